#pragma once
// The log files. Records 0 to 4 belong to the output window's tabs, record 5 is the common file;
// each message the output window lists is handed to WriteEntry with its tab and style and
// appended (UTF-8) to the common file and, where set, to the tab's own file. Files are started
// anew on request, on a new day, beyond a size limit or at program start; the old file is kept
// under a name with its date and time, and the oldest of those go beyond a total size. The
// settings live in the application sea; their dialog (CLogfileDialog) edits the protected
// settings and applies them. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/LockedAppendFile.h"
#include "platform/core/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include "main-application/SonvaraMainEngineExport.h"

class CSeaBase;

class SONVARAMAINENGINE_EXPORT CLogfileWriter {
public:
    static constexpr int kTabRecords = 5;
    static constexpr int kCommonRecord = 5;

    struct LogTarget {
        bool toCommonFile = true;
        uint32_t minLevel = 1;
        bool ownFile = false;
        std::unique_ptr<platform::CLockedAppendFile> file;
        CString path;
    };

    // Local time and the millisecond tick count; tests move both.
    struct Clock {
        std::function<SYSTEMTIME()> localTime;
        std::function<DWORD()> tickCount;
    };

    CLogfileWriter();
    ~CLogfileWriter();
    CLogfileWriter(const CLogfileWriter&) = delete;
    CLogfileWriter& operator=(const CLogfileWriter&) = delete;

    // With a registry the log files are on: the settings are read and the files opened; with
    // none every file is closed.
    void SetSeaBase(CSeaBase* seaBase);
    // True when the text was written into at least one file and every write succeeded.
    bool WriteEntry(const wchar_t* text, int tab, unsigned int style);
    void CheckNewFile();
    void StartNewFiles();
    // The option "Start a new file at program restart".
    bool NewFileAtRestart() const { return m_newAtStart != 0; }

    void SetClock(Clock clock);

    // The settings, for the dialog and for tests.
    const LogTarget& Target(int record) const { return m_targets[static_cast<size_t>(record)]; }
    const CString& Folder() const { return m_folder; }
    const CString& BaseName() const { return m_baseName; }
    unsigned int MaxFileSizeKb() const { return m_maxFileSizeKb; }
    unsigned int MaxTotalSizeMb() const { return m_maxTotalSizeMb; }

    // The name of a record's file (without folder): base, tab label, platform name and box
    // serial, cleaned for the file system, and ".txt".
    CString FileName(int record) const;
    // The archive name of a path for a modification time: the path without ".txt", then
    // "_%Y-%m-%d %H.%M" and ".txt".
    static CString ArchiveName(const CString& path, const CTime& modified);

protected:
    // Mode 3 reads the settings from the application sea, mode 2 writes them there.
    void LookupSettings(int mode);
    bool OpenLogFile(int record, bool startNew);

    std::array<LogTarget, 6> m_targets;
    CSeaBase* m_seaBase = nullptr;
    CString m_folder;
    CString m_baseName;
    unsigned int m_maxFileSizeKb = 250;
    unsigned int m_maxTotalSizeMb = 1;
    int m_timeStamps = 1;
    int m_milliseconds = 0;
    int m_flushEach = 0;
    int m_withDate = 0;
    int m_newEachDay = 0;
    int m_newAtStart = 0;

private:
    void ArchiveLogFile(int record);
    void PruneArchives(int record) const;
    bool IsFileTooLarge(const CString& path) const;
    void CloseAll();
    void FlushRecord(int record);
    CString TimeStamp() const;
    int Today() const;

    unsigned int m_flushIntervalS = 10;
    int m_useBoxSerial = 0;
    int m_day = 0;
    DWORD m_lastFlush = 0;
    Clock m_clock;
};
