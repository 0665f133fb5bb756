/*
 * Draws a curve array as a colour map, with a colour bar, two section plots and marker lines
 * around and over it. The map lives in a child window of the page, made as soon as the page has a
 * window; printed or recorded pages get it drawn into their device context instead.
 * PlotSigCurveArray and Ausschnitt pass data and ranges to that window, while NeuerBereich,
 * NeueOrientierung and NeuerSchnitt take its changes back into the module. DrawMe computes the
 * layout first, since all parts are placed by it.
 */
#include "spectrogram-3d/ui/GSpektrogramm.h"

#include "spectrogram-3d/ui/DibArea.h"

#include "graphic-modules/GAutoscaler.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/ui/EnhMetaFile.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CGSpektrogramm, CGArrayVisualizer)

namespace {

constexpr COLORREF kLightGrey = 0xC0C0C0;

// True for printers and metafiles, on which a child window would not appear.
bool PrintsOrRecords(CDC* dc) { return dc->IsPrinting() != FALSE || dynamic_cast<CMetaFileDC*>(dc) != nullptr; }

}  // namespace

// The window object exists from here on, so other methods use m_window without a null test. What
// they do test is its handle, which CreateSpecWnd makes later.
CGSpektrogramm::CGSpektrogramm()
    : m_window(std::make_unique<CSpectrogramWnd>()), m_linesPage(std::make_unique<CGSpektroLinienPP>()) {
    SetTransparent(1);
    SetArrowKeysMoveSections(true);
    m_window->SetUser(this);
}

CGSpektrogramm::~CGSpektrogramm() {
    if (m_window != nullptr) {
        // Detached first, so that the window cannot call back into this module while it is
        // destroyed.
        m_window->SetUser(nullptr);
        if (m_window->GetSafeHwnd() != nullptr)
            m_window->DestroyWindow();
    }
}

void CGSpektrogramm::Create(CString const& name, CModule* parent) {
    CGArrayVisualizer::Create(name, parent);
    SetTransparent(1);
    EnableTransparent(0);
    // CreateSpecWnd does nothing until this bar exists.
    m_colourBar = std::make_unique<CDibArea>(true);
    m_linesPage->Attach(this);
}

void CGSpektrogramm::AxisLook() {
    if (CGScaleGrid* grid = ScaleGrid()) {
        // The grid gets the tick length with the opposite sign: 2 here is passed as -2.
        grid->SetAxisProperties(m_tickThickness, -m_tickLength);
        grid->SetColors(FrameColor(), kLightGrey);
    }
}

void CGSpektrogramm::PostCreate() {
    CGArrayVisualizer::PostCreate();
    Informieren(lookup::read);
    SetTransparent(1);
    AxisLook();
    m_linesPage->Attach(this);
    // Without a page window at this point, InitialUpdate makes the map window later.
    if (PageWindow() != nullptr)
        CreateSpecWnd();
}

void CGSpektrogramm::LoadSettings(CResourceSea* sea) {
    Informieren(lookup::read);
    CGArrayVisualizer::LoadSettings(sea);
    AxisLook();
}

void CGSpektrogramm::Save() {
    CGArrayVisualizer::Save();
    Informieren(lookup::write);
}

void CGSpektrogramm::RemoveParams() {
    CGArrayVisualizer::RemoveParams();
    if (CResourceSea* sea = TheSea()) {
        for (wchar_t const* suffix : {L"_SkalaAnAus", L"_SchnitteAnAus", L"_TickMarks", L"_Farbindex"})
            sea->Delete(Key(suffix));
        m_linesPage->LookupParams(Name(), lookup::remove, sea);
    }
}

// Reads or writes all settings through one path. The locals start with the current values; after
// any mode but write they go through the setters, which limit them. Removal is passed to
// RemoveParams, which therefore must not call back here with that mode.
void CGSpektrogramm::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    if (mode == lookup::remove) {
        RemoveParams();
        return;
    }
    int shown = m_scaleShown, horizontal = m_horizontalShown, vertical = m_verticalShown;
    float bar = m_barDistance, hDistance = m_horizontalDistance, vDistance = m_verticalDistance;
    float length = m_tickLength, thickness = m_tickThickness;
    int palette = m_window->ColourTableKind(), dots = m_dotSpacing;
    orbelle::LookupSettings(sea, mode, Key(L"_SkalaAnAus"), L"%d %f", &shown, &bar);
    orbelle::LookupSettings(sea, mode, Key(L"_SchnitteAnAus"), L"%d %d %f %f", &horizontal, &vertical, &hDistance,
                            &vDistance);
    orbelle::LookupSettings(sea, mode, Key(L"_TickMarks"), L"%f %f", &length, &thickness);
    orbelle::LookupSettings(sea, mode, Key(L"_Farbindex"), L"%d %d", &palette, &dots);
    if (mode != lookup::write) {
        SkalaAnAus(shown, 1);
        SchnitteAnAus(horizontal, vertical, 1);
        Abstaende(hDistance, vDistance, bar, 1);
        TickMarks(length, thickness, 1);
        SetDotSpacing(dots);
        // Palettes 0 to 7 are accepted; a stored 9 falls back to 0.
        m_window->SetColourTables(palette >= 0 && palette <= 7 ? palette : 0);
    }
    m_window->LookupParams(sea, Name() + L"-S", mode);
    // Comes after the window's own lookup, because it hands on the autoscale values the window has
    // just read.
    SetAutoValueWindow(m_window->AutoscaleMode(), static_cast<int>(m_window->AutoscalePercent()),
                       m_window->AutoscaleAmount());
    m_linesPage->LookupParams(Name(), mode, sea);
}

// This accessor and the three after it work both ways: with set 0 they write the current state
// into the references, with another value they take it over. Switches are reduced to 0 or 1.
void CGSpektrogramm::SkalaAnAus(int& shown, int set) {
    if (set == 0)
        shown = m_scaleShown;
    else
        m_scaleShown = shown != 0 ? 1 : 0;
}

void CGSpektrogramm::SchnitteAnAus(int& xShown, int& zShown, int set) {
    if (set == 0) {
        xShown = m_horizontalShown;
        zShown = m_verticalShown;
    } else {
        m_horizontalShown = xShown != 0 ? 1 : 0;
        m_verticalShown = zShown != 0 ? 1 : 0;
    }
}

void CGSpektrogramm::Abstaende(float& xDistance, float& zDistance, float& barDistance, int set) {
    if (set == 0) {
        xDistance = m_horizontalDistance;
        zDistance = m_verticalDistance;
        barDistance = m_barDistance;
        return;
    }
    // A distance that is not finite keeps the one there is.
    auto take = [](float value, float& into) {
        if (std::isfinite(value))
            into = value;
    };
    take(xDistance, m_horizontalDistance);
    take(zDistance, m_verticalDistance);
    take(barDistance, m_barDistance);
}

void CGSpektrogramm::TickMarks(float& length, float& thickness, int set) {
    if (set == 0) {
        length = m_tickLength;
        thickness = m_tickThickness;
        return;
    }
    // Length and thickness are judged separately, so one value that is not finite does not hold
    // back the other.
    if (std::isfinite(length))
        m_tickLength = length;
    if (std::isfinite(thickness))
        m_tickThickness = thickness;
    AxisLook();
}

// Keeps the spacing usable as a step: 0 becomes 1 and 5000 becomes 2048.
void CGSpektrogramm::SetDotSpacing(int spacing) { m_dotSpacing = std::clamp(spacing, 1, 2048); }

void CGSpektrogramm::VerlaufsFarbenFuellen(int start, int direction, int divisor) {
    if (m_window->GetSafeHwnd() == nullptr)
        return;
    // Any direction but 0 counts as 1, and a divisor below 1 is raised to 1.
    m_window->FillStripes(start, direction == 0 ? 0 : 1, std::max(divisor, 1));
    m_window->Invalidate(FALSE);
}

// May run more than once: the window is made just the first time, while bar, section plots and
// data are connected anew on each call.
void CGSpektrogramm::CreateSpecWnd() {
    CWnd* page = PageWindow();
    if (page == nullptr || page->GetSafeHwnd() == nullptr || m_colourBar == nullptr)
        return;
    // A provisional size; DrawMe computes the layout again from the real rectangle.
    LayoutBerechnen(CRect(0, 0, 120, 80));
    if (m_window->GetSafeHwnd() == nullptr &&
        m_window->Create(page, m_mapRect, WS_CHILD | WS_VISIBLE, kWindowId) == FALSE)
        return;
    m_colourBar->Resize(std::max(m_barRect.Width(), 1), std::max(m_barRect.Height(), 1), false);
    m_window->SetColourScale(m_colourBar.get());
    m_horizontalSection.SetOrientation(CSimpleCurveArea::Across);
    m_verticalSection.SetOrientation(CSimpleCurveArea::UpFromRight);
    m_horizontalSection.SetGrid(10, 4);
    m_verticalSection.SetGrid(10, 4);
    m_window->SetSectionPlots(&m_horizontalSection, &m_verticalSection);
    m_window->SetKeepRange(1);
    m_window->SetColourTables(m_window->ColourTableKind());
    if (CSigCurveArray* data = DieDaten()) {
        m_window->SetDataArray(data);
        m_window->SetData(0);
    }
    // Stays hidden until DrawMe has placed it.
    m_window->ShowWindow(SW_HIDE);
}

void CGSpektrogramm::InitialUpdate() { CreateSpecWnd(); }

// Places bar and section plots around the map rectangle r; the sign of each distance chooses the
// side. With r from 0 to 200 and a bar distance of 10 units after P, the bar runs from 210 to 222,
// as its width is 6 % of 200. With -10 it runs from -22 to -10. A distance of 0 puts the bar on
// the right.
void CGSpektrogramm::LayoutBerechnen(CRect r) {
    int const w = r.Width();
    m_mapRect = r;
    int const bar = P(m_barDistance);
    m_barRect = CRect(0, r.top, 0, r.bottom);
    if (m_barDistance < 0.0F) {
        m_barRect.right = r.left + bar;
        m_barRect.left = m_barRect.right - w * 6 / 100;
    } else {
        m_barRect.left = r.right + bar;
        m_barRect.right = m_barRect.left + w * 6 / 100;
    }
    m_labelledBarRect = m_barRect;
    int const horizontal = P(m_horizontalDistance);
    m_horizontalRect = CRect(r.left, 0, r.right, 0);
    // Zero or less puts this plot below the map, more puts it above. Subtracting a negative
    // distance moves the top down. The height is 7 % of the map's width, not of its height.
    if (m_horizontalDistance <= 0.0F) {
        m_horizontalRect.top = r.bottom - horizontal;
        m_horizontalRect.bottom = m_horizontalRect.top + w * 7 / 100;
    } else {
        m_horizontalRect.bottom = r.top - horizontal;
        m_horizontalRect.top = m_horizontalRect.bottom - w * 7 / 100;
    }
    int const vertical = P(m_verticalDistance);
    m_verticalRect = CRect(0, r.top, 0, r.bottom);
    // Here zero or less means left of the map and more means right of it.
    if (m_verticalDistance <= 0.0F) {
        m_verticalRect.right = r.left + vertical;
        m_verticalRect.left = m_verticalRect.right - w * 7 / 100;
    } else {
        m_verticalRect.left = r.right + vertical;
        m_verticalRect.right = m_verticalRect.left + w * 7 / 100;
    }
}

float CGSpektrogramm::RoundForDisplay(float value) {
    if (!std::isfinite(value))
        return value;
    float const magnitude = std::fabs(value);
    // Large numbers lose their decimals: from 20 on whole numbers, from 2 on one decimal, below
    // that two. So 23.46 gives 23, 2.345 gives 2.3 and 0.126 gives 0.13; negative values go by
    // their magnitude.
    double const scale = magnitude >= 20.0F ? 1.0 : magnitude >= 2.0F ? 10.0 : 100.0;
    return static_cast<float>(std::round(static_cast<double>(value) * scale) / scale);
}

CString CGSpektrogramm::LabelText(float value, int prefixIndex, wchar_t prefix, float factor, CString const& unit) {
    CString text;
    // Index 2 is the case without a prefix, so factor and prefix are left out. Otherwise 1500 with
    // factor 0.001, prefix k and unit Pa becomes "1.5 kPa".
    if (prefixIndex == 2)
        text.Format(L"%g %s", static_cast<double>(RoundForDisplay(value)), unit.GetString());
    else
        text.Format(L"%g %c%s", static_cast<double>(RoundForDisplay(value * factor)), prefix, unit.GetString());
    return text;
}

void CGSpektrogramm::SkalaBeschriften(CDC* dc) {
    CGScaleGrid* grid = ScaleGrid();
    if (grid == nullptr || dc == nullptr)
        return;
    LOGFONTW font = grid->GetLabelFont();
    font.lfHeight = Pt(static_cast<int>(font.lfHeight));
    CFont labelFont;
    labelFont.CreateFontIndirect(&font);
    CFont* oldFont = dc->SelectObject(&labelFont);
    COLORREF const oldColour = dc->SetTextColor(grid->GetLabelColor());
    int const oldMode = dc->SetBkMode(TRANSPARENT);
    CString const unit = m_window->ZUnitText();
    CString const bottom = LabelText(m_window->ZFrom(), PrefixIndex(), SiPraefixY(), SiInvFaktorY(), unit);
    CString const top = LabelText(m_window->ZTo(), PrefixIndex(), SiPraefixY(), SiInvFaktorY(), unit);
    int const centre = (m_barRect.left + m_barRect.right) / 2;
    CSize const bottomSize = dc->GetTextExtent(bottom);
    CSize const topSize = dc->GetTextExtent(top);
    // The right edge is the left edge plus the full text width, so odd widths lose no pixel:
    // around centre 216 a text 31 wide runs from 201 to 232.
    CRect bottomRect(centre - bottomSize.cx / 2, m_barRect.bottom + 1, centre - bottomSize.cx / 2 + bottomSize.cx,
                     m_barRect.bottom + 1 + bottomSize.cy);
    CRect topRect(centre - topSize.cx / 2, m_barRect.top - 1 - topSize.cy, centre - topSize.cx / 2 + topSize.cx,
                  m_barRect.top - 1);
    dc->TextOut(bottomRect.left, bottomRect.top, bottom);
    dc->TextOut(topRect.left, topRect.top, top);
    // Remembers the bar together with both labels, so that OnMouseWheel can repaint the whole of
    // it.
    m_labelledBarRect = m_barRect;
    m_labelledBarRect.UnionRect(m_labelledBarRect, bottomRect);
    m_labelledBarRect.UnionRect(m_labelledBarRect, topRect);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    // The old font must be back in the context before labelFont goes out of scope and is deleted.
    dc->SelectObject(oldFont);
}

// Turns a line's value into an abscissa coordinate for the row at position p, which the factor 60
// treats as revolutions per minute. On a Hz axis order 2 at 3000 lies at 2 * 3000 / 60 = 100. On
// an order axis a fixed 100 Hz at 3000 lies at 100 * 60 / 3000 = 2. Where p is 0 or less that
// division is avoided and the line goes to the end of the first row's axis.
float CGSpektrogramm::LineCoordinate(float value, bool order, float p, bool yUnitNotHz, float firstXMax) {
    if (!yUnitNotHz)
        return order ? value * p / 60.0F : value;
    if (order)
        return value;
    return p > 0.0F ? value * 60.0F / p : firstXMax;
}

// For a single line; DrawMe collects the row positions once and shares them among all its lines.
void CGSpektrogramm::HilfslinieEinzeichnen(CDC* dc, float value, unsigned long colour, bool order) {
    DrawLine(dc, value, colour, order, LinePositions());
}

std::vector<float> CGSpektrogramm::LinePositions() const {
    std::vector<float> positions;
    if (CSigCurveArray* data = DieDaten()) {
        positions.reserve(data->ALen());
        for (unsigned i = 0; i < data->ALen(); ++i)
            positions.push_back(data->TPos(i));
    }
    return positions;
}

void CGSpektrogramm::DrawLine(CDC* dc, float value, unsigned long colour, bool order,
                              std::vector<float> const& positions) {
    CSigCurveArray* data = DieDaten();
    CGScaleGrid* grid = ScaleGrid();
    if (dc == nullptr || data == nullptr || data->ALen() == 0 || grid == nullptr || !std::isfinite(value))
        return;
    CPoint const corner = grid->GetUsableRect().TopLeft();
    float const firstXMax = (*data)[0] != nullptr ? (*data)[0]->XMax() : 0.0F;
    // Rows whose position or coordinate is not finite are left out: the line joins their
    // neighbours.
    std::vector<CPoint> points;
    points.reserve(positions.size());
    for (float const p : positions) {
        float const x = LineCoordinate(value, order, p, m_yUnitNotHz, firstXMax);
        if (std::isfinite(p) && std::isfinite(x))
            points.push_back(grid->ScalePoint(p, x, true) + corner);
    }
    // A polyline needs at least two points, so a single usable row shows no line.
    if (points.size() < 2)
        return;
    CPen pen(PS_INSIDEFRAME, 1, static_cast<COLORREF>(colour));
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    dc->SelectObject(oldPen);
}

void CGSpektrogramm::DrawMe(CDC* dc) {
    CGArrayVisualizer::DrawMe(dc);
    if (dc == nullptr || m_window->GetSafeHwnd() == nullptr)
        return;
    CPoint const origin = dc->GetWindowOrg();
    // Puts logical 0, 0 on the module's corner. The conversion to device units below relies on it,
    // and the old origin is set again at the end.
    dc->SetWindowOrg(-P(XPos()), -P(YPos()));
    LayoutBerechnen(GetUsableRect());
    bool const paper = PrintsOrRecords(dc);
    CRect device = m_mapRect;
    dc->LPtoDP(&device);
    device.NormalizeRect();
    if (!paper) {
        m_window->SetWindowPos(nullptr, device.left, device.top, device.Width(), device.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        m_window->Resize(std::max(device.Width(), 1), std::max(device.Height(), 1), false);
    }
    if (CGScaleGrid* grid = ScaleGrid())
        m_window->SetTMirror(grid->MirrorX());
    m_window->SetDotStep(m_dotSpacing);
    if (paper)
        m_window->DrawStretched(dc, m_mapRect, false);
    else
        m_window->ShowWindow(SW_SHOWNA);
    if (m_scaleShown != 0 && m_colourBar != nullptr) {
        m_colourBar->Resize(std::max(m_barRect.Width(), 1), std::max(m_barRect.Height(), 1), false);
        m_colourBar->DrawStretched(dc, m_barRect, false);
        SkalaBeschriften(dc);
    }
    if (m_horizontalShown != 0)
        m_horizontalSection.DrawArea(dc, m_horizontalRect);
    if (m_verticalShown != 0)
        m_verticalSection.DrawArea(dc, m_verticalRect);
    // Has the window paint itself now, before the lines are drawn, and not with some later paint
    // message.
    if (!paper)
        m_window->UpdateWindow();
    int const saved = dc->SaveDC();
    // Lines may run beyond the module; the clipping holds them inside until RestoreDC lifts it.
    dc->IntersectClipRect(0, 0, P(Width()), P(Height()));
    std::vector<float> const positions = LinePositions();
    // A quantity of 1 means that the positions are orders, otherwise they are fixed values on a
    // frequency scale.
    if (m_linesPage->LinesOn() != 0)
        for (CGSpektroLinienPP::Line const& line : m_linesPage->AppliedLines())
            DrawLine(dc, line.position, line.colour, m_linesPage->QuantityShown() == 1, positions);
    for (auto const& [position, colour] : OrderMarkers())
        DrawLine(dc, position, colour, true, positions);
    for (auto const& [position, colour] : FixedMarkers())
        DrawLine(dc, position, colour, false, positions);
    dc->RestoreDC(saved);
    dc->SetWindowOrg(origin);
}

void CGSpektrogramm::Invalidate(int erase) { CGraphMod::Invalidate(erase); }

bool CGSpektrogramm::IsInside(float x, float y) const {
    if (CGScaleGrid* grid = ScaleGrid())
        return grid->IsInside(x, y);
    return CGArrayVisualizer::IsInside(x, y);
}

CRect CGSpektrogramm::BoundingRect(bool withGrid) const {
    CRect rect = CGFrame::BoundingRect(false);
    if (withGrid)
        if (CGScaleGrid* grid = ScaleGrid())
            rect.UnionRect(rect, grid->BoundingRect(false));
    return rect;
}

void CGSpektrogramm::PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits) {
    // The first row decides for the whole array. Without a first row the kind of axis chosen last
    // is kept.
    bool const rows = data != nullptr && data->ALen() > 0 && (*data)[0] != nullptr;
    if (rows) {
        // The lines' axis is the abscissa: an order spectrogram has no Hz there.
        m_yUnitNotHz = (*data)[0]->XUnit().prefixunit(false) != L"Hz";
        m_linesPage->SetQuantityShown(m_yUnitNotHz ? 1 : 0);
    }
    if (m_window->GetSafeHwnd() != nullptr) {
        m_window->SetPrefixPower(PrefixIndex() - 2);
        m_window->SetDataArray(data);
        m_window->SetData(0);
    }
    CGArrayVisualizer::PlotSigCurveArray(data, limits);
    // The base class may hold another array than the one passed in, so the window is given the one
    // the module really keeps.
    if (m_window->GetSafeHwnd() != nullptr && DieDaten() != data)
        m_window->SetDataArray(DieDaten());
    CSigCurveArray* shown = DieDaten();
    CGScaleGrid* grid = ScaleGrid();
    if (shown == nullptr || shown->ALen() == 0 || grid == nullptr)
        return;
    if (ZIsTestStep()) {
        grid->SetAxisLabelStyle(0, 3);
        // Old labels are removed first, or those of a longer earlier array would remain behind the
        // new rows.
        grid->ClearAlternateLabels(0);
        for (unsigned i = 0; i < shown->ALen(); ++i)
            if (CSigCurveExt* row = (*shown)[i])
                grid->SetAlternateXLabel(i, row->ExtName());
    } else {
        grid->SetAxisLabelStyle(0, 0);
    }
}

void CGSpektrogramm::EnterCurves(unsigned row, CSigCurveExt* curve, CSigCurveExt* limit) {
    CGArrayVisualizer::EnterCurves(row, curve, limit);
    // Each entered row plots the whole array again, so window, ranges and labels follow.
    PlotSigCurveArray(DieDaten(), DieGrenzen());
}

void CGSpektrogramm::NeueSchnitte() {
    // While this is set, Ausschnitt passes ranges on without a repaint; the window is invalidated
    // once at the end of the update.
    m_inSectionUpdate = true;
    CGArrayVisualizer::NeueSchnitte();
    m_window->SetSections(XSectionPosition(), ZSectionPosition(), ShowSchnittX(), ShowSchnittZ());
    m_window->SetDotStep(m_dotSpacing);
    if (m_window->GetSafeHwnd() != nullptr)
        m_window->Invalidate(FALSE);
    m_inSectionUpdate = false;
}

void CGSpektrogramm::Ausschnitt(int mode) {
    CGArrayVisualizer::Ausschnitt(mode);
    // The names differ between the two sides: the module's Z axis is the window's T, and the
    // module's values are the window's Z.
    m_window->SetTRange(ZWindow().min, ZWindow().max);
    m_window->SetZRange(ValueWindow().min, ValueWindow().max);
    m_window->SetXRange(XWindow().min, XWindow().max);
    // Index 2 stands for no prefix, so the window gets power 0 for it.
    m_window->SetPrefixPower(PrefixIndex() - 2);
    if (!m_inSectionUpdate && m_window->GetSafeHwnd() != nullptr)
        m_window->Invalidate(FALSE);
}

void CGSpektrogramm::NeueOrientierung(unsigned) {
    OrientLiRe(m_window->Orientation() == 1 ? 1 : 0);
    if (m_window->GetSafeHwnd() != nullptr)
        m_window->Invalidate(FALSE);
}

void CGSpektrogramm::NeuerBereich(unsigned) {
    SetAutoValueWindow(m_window->AutoscaleMode(), static_cast<int>(m_window->AutoscalePercent()),
                       m_window->AutoscaleAmount());
    // Takes the ranges chosen in the window into the module, in the order abscissa, values, rows.
    CGArrayVisualizer::Ausschnitt(m_window->XFrom(), m_window->XTo(), m_window->ZFrom(), m_window->ZTo(),
                                  m_window->TFrom(), m_window->TTo());
    float steps[3] = {XWindow().step, ValueWindow().step, ZWindow().step};
    std::pair<float, float> const ranges[3] = {{XMin(), XMax()}, {YMin(), YMax()}, {ZMin(), ZMax()}};
    for (int axis = kX; axis <= kZ; ++axis)
        if (!StepFixed(static_cast<Axis>(axis)))
            CGAutoscaler::SetScaling(ranges[axis].first, ranges[axis].second, steps[axis]);
    SetSteps(steps[0], steps[1], steps[2]);
    SetScaleParams();
    m_window->SetPrefixPower(PrefixIndex() - 2);
}

void CGSpektrogramm::NeuerSchnitt(float a, float b, int, unsigned set) {
    if (set != 0) {
        // In orientation 1 the window's two coordinates come exchanged: a = 100 and b = 3000
        // become X position 100 and Z position 3000.
        if (Orientation() == 1)
            std::swap(a, b);
        SetXSectionPosition(b);
        SetZSectionPosition(a);
    } else {
        // Ten below the minimum lies outside the range, so with a minimum of 0 the section stands
        // at -10 and meets no data.
        SetXSectionPosition(XMin() - 10.0F);
        SetZSectionPosition(ZMin() - 10.0F);
    }
    NeueSchnitte();
    SchnittInfoAnUserSenden();
}

void CGSpektrogramm::NeuerDatenpunkt(float a, float b, float value, unsigned row) {
    CGraphMod* box = ValueTextBox();
    if (box == nullptr)
        return;
    // The text box may have been deleted in the meantime, so it is checked before use and
    // forgotten if it is gone.
    if (!Valid(box)) {
        ForgetValueTextBox();
        return;
    }
    auto* text = dynamic_cast<CGTextBox*>(box);
    if (text == nullptr)
        return;
    if (row == CSpectrogramWnd::kNoCurve) {
        m_readout = L"\u2014";
        text->SetTextStr(m_readout);
        return;
    }
    if (Orientation() == 1)
        std::swap(a, b);
    CSigCurveArray* data = DieDaten();
    CSigCurveExt* curve = data != nullptr && row < data->ALen() ? (*data)[row] : nullptr;
    double const v = value;
    if (curve == nullptr) {
        m_readout.Format(L"(%4.1f, %5.0f): %5g", static_cast<double>(a), static_cast<double>(b), v);
    } else if (ZIsTestStep()) {
        CString collected;
        unsigned long number = 0;
        // Goes through a copy of the list, so that a user who signs on or off while answering does
        // not disturb the loop. The answers are joined in list order; if all are empty, the
        // abscissa value is shown instead.
        for (CGraphModUser* user : std::vector<CGraphModUser*>(Users())) {
            CString answer;
            DatenpunktInfo info{a, b, row, &answer};
            user->OnMessageFromGraphMod(number++, &info, L"SpektrogrammDatenpunktInfo", this);
            collected += answer;
        }
        if (collected.IsEmpty())
            m_readout.Format(L"(%s, %4.1f): %5g", curve->ExtName().GetString(), static_cast<double>(b), v);
        else
            m_readout.Format(L"(%s, %s): %5g", curve->ExtName().GetString(), collected.GetString(), v);
    } else {
        // The decimals follow the resolution of the row: a step of 1 or more shows none, from 0.5
        // on one, and a finer step such as 0.25 shows two, as in 12.25.
        float const step = curve->XDelta();
        if (step >= 1.0F)
            m_readout.Format(L"(%4.1f, %5.0f): %5g", static_cast<double>(a), static_cast<double>(b), v);
        else if (step >= 0.5F)
            m_readout.Format(L"(%4.1f, %4.1f): %5g", static_cast<double>(a), static_cast<double>(b), v);
        else
            m_readout.Format(L"(%4.1f, %4.2f): %5g", static_cast<double>(a), static_cast<double>(b), v);
    }
    text->SetTextStr(m_readout);
}

void CGSpektrogramm::EigenschaftenAufruf() { OnPopupDialog(); }

void CGSpektrogramm::ContextAufruf(unsigned flags, CPoint screen) { ContextMenu(flags, screen); }

void CGSpektrogramm::MoveAufruf(unsigned flags, CPoint screen) { MoveGraphMod(flags, screen); }

int CGSpektrogramm::Mausbewegung(unsigned flags, int x, int y) {
    CPoint point(x, y);
    // The page expects screen coordinates, while the window reports its own client coordinates.
    if (m_window->GetSafeHwnd() != nullptr)
        m_window->ClientToScreen(&point);
    if (auto* page = dynamic_cast<CLayoutViewContainer*>(TopGraphModule()))
        page->Mausbewegung(flags, point);
    return 1;
}

int CGSpektrogramm::OnMouseWheel(UINT flags, short delta, CPoint point) {
    CGArrayVisualizer::OnMouseWheel(flags, delta, point);
    auto* parent = dynamic_cast<CGraphMod*>(ContainerModule());
    if (m_scaleShown != 0 && parent != nullptr) {
        CRect rect = m_labelledBarRect;
        // The bar's rectangle is relative to this module, so it is moved by the module's position
        // before the parent repaints it.
        rect.OffsetRect(P(XPos()), P(YPos()));
        parent->InvalidateRect(&rect, 1);
    }
    return 1;
}

bool CGSpektrogramm::OnArrowKey(UINT key, UINT flags) {
    bool const handled = CGArrayVisualizer::OnArrowKey(key, flags);
    // Users hear of a section moved by key just as NeuerSchnitt tells them of one set in the
    // window.
    if (handled)
        SchnittInfoAnUserSenden();
    return handled;
}
