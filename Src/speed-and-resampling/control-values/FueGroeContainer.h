#pragma once
// The control-value container: the processing module that hosts every control-value module and
// speed source of a sample stream. Per block, on its worker thread, it runs its children, which
// append their lists to a copy of the train, drives the trigger and the start/stop modules,
// keeps the control-value table and sends the enriched train on. It also measures its real-time
// factor and can trace the test-run states that pass.

#include "speed-and-resampling/control-values/ValueTable.h"
#include "speed-and-resampling/slow-sampling/Synthesizer.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Signal.h"
#include "Sibrant/Signalieee32.h"

#include "Runcible/SCSClient.h"

#include <atomic>
#include <bitset>
#include <memory>
#include <optional>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CFueGroeBasis;
class CTriggerModule;
class CStartStopMeasmt;
class CCVFilterModule;
class CSlowSink;
class CFueGroeRecorder;

// The settings of control-value recording, stored under "<name>-Recording".
struct VARNOCK_EXPORT SRecordSettings {
    bool active = false;
    unsigned downsampling = 10;
    CString folder;
    CString baseName = L"ControlValues";
    unsigned maxFiles = 999;
    unsigned counter = 0;
    CString testBench;
    CString baseType;
    CString type;
    CString serial;
    CString timeStamp;
    CString spare1;
    CString spare2;
    std::bitset<9> nameParts;
    unsigned maxSeconds = 300;
    unsigned maxFolderGigabytes = 5;

    // The eleven stored fields; the folder is written empty when it is the default folder.
    CString Line(CString const& defaultFolder) const;
    // False, with the settings unchanged, for a line that does not hold the eleven fields.
    bool FromLine(wchar_t const* line);
};

namespace varnock {

// Receives the test-run events of the stream and records the values (the control-value
// recorder). Event kinds: 0 commit, 1 candidate, 2 mode, 3 measure, 4 shift, 5 ratio test,
// 6 flow control. Worker thread.
class VARNOCK_EXPORT ControlValueRecorder {
public:
    virtual ~ControlValueRecorder() = default;
    virtual void Event(int kind, int code, bool flag) = 0;
    // False when recording failed.
    virtual bool Process(CSignalBase const& signal) = 0;
    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    virtual bool IsRecording() const = 0;
};

// The report of the real-time factor: the factor, and the low-factor line when it is below 2.
struct VARNOCK_EXPORT RealTimeFactor {
    float factor = 0.0f;
    CString warning;
};
// Nothing when no time was spent.
VARNOCK_EXPORT std::optional<RealTimeFactor> ComputeRealTimeFactor(unsigned trains, float blockSeconds,
                                                                   unsigned busyMilliseconds);

}  // namespace varnock

class VARNOCK_EXPORT CFueGroeContainer : public CProcModuleBase {
    DECLARE_DYNCREATE(CFueGroeContainer)
public:
    CFueGroeContainer();
    ~CFueGroeContainer() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    long OnSpecialCreate() override;
    long OnSpecialPostCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    void OnPopupDialog() override;

    // Main thread: once a second, the real-time factor.
    void Ping();
    float LastRealTimeFactor() const { return m_lastFactor.load(); }

    std::vector<CFueGroeBasis*> const& Children() const { return m_children; }
    CTriggerModule* Trigger() const { return m_trigger; }
    CStartStopMeasmt* StartStop() const { return m_startStop; }
    CSlowSink* SlowSink() const { return m_sink; }
    CSynthesizer& Synthesizer() { return m_synthesizer; }
    CFueGroeTable& Table() { return m_table; }
    SRecordSettings Recording() const;
    void SetRecording(SRecordSettings const& settings);
    CString DefaultFolder() const;
    int TraceLevel() const { return m_trace.load(); }
    void SetTraceLevel(int level);
    bool FirstLightPending() const { return m_firstLight; }
    bool WavePlaybackRunning() const { return m_playback.load(); }
    // Not owned; null: no recording.
    void SetRecorder(varnock::ControlValueRecorder* recorder) { m_recorder = recorder; }
    unsigned Trains() const { return m_trains.load(); }

    // The window's side, main thread. Apply: each record i takes show, record, export target and
    // scale of records[i]; the view and the window follow.
    void ApplyRecords(std::vector<CValueContainer> const& records);
    bool RecordingRunning() const { return m_recorder != nullptr && m_recorder->IsRecording(); }
    // The window's "Active" applied: a running recording stops and the settings are taken, the
    // folder limited to the permitted path length.
    void ApplyRecording(SRecordSettings const& settings);
    // The window's "Recording" box: while nothing records, the active flag follows it; a
    // running recording cleared makes the next block start a new stream.
    void RecordingBox(bool checked);

protected:
    void OnTrainData(CTrain const& train) override;
    void ReadTables(int mode) override;

private:
    long OnInsert(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    long OnRemove(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    void ProcessBlock(CTrain const& train, CSignalBase& signal);
    void StateBookkeeping();
    void Send(CTrain const& train);
    void TraceStates(CSCSClient const& client, wchar_t const* prefix, int machines) const;
    void RecorderEvent(int kind, int code, bool flag) {
        if (m_recorder != nullptr)
            m_recorder->Event(kind, code, flag);
    }
    void StopRecording();
    void StartRecording();
    // Hands a change of the recorder's running state to the window, on the main thread.
    void ShowRecordingState();
    void WriteSettings();
    // The application signals of the slow sink's delivered values, in order.
    std::vector<int> SinkValues() const;

    std::vector<CFueGroeBasis*> m_children;
    CTriggerModule* m_trigger = nullptr;
    CStartStopMeasmt* m_startStop = nullptr;
    CCVFilterModule* m_filter = nullptr;
    CSlowSink* m_sink = nullptr;
    CFueGroeTable m_table;
    CTypedSignal<uint32_t> m_rawBuffer;
    CSignalieee32 m_floatBuffer;
    // The raw block's cells seen as floats, for the children that read float signals only.
    CSignalieee32 m_floatView;
    CSignalieee32 m_output;
    mutable std::mutex m_recordingLock;
    SRecordSettings m_recording;
    unsigned m_ping = 0;
    std::atomic<float> m_blockDuration{0.0f};
    std::atomic<unsigned> m_busy{0};
    std::atomic<unsigned> m_trains{0};
    std::atomic<float> m_lastFactor{0.0f};
    bool m_firstLight = true;
    unsigned m_lastSignalId = 0;
    std::atomic<int> m_trace{0};
    std::atomic<bool> m_playback{false};
    std::atomic<bool> m_forgetStream{false};
    CSCSClient m_sent;
    CThreadSynch::Key m_sentKey{-1, -1};
    varnock::ControlValueRecorder* m_recorder = nullptr;
    // The running state the window was last told of.
    std::atomic<bool> m_shownRecording{false};
    CSynthesizer m_synthesizer;
    // The container's own recorder, used unless another is set.
    std::unique_ptr<CFueGroeRecorder> m_ownRecorder;

public:
    CFueGroeRecorder* OwnRecorder() const { return m_ownRecorder.get(); }
};
