/*
 * Supplies the tests with fixture databases and with ways to look at them from outside. A cache
 * for the whole process runs a Python script once for each kind of fixture; Load copies the
 * resulting file into the test's own database and Open connects to it on the backend under test.
 * Run and Rows go around the connection under test, so a check does not rely on the code it
 * checks.
 */
#include "FenmarkTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/testing/Processes.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fenmarktest {

std::string Diagnosis() { return platform::db::testing::Diagnosis(); }

namespace {

// The fixture files of this process, each written once by the script and copied by every test.
class FixtureFiles {
public:
    // Runs at process exit; the error_code overload keeps a failed removal from throwing out of a
    // destructor.
    ~FixtureFiles() {
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    // The path of the kind's file; empty with `failure` set when the script failed.
    std::string Path(const std::string& kind, std::string& failure) {
        auto found = m_paths.find(kind);
        if (found != m_paths.end())
            return found->second;
        const char* testdata = std::getenv("SONVARA_TESTDATA");
        if (!testdata) {
            failure = "SONVARA_TESTDATA is not set";
            return {};
        }
        if (m_folder.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "sonvara-fixtures-XXXXXX").string();
            // mkdtemp writes the real name over the X characters, so it needs a writable buffer,
            // and the unique name keeps parallel test processes apart.
            if (!mkdtemp(pattern.data())) {
                failure = "cannot make the fixture folder";
                return {};
            }
            m_folder = pattern;
        }
        const std::string path = m_folder + "/" + kind + ".db";
        std::string output;
        const std::string script = platform::testing::ShellQuoted(std::string(testdata) + "/make_fixtures.py");
        // Error output is joined to the normal output, so the failure text also carries what
        // Python printed about an error.
        if (platform::testing::RunCommand("python3 " + script + " " + platform::testing::ShellQuoted(path) + " " +
                                              platform::testing::ShellQuoted(kind) + " 2>&1",
                                          output) != 0) {
            failure = "the fixture script failed: " + output;
            return {};
        }
        // Only a success is remembered; after a failure the next call tries again.
        return m_paths[kind] = path;
    }

private:
    std::string m_folder;
    std::map<std::string, std::string> m_paths;
};

FixtureFiles& Fixtures() {
    static FixtureFiles files;
    return files;
}

}  // namespace

std::string FixturePath(const std::string& kind, std::string& failure) { return Fixtures().Path(kind, failure); }

// A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop the test as well.
void FenmarkTest::Load(const char* kind) {
    ASSERT_TRUE(m_database.Ready()) << m_database.Failure();
    std::string failure;
    const std::string fixture = Fixtures().Path(kind, failure);
    ASSERT_FALSE(fixture.empty()) << failure;
    ASSERT_TRUE(m_database.CopyFrom(platform::Utf8ToWide(fixture), failure)) << failure;
    Open();
}

void FenmarkTest::Open() {
    // Without the close, OpenAccessDb would merely answer that the same file is open and keep the
    // old connection.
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

std::vector<std::wstring> FenmarkTest::Rows(const std::wstring& sql) {
    return platform::db::testing::ClientRows(m_database, sql);
}

std::wstring FenmarkTest::One(const std::wstring& bracketed) {
    const auto rows = Rows(bracketed);
    // Without a '|' find gives npos and substr keeps the whole row; "8|6" gives "8".
    return rows.empty() ? L"<none>" : rows.front().substr(0, rows.front().find(L'|'));
}

}  // namespace fenmarktest
