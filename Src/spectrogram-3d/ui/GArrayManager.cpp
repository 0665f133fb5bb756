/*
 * Keeps a data array and a limit array of curves for the graphic modules below it and brings their
 * rows to one X range and one number of points. In mode 0 it points at the sender's arrays and
 * changes their rows in place, so these must live as long as they are shown. In mode 1 it owns
 * both arrays, sets their row count and receives curves row by row. Commands arrive in
 * ProcessGMCommand, and a new pair of arrays is announced to the submodules once it is measured.
 * The adaptation has a fixed order: X range first, then the common length, then resampling.
 */
#include "spectrogram-3d/ui/GArrayManager.h"

#include "spectrogram-3d/ui/GArraySettingsPP.h"

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/SettingsLookup.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "legacy/ResampleTool4SigCurve.h"

#include "numeric/VectorStatistics.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/Wnd.h"

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_DYNCREATE(CGArrayManager, CGFrame)

namespace {

// Key() forms the names of the settings entries from these; after a change, values stored under
// the old name are no longer found.
wchar_t const* const kCtrlKey = L"-ArrayParamsCtrl";
wchar_t const* const kDataKey = L"-ArrayParamsData";
wchar_t const* const kPageKey = L"-EnablePropPage";
wchar_t const* const kTitleBoxKey = L"-TitelBox";

// The curve of a row when it holds at least one point.
CSigCurveExt* FilledRow(CSigCurveArray* array, unsigned row) {
    // A missing array, a missing row and a row without points all give null, so callers need one
    // test.
    if (array == nullptr)
        return nullptr;
    CSigCurveExt* curve = array->Kurve(row);
    return curve != nullptr && curve->DLen() > 0 ? curve : nullptr;
}

// Calls f for the rows in ascending order and passes over empty ones, so f may read the first
// point without a check.
template <class F>
void ForEachFilledRow(CSigCurveArray* array, F f) {
    if (array == nullptr)
        return;
    for (unsigned row = 0; row < array->ALen(); ++row)
        if (CSigCurveExt* curve = FilledRow(array, row))
            f(row, *curve);
}

// The smallest and largest finite value of every row: a NaN or an infinity is never taken as
// a bound. 0 and 0 when the array holds no finite value.
void FiniteRange(CSigCurveArray* array, float& lo, float& hi) {
    float const inf = std::numeric_limits<float>::infinity();
    // The bounds start the wrong way round: any finite value narrows them, and low stays above
    // high just when there was none.
    float low = inf;
    float high = -inf;
    ForEachFilledRow(array, [&](unsigned, CSigCurveExt const& curve) {
        float const* v = curve.FData();
        unsigned const n = curve.DLen();
        // Only a row whose plain bounds are not finite holds a NaN or an infinity: it alone
        // needs the slower scan.
        float rowLow = inf;
        float rowHigh = -inf;
        DVL::VectorMinMax(v, n, 1, rowLow, rowHigh);
        // For a row 2, infinity, 5 the plain maximum is infinite, so the scan below runs and finds
        // 2 and 5.
        if (!std::isfinite(rowLow) || !std::isfinite(rowHigh)) {
            rowLow = inf;
            rowHigh = -inf;
            for (unsigned i = 0; i < n; ++i) {
                if (!std::isfinite(v[i]))
                    continue;
                rowLow = std::min(rowLow, v[i]);
                rowHigh = std::max(rowHigh, v[i]);
            }
        }
        // A row without a finite value still has its starting infinities here and changes nothing.
        low = std::min(low, rowLow);
        high = std::max(high, rowHigh);
    });
    if (low > high)
        low = high = 0.0F;
    lo = low;
    hi = high;
}

// Brings a row to `length` points over its own X range: its values go into the work curve, the
// row gets storage of the new length, and the resampler fills it from the work curve. A row the
// resampler refuses (a value that is not finite) ends with its own values (data rows) or zeros
// (limit rows); the resampler writes the first point whenever it works, so a NaN left there
// marks a refusal.
void ResampleRow(CResampleTool4SigCurve& tool, CSigCurveExt& work, CSigCurveExt& row, unsigned length,
                 bool takeContents) {
    // The copy comes before Reserve, which gives the row new storage, and it also serves to
    // restore the row when Reserve fails.
    work = row;
    // Not zeroed: the resampler or the refusal below writes every point.
    if (row.Reserve(length) == nullptr) {
        row = work;
        return;
    }
    row.ResetVMinMax();
    float* r = row.FData();
    // Needs a length of at least 1; AdaptDLen returns early for 0.
    r[0] = std::numeric_limits<float>::quiet_NaN();
    tool.Resample1d(&work, &row, 0);
    if (!std::isnan(r[0]))
        return;
    // A refused data row of 3 points brought to 5 keeps its 3 values and ends with two zeros; a
    // refused limit row becomes five zeros. The fill is needed because the new storage was not
    // cleared.
    unsigned const kept = takeContents ? std::min(work.DLen(), length) : 0;
    std::copy(work.FData(), work.FData() + kept, r);
    std::fill(r + kept, r + length, 0.0F);
}

}  // namespace

// Exists in mode 1 alone, when m_data and m_limits point at its two members. Whoever frees it must
// clear or redirect both pointers.
struct CGArrayManager::OwnedArrays {
    CSigCurveArray data;
    CSigCurveArray limits;
};

// The placeholder is an empty curve that fills rows without a curve of their own, so that a row in
// an owned array is not null.
CGArrayManager::CGArrayManager() : m_placeholder(std::make_unique<CSigCurveExt>()) { ResetArrayParams(); }

// Defaulted here, where OwnedArrays is complete, because the owning pointer needs the full type to
// delete it.
CGArrayManager::~CGArrayManager() = default;

void CGArrayManager::Create(CString const& name, CModule* parent) { CGFrame::Create(name, parent); }

void CGArrayManager::PostCreate() {
    CGFrame::PostCreate();
    // The settings come first: they hold the mode that decides whether arrays are owned, the name
    // of the title box and the row count used below.
    Informieren(lookup::read);
    ResolveTitleBox();
    ArrayOrCurveDependencies();
    CutOrExpandArrays(static_cast<unsigned>(std::max(m_dataCount, 0)));
}

void CGArrayManager::Save() {
    CGFrame::Save();
    Informieren(lookup::write);
}

void CGArrayManager::LoadSettings(CResourceSea* sea) {
    Informieren(lookup::read);
    CGFrame::LoadSettings(sea);
}

void CGArrayManager::ResolveTitleBox() {
    // Informieren stores "-" when there is no title box. A name that is not found, or that belongs
    // to another kind of module, gives null.
    if (m_titleBoxName.IsEmpty() || m_titleBoxName == L"-")
        return;
    CGraphMod* top = TopGraphModule() != nullptr ? TopGraphModule() : this;
    m_titleBox = dynamic_cast<CGTextBox*>(top->FindModuleByName(m_titleBoxName));
}

// The mode decides which commands are taken: whole arrays outside mode 1, single curves in mode 1.
// A command that does not fit the mode goes to CGFrame like an unknown one.
long CGArrayManager::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command == nullptr)
        return 0;
    if (command->Is(L"SetPlotTitle")) {
        m_title = text != nullptr ? CString(text) : CString();
        SetPlotTitle();
        return CGFrame::ProcessGMCommand(command, text);
    }
    bool const single = m_acceptMode == 1;
    if (!single && command->Is(L"PlotArray")) {
        PlotSigCurveArray(static_cast<CSigCurveArray*>(command->pointerArgument), nullptr);
        return 0;
    }
    if (!single && command->Is(L"PlotArrayAndLimits")) {
        // The argument points at two arrays, data first and limits second; a null argument clears
        // both.
        auto** pair = static_cast<CSigCurveArray**>(command->pointerArgument);
        PlotSigCurveArray(pair != nullptr ? pair[0] : nullptr, pair != nullptr ? pair[1] : nullptr);
        return 0;
    }
    if (!single && command->Is(L"TafelWischen")) {
        // The arrays are let go before CGFrame handles the command, so nothing is drawn from them
        // afterwards.
        PlotSigCurveArray(nullptr, nullptr);
        CGFrame::ProcessGMCommand(command, text);
        return 0;
    }
    if (single && command->Is(L"EnterCurveExt")) {
        // A curve without a limit puts the placeholder into the limit row, which removes an
        // earlier limit. A negative row turns into a huge unsigned number and is refused in
        // EnterCurves.
        EnterCurves(static_cast<unsigned>(command->intArgument), static_cast<CSigCurveExt*>(command->pointerArgument),
                    m_placeholder.get());
        return CGFrame::ProcessGMCommand(command, text);
    }
    if (single && command->Is(L"EnterCurveAndLimitExt")) {
        auto** pair = static_cast<CSigCurveExt**>(command->pointerArgument);
        EnterCurves(static_cast<unsigned>(command->intArgument), pair != nullptr ? pair[0] : nullptr,
                    pair != nullptr ? pair[1] : nullptr);
        return 0;
    }
    if (single && command->Is(L"EnterCurve")) {
        EnterCurve(static_cast<CSigCurve*>(command->pointerArgument), command->intArgument);
        return 0;
    }
    return CGFrame::ProcessGMCommand(command, text);
}

bool CGArrayManager::HatDaten() const { return m_data != nullptr && m_data->ALen() > 0; }

bool CGArrayManager::HatGrenzen() const { return m_limits != nullptr && m_limits->ALen() > 0; }

// The limit rows count just when there is no data array; in mode 1 both counts are equal.
int CGArrayManager::Kurvenzahl() const { return m_data != nullptr ? m_dataCount : m_limitCount; }

float CGArrayManager::DX() const {
    if (m_curveLength == 0)
        return 0.0F;
    // The divisor is the number of points, not of gaps: a range of 0 to 10 with 5 points gives 2.
    return (m_xMax - m_xMin) / static_cast<float>(m_curveLength);
}

float CGArrayManager::DZ() const {
    int const rows = Kurvenzahl();
    if (rows <= 0)
        return 0.0F;
    return (m_zMax - m_zMin) / static_cast<float>(rows);
}

float CGArrayManager::YMin() const { return m_limits != nullptr ? std::min(m_dataMin, m_limitMin) : m_dataMin; }

float CGArrayManager::YMax() const { return m_limits != nullptr ? std::max(m_dataMax, m_limitMax) : m_dataMax; }

// Clears what was measured on the arrays. The mode, the automatic flags and the array pointers are
// settings or ownership and stay.
void CGArrayManager::ResetArrayParams() {
    m_xMin = m_xMax = m_zMin = m_zMax = 0.0F;
    m_dataMin = m_dataMax = m_limitMin = m_limitMax = 0.0F;
    m_curveLength = 0;
    m_dataCount = m_limitCount = 0;
    m_dataAttribute = m_limitAttribute = 0;
    m_xUnit.Empty();
    m_yUnit.Empty();
    m_zUnit.Empty();
    m_title.Empty();
    m_zIsTestStep = false;
}

// Brings ownership in line with the mode. Repeated calls in the same mode change no array, so it
// may be called before every use.
void CGArrayManager::ArrayOrCurveDependencies() {
    if (m_acceptMode == 1) {
        m_dataSourceKind = kSingleCurves;
        if (m_owned == nullptr) {
            m_owned = std::make_unique<OwnedArrays>();
            m_data = &m_owned->data;
            m_limits = &m_owned->limits;
            m_lastRow = -1;
        }
        return;
    }
    m_dataSourceKind = kWholeArrays;
    if (m_owned != nullptr) {
        // The pointers aimed into the arrays just freed, so they and the measurements go too.
        // Arrays of a sender are not touched, since m_owned is null then.
        m_owned.reset();
        m_data = m_limits = nullptr;
        ResetArrayParams();
    }
}

void CGArrayManager::PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits) {
    ArrayOrCurveDependencies();
    // In mode 1 a null argument leaves the owned array as it is. The address comparison avoids
    // assigning an array to itself when SetArrayParams passes m_data and m_limits back in.
    if (m_owned != nullptr) {
        // Owned arrays never point at the sender's: their contents are taken instead.
        if (data != nullptr && data != &m_owned->data)
            m_owned->data = *data;
        if (limits != nullptr && limits != &m_owned->limits)
            m_owned->limits = *limits;
    } else {
        m_data = data;
        m_limits = limits;
    }
    // Borrowed arrays are measured before the page, the title and the submodules are served, as
    // these show or use the new measurements. The title, too, comes from the data array.
    if (m_owned == nullptr)
        CheckArrayDimensions();
    ReloadSettingsPage();
    SetPlotTitle();
    SendToSubModules(L"ArrayManager:NeueArrayDaten");
}

void CGArrayManager::ReloadSettingsPage() {
    auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
    // Without a sheet for this module there is no page to refresh, and the loop is not reached.
    CGModPropSheet* sheet = windows != nullptr ? windows->SheetOf(*this) : nullptr;
    if (sheet == nullptr)
        return;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CGArraySettingsPP*>(sheet->GetPage(i)))
            page->Fill();
}

void CGArrayManager::PlotLimitCurveArray(CSigCurveArray* limits) { PlotSigCurveArray(m_data, limits); }

void CGArrayManager::SendToSubModules(wchar_t const* name) {
    for (CGraphMod* sub : GraphSubModules()) {
        // Each submodule gets a new command, so what one writes into it does not reach the next.
        CGraphModCommand command(name, 0);
        sub->ProcessGMCommand(&command, nullptr);
    }
}

void CGArrayManager::TakeAxes(CSigCurveArray& array) {
    // This sets the array's range from the dates of its curves, so it must run before TMin and
    // TMax are read.
    GetTBereich(&array);
    m_zMin = array.TMin();
    m_zMax = array.TMax();
    m_zUnit = array.TEinheit();
    m_zIsTestStep = m_zUnit == L"Mode";
    // The X axis starts with the first row alone; GetXDimensions widens it later to cover the
    // others.
    if (CSigCurveExt const* first = array.ALen() > 0 ? array.Kurve(0) : nullptr) {
        m_curveLength = first->DLen();
        m_xUnit = first->XUnit().prefixunit(false);
        m_xMin = first->XMin();
        m_xMax = first->XMax();
    }
}

void CGArrayManager::CheckArrayDimensions() {
    // After the reset a missing array leaves zeros instead of the numbers of the previous one.
    ResetArrayParams();
    bool firstCurve = false;
    if (m_data != nullptr) {
        m_dataCount = static_cast<int>(m_data->ALen());
        m_title = m_data->Name();
        TakeAxes(*m_data);
        if (CSigCurveExt const* first = m_data->ALen() > 0 ? m_data->Kurve(0) : nullptr) {
            firstCurve = true;
            FiniteRange(m_data, m_dataMin, m_dataMax);
            m_dataAttribute = first->SigType();
            m_yUnit = first->YUnit().prefixunit(false);
        }
    }
    if (m_limits != nullptr) {
        m_limitCount = static_cast<int>(m_limits->ALen());
        if (CSigCurveExt const* first = m_limits->ALen() > 0 ? m_limits->Kurve(0) : nullptr) {
            FiniteRange(m_limits, m_limitMin, m_limitMax);
            m_limitAttribute = first->SigType();
            // The limits supply the axes when there is no data array; otherwise they add just
            // their own bounds, count and attribute.
            if (m_data == nullptr) {
                firstCurve = true;
                TakeAxes(*m_limits);
            }
        } else if (m_data == nullptr) {
            TakeAxes(*m_limits);
        }
    }
    // Without a first curve there is no X range or length to adapt to.
    if (!firstCurve)
        return;
    // The X range goes first because widening a curve can change its number of points. With rows
    // of 100 and 150 points the common length is then 150, and AdaptDLen resamples the first row.
    bool changed = GetXDimensions() ? AdaptXParams(m_xMin, m_xMax) != 0 : false;
    changed |= GetKurvenlaenge();
    if (changed)
        AdaptDLen();
}

// The range can grow but not shrink: from 0 to 10, a row on 2 to 14 makes it 0 to 14. The result
// tells whether a bound moved.
bool CGArrayManager::GetXDimensions() {
    bool changed = false;
    auto widen = [&](unsigned, CSigCurveExt const& curve) {
        if (std::isfinite(curve.XMin()) && curve.XMin() < m_xMin) {
            m_xMin = curve.XMin();
            changed = true;
        }
        if (std::isfinite(curve.XMax()) && curve.XMax() > m_xMax) {
            m_xMax = curve.XMax();
            changed = true;
        }
    };
    ForEachFilledRow(m_data, widen);
    ForEachFilledRow(m_limits, widen);
    return changed;
}

bool CGArrayManager::GetKurvenlaenge() {
    // Every row is compared with the final length: a row shorter than one after it must be
    // resampled as much as one shorter than one before it.
    auto longest = [this](unsigned, CSigCurveExt const& curve) {
        // The search starts at the current m_curveLength, so the common length never falls below
        // it.
        m_curveLength = std::max(m_curveLength, curve.DLen());
    };
    ForEachFilledRow(m_data, longest);
    ForEachFilledRow(m_limits, longest);
    bool differs = false;
    auto compare = [&](unsigned, CSigCurveExt const& curve) { differs |= curve.DLen() != m_curveLength; };
    ForEachFilledRow(m_data, compare);
    ForEachFilledRow(m_limits, compare);
    return differs;
}

int CGArrayManager::AdaptXParams(float min, float max) {
    // Equal, reversed or non-finite bounds give no range to bring a curve to, and the rows stay as
    // they are.
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min))
        return 0;
    int result = 0;
    auto adapt = [&](unsigned, CSigCurveExt& curve) {
        if (curve.XMin() != min || curve.XMax() != max) {
            // A curve on a far narrower range would grow without bound on the common one.
            long long const points = static_cast<long long>(curve.GetIndexA(max)) - curve.GetIndexA(min);
            // Widening keeps the point spacing: 100 points on 0 to 1 become about 100,000 on 0 to
            // 1000. The difference is formed in 64 bits, so it cannot overflow.
            if (points > static_cast<long long>(kMaxCurveLength)) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"%s: curve '%s' not widened to %g .. %g: it would hold more than %u points\n",
                              Name().GetString(), curve.Name(), static_cast<double>(min), static_cast<double>(max),
                              kMaxCurveLength);
            } else {
                // Resize works on copies, so whatever it does to its arguments cannot change the
                // bounds for the next rows.
                float from = min;
                float to = max;
                curve.Resize(from, to);
                curve.ResetVMinMax();
            }
        }
        // The result reports a row whose length differs from the common one, not that a range was
        // changed; it tells the caller to resample.
        if (curve.DLen() != m_curveLength)
            result = 1;
    };
    ForEachFilledRow(m_data, adapt);
    ForEachFilledRow(m_limits, adapt);
    return result;
}

void CGArrayManager::AdaptZParams(float min, float max) {
    if (m_data != nullptr)
        m_data->TBereich(min, max, 0);
    if (m_limits != nullptr)
        m_limits->TBereich(min, max, 0);
}

void CGArrayManager::GetTBereich(CSigCurveArray* array) {
    if (array == nullptr)
        return;
    float lo = 0.0F;
    // With no usable date the pair stays reversed, 0 and -1, and is passed on like that. Dates 3,
    // NaN and 7 give 3 and 7.
    float hi = -1.0F;
    bool any = false;
    for (unsigned row = 0; row < array->ALen(); ++row) {
        CSigCurveExt const* curve = array->Kurve(row);
        if (curve == nullptr || !std::isfinite(curve->Date()))
            continue;
        lo = any ? std::min(lo, curve->Date()) : curve->Date();
        hi = any ? std::max(hi, curve->Date()) : curve->Date();
        any = true;
    }
    array->TBereich(lo, hi, 1);
}

// Resamples the rows whose length differs from m_curveLength. Rows of the right length are not
// touched, so their values stay exact.
void CGArrayManager::AdaptDLen() {
    if (m_curveLength == 0)
        return;
    // Empty rows count too, so the estimate is never too low. The 64-bit type matters: 100,000
    // rows of 100,000 points exceed 32 bits.
    unsigned long long const rows =
        (m_data != nullptr ? m_data->ALen() : 0u) + (m_limits != nullptr ? m_limits->ALen() : 0u);
    if (m_curveLength > kMaxCurveLength || rows * m_curveLength > kMaxPoints) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: %llu rows of %u points are more than %llu: the rows keep their lengths\n",
                      Name().GetString(), rows, m_curveLength, kMaxPoints);
        // The refusal comes before the first row is changed, so no array is left half adapted.
        return;
    }
    CResampleTool4SigCurve tool;
    // One work curve serves for all rows in turn; ResampleRow overwrites it each time.
    CSigCurveExt work;
    auto adapt = [&](CSigCurveArray* array, bool takeContents) {
        ForEachFilledRow(array, [&](unsigned, CSigCurveExt& curve) {
            if (curve.DLen() != m_curveLength)
                ResampleRow(tool, work, curve, m_curveLength, takeContents);
        });
    };
    adapt(m_data, true);
    // A limit row the resampler refuses becomes zeros, while a data row keeps its values.
    adapt(m_limits, false);
}

void CGArrayManager::CutOrExpandArrays(unsigned count) {
    if (m_owned == nullptr)
        return;
    // A refused count leaves the arrays and both counts as they were.
    if (count > kMaxRows) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: %u rows refused, at most %u\n", Name().GetString(),
                      count, kMaxRows);
        return;
    }
    for (CSigCurveArray* array : {&m_owned->data, &m_owned->limits}) {
        array->Expandieren(count);
        // Rows without a curve get the placeholder, so each row up to count can be used without a
        // null test.
        for (unsigned row = 0; row < count; ++row)
            if (array->Kurve(row) == nullptr)
                array->KurveSetzen(row, m_placeholder.get());
    }
    // Both owned arrays always get the same number of rows, so one index fits both.
    m_dataCount = m_limitCount = static_cast<int>(count);
}

void CGArrayManager::EnterCurves(unsigned row, CSigCurveExt* curve, CSigCurveExt* limit) {
    if (m_owned == nullptr)
        return;
    // Rows are not added here: with 4 rows, 0 to 3 are accepted. The maximum keeps a negative
    // count from becoming a huge unsigned one.
    if (row >= static_cast<unsigned>(std::max(m_dataCount, 0))) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: row %u refused, the array holds %d rows\n",
                      Name().GetString(), row, m_dataCount);
        return;
    }
    m_lastRow = static_cast<int>(row);
    // Both arrays are set for the same row, with the placeholder for a missing curve, so a data
    // row never stays paired with an older limit.
    m_data->KurveSetzen(row, curve != nullptr ? curve : m_placeholder.get());
    m_limits->KurveSetzen(row, limit != nullptr ? limit : m_placeholder.get());
}

void CGArrayManager::MoveGraphMod(unsigned flags, CPoint screenPoint) {
    PressOnPage(WM_LBUTTONDOWN, flags, screenPoint);
}

void CGArrayManager::ContextMenu(unsigned flags, CPoint screenPoint) {
    PressOnPage(WM_RBUTTONDOWN, flags, screenPoint);
}

void CGArrayManager::PressOnPage(UINT message, unsigned flags, CPoint screenPoint) {
    CWnd* page = PageWindow();
    if (page == nullptr || page->GetSafeHwnd() == nullptr)
        return;
    CPoint point = screenPoint;
    // The page expects client coordinates in a mouse message, while the point arrives in screen
    // coordinates.
    page->ScreenToClient(&point);
    page->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

// Takes a snapshot for the settings page; nothing changes until SetArrayParams gets it back.
CGArrayManager::ArrayParams CGArrayManager::LoadArrayParams() const {
    ArrayParams page;
    page.curveLength = m_curveLength;
    page.curveCount = Kurvenzahl();
    page.xMax = m_xMax;
    page.xMin = m_xMin;
    page.zMin = m_zMin;
    page.zMax = m_zMax;
    page.acceptMode = m_acceptMode;
    page.autoXDimensions = m_autoX;
    page.autoCurveLength = m_autoLength;
    return page;
}

void CGArrayManager::SetArrayParams(ArrayParams const& page) {
    int const previousMode = m_acceptMode;
    m_acceptMode = page.acceptMode == 1 ? 1 : 0;
    // The mode must be set before this call, which creates the owned arrays that the steps below
    // fill and measure.
    ArrayOrCurveDependencies();
    if (m_acceptMode == 1) {
        // The row count goes first, since the range and length steps walk over the rows.
        CutOrExpandArrays(static_cast<unsigned>(std::max(page.curveCount, 0)));
        bool changed = false;
        m_autoX = page.autoXDimensions != 0 ? 1 : 0;
        if (m_autoX != 0) {
            // In automatic mode the curves decide the range; otherwise the four typed bounds are
            // taken together, and one non-finite bound leaves all of them unchanged.
            changed = GetXDimensions() ? AdaptXParams(m_xMin, m_xMax) != 0 : false;
        } else if (std::isfinite(page.xMin) && std::isfinite(page.xMax) && std::isfinite(page.zMin) &&
                   std::isfinite(page.zMax)) {
            m_xMax = page.xMax;
            m_xMin = page.xMin;
            m_zMin = page.zMin;
            m_zMax = page.zMax;
            changed = AdaptXParams(m_xMin, m_xMax) != 0;
            AdaptZParams(m_zMin, m_zMax);
        }
        m_autoLength = page.autoCurveLength != 0 ? 1 : 0;
        if (m_autoLength != 0) {
            changed |= GetKurvenlaenge();
        } else if (page.curveLength <= kMaxCurveLength) {
            // A typed length may also be shorter than the rows, which are then resampled down; 0
            // is stored but resamples nothing.
            changed |= page.curveLength != m_curveLength;
            m_curveLength = page.curveLength;
        } else {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: curve length %u refused, at most %u\n",
                          Name().GetString(), page.curveLength, kMaxCurveLength);
        }
        // Resampling waits until both range and length are settled, so a row is converted once.
        if (changed)
            AdaptDLen();
    }
    // A change of mode replaces the arrays, so page, title and submodules must be told. After
    // leaving mode 1 both pointers are null and the display is emptied.
    if (m_acceptMode != previousMode)
        PlotSigCurveArray(m_data, m_limits);
}

void CGArrayManager::SetPlotTitle() {
    // The box may have been removed since it was chosen, so the pointer is checked before each use
    // and dropped when unknown.
    if (m_titleBox != nullptr && VerifyGraphMod(0, m_titleBox, 1) == 0)
        m_titleBox = nullptr;
    if (m_titleBox == nullptr)
        return;
    CGraphModCommand command(L"SetTextStr", 0);
    // The command field is not const, hence the cast; it points into m_title, which must not
    // change during the call.
    command.pointerArgument = const_cast<wchar_t*>(m_title.GetString());
    command.secondIntArgument = 1;
    m_titleBox->ProcessGMCommand(&command, nullptr);
}

// The same calls read or write the settings, depending on mode, so both directions share one
// format. The checks after the early return concern values that were read.
void CGArrayManager::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    orbelle::LookupSettings(sea, mode, Key(kCtrlKey), L"%d %d %d", &m_acceptMode, &m_autoX, &m_autoLength);
    // The format reads a signed number, so the length passes through an int and reaches
    // m_curveLength after the range check.
    int length = static_cast<int>(m_curveLength);
    int const previousCount = m_dataCount;
    orbelle::LookupSettings(sea, mode, Key(kDataKey), L"%d %d %f %f %f %f", &length, &m_dataCount, &m_xMin, &m_xMax,
                            &m_zMin, &m_zMax);
    orbelle::LookupSettings(sea, mode, Key(kPageKey), L"%d", &m_pageEnabled);
    if (mode == lookup::write) {
        if (m_titleBox != nullptr && VerifyGraphMod(0, m_titleBox, 1) == 0)
            m_titleBox = nullptr;
        // The name is taken from the live box, so a renamed box is stored under its present name.
        m_titleBoxName = m_titleBox != nullptr ? m_titleBox->Name() : CString(L"-");
    }
    CString name = m_titleBoxName;
    CString const boxKey = Key(kTitleBoxKey);
    orbelle::LookupSettings(sea, mode, boxKey, L"%s", &name);
    if (mode == lookup::write)
        return;
    if (name.GetLength() > kBoxNameLength) {
        orbelle::ReportEntry(*sea, boxKey, L"title box name cut to 79 characters");
        name = name.Left(kBoxNameLength);
    }
    m_titleBoxName = name;
    // Stored numbers can be anything; other code compares the mode with 1, so each value is
    // brought to 0 or 1.
    m_acceptMode = m_acceptMode == 1 ? 1 : 0;
    m_autoX = m_autoX != 0 ? 1 : 0;
    m_autoLength = m_autoLength != 0 ? 1 : 0;
    // The negative test comes before the cast: -1 as unsigned would be over 4 billion. When either
    // number is out of range neither is taken, and the previous row count returns.
    if (length < 0 || static_cast<unsigned>(length) > kMaxCurveLength || m_dataCount < 0 ||
        static_cast<unsigned>(m_dataCount) > kMaxRows) {
        orbelle::ReportEntry(*sea, Key(kDataKey), L"curve length or curve count out of range: not taken");
        m_dataCount = previousCount;
        return;
    }
    m_curveLength = static_cast<unsigned>(length);
}
