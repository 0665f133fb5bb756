/*
 * Runs an external Python driver against SQLite and PostgreSQL and expects exit code 0 for each
 * scenario. The names are not listed here: Scenarios() asks the driver for them, and the test then
 * starts it once per name. DatabaseArguments() describes the database of that run as positional
 * arguments, so their order must match what the driver reads.
 */
#include "HolletTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <string>
#include <vector>

using namespace holletest;
using platform::testing::ShellQuoted;

namespace {

// Each scenario of the inbox driver on a fresh database of the backend: the driver runs the
// collector's host program and compares the tables and folders with the inbox model.
class InboxDriver : public ::testing::TestWithParam<Backend> {
protected:
    // Started without arguments, the driver prints a line such as "scenarios: one two", which is
    // split at single spaces into "one" and "two". Its exit code is ignored; without the marker
    // the list is empty.
    static std::vector<std::string> Scenarios() {
        std::string output;
        platform::testing::RunCommand("/usr/bin/python3 " + platform::testing::TreePath(HOLLET_INBOX_DRIVER) + " 2>&1",
                                      output);
        const std::string marker = "scenarios: ";
        std::vector<std::string> names;
        size_t at = output.find(marker);
        if (at == std::string::npos)
            return names;
        std::string line = output.substr(at + marker.size());
        line = line.substr(0, line.find('\n'));
        for (size_t start = 0; start < line.size();) {
            const size_t end = line.find(' ', start);
            names.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            start = end == std::string::npos ? line.size() : end + 1;
        }
        return names;
    }
    std::string DatabaseArguments(const platform::db::testing::TestDatabase& database) const {
        using platform::WideToUtf8;
        if (GetParam() == Backend::Sqlite)
            return "sqlite " + ShellQuoted(WideToUtf8(database.Database()));
        // Everything but the port is quoted for the shell, since paths and connection strings may
        // contain spaces.
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        return "postgres " + ShellQuoted(WideToUtf8(database.ConnectionString())) + " " +
               ShellQuoted(WideToUtf8(cluster.User())) + " " +
               ShellQuoted(platform::db::testing::PostgresCluster::Program("psql")) + " " +
               ShellQuoted(WideToUtf8(cluster.SocketFolder())) + " " + std::to_string(cluster.Port()) + " " +
               ShellQuoted(WideToUtf8(database.Database()));
    }
};

TEST_P(InboxDriver, EveryScenarioEndsAsTheModelSays) {
    const std::vector<std::string> scenarios = Scenarios();
    // With an empty list the loop would check nothing and the test would pass, so a minimum is
    // demanded first.
    ASSERT_GE(scenarios.size(), 10u);
    for (const std::string& scenario : scenarios) {
        SCOPED_TRACE(scenario);
        // Created inside the loop, so no scenario sees rows left by the one before.
        platform::db::testing::TestDatabase database(GetParam());
        ASSERT_TRUE(database.Ready()) << database.Failure();
        std::string output;
        const int rc = platform::testing::RunCommand(
            "/usr/bin/python3 " + platform::testing::TreePath(HOLLET_INBOX_DRIVER) + " " +
                platform::testing::BinPath(HOLLET_INBOX_HOST) + " " + platform::testing::TreePath(HOLLET_ARCHIVE_TOOL) +
                " " + ShellQuoted(scenario) + " " + DatabaseArguments(database) + " 2>/dev/null",
            output);
        EXPECT_EQ(rc, 0) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, InboxDriver, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

}  // namespace
