#pragma once
// The one fixture of the window tests: a private set of the application's
// model objects, wired as the application wires them and handed to views as
// AppServices. Make one per test (in init(), dropped in cleanup()), so no
// test sees another's list, presets or flags. The folder grants stay the
// process's (they live in the settings of the private configuration folder).

#include "engine/appservices.h"
#include "engine/globaldatamodel.h"
#include "engine/jqsandboxmanager.h"
#include "engine/settingsmanager.h"
#include "enginesettle.h"
#include "platform/settingsstore.h"

namespace testsupport {

struct Services {
    Engine engine;
    GlobalDataModel global;
    SettingsStore store { QStringLiteral("hollisworks-test"), QStringLiteral("window") };
    SettingsManager settings { store };

    // The interface state follows the run's phase, as in the application.
    Services() { global.followRenamePhase(&engine.rename); }
    Services(const Services &) = delete;
    Services &operator=(const Services &) = delete;

    // The objects as views receive them (the window's own objects, the
    // preview and the CSV export, are added by WindowModels).
    AppServices services()
    {
        AppServices s;
        s.itemList = &engine.list;
        s.rename = &engine.rename;
        s.sidebar = &engine.sidebar;
        s.globalData = &global;
        s.sandbox = JQSandBoxManager::shared();
        s.settings = &settings;
        return s;
    }

    SidebarManager &sidebar() { return engine.sidebar; }

    // Waits for the checks and name generation under way.
    void settle() { settleEngine(engine.rename); }
};

} // namespace testsupport
