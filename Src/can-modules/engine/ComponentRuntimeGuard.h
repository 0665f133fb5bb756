#pragma once
// The component runtime set up once per process before the first object that lives in the CAN
// components is made; a failure is reported once and not retried.

#include "can-modules/KorvidEngineExport.h"

namespace korvid {

// Whether the runtime was set up (the first call does it).
KORVIDENGINE_EXPORT bool ensure_component_runtime();
// The runtime writes its settings.
KORVIDENGINE_EXPORT void store_component_settings();

// A member constructed first in a class that makes component objects.
struct ComponentRuntimeGuard {
    ComponentRuntimeGuard() { ensure_component_runtime(); }
};

}  // namespace korvid
