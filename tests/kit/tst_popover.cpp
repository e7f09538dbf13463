#include "kit/popover.h"

#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

class TestPopover : public QObject {
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPoint>("anchorPos");
        QTest::addColumn<int>("expectedEdge");
        QTest::newRow("below") << int(Qt::BottomEdge) << QPoint(300, 100) << int(Qt::BottomEdge);
        QTest::newRow("above") << int(Qt::TopEdge) << QPoint(300, 300) << int(Qt::TopEdge);
        QTest::newRow("right") << int(Qt::RightEdge) << QPoint(100, 200) << int(Qt::RightEdge);
        QTest::newRow("left") << int(Qt::LeftEdge) << QPoint(500, 200) << int(Qt::LeftEdge);
        QTest::newRow("above flips below at screen top")
            << int(Qt::TopEdge) << QPoint(300, 0) << int(Qt::BottomEdge);
    }

    void placement()
    {
        QFETCH(int, edge);
        QFETCH(QPoint, anchorPos);
        QFETCH(int, expectedEdge);
        QWidget window;
        window.setGeometry(QRect(anchorPos, QSize(60, 30)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        JQPopover popover(&window);
        auto *label = new QLabel(QStringLiteral("content"));
        label->setFixedSize(80, 40);
        popover.setContent(label);
        popover.showAt(&window, {}, Qt::Edge(edge));
        QVERIFY(popover.isVisible());
        QCOMPARE(int(popover.shownEdge()), expectedEdge);

        const QRect anchor(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QRect pop = popover.frameGeometry();
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(screen.contains(pop));
        QVERIFY(!pop.intersects(anchor));
        switch (expectedEdge) {
        case Qt::BottomEdge:
            QVERIFY(pop.top() > anchor.bottom());
            QVERIFY(qAbs(pop.center().x() - anchor.center().x()) <= 1);
            break;
        case Qt::TopEdge:
            QVERIFY(pop.bottom() < anchor.top());
            break;
        case Qt::RightEdge:
            QVERIFY(pop.left() > anchor.right());
            QVERIFY(qAbs(pop.center().y() - anchor.center().y()) <= 1);
            break;
        case Qt::LeftEdge:
            QVERIFY(pop.right() < anchor.left());
            break;
        }
    }

    void anchorRectInAnchorCoordinates()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        JQPopover popover(&window);
        popover.setContent(new QLabel(QStringLiteral("x")));
        const QRect cell(200, 50, 40, 20);
        popover.showAt(&window, cell, Qt::BottomEdge);
        const QRect globalCell(window.mapToGlobal(cell.topLeft()), cell.size());
        QVERIFY(popover.frameGeometry().top() > globalCell.bottom());
        QVERIFY(qAbs(popover.frameGeometry().center().x() - globalCell.center().x()) <= 1);
    }

    void escapeCloses()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        JQPopover popover(&window);
        popover.setContent(new QPushButton(QStringLiteral("inside")));
        QSignalSpy closed(&popover, &JQPopover::closed);
        popover.showAt(&window);
        QTest::keyClick(&popover, Qt::Key_Escape);
        QVERIFY(!popover.isVisible());
        QCOMPARE(closed.count(), 1);
    }

    void outsideClickCloses()
    {
        QWidget window;
        window.setGeometry(50, 50, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        JQPopover popover(&window);
        popover.setContent(new QLabel(QStringLiteral("content")));
        QSignalSpy closed(&popover, &JQPopover::closed);
        popover.showAt(&window, QRect(10, 10, 20, 20));
        QVERIFY(popover.isVisible());
        // A press outside the popup is delivered to it first; it closes.
        const QPoint outside = popover.mapFromGlobal(window.mapToGlobal(QPoint(390, 290)));
        QTest::mouseClick(&popover, Qt::LeftButton, {}, outside);
        QVERIFY(QTest::qWaitFor([&] { return !popover.isVisible(); }));
        QCOMPARE(closed.count(), 1);
    }

    void ownsOnlyItsContent()
    {
        QWidget window;
        QPointer<QLabel> first = new QLabel;
        QPointer<QLabel> second = new QLabel;
        QPointer<QWidget> anchor = new QWidget(&window);
        {
            JQPopover popover(&window);
            popover.setContent(first);
            popover.setContent(second);
            QVERIFY(first.isNull());
            QCOMPARE(popover.content(), second.data());
            popover.showAt(anchor);
            popover.close();
        }
        QVERIFY(second.isNull());
        QVERIFY(!anchor.isNull());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestPopover)
#include "tst_popover.moc"
