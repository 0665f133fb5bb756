#pragma once
// The result-database tests' set-up: a result database written by testdata/make_results.py
// around the test's clock, on the backend of the test's parameter (on PostgreSQL its tables in
// the schema "dbo"), opened through a server connection; and the independent filter
// (testdata/filter_results.py) over the same rows.

#include "databases/ResultDbConnectionInfo.h"

#include "platform/db/testing/PostgresCluster.h"

#include "SeaTestSupport.h"

#include <ctime>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace fenmarktest {

class ResultDbTest : public ::testing::TestWithParam<platform::db::Backend> {
protected:
    // Writes the fixture (rows 0: the window edges around now) and opens it.
    void Load(std::time_t now, int rows = 0, bool nullableTime = false);
    // Runs plain SQL (names in double quotes) with the server's own client.
    std::vector<std::wstring> Rows(const std::wstring& sql);
    // The server and database of the test's database, as OpenSqlServerDb takes them (PostgreSQL).
    std::wstring Server() const;
    // The identities the independent filter selects for the criteria (JSON).
    std::set<int> Expected(std::time_t now, const std::string& criteria);
    // A statement on a connection of its own (bracketed, "dbo" kept on PostgreSQL only).
    void Run(const std::wstring& bracketed);

    platform::db::testing::TestDatabase m_database{GetParam()};
    seatest::ReportRecorder m_reports;
    CVyrResultDbConnection m_connection;
    std::string m_csv;
};

std::string ResultDbDiagnosis();

}  // namespace fenmarktest
