/*
 * Creates a font's display lists for each drawing context and draws text with the outline lists.
 */
#include "spectrogram-3d/ui/OglFont.h"

#include "spectrogram-3d/ui/OglGL.h"

COglFont::Lists COglFont::CreateFontLists(COglGL& gl, wchar_t const* outlineFace, wchar_t const* bitmapFace) {
    Lists lists;
    lists.outline = gl.OutlineFont(outlineFace != nullptr ? outlineFace : L"", kExtrusion);
    lists.bitmap = gl.BitmapFont(bitmapFace != nullptr ? bitmapFace : L"");
    // Keyed by the context's address, so creating again for the same context replaces its entry.
    m_lists[&gl] = lists;
    return lists;
}

COglFont::Lists COglFont::ListsOf(COglGL const& gl) const {
    auto const found = m_lists.find(&gl);
    return found != m_lists.end() ? found->second : Lists{};
}

void COglFont::DrawString(COglGL& gl, std::wstring const& text, float size) const {
    unsigned const base = ListsOf(gl).outline;
    // A base of 0 stands for a context without outline lists; nothing is drawn then.
    if (base == 0 || text.empty())
        return;
    // Characters above 255 are left out without a gap: "a€b" is drawn as "ab".
    std::u16string codes;
    for (wchar_t c : text)
        if (static_cast<unsigned>(c) <= 255U)
            codes.push_back(static_cast<char16_t>(c));
    if (codes.empty())
        return;
    gl.PushMatrix();
    gl.Scale(size, size, size);
    gl.CallLists(base, codes);
    gl.PopMatrix();
}
