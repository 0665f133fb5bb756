#include "plot/ui/DigitalIndicator.h"

#include "platform/ui/Dc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWertAnzeigerDigital, CWertAnzeigerBasis)

using namespace Gdiplus;

CWertAnzeigerDigital::CWertAnzeigerDigital() {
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
    CWertAnzeigerBasis::FarbschemaSetzen(scheme);
    m_valueDisplay.SetColors(PaletteColourOf(1), PaletteColourOf(2), PaletteColourOf(3));
    m_nameDisplay.SetColors(PaletteColourOf(0), PaletteColourOf(2), PaletteColourOf(3));
    m_unitDisplay.SetColors(PaletteColourOf(0), PaletteColourOf(2), PaletteColourOf(3));
}

void CWertAnzeigerDigital::WertFormatSetzen(unsigned width, unsigned decimals, int prefix) {
    CWertAnzeigerBasis::WertFormatSetzen(width, decimals, prefix);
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
    m_unitDisplay.SetText(CString());
}

void CWertAnzeigerDigital::HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) {
    CWertAnzeigerBasis::HintergrundZeichnen(dc, area, valid);
    auto g = traceon::SmoothGraphics(dc);
    int const W = area.Width();
    int const H = area.Height();
    m_valueArea = area;
    m_markArea.SetRectEmpty();
    m_limitArea.SetRectEmpty();
    if (!m_nameDisplay.Text().IsEmpty()) {
        CRect nameArea(area.left, area.top, area.right, area.top + H / 4);
        m_nameDisplay.DrawTextW(*g, nameArea);
        m_valueArea.top += H / 4;
    }
    if (!m_unitDisplay.Text().IsEmpty()) {
        int const c = m_valueArea.Height() / 2;
        int const u = std::min(2 * c, W / 4);
        int const oldRight = m_valueArea.right;
        m_valueArea.right -= u;
        CRect unitArea(m_valueArea.right, m_valueArea.top + c, oldRight, m_valueArea.bottom);
        m_unitDisplay.DrawTextW(*g, unitArea);
        CRect column(m_valueArea.right, m_valueArea.top, oldRight, m_valueArea.top + c);
        column.DeflateRect(c / 10 + 1, c / 10 + 1);
        int const m = column.Height() - column.Width() / 2;
        if (m > 0)
            column.DeflateRect(0, m / 2);
        m_markArea = CRect(column.left, column.top, column.left + column.Height(), column.bottom);
        m_limitArea = CRect(column.right - column.Height(), column.top, column.right, column.bottom);
    } else if (IsShowing(FlagUpperMark | FlagUpperLimit)) {
        int const c = m_valueArea.Height() / 2;
        int const oldRight = m_valueArea.right;
        m_valueArea.right -= c;
        CRect column(m_valueArea.right + 1, m_valueArea.top, oldRight, m_valueArea.bottom);
        column.DeflateRect(c / 5, c / 5);
        m_markArea = CRect(column.left, column.bottom - column.Width(), column.right, column.bottom);
        m_limitArea = CRect(column.left, column.top, column.right, column.top + column.Width());
    }
}

void CWertAnzeigerDigital::DrawSymbol(Graphics& g, CRect const& area, bool up, COLORREF colour) {
    CRect r = area;
    r.DeflateRect(2, 2);
    float const l = float(r.left), t = float(r.top), rt = float(r.right), bt = float(r.bottom);
    float const b = 0.15f * r.Height();
    float const m = l + 0.5f * r.Width();
    // The limit symbol: a bar along the top and a triangle standing on the bottom edge with its
    // apex at the bar's centre; the mark symbol is the same mirrored vertically.
    auto y = [&](float v) { return up ? v : t + bt - v; };
    PointF const points[8] = {{l, y(t)},   {l, y(t + b)}, {m, y(t + b)},  {l, y(bt)},
                              {rt, y(bt)}, {m, y(t + b)}, {rt, y(t + b)}, {rt, y(t)}};
    GraphicsPath path;
    path.AddLines(points, 8);
    path.CloseFigure();
    SolidBrush brush{Color(Argb(colour))};
    g.FillPath(&brush, &path);
}

void CWertAnzeigerDigital::WertZeichnen(CDC* dc, float value, bool valid) {
    WertSetzen(value, valid);
    auto g = traceon::SmoothGraphics(dc);
    if (IsShowing(FlagUpperMark))
        DrawSymbol(*g, m_markArea, false, PaletteColourOf(Position() >= UpperMark() ? 0 : 2));
    if (IsShowing(FlagUpperLimit))
        DrawSymbol(*g, m_limitArea, true, PaletteColourOf(Position() > UpperLimit() ? 0 : 2));
    m_valueDisplay.SetText(ValueText());
    m_valueDisplay.DrawTextW(*g, m_valueArea);
}
