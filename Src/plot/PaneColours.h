#pragma once
// Colour arithmetic of the pane painting, on COLORREF values (0x00BBGGRR).

#include <cstdint>
#include "plot/TraceonEngineExport.h"

// Grey of the same brightness: g = (red + green + blue) / 3, as g * 0x010101.
TRACEONENGINE_EXPORT uint32_t GrauWert(uint32_t colour);
// Per channel (alpha * a + (256 - alpha) * b) / 256, alpha 0 ... 256; b = 0xFFFFFFFF is white.
TRACEONENGINE_EXPORT uint32_t FarbeMischen(uint32_t a, uint32_t b, unsigned alpha);
// Per channel channel * (100 - percent) / 100.
TRACEONENGINE_EXPORT uint32_t FarbeAbdunkeln(uint32_t colour, int percent);
