// Filing one measurement as the collector files an entry, in one transaction: its MainData row,
// 40 errors, 20 additional-information items and the archive rows of 200 store modules; after
// each (not timed) the rows are counted and the measurement's rows taken out again. The target
// is 0.2 s per measurement, so that 100 measurements with the collector's 50-ms pauses between
// its steps fit into a 30-s test cycle. On a fresh SQLite file, and on a fresh PostgreSQL
// database (see HolletBenchSupport.h).
#include "HolletBenchSupport.h"

#include "production-database/AdditionalInfoTable.h"
#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseReader.h"
#include "production-database/ErrorDataTable.h"
#include "production-database/MainDataTable.h"
#include "production-database/TransactionScope.h"

#include "archive/QuinterMFC.h"

#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr int kStoreModules = 200;
constexpr int kErrors = 40;
constexpr int kInfos = 20;

long Count(CDatabaseAccessor& accessor, const wchar_t* table, long ident) {
    CDatabaseColumnLong count(L"count");
    CDatabaseReader reader = accessor.GetDatabaseReader(
        CString(L"SELECT COUNT(*) AS [count] FROM [") + table + L"] WHERE [FkIdent] = ?", {&count}, {ident});
    return reader->Empty() ? -1 : count.m_value;
}

void File(benchmark::State& state, holletbench::BenchDatabase& database) {
    if (!database.Ready()) {
        state.SkipWithError(database.Failure().c_str());
        return;
    }
    const CDatabaseConnectionData& settings = database.Settings();
    CDatabaseAccessor accessor(settings);
    COpenConnection token = accessor.GetOpenConnection();
    CAdoDataMainTable main(settings);
    main.QuerySerialLength();
    CErrorDataTable errors(settings);
    CAdditionalInfoTable infos(settings);
    CArchiveDataTable archive(settings);
    int n = 0;
    std::string failure;
    for (auto _ : state) {
        long ident = 0;
        {
            CTransactionScope scope(accessor);
            main.SetSerial(L"Bench filing");
            main.SetType(1);
            main.SetTestBench(1);
            main.SetResult(2);
            main.SetTime(CTime(1767600000 + 60 * ++n));
            if (!main.NeueZeile()) {
                failure = "the MainData row could not be written";
                break;
            }
            ident = main.GetPkIdent();
            for (int e = 0; e < kErrors; ++e)
                errors.AddError(ident, e, L"Zu laut", 17 + e % 5, 1, 2, 3, 4, 5, 1.5f, 1.0f, 100.0f, L"dB");
            for (int i = 0; i < kInfos; ++i) {
                CString key, value;
                key.Format(L"Key %d", i);
                value.Format(L"Value %d of %d", i, n % 3);
                infos.AddNewRow(ident, key, value);
            }
            {
                CDatabaseTableAccessor::CBatchInserter batch = archive.GetBatchInserter();
                archive.AddNewRow(ident, L"M_2026.mzq", 4096);
                for (int m = 0; m < kStoreModules; ++m) {
                    CString module;
                    module.Format(L"Store %d", m);
                    const CQuinterMFC quinter(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"");
                    archive.AddNewRow(ident, module, quinter, L"M_2026.mzq", 4096 + 1000 * uint64_t(m));
                }
            }
            scope.Commit();
        }
        state.PauseTiming();
        if (failure.empty() &&
            (Count(accessor, L"ErrorData", ident) != kErrors || Count(accessor, L"AdditionalInfo", ident) != kInfos ||
             Count(accessor, L"ArchiveData", ident) != kStoreModules + 1))
            failure = "the measurement's rows are not all there";
        for (const wchar_t* table : {L"ErrorData", L"ErrorPriorityInfo", L"AdditionalInfo", L"ArchiveData"})
            accessor.ExecuteSqlCommand(CString(L"DELETE FROM [") + table + L"] WHERE [FkIdent] = ?", {ident});
        accessor.ExecuteSqlCommand(L"DELETE FROM [MainData] WHERE [PkIdent] = ?", {ident});
        state.ResumeTiming();
    }
    // Refused once the loop has ended: an error inside it must not meet the timer's resumption.
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
}

void SqliteFileOneMeasurement(benchmark::State& state) {
    holletbench::BenchDatabase database;
    File(state, database);
}
BENCHMARK(SqliteFileOneMeasurement)->Unit(benchmark::kMillisecond);

void PostgresFileOneMeasurement(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    File(state, database);
}
BENCHMARK(PostgresFileOneMeasurement)->Unit(benchmark::kMillisecond);

}  // namespace
