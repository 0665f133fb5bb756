// An array visualiser on Qt's offscreen platform: its frame and scale grid drawn in both
// orientations, and its "Skalierung" page with rows in display naming, the fixing boxes and
// their enabling, the prefix switch, both buttons and Apply.

#include "spectrogram-3d/ui/GArrayAreaPP.h"
#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/ScalePages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "module-framework/ModuleMaker.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

// The visualiser is only a base class: the tests make it by this name.
class AreaPageVisualizer : public CGArrayVisualizer {
    // Gives the class the runtime information and the default creation that the module register
    // needs to make it by name.
    DECLARE_DYNCREATE(AreaPageVisualizer)
};
IMPLEMENT_DYNCREATE(AreaPageVisualizer, CGArrayVisualizer)

namespace {

// Registered during static initialisation, before a test runs. The name must equal the one passed
// to CreateSubModule, or the fixtures get no visualiser.
CModuleRegister g_visualizer(RUNTIME_CLASS(AreaPageVisualizer), L"AreaPageVisualizer");

using facettatest::ControlText;
using Area = CGArrayAreaPP;
// The first index is the row as displayed: 0 is x and holds the Z window, 1 is y and holds the X
// window, 2 is z and holds the values. In the second, 0 and 1 are the lower and upper limit, 2 the
// step, 4 the box fixing the window and 5 the box fixing the step.
constexpr auto const& kAreaRowIds = Area::kRowIds;

class AreaPage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        // The tests need the concrete class to open a sheet, so the general interface is cast down
        // and checked.
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        sea.Create();
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        visualizer = dynamic_cast<CGArrayVisualizer*>(page->CreateSubModule(L"AreaPageVisualizer", L"V", L"V", 12));
        ASSERT_NE(visualizer, nullptr);
        // Four rows of 50 points over [0, 500) at dates 10 .. 40, values 0 .. 2.
        data = std::make_unique<CSigCurveArray>(4);
        data->Expandieren(4);
        for (unsigned row = 0; row < 4; ++row) {
            CSigCurveExt curve(50);
            for (unsigned i = 0; i < 50; ++i)
                curve.SetAt(i, static_cast<float>(i % 3));
            curve.SetXMinMax(0.0F, 500.0F);
            curve.ResetVMinMax();
            curve.Date(10.0F * static_cast<float>(row + 1));
            data->KurveSetzen(row, &curve);
        }
        visualizer->PlotSigCurveArray(data.get(), nullptr);
        // Each window lies inside its data: 100 .. 400 of 0 .. 500, 0.5 .. 1.5 of 0 .. 2 and 15 ..
        // 35 of 10 .. 40. That leaves the maximise button something to widen.
        visualizer->Ausschnitt(100.0F, 400.0F, 0.5F, 1.5F, 15.0F, 35.0F);
    }
    void TearDown() override {
        // PreDestroy comes before the page is freed, and pending messages are handled last, so
        // none is left for the next test.
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    // Opens the sheet and finds the page by its type, so its place among the pages doesn't matter.
    // The page is made active because its controls are needed. Null means that there is no sheet
    // or no such page; the sheet pointer is set as a side effect and is what Apply uses.
    CWnd* OpenAreaPage() {
        sheet = orbelleuitest::OpenSheet(*windows, *visualizer);
        if (sheet == nullptr)
            return nullptr;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (dynamic_cast<Area*>(sheet->GetPage(i)) != nullptr) {
                sheet->SetActivePage(i);
                return sheet->GetPage(i);
            }
        return nullptr;
    }
    static void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The mark is set first and the click sent second, so a handler that reads the box sees the
    // new state.
    static void Check(CWnd& window, int id, bool on) {
        window.SendDlgItemMessage(id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        Click(window, id);
    }
    // A control that does not exist counts as not enabled.
    static bool Enabled(CWnd& window, int id) {
        CWnd* control = window.GetDlgItem(id);
        return control != nullptr && control->IsWindowEnabled() != FALSE;
    }
    // Goes to the sheet, not to the page, as the Apply button belongs to the sheet. It needs a
    // sheet opened by OpenAreaPage.
    void Apply() { sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0); }

    // Declared first and so destroyed last, after the sea and the page. The windows, visualiser
    // and sheet pointers are borrowed and never deleted here.
    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
    CGArrayVisualizer* visualizer = nullptr;
    CGModPropSheet* sheet = nullptr;
    std::unique_ptr<CSigCurveArray> data;
};

TEST_F(AreaPage, RowsShowTheDisplayNamingAndApplyReachesTheWindows) {
    CWnd* area = OpenAreaPage();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(ControlText(*area, kAreaRowIds[0][0]), CString(L"15")) << "row x: the Z window";
    EXPECT_EQ(ControlText(*area, kAreaRowIds[1][1]), CString(L"400")) << "row y: the X window";
    EXPECT_EQ(ControlText(*area, kAreaRowIds[2][0]), CString(L"0.5")) << "row z: the values";

    area->SetDlgItemText(kAreaRowIds[1][0], L"150");
    area->SetDlgItemText(kAreaRowIds[0][1], L"30");
    // The window is fixed after 150 was typed. The edit is then disabled, but its text still
    // counts: Apply below brings 150 to the X window.
    Check(*area, kAreaRowIds[1][4], true);
    EXPECT_FALSE(Enabled(*area, kAreaRowIds[1][0])) << "a fixed window cannot be edited";
    EXPECT_TRUE(Enabled(*area, kAreaRowIds[1][2])) << "its step can";
    // Fixes the step of the Z axis alone; the last check of this test makes sure that its window
    // stays free.
    Check(*area, kAreaRowIds[0][5], true);
    EXPECT_FALSE(Enabled(*area, kAreaRowIds[0][2]));
    std::filesystem::path const folder = platform::testing::PictureFolder("trivolt");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::RenderToPng(*sheet, (folder / "array-area-page.png").wstring().c_str()));
    Apply();
    EXPECT_FLOAT_EQ(visualizer->XWindow().min, 150.0F);
    EXPECT_FLOAT_EQ(visualizer->ZWindow().max, 30.0F);
    EXPECT_TRUE(visualizer->WindowFixed(CGArrayVisualizer::kX));
    EXPECT_TRUE(visualizer->StepFixed(CGArrayVisualizer::kZ));
    EXPECT_FALSE(visualizer->WindowFixed(CGArrayVisualizer::kZ));
}

// The scale grid hands its ticks-and-labels page to the visualiser: the sheet shows that page
// once, after the "Skalierung" page, on the visualiser's grid.
TEST_F(AreaPage, TheSheetHoldsTheScaleGridsTicksPage) {
    ASSERT_NE(visualizer->ScaleGrid(), nullptr);
    ASSERT_NE(visualizer->TicksPage(), nullptr);
    // The grid must hand out the very same page object the visualiser holds, not a second one.
    EXPECT_EQ(visualizer->ScaleGrid()->ExportTicksNLabelsPP(), visualizer->TicksPage());
    // The names are set and passed to the grid's dialog data before the sheet opens, so that the
    // page can show Hz.
    visualizer->ScaleGrid()->SetXYName(L"Hz", L"s");
    visualizer->ScaleGrid()->SetDialogData();
    ASSERT_NE(OpenAreaPage(), nullptr);
    int area = -1;
    std::vector<int> ticks;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        if (dynamic_cast<Area*>(sheet->GetPage(i)) != nullptr)
            area = i;
        if (dynamic_cast<CGTicksNLabelsPP*>(sheet->GetPage(i)) != nullptr)
            ticks.push_back(i);
    }
    ASSERT_EQ(ticks.size(), 1u) << "the grid's own sheet does not add it again";
    // The area index can't still be -1 here, because OpenAreaPage has just found such a page.
    EXPECT_GT(ticks[0], area);
    EXPECT_EQ(sheet->GetPage(ticks[0]), visualizer->TicksPage());
    sheet->SetActivePage(ticks[0]);
    CWnd* page = sheet->GetPage(ticks[0]);
    EXPECT_EQ(ControlText(*page, CGTicksNLabelsPP::IdXUnit), CString(L"Hz"));
    page->SetDlgItemText(CGTicksNLabelsPP::IdXUnit, L"kHz");
    Apply();
    // The sheet is closed and opened anew, so the kHz read below comes from the grid and not from
    // an edit left over. The old sheet pointer is not to be used until OpenAreaPage has replaced
    // it.
    sheet->DestroyWindow();
    platform::ui::PumpPending();
    ASSERT_NE(OpenAreaPage(), nullptr);
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* again = dynamic_cast<CGTicksNLabelsPP*>(sheet->GetPage(i))) {
            sheet->SetActivePage(i);
            EXPECT_EQ(ControlText(*again, CGTicksNLabelsPP::IdXUnit), CString(L"kHz")) << "applied to the grid";
        }
}

// A number edit that holds no number refuses Apply with one message; the module keeps its windows.
TEST_F(AreaPage, ApplyWithAnEditThatIsNoNumberAsksForANumber) {
    // The message is compared word for word, so English resources are chosen here and the former
    // language is put back at the end.
    LANGID const before = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    CWnd* area = OpenAreaPage();
    ASSERT_NE(area, nullptr);
    // Letters, "nan" and an empty text, put in three different rows: a lower limit, a step and an
    // upper limit.
    for (auto [id, text] : {std::pair{kAreaRowIds[1][0], L"abc"}, std::pair{kAreaRowIds[2][2], L"nan"},
                            std::pair{kAreaRowIds[0][1], L""}}) {
        std::vector<CString> messages;
        platform::MessageBoxHook const previous =
            platform::SetMessageBoxHook([&messages](CString const& shown, CString const&, UINT) {
                messages.push_back(shown);
                return IDOK;
            });
        // A good change waits next to the bad one. If Apply took over the fields one by one, the X
        // window would end at 300 instead of 400.
        area->SetDlgItemText(kAreaRowIds[1][1], L"300");
        area->SetDlgItemText(id, text);
        Apply();
        platform::SetMessageBoxHook(previous);
        EXPECT_EQ(messages, (std::vector<CString>{L"Please enter a number."})) << platform::ToUtf8(CString(text));
        EXPECT_FLOAT_EQ(visualizer->XWindow().min, 100.0F);
        EXPECT_FLOAT_EQ(visualizer->XWindow().max, 400.0F) << "nothing applied";
        // Leaves a number behind, so the next round has one bad field again and exactly one
        // message.
        area->SetDlgItemText(id, L"1");
    }
    platform::SetResourceLanguage(before);
}

TEST_F(AreaPage, APrefixSwitchScalesTheValuesAndTheModuleKeepsTheBaseUnit) {
    CWnd* area = OpenAreaPage();
    ASSERT_NE(area, nullptr);
    auto* prefix = static_cast<CComboBox*>(area->GetDlgItem(Area::IdPrefix));
    ASSERT_NE(prefix, nullptr);
    prefix->SetCurSel(1);
    // SetCurSel does not notify the parent, so the selection change is sent by hand to make the
    // page convert its texts.
    area->SendMessage(WM_COMMAND, MAKEWPARAM(Area::IdPrefix, CBN_SELCHANGE), 0);
    EXPECT_EQ(ControlText(*area, kAreaRowIds[2][0]), CString(L"500")) << "none to m: times 1000";
    EXPECT_EQ(ControlText(*area, kAreaRowIds[2][1]), CString(L"1500"));
    EXPECT_EQ(ControlText(*area, kAreaRowIds[1][0]), CString(L"100")) << "other rows stay";
    Apply();
    EXPECT_EQ(visualizer->PrefixIndex(), 1);
    // Apply divides again: 500 and 1500 in the page are stored as 0.5 and 1.5.
    EXPECT_FLOAT_EQ(visualizer->ValueWindow().min, 0.5F);
    EXPECT_FLOAT_EQ(visualizer->ValueWindow().max, 1.5F);
}

TEST_F(AreaPage, TheButtonsMaximiseTheWindowsAndChooseTheSteps) {
    CWnd* area = OpenAreaPage();
    ASSERT_NE(area, nullptr);
    // Row y is fixed before maximising, so it has to keep its 100 while the free row x is widened.
    Check(*area, kAreaRowIds[1][4], true);
    Click(*area, Area::IdMaximise);
    EXPECT_EQ(ControlText(*area, kAreaRowIds[1][0]), CString(L"100")) << "a fixed window stays";
    // The start values would fail the two limit checks, so these pass just when parsing has stored
    // something.
    float lo = 99.0F, hi = 0.0F;
    ASSERT_TRUE(ParsePageNumber(ControlText(*area, kAreaRowIds[0][0]), lo));
    ASSERT_TRUE(ParsePageNumber(ControlText(*area, kAreaRowIds[0][1]), hi));
    // Rounding to whole steps goes outwards, hence limits and not equal numbers: all dates from 10
    // to 40 must stay inside.
    EXPECT_LE(lo, 10.0F) << "the Z range 10 .. 40 in whole steps";
    EXPECT_GE(hi, 40.0F);
    // A step of 0 is typed first, so a positive number afterwards must come from the button.
    area->SetDlgItemText(kAreaRowIds[2][2], L"0");
    Click(*area, Area::IdAutoSteps);
    float step = 0.0F;
    ASSERT_TRUE(ParsePageNumber(ControlText(*area, kAreaRowIds[2][2]), step));
    EXPECT_GT(step, 0.0F) << "a step for the values 0 .. 2";
    // Noted before the refused Apply, to compare with afterwards.
    float const zMax = visualizer->ZWindow().max;
    area->SetDlgItemText(kAreaRowIds[0][0], L"nan");
    area->SetDlgItemText(kAreaRowIds[0][1], L"50");
    area->SetDlgItemText(kAreaRowIds[0][2], L"1");
    // The box is answered with IDOK and its text ignored, as this test looks only at what was
    // applied.
    platform::MessageBoxHook const previous =
        platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDOK; });
    Apply();
    platform::SetMessageBoxHook(previous);
    EXPECT_FLOAT_EQ(visualizer->ZWindow().max, zMax) << "a text that is no number applies nothing";
    // Only the bad field is mended; the 50 typed earlier is still in the page and is now applied
    // with it.
    area->SetDlgItemText(kAreaRowIds[0][0], PageNumberText(lo));
    Apply();
    EXPECT_FLOAT_EQ(visualizer->ZWindow().max, 50.0F);
    EXPECT_FLOAT_EQ(visualizer->ZWindow().min, lo);
}

// A page of 10 x 10 cm drawn at 1000 x 1000 pixels: the visualiser covers 1..9 cm.
class VisualizerPicture : public ::testing::Test {
protected:
    // With 100 pixels to the centimetre, position 1 and size 8 put the frame at pixels 100 .. 900,
    // the numbers used in the picture check. The frame is black and 0.05 cm wide, which makes 5
    // pixels.
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        visualizer = dynamic_cast<CGArrayVisualizer*>(page->CreateSubModule(L"AreaPageVisualizer", L"V", L"V", 12));
        ASSERT_NE(visualizer, nullptr);
        visualizer->SetPos(1, 1);
        visualizer->SetSize(8, 8);
        visualizer->SetFrameWidth(0.05F);
        visualizer->SetFrameColor(RGB(0, 0, 0));
        visualizer->SetScaleValues();
        data = std::make_unique<CSigCurveArray>(4);
        data->Expandieren(4);
        for (unsigned row = 0; row < 4; ++row) {
            CSigCurveExt curve(50);
            curve.SetXMinMax(0.0F, 500.0F);
            curve.ResetVMinMax();
            curve.Date(10.0F * static_cast<float>(row + 1));
            data->KurveSetzen(row, &curve);
        }
        visualizer->PlotSigCurveArray(data.get(), nullptr);
    }
    // Called while the sea and the folder still exist; the page itself is freed afterwards with
    // the members, before the sea declared ahead of it.
    void TearDown() override { page->PreDestroy(); }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CGArrayVisualizer* visualizer = nullptr;
    std::unique_ptr<CSigCurveArray> data;
};

TEST_F(VisualizerPicture, FrameAndScaleGridAreDrawnInBothOrientations) {
    std::filesystem::path const pictures = platform::testing::PictureFolder("trivolt");
    std::filesystem::create_directories(pictures);
    // Both orientations are drawn with the same object, so the second picture also shows that
    // switching back from 1 to 0 takes effect.
    for (int orientation : {1, 0}) {
        SCOPED_TRACE(orientation);
        visualizer->OrientLiRe(orientation);
        std::string const name = "visualizer-orientation-" + std::to_string(orientation) + ".png";
        std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), name.c_str());
        std::filesystem::copy_file(png, pictures / name, std::filesystem::copy_options::overwrite_existing);
        // Boxes are left, top, right, bottom. The ink strips lie below and to the left of the
        // frame, where the scales belong, and start two pixels away from it so that the frame's
        // edge is not taken for a scale. The inner box keeps 100 pixels away from the frame.
        std::string const wanted =
            "{\"frame\": [100, 100, 900, 900], \"ink\": [[100, 902, 900, 960], [40, 100, 98, 900]], "
            "\"plain\": [[200, 200, 800, 800]]}";
        EXPECT_EQ(orbelleuitest::RunCheck("check_view.py", png, wanted), "ok\n");
    }
    // The check finds a frame that is not there.
    visualizer->SetFrameWidth(0.0F);
    std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), "visualizer-no-frame.png");
    // The same rectangle is asked for with the frame width at 0, so an answer of "ok" here would
    // mean that the check accepts anything.
    EXPECT_NE(orbelleuitest::RunCheck("check_view.py", png, "{\"frame\": [100, 100, 900, 900]}"), "ok\n");
}

}  // namespace
