// The plot view's redraw of 200 reference curves of 4 096 points (hint 7: the old curves go, the
// new ones are registered as the plot's own copies, the progress window counts them) on Qt's
// offscreen platform, beside the same curves registered straight with a plot control. Every run
// checks that all 200 curves are registered. The goal: a redraw within 1 s.
//
//   PgScopeBench

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/ui/PgScopeView.h"

#include "Sibrant/VisDataVector.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr unsigned kCurves = 200;
constexpr unsigned kPoints = 4096;

void FillCurves(CKestrimDoc& document) {
    std::vector<float> values(kPoints);
    for (unsigned c = 0; c < kCurves; ++c) {
        for (unsigned i = 0; i < kPoints; ++i)
            values[i] = 40.0f + 10.0f * std::sin(0.01f * static_cast<float>(i + 7 * c));
        CVisDataVector curve;
        curve.CopyCurve(values.data(), kPoints, 0, 1);
        document.ReferenceVectorCurves(0).NewObject(&curve);
    }
}

struct Host {
    CWnd window;
    Host() {
        platform::SetMessageBoxHook([](const CString&, const CString&, UINT) { return IDOK; });
        platform::ui::StartForTests();
        if (!window.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 800, 500, nullptr, nullptr))
            std::abort();
    }
    ~Host() { window.DestroyWindow(); }
};

void ViewRedraw(benchmark::State& state) {
    Host host;
    CKestrimDoc document;
    FillCurves(document);
    auto* view = static_cast<CPgScopeView*>(RUNTIME_CLASS(CPgScopeView)->CreateObject());
    if (!view->Create(nullptr, L"plot", WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 480), &host.window, 1, nullptr))
        std::abort();
    view->SetDocument(&document);
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    for (auto _ : state) {
        view->OnDocumentUpdate(7);
        if (view->ReferenceCurveHandles().size() != kCurves || view->Scope()->NumKurvenInPane(0) != kCurves) {
            state.SkipWithError("not every reference curve was registered");
            break;
        }
    }
    view->DestroyWindow();
}

void ScopeRegistration(benchmark::State& state) {
    Host host;
    CKestrimDoc document;
    FillCurves(document);
    CnScope scope;
    if (!scope.Create(&host.window, CRect(0, 0, 780, 480)))
        std::abort();
    CVisDataVectorCollection& curves = document.ReferenceVectorCurves(0);
    for (auto _ : state) {
        scope.KurvenStapelBeginnen();
        scope.AlleKurvenAbmelden();
        for (unsigned i = 0; i < curves.Count(); ++i)
            scope.NeueKurveAnmelden(&curves[i], true, 11, 0, -1);
        scope.KurvenStapelAbschliessen();
        if (scope.NumKurvenInPane(0) != kCurves) {
            state.SkipWithError("not every curve was registered");
            break;
        }
    }
}

}  // namespace

BENCHMARK(ViewRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(ScopeRegistration)->Unit(benchmark::kMillisecond);
