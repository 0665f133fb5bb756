// The view page of a layout page's sheet: stored zooms shown as the page shows them, applying
// stores the zoom and a grid width of at least 0.01, an invalid zoom keeps the page active with
// its message, the zoom buttons act at once, and the pointer's position while editing.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/LayoutViewPage.h"
#include "graphic-modules/ui/OrbelleUiDll.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using facettatest::ControlText;

class LayoutViewPage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(main);
        mainHwnd = main->m_hWnd;
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(previousBox);
        if (page) {
            page->PreDestroy();
            page.reset();
        }
        AfxSetMainWnd(nullptr);
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
    }
    // The page's window opened, then its sheet (which a page shows only while it is open).
    CLayoutViewPP* Open(std::vector<std::string> const& keys) {
        std::vector<std::string> lines{"PageFormat: 10 10 0 0 100"};
        lines.insert(lines.end(), keys.begin(), keys.end());
        seatest::WriteBytes(path, seatest::SeaText(lines));
        EXPECT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        page->ShowView();
        sheet = orbelleuitest::OpenSheet(*windows, *page);
        EXPECT_NE(sheet, nullptr);
        CLayoutViewPP* viewPage = CLayoutViewPP::Of(page.get());
        EXPECT_NE(viewPage, nullptr);
        if (sheet != nullptr)
            sheet->SetActivePage(0);
        return viewPage;
    }
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CString const path = CString((folder.Path() / "L1.sea").c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
    CGModPropSheet* sheet = nullptr;
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
    platform::MessageBoxHook previousBox;
    std::vector<CString> boxes;
};

TEST_F(LayoutViewPage, StoredZoomsShowAsThePageShowsThemAndApplyingStoresThat) {
    struct Case {
        char const* stored;
        wchar_t const* shown;
        int applied;
    };
    Case const cases[] = {{"5", L"auto", 0}, {"0", L"auto", 0}, {"800", L"100", 100}, {"150", L"150", 150}};
    for (Case const& c : cases) {
        CLayoutViewPP* viewPage = Open({std::string("Zoom: ") + c.stored});
        ASSERT_NE(viewPage, nullptr);
        EXPECT_EQ(viewPage->ZoomText(), CString(c.shown)) << c.stored;
        EXPECT_EQ(ControlText(*viewPage, CLayoutViewPP::IdZoomText), CString(c.shown)) << c.stored;
        viewPage->SetModified(TRUE);
        Press(*sheet, ID_APPLY_NOW);
        EXPECT_EQ(page->Zoom(), c.applied) << c.stored;
        EXPECT_EQ(sea.LookupGetInt(L"Zoom", 0, -1), c.applied) << c.stored;
        page->PreDestroy();
        page.reset();
    }
}

TEST_F(LayoutViewPage, AGridWidthBelowAHundredthIsStoredAsAHundredth) {
    struct Case {
        wchar_t const* entered;
        float stored;
    };
    Case const cases[] = {{L"0", 0.01F},  {L"0,005", 0.01F}, {L"-1", 0.01F},
                          {L"0,5", 0.5F}, {L"0.25", 0.25F},  {L"x", 0.1F}};
    for (Case const& c : cases) {
        CLayoutViewPP* viewPage = Open({"Gitterweite: 0.1"});
        ASSERT_NE(viewPage, nullptr);
        viewPage->SetDlgItemText(CLayoutViewPP::IdGrid, c.entered);
        viewPage->SetModified(TRUE);
        Press(*sheet, ID_APPLY_NOW);
        EXPECT_FLOAT_EQ(page->Gitterweite(), c.stored) << CStringA(c.entered).GetString();
        page->PreDestroy();
        page.reset();
    }
}

TEST_F(LayoutViewPage, AnInvalidZoomKeepsThePageActiveWithItsMessage) {
    CLayoutViewPP* viewPage = Open({"Zoom: 75"});
    ASSERT_NE(viewPage, nullptr);
    for (wchar_t const* entered : {L"9", L"501", L"abc", L""}) {
        boxes.clear();
        viewPage->SetDlgItemText(CLayoutViewPP::IdZoomText, entered);
        EXPECT_FALSE(viewPage->OnKillActive()) << CStringA(entered).GetString();
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0], CString(L"Gültige Eingaben sind Werte zwischen 10 und 500."));
        EXPECT_EQ(ControlText(*viewPage, CLayoutViewPP::IdZoomText), CString(L"75"));
    }
    boxes.clear();
    viewPage->SetDlgItemText(CLayoutViewPP::IdZoomText, L"auto");
    EXPECT_TRUE(viewPage->OnKillActive());
    EXPECT_EQ(viewPage->ZoomValue(), 0);
    viewPage->SetDlgItemText(CLayoutViewPP::IdZoomText, L"10");
    EXPECT_TRUE(viewPage->OnKillActive());
    EXPECT_EQ(viewPage->ZoomValue(), 10);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LayoutViewPage, AZoomButtonActsAtOnceAndThePositionShowsWhileEditing) {
    CLayoutViewPP* viewPage = Open({"Zoom: 100", "Gitterweite: 0.5", "EditMode: 1"});
    ASSERT_NE(viewPage, nullptr);
    auto* view = dynamic_cast<CLayoutView*>(page->View());
    ASSERT_NE(view, nullptr);
    Press(*viewPage, CLayoutViewPP::Id200);
    EXPECT_EQ(page->Zoom(), 200);
    EXPECT_EQ(sea.LookupGetInt(L"Zoom", 0, -1), 200);
    int mode = 0;
    CSize total, pageStep, lineStep;
    view->GetDeviceScrollSizes(mode, total, pageStep, lineStep);
    EXPECT_EQ(total, CSize(756, 756));
    Press(*viewPage, CLayoutViewPP::IdAuto);
    EXPECT_EQ(page->Zoom(), 0);
    EXPECT_TRUE(view->IsScaleToFit());
    Press(*viewPage, CLayoutViewPP::Id100);
    CPoint const at = view->PunktUmrechnen(CPoint(226, 151), false);
    platform::ui::SendMouseMove(view->m_hWnd, at.x, at.y);
    platform::ui::PumpPending();
    EXPECT_EQ(viewPage->PositionText(), CString(L" 2.5 /  1.5"));
}

}  // namespace
