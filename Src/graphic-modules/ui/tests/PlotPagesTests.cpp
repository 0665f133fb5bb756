// The plot's page "Curves" offscreen: the point controls only for the point types, Apply into
// the plot and its settings, a refused size, Cancel.

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiDll.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"
#include "graphic-modules/ui/SigCurvePlotPage.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using facettatest::ControlText;

class PlotPages : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
    }
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
};

TEST_F(PlotPages, TheCurvesPageEnablesThePointControlsOnlyForPointTypes) {
    auto* plot = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    ASSERT_NE(plot, nullptr);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *plot);
    ASSERT_NE(sheet, nullptr);
    CWnd* curves = nullptr;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (dynamic_cast<CGSigCurvePlotPP*>(sheet->GetPage(i)) != nullptr)
            curves = sheet->GetPage(i);
    ASSERT_NE(curves, nullptr);
    auto* combo = static_cast<CComboBox*>(curves->GetDlgItem(CGSigCurvePlotPP::IdPlotType));
    auto choose = [&](int type) {
        combo->SetCurSel(type);
        curves->SendMessage(WM_COMMAND, MAKEWPARAM(CGSigCurvePlotPP::IdPlotType, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    };
    for (int type : {0, 1, 2, 3}) {
        choose(type);
        bool const points = type == 1 || type == 2;
        for (int id : {CGSigCurvePlotPP::IdSize, CGSigCurvePlotPP::IdCross, CGSigCurvePlotPP::IdCircle,
                       CGSigCurvePlotPP::IdSquare})
            EXPECT_EQ(Enabled(*curves, id), points) << type << " " << id;
    }
    choose(1);
    curves->CheckDlgButton(CGSigCurvePlotPP::IdCross, BST_UNCHECKED);
    curves->CheckDlgButton(CGSigCurvePlotPP::IdSquare, BST_CHECKED);
    curves->SetDlgItemText(CGSigCurvePlotPP::IdSize, L"0,3");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(plot->PlotStyle(), 1);
    EXPECT_EQ(plot->PointStyle(), 2);
    EXPECT_FLOAT_EQ(plot->PointSize(), 0.3F);
    ASSERT_NE(sea.FindEntry(L"P_CGSigCurvePlot_PlotStyle"), nullptr);
    EXPECT_EQ(sea.FindEntry(L"P_CGSigCurvePlot_PlotStyle")->GetInt(0), 1) << "written at once";
    // A size the plot refuses leaves the style; Cancel shows the plot's values again.
    curves->SetDlgItemText(CGSigCurvePlotPP::IdSize, L"1000");
    choose(3);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(plot->PlotStyle(), 1);
    EXPECT_EQ(ControlText(*curves, CGSigCurvePlotPP::IdSize), CString(L"0.3"));
    choose(0);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_EQ(plot->PlotStyle(), 1);
}

}  // namespace
