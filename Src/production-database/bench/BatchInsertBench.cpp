// 10 000 rows through one batch inserter into the error table of a fresh SQLite file (and, with
// SONVARA_BENCH_PG="Driver=PostgreSQL Unicode;..." set, of that PostgreSQL database). After each
// round the rows are counted and summed; a wrong result refuses the run.
//
// SqliteBatch has its reference in the same run, in turns with its rounds: Python's sqlite3
// `executemany` of the same rows into the same table of another fresh file, at the same
// synchronous setting (NORMAL, as the driver's SyncPragma) and journal, in a python3 process that
// runs a round whenever asked (and checks its rows too). The run is refused when the reference
// was unsteady: its rounds' interquartile range above kReferenceSpread of their median.
// Counters: reference_ms (the reference's median round), ratio (the median over the rounds of
// the reference's time over the batch's; above 1 the batch is faster).
#include "HolletBenchSupport.h"

#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseTableAccessor.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

// A namespace of its own: the benchmark programs are built in unity batches.
namespace batchinsert {

constexpr long kRows = 10000;
constexpr double kReferenceSpread = 1.0;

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

// Empty when the table holds exactly the round's rows, else what is wrong.
std::string CheckRows(ErrorRows& table, long round) {
    CDatabaseColumnLong count(L"Rows"), idents(L"Idents"), nr(L"SumNr"), codes(L"SumCodes");
    CDatabaseColumnFloat values(L"SumValues");
    CDatabaseReader reader = table.GetDatabaseReader(
        L"SELECT COUNT(*) AS [Rows], SUM([FkIdent]) AS [Idents], SUM([Nr]) AS [SumNr], SUM([FkInternCode]) AS "
        L"[SumCodes], SUM([FehlerWert]) AS [SumValues] FROM [ErrorData]",
        {&count, &idents, &nr, &codes, &values});
    if (reader->Empty() || count.m_value != kRows || idents.m_value != round * kRows || nr.m_value != kSumNr ||
        codes.m_value != SumCodes() || std::abs(double(values.m_value) - double(kSumNr) * 0.5) > 1.0)
        return "the batch did not write its 10 000 rows (counted " + std::to_string(count.m_value) + ")";
    return {};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quartile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t low = size_t(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

constexpr char kReference[] = R"PY(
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

// The reference in a python3 process of its own, which runs a round whenever asked.
class Reference {
public:
    Reference(const std::string& script, const std::string& database) {
        int ask[2], answer[2];
        if (::pipe(ask) != 0)
            return;
        if (::pipe(answer) != 0) {
            ::close(ask[0]);
            ::close(ask[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(ask[0], 0);
            ::dup2(answer[1], 1);
            for (int fd : {ask[0], ask[1], answer[0], answer[1]})
                ::close(fd);
            ::execlp("python3", "python3", script.c_str(), database.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ask[0]);
        ::close(answer[1]);
        if (m_pid < 0) {
            ::close(ask[1]);
            ::close(answer[0]);
            return;
        }
        m_ask = ::fdopen(ask[1], "w");
        m_answer = ::fdopen(answer[0], "r");
    }
    ~Reference() {
        if (m_ask != nullptr)
            std::fclose(m_ask);
        if (m_answer != nullptr)
            std::fclose(m_answer);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // One round's seconds; false with the reason.
    bool Round(double& seconds, std::string& why) {
        char line[256] = {};
        if (m_ask == nullptr || m_answer == nullptr || std::fputs("round\n", m_ask) < 0 || std::fflush(m_ask) != 0 ||
            std::fgets(line, sizeof line, m_answer) == nullptr) {
            why = "the reference (python3) did not answer";
            return false;
        }
        char* end = nullptr;
        seconds = std::strtod(line, &end);
        if (end == line || seconds <= 0) {
            why = std::string("the reference failed: ") + line;
            return false;
        }
        return true;
    }

private:
    pid_t m_pid = -1;
    FILE* m_ask = nullptr;
    FILE* m_answer = nullptr;
};

void Run(benchmark::State& state, holletbench::BenchDatabase& database, holletbench::BenchDatabase* referenceDatabase) {
    if (!database.Ready() || (referenceDatabase != nullptr && !referenceDatabase->Ready())) {
        state.SkipWithError("no database");
        return;
    }
    std::string failure;
    std::unique_ptr<Reference> reference;
    if (referenceDatabase != nullptr) {
        const std::string script = referenceDatabase->Folder() + "/reference.py";
        std::ofstream(script) << kReference;
        reference = std::make_unique<Reference>(script, referenceDatabase->Folder() + "/Prod.db");
        // A first round warms the file and the interpreter up.
        double seconds = 0;
        reference->Round(seconds, failure);
    }
    ErrorRows table(database.Settings());
    COpenConnection token = table.GetOpenConnection();
    std::vector<double> ratios, references;
    long round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table.ClearTable(L"");
        // In turns with the reference, so that both meet the same load.
        double referenceSeconds = 0;
        if (reference && failure.empty() && reference->Round(referenceSeconds, failure))
            references.push_back(referenceSeconds);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        {
            auto inserter = table.GetBatchInserter();
            for (long i = 0; i < kRows; ++i) {
                table.ident = round;
                table.nr = i;
                table.code = static_cast<long>(i % 97);
                table.value = static_cast<float>(i) * 0.5f;
                table.AddNewRow();
            }
            inserter.Flush();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.PauseTiming();
        if (referenceSeconds > 0)
            ratios.push_back(referenceSeconds / seconds);
        if (failure.empty())
            failure = CheckRows(table, round);
        ++round;
        state.ResumeTiming();
    }
    state.counters["rows"] = double(kRows);
    // Refusals come after the rounds, so that every repetition runs as many iterations.
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    if (!reference)
        return;
    const double median = Median(references);
    const double spread = (Quartile(references, 0.75) - Quartile(references, 0.25)) / median;
    state.counters["reference_ms"] = median * 1e3;
    state.counters["reference_spread"] = spread;
    state.counters["ratio"] = Median(ratios);
    if (spread > kReferenceSpread) {
        const std::string why = "the reference was unsteady: its rounds spread " + std::to_string(spread) +
                                " of their median " + std::to_string(median * 1e3) + " ms";
        state.SkipWithError(why.c_str());
    }
}

}  // namespace batchinsert

namespace {

using batchinsert::Run;

void SqliteBatch(benchmark::State& state) {
    holletbench::BenchDatabase database;
    holletbench::BenchDatabase reference;
    Run(state, database, &reference);
}
BENCHMARK(SqliteBatch)->Unit(benchmark::kMillisecond)->Iterations(40);

void PostgresBatch(benchmark::State& state) {
    const char* target = std::getenv("SONVARA_BENCH_PG");
    if (!target || !*target) {
        state.SkipWithError("SONVARA_BENCH_PG is not set");
        return;
    }
    holletbench::BenchDatabase database(target);
    Run(state, database, nullptr);
}
BENCHMARK(PostgresBatch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
