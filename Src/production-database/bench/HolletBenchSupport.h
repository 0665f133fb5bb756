#pragma once
// The benchmarks' databases: a SQLite file in a fresh folder below /tmp with the result tables,
// removed at the end; and the PostgreSQL database named by SONVARA_BENCH_PG, when set.

#include "production-database/DatabaseConnectionData.h"

#include <string>

namespace holletbench {

class BenchDatabase {
public:
    // SQLite in a new folder; Ready() is false when no folder could be made.
    BenchDatabase();
    // The connection string given (PostgreSQL); Ready() is false for an empty one.
    explicit BenchDatabase(const char* connectionString);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    bool Ready() const { return m_ready; }
    // The SQLite database's folder (empty for PostgreSQL).
    const std::string& Folder() const { return m_folder; }
    // Settings without seas, with the result tables made when missing.
    CDatabaseConnectionData& Settings() { return m_settings; }

private:
    void Prepare(const std::wstring& connectionString);

    std::string m_folder;
    bool m_ready = false;
    CDatabaseConnectionData m_settings{nullptr};
};

}  // namespace holletbench
