/*
 * Tests JQPopover's placement, closing and ownership. Each case shows a host window, gives the
 * popover a fixed-size label as content, and calls showAt with an anchor widget, an optional
 * rectangle and a preferred edge. It then checks shownEdge(), the popover's rectangle, its arrow
 * tip and its mask. The data-driven cases put the anchor where the preferred edge has no room, so
 * the popover must flip to the opposite side or slide along. Other cases check that Escape and a
 * press outside close it with exactly one closed signal, and that replacing the content deletes
 * the old widget while the anchor is left alone.
 */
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
    // Each row gives the preferred edge, the top-left of a 60×30 window that serves as the anchor,
    // and the edge expected; the last row puts the window at y 0, leaving no room above for the
    // 80×40 content, so it is expected below.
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
        // The whole window is the anchor here, so anchorPos places the anchor on the screen.
        window.setGeometry(QRect(anchorPos, QSize(60, 30)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        JQPopover popover(&window);
        auto *label = new QLabel(QStringLiteral("content"));
        label->setFixedSize(80, 40);
        popover.setContent(label);
        // The rect is empty, and the checks below measure against the whole window, so an empty
        // rect stands for the anchor widget's full area.
        popover.showAt(&window, {}, Qt::Edge(edge));
        QVERIFY(popover.isVisible());
        QCOMPARE(int(popover.shownEdge()), expectedEdge);

        // Read back after showing, from the window's actual global position rather than anchorPos,
        // so the checks hold wherever the window ended up.
        const QRect anchor(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QRect pop = popover.frameGeometry();
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(screen.contains(pop));
        QVERIFY(!pop.intersects(anchor));
        // Only the below and right cases check centring; above and left only check that the
        // popover is on the right side of the anchor.
        switch (expectedEdge) {
        case Qt::BottomEdge:
            QVERIFY(pop.top() > anchor.bottom());
            // One pixel of slack covers integer rounding in QRect::center() when the two widths
            // differ in parity.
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

    // Window rects are in screen coordinates and anchor rects in the host's coordinates; the
    // content is 200×100. In the first row the anchor spans x 470–489 of a 500-wide window,
    // leaving 10 px to its right, so the popover is expected on the left.
    void staysInsideTheWindow_data()
    {
        QTest::addColumn<QRect>("window"); // on the screen
        QTest::addColumn<QRect>("anchor"); // in the window
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("expectedEdge");
        QTest::addColumn<bool>("inWindow");
        const QRect window(50, 50, 500, 400);
        QTest::newRow("right edge, asked beside")
            << window << QRect(470, 190, 20, 20) << int(Qt::RightEdge) << int(Qt::LeftEdge) << true;
        QTest::newRow("left edge, asked on the left")
            << window << QRect(10, 190, 20, 20) << int(Qt::LeftEdge) << int(Qt::RightEdge) << true;
        QTest::newRow("bottom edge, asked below")
            << window << QRect(240, 370, 20, 20) << int(Qt::BottomEdge) << int(Qt::TopEdge) << true;
        QTest::newRow("top edge, asked above")
            << window << QRect(240, 10, 20, 20) << int(Qt::TopEdge) << int(Qt::BottomEdge) << true;
        // In a 260-wide window, an anchor at x 120–139 leaves 120 px on each side, short of the
        // 200 px content, so neither side works and the popover falls back to below.
        QTest::newRow("no room on either side")
            << QRect(50, 50, 260, 400) << QRect(120, 100, 20, 20) << int(Qt::RightEdge)
            << int(Qt::BottomEdge) << true;
        QTest::newRow("bottom right corner, asked beside")
            << window << QRect(470, 370, 20, 20) << int(Qt::RightEdge) << int(Qt::LeftEdge) << true;
        QTest::newRow("bottom right corner, asked below")
            << window << QRect(470, 370, 20, 20) << int(Qt::BottomEdge) << int(Qt::TopEdge) << true;
        QTest::newRow("top left corner, asked on the left")
            << window << QRect(5, 5, 20, 20) << int(Qt::LeftEdge) << int(Qt::RightEdge) << true;
        // A 150×100 window cannot hold the 200×100 content, so the popover keeps its preferred
        // edge and is expected to extend past the window, though still within the screen.
        QTest::newRow("window smaller than the popover")
            << QRect(50, 50, 150, 100) << QRect(60, 40, 20, 20) << int(Qt::RightEdge)
            << int(Qt::RightEdge) << false;
    }

    void staysInsideTheWindow()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, anchor);
        QFETCH(int, edge);
        QFETCH(int, expectedEdge);
        QFETCH(bool, inWindow);
        QWidget host;
        host.setGeometry(window);
        // A child widget as anchor, so its placement is judged against the bounds of the host
        // window it sits in.
        auto *target = new QWidget(&host);
        target->setGeometry(anchor);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        JQPopover popover(&host);
        auto *label = new QLabel(QStringLiteral("content"));
        label->setFixedSize(200, 100);
        popover.setContent(label);
        popover.showAt(target, {}, Qt::Edge(edge));
        QVERIFY(popover.isVisible());
        QCOMPARE(int(popover.shownEdge()), expectedEdge);

        const QRect pop = popover.geometry();
        const QRect shown(host.mapToGlobal(QPoint(0, 0)), host.size());
        const QRect at(target->mapToGlobal(QPoint(0, 0)), target->size());
        QVERIFY(host.screen()->availableGeometry().contains(pop));
        // Inside the host exactly when the row says so; only the too-small window expects the
        // popover to spill out.
        QCOMPARE(shown.contains(pop), inWindow);
        QVERIFY(!pop.intersects(at));
        // The content keeps its room beside the arrow.
        QVERIFY(pop.width() >= 200 && pop.height() >= 100);

        // The arrow's tip, just off the anchor's edge, at its middle; the
        // arrow belongs to the popover's shape, the corner beside it does not.
        const QPoint tip = popover.mapToGlobal(popover.arrowTip());
        // arrowTip() is in the popover's own coordinates, the same ones mask() uses, so it is
        // tested unmapped here.
        QVERIFY(popover.mask().contains(popover.arrowTip()));
        // The top-left corner is on the arrow's side when the popover sits right of or below the
        // anchor; for left and top the corner on the arrow's side is top-right and bottom-left,
        // set below.
        QPoint besideArrow(0, 0);
        switch (expectedEdge) {
        case Qt::RightEdge:
            // The tip may sit up to 3 px past the anchor's edge but must not touch it.
            QVERIFY(tip.x() > at.right() && tip.x() <= at.right() + 3);
            QVERIFY(qAbs(tip.y() - at.center().y()) <= 1);
            break;
        case Qt::LeftEdge:
            QVERIFY(tip.x() < at.left() && tip.x() >= at.left() - 3);
            QVERIFY(qAbs(tip.y() - at.center().y()) <= 1);
            besideArrow = QPoint(popover.width() - 1, 0);
            break;
        case Qt::BottomEdge:
            QVERIFY(tip.y() > at.bottom() && tip.y() <= at.bottom() + 3);
            QVERIFY(qAbs(tip.x() - at.center().x()) <= 1);
            break;
        case Qt::TopEdge:
            QVERIFY(tip.y() < at.top() && tip.y() >= at.top() - 3);
            QVERIFY(qAbs(tip.x() - at.center().x()) <= 1);
            besideArrow = QPoint(0, popover.height() - 1);
            break;
        }
        QVERIFY(!popover.mask().contains(besideArrow));
    }

    void anchorRectInAnchorCoordinates()
    {
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        JQPopover popover(&window);
        auto *label = new QLabel(QStringLiteral("x"));
        label->setFixedSize(200, 40);
        popover.setContent(label);
        // The cell is given in the anchor widget's coordinates, hence the mapping through
        // cell.topLeft() below; a 200-wide popover centred on x 220 fits inside the 400-wide
        // window.
        const QRect cell(200, 50, 40, 20);
        popover.showAt(&window, cell, Qt::BottomEdge);
        const QRect globalCell(window.mapToGlobal(cell.topLeft()), cell.size());
        QVERIFY(popover.frameGeometry().top() > globalCell.bottom());
        QVERIFY(qAbs(popover.frameGeometry().center().x() - globalCell.center().x()) <= 1);

        // Moved while open, at the same size, to a cell near the window's
        // edge: it slides inside and its arrow, shape included, follows the
        // cell.
        const QRect edgeCell(360, 50, 40, 20);
        // Kept to show that reopening at a new cell moves the popover without resizing it.
        const QSize size = popover.size();
        popover.showAt(&window, edgeCell, Qt::BottomEdge);
        QCOMPARE(popover.size(), size);
        const QPoint tip = popover.mapToGlobal(popover.arrowTip());
        // No slack here: with edgeCell centred at x 380, a centred popover over 200 wide would
        // pass the window's 400 px edge, so it slides left and only the arrow stays exactly on the
        // cell's centre.
        QCOMPARE(tip.x(), window.mapToGlobal(edgeCell.center()).x());
        QVERIFY(popover.mask().contains(popover.arrowTip()));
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
        // The key goes straight to the popover, which has focus-independent Escape handling to
        // show.
        QTest::keyClick(&popover, Qt::Key_Escape);
        QVERIFY(!popover.isVisible());
        // Exactly one closed signal per close.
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
        // mouseClick takes coordinates in the popover's own frame, so the point (390, 290) in the
        // window is mapped through global coordinates into it.
        QTest::mouseClick(&popover, Qt::LeftButton, {}, outside);
        // Polled, since the popover need not be hidden by the time mouseClick returns.
        QVERIFY(QTest::qWaitFor([&] { return !popover.isVisible(); }));
        QCOMPARE(closed.count(), 1);
    }

    void ownsOnlyItsContent()
    {
        QWidget window;
        // The labels have no parent, so only the popover can delete them; QPointer turns null when
        // that happens.
        QPointer<QLabel> first = new QLabel;
        QPointer<QLabel> second = new QLabel;
        QPointer<QWidget> anchor = new QWidget(&window);
        {
            JQPopover popover(&window);
            popover.setContent(first);
            popover.setContent(second);
            // Replacing the content deletes the previous widget right away.
            QVERIFY(first.isNull());
            QCOMPARE(popover.content(), second.data());
            popover.showAt(anchor);
            popover.close();
        }
        // Leaving the scope destroys the popover, which takes its current content with it, while
        // the anchor, owned by the window, survives.
        QVERIFY(second.isNull());
        QVERIFY(!anchor.isNull());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestPopover)
#include "tst_popover.moc"
