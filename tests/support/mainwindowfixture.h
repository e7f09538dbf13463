#pragma once
// The app-lifetime models for window tests, made by the application's own
// wiring and handed to the windows as AppServices.

#include "engine/appservices.h"
#include "app/appwiring.h"
#include "engine/globaldatamodel.h"
#include "engine/itemlistmanager.h"
#include "engine/jqsandboxmanager.h"
#include "engine/renamemanager.h"
#include "engine/sidebarmanager.h"
#include "enginesettle.h"

namespace testsupport {

inline AppServices sharedServices()
{
    return createAppServices();
}

} // namespace testsupport
