/*
 * Holds a named store of configuration entries in memory and keeps it in step with a text file
 * that several processes may share. m_lines owns the entries in file order, while m_map points
 * from names to those that are not comments, so both must change together. Reads go through
 * ReadFile to SeeInhaltEinlesen, whose ReadMode decides between file and memory when a name is in
 * both. A save takes the file lock, reloads the file if its stamp changed, writes everything anew
 * and only then clears the change marks. A cut or stopped read sets m_incomplete, which blocks
 * saving until a purge or SaveAs clears it.
 */
#include "Bellcove/ResourceSea.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/internal/SeaLine.h"
#include "Bellcove/SeaReading.h"
#include "file-services/FileErrors.h"
#include "file-services/FileOperations.h"
#include "file-services/UnicodeFile.h"
#include "platform/core/Errors.h"
#include "platform/core/FileLock.h"
#include "platform/core/FileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

constexpr wchar_t kSectionMark[] = L"::::: ";
// Must equal the length of kSectionMark, five colons and a space: in "::::: abc" the name starts
// at offset 6, which gives "abc".
constexpr int kSectionMarkLength = 6;
// TransferContent passes over a source entry whose whole value part equals this text, so the
// target keeps what it has under that name.
constexpr wchar_t kSkipValue[] = L"$$<<<<<$$";

bool IsSectionHeader(const wchar_t* line) { return std::wcsncmp(line, kSectionMark, kSectionMarkLength) == 0; }

template <typename... Args>
void Report(const wchar_t* format, Args&&... args) {
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, format, std::forward<Args>(args)...);
}

// Stops reading for every sea in the process. Nothing sets it back to false, so once it is set
// each later read ends at its first entry line.
std::atomic<bool> g_abandoned{false};

// The problems of one read of a file: the first kReportedProblems are reported, then how many
// more there were, so that a broken file cannot flood the output.
class ReadProblems {
public:
    static constexpr int kReportedProblems = 20;

    explicit ReadProblems(const CString& fileName) : m_fileName(fileName) {}
    ReadProblems(const ReadProblems&) = delete;
    ReadProblems& operator=(const ReadProblems&) = delete;
    // Runs on every way out of the read, the early returns included. With 23 problems the first 20
    // have been reported and this adds "3 further problems".
    ~ReadProblems() {
        if (m_count > kReportedProblems)
            Report(L"%s\n%d further problems in this file not reported\n", m_fileName, m_count - kReportedProblems);
    }

    template <typename... Args>
    void operator()(const wchar_t* format, Args&&... args) {
        // Counting goes on past the limit because the destructor needs the full number.
        if (++m_count <= kReportedProblems)
            Report(format, std::forward<Args>(args)...);
    }

private:
    CString m_fileName;
    int m_count = 0;
};

// A file that cannot be examined gives the all-zero stamp, which is also the initial value of
// m_fileStamp. A file that was absent before and is still absent therefore counts as unchanged.
// The nanoseconds and the inode tell apart two saves of equal size within the same second.
CResourceSea::FileStamp StampOf(const CString& path) {
    struct stat st {};
    if (stat(platform::NativePath(path).c_str(), &st) != 0)
        return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

// Copies the lines of an open sea file from the first section header on: the sections that
// share the file with a sea that owns its start.
void CopySections(CUnicodeFile& source, CUnicodeFile& target) {
    // A UTF-8 byte-order mark takes three bytes, so a file this short has no line worth reading.
    // The other readers here use the same limit.
    if (source.GetLength() <= 3)
        return;
    std::unique_ptr<wchar_t[]> buffer(new wchar_t[CResourceEntry::kFileLineBuffer]);
    bool overflow = false;
    bool copying = false;
    while (ReadSeaFileLine(source, buffer.get(), overflow)) {
        // Once the first header is met this stays true, so all later lines are copied. The lines
        // before it belong to the sea that has just written its own entries to the target.
        copying = copying || IsSectionHeader(buffer.get());
        if (copying)
            target.WriteLine(buffer.get());
    }
}

}  // namespace

// ---- Sea ----

CResourceSea::CResourceSea(unsigned int hashSize) : m_map(10), m_reservoir(hashSize / 2) {
    // The bucket count has to be set while the map is still empty.
    m_map.InitHashTable(hashSize);
}

// Members are destroyed in reverse order of declaration, so m_reservoir would go before m_lines.
// Purging here destroys the entries while the reservoir they take their buffers from still exists.
CResourceSea::~CResourceSea() { PurgeDataBase(); }

// Empties the content only: file name, stamp and m_deletedSinceSave stay. The map goes first
// because its plain pointers refer to entries that m_lines owns.
void CResourceSea::PurgeDataBase() {
    m_map.RemoveAll();
    m_lines.clear();
    m_incomplete = false;
}

bool CResourceSea::Create() {
    PurgeDataBase();
    m_fileBased = false;
    return true;
}

bool CResourceSea::Create(const wchar_t* path) {
    PurgeDataBase();
    return OpenFileBase(path);
}

// Reads from a file the caller has opened and leaves it open. The sea becomes file-based only
// after the read, but name and stamp are set before it, so that the stamp is never newer than the
// content.
bool CResourceSea::Create(CUnicodeFile* file) {
    PurgeDataBase();
    m_fileName = file->GetFilePath();
    m_fileStamp = StampOf(m_fileName);
    file->SeekToBegin();
    file->ReadBOM();
    if (!SeeInhaltEinlesen(*file, ReadMode::Normal))
        return false;
    m_fileBased = true;
    return true;
}

// Common path for opening, reloading and merging. False means the file could not be opened or a
// read error broke off the reading; a read that stops early for another reason returns true and
// shows only in m_incomplete.
bool CResourceSea::ReadFile(const wchar_t* path, ReadMode mode, const wchar_t* openFailure, bool becomeFileBased) {
    // Taken before the file is opened: a change in between makes the next save reload it once
    // more, never miss it.
    const FileStamp stamp = StampOf(path);
    CUnicodeFile file;
    if (!file.OpenForRead(path, false)) {
        Report(openFailure, path);
        return false;
    }
    // Only a file that could be opened becomes the sea's file: a later save must never put
    // an empty sea in place of a file that could not be read.
    if (becomeFileBased) {
        m_fileBased = true;
        m_fileName = path;
    }
    // Keeping what the sea holds: every entry counts as changed, so the file adds only names
    // the sea lacks.
    if (mode == ReadMode::Keep) {
        for (int i = 0; i < NrLines(); ++i)
            m_lines[static_cast<unsigned int>(i)]->SetModified();
    }
    bool result = false;
    try {
        result = SeeInhaltEinlesen(file, mode);
    } catch (CFileException* error) {
        // The exception arrives as a pointer, so the handler has to release it. Lines read before
        // the error stay in the sea, and m_incomplete keeps them from being written over the
        // fuller file.
        error->Delete();
        Report(L"%s\nInput data error in line %d: %s\n%s\n", path, 0, L"read error", L"");
        m_incomplete = true;
    }
    file.Close();
    // Merging some other file must not touch the stamp, which describes the sea's own file.
    // Deleted names are forgotten only after a Normal read; a Reload still needs them until the
    // save has removed them from the file.
    if (m_fileBased && m_fileName == path) {
        m_fileStamp = stamp;
        if (mode == ReadMode::Normal)
            m_deletedSinceSave.clear();
    }
    return result;
}

bool CResourceSea::OpenFileBase(const wchar_t* path) {
    // A missing file is created empty, which the read then accepts as a sea without entries. It is
    // closed again before ReadFile opens it by name.
    if (!FileIO::FileExists(path)) {
        CFile created;
        if (!created.Open(path, CFile::modeCreate | CFile::modeWrite)) {
            Report(L"Could not create sea file: \n%s\n", path);
            return false;
        }
        created.Close();
    }
    return ReadFile(path, ReadMode::Normal, L"Could not open '%s' for reading sea file\n", true);
}

// A full reload drops all changes in memory and reads the file as if opened for the first time.
// Otherwise changed entries win over the file and deleted ones stay deleted. A sea without a file
// has nothing to reload and reports success.
bool CResourceSea::ReloadFileBase(bool full) {
    if (!m_fileBased)
        return true;
    if (full) {
        PurgeDataBase();
        // ReadFile assigns its path to m_fileName, so a copy is passed instead of a pointer into
        // that same string.
        return OpenFileBase(CString(m_fileName));
    }
    return ReadFile(m_fileName, ReadMode::Reload, L"Could not open '%s' for reloding sea file.\n");
}

bool CResourceSea::ChangeFileBase(const wchar_t* path, bool saveFirst) {
    if (saveFirst)
        UpdateFile();
    PurgeDataBase();
    // The copy keeps the path valid even when the caller passes the text of Filename(), which is
    // assigned anew during the opening.
    return OpenFileBase(CString(path));
}

bool CResourceSea::MergeFile(const wchar_t* path, bool overwrite) {
    // A file that cannot be read changes nothing, and never becomes the file of a sea that has none.
    return ReadFile(path, overwrite ? ReadMode::Merge : ReadMode::Keep,
                    L"Could not open '%s' for reading (merge) sea file\n", !m_fileBased);
}

// The plain pointer is taken before the move empties the unique_ptr. SetAt would redirect a name
// already in the map, so callers check with FindEntry first.
CResourceEntry* CResourceSea::AddLine(std::unique_ptr<CResourceEntry> entry) {
    CResourceEntry* added = entry.get();
    m_lines.push_back(std::move(entry));
    if (!added->IsComment())
        m_map.SetAt(added->Name(), added);
    return added;
}

// Erasing destroys the entry, so its name must already be out of the map. Delete keeps this order.
void CResourceSea::RemoveLine(CResourceEntry* entry) {
    const auto found =
        std::find_if(m_lines.begin(), m_lines.end(), [&](const auto& line) { return line.get() == entry; });
    if (found != m_lines.end())
        m_lines.erase(found);
}

namespace sea_reading {

void Abandon() { g_abandoned = true; }

// Relaxed order is enough because no other data depends on the flag: seeing it late costs only a
// few more lines read.
bool Abandoned() { return g_abandoned.load(std::memory_order_relaxed); }

}  // namespace sea_reading

// Reads this sea's part of the file: from its own header when m_fileSection is set, otherwise from
// the start, and in both cases up to the next header. Syntax errors are reported and reading goes
// on; other errors set m_incomplete and end it. True therefore does not mean that every line was
// taken in.
bool CResourceSea::SeeInhaltEinlesen(CUnicodeFile& file, ReadMode mode) {
    if (file.GetLength() <= 3)
        return true;
    TakeUtf8WithoutMark(file);
    const bool merging = mode != ReadMode::Normal;
    const CString fileName = file.GetFilePath();
    ReadProblems problems(fileName);
    std::unique_ptr<wchar_t[]> buffer(new wchar_t[CResourceEntry::kFileLineBuffer]);
    int lineNumber = 0;
    bool overflow = false;

    // Lines of other sections are only counted, so that reported numbers match the file. If no
    // header carries this sea's name the read succeeds without entries, and a later save appends
    // the section.
    if (m_fileSection) {
        for (;;) {
            if (!ReadSeaFileLine(file, buffer.get(), overflow))
                return true;
            ++lineNumber;
            if (IsSectionHeader(buffer.get()) && m_seaName == buffer.get() + kSectionMarkLength)
                break;
        }
    }

    std::unique_ptr<CResourceEntry> entry;
    while (ReadSeaFileLine(file, buffer.get(), overflow)) {
        ++lineNumber;
        // Tested after a line has been read, so a read that had already reached the end of the
        // file is not marked incomplete.
        if (sea_reading::Abandoned()) {
            problems(L"%s\nReading stopped at line %d: the program ends.\n", fileName, lineNumber);
            m_incomplete = true;
            return true;
        }
        if (overflow) {
            problems(L"%s\nInput file error in line %d: Max. line length %d exceeded.\n", fileName, lineNumber,
                     CResourceEntry::kFileLineBuffer);
            m_incomplete = true;
        }
        if (IsSectionHeader(buffer.get()))
            break;
        // The object is reused when the previous line was not handed over to m_lines, for example
        // a comment met while merging. After a hand-over the pointer is null and a new one is
        // made.
        if (!entry)
            entry = std::make_unique<CResourceEntry>(&m_reservoir, 0, nullptr);
        try {
            *entry = buffer.get();
        } catch (const CResourceSeaException& error) {
            if (error.Code() != CResourceSeaException::Syntax) {
                problems(L"%s\nInput data error in line %d: %s\n%s\n", fileName, lineNumber, error.Text(),
                         buffer.get());
                m_incomplete = true;
                return true;
            }
            problems(L"%s\nSyntax error in line %d: %s\n%s\n", fileName, lineNumber, error.Text(), buffer.get());
        }

        // Comments have no name to match against, so merging them would add the same comments
        // again with each reload. Only a Normal read keeps them.
        if (entry->IsComment()) {
            if (!merging)
                m_lines.push_back(std::move(entry));
            continue;
        }

        // lineNumber moves on over the lines of a list, while a duplicate is reported at the line
        // where the entry began.
        const int entryLine = lineNumber;
        CResourceEntry* existing = FindEntry(entry->Name());
        // An entry this sea deleted since its last save stays deleted.
        const bool deleted = mode == ReadMode::Reload && existing == nullptr &&
                             m_deletedSinceSave.count(std::wstring(entry->Name())) != 0;
        // A continued list whose name is already held as a list is read straight into the existing
        // entry. The new object served only to parse the head line and is free for the next one.
        const bool continues = entry->IsListContinued() && existing != nullptr && existing->IsListEntry();
        if (entry->IsListEntry()) {
            CResourceEntry* target = continues ? existing : entry.get();
            const int headLine = lineNumber;
            CResourceEntry::ListReadReport report;
            try {
                target->ReadListLines(file, continues, &report);
            } catch (const CResourceSeaException& error) {
                for (const auto& fault : report.errors)
                    problems(L"%s\nSyntax error in line %d: %s\n%s\n", fileName, headLine + fault.line,
                             fault.error.Text(), fault.text);
                if (error.Code() != CResourceSeaException::Syntax) {
                    problems(L"%s\nInput data error in line %d: %s\n%s\n", fileName, headLine + report.linesRead,
                             error.Text(), L"");
                    m_incomplete = true;
                    // The part of a new list read before the failure is kept for lookups, though
                    // m_incomplete stops it from being saved.
                    if (!continues && existing == nullptr)
                        AddLine(std::move(entry));
                    return true;
                }
                problems(L"%s\nSyntax error in resource list starting at line %d: %s\n%s\n", fileName, headLine,
                         target->Name(), error.Text());
            }
            // Needed after a syntax error as well, since the list's lines have been taken from the
            // file either way and later messages would otherwise name wrong lines.
            lineNumber += report.linesRead;
            if (continues)
                continue;
        }

        // Merge lets the file win, Reload and Keep only where the entry in memory is unchanged.
        // Assigning to the existing object keeps its place in m_lines and the map's pointer valid.
        // In a Normal read the first entry wins and the second is kept as a comment, so a save
        // does not lose its text.
        if (existing != nullptr) {
            if (mode == ReadMode::Merge ||
                ((mode == ReadMode::Reload || mode == ReadMode::Keep) && !existing->Modified())) {
                *existing = *entry;
                continue;
            }
            if (merging)
                continue;
            CString firstLine;
            existing->GetLine(firstLine);
            problems(L"%s\nDuplicate identifier in line %d (second will be ignored):\n%s\n%s\n", fileName, entryLine,
                     firstLine, entry->RawLine());
            if (entry->IsListEntry()) {
                // Its lines stay in the file, commented out like a duplicate entry.
                const auto keep = [this](const wchar_t* text) {
                    auto line = std::make_unique<CResourceEntry>(&m_reservoir, 0, nullptr);
                    line->KeepAsComment(CString(L"; ") + text);
                    m_lines.push_back(std::move(line));
                };
                keep(entry->RawLine());
                for (POSITION pos = entry->GetFirstListPosition(); pos != nullptr;)
                    keep(entry->NextListenZeile(pos)->RawLine());
                if (entry->ListEnd() != nullptr)
                    keep(entry->ListEnd()->RawLine());
                continue;
            }
            // Copied first, because turning the entry into a comment replaces its text. If the
            // comment form is too long, the handler below puts this text back.
            const CString read = entry->RawLine();
            entry->SetToComment(nullptr);
            try {
                CString commented;
                entry->GetLine(commented);
            } catch (const CResourceSeaException&) {
                // Too long to comment out: the line stays as read and reads as the same duplicate.
                entry->KeepAsComment(read);
            }
            m_lines.push_back(std::move(entry));
            continue;
        }
        // Decided only here because a deleted list must first have its lines read from the file;
        // otherwise they would be taken for entries of their own.
        if (deleted) {
            entry.reset();
            continue;
        }
        AddLine(std::move(entry));
    }
    return true;
}

// ---- Writing ----

void CResourceSea::WriteEntries(CUnicodeFile& file) {
    for (int i = 0; i < NrLines(); ++i) {
        CResourceEntry* entry = m_lines[static_cast<unsigned int>(i)].get();
        if (m_sediment && (!entry->Accessed() || entry->SyntaxError()))
            continue;
        entry->WriteToSeaFile(file);
    }
}

// Writes a plain copy to a file of the caller's choice: no lock, no reload, no other sections, and
// the change marks stay as they are.
void CResourceSea::UpdateFile(CUnicodeFile& file) {
    file.WriteBOM();
    WriteEntries(file);
}

bool CResourceSea::WriteWhole() {
    // The sections after this sea's part of the file belong to other seas: they are kept.
    CUnicodeFile source;
    // Opened before the target, which has the same name, so that the old content can be read while
    // the new is written. The sea's own entries come first because a sea without a section is read
    // from the start up to the first header.
    const bool hasSource = FileIO::FileExists(m_fileName) && source.OpenForRead(m_fileName, false);
    CUnicodeFile target(m_unicode ? CUnicodeFile::CodingUtf8 : CUnicodeFile::CodingDefault8Bit);
    if (!target.CreateForWrite(m_fileName, false))
        return false;
    WriteEntries(target);
    if (hasSource)
        CopySections(source, target);
    target.Close();
    return true;
}

// Needs an existing file and writes in that file's coding, since most of its lines may belong to
// other seas.
bool CResourceSea::WriteSection() {
    if (!FileIO::FileExists(m_fileName))
        return false;
    // The whole file is rewritten: the other sections as read, this sea's section in place of
    // its first earlier copy (or at the end when there is none).
    CUnicodeFile source;
    if (!source.OpenForRead(m_fileName, false))
        return false;
    CUnicodeFile target(source.Coding());
    if (!target.CreateForWrite(m_fileName, false))
        return false;
    const auto writeSection = [&] {
        CString header;
        header.Format(L"%s%s", kSectionMark, m_seaName);
        target.WriteLine(header);
        WriteEntries(target);
    };
    std::unique_ptr<wchar_t[]> buffer(new wchar_t[CResourceEntry::kFileLineBuffer]);
    bool written = false;
    bool skipping = false;
    bool overflow = false;
    if (source.GetLength() > 3) {
        while (ReadSeaFileLine(source, buffer.get(), overflow)) {
            if (IsSectionHeader(buffer.get())) {
                // Evaluated at each header, so skipping ends where the next section starts. With
                // sections A, B, C and this sea named B, A is copied, B is replaced by the entries
                // in memory and C is copied. A second B is copied as it stands, matching the read,
                // which uses the first one.
                skipping = !written && m_seaName == buffer.get() + kSectionMarkLength;
                if (skipping) {
                    writeSection();
                    written = true;
                    continue;
                }
            }
            if (!skipping)
                target.WriteLine(buffer.get());
        }
    }
    source.Close();
    if (!written)
        writeSection();
    target.Close();
    return true;
}

bool CResourceSea::ReloadChangedFile() {
    if (StampOf(m_fileName) == m_fileStamp)
        return true;
    ReadFile(m_fileName, ReadMode::Reload, L"Could not open '%s' for reloding sea file.\n");
    // Asks m_incomplete rather than the result of ReadFile, because a read that stopped early
    // still returns true.
    return !m_incomplete;
}

// A sea without a file has nothing to save and counts as a success. An incomplete one is refused
// before the lock is taken, and again after the reload, which may itself have been cut short.
bool CResourceSea::UpdateIfPossible() {
    if (!m_fileBased)
        return true;
    if (m_incomplete)
        return false;
    // Reload, change and save are one step for other processes: what another process saved
    // since this sea read the file is taken in first, except where this sea changed it too.
    const platform::FileLock lock(platform::NativePath(m_fileName));
    if (!ReloadChangedFile())
        return false;
    bool result = false;
    try {
        result = m_fileSection ? WriteSection() : WriteWhole();
    } catch (CFileException* error) {
        const DWORD code = static_cast<DWORD>(error->m_lOsError);
        Report(L"%s\n%s\n", m_fileName, FileIO::GetLastErrorMessage(code));
        error->Delete();
        // Set last, since reporting and releasing the exception may change the thread's error code
        // that UpdateFile picks up.
        SetLastError(code);
        result = false;
    } catch (const CResourceSeaException& error) {
        Report(L"%s\n%s\n", m_fileName, error.Text());
        result = false;
    }
    // A failed save leaves change marks, deleted names and filter untouched, so the next attempt
    // still knows what differs from the file.
    if (!result)
        return false;
    m_sediment = false;
    // Taken while the lock is still held, so that this sea's own write is not mistaken for another
    // process's change at the next save. The filter applies to one successful save and then
    // switches itself off.
    m_fileStamp = StampOf(m_fileName);
    m_deletedSinceSave.clear();
    ResetModified();
    return true;
}

bool CResourceSea::UpdateFile() {
    if (UpdateIfPossible())
        return true;
    // The caller may name the failure to the user: the reason outlasts the report.
    const DWORD error = GetLastError();
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm, L"Unable to write back sea file %s\n", m_fileName);
    SetLastError(error);
    return false;
}

// Makes the path the sea's file from now on, even if the write fails. For a sea kept as a section
// the file must already exist, because WriteSection does not create one.
bool CResourceSea::SaveAs(const wchar_t* path) {
    m_fileBased = true;
    m_fileName = path;
    m_incomplete = false;
    // The sea is written as it stands: what the file held before is no change to take in.
    m_fileStamp = StampOf(path);
    return UpdateFile();
}

// ---- Content transfer ----

void CResourceSea::TransferContent(const CResourceSea* other, bool addMissing) {
    // The loop walks the other sea's map while entries may be added to this one, so the two must
    // be different objects.
    if (other == nullptr || other == this)
        return;
    CString name;
    for (POSITION pos = other->GetEntriesStartPosition(); pos != nullptr;) {
        CResourceEntry* source = other->GetNextEntry(name, pos);
        CString valuePart;
        source->GetLineValuePart(valuePart);
        if (valuePart == kSkipValue)
            continue;
        if (CResourceEntry* existing = FindEntry(name)) {
            *existing = *source;
        } else if (addMissing) {
            // The copy takes its value buffers from this sea's reservoir.
            auto copy = std::make_unique<CResourceEntry>(&m_reservoir, 0, nullptr);
            *copy = *source;
            AddLine(std::move(copy));
        }
    }
}

void CResourceSea::MergeContent(const CResourceSea* other) { TransferContent(other, true); }

CResourceSea& CResourceSea::operator+=(const CResourceSea& other) {
    TransferContent(&other, true);
    return *this;
}

void CResourceSea::SynchContent(const CResourceSea* other) { TransferContent(other, false); }

// ---- Entries ----

CResourceEntry* CResourceSea::FindEntry(const wchar_t* name) {
    return static_cast<const CResourceSea*>(this)->FindEntry(name);
}

// A null name finds nothing, so callers need no test of their own. The const form still returns an
// entry that can be changed.
CResourceEntry* CResourceSea::FindEntry(const wchar_t* name) const {
    CResourceEntry* entry = nullptr;
    if (name == nullptr || !m_map.Lookup(name, entry))
        return nullptr;
    return entry;
}

// The flags count only for a new entry. An existing one is returned as it is, whether or not it is
// a list, so callers who need a list check beforehand.
CResourceEntry* CResourceSea::CreateEntry(const wchar_t* name, int flags) {
    if (CResourceEntry* existing = FindEntry(name))
        return existing;
    return AddLine(std::make_unique<CResourceEntry>(&m_reservoir, static_cast<unsigned int>(flags), name));
}

int CResourceSea::Delete(const wchar_t* name) {
    CResourceEntry* entry = FindEntry(name);
    if (entry == nullptr)
        return 0;
    m_map.RemoveKey(name);
    // Remembered so that the reload before the next save does not bring the entry back from the
    // file. If the name is created again meanwhile, the record has no effect, as the reload
    // consults it only for names the sea lacks.
    if (m_fileBased)
        m_deletedSinceSave.insert(name);
    // Last step because it destroys the entry: a name pointing into the entry's own text is still
    // valid for the two uses above.
    RemoveLine(entry);
    return 1;
}

bool CResourceSea::HasEntry(const wchar_t* name) const {
    const CResourceEntry* entry = FindEntry(name);
    // AddLine keeps comments out of the map, so this test matters for an entry turned into a
    // comment after it was added.
    return entry != nullptr && !entry->IsComment();
}

bool CResourceSea::IsListEntry(const wchar_t* name) const {
    const CResourceEntry* entry = FindEntry(name);
    return entry != nullptr && entry->IsListEntry();
}

bool CResourceSea::ReplaceNonList(const wchar_t* name) {
    const CResourceEntry* entry = FindEntry(name);
    if (entry == nullptr || entry->IsListEntry())
        return false;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: key '%s': not a list, replaced\n",
                  Filename().GetString(), name);
    Delete(name);
    return true;
}

// Marks the entry as changed without giving it a new value, so the next reload keeps the version
// in memory.
bool CResourceSea::Touch(const wchar_t* name) {
    CResourceEntry* entry = FindEntry(name);
    if (entry == nullptr)
        return false;
    entry->SetModified();
    return true;
}

// Looks only at the lines still held; a deletion is recorded in m_deletedSinceSave and does not
// show here.
bool CResourceSea::Modified() const {
    for (int i = 0; i < NrLines(); ++i) {
        if (m_lines[static_cast<unsigned int>(i)]->Modified())
            return true;
    }
    return false;
}

void CResourceSea::ResetModified() {
    for (int i = 0; i < NrLines(); ++i)
        m_lines[static_cast<unsigned int>(i)]->ResetModified();
}

bool CResourceSea::Orphans() const {
    for (int i = 0; i < NrLines(); ++i) {
        if (!m_lines[static_cast<unsigned int>(i)]->Accessed())
            return true;
    }
    return false;
}

// Returns 1 when found and 0 otherwise, in which case the output string keeps its former content.
int CResourceSea::GetLine(const wchar_t* name, CString& out) {
    CResourceEntry* entry = FindEntry(name);
    if (entry == nullptr)
        return 0;
    entry->GetLineValuePart(out);
    return 1;
}

// Returns the entry even when the value was rejected, and one created for this call stays in the
// sea.
CResourceEntry* CResourceSea::SetLine(const wchar_t* name, const wchar_t* valuePart) {
    CResourceEntry* entry = CreateEntry(name, 0);
    try {
        entry->SeeZeileErneuernImRahmen();
        entry->SetSeaLine(valuePart);
    } catch (const CResourceSeaException&) {
        Report(L"Syntax error in SetLine(%s): %s\n", name, valuePart);
    }
    return entry;
}

// False only when the name belongs to an entry that is not a list, which is left alone. A missing
// list is created, and a line with a syntax error still counts as added.
bool CResourceSea::AddListLine(const wchar_t* name, const wchar_t* text) {
    CResourceEntry* entry = FindEntry(name);
    if (entry != nullptr && !entry->IsListEntry())
        return false;
    if (entry == nullptr)
        entry = CreateEntry(name, CResourceEntry::kListEntry);
    try {
        entry->AddListLine(text, CResourceEntry::ListTail);
    } catch (const CResourceSeaException& error) {
        // The line stays in the list as a comment holding its text.
        Report(L"Syntax error in AddListLine(%s): %s\n%s\n", name, text, error.Text());
    }
    return true;
}

void CResourceSea::AppendCommentLine(const wchar_t* text) {
    auto entry = std::make_unique<CResourceEntry>(&m_reservoir, 0, nullptr);
    entry->SetToComment(text != nullptr ? text : L"");
    m_lines.push_back(std::move(entry));
}

// Follows the order of the hash map, not that of the file; use GetLineAt for file order. The
// position becomes null after the last entry.
CResourceEntry* CResourceSea::GetNextEntry(CString& name, POSITION& pos) const {
    CResourceEntry* entry = nullptr;
    m_map.GetNextAssoc(pos, name, entry);
    return entry;
}

bool CResourceSea::SelfTest() {
    bool result = true;
    for (int i = 0; i < NrLines(); ++i)
        result = m_lines[static_cast<unsigned int>(i)]->Selbsttest(true) && result;
    return result;
}

void CResourceSea::PrintEntries() {
    for (int i = 0; i < NrLines(); ++i) {
        CResourceEntry* entry = m_lines[static_cast<unsigned int>(i)].get();
        CString line;
        // Only a changed line is formed anew: the others keep their text as read.
        if (entry->IsStale())
            entry->SeeZeileErneuern();
        Report(L"%s\n", entry->RawLine());
        if (!entry->IsListEntry())
            continue;
        for (POSITION pos = entry->GetFirstListPosition(); pos != nullptr;) {
            CResourceEntry* listLine = entry->NextListenZeile(pos);
            listLine->GetLine(line);
            Report(L"%s\n", line);
        }
        if (entry->ListEnd() != nullptr) {
            entry->ListEnd()->GetLine(line);
            Report(L"%s\n", line);
        }
    }
}

// The filter asks only about access here, so entries with syntax errors go to the table although
// WriteEntries leaves them out. Change marks stay set, because they describe the file and not the
// table.
bool CResourceSea::SaveToTable(CResSeaTableInterface* table) {
    if (!table->StartTableSave())
        return false;
    for (int i = 0; i < NrLines(); ++i) {
        CResourceEntry* entry = m_lines[static_cast<unsigned int>(i)].get();
        if (!m_sediment || entry->Accessed())
            entry->WriteToTable(table);
    }
    table->FinishTableSave();
    m_sediment = false;
    return true;
}

// The sea is emptied first, and stays empty if the table cannot be read. Since nothing older
// remains, combine concerns names repeated within the table: with values 1 and 2 under one name it
// leaves 2, otherwise 1 stays and the second is reported. Lists are added together when combining.
bool CResourceSea::ReadFromTable(CResSeaTableInterface* table, bool combine) {
    PurgeDataBase();
    if (!table->StartTableRead())
        return false;
    do {
        auto entry = std::make_unique<CResourceEntry>(&m_reservoir, 0, nullptr);
        // Copied before the entry is read, since reading a list moves the table on to later rows
        // while the messages below name the first one.
        const CString rowName(table->CurrentLineName());
        const CString rowValues(table->CurrentLineVals());
        const unsigned int counter = table->CurrentLineListCounter();
        CResourceEntry::ListReadReport faults;
        try {
            entry->ReadFromTable(table, &faults);
        } catch (const CResourceSeaException& error) {
            // Each faulty list row is reported with its own counter and values; a list without
            // its "}" row with the last row read.
            for (const auto& fault : faults.errors)
                Report(L"%s Sea\nSyntax error in table line %s [%d]: %s\n%s\n", m_seaName, rowName, fault.line,
                       fault.text, fault.error.Text());
            // The exception may repeat the first fault already reported for a list row; comparing
            // the texts avoids a second message for it.
            const bool listRowReported = !faults.errors.empty() && faults.errors.front().error.Text() == error.Text();
            if (counter != 0 && !listRowReported)
                Report(L"%s Sea\nSyntax error in table line %s [%d]: %s\n%s\n", m_seaName, rowName,
                       table->CurrentLineListCounter(), table->CurrentLineVals(), error.Text());
            else if (counter == 0)
                Report(L"%s Sea\nSyntax error in table line %s: %s\n%s\n", m_seaName, rowName, rowValues, error.Text());
        }
        if (entry->IsComment()) {
            if (!combine)
                m_lines.push_back(std::move(entry));
            continue;
        }
        CResourceEntry* existing = FindEntry(entry->Name());
        if (existing == nullptr) {
            AddLine(std::move(entry));
            continue;
        }
        if (combine) {
            if (entry->IsListEntry()) {
                try {
                    *existing += *entry;
                } catch (const CResourceSeaException& error) {
                    Report(L"%s Sea\nSyntax error in table line %s / %s:\n%s\n", m_seaName, rowName, existing->Name(),
                           error.Text());
                }
            } else {
                *existing = *entry;
            }
        } else {
            CString firstLine;
            existing->GetLine(firstLine);
            Report(L"%s Sea\nDuplicate identifier in line '%s' (second will be ignored):\n%s\n%s\n", m_seaName, rowName,
                   firstLine, rowValues);
        }
    } while (table->ReadNextLine());
    table->FinishTableRead();
    return true;
}
