#pragma once
// The app-lifetime models for window tests, made the way the application
// makes them (the engine's objects find each other through their shared
// instances), handed to the windows as AppServices.

#include "app/appservices.h"
#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"

namespace testsupport {

inline AppServices sharedServices()
{
    AppServices services;
    services.globalData = GlobalDataModel::shared();
    services.sidebar = SidebarManager::shared();
    services.itemList = ItemListManager::shared();
    services.rename = RenameManager::shared();
    services.sandbox = JQSandBoxManager::shared();
    return services;
}

} // namespace testsupport
