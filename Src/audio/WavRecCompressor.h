#pragma once
// CVyrWavRecCompressor makes a reduced copy of every recording the wave recorder keeps: chosen
// channels, optionally at a lower rate, as 16-bit integers or unscaled values, in a folder tree
// sorted by calendar week and day, test bench and result. The copy runs on the main thread or on
// a thread of its own; the compressor also keeps its folder below a size.

#include "audio/AudioFile.h"
#include "audio/KanalKonverter.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <atomic>
#include <set>
#include <thread>
#include "audio/SondrelExport.h"

class CVyrWavRecCompressor;

namespace sondrel {

// The compressor's dialog, filled by the window library while it is loaded. Main thread only.
class SONDREL_EXPORT CompressorWindows {
public:
    virtual ~CompressorWindows() = default;
    // Shows the dialog modeless; a shown dialog takes the settings again and comes to the front.
    virtual void Show(CVyrWavRecCompressor& compressor) = 0;
    // The recorder's recording switch changed: the open dialog's enabled states follow.
    virtual void RefreshStates(CVyrWavRecCompressor& compressor) = 0;
    virtual void Forget(CVyrWavRecCompressor const& compressor) = 0;
};

SONDREL_EXPORT void RegisterCompressorWindows(CompressorWindows* windows);
SONDREL_EXPORT CompressorWindows* GetCompressorWindows();

}  // namespace sondrel

class SONDREL_EXPORT CVyrWavRecCompressor {
public:
    // The settings the dialog edits.
    struct Settings {
        bool active = false;
        int parallel = 0;
        CString folder;
        int weekDayFolders = 0;
        int benchFolder = 0;
        int resultFolders = 0;
        unsigned maxFolderGb = 0;
        int newRate = 0;
        int sixteenBit = 0;
        int realValues = 0;
        std::set<int> channels;
    };

    CVyrWavRecCompressor();
    ~CVyrWavRecCompressor();
    CVyrWavRecCompressor(CVyrWavRecCompressor const&) = delete;
    CVyrWavRecCompressor& operator=(CVyrWavRecCompressor const&) = delete;

    void LookupParams(int mode);
    // The recorder's recording file, kept for its rate and channels (the dialog's selection).
    void SetSource(CAudioFile* file);
    CAudioFile* Source() const { return m_sourceFile; }
    // The recorder's recording switch.
    void SetRecorderRecording(bool on);
    bool RecorderRecording() const { return m_recorderRecording; }
    // Shows the dialog (when the window library is loaded).
    void Show();

    // ---- The dialog's side, main thread ----
    // The converter restarted on the source and a selection proposed when none is kept; the
    // items the selector offers. Empty while a job runs or without a source.
    std::vector<CKanalKonverter::Choice> PrepareSelection();
    // The selector's choice becomes the channel set; 16 bit is cleared when no longer possible.
    void TakeSelection(std::set<int> const& selection);
    bool SixteenBitPossible() const { return m_shortPossible; }
    // Apply: active, the switch-off cleared, the chosen rate (0 or above the source's rate gives
    // the source's rate), the folder with a trailing separator.
    void Apply(bool active, unsigned chosenRate);
    // Main thread, for a kept recording.
    void Compress(CString const& path);
    void LimitFolder();
    // Waits for a parallel job.
    void WaitForJob();

    Settings& Config() { return m_settings; }
    bool JobRunning() const { return m_running.load(); }
    bool SwitchedOff() const { return m_switchedOff; }
    CTimeSpan SwitchOffSpan() const { return m_switchOffSpan; }
    // The last copy's sorting folder and final name.
    CString const& SortingFolder() const { return m_sorting; }
    CString const& LastTarget() const { return m_lastTarget; }
    unsigned SourceRate() const { return m_sourceRate; }
    // "%d-%02d\%02d-%02d\": calendar year, calendar week, month and day of the time.
    static CString WeekDayFolder(CTime time);
    // The entries of the rate list for a source rate: value 0 "(unchanged)" first.
    static std::vector<std::pair<unsigned, CString>> RateChoices(unsigned sourceRate);

private:
    void Job();
    void SwitchOff(CTimeSpan span);

    Settings m_settings;
    CAudioFile* m_sourceFile = nullptr;
    bool m_recorderRecording = false;
    bool m_shortPossible = true;
    unsigned m_sourceRate = 0;
    bool m_switchedOff = false;
    CTime m_switchOffTime;
    CTimeSpan m_switchOffSpan;
    CAudioFile m_reader;
    CAudioFile m_writer;
    CKanalKonverter m_converter;
    unsigned m_rate = 0;
    CString m_source;
    CString m_sorting;
    CString m_lastTarget;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
