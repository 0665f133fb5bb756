#pragma once
// The benchmarks' databases: a SQLite file in a fresh folder below /tmp with the result tables,
// removed at the end; and on PostgreSQL a fresh database of the program's throw-away cluster,
// started as the tests start theirs (SONVARA_PG_SOCKET names a running one), dropped at the end;
// or, when SONVARA_BENCH_PG is set ("Driver=PostgreSQL Unicode;..."), the database it names, as
// it is.

#include "production-database/DatabaseConnectionData.h"

#include <memory>
#include <string>

namespace platform::db::testing {
class TestDatabase;
}

namespace holletbench {

struct Postgres {};

class BenchDatabase {
public:
    // SQLite in a new folder; Ready() is false when no folder could be made.
    BenchDatabase();
    // The connection string given (PostgreSQL); Ready() is false for an empty one.
    explicit BenchDatabase(const char* connectionString);
    // A fresh PostgreSQL database (see above); Ready() is false, with Failure(), when none.
    explicit BenchDatabase(Postgres);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& Failure() const { return m_failure; }
    // The SQLite database's folder (empty for PostgreSQL).
    const std::string& Folder() const { return m_folder; }
    // Settings without seas, with the result tables made when missing.
    CDatabaseConnectionData& Settings() { return m_settings; }

private:
    void Prepare(const std::wstring& connectionString);

    std::unique_ptr<platform::db::testing::TestDatabase> m_cluster;
    std::string m_folder;
    bool m_ready = false;
    std::string m_failure = "no database";
    CDatabaseConnectionData m_settings{nullptr};
};

}  // namespace holletbench
