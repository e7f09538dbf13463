// The move of one list element to an offset counted before its removal, as
// the export's column drags use it.

#include "rules/listmove.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>

class TestColumnMove : public QObject {
    Q_OBJECT

private slots:
    void move_data()
    {
        // Offsets count slots before the source is removed, so offset 2 for A lands after B.
        // Offsets past the end or below zero act as end and front, and a source outside the list
        // leaves it unchanged.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("toOffset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first after second") << 0 << 2 << "BAC";
        QTest::newRow("first to end") << 0 << 3 << "BCA";
        QTest::newRow("last to front") << 2 << 0 << "CAB";
        QTest::newRow("onto itself") << 1 << 1 << "ABC";
        // Offset from + 1 is the slot just after the element, which is where it already is.
        QTest::newRow("just after itself") << 1 << 2 << "ABC";
        QTest::newRow("offset beyond the end") << 0 << 9 << "BCA";
        QTest::newRow("negative offset") << 2 << -1 << "CAB";
        QTest::newRow("source outside") << 3 << 0 << "ABC";
    }
    void move()
    {
        QFETCH(int, from);
        QFETCH(int, toOffset);
        QFETCH(QString, expected);
        QList<QChar> list { u'A', u'B', u'C' };
        listmove::moveElement(list, from, toOffset);
        QCOMPARE(QString(list.constData(), list.size()), expected);
    }
};

BRISALO_WIDGET_TEST_MAIN(TestColumnMove)
#include "tst_columnmove.moc"
