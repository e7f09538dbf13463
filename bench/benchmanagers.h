#pragma once
// The managers of a benchmark, wired as the application wires them; made on
// first use (after the application object) and kept until the process ends.

#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"

struct BenchManagers {
    SidebarManager sidebar;
    ItemListManager list { JQSandBoxManager::shared() };
    RenameManager rename { &list, &sidebar, JQSandBoxManager::shared() };
};

inline BenchManagers &benchManagers()
{
    static BenchManagers *managers = new BenchManagers;
    return *managers;
}
