/*
 * Builds a target name from the time, type and bench of a measurement, then either appends raw
 * chunk bytes to that target or moves the whole archive into a sorted folder. The command handlers
 * check the settings and lead to EineDateiKleben or DieseMessungKleben, while OrdnerKleben feeds
 * the archives of a folder to EinArchivKleben. Both gluing paths call ZielDateiNamenBilden,
 * GenugPlatz and OpenFileAndMoveToEnd in that order, so room is checked before a file is created.
 * The single m_reader serves sources as well as old weekday files and so has to be closed between
 * uses.
 */
#include "archive/GtrFiler.h"

#include "archive/CairnelStrings.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/MainChunkStore.h"
#include "archive/GtrInfoStore.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/DateTimeFormat.h"
#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>

namespace {

constexpr unsigned kTextCannotDelete = 1056;
constexpr unsigned kTextCannotOpen = 1057;
constexpr unsigned kTextNoMeasurements = 1067;
constexpr unsigned kTextSameFile = 1086;
constexpr unsigned kTextNoArchives = 1087;
constexpr unsigned kTextFilesProcessed = 1088;
constexpr unsigned kTextProblems = 1089;
constexpr unsigned kTextAskDelete = 1090;
constexpr unsigned kTextDeleting = 1091;
constexpr unsigned kTextDiscFull = 1191;
constexpr unsigned kTextReadOnly = 1227;
constexpr int kProgressAbove = 5;
// Six days: a weekday file younger than this is this week's.
constexpr int64_t kWeekdayKeep = 518400;

// The end is kept because it holds the file name: a path of 40 characters becomes the dots and its
// last 30, while one of 33 stays whole.
CString Shortened(CString const& text) { return text.GetLength() > 33 ? CString(L"...") + text.Right(30) : text; }

CString WithSeparator(CString path) {
    FileIO::ensureLimitedPath(path);
    return path;
}

// The absolute, '/'-separated form of a path for comparing.
std::wstring FullForm(CString const& path) {
    wchar_t buffer[4096];
    const DWORD length = GetFullPathNameW(path.GetString(), DWORD(std::size(buffer)), buffer, nullptr);
    // Zero is a failure, and a result not below the buffer size is the length that would have been
    // needed. Both give an empty text, which LiegtImZiel takes as not inside.
    if (length == 0 || length >= std::size(buffer))
        return {};
    return std::wstring(buffer, length);
}

}  // namespace

// Replaces the placeholder instead of formatting, so percent signs in the path are kept. "%s" is
// looked for only when the text has no "%1"; a text with neither comes back without the path.
CString KleberText(unsigned int id, CString const& path) {
    CString text = CairnelLoadString(id);
    if (text.Find(L"%1") >= 0)
        text.Replace(L"%1", path);
    else
        text.Replace(L"%s", path);
    return text;
}

// The length stays 0 because the offset is known before the bytes are written; DieseMessungKleben
// adds it after a successful write.
CKleberProtokoll::CKleberProtokoll(CString const& basePath, CString const& relativePath, uint64_t offset)
    : m_basePath(basePath), m_relativePath(relativePath), m_offset(offset) {}

CGtrFiler::CGtrFiler() : m_reader(new CGtrExtraktor), m_buffer(kCopyBlock) {
    m_reader->Initialisieren(true);
    // Installs the platform probe; an empty std::function would throw when GenugPlatz calls it.
    FreeSpace(nullptr);
}

void CGtrFiler::FreeSpace(FreeSpaceProbe probe) {
    // A disc that cannot be asked counts as roomy: opening or writing the target then decides.
    if (!probe)
        probe = [](CString const& folder) -> uint64_t {
            ULARGE_INTEGER available{};
            if (!GetDiskFreeSpaceExW(folder.GetString(), &available, nullptr, nullptr))
                return UINT64_MAX;
            // Rounds down to whole MiB: 99.9 MiB free count as 99 and fall short of the default
            // minimum of 100.
            return available.QuadPart / 1048576;
        };
    m_freeSpace = std::move(probe);
}

// Compares only the present free space with the minimum, not the size about to be written, which
// is why the gluing methods ask again right before writing. Exactly the minimum is enough.
bool CGtrFiler::GenugPlatz(CString const& targetPath) {
    const CString folder = FileIO::getFilePath(targetPath);
    if (m_freeSpace(folder) >= m_minFreeMiB)
        return true;
    FehlerMelden(KleberText(kTextDiscFull, folder));
    return false;
}

CGtrFiler::~CGtrFiler() { delete m_reader; }

// ---- names ----

CString CGtrFiler::WochenText(CTime time) { return Kalender::KalenderwocheText(time); }

CString CGtrFiler::TagText(CTime time) {
    CString text;
    text.Format(L"%d-%3.3d", time.GetYear(), Kalender::TagImJahr(time));
    return text;
}

CString CGtrFiler::DatumText(CTime time) {
    CString text;
    text.Format(L"%d-%02d-%02d", time.GetYear(), time.GetMonth(), time.GetDay());
    return text;
}

// The names are fixed English words, so AltenWochentagLoeschen finds last week's file whatever the
// system language. CTime counts Sunday as 1, hence the shift by one.
CString CGtrFiler::WochentagText(CTime time) {
    static wchar_t const* const names[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                           L"Thursday", L"Friday", L"Saturday"};
    const int day = time.GetDayOfWeek();
    return day >= 1 && day <= 7 ? CString(names[day - 1]) : CString();
}

// Cleans one part before it is joined to others. The dot test matches texts made of dots alone, so
// ".." becomes "__", while "V1.2" is not touched by it.
CString CGtrFiler::NamensTeil(CString const& text) {
    CString part = text;
    FileIO::sanitizeFileName(part);
    // "." and ".." would name the folder itself or its parent.
    if (!part.IsEmpty() && part.SpanIncluding(L".") == part)
        part = CString(L'_', part.GetLength());
    return part;
}

// Returns the target without extension or counter; ZielDateiWaehlen adds them. Mode 6 with base
// M_, type Gear and day 32 of 2024 gives the week folder followed by M_Gear_2024-032. A mode not
// listed, such as 5, gives the bare base name, so its measurements share one series of files.
CString CGtrFiler::ZielDateiNamenBilden(CString bench, CString type, CTime time) {
    const CString d = WithSeparator(m_targetDir);
    const CString& b = m_baseName;
    const CString t = NamensTeil(type);
    const CString p = NamensTeil(bench);
    const int mode = Sortierung();
    CString weekFolder;
    if (mode == 1 || mode == 4 || mode == 6 || mode == 7 || mode == 8) {
        weekFolder = d + WochenText(time) + L"\\";
        // The result is not looked at, as an existing folder makes the call fail too. A folder
        // that could not be made shows when the target is opened.
        CreateDirectoryW(weekFolder.GetString(), nullptr);
    }
    switch (mode) {
    case 0: return d + b + WochenText(time);
    case 1: return weekFolder + b + TagText(time);
    case 2: return d + b + WochentagText(time);
    case 3: return d + b + t;
    case 4: return weekFolder + b + t;
    case 6: return weekFolder + b + t + L"_" + TagText(time);
    case 7: return weekFolder + b + p + L"_" + TagText(time);
    case 8: return weekFolder + b + p + L"_" + t + L"_" + TagText(time);
    default: return d + b;
    }
}

// The mode numbers stand for other layouts here than in ZielDateiNamenBilden. Modes without a
// case, 2 and 5 among them, return the target directory itself, which EineDateiKleben takes as
// nothing to move.
CString CGtrFiler::ZielVerzeichnisNamenBilden(CString bench, CString type, CTime time) {
    const CString d = WithSeparator(m_targetDir);
    const CString t = NamensTeil(type);
    const CString p = NamensTeil(bench);
    CString below;
    switch (Sortierung()) {
    case 0: below = WochenText(time); break;
    case 1: below = DatumText(time); break;
    case 3: below = t; break;
    case 4: below = t + L"\\" + WochenText(time); break;
    case 6: below = t + L"\\" + DatumText(time); break;
    case 7: below = p + L"\\" + DatumText(time); break;
    case 8: below = p + L"\\" + t + L"\\" + DatumText(time); break;
    default: return d;
    }
    FileIO::sanitizeFilePath(below);
    const CString folder = d + below;
    if (!FileIO::CreateFolder(folder)) {
        PrWin::Output(PrWin::Category(1), PrWin::StyleWarning, L"Could not create directory %s\n", folder);
        m_options[OptActive] = 0;
        AnzeigeAktualisieren();
    }
    return WithSeparator(folder);
}

// Tries name.mzq, name_1.mzq, name_2.mzq and so on and takes the first that is missing or below
// the limit. The size is looked at before the append, so the last glue may carry a file past the
// limit. With a limit of 0 or less every existing file counts as full and each glue starts a new
// one.
CString CGtrFiler::ZielDateiWaehlen(CString const& name) const {
    CString candidate = name + L".mzq";
    for (int counter = 1; FileIO::FileExists(candidate.GetString()) &&
                          FileIO::GetFileSize(candidate.GetString()) / 1024 >= uint64_t(std::max(m_maxSizeKb, 0));
         ++counter)
        candidate.Format(L"%s_%d.mzq", name.GetString(), counter);
    return candidate;
}

bool CGtrFiler::LiegtImZiel(CString const& path) const {
    std::wstring folder = FullForm(WithSeparator(m_targetDir));
    const std::wstring full = FullForm(path);
    if (folder.empty() || full.empty())
        return false;
    // Without the closing separator a neighbour such as /data/out2 would pass as lying in
    // /data/out.
    if (folder.back() != L'/')
        folder += L'/';
    return full.size() > folder.size() && full.compare(0, folder.size(), folder) == 0;
}

// ---- gluing ----

int CGtrFiler::OpenFileAndMoveToEnd(CFile& file, CString& name) {
    // The caller passes the stem and gets back the path of the file chosen, which its reports and
    // the undo record need.
    name = ZielDateiWaehlen(name);
    UINT flags = CFile::modeReadWrite | CFile::shareDenyWrite;
    // modeCreate empties a file that exists, so it is added only for a missing one; otherwise the
    // measurements already glued would be lost.
    if (!FileIO::FileExists(name.GetString()))
        flags |= CFile::modeCreate;
    if (!LiegtImZiel(name)) {
        FehlerMelden(KleberText(kTextCannotOpen, name));
        return -1;
    }
    CFileException error;
    if (!file.Open(name.GetString(), flags, &error)) {
        // The cause beside the name: a store that is read-only, full or gone needs the operator.
        const DWORD attributes = GetFileAttributesW(name.GetString());
        CString cause;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            cause = KleberText(kTextReadOnly, name);
        } else {
            wchar_t text[1000] = {0};
            error.GetErrorMessage(text, 1000);
            cause = text;
        }
        FehlerMelden(KleberText(kTextCannotOpen, name) + L" " + cause);
        return -1;
    }
    file.SeekToEnd();
    return 0;
}

// Copies until a read returns less than a full block: 150 KiB take reads of 64, 64 and 22 KiB, and
// 128 KiB end with a third read of 0 bytes. Lack of space and file errors both lead to the cut
// back to the former length.
bool CGtrFiler::DateiAnhaengen(CString const& source, CFile& target, CString const& targetPath) {
    const ULONGLONG former = target.GetLength();
    try {
        CFile in(source.GetString(), CFile::modeRead | CFile::shareDenyWrite);
        bool room = true;
        for (;;) {
            const UINT got = in.Read(m_buffer.data(), kCopyBlock);
            if (got > 0) {
                // Asked before each write, because the copy itself and other programs use up the
                // disc while it runs.
                room = GenugPlatz(targetPath);
                if (!room)
                    break;
                target.Write(m_buffer.data(), got);
            }
            if (got < UINT(kCopyBlock))
                break;
        }
        if (room)
            return true;
    } catch (CFileException* e) {
        FehlerMelden(e, nullptr);
        e->Delete();
    }
    // Later glues must not lie behind a broken chunk.
    try {
        target.SetLength(former);
    } catch (CFileException* e) {
        FehlerMelden(e, nullptr);
        e->Delete();
    }
    return false;
}

namespace {

// True when the archive's tests reach exactly to its end: a damaged or cut source would leave an
// unsound chunk in the target, behind which no later test could be found.
bool WholeChunksToEnd(CGtrExtraktor& reader) {
    CGtrChunkInfo const* last = nullptr;
    for (POSITION at = reader.StartEintraege(); at != nullptr;)
        last = reader.NaechsterEintrag(at);
    if (last == nullptr)
        return false;
    // Deleted tests behind the last listed one are whole chunks too.
    CFile& file = reader.Datei();
    const uint64_t end = file.GetLength();
    // Hops from chunk to chunk by their lengths and must land exactly on the end. With the last
    // listed test at 1000 and a file of 1600 bytes, lengths 400 and 200 pass, while 400 and 300
    // overshoot and fail.
    for (uint64_t position = last->m_startInFile; position != end;) {
        uint8_t header[4];
        file.Seek(LONGLONG(position), CFile::begin);
        if (file.Read(header, sizeof header) != sizeof header)
            return false;
        // The length is little-endian and counts the header too. One below kHeaderSize is refused,
        // since a length of 0 would keep the loop on the same spot.
        const uint32_t length = platform::le::GetU32(header);
        if (length < CStoreModule::kHeaderSize || position + length > end)
            return false;
        position += length;
    }
    return true;
}

// The catalogue of the open archive; -1 when a chunk of it cannot be read (an unknown version).
int Catalogue(CGtrExtraktor& reader) {
    try {
        return reader.ArchivBesichtigen();
    } catch (CStorageException const&) {
        return -1;
    }
}

}  // namespace

// Returns 1 when the archive is done or there was nothing to do, 0 when it was not taken over, and
// -1 when the target could not be opened. The first listed test decides the target for the entire
// file, even where later tests differ in time, type or bench.
int CGtrFiler::EineDateiKleben(CString path, bool deleteOriginal) {
    if (!m_reader->ArchivOeffnen(path, nullptr)) {
        FehlerMelden(KleberText(kTextCannotOpen, path));
        return 0;
    }
    // Deleted tests count in the catalogue but are not listed.
    const int tests = Catalogue(*m_reader);
    if (tests < 0) {
        m_reader->ArchivSchliessen();
        FehlerMelden(path + L" Lesefehler!\n");
        return 0;
    }
    if (tests == 0 || m_reader->ErsterEintrag() == nullptr) {
        m_reader->ArchivSchliessen();
        FehlerMelden(KleberText(kTextNoMeasurements, path));
        return 0;
    }
    // Taken as a copy, so that it outlives the closing of the reader, which AltenWochentagLoeschen
    // opens again for another file.
    CGtrChunkInfo const first = *m_reader->ErsterEintrag();
    bool sound = true;
    try {
        sound = WholeChunksToEnd(*m_reader);
    } catch (CFileException* e) {
        e->Delete();
        sound = false;
    }
    m_reader->ArchivSchliessen();
    const CTime time(first.m_time);

    // Moving does not ask for soundness, as nothing is appended behind the chunks of this file.
    if (m_options[OptOnlyMove]) {
        const CString folder = ZielVerzeichnisNamenBilden(first.m_bench, first.m_typeName, time);
        if (FileIO::equivalentFileNames(folder, WithSeparator(m_targetDir)))
            return 1;
        const CString destination = folder + FileIO::stripFileName(path, FileIO::PartBase | FileIO::PartExtension);
        if (!LiegtImZiel(destination))
            return 0;
        // Neither call replaces a file of the same name: MoveFileW fails by itself and TRUE makes
        // CopyFileW do so. The archive then stays where it is.
        const BOOL done = deleteOriginal ? MoveFileW(path.GetString(), destination.GetString())
                                         : CopyFileW(path.GetString(), destination.GetString(), TRUE);
        if (!done)
            return 0;
        DateinamenFuerDialog(path, folder);
        if (m_verbose)
            Melden(L"%s: %s --> %s\n", path, folder);
        return 1;
    }

    if (!sound) {
        FehlerMelden(path + L" Lesefehler!\n");
        return 0;
    }
    CString target = ZielDateiNamenBilden(first.m_bench, first.m_typeName, time);
    // Compares with the file the glue would go to, counter included. An archive appended to itself
    // would hold its tests twice, and deleteOriginal would then delete the target.
    if (FileIO::equivalentFileNames(ZielDateiWaehlen(target), path)) {
        FehlerMelden(KleberText(kTextSameFile, path));
        return 1;
    }
    // Has to come before the target is opened, or this week's tests would be appended to last
    // week's file.
    if (Sortierung() == 2)
        AltenWochentagLoeschen(time);
    if (!GenugPlatz(target))
        return 0;
    CFile file;
    if (OpenFileAndMoveToEnd(file, target) != 0)
        return -1;
    const bool copied = DateiAnhaengen(path, file, target);
    // Closing comes before the deletion, so an exception from Close leaves the original in place.
    file.Close();
    if (!copied)
        return 0;
    DateinamenFuerDialog(path, target);
    if (m_verbose)
        Melden(L"%s: %s --> %s\n", path, target);
    if (deleteOriginal && !DeleteFileW(path.GetString()))
        FehlerMelden(KleberText(kTextCannotDelete, path));
    return 1;
}

// Appends the raw bytes of the measurement the reader has extracted; its main chunk supplies the
// target name and the position in the source. The reader is left open for the caller, and the
// protocol may be null.
bool CGtrFiler::DieseMessungKleben(CGtrExtraktor& reader, CString const& source, CKleberProtokoll* protocol) {
    CGtrChunkStore* main = reader.MainChunk();
    if (main == nullptr)
        return false;
    CString target = ZielDateiNamenBilden(main->Pruefstand(), main->TeilName(), CTime(main->Zeitpunkt()));
    if (!GenugPlatz(target))
        return false;
    CFile file;
    if (OpenFileAndMoveToEnd(file, target) != 0)
        return false;
    const CString base = WithSeparator(m_targetDir);
    const uint64_t offset = file.GetPosition();
    // Path and offset are recorded before the write, with a length of 0 that is replaced only
    // after the write succeeded.
    if (protocol != nullptr)
        *protocol = CKleberProtokoll(base, target.Right(target.GetLength() - base.GetLength()), offset);
    DateinamenFuerDialog(source, target);
    // Starts as null so that the delete[] below holds even when InSpeicherKopieren throws before
    // it has set a buffer.
    unsigned char* buffer = nullptr;
    int size = 0;
    bool ok = false;
    try {
        const int length = reader.InSpeicherKopieren(main->StartImFile(), buffer, size);
        // The disc may have filled while the measurement was read.
        if (GenugPlatz(target))
            try {
                file.Write(buffer, UINT(length));
                ok = true;
                if (protocol != nullptr)
                    protocol->Laenge(uint64_t(length));
            } catch (CFileException* e) {
                FehlerMelden(e, nullptr);
                e->Delete();
                file.SetLength(offset);
            }
    } catch (int code) {
        FehlerMelden(code == 1 ? CString(L"Extaktions-Datei nicht geöffnet!") : source + L" Lesefehler!\n");
    } catch (CFileException* e) {
        FehlerMelden(source + L" Lesefehler!\n");
        e->Delete();
    }
    delete[] buffer;
    file.Close();
    return ok;
}

// Unlike EineDateiKleben, sends the measurements one by one to targets of their own, so one
// archive may end up in several files. Returns the number extracted; OrdnerKleben counts 0 as a
// problem.
int CGtrFiler::EinArchivKleben(CString path) {
    if (!m_reader->ArchivOeffnen(path, nullptr)) {
        PrWin::Output(PrWin::Category(1), PrWin::StyleAlarm, L"%s\n", KleberText(kTextCannotOpen, path));
        return 0;
    }
    const int tests = Catalogue(*m_reader);
    if (tests < 0) {
        m_reader->ArchivSchliessen();
        FehlerMelden(path + L" Lesefehler!\n");
        return 0;
    }
    if (tests == 0 || m_reader->ErsterEintrag() == nullptr) {
        PrWin::Output(PrWin::Category(1), PrWin::StyleAlarm, L"%s\n", KleberText(kTextNoMeasurements, path));
        m_reader->ArchivSchliessen();
        return 0;
    }
    const bool progress = m_reader->AnzahlEintraege() > kProgressAbove;
    if (progress)
        FortschrittStart(m_reader->AnzahlEintraege());
    int count = 0;
    bool damaged = false;
    for (POSITION at = m_reader->StartEintraege(); at != nullptr;) {
        CGtrChunkInfo const* entry = m_reader->NaechsterEintrag(at);
        m_reader->MainChunk()->ResetContent();
        m_reader->KurvendatenSollenGelesenWerden(false, false);
        if (m_reader->InfoChunk() != nullptr)
            m_reader->InfoChunk()->AllesAuslesen(0);
        // A measurement that cannot be read is skipped; the others are glued.
        bool extracted = false;
        try {
            extracted = m_reader->ChunkExtrahieren(entry);
        } catch (CStorageException const&) {
            damaged = true;
        } catch (CFileException* e) {
            e->Delete();
            damaged = true;
        }
        if (extracted) {
            DieseMessungKleben(*m_reader, path, nullptr);
            ++count;
            if (progress)
                FortschrittSetzen(count);
        }
    }
    m_reader->ArchivSchliessen();
    if (damaged)
        FehlerMelden(path + L" Lesefehler!\n");
    if (progress)
        FortschrittEnde();
    return count;
}

// Makes way for the weekday file of a new week. A file begun last Monday is about 604800 seconds
// older than a test of this Monday, more than the 518400 kept, and goes; one begun this morning
// stays. A file that cannot be opened as an archive counts as old.
void CGtrFiler::AltenWochentagLoeschen(CTime time) {
    CString stem = WithSeparator(m_targetDir) + m_baseName + WochentagText(time);
    if (stem.GetLength() + 4 >= MAX_PATH)
        return;
    const CString old = stem + L".mzq";
    if (!FileIO::FileExists(old.GetString()))
        return;
    CGtrChunkInfo first;
    const bool known = m_reader->ArchivOeffnen(old, &first);
    m_reader->ArchivSchliessen();
    if (known && time.GetTime() - first.m_time < kWeekdayKeep)
        return;
    if (m_options[OptPopups]) {
        if (!LoeschenErlaubt(old))
            return;
    } else if (m_verbose) {
        Melden(L"%s: %s\n", KleberText(kTextDeleting, old));
    }
    if (!DeleteFileW(old.GetString())) {
        FehlerMelden(KleberText(kTextCannotDelete, old));
        return;
    }
    // The numbered follow-up files go only after the first file is gone, so a refusal or failure
    // above keeps them all. The first failure here ends the loop.
    CFileFind find;
    BOOL more = find.FindFile((stem + L"_*.mzq").GetString());
    while (more) {
        // FindNextFile loads the next match and tells whether another follows, so it has to run
        // before the path is asked for.
        more = find.FindNextFile();
        const CString follow = find.GetFilePath();
        if (!DeleteFileW(follow.GetString())) {
            FehlerMelden(KleberText(kTextCannotDelete, follow));
            return;
        }
        Melden(L"%s: %s\n", KleberText(kTextDeleting, follow));
    }
}

bool CGtrFiler::LoeschenErlaubt(CString const& path) {
    return AfxMessageBox(KleberText(kTextAskDelete, path).GetString(), MB_YESNO) == IDYES;
}

// Returns the number of archives that gave at least one measurement. An archive that gave none
// sets the problem flag and the run goes on.
int CGtrFiler::OrdnerKleben(CString folder) {
    FileIO::ensureLimitedPath(folder);
    CString pattern = folder + L"*.mzq";
    if (pattern.GetLength() >= MAX_PATH)
        pattern = pattern.Left(MAX_PATH - 1);
    CFileFind find;
    BOOL more = find.FindFile(pattern.GetString());
    if (!more) {
        AfxMessageBox(KleberText(kTextNoArchives, folder).GetString(), MB_OK);
        return 0;
    }
    int processed = 0;
    bool problem = false;
    while (more) {
        more = find.FindNextFile();
        if (find.IsDirectory() || !(find.IsNormal() || find.IsArchived() || find.IsReadOnly()))
            continue;
        if (EinArchivKleben(find.GetFilePath()) > 0)
            ++processed;
        else
            problem = true;
    }
    CString summary;
    summary.Format(L"%d %s", processed, CairnelLoadString(kTextFilesProcessed).GetString());
    if (problem && !m_options[OptPopups])
        summary += L"\n" + CairnelLoadString(kTextProblems);
    PrWin::Output(PrWin::Category(1), PrWin::StyleStandard, L"%s: %s\n", m_displayName, summary);
    return processed;
}

// ---- command handlers ----

long CGtrFiler::Datenverarbeitung(unsigned long code, wchar_t const* text) {
    // Only code 1 with a non-empty path is handled. The result of EineDateiKleben, -1 included, is
    // passed on to the caller.
    if (!Aktiv() || code != 1 || text == nullptr || *text == 0)
        return 0;
    try {
        return EineDateiKleben(text, !m_options[OptKeepOriginals]);
    } catch (CFileException* e) {
        FehlerMelden(e, nullptr);
        e->Delete();
        return 0;
    }
}

long CGtrFiler::DieseMessungKleben_CD(KleberAuftrag const* order) {
    if (!Aktiv()) {
        if (m_verbose)
            Melden(L"%s: Messung nicht geklebt, da Modul ausgeschaltet.\n", CString());
        return 0;
    }
    if (order == nullptr || order->reader == nullptr || order->source.IsEmpty()) {
        if (m_verbose)
            Melden(L"%s: Messung nicht geklebt, unzureichende Argumente.\n", CString());
        return 0;
    }
    try {
        return DieseMessungKleben(*order->reader, order->source, order->protocol) ? 1 : 0;
    } catch (CFileException* e) {
        FehlerMelden(e, nullptr);
        e->Delete();
        return 0;
    }
}

// Cuts the target back to the recorded offset, which is right only while the measurement is the
// last one. Offset 4000 and length 1500 fit a file of 5500 bytes; after another glue of 800 bytes
// it has 6300 and is left alone.
long CGtrFiler::KlebevorgangRueckgaengig_CD(CKleberProtokoll const* protocol) {
    if (protocol == nullptr)
        return 0;
    const CString path = protocol->ZielBasisPfad() + protocol->ZieldateiRelativ();
    try {
        CFile file(path.GetString(), CFile::modeReadWrite | CFile::shareDenyWrite);
        if (protocol->Offset() + protocol->Laenge() != file.GetLength()) {
            if (m_verbose)
                Melden(L"%s: Bereits geklebte Messung in Datei \"%s\" kann nicht wieder entklebt werden, da sie nicht "
                       L"mehr die letzte Messung des Archivs ist.\n",
                       path);
            return 0;
        }
        file.SetLength(protocol->Offset());
        if (m_verbose)
            Melden(L"%s: Bereits geklebte Messung in Datei \"%s\" wurde entfernt.\n", path);
        return 1;
    } catch (CFileException* e) {
        CString context;
        context.Format(L"Bereits geklebte Messung in Datei \"%s\" kann nicht wieder entklebt werden.",
                       path.GetString());
        FehlerMelden(e, context.GetString());
        e->Delete();
        return 0;
    }
}

// ---- reports ----

void CGtrFiler::Melden(wchar_t const* format, CString const& a, CString const& b) const {
    // The display name fills the first placeholder, so a format passed in has to begin with its
    // "%s"; b may go unused.
    PrWin::Output(PrWin::Category(1), PrWin::StyleLine, format, m_displayName, a, b);
}

void CGtrFiler::FehlerMelden(CString const& text) {
    PrWin::Output(PrWin::Category(1), m_options[OptPopups] ? PrWin::StyleAlarm : PrWin::StyleLine, L"%s: %s\n",
                  m_displayName, text);
}

void CGtrFiler::FehlerMelden(CFileException* e, wchar_t const* context) {
    wchar_t message[1000] = {0};
    if (e != nullptr)
        e->GetErrorMessage(message, 1000);
    CString text;
    if (context != nullptr && *context != 0)
        text.Format(L"%s: %s", context, message);
    else
        text = message;
    FehlerMelden(text);
}

void CGtrFiler::DateinamenFuerDialog(CString const& source, CString const& target) {
    m_lastSource = Shortened(source);
    m_lastTarget = Shortened(target);
    AnzeigeAktualisieren();
}
