/*
 * Supplies scope palette colours and a fixed summer table, converting between the two byte orders
 * in use: COLORREF keeps red in the lowest byte, the hexadecimal and ARGB forms keep blue there.
 */
#include "result-views/ToolkitServices.h"

#include "plot/Scope.h"

namespace {

// Swaps red and blue and leaves green in place: 0xFFA000 becomes 0x00A0FF.
constexpr COLORREF FromRgbHex(uint32_t rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

}  // namespace

namespace Farbtabellen {

COLORREF ScopeFarbe(int index) { return CnScope::PalettenFarbe(static_cast<unsigned>(index)); }

// Only the low eight bits of alpha count, so 256 wraps to 0 and is not clamped to 255.
uint32_t ArgbFarbe(int index, int alpha) {
    const COLORREF c = ScopeFarbe(index);
    return (static_cast<uint32_t>(alpha & 0xFF) << 24) | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The last entry, a pale grey, stands apart from the green to red run before it.
const COLORREF FarbenSommerRGB[33] = {
    FromRgbHex(0xAADCAA), FromRgbHex(0xA5EBA5), FromRgbHex(0x9BF09B), FromRgbHex(0x82FA82), FromRgbHex(0x5AFF5A),
    FromRgbHex(0x00FF00), FromRgbHex(0x5AFF00), FromRgbHex(0x78FF00), FromRgbHex(0x8CFF00), FromRgbHex(0xA0FF00),
    FromRgbHex(0xB4FF00), FromRgbHex(0xC8FF00), FromRgbHex(0xD2FF00), FromRgbHex(0xDCFF00), FromRgbHex(0xE6FF00),
    FromRgbHex(0xF0FF00), FromRgbHex(0xFAFF00), FromRgbHex(0xFFFA00), FromRgbHex(0xFFE600), FromRgbHex(0xFFD200),
    FromRgbHex(0xFFBE00), FromRgbHex(0xFFA000), FromRgbHex(0xFF8200), FromRgbHex(0xFF6E00), FromRgbHex(0xFF0000),
    FromRgbHex(0xFF003C), FromRgbHex(0xFF0064), FromRgbHex(0xFF1E73), FromRgbHex(0xFF326E), FromRgbHex(0xFF5082),
    FromRgbHex(0xFF64A0), FromRgbHex(0xFF64DC), FromRgbHex(0xE1E7EC)};

}  // namespace Farbtabellen
