/*
 * These tests drive CGtrExtraktor over small measurement archives: listing, searching, extracting,
 * copying to memory, editing, deleting, compacting and appending tests, and the locking between
 * processes. Expected results mostly come from an external tool started through RunTool, whose
 * text output is brought into the same line form as the reader's own entries and then compared.
 * The fixture folder is generated once per process and shared, so a test that edits one of its
 * archives first takes a copy. Scanning fills the reader's entry list, which is then walked with a
 * POSITION, and extracting an entry loads its contents into the reader's chunk objects. Files are
 * closed before their bytes are read back or handed to the next step wherever pending writes or
 * locks would matter.
 */
#include "CairnelTestSupport.h"
#include "ChunkStoreTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/ArchiveDialogs.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/ReportStore.h"
#include "archive/ValMonStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Sibrant/SigPairs.h"

#include "platform/core/CodePage.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

using namespace cairnel_test;

namespace {

// The static is initialised by the lambda on the first call, so the tool runs once and later calls
// return the same folder. The files in it are shared by the tests that follow, so writing to one
// here would change what those tests see.
std::filesystem::path const& ReaderFixtures() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = TempPath("reader-fixtures");
        std::filesystem::create_directories(path);
        RunTool("fixtures " + path.string());
        return path;
    }();
    return folder;
}

// getline drops the newline and yields nothing after a final one, so "a\nb\n" gives two lines,
// while an empty line in the middle is kept as an empty string.
std::vector<std::string> Lines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Utf8(CString const& text) { return platform::WideToUtf8(text.GetString()); }

// The field order and the '|' separators have to match the tool's entry lines exactly, because
// whole lines are compared as strings. The first field is the byte offset of the test in its file,
// so a shifted test shows up as a different line.
std::string EntryLine(CGtrChunkInfo const& e) {
    std::ostringstream out;
    out << "entry@" << e.m_startInFile << '|' << Utf8(e.m_typeName) << '|' << Utf8(e.m_baseType) << '|'
        << Utf8(e.m_serial) << '|' << Utf8(e.m_bench) << '|' << Utf8(e.m_line) << '|' << e.m_verdict << '|' << e.m_kind
        << '|' << e.m_testProperties << '|' << e.m_time;
    return out.str();
}

// The Python catalogue's project and entry lines (its own lines for foreign chunks left out).
std::vector<std::string> PythonCatalogue(std::filesystem::path const& path, bool search = false) {
    std::vector<std::string> lines = Lines(RunTool("catalogue " + path.string() + (search ? " search" : "")));
    std::vector<std::string> kept;
    std::vector<std::string> project;
    for (std::string const& line : lines) {
        if (line.rfind("project.", 0) == 0)
            project.push_back(line);
        else if (line.rfind("entry@", 0) == 0)
            kept.push_back(line);
    }
    // Only the project lines are sorted, since the C++ side reads them from a map without a
    // defined order. Entry lines keep the order of the file, which is part of what the comparison
    // checks.
    std::sort(project.begin(), project.end());
    project.insert(project.end(), kept.begin(), kept.end());
    return project;
}

// Googletest builds a new object of this class for each test, so every test starts with a fresh
// reader and a copy counter of 0.
class ExtraktorTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the nested chunk
    // objects without checking for them first.
    void SetUp() override { ASSERT_TRUE(m_reader.Initialisieren(true)); }

    // A fresh copy of a fixture, so that editing leaves the others alone.
    std::filesystem::path Copy(std::string const& name) {
        // The counter keeps two copies within one test apart, for example "1-v0-three.mzq" and
        // "2-v1-three.mzq". It restarts with every test, so a name can come up again;
        // overwrite_existing lets the copy replace a file left under it.
        const std::filesystem::path target = TempPath(std::to_string(++m_copies) + "-" + name);
        std::filesystem::copy_file(ReaderFixtures() / name, target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    static CString Wide(std::filesystem::path const& path) { return CString(path.c_str()); }

    // The C++ catalogue in the Python tool's form.
    std::vector<std::string> Catalogue(std::filesystem::path const& path, int* result = nullptr) {
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns one. A failed opening is therefore recorded while the function
        // goes on.
        EXPECT_TRUE(m_reader.ArchivOeffnen(Wide(path), nullptr));
        std::vector<std::string> project;
        CMapStringToString* pairs = m_reader.ProjectInfoChunk()->ZusatzInfos();
        // GetNextAssoc moves pos on and sets it to null after the last pair, which ends the loop;
        // an empty map gives a null start position and no pass at all.
        for (POSITION pos = pairs->GetStartPosition(); pos;) {
            CString key, value;
            pairs->GetNextAssoc(pos, key, value);
            project.push_back("project." + Utf8(key) + "=" + Utf8(value));
        }
        std::sort(project.begin(), project.end());
        // This scan fills the entry list walked below, so it has to come before StartEintraege.
        // Its count is negative when the archive holds nothing but deleted tests.
        const int count = m_reader.ArchivBesichtigen();
        if (result)
            *result = count;
        for (POSITION pos = m_reader.StartEintraege(); pos;)
            project.push_back(EntryLine(*m_reader.NaechsterEintrag(pos)));
        return project;
    }

    // The reader carries state from call to call: the open file, the entry list and the chunk
    // contents last extracted. Several tests open a second archive with it on purpose to see that
    // nothing of the first remains.
    CGtrExtraktor m_reader;
    int m_copies = 0;
};

TEST_F(ExtraktorTest, CatalogueEqualsThePythonReaders) {
    // Project block, a Vyr chunk, a deleted test, a foreign classic chunk, then garbage; a plain
    // archive; one of deleted tests only; one whose last test is cut short.
    const struct {
        // The count is what ArchivBesichtigen has to return. The -2 stands for two deleted tests
        // with no other test beside them, where the list itself stays empty.
        char const* name;
        int count;
    } cases[] = {{"reader.mzq", 2}, {"plain.mzq", 2}, {"only-deleted.mzq", -2}, {"cut.mzq", 2}, {"v3.mzq", 1}};
    for (auto const& c : cases) {
        int count = 0;
        const auto path = ReaderFixtures() / c.name;
        const auto expected = PythonCatalogue(path);
        // Two empty lists would compare equal and prove nothing, so the tool must list something
        // for each archive except the one with the negative count.
        ASSERT_EQ(expected.empty(), c.count < 0) << c.name;
        EXPECT_EQ(Catalogue(path, &count), expected) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
    // The project information of the block.
    Catalogue(ReaderFixtures() / "reader.mzq");
    EXPECT_EQ(m_reader.ProjectInfoChunk()->ZusatzInfo(L"PresentationPath"), L"D:/Praes/Getriebe");
    EXPECT_EQ(m_reader.ProjectInfoChunk()->ZusatzInfos()->GetCount(), 3);
    // Without a block nothing is held, and the catalogue starts at byte 0.
    Catalogue(ReaderFixtures() / "plain.mzq");
    // The same reader held three pairs from the archive before, so a count of 0 shows that opening
    // another archive clears them.
    EXPECT_EQ(m_reader.ProjectInfoChunk()->ZusatzInfos()->GetCount(), 0);
    EXPECT_EQ(m_reader.ErsterEintrag()->m_startInFile, 0u);
}

TEST_F(ExtraktorTest, SearchResynchronisesBehindDamage) {
    const auto path = ReaderFixtures() / "reader.mzq";
    const auto expected = PythonCatalogue(path, true);
    // Three project lines and three tests. The plain scan finds two of those tests, and the third
    // lies behind the garbage where only the searching catalogue gets to.
    ASSERT_EQ(expected.size(), 6u);
    Catalogue(path);
    int count = 0;
    // The scan in Catalogue ended at the damage after two tests, and this call goes on from there.
    // Its second argument is true here because the next header has to be searched for.
    ASSERT_TRUE(m_reader.FindeNaechstenMainChunk(count, true));
    // This entry is just a holder for the found offset; the tool's last line must name the same
    // byte position.
    CGtrChunkInfo third;
    third.m_startInFile = m_reader.MainChunk()->StartImFile();
    EXPECT_EQ(m_reader.MainChunk()->SerienNr(), L"SN-4");
    EXPECT_EQ(expected.back().rfind("entry@" + std::to_string(third.m_startInFile) + "|Getriebe D|", 0), 0u);
    // Nothing further: the search ends at the end of the file.
    m_reader.MainChunk()->MoveToEnd(m_reader.Datei());
    EXPECT_FALSE(m_reader.FindeNaechstenMainChunk(count, true));
    EXPECT_EQ(count, 0);
}

TEST_F(ExtraktorTest, SeekNextChunkSkipsAMatchTooCloseToTheStart) {
    // The pair at offset 4 names no header; the one at offset 40 does.
    std::vector<uint8_t> bytes(64, 0xAB);
    // The pair is the magic followed by the type, which sit 8 bytes into a header. A match at
    // offset 4 would put the header at -4, before the file begins, while the one at 40 gives 40 -
    // 8 = 32.
    const uint8_t pair[8] = {0xCD, 0x85, 0x0D, 0x00, 'G', 't', 'r', ' '};
    std::memcpy(bytes.data() + 4, pair, 8);
    std::memcpy(bytes.data() + 40, pair, 8);
    const auto path = TempPath("seek.bin");
    WriteBytes(path, bytes);
    CFile file(Wide(path), CFile::modeRead);
    ASSERT_TRUE(CGtrExtraktor::SeekNextChunk(CGtrExtraktor::kMainMagic, CGtrExtraktor::kMainType, file));
    EXPECT_EQ(file.GetPosition(), 32u);
    // The pair is looked for from the position on; the header may begin before it.
    file.Seek(33, CFile::begin);
    // From 33 on the pair at 40 is still ahead, so the result lies one byte before the place where
    // the search began. A caller that loops has to move on past the found chunk first.
    ASSERT_TRUE(CGtrExtraktor::SeekNextChunk(CGtrExtraktor::kMainMagic, CGtrExtraktor::kMainType, file));
    EXPECT_EQ(file.GetPosition(), 32u);
    // Position 41 is one byte into the last pair, so no whole pair follows. A failed search has to
    // put the file back where it was, here to 41.
    file.Seek(41, CFile::begin);
    EXPECT_FALSE(CGtrExtraktor::SeekNextChunk(CGtrExtraktor::kMainMagic, CGtrExtraktor::kMainType, file));
    EXPECT_EQ(file.GetPosition(), 41u);
}

TEST_F(ExtraktorTest, OpeningWithTheFirstTestRewindsAndTheScanFromByteZeroFindsAll) {
    CGtrChunkInfo first;
    // Passing an entry asks the opening call to read the first test as well. That moves the file
    // position, so the rewind to 0 checked below is what lets a following scan see the archive
    // from its beginning.
    ASSERT_TRUE(m_reader.ArchivOeffnen(Wide(ReaderFixtures() / "reader.mzq"), &first));
    EXPECT_EQ(first.m_serial, L"SN-1");
    EXPECT_EQ(first.m_line, L"Linie 1");
    EXPECT_EQ(m_reader.Datei().GetPosition(), 0u);
    // The project block met under the Vyr rule is skipped by its whole length.
    EXPECT_EQ(m_reader.ArchivBesichtigen(), 2);
    // Both ways of getting to the first test, on opening and by scanning from byte 0, must agree
    // on its offset although the project block lies before it.
    EXPECT_EQ(m_reader.ErsterEintrag()->m_startInFile, first.m_startInFile);
}

TEST_F(ExtraktorTest, ReadingATestAndSingleChunks) {
    const auto path = ReaderFixtures() / "reader.mzq";
    Catalogue(path);
    CGtrChunkInfo const* first = m_reader.ErsterEintrag();
    ASSERT_TRUE(m_reader.ChunkExtrahieren(first));
    // The stored comment is padded with blanks to a reserved width, so it is trimmed before the
    // comparison.
    EXPECT_EQ(m_reader.InfoChunk()->ZusatzInfo(L"Comment").TrimRight(), L"erster");
    EXPECT_EQ(m_reader.MainChunk()->QuinTabStore()->ModeName(0), L"Hochlauf");
    // The information chunk alone, at the position it was read from.
    const uint64_t infoStart = m_reader.InfoChunk()->StartImFile();
    // The value in memory is overwritten first; otherwise the check after the second read would
    // also pass if nothing had been read.
    m_reader.InfoChunk()->ZusatzInfoSetzen(L"Comment", L"-");
    EXPECT_TRUE(m_reader.DatenChunkExtrahieren(m_reader.InfoChunk(), infoStart));
    EXPECT_EQ(m_reader.InfoChunk()->ZusatzInfo(L"Comment").TrimRight(), L"erster");
    // A position whose header carries another magic is not read.
    EXPECT_FALSE(m_reader.DatenChunkExtrahieren(m_reader.InfoChunk(), first->m_startInFile));
    CGtrChunkInfo again;
    EXPECT_TRUE(m_reader.MainChunkExtrahieren(first->m_startInFile, &again));
    EXPECT_EQ(EntryLine(again), EntryLine(*first));
    // One byte off the start there is no valid header, and the call must report this instead of
    // searching on for the next one.
    EXPECT_FALSE(m_reader.MainChunkExtrahieren(first->m_startInFile + 1, &again));
    m_reader.ArchivSchliessen();
    // The entry is still used after closing, so closing has to leave the entry list in place.
    // Extracting by entry needs an open archive, while the variant with a path opens the file
    // itself and closes it again.
    EXPECT_FALSE(m_reader.ChunkExtrahieren(first));
    EXPECT_TRUE(m_reader.ChunkExtrahierenAusFile(Wide(path), first));
    EXPECT_FALSE(m_reader.IstOffen());
    // A test cut short by the file's end is listed but does not read.
    Catalogue(ReaderFixtures() / "cut.mzq");
    // The first call to NaechsterEintrag only steps over the sound first test; the second delivers
    // the cut one.
    POSITION pos = m_reader.StartEintraege();
    m_reader.NaechsterEintrag(pos);
    EXPECT_FALSE(m_reader.ChunkExtrahieren(m_reader.NaechsterEintrag(pos)));
}

// A chunk read alone at its position is bounded by the file, not by the test it was last read
// within: the information chunk of a later test reads after the first test's was read.
TEST_F(ExtraktorTest, AChunkReadAloneIsNotBoundByTheTestItWasLastReadIn) {
    Catalogue(ReaderFixtures() / "plain.mzq");
    CGtrChunkInfo const* first = m_reader.ErsterEintrag();
    // The test whose information chunk lies furthest into the file.
    uint64_t lastInfo = 0;
    CString lastComment;
    for (POSITION pos = m_reader.StartEintraege(); pos != nullptr;) {
        CGtrChunkInfo const* entry = m_reader.NaechsterEintrag(pos);
        // The extraction is part of the condition because StartImFile gives the place the chunk
        // was last read from. The maximum is taken over the offsets so that the check does not
        // depend on which entry comes last.
        if (entry != nullptr && m_reader.ChunkExtrahieren(entry) && m_reader.InfoChunk()->StartImFile() > lastInfo) {
            lastInfo = m_reader.InfoChunk()->StartImFile();
            lastComment = m_reader.InfoChunk()->ZusatzInfo(L"Comment").TrimRight();
        }
    }
    // Extracting the first test again makes it the one the information chunk was last read within.
    // Any end limit left over from it would lie before lastInfo.
    ASSERT_TRUE(m_reader.ChunkExtrahieren(first));
    const uint64_t firstInfo = m_reader.InfoChunk()->StartImFile();
    // If the two offsets were equal, or in the other order, the reads below would not leave the
    // first test's range and the test would show nothing.
    ASSERT_GT(lastInfo, firstInfo);
    ASSERT_EQ(lastComment, L"vierter");
    // The second round repeats both jumps after a chunk was read alone, so a limit left behind by
    // such a read would show up as well.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(m_reader.DatenChunkExtrahieren(m_reader.InfoChunk(), lastInfo));
        EXPECT_EQ(m_reader.InfoChunk()->ZusatzInfo(L"Comment").TrimRight(), L"vierter");
        EXPECT_TRUE(m_reader.DatenChunkExtrahieren(m_reader.InfoChunk(), firstInfo));
        EXPECT_EQ(m_reader.InfoChunk()->ZusatzInfo(L"Comment").TrimRight(), L"erster");
    }
}

TEST_F(ExtraktorTest, CopyingAChunkIntoMemoryAndReadingItFromThere) {
    Catalogue(ReaderFixtures() / "plain.mzq");
    CGtrChunkInfo const* first = m_reader.ErsterEintrag();
    // The buffer is too small on purpose. Both it and size are passed by reference, so the call
    // can replace the 10 bytes with a block of 396 and report the new size. The block has to come
    // from new[] because it may be replaced, and it stays the caller's to free.
    auto* buffer = new unsigned char[10];
    int size = 10;
    const int length = m_reader.InSpeicherKopieren(first, buffer, size);
    EXPECT_EQ(length, size);
    EXPECT_EQ(length, 396);
    // A second reader that has opened no file proves that the contents come from the memory block
    // and not from the open archive.
    CGtrExtraktor other;
    other.Initialisieren(true);
    EXPECT_EQ(other.AusSpeicherExtrahieren(other.MainChunk(), buffer, unsigned(length)), 1);
    EXPECT_EQ(other.MainChunk()->SerienNr(), L"SN-1");
    EXPECT_EQ(other.InfoChunk()->ZusatzInfo(L"Comment").TrimRight(), L"erster");
    // Past the file's end, and without an open archive: integer exceptions.
    EXPECT_THROW(m_reader.InSpeicherKopieren(uint64_t(2000), buffer, size), int);
    m_reader.ArchivSchliessen();
    try {
        // A bare 0 could also be taken as a null entry pointer, so the cast is needed here for the
        // call to be unambiguous.
        m_reader.InSpeicherKopieren(uint64_t(0), buffer, size);
        ADD_FAILURE();
    } catch (int code) {
        EXPECT_EQ(code, 1);
    }
    delete[] buffer;
}

TEST_F(ExtraktorTest, InSpeicherKopierenTrustsNoLengthBeyondTheFile) {
    // A header stating 0x7FFFFFF0 bytes in a file of 32.
    std::vector<uint8_t> bytes(32, 0);
    const uint8_t header[16] = {0xF0, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0xCD, 0x85, 0x0D, 0, 'G', 't', 'r', ' '};
    std::memcpy(bytes.data(), header, 16);
    const auto path = TempPath("huge.mzq");
    WriteBytes(path, bytes);
    ASSERT_TRUE(m_reader.ArchivOeffnen(Wide(path), nullptr));
    // Starting from null and 0 makes an allocation visible: the stated length has to be checked
    // against the file before memory is requested for it, so both values must be unchanged after
    // the exception.
    unsigned char* buffer = nullptr;
    int size = 0;
    EXPECT_THROW(m_reader.InSpeicherKopieren(uint64_t(0), buffer, size), int);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
    // The scan meets the same header and must not count it as a test, as its stated end lies far
    // behind the 32 bytes of the file.
    EXPECT_EQ(m_reader.ArchivBesichtigen(), 0);
}

TEST_F(ExtraktorTest, MissingFilesAndMissingTrees) {
    // A folder named like an archive is not found either.
    std::filesystem::create_directories(TempPath("folder.mzq"));
    // The empty name is the third case. It takes the same way as a missing file, and the message
    // then ends right after "File not found: ".
    for (CString const& missing : {Wide(TempPath("missing.mzq")), Wide(TempPath("folder.mzq")), CString()}) {
        // Each name is tried in both error modes: with exceptions off the result is false and no
        // path is kept, with them on the same failure arrives as a CStorageException.
        m_reader.ExceptionsWerfen(false);
        EXPECT_FALSE(m_reader.ArchivOeffnen(missing, nullptr));
        EXPECT_FALSE(m_reader.IstOffen());
        EXPECT_TRUE(m_reader.Pfad().IsEmpty());
        m_reader.ExceptionsWerfen(true);
        try {
            m_reader.ArchivOeffnen(missing, nullptr);
            ADD_FAILURE() << platform::WideToUtf8(missing.GetString());
        } catch (CStorageException const& error) {
            EXPECT_EQ(error.m_code, CStorageException::CannotOpen);
            EXPECT_EQ(error.m_message, L"File not found: " + missing);
            EXPECT_EQ(error.m_origin, L"CGtrExtraktor");
        }
    }
    const CString missing = Wide(TempPath("missing.mzq"));
    // This reader is left without Initialisieren, so it has no main chunk to read a test with.
    CGtrExtraktor bare;
    EXPECT_EQ(bare.ArchivBesichtigen(), 0);
    CGtrChunkInfo first;
    // Opening fails because the first test was asked for and cannot be read, yet the file itself
    // stays open. A false result with an entry passed therefore does not mean that the archive is
    // closed.
    EXPECT_FALSE(bare.ArchivOeffnen(Wide(ReaderFixtures() / "plain.mzq"), &first));
    EXPECT_TRUE(bare.IstOffen());
    // Until here the missing main chunk only led to 0 or false. With exceptions on, the same scan
    // has to name the cause.
    bare.ExceptionsWerfen(true);
    try {
        bare.ArchivBesichtigen();
        ADD_FAILURE();
    } catch (CStorageException const& error) {
        EXPECT_EQ(error.m_code, CStorageException::NotInitialized);
        EXPECT_EQ(error.m_message, L"MainChunk not initialized");
    }
    // The loop left m_reader in the throwing mode, so these two calls must report a missing
    // archive by their return value even then.
    EXPECT_FALSE(m_reader.ArchivSetzen(missing));
    EXPECT_EQ(m_reader.ZumArchivEndeGehen(), -1);
}

TEST_F(ExtraktorTest, FilterAndRunningNumbers) {
    Catalogue(ReaderFixtures() / "reader.mzq");
    POSITION pos = m_reader.StartEintraege();
    CGtrChunkInfo const& a = *m_reader.NaechsterEintrag(pos);
    CGtrChunkInfo const& c = *m_reader.NaechsterEintrag(pos);
    // Combining the two entries gives a filter that both of them pass, so what differs between
    // them no longer restricts the result.
    CGtrChunkInfo both = a;
    both &= c;
    const CTime until(time_t(1700000003));
    EXPECT_TRUE(CGtrExtraktor::FilterPasst(&a, &both, until, false));
    EXPECT_TRUE(CGtrExtraktor::FilterPasst(&c, &both, until, false));
    // With the time: both ends belong to the span.
    both.m_time = a.m_time;
    EXPECT_TRUE(CGtrExtraktor::FilterPasst(&a, &both, until, true));
    EXPECT_TRUE(CGtrExtraktor::FilterPasst(&c, &both, until, true));
    EXPECT_FALSE(CGtrExtraktor::FilterPasst(&c, &both, CTime(time_t(1700000002)), true));
    // Each row sets one field on an empty filter, so the outcome depends on that field alone. The
    // serial is compared with regard to case, which is why "sn-1" does not match SN-1. The lambdas
    // capture nothing and so convert to plain function pointers.
    const struct {
        void (*change)(CGtrChunkInfo&);
        bool passes;
    } cases[] = {
        {[](CGtrChunkInfo& f) { f.m_verdict = 0; }, false},
        {[](CGtrChunkInfo& f) { f.m_verdict = 1; }, true},
        {[](CGtrChunkInfo& f) { f.m_kind = 3; }, false},
        {[](CGtrChunkInfo& f) { f.m_testProperties = 2; }, false},
        {[](CGtrChunkInfo& f) { f.m_testProperties = 4; }, true},
        {[](CGtrChunkInfo& f) { f.m_serial = L"sn-1"; }, false},
        {[](CGtrChunkInfo& f) { f.m_line = L"Linie 1"; }, true},
        {[](CGtrChunkInfo& f) { f.m_bench = L"Stand-2"; }, false},
    };
    for (auto const& one : cases) {
        // A new filter for each row is needed because the fields left at their defaults must not
        // restrict anything; a value kept from the row before would.
        CGtrChunkInfo filter;
        one.change(filter);
        EXPECT_EQ(CGtrExtraktor::FilterPasst(&a, &filter, until, false), one.passes);
    }
    // The numbering scans from the position, here the start of the tests.
    CGtrChunkInfo first;
    ASSERT_TRUE(m_reader.ArchivOeffnen(Wide(ReaderFixtures() / "reader.mzq"), &first));
    // The argument is the first number given, so two tests get 100 and 101 in the order of the
    // entry list.
    EXPECT_EQ(m_reader.ChunksDurchnummerieren(100), 2);
    pos = m_reader.StartEintraege();
    EXPECT_EQ(m_reader.NaechsterEintrag(pos)->m_runningNumber, 100);
    EXPECT_EQ(m_reader.NaechsterEintrag(pos)->m_runningNumber, 101);
}

// ---- editing ----

TEST_F(ExtraktorTest, DeletingAndCompacting) {
    const auto path = Copy("plain.mzq");
    const auto before = ReadBytes(path);
    Catalogue(path);
    CGtrChunkInfo* first = m_reader.ErsterEintrag();
    // Deleting only marks the test in place. The file keeps its length, and the bytes go when the
    // archive is compacted further down.
    ASSERT_TRUE(m_reader.ChunkLoeschen(first, 0));
    EXPECT_EQ(ReadBytes(path).size(), before.size());
    EXPECT_EQ(Catalogue(path), PythonCatalogue(path));
    EXPECT_EQ(m_reader.AnzahlEintraege(), 1);
    m_reader.ArchivSchliessen();
    ASSERT_TRUE(m_reader.ArchivSetzen(Wide(path)));
    // One test was already deleted in the fixture and one was deleted above. The call counts them
    // without bringing them back: the compaction after it still removes both.
    EXPECT_EQ(m_reader.ChunksExhumieren(), 2);
    m_reader.ChunksAufraeumen();
    // Both deleted tests are gone; the one kept starts at byte 0 with its bytes unchanged.
    const auto after = ReadBytes(path);
    // Of the 810 bytes, 396 are the first test, the length the memory copy reports, which leaves
    // 414 for the other deleted one.
    ASSERT_EQ(after.size(), before.size() - 810);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin() + 810));
    EXPECT_EQ(RunTool("check " + path.string()).rfind("test@0\n", 0), 0u);
    EXPECT_EQ(m_reader.ChunksExhumieren(), 0);
}

TEST_F(ExtraktorTest, CompactionKeepsForeignChunksDamageAndTheTestsBehindThem) {
    const auto path = Copy("reader.mzq");
    const auto before = ReadBytes(path);
    // The list is taken with the search, since the last test lies behind the damage and would
    // otherwise be missing from the comparison.
    const auto listed = PythonCatalogue(path, true);
    m_reader.ArchivSetzen(Wide(path));
    m_reader.ChunksAufraeumen();
    // The deleted test (at 516, 414 bytes) is gone; everything else moved down by its length.
    const auto after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size() - 414);
    // Bytes 0 to 515 stay as they are, and what began at 516 + 414 = 930 now begins at 516. The
    // damaged stretch is compared too, so compaction may neither repair nor drop it.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 516, before.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 516, after.end(), before.begin() + 516 + 414));
    auto moved = PythonCatalogue(path, true);
    ASSERT_EQ(moved.size(), listed.size()) << RunTool("catalogue " + path.string() + " search");
    // The last test moved down by the length of the removed one: it began at 1220, and 1220 - 414
    // = 806.
    EXPECT_EQ(moved.back().rfind("entry@806|Getriebe D|", 0), 0u);
}

TEST_F(ExtraktorTest, EditingMainDataInPlace) {
    const auto path = Copy("plain.mzq");
    Catalogue(path);
    // The copy keeps m_startInFile, which tells the editing call which test to rewrite. The new
    // serial has as many characters as SN-1, so it needs no more room.
    CGtrChunkInfo changed = *m_reader.ErsterEintrag();
    changed.m_verdict = 0;
    changed.m_serial = L"SN-9";
    changed.m_line = L"Linie 3";
    changed.m_testProperties = 8;
    const auto size = ReadBytes(path).size();
    ASSERT_TRUE(m_reader.ChunkEigenschaftenManipulieren(&changed));
    EXPECT_EQ(ReadBytes(path).size(), size);
    const auto listed = Catalogue(path);
    EXPECT_EQ(listed, PythonCatalogue(path));
    // The plain archive has no project lines, so the front of the list is the edited first test.
    EXPECT_EQ(listed.front(), EntryLine(changed));
    // The information chunk was not edited, and its comment must have survived the rewriting of
    // the main data before it.
    EXPECT_NE(RunTool("check " + path.string()).find("info.item.Comment=erster"), std::string::npos);
    // A serial that makes the main data longer than their place is refused, the file unchanged.
    const auto kept = ReadBytes(path);
    // Sixty characters cannot fit into the room of the old main data. Writing them would overrun
    // what follows, so the call must refuse before it has changed a byte.
    changed.m_serial = CString(L'x', 60);
    EXPECT_FALSE(m_reader.ChunkEigenschaftenManipulieren(&changed));
    EXPECT_EQ(ReadBytes(path), kept);
}

TEST_F(ExtraktorTest, ChangingTheCommentWithinItsReservedWidth) {
    const auto path = Copy("plain.mzq");
    Catalogue(path);
    // The entry is copied so that the reader can be closed; the comment call is given a path and
    // opens the file itself.
    CGtrChunkInfo entry = *m_reader.ErsterEintrag();
    m_reader.ArchivSchliessen();
    const auto size = ReadBytes(path).size();
    ASSERT_TRUE(m_reader.MessKommentarAendernInDatei(Wide(path), &entry, L"geändert"));
    std::string report = RunTool("check " + path.string());
    // The width counts bytes, not characters: "geändert" has 8 characters but 9 bytes in UTF-8,
    // and 9 + 31 blanks make 40.
    EXPECT_NE(report.find("info.item.Comment=geändert" + std::string(31, ' ') + "|40"), std::string::npos) << report;
    // Longer than the reserved 40 bytes: cut to them.
    ASSERT_TRUE(m_reader.MessKommentarAendernInDatei(Wide(path), &entry, CString(L'k', 50)));
    report = RunTool("check " + path.string());
    EXPECT_NE(report.find("info.item.Comment=" + std::string(40, 'k') + "|40"), std::string::npos) << report;
    EXPECT_EQ(ReadBytes(path).size(), size);
}

TEST_F(ExtraktorTest, RewritingAChunkThatNoLongerFitsIsRefused) {
    const auto path = Copy("plain.mzq");
    Catalogue(path);
    CGtrChunkInfo entry = *m_reader.ErsterEintrag();
    // ArchivOeffnenLS opens for editing, which writing a chunk back requires. The test has to be
    // extracted again afterwards, so that the chunk objects hold its data and its place in the
    // file.
    ASSERT_TRUE(m_reader.ArchivOeffnenLS(Wide(path), false));
    ASSERT_TRUE(m_reader.ChunkExtrahieren(&entry));
    const auto kept = ReadBytes(path);
    // A further item makes the information chunk longer than its place. Nothing may be written
    // then, because the bytes behind it belong to other data.
    m_reader.InfoChunk()->ZusatzInfoSetzen(L"Neu", L"mehr Daten");
    EXPECT_FALSE(m_reader.DatenChunkSchreiben(m_reader.InfoChunk()));
    m_reader.ArchivSchliessen();
    EXPECT_EQ(ReadBytes(path), kept);
    // One of the same length is written.
    ASSERT_TRUE(m_reader.ArchivOeffnenLS(Wide(path), false));
    ASSERT_TRUE(m_reader.ChunkExtrahieren(&entry));
    // This replaces the value within its reserved width, so the chunk keeps its length and can go
    // back to its place. The blank after "zweiter" in the check below shows the padding.
    EXPECT_TRUE(m_reader.InfoChunk()->ZusatzInfoAendern(L"Comment", L"zweiter", false));
    EXPECT_TRUE(m_reader.DatenChunkSchreiben(m_reader.InfoChunk()));
    m_reader.ArchivSchliessen();
    EXPECT_EQ(ReadBytes(path).size(), kept.size());
    EXPECT_NE(RunTool("check " + path.string()).find("info.item.Comment=zweiter "), std::string::npos);
}

TEST_F(ExtraktorTest, TakingOverAnotherReadersTest) {
    const auto path = Copy("plain.mzq");
    CGtrExtraktor source;
    source.Initialisieren(true);
    ASSERT_TRUE(source.ArchivOeffnen(Wide(ReaderFixtures() / "reader.mzq"), nullptr));
    source.ArchivBesichtigen();
    POSITION pos = source.StartEintraege();
    source.NaechsterEintrag(pos);
    ASSERT_TRUE(source.ChunkExtrahieren(source.NaechsterEintrag(pos)));  // "Größe C", verdict 0
    // The source can be closed now, since the extracted test is held in its chunk objects and is
    // taken from there.
    source.ArchivSchliessen();

    Catalogue(path);
    CGtrChunkInfo entry = *m_reader.ErsterEintrag();
    // The old size is kept because the rewritten test is expected exactly there, at the previous
    // end of the file.
    const auto size = ReadBytes(path).size();
    m_reader.ArchivSchliessen();
    ASSERT_TRUE(m_reader.ArchivOeffnenLS(Wide(path), false));
    // The combined test is appended and the old one marked as deleted, not overwritten. The entry
    // is updated on the way: afterwards it names the new offset and carries the verdict 0 of the
    // source.
    ASSERT_TRUE(m_reader.ChunkDatenUebernehmen(&entry, &source, 0));
    m_reader.ArchivSchliessen();
    EXPECT_EQ(entry.m_startInFile, size);
    EXPECT_EQ(entry.m_verdict, 0);
    const auto listed = PythonCatalogue(path);
    ASSERT_EQ(Catalogue(path), listed);
    ASSERT_EQ(listed.size(), 2u);
    // The type name stays "Getriebe A", although the source test has another one; what identifies
    // the test comes from the archive being edited.
    EXPECT_EQ(listed[1].rfind("entry@" + std::to_string(size) + "|Getriebe A|", 0), 0u);
    EXPECT_NE(RunTool("check " + path.string()).find("typename=@@@ GELOESCHT @@@ Getriebe A"), std::string::npos);
}

TEST_F(ExtraktorTest, AnArchiveOfDeletedTestsIsDeleted) {
    const auto path = Copy("only-deleted.mzq");
    int count = 0;
    Catalogue(path, &count);
    EXPECT_EQ(count, -2);
    // The second call below finds no file any more and has to return false.
    EXPECT_TRUE(m_reader.ArchivLoeschen());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(m_reader.ArchivLoeschen());
}

TEST_F(ExtraktorTest, ReadersAndEditorsOfTwoProcessesKeepEachOtherOut) {
    const auto path = Copy("plain.mzq");
    // 0: the other process could open; 1: it was refused with a message.
    auto other = [&](bool edit) {
        // A real second process is needed, because the test is about keeping different processes
        // apart. The child builds a reader of its own.
        const pid_t pid = fork();
        if (pid == 0) {
            CGtrExtraktor reader;
            if (edit) {
                std::wstring said;
                PrWin::InstallOutputHandler([&](PrWin::Category, PrWin::Style, wchar_t const* text) { said += text; });
                // The child leaves through _exit so that it neither runs the rest of the tests nor
                // flushes output buffers copied from the parent. Code 3 means a refusal with an
                // unexpected text.
                if (reader.ArchivOeffnenLS(Wide(path), false))
                    _exit(0);
                _exit(said.find(L"Couldn't open file \"" + std::wstring(Wide(path).GetString()) +
                                L"\" for editing: ") == 0
                          ? 1
                          : 3);
            }
            reader.ExceptionsWerfen(true);
            try {
                // Code 2 would mean a plain false despite exceptions being on, so that it is not
                // mistaken for the expected refusal.
                _exit(reader.ArchivOeffnen(Wide(path), nullptr) ? 0 : 2);
            } catch (CStorageException const& error) {
                const bool message = error.m_code == CStorageException::CannotOpen &&
                                     error.m_message.Find(L"Couldn't open file \"" + Wide(path) + L"\": ") == 0 &&
                                     error.m_message.Find(L" (32)") > 0;
                _exit(message ? 1 : 3);
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code; -1 differs from every code used above and
        // fails the comparison.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // While one process edits, both kinds of opening are refused to the other. Reopening for
    // reading gives up the edit lock: then a second reader gets in, but an editor has to wait
    // until the archive is closed.
    ASSERT_TRUE(m_reader.ArchivOeffnenLS(Wide(path), false));
    EXPECT_EQ(other(false), 1);
    EXPECT_EQ(other(true), 1);
    ASSERT_TRUE(m_reader.ArchivOeffnen(Wide(path), nullptr));
    EXPECT_EQ(other(false), 0);
    EXPECT_EQ(other(true), 1);
    m_reader.ArchivSchliessen();
    EXPECT_EQ(other(true), 0);
}

// ---- dialogs ----

class FakeDialogs : public cairnel::ArchiveDialogs {
public:
    // Records what it was asked and answers from m_answer. An empty answer plays the part of a
    // cancelled dialog and returns false.
    bool AskArchives(CString const& folder, CString const& filter, CString const& title, bool multiple,
                     std::vector<CString>& chosen) override {
        m_folder = folder;
        m_filter = filter;
        m_title = title;
        m_multiple = multiple;
        chosen = m_answer;
        return !m_answer.empty();
    }
    std::vector<CString> m_answer;
    CString m_folder, m_filter, m_title;
    bool m_multiple = false;
};

TEST(ExtraktorTree, NestedChunkObjectsOfTheStandardTree) {
    CGtrExtraktor reader;
    ASSERT_TRUE(reader.Initialisieren(true));
    struct Nested {
        CStoreModule* module;
        wchar_t const* className;
        wchar_t const* name;
    };
    // These are pointers to the reader's own objects. The checks below compare addresses, so an
    // equal name on a different object would not pass.
    const Nested nested[] = {
        {reader.InfoChunk(), L"CGtrInfoStore", L"InfoStore"},
        {reader.ReportStore(), L"CReportStore", L"ReportStore"},
        {reader.EzakeweChunk(), L"CEzakeweStore", L"EzakeweStore"},
        {reader.ProtokollChunk(), L"CGtrProtocolStore", L"ProtokollStore"},
        {reader.ReportChunkDpm(), L"CGtrReportStore", L"BerichtsStore"},
        {reader.SpectraChunk(), L"CGtrCurveStore", L"MesskurvenStore"},
        {reader.TracksChunk(), L"CGtrValMonStore", L"ValMonStore"},
    };
    // Below the main chunk in this order, each the tree's one module of its class.
    POSITION pos = reader.MainChunk()->SubModules().GetHeadPosition();
    for (Nested const& each : nested) {
        // This has to be fatal, because the next check calls a method on the pointer.
        ASSERT_NE(each.module, nullptr) << platform::WideToUtf8(each.name);
        EXPECT_EQ(each.module->Name(), each.name);
        EXPECT_EQ(reader.FindStoreModule(each.className), each.module) << platform::WideToUtf8(each.name);
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(reader.MainChunk()->SubModules().GetNextModule(pos), each.module) << platform::WideToUtf8(each.name);
    }
    // A null position after the seventh module shows that the main chunk has no further ones below
    // it.
    EXPECT_EQ(pos, nullptr);
    // Both names lead to the same object, so a change made through one is seen through the other.
    EXPECT_EQ(reader.CurveChunk(), reader.SpectraChunk());
    EXPECT_EQ(reader.ValMonChunk(), reader.TracksChunk());

    // Without the nested chunk objects: the main chunk alone.
    CGtrExtraktor plain;
    ASSERT_TRUE(plain.Initialisieren(false));
    EXPECT_NE(plain.MainChunk(), nullptr);
    EXPECT_EQ(plain.ReportStore(), nullptr);
    EXPECT_EQ(plain.EzakeweChunk(), nullptr);
    EXPECT_EQ(plain.ProtokollChunk(), nullptr);
    EXPECT_EQ(plain.ReportChunkDpm(), nullptr);
    EXPECT_TRUE(plain.MainChunk()->SubModules().IsEmpty());
}

TEST(ExtraktorDialogs, SingleAndMultipleSelection) {
    FakeDialogs dialogs;
    // The dialogs are registered by address and live on this stack frame, so they are taken out
    // again below before the test ends.
    cairnel::RegisterArchiveDialogs(&dialogs);
    CString path = L"C:\\Daten\\alt.mzq";
    dialogs.m_answer = {L"C:\\Daten\\neu.mzq"};
    // The path goes in and comes out: its folder is where the dialog starts, and the chosen file
    // replaces it.
    EXPECT_TRUE(CGtrExtraktor::ArchivDateinamenFragen(path, nullptr));
    EXPECT_EQ(path, L"C:\\Daten\\neu.mzq");
    EXPECT_EQ(dialogs.m_folder, L"C:\\Daten\\");
    EXPECT_EQ(dialogs.m_title, L"Locate Measurement Archive");
    EXPECT_EQ(dialogs.m_filter, L"Measurem. Archives (*.mzq)|*.mzq|All Files (*.*)|*.*||");
    EXPECT_FALSE(dialogs.m_multiple);

    CStringList paths;
    EXPECT_TRUE(CGtrExtraktor::ArchivDateinamenFragenMultiselect(paths, L"D:\\Archiv"));
    EXPECT_TRUE(dialogs.m_multiple);
    EXPECT_EQ(dialogs.m_folder, L"D:\\Archiv");
    ASSERT_EQ(paths.GetCount(), 1);
    EXPECT_EQ(paths.GetHead(), L"C:\\Daten\\neu.mzq");
    // With several files the answer is the folder followed by bare names, so four strings make
    // three paths, such as "D:\\Archiv" and "c.mzq" joined with a backslash. A single choice, as
    // above, is already a full path.
    dialogs.m_answer = {L"D:\\Archiv", L"a.mzq", L"b.mzq", L"c.mzq"};
    EXPECT_TRUE(CGtrExtraktor::ArchivDateinamenFragenMultiselect(paths, nullptr));
    ASSERT_EQ(paths.GetCount(), 3);
    EXPECT_EQ(paths.GetTail(), L"D:\\Archiv\\c.mzq");
    dialogs.m_answer.clear();
    // A cancelled dialog must also empty the list, so that the three paths of the previous choice
    // are not taken for a new one.
    EXPECT_FALSE(CGtrExtraktor::ArchivDateinamenFragenMultiselect(paths, nullptr));
    EXPECT_EQ(paths.GetCount(), 0);
    cairnel::RegisterArchiveDialogs(nullptr);
    EXPECT_FALSE(CGtrExtraktor::ArchivDateinamenFragen(path, nullptr));
}

TEST_F(ExtraktorTest, TakingOverATestMergesItsDefectReports) {
    seatest::ReportRecorder reports;
    seatest::ScopedSeas seas;
    auto write = [](wchar_t const* report, char const* name) {
        ChunkTree tree;
        tree.defects->BerichtEintragen(report, 0);
        const auto path = TempPath(name);
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        tree.main->WriteChunk(file, 1);
        // The qualified name calls the version in CStoreModule directly, without virtual dispatch
        // to an override in the main chunk's class.
        tree.main->CStoreModule::EndChunk(file);
        return path;
    };
    const auto target = write(L"Typ A: Teil 1 i.O.\r\n", "takeover-target.mzq");
    const auto from = write(L"Typ B: Teil 2 n.i.O.\r\nDefekt", "takeover-source.mzq");

    CGtrExtraktor source;
    ASSERT_TRUE(source.Initialisieren(true));
    ASSERT_TRUE(source.ArchivOeffnen(Wide(from), nullptr));
    ASSERT_EQ(source.ArchivBesichtigen(), 1);
    ASSERT_TRUE(source.ChunkExtrahieren(source.ErsterEintrag()));
    source.ArchivSchliessen();

    Catalogue(target);
    CGtrChunkInfo entry = *m_reader.ErsterEintrag();
    m_reader.ArchivSchliessen();
    ASSERT_TRUE(m_reader.ArchivOeffnenLS(Wide(target), false));
    ASSERT_TRUE(m_reader.ChunkDatenUebernehmen(&entry, &source, 0));
    m_reader.ArchivSchliessen();

    // The rewritten test carries this test's head with the other's findings.
    const std::string output = RunTool("check '" + target.string() + "'");
    // "Typ A:" comes from the target, and everything from "Teil 2" on from the source. The tool
    // prints line ends as the characters \\r and \\n, hence the doubled backslashes in the
    // expected text.
    EXPECT_NE(output.find("gtrs.short=Typ A: Teil 2 n.i.O.\\r\\nDefekt\n"), std::string::npos) << output;
}

}  // namespace

TEST_F(ExtraktorTest, AppendingGoesBehindTheTestsTheSearchFindsBehindDamage) {
    // Four tests, the second one's header damaged; the search still finds the third and fourth.
    const auto path = TempPath("append-behind-damage.mzq");
    std::vector<uint64_t> starts;
    {
        CFile file(Wide(path), CFile::modeCreate | CFile::modeWrite);
        for (wchar_t const* serial : {L"A-1", L"A-2", L"A-3", L"A-4"}) {
            // The start is noted before each test is written; the offsets serve both to place the
            // damage and to name the entries expected at the end.
            starts.push_back(file.GetPosition());
            ArchiveTree tree;
            tree.main->MessungDatenSetzen(1700000000, L"Getriebe", L"", L"PS1", serial);
            WriteTree(tree, file);
        }
    }
    std::vector<uint8_t> bytes = ReadBytes(path);
    // This clears the first four bytes of the second header, where its length is stated. Without a
    // length a scan cannot step to the third test and has to search for the next header.
    std::fill(bytes.begin() + long(starts[1]), bytes.begin() + long(starts[1]) + 4, uint8_t(0));
    WriteBytes(path, bytes);
    // A cut test at the end is damage behind the last sound test: the new one replaces it.
    const std::vector<uint8_t> tail(bytes.begin() + long(starts[3]), bytes.begin() + long(starts[3]) + 50);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    WriteBytes(path, bytes);

    ASSERT_TRUE(m_reader.ArchivOeffnenLS(Wide(path), false));
    ArchiveTree added;
    added.main->MessungDatenSetzen(1700000100, L"Getriebe", L"", L"PS1", L"A-5");
    ASSERT_TRUE(m_reader.MessungAnhaengen(added.main.get()));
    m_reader.ArchivSchliessen();

    const std::vector<uint8_t> after = ReadBytes(path);
    ASSERT_GE(after.size(), bytes.size() - tail.size());
    // All bytes up to the cut test must be unchanged, the damaged header included. Appending may
    // replace the torn end but must not repair or drop anything before it.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end() - long(tail.size()), after.begin()));
    std::vector<std::string> entries;
    for (std::vector<std::string> const& fields : ToolCatalogue(path.string()))
        entries.push_back(fields[0] + "|" + fields[3]);
    // Without the search the catalogue stops at the damage; with it all four sound tests show.
    EXPECT_EQ(entries, (std::vector<std::string>{"entry@0|A-1"}));
    entries.clear();
    // Offset and serial are picked from each line; the four characters from "|A-" on include the
    // digit, as in "|A-3".
    for (std::string const& line : Lines(RunTool("catalogue " + path.string() + " search")))
        if (line.rfind("entry@", 0) == 0)
            entries.push_back(line.substr(0, line.find('|')) + line.substr(line.find("|A-"), 4));
    // The new test begins where the cut one did, at the file's length before the append less its
    // 50 bytes.
    EXPECT_EQ(entries, (std::vector<std::string>{"entry@0|A-1", "entry@" + std::to_string(starts[2]) + "|A-3",
                                                 "entry@" + std::to_string(starts[3]) + "|A-4",
                                                 "entry@" + std::to_string(bytes.size() - tail.size()) + "|A-5"}));
}

TEST_F(ExtraktorTest, EditingTestsOfOldVersionsKeepsTheirForm) {
    for (std::string const name : {"v0-three.mzq", "v1-three.mzq"}) {
        const auto path = Copy(name);
        const auto before = ReadBytes(path);
        const auto listed = Catalogue(path);
        ASSERT_EQ(listed.size(), 3u) << name;
        POSITION pos = m_reader.StartEintraege();
        m_reader.NaechsterEintrag(pos);
        // The first call only steps over the first test, so the middle one is deleted. That leaves
        // a neighbour on each side to show damage.
        ASSERT_TRUE(m_reader.ChunkLoeschen(m_reader.NaechsterEintrag(pos), 0)) << name;
        // Only the middle test's type field changed; the others are listed as they were.
        const auto after = ReadBytes(path);
        ASSERT_EQ(after.size(), before.size()) << name;
        const auto python = PythonCatalogue(path);
        EXPECT_EQ(python, (std::vector<std::string>{listed[0], listed[2]})) << name;
        EXPECT_EQ(Catalogue(path), python) << name;
        m_reader.ArchivSchliessen();
        ASSERT_TRUE(m_reader.ArchivSetzen(Wide(path)));
        EXPECT_EQ(m_reader.ChunksExhumieren(), 1) << name;

        // The first test's main data rewritten in place, still in its own version and encoding.
        Catalogue(path);
        CGtrChunkInfo changed = *m_reader.ErsterEintrag();
        // The ß lies outside ASCII, so it reads back correctly only if the serial is written in
        // the encoding this version of the test uses.
        changed.m_serial = L"S-ß";
        changed.m_verdict = 2;
        ASSERT_TRUE(m_reader.ChunkEigenschaftenManipulieren(&changed)) << name;
        EXPECT_EQ(ReadBytes(path).size(), before.size()) << name;
        const auto edited = PythonCatalogue(path);
        ASSERT_EQ(edited.size(), 2u) << name;
        EXPECT_EQ(edited[0], EntryLine(changed)) << name;
        EXPECT_EQ(edited[1], listed[2]) << name;
        EXPECT_EQ(Catalogue(path), edited) << name;
        const std::string check = RunTool("check " + path.string());
        // The digit is taken from the file name, "0" from "v0-three.mzq", so the check fails if
        // editing raised the version.
        EXPECT_NE(check.find("version=" + name.substr(1, 1) + "\n"), std::string::npos) << check;
    }
}

TEST_F(ExtraktorTest, LazilyLoadedOldTracksKeepTheirEmptyParameter) {
    // The single track object first holds a track of version 2 with instrument, parameter and
    // order numbers of its own.
    CGtrVMCStore* single = m_reader.EinzelPolygonChunk();
    Catalogue(ReaderFixtures() / "curves.mzq");
    m_reader.KurvendatenSollenGelesenWerden(false, true);
    ASSERT_TRUE(m_reader.ChunkExtrahieren(m_reader.ErsterEintrag()));
    CGtrVMCStore* newer = m_reader.TracksChunk()->FindeVmc(L"Run", L"Ch1", L"Loc", L"Pegel", L"RMS");
    ASSERT_NE(newer, nullptr);
    // Filling the object with the parameter "RMS" and the order number 9 gives the later read
    // something to clear; starting from an empty one, leftovers could not be seen.
    ASSERT_TRUE(m_reader.DatenChunkExtrahieren(single, newer->StartImFile()));
    ASSERT_EQ(std::wstring(single->Parameter()), L"RMS");
    ASSERT_EQ(single->OrderNumber(23), 9);

    // The old archive's track, listed without its curves: no parameter, though its directory
    // entry gave "Max".
    Catalogue(ReaderFixtures() / "track-v0.mzq");
    // With the first argument false the tracks are set up without their curve data. The curve is
    // then known to exist while LoadedMask is still 0.
    m_reader.KurvendatenSollenGelesenWerden(false, true);
    ASSERT_TRUE(m_reader.ChunkExtrahieren(m_reader.ErsterEintrag()));
    CGtrVMCStore* track = m_reader.TracksChunk()->FindeVmc(L"Hochlauf", L"Kanal 2", L"Getriebe");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(std::wstring(track->Parameter()), L"");
    EXPECT_TRUE(track->KurveVorhanden(0));
    EXPECT_EQ(track->LoadedMask(), 0u);
    CGtrDataChunkInfo described;
    // The description gives the place of the track in the file and its names, and the later load
    // works from it.
    track->ChunkInfoSetzen(&described);
    EXPECT_EQ(std::wstring(described.m_parameter.GetString()), L"");
    EXPECT_EQ(std::wstring(described.m_instrument.GetString()), L"");

    // Loaded later at the described place: into the tree's own track, and into the single track
    // object, which keeps none of the names or order numbers it held.
    const std::pair<float, float> pairs[] = {{1000.0f, 0.5f}, {1500.0f, 1.25f}, {2000.0f, 2.0f}, {3000.0f, 0.75f}};
    m_reader.KurvendatenSollenGelesenWerden(true, false);
    ASSERT_EQ(m_reader.KurvenChunkExtrahieren(&described, track, L"ValMonStore"), 1);
    EXPECT_EQ(track->LoadedMask(), uint32_t(CCurveStore::BitPairs));
    EXPECT_EQ(std::wstring(track->Parameter()), L"");
    // The lookup by description must still lead to the same object after loading, so the load may
    // neither replace the track nor change the names it is found by.
    EXPECT_EQ(m_reader.TracksChunk()->FindeVmc(&described), track);
    // This is another way to the object held in single, as the checks on single below rely on this
    // read having filled it.
    ASSERT_TRUE(m_reader.DatenChunkExtrahieren(m_reader.EinzelDatenChunk(4), described.m_startInFile));
    for (CGtrVMCStore const* loaded :
         {static_cast<CGtrVMCStore const*>(track), static_cast<CGtrVMCStore const*>(single)}) {
        EXPECT_EQ(std::wstring(loaded->Mode()), L"Hochlauf");
        EXPECT_EQ(std::wstring(loaded->Chan()), L"Kanal 2");
        EXPECT_EQ(std::wstring(loaded->Location()), L"Getriebe");
        EXPECT_EQ(std::wstring(loaded->Instrument()), L"");
        EXPECT_EQ(std::wstring(loaded->Parameter()), L"");
        EXPECT_EQ(std::wstring(loaded->Sensor()), L"");
        // The first read left 9 here, so 0 shows that order numbers are reset when the track read
        // has none of its own.
        EXPECT_EQ(loaded->OrderNumber(23), 0);
        EXPECT_EQ(loaded->Order(23), 48.0f);
        ASSERT_EQ(loaded->DieDaten()->NPaare(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(loaded->DieDaten()->Point(i), pairs[i]) << i;
    }
}

TEST_F(ExtraktorTest, AWriterKilledWhileAppendingLosesNoEarlierTest) {
    const auto path = TempPath("append-killed.mzq");
    auto append = [&path](wchar_t const* serial) {
        CGtrExtraktor writer;
        writer.Initialisieren(true);
        // The second argument is true here because the first append meets a path where no archive
        // has been written yet.
        if (!writer.ArchivOeffnenLS(Wide(path), true))
            return false;
        ArchiveTree added;
        added.main->MessungDatenSetzen(1700000000, L"Getriebe", L"", L"PS1", serial);
        // Big enough that a kill often lands inside the test's bytes.
        for (int i = 0; i < 40; ++i)
            added.info->ZusatzInfoSetzen(CString(L"{Note") + CString(std::to_wstring(i).c_str()) + L"}",
                                         CString(L'n', 200));
        // The archive is closed whether or not the append worked, so the result is kept first.
        const bool done = writer.MessungAnhaengen(added.main.get());
        writer.ArchivSchliessen();
        return done;
    };
    ASSERT_TRUE(append(L"K-1"));
    ASSERT_TRUE(append(L"K-2"));
    // These are the bytes of the two whole tests. They stay the reference for all rounds, however
    // much the killed writers add behind them.
    const auto sound = ReadBytes(path);
    for (unsigned round = 0; round < 8; ++round) {
        platform::testing::KillInMidWrite([&] { append(L"K-X"); }, std::chrono::milliseconds(30), round);
        // Whatever the kill left behind the two tests, they stand as they were.
        const auto now = ReadBytes(path);
        // The length is checked first because std::equal reads as many bytes from now as sound
        // holds.
        ASSERT_GE(now.size(), sound.size()) << round;
        ASSERT_TRUE(std::equal(sound.begin(), sound.end(), now.begin())) << round;
    }
    // The next append goes behind every whole test, replacing a torn one at the end.
    ASSERT_TRUE(append(L"K-3"));
    std::vector<std::string> serials;
    for (std::vector<std::string> const& fields : ToolCatalogue(path.string()))
        serials.push_back(fields[3]);
    // At least K-1, K-2 and K-3 must be there. In between there may be up to eight K-X tests, from
    // rounds in which the writer finished before it was killed.
    ASSERT_GE(serials.size(), 3u);
    EXPECT_EQ(serials.front(), "K-1");
    EXPECT_EQ(serials[1], "K-2");
    EXPECT_EQ(serials.back(), "K-3");
    // The condition i + 1 < size leaves out the last entry, K-3; with exactly three serials the
    // loop does not run.
    for (size_t i = 2; i + 1 < serials.size(); ++i)
        EXPECT_EQ(serials[i], "K-X") << i;
    EXPECT_EQ(RunTool("check " + path.string()).find("BAD"), std::string::npos);
}
