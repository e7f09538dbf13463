/*
 * Builds the main window's menu bar and returns the menus it made, so the caller can add the
 * window's own commands to them. Each menu and item gets an objectName from addMenu and addItem,
 * so other code can find it. The application-menu items go through the BrisaloApp: About and
 * Settings open through its window registry, and Quit goes through requestQuit. Undo and redo
 * mirror the window's undo group. Cut, copy, paste and select all call a slot by name on whichever
 * widget has the focus. View is left empty here, and Help is filled by JQHelpCommands.
 */
#include "app/appmenus.h"

#include "app/brisaloapp.h"
#include "app/bundleinfo.h"
#include "app/jqaboutwindow.h"
#include "app/jqhelpcommands.h"
#include "app/standardtexts.h"
#include "kit/symbols.h"
#include "sidebar/windowundogroup.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUndoGroup>

static QMenu *addMenu(QMainWindow *window, const QString &title, const char *name)
{
    // QMainWindow::menuBar makes the bar on first use, so the first call here creates it.
    QMenu *menu = window->menuBar()->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

static QAction *addItem(QMenu *menu, const QString &title, const char *name,
    const QKeySequence &shortcut = {}, const QString &symbol = {})
{
    QAction *action = menu->addAction(title);
    action->setObjectName(QString::fromLatin1(name));
    // An empty sequence or symbol leaves the action with no shortcut or no icon, rather than
    // setting an empty one.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!symbol.isEmpty())
        action->setIcon(Symbols::icon(symbol));
    return action;
}

// The standard editing items act on whichever text field has the focus (the
// fields handle their own keys; these serve the menu).
static void addEditItem(QMenu *menu, const QString &title, const char *name,
    QKeySequence::StandardKey key, const char *slot)
{
    QAction *action = addItem(menu, title, name, QKeySequence(key));
    // The text fields take these keys themselves; the menu shows them.
    action->setShortcutContext(Qt::WidgetShortcut);
    // The focus widget is looked up when the item is triggered, not when it is built.
    // QMetaObject::invokeMethod does nothing if that widget has no slot with this name.
    QObject::connect(action, &QAction::triggered, menu, [slot] {
        if (QWidget *focus = QApplication::focusWidget())
            QMetaObject::invokeMethod(focus, slot);
    });
}

// Undo and redo follow the window's undo group, which holds the steps of the
// flow builder on screen: the items name the step ("リネームルールの追加を
// 取り消す") and are disabled when there is nothing to undo or redo. A focused
// text field takes the keys itself before the window sees them.
static void addUndoItem(QMainWindow *window, QMenu *menu, const char *name, bool undo)
{
    QUndoGroup *group = windowUndoGroup(window);
    QAction *action = addItem(
        menu, QString(), name, QKeySequence(undo ? QKeySequence::Undo : QKeySequence::Redo));
    // The window is given the action as well as the menu, so its shortcut has a widget in that
    // window to attach to.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    const auto showStep = [action, undo](const QString &step) {
        action->setText(undo ? StandardTexts::undoItem(step) : StandardTexts::redoItem(step));
    };
    // Starts from the group's current state, because the signals connected below only report later
    // changes; without this, the item would show no step until the first change.
    showStep(undo ? group->undoText() : group->redoText());
    action->setEnabled(undo ? group->canUndo() : group->canRedo());
    QObject::connect(group, undo ? &QUndoGroup::undoTextChanged : &QUndoGroup::redoTextChanged,
        action, showStep);
    QObject::connect(group, undo ? &QUndoGroup::canUndoChanged : &QUndoGroup::canRedoChanged,
        action, &QAction::setEnabled);
    // The group forwards undo and redo to its active stack.
    QObject::connect(
        action, &QAction::triggered, group, undo ? &QUndoGroup::undo : &QUndoGroup::redo);
}

AppMenus buildAppMenus(QMainWindow *window, BrisaloApp *app)
{
    AppMenus menus;
    const QString appName = BundleInfo::appName();

    // The application menu is titled with the bundle's application name.
    menus.application = addMenu(window, appName, "applicationMenu");
    QAction *about = addItem(menus.application, JQAboutCommand::aboutTitle(), "aboutItem", {},
        QStringLiteral("info.circle"));
    QObject::connect(about, &QAction::triggered, app,
        [app] { app->openWindow(QString::fromLatin1(BrisaloApp::aboutWindowId)); });
    menus.application->addSeparator();
    QAction *settings = addItem(menus.application, StandardTexts::settingsItem(), "settingsItem",
        QKeySequence(QStringLiteral("Ctrl+,")), QStringLiteral("gearshape"));
    QObject::connect(settings, &QAction::triggered, app,
        [app] { app->openWindow(QString::fromLatin1(BrisaloApp::settingsWindowId)); });
    menus.application->addSeparator();
    // The application name is put into the placeholder of the translated quit text.
    QAction *quit = addItem(menus.application, UiText::format(StandardTexts::quitItem(), appName),
        "quitItem", QKeySequence(QStringLiteral("Ctrl+Q")));
    // QuitRole lets Qt move the item to the platform's own application menu where there is one.
    quit->setMenuRole(QAction::QuitRole);
    // Quitting goes through requestQuit with this window, so a refused quit shows its message over
    // this window.
    QObject::connect(quit, &QAction::triggered, app, [app, window] { app->requestQuit(window); });

    menus.file = addMenu(window, StandardTexts::fileMenu(), "fileMenu");
    menus.file->addSeparator();
    QAction *close = addItem(menus.file, StandardTexts::closeWindowItem(), "closeWindowItem",
        QKeySequence(QStringLiteral("Ctrl+W")));
    // close() sends a close event, which the application's event filter refuses for the main
    // window during a run.
    QObject::connect(close, &QAction::triggered, window, [window] { window->close(); });

    menus.edit = addMenu(window, StandardTexts::editMenu(), "editMenu");
    addUndoItem(window, menus.edit, "undoItem", true);
    addUndoItem(window, menus.edit, "redoItem", false);
    menus.edit->addSeparator();
    addEditItem(menus.edit, StandardTexts::cutItem(), "cutItem", QKeySequence::Cut, "cut");
    addEditItem(menus.edit, StandardTexts::copyItem(), "copyItem", QKeySequence::Copy, "copy");
    addEditItem(menus.edit, StandardTexts::pasteItem(), "pasteItem", QKeySequence::Paste, "paste");
    addEditItem(menus.edit, StandardTexts::selectAllItem(), "selectAllItem",
        QKeySequence::SelectAll, "selectAll");

    // The View menu is only created here and returned empty.
    menus.view = addMenu(window, StandardTexts::viewMenu(), "viewMenu");

    menus.window = addMenu(window, StandardTexts::windowMenu(), "windowMenu");
    QAction *minimize = addItem(menus.window, StandardTexts::minimizeItem(), "minimizeItem",
        QKeySequence(QStringLiteral("Ctrl+M")));
    QObject::connect(minimize, &QAction::triggered, window, [window] { window->showMinimized(); });
    menus.window->addSeparator();
    // The same key works from every other window through the registry.
    QAction *showMain = addItem(
        menus.window, appName, "showMainWindowItem", QKeySequence(QStringLiteral("Ctrl+0")));
    // openMainWindow shows or makes the main window through the same registry used for About and
    // Settings.
    QObject::connect(showMain, &QAction::triggered, app, [app] { app->openMainWindow(); });

    menus.help = addMenu(window, StandardTexts::helpMenu(), "helpMenu");
    // JQHelpCommands adds the Help items, and the menu is returned with the others.
    JQHelpCommands::fill(menus.help);
    return menus;
}
