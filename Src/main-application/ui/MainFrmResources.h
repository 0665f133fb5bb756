#pragma once
// The main frame's menu, accelerators, toolbars and status bitmaps are registered when the
// library loads (MainFrmResources.cpp).

#include "main-application/SonvaraMainExport.h"

namespace mainframe_resources {
extern SONVARAMAIN_EXPORT const bool kRegistered;
}  // namespace mainframe_resources
