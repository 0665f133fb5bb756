#pragma once
// The PostgreSQL database of the database page's benchmarks: the one SONVARA_BENCH_PG names
// ("Driver=PostgreSQL Unicode;..."), else one of a throw-away cluster started as the tests start
// theirs; a benchmark that gets none is skipped with the reason.

#include "platform/core/CodePage.h"
#include "platform/db/testing/PostgresCluster.h"

#include "HolletBenchSupport.h"

#include <cstdlib>

#include <benchmark/benchmark.h>

namespace pellionbench {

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
