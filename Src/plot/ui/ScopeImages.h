#pragma once
// The images of the plot library's buttons: icons of the scale areas and the button box and the
// two bitmaps of the touch panel's check buttons, drawn here and registered with the library.

#include "platform/ui/Icons.h"
#include "plot/TraceonExport.h"

// The library's module: the resource handle its windows select while they load images.
TRACEON_EXPORT HINSTANCE TraceonModule();
// An icon or bitmap of the library; null for an unknown id.
TRACEON_EXPORT HICON TraceonIcon(UINT id);
TRACEON_EXPORT HBITMAP TraceonBitmap(UINT id);
