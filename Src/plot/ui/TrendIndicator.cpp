/*
 * Draws the last 100 values as a line that runs leftwards from the newest, by GDI+ or through a
 * Direct3D vertex buffer. Advance feeds five parallel histories in which index 0 is the newest
 * step; drawing only reads them. The background must be drawn first, because HintergrundZeichnen
 * makes the fonts and lays out m_trendArea and m_valueArea, on which the value drawing relies. A
 * cleared validity flag ends a line, so values older than a gap stay hidden.
 */
#include "plot/ui/TrendIndicator.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWertAnzeigerVerlauf, CWertAnzeigerBasis)

using namespace Gdiplus;

namespace {
// Drops the oldest entry and puts the newest in front: {a, b, c} becomes {n, a, b}. The ranges
// overlap, so the move has to start at the back; history must not be empty.
template <typename T>
void Shift(std::vector<T>& history, T newest) {
    std::move_backward(history.begin(), history.end() - 1, history.end());
    history.front() = newest;
}
}  // namespace

CWertAnzeigerVerlauf::CWertAnzeigerVerlauf()
    : m_values(Laenge, 0.0f), m_valid(Laenge, 0), m_trailMin(Laenge, 0.0f), m_trailMax(Laenge, 0.0f),
      m_trailValid(Laenge, 0), m_vertices(3 * Laenge, D3DTransformedVertex{0.0f, 0.0f, 0.0f, 1.0f, 0}) {}

CWertAnzeigerVerlauf::~CWertAnzeigerVerlauf() = default;

void CWertAnzeigerVerlauf::WertFormatSetzen(unsigned width, unsigned decimals, int prefix) {
    // The base sets the prefix and a padded format, which the second call then replaces, so the
    // order matters: width 5 with 2 decimals gives %8.2f first and %1.2f in the end.
    CWertAnzeigerBasis::WertFormatSetzen(width, decimals, prefix);
    NumberFormatWithoutWidth(width, decimals);
}

// Only the newest flags are cleared. The next Advance moves them to index 1, where the line loops
// stop, so the old course vanishes without wiping the histories.
void CWertAnzeigerVerlauf::Zuruecksetzen() {
    m_valid.front() = 0;
    m_trailValid.front() = 0;
}

void CWertAnzeigerVerlauf::Advance(float value, bool valid) {
    Shift(m_values, value);
    Shift(m_valid, static_cast<unsigned char>(valid));
    Shift(m_trailMin, TrailMinimum());
    Shift(m_trailMax, TrailMaximum());
    Shift(m_trailValid, static_cast<unsigned char>(IsTrailShown()));
}

unsigned CWertAnzeigerVerlauf::ValidValueCount() const {
    if (!m_valid[0])
        return 0;
    unsigned n = 1;
    while (n < Laenge && m_valid[n])
        ++n;
    return n;
}

// Width 640 gives 64, then 32, then 16; below width 10 the result is 0, which the caller must not
// use as a step.
int CWertAnzeigerVerlauf::GridSpacing(int width) {
    int g = width / 10;
    while (g > 30)
        g /= 2;
    return g;
}

void CWertAnzeigerVerlauf::HintergrundZeichnen(CDC* dc, CRect const& area, bool valid) {
    CWertAnzeigerBasis::HintergrundZeichnen(dc, area, valid);
    int const W = area.Width();
    CRect r = area;
    r.DeflateRect(W / 20, 0);
    int const h = r.Height();
    // Fonts follow the area height; for h = 180 they are 31 and 20 pixels high. The value font is
    // renewed together with the main font, so the main font's height is tested for both.
    if (!MainFont() || GetMainFontHeight() != h / 6 + 1) {
        KeepMainFont(h / 6 + 1, L"Times New Roman", 400, true);
        traceon::KeepFont(m_valueFont, m_valueFontHeight, h / 9, L"Arial", 400, false);
    }
    CFont* previous = dc->SelectObject(MainFont());
    dc->SetBkMode(TRANSPARENT);
    if (IsShowing(FlagName)) {
        dc->SetTextColor(PaletteColourOf(valid ? 0 : 1));
        CRect text = r;
        dc->DrawText(Name(), &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
        r.top += GetMainFontHeight();
    } else {
        r.top += h / 10;
    }
    if (IsShowing(FlagUnit | FlagNumber)) {
        dc->SelectObject(m_valueFont.get());
        int const oldBottom = r.bottom;
        r.bottom -= h / 8;
        // Kept for the value drawing, which puts the number at the left of this strip while the
        // unit stands at its right.
        m_valueArea = CRect(r.left, r.bottom, r.right, oldBottom);
        dc->SetTextColor(PaletteColourOf(1));
        if (IsShowing(FlagUnit)) {
            CRect text = m_valueArea;
            dc->DrawText(PrefixText() + Einheit(), &text, DT_RIGHT | DT_TOP | DT_SINGLELINE);
        }
    } else {
        r.bottom -= h / 10;
    }
    dc->SelectObject(previous);
    m_trendArea = r;

    auto g = traceon::SmoothGraphics(dc);
    Pen grid(Color(FillColour(2)), 1.0f);
    int const step = GridSpacing(r.Width());
    if (step > 0) {
        for (int x = r.left + step; x < r.left + r.Width(); x += step)
            g->DrawLine(&grid, x, r.top, x, r.bottom);
        for (int y = r.top + step; y < r.top + r.Height(); y += step)
            g->DrawLine(&grid, r.left, y, r.right, y);
    }
    Pen marks(Color(FillColour(1)), 1.0f);
    Pen limits(Color(FillColour(5)), 1.0f);
    struct Threshold {
        uint32_t flag;
        float t;
        Pen* pen;
    };
    Threshold const thresholds[4] = {{FlagUpperMark, UpperMark(), &marks},
                                     {FlagLowerMark, LowerMark(), &marks},
                                     {FlagUpperLimit, UpperLimit(), &limits},
                                     {FlagLowerLimit, LowerLimit(), &limits}};
    // Thresholds are positions within the range; one outside 0 to 1 is left out instead of being
    // drawn on the edge. With top 20 and height 200, t = 0.75 lies at y = 70.
    for (auto const& s : thresholds)
        if (IsShowing(s.flag) && s.t >= 0 && s.t <= 1) {
            float const y = r.top + (1 - s.t) * r.Height();
            g->DrawLine(s.pen, float(r.left), y, float(r.right), y);
        }
    Pen frame(Color(FillColour(1)), 1.0f);
    g->DrawRectangle(&frame, Rect(r.left, r.top, r.Width(), r.Height()));
}

float CWertAnzeigerVerlauf::Y(float normalised) const {
    return m_trendArea.bottom - traceon::Clamped(normalised) * m_trendArea.Height();
}

void CWertAnzeigerVerlauf::WertZeichnen(CDC* dc, float value, bool valid) {
    WertSetzen(value, valid);
    if (IsShowing(FlagNumber)) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(PaletteColourOf(1));
        CFont* previous = dc->SelectObject(m_valueFont.get());
        CRect text = m_valueArea;
        dc->DrawText(ValueText(), &text, DT_LEFT | DT_TOP | DT_SINGLELINE);
        dc->SelectObject(previous);
    }
    if (!valid)
        return;
    float const dx = float(m_trendArea.Width()) / Laenge;
    float const right = float(m_trendArea.right - 1);
    auto g = traceon::SmoothGraphics(dc);
    auto polyline = [&](Pen& pen, std::vector<unsigned char> const& flags, auto&& y) {
        // Entry 0 is taken without looking at its flag; the line then runs back to the first
        // cleared flag, and a lone point gives no line.
        std::vector<PointF> points{PointF(right, y(0))};
        for (unsigned i = 1; i < Laenge && flags[i]; ++i)
            points.emplace_back(right - i * dx, y(i));
        if (points.size() > 1)
            g->DrawLines(&pen, points.data(), INT(points.size()));
    };
    if (IsTrailShown()) {
        Pen trail(Color(FillColour(5)), 1.0f);
        // Trail entries go to Y as stored, whereas m_values holds raw values that are scaled with
        // the present range.
        polyline(trail, m_trailValid, [&](unsigned i) { return Y(m_trailMin[i]); });
        polyline(trail, m_trailValid, [&](unsigned i) { return Y(m_trailMax[i]); });
    }
    Pen line(Color(FillColour(0)), 1.0f);
    polyline(line, m_valid, [&](unsigned i) { return Y((m_values[i] - RangeMinimum) * RangeScaling); });
}

namespace {
constexpr unsigned kTransformedFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
}

void CWertAnzeigerVerlauf::GeraetRessourcenAnlegen(CDirect3DHelper* helper) {
    if (helper)
        helper->GetVertexBuffer(3 * Laenge, sizeof(D3DTransformedVertex), kTransformedFormat, 0);
}

void CWertAnzeigerVerlauf::GeraetRessourcenFreigeben(CDirect3DHelper* helper) {
    if (helper)
        helper->ReleaseVertexBuffer(0);
}

void CWertAnzeigerVerlauf::HintergrundVorbereiten(CDirect3DHelper* helper, bool valid) {
    CWertAnzeigerBasis::HintergrundVorbereiten(helper, valid);
    if (!helper)
        return;
    // The base call has already run this class's HintergrundZeichnen if a background DC was
    // available, so m_valueFontHeight fits the new size; a height of 20 gives a device font of 24.
    UseDeviceFont(*helper, L"Arial", m_valueFontHeight * 6 / 5);
    for (unsigned i = 0; i < m_vertices.size(); ++i)
        m_vertices[i].colour = i < Laenge ? DeviceColour(0) : DeviceColour(5);
}

// The history advances once per value (Advance); drawing shows it as it stands.
void CWertAnzeigerVerlauf::WertDarstellen(CDirect3DHelper* helper, float value, bool valid) {
    WertSetzen(value, valid);
    if (!helper || !helper->Device())
        return;
    helper->BackgroundToOffscreen();
    helper->OffscreenToBackBuffer();
    if (IsShowing(FlagNumber)) {
        if (Schema() < 5) {
            RECT shadow = m_valueArea;
            ::OffsetRect(&shadow, 1, 2);
            helper->DrawText(ValueText(), &shadow, DT_LEFT | DT_TOP | DT_NOCLIP, DeviceColour(2));
        }
        RECT text = m_valueArea;
        helper->DrawText(ValueText(), &text, DT_LEFT | DT_TOP | DT_NOCLIP, DeviceColour(0));
    }
    if (!valid)
        return;
    float const dx = float(m_trendArea.Width()) / Laenge;
    float const right = float(m_trendArea.right - 1);
    unsigned pairs = 0;
    if (IsTrailShown() && m_trailValid[0] && m_trailValid[1]) {
        for (unsigned i = 0; i < Laenge && (i == 0 || m_trailValid[i]); ++i, ++pairs) {
            D3DTransformedVertex& upper = m_vertices[Laenge + 2 * i];
            D3DTransformedVertex& lower = m_vertices[Laenge + 2 * i + 1];
            upper.x = lower.x = right - float(i) * dx;
            upper.y = Y(m_trailMax[i]);
            lower.y = Y(m_trailMin[i]);
        }
    }
    unsigned points = 0;
    for (unsigned i = 0; i < Laenge && (i == 0 || m_valid[i]); ++i, ++points) {
        m_vertices[i].x = right - float(i) * dx;
        m_vertices[i].y = Y((m_values[i] - RangeMinimum) * RangeScaling);
    }
    if (points < 2)
        return;
    // The whole array goes up; entries past the counted ones keep old coordinates and are left out
    // by the primitive counts below.
    if (!helper->FillTransformedVertexBuffer(m_vertices.data(), unsigned(m_vertices.size()), 0))
        return;
    IDirect3DDevice9* device = helper->Device();
    device->SetStreamSource(0, helper->VertexBuffer(0), 0, sizeof(D3DTransformedVertex));
    device->SetFVF(kTransformedFormat);
    // The band starts at vertex Laenge and is drawn before the line, which thus stays on top. Ten
    // pairs are 20 vertices and make 18 triangles.
    if (pairs > 0)
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, Laenge, 2 * pairs - 2);
    device->DrawPrimitive(D3DPT_LINESTRIP, 0, points - 1);
}
