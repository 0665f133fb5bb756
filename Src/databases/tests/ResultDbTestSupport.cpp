/*
 * Builds a result database for a test and offers independent ways to look at it. Load has a Python
 * script write an SQLite file and a CSV file, copies the first into the test's database and opens
 * m_connection on it. It must run before the other calls, since Expected reads the CSV path it
 * stored. Rows asks through a separate client and Run works on m_connection, while Expected lets a
 * second script pick the identities, so a test can compare query results with an answer the tested
 * code had no part in.
 */
#include "ResultDbTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/testing/Processes.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fenmarktest {

using platform::db::Backend;
using platform::testing::ShellQuoted;

std::string ResultDbDiagnosis() { return platform::db::testing::Diagnosis(); }

namespace {

std::string Script(const char* name) {
    const char* testdata = std::getenv("SONVARA_TESTDATA");
    return std::string(testdata ? testdata : ".") + "/" + name;
}

}  // namespace

void ResultDbTest::Load(std::time_t now, int rows, bool nullableTime) {
    ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
    const std::string file = (m_database.Folder() / "results.db").string();
    m_csv = (m_database.Folder() / "results.csv").string();
    std::string output;
    // Standard error is joined to the output, so when the script fails its own message appears in
    // the assertion.
    ASSERT_EQ(platform::testing::RunCommand("python3 " + ShellQuoted(Script("make_results.py")) + " " +
                                                ShellQuoted(file) + " " + ShellQuoted(m_csv) + " " +
                                                std::to_string(now) + " " + std::to_string(rows) +
                                                (nullableTime ? " nullable" : "") + " 2>&1",
                                            output),
              0)
        << output;
    std::string failure;
    ASSERT_TRUE(m_database.CopyFrom(platform::Utf8ToWide(file), failure)) << failure;
    m_connection.CloseConnection();
    if (GetParam() == Backend::Sqlite) {
        ASSERT_TRUE(m_connection.OpenAccessDb(m_database.Database().c_str())) << ResultDbDiagnosis();
        return;
    }
    // The result tables live in the schema "dbo".
    platform::db::Connection connection;
    ASSERT_TRUE(m_database.Open(connection)) << ResultDbDiagnosis();
    std::vector<std::wstring> tables;
    ASSERT_TRUE(connection.Tables(tables));
    ASSERT_TRUE(connection.Execute(L"CREATE SCHEMA dbo")) << ResultDbDiagnosis();
    for (const std::wstring& table : tables)
        ASSERT_TRUE(connection.Execute(L"ALTER TABLE \"" + table + L"\" SET SCHEMA dbo")) << ResultDbDiagnosis();
    const auto& cluster = platform::db::testing::PostgresCluster::Instance();
    ASSERT_TRUE(
        m_connection.OpenSqlServerDb(Server().c_str(), m_database.Database().c_str(), cluster.User().c_str(), L""))
        << ResultDbDiagnosis();
}

std::wstring ResultDbTest::Server() const {
    const auto& cluster = platform::db::testing::PostgresCluster::Instance();
    return cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port());
}

std::vector<std::wstring> ResultDbTest::Rows(const std::wstring& sql) {
    return platform::db::testing::ClientRows(m_database, sql);
}

void ResultDbTest::Run(const std::wstring& bracketed) {
    std::wstring statement = bracketed;
    // SQLite has no schema dbo, so each "[dbo]." is cut out; its length is the 6. For example,
    // "[dbo].[Counter]" becomes "[Counter]".
    if (GetParam() == Backend::Sqlite)
        for (size_t at; (at = statement.find(L"[dbo].")) != std::wstring::npos;)
            statement.erase(at, 6);
    ASSERT_TRUE(m_connection.Database().ExecuteBracketed(statement)) << ResultDbDiagnosis();
}

std::set<int> ResultDbTest::Expected(std::time_t now, const std::string& criteria) {
    const std::string file = (m_database.Folder() / "criteria.json").string();
    // The stream is a temporary and closes at the end of this statement, so the criteria are
    // completely on disk before the script reads them.
    std::ofstream(file) << criteria;
    std::string output;
    const int status =
        platform::testing::RunCommand("python3 " + ShellQuoted(Script("filter_results.py")) + " " + ShellQuoted(m_csv) +
                                          " " + std::to_string(now) + " " + ShellQuoted(file) + " 2>&1",
                                      output);
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and the function goes on.
    EXPECT_EQ(status, 0) << output;
    std::set<int> idents;
    std::istringstream lines(output);
    for (int ident; lines >> ident;)
        idents.insert(ident);
    return idents;
}

}  // namespace fenmarktest
