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
    void SetSource(CAudioFile const* file);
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
    // "%d-%02d\%02d-%02d\": week-based year, calendar week, month and day of the time.
    static CString WeekDayFolder(CTime time);
    // The entries of the rate list for a source rate: value 0 "(unchanged)" first.
    static std::vector<std::pair<unsigned, CString>> RateChoices(unsigned sourceRate);

private:
    void Job();
    void SwitchOff(CTimeSpan span);

    Settings m_settings;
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
