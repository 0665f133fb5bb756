// The spectrogram window's colour map. Target: 1 000 spectra of 4 096 points rendered into
// 1 000 x 800 pixels (BM_SpectrogramRender, one column checked against the resampled curve)
// in at most twice the resampling of those spectra onto 800 points alone
// (BM_SpectrogramResampleAlone).

#include "spectrogram-3d/ui/SpectrogramWnd.h"

#include "legacy/ResampleTool4SigCurve.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "ResampleCheck.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr unsigned kRenderSpectra = 1000;
constexpr unsigned kRenderPoints = 4096;
constexpr int kWidth = 1000;
constexpr int kHeight = 800;

std::unique_ptr<CSigCurveArray> RenderSpectra() {
    auto array = std::make_unique<CSigCurveArray>(static_cast<int>(kRenderSpectra));
    array->Expandieren(kRenderSpectra);
    for (unsigned row = 0; row < kRenderSpectra; ++row) {
        CSigCurveExt curve(kRenderPoints);
        for (unsigned i = 0; i < kRenderPoints; ++i)
            curve.SetAt(i, 40.0f + 30.0f * static_cast<float>(std::sin(0.003 * i * (1.0 + 0.002 * row))));
        curve.SetXMinMax(0.0F, 5000.0F);
        curve.ResetVMinMax();
        curve.Date(static_cast<float>(row));
        array->KurveSetzen(row, &curve);
    }
    array->TBereich(0.0f, static_cast<float>(kRenderSpectra), 1.0f);
    return array;
}

void BM_SpectrogramRender(benchmark::State& state) {
    auto const spectra = RenderSpectra();
    CSpectrogramWnd window;
    window.Resize(kWidth, kHeight, false);
    window.SetDataArray(spectra.get());
    window.SetData(0);
    for (auto _ : state) {
        window.Render(0);
        benchmark::DoNotOptimize(window.Row(0));
    }
    // Column 500 (t 500) against the curve resampled onto the 800 rows.
    CResampleTool4SigCurve tool;
    CSigCurveExt target(static_cast<unsigned>(kHeight));
    tool.Resample1d(spectra->Kurve(500), &target, 0);
    for (int row = 0; row < kHeight; ++row)
        if (*window.Pixel(500, row) != CSpectrogramWnd::ColourIndex(target[row], window.ZFrom(), window.ZSpan())) {
            state.SkipWithError("a pixel is not the colour of its sample");
            break;
        }
}
BENCHMARK(BM_SpectrogramRender)->Unit(benchmark::kMillisecond);

void BM_SpectrogramResampleAlone(benchmark::State& state) {
    auto const spectra = RenderSpectra();
    CResampleTool4SigCurve tool;
    CSigCurveExt target(static_cast<unsigned>(kHeight));
    for (auto _ : state) {
        for (unsigned row = 0; row < kRenderSpectra; ++row)
            tool.Resample1d(spectra->Kurve(row), &target, 0);
        benchmark::DoNotOptimize(target.FData());
    }
    // The last spectrum resampled, at its place along the spectrum.
    CSigCurve const* last = spectra->Kurve(kRenderSpectra - 1);
    if (!trivolt_bench::WithinItsSource(last->FData(), last->DLen(), target.FData(), static_cast<size_t>(kHeight)))
        state.SkipWithError("the resampled spectrum does not follow its curve");
}
BENCHMARK(BM_SpectrogramResampleAlone)->Unit(benchmark::kMillisecond);

}  // namespace
