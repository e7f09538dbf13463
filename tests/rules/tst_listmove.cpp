/*
 * Checks listmove::moveElements and moveElement on lists of characters, written and compared as
 * strings so each case reads as a before and after. Each data row gives offsets to move and a
 * destination counted in the original list, and the moves slot checks both the new order and the
 * returned changed flag. The rows marked bad show how out-of-range, negative and repeated input is
 * tolerated instead of rejected.
 */
#include "rules/listmove.h"
#include "testsupport.h"

#include <QCoreApplication>

namespace {

// Splits a string into one QChar per UTF-16 unit, so the offsets in the rows index code units.
QList<QChar> chars(const QString &s)
{
    return QList<QChar>(s.begin(), s.end());
}

// Rebuilds a string from the same units; an empty list gives an empty string.
QString text(const QList<QChar> &list)
{
    return QString(list.constData(), list.size());
}

} // namespace

class TestListMove : public QObject {
    Q_OBJECT
private slots:
    void moves_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<qsizetype>>("offsets");
        QTest::addColumn<qsizetype>("destination");
        QTest::addColumn<QString>("expected");

        // The destination counts places before the moved elements are taken out.
        QTest::newRow("forward/one place")
            << "ABC" << QList<qsizetype> { 0 } << qsizetype(2) << "BAC";
        QTest::newRow("forward/to end") << "ABC" << QList<qsizetype> { 0 } << qsizetype(3) << "BCA";
        QTest::newRow("backward/to start")
            << "ABC" << QList<qsizetype> { 2 } << qsizetype(0) << "CAB";
        QTest::newRow("backward/one place")
            << "ABC" << QList<qsizetype> { 2 } << qsizetype(1) << "ACB";
        QTest::newRow("same place/before itself")
            << "ABC" << QList<qsizetype> { 1 } << qsizetype(1) << "ABC";
        QTest::newRow("same place/after itself")
            << "ABC" << QList<qsizetype> { 1 } << qsizetype(2) << "ABC";
        // The moved elements keep their list order, B before D, whatever order the offsets come
        // in.
        QTest::newRow("several/to start keep order")
            << "ABCDE" << QList<qsizetype> { 3, 1 } << qsizetype(0) << "BDACE";
        QTest::newRow("several/to end")
            << "ABCDE" << QList<qsizetype> { 0, 2 } << qsizetype(5) << "BDEAC";
        // Destination 3 is the place before D; with B and D taken out, A and C stay ahead of it,
        // giving A C B D E.
        QTest::newRow("several/between them")
            << "ABCDE" << QList<qsizetype> { 1, 3 } << qsizetype(3) << "ACBDE";
        // A destination past the end acts as the end, and a negative one acts as the start.
        QTest::newRow("bad/destination beyond end")
            << "ABC" << QList<qsizetype> { 0 } << qsizetype(10) << "BCA";
        QTest::newRow("bad/negative destination")
            << "ABC" << QList<qsizetype> { 2 } << qsizetype(-4) << "CAB";
        // Offsets 5 and -1 are dropped and the repeated 0 counts once, so this matches moving A
        // alone to place 2.
        QTest::newRow("bad/offsets outside and repeated")
            << "ABC" << QList<qsizetype> { 5, -1, 0, 0 } << qsizetype(2) << "BAC";
        QTest::newRow("bad/no offsets") << "ABC" << QList<qsizetype> {} << qsizetype(0) << "ABC";
        QTest::newRow("empty list") << "" << QList<qsizetype> { 0 } << qsizetype(0) << "";
    }
    void moves()
    {
        QFETCH(QString, list);
        QFETCH(QList<qsizetype>, offsets);
        QFETCH(qsizetype, destination);
        QFETCH(QString, expected);
        QList<QChar> values = chars(list);
        const bool changed = listmove::moveElements(values, offsets, destination);
        QCOMPARE(text(values), expected);
        // The flag must be true exactly when the order changed, so both same-place rows expect
        // false.
        QCOMPARE(changed, expected != list);
    }

    void oneElementMatchesTheListViewMeaning()
    {
        QList<QChar> values = chars(QStringLiteral("ABC"));
        // The single-element form counts its destination the same way: A moved to place 2 lands
        // after B.
        QVERIFY(listmove::moveElement(values, 0, 2));
        QCOMPARE(text(values), QStringLiteral("BAC"));
    }
};

BRISALO_TEST_MAIN(TestListMove)
#include "tst_listmove.moc"
