#pragma once
// CVyrWavRecorder, the wave recorder: a processing module that writes the float samples arriving
// on its input into WAV measurement files while test runs go on, marks test-run events as cue
// points, and keeps, deletes or renames each file by its keep rules. CWaveRecPropSheet holds the
// user settings of its four pages; its windows live in a window library.

#include "audio/AudioFile.h"
#include "audio/WavRecCompressor.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Signalieee32.h"

#include "platform/core/Time.h"

#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <vector>
#include "audio/SondrelExport.h"

class CCmdUI;
class CMenu;
class CVyrWavRecorder;

namespace sondrel {

// The recorder's windows, filled by the window library while it is loaded: the property sheet
// and the context menu. Without them the settings stay in the sheet's state. Main thread only.
class SONDREL_EXPORT WavRecorderWindows {
public:
    virtual ~WavRecorderWindows() = default;
    // Shows the sheet modeless; an open sheet comes to the front.
    virtual void ShowSheet(CVyrWavRecorder& recorder) = 0;
    virtual bool SheetVisible(CVyrWavRecorder const& recorder) const = 0;
    // The open pages show the recorder's state again (status, counts, lock, channels).
    virtual void RefreshSheet(CVyrWavRecorder& recorder) = 0;
    // "Debug Verbose" at the top (menu's first id + 1), "Keep ALL recordings" (+ 2) and
    // "Compressed wave files..." (+ 3) appended, the first two checked while on; returns 3.
    virtual int BuildMenu(CMenu* menu, bool debugVerbose, bool keepAll) = 0;
    virtual void SetCommandCheck(CCmdUI* ui, bool checked) = 0;
    // The recorder ends: its sheet goes with it.
    virtual void Forget(CVyrWavRecorder const& recorder) = 0;
};

// Registers the implementation (null removes it).
SONDREL_EXPORT void RegisterWavRecorderWindows(WavRecorderWindows* windows);
SONDREL_EXPORT WavRecorderWindows* GetWavRecorderWindows();

}  // namespace sondrel

// The settings of the recorder's pages and the state they show.
class SONDREL_EXPORT CWaveRecPropSheet {
public:
    struct Record {
        int recordingOn = 0;
        CString status = L"(Ready)";
        int recordNextN = 0;
        int n = 0;
        int remaining = 0;
        int lastResult = 0;
        std::function<void()> applyCallback;
    };
    struct Options {
        int startWithFirstStep = 1;
        int onlyWhileMeasuring = 0;
        int separateSteps = 0;
        int separateGears = 0;
        int delayedStart = 0;
        float delaySeconds = 0.0f;
        int keepNotOk = 0;
        int keepEveryXth = 0;
        int x = 0;
        int remainingRuns = 0;
        int keepTypes = 0;
        CString typeText;
        std::vector<CString> types;
    };
    struct Files {
        CString baseDirectory;
        int createSubfolders = 1;
        CString notOkFolder;
        CString okFolder;
        CString baseName;
        unsigned nameFlags = 14;
        int atfx = 0;
        unsigned maxRecTime = 0;
        CString maxRecTimeText;
        float maxDirSizeGb = 50.0f;
    };

    Record record;
    Options options;
    Files files;
    AudioFile::CAudioChannelPropsList channels;
    bool locked = false;

    // The option bits of the recorder (1, 2, 8, 16, 32) from the options page.
    int OptionFlags() const;
    // Cuts the type text at " ,;" into the list and joins it again with "; ".
    void NormaliseTypeList();
    bool HasType(CString const& type) const;
    // Options page apply: the type list normalised, keep-every-x-th cleared for x below 2.
    void ApplyOptions();
    // Files page apply: no name part chosen means the time stamp alone.
    void ApplyFiles();
    // The status text of the record page for a code of the recorder.
    void ShowStatus(int code, float value);
    // The stored per-channel choices survive a new channel list with the same signal ids.
    void MergeChannels(AudioFile::CAudioChannelPropsList const& signalChannels);
    bool IsRecorded(unsigned index, bool specialRun) const;
    unsigned CountRecorded(bool specialRun) const;
    // The pages' own keys: base directory, name construction, channel choices.
    void LookupFiles(int mode, wchar_t const* moduleName);
    void LookupChannels(int mode, wchar_t const* moduleName);
};

class SONDREL_EXPORT CVyrWavRecorder : public CProcModuleBase {
    DECLARE_DYNCREATE(CVyrWavRecorder)
public:
    CVyrWavRecorder();
    ~CVyrWavRecorder() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialShutdown() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;
    // Below 1: checked while the sheet is visible; 1: checked while record-next-n is on.
    void OnUpdateUserIfCommand(int id, CCmdUI* ui) override;
    int BuildContextMenu(CMenu* menu) override;
    // 1 debug verbose, 2 keep all recordings (toggled), 3 the compressed files.
    void ProcessContextMenu(int item) override;
    void LookupParams(int mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    CWaveRecPropSheet& Sheet() { return m_sheet; }
    // The lock that guards the sheet's state against the worker thread; the windows hold it
    // while they read or change that state.
    std::unique_lock<std::recursive_mutex> LockSheet() { return std::unique_lock<std::recursive_mutex>(m_lock); }
    bool DebugVerbose();
    bool KeepAllRecordings();
    unsigned RecordedChannelCount();
    // The compressor of kept recordings, with its dialog. Main thread.
    CVyrWavRecCompressor& Compressor() { return m_compressor; }
    // Applies the settings of any page (main thread).
    void SettingsApplied();
    // The record page's record-next-n switch was applied (main thread).
    void ApplyRecordNextN();
    // Runs the folder clean-up now (main thread).
    void CleanUpFolders();

    // State for the tests and the windows, under the lock.
    int State();
    CString CurrentPath();
    unsigned long long MaxSamplesPerFile();
    unsigned SampleRate();

protected:
    void OnTrainData(CTrain const& train) override;

private:
    enum WriteKind {
        writePlain = 0,
        writeFadeIn = 1,
        writeFadeOut = 2
    };

    long OnInsertCandidateCommand(unsigned long, void const*, wchar_t const*, void const*);
    long OnRemoveCandidateCommand(unsigned long number, void const*, wchar_t const*, void const*);
    long OnRecorderCommand(unsigned long number, void const*, wchar_t const*, void const*);

    void BeginTestRun();
    bool KeepRules(bool atStop);
    bool OpenNewFile();
    CString BuildFileName();
    CString UniqueName(CString const& path, CString const& current);
    void Stop(bool discard);
    void DeletedAfterStop();
    void SetMetadata();
    void PublishLastFileName();
    void SendPacket(int code, int value, wchar_t const* text = L"");
    void StatusBar(unsigned state);
    void Debug(wchar_t const* format, ...);
    void RefreshWindows();

    void TakeOverSignal(CSignalieee32 const& signal);
    bool StartRecording();
    void ComputeLimits();
    void AppendBlock(CSignalieee32 const& signal);
    bool WriteBuffer(WriteKind kind);
    void AddCue(AudioFile::CuePointInfo const& cue);
    void StateCuePoints();
    void MoveLastModeCue();
    void SetWaitingForMode(bool on);
    void SetWaitingForMeasurement(bool on);
    void WaitChanged();
    bool NewFileForStep();

    std::recursive_mutex m_lock;
    unsigned m_cleanUpCallback = 0;
    CWaveRecPropSheet m_sheet;
    CAudioFile m_file;
    CAudioFile m_exportFile;
    CVyrWavRecCompressor m_compressor;
    CString m_canChannelName;
    CString m_resultTexts[4];  // results 1, 0, 2, 3

    bool m_testRunActive = false;
    int m_currentMode = -1;
    int m_currentGear = -1;
    bool m_playbackBlocked = false;
    int m_state = 0;
    bool m_waitingForMeasurement = false;
    bool m_waitingForMode = false;
    int m_modeAtWaitStart = -1;
    bool m_gearShiftActive = false;
    int m_optionFlags = 0;
    float m_startDelay = 0.0f;
    int m_nextNRemaining = 0;
    int m_everyNthCountdown = 0;
    AudioFile::CAudioChannelPropsList m_signalChannels;
    bool m_channelSubset = false;
    CString m_currentPath;
    CString m_baseDirectory;
    bool m_baseIsFallback = false;
    CString m_sortingFolder;
    int64_t m_insertTime = 0;
    CString m_bench, m_type, m_serial;
    bool m_benchOverridden = false;
    bool m_specialRun = false;
    int m_recordingsInRun = 0;
    std::list<int> m_modesRecorded;
    std::set<int> m_gearsRecorded;
    CString m_modeNames;
    CString m_gearNames;

    std::vector<float> m_buffer;
    unsigned m_bufferDepth = 15;
    unsigned m_blocksInBuffer = 0;
    unsigned m_signalChannelCount = 0;
    unsigned m_recordedChannelCount = 0;
    unsigned m_sampleRate = 100000;
    unsigned m_blockLength = 0;
    unsigned m_floatsPerBlock = 0;
    std::vector<float> m_gains;
    std::vector<int> m_treatment;
    unsigned long long m_maxSamples = 4194304;
    int m_maxFileSizeMiB = 4000;
    unsigned m_samplesWritten = 0;
    unsigned m_endPosition = 0;
    unsigned m_lastCuePosition = 0;
    unsigned m_pauseSamples = 0;
    int m_modeMeasureDelta = 0;
    AudioFile::CuePointInfo m_lastModeCue;
    bool m_debugVerbose = false;
    bool m_keepAll = false;
    unsigned m_signalId = 0;
    CSignalieee32 m_signal;
};
