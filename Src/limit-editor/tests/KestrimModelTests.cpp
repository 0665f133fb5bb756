// The working copy against a model in Python of what it leaves beside the database: the backup,
// the numbered backups and their pruning, the version row, and the restore after a discard.

#include "KestrimTestSupport.h"

#include "limit-editor/KestrimApp.h"
#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ParamDbFiles.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/db/Connection.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace kestrimtest {
namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

const std::string kModel = platform::testing::TreePath(KESTRIM_TESTDATA "/working_copy_model.py");

struct Case {
    const char* label;
    int version;        // a version row added to the fixture, 0 for none
    int ownBackups;     // numbered backups of this database already in Backup, oldest first
    int otherBackups;   // and of another database
    bool activeFolder;  // an Active folder exists
    int changes;
    const char* action;  // commit, discard or none
};

class ModelTest : public KestrimTest, public ::testing::WithParamInterface<Case> {
protected:
    int Model(const std::string& arguments, std::string& output) {
        return RunCommand("python3 " + ShellQuoted(kModel) + " " + arguments, output);
    }
};

TEST_P(ModelTest, TheFilesBesideTheDatabaseAreAsTheModelSays) {
    const Case& c = GetParam();
    const std::string db = WriteFixture("current");
    if (c.version != 0)
        Rows(db, "INSERT INTO Version VALUES (" + std::to_string(c.version) + ", '2026-03-01 10:00:00', 'x', 'v', 8);");
    const auto now = fs::file_time_type::clock::now();
    if (c.ownBackups + c.otherBackups > 0)
        fs::create_directories(m_folder / "Backup");
    for (int i = 0; i < c.ownBackups; ++i) {
        const fs::path file = m_folder / "Backup" / (std::to_string(100 + i) + "_Params.mdb");
        std::ofstream(file) << i;
        fs::last_write_time(file, now - std::chrono::hours(100 - i));
    }
    for (int i = 0; i < c.otherBackups; ++i) {
        const fs::path file = m_folder / "Backup" / (std::to_string(100 + i) + "_Other.mdb");
        std::ofstream(file) << "other " << i;
        fs::last_write_time(file, now - std::chrono::hours(500));
    }
    if (c.activeFolder)
        fs::create_directories(m_folder / "Active");
    CString target, source;
    {
        CKestrimDoc document;
        RecordRestore(document, target, source);
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        // The settings go into the database at the first change: store them now, so that the
        // model sees the database as the backup will hold it.
        ASSERT_TRUE(document.StoreSettings());
        const std::string expected = (m_folder / "expected.txt").string();
        std::string output;
        ASSERT_EQ(Model("predict " + ShellQuoted(m_folder.Path().string()) + " Params.mdb " +
                            std::to_string(c.changes) + " " + c.action + " " + ShellQuoted(expected),
                        output),
                  0)
            << output;
        for (int i = 0; i < c.changes; ++i) {
            ASSERT_TRUE(document.EnsureWorkingCopy());
            ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Changed" +
                                                                           std::to_wstring(i) + L"'"));
        }
        const std::string action = c.action;
        if (action == "commit") {
            m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"(tester): model"}};
            ASSERT_TRUE(document.CommitChanges(false));
        } else if (action == "discard") {
            m_answers = {CKestrimDoc::CommitAnswer{true, 1, L""}};
            EXPECT_TRUE(document.SaveModified(true));
            document.OnCloseDocument();
        }
    }
    if (std::string(c.action) == "discard") {
        ASSERT_EQ(Narrow(target), db);
        CString failure;
        ASSERT_TRUE(CParamDbFiles::MoveDurably(source, target, failure)) << Narrow(failure);
    }
    std::string output;
    EXPECT_EQ(Model("check " + ShellQuoted(m_folder.Path().string()) + " Params.mdb " +
                        ShellQuoted((m_folder / "expected.txt").string()),
                    output),
              0)
        << output;
    if (std::string(c.action) == "commit") {
        EXPECT_EQ(One(db, "SELECT Comment FROM Version ORDER BY Version DESC LIMIT 1"), "(tester): model");
    }
}

const Case kCases[] = {
    {"TwoChangesOneBackup", 0, 0, 0, false, 2, "none"},
    {"CommitAtVersion17", 17, 0, 0, false, 2, "commit"},
    {"TwentyBackupsAndThreeOfAnotherName", 0, 20, 3, false, 1, "commit"},
    {"CommitIntoAnActiveFolder", 17, 2, 0, true, 1, "commit"},
    {"DiscardAtExit", 17, 3, 0, false, 2, "discard"},
    {"NoChange", 0, 0, 0, false, 0, "none"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModelTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

// Discarding at exit gives the database back exactly as it was at the first change: cmp compares
// it with a copy taken then, after the application's exit.
TEST_F(KestrimTest, DiscardAtExitLeavesTheDatabaseByteIdenticalForCmp) {
    const std::string db = WriteFixture("current");
    const std::string before = (m_folder / "before.mdb").string();
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
    // The first change copies the database, then stores the settings: the state to come back to
    // is the database as it was opened, before anything was written into it.
    fs::copy_file(db, before);
    ASSERT_TRUE(app.Document().EnsureWorkingCopy());
    for (const wchar_t* name : {L"First", L"Second"}) {
        ASSERT_TRUE(app.Document().EnsureWorkingCopy());
        ASSERT_TRUE(app.Document().Connection()->Database().ExecuteBracketed(
            std::wstring(L"UPDATE [Mode] SET [ModeName] = '") + name + L"'"));
    }
    std::string output;
    const std::string cmp = "cmp " + ShellQuoted(before) + " " + ShellQuoted(db);
    ASSERT_NE(RunCommand(cmp, output), 0) << "the changes did not reach the database";
    m_answers = {CKestrimDoc::CommitAnswer{true, 1, L""}};
    ASSERT_TRUE(app.CanClose());
    EXPECT_EQ(app.Exit(), 0);
    EXPECT_EQ(RunCommand(cmp, output), 0) << output;
    EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
}

// A second writer while the backup is being written: the editor holds the database's write lock,
// so the other connection is refused and its change reaches neither the backup nor the database;
// once the copy is made it writes again.
std::string g_lockedDatabase;
std::vector<std::pair<int, std::string>> g_intruders;

int TryToWriteDuringTheCopy(platform::AtomicWriteStep step) {
    if (step == platform::AtomicWriteStep::Write || step == platform::AtomicWriteStep::Rename) {
        std::string output;
        const int rc = RunCommand("sqlite3 -cmd '.timeout 0' " + ShellQuoted(g_lockedDatabase) +
                                      " \"BEGIN IMMEDIATE; UPDATE Mode SET ModeName = 'Intruder' WHERE ModeId = 2; "
                                      "COMMIT;\" 2>&1",
                                  output);
        g_intruders.emplace_back(rc, output);
    }
    return 0;
}

TEST_F(KestrimTest, ASecondWriterIsKeptOutWhileTheBackupIsCopied) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    g_lockedDatabase = db;
    g_intruders.clear();
    platform::SetAtomicWriteHook(&TryToWriteDuringTheCopy);
    const bool made = document.EnsureWorkingCopy();
    platform::SetAtomicWriteHook(nullptr);
    ASSERT_TRUE(made);
    ASSERT_FALSE(g_intruders.empty());
    for (const auto& [rc, output] : g_intruders) {
        EXPECT_NE(rc, 0);
        EXPECT_NE(output.find("locked"), std::string::npos) << output;
    }
    EXPECT_EQ(One(db + ".kestrim-bak", "SELECT ModeName FROM Mode WHERE ModeId = 2"), "Coast");
    EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 2"), "Coast");
    // The lock ends with the copy: the editor's own change and another writer go on.
    ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Own'"));
    Rows(db, "UPDATE Mode SET ModeName = 'Later' WHERE ModeId = 2;");
    EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 2"), "Later");
}

// Another writer's lock taken after the working copy was made and held through the save: the save
// refuses before the backup is moved, naming the other writer; no "Backup" folder is made, the
// backup beside the database and the version stay. Once the lock ends the save is done.
TEST_F(KestrimTest, ASecondWriterAtTheSaveIsMetBeforeTheBackupIsMoved) {
    const std::string db = WriteFixture("current");
    const std::string backup = db + ".kestrim-bak";
    CKestrimDoc document;
    document.SetLockWait(200);
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    ASSERT_TRUE(document.EnsureWorkingCopy());
    ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Own'"));
    const std::string before = One(backup, "SELECT ModeName FROM Mode WHERE ModeId = 2");
    const std::string version = One(db, "SELECT max(Version) FROM Version");
    platform::db::Connection other;
    ASSERT_TRUE(
        other.Open(platform::db::Backend::Sqlite,
                   platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(db)) + L"Timeout=200;"));
    ASSERT_TRUE(other.Begin());
    ASSERT_TRUE(other.ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Other' WHERE 0 = 1"));
    m_boxes.clear();
    m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"(tester): locked"}};
    EXPECT_FALSE(document.CommitChanges(false));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(Narrow(m_boxes[0]).find("the database is being written by another program"), std::string::npos)
        << Narrow(m_boxes[0]);
    EXPECT_FALSE(fs::exists(m_folder / "Backup"));
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(One(backup, "SELECT ModeName FROM Mode WHERE ModeId = 2"), before);
    ASSERT_TRUE(other.Rollback());
    other.Close();
    EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), version);
    m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"(tester): free"}};
    ASSERT_TRUE(document.CommitChanges(false));
    EXPECT_TRUE(fs::exists(m_folder / "Backup" / (version + "_Params.mdb")));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(One(db, "SELECT Comment FROM Version ORDER BY Version DESC LIMIT 1"), "(tester): free");
}

// A version that cannot be raised after the backup was moved: the backup goes back beside the
// database byte for byte, and a "Backup" folder made for it goes too; one that was there stays.
TEST_F(KestrimTest, AVersionThatCannotBeRaisedLeavesNoBackupFolderOfItsOwn) {
    for (const bool folderThere : {false, true}) {
        SCOPED_TRACE(folderThere);
        const std::string db = WriteFixture("current", folderThere ? "There.mdb" : "Params.mdb");
        fs::remove_all(m_folder / "Backup");
        if (folderThere)
            fs::create_directories(m_folder / "Backup");
        const std::string backup = db + ".kestrim-bak";
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        ASSERT_TRUE(document.EnsureWorkingCopy());
        ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(
            L"CREATE TRIGGER refuse BEFORE INSERT ON [Version] BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const std::string bytes = ReadBytes(backup);
        m_boxes.clear();
        m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"(tester): refused"}};
        EXPECT_FALSE(document.CommitChanges(false));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], platform::LoadLibraryString(kestrim::kVersionNotRaised));
        EXPECT_EQ(fs::exists(m_folder / "Backup"), folderThere);
        if (folderThere) {
            EXPECT_TRUE(fs::is_empty(m_folder / "Backup"));
        }
        EXPECT_EQ(ReadBytes(backup), bytes);
        document.OnCloseDocument();
    }
}

}  // namespace
}  // namespace kestrimtest
