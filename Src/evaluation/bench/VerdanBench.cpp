// One test object through the value store at steady state: 10 000 single values, 1 000 spectra
// of 4 096 lines and 200 scalar tracks of 500 points inserted, copied into a history of depth 10
// that already holds 10 objects, and averaged over it (mean). Target: under 100 ms on one core.
// Against the same values kept in a plain ring of 10 objects and averaged there, in turns; the
// store's means are checked against the plain ones.
#include "evaluation/QEvValueStore.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kValues = 10000;
constexpr int kSpectra = 1000;
constexpr unsigned kLines = 4096;
constexpr int kTracks = 200;
constexpr int kPoints = 500;
constexpr unsigned kDepth = 10;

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

// A history of depth 10 that holds 10 objects already, of levels 0 to 9.
void FillHistory(CQEvValueStore& store, Object const& object) {
    store.SetHistoryDepth(kDepth);
    for (unsigned i = 0; i < kDepth; ++i) {
        Insert(store, object, static_cast<float>(i));
        store.CopyToHistoryStore();
    }
}

// The reference: the object's values, its spectra's lines and its tracks' points side by side in
// a plain ring of the last 10 objects, averaged line by line.
class PlainHistory {
public:
    static constexpr size_t kFloats = kValues + size_t{kSpectra} * kLines + size_t{kTracks} * kPoints;

    PlainHistory() : m_objects(kDepth, std::vector<float>(kFloats)), m_mean(kFloats) {}
    void Insert(Object const& object, float level) {
        float* slot = m_objects[m_next].data();
        m_next = (m_next + 1) % kDepth;
        m_count = std::min(m_count + 1, kDepth);
        for (int k = 0; k < kValues; ++k)
            *slot++ = level + static_cast<float>(k);
        for (QEvSigCurve const& curve : object.spectra) {
            std::memcpy(slot, curve.data(), kLines * sizeof(float));
            slot += kLines;
        }
        for (int t = 0; t < kTracks; ++t)
            for (int p = 0; p < kPoints; ++p)
                *slot++ = level + static_cast<float>(p);
    }
    void Average() {
        std::fill(m_mean.begin(), m_mean.end(), 0.0f);
        for (unsigned o = 0; o < m_count; ++o) {
            float const* values = m_objects[o].data();
            for (size_t i = 0; i < kFloats; ++i)
                m_mean[i] += values[i];
        }
        for (float& mean : m_mean)
            mean /= static_cast<float>(m_count);
    }
    float SingleValue(int k) const { return m_mean[static_cast<size_t>(k)]; }
    float Line(int spectrum, unsigned line) const {
        return m_mean[kValues + static_cast<size_t>(spectrum) * kLines + line];
    }
    float Point(int track, int point) const {
        return m_mean[kValues + size_t{kSpectra} * kLines + static_cast<size_t>(track) * kPoints +
                      static_cast<size_t>(point)];
    }

private:
    std::vector<std::vector<float>> m_objects;
    std::vector<float> m_mean;
    unsigned m_next = 0;
    unsigned m_count = 0;
};

bool Near(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b)); }

// The store's means of a few single values, spectral lines and track points against the plain
// ones; an empty text when they agree, else what differs.
std::string HistoryDiffers(CQEvValueStore& store, PlainHistory const& plain) {
    for (int k : {0, 999, 1000, kValues - 1}) {
        auto const found = store.SingleValueMap().find(QClavis(1 + k / 1000, 1001, 1, k % 1000, 150, 7));
        if (found == store.SingleValueMap().end() || !Near(found->second.Value, plain.SingleValue(k)))
            return "the mean of single value " + std::to_string(k);
    }
    for (int s : {0, kSpectra - 1}) {
        auto const found = store.SigCurveLimitMap().find(QClavis(1, 2100, 1 + s / 100, s % 100, 150, 7));
        float const* lines = found == store.SigCurveLimitMap().end() ? nullptr : found->second.CurveData();
        if (lines == nullptr || found->second.size() != kLines || !Near(lines[0], plain.Line(s, 0)) ||
            !Near(lines[kLines - 1], plain.Line(s, kLines - 1)))
            return "the mean of spectrum " + std::to_string(s);
    }
    auto const& tracks = store.TrackScalarStore().ValueMap();
    auto const track = tracks.find(store.TrackScalarStore().KeyOfQuinter(QClavis(1, 2001, 1, kTracks - 1, 152, 7)));
    if (track == tracks.end() || track->second.Points().size() != size_t{kPoints} ||
        !Near(track->second.Points().at(5).Value, plain.Point(kTracks - 1, 5)))
        return "the mean of the last track";
    return {};
}

void TestObjectThroughHistory(benchmark::State& state) {
    constexpr double kMostSpread = 1.5;
    const platform::testing::Refusals refusals("TestObjectThroughHistory");
    if (refusals.Earlier(state))
        return;
    CQEvValueStore store;
    const Object object = MakeObject(1.0f);
    FillHistory(store, object);
    PlainHistory plain;
    for (unsigned i = 0; i < kDepth; ++i)
        plain.Insert(object, static_cast<float>(i));
    platform::testing::PairedRounds rounds;
    float level = static_cast<float>(kDepth) - 1.0f;
    for (auto _ : state) {
        level += 1.0f;
        double const through = platform::testing::TimedSeconds([&] {
            Insert(store, object, level);
            store.CopyToHistoryStore();
            // False when a store has no history to average (the curve tracks here): the means are
            // checked below.
            benchmark::DoNotOptimize(store.AverageHistory(true, QEvValueStore::hamMean));
        });
        double const reference = platform::testing::TimedSeconds([&] {
            plain.Insert(object, level);
            plain.Average();
        });
        rounds.Add(through, reference);
    }
    state.counters["store_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["plain_ms"] = rounds.MedianReference() * 1e3;
    state.counters["of_plain"] = rounds.Ratio();
    state.counters["plain_spread"] = rounds.ReferenceSpread();
    std::string const differs = HistoryDiffers(store, plain);
    if (!differs.empty())
        refusals.Refuse(state, differs + " differs from the plain history's");
    else
        refusals.RefuseUnsteady(state, "the plain history's rounds", rounds.ReferenceSpread(), kMostSpread);
}
BENCHMARK(TestObjectThroughHistory)->Unit(benchmark::kMillisecond)->Iterations(15)->Apply(platform::testing::OneFigure);

// The three steps apart, to see where the time goes; the store's means are checked afterwards
// against the plain history of the same objects.
void Steps(benchmark::State& state) {
    const platform::testing::Refusals refusals("Steps/" + std::to_string(state.range(0)));
    if (refusals.Earlier(state))
        return;
    CQEvValueStore store;
    const Object object = MakeObject(1.0f);
    FillHistory(store, object);
    float level = static_cast<float>(kDepth) - 1.0f;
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
    if (state.range(0) == 0)
        store.CopyToHistoryStore();
    store.AverageHistory(true, QEvValueStore::hamMean);
    // Copied in every round (1, 2) the history holds the last ten levels; else the first nine after
    // level 0 and the last one.
    PlainHistory plain;
    for (unsigned i = 0; i < kDepth; ++i)
        plain.Insert(object, state.range(0) != 0 ? level - static_cast<float>(kDepth - 1 - i)
                             : i + 1 < kDepth    ? static_cast<float>(i + 1)
                                                 : level);
    plain.Average();
    std::string const differs = HistoryDiffers(store, plain);
    if (!differs.empty())
        refusals.Refuse(state, differs + " differs from the plain history's");
}
// 0: insert, 1: copy into the history, 2: average.
BENCHMARK(Steps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Apply(platform::testing::OneFigure);

}  // namespace
