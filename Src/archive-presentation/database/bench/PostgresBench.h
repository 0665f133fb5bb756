#pragma once
// The databases of the database page's benchmarks: PostgreSQL from the one SONVARA_BENCH_PG names
// ("Driver=PostgreSQL Unicode;..."), else one of a throw-away cluster started as the tests start
// theirs (a benchmark that gets none is skipped with the reason); and their filling by a fixture
// script's SQL, one statement a line.

#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/db/testing/PostgresCluster.h"
#include "platform/testing/Processes.h"

#include "HolletBenchSupport.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

namespace pellionbench {

// Runs the fixture command and its output's statements; false with the reason when it fails.
inline bool SkriptFuellen(CDatabaseConnectionData& settings, const std::string& command, std::string& failure) {
    std::string sql;
    if (platform::testing::RunCommand(command, sql) != 0) {
        failure = "the fixture failed";
        return false;
    }
    CTemporaryTable scratch(settings, L"BenchFill");
    std::istringstream in(sql);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            scratch.ExecuteSqlCommand(CString(platform::Utf8ToWide(line).c_str()));
    return true;
}

template <class Run>
void MitPostgres(benchmark::State& state, const Run& run) {
    if (const char* named = std::getenv("SONVARA_BENCH_PG")) {
        holletbench::BenchDatabase database(named);
        run(database);
        return;
    }
    platform::db::testing::TestDatabase cluster(platform::db::Backend::Postgres);
    if (!cluster.Ready()) {
        state.SkipWithError(cluster.Failure().c_str());
        return;
    }
    holletbench::BenchDatabase database(platform::WideToUtf8(cluster.ConnectionString()).c_str());
    run(database);
}

}  // namespace pellionbench
