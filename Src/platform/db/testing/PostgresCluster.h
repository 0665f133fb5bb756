#pragma once
// Databases for tests, on SQLite and on PostgreSQL, so that one suite runs on both
// (INSTANTIATE_TEST_SUITE_P over platform::db::Backend, named by BackendName).
//
// PostgreSQL runs in a throw-away cluster of the test process: made with initdb and started on
// first use, in a fresh folder below /tmp, listening only on a Unix
// socket in that folder; stopped and removed when the process ends (and killed with the process
// if it dies), not when a child forked from it ends. initdb refuses root, so a test process of root runs the server as the user
// "nobody" (setpriv). Programs started in parallel (ctest -j) each have their own cluster; every
// test gets a database of its own in it, dropped at its end. With SONVARA_PG_SOCKET set to
// "folder:port" the tests use that running cluster instead (its user from SONVARA_PG_USER, else
// "sonvara") and start none.
//
// When no cluster can be started every PostgreSQL test fails with the reason; none is skipped.

#include "platform/db/Connection.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform::db::testing {

class PostgresCluster {
public:
    // The process's cluster, started on the first call.
    static PostgresCluster& Instance();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    bool Running() const { return m_running; }
    // Why it is not running.
    const std::string& Failure() const { return m_failure; }
    const std::wstring& SocketFolder() const { return m_socketFolder; }
    int Port() const { return m_port; }
    const std::wstring& User() const { return m_user; }
    std::wstring ConnectionString(const std::wstring& database) const;
    // The path of a PostgreSQL program (initdb, postgres, psql): SONVARA_PG_BIN or Debian's folder.
    static std::string Program(const std::string& name);

    // Creates a database of a new name; false with `failure` set.
    bool CreateDatabase(std::wstring& name, std::string& failure);
    void DropDatabase(const std::wstring& name);

private:
    PostgresCluster();
    bool Start();
    bool WaitForServer();

    struct Server;
    std::unique_ptr<Server> m_server;
    bool m_running = false;
    std::string m_failure;
    std::string m_folder;
    std::wstring m_socketFolder;
    int m_port = 5432;
    std::wstring m_user = L"sonvara";
    unsigned m_databases = 0;
    // The process that started the cluster: a forked child (a death test) that ends leaves it.
    long m_owner = 0;
};

// Where the test databases' folders go: the memory-backed /dev/shm when it has room (a SQLite
// file there syncs nothing to a disk, as the cluster runs without fsync), else the system's
// temporary folder.
std::filesystem::path DatabaseFolderBase();

// A fresh, empty database of one backend for one test: a SQLite file in a temporary folder, or a
// database of its own in the process's PostgreSQL cluster. Ready() is false (with Failure())
// when it could not be made; tests assert it.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend Kind() const { return m_backend; }
    bool Ready() const { return m_ready; }
    const std::string& Failure() const { return m_failure; }
    const std::wstring& ConnectionString() const { return m_connectionString; }
    // The SQLite file, or the name of the PostgreSQL database.
    const std::wstring& Database() const { return m_database; }
    // A temporary folder of the test beside the database (for fixture files).
    const platform::testing::TempFolder& Folder() const { return m_folder; }

    bool Open(Connection& connection) const;
    // Copies every table of a SQLite file, with its columns (types by category, the primary key
    // kept) and rows (bound parameters), into this database. On SQLite the file is copied.
    bool CopyFrom(const std::wstring& sqlitePath, std::string& failure);

private:
    Backend m_backend;
    platform::testing::TempFolder m_folder{"sonvara-db", DatabaseFolderBase()};
    bool m_ready = false;
    std::string m_failure;
    std::wstring m_connectionString;
    std::wstring m_database;
};

// The description of the last failure on this thread (TakeLastError), for test messages.
std::string Diagnosis();

// "Sqlite" and "Postgres", for the names of parameterised tests.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

}  // namespace platform::db::testing
