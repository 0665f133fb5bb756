/*
 * Draws a value as a bar or column in a trough, along two paths: GDI with GDI+, and Direct3D.
 * HintergrundZeichnen lays out the trough, the text area and the text format, and both paths reuse
 * these members, so it has to run before a value is shown. WertZeichnen then paints number, trough
 * and bar with GDI+. WertDarstellen instead restores the background, recolours the vertices if the
 * bar colour changes, lets Geometry place them and draws them from one vertex buffer. Positions
 * and thresholds are shares of the trough, from 0 at its start to 1 at its end.
 */
#include "plot/ui/BarIndicator.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWertAnzeigerBalken, CWertAnzeigerBasis)
IMPLEMENT_DYNAMIC(CWertAnzeigerSaeule, CWertAnzeigerBalken)

using namespace Gdiplus;

CWertAnzeigerBalken::CWertAnzeigerBalken() : m_barColour(DeviceColour(0)) {
    // The vertices are already in screen coordinates, so rhw stays 1. Geometry and StripColours
    // write only places and colours and rely on this value.
    for (auto& vertex : m_vertices)
        vertex.rhw = 1.0f;
}
CWertAnzeigerBalken::~CWertAnzeigerBalken() = default;

void CWertAnzeigerBalken::WertFormatSetzen(unsigned width, unsigned decimals, int prefix) {
    CWertAnzeigerBasis::WertFormatSetzen(width, decimals, prefix);
    NumberFormatWithoutWidth(width, decimals);
}

// Divides the area from the outside in: a tenth of the width off each side, the name line off the
// top, the text line off the bottom. What remains is the trough. For a horizontal bar 90 high with
// name and number, the trough runs from 30 to 60 below the top.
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
    // The name font starts at the height of the main font and shrinks by 2 until the name fits its
    // line. Below a height of 9 the loop ends even if the name is still too wide. DT_CALCRECT only
    // measures and draws nothing.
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
        // The text area is taken before the trough is narrowed for a column, so the number keeps
        // the wider space.
        m_textArea = m_trough;
        m_trough.bottom -= IsShowing(FlagName) ? (m_vertical ? H / 7 : H / 3) : (m_vertical ? H / 7 : H * 2 / 5);
        m_textArea.top = m_trough.bottom + 1;
        m_valueFormat = DT_SINGLELINE;
        if (IsShowing(FlagUnit)) {
            dc->SetTextColor(PaletteColourOf(1));
            CString const unit = PrefixText() + Einheit();
            CRect digits = m_textArea;
            // The sample "18888" stands for a typical number width. If it and the unit do not fit
            // side by side, the unit is left out and the number is centred; otherwise the number
            // stays left and the unit right.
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
        // A column is at most a fifth as wide as it is high, and is centred in the space left. A
        // trough 200 high and 100 wide becomes 40 wide with 30 free on each side.
        int const width = std::min(m_trough.Height() / 5, m_trough.Width());
        int const left = m_trough.left + (m_trough.Width() - width) / 2;
        m_trough.left = left;
        m_trough.right = left + width;
    }
    auto g = traceon::SmoothGraphics(dc);
    // The threshold lines are left out here because WertZeichnen draws the trough again, with
    // lines, for each value.
    DrawTrough(*g, true, false);
    // The GDI+ object has to let go of the device context before plain GDI calls use it again.
    g.reset();
    dc->SelectObject(previous);
}

// Expects t between 0 and 1, which the callers check. The line sticks out 2 pixels on both sides
// of the trough. In a column with its bottom at 200 and a height of 100, t = 0.25 gives y = 175.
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

// Paints from back to front: ground, upper mark and zone, lower mark and zone, frame. Later parts
// cover earlier ones, so the order matters. With lines false only the zones and the frame appear
// on the ground.
void CWertAnzeigerBalken::DrawTrough(Graphics& g, bool valid, bool lines) const {
    auto inside = [](float t) { return t >= 0.0f && t <= 1.0f; };
    RectF const trough(float(m_trough.left), float(m_trough.top), float(m_trough.Width()), float(m_trough.Height()));
    SolidBrush dim{Color(FillColour(2))};
    g.FillRectangle(&dim, trough);
    if (lines && IsShowing(FlagUpperMark) && inside(UpperMark()))
        DrawThreshold(g, UpperMark(), FillColour(1));
    // The upper zone reaches from the limit to the full end. With a limit of 0.8 and a width of
    // 100 it starts at 80 and is 20 wide. The lower zone runs from the start up to its limit.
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

// A value exactly on a limit raises no alarm, and a limit that is not displayed is ignored.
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
    // Filling gives -1 below the start of the scale, so such a value shows the trough without a
    // bar. Values above 1 fill the whole trough.
    float const p = Filling(Position());
    if (!valid || p < 0.0f)
        return;
    CRect bar = m_trough;
    // One pixel is left free on each side so that the bar does not cover the frame.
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
        // The gradient runs across the bar, not along it, so the shading stays the same while the
        // length changes.
        from = PointF(float(bar.left), 0.0f);
        to = PointF(float(bar.right), 0.0f);
    } else {
        float const length = p * bar.Width();
        filled = RectF(float(bar.left), float(bar.top), length, float(bar.Height()));
        from = PointF(0.0f, float(bar.top));
        to = PointF(0.0f, float(bar.bottom));
    }
    // A position of 0 gives a length of 0. Leaving here also keeps the brush from being built
    // between two equal points when the trough has no thickness.
    if (filled.Width <= 0.0f || filled.Height <= 0.0f)
        return;
    LinearGradientBrush brush(from, to, colours[0], colours[3]);
    // GDI+ requires the first position to be 0 and the last to be 1. These four stops replace the
    // two colours given to the constructor.
    brush.SetInterpolationColors(colours, positions, 4);
    g->FillRectangle(&brush, filled);
}

namespace {
constexpr unsigned kTransformedFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// Each channel halved and lifted by 127.
ARGB Lightened(ARGB colour) {
    // Halving first keeps the sum within a byte: 0 becomes 127 and 255 becomes 254.
    auto channel = [colour](int shift) { return BYTE((((colour >> shift) & 0xFF) >> 1) + 127); };
    return Color::MakeARGB(255, channel(16), channel(8), channel(0));
}
}  // namespace

void CWertAnzeigerBalken::StripColours(ARGB bar, ARGB dark, ARGB edge, ARGB upperLimitLine) {
    m_barColour = bar;
    ARGB const pairs[5] = {dark, bar, bar, dark, edge};
    // Both vertices of a pair get the same colour, so the shading varies only across the bar.
    // Vertices 0 to 9 form the strip; 10 to 17 are the pairs for upper mark, upper limit, lower
    // mark and lower limit.
    for (unsigned i = 0; i < 10; ++i)
        m_vertices[i].colour = pairs[i / 2];
    m_vertices[10].colour = m_vertices[11].colour = DeviceColour(0);
    m_vertices[12].colour = m_vertices[13].colour = upperLimitLine;
    m_vertices[14].colour = m_vertices[15].colour = DeviceColour(0);
    m_vertices[16].colour = m_vertices[17].colour = DeviceColour(4);
}

void CWertAnzeigerBalken::GeraetRessourcenAnlegen(CDirect3DHelper* helper) {
    if (!helper)
        return;
    helper->GetVertexBuffer(kVertexCount, sizeof(D3DTransformedVertex), kTransformedFormat, 0);
    // Starts with the normal colours, which also sets m_barColour, the value WertDarstellen
    // compares with later.
    StripColours(DeviceColour(0), DeviceColour(1), MidColour12(), DeviceColour(4));
}

void CWertAnzeigerBalken::GeraetRessourcenFreigeben(CDirect3DHelper* helper) {
    if (helper)
        helper->ReleaseVertexBuffer(0);
}

void CWertAnzeigerBalken::HintergrundVorbereiten(CDirect3DHelper* helper, bool valid) {
    CWertAnzeigerBasis::HintergrundVorbereiten(helper, valid);
    if (!helper)
        return;
    // The device font is a quarter larger than the main font, for example 50 for a height of 40.
    UseDeviceFont(*helper, L"Impact", GetMainFontHeight() * 5 / 4);
}

void CWertAnzeigerBalken::Geometry() {
    CRect bar = m_trough;
    bar.DeflateRect(1, 1);
    float const l = float(bar.left), t = float(bar.top), r = float(bar.right), b = float(bar.bottom);
    float const w = r - l, h = b - t;
    // The position is clamped so that the strip never leaves the trough. Whether a bar is drawn at
    // all is decided in WertDarstellen from the unclamped position.
    float const p = traceon::Clamped(Position());
    float const across[5] = {0.0f, 0.3f, 0.5f, 0.7f, 1.0f};
    // Each pair is one line along the bar, from its start to the current value. In a horizontal
    // bar 100 high the five pairs lie 0, 30, 50, 70 and 100 below its top.
    for (unsigned i = 0; i < 5; ++i) {
        D3DTransformedVertex& start = m_vertices[2 * i];
        D3DTransformedVertex& end = m_vertices[2 * i + 1];
        if (m_vertical) {
            start.x = end.x = l + across[i] * w;
            start.y = b;
            end.y = b - p * h;
        } else {
            start.y = end.y = t + across[i] * h;
            start.x = l;
            end.x = l + p * w;
        }
    }
    // The order must match the colours in StripColours and the first indices in WertDarstellen.
    // Thresholds outside 0 to 1 get vertices too, but are not drawn.
    float const thresholds[4] = {UpperMark(), UpperLimit(), LowerMark(), LowerLimit()};
    for (unsigned i = 0; i < 4; ++i) {
        D3DTransformedVertex& from = m_vertices[10 + 2 * i];
        D3DTransformedVertex& to = m_vertices[11 + 2 * i];
        if (m_vertical) {
            from.x = l - 2;
            to.x = r + 2;
            from.y = to.y = b - thresholds[i] * h;
        } else {
            from.x = to.x = l + thresholds[i] * w;
            from.y = t - 2;
            to.y = b + 2;
        }
    }
}

void CWertAnzeigerBalken::WertDarstellen(CDirect3DHelper* helper, float value, bool valid) {
    WertSetzen(value, valid);
    if (!helper || !helper->Device())
        return;
    // The stored background goes to the back buffer before anything else, so the previous number
    // and bar disappear.
    helper->BackgroundToOffscreen();
    helper->OffscreenToBackBuffer();
    if (IsShowing(FlagNumber)) {
        // The shadow lies 1 to the right and 2 down, and is drawn first so that the text covers
        // it.
        RECT shadow = m_textArea;
        ::OffsetRect(&shadow, 1, 2);
        helper->DrawText(ValueText(), &shadow, m_valueFormat | DT_NOCLIP, DeviceColour(2));
        RECT text = m_textArea;
        helper->DrawText(ValueText(), &text, m_valueFormat | DT_NOCLIP, DeviceColour(0));
    }
    enum {
        Normal,
        Warning,
        Alarm
    } state = Normal;
    if (IsShowing(FlagUpperLimit)) {
        // With the upper mark at 0.7 and the limit at 0.9, a position of 0.8 gives a warning and
        // 0.95 an alarm. Exactly 0.9 is still a warning.
        if (Position() > UpperLimit())
            state = Alarm;
        else if (Position() > UpperMark())
            state = Warning;
    }
    if (IsShowing(FlagLowerLimit)) {
        if (Position() < LowerLimit())
            state = Alarm;
        else if (Position() < LowerMark())
            state = Warning;
    }
    ARGB const barColour = state == Alarm ? DeviceColour(4) : state == Warning ? DeviceColour(6) : DeviceColour(0);
    // The bar colour serves as memory of the last state, so vertices are recoloured only when it
    // changes.
    if (barColour != m_barColour) {
        if (state == Alarm)
            StripColours(barColour, DeviceColour(5), MidColour52(), Lightened(DeviceColour(4)));
        else
            StripColours(barColour, DeviceColour(1), MidColour12(), DeviceColour(4));
    }
    Geometry();
    // The colours and places of all 18 vertices are uploaded together. If that fails, nothing is
    // drawn from the buffer, which may hold older data.
    if (!helper->FillTransformedVertexBuffer(m_vertices, kVertexCount, 0))
        return;
    IDirect3DDevice9* device = helper->Device();
    device->SetStreamSource(0, helper->VertexBuffer(0), 0, sizeof(D3DTransformedVertex));
    device->SetFVF(kTransformedFormat);
    if (valid && Position() >= 0.0f)
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 8);
    struct Line {
        uint32_t flag;
        float t;
        UINT first;
    };
    Line const lines[4] = {{FlagUpperMark, UpperMark(), 10},
                           {FlagUpperLimit, UpperLimit(), 12},
                           {FlagLowerMark, LowerMark(), 14},
                           {FlagLowerLimit, LowerLimit(), 16}};
    for (Line const& line : lines)
        if (IsShowing(line.flag) && line.t >= 0.0f && line.t <= 1.0f)
            device->DrawPrimitive(D3DPT_LINELIST, line.first, 1);
}
