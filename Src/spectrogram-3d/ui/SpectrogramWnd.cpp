/*
 * Draws an array of curves as a colour map, one stored curve per value of t with its samples along
 * x, and handles the mouse, menu and dialogs that change the view. Orientation 1 puts t on the
 * horizontal axis, 0 on the vertical one. SetData takes extents and units from m_data, the range
 * setters fix the visible part, and Render turns it into colour indices through DrawCurve. When
 * m_user is set, changes of range, orientation or section are reported to it instead of being
 * rendered here; without it the window renders and repaints itself.
 */
#include "spectrogram-3d/ui/SpectrogramWnd.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/SimpleCurveArea.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/SettingsLookup.h"
#include "legacy/ResampleTool4SigCurve.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

BEGIN_MESSAGE_MAP(CSpectrogramWnd, CDibWindow)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {

constexpr int kDemoCurves = 1000;
constexpr int kDemoPoints = 1000;
constexpr int kWorkPoints = 1000;
// A section moved this far below its data minimum lies outside the picture.
constexpr float kOutside = 10.0f;

// The context menu; its texts by string id, German with an English translation.
wchar_t const* MenuText(UINT id) { return MAKEINTRESOURCEW(id); }

// The outer entry without text is a wrapper: ShowContextMenu takes its submenu 0 as the popup.
// OnCommand handles the commands.
std::vector<MenuTemplateItem> const kContextItems = {
    {MF_POPUP,
     0,
     L"",
     {{MF_POPUP,
       0,
       MenuText(140),
       {{MF_STRING, CSpectrogramWnd::CmdStandard, MenuText(141), {}},
        {MF_STRING, CSpectrogramWnd::CmdGold, MenuText(142), {}},
        {MF_STRING, CSpectrogramWnd::CmdOcean, MenuText(143), {}},
        {MF_STRING, CSpectrogramWnd::CmdEarth, MenuText(144), {}},
        {MF_STRING, CSpectrogramWnd::CmdTemperature, MenuText(145), {}},
        {MF_STRING, CSpectrogramWnd::CmdGrey, MenuText(146), {}},
        {MF_STRING, CSpectrogramWnd::CmdGreyInverted, MenuText(147), {}},
        {MF_STRING, CSpectrogramWnd::CmdUser, MenuText(148), {}},
        {MF_SEPARATOR, 0, nullptr, {}},
        {MF_STRING, CSpectrogramWnd::CmdLoadTable, MenuText(149), {}}}},
      {MF_STRING, CSpectrogramWnd::CmdRange, MenuText(150), {}},
      {MF_POPUP,
       0,
       MenuText(151),
       {{MF_STRING, CSpectrogramWnd::CmdLeftRight, MenuText(152), {}},
        {MF_STRING, CSpectrogramWnd::CmdBottomUp, MenuText(153), {}}}},
      {MF_POPUP,
       0,
       MenuText(154),
       {{MF_STRING, CSpectrogramWnd::CmdMarkerOn, MenuText(155), {}},
        {MF_STRING, CSpectrogramWnd::CmdMarkerOff, MenuText(156), {}}}},
      {MF_POPUP,
       0,
       MenuText(157),
       {{MF_STRING, CSpectrogramWnd::CmdSectionHorizontal, MenuText(158), {}},
        {MF_STRING, CSpectrogramWnd::CmdSectionVertical, MenuText(159), {}},
        {MF_STRING, CSpectrogramWnd::CmdSectionBoth, MenuText(160), {}},
        {MF_STRING, CSpectrogramWnd::CmdSectionNone, MenuText(161), {}},
        {MF_STRING, CSpectrogramWnd::CmdSectionAt, MenuText(162), {}}}},
      {MF_SEPARATOR, 0, nullptr, {}},
      {MF_STRING, CSpectrogramWnd::CmdProperties, MenuText(163), {}},
      {MF_STRING, CSpectrogramWnd::CmdEditLayout, MenuText(164), {}},
      {MF_STRING, CSpectrogramWnd::CmdDataInfo, MenuText(165), {}}}}};
platform::ui::MenuTemplateRegistration const g_contextMenu(CSpectrogramWnd::kContextMenu, kContextItems);

struct KindCommand {
    UINT command;
    int kind;
};
// Read in both directions: OnCommand looks up the table for a command, ShowContextMenu the command
// to check for the current table. A new colour table needs an entry here as well as in the menu.
constexpr KindCommand kKindCommands[] = {{CSpectrogramWnd::CmdStandard, CDibArea::Standard},
                                         {CSpectrogramWnd::CmdGold, CDibArea::Gold},
                                         {CSpectrogramWnd::CmdOcean, CDibArea::Ocean},
                                         {CSpectrogramWnd::CmdEarth, CDibArea::Earth},
                                         {CSpectrogramWnd::CmdTemperature, CDibArea::Temperature},
                                         {CSpectrogramWnd::CmdGrey, CDibArea::Grey},
                                         {CSpectrogramWnd::CmdGreyInverted, CDibArea::GreyInverted},
                                         {CSpectrogramWnd::CmdUser, CDibArea::User}};

void Sorted(float& from, float& to) {
    if (from > to)
        std::swap(from, to);
}

// The power counts in steps of a thousand: 1 gives 1000, -2 gives 1e-6. Anything outside -2 to 2
// leaves values unscaled.
float PrefixFactor(int power) {
    static constexpr float kFactors[] = {1e-6f, 1e-3f, 1.0f, 1e3f, 1e6f};
    return power >= -2 && power <= 2 ? kFactors[power + 2] : 1.0f;
}

// The demo picture's values, curve after curve: sines of slowly rising frequency and phase, with
// a ramp across a third of the way along.
std::vector<float> DemoValues() {
    std::vector<float> values(static_cast<size_t>(kDemoCurves) * kDemoPoints);
    // The first curve spans about 2 radians. Growing by 0.3 percent per curve, the last one spans
    // about 40, while the phase makes roughly one full turn over the whole picture.
    double a = 2.0 / kDemoPoints;
    double phase = 0.0;
    for (int i = 0; i < kDemoCurves; ++i) {
        float* curve = values.data() + static_cast<size_t>(i) * kDemoPoints;
        for (int j = 0; j < kDemoPoints; ++j)
            curve[j] = static_cast<float>(std::sin(j * a + phase));
        // Sample 333 of each curve is overwritten with a ramp from -1 to 0.998, which shows as a
        // line across the map.
        curve[kDemoPoints / 3] = 2.0f * static_cast<float>(i) / kDemoCurves - 1.0f;
        a *= 1.003;
        phase += 6.283 / kDemoCurves;
    }
    return values;
}

// A demo array of kDemoCurves curves, filled with the values.
void FillDemo(CSigCurveArray& demo, std::vector<float> const& values) {
    demo.AlleKurvenAusstatten(kDemoPoints);
    for (int i = 0; i < kDemoCurves; ++i) {
        CSigCurveExt* curve = demo.Kurve(static_cast<unsigned>(i));
        if (curve == nullptr)
            break;
        auto const from = values.begin() + static_cast<std::ptrdiff_t>(i) * kDemoPoints;
        std::copy(from, from + kDemoPoints, curve->FData());
        curve->Date(static_cast<float>(i));
    }
    // Units and x extent go to the first curve alone, because the window reads them from there for
    // the whole array.
    if (CSigCurveExt* first = demo.Kurve(0)) {
        first->SetXUnit(CString(L"x"));
        first->SetYUnit(CString(L"z"));
        first->SetXMinMax(0.0f, static_cast<float>(kDemoPoints));
    }
}

// The demo picture's values and their range, computed once for every window.
struct DemoPicture {
    std::vector<float> values;
    float lo = 0.0f, hi = 0.0f;
};

// Computed on the first call and kept until the program ends. The array exists just to have
// GlobalesMinMax find the range the same way as for real data; it is released after the set-up.
DemoPicture const& Demo() {
    static DemoPicture const demo = [] {
        DemoPicture picture;
        picture.values = DemoValues();
        CSigCurveArray array(kDemoCurves);
        FillDemo(array, picture.values);
        array.GlobalesMinMax(picture.lo, picture.hi);
        return picture;
    }();
    return demo;
}

}  // namespace

// The window starts with the demo data so that there is something to show. ZDataRange must precede
// SetZRange, which takes its result. The t and x ranges are not set here; SetData or LookupParams
// supplies them.
CSpectrogramWnd::CSpectrogramWnd() : m_demo(kDemoCurves), m_work(kWorkPoints), m_xSectionCurve(kWorkPoints) {
    FillDemo(m_demo, Demo().values);
    m_data = &m_demo;
    ZDataRange();
    SetZRange(m_zDataMin, m_zDataMax);
}

CSpectrogramWnd::~CSpectrogramWnd() = default;

// Maps a value to one of 32 colours, rounding to the nearest: with from 0 and span 1, 0.5 gives
// 16.5 and so 16, 0.02 gives 1.14 and so 1, 0.99 gives 31. NaN becomes the background colour. The
// span must not be 0, which SetZRange ensures for m_zSpan.
unsigned char CSpectrogramWnd::ColourIndex(float value, float from, float span) {
    if (std::isnan(value))
        return static_cast<unsigned char>(kExtraColour);
    float const scaled = (value - from) * 32.0f / span + 0.5f;
    // Both limits are tested before the conversion to int, which is undefined for values too large
    // for it. Plus infinity ends here at 31, minus infinity below at 0.
    if (!(scaled < 32.0f))
        return 31;
    if (!(scaled >= 0.0f))
        return 0;
    return static_cast<unsigned char>(std::min(31, static_cast<int>(scaled)));
}

// Judges the array by its first curve, which is what the other methods dereference after this
// test. Later curves can still be missing, so they are checked where they are used.
bool CSpectrogramWnd::HasData() const {
    return m_data != nullptr && m_data->ALen() > 0 && m_data->Kurve(0) != nullptr && m_data->Kurve(0)->DLen() > 0;
}

// Leaves 0 to 1 when there is no data or the range found is not finite or is reversed, so that the
// colour scaling has usable limits.
void CSpectrogramWnd::ZDataRange() {
    m_zDataMin = 0.0f;
    m_zDataMax = 1.0f;
    if (!HasData())
        return;
    float lo = 0.0f, hi = 0.0f;
    // The demo array never changes: its range is that of every window's.
    if (m_data == &m_demo) {
        lo = Demo().lo;
        hi = Demo().hi;
    } else {
        m_data->GlobalesMinMax(lo, hi);
    }
    if (std::isfinite(lo) && std::isfinite(hi) && lo <= hi) {
        m_zDataMin = lo;
        m_zDataMax = hi;
    }
}

// Derived from m_xFrom and m_xTo, so it has to follow each change of them. A range of 0 to 10 at a
// spacing of 0.5 gives 20 samples; without data or with a spacing that is not positive, all three
// values stay 0.
void CSpectrogramWnd::UpdateXIndices() {
    m_xSamples = 0.0f;
    m_xIndexFrom = m_xIndexTo = 0;
    if (!HasData())
        return;
    CSigCurveExt const& first = *m_data->Kurve(0);
    float const spacing = first.XDelta();
    if (!(spacing > 0.0f))
        return;
    m_xSamples = (m_xTo - m_xFrom) / spacing;
    m_xIndexFrom = first.GetIndexA(m_xFrom);
    m_xIndexTo = first.GetIndexA(m_xTo);
}

// From 0 to 0 asks for the full extent of the data. Limits may come in either order. Nothing is
// redrawn; callers follow with Changed.
void CSpectrogramWnd::SetTRange(float from, float to) {
    if (from == 0.0f && to == 0.0f) {
        from = m_tDataMin;
        to = m_tDataMax;
    }
    Sorted(from, to);
    m_tFrom = from;
    m_tTo = to;
}

// As for t, 0 to 0 means the full extent, but without data the zeros are stored as they are.
void CSpectrogramWnd::SetXRange(float from, float to) {
    if (from == 0.0f && to == 0.0f && HasData()) {
        from = m_data->Kurve(0)->XMin();
        to = m_data->Kurve(0)->XMax();
    }
    Sorted(from, to);
    m_xFrom = from;
    m_xTo = to;
    UpdateXIndices();
}

void CSpectrogramWnd::SetZRange(float from, float to) {
    if (from == 0.0f && to == 0.0f) {
        from = m_zDataMin;
        to = m_zDataMax;
    }
    Sorted(from, to);
    m_zFrom = from;
    m_zTo = to;
    m_zSpan = to - from;
    // ColourIndex divides by the span. For constant data of 5 the span becomes 1, so 5 maps to
    // colour 0 and 5.5 to 16.
    if (m_zSpan == 0.0f)
        m_zSpan = 1.0f;
}

// Asks for repainting and leaves the pixels as they are; when they must change, Render has to run
// first.
void CSpectrogramWnd::InvalidateParent() {
    if (GetSafeHwnd() == nullptr)
        return;
    // The parent repaints the plots and the scale beside the map; the map itself too.
    if (CWnd* parent = GetParent())
        parent->Invalidate();
    Invalidate();
}

// Last step after a change of the visible range. A user object is just told of it, and rendering
// is left to that object; otherwise the map is rendered here.
void CSpectrogramWnd::Changed() {
    if (m_user != nullptr) {
        m_user->NeuerBereich(0);
        return;
    }
    Render(0);
    InvalidateParent();
}

// Both plots are cleared first, so that neither keeps pointing at a curve of earlier data. A
// section at fixed t is a stored curve and runs over x; one at fixed x is m_xSectionCurve and runs
// over t. In orientation 1 x is vertical, so the section at fixed t goes to the vertical plot.
void CSpectrogramWnd::UpdateSectionPlots() {
    for (CSimpleCurveArea* plot : {m_horizontalPlot, m_verticalPlot})
        if (plot != nullptr)
            plot->SetCurve(nullptr);
    if (!HasData())
        return;
    CSigCurveExt const* tCurve =
        m_tSection && m_tSectionCurve >= 0 ? m_data->Kurve(static_cast<unsigned>(m_tSectionCurve)) : nullptr;
    CSigCurveExt const* xCurve = m_xSection && m_xSectionValid ? &m_xSectionCurve : nullptr;
    auto show = [](CSimpleCurveArea* plot, CSigCurveExt const* curve, float from, float to) {
        if (plot == nullptr || curve == nullptr)
            return;
        // SetCurve resets the abscissa range to the curve's own extent, so the visible range has
        // to be set after it. The value range stays that of the curve.
        plot->SetCurve(curve);
        plot->SetAbscissaRange(from, to);
    };
    bool const leftRight = m_orientation == 1;
    show(m_verticalPlot, leftRight ? tCurve : xCurve, leftRight ? m_xFrom : m_tFrom, leftRight ? m_xTo : m_tTo);
    show(m_horizontalPlot, leftRight ? xCurve : tCurve, leftRight ? m_tFrom : m_xFrom, leftRight ? m_tTo : m_xTo);
}

// Fills one line of the picture: a column in orientation 1, a row otherwise. Needs HasData(), and
// m_work sized by Render so that one of its samples covers one pixel. Pixels beyond the curve's
// ends keep the background.
void CSpectrogramWnd::DrawCurve(CSigCurveExt const& curve, int line, int option) {
    CSigCurveExt const& first = *m_data->Kurve(0);
    int const along = m_orientation == 1 ? Height() : Width();
    int const across = m_orientation == 1 ? Width() : Height();
    if (line < 0 || line >= across || along <= 0 || m_work.DLen() == 0)
        return;
    // The curve resampler refuses curves with non-finite samples; those go through the plain
    // one, so that NaN shows as background and infinities as the end colours.
    float const* source = curve.FData();
    int const length = static_cast<int>(curve.DLen());
    if (std::all_of(source, source + length, [](float v) { return std::isfinite(v); })) {
        CResampleTool4SigCurve resampler;
        resampler.Resample1d(&curve, &m_work, option);
    } else {
        CResampleTool::Resample1d(source, length, m_work.FData(), static_cast<int>(m_work.DLen()), option);
    }
    // Every row takes the first curve's x extent.
    float const xMin = first.XMin();
    // The x width of one pixel, used to line up the samples. With 0 to 100 over 200 pixels it is
    // 0.5: data starting at x 10 begins at pixel 20. If the view starts at 25 and the data at 0,
    // the first 50 samples are skipped instead.
    float const ps = (m_xTo - m_xFrom) / static_cast<float>(along);
    int pixel = 0;
    int sample = 0;
    if (xMin >= m_xFrom)
        pixel = static_cast<int>((xMin - m_xFrom) / ps + 0.5f);
    else
        sample = static_cast<int>((m_xFrom - xMin) / ps + 0.5f);
    float const* values = m_work.FData();
    int const samples = static_cast<int>(m_work.DLen());
    for (; sample < samples && pixel < along; ++sample, ++pixel) {
        unsigned char const index = ColourIndex(values[sample], m_zFrom, m_zSpan);
        if (m_orientation == 1)
            *Pixel(line, pixel) = index;
        else
            *Pixel(pixel, line) = index;
    }
}

// Rebuilds the whole picture from the current ranges. It is cleared before the checks, so a return
// on unusable ranges leaves plain background. The section plots are updated and the selection
// frame removed even without data.
void CSpectrogramWnd::Render(int option) {
    ClearToExtraColour();
    UpdateSectionPlots();
    SetSelection(CRect(), false);
    if (!HasData())
        return;
    CSigCurveExt const& first = *m_data->Kurve(0);
    // Views narrower than two thirds of a sample spacing are left blank: at spacing 1, a width of
    // 0.6 is refused and 0.7 drawn.
    if ((m_xTo - m_xFrom) * 3.0f < 2.0f * first.XDelta())
        return;
    int const tExtent = m_orientation == 1 ? Width() : Height();
    int const xExtent = m_orientation == 1 ? Height() : Width();
    if (tExtent <= 0 || xExtent <= 0)
        return;
    float const p = (m_xTo - m_xFrom) / static_cast<float>(xExtent);
    // Samples the full curve needs at one per pixel, including the parts outside the view: an
    // extent of 100 at 0.5 per pixel gives 200.
    float const points = (first.XMax() - first.XMin()) / p + 0.5f;
    // The first test also catches NaN from an empty range; the upper limit keeps a tiny view of a
    // long curve from asking for a huge buffer.
    if (!(points >= 0.0f) || points > 1.0e8f)
        return;
    m_work.Resize(static_cast<unsigned>(points));
    float const t0 = m_tDataMin;
    float const t1 = m_tDataMax;
    float s = std::max(m_tFrom, t0);
    float pt = (m_tTo - m_tFrom) / static_cast<float>(tExtent);
    // A t range of zero width would otherwise divide by zero below and never move s on.
    if (pt == 0.0f)
        pt = 1.0f;
    int q = m_tFrom > t0 ? 0 : static_cast<int>((t0 - m_tFrom) / pt + 0.5f);
    int k = m_data->FindeKurveZu(s, 0);
    int const g = m_data->FindeKurveZu(t1, 0);
    int const h = m_data->FindeKurveZu(0.0f, 0);
    float const l = g == h ? 1.0f : (t1 - t0) / static_cast<float>(g - h);
    // Steps through picture lines, not curves. With curves 1 apart and 0.25 per line, about four
    // neighbouring lines show the same curve; with coarser lines curves are left out.
    while (k >= 0 && k <= g && q < tExtent) {
        if (CSigCurveExt const* curve = m_data->Kurve(static_cast<unsigned>(k)))
            DrawCurve(*curve, m_tMirror ? tExtent - q - 1 : q, option);
        ++q;
        s += pt;
        // Lines up to l past the last curve's t are still tried, so the map does not have to stop
        // exactly at that curve.
        if (s > t1 + l)
            break;
        k = m_data->FindeKurveZu(s, static_cast<unsigned>(k));
    }
    // A fixed marker stays put while the picture under it changes, so its value is reported again.
    if (m_marker)
        ReportCursorValue();
    int px = 0, py = 0;
    // The section lines are drawn last, over the curves. Without a usable pixel position for both
    // values neither line is drawn.
    if (!ValuesToPixel(m_tSectionValue, m_xSectionValue, px, py))
        return;
    if (m_orientation == 1) {
        if (m_xSection)
            DottedRow(Height() - py - 1, kExtraColour, m_dotStep);
        if (m_tSection)
            DottedColumn(px, kExtraColour, m_dotStep);
    } else {
        if (m_xSection)
            DottedColumn(px, kExtraColour, m_dotStep);
        if (m_tSection)
            DottedRow(Height() - py - 1, kExtraColour, m_dotStep);
    }
}

// Takes over the contents of m_data; call it after they change. Units are cleared first so that an
// empty array does not show those of earlier data. The option is passed on to the resampler.
void CSpectrogramWnd::SetData(int option) {
    m_tUnit.Empty();
    m_xUnit.Empty();
    m_zUnit.Empty();
    if (!HasData()) {
        ClearToExtraColour();
        for (CSimpleCurveArea* plot : {m_horizontalPlot, m_verticalPlot})
            if (plot != nullptr)
                plot->SetCurve(nullptr);
        return;
    }
    CSigCurveExt const& first = *m_data->Kurve(0);
    m_tDataMin = m_data->TMin();
    m_tDataMax = m_data->TMax();
    m_xDataMin = first.XMin();
    m_xDataMax = first.XMax();
    m_zUnit = first.YUnit().prefixunit(false);
    m_xUnit = first.XUnit().prefixunit(false);
    m_tUnit = m_data->TEinheit();
    // The stored ranges are kept when the setting is on and still in force. LookupParams puts it
    // in force on reading; the range dialog, a double click that restores the full range, and the
    // full reset below end it.
    if (m_keepRange != 0 && m_keepRangeInForce != 0) {
        // The section's curve index and cross-section belonged to the old data. The section flags
        // stay, so the dotted lines remain, while the section plots are empty until SetSections
        // runs again.
        m_tSectionCurve = -1;
        m_xSectionValid = false;
        m_work.Resize(first.DLen());
        ZDataRange();
        int const xExtent = m_orientation == 1 ? Height() : Width();
        float const spacing = first.XDelta();
        float const scale = xExtent > 0 ? (m_xTo - m_xFrom) / static_cast<float>(xExtent) : 0.0f;
        // Renders if the view passes the width test that Render makes too, and the data covers at
        // least one pixel.
        if ((m_xTo - m_xFrom) * 3.0f >= 2.0f * spacing && m_xDataMax - m_xDataMin >= scale)
            Render(option);
        return;
    }
    // From here on the view starts afresh: no sections, and all three ranges at the full extent of
    // the data. ZDataRange has to run before SetZRange uses its results.
    m_tSection = m_xSection = false;
    m_tSectionCurve = -1;
    m_xSectionValid = false;
    m_keepRangeInForce = 0;
    m_tFrom = m_tDataMin;
    m_tTo = m_tDataMax;
    m_xFrom = m_xDataMin;
    m_xTo = m_xDataMax;
    ZDataRange();
    SetZRange(m_zDataMin, m_zDataMax);
    UpdateXIndices();
    SetSelection(CRect(), false);
    Render(option);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

// Takes x before t, while NeuerSchnitt takes t before x. The curve index and cross-section are
// worked out here, so SetData makes them stale. With a user object the method ends after storing
// them and does not report back, so that object can call it from its own handling.
void CSpectrogramWnd::SetSections(float x, float t, bool xSection, bool tSection) {
    m_xSectionValue = x;
    m_tSectionValue = t;
    m_xSection = xSection;
    m_tSection = tSection;
    m_tSectionCurve = tSection && HasData() ? m_data->FindeKurveZu(t, 0) : -1;
    m_xSectionValid = xSection && HasData() && m_data->Querschnitt(x, &m_xSectionCurve);
    if (m_user != nullptr)
        return;
    Render(0);
    InvalidateParent();
}

// Callers pass 0 or 1: the drawing tests for 1, the menu check marks for either value. An
// unchanged orientation causes neither a report nor a render.
void CSpectrogramWnd::SetOrientation(int orientation) {
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    if (m_user != nullptr) {
        m_user->NeueOrientierung(0);
        return;
    }
    Render(0);
    InvalidateParent();
}

// The picture holds colour indices, not colours, so a new table needs a repaint but no Render. The
// scale beside the map gets the same table to stay in step.
void CSpectrogramWnd::SetColourTables(int kind) {
    SetColourTable(kind);
    if (m_colourScale != nullptr)
        m_colourScale->SetColourTable(kind);
    InvalidateParent();
}

// Converts a client position into t, x and a curve index. True guarantees that the curve exists
// and that x falls on one of its samples; ReportCursorValue indexes on the strength of that. When
// it returns false, some of the outputs may already have been written.
bool CSpectrogramWnd::PixelToValues(int px, int py, float& t, float& x, int& curve) const {
    if (!HasData() || Width() <= 0 || Height() <= 0)
        return false;
    int const cx = px - 1;
    int const cy = py + 1;
    if (cx < 0 || cx > Width() || cy < 0 || cy > Height())
        return false;
    // Fractions from the left and from the bottom. At 200 by 100, pixel (101, 24) gives a =
    // 100/200 = 0.5 and b = 1 - 25/100 = 0.75; orientation 1 then puts t halfway through its
    // range.
    float const a = static_cast<float>(cx) / static_cast<float>(Width());
    float const b = 1.0f - static_cast<float>(cy) / static_cast<float>(Height());
    t = m_tFrom + (m_tTo - m_tFrom) * (m_orientation == 1 ? a : b);
    curve = m_data->FindeKurveZu(t, 0);
    if (curve < 0 || static_cast<unsigned>(curve) >= m_data->ALen() ||
        m_data->Kurve(static_cast<unsigned>(curve)) == nullptr)
        return false;
    x = m_xFrom + (m_xTo - m_xFrom) * (m_orientation == 1 ? b : a);
    CSigCurveExt const& hit = *m_data->Kurve(static_cast<unsigned>(curve));
    int const index = hit.GetIndexA(x);
    return index >= 0 && static_cast<unsigned>(index) < hit.DLen();
}

// Gives positions counted from the top left, which may lie outside the picture. In orientation 1
// at 200 by 100, t 2.5 of 0 to 10 gives px 50, and x 1 of 0 to 4 gives py 75.
bool CSpectrogramWnd::ValuesToPixel(float t, float x, int& px, int& py) const {
    if (m_tFrom == m_tTo || m_xFrom == m_xTo)
        return false;
    float const a = (t - m_tFrom) / (m_tTo - m_tFrom);
    float const b = (x - m_xFrom) / (m_xTo - m_xFrom);
    float const fx = (m_orientation == 1 ? a : b) * static_cast<float>(Width());
    float const fy = (m_orientation == 1 ? 1.0f - b : 1.0f - a) * static_cast<float>(Height());
    // Values far outside a narrow range would overflow the conversion to int.
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9f || std::fabs(fy) > 1e9f)
        return false;
    px = static_cast<int>(fx);
    py = static_cast<int>(fy);
    return true;
}

// Reports the curve's own date instead of the t computed from the pixel. Off the data, zeros and
// kNoCurve are sent so that the user object can clear its display.
void CSpectrogramWnd::ReportCursorValue() {
    if (m_user == nullptr)
        return;
    float t = 0.0f, x = 0.0f;
    int curve = 0;
    if (PixelToValues(m_cursorX, m_cursorY, t, x, curve)) {
        CSigCurveExt const& hit = *m_data->Kurve(static_cast<unsigned>(curve));
        int const index = hit.GetIndexA(x);
        m_user->NeuerDatenpunkt(hit.Date(), hit.GetPoint(index), hit[index], static_cast<unsigned>(curve));
    } else {
        m_user->NeuerDatenpunkt(0.0f, 0.0f, 0.0f, kNoCurve);
    }
}

void CSpectrogramWnd::LookupParams(CResourceSea* sea, CString const& prefix, int mode) {
    // The suffixes are the names under which the values are stored; changing one cuts off settings
    // already saved.
    auto key = [&prefix](wchar_t const* suffix) { return prefix + suffix; };
    orbelle::LookupSettings(sea, mode, key(L"-BereichFesthalten"), L"%d", &m_keepRange);
    orbelle::LookupSettings(sea, mode, key(L"-TBereich"), L"%f %f", &m_tFrom, &m_tTo);
    orbelle::LookupSettings(sea, mode, key(L"-XBereich"), L"%f %f", &m_xFrom, &m_xTo);
    orbelle::LookupSettings(sea, mode, key(L"-ZBereich"), L"%f %f", &m_zFrom, &m_zTo);
    orbelle::LookupSettings(sea, mode, key(L"-Orientierung"), L"%d", &m_orientation);
    // The format writes through an int pointer while the member is unsigned, hence the detour;
    // clamping before the cast stops a negative value from becoming a huge one.
    int percent = static_cast<int>(m_autoscalePercent);
    orbelle::LookupSettings(sea, mode, key(L"-z-Autoscale-Optionen"), L"%d %f %d", &m_autoscaleMode, &m_autoscaleAmount,
                            &percent);
    m_autoscalePercent = static_cast<unsigned>(std::clamp(percent, 0, 100));
    if (mode != lookup::read && mode != lookup::readonly)
        return;
    // Puts a stored range in force, so that the next SetData does not replace it with the data's
    // extent.
    m_keepRangeInForce = m_keepRange;
    // Stored values can be anything, so they are brought into the form the other methods expect:
    // orientation 0 or 1, mode 0 to 2, limits in ascending order and a z span other than 0.
    m_orientation = m_orientation != 0 ? 1 : 0;
    m_autoscaleMode = std::clamp(m_autoscaleMode, 0, 2);
    Sorted(m_tFrom, m_tTo);
    Sorted(m_xFrom, m_xTo);
    SetZRange(m_zFrom, m_zTo);
    UpdateXIndices();
}

// The dialog knows a vertical and a horizontal axis, not t and x; the two rows are assigned by
// orientation here and assigned back by the same rule in ApplyRangeDialog. The z limits of the
// data are found anew first, so that the dialog shows current ones.
void CSpectrogramWnd::OpenRangeDialog() {
    if (!HasData()) {
        AfxMessageBox(platform::LoadLibraryOwnString(trivolt_text::NoData), MB_ICONSTOP);
        return;
    }
    ZDataRange();
    CSigCurveExt const& first = *m_data->Kurve(0);
    CSpektrogrammWDialog dialog(this);
    dialog.valuesFrom = m_zFrom;
    dialog.valuesTo = m_zTo;
    dialog.valuesMin = m_zDataMin;
    dialog.valuesMax = m_zDataMax;
    dialog.valuesUnit = m_zUnit;
    struct Row {
        float from, to, min, max;
        CString unit;
    };
    Row const x{m_xFrom, m_xTo, first.XMin(), first.XMax(), m_xUnit};
    Row const t{m_tFrom, m_tTo, m_tDataMin, m_tDataMax, m_tUnit};
    Row const& vertical = m_orientation == 1 ? x : t;
    Row const& horizontal = m_orientation == 1 ? t : x;
    dialog.verticalFrom = vertical.from;
    dialog.verticalTo = vertical.to;
    dialog.verticalMin = vertical.min;
    dialog.verticalMax = vertical.max;
    dialog.verticalUnit = vertical.unit;
    dialog.horizontalFrom = horizontal.from;
    dialog.horizontalTo = horizontal.to;
    dialog.horizontalMin = horizontal.min;
    dialog.horizontalMax = horizontal.max;
    dialog.horizontalUnit = horizontal.unit;
    dialog.autoscaleMode = m_autoscaleMode;
    dialog.autoscaleAmount = m_autoscaleAmount;
    dialog.autoscalePercent = m_autoscalePercent;
    dialog.prefixPower = m_prefixPower;
    dialog.owner = this;
    if (dialog.DoModal() == IDOK)
        ApplyRangeDialog(dialog);
}

// Limits may be entered in either order. The value limits are scaled by the chosen prefix, so 2
// with power 1 becomes 2000, and 0 to 0 selects the data's full value range.
void CSpectrogramWnd::ApplyRangeDialog(CSpektrogrammWDialog& dialog) {
    bool const leftRight = m_orientation == 1;
    m_tFrom = leftRight ? dialog.horizontalFrom : dialog.verticalFrom;
    m_tTo = leftRight ? dialog.horizontalTo : dialog.verticalTo;
    m_xFrom = leftRight ? dialog.verticalFrom : dialog.horizontalFrom;
    m_xTo = leftRight ? dialog.verticalTo : dialog.horizontalTo;
    Sorted(m_tFrom, m_tTo);
    Sorted(m_xFrom, m_xTo);
    float const factor = PrefixFactor(dialog.prefixPower);
    SetZRange(dialog.valuesFrom * factor, dialog.valuesTo * factor);
    UpdateXIndices();
    m_autoscaleMode = dialog.autoscaleMode;
    m_autoscaleAmount = dialog.autoscaleAmount;
    m_autoscalePercent = dialog.autoscalePercent;
    m_keepRangeInForce = 0;
    Changed();
}

// The base class goes first, as Render works from the new size: lines, resampled length and
// section positions all depend on it.
void CSpectrogramWnd::OnSizeChanged() {
    CDibWindow::OnSizeChanged();
    if (HasData())
        Render(0);
}

void CSpectrogramWnd::FillContent() { Render(0); }

CPoint CSpectrogramWnd::ToScreen(CPoint client) const {
    if (GetSafeHwnd() != nullptr)
        ClientToScreen(&client);
    return client;
}

// The user object hears of the move first and ends the handling by returning 0. The rest ignores
// moves with Shift or Control held, so a rectangle is drawn without Shift, and Shift is pressed
// before the release to zoom.
void CSpectrogramWnd::OnMouseMove(UINT flags, int x, int y) {
    if (m_user != nullptr && m_user->Mausbewegung(flags, x, y) == 0)
        return;
    if (!HasData() || (flags & (MK_SHIFT | MK_CONTROL)) != 0)
        return;
    if ((flags & MK_LBUTTON) != 0) {
        m_current = CPoint(x, y);
        SetSelection(CRect(m_anchor, m_current), true);
        m_selecting = true;
        Invalidate();
    } else if (m_selecting) {
        OnLButtonUp(flags, x, y);
    } else if (!m_marker) {
        m_cursorX = x;
        m_cursorY = y;
        SetCursorPos(x, y);
        ReportCursorValue();
    }
}

// Sets just the anchor; m_selecting becomes true with the first move, so a plain click selects
// nothing.
void CSpectrogramWnd::OnLButtonDown(UINT flags, int x, int y) {
    if ((flags & MK_CONTROL) != 0 && m_user != nullptr) {
        m_user->MoveAufruf(flags, ToScreen(CPoint(x, y)));
        return;
    }
    CDibWindow::OnLButtonDown(flags, x, y);
    SetSelection(CRect(), false);
    m_anchor = m_current = CPoint(x, y);
}

void CSpectrogramWnd::OnLButtonUp(UINT flags, int x, int y) {
    CDibWindow::OnLButtonUp(flags, x, y);
    if (!m_selecting)
        return;
    m_selecting = false;
    SetSelection(CRect(), false);
    Invalidate();
    if (!HasData())
        return;
    CRect rect(m_anchor, m_current);
    rect.NormalizeRect();
    // Small rectangles count as a slip of the mouse: 40 by 8 pixels is ignored.
    if (rect.Width() < 10 || rect.Width() > 5000 || rect.Height() < 10 || rect.Height() > 5000)
        return;
    m_anchor = rect.TopLeft();
    m_current = rect.BottomRight();
    float t1 = 0, x1 = 0, t2 = 0, x2 = 0;
    int c1 = 0, c2 = 0;
    // Both corners must lie on data, otherwise the view stays as it is.
    if (!PixelToValues(m_anchor.x, m_anchor.y, t1, x1, c1) || !PixelToValues(m_current.x, m_current.y, t2, x2, c2))
        return;
    if ((flags & MK_SHIFT) != 0) {
        // The lower corner has the smaller value on the vertical axis, so limits can arrive
        // reversed; the setters put them in order.
        SetTRange(t1, t2);
        SetXRange(x1, x2);
    }
    Changed();
}

void CSpectrogramWnd::OnLButtonDblClk(UINT flags, int x, int y) {
    if ((flags & MK_CONTROL) != 0 && m_user != nullptr) {
        m_user->EigenschaftenAufruf();
        return;
    }
    m_selecting = false;
    CDibWindow::OnLButtonDblClk(flags, x, y);
    // With the range kept, a plain double click opens the range dialog, and Shift is needed to
    // return to the full extent.
    if (m_keepRange != 0 && (flags & MK_SHIFT) == 0) {
        OpenRangeDialog();
        return;
    }
    if (!HasData())
        return;
    m_tFrom = m_tDataMin;
    m_tTo = m_tDataMax;
    // Goes through the setter so that the sample indices follow the new range.
    SetXRange(m_xDataMin, m_xDataMax);
    m_keepRangeInForce = 0;
    if (m_user != nullptr) {
        m_user->NeuerBereich(0);
        return;
    }
    InvalidateParent();
}

void CSpectrogramWnd::OnRButtonDown(UINT flags, CPoint point) {
    // Stored before anything else because the menu commands arrive later without a position;
    // SectionCommand and the layout command read it back.
    m_contextPoint = point;
    if ((flags & MK_CONTROL) != 0 && m_user != nullptr) {
        m_user->ContextAufruf(flags, ToScreen(point));
        return;
    }
    ShowContextMenu(point);
}

// States are set on a freshly loaded menu each time, so nothing has to be tracked between calls.
// MF_BYCOMMAND also finds items in nested submenus. The choice comes back to this window through
// OnCommand.
void CSpectrogramWnd::ShowContextMenu(CPoint client) {
    CMenu menu;
    if (!menu.Attach(::LoadMenuW(TrivoltDLL.hResource, MAKEINTRESOURCE(kContextMenu))))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup != nullptr) {
        for (KindCommand const& item : kKindCommands)
            popup->CheckMenuItem(item.command,
                                 MF_BYCOMMAND | (item.kind == ColourTableKind() ? MF_CHECKED : MF_UNCHECKED));
        popup->CheckMenuItem(CmdLeftRight, MF_BYCOMMAND | (m_orientation == 1 ? MF_CHECKED : MF_UNCHECKED));
        popup->CheckMenuItem(CmdBottomUp, MF_BYCOMMAND | (m_orientation == 0 ? MF_CHECKED : MF_UNCHECKED));
        popup->EnableMenuItem(CmdMarkerOn, MF_BYCOMMAND | (m_marker ? MF_GRAYED : MF_ENABLED));
        popup->EnableMenuItem(CmdMarkerOff, MF_BYCOMMAND | (m_marker ? MF_ENABLED : MF_GRAYED));
        CPoint const screen = ToScreen(client);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    }
    menu.DestroyMenu();
}

// Colour table commands are matched against kKindCommands first; commands not known here go to the
// base class.
BOOL CSpectrogramWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT const command = LOWORD(wParam);
    for (KindCommand const& item : kKindCommands)
        if (item.command == command) {
            SetColourTables(item.kind);
            return TRUE;
        }
    switch (command) {
    case CmdLoadTable:
        // If the user gives no table, the current one stays in use.
        if (AskUserColourTable())
            SetColourTables(User);
        return TRUE;
    case CmdRange: OpenRangeDialog(); return TRUE;
    case CmdLeftRight: SetOrientation(1); return TRUE;
    case CmdBottomUp: SetOrientation(0); return TRUE;
    case CmdMarkerOn:
    case CmdMarkerOff:
        m_marker = command == CmdMarkerOn;
        ShowMarker(m_marker);
        Invalidate();
        return TRUE;
    case CmdSectionHorizontal:
    case CmdSectionVertical:
    case CmdSectionBoth:
    case CmdSectionNone: SectionCommand(command); return TRUE;
    case CmdSectionAt: SectionsAt(); return TRUE;
    case CmdProperties:
        if (m_user != nullptr)
            m_user->EigenschaftenAufruf();
        return TRUE;
    case CmdEditLayout:
        if (m_user != nullptr)
            m_user->ContextAufruf(0, ToScreen(m_contextPoint));
        return TRUE;
    case CmdDataInfo:
        if (HasData()) {
            CString text;
            text.Format(L"%s Info:\n%d x %d\n[%5.2f ... %5.2f]", m_data->Name().GetString(),
                        static_cast<int>(m_data->ALen()), static_cast<int>(m_data->Kurve(0)->DLen()),
                        static_cast<double>(m_zFrom), static_cast<double>(m_zTo));
            AfxMessageBox(text, MB_ICONINFORMATION);
        }
        return TRUE;
    default: return CDibWindow::OnCommand(wParam, lParam);
    }
}

// Places sections through the point where the menu was opened; "none" needs no point and is
// handled before the position is checked.
void CSpectrogramWnd::SectionCommand(UINT command) {
    if (!HasData())
        return;
    if (command == CmdSectionNone) {
        if (m_user != nullptr)
            m_user->NeuerSchnitt(0.0f, 0.0f, -1, 0);
        else
            SetSections(0.0f, 0.0f, false, false);
        return;
    }
    float t = 0.0f, x = 0.0f;
    int curve = 0;
    if (!PixelToValues(m_contextPoint.x, m_contextPoint.y, t, x, curve))
        return;
    bool keepT = true;
    bool keepX = true;
    // Along t lies the horizontal axis for orientation 1; a horizontal section keeps the value
    // of the vertical axis.
    bool const tIsHorizontal = m_orientation == 1;
    if (command == CmdSectionHorizontal) {
        keepT = !tIsHorizontal;
        keepX = tIsHorizontal;
    } else if (command == CmdSectionVertical) {
        keepT = tIsHorizontal;
        keepX = !tIsHorizontal;
    }
    // NeuerSchnitt has no flags for the two directions, so an unwanted section is given a value
    // outside the data: with a minimum of 0, t becomes -10. SetSections gets the flags as well.
    if (!keepT)
        t = m_tDataMin - kOutside;
    if (!keepX)
        x = m_xDataMin - kOutside;
    if (m_user != nullptr)
        m_user->NeuerSchnitt(t, x, curve, 1);
    else
        SetSections(x, t, keepX, keepT);
}

// Takes the section position from a dialog, with the visible ranges as its limits. Without a user
// object, a value outside the visible range turns that section off: x 12 in a view of 0 to 10
// leaves the t section alone.
void CSpectrogramWnd::SectionsAt() {
    if (!HasData())
        return;
    CSpektrogrammSchnittDialog dialog(this);
    dialog.firstMin = m_tFrom;
    dialog.firstMax = m_tTo;
    dialog.firstUnit = m_tUnit;
    dialog.secondMin = m_xFrom;
    dialog.secondMax = m_xTo;
    dialog.secondUnit = m_xUnit;
    if (dialog.DoModal() != IDOK)
        return;
    float const t = dialog.firstValue;
    float const x = dialog.secondValue;
    if (m_user != nullptr)
        m_user->NeuerSchnitt(t, x, 0, 1);
    else
        SetSections(x, t, x >= m_xFrom && x <= m_xTo, t >= m_tFrom && t <= m_tTo);
}

// Key presses and releases go to the user object alone; without one they have no effect here.
void CSpectrogramWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (m_user != nullptr)
        m_user->KeyPressed(key, repeat, flags);
}

void CSpectrogramWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (m_user != nullptr)
        m_user->KeyReleased(key, repeat, flags);
}
