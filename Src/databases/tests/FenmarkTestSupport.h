#pragma once
// The parameter-database tests' set-up: a fixture database (written by testdata/make_fixtures.py)
// on the backend of the test's parameter, opened through a parameter connection, and checks of
// what was written through the servers' own clients, sqlite3 and psql.

#include "databases/VyrDbConnection.h"

#include "platform/db/testing/PostgresCluster.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

namespace fenmarktest {

using platform::db::Backend;

class FenmarkTest : public ::testing::TestWithParam<Backend> {
protected:
    // Writes the fixture of the kind into the test's database and opens it.
    void Load(const char* kind);
    // Opens the connection (again): an open SQLite connection does not see columns that another
    // connection added.
    void Open();
    // Runs a bracketed statement on a connection of its own.
    void Run(const std::wstring& bracketed);
    // What the server's own client (sqlite3 or psql) answers to a query in plain SQL (names in
    // double quotes): every row, the columns joined by '|'; and the first column of the first
    // row ("<none>" without a row).
    std::vector<std::wstring> Rows(const std::wstring& sql);
    std::wstring One(const std::wstring& sql);

    platform::db::testing::TestDatabase m_database{GetParam()};
    seatest::ReportRecorder m_reports;
    CVyrParamDbConnection m_connection;
};

std::string Diagnosis();
// The fixture file of a kind, written once per process; empty with `failure` set.
std::string FixturePath(const std::string& kind, std::string& failure);

}  // namespace fenmarktest
