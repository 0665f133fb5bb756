// 10 000 rows through one batch inserter into the error table of a fresh SQLite file (and, with
// SONVARA_BENCH_PG="Driver=PostgreSQL Unicode;..." set, of that PostgreSQL database). The rows
// are counted after each run; a wrong count stops the benchmark with an error.
#include "HolletBenchSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseTableAccessor.h"

#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

namespace {

class ErrorRows : public CDatabaseTableAccessor {
public:
    explicit ErrorRows(const CDatabaseConnectionData& settings) : CDatabaseTableAccessor(settings, L"ErrorData") {}
    void AddNewRow() override { CDatabaseTableAccessor::AddNewRow(m_columns, true); }
    CDatabaseColumnLong ident{L"FkIdent"}, nr{L"Nr"}, code{L"FkInternCode"};
    CDatabaseColumnFloat value{L"FehlerWert"};

private:
    CDatabaseColumnList m_columns{&ident, &nr, &code, &value};
};

void Run(benchmark::State& state, holletbench::BenchDatabase& database) {
    if (!database.Ready()) {
        state.SkipWithError("no database");
        return;
    }
    ErrorRows table(database.Settings());
    COpenConnection token = table.GetOpenConnection();
    long round = 0;
    for (auto _ : state) {
        table.ClearTable(L"");
        {
            auto inserter = table.GetBatchInserter();
            for (long i = 0; i < 10000; ++i) {
                table.ident = round;
                table.nr = i;
                table.code = static_cast<long>(i % 97);
                table.value = static_cast<float>(i) * 0.5f;
                table.AddNewRow();
            }
            inserter.Flush();
        }
        state.PauseTiming();
        CDatabaseColumnLong count(L"Result");
        CDatabaseReader reader = table.GetDatabaseReader(L"SELECT COUNT(*) AS [Result] FROM [ErrorData]", {&count});
        if (count.m_value != 10000)
            state.SkipWithError("the batch did not write 10 000 rows");
        ++round;
        state.ResumeTiming();
    }
    state.counters["rows"] = 10000;
}

void SqliteBatch(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Run(state, database);
}
BENCHMARK(SqliteBatch)->Unit(benchmark::kMillisecond);

void PostgresBatch(benchmark::State& state) {
    const char* target = std::getenv("SONVARA_BENCH_PG");
    if (!target || !*target) {
        state.SkipWithError("SONVARA_BENCH_PG is not set");
        return;
    }
    holletbench::BenchDatabase database(target);
    Run(state, database);
}
BENCHMARK(PostgresBatch)->Unit(benchmark::kMillisecond);

}  // namespace
