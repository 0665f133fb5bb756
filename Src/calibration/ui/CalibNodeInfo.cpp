/*
 * Shows the live figures of a calibrator's selected signal in a window of its own, with a table
 * beside a time plot and a spectrum plot. Open builds the frame and its three panes; Update then
 * pulls curves and records from the calibrator, hands the curves to the plots and rewrites the
 * table. Curve handles of -1 mean "not registered yet": Update registers curves then and otherwise
 * only refreshes them, and a changed item id forces a new registration. Plot settings and splitter
 * sizes live in the preference sea and are written back when the frame goes or on request. The
 * pane pointers are valid only while the frame lives, so they are cleared together with it.
 */
#include "calibration/ui/CalibNodeInfo.h"

#include "calibration/Calibrator.h"
#include "calibration/MensorStrings.h"

#include "result-views/ui/XListView.h"

#include "Dunmere/QtParamInstance.h"
#include "Fundrel/Formatting.h"
#include "numeric/NumericFunctions.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

// The panes are passed to CreateSplitFrame as runtime classes, so the view has to be creatable at
// run time through its default constructor.
IMPLEMENT_DYNCREATE(CReducedScopeView, CnScopeView)
IMPLEMENT_DYNCREATE(CSplitterFrameWnd, CStandaloneFrameWnd)

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);
// Stands in the table wherever a figure or limit doesn't apply.
wchar_t const* const kDash = L"\u2014";

// The labels of the sixteen rows.
constexpr unsigned kRowTexts[CCalibNodeInfoFrameUser::rowCount] = {1044, 1052, 1045, 1050, 1053, 1051, 1046, 1054,
                                                                   1047, 1048, 1049, 1055, 1056, 1057, 1058, 1040};

CString F(float x) { return Formatting::format(x, 3, 6); }

}  // namespace

CReducedScopeView::CReducedScopeView() {
    if (CnScope* scope = DasScope())
        scope->ReduzierteFormLayout(true);
}

// The frame's own identity goes in front, so frames with different identities keep separate sizes.
CString CSplitterFrameWnd::SizesKey(wchar_t const* suffix) const { return FensterManager().WhoAmI() + suffix; }

// Stored sizes are optional: the result tells only whether the frame was made, and without
// preferences the panes keep their initial sizes.
BOOL CSplitterFrameWnd::CreateSplitFrame(CString const& caption, int rows, int columns, CRuntimeClass* const* classes) {
    BOOL const made = SplitFrameErzeugen(caption, rows, columns, classes);
    CResourceSea* sea = CSeaBase::PreferenceSea();
    if (!made || sea == nullptr)
        return made;
    // Line i gives column (row) i its ideal size; lines beyond the grid are left alone.
    auto apply = [this, sea](wchar_t const* suffix, int count, bool columnSizes) {
        CResourceEntry* entry = sea->FindEntry(SizesKey(suffix));
        if (entry == nullptr)
            return;
        POSITION pos = entry->GetFirstListPosition();
        for (int i = 0; i < count && pos != nullptr; ++i) {
            // A line with a negative size, or one that falls back to -1, leaves its column (row)
            // alone but still counts, so later lines keep their index.
            int const size = entry->NextListenZeile(pos)->GetIntFb(0, -1);
            if (size < 0)
                continue;
            if (columnSizes)
                Splitter().SetColumnInfo(i, size, 0);
            else
                Splitter().SetRowInfo(i, size, 0);
        }
    };
    apply(L"-SplitterColSizes", columns, true);
    apply(L"-SplitterRowSizes", rows, false);
    // Setting column and row info only stores the ideal sizes; the panes move when the layout is
    // recalculated.
    Splitter().RecalcLayout();
    return made;
}

// Writes one line per column and row in index order, which is how CreateSplitFrame reads them
// back. Nothing is written without preferences or before the splitter has a window.
void CSplitterFrameWnd::SaveSplitterSizes() {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    if (sea == nullptr || Splitter().GetSafeHwnd() == nullptr)
        return;
    CString const columnsKey = SizesKey(L"-SplitterColSizes");
    CString const rowsKey = SizesKey(L"-SplitterRowSizes");
    // The old lists go first, so that the new ones hold just the current sizes and line i still
    // belongs to column (row) i.
    sea->Delete(columnsKey);
    sea->Delete(rowsKey);
    int current = 0, minimum = 0;
    CString line;
    for (int i = 0; i < Splitter().GetColumnCount(); ++i) {
        // The minimum is fetched only because the call returns both; it isn't stored, and loading
        // sets it to 0.
        Splitter().GetColumnInfo(i, current, minimum);
        line.Format(L"%d", current);
        sea->AddListLine(columnsKey, line);
    }
    for (int i = 0; i < Splitter().GetRowCount(); ++i) {
        Splitter().GetRowInfo(i, current, minimum);
        line.Format(L"%d", current);
        sea->AddListLine(rowsKey, line);
    }
}

CCalibNodeInfoFrameUser::CCalibNodeInfoFrameUser(CCalibrator& calibrator) : m_calibrator(calibrator) {}

// The frame is told to forget this object before it is destroyed, so that its end isn't reported
// to an object already being torn down. The destructor saves no settings itself; SaveSettings does
// that while the frame is open.
CCalibNodeInfoFrameUser::~CCalibNodeInfoFrameUser() {
    if (IsOpen()) {
        m_frame->BitteUmNachricht(nullptr);
        m_frame->DestroyWindow();
    }
}

// A second call only brings the existing frame to the front. On success the handles and item ids
// are reset, so the next Update registers all curves in the new plots.
void CCalibNodeInfoFrameUser::Open() {
    if (IsOpen()) {
        m_frame->ActivateFrame();
        return;
    }
    m_table = nullptr;
    m_timePlot = m_spectrumPlot = nullptr;
    m_frame = new CSplitterFrameWnd;
    m_frame->BitteUmNachricht(this);
    CRuntimeClass* const classes[3] = {RUNTIME_CLASS(CXListView), RUNTIME_CLASS(CReducedScopeView),
                                       RUNTIME_CLASS(CReducedScopeView)};
    // The table's column wide enough for its four columns.
    m_frame->SetInitialPaneSize(CSize(280, 300));
    if (!m_frame->CreateSplitFrame(MensorLoadString(1077), 1, 3, classes)) {
        // The frame deleted itself.
        m_frame = nullptr;
        return;
    }
    m_table = dynamic_cast<CXListView*>(m_frame->GetSplitPane(0, 0));
    m_timePlot = dynamic_cast<CnScopeView*>(m_frame->GetSplitPane(0, 1));
    m_spectrumPlot = dynamic_cast<CnScopeView*>(m_frame->GetSplitPane(0, 2));
    // The panes are used together or not at all. If one has an unexpected type, all three pointers
    // become null while the frame stays; Update then returns early because there is no table.
    if (m_table == nullptr || m_timePlot == nullptr || m_spectrumPlot == nullptr) {
        m_table = nullptr;
        m_timePlot = m_spectrumPlot = nullptr;
        return;
    }
    m_timeHandle = m_spectrumHandle = m_signalMarkerHandle = m_noiseMarkerHandle = -1;
    m_timeItem = m_spectrumItem = 0;
    SetupTable();
    LoadPlotSettings(false);
}

// Needs m_table. The labels are written here once, and later updates fill only columns 1 to 3. The
// widths add up to 93 + 69 + 69 + 34 = 265, which fits the initial pane width of 280.
void CCalibNodeInfoFrameUser::SetupTable() {
    m_table->SetTextFieldHeight(0);
    m_table->RemoveButton(true);
    CXListCtrl& list = m_table->GetListCtrl();
    list.SetFullRowSelect();
    list.DeleteAllColumns();
    list.InsertColumn(0, MensorLoadString(1042), LVCFMT_LEFT, 93);
    list.InsertColumn(1, MensorLoadString(1043), LVCFMT_RIGHT, 69);
    list.InsertColumn(2, MensorLoadString(1037), LVCFMT_RIGHT, 69);
    list.InsertColumn(3, MensorLoadString(1038), LVCFMT_LEFT, 34);
    list.DeleteAllItems();
    for (int row = 0; row < rowCount; ++row)
        list.InsertItem(row, MensorLoadString(kRowTexts[row]));
    m_table->SetAutosizeColumns(true);
}

// Works in both directions: true saves, false loads, so the two can't drift apart in their keys.
// The calibrator's name is part of the key, which keeps the plots of differently named calibrators
// separate. A plot without a scope is skipped and the other still handled.
void CCalibNodeInfoFrameUser::LoadPlotSettings(bool save) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    if (sea == nullptr)
        return;
    struct Plot {
        CnScopeView* view;
        wchar_t const* suffix;
    } const plots[] = {{m_timePlot, L"-TimeScope"}, {m_spectrumPlot, L"-SpecScope"}};
    for (Plot const& plot : plots) {
        CnScope* scope = plot.view != nullptr ? plot.view->DasScope() : nullptr;
        if (scope == nullptr)
            continue;
        CString const key = m_calibrator.Name() + plot.suffix;
        if (save)
            scope->EinstellungenSpeichern(sea, key);
        else
            scope->EinstellungenLaden(sea, key);
    }
}

void CCalibNodeInfoFrameUser::SaveSettings() {
    if (!IsOpen())
        return;
    LoadPlotSettings(true);
    m_frame->SaveSplitterSizes();
}

// Also the place where the object returns to its closed state, from which Open can build a new
// frame.
void CCalibNodeInfoFrameUser::BeiFrameAbleben() {
    // The frame is going: its settings are saved while it is still there.
    if (m_frame != nullptr) {
        LoadPlotSettings(true);
        m_frame->SaveSplitterSizes();
    }
    CStandaloneFrameUser::BeiFrameAbleben();
    // The views go with the frame, so no pointer to them may outlive this call; the null table
    // makes a later Update return at once.
    m_frame = nullptr;
    m_table = nullptr;
    m_timePlot = m_spectrumPlot = nullptr;
}

// Separators appear only between parts that exist: with both names the caption ends in ": source,
// signal", with one of them in ": signal" or ": source", with none after the fixed text.
void CCalibNodeInfoFrameUser::SetCaption(CString const& source, CString const& signal) {
    if (!IsOpen())
        return;
    CString caption = MensorLoadString(1077) + L": " + MensorLoadString(1039);
    if (!source.IsEmpty() || !signal.IsEmpty())
        caption += L": ";
    caption += source;
    if (!source.IsEmpty() && !signal.IsEmpty())
        caption += L", ";
    caption += signal;
    m_frame->SetWindowText(caption);
    // With the ids at 0, the next Update sees a different item for any nonzero id, drops the old
    // curves and registers them anew.
    m_timeItem = m_spectrumItem = 0;
}

// The handles are reset even for a plot that has no scope, since a stale handle would make Update
// refresh a curve that is no longer registered.
void CCalibNodeInfoFrameUser::RemoveAllCurves() {
    for (CnScopeView* plot : {m_timePlot, m_spectrumPlot})
        if (plot != nullptr && plot->DasScope() != nullptr)
            plot->AlleKurvenAbmelden();
    m_timeHandle = m_spectrumHandle = m_signalMarkerHandle = m_noiseMarkerHandle = -1;
}

// Column 0 keeps its label. One pair of colours covers value, target and unit, so an error marks
// the row as a whole; the blank keeps the unit off the right-aligned target.
void CCalibNodeInfoFrameUser::WriteRow(int row, CString const& value, CString const& target, CString const& unit,
                                       COLORREF text, COLORREF back) {
    CXListCtrl& list = m_table->GetListCtrl();
    list.SetItemText(row, 1, value, text, back);
    list.SetItemText(row, 2, target, text, back);
    list.SetItemText(row, 3, L" " + unit, text, back);
}

// Call it whenever new data may be there; it does nothing while closed or with no signal selected.
// Signal numbers start at 1. The time plot is refreshed before the record is looked up, so it
// follows the signal even when the spectrum plot and table have to be left as they are.
void CCalibNodeInfoFrameUser::Update() {
    if (!IsOpen() || m_table == nullptr)
        return;
    int const selected = m_calibrator.SelectedSignal();
    if (selected <= 0)
        return;
    CVisDataVector const& time = m_calibrator.TimeCurve();
    CVisDataVector const& spectrum = m_calibrator.SpectrumCurve();
    if (time.ItemId() != m_timeItem || spectrum.ItemId() != m_spectrumItem) {
        RemoveAllCurves();
        m_timeItem = time.ItemId();
        m_spectrumItem = spectrum.ItemId();
    }
    if (m_timePlot->DasScope() != nullptr) {
        if (m_timeHandle < 0) {
            m_timeHandle = m_timePlot->NeueKurveAnmelden(&time, false, 18, 0, -1);
            m_timePlot->StatischeKurven(true);
            m_timePlot->Autoscale(3);
        } else {
            m_timePlot->NeueDaten(m_timeHandle, &time, false);
        }
    }
    // The scaling below changes the values in place, so it works on a member and not on the
    // calibrator's curve. It has to be a member because its address is registered with the plot.
    m_spectrum = spectrum;
    CQtParamInstance params;
    auto property = params.AppSignalProperty().find(QIdx1(selected));
    float const reference = property != params.AppSignalProperty().end() ? property->second.DbReference : 0.0f;
    int mode = m_calibrator.SpecView();
    // A logarithm needs a reference other than 0. Without one the view falls back to the square
    // root and tells the calibrator, so that its stored mode agrees with what is drawn. Modes
    // other than 0 and 1 show the spectrum unscaled.
    if (mode == 0 && reference == 0.0f) {
        mode = 1;
        m_calibrator.SetSpecView(1);
    }
    if (mode == 0)
        m_spectrum.Log(reference);
    else if (mode == 1)
        m_spectrum.SquareRoot();
    std::map<int, SSignalInfo> const records = m_calibrator.Records();
    auto found = records.find(selected);
    if (property == params.AppSignalProperty().end() || found == records.end())
        return;
    SSignalInfo const& record = found->second;
    if (CnScope* scope = m_spectrumPlot->DasScope()) {
        if (m_spectrumHandle < 0) {
            m_spectrumHandle = m_spectrumPlot->NeueKurveAnmelden(&m_spectrum, false, 18, 0, -1);
            // The band marks hang on two curves of their own, all zero but with the spectrum's
            // length and step, so that each mark has its own handle and name.
            for (CVisDataVector* carrier : {&m_noiseCarrier, &m_signalCarrier}) {
                carrier->FormatCurve(m_spectrum.DLen(), 0.0f, m_spectrum.XDelta());
                carrier->SetZero();
                carrier->CopyInfos(m_spectrum);
                carrier->SetDisplayMode(1);
            }
            m_noiseCarrier.SetName(L"Noise");
            m_signalCarrier.SetName(L"Signal");
            m_noiseMarkerHandle = m_spectrumPlot->NeueKurveAnmelden(&m_noiseCarrier, false, 10, 0, -1);
            m_signalMarkerHandle = m_spectrumPlot->NeueKurveAnmelden(&m_signalCarrier, false, 11, 0, -1);
            scope->KurvenMarkeSetzen(m_noiseMarkerHandle, record.noiseBand.first, record.noiseBand.second, L"Noise", 0);
            scope->KurvenMarkeSetzen(m_signalMarkerHandle, record.signalBand.first, record.signalBand.second, L"Signal",
                                     0);
            m_spectrumPlot->StatischeKurven(true);
            m_spectrumPlot->Autoscale(3);
        } else {
            m_spectrumPlot->NeueDaten(m_spectrumHandle, &m_spectrum, false);
            // The mark set at registration is moved; setting a new one on each update would pile
            // them up.
            scope->KurvenMarkeAendernIdx(m_noiseMarkerHandle, 0, record.noiseBand.first, record.noiseBand.second);
            scope->KurvenMarkeAendernIdx(m_signalMarkerHandle, 0, record.signalBand.first, record.signalBand.second);
        }
    }
    std::vector<SCalibrationSpec> const sources = m_calibrator.Sources();
    // An index outside the list means that no source is assigned, and the pointer is null. It
    // points into the local copy, so WriteTable may use it only during the call.
    SCalibrationSpec const* source = record.sourceIndex >= 0 && static_cast<size_t>(record.sourceIndex) < sources.size()
                                         ? &sources[static_cast<size_t>(record.sourceIndex)]
                                         : nullptr;
    CXListCtrl& list = m_table->GetListCtrl();
    list.SetBatchInsertMode(true);
    WriteTable(record, source, time.YUnit(), reference);
    list.SetBatchInsertMode(false);
}

// Distinguishes three cases: DC source, AC source and none. With no source dc and ac are both
// false, so targets and limits show a dash and the checks that need a source don't colour their
// rows.
void CCalibNodeInfoFrameUser::WriteTable(SSignalInfo const& record, SCalibrationSpec const* source,
                                         CMeasuringUnit const& unit, float reference) {
    bool const dc = source != nullptr && source->IsDCSource;
    bool const ac = source != nullptr && !source->IsDCSource;
    float const target = source != nullptr ? source->AmplitudeIn(unit) : 0.0f;
    CString const unitText = unit.prefixunit();
    // The logarithmic unit can't be built on a reference of 0, so 1 takes its place there; the dB
    // figures themselves show a dash in that case.
    float const r1 = reference != 0.0f ? reference : 1.0f;
    CMeasuringUnit logUnit = unit;
    logUnit.logref(r1);
    logUnit.set_log(true);
    CString const logText = logUnit.prefixunit();
    auto dB = [reference](float x) {
        return reference == 0.0f ? CString(kDash) : F(numeric::todB(x, reference, -144.0f));
    };
    // An error outranks a warning when both bits are set.
    auto pick = [](bool error, bool warning) { return error ? kError : warning ? kWarning : kGood; };
    COLORREF const normal = kPaper;
    CString const targetText = source != nullptr ? F(target) : CString(kDash);
    CString const targetDb = ac ? dB(target) : CString(kDash);
    auto bit = [&record](int b) { return record.errors.test(static_cast<size_t>(b)); };

    WriteRow(rowAmplitude, F(record.amplitude), targetText, unitText, kInk, normal);
    WriteRow(rowAmplitudeDb, dc ? CString(kDash) : dB(record.amplitude), targetDb, logText, kInk, normal);
    COLORREF const frequency = ac ? pick(bit(ceOtherComponent), bit(ceFrequencyUnstable)) : normal;
    WriteRow(rowFrequency, F(record.signalFrequency),
             ac && source->CalibratorFrequency > 0.0f ? F(source->CalibratorFrequency) : CString(kDash), L"Hz",
             frequency == kError ? kPaper : kInk, frequency);
    WriteRow(rowNarrowBand, F(record.narrowBandAmplitude), targetText, unitText, kInk, normal);
    WriteRow(rowNarrowBandDb, dc ? CString(kDash) : dB(record.narrowBandAmplitude), targetDb, logText, kInk, normal);
    WriteRow(rowAdc, F(record.peakLevel), kDash, L"V", kInk, normal);
    // Peak level times scale, in percent: 0.5 V with a scale of 0.2 gives 10 %, to be compared
    // with the source's minimum amplitude.
    float const relative = record.peakLevel * record.scale * 100.0f;
    // A level can be too low only against a source's minimum, so without a source only the
    // stability bit counts. The percent and dB rows share this colour because they show the same
    // quantity.
    COLORREF const level =
        source != nullptr ? pick(bit(ceTooLow), bit(ceAmplitudeUnstable)) : pick(false, bit(ceAmplitudeUnstable));
    COLORREF const levelText = level == kError ? kPaper : kInk;
    WriteRow(rowRelative, F(relative), source != nullptr ? L">" + F(source->MinimumAmplitude) : CString(kDash), L"%",
             levelText, level);
    WriteRow(rowRelativeDb, F(numeric::todB(relative, 100.0, -144.0f)),
             source != nullptr ? L">" + F(numeric::todB(source->MinimumAmplitude, 100.0, -144.0f)) : CString(kDash),
             L"dB", levelText, level);
    COLORREF const snr = ac ? pick(bit(ceSnr), false) : normal;
    WriteRow(rowSnr, F(numeric::todB(record.narrowBandAmplitude, record.noiseAmplitude, -144.0f)),
             ac ? L">" + F(source->MinimumSNR) : CString(kDash), L"dB", snr == kError ? kPaper : kInk, snr);
    WriteRow(rowNoiseFrequency, F(record.noiseFrequency), kDash, L"Hz", kInk, normal);
    COLORREF const distortion = ac ? pick(bit(ceDistortion), false) : normal;
    WriteRow(rowDistortion, dc ? CString(kDash) : F(record.distortion),
             ac ? L"<" + F(source->MaximumDistortion) : CString(kDash), L"%", distortion == kError ? kPaper : kInk,
             distortion);
    // Both offsets are converted from V to mV: 0.0025 becomes 2.5.
    WriteRow(rowOffset, F(record.offset * 1000.0f), F(record.dcOffset * 1000.0f), L"mV", kInk, normal);
    // The new factor and the change are shown only when there is a new value; until then both rows
    // have a dash as value.
    bool const fresh = record.HasNewValue();
    WriteRow(rowFactor, fresh ? F(record.newValues.factor) : CString(kDash), F(record.factor), L"V/" + unitText, kInk,
             normal);
    CString change = kDash;
    // A DC change is a ratio in percent: a new factor of 1.02 against 1.00 gives 2 %. Otherwise it
    // is the distance in dB. The sign is dropped in both, since the limit applies in either
    // direction.
    if (fresh)
        change =
            dc ? Formatting::format(std::fabs(1.0f - record.newValues.factor / record.factor) * 100.0f, 2, 6)
               : Formatting::format(std::fabs(numeric::todB(record.newValues.factor, record.factor, -144.0f)), 2, 6);
    // The limit is in the same unit as the change. A change beyond it is coloured as a warning,
    // never as an error, and without a new value the row stays neutral.
    WriteRow(rowChange, change,
             source != nullptr ? L"<" + Formatting::format(source->MaximumDeviation, 1, 6) : CString(kDash),
             dc ? L"%" : L"dB", kInk, fresh ? pick(false, record.result == crBeyond) : normal);
    WriteRow(rowReference, F(reference), kDash, L"", kInk, normal);
    WriteRow(rowDate, record.date, kDash, L"", kInk, normal);
}
