/*
 * Shows a value as seven-segment digits with name, unit and symbols for the upper mark and limit,
 * either through GDI+ or through Direct3D 9. HintergrundZeichnen draws name and unit and leaves
 * behind the rectangles and symbol vertices that both value paths rely on, so it has to run before
 * them and again after a change of area or texts. WertZeichnen then draws with GDI+.
 * WertDarstellen restores the background, builds digits and symbols as coloured vertices in one
 * buffer and places them with world matrices. Both store the value through WertSetzen before
 * reading position and text.
 */
#include "plot/ui/DigitalIndicator.h"

#include "platform/ui/Dc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWertAnzeigerDigital, CWertAnzeigerBasis)

using namespace Gdiplus;

namespace {

// Untransformed positions, because the world matrices in WertDarstellen do the scaling and
// placing. The format has to match the layout of D3DVertex.
constexpr unsigned kUntransformedFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Glyph grid units (83 high): six quadrilaterals a to f, then the hexagon g.
float const kDigitPoints[30][2] = {
    {5, 4},   {43, 4},  {12, 11}, {36, 11},                      // a
    {44, 6},  {44, 40}, {37, 13}, {37, 36},                      // b
    {44, 42}, {44, 76}, {37, 46}, {37, 69},                      // c
    {43, 78}, {5, 78},  {36, 71}, {12, 71},                      // d
    {4, 76},  {4, 42},  {11, 69}, {11, 46},                      // e
    {4, 40},  {4, 6},   {11, 36}, {11, 13},                      // f
    {6, 41},  {14, 37}, {14, 45}, {34, 37}, {34, 45}, {42, 41},  // g
};
// The colon's two dots, then the decimal point.
float const kSeparatorPoints[12][2] = {{4, 23}, {13, 23}, {4, 32}, {13, 32}, {4, 50}, {13, 50},
                                       {4, 59}, {13, 59}, {4, 68}, {13, 68}, {4, 77}, {13, 77}};
// The cells include the spacing: digits reach from x 4 to 44 in a cell of 49, dots from 4 to 13 in
// a cell of 18, so 9 units separate neighbours in either case.
constexpr float kDigitCell = 49.0f / 83.0f;
constexpr float kSeparatorCell = 18.0f / 83.0f;

// Turns the grid, whose y runs downwards, into glyph units with y upwards and a height of about 1:
// grid y 82 becomes 0 and y 4 becomes 78/83. The colour is filled in by BuildGlyphs.
D3DVertex Normalised(float const (&point)[2]) { return {point[0] / 83.0f, (82.0f - point[1]) / 83.0f, 0.0f, 0}; }

D3DMATRIX ScaledAndMoved(float scale, float x, float y) {
    D3DMATRIX m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = scale;
    m.m[3][3] = 1.0f;
    // Direct3D multiplies row vectors from the left, so the shift belongs in the fourth row. It is
    // applied after the scaling and is not scaled itself.
    m.m[3][0] = x;
    m.m[3][1] = y;
    return m;
}

}  // namespace

CWertAnzeigerDigital::CWertAnzeigerDigital() {
    for (unsigned i = 0; i < 30; ++i)
        m_digit[i] = Normalised(kDigitPoints[i]);
    for (unsigned i = 0; i < 12; ++i)
        m_separator[i] = Normalised(kSeparatorPoints[i]);
    m_nameDisplay.Always14Sement(true);
    m_nameDisplay.ShowOffSegments(false);
    m_nameDisplay.SetExtraSpacing(10);
    m_unitDisplay.Always14Sement(true);
    m_unitDisplay.SetTextAlign(CLedTextAnzeiger::kRight);
    m_unitDisplay.SetExtraSpacing(5);
    FarbschemaSetzen(0);
}

CWertAnzeigerDigital::~CWertAnzeigerDigital() = default;

void CWertAnzeigerDigital::FarbschemaSetzen(int scheme) {
    // The base call comes first so that the palette lookups below follow the change of scheme.
    CWertAnzeigerBasis::FarbschemaSetzen(scheme);
    m_valueDisplay.SetColors(PaletteColourOf(1), PaletteColourOf(2), PaletteColourOf(3));
    m_nameDisplay.SetColors(PaletteColourOf(0), PaletteColourOf(2), PaletteColourOf(3));
    m_unitDisplay.SetColors(PaletteColourOf(0), PaletteColourOf(2), PaletteColourOf(3));
}

void CWertAnzeigerDigital::WertFormatSetzen(unsigned width, unsigned decimals, int prefix) {
    CWertAnzeigerBasis::WertFormatSetzen(width, decimals, prefix);
    // The prefix is part of the unit text, so a new format has to rebuild it.
    m_unitDisplay.SetText(PrefixText() + Einheit());
}

void CWertAnzeigerDigital::NamenSetzen(CString const& name) {
    CWertAnzeigerBasis::NamenSetzen(name);
    m_nameDisplay.SetText(name);
}

void CWertAnzeigerDigital::NamenLoeschen() {
    CWertAnzeigerBasis::NamenLoeschen();
    m_nameDisplay.SetText(CString());
}

void CWertAnzeigerDigital::EinheitSetzen(CString const& unit) {
    CWertAnzeigerBasis::EinheitSetzen(unit);
    m_unitDisplay.SetText(PrefixText() + unit);
}

void CWertAnzeigerDigital::EinheitLoeschen() {
    CWertAnzeigerBasis::EinheitLoeschen();
    // Removes the prefix as well. With this text empty, HintergrundZeichnen reserves no unit
    // column.
    m_unitDisplay.SetText(CString());
}

void CWertAnzeigerDigital::HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) {
    CWertAnzeigerBasis::HintergrundZeichnen(dc, area, valid);
    auto g = traceon::SmoothGraphics(dc);
    int const W = area.Width();
    int const H = area.Height();
    // The value starts with the whole area; the blocks below cut the name off its top and the unit
    // or symbols off its right. It therefore stays at the bottom left, which the centring in
    // WertDarstellen counts on.
    m_valueArea = area;
    m_markArea.SetRectEmpty();
    m_limitArea.SetRectEmpty();
    if (!m_nameDisplay.Text().IsEmpty()) {
        CRect nameArea(area.left, area.top, area.right, area.top + H / 4);
        m_nameDisplay.DrawTextW(*g, nameArea);
        m_valueArea.top += H / 4;
    }
    if (!m_unitDisplay.Text().IsEmpty()) {
        // The right column is split at half height, symbols above and unit below. Its width is the
        // full value height but at most a quarter of the area: with 400 x 100 and a name, 75
        // remain, c is 37 and u is min(74, 100) = 74.
        int const c = m_valueArea.Height() / 2;
        int const u = std::min(2 * c, W / 4);
        int const oldRight = m_valueArea.right;
        m_valueArea.right -= u;
        CRect unitArea(m_valueArea.right, m_valueArea.top + c, oldRight, m_valueArea.bottom);
        m_unitDisplay.DrawTextW(*g, unitArea);
        CRect column(m_valueArea.right, m_valueArea.top, oldRight, m_valueArea.top + c);
        column.DeflateRect(c / 10 + 1, c / 10 + 1);
        // Two squares side by side must fit the column's width. At 40 x 30, m is 10, so 5 go from
        // top and bottom and two squares of 20 remain.
        int const m = column.Height() - column.Width() / 2;
        if (m > 0)
            column.DeflateRect(0, m / 2);
        m_markArea = CRect(column.left, column.top, column.left + column.Height(), column.bottom);
        m_limitArea = CRect(column.right - column.Height(), column.top, column.right, column.bottom);
        SymbolVertices(m_markArea, false, m_markSymbol);
        SymbolVertices(m_limitArea, true, m_limitSymbol);
    } else if (IsShowing(FlagUpperMark | FlagUpperLimit)) {
        // Without a unit the symbols get a strip of their own, half the value height wide, with
        // the limit at its top and the mark at its bottom.
        int const c = m_valueArea.Height() / 2;
        int const oldRight = m_valueArea.right;
        m_valueArea.right -= c;
        CRect column(m_valueArea.right + 1, m_valueArea.top, oldRight, m_valueArea.bottom);
        column.DeflateRect(c / 5, c / 5);
        m_markArea = CRect(column.left, column.bottom - column.Width(), column.right, column.bottom);
        m_limitArea = CRect(column.left, column.top, column.right, column.top + column.Width());
        SymbolVertices(m_markArea, false, m_markSymbol);
        SymbolVertices(m_limitArea, true, m_limitSymbol);
    }
}

void CWertAnzeigerDigital::DrawSymbol(Graphics& g, CRect const& area, bool up, COLORREF colour) {
    CRect r = area;
    // The same inset of 2 pixels that SymbolVertices uses.
    r.DeflateRect(2, 2);
    float const l = float(r.left), t = float(r.top), rt = float(r.right), bt = float(r.bottom);
    float const b = 0.15f * r.Height();
    float const m = l + 0.5f * r.Width();
    // The limit symbol: a bar along the top and a triangle standing on the bottom edge with its
    // apex at the bar's centre; the mark symbol is the same mirrored vertically.
    auto y = [&](float v) { return up ? v : t + bt - v; };
    // One closed outline that passes through the apex twice, joining bar and triangle in a single
    // figure.
    PointF const points[8] = {{l, y(t)},   {l, y(t + b)}, {m, y(t + b)},  {l, y(bt)},
                              {rt, y(bt)}, {m, y(t + b)}, {rt, y(t + b)}, {rt, y(t)}};
    GraphicsPath path;
    path.AddLines(points, 8);
    path.CloseFigure();
    SolidBrush brush{Color(Argb(colour))};
    g.FillPath(&brush, &path);
}

void CWertAnzeigerDigital::WertZeichnen(CDC* dc, float value, bool valid) {
    // Has to come first: Position() and ValueText() are read below.
    WertSetzen(value, valid);
    auto g = traceon::SmoothGraphics(dc);
    if (IsShowing(FlagUpperMark))
        DrawSymbol(*g, m_markArea, false, PaletteColourOf(Position() >= UpperMark() ? 0 : 2));
    if (IsShowing(FlagUpperLimit))
        DrawSymbol(*g, m_limitArea, true, PaletteColourOf(Position() > UpperLimit() ? 0 : 2));
    m_valueDisplay.SetText(ValueText());
    m_valueDisplay.DrawTextW(*g, m_valueArea);
}

// Relative to the area's top left corner, x divided by the inner height and y turned upwards.
void CWertAnzeigerDigital::SymbolVertices(CRect const& area, bool up, D3DVertex* vertices) {
    float const w = float(area.Width() - 4), h = float(area.Height() - 4);
    // An inner height of 0 would divide by zero below; the vertices then keep their former
    // contents.
    if (h <= 0.0f)
        return;
    float const b = 0.15f * h;
    // The order of the points is tied to the draw calls in WertDarstellen. The limit has the bar's
    // 4 strip vertices first and then the triangle's 3; the mark has the triangle first and the
    // bar from index 3.
    float const limit[7][2] = {{2, 2},         {w + 2, 2}, {2, 2 + b}, {w + 2, 2 + b}, {2 + w / 2, 2 + b},
                               {w + 2, h + 2}, {2, h + 2}};
    float const mark[7][2] = {{2, 2},     {w + 2, 2},    {2 + w / 2, h + 2 - b}, {2, h + 2 - b}, {w + 2, h + 2 - b},
                              {2, h + 2}, {w + 2, h + 2}};
    auto const& points = up ? limit : mark;
    for (unsigned i = 0; i < 7; ++i)
        vertices[i] = {points[i][0] / h, (h - points[i][1]) / h, 0.0f, 0};
}

unsigned CWertAnzeigerDigital::SegmentCode(wchar_t c) {
    // Searched in this order; every other character lights segments a, b and g.
    static wchar_t const characters[20] = {L' ', L'0', L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8',
                                           L'9', L'A', L'b', L'C', L'd', L'E', L'F', L'-', L'r', L'_'};
    // Bit 0 is segment a and bit 6 is segment g. 0x06 for '1' lights b and c. The search is case
    // sensitive: 'A' is in the table, 'a' is not.
    static unsigned const codes[20] = {0x00, 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F,
                                       0x6F, 0x77, 0x7C, 0x58, 0x5E, 0x79, 0x71, 0x40, 0x50, 0x08};
    for (unsigned i = 0; i < 20; ++i)
        if (characters[i] == c)
            return codes[i];
    return 0xC3;
}

// Writes the vertices of all characters to m_glyphs, unlit segments included, so the count depends
// only on the kind of character: 30 per digit, 12 per separator. "12.5" gives 102 vertices and a
// width of (3 * 49 + 18) / 83, about 1.99 glyph heights. The text must hold at least the given
// number of characters.
unsigned CWertAnzeigerDigital::BuildGlyphs(CString const& text, unsigned characters, D3DCOLOR lit, D3DCOLOR unlit,
                                           float& width) {
    unsigned count = 0;
    float x = 0.0f;
    for (unsigned k = 0; k < characters; ++k) {
        wchar_t const c = text[int(k)];
        bool const separator = c == L'.' || c == L':';
        // Kept for the draw loop, which has to step over 12 or 30 vertices accordingly.
        m_separatorUsed[k] = separator;
        if (separator) {
            for (unsigned j = 0; j < 12; ++j) {
                // Vertices 0 to 7 are the colon's dots and 8 to 11 the decimal point. Each
                // separator carries all three dots, with the other kind in the unlit colour.
                bool const on = j < 8 ? c == L':' : c == L'.';
                D3DVertex vertex = m_separator[j];
                vertex.x += x;
                vertex.colour = on ? lit : unlit;
                m_glyphs[count++] = vertex;
            }
            x += kSeparatorCell;
            continue;
        }
        unsigned const code = SegmentCode(c);
        for (unsigned j = 0; j < 30; ++j) {
            // Four vertices each for a to f, so j = 9 belongs to segment 2 (c); the last six form
            // g.
            unsigned const segment = j < 24 ? j / 4 : 6;
            D3DVertex vertex = m_digit[j];
            vertex.x += x;
            vertex.colour = (code >> segment) & 1 ? lit : unlit;
            m_glyphs[count++] = vertex;
        }
        x += kDigitCell;
    }
    width = x;
    return count;
}

void CWertAnzeigerDigital::GeraetRessourcenAnlegen(CDirect3DHelper* helper) {
    if (!helper)
        return;
    // m_capacity survives the release of the buffer, so resources created again start at the
    // largest size needed so far.
    helper->GetVertexBuffer(m_capacity, sizeof(D3DVertex), kUntransformedFormat, 0);
    helper->SetFlatProjection();
}

void CWertAnzeigerDigital::GeraetRessourcenFreigeben(CDirect3DHelper* helper) {
    if (helper)
        helper->ReleaseVertexBuffer(0);
}

void CWertAnzeigerDigital::WertDarstellen(CDirect3DHelper* helper, float value, bool valid) {
    // Stored even when there is no device to draw on.
    WertSetzen(value, valid);
    if (!helper || !helper->Device())
        return;
    // Restoring the background each time wipes the previous digits. It comes before the check for
    // empty text, so an empty value leaves the plain background.
    helper->BackgroundToOffscreen();
    helper->OffscreenToBackBuffer();
    CString const& text = ValueText();
    unsigned const n = std::min(unsigned(text.GetLength()), kMaxCharacters);
    if (n == 0)
        return;
    // Worst case: every character a digit, plus 7 vertices for each of the two symbols. Six
    // characters need 194. The buffer only grows.
    if (m_capacity < 30 * n + 14) {
        helper->ReleaseVertexBuffer(0);
        m_capacity = 30 * n + 14;
        helper->GetVertexBuffer(m_capacity, sizeof(D3DVertex), kUntransformedFormat, 0);
    }
    float const p = Position();
    // Exceeding the limit takes precedence over exceeding the mark, and a mark colours the digits
    // only while its limit is shown too. With mark 0.8 and limit 0.9, position 0.85 picks colour 6
    // and 0.95 picks colour 4. The lower checks run last and can override the upper ones.
    D3DCOLOR lit = DeviceColour(0);
    if (IsShowing(FlagUpperLimit)) {
        if (p > UpperLimit())
            lit = DeviceColour(4);
        else if (IsShowing(FlagUpperMark) && p > UpperMark())
            lit = DeviceColour(6);
    }
    if (IsShowing(FlagLowerLimit)) {
        if (p < LowerLimit())
            lit = DeviceColour(7);
        else if (IsShowing(FlagLowerMark) && p < LowerMark())
            lit = DeviceColour(6);
    }
    float width = 0.0f;
    unsigned count = BuildGlyphs(text, n, lit, DeviceColour(2), width);

    IDirect3DDevice9* device = helper->Device();
    float const Wb = float(helper->BackBufferWidth()), Hb = float(helper->BackBufferHeight());
    if (Hb <= 0.0f || width <= 0.0f)
        return;
    // The size of one pixel when the back buffer's height spans 2 units, from -1 to 1: a height of
    // 200 gives 0.01.
    float const unit = 2.0f / Hb;
    float const areaW = float(m_valueArea.Width()), areaH = float(m_valueArea.Height());
    // Glyphs are 1 high, so the scale is the digit height, limited by whichever side is tighter.
    // For a value area of 300 x 100, unit 0.01 and width 1.99, the width would allow 1.51 and the
    // height allows 1, so 1 is taken.
    float const scale = std::min(areaW * unit / width, areaH * unit);
    // The first terms centre the row of glyphs on the origin; the second ones shift it to the
    // middle of the value area, taken to lie at the left and bottom edges of the back buffer.
    D3DMATRIX const world = ScaledAndMoved(scale, -width / 2 * scale + (areaW - Wb) * 0.5f * unit,
                                           -0.5f * scale + (areaH - Hb) * 0.5f * unit);

    // The symbols follow the digits in the same buffer, and their start is noted because the glyph
    // count varies with the text. The loops colour copies, so the stored symbol vertices stay as
    // laid out.
    unsigned const markStart = count;
    if (IsShowing(FlagUpperMark))
        for (D3DVertex vertex : m_markSymbol) {
            vertex.colour = DeviceColour(p >= UpperMark() ? 0 : 2);
            m_glyphs[count++] = vertex;
        }
    unsigned const limitStart = count;
    if (IsShowing(FlagUpperLimit))
        for (D3DVertex vertex : m_limitSymbol) {
            vertex.colour = DeviceColour(p >= UpperLimit() ? 5 : 2);
            m_glyphs[count++] = vertex;
        }
    // A single upload serves all draw calls below. If it fails, the background stands alone.
    if (!helper->FillVertexBuffer(m_glyphs, count, 0))
        return;
    device->SetStreamSource(0, helper->VertexBuffer(0), 0, sizeof(D3DVertex));
    device->SetFVF(kUntransformedFormat);
    device->SetTransform(D3DTS_WORLD, &world);
    unsigned offset = 0;
    for (unsigned k = 0; k < n; ++k) {
        // Three quadrilaterals are common to both kinds: segments a to c of a digit or the three
        // dots of a separator.
        for (unsigned quad = 0; quad < 3; ++quad)
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, offset + 4 * quad, 2);
        if (m_separatorUsed[k]) {
            offset += 12;
            continue;
        }
        for (unsigned quad = 3; quad < 6; ++quad)
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, offset + 4 * quad, 2);
        // Segment g has six vertices, which make four triangles as a strip.
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, offset + 24, 4);
        offset += 30;
    }
    // One scale serves both symbols, as HintergrundZeichnen gives their areas the same size.
    float const symbolScale = float(m_markArea.Height()) * unit;
    auto symbolWorld = [&](CRect const& area) {
        // Takes the area's lower left corner from pixels with y downwards to centred units with y
        // upwards. In a 400 x 200 back buffer, left 300 and bottom 100 become x = 1 and y = 0.
        return ScaledAndMoved(symbolScale, (float(area.left) - 0.5f * Wb) * unit,
                              (0.5f * Hb - float(area.bottom)) * unit);
    };
    if (IsShowing(FlagUpperMark)) {
        D3DMATRIX const m = symbolWorld(m_markArea);
        device->SetTransform(D3DTS_WORLD, &m);
        device->DrawPrimitive(D3DPT_TRIANGLELIST, markStart, 1);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, markStart + 3, 2);
    }
    if (IsShowing(FlagUpperLimit)) {
        D3DMATRIX const m = symbolWorld(m_limitArea);
        device->SetTransform(D3DTS_WORLD, &m);
        // Bar first, then triangle, the reverse of the mark above, following the vertex order from
        // SymbolVertices.
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, limitStart, 2);
        device->DrawPrimitive(D3DPT_TRIANGLELIST, limitStart + 4, 1);
    }
}
