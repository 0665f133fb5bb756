// The project settings without their windows: the change flags of the pages, what the document
// does after OK (nothing, store, commit and read the new database, test the new connection),
// the grid cells' reading and the sealed password.

#include "KestrimTestSupport.h"

#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ProjectSettings.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/secrets/SealedSecret.h"

#include <filesystem>

namespace kestrimtest {
namespace {

namespace fs = std::filesystem;

// Drives a CKestrimDoc over fixture databases in place of the settings sheet: a test loads a
// CProjectSettingsValues from the document, edits it as a page would and hands it to
// ApplyProjectSettings. Load has to come first, because it takes over the document's state and
// clears the change flags. The outcome is read from the return value, the document, the database
// files and the records of what the user would have seen: m_status for status texts, m_questions
// for commit questions and m_boxes for message boxes. The key file for sealed passwords lies in
// the test's own folder while a test runs.
class ProjectSettingsTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        // SetKeyFile hands back the file used until now. It is kept so that TearDown can restore
        // it, and passwords sealed here use a key of this test's own.
        m_previousKey = platform::secrets::SetKeyFile((m_folder.Path() / "secret.key").wstring());
    }
    void TearDown() override {
        // Undone in reverse order: the key file lies in m_folder, so the setting leaves that
        // folder before the base class cleans up.
        platform::secrets::SetKeyFile(m_previousKey);
        KestrimTest::TearDown();
    }
    // The document's status calls: which pane, which text.
    void Watch(CKestrimDoc& document) {
        // Texts are collected from this call on. The tests call it after OnOpenDocument, so
        // whatever opening shows stays out of m_status and an empty list means that applying
        // showed nothing.
        document.SetStatusTextCall(
            [this](int pane, const CString& text) { m_status.emplace_back(pane, Narrow(text)); });
    }
    void Change(CKestrimDoc& document) {
        // The working copy has to exist before the UPDATE, so that the edit counts as a pending
        // change which a switch of databases must first settle.
        ASSERT_TRUE(document.EnsureWorkingCopy());
        ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Changed'"));
    }
    // Two fixture databases, the document open on the first.
    void OpenFirstOfTwo(CKestrimDoc& document, std::string& db, std::string& other) {
        db = WriteFixture("current");
        other = WriteFixture("current", "Other.mdb");
        // A failed ASSERT leaves only this helper, not the test, which is why the callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    }
    std::wstring m_previousKey;
    // Pane and text in the order of the calls, so front() is the first one shown.
    std::vector<std::pair<int, std::string>> m_status;
};

TEST_F(ProjectSettingsTest, OkWithoutAChangeDoesNothingAlsoAfterAnEarlierChange) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Watch(document);
    CProjectSettingsValues values;
    // Values just loaded equal the document's, so the OK below must change nothing, mark nothing
    // and show nothing.
    values.Load(document);
    EXPECT_FALSE(values.HasChanges());
    EXPECT_TRUE(document.ApplyProjectSettings(values));
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(m_status.empty());

    values.SetMeasurements(9, false);
    EXPECT_TRUE(values.HasChanges());
    EXPECT_TRUE(document.ApplyProjectSettings(values));
    EXPECT_EQ(document.MaxReferenceMeasurements(), 9);
    EXPECT_FALSE(document.ShowReferenceLimits());
    EXPECT_TRUE(document.IsModified());
    // No reload: the database pane is not shown again, no commit is asked.
    EXPECT_TRUE(m_status.empty());
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(Narrow(document.ParamDbPath()), db);

    // The sheet shown again: the earlier edit does not count a second time.
    document.MarkModified(false);
    values.Load(document);
    EXPECT_FALSE(values.HasChanges());
    EXPECT_TRUE(document.ApplyProjectSettings(values));
    // The modified flag was cleared above, so false here shows that the second OK did not apply
    // the 9 again.
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ProjectSettingsTest, TheChangeFlagsOfEachPage) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    // A reference into the document. The cases edit only their own values and never apply them to
    // the document, so it keeps naming the same connection throughout.
    const CResultDbConnectionInfo& info = document.ResultDbConnectionInfo();
    // The expected flags are given by position: editing, measurements, path, connection. Each edit
    // gets freshly loaded values, so no case depends on the one before it.
    struct Case {
        const char* name;
        std::function<void(CProjectSettingsValues&)> edit;
        bool editing, measurements, path, connection;
    };
    // The pages count changes in two ways. EditEnded and SetMeasurements set their flag on the
    // call itself, even when the same maximum is typed again. ApplyDatabases compares with the
    // document, so equal values leave its flags clear.
    const std::vector<Case> cases = {
        {"edit ended", [](CProjectSettingsValues& v) { v.EditEnded(); }, true, false, false, false},
        {"same maximum typed again",
         [](CProjectSettingsValues& v) { v.SetMeasurements(v.maxReferenceMeasurements, v.showReferenceLimits); }, false,
         true, false, false},
        {"same databases",
         [&](CProjectSettingsValues& v) {
             v.ApplyDatabases(document, document.ParamDbPath(), info.Server(), info.Database(), info.User(),
                              info.Password());
         },
         false, false, false, false},
        {"path",
         [&](CProjectSettingsValues& v) {
             v.ApplyDatabases(document, document.ParamDbPath() + L"x", info.Server(), info.Database(), info.User(),
                              info.Password());
         },
         false, false, true, false},
        {"password only",
         [&](CProjectSettingsValues& v) {
             // Server, database and user stay equal here; one more character in the password is
             // enough to count as a new connection.
             v.ApplyDatabases(document, document.ParamDbPath(), info.Server(), info.Database(), info.User(),
                              info.Password() + L"1");
         },
         false, false, false, true},
        // Apply decides anew: back to the document's values clears both flags.
        {"path, then back",
         [&](CProjectSettingsValues& v) {
             v.ApplyDatabases(document, L"other.mdb", L"s", L"d", L"u", L"p");
             v.ApplyDatabases(document, document.ParamDbPath(), info.Server(), info.Database(), info.User(),
                              info.Password());
         },
         false, false, false, false},
        {"cancel on the databases page",
         [&](CProjectSettingsValues& v) {
             v.ApplyDatabases(document, L"other.mdb", L"s", L"d", L"u", L"p");
             v.CancelDatabases(document);
         },
         false, false, true, true},
    };
    for (const Case& c : cases) {
        CProjectSettingsValues values;
        values.Load(document);
        c.edit(values);
        EXPECT_EQ(values.editingChanged, c.editing) << c.name;
        EXPECT_EQ(values.measurementsChanged, c.measurements) << c.name;
        EXPECT_EQ(values.paramPathChanged, c.path) << c.name;
        EXPECT_EQ(values.resultConnectionChanged, c.connection) << c.name;
        // HasChanges is true as soon as one flag is set. After a cancel on the databases page it
        // therefore stays true, although path and connection match the document again.
        EXPECT_EQ(values.HasChanges(), c.editing || c.measurements || c.path || c.connection) << c.name;
    }
    // Cancel takes the document's path and connection back; the flags stay until the next apply.
    CProjectSettingsValues values;
    values.Load(document);
    values.ApplyDatabases(document, L"other.mdb", L"s", L"d", L"u", L"p");
    values.CancelDatabases(document);
    EXPECT_EQ(values.paramDbPath, document.ParamDbPath());
    EXPECT_TRUE(values.resultDb == info);
}

// The cells read as "%f" does: leading blanks and a number's start count, else (and for a
// step that is no finite number) the defaults.
TEST_F(ProjectSettingsTest, GridCellsReadAsNumbersOrTheDefaults) {
    struct Case {
        const wchar_t* x;
        const wchar_t* y;
        float xStep, yStep;
    };
    // Each cell is read by itself: "x5" gives the default 10 while the "5" beside it is kept. "3x"
    // stops at the x and gives 3, and "-4e1" is -40, so negative steps pass. "1e39" lies beyond
    // the largest float, about 3.4e38, and falls back like "inf" does.
    const Case cases[] = {
        {L"abc", L"abc", 10.0f, 1.0f}, {L"", L"", 10.0f, 1.0f},           {L"2.5", L"0.25", 2.5f, 0.25f},
        {L" 7", L"3x", 7.0f, 3.0f},    {L"-4e1", L"1e-2", -40.0f, 0.01f}, {L"x5", L"5", 10.0f, 5.0f},
        {L"inf", L"nan", 10.0f, 1.0f}, {L"1e39", L"-inf", 10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const auto read = CProjectSettingsValues::ReadGridCells(c.x, c.y);
        EXPECT_FLOAT_EQ(read.first, c.xStep) << Narrow(c.x);
        EXPECT_FLOAT_EQ(read.second, c.yStep) << Narrow(c.y);
    }
}

TEST_F(ProjectSettingsTest, GridRowsAreTakenOnlyAfterAnEditAndStoredWithTheSettings) {
    const std::string db = WriteFixture("current");
    {
        // The inner block destroys this document before the file is opened again, so the last
        // check can rely only on what was stored.
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
        CProjectSettingsValues values;
        values.Load(document);
        // EditEnded has not been called yet, so this row must be ignored and the grids stay the
        // document's.
        values.ApplyGridRow(1003, L"3", L"4");
        EXPECT_EQ(values.snapGrids, document.SnapGrids());
        values.EditEnded();
        // Once an edit has ended, unreadable cells are no reason to skip the row: it is taken with
        // the defaults 10 and 1.
        values.ApplyGridRow(1003, L"abc", L"abc");
        values.ApplyGridRow(2001, L"2.5", L"0.5");
        ASSERT_TRUE(document.ApplyProjectSettings(values));
        EXPECT_EQ(document.GetSnapGrid(1003), (std::pair<float, float>{10.0f, 1.0f}));
        EXPECT_EQ(document.GetSnapGrid(2001), (std::pair<float, float>{2.5f, 0.5f}));
        ASSERT_TRUE(document.StoreSettings());
    }
    CKestrimDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(Wide(db)));
    EXPECT_EQ(reopened.GetSnapGrid(2001), (std::pair<float, float>{2.5f, 0.5f}));
}

// A new database path: the pending changes are committed first; Cancel or "do not commit" keep
// the old database (with its working copy) as the document's, and nothing is read again.
TEST_F(ProjectSettingsTest, ANewPathIsReadOnlyAfterACommit) {
    const std::string db = WriteFixture("current");
    const std::string other = WriteFixture("current", "Other.mdb");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Watch(document);
    Change(document);
    // One answer is used up per question, in this order: cancel, go on without a commit, commit
    // with the comment "switch".
    m_answers = {CKestrimDoc::CommitAnswer{false, 0, L""}, CKestrimDoc::CommitAnswer{true, 1, L""},
                 CKestrimDoc::CommitAnswer{true, 0, L"switch"}};
    // Round 0 meets the cancel and round 1 the refusal to commit. Both must end alike, with the
    // old database still the document's.
    for (int declined = 0; declined < 2; ++declined) {
        CProjectSettingsValues values;
        values.Load(document);
        const CResultDbConnectionInfo& info = document.ResultDbConnectionInfo();
        values.ApplyDatabases(document, Wide(other), info.Server(), info.Database(), info.User(), info.Password());
        // 7 in the first round and 8 in the second, so the check below cannot pass on a value left
        // from the round before.
        values.SetMeasurements(7 + declined, true);
        EXPECT_FALSE(document.ApplyProjectSettings(values)) << declined;
        EXPECT_EQ(Narrow(document.ParamDbPath()), db);
        EXPECT_TRUE(document.WorkingCopyOpen());
        // The backup file stands beside the database while changes are pending. It is still there
        // after a refusal and gone after the commit further down.
        EXPECT_TRUE(fs::exists(db + ".kestrim-bak"));
        // The other values are taken all the same.
        EXPECT_EQ(document.MaxReferenceMeasurements(), 7 + declined);
        EXPECT_TRUE(document.IsModified());
    }
    EXPECT_TRUE(m_status.empty());
    ASSERT_EQ(m_questions.size(), 2u);
    EXPECT_TRUE(m_questions[0].cancelAllowed);
    // The version is the proof of a commit: still 12 after two refusals, 13 after the one that
    // goes through.
    EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), "12");

    CProjectSettingsValues values;
    // Loading again is needed because the refused path was never taken over; the new path is once
    // more compared with the old database.
    values.Load(document);
    const CResultDbConnectionInfo& info = document.ResultDbConnectionInfo();
    values.ApplyDatabases(document, Wide(other), info.Server(), info.Database(), info.User(), info.Password());
    EXPECT_TRUE(document.ApplyProjectSettings(values));
    EXPECT_EQ(m_questions.size(), 3u);
    EXPECT_EQ(One(db, "SELECT max(Version) FROM Version"), "13");
    EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
    EXPECT_EQ(Narrow(document.ParamDbPath()), other);
    EXPECT_FALSE(document.WorkingCopyOpen());
    ASSERT_FALSE(m_status.empty());
    // Further texts may follow, so only the first is fixed: the database pane with the new path.
    EXPECT_EQ(m_status.front(), (std::pair<int, std::string>{CKestrimDoc::StatusParamDb, other}));
}

// Without pending changes nothing is asked; a path that cannot be read leaves the old database.
TEST_F(ProjectSettingsTest, ANewPathWithoutChangesIsReadAtOnceAndABadOneKeepsTheOld) {
    std::string db, other;
    CKestrimDoc document;
    ASSERT_NO_FATAL_FAILURE(OpenFirstOfTwo(document, db, other));
    const CResultDbConnectionInfo& info = document.ResultDbConnectionInfo();
    CProjectSettingsValues values;
    values.Load(document);
    // No file of this name was written, so reading it fails. The user gets a box, and the document
    // must still have its old path and an open connection.
    values.ApplyDatabases(document, Wide((m_folder.Path() / "missing.mdb").string()), info.Server(), info.Database(),
                          info.User(), info.Password());
    EXPECT_FALSE(document.ApplyProjectSettings(values));
    EXPECT_EQ(Narrow(document.ParamDbPath()), db);
    EXPECT_NE(document.Connection(), nullptr);
    EXPECT_FALSE(m_boxes.empty());
    // Starts again from the old path, which the failed attempt left in the document.
    values.Load(document);
    values.ApplyDatabases(document, Wide(other), info.Server(), info.Database(), info.User(), info.Password());
    EXPECT_TRUE(document.ApplyProjectSettings(values));
    // Neither attempt had pending changes, so no commit question may appear, not even for the
    // switch that succeeds.
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(Narrow(document.ParamDbPath()), other);
}

// The new database is read under the caption of an update, in the user's language.
TEST_F(ProjectSettingsTest, ANewPathIsReadUnderTheUpdateCaption) {
    std::string db, other;
    CKestrimDoc document;
    ASSERT_NO_FATAL_FAILURE(OpenFirstOfTwo(document, db, other));
    const CResultDbConnectionInfo& info = document.ResultDbConnectionInfo();
    CString shown;
    // Only the text reported at 0 percent is kept, which is the caption the reading starts under;
    // later progress texts do not replace it.
    document.SetProgressCall([&](int percent, const CString& text) {
        if (percent == 0)
            shown = text;
    });
    // The Windows language ids 0x0409 and 0x0407 are US English and German.
    for (const auto& [language, caption] : {std::pair{LANGID(0x0409), L"Updating parameter data base..."},
                                            std::pair{LANGID(0x0407), L"Parameter-Datenbank aktualisieren..."}}) {
        platform::SetResourceLanguage(language);
        CProjectSettingsValues values;
        values.Load(document);
        // Each round needs a path other than the document's, or nothing would count as changed and
        // nothing would be read. The first round goes from db to other, the second back to db.
        const std::string next = Narrow(document.ParamDbPath()) == other ? db : other;
        values.ApplyDatabases(document, Wide(next), info.Server(), info.Database(), info.User(), info.Password());
        // Emptied so that the caption of the first round cannot stand in for a missing one in the
        // second.
        shown.Empty();
        EXPECT_TRUE(document.ApplyProjectSettings(values));
        EXPECT_EQ(Narrow(shown), Narrow(CString(caption)));
    }
    // The language is set outside the document and would outlast this test, so it is put back to
    // 0.
    platform::SetResourceLanguage(0);
}

// A new result connection is tested and shown; its password reaches the database only sealed.
TEST_F(ProjectSettingsTest, ANewResultConnectionIsTestedAndItsPasswordStoredSealed) {
    const std::string db = WriteFixture("current");
    // Long and unusual enough that finding it in the raw file could hardly be chance.
    const std::string password = "Settings-156-clear";
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    Watch(document);
    CProjectSettingsValues values;
    values.Load(document);
    // Nothing listens on port 1: the test fails at once.
    values.ApplyDatabases(document, document.ParamDbPath(), L"127.0.0.1:1", L"results", L"reader", Wide(password));
    ASSERT_TRUE(values.resultConnectionChanged);
    // A connection that fails its test is still accepted: the settings are taken and only
    // ConnectionOK turns false. A parameter database that cannot be read, by contrast, makes the
    // call return false.
    EXPECT_TRUE(document.ApplyProjectSettings(values));
    EXPECT_EQ(Narrow(document.ResultDbConnectionInfo().Password()), password);
    EXPECT_FALSE(document.ResultDbConnectionInfo().ConnectionOK());
    // Exactly one text: the path is unchanged, so the parameter database is not read again and its
    // pane stays silent.
    ASSERT_EQ(m_status.size(), 1u);
    EXPECT_EQ(m_status[0], (std::pair<int, std::string>{CKestrimDoc::StatusResultDb,
                                                        Narrow(platform::LoadLibraryString(kestrim::kNoResultDb))}));
    ASSERT_TRUE(document.StoreSettings());
    // Text in the database may be held as UTF-16, where a plain search would miss it. Each ASCII
    // character is therefore followed by a zero byte, S becoming 53 00 in hex, and both forms are
    // searched for.
    std::string utf16;
    for (char c : password) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string bytes = ReadBytes(db);
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find(utf16), std::string::npos);
    CKestrimDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(Wide(db)));
    // The absence of clear text alone would also hold if nothing had been stored. Reading the
    // password back shows that it was kept and can be unsealed with the key file from SetUp.
    EXPECT_EQ(Narrow(reopened.ResultDbConnectionInfo().Password()), password);
}

}  // namespace
}  // namespace kestrimtest
