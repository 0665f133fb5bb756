// The protocol of one measurement with 10 000 rows written over itself into a fresh SQLite file
// (and into a fresh PostgreSQL database, see HolletBenchSupport.h), with every id already cached:
// the delete and the inserts in one transaction. The rows are counted after each run; a wrong
// count stops the benchmark with an error.
#include "HolletBenchSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/ProtocolTable.h"

#include "archive/GtrProtocolStore.h"
#include "platform/testing/BenchRounds.h"

#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr long kRows = 10000;

void FillProtocol(CGtrProtocolStore& store) {
    for (long i = 0; i < kRows; ++i) {
        const CString mode = L"Mode " + CString(std::to_wstring(i % 10).c_str());
        const CString channel = L"Channel " + CString(std::to_wstring(i / 10 % 10).c_str());
        const CString location = L"Location " + CString(std::to_wstring(i / 100 % 10).c_str());
        const CString instrument = L"Instrument " + CString(std::to_wstring(i / 1000).c_str());
        store.ProtokollEintragEintragen(CQuinterMFC(mode, channel, location, instrument, L"RMS", L"S1"),
                                        static_cast<float>(i), 2.0f * static_cast<float>(i), 0.5f, L"dB", L"");
    }
}

void RunProtocol(benchmark::State& state, holletbench::BenchDatabase& database) {
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    CGtrProtocolStore store;
    FillProtocol(store);
    CProtocolTable table(database.Settings());
    COpenConnection token = table.GetOpenConnection();
    // Every text gets its id once, outside the measured runs.
    table.AddNewRows(1, &store);
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        table.AddNewRows(1, &store);
        state.PauseTiming();
        CDatabaseColumnLong count(L"Result");
        CDatabaseReader reader =
            table.GetDatabaseReader(L"SELECT COUNT(*) AS [Result] FROM [ProtocolData] WHERE [FkIdent] = 1", {&count});
        if (count.m_value != kRows)
            loopFailure.Note("the protocol does not hold 10 000 rows");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["rows"] = kRows;
}

void SqliteProtocol(benchmark::State& state) {
    holletbench::BenchDatabase database;
    RunProtocol(state, database);
}
BENCHMARK(SqliteProtocol)->Unit(benchmark::kMillisecond);

void PostgresProtocol(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    RunProtocol(state, database);
}
BENCHMARK(PostgresProtocol)->Unit(benchmark::kMillisecond);

}  // namespace
