// The document on parameter database files: opening, the project file, the settings kept in the
// database, the working copy, the versioned commit, discarding and save-as.

#include "KestrimTestSupport.h"

#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ParamDbFiles.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/UiLanguage.h"
#include "platform/db/Connection.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/FileBytes.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace kestrimtest {
namespace {

namespace fs = std::filesystem;

using DocumentTest = KestrimTest;

// A change of the database through its own connection, as an editing operation makes it.
void Change(CKestrimDoc& document) {
    // The order matters: EnsureWorkingCopy makes the backup, and an update before it would put
    // 'Changed' into the state a discard returns to. A failed ASSERT leaves only this helper; the
    // calling test is marked as failed but runs on.
    ASSERT_TRUE(document.EnsureWorkingCopy());
    // There is no WHERE, so every mode is renamed. The tests look at ModeId 1, which is "Run-up"
    // in the fixture and 'Changed' afterwards.
    ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Changed'"));
}

// The answer of a user who commits: the dialog was accepted (true) with choice 0. Choice 1 stands
// for not committing, and false in the first place for Cancel.
CKestrimDoc::CommitAnswer Keep(const wchar_t* comment) { return {true, 0, comment}; }

TEST_F(DocumentTest, OpensADatabaseAndReadsItsTables) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    EXPECT_EQ(document.DbVersion(), 12u);
    EXPECT_EQ(document.LimCValueTable().GetTableMap().size(), 2u);
    // Loading must not count as a change: neither the modified flag nor a working copy may come
    // from opening alone.
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.WorkingCopyOpen());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(document.LocationTable().Locations().Count(), 2u);
    // The fixture's two polygons, of instrument 1, without a property table: standard polygons.
    std::vector<const CIpPolygonInfo*> polygons;
    EXPECT_EQ(document.Polygons().ListPolygons(1, 1, polygons), 2);
    EXPECT_EQ(document.Polygons().Instruments(), std::set<int>{1});
    // 10 and 1 are the default grid, given to an instrument without stored settings.
    EXPECT_EQ(document.GetSnapGrid(1003), (std::pair<float, float>{10.0f, 1.0f}));
}

// Which paths count as a database: ".mdb" anywhere (also in a folder name), case counting.
TEST_F(DocumentTest, PathKindsFollowTheNameParts) {
    // Each file holds the same valid fixture, so the path alone decides. "Data.mdb.d/Params.db"
    // opens through its folder's name, though plain "Params.db" does not; "PARAMS.MDB" is refused
    // for its upper case.
    struct Case {
        const char* name;
        bool opens;
    } cases[] = {{"Params.mdb", true},     {"Params.sqlite", true}, {"Data.mdb.d/Params.db", true},
                 {"Params.mdb.old", true}, {"PARAMS.MDB", false},   {"Params.db", false}};
    for (const Case& c : cases) {
        const std::string db = WriteFixture("current", c.name);
        CKestrimDoc document;
        EXPECT_EQ(document.OnOpenDocument(Wide(db)), c.opens) << c.name;
    }
}

TEST_F(DocumentTest, AMissingFileOrNoParameterDatabaseFailsWithABox) {
    CKestrimDoc document;
    EXPECT_FALSE(document.OnOpenDocument(m_folder.File("Missing.mdb")));
    ASSERT_EQ(m_boxes.size(), 1u);
    // Cleared so that the next count of one box belongs to the second failure alone.
    m_boxes.clear();
    const std::string plain = (m_folder / "Plain.mdb").string();
    // A readable SQLite file without the parameter tables. It passes the test of the path and
    // fails on its contents, which has a message of its own.
    Rows(plain, "CREATE TABLE Other (Id INTEGER);");
    EXPECT_FALSE(document.OnOpenDocument(Wide(plain)));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], platform::FormatLibraryString(kestrim::kNoParamDb, {Wide(plain)}));
    EXPECT_EQ(document.Connection(), nullptr);
}

TEST_F(DocumentTest, AnAccessFileIsToldThatAccessFilesAreNotRead) {
    for (const char* engine : {"Standard Jet DB", "Standard ACE DB"}) {
        SCOPED_TRACE(engine);
        m_boxes.clear();
        const std::string access = (m_folder / "Access.mdb").string();
        // A first page is enough to be recognised: zeros, four leading bytes, then the engine's
        // name from byte 4 on.
        std::string page(2048, '\0');
        // The length 4 must be given, since a string built from the bare literal would stop at its
        // first zero byte and be empty.
        page.replace(0, 4, std::string("\0\1\0\0", 4));
        // Both engine names are 15 characters long, so the replacement keeps the page at 2048
        // bytes.
        page.replace(4, 15, engine);
        ASSERT_TRUE(platform::testing::WriteBytes(access, page));
        CKestrimDoc document;
        EXPECT_FALSE(document.OnOpenDocument(Wide(access)));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], platform::FormatLibraryString(kestrim::kAccessFileNotRead, {Wide(access)}));
        EXPECT_EQ(document.Connection(), nullptr);
        EXPECT_EQ(platform::testing::ReadBytes(access), page) << "the file is left as it was";
    }
}

// The name the system gives a process (its first 15 bytes).
CString ProcessName(long pid) {
    // Linux keeps the name in /proc/<pid>/comm as one line. For a process that is gone the file
    // does not open, getline leaves the text empty and the result is an empty name.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return platform::Utf8ToWide(name).c_str();
}

// A database whose file another connection holds locked for writing is said to be locked, by
// the process that holds it (also this one); once the lock is gone it opens.
TEST_F(DocumentTest, ADatabaseLockedByAnotherWriterIsSaidToBeLockedByWhom) {
    const std::string db = WriteFixture("current");
    {
        // A second connection of this process keeps the lock after its write.
        platform::db::Connection other;
        ASSERT_TRUE(other.Open(platform::db::Backend::Sqlite,
                               platform::db::Connection::SqliteConnectionString(Wide(db).GetString())));
        ASSERT_TRUE(other.Execute(L"PRAGMA locking_mode = EXCLUSIVE"));
        // Sets each name to itself: a real write, which takes the lock, without altering the data.
        ASSERT_TRUE(other.ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = [ModeName]"));
        CString holder;
        ASSERT_TRUE(CParamDbFiles::FindWriteLock(Wide(db), holder));
        CString expected;
        // The holder is given as name and number, for example "python3 (process 4711)".
        expected.Format(L"%s (process %ld)", ProcessName(getpid()).GetString(), static_cast<long>(getpid()));
        EXPECT_EQ(holder, expected);
    }
    CString none;
    // The connection went out of scope above and its lock with it. The result is false and the
    // holder's text stays empty.
    EXPECT_FALSE(CParamDbFiles::FindWriteLock(Wide(db), none));
    EXPECT_TRUE(none.IsEmpty());
    // Another program: Python's sqlite3 in an exclusive transaction, until it is ended.
    const std::string script = "import sqlite3, os, sys, time\n"
                               "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                               "c.execute('BEGIN EXCLUSIVE')\n"
                               "print(os.getpid(), flush=True)\n"
                               "time.sleep(600)\n";
    // With exec the shell is replaced by Python instead of waiting beside it, so the process that
    // pclose waits for is the one that holds the lock.
    const std::string command =
        "exec python3 -c " + platform::testing::ShellQuoted(script) + " " + platform::testing::ShellQuoted(db);
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    long pid = 0;
    // The read blocks until the child prints its number, which it does only after BEGIN EXCLUSIVE
    // succeeded, so the lock is held from here on. The test for pid > 0 matters for the kill below
    // as well: 0 would signal this process's whole group.
    const bool started = std::fscanf(child, "%ld", &pid) == 1 && pid > 0;
    if (started) {
        CString holder;
        EXPECT_TRUE(CParamDbFiles::FindWriteLock(Wide(db), holder));
        CString expected;
        expected.Format(L"%s (process %ld)", ProcessName(pid).GetString(), pid);
        EXPECT_EQ(holder, expected);
        // rfind with position 0 asks whether the text starts with "python3", so a name with a
        // version behind it passes too.
        EXPECT_EQ(Narrow(ProcessName(pid)).rfind("python3", 0), 0u);
        CKestrimDoc document;
        // Not the driver's 100 s for the lock to go.
        document.SetLockWait(100);
        EXPECT_FALSE(document.OnOpenDocument(Wide(db)));
        // The child is ended below whatever failed.
        EXPECT_EQ(m_boxes.size(), 1u);
        // An EXPECT above does not stop the test, so m_boxes may be empty here and must not be
        // indexed unchecked.
        EXPECT_EQ(m_boxes.empty() ? std::string() : Narrow(m_boxes[0]),
                  Narrow(platform::FormatLibraryString(kestrim::kDbLockedBy, {Wide(db), expected})));
        kill(static_cast<pid_t>(pid), SIGTERM);
    }
    // Waits until the child has ended. Only then is its lock certain to be gone, which the checks
    // below depend on.
    pclose(child);
    // Checked only now, so that the pipe is closed even when Python did not start.
    ASSERT_TRUE(started);
    m_boxes.clear();
    CString holder;
    EXPECT_FALSE(CParamDbFiles::FindWriteLock(Wide(db), holder));
    CKestrimDoc document;
    // The same file opens now, so the refusal came from the lock and left nothing behind.
    EXPECT_TRUE(document.OnOpenDocument(Wide(db)));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DocumentTest, AFailingTableStillLetsTheLaterOnesBeReadThenFails) {
    const std::string db = WriteFixture("broken");
    CKestrimDoc document;
    EXPECT_FALSE(document.OnOpenDocument(Wide(db)));
    ASSERT_EQ(m_boxes.size(), 1u);
    // Only the start of the box is compared; the text after it is left open.
    EXPECT_EQ(Narrow(m_boxes[0]).rfind(Narrow(platform::LoadLibraryString(kestrim::kTablesFailed)), 0), 0u);
    // The curve-limit table is read last and reports its own fault.
    EXPECT_FALSE(m_reports.Containing(L"LimCValue").empty());
    EXPECT_EQ(document.Connection(), nullptr);
}

// A load shows its progress window with the caption, moves it on while it reads and removes it,
// also when a table fails.
TEST_F(DocumentTest, ALoadShowsItsProgressAndRemovesIt) {
    // The steps are the percentages in the order reported, with -1 for the removal of the window.
    // The broken database gets as far as 70 and then goes straight to -1 without 85, 90 and 97, so
    // a failure does not leave the window standing.
    struct Case {
        const char* fixture;
        bool opens;
        std::vector<int> steps;
    } cases[] = {{"current", true, {0, 10, 20, 30, 70, 85, 90, 97, -1}}, {"broken", false, {0, 10, 20, 30, 70, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string db = WriteFixture(c.fixture, std::string(c.fixture) + ".mdb");
        CKestrimDoc document;
        std::vector<int> steps;
        std::vector<CString> captions;
        // Records each call, so the comparison below covers the order and the number of the steps,
        // not just the last one.
        document.SetProgressCall([&](int percent, const CString& caption) {
            steps.push_back(percent);
            captions.push_back(caption);
        });
        EXPECT_EQ(document.OnOpenDocument(Wide(db)), c.opens);
        EXPECT_EQ(steps, c.steps);
        // Stops the test before captions[0] is read from an empty vector.
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions[0], platform::LoadLibraryString(kestrim::kLoadCaption));
        // The caption is the progress window's, not a line of the output window.
        EXPECT_TRUE(m_reports.Containing(captions[0].GetString()).empty());
    }
    // A reload has its own caption.
    const std::string db = WriteFixture("current", "Reloaded.mdb");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CString caption;
    // Takes the place of any earlier call. Only the caption of step 0, the start of the load, is
    // kept.
    document.SetProgressCall([&](int percent, const CString& text) {
        if (percent == 0)
            caption = text;
    });
    ASSERT_TRUE(document.LoadParamDb(kestrim::kReloadCaption));
    EXPECT_EQ(caption, platform::LoadLibraryString(kestrim::kReloadCaption));
}

TEST_F(DocumentTest, AProjectFileNamesTheDatabaseAndIsWrittenTwiceAppending) {
    const std::string db = WriteFixture("current");
    const CString project = m_folder.File("Project.ksmp");
    {
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        ASSERT_TRUE(document.SaveAsProject(project));
        // The second write adds its comment lines to the file but must not add the entry again:
        // one ParamDbFilename and two comments are expected.
        ASSERT_TRUE(document.SaveAsProject(project));
    }
    const std::string text = ReadBytes(Narrow(project));
    // The first and the last find agree when the name occurs once, but also when it is missing
    // (both npos). The check for the path on the next line rules out the empty case.
    EXPECT_EQ(text.find("ParamDbFilename"), text.rfind("ParamDbFilename"));
    EXPECT_NE(text.find(db), std::string::npos);
    size_t comments = 0;
    // Each search starts one character after the last hit, so the loop moves on and ends at npos.
    for (size_t at = text.find("Kestrim Project File"); at != std::string::npos;
         at = text.find("Kestrim Project File", at + 1))
        ++comments;
    EXPECT_EQ(comments, 2u);
    // Read as a sea file by a reader written from the file format alone: one entry, and each
    // write's two comment lines, the second a blank.
    std::string read;
    ASSERT_EQ(
        platform::testing::RunPythonScript("import json, sys\n"
                                           "sys.path.insert(0, sys.argv[1])\n"
                                           "import layout_sea\n"
                                           "raw = open(sys.argv[2], 'rb').read()\n"
                                           "text = raw.decode('utf-8-sig')\n"
                                           "comments = [l.strip().lstrip(';').strip() for l in text.splitlines()\n"
                                           "            if l.lstrip().startswith(';') or not l.strip()]\n"
                                           "print(json.dumps([layout_sea.read(sys.argv[2]), comments]))\n",
                                           {platform::testing::TreePath(SEA_READER_FOLDER), Narrow(project)}, read),
        0)
        << read;
    // The path is compared as it stands, while json.dumps would escape quotes, backslashes and
    // characters beyond ASCII. The comparison therefore relies on a test folder whose path has
    // none of these.
    EXPECT_EQ(read, "[{\"ParamDbFilename\": [\"" + db +
                        "\"]}, [\"Kestrim Project File\", \"\", \"Kestrim Project File\", \"\"]]\n");
    // Opened through the project file this time; the document's path must then be the database,
    // not the project.
    CKestrimDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(project));
    EXPECT_EQ(Narrow(reopened.ParamDbPath()), db);
}

TEST_F(DocumentTest, AProjectFileWithoutTheEntryFailsWithoutABox) {
    const std::string path = (m_folder / "Empty.ksmp").string();
    // The file starts with the UTF-8 byte order mark and has an entry, but not the one that names
    // the database. The unnamed stream closes at the end of the statement, so the text is on disc
    // before the document opens it.
    std::ofstream(path) << "\xEF\xBB\xBFOther = 1\r\n";
    CKestrimDoc document;
    EXPECT_FALSE(document.OnOpenDocument(Wide(path)));
    // Unlike a missing database, this failure shows no box; the false result is all the caller
    // gets.
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DocumentTest, SettingsAreStoredInTheDatabaseAndReadBack) {
    const std::string db = WriteFixture("current");
    {
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        document.SetSnapGrid(1003, 5.0f, 0.5f);
        // Rule and percentage are checked again after reopening, both here and in the polygon
        // generator, which holds the 10 percent as the fraction 0.1.
        document.WizardValues().rule = 2;
        document.WizardValues().additionalPercent = 10.0f;
        CArchivIdNameService& names = document.ArchiveContents().ReferenzIdNameService();
        ASSERT_TRUE(names.AddName(Clavis::qChannel, L"Microphone", 1, -1));
        // The last argument ties a parameter name to its instrument, here 1003, and GetIpId below
        // asks with both. The channel name above has no instrument and passes -1.
        ASSERT_TRUE(names.AddName(Clavis::qParameter, L"Niveau", 77, 1003));
        ASSERT_TRUE(document.StoreSettings());
    }
    EXPECT_NE(One(db, "SELECT count(*) FROM KestrimSeaBase WHERE ResName = 'SnapToGridSettings'"), "0");
    EXPECT_NE(One(db, "SELECT count(*) FROM KestrimSeaBase WHERE ResName = 'PolygonWizardSettings-Maximieren'"), "0");
    // Only the manual names are kept, not the database's own.
    EXPECT_EQ(Rows(db, "SELECT ResValues FROM KestrimExtraNameIdAssociations WHERE ResName = 'Standard-Channels' "
                       "AND ListIdx > 0 AND ResValues <> '}'"),
              (std::vector<std::string>{"Microphone 1"}));
    // A new document on the same file. Nothing of the first one is alive, so the values below come
    // from the database.
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    EXPECT_EQ(document.GetSnapGrid(1003), (std::pair<float, float>{5.0f, 0.5f}));
    // Instrument 2001 got no grid of its own, so the value set for 1003 must not spread to it.
    EXPECT_EQ(document.GetSnapGrid(2001), (std::pair<float, float>{10.0f, 1.0f}));
    // The wizard's values, given to the generator at once.
    EXPECT_EQ(document.WizardValues().rule, 2);
    EXPECT_EQ(document.PolygonGenerator().GetRule(), 2);
    // Compared with a tolerance, because 0.1 has no exact binary form and the fraction may be off
    // in its last bits.
    EXPECT_FLOAT_EQ(document.PolygonGenerator().AdditionalFraction(), 0.1f);
    EXPECT_EQ(document.PolygonGenerator().Document(), &document);
    const CArchivIdNameService& names = document.ArchiveContents().ReferenzIdNameService();
    // The manual name and the database's own "Acc" are found through the same service, so reading
    // the manual names adds to the others and does not replace them.
    EXPECT_EQ(names.GetId(Clavis::qChannel, L"Microphone"), 1);
    EXPECT_EQ(names.GetId(Clavis::qChannel, L"Acc"), 2);
    EXPECT_EQ(names.GetIpId(L"Niveau", 1003), 77);
    EXPECT_EQ(names.GetIpId(L"Second", 2001), 79);
    // The reference measurements know the database's names of every kind but parameters.
    EXPECT_EQ(document.References().ClavisNameId(Clavis::qLocation, L"Rear"), 2);
    EXPECT_EQ(document.References().ClavisNameId(Clavis::qInstrument, L"Order"), 2001);
    // A parameter name gives -1, the value for a name that is not known.
    EXPECT_EQ(document.References().ClavisNameId(Clavis::qParameter, L"Level"), -1);
}

// Manual names that cannot be read are reported, and those of before do not stay: the reference
// names are this database's own.
TEST_F(DocumentTest, UnreadableManualNamesAreReportedAndNotCarriedOver) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CArchivIdNameService& names = document.ArchiveContents().ReferenzIdNameService();
    ASSERT_TRUE(names.AddName(Clavis::qChannel, L"Microphone", 1, -1));
    // Proves that the name was there. Without it the -1 after the failed reading would show
    // nothing.
    ASSERT_EQ(names.GetId(Clavis::qChannel, L"Microphone"), 1);
    // The database cannot be asked for its tables any more.
    document.Connection()->Database().Close();
    // The manual name was added in memory only and the database is closed, so it cannot be read
    // again. It has to vanish, while "Acc" and "Rear", which came from the tables at opening,
    // stay.
    EXPECT_FALSE(document.LoadExtraNameIdAssociations());
    EXPECT_EQ(names.GetId(Clavis::qChannel, L"Microphone"), -1);
    EXPECT_EQ(names.GetId(Clavis::qChannel, L"Acc"), 2);
    EXPECT_EQ(document.References().ClavisNameId(Clavis::qLocation, L"Rear"), 2);
    const auto reports =
        m_reports.Containing(platform::FormatLibraryString(kestrim::kExtraNamesNotRead, {Wide(db)}).GetString());
    // Exactly one report, and a stop before reports[0] if there is none. The fault goes to the
    // output window as a warning, not into a box.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, PrWin::CatParameterDataBase);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    EXPECT_TRUE(m_boxes.empty());
}

// Saving stores the query the main window holds, not the one read at opening.
TEST_F(DocumentTest, SavingStoresTheMainWindowsQuery) {
    const std::string db = WriteFixture("current");
    {
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        // The query read from the fixture has 3; the edited one has 9, so the two cannot be mixed
        // up after reopening.
        EXPECT_EQ(document.ResultDbQuery().m_count, 3);
        CResultDbQueryInfo edited;
        edited.m_count = 9;
        edited.m_benches = {4, 7};
        std::vector<std::wstring> calls;
        // Plays the main window: when the document asks for the query, the edited one is put into
        // the document. This works only if saving makes the call before it writes the settings.
        document.SetPaneCall([&](const wchar_t* call, int) {
            calls.emplace_back(call);
            if (calls.back() == L"TakeQueryInfo")
                document.SetResultDbQuery(edited);
        });
        ASSERT_TRUE(document.OnSaveDocument(Wide(db), false));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), L"TakeQueryInfo"), 1);
        // The call refers to locals declared after the document, which are destroyed before it.
        // Taking it away keeps the document from reaching them while it closes.
        document.SetPaneCall(nullptr);
    }
    CKestrimDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(Wide(db)));
    EXPECT_EQ(reopened.ResultDbQuery().m_count, 9);
    EXPECT_EQ(reopened.ResultDbQuery().m_benches, (std::set<int>{4, 7}));
}

TEST_F(DocumentTest, TwoChangesMakeOneBackupOfTheStateBefore) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    document.StoreSettings();
    const std::string before = ReadBytes(db);
    Change(document);
    const std::string backup = db + ".kestrim-bak";
    const auto written = fs::last_write_time(backup);
    // Gives the clock time to move on. Without the pause a second backup could carry the same time
    // stamp as the first and go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Change(document);
    EXPECT_EQ(fs::last_write_time(backup), written);
    // The backup still has the name from before the first change, although two changes have
    // followed.
    EXPECT_EQ(One(backup, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Run-up");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.Title(), L"Params.mdb*");
}

TEST_F(DocumentTest, CommitAtVersion17KeepsANumberedBackupAndRaisesTheVersion) {
    const std::string db = WriteFixture("current");
    // Adds a newer version than the fixture's 12, so the numbers must come from the table's newest
    // row: 17 for the backup, 18 for the commit.
    Rows(db, "INSERT INTO Version VALUES (17, '2026-03-01 10:00:00', 'x', 'seventeen', 8);");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    m_answers = {Keep(L"(tester): new limits")};
    // Saving to the path that is already open leads to the commit dialog; another path would mean
    // save-as.
    ASSERT_TRUE(document.OnSaveDocument(Wide(db), false));
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_TRUE(m_questions[0].cancelAllowed);
    EXPECT_EQ(m_questions[0].currentVersion, 17u);
    CString proposal;
    proposal.Format(platform::LoadLibraryString(kestrim::kVersionProposal), 18);
    EXPECT_EQ(m_questions[0].versionText, proposal);
    // The dialog opens with a comment already begun, which starts with a bracket.
    EXPECT_EQ(Narrow(m_questions[0].comment).rfind("(", 0), 0u);
    // The file takes the version it holds, 17, not the new 18, in front of the database's name.
    const std::string numbered = (m_folder / "Backup" / "17_Params.mdb").string();
    ASSERT_TRUE(fs::exists(numbered));
    EXPECT_EQ(One(numbered, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Run-up");
    // The working backup was moved to the numbered name, not copied, so nothing is left beside the
    // database.
    EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
    EXPECT_EQ(One(db, "SELECT Operator || '|' || Comment FROM Version WHERE Version = 18"),
              "Kestrim|(tester): new limits");
    EXPECT_EQ(document.DbVersion(), 18u);
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.WorkingCopyOpen());
    // The commit does not create this folder; the copy into it is made only where the folder
    // already exists.
    EXPECT_FALSE(fs::exists(m_folder / "Active"));
}

TEST_F(DocumentTest, CommitKeepsFourteenBackupsOfThisDatabaseAndNoneOfOthers) {
    const std::string db = WriteFixture("current");
    fs::create_directories(m_folder / "Backup");
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 20; ++i) {
        const fs::path file = m_folder / "Backup" / (std::to_string(i) + "_Params.mdb");
        std::ofstream(file) << i;
        // File i is 100 - i hours old: number 0 is the oldest with 100 hours, number 19 the
        // youngest with 81.
        fs::last_write_time(file, now - std::chrono::hours(100 - i));
    }
    // These are older than all the others, so a clean-up that counted them would delete them
    // first. "3_Old_Params.mdb" is the hard one: it ends in "_Params.mdb" but is a backup of
    // "Old_Params.mdb".
    for (const char* other : {"3_Other.mdb", "4_Other.mdb", "5_Other.mdb", "3_Old_Params.mdb", "Old_Params.mdb"}) {
        std::ofstream(m_folder / "Backup" / other) << other;
        fs::last_write_time(m_folder / "Backup" / other, now - std::chrono::hours(500));
    }
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    m_answers = {Keep(L"")};
    ASSERT_TRUE(document.CommitChanges(false));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder / "Backup"))
        names.push_back(entry.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // The new backup of version 12 replaced the old file of that name; of the 20 the six oldest
    // went, the other database's files and "Old_Params.mdb"'s stay.
    std::vector<std::string> expected = {"3_Old_Params.mdb", "3_Other.mdb", "4_Other.mdb", "5_Other.mdb",
                                         "Old_Params.mdb"};
    for (int i = 6; i < 20; ++i)
        expected.push_back(std::to_string(i) + "_Params.mdb");
    // Sorted as text, where "10_Params.mdb" comes before "6_Params.mdb". Both lists are sorted the
    // same way, so this order does no harm.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // The commit was given an empty comment, and the row gets "(Kestrim)" in its place.
    EXPECT_EQ(One(db, "SELECT Comment FROM Version WHERE Version = 13"), "(Kestrim)");
}

TEST_F(DocumentTest, AnActiveFolderGetsACopyOfTheCommittedDatabase) {
    const std::string db = WriteFixture("current");
    // Made before the commit, since it is the folder's presence that asks for the copy.
    fs::create_directories(m_folder / "Active");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    m_answers = {Keep(L"c")};
    ASSERT_TRUE(document.CommitChanges(false));
    const std::string active = (m_folder / "Active" / "Params.mdb").string();
    // The copy already has version 13, so it is made after the version is raised.
    EXPECT_EQ(One(active, "SELECT max(Version) FROM Version"), "13");
    EXPECT_EQ(One(active, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Changed");
}

TEST_F(DocumentTest, WithoutAChangeSavingAsksNothing) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    EXPECT_TRUE(document.OnSaveDocument(Wide(db), false));
    EXPECT_TRUE(document.SaveModified(true));
    EXPECT_TRUE(m_questions.empty());
    // Not even the folder is made when there is nothing to commit.
    EXPECT_FALSE(fs::exists(m_folder / "Backup"));
}

TEST_F(DocumentTest, CancelOrNotCommittingKeepsTheWorkingCopy) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    // One answer for each save below: first the cancelled dialog, then an accepted one with choice
    // 1, not committing. Both must return false and leave the changes, the flag and the backup as
    // they are.
    m_answers = {CKestrimDoc::CommitAnswer{false, 0, L""}, CKestrimDoc::CommitAnswer{true, 1, L""}};
    EXPECT_FALSE(document.OnSaveDocument(Wide(db), false));
    EXPECT_FALSE(document.OnSaveDocument(Wide(db), false));
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.WorkingCopyOpen());
    EXPECT_TRUE(fs::exists(db + ".kestrim-bak"));
    EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), "12");
    // The wording of the discard choice depends on the situation: this text when the document
    // stays open, kDiscardReverts when it closes.
    EXPECT_EQ(Narrow(m_questions[0].discardText), Narrow(platform::LoadLibraryString(kestrim::kDiscardReturns)));
}

// The backup is the file as it was opened, although the settings go into the database before
// the first change: a discard gives that file back, not one with the editor's settings added.
TEST_F(DocumentTest, TheBackupIsTheDatabaseAsItWasBeforeTheSettingsWereWritten) {
    const std::string db = WriteFixture("current");
    const std::string opened = ReadBytes(db);
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    EXPECT_EQ(ReadBytes(db), opened) << "the load writes nothing";
    // EnsureWorkingCopy inside Change has to copy the file before it writes the settings. In the
    // other order the backup would contain the settings and differ from the opened bytes.
    Change(document);
    EXPECT_EQ(ReadBytes(db + ".kestrim-bak"), opened);
    // The settings did reach the database itself, so the equal bytes above are not due to a write
    // that was left out.
    EXPECT_EQ(One(db, "SELECT count(*) > 0 FROM KestrimSeaBase WHERE ResName = 'MaxReferenceMeasurements'"), "1");
    EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Changed");
}

// Discarding while closing: the window closes and the database gets its state from before the
// first change back, byte for byte, once the connection is closed.
TEST_F(DocumentTest, DiscardAtExitRestoresTheDatabaseByteForByte) {
    const std::string db = WriteFixture("current");
    std::string before;
    CString target, source;
    {
        CKestrimDoc document;
        // Takes down what the document asks to have restored. The document only hands over the two
        // paths; the move is made below, as the program would make it after closing.
        RecordRestore(document, target, source);
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        Change(document);
        before = ReadBytes(db + ".kestrim-bak");
        m_answers = {CKestrimDoc::CommitAnswer{true, 1, L""}};
        EXPECT_TRUE(document.SaveModified(true));
        // At closing the dialog offers no Cancel; the user can commit or discard.
        EXPECT_FALSE(m_questions.back().cancelAllowed);
        EXPECT_EQ(Narrow(m_questions.back().discardText),
                  Narrow(platform::LoadLibraryString(kestrim::kDiscardReverts)));
        document.OnCloseDocument();
    }
    EXPECT_EQ(Narrow(target), db);
    EXPECT_EQ(Narrow(source), db + ".kestrim-bak");
    CString failure;
    // Runs after the document's scope has ended, so no connection of its own has the file open
    // while it is replaced.
    ASSERT_TRUE(CParamDbFiles::MoveDurably(source, target, failure)) << Narrow(failure);
    EXPECT_EQ(ReadBytes(db), before);
    EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Run-up");
}

// Another file opened while changes were declined: this database gets its state back at once.
TEST_F(DocumentTest, OpeningAnotherFileRestoresTheDeclinedChanges) {
    const std::string db = WriteFixture("current");
    const std::string other = WriteFixture("current", "Other.mdb");
    CKestrimDoc document;
    // The restore at exit must not be used here: the editor goes on running and has to put the
    // file back itself before it turns to the other one.
    document.SetRestoreRequest([](const CString&, const CString&) { FAIL() << "no restore at exit"; });
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    // The document is replaced without a commit, which counts as declining the changes.
    ASSERT_TRUE(document.OnOpenDocument(Wide(other)));
    EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Run-up");
    // Gone, because the backup was moved back over the database.
    EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
    EXPECT_FALSE(document.IsModified());
}

// Before the document is closed (at exit) or replaced (another file opened) with pending changes,
// "Save changes to ...?" is asked: Cancel keeps the document and its working copy, No discards the
// changes without the commit dialog, Yes goes on to the commit dialog, whose Cancel and "do not
// commit" (offered only when not closing) keep the document too.
TEST_F(DocumentTest, TheSaveQuestionKeepsDiscardsOrCommitsThePendingChanges) {
    enum Commit {
        NoDialog,
        KeepChanges,
        DiscardChanges,
        CancelDialog
    };
    // One row is one way through the dialogs: the answer to the save question, the answer to the
    // commit dialog if it appears, and the outcome. "Yes, kept at exit" ends with "Changed" and
    // version 13, "Yes, discarded at exit" with "Run-up" and 12. When goesOn is false, mode and
    // version describe the document that stays open.
    struct Case {
        const char* label;
        bool closing;
        int question;
        Commit commit;
        bool goesOn;
        // After the document was closed or replaced, or, when it stays, as it stays.
        const char* mode;
        const char* version;
    } cases[] = {
        {"Cancel at exit", true, IDCANCEL, NoDialog, false, "Changed", "12"},
        {"Cancel before another file", false, IDCANCEL, NoDialog, false, "Changed", "12"},
        {"No at exit", true, IDNO, NoDialog, true, "Run-up", "12"},
        {"No before another file", false, IDNO, NoDialog, true, "Run-up", "12"},
        {"Yes, kept at exit", true, IDYES, KeepChanges, true, "Changed", "13"},
        {"Yes, kept before another file", false, IDYES, KeepChanges, true, "Changed", "13"},
        {"Yes, discarded at exit", true, IDYES, DiscardChanges, true, "Run-up", "12"},
        {"Yes, not committed before another file", false, IDYES, DiscardChanges, false, "Changed", "12"},
        {"Yes, commit cancelled before another file", false, IDYES, CancelDialog, false, "Changed", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_boxes.clear();
        m_questions.clear();
        // The distance from the array's start is the case's index, which gives "case-0/",
        // "case-1/" and so on. With a folder each, the cases do not see one another's backups.
        const std::string folder = "case-" + std::to_string(&c - cases) + "/";
        const std::string db = WriteFixture("current", folder + "Params.mdb");
        const std::string other = WriteFixture("current", folder + "Other.mdb");
        CString target, source;
        CKestrimDoc document;
        RecordRestore(document, target, source);
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        Change(document);
        m_boxAnswers = {c.question};
        // Only the answers a case should need are queued. With NoDialog the list stays empty, and
        // the check at the end of the loop catches an answer that nobody asked for.
        m_answers.clear();
        if (c.commit == KeepChanges)
            m_answers = {Keep(L"kept")};
        else if (c.commit == DiscardChanges)
            m_answers = {CKestrimDoc::CommitAnswer{true, 1, L""}};
        else if (c.commit == CancelDialog)
            m_answers = {CKestrimDoc::CommitAnswer{false, 0, L""}};
        EXPECT_EQ(document.SaveModified(c.closing), c.goesOn);
        EXPECT_EQ(m_boxes, std::vector<CString>{platform::FormatLibraryString(kestrim::kSaveChangesPrompt,
                                                                              {CParamDbFiles::NameOf(Wide(db))})});
        // Cancel and No to the save question must not bring up the commit dialog; Yes brings it up
        // once.
        ASSERT_EQ(m_questions.size(), c.commit == NoDialog ? 0u : 1u);
        if (!m_questions.empty()) {
            EXPECT_EQ(m_questions[0].cancelAllowed, !c.closing);
        }
        if (!c.goesOn) {
            EXPECT_TRUE(document.IsModified());
            EXPECT_TRUE(document.WorkingCopyOpen());
            EXPECT_EQ(Narrow(document.ParamDbPath()), db);
            EXPECT_TRUE(fs::exists(db + ".kestrim-bak"));
        } else if (c.closing) {
            document.OnCloseDocument();
            // A source was recorded only if the changes were discarded. After a commit there is
            // nothing to move back and this step is left out.
            if (!source.IsEmpty()) {
                CString failure;
                ASSERT_TRUE(CParamDbFiles::MoveDurably(source, target, failure)) << Narrow(failure);
            }
        } else {
            // Opening the other file completes a discard on the spot, so no request for a restore
            // at exit may have been recorded.
            ASSERT_TRUE(document.OnOpenDocument(Wide(other)));
            EXPECT_TRUE(source.IsEmpty()) << "no restore at exit";
        }
        if (c.goesOn) {
            // Whether committed or discarded, the working backup is used up: moved into "Backup"
            // in the one case, back over the database in the other.
            EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
        }
        EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 1"), c.mode);
        EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), c.version);
        EXPECT_TRUE(m_boxAnswers.empty() && m_answers.empty()) << "every answer was asked for";
    }
}

// The save question names the file, in the language of the user interface; a project whose only
// change is its settings is asked too, and saving it commits nothing.
TEST_F(DocumentTest, TheSaveQuestionNamesTheFileInEachLanguage) {
    struct Case {
        LANGID language;
        const wchar_t* question;
    } cases[] = {{0x0409, L"Save changes to Params.mdb?"}, {0x0407, L"Änderungen an Params.mdb speichern?"}};
    // Written once for both languages. That works because the rounds commit nothing, so the second
    // one opens the database at version 12 again.
    const std::string db = WriteFixture("current");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ::SetThreadUILanguage(c.language);
        m_boxes.clear();
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        // Sets the flag without a working copy, which is the state after a change of settings
        // alone.
        document.MarkModified(true);
        // The first SaveModified takes Cancel and leaves the flag set, so the second call asks
        // again and gets Yes. That makes the two equal boxes expected below.
        m_boxAnswers = {IDCANCEL, IDYES};
        EXPECT_FALSE(document.SaveModified(true));
        EXPECT_TRUE(document.IsModified());
        EXPECT_TRUE(document.SaveModified(true));
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(m_boxes, (std::vector<CString>{c.question, c.question}));
        EXPECT_TRUE(m_questions.empty());
        EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), "12");
    }
}

TEST_F(DocumentTest, CloseWithoutPendingChangesDeletesTheBackupAndRemembersTheDatabase) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    m_answers = {Keep(L"x")};
    // Commits the changes, so the close that follows has nothing left to restore and 'Changed'
    // stays in the file.
    ASSERT_TRUE(document.SaveModified(true));
    document.OnCloseDocument();
    // Read from the class, not from this document: the path is kept for the next start of the
    // editor.
    EXPECT_EQ(Narrow(CKestrimDoc::LastUsedProject()), db);
    EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Changed");
}

// Either kind of database name is saved as, never committed instead.
TEST_F(DocumentTest, SaveAsContinuesOnTheCopyAndPutsTheOpenDatabaseBack) {
    struct Case {
        const char* database;
        const char* copy;
    } cases[] = {{"Params.mdb", "Copy.mdb"}, {"Params.sqlite", "Copy.sqlite"}, {"Other.mdb", "Other copy.sqlite"}};
    // The last case also changes the kind of the name, from ".mdb" to ".sqlite".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        const std::string db = WriteFixture("current", c.database);
        const std::string copy = (m_folder / c.copy).string();
        // Clears the target's name beforehand; fs::remove does not mind a file that is not there.
        fs::remove(copy);
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        // The change is still uncommitted when the database is saved as. It goes into the copy,
        // and the database it was made in returns to "Run-up".
        Change(document);
        m_questions.clear();
        // The path differs from the open one, which makes this a save-as: no commit dialog, and
        // both version and "Backup" untouched.
        ASSERT_TRUE(document.OnSaveDocument(Wide(copy), false));
        EXPECT_TRUE(m_questions.empty());
        EXPECT_EQ(Narrow(document.ParamDbPath()), copy);
        EXPECT_FALSE(document.WorkingCopyOpen());
        EXPECT_EQ(One(copy, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Changed");
        EXPECT_EQ(One(db, "SELECT ModeName FROM Mode WHERE ModeId = 1"), "Run-up");
        EXPECT_EQ(One(copy, "SELECT max(Version) FROM Version"), "12");
        EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
        EXPECT_FALSE(fs::exists(m_folder / "Backup"));
    }
}

// A backup that cannot be made stops the change: nothing is modified.
TEST_F(DocumentTest, ABackupThatCannotBeMadeStopsTheChange) {
    const std::string db = WriteFixture("current");
    // A folder stands where the backup file has to go, so the copy cannot be written.
    fs::create_directories(db + ".kestrim-bak");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    const std::string before = ReadBytes(db);
    EXPECT_FALSE(document.EnsureWorkingCopy());
    ASSERT_EQ(m_boxes.size(), 1u);
    // The flag is set only once the backup exists; a caller that heeds the false result changes
    // nothing.
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.WorkingCopyOpen());
}

// A backup that cannot be moved into "Backup" stops the commit before the version is raised.
TEST_F(DocumentTest, ABackupThatCannotBeMovedStopsTheCommit) {
    const std::string db = WriteFixture("current");
    // A plain file has the folder's name, so the folder cannot be made and the backup has nowhere
    // to go.
    std::ofstream(m_folder / "Backup") << "a file, not a folder";
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    m_answers = {Keep(L"x")};
    EXPECT_FALSE(document.CommitChanges(false));
    ASSERT_EQ(m_boxes.size(), 1u);
    // Version 13 was not written. The working copy and its backup are still there, so the user can
    // discard or try again.
    EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), "12");
    EXPECT_TRUE(document.WorkingCopyOpen());
    EXPECT_TRUE(fs::exists(db + ".kestrim-bak"));
}

// A version that cannot be read is refused instead of naming the backup 4294967295.
TEST_F(DocumentTest, AnUnreadableVersionRefusesTheCommit) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    // The table is dropped after the working copy was opened, so opening succeeds and it is the
    // commit that meets the missing version.
    ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"DROP TABLE [Version]"));
    m_answers = {Keep(L"x")};
    EXPECT_FALSE(document.CommitChanges(false));
    // The refusal comes before the dialog, which could not have shown a current version.
    EXPECT_TRUE(m_questions.empty());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], platform::LoadLibraryString(kestrim::kVersionUnreadable));
    EXPECT_FALSE(fs::exists(m_folder / "Backup"));
    EXPECT_TRUE(document.WorkingCopyOpen());
}

TEST_F(DocumentTest, ATooLongCommentIsRefused) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Change(document);
    // One character over the limit, the smallest comment that must be refused.
    m_answers = {Keep(CString(L'x', CKestrimDoc::kMaxCommentChars + 1))};
    EXPECT_FALSE(document.CommitChanges(false));
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), "12");
    EXPECT_TRUE(document.WorkingCopyOpen());
}

TEST_F(DocumentTest, TheVersionsCommandShowsGeneralAndTypeVersions) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    // Without an open database both versions are -2.
    EXPECT_EQ(document.VersionsText(), L"GeneralVersion = -2, TypeVersion für 3601 = -2");
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    // General version 6 is a number of its own, apart from the document's version 12. Only the
    // start is compared; the type's part is left open.
    EXPECT_EQ(Narrow(document.VersionsText()).rfind("GeneralVersion = 6, ", 0), 0u);
}

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// The result database's password is stored sealed only: neither the database nor its backups
// hold it in the clear.
TEST_F(DocumentTest, TheResultDatabasePasswordIsNeverStoredInTheClear) {
    const std::string db = WriteFixture("current");
    const std::string password = "Zq7-unsealed-secret";
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    document.ResultDbConnectionInfo().Set(L"server", L"results", L"reader", Wide(password));
    // Stored before the change on purpose: the backup made by Change then contains the
    // connection's row too, and searching it for the password has a meaning.
    ASSERT_TRUE(document.StoreSettings());
    Change(document);
    m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"c"}};
    ASSERT_TRUE(document.CommitChanges(false));
    ASSERT_TRUE(document.StoreSettings());
    // The row exists. Without this check the searches below would also succeed if nothing had been
    // stored.
    EXPECT_NE(One(db, "SELECT count(*) FROM KestrimSeaBase WHERE ResName = 'ResultDbConnection'"), "0");
    // The same password as UTF-16 with the low byte first, where a zero byte follows each ASCII
    // character. A search for the plain bytes alone would miss text stored in that form.
    std::string utf16;
    for (char c : password) {
        utf16 += c;
        utf16 += '\0';
    }
    // Searches the raw bytes of both files, so remains in unused parts of a page are found as well
    // as values in rows.
    for (const std::string& file : {db, (m_folder / "Backup" / "12_Params.mdb").string()}) {
        const std::string bytes = ReadBytes(file);
        // An empty or missing file would contain no password either and must not pass for that
        // reason.
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(bytes.find(password), std::string::npos) << file;
        EXPECT_EQ(bytes.find(utf16), std::string::npos) << file;
    }
    CKestrimDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(Wide(db)));
    // Sealed does not mean lost: a new document gets the password back from the stored form.
    EXPECT_EQ(Narrow(reopened.ResultDbConnectionInfo().Password()), password);
}

}  // namespace
}  // namespace kestrimtest

#include "platform/testing/WriteFaults.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/FileBytes.h"

namespace kestrimtest {
namespace {

// A full disc: the backup cannot be made, the change is refused and the database is untouched.
TEST_F(DocumentTest, AFullDiscRefusesTheWorkingCopy) {
    const std::string fixture = WriteFixture("current", "source.mdb");
    const auto size = fs::file_size(fixture);
    // Room for one and a half files: the database itself fits, a second whole copy does not. With
    // a file of 100 KB, 50 KB are left for a backup that needs 100.
    platform::testing::SmallDisc disc(size + size / 2);
    const std::string db = disc.Folder() + "/Params.mdb";
    fs::copy_file(fixture, db);
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    const std::string before = ReadBytes(db);
    m_boxes.clear();
    EXPECT_FALSE(document.EnsureWorkingCopy());
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(document.IsModified());
    // The half-written backup must be gone. If it stayed, it could be taken for a complete earlier
    // state.
    EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
    document.OnCloseDocument();
    // Compared after closing, so that anything written while the document closes would show as
    // well.
    EXPECT_EQ(ReadBytes(db), before);
}

// A database in a folder nobody may write, or a database file nobody may write: one message, the
// change refused, the database untouched.
TEST_F(DocumentTest, AReadOnlyDatabaseOrFolderRefusesTheWorkingCopy) {
    for (const bool wholeFolder : {true, false}) {
        SCOPED_TRACE(wholeFolder ? "read-only folder" : "read-only database");
        const fs::path folder = m_folder / (wholeFolder ? "locked-folder" : "locked-file");
        fs::create_directories(folder);
        const std::string db = (folder / "Params.mdb").string();
        // The fixture is written outside the folder and then copied in, so the database is the
        // folder's only file, which the listing at the end relies on.
        fs::copy_file(WriteFixture("current", wholeFolder ? "a.mdb" : "b.mdb"), db);
        const std::string before = ReadBytes(db);
        // Made read-only only after the copy and the reading of its bytes. The document is
        // declared later and thus destroyed first, before this object.
        platform::testing::ReadOnlyMount locked(wholeFolder ? folder.string() : db);
        // Needs the right to mount. Without it the whole test is skipped, since the files would
        // still be writable and the expectations would not apply.
        if (!locked.Active())
            GTEST_SKIP() << "this process may not mount";
        CKestrimDoc document;
        m_boxes.clear();
        // Either course is accepted: the database may fail to open, or open and then refuse the
        // working copy. The single box expected below holds for both.
        const bool opened = document.OnOpenDocument(Wide(db));
        if (opened) {
            EXPECT_FALSE(document.EnsureWorkingCopy());
            EXPECT_FALSE(document.IsModified());
            document.OnCloseDocument();
        }
        ASSERT_EQ(m_boxes.size(), 1u);
        // SQLite's own wording for a write that is not permitted contains "readonly", so the box
        // must pass the reason on.
        EXPECT_NE(m_boxes[0].Find(L"readonly"), -1)
            << "the reason, not another program's lock: " << platform::WideToUtf8(m_boxes[0].GetString());
        EXPECT_EQ(ReadBytes(db), before);
        // Neither a backup nor any other file was left in the folder.
        EXPECT_EQ(platform::testing::FilesIn(folder.string()), std::vector<std::string>{"Params.mdb"});
    }
}

// Killed at any point of putting a backup back, the database is one of the two states, whole.
TEST_F(DocumentTest, AKillDuringTheMoveLeavesBothFilesWhole) {
    const std::string first = WriteFixture("current", "first.mdb");
    // A different fixture, so the two states differ in their bytes and a mixture of them would
    // match neither.
    const std::string second = WriteFixture("older", "second.mdb");
    const std::string db = (m_folder / "Params.mdb").string();
    const std::string backup = db + ".kestrim-bak";
    fs::copy_file(first, db);
    const std::string a = ReadBytes(first);
    const std::string b = ReadBytes(second);
    // Each seed gives the kill another moment, so the eight rounds meet different points of the
    // copy and the move.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        platform::testing::KillInMidWrite(
            [&] {
                // Has no end of its own; the kill ends it. Even rounds put the second state into
                // place and odd ones the first, so the database keeps switching between the two.
                for (int i = 0;; ++i) {
                    CString failure;
                    CParamDbFiles::CopyLocked(nullptr, Wide(i % 2 ? first : second), Wide(backup), failure);
                    // The backup is moved over the database in one step, so a kill leaves the old
                    // file or the new one under the name, not a part of either.
                    CParamDbFiles::MoveDurably(Wide(backup), Wide(db), failure);
                }
            },
            std::chrono::microseconds(20000), seed);
        const std::string now = ReadBytes(db);
        EXPECT_TRUE(now == a || now == b) << seed;
        // A kill after the move finds no backup, which is fine. One that is there must be whole
        // too, because a later restore would put it in the database's place.
        if (fs::exists(backup)) {
            const std::string kept = ReadBytes(backup);
            EXPECT_TRUE(kept == a || kept == b) << seed;
        }
    }
}

}  // namespace
}  // namespace kestrimtest
