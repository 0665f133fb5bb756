// The statistics wizard's run: 20 characteristics of 10 000 values each queried from a fresh
// SQLite file and summarised (target under 2 s); the same run times Python's sqlite3 reading the
// same rows and numpy summarising them (counters "python_s" and "ratio"). Each run must give
// every characteristic its 10 000 values and numpy's mean and σ, else the benchmark stops.
// Classes: a million values into 100 classes (target under 50 ms), against a plain counting
// loop over the same values (counter "ratio"); the classes must agree.

#include "archive-presentation/statistics/StatistikWizardDaten.h"

#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/BenchRounds.h"

#include "HolletBenchSupport.h"
#include "PostgresBench.h"
#include "SeaTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The fixture script has to match both counts: a characteristic whose reference row count differs
// from kMessungen refuses the benchmark, and kKennwerte sets how many result triples are read from
// the script's output.
constexpr int kMessungen = 10000;
constexpr int kKennwerte = 20;

// Cuts out what stands between "Database=" (9 characters) and the next semicolon:
// "A=1;Database=/tmp/x.db;B=2" gives "/tmp/x.db". Without a closing semicolon, substr clips the
// oversized length and the rest of the text is taken; without the key the result is empty.
std::string SqlitePfad(const CString& connection) {
    const std::wstring text = connection.GetString();
    const size_t start = text.find(L"Database=");
    if (start == std::wstring::npos)
        return {};
    const size_t end = text.find(L';', start);
    return platform::WideToUtf8(text.substr(start + 9, end - start - 9));
}

void AbfragenUndZusammenfassen(benchmark::State& state) {
    seatest::ScopedSeas seas;
    holletbench::BenchDatabase database;
    if (!database.Ready()) {
        state.SkipWithError("no SQLite database");
        return;
    }
    std::string failure;
    const std::string fixture =
        "/usr/bin/python3 " + platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE));
    // The rows must be in the database before the reference runs, because it reads them back from
    // the same file.
    if (!pellionbench::SkriptFuellen(database.Settings(), fixture + " bench", failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::string ausgabe;
    if (platform::testing::RunCommand(
            fixture + " bench-reference " +
                platform::testing::ShellQuoted(SqlitePfad(database.Settings().ConnectionString())),
            ausgabe) != 0) {
        state.SkipWithError("the Python reference failed");
        return;
    }
    std::istringstream in(ausgabe);
    double python = 0;
    in >> python;
    // The script prints its seconds first, then count, mean and σ for each characteristic. Output
    // that ends early leaves n at 0, so the count check below refuses it as well.
    std::vector<double> mittel(kKennwerte), sigma(kKennwerte);
    for (int k = 0; k < kKennwerte; ++k) {
        int n = 0;
        in >> n >> mittel[size_t(k)] >> sigma[size_t(k)];
        if (n != kMessungen) {
            state.SkipWithError("the Python reference did not read every row");
            return;
        }
    }
    CStatistikWizardDaten daten;
    daten.DatenbankAnbinden(database.Settings(), [](CTemporaryTable& table) {
        for (long i = 1; i <= kMessungen; ++i)
            table.AddNewRow(i);
        return kMessungen;
    });
    for (int k = 0; k < kKennwerte; ++k) {
        // The names run from B0 to B19. Their order in the list must be that of the reference
        // output, since the check after each run walks both with the same index.
        CStatistikKennwert c(
            CQuinterMFC(CString(("B" + std::to_string(k)).c_str()), L"Mic", L"Gear", L"Spektrum", L"RMS", L""));
        daten.kennwerte.push_back(c);
    }
    int boxen = 0;
    // Answers message boxes with their default, so that an error message cannot hold up the run,
    // and counts them. The hook refers to the local boxen, so the previous hook must be put back
    // before the function returns.
    const auto vorher = platform::SetMessageBoxHook([&boxen](CString const&, CString const&, UINT typ) {
        ++boxen;
        return platform::DefaultMessageBoxAnswer(typ);
    });
    double sekunden = 0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        daten.Auswerten();
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        int k = 0;
        for (const CStatistikKennwert& c : daten.kennwerte) {
            // The tolerance is relative: a reference mean of 50 allows a deviation of 0.005.
            if (c.werteZeit->NPaare() != unsigned(kMessungen) ||
                std::fabs(c.mittelwert - mittel[size_t(k)]) > 1e-4 * std::fabs(mittel[size_t(k)]) ||
                std::fabs(c.standardAbw - sigma[size_t(k)]) > 1e-4 * sigma[size_t(k)])
                loopFailure.Note("a characteristic lacks values or numpy's statistics");
            ++k;
        }
        if (boxen != 0)
            loopFailure.Note("the run showed a message");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    platform::SetMessageBoxHook(vorher);
    // The average covers Auswerten alone, without the checks. A ratio below 1 means the wizard was
    // faster than Python.
    const double proLauf = state.iterations() > 0 ? sekunden / double(state.iterations()) : 0;
    state.counters["seconds"] = proLauf;
    state.counters["python_s"] = python;
    state.counters["ratio"] = python > 0 ? proLauf / python : 0;
}
BENCHMARK(AbfragenUndZusammenfassen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Klassieren(benchmark::State& state) {
    constexpr unsigned kWerte = 1000000;
    constexpr unsigned kKlassen = 100;
    CStatistikWizardDaten daten;
    CStatistikKennwert c;
    c.KurvenAnlegen();
    c.werteIndex->Resize(kWerte);
    // The fixed seed repeats the same values in every run. The interval 20 to 80 set below is the
    // mean ± 3σ, so roughly 0.3 % of the values fall outside and exercise the leaving out.
    std::mt19937 zufall(141);
    std::normal_distribution<float> verteilung(50.0f, 10.0f);
    for (unsigned i = 0; i < kWerte; ++i)
        c.werteIndex->SetAt(i, verteilung(zufall));
    c.werteIndex->SetXMinMax(0, float(kWerte));
    daten.kennwerte.push_back(c);
    daten.intervallStart = 20;
    daten.intervallEnde = 80;
    daten.KlassenEinteilen(int(kKlassen));
    // push_back stored a copy and the classes were divided on the list's element, so the histogram
    // is read from there and not from c.
    CStatistikKennwert& k = daten.kennwerte.front();
    // The reference: a plain loop counting the same bins.
    const double start = k.werteHistogramm->XMin(), ende = k.werteHistogramm->XMax();
    // KlassenEinteilen only promises about the requested number of classes, so the loop takes the
    // real count and bounds from the histogram.
    const unsigned klassen = k.werteHistogramm->DLen();
    std::vector<double> referenz(klassen);
    const auto r0 = std::chrono::steady_clock::now();
    const float* werte = k.werteIndex->FData();
    for (unsigned i = 0; i < kWerte; ++i) {
        const double v = werte[i];
        if (v < start || v > ende)
            continue;
        // With 100 classes over 20 to 80, the value 50 gives 30 * 100 / 60 = 50, class 50. The
        // value 80 gives 100, which the minimum below moves into the closed last class, 99.
        const double b = std::floor((v - start) * klassen / (ende - start));
        // Each value counts 100 / 1000000 = 0.0001 percent of all values, including those outside,
        // so the classes add up to slightly less than 100.
        referenz[size_t(std::min(b, double(klassen - 1)))] += 100.0 / kWerte;
    }
    const double referenzSekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
    double sekunden = 0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        float maxProzent = 0;
        daten.VerteilungenBerechnen(maxProzent);
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(maxProzent);
        state.PauseTiming();
        // Comparing after every round also catches a round that adds to the previous one's
        // classes. The tolerance of 0.001 percent equals ten values, room for rounding at the
        // class edges.
        for (unsigned i = 0; i < klassen; ++i)
            if (std::fabs((*k.werteHistogramm)[int(i)] - referenz[i]) > 1e-3)
                loopFailure.Note("the classes differ from the counting loop");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    const double proLauf = state.iterations() > 0 ? sekunden / double(state.iterations()) : 0;
    state.counters["seconds"] = proLauf;
    state.counters["loop_s"] = referenzSekunden;
    // The counting loop was timed once, before the rounds, so this sets an average against a
    // single pass.
    state.counters["ratio"] = referenzSekunden > 0 ? proLauf / referenzSekunden : 0;
}
BENCHMARK(Klassieren)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
