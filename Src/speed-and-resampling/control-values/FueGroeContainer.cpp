#include "speed-and-resampling/control-values/FueGroeContainer.h"

#include "speed-and-resampling/control-values/FueGroeRecorder.h"

#include "speed-and-resampling/FueGroeBasis.h"
#include "speed-and-resampling/ValueWindows.h"
#include "speed-and-resampling/slow-sampling/SlowSink.h"
#include "speed-and-resampling/triggers/StartStopMeasmt.h"
#include "speed-and-resampling/triggers/TriggerModule.h"

#include "processing-modules/CVFilterModule.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/FileMachine.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"

#include "file-services/FileNames.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <cstring>
#include <sstream>

IMPLEMENT_DYNCREATE(CFueGroeContainer, CProcModuleBase)

namespace {

// Machines of the state trace: candidate, mode, measure, ratio test, shift, flow control.
CStateMachineBase const* TracedMachine(int i) {
    switch (i) {
    case 0: return &CCandidateMachine::CandidateMachine();
    case 1: return &CModeMachine::ModeMachine();
    case 2: return &CMeasureMachine::MeasureMachine();
    case 3: return &CRatioTestMachine::RatioTestMachine();
    case 4: return &CSgwEgwMachine::SgwEgwMachine();
    case 5: return &CFlowControlMachine::FlowControlMachine();
    default: return nullptr;
    }
}

// The block's samples as floats, from a float signal or from the float bits of a raw one.
float const* FloatSamples(CSignalBase const& signal) {
    if (auto const* f = dynamic_cast<CTypedSignal<float> const*>(&signal))
        return f->begin();
    if (auto const* raw = dynamic_cast<CTypedSignal<uint32_t> const*>(&signal))
        return reinterpret_cast<float const*>(raw->begin());
    return nullptr;
}

// The children read float signals: a raw block is handed on as a float view of its own cells, so
// that what a speed source writes into its export channel lands in the block that is sent on.
CSignalBase* FloatForm(CSignalBase* signal, CSignalieee32& view) {
    auto* raw = dynamic_cast<CTypedSignal<uint32_t>*>(signal);
    if (raw == nullptr)
        return signal;
    static_cast<CSignalBase&>(view) = *raw;
    if (raw->samples() < view.CSignalBase::elements())
        return signal;
    view.assign_buffer(reinterpret_cast<float*>(raw->begin()));
    return &view;
}

bool SamplesComplete(CSignalBase const& signal, size_t samples) {
    CDescription const& d = signal.description();
    int const count = d.X(0).count();
    return count >= 0 && samples >= static_cast<size_t>(count) * d.YDims();
}

}  // namespace

namespace varnock {

std::optional<RealTimeFactor> ComputeRealTimeFactor(unsigned trains, float blockSeconds, unsigned busyMilliseconds) {
    if (busyMilliseconds == 0)
        return std::nullopt;
    RealTimeFactor result;
    result.factor = static_cast<float>(trains) * 1000.0f * blockSeconds / static_cast<float>(busyMilliseconds);
    if (result.factor < 2.0f)
        result.warning.Format(L"CFueGroeContainer::ping(): Real-time factor low: %.1f\n",
                              static_cast<double>(result.factor));
    return result;
}

}  // namespace varnock

// ---- recording settings ----

CString SRecordSettings::Line(CString const& defaultFolder) const {
    using ResourceSea::operator<<;
    std::wostringstream out;
    CString const stored = FileIO::equivalentFileNames(folder, defaultFolder) ? CString() : folder;
    out << (active ? 1 : 0) << L' ' << downsampling << L' ' << stored << L' ' << baseName << L' ' << maxFiles << L' '
        << counter << L' ' << nameParts.to_string<wchar_t>() << L' ' << 0 << L' ' << maxSeconds << L' '
        << maxFolderGigabytes << L' ' << baseType;
    return CString(out.str().c_str());
}

bool SRecordSettings::FromLine(wchar_t const* line) {
    using ResourceSea::operator>>;
    std::wistringstream in(line != nullptr ? line : L"");
    SRecordSettings s = *this;
    int on = 0;
    std::wstring parts;
    int skipped = 0;
    if (!(in >> on >> s.downsampling >> s.folder >> s.baseName >> s.maxFiles >> s.counter >> parts >> skipped >>
          s.maxSeconds >> s.maxFolderGigabytes))
        return false;
    if (parts.size() != 9 || parts.find_first_not_of(L"01") != std::wstring::npos)
        return false;
    in >> s.baseType;
    s.active = on != 0;
    s.nameParts = std::bitset<9>(parts, 0, 9, L'0', L'1');
    if (!s.folder.IsEmpty())
        FileIO::ensureLimitedPath(s.folder);
    *this = s;
    return true;
}

// ---- container ----

CFueGroeContainer::CFueGroeContainer() : CProcModuleBase(0) {}

CFueGroeContainer::~CFueGroeContainer() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows()) {
        windows->Forget(this);
        windows->Forget(&m_synthesizer);
    }
    if (m_ping != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_ping);
}

CString CFueGroeContainer::DefaultFolder() const {
    return FileIO::GetProjectMassStoragePath(L"ControlValues", nullptr);
}

SRecordSettings CFueGroeContainer::Recording() const {
    std::lock_guard<std::mutex> guard(m_recordingLock);
    return m_recording;
}

void CFueGroeContainer::SetRecording(SRecordSettings const& settings) {
    std::lock_guard<std::mutex> guard(m_recordingLock);
    m_recording = settings;
}

void CFueGroeContainer::SetTraceLevel(int level) {
    ASSERT(level >= 0 && level <= 2);
    m_trace.store(std::clamp(level, 0, 2));
}

void CFueGroeContainer::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_ownRecorder = std::make_unique<CFueGroeRecorder>(varnock::ContainerRecorderSource(*this));
    if (m_recorder == nullptr)
        m_recorder = m_ownRecorder.get();
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CFueGroeContainer::OnInsert), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CFueGroeContainer::OnRemove), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CFueGroeContainer::OnRemove), UserIfName(),
                              nullptr);
    }
    for (int i = 0; i < 6; ++i)
        m_sent.Register(*TracedMachine(i));
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    m_table.Read(*sea, Name() + L"-Sources");
    m_synthesizer.Load();
    CString line;
    CString const key = Name() + L"-Recording";
    SRecordSettings recording;
    if (sea->GetLine(key, line) >= 0 && !line.IsEmpty() && !recording.FromLine(line))
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: the recording settings are not readable: %s\n",
                      key.GetString(), line.GetString());
    recording.testBench = McGetPlatformName();
    bool const writeBack = recording.folder.IsEmpty();
    if (writeBack)
        recording.folder = DefaultFolder();
    SetRecording(recording);
    if (writeBack)
        sea->SetLine(key, recording.Line(DefaultFolder()));
}

void CFueGroeContainer::PostCreate() {
    CModule::PostCreate();
    CModuleList found(true);
    FindModules(found, nullptr, RUNTIME_CLASS(CFueGroeBasis), -1);
    m_children.clear();
    for (POSITION p = found.GetHeadPosition(); p != nullptr;)
        if (auto* child = dynamic_cast<CFueGroeBasis*>(found.GetNextModule(p)))
            m_children.push_back(child);
    auto findOrMake = [this](CRuntimeClass const* cls, wchar_t const* className, wchar_t const* name,
                             wchar_t const* display, int bitmap) -> CModule* {
        if (CModule* module = FindModule(nullptr, cls, -1))
            return module;
        CModule* made =
            CModuleMaker::CreateModule(className, name, display, display, bitmap, this, CommandDispatcher());
        if (made != nullptr) {
            AddModule(made);
            made->PostCreate();
        }
        return made;
    };
    m_trigger = dynamic_cast<CTriggerModule*>(
        findOrMake(RUNTIME_CLASS(CTriggerModule), L"CTriggerModule", L"Trigger", L"Trigger", 29));
    m_startStop = dynamic_cast<CStartStopMeasmt*>(findOrMake(RUNTIME_CLASS(CStartStopMeasmt), L"CStartStopMeasmt",
                                                             L"StartStopMeasmt", L"Start/Stop Measurement", 33));
    m_filter = dynamic_cast<CCVFilterModule*>(FindModule(nullptr, RUNTIME_CLASS(CCVFilterModule), -1));
    m_sink = dynamic_cast<CSlowSink*>(FindModule(nullptr, RUNTIME_CLASS(CSlowSink), -1));
}

long CFueGroeContainer::OnSpecialCreate() {
    long const result = CProcModuleBase::OnSpecialCreate();
    for (CFueGroeBasis* child : m_children)
        child->AttachThreadMessageServer(ThreadMessageServer());
    return result;
}

long CFueGroeContainer::OnSpecialPostCreate() {
    long const result = CProcModuleBase::OnSpecialPostCreate();
    m_table.BringInLine(m_children, SinkValues());
    if (m_startStop != nullptr) {
        m_startStop->AttachThreadMessageServer(ThreadMessageServer());
        m_startStop->SetSendFunction([this](CTrain const& train) { Send(train); });
    }
    return result;
}

void CFueGroeContainer::WriteSettings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    m_table.Write(*sea, Name() + L"-Sources");
    sea->SetLine(Name() + L"-Recording", Recording().Line(DefaultFolder()));
}

long CFueGroeContainer::OnSpecialFileSave() {
    WriteSettings();
    if (CSeaBase::GlobalWriteProtectionStatus() <= 1)
        m_synthesizer.Save();
    return CProcModuleBase::OnSpecialFileSave();
}

long CFueGroeContainer::OnSpecialShutdown() {
    WriteSettings();
    if (CSeaBase::GlobalWriteProtectionStatus() <= 0)
        m_synthesizer.Save();
    CProcModuleBase::OnSpecialShutdown();
    return 0;
}

int CFueGroeContainer::BuildContextMenu(CMenu* menu) {
    varnock::ValueWindows* windows = varnock::GetValueWindows();
    if (windows != nullptr && menu != nullptr) {
        int const trace = m_trace.load();
        ASSERT(trace >= 0 && trace <= 2);
        unsigned const n = windows->MenuBase(menu);
        windows->InsertMenuEntry(menu, 0, n + 1, L"View", windows->ContainerViewVisible(*this));
        windows->AppendSubmenu(menu, L"Debug",
                               {{n + 2, L"Off", trace == 0},
                                {n + 3, L"TSOs (sent)", trace == 1},
                                {n + 4, L"TSOs (received && sent)", trace == 2}});
        windows->InsertMenuEntry(menu, -1, n + 5, L"Synthesizer", false);
    }
    return 2;
}

void CFueGroeContainer::OnPopupDialog() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ShowContainer(*this);
}

void CFueGroeContainer::ProcessContextMenu(int item) {
    if (item == 1) {
        if (varnock::ValueWindows* windows = varnock::GetValueWindows())
            windows->ToggleContainerView(*this);
    } else if (item == 2) {
        SetTraceLevel(0);
    } else if (item == 5) {
        m_synthesizer.SyncChains();
        if (varnock::ValueWindows* windows = varnock::GetValueWindows())
            windows->ShowSynthesizer(m_synthesizer);
    } else if (item == 3 || item == 4) {
        SetTraceLevel(item - 2);
        scs_client.Register(CRatioTestMachine::RatioTestMachine());
        scs_client.Register(CSgwEgwMachine::SgwEgwMachine());
        scs_client.Register(CFlowControlMachine::FlowControlMachine());
    }
}

std::vector<int> CFueGroeContainer::SinkValues() const {
    std::vector<int> values;
    if (m_sink != nullptr)
        for (int i = 0, id = m_sink->signal_id(0); id != -1; id = m_sink->signal_id(++i))
            values.push_back(id);
    return values;
}

void CFueGroeContainer::ReadTables(int mode) {
    for (CFueGroeBasis* child : m_children)
        child->ReadModeTables(mode);
}

long CFueGroeContainer::OnInsert(unsigned long, void const*, wchar_t const*, void const*) {
    m_table.BringInLine(m_children, SinkValues());
    m_table.RefreshNames(m_children, SinkValues());
    {
        std::lock_guard<std::mutex> guard(m_recordingLock);
        m_recording.timeStamp = McGetInsertCandidateTime();
        m_recording.baseType = McGetBaseType();
        m_recording.type = McGetType();
        m_recording.serial = McGetSerial();
    }
    if (m_ping == 0)
        m_ping = CCentralMessageService::RegisterRegularCallback([this] { Ping(); }, 1000, true);
    CResourceSea* messages = CSeaBase::MessagesSea();
    m_playback.store(messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false));
    return 0;
}

long CFueGroeContainer::OnRemove(unsigned long number, void const*, wchar_t const*, void const*) {
    for (CFueGroeBasis* child : m_children)
        child->OnRemoveCandidate(number);
    if (m_ping != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_ping);
    m_ping = 0;
    m_busy.store(0);
    m_playback.store(false);
    return 0;
}

void CFueGroeContainer::Ping() {
    unsigned const busy = m_busy.exchange(0);
    unsigned const trains = m_trains.exchange(0);
    auto const factor = varnock::ComputeRealTimeFactor(trains, m_blockDuration.load(), busy);
    if (!factor)
        return;
    m_lastFactor.store(factor->factor);
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ContainerFactor(*this, factor->factor);
    if (!factor->warning.IsEmpty())
        PrWin::Output(factor->warning, PrWin::CatDebugging, PrWin::StyleLine);
}

void CFueGroeContainer::TraceStates(CSCSClient const& client, wchar_t const* prefix, int machines) const {
    for (int i = 0; i < machines; ++i) {
        CStateMachineBase const& machine = *TracedMachine(i);
        CSCSClient::result_t const r = client.State(machine);
        if (!r.valid)
            continue;
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CFueGroeContainer verbose, %s: %s state is '%s'\n",
                      prefix, machine.MachineName(), machine.StateText(r.state).GetString());
    }
}

void CFueGroeContainer::Send(CTrain const& train) {
    if (m_trace.load() != 0) {
        CTrain::SWagon const* cursor = train.begin();
        CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
        if (wagon != train.end())
            if (CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, m_sentKey))
                if (m_sent.Process(*key))
                    TraceStates(m_sent, L"send", 5);
    }
    SendOutputData(train);
}

void CFueGroeContainer::StopRecording() {
    if (m_recorder == nullptr)
        return;
    m_recorder->StopRecording();
    ShowRecordingState();
}

void CFueGroeContainer::StartRecording() {
    if (m_recorder == nullptr || !Recording().active)
        return;
    m_recorder->StartRecording();
    ShowRecordingState();
}

void CFueGroeContainer::ShowRecordingState() {
    bool const running = m_recorder != nullptr && m_recorder->IsRecording();
    if (m_shownRecording.exchange(running) == running)
        return;
    // The window's check and buttons belong to the main thread.
    CCentralMessageService::ScheduleMessage([this, running] {
        if (varnock::ValueWindows* windows = varnock::GetValueWindows())
            windows->ContainerRecording(*this, running);
    });
}

void CFueGroeContainer::ApplyRecords(std::vector<CValueContainer> const& records) {
    {
        auto guard = m_table.Lock();
        std::vector<CValueContainer>& table = m_table.Records();
        for (size_t i = 0; i < records.size() && i < table.size(); ++i) {
            table[i].show = records[i].show;
            table[i].record = records[i].record;
            table[i].exportTarget = records[i].exportTarget;
            table[i].scale = records[i].scale;
        }
    }
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ContainerChanged(*this);
}

void CFueGroeContainer::ApplyRecording(SRecordSettings const& settings) {
    if (m_recorder != nullptr)
        m_recorder->StopRecording();
    SRecordSettings limited = settings;
    if (!limited.folder.IsEmpty())
        FileIO::ensureLimitedPath(limited.folder);
    SetRecording(limited);
}

void CFueGroeContainer::RecordingBox(bool checked) {
    if (!RecordingRunning()) {
        std::lock_guard<std::mutex> guard(m_recordingLock);
        m_recording.active = checked;
    } else if (!checked) {
        m_forgetStream.store(true);
    }
}

void CFueGroeContainer::StateBookkeeping() {
    auto const candidate = scs_client.State(CCandidateMachine::CandidateMachine());
    if (candidate.changed) {
        if (candidate.state == 1) {
            m_table.ClearLookups();
            m_firstLight = true;
            StartRecording();
        } else if (candidate.state == 3 || candidate.state == 5) {
            StopRecording();
        }
        int const code = candidate.state;
        RecorderEvent(1, code, code == 1 || code == 4 || code == 6);
    }
    auto const modeState = scs_client.State(CModeMachine::ModeMachine());
    if (modeState.changed) {
        RecorderEvent(2, modeState.state, modeState.state > 0);
        if (m_startStop != nullptr && modeState.state == -1)
            RecorderEvent(3, 4, false);
    }
    auto const measure = scs_client.State(CMeasureMachine::MeasureMachine());
    if (measure.changed)
        RecorderEvent(3, measure.state, measure.state == 2 || measure.state == 5);
    auto const ratio = scs_client.State(CRatioTestMachine::RatioTestMachine());
    if (ratio.changed)
        RecorderEvent(5, ratio.state, ratio.state == 1 || ratio.state == 2);
    auto const shift = scs_client.State(CSgwEgwMachine::SgwEgwMachine());
    if (shift.changed)
        RecorderEvent(4, shift.state, CSgwEgwMachine::IsSGW(shift.state));
    auto const flow = scs_client.State(CFlowControlMachine::FlowControlMachine());
    if (flow.changed)
        RecorderEvent(6, flow.state, false);
    if (scs_client.Changed())
        RecorderEvent(0, 1, true);
}

void CFueGroeContainer::OnTrainData(CTrain const& train) {
    // The input wire has fed the train's key to the client already.
    CTrain::SWagon const* cursor = train.begin();
    bool const hasKey = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor) != train.end();
    if (hasKey && m_trace.load() == 2)
        TraceStates(scs_client, L"reveive", 6);
    if (m_startStop != nullptr) {
        int const code = m_startStop->ProcessTrain(train);
        if (code != 0) {
            if (m_trigger != nullptr && code >= 4 && code <= 6)
                m_trigger->OnMeasureCommand(code);
            RecorderEvent(3, code, code == 5);
            RecorderEvent(0, 1, true);
            // A request waits held; a manual command has released what it concerns on its own.
            return;
        }
    }
    DWORD const started = GetTickCount();
    if (tso_seen)
        StateBookkeeping();
    CSignalBase* signal = nullptr;
    for (CTrain::SWagon const& wagon : train) {
        if ((signal = CWagonBuffer<CTypedSignal<uint32_t>>::Get(&wagon, m_rawBuffer)) != nullptr)
            break;
        if ((signal = CWagonBuffer<CSignalieee32>::Get(&wagon, m_floatBuffer)) != nullptr)
            break;
    }
    if (signal != nullptr && FloatSamples(*signal) != nullptr) {
        ProcessBlock(train, *signal);
    } else {
        for (CFueGroeBasis* child : m_children)
            child->TrainData(train);
        if (m_trigger != nullptr)
            m_trigger->ProcessStateOnly(train);
        Send(train);
    }
    m_trains.fetch_add(1);
    m_busy.fetch_add(GetTickCount() - started);
}

void CFueGroeContainer::ProcessBlock(CTrain const& train, CSignalBase& signal) {
    CTrain copy(train);
    CDescription const& description = signal.description();
    if (m_forgetStream.exchange(false))
        m_lastSignalId = 0;
    if (signal.id() != m_lastSignalId) {
        m_blockDuration.store(static_cast<float>(description.X(0).count()) * description.X(0).delta());
        m_firstLight = true;
        m_lastSignalId = signal.id();
    }
    CSignalBase* seen = &signal;
    if (m_filter != nullptr) {
        m_filter->ProcessTrain(copy, m_firstLight);
        if (auto* raw = dynamic_cast<CTypedSignal<uint32_t>*>(&signal))
            seen = const_cast<CTypedSignal<uint32_t>*>(&m_filter->ProcessSignal(*raw));
    }
    if (m_sink != nullptr)
        if (auto const* raw = dynamic_cast<CTypedSignal<uint32_t> const*>(&signal))
            m_sink->work(*raw, copy);
    CSignalBase* const raw = seen;
    seen = FloatForm(seen, m_floatView);
    for (CFueGroeBasis* child : m_children)
        child->ProcessSignal(*seen, copy);
    // What a speed source relabelled for its export belongs to the raw block's channels.
    if (seen != raw)
        raw->description() = m_floatView.description();
    if (m_trigger != nullptr) {
        m_trigger->ClearEvents();
        m_trigger->ProcessTrain(copy);
        CTrain events;
        m_trigger->AppendEvents(events);
        int const code = m_startStop != nullptr ? m_startStop->ProcessTriggerEvents(events) : 0;
        if (code != 0) {
            m_trigger->OnMeasureCommand(code);
            if (code == 4 || code == 6) {
                m_trigger->ProcessTrain(copy);
            } else if (code == 5) {
                RecorderEvent(3, 5, true);
                RecorderEvent(0, 1, true);
            } else {
                ASSERT(false);
            }
        }
        m_trigger->AppendEvents(copy);
    }
    float const* samples = FloatSamples(signal);
    if (m_firstLight) {
        m_firstLight = false;
        CFueGroeTable::FirstLight const light = m_table.Light(m_children, SinkValues(), signal, m_output);
        if (light.listConflict || light.statisticsConflict)
            StopRecording();
        m_output.reshape_array();
        // The window and the view take the new table on the main thread.
        CCentralMessageService::ScheduleMessage([this] {
            if (varnock::ValueWindows* windows = varnock::GetValueWindows())
                windows->ContainerChanged(*this);
        });
    }
    unsigned const now = GetTickCount();
    if (!m_table.TakeLists(copy, now))
        m_firstLight = true;
    if (SamplesComplete(signal, signal.elements()))
        m_table.Statistics(samples, description, now);
    if (m_recorder != nullptr && !m_recorder->Process(signal) && m_recorder->IsRecording())
        StopRecording();
    // The recorder opens its file with the first block after the start.
    ShowRecordingState();
    bool const exports = m_table.Exports();
    bool const writable = (exports || m_synthesizer.IsRunning()) && m_output.samples() >= signal.elements();
    if (writable)
        std::memcpy(m_output.begin(), samples, signal.elements() * sizeof(float));
    m_synthesizer.Process(m_output);
    if (writable) {
        if (exports)
            m_table.Export(m_output.begin(), m_output.description());
        copy.uncouple_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id());
        copy.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
        copy.couple(m_output);
    }
    Send(copy);
    if (m_startStop != nullptr && m_startStop->StopPending()) {
        m_startStop->ConfirmStop();
        RecorderEvent(3, 4, false);
        RecorderEvent(0, 1, true);
    }
}
