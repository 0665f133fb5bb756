#pragma once
// Sizing of top-level windows: the window answers WM_GETMINMAXINFO and the window system keeps
// the user's sizing within the limits it gave; and frames known before the first show.

#include "platform/ui/Window.h"
#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

// Asks the window for its limits (WM_GETMINMAXINFO, starting from the system's minimum and no
// maximum) and applies the minimum and maximum tracking sizes (window sizes, with the frame made
// known first) to it. False for a window without a visible side.
PLATFORMUI_EXPORT bool ApplyTrackingLimits(HWND hwnd);

// Gives a top-level window that was never shown its frame now, so that its window rectangle
// already includes the frame it will have on screen (as a dialog's does while it initialises).
// False for a window without a visible side; child windows are left alone.
PLATFORMUI_EXPORT bool RealizeFrame(HWND hwnd);

}  // namespace platform::ui
