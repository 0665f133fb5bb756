// Pages drawn offscreen through the page mapping: frames, nested and cut-out rectangles and lines
// land where the mapping puts them, checked by an independent PNG reader; pictures are kept for
// a look.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The scene of check_drawing.py, on a page of 10 x 10 cm.
std::vector<std::string> const kScene = {
    "PageFormat: 10 10 0 0 100",
    "Page.Modules: {",
    "\tCGFrame F F 12",
    "\tCGRectangle Back Back 12",
    "\tCGLine Box Box 12",
    "\tCGLine Cross Cross 12",
    "}",
    "F.Modules: {",
    "\tCGRectangle Inner Inner 12",
    "}",
    "Back.Modules: {",
    "\tCGRectangle Hole Hole 12",
    "}",
    "F_CGRectangle: 1 1 2 2 0",
    "F_CGRectangle_RGB: 0 160 0",
    "F_CGFrame_RGB: 0 0 255",
    "F_CGFrame_Frame: 0.25 0.25",
    "Inner_CGRectangle: 1.5 1.5 1 1 0",
    "Inner_CGRectangle_RGB: 255 0 0",
    "Back_CGRectangle: 5 1 3 3 0",
    "Back_CGRectangle_RGB: 128 128 128",
    "Hole_CGRectangle: 6 2 1 1 1",
    "Hole_CGRectangle_ParentBg: 1 1",
    "Box_CGRectangle: 1 5 2 3 1",
    "Box_LineWidth: 0.1 15",
    "Box_CGLine_RGB: 0 0 0",
    "Cross_CGRectangle: 5 5 3 3 0",
    "Cross_LineWidth: 0.1 48",
    "Cross_CGLine_RGB: 200 0 200",
};

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // The window library is loaded (it registers the hook when it loads).
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        ASSERT_NE(orbelle::GetOrbelleWindows(), nullptr);
        std::string const path = (folder.Path() / "L1.sea").string();
        seatest::WriteBytes(CString(path.c_str()), seatest::SeaText(kScene));
        ASSERT_TRUE(sea.Create(CString(path.c_str())));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
    }
    void TearDown() override { page->PreDestroy(); }

    std::string Render(int width, int height, char const* name) {
        return orbelleuitest::RenderPage(*page, width, height, folder.Path(), name);
    }
    // A white bitmap of 200 x 200 pixels with the page's mapping, clipped to the page's right
    // half; the bitmap that was selected before is given back.
    CBitmap* RightHalfOfThePage(CDC& dc, CBitmap& bitmap) {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 200));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 200, 200, RGB(255, 255, 255));
        page->SetupDC(&dc, CRect(0, 0, 200, 200));
        dc.IntersectClipRect(500, 0, 1000, 1000);
        return old;
    }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
};

std::string Check(std::string const& png) { return orbelleuitest::RunCheck("check_drawing.py", png); }

TEST_F(Drawing, ElementsLandWhereThePageMappingPutsThemAtTwoWindowSizes) {
    ASSERT_EQ(page->GraphSubModules().size(), 4U);
    EXPECT_EQ(dynamic_cast<CGFrame*>(page->GraphSubModules()[0])->GetUsableRect(), CRect(50, 50, 150, 150));
    EXPECT_EQ(Check(Render(200, 200, "page-200x200.png")), "ok\n");
    EXPECT_EQ(Check(Render(400, 300, "page-400x300.png")), "ok\n");
}

TEST_F(Drawing, TheCheckFindsAnElementOutOfPlace) {
    dynamic_cast<CGRectangle*>(page->GraphSubModules()[0]->GraphSubModules()[0])->ShiftPos(0.3F, 0.0F);
    EXPECT_NE(Check(Render(200, 200, "page-shifted.png")), "ok\n");
}

TEST_F(Drawing, AnElementOutsideTheClipRegionDrawsNothing) {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = RightHalfOfThePage(dc, bitmap);
    auto* frame = dynamic_cast<CGFrame*>(page->GraphSubModules()[0]);
    auto* back = dynamic_cast<CGRectangle*>(page->GraphSubModules()[1]);
    EXPECT_EQ(frame->RedrawNeeded(&dc), 0);
    EXPECT_EQ(back->RedrawNeeded(&dc), 1);
    page->OnDraw(&dc);
    dc.SelectClipRgn(nullptr);
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(40, 40), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(110, 30), RGB(128, 128, 128));
    dc.SelectObject(old);
}

TEST_F(Drawing, TheRedrawTestDoesNotDependOnTheWindowOriginLeftByADrawing) {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = RightHalfOfThePage(dc, bitmap);
    auto* frame = dynamic_cast<CGFrame*>(page->GraphSubModules()[0]);
    auto* back = dynamic_cast<CGRectangle*>(page->GraphSubModules()[1]);
    // The page origin, the back rectangle's corner and the frame's corner, as their drawing
    // leaves them for what draws on.
    for (CPoint const origin : {CPoint(0, 0), CPoint(-500, -100), CPoint(-100, -100)}) {
        dc.SetWindowOrg(origin.x, origin.y);
        EXPECT_EQ(frame->RedrawNeeded(&dc), 0) << origin.x << ", " << origin.y;
        EXPECT_EQ(back->RedrawNeeded(&dc), 1) << origin.x << ", " << origin.y;
        EXPECT_EQ(dc.GetWindowOrg(), origin);
    }
    dc.SelectObject(old);
}

}  // namespace
