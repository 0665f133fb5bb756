// One test object through the value store at steady state: 10 000 single values, 1 000 spectra
// of 4 096 lines and 200 scalar tracks of 500 points inserted, copied into a history of depth 10
// that already holds 10 objects, and averaged over it (mean). Target: under 100 ms on one core.
#include "evaluation/QEvValueStore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kValues = 10000;
constexpr int kSpectra = 1000;
constexpr unsigned kLines = 4096;
constexpr int kTracks = 200;
constexpr int kPoints = 500;

struct Object {
    std::vector<QEvSigCurve> spectra;
};

Object MakeObject(float level) {
    Object object;
    std::vector<float> lines(kLines);
    for (int s = 0; s < kSpectra; ++s) {
        for (unsigned i = 0; i < kLines; ++i)
            lines[i] = level + static_cast<float>((i * 7 + static_cast<unsigned>(s)) % 97);
        QEvSigCurve curve;
        curve.ImportData(lines.data(), kLines, 1.25f, CMeasuringUnit(CMeasuringUnit::muHertz),
                         CMeasuringUnit(CMeasuringUnit::muPascal));
        object.spectra.push_back(curve);
    }
    return object;
}

void Insert(CQEvValueStore& store, Object const& object, float level) {
    store.DismissValues();
    const CMeasuringUnit unit(CMeasuringUnit::muPascal);
    for (int k = 0; k < kValues; ++k)
        store.InsertSValue(QClavis(1 + k / 1000, 1001, 1, k % 1000, 150, 7),
                           QEvStoreSValue(level + static_cast<float>(k), 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f),
                           unit, 1);
    for (int s = 0; s < kSpectra; ++s)
        store.InsertSigCurve(QClavis(1, 2100, 1 + s / 100, s % 100, 150, 7), object.spectra[static_cast<size_t>(s)], 1);
    auto& tracks = store.TrackScalarStore();
    for (int t = 0; t < kTracks; ++t)
        for (int p = 0; p < kPoints; ++p)
            tracks.InsertValue(QClavis(1, 2001, 1, t, 152, 7), p, level + static_cast<float>(p), unit, 22,
                               SignalBase::measuring_expire_t(1), 1);
}

// A history of depth 10 that holds 10 objects already.
void FillHistory(CQEvValueStore& store, Object const& object) {
    store.SetHistoryDepth(10);
    for (int i = 0; i < 10; ++i) {
        Insert(store, object, static_cast<float>(i));
        store.CopyToHistoryStore();
    }
}

void TestObjectThroughHistory(benchmark::State& state) {
    CQEvValueStore store;
    const Object object = MakeObject(1.0f);
    FillHistory(store, object);
    float level = 0.0f;
    for (auto _ : state) {
        Insert(store, object, level += 1.0f);
        store.CopyToHistoryStore();
        benchmark::DoNotOptimize(store.AverageHistory(true, QEvValueStore::hamMean));
    }
}
BENCHMARK(TestObjectThroughHistory)->Unit(benchmark::kMillisecond);

// The three steps apart, to see where the time goes.
void Steps(benchmark::State& state) {
    CQEvValueStore store;
    const Object object = MakeObject(1.0f);
    FillHistory(store, object);
    float level = 0.0f;
    for (auto _ : state) {
        if (state.range(0) != 0)
            state.PauseTiming();
        Insert(store, object, level += 1.0f);
        if (state.range(0) == 2)
            store.CopyToHistoryStore();
        if (state.range(0) != 0)
            state.ResumeTiming();
        if (state.range(0) == 1)
            store.CopyToHistoryStore();
        if (state.range(0) == 2)
            benchmark::DoNotOptimize(store.AverageHistory(true, QEvValueStore::hamMean));
    }
}
// 0: insert, 1: copy into the history, 2: average.
BENCHMARK(Steps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
