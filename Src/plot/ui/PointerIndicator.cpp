/*
 * Draws a needle dial along two paths: GDI and GDI+ on a DC, or Direct3D. HintergrundZeichnen
 * works out the layout and the fonts, which the value methods only read, so it must run before
 * them and again after a change of size or name. WertZeichnen and WertDarstellen first hand the
 * value to WertSetzen, then turn Position() into an angle and let Punkt turn that into pixels, as
 * DrawScale does for the marks. On the Direct3D path the vertex buffer and the colours from
 * HintergrundVorbereiten must be in place before WertDarstellen.
 */
#include "plot/ui/PointerIndicator.h"

#include "platform/ui/Dc.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

IMPLEMENT_DYNAMIC(CWertAnzeigerZeiger, CWertAnzeigerBasis)

using namespace Gdiplus;

namespace {
constexpr float kDegreesToRadians = 0.0174533f;

// Points along an arc of the ellipse in the box, from `start` over `sweep` degrees. Arcs are
// joined point by point, so that two arcs make one closed figure.
void AppendArc(std::vector<PointF>& points, RectF const& box, float start, float sweep) {
    int const steps = std::max(8, int(std::abs(sweep) / 2));
    float const cx = box.X + box.Width / 2, cy = box.Y + box.Height / 2;
    for (int i = 0; i <= steps; ++i) {
        float const a = (start + sweep * float(i) / float(steps)) * kDegreesToRadians;
        points.emplace_back(cx + box.Width / 2 * std::cos(a), cy + box.Height / 2 * std::sin(a));
    }
}

// The inner arc must run against the outer one. The polygon joins the end of the first arc to the
// start of the second, and with equal directions it would cross itself.
void Ring(GraphicsPath& path, RectF const& outer, float outerStart, float outerSweep, RectF const& inner,
          float innerStart, float innerSweep) {
    std::vector<PointF> points;
    AppendArc(points, outer, outerStart, outerSweep);
    AppendArc(points, inner, innerStart, innerSweep);
    path.AddPolygon(points.data(), INT(points.size()));
}
}  // namespace

CWertAnzeigerZeiger::CWertAnzeigerZeiger() {
    // Direct3D takes vertices with rhw as finished screen coordinates; 1 means no perspective.
    // WertDarstellen sets only x, y and colours.
    for (auto& vertex : m_needle)
        vertex.rhw = 1.0f;
}
CWertAnzeigerZeiger::~CWertAnzeigerZeiger() = default;

void CWertAnzeigerZeiger::NamenSetzen(CString const& name) {
    CWertAnzeigerBasis::NamenSetzen(name);
    // The name font is fitted only when the main font is rebuilt. Height 0 differs from the wanted
    // g / 4, so the next HintergrundZeichnen does both for the new name.
    SetMainFontHeight(0);
}

// Scale angles are negative, so the sign is turned and y is taken off the dial's bottom: -90 with
// radius 50 is the point 50 pixels above the hub. A negative radius lands on the opposite side,
// which the needle's tail uses.
PointF CWertAnzeigerZeiger::Punkt(float angle, float radius) const {
    float const x = std::cos(-angle * kDegreesToRadians) * radius;
    float const y = std::sin(-angle * kDegreesToRadians) * radius;
    return PointF(m_dial.left + m_dial.Width() / 2.0f + x, m_dial.top + m_dial.Height() - y);
}

// Measures the text, scales the height by how far it misses the rectangle and measures again,
// because text width does not follow the height exactly. upper and lower are heights, without
// sign, between which the search stays.
int CWertAnzeigerZeiger::FitName(CString const& text, CDC* dc, int w, int h, LOGFONT description, int upper,
                                 int lower) {
    for (;;) {
        CFont font;
        if (!font.CreateFontIndirect(&description))
            return 0;
        CFont* previous = dc->SelectObject(&font);
        CSize const extent = dc->GetTextExtent(text);
        // The font is destroyed at the end of each pass and must have left the DC by then.
        dc->SelectObject(previous);
        int const f = description.lfHeight;
        if ((extent.cx == w && extent.cy <= h) || (extent.cx <= w && extent.cy == h))
            return f;
        // The ratios below divide by w and h.
        if (w <= 0 || h <= 0)
            return f;
        float const e = float(extent.cx) / w;
        float const v = float(extent.cy) / h;
        // The height decides here, so one division settles it. For a text of 60 x 20 at height 20
        // in a 200 x 40 rectangle, e is 0.3 and v 0.5, and the result is 20 / 0.5 = 40.
        if ((v > 1 && e <= 1) || (v < 1 && e <= v))
            return int(f / v);
        float ratio;
        // Too large in some direction: shrink by the worse ratio. A text of 160 x 40 at height 40
        // in 100 x 40 has e = 1.6, so next is 25.
        if (v > 1 || e > 1) {
            upper = std::abs(f);
            ratio = std::max(e, v);
        } else {
            lower = std::abs(f);
            // Both directions have room and e is the larger ratio, so the width limits the growth.
            ratio = e;
        }
        int const next = int(f / ratio);
        // A next height must lie strictly between the bounds. Each further pass moves one of them
        // inwards, which is why the loop ends.
        if (next == f || std::abs(next) >= upper || std::abs(next) <= lower)
            return next;
        description.lfHeight = next;
        // Width 0 lets GDI choose the width that suits the new height; a fixed one would distort
        // the letters.
        description.lfWidth = 0;
    }
}

void CWertAnzeigerZeiger::HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) {
    CWertAnzeigerBasis::HintergrundZeichnen(dc, area, valid);
    int const W = area.Width();
    int const H = area.Height();
    CRect inner = area;
    inner.DeflateRect(W / 20, H / 15);
    m_nameArea = inner;
    m_nameArea.OffsetRect(0, -H / 30);
    int const g = std::min(m_nameArea.Width(), m_nameArea.Height());
    // The fonts are remade only when the size asks for another height. An area of 400 x 300 leaves
    // 360 x 260, so g is 260 and the main font 65 high.
    if (!MainFont() || GetMainFontHeight() != g / 4) {
        KeepMainFont(g / 4, L"Times New Roman", 400, false);
        if (!Name().IsEmpty() && MainFont()) {
            m_nameArea.bottom = m_nameArea.top + g / 4;
            LOGFONT description{};
            MainFont()->GetLogFont(&description);
            int const fitted = FitName(Name(), dc, m_nameArea.Width(), m_nameArea.Height(), description, INT_MAX, 0);
            // With 0 no font could be made, and the previous name font stays in use.
            if (fitted != 0) {
                description.lfHeight = fitted;
                description.lfWidth = 0;
                m_nameFont.DeleteObject();
                m_nameFont.CreateFontIndirect(&description);
            }
        }
        m_unitFontHeight = -1;
        traceon::KeepFont(m_unitFont, m_unitFontHeight, int(0.6f * GetMainFontHeight()) + 1, L"Times New Roman", 400,
                          false);
    }
    CFont* previous = dc->SelectObject(MainFont());
    dc->SetBkMode(TRANSPARENT);

    m_dial = inner;
    m_dial.top += GetMainFontHeight();
    // Makes the dial twice as wide as high, so that the band is circular. 200 x 130 gives d = -60
    // and the top moves down 30, to 200 x 100; 300 x 100 gives d = 100 and loses 50 on each side.
    int const d = m_dial.Width() - 2 * m_dial.Height();
    if (d < 1)
        m_dial.top += -d / 2;
    else
        m_dial.DeflateRect(d / 2, 0);

    {
        auto graphics = traceon::SmoothGraphics(dc);
        DrawScale(*graphics);
    }
    if (IsShowing(FlagName) && m_nameFont.GetSafeHandle()) {
        dc->SelectObject(&m_nameFont);
        dc->SetTextColor(PaletteColourOf(valid ? 0 : 1));
        CRect text = m_nameArea;
        dc->DrawText(Name(), &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    if (IsShowing(FlagUnit) && m_unitFont) {
        dc->SetTextColor(PaletteColourOf(1));
        dc->SelectObject(m_unitFont.get());
        CRect text(m_dial.left, m_dial.top + m_dial.Height() / 4, m_dial.right, m_dial.bottom);
        dc->DrawText(PrefixText() + Einheit(), &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    if (IsShowing(FlagNumber))
        m_valueArea = CRect(m_dial.left, m_dial.top + m_dial.Height() / 2, m_dial.right, m_dial.bottom);
    dc->SelectObject(previous);
}

void CWertAnzeigerZeiger::DrawScale(Graphics& g) const {
    float const l = float(m_dial.left), t = float(m_dial.top), w = float(m_dial.Width()), h = float(m_dial.Height());
    // Must stay 1 - kInnerRadius, or the marks would no longer start at the band's inner edge.
    float const f = 0.2f * h;
    // The boxes hold whole ellipses, hence 2 * h; their centre lies on the dial's bottom edge and
    // only a part above it is drawn.
    RectF const outer(l, t, w, 2 * h);
    RectF const inner(l + f, t + f, w - 2 * f, 2 * h - 2 * f);
    float const span = 180.0f - 2 * kEdgeAngle;
    GraphicsPath band;
    // The outer arc runs from -15 to -165 degrees, the inner one back from -165 to -15.
    Ring(band, outer, -kEdgeAngle, -span, inner, kEdgeAngle - 180.0f, span);
    Color const colours[3] = {Color(FillColour(2)), Color(TranslucentSecondary()), Color(FillColour(2))};
    REAL const positions[3] = {0.0f, 0.4f, 1.0f};
    LinearGradientBrush gradient(PointF(l, 0), PointF(l + w, 0), colours[0], colours[2]);
    gradient.SetInterpolationColors(colours, positions, 3);
    g.FillPath(&gradient, &band);

    bool const valid = Gueltig();
    // A limit of 1 is left out because its zone would have no width. A limit of 0.8 gives s = 30:
    // outer arc from -45 to -15, inner arc back.
    if (IsShowing(FlagUpperLimit) && UpperLimit() >= 0 && UpperLimit() < 1) {
        float const s = (1 - UpperLimit()) * span;
        GraphicsPath zone;
        Ring(zone, outer, Angle(UpperLimit()), s, inner, -kEdgeAngle, -s);
        SolidBrush brush{Color(valid ? FillColour(5) : TranslucentSecondary())};
        g.FillPath(&brush, &zone);
    }
    // The same from the other end: a limit of 0.2 covers -165 to -135, and a limit of 0 has no
    // zone.
    if (IsShowing(FlagLowerLimit) && LowerLimit() > 0 && LowerLimit() <= 1) {
        float const s = span * LowerLimit();
        GraphicsPath zone;
        Ring(zone, outer, kEdgeAngle - 180.0f, s, inner, Angle(LowerLimit()), -s);
        SolidBrush brush{Color(valid ? FillColour(7) : TranslucentSecondary())};
        g.FillPath(&brush, &zone);
    }
    Pen markPen(Color(valid ? FillColour(1) : TranslucentSecondary()), valid ? 2.0f : 1.0f);
    for (auto [flag, mark] : {std::pair{FlagUpperMark, UpperMark()}, std::pair{FlagLowerMark, LowerMark()}})
        if (IsShowing(flag) && mark >= 0 && mark <= 1)
            g.DrawLine(&markPen, Punkt(Angle(mark), kInnerRadius * h), Punkt(Angle(mark), h));
    Pen outline(Color(FillColour(valid ? 0 : 1)), 2.0f);
    // Drawn last so that the zones do not cover the band's edge.
    g.DrawPath(&outline, &band);
}

// Erases nothing: the background must have been put back before, or the earlier needle stays
// visible.
void CWertAnzeigerZeiger::WertZeichnen(CDC* dc, float value, bool valid) {
    // Comes first, as ValueText() and Position() are read below.
    WertSetzen(value, valid);
    if (IsShowing(FlagNumber)) {
        dc->SetTextColor(PaletteColourOf(1));
        dc->SetBkMode(TRANSPARENT);
        CFont* previous = dc->SelectObject(MainFont());
        CRect text = m_valueArea;
        dc->DrawText(ValueText(), &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
        dc->SelectObject(previous);
    }
    Graphics g(dc->GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    float const h = float(m_dial.Height());
    PointF const hub(m_dial.left + m_dial.Width() / 2.0f, float(m_dial.bottom));
    if (valid) {
        // The factor 1.05 takes the tip a little past the band. Position 0.5 gives -165 + 75 = -90
        // degrees, a needle pointing straight up.
        PointF const tip = Punkt(Angle(traceon::Clamped(Position())), 1.05f * h);
        Pen thin(Color(FillColour(0)), 2.0f);
        g.DrawLine(&thin, hub, tip);
        Pen wide(Color(Argb(PaletteColourOf(2), 100)), 4.0f);
        g.DrawLine(&wide, hub, tip);
    }
    // The hub, with or without a value.
    float const c = 0.05f * h;
    RectF const circle(hub.X - c, hub.Y - c, 2 * c, 2 * c);
    GraphicsPath path;
    path.AddEllipse(circle);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(FillColour(1)));
    // SetSurroundColors takes the count by pointer and writes back the number it used, so a
    // constant would not do.
    INT one = 1;
    Color const surround(FillColour(2));
    brush.SetSurroundColors(&surround, &one);
    g.FillEllipse(&brush, circle);
    Pen outline(Color(FillColour(1)), 1.0f);
    g.DrawEllipse(&outline, circle);
}

namespace {
// Tells Direct3D how a D3DTransformedVertex is laid out, position with rhw and then colour; the
// two must be changed together.
constexpr unsigned kTransformedFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
}

// Seven vertices in the buffer with index 0, the one WertDarstellen fills and draws and
// GeraetRessourcenFreigeben releases.
void CWertAnzeigerZeiger::GeraetRessourcenAnlegen(CDirect3DHelper* helper) {
    if (helper)
        helper->GetVertexBuffer(7, sizeof(D3DTransformedVertex), kTransformedFormat, 0);
}

void CWertAnzeigerZeiger::GeraetRessourcenFreigeben(CDirect3DHelper* helper) {
    if (helper)
        helper->ReleaseVertexBuffer(0);
}

void CWertAnzeigerZeiger::HintergrundVorbereiten(CDirect3DHelper* helper, bool valid) {
    CWertAnzeigerBasis::HintergrundVorbereiten(helper, valid);
    if (!helper)
        return;
    UseDeviceFont(*helper, L"Times New Roman", GetMainFontHeight());
    // With Schema() 5 the needle keeps these colours; otherwise WertDarstellen replaces some of
    // them for each value.
    for (auto& vertex : m_needle)
        vertex.colour = Argb(PaletteColourOf(0));
}

void CWertAnzeigerZeiger::WertDarstellen(CDirect3DHelper* helper, float value, bool valid) {
    WertSetzen(value, valid);
    if (!helper || !helper->Device())
        return;
    // Both copies come before the number and the needle, which they would otherwise cover.
    helper->BackgroundToOffscreen();
    helper->OffscreenToBackBuffer();
    if (IsShowing(FlagNumber)) {
        if (Schema() < 5) {
            // The shadow, 1 pixel right and 2 down, is drawn first so that the text lies over it.
            RECT shadow = m_valueArea;
            ::OffsetRect(&shadow, 1, 2);
            helper->DrawText(ValueText(), &shadow, DT_CENTER | DT_NOCLIP, DeviceColour(2));
        }
        RECT text = m_valueArea;
        helper->DrawText(ValueText(), &text, DT_CENTER | DT_NOCLIP, DeviceColour(0));
    }
    if (!valid)
        return;
    float const a = Angle(traceon::Clamped(Position()));
    float const R = float(m_dial.Height());
    float const c = 0.05f * R;
    struct Polar {
        float angle, radius;
    };
    // In order: hub, tip edge, side, tail, side, tip edge. With R = 100, c is 5: the tip lies at
    // radius 105 and is one degree wide, the sides are 2.5 from the hub and the tail 5 behind it.
    Polar const around[6] = {{a, 0.0f}, {a + 0.5f, R + c},  {a + 90.0f, c / 2},
                             {a, -c},   {a - 90.0f, c / 2}, {a - 0.5f, R + c}};
    for (unsigned i = 0; i < 6; ++i) {
        PointF const p = Punkt(around[i].angle, around[i].radius);
        m_needle[i].x = p.X;
        m_needle[i].y = p.Y;
    }
    // The position of the first outer vertex again, which closes the fan around the hub.
    m_needle[6].x = m_needle[1].x;
    m_needle[6].y = m_needle[1].y;
    if (Schema() != 5) {
        // The two sides of the needle shaded by its angle.
        int const p = a < -130.0f ? 0 : a < -110.0f ? 0 : a < -70.0f ? 1 : 2;
        int const q = a < -130.0f ? 2 : a < -110.0f ? 1 : 0;
        m_needle[0].colour = LightColour();
        m_needle[1].colour = m_needle[2].colour = DeviceColour(p);
        m_needle[4].colour = m_needle[5].colour = DeviceColour(q);
    }
    if (!helper->FillTransformedVertexBuffer(m_needle, 7, 0))
        return;
    IDirect3DDevice9* device = helper->Device();
    device->SetStreamSource(0, helper->VertexBuffer(0), 0, sizeof(D3DTransformedVertex));
    device->SetFVF(kTransformedFormat);
    // Seven vertices make 7 - 2 = 5 triangles, each with the hub as one corner.
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 5);
}
