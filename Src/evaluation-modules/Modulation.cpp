/*
 * Reduces each signal block to one modulation value and holds the peak per result until it is
 * sent. ReadTables files the results by point, several of which may share one; OnTrainData looks
 * up the group of the arriving signal and lets its first result, the carrier, hold the envelope
 * and filter memory for all. Settings applied on the main thread reach the worker through atomics
 * and a request flag, which the next train with a signal turns into a filter rebuild. The unit
 * text goes the other way, stored in the dialog first and then announced by a packet.
 */
#include "evaluation-modules/Modulation.h"

#include "processing-modules/SignalWagons.h"

#include "filters/IirBiquad.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include "Sibrant/TriggerInfo.h"

#include "evaluation-modules/OstrelWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/ThreadMessageServer.h"

#include <cmath>
#include <locale>
#include <sstream>

IMPLEMENT_DYNCREATE(CModulation, CProcModuleBase)

namespace {

constexpr int kTrackInstrument = 2006;
constexpr int kFinalInstrument = 1006;
// These numbers key the filters and, in InitFilters, the group's entries; both sides must use the
// same ones.
constexpr unsigned kLowPass = 0;
constexpr unsigned kHighPass = 1;
// The packet that tells the main thread of a new unit text.
constexpr long kUnitPacket = 1;

uint32_t const kTriggerInfoTag = static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id());

// Leaves out test step and trigger parameter, so results that differ only in these share a point
// and hence one set of filters.
CModulation::PointKey PointOf(CClavis const& key) { return {key.Channel(), key.Location(), key.Sensor()}; }

// A float as a wide string stream writes it by default: "150", "80.5".
CString StreamText(float value) {
    std::wostringstream text;
    // The classic locale keeps the decimal point whatever the global locale is; otherwise 80.5
    // could be stored as "80,5". Default precision gives six significant digits: 1234.567 becomes
    // "1234.57".
    text.imbue(std::locale::classic());
    text << value;
    return CString(text.str().c_str());
}

}  // namespace

// The delay line is owned through a raw pointer, which is why copying is deleted: a copy would
// free it a second time.
CModulationResult::~CModulationResult() {
    if (delay != nullptr)
        Filter::FreeDelayLine(delay);
}

// Show hands this object to the windows by reference, so they must be told before it goes.
CModulationDialog::~CModulationDialog() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CModulationDialog::Show() {
    m_open = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowModulationDialog(*this);
}

void CModulationDialog::Apply() {
    if (m_module != nullptr)
        m_module->Apply(m_values);
}

// Comparing and storing happen under one lock. TellUnit relies on the false for an unchanged text
// to post no packet.
bool CModulationDialog::SetUnitText(CString const& text) {
    std::lock_guard<std::mutex> lock(m_unitLock);
    if (m_unitText == text)
        return false;
    m_unitText = text;
    return true;
}

// Returns a copy made under the lock, because the worker may replace the text at any moment.
CString CModulationDialog::UnitText() const {
    std::lock_guard<std::mutex> lock(m_unitLock);
    return m_unitText;
}

CModulation::CModulation() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
    m_finalOutput = SetupOutput(L"FinalOutput", false);
    m_signalOutput = SetupOutput(L"SignalOutput", false);
}

CModulation::~CModulation() = default;

void CModulation::Create(CString const& name, CModule* parent) {
    SetName(name);
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        CString const key = name + L"-Params";
        SModulationSettings s;
        // A missing entry leaves the defaults; a value missing from an entry reads as 0 or false.
        if (CResourceEntry* entry = sea->FindEntry(key)) {
            // Positions 0, 1 and 2 must match those in WriteSettings.
            s.cutOff = entry->GetFloat(0);
            s.removeDc = entry->GetBool(1);
            s.filterOperation = entry->GetBool(2);
        }
        // A cut-off that is no finite, non-negative frequency designs no low-pass.
        if (!std::isfinite(s.cutOff) || s.cutOff < 0.0f) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CModulation::Create(): %s: the low pass cut off '%g' is no frequency; 0 is taken\n",
                          key.GetString(), static_cast<double>(s.cutOff));
            s.cutOff = 0.0f;
        }
        m_cutOff.store(s.cutOff);
        m_removeDc.store(s.removeDc);
        m_filterOperation.store(s.filterOperation);
    }
    // Without this the dialog would start from the defaults, and its Apply would write them over
    // the loaded settings.
    m_dialog.Values() = Settings();
    CProcModuleBase::Create(name, parent);
    m_dialog.SetTitle(UserIfName());
}

// The packet carries just a number; the text itself already lies in the dialog, so several packets
// in a row do no harm.
void CModulation::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NumArg() != kUnitPacket)
        return;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->RefreshModulationUnit(m_dialog);
}

// The cut-off is a frequency over the signal's X axis: its unit is the inverse of the X unit.
void CModulation::TellUnit(CSignalieee32 const& signal) {
    // Works on a copy, so inverting leaves the signal's own unit as it is.
    CMeasuringUnit unit = signal.description().X(0).unit();
    unit.invert();
    if (!m_dialog.SetUnitText(unit.prefixunit()))
        return;
    CSimpleDataPacket packet;
    CSimpleParameterPacket(packet, 0, 0, 0).SetNumArg(kUnitPacket);
    SendeDatenAnMainThread(packet);
}

void CModulation::Lookup(lookup::mode mode) {
    if (mode == lookup::write)
        WriteSettings();
    CProcModuleBase::Lookup(mode);
}

long CModulation::OnSpecialFileSave() {
    WriteSettings();
    return CProcModuleBase::OnSpecialFileSave();
}

long CModulation::OnSpecialShutdown() {
    WriteSettings();
    return CProcModuleBase::OnSpecialShutdown();
}

void CModulation::WriteSettings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SModulationSettings const s = Settings();
    CString const key = Name() + L"-Params";
    sea->LookupSetString(key, StreamText(s.cutOff), 0);
    sea->LookupSetBool(key, s.removeDc, 1);
    sea->LookupSetBool(key, s.filterOperation, 2);
}

SModulationSettings CModulation::Settings() const {
    return {m_cutOff.load(), m_removeDc.load(), m_filterOperation.load()};
}

void CModulation::Apply(SModulationSettings const& settings) {
    // NaN, infinity and negative values become 0, which means no low-pass; 80.5 passes unchanged.
    float const cutOff = std::isfinite(settings.cutOff) && settings.cutOff >= 0.0f ? settings.cutOff : 0.0f;
    // The three settings are stored before the request flag is raised, so a worker that takes the
    // flag builds its filters from the new values.
    m_cutOff.store(cutOff);
    m_removeDc.store(settings.removeDc);
    m_filterOperation.store(settings.filterOperation);
    // The cut-off handed over rebuilds every result's filters, with "Remove DC" as given now.
    m_reinit.store(true);
    WriteSettings();
}

void CModulation::ReadTables(int mode) {
    // Dropping the results frees their filter memory and their peaks. New entries start with
    // reinit set, so their filters are built at the first signal.
    m_results.clear();
    m_refused.clear();
    auto const& table = param_instance.IpParamAndStore();
    // The multimap keeps insertion order among equal points, so a track result, where there is
    // one, comes first and becomes the carrier.
    for (int instrument : {kTrackInstrument, kFinalInstrument}) {
        // The range is half open: for 2006 it runs up to, but not including, the first key of
        // 2007.
        auto const last = table.lower_bound(QClavis(mode, instrument + 1, -1, -1, -1, -1));
        for (auto it = table.lower_bound(QClavis(mode, instrument, -1, -1, -1, -1)); it != last; ++it) {
            auto entry = std::make_unique<CModulationResult>();
            CClavis const key(it->first.part);
            entry->result.clavis() = key.Base();
            auto const property = param_instance.AppSignalProperty().find(QIdx1(key.Sensor()));
            if (property != param_instance.AppSignalProperty().end())
                entry->result.unit() = property->second.Unit();
            m_results.emplace(PointOf(key), std::move(entry));
        }
    }
}

// Fails only when the envelope cannot be allocated. A filter that cannot be designed is merely
// left inactive.
bool CModulation::InitFilters(CModulationResult& entry, CSignalieee32 const& signal) {
    unsigned const n = signal.elements();
    float const d = signal.description().X(0).delta();
    // Allocation comes first: on failure signalId and reinit are still unchanged, so the next
    // block tries again.
    if (!entry.envelope.alloc(n) && n > 0)
        return false;
    if (entry.delay != nullptr)
        Filter::FreeDelayLine(entry.delay);
    // Both pointers must be null here, since a group without a defined filter skips init and
    // BlockValue tests state.
    entry.delay = nullptr;
    entry.state = nullptr;
    Filter::filters_t filters;
    auto lowPass = std::make_unique<Filter::CPolynomialFilter>();
    auto highPass = std::make_unique<Filter::CPolynomialFilter>();
    for (auto* f : {lowPass.get(), highPass.get()}) {
        f->polynomial(Filter::poly_butterworth);
        f->resize(1);
    }
    lowPass->type(Filter::type_lowpass);
    lowPass->name(L"Lowpass");
    lowPass->frequencies()[0] = m_cutOff.load();
    highPass->type(Filter::type_highpass);
    highPass->name(L"Highpass");
    // 1000 samples of step 0.001 give 2 / (1000 * 0.001) = 2. An empty block or a zero step gives
    // infinity, which the finiteness test below turns into no high-pass.
    highPass->frequencies()[0] = HighPassCutOff(n, d);
    bool const low = lowPass->frequencies()[0] != 0.0f && lowPass->calculate() && lowPass->delta(d) == Filter::calc_ok;
    bool const high = m_removeDc.load() && std::isfinite(highPass->frequencies()[0]) && highPass->calculate() &&
                      highPass->delta(d) == Filter::calc_ok;
    lowPass->active(low);
    highPass->active(high);
    filters.insert({kLowPass, lowPass.release()});
    filters.insert({kHighPass, highPass.release()});
    entry.group = Filter::CFilterGroup();
    entry.group.insert({static_cast<int>(kLowPass), true});
    entry.group.insert({static_cast<int>(kHighPass), true});
    entry.group.fill(filters, true);
    if (entry.group.defined() && entry.group.init(&entry.state, &entry.delay) != ippStsNoErr)
        entry.state = nullptr;
    entry.valid = true;
    // Marks the filters as current: until the identity changes or reinit is set, later blocks
    // continue with the same filter memory.
    entry.signalId = signal.id();
    entry.reinit = false;
    return true;
}

// Needs an envelope of at least n samples, which OnTrainData checks. Without filters, the samples
// 3 and -4 give the norm 5 and the value 5 / sqrt(2), about 3.54; an empty block gives 0 instead
// of a division by zero.
float CModulation::BlockValue(CModulationResult& entry, CSignalieee32 const& signal) {
    unsigned const n = signal.elements();
    float* envelope = entry.envelope.data();
    DVL::VectorAbsVal(envelope, 1, signal.begin(), 1, n);
    if (entry.state != nullptr)
        entry.group.process(envelope, n, entry.state, entry.delay);
    return n > 0 ? DVL::VectorL2Norm(envelope, n, 1) / std::sqrt(static_cast<float>(n)) : 0.0f;
}

// The values are not cleared here; the next measurement start does that.
void CModulation::SendFinals() {
    CTrain train;
    for (auto& [point, entry] : m_results)
        if (CClavis(entry->result.clavis()).Instrument() == kFinalInstrument)
            train.couple(entry->result);
    if (!train.empty())
        OutWire(m_finalOutput)->SendData(train);
}

void CModulation::OnTrainData(CTrain const& train) {
    if (measure_started)
        for (auto& [point, entry] : m_results)
            entry->result.value() = 0.0f;
    // Finals go out before this train's signal is looked at, so its block no longer counts towards
    // them.
    if (measure_stopped && OutputExists(m_finalOutput))
        SendFinals();
    CSignalieee32 const* signal = FindWagonObject(train, m_receive);
    if (signal == nullptr) {
        if (OutputExists(m_signalOutput))
            OutWire(m_signalOutput)->SendData(train);
        return;
    }
    // Taking and clearing in one step keeps an Apply that arrives meanwhile for the next train.
    // The request is noted in each result because a carrier rebuilds only when a signal of its own
    // point arrives.
    if (m_reinit.exchange(false))
        for (auto& [point, entry] : m_results)
            entry->reinit = true;
    PointKey const point = PointOf(CClavis(signal->clavis()));
    auto [first, last] = m_results.equal_range(point);
    if (first == last) {
        if (!m_filterOperation.load())
            return;
        // The new entry stays in the map until the next ReadTables, so its filter memory carries
        // on between blocks.
        first = m_results.emplace(point, std::make_unique<CModulationResult>());
        last = std::next(first);
    }
    std::vector<CModulationResult*> group;
    for (auto it = first; it != last; ++it)
        group.push_back(it->second.get());
    CModulationResult& carrier = *group.front();
    if (signal->description().YDims() != 1 || signal->description().XDims() == 0) {
        // The results of the key stay for its signals of one channel; told once per point.
        if (m_refused.insert(point).second)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"CModulation::OnTrainData(): %s: a signal of %u Y channels is not evaluated\n",
                          Name().GetString(), signal->description().YDims());
        return;
    }
    if (carrier.signalId != signal->id() || carrier.reinit) {
        if (!InitFilters(carrier, *signal))
            return;
        // The dialog has room for one unit text, so just the first result of the map supplies it.
        if (&carrier == m_results.begin()->second.get())
            TellUnit(*signal);
        // Every result of the group is measured with the carrier's filters.
        for (CModulationResult* entry : group)
            entry->valid = true;
    }
    // A block longer than the envelope is left out, and the next one rebuilds. With room for 1000
    // samples, a block of 1500 under the same identity is skipped and the following block sets the
    // new size.
    if (carrier.envelope.size() < signal->elements())
        carrier.reinit = true;
    if (carrier.reinit)
        return;
    float const value = BlockValue(carrier, *signal);
    if (OutputExists(m_signalOutput)) {
        // Signal and train are copied because the original train is still needed for the triggered
        // output. This output runs outside a measurement too.
        CSignalieee32 filtered(*signal);
        std::copy(carrier.envelope.data(), carrier.envelope.data() + signal->elements(), filtered.begin());
        CTrain copy(train);
        copy.replace(filtered);
        OutWire(m_signalOutput)->SendData(copy);
    }
    if (!measuring)
        return;
    // Blocks of 0.8, 1.2 and 0.9 leave 1.2 with the set point of the second block. NaN needs its
    // own test, as it compares false with everything; for the same reason a stored NaN stays until
    // the value is reset.
    for (CModulationResult* entry : group)
        if (value > entry->result.value() || std::isnan(value)) {
            entry->result.value() = value;
            entry->result.set_point() = signal->set_point();
        }
    SendTriggered(train, group);
}

// Runs after the peaks are updated, so the block that travels with a leave event still counts for
// the ending interval.
void CModulation::SendTriggered(CTrain const& train, std::vector<CModulationResult*> const& group) {
    std::vector<CTrain::SWagon const*> triggers;
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon)
        if (wagon->id == kTriggerInfoTag)
            triggers.push_back(wagon);
    if (triggers.empty())
        return;
    CTrain base(train);
    base.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
    base.uncouple_id(kTriggerInfoTag);
    bool firstLeave = true;
    for (CTrain::SWagon const* wagon : triggers) {
        CTriggerInfo scratch;
        CTriggerInfo const* info = CWagonBuffer<CTriggerInfo>::Get(wagon, scratch);
        if (info == nullptr || info->State() != STriggerInfoPOD::leave)
            continue;
        // The train's other wagons go with the first leave event alone, so that several events do
        // not send them twice.
        CTrain out = firstLeave ? base : CTrain();
        firstLeave = false;
        bool appended = false;
        for (CModulationResult* entry : group) {
            if (!entry->valid ||
                param_instance.TriggerId(CClavis(entry->result.clavis()).InstrParam()) != info->TriggerId())
                continue;
            out.append(wagon);
            out.couple(entry->result);
            // Resetting waits until all events are handled: two leave events for the same trigger
            // in one train both deliver the value.
            entry->sent = true;
            appended = true;
        }
        if (appended)
            SendOutputData(out);
    }
    // Zero starts the next interval; results whose trigger did not leave keep their peak.
    for (CModulationResult* entry : group)
        if (entry->sent) {
            entry->sent = false;
            entry->result.value() = 0.0f;
        }
}
