/*
 * Makes the app-lifetime model objects once and hands each the others it needs; later calls return
 * the same set.
 */
#include "app/appwiring.h"

#include "engine/settingsmanager.h"

#include "export/exportcsvmanager.h"
#include "mainwindow/quicklook/jqquicklookmanager.h"

#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"

#include <QCoreApplication>

AppServices createAppServices()
{
    // A function-local static is initialised only once. The objects made with new are parented to
    // the QCoreApplication instance, so one must exist before the first call, and they are deleted
    // with it.
    static const AppServices services = [] {
        QObject *owner = QCoreApplication::instance();
        AppServices s;
        s.sandbox = JQSandBoxManager::shared();
        s.sidebar = SidebarManager::shared();
        s.settings = SettingsManager::shared();
        s.itemList = new ItemListManager(s.sandbox, owner);
        s.globalData = GlobalDataModel::shared();
        s.rename = new RenameManager(s.itemList, s.sidebar, s.sandbox, owner);
        // Only possible once the rename manager exists.
        s.globalData->followRenamePhase(s.rename);
        s.exportCsv = new ExportCSVManager(s.itemList, owner);
        s.quickLook = new JQQuickLookManager(owner);
        return s;
    }();
    return services;
}
