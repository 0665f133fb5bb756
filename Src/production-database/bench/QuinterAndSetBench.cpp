// A quinter number from the process's cache against one read from the table (the cache emptied
// before each lookup), and the intersection of two sets of 100 000 idents (50 000 in common,
// counted after each run; a wrong count stops the benchmark with an error). On a fresh SQLite
// file, and on a fresh PostgreSQL database (see HolletBenchSupport.h).
#include "HolletBenchSupport.h"

#include "production-database/QuintIndexTable.h"
#include "production-database/TemporaryTable.h"

#include <benchmark/benchmark.h>

namespace {

const CQuinterMFC kKey(L"Run", L"Ch1", L"Gearbox", L"Spectrum", L"Max", L"Acc 3");

void Lookup(benchmark::State& state, holletbench::BenchDatabase& database, bool cached) {
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    CQuintIndexTable table(database.Settings());
    COpenConnection token = table.GetOpenConnection();
    long first = 0;
    table.GetIndex(kKey, first, true);
    for (auto _ : state) {
        if (!cached)
            database.Settings().Touch();
        long index = 0;
        if (!table.GetIndex(kKey, index, false) || index != first)
            state.SkipWithError("the key lost its number");
        benchmark::DoNotOptimize(index);
    }
}

void Intersect(benchmark::State& state, holletbench::BenchDatabase& database) {
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    const CDatabaseConnectionData& settings = database.Settings();
    CTemporaryTable all(settings, L"BenchAll");
    CTemporaryTable even(settings, L"BenchEven");
    CTemporaryTable result(settings, L"BenchResult");
    {
        auto allRows = all.GetBatchInserter();
        auto evenRows = even.GetBatchInserter();
        for (long i = 0; i < 100000; ++i) {
            all.AddNewRow(i);
            even.AddNewRow(2 * i);
        }
        allRows.Flush();
        evenRows.Flush();
    }
    // Refused once the loop has ended: an error inside it must not meet the timer's resumption.
    bool whole = true;
    for (auto _ : state) {
        state.PauseTiming();
        result = all;
        state.ResumeTiming();
        result &= even;
        state.PauseTiming();
        whole = whole && result.Rows() == 50000;
        state.ResumeTiming();
    }
    if (!whole)
        state.SkipWithError("the intersection does not hold 50 000 idents");
    state.counters["idents"] = 100000;
}

void SqliteCachedQuinter(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Lookup(state, database, true);
}
BENCHMARK(SqliteCachedQuinter)->Unit(benchmark::kMicrosecond);

void SqliteQueriedQuinter(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Lookup(state, database, false);
}
BENCHMARK(SqliteQueriedQuinter)->Unit(benchmark::kMicrosecond);

void SqliteIntersection(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Intersect(state, database);
}
BENCHMARK(SqliteIntersection)->Unit(benchmark::kMillisecond);

void PostgresQueriedQuinter(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    Lookup(state, database, false);
}
BENCHMARK(PostgresQueriedQuinter)->Unit(benchmark::kMicrosecond);

void PostgresIntersection(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    Intersect(state, database);
}
BENCHMARK(PostgresIntersection)->Unit(benchmark::kMillisecond);

}  // namespace
