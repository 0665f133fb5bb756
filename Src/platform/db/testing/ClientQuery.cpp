/*
 * Asks a test database through its own command line client and gives the printed lines back as
 * wide strings. The backend picks the client; the SQL goes to it as one quoted shell argument, and
 * the output is cut at newlines. A command that does not exit with 0 yields an empty list.
 */
#include "platform/db/testing/ClientQuery.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

namespace platform::db::testing {

std::vector<std::wstring> ClientRows(const TestDatabase& database, const std::wstring& sql) {
    using platform::testing::ShellQuoted;
    const std::string query = ShellQuoted(platform::WideToUtf8(sql));
    std::string command;
    if (database.Kind() == Backend::Sqlite) {
        command = "sqlite3 -batch -bail -separator '|' " + ShellQuoted(platform::WideToUtf8(database.Database())) +
                  " " + query;
    } else {
        const auto& cluster = PostgresCluster::Instance();
        command = ShellQuoted(PostgresCluster::Program("psql")) + " -X -q -A -t -v ON_ERROR_STOP=1 -F '|' -h " +
                  ShellQuoted(platform::WideToUtf8(cluster.SocketFolder())) + " -p " + std::to_string(cluster.Port()) +
                  " -U " + ShellQuoted(platform::WideToUtf8(cluster.User())) + " -d " +
                  ShellQuoted(platform::WideToUtf8(database.Database())) + " -c " + query;
    }
    std::string output;
    if (platform::testing::RunCommand(command + " 2>&1", output) != 0) {
        ADD_FAILURE() << command << "\n" << output;
        return {};
    }
    std::vector<std::wstring> rows;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        rows.push_back(platform::Utf8ToWide(output.substr(start, end == std::string::npos ? end : end - start)));
        // Stepping past the newline keeps a final one from adding an empty row: a|1, newline, b|2,
        // newline gives two rows. Empty output gives none.
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return rows;
}

}  // namespace platform::db::testing
