// One learning pass of the learn store at the end of a measurement: 10 000 single values and
// 500 spectra of 4 096 lines, every quantity learning without end with time constant 20.
// Target: under 20 ms on one core.
#include "evaluation/QEvLearnStore.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int kLearnValues = 10000;
constexpr int kLearnSpectra = 500;
constexpr unsigned kLearnLines = 4096;

// A parameter database whose learn procedure 1 learns endlessly with time constant 20.
void LearnBenchDatabase() {
    static CSeaBase seas;
    seas.InitMemoryOnly();
    const auto path = std::filesystem::temp_directory_path() / "learn-bench.lake";
    std::ofstream(path) << "<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\nCandidateDbVersion: 12\n"
                           "<TLearnProcedures>: {\n\t1 -1 0 20 Endless\n}\n";
    CParameterLake::Lake().read(CString(path.c_str()));
    CQtParamInstance().ReadTablesFromCandidateLake();
    std::filesystem::remove(path);
}

void LearnBenchFill(CQEvValueStore& store) {
    const CMeasuringUnit unit(CMeasuringUnit::muPascal);
    for (int k = 0; k < kLearnValues; ++k)
        store.InsertSValue(QClavis(1, 1001, 1 + k / 1000, k % 1000, 150, 7),
                           QEvStoreSValue(static_cast<float>(k % 113), 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f),
                           unit, 1);
    std::vector<float> lines(kLearnLines);
    for (int s = 0; s < kLearnSpectra; ++s) {
        for (unsigned i = 0; i < kLearnLines; ++i)
            lines[i] = 1.0f + static_cast<float>((i * 7 + static_cast<unsigned>(s)) % 97);
        QEvSigCurve curve;
        curve.ImportData(lines.data(), kLearnLines, 1.25f, CMeasuringUnit(CMeasuringUnit::muHertz), unit);
        store.InsertSigCurve(QClavis(1, 2100, 1 + s / 100, s % 100, 170, 7), curve, 1);
    }
    store.validated();
}

void Learn(benchmark::State& state) {
    const platform::testing::Refusals refusals("Learn");
    if (refusals.Earlier(state))
        return;
    LearnBenchDatabase();
    CQEvValueStore values;
    LearnBenchFill(values);
    CQEvLearnStore store(values, 1);
    // The first pass creates the learned items and shapes the learned curves.
    if (store.Learn(1, QEval::seMeasurementEnd) != unsigned(kLearnValues + kLearnSpectra)) {
        refusals.RefuseBeforeRounds(state, "not every value learned");
        return;
    }
    unsigned learned = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(learned = store.Learn(1, QEval::seMeasurementEnd));
    state.counters["learned"] = learned;
    if (learned != unsigned(kLearnValues + kLearnSpectra))
        refusals.Refuse(state, "a later pass did not learn every value");
}
BENCHMARK(Learn)->Unit(benchmark::kMillisecond)->Apply(platform::testing::OneFigure);

}  // namespace
