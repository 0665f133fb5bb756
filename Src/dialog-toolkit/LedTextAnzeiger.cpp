/*
 * Turns a text into a list of cells and draws them as filled polygons. SetText and Always14Sement
 * rebuild the list through Build, while alignment, colours and spacing need no rebuild and count
 * from the next drawing. DrawTextW takes scale and origin from Einpassen, which rests on
 * TextWidht, and then walks the cells; each set bit in a cell's mask lights the polygon of the
 * same index.
 */
#include "dialog-toolkit/LedTextAnzeiger.h"

#include <algorithm>
#include <cwctype>

using namespace Gdiplus;

namespace {

struct Segment {
    int n;
    PointF p[6];
};

// Seven-segment cell a..g (bits 0..6), 49 x 83 units, y down.
const Segment kSieben[7] = {
    {4, {{5, 4}, {43, 4}, {36, 11}, {12, 11}}},
    {4, {{44, 6}, {44, 40}, {37, 36}, {37, 13}}},
    {4, {{44, 42}, {44, 76}, {37, 69}, {37, 46}}},
    {4, {{43, 78}, {5, 78}, {12, 71}, {36, 71}}},
    {4, {{4, 76}, {4, 42}, {11, 46}, {11, 69}}},
    {4, {{4, 40}, {4, 6}, {11, 13}, {11, 36}}},
    {6, {{6, 41}, {14, 37}, {34, 37}, {42, 41}, {34, 45}, {14, 45}}},
};

// Fourteen segments: a..f as above, then the middle halves, the upper diagonals and vertical,
// the lower diagonals and vertical (bits 6..13).
const Segment kVierzehn[14] = {
    kSieben[0], kSieben[1], kSieben[2], kSieben[3], kSieben[4], kSieben[5],
    {6, {{6, 41}, {14, 37}, {22, 37}, {24, 41}, {22, 45}, {14, 45}}},
    {6, {{24, 41}, {26, 37}, {34, 37}, {42, 41}, {34, 45}, {26, 45}}},
    {4, {{12, 13}, {16, 13}, {22, 33}, {21, 36}}},
    {4, {{22, 13}, {26, 13}, {26, 36}, {22, 36}}},
    {4, {{32, 13}, {36, 13}, {27, 36}, {26, 33}}},
    {4, {{21, 46}, {22, 49}, {16, 69}, {12, 69}}},
    {4, {{22, 46}, {26, 46}, {26, 69}, {22, 69}}},
    {4, {{27, 46}, {36, 69}, {32, 69}, {26, 49}}},
};

// The separator cell: two colon dots and the decimal point.
const Segment kTrenner[3] = {
    {4, {{4, 23}, {13, 23}, {13, 32}, {4, 32}}},
    {4, {{4, 50}, {13, 50}, {13, 59}, {4, 59}}},
    {4, {{4, 68}, {13, 68}, {13, 77}, {4, 77}}},
};

struct Code {
    wchar_t c;
    unsigned bits;
};

// Bit n lights segment n, so 1 is 0x06, bits 1 and 2, the two right-hand strokes. Lookup is
// case-sensitive here: b is found, while B falls through to the fourteen-segment table.
const Code kSiebenCodes[] = {
    {L' ', 0x00}, {L'0', 0x3F}, {L'1', 0x06}, {L'2', 0x5B}, {L'3', 0x4F}, {L'4', 0x66}, {L'5', 0x6D},
    {L'6', 0x7D}, {L'7', 0x07}, {L'8', 0x7F}, {L'9', 0x6F}, {L'A', 0x77}, {L'b', 0x7C}, {L'C', 0x58},
    {L'd', 0x5E}, {L'E', 0x79}, {L'F', 0x71}, {L'-', 0x40}, {L'r', 0x50}, {L'_', 0x08},
};

// Letters stand here as capitals only, because Build converts to upper case before searching. 0 is
// 0x0C3F: the outer ring, bits 0 to 5, plus bits 10 and 11, the diagonals that form its slash.
const Code kVierzehnCodes[] = {
    {L' ', 0x0000}, {L'0', 0x0C3F}, {L'1', 0x0406}, {L'2', 0x00DB}, {L'3', 0x008F}, {L'4', 0x00E6},
    {L'5', 0x00ED}, {L'6', 0x00FD}, {L'7', 0x0007}, {L'8', 0x00FF}, {L'9', 0x00EF}, {L'A', 0x00F7},
    {L'B', 0x128F}, {L'C', 0x0039}, {L'D', 0x120F}, {L'E', 0x0079}, {L'F', 0x0071}, {L'G', 0x00BD},
    {L'H', 0x00F6}, {L'I', 0x1209}, {L'J', 0x001E}, {L'K', 0x2470}, {L'L', 0x0038}, {L'M', 0x0536},
    {L'N', 0x2136}, {L'O', 0x003F}, {L'P', 0x00F3}, {L'Q', 0x203F}, {L'R', 0x20F3}, {L'S', 0x00ED},
    {L'T', 0x1201}, {L'U', 0x003E}, {L'V', 0x0C30}, {L'W', 0x2836}, {L'X', 0x2D00}, {L'Y', 0x1500},
    {L'Z', 0x0C09}, {L'-', 0x00C0}, {L'_', 0x0008}, {L'/', 0x0C00}, {L'+', 0x12C0}, {L'*', 0x3FC0},
    {L'=', 0x00C8}, {L'(', 0x2400}, {L')', 0x0900}, {L'\u00B0', 0x00E3}, {L'\u00B5', 0x00F2},
};

// On a miss, bits keeps the caller's value.
template <size_t N>
bool Suchen(const Code (&table)[N], wchar_t c, unsigned& bits) {
    for (const Code& code : table)
        if (code.c == c) {
            bits = code.bits;
            return true;
        }
    return false;
}

float Zellbreite(const CLedTextAnzeiger::Glyph& g) {
    return g.art == CLedTextAnzeiger::Glyph::Trenner ? CLedTextAnzeiger::TrennerBreite : CLedTextAnzeiger::ZiffernBreite;
}

}  // namespace

void CLedTextAnzeiger::SetText(const CString& text) {
    m_text = text;
    Build();
}

void CLedTextAnzeiger::Always14Sement(bool on) {
    m_always14 = on;
    Build();
}

// Any other value is ignored and the previous alignment stays.
void CLedTextAnzeiger::SetTextAlign(int align) {
    if (align == AlignCentre || align == AlignLeft || align == AlignRight)
        m_align = align;
}

void CLedTextAnzeiger::SetColors(COLORREF lit, COLORREF unlit, COLORREF background) {
    m_lit = lit;
    m_unlit = unlit;
    m_background = background;
}

void CLedTextAnzeiger::Build() {
    m_glyphs.clear();
    for (int i = 0; i < m_text.GetLength(); ++i) {
        const wchar_t c = m_text[i];
        if (c == L'.' || c == L':') {
            // Mask 4 is bit 2, the decimal point; mask 3 is bits 0 and 1, the colon's two dots.
            m_glyphs.push_back({Glyph::Trenner, c == L'.' ? 4u : 3u});
            continue;
        }
        unsigned bits = 0;
        if (!m_always14 && Suchen(kSiebenCodes, c, bits)) {
            m_glyphs.push_back({Glyph::Sieben, bits});
            continue;
        }
        // An unknown character becomes a cell with no lit segment, so it still takes up a digit's
        // width.
        if (!Suchen(kVierzehnCodes, static_cast<wchar_t>(std::towupper(c)), bits))
            bits = 0;
        m_glyphs.push_back({Glyph::Vierzehn, bits});
    }
}

float CLedTextAnzeiger::TextWidht() const {
    if (m_glyphs.empty())
        return 0.0f;
    // Spacing lies only between cells, so the text 1.5 with spacing 2 measures 49 + 18 + 49 + 4 =
    // 120. The empty check above also keeps size() - 1 from wrapping.
    float width = m_spacing * static_cast<float>(m_glyphs.size() - 1);
    for (const Glyph& g : m_glyphs)
        width += Zellbreite(g);
    return width;
}

void CLedTextAnzeiger::Einpassen(const RectF& rect, float& scale, float& x0, float& y0) const {
    const float width = TextWidht();
    // The smaller ratio wins so that the text fits both ways: a width of 116 in a 232 x 83
    // rectangle gives min(2, 1) = 1, which leaves 116 free, and centred text starts 58 in.
    scale = width > 0 ? std::min(rect.Width / width, rect.Height / GlyphHoehe) : 0.0f;
    y0 = rect.Y + (rect.Height - GlyphHoehe * scale) / 2;
    const float free = rect.Width - width * scale;
    x0 = m_align == AlignLeft ? rect.X : m_align == AlignRight ? rect.X + free : rect.X + free / 2;
}

void CLedTextAnzeiger::DrawTextW(Graphics* graphics, const RectF& rect) const {
    if (m_glyphs.empty() || !graphics)
        return;
    float scale, x, y0;
    Einpassen(rect, scale, x, y0);
    if (scale <= 0)
        return;
    SolidBrush lit{Color(255, GetRValue(m_lit), GetGValue(m_lit), GetBValue(m_lit))};
    SolidBrush unlit{Color(255, GetRValue(m_unlit), GetGValue(m_unlit), GetBValue(m_unlit))};
    for (const Glyph& g : m_glyphs) {
        const Segment* segments = g.art == Glyph::Sieben ? kSieben : g.art == Glyph::Vierzehn ? kVierzehn : kTrenner;
        const int count = g.art == Glyph::Sieben ? 7 : g.art == Glyph::Vierzehn ? 14 : 3;
        for (int s = 0; s < count; ++s) {
            const bool on = (g.segmente >> s) & 1u;
            if (!on && !m_showOff)
                continue;
            // Six points is the most a Segment holds; n says how many are used.
            PointF points[6];
            for (int k = 0; k < segments[s].n; ++k)
                points[k] = PointF(x + segments[s].p[k].X * scale, y0 + segments[s].p[k].Y * scale);
            graphics->FillPolygon(on ? &lit : &unlit, points, segments[s].n);
        }
        // Advances by the same cell width and spacing that TextWidht sums; otherwise the drawing
        // would not match the fitted width.
        x += (Zellbreite(g) + m_spacing) * scale;
    }
}
