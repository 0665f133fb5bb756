// 10 000 serial numbers of a list into a new set (SQLite, 20 100 measurements of
// direct_fixture.py, the current result holding all), goal under 1 s in one transaction. Each
// run checks the rows written (10 000, the serials' measurements and no other); the reference is
// the same 10 000 idents inserted straight into a set by the batch inserter ("reference_s"). Counters "seconds", "rows" and "ratio".
#include "archive-presentation/data-queries/DirektAbfrage.h"

#include "production-database/DatabaseReader.h"
#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "HolletBenchSupport.h"
#include "PostgresBench.h"
#include "SeaTestSupport.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The serials start at 52 in steps of two, so the last one is 52 + 2 * 9999 = 20050, still within
// the 20100 measurements. Raising kSerien needs kMessungen of at least 50 + 2 * kSerien, or the
// row check in the loop fails.
constexpr int kMessungen = 20100;
constexpr int kSerien = 10000;

void Serien(benchmark::State& state) {
    holletbench::BenchDatabase database;
    if (!database.Ready()) {
        state.SkipWithError("no database");
        return;
    }
    seatest::ScopedSeas seas;
    std::string failure;
    if (!pellionbench::SkriptFuellen(
            database.Settings(),
            "/usr/bin/python3 " + platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_DIRECT_FIXTURE)) +
                " make " + std::to_string(kMessungen),
            failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    CMainDataTable haupt(database.Settings());
    CTemporaryTable aktuell(database.Settings(), L"BenchAktuell");
    // With all measurements in the current result the restriction removes no row, but its subquery
    // is still part of the measured time.
    aktuell.ExecuteSqlCommand(L"INSERT INTO [" + aktuell.TableName() + L"] ([Ident]) SELECT [PkIdent] FROM [MainData]");
    // Every second measurement's serial.
    std::vector<std::wstring> serien;
    std::vector<long> idents;
    for (int ident = 52; static_cast<int>(serien.size()) < kSerien; ident += 2) {
        wchar_t serie[16];
        std::swprintf(serie, 16, L"D%04d", ident);
        serien.emplace_back(serie);
        idents.push_back(ident);
    }
    CTemporaryTable ziel(database.Settings(), L"DSQD");
    const auto beginn = std::chrono::steady_clock::now();
    {
        // The reference is taken once, outside the benchmark loop. Its time covers creating the
        // set, the inserts, the commit and the destruction of the set, because the clock is read
        // again only after the closing brace.
        CTemporaryTable referenz(database.Settings(), L"BenchRef");
        CTransactionScope transaktion(referenz);
        {
            // The inner block ends the inserter's life before Commit, so whatever its destructor
            // still does belongs to the transaction.
            auto inserter = referenz.GetBatchInserter();
            for (long ident : idents)
                referenz.AddNewRow(ident);
        }
        transaktion.Commit();
    }
    const double referenzSekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    double sekunden = 0;
    long zeilen = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The same target serves each run: the fill empties it first, so the row count stays 10
        // 000 instead of growing.
        zeilen = direkt_abfrage::SeriennummernEinfuegen(haupt, ziel, serien, aktuell);
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // 52 is the first listed ident and 53 lies between two listed ones, so a fill that ignores
        // the list is noticed. The check runs with the timer paused.
        if (zeilen != kSerien || ziel.Rows() != kSerien || !ziel.Contains(52) || ziel.Contains(53)) {
            state.SkipWithError("the set does not hold the 10 000 measurements of the serials");
            break;
        }
        state.ResumeTiming();
    }
    // The mean comes from the stopwatch in the loop, not from the library's timer; the test for
    // zero iterations avoids a division by zero.
    const double proLauf = state.iterations() > 0 ? sekunden / static_cast<double>(state.iterations()) : 0;
    state.counters["seconds"] = proLauf;
    state.counters["rows"] = static_cast<double>(zeilen);
    state.counters["reference_s"] = referenzSekunden;
    state.counters["ratio"] = referenzSekunden > 0 ? proLauf / referenzSekunden : 0;
}

}  // namespace

BENCHMARK(Serien)->Unit(benchmark::kMillisecond)->Iterations(5);
