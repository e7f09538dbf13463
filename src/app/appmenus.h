#pragma once
// The menu bar of the main window: the application menu (About, Settings,
// Quit), File, Edit, View, Window and Help. The main window's commands are
// added to these menus by the code that owns them; each menu has an
// objectName ("applicationMenu", "fileMenu", "editMenu", "viewMenu",
// "windowMenu", "helpMenu") so it can be found.

class BrisaloApp;
class QMainWindow;
class QMenu;

struct AppMenus {
    QMenu *application = nullptr;
    QMenu *file = nullptr;
    QMenu *edit = nullptr;
    QMenu *view = nullptr;
    QMenu *window = nullptr;
    QMenu *help = nullptr;
};

AppMenus buildAppMenus(QMainWindow *window, BrisaloApp *app);
