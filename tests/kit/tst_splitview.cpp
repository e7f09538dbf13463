/*
 * Tests the split view that keeps its divider position in the shared settings store, and the
 * window status bar, always inside real shown windows. A split built with a settings key writes
 * its position after a drag, and a split built later with the same key restores it. Tests that
 * write a key remove it afterwards, so later runs and other tests start without it. Each test
 * waits for the window to be exposed before reading sizes, because sizes are only settled after
 * layout. The status bar tests check its fixed height, where its overlay sits, and which clicks
 * reach its window dragger.
 */
#include "kit/draggablewindow.h"
#include "kit/splitview.h"
#include "kit/windowstatusbar.h"
#include "platform/settingsstore.h"

#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
// Reaches the divider move a user's drag makes.
class DraggedSplit : public JQHSplitView {
public:
    using JQHSplitView::JQHSplitView;
    // Calls the protected moveSplitter on handle 1, the only divider between the two panes, so the
    // move takes the same path as a mouse drag, including clamping and saving.
    void dragDividerTo(int pos) { moveSplitter(pos, 1); }
};

// Builds a two-pane split that is saved under key, with a thin divider, and fills window with it
// through a margin-free layout; window ends up owning the layout, the split and both labels.
DraggedSplit *makeSplit(QWidget *window, const QString &key)
{
    auto *left = new QLabel(QStringLiteral("left"));
    auto *right = new QLabel(QStringLiteral("right"));
    // The numbers follow the order the limits test relies on: left minimum, left maximum, right
    // minimum and right maximum, here zero and Unspecified for each pane.
    auto *split = new DraggedSplit(key, JQSplitView::DividerStyle::Thin, 0,
        JQSplitView::Unspecified, 0, JQSplitView::Unspecified, left, right);
    auto *layout = new QVBoxLayout(window);
    // Without margins the split is exactly as wide as the window, so a drag position such as 260
    // is also the left pane's width in pixels.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    return split;
}
} // namespace

class TestSplitView : public QObject {
    Q_OBJECT

private slots:
    void positionSurvivesRestart()
    {
        const QString key = QStringLiteral("detailSplitWidth");
        // The file path is kept so that a separate QSettings can open the same file once the first
        // window is gone.
        const QString file = SettingsStore::standard().fileName();
        {
            QWidget window;
            window.resize(800, 400);
            DraggedSplit *split = makeSplit(&window, key);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(split->orientation(), Qt::Horizontal);
            // A thin divider is one pixel wide, so dragging to 260 leaves the left pane exactly
            // 260 wide.
            QCOMPARE(split->handleWidth(), 1);
            split->dragDividerTo(260);
            QCOMPARE(split->sizes().first(), 260);
            // The write follows the drag shortly after it ends.
            QVERIFY(QTest::qWaitFor([&] { return SettingsStore::standard().contains(key); }));
        }
        // Another process reading the same file sees the stored position.
        {
            // This reader is built after the first window's scope has ended and reads the file
            // directly in the store's format, not through SettingsStore::standard().
            QSettings onDisk(file, SettingsStore::format());
            QVERIFY(onDisk.contains(key));
            // parsePosition turns the stored value into a list of pane sizes; a good entry holds
            // two sizes, the first being the left width.
            const QList<int> stored = JQSplitView::parsePosition(onDisk.value(key));
            QCOMPARE(stored.size(), 2);
            QCOMPARE(stored.first(), 260);
        }
        // Built again (the next launch), at a different window size.
        QWidget window;
        // At 900 wide, proportional scaling would turn 260 into about 292, so a left width of
        // exactly 260 shows that the absolute left width is restored.
        window.resize(900, 400);
        DraggedSplit *split = makeSplit(&window, key);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(split->sizes().first(), 260);
        // Removes the key so the next run starts from the split's default layout.
        SettingsStore::standard().remove(key);
    }

    // Unlike the first test, this one does not wait for the delayed write; destroying the window
    // at the end of the inner scope must flush the pending position, so it can be read at once.
    void pendingWriteHappensOnClose()
    {
        const QString key = QStringLiteral("splitPendingWrite");
        {
            QWidget window;
            window.resize(600, 300);
            DraggedSplit *split = makeSplit(&window, key);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            split->dragDividerTo(150);
        }
        // value(0) gives 0 for an empty list, so a missing or unparsable entry fails the
        // comparison instead of reading past the end.
        QCOMPARE(JQSplitView::parsePosition(SettingsStore::standard().value(key)).value(0), 150);
    }

    // Each row is a value the split cannot use as a position: not a number, a single number, a
    // negative part, a part beyond int range, and a non-string type.
    void unreadableStoredValue_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant(QStringLiteral("abc"));
        QTest::newRow("one number") << QVariant(QStringLiteral("300"));
        QTest::newRow("negative") << QVariant(QStringLiteral("-5,400"));
        QTest::newRow("absurd") << QVariant(QStringLiteral("99999999999,1"));
        QTest::newRow("wrong type") << QVariant(qlonglong(300));
    }

    void unreadableStoredValue()
    {
        QFETCH(QVariant, stored);
        const QString key = QStringLiteral("splitDamaged");
        // The value is stored before the split is built, because the split reads its key while it
        // is being constructed.
        SettingsStore::standard().setValue(key, stored);
        QWidget window;
        window.resize(600, 300);
        DraggedSplit *split = makeSplit(&window, key);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<int> sizes = split->sizes();
        QCOMPARE(sizes.size(), 2);
        // Both panes being wider than zero shows that the unusable value did not collapse either
        // side.
        QVERIFY(sizes[0] > 0 && sizes[1] > 0);
        // Nothing is written until the user moves the divider.
        QCOMPARE(SettingsStore::standard().value(key), stored);
        SettingsStore::standard().remove(key);
    }

    // The empty key means nothing is read or stored here; in a 600-wide window, a drag to 20 is
    // raised to the left minimum of 100 and a drag to 500 is lowered to the left maximum of 300.
    void limitsAndPaneReplacement()
    {
        QWidget window;
        window.resize(600, 300);
        auto *split = new DraggedSplit(QString(), JQSplitView::DividerStyle::Thick, 100, 300, 50,
            JQSplitView::Unspecified, new QLabel, new QLabel);
        (new QVBoxLayout(&window))->addWidget(split);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        split->dragDividerTo(20);
        QCOMPARE(split->sizes().first(), 100);
        split->dragDividerTo(500);
        QCOMPARE(split->sizes().first(), 300);

        // The QPointer clears itself when the old right pane is deleted, which is how the
        // replacement is seen to have destroyed it.
        QPointer<QWidget> old = split->widget(1);
        auto *replacement = new QLabel(QStringLiteral("new"));
        // setRightView puts the new widget in slot 1, and the test expects it to delete the old
        // pane and to give the new one the right-pane minimum of 50 given at construction.
        split->setRightView(replacement);
        QCOMPARE(split->widget(1), replacement);
        QVERIFY(old.isNull());
        QCOMPARE(split->widget(1)->minimumWidth(), 50);
    }

    void statusBarKeepsItsHeight()
    {
        QWidget window;
        auto *tall = new QLabel(QStringLiteral("tall"));
        // The content asks for 120 pixels of height, so a bar at Height shows that the bar keeps
        // its own height instead of growing to fit its content.
        tall->setMinimumHeight(120);
        auto *overlayButton = new QPushButton(QStringLiteral("x"));
        auto *bar = new WindowStatusBar(
            Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter, true, tall, overlayButton);
        auto *layout = new QVBoxLayout(&window);
        // The stretch takes up the spare height, so only the bar's own sizing decides its height.
        layout->addStretch();
        layout->addWidget(bar);
        window.resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar->height(), WindowStatusBar::Height);
        QCOMPARE(bar->width(),
            window.width() - layout->contentsMargins().left() - layout->contentsMargins().right());
        // The overlay sits at the right end of the bar.
        const QRect overlay(overlayButton->mapTo(bar, QPoint(0, 0)), overlayButton->size());
        // A slack of two pixels is allowed for where the overlay's right edge falls against the
        // bar's last column.
        QVERIFY(overlay.right() >= bar->width() - 2);
    }

    void statusBarDragging_data()
    {
        QTest::addColumn<bool>("draggable");
        QTest::newRow("draggable") << true;
        QTest::newRow("not draggable") << false;
    }

    void statusBarDragging()
    {
        // Run once with the bar draggable and once without; only a press on plain content may
        // start a window move.
        QFETCH(bool, draggable);
        QWidget window;
        auto *label = new QLabel(QStringLiteral("12 items"));
        auto *baseButton = new QPushButton(QStringLiteral("base"));
        auto *base = new QWidget;
        auto *row = new QHBoxLayout(base);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(label);
        row->addWidget(baseButton);
        auto *overlayLabel = new QLabel(QStringLiteral("overlay"));
        auto *bar = new WindowStatusBar(Qt::AlignLeft | Qt::AlignVCenter,
            Qt::AlignRight | Qt::AlignVCenter, draggable, base, overlayLabel);
        (new QVBoxLayout(&window))->addWidget(bar);
        window.resize(500, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // dragger() exposes the bar's DraggableWindow, and each moveRequested it emits counts as
        // one drag start.
        QSignalSpy moves(bar->dragger(), &DraggableWindow::moveRequested);
        QSignalSpy clicks(baseButton, &QPushButton::clicked);

        QTest::mouseClick(label, Qt::LeftButton); // a label lets the press through
        QCOMPARE(moves.count(), draggable ? 1 : 0);
        // The button takes the press itself, so it counts one click and leaves the move count
        // unchanged.
        QTest::mouseClick(baseButton, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(moves.count(), draggable ? 1 : 0);
        QTest::mouseClick(overlayLabel, Qt::LeftButton); // the overlay is no drag handle
        QCOMPARE(moves.count(), draggable ? 1 : 0);
    }

    // A DraggableWindow made with false emits nothing for a click on its window, and after
    // setEnabled(true) a single click gives exactly one move request.
    void draggableWindowDisabledAddsNothing()
    {
        QWidget window;
        window.resize(200, 100);
        auto *drag = new DraggableWindow(&window, false);
        QSignalSpy moves(drag, &DraggableWindow::moveRequested);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(&window, Qt::LeftButton);
        QCOMPARE(moves.count(), 0);
        drag->setEnabled(true);
        QTest::mouseClick(&window, Qt::LeftButton);
        QCOMPARE(moves.count(), 1);
    }
};

// The macro supplies main for this test class; the .moc include is needed because a Q_OBJECT class
// is defined in this .cpp file.
BRISALO_WIDGET_TEST_MAIN(TestSplitView)
#include "tst_splitview.moc"
