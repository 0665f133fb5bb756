#pragma once
// A segment-style text display drawn with GDI+: digits and the few letters a seven-segment
// cell can show use seven-segment glyphs (unless every character is asked for in 14 segments),
// other characters 14-segment glyphs; full stops and colons take a narrow separator cell.
// Glyphs are 83 units high and scaled uniformly to fit the rectangle.

#include "platform/core/CString.h"
#include "platform/ui/GdiPlus.h"

#include <vector>

class CLedTextAnzeiger {
public:
    static constexpr float GlyphHoehe = 83.0f;
    static constexpr float ZiffernBreite = 49.0f;
    static constexpr float TrennerBreite = 18.0f;
    enum { AlignCentre = 0, AlignLeft = 64, AlignRight = 128 };

    // One cell of the text: its kind and the bit set of its lit segments.
    struct Glyph {
        enum Art { Sieben, Vierzehn, Trenner } art;
        unsigned segmente;
    };

    CLedTextAnzeiger() = default;

    void SetText(const CString& text);
    const CString& GetText() const { return m_text; }
    // Draws the text into the rectangle; nothing for an empty text.
    void DrawTextW(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect) const;
    void SetTextAlign(int align);
    void Always14Sement(bool on);
    void ShowOffSegments(bool show) { m_showOff = show; }
    void SetExtraSpacing(float units) { m_spacing = units; }
    void SetColors(COLORREF lit, COLORREF unlit, COLORREF background);
    // Width of the text in glyph units; 0 without text.
    float TextWidht() const;

    const std::vector<Glyph>& Glyphen() const { return m_glyphs; }
    COLORREF LitColour() const { return m_lit; }
    COLORREF UnlitColour() const { return m_unlit; }
    // The drawing scale and origin that DrawTextW uses for a rectangle.
    void Einpassen(const Gdiplus::RectF& rect, float& scale, float& x0, float& y0) const;

private:
    void Build();

    CString m_text;
    std::vector<Glyph> m_glyphs;
    COLORREF m_lit = 0x00FF00;
    COLORREF m_unlit = 0x005000;
    COLORREF m_background = 0x501E00;
    float m_spacing = 0.0f;
    int m_align = AlignCentre;
    bool m_always14 = false;
    bool m_showOff = true;
};
