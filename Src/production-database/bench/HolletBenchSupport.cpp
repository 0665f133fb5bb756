/*
 * Each constructor finds a connection string in its own way and hands it to Prepare, which fills
 * the settings and makes the result tables when they are missing. An early return leaves the
 * object not ready with a failure text, so callers check Ready() before using the settings.
 */
#include "HolletBenchSupport.h"

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/ResultTables.h"

#include "platform/core/CodePage.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/secrets/SealedSecret.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace holletbench {

namespace {

class AnyTable : public CDatabaseTableAccessor {
public:
    // The name given here is the table that TableExists() asks for in Prepare, standing for the
    // whole set of result tables.
    explicit AnyTable(const CDatabaseConnectionData& settings) : CDatabaseTableAccessor(settings, L"Quinters") {}
    void AddNewRow() override {}
};

}  // namespace

BenchDatabase::BenchDatabase() {
    // mkdtemp writes the folder's final name over the six X's, so this must be a writable array.
    char folder[] = "/tmp/hollet-bench-XXXXXX";
    if (!::mkdtemp(folder))
        return;
    m_folder = folder;
    platform::secrets::SetKeyFile(platform::Utf8ToWide(m_folder + "/secret.key"));
    Prepare(platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(m_folder + "/Prod.db")));
}

BenchDatabase::BenchDatabase(const char* connectionString) {
    if (connectionString && *connectionString)
        Prepare(platform::Utf8ToWide(connectionString));
}

BenchDatabase::BenchDatabase(Postgres) {
    // A variable set to an empty text counts as unset.
    if (const char* named = std::getenv("SONVARA_BENCH_PG"); named && *named) {
        Prepare(platform::Utf8ToWide(named));
        return;
    }
    m_cluster = std::make_unique<platform::db::testing::TestDatabase>(platform::db::Backend::Postgres);
    if (!m_cluster->Ready()) {
        m_failure = "no PostgreSQL database: " + m_cluster->Failure();
        return;
    }
    Prepare(m_cluster->ConnectionString());
}

BenchDatabase::~BenchDatabase() {
    // The folder name stays empty for PostgreSQL and after a failed mkdtemp, and then nothing is
    // deleted.
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

void BenchDatabase::Prepare(const std::wstring& connectionString) {
    m_settings.ConnectionString(connectionString.c_str());
    m_settings.UserName(L"");
    m_settings.Password(L"");
    AnyTable table(m_settings);
    if (!table.TableExists())
        ResultTables::Create(table);
    m_ready = true;
    m_failure.clear();
}

}  // namespace holletbench
