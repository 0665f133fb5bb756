/*
 * Delays measure start, stop and cancel requests until a trigger event or a confirming state lets
 * them through. ProcessTrain reads the key in a train, parks requests in three slots and counts
 * samples; ProcessTriggerEvents turns trigger events into a start at once, or into a pending stop
 * that ConfirmStop completes. Release sends a parked key on, Complete only closes it, and the slot
 * is empty after either. The worker side hands mode, code and sample count to PaketFuerMainThread,
 * which prints the time and passes it on as a value.
 */
#include "speed-and-resampling/triggers/StartStopMeasmt.h"

#include "speed-and-resampling/ValueWindows.h"
#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/triggers/TrainBlock.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CStartStopMeasmt, CSpecialModeClient)

CStartStopMeasmt::CStartStopMeasmt() {
    m_scs.Register(CCandidateMachine::CandidateMachine());
    m_scs.Register(CModeMachine::ModeMachine());
    m_scs.Register(CMeasureMachine::MeasureMachine());
    m_timeResult.set_point().clear();
    m_timeResult.unit().set(7, 0, 1, 1.0f, 0);
    // The train is built once here; PaketFuerMainThread only fills in the key and value of
    // m_timeResult before it sends m_timeTrain.
    m_timeTrain.couple(m_timeResult);
}

CStartStopMeasmt::~CStartStopMeasmt() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->Forget(this);
    Complete(m_startKey);
    Complete(m_stopKey);
    Complete(m_cancelKey);
}

void CStartStopMeasmt::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CStartStopMeasmt::OnInsertCandidate),
                              UserIfName(), nullptr);
}

void CStartStopMeasmt::OnPopupDialog() {
    if (varnock::ValueWindows* windows = varnock::GetValueWindows())
        windows->ShowStartStop(*this);
}

void CStartStopMeasmt::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // Start from the values in use, with the trigger id from its atomic, because the same three
    // calls serve whatever mode is passed in.
    SStartStopSettings s = m_settings.Get();
    int trigger = m_triggerId.load();
    sea->LookupInt(mode, Name() + L"-TriggerId", trigger, 0);
    sea->LookupInt(mode, Name() + L"-Messzeit-nach-Stdout", s.reportTime, 0);
    s.key.SeaLookup(mode, Name() + L"-Clavis", sea);
    s.triggerId = trigger;
    m_settings.Set(s);
    m_triggerId.store(trigger);
}

// The trigger id exists twice: the worker reads the atomic in ProcessTriggerEvents, so the atomic
// overrides the copy inside the handed-over settings.
SStartStopSettings CStartStopMeasmt::Settings() const {
    SStartStopSettings s = m_settings.Get();
    s.triggerId = m_triggerId.load();
    return s;
}

void CStartStopMeasmt::ApplySettings(SStartStopSettings const& settings) {
    SStartStopSettings const before = m_settings.Get();
    SStartStopSettings s = settings;
    // signalFixed is not the caller's to change: the old flag is kept, and when it is set the old
    // signal part of the key replaces whatever was passed in.
    s.signalFixed = before.signalFixed;
    if (before.signalFixed)
        s.key.ApplicationSignal(before.key.ApplicationSignal());
    m_settings.Set(s);
    m_triggerId.store(settings.triggerId);
}

long CStartStopMeasmt::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    {
        SStartStopSettings s = m_settings.Get();
        s.key.Instrument(20000);
        CQtParamInstance params(nullptr);
        int const time = params.TimeSignalId();
        s.signalFixed = time != -1;
        if (time != -1)
            s.key.ApplicationSignal(time);
        m_settings.Set(s);
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    // Both entries, 0 and 2, must be true and the sea must exist; while the result is true,
    // TriggerStart and TriggerStop ignore events.
    bool const running = messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false) &&
                         messages->LookupGetBool(wpWavPlaybackRunning, 2, false);
    m_playback.store(running);
    return 0;
}

bool CStartStopMeasmt::Holds(int machineState) const {
    switch (machineState) {
    case 1: return m_stopKey.has_value();
    case 2: return m_startKey.has_value();
    case 3: return m_cancelKey.has_value();
    default: return false;
    }
}

void CStartStopMeasmt::Hold(std::optional<CThreadSynch::Key>& slot, CThreadSynch::Key const& key) {
    // Close the old key first; emplace would overwrite it and its hold could no longer be dropped.
    Complete(slot);
    slot.emplace(key.Handle(), key.Thread());
    CThreadSynch::ThreadSynch().Enter(*slot);
}

// A request that was held but never sent on is ended with a discarded receipt: its holder is
// the only one, and the command centre must not take it for a stop or a cancel that happened.
void CStartStopMeasmt::Complete(std::optional<CThreadSynch::Key>& slot) {
    if (!slot)
        return;
    CThreadSynch::Key const key = *slot;
    slot.reset();
    CThreadSynch::ThreadSynch().Close(key);
}

void CStartStopMeasmt::Release(std::optional<CThreadSynch::Key>& slot) {
    if (!slot)
        return;
    CThreadSynch::Key key = *slot;
    slot.reset();
    if (m_send) {
        CTrain train;
        train.couple(key);
        m_send(train);
    }
    CThreadSynch::ThreadSynch().Leave(key);
}

int CStartStopMeasmt::ProcessTrain(CTrain const& train) {
    varnock::BlockHeader block;
    if (varnock::ReadBlockHeader(train, block)) {
        // Blocks count from the second one with the same id on: with 1000 frames each, three
        // blocks of one id add 2000. A new id only records its properties.
        if (m_haveSignal && block.id == m_lastSignalId) {
            m_samples += m_frames;
        } else {
            int const frames = static_cast<int>(block.frames);
            // A new id with the same period and frame count keeps the running count; a change
            // clears it, since one period is later multiplied with the whole count.
            if (block.delta != m_period.load() || frames != m_frames) {
                m_samples = 0;
                m_period.store(block.delta);
                m_frames = frames;
            }
            m_lastSignalId = block.id;
            m_haveSignal = true;
        }
    }
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor);
    if (wagon == train.end())
        return 0;
    CThreadSynch::Key const* key = CWagonBuffer<CThreadSynch::Key>::Get(wagon, m_keyBuffer);
    if (key == nullptr)
        return 0;
    // A request repeated in the same state counts as a request: the machines the key's object
    // marked are handled, whether their state changed or not.
    m_scs.Process(*key);
    CSCSClient::result_t const measure = m_scs.State(CMeasureMachine::MeasureMachine());
    // A valid measure state ends the call here, so mode and candidate are not looked at for this
    // key. States 1 to 3 are requests and are parked; 4 to 6 let the parked stop, start or cancel
    // key through.
    if (measure.valid) {
        switch (measure.state) {
        case 1: Hold(m_stopKey, *key); break;
        case 2: Hold(m_startKey, *key); break;
        case 3: Hold(m_cancelKey, *key); break;
        case 4: ConfirmStop(); break;
        case 5: StartMeasurement(); break;
        case 6: CancelMeasurement(); break;
        default: ASSERT(false); return 0;
        }
        return measure.state;
    }
    CSCSClient::result_t const modeState = m_scs.State(CModeMachine::ModeMachine());
    if (modeState.valid) {
        // m_mode is set before cancelling, so the report carries mode -1 and PaketFuerMainThread
        // prints no cancellation for it.
        m_mode = modeState.state;
        if (m_mode == -1) {
            CancelMeasurement();
        } else {
            Complete(m_startKey);
            Complete(m_stopKey);
            Complete(m_cancelKey);
            m_flags.clear();
            CQtParamInstance params(nullptr);
            auto const& table = params.TriggerParam();
            // The range takes in the rows of this mode for trigger ids from -1 up. A trigger with
            // several rows keeps the flags of the first, as emplace does not overwrite.
            auto const last = table.lower_bound(QIdx3(m_mode + 1, -1, 0));
            for (auto row = table.lower_bound(QIdx3(m_mode, -1, 0)); row != last; ++row)
                m_flags.emplace(row->first.part[1], row->second.TriggerParam10);
        }
    }
    if (m_scs.State(CCandidateMachine::CandidateMachine()).valid) {
        Complete(m_startKey);
        Complete(m_stopKey);
        Complete(m_cancelKey);
        m_mode = -1;
    }
    return 0;
}

int CStartStopMeasmt::TriggerStart(CTriggerInfo const& event) {
    if (event.State() != STriggerInfoPOD::start || m_playback.load())
        return 0;
    StartMeasurement();
    return 5;
}

int CStartStopMeasmt::TriggerStop(CTriggerInfo const& event) {
    if (event.State() != STriggerInfoPOD::stop || !m_stopKey || m_playback.load())
        return 0;
    // Only marks the stop; the key stays parked until ConfirmStop. Without a parked stop key the
    // event has no effect.
    m_stopPending = true;
    return 4;
}

int CStartStopMeasmt::ProcessTriggerEvents(CTrain const& events) {
    int result = 0;
    int const setting = m_triggerId.load();
    for (CTrain::SWagon const& wagon : events) {
        if (wagon.id != MarshalingYard::ID<CTriggerInfo>::id())
            continue;
        CTriggerInfo const* event = CWagonBuffer<CTriggerInfo>::Get(&wagon, m_eventBuffer);
        if (event == nullptr)
            continue;
        // A negative setting leaves the choice to the mode's table: value 2 lets a trigger stop,
        // value 1 lets it start. With flags 3 a start event gives 0 in TriggerStop and goes on to
        // TriggerStart.
        if (setting < 0) {
            auto const flags = m_flags.find(event->TriggerId());
            if (flags == m_flags.end())
                continue;
            int r = 0;
            if ((flags->second & 2) != 0)
                r = TriggerStop(*event);
            if ((flags->second & 1) != 0 && r == 0)
                r = TriggerStart(*event);
            if (r != 0)
                result = r;
        } else if (event->TriggerId() == setting) {
            // A chosen trigger does both jobs, with stop tried first. The last non-zero result of
            // the train is returned.
            int r = TriggerStop(*event);
            if (r == 0)
                r = TriggerStart(*event);
            if (r != 0)
                result = r;
        }
    }
    return result;
}

void CStartStopMeasmt::SendReport(int code) {
    CSimpleParameterPacket packet(m_packet, 0, 3, 0);
    packet.SetInt(0, m_mode);
    packet.SetInt(1, code);
    packet.SetInt(2, m_samples);
    SendeDatenAnMainThread(m_packet);
}

void CStartStopMeasmt::StartMeasurement() {
    if (!m_startKey)
        return;
    Release(m_startKey);
    // Counting restarts only when a start key was really parked, so a further start event during a
    // running measurement leaves the count alone.
    m_samples = 0;
    SendReport(Started);
}

void CStartStopMeasmt::ConfirmStop() {
    // Cleared even without a parked key, so that StopPending cannot stay set.
    m_stopPending = false;
    if (!m_stopKey)
        return;
    Release(m_stopKey);
    // The other requests are settled by this stop: closed without being sent on.
    Complete(m_startKey);
    Complete(m_cancelKey);
    SendReport(Finished);
}

void CStartStopMeasmt::CancelMeasurement() {
    m_stopPending = false;
    if (!m_cancelKey)
        return;
    Release(m_cancelKey);
    Complete(m_startKey);
    Complete(m_stopKey);
    SendReport(Cancelled);
}

void CStartStopMeasmt::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NInts() < 3)
        return;
    SStartStopSettings const s = Settings();
    if (s.reportTime == 0)
        return;
    int const mode = packet.IValue(0);
    int const code = packet.IValue(1);
    // For example, 96000 samples at a period of 1/48000 give 2.00 s.
    float const seconds = static_cast<float>(packet.IValue(2)) * m_period.load();
    CQtParamInstance params(nullptr);
    if (code == Finished) {
        CString const text = VarnockFormatString(varnock_text::MeasurementFinished, params.ModeName(mode));
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s: %5.2f s\n", text.GetString(),
                      static_cast<double>(seconds));
        if (s.key.Instrument() != -1) {
            CClavis key = s.key;
            key.Mode(mode);
            m_timeResult.clavis() = key.Base();
            m_timeResult.value() = seconds;
            if (CCommandDispatcher* dispatcher = CommandDispatcher())
                dispatcher->ProcessCommand(L"TransferMeasurementTrain", 0, &m_timeTrain, nullptr);
        }
    } else if (code == Cancelled && mode != -1) {
        CString const text = VarnockFormatString(varnock_text::MeasurementCancelled, params.ModeName(mode));
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s: %5.2f s\n", text.GetString(),
                      static_cast<double>(seconds));
    }
}
