#include "app/brisaloapp.h"
#include "app/bundleinfo.h"
#include "app/closerequestwatch.h"
#include "app/jqnotificationutility.h"
#include "app/standardtexts.h"
#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/renamemanager.h"
#include "engine/run/renamerun.h"
#include "engine/settingsmanager.h"
#include "engine/sidebarmanager.h"
#include "kit/windowplacement.h"
#include "mainwindow/commands/detailtoolbar.h"
#include "mainwindow/commands/toolbarcustomizationdialog.h"
#include "mainwindow/mainwindow.h"
#include "platform/settingsstore.h"
#include "rules/settings/userdefaults.h"
#include "sidebar/flowbuilderviewmodel.h"
#include "sidebar/windowundogroup.h"
#include "testsupport.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoGroup>
#include <QUndoStack>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <memory>

namespace {

// Atoms of the window manager's request, as the watch is told them here.
constexpr quint32 kProtocols = 301;
constexpr quint32 kDeleteWindow = 302;

// What the window manager sends when the user clicks a window's close box.
bool sendCloseRequest(QWidget *window)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = kProtocols;
    event.data.data32[0] = kDeleteWindow;
    qintptr result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent(
        QByteArrayLiteral("xcb_generic_event_t"), &event, &result);
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint()), widget->size());
}

// The run sheet's parts that show the run going on: its progress bar during
// the run, the spinner over its button during the final check.
QList<QWidget *> runInSight(const QDialog *sheet)
{
    QList<QWidget *> parts;
    for (const char *name : { "runProgress", "runSheetPrimary" }) {
        auto *part = sheet->findChild<QWidget *>(QString::fromLatin1(name));
        if (part && part->isVisible())
            parts.append(part);
    }
    return parts;
}

// A message no wider than the run sheet, over none of what shows the run.
bool leavesTheRunInSight(const QWidget *message, const QDialog *sheet)
{
    if (message->frameGeometry().width() > sheet->frameGeometry().width())
        return false;
    const QList<QWidget *> parts = runInSight(sheet);
    return !parts.isEmpty() && std::none_of(parts.cbegin(), parts.cend(), [&](QWidget *part) {
        return message->frameGeometry().intersects(globalRect(part));
    });
}

QString placeOf(const QWidget *message, const QDialog *sheet)
{
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList parts;
    for (QWidget *part : runInSight(sheet))
        parts << part->objectName() + QLatin1Char(' ') + text(globalRect(part));
    return QStringLiteral("message %1, sheet %2, %3")
        .arg(text(message->frameGeometry()), text(sheet->frameGeometry()),
            parts.join(QStringLiteral(", ")));
}

QList<QMessageBox *> messagesUp()
{
    QList<QMessageBox *> up;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible())
            up.append(box);
    }
    return up;
}

} // namespace

static const QString mainId = QStringLiteral("main");
static const QString aboutId = QStringLiteral("about");
static const QString settingsId = QStringLiteral("settings");

class TestBrisaloApp : public QObject {
    Q_OBJECT
private:
    // Closes whatever a test left open, so the next starts without windows.
    static void closeEverything()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static bool isShown(QWidget *w) { return w && w->isVisible(); }

private slots:
    void initTestCase()
    {
        // The first-launch sheets have their own tests; here the windows stand alone.
        JQNotificationUtility::shared()->setAuthorizationStatus(
            JQNotificationUtility::AuthorizationStatus::denied);
        UserDefaults::save(UserDefaults::standard(), QStringLiteral("didDisplayedVersion"),
            BundleInfo::shortVersion());
    }

    void cleanup() { closeEverything(); }

    void editMenuUndoesTheWindowsStepsOutsideTextFields()
    {
        BrisaloApp app;
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        QVERIFY(main);
        QUndoGroup *group = windowUndoGroup(main);
        auto *stack = new QUndoStack(group);
        group->setActiveStack(stack);
        int value = 0;
        struct Step : QUndoCommand {
            int &v;
            explicit Step(int &value)
                : v(value)
            {
            }
            void redo() override { v = 1; }
            void undo() override { v = 0; }
        };
        stack->push(new Step(value));
        QCOMPARE(value, 1);
        main->setFocus();
        main->findChild<QAction *>(QStringLiteral("undoItem"))->trigger();
        QCOMPARE(value, 0);
        main->findChild<QAction *>(QStringLiteral("redoItem"))->trigger();
        QCOMPARE(value, 1);
        delete stack;
    }

    // The Edit menu names the step it would take back or do again, and is
    // disabled with nothing to take; it follows whichever builder's stack is
    // the active one of the window's group.
    void editMenuNamesTheStepAndFollowsTheActiveStack()
    {
        BrisaloApp app;
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        QVERIFY(main);
        QAction *undo = main->findChild<QAction *>(QStringLiteral("undoItem"));
        QAction *redo = main->findChild<QAction *>(QStringLiteral("redoItem"));
        QVERIFY(undo && redo);
        const auto expect = [&](const QString &undoText, bool canUndo, const QString &redoText,
                                bool canRedo) {
            return undo->text() == undoText && undo->isEnabled() == canUndo
                && redo->text() == redoText && redo->isEnabled() == canRedo;
        };
        const QString undoPlain = QStringLiteral("取り消す");
        const QString redoPlain = QStringLiteral("やり直す");
        QVERIFY(expect(undoPlain, false, redoPlain, false));

        QUndoGroup *group = windowUndoGroup(main);
        auto *stack = new QUndoStack(group);
        group->setActiveStack(stack);
        FlowBuilderViewModel model;
        model.setUndoManager(stack);
        QVERIFY(expect(undoPlain, false, redoPlain, false));

        const RuleConfig a = model.addRule(RuleKind::sequences, -1);
        QVERIFY(expect(QStringLiteral("リネームルールの追加を取り消す"), true, redoPlain, false));
        const RuleConfig b = model.addRule(RuleKind::addString, -1);
        model.moveRuleDown(a);
        QVERIFY(expect(QStringLiteral("リネームルールの並べ替えを取り消す"), true, redoPlain, false));
        model.deleteRule(*model.ruleWithId(b.id));
        QVERIFY(expect(QStringLiteral("リネームルールの削除を取り消す"), true, redoPlain, false));

        main->setFocus();
        undo->trigger();
        QCOMPARE(model.flowRuleConfigsForEdit().size(), 2);
        QVERIFY(expect(QStringLiteral("リネームルールの並べ替えを取り消す"), true,
            QStringLiteral("リネームルールの削除をやり直す"), true));
        redo->trigger();
        QCOMPARE(model.flowRuleConfigsForEdit().size(), 1);
        QVERIFY(expect(QStringLiteral("リネームルールの削除を取り消す"), true, redoPlain, false));
        for (int i = 0; i < 4; ++i)
            undo->trigger();
        QVERIFY(model.flowRuleConfigsForEdit().isEmpty());
        QVERIFY(expect(undoPlain, false, QStringLiteral("リネームルールの追加をやり直す"), true));

        // Another builder's stack becomes the active one, then none is.
        auto *other = new QUndoStack(group);
        group->setActiveStack(other);
        QVERIFY(expect(undoPlain, false, redoPlain, false));
        group->setActiveStack(stack);
        QVERIFY(expect(undoPlain, false, QStringLiteral("リネームルールの追加をやり直す"), true));
        delete stack; // its builder is gone
        QVERIFY(expect(undoPlain, false, redoPlain, false));
        delete other;
    }

    // Secondary windows open centred over the main window (not at the
    // screen's corner), then where they were last put.
    void secondaryWindowsOpenOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("settings") << settingsId;
        QTest::newRow("about") << aboutId;
        QTest::newRow("column-reorder") << QStringLiteral("column-reorder");
        QTest::newRow("toolbar-customization") << QStringLiteral("toolbarCustomization");
    }
    void secondaryWindowsOpenOverTheMainWindow()
    {
        QFETCH(QString, id);
        WindowPlacement::forgetPlaces();
        BrisaloApp app;
        QWidget *main = app.openMainWindow();
        main->resize(700, 500);
        main->move(40, 30);
        const auto open = [&]() -> QWidget * {
            if (id != QLatin1String("toolbarCustomization"))
                return app.openWindow(id);
            auto *toolbar = main->findChild<DetailToolbar *>();
            toolbar->runCustomizationPalette();
            return toolbar->customizationDialog();
        };
        QWidget *window = open();
        QVERIFY(window && window->isVisible());
        // Centred over the main window's frame, as far as the screen allows
        // (the offscreen screen is narrower than the main window). The
        // window's own frame, a few pixels, is known only once it is shown.
        const int slack = 4;
        const QRect frame = window->frameGeometry();
        const QRect mainFrame = main->frameGeometry();
        const QRect area = main->screen()->availableGeometry();
        const QString where = QStringLiteral("%1 at %2,%3 %4x%5, main %6,%7 %8x%9")
                                  .arg(id)
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(mainFrame.x())
                                  .arg(mainFrame.y())
                                  .arg(mainFrame.width())
                                  .arg(mainFrame.height());
        QVERIFY2(mainFrame.contains(frame.center()), qPrintable(where));
        QVERIFY2(area.adjusted(-slack, -slack, slack, slack).contains(frame), qPrintable(where));
        const auto near = [slack](int a, int b) { return qAbs(a - b) <= slack; };
        // Where centring puts it; pushed back from an edge it would cross.
        QRect ideal(QPoint(), frame.size());
        ideal.moveCenter(mainFrame.center());
        if (ideal.right() > area.right())
            QVERIFY2(near(frame.right(), area.right()), qPrintable(where));
        else if (ideal.left() < area.left())
            QVERIFY2(near(frame.left(), area.left()), qPrintable(where));
        else
            QVERIFY2(near(frame.center().x(), mainFrame.center().x()), qPrintable(where));
        if (ideal.bottom() > area.bottom())
            QVERIFY2(near(frame.bottom(), area.bottom()), qPrintable(where));
        else if (ideal.top() < area.top())
            QVERIFY2(near(frame.top(), area.top()), qPrintable(where));
        else
            QVERIFY2(near(frame.center().y(), mainFrame.center().y()), qPrintable(where));

        window->move(window->pos() + QPoint(25, 15));
        const QPoint moved = window->frameGeometry().topLeft();
        QPointer<QWidget> closed = window;
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        QWidget *again = open();
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->frameGeometry().topLeft(), moved);
    }

    void modelsBeforeAnyWindow()
    {
        BrisaloApp app;
        const AppServices &s = app.services();
        QCOMPARE(s.sidebar, SidebarManager::shared());
        QCOMPARE(s.globalData, GlobalDataModel::shared());
        QVERIFY(s.itemList && s.rename && s.settings && s.sandbox);
        // Every application object shares the one set of models.
        BrisaloApp second;
        QCOMPARE(second.services().rename, s.rename);
        QCOMPARE(second.services().itemList, s.itemList);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void oneWindowPerId()
    {
        BrisaloApp app;
        QSignalSpy created(&app, &BrisaloApp::windowCreated);
        for (const QString &id : { mainId, aboutId, settingsId }) {
            QWidget *w = app.openWindow(id);
            QVERIFY(isShown(w));
            QCOMPARE(w->objectName(), id);
            QVERIFY(!w->parentWidget());
            QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
            QCOMPARE(app.openWindow(id), w); // brought to the front, not made again
            QCOMPARE(app.window(id), w);
        }
        QCOMPARE(created.count(), 3);
        QVERIFY(qobject_cast<QMainWindow *>(app.window(mainId)));
        QCOMPARE(app.window(mainId)->size(), QSize(1200, 800));
        QCOMPARE(app.openWindow(QStringLiteral("nothing")), nullptr);

        // A closed window is gone; opening it again makes a new one.
        QPointer<QWidget> about = app.window(aboutId);
        about->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!about);
        QCOMPARE(app.window(aboutId), nullptr);
        QVERIFY(isShown(app.openWindow(aboutId)));
        QCOMPARE(created.count(), 4);
    }

    void quitsAfterTheLastWindow_data()
    {
        QTest::addColumn<QStringList>("order");
        QStringList ids { aboutId, mainId, settingsId };
        std::sort(ids.begin(), ids.end());
        do {
            QTest::newRow(qPrintable(ids.join(u'-'))) << ids;
        } while (std::next_permutation(ids.begin(), ids.end()));
        QTest::newRow("main-only") << QStringList { mainId };
        QTest::newRow("about-only") << QStringList { aboutId };
    }
    void quitsAfterTheLastWindow()
    {
        QFETCH(QStringList, order);
        BrisaloApp app;
        for (const QString &id : order)
            app.openWindow(id);

        // Each step closes one window and posts the next step. A quit after
        // any but the last close ends the event loop before the next step.
        int closed = 0;
        std::function<void()> step = [&] {
            if (closed == order.size())
                return;
            app.window(order.at(closed))->close();
            ++closed;
            QTimer::singleShot(0, &app, step);
        };
        QTimer::singleShot(0, &app, step);
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        const int status = QCoreApplication::exec();
        QCOMPARE(closed, order.size());
        QCOMPARE(status, 0);
    }

    void ctrlZeroFromEveryWindow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("about") << aboutId;
        QTest::newRow("settings") << settingsId;
    }
    void ctrlZeroFromEveryWindow()
    {
        QFETCH(QString, from);
        BrisaloApp app;
        QPointer<QWidget> main = app.openMainWindow();
        QWidget *other = app.openWindow(from);
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main);

        QApplication::setActiveWindow(other);
        QTest::keyClick(other, Qt::Key_0, Qt::ControlModifier);
        QWidget *rebuilt = app.window(mainId);
        QVERIFY(isShown(rebuilt));
        QVERIFY(isShown(other));
        // Again: the open main window comes to the front, no second one.
        QApplication::setActiveWindow(other);
        QTest::keyClick(other, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(app.window(mainId), rebuilt);
        int mains = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            mains += w->objectName() == mainId && w->isVisible();
        QCOMPARE(mains, 1);
    }

    void ctrlZeroInTheMainWindow()
    {
        BrisaloApp app;
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        auto *item = main->findChild<QAction *>(QStringLiteral("showMainWindowItem"));
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
        QApplication::setActiveWindow(main);
        QSignalSpy triggered(item, &QAction::triggered);
        QTest::keyClick(main, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(app.window(mainId), main);
    }

    void menuBarSkeleton()
    {
        BrisaloApp app;
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        QStringList names;
        for (QAction *a : main->menuBar()->actions())
            names << a->menu()->objectName();
        QCOMPARE(names,
            QStringList({ "applicationMenu", "fileMenu", "editMenu", "viewMenu", "renameMenu",
                "windowMenu", "helpMenu" }));
        auto *about = main->findChild<QAction *>(QStringLiteral("aboutItem"));
        about->trigger();
        QVERIFY(isShown(app.window(aboutId)));
        main->findChild<QAction *>(QStringLiteral("settingsItem"))->trigger();
        QVERIFY(isShown(app.window(settingsId)));
        QCOMPARE(main->findChild<QAction *>(QStringLiteral("settingsItem"))->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+,")));
        QCOMPARE(main->findChild<QAction *>(QStringLiteral("quitItem"))->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+Q")));
    }

    void toolbarStyleBothWays()
    {
        BrisaloApp app;
        SettingsManager *settings = app.services().settings;
        settings->setToolbarLabelStyleRawValue(0);
        auto *main = qobject_cast<QMainWindow *>(app.openMainWindow());
        QCOMPARE(main->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        settings->setToolbarLabelStyleRawValue(1);
        QCOMPARE(main->toolButtonStyle(), Qt::ToolButtonIconOnly);
        main->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QCOMPARE(settings->toolbarLabelStyleRawValue(), 2);
        main->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QCOMPARE(settings->toolbarLabelStyleRawValue(), 0);
        // A stored number no style names reads as icon and title and stays stored.
        settings->setToolbarLabelStyleRawValue(5);
        QCOMPARE(main->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(settings->toolbarLabelStyleRawValue(), 5);
        settings->setToolbarLabelStyleRawValue(0);
    }

    void refusedDuringARun()
    {
        BrisaloApp app;
        QPointer<QWidget> main = app.openMainWindow();
        QWidget *about = app.openWindow(aboutId);
        RenameRun::Options options;
        options.pauseMs = 200;
        RenameManager::setRunOptionsForTesting(options);
        RenameManager *rename = app.services().rename;
        QSignalSpy runActive(rename, &RenameManager::runActiveChanged);
        rename->runRename();
        QVERIFY(rename->isRunActive());
        QVERIFY(!app.canQuit());

        QVERIFY(!main->close());
        QVERIFY(isShown(main));
        QVERIFY(app.refusalMessage());
        QCOMPARE(app.refusalMessage()->parentWidget(), main.data());
        QVERIFY(!app.requestQuit());
        QVERIFY(isShown(main));
        // Other windows still close.
        QVERIFY(about->close());

        QVERIFY(QTest::qWaitFor([&] { return !rename->isRunActive(); }, 10000));
        RenameManager::setRunOptionsForTesting({});
        app.refusalMessage()->close();
        QVERIFY(app.requestQuit());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!main);
    }

    // Quitting or closing the main window while a run is under way is
    // refused, from every way a user asks for it, with one short message over
    // the window the request came from; the run goes on to its end. So it is
    // from the press of the run button on, while the final check decides
    // whether to run. The run is held at its start, or the final check before
    // its decision, by their hooks, with the run sheet up over the main
    // window as when a user runs it.
    void refusedFromEveryWay_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("over");
        const auto row
            = [](const char *moment, const char *name, const char *way, const char *over) {
                  QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(
                      QString::fromLatin1(moment), QString::fromLatin1(name))))
                      << QString::fromLatin1(moment) << QString::fromLatin1(way)
                      << QString::fromLatin1(over);
              };
        for (const char *moment : { "run", "final check" }) {
            row(moment, "Ctrl+Q in the run sheet", "sheet key", "sheet");
            row(moment, "Ctrl+Q in the main window", "main key", "main");
            row(moment, "the window manager's close", "close request", "main");
            row(moment, "the main window's close", "close", "main");
            row(moment, "the quit menu item", "menu", "main");
            row(moment, "Ctrl+Q in the column chooser", "chooser key", "chooser");
        }
    }
    void refusedFromEveryWay()
    {
        QFETCH(QString, moment);
        QFETCH(QString, way);
        QFETCH(QString, over);
        const bool atCheck = moment == u"final check";
        CloseRequestWatch::setAtomsForTesting(kProtocols, kDeleteWindow);
        testsupport::TempDir dir;
        const QString path = dir.makeFile(QStringLiteral("apple.txt"), "apple");

        BrisaloApp app;
        const AppServices &services = app.services();
        auto *main = qobject_cast<MainWindow *>(app.openMainWindow());
        QVERIFY(main);
        QWidget *chooser = app.openWindow(QString::fromLatin1(BrisaloApp::columnReorderWindowId));
        QApplication::setActiveWindow(main);

        // The title-case preset gives the file a new name.
        services.sidebar->setSelectedSideMenuUUID(
            QUuid(QStringLiteral("39000000-0000-0000-0000-000000000000")));
        services.itemList->removeAllItems();
        services.itemList->addItems({ path });
        QVERIFY(QTest::qWaitFor(
            [&] {
                return services.itemList->items().size() == 1
                    && services.itemList->items().first().newName == u"Apple.txt"
                    && services.rename->canRunRename();
            },
            10000));

        // The run, or the final check, waits until the test lets it go.
        auto gate = std::make_shared<QSemaphore>();
        auto reached = std::make_shared<QSemaphore>();
        RenameRun::Options held;
        held.pauseMs = 5;
        if (atCheck)
            RenameManager::setFinalCheckHookForTesting([gate, reached] {
                reached->release();
                gate->acquire();
            });
        else
            held.beforeStart = [gate] { gate->acquire(); };
        RenameManager::setRunOptionsForTesting(held);
        auto release = qScopeGuard([&] {
            gate->release();
            (void)QTest::qWaitFor([&] { return services.rename->canQuit(); }, 10000);
            RenameManager::setFinalCheckHookForTesting({});
            RenameManager::setRunOptionsForTesting({});
            services.rename->returnToConfirm();
            services.globalData->setIsPresentedConfirmRunRename(false);
            services.itemList->removeAllItems();
        });

        // As the run command opens the sheet (an earlier run may have left
        // its end on the shared manager).
        services.rename->returnToConfirm();
        services.globalData->setIsPresentedConfirmRunRename(true);
        QPointer<QDialog> sheet = main->runSheet();
        QVERIFY(sheet && sheet->isVisible());
        sheet->findChild<QPushButton *>(QStringLiteral("runSheetPrimary"))->click();
        if (atCheck) {
            // Held before its decision: nothing has started.
            QVERIFY(QTest::qWaitFor([&] { return reached->available() == 1; }, 10000));
            QCOMPARE(services.rename->renamePhase(), RenameManager::RenamePhase::confirm);
            QVERIFY(!services.rename->isRunActive());
        } else {
            QVERIFY(QTest::qWaitFor([&] { return services.rename->isRenaming(); }, 10000));
        }
        QVERIFY(!app.canQuit());

        QWidget *expected = over == u"sheet" ? sheet.data() : over == u"chooser" ? chooser : main;
        // A key goes to the window that has the focus.
        if (way == u"sheet key" || way == u"chooser key")
            QApplication::setActiveWindow(expected);
        const auto ask = [&] {
            if (way == u"sheet key") {
                QTest::keyClick(sheet, Qt::Key_Q, Qt::ControlModifier);
            } else if (way == u"main key") {
                QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
            } else if (way == u"close request") {
                // Taken here: Qt drops a close request for a window a sheet blocks.
                QVERIFY(sendCloseRequest(main));
            } else if (way == u"close") {
                QVERIFY(!main->close());
            } else if (way == u"menu") {
                main->findChild<QAction *>(QStringLiteral("quitItem"))->trigger();
            } else {
                QTest::keyClick(chooser, Qt::Key_Q, Qt::ControlModifier);
            }
        };
        ask();
        QVERIFY(QTest::qWaitFor([&] { return !messagesUp().isEmpty(); }, 5000));
        // Asked again, the message comes to the front: never a second one.
        ask();
        QCoreApplication::processEvents();
        const QList<QMessageBox *> up = messagesUp();
        QCOMPARE(up.size(), 1);
        QMessageBox *message = up.first();
        QCOMPARE(app.refusalMessage(), message);

        // Over the window the request came from, named by its title.
        QCOMPARE(message->parentWidget(), expected);
        QVERIFY(message->windowHandle());
        QCOMPARE(message->windowHandle()->transientParent(), expected->windowHandle());
        QCOMPARE(message->windowTitle(), StandardTexts::quitRefusedTitle());
        QCOMPARE(message->text(), StandardTexts::quitRefusedDuringRun());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(message);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), StandardTexts::quitRefusedTitle());
        QCOMPARE(accessible->text(QAccessible::Description), StandardTexts::quitRefusedDuringRun());

        // It leaves the run in sight.
        QVERIFY2(leavesTheRunInSight(message, sheet), qPrintable(placeOf(message, sheet)));

        // Nothing closed and the run goes on to its end.
        QVERIFY(main->isVisible());
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(chooser->isVisible());
        QCOMPARE(services.rename->renamePhase(),
            atCheck ? RenameManager::RenamePhase::confirm : RenameManager::RenamePhase::preRename);
        QVERIFY(QFile::exists(path));
        gate->release();
        QVERIFY(QTest::qWaitFor(
            [&] { return services.rename->renamePhase() == RenameManager::RenamePhase::finished; },
            10000));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Apple.txt"))));
        QVERIFY(!QFile::exists(path));
        QVERIFY(main->isVisible());
        QCOMPARE(messagesUp().size(), 1);
        // Still, with the sheet's new size.
        QVERIFY2(leavesTheRunInSight(message, sheet), qPrintable(placeOf(message, sheet)));

        // Answered, it is gone; once the run is over, quitting goes ahead,
        // its finished sheet still up or not.
        message->accept();
        QVERIFY(!app.refusalMessage());
        QVERIFY(QTest::qWaitFor([&] { return app.canQuit(); }, 10000));
        auto *ok = sheet->findChild<QPushButton *>(QStringLiteral("runSheetPrimary"));
        QVERIFY(QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000));
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(app.requestQuit());
        QVERIFY(QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, 5000));
        QVERIFY(!main->isVisible());
    }
};

BRISALO_WIDGET_TEST_MAIN(TestBrisaloApp)
#include "tst_brisaloapp.moc"
