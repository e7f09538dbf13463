/*
 * Builds a main window's command machinery, then hangs those commands in the application's menus.
 * install creates the command set and the toolbar with the window as parent. When a Quick Look
 * manager exists, install also ties it to the item list and creates a preview window whose pointer
 * is not kept. placeInMenus must run afterwards: it reads the commands and the toolbar back from
 * the MainWindow, and it makes a new menu-bar menu for any standard menu left null.
 */
#include "mainwindow/commands/commandplacement.h"

#include "engine/settingsmanager.h"
#include "mainwindow/commands/detailtoolbar.h"
#include "mainwindow/commands/mainwindowcommands.h"
#include "mainwindow/contentview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"
#include "mainwindow/quicklook/quicklookpreview.h"
#include "platform/settingsstore.h"
#include "rules/uitext.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using Command = MainWindowCommands::Command;

namespace CommandPlacement {

namespace {

// Returns a handed-in menu untouched. Only a missing one is appended to the end of the menu bar,
// under the given object name.
QMenu *menuOrNew(QMenu *given, QMainWindow *window, const char *name, const QString &title)
{
    if (given)
        return given;
    QMenu *menu = window->menuBar()->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// The first action of `menu` (for inserting above it), or null.
QAction *firstAction(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    return actions.isEmpty() ? nullptr : actions.first();
}

} // namespace

DetailToolbar *install(QMainWindow *window, const AppServices &services)
{
    auto *commands = new MainWindowCommands(services, window);
    auto *toolbar
        = new DetailToolbar(commands, services.settings, SettingsStore::standard(), window);
    if (services.quickLook) {
        services.quickLook->followSelection(services.itemList);
        new QuickLookPreviewWindow(services.quickLook, window);
    }
    return toolbar;
}

void placeInMenus(MainWindow *window, const Menus &menus)
{
    MainWindowCommands *commands = window->commands();
    QMenu *file = menuOrNew(menus.file, window, "fileMenu", UiText::tr("ファイル"));
    // Taken once, before any insertion, so CSV export, the divider and Quick Look land in that
    // order above whatever the menu already held. With an empty menu it is null, and insertAction
    // then appends.
    QAction *before = firstAction(file);
    file->insertAction(before, commands->action(Command::exportCsv));
    file->insertSeparator(before);
    file->insertAction(before, commands->action(Command::quickLook));

    QMenu *edit = menuOrNew(menus.edit, window, "editMenu", UiText::tr("編集"));
    edit->addSeparator();
    edit->addAction(commands->action(Command::search));

    QMenu *view = menuOrNew(menus.view, window, "viewMenu", UiText::tr("表示"));
    DetailToolbar *toolbar = window->detailToolbar();
    QAction *show = toolbar->toggleViewAction();
    show->setText(UiText::tr("ツールバーを表示"));
    show->setObjectName(QStringLiteral("showToolbarItem"));
    view->addAction(show);
    // The menu item speaks every language of the tables, as "ツールバーを表示"
    // does; only the Settings window's button keeps its two-language text.
    QAction *customize = view->addAction(DetailToolbar::customizeTitle());
    customize->setObjectName(QStringLiteral("customizeToolbarItem"));
    // qOverload<> picks the instance overload; the static overload takes a window id instead.
    QObject::connect(customize, &QAction::triggered, toolbar,
        qOverload<>(&DetailToolbar::runCustomizationPalette));
    // Greys the item out while the customisation dialog is open.
    QObject::connect(toolbar, &DetailToolbar::customizationPaletteRunningChanged, customize,
        [customize](bool running) { customize->setEnabled(!running); });
    view->addSeparator();
    view->addAction(window->contentView()->showSidebarAction());

    auto *rename = new QMenu(UiText::tr("リネーム操作"), window->menuBar());
    rename->setObjectName(QStringLiteral("renameMenu"));
    rename->addAction(commands->action(Command::run));
    rename->addSeparator();
    rename->addAction(commands->action(Command::add));
    rename->addSeparator();
    rename->addAction(commands->action(Command::deleteSelection));
    rename->addAction(commands->action(Command::deleteAll));
    // With no Window menu handed in, the null anchor makes insertMenu append the rename menu at
    // the end of the bar.
    window->menuBar()->insertMenu(menus.window ? menus.window->menuAction() : nullptr, rename);
}

} // namespace CommandPlacement
