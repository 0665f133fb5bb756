// A page of 500 rectangles built from its sea and drawn into an offscreen bitmap through the page
// mapping, against the same rectangles filled by plain device-context calls under the same
// mapping. The target: the page's drawing pass (BM_PageDrawn) at most three times the plain
// calls (BM_PlainCalls); BM_PageBuiltAndDrawn adds the building of the page from its sea, whose
// cost is the sea lookups of the elements' settings. Each page benchmark checks that its picture
// equals the plain one.

#include "graphic-modules/GRectangle.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kElements = 500;
constexpr int kWidth = 420;
constexpr int kHeight = 594;

struct Element {
    float x, y, width, height;
    COLORREF colour;
};

// Lays the elements out in 20 columns and 25 rows. Steps of 1.0 and 1.15 leave gaps of 0.2 and
// 0.25 between boxes of 0.8 by 0.9, so none overlap and the drawing order cannot change the
// picture. Element 47 stands in column 7, row 2, at x 7.2 and y 2.5.
std::vector<Element> Elements() {
    std::vector<Element> elements;
    for (int i = 0; i < kElements; ++i) {
        float const x = 0.2F + static_cast<float>(i % 20) * 1.0F;
        float const y = 0.2F + static_cast<float>(i / 20) * 1.15F;
        // The remainders keep each colour part within a byte: element 100 gets 100, 188 and 20.
        // Neighbours differ in colour, so an element drawn in the wrong place shows up in the
        // comparison.
        elements.push_back({x, y, 0.8F, 0.9F, RGB(i % 256, (i * 7) % 256, (i * 13) % 256)});
    }
    return elements;
}

void FillSea(CResourceSea& sea, std::vector<Element> const& elements) {
    CResourceList list(&sea, L"Page.Modules");
    for (size_t i = 0; i < elements.size(); ++i) {
        CString name;
        name.Format(L"R%zu", i);
        CResourceEntry* line = list.AddLineTail();
        line->SetText(L"CGRectangle", 0);
        line->SetText(name, 1);
        line->SetText(name, 2);
        line->SetInt(12, 3);
        Element const& e = elements[i];
        int transparent = 0;
        // The entry holds the height before the width, the other way round from Element; swapped,
        // the page's boxes would come out 0.9 wide and 0.8 high.
        float x = e.x, y = e.y, h = e.height, w = e.width;
        sea.Lookup(lookup::write, name + L"_CGRectangle", L"%f %f %f %f %d", &x, &y, &h, &w, &transparent);
        int red = GetRValue(e.colour), green = GetGValue(e.colour), blue = GetBValue(e.colour);
        sea.Lookup(lookup::write, name + L"_CGRectangle_RGB", L"%d %d %d", &red, &green, &blue);
    }
}

class Canvas {
public:
    Canvas() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
        old = dc.SelectObject(&bitmap);
    }
    // The bitmap member is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back first.
    ~Canvas() { dc.SelectObject(old); }
    // A drawing pass leaves the page mapping on the DC. It is reset to pixels first, or the white
    // rectangle would be measured in page units.
    void Clear() {
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    }
    // Samples every third pixel in both directions, 140 x 198 values row by row. GetPixel takes
    // logical coordinates, so two pictures compare only if both are read under the same mapping.
    std::vector<COLORREF> Pixels() {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; y += 3)
            for (int x = 0; x < kWidth; x += 3)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void Mapping(CLayoutViewContainer& page, CDC& dc) { page.SetupDC(&dc, CRect(0, 0, kWidth, kHeight)); }

// Takes the page only for its unit conversion P, so that both pictures round positions and sizes
// alike.
void PlainCalls(CDC& dc, CGraphMod const& units, std::vector<Element> const& elements) {
    int const saved = dc.SaveDC();
    for (Element const& e : elements) {
        // A window origin of minus the corner puts logical 0,0 on the element's corner, so each
        // rectangle can start at zero. RestoreDC undoes the shifts at the end.
        dc.SetWindowOrg(-units.P(e.x), -units.P(e.y));
        CBrush brush(e.colour);
        CRect const rect(0, 0, units.P(e.width), units.P(e.height));
        dc.FillRect(&rect, &brush);
    }
    dc.RestoreDC(saved);
}

struct Fixture {
    Fixture() {
        platform::ui::StartForTests();
        // The window library draws: it is loaded and has registered its hook.
        if (OrbelleUiDLL.hModule == nullptr || orbelle::GetOrbelleWindows() == nullptr)
            std::abort();
        FillSea(sea, elements);
    }
    // The page is given the address of the fixture's sea, so it must not outlive the fixture. The
    // benchmarks declare it after the fixture, which destroys it first.
    std::unique_ptr<CLayoutViewContainer> Build() {
        auto page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        return page;
    }
    // The page built here supplies the mapping and the units but is not drawn itself.
    std::vector<COLORREF> PlainPicture() {
        auto page = Build();
        canvas.Clear();
        Mapping(*page, canvas.dc);
        PlainCalls(canvas.dc, *page, elements);
        return canvas.Pixels();
    }
    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::vector<Element> elements = Elements();
    Canvas canvas;
};

void BM_PageBuiltAndDrawn(benchmark::State& state) {
    Fixture fixture;
    std::vector<COLORREF> const plain = fixture.PlainPicture();
    for (auto _ : state) {
        // The page also ends within the iteration, so its destruction is part of the measured
        // time.
        auto page = fixture.Build();
        fixture.canvas.Clear();
        Mapping(*page, fixture.canvas.dc);
        page->OnDraw(&fixture.canvas.dc);
        benchmark::ClobberMemory();
    }
    std::vector<COLORREF> const drawn = fixture.canvas.Pixels();
    size_t differing = 0;
    // Stops at the first difference, or at plain.size() when the pictures are equal. Sample 1000
    // is column 20 of row 7, that is x 60, y 21.
    while (differing < plain.size() && drawn[differing] == plain[differing])
        ++differing;
    if (differing != plain.size()) {
        static std::string message;
        message = "the page's picture differs from the plain calls' picture at sample " + std::to_string(differing) +
                  ": " + std::to_string(drawn[differing]) + " against " + std::to_string(plain[differing]);
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_PageBuiltAndDrawn)->Unit(benchmark::kMillisecond);

void BM_PageDrawn(benchmark::State& state) {
    Fixture fixture;
    std::vector<COLORREF> const plain = fixture.PlainPicture();
    auto page = fixture.Build();
    // Clearing and mapping are timed here and in BM_PlainCalls alike, so they weigh equally on
    // both sides of the comparison.
    for (auto _ : state) {
        fixture.canvas.Clear();
        Mapping(*page, fixture.canvas.dc);
        page->OnDraw(&fixture.canvas.dc);
        benchmark::ClobberMemory();
    }
    if (fixture.canvas.Pixels() != plain)
        state.SkipWithError("the page's picture differs from the plain calls' picture");
}
BENCHMARK(BM_PageDrawn)->Unit(benchmark::kMillisecond);

void BM_PlainCalls(benchmark::State& state) {
    Fixture fixture;
    auto page = fixture.Build();
    for (auto _ : state) {
        fixture.canvas.Clear();
        Mapping(*page, fixture.canvas.dc);
        PlainCalls(fixture.canvas.dc, *page, fixture.elements);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCalls)->Unit(benchmark::kMillisecond);

}  // namespace
