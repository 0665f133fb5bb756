#pragma once
// The operator side of a collector: its settings (kept here, read and stored by the collector),
// its progress and the last measurement written, and its log book, a text file per 24 hours in a
// log folder to which the collector appends what went wrong. The window (dialog 3000, "Collector")
// comes from HolletUi through the library's window hook; without it the object works headless
// and showing it only reports.
//
// Threads: the main thread.

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include "production-database/HolletExport.h"

class CCollectorBase;
class CDatabaseSettingsModule;

class HOLLET_EXPORT CProdDbCollectorDialog {
public:
    CProdDbCollectorDialog(CCollectorBase* collector, CDatabaseSettingsModule* settings, CString* inbox);
    virtual ~CProdDbCollectorDialog();
    CProdDbCollectorDialog(const CProdDbCollectorDialog&) = delete;
    CProdDbCollectorDialog& operator=(const CProdDbCollectorDialog&) = delete;

    // Takes the collector's inbox and shows the window (or brings it forward).
    void ShowDialog();
    void SetDialogTitle(const CString& title);
    const CString& DialogTitle() const { return m_title; }
    // The "Letzte Daten" fields; the time shown as day.month.year and time of day.
    void ShowLastMeasurement(const CString& type, const CString& serial, int repetition, const CString& bench,
                             CTime time, const CString& result);
    void SetLastProcessedFile(const CString& file);

    void SetFileProgressRange(unsigned short range);
    void StepFileProgress();
    void SetEntryProgressRange(unsigned short range);
    void StepEntryProgress();
    void ResetProgress();

    // Appends the text unchanged to the current log file when the log book is on; a file is
    // started at the first line and when 24 hours have passed since the current one began.
    void WriteLogLine(const CString& text);
    // The next line goes into a file named for today in the log folder.
    void StartNewLogFile();
    const CString& LogFilePath() const { return m_logFilePath; }

    // The window's actions: button 3006 switches verbose output (messages sea
    // "CollectorVerbose"); OK takes the window's values, marks the settings changed and hands
    // the inbox to the collector; Cancel only hides.
    void ToggleVerbose();
    void OnOK();
    void OnCancel();
    void OpenDatabaseSettings();
    // Window state, kept by the window library.
    void SetDisplayed(bool displayed) { m_displayed = displayed; }
    bool Displayed() const { return m_displayed; }
    bool SettingsChanged() const { return m_settingsChanged; }
    void ClearSettingsChanged() { m_settingsChanged = false; }

    unsigned short FileProgressRange() const { return m_fileRange; }
    short FileProgressPosition() const { return m_filePosition; }
    unsigned short EntryProgressRange() const { return m_entryRange; }
    short EntryProgressPosition() const { return m_entryPosition; }
    CCollectorBase* Collector() const { return m_collector; }

    // The values behind the controls.
    CString m_resultText;
    CString m_inboxText;
    CString m_lastProcessedFile;
    int m_repetition = 0;
    CString m_bench;
    CString m_serial;
    CString m_type;
    CString m_time;
    int m_keepInBackup = 0;
    int m_archivesPerRound = 20;
    CString m_logFolder{L"Logbuch\\"};
    int m_writeLogBook = 1;
    int m_keepInGarbage = 0;
    int m_verbose = 0;
    int m_pause = 0;
    unsigned int m_codePage = 0;

private:
    void Refresh();

    CCollectorBase* m_collector;
    CDatabaseSettingsModule* m_settingsModule;
    bool m_displayed = false;
    bool m_settingsChanged = false;
    unsigned short m_fileRange = 20;
    short m_filePosition = 0;
    unsigned short m_entryRange = 1;
    short m_entryPosition = 0;
    CString* m_inbox;
    CString m_title;
    CString m_logFilePath;
    CTime m_logFileStarted{0};
};
