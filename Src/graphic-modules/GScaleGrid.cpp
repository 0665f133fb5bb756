/*
 * Draws a coordinate grid with frame, ticks or grid lines, labels and markers, and maps values to
 * plot coordinates and back. DrawMe() drives it: data bounds and followed sources may first change
 * the ranges, then the drawing steps map through ScalePoint() between EnterPlotArea() and
 * LeavePlotArea(). The label bounds gathered on the way serve hit tests and invalidation until the
 * next drawing. Grids tied to each other exchange scales and data bounds by commands, and a
 * follower picks up a changed scale when it is redrawn.
 */
#include "graphic-modules/GScaleGrid.h"

#include "graphic-modules/GAutoscaler.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/Module.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <functional>

IMPLEMENT_DYNCREATE(CGScaleGrid, CGFrame)

namespace {

// The values of MK_SHIFT, MK_CONTROL and the VK_ codes of the arrow keys, compared with what the
// wheel and key handlers get.
constexpr UINT kShift = 0x0004;
constexpr UINT kControl = 0x0008;
constexpr UINT kLeft = 0x25;
constexpr UINT kUp = 0x26;
constexpr UINT kRight = 0x27;
constexpr UINT kDown = 0x28;
constexpr int kPositionCodeLength = 39;
// DT_NOPREFIX draws an ampersand in a label as it stands. DT_NOCLIP lets text run past its
// rectangle, which DrawMarkerLine() needs because it passes one without any size.
constexpr UINT kTextFlags = DT_NOCLIP | DT_NOPREFIX;

using Segments = std::vector<orbelle::LineSegment>;

bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// A mapped coordinate: clamped to 16 bits and truncated; what cannot be computed lands at 0.
int Coordinate(double value) {
    // NaN has to go first: std::clamp would hand it on, and converting it to int is undefined.
    // Otherwise 12.9 gives 12, -12.9 gives -12 and 40000 gives 32767.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -32768.0, 32767.0));
}

// Keeps the label density and decimals within what the pages offer.
void CheckRange(CResourceSea& sea, CString const& key, int& value, int low, int high) {
    if (value >= low && value <= high)
        return;
    CString problem;
    problem.Format(L"%d lies outside %d..%d, %d taken", value, low, high, std::clamp(value, low, high));
    orbelle::ReportEntry(sea, key, problem);
    value = std::clamp(value, low, high);
}

// Keeps what a drawing step selected until it ends.
class FontScope {
public:
    // Must be a named local. A temporary would deselect the font at the end of its own statement,
    // before any text is measured or drawn.
    FontScope(CDC* dc, LOGFONTW const& font) : m_dc(dc) {
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            m_token = windows->SelectFont(dc, font);
    }
    ~FontScope() {
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            windows->DeselectFont(m_dc, m_token);
    }
    // A copy would deselect the same token a second time.
    FontScope(FontScope const&) = delete;
    FontScope& operator=(FontScope const&) = delete;

private:
    CDC* m_dc;
    void* m_token = nullptr;
};

class SavedDC {
public:
    // The windows service is used without a check, so a SavedDC may be created just where the
    // caller knows it exists. It brackets clip changes, which would otherwise add up from one
    // drawing step to the next.
    explicit SavedDC(CDC* dc) : m_dc(dc), m_saved(orbelle::GetOrbelleWindows()->SaveDC(dc)) {}
    ~SavedDC() { orbelle::GetOrbelleWindows()->RestoreDC(m_dc, m_saved); }
    SavedDC(SavedDC const&) = delete;
    SavedDC& operator=(SavedDC const&) = delete;

private:
    CDC* m_dc;
    int m_saved;
};

// Size of a text in the font selected at that moment, as a rectangle at 0,0. DT_CALCRECT measures
// without drawing; empty text gives 0 x 0.
CRect Measure(CDC* dc, CString const& text) {
    CRect rect(0, 0, 0, 0);
    if (!text.IsEmpty())
        orbelle::GetOrbelleWindows()->DrawText(dc, text, rect, DT_CALCRECT | kTextFlags | DT_SINGLELINE, 0);
    return CRect(0, 0, rect.Width(), rect.Height());
}

}  // namespace

// The default size is set without an undo record or a redraw. The font height is kept in the unit
// Pt() takes and converted at each drawing, so -9 here is not yet a logical height.
CGScaleGrid::CGScaleGrid() : m_timeOrigin(1995, 1, 1, 0, 0, 0) {
    PlaceWithoutUndo(XPos(), YPos(), 6.0F, 4.0F);
    SetTransparent(1);
    m_labelFont.lfHeight = -9;
    m_labelFont.lfWeight = 400;
    m_labelFont.lfPitchAndFamily = 5;
    std::wcscpy(m_labelFont.lfFaceName, L"Arial");
}

// The four lists own their labels, and CObList does not delete what it points to.
CGScaleGrid::~CGScaleGrid() {
    ClearList(m_xUserLabels);
    ClearList(m_yUserLabels);
    ClearList(m_xAlternateLabels);
    ClearList(m_yAlternateLabels);
}

// GetNext() moves the position on before the object is deleted, so the walk does not touch freed
// labels. RemoveAll() then drops the dangling pointers.
void CGScaleGrid::ClearList(CObList& list) {
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
        delete list.GetNext(position);
    list.RemoveAll();
}

// ---- Life cycle and settings ----

void CGScaleGrid::Create(CString const& name, CModule* parent) {
    CGFrame::Create(name, parent);
    LookupParams(lookup::read);
    m_labellingPageHandedOut = 0;
    m_scalePagesHandedOut = 0;
    m_basePagesRemovable = 0;
    // From here on the property page functions work; before this they return without effect.
    m_created = true;
    if (CResourceSea* project = TheProjectSea()) {
        int lines = m_maxOrderMarkerLines;
        // A limit outside 0 to 1000 is ignored and the present one stays. It bounds the harmonic
        // lines DrawMultiMarks() draws for one marker.
        if (project->LookupInt(lookup::read, L"CurvePlot-MaxOrderMarkerLines", lines) != 0 && lines >= 0 &&
            lines <= 1000)
            m_maxOrderMarkerLines = lines;
    }
}

void CGScaleGrid::PostCreate() {
    CGFrame::PostCreate();
    // Sources are resolved here and not in Create(), since a position code is looked up among the
    // page's modules and finds just those that already exist.
    LookupScaleAttachParams(lookup::read);
    CGraphMod::SetDialogData();
}

void CGScaleGrid::Save() {
    CGFrame::Save();
    LookupParams(lookup::write);
    LookupScaleAttachParams(lookup::write);
}

// The grid's own values, sources included, are read from TheSea(); `sea` is for the base.
void CGScaleGrid::LoadSettings(CResourceSea* sea) {
    LookupParams(lookup::read);
    LookupScaleAttachParams(lookup::read);
    CGFrame::LoadSettings(sea);
}

void CGScaleGrid::RemoveParams() {
    CGFrame::RemoveParams();
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    // These suffixes have to follow LookupParams() and LookupScaleAttachParams(). The four font
    // entries have their own routine.
    for (wchar_t const* suffix :
         {L"_CGScaleGrid_Axis_RGB", L"_CGScaleGrid_Grid_RGB", L"_CGScaleGrid_Label_RGB", L"_CGScaleGrid_Pens",
          L"_CGScaleGrid_Label_Format", L"_CGScaleGrid_Grid", L"_CGScaleGrid_VisibleAxes", L"_CGScaleGrid_Tickmarks",
          L"_CGScaleGrid_TickmarkBeschriftung", L"_CGScaleGrid_Axis", L"_CGScaleGrid_XScale", L"_CGScaleGrid_YScale",
          L"-GetScaling_X", L"-GetScaling_Y"})
        sea->Delete(Key(suffix));
    RemoveFontParams(Key(L"_CGScaleGrid_Label_Font"));
}

void CGScaleGrid::SetDialogData() {
    CGFrame::SetDialogData();
    UpdatePropPages();
}

// Only the labelling page's position boxes follow the axes here; nothing is reloaded, so that
// edits on the other pages of an open sheet stay.
void CGScaleGrid::UpdatePropPages() {
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->UpdateLabellingPages(*this);
}

// Covers the grid's own keys. Position, size and background belong to CGRectangle::LookupParams(),
// which is not virtual and is therefore a separate function.
void CGScaleGrid::LookupParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    auto colour = [&](wchar_t const* suffix, COLORREF& value) {
        int red = GetRValue(value), green = GetGValue(value), blue = GetBValue(value);
        orbelle::LookupSettings(sea, mode, Key(suffix), L"%d %d %d", &red, &green, &blue);
        value = RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    };
    colour(L"_CGScaleGrid_Axis_RGB", m_axisColour);
    colour(L"_CGScaleGrid_Grid_RGB", m_gridColour);
    colour(L"_CGScaleGrid_Label_RGB", m_labelColour);
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_Pens"), L"%f %f", &m_axisPenWidth, &m_gridPenWidth);
    LookupFontParams(mode);
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_Label_Format"), L"%d %d %d %d", &m_xLabelFormat, &m_xDecimals,
                            &m_yLabelFormat, &m_yDecimals);
    // The number of decimals goes into a printf precision, and ConstructFormatString() works with
    // 0 to 9.
    CheckRange(*sea, Key(L"_CGScaleGrid_Label_Format"), m_xDecimals, 0, 9);
    CheckRange(*sea, Key(L"_CGScaleGrid_Label_Format"), m_yDecimals, 0, 9);
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_Grid"), L"%d %d %d %d", &m_gridInForeground, &m_extraXOn,
                            &m_extraYOn, &m_ticksOutward);
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_VisibleAxes"), L"%d %d", &m_xAxisVisible, &m_yAxisVisible);
    // The conversions have to match the members behind the pointers: the tick length is a float,
    // the extra lines are doubles.
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_Tickmarks"), L"%f %lf %lf", &m_tickLength, &m_xExtraLine,
                            &m_yExtraLine);
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_TickmarkBeschriftung"), L"%d %d", &m_xLabelDensity,
                            &m_yLabelDensity);
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_Axis"), L"%d %d %d %d %d", &m_xLabelsBelow, &m_xLabelsAbove,
                            &m_yLabelsLeft, &m_yLabelsRight, &m_gridOn);
    // The X range has its direction in a separate mirrored flag as fifth value. Y has no such
    // flag, so its entry is one value shorter.
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_XScale"), L"%lf %lf %lf %d %d", &m_xmin, &m_xmax, &m_xstep,
                            &m_xAutoscale, &m_xMirrored);
    orbelle::LookupSettings(sea, mode, Key(L"_CGScaleGrid_YScale"), L"%lf %lf %lf %d", &m_ymin, &m_ymax, &m_ystep,
                            &m_yAutoscale);
    UpdatePropPages();
}

// Adds one step to the inherited font lookup: a module with the single-number font entry gets a
// full font from it. The converted font is written at once, so the lookup at the end finds the
// four new entries.
void CGScaleGrid::LookupFontParams(int mode) {
    CResourceSea* sea = TheSea();
    CString const oldKey = Key(L"_CGScaleGrid_Label_FontDim");
    if (sea != nullptr && mode > 0 && sea->HasEntry(oldKey)) {
        int size = 0;
        bool const read = orbelle::LookupSettings(sea, lookup::readonly, oldKey, L"%d", &size) != 0;
        // Deleted whether or not it could be read, so the conversion is tried once.
        sea->Delete(oldKey);
        if (read) {
            LOGFONTW font{};
            // The number's sign picks one of three sizes: negative gives 6, zero 9, positive 24
            // and bold.
            font.lfHeight = size < 0 ? -6 : size == 0 ? -9 : -24;
            font.lfWeight = size > 0 ? 700 : 400;
            font.lfPitchAndFamily = 5;
            std::wcscpy(font.lfFaceName, L"Arial");
            m_labelFont = font;
            CGRectangle::LookupFontParams(lookup::write, m_labelFont, Key(L"_CGScaleGrid_Label_Font"));
        }
    }
    CGRectangle::LookupFontParams(mode, m_labelFont, Key(L"_CGScaleGrid_Label_Font"));
}

CGraphMod* CGScaleGrid::PageModule() const { return TopGraphModule(); }

// A source is a pointer in memory but a position code within the page in the settings, with "x"
// for none. Both axes use the same lambda with their own members.
void CGScaleGrid::LookupScaleAttachParams(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CGraphMod* page = PageModule();
    auto axis = [&](wchar_t const* suffix, CGraphMod*& source, int& sourceAxis, float& factor, float& offset,
                    int& autoPosition) {
        CString code = L"x";
        if (source != nullptr && page != nullptr) {
            CString const found = page->SubModules().ModulePositionCode(source);
            if (!found.IsEmpty())
                code = found;
        }
        CString const key = Key(suffix);
        // After writing, or when nothing was read, the source pointer must stay as it is; what
        // follows would look it up again and could lose it.
        if (orbelle::LookupSettings(sea, mode, key, L"%s %d %f %f %d", &code, &sourceAxis, &factor, &offset,
                                    &autoPosition) == 0 ||
            mode == lookup::write)
            return;
        if (code.GetLength() > kPositionCodeLength)
            code = code.Left(kPositionCodeLength);
        // Cleared first, so an unknown code, the grid itself or a module that offers no data
        // source all end as "no source".
        source = nullptr;
        if (page != nullptr && code != L"x") {
            auto* mod = dynamic_cast<CGraphMod*>(page->SubModules().FindModuleByPositionCode(code));
            if (mod != nullptr && mod != this && mod->SupportsDataSource(kDataSourceKind) != 0)
                source = mod;
        }
        if (sourceAxis < 0 || sourceAxis > 2) {
            CString problem;
            problem.Format(L"source axis %d is none of 0, 1, 2", sourceAxis);
            orbelle::ReportEntry(*sea, key, problem);
            // 0, 1 and 2 select the X, Y or Z command in SetScaleAndBoundCmd(), which leaves its
            // commands untouched for other numbers.
            sourceAxis = std::clamp(sourceAxis, 0, 2);
        }
    };
    axis(L"-GetScaling_X", m_xSource, m_xSourceAxis, m_xFactor, m_xOffset, m_xAutoPosition);
    axis(L"-GetScaling_Y", m_ySource, m_ySourceAxis, m_yFactor, m_yOffset, m_yAutoPosition);
    // A hidden axis shows no scale of its own, so it takes over the source's range one to one; the
    // factor and offset that were read do not apply.
    if (m_xSource != nullptr && m_xAxisVisible == 0) {
        m_xFactor = 1;
        m_xOffset = 0;
    }
    if (m_ySource != nullptr && m_yAxisVisible == 0) {
        m_yFactor = 1;
        m_yOffset = 0;
    }
}

// ---- Page operations ----

void CGScaleGrid::Invalidate(int erase) {
    // Labels stand outside the element, so the area they covered at the last drawing is
    // invalidated with it. Before the first drawing there are no bounds and the plain rectangle is
    // used.
    CGraphMod* page = PageModule();
    if (page != nullptr && page != this && !m_labelBounds.IsRectEmpty()) {
        page->InvalidateRect(&m_labelBounds, erase);
        return;
    }
    CGRectangle::Invalidate(erase);
}

// For changes that can make ticks or labels reach further than at the last drawing: the known
// bounds grow on all sides by a fixed margin in page units.
void CGScaleGrid::InvalidateMore() {
    CGraphMod* page = PageModule();
    if (page == nullptr || page == this || m_labelBounds.IsRectEmpty()) {
        Invalidate(1);
        return;
    }
    CRect grown = m_labelBounds;
    grown.InflateRect(P(1.9F), P(1.7F));
    page->InvalidateRect(&grown, 1);
}

// Labels count as part of the grid. Before the first drawing the bounds are empty and no point is
// inside; unlike the base, PtInRect() leaves out the right and bottom edges.
bool CGScaleGrid::IsInside(float x, float y) const { return m_labelBounds.PtInRect(Pp(x, y)) != FALSE; }

CRect CGScaleGrid::BoundingRect(bool all) const {
    // The bare element, without labels. DrawMe() restarts the label bounds from this, which lets
    // them shrink again when labels get shorter or vanish.
    if (!all)
        return CGRectangle::BoundingRect(false);
    CRect rect = m_labelBounds;
    for (CGraphMod* sub : GraphSubModules())
        if (auto* rectangle = dynamic_cast<CGRectangle*>(sub))
            rect.UnionRect(rect, rectangle->BoundingRect(true));
    return rect;
}

CGScalePP* CGScaleGrid::ExportScalePP() {
    if (!m_created)
        return nullptr;
    // Set before the windows service is asked, so the flag is 1 even when no page could be handed
    // out.
    m_scalePagesHandedOut = 1;
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    return windows != nullptr ? windows->HandOutScalePage(*this) : nullptr;
}

CGTicksNLabelsPP* CGScaleGrid::ExportTicksNLabelsPP() {
    if (!m_created)
        return nullptr;
    m_labellingPageHandedOut = 1;
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    return windows != nullptr ? windows->HandOutLabellingPage(*this) : nullptr;
}

void CGScaleGrid::RemoveProps() {
    if (!m_created)
        return;
    m_basePagesRemoved = 1;
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->GridBasePagesRemoved(*this);
}

// ---- Scaling ----

void CGScaleGrid::SetXScaling(double a, double b, double step) {
    // One infinite or NaN value refuses the whole call and the old scaling stays; otherwise it
    // would spread into every mapped point.
    if (!Finite(a, b, step)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: X scaling %g..%g step %g refused\n",
                      Name().GetString(), a, b, step);
        return;
    }
    double chosen = step;
    // A step of 0 or below asks for an automatic one. The autoscaler works in floats and gets the
    // present step as its starting value.
    if (!(step > 0)) {
        float autoscaled = static_cast<float>(m_xstep);
        CGAutoscaler::SetScaling(static_cast<float>(a), static_cast<float>(b), autoscaled);
        chosen = autoscaled;
    }
    // A range given downwards is stored upwards with the flag set: 10, 0, 2 becomes xmin 0, xmax
    // 10, mirrored 1. The tick loops depend on xmin being the lower end.
    int const mirrored = a > b ? 1 : 0;
    // A source followed at every drawing mostly gives the same scaling: the pages keep their edits.
    if (mirrored == m_xMirrored && std::min(a, b) == m_xmin && std::max(a, b) == m_xmax && chosen == m_xstep)
        return;
    m_xMirrored = mirrored;
    m_xmin = std::min(a, b);
    m_xmax = std::max(a, b);
    m_xstep = chosen;
    // No redraw here: DrawMe() calls this through DoAutoscale() and FollowSource(), where the new
    // range is used at once. Other callers have to invalidate the grid themselves.
    CGraphMod::SetDialogData();
}

// Works as SetXScaling(), but Y has no mirrored flag: the two bounds are stored in the order
// given.
void CGScaleGrid::SetYScaling(double a, double b, double step) {
    if (!Finite(a, b, step)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: Y scaling %g..%g step %g refused\n",
                      Name().GetString(), a, b, step);
        return;
    }
    double chosen = step;
    if (!(step > 0)) {
        float autoscaled = static_cast<float>(m_ystep);
        CGAutoscaler::SetScaling(static_cast<float>(a), static_cast<float>(b), autoscaled);
        chosen = autoscaled;
    }
    if (a == m_ymin && b == m_ymax && chosen == m_ystep)
        return;
    m_ymin = a;
    m_ymax = b;
    m_ystep = chosen;
    CGraphMod::SetDialogData();
}

// Sets both axes in one go, for callers outside of drawing: it redraws and tells the attached
// grids, which the single-axis setters do not. The steps are taken as they are, without the
// autoscaler.
void CGScaleGrid::SetXYScaling(double x1, double x2, double xstep, double y1, double y2, double ystep) {
    if (!Finite(x1, x2, xstep) || !Finite(y1, y2, ystep)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: scaling with a value that is not finite refused\n",
                      Name().GetString());
        return;
    }
    m_xMirrored = x1 > x2 ? 1 : 0;
    m_xmin = std::min(x1, x2);
    m_xmax = std::max(x1, x2);
    m_xstep = xstep;
    m_ymin = y1;
    m_ymax = y2;
    m_ystep = ystep;
    CGraphMod::SetDialogData();
    Invalidate(1);
    CallUpdateAttachedScales();
}

// The X bounds come out as stored, without their direction. The GetXScale command is the way to
// get a mirrored axis as 10 to 0.
void CGScaleGrid::GetXYScaling(double& xmin, double& xmax, double& xstep, double& ymin, double& ymax,
                               double& ystep) const {
    xmin = m_xmin;
    xmax = m_xmax;
    xstep = m_xstep;
    ymin = m_ymin;
    ymax = m_ymax;
    ystep = m_ystep;
}

// Just sets the flags. Bounds that were already worked into a scaling are not applied again, in
// contrast to SetXAutoscale() and SetYAutoscale().
void CGScaleGrid::SetAutoscale(int showBoxes, int x, int y) {
    m_showAutoscaleBoxes = showBoxes != 0 ? 1 : 0;
    m_xAutoscale = x;
    m_yAutoscale = y;
    CGraphMod::SetDialogData();
}

void CGScaleGrid::SetXAutoscale(int on) {
    m_xAutoscale = on;
    if (on != 0) {
        // DoAutoscale() skips bounds it has already used. Marking them as changed makes it apply
        // the known data range now instead of waiting for new data.
        m_xBoundsChanged = 1;
        DoAutoscale();
    }
    CGraphMod::SetDialogData();
}

void CGScaleGrid::SetYAutoscale(int on) {
    m_yAutoscale = on;
    if (on != 0) {
        m_yBoundsChanged = 1;
        DoAutoscale();
    }
    CGraphMod::SetDialogData();
}

void CGScaleGrid::SetGridProperties(int gridOn, int inForeground, float gridPenWidth) {
    m_gridOn = gridOn;
    m_gridInForeground = inForeground;
    m_gridPenWidth = gridPenWidth;
    CGraphMod::SetDialogData();
    InvalidateMore();
}

void CGScaleGrid::SetMarksProperties(int extraXOn, float xPos, int extraYOn, float yPos) {
    m_extraXOn = extraXOn;
    m_xExtraLine = xPos;
    m_extraYOn = extraYOn;
    m_yExtraLine = yPos;
    CGraphMod::SetDialogData();
    InvalidateMore();
}

void CGScaleGrid::SetAxisProperties(float axisPenWidth, float tickLength) {
    m_axisPenWidth = axisPenWidth;
    m_tickLength = tickLength;
    // A negative length means ticks that point outwards; DrawTickmarks() reads this flag to leave
    // out the clipping that would cut them off.
    m_ticksOutward = tickLength < 0 ? 1 : 0;
    CGraphMod::SetDialogData();
    InvalidateMore();
}

void CGScaleGrid::SetColors(COLORREF axisColour, COLORREF gridColour) {
    m_axisColour = axisColour;
    m_gridColour = gridColour;
    CGraphMod::SetDialogData();
    // Colours do not change what area is covered, so the background need not be erased.
    Invalidate(0);
}

// `which` is a bit mask: 1 for X, 2 for Y, 3 for both. Format 3 takes its texts from the alternate
// labels; choosing another format discards them, so they have to be supplied again before going
// back to 3.
void CGScaleGrid::SetAxisLabelStyle(int which, int format) {
    if ((which & 1) != 0) {
        m_xLabelFormat = format;
        if (format != 3)
            ClearAlternateLabels(1);
    }
    if ((which & 2) != 0) {
        m_yLabelFormat = format;
        if (format != 3)
            ClearAlternateLabels(2);
    }
}

void CGScaleGrid::SetXYName(CString xUnit, CString yUnit) {
    m_xUnit = xUnit;
    m_yUnit = yUnit;
}

void CGScaleGrid::SetLabelTimeScale(CTime origin, double secondsPerUnit) {
    m_timeOrigin = origin;
    // A scale that is not finite is ignored while the new origin still applies.
    if (std::isfinite(secondsPerUnit))
        m_timeScale = secondsPerUnit;
}

// ---- Labels ----

namespace {
// The list takes over the new label and ClearList() deletes it. An existing label of the same
// value is not replaced, so a caller that sets labels anew clears the list first.
void AppendLabel(CObList& list, double value, CString const& text) {
    auto* label = new CGScaleGrid::CUserLabel;
    label->value = value;
    label->text = text;
    list.AddTail(label);
}
}  // namespace

void CGScaleGrid::SetUserXLabel(double value, CString text) { AppendLabel(m_xUserLabels, value, text); }
void CGScaleGrid::SetUserYLabel(double value, CString text) { AppendLabel(m_yUserLabels, value, text); }
void CGScaleGrid::SetAlternateXLabel(double value, CString text) { AppendLabel(m_xAlternateLabels, value, text); }
void CGScaleGrid::SetAlternateYLabel(double value, CString text) { AppendLabel(m_yAlternateLabels, value, text); }

void CGScaleGrid::ClearAllUserLabels(int which) {
    if ((which & 1) != 0)
        ClearList(m_xUserLabels);
    if ((which & 2) != 0)
        ClearList(m_yUserLabels);
}

void CGScaleGrid::ClearAlternateLabels(int which) {
    if ((which & 1) != 0)
        ClearList(m_xAlternateLabels);
    if ((which & 2) != 0)
        ClearList(m_yAlternateLabels);
}

// Builds the pattern FormatLabelStr() uses. Two decimals give "%.2f" for plain numbers and
// "%.2f%%" for format 1, which prints 12.5 as "12.50%": the sign is added, the value is not
// multiplied. Format 2 takes the time format and format 3 needs no pattern.
CString CGScaleGrid::ConstructFormatString(int format, int decimals, CString const& timeFormat) {
    int const places = std::clamp(decimals, 0, 9);
    CString pattern;
    if (format == 1)
        pattern.Format(L"%%.%df%%%%", places);
    else if (format == 2)
        pattern = timeFormat;
    else if (format != 3)
        pattern.Format(L"%%.%df", places);
    return pattern;
}

CString CGScaleGrid::TheXLabelStr(double value) const {
    // Label positions are sums of steps and seldom hit the stored value exactly, so a hundredth of
    // a step is allowed: with a step of 2, a label at 4 serves ticks between 3.98 and 4.02.
    if (m_xLabelFormat == 3)
        return FindAlternateLabel(value, const_cast<CObList&>(m_xAlternateLabels), m_xstep / 100);
    // The pattern member is filled by DrawMe() just before the labels are drawn; called before
    // that, this works with the pattern of the last drawing or an empty one.
    return FormatLabelStr(value, m_xLabelFormatString, m_xLabelFormat);
}

CString CGScaleGrid::TheYLabelStr(double value) const {
    if (m_yLabelFormat == 3)
        return FindAlternateLabel(value, const_cast<CObList&>(m_yAlternateLabels), m_ystep / 100);
    return FormatLabelStr(value, m_yLabelFormatString, m_yLabelFormat);
}

CString CGScaleGrid::FormatLabelStr(double value, CString const& format, int kind) const {
    CString text;
    if (kind == 2) {
        // Half a second is added before truncating, because a product such as 359.9999 would
        // otherwise show the second before.
        double const seconds = std::trunc(value * m_timeScale + 0.5);
        // Beyond a few million years the calendar has no text.
        if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14)
            return text;
        CTime const at = m_timeOrigin + CTimeSpan(static_cast<time_t>(seconds));
        return at.Format(format);
    }
    if (format.IsEmpty())
        return text;
    // The pattern holds one floating conversion for the one double passed. A pattern with other
    // conversions would read arguments that are not there.
    text.Format(format.GetString(), value);
    // A tick a hair below 0 (steps added up, a range moved by the wheel) reads 0, not "-0.0".
    if (text.GetLength() > 1 && text[0] == L'-' && text.FindOneOf(L"123456789") < 0)
        text.Delete(0);
    return text;
}

// The nearest label closer than the tolerance wins, and of two equally near ones the earlier. No
// match gives empty text, which leaves the tick without a label.
CString CGScaleGrid::FindAlternateLabel(double value, CObList& list, double tolerance) {
    CUserLabel const* best = nullptr;
    double bestDistance = 0;
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        auto const* label = static_cast<CUserLabel const*>(list.GetNext(position));
        double const distance = std::fabs(label->value - value);
        if (distance < tolerance && (best == nullptr || distance < bestDistance)) {
            best = label;
            bestDistance = distance;
        }
    }
    return best != nullptr ? best->text : CString();
}

// ---- Attached scaling ----

namespace {
// Finds a scale grid by name on the page. Null for an unknown name, a module of another class or
// the asking grid itself, which must not follow its own scale.
CGScaleGrid* GridOnPage(CGraphMod* page, wchar_t const* name, CGScaleGrid* self) {
    if (page == nullptr || name == nullptr)
        return nullptr;
    auto* found = dynamic_cast<CGScaleGrid*>(page->SubModules().FindModuleByName(name));
    return found != self ? found : nullptr;
}
}  // namespace

// A null name changes factor and offset and keeps the source. A name other than the present
// source's replaces it, and one that is not found detaches the axis.
void CGScaleGrid::SetXAttachValues(float factor, float offset, wchar_t const* name) {
    m_xFactor = factor;
    m_xOffset = offset;
    if (name != nullptr && (m_xSource == nullptr || m_xSource->Name() != name))
        m_xSource = GridOnPage(PageModule(), name, this);
    CGraphMod::SetDialogData();
}

void CGScaleGrid::SetYAttachValues(float factor, float offset, wchar_t const* name) {
    m_yFactor = factor;
    m_yOffset = offset;
    if (name != nullptr && (m_ySource == nullptr || m_ySource->Name() != name))
        m_ySource = GridOnPage(PageModule(), name, this);
    CGraphMod::SetDialogData();
}

// Gives the pair of commands for one axis of a source: one asks for its scale, the other passes
// data bounds to it. For an axis outside 0 to 2 both arguments stay as they were.
void CGScaleGrid::SetScaleAndBoundCmd(int axis, CGraphModCommand& get, CGraphModCommand& set) {
    static wchar_t const* const names[3][2] = {
        {L"GetXScale", L"SetXBounds"}, {L"GetYScale", L"SetYBounds"}, {L"GetZScale", L"SetZBounds"}};
    if (axis < 0 || axis > 2)
        return;
    get = CGraphModCommand(names[axis][0], 0);
    set = CGraphModCommand(names[axis][1], 0);
}

// Sends the change through the page with this grid's name as text. A grid that receives it
// compares the name with its sources and invalidates itself; the new scale is fetched when it is
// drawn.
void CGScaleGrid::CallUpdateAttachedScales() {
    CGraphMod* page = PageModule();
    if (page == nullptr)
        return;
    CGraphModCommand command(L"UpdateAttachedScalings", 0);
    page->ProcessGMCommand(&command, Name().GetString());
}

void CGScaleGrid::FollowSources() {
    FollowSource(true);
    FollowSource(false);
}

void CGScaleGrid::FollowSource(bool xAxis) {
    // A reference to the member, so that setting it to null below really detaches the axis.
    CGraphMod*& source = xAxis ? m_xSource : m_ySource;
    if (source == nullptr)
        return;
    // The source may have been deleted since the last drawing, so the pointer has to be verified
    // before its first use.
    if (VerifyGraphMod(kDataSourceKind, source, 1) == 0) {
        source = nullptr;
        return;
    }
    int const visible = xAxis ? m_xAxisVisible : m_yAxisVisible;
    if ((xAxis ? m_xAutoPosition : m_yAutoPosition) != 0) {
        // Decides where the grid goes beside its source. A visible X axis or a hidden Y axis puts
        // it under the source through AutoposRight(); a visible Y axis or a hidden X axis puts it
        // to the right through AutoposBelow(). The shared axis then runs along the source's edge.
        if ((visible != 0) == xAxis)
            AutoposRight(source);
        else
            AutoposBelow(source);
    }
    // With this flag set the grid keeps its own scale for one drawing; DrawMe() clears it
    // afterwards. The position has been adjusted all the same.
    if (m_scaleChangeApplied)
        return;
    CGraphModCommand get;
    CGraphModCommand set;
    SetScaleAndBoundCmd(xAxis ? m_xSourceAxis : m_ySourceAxis, get, set);
    source->ProcessGMCommand(&get, Name().GetString());
    double const factor = xAxis ? m_xFactor : m_yFactor;
    double const offset = xAxis ? m_xOffset : m_yOffset;
    // With factor 2 and offset 1, a source scale of 0 to 10 step 2 becomes 1 to 21 step 4. The
    // offset does not apply to the step. A mirrored X source answers with its larger bound first,
    // and SetXScaling() turns that into the mirrored flag.
    double const lo = factor * get.value1 + offset;
    double const hi = factor * get.value2 + offset;
    double const step = factor * get.value3;
    if (xAxis)
        SetXScaling(lo, hi, step);
    else
        SetYScaling(lo, hi, step);
    bool const valid = xAxis ? m_xBoundsValid != 0 : m_yBoundsValid != 0;
    bool const autoscale = xAxis ? m_xAutoscale != 0 : m_yAutoscale != 0;
    // Data travels the other way: the source has to show this grid's data too, so the bounds are
    // converted back into its units. With factor 2 and offset 1, data from 3 to 11 is reported as
    // 1 to 5. A factor of 0 cannot be inverted and reports nothing.
    if (factor != 0 && valid && autoscale) {
        double const dataMin = xAxis ? m_xDataMin : m_yDataMin;
        double const dataMax = xAxis ? m_xDataMax : m_yDataMax;
        set.SetValues((dataMin - offset) / factor, (dataMax - offset) / factor, 0);
        source->ProcessGMCommand(&set, Name().GetString());
    }
}

namespace {
// Position and size of a source, asked as any graphic module answers them; false when it has none.
bool SourcePlace(CGraphMod* source, wchar_t const* sender, float& x, float& y, float& width, float& height) {
    // Asks by command, so any module that answers both can be a neighbour, not just a rectangle.
    // The outputs are written after both answers are in.
    CGraphModCommand vertical(L"GetYPosHeight", 0);
    CGraphModCommand horizontal(L"GetXPosWidth", 0);
    if (source->ProcessGMCommand(&vertical, sender) == 0 || source->ProcessGMCommand(&horizontal, sender) == 0)
        return false;
    x = static_cast<float>(horizontal.value1);
    width = static_cast<float>(horizontal.value2);
    y = static_cast<float>(vertical.value1);
    height = static_cast<float>(vertical.value2);
    return true;
}
}  // namespace

// Puts the grid directly under the source with the source's width. A grid without a Y axis is a
// single scale and gets a height of 1.5, otherwise it keeps its height. No undo record and no
// redraw, as this runs while drawing.
void CGScaleGrid::AutoposRight(CGraphMod* source) {
    float x = 0, y = 0, width = 0, height = 0;
    if (SourcePlace(source, Name().GetString(), x, y, width, height))
        PlaceWithoutUndo(x, y + height, width, m_yAxisVisible == 0 ? 1.5F : Height());
}

void CGScaleGrid::AutoposBelow(CGraphMod* source) {
    float x = 0, y = 0, width = 0, height = 0;
    if (SourcePlace(source, Name().GetString(), x, y, width, height))
        PlaceWithoutUndo(x + width, y, m_xAxisVisible == 0 ? 1.5F : Width(), height);
}

// ---- Commands ----

long CGScaleGrid::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command == nullptr)
        return 0;
    if (command->Is(L"GetXScale")) {
        // The order of the two bounds carries the direction, so a grid that follows this one gets
        // mirrored as well.
        if (MirrorX())
            command->SetValues(m_xmax, m_xmin, m_xstep);
        else
            command->SetValues(m_xmin, m_xmax, m_xstep);
        return 1;
    }
    if (command->Is(L"GetYScale")) {
        command->SetValues(m_ymin, m_ymax, m_ystep);
        return 1;
    }
    if (command->Is(L"SetXBounds")) {
        SetXBounds(command->value1, command->value2);
        return 1;
    }
    if (command->Is(L"SetYBounds")) {
        SetYBounds(command->value1, command->value2);
        return 1;
    }
    // `text` is the name of the grid whose scale changed. The base still gets the command
    // afterwards, so it can be passed further.
    if (command->Is(L"UpdateAttachedScalings") && text != nullptr &&
        ((m_xSource != nullptr && m_xSource->Name() == text) || (m_ySource != nullptr && m_ySource->Name() == text)))
        Invalidate(1);
    return CGFrame::ProcessGMCommand(command, text);
}

// ---- Autoscale from data bounds ----

namespace {
// The data bounds only widen; true when they changed and now span a range.
bool Widened(double min, double max, double& dataMin, double& dataMax, int& valid, int& changed) {
    // A bound that is not finite is dropped; one infinite value would otherwise stay in the range,
    // which never narrows by itself.
    if (!std::isfinite(min) || !std::isfinite(max))
        return false;
    // While `valid` is 0 the new bounds replace the old ones instead of widening them.
    if (valid == 0 || min < dataMin) {
        dataMin = min;
        changed = 1;
    }
    if (valid == 0 || max > dataMax) {
        dataMax = max;
        changed = 1;
    }
    // A single value is not yet a range, because scaling to 5..5 would have no width. `changed` is
    // set here and cleared by DoAutoscale(), so a change not yet used keeps the result true.
    valid = dataMin != dataMax ? 1 : 0;
    return changed != 0 && valid != 0;
}
}  // namespace

// Collects data bounds and asks for a redraw; the scale itself changes in DoAutoscale() when
// DrawMe() runs. Several calls before the next drawing thus lead to one rescaling.
void CGScaleGrid::SetXBounds(double min, double max) {
    if (Widened(min, max, m_xDataMin, m_xDataMax, m_xBoundsValid, m_xBoundsChanged) && m_xAutoscale != 0)
        Invalidate(1);
}

void CGScaleGrid::SetYBounds(double min, double max) {
    if (Widened(min, max, m_yDataMin, m_yDataMax, m_yBoundsValid, m_yBoundsChanged) && m_yAutoscale != 0)
        Invalidate(1);
}

// Forgets the collected data, so the next SetXBounds() starts a new range. The scale shown stays
// until then.
void CGScaleGrid::InvalidateXBounds() {
    m_xBoundsValid = 0;
    m_xDataMin = m_xDataMax = 0;
}

void CGScaleGrid::InvalidateYBounds() {
    m_yBoundsValid = 0;
    m_yDataMin = m_yDataMax = 0;
}

// Rescales an axis when autoscaling is on, its bounds changed and they span a range. Clearing the
// change flag matters: without it each drawing would overwrite what the user has scrolled or
// zoomed to since.
void CGScaleGrid::DoAutoscale() {
    if (m_xAutoscale != 0 && m_xBoundsChanged != 0 && m_xBoundsValid != 0) {
        float step = 2, lo = 0, hi = 10;
        CGAutoscaler::SetAreaAndScaling(static_cast<float>(m_xDataMin), static_cast<float>(m_xDataMax), step, lo, hi);
        SetXScaling(lo, hi, step);
        m_xBoundsChanged = 0;
    }
    if (m_yAutoscale != 0 && m_yBoundsChanged != 0 && m_yBoundsValid != 0) {
        float step = 2, lo = 0, hi = 10;
        CGAutoscaler::SetAreaAndScaling(static_cast<float>(m_yDataMin), static_cast<float>(m_yDataMax), step, lo, hi);
        SetYScaling(lo, hi, step);
        m_yBoundsChanged = 0;
    }
}

// ---- Scrolling and zooming ----

void CGScaleGrid::ZoomAxis(double& lo, double& hi, double& step, int zoomIn) {
    // Works on copies and stores all three at the end, so a zoom that overflows or loses precision
    // leaves the axis as it was.
    double l = lo, h = hi, s = step;
    if (!Finite(l, h, s) || !std::isfinite(h - l) || h == l)
        return;
    // A step of 0, one of the wrong sign or one that divides the range into fewer than 4 parts is
    // replaced by a tenth of the range.
    if (s == 0 || (h - l) / s < 4)
        s = (h - l) / 10;
    // One step is taken off at each end. From 0 to 10 with step 2 the range becomes 2 to 8; that
    // leaves 3 steps, so the step is halved to 1 and the result is 2 to 8 step 1.
    if (zoomIn != 0) {
        l += s;
        h -= s;
        if ((h - l) / s < 4)
            s /= 2;
    } else {
        // Tested before the range grows: above 8 steps the step doubles first, so the labels do
        // not get denser with each zoom out.
        if ((h - l) / s > 8)
            s *= 2;
        l -= s;
        h += s;
    }
    // The sign is taken off for the rounding and put back afterwards, since a range stored
    // downwards has a negative step.
    double const sign = s < 0 ? -1 : 1;
    double mantissa = std::fabs(s);
    if (!std::isfinite(mantissa) || mantissa == 0 || !Finite(l, h, h - l))
        return;
    double scale = 1;
    // Brings the step into the range from 1 to below 10, with its power of ten in `scale`. Zero
    // and infinity were refused above because these loops would never end for them.
    while (mantissa < 1) {
        mantissa *= 10;
        scale *= 0.1;
    }
    while (mantissa >= 10) {
        mantissa *= 0.1;
        scale *= 10;
    }
    // Rounds the mantissa up to a multiple of 0.5 in integer arithmetic: 1.25 gives (25 + 9) / 10
    // = 3 and so 1.5, while 2.5 gives (50 + 9) / 10 = 5 and stays 2.5.
    auto const k = (static_cast<std::int64_t>(mantissa * 20) + 9) / 10;
    s = static_cast<double>(k) * 0.5 * sign * scale;
    double const steps = (h - l) / s + 0.5;
    double const first = l / s + 0.49;
    // Beyond about 9e15 a double no longer holds every whole number, and far larger values would
    // not fit the integer conversion below.
    if (!std::isfinite(steps) || !std::isfinite(first) || std::fabs(steps) > 9e15 || std::fabs(first) > 9e15)
        return;
    auto const n = static_cast<std::int64_t>(steps);
    auto const d = static_cast<std::int64_t>(first);
    l = static_cast<double>(d) * s - (d < 0 ? s : 0);
    // The upper end is a whole number of steps from the lower one, so the zoomed range closes with
    // a tick position.
    h = l + static_cast<double>(n) * s;
    if (!Finite(l, h, s))
        return;
    lo = l;
    hi = h;
    step = s;
}

// After a change by wheel or key: the pages show the new range, the grid redraws and the grids
// attached to it are told.
void CGScaleGrid::AfterUserChange() {
    CGraphMod::SetDialogData();
    Invalidate(1);
    CallUpdateAttachedScales();
}

int CGScaleGrid::OnMouseWheel(UINT flags, short delta, CPoint) {
    bool const xAxis = (flags & kShift) != 0;
    // References to the chosen axis, so scrolling and zooming write straight into the members.
    // Shift selects X, no Shift selects Y.
    double& lo = xAxis ? m_xmin : m_ymin;
    double& hi = xAxis ? m_xmax : m_ymax;
    double& step = xAxis ? m_xstep : m_ystep;
    if ((flags & kControl) != 0) {
        ZoomAxis(lo, hi, step, delta > 0 ? 1 : 0);
    } else {
        // Without Ctrl both ends move by one step, which keeps the span: wheel up takes 0 to 10
        // with step 2 to 2 to 12. A move that would overflow at either end is left out for both.
        double const move = delta > 0 ? step : -step;
        if (std::isfinite(lo + move) && std::isfinite(hi + move)) {
            lo += move;
            hi += move;
        }
    }
    AfterUserChange();
    return 1;
}

// Right and up raise the range by one step, left and down lower it. Other keys return false so the
// caller can use them elsewhere.
bool CGScaleGrid::OnArrowKey(UINT key, UINT) {
    double* lo = nullptr;
    double* hi = nullptr;
    double move = 0;
    if (key == kRight || key == kLeft) {
        lo = &m_xmin;
        hi = &m_xmax;
        move = key == kRight ? m_xstep : -m_xstep;
    } else if (key == kUp || key == kDown) {
        lo = &m_ymin;
        hi = &m_ymax;
        move = key == kUp ? m_ystep : -m_ystep;
    } else {
        return false;
    }
    if (std::isfinite(*lo + move) && std::isfinite(*hi + move)) {
        *lo += move;
        *hi += move;
    }
    AfterUserChange();
    return true;
}

// ---- Mapping ----

CSize CGScaleGrid::PlotAreaSize() {
    // The size is worked out once per drawing, as DrawMe() sets the flag. Between drawings the
    // mapping keeps the size of the last one, which fits the picture on the screen.
    if (m_plotSizeInvalid) {
        CRect const usable = GetUsableRect();
        m_plotSize = CSize(usable.Width(), usable.Height());
        m_plotSizeInvalid = false;
    }
    return m_plotSize;
}

// Maps a pair of values to plot coordinates with 0,0 at the top left. For ranges of 0 to 10 on an
// area of 600 x 400, the point 2.5, 2.5 gives px 150 and py 100, hence 150,300.
CPoint CGScaleGrid::ScalePoint(double x, double y, bool mirror) {
    CSize const size = PlotAreaSize();
    // A hidden axis has no extent, so each value lands on the middle of the element, where
    // DrawFrame() puts the single axis line. Equal bounds give 0 instead of a division by zero.
    int const px = m_xAxisVisible == 0
                       ? P(Width() / 2)
                       : (m_xmax == m_xmin ? 0 : Coordinate(size.cx / (m_xmax - m_xmin) * (x - m_xmin)));
    int const py = m_yAxisVisible == 0
                       ? P(Height() / 2)
                       : (m_ymax == m_ymin ? 0 : Coordinate(size.cy / (m_ymax - m_ymin) * (y - m_ymin)));
    // Mirroring turns X alone; the Y part is the same in both returns. The example above becomes
    // 450,300. With `mirror` false the caller gets the left to right position whatever the axis
    // direction.
    if (mirror && m_xMirrored != 0)
        return CPoint(size.cx - px, size.cy - py);
    return CPoint(px, size.cy - py);
}

// Converts distances, not positions: no minimum is subtracted, Y is not turned over and mirroring
// is ignored.
CSize CGScaleGrid::ScaleSize(double dx, double dy) {
    CSize const size = PlotAreaSize();
    int const sx = m_xmax == m_xmin ? 0 : Coordinate(size.cx / (m_xmax - m_xmin) * dx);
    int const sy = m_ymax == m_ymin ? 0 : Coordinate(size.cy / (m_ymax - m_ymin) * dy);
    return CSize(sx, sy);
}

// The inverse of ScalePoint() for a point relative to the plot area. Returns 1 when the values lie
// within both ranges; x and y are filled in either case.
int CGScaleGrid::GetPosition(CPoint point, float& x, float& y) {
    CSize const size = PlotAreaSize();
    // Takes the mirroring back first, so the formula below works from left to right for both
    // directions.
    int const px = m_xMirrored != 0 ? size.cx - point.x : point.x;
    // An area without size cannot be divided by; the raw coordinates are returned as values,
    // marked as outside.
    if (size.cx == 0 || size.cy == 0) {
        x = static_cast<float>(px);
        y = static_cast<float>(point.y);
        return 0;
    }
    // In single precision throughout: the value of the right edge of 0..10 on 600 units is
    // 10.000001, outside the range.
    auto const xmin = static_cast<float>(m_xmin);
    auto const ymin = static_cast<float>(m_ymin);
    x = xmin + (static_cast<float>(m_xmax) - xmin) / static_cast<float>(size.cx) * static_cast<float>(px);
    y = ymin +
        (static_cast<float>(m_ymax) - ymin) / static_cast<float>(size.cy) * static_cast<float>(size.cy - point.y);
    return m_xmin <= x && x <= m_xmax && m_ymin <= y && y <= m_ymax ? 1 : 0;
}

// Moves the drawing origin to the plot area and the label bounds from page to element coordinates.
// The flag makes a second call harmless; without it the bounds would be shifted twice.
void CGScaleGrid::EnterPlotArea(CDC* dc) {
    if (m_insidePlotArea != 0)
        return;
    m_insidePlotArea = 1;
    CRect r = GetUsableRect();
    r.OffsetRect(P(XPos()), P(YPos()));
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->SetWindowOrg(dc, -r.left, -r.top);
    m_labelBounds.OffsetRect(-P(XPos()), -P(YPos()));
}

void CGScaleGrid::LeavePlotArea(CDC*) {
    if (m_insidePlotArea == 0)
        return;
    // Takes back exactly the shift made on entering, so the position must not change between the
    // two calls. A missing call would leave the hit area displaced.
    m_labelBounds.OffsetRect(P(XPos()), P(YPos()));
    m_insidePlotArea = 0;
}

// Finds the grid whose plot area belongs to this one. A single axis passes the question on to the
// grid it follows and returns 0; a grid with its own area gives itself and returns 1. If both axes
// are hidden, the X source is asked first.
int CGScaleGrid::MyPlotArea(CGScaleGrid*& out) {
    // Single axes that follow each other in a circle end at the grid asked first.
    if (!m_findingPlotArea) {
        auto* xSource = dynamic_cast<CGScaleGrid*>(m_xSource);
        auto* ySource = dynamic_cast<CGScaleGrid*>(m_ySource);
        CGScaleGrid* source = m_xAxisVisible == 0 && xSource != nullptr && xSource != this   ? xSource
                              : m_yAxisVisible == 0 && ySource != nullptr && ySource != this ? ySource
                                                                                             : nullptr;
        if (source != nullptr) {
            m_findingPlotArea = true;
            source->MyPlotArea(out);
            m_findingPlotArea = false;
            return 0;
        }
    }
    out = this;
    return 1;
}

// Gives factors and offsets that turn values of this grid into values of the other: other = f *
// own + o. From 0 to 10 onto 100 to 200, fx is 10 and ox 100, so 5 becomes 150. A range without
// span here uses the other's span as factor instead of dividing by 0. Without another grid the
// outputs stay untouched.
void CGScaleGrid::CalculateTransformation(CGScaleGrid*& other, double& fx, double& ox, double& fy, double& oy) {
    if (other == nullptr)
        return;
    double const xSpan = other->m_xmax - other->m_xmin;
    double const ySpan = other->m_ymax - other->m_ymin;
    fx = m_xmax - m_xmin != 0 ? xSpan / (m_xmax - m_xmin) : xSpan;
    ox = other->m_xmin - fx * m_xmin;
    fy = m_ymax - m_ymin != 0 ? ySpan / (m_ymax - m_ymin) : ySpan;
    oy = other->m_ymin - fy * m_ymin;
}

// ---- Markers ----

CGScaleGrid::CUserLabel* CGScaleGrid::SetNewMark(double value, CString const& text, COLORREF colour, double limit) {
    // The first m_activeMarks entries of the pool are in use, the rest wait for reuse. It grows to
    // 16, 32, 64 and so on. Entries are held by pointer, so markers already handed out keep their
    // address when the vector moves.
    if (m_activeMarks == static_cast<int>(m_markerPool.size())) {
        std::size_t const capacity = std::max<std::size_t>(16, m_markerPool.size() * 2);
        while (m_markerPool.size() < capacity)
            m_markerPool.push_back(std::make_unique<CUserLabel>());
    }
    CUserLabel* label = m_markerPool[static_cast<std::size_t>(m_activeMarks++)].get();
    // An entry may come from a removed marker, so each field used in drawing is set again,
    // including `line`.
    label->value = value;
    label->text = text;
    label->colour = colour;
    label->limit = limit;
    label->line = false;
    return label;
}

// The last active marker takes the freed place, which keeps the active ones in front without
// moving the others. The order in the pool changes, and the entry can be handed out again, so the
// caller must drop its pointer. An unknown pointer has no effect.
void CGScaleGrid::RemoveMark(CUserLabel* label) {
    for (int i = 0; i < m_activeMarks; ++i) {
        if (m_markerPool[static_cast<std::size_t>(i)].get() == label) {
            std::swap(m_markerPool[static_cast<std::size_t>(i)],
                      m_markerPool[static_cast<std::size_t>(m_activeMarks - 1)]);
            --m_activeMarks;
            return;
        }
    }
}

// ---- Read access and page writes ----

CGScaleGrid::AxisState CGScaleGrid::XAxis() const {
    // Filled by position, so the order here has to follow the members of AxisState.
    return {m_xmin,         m_xmax,          m_xstep,        m_xMirrored, m_xAutoscale,    m_xAxisVisible,
            m_xLabelsBelow, m_xLabelsAbove,  m_xLabelFormat, m_xDecimals, m_xLabelDensity, m_xSource,
            m_xSourceAxis,  m_xAutoPosition, m_xFactor,      m_xOffset,   m_xExtraLine,    m_extraXOn};
}

CGScaleGrid::AxisState CGScaleGrid::YAxis() const {
    // The mirrored place has to be filled but is 0 for Y, which has no direction flag.
    return {m_ymin,        m_ymax,          m_ystep,        m_xMirrored * 0, m_yAutoscale,    m_yAxisVisible,
            m_yLabelsLeft, m_yLabelsRight,  m_yLabelFormat, m_yDecimals,     m_yLabelDensity, m_ySource,
            m_ySourceAxis, m_yAutoPosition, m_yFactor,      m_yOffset,       m_yExtraLine,    m_extraYOn};
}

// Stores the values as they come, without sorting, autoscaler or redraw. The caller has to pass
// xmin below xmax with the direction in the flag, and to refresh the grid afterwards.
void CGScaleGrid::SetRanges(double xmin, double xmax, double xstep, int xMirrored, double ymin, double ymax,
                            double ystep) {
    m_xmin = xmin;
    m_xmax = xmax;
    m_xstep = xstep;
    m_xMirrored = xMirrored;
    m_ymin = ymin;
    m_ymax = ymax;
    m_ystep = ystep;
}

void CGScaleGrid::SetAutoscaleFlags(int x, int y) {
    m_xAutoscale = x;
    m_yAutoscale = y;
}

// Takes a whole set of line settings at once without a redraw; the caller asks for that when all
// fields are in. The tick direction follows from the sign of the length, as in
// SetAxisProperties().
void CGScaleGrid::SetGridFields(float axisPenWidth, float gridPenWidth, float tickLength, int gridOn, int inForeground,
                                COLORREF axisColour, COLORREF gridColour, int extraXOn, double xPos, int extraYOn,
                                double yPos) {
    m_axisPenWidth = axisPenWidth;
    m_gridPenWidth = gridPenWidth;
    m_tickLength = tickLength;
    m_ticksOutward = tickLength < 0 ? 1 : 0;
    m_gridOn = gridOn;
    m_gridInForeground = inForeground;
    m_axisColour = axisColour;
    m_gridColour = gridColour;
    m_extraXOn = extraXOn;
    m_xExtraLine = xPos;
    m_extraYOn = extraYOn;
    m_yExtraLine = yPos;
}

void CGScaleGrid::SetLabelFields(int xBelow, int xAbove, int yLeft, int yRight, COLORREF colour, LOGFONTW const& font,
                                 int xFormat, int xDecimals, int yFormat, int yDecimals, int xDensity, int yDensity) {
    m_xLabelsBelow = xBelow;
    m_xLabelsAbove = xAbove;
    m_yLabelsLeft = yLeft;
    m_yLabelsRight = yRight;
    m_labelColour = colour;
    m_labelFont = font;
    m_xLabelFormat = xFormat;
    // Clamped without a report, unlike a stored setting that is out of range.
    m_xDecimals = std::clamp(xDecimals, 0, 9);
    m_yLabelFormat = yFormat;
    m_yDecimals = std::clamp(yDecimals, 0, 9);
    m_xLabelDensity = xDensity;
    m_yLabelDensity = yDensity;
}

// Replaces both attachments and the visibility of the axes together. The grid itself is not
// accepted as a source. The scales are fetched in FollowSources() at the next drawing.
void CGScaleGrid::SetAttachFields(CGraphMod* xSource, int xSourceAxis, float xFactor, float xOffset, int xAutoPosition,
                                  CGraphMod* ySource, int ySourceAxis, float yFactor, float yOffset, int yAutoPosition,
                                  int xVisible, int yVisible) {
    m_xSource = xSource != this ? xSource : nullptr;
    m_xSourceAxis = xSourceAxis;
    m_xFactor = xFactor;
    m_xOffset = xOffset;
    m_xAutoPosition = xAutoPosition;
    m_ySource = ySource != this ? ySource : nullptr;
    m_ySourceAxis = ySourceAxis;
    m_yFactor = yFactor;
    m_yOffset = yOffset;
    m_yAutoPosition = yAutoPosition;
    m_xAxisVisible = xVisible;
    m_yAxisVisible = yVisible;
}

// ---- Tick values ----

namespace {

// The first multiple of step reached from 0 that lies strictly above (or, for labels, at or
// above) min; a far minimum is reached by multiplication instead of one addition per step.
bool FirstMultiple(double min, double step, bool inclusive, double& value) {
    // Starts at 0 so that the positions are multiples of the step whatever the minimum is. From -3
    // with step 2 the walk goes down from 0 and stops at -2.
    double v = 0;
    if (std::fabs(min / step) > CGScaleGrid::kMaxTicks)
        v = std::floor(min / step) * step;
    // The one difference between ticks and labels: from 0 with step 2 the first tick is 2, since
    // the frame already marks the minimum, while the first label is 0.
    auto below = [&](double candidate) { return inclusive ? candidate < min : candidate <= min; };
    int guard = 0;
    if (below(v)) {
        while (below(v)) {
            // If adding the step no longer changes the value, the loop would never end. The guard
            // also limits the walk if rounding makes it longer than expected.
            double const next = v + step;
            if (next == v || ++guard > CGScaleGrid::kMaxTicks + 2)
                return false;
            v = next;
        }
    } else {
        while (!below(v - step)) {
            double const next = v - step;
            if (next == v || ++guard > CGScaleGrid::kMaxTicks + 2)
                return false;
            v = next;
        }
    }
    value = v;
    return true;
}

// Positions along an axis in rising order, or none for a reversed or empty range, a step that is
// not positive, or more than kMaxTicks steps. The negated comparisons refuse NaN as well.
std::vector<double> Walk(double min, double max, double step, bool labels) {
    std::vector<double> values;
    if (!Finite(min, max, step) || !(max > min) || !(step > 0) || !std::isfinite(max - min) ||
        (max - min) / step > CGScaleGrid::kMaxTicks)
        return values;
    double v = 0;
    if (!FirstMultiple(min, step, labels, v))
        return values;
    // Ticks stop a tenth of a step before the end, so rounding cannot put one on the frame. For 0
    // to 10 step 2 the ticks are 2, 4, 6 and 8, and the labels 0 to 10.
    double const end = labels ? max : max - 0.1 * step;
    while (v <= end) {
        values.push_back(v);
        double const next = v + step;
        // A step below the values' resolution does not move on: no ticks at all.
        if (next == v || values.size() > CGScaleGrid::kMaxTicks + 1)
            return {};
        v = next;
    }
    return values;
}

}  // namespace

std::vector<double> CGScaleGrid::TickValues(double min, double max, double step) { return Walk(min, max, step, false); }

std::vector<double> CGScaleGrid::LabelValues(double min, double max, double step) { return Walk(min, max, step, true); }

// ---- Drawing ----

void CGScaleGrid::DrawMe(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || dc == nullptr)
        return;
    // The bounds start anew from the bare element, and DrawLabels() widens them by the texts it
    // draws.
    m_labelBounds = CGRectangle::BoundingRect(false);
    m_labelBounds.InflateRect(1, 1);
    m_plotSizeInvalid = true;
    // Nothing is drawn for a grid that starts left of or above the page, or that has almost no
    // size. The one-unit margin added above counts in this test.
    if (m_labelBounds.left < 0 || m_labelBounds.top < 0 || m_labelBounds.Width() < 2 || m_labelBounds.Height() < 2)
        return;
    CGFrame::DrawMe(dc);
    // Both calls can change ranges, and the second also the position, so they come before the
    // origin is set and anything is mapped. The source comes last, so its scale replaces an
    // autoscaled one.
    DoAutoscale();
    FollowSources();
    m_scaleChangeApplied = false;
    // A copy, so the height in the settings stays in its own unit and is not converted again at
    // the next drawing.
    LOGFONTW font = m_labelFont;
    font.lfHeight = Pt(static_cast<int>(m_labelFont.lfHeight));
    FontScope const selected(dc, font);
    EnterPlotArea(dc);
    // Grid lines take the place of tick marks; the two are not drawn together.
    if (m_gridOn != 0)
        DrawGridlines(dc);
    else
        DrawTickmarks(dc);
    DrawExtraGridlines(dc);
    DrawMarks(dc, 1, 0);
    // Drawn after the lines, so the frame covers their ends at the border.
    DrawFrame(dc);
    // TheXLabelStr() and TheYLabelStr() read these members, so they have to be ready before
    // DrawLabels().
    m_xLabelFormatString = ConstructFormatString(m_xLabelFormat, m_xDecimals, m_timeFormat);
    m_yLabelFormatString = ConstructFormatString(m_yLabelFormat, m_yDecimals, m_timeFormat);
    DrawLabels(dc);
    DrawUserLabels(dc);
    LeavePlotArea(dc);
}

// Narrows the clip region. Intersecting can only make it smaller, so callers hold a SavedDC that
// brings the old region back. With a hidden axis the mapped corners fall on the middle line and
// would leave nothing visible, hence the choice of the whole element.
void CGScaleGrid::ClipToPlotArea(CDC* dc, bool elementWhenAxisHidden) {
    CRect rect;
    if (elementWhenAxisHidden && (m_xAxisVisible == 0 || m_yAxisVisible == 0)) {
        CRect const usable = GetUsableRect();
        rect = CRect(0, 0, P(Width()), P(Height()));
        rect.OffsetRect(-usable.left, -usable.top);
    } else {
        rect = CRect(ScalePoint(m_xmin, m_ymin, true), ScalePoint(m_xmax, m_ymax, true));
        // The minimum of Y is mapped below the maximum, and a mirrored axis exchanges left and
        // right. GDI needs the edges in rising order.
        rect.NormalizeRect();
    }
    orbelle::GetOrbelleWindows()->IntersectClipRect(dc, rect);
}

// One tick at each side for a Y value, from the edge inwards. The pen width is added because the
// frame line covers that much of it. A negative sum makes them point outwards.
void CGScaleGrid::DrawTickmarkAtY(CDC*, double v, Segments& lines) {
    int const length = P(m_tickLength + m_axisPenWidth);
    CPoint const left = ScalePoint(m_xmin, v, true);
    CPoint const right = ScalePoint(m_xmax, v, true);
    lines.emplace_back(left, CPoint(left.x + length, left.y));
    lines.emplace_back(right, CPoint(right.x - length, right.y));
}

// The same for an X value: from the bottom edge upwards and from the top edge downwards, with Y
// growing downwards.
void CGScaleGrid::DrawTickmarkAtX(CDC*, double v, Segments& lines) {
    int const length = P(m_tickLength + m_axisPenWidth);
    CPoint const bottom = ScalePoint(v, m_ymin, true);
    CPoint const top = ScalePoint(v, m_ymax, true);
    lines.emplace_back(bottom, CPoint(bottom.x, bottom.y - length));
    lines.emplace_back(top, CPoint(top.x, top.y + length));
}

void CGScaleGrid::DrawTickmarks(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    SavedDC const saved(dc);
    // Ticks that point inwards are cut at the plot area, or at the element when one axis is
    // hidden. Outward ones would disappear completely, so no clip is set for them.
    if (m_ticksOutward == 0) {
        if (m_xAxisVisible != 0 && m_yAxisVisible != 0)
            ClipToPlotArea(dc, false);
        else
            ClipToPlotArea(dc, true);
    }
    Segments lines;
    if (m_ymax > m_ymin && m_ystep > 0 && m_tickLength != 0) {
        for (double v : TickValues(m_ymin, m_ymax, m_ystep))
            DrawTickmarkAtY(dc, v, lines);
        // TickValues() leaves out the minimum because the frame marks it. A single axis has no
        // frame there, so its first tick is added by hand.
        if (m_xAxisVisible == 0)
            DrawTickmarkAtY(dc, m_ymin, lines);
    }
    if (m_xmax > m_xmin && m_xstep > 0 && m_tickLength != 0) {
        for (double v : TickValues(m_xmin, m_xmax, m_xstep))
            DrawTickmarkAtX(dc, v, lines);
        if (m_yAxisVisible == 0)
            DrawTickmarkAtX(dc, m_xmin, lines);
    }
    // The segments of both axes go out in one call with one pen.
    if (!lines.empty())
        windows->Lines(dc, lines, P(m_axisPenWidth), m_axisColour);
}

void CGScaleGrid::DrawGridlines(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    SavedDC const saved(dc);
    // The lines run from edge to edge, so the clip keeps a wide pen from reaching over the border.
    ClipToPlotArea(dc, false);
    Segments lines;
    // A hidden axis has no extent to draw lines across, so it gets none.
    if (m_ymax > m_ymin && m_ystep > 0 && m_yAxisVisible != 0)
        for (double v : TickValues(m_ymin, m_ymax, m_ystep))
            lines.emplace_back(ScalePoint(m_xmin, v, true), ScalePoint(m_xmax, v, true));
    if (m_xmax > m_xmin && m_xstep > 0 && m_xAxisVisible != 0)
        for (double v : TickValues(m_xmin, m_xmax, m_xstep))
            lines.emplace_back(ScalePoint(v, m_ymin, true), ScalePoint(v, m_ymax, true));
    if (!lines.empty())
        windows->Lines(dc, lines, P(m_gridPenWidth), m_gridColour);
}

void CGScaleGrid::DrawExtraGridlines(CDC* dc) {
    if (m_extraXOn != 0)
        DrawExtraGridlineX(dc, m_xExtraLine, m_axisColour, m_axisPenWidth);
    if (m_extraYOn != 0)
        DrawExtraGridlineY(dc, m_yExtraLine, m_axisColour, m_axisPenWidth);
}

void CGScaleGrid::DrawExtraGridlineX(CDC* dc, double x, COLORREF colour, float width) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    // Strictly inside: a line on the bound would coincide with the frame. A NaN position fails the
    // test too.
    if (windows == nullptr || !(m_xmin < x && x < m_xmax))
        return;
    SavedDC const saved(dc);
    ClipToPlotArea(dc, true);
    Segments lines;
    // Without a Y axis both ends of a full line would fall on the same middle point, so a tick on
    // the axis takes its place.
    if (m_yAxisVisible == 0)
        DrawTickmarkAtX(dc, x, lines);
    else
        lines.emplace_back(ScalePoint(x, m_ymin, true), ScalePoint(x, m_ymax, true));
    windows->Lines(dc, lines, P(width), colour);
}

void CGScaleGrid::DrawExtraGridlineY(CDC* dc, double y, COLORREF colour, float width) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || !(m_ymin < y && y < m_ymax))
        return;
    SavedDC const saved(dc);
    ClipToPlotArea(dc, true);
    Segments lines;
    // As for X, with the hidden axis the other way round.
    if (m_xAxisVisible == 0)
        DrawTickmarkAtY(dc, y, lines);
    else
        lines.emplace_back(ScalePoint(m_xmin, y, true), ScalePoint(m_xmax, y, true));
    windows->Lines(dc, lines, P(width), colour);
}

// A single axis is one line through the middle of the element, the place ScalePoint() gives for
// the hidden direction. Two visible axes get a rectangle.
void CGScaleGrid::DrawFrame(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    int const pen = P(m_axisPenWidth);
    if (m_xAxisVisible == 0) {
        windows->Lines(dc, {{CPoint(P(Width() / 2), 0), CPoint(P(Width() / 2), P(Height()))}}, pen, m_axisColour);
    } else if (m_yAxisVisible == 0) {
        windows->Lines(dc, {{CPoint(0, P(Height() / 2)), CPoint(P(Width()), P(Height() / 2))}}, pen, m_axisColour);
    } else {
        CRect rect(ScalePoint(m_xmin, m_ymin, true), ScalePoint(m_xmax, m_ymax, true));
        rect.NormalizeRect();
        windows->FrameRectangle(dc, rect, pen, m_axisColour);
    }
}

// Turns a text's rectangle from plot into element coordinates, in which the bounds are kept
// between EnterPlotArea() and LeavePlotArea().
void CGScaleGrid::GrowLabelBounds(CRect const& rect) {
    CRect const usable = GetUsableRect();
    CRect element = rect;
    element.OffsetRect(usable.left, usable.top);
    m_labelBounds.UnionRect(m_labelBounds, element);
}

namespace {

// Density 0 keeps each label, 1 each second and 2 each fourth. For labels 0 to 10 in steps of 1,
// density 2 leaves 0, 4 and 8.
bool Thinned(int index, int density) {
    if (density == 1)
        return index % 2 != 0;
    if (density == 2)
        return index % 4 != 0;
    return false;
}

// Where a text of that size goes: centred above or below a point, with a gap of half the
// character height h, or beside it with the gap of a character width w.
CRect CentredAbove(CPoint at, CRect const& size, int h) {
    // For a point at 100,50, a text of 40 x 12 and h = 12 the rectangle runs from 80,32 to 120,44,
    // so its lower edge is 6 above the point.
    int const left = at.x - size.Width() / 2;
    return CRect(left, at.y - h / 2 - size.Height(), left + size.Width(), at.y - h / 2);
}

CRect CentredBelow(CPoint at, CRect const& size, int h) {
    int const left = at.x - size.Width() / 2;
    return CRect(left, at.y + h / 2, left + size.Width(), at.y + h / 2 + size.Height());
}

CRect LeftOf(CPoint at, CRect const& size, int w) {
    // Centred on the height of the point, so that the middle of the text meets its tick.
    int const top = at.y - size.Height() / 2;
    return CRect(at.x - w - size.Width(), top, at.x - w, top + size.Height());
}

CRect RightOf(CPoint at, CRect const& size, int w) {
    int const top = at.y - size.Height() / 2;
    return CRect(at.x + w, top, at.x + w + size.Width(), top + size.Height());
}

}  // namespace

// Relies on the font DrawMe() has selected and on the plot origin. The size of one "X" gives the
// gaps, so they grow with the font.
void CGScaleGrid::DrawLabels(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    CRect const x = Measure(dc, L"X");
    int const h = x.Height();
    int const w = x.Width();
    auto draw = [&](CString const& text, CRect rect) {
        windows->DrawText(dc, text, rect, kTextFlags | DT_SINGLELINE, m_labelColour);
        // Each text drawn here widens the label bounds, which makes it clickable and has it
        // repainted with the grid.
        GrowLabelBounds(rect);
    };
    // A label is left out where it would overlap the unit text of its side.
    auto drawUnlessOver = [&](CString const& text, CRect const& rect, CRect const& unit) {
        CRect overlap;
        if (!overlap.IntersectRect(rect, unit))
            draw(text, rect);
    };
    // One side of an axis: whether it is labelled, where a text goes beside a mapped point.
    struct Side {
        int on;
        CRect (*place)(CPoint, CRect const&, int);
        int gap;
        // Takes a value and gives the point on that side's edge. The lambdas capture by reference
        // and are used during this call alone.
        std::function<CPoint(double)> anchor;
    };
    auto axis = [&](CString const& unit, double end, Side const(&sides)[2], bool labelled, double min, double max,
                    double step, int density, bool xAxis) {
        CRect units[2];
        CRect const unitSize = Measure(dc, unit);
        for (int side = 0; side < 2; ++side) {
            if (sides[side].on == 0)
                continue;
            // Computed for an empty unit as well: the rectangle then has no area, overlaps nothing
            // and so suppresses no label.
            units[side] = sides[side].place(sides[side].anchor(end), unitSize, sides[side].gap);
            if (!unit.IsEmpty())
                draw(unit, units[side]);
        }
        // The unit text above is shown even when the axis has no usable range or is hidden; the
        // value labels are not.
        if (!labelled)
            return;
        int index = 0;
        for (double v : LabelValues(min, max, step)) {
            // The index also counts the labels left out, which is what makes the thinning regular.
            if (Thinned(index++, density))
                continue;
            CString const text = xAxis ? TheXLabelStr(v) : TheYLabelStr(v);
            CRect const size = Measure(dc, text);
            for (int side = 0; side < 2; ++side)
                if (sides[side].on != 0)
                    drawUnlessOver(text, sides[side].place(sides[side].anchor(v), size, sides[side].gap), units[side]);
        }
    };
    // The unit text stands at the end of the axis; Y texts are placed without mirroring.
    Side const xSides[2] = {{m_xLabelsAbove, &CentredAbove, h, [&](double v) { return ScalePoint(v, m_ymax, true); }},
                            {m_xLabelsBelow, &CentredBelow, h, [&](double v) { return ScalePoint(v, m_ymin, true); }}};
    axis(m_xUnit, m_xmax, xSides, m_xmax > m_xmin && m_xstep > 0 && m_xAxisVisible != 0, m_xmin, m_xmax, m_xstep,
         m_xLabelDensity, true);
    Side const ySides[2] = {{m_yLabelsLeft, &LeftOf, w, [&](double v) { return ScalePoint(m_xmin, v, false); }},
                            {m_yLabelsRight, &RightOf, w, [&](double v) { return ScalePoint(m_xmax, v, false); }}};
    axis(m_yUnit, m_ymax, ySides, m_ymax > m_ymin && m_ystep > 0 && m_yAxisVisible != 0, m_ymin, m_ymax, m_ystep,
         m_yLabelDensity, false);
}

// Draws the texts set by SetUserXLabel() and SetUserYLabel() at the sides where axis labels are
// switched on. They are neither thinned nor tested against the unit text, and they do not widen
// the label bounds.
void CGScaleGrid::DrawUserLabels(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    CRect const x = Measure(dc, L"X");
    int const h = x.Height();
    int const w = x.Width();
    auto draw = [&](CString const& text, CRect rect) {
        windows->DrawText(dc, text, rect, kTextFlags | DT_SINGLELINE, m_labelColour);
    };
    for (POSITION position = m_xUserLabels.GetHeadPosition(); position != nullptr;) {
        auto const* label = static_cast<CUserLabel const*>(m_xUserLabels.GetNext(position));
        // Both ends of the range count. Written as a negated test, so a NaN value is skipped too.
        if (!(m_xmin <= label->value && label->value <= m_xmax))
            continue;
        CRect const size = Measure(dc, label->text);
        if (m_xLabelsAbove != 0)
            draw(label->text, CentredAbove(ScalePoint(label->value, m_ymax, true), size, h));
        if (m_xLabelsBelow != 0)
            draw(label->text, CentredBelow(ScalePoint(label->value, m_ymin, true), size, h));
        // Relevant for a label whose `line` flag is set; new labels from AppendLabel() leave it as
        // constructed.
        if (label->line)
            DrawExtraGridlineX(dc, label->value, m_axisColour, m_axisPenWidth);
    }
    for (POSITION position = m_yUserLabels.GetHeadPosition(); position != nullptr;) {
        auto const* label = static_cast<CUserLabel const*>(m_yUserLabels.GetNext(position));
        if (!(m_ymin <= label->value && label->value <= m_ymax))
            continue;
        CRect const size = Measure(dc, label->text);
        if (m_yLabelsLeft != 0)
            draw(label->text, LeftOf(ScalePoint(m_xmin, label->value, true), size, w));
        if (m_yLabelsRight != 0)
            draw(label->text, RightOf(ScalePoint(m_xmax, label->value, true), size, w));
        if (label->line)
            DrawExtraGridlineY(dc, label->value, m_axisColour, m_axisPenWidth);
    }
}

// Counts the different colours of labelled markers that come before this one, its own colour left
// out. With two red markers followed by a blue one, the red ones get 0 and the blue one 1. The
// number depends on the order in the pool.
unsigned CGScaleGrid::CountMarkerSets(CUserLabel const* marker) const {
    std::vector<COLORREF> colours;
    for (int i = 0; i < m_activeMarks; ++i) {
        CUserLabel const* other = m_markerPool[static_cast<std::size_t>(i)].get();
        if (other == marker)
            break;
        if (!other->text.IsEmpty() && other->colour != marker->colour &&
            std::find(colours.begin(), colours.end(), other->colour) == colours.end())
            colours.push_back(other->colour);
    }
    return static_cast<unsigned>(colours.size());
}

void CGScaleGrid::DrawMarks(CDC* dc, double factor, double offset) {
    // Marker lines run along the height of the plot, which a grid without a Y axis does not have.
    if (m_activeMarks == 0 || m_yAxisVisible == 0)
        return;
    LOGFONTW font = m_labelFont;
    // Marker texts are set in 85 percent of the label size: a converted height of -20 gives -17 +
    // 0.5 and, truncated, -16. This font ends with the function, before DrawMe() goes on with its
    // own.
    font.lfHeight = static_cast<LONG>(Pt(static_cast<int>(m_labelFont.lfHeight)) * 0.85 + 0.5);
    FontScope const selected(dc, font);
    for (int i = 0; i < m_activeMarks; ++i) {
        CUserLabel& marker = *m_markerPool[static_cast<std::size_t>(i)];
        // A marker without a limit is one line. Those with a positive limit repeat at multiples of
        // their value and are left to DrawMultiMarks().
        if (marker.limit <= 0 && m_xmin <= marker.value && marker.value <= m_xmax)
            DrawMarkerLine(dc, marker, CountMarkerSets(&marker), factor, offset);
    }
    DrawMultiMarks(dc, factor, offset);
}

// Draws one dotted line with its text. `factor` and `offset` turn the marker's value into a value
// of this axis; `set` moves the line right by that many units and the text down by as many lines,
// so that markers at the same place stay legible.
void CGScaleGrid::DrawMarkerLine(CDC* dc, CUserLabel& marker, unsigned set, double factor, double offset) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    SavedDC const saved(dc);
    ClipToPlotArea(dc, false);
    int const x = ScalePoint(marker.value * factor + offset, m_ymin, true).x + static_cast<int>(set);
    // Taken without mirroring, since only the height of the point is used.
    int const bottom = ScalePoint(m_xmin, m_ymin, false).y;
    int const top = ScalePoint(m_xmin, m_ymax, false).y;
    windows->DottedLines(dc, {{CPoint(x, bottom), CPoint(x, top)}}, marker.colour);
    if (marker.text.IsEmpty())
        return;
    int const line = windows->LineHeight(dc);
    // The rectangle has no size and serves as a starting point; DT_NOCLIP lets the text show, and
    // the clip region ends it at the plot area. Taking the smaller y finds the upper edge even for
    // a Y range stored downwards.
    CRect rect(x + 2, std::min(top, bottom) + 2 + static_cast<int>(set) * line, x + 2, 0);
    rect.bottom = rect.top;
    windows->DrawText(dc, marker.text, rect, kTextFlags | DT_SINGLELINE, marker.colour);
}

// Draws markers that repeat at multiples of their value up to their limit. The first pass draws
// and labels the first visible line of each; the second adds the further lines without text, as
// far as there is room.
void CGScaleGrid::DrawMultiMarks(CDC* dc, double factor, double offset) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    struct Series {
        CUserLabel* marker;
        double first;  // the first harmonic at or above xmin
        double end;
    };
    std::vector<Series> work;
    for (int i = 0; i < m_activeMarks; ++i) {
        CUserLabel& marker = *m_markerPool[static_cast<std::size_t>(i)];
        if (marker.limit <= 0)
            continue;
        double const end = std::min(marker.limit, m_xmax);
        // A value that is not positive would never reach the axis, and a limit at or below xmin
        // leaves nothing to show.
        if (!(end > m_xmin) || !(marker.value > 0) || !std::isfinite(marker.value))
            continue;
        // A marker far below the axis reaches it by multiplication instead of one step per
        // harmonic.
        double k = 1;
        double p = marker.value;
        if (p < m_xmin && (m_xmin - p) / marker.value > kMaxTicks) {
            k = std::floor(m_xmin / marker.value);
            p = k * marker.value;
        }
        // Ends with p at the first multiple inside the axis and k as its number. For a value of 50
        // and xmin 120, p goes 50, 100, 150 and k ends at 3.
        while (p < m_xmin) {
            double const next = p + marker.value;
            if (next == p)
                break;
            k += 1;
            p = next;
        }
        // Also drops a series that got stuck below xmin, and one whose number would not fit the
        // int in the text.
        if (!(p >= m_xmin) || k > 2147483647.0)
            continue;
        if (p <= m_xmax) {
            CUserLabel copy;
            copy.value = p;
            copy.colour = marker.colour;
            copy.limit = marker.limit;
            // The text names the multiple shown, such as "H3" after the marker's name; the first
            // one keeps the plain name.
            if (k > 1)
                copy.text.Format(L"%s H%d", marker.text.GetString(), static_cast<int>(k));
            else
                copy.text = marker.text;
            // The pool index as `set` puts each series' text on a line of its own.
            DrawMarkerLine(dc, copy, static_cast<unsigned>(i), factor, offset);
        }
        // Queued just when at least one more line fits below the end.
        if (p + marker.value < end)
            work.push_back({&marker, p, end});
    }
    if (work.empty())
        return;
    // The widest spacing goes first, because the conditions below get stricter with each series
    // drawn. Series of equal spacing keep their pool order.
    std::stable_sort(work.begin(), work.end(),
                     [](Series const& a, Series const& b) { return a.marker->value > b.marker->value; });
    int spacing = 8;
    int lineCount = m_maxOrderMarkerLines;
    for (Series const& series : work) {
        // The distance between two lines is converted to device units, so the test depends on what
        // the eye sees at the present zoom and not on logical units. The sign is irrelevant, hence
        // the absolute value.
        CRect width(0, 0, ScaleSize(series.marker->value * factor, 0).cx, 0);
        windows->LPtoDP(dc, width);
        if (std::abs(width.Width()) < spacing)
            continue;
        CUserLabel copy;
        copy.colour = series.marker->colour;
        int drawn = 0;
        // Starts one value after the first line, which is already drawn.
        for (double p = series.first + series.marker->value; p < series.end && drawn < lineCount;
             p += series.marker->value, ++drawn) {
            copy.value = p;
            DrawMarkerLine(dc, copy, 0, factor, offset);
        }
        // Each series drawn raises the spacing the next one needs by 2 and, while more than 3
        // lines are allowed, lowers its allowance by 2: from 20 to 18 and 16. This keeps many
        // dense series from filling the plot.
        spacing += 2;
        if (lineCount > 3)
            lineCount -= 2;
    }
}

// A bare line at an axis value over the full height of the plot, without text, shift or
// conversion. A value outside the range is cut off by the clip.
void CGScaleGrid::DrawMarkerLine(CDC* dc, double x, COLORREF colour) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    SavedDC const saved(dc);
    ClipToPlotArea(dc, false);
    windows->DottedLines(dc, {{ScalePoint(x, m_ymin, true), ScalePoint(x, m_ymax, true)}}, colour);
}

// The horizontal counterpart, across the full width at a Y value.
void CGScaleGrid::DrawMarkerLineY(CDC* dc, double y, COLORREF colour) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    SavedDC const saved(dc);
    ClipToPlotArea(dc, false);
    windows->DottedLines(dc, {{ScalePoint(m_xmin, y, true), ScalePoint(m_xmax, y, true)}}, colour);
}
