/*
 * Drives the PostgreSQL programs to give one test a server it can take down and bring back. The
 * constructor makes the folder, runs initdb, starts the server and creates the database, and the
 * first step that fails leaves its text in m_failure, which is what Ready() looks at. Start() can
 * follow StopImmediately() because folder, port and data stay the same, so a connection string
 * taken earlier still names the restarted server. The destructor ends a server that still runs and
 * then removes the folder.
 */
#include "platform/db/testing/StoppableCluster.h"

#include "platform/core/CodePage.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/PostgresCluster.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace platform::db::testing {

using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

namespace {

std::string Program(const char* name) { return ShellQuoted(PostgresCluster::Program(name)); }

}  // namespace

StoppableCluster::StoppableCluster(const std::string& database) : m_database(database) {
    std::string pattern = "/tmp/sonvara-pg-stop-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        m_failure = "no folder";
        return;
    }
    m_folder = pattern;
    std::string output;
    // mkdtemp opens the folder to its creator alone, so root has to hand it over before initdb,
    // running as nobody, can write into it.
    if (::geteuid() == 0) {
        m_owner = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        RunCommand("chown nobody:nogroup " + ShellQuoted(m_folder), output);
    }
    if (RunCommand(m_owner + Program("initdb") + " -D " + ShellQuoted(Data()) +
                       " -A trust -U sonvara -E UTF8 --no-sync --locale=C 2>&1",
                   output) != 0) {
        m_failure = "initdb: " + output;
        return;
    }
    if (!Start())
        return;
    if (RunCommand(Psql("postgres") + " -c " + ShellQuoted("CREATE DATABASE \"" + m_database + "\"") + " 2>&1",
                   output) != 0)
        m_failure = "CREATE DATABASE: " + output;
}

StoppableCluster::~StoppableCluster() {
    // After StopImmediately() there is no server left to signal. Otherwise the wait comes before
    // the removal, so that the server is not still writing into the folder being deleted.
    if (m_server) {
        m_server->Signal(SIGINT);
        m_server->Wait();
    }
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

std::wstring StoppableCluster::ConnectionString() const {
    return Connection::PostgresConnectionString(Utf8ToWide(m_folder), kPort, Utf8ToWide(m_database), User());
}

std::wstring StoppableCluster::Server() const { return Utf8ToWide(m_folder) + L":" + std::to_wstring(kPort); }

bool StoppableCluster::Start() {
    std::vector<std::string> arguments = {"setpriv"};
    if (::geteuid() == 0)
        arguments.insert(arguments.end(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    // These paths go in unquoted, unlike those from the local Program(), which are meant for shell
    // command lines.
    arguments.insert(arguments.end(),
                     {"--pdeathsig", "QUIT", PostgresCluster::Program("postgres"), "-D", Data(), "-k", m_folder, "-p",
                      std::to_string(kPort), "-c", "listen_addresses=", "-c", "fsync=off", "-c", "max_connections=20"});
    platform::testing::ChildProcess::Streams streams;
    streams.outputFile = m_folder + "/server.log";
    streams.errorFile = m_folder + "/server.err";
    m_server = std::make_unique<platform::testing::ChildProcess>(arguments, streams);
    std::string output;
    // Up to 300 tries with pauses of 100 ms allow about 30 seconds, plus the time psql itself
    // takes.
    for (int tries = 0; tries < 300; ++tries) {
        if (RunCommand(Psql("postgres") + " -c 'SELECT 1' 2>&1", output) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    m_failure = "the server did not answer: " + output +
                platform::testing::CommandOutput("cat " + ShellQuoted(m_folder + "/server.err"));
    return false;
}

bool StoppableCluster::StopImmediately() {
    std::string output;
    const int code =
        RunCommand(m_owner + Program("pg_ctl") + " -D " + ShellQuoted(Data()) + " stop -m immediate -w 2>&1", output);
    // Waits for the child and drops the handle, so the destructor does not signal a process that
    // has already ended.
    if (m_server)
        m_server->Wait();
    m_server.reset();
    if (code != 0)
        ADD_FAILURE() << "pg_ctl: " << output;
    return code == 0;
}

std::vector<std::wstring> StoppableCluster::Rows(const std::wstring& sql) const {
    std::string output;
    if (RunCommand(Psql(m_database) + " -q -A -t -F '|' -c " + ShellQuoted(WideToUtf8(sql)) + " 2>&1", output) != 0) {
        ADD_FAILURE() << output;
        return {};
    }
    std::vector<std::wstring> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(Utf8ToWide(line));
    return rows;
}

// The command is left open at its end: callers append their own options and the quoted SQL after
// -c.
std::string StoppableCluster::Psql(const std::string& database) const {
    return Program("psql") + " -X -v ON_ERROR_STOP=1 -h " + ShellQuoted(m_folder) + " -p " + std::to_string(kPort) +
           " -U sonvara -d " + ShellQuoted(database);
}

}  // namespace platform::db::testing
