#pragma once
// The open instrument multi-views of the program, reached through their instance registry.

#include "main-application/SonvaraMainExport.h"

namespace instrument_views {

// Every open multi-view becomes draggable (true) or fixed (false).
SONVARAMAIN_EXPORT void SetDraggable(bool draggable);

}  // namespace instrument_views
