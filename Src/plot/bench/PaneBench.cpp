// A vector of 1 000 000 samples drawn into a pane 1000 pixels wide: every sample as one polyline,
// against the same points reduced per pixel column (first, highest, lowest, last) and drawn, and
// against the pane's whole paint, which generates the points and reduces them itself.

#include "plot/PaneColumnReduction.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "Sibrant/VisDataVector.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int Width = 1000, Height = 400;
constexpr unsigned Samples = 1000000;

struct Setup {
    Setup() {
        platform::ui::StartForTests();
        vector.Prepare(Samples);
        // The fixed seed gives the same samples in every run; the unsigned arithmetic simply wraps
        // at 32 bits.
        uint32_t seed = 7;
        for (unsigned i = 0; i < Samples; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The shift leaves 24 bits, which a float holds exactly, so the noise runs from -0.5
            // to just under 0.5. With the sine's amplitude of 4 the values stay within about 4.5
            // of zero, inside the y scale of -6 to 6 set below.
            vector.SetAt(i, std::sin(i * 3e-5f) * 4.f + (static_cast<float>(seed >> 8) / 16777216.f - 0.5f));
        }
        vector.SetXMinMax(0, static_cast<float>(Samples));
        scope.NeueKurveAnmelden(&vector, false, 3, 0, 1);
        scope.XSkalaMin = 0, scope.XSkalaMax = Samples;
        scope.PaneYSkalaMin[0] = -6, scope.PaneYSkalaMax[0] = 6;
        pane.Erzeugen(&scope, nullptr);
        pane.PaneRechteckSetzen(CRect(0, 0, Width + 2, Height + 2));
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, Width, Height);
        dc.SelectObject(&bitmap);
        points.resize(Samples);
        // The points come from the pane's own mapping, so scales and rectangle must be set before
        // this loop. About 1000 samples fall on each pixel column.
        for (unsigned i = 0; i < Samples; ++i)
            points[i] = POINT{pane.PosZuPixelX(i), pane.PosZuPixelY(vector[i])};
    }
    CVisDataVector vector;
    CnScope scope;
    CnScopeWnd9 pane;
    CDC dc;
    CBitmap bitmap;
    std::vector<POINT> points;
};

Setup& Shared() {
    // Built on the first call and shared by the three benchmarks, outside their timed loops. It is
    // not deleted, so no window or GDI destructor runs at exit.
    static Setup* setup = new Setup;
    return *setup;
}

// The pane's own drawing: point generation, column reduction, one polyline.
void PaneDrawsTheReducedVector(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state)
        s.pane.PaneMalen(&s.dc, CRect(0, 0, Width, Height));
}

void EverySampleAsOnePolyline(benchmark::State& state) {
    Setup& s = Shared();
    CPen pen(PS_INSIDEFRAME, 1, 0x00FF00);
    for (auto _ : state) {
        s.dc.FillSolidRect(0, 0, Width, Height, s.scope.Hintergrundfarbe);
        CPen* old = s.dc.SelectObject(&pen);
        s.dc.Polyline(s.points.data(), static_cast<int>(Samples));
        // The device context outlives this function, so the local pen must not stay selected in
        // it.
        s.dc.SelectObject(old);
    }
}

void ReducedPointsAsOnePolyline(benchmark::State& state) {
    Setup& s = Shared();
    CPen pen(PS_INSIDEFRAME, 1, 0x00FF00);
    // Room for as many points as go in, allocated once so that the loop does not time it.
    std::vector<POINT> reduced(Samples);
    for (auto _ : state) {
        // The reduction is timed together with the drawing, so the gain over the full polyline is
        // net of its cost.
        const size_t n = ReduceColumns(s.points.data(), Samples, reduced.data());
        s.dc.FillSolidRect(0, 0, Width, Height, s.scope.Hintergrundfarbe);
        CPen* old = s.dc.SelectObject(&pen);
        s.dc.Polyline(reduced.data(), static_cast<int>(n));
        s.dc.SelectObject(old);
        state.counters["points"] = static_cast<double>(n);
    }
}

BENCHMARK(EverySampleAsOnePolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(ReducedPointsAsOnePolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(PaneDrawsTheReducedVector)->Unit(benchmark::kMillisecond);

}  // namespace
