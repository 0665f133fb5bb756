#include "processing-modules/SpektrogrammFlaechenModul.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/SpektrogrammAuswertung.h"
#include "processing-modules/TessilStrings.h"

#include "Sibrant/DzPLExpAverFacGenerator.h"

#include "module-framework/TrainWires.h"

#include "Runcible/SimpleDataPacket.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CSpektrogrammFlaechen, CProcModuleBase)

namespace {

constexpr int kSectionInstrument = CFlaechenDefinition::kSectionInstrument;
constexpr int kPacketPreview = 1;
constexpr int kPacketValues = 2;
constexpr float kValueUpdateInterval = 0.5f;
constexpr int64_t kNoCell = -1;  // both indices -1

wchar_t const* FlaechenText(wchar_t const* text) { return text != nullptr ? text : L""; }

// The calculation parameter (instrument parameter, index) as text; false when it is missing.
bool CalcParameter(CQtParamInstance const& params, int parameter, int index, CString& text) {
    auto const found = params.IpCalcParameter().find(QIdx2(parameter, index));
    if (found == params.IpCalcParameter().end())
        return false;
    text = found->second.Val;
    return true;
}

// The leading number of the calculation parameter; false when it is missing or has none.
template <class T>
bool CalcParameterNumber(CQtParamInstance const& params, int parameter, int index, T& value) {
    CString text;
    if (!CalcParameter(params, parameter, index, text))
        return false;
    wchar_t* end = nullptr;
    double const number = std::wcstod(text.GetString(), &end);
    if (end == text.GetString())
        return false;
    value = static_cast<T>(number);
    return true;
}

void StoreKey(CClavisPODOwner& target, CClavis const& key) {
    for (unsigned e = 0; e < CClavis::elements; ++e)
        target.element(e, key[e]);
}

// The second index of a trigger cell (the upper half).
int CellSecondIndex(int64_t cell) { return static_cast<int32_t>(static_cast<uint64_t>(cell) >> 32); }

}  // namespace

void CSpektrogrammQuelle::ResetEntries() {
    n = 0;
    filled = 0;
    entries.fill(Entry{});
}

// ---- the module ----

CSpektrogrammFlaechen::CSpektrogrammFlaechen() : CProcModuleBase(input_required), m_dialog(this) {
    own_dialog = true;
    SetupOutput(L"RunningOutput", false);
    SetupOutput(L"FinalOutput", true);
    SetupOutput(L"TrackOutput", false);
    SetupOutput(L"SchnittOutput", true);
    SetupOutput(L"ExcludeOutput", false);
}

CSpektrogrammFlaechen::~CSpektrogrammFlaechen() = default;

void CSpektrogrammFlaechen::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
}

void CSpektrogrammFlaechen::OnPopupDialog() { m_dialog.ShowDialog(); }

int CSpektrogrammFlaechen::BuildContextMenu(CMenu* menu) {
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        return windows->AddCheckedEntry(menu, L"Debug Verbose", m_verbose.load());
    return 0;
}

void CSpektrogrammFlaechen::ProcessContextMenu(int item) {
    if (item == 1)
        m_verbose.store(!m_verbose.load());
}

long CSpektrogrammFlaechen::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    if (HasThreadMessageServer())
        ThreadMessageServer()->RegisterThreadClient(this);
    return 0;
}

void CSpektrogrammFlaechen::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    if (mode == 2)
        m_resetPending.store(false);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString key;
    key.Format(L"%s-ExcludeAnzeigeId", Name().GetString());
    int exclude = m_excludeJob.load();
    sea->LookupInt(mode, key, exclude, 0);
    m_excludeJob.store(exclude);
}

void CSpektrogrammFlaechen::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NumArg() == kPacketPreview)
        m_dialog.OnPreviewReady();
    else if (packet.NumArg() == kPacketValues)
        m_dialog.OnValuesChanged();
}

void CSpektrogrammFlaechen::OnThreadShutdown() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sources.clear();
}

std::vector<CFlaechenAuftrag> CSpektrogrammFlaechen::Jobs() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_jobs;
}

std::vector<CSpektrogrammQuelle> CSpektrogrammFlaechen::Sources() const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<CSpektrogrammQuelle> sources;
    for (auto const& [key, source] : m_sources)
        sources.push_back(source);
    return sources;
}

std::optional<CFlaechenAuftrag> CSpektrogrammFlaechen::FindJob(int parameter, int sensor) const {
    std::lock_guard<std::mutex> lock(m_lock);
    for (CFlaechenAuftrag const& job : m_jobs)
        if (job.key.InstrParam() == parameter && (sensor == -1 || job.sensor == sensor))
            return job;
    return std::nullopt;
}

std::optional<CSpektrogrammQuelle> CSpektrogrammFlaechen::FindSource(int sourceKey) const {
    if (sourceKey < 0)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto const& [key, source] : m_sources)
        if (SourceKey(key) == sourceKey)
            return source;
    return std::nullopt;
}

CVisDataGrid CSpektrogrammFlaechen::PreviewGrid() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_grid;
}

CString CSpektrogrammFlaechen::ModeText(int mode) {
    static wchar_t const* const texts[] = {L"Min", L"Max", L"Avg", L"Avg(Log)", L"Sum", L"Sum(Log)"};
    CString text;
    if (mode >= 1 && mode <= 6)
        text = texts[mode - 1];
    else
        text.Format(L"Calc Mode %d", mode);
    return text;
}

CString CSpektrogrammFlaechen::SensorName(int sensor) const {
    return FlaechenText(CQtParamInstance(nullptr).ApplicationSignalName(sensor));
}

// ---- reading the jobs (main thread) ----

long CSpektrogrammFlaechen::OnInsertCandidate(wchar_t const*) {
    bool allValid = true;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.clear();
        m_overflowReported = false;
        CQtParamInstance params(nullptr);
        for (auto const& [index, record] : params.InstrumentParam()) {
            int const instrument = record.InstrumentId;
            if (instrument == CFlaechenAuftrag::kSingleInstrument || instrument == CFlaechenAuftrag::kTrackInstrument ||
                instrument == kSectionInstrument)
                allValid = ReadJob(instrument, index.part[0], record) && allValid;
        }
    }
    if (!allValid)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s found invalid parameter set (see output window, database section)\n",
                      UserIfName().GetString());
    m_dialog.RefreshLists();
    return 0;
}

bool CSpektrogrammFlaechen::ReadJob(int instrument, int parameter, QVInstrumentParam const& record) {
    CQtParamInstance params(nullptr);
    CString const who = UserIfName();
    wchar_t const* const instrumentName = FlaechenText(params.InstrumentName(instrument));
    wchar_t const* const parameterName = FlaechenText(params.InstrumentParamName(parameter));
    auto missing = [&](wchar_t const* what, int index) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                      L"%s: IpCalcParameter for %s %s: '%s' [%d] missing\n", who.GetString(), instrumentName,
                      parameterName, what, index);
        return false;
    };
    CFlaechenAuftrag job;
    if (!CalcParameterNumber(params, parameter, 7, job.source_instrument))
        return missing(L"source instrument", 7);
    if (m_sourceFilter != -1 && m_sourceFilter != job.source_instrument)
        return true;
    if (!CalcParameterNumber(params, parameter, 8, job.source_parameter))
        return missing(L"source parameter", 8);
    if (!CalcParameterNumber(params, parameter, 0, job.calc_mode))
        return missing(L"calc mode", 0);
    job.averaging = 0.0;
    CalcParameterNumber(params, parameter, 11, job.averaging);
    CString definition;
    if (!CalcParameter(params, parameter, 3, definition))
        return missing(L"definition", 3);
    if (!flaechen::HasBrackets(definition.GetString())) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                      L"%s: IpCalcParameter for %s %s: 'definition' [%d] is empty or invalid\n", who.GetString(),
                      instrumentName, parameterName, 3);
        return false;
    }
    job.key = CClavis(-1, instrument, -1, -1, parameter, -1);
    job.hold_kind = record.EvalMode == QVInstrumentParam::evalLower ? 1 : 0;
    if (!flaechen::ParseDefinition(job, definition.GetString())) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                      L"%s: IpCalcParameter for %s %s has syntax error in definition '%s'\n", who.GetString(),
                      instrumentName, parameterName, definition.GetString());
        return false;
    }
    if (job.TrackJob() && !CalcParameterNumber(params, parameter, 1, job.trigger))
        return missing(L"Trigger", 1);
    m_jobs.push_back(std::move(job));
    return true;
}

// ---- trains (worker thread) ----

void CSpektrogrammFlaechen::OnTrainData(CTrain const& train) {
    std::unique_lock<std::mutex> lock(m_lock);
    CSignalieee32* spectrogram = FindWagonObject(train, m_signalBuffer);
    if (mode_changed || measure_started)
        ResetSources();
    if (measure_stopped)
        SendFinalResults();
    if (m_resetPending.exchange(false))
        ResetSources();
    if (spectrogram == nullptr) {
        SendOn(out_schnitt, train);
        return;
    }
    CTrain copy(train);
    // Not a spectrogram: its wagon stays behind, the rest (sync keys included) travels on.
    if (spectrogram->parametric() || spectrogram->description().XDims() != 2) {
        copy.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
        if (!copy.empty())
            SendOn(out_schnitt, copy);
        return;
    }
    CClavis key(spectrogram->clavis());
    key.Mode(-1);
    CSpektrogrammQuelle& source = m_sources[key];
    source.key = key;
    ++source.count;
    if (source.count == 1 || spectrogram->id() != source.id)
        InitialiseSource(source, *spectrogram, key);
    if (SourceKey(key) == m_previewRequest.load())
        SendPreview(*spectrogram);
    ReadTriggerCells(train);
    if (!ProcessSpectrum(*spectrogram, key, source, copy))
        return;
    CSetPoint const& point = spectrogram->set_point();
    if (point.pod().id(0) != CQtParamInstance(nullptr).TimeSignalId())
        return;
    float const t = point[0];
    if (t >= m_nextUpdate) {
        NotifyValues();
        m_nextUpdate = t + kValueUpdateInterval;
    }
}

void CSpektrogrammFlaechen::InitialiseSource(CSpektrogrammQuelle& source, CSignalieee32 const& spectrogram,
                                             CClavis const& key) {
    source.count = 1;
    source.id = spectrogram.id();
    source.unit = spectrogram.description().Y(0).unit();
    source.ResetEntries();
    flaechen::PrepareSection(m_sections[SourceKey(key)], spectrogram);
    CDescription const& description = spectrogram.description();
    float const extent1 = static_cast<float>(description.X(0).size()) * description.X(0).delta();
    float const extent2 = static_cast<float>(description.X(1).size()) * description.X(1).delta();
    for (CFlaechenAuftrag& job : m_jobs) {
        job.location = key.Location();
        flaechen::ExpandRectangles(job, CurrentModeId(), extent1, extent2);
    }
    m_sourceFilter = key.Instrument();
}

void CSpektrogrammFlaechen::ReadTriggerCells(CTrain const& train) {
    for (auto& [trigger, cell] : m_cells)
        cell = kNoCell;
    uint32_t const id = static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id());
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
        if (wagon->id != id)
            continue;
        if (CTriggerInfo const* info = CWagonBuffer<CTriggerInfo>::Get(wagon, m_triggerBuffer))
            m_cells[info->TriggerId()] = static_cast<int64_t>(info->Cell());
    }
}

bool CSpektrogrammFlaechen::BindSensor(size_t index, CClavis const& key, bool mayClone) {
    CFlaechenAuftrag& job = m_jobs[index];
    if (key.Instrument() != job.source_instrument || key.InstrParam() != job.source_parameter)
        return false;
    if (job.sensor == key.Sensor())
        return true;
    CString text;
    if (job.sensor == -1) {
        job.sensor = key.Sensor();
        if (m_verbose.load())
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Auftrag Sensor zugeordnet: %s %s\n",
                          CQtParamInstance(nullptr)
                              .FormatInstrParamText(text, job.key.Instrument(), job.key.InstrParam())
                              .GetString(),
                          SensorName(job.sensor).GetString());
        return true;
    }
    if (!mayClone)
        return false;
    for (CFlaechenAuftrag const& other : m_jobs)
        if (other.source_parameter == key.InstrParam() && other.sensor == key.Sensor() &&
            other.key.InstrParam() == job.key.InstrParam())
            return false;
    CFlaechenAuftrag clone = job;
    clone.sensor = key.Sensor();
    m_jobs.push_back(std::move(clone));
    if (m_verbose.load())
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Neuen Auftrag angelegt: %s %s\n",
                      CQtParamInstance(nullptr)
                          .FormatInstrParamText(text, m_jobs.back().key.Instrument(), m_jobs.back().key.InstrParam())
                          .GetString(),
                      SensorName(key.Sensor()).GetString());
    return false;
}

bool CSpektrogrammFlaechen::Smooth(CFlaechenAuftrag& job, CSpektrogrammQuelle const& source, float& value,
                                   float& held) {
    if (source.count != 1 && measuring) {
        float const f = CExpAverFacGenerator::GetFactor(static_cast<long>(source.count), job.averaging);
        value = (1.0f - f) * value + f * job.running;
        job.running = value;
        job.held = job.hold_kind == 1 ? std::min(value, job.held) : std::max(value, job.held);
        held = job.held;
        return true;
    }
    job.held = job.running = held = value;
    return job.averaging <= 0.0;
}

bool CSpektrogrammFlaechen::PoolFull(unsigned used) {
    if (used < kResults)
        return false;
    if (!m_overflowReported)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: more than %u results of one spectrogram; the others are left out\n",
                      UserIfName().GetString(), kResults);
    m_overflowReported = true;
    return true;
}

bool CSpektrogrammFlaechen::ProcessSpectrum(CSignalieee32& spectrogram, CClavis const& key, CSpektrogrammQuelle& source,
                                            CTrain& trainCopy) {
    auto found = m_sections.find(SourceKey(key));
    if (found == m_sections.end())
        return false;
    CSignalieee32& section = found->second;
    section.set_point() = spectrogram.set_point();
    section.set_id(spectrogram.id());
    CClavis const spectrogramKey(spectrogram.clavis());
    CTrain singles;
    CTrain tracks;
    unsigned r = 0;
    unsigned t = 0;
    unsigned entries = 0;
    if (source.count == 1)
        for (size_t i = 0; i < m_jobs.size(); ++i)
            BindSensor(i, key, true);
    float const reference = DbReference(spectrogram);
    bool const excludeWire = OutputExists(out_exclude);
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (!BindSensor(i, key, false))
            continue;
        CFlaechenAuftrag& job = m_jobs[i];
        if (job.SingleJob() && PoolFull(r))
            continue;
        if (job.TrackJob() && PoolFull(t))
            continue;
        // Exclusion areas are blanked in a copy; other jobs read the received spectrogram as it is.
        CSignalieee32* evaluated = &spectrogram;
        if (job.has_exclusion_parts) {
            m_copy = spectrogram;
            evaluated = &m_copy;
        }
        float value = 0.0f;
        if (!flaechen::EvaluateJob(job, *evaluated, reference, value, &section, m_scratch))
            continue;
        float held = value;
        bool const send = Smooth(job, source, value, held);
        if (entries < CSpektrogrammQuelle::kEntries)
            source.entries[entries++] = {job.key.Instrument(), job.key.InstrParam(), held};
        if (!send)
            continue;
        if (m_verbose.load()) {
            CString text;
            CQtParamInstance(nullptr).FormatInstrParamText(text, job.key.Instrument(), job.key.InstrParam());
            if (job.SectionJob())
                PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%03d - Auftrag #%d %s %s berechnet.\n",
                              source.count, r, text.GetString(), SensorName(job.sensor).GetString());
            else
                PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%03d - Auftrag #%d %s %s: %6.3f (Max: %6.3f)\n",
                              source.count, r, text.GetString(), SensorName(job.sensor).GetString(),
                              static_cast<double>(value), static_cast<double>(held));
        }
        CClavis resultKey(spectrogramKey);
        resultKey.Instrument(job.key.Instrument());
        resultKey.InstrParam(job.key.InstrParam());
        if (job.SingleJob()) {
            CMeasuringResultScalar& scalar = m_singles[r++];
            StoreKey(scalar.clavis(), resultKey);
            scalar.set_point() = spectrogram.set_point();
            scalar.set_id(spectrogram.id());
            scalar.value() = value;
            scalar.unit() = source.unit;
            singles.couple(scalar);
        } else if (job.TrackJob()) {
            auto const cell = job.trigger < 0 ? m_cells.end() : m_cells.find(job.trigger);
            int64_t const position = cell == m_cells.end() ? kNoCell : cell->second;
            if (CellSecondIndex(position) >= 0) {
                CMeasuringResultScalar& scalar = m_tracks[t++];
                StoreKey(scalar.clavis(), resultKey);
                scalar.set_point() = spectrogram.set_point();
                scalar.set_id(spectrogram.id());
                scalar.value() = value;
                scalar.unit() = source.unit;
                scalar.trigger() = job.trigger;
                scalar.cell() = position;
                tracks.couple(scalar);
            }
        } else if (job.SectionJob()) {
            StoreKey(section.clavis(), resultKey);
            section.description().Y(0).unit() = source.unit;
            trainCopy.replace(section);
            SendOn(out_schnitt, trainCopy);
        }
        if (excludeWire && job.key.InstrParam() == m_excludeJob.load()) {
            CTrain exclude;
            exclude.couple(*evaluated);
            SendOn(out_exclude, exclude);
        }
    }
    source.filled = entries;
    source.n = r + t;
    if (r > 0)
        SendOn(out_running, singles);
    if (!tracks.empty())
        SendOn(out_track, tracks);
    return r > 0;
}

void CSpektrogrammFlaechen::SendOn(output_t output, CTrain const& train) {
    if (CtOutputWire* wire = OutWire(output))
        wire->SendData(train);
}

float CSpektrogrammFlaechen::DbReference(CSignalieee32 const& spectrogram) const {
    CQtParamInstance params(nullptr);
    auto const found = params.AppSignalProperty().find(QIdx1(spectrogram.description().Y(0).AppSigId()));
    return found == params.AppSignalProperty().end() ? 0.0f : found->second.DbReference;
}

void CSpektrogrammFlaechen::ResetSources() {
    for (auto& [key, source] : m_sources) {
        source.id = 0;
        source.count = 0;
        source.ResetEntries();
    }
    for (auto& [key, section] : m_sections)
        section.reset_id();
    m_nextUpdate = 0.0f;
    m_cells.clear();
}

void CSpektrogrammFlaechen::SendFinalResults() {
    NotifyValues();
    bool const verbose = m_verbose.load();
    CQtParamInstance params(nullptr);
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"--------------------------- Ergebnisse in %s\n",
                      FlaechenText(params.ModeName(CurrentModeId())));
    CtOutputWire* wire = OutWire(out_final);
    if (wire == nullptr)
        return;
    CClavis resultKey;
    resultKey.Instrument(CFlaechenAuftrag::kSingleInstrument);
    resultKey.Mode(CurrentModeId());
    for (auto const& [key, source] : m_sources) {
        if (source.count == 0 || source.n == 0)
            continue;
        resultKey.Location(key.Location());
        resultKey.Channel(key.Channel());
        resultKey.Sensor(key.Sensor());
        CTrain train;
        unsigned used = 0;
        for (unsigned i = 0; i < source.filled; ++i) {
            CSpektrogrammQuelle::Entry const& entry = source.entries[i];
            if (entry.instrument != CFlaechenAuftrag::kSingleInstrument)
                continue;
            CMeasuringResultScalar& scalar = m_singles[used++];
            resultKey.InstrParam(entry.parameter);
            StoreKey(scalar.clavis(), resultKey);
            scalar.set_point() = CSetPoint();
            scalar.set_id(source.id);
            scalar.value() = entry.value;
            scalar.unit() = source.unit;
            train.couple(scalar);
            if (verbose)
                PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Auftrag %s: %6.3f\n",
                              FlaechenText(params.InstrumentParamName(entry.parameter)),
                              static_cast<double>(entry.value));
        }
        wire->SendData(train);
    }
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"---------------------------\n");
}

void CSpektrogrammFlaechen::SendPreview(CSignalieee32 const& spectrogram) {
    CDescription const& description = spectrogram.description();
    unsigned const n1 = static_cast<unsigned>(description.X(0).size());
    unsigned const n2 = static_cast<unsigned>(description.X(1).size());
    m_grid.Reset();
    m_grid.XUnit() = description.X(0).unit();
    m_grid.YUnit() = description.X(1).unit();
    m_grid.ZUnit() = description.Y(0).unit();
    if (m_grid.Prepare(n1, n2) && spectrogram.samples() >= static_cast<size_t>(n1) * n2) {
        float const start1 =
            static_cast<float>(description.X(0).begin()) * description.X(0).delta() + description.X(0).origin();
        float const start2 =
            static_cast<float>(description.X(1).begin()) * description.X(1).delta() + description.X(1).origin();
        m_grid.SetXRange(start1, static_cast<float>(n1) * description.X(0).delta());
        m_grid.SetYRange(start2, static_cast<float>(n2) * description.X(1).delta());
        std::copy(spectrogram.begin(), spectrogram.begin() + static_cast<size_t>(n1) * n2, m_grid.FDataA());
        m_grid.CalcRange(CVisDataItem::daZ);
        m_grid.SetClavis6Data(CClavis(spectrogram.clavis()).Field());
    }
    int const request = m_previewRequest.exchange(-1);
    SendeDatenAnMainThread(CSimpleDataPacket(kPacketPreview, request));
}

void CSpektrogrammFlaechen::NotifyValues() {
    SendeDatenAnMainThread(CSimpleDataPacket(kPacketValues, m_previewRequest.load()));
}
