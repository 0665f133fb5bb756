// One MainData insert into a group that then holds 9 rows (renumbered whole) or 100 rows (the new
// row appended), the connection held open as a collector holds it. After each insert (not timed)
// the group is checked (all rows there, one latest row, distinct ordinals) and the new row is
// taken out again. The target is 50 ms per insert (1/600 of a 30 s cycle). On a fresh SQLite
// file, and on a fresh PostgreSQL database (see HolletBenchSupport.h).
#include "HolletBenchSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/MainDataTable.h"

#include <benchmark/benchmark.h>

namespace {

constexpr time_t kStart = 1767600000;

void Prepare(CAdoDataMainTable& table, const wchar_t* serial, int minute) {
    table.SetSerial(serial);
    table.SetType(1);
    table.SetTestBench(1);
    table.SetResult(1);
    table.SetTime(CTime(kStart + minute * 60));
}

void Insert(benchmark::State& state, holletbench::BenchDatabase& database, int groupRows) {
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    const CDatabaseConnectionData& settings = database.Settings();
    CDatabaseAccessor accessor(settings);
    COpenConnection token = accessor.GetOpenConnection();
    const CString serial = groupRows < 10 ? L"Bench small" : L"Bench large";
    CAdoDataMainTable table(settings);
    table.QuerySerialLength();
    accessor.ExecuteSqlCommand(L"DELETE FROM [MainData] WHERE [Serial] = ?", {serial.GetString()});
    for (int i = 0; i < groupRows - 1; ++i) {
        Prepare(table, serial, i);
        if (!table.NeueZeile()) {
            state.SkipWithError("the group could not be filled");
            return;
        }
    }
    CDatabaseColumnLong rows(L"Rows"), latest(L"Latest"), ordinals(L"Ordinals");
    // Refused once the loop has ended: an error inside it must not meet the timer's pause.
    const char* failure = nullptr;
    for (auto _ : state) {
        Prepare(table, serial, groupRows);
        if (!table.NeueZeile() && failure == nullptr)
            failure = "the insert failed";
        state.PauseTiming();
        CDatabaseReader check = accessor.GetDatabaseReader(
            L"SELECT COUNT(*) AS [Rows], SUM([ThisLast]) AS [Latest], COUNT(DISTINCT [Ordinal]) AS [Ordinals] FROM "
            L"[MainData] WHERE [Serial] = ?",
            {&rows, &latest, &ordinals}, {serial.GetString()});
        if ((check->Empty() || rows.m_value != groupRows || latest.m_value != 1 || ordinals.m_value != groupRows) &&
            failure == nullptr)
            failure = "the group is not right after the insert";
        accessor.ExecuteSqlCommand(L"DELETE FROM [MainData] WHERE [PkIdent] = ?", {table.GetPkIdent()});
        state.ResumeTiming();
    }
    if (failure != nullptr)
        state.SkipWithError(failure);
}

void SqliteInsertIntoGroupOf9(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Insert(state, database, 9);
}
BENCHMARK(SqliteInsertIntoGroupOf9)->Unit(benchmark::kMillisecond);

void SqliteInsertIntoGroupOf100(benchmark::State& state) {
    holletbench::BenchDatabase database;
    Insert(state, database, 100);
}
BENCHMARK(SqliteInsertIntoGroupOf100)->Unit(benchmark::kMillisecond);

void PostgresInsertIntoGroupOf9(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    Insert(state, database, 9);
}
BENCHMARK(PostgresInsertIntoGroupOf9)->Unit(benchmark::kMillisecond);

void PostgresInsertIntoGroupOf100(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    Insert(state, database, 100);
}
BENCHMARK(PostgresInsertIntoGroupOf100)->Unit(benchmark::kMillisecond);

}  // namespace
