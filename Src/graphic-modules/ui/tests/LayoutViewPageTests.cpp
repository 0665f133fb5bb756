// The view page of a layout page's sheet: stored zooms shown as the page shows them, applying
// stores the zoom and a grid width of at least 0.01, an invalid zoom keeps the page active with
// its message, the zoom buttons act at once, and the pointer's position while editing.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/GRectangle.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/LayoutColoursPage.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/LayoutViewPage.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"
#include "graphic-modules/ui/PageFormatPage.h"

#include "PageRendering.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using facettatest::ControlText;

// Fixture for a layout page with its property sheet. SetUp builds the main frame and the message
// box hook, Open adds the page, its window and the sheet, and TearDown takes these down in
// reverse. The fixtures for the page-format and colours pages derive from it and reach their own
// page through Open, so a change to Open reaches those tests as well.
class LayoutViewPage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        // Created on the heap and not deleted by the fixture: TearDown destroys only the window.
        // The handle is kept apart in mainHwnd because it can still be tested with IsWindow when
        // the object may no longer be used.
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(main);
        mainHwnd = main->m_hWnd;
        // Boxes raised by the code under test are answered with IDOK at once and their texts
        // collected, so a test runs on without a user and can check the wording and the number of
        // messages. The lambda captures this, so the hook must not outlive the fixture.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook goes first because it points into this fixture. A box raised later in the
        // teardown is no longer written to boxes.
        platform::SetMessageBoxHook(previousBox);
        // The page is null when the test has already released it itself, as the tests with several
        // cases do. Otherwise PreDestroy runs before the destructor, while the sea that the page
        // refers to still exists.
        if (page) {
            page->PreDestroy();
            page.reset();
        }
        // The main window pointer is cleared before its window goes, so nothing that runs during
        // the destruction finds a dying main frame through it.
        AfxSetMainWnd(nullptr);
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        // Messages left in the queue by the destruction are handled here, before the next test
        // starts with its own windows.
        platform::ui::PumpPending();
    }
    // The page's window opened, then its sheet (which a page shows only while it is open).
    CLayoutViewPP* Open(std::vector<std::string> const& keys) {
        // Writes the keys to the sea file, loads it, opens the page and its sheet and returns the
        // view page, or null when something failed. It can be called again in one test, since file
        // and sea are written afresh, but the earlier page must have been released with PreDestroy
        // and reset first.
        std::vector<std::string> lines = keys;
        // rfind with position 0 is a test for the start of the string. Open({"Zoom: 75"})
        // therefore gets a second line with a page of 10 by 10 at 100 %, while a list that brings
        // its own PageFormat is left as it is and holds the key once.
        if (std::none_of(keys.begin(), keys.end(),
                         [](std::string const& key) { return key.rfind("PageFormat", 0) == 0; }))
            lines.push_back("PageFormat: 10 10 0 0 100");
        seatest::WriteBytes(path, seatest::SeaText(lines));
        EXPECT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        // One sea serves as the page's own and as its project sea. What a page of the sheet writes
        // to either can therefore be read back through the member sea.
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        page->ShowView();
        sheet = orbelleuitest::OpenSheet(*windows, *page);
        // EXPECT and not ASSERT, because the fatal macros of GoogleTest return without a value and
        // cannot stand in a function with a result. Callers have to check the returned pointer.
        EXPECT_NE(sheet, nullptr);
        CLayoutViewPP* viewPage = CLayoutViewPP::Of(page.get());
        EXPECT_NE(viewPage, nullptr);
        // Index 0 is the view page. The derived fixtures switch on to index 1 or 2 after this.
        if (sheet != nullptr)
            sheet->SetActivePage(0);
        return viewPage;
    }
    // Sends the command a button would send to its parent, with no mouse and no focus involved.
    // SendMessage returns after the handler has run, so results can be checked on the next line.
    // The check state of a radio button is not changed by it.
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // The order of these members matters: they are destroyed from the bottom up, so the page goes
    // before the sea it uses, and the sea before the folder that holds its file and the scope of
    // the seas.
    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    // Initialised from folder, which therefore has to be declared above it.
    CString const path = CString((folder.Path() / "L1.sea").c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
    // Not owned. Open sets it again, and the pointer is of no use once the page it belongs to has
    // been released.
    CGModPropSheet* sheet = nullptr;
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
    platform::MessageBoxHook previousBox;
    std::vector<CString> boxes;
};

// Four stored values and what becomes of them: 5 and 0 show as auto and are applied as 0, 800
// shows and is applied as 100, and 150 stays 150. Applying without an edit thus changes the stored
// number for 5 and 800.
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
        // No control is edited in this test, so the page is marked as changed by hand before Apply
        // is pressed.
        viewPage->SetModified(TRUE);
        Press(*sheet, ID_APPLY_NOW);
        // Checked in two places: the page object takes the new zoom and the key in the sea is
        // rewritten. Either could hold without the other.
        EXPECT_EQ(page->Zoom(), c.applied) << c.stored;
        EXPECT_EQ(sea.LookupGetInt(L"Zoom", 0, -1), c.applied) << c.stored;
        // The next case writes the same file and creates the same sea again, so this page has to
        // be gone by then.
        page->PreDestroy();
        page.reset();
    }
}

// Texts typed into the grid field and the width that is kept. Comma and point both work as the
// decimal sign: "0,005" is 0.005 and is raised to 0.01, "0,5" stays 0.5. A text that is no number,
// "x", leaves the width at the 0.1 that Open stored.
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
        // The text is set directly in the control and the page then marked as changed, so that
        // Apply takes the field's content over.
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
    // 9 and 501 lie one step outside the limits named in the message, "abc" and the empty text are
    // no numbers. For these four inputs the page must refuse to be left.
    for (wchar_t const* entered : {L"9", L"501", L"abc", L""}) {
        // Emptied on each pass, so that the count below proves one message per refused input.
        boxes.clear();
        viewPage->SetDlgItemText(CLayoutViewPP::IdZoomText, entered);
        EXPECT_FALSE(viewPage->OnKillActive()) << CStringA(entered).GetString();
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0], CString(L"Gültige Eingaben sind Werte zwischen 10 und 500."));
        // After the refusal the field shows the last valid zoom again and not the text that was
        // typed.
        EXPECT_EQ(ControlText(*viewPage, CLayoutViewPP::IdZoomText), CString(L"75"));
    }
    boxes.clear();
    // The two accepted forms: the word auto, which stands for the value 0, and 10, the lower limit
    // itself. Neither may raise a box, which the last check of the test confirms for both.
    viewPage->SetDlgItemText(CLayoutViewPP::IdZoomText, L"auto");
    EXPECT_TRUE(viewPage->OnKillActive());
    EXPECT_EQ(viewPage->ZoomValue(), 0);
    viewPage->SetDlgItemText(CLayoutViewPP::IdZoomText, L"10");
    EXPECT_TRUE(viewPage->OnKillActive());
    EXPECT_EQ(viewPage->ZoomValue(), 10);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LayoutViewPage, TheAutoAndHundredButtonsShowTheirTextColoursAndTheModuleInfoItsName) {
    CLayoutViewPP* viewPage = Open({"Zoom: 100"});
    ASSERT_NE(viewPage, nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(viewPage->AutoButton().GetFgColor(), RGB(50, 150, 20));
    EXPECT_EQ(viewPage->HundredButton().GetFgColor(), RGB(0, 80, 150));
    CString tip;
    // The tool tip is looked up by the control it belongs to. It ends with L1, the name under
    // which Open created the page.
    viewPage->Tips().GetText(tip, viewPage->GetDlgItem(CLayoutViewPP::IdModuleInfo));
    EXPECT_EQ(tip, CString(L"Module instance name: L1"));
    // The captions are drawn in those colours: pixels of each colour inside each button.
    std::filesystem::path const folder = platform::testing::PictureFolder("orbelle");
    std::filesystem::create_directories(folder);
    std::string const picture = (folder / "view-page.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*viewPage, CString(picture.c_str())));
    for (auto const& [id, colour] :
         {std::pair{CLayoutViewPP::IdAuto, RGB(50, 150, 20)}, std::pair{CLayoutViewPP::Id100, RGB(0, 80, 150)}}) {
        // GetWindowRect gives screen coordinates, whereas the picture begins at the corner of the
        // page's client area, so the rectangle is converted before pixels are counted in it.
        CRect area;
        viewPage->GetDlgItem(id)->GetWindowRect(&area);
        viewPage->ScreenToClient(&area);
        int const inked = orbelleuitest::CountColour(picture, area, colour);
        // A handful of pixels in exactly this colour is enough to show that the caption was
        // painted with it, whatever the shape of the letters.
        EXPECT_GT(inked, 3) << id;
        // And not in the other's colour.
        EXPECT_EQ(
            orbelleuitest::CountColour(picture, area, colour == RGB(50, 150, 20) ? RGB(0, 80, 150) : RGB(50, 150, 20)),
            0)
            << id;
    }
}

// Unlike the other settings in this sheet, a zoom button needs no Apply: page and sea are checked
// right after the press.
TEST_F(LayoutViewPage, AZoomButtonActsAtOnceAndThePositionShowsWhileEditing) {
    CLayoutViewPP* viewPage = Open({"Zoom: 100", "Gitterweite: 0.5", "EditMode: 1"});
    ASSERT_NE(viewPage, nullptr);
    auto* view = dynamic_cast<CLayoutView*>(page->View());
    ASSERT_NE(view, nullptr);
    Press(*viewPage, CLayoutViewPP::Id200);
    EXPECT_EQ(page->Zoom(), 200);
    EXPECT_EQ(sea.LookupGetInt(L"Zoom", 0, -1), 200);
    // GetDeviceScrollSizes fills four values, of which only the total is of interest here.
    int mode = 0;
    CSize total, pageStep, lineStep;
    view->GetDeviceScrollSizes(mode, total, pageStep, lineStep);
    // 10 cm at 96 pixels per inch are 10 / 2.54 * 96 = 378 pixels, doubled by the zoom of 200.
    EXPECT_EQ(total, CSize(756, 756));
    Press(*viewPage, CLayoutViewPP::IdAuto);
    EXPECT_EQ(page->Zoom(), 0);
    EXPECT_TRUE(view->IsScaleToFit());
    Press(*viewPage, CLayoutViewPP::Id100);
    // Page units are hundredths of a centimetre, so the point is 2.26 / 1.51 cm, converted to
    // pixels of the view for the mouse message. On the grid of 0.5 it is shown as 2.5 / 1.5, as
    // these are the nearest grid points.
    CPoint const at = view->PunktUmrechnen(CPoint(226, 151), false);
    platform::ui::SendMouseMove(view->m_hWnd, at.x, at.y);
    platform::ui::PumpPending();
    EXPECT_EQ(viewPage->PositionText(), CString(L" 2.5 /  1.5"));
}

}  // namespace

namespace {

// The page-format page, the third of a layout page's sheet.
class PageFormatPage : public LayoutViewPage {
protected:
    // Opens the sheet as the base does, then activates the third page. The result is null when the
    // sheet could not be opened or the page is of another class, so callers check it before use.
    CPageFormatPP* OpenFormat(std::vector<std::string> const& keys) {
        if (Open(keys) == nullptr || sheet == nullptr)
            return nullptr;
        sheet->SetActivePage(2);
        return dynamic_cast<CPageFormatPP*>(sheet->GetPage(2));
    }
};

// The page of 10 by 12.5 is neither A4 nor A5. The list therefore gets two more entries after the
// two papers, the size itself at index 2 and its rotation at index 3, and the size itself is
// selected.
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
    // SetCurSel sends no change notification to the page, hence the explicit SetModified before
    // Apply.
    combo->SetCurSel(3);
    format->SetModified(TRUE);
    Press(*sheet, ID_APPLY_NOW);
    // Entry 3 is 12.50 x 10.00, so width and height have changed places.
    EXPECT_FLOAT_EQ(page->PaperWidth(), 12.5F);
    EXPECT_FLOAT_EQ(page->PaperHeight(), 10.0F);
    // Releases the first page, and with it the sheet and the format pointer, before the second
    // half opens another one from the same file.
    page->PreDestroy();
    page.reset();

    // A size on the list is selected, nothing appended (the list sits in the page's own sea,
    // which is its project sea here).
    keys = papers;
    // 14.8 by 21 is the A5 of the list, so its index 1 is selected and the list keeps its two
    // entries.
    keys.push_back("PageFormat: 14.8 21 0 0 100");
    format = OpenFormat(keys);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Papers().size(), 2U);
    EXPECT_EQ(format->PaperIndex(), 1);
}

TEST_F(PageFormatPage, TheSampleShowsThePaperColour) {
    CPageFormatPP* format = OpenFormat({"PageFormat: 10 10 0 0 100", "PageBackground_RGB: c8f0ff"});
    ASSERT_NE(format, nullptr);
    platform::ui::PumpPending();
    // The stored hexadecimal number has red in its lowest byte: in c8f0ff, ff is red 255, f0 is
    // green 240 and c8 is blue 200.
    EXPECT_EQ(orbelleuitest::ControlColour(*format, CPageFormatPP::IdColour), "255 240 200");
}

// Switching the unit converts nothing: a width of 10 cm becomes a width of 10 inches, and the
// elements on the page keep their numbers in the same way.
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
    // The F_CGRectangle key holds the height before the width: in "1 1 2 3 0" the 3 is the width.
    EXPECT_FLOAT_EQ(frame->Width(), 3.0F);
    EXPECT_FLOAT_EQ(frame->XPos(), 1.0F);
    // The page grows by 2.54 in its view: 10 inches at 96 pixels per inch.
    auto* view = dynamic_cast<CLayoutView*>(page->View());
    ASSERT_NE(view, nullptr);
    // Brings the view up to date with the new unit before its mapping is measured.
    view->UpdateView();
    // The difference of two converted points is taken, so the position of the page's corner in the
    // view drops out.
    EXPECT_EQ(view->PunktUmrechnen(CPoint(1000, 0), false).x - view->PunktUmrechnen(CPoint(0, 0), false).x, 960);
}

TEST_F(PageFormatPage, TheSpinStepsTheScalingByFiveWithinFiveToTwoHundred) {
    CPageFormatPP* format = OpenFormat({"PageFormat: 10 10 0 0 195"});
    ASSERT_NE(format, nullptr);
    // Imitates one notification of the spin button and returns the scaling after it. The struct
    // lives on the stack, which is enough because SendMessage returns only after the page has
    // handled it.
    auto spin = [&](int delta) {
        NMUPDOWN notify{};
        notify.hdr.idFrom = CPageFormatPP::IdSpin;
        notify.hdr.code = UDN_DELTAPOS;
        notify.iDelta = delta;
        format->SendMessage(WM_NOTIFY, CPageFormatPP::IdSpin, reinterpret_cast<LPARAM>(&notify));
        return format->PrintScaling();
    };
    // 195 + 5 reaches the upper limit of 200, and the next step stays there.
    EXPECT_EQ(spin(1), 200);
    EXPECT_EQ(spin(1), 200);
    // A text typed between two steps counts: the step goes from 10 down to 5, not from the 200
    // reached before. Going further down stays at 5, and a delta of 3 adds three steps at once, 5
    // + 15 = 20.
    format->SetDlgItemText(CPageFormatPP::IdScaling, L"10");
    EXPECT_EQ(spin(-1), 5);
    EXPECT_EQ(spin(-1), 5);
    EXPECT_EQ(spin(3), 20);
    // No SetModified is needed here, unlike in the tests that set a control directly: after the
    // steps Apply stores the value.
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(page->PrintScale(), 20);
}

}  // namespace

namespace {

// The colours page, the second of a layout page's sheet; the page's sea is its project sea.
class LayoutColoursPage : public LayoutViewPage {
protected:
    // Opens the sheet, activates the second page and keeps it in colours. The helpers below use
    // that pointer without a check, so a test has to call this first and stop when the result is
    // null.
    CLayoutFarbenPP* OpenColours(std::vector<std::string> const& keys) {
        if (Open(keys) == nullptr || sheet == nullptr)
            return nullptr;
        sheet->SetActivePage(1);
        colours = dynamic_cast<CLayoutFarbenPP*>(sheet->GetPage(1));
        return colours;
    }
    // A "CurveColors" list of `count` lines: colour (i, 2i, 0), line index i % 3 + 1.
    static std::vector<std::string> Table(int count) {
        // Gives entries that can be told apart after a deletion. Entry 7, for example, is the line
        // "7 14 0 2". With the counts used here, at most 100, the green part of 2i stays below
        // 256.
        std::vector<std::string> lines{"CurveColors: {"};
        for (int i = 0; i < count; ++i)
            lines.push_back("\t" + std::to_string(i) + " " + std::to_string(2 * i) + " 0 " + std::to_string(i % 3 + 1));
        lines.push_back("}");
        return lines;
    }
    CComboBox& Combo() { return *static_cast<CComboBox*>(colours->GetDlgItem(CLayoutFarbenPP::IdColours)); }
    // SetCurSel alone would leave the page uninformed, so the notification that a user's choice
    // causes is sent after it.
    void Choose(int entry) {
        Combo().SetCurSel(entry);
        colours->SendMessage(WM_COMMAND, MAKEWPARAM(CLayoutFarbenPP::IdColours, CBN_SELCHANGE), 0);
    }
    void Spin(int delta) {
        NMUPDOWN notify{};
        notify.hdr.idFrom = CLayoutFarbenPP::IdSpin;
        notify.hdr.code = UDN_DELTAPOS;
        notify.iDelta = delta;
        colours->SendMessage(WM_NOTIFY, CLayoutFarbenPP::IdSpin, reinterpret_cast<LPARAM>(&notify));
    }
    // Press does not set the radio button, so the check state is set first and the click reported
    // afterwards. That is the state a real click leaves for the handler.
    void ClickLine(int id) {
        colours->CheckRadioButton(CLayoutFarbenPP::IdThin, CLayoutFarbenPP::IdThick, id);
        Press(*colours, static_cast<UINT>(id));
    }
    // The table as the project sea holds it: colour and line index per line.
    std::vector<std::pair<COLORREF, int>> Stored() {
        // Read from the sea and not from the page, to tell what was written from what is only
        // shown. An empty or absent list gives an empty vector.
        std::vector<std::pair<COLORREF, int>> stored;
        CResourceList list(&sea, L"CurveColors");
        for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            stored.emplace_back(RGB(line->GetIntFb(0, -1), line->GetIntFb(1, -1), line->GetIntFb(2, -1)),
                                line->GetIntFb(3, -1));
        }
        return stored;
    }
    // Puts a curve plot inside a frame on the page. The plot is two levels below the page, so
    // tests that use it show that a change reaches nested modules and not only the page's direct
    // children.
    CGSigCurvePlot* NestedPlot() {
        CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"F", 12);
        return frame != nullptr
                   ? dynamic_cast<CGSigCurvePlot*>(frame->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12))
                   : nullptr;
    }

    CLayoutFarbenPP* colours = nullptr;
};

TEST_F(LayoutColoursPage, TheTableIsListedAndAnEntryShowsItsLineWidthWhenSelectedOrSpunTo) {
    ASSERT_NE(OpenColours(Table(31)), nullptr);
    ASSERT_EQ(colours->ColourCount(), 31);
    ASSERT_EQ(Combo().GetCount(), 31);
    CString label;
    Combo().GetLBText(30, label);
    // Labels are the entry's index in three digits.
    EXPECT_EQ(label, CString(L"030"));
    EXPECT_EQ(Combo().GetCurSel(), 0);
    EXPECT_EQ(colours->Colour(7), RGB(7, 14, 0));
    EXPECT_EQ(colours->IsDlgButtonChecked(CLayoutFarbenPP::IdThin), 1U);
    Choose(5);
    EXPECT_EQ(colours->ColourIndex(), 5);
    // The table counts line widths from 1, the page's choice from 0. Entry 5 has 5 % 3 + 1 = 3 in
    // the table, so the choice is 2, the thick line. Entry 6 has 1 and gives choice 0.
    EXPECT_EQ(colours->LineChoice(), 2);
    EXPECT_EQ(colours->IsDlgButtonChecked(CLayoutFarbenPP::IdThick), 1U);
    EXPECT_EQ(ControlText(*colours, CLayoutFarbenPP::IdIndex), CString(L"5"));
    Spin(1);
    EXPECT_EQ(Combo().GetCurSel(), 6);
    EXPECT_EQ(colours->LineChoice(), 0);
    // Steps past either end select nothing new.
    Choose(30);
    Spin(1);
    EXPECT_EQ(colours->ColourIndex(), 30);
    Choose(0);
    Spin(-1);
    EXPECT_EQ(Combo().GetCurSel(), 0);
    EXPECT_TRUE(colours->GetDlgItem(CLayoutFarbenPP::IdMaxLength)->IsWindowVisible());
    EXPECT_TRUE(colours->GetDlgItem(CLayoutFarbenPP::IdMaxLengthLabel)->IsWindowVisible());
    CString tip;
    colours->Tips().GetText(tip, colours->GetDlgItem(CLayoutFarbenPP::IdMedium));
    EXPECT_EQ(tip, CString(L"medium line width"));
    colours->Tips().GetText(tip, colours->GetDlgItem(CLayoutFarbenPP::IdForAll));
    EXPECT_EQ(tip, CString(L"set this line width for all colours"));
    // Selecting and stepping through the entries must not count as a change of the table.
    EXPECT_FALSE(colours->TableModified());
    std::filesystem::path const pictures = platform::testing::PictureFolder("orbelle");
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(platform::ui::RenderToPng(*sheet, (pictures / "layout-colours-page.png").wstring().c_str()));
}

TEST_F(LayoutColoursPage, NewAndDeleteChangeTheTableWhichApplyingWritesAsItIsReadBack) {
    // The label of a new entry depends on the language of the texts. It is compared with the
    // German word below.
    orbelleuitest::TextLanguage german(true);
    ASSERT_NE(OpenColours(Table(30)), nullptr);
    ASSERT_EQ(colours->ColourCount(), 30);
    Press(*colours, CLayoutFarbenPP::IdNew);
    ASSERT_EQ(colours->ColourCount(), 31);
    // A new entry is black with line index 1, is appended at the end and is selected at once.
    EXPECT_EQ(colours->Colour(30), RGB(0, 0, 0));
    EXPECT_EQ(colours->LineIndex(30), 1);
    EXPECT_EQ(Combo().GetCurSel(), 30);
    CString label;
    Combo().GetLBText(30, label);
    EXPECT_EQ(label, CString(L"Neu"));
    EXPECT_TRUE(colours->TableModified());
    // Deleting entry 1 moves the following ones up; the last label goes.
    Choose(1);
    Press(*colours, CLayoutFarbenPP::IdDelete);
    ASSERT_EQ(colours->ColourCount(), 30);
    EXPECT_EQ(Combo().GetCount(), 30);
    // Entry 2, with colour (2, 4, 0) and line index 2 % 3 + 1 = 3, has moved to index 1.
    EXPECT_EQ(colours->Colour(1), RGB(2, 4, 0));
    EXPECT_EQ(colours->LineIndex(1), 3);
    Press(*sheet, ID_APPLY_NOW);
    auto const stored = Stored();
    ASSERT_EQ(stored.size(), 30U);
    EXPECT_EQ(stored[0], std::make_pair(RGB(0, 0, 0), 1));
    EXPECT_EQ(stored[1], std::make_pair(RGB(2, 4, 0), 3));
    // The new black entry was at 30 and stands at 29 after the deletion.
    EXPECT_EQ(stored[29], std::make_pair(RGB(0, 0, 0), 1));
    // The page reads back what it wrote.
    COLORREF read[CLayoutFarbenPP::kMaxColours] = {};
    int lines[CLayoutFarbenPP::kMaxColours] = {};
    int count = 0;
    // Reads the list through the function of the rectangle class instead of the helper above, so
    // that both readings must agree. The arrays hold kMaxColours entries, and the same number is
    // passed as the limit.
    CGRectangle::LookupColorTable(&sea, read, lines, count, CLayoutFarbenPP::kMaxColours, lookup::readonly);
    ASSERT_EQ(count, 30);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(std::make_pair(read[i], lines[i]), stored[static_cast<size_t>(i)]) << i;
}

TEST_F(LayoutColoursPage, AHundredAndFirstColourIsRefusedWithItsMessage) {
    // The table starts out full, so the first press of New already meets the limit. It must leave
    // the entries, the list box and the modified mark as they were.
    ASSERT_NE(OpenColours(Table(100)), nullptr);
    ASSERT_EQ(colours->ColourCount(), 100);
    Press(*colours, CLayoutFarbenPP::IdNew);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], CString(L"No more than 100 colors can be entered.\nCancelled."));
    EXPECT_EQ(colours->ColourCount(), 100);
    EXPECT_EQ(Combo().GetCount(), 100);
    EXPECT_FALSE(colours->TableModified());
}

TEST_F(LayoutColoursPage, WithoutASelectedEntryChangeDeleteAndTheLineWidthsDoNothing) {
    ASSERT_NE(OpenColours(Table(30)), nullptr);
    // -1 removes the selection. The three actions that follow then have no entry to work on.
    Combo().SetCurSel(-1);
    Press(*colours, CLayoutFarbenPP::IdChange);
    Press(*colours, CLayoutFarbenPP::IdDelete);
    ClickLine(CLayoutFarbenPP::IdThick);
    EXPECT_EQ(colours->ColourCount(), 30);
    EXPECT_EQ(Combo().GetCount(), 30);
    EXPECT_FALSE(colours->TableModified());
    auto const stored = Stored();
    ASSERT_EQ(stored.size(), 30U);
    // Entry 0 still has its line index 1, although the thick line was clicked.
    EXPECT_EQ(stored[0].second, 1);
    // With an entry, the colour dialog (answering its preset without a display) changes it.
    Choose(2);
    // The dialog returns the colour it was given, so the colour stays the same, yet a confirmed
    // dialog marks the table as modified.
    Press(*colours, CLayoutFarbenPP::IdChange);
    EXPECT_TRUE(colours->TableModified());
    EXPECT_EQ(colours->Colour(2), RGB(2, 4, 0));
}

TEST_F(LayoutColoursPage, ALineWidthButtonOrForAllWritesTheTableAndTellsThePlotsAtOnce) {
    // No list is stored here. Page and plot still start with the same number of colours, which is
    // taken as the base for the counts below.
    ASSERT_NE(OpenColours({}), nullptr);
    CGSigCurvePlot* plot = NestedPlot();
    ASSERT_NE(plot, nullptr);
    int const palette = colours->ColourCount();
    EXPECT_EQ(plot->ColourCount(), palette);
    Press(*colours, CLayoutFarbenPP::IdNew);
    // A new entry lives only in the sheet's page at first.
    EXPECT_TRUE(Stored().empty()) << "nothing written before a line width or Apply";
    ClickLine(CLayoutFarbenPP::IdMedium);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), static_cast<size_t>(palette + 1));
    // The line width goes to the selected entry, the new last one, while the first keeps 1. The
    // entire table is written with it, including the entry that had not been stored before.
    EXPECT_EQ(stored.back().second, 2);
    EXPECT_EQ(stored.front().second, 1);
    EXPECT_EQ(plot->ColourCount(), palette + 1) << "the plot below the frame read the table again";
    EXPECT_FALSE(colours->TableModified());
    // The same width again changes nothing and writes nothing.
    CResourceList(&sea, L"CurveColors").RemoveAll();
    ClickLine(CLayoutFarbenPP::IdMedium);
    EXPECT_TRUE(Stored().empty());
    // Only checks the thick button without reporting a click. The button for all colours then
    // takes the width that is checked and gives it to the complete table.
    colours->CheckRadioButton(CLayoutFarbenPP::IdThin, CLayoutFarbenPP::IdThick, CLayoutFarbenPP::IdThick);
    Press(*colours, CLayoutFarbenPP::IdForAll);
    stored = Stored();
    ASSERT_EQ(stored.size(), static_cast<size_t>(palette + 1));
    for (auto const& entry : stored)
        EXPECT_EQ(entry.second, 3);
}

// Runs the same steps with the table locked and unlocked. The controls that change the table
// follow SaveLayouts, while the selection, the widths, the length limit and the export format stay
// usable and are stored in both cases.
TEST_F(LayoutColoursPage, WithSaveLayoutsZeroOnlyTheColourTableIsLocked) {
    for (int save : {0, 1}) {
        ASSERT_NE(OpenColours({"SaveLayouts: " + std::to_string(save)}), nullptr);
        CGSigCurvePlot* plot = NestedPlot();
        ASSERT_NE(plot, nullptr);
        for (int id :
             {CLayoutFarbenPP::IdNew, CLayoutFarbenPP::IdChange, CLayoutFarbenPP::IdDelete, CLayoutFarbenPP::IdThin,
              CLayoutFarbenPP::IdMedium, CLayoutFarbenPP::IdThick, CLayoutFarbenPP::IdForAll})
            EXPECT_EQ(colours->GetDlgItem(id)->IsWindowEnabled() != FALSE, save != 0) << id << " " << save;
        for (int id : {CLayoutFarbenPP::IdColours, CLayoutFarbenPP::IdSpin, CLayoutFarbenPP::IdThinWidth,
                       CLayoutFarbenPP::IdMaxLength, CLayoutFarbenPP::IdPng})
            EXPECT_TRUE(colours->GetDlgItem(id)->IsWindowEnabled()) << id << " " << save;
        // The limit before anything is entered, so that the 500 checked later is known to come
        // from Apply.
        EXPECT_EQ(plot->PointLimit(), 4100);
        // Entered with a decimal comma and read as 0.05.
        colours->SetDlgItemText(CLayoutFarbenPP::IdThinWidth, L"0,05");
        colours->SetDlgItemText(CLayoutFarbenPP::IdMaxLength, L"500");
        colours->CheckRadioButton(CLayoutFarbenPP::IdWmf, CLayoutFarbenPP::IdPng, CLayoutFarbenPP::IdPng);
        Press(*colours, CLayoutFarbenPP::IdPng);
        Press(*sheet, ID_APPLY_NOW);
        float widths[3] = {};
        int limit = 0;
        CGRectangle::LookupLinewidthValues(&sea, widths, &limit, lookup::readonly);
        EXPECT_FLOAT_EQ(widths[0], 0.05F) << save;
        // The other two widths were not edited and keep the values they had.
        EXPECT_FLOAT_EQ(widths[1], 0.07F) << save;
        EXPECT_FLOAT_EQ(widths[2], 0.15F) << save;
        EXPECT_EQ(limit, 500) << save;
        EXPECT_EQ(sea.LookupGetInt(L"GraphicsExportFormat", 0, -1), 1) << save;
        EXPECT_EQ(plot->PointLimit(), 500) << "the plot read the widths again";
        page->PreDestroy();
        page.reset();
    }
}

TEST_F(LayoutColoursPage, AnEntryIsDrawnAsBarsAsWideAsItsLineWidth) {
    std::vector<std::string> keys{"CurveColors: {", "\t255 0 0 1", "\t0 0 255 2", "\t0 128 0 3", "}"};
    ASSERT_NE(OpenColours(keys), nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 20));
    // The previous bitmap is kept so that it can be selected back at the end, before the local
    // bitmap and the device context are destroyed.
    CBitmap* old = dc.SelectObject(&bitmap);
    COLORREF const white = RGB(255, 255, 255);
    COLORREF const shades[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0)};
    for (int k = 1; k <= 3; ++k) {
        // The bitmap is painted white before each entry, so pixels of the wider or narrower bars
        // drawn before cannot be mistaken for this one's.
        dc.FillSolidRect(0, 0, 40, 20, white);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_COMBOBOX;
        draw.CtlID = CLayoutFarbenPP::IdColours;
        draw.itemID = static_cast<UINT>(k - 1);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hDC = dc.GetSafeHdc();
        draw.rcItem = CRect(0, 0, 32, 16);
        // The page draws the item itself, so the message a combo box sends to its parent can be
        // sent by hand with a bitmap as the target.
        colours->SendMessage(WM_DRAWITEM, CLayoutFarbenPP::IdColours, reinterpret_cast<LPARAM>(&draw));
        COLORREF const c = shades[k - 1];
        // The shape is two upright bars joined by a band. For k = 1 the bars are 3 pixels wide,
        // columns 1 to 3 and 28 to 30, and the band covers rows 5 to 10. For k = 2 they are 6 wide
        // with rows 3 to 12, for k = 3 they are 9 wide.
        int const bar = 3 * k;
        int const band = 1 + 2 * (3 - k);
        // The item shrunk by a pixel: (1, 1) to (31, 15).
        EXPECT_EQ(dc.GetPixel(0, 8), white) << k;
        EXPECT_EQ(dc.GetPixel(1, 1), c) << k;
        EXPECT_EQ(dc.GetPixel(bar, 1), c) << k;
        EXPECT_EQ(dc.GetPixel(30, 14), c) << k;
        EXPECT_EQ(dc.GetPixel(31, 8), white) << k;
        EXPECT_EQ(dc.GetPixel(31 - bar, 1), c) << k;
        EXPECT_EQ(dc.GetPixel(16, band), c) << k;
        EXPECT_EQ(dc.GetPixel(16, 14 - 2 * (3 - k)), c) << k;
        // With the widest line the band fills the item from row 1 to row 14, so there is no white
        // above or below it. The gaps exist only for the two thinner widths.
        if (k < 3) {
            EXPECT_EQ(dc.GetPixel(bar + 1, 1), white) << k;
            EXPECT_EQ(dc.GetPixel(30 - bar, 1), white) << k;
            EXPECT_EQ(dc.GetPixel(16, band - 1), white) << k;
            EXPECT_EQ(dc.GetPixel(16, 15 - 2 * (3 - k)), white) << k;
        }
    }
    // An entry past the colour count draws nothing.
    dc.FillSolidRect(0, 0, 40, 20, white);
    DRAWITEMSTRUCT past{};
    past.CtlType = ODT_COMBOBOX;
    past.CtlID = CLayoutFarbenPP::IdColours;
    // The first index after the last entry, the tightest case of an item without a colour.
    past.itemID = static_cast<UINT>(colours->ColourCount());
    past.itemAction = ODA_DRAWENTIRE;
    past.hDC = dc.GetSafeHdc();
    past.rcItem = CRect(0, 0, 32, 16);
    colours->SendMessage(WM_DRAWITEM, CLayoutFarbenPP::IdColours, reinterpret_cast<LPARAM>(&past));
    EXPECT_EQ(dc.GetPixel(5, 8), white);
    dc.SelectObject(old);
}

}  // namespace
