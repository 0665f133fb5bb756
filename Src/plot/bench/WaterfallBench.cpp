// A new line of a running spectrogram (4096 values) in a pane of 1000 x 500 pixels, against the
// least such a line needs: moving the picture up one line and resampling the vector onto the
// 1000 columns. The counter "ratio_to_shift_and_resample" of the first is its time over the
// second's, both measured in the same run.

#include "plot/ui/Dib256.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "numeric/Resampling.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr unsigned kValues = 4096;
constexpr unsigned kWidth = 1000, kHeight = 500;

class BenchPane : public CnScopeWnd9 {
public:
    BenchPane() : CnScopeWnd9(0) { Direct3DVerwenden(false); }
};

std::vector<float> Spectrum() {
    std::vector<float> values(kValues);
    for (unsigned i = 0; i < kValues; ++i)
        values[i] = static_cast<float>(0.5 + 0.5 * std::sin(i * 0.01) * std::cos(i * 0.0007));
    return values;
}

// The baseline: one line up and the vector resampled onto the columns.
double ShiftAndResampleSeconds(CDib256& picture, std::vector<float> const& values, std::vector<float>& columns) {
    auto const start = std::chrono::steady_clock::now();
    picture.ShiftImage(1);
    DVL::Resamling(5, values.data(), kValues, 1, columns.data(), kWidth, 1.0f);
    benchmark::DoNotOptimize(columns.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ShiftAndResample(benchmark::State& state) {
    CDib256 picture;
    picture.Resize(kWidth, kHeight);
    std::vector<float> const values = Spectrum();
    std::vector<float> columns(kWidth);
    for (auto _ : state) {
        picture.ShiftImage(1);
        DVL::Resamling(5, values.data(), kValues, 1, columns.data(), kWidth, 1.0f);
        benchmark::DoNotOptimize(columns.data());
        benchmark::ClobberMemory();
    }
}

void NewSpectrogramLine(benchmark::State& state) {
    platform::ui::StartForTests();
    CnScope scope;
    scope.XSkalaMin = 0;
    scope.XSkalaMax = kValues;
    scope.PaneYSkalaMin[0] = 0;
    scope.PaneYSkalaMax[0] = 1;
    BenchPane pane;
    pane.Erzeugen(&scope, nullptr);  // no window: the picture alone
    pane.PaneRechteckSetzen(CRect(0, 0, kWidth + 2, kHeight + 2));
    pane.SpektrogrammModusSetzen(true);
    std::vector<float> const values = Spectrum();
    CVisDataVector vector;
    vector.CopyCurve(values.data(), kValues, 0, 1);
    CnScopeCurve curve;
    curve.Daten = &vector;
    curve.FarbIndex = 2;

    CDib256 picture;
    picture.Resize(kWidth, kHeight);
    std::vector<float> columns(kWidth);
    double line = 0, baseline = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        pane.NeueSpektrogrammZeile(&curve);
        line += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        baseline += ShiftAndResampleSeconds(picture, values, columns);
        state.ResumeTiming();
    }
    curve.Daten = nullptr;
    state.counters["ratio_to_shift_and_resample"] = baseline > 0 ? line / baseline : 0;
}

}  // namespace

BENCHMARK(ShiftAndResample);
BENCHMARK(NewSpectrogramLine);
