#pragma once

// The app-lifetime model objects, created once by the application in a fixed
// order before any window and handed to every window and view that needs them.
// Views keep the pointers; they never call shared() themselves.
class ItemListManager;
class RenameManager;
class SidebarManager;
class GlobalDataModel;
class JQSandBoxManager;
class SettingsManager;
class JQQuickLookManager;
class ExportCSVManager;

struct AppServices {
    ItemListManager *itemList = nullptr;
    RenameManager *rename = nullptr;
    SidebarManager *sidebar = nullptr;
    GlobalDataModel *globalData = nullptr;
    JQSandBoxManager *sandbox = nullptr;
    SettingsManager *settings = nullptr;
    JQQuickLookManager *quickLook = nullptr;
    ExportCSVManager *exportCsv = nullptr;
};
