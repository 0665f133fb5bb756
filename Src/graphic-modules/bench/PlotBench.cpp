// The signal-curve plot drawn through the page into a bitmap. Targets:
// - a curve of 100 000 samples of which the plot's X range shows 10 000 (BM_PlotWindowDrawn)
//   at most 1.5 times one plain Polyline of the same points (BM_PlotWindowPlainPolyline); both
//   check that the curve's pixels stand where the plot's mapping puts them;
// - DrawUpdate of a pair list that grows by one pair (BM_PlotPairUpdate) at most 1/50 of a full
//   drawing of that list (BM_PlotPairFullDrawing).

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"
#include "Sibrant/SigCurve.h"
#include "Sibrant/SigPairs.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kSize = 1000;
constexpr int kSamples = 100000;
constexpr double kFrom = 45000.0, kTo = 55000.0;
constexpr COLORREF kBlack = RGB(0, 0, 0);

float Sample(int i) { return static_cast<float>(std::sin(i * 0.01) * 8.0); }

struct Fixture {
    Fixture() : curve(kSamples) {
        platform::ui::StartForTests();
        if (OrbelleUiDLL.hModule == nullptr || orbelle::GetOrbelleWindows() == nullptr)
            std::abort();
        sea.Lookup(lookup::write, L"PageFormat", L"%f %f %d %d %d", &pageSize, &pageSize, &zero, &zero, &hundred);
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        plot = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
        plot->SetPos(1, 1);
        plot->SetSize(8, 8);
        plot->SetFrameWidth(0.0F);
        for (int i = 0; i < kSamples; ++i)
            curve.SetAt(static_cast<unsigned>(i), Sample(i));
        curve.SetXMinMax(0.0F, static_cast<float>(kSamples));
        plot->SetXYScaling(kFrom, kTo, 1000.0, -10.0, 10.0, 2.0);
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kSize, kSize);
        old = dc.SelectObject(&bitmap);
    }
    ~Fixture() {
        plot->ResetContent(-1);
        dc.SelectObject(old);
        page->PreDestroy();
    }
    void Clear() {
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
        page->SetupDC(&dc, CRect(0, 0, kSize, kSize));
    }
    // The visible samples, one to spare on each side, where the plot's mapping puts them.
    std::vector<CPoint> VisiblePoints() {
        std::vector<CPoint> points;
        for (int i = static_cast<int>(kFrom) - 1; i <= static_cast<int>(kTo) + 1; ++i)
            points.push_back(plot->ScalePoint(i, Sample(i), true));
        return points;
    }
    void PlainPolyline(std::vector<CPoint> const& points) {
        int const saved = dc.SaveDC();
        dc.SetWindowOrg(-plot->P(1), -plot->P(1));
        CSize const size = plot->PlotAreaSize();
        dc.IntersectClipRect(0, 0, size.cx, size.cy);
        CPen pen(PS_SOLID, 0, kBlack);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.Polyline(points.data(), static_cast<int>(points.size()));
        dc.SelectObject(oldPen);
        dc.RestoreDC(saved);
    }
    // A black pixel at (or next to) the mapped points of some samples in the plot's middle.
    bool CurveInPlace() {
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        CPoint const origin(100, 100);
        for (int i : {46000, 48000, 50000, 52000, 54000}) {
            CPoint const at = origin + plot->ScalePoint(i, Sample(i), true);
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    found = dc.GetPixel(at.x + dx, at.y + dy) == kBlack;
            if (!found)
                return false;
        }
        return true;
    }

    float pageSize = 10;
    int zero = 0;
    int hundred = 100;
    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CGSigCurvePlot* plot = nullptr;
    CSigCurve curve;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void BM_PlotWindowDrawn(benchmark::State& state) {
    Fixture fixture;
    // Colour 0 of the palette, black, with the one-pixel pen above the point limit.
    fixture.curve.SetColor(0);
    fixture.plot->EnterCurveDirect(&fixture.curve, 0);
    for (auto _ : state) {
        fixture.Clear();
        fixture.plot->DrawMe(&fixture.dc);
        benchmark::ClobberMemory();
    }
    if (!fixture.CurveInPlace())
        state.SkipWithError("the curve is not where the mapping puts it");
}
BENCHMARK(BM_PlotWindowDrawn)->Unit(benchmark::kMillisecond);

void BM_PlotWindowPlainPolyline(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.Clear();
        fixture.PlainPolyline(fixture.VisiblePoints());
        benchmark::ClobberMemory();
    }
    if (!fixture.CurveInPlace())
        state.SkipWithError("the plain polyline is not where the mapping puts it");
}
BENCHMARK(BM_PlotWindowPlainPolyline)->Unit(benchmark::kMillisecond);

// A list of 2000 pairs across the plot's range.
void FillPairs(CSigPairs& pairs) {
    for (int i = 0; i < 2000; ++i)
        pairs.NeuesPaar(static_cast<float>(kFrom + i * 5.0), Sample(i * 50));
}

void BM_PlotPairUpdate(benchmark::State& state) {
    Fixture fixture;
    CSigPairs pairs;
    FillPairs(pairs);
    fixture.plot->EnterCurveDirect(&pairs, 0);
    fixture.Clear();
    fixture.plot->DrawMe(&fixture.dc);
    int k = 1;
    for (auto _ : state) {
        // The segment ending at the newest pair.
        pairs.SetzeNummerOH(k);
        k = k % 1999 + 1;
        fixture.plot->DrawUpdate(&fixture.dc);
        benchmark::ClobberMemory();
    }
    fixture.plot->ResetContent(-1);
}
BENCHMARK(BM_PlotPairUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlotPairFullDrawing(benchmark::State& state) {
    Fixture fixture;
    CSigPairs pairs;
    FillPairs(pairs);
    fixture.plot->EnterCurveDirect(&pairs, 0);
    for (auto _ : state) {
        fixture.Clear();
        fixture.plot->DrawMe(&fixture.dc);
        benchmark::ClobberMemory();
    }
    fixture.plot->ResetContent(-1);
}
BENCHMARK(BM_PlotPairFullDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
