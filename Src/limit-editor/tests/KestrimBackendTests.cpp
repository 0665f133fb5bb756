// The document on both database servers: a project file names the database (a SQLite file, or a
// PostgreSQL database by its connection text), the tables are read, the settings are kept in the
// database's seas and read back with the server's own client.

#include "KestrimTestSupport.h"

#include "limit-editor/KestrimStrings.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/db/testing/PostgresCluster.h"

namespace kestrimtest {
namespace {

using platform::db::Backend;
using platform::db::testing::TestDatabase;

class BackendTest : public KestrimTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The fixture in the test's database, and a project file that names it.
    CString Project(const char* kind) {
        EXPECT_TRUE(m_database.Ready()) << m_database.Failure();
        std::string failure;
        EXPECT_TRUE(m_database.CopyFrom(platform::Utf8ToWide(WriteFixture(kind, "fixture.db")), failure)) << failure;
        CString target = m_database.Database().c_str();
        if (GetParam() == Backend::Postgres) {
            const auto& cluster = platform::db::testing::PostgresCluster::Instance();
            target.Format(L"Server=%s;Port=%d;Database=%s;Uid=%s;Pwd=", cluster.SocketFolder().c_str(), cluster.Port(),
                          m_database.Database().c_str(), cluster.User().c_str());
        }
        const CString file = m_folder.File("Project.ksmp");
        CResourceSea project(137);
        EXPECT_TRUE(project.Create(file));
        project.AppendCommentLine(L"Kestrim Project File");
        project.LookupSetString(L"ParamDbFilename", target);
        EXPECT_TRUE(project.UpdateFile());
        return file;
    }
    std::string ClientOne(const std::wstring& sql) {
        const auto rows = platform::db::testing::ClientRows(m_database, sql);
        return rows.empty() ? "<none>" : platform::WideToUtf8(rows.front());
    }

    TestDatabase m_database{GetParam()};
};

TEST_P(BackendTest, AProjectFileOpensTheDatabaseItNames) {
    const CString project = Project("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(project))
        << (m_boxes.empty() ? "" : platform::WideToUtf8(m_boxes[0].GetString()));
    EXPECT_EQ(document.DbVersion(), 12u);
    EXPECT_EQ(document.LimCValueTable().GetTableMap().size(), 2u);
    EXPECT_EQ(document.Connection()->ConnectionKind(),
              GetParam() == Backend::Sqlite ? CVyrDbConnection::FileDatabase : CVyrDbConnection::ServerDatabase);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_P(BackendTest, SettingsRowsAreInTheDatabaseAndReadBack) {
    const CString project = Project("current");
    {
        CKestrimDoc document;
        ASSERT_TRUE(document.OnOpenDocument(project));
        document.SetSnapGrid(2001, 2.5f, 0.25f);
        document.ExtraNameIdAssociations().LookupSetString(L"Standard", L"Mic=1");
        ASSERT_TRUE(document.StoreSettings());
    }
    EXPECT_EQ(ClientOne(L"SELECT \"ResValues\" FROM \"KestrimSeaBase\" WHERE \"ResName\" = 'SnapToGridSettings' "
                        L"AND \"ListIdx\" > 0"),
              "2001 2.500000 0.250000");
    EXPECT_NE(ClientOne(L"SELECT count(*) FROM \"KestrimExtraNameIdAssociations\""), "0");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(project));
    EXPECT_EQ(document.GetSnapGrid(2001), (std::pair<float, float>{2.5f, 0.25f}));
    EXPECT_EQ(document.ExtraNameIdAssociations().LookupGetString(L"Standard", 0, L""), L"Mic=1");
}

TEST_P(BackendTest, AFailingTableFailsTheLoadWithItsMessage) {
    const CString project = Project("broken");
    CKestrimDoc document;
    EXPECT_FALSE(document.OnOpenDocument(project));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].Find(platform::LoadLibraryString(kestrim::kTablesFailed)), 0);
    EXPECT_EQ(document.Connection(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Servers, BackendTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
}  // namespace kestrimtest
