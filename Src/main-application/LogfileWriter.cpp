/*
 * Appends output messages to per-tab log files and a shared one, and retires files that are too
 * old or too large. SetSeaBase loads the settings and opens the files, and until then WriteEntry
 * finds nothing open and returns false. CheckNewFile and StartNewFiles both go through
 * OpenLogFile, which closes a file, has it archived if needed and opens its path again. Archiving
 * first prunes older archives and then renames the closed file. All records share one folder, one
 * day marker and one flush time.
 */
#include "main-application/LogfileWriter.h"

#include "main-application/SonvaraEngineStrings.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/DateTimeFormat.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cwchar>
#include <set>
#include <vector>

namespace {

// Passed to the sea's lookup calls as their mode, so one list of calls in LookupSettings both
// stores and loads.
constexpr int kLookupWrite = 2;
constexpr int kLookupRead = 3;
// Files below this size are not worth keeping as archives.
constexpr uint64_t kSmallestArchive = 5;
// Further archives of the same minute get " (2)", " (3)", ... up to this number.
constexpr int kMaxArchiveVariants = 100;

wchar_t const* const kPathKey = L"LogFile-Path";
wchar_t const* const kOptionsKey = L"LogFile-Options";
wchar_t const* const kBoxSerialKey = L"LogFile-UseVyrBoxSerial";
wchar_t const* const kLevelsKey = L"LogFile-LevelSettings";

SYSTEMTIME SystemLocalTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

// Separators as the file system sees them, for comparing paths.
CString Comparable(CString path) {
    path.Replace(L'\\', L'/');
    return path;
}

}  // namespace

CLogfileWriter::CLogfileWriter() {
    m_baseName = SonvaraEngineLoadString(sonvara_engine_text::Output) + L"-Log";
    // By default record 2 goes only to its own file, while the other tabs go only to the common
    // one.
    m_targets[2].toCommonFile = false;
    m_targets[2].ownFile = true;
    // SetSeaBase opens only records with ownFile set, so the common record needs the flag too.
    m_targets[kCommonRecord].ownFile = true;
    for (LogTarget& target : m_targets)
        target.file = std::make_unique<platform::CLockedAppendFile>();
    // The clock must be in place before Today() below, because calling an empty std::function
    // throws.
    m_clock.localTime = &SystemLocalTime;
    m_clock.tickCount = [] { return GetTickCount(); };
    m_day = Today();
}

CLogfileWriter::~CLogfileWriter() { CloseAll(); }

// m_day still holds the old clock's day until SetSeaBase, CheckNewFile or StartNewFiles sets it
// again.
void CLogfileWriter::SetClock(Clock clock) { m_clock = std::move(clock); }

// CheckNewFile compares this value only for inequality, so a clock set back also counts as a new
// day.
int CLogfileWriter::Today() const { return Kalender::TagImJahr(CTime(m_clock.localTime())); }

void CLogfileWriter::CloseAll() {
    for (LogTarget& target : m_targets)
        target.file->Close();
}

// Files of the previous settings are closed before anything is read. With null the settings stay
// in memory, but nothing is open.
void CLogfileWriter::SetSeaBase(CSeaBase* seaBase) {
    CloseAll();
    m_seaBase = seaBase;
    if (seaBase == nullptr)
        return;
    // Set before the lookup, because LookupSettings passes the current m_folder in as the starting
    // value.
    m_folder = CSeaBase::DefaultLocalsPath();
    LookupSettings(kLookupRead);
    if (m_maxTotalSizeMb == 0)
        m_maxTotalSizeMb = 1;
    m_folder = FileIO::withSeparator(m_folder);
    // A file that cannot be opened shows its message and the loop goes on, so one failure does not
    // stop the other records.
    for (int record = 0; record <= kCommonRecord; ++record)
        if (m_targets[record].ownFile)
            OpenLogFile(record, false);
    m_day = Today();
}

// Without an application sea both modes do nothing and the members keep their values.
void CLogfileWriter::LookupSettings(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // Works on a copy, so that writing the relative form does not change the absolute m_folder in
    // use.
    CString folder = m_folder;
    if (mode == kLookupWrite)
        FileIO::makePathRelative(folder, CSeaBase::DefaultPath());
    sea->LookupString(mode, kPathKey, folder, 0);
    if (mode == kLookupRead) {
        FileIO::makePathAbsolute(folder, CSeaBase::DefaultPath());
        m_folder = folder;
    }
    // The last argument is the position within the key: the path key holds the folder at 0, the
    // base name at 1 and the size limit at 2.
    sea->LookupString(mode, kPathKey, m_baseName, 1);
    sea->LookupInt(mode, kPathKey, m_maxFileSizeKb, 2);
    sea->LookupInt(mode, kOptionsKey, m_maxTotalSizeMb, 0);
    sea->LookupInt(mode, kOptionsKey, m_timeStamps, 1);
    sea->LookupInt(mode, kOptionsKey, m_milliseconds, 2);
    sea->LookupInt(mode, kOptionsKey, m_flushEach, 3);
    sea->LookupInt(mode, kOptionsKey, m_withDate, 4);
    sea->LookupInt(mode, kOptionsKey, m_flushIntervalS, 5);
    sea->LookupInt(mode, kOptionsKey, m_newEachDay, 6);
    sea->LookupInt(mode, kOptionsKey, m_newAtStart, 7);
    sea->LookupInt(mode, kBoxSerialKey, m_useBoxSerial, 0);

    if (mode == kLookupWrite) {
        // Writing replaces the whole list with one line for each tab. The common record's flags
        // are not stored.
        CResourceList list(sea, kLevelsKey);
        list.RemoveAll();
        for (int record = 0; record < kTabRecords; ++record) {
            CResourceEntry* line = list.AddLineTail();
            line->SetBool(m_targets[record].toCommonFile, 0);
            line->SetInt(static_cast<int>(m_targets[record].minLevel), 1);
            line->SetBool(m_targets[record].ownFile, 2);
        }
        return;
    }
    const CResourceSea* readOnly = sea;
    CResourceList list(readOnly, kLevelsKey);
    int record = 0;
    // The line's position is the record number. Records without a line keep their current values,
    // and lines after the fifth are ignored.
    for (bool more = list.GotoHead(); more && record < kTabRecords; more = list.GotoNext(), ++record) {
        CResourceEntry* line = list.GetCurrentLine();
        LogTarget& target = m_targets[record];
        target.toCommonFile = line->GetBoolFb(0, target.toCommonFile);
        target.minLevel = static_cast<uint32_t>(line->GetIntFb(1, static_cast<int>(target.minLevel)));
        target.ownFile = line->GetBoolFb(2, target.ownFile);
    }
}

CString CLogfileWriter::FileName(int record) const {
    CString name = m_baseName;
    // Relies on the tab label ids being consecutive and in record order. The common record gets no
    // label, which keeps its name apart from the tabs' names.
    if (record < kTabRecords)
        name += L" " + SonvaraEngineLoadString(sonvara_engine_text::FirstTabLabel + static_cast<unsigned int>(record));
    name += L" " + McGetPlatformName();
    if (m_useBoxSerial != 0 && CSeaBase::MessagesSea() != nullptr) {
        const CString serial = CSeaBase::MessagesSea()->LookupGetString(mcVyrSystemSerial, 0, L"");
        if (!serial.IsEmpty())
            name += L" " + serial;
    }
    FileIO::sanitizeFileName(name);
    return name + L".txt";
}

// A file last changed at 14:07 gets a name ending in " 14.07.txt"; the dot stands in for a colon,
// which Windows file names do not allow. Two archives of one minute get the same name here, and
// ArchiveLogFile tells them apart.
CString CLogfileWriter::ArchiveName(const CString& path, const CTime& modified) {
    return path.Left(std::max(0, path.GetLength() - 4)) + modified.Format(L"_%Y-%m-%d %H.%M") + L".txt";
}

// Reaching the limit is enough: 250 KB means 256000 bytes or more. The cast comes before the
// multiplication so that a large setting does not overflow 32 bits.
bool CLogfileWriter::IsFileTooLarge(const CString& path) const {
    return FileIO::GetFileSize(path) >= static_cast<uint64_t>(m_maxFileSizeKb) * 1024u;
}

bool CLogfileWriter::OpenLogFile(int record, bool startNew) {
    LogTarget& target = m_targets[record];
    // The file has to be closed before ArchiveLogFile moves or deletes it by path.
    if (target.file->IsOpen()) {
        target.file->Flush();
        target.file->Close();
    }
    m_folder = FileIO::withSeparator(m_folder);
    // The path is built afresh at each opening, so a changed folder, base name or serial takes
    // effect here and not earlier.
    target.path = m_folder + FileName(record);
    const bool folderMade = FileIO::CreateFolder(m_folder);
    if (folderMade && FileIO::FileExists(target.path) && (startNew || IsFileTooLarge(target.path)))
        ArchiveLogFile(record);
    if (!folderMade || !target.file->Open(target.path)) {
        AfxMessageBox(SonvaraEngineLoadString(sonvara_engine_text::LogFileNotCreated) + target.path,
                      MB_OK | MB_ICONERROR);
        return false;
    }
    // One flush time serves all records, so opening any file restarts the interval for all of
    // them.
    m_lastFlush = m_clock.tickCount();
    return true;
}

void CLogfileWriter::ArchiveLogFile(int record) {
    const CString& path = m_targets[record].path;
    if (!FileIO::FileExists(path))
        return;
    if (FileIO::GetFileSize(path) < kSmallestArchive) {
        DeleteFileW(path);
        return;
    }
    // Pruning comes before the rename, so the file being archived now is not yet counted in the
    // total.
    PruneArchives(record);
    // An archive of the same minute is kept: the new one takes the next free variant of the name.
    const CString first = ArchiveName(path, FileIO::GetFileTime(path));
    CString archive = first;
    // If the plain name is taken, " (2).txt" is tried next, and so on up to " (100).txt".
    for (int variant = 2; FileIO::FileExists(archive) && variant <= kMaxArchiveVariants; ++variant)
        archive.Format(L"%s (%d).txt", first.Left(first.GetLength() - 4).GetString(), variant);
    // On failure the old file stays where it is, and OpenLogFile then goes on appending to it.
    if (FileIO::FileExists(archive) || !MoveFileW(path, archive))
        TRACE(L"CLogfileDialog: %s cannot be renamed\n", archive.GetString());
}

void CLogfileWriter::PruneArchives(int record) const {
    // Only files of no record are candidates: the live files of the other records match the
    // pattern too, and Linux would delete them while they are open.
    std::set<CString> live;
    // OpenLogFile has already closed this file, so the IsOpen test below would miss it.
    live.insert(Comparable(m_targets[record].path));
    for (const LogTarget& target : m_targets)
        if (target.file->IsOpen())
            live.insert(Comparable(target.path));
    struct Candidate {
        CString path;
        CTime modified;
        uint64_t size;
    };
    std::vector<Candidate> candidates;
    uint64_t total = 0;
    CFileFind find;
    // FindFile only starts the search; FindNextFile must run before the entry can be queried. Its
    // result tells whether another follows, so the last entry is still handled.
    for (BOOL more = find.FindFile(m_folder + m_baseName + L"*.txt"); more;) {
        more = find.FindNextFile();
        if (find.IsDirectory() || live.count(Comparable(find.GetFilePath())) != 0)
            continue;
        Candidate candidate{find.GetFilePath(), CTime(), find.GetLength()};
        find.GetLastWriteTime(candidate.modified);
        total += candidate.size;
        candidates.push_back(candidate);
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.modified < b.modified; });
    const uint64_t limit = static_cast<uint64_t>(std::max(1u, m_maxTotalSizeMb)) * 1024u * 1024u;
    // Oldest first: with a limit of 1 MB and three archives of 500 KB, deleting one brings 1500 KB
    // down to 1000 KB and the loop stops. A failed deletion leaves the total unchanged, so the
    // next oldest is tried.
    for (const Candidate& candidate : candidates) {
        if (total <= limit)
            break;
        if (DeleteFileW(candidate.path))
            total -= candidate.size;
    }
}

// Gives for example "14:07:09 ", or "14:07:09.045 " with milliseconds; the closing blank separates
// the stamp from the text.
CString CLogfileWriter::TimeStamp() const {
    const SYSTEMTIME now = m_clock.localTime();
    CString stamp;
    if (m_withDate != 0)
        stamp.Format(L"%04u-%02u-%02u ", now.wYear, now.wMonth, now.wDay);
    CString time;
    time.Format(L"%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    stamp += time;
    if (m_milliseconds != 0) {
        CString ms;
        ms.Format(L".%03u", now.wMilliseconds);
        stamp += ms;
    }
    return stamp + L" ";
}

// The style doubles as the level: an entry passes when its style is at least the tab's minLevel.
bool CLogfileWriter::WriteEntry(const wchar_t* text, int tab, unsigned int style) {
    if (tab < 0 || tab >= kTabRecords || text == nullptr)
        return false;
    LogTarget& target = m_targets[tab];
    platform::CLockedAppendFile& common = *m_targets[kCommonRecord].file;
    const bool toCommon = target.toCommonFile && common.IsOpen();
    const bool toOwn = target.ownFile && target.file->IsOpen();
    // A common file that could not be opened does not silence the tab's own file.
    if (target.minLevel > style || (!toCommon && !toOwn))
        return false;
    // Read once, so that the interval test and the new m_lastFlush use the same moment.
    const DWORD tick = m_clock.tickCount();
    bool written = true;
    // The write stands before "&& written", so an earlier failure never skips a later write.
    auto put = [&](const wchar_t* piece) {
        if (toCommon)
            written = common.Write(piece) && written;
        if (toOwn)
            written = target.file->Write(piece) && written;
    };
    // Text without a line break is written without a time stamp.
    if (m_timeStamps != 0 && std::wcschr(text, L'\n') != nullptr)
        put(TimeStamp());
    put(text);
    // The first test catches the 32-bit tick count wrapping to 0 after about 49.7 days. With an
    // interval of 10 s, 10000 ms do not yet flush but 10001 ms do. The check runs only when an
    // entry is written.
    const bool timed = tick < m_lastFlush || tick - m_lastFlush > m_flushIntervalS * 1000u;
    if (m_flushEach != 0 || timed) {
        // Flushed even if this entry did not go there, since other tabs may have written to it.
        if (common.IsOpen())
            written = common.Flush() && written;
        if (toOwn)
            written = target.file->Flush() && written;
    }
    if (timed)
        m_lastFlush = tick;
    return written;
}

void CLogfileWriter::FlushRecord(int record) { m_targets[record].file->Flush(); }

// The day is compared once before the loop and stored after it, so a new day renews every open
// file and not just the first.
void CLogfileWriter::CheckNewFile() {
    const int today = Today();
    const bool newDay = m_newEachDay != 0 && today != m_day;
    for (int record = 0; record <= kCommonRecord; ++record) {
        if (!m_targets[record].file->IsOpen())
            continue;
        // Buffered text must reach the disk first, because the size is then read from the file by
        // its path.
        FlushRecord(record);
        if (newDay || IsFileTooLarge(m_targets[record].path))
            OpenLogFile(record, true);
    }
    m_day = today;
}

void CLogfileWriter::StartNewFiles() {
    for (int record = 0; record <= kCommonRecord; ++record) {
        if (!m_targets[record].file->IsOpen())
            continue;
        FlushRecord(record);
        OpenLogFile(record, true);
    }
    // Marks the day as handled, so the next CheckNewFile does not start the files again for the
    // same change of day.
    m_day = Today();
}
