// The view page of a layout page's sheet: stored zooms shown as the page shows them, applying
// stores the zoom and a grid width of at least 0.01, an invalid zoom keeps the page active with
// its message, the zoom buttons act at once, and the pointer's position while editing.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/LayoutViewPage.h"
#include "graphic-modules/ui/OrbelleUiDll.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"
#include "graphic-modules/ui/PageFormatPage.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        std::vector<std::string> lines = keys;
        if (std::none_of(keys.begin(), keys.end(),
                         [](std::string const& key) { return key.rfind("PageFormat", 0) == 0; }))
            lines.push_back("PageFormat: 10 10 0 0 100");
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

namespace {

// The page-format page, the second of a layout page's sheet.
class PageFormatPage : public LayoutViewPage {
protected:
    CPageFormatPP* OpenFormat(std::vector<std::string> const& keys) {
        if (Open(keys) == nullptr || sheet == nullptr)
            return nullptr;
        sheet->SetActivePage(1);
        return dynamic_cast<CPageFormatPP*>(sheet->GetPage(1));
    }
};

TEST_F(PageFormatPage, AnUnmatchedPaperSizeOffersItselfAndItsRotation) {
    std::vector<std::string> const papers{"GOutputWnd_PaperSizes: {", "\tA4 21 29.7", "\tA5 14.8 21", "}"};
    std::vector<std::string> keys = papers;
    keys.push_back("PageFormat: 10 12.5 0 0 100");
    CPageFormatPP* format = OpenFormat(keys);
    ASSERT_NE(format, nullptr);
    ASSERT_EQ(format->Papers().size(), 4U);
    EXPECT_EQ(format->Papers()[0].label, CString(L"A4"));
    EXPECT_EQ(format->Papers()[2].label, CString(L"10.00 cm  x  12.50 cm"));
    EXPECT_EQ(format->Papers()[3].label, CString(L"12.50 cm  x  10.00 cm"));
    EXPECT_EQ(format->PaperIndex(), 2);
    // Choosing the rotated size and applying turns the page.
    auto* combo = static_cast<CComboBox*>(format->GetDlgItem(CPageFormatPP::IdPaper));
    ASSERT_NE(combo, nullptr);
    combo->SetCurSel(3);
    format->SetModified(TRUE);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_FLOAT_EQ(page->PaperWidth(), 12.5F);
    EXPECT_FLOAT_EQ(page->PaperHeight(), 10.0F);
    page->PreDestroy();
    page.reset();

    // A size on the list is selected, nothing appended (the list sits in the page's own sea,
    // which is its project sea here).
    keys = papers;
    keys.push_back("PageFormat: 14.8 21 0 0 100");
    format = OpenFormat(keys);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Papers().size(), 2U);
    EXPECT_EQ(format->PaperIndex(), 1);
}

TEST_F(PageFormatPage, SwitchingFromCentimetresToInchesKeepsTheNumbers) {
    CPageFormatPP* format = OpenFormat(
        {"PageFormat: 10 12.5 0 0 100", "Page.Modules: {", "\tCGFrame F F 12", "}", "F_CGRectangle: 1 1 2 3 0"});
    ASSERT_NE(format, nullptr);
    auto* unit = static_cast<CComboBox*>(format->GetDlgItem(CPageFormatPP::IdUnit));
    ASSERT_NE(unit, nullptr);
    unit->SetCurSel(1);
    format->SetModified(TRUE);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(page->TheUnitMode(), 4);
    EXPECT_FLOAT_EQ(page->PaperWidth(), 10.0F);
    EXPECT_FLOAT_EQ(page->PaperHeight(), 12.5F);
    auto* frame = dynamic_cast<CGRectangle*>(page->GraphSubModules().at(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->Width(), 3.0F);
    EXPECT_FLOAT_EQ(frame->XPos(), 1.0F);
    // The page grows by 2.54 in its view: 10 inches at 96 pixels per inch.
    auto* view = dynamic_cast<CLayoutView*>(page->View());
    ASSERT_NE(view, nullptr);
    view->UpdateView();
    EXPECT_EQ(view->PunktUmrechnen(CPoint(1000, 0), false).x - view->PunktUmrechnen(CPoint(0, 0), false).x, 960);
}

TEST_F(PageFormatPage, TheSpinStepsTheScalingByFiveWithinFiveToTwoHundred) {
    CPageFormatPP* format = OpenFormat({"PageFormat: 10 10 0 0 195"});
    ASSERT_NE(format, nullptr);
    auto spin = [&](int delta) {
        NMUPDOWN notify{};
        notify.hdr.idFrom = CPageFormatPP::IdSpin;
        notify.hdr.code = UDN_DELTAPOS;
        notify.iDelta = delta;
        format->SendMessage(WM_NOTIFY, CPageFormatPP::IdSpin, reinterpret_cast<LPARAM>(&notify));
        return format->PrintScaling();
    };
    EXPECT_EQ(spin(1), 200);
    EXPECT_EQ(spin(1), 200);
    format->SetDlgItemText(CPageFormatPP::IdScaling, L"10");
    EXPECT_EQ(spin(-1), 5);
    EXPECT_EQ(spin(-1), 5);
    EXPECT_EQ(spin(3), 20);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(page->PrintScale(), 20);
}

}  // namespace
