// The array manager and the visualiser. Targets:
// - 500 spectra of 4 096 points, every other one of 2 048, brought to one length by the manager
//   (BM_BringToOneLength, lengths checked) at most 1.3 times the resampling of those rows alone
//   (BM_ResampleRowsAlone);
// - a section moved by an arrow key (BM_SectionByArrowKey, the plots of both sections on the
//   page) at most 1/20 of BM_BringToOneLength.

#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "legacy/ResampleTool4SigCurve.h"

#include "module-framework/ModuleMaker.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "Bellcove/ResourceSea.h"

#include "ResampleCheck.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

// The visualiser is only a base class: the benchmark makes it by this name.
class BenchVisualizer : public CGArrayVisualizer {
    DECLARE_DYNCREATE(BenchVisualizer)
};
IMPLEMENT_DYNCREATE(BenchVisualizer, CGArrayVisualizer)

namespace {

CModuleRegister g_visualizer(RUNTIME_CLASS(BenchVisualizer), L"BenchVisualizer");

constexpr unsigned kRows = 500;
constexpr unsigned kLong = 4096;
constexpr unsigned kShort = 2048;

std::unique_ptr<CSigCurveArray> Spectra() {
    auto array = std::make_unique<CSigCurveArray>(static_cast<int>(kRows));
    array->Expandieren(kRows);
    for (unsigned row = 0; row < kRows; ++row) {
        unsigned const n = row % 2 == 0 ? kLong : kShort;
        CSigCurveExt curve(n);
        for (unsigned i = 0; i < n; ++i)
            curve.SetAt(i, static_cast<float>(std::sin(0.01 * i + row)));
        curve.SetXMinMax(0.0F, 5000.0F);
        curve.ResetVMinMax();
        curve.Date(static_cast<float>(row));
        array->KurveSetzen(row, &curve);
    }
    return array;
}

bool AllOfLength(CSigCurveArray const& array, unsigned n) {
    for (unsigned row = 0; row < array.ALen(); ++row)
        if (array.Kurve(row) == nullptr || array.Kurve(row)->DLen() != n)
            return false;
    return true;
}

struct Page {
    Page() {
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.Create(L"L1", nullptr);
        manager = dynamic_cast<CGArrayManager*>(page.CreateSubModule(L"CGArrayManager", L"M", L"M", 12));
        visualizer = dynamic_cast<CGArrayVisualizer*>(page.CreateSubModule(L"BenchVisualizer", L"V", L"V", 12));
        first = dynamic_cast<CGSigCurvePlot*>(page.CreateSubModule(L"CGSigCurvePlot", L"P1", L"P1", 12));
        second = dynamic_cast<CGSigCurvePlot*>(page.CreateSubModule(L"CGSigCurvePlot", L"P2", L"P2", 12));
    }
    ~Page() { page.PreDestroy(); }
    CResourceSea sea;
    CLayoutViewContainer page;
    CGArrayManager* manager = nullptr;
    CGArrayVisualizer* visualizer = nullptr;
    CGSigCurvePlot* first = nullptr;
    CGSigCurvePlot* second = nullptr;
};

void BM_BringToOneLength(benchmark::State& state) {
    auto const spectra = Spectra();
    Page page;
    CGArrayManager* manager = page.manager;
    std::unique_ptr<CSigCurveArray> work;
    // Refused once the loop has ended: an error inside it must not meet the timer's resumption.
    bool oneLength = true;
    for (auto _ : state) {
        // Copying and freeing the rows is no part of the measure.
        state.PauseTiming();
        work = std::make_unique<CSigCurveArray>(*spectra);
        state.ResumeTiming();
        manager->PlotSigCurveArray(work.get(), nullptr);
        state.PauseTiming();
        oneLength = oneLength && AllOfLength(*work, kLong);
        manager->PlotSigCurveArray(nullptr, nullptr);
        state.ResumeTiming();
    }
    if (!oneLength)
        state.SkipWithError("the rows are not of one length");
}
BENCHMARK(BM_BringToOneLength)->Unit(benchmark::kMillisecond);

void BM_ResampleRowsAlone(benchmark::State& state) {
    auto const spectra = Spectra();
    CResampleTool4SigCurve tool;
    CSigCurveExt target(kLong);
    for (auto _ : state) {
        for (unsigned row = 1; row < kRows; row += 2)
            tool.Resample1d(spectra->Kurve(row), &target, 0);
        benchmark::DoNotOptimize(target.FData());
    }
    // The last row resampled, at its place along the row.
    CSigCurve const* last = spectra->Kurve(kRows - 1);
    if (target.DLen() != kLong || !trivolt_bench::WithinItsSource(last->FData(), last->DLen(), target.FData(), kLong))
        state.SkipWithError("the resampled row does not follow its spectrum");
}
BENCHMARK(BM_ResampleRowsAlone)->Unit(benchmark::kMillisecond);

void BM_SectionByArrowKey(benchmark::State& state) {
    auto spectra = Spectra();
    Page page;
    CGArrayVisualizer* visualizer = page.visualizer;
    visualizer->SetArrowKeysMoveSections(true);
    visualizer->PlotSigCurveArray(spectra.get(), nullptr);
    CGArraySectionExporter::SectionChoice choice = visualizer->LoadSectionChoice();
    choice.xPosition = 100.0F;
    choice.zPosition = 100.0F;
    choice.first = page.first;
    choice.second = page.second;
    visualizer->ApplySectionChoice(choice);
    bool right = true;
    for (auto _ : state) {
        visualizer->OnArrowKey(right ? 0x27 : 0x25, 0);
        right = !right;
    }
    if (visualizer->SchnittKurveZ() == nullptr)
        state.SkipWithError("no Z section");
}
BENCHMARK(BM_SectionByArrowKey)->Unit(benchmark::kMicrosecond);

}  // namespace
