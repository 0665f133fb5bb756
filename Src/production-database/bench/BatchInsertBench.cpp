// 10 000 rows through one batch inserter into the error table of a fresh SQLite file and of a
// fresh PostgreSQL database (see HolletBenchSupport.h). After each round the rows are counted,
// summed and compared row by row; a wrong result refuses the run.
//
// Each has its reference in the same run, in turns with its rounds, in a python3 process that
// runs a round whenever asked (and checks its rows too): on SQLite sqlite3's `executemany` of the
// same rows into the same table of another fresh file, at the same synchronous setting (NORMAL,
// as the driver's SyncPragma) and journal; on PostgreSQL psycopg2's `execute_values` in
// statements of 100 rows, as the batch writes them, into the same table of another fresh database
// (the same database when SONVARA_BENCH_PG names one), in one transaction. The run is refused
// when the reference's rounds spread beyond 1.5 (upper over lower quartile). Counters:
// reference_ms (the reference's median round), ratio (the median over the rounds of the
// reference's time over the batch's; above 1 the batch is faster).
#include "HolletBenchSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseTableAccessor.h"

#include "platform/core/CodePage.h"
#include "platform/testing/BenchRounds.h"
#include "platform/testing/TempFolder.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// A namespace of its own: the benchmark programs are built in unity batches.
namespace batchinsert {

constexpr long kRows = 10000;
constexpr double kMostSpread = 1.5;

class ErrorRows : public CDatabaseTableAccessor {
public:
    explicit ErrorRows(const CDatabaseConnectionData& settings) : CDatabaseTableAccessor(settings, L"ErrorData") {}
    void AddNewRow() override { CDatabaseTableAccessor::AddNewRow(m_columns, true); }
    CDatabaseColumnLong ident{L"FkIdent"}, nr{L"Nr"}, code{L"FkInternCode"};
    CDatabaseColumnFloat value{L"FehlerWert"};

private:
    CDatabaseColumnList m_columns{&ident, &nr, &code, &value};
};

// The rows of one round: ident `round`, Nr 0 .. 9999, code Nr % 97, value Nr / 2.
constexpr long long kSumNr = kRows * (kRows - 1) / 2;
long long SumCodes() {
    long long sum = 0;
    for (long i = 0; i < kRows; ++i)
        sum += i % 97;
    return sum;
}

// Empty when the table holds exactly the round's rows, else what is wrong. The values are
// compared row by row in double precision (PostgreSQL sums a REAL column as REAL).
std::string CheckRows(ErrorRows& table, long round) {
    CDatabaseColumnLong count(L"Rows"), idents(L"Idents"), nr(L"SumNr"), codes(L"SumCodes"), wrong(L"Wrong");
    CDatabaseReader reader = table.GetDatabaseReader(
        L"SELECT COUNT(*) AS [Rows], SUM([FkIdent]) AS [Idents], SUM([Nr]) AS [SumNr], SUM([FkInternCode]) AS "
        L"[SumCodes], SUM(CASE WHEN CAST([FehlerWert] AS DOUBLE PRECISION) * 2 = [Nr] THEN 0 ELSE 1 END) AS "
        L"[Wrong] FROM [ErrorData]",
        {&count, &idents, &nr, &codes, &wrong});
    if (reader->Empty() || count.m_value != kRows)
        return "the batch did not write its 10 000 rows (counted " + std::to_string(count.m_value) + ")";
    if (idents.m_value != round * kRows || nr.m_value != kSumNr || codes.m_value != SumCodes() || wrong.m_value != 0)
        return "the batch's rows are not the ones given (" + std::to_string(wrong.m_value) + " wrong values)";
    return {};
}

constexpr char kSqliteReference[] = R"PY(
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
db.execute('PRAGMA synchronous=NORMAL')
rows = [(0, i, i % 97, i * 0.5) for i in range(10000)]
# One round for each line asked: the table emptied, the rows inserted in one transaction
# (timed), counted and summed.
for line in sys.stdin:
    with db:
        db.execute('DELETE FROM "ErrorData"')
    start = time.perf_counter()
    with db:
        db.executemany('INSERT INTO "ErrorData" ("FkIdent", "Nr", "FkInternCode", "FehlerWert") VALUES (?, ?, ?, ?)',
                       rows)
    seconds = time.perf_counter() - start
    count, nr, codes = db.execute('SELECT COUNT(*), SUM("Nr"), SUM("FkInternCode") FROM "ErrorData"').fetchone()
    if (count, nr, codes) != (10000, sum(range(10000)), sum(i % 97 for i in range(10000))):
        print('wrong rows', count, nr, codes, flush=True)
        sys.exit(1)
    print('%.9f' % seconds, flush=True)
)PY";

// Its argument: the ODBC connection string.
constexpr char kPostgresReference[] = R"PY(
import sys, time
import psycopg2, psycopg2.extras
words = dict(part.split('=', 1) for part in sys.argv[1].split(';') if '=' in part)
words = {key.lower(): value for key, value in words.items()}
db = psycopg2.connect(host=words.get('servername', ''), port=words.get('port', '5432'),
                      dbname=words['database'], user=words.get('username', words.get('uid', '')),
                      password=words.get('password', words.get('pwd', '')))
rows = [(0, i, i % 97, i * 0.5) for i in range(10000)]
# One round for each line asked: the table emptied, the rows inserted in statements of 100 rows
# in one transaction (timed), counted, summed and compared.
for line in sys.stdin:
    with db, db.cursor() as cursor:
        cursor.execute('DELETE FROM "ErrorData"')
    start = time.perf_counter()
    with db, db.cursor() as cursor:
        psycopg2.extras.execute_values(
            cursor, 'INSERT INTO "ErrorData" ("FkIdent", "Nr", "FkInternCode", "FehlerWert") VALUES %s', rows,
            page_size=100)
    seconds = time.perf_counter() - start
    with db, db.cursor() as cursor:
        cursor.execute('SELECT COUNT(*), SUM("Nr"), SUM("FkInternCode"), '
                       'SUM(CASE WHEN CAST("FehlerWert" AS DOUBLE PRECISION) * 2 = "Nr" THEN 0 ELSE 1 END) '
                       'FROM "ErrorData"')
        found = tuple(int(value) for value in cursor.fetchone())
    if found != (10000, sum(range(10000)), sum(i % 97 for i in range(10000)), 0):
        print('wrong rows', *found, flush=True)
        sys.exit(1)
    print('%.9f' % seconds, flush=True)
)PY";

// `script` and its argument run the reference on `referenceDatabase`.
void Run(benchmark::State& state, char const* name, holletbench::BenchDatabase& database,
         holletbench::BenchDatabase& referenceDatabase, char const* script, std::string const& argument) {
    platform::testing::Refusals const refusals(name);
    if (refusals.Earlier(state))
        return;
    if (!database.Ready() || !referenceDatabase.Ready()) {
        refusals.RefuseBeforeRounds(state, database.Ready() ? referenceDatabase.Failure() : database.Failure());
        return;
    }
    platform::testing::TempFolder const folder("hollet-batch-reference");
    std::string const scriptFile = (folder.Path() / "reference.py").string();
    std::ofstream(scriptFile) << script;
    platform::testing::RoundsProcess reference(scriptFile, {argument});
    std::string failure;
    // A first round warms the database and the interpreter up.
    double seconds = 0;
    reference.Round(seconds, failure);
    ErrorRows table(database.Settings());
    COpenConnection token = table.GetOpenConnection();
    platform::testing::PairedRounds rounds;
    long round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // In turns with the reference, so that both meet the same load; the reference first, as it
        // may share the database (SONVARA_BENCH_PG) and empties the table at its start.
        double referenceSeconds = 0;
        if (failure.empty())
            reference.Round(referenceSeconds, failure);
        table.ClearTable(L"");
        state.ResumeTiming();
        const double batchSeconds = platform::testing::TimedSeconds([&] {
            auto inserter = table.GetBatchInserter();
            for (long i = 0; i < kRows; ++i) {
                table.ident = round;
                table.nr = i;
                table.code = static_cast<long>(i % 97);
                table.value = static_cast<float>(i) * 0.5f;
                table.AddNewRow();
            }
            inserter.Flush();
        });
        state.PauseTiming();
        if (failure.empty())
            failure = CheckRows(table, round);
        rounds.Add(referenceSeconds, batchSeconds);
        ++round;
        state.ResumeTiming();
    }
    state.counters["rows"] = double(kRows);
    // Refusals come after the rounds, so that every repetition runs as many iterations.
    if (!failure.empty()) {
        refusals.Refuse(state, failure);
        return;
    }
    double const spread = rounds.SubjectSpread();
    state.counters["reference_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["reference_spread"] = spread;
    state.counters["ratio"] = rounds.Ratio();
    if (refusals.RefuseUnsteady(state, "the reference's rounds", spread, kMostSpread))
        return;
    refusals.EarlierAfterRounds(state);
}

}  // namespace batchinsert

namespace {

void SqliteBatch(benchmark::State& state) {
    holletbench::BenchDatabase database;
    holletbench::BenchDatabase reference;
    batchinsert::Run(state, "SqliteBatch", database, reference, batchinsert::kSqliteReference,
                     reference.Folder() + "/Prod.db");
}
BENCHMARK(SqliteBatch)->Unit(benchmark::kMillisecond)->Iterations(40)->Apply(platform::testing::OneFigure);

void PostgresBatch(benchmark::State& state) {
    holletbench::BenchDatabase database{holletbench::Postgres{}};
    holletbench::BenchDatabase reference{holletbench::Postgres{}};
    batchinsert::Run(state, "PostgresBatch", database, reference, batchinsert::kPostgresReference,
                     platform::WideToUtf8(reference.Settings().ConnectionString().GetString()));
}
BENCHMARK(PostgresBatch)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(platform::testing::OneFigure);

}  // namespace
