#include "plot/ui/BarIndicator.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWertAnzeigerBalken, CWertAnzeigerBasis)
IMPLEMENT_DYNAMIC(CWertAnzeigerSaeule, CWertAnzeigerBalken)

using namespace Gdiplus;

CWertAnzeigerBalken::CWertAnzeigerBalken() = default;
CWertAnzeigerBalken::~CWertAnzeigerBalken() = default;

void CWertAnzeigerBalken::WertFormatSetzen(unsigned width, unsigned decimals, int prefix) {
    CWertAnzeigerBasis::WertFormatSetzen(width, decimals, prefix);
    NumberFormatWithoutWidth(width, decimals);
}

void CWertAnzeigerBalken::HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) {
    CWertAnzeigerBasis::HintergrundZeichnen(dc, area, valid);
    int const H = area.Height();
    int const W = area.Width();
    m_trough = area;
    m_trough.left += W / 10;
    m_trough.right -= W / 10;

    KeepMainFont(m_vertical ? H / 12 : H / 4, L"Impact", 400, false);
    CFont* previous = dc->SelectObject(MainFont());
    dc->SetBkMode(TRANSPARENT);
    traceon::KeepFont(m_nameFont, m_nameFontHeight, GetMainFontHeight(), L"Impact", 400, false);
    dc->SelectObject(m_nameFont.get());

    int const nameLine =
        IsShowing(FlagUnit | FlagNumber) ? (m_vertical ? H / 7 : H / 3) : (m_vertical ? H / 7 : H * 2 / 5);
    for (;;) {
        CRect measured(m_trough.left, m_trough.top, m_trough.right, m_trough.top + nameLine);
        dc->DrawText(Name(), &measured, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
        bool const fits = measured.Height() <= nameLine && measured.right <= m_trough.right;
        if (fits || m_nameFontHeight < 9)
            break;
        traceon::KeepFont(m_nameFont, m_nameFontHeight, m_nameFontHeight - 2, L"Impact", 400, false);
        dc->SelectObject(m_nameFont.get());
    }
    if (IsShowing(FlagName)) {
        dc->SetTextColor(PaletteColourOf(valid ? 0 : 1));
        CRect line(m_trough.left, m_trough.top, m_trough.right, m_trough.top + nameLine);
        dc->DrawText(Name(), &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        m_trough.top += nameLine;
    } else {
        m_trough.top += m_vertical ? H / 20 : H / 10;
    }

    dc->SelectObject(MainFont());
    if (IsShowing(FlagUnit | FlagNumber)) {
        m_textArea = m_trough;
        m_trough.bottom -= IsShowing(FlagName) ? (m_vertical ? H / 7 : H / 3) : (m_vertical ? H / 7 : H * 2 / 5);
        m_textArea.top = m_trough.bottom + 1;
        m_valueFormat = DT_SINGLELINE;
        if (IsShowing(FlagUnit)) {
            dc->SetTextColor(PaletteColourOf(1));
            CString const unit = PrefixText() + Einheit();
            CRect digits = m_textArea;
            dc->DrawText(CString(L"18888"), &digits, DT_SINGLELINE | DT_CALCRECT);
            CRect unitRect = m_textArea;
            dc->DrawText(unit, &unitRect, DT_SINGLELINE | DT_RIGHT | DT_CALCRECT);
            if (m_trough.Width() < unitRect.Width() + digits.Width()) {
                m_valueFormat = DT_SINGLELINE | DT_CENTER;
            } else {
                CRect text = m_textArea;
                dc->DrawText(unit, &text, DT_SINGLELINE | DT_RIGHT);
            }
        } else if (m_vertical) {
            m_valueFormat = DT_SINGLELINE | DT_CENTER;
        }
    } else {
        m_trough.bottom -= m_vertical ? H / 20 : H / 10;
    }
    if (m_vertical) {
        int const width = std::min(m_trough.Height() / 5, m_trough.Width());
        int const left = m_trough.left + (m_trough.Width() - width) / 2;
        m_trough.left = left;
        m_trough.right = left + width;
    }
    auto g = traceon::SmoothGraphics(dc);
    DrawTrough(*g, true, false);
    g.reset();
    dc->SelectObject(previous);
}

void CWertAnzeigerBalken::DrawThreshold(Graphics& g, float t, ARGB colour) const {
    Pen pen(Color(colour), 1.0f);
    if (m_vertical) {
        float const y = m_trough.bottom - m_trough.Height() * t;
        g.DrawLine(&pen, float(m_trough.left - 2), y, float(m_trough.right + 2), y);
    } else {
        float const x = m_trough.left + m_trough.Width() * t;
        g.DrawLine(&pen, x, float(m_trough.top - 2), x, float(m_trough.bottom + 2));
    }
}

void CWertAnzeigerBalken::DrawTrough(Graphics& g, bool valid, bool lines) const {
    auto inside = [](float t) { return t >= 0.0f && t <= 1.0f; };
    RectF const trough(float(m_trough.left), float(m_trough.top), float(m_trough.Width()), float(m_trough.Height()));
    SolidBrush dim{Color(FillColour(2))};
    g.FillRectangle(&dim, trough);
    if (lines && IsShowing(FlagUpperMark) && inside(UpperMark()))
        DrawThreshold(g, UpperMark(), FillColour(1));
    if (IsShowing(FlagUpperLimit) && inside(UpperLimit())) {
        SolidBrush zone{Color(FillColour(5))};
        float const t = UpperLimit();
        if (m_vertical)
            g.FillRectangle(&zone, RectF(trough.X, trough.Y, trough.Width, trough.Height * (1.0f - t)));
        else
            g.FillRectangle(&zone,
                            RectF(trough.X + trough.Width * t, trough.Y, trough.Width * (1.0f - t), trough.Height));
        if (lines)
            DrawThreshold(g, t, FillColour(4));
    }
    if (lines && IsShowing(FlagLowerMark) && inside(LowerMark()))
        DrawThreshold(g, LowerMark(), FillColour(1));
    if (IsShowing(FlagLowerLimit) && inside(LowerLimit())) {
        SolidBrush zone{Color(Argb(PaletteColourOf(7)))};
        float const t = LowerLimit();
        if (m_vertical)
            g.FillRectangle(&zone,
                            RectF(trough.X, trough.GetBottom() - trough.Height * t, trough.Width, trough.Height * t));
        else
            g.FillRectangle(&zone, RectF(trough.X, trough.Y, trough.Width * t, trough.Height));
        if (lines)
            DrawThreshold(g, t, FillColour(4));
    }
    Pen frame(Color(valid ? FillColour(0) : TranslucentSecondary()), 1.0f);
    g.DrawRectangle(&frame, trough);
}

bool CWertAnzeigerBalken::Alarm() const {
    return (IsShowing(FlagUpperLimit) && Position() > UpperLimit()) ||
           (IsShowing(FlagLowerLimit) && Position() < LowerLimit());
}

void CWertAnzeigerBalken::WertZeichnen(CDC* dc, float value, bool valid) {
    WertSetzen(value, valid);
    if (IsShowing(FlagNumber)) {
        dc->SetTextColor(PaletteColourOf(1));
        dc->SetBkMode(TRANSPARENT);
        CFont* previous = dc->SelectObject(MainFont());
        CRect text = m_textArea;
        dc->DrawText(ValueText(), &text, m_valueFormat);
        dc->SelectObject(previous);
    }
    auto g = traceon::SmoothGraphics(dc);
    DrawTrough(*g, valid, true);
    float const p = Filling(Position());
    if (!valid || p < 0.0f)
        return;
    CRect bar = m_trough;
    bar.DeflateRect(1, 1);
    bool const alarm = Alarm();
    Color const colours[4] = {Color(FillColour(alarm ? 5 : 1)), Color(FillColour(alarm ? 4 : 0)),
                              Color(FillColour(alarm ? 5 : 1)), Color(TranslucentSecondary())};
    REAL const positions[4] = {0.0f, 0.4f, 0.9f, 1.0f};
    RectF filled;
    PointF from, to;
    if (m_vertical) {
        float const length = p * bar.Height();
        filled = RectF(float(bar.left), bar.bottom - length, float(bar.Width()), length);
        from = PointF(float(bar.left), 0.0f);
        to = PointF(float(bar.right), 0.0f);
    } else {
        float const length = p * bar.Width();
        filled = RectF(float(bar.left), float(bar.top), length, float(bar.Height()));
        from = PointF(0.0f, float(bar.top));
        to = PointF(0.0f, float(bar.bottom));
    }
    if (filled.Width <= 0.0f || filled.Height <= 0.0f)
        return;
    LinearGradientBrush brush(from, to, colours[0], colours[3]);
    brush.SetInterpolationColors(colours, positions, 4);
    g->FillRectangle(&brush, filled);
}
