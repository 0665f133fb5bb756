#include "FenmarkTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <cstdlib>

namespace fenmarktest {

std::string Diagnosis() { return platform::db::testing::Diagnosis(); }

void FenmarkTest::Load(const char* kind) {
    ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
    const char* testdata = std::getenv("SONVARA_TESTDATA");
    ASSERT_NE(testdata, nullptr);
    const std::string fixture = (m_database.Folder() / "fixture.db").string();
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand(
                  "python3 " + platform::testing::ShellQuoted(std::string(testdata) + "/make_fixtures.py") + " " +
                      platform::testing::ShellQuoted(fixture) + " " + kind + " 2>&1",
                  output),
              0)
        << output;
    std::string failure;
    ASSERT_TRUE(m_database.CopyFrom(platform::Utf8ToWide(fixture), failure)) << failure;
    Open();
}

void FenmarkTest::Open() {
    m_connection.CloseConnection();
    if (GetParam() == Backend::Sqlite) {
        ASSERT_TRUE(m_connection.OpenAccessDb(m_database.Database().c_str()));
    } else {
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        const std::wstring server = cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port());
        ASSERT_TRUE(
            m_connection.OpenSqlServerDb(server.c_str(), m_database.Database().c_str(), cluster.User().c_str(), L""));
    }
}

void FenmarkTest::Run(const std::wstring& bracketed) {
    platform::db::Connection connection;
    ASSERT_TRUE(m_database.Open(connection)) << Diagnosis();
    ASSERT_TRUE(connection.ExecuteBracketed(bracketed)) << Diagnosis();
}

std::vector<std::wstring> FenmarkTest::Rows(const std::wstring& bracketed) {
    platform::db::Connection connection;
    std::vector<std::wstring> rows;
    platform::db::Statement statement;
    if (!m_database.Open(connection) || !connection.QueryBracketed(statement, bracketed)) {
        ADD_FAILURE() << Diagnosis();
        return rows;
    }
    while (statement.Fetch() == platform::db::FetchResult::Row) {
        std::wstring row;
        for (size_t i = 0; i < statement.ColumnCount(); ++i)
            row += (i ? L"|" : L"") + statement.Cell(i).ToText();
        rows.push_back(row);
    }
    return rows;
}

std::wstring FenmarkTest::One(const std::wstring& bracketed) {
    const auto rows = Rows(bracketed);
    return rows.empty() ? L"<none>" : rows.front().substr(0, rows.front().find(L'|'));
}

}  // namespace fenmarktest
