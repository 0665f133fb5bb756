#include "platform/db/testing/PostgresCluster.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform::db::testing {

namespace fs = std::filesystem;
using platform::testing::ChildProcess;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

namespace {

std::string BinFolder() {
    if (const char* bin = std::getenv("SONVARA_PG_BIN"))
        return bin;
    return "/usr/lib/postgresql/15/bin";
}

// The command prefix that runs a program as the cluster's owner: "nobody" for root, which
// initdb and postgres refuse, the caller itself otherwise. --pdeathsig ends the server with the
// test process, whatever way that ends. The server keeps the real clock: a fake clock preloaded
// into a test stays out of it (its shared state belongs to the test's user, closed to nobody).
std::vector<std::string> AsOwner(bool root) {
    std::vector<std::string> prefix = {"env", "-u", "LD_PRELOAD", "-u", "FAKETIME", "-u", "FAKETIME_SHARED", "setpriv"};
    if (root) {
        for (const char* part : {"--reuid=nobody", "--regid=nogroup", "--clear-groups"})
            prefix.push_back(part);
    }
    prefix.push_back("--pdeathsig");
    prefix.push_back("QUIT");
    return prefix;
}

}  // namespace

std::string Diagnosis() {
    if (auto error = TakeLastError())
        return platform::WideToUtf8(error->description);
    return "no diagnostic";
}

struct PostgresCluster::Server {
    std::unique_ptr<ChildProcess> process;
};

PostgresCluster& PostgresCluster::Instance() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() : m_server(std::make_unique<Server>()), m_owner(static_cast<long>(getpid())) {
    m_running = Start();
}

PostgresCluster::~PostgresCluster() {
    if (static_cast<long>(getpid()) != m_owner) {
        // The server and its folder stay the owner's: the handle lets it be.
        if (m_server->process)
            m_server->process->Disown();
        return;
    }
    if (m_server->process && m_server->process->Started()) {
        m_server->process->Signal(SIGINT);  // fast shutdown: clients are cut off
        m_server->process->Wait();
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
}

bool PostgresCluster::Start() {
    if (const char* shared = std::getenv("SONVARA_PG_SOCKET")) {
        const std::string text = shared;
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos) {
            m_failure = "SONVARA_PG_SOCKET is not folder:port: " + text;
            return false;
        }
        m_socketFolder = platform::Utf8ToWide(text.substr(0, colon));
        m_port = std::atoi(text.c_str() + colon + 1);
        if (const char* user = std::getenv("SONVARA_PG_USER"))
            m_user = platform::Utf8ToWide(user);
        return WaitForServer();
    }
    const std::string bin = BinFolder();
    if (access((bin + "/initdb").c_str(), X_OK) != 0 || access((bin + "/postgres").c_str(), X_OK) != 0) {
        m_failure = "no PostgreSQL server programs in " + bin + " (scripts/install-deps.sh installs postgresql-15)";
        return false;
    }
    // Always below /tmp: the server's user must reach the folder (a TMPDIR inside root's home is
    // closed to it), and the socket's path must stay within the 107 bytes a socket address holds.
    std::string pattern = "/tmp/sonvara-pg-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        m_failure = "cannot make the cluster folder";
        return false;
    }
    m_folder = pattern;
    const bool root = geteuid() == 0;
    if (root) {
        const passwd* nobody = getpwnam("nobody");
        const group* nogroup = getgrnam("nogroup");
        if (!nobody || !nogroup || chown(m_folder.c_str(), nobody->pw_uid, nogroup->gr_gid) != 0) {
            m_failure = "cannot hand the cluster folder to the user nobody";
            return false;
        }
    }
    const std::string data = m_folder + "/data";
    std::string command;
    for (const std::string& part : AsOwner(root))
        command += ShellQuoted(part) + " ";
    command += ShellQuoted(bin + "/initdb") + " -D " + ShellQuoted(data) +
               " -A trust -U sonvara -E UTF8 --no-sync --locale=C 2>&1";
    std::string output;
    if (RunCommand(command, output) != 0) {
        m_failure = "initdb failed: " + output;
        return false;
    }
    std::vector<std::string> arguments = AsOwner(root);
    // Small and careless of durability: the cluster lives for one test program.
    for (const std::string& part :
         {bin + "/postgres", std::string("-D"), data, std::string("-k"), m_folder, std::string("-p"),
          std::string("5432"), std::string("-c"), std::string("listen_addresses="), std::string("-c"),
          std::string("fsync=off"), std::string("-c"), std::string("synchronous_commit=off"), std::string("-c"),
          std::string("full_page_writes=off"), std::string("-c"), std::string("shared_buffers=16MB"), std::string("-c"),
          std::string("max_connections=40")})
        arguments.push_back(part);
    ChildProcess::Streams streams;
    streams.outputFile = m_folder + "/server.log";
    streams.errorFile = m_folder + "/server.err";
    m_server->process = std::make_unique<ChildProcess>(arguments, streams);
    if (!m_server->process->Started()) {
        m_failure = "the server did not start";
        return false;
    }
    m_socketFolder = platform::Utf8ToWide(m_folder);
    return WaitForServer();
}

bool PostgresCluster::WaitForServer() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string last;
    const std::string socket = platform::WideToUtf8(m_socketFolder) + "/.s.PGSQL." + std::to_string(m_port);
    while (std::chrono::steady_clock::now() < end) {
        // The driver keeps a little of every connection that fails: try once the socket is there.
        if (access(socket.c_str(), F_OK) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        Connection connection;
        if (connection.Open(Backend::Postgres, ConnectionString(L"postgres")))
            return true;
        last = Diagnosis();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_failure = "the server did not answer within a minute: " + last;
    if (!m_folder.empty()) {
        std::string log;
        RunCommand("cat " + ShellQuoted(m_folder + "/server.err") + " 2>/dev/null", log);
        m_failure += "\n" + log;
    }
    return false;
}

std::string PostgresCluster::Program(const std::string& name) { return BinFolder() + "/" + name; }

std::wstring PostgresCluster::ConnectionString(const std::wstring& database) const {
    return Connection::PostgresConnectionString(m_socketFolder, m_port, database, m_user);
}

bool PostgresCluster::CreateDatabase(std::wstring& name, std::string& failure) {
    if (!m_running) {
        failure = "no PostgreSQL cluster: " + m_failure;
        return false;
    }
    name = L"t" + std::to_wstring(getpid()) + L"_" + std::to_wstring(++m_databases);
    Connection connection;
    if (!connection.Open(Backend::Postgres, ConnectionString(L"postgres")) ||
        !connection.Execute(L"CREATE DATABASE \"" + name + L"\" TEMPLATE template0 ENCODING 'UTF8'")) {
        failure = "cannot create a database: " + Diagnosis();
        return false;
    }
    return true;
}

void PostgresCluster::DropDatabase(const std::wstring& name) {
    Connection connection;
    if (connection.Open(Backend::Postgres, ConnectionString(L"postgres")))
        connection.Execute(L"DROP DATABASE IF EXISTS \"" + name + L"\" WITH (FORCE)");
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
}

}  // namespace platform::db::testing
