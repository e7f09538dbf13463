#pragma once
// Where the main window's commands stand outside the toolbar, and the one
// call that equips a main window with its commands, toolbar and preview
// window.
//
// Menus (each found by objectName, made when missing):
//   File:  CSV export, a divider, Quick Look (above the window items)
//   Edit:  after the text-editing items, a divider and "検索" (Ctrl+F)
//   View:  show/hide the toolbar, customise the toolbar, a divider,
//          show/hide the sidebar
//   "リネーム操作" ("renameMenu", before the Window menu): run, a divider,
//          add, a divider, delete selected, delete all

#include "engine/appservices.h"

class DetailToolbar;
class MainWindowCommands;
class QMainWindow;
class QMenu;

namespace CommandPlacement {

// Makes the command set, the toolbar (not yet added to the window) and the
// preview window for `window`, and keeps the preview's files in step with
// the selection. Call once from the main window's constructor.
DetailToolbar *install(QMainWindow *window, const AppServices &services);

// Adds the commands to the window's menu bar. Call once after the standard
// menus are in place.
void placeInMenus(QMainWindow *window, MainWindowCommands *commands);

QMenu *renameMenu(QMainWindow *window);

} // namespace CommandPlacement
