/*
 * Paints the instrument in two passes. HintergrundZeichnen splits the area into a text and an eye
 * part, keeps the font and draws the name and the threshold triangles; WertZeichnen then stores
 * the value, writes it as text and draws the eye. The second pass uses the rectangles and the font
 * left by the first, so a new area has to go through HintergrundZeichnen before a value is drawn.
 * Opening and ExtraOpening turn the position into wedge angles for DrawEye.
 */
#include "plot/ui/EyeIndicator.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWertAnzeigerAuge, CWertAnzeigerBasis)

using namespace Gdiplus;

CWertAnzeigerAuge::CWertAnzeigerAuge() = default;
CWertAnzeigerAuge::~CWertAnzeigerAuge() = default;

void CWertAnzeigerAuge::HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) {
    CWertAnzeigerBasis::HintergrundZeichnen(dc, area, valid);
    int const W = area.Width();
    int const H = area.Height();
    CRect inner = area;
    inner.DeflateRect(W / 20, H / 15);
    KeepMainFont(H / 5, L"Courier New", 700, false);
    m_eyeArea = inner;
    m_textArea.SetRectEmpty();
    // The return also skips the triangles, because they are placed by the text rectangle, which is
    // empty here.
    if (!IsShowing(FlagName | FlagUnit | FlagNumber))
        return;
    m_textArea = inner;
    m_textArea.right -= inner.Width() / 3;
    // The two parts overlap: of 300 pixels the text gets 0 to 200 and the eye 150 to 300. At a
    // height of 100 Square moves the eye to 200 to 300, clear of the text.
    m_eyeArea.left += inner.Width() / 2;
    CFont* previous = dc->SelectObject(MainFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(PaletteColourOf(valid ? 0 : 1));
    if (IsShowing(FlagName)) {
        CRect text = m_textArea;
        dc->DrawText(Name(), &text, DT_SINGLELINE | DT_LEFT | DT_TOP);
    }
    dc->SelectObject(previous);
    auto g = traceon::SmoothGraphics(dc);
    DrawTriangles(*g);
}

// The triangles are centred on the text area's height and nearly equilateral: for a height of 100
// the side is 20 and the total height 2 * 8.66.
void CWertAnzeigerAuge::DrawTriangles(Graphics& g) const {
    float x0 = float(m_textArea.left);
    float const yc = float(m_textArea.top + m_textArea.Height() / 2);
    float const a = m_textArea.Height() / 5.0f;
    float const h = 0.433f * a;
    Pen bright(Color(FillColour(0)), 0.15f * a);
    Pen dim(Color(FillColour(2)), 0.15f * a);
    if (IsShowing(FlagUpperMark)) {
        PointF const down[3] = {{x0, yc - h}, {x0 + a, yc - h}, {x0 + a / 2, yc + h}};
        g.DrawPolygon(Position() >= UpperMark() ? &bright : &dim, down, 3);
        x0 += a + h;
    }
    if (IsShowing(FlagUpperLimit)) {
        PointF const up[3] = {{x0, yc + h}, {x0 + a, yc + h}, {x0 + a / 2, yc - h}};
        g.DrawPolygon(Position() >= UpperLimit() ? &bright : &dim, up, 3);
    }
}

void CWertAnzeigerAuge::WertZeichnen(CDC* dc, float value, bool valid) {
    // Must come first: ValueText and DrawEye work from the stored value, not from the arguments.
    WertSetzen(value, valid);
    if (IsShowing(FlagUnit | FlagNumber)) {
        CString text = ValueText();
        if (valid && IsShowing(FlagUnit))
            text.Format(L"%s%s %s", static_cast<LPCWSTR>(PrefixText()), static_cast<LPCWSTR>(Einheit()),
                        static_cast<LPCWSTR>(ValueText()));
        CFont* previous = dc->SelectObject(MainFont());
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(PaletteColourOf(1));
        CRect box = m_textArea;
        dc->DrawText(text, &box, DT_SINGLELINE | DT_LEFT | DT_BOTTOM);
        dc->SelectObject(previous);
    }
    auto g = traceon::SmoothGraphics(dc);
    DrawEye(*g);
}

// Trims the longer side, keeping the square at the right or at the top: 150 x 100 loses 50 on the
// left, 100 x 150 loses 50 at the bottom.
CRect CWertAnzeigerAuge::Square(CRect const& area) {
    CRect square = area;
    int const d = area.Width() - area.Height();
    if (d < 0)
        square.bottom += d;
    else
        square.left += d;
    return square;
}

// Low and negative positions keep a visible sliver of 1 degree; 0.5 gives 45 degrees, and from 1
// on four wedges of 90 fill the disc.
float CWertAnzeigerAuge::Opening(float position) {
    return position <= 0.022f ? 1.0f : 90.0f * std::min(position, 1.0f);
}

// Position 1.2 gives about 18 degrees; the sweep stops growing at 29.7.
float CWertAnzeigerAuge::ExtraOpening(float position) {
    if (position <= 1.0f)
        return 0.0f;
    return 90.0f * (position < 1.33f ? position - 1.0f : 0.33f);
}

void CWertAnzeigerAuge::DrawEye(Graphics& g) const {
    CRect const square = Square(m_eyeArea);
    int const s = square.Width();
    RectF const disc(float(square.left), float(square.top), float(s), float(s));
    int const shrink = s * 4 / 10;
    RectF const inner(float(square.left + shrink), float(square.top + shrink), float(s - 2 * shrink),
                      float(s - 2 * shrink));
    SolidBrush dim{Color(FillColour(2))};
    g.FillEllipse(&dim, disc);
    GraphicsPath innerPath;
    innerPath.AddEllipse(inner);
    PathGradientBrush glow(&innerPath);
    INT one = 1;
    Color const surround(FillColour(3));
    glow.SetSurroundColors(&surround, &one);
    if (!Gueltig()) {
        Pen outline(Color(TranslucentSecondary()), 1.0f);
        g.DrawEllipse(&outline, disc);
        glow.SetCenterColor(Color(TranslucentSecondary()));
        g.FillEllipse(&glow, inner);
        return;
    }
    Pen outline(Color(FillColour(0)), 1.0f);
    g.DrawEllipse(&outline, disc);
    float const sweep = Opening(Position());
    GraphicsPath wedges;
    for (float centre : {45.0f, 135.0f, 225.0f, 315.0f})
        wedges.AddPie(disc, centre - sweep / 2, sweep);
    SolidBrush lit{Color(FillColour(0))};
    g.FillPath(&lit, &wedges);
    float const extra = ExtraOpening(Position());
    if (extra > 0.0f) {
        COLORREF const c = PaletteColourOf(0);
        // Moves a channel about halfway to white without leaving the byte range: 0 becomes 127,
        // 100 becomes 177 and 255 stays 255.
        auto lighten = [](BYTE v) { return static_cast<BYTE>(v + 127 - (v >> 1)); };
        SolidBrush light{Color(255, lighten(GetRValue(c)), lighten(GetGValue(c)), lighten(GetBValue(c)))};
        GraphicsPath more;
        for (float centre : {0.0f, 90.0f, 180.0f, 270.0f})
            more.AddPie(disc, centre - extra / 2, extra);
        g.FillPath(&light, &more);
    }
    glow.SetCenterColor(Color(FillColour(1)));
    // Painted after the wedges so that it covers the centre where their tips meet.
    g.FillEllipse(&glow, inner);
    Pen innerOutline(Color(TranslucentSecondary()), 1.0f);
    g.DrawEllipse(&innerOutline, inner);
}
