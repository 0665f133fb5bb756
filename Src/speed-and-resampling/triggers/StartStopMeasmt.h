#pragma once
// Measurement start and stop by trigger: the keys of measure start, stop and cancel requests are
// held in the control-value container until a trigger reports its start or stop event; only
// then does the key travel on downstream and its receipt return, so the measurement starts and
// ends on the trigger's block. Counts the samples in between and reports the measured time on
// the main thread. The container calls the train operations on its worker thread.

#include "module-framework/LifeCycleClient.h"
#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/TriggerInfo.h"

#include "Runcible/SCSClient.h"
#include "Runcible/SimpleDataPacket.h"
#include "Runcible/ThreadMessageServer.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include "speed-and-resampling/VarnockExport.h"

// What the window of the module edits: the trigger, whether the time is reported and the key of
// the measured-time value.
struct VARNOCK_EXPORT SStartStopSettings {
    int triggerId = -1;
    int reportTime = 0;
    CClavis key;
    // The application-signal part of the key is fixed by the parameter data's time signal.
    bool signalFixed = false;

    friend bool operator==(SStartStopSettings const&, SStartStopSettings const&) = default;
};

class VARNOCK_EXPORT CStartStopMeasmt : public CSpecialModeClient, public CThreadMessageClient {
    DECLARE_DYNCREATE(CStartStopMeasmt)
public:
    using SendFunction = std::function<void(CTrain const&)>;
    // Codes of the packet to the main thread.
    enum Report {
        Started = 1,
        Finished = 2,
        Cancelled = 4
    };

    CStartStopMeasmt();
    ~CStartStopMeasmt() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    // Worker thread. 0, or the measure machine's new state (1 to 6) when the train changed it.
    int ProcessTrain(CTrain const& train);
    // 0, 4 (a trigger stop ends the measurement; confirmation pending) or 5 (a trigger start
    // started the measurement).
    int ProcessTriggerEvents(CTrain const& events);
    bool StopPending() const { return m_stopPending; }
    void ConfirmStop();
    void SetSendFunction(SendFunction send) { m_send = std::move(send); }
    void AttachThreadMessageServer(CThreadMessageServer* server) { m_threadServer = server; }

    // Main thread: the window's values; applying them takes the trigger id at once.
    SStartStopSettings Settings() const;
    void ApplySettings(SStartStopSettings const& settings);
    int TriggerId() const { return m_triggerId.load(); }
    bool PlaybackRunning() const { return m_playback.load(); }

    // Worker side, for inspection.
    int CurrentMode() const { return m_mode; }
    int Samples() const { return m_samples; }
    bool Holds(int machineState) const;
    std::map<int, int> const& Flags() const { return m_flags; }

private:
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    // Adds a hold to the key and keeps it in the slot, completing a key held there before.
    void Hold(std::optional<CThreadSynch::Key>& slot, CThreadSynch::Key const& key);
    // The key's receipt goes out (when no other holder remains); the slot empties.
    static void Complete(std::optional<CThreadSynch::Key>& slot);
    // The key travels on downstream first, then its hold is dropped.
    void Release(std::optional<CThreadSynch::Key>& slot);
    void StartMeasurement();
    void CancelMeasurement();
    int TriggerStart(CTriggerInfo const& event);
    int TriggerStop(CTriggerInfo const& event);
    void SendReport(int code);

    nodara::Handover<SStartStopSettings> m_settings;
    std::atomic<int> m_triggerId{-1};
    std::atomic<bool> m_playback{false};
    std::map<int, int> m_flags;
    std::optional<CThreadSynch::Key> m_startKey;
    std::optional<CThreadSynch::Key> m_stopKey;
    std::optional<CThreadSynch::Key> m_cancelKey;
    int m_mode = -1;
    CSCSClient m_scs;
    CThreadSynch::Key m_keyBuffer{-1, -1};
    CTriggerInfo m_eventBuffer;
    bool m_haveSignal = false;
    unsigned m_lastSignalId = 0;
    int m_frames = 0;
    std::atomic<float> m_period{0.0f};
    int m_samples = 0;
    bool m_stopPending = false;
    SendFunction m_send;
    CSimpleDataPacket m_packet;
    CMeasuringResultScalar m_timeResult;
    CTrain m_timeTrain;
};
