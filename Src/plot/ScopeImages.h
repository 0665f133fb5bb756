#pragma once
// The images of the plot library's buttons: icons of the scale areas and the button box and the
// two bitmaps of the touch panel's check buttons, drawn here and registered with the library.

#include "platform/ui/Icons.h"

// The library's module: the resource handle its windows select while they load images.
HINSTANCE TraceonModul();
// An icon or bitmap of the library; null for an unknown id.
HICON TraceonIcon(UINT id);
HBITMAP TraceonBitmap(UINT id);
