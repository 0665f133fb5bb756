#include "processing-modules/MuxMaximierungsModul.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "Sibrant/DzPLExpAverFacGenerator.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <sstream>

IMPLEMENT_DYNCREATE(CMuxMaximierungsModul, CProcModuleBase)

bool MaximierungsSettings::operator==(MaximierungsSettings const& other) const {
    return skip_count == other.skip_count && time_constant == other.time_constant &&
           result_key.Instrument() == other.result_key.Instrument() &&
           result_key.InstrParam() == other.result_key.InstrParam() && follow_database == other.follow_database &&
           average_modes == other.average_modes;
}

// ---- the dialog's state ----

void CMuxMaximierungsDialog::TakeFromModule() { values = m_module->Settings(); }

void CMuxMaximierungsDialog::Show() {
    m_shown = true;
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowMaximierungsDialog(*this);
}

std::vector<CString> CMuxMaximierungsDialog::ReceivedLines() const {
    CQtParamInstance names(nullptr);
    std::vector<CString> lines;
    for (CClavis const& key : m_module->AccumulatorKeys())
        lines.push_back(names.FormatClavisText(key, std::bitset<6>(0x2C)));
    return lines;
}

void CMuxMaximierungsDialog::OnApply() {
    if (modes_changed)
        m_module->m_handover.Force(values);
    else
        m_module->m_handover.Set(values);
    modes_changed = false;
}

void CMuxMaximierungsDialog::OnOK() {
    OnApply();
    m_shown = false;
}

void CMuxMaximierungsDialog::OnCancel() { m_shown = false; }

// ---- the module ----

CMuxMaximierungsModul::CMuxMaximierungsModul() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
    SetupOutput(L"RunningOutput", false);
}

CMuxMaximierungsModul::~CMuxMaximierungsModul() = default;

void CMuxMaximierungsModul::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
    m_dialog.TakeFromModule();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this,
                              AsCommandHandler(&CMuxMaximierungsModul::OnInsertCandidateCommand), UserIfName(),
                              nullptr);
}

void CMuxMaximierungsModul::OnPopupDialog() { m_dialog.Show(); }

MaximierungsSettings CMuxMaximierungsModul::Settings() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

std::vector<CClavis> CMuxMaximierungsModul::AccumulatorKeys() const {
    std::lock_guard<std::mutex> lock(m_stateLock);
    return KeysOf(m_accumulators);
}

void CMuxMaximierungsModul::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    if (mode == lookup::write)
        m_handover.TakeIfChanged(m_settings);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString key;
    key.Format(L"%s-Maximierung", Name().GetString());
    sea->LookupInt(mode, key, m_settings.skip_count, 0);
    sea->LookupInt(mode, key, m_settings.time_constant, 1);
    LookupResultKeyParts(*sea, mode, key, m_settings.result_key, 2);
    sea->LookupBool(mode, key, m_settings.follow_database, 4);
    key.Format(L"%s-MittelwertStattMaximum", Name().GetString());
    sea->LookupIntSet(mode, key, m_settings.average_modes);
    m_handover.Store(m_settings);
}

long CMuxMaximierungsModul::OnInsertCandidateCommand(unsigned long, void const*, wchar_t const*, void const*) {
    bool const follow = Settings().follow_database;
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_accumulators.clear();
    if (follow) {
        m_triggerRunning.clear();
        CQtParamInstance params(nullptr);
        for (auto const& [trigger, record] : params.Trigger())
            m_triggerRunning[trigger.part[0]] = false;
        m_keyIncompleteReported = false;
    }
    return 0;
}

void CMuxMaximierungsModul::ReadTables(int mode) {
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_triggerMembers.clear();
    m_records.clear();
    m_routes.clear();
    m_sourceParameters.Reset();
    m_kinds.Reset();
    m_timeConstants.Reset();
    MaximierungsSettings const settings = Settings();
    int const instrument = settings.result_key.Instrument();
    if (instrument == -1)
        return;
    CQtParamInstance params(nullptr);
    auto const& table = params.IpParamAndStore();
    for (auto const& [entry, values] : table) {
        if (entry.part[0] != mode || entry.part[1] != instrument)
            continue;
        CClavis key(entry.part[0], entry.part[1], entry.part[2], entry.part[3], entry.part[4], entry.part[5]);
        key.Mode(-1);
        int const parameter = key.InstrParam();
        m_triggerMembers.emplace(params.TriggerId(parameter), key);
        Record record;
        if (!m_sourceParameters.Get(record.source_parameter, parameter))
            record.source_parameter = settings.result_key.InstrParam();
        if (!m_kinds.Get(record.kind, parameter))
            record.kind = settings.average_modes.count(mode) > 0 ? kind_average : kind_maximum;
        float timeConstant = 0.0f;
        record.time_constant =
            m_timeConstants.Get(timeConstant, parameter) ? static_cast<int>(timeConstant) : settings.time_constant;
        m_records[key] = record;
    }
}

CString CMuxMaximierungsModul::KeyText(CClavis const& key) {
    CString text;
    text.Format(L"%d %d %d %d %d %d", key.Mode(), key.Instrument(), key.Channel(), key.Location(), key.InstrParam(),
                key.Sensor());
    return text;
}

void CMuxMaximierungsModul::SendResult(Accumulator& accumulator) {
    CTrain result;
    result.couple(accumulator.signal);
    SendOutputData(result);
}

void CMuxMaximierungsModul::HandleTriggers(CTrain const& train) {
    uint32_t const id = static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id());
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
        if (wagon->id != id)
            continue;
        CTriggerInfo scratch;
        CTriggerInfo const* info = CWagonBuffer<CTriggerInfo>::Get(wagon, scratch);
        if (info == nullptr)
            continue;
        int const trigger = info->TriggerId();
        auto const [first, last] = m_triggerMembers.equal_range(trigger);
        if (info->State() == STriggerInfoPOD::start) {
            m_triggerRunning[trigger] = true;
            for (auto it = first; it != last; ++it)
                if (auto found = m_accumulators.find(it->second); found != m_accumulators.end())
                    found->second.count = 0;
        } else if (info->State() == STriggerInfoPOD::stop) {
            m_triggerRunning[trigger] = false;
            for (auto it = first; it != last; ++it)
                if (auto found = m_accumulators.find(it->second);
                    found != m_accumulators.end() && found->second.count > 0) {
                    SendResult(found->second);
                    found->second.count = -1;
                }
        }
    }
}

void CMuxMaximierungsModul::Restart() {
    bool const follow = m_settings.follow_database;
    for (auto& [key, accumulator] : m_accumulators)
        if (!follow || accumulator.count > 0 || m_records.count(key) == 0)
            accumulator.count = 0;
}

void CMuxMaximierungsModul::Finish() {
    for (auto& [key, accumulator] : m_accumulators) {
        if (accumulator.count <= 0)
            continue;
        // The result's own key: the accumulator's key has no test step.
        CClavis const resultKey(accumulator.signal.clavis());
        if (!resultKey.IsValid()) {
            PrWin::Output(PrWin::CatInternal, m_keyIncompleteReported ? PrWin::StyleWarning : PrWin::StyleLine,
                          L"%s: clavis specification incomplete (stop measure) -- %s\n", UserIfName().GetString(),
                          KeyText(resultKey).GetString());
            m_keyIncompleteReported = false;
        }
        SendResult(accumulator);
    }
    for (auto& [key, accumulator] : m_accumulators)
        accumulator.count = -1;
}

CMuxMaximierungsModul::Record CMuxMaximierungsModul::DefaultRecord(int signalMode) const {
    Record record;
    std::set<int> const& modes = m_settings.average_modes;
    bool const average = modes.count(-1) > 0 || modes.count(CQtParamInstance::VirtMode2BaseMode(signalMode)) > 0;
    record.kind = average ? kind_average : kind_maximum;
    record.time_constant = m_settings.time_constant;
    return record;
}

std::vector<CMuxMaximierungsModul::Route> const& CMuxMaximierungsModul::Routes(CClavis const& key,
                                                                               int broughtParameter) {
    auto found = m_routes.find(key);
    if (found != m_routes.end())
        return found->second;
    std::vector<Route> routes;
    if (m_settings.follow_database) {
        CClavis pattern(key);
        pattern.InstrParam(-1);
        for (auto const& [recordKey, record] : m_records)
            if ((recordKey & pattern) && record.source_parameter == broughtParameter)
                routes.emplace_back(recordKey);
    }
    if (routes.empty())
        routes.emplace_back(std::nullopt);
    return m_routes.emplace(key, std::move(routes)).first->second;
}

void CMuxMaximierungsModul::Relabel(Accumulator& accumulator, CSignalieee32 const& signal, CClavis const& key) const {
    accumulator.signal = signal;
    CClavis label(key);
    label.Mode(mode);
    for (unsigned i = 0; i < CClavis::elements; ++i)
        accumulator.signal.clavis().element(i, label[i]);
}

void CMuxMaximierungsModul::Accumulate(CTrain const& train, CSignalieee32 const& signal, CClavis const& key,
                                       Route const& route, bool running) {
    CClavis const resultKey = route ? *route : key;
    auto found = m_accumulators.find(resultKey);
    if (found == m_accumulators.end()) {
        bool const open = m_settings.follow_database
                              ? m_triggerRunning[CQtParamInstance(nullptr).TriggerId(resultKey.InstrParam())]
                              : measuring;
        found = m_accumulators.emplace(resultKey, Accumulator{CSignalieee32(), open ? 0 : -1}).first;
    }
    Accumulator& accumulator = found->second;
    CTrain copy(train);
    if (accumulator.count == -1) {
        if (!running)
            return;
        Relabel(accumulator, signal, resultKey);
    } else {
        ++accumulator.count;
        if (accumulator.count <= m_settings.skip_count) {
            if (running) {
                copy.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
                if (!copy.empty())
                    if (CtOutputWire* wire = OutWire(1))
                        wire->SendData(copy);
            }
            return;
        }
        int const n = accumulator.count - m_settings.skip_count;
        // A block of another length starts the result anew, as a new result does.
        if (n == 1 || signal.id() != accumulator.signal.id() || signal.samples() != accumulator.signal.samples()) {
            Relabel(accumulator, signal, resultKey);
        } else {
            Record const record = route ? m_records[*route] : DefaultRecord(signal.clavis().Mode());
            if (record.kind == kind_maximum) {
                accumulator.signal.Maximize(signal);
            } else if (record.kind == kind_average) {
                float const w = CExpAverFacGenerator(n, record.time_constant).CurrentFactor();
                accumulator.signal.WeightedSum(signal, w, 1.0f - w);
            } else {
                return;
            }
        }
        if (!running)
            return;
    }
    accumulator.signal.set_point() = signal.set_point();
    copy.replace(accumulator.signal);
    if (CtOutputWire* wire = OutWire(1))
        wire->SendData(copy);
}

void CMuxMaximierungsModul::OnTrainData(CTrain const& train) {
    std::lock_guard<std::mutex> stateLock(m_stateLock);
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    bool const running = OutputExists(1);
    std::unique_lock<std::mutex> settingsLock(m_settingsLock);
    if (m_settings.follow_database)
        HandleTriggers(train);
    if (measure_started)
        Restart();
    if (measure_stopped)
        Finish();
    if (m_handover.TakeIfChanged(m_settings))
        Restart();
    if (signal == nullptr || signal->parametric()) {
        SendOutputData(train);
        if (running)
            if (CtOutputWire* wire = OutWire(1))
                wire->SendData(train);
        return;
    }
    CClavis key(signal->clavis());
    CClavis const& result = m_settings.result_key;
    if (result.Instrument() != -1)
        key.Instrument(result.Instrument());
    if (!m_settings.follow_database && result.InstrParam() != -1)
        key.InstrParam(result.InstrParam());
    if (!key.IsValid() && !m_keyIncompleteReported) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: clavis specification incomplete -- %s\n",
                      UserIfName().GetString(), KeyText(result).GetString());
        m_keyIncompleteReported = true;
    }
    key.Mode(-1);
    std::vector<Route> const routes = Routes(key, signal->clavis().Parameter());
    for (Route const& route : routes)
        Accumulate(train, *signal, key, route, running);
}
