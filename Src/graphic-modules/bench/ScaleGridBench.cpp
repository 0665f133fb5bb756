// A scale grid of 200 grid lines and 201 labels per axis drawn through the page, against the
// same lines and texts drawn by plain device-context calls under the same mapping. The target:
// the grid (BM_ScaleGridDrawn) at most twice the plain calls (BM_ScaleGridPlainCalls). Each
// benchmark checks that grid-line pixels stand where the grid's mapping puts them.

#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kSize = 1000;
constexpr int kTicks = 200;

// Puts a grid of 8 x 8 units at 1,1 on a page of 10 x 10 units, shown on 1000 x 1000 pixels: one
// unit is 100 pixels and neighbouring grid lines stand 4 pixels apart.
struct Fixture {
    Fixture() {
        platform::ui::StartForTests();
        if (OrbelleUiDLL.hModule == nullptr || orbelle::GetOrbelleWindows() == nullptr)
            std::abort();
        sea.Lookup(lookup::write, L"PageFormat", L"%f %f %d %d %d", &pageSize, &pageSize, &zero, &zero, &hundred);
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        grid = dynamic_cast<CGScaleGrid*>(page->CreateSubModule(L"CGScaleGrid", L"G", L"G", 12));
        grid->SetPos(1, 1);
        grid->SetSize(8, 8);
        grid->SetXYScaling(0, kTicks, 1, 0, kTicks, 1);
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kSize, kSize);
        old = dc.SelectObject(&bitmap);
    }
    // The bitmap must leave the DC before the members are destroyed, and the page gets its
    // PreDestroy while it still exists.
    ~Fixture() {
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
    // The same lines and texts as the grid draws, by plain calls.
    void PlainCalls() {
        int const saved = dc.SaveDC();
        dc.SetWindowOrg(-grid->P(1), -grid->P(1));
        CSize const size = grid->PlotAreaSize();
        {
            // The clipping holds for the grid lines only. The labels lie outside the plot area and
            // would be cut off if it were not undone before them.
            int const clip = dc.SaveDC();
            dc.IntersectClipRect(0, 0, size.cx, size.cy);
            CPen pen(PS_INSIDEFRAME, grid->P(grid->GridPenWidth()), grid->GridColor());
            CPen* oldPen = dc.SelectObject(&pen);
            // Runs from 1 to 199, as the lines at 0 and 200 coincide with the frame. Values grow
            // upwards while y grows downwards: in an area 800 high, value 50 gives y 600.
            for (int v = 1; v < kTicks; ++v) {
                int const x = size.cx * v / kTicks;
                int const y = size.cy - size.cy * v / kTicks;
                dc.MoveTo(0, y);
                dc.LineTo(size.cx, y);
                dc.MoveTo(x, size.cy);
                dc.LineTo(x, 0);
            }
            dc.SelectObject(oldPen);
            dc.RestoreDC(clip);
        }
        CPen frame(PS_INSIDEFRAME, grid->P(grid->AxisPenWidth()), grid->AxisColor());
        CPen* oldPen = dc.SelectObject(&frame);
        // Without the empty brush the rectangle would be filled and cover the grid lines just
        // drawn.
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(0, 0, size.cx, size.cy);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        LOGFONTW logFont = grid->GetLabelFont();
        logFont.lfHeight = grid->Pt(static_cast<int>(logFont.lfHeight));
        CFont font;
        font.CreateFontIndirect(&logFont);
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        for (int axis = 0; axis < 2; ++axis)
            for (int v = 0; v <= kTicks; ++v) {
                CString text;
                text.Format(L"%.0f", static_cast<double>(v));
                CRect rect(0, 0, 0, 0);
                // This first call only measures the text; the label is drawn by the second one,
                // once its place is known.
                dc.DrawText(text, &rect, DT_CALCRECT | DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE);
                // Labels of the X axis are centred on their line, 8 units below the plot. Those of
                // the Y axis end 8 units left of it: a text 30 wide starts at -38.
                int const x = axis == 0 ? size.cx * v / kTicks - rect.Width() / 2 : -rect.Width() - 8;
                int const y = axis == 0 ? size.cy + 8 : size.cy - size.cy * v / kTicks - rect.Height() / 2;
                rect.OffsetRect(x, y);
                dc.DrawText(text, &rect, DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE);
            }
        dc.SelectObject(oldFont);
        dc.RestoreDC(saved);
    }
    // Grid-line pixels where the grid's mapping puts the values 50, 100 and 150.
    bool TicksInPlace() {
        // Back to pixels, since GetPixel would otherwise read its coordinates in page units.
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
        for (int v : {50, 100, 150}) {
            CPoint const at = grid->ScalePoint(v, 0, true);
            // The plot's left edge is at pixel 100, so value 50 is looked for at 100 + 200 = 300.
            // Row 503 falls between the horizontal lines at 500 and 504, which aims the check at
            // the vertical lines.
            if (dc.GetPixel(100 + at.x, 500 + 3) != grid->GridColor())
                return false;
        }
        return true;
    }

    // Lookup takes addresses, hence variables for these constants; as members with initialisers
    // they are set before the constructor's body writes them.
    float pageSize = 10;
    int zero = 0;
    int hundred = 100;
    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CGScaleGrid* grid = nullptr;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

void BM_ScaleGridDrawn(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.Clear();
        fixture.page->OnDraw(&fixture.dc);
        benchmark::ClobberMemory();
    }
    if (!fixture.TicksInPlace())
        state.SkipWithError("the grid lines are not where the mapping puts them");
}
BENCHMARK(BM_ScaleGridDrawn)->Unit(benchmark::kMillisecond);

void BM_ScaleGridPlainCalls(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.Clear();
        // The page is not drawn here: the grid only lends its pens, colours, font and mapping, so
        // the pixels checked afterwards come from the plain calls alone.
        fixture.PlainCalls();
        benchmark::ClobberMemory();
    }
    if (!fixture.TicksInPlace())
        state.SkipWithError("the plain grid lines are not where the mapping puts them");
}
BENCHMARK(BM_ScaleGridPlainCalls)->Unit(benchmark::kMillisecond);

}  // namespace
