/*
 * Greys, blends and darkens packed colours channel by channel in integer arithmetic, reading only
 * the low three bytes.
 */
#include "plot/PaneColours.h"

namespace {

unsigned Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

uint32_t GrauWert(uint32_t colour) {
    const uint32_t g = (Channel(colour, 0) + Channel(colour, 8) + Channel(colour, 16)) / 3;
    return g * 0x010101u;
}

uint32_t FarbeMischen(uint32_t a, uint32_t b, unsigned alpha) {
    // Without the cap, 256 - alpha would wrap around. Alpha 128 blends 200 and 100 to (25600 +
    // 12800) / 256 = 150.
    if (alpha > 256)
        alpha = 256;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= ((alpha * Channel(a, shift) + (256 - alpha) * Channel(b, shift)) / 256) << shift;
    return result;
}

uint32_t FarbeAbdunkeln(uint32_t colour, int percent) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= static_cast<uint32_t>(static_cast<int>(Channel(colour, shift)) * (100 - percent) / 100) << shift;
    return result;
}
