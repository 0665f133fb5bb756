#pragma once
// The pictures of the library's buttons: 16 x 16 glyphs of our own in one colour on a clear
// ground, registered as icons of this library while it is loaded.

#include "archive-presentation/PellionUiExport.h"

#include "platform/ui/Icons.h"

// The button picture of that id (one handle per id), or null when the library has none.
PELLIONUI_EXPORT HICON PellionKnopfBild(UINT id);
