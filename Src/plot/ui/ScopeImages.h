#pragma once
// The images of the plot library: icons of the scale areas and the button box, the two bitmaps
// of the touch panel's check buttons and the panes' mouse cursors, drawn here and registered with
// the library.

#include "platform/ui/Icons.h"
#include "plot/TraceonExport.h"

// The library's module: the resource handle its windows select while they load images.
TRACEON_EXPORT HINSTANCE TraceonModule();
// An icon, bitmap or cursor of the library; null for an unknown id.
TRACEON_EXPORT HICON TraceonIcon(UINT id);
TRACEON_EXPORT HBITMAP TraceonBitmap(UINT id);
TRACEON_EXPORT HCURSOR TraceonCursor(UINT id);
