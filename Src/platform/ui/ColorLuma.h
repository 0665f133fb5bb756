#pragma once
// The shell's colour helpers: RGB to hue, luminance and saturation (each 0 to 240) and back, and
// the luminance adjustment that lighter and darker shades of a colour are made with.

#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

PLATFORMUI_EXPORT void ColorRGBToHLS(COLORREF clrRGB, WORD* pwHue, WORD* pwLuminance, WORD* pwSaturation);
PLATFORMUI_EXPORT COLORREF ColorHLSToRGB(WORD wHue, WORD wLuminance, WORD wSaturation);
// n in tenths of a percent. fScale: raising moves n/1000 of the way to white, lowering n/1000 of
// the way to black; otherwise n/1000 of the whole range is added.
PLATFORMUI_EXPORT COLORREF ColorAdjustLuma(COLORREF clrRGB, int n, BOOL fScale);
