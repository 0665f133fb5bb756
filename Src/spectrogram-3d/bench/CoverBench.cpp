// The cover spectrogram's area sum. Target: the sum inside an area over 1 000 spectra of 2 048
// points (BM_CoverAreaSum, the result checked against a plain sum of the same bins) in at most
// 1.5 times a plain loop over those bins alone (BM_CoverAreaPlainLoop).

#include "spectrogram-3d/ui/GArrayVisualizer.h"
#include "spectrogram-3d/ui/GCoverSpektro.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "module-framework/ModuleMaker.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/FileSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CoverBenchVisualizer : public CGArrayVisualizer {
    DECLARE_DYNCREATE(CoverBenchVisualizer)
};
IMPLEMENT_DYNCREATE(CoverBenchVisualizer, CGArrayVisualizer)

namespace {

CModuleRegister g_coverVisualizer(RUNTIME_CLASS(CoverBenchVisualizer), L"CoverBenchVisualizer");

constexpr unsigned kSpectra = 1000;
constexpr unsigned kPoints = 2048;

std::unique_ptr<CSigCurveArray> CoverSpectra() {
    auto array = std::make_unique<CSigCurveArray>(static_cast<int>(kSpectra));
    array->Expandieren(kSpectra);
    for (unsigned row = 0; row < kSpectra; ++row) {
        CSigCurveExt curve(kPoints);
        for (unsigned i = 0; i < kPoints; ++i)
            curve.SetAt(i, 1.0F + static_cast<float>((i * 7 + row) % 13));
        curve.SetXMinMax(0.0F, static_cast<float>(kPoints));
        curve.ResetVMinMax();
        curve.Date(static_cast<float>(row));
        array->KurveSetzen(row, &curve);
    }
    return array;
}

// The band of spectrum `row`: centre 400 + row / 4, half-width 300 (exact in float); the bins
// nearest to its edges and those between.
void Band(unsigned row, unsigned& first, unsigned& last) {
    first = static_cast<unsigned>(std::floor(100.0 + row / 4.0 + 0.5));
    last = static_cast<unsigned>(std::floor(700.0 + row / 4.0 + 0.5));
}

struct CoverPage {
    CoverPage() {
        sea.Create();
        // The sections file of this run, in a temporary folder.
        sea.LookupSetString(L"C-KurvenSeeName", platform::FromNativePath(file.string()));
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.Create(L"L1", nullptr);
        visualizer = dynamic_cast<CGArrayVisualizer*>(page.CreateSubModule(L"CoverBenchVisualizer", L"V", L"V", 12));
        if (visualizer != nullptr)
            cover = dynamic_cast<CGCoverSpektro*>(visualizer->CreateSubModule(L"CGCoverSpektro", L"C", L"C", 12));
    }
    ~CoverPage() {
        page.PreDestroy();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sonvara-cover-bench-" + std::to_string(getpid()));
    std::filesystem::path file = (std::filesystem::create_directories(folder), folder / "sections.sea");
    CResourceSea sea;
    CLayoutViewContainer page;
    CGArrayVisualizer* visualizer = nullptr;
    CGCoverSpektro* cover = nullptr;
};

double PlainSum(CSigCurveArray const& spectra) {
    double total = 0.0;
    for (unsigned row = 0; row < kSpectra; ++row) {
        unsigned first = 0, last = 0;
        Band(row, first, last);
        float const* v = spectra.Kurve(row)->FData();
        float sum = 0.0F;
        for (unsigned i = first; i <= last; ++i)
            sum += v[i];
        total += sum;
    }
    return total;
}

void BM_CoverAreaSum(benchmark::State& state) {
    auto spectra = CoverSpectra();
    CoverPage page;
    if (page.cover == nullptr) {
        state.SkipWithError("no cover");
        return;
    }
    page.visualizer->PlotSigCurveArray(spectra.get(), nullptr);
    page.cover->SetValuesInDb(false);
    // A straight band rising a quarter bin per spectrum, to a point past the last spectrum.
    page.cover->NeuerPunkt(0.0F, 400.0F, 300.0F);
    page.cover->NeuerPunkt(1024.0F, 656.0F, 300.0F);
    for (auto _ : state) {
        page.cover->ErgebnisBerechnen();
        benchmark::DoNotOptimize(page.cover->Ergebnis());
    }
    double const expected = PlainSum(*spectra);
    if (std::fabs(page.cover->Ergebnis() - expected) > 1e-4 * expected)
        state.SkipWithError("the area sum is not the sum of its bins");
}
BENCHMARK(BM_CoverAreaSum)->Unit(benchmark::kMillisecond);

void BM_CoverAreaPlainLoop(benchmark::State& state) {
    auto const spectra = CoverSpectra();
    double sum = 0.0;
    for (auto _ : state) {
        sum = PlainSum(*spectra);
        benchmark::DoNotOptimize(sum);
    }
    // The same bins summed in double, point by point.
    double expected = 0.0;
    for (unsigned row = 0; row < kSpectra; ++row) {
        unsigned first = 0, last = 0;
        Band(row, first, last);
        for (unsigned i = first; i <= last; ++i)
            expected += static_cast<double>(spectra->Kurve(row)->FData()[i]);
    }
    if (!(std::fabs(sum - expected) <= 1e-4 * std::fabs(expected)) || expected == 0.0)
        state.SkipWithError("the plain loop's sum is not the sum of its bins");
}
BENCHMARK(BM_CoverAreaPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
