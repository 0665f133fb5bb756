#pragma once
// CWavPlayerModuleT, a signal source that replays WAV measurement files into the module tree as
// if their channels came from the acquisition. The worker of the thread head above it reads the
// file block by block, converts each block into one typed signal and sends it as a train, paced
// by a one-shot timer in real time or at a chosen speed; the main thread publishes the replay in
// the messages sea and turns the file's cue points back into flow-control commands. Its window
// opens through the hook below when the window library is loaded.

#include "audio/AudioFile.h"

#include "module-framework/LifeCycleClient.h"

#include "Sibrant/Signal.h"

#include "Runcible/SimpleDataPacket.h"
#include "Runcible/ThreadMessageServer.h"
#include "Runcible/Train.h"

#include "Fundrel/QueuedTimer.h"

#include "platform/core/Sync.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

class CWavPlayerModuleT;
class CThreadHead;
class CtOutputWire;

namespace sondrel {

// The window of the wave player, filled by the window library. Main thread.
class SONDREL_EXPORT WavPlayerWindows {
public:
    virtual ~WavPlayerWindows() = default;
    virtual void Show(CWavPlayerModuleT& module) = 0;
    virtual bool IsOpen(CWavPlayerModuleT const& module) const = 0;
    // The module's values changed (after a worker notification, a prepared file, a start or end).
    virtual void Refresh(CWavPlayerModuleT& module) = 0;
    virtual void Forget(CWavPlayerModuleT const& module) = 0;
    // The simple player, made once per module, brought to the screen with the file selected.
    virtual void ShowSimplePlayer(CWavPlayerModuleT& module, CString const& path) = 0;
    // The window's start button on or off (off while the replay's Insert step runs).
    virtual void EnableStart(CWavPlayerModuleT&, bool) {}
};

SONDREL_EXPORT void RegisterWavPlayerWindows(WavPlayerWindows* windows);
// Starts the outside wave editor named in the settings ("WavEditorProgram") on the file, without
// a shell; false when none is named or it could not be started.
SONDREL_EXPORT bool StartWaveEditor(CString const& path);
SONDREL_EXPORT WavPlayerWindows* GetWavPlayerWindows();

}  // namespace sondrel

class SONDREL_EXPORT CWavPlayerModuleT : public CSpecialModeClient, public CThreadMessageClient {
    DECLARE_DYNCREATE(CWavPlayerModuleT)
public:
    // Worker states.
    enum State {
        stIdle = 0,
        stStopping = 1,
        stOpening = 2,
        stPlaying = 3,
        stSingleStep = 4,
        stPaused = 5,
        stWindBack = 7,
        stWindForward = 8,
        stSeeking = 9,
        stReopening = 10,
        stWaitingForCues = 11
    };
    // Worker commands (the packet's number).
    enum Command {
        cmdStop = 1,
        cmdOpen = 2,
        cmdTick = 3,
        cmdSingleStep = 4,
        cmdPause = 5,
        cmdResume = 6,
        cmdWindBack = 7,
        cmdWindForward = 8,
        cmdSeek = 9,
        cmdReopen = 10,
        cmdCuesDone = 12,
        cmdBlockLength = 14
    };
    // Notifications from the worker to the main thread (code; the value follows).
    enum Notification {
        ntStopped = 0,
        ntStarted = 3,
        ntFailed = 13,
        ntBlockFrames = 14,
        ntCuePoints = 15,
        ntProgress = 17,
        ntPosition = 18
    };
    // The replay's special steps of ExecuteCuePoint.
    enum {
        cueInsert = -1,
        cueRemove = -2,
        cueReset = -3
    };
    static constexpr unsigned kReadBufferBytes = 150000;
    static constexpr unsigned kMaxPendingCues = 50;
    static constexpr int kRecentFiles = 6;
    static constexpr int kCommandKinds = 6;

    // Codes of the monitor link: 1 start (direct output), 2 end (direct), 3 block, 4 paused flag,
    // 5 show the monitor, 6 start (no direct output), 7 end (no direct output).
    using MonitorLink = std::function<void(int code, CTypedSignal<uint32_t> const* signal)>;

    // The playback settings the options dialog edits.
    struct Options {
        int typeOverride = 0;
        CString typeText;
        int benchOverride = 0;
        CString benchText;
        int serialOverride = 0;
        CString serialText;
        int timestampOverride = 0;
        CString timestampText;
        int noLearning = 1;
        int noArchive = 1;
        int noRecording = 1;
        int blockSpsCommands = 1;
        int directMonitor = 1;
        int calibFromWave = 1;
        bool calibSourceChanged = false;
        int logCuePoints = 0;
    };

    CWavPlayerModuleT();
    ~CWavPlayerModuleT() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialCreate() override;
    long OnSpecialShutdown() override;
    long OnSpecialFileSave() override;
    void LookupParams(int mode) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;

    // ---- Main thread ----
    // Reads (1) or writes (2) the settings.
    void LookupSettings(int mode);
    // The remote-control command: 1, or 2 when a given file is not a readable wave file.
    long OnRemoteControl(int code, CString const& text);
    // The start button: a folder path collects its wave files; false when nothing started.
    bool OnStartStop(bool start);
    void OnPause(bool paused);
    void SingleStep() { SendWorker(cmdSingleStep); }
    void WindBack() { SendWorker(cmdWindBack); }
    void WindForward() { SendWorker(cmdWindForward); }
    // A cue-point menu choice: ids of 100 and above seek to that sample, others to sample 0.
    void GoToEvent(unsigned id);
    void SetLoop(bool loop);
    // The window closes: the replay stops and its publications are withdrawn.
    void CloseWindow();
    bool PrepareFile(CString const& path, bool reloadProperties, bool report);
    static bool CheckWaveFile(CString const& path, bool report);
    void AddRecentFile(CString const& path);
    // A recent-files menu choice (ids 100 to 105): the path of that position, when it is a
    // readable wave file, is taken as a playlist of one and prepared; false otherwise.
    bool ChooseRecentFile(unsigned id);
    // The browse dialog's start folder: "WavPlayerDirectory" of the status, then of the
    // application settings, else the current path's folder, else the first folder of the
    // settings' "WavPlayerArchiveFolders"; empty when none is known.
    CString BrowseFolder() const;
    // Files chosen in the browse dialog: each readable one (reported otherwise) joins a new
    // playlist and the first is loaded; false when none was taken.
    bool TakeChosenFiles(std::vector<CString> const& files);
    // An edited cell of the channel list: 1 the name, 2 the replacement id (a number above 0),
    // 3 the unit; false when the text is refused and nothing changed.
    bool EditChannelCell(unsigned channel, int column, CString const& text);
    // The last-run button: the last recorded file, when it exists, is taken as a playlist of one
    // and prepared; false when there is none or it is no readable wave file.
    bool ReplayLastRun();
    // The last-run button's tooltip: "Re-play last test run: " and the file name.
    CString LastRunTip() const;
    // The audio monitor button: code 5 to a linked monitor, else the simple player on the file.
    void ShowAudioMonitor();
    // The options dialog ended with OK: the speed applies at once, the block length at the next start.
    void ApplyOptions(unsigned blockFrames, bool swap, int speedSetting, bool autoPlayback);
    void SetPlaybackSpeed();
    // Starts the outside wave editor named in the settings on the current file; false when it
    // could not be started.
    bool OpenInWaveEditor();
    // Executes a recorded cue point (special 0) or the Insert, Remove or Reset step.
    void ExecuteCuePoint(AudioFile::CuePointInfo const* cue, int special);
    // The items of the cue-point menu: "Start" (7), then each test-step cue point by its sample.
    struct MenuItem {
        CString text;
        unsigned id = 0;
    };
    std::vector<MenuItem> const& CuePointMenu() const { return m_cueMenu; }
    void RebuildCuePointMenu();

    // An audio monitor installs its callable here; empty to remove it.
    void SetMonitorLink(MonitorLink link) { m_monitorLink = std::move(link); }
    bool HasMonitorLink() const { return static_cast<bool>(m_monitorLink); }

    // ---- State for the window and the tests ----
    CString const& WavePath() const { return m_path; }
    void SetWavePath(CString const& path) { m_path = path; }
    std::vector<CString> const& Playlist() const { return m_playlist; }
    int PlaylistIndex() const { return m_playlistIndex; }
    CString const& PlaylistCounter() const { return m_playlistCounter; }
    unsigned Cycles() const { return m_cycles; }
    CString const& CycleText() const { return m_cycleText; }
    std::vector<CString> const& RecentFiles() const { return m_recent; }
    bool Looping() const { return m_loop; }
    bool StartChecked() const { return m_startChecked; }
    bool PauseChecked() const { return m_pauseChecked; }
    bool Playing() const { return m_playingEvent.Lock(0); }
    int Progress() const { return m_progress; }
    unsigned PositionSample() const { return m_positionSample; }
    int WorkerState() const { return m_state.load(); }
    float SpeedFactor() const { return m_speedFactor.load(); }
    float Load() const { return m_load.load(); }
    unsigned BlockFrames() const { return m_blockFramesSetting; }
    int SpeedSetting() const { return m_speedSetting; }
    bool SwapChannels() const { return m_swapSetting; }
    bool AutoPlayback() const { return m_autoPlayback; }
    void SetAutoPlayback(bool on) { m_autoPlayback = on; }
    bool CommandKind(int i) const { return m_kinds[static_cast<size_t>(i)]; }
    void SetCommandKind(int i, bool on) { m_kinds[static_cast<size_t>(i)] = on; }
    bool* CommandKinds() { return m_kinds.data(); }
    Options& PlaybackOptions() { return m_options; }
    CAudioFile& InfoFile() { return m_infoFile; }
    std::vector<AudioFile::CAudioChannelProps>& ChannelProps() { return m_props; }
    unsigned ChannelCount() const { return m_channelCount; }
    // Counts the reloads of the channel properties, so that the window knows when to refill.
    unsigned ChannelsReloaded() const { return m_channelsReloaded; }

    // Sample conversion factors of the integer formats.
    static constexpr float kInt16Scale = 3.0518509e-05f;     // 1/32767
    static constexpr float kSwapScale = 3.0517578125e-05f;   // 2^-15, swapped stereo
    static constexpr float kInt24Scale = 1.1920929e-07f;     // 2^-23
    static constexpr float kInt32Scale = 4.6566128731e-10f;  // 2^-31

    // The speed factor of a speed setting (−1 to 8); others give 1.0.
    static float SpeedFactorOf(int setting);
    // The options dialog's speed label of a slider position (setting + 1, 0 to 9).
    static CString SpeedLabel(int position);
    // The options dialog's block sizes for a rate: frames and "%u (%5.3f s)", " «" marking the
    // file's own block length.
    static std::vector<std::pair<unsigned, CString>> BlockSizeChoices(unsigned rate, unsigned sourceBlock);
    // Before the options dialog shows: the file's type, bench and serial into the texts whose
    // override is off, its time stamp (or the current time) into the time-stamp text; a file
    // without cue points switches the automatic test cycle off.
    void FillOptionsFromFile();
    // Converts `frames` frames of the file's format into the 32-bit output values (floats in the
    // channels' units, raw words for coded 32-bit channels). Swap: 16-bit stereo, the channels
    // exchanged and not calibrated.
    static void ConvertBlock(CAudioFile const& file, char const* source, unsigned frames, bool swap, uint32_t* out);

private:
    long OnRemoteControlCb(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    void SendWorker(int command, int key = 0, wchar_t const* text = nullptr);
    void Notify(int code, int value);
    void OnNotification(CSimpleDataPacket const& packet);
    void RefreshWindow();
    void Dispatch(wchar_t const* command, unsigned long number, intptr_t data, wchar_t const* text);
    void FlowCommand(int code, int parameter, wchar_t const* text);
    bool SetPlaybackFlags();
    bool StartPlayback();
    void WithdrawPublications();
    void EndPlayback();
    void OnFileEnded();
    void RestartFile();
    bool PlayNextFile();
    bool MapChannels(std::vector<CString>& unknown);
    void WriteArchiveInfo();
    void SetPlaylistCounter();
    void TakeTimestamp();
    // A readable wave file becomes the path and a playlist of one, prepared; false otherwise.
    bool TakeSingleFile(CString const& path);
    void StopReplay();

    // ---- Worker thread ----
    void OnThreadStartup(unsigned long threadId) override;
    void OnThreadShutdown() override;
    void OnWorkerPacket(CSimpleDataPacket const& packet);
    void OnTimerTick();
    void ProcessState();
    void PlayBlock();
    void OpenFile();
    void StopFile();
    void ReportWindPosition();
    bool CollectCuePoints();
    void RearmCuePoints(unsigned fromSample, bool inclusive);
    unsigned SetupOutputSignal(unsigned frames);
    void SendBlocks(unsigned frames, char const* source, int bytes);

    // Main-thread side.
    CThreadHead* m_threadHead = nullptr;
    CtOutputWire* m_outputWire = nullptr;
    Options m_options;
    std::array<bool, kCommandKinds> m_kinds{{true, true, false, true, true, true}};
    bool m_autoPlayback = true;
    unsigned m_blockFramesSetting = 4096;
    int m_speedSetting = 4;
    bool m_swapSetting = false;
    CAudioFile m_infoFile;
    std::vector<AudioFile::CAudioChannelProps> m_props;
    unsigned m_channelCount = 2;
    unsigned m_channelsReloaded = 0;
    CString m_path;
    std::vector<CString> m_playlist;
    size_t m_playlistPos = 0;
    int m_playlistIndex = 0;
    CString m_playlistCounter{L"OK"};
    unsigned m_cycles = 0;
    CString m_cycleText;
    std::vector<CString> m_recent;
    std::vector<MenuItem> m_cueMenu;
    bool m_loop = false;
    bool m_startChecked = false;
    // A stop was sent to a playing worker and its end is not yet handled; a start asked for meanwhile.
    bool m_stopping = false;
    bool m_startAfterStop = false;
    bool m_pauseChecked = false;
    // A replay is published (from SetPlaybackFlags to its withdrawal).
    bool m_published = false;
    // The Insert step of the file now playing was sent: its Remove step is due at its end.
    bool m_inserted = false;
    int m_progress = 0;
    unsigned m_positionSample = 0;
    MonitorLink m_monitorLink;

    // Shared with the worker.
    mutable CEvent m_playingEvent{FALSE, TRUE};
    CQueuedTimer m_timer;
    CSimpleCallbackDataPacket m_commandPacket;
    CSimpleCallbackDataPacket m_tickPacket;
    CSimpleCallbackDataPacket m_notifyPacket;
    std::atomic<float> m_speedFactor{1.0f};
    std::atomic<float> m_load{0.0f};
    std::atomic<bool> m_swap{false};
    std::atomic<bool> m_autoPlaybackWorker{true};
    std::atomic<bool> m_directMonitor{true};
    std::atomic<int> m_state{stIdle};
    // Written by the worker before notification 15, read by the main thread while the worker waits.
    std::array<AudioFile::CuePointInfo, kMaxPendingCues> m_pending{};
    unsigned m_pendingCount = 0;
    long long m_perfFrequency = 0;
    double m_msPerTick = 0.0;

    // Worker side.
    std::unique_ptr<CAudioFile> m_workerFile;
    std::unique_ptr<CTrain> m_train;
    CString m_openName;
    std::vector<char> m_readBuffer;
    int m_lastRead = 0;
    unsigned m_blockBytes = 0;
    unsigned m_blockFrames = 4096;
    unsigned m_blockMs = 125;
    std::list<AudioFile::CuePointInfo*>::const_iterator m_nextCue;
    bool m_cueValid = false;
    std::unique_ptr<CTypedSignal<uint32_t>> m_signal;
    std::vector<uint32_t> m_samples;
    unsigned m_samplePos = 0;
    unsigned m_seekTarget = 0;
    unsigned m_progressStep = 0;
    unsigned m_progressBytes = 0;
};
