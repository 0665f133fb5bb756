// A text-box grid of 30 x 30 cells: its page built from the layout sea (the first sort makes the
// row and column groups) against a re-sort of the built grid. The target: the re-sort
// (BM_GridResorted) at most a tenth of the page's build (BM_GridPageBuilt). Each checks the
// rows and columns it ends with.

#include "graphic-modules/GTextBoxGrid.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSide = 30;

void AddModule(CResourceSea& sea, wchar_t const* list, wchar_t const* className, CString const& name) {
    CResourceEntry* line = CResourceList(&sea, list).AddLineTail();
    line->SetText(className, 0);
    line->SetText(name, 1);
    line->SetText(name, 2);
    line->SetInt(12, 3);
}

void FillSea(CResourceSea& sea) {
    AddModule(sea, L"Page.Modules", L"CGTextBoxGrid", L"G");
    for (wchar_t const* container : {L"G_Cols", L"G_Rows", L"G_Boxes"})
        AddModule(sea, L"G.Modules", L"CGRectangle", container);
    for (int i = 0; i < kSide * kSide; ++i) {
        CString name;
        name.Format(L"C%d", i);
        AddModule(sea, L"G_Boxes.Modules", L"CGTextBox", name);
        // Rows and columns a little uneven, within the default tolerance of 0.2.
        float x = 0.5F + static_cast<float>(i % kSide) * 0.6F + static_cast<float>(i % 3) * 0.05F;
        float y = 0.5F + static_cast<float>(i / kSide) * 0.5F + static_cast<float>(i % 5) * 0.03F;
        float h = 0.45F, w = 0.55F;
        int transparent = 0;
        sea.Lookup(lookup::write, name + L"_CGRectangle", L"%f %f %f %f %d", &x, &y, &h, &w, &transparent);
    }
}

struct Fixture {
    Fixture() { FillSea(sea); }
    std::unique_ptr<CLayoutViewContainer> Build() {
        auto page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        page->PostCreate();
        return page;
    }
    seatest::ScopedSeas seas;
    CResourceSea sea;
};

// Every row holds 30 cells from left to right, every column 30 from top to bottom.
bool InOrder(CGTextBoxGrid& grid) {
    if (grid.NrZeilen() != kSide || grid.NrSpalten() != kSide)
        return false;
    for (int n = 0; n < kSide; ++n) {
        CGTextBoxGridGroup* row = grid.ZeileNr(n);
        CGTextBoxGridGroup* column = grid.SpalteNr(n);
        if (row == nullptr || column == nullptr || row->Elemente().size() != kSide ||
            column->Elemente().size() != kSide)
            return false;
        for (int k = 0; k < kSide; ++k) {
            CString rowCell, columnCell;
            rowCell.Format(L"C%d", n * kSide + k);
            columnCell.Format(L"C%d", k * kSide + n);
            if (row->Elemente()[static_cast<std::size_t>(k)]->Name() != rowCell ||
                column->Elemente()[static_cast<std::size_t>(k)]->Name() != columnCell)
                return false;
        }
    }
    return true;
}

CGTextBoxGrid* GridOf(CLayoutViewContainer& page) { return dynamic_cast<CGTextBoxGrid*>(page.FindModuleByName(L"G")); }

void BM_GridPageBuilt(benchmark::State& state) {
    Fixture fixture;
    std::unique_ptr<CLayoutViewContainer> page;
    for (auto _ : state) {
        page = fixture.Build();
        benchmark::ClobberMemory();
    }
    if (GridOf(*page) == nullptr || !InOrder(*GridOf(*page)))
        state.SkipWithError("the built grid's rows and columns are not in order");
}
BENCHMARK(BM_GridPageBuilt)->Unit(benchmark::kMillisecond);

void BM_GridResorted(benchmark::State& state) {
    Fixture fixture;
    auto page = fixture.Build();
    CGTextBoxGrid* grid = GridOf(*page);
    if (grid == nullptr) {
        state.SkipWithError("no grid");
        return;
    }
    for (auto _ : state) {
        grid->NeuAufbauen();
        benchmark::ClobberMemory();
    }
    if (!InOrder(*grid))
        state.SkipWithError("the re-sorted grid's rows and columns are not in order");
}
BENCHMARK(BM_GridResorted)->Unit(benchmark::kMillisecond);

}  // namespace
