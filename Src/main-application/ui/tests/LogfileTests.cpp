/*
 * Runs the log file dialog against real files in a temporary folder, with a fake clock and
 * settings kept in the application's sea. Each test first writes its settings, then calls Start,
 * which hands over the clock and a sea base; from then on the files are open and WriteEntry routes
 * text by tab number. Passing a null sea base closes the files, and tests do so before reading
 * contents, since entries may still be buffered. The tests cover routing, levels, stamps,
 * roll-over to archives, pruning, flushing, failed opening and the dialog's buttons.
 */
#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "main-application/ui/LogfileDialog.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/LockedAppendFile.h"
#include "platform/ui/Controls.h"
#include "platform/testing/WriteFaults.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using maintest::App;

// The sea base is handed to the log by pointer. As a member of the fixture it outlives the logs,
// which are locals of the test bodies.
class LogFiles : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        // The application's sea outlasts a single test, so the entries are dropped here and again
        // in TearDown: each test starts from the defaults and leaves nothing to the next.
        maintest::ForgetEntries({L"LogFile-Path", L"LogFile-Options", L"LogFile-UseVyrBoxSerial",
                                 L"LogFile-LevelSettings", L"PlatformName"});
        // The trailing slash matters: File() appends the bare name to this string.
        m_folder = platform::FromNativePath((m_temp.Path() / "logs").string()) + L"/";
        App().LookupSetString(L"LogFile-Path", m_folder, 0);
    }

    // Options in their order: total MB, stamps, ms, flush each, date, interval s, new each day,
    // new at start.
    void TearDown() override {
        maintest::ForgetEntries({L"LogFile-Path", L"LogFile-Options", L"LogFile-UseVyrBoxSerial",
                                 L"LogFile-LevelSettings", L"PlatformName"});
    }

    // Sets as many options as are given, from index 0 on. Later ones keep what they had, be it a
    // default or a value from an earlier call in the same test.
    void Options(std::initializer_list<int> values) {
        unsigned int index = 0;
        for (int value : values)
            App().LookupSetInt(L"LogFile-Options", value, index++);
    }

    // The clock goes in first, because setting the sea base already opens the files.
    void Start(CLogfileDialog& log) {
        log.SetClock(m_clock.Seam());
        log.SetSeaBase(&m_registry);
    }

    CString File(const char* name) const { return m_folder + CString(platform::FromNativePath(name)); }
    std::string Content(const char* name) const { return maintest::ReadFile(File(name)); }
    bool Exists(const char* name) const { return fs::exists(m_temp.Path() / "logs" / name); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_temp.Path() / "logs"))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order; sorting lets tests compare whole lists and
        // pick an archive by its index.
        std::sort(names.begin(), names.end());
        return names;
    }
    void SetModified(const char* name, int minutesAgo) const {
        fs::last_write_time(m_temp.Path() / "logs" / name,
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }

    seatest::TempFolder m_temp;
    CString m_folder;
    maintest::FakeClock m_clock;
    CSeaBase m_registry;
};

// By default tabs 0, 1, 3 and 4 share the first file and tab 2 has the second to itself. An
// archive carries '_' and a date behind the blank that a live name has before its extension.
constexpr const char* kCommon = "Output-Log .txt";
constexpr const char* kResults = "Output-Log Test results .txt";

}  // namespace

TEST_F(LogFiles, DefaultRoutingPutsTestResultsOnlyIntoTheirOwnFile) {
    CLogfileDialog log;
    Start(log);
    EXPECT_EQ(Names(), (std::vector<std::string>{kCommon, kResults}));
    for (int tab = 0; tab < 5; ++tab) {
        CString text;
        text.Format(L"tab %d \u00e4\n", tab);
        EXPECT_TRUE(log.WriteEntry(text, tab, 1)) << tab;
    }
    // Closes both files, which brings buffered entries to disk; after that WriteEntry refuses with
    // false.
    log.SetSeaBase(nullptr);
    EXPECT_EQ(Content(kCommon), "12:34:56 tab 0 \xc3\xa4\n12:34:56 tab 1 \xc3\xa4\n12:34:56 tab 3 \xc3\xa4\n"
                                "12:34:56 tab 4 \xc3\xa4\n");
    EXPECT_EQ(Content(kResults), "12:34:56 tab 2 \xc3\xa4\n");
    EXPECT_FALSE(log.WriteEntry(L"off\n", 1, 2));
    EXPECT_FALSE(log.WriteEntry(L"no tab\n", 5, 2));
}

// An entry is written if its style is at least the minimum level of its tab: level 3 refuses style
// 2 and takes style 3, and level 0 takes even style 0.
TEST_F(LogFiles, MinimumLevelsAreComparedWithTheStyle) {
    struct Case {
        int minLevel;
        unsigned int style;
        bool written;
    } const cases[] = {{0, 0, true}, {0, 5, true}, {1, 0, false},   {1, 1, true}, {3, 2, false},
                       {3, 3, true}, {4, 4, true}, {4, 0x85, true}, {4, 3, false}};
    for (const Case& c : cases) {
        CResourceList list(&App(), L"LogFile-LevelSettings");
        // The list still holds the records of the previous case. Each of the five new ones stands
        // for a tab: column 0 sends it to the common file, column 1 is the minimum level, column 2
        // gives it a file of its own. Only record 1 gets the level under test, as the entry goes
        // to tab 1.
        list.RemoveAll();
        for (int record = 0; record < 5; ++record) {
            CResourceEntry* line = list.AddLineTail();
            line->SetBool(true, 0);
            line->SetInt(record == 1 ? c.minLevel : 1, 1);
            line->SetBool(false, 2);
        }
        CLogfileDialog log;
        Start(log);
        EXPECT_EQ(log.WriteEntry(L"x\n", 1, c.style), c.written) << c.minLevel << " " << c.style;
    }
}

TEST_F(LogFiles, StampsMatchTheIndependentCheck) {
    struct Case {
        int ms;
        int date;
        const char* kind;
    } const cases[] = {{0, 0, "time"}, {1, 0, "time-ms"}, {0, 1, "date"}, {1, 1, "date-ms"}};
    for (const Case& c : cases) {
        // Files are appended to, so lines left from one case would spoil the counts of the next.
        // Start makes the folder again.
        fs::remove_all(m_temp.Path() / "logs");
        Options({1, 1, c.ms, 0, c.date});
        {
            // The inner block ends the log, and with it the buffering, before the script reads the
            // files.
            CLogfileDialog log;
            Start(log);
            log.WriteEntry(L"first\n", 0, 1);
            log.WriteEntry(L"open ", 0, 1);
            log.WriteEntry(L"continued\n", 0, 1);
            log.WriteEntry(L"\u00fcberall\n", 2, 1);
        }
        std::string output;
        ASSERT_EQ(maintest::RunPython("check_log_files.py",
                                      {(m_temp.Path() / "logs").string(), c.kind, "2024-01-31 12:34:56.789"}, output),
                  0)
            << output;
        // "open " has no line feed: no stamp; "continued\n" carries one in the middle of its line.
        EXPECT_EQ(output, "Output-Log .txt|1|2\nOutput-Log Test results .txt|1|1\n") << c.kind;
    }
    // Only the stamps are switched off here; milliseconds and date stay on from the last case.
    Options({1, 0});
    CLogfileDialog log;
    Start(log);
    log.WriteEntry(L"plain\n", 2, 1);
    log.SetSeaBase(nullptr);
    // The file still begins with the line of the last case, so just its final six characters are
    // compared.
    EXPECT_EQ(Content(kResults).substr(Content(kResults).size() - 6), "plain\n");
}

TEST_F(LogFiles, NewFileOnANewDayKeepsTheOldOneUnderItsDate) {
    Options({1, 1, 0, 0, 0, 10, 1});
    CLogfileDialog log;
    Start(log);
    log.WriteEntry(L"day one\n", 1, 1);
    // Still the same day, so no file is replaced.
    log.CheckNewFile();
    EXPECT_EQ(Names().size(), 2u);
    // The clock goes from 31 January to 1 February. Writing alone does not roll over: "day two"
    // still lands in the old file, and only CheckNewFile replaces it. The results file is empty
    // and therefore leaves no archive, which makes three names and not four.
    m_clock.now.wDay = 1;
    m_clock.now.wMonth = 2;
    log.WriteEntry(L"day two\n", 1, 1);
    log.CheckNewFile();
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    // Archives sort after the live files ('_' after ' ' and letters).
    const std::string archived = names[2];
    // The archive is named after the file's last write time, which comes from the file system and
    // not from the fake clock. The expected name is therefore worked out from the archive itself.
    const auto modified = std::chrono::file_clock::to_sys(fs::last_write_time(m_temp.Path() / "logs" / archived));
    const CString archive = CLogfileDialog::ArchiveName(
        File(kCommon), CTime(std::chrono::system_clock::to_time_t(
                           std::chrono::time_point_cast<std::chrono::system_clock::duration>(modified))));
    EXPECT_EQ(maintest::Narrow(archive.Mid(m_folder.GetLength())), archived);
    EXPECT_EQ(Content(archived.c_str()), "12:34:56 day one\n12:34:56 day two\n");
    EXPECT_EQ(Content(kCommon), "");
}

TEST_F(LogFiles, NewFileBeyondTheSizeLimitAndAtStart) {
    // Index 1 of this entry is the base name, index 2 the size limit of a file in kB.
    App().LookupSetString(L"LogFile-Path", L"Output-Log", 1);
    App().LookupSetInt(L"LogFile-Path", 1, 2);
    CLogfileDialog log;
    Start(log);
    // The stamp of 9 characters, 1030 letters and the line feed make 1040 bytes, above the 1024 of
    // the limit. The 13 bytes of the results file stay below it, so only the common file is
    // archived.
    log.WriteEntry(CString(L'x', 1030) + L"\n", 1, 1);
    log.WriteEntry(L"abc\n", 2, 1);
    log.CheckNewFile();
    std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2].rfind("Output-Log _", 0), 0u) << names[2];
    // At start: the empty common file is deleted instead of archived, the results are archived.
    log.WriteEntry(L"1\n", 2, 1);
    // The first log must let go of its files before the next one starts, because an open log file
    // is locked against other writers.
    log.SetSeaBase(nullptr);
    CLogfileDialog next;
    Start(next);
    next.StartNewFiles();
    names = Names();
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind("Output-Log Test results _", 0) == 0; }),
              1);
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("Output-Log _", 0) == 0; }),
        1)
        << "the empty common file goes without archive";
}

// Archive names are exact only to the minute, as in "10.00", so three roll-overs in quick
// succession would want the same name. Counting the archives and searching their joined text shows
// that none replaced another.
TEST_F(LogFiles, SecondRollOverInOneMinuteKeepsTheEarlierArchive) {
    CLogfileDialog log;
    Start(log);
    log.WriteEntry(L"first file\n", 1, 1);
    log.StartNewFiles();
    log.WriteEntry(L"second file\n", 1, 1);
    log.StartNewFiles();
    log.WriteEntry(L"third file\n", 1, 1);
    log.StartNewFiles();
    int archives = 0;
    std::string all;
    for (const std::string& name : Names())
        if (name.rfind("Output-Log _", 0) == 0) {
            ++archives;
            all += Content(name.c_str());
        }
    EXPECT_EQ(archives, 3);
    EXPECT_NE(all.find("first file"), std::string::npos);
    EXPECT_NE(all.find("second file"), std::string::npos);
    EXPECT_NE(all.find("third file"), std::string::npos);
}

TEST_F(LogFiles, PruningKeepsTheLiveFilesOfEveryRecord) {
    // Own files for tabs 0 and 2; the common file grows beyond 1 kB.
    CResourceList list(&App(), L"LogFile-LevelSettings");
    list.RemoveAll();
    for (int record = 0; record < 5; ++record) {
        CResourceEntry* line = list.AddLineTail();
        line->SetBool(record != 2, 0);
        line->SetInt(1, 1);
        // Tab 0 goes to the common file and to its own, tab 2 only to its own. Their live names
        // begin with the same base name as the archives, yet pruning must not take them for old
        // files.
        line->SetBool(record == 0 || record == 2, 2);
    }
    App().LookupSetString(L"LogFile-Path", L"Output-Log", 1);
    App().LookupSetInt(L"LogFile-Path", 1, 2);
    fs::create_directories(m_temp.Path() / "logs");
    // Three blocks are 1228800 bytes, above 1 MB (1048576); two are 819200. Removing one is
    // enough.
    const std::string block(400 * 1024, 'o');
    for (const char* old :
         {"Output-Log _2020-01-01 10.00.txt", "Output-Log _2020-01-02 10.00.txt", "Output-Log _2020-01-03 10.00.txt"})
        std::ofstream(m_temp.Path() / "logs" / old, std::ios::binary) << block;
    // The files were written moments apart, so they get distinct ages that agree with the dates in
    // their names.
    SetModified("Output-Log _2020-01-01 10.00.txt", 300);
    SetModified("Output-Log _2020-01-02 10.00.txt", 200);
    SetModified("Output-Log _2020-01-03 10.00.txt", 100);
    CLogfileDialog log;
    Start(log);
    log.WriteEntry(L"live communication\n", 0, 1);
    log.WriteEntry(L"live results\n", 2, 1);
    // Takes the common file past its limit, so that the following check rolls it over and prunes.
    log.WriteEntry(CString(L'y', 1100) + L"\n", 1, 1);
    log.CheckNewFile();
    // 1.2 MB of archives: the oldest goes; the live files of tabs 0 and 2 stay.
    EXPECT_FALSE(Exists("Output-Log _2020-01-01 10.00.txt"));
    EXPECT_TRUE(Exists("Output-Log _2020-01-02 10.00.txt"));
    EXPECT_TRUE(Exists("Output-Log _2020-01-03 10.00.txt"));
    // Writes once more after pruning, to show that the log still holds the very file seen in the
    // folder.
    log.WriteEntry(L"more\n", 0, 1);
    log.SetSeaBase(nullptr);
    EXPECT_EQ(Content("Output-Log Communication .txt"), "12:34:56 live communication\n12:34:56 more\n");
    EXPECT_EQ(Content(kResults), "12:34:56 live results\n");
}

TEST_F(LogFiles, FlushFollowsTheIntervalAndTheWrappedTickCount) {
    // Starts 65536 ms before the 32-bit counter wraps. Exactly 10000 ms after the start is not yet
    // enough for a flush.
    m_clock.tick = 0xFFFF0000u;
    CLogfileDialog log;
    Start(log);
    log.WriteEntry(L"buffered\n", 2, 1);
    EXPECT_EQ(Content(kResults), "");
    m_clock.tick += 10000;
    log.WriteEntry(L"still buffered\n", 2, 1);
    EXPECT_EQ(Content(kResults), "");
    // The counter wrapped: smaller than the time of the last flush.
    m_clock.tick = 5;
    log.WriteEntry(L"wrapped\n", 2, 1);
    // The entry is added before the time is checked, so the one that triggers the flush reaches
    // the disk together with those waiting.
    EXPECT_EQ(Content(kResults), "12:34:56 buffered\n12:34:56 still buffered\n12:34:56 wrapped\n");
    log.WriteEntry(L"again\n", 2, 1);
    EXPECT_EQ(Content(kResults).find("again"), std::string::npos);
    // The last flush was at tick 5; 10001 ms later the interval of 10000 is exceeded.
    m_clock.tick += 10001;
    log.WriteEntry(L"late\n", 2, 1);
    EXPECT_NE(Content(kResults).find("late"), std::string::npos);
}

TEST_F(LogFiles, AnotherWriterIsRefusedWhileTheLogIsOpen) {
    CLogfileDialog log;
    Start(log);
    platform::CLockedAppendFile intruder;
    EXPECT_FALSE(intruder.Open(File(kCommon)));
    log.SetSeaBase(nullptr);
    EXPECT_TRUE(intruder.Open(File(kCommon)));
}

TEST_F(LogFiles, FolderThatCannotBeMadeIsReportedAndLosesNothingElse) {
    fs::create_directories(m_temp.Path());
    // A regular file stands where a parent folder is needed, so the log folder cannot be created.
    std::ofstream(m_temp.Path() / "blocker") << "a file, not a folder";
    App().LookupSetString(L"LogFile-Path", platform::FromNativePath((m_temp.Path() / "blocker" / "logs").string()), 0);
    // Must exist before Start, as the message boxes come up while the files are being opened.
    // There is one for each file, the results file first.
    maintest::BoxRecorder boxes;
    CLogfileDialog log;
    Start(log);
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0].Left(26), CString(L"Failed to create log file\n"));
    EXPECT_NE(boxes.Texts()[0].Find(L"Test results"), -1);
    EXPECT_FALSE(log.WriteEntry(L"lost\n", 1, 2));
}

TEST_F(LogFiles, TestResultsAreWrittenWhenTheCommonFileCannotBeOpened) {
    fs::create_directories(m_temp.Path() / "logs");
    platform::CLockedAppendFile holder;
    // Holding the lock makes just the common file fail to open, hence a single box. Tab 1 has no
    // other destination and is refused, while tab 2 goes on.
    ASSERT_TRUE(holder.Open(File(kCommon)));
    maintest::BoxRecorder boxes;
    CLogfileDialog log;
    Start(log);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(log.WriteEntry(L"verdict OK\n", 2, 1));
    EXPECT_FALSE(log.WriteEntry(L"internal\n", 1, 1));
    log.SetSeaBase(nullptr);
    EXPECT_EQ(Content(kResults), "12:34:56 verdict OK\n");
}

TEST_F(LogFiles, SettingsGoBackThroughTheApplicationSea) {
    // A total size of 0 is raised to 1 MB, and Apply later stores the raised value.
    Options({0, 1, 1, 1, 0, 7, 1, 1});
    CLogfileDialog log;
    Start(log);
    EXPECT_EQ(log.MaxTotalSizeMb(), 1u);
    EXPECT_EQ(log.BaseName(), CString(L"Output-Log"));
    log.ShowDialog();
    ASSERT_TRUE(log.IsOpen());
    EXPECT_TRUE(platform::ui::RenderToPng(log, maintest::PicturePath("log-file-dialog.png")));
    log.SetDlgItemText(CLogfileDialog::IdBaseName, L"Bench");
    log.SetDlgItemText(CLogfileDialog::IdMaxFileSize, L"77");
    log.SendMessage(WM_COMMAND, MAKEWPARAM(CLogfileDialog::IdApply, BN_CLICKED), 0);
    // Only the base name changed: the old files are still written.
    EXPECT_TRUE(log.WriteEntry(L"still old\n", 1, 1));
    EXPECT_EQ(Names(), (std::vector<std::string>{kCommon, kResults}));
    EXPECT_EQ(App().LookupGetString(L"LogFile-Path", 1, L""), CString(L"Bench"));
    EXPECT_EQ(App().LookupGetInt(L"LogFile-Path", 2, 0), 77);
    EXPECT_EQ(App().LookupGetInt(L"LogFile-Options", 0, 0), 1);
    EXPECT_EQ(App().LookupGetInt(L"LogFile-Options", 5, 0), 7);
    // The level list was cleared in SetUp, so these records come from Apply: tab 2 stays out of
    // the common file and has its own.
    CResourceList list(&App(), L"LogFile-LevelSettings");
    ASSERT_TRUE(list.GotoLine(2u));
    EXPECT_FALSE(list.GetCurrentLine()->GetBool(0));
    EXPECT_TRUE(list.GetCurrentLine()->GetBool(2));

    // Starting new files is what puts the new base name into effect.
    log.SendMessage(WM_COMMAND, MAKEWPARAM(CLogfileDialog::IdStartNew, BN_CLICKED), 0);
    log.WriteEntry(L"new name\n", 2, 1);
    log.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(log.IsOpen());
    log.SetSeaBase(nullptr);
    EXPECT_TRUE(Exists("Bench Test results .txt"));
    EXPECT_TRUE(Exists("Bench .txt"));
    EXPECT_EQ(Content("Bench Test results .txt"), "12:34:56.789 new name\n");
}

// After Apply has moved the files, a second Apply leaves them in place.
TEST_F(LogFiles, ASecondApplyAfterAMoveKeepsTheFiles) {
    CLogfileDialog log;
    Start(log);
    log.ShowDialog();
    const fs::path again = m_temp.Path() / "again";
    log.SetDlgItemText(CLogfileDialog::IdFolder, platform::FromNativePath(again.string()));
    log.SendMessage(WM_COMMAND, MAKEWPARAM(CLogfileDialog::IdApply, BN_CLICKED), 0);
    log.WriteEntry(L"first\n", 2, 1);
    log.SendMessage(WM_COMMAND, MAKEWPARAM(CLogfileDialog::IdApply, BN_CLICKED), 0);
    log.WriteEntry(L"second\n", 2, 1);
    log.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    log.SetSeaBase(nullptr);
    // Only the two live files are there: neither the second Apply nor OK archived or replaced
    // anything, and both lines stand in one file.
    EXPECT_EQ(platform::testing::FilesIn(again.string()), (std::vector<std::string>{kCommon, kResults}));
    EXPECT_EQ(maintest::ReadFile(platform::FromNativePath((again / kResults).string())),
              "12:34:56 first\n12:34:56 second\n");
}

TEST_F(LogFiles, ApplyWithAnotherFolderMovesTheFiles) {
    CLogfileDialog log;
    Start(log);
    log.WriteEntry(L"old place\n", 2, 1);
    log.ShowDialog();
    const CString moved = platform::FromNativePath((m_temp.Path() / "moved").string());
    // Typed without a separator at the end; the path stored in the sea gets a trailing backslash.
    log.SetDlgItemText(CLogfileDialog::IdFolder, moved);
    log.SendMessage(WM_COMMAND, MAKEWPARAM(CLogfileDialog::IdApply, BN_CLICKED), 0);
    EXPECT_TRUE(log.WriteEntry(L"new place\n", 2, 1));
    EXPECT_TRUE(log.WriteEntry(L"common\n", 0, 1));
    log.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    log.SetSeaBase(nullptr);
    // What was already written stays behind in the old folder; the new folder starts with fresh
    // files.
    EXPECT_EQ(Content(kResults), "12:34:56 old place\n");
    EXPECT_EQ(maintest::ReadFile(moved + L"/" + kResults), "12:34:56 new place\n");
    EXPECT_EQ(maintest::ReadFile(moved + L"/" + kCommon), "12:34:56 common\n");
    EXPECT_EQ(App().LookupGetString(L"LogFile-Path", 0, L""), moved + L"\\");
}
