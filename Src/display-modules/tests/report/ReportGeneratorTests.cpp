// The report generator in a headless tree beside Cairnel's storage module: the copy of each
// archive, the presentation's command sequence for a table of settings (recorded through the
// presentation interface), the deletion of the module's own copies, the failure lines, the
// project's loading rules, its settings and "$FileSave".

#include "display-modules/report/JorvelReportGenerator.h"
#include "display-modules/report/ReportPresentation.h"

#include "StorageTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace cairnel_test;

namespace {

namespace fs = std::filesystem;

// What the generator asked of its presentations, one line per call.
struct Log {
    // Filled in call order. Tests clear it right before the step they look at, so an expected list
    // covers that step alone.
    std::vector<std::wstring> lines;
    // Counts runs of the presentation maker, one per project loaded. Clearing the lines leaves it
    // alone, so a test can tell "not loaded again" from "loaded twice".
    int made = 0;
    std::wstring folder;
    // Runs inside CloseWindows, which lets a test call back into the generator while its project
    // is still being closed.
    std::function<void()> onClose;
};

// The maker hands this object over by unique_ptr, so the generator's side decides when it dies.
// Its destructor still writes "gone", hence the Log it refers to must outlive it.
class RecordingPresentation : public panoret::ReportPresentation {
public:
    explicit RecordingPresentation(Log& log) : m_log(log) {}
    ~RecordingPresentation() override { m_log.lines.push_back(L"gone"); }
    // One call becomes code, then text, then a mark for data: code 51 with the text Bericht gives
    // "51 Bericht". The data itself is not recorded, only that the pointer was not null.
    long Command(unsigned long code, void const* data, wchar_t const* text) override {
        std::wstring line = std::to_wstring(code);
        if (text != nullptr)
            line += L" " + std::wstring(text);
        if (data != nullptr)
            line += L" +data";
        m_log.lines.push_back(line);
        return 0;
    }
    void ShowDialog() override { m_log.lines.push_back(L"dialog"); }
    void CloseWindows() override {
        // Logged before the callback, so whatever the callback causes stands after "close" in the
        // list.
        m_log.lines.push_back(L"close");
        if (m_log.onClose)
            m_log.onClose();
    }
    void BroadcastFileSave() override { m_log.lines.push_back(L"save"); }

private:
    Log& m_log;
};

using platform::testing::ReadBytes;

std::string Ascii(std::wstring const& text) { return AsciiText(text.c_str()); }

// Some tests call TearDown and SetUp by hand between table rows, so the pair has to work
// repeatedly on one object. SetUp does not clear m_log or m_boxes; a test that repeats the pair
// has to do that itself where it matters.
class ReportGeneratorTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        McSetInsertCandidateTime(CTime(2024, 3, 7, 14, 5, 9));
        McSetBaseType(L"GBX");
        McOverridePlatformName(L"P7", true);
        // Must be in place before BuildWithGenerator, because the generator already loads its
        // project, and so asks for a presentation, while it is being created there.
        panoret::SetReportPresentationMaker([this](CResourceSea&, CString const& folder) {
            ++m_log.made;
            m_log.folder = folder.GetString();
            return std::make_unique<RecordingPresentation>(m_log);
        });
        // Answers IDOK at once, so a message box cannot halt a headless run, and keeps the text
        // for comparison. The hook that was set before is stored and put back in TearDown.
        m_boxHook = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            m_boxes.push_back(text.GetString());
            return IDOK;
        });
        // The address alone would repeat when one fixture object goes through SetUp again; the
        // counter keeps those folders apart.
        m_projectFolder = TempPath("project-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
                                   std::to_string(++s_counter));
        fs::create_directories(m_projectFolder);
        m_project = m_projectFolder / "Report base.sea";
        seatest::WriteBytes(CString(m_project.c_str()), seatest::SeaText({"Projekt: 1"}));
        // The default folder is "bin" below the project folder, so a project file lies one level
        // above it. ProjectLoadingRules relies on this when it expects a stored path that starts
        // with "..\".
        m_scopedDefault = std::make_unique<seatest::ScopedProjectFolder>(CString((m_projectFolder / "bin").c_str()));
        SingleValue(SingleKey(3), 1.0f);
        // The global status outlives the test, so it is remembered for TearDown. With 0 in force,
        // saving the project is allowed unless a test raises it.
        m_protection = CSeaBase::GlobalWriteProtectionStatus();
        CSeaBase::SetGlobalWriteProtectionStatus(0);
    }
    void TearDown() override {
        // The base goes first, while the presentation maker, the message box hook and the project
        // folder still exist for anything the generator does as it is torn down.
        StorageTest::TearDown();
        m_scopedDefault.reset();
        panoret::SetReportPresentationMaker(nullptr);
        platform::SetMessageBoxHook(m_boxHook);
        CSeaBase::SetGlobalWriteProtectionStatus(m_protection);
        // The error_code overload keeps a folder that cannot be removed from throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(m_projectFolder, ignored);
    }

    // The settings in the application sea, then the storage module and the generator in one tree.
    void Settings(int active, int autoPrint, int leaveOpen, int duringRemove, int noWave,
                  wchar_t const* macro = L"Bericht") {
        // Call this before BuildWithGenerator, since the generator reads the values when it is
        // created. The prefix "Reports" has to match the name passed to Create there, as the keys
        // are formed from that name.
        CResourceSea* sea = CSeaBase::ApplicationSea();
        // The position in the array is the index under the key: Settings(1, 0, 1, 0, 1) stores
        // active at 0, autoPrint at 1, leaveOpen at 2, duringRemove at 3 and noWave at 4.
        int const values[] = {active, autoPrint, leaveOpen, duringRemove, noWave};
        for (unsigned i = 0; i < 5; ++i)
            sea->LookupSetInt(L"Reports-ModulAktiv", values[i], i);
        // Index 0 holds the project path and index 1 the macro name, the same layout that
        // Lookup(lookup::write) is checked for later.
        sea->LookupSetString(L"Reports-ReportTemplate", CString(m_project.c_str()), 0);
        sea->LookupSetString(L"Reports-ReportTemplate", macro, 1);
    }
    // OnSpecialCreate is called by hand once the module hangs in the tree; after it the settings
    // are read and the project is loaded. The returned pointer is also kept in m_generator, and
    // the next build replaces it.
    CJorvelReportGenerator* BuildWithGenerator() {
        Build();
        auto* generator = new CJorvelReportGenerator;
        generator->SetUserIfName(L"Reports");
        generator->Create(L"Reports", m_root.get());
        m_root->AddModule(generator);
        generator->OnSpecialCreate();
        m_generator = generator;
        return generator;
    }
    // Run alone ends before the post-remove step. Tests that must act between the making of the
    // copy and the start of the report use Run and send this command themselves.
    void TestRun(wchar_t const* serial) {
        Run(serial);
        Command(mcPostRemoveCandidate);
    }
    CString ArchivePath(wchar_t const* serial) const {
        return CString(Path("Archive " + Ascii(serial) + ".mzq").c_str());
    }
    // Only the last extension is exchanged, so "Archive 4711.mzq" gives "Archive 4711.mz$" in the
    // same folder.
    std::wstring CopyOf(wchar_t const* serial) const {
        return (NativePath(ArchivePath(serial)).replace_extension(".mz$")).wstring();
    }
    // Puts the style number before the text, as in "3:Reports: ...", so one comparison checks the
    // severity together with the wording.
    std::vector<std::string> Lines(wchar_t const* fragment) {
        std::vector<std::string> out;
        for (auto const& report : m_reports.Containing(fragment))
            out.push_back(std::to_string(int(report.style)) + ":" + Ascii(report.text));
        return out;
    }

    static inline int s_counter = 0;
    // Presentations refer to this very object. Resetting it by assignment keeps that reference
    // valid.
    Log m_log;
    std::vector<std::wstring> m_boxes;
    fs::path m_projectFolder;
    fs::path m_project;
    std::unique_ptr<seatest::ScopedProjectFolder> m_scopedDefault;
    CJorvelReportGenerator* m_generator = nullptr;
    int m_protection = 0;

private:
    platform::MessageBoxHook m_boxHook;
};

TEST_F(ReportGeneratorTest, SettingsTableGivesTheCommandSequence) {
    struct Case {
        int active, autoPrint, leaveOpen, duringRemove, noWave;
        bool waveRunning;
        // Commands after the insert's own (45, 13, 5), at post-processing and at post-remove.
        std::vector<std::wstring> atPostProcessing, atPostRemove;
        bool copied;
    };
    std::wstring const copy = L"@";  // stands for the copy's path
    std::vector<std::wstring> const run = {L"13", L"11 @", L"51 Bericht", L"5"};
    // Works on a copy of the common four commands. In the table, autoPrint 1 adds the 44 line with
    // the archive's title, and leaveOpen 0 adds 45 at the very end.
    auto with = [&](std::vector<std::wstring> extra) {
        std::vector<std::wstring> all = run;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // The first five numbers go to Settings in that order. No row fills both lists: with
    // duringRemove 1 the commands come at the removal, with 0 only after it. In the rows with no
    // commands at all there is no copy either.
    Case const cases[] = {
        {0, 1, 1, 1, 1, false, {}, {}, false},
        {1, 0, 1, 0, 1, false, {}, run, true},
        {1, 1, 1, 0, 1, false, {}, with({L"44 Archive 4711"}), true},
        {1, 1, 0, 0, 1, false, {}, with({L"44 Archive 4711", L"45"}), true},
        {1, 0, 0, 0, 1, false, {}, with({L"45"}), true},
        // During remove: made at the post-processing step, not once more after the remove.
        {1, 1, 1, 1, 1, false, with({L"44 Archive 4711"}), {}, true},
        // Wave playback running: nothing unless the switch allows it.
        {1, 0, 1, 0, 1, true, {}, {}, false},
        {1, 0, 1, 0, 0, true, {}, run, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.autoPrint << c.leaveOpen << c.duringRemove << c.noWave
                                        << c.waveRunning);
        Settings(c.active, c.autoPrint, c.leaveOpen, c.duringRemove, c.noWave);
        // Written for every row, false included, so that no row depends on the playback state left
        // by the one before.
        CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, c.waveRunning, 0);
        BuildWithGenerator();
        // Holds for the row with active 0 as well: that switch governs copies and reports, not the
        // loading of the project.
        ASSERT_TRUE(m_generator->ProjectLoaded());
        m_log.lines.clear();
        McSetSerial(L"4711");
        McSetType(L"GBX-1");
        Command(mcInsertCandidate, 0, L"GBX-1");
        Command(mcEndOfTest);
        // The same three commands are expected in every row, also when the module is inactive or
        // playback is running. The end of the test adds nothing to them.
        EXPECT_EQ(m_log.lines, (std::vector<std::wstring>{L"45", L"13", L"5"}));
        m_log.lines.clear();
        Command(mcRemoveCandidate);
        // Resolved only when comparing, because the path is known once the generator has made the
        // copy. "11 @" becomes "11 " followed by CopyPath; lines without the sign stay as they
        // are.
        auto expand = [&](std::vector<std::wstring> lines) {
            for (auto& line : lines)
                if (auto at = line.find(copy); at != std::wstring::npos)
                    line.replace(at, 1, m_generator->CopyPath().GetString());
            return lines;
        };
        // Compared before the post-remove command is sent; otherwise a report made too early would
        // look the same as one made on time.
        EXPECT_EQ(m_log.lines, expand(c.atPostProcessing));
        m_log.lines.clear();
        Command(mcPostRemoveCandidate);
        EXPECT_EQ(m_log.lines, expand(c.atPostRemove));
        fs::path const archive = NativePath(ArchivePath(L"4711"));
        // The archive is expected in every row, since storing it does not depend on the report
        // settings.
        ASSERT_TRUE(fs::exists(archive));
        EXPECT_EQ(fs::exists(CopyOf(L"4711")), c.copied);
        if (c.copied) {
            EXPECT_EQ(NativePath(m_generator->CopyPath()), fs::path(CopyOf(L"4711")));
            EXPECT_EQ(ReadBytes(CopyOf(L"4711")), ReadBytes(archive));
        }
        // The next test: a fresh tree over a fresh outbox.
        TearDown();
        // Replaced after TearDown, so that nothing logged during the teardown reaches the next
        // row, and made starts at 0 again.
        m_log = Log();
        SetUp();
    }
}

TEST_F(ReportGeneratorTest, NextInsertDeletesOnlyTheCopiesThisModuleMade) {
    Settings(1, 0, 1, 0, 1);
    BuildWithGenerator();
    // The first insert deletes nothing: no copy is made yet.
    fs::path const foreign = fs::path(Path("Other bench 1.mz$"));
    std::ofstream(foreign) << "another bench's copy";
    TestRun(L"4711");
    ASSERT_TRUE(fs::exists(CopyOf(L"4711")));
    // Appending an empty path adds a trailing separator; the archive folder is kept in that form.
    EXPECT_EQ(NativePath(m_generator->ArchiveFolder()), NativePath(ArchivePath(L"4711")).parent_path() / "");
    // The insert of this run removes the copy of 4711, and its end then makes the copy of 4712.
    TestRun(L"4712");
    EXPECT_FALSE(fs::exists(CopyOf(L"4711")));
    EXPECT_TRUE(fs::exists(CopyOf(L"4712")));
    EXPECT_TRUE(fs::exists(foreign)) << "another bench's copy in a shared outbox stays";
    EXPECT_TRUE(fs::exists(NativePath(ArchivePath(L"4711"))));
    // Just an insert, with no new archive after it, which shows that the deletion belongs to the
    // insert. It empties the current copy path along with the list.
    McSetSerial(L"4713");
    Command(mcInsertCandidate, 0, L"GBX-1");
    EXPECT_FALSE(fs::exists(CopyOf(L"4712")));
    EXPECT_TRUE(m_generator->CopyPath().IsEmpty());
    EXPECT_TRUE(m_generator->Copies().empty());
    EXPECT_TRUE(fs::exists(foreign));
}

TEST_F(ReportGeneratorTest, ShutdownDeletesTheCopiesOfTheLastRuns) {
    Settings(1, 0, 1, 0, 1);
    BuildWithGenerator();
    fs::path const foreign = fs::path(Path("Other bench 1.mz$"));
    std::ofstream(foreign) << "another bench's copy";
    TestRun(L"4711");
    // A second archive announced before the next insert: both copies go.
    fs::path const leftover = NativePath(ArchivePath(L"4700")).replace_extension(".mz$");
    // The file has to exist before it is announced; for a missing archive the generator only
    // reports a line and makes no copy.
    std::ofstream(NativePath(ArchivePath(L"4700")), std::ios::binary) << "MZQ 4700";
    // Calling the handler directly avoids an insert, which would have deleted the copy of 4711.
    // The list therefore grows to two.
    m_generator->OnArchivePostProcessing(1, nullptr, ArchivePath(L"4700"), nullptr);
    ASSERT_TRUE(fs::exists(CopyOf(L"4711")));
    ASSERT_TRUE(fs::exists(leftover));
    ASSERT_EQ(m_generator->Copies().size(), 2u);
    m_log.lines.clear();
    m_generator->OnSpecialShutdown();
    // Shutting down also unloads the project. "save" appears because the write protection is 0,
    // and "gone" comes last, when the presentation is destroyed.
    EXPECT_EQ(m_log.lines, (std::vector<std::wstring>{L"close", L"save", L"gone"}));
    EXPECT_FALSE(fs::exists(CopyOf(L"4711")));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(m_generator->Copies().empty());
    EXPECT_TRUE(fs::exists(foreign)) << "another bench's copy in a shared outbox stays";
    EXPECT_TRUE(fs::exists(NativePath(ArchivePath(L"4711"))));
    EXPECT_TRUE(fs::exists(NativePath(ArchivePath(L"4700"))));
}

TEST_F(ReportGeneratorTest, CopyOfAnArchiveAnnouncedRelativeIsDeletedToo) {
    Settings(1, 0, 1, 0, 1);
    BuildWithGenerator();
    fs::path const archive = NativePath(ArchivePath(L"4711"));
    std::ofstream(archive, std::ios::binary) << "MZQ 4711";
    // Restores the working folder when the test leaves its scope, also when an ASSERT returns
    // early. The working folder belongs to the whole process, so later tests would otherwise
    // inherit it.
    struct WorkingFolder {
        fs::path before = fs::current_path();
        ~WorkingFolder() {
            std::error_code ignored;
            fs::current_path(before, ignored);
        }
    } const back;
    fs::current_path(archive.parent_path());
    // Only the file name is passed, so it resolves against the working folder set above. The copy
    // must still appear beside the archive and be found again by the next insert.
    m_generator->OnArchivePostProcessing(1, nullptr, CString(archive.filename().c_str()), nullptr);
    ASSERT_TRUE(fs::exists(CopyOf(L"4711")));
    ASSERT_EQ(m_generator->Copies().size(), 1u);
    McSetSerial(L"4712");
    Command(mcInsertCandidate, 0, L"GBX-1");
    EXPECT_FALSE(fs::exists(CopyOf(L"4711")));
    EXPECT_TRUE(m_generator->Copies().empty());
    EXPECT_TRUE(fs::exists(archive));
}

TEST_F(ReportGeneratorTest, MissingArchiveAndLostCopyGiveTheirLines) {
    Settings(1, 0, 1, 0, 1);
    BuildWithGenerator();
    CString const missing = CString(Path("gone.mzq").c_str());
    m_generator->OnArchivePostProcessing(1, nullptr, missing, nullptr);
    // The whole text is compared, with the style number in front and the line break at its end.
    // This line has style 3, while the lost copy below has style 1.
    EXPECT_EQ(Lines(L"not found"), std::vector<std::string>{"3:Reports: target file '" + Ascii(missing.GetString()) +
                                                            "' not found! (Already moved to outbox?)\n"});
    EXPECT_TRUE(m_generator->CopyPath().IsEmpty());
    EXPECT_FALSE(fs::exists(Path("gone.mz$")));

    // Run instead of TestRun, because the copy must vanish after it was made and before the
    // post-remove step looks for it.
    Run(L"4711");
    ASSERT_TRUE(fs::exists(CopyOf(L"4711")));
    fs::remove(CopyOf(L"4711"));
    // Taken now, as the post-remove step empties CopyPath once it finds the file gone.
    CString const lostPath = m_generator->CopyPath();
    m_log.lines.clear();
    Command(mcPostRemoveCandidate);
    EXPECT_EQ(Lines(L"was lost"),
              std::vector<std::string>{"1:Reports: '" + Ascii(lostPath.GetString()) +
                                       "' was lost after 'Remove'. (Accidentally moved to outbox?)\n"});
    // No command reaches the presentation: without its copy the report is not started at all.
    EXPECT_TRUE(m_log.lines.empty());
    EXPECT_TRUE(m_generator->CopyPath().IsEmpty());
}

TEST_F(ReportGeneratorTest, ArchivePathsOfAllShapes) {
    // With duringRemove 1 the post-processing call itself runs the report, so no full test run is
    // needed for each name. With autoPrint 1 the title shows up in the log.
    Settings(1, 1, 1, 1, 1);
    BuildWithGenerator();
    struct Case {
        std::string name;
        std::string copy;
        std::wstring title;
    };
    // The last extension is cut and the dots left over become underscores in the title only:
    // "a.b.mzq" is copied to "a.b.mz$" and titled "a_b". A name without an extension gets ".mz$"
    // appended.
    Case const cases[] = {
        {"a.b.mzq", "a.b.mz$", L"a_b"},
        {"with blanks . and dots.mzq", "with blanks . and dots.mz$", L"with blanks _ and dots"},
        {"noextension", "noextension.mz$", L"noextension"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path const archive = fs::path(Path(c.name));
        std::ofstream(archive, std::ios::binary) << "MZQ " << c.name;
        m_log.lines.clear();
        m_generator->OnArchivePostProcessing(1, nullptr, CString(archive.c_str()), nullptr);
        fs::path const copy = archive.parent_path() / c.copy;
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(ReadBytes(copy), ReadBytes(archive));
        // The lines are 13, 11, 51, 5 and then 44 with the title, which is why index 4 is read
        // next. leaveOpen 1 keeps a sixth line, 45, away.
        ASSERT_EQ(m_log.lines.size(), 5u);
        EXPECT_EQ(m_log.lines[4], L"44 " + c.title);
        EXPECT_EQ(m_generator->Settings().archiveText, CString(c.title.c_str()));
        // A leftover copy is replaced.
        std::ofstream(archive, std::ios::binary) << "MZQ again";
        m_generator->OnArchivePostProcessing(1, nullptr, CString(archive.c_str()), nullptr);
        EXPECT_EQ(ReadBytes(copy), "MZQ again");
    }
    // 300 characters: a clear line, no copy anywhere.
    fs::path const deep = fs::path(Path(std::string(120, 'd'))) / std::string(120, 'e');
    fs::create_directories(deep);
    // The 5 stands for the separator and ".mzq". If deep has 260 characters, 35 times x follow:
    // 260 + 1 + 35 + 4 = 300. The subtraction is unsigned, so deep must stay below 295 characters.
    fs::path const longArchive = deep / (std::string(300 - deep.string().size() - 5, 'x') + ".mzq");
    ASSERT_EQ(longArchive.string().size(), 300u);
    std::ofstream(longArchive) << "long";
    m_log.lines.clear();
    m_generator->OnArchivePostProcessing(1, nullptr, CString(longArchive.c_str()), nullptr);
    EXPECT_EQ(Lines(L"longer than").size(), 1u);
    EXPECT_TRUE(m_log.lines.empty());
    size_t files = 0;
    // Counts through the whole subtree. The one file is the archive itself, so a copy under a
    // shortened name in there would show as a second.
    for (auto const& entry : fs::recursive_directory_iterator(Path(std::string(120, 'd'))))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    // An empty text changes nothing, not even the folder.
    CString const folder = m_generator->ArchiveFolder();
    m_generator->OnArchivePostProcessing(1, nullptr, L"", nullptr);
    EXPECT_EQ(m_generator->ArchiveFolder(), folder);
}

TEST_F(ReportGeneratorTest, CopyThatCannotBeWrittenGivesTheSystemReason) {
    Settings(1, 0, 1, 1, 1);
    BuildWithGenerator();
    struct Case {
        char const* name;
        // Puts an obstacle where the copy should go, before the archive is announced. An empty
        // function means that archive and copy share one path.
        std::function<void(fs::path const&)> block;
    };
    Case const cases[] = {
        {"folder", [](fs::path const& copy) { fs::create_directory(copy); }},
        {"readonly",
         [](fs::path const& copy) {
             // The temporary stream closes at the end of this statement, so the content is written
             // before the permissions are taken away.
             std::ofstream(copy) << "old";
             ::chmod(copy.c_str(), 0444);
         }},
        // The archive is itself a copy: the platform refuses to copy a file onto itself.
        {"self", nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path archive = fs::path(Path(std::string("blocked ") + c.name + ".mzq"));
        fs::path copy = fs::path(archive).replace_extension(".mz$");
        if (c.block)
            c.block(copy);
        else
            archive = copy;
        // In the "self" case the path already ends in ".mz$", so exchanging the extension gives
        // the same path and source and target are one file.
        std::ofstream(archive) << "archive";
        m_log.lines.clear();
        m_generator->OnArchivePostProcessing(1, nullptr, CString(archive.c_str()), nullptr);
        std::vector<std::string> const lines = Lines((L"failed to copy '" + archive.wstring() + L"'").c_str());
        ASSERT_EQ(lines.size(), 1u);
        // Only the part up to the opening bracket is fixed. The reason behind it comes from the
        // system and may differ, so the check below asks merely for more than four further
        // characters.
        std::string const head = "1:Reports: failed to copy '" + archive.string() + "' to '" + copy.string() + "' (";
        EXPECT_EQ(lines[0].substr(0, head.size()), head) << lines[0];
        EXPECT_GT(lines[0].size(), head.size() + 4) << "a reason";
        EXPECT_TRUE(m_generator->CopyPath().IsEmpty());
        EXPECT_TRUE(m_log.lines.empty());
        // Matters most for "self": the failed attempt must not have emptied the archive, which is
        // also the target.
        EXPECT_EQ(ReadBytes(archive), "archive");
        ::chmod(copy.c_str(), 0644);
        TearDown();
        m_log = Log();
        SetUp();
        Settings(1, 0, 1, 1, 1);
        BuildWithGenerator();
    }
}

TEST_F(ReportGeneratorTest, ProjectLoadingRules) {
    Settings(1, 0, 1, 0, 1);
    BuildWithGenerator();
    ASSERT_EQ(m_log.made, 1);
    EXPECT_EQ(fs::path(m_log.folder), m_projectFolder / "");
    // The same path does not load again.
    auto& settings = m_generator->Settings();
    CString const first = settings.projectPath;
    // The first argument is the path from before the dialog, while the new one is read from the
    // settings. Here both are equal, so nothing is unloaded or made.
    m_generator->ApplyDialog(first, nullptr);
    EXPECT_EQ(m_log.made, 1);
    // An unreadable file keeps the old project.
    fs::path const broken = m_projectFolder / "broken.sea";
    // A folder with the file's name exists but cannot be read as a project, whatever rights the
    // test runs with.
    fs::create_directory(broken);
    EXPECT_FALSE(m_generator->LoadReportProject(CString(broken.c_str())));
    EXPECT_EQ(m_boxes,
              std::vector<std::wstring>{L"Failed to load Report Generation Project from " + broken.wstring() + L"!"});
    EXPECT_TRUE(m_generator->ProjectLoaded());
    EXPECT_EQ(m_generator->ProjectPath(), first);
    // A missing path is put back.
    settings.projectPath = CString((m_projectFolder / "missing.sea").c_str());
    m_generator->ApplyDialog(first, nullptr);
    EXPECT_EQ(settings.projectPath, first);
    EXPECT_EQ(m_log.made, 1);
    // Another project: the first is unloaded (saved while writing is allowed), then the new made.
    fs::path const second = m_projectFolder / "Report two.sea";
    seatest::WriteBytes(CString(second.c_str()), seatest::SeaText({"Zwei: 2"}));
    settings.projectPath = CString(second.c_str());
    CString const selected(L"Zweiter");
    m_log.lines.clear();
    m_generator->ApplyDialog(first, &selected);
    EXPECT_EQ(m_log.made, 2);
    // Just the end of the old presentation is seen here; making the new one writes no line and
    // shows in the count alone.
    EXPECT_EQ(m_log.lines, (std::vector<std::wstring>{L"close", L"save", L"gone"}));
    EXPECT_EQ(settings.macroName, selected);
    // The key exists only in the second file. Reading 2 instead of the default 0 proves that the
    // new sea is in use.
    EXPECT_EQ(m_generator->ProjectSea()->LookupGetInt(L"Zwei", 0, 0), 2);
    // Stored relative to the default path, read back absolute.
    m_generator->Lookup(lookup::write);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"Reports-ReportTemplate", 0, L""),
              CString(L"..\\Report two.sea"));
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"Reports-ReportTemplate", 1, L""), selected);
    // Only the stored text is relative; writing must leave the path in memory absolute.
    EXPECT_EQ(settings.projectPath, CString(second.c_str()));
    // Emptied first, so the comparison below can succeed only if reading really fills it from the
    // stored relative path.
    settings.projectPath.Empty();
    m_generator->Lookup(lookup::read);
    EXPECT_EQ(NativePath(settings.projectPath), second);
}

TEST_F(ReportGeneratorTest, FileSaveWritesTheProjectSeaBelowWriteProtectionThree) {
    Settings(1, 0, 1, 0, 1);
    BuildWithGenerator();
    // Values on both sides of the limit: 0 and 2 are written, 3 and 4 are not.
    for (int protection : {0, 2, 3, 4}) {
        SCOPED_TRACE(protection);
        // Puts the file back in each round. Otherwise the word written at protection 0 would still
        // be found in the rounds that must not write.
        seatest::WriteBytes(CString(m_project.c_str()), seatest::SeaText({"Projekt: 1"}));
        m_generator->ProjectSea()->LookupSetInt(L"Geaendert", protection, 0);
        CSeaBase::SetGlobalWriteProtectionStatus(protection);
        ASSERT_EQ(CSeaBase::GlobalWriteProtectionStatus(), protection);
        m_log.lines.clear();
        m_generator->OnSpecialFileSave();
        // Taken back before the checks, so that the protection no longer holds while the next
        // round prepares its file.
        CSeaBase::SetGlobalWriteProtectionStatus(0);
        bool const written = ReadBytes(m_project).find("Geaendert") != std::string::npos;
        EXPECT_EQ(written, protection < 3);
        // The presentation is told to save under the same condition as the sea; when protected, it
        // hears nothing.
        EXPECT_EQ(m_log.lines, protection < 3 ? std::vector<std::wstring>{L"save"} : std::vector<std::wstring>{});
    }
}

TEST_F(ReportGeneratorTest, UnloadingRefusesReentry) {
    Settings(1, 0, 1, 0, 1);
    BuildWithGenerator();
    // Leaves a copy behind on purpose: an insert that got through during unloading would delete
    // it, which the check further down would notice.
    TestRun(L"4711");
    // What the pump might deliver while the project closes: nothing reaches it, nothing loads.
    m_log.onClose = [this] {
        Command(mcInsertCandidate, 0, L"GBX-1");
        m_generator->OnArchivePostProcessing(1, nullptr, ArchivePath(L"4711"), nullptr);
        m_generator->OnPostRemoveCandidate(0, nullptr, nullptr, nullptr);
        m_generator->StartReportNow();
        // A nested unload that went ahead would close the windows again and so run this callback
        // once more, without end. The single "close" in the log shows that it returns at once.
        m_generator->UnloadReportProject();
        EXPECT_FALSE(m_generator->LoadReportProject(CString(m_project.c_str())));
    };
    m_log.lines.clear();
    m_generator->UnloadReportProject();
    EXPECT_EQ(m_log.lines, (std::vector<std::wstring>{L"close", L"save", L"gone"}));
    EXPECT_EQ(m_log.made, 1);
    EXPECT_FALSE(m_generator->ProjectLoaded());
    EXPECT_TRUE(fs::exists(CopyOf(L"4711"))) << "the insert during unloading did nothing";
    // Removed before the next project is loaded, because closing that one, at the latest in
    // TearDown, would run the callback again.
    m_log.onClose = nullptr;
    // Afterwards the module works again.
    EXPECT_TRUE(m_generator->LoadReportProject(CString(m_project.c_str())));
}

TEST_F(ReportGeneratorTest, StartNowAndSetupNeedAProjectAndAMacro) {
    Settings(1, 0, 1, 0, 1, panoret::kNoReportMacro);
    BuildWithGenerator();
    // The placeholder is started by a test run; only "Start now" refuses it.
    TestRun(L"4711");
    // A test run passes the macro name on unchanged, whatever it says.
    EXPECT_NE(std::find(m_log.lines.begin(), m_log.lines.end(), std::wstring(L"51 ") + panoret::kNoReportMacro),
              m_log.lines.end());
    auto& settings = m_generator->Settings();
    m_log.lines.clear();
    CString const placeholder(panoret::kNoReportMacro);
    CString const macro(L"Bericht");
    m_generator->StartNowFromDialog(&macro);
    EXPECT_TRUE(m_log.lines.empty()) << "no archive chosen";
    settings.chosenArchive = ArchivePath(L"4711");
    // With an archive chosen, the macro alone is at fault in these two calls: first none is
    // selected, then the placeholder.
    m_generator->StartNowFromDialog(nullptr);
    m_generator->StartNowFromDialog(&placeholder);
    EXPECT_TRUE(m_log.lines.empty());
    m_generator->StartNowFromDialog(&macro);
    // Uses the chosen archive itself, with its ".mzq" path, not a copy. The closing 5 of a test
    // run's sequence is missing, and so are 44 and 45.
    EXPECT_EQ(m_log.lines, (std::vector<std::wstring>{L"13", std::wstring(L"11 ") + ArchivePath(L"4711").GetString(),
                                                      L"51 Bericht"}));
    // A report run of another name clears the chosen archive.
    m_generator->SetArchiveDisplayName(L"Archive 4712");
    EXPECT_TRUE(settings.chosenArchive.IsEmpty());
    EXPECT_EQ(settings.archiveText, CString(L"Archive 4712"));
    m_log.lines.clear();
    m_generator->ProcessContextMenu(CJorvelReportGenerator::menuDisplay);
    EXPECT_EQ(m_log.lines, std::vector<std::wstring>{L"dialog"});
    m_generator->UnloadReportProject();
    m_generator->ProcessContextMenu(CJorvelReportGenerator::menuDisplay);
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"Specify a valid project first."});
}

TEST_F(ReportGeneratorTest, SettingsDefaultsAndKeysCutAt99) {
    Build();
    // The suffix has 15 characters. "R" gives a key of 16, left whole; 90 times n gives 105, cut
    // to 99, so that key ends in "-ReportTe".
    for (std::wstring const& name : {std::wstring(L"R"), std::wstring(90, L'n')}) {
        SCOPED_TRACE(name.size());
        auto* generator = new CJorvelReportGenerator;
        generator->SetUserIfName(L"R");
        generator->Create(CString(name.c_str()), m_root.get());
        m_root->AddModule(generator);
        generator->OnSpecialCreate();
        auto const& s = generator->Settings();
        EXPECT_EQ(s.active, 0);
        EXPECT_EQ(s.autoPrint, 0);
        EXPECT_EQ(s.leavePagesOpen, 1);
        EXPECT_EQ(s.reportDuringRemove, 0);
        EXPECT_EQ(s.noReportDuringWavePlayback, 1);
        EXPECT_EQ(s.macroName, CString(panoret::kNoReportMacro));
        EXPECT_FALSE(generator->ProjectLoaded());
        // Writes the defaults, so the sea shows under which key they really land. Index 1 is the
        // macro name.
        generator->Lookup(lookup::write);
        std::wstring const key = (name + L"-ReportTemplate").substr(0, 99);
        EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(key.c_str(), 1, L""), CString(panoret::kNoReportMacro));
        EXPECT_EQ(generator->Key(L"-ReportTemplate"), CString(key.c_str()));
    }
}

}  // namespace
