/*
 * Runs CGtrFiler, which glues measurement archives onto sorted target files or moves them into
 * sorted folders, against real files in a temporary folder. FilerTest gives each test its own
 * inbox and target folder and gathers the printed messages, while AnsweringFiler replaces the
 * progress and delete-question hooks with recorders. A test writes sources into the inbox, sets
 * options on m_filer, starts a glue, move or undo, and then compares return values, messages and
 * the files on disk. Glued files are compared byte for byte with their sources or read by the
 * Python catalogue, whose entries must match positions worked out in ExpectedEntries. Options and
 * messages carry on within a test, so later steps depend on earlier ones.
 */
#include "CairnelTestSupport.h"

#include "archive/GtrExtraktor.h"
#include "archive/GtrFiler.h"

#include "Bellcove/PrWin.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <sys/resource.h>
#include <csignal>
#include <filesystem>
#include <sstream>

using namespace cairnel_test;
namespace fs = std::filesystem;

namespace {

// One measurement to be written. type and bench are borrowed pointers, so they must be literals or
// text that outlives the struct; serial owns its text because Many builds it at run time.
struct Measured {
    wchar_t const* type;
    wchar_t const* bench;
    int64_t time;
    std::wstring serial;
};

// CTime reads these fields as local time, so the seconds returned depend on the machine's time
// zone. Noon as default keeps steps of whole days (86400 s) on the intended date even if a clock
// change shifts them by an hour.
int64_t Local(int year, int month, int day, int hour = 12) { return CTime(year, month, day, hour, 0, 0).GetTime(); }

// 5 February 2024, a Monday in calendar week 6, day 36 of the year.
const int64_t kFeb5 = Local(2024, 2, 5);

CString Wide(fs::path const& path) { return CString(path.wstring().c_str()); }

// An archive is simply its measurements written one after another, with no header or index added
// here. ExpectedEntries and Concat rely on that. modeCreate empties a file that already exists, so
// a path can be reused.
void WriteArchive(fs::path const& path, std::vector<Measured> const& tests) {
    CFile file(Wide(path).GetString(), CFile::modeCreate | CFile::modeWrite);
    for (Measured const& test : tests) {
        ArchiveTree tree;
        tree.main->MessungDatenSetzen(test.time, test.type, L"", test.bench, test.serial.c_str());
        WriteTree(tree, file);
    }
}

// Tests enough to make an archive larger than `kilobytes`.
std::vector<Measured> Many(wchar_t const* type, int count, wchar_t const* prefix, int64_t time = kFeb5) {
    // The running number makes the serials distinct, so a wrong order shows up in a comparison;
    // the 40 x's add bulk. Many(L"G", ...) style prefixes tell the archives of one test apart.
    std::vector<Measured> tests;
    for (int i = 0; i < count; ++i)
        tests.push_back({type, L"PS1", time, std::wstring(prefix) + std::to_wstring(i) + std::wstring(40, L'x')});
    return tests;
}

// Gluing is expected to be a plain append, so the joined bytes of the sources are the exact
// content a target must have.
std::vector<uint8_t> Concat(std::vector<fs::path> const& files) {
    std::vector<uint8_t> all;
    for (fs::path const& file : files) {
        const std::vector<uint8_t> bytes = ReadBytes(file);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

// The Python catalogue's entries as "position|serial".
std::vector<std::string> PythonEntries(fs::path const& path) {
    std::vector<std::string> entries;
    // substr(6) drops the six characters in front of the position in the first column; a shorter
    // column would throw std::out_of_range and fail the test.
    for (std::vector<std::string> const& fields : ToolCatalogue(path.string()))
        entries.push_back(fields[0].substr(6) + "|" + fields[3]);
    return entries;
}

// What the Python catalogue must show for the archives glued in this order.
std::vector<std::string> ExpectedEntries(std::vector<std::vector<Measured>> const& glued) {
    std::vector<std::string> entries;
    // Each measurement is written alone into a scratch file, and that file's size is the distance
    // to the next one. With sizes 400, 410 and 400 the entries start at 0, 400 and 810. The
    // position runs on across archives because gluing leaves no gap between them.
    uint64_t position = 0;
    for (auto const& archive : glued) {
        const fs::path one = TempPath("one-test.mzq");
        for (Measured const& test : archive) {
            WriteArchive(one, {test});
            entries.push_back(std::to_string(position) + "|" + platform::WideToUtf8(test.serial.c_str()));
            position += fs::file_size(one);
        }
    }
    return entries;
}

// Directory iteration has no defined order, so the paths are sorted before tests compare them with
// literal lists. Folders are left out, which means empty ones created by the filer do not count.
std::vector<fs::path> FilesBelow(fs::path const& folder) {
    std::vector<fs::path> files;
    for (auto const& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Answers the question about an old weekday file as told.
class AnsweringFiler : public CGtrFiler {
public:
    // Starts as a refusal, so an old weekday file survives the question unless a test sets this to
    // true. m_asked counts the questions, whatever the answer.
    bool m_answer = false;
    int m_asked = 0;
    // The progress calls: "start 6", "at 1", ..., "end".
    std::vector<std::string> m_progress;

protected:
    void FortschrittStart(int range) override { m_progress.push_back("start " + std::to_string(range)); }
    void FortschrittSetzen(int position) override { m_progress.push_back("at " + std::to_string(position)); }
    void FortschrittEnde() override { m_progress.push_back("end"); }
    bool LoeschenErlaubt(CString const&) override {
        ++m_asked;
        return m_answer;
    }
};

// Fixture with a private folder tree and an active, verbose filer. No sorting mode is set here, so
// a test that depends on one sets it itself.
class FilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = TempPath("filer-" + std::to_string(++s_count));
        m_target = m_root / "target";
        m_inbox = m_root / "inbox";
        fs::create_directories(m_target);
        fs::create_directories(m_inbox);
        // The trailing separator is needed: expected names are formed by putting file or folder
        // text directly behind this string.
        m_filer.m_targetDir = Wide(m_target) + L"/";
        m_filer.m_options[CGtrFiler::OptActive] = 1;
        m_filer.m_verbose = true;
        PrWin::InstallOutputHandler([this](PrWin::Category, PrWin::Style, wchar_t const* text) { m_output += text; });
    }
    // The handler captures this and writes into m_output, so it has to be removed before the
    // fixture object is destroyed.
    void TearDown() override { PrWin::UninstallOutputHandler(); }

    fs::path Source(std::string const& name, std::vector<Measured> const& tests) {
        const fs::path path = m_inbox / name;
        WriteArchive(path, tests);
        return path;
    }
    // m_output is not cleared between steps. Finding a message therefore proves that it was
    // printed at some point in the test, not necessarily by the last call.
    std::string Output() const { return platform::WideToUtf8(m_output.GetString()); }

    // Static because GoogleTest builds a new fixture object for every test; an ordinary member
    // would start again at 0 and all tests would share the folder filer-1.
    static inline int s_count = 0;
    fs::path m_root;
    fs::path m_target;
    fs::path m_inbox;
    AnsweringFiler m_filer;
    CString m_output;
};

TEST_F(FilerTest, TargetNamesAndFoldersOfEverySortingMode) {
    // file is what ZielDateiNamenBilden must add to the target folder, still without the .mzq
    // ending or a follow-up number. folder is the counterpart from ZielVerzeichnisNamenBilden; it
    // is empty for modes 2 and 5, which do not sort into folders.
    struct Case {
        int mode;
        int64_t time;
        wchar_t const* file;
        wchar_t const* folder;
    };
    // 2024 is a leap year, so this Tuesday is day 366. ISO 8601 would put it into week 1 of 2025,
    // whereas the table expects 2024-53, keeping year and week folder together.
    const int64_t newYearsEve = Local(2024, 12, 31);
    const Case cases[] = {
        {0, kFeb5, L"M_2024-06", L"2024-06\\"},
        {1, kFeb5, L"2024-06\\M_2024-036", L"2024-02-05\\"},
        {2, kFeb5, L"M_Monday", L""},
        {3, kFeb5, L"M_T7", L"T7\\"},
        {4, kFeb5, L"2024-06\\M_T7", L"T7\\2024-06\\"},
        {5, kFeb5, L"M_", L""},
        {6, kFeb5, L"2024-06\\M_T7_2024-036", L"T7\\2024-02-05\\"},
        {7, kFeb5, L"2024-06\\M_PS1_2024-036", L"PS1\\2024-02-05\\"},
        {8, kFeb5, L"2024-06\\M_PS1_T7_2024-036", L"PS1\\T7\\2024-02-05\\"},
        // The end of December stays in the week of its own year.
        {8, newYearsEve, L"2024-53\\M_PS1_T7_2024-366", L"PS1\\T7\\2024-12-31\\"},
        {2, newYearsEve, L"M_Tuesday", L""},
    };
    const CString d = m_filer.m_targetDir;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mode);
        m_filer.m_options[CGtrFiler::OptSorting] = c.mode;
        EXPECT_EQ(m_filer.ZielDateiNamenBilden(L"PS1", L"T7", CTime(c.time)), d + c.file);
        EXPECT_EQ(m_filer.ZielVerzeichnisNamenBilden(L"PS1", L"T7", CTime(c.time)), d + c.folder);
    }
    // Glue mode made the week folders, only-move mode the sorted folders.
    for (char const* folder : {"2024-06", "2024-53", "2024-02-05", "T7/2024-06", "PS1/T7/2024-02-05"})
        EXPECT_TRUE(fs::is_directory(m_target / folder)) << folder;
    // A folder that cannot be made switches the module off, as OnlyMoveSortsWholeFilesIntoFolders
    // shows, so still being active means that no creation failed on the way.
    EXPECT_TRUE(m_filer.Aktiv());
}

TEST_F(FilerTest, WeekdayAndDateTextsDoNotFollowTheLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns a pointer into storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    const std::string saved = before ? before : "C";
    // Under a German locale a formatter that follows it would give German weekday names. The
    // fallback lets the test run where that locale is not installed.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(CGtrFiler::WochentagText(CTime(kFeb5)), CString(L"Monday"));
    EXPECT_EQ(CGtrFiler::WochentagText(CTime(Local(2024, 2, 11))), CString(L"Sunday"));
    // 1 January 2023 is a Sunday and belongs to the last week of 2022. The day text keeps the
    // calendar year, 2023-001, while the week text takes the year of the week, 2022-52.
    EXPECT_EQ(CGtrFiler::TagText(CTime(Local(2023, 1, 1))), CString(L"2023-001"));
    EXPECT_EQ(CGtrFiler::WochenText(CTime(Local(2023, 1, 1))), CString(L"2022-52"));
    // The locale belongs to the whole process and would otherwise reach the tests that run
    // afterwards.
    std::setlocale(LC_ALL, saved.c_str());
}

// Archives come from outside: their type and bench texts must not lead out of the target folder.
TEST_F(FilerTest, HostileTypeAndBenchTextsStayInsideTheTargetFolder) {
    // Parent references with both kinds of separator, a drive path, characters Windows forbids in
    // file names, and a lone dot. Both separators matter because the filer builds its names with
    // backslashes while the folders on disk are nested natively.
    const wchar_t* hostile[] = {L"..", L"..\\..\\x", L"../../x", L"C:\\evil", L"a/..", L"<&>|*?\"'", L"."};
    int n = 0;
    for (bool onlyMove : {false, true}) {
        // The modes whose names contain the type, the bench or both; the remaining modes use no
        // text from the archive.
        for (int mode : {3, 4, 6, 7, 8}) {
            for (wchar_t const* text : hostile) {
                SCOPED_TRACE(platform::WideToUtf8(text) + " mode " + std::to_string(mode) + (onlyMove ? " move" : ""));
                m_filer.m_options[CGtrFiler::OptSorting] = mode;
                m_filer.m_options[CGtrFiler::OptOnlyMove] = onlyMove;
                // A fresh number per round gives every source its own name. Only-move mode keeps
                // that name in the target, and a move onto an existing file fails, so repeated
                // names would spoil the expected result of 1.
                ++n;
                const fs::path source =
                    Source("in" + std::to_string(n) + ".mzq", {{text, text, kFeb5, L"S" + std::to_wstring(n)}});
                EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(source).GetString()), 1) << Output();
                EXPECT_FALSE(fs::exists(source));
            }
        }
    }
    // Every file arrived below the target folder, none beside it.
    size_t below = 0;
    // The walk starts at m_root, one level above the target, so a file that landed beside the
    // target is seen too: its relative path would begin with "..".
    for (fs::path const& file : FilesBelow(m_root)) {
        const fs::path relative = file.lexically_relative(m_target);
        EXPECT_TRUE(!relative.empty() && *relative.begin() != "..") << file;
        ++below;
    }
    // The loop above would pass without looking at anything if no file were found, so a minimum
    // number is demanded.
    EXPECT_GE(below, 5u);
    EXPECT_EQ(FilesBelow(m_inbox).size(), 0u);
    // Target folder plus "../../x" resolves to x beside m_root, which lies outside the walk above
    // and needs its own check.
    EXPECT_FALSE(fs::exists(m_root.parent_path() / "x"));
}

TEST_F(FilerTest, FollowUpFilesStartAtTheMaximumSize) {
    m_filer.m_options[CGtrFiler::OptSorting] = 8;
    // The limit is compared before a glue, not after it. At 2500 bytes per archive the first
    // leaves 2500, below 4096, so the second still goes in and makes 5000; the third then opens
    // "_1". A file may thus exceed the limit by part of one archive.
    m_filer.m_maxSizeKb = 4;
    std::vector<std::vector<Measured>> archives;
    std::vector<fs::path> sources;
    for (int i = 0; i < 4; ++i) {
        archives.push_back(Many(L"T7", 6, (L"A" + std::to_wstring(i) + L"-").c_str()));
        sources.push_back(Source("a" + std::to_string(i) + ".mzq", archives.back()));
    }
    const uintmax_t size = fs::file_size(sources[0]);
    // The two bounds make the example hold: one archive stays below 4096 bytes, two together
    // exceed it. Should the archive format change in size, these assertions stop the test before
    // the file lists mislead.
    ASSERT_GT(size, 2048u);
    ASSERT_LT(size, 4096u);
    // Without this option a glued source is removed, but the sources are read again below as
    // reference and glued a second time.
    m_filer.m_options[CGtrFiler::OptKeepOriginals] = 1;
    for (fs::path const& source : sources)
        ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(source).GetString()), 1) << Output();
    // Two archives fill a file to 4 kB; the next glue goes on into "_1".
    const fs::path week = m_target / "2024-06";
    EXPECT_EQ(FilesBelow(m_target),
              (std::vector<fs::path>{week / "M_PS1_T7_2024-036.mzq", week / "M_PS1_T7_2024-036_1.mzq"}));
    EXPECT_EQ(ReadBytes(week / "M_PS1_T7_2024-036.mzq"), Concat({sources[0], sources[1]}));
    EXPECT_EQ(ReadBytes(week / "M_PS1_T7_2024-036_1.mzq"), Concat({sources[2], sources[3]}));
    EXPECT_EQ(PythonEntries(week / "M_PS1_T7_2024-036.mzq"), ExpectedEntries({archives[0], archives[1]}));
    EXPECT_EQ(PythonEntries(week / "M_PS1_T7_2024-036_1.mzq"), ExpectedEntries({archives[2], archives[3]}));
    EXPECT_TRUE(fs::exists(sources[0]));

    // With a maximum of 0 every glue opens the next numbered file.
    m_filer.m_options[CGtrFiler::OptSorting] = 5;
    m_filer.m_maxSizeKb = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(sources[i]).GetString()), 1);
    // Mode 5 has the bare base name "M_", so the follow-up number gives a double underscore:
    // "M__1", "M__2".
    for (auto const& [name, index] : {std::pair{"M_.mzq", 0}, {"M__1.mzq", 1}, {"M__2.mzq", 2}})
        EXPECT_EQ(ReadBytes(m_target / name), ReadBytes(sources[index])) << name;
}

TEST_F(FilerTest, MeasurementsOfAnArchiveGoToTheirTypesInOrder) {
    m_filer.m_options[CGtrFiler::OptSorting] = 3;
    const std::vector<Measured> first = {
        {L"T7", L"P", kFeb5, L"S1"}, {L"T8", L"P", kFeb5, L"S2"}, {L"T7", L"P", kFeb5, L"S3"}};
    const std::vector<Measured> second = {{L"T8", L"P", kFeb5, L"S4"}, {L"T7", L"P", kFeb5 + 60, L"S5"}};
    // EinArchivKleben sorts measurement by measurement and returns how many it glued, whereas
    // Datenverarbeitung returns 1 for a whole archive. It also leaves the source in place,
    // although OptKeepOriginals is not set here.
    EXPECT_EQ(m_filer.EinArchivKleben(Wide(Source("first.mzq", first))), 3) << Output();
    EXPECT_EQ(m_filer.EinArchivKleben(Wide(Source("second.mzq", second))), 2) << Output();
    // S1 and S3 come from the first archive and S5 from the second: within one type the source
    // order is kept, and later archives follow behind.
    EXPECT_EQ(PythonEntries(m_target / "M_T7.mzq"), ExpectedEntries({{first[0], first[2], second[1]}}));
    EXPECT_EQ(PythonEntries(m_target / "M_T8.mzq"), ExpectedEntries({{first[1], second[0]}}));
    // The C++ reader sees the same.
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(Wide(m_target / "M_T7.mzq"), nullptr));
    EXPECT_EQ(reader.ArchivBesichtigen(), 3);
    reader.ArchivSchliessen();
    // Sources stay.
    EXPECT_EQ(FilesBelow(m_inbox).size(), 2u);
}

TEST_F(FilerTest, ProgressOnlyForMoreThanFiveMeasurements) {
    m_filer.m_options[CGtrFiler::OptSorting] = 5;
    EXPECT_EQ(m_filer.EinArchivKleben(Wide(Source("five.mzq", Many(L"T", 5, L"F")))), 5);
    EXPECT_TRUE(m_filer.m_progress.empty());
    EXPECT_EQ(m_filer.EinArchivKleben(Wide(Source("six.mzq", Many(L"T", 6, L"S")))), 6);
    // The record is not cleared between the two runs, so this exact comparison depends on the run
    // with five having added nothing.
    EXPECT_EQ(m_filer.m_progress,
              (std::vector<std::string>{"start 6", "at 1", "at 2", "at 3", "at 4", "at 5", "at 6", "end"}));
}

TEST_F(FilerTest, UndoRestoresTheFormerLengthOnlyForTheLastGlue) {
    m_filer.m_options[CGtrFiler::OptSorting] = 8;
    const fs::path target = m_target / "2024-06" / "M_PS1_T7_2024-036.mzq";
    const fs::path source = Source("src.mzq", {{L"T7", L"PS1", kFeb5, L"S1"}, {L"T7", L"PS1", kFeb5, L"S2"}});
    ASSERT_EQ(m_filer.EinArchivKleben(Wide(source)), 2);
    const std::vector<uint8_t> before = ReadBytes(target);

    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(Wide(source), nullptr));
    ASSERT_EQ(reader.ArchivBesichtigen(), 2);
    // The reader must have a chunk extracted and its archive still open when the order is carried
    // out; the order itself names no entry.
    ASSERT_TRUE(reader.ChunkExtrahieren(reader.ErsterEintrag()));
    CKleberProtokoll first;
    // The order only borrows the reader and the protocol, so both have to outlive the call that
    // uses it.
    KleberAuftrag order{&reader, &first, Wide(source)};
    ASSERT_EQ(m_filer.DieseMessungKleben_CD(&order), 1) << Output();
    EXPECT_EQ(first.ZielBasisPfad(), m_filer.m_targetDir);
    EXPECT_EQ(first.ZieldateiRelativ(), CString(L"2024-06\\M_PS1_T7_2024-036.mzq"));
    // The protocol holds the target's length before the glue and the number of bytes added. With a
    // target of 800 bytes and a measurement of 400, first gets offset 800 and length 400, second
    // offset 1200 and length 400.
    EXPECT_EQ(first.Offset(), before.size());
    EXPECT_EQ(first.Offset() + first.Laenge(), fs::file_size(target));
    CKleberProtokoll second;
    order.protocol = &second;
    ASSERT_EQ(m_filer.DieseMessungKleben_CD(&order), 1);
    reader.ArchivSchliessen();
    const std::vector<uint8_t> withBoth = ReadBytes(target);

    // The first glue is no longer the last: refused, the file untouched.
    EXPECT_EQ(m_filer.KlebevorgangRueckgaengig_CD(&first), 0);
    EXPECT_EQ(ReadBytes(target), withBoth);
    EXPECT_NE(Output().find("nicht mehr die letzte Messung"), std::string::npos);
    // Undo works whether the module is active or not.
    m_filer.m_options[CGtrFiler::OptActive] = 0;
    EXPECT_EQ(m_filer.KlebevorgangRueckgaengig_CD(&second), 1);
    // Undoing second brings the file back to exactly the end of first (1200 in the example), which
    // makes first the last glue again and lets the next undo succeed. Glues are therefore undone
    // newest first.
    EXPECT_EQ(fs::file_size(target), first.Offset() + first.Laenge());
    EXPECT_EQ(m_filer.KlebevorgangRueckgaengig_CD(&first), 1);
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_EQ(PythonEntries(target).size(), 2u);
    // A missing target is a reported failure.
    const CKleberProtokoll missing(m_filer.m_targetDir, L"none.mzq", 0);
    EXPECT_EQ(m_filer.KlebevorgangRueckgaengig_CD(&missing), 0);
    EXPECT_NE(Output().find("kann nicht wieder entklebt werden."), std::string::npos);
}

TEST_F(FilerTest, InactiveOrIncompleteCommandsGlueNothing) {
    const fs::path source = Source("src.mzq", {{L"T7", L"PS1", kFeb5, L"S1"}});
    m_filer.m_options[CGtrFiler::OptActive] = 0;
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(source).GetString()), 0);
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    KleberAuftrag order{&reader, nullptr, Wide(source)};
    EXPECT_EQ(m_filer.DieseMessungKleben_CD(&order), 0);
    EXPECT_NE(Output().find("da Modul ausgeschaltet"), std::string::npos);
    m_filer.m_options[CGtrFiler::OptActive] = 1;
    // Even when active, the filer answers 0 to a first argument of 2 with a good path and to a 1
    // with an empty path.
    EXPECT_EQ(m_filer.Datenverarbeitung(2, Wide(source).GetString()), 0);
    EXPECT_EQ(m_filer.Datenverarbeitung(1, L""), 0);
    order.source.Empty();
    EXPECT_EQ(m_filer.DieseMessungKleben_CD(&order), 0);
    EXPECT_NE(Output().find("unzureichende Argumente"), std::string::npos);
    // A reader without an open archive: reported, nothing appended.
    order.source = Wide(source);
    ASSERT_TRUE(reader.ArchivOeffnen(Wide(source), nullptr));
    reader.ArchivBesichtigen();
    // The chunk is extracted while the archive is open and the archive closed afterwards, so the
    // filer has a current entry to sort by but can no longer read its bytes.
    ASSERT_TRUE(reader.ChunkExtrahieren(reader.ErsterEintrag()));
    reader.ArchivSchliessen();
    CKleberProtokoll protocol;
    order.protocol = &protocol;
    EXPECT_EQ(m_filer.DieseMessungKleben_CD(&order), 0);
    EXPECT_NE(Output().find("Extaktions-Datei nicht geöffnet!"), std::string::npos);
    EXPECT_EQ(protocol.Laenge(), 0u);
    // The target is created before the source is read, so a failed glue leaves an empty file and
    // not none. The name is that of sorting mode 0.
    EXPECT_EQ(fs::file_size(m_target / "M_2024-06.mzq"), 0u);
    EXPECT_TRUE(fs::exists(source));
}

TEST_F(FilerTest, OnlyMoveSortsWholeFilesIntoFolders) {
    m_filer.m_options[CGtrFiler::OptOnlyMove] = 1;
    m_filer.m_options[CGtrFiler::OptSorting] = 7;
    const fs::path moved = Source("a.mzq", {{L"T7", L"PS1", kFeb5, L"S1"}});
    // Read beforehand, because the move takes the source away.
    const std::vector<uint8_t> bytes = ReadBytes(moved);
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(moved).GetString()), 1);
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(ReadBytes(m_target / "PS1" / "2024-02-05" / "a.mzq"), bytes);
    EXPECT_NE(Output().find("--> "), std::string::npos);

    // Keeping originals copies; a copy or move onto an existing file fails and leaves it alone.
    m_filer.m_options[CGtrFiler::OptKeepOriginals] = 1;
    // Same file name but another serial, so the bytes would differ from the first a.mzq if either
    // the copy or the move overwrote it.
    const fs::path again = Source("a.mzq", {{L"T7", L"PS1", kFeb5, L"S2"}});
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(again).GetString()), 0);
    m_filer.m_options[CGtrFiler::OptKeepOriginals] = 0;
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(again).GetString()), 0);
    EXPECT_TRUE(fs::exists(again));
    EXPECT_EQ(ReadBytes(m_target / "PS1" / "2024-02-05" / "a.mzq"), bytes);
    m_filer.m_options[CGtrFiler::OptKeepOriginals] = 1;
    const fs::path copied = Source("b.mzq", {{L"T7", L"PS1", kFeb5, L"S3"}});
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(copied).GetString()), 1);
    EXPECT_EQ(ReadBytes(copied), ReadBytes(m_target / "PS1" / "2024-02-05" / "b.mzq"));

    // Modes without folders leave the file where it is and count it as done.
    for (int mode : {2, 5}) {
        m_filer.m_options[CGtrFiler::OptSorting] = mode;
        EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(again).GetString()), 1);
        EXPECT_TRUE(fs::exists(again));
    }
    // A folder that cannot be made switches the module off.
    WriteBytes(m_target / "PS2", {1});
    m_filer.m_options[CGtrFiler::OptSorting] = 7;
    const fs::path blocked = Source("c.mzq", {{L"T7", L"PS2", kFeb5, L"S4"}});
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(blocked).GetString()), 0);
    // Every later command would be refused from here on, which is why this case stands at the end
    // of the test.
    EXPECT_FALSE(m_filer.Aktiv());
    EXPECT_NE(Output().find("Could not create directory"), std::string::npos);
    EXPECT_TRUE(fs::exists(blocked));
}

TEST_F(FilerTest, BadSourcesAndTargetsLeaveTheTargetSound) {
    m_filer.m_options[CGtrFiler::OptSorting] = 5;
    const std::vector<Measured> good = Many(L"T7", 3, L"G");
    const fs::path first = Source("first.mzq", good);
    ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(first).GetString()), 1);
    const fs::path target = m_target / "M_.mzq";
    // Reference content for all the failing cases below; a target that differs by one byte means
    // part of a bad source was left behind.
    const std::vector<uint8_t> sound = ReadBytes(target);

    // Damaged halfway: refused, the source kept for a look by hand.
    const fs::path damaged = Source("damaged.mzq", Many(L"T7", 3, L"D"));
    // The cut falls into the last measurement and leaves the two before it whole. They are not
    // glued either: an archive is taken completely or not at all.
    fs::resize_file(damaged, fs::file_size(damaged) - 30);
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(damaged).GetString()), 0);
    EXPECT_NE(Output().find("damaged.mzq Lesefehler!"), std::string::npos) << Output();
    EXPECT_TRUE(fs::exists(damaged));
    EXPECT_EQ(ReadBytes(target), sound);
    // Deleted tests at the end are whole chunks: glued with the rest.
    const std::vector<Measured> withDeleted = {{L"T7", L"PS1", kFeb5, L"K"},
                                               {L"@@@ GELOESCHT @@@ T7", L"PS1", kFeb5, L"X"}};
    const fs::path trailing = Source("trailing.mzq", withDeleted);
    std::vector<uint8_t> expected = sound;
    for (uint8_t byte : ReadBytes(trailing))
        expected.push_back(byte);
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(trailing).GetString()), 1) << Output();
    EXPECT_EQ(ReadBytes(target), expected);
    // Takes the glued archive off again, so that the following checks can go on comparing with
    // sound.
    fs::resize_file(target, sound.size());
    // Not an archive, and no measurements at all.
    const fs::path junk = m_inbox / "junk.mzq";
    WriteBytes(junk, std::vector<uint8_t>(100, 0x41));
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(junk).GetString()), 0);
    const fs::path empty = m_inbox / "empty.mzq";
    WriteBytes(empty, {});
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(empty).GetString()), 0);
    EXPECT_NE(Output().find("contains no measurements."), std::string::npos);
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(m_inbox / "missing.mzq").GetString()), 0);
    EXPECT_NE(Output().find("Cannot open file"), std::string::npos);

    // The target itself as source: nothing copied, counted as done.
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(target).GetString()), 1);
    EXPECT_NE(Output().find("Source and destination file are identical"), std::string::npos);
    EXPECT_EQ(ReadBytes(target), sound);

    // A write that fails halfway cuts the target back to its former length.
    const fs::path big = Source("big.mzq", Many(L"T7", 40, L"B"));
    ASSERT_GT(fs::file_size(big), 8192u);
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and the filer can react to it.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Room for the present content and half of the new archive, so the write starts well and fails
    // in the middle. Only the soft limit is lowered, which allows it to be raised again without
    // special rights.
    limit.rlim_cur = sound.size() + fs::file_size(big) / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and checked after limit and handler are restored, so that nothing but the
    // glue itself runs under the small limit.
    const long result = m_filer.Datenverarbeitung(1, Wide(big).GetString());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(target), sound);
    EXPECT_TRUE(fs::exists(big));

    // The next sound glue lands behind whole chunks only.
    const std::vector<Measured> more = Many(L"T7", 2, L"M");
    ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(Source("more.mzq", more)).GetString()), 1);
    // Had a rest of the failed write remained, the entries of more would start at later positions
    // than those calculated here.
    EXPECT_EQ(PythonEntries(target), ExpectedEntries({good, more}));

    // A target folder that cannot be written.
    m_filer.m_targetDir = Wide(m_inbox / "first.mzq") + L"/";
    const fs::path last = Source("last.mzq", more);
    // A target that cannot be opened gives -1, in contrast to the 0 for the bad sources and the
    // failed write above.
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(last).GetString()), -1);
    EXPECT_TRUE(fs::exists(last));
}

TEST_F(FilerTest, ADiscRunningFullStopsTheGlueAndCutsTheTargetBack) {
    m_filer.m_options[CGtrFiler::OptSorting] = 5;
    const std::vector<Measured> good = Many(L"T7", 3, L"G");
    ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(Source("first.mzq", good)).GetString()), 1);
    const fs::path target = m_target / "M_.mzq";
    const std::vector<uint8_t> sound = ReadBytes(target);
    // The disc has 500 MiB free until three blocks are written, then 50.
    int asked = 0;
    CString asking;
    // Stands in for the disc query. The lambda refers to asked and asking, so it must be replaced
    // before they go out of scope. Questions 1 to 3 report 500 MiB, above the threshold of 100 set
    // below; the fourth reports 50 and stops the glue.
    m_filer.FreeSpace([&](CString const& folder) -> uint64_t {
        asking = folder;
        return ++asked > 3 ? 50 : 500;
    });
    m_filer.MinFreeMiB(100);
    const fs::path big = Source("big.mzq", Many(L"T7", 2000, L"B"));
    // With four blocks or fewer the copy could be finished before the fourth question was asked.
    ASSERT_GT(fs::file_size(big), 4u * CGtrFiler::kCopyBlock);
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(big).GetString()), 0);
    EXPECT_EQ(asked, 4);
    // Appending an empty part gives the path a trailing separator, which the comparison needs
    // because m_targetDir ends in one.
    EXPECT_EQ(fs::path(std::wstring(asking.GetString())), m_target / "");
    EXPECT_EQ(ReadBytes(target), sound);
    EXPECT_TRUE(fs::exists(big));
    EXPECT_NE(Output().find("nearly full! Gluing stopped"), std::string::npos) << Output();

    // Too little from the start: the target is not touched; one measurement neither.
    asked = 100;
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(big).GetString()), 0);
    EXPECT_EQ(ReadBytes(target), sound);
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(Wide(big), nullptr));
    ASSERT_GT(reader.ArchivBesichtigen(), 0);
    ASSERT_TRUE(reader.ChunkExtrahieren(reader.ErsterEintrag()));
    CKleberProtokoll protocol;
    EXPECT_FALSE(m_filer.DieseMessungKleben(reader, Wide(big), &protocol));
    EXPECT_EQ(ReadBytes(target), sound);
    // The disc filling while the measurement is read: nothing appended, the protocol at length 0.
    asked = 0;
    // The first question gets 500 and lets the glue begin, the second gets 50. This places the
    // shortage after the target was opened but before anything was appended.
    m_filer.FreeSpace([&asked](CString const&) -> uint64_t { return ++asked > 1 ? 50 : 500; });
    EXPECT_FALSE(m_filer.DieseMessungKleben(reader, Wide(big), &protocol));
    reader.ArchivSchliessen();
    EXPECT_EQ(ReadBytes(target), sound);
    // The protocol is filled in although the glue failed: its offset is the unchanged length of
    // the target and its length is 0.
    EXPECT_EQ(protocol.Offset(), sound.size());
    EXPECT_EQ(protocol.Laenge(), 0u);

    // The platform's own answer with a threshold no disc meets.
    m_filer.FreeSpace(nullptr);
    m_filer.MinFreeMiB(std::numeric_limits<unsigned>::max());
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(big).GetString()), 0);
    EXPECT_EQ(ReadBytes(target), sound);
    // No amount of free space lies below 0, so the glue may run. That the same source now goes in
    // completely shows that the refusals above left it whole.
    m_filer.MinFreeMiB(0);
    // Measured before the glue, because the source is removed once it has been glued.
    const uintmax_t size = fs::file_size(big);
    EXPECT_EQ(m_filer.Datenverarbeitung(1, Wide(big).GetString()), 1);
    EXPECT_EQ(fs::file_size(target), sound.size() + size);
}

TEST_F(FilerTest, LastWeeksWeekdayFileMakesRoom) {
    m_filer.m_options[CGtrFiler::OptSorting] = 2;
    m_filer.m_options[CGtrFiler::OptKeepOriginals] = 1;
    // Seven days earlier is 29 January 2024, also a Monday. Weekday names repeat every week, so
    // its file has the same name as the one for 5 February.
    const int64_t lastMonday = kFeb5 - 7 * 86400;
    WriteArchive(m_target / "M_Monday.mzq", {{L"T7", L"PS1", lastMonday, L"OLD"}});
    WriteArchive(m_target / "M_Monday_1.mzq", {{L"T7", L"PS1", lastMonday, L"OLD1"}});
    // Holds a test of Sunday 28 January. It is just as old but belongs to another weekday, so
    // Monday's glue must leave it alone.
    WriteArchive(m_target / "M_Sunday.mzq", {{L"T7", L"PS1", lastMonday - 86400, L"SUN"}});
    const std::vector<Measured> today = {{L"T7", L"PS1", kFeb5, L"NEW"}};
    const fs::path source = Source("src.mzq", today);
    ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(source).GetString()), 1) << Output();
    // Both old Monday files are gone, the numbered follow-up included; otherwise last week's
    // M_Monday_1 would stand beside the new file.
    EXPECT_EQ(FilesBelow(m_target), (std::vector<fs::path>{m_target / "M_Monday.mzq", m_target / "M_Sunday.mzq"}));
    EXPECT_EQ(ReadBytes(m_target / "M_Monday.mzq"), ReadBytes(source));
    EXPECT_NE(Output().find("Deleting '"), std::string::npos);
    // The same day's file stays and grows.
    const std::vector<Measured> later = {{L"T7", L"PS1", kFeb5 + 3600, L"LATER"}};
    ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(Source("later.mzq", later)).GetString()), 1);
    EXPECT_EQ(PythonEntries(m_target / "M_Monday.mzq"), ExpectedEntries({today, later}));
    // With pop-ups the user decides.
    m_filer.m_options[CGtrFiler::OptPopups] = 1;
    // 11 February, two weeks after the test in M_Sunday.mzq, so the question comes up. m_answer is
    // still false: the old file stays and the new test is added to it, which makes two entries.
    const int64_t sunday = kFeb5 + 6 * 86400;
    ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(Source("sun.mzq", {{L"T7", L"PS1", sunday, L"S"}})).GetString()), 1);
    EXPECT_EQ(m_filer.m_asked, 1);
    EXPECT_EQ(PythonEntries(m_target / "M_Sunday.mzq").size(), 2u);
    m_filer.m_answer = true;
    // The old file holds 30 January and the new test is from 6 February, both Tuesdays. This time
    // the answer is yes, so one entry remains; m_asked rises by one for this glue.
    WriteArchive(m_target / "M_Tuesday.mzq", {{L"T7", L"PS1", kFeb5 - 6 * 86400, L"OLDTUE"}});
    const std::vector<Measured> tuesday = {{L"T7", L"PS1", kFeb5 + 86400, L"TUE"}};
    ASSERT_EQ(m_filer.Datenverarbeitung(1, Wide(Source("tue.mzq", tuesday)).GetString()), 1);
    EXPECT_EQ(m_filer.m_asked, 2);
    EXPECT_EQ(PythonEntries(m_target / "M_Tuesday.mzq"), ExpectedEntries({tuesday}));
}

}  // namespace

TEST_F(FilerTest, AMeasurementThatCannotBeReadIsReportedAndSkipped) {
    m_filer.m_options[CGtrFiler::OptSorting] = 5;
    // An archive whose information chunk holds a nested text far beyond the reader's limit (a
    // fuzzer's find).
    char const* data = std::getenv("SONVARA_TESTDATA");
    const fs::path source = m_inbox / "damaged.mzq";
    // The corpus folder is looked up beside the test data, or relative to the working directory if
    // the variable is not set. Working on a copy keeps the corpus file out of the filer's reach.
    fs::copy_file(fs::path(data ? data : "testdata") / ".." / "fuzz" / "corpus" / "extraktor" / "glue-terminate.mzq",
                  source);
    // The unreadable measurement ends in a count of 0 and a message; no exception may escape from
    // the call.
    EXPECT_EQ(m_filer.EinArchivKleben(Wide(source)), 0) << Output();
    EXPECT_NE(Output().find("damaged.mzq Lesefehler!"), std::string::npos) << Output();
    const fs::path target = m_target / "M_.mzq";
    // Both outcomes are accepted, since the target may be created before reading fails. Existence
    // is tested first because file_size throws for a file that is not there.
    EXPECT_TRUE(!fs::exists(target) || fs::file_size(target) == 0);
    // The gluer goes on with the next source as before.
    const std::vector<Measured> good = Many(L"T7", 2, L"G");
    EXPECT_EQ(m_filer.EinArchivKleben(Wide(Source("good.mzq", good))), 2) << Output();
    // The positions start at 0, so nothing of the unreadable measurement lies in front of the good
    // ones.
    EXPECT_EQ(PythonEntries(target), ExpectedEntries({good}));
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(Wide(target), nullptr));
    EXPECT_EQ(reader.ArchivBesichtigen(), 2);
    reader.ArchivSchliessen();
}
