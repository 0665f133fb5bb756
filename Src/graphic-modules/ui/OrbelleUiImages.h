#pragma once
// The pictures of the window library's picture buttons: the multi-value display's orientations
// and alignments (bitmaps), the grid's new and delete buttons, the line page's positions and the
// scale page's finer-step button and lock picture (icons), 16 x 16; and the layout view's three hands (cursors, 32 x 32).

#include "graphic-modules/OrbelleUiExport.h"

#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"

namespace orbelle_images {

constexpr unsigned int FlushLeft = 187;
constexpr unsigned int FlushRight = 188;
constexpr unsigned int Centered = 189;
constexpr unsigned int AdaptedToOrientation = 190;
constexpr unsigned int Vertical = 211;
constexpr unsigned int NewIcon = 200;
constexpr unsigned int DeleteIcon = 201;
constexpr unsigned int FinerStepIcon = 217;
constexpr unsigned int LockIcon = 218;
// The carbon-copy page's buttons: a double arrow to the left (attach) and to the right (detach).
constexpr unsigned int AttachCopyIcon = 215;
constexpr unsigned int DetachCopyIcon = 216;
// The line element's positions: top, bottom, left and right edge, falling and rising diagonal.
constexpr unsigned int LineTopIcon = 205;
constexpr unsigned int LineBottomIcon = 206;
constexpr unsigned int LineLeftIcon = 207;
constexpr unsigned int LineRightIcon = 208;
constexpr unsigned int LineFallingIcon = 209;
constexpr unsigned int LineRisingIcon = 210;
// The layout view's cursors: a closed hand while a module is dragged with Ctrl, a gripping hand
// while a marked module is moved or resized, an open hand while Ctrl is held in edit mode.
constexpr unsigned int GrabbingHandCursor = 170;
constexpr unsigned int GrippingHandCursor = 171;
constexpr unsigned int OpenHandCursor = 172;

// The library's bitmap or icon (16 x 16) of that id, loaded once and kept while the program runs
// (buttons only show them); null when the library has none. Main thread.
ORBELLEUI_EXPORT HBITMAP Bitmap(unsigned int id);
ORBELLEUI_EXPORT HICON Icon(unsigned int id);
// The library's cursor of that id with its hot spot ((15, 14) for the open and the closed hand,
// (7, 7) for the gripping one), made once and kept; null when the library has none. Main thread.
ORBELLEUI_EXPORT HCURSOR Cursor(unsigned int id);

}  // namespace orbelle_images
