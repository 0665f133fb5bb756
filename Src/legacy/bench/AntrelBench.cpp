// The viewers' loads: 1000 spectra of 4096 points learned and the widened limit formed (target
// 0.2 s), and the statistics of a set of 20 arrays of 200 curves of 512 points (target 0.5 s).
// Each run's results are compared with the numpy model's (testdata/make_bench_reference.py);
// a mismatch or a run slower than its target marks the benchmark as failed.

#include "legacy/KurvenLernWerkzeug.h"
#include "legacy/SigCurveAssistent4Sca.h"
#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kPoints = 4096;
constexpr int kSpectra = 1000;
constexpr unsigned kArrays = 20;
constexpr unsigned kCurves = 200;
constexpr unsigned kWidth = 512;

// The first call parses the file, later ones return the same map. Each line is a field name
// followed by its numbers, and lines that repeat a name extend that field. A file that cannot be
// opened leaves the map empty, and the at() calls of the checks then throw.
std::map<std::string, std::vector<float>> const& Model() {
    static std::map<std::string, std::vector<float>> const fields = [] {
        std::map<std::string, std::vector<float>> f;
        std::ifstream in(platform::testing::TreePath(ANTREL_TESTDATA "/bench_reference.txt"));
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string name;
            words >> name;
            for (double v; words >> v;)
                f[name].push_back(static_cast<float>(v));
        }
        return f;
    }();
    return fields;
}

// The tolerance is 1e-4 absolute for expected values up to 1 in magnitude and relative above that:
// an expected 50 allows 0.005. The comparison is written negated so that a NaN result counts as a
// mismatch.
bool Matches(float const* got, std::vector<float> const& expected, size_t n) {
    if (expected.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(got[i] - expected[i]) <= 1e-4f * std::max(1.0f, std::fabs(expected[i]))))
            return false;
    return true;
}

// Spectrum k: exact binary fractions, so that the model sees the same inputs.
std::vector<CSigCurve> Spectra() {
    std::vector<CSigCurve> spectra;
    for (int k = 0; k < kSpectra; ++k) {
        CSigCurve c(kPoints);
        // Spectrum 4 at point 10 gives (70 + 52) % 101 = 21, times 0.125 is 2.625, plus 4 % 3 = 1
        // makes 3.625. No sample exceeds 14.5.
        for (unsigned i = 0; i < kPoints; ++i)
            c.SetAt(i, static_cast<float>((i * 7 + unsigned(k) * 13) % 101) * 0.125f + static_cast<float>(k % 3));
        c.SetXMinMax(0, static_cast<float>(kPoints));
        spectra.push_back(c);
    }
    return spectra;
}

// The whole of run is timed, its comparison with the model included. The slowest single iteration
// is held against the target, not the average, so one slow run is enough to fail.
template <class Run>
void Timed(benchmark::State& state, double target, Run run) {
    double slowest = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!run()) {
            // SkipWithError does not leave the loop by itself, hence the return.
            state.SkipWithError("results differ from the model's");
            return;
        }
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_s"] = slowest;
    state.counters["target_s"] = target;
    if (slowest > target)
        state.SkipWithError("slower than the target");
}

void BM_LearnSpectraAndFormLimit(benchmark::State& state) {
    std::vector<CSigCurve> const spectra = Spectra();
    Timed(state, 0.2, [&] {
        // A new tool for every iteration, so that each learns all spectra from the start; the
        // spectra themselves are made once, outside the timing.
        CKurvenLernWerkzeug tool;
        tool.Vorlage(&spectra[0]);
        tool.Neustart(-1);
        for (CSigCurve const& c : spectra)
            tool.NeueMessung(&c);
        tool.Bildungsregel(1, 2, 5);
        if (tool.GrenzeBilden() != 1)
            return false;
        benchmark::DoNotOptimize(tool.Grenzkurve()->FData());
        return Matches(tool.Mittelwert()->FData(), Model().at("learn.mean"), kPoints) &&
               Matches(tool.Grenzkurve()->FData(), Model().at("learn.limit"), kPoints);
    });
}
BENCHMARK(BM_LearnSpectraAndFormLimit)->Unit(benchmark::kMillisecond);

std::vector<std::unique_ptr<CSigCurveArray>> Set() {
    std::vector<std::unique_ptr<CSigCurveArray>> arrays;
    for (unsigned a = 0; a < kArrays; ++a) {
        auto array = std::make_unique<CSigCurveArray>(kCurves);
        array->Expandieren(kCurves);
        for (unsigned j = 0; j < kCurves; ++j) {
            CSigCurveExt c(kWidth);
            // Array 1, curve 2, point 30 gives (90 + 10 + 11) % 97 = 14, times 0.25 is 3.5.
            for (unsigned x = 0; x < kWidth; ++x)
                c.SetAt(x, static_cast<float>((x * 3 + j * 5 + a * 11) % 97) * 0.25f);
            c.SetXMinMax(0, static_cast<float>(kWidth));
            c.ResetVMinMax();
            // Dates step by 1 within an array and by 0.04 between arrays, so the 20 arrays
            // interleave: curve 0 lies at 0 in the first and at 0.76 in the last.
            c.Date(static_cast<float>(j) + static_cast<float>(a) * 0.04f);
            array->KurveSetzen(j, &c);
        }
        array->TBereich(array->Kurve(0)->Date(), array->Kurve(kCurves - 1)->Date(), 0);
        arrays.push_back(std::move(array));
    }
    return arrays;
}

bool SetMatches(CSigCurveArray const& mean, CSigCurveArray const& maximum) {
    if (mean.ALen() != static_cast<unsigned>(Model().at("sca.count").at(0)))
        return false;
    // The model holds only the curves whose indices stand in sca.picked; index 7 is looked up as
    // sca.date7, sca.mean7 and sca.max7. Dates must agree exactly, samples within the tolerance of
    // Matches.
    for (float picked : Model().at("sca.picked")) {
        std::string g = std::to_string(static_cast<int>(picked));
        unsigned i = static_cast<unsigned>(picked);
        if (mean.Kurve(i)->Date() != Model().at("sca.date" + g).at(0) ||
            !Matches(mean.Kurve(i)->FData(), Model().at("sca.mean" + g), kWidth) ||
            !Matches(maximum.Kurve(i)->FData(), Model().at("sca.max" + g), kWidth))
            return false;
    }
    return true;
}

void BM_StatisticsOfASet(benchmark::State& state) {
    std::vector<std::unique_ptr<CSigCurveArray>> const arrays = Set();
    Timed(state, 0.5, [&] {
        CObList list;
        // The list gets bare pointers while the vector keeps ownership, so each iteration works on
        // the same arrays.
        for (auto const& a : arrays)
            list.AddTail(a.get());
        CSigCurveAssistent4Sca tool;
        CSigPairs grid;
        if (!tool.ScaOperationVorbereiten(list, grid, false))
            return false;
        CSigCurveArray mean, square, minimum, maximum;
        // All four statistics are part of the measured load, but the square mean and the minimum
        // need only report success; their values are not compared.
        bool done = tool.ScaMittelwert(list, grid, &mean) && tool.ScaQuadratMittel(list, grid, &square) &&
                    tool.ScaMinimum(list, grid, &minimum) && tool.ScaMaximum(list, grid, &maximum);
        return done && SetMatches(mean, maximum);
    });
}
BENCHMARK(BM_StatisticsOfASet)->Unit(benchmark::kMillisecond);

}  // namespace
