#pragma once
// The main frame's menu, accelerators, toolbars and status bitmaps are registered when the
// library loads (MainFrmResources.cpp).

namespace mainframe_resources {
extern const bool kRegistered;
}  // namespace mainframe_resources
