// A search of the 1 000 earliest measurements of two types and two benches out of 100 000
// (RunQuery, its idents checked) and a refinement of them by result (its count checked), against
// the bare INSERT ... SELECT of the same search run through the accessor in the same run. On a
// fresh SQLite file, and on a fresh PostgreSQL database (see HolletBenchSupport.h).
#include "HolletBenchSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

namespace {

constexpr long kMeasurements = 100000;

// Measurement i at 08:00 plus i seconds, type 1 + i % 4, bench 1 + i % 3, result 1 + i % 2.
void Fill(const CDatabaseConnectionData& settings) {
    CDatabaseAccessor accessor(settings);
    COpenConnection token = accessor.GetOpenConnection();
    const bool sqlite = token.Connection().Kind() == platform::db::Backend::Sqlite;
    // The dialects add seconds to a time differently.
    const CString time = sqlite ? L"datetime('2026-01-01 08:00:00', '+' || i || ' seconds')"
                                : L"CAST('2026-01-01 08:00:00' AS TIMESTAMP) + i * INTERVAL '1 second'";
    accessor.ExecuteSqlCommand(L"DELETE FROM [MainData]");
    accessor.ExecuteSqlCommand(
        L"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) INSERT INTO [MainData] "
        L"([PkIdent], [Serial], [Type], [TestBench], [Time], [Result]) SELECT i, 'SN' || i, 1 + i % 4, 1 + i % 3, " +
        time + L", 1 + i % 2 FROM n");
}

// The idents of the search, as a sum and count, for the check.
bool Holds(const CTemporaryTable& set, long count, long sum) {
    CDatabaseColumnLong rows(L"Rows"), total(L"Total");
    CDatabaseReader reader = set.GetDatabaseReader(
        L"SELECT COUNT(*) AS [Rows], COALESCE(SUM([Ident]), 0) AS [Total] FROM [" + set.TableName() + L"]",
        {&rows, &total});
    return !reader->Empty() && rows.m_value == count && total.m_value == sum;
}

CIdNamePairList Pairs(std::initializer_list<long> ids, CMember member) {
    CIdNamePairList out;
    for (long id : ids)
        out.emplace_back(id, L"", member);
    return out;
}

void Search(benchmark::State& state, holletbench::BenchDatabase& database, bool bare) {
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    const CDatabaseConnectionData& settings = database.Settings();
    Fill(settings);
    CMainDataTable table(settings);
    COpenConnection token = table.GetOpenConnection();
    CTemporaryTable result(settings, L"BenchFound");
    CTemporaryTable refined(settings, L"BenchRefined");
    // Types 1 and 2 with benches 1 and 3: i % 4 in {0, 1} and i % 3 in {0, 2}; the first 1 000.
    long expectedSum = 0, expectedOk = 0;
    for (long i = 1, found = 0; found < 1000; ++i)
        if (i % 4 <= 1 && i % 3 != 1) {
            expectedSum += i;
            expectedOk += i % 2 == 0 ? 1 : 0;
            ++found;
        }
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        state.PauseTiming();
        result.ClearTable(CString());
        state.ResumeTiming();
        if (bare) {
            table.ExecuteSqlCommand(
                L"INSERT INTO [" + result.TableName() +
                    L"] ([Ident]) SELECT [PkIdent] FROM [MainData] WHERE [Time] >= ? AND [Time] <= ? "
                    L"AND [Type] IN (?,?) AND [TestBench] IN (?,?) ORDER BY [Time] ASC, [PkIdent] "
                    L"ASC LIMIT 1000",
                {L"2000-01-01 00:00:00", L"2100-01-01 00:00:00", 1, 2, 1, 3});
            table.ExecuteSqlCommand(L"DELETE FROM [" + refined.TableName() + L"]");
            table.ExecuteSqlCommand(L"INSERT INTO [" + refined.TableName() + L"] ([Ident]) SELECT [Ident] FROM [" +
                                        result.TableName() +
                                        L"] WHERE [Ident] IN (SELECT [PkIdent] FROM [MainData] WHERE [Result] IN (?))",
                                    {1});
        } else {
            table.RunQuery(result, CTime(2000, 1, 1, 0, 0, 0), CTime(2100, 1, 1, 0, 0, 0), Pairs({1, 2}, CMember::TYPE),
                           Pairs({1, 3}, CMember::BENCH), L"", nullptr, CMainDataTable::RunQueryMode(2), false);
            table.RefineQuery(refined, result, CMainDataTable::CGroupList{Pairs({1}, CMember::RESULT)});
        }
        state.PauseTiming();
        if (!Holds(result, 1000, expectedSum) || refined.Rows() != expectedOk)
            loopFailure.Note("the search did not find the 1 000 earliest");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["measurements"] = kMeasurements;
}

void SqliteRunQueryAndRefine(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Search(state, database, false);
}
BENCHMARK(SqliteRunQueryAndRefine)->Unit(benchmark::kMillisecond);

void SqliteBareSearchStatements(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Search(state, database, true);
}
BENCHMARK(SqliteBareSearchStatements)->Unit(benchmark::kMillisecond);

void PostgresRunQueryAndRefine(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    Search(state, database, false);
}
BENCHMARK(PostgresRunQueryAndRefine)->Unit(benchmark::kMillisecond);

void PostgresBareSearchStatements(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    Search(state, database, true);
}
BENCHMARK(PostgresBareSearchStatements)->Unit(benchmark::kMillisecond);

}  // namespace
