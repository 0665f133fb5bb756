#pragma once
// The databases of the database page's benchmarks: PostgreSQL from the one SONVARA_BENCH_PG names
// ("Driver=PostgreSQL Unicode;..."), else one of a throw-away cluster started as the tests start
// theirs (a benchmark that gets none is skipped with the reason); and their filling by a fixture
// script's SQL, one statement a line.

#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include "HolletBenchSupport.h"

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
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    run(database);
}

}  // namespace pellionbench
