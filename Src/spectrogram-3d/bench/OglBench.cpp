// The 3D view's reason for display lists: a 500 x 2 048 surface repainted from its lists against
// the same picture with every row and list rebuilt, in turns in one run (BM_OglRepaintAgainstRebuild:
// Mesa's software rasteriser and the read-back included; both check that the picture is the first
// one). The project's own drawing calls are timed apart from Mesa (BM_DrawCallsAgainstRebuild): the
// same scene drawn into a context that only counts, from the lists against rebuilding them, the
// lists called, compiled and the vertices given checked. Needs an OpenGL context: run under
// xvfb-run with QT_QPA_PLATFORM=offscreen.

#include "spectrogram-3d/ui/GOglViewPP.h"
#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglWindow.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "FacettaTestSupport.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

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

// The reference's rounds must agree this well (upper over lower quartile).
constexpr double kMostSpread = 1.5;

using platform::testing::PairedRounds;
using platform::testing::Refusals;
using platform::testing::TimedSeconds;

bool SceneReady(benchmark::State& state, Refusals const& refusals) {
    Scene& scene = TheScene();
    if (scene.module != nullptr && scene.module->Window()->HasContext() && !scene.first.empty())
        return true;
    refusals.RefuseBeforeRounds(state, "no OpenGL context (run under xvfb-run)");
    return false;
}

bool Steady(benchmark::State& state, Refusals const& refusals, PairedRounds const& rounds) {
    state.counters["rebuild_spread"] = rounds.ReferenceSpread();
    return !refusals.RefuseUnsteady(state, "the rebuilds", rounds.ReferenceSpread(), kMostSpread);
}

// The window's paint from the lists against the paint with every row and list rebuilt, in turns:
// "of_rebuild" is the repaint's time over the rebuild's.
void BM_OglRepaintAgainstRebuild(benchmark::State& state) {
    const Refusals refusals("BM_OglRepaintAgainstRebuild");
    if (refusals.Earlier(state) || !SceneReady(state, refusals))
        return;
    Scene& scene = TheScene();
    bool same = true;
    PairedRounds rounds;
    for (auto _ : state) {
        const double repaint = TimedSeconds([&] { scene.module->PaintWindow(); });
        same = same && scene.module->Window()->Picture() == scene.first;
        const double rebuild = TimedSeconds([&] {
            scene.module->Surface().MarkDirty();
            scene.module->PaintWindow();
        });
        same = same && scene.module->Window()->Picture() == scene.first;
        rounds.Add(repaint, rebuild);
    }
    state.counters["repaint_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["rebuild_ms"] = rounds.MedianReference() * 1e3;
    state.counters["of_rebuild"] = rounds.Ratio();
    if (!same)
        refusals.Refuse(state, "the picture differs from the first");
    else
        Steady(state, refusals, rounds);
}

// A drawing context that only counts what it is given: the project's drawing code without Mesa.
class CountingGL final : public COglGL {
public:
    struct Counts {
        long compiled = 0;
        long called = 0;
        long vertices = 0;
        double heights = 0.0;
    };
    Counts counts;

    bool IsList(unsigned id) override { return id != 0 && id < m_next; }
    unsigned GenLists(int count) override {
        unsigned const first = m_next;
        m_next += static_cast<unsigned>(count);
        return first;
    }
    void DeleteLists(unsigned, int) override {}
    void NewList(unsigned) override { ++counts.compiled; }
    void EndList() override {}
    void CallList(unsigned) override { ++counts.called; }
    void CallLists(unsigned, std::u16string const& text) override { counts.called += static_cast<long>(text.size()); }
    void Begin(Primitive) override {}
    void End() override {}
    void Emit(CVertex const& vertex) override {
        ++counts.vertices;
        counts.heights += vertex.position[1];
    }
    void Colour(float, float, float) override {}
    void Vertex(float, float y, float) override {
        ++counts.vertices;
        counts.heights += y;
    }
    void Lighting(bool) override {}
    void SmoothShading() override {}
    void ColourMaterial(bool) override {}
    void Blending(bool) override {}
    void PushLightingAttributes() override {}
    void PopAttributes() override {}
    void FrontSpecular(float const*, float) override {}
    unsigned OutlineFont(std::wstring const&, float) override { return GenLists(256); }
    unsigned BitmapFont(std::wstring const&) override { return GenLists(256); }
    void LoadIdentity() override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void Translate(float, float, float) override {}
    void Rotate(float, float, float, float) override {}
    void Scale(float, float, float) override {}

private:
    unsigned m_next = 1;
};

// What the window's paint asks of the module, drawn into the counting context.
CountingGL::Counts DrawCounted(Scene& scene, bool rebuild) {
    CountingGL gl;
    if (rebuild)
        scene.module->Surface().MarkDirty();
    scene.module->Viewpoint(gl);
    gl.PushMatrix();
    scene.module->Render(gl, 0);
    gl.PopMatrix();
    return gl.counts;
}

// The project's own calls for a paint from the lists against those of a paint that rebuilds every
// row and list, in turns ("of_rebuild" as above). From the lists no list is compiled and every
// band's list is called; a rebuild compiles a list per band of two rows and gives each of them two
// vertices per point; both give what the first paint gave.
void BM_DrawCallsAgainstRebuild(benchmark::State& state) {
    const Refusals refusals("BM_DrawCallsAgainstRebuild");
    if (refusals.Earlier(state) || !SceneReady(state, refusals))
        return;
    Scene& scene = TheScene();
    constexpr long kBands = kCurves - 1;
    CountingGL::Counts const fromLists = DrawCounted(scene, false);
    CountingGL::Counts const rebuilt = DrawCounted(scene, true);
    bool same = fromLists.compiled == 0 && fromLists.called >= kBands && rebuilt.compiled >= kBands &&
                rebuilt.vertices == fromLists.vertices + kBands * 2 * long{kPoints};
    PairedRounds rounds;
    for (auto _ : state) {
        CountingGL::Counts lists, again;
        const double repaint = TimedSeconds([&] { lists = DrawCounted(scene, false); });
        const double rebuild = TimedSeconds([&] { again = DrawCounted(scene, true); });
        same = same && lists.called == fromLists.called && lists.compiled == 0 &&
               lists.vertices == fromLists.vertices && again.compiled == rebuilt.compiled &&
               again.vertices == rebuilt.vertices && again.heights == rebuilt.heights;
        rounds.Add(repaint, rebuild);
    }
    state.counters["lists_us"] = rounds.MedianSubject() * 1e6;
    state.counters["rebuild_us"] = rounds.MedianReference() * 1e6;
    state.counters["of_rebuild"] = rounds.Ratio();
    state.counters["lists_called"] = static_cast<double>(fromLists.called);
    state.counters["vertices_rebuilt"] = static_cast<double>(rebuilt.vertices - fromLists.vertices);
    if (!same)
        refusals.Refuse(state, "the calls differ from a paint's: " + std::to_string(fromLists.called) +
                                   " lists called, " + std::to_string(rebuilt.compiled) + " compiled, " +
                                   std::to_string(rebuilt.vertices - fromLists.vertices) + " vertices rebuilt");
    else
        Steady(state, refusals, rounds);
}

BENCHMARK(BM_OglRepaintAgainstRebuild)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Apply(platform::testing::OneFigure);
BENCHMARK(BM_DrawCallsAgainstRebuild)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Apply(platform::testing::OneFigure);

}  // namespace
