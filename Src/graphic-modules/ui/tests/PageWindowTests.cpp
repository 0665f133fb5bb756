// A layout page's own window in the main frame: opened with the layout view of the page, drawn by
// the page's modules, redrawn through the page's invalidations, and remembered as closed.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/LayoutView.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class PageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(main);
        mainHwnd = main->m_hWnd;
        seatest::WriteBytes(path, seatest::SeaText({"PageFormat: 10 10 0 0 100", "Page.Modules: {", "\tCGFrame F F 12",
                                                    "}", "F_CGRectangle: 0 0 5 5 0", "F_CGRectangle_RGB: 255 0 0"}));
        ASSERT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
    }
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        AfxSetMainWnd(nullptr);
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
    }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CString const path = CString((folder.Path() / "L1.sea").c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
};

TEST_F(PageWindow, OpensWithTheLayoutViewOfThePageAndIsRememberedAsClosed) {
    seatest::ReportRecorder reports;
    page->ShowView();
    ASSERT_TRUE(page->IsOpen());
    auto* view = dynamic_cast<CLayoutView*>(page->View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Container(), page.get());
    EXPECT_EQ(page->PageWindow(), view);
    EXPECT_EQ(page->OutputWindows(), std::vector<CWnd*>{view});
    EXPECT_TRUE(reports.Containing(L"not available yet").empty());
    view->GetParentFrame()->MoveWindow(0, 0, 300, 300);
    platform::ui::PumpPending();
    page->GraphSubModules()[0]->Invalidate(1);
    platform::ui::PumpPending();
    std::filesystem::path const folderOfPictures = platform::testing::PictureFolder("orbelle");
    std::filesystem::create_directories(folderOfPictures);
    std::filesystem::path const picture = folderOfPictures / "page-window.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*view, picture.wstring().c_str()));
    CClientDC dc(view);
    CRect client;
    view->GetClientRect(&client);
    // The frame fills the top-left half of the page in both directions.
    int const side = std::min(client.Width(), client.Height());
    EXPECT_EQ(dc.GetPixel(side / 4, side / 4), RGB(255, 0, 0));
    EXPECT_NE(dc.GetPixel(side * 3 / 4, side * 3 / 4), RGB(255, 0, 0));

    page->ShowView();  // open already: brought forward
    EXPECT_EQ(page->View(), view);
    page->CloseView();
    platform::ui::PumpPending();
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(page->View(), nullptr);
    EXPECT_TRUE(page->OutputWindows().empty());
    EXPECT_EQ(sea.LookupGetInt(L"BeimStartOffen", 0, -1), 0);
}

}  // namespace
