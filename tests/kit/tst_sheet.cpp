// Sheets come up only once their window is on screen, and input that Qt
// drops on a window blocked by a sheet brings the sheet to the front.

#include "kit/sheet.h"
#include "testsupport.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

namespace {

// A window the size of a main window, shown and on screen.
std::unique_ptr<QWidget> windowOnScreen()
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitFor([&] { return Sheet::isOnScreen(window.get()); }))
        return nullptr;
    return window;
}

// Runs what the events handled so far have posted.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Hands an X event to the application as the X connection would.
void deliver(void *event)
{
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), event, &result);
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        settle();
    }

    void openWaitsOnlyForAWindowNotYetShown()
    {
        // The user opens a sheet over a window that is up: at once.
        QWidget shown;
        shown.show();
        auto *now = new QDialog(&shown);
        Sheet::open(now);
        QVERIFY(now->isVisible());
        QCOMPARE(now->windowModality(), Qt::WindowModal);

        // A window still being built (its flag was up): once it is on screen.
        QWidget building;
        auto *later = new QDialog(&building);
        Sheet::open(later);
        settle();
        QVERIFY(!later->isVisible());
        building.show();
        building.activateWindow();
        QVERIFY(QTest::qWaitFor([&] { return later->isVisible(); }));
        QVERIFY(building.windowHandle()->isExposed());
    }

    void openOnScreenWaitsForTheWindowMappedAndActive()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *greeting = new QDialog(&window);
        Sheet::openOnScreen(greeting);
        // Shown, not yet mapped.
        QVERIFY(!greeting->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return greeting->isVisible(); }));
        QVERIFY(window.windowHandle()->isExposed());
        greeting->accept();

        // Mapped, but the user is in another window: when they come back.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        auto *waiting = new QDialog(&window);
        Sheet::openOnScreen(waiting);
        settle();
        QVERIFY(!waiting->isVisible());
        window.activateWindow();
        QVERIFY(QTest::qWaitFor([&] { return waiting->isVisible(); }));
    }

    void sheetEndedBeforeItCameUpStaysClosed()
    {
        QWidget window;
        window.show();
        QPointer<QDialog> sheet = new QDialog(&window);
        Sheet::openOnScreen(sheet);
        sheet->reject();
        QVERIFY(QTest::qWaitFor([&] { return Sheet::isOnScreen(&window); }));
        settle();
        QVERIFY(sheet);
        QVERIFY(!sheet->isVisible());
    }

    void blockedInputBringsTheSheetForward_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("focusMode");
        QTest::addColumn<int>("focusDetail");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("forward");
        const int normal = XCB_NOTIFY_MODE_NORMAL;
        const int nonlinear = XCB_NOTIFY_DETAIL_NONLINEAR;
        QTest::newRow("focus/window")
            << int(XCB_FOCUS_IN) << normal << nonlinear << "window" << true;
        QTest::newRow("key/window") << int(XCB_KEY_PRESS) << 0 << 0 << "window" << true;
        QTest::newRow("button/window") << int(XCB_BUTTON_PRESS) << 0 << 0 << "window" << true;
        QTest::newRow("button/sheet parented to a child widget")
            << int(XCB_BUTTON_PRESS) << 0 << 0 << "child-parented" << true;
        QTest::newRow("key/sheet blocked by an alert")
            << int(XCB_KEY_PRESS) << 0 << 0 << "sheet" << true;
        QTest::newRow("button/unrelated window")
            << int(XCB_BUTTON_PRESS) << 0 << 0 << "other" << false;
        QTest::newRow("focus/moving inside the window")
            << int(XCB_FOCUS_IN) << normal << int(XCB_NOTIFY_DETAIL_INFERIOR) << "window" << false;
        QTest::newRow("focus/end of a grab")
            << int(XCB_FOCUS_IN) << int(XCB_NOTIFY_MODE_UNGRAB) << nonlinear << "window" << false;
        QTest::newRow("release/window") << int(XCB_BUTTON_RELEASE) << 0 << 0 << "window" << false;
    }
    void blockedInputBringsTheSheetForward()
    {
        QFETCH(int, type);
        QFETCH(int, focusMode);
        QFETCH(int, focusDetail);
        QFETCH(QString, target);
        QFETCH(bool, forward);

        auto window = windowOnScreen();
        QVERIFY(window);
        auto *child = new QWidget(window.get());
        new QVBoxLayout(window.get());
        window->layout()->addWidget(child);
        auto *sheet = new QDialog(target == u"child-parented" ? child : window.get());
        Sheet::open(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // The frontmost of the sheets, the one that should take the input.
        QDialog *front = sheet;
        if (target == u"sheet") {
            front = new QMessageBox(sheet);
            Sheet::open(front);
            QVERIFY(QTest::qWaitForWindowExposed(front));
        }
        // The user went to another window meanwhile.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        const QWidget *receiver = target == u"other" ? &other
            : target == u"sheet"                     ? static_cast<QWidget *>(sheet)
                                                     : window.get();
        const auto id = xcb_window_t(receiver->internalWinId());
        QVERIFY(id != XCB_NONE);
        if (type == XCB_FOCUS_IN) {
            xcb_focus_in_event_t event {};
            event.response_type = XCB_FOCUS_IN;
            event.event = id;
            event.mode = uint8_t(focusMode);
            event.detail = uint8_t(focusDetail);
            deliver(&event);
        } else {
            // Key, button press and release events share their layout.
            xcb_button_press_event_t event {};
            event.response_type = uint8_t(type);
            event.event = id;
            deliver(&event);
        }

        if (forward) {
            QVERIFY(QTest::qWaitFor([&] { return front->isActiveWindow(); }));
        } else {
            settle();
            settle();
            QVERIFY(other.isActiveWindow());
        }
    }

    void titleNamesTheSheet()
    {
        QWidget window;
        window.show();
        auto *sheet = new QDialog(&window);
        Sheet::setTitle(sheet, QStringLiteral("リネーム結果を書き出す"));
        Sheet::open(sheet);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("リネーム結果を書き出す"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(sheet);
        QCOMPARE(accessible->role(), QAccessible::Dialog);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("リネーム結果を書き出す"));

        // A dialog of Qt's own that was given no name is read by its title.
        auto *panel = new QFileDialog(&window);
        panel->setOption(QFileDialog::DontUseNativeDialog);
        panel->setWindowTitle(QStringLiteral("Save As"));
        Sheet::open(panel);
        QCOMPARE(panel->accessibleName(), QStringLiteral("Save As"));
    }
};

BRISALO_WIDGET_TEST_MAIN(TestSheet)
#include "tst_sheet.moc"
