#pragma once
// Where the main window's commands stand outside the toolbar, and the one
// call that equips a main window with its commands, toolbar and preview
// window.
//
// Menus (the application's, handed in; one that is not there is made):
//   File:  CSV export, a divider, Quick Look (above the window items)
//   Edit:  after the text-editing items, a divider and "検索" (Ctrl+F)
//   View:  show/hide the toolbar, customise the toolbar, a divider,
//          show/hide the sidebar
//   "リネーム操作" ("renameMenu", before the Window menu): run, a divider,
//          add, a divider, delete selected, delete all

#include "engine/appservices.h"

class DetailToolbar;
class MainWindow;
class QMainWindow;
class QMenu;

namespace CommandPlacement {

// Makes the command set, the toolbar (not yet added to the window) and the
// preview window for `window`, and keeps the preview's files in step with
// the selection. Call once from the main window's constructor.
DetailToolbar *install(QMainWindow *window, const AppServices &services);

// The application's standard menus the commands join.
struct Menus {
    QMenu *file = nullptr;
    QMenu *edit = nullptr;
    QMenu *view = nullptr;
    QMenu *window = nullptr;
};

// Adds the window's commands, its toolbar's items and its sidebar toggle to
// the menus and puts the rename menu before the Window menu. Call once after
// the standard menus are in place.
void placeInMenus(MainWindow *window, const Menus &menus);

} // namespace CommandPlacement
