/*
 * Collects curves and point pairs in numbered source slots and draws them over the coordinate
 * system of the base grid. Sources enter signals into a slot; the slots hold bare pointers, which
 * GetMergedCurveList joins in slot order for drawing, scaling, export and cursor rows. A full
 * drawing first finds the grid whose plot area is used and the factors onto it, then reports the
 * data range, lets the base draw the axes and finally puts curves, markers and cursor lines on
 * top. The sample drawing methods rely on that area and on the merged count being set beforehand.
 * Mouse, keys and commands change the same state and ask for a new drawing, while legend, title
 * and cursor boxes are checked for existence before text goes to them.
 */
#include "graphic-modules/GSigCurvePlot.h"

#include "graphic-modules/GAutoscaler.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceSea.h"
#include "file-services/ExcelFileHelper.h"
#include "file-services/UnicodeFile.h"
#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "Sibrant/SigPairsList.h"

#include "graphic-modules/OrbelleWindows.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

IMPLEMENT_DYNCREATE(CGSigCurvePlot, CGScaleGrid)

namespace {

constexpr wchar_t kPlotStyleKey[] = L"_CGSigCurvePlot_PlotStyle";
constexpr wchar_t kLegendKey[] = L"_CGSigCurvePlot_Legende";
constexpr wchar_t kLegend2Key[] = L"_CGSigCurvePlot_Legende2";
// The mouse flag of the Shift key and the Home key.
constexpr UINT kPlotShiftHeld = 0x0004;
constexpr UINT kPlotHomeKey = 36;

// The bounds test alone: it does not tell whether the slot is registered. Negative numbers fail
// it, which matters because some methods take them to mean several slots.
bool SlotInRange(int slot) { return slot >= 0 && slot < CGSigCurvePlot::kSlots; }

}  // namespace

CGSigCurvePlot::CGSigCurvePlot() {
    SetSpecialMenuTextIDS(orbelle_text::Autoscale);
    SetZweidimensional(1);
    ResetFieldOfCurveLists();
}

// The values page may outlive the plot. The plot holds the link weakly, so it clears the back
// pointer only when the page still exists; otherwise the page would go on using a destroyed plot.
CGSigCurvePlot::~CGSigCurvePlot() {
    if (auto const link = m_cursorPage.lock())
        link->plot = nullptr;
}

// Markers belong to the grid's pool, and RemoveAllMarks frees them for reuse in one go. The slots'
// marker lists have to be emptied together with it, or they would later remove markers that
// meanwhile belong to somebody else.
void CGSigCurvePlot::ResetFieldOfCurveLists() {
    for (size_t i = 0; i < kSlots; ++i) {
        m_curves[i].clear();
        m_markers[i].clear();
        m_specialPoints[i] = nullptr;
        m_used[i] = false;
    }
    RemoveAllMarks();
    m_lowerArea = nullptr;
    m_upperArea = nullptr;
    // Slot 0 is in use from the start: RegisterSource does not hand it out and CancelSource
    // refuses it, so curves can be entered there without registration.
    m_used[0] = true;
}

// Only the names of the boxes are read here; PostCreate turns them into pointers.
void CGSigCurvePlot::Create(CString const& name, CModule* parent) {
    CGScaleGrid::Create(name, parent);
    EnableAutoscaleCheckboxes(true);
    LookupParams(lookup::read);
    ReadLineWidths();
}

void CGSigCurvePlot::ReadLineWidths() {
    // A count of zero is the mark for "no colour table". It is set first so that, when the table
    // cannot be read, ColourForIndex and GetCurveColor fall back to colour 0 instead of indexing
    // old entries.
    m_colourCount = 0;
    // The palette comes from the window library: without it there is no colour table.
    if (orbelle::GetOrbelleWindows() != nullptr)
        LookupColorTable(m_colours, m_thickness, m_colourCount);
    // Besides the three widths this reads the point limit, above which PenWidth changes to the
    // thinnest pen.
    LookupLinewidthValues(TheProjectSea(), m_lineWidths, &m_pointLimit, lookup::readonly);
}

// A single dash is what LookupParams writes for "no box", so it is treated like an empty name. The
// search starts at the top module, or at the plot itself when there is none; a module of that name
// which is not a text box gives null.
CGTextBox* CGSigCurvePlot::FindTextBox(CString const& name) {
    if (name.IsEmpty() || name == L"-")
        return nullptr;
    CGraphMod* top = TopGraphModule() != nullptr ? TopGraphModule() : this;
    return dynamic_cast<CGTextBox*>(top->FindModuleByName(name));
}

void CGSigCurvePlot::PostCreate() {
    CGScaleGrid::PostCreate();
    m_titleBox = FindTextBox(m_titleBoxName);
    m_legendBox = FindTextBox(m_legendBoxName);
    m_cursorBox = FindTextBox(m_cursorBoxName);
}

void CGSigCurvePlot::Save() {
    CGScaleGrid::Save();
    LookupParams(lookup::write);
}

// Deletes the three entries LookupParams works with and two pen width entries which it neither
// reads nor writes.
void CGSigCurvePlot::RemoveParams() {
    CGScaleGrid::RemoveParams();
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    for (wchar_t const* suffix :
         {L"_CGSigCurvePlot_PenWidth", L"_CGSigCurvePlot_2ndPenWidth", kPlotStyleKey, kLegendKey, kLegend2Key})
        sea->Delete(Key(suffix));
}

void CGSigCurvePlot::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    CGScaleGrid::LoadSettings(sea);
}

// Guards against boxes that were destroyed while the plot still holds their pointer: the result is
// the box when the searcher finds it, otherwise null. The pointer is not dereferenced here, so a
// stale one may be passed in.
CGraphMod* CGSigCurvePlot::Verified(CGraphMod* box, CGraphMod* searcher) {
    if (box == nullptr || searcher == nullptr)
        return nullptr;
    return searcher->VerifyGraphMod(0, box, 1) != 0 ? box : nullptr;
}

// Names up to the limit pass unchanged and unreported. A longer one is reported under its settings
// key and cut, so reading goes on with the shortened name.
void CGSigCurvePlot::CutBoxName(CString& name, wchar_t const* key) {
    if (name.GetLength() <= kBoxNameLength)
        return;
    if (CResourceSea* sea = TheSea())
        orbelle::ReportEntry(*sea, key, L"box name cut to 119 characters");
    name = name.Left(kBoxNameLength);
}

// Serves both directions. The locals start from the current members; in write mode they are what
// gets stored, in the other modes they receive the entries and are checked before a member takes
// them. Without a sea nothing happens and the members keep their values.
void CGSigCurvePlot::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    if (mode == lookup::write) {
        // Before writing, pointers to vanished boxes are dropped, so that a name is never fetched
        // through them; such a box is stored as a dash. The title box is searched from the plot,
        // the other two from the containing module if that is a graphic module.
        auto* parent = dynamic_cast<CGraphMod*>(ContainerModule());
        m_titleBox = Verified(m_titleBox, this);
        m_legendBox = Verified(m_legendBox, parent != nullptr ? parent : this);
        m_cursorBox = Verified(m_cursorBox, parent != nullptr ? parent : this);
        m_titleBoxName = m_titleBox != nullptr ? m_titleBox->Name() : CString(L"-");
        m_legendBoxName = m_legendBox != nullptr ? m_legendBox->Name() : CString(L"-");
        m_cursorBoxName = m_cursorBox != nullptr ? m_cursorBox->Name() : CString(L"-");
    }
    int plotStyle = m_plotStyle, pointStyle = m_pointStyle;
    float pointSize = m_pointSize;
    CString const styleKey = Key(kPlotStyleKey);
    orbelle::LookupSettings(sea, mode, styleKey, L"%d %d %f", &plotStyle, &pointStyle, &pointSize);
    int titleOn = m_titleOn, legendOn = m_legendOn;
    CString titleName = m_titleBoxName, legendName = m_legendBoxName;
    CString const legendKey = Key(kLegendKey);
    orbelle::LookupSettings(sea, mode, legendKey, L"%d %d %s %s", &titleOn, &legendOn, &titleName, &legendName);
    int condensed = m_condensed, cursorReadout = m_cursorReadout;
    // The third field of this entry is written as 0 and ignored on reading. It has to stay in the
    // format, or the box name behind it would be read from the wrong place.
    float reserved = 0.0F;
    CString cursorName = m_cursorBoxName;
    CString const legend2Key = Key(kLegend2Key);
    orbelle::LookupSettings(sea, mode, legend2Key, L"%d %d %f %s", &condensed, &cursorReadout, &reserved, &cursorName);
    if (mode == lookup::write)
        return;
    // The three style values are taken together or not at all: one value out of range leaves the
    // current style as it was, and the entry is reported.
    if (!SetPlotStyle(plotStyle, pointStyle, pointSize))
        orbelle::ReportEntry(*sea, styleKey, L"plot style, point style or point size out of range: not taken");
    // Any non-zero number in the settings counts as on and is stored as 1.
    m_titleOn = titleOn != 0 ? 1 : 0;
    m_legendOn = legendOn != 0 ? 1 : 0;
    m_condensed = condensed != 0 ? 1 : 0;
    m_cursorReadout = cursorReadout != 0 ? 1 : 0;
    CutBoxName(titleName, legendKey);
    CutBoxName(legendName, legendKey);
    CutBoxName(cursorName, legend2Key);
    m_titleBoxName = titleName;
    m_legendBoxName = legendName;
    m_cursorBoxName = cursorName;
}

// Accepts plot styles 0 to 3, point styles 0 to 2 and point sizes from 0 to 100. The size is
// tested as "not at least 0" because that form also refuses a value that is not a number, which
// would pass a plain "less than 0".
bool CGSigCurvePlot::SetPlotStyle(int plotStyle, int pointStyle, float pointSize) {
    if (plotStyle < 0 || plotStyle > 3 || pointStyle < 0 || pointStyle > 2 || !(pointSize >= 0.0F) ||
        pointSize > 100.0F)
        return false;
    m_plotStyle = plotStyle;
    m_pointStyle = pointStyle;
    m_pointSize = pointSize;
    return true;
}

long CGSigCurvePlot::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command == nullptr)
        return 0;
    // The cast does not check the type, so the sender must have stored a CSignal pointer. The slot
    // number travels in intArgument, and EnterCurve ignores a null curve or an unused slot.
    if (command->Is(L"EnterCurve")) {
        EnterCurve(static_cast<CSignal*>(command->pointerArgument), command->intArgument);
        return 0;
    }
    // Clears the curves and markers of the slots in use, then lets the grid handle the same
    // command for its own part.
    if (command->Is(L"TafelWischen")) {
        ResetContent(-1);
        CGScaleGrid::ProcessGMCommand(command, text);
        return 0;
    }
    if (command->Is(L"SetPlotLineWidths")) {
        ReadLineWidths();
        return 0;
    }
    return CGScaleGrid::ProcessGMCommand(command, text);
}

// ---- Drawing ----

namespace {

// Saves the drawing context and restores it at the end of the scope, early returns included. Clip
// regions and origins set in between therefore do not leak into later drawing. Copying is
// forbidden, because a second object would restore the same level again.
class SavedContext {
public:
    SavedContext(orbelle::OrbelleWindows& windows, CDC* dc)
        : m_windows(windows), m_dc(dc), m_saved(windows.SaveDC(dc)) {}
    ~SavedContext() { m_windows.RestoreDC(m_dc, m_saved); }
    SavedContext(SavedContext const&) = delete;
    SavedContext& operator=(SavedContext const&) = delete;

private:
    orbelle::OrbelleWindows& m_windows;
    CDC* m_dc;
    int m_saved;
};

// The runs of finite points: a sample that is not a number or infinite breaks the line.
template <typename Point>
void ForFiniteRuns(int from, int to, Point point, std::function<void(std::vector<CPoint> const&)> const& run) {
    // Holds the run being collected. With samples 1, 2, NaN, 4 the function is called twice, first
    // with two points and then with one; it is not called with an empty run. The range is
    // inclusive and must not end before from - 1, since its length is used as an unsigned size.
    std::vector<CPoint> points;
    points.reserve(static_cast<std::size_t>(to - from + 1));
    for (int i = from; i <= to; ++i) {
        CPoint p;
        if (point(i, p)) {
            points.push_back(p);
        } else if (!points.empty()) {
            run(points);
            points.clear();
        }
    }
    if (!points.empty())
        run(points);
}

}  // namespace

// The pair count is the smaller of the reported number and half the stored values, as a pair takes
// two values, so loops over it stay inside the data. The initialiser of pen reads count, so the
// class has to declare count before pen.
CGSigCurvePlot::PairPen::PairPen(CGSigCurvePlot& plot, CSigPairs const& pairs)
    : count(static_cast<int>(std::min(pairs.NPaare(), pairs.DLen() / 2))),
      pen(plot.PenWidth(pairs, static_cast<std::size_t>(count), colour)) {}

// Finds the samples worth drawing, as an inclusive index range, and their distance on the axis.
// The outputs i0 and i1 are set only on success; fewer than two samples in the range count as
// nothing to draw.
bool CGSigCurvePlot::DrawPreparation(CSigCurve const& curve, int& i0, int& i1, double& step) {
    long long const count = curve.DLen();
    if (count == 0)
        return false;
    long long first = 0, last = count - 1;
    if (auto const* ext = dynamic_cast<CSigCurveExt const*>(&curve)) {
        // A window beyond the samples is cut to them.
        first = std::max<long long>(first, ext->IMin());
        last = std::min<long long>(last, ext->IMax());
    }
    // A scale factor of 0 counts as 1, and its sign is ignored. The axis limits are divided by it
    // to reach the curve's own x values: with factor 2 and an axis from 0 to 10, the samples from
    // 0 to 5 are looked up and the step is twice XDelta().
    double const factor = curve.ScaleFactor() == 0.0F ? 1.0 : std::fabs(curve.ScaleFactor());
    double xmin = 0, xmax = 0, xstep = 0, ymin = 0, ymax = 0, ystep = 0;
    GetXYScaling(xmin, xmax, xstep, ymin, ymax, ystep);
    // One sample more is taken on either side, so that the line runs up to the edge of the plot
    // instead of ending at the last sample inside. ClipToRange cuts off what sticks out. The sums
    // are done in long long and stay within the limits found before.
    first = std::max<long long>(first, static_cast<long long>(curve.GetIndexA(static_cast<float>(xmin / factor))) - 1);
    last = std::min<long long>(last, static_cast<long long>(curve.GetIndexA(static_cast<float>(xmax / factor))) + 1);
    if (first >= last)
        return false;
    step = static_cast<double>(curve.XDelta()) * factor;
    // The negated test also refuses a step that is not a number.
    if (!(step > 0.0) || !std::isfinite(step))
        return false;
    i0 = static_cast<int>(first);
    i1 = static_cast<int>(last);
    return true;
}

// Returns the width in device units and hands the colour back through the reference. With a limit
// of 1000, a signal of 1000 points keeps its own width and one of 1001 gets 0, the thinnest pen,
// which keeps long curves quick to draw.
int CGSigCurvePlot::PenWidth(CSignal const& signal, std::size_t points, COLORREF& colour) {
    float width = 0.0F;
    colour = GetCurveColor(&signal, width);
    // A negative limit is raised to 0 first; converted directly it would become a huge unsigned
    // number and never take effect.
    return points > static_cast<std::size_t>(std::max(m_pointLimit, 0)) ? 0 : P(width);
}

// Maps a value to the area being drawn into, which DrawMe and DrawUpdate set beforehand. In
// another grid's area the tests are crossed: x is converted when this plot's Y axis is hidden, y
// when its X axis is hidden. With m_ax = 2 and m_bx = 1, an x of 3 becomes 7 on the other grid.
CPoint CGSigCurvePlot::AreaPoint(double x, double y) {
    CGScaleGrid* area = m_area != nullptr ? m_area : this;
    if (area != this) {
        if (IsYDisabled())
            x = m_ax * x + m_bx;
        if (IsXDisabled())
            y = m_ay * y + m_by;
    }
    return area->ScalePoint(x, y, true);
}

// Changes the clip region, and for another grid's area the origin too, without undoing it: the
// caller must hold a SavedContext. The inArea flag has to match the mapping of the points, true
// with AreaPoint and false with the plot's own ScalePoint, or the clip would lie elsewhere than
// the drawing.
void CGSigCurvePlot::ClipToRange(CDC* dc, bool inArea) {
    double xmin = 0, xmax = 0, xstep = 0, ymin = 0, ymax = 0, ystep = 0;
    CGScaleGrid* area = inArea && m_area != nullptr ? m_area : this;
    // Another grid's area: its origin for the drawing (the caller restores the context).
    if (area != this) {
        area->EnterPlotArea(dc);
        area->LeavePlotArea(dc);
    }
    area->GetXYScaling(xmin, xmax, xstep, ymin, ymax, ystep);
    // Device y grows downwards, and a mirrored axis swaps left and right, so the two corners can
    // come in any order; the rectangle is put in order before it is used for clipping.
    CRect rect(area->ScalePoint(xmin, ymin, true), area->ScalePoint(xmax, ymax, true));
    rect.NormalizeRect();
    orbelle::GetOrbelleWindows()->IntersectClipRect(dc, rect);
}

// The common frame for drawing a sampled curve: visible range, pen, saved context and clip, then
// the given function. The function is not called at all when DrawPreparation finds nothing to
// draw.
void CGSigCurvePlot::WithVisibleSamples(CDC* dc, CSigCurve const& curve, bool inArea, VisibleDrawing const& draw) {
    Visible visible;
    if (!DrawPreparation(curve, visible.i0, visible.i1, visible.step))
        return;
    visible.pen = PenWidth(curve, static_cast<std::size_t>(visible.i1 - visible.i0 + 1), visible.colour);
    SavedContext const saved(*orbelle::GetOrbelleWindows(), dc);
    ClipToRange(dc, inArea);
    draw(visible);
}

// Sample i stands at XMin() + i * step, counted from the first sample of the curve and not of the
// visible part. A sample that is not finite leaves a gap in the line.
void CGSigCurvePlot::DrawXYPlot(CDC* dc, CSigCurve const& curve) {
    WithVisibleSamples(dc, curve, true, [&](Visible const& v) {
        float const* values = curve.FData();
        double const x0 = curve.XMin();
        ForFiniteRuns(
            v.i0, v.i1,
            [&](int i, CPoint& p) {
                if (!std::isfinite(values[i]))
                    return false;
                p = AreaPoint(x0 + i * v.step, values[i]);
                return true;
            },
            [&](std::vector<CPoint> const& points) {
                orbelle::GetOrbelleWindows()->Polyline(dc, points, v.pen, v.colour);
            });
    });
}

// Style 0 is a cross, 1 a circle and 2 a square, each of m_pointSize across and centred on the
// point. Half the size is rounded to device units first, so the symbol stays symmetrical.
void CGSigCurvePlot::DrawXatPoint(CDC* dc, CPoint point, int penWidth, COLORREF colour) {
    orbelle::OrbelleWindows& windows = *orbelle::GetOrbelleWindows();
    int const h = P(m_pointSize / 2.0F);
    CRect const square(point.x - h, point.y - h, point.x + h, point.y + h);
    if (m_pointStyle == 0) {
        windows.Lines(dc,
                      {{square.TopLeft(), square.BottomRight()},
                       {CPoint(square.right, square.top), CPoint(square.left, square.bottom)}},
                      penWidth, colour);
    } else if (m_pointStyle == 1) {
        windows.EllipseOutline(dc, square, penWidth, colour);
    } else if (m_pointStyle == 2) {
        // The first corner is repeated at the end, as a polyline does not close itself.
        windows.Polyline(dc,
                         {square.TopLeft(), CPoint(square.right, square.top), square.BottomRight(),
                          CPoint(square.left, square.bottom), square.TopLeft()},
                         penWidth, colour);
    }
}

void CGSigCurvePlot::DrawCurvePoints(CDC* dc, CSigCurve const& curve) {
    WithVisibleSamples(dc, curve, false, [&](Visible const& v) {
        float const* values = curve.FData();
        for (int i = v.i0; i <= v.i1; ++i)
            if (std::isfinite(values[i]))
                DrawXatPoint(dc, ScalePoint(curve.XMin() + i * v.step, values[i], true), v.pen, v.colour);
    });
}

// Draws the pairs as symbols or as a line. With allPoints false and a NummerOH other than 0, only
// the piece at that number is drawn, which lets DrawUpdate add to an existing picture.
void CGSigCurvePlot::DrawXYPairs(CDC* dc, CSigPairs const& pairs, bool asLine, bool allPoints) {
    PairPen const use(*this, pairs);
    int const count = use.count;
    int const pen = use.pen;
    COLORREF const colour = use.colour;
    if (count == 0)
        return;
    orbelle::OrbelleWindows& windows = *orbelle::GetOrbelleWindows();
    int from = 0, to = count - 1;
    // NummerOH 3 selects the pairs with index 2 and 3, so it must lie between 1 and count - 1;
    // other non-zero values draw nothing. A value of 0, or a single pair, means the whole range.
    if (count > 1 && pairs.NummerOH() != 0 && !allPoints) {
        if (pairs.NummerOH() >= count || pairs.NummerOH() < 1)
            return;
        from = pairs.NummerOH() - 1;
        to = pairs.NummerOH();
    }
    SavedContext const saved(windows, dc);
    ClipToRange(dc, true);
    auto point = [&](int i, CPoint& p) {
        double const x = pairs.Punkt(static_cast<unsigned>(i)), y = pairs.Wert(static_cast<unsigned>(i));
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        p = AreaPoint(x, y);
        return true;
    };
    // A single pair has no line and is shown by its symbol even when lines are asked for.
    if (count == 1 || !asLine) {
        for (int i = from; i <= to; ++i) {
            CPoint p;
            if (point(i, p))
                DrawXatPoint(dc, p, pen, colour);
        }
        return;
    }
    ForFiniteRuns(from, to, point, [&](std::vector<CPoint> const& points) {
        // A pair standing alone between two gaps would vanish as a line of one point, so it gets a
        // symbol.
        if (points.size() == 1)
            DrawXatPoint(dc, points[0], pen, colour);
        else
            windows.Polyline(dc, points, pen, colour);
    });
}

// Draws a bar between the point and the base line, centred on the point and then moved by offset.
// With x = 100, width 10 and offset 3 it reaches from 98 to 108. Normalising lets values below the
// base hang downwards.
void CGSigCurvePlot::DrawBarAtPoint(CDC* dc, CPoint point, int base, int width, int offset, int penWidth,
                                    COLORREF colour) {
    CRect bar(point.x, point.y, point.x + width, base);
    bar.NormalizeRect();
    bar.OffsetRect(offset - width / 2, 0);
    orbelle::GetOrbelleWindows()->FilledRectangle(dc, bar, penWidth, colour, colour);
}

// Bars are half as wide as the distance between two samples; the other half is shared out so that
// several curves stand side by side. With a distance of 20 and two curves, the width is 10 and the
// shift 5: the first curve moves by 5, the last by 0.
void CGSigCurvePlot::DrawHistogramm(CDC* dc, CSigCurve const& curve, int k) {
    WithVisibleSamples(dc, curve, false, [&](Visible const& v) {
        CPoint const p0 = ScalePoint(0.0, 0.0, true);
        CPoint const p1 = ScalePoint(v.step, 0.0, true);
        int const d = p1.x - p0.x;
        int const w = d / 2;
        // The count comes from the latest GetMergedCurveList call, and k must be the position in
        // that same list, or the bars of different curves would fall on each other.
        int const n = std::max(m_mergedCount, 1);
        double const b = std::max(1.0, static_cast<double>(d - w) / n);
        int const offset = static_cast<int>(std::trunc((n - k - 1) * b));
        float const* values = curve.FData();
        for (int i = v.i0; i <= v.i1; ++i)
            if (std::isfinite(values[i]))
                DrawBarAtPoint(dc, ScalePoint(curve.XMin() + i * v.step, values[i], true), p0.y, w, offset, v.pen,
                               v.colour);
    });
}

void CGSigCurvePlot::DrawHistogramm(CDC* dc, CSigPairs const& pairs, int k) {
    PairPen const use(*this, pairs);
    if (use.count == 0)
        return;
    int const count = use.count;
    int const pen = use.pen;
    COLORREF const colour = use.colour;
    orbelle::OrbelleWindows& windows = *orbelle::GetOrbelleWindows();
    SavedContext const saved(windows, dc);
    ClipToRange(dc, false);
    // Pairs have no fixed distance, so the bar width is taken from the second line width instead.
    // At a width of 12 and three entries, the shifts are 8, 4 and 0; at least one unit is kept per
    // entry, however many there are.
    int const w = 6 * P(m_lineWidths[1]);
    int const n = std::max(m_mergedCount, 1);
    double const b = std::max(1.0, static_cast<double>(w) / n);
    int const offset = static_cast<int>(std::trunc((n - k - 1) * b));
    int const base = ScalePoint(0.0, 0.0, true).y;
    for (int i = 0; i < count; ++i) {
        double const x = pairs.Punkt(static_cast<unsigned>(i)), y = pairs.Wert(static_cast<unsigned>(i));
        if (std::isfinite(x) && std::isfinite(y))
            DrawBarAtPoint(dc, ScalePoint(x, y, true), base, w, offset, pen, colour);
    }
}

// Fills the space between two curves. The outline runs forwards along the lower curve and
// backwards along the upper one; taken in the same direction, it would cross itself. If either
// curve has no visible range, nothing is drawn.
void CGSigCurvePlot::DrawArea(CDC* dc, CSigCurve const& lower, CSigCurve const& upper, COLORREF line, COLORREF fill) {
    int l0 = 0, l1 = 0, u0 = 0, u1 = 0;
    double lowerStep = 0.0, upperStep = 0.0;
    if (!DrawPreparation(lower, l0, l1, lowerStep) || !DrawPreparation(upper, u0, u1, upperStep))
        return;
    std::vector<CPoint> outline;
    for (int i = l0; i <= l1; ++i)
        if (std::isfinite(lower.FData()[i]))
            outline.push_back(ScalePoint(lower.XMin() + i * lowerStep, lower.FData()[i], true));
    for (int i = u1; i >= u0; --i)
        if (std::isfinite(upper.FData()[i]))
            outline.push_back(ScalePoint(upper.XMin() + i * upperStep, upper.FData()[i], true));
    // Fewer than three points enclose no area.
    if (outline.size() < 3)
        return;
    outline.push_back(outline.front());
    orbelle::OrbelleWindows& windows = *orbelle::GetOrbelleWindows();
    SavedContext const saved(windows, dc);
    ClipToRange(dc, false);
    // The closed outline is filled as a polygon: crossing curves or a point on the outline cannot
    // let a fill run over the plot.
    windows.FillPolygon(dc, outline, fill);
    // The border is drawn after the filling, which would otherwise cover the inner half of the
    // line.
    std::vector<orbelle::LineSegment> segments;
    for (std::size_t i = 1; i < outline.size(); ++i)
        segments.emplace_back(outline[i - 1], outline[i]);
    windows.Lines(dc, segments, P(m_lineWidths[0]), line);
}

// Chooses the drawing by plot style and by the kind of signal; a signal that is neither a curve
// nor pairs is passed over. k is the position in the merged list and matters for bars only,
// allPoints for pairs only.
void CGSigCurvePlot::DrawEntry(CDC* dc, CSignal* signal, int k, bool allPoints) {
    auto* curve = dynamic_cast<CSigCurve*>(signal);
    auto* pairs = dynamic_cast<CSigPairs*>(signal);
    if (m_plotStyle == 3) {
        if (curve != nullptr)
            DrawHistogramm(dc, *curve, k);
        else if (pairs != nullptr)
            DrawHistogramm(dc, *pairs, k);
        return;
    }
    // Styles 0 and 2 draw lines, 1 and 2 symbols (lines first).
    for (bool const lines : {true, false}) {
        // Skips the pass that the style does not want: style 0 keeps the line pass, style 1 the
        // symbol pass, style 2 both. An unknown style draws nothing.
        if ((lines && m_plotStyle == 1) || (!lines && m_plotStyle == 0) || m_plotStyle < 0 || m_plotStyle > 2)
            continue;
        if (curve != nullptr && lines)
            DrawXYPlot(dc, *curve);
        else if (curve != nullptr)
            DrawCurvePoints(dc, *curve);
        else if (pairs != nullptr)
            DrawXYPairs(dc, *pairs, lines, allPoints);
    }
}

// When the plot draws into another grid's area, that grid is asked first, because the curves have
// to be drawn again whenever the ground under them is. Both questions are put inside a saved
// context, so changes to the clip or origin do not last.
int CGSigCurvePlot::RedrawNeeded(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || dc == nullptr)
        return 0;
    CGScaleGrid* area = nullptr;
    MyPlotArea(area);
    if (area != nullptr && area != this) {
        SavedContext const saved(*windows, dc);
        if (area->RedrawNeeded(dc) != 0)
            return 1;
    }
    SavedContext const saved(*windows, dc);
    return CGRectangle::RedrawNeeded(dc);
}

void CGSigCurvePlot::DrawMe(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || dc == nullptr)
        return;
    // The area and the factors onto it are found afresh for each drawing, as the positions and
    // ranges of both grids may have changed since the last one.
    m_area = nullptr;
    MyPlotArea(m_area);
    CalculateTransformation(m_area, m_ax, m_bx, m_ay, m_by);
    // The data bounds have to be reported before the base draws, since its axes, ticks and labels
    // depend on the ranges.
    DoAutomaticScale();
    std::vector<CSignal*> const merged = GetMergedCurveList();
    // The axes are named after the units of the first curve.
    if (!merged.empty())
        SetXYName(merged.front()->XUnit().prefixunit(), merged.front()->YUnit().prefixunit());
    CGScaleGrid::DrawMe(dc);
    if (RedrawNeeded(dc) == 0)
        return;
    EnterPlotArea(dc);
    // The filled area comes first, so that the curves stay visible on top of it. The lower curve
    // gives the colour of the border, the upper one that of the filling.
    if (m_lowerArea != nullptr && m_upperArea != nullptr)
        DrawArea(dc, *m_lowerArea, *m_upperArea, ColourForIndex(m_lowerArea->Color()),
                 ColourForIndex(m_upperArea->Color()));
    for (std::size_t k = 0; k < merged.size(); ++k)
        DrawEntry(dc, merged[k], static_cast<int>(k), true);
    // Special points follow the curves and are shown as symbols whatever the plot style is.
    for (std::size_t slot = 0; slot < kSlots; ++slot)
        if (m_used[slot] && m_specialPoints[slot] != nullptr)
            DrawXYPairs(dc, *m_specialPoints[slot], false, true);
    LeavePlotArea(dc);
    // A grid in the foreground has to be drawn once more here, because the curves have just
    // covered it.
    if (GridOn() != 0 && GridInForeground() != 0) {
        EnterPlotArea(dc);
        DrawGridlines(dc);
        LeavePlotArea(dc);
    }
    // Drawing into another grid's area, the plot's extra lines go there, mapped onto it.
    if (m_area != nullptr && m_area != this && (ExtraXOn() != 0 || ExtraYOn() != 0)) {
        m_area->EnterPlotArea(dc);
        if (ExtraXOn() != 0)
            m_area->DrawExtraGridlineX(dc, m_ax * ExtraLineX() + m_bx, AxisColor(), AxisPenWidth());
        if (ExtraYOn() != 0)
            m_area->DrawExtraGridlineY(dc, m_ay * ExtraLineY() + m_by, AxisColor(), AxisPenWidth());
        m_area->LeavePlotArea(dc);
    }
    // The cursor lines need the cursor readout or the values page. With a visible Y axis the full
    // set is drawn in the plot's own area.
    if ((m_cursorReadout != 0 || m_cursorPageShown) && !IsYDisabled()) {
        EnterPlotArea(dc);
        DrawCursorMarks(dc);
        LeavePlotArea(dc);
    } else if ((m_cursorReadout != 0 || m_cursorPageShown) && m_xFrozen != 0) {
        // Without a Y axis the frozen X stands in the area the plot draws into, mapped onto it.
        CGScaleGrid* area = m_area != nullptr ? m_area : this;
        area->EnterPlotArea(dc);
        area->DrawMarkerLine(dc, m_ax * m_cursorX + m_bx, GetLabelColor());
        area->LeavePlotArea(dc);
    }
    if (m_selecting) {
        // The rubber band, in the plot's own coordinates.
        windows->SetWindowOrg(dc, -P(XPos()), -P(YPos()));
        CRect band(m_selectionStart, m_selectionEnd);
        band.NormalizeRect();
        windows->FocusRect(dc, band);
    }
}

// Adds to the picture on the screen without clearing it: no axes, no new scaling, no cursor lines.
// Only extended curves with a non-zero CurveId() and pairs are drawn, the pairs with just their
// current piece.
void CGSigCurvePlot::DrawUpdate(CDC* dc) {
    if (orbelle::GetOrbelleWindows() == nullptr || dc == nullptr)
        return;
    m_area = nullptr;
    MyPlotArea(m_area);
    CalculateTransformation(m_area, m_ax, m_bx, m_ay, m_by);
    std::vector<CSignal*> const merged = GetMergedCurveList();
    EnterPlotArea(dc);
    // k counts the skipped signals too, so that bars land in the same places as in DrawMe.
    for (std::size_t k = 0; k < merged.size(); ++k) {
        auto const* ext = dynamic_cast<CSigCurveExt const*>(merged[k]);
        if ((ext != nullptr && ext->CurveId() != 0) || merged[k]->IsSigPairs())
            DrawEntry(dc, merged[k], static_cast<int>(k), false);
    }
    LeavePlotArea(dc);
    if (GridOn() != 0 && GridInForeground() != 0) {
        EnterPlotArea(dc);
        DrawGridlines(dc);
        LeavePlotArea(dc);
    }
}

// ---- Source slots ----

int CGSigCurvePlot::RegisterSource() {
    // The search begins at 1 because slot 0 is taken from the start; a result of 0 therefore means
    // that no slot is free.
    for (size_t i = 1; i < kSlots; ++i)
        if (!m_used[i]) {
            m_used[i] = true;
            return static_cast<int>(i);
        }
    return 0;
}

// A negative number releases the slots from 1 upwards, a positive one just that slot; slot 0
// cannot be released. The caller's variable is set to 0, so it no longer names a slot that may be
// given to another source.
void CGSigCurvePlot::CancelSource(int& slot) {
    if (slot == 0 || slot >= kSlots)
        return;
    int const first = slot < 0 ? 1 : slot;
    int const last = slot < 0 ? kSlots - 1 : slot;
    for (int s = first; s <= last; ++s) {
        // The markers must go while the slot still counts as used, since RemoveMarkers ignores an
        // unused one and they would stay on the plot. The curves are only forgotten, not deleted.
        RemoveMarkers(s);
        m_curves[static_cast<size_t>(s)].clear();
        m_used[static_cast<size_t>(s)] = false;
    }
    slot = 0;
    // With curves gone, the cached cursor rows and the known data bounds no longer hold; both are
    // declared invalid before the new scaling.
    MarkCursorListStale();
    InvalidateXBounds();
    InvalidateYBounds();
    PerformAutoscale();
}

// Empties slots but leaves them registered, so their sources can go on entering curves. Unlike in
// CancelSource, a negative number includes slot 0 here.
void CGSigCurvePlot::ResetContent(int slot) {
    if (slot >= kSlots)
        return;
    int const first = slot < 0 ? 0 : slot;
    int const last = slot < 0 ? kSlots - 1 : slot;
    for (int s = first; s <= last; ++s) {
        if (!SlotUsed(s))
            continue;
        m_curves[static_cast<size_t>(s)].clear();
        RemoveMarkers(s);
    }
    LegendeAktualisieren();
    InvalidateXBounds();
    InvalidateYBounds();
    PerformAutoscale();
}

// The slot keeps the pointer and not a copy, so the curve must stay alive until the slot is
// emptied. Scaling and legend are brought up to date at once; for many curves, the array and list
// forms do this once at the end.
void CGSigCurvePlot::EnterCurve(CSignal* curve, int slot) {
    if (curve == nullptr || !SlotUsed(slot))
        return;
    m_curves[static_cast<size_t>(slot)].push_back(curve);
    PerformAutoscale();
    LegendeAktualisieren();
}

// The quick way in, without scaling or legend. It checks just the range of the slot number: a
// curve put into an unregistered slot stays invisible, as GetMergedCurveList passes that slot
// over.
void CGSigCurvePlot::EnterCurveDirect(CSignal* curve, int slot) {
    if (curve != nullptr && SlotInRange(slot)) {
        m_curves[static_cast<size_t>(slot)].push_back(curve);
        MarkCursorListStale();
    }
}

void CGSigCurvePlot::EnterCurveArray(CSigCurveArray* curves, int slot) {
    if (curves == nullptr || curves->ALen() == 0 || !SlotUsed(slot))
        return;
    // Gaps in the array are skipped. The curves are noted one by one and the array itself is not
    // kept, so later additions to it do not show up.
    for (unsigned i = 0; i < curves->ALen(); ++i)
        if (CSigCurve* curve = curves->Kurve(i))
            m_curves[static_cast<size_t>(slot)].push_back(curve);
    PerformAutoscale();
    LegendeAktualisieren();
}

void CGSigCurvePlot::EnterCurveList(CSigPairsList* list, int slot) {
    if (list == nullptr || list->IsEmpty() || !SlotUsed(slot))
        return;
    // GetNext moves the position on as well as returning the entry, so the loop needs no step of
    // its own. Entries that are not pairs are left out.
    for (POSITION position = list->GetHeadPosition(); position != nullptr;)
        if (auto* pairs = dynamic_cast<CSigPairs*>(list->GetNext(position)))
            m_curves[static_cast<size_t>(slot)].push_back(pairs);
    PerformAutoscale();
    LegendeAktualisieren();
}

// DrawMe fills the area only when both curves are set, so passing null for either one switches it
// off. The pointers are kept as they are and nothing is redrawn here.
void CGSigCurvePlot::EnterAreaCurves(CSigCurve* lower, CSigCurve* upper) {
    m_lowerArea = lower;
    m_upperArea = upper;
}

// One set of points per slot: a new one replaces the old. Null or an empty set changes nothing and
// so does not remove the old points.
void CGSigCurvePlot::EnterSpecialPoints(CSigPairs* points, int slot) {
    if (points == nullptr || points->XLen() == 0 || !SlotUsed(slot))
        return;
    m_specialPoints[static_cast<size_t>(slot)] = points;
}

// A limit of 0 makes it a single marker instead of a harmonic series.
void CGSigCurvePlot::EnterMarker(int slot, double x, CString const& text, int colourIndex) {
    EnterOrderMarker(slot, x, 0.0, text, colourIndex);
}

void CGSigCurvePlot::EnterOrderMarker(int slot, double x, double limit, CString const& text, int colourIndex) {
    if (!SlotUsed(slot) || !std::isfinite(x) || !std::isfinite(limit))
        return;
    // The marker comes from the grid's pool and stays the grid's property. The slot merely notes
    // it, so that RemoveMarkers can give back exactly the markers of this source.
    if (CUserLabel* marker = SetNewMark(x, text, ColourForIndex(colourIndex), limit))
        m_markers[static_cast<size_t>(slot)].push_back(marker);
}

void CGSigCurvePlot::RemoveMarkers(int slot) {
    if (!SlotUsed(slot))
        return;
    // The grid gives removed markers out again: the list lets go of them too.
    for (CUserLabel* marker : m_markers[static_cast<size_t>(slot)])
        RemoveMark(marker);
    m_markers[static_cast<size_t>(slot)].clear();
}

// Moves a source behind the highest used slot, so that its curves come last in the merged list and
// are drawn over the others. With slots 0 to 3 in use, slot 1 becomes slot 4 and 1 is free again.
// The caller's number changes; if the last slot is taken already, nothing moves.
void CGSigCurvePlot::DrawLast(int& slot) {
    if (slot < 1 || slot >= kSlots)
        return;
    int highest = 0;
    for (int s = kSlots - 1; s >= 1; --s)
        if (m_used[static_cast<size_t>(s)]) {
            highest = s;
            break;
        }
    int const target = highest + 1;
    if (target >= kSlots || target == slot)
        return;
    auto const from = static_cast<size_t>(slot);
    auto const to = static_cast<size_t>(target);
    m_used[from] = false;
    // Curves and markers are moved by pointer. The markers stay active in the grid, so no
    // RemoveMark is needed.
    m_curves[to].insert(m_curves[to].end(), m_curves[from].begin(), m_curves[from].end());
    m_markers[to].insert(m_markers[to].end(), m_markers[from].begin(), m_markers[from].end());
    m_curves[from].clear();
    m_markers[from].clear();
    slot = target;
    m_used[to] = true;
}

std::vector<CSignal*> CGSigCurvePlot::GetMergedCurveList() {
    std::vector<CSignal*> merged;
    // Joins the curves of the used slots in slot order, which is also the drawing order. The call
    // renews m_mergedCount, by which the bars are spread.
    for (size_t s = 0; s < kSlots; ++s)
        if (m_used[s])
            merged.insert(merged.end(), m_curves[s].begin(), m_curves[s].end());
    m_mergedCount = static_cast<int>(merged.size());
    return merged;
}

// ---- Colours, widths, scaling ----

COLORREF CGSigCurvePlot::ColourForIndex(int index) const {
    // Without a colour table the result is 0, black. An index outside the table gives the first
    // colour; it is not wrapped round as in GetCurveColor.
    if (m_colourCount <= 0)
        return 0;
    return index >= 0 && index < m_colourCount ? m_colours[index] : m_colours[0];
}

float CGSigCurvePlot::LineWidth(int thicknessClass) const {
    // Classes from 1 on wrap round the three widths; lower ones are thin.
    int const number = thicknessClass < 1 ? 0 : (thicknessClass - 1) % 3;
    return m_lineWidths[number];
}

COLORREF CGSigCurvePlot::GetCurveColor(CSignal const* signal, float& width) const {
    // Signals that are neither curves nor pairs, and null, use the first colour of the table.
    int const index = signal != nullptr && (signal->IsSigCurveAny() || signal->IsSigPairs()) ? signal->Color() : 0;
    if (m_colourCount <= 0) {
        width = LineWidth(1);
        return 0;
    }
    // A negative index counts from the end of the table.
    int const entry = ((index % m_colourCount) + m_colourCount) % m_colourCount;
    width = LineWidth(m_thickness[entry]);
    return m_colours[entry];
}

namespace {

template <typename Range>
bool FindRange(std::vector<CSignal*> const& signals, double& lo, double& hi, Range range) {
    // Tells whether a usable range has been found yet. The first one sets lo and hi, so what the
    // caller put there has no influence; the others widen it, 0 to 5 and 2 to 9 giving 0 to 9.
    bool asked = false;
    for (CSignal* signal : signals) {
        if (signal->XLen() == 0)
            continue;
        float a = 0.0F, b = 0.0F;
        range(*signal, a, b);
        // A single bad range would spoil the result for all signals, so it is left out.
        if (!std::isfinite(a) || !std::isfinite(b))
            continue;
        if (!asked) {
            lo = a;
            hi = b;
            asked = true;
            continue;
        }
        lo = std::min<double>(lo, a);
        hi = std::max<double>(hi, b);
    }
    // A range without width, such as that of a constant curve, counts as not found. The outputs
    // may have been written even so, and callers must go by the result.
    return asked && hi > lo;
}

}  // namespace

bool CGSigCurvePlot::FindeXBereich(double& lo, double& hi) {
    return FindRange(GetMergedCurveList(), lo, hi,
                     [](CSignal const& signal, float& a, float& b) { signal.GetXRange(a, b); });
}

bool CGSigCurvePlot::FindeYBereich(double& lo, double& hi) {
    return FindRange(GetMergedCurveList(), lo, hi,
                     [](CSignal const& signal, float& a, float& b) { signal.GetYRange(a, b); });
}

// Passes the data range on to the grid as bounds while automatic scaling is requested. The axes
// are judged separately: if one has no usable range, its earlier bounds remain.
void CGSigCurvePlot::DoAutomaticScale() {
    if (!m_autoscaleRequest)
        return;
    double lo = 0.0, hi = 0.0;
    if (FindeXBereich(lo, hi))
        SetXBounds(lo, hi);
    if (FindeYBereich(lo, hi))
        SetYBounds(lo, hi);
}

// ---- Selection and keys ----

void CGSigCurvePlot::OnBtnDown(UINT flags, CPoint point) {
    // A selection needs the Shift key for its whole length; a press without it ends one that is
    // still open.
    if ((flags & kPlotShiftHeld) == 0) {
        if (m_selecting)
            SelektionAbgebrochen();
        return;
    }
    // The outcome of a selection goes to the registered users, so without them none is started.
    if (Users().empty())
        return;
    m_selecting = true;
    // The band is kept relative to the plot's own corner, in the same coordinates GetPosition is
    // called with.
    m_selectionStart = point - CPoint(P(XPos()), P(YPos()));
    m_selectionEnd = m_selectionStart;
}

void CGSigCurvePlot::OnMouseMove(UINT flags, CPoint point) {
    float x = 0.0F, y = 0.0F;
    // The cursor position is brought up to date first, during a selection too, so the readout does
    // not stop.
    GetPosition(point - CPoint(P(XPos()), P(YPos())), x, y);
    SetMousePosition(x, y);
    if (!m_selecting) {
        // The cursor lines follow the mouse.
        if (m_cursorPageShown)
            Invalidate(0);
        return;
    }
    if ((flags & kPlotShiftHeld) == 0) {
        SelektionAbgebrochen();
        return;
    }
    // Only what the old and the new band cover is drawn again, a little grown for the rounding to
    // pixels.
    CPoint const origin(P(XPos()), P(YPos()));
    CPoint const end = point - origin;
    // The rectangle spans the start, the old end and the new end. With a start at 10, an old end
    // at 50 and a new one at 30 it covers 10 to 50, which also wipes out the part of the band that
    // has shrunk away. The old end must therefore be replaced only afterwards.
    CRect both(std::min({m_selectionStart.x, m_selectionEnd.x, end.x}),
               std::min({m_selectionStart.y, m_selectionEnd.y, end.y}),
               std::max({m_selectionStart.x, m_selectionEnd.x, end.x}),
               std::max({m_selectionStart.y, m_selectionEnd.y, end.y}));
    m_selectionEnd = end;
    // Back to the coordinates of the mouse point, since the top module is the one that gets the
    // rectangle.
    both.OffsetRect(origin);
    both.InflateRect(P(kBandMargin), P(kBandMargin));
    if (CGraphMod* top = TopGraphModule(); top != nullptr && top != this && !IsDrawing())
        top->InvalidateRect(&both, 0);
}

void CGSigCurvePlot::OnBtnUp(UINT flags, CPoint) {
    if (!m_selecting)
        return;
    // Letting go of Shift before the button gives the selection up.
    if ((flags & kPlotShiftHeld) != 0)
        SelektionAusgefuehrt();
    else
        SelektionAbgebrochen();
}

void CGSigCurvePlot::OnMouseLeave(UINT) {
    if (m_selecting)
        SelektionAbgebrochen();
}

void CGSigCurvePlot::SelektionAbgebrochen() {
    m_selecting = false;
    Invalidate(1);
}

void CGSigCurvePlot::SelektionAusgefuehrt() {
    // Cleared first, so that a drawing started by one of the users below no longer shows the band.
    m_selecting = false;
    CRect band(m_selectionStart, m_selectionEnd);
    band.NormalizeRect();
    // A click without movement gives a band of no size; it is widened to one unit so that it still
    // covers a range of values.
    if (band.Width() == 0)
        band.right = band.left + 1;
    if (band.Height() == 0)
        band.bottom = band.top + 1;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The top of the band belongs to the larger y, so y1 is the upper and y2 the lower value. That
    // is why the array for the users holds y2 before y1, and why both selection tests expect this
    // order.
    GetPosition(band.TopLeft(), x1, y1);
    GetPosition(band.BottomRight(), x2, y2);
    // On a mirrored axis the left edge has the larger value; after the swap, x1 is the smaller one
    // again.
    if (MirrorX())
        std::swap(x1, x2);
    double range[4] = {x1, x2, y2, y1};
    // A user may unregister while it is told: each is told from a copy.
    std::vector<CGraphModUser*> const users = Users();
    // In the opening and closing messages the number is the position of the user in the list; in
    // the messages about a selected signal it is the slot.
    for (std::size_t u = 0; u < users.size(); ++u)
        users[u]->OnMessageFromGraphMod(static_cast<unsigned long>(u), range, L"BeginnKurvenPlotSelektion", this);
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (!m_used[slot])
            continue;
        for (CSignal* signal : m_curves[slot]) {
            auto const* ext = dynamic_cast<CSigCurveExt const*>(signal);
            auto const* pairs = dynamic_cast<CSigPairs const*>(signal);
            bool const selected = (ext != nullptr && KurveIstSelektiert(*ext, x1, x2, y1, y2)) ||
                                  (pairs != nullptr && KurveIstSelektiert(*pairs, x1, x2, y1, y2));
            if (selected)
                for (CGraphModUser* user : users)
                    user->OnMessageFromGraphMod(static_cast<unsigned long>(slot), signal, L"KurvenPlotSelektion", this);
        }
    }
    for (std::size_t u = 0; u < users.size(); ++u)
        users[u]->OnMessageFromGraphMod(static_cast<unsigned long>(u), nullptr, L"EndeKurvenPlotSelektion", this);
    Invalidate(1);
}

// A curve is selected when the band overlaps its x range and also the y range it covers within the
// band. For y values from 0 to 5 and a band from 4 to 8, 8 > 0 and 4 < 5 hold, so it is selected
// even though the band reaches beyond it.
bool CGSigCurvePlot::KurveIstSelektiert(CSigCurveExt const& curve, double x1, double x2, double y1, double y2) {
    if (!(x1 <= curve.VMax() && x2 >= curve.VMin()) || curve.DLen() == 0)
        return false;
    // The band is given in axis values and has to be divided by the scale factor to reach the
    // curve's own x values; 0 counts as 1 again.
    double const f = curve.ScaleFactor() == 0.0F ? 1.0 : 1.0 / curve.ScaleFactor();
    // Both limits begin as not a number. If they are not filled in, the comparisons below are
    // false and the curve is not selected.
    float lo = std::numeric_limits<float>::quiet_NaN(), hi = lo;
    curve.GetYRangeX(lo, hi, static_cast<float>(x1 * f), static_cast<float>(x2 * f));
    return y1 > lo && y2 < hi;
}

// One pair inside the band, edges included, is enough. Failing that, the middle between
// neighbouring pairs is tested, so that a band laid over a line between two points can hit it:
// with pairs at x = 0 and 10 and a band from 4 to 6, the value at 5 decides.
bool CGSigCurvePlot::KurveIstSelektiert(CSigPairs const& pairs, double x1, double x2, double y1, double y2) {
    unsigned const count = std::min(pairs.NPaare(), pairs.DLen() / 2);
    auto inside = [&](double x, double y) { return x1 <= x && x <= x2 && y2 <= y && y <= y1; };
    for (unsigned i = 0; i < count; ++i)
        if (inside(pairs.Punkt(i), pairs.Wert(i)))
            return true;
    // The value between two pairs is asked for only when they are in rising or falling order.
    if (!pairs.IstSortiert() && !pairs.IstInversSortiert())
        return false;
    for (unsigned i = 1; i < count; ++i) {
        float const middle = (pairs.Punkt(i - 1) + pairs.Punkt(i)) / 2.0F;
        if (inside(middle, pairs.WertBei(middle)))
            return true;
    }
    return false;
}

// Home shows the whole data range; other keys are left to the grid. An axis that follows another
// grid is not touched, nor is one without a usable data range.
bool CGSigCurvePlot::OnArrowKey(UINT key, UINT flags) {
    if (key != kPlotHomeKey)
        return CGScaleGrid::OnArrowKey(key, flags);
    double lo = 0.0, hi = 0.0;
    if (XAxis().source == nullptr && FindeXBereich(lo, hi)) {
        float step = 0, from = 0, to = 0;
        CGAutoscaler::SetFinerAreaAndScaling(static_cast<float>(lo), static_cast<float>(hi), step, from, to);
        // The ends are found in rising order and have to be turned round for a mirrored X axis.
        if (MirrorX())
            std::swap(from, to);
        SetXScaling(from, to, step);
    }
    if (YAxis().source == nullptr && FindeYBereich(lo, hi)) {
        float step = 0, from = 0, to = 0;
        CGAutoscaler::SetAreaAndScaling(static_cast<float>(lo), static_cast<float>(hi), step, from, to);
        SetYScaling(from, to, step);
    }
    Invalidate(1);
    // Comes after the new ranges are set, so that grids following this one take over the final
    // values.
    CallUpdateAttachedScales();
    return true;
}

void CGSigCurvePlot::OnSpecial(CPoint) {
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"The scale dialog");
    if (windows == nullptr)
        return;
    // The dialog works on copies, so cancelling it leaves the scaling as it was. It also gets the
    // data range of an axis where there is one, and is told which axes follow another grid.
    orbelle::PlotScaleValues values;
    double xmin = 0, xmax = 0, xstep = 0, ymin = 0, ymax = 0, ystep = 0;
    GetXYScaling(xmin, xmax, xstep, ymin, ymax, ystep);
    auto fill = [](orbelle::PlotScaleValues::Axis& axis, bool attached, double from, double to, double step) {
        axis.attached = attached;
        axis.from = static_cast<float>(from);
        axis.to = static_cast<float>(to);
        axis.step = static_cast<float>(step);
    };
    fill(values.x, XAxis().source != nullptr, xmin, xmax, xstep);
    fill(values.y, YAxis().source != nullptr, ymin, ymax, ystep);
    double lo = 0.0, hi = 0.0;
    if (FindeXBereich(lo, hi)) {
        values.x.dataFrom = static_cast<float>(lo);
        values.x.dataTo = static_cast<float>(hi);
    }
    if (FindeYBereich(lo, hi)) {
        values.y.dataFrom = static_cast<float>(lo);
        values.y.dataTo = static_cast<float>(hi);
    }
    if (!windows->RunPlotScaleDialog(values))
        return;
    if (MirrorX())
        std::swap(values.x.from, values.x.to);
    SetXYScaling(values.x.from, values.x.to, values.x.step, values.y.from, values.y.to, values.y.step);
}

// ---- Export ----

bool CGSigCurvePlot::ExportDatenAlsHtmlAusfuehren() {
    // Writes one table per signal in drawing order. The result is false when the user cancels or
    // the file cannot be created.
    std::vector<CSignal*> const merged = GetMergedCurveList();
    CString path;
    CString const proposal = UserIfName() + L".htm";
    if (!CExcelFileHelper::AskForHtmlFilename(path, proposal.Left(259), nullptr, nullptr))
        return false;
    CUnicodeFile file;
    CExcelFileHelper html(file);
    if (!html.CreateExcelFile(path, UserIfName(), nullptr))
        return false;
    constexpr wchar_t kRight[] = L"align=\"right\"";
    for (std::size_t n = 0; n < merged.size(); ++n) {
        CSignal const& signal = *merged[n];
        auto const* ext = dynamic_cast<CSigCurveExt const*>(&signal);
        auto const* curve = dynamic_cast<CSigCurve const*>(&signal);
        auto const* pairs = dynamic_cast<CSigPairs const*>(&signal);
        CString heading = (ext != nullptr || pairs != nullptr) && !signal.ExtName().IsEmpty() ? signal.ExtName()
                                                                                              : CString(signal.Name());
        // A signal without any name is headed by its position, counted from 1.
        if (heading.IsEmpty())
            heading.Format(L"%d", static_cast<int>(n + 1));
        html.WriteChapterHeader(heading, 2);
        html.WriteTableStart();
        html.WriteText(L"<tr bgcolor=\"#d8d8d8\"> ");
        html.WriteTableCell(L"n", kRight);
        html.WriteTableCell(signal.XUnit().prefixunit(), kRight);
        html.WriteTableCell(signal.YUnit().prefixunit(), kRight);
        html.WriteLine(L"</tr>");
        auto row = [&html](int index, float x, float y) {
            html.WriteText(L"<tr>");
            html.WriteTableCellInt(index);
            html.WriteTableCell(x);
            html.WriteTableCell(y);
            html.WriteLine(L"</tr>");
        };
        if (curve != nullptr) {
            // A window is cut to the samples there are.
            int const count = static_cast<int>(curve->DLen());
            int const first = ext != nullptr ? std::max(ext->IMin(), 0) : 0;
            int const last = ext != nullptr ? std::min(ext->IMax(), count - 1) : count - 1;
            float const x0 = ext != nullptr ? ext->VMin() : curve->XMin();
            // Two counters run side by side: i is the index of the sample and is printed, j counts
            // from the start of the window, because the x value there is VMin(). A window from
            // index 100 thus begins with row number 100 at x = VMin().
            for (int i = first, j = 0; i <= last; ++i, ++j)
                row(i, x0 + static_cast<float>(j) * curve->XDelta(), curve->FData()[i]);
        } else if (pairs != nullptr) {
            // Used here for the checked number of pairs, not for the pen.
            PairPen const use(*this, *pairs);
            for (int i = 0; i < use.count; ++i)
                row(i, pairs->Punkt(static_cast<unsigned>(i)), pairs->Wert(static_cast<unsigned>(i)));
        }
        html.WriteTableEnd();
        html.WriteLine(L"<br/>");
    }
    html.CloseExcelFile();
    return true;
}

// ---- Title and legend ----

void CGSigCurvePlot::SetPlotTitle(CString title, bool force) {
    // Does nothing when the title is switched off, unless forced. The box is verified before each
    // use and forgotten once it is gone.
    if (m_titleOn == 0 && !force)
        return;
    m_titleBox = Verified(m_titleBox, this);
    if (m_titleBox == nullptr)
        return;
    CGraphModCommand command(L"SetTextStr", 1);
    // The command carries a bare pointer into the local string, which is valid only until this
    // method returns.
    command.pointerArgument = const_cast<wchar_t*>(title.GetString());
    command.intArgument = 1;
    m_titleBox->ProcessGMCommand(&command, nullptr);
}

void CGSigCurvePlot::SetLegendenBox(CGTextBox* box) {
    // The old box, when it still exists, loses this plot's keys.
    if (auto* keys = dynamic_cast<CGKeysTextBox*>(Verified(m_legendBox, this)); keys != nullptr && keys != box)
        keys->ClearKeys(this);
    m_legendBox = box;
}

void CGSigCurvePlot::SetTitleBox(CGTextBox* box) { m_titleBox = box; }

void CGSigCurvePlot::SetCursorBox(CGTextBox* box) {
    // If the former box has vanished in the meantime, the readout is switched off and is not
    // carried over to the new box. Having had no box before leaves it as it is.
    if (m_cursorBox != nullptr && Verified(m_cursorBox, this) == nullptr)
        m_cursorReadout = 0;
    m_cursorBox = box;
}

void CGSigCurvePlot::LegendeAktualisieren() {
    // Stands before the early return because the cursor rows depend on the curves even when there
    // is no legend to fill.
    MarkCursorListStale();
    m_legendBox = Verified(m_legendBox, this);
    if (m_legendOn == 0 || m_legendBox == nullptr)
        return;
    // A keys box gets one coloured entry per signal, and only this plot's former entries are
    // removed, so that several plots can share it. Another text box gets one plain text that
    // replaces its content.
    auto* keys = m_legendBox->SupportsDataSource(2) != 0 ? dynamic_cast<CGKeysTextBox*>(m_legendBox) : nullptr;
    if (keys != nullptr)
        keys->ClearKeys(this);
    CString legend;
    CString previousText;
    int previousColour = 0;
    bool first = true;
    for (size_t s = 0; s < kSlots; ++s) {
        if (!m_used[s])
            continue;
        for (CSignal* signal : m_curves[s]) {
            bool const extended = dynamic_cast<CSigCurveExt*>(signal) != nullptr || signal->IsSigPairs();
            CString const name = extended && !signal->ExtName().IsEmpty() ? signal->ExtName() : CString(signal->Name());
            CString entry;
            entry.Format(L"%s\r\n", name.GetString());
            // Condensing drops an entry that equals the one directly before it in text and colour.
            // Of the entries A, A, B, A in one colour, A, B, A remain.
            if (m_condensed != 0 && !first && entry == previousText && signal->Color() == previousColour)
                continue;
            first = false;
            previousText = entry;
            previousColour = signal->Color();
            if (keys != nullptr)
                keys->AddColorIndexKey(entry, signal->Color(), this, false);
            else
                legend += entry;
        }
    }
    if (keys == nullptr) {
        CGraphModCommand command(L"SetTextStr", 1);
        command.pointerArgument = const_cast<wchar_t*>(legend.GetString());
        m_legendBox->ProcessGMCommand(&command, nullptr);
    }
    m_legendBox->Invalidate(1);
}

// ---- Cursor ----

void CGSigCurvePlot::SetMousePosition(float x, float y) {
    m_cursorY = y;
    if (m_xFrozen == 0)
        m_cursorX = x;
    // An open values page takes the move when its posted update arrives, and the box with it.
    if (auto const link = m_cursorPage.lock(); link != nullptr && link->open && link->open()) {
        if (link->moved)
            link->moved();
        return;
    }
    if (m_cursorReadout == 0)
        return;
    m_cursorBox = Verified(m_cursorBox, this);
    WritePositionToBox(m_cursorBox);
}

void CGSigCurvePlot::WriteListToCursorBox() {
    m_cursorBox = Verified(m_cursorBox, this);
    WriteListToBox(m_cursorBox);
}

void CGSigCurvePlot::SetCursorPageShown(bool shown) {
    // The marks are removed only on the change from shown to hidden, so repeated calls with the
    // same value have no further effect.
    bool const hidden = m_cursorPageShown && !shown;
    m_cursorPageShown = shown;
    if (hidden)
        RemoveCursorMarks();
}

// The rows are not rebuilt here but at the next CursorRows call. They hold bare curve pointers, so
// code that takes curves out of the slots must get here before the rows are read again.
void CGSigCurvePlot::MarkCursorListStale() {
    m_cursorListStale = true;
    if (auto const link = m_cursorPage.lock(); link != nullptr && link->listStale)
        link->listStale();
}

// The link is shared with the page and points back to the plot. Null detaches the page.
void CGSigCurvePlot::SetCursorPageLink(std::shared_ptr<CursorPageLink> const& link) {
    if (link != nullptr)
        link->plot = this;
    m_cursorPage = link;
}

std::vector<CGSigCurvePlot::CursorRow> const& CGSigCurvePlot::CursorRows() {
    // Curves and texts are collected only after a change, while the values below are worked out at
    // each call for the present cursor position. The reference returned is to the plot's own list,
    // which the next call changes.
    if (m_cursorListStale) {
        m_cursorRows.clear();
        for (CSignal* signal : GetMergedCurveList()) {
            CString text = signal->Name();
            if (!signal->ExtName().IsEmpty())
                text = text.IsEmpty() ? signal->ExtName() : text + L" (" + signal->ExtName() + L")";
            // Each row goes in front of the one before.
            m_cursorRows.insert(m_cursorRows.begin(), CursorRow{signal, text.Left(kCursorTextLength), CString()});
        }
        m_cursorListStale = false;
    }
    for (CursorRow& row : m_cursorRows) {
        // Outside the curve's range, or without a finite cursor position, a dash takes the place
        // of the value; GetValue is not asked there. A value of 3.14159 becomes 3.14, padded to
        // five characters.
        if (std::isfinite(m_cursorX) && row.curve->IsInRange(m_cursorX))
            row.value.Format(L"%5.2f", static_cast<double>(row.curve->GetValue(m_cursorX)));
        else
            row.value = L"\u2014";
    }
    return m_cursorRows;
}

namespace {

CString PositionLine(CGSigCurvePlot const& plot) {
    CString line;
    line.Format(L"%s: %5.2f %s", OrbelleLoadString(58).GetString(), static_cast<double>(plot.CursorX()),
                plot.XUnit().GetString());
    return line;
}

void WriteLines(CGraphMod& box, std::vector<std::pair<CString, int>> const& lines) {
    // The keys box has to be tried first: it is a text box too and would otherwise lose its
    // colours in the plain branch. Its entries are made without an owner, and so ClearKeys is
    // called without one.
    if (auto* keys = dynamic_cast<CGKeysTextBox*>(&box)) {
        keys->ClearKeys(nullptr);
        for (auto const& [text, colour] : lines)
            keys->AddColorIndexKey(text, colour, nullptr, false);
        keys->AddKeysCompleted();
    } else if (auto* text = dynamic_cast<CGTextBox*>(&box)) {
        CString all;
        for (std::size_t i = 0; i < lines.size(); ++i)
            all += (i > 0 ? L"\r\n" : L"") + lines[i].first;
        text->SetTextStr(all);
    }
    box.Invalidate(1);
}

}  // namespace

void CGSigCurvePlot::WritePositionToBox(CGraphMod* box) {
    if (box != nullptr)
        WriteLines(*box, {{PositionLine(*this), 0}});
}

// The cursor position comes first, then one line per curve with the value before the name, in the
// colour of the curve.
void CGSigCurvePlot::WriteListToBox(CGraphMod* box) {
    if (box == nullptr)
        return;
    std::vector<std::pair<CString, int>> lines = {{PositionLine(*this), 0}};
    for (CursorRow const& row : CursorRows()) {
        CString line;
        line.Format(L"%s %s", row.value.GetString(), row.text.GetString());
        lines.emplace_back(line, row.curve->Color());
    }
    WriteLines(*box, lines);
}

std::vector<double> CGSigCurvePlot::HarmonicPositions() {
    std::vector<double> positions;
    double xmin = 0.0, xmax = 0.0, xstep = 0.0, ymin = 0.0, ymax = 0.0, ystep = 0.0;
    GetXYScaling(xmin, xmax, xstep, ymin, ymax, ystep);
    double const x = m_cursorX;
    // Multiples make sense for a positive, finite position on a rising axis only; otherwise the
    // list stays empty.
    if (!std::isfinite(x) || x <= 0.0 || !(xmax > xmin))
        return positions;
    double const width = PlotAreaSize().cx;
    // Lines closer than four device units would run together, so none are given. On a width of 500
    // over a range of 1000, a cursor at 5 gives 2.5 and no lines; at 100 it gives 50, and lines at
    // 200 to 900.
    if (width * x / (xmax - xmin) < 4.0)
        return positions;
    // Ends at the twelfth multiple or before the upper end of the axis, whichever comes first; a
    // multiple exactly at the end is left out.
    for (int n = 2; n <= 12 && n * x < xmax; ++n)
        positions.push_back(n * x);
    return positions;
}

// Expects the plot area to be entered already, as DrawMe does.
void CGSigCurvePlot::DrawCursorMarks(CDC* dc) {
    COLORREF const colour = GetLabelColor();
    DrawMarkerLine(dc, m_cursorX, colour);
    DrawMarkerLineY(dc, m_cursorY, colour);
    if (HarmonicsOn())
        for (double position : HarmonicPositions())
            DrawMarkerLine(dc, position, colour);
}
