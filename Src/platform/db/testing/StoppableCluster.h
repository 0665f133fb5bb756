#pragma once
// A PostgreSQL cluster of one test that can be stopped the hard way (pg_ctl stop -m immediate)
// and started again, for tests of a server that goes away; the process's shared cluster
// (PostgresCluster) serves the other tests. Below /tmp like that one: its server's user must
// reach the folder, and the socket's path must fit a socket address. A test process of root runs
// the server as "nobody". One database of the given name is made at the start; the user is
// "sonvara", trusted.

#include "platform/testing/Processes.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::db::testing {

class StoppableCluster {
public:
    explicit StoppableCluster(const std::string& database);
    ~StoppableCluster();
    StoppableCluster(const StoppableCluster&) = delete;
    StoppableCluster& operator=(const StoppableCluster&) = delete;

    bool Ready() const { return m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    std::wstring ConnectionString() const;
    // The socket folder and the port, as "folder:port".
    std::wstring Server() const;
    static constexpr int kPort = 5432;
    static const wchar_t* User() { return L"sonvara"; }

    // The server, with --pdeathsig so that it ends with the test process whatever way that ends;
    // true once it answers.
    bool Start();
    // The server's processes end at once, without a checkpoint; its clients lose their
    // connections. A failure of pg_ctl fails the test.
    bool StopImmediately();
    // The rows of plain SQL in the database by psql, the columns joined by '|'; a failure fails
    // the test.
    std::vector<std::wstring> Rows(const std::wstring& sql) const;

private:
    std::string Data() const { return m_folder + "/data"; }
    std::string Psql(const std::string& database) const;

    std::string m_database;
    std::string m_folder;
    std::string m_owner;
    std::string m_failure;
    std::unique_ptr<platform::testing::ChildProcess> m_server;
};

}  // namespace platform::db::testing
