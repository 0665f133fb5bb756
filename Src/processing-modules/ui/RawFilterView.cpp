/*
 * Lays the legend's entries out as a grid of tiles, paints them and turns mouse clicks into
 * callbacks with the key of the entry hit. Layout derives grid, cell size and font from the client
 * area; painting and hit testing both rely on that result, so it has to run again after a change
 * of legend or window size. A click counts when press and release fall on the same tile.
 */
#include "processing-modules/ui/RawFilterView.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/ui/Dc.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CRawFilterView, CView)

BEGIN_MESSAGE_MAP(CRawFilterView, CView)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CRawFilterView::CRawFilterView() { MakeFont(); }

CRawFilterView::~CRawFilterView() = default;

// CreateFont attaches a new handle to the same object, so the old font is deleted first and must
// not be selected into a device context at that time.
void CRawFilterView::MakeFont() {
    m_font.DeleteObject();
    m_font.CreateFont(-m_fontHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, m_face);
}

COLORREF CRawFilterView::Darker(COLORREF colour, int percent) {
    auto channel = [&](int x) { return x * (100 - percent) / 100; };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

COLORREF CRawFilterView::Lighter(COLORREF colour, int percent) {
    // Moves a channel the given share of the way to 255: 100 at 80 % becomes 100 + 155 * 80 / 100
    // = 224.
    auto channel = [&](int x) { return std::min(255, x + (255 - x) * percent / 100); };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

// Keeps the pointer, not a copy: the legend has to stay alive while it is set, and changed entries
// need another call to get a new layout.
void CRawFilterView::SetLegend(legend_t const* legend) {
    m_legend = legend;
    Layout();
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

// Without entries, window or area the previous values stay. A legend set before the window exists
// gets its layout from a later OnSize.
void CRawFilterView::Layout() {
    if (m_legend == nullptr || m_legend->empty() || GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    int const width = client.Width(), height = client.Height();
    if (width == 0 || height == 0)
        return;
    unsigned const n = static_cast<unsigned>(m_legend->size());
    // Example: 10 entries in 600 x 200 give sqrt(10) * 600 / 3 / 200 = 3.16, rounded up to 4
    // columns; the rounded-up division below then makes 3 rows.
    float const columns = std::ceil(std::sqrt(float(n)) * float(width) * (1.0f / 3.0f) / float(height));
    m_columns = std::min(n, static_cast<unsigned>(std::max(columns, 1.0f)));
    m_rows = (n + m_columns - 1) / m_columns;
    m_cellWidth = float(width) / float(m_columns);
    m_cellHeight = float(height) / float(m_rows);

    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    int widest = 1;
    for (SLegendEntry const& entry : *m_legend) {
        CRect measured(0, 0, 0, 0);
        dc.DrawText(*entry.name, -1, &measured, m_format | DT_CALCRECT);
        widest = std::max(widest, measured.Width());
    }
    dc.SelectObject(old);
    // Scales the height by wanted over measured width: 12 with a widest name of 60 in a cell of
    // 150 gives 12 * 120 / 60 = 24. This needs m_font to match m_fontHeight, hence MakeFont right
    // after. The floor of 10 lets long names exceed the 80 %.
    m_fontHeight = std::max(10, static_cast<int>(float(m_fontHeight) * (m_cellWidth * 0.8f) / float(widest)));
    MakeFont();
}

int CRawFilterView::HitTest(CPoint point) const {
    if (m_legend == nullptr || m_columns == 0 || GetSafeHwnd() == nullptr)
        return -1;
    CRect client;
    GetClientRect(&client);
    if (client.Width() == 0 || client.Height() == 0 || point.x < 0 || point.y < 0)
        return -1;
    int const columns = static_cast<int>(m_columns), rows = static_cast<int>(m_rows);
    // Integer division yields whole columns and rows before the row is multiplied: in 600 x 200
    // with 4 x 3 cells, point (310, 100) is column 2, row 1, index 6. Free cells after the last
    // entry give -1.
    int const index = point.x * columns / client.Width() + point.y * rows / client.Height() * columns;
    return index >= static_cast<int>(m_legend->size()) ? -1 : index;
}

void CRawFilterView::OnDraw(CDC* dc) {
    if (m_legend == nullptr || m_legend->empty() || m_columns == 0)
        return;
    dc->SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < m_legend->size(); ++i) {
        float const row = float(i / m_columns), column = float(i % m_columns);
        float const left = column * m_cellWidth, top = row * m_cellHeight;
        CRect cell(int(left), int(top), int(left + m_cellWidth), int(top + m_cellHeight));
        cell.DeflateRect(1, 1);
        DrawTile(*dc, cell, (*m_legend)[i]);
    }
}

void CRawFilterView::DrawTile(CDC& dc, CRect const& rect, SLegendEntry const& entry) {
    COLORREF const c = entry.colour;
    int const r = static_cast<int>(0.2f * std::min(m_cellWidth, m_cellHeight));
    CBrush brush(c);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // The shadow is drawn first, one pixel down and right, so that the face then covers all but
    // its edge.
    CPen shadow(PS_SOLID, 2, Farbtabellen::ScopeFarbe(9));
    CPen* oldPen = dc.SelectObject(&shadow);
    dc.RoundRect(rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1, r, r);
    CPen face(PS_SOLID, 1, Darker(c, 50));
    dc.SelectObject(&face);
    dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, r, r);
    // The original pen and brush go back before the local ones are destroyed, since a GDI object
    // must not be deleted while selected.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);

    int const h = r / 2;
    COLORREF const light = Lighter(c, 80);
    auto vertex = [](LONG x, LONG y, COLORREF colour) {
        return TRIVERTEX{
            x, y, COLOR16(GetRValue(colour) << 8), COLOR16(GetGValue(colour) << 8), COLOR16(GetBValue(colour) << 8), 0};
    };
    TRIVERTEX vertices[10] = {
        vertex(rect.left + h, rect.top + h, c),
        vertex(rect.left + 2 * r, rect.top + h, c),
        vertex(rect.right - 2 * r, rect.top + h, c),
        vertex(rect.right - h, rect.top + h, c),
        vertex(rect.left + 2 * r, rect.top + 2 * r, light),
        vertex(rect.right - 2 * r, rect.top + 2 * r, light),
        vertex(rect.left + h, rect.bottom - h, c),
        vertex(rect.left + 2 * r, rect.bottom - h, c),
        vertex(rect.right - 2 * r, rect.bottom - h, c),
        vertex(rect.right - h, rect.bottom - h, c),
    };
    // The middle strip fades from the tile colour to the light one and back; the triangles fill
    // the left and right sides.
    GRADIENT_RECT rects[2] = {{1, 5}, {4, 8}};
    dc.GradientFill(vertices, 10, rects, 2, GRADIENT_FILL_RECT_V);
    GRADIENT_TRIANGLE triangles[6] = {{0, 1, 4}, {2, 3, 5}, {0, 4, 6}, {5, 3, 9}, {4, 6, 7}, {5, 8, 9}};
    dc.GradientFill(vertices, 10, triangles, 6, GRADIENT_FILL_TRIANGLE);

    CFont* oldFont = dc.SelectObject(&m_font);
    CRect text = rect;
    dc.DrawText(*entry.name, -1, &text, m_format);
    dc.SelectObject(oldFont);
}

void CRawFilterView::OnTileLeftClick(int index) {
    if (m_leftClick && m_legend != nullptr && index >= 0 && static_cast<size_t>(index) < m_legend->size())
        m_leftClick((*m_legend)[static_cast<size_t>(index)].key);
}

void CRawFilterView::OnTileRightClick(int index) {
    if (m_rightClick && m_legend != nullptr && index >= 0 && static_cast<size_t>(index) < m_legend->size())
        m_rightClick((*m_legend)[static_cast<size_t>(index)].key);
}

void CRawFilterView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    Layout();
    Invalidate(TRUE);
}

// The platform tells every window when the mouse leaves it: no tracking to ask for.
void CRawFilterView::OnLButtonDown(UINT flags, CPoint point) {
    m_leftPressed = HitTest(point);
    CView::OnLButtonDown(flags, point);
}

void CRawFilterView::OnLButtonUp(UINT flags, CPoint point) {
    // Clearing the stored index here means one press yields at most one click.
    int const pressed = std::exchange(m_leftPressed, -1);
    if (pressed != -1 && m_leftClick && HitTest(point) == pressed)
        OnTileLeftClick(pressed);
    CView::OnLButtonUp(flags, point);
}

void CRawFilterView::OnLButtonDblClk(UINT flags, CPoint point) {
    // Windows sends this message in place of the second button-down, so it records the press too;
    // otherwise the second of two quick clicks would be lost.
    m_leftPressed = HitTest(point);
    CView::OnLButtonDblClk(flags, point);
}

void CRawFilterView::OnRButtonDown(UINT flags, CPoint point) {
    m_rightPressed = HitTest(point);
    CView::OnRButtonDown(flags, point);
}

void CRawFilterView::OnRButtonUp(UINT flags, CPoint point) {
    int const pressed = std::exchange(m_rightPressed, -1);
    if (pressed != -1 && m_rightClick && HitTest(point) == pressed)
        OnTileRightClick(pressed);
    CView::OnRButtonUp(flags, point);
}

void CRawFilterView::OnRButtonDblClk(UINT flags, CPoint point) {
    m_rightPressed = HitTest(point);
    CView::OnRButtonDblClk(flags, point);
}

// Forgetting both presses means that a button released after leaving and coming back does nothing.
void CRawFilterView::OnMouseLeave() {
    m_leftPressed = -1;
    m_rightPressed = -1;
}
