// The document on both database servers: a project file names the database (a SQLite file, or a
// PostgreSQL database by its connection text), the tables are read, the settings are kept in the
// database's seas and read back with the server's own client.

#include "KestrimTestSupport.h"

#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ParamDbFiles.h"
#include "limit-editor/ServerBackup.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/UiLanguage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"

#include <algorithm>
#include <filesystem>

namespace kestrimtest {
namespace {

using platform::db::Backend;
using platform::db::testing::TestDatabase;

// Each TEST_P below runs once per value of GetParam(), and that value picks the server m_database
// stands on. A test changes the data through a CKestrimDoc and then checks it with ClientOne or
// ClientRows, which do not go through the document's own connection, so a value held only in the
// document's memory cannot pass.
class BackendTest : public KestrimTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The fixture in the test's database, and a project file that names it.
    CString Project(const char* kind) {
        // The kind picks the fixture: "current" loads without an error, "broken" has a table whose
        // reading fails.
        return ProjectFile(m_database, WriteFixture(kind, "fixture.db"), m_folder.File("Project.ksmp"));
    }
    std::string ClientOne(const std::wstring& sql) {
        const auto rows = platform::db::testing::ClientRows(m_database, sql);
        return rows.empty() ? "<none>" : platform::WideToUtf8(rows.front());
    }

    // Made from GetParam() while the fixture object is constructed, so it exists before the test
    // body runs. GoogleTest constructs a new fixture object for each test and each parameter.
    TestDatabase m_database{GetParam()};
};

TEST_P(BackendTest, AProjectFileOpensTheDatabaseItNames) {
    const CString project = Project("current");
    CKestrimDoc document;
    // The first box's text is added to a failure only if there is a box; indexing an empty m_boxes
    // would end the test program instead of failing the test.
    ASSERT_TRUE(document.OnOpenDocument(project))
        << (m_boxes.empty() ? "" : platform::WideToUtf8(m_boxes[0].GetString()));
    // 12 is the newest version in the fixture. The version numbers in the later tests count on
    // from it: the first commit writes 13 and keeps the backup under 12.
    EXPECT_EQ(document.DbVersion(), 12u);
    EXPECT_EQ(document.LimCValueTable().GetTableMap().size(), 2u);
    EXPECT_EQ(document.Connection()->ConnectionKind(),
              GetParam() == Backend::Sqlite ? CVyrDbConnection::FileDatabase : CVyrDbConnection::ServerDatabase);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_P(BackendTest, SettingsRowsAreInTheDatabaseAndReadBack) {
    const CString project = Project("current");
    {
        // The scope ends this document before the rows are read, so the second document below can
        // only get the values from the database.
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(project));
        document.SetSnapGrid(2001, 2.5f, 0.25f);
        ASSERT_TRUE(document.ArchiveContents().ReferenzIdNameService().AddName(Clavis::qChannel, L"Mikro", 1, -1));
        ASSERT_TRUE(document.StoreSettings());
    }
    // Instrument 1 owns the fixture's polygons and got the default grid at the load.
    auto grids =
        platform::db::testing::ClientRows(m_database, L"SELECT \"ResValues\" FROM \"KestrimSeaBase\" WHERE "
                                                      L"\"ResName\" = 'SnapToGridSettings' AND \"ListIdx\" > 0 "
                                                      L"ORDER BY \"ListIdx\"");
    // Only the first two rows are compared. The min keeps resize from growing a shorter result,
    // which would pad it with empty strings and blur the failure message.
    grids.resize(std::min<size_t>(grids.size(), 2));
    EXPECT_EQ(grids, (std::vector<std::wstring>{L"1 10.000000 1.000000", L"2001 2.500000 0.250000"}));
    EXPECT_EQ(ClientOne(L"SELECT \"ResValues\" FROM \"KestrimExtraNameIdAssociations\" WHERE \"ResName\" = "
                        L"'Standard-Channels' AND \"ListIdx\" > 0"),
              "Mikro 1");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(project));
    // Exact equality of floats holds here because 2.5 and 0.25 are exact in binary and lose
    // nothing in the stored text "2.500000 0.250000".
    EXPECT_EQ(document.GetSnapGrid(2001), (std::pair<float, float>{2.5f, 0.25f}));
    EXPECT_EQ(document.ArchiveContents().ReferenzIdNameService().GetId(Clavis::qChannel, L"Mikro"), 1);
}

TEST_P(BackendTest, AFailingTableFailsTheLoadWithItsMessage) {
    const CString project = Project("broken");
    CKestrimDoc document;
    EXPECT_FALSE(document.OnOpenDocument(project));
    ASSERT_EQ(m_boxes.size(), 1u);
    // Find gives 0 when the box starts with this text; what follows it is left open.
    EXPECT_EQ(m_boxes[0].Find(platform::LoadLibraryString(kestrim::kTablesFailed)), 0);
    EXPECT_EQ(document.Connection(), nullptr);
}

// The working copy on either server: one backup before the first change, kept under the version
// at commit, the version raised with the comment.
TEST_P(BackendTest, ACommitKeepsTheBackupUnderTheOldVersion) {
    const CString project = Project("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(project));
    ASSERT_TRUE(document.EnsureWorkingCopy());
    ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Changed'"));
    // The second call comes after the data changed. It must keep the first backup, since a new one
    // would hold the changed rows as the old state.
    ASSERT_TRUE(document.EnsureWorkingCopy());
    // The answer to the commit dialog: true means it was not cancelled, 0 means commit (1 would be
    // discard), then the comment for the new version.
    m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"(tester): on the server"}};
    ASSERT_TRUE(document.CommitChanges(false)) << (m_boxes.empty() ? "" : Narrow(m_boxes[0]));
    // PostgreSQL folds unquoted names to lower case, so the names are quoted; SQLite takes the
    // same text.
    EXPECT_EQ(ClientOne(L"SELECT \"Operator\" || '|' || \"Comment\" FROM \"Version\" WHERE \"Version\" = 13"),
              "Kestrim|(tester): on the server");
    // The backup takes another form on each server: a numbered file for SQLite, tables with the
    // prefix kestrim_backup_12__ for PostgreSQL. Both carry 12, the version before the commit,
    // while the new row is 13.
    if (GetParam() == Backend::Sqlite) {
        const CString backup = CParamDbFiles::NumberedBackupPath(m_database.Database().c_str(), 12);
        EXPECT_TRUE(std::filesystem::exists(Narrow(backup)));
    } else {
        EXPECT_EQ(CServerBackup::KeptVersions(*document.Connection()), std::vector<unsigned long>{12});
        // The kept copy ends at version 12, so it was taken before the row for 13 was written.
        EXPECT_EQ(ClientOne(L"SELECT max(\"Version\") FROM \"kestrim_backup_12__Version\""), "12");
    }
    EXPECT_FALSE(document.WorkingCopyOpen());
}

TEST_P(BackendTest, DiscardedChangesAreUndoneWhenTheDocumentCloses) {
    const CString project = Project("current");
    {
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(project));
        ASSERT_TRUE(document.EnsureWorkingCopy());
        // One change removes rows and the other alters them, so the undo has to bring back deleted
        // rows as well as old values.
        ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"DELETE FROM [LimCValue]"));
        ASSERT_TRUE(document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Changed'"));
        m_answers = {CKestrimDoc::CommitAnswer{true, 1, L""}};
        // Yes to the save question leads on to the commit dialog, where the queued choice 1
        // discards the changes.
        m_boxAnswers = {IDYES};
        ASSERT_TRUE(document.SaveModified(true));
        document.OnCloseDocument();
    }
    // The save question, and no box of a failure.
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(ClientOne(L"SELECT count(*) FROM \"LimCValue\""), "2");
    EXPECT_EQ(ClientOne(L"SELECT max(\"Version\") FROM \"Version\""), "12");
    // LIKE counts case on PostgreSQL, so this finds left-over kestrim_backup_ tables but not
    // settings tables such as KestrimSeaBase.
    if (GetParam() == Backend::Postgres) {
        EXPECT_EQ(ClientOne(L"SELECT count(*) FROM pg_tables WHERE tablename LIKE 'kestrim%'"), "0");
    }
}

TEST_P(BackendTest, CommitsKeepTheFourteenNewestBackups) {
    const CString project = Project("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(project));
    // Commit number i keeps the state under version 12 + i, so 16 commits make the backups 12 to
    // 27 and end at version 28. The fourteen newest are 14 to 27. Each round needs its own
    // EnsureWorkingCopy and its own answer, because a commit closes the working copy and uses the
    // answer up.
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(document.EnsureWorkingCopy());
        m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"c"}};
        ASSERT_TRUE(document.CommitChanges(false));
    }
    std::vector<unsigned long> expected;
    for (unsigned long v = 14; v < 28; ++v)
        expected.push_back(v);
    if (GetParam() == Backend::Postgres) {
        EXPECT_EQ(CServerBackup::KeptVersions(*document.Connection()), expected);
        return;
    }
    const CString database = m_database.Database().c_str();
    // Starts at 12 so that the two dropped backups, 12 and 13, are checked to be gone as well as
    // the others to be there.
    for (unsigned long v = 12; v < 28; ++v)
        EXPECT_EQ(std::filesystem::exists(Narrow(CParamDbFiles::NumberedBackupPath(database, v))), v >= 14) << v;
}

// A file is saved under another name and the editor goes on with the copy; a server database is
// not, and the box says why in the user's language.
TEST_P(BackendTest, SaveAsCopiesAFileAndRefusesAServerInEachLanguage) {
    struct Case {
        LANGID language;
        const wchar_t* refusal;
    };
    const Case cases[] = {
        {0x0409, L"The database could not be saved as:\n%s\nA database on a server is not saved under another name."},
        {0x0407, L"Die Datenbank konnte nicht gespeichert werden unter:\n%s\nEine Datenbank auf einem Server wird "
                 L"nicht unter einem anderen Namen gespeichert."}};
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Project("current")));
    const CString before = document.ParamDbPath();
    const CString copy = m_folder.File("Copy.sqlite");
    // The file case ends at the return below; the loop over the languages is for the server only.
    if (GetParam() == Backend::Sqlite) {
        EXPECT_TRUE(document.SaveParamDbAs(copy)) << (m_boxes.empty() ? "" : Narrow(m_boxes[0]));
        EXPECT_EQ(document.ParamDbPath(), copy);
        // Still 12: saving under another name copies the database without adding a version.
        EXPECT_EQ(One(Narrow(copy), "SELECT max(Version) FROM Version"), "12");
        EXPECT_TRUE(m_boxes.empty());
        return;
    }
    // The refusal's text is looked up anew in each round, so the language is set before the call
    // and the boxes of the round before are cleared.
    for (const Case& c : cases) {
        ::SetThreadUILanguage(c.language);
        m_boxes.clear();
        EXPECT_FALSE(document.SaveParamDbAs(copy));
        CString expected;
        expected.Format(c.refusal, copy.GetString());
        ASSERT_EQ(m_boxes.size(), 1u) << std::hex << c.language;
        EXPECT_EQ(Narrow(m_boxes[0]), Narrow(expected)) << std::hex << c.language;
        // After a refusal the document still stands on its old database with an open connection,
        // and no file was made under the new name.
        EXPECT_EQ(document.ParamDbPath(), before);
        EXPECT_NE(document.Connection(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(Narrow(copy)));
    }
}

// TEST_P bodies run only through this instantiation. BackendName supplies the part of the test's
// name that tells the servers apart, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Servers, BackendTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
}  // namespace kestrimtest
