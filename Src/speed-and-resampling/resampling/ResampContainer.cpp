#include "speed-and-resampling/resampling/ResampContainer.h"
#include "speed-and-resampling/resampling/FrameSplit.h"

#include "speed-and-resampling/SeaLists.h"
#include "speed-and-resampling/resampling/ResampWindows.h"
#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ThreadHead.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cstring>
#include <sstream>

IMPLEMENT_DYNCREATE(CResampContainer, CProcModuleBase)

namespace {

CModuleRegister g_resampContainer(RUNTIME_CLASS(CResampContainer), L"CResampContainer");

wchar_t const kRotorKey[] = L"Drehzahlquellen-Referenzrotoren";
wchar_t const kDelayKey[] = L"Resampling-F\u00fcGr\u00f6LaufzeitKorrektur";
wchar_t const kMinSpeedKey[] = L"Resampling-MinDrehzahl";
wchar_t const kUpsamplingKey[] = L"Resampling-UpsamplingOK";

CString ResampSpeedLabel(int id) {
    CQtParamInstance params(nullptr);
    CString name = params.ApplicationSignalName(id);
    if (name.IsEmpty())
        name.Format(L"(Sensor %d)", id);
    return name;
}

}  // namespace

SResampOptions ResampContainerOptions::ToOptions() const {
    SResampOptions options;
    options.ExtremeDownsampling = extremeDownsampling == 1;
    options.MinSpeed = minSpeedRpm > 0.0f ? minSpeedRpm / 60.0f : 0.01f;
    options.AllowUpsampling = upsampling == 1;
    options.WarnRatio = 1.0f + static_cast<float>(warnPercent) / 100.0f;
    return options;
}

CResampContainer::CResampContainer() : CProcModuleBase(0) {
    own_dialog = true;
    scs_client.Register(CRatioTestMachine::RatioTestMachine());
    scs_client.Register(CSgwEgwMachine::SgwEgwMachine());
    scs_client.Register(CFlowControlMachine::FlowControlMachine());
    m_stopWait.SetDelegate([this] { m_stopWaitOver.SetEvent(); }, 0);
}

CResampContainer::~CResampContainer() {
    m_stopWait.Release();
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->Forget(this);
}

unsigned CResampContainer::LookAhead(unsigned filterLength, unsigned blockLength) {
    if (blockLength == 0)
        return 1;
    unsigned const needed = filterLength / 2 + 1;
    return std::max(1u, (needed + blockLength - 1) / blockLength);
}

void CResampContainer::Create(CString const& name, CModule* parent) {
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        int downscale = 1;
        sea->LookupInt(lookup::read, L"Resampling-Downscale", downscale, 0);
        m_filter.SetDownscale(downscale > 0 ? static_cast<unsigned>(downscale) : 1u);
    }
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CResampContainer::OnInsert), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CResampContainer::OnRemove), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CResampContainer::OnRemove), UserIfName(),
                              nullptr);
    }
}

void CResampContainer::PostCreate() {
    CModuleList found(true);
    SubModules().FindModules(found, L"", RUNTIME_CLASS(CResampMultiGroup), -1);
    m_groups.clear();
    for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
        auto* group = static_cast<CResampMultiGroup*>(found.GetNextModule(pos));
        group->Bind(&m_filter, &m_rotors, &m_rotorLock);
        m_groups.push_back(group);
    }
    CProcModuleBase::PostCreate();
    m_head = CThreadHead::FindMyThreadHead(*this);
}

long CResampContainer::OnSpecialCreate() {
    long const result = CProcModuleBase::OnSpecialCreate();
    ThreadMessageServer()->RegisterThreadClient(this);
    return result;
}

void CResampContainer::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_optionsLock);
    ResampContainerOptions& o = m_options;
    sea->LookupInt(mode, CString(Name() + L"-NeustartBeiStartMessung").GetString(), o.restartAtStart, 0);
    sea->LookupInt(mode, kDelayKey, o.delayCompensation, 0);
    sea->LookupFloat(mode, kMinSpeedKey, o.minSpeedRpm, 0);
    sea->LookupInt(mode, kUpsamplingKey, o.upsampling, 0);
    sea->LookupInt(mode, kUpsamplingKey, o.warnPercent, 1);
    sea->LookupInt(mode, kUpsamplingKey, o.extremeDownsampling, 2);
}

ResampContainerOptions CResampContainer::Options() const {
    std::lock_guard<std::mutex> guard(m_optionsLock);
    return m_options;
}

void CResampContainer::SetOptions(ResampContainerOptions const& options) {
    {
        std::lock_guard<std::mutex> guard(m_optionsLock);
        m_options = options;
    }
    OnDialogNotify(nullptr, 0);
}

void CResampContainer::OnDialogNotify(CDialog*, int) { LookupParams(lookup::write); }

void CResampContainer::OnPopupDialog() {
    if (CurrentUserLevel() <= 1)
        return;
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->ShowContainer(*this);
}

void CResampContainer::OnUserIfCommand(int) {
    varnock::ResampWindows* windows = varnock::GetResampWindows();
    if (windows != nullptr && windows->IsContainerOpen(*this))
        windows->CloseContainer(*this);
    else
        OnPopupDialog();
}

void CResampContainer::OnUpdateUserIfCommand(int, CCmdUI* ui) {
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->SetCheck(ui, windows->IsContainerOpen(*this));
}

long CResampContainer::OnSpecialRevertToDefaults() {
    CString const display = UserIfName();
    {
        std::lock_guard<std::mutex> guard(m_optionsLock);
        ResampContainerOptions& o = m_options;
        if (o.restartAtStart != 1) {
            o.restartAtStart = 1;
            PrWin::Output(PrWin::CatInternal, L"%s: 'Restart at start measure' false --> true", display.GetString());
        }
        if (o.upsampling != 0 || o.warnPercent != 20) {
            PrWin::Output(PrWin::CatInternal, L"%s: 'allow upsampling' %s --> false, 'warn at upsampling' %d --> 20%%",
                          display.GetString(), o.upsampling != 0 ? L"true" : L"false", static_cast<int>(o.warnPercent));
            o.upsampling = 0;
            o.warnPercent = 20;
        }
        if (o.extremeDownsampling != 0 || o.minSpeedRpm != 30.0f) {
            PrWin::Output(PrWin::CatInternal,
                          L"%s: 'Extreme downsampling allowed' %s --> false, 'Minimum resamp speed' %d --> 30 rpm",
                          display.GetString(), o.extremeDownsampling != 0 ? L"true" : L"false",
                          static_cast<int>(o.minSpeedRpm));
            o.extremeDownsampling = 0;
            o.minSpeedRpm = 30.0f;
        }
    }
    m_noJobsOnce = false;
    return CProcModuleBase::OnSpecialRevertToDefaults();
}

long CResampContainer::OnSpecialShutdown() { return CProcModuleBase::OnSpecialShutdown(); }

void CResampContainer::OnThreadShutdown() {
    for (CResampMultiGroup* group : m_groups)
        group->StopChannels();
    ForgetPendingStop();
}

long CResampContainer::OnInsert(unsigned long, void const*, wchar_t const*, void const*) {
    ReadRotorTable();
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->ContainerChanged(*this);
    return 0;
}

long CResampContainer::OnRemove(unsigned long, void const*, wchar_t const*, void const*) {
    WriteRotorTable();
    return 0;
}

// ---- reference rotors ----

std::map<int, int> CResampContainer::ReferenceRotors() const {
    std::lock_guard<std::mutex> guard(m_rotorLock);
    return m_rotors;
}

void CResampContainer::SetReferenceRotor(int speedSource, int rotor) {
    {
        std::lock_guard<std::mutex> guard(m_rotorLock);
        m_rotors[speedSource] = rotor;
    }
    WriteRotorTable();
}

void CResampContainer::WriteRotorTable() const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    using ResourceSea::operator<<;
    std::vector<CString> lines;
    for (auto const& [id, rotor] : ReferenceRotors()) {
        std::wostringstream line;
        line << id << L' ' << ResampSpeedLabel(id) << L' ' << rotor;
        lines.emplace_back(line.str().c_str());
    }
    varnock::WriteListLines(*sea, kRotorKey, lines);
}

void CResampContainer::ReadRotorTable() {
    std::map<int, int> rotors;
    CQtParamInstance params(nullptr);
    for (auto const& row : params.AppSignalProperty())
        if ((row.second.SensorType & 2) != 0)
            rotors[row.first.part[0]] = -1;
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        using ResourceSea::operator>>;
        bool exists = false;
        for (CString const& text : varnock::ReadListLines(*sea, kRotorKey, exists)) {
            std::wistringstream line(text.GetString());
            int id = -1, rotor = -1;
            CString label;
            if (line >> id >> label >> rotor)
                rotors[id] = rotor;
        }
    }
    std::lock_guard<std::mutex> guard(m_rotorLock);
    m_rotors = std::move(rotors);
}

// ---- stream ----

std::set<int> CResampContainer::SpeedSignals() const {
    std::lock_guard<std::mutex> guard(m_idLock);
    return m_speedIds;
}

std::set<int> CResampContainer::ControlValues() const {
    std::lock_guard<std::mutex> guard(m_idLock);
    return m_valueIds;
}

CDescription CResampContainer::InputDescription() const {
    std::lock_guard<std::mutex> guard(m_descriptionLock);
    return m_description;
}

void CResampContainer::Warn(bool& once, CString const& text, PrWin::Category category) {
    PrWin::Output(text.GetString(), category, once ? PrWin::StyleLine : PrWin::StyleWarning);
    once = true;
}

void CResampContainer::Layout(unsigned channels, unsigned blockLength) {
    unsigned const n = LookAhead(m_filter.FilterLen(), blockLength);
    unsigned const depth = 2 * n + 1;
    bool const channelsChanged = channels != m_channels;
    m_channels = channels;
    m_blockLength = blockLength;
    if (n + 2 == m_pulses.size()) {
        for (auto const& array : m_pulses)
            array->AllesAufAnfang();
        for (auto& list : m_triggers)
            list.clear();
    } else {
        m_pulses.clear();
        for (unsigned i = 0; i < n + 2; ++i)
            m_pulses.push_back(std::make_unique<CDzPulsListArray>(16));
        m_triggers.assign(n + 2, {});
        for (auto& list : m_triggers)
            list.reserve(64);
    }
    m_lookAhead = n;
    if (channelsChanged) {
        m_history.assign(channels, {});
        m_middle.assign(channels, nullptr);
        m_buffered.assign(channels, true);
        m_blockRows.assign(channels, nullptr);
    }
    for (unsigned c = 0; c < channels; ++c)
        m_history[c].assign(static_cast<size_t>(depth + kHistorySlack) * blockLength, 0.0f);
    m_windowStart = 0;
    PlaceMiddle();
}

void CResampContainer::PlaceMiddle() {
    size_t const middle = m_windowStart + static_cast<size_t>(m_lookAhead) * m_blockLength;
    for (size_t c = 0; c < m_history.size() && c < m_middle.size(); ++c)
        m_middle[c] = m_history[c].data() + middle;
}

void CResampContainer::Restart(bool resetChannels) {
    m_filled = 0;
    m_windowStart = 0;
    PlaceMiddle();
    if (resetChannels && !m_pulses.empty()) {
        for (auto const& array : m_pulses)
            array->AllesAufAnfang();
        for (auto& list : m_triggers)
            list.clear();
    }
    if (m_channels != 0) {
        CDescription const description = InputDescription();
        for (CResampMultiGroup* group : m_groups)
            group->SetDescription(&description, resetChannels);
    }
    std::map<int, int> owners;
    CQtParamInstance params(nullptr);
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (auto const& [id, active] : m_groups[g]->JobStates()) {
            if (!active)
                continue;
            auto const [it, inserted] = owners.emplace(id, static_cast<int>(g));
            if (!inserted && it->second != static_cast<int>(g)) {
                CString text;
                text.Format(L"Resampling job \u2018%s\u2019 activated in two resampling modules. (Check resampling job "
                            L"associations.)",
                            params.ResamplingJobName(id));
                Warn(m_twoModulesOnce, text, PrWin::CatInternal);
            }
        }
}

void CResampContainer::BufferedFlags() {
    CDescription const description = InputDescription();
    for (unsigned c = 0; c < m_channels && c < description.YDims(); ++c) {
        CYChannelDescription const& y = description.Y(c);
        m_buffered[c] = y.kind() == 2 && (y.flags() & 2) == 0;
    }
}

void CResampContainer::CollectIds(CTrain const& train) {
    CQtParamInstance params(nullptr);
    std::set<int> speeds, values;
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.id == MarshalingYard::ID<CDzPulsListe>::id()) {
            CDzPulsListe const* list = CWagonBuffer<CDzPulsListe>::Get(&wagon, m_listScratch);
            if (list != nullptr && !speeds.insert(list->SignalId()).second)
                PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                              L"Speed signal \u2018%s\u2019 [%d] appearing twice in data stream! (Check Vyr box "
                              L"settings.)",
                              params.ApplicationSignalName(list->SignalId()), list->SignalId());
        } else if (wagon.id == MarshalingYard::ID<CFueGroeHopListe>::id()) {
            CFueGroeHopListe const* list = CWagonBuffer<CFueGroeHopListe>::Get(&wagon, m_hopScratch);
            if (list != nullptr && !values.insert(list->SignalId()).second)
                PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                              L"Control value \u2018%s\u2019 [%d] appearing twice in data stream! (Check Vyr box "
                              L"settings.)",
                              params.ApplicationSignalName(list->SignalId()), list->SignalId());
        }
    }
    std::lock_guard<std::mutex> guard(m_idLock);
    m_speedIds = std::move(speeds);
    m_valueIds = std::move(values);
}

void CResampContainer::Rotate(CTrain const& train) {
    unsigned const last = static_cast<unsigned>(m_pulses.size()) - 1;
    std::rotate(m_pulses.begin(), m_pulses.begin() + 1, m_pulses.end());
    CDzPulsListArray& newest = *m_pulses[last];
    newest.AllesAufAnfang();
    for (CTrain::SWagon const& wagon : train)
        if (wagon.id == MarshalingYard::ID<CDzPulsListe>::id())
            newest.ListeUebernehmen(CWagonBuffer<CDzPulsListe>::Get(&wagon, m_listScratch));
    if (last >= 2)
        m_pulses[1]->LetztePulseNachbessern(m_pulses[2].get());
    for (CTrain::SWagon const& wagon : train)
        if (wagon.id == MarshalingYard::ID<CFueGroeHopListe>::id())
            newest.ListeUebernehmen(CWagonBuffer<CFueGroeHopListe>::Get(&wagon, m_hopScratch));
    std::rotate(m_triggers.begin(), m_triggers.begin() + 1, m_triggers.end());
    std::vector<CTriggerInfo>& triggers = m_triggers[last];
    triggers.clear();
    for (CTrain::SWagon const& wagon : train)
        if (wagon.id == MarshalingYard::ID<CTriggerInfo>::id())
            if (CTriggerInfo const* info = CWagonBuffer<CTriggerInfo>::Get(&wagon, m_triggerScratch))
                triggers.push_back(*info);
    std::stable_sort(triggers.begin(), triggers.end(),
                     [](CTriggerInfo const& a, CTriggerInfo const& b) { return a.Position() < b.Position(); });
}

void CResampContainer::SendKeyTrain(CThreadSynch::Key const& key) {
    CThreadSynch::Key copy(key.Handle(), key.Thread());
    CTrain train;
    train.couple(copy);
    for (CResampMultiGroup* group : m_groups)
        group->SendTrain(train);
    train.shipout();
}

void CResampContainer::DropPending() {
    if (!KeyPending())
        return;
    ForgetPendingStop();
    CThreadSynch::Key const key(m_pending.Handle(), m_pending.Thread());
    m_pending = CThreadSynch::Key(-1, -1);
    CThreadSynch::ThreadSynch().Leave(key);
}

void CResampContainer::WatchPendingStop() {
    if (m_head == nullptr)
        return;
    if (!m_stopWaitRegistered)
        m_stopWaitRegistered = m_head->RegisterCallback(m_stopWaitOver, [this] { OnStopWaitOver(); });
    if (m_stopWaitRegistered)
        m_stopWait.Schedule(static_cast<unsigned long>(m_stoppedStream.count()), 0);
}

void CResampContainer::ForgetPendingStop() {
    if (!m_stopWaitRegistered)
        return;
    m_stopWait.Release();
    m_head->ReleaseCallback(m_stopWaitOver);
    m_stopWaitRegistered = false;
}

void CResampContainer::OnStopWaitOver() {
    // A wake-up of an earlier wait finds a recent block and changes nothing.
    if (KeyPending() && std::chrono::steady_clock::now() - m_lastBlock >= m_stoppedStream)
        FlushPending();
}

void CResampContainer::FlushPending() {
    if (!KeyPending())
        return;
    for (CResampMultiGroup* group : m_groups)
        group->NotifyMeasurement(false);
    SendKeyTrain(m_pending);
    DropPending();
}

void CResampContainer::HandleKey(CThreadSynch::Key const& key) {
    FlushPending();
    CSCSClient::result_t const candidate = scs_client.State(CCandidateMachine::CandidateMachine());
    if (candidate.valid && candidate.changed) {
        DropPending();
        if (candidate.state == 1)
            for (CResampMultiGroup* group : m_groups)
                group->ResetMode();
        if (candidate.state != 1 && candidate.state != 4)
            for (CResampMultiGroup* group : m_groups)
                group->StopChannels();
    }
    CSCSClient::result_t const measure = scs_client.State(CMeasureMachine::MeasureMachine());
    if (measure.valid && measure.changed) {
        if (measure.state == 2) {
            if (Options().restartAtStart == 1)
                Restart(false);
            m_blockSinceStart = false;
            for (CResampMultiGroup* group : m_groups)
                group->NotifyMeasurement(true);
        } else if (measure.state == 1) {
            // The stop waits for the block that holds its moment; a measurement no block reached
            // (no stream, as with a missing box) or whose stream stopped (a stalled box) has none
            // to wait for, and ends at once.
            if (m_blockSinceStart && std::chrono::steady_clock::now() - m_lastBlock < m_stoppedStream) {
                m_pending = CThreadSynch::Key(key.Handle(), key.Thread());
                CThreadSynch::ThreadSynch().Enter(m_pending);
                WatchPendingStop();
                return;
            }
            for (CResampMultiGroup* group : m_groups)
                group->NotifyMeasurement(false);
        } else if (measure.state == 3) {
            DropPending();
        }
    }
    CSCSClient::result_t const flow = scs_client.State(CFlowControlMachine::FlowControlMachine());
    if (flow.valid && flow.changed && flow.state == 1)
        Restart(true);
    SendKeyTrain(key);
}

void CResampContainer::OnTrainData(CTrain const& train) {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* keyWagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (keyWagon != train.end())
        if (CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(keyWagon, m_keyScratch))
            HandleKey(*key);
    // The block: a float signal, or else the acquisition's raw block, whose cells hold the analog
    // channels' samples as floats (coded channels are not buffered).
    CSignalBase const* signal = nullptr;
    cursor = train.begin();
    CTrain::SWagon const* sampleWagon = train.find_id(MarshalingYard::ID<CSignalieee32>::id(), cursor);
    if (sampleWagon != train.end()) {
        signal = CWagonBuffer<CSignalieee32>::Get(sampleWagon, m_signal);
    } else {
        cursor = train.begin();
        CTrain::SWagon const* rawWagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
        if (rawWagon == train.end())
            return;
        signal = CWagonBuffer<CTypedSignal<uint32_t>>::Get(rawWagon, m_rawSignal);
    }
    if (signal == nullptr || signal->description().XDims() != 1)
        return;
    CDescription const& description = signal->description();
    unsigned const channels = description.YDims();
    int const count = description.X(0).count();
    float const* const samples = varnock::BlockFloats(*signal);
    if (count <= 0 || channels == 0 || samples == nullptr)
        return;
    unsigned const length = static_cast<unsigned>(count);
    // A block of another shape under the same id starts over as a new signal: the history holds
    // blocks of the channels and the length it was laid out for.
    if (signal->id() != m_resultId || channels != m_channels || length != m_blockLength) {
        {
            std::lock_guard<std::mutex> guard(m_descriptionLock);
            m_description = description;
        }
        m_resultId = signal->id();
        if (channels != m_channels || length != m_blockLength)
            Layout(channels, length);
        Restart(true);
        BufferedFlags();
        CollectIds(train);
    }
    unsigned const depth = Depth();
    size_t const block = length;
    size_t at = m_windowStart + m_filled * block;
    if (m_filled < depth) {
        ++m_filled;
    } else {
        // The window moves on by a block; at the buffer's end its newest depth - 1 blocks go back
        // to the start first.
        bool const back = m_windowStart + (depth + 1) * block > (depth + kHistorySlack) * block;
        size_t const from = m_windowStart + block;
        m_windowStart = back ? 0 : from;
        at = m_windowStart + (depth - 1) * block;
        if (back)
            for (unsigned c = 0; c < m_channels; ++c)
                if (m_buffered[c])
                    std::memmove(m_history[c].data(), m_history[c].data() + from, sizeof(float) * (depth - 1) * block);
        PlaceMiddle();
    }
    for (unsigned c = 0; c < m_channels; ++c)
        m_blockRows[c] = m_buffered[c] ? m_history[c].data() + at : nullptr;
    varnock::SplitFrames(m_blockRows.data(), samples, m_channels, length);
    Rotate(train);
    m_blockSinceStart = true;
    m_lastBlock = std::chrono::steady_clock::now();
    float const* const* data = m_filled >= depth ? m_middle.data() : nullptr;
    for (CResampMultiGroup* group : m_groups)
        group->ProcessBlock(data, m_pulses[1].get(), &m_triggers[1]);
    FlushPending();
}

void CResampContainer::ReadTables(int mode) {
    SResampOptions const options = Options().ToOptions();
    int active = 0;
    for (CResampMultiGroup* group : m_groups) {
        active += group->SetMode(mode);
        group->SetOptions(options);
    }
    if (m_channels != 0)
        BufferedFlags();
    if (active == 0) {
        CQtParamInstance params(nullptr);
        CString text;
        text.Format(L"No active resampling jobs for %s in mode \u2018%s\u2019! (Check resampling module settings and "
                    L"parameter data base.)",
                    UserIfName().GetString(), params.ModeName(mode));
        Warn(m_noJobsOnce, text, PrWin::CatInternal);
    }
    m_dialogMode.store(mode);
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->ContainerChanged(*this);
}
