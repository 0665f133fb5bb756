// The plot's pages offscreen: "Curves" with the point controls only for the point types, Apply
// into the plot and its settings, a refused size, Cancel; "Caption" with its text-box choices.

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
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

TEST_F(PlotPages, TheCaptionPageChoosesTheBoxesAndNoTextBoxSwitchesTheLegendOff) {
    auto* plot = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    // The title box is looked for below the plot, the legend box below the plot's parent.
    auto* title = dynamic_cast<CGTextBox*>(plot->CreateSubModule(L"CGTextBox", L"Title", L"Title", 12));
    auto* legend = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"Legend", L"Legend", 12));
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(legend, nullptr);
    plot->SetLegendenBox(legend);
    plot->SetLegendSwitches(1, 1, 1);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *plot);
    ASSERT_NE(sheet, nullptr);
    CWnd* caption = nullptr;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (dynamic_cast<CGLegendePP*>(sheet->GetPage(i)) != nullptr)
            caption = sheet->GetPage(i);
    ASSERT_NE(caption, nullptr);
    auto* titles = static_cast<CComboBox*>(caption->GetDlgItem(CGLegendePP::IdTitleBox));
    auto* legends = static_cast<CComboBox*>(caption->GetDlgItem(CGLegendePP::IdLegendBox));
    ASSERT_GE(legends->GetCount(), 3);
    EXPECT_EQ(legends->GetItemDataPtr(legends->GetCurSel()), legend);
    EXPECT_EQ(titles->GetCurSel(), 0) << "no title box yet";
    EXPECT_TRUE(Enabled(*caption, CGLegendePP::IdCondensed));
    // Unchecking "Show captions" disables "condensed" at once.
    caption->CheckDlgButton(CGLegendePP::IdLegend, BST_UNCHECKED);
    Press(*caption, CGLegendePP::IdLegend);
    EXPECT_FALSE(Enabled(*caption, CGLegendePP::IdCondensed));
    caption->CheckDlgButton(CGLegendePP::IdLegend, BST_CHECKED);
    Press(*caption, CGLegendePP::IdLegend);
    for (int i = 0; i < titles->GetCount(); ++i)
        if (titles->GetItemDataPtr(i) == title)
            titles->SetCurSel(i);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(plot->TitleBox(), title);
    EXPECT_EQ(plot->TitleSwitch(), 1);
    EXPECT_EQ(plot->LegendBox(), legend);
    EXPECT_EQ(plot->LegendSwitch(), 1);
    // "(no text box)" clears the legend box and switches the legend off though it is checked.
    legends->SetCurSel(0);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(plot->LegendBox(), nullptr);
    EXPECT_EQ(plot->LegendSwitch(), 0);
    EXPECT_EQ(caption->IsDlgButtonChecked(CGLegendePP::IdLegend), 0U) << "the page shows the plot's values";
    EXPECT_EQ(plot->TitleBox(), title);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

}  // namespace
