/*
 * Keeps display windows for X, values and Z and passes them to a scale grid and to the section
 * plots. New data come in through PlotSigCurveArray, which fits the unfixed windows and cuts the
 * sections again; keys and wheel change the grid or the value window, and WindowsFromGrid carries
 * the result back. Both ways meet in Ausschnitt, which scales the plots and ends in SetScaleParams
 * for the grid. While drawing, FollowAttached takes windows over from attached modules.
 */
#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "graphic-modules/GAutoscaler.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/SettingsLookup.h"
#include "graphic-modules/ui/ScalePages.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CGArrayVisualizer, CGArraySectionExporter)

namespace {

constexpr unsigned kLeft = 0x25;
constexpr unsigned kUp = 0x26;
constexpr unsigned kRight = 0x27;
constexpr unsigned kDown = 0x28;

wchar_t const* const kScalingKeys[3] = {L"-GetScaling_X", L"-GetScaling_Y", L"-GetScaling_Z"};
wchar_t const* const kNoneCodes[3] = {L"x", L"y", L"z"};

bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

bool operator!=(CGArrayVisualizer::Window const& a, CGArrayVisualizer::Window const& b) {
    return a.min != b.min || a.max != b.max || a.step != b.step;
}

}  // namespace

CGArrayVisualizer::CGArrayVisualizer() {
    m_attached[kValue].axis = 1;
    m_attached[kZ].axis = 2;
}

CGArrayVisualizer::~CGArrayVisualizer() = default;

void CGArrayVisualizer::Create(CString const& name, CModule* parent) { CGArraySectionExporter::Create(name, parent); }

void CGArrayVisualizer::PostCreate() {
    CGArraySectionExporter::PostCreate();
    // Stored windows and orientation must be in place first, because SetScaleValues ends by
    // handing them to the grid.
    Informieren(lookup::read);
    if (m_createGrid == 0)
        return;
    CreateScaleGrid();
    InitializeScaleGrid();
    SetScaleValues();
}

CGraphMod* CGArrayVisualizer::Klonen(CGraphMod* newParent) {
    m_cloning = 1;
    CGraphMod* copy = CGArraySectionExporter::Klonen(newParent);
    m_cloning = 0;
    return copy;
}

void CGArrayVisualizer::Save() {
    // Only during Klonen: the grid is told to save under the same name that CreateScaleGrid builds
    // from Name(), so the two must change together.
    if (m_cloning != 0 && m_grid != nullptr)
        m_grid->SaveAltName(Name() + L".Scale");
    CGArraySectionExporter::Save();
    Informieren(lookup::write);
}

void CGArrayVisualizer::RemoveParams() {
    CGArraySectionExporter::RemoveParams();
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    for (wchar_t const* suffix : {L"-Ausschnitt", L"-BereichFix", L"-SkalierungFix", L"-Orientation",
                                  L"-Autoscale-Optionen", L"-GetScaling_X", L"-GetScaling_Y", L"-GetScaling_Z"})
        sea->Delete(Key(suffix));
}

void CGArrayVisualizer::LoadSettings(CResourceSea* sea) {
    Informieren(lookup::read);
    CGArraySectionExporter::LoadSettings(sea);
}

long CGArrayVisualizer::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command == nullptr)
        return 0;
    static wchar_t const* const queries[3] = {L"GetXScale", L"GetYScale", L"GetZScale"};
    for (int axis = kX; axis <= kZ; ++axis) {
        if (command->Is(queries[axis])) {
            Window const& w = m_windows[static_cast<size_t>(axis)];
            command->SetValues(w.min, w.max, w.step);
            return 1;
        }
    }
    // Display naming: "x" is the Z axis, "y" the X axis, "z" the values.
    struct Setter {
        wchar_t const* name;
        Axis axis;
    };
    // Argument 0 only releases the window and leaves its limits for the next FitWindows to
    // replace; another argument brings new limits. A refused window still returns 1, so the base
    // class doesn't see the command.
    for (Setter const& setter : {Setter{L"SetXScale", kZ}, Setter{L"SetYScale", kX}, Setter{L"SetZScale", kValue}}) {
        if (!command->Is(setter.name))
            continue;
        m_windowFixed[setter.axis] = command->intArgument != 0 ? 1 : 0;
        if (command->intArgument != 0) {
            if (!Finite(command->value1, command->value2, command->value3) || !(command->value2 > command->value1)) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: %s with the window %g .. %g refused\n",
                              Name().GetString(), setter.name, command->value1, command->value2);
                return 1;
            }
            Window& w = m_windows[setter.axis];
            w.min = static_cast<float>(command->value1);
            w.max = static_cast<float>(command->value2);
            // A step of 0 keeps the present one, and the value window takes no step from a
            // command.
            if (setter.axis != kValue && command->value3 != 0.0)
                w.step = static_cast<float>(command->value3);
        }
        if (setter.axis != kValue)
            SetScaleParams();
        return 1;
    }
    return CGArraySectionExporter::ProcessGMCommand(command, text);
}

std::pair<float, float> CGArrayVisualizer::DataRange(Axis axis) const {
    switch (axis) {
    case kX: return {XMin(), XMax()};
    case kValue: return {DataMin(), DataMax()};
    default: return {ZMin(), ZMax()};
    }
}

// An unknown mode falls back to 0 and a non-finite span keeps the old one. The value window
// changes only when FitWindows next runs.
void CGArrayVisualizer::SetAutoValueWindow(int mode, int percentage, float span) {
    m_autoValueMode = mode >= 0 && mode <= 2 ? mode : 0;
    m_valuePercentage = percentage;
    if (std::isfinite(span))
        m_valueSpan = span;
}

// With YMin 0 and YMax 50, mode 1 at 70 percent gives 35 .. 50 and mode 2 with a span of 20 gives
// 30 .. 50; mode 0 keeps 0 .. 50.
std::pair<float, float> CGArrayVisualizer::AutoValueBounds() const {
    float lower = YMin();
    float const upper = YMax();
    if (m_autoValueMode == 1)
        lower = (upper - lower) * static_cast<float>(m_valuePercentage) / 100.0F + lower;
    else if (m_autoValueMode == 2)
        lower = upper - m_valueSpan;
    return {lower, upper};
}

// Steps come first because SetArea is given them along with the range. Step and window are fixed
// separately: a fixed step still goes into a window that is fitted, and the value step follows the
// full YMin .. YMax range even when AutoValueBounds narrows the window.
void CGArrayVisualizer::FitWindows() {
    std::pair<float, float> const ranges[3] = {{XMin(), XMax()}, {YMin(), YMax()}, {ZMin(), ZMax()}};
    for (int axis = kX; axis <= kZ; ++axis)
        if (m_stepFixed[static_cast<size_t>(axis)] == 0)
            CGAutoscaler::SetScaling(ranges[axis].first, ranges[axis].second,
                                     m_windows[static_cast<size_t>(axis)].step);
    if (m_windowFixed[kX] == 0) {
        Window& w = m_windows[kX];
        CGAutoscaler::SetArea(XMin(), XMax(), w.step, w.min, w.max);
    }
    if (m_windowFixed[kValue] == 0) {
        Window& w = m_windows[kValue];
        auto const [lower, upper] = AutoValueBounds();
        CGAutoscaler::SetArea(lower, upper, w.step, w.min, w.max);
    }
    if (m_windowFixed[kZ] == 0) {
        Window& w = m_windows[kZ];
        CGAutoscaler::SetArea(ZMin(), ZMax(), w.step, w.min, w.max);
    }
}

void CGArrayVisualizer::PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits) {
    CGArraySectionExporter::PlotSigCurveArray(data, limits);
    if (DieDaten() == nullptr && DieGrenzen() == nullptr)
        return;
    // Before NeueSchnitte, whose closing Ausschnitt(0) hands the fitted windows to plots and grid.
    FitWindows();
    NeueSchnitte();
    SetPlotTitle();
}

void CGArrayVisualizer::NeueSchnitte() {
    CGArraySectionExporter::NeueSchnitte();
    Ausschnitt(0);
}

// Sets limits only; the steps stay. Settings are written before the windows are passed on, so a
// move that comes through WindowsFromGrid is stored at once.
void CGArrayVisualizer::Ausschnitt(float x0, float x1, float y0, float y1, float z0, float z1) {
    m_windows[kX].min = x0;
    m_windows[kX].max = x1;
    m_windows[kValue].min = y0;
    m_windows[kValue].max = y1;
    m_windows[kZ].min = z0;
    m_windows[kZ].max = z1;
    Informieren(lookup::write);
    Ausschnitt(1);
}

// The mode isn't used here, but an overriding class receives it: 0 after a recut, 1 after a
// changed window. The X section is a curve over Z, so the first plot gets the Z window along its X
// axis; the second gets the X window there. An axis whose automatic flag is 0 keeps its own
// scaling, and the grid is updated even without data.
void CGArrayVisualizer::Ausschnitt(int) {
    if (DieDaten() != nullptr) {
        Window const& x = m_windows[kX];
        Window const& value = m_windows[kValue];
        Window const& z = m_windows[kZ];
        if (CGSigCurvePlot* first = SchnittPlotX(); first != nullptr && ShowSchnittX()) {
            if (Automatic(0) != 0)
                first->SetXScaling(z.min, z.max, z.step);
            if (Automatic(1) != 0)
                first->SetYScaling(value.min, value.max, value.step);
        }
        if (CGSigCurvePlot* second = SchnittPlotZ(); second != nullptr && ShowSchnittZ()) {
            if (Automatic(2) != 0)
                second->SetXScaling(x.min, x.max, x.step);
            if (Automatic(3) != 0)
                second->SetYScaling(value.min, value.max, value.step);
        }
    }
    SetScaleParams();
}

void CGArrayVisualizer::OrientLiRe(int orientation) {
    m_orientation = orientation != 0 ? 1 : 0;
    SetScaleParams();
}

void CGArrayVisualizer::SetScaleParams() {
    if (m_grid == nullptr)
        return;
    Window const& x = m_windows[kX];
    Window const& z = m_windows[kZ];
    // Orientation 1 lays Z along the horizontal and X along the vertical, 0 the reverse; limits
    // and unit texts have to swap together. WindowsFromGrid undoes the same mapping.
    if (m_orientation == 1) {
        m_grid->SetXYScaling(z.min, z.max, z.step, x.min, x.max, x.step);
        m_grid->SetXYName(ZUnitText(), XUnitText());
    } else {
        m_grid->SetXYScaling(x.min, x.max, x.step, z.min, z.max, z.step);
        m_grid->SetXYName(XUnitText(), ZUnitText());
    }
    for (CGraphMod* sub : GraphSubModules()) {
        CGraphModCommand command(L"ArrayVisualizer:NeueSkalierung", 0);
        sub->ProcessGMCommand(&command, nullptr);
    }
}

void CGArrayVisualizer::GetXYScaling(double* x1, double* x2, double* xStep, double* y1, double* y2,
                                     double* yStep) const {
    if (m_grid != nullptr && x1 && x2 && xStep && y1 && y2 && yStep)
        m_grid->GetXYScaling(*x1, *x2, *xStep, *y1, *y2, *yStep);
}

// Goes to the grid alone, in its horizontal and vertical order; the windows don't follow, and the
// next SetScaleParams overwrites it.
void CGArrayVisualizer::SetXYScaling(double x1, double x2, double xStep, double y1, double y2, double yStep) {
    if (m_grid != nullptr)
        m_grid->SetXYScaling(x1, x2, xStep, y1, y2, yStep);
}

// Index 2 is the blank for no prefix, also taken for an index out of range. The order has to match
// SiInvFaktorY: index 3 gives k and 1e-3, so 2500 reads 2.5 k.
wchar_t CGArrayVisualizer::SiPraefixY() const { return L"\u00B5m kM"[m_prefix >= 0 && m_prefix <= 4 ? m_prefix : 2]; }

float CGArrayVisualizer::SiInvFaktorY() const {
    switch (m_prefix) {
    case 0: return 1e6F;
    case 1: return 1e3F;
    case 3: return 1e-3F;
    case 4: return 1e-6F;
    default: return 1.0F;
    }
}

void CGArrayVisualizer::ResetMarkers() {
    m_orderMarkers.clear();
    m_fixedMarkers.clear();
}

void CGArrayVisualizer::SetMarker(float position, bool order, unsigned long colour) {
    if (!std::isfinite(position))
        return;
    (order ? m_orderMarkers : m_fixedMarkers).emplace_back(position, colour);
}

void CGArrayVisualizer::CreateScaleGrid() {
    CString const name = Name() + L".Scale";
    // A grid already there under this name is reused, so a second call creates no second one.
    // m_grid stays null when the creation fails, which is why the methods using it check first.
    m_grid = dynamic_cast<CGScaleGrid*>(SubModules().FindModule(name, nullptr, 0));
    if (m_grid == nullptr) {
        m_grid = dynamic_cast<CGScaleGrid*>(CreateSubModule(L"CGScaleGrid", name, L"Skalennetz", 62));
        if (m_grid == nullptr)
            return;
        m_grid->SetUserIfName(L"Skalennetz", L"Scale Grid");
        SetScaleValues();
    }
    m_grid->Loeschbar(0);
}

void CGArrayVisualizer::InitializeScaleGrid() {
    if (m_grid == nullptr || m_gridInitialised != 0)
        return;
    m_gridInitialised = 1;
    m_grid->SetZweidimensional(1);
    m_grid->RemoveProps();
    m_grid->ExportScalePP();
    m_ticksPage = m_grid->ExportTicksNLabelsPP();
    if (m_ticksPage != nullptr)
        AddPropPage(m_ticksPage);
}

void CGArrayVisualizer::SetScaleValues() {
    if (m_grid == nullptr)
        return;
    m_grid->SetTransparent(1);
    m_grid->SetPos(XPos(), YPos());
    m_grid->SetSize(Width(), Height());
    m_grid->SetMitverschieben(1);
    m_grid->SetFrameWidth(0.0F);
    m_grid->SetBorder(0.0F);
    m_grid->SetAxisProperties(0.0F, 0.0F);
    m_grid->SetGridProperties(0, 0, 0.0F);
    m_grid->SetMarksProperties(0, 0.0F, 0, 0.0F);
    m_grid->SetAutoscale(0, 0, 0);
    m_grid->SetXYScaling(0.0, 1.0, 0.0, 0.0, 1.0, 0.0);
    m_grid->SetHitAllowed(0);
    SetScaleParams();
}

// A null module is accepted and detaches the axis. On refusal the former attachment stays as it
// was.
bool CGArrayVisualizer::Attach(Axis axis, Attachment const& attachment) {
    bool const usable = attachment.module == nullptr ||
                        (Valid(attachment.module) && attachment.module->SupportsDataSource(kScalings) != 0);
    if (!usable || attachment.axis < 0 || attachment.axis > 2 || !std::isfinite(attachment.factor) ||
        !std::isfinite(attachment.offset))
        return false;
    m_attached[axis] = attachment;
    return true;
}

// Source limits map as value * factor + offset, the step by the factor alone: with factor 0.5 and
// offset 10, a source window 0 .. 100 with step 20 becomes 10 .. 60 with step 10. The result is
// true only when the window changed; a module that is no longer valid is detached, and one that
// gives no finite scaling leaves the window alone.
bool CGArrayVisualizer::FollowAttached(Axis axis) {
    Attachment& attached = m_attached[axis];
    if (attached.module == nullptr)
        return false;
    if (!Valid(attached.module)) {
        attached.module = nullptr;
        return false;
    }
    CGraphModCommand query;
    CGraphModCommand bounds;
    CGScaleGrid::SetScaleAndBoundCmd(attached.axis, query, bounds);
    // Checked before use: a NaN differs even from itself, so the comparison below would report a
    // change at each drawing.
    if (attached.module->ProcessGMCommand(&query) == 0 || !Finite(query.value1, query.value2, query.value3))
        return false;
    double const f = attached.factor;
    double const o = attached.offset;
    Window const window{static_cast<float>(query.value1 * f + o), static_cast<float>(query.value2 * f + o),
                        static_cast<float>(query.value3 * f)};
    // The data range goes back through the inverse mapping: with factor 0.5 and offset 10, data
    // from 10 to 60 are sent as 0 .. 100. Factor 0 has no inverse.
    if (f != 0.0) {
        auto const [lo, hi] = DataRange(axis);
        bounds.SetValues((lo - o) / f, (hi - o) / f, 0.0);
        attached.module->ProcessGMCommand(&bounds);
    }
    bool const changed = window != m_windows[axis];
    m_windows[axis] = window;
    return changed;
}

void CGArrayVisualizer::DrawMe(CDC* dc) {
    CGArraySectionExporter::DrawMe(dc);
    if (m_grid != nullptr && (m_grid->XPos() != XPos() || m_grid->YPos() != YPos() || m_grid->Width() != Width() ||
                              m_grid->Height() != Height())) {
        m_grid->SetPos(XPos(), YPos());
        m_grid->SetSize(Width(), Height());
    }
    // A change found while drawing redraws nothing by itself: two modules that follow each
    // other settle instead of asking each other to draw again and again.
    bool changed = false;
    // Using |= rather than || calls FollowAttached for all three axes, which matters because the
    // call also stores the window and sends the data bounds.
    for (Axis axis : {kX, kValue, kZ})
        changed |= FollowAttached(axis);
    if (!changed)
        return;
    Ausschnitt(1);
    NeueSchnitte();
}

// The caller must have checked m_grid. Only X and Z come from the grid; the value window is passed
// through, which is how a wheel step gets stored and shown.
void CGArrayVisualizer::WindowsFromGrid() {
    double h0 = 0, h1 = 0, hStep = 0, v0 = 0, v1 = 0, vStep = 0;
    m_grid->GetXYScaling(h0, h1, hStep, v0, v1, vStep);
    Window const& value = m_windows[kValue];
    auto const f = [](double v) { return static_cast<float>(v); };
    if (m_orientation == 1)
        Ausschnitt(f(v0), f(v1), value.min, value.max, f(h0), f(h1));
    else
        Ausschnitt(f(h0), f(h1), value.min, value.max, f(v0), f(v1));
}

// With m_arrowKeysMoveSections at 0 the grid handles the key and the windows take over its
// scaling. Otherwise a key moves the cut by one row or by DX(): 11 rows over Z 0 .. 5 give a Z
// step of 0.5.
bool CGArrayVisualizer::OnArrowKey(UINT key, UINT flags) {
    if (m_arrowKeysMoveSections == 0) {
        if (m_grid == nullptr)
            return false;
        bool const handled = m_grid->OnArrowKey(key, flags);
        WindowsFromGrid();
        return handled;
    }
    // A single row has no distance to the next, and rows - 1 would divide by zero.
    int const rows = Kurvenzahl();
    if (rows <= 1)
        return false;
    float const zStep = (ZMax() - ZMin()) / static_cast<float>(rows - 1);
    float const xStep = DX();
    float x = XSectionPosition();
    float z = ZSectionPosition();
    bool const lying = m_orientation == 1;
    switch (key) {
    case kLeft: lying ? z -= zStep : x -= xStep; break;
    case kRight: lying ? z += zStep : x += xStep; break;
    case kUp: lying ? x += xStep : z += zStep; break;
    case kDown: lying ? x -= xStep : z -= zStep; break;
    default: return false;
    }
    SetXSectionPosition(x);
    SetZSectionPosition(z);
    NeueSchnitte();
    return true;
}

int CGArrayVisualizer::OnMouseWheel(UINT, short delta, CPoint) {
    if (m_grid == nullptr)
        return 1;
    Window& value = m_windows[kValue];
    // Just the sign of delta counts: one step per event, with the width kept. A window 20 .. 60
    // with step 10 becomes 10 .. 50 for a positive delta and 30 .. 70 for a negative one.
    float const signedStep = delta > 0 ? value.step : delta < 0 ? -value.step : 0.0F;
    value.min -= signedStep;
    value.max -= signedStep;
    WindowsFromGrid();
    return 1;
}

// Hides the base's method instead of overriding it: a call in the base class doesn't reach this
// one, so PostCreate, Save and LoadSettings here call it themselves.
void CGArrayVisualizer::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    bool const reading = mode == lookup::read || mode == lookup::readonly;
    Window& x = m_windows[kX];
    Window& value = m_windows[kValue];
    Window& z = m_windows[kZ];
    orbelle::LookupSettings(sea, mode, Key(L"-Ausschnitt"), L"%f %f %f %f %f %f", &x.min, &x.max, &value.min,
                            &value.max, &z.min, &z.max);
    // This entry holds one flag for all windows and one for all steps. It is read first so that
    // the entries per axis below can override it.
    if (reading && sea->FindEntry(Key(L"-AusschnittFix")) != nullptr) {
        int windows = 0, steps = 0;
        orbelle::LookupSettings(sea, lookup::readonly, Key(L"-AusschnittFix"), L"%d %d", &windows, &steps);
        m_windowFixed.fill(windows != 0 ? 1 : 0);
        m_stepFixed.fill(steps != 0 ? 1 : 0);
    }
    orbelle::LookupSettings(sea, mode, Key(L"-BereichFix"), L"%d %d %d", &m_windowFixed[kX], &m_windowFixed[kValue],
                            &m_windowFixed[kZ]);
    orbelle::LookupSettings(sea, mode, Key(L"-SkalierungFix"), L"%d %d %d", &m_stepFixed[kX], &m_stepFixed[kValue],
                            &m_stepFixed[kZ]);
    orbelle::LookupSettings(sea, mode, Key(L"-AusschnittScale"), L"%f %f %f", &x.step, &value.step, &z.step);
    orbelle::LookupSettings(sea, mode, Key(L"-Orientation"), L"%d", &m_orientation);
    orbelle::LookupSettings(sea, mode, Key(L"-SiFaktor"), L"%d", &m_prefix);
    for (int axis = kX; axis <= kZ; ++axis) {
        Attachment& attached = m_attached[static_cast<size_t>(axis)];
        // A module is stored by its position code, because a pointer means nothing after loading.
        // The code is looked up again in either mode, and a module that isn't found or takes no
        // scalings is detached.
        CString code = attached.module != nullptr ? PositionCode(attached.module) : CString(kNoneCodes[axis]);
        int sourceAxis = attached.axis;
        float factor = attached.factor;
        float offset = attached.offset;
        CString const key = Key(kScalingKeys[axis]);
        orbelle::LookupSettings(sea, mode, key, L"%s %d %f %f", &code, &sourceAxis, &factor, &offset);
        code = CutCode(code, key);
        CGraphMod* module = code == kNoneCodes[axis] ? nullptr : FindByPositionCode(code);
        if (module != nullptr && module->SupportsDataSource(kScalings) == 0)
            module = nullptr;
        attached.module = module;
        if (sourceAxis >= 0 && sourceAxis <= 2)
            attached.axis = sourceAxis;
        attached.factor = factor;
        attached.offset = offset;
    }
    if (!reading)
        return;
    // SetScaleParams and the key handling compare with exactly 1, so other non-zero values are
    // brought to 1.
    m_orientation = m_orientation != 0 ? 1 : 0;
    if (m_prefix < 0 || m_prefix > 4) {
        orbelle::ReportEntry(*sea, Key(L"-SiFaktor"), L"prefix outside 0..4: none taken");
        m_prefix = 2;
    }
}
