/*
 * Paints a list of test steps as a grid of coloured, gradient-lit fields. NeueErgebnisse stores
 * the caller's list and picks the longest name; OnDraw then derives the grid and the font height
 * from that name, the client area and the number of steps, and paints field by field. The layout
 * has to run before the fields, because the field painter reads cell size and fonts from members.
 * Pens and brushes are made once in the constructor, while fonts are rebuilt when their height
 * changes.
 */
#include "result-views/ui/AmpelView.h"

IMPLEMENT_DYNCREATE(CAmpelView, CView)

namespace {

// Fill colours in brush order: red, green, yellow, grey, orange, magenta, blue.
constexpr COLORREF kFill[7] = {RGB(255, 100, 100), RGB(0, 255, 0),   RGB(255, 255, 0), RGB(210, 210, 210),
                               RGB(255, 160, 0),   RGB(255, 0, 200), RGB(0, 0, 255)};
// Parallel to kFill: one index picks a fill and its darker border, so both tables must keep the
// same order.
constexpr COLORREF kBorder[7] = {RGB(180, 0, 0),   RGB(0, 150, 0),   RGB(150, 120, 0), RGB(150, 150, 150),
                                 RGB(180, 120, 0), RGB(180, 0, 120), RGB(0, 0, 180)};

struct LightColors {
    int index;  // into the fill brushes and border pens
    COLORREF highlight;
};

// Result codes 1 to 6 give green, yellow, orange, red, magenta and blue. Code 0 and unknown codes
// turn grey, so the index stays within the seven entries of the colour tables.
LightColors ColorsFor(int ergebnis) {
    switch (ergebnis) {
    case 1: return {1, RGB(180, 255, 100)};
    case 2: return {2, RGB(255, 255, 200)};
    case 3: return {4, RGB(255, 240, 180)};
    case 4: return {0, RGB(255, 230, 150)};
    case 5: return {5, RGB(255, 128, 255)};
    case 6: return {6, RGB(200, 200, 255)};
    default: return {3, RGB(240, 240, 255)};
    }
}

// Indices into the ten vertices that EinFeldMalen sets. The two rectangles fade from the fill
// colour down to a highlight line between vertices 4 and 5 and back again; the triangles close the
// left and right ends.
constexpr GRADIENT_RECT kRects[2] = {{1, 5}, {4, 8}};
constexpr GRADIENT_TRIANGLE kTriangles[6] = {{0, 1, 4}, {2, 3, 5}, {0, 4, 6}, {5, 3, 9}, {4, 6, 7}, {5, 8, 9}};

// TRIVERTEX channels are 16 bits wide, so the 8-bit value goes into the high byte: 255 becomes
// 0xFF00.
void SetVertex(TRIVERTEX& v, int x, int y, COLORREF c) {
    v.x = x;
    v.y = y;
    v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
    v.Alpha = 0;
}

}  // namespace

CAmpelView::CAmpelView() {
    for (size_t i = 0; i < m_brushes.size(); ++i) {
        m_brushes[i].CreateSolidBrush(kFill[i]);
        m_pens[i].CreatePen(PS_SOLID, 1, kBorder[i]);
    }
    m_shadowPen.CreatePen(PS_SOLID, 2, RGB(50, 50, 50));
    MakeFont(m_font, false);
    MakeFont(m_fontItalic, true);
}

CAmpelView::~CAmpelView() = default;

// Uses the current m_fontHeight, so set that first. The minus sign asks for character height
// instead of cell height.
void CAmpelView::MakeFont(CFont& font, bool kursiv) {
    font.DeleteObject();
    font.CreateFont(-m_fontHeight, 0, 0, 0, 400, kursiv ? TRUE : FALSE, 0, 0, 0, 0, 0, 0, 0, L"Arial Black");
}

void CAmpelView::NeueErgebnisse(std::list<ModeErgebnis_t>* liste) {
    m_list = liste;
    FindeMaxText();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Compares character counts; on a tie the earlier step stays. The "x" gives the font fitting
// something to measure when there is no step.
void CAmpelView::FindeMaxText() {
    if (!m_list || m_list->empty()) {
        m_longestText = L"x";
        return;
    }
    m_longestText = m_list->front().Bezeichnung;
    for (const ModeErgebnis_t& step : *m_list)
        if (step.Bezeichnung.GetLength() > m_longestText.GetLength())
            m_longestText = step.Bezeichnung;
}

void CAmpelView::LayoutBerechnen(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    m_clientWidth = client.Width();
    m_clientHeight = client.Height();
    const int count = m_list ? static_cast<int>(m_list->size()) : 1;

    // Adds columns while 15 % of the cell width exceeds the cell height, up to one column per
    // step. Four steps in 800 x 100 pixels: one column gives 800 x 25 cells, two give 400 x 50 (60
    // > 50, go on), three give about 267 x 50 (40 < 50, stop).
    m_columns = 1;
    for (;;) {
        m_cellWidth = static_cast<float>(m_clientWidth) / static_cast<float>(m_columns);
        const int lines = (count + m_columns - 1) / m_columns;
        m_cellHeight = static_cast<float>(m_clientHeight) / static_cast<float>(lines);
        if (0.15f * m_cellWidth > m_cellHeight && m_columns < count)
            ++m_columns;
        else
            break;
    }

    const int candidate = static_cast<int>(m_cellHeight * 0.8f);
    if (candidate == m_fontHeight)
        return;
    m_fontHeight = candidate;
    MakeFont(m_font, false);
    CFont* previous = dc->SelectObject(&m_font);
    int needed = dc->GetTextExtent(m_longestText).cx + 6;
    // Each pass takes off a tenth, rounded up, so at least one pixel goes and the loop ends: 41
    // becomes 36, then 32. At 5 or below it stops even if the text is still too wide.
    while (static_cast<float>(needed) > m_cellWidth && m_fontHeight > 5) {
        m_fontHeight -= (m_fontHeight + 9) / 10;
        MakeFont(m_font, false);
        dc->SelectObject(&m_font);
        needed = dc->GetTextExtent(m_longestText).cx + 6;
    }
    dc->SelectObject(previous);
    MakeFont(m_fontItalic, true);
}

void CAmpelView::EinFeldMalen(CDC* dc, unsigned zeile, unsigned spalte, const wchar_t* text, int ergebnis,
                              bool kursiv) {
    CRect r;
    r.left = static_cast<int>(static_cast<float>(spalte) * m_cellWidth);
    r.top = static_cast<int>(static_cast<float>(zeile) * m_cellHeight);
    r.right = static_cast<int>(static_cast<float>(r.left) + m_cellWidth);
    r.bottom = static_cast<int>(static_cast<float>(r.top) + m_cellHeight);
    r.DeflateRect(1, 1);
    const int g = static_cast<int>(0.2f * std::min(m_cellWidth, m_cellHeight));

    // The shadow is the field's own outline moved by one pixel; it must be drawn first so that the
    // field covers its inside.
    r.OffsetRect(1, 1);
    CPen* previousPen = dc->SelectObject(&m_shadowPen);
    dc->RoundRect(r, CPoint(g, g));
    r.OffsetRect(-1, -1);

    const LightColors colors = ColorsFor(ergebnis);
    const COLORREF fill = kFill[colors.index];
    dc->SelectObject(&m_pens[static_cast<size_t>(colors.index)]);
    CBrush* previousBrush = dc->SelectObject(&m_brushes[static_cast<size_t>(colors.index)]);
    dc->RoundRect(r, CPoint(g, g));

    const int h = g / 2;
    const int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    SetVertex(m_vertices[0], l + h, t + h, fill);
    SetVertex(m_vertices[1], l + 2 * g, t + h, fill);
    SetVertex(m_vertices[2], rt - 2 * g, t + h, fill);
    SetVertex(m_vertices[3], rt - h, t + h, fill);
    SetVertex(m_vertices[4], l + 2 * g, t + 2 * g, colors.highlight);
    SetVertex(m_vertices[5], rt - 2 * g, t + 2 * g, colors.highlight);
    SetVertex(m_vertices[6], l + h, b - h, fill);
    SetVertex(m_vertices[7], l + 2 * g, b - h, fill);
    SetVertex(m_vertices[8], rt - 2 * g, b - h, fill);
    SetVertex(m_vertices[9], rt - h, b - h, fill);
    dc->GradientFill(m_vertices.data(), 10, const_cast<GRADIENT_RECT*>(kRects), 2, GRADIENT_FILL_RECT_V);
    dc->GradientFill(m_vertices.data(), 10, const_cast<GRADIENT_TRIANGLE*>(kTriangles), 6, GRADIENT_FILL_TRIANGLE);

    r.OffsetRect(0, -1);
    CFont* previousFont = dc->SelectObject(kursiv ? &m_fontItalic : &m_font);
    dc->DrawText(text, -1, r, DT_CENTER | DT_SINGLELINE);
    dc->SelectObject(previousFont);
    dc->SelectObject(previousPen);
    dc->SelectObject(previousBrush);
}

void CAmpelView::OnDraw(CDC* dc) {
    if (!m_list || m_list->empty())
        return;
    LayoutBerechnen(dc);
    dc->SetBkMode(TRANSPARENT);
    const int count = static_cast<int>(m_list->size());
    // Rounded up as in the layout: 5 steps in 3 columns need 2 rows. Filled column by column, the
    // columns then hold 2, 2 and 1 steps.
    const unsigned lines = static_cast<unsigned>((count + m_columns - 1) / m_columns);
    unsigned zeile = 0, spalte = 0;
    for (const ModeErgebnis_t& step : *m_list) {
        EinFeldMalen(dc, zeile, spalte, step.Bezeichnung, step.Ergebnis, step.Aktiv && step.Ergebnis == 0);
        if (m_lineByLine) {
            if (++spalte == static_cast<unsigned>(m_columns)) {
                ++zeile;
                spalte = 0;
            }
        } else if (++zeile == lines) {
            ++spalte;
            zeile = 0;
        }
    }
}
