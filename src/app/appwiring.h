#pragma once
// The one place that makes the app-lifetime model objects and hands each the
// others it works with.

#include "engine/appservices.h"

// Makes the objects on first call, in the order they depend on each other
// (the folder access, the sidebar and the settings, the item list, the
// interface state, then the rename manager that listens to the list and the
// sidebar, and whose phase the interface state follows); later calls return
// the same objects. The settings format must be in place first.
AppServices createAppServices();
