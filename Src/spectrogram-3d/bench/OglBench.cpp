// The 3D view's reason for display lists: a 500 x 2 048 surface repainted from its lists
// (BM_OglRepaintFromLists) against the same picture with every row and list rebuilt
// (BM_OglRebuild); target: the lists at least 5 times faster. Both check that the picture is
// the first one. Needs an OpenGL context: run under xvfb-run with QT_QPA_PLATFORM=offscreen.

#include "spectrogram-3d/ui/GOglViewPP.h"
#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglWindow.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "FacettaTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr unsigned kCurves = 500;
constexpr unsigned kPoints = 2048;

class WindowPage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

struct Scene {
    Scene() {
        facettatest::StartWindowsAndSeas();
        host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.window = &host;
        page.Create(L"L1", nullptr);
        data = std::make_unique<CSigCurveArray>(static_cast<int>(kCurves));
        data->Expandieren(kCurves);
        for (unsigned row = 0; row < kCurves; ++row) {
            CSigCurveExt curve(kPoints);
            for (unsigned i = 0; i < kPoints; ++i)
                curve.SetAt(i, 40.0F + 30.0F * static_cast<float>(std::sin(0.003 * i * (1.0 + 0.002 * row))));
            curve.SetXMinMax(0.0F, 5000.0F);
            curve.ResetVMinMax();
            curve.Date(static_cast<float>(row));
            data->KurveSetzen(row, &curve);
        }
        module = dynamic_cast<COglContainer*>(page.CreateSubModule(L"COglContainer", L"D", L"D", 12));
        if (module == nullptr)
            return;
        module->PlotSigCurveArray(data.get(), nullptr);
        module->Window()->SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        module->ViewPage().Reset();
        module->PaintWindow();
        first = module->Window()->Picture();
    }
    CWnd host;
    CResourceSea sea;
    WindowPage page;
    std::unique_ptr<CSigCurveArray> data;
    COglContainer* module = nullptr;
    std::vector<std::uint32_t> first;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Repaint(benchmark::State& state, bool rebuild) {
    Scene& scene = TheScene();
    if (scene.module == nullptr || !scene.module->Window()->HasContext() || scene.first.empty()) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        if (rebuild)
            scene.module->Surface().MarkDirty();
        scene.module->PaintWindow();
        benchmark::DoNotOptimize(scene.module->Window()->Picture().data());
    }
    if (scene.module->Window()->Picture() != scene.first)
        state.SkipWithError("the picture differs from the first");
}

void BM_OglRepaintFromLists(benchmark::State& state) { Repaint(state, false); }
void BM_OglRebuild(benchmark::State& state) { Repaint(state, true); }

BENCHMARK(BM_OglRepaintFromLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OglRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
