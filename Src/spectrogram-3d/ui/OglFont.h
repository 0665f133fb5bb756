#pragma once
// COglFont, the display lists of the font with which the 3D module draws its texts: 256
// outline glyphs and 256 bitmap glyphs per context ("Arial" is Liberation Sans here).

#include "spectrogram-3d/TrivoltExport.h"

#include <map>
#include <string>

class COglGL;

class TRIVOLT_EXPORT COglFont {
public:
    static constexpr float kExtrusion = 0.1F;
    struct Lists {
        unsigned outline = 0;
        unsigned bitmap = 0;
    };
    // Both kinds of lists in the context (the stock font for bitmaps without a face).
    Lists CreateFontLists(COglGL& gl, wchar_t const* outlineFace, wchar_t const* bitmapFace);
    // The context's lists went with it.
    void Forget(COglGL const& gl) { m_lists.erase(&gl); }
    Lists ListsOf(COglGL const& gl) const;
    // The text with the outline lists at the size; characters above 255 have no glyph and are
    // left out.
    void DrawString(COglGL& gl, std::wstring const& text, float size) const;

private:
    std::map<COglGL const*, Lists> m_lists;
};
