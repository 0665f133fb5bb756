// The pages of a scale grid and of a text box offscreen: numbers with a decimal comma, a
// mirrored X range, an invalid Y range refused with the library's text, the attached-scaling
// rules, Cancel, the finer-step icons, lock pictures and tips; the text box's text, clearable flag
// and alignment.

#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "PageRendering.h"
#include "graphic-modules/ui/ScalePages.h"
#include "graphic-modules/ui/TextBoxPage.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Static.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using facettatest::ControlText;

// A view that is no scale grid but offers its scalings to grids.
class ScalingView : public CGraphMod {
public:
    unsigned int SupportedDataSource() const override { return CGScaleGrid::kDataSourceKind; }
};

class ScalePages : public ::testing::Test {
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
        grid = dynamic_cast<CGScaleGrid*>(page->CreateSubModule(L"CGScaleGrid", L"G", L"G", 12));
        ASSERT_NE(grid, nullptr);
        platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook({});
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    CGModPropSheet* Open(CGraphMod& module) { return orbelleuitest::OpenSheet(*windows, module); }
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
    CGScaleGrid* grid = nullptr;
    std::vector<CString> messages;
};

TEST_F(ScalePages, TheScalePageTakesCommasMirrorsXAndRefusesAnInvalidY) {
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 6);
    sheet->SetActivePage(0);
    CWnd* scale = sheet->GetPage(0);
    EXPECT_EQ(ControlText(*scale, CGScalePP::IdXEnd), CString(L"10"));
    scale->SetDlgItemText(CGScalePP::IdXStart, L"10");
    scale->SetDlgItemText(CGScalePP::IdXEnd, L"0");
    scale->SetDlgItemText(CGScalePP::IdXStep, L"1,5");
    scale->SetDlgItemText(CGScalePP::IdYStep, L"0,1");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(grid->MirrorX());
    EXPECT_EQ(grid->XAxis().min, 0);
    EXPECT_EQ(grid->XAxis().max, 10);
    EXPECT_EQ(grid->XAxis().step, 1.5);
    EXPECT_EQ(grid->YAxis().step, static_cast<double>(0.1F));
    EXPECT_EQ(ControlText(*scale, CGScalePP::IdXStep), CString(L"1.5"));
    EXPECT_TRUE(grid->ScaleChangeApplied());
    EXPECT_EQ(sea.FindEntry(L"G_CGScaleGrid_XScale")->GetInt(4), 1);
    // Y from 10 to 0, and a text that is no finite number, are refused with string 2.
    struct Bad {
        wchar_t const* start;
        wchar_t const* end;
    };
    for (Bad const& bad : {Bad{L"10", L"0"}, Bad{L"inf", L"20"}, Bad{L"nan", L"1"}, Bad{L"2", L"2"}}) {
        messages.clear();
        scale->SetDlgItemText(CGScalePP::IdYStart, bad.start);
        scale->SetDlgItemText(CGScalePP::IdYEnd, bad.end);
        Press(*sheet, ID_APPLY_NOW);
        ASSERT_EQ(messages.size(), 1U) << CStringA(bad.start).GetString();
        EXPECT_EQ(messages[0], OrbelleLoadString(orbelle_text::InvalidScaling));
        EXPECT_EQ(grid->YAxis().min, 0);
        EXPECT_EQ(grid->YAxis().max, 10);
    }
    EXPECT_EQ(messages[0], CString(L"Some scaling values are invalid.\nPlease check the values."));
    // Cancel takes the grid's values back.
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_EQ(grid->YAxis().max, 10);
    sheet = Open(*grid);
    EXPECT_EQ(ControlText(*sheet->GetPage(0), CGScalePP::IdYStart), CString(L"0"));
    EXPECT_EQ(ControlText(*sheet->GetPage(0), CGScalePP::IdXStart), CString(L"10"));
    Press(*sheet, IDCANCEL);
}

TEST_F(ScalePages, TheFinerButtonChoosesAFinerStep) {
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    CWnd* scale = sheet->GetPage(0);
    Press(*scale, CGScalePP::IdXFiner);
    EXPECT_EQ(ControlText(*scale, CGScalePP::IdXStep), CString(L"1.5"));
    Press(*sheet, IDCANCEL);
}

// The finer-step buttons show the library's ticks icon and no caption, the lock pictures its
// padlock while their axis follows another grid; both carry their tool tips.
TEST_F(ScalePages, TheFinerButtonsAndTheLockPicturesShowTheirIconsAndTips) {
    auto* source = dynamic_cast<CGScaleGrid*>(page->CreateSubModule(L"CGScaleGrid", L"S", L"S", 12));
    ASSERT_NE(source, nullptr);
    grid->SetXAttachValues(1, 0, L"S");
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    auto* scale = dynamic_cast<CGScalePP*>(sheet->GetPage(0));
    ASSERT_NE(scale, nullptr);
    std::string const picture = (folder.Path() / "scale.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*scale, CString(picture.c_str())));
    COLORREF const ticks = RGB(0x1E, 0x64, 0xB4);
    COLORREF const padlock = RGB(0xA0, 0x5A, 0x00);
    auto area = [&](int id) {
        CRect rect;
        scale->GetDlgItem(id)->GetWindowRect(&rect);
        scale->ScreenToClient(&rect);
        return rect;
    };
    struct Case {
        int finer;
        int lock;
        bool locked;
    };
    for (Case const& c :
         {Case{CGScalePP::IdXFiner, CGScalePP::IdXLock, true}, Case{CGScalePP::IdYFiner, CGScalePP::IdYLock, false}}) {
        SCOPED_TRACE(c.finer);
        auto* button = static_cast<CButton*>(scale->GetDlgItem(c.finer));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetStyle() & BS_ICON, 0U);
        EXPECT_EQ(ControlText(*scale, c.finer), CString());
        ASSERT_NE(orbelle_images::Icon(orbelle_images::FinerStepIcon), nullptr);
        EXPECT_EQ(button->GetIcon(), orbelle_images::Icon(orbelle_images::FinerStepIcon));
        EXPECT_EQ(button->IsWindowEnabled() != FALSE, !c.locked);
        auto* lock = static_cast<CStatic*>(scale->GetDlgItem(c.lock));
        ASSERT_NE(lock, nullptr);
        ASSERT_NE(orbelle_images::Icon(orbelle_images::LockIcon), nullptr);
        EXPECT_EQ(lock->GetIcon(), orbelle_images::Icon(orbelle_images::LockIcon));
        EXPECT_EQ(lock->IsWindowVisible() != FALSE, c.locked);
        // A locked axis's button is disabled and its icon greyed.
        if (c.locked) {
            EXPECT_GT(orbelleuitest::CountColour(picture, area(c.lock), padlock), 40);
        } else {
            EXPECT_GT(orbelleuitest::CountColour(picture, area(c.finer), ticks), 20);
            EXPECT_EQ(orbelleuitest::CountColour(picture, area(c.lock), padlock), 0);
        }
        CString tip;
        scale->Tips().GetText(tip, button);
        EXPECT_EQ(tip, CString(L"calculate value"));
        scale->Tips().GetText(tip, lock);
        EXPECT_EQ(tip, CString(L"Scaling is attached to another plot"));
    }
    Press(*sheet, IDCANCEL);
}

TEST_F(ScalePages, TheAttachPageKeepsOneAxisDrawnAndOnlyTheYAutoPosition) {
    auto* source = dynamic_cast<CGScaleGrid*>(page->CreateSubModule(L"CGScaleGrid", L"S", L"S", 12));
    grid->SetXAttachValues(1, 0, L"S");
    grid->SetYAttachValues(1, 0, L"S");
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    CWnd* attach = sheet->GetPage(1);
    attach->CheckDlgButton(CGScaleAttachPP::IdXAutoPos, BST_CHECKED);
    attach->CheckDlgButton(CGScaleAttachPP::IdYAutoPos, BST_CHECKED);
    attach->SetDlgItemText(CGScaleAttachPP::IdXFactor, L"0");
    attach->SetDlgItemText(CGScaleAttachPP::IdYOffset, L"2,5");
    Press(*attach, CGScaleAttachPP::IdYDrawn);
    EXPECT_EQ(attach->IsDlgButtonChecked(CGScaleAttachPP::IdYDrawn), 0U);
    Press(*attach, CGScaleAttachPP::IdXDrawn);
    EXPECT_EQ(attach->IsDlgButtonChecked(CGScaleAttachPP::IdXDrawn), 1U) << "the last drawn axis stays drawn";
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(grid->XAxis().autoPosition, 0);
    EXPECT_EQ(grid->YAxis().autoPosition, 1);
    EXPECT_EQ(grid->XAxis().factor, 1.0F) << "a factor of 0 becomes 1";
    EXPECT_EQ(grid->XAxis().visible, 1);
    EXPECT_EQ(grid->YAxis().visible, 0);
    EXPECT_EQ(grid->YAxis().offset, 0.0F) << "an axis not drawn follows its source as it is";
    EXPECT_EQ(grid->XAxis().source, source);
    EXPECT_NE(sea.FindEntry(L"G-GetScaling_Y"), nullptr);
    Press(*sheet, IDCANCEL);
}

TEST_F(ScalePages, TheAttachPageOffersEveryModuleWithScalingsAsSource) {
    auto* view = new ScalingView;
    view->Create(L"V", page.get());
    page->AddModule(view);
    view->PostCreate();
    auto* other = dynamic_cast<CGScaleGrid*>(page->CreateSubModule(L"CGScaleGrid", L"S", L"S", 12));
    grid->SetZweidimensional(1);
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    CWnd* attach = sheet->GetPage(1);
    auto* combo = static_cast<CComboBox*>(attach->GetDlgItem(CGScaleAttachPP::IdXSource));
    ASSERT_NE(combo, nullptr);
    auto choose = [&](CGraphMod* source) {
        int chosen = -1;
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemDataPtr(i) == source)
                chosen = i;
        ASSERT_GT(chosen, 0);
        combo->SetCurSel(chosen);
        attach->SendMessage(WM_COMMAND, MAKEWPARAM(CGScaleAttachPP::IdXSource, CBN_SELENDOK),
                            reinterpret_cast<LPARAM>(combo->m_hWnd));
    };
    // A two-dimensional grid offers to hide the X axis only when it follows another grid's X axis.
    CWnd* drawn = attach->GetDlgItem(CGScaleAttachPP::IdXDrawn);
    choose(other);
    EXPECT_TRUE(drawn->IsWindowVisible());
    choose(view);
    EXPECT_FALSE(drawn->IsWindowVisible());
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(grid->XAxis().source, view);
    Press(*sheet, IDCANCEL);
}

TEST_F(ScalePages, TheLabellingPageTakesFormatsFromItsDialogAndKeepsTheFont) {
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 6);
    sheet->SetActivePage(5);
    CWnd* labels = sheet->GetPage(5);
    // Precision 12 is refused and the dialog stays; 3 is taken.
    orbelleuitest::WhenShown(CLabelFormatDlg::IdXFormat, [&](CWnd& dialog) {
        static_cast<CComboBox*>(dialog.GetDlgItem(CLabelFormatDlg::IdXFormat))->SetCurSel(2);
        dialog.SetDlgItemText(CLabelFormatDlg::IdXDecimals, L"12");
        Press(dialog, IDOK);
        dialog.SetDlgItemText(CLabelFormatDlg::IdXDecimals, L"3");
        static_cast<CComboBox*>(dialog.GetDlgItem(CLabelFormatDlg::IdYFormat))->SetCurSel(1);
        Press(dialog, IDOK);
    });
    Press(*labels, CGTicksNLabelsPP::IdFormat);
    EXPECT_EQ(messages.size(), 1U) << "the precision outside 0..9";
    // Offscreen the font dialog answers with the font it was given.
    Press(*labels, CGTicksNLabelsPP::IdFont);
    labels->CheckDlgButton(CGTicksNLabelsPP::IdAbove, BST_CHECKED);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(grid->XAxis().format, 2);
    EXPECT_EQ(grid->XAxis().decimals, 3);
    EXPECT_EQ(grid->YAxis().format, 1);
    EXPECT_EQ(grid->XAxis().labelsAfter, 1);
    EXPECT_EQ(grid->GetLabelFont().lfHeight, -9);
    EXPECT_EQ(CString(grid->GetLabelFont().lfFaceName), CString(L"Arial"));
    EXPECT_EQ(sea.FindEntry(L"G_CGScaleGrid_Label_Format")->GetInt(1), 3);
    Press(*sheet, IDCANCEL);
}

// The open labelling page enables its position boxes by the axes the grid shows, also when they
// change while it is the active page.
TEST_F(ScalePages, TheLabellingPageFollowsTheAxesTheGridShows) {
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    CWnd* attach = sheet->GetPage(1);
    Press(*attach, CGScaleAttachPP::IdYDrawn);
    ASSERT_EQ(attach->IsDlgButtonChecked(CGScaleAttachPP::IdYDrawn), 0U);
    sheet->SetActivePage(5);
    CWnd* labels = sheet->GetPage(5);
    auto enabled = [labels](int id) { return labels->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    EXPECT_TRUE(enabled(CGTicksNLabelsPP::IdLeft)) << "not applied yet: the grid shows its Y axis";
    Press(*sheet, ID_APPLY_NOW);
    ASSERT_EQ(grid->YAxis().visible, 0);
    EXPECT_TRUE(enabled(CGTicksNLabelsPP::IdBelow));
    EXPECT_TRUE(enabled(CGTicksNLabelsPP::IdAbove));
    EXPECT_FALSE(enabled(CGTicksNLabelsPP::IdLeft));
    EXPECT_FALSE(enabled(CGTicksNLabelsPP::IdRight));
    sea.SetLine(L"G_CGScaleGrid_VisibleAxes", L"0 1");
    grid->LoadSettings(&sea);
    ASSERT_TRUE(grid->IsXDisabled());
    EXPECT_FALSE(enabled(CGTicksNLabelsPP::IdBelow));
    EXPECT_FALSE(enabled(CGTicksNLabelsPP::IdAbove));
    EXPECT_TRUE(enabled(CGTicksNLabelsPP::IdLeft));
    EXPECT_TRUE(enabled(CGTicksNLabelsPP::IdRight));
    Press(*sheet, IDCANCEL);
}

TEST_F(ScalePages, EditsInAnOpenSheetOutliveTheDrawingOfAnAttachedGrid) {
    page->CreateSubModule(L"CGScaleGrid", L"S", L"S", 12);
    grid->SetXAttachValues(1, 0, L"S");
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(5);
    CWnd* labels = sheet->GetPage(5);
    labels->CheckDlgButton(CGTicksNLabelsPP::IdAbove, BST_CHECKED);
    orbelleuitest::RenderPage(*page, 300, 300, folder.Path(), "attached-grid.png");
    orbelleuitest::RenderPage(*page, 300, 300, folder.Path(), "attached-grid.png");
    EXPECT_EQ(labels->IsDlgButtonChecked(CGTicksNLabelsPP::IdAbove), 1U);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(grid->XAxis().labelsAfter, 1);
    Press(*sheet, IDCANCEL);
}

// The scale page (with the attached-scaling page) and the labelling page leave the grid's sheet
// on the first call and are handed out, still filled by the grid, for another module's sheet.
TEST_F(ScalePages, TheScaleAndLabellingPagesLeaveTheGridsSheetForAnothersSheet) {
    CGScaleGrid loose;
    EXPECT_EQ(loose.ExportScalePP(), nullptr);
    EXPECT_EQ(loose.ExportTicksNLabelsPP(), nullptr);
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    std::vector<CPropertyPage*> const before = orbelleuitest::PagesOf(*sheet);
    ASSERT_EQ(before.size(), 6U);
    CGScalePP* scale = grid->ExportScalePP();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(static_cast<CPropertyPage*>(scale), before[0]);
    EXPECT_EQ(grid->ScalePagesHandedOut(), 1);
    EXPECT_EQ(orbelleuitest::PagesOf(*sheet),
              (std::vector<CPropertyPage*>{before[2], before[3], before[4], before[5]}));
    EXPECT_EQ(grid->ExportScalePP(), scale) << "the same page again, nothing else removed";
    EXPECT_EQ(sheet->GetPageCount(), 4);
    CGTicksNLabelsPP* ticks = grid->ExportTicksNLabelsPP();
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(static_cast<CPropertyPage*>(ticks), before[5]);
    EXPECT_EQ(orbelleuitest::PagesOf(*sheet), (std::vector<CPropertyPage*>{before[2], before[3], before[4]}));
    EXPECT_EQ(sheet->GetTabControl()->GetItemCount(), 3);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();

    // Another module's sheet shows them; the grid's values reach them and their Apply the grid.
    auto* taker = new orbelleuitest::PagedFrame;
    taker->Create(L"T", page.get());
    page->AddModule(taker);
    taker->AddPropPage(ticks);
    taker->AddPropPage(scale);
    CGModPropSheet* other = Open(*taker);
    ASSERT_NE(other, nullptr);
    std::vector<CPropertyPage*> const shown = orbelleuitest::PagesOf(*other);
    ASSERT_EQ(shown.size(), 4U) << "position and frame pages, then the given ones";
    EXPECT_EQ(shown[2], ticks);
    EXPECT_EQ(shown[3], scale);
    grid->SetXYName(L"Hz", L"s");
    grid->SetDialogData();
    other->SetActivePage(ticks);
    EXPECT_EQ(ControlText(*ticks, CGTicksNLabelsPP::IdXUnit), CString(L"Hz"));
    ticks->CheckDlgButton(CGTicksNLabelsPP::IdAbove, BST_CHECKED);
    other->SetActivePage(scale);
    scale->SetDlgItemText(CGScalePP::IdXEnd, L"20");
    Press(*other, ID_APPLY_NOW);
    EXPECT_EQ(grid->XAxis().labelsAfter, 1);
    EXPECT_EQ(grid->XAxis().max, 20);
    Press(*other, IDCANCEL);
    platform::ui::PumpPending();
    taker->RemovePropPage(ticks);
    taker->RemovePropPage(scale);

    // A sheet made after the pages were handed out is without them.
    auto* later = dynamic_cast<CGScaleGrid*>(page->CreateSubModule(L"CGScaleGrid", L"H", L"H", 12));
    ASSERT_NE(later, nullptr);
    ASSERT_NE(later->ExportTicksNLabelsPP(), nullptr);
    CGModPropSheet* made = windows->SheetOf(*later);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSafeHwnd(), nullptr) << "made, not shown";
    std::vector<CPropertyPage*> const pages = orbelleuitest::PagesOf(*made);
    ASSERT_EQ(pages.size(), 5U);
    EXPECT_NE(dynamic_cast<CGScalePP*>(pages[0]), nullptr);
    EXPECT_NE(dynamic_cast<CGGridPP*>(pages[4]), nullptr);
}

// Taking away the position, frame and axis pages after Create reaches an open sheet too.
TEST_F(ScalePages, RemovePropsTakesTheBasePagesFromTheSheet) {
    CGScaleGrid loose;
    loose.RemoveProps();
    EXPECT_EQ(loose.BasePagesRemoved(), 0) << "before Create it does nothing";
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    std::vector<CPropertyPage*> const before = orbelleuitest::PagesOf(*sheet);
    ASSERT_EQ(before.size(), 6U);
    sheet->SetActivePage(3);
    grid->RemoveProps();
    EXPECT_EQ(grid->BasePagesRemoved(), 1);
    EXPECT_EQ(orbelleuitest::PagesOf(*sheet), (std::vector<CPropertyPage*>{before[0], before[1], before[5]}));
    EXPECT_EQ(sheet->GetTabControl()->GetItemCount(), 3);
    EXPECT_NE(sheet->GetActivePage(), nullptr);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

TEST_F(ScalePages, TheAxisPageWritesPensGridAndExtraLines) {
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(4);
    CWnd* axis = sheet->GetPage(4);
    EXPECT_EQ(ControlText(*axis, CGGridPP::IdGridWidth), CString(L"0.03"));
    axis->SetDlgItemText(CGGridPP::IdGridWidth, L"0,05");
    axis->SetDlgItemText(CGGridPP::IdTickLength, L"-0,1");
    axis->CheckDlgButton(CGGridPP::IdShowGrid, BST_UNCHECKED);
    axis->CheckDlgButton(CGGridPP::IdExtraY, BST_CHECKED);
    axis->SetDlgItemText(CGGridPP::IdExtraYPos, L"2,5");
    // Offscreen the colour dialog answers with the colour it was given.
    Press(*axis, CGGridPP::IdAxisColour);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(grid->GridOn(), 0);
    EXPECT_FLOAT_EQ(grid->GridPenWidth(), 0.05F);
    EXPECT_FLOAT_EQ(grid->TickLength(), -0.1F);
    EXPECT_EQ(grid->YAxis().extraLineOn, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(grid->YAxis().extraLine), 2.5F);
    EXPECT_EQ(grid->AxisColor(), 0x808080U);
    EXPECT_EQ(sea.FindEntry(L"G_CGScaleGrid_Grid")->GetInt(3), 1) << "a negative tick length points outward";
    Press(*sheet, IDCANCEL);
}

// After its colour or font dialog a page has the focus again.
TEST_F(ScalePages, ThePagesTakeTheFocusAfterTheirColourAndFontDialogs) {
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    struct Case {
        int page;
        int button;
        int elsewhere;
    } const cases[] = {
        {4, CGGridPP::IdAxisColour, CGGridPP::IdShowGrid},
        {4, CGGridPP::IdGridColour, CGGridPP::IdShowGrid},
        {5, CGTicksNLabelsPP::IdColour, CGTicksNLabelsPP::IdBelow},
        {5, CGTicksNLabelsPP::IdFont, CGTicksNLabelsPP::IdBelow},
    };
    for (Case const& c : cases) {
        sheet->SetActivePage(c.page);
        CWnd* page = sheet->GetPage(c.page);
        platform::ui::PumpPending();
        page->GetDlgItem(c.elsewhere)->SetFocus();
        ASSERT_EQ(::GetFocus(), page->GetDlgItem(c.elsewhere)->GetSafeHwnd()) << c.button;
        Press(*page, c.button);
        EXPECT_EQ(::GetFocus(), page->GetSafeHwnd()) << c.button;
    }
    Press(*sheet, IDCANCEL);
}

// The swatches show the page's axis, grid and label colours; the grid's "Color..." button is
// there only while the grid is shown.
TEST_F(ScalePages, TheSwatchesShowTheColoursAndTheGridColourFollowsShowGrid) {
    CGScaleGrid::AxisState const x = grid->XAxis();
    CGScaleGrid::AxisState const y = grid->YAxis();
    grid->SetGridFields(grid->AxisPenWidth(), grid->GridPenWidth(), grid->TickLength(), 1, grid->GridInForeground(),
                        RGB(200, 0, 0), RGB(0, 150, 0), x.extraLineOn, static_cast<float>(x.extraLine), y.extraLineOn,
                        static_cast<float>(y.extraLine));
    grid->SetLabelFields(x.labelsBefore, x.labelsAfter, y.labelsBefore, y.labelsAfter, RGB(0, 0, 180),
                         grid->GetLabelFont(), x.format, x.decimals, y.format, y.decimals, x.density, y.density);
    grid->SetDialogData();
    CGModPropSheet* sheet = Open(*grid);
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(4);
    CWnd* axis = sheet->GetPage(4);
    ASSERT_NE(dynamic_cast<CGGridPP*>(axis), nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(orbelleuitest::ControlColour(*axis, CGGridPP::IdAxisSwatch), "200 0 0");
    EXPECT_EQ(orbelleuitest::ControlColour(*axis, CGGridPP::IdGridSwatch), "0 150 0");
    EXPECT_TRUE(axis->GetDlgItem(CGGridPP::IdGridColour)->IsWindowEnabled());
    axis->CheckDlgButton(CGGridPP::IdShowGrid, BST_UNCHECKED);
    Press(*axis, CGGridPP::IdShowGrid);
    EXPECT_FALSE(axis->GetDlgItem(CGGridPP::IdGridColour)->IsWindowEnabled());
    EXPECT_TRUE(axis->GetDlgItem(CGGridPP::IdAxisColour)->IsWindowEnabled());
    sheet->SetActivePage(5);
    CWnd* labels = sheet->GetPage(5);
    ASSERT_NE(dynamic_cast<CGTicksNLabelsPP*>(labels), nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(orbelleuitest::ControlColour(*labels, CGTicksNLabelsPP::IdSwatch), "0 0 180");
    Press(*sheet, IDCANCEL);
}

TEST_F(ScalePages, TheTextPageWritesTheTextAndMapsAnUnknownAlignmentToLeft) {
    sea.LookupSetString(L"T_CGTextBox_Text", L"old");
    auto* box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
    ASSERT_NE(box, nullptr);
    box->SetAlignment(7);
    box->SetDialogData();
    CGModPropSheet* sheet = Open(*box);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    sheet->SetActivePage(0);
    CWnd* text = sheet->GetPage(0);
    EXPECT_EQ(ControlText(*text, CGTextBoxPP::IdText), CString(L"old"));
    text->SetDlgItemText(CGTextBoxPP::IdText, L"first\r\nsecond");
    text->CheckDlgButton(CGTextBoxPP::IdClearable, BST_CHECKED);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(box->Text(), CString(L"first\r\nsecond"));
    EXPECT_EQ(box->LineCount(), 2U);
    EXPECT_EQ(box->Clearable(), 1);
    EXPECT_EQ(box->Alignment(), 0U);
    EXPECT_EQ(sea.FindEntry(L"T_CGTextBox_Text")->GetString(0), CString(L"first\\nsecond"));
    Press(*sheet, IDCANCEL);
}

}  // namespace
