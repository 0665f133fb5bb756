// The plot's pages offscreen: "Curves" with the point controls only for the point types, Apply
// into the plot and its settings, a refused size, Cancel; "Caption" with its text-box choices;
// "Values" following the mouse through the posted update, frozen and typed X, the cursor box.

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"
#include "graphic-modules/ui/SigCurvePlotPage.h"
#include "graphic-modules/ui/TextBoxPage.h"

#include "PageRendering.h"

#include "Sibrant/SigCurve.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using facettatest::ControlText;

// Builds a layout page over a private sea and drives the real property sheets offscreen: a test
// opens a module's sheet, changes controls, sends the messages a user's action would send, and
// then compares the plot, the controls and the stored settings. Messages sent to a window are
// handled before the call returns, while posted ones wait for PumpPending, so a check placed
// before or after the pump tests different things. ValuesPage builds on this fixture with a plot,
// three curves and simulated mouse moves.
class PlotPages : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The UI library has to be loaded before its windows object is asked for; the cast then
        // gives the concrete type that OpenSheet is called with.
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        page = std::make_unique<CLayoutViewContainer>();
        // One sea serves as both the page's sea and its project sea, so a setting that Apply
        // writes can be looked up in this one object.
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
    }
    // The page is destroyed first and the queue emptied afterwards, so that messages still pending
    // from one test are delivered here and don't run into the next one.
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    // Sends the click notification only and leaves the check state alone, so for a check box the
    // caller sets the state with CheckDlgButton first. Apply and Cancel go to the sheet, the check
    // boxes to their page. The handler has finished when this returns.
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The control must exist on the given window: the pointer from GetDlgItem is used without a
    // test.
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
};

// The plot types of the curves page, the values page's tab and the alignments of the text page
// follow the language.
TEST_F(PlotPages, ThePlotTypesAndTheTextAlignmentsFollowTheLanguage) {
    // The order of the plot types matters beyond the wording: an entry's index is the plot style,
    // so 1 and 2 are the two types with points.
    struct Case {
        bool german;
        std::vector<std::wstring> plotTypes;
        std::wstring valuesTab;
        std::vector<std::wstring> alignments;
    } const cases[] = {
        {true,
         {L"Kurvenplot", L"Punkte", L"Kurve + Punkte", L"Histogramm"},
         L"Werte",
         {L"linksb\u00fcndig", L"zentriert", L"rechtsb\u00fcndig"}},
        {false,
         {L"Curve plot", L"Points", L"Curve + points", L"Histogram"},
         L"Values",
         {L"flush left", L"center", L"flush right"}},
    };
    // Returns an empty string when the sheet doesn't open or has no values page. No expected tab
    // text is empty, so either case shows up as a mismatch.
    auto valuesTab = [this](CGraphMod& module) {
        CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, module);
        for (int i = 0; sheet != nullptr && i < sheet->GetPageCount(); ++i)
            if (dynamic_cast<CGPlotCursorPP*>(sheet->GetPage(i)) != nullptr) {
                sheet->SetActivePage(i);
                return std::wstring(sheet->GetPage(i)->TabText().GetString());
            }
        return std::wstring();
    };
    // The entries of the combo box of the first page of type Page in the module's sheet.
    auto entries = [this](CGraphMod& module, auto* kind, int comboId) {
        using Page = std::remove_pointer_t<decltype(kind)>;
        // Stays empty if the sheet, the page or the combo box is not found, which differs from
        // each expected list. The entries are collected in the order of the combo box, so a
        // changed order fails as well.
        std::vector<std::wstring> found;
        CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, module);
        if (sheet == nullptr)
            return found;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (dynamic_cast<Page*>(sheet->GetPage(i)) != nullptr) {
                sheet->SetActivePage(i);
                auto* combo = static_cast<CComboBox*>(sheet->GetPage(i)->GetDlgItem(comboId));
                for (int item = 0; combo != nullptr && item < combo->GetCount(); ++item) {
                    CString text;
                    combo->GetLBText(item, text);
                    found.emplace_back(text.GetString());
                }
                break;
            }
        return found;
    };
    int number = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.german);
        // Lives for one pass of the loop and is set up before the modules and their sheets are
        // created, so that both are built under the language being tested.
        orbelleuitest::TextLanguage const language(c.german);
        // Both passes use the same page, so the modules get distinct names: P1 and T1 in the first
        // pass, P2 and T2 in the second.
        std::wstring const name = std::to_wstring(++number);
        CGraphMod* plot = page->CreateSubModule(L"CGSigCurvePlot", (L"P" + name).c_str(), L"P", 12);
        CGraphMod* text = page->CreateSubModule(L"CGTextBox", (L"T" + name).c_str(), L"T", 12);
        ASSERT_NE(plot, nullptr);
        ASSERT_NE(text, nullptr);
        // The null pointer carries nothing but the page type: the lambda deduces CGSigCurvePlotPP*
        // and strips the pointer to get the type it searches for. It is never dereferenced.
        EXPECT_EQ(entries(*plot, static_cast<CGSigCurvePlotPP*>(nullptr), CGSigCurvePlotPP::IdPlotType), c.plotTypes);
        EXPECT_EQ(valuesTab(*plot), c.valuesTab);
        EXPECT_EQ(entries(*text, static_cast<CGTextBoxPP*>(nullptr), CGTextBoxPP::IdAlignment), c.alignments);
    }
}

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
    // Setting the selection from code sends no CBN_SELCHANGE in Win32, so the notification is sent
    // by hand, with the combo box's handle as a real one would have. Without it the page would not
    // learn of the new type.
    auto choose = [&](int type) {
        combo->SetCurSel(type);
        curves->SendMessage(WM_COMMAND, MAKEWPARAM(CGSigCurvePlotPP::IdPlotType, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    };
    for (int type : {0, 1, 2, 3}) {
        choose(type);
        // Points and "Curve + points" draw points; the plain curve (0) and the histogram (3)
        // don't, so size and symbol have no use there.
        bool const points = type == 1 || type == 2;
        for (int id : {CGSigCurvePlotPP::IdSize, CGSigCurvePlotPP::IdCross, CGSigCurvePlotPP::IdCircle,
                       CGSigCurvePlotPP::IdSquare})
            EXPECT_EQ(Enabled(*curves, id), points) << type << " " << id;
    }
    choose(1);
    // CheckDlgButton changes just the named button, so the cross is cleared separately before the
    // square is set. The square then arrives in the plot as point style 2.
    curves->CheckDlgButton(CGSigCurvePlotPP::IdCross, BST_UNCHECKED);
    curves->CheckDlgButton(CGSigCurvePlotPP::IdSquare, BST_CHECKED);
    // Typed with a decimal comma and read as 0.3; the page itself writes the number with a point,
    // as the check after the refused size shows.
    curves->SetDlgItemText(CGSigCurvePlotPP::IdSize, L"0,3");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(plot->PlotStyle(), 1);
    EXPECT_EQ(plot->PointStyle(), 2);
    EXPECT_FLOAT_EQ(plot->PointSize(), 0.3F);
    // The entry's name is made of the module's name, its class and the setting. It is looked up
    // while the sheet is still open, so the value can't come from closing it.
    ASSERT_NE(sea.FindEntry(L"P_CGSigCurvePlot_PlotStyle"), nullptr);
    EXPECT_EQ(sea.FindEntry(L"P_CGSigCurvePlot_PlotStyle")->GetInt(0), 1) << "written at once";
    // A size the plot refuses leaves the style; Cancel shows the plot's values again.
    curves->SetDlgItemText(CGSigCurvePlotPP::IdSize, L"1000");
    choose(3);
    Press(*sheet, ID_APPLY_NOW);
    // Histogram (3) was chosen together with the refused size 1000. The style is still 1, so one
    // bad field holds back the valid choice made in the same Apply, and the edit returns to the
    // last accepted size.
    EXPECT_EQ(plot->PlotStyle(), 1);
    EXPECT_EQ(ControlText(*curves, CGSigCurvePlotPP::IdSize), CString(L"0.3"));
    // Chosen but never applied, so Cancel must leave the plot at style 1.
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
    // Box and switches are set before the sheet opens, because the checks below expect the page to
    // start from the plot's values.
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
    // The entry for no box plus at least two text boxes: Title hangs below the plot and so is also
    // below the plot's parent, where legend boxes are looked for.
    ASSERT_GE(legends->GetCount(), 3);
    // Entries are identified by the module pointer in their item data, not by their text or
    // position.
    EXPECT_EQ(legends->GetItemDataPtr(legends->GetCurSel()), legend);
    // The title box exists as a module but has not been assigned to the plot, so entry 0, no text
    // box, is selected.
    EXPECT_EQ(titles->GetCurSel(), 0) << "no title box yet";
    EXPECT_TRUE(Enabled(*caption, CGLegendePP::IdCondensed));
    // Unchecking "Show captions" disables "condensed" at once.
    caption->CheckDlgButton(CGLegendePP::IdLegend, BST_UNCHECKED);
    // The check mark alone notifies nobody; the click message makes the page update the state of
    // "condensed".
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
    // Only the legend was set to no box. Its switch goes to 0 with it, while the title box chosen
    // in the earlier Apply stays.
    EXPECT_EQ(plot->LegendBox(), nullptr);
    EXPECT_EQ(plot->LegendSwitch(), 0);
    EXPECT_EQ(caption->IsDlgButtonChecked(CGLegendePP::IdLegend), 0U) << "the page shows the plot's values";
    EXPECT_EQ(plot->TitleBox(), title);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

// Adds a plot with known scaling and curves, so that a mouse offset in pixels can be turned into
// the expected values by hand. The plot gets bare pointers to curves that the fixture owns.
class ValuesPage : public PlotPages {
protected:
    // A plot 4 cm wide without frame (its area 400 units), X 0..1000 and Y 0..10, with the
    // curves A (100 samples), B (10) and C (100), samples i * 10 at x = i.
    void SetUp() override {
        PlotPages::SetUp();
        plot = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
        ASSERT_NE(plot, nullptr);
        plot->SetSize(4.0F, 3.0F);
        plot->SetFrameWidth(0.0F);
        // The 4 x 3 cm plot has an area of 400 x 300 units. One unit to the right is 1000 / 400 =
        // 2.5 in X, and 30 units down are 1 in Y, counted from 10 at the top.
        plot->SetXYScaling(0.0, 1000.0, 100.0, 0.0, 10.0, 1.0);
        plot->EnterCurve(Curve(L"A", 100, 1), 0);
        plot->EnterCurve(Curve(L"B", 10, 2), 0);
        plot->EnterCurve(Curve(L"C", 100, 3), 0);
    }
    void TearDown() override {
        // Passed as a variable holding -1, in place of a single slot number. The sources are
        // cancelled while plot and curves both still exist; plot is null when a test has deleted
        // it.
        int all = -1;
        if (plot != nullptr)
            plot->CancelSource(all);
        PlotPages::TearDown();
    }
    // The fixture keeps the curve and hands out a bare pointer. The pointer stays valid when the
    // vector grows, since only the unique_ptr moves, not the curve. With 10 samples a curve covers
    // X 0..10, so it has no value at 20.
    CSigCurve* Curve(wchar_t const* name, int samples, int colour) {
        auto curve = std::make_unique<CSigCurve>(static_cast<unsigned>(samples));
        for (int i = 0; i < samples; ++i)
            curve->SetAt(static_cast<unsigned>(i), static_cast<float>(i) * 10.0F);
        curve->SetXMinMax(0.0F, static_cast<float>(samples));
        curve->SetName(name);
        curve->SetColor(colour);
        curves.push_back(std::move(curve));
        return curves.back().get();
    }
    // The sheet open on the values page.
    CGPlotCursorPP* Open() {
        // Kept in the fixture because the tests need the sheet for Apply, Cancel and page changes.
        sheet = orbelleuitest::OpenSheet(*windows, *plot);
        if (sheet == nullptr)
            return nullptr;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* found = dynamic_cast<CGPlotCursorPP*>(sheet->GetPage(i))) {
                sheet->SetActivePage(i);
                // Delivers whatever opening and activating have posted, so a test starts with an
                // empty queue and sees just the effects of its own moves.
                platform::ui::PumpPending();
                return found;
            }
        return nullptr;
    }
    // The mouse `dx` pixels right of the plot's left edge, `dy` below its top (X = 2.5 dx).
    void Move(int dx, int dy) { plot->OnMouseMove(0, CPoint(plot->P(plot->XPos()) + dx, plot->P(plot->YPos()) + dy)); }
    // Reads the cells from the top row down, so a comparison checks the number and the order of
    // the rows too.
    std::vector<CString> Column(CGPlotCursorPP& values, int column) {
        std::vector<CString> texts;
        for (int row = 0; row < values.ValueList().GetItemCount(); ++row)
            texts.push_back(values.ValueList().GetItemText(row, column));
        return texts;
    }
    // Setting the text from code does not move the focus, so leaving the edit is simulated; that
    // is the moment at which the page takes a typed X.
    static void KillFocus(CWnd& window, int id) {
        window.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(window.GetDlgItem(id)->GetSafeHwnd()));
    }

    CGSigCurvePlot* plot = nullptr;
    CGModPropSheet* sheet = nullptr;
    // Must keep the curves alive as long as the plot can draw or read them; the members are
    // destroyed after TearDown has removed the page and its plot.
    std::vector<std::unique_ptr<CSigCurve>> curves;
};

TEST_F(ValuesPage, ListsTheCurvesInReverseAndTheirValuesOnceTheMoveIsDelivered) {
    CGPlotCursorPP* values = Open();
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->IsShown());
    EXPECT_TRUE(plot->CursorPageShown());
    std::vector<CString> const names = {L"C", L"B", L"A"};
    EXPECT_EQ(Column(*values, CGPlotCursorPP::ColumnCurve), names);
    for (int row = 0; row < 3; ++row) {
        // Starts at 1, which is neither black nor a value to rely on, so the check for black text
        // can't pass on a variable that was left untouched.
        COLORREF text = 1, back = 1;
        ASSERT_TRUE(values->ValueList().GetItemColors(row, CGPlotCursorPP::ColumnColour, text, back));
        // The row carries its curve as item data. The colour is therefore compared with what the
        // plot reports for that same curve, whatever the row order.
        auto const* curve = static_cast<CSignal const*>(values->ValueList().GetItemDataPtr(row));
        ASSERT_NE(curve, nullptr);
        float width = 0.0F;
        EXPECT_EQ(text, RGB(0, 0, 0));
        EXPECT_EQ(back, plot->GetCurveColor(curve, width)) << row;
    }
    // X = 20: B ends at 10. The move only posts; the page takes it when the message comes.
    Move(8, 150);
    // The cells are still empty here: OnMouseMove has returned, but the posted update has not been
    // delivered.
    EXPECT_EQ(Column(*values, CGPlotCursorPP::ColumnValue), std::vector<CString>(3, CString()));
    platform::ui::PumpPending();
    // 8 pixels are X = 20, where A and C hold 20 * 10 = 200 and B, ending at 10, shows a dash. 150
    // of 300 units down is the middle of Y 0..10, hence 5.
    std::vector<CString> const at20 = {L"200.00", L"\u2014", L"200.00"};
    EXPECT_EQ(Column(*values, CGPlotCursorPP::ColumnValue), at20);
    EXPECT_EQ(ControlText(*values, CGPlotCursorPP::IdX), CString(L"20"));
    EXPECT_EQ(ControlText(*values, CGPlotCursorPP::IdY), CString(L"5"));
    // A curve entered later heads the list at the next move.
    plot->EnterCurve(Curve(L"D", 3, 4), 0);
    Move(6, 150);
    platform::ui::PumpPending();
    std::vector<CString> const four = {L"D", L"C", L"B", L"A"};
    EXPECT_EQ(Column(*values, CGPlotCursorPP::ColumnCurve), four);
    // 6 pixels are X = 15, giving 150 for A and C. D has three samples and ends at 3, so like B it
    // shows a dash.
    std::vector<CString> const at15 = {L"\u2014", L"150.00", L"\u2014", L"150.00"};
    EXPECT_EQ(Column(*values, CGPlotCursorPP::ColumnValue), at15);
    CString tip;
    values->Tips().GetText(tip, values->GetDlgItem(CGPlotCursorPP::IdFreezeX));
    EXPECT_EQ(tip, CString(L"enter x position manually"));
    EXPECT_EQ(values->Tips().GetToolCount(), 1);
    std::filesystem::path const folder = platform::testing::PictureFolder("orbelle");
    // Does nothing if the folder is already there. The picture is kept for a look; the test checks
    // just that it could be written.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::RenderToPng(*sheet, (folder / "cursor-values-page.png").wstring().c_str()));
    // Another page takes the cursor lines away; closing the sheet on the page does too.
    sheet->SetActivePage(0);
    // The page object still exists behind the other page, so it can be asked; the plot has to drop
    // its cursor state at the same time.
    EXPECT_FALSE(values->IsShown());
    EXPECT_FALSE(plot->CursorPageShown());
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i) == values)
            sheet->SetActivePage(i);
    EXPECT_TRUE(plot->CursorPageShown());
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    // Asked of the plot and not of the page, because the sheet is closed by now.
    EXPECT_FALSE(plot->CursorPageShown());
}

TEST_F(ValuesPage, AFrozenXIsTypedAndStaysWhileTheMouseMoves) {
    CGPlotCursorPP* values = Open();
    ASSERT_NE(values, nullptr);
    Move(8, 150);
    platform::ui::PumpPending();
    auto* edit = static_cast<CEdit*>(values->GetDlgItem(CGPlotCursorPP::IdX));
    EXPECT_NE(edit->GetStyle() & ES_READONLY, 0U) << "X follows the mouse";
    values->CheckDlgButton(CGPlotCursorPP::IdFreezeX, BST_CHECKED);
    // The click takes effect without Apply: the edit becomes writable and the plot freezes its X
    // at once.
    Press(*values, CGPlotCursorPP::IdFreezeX);
    EXPECT_EQ(edit->GetStyle() & ES_READONLY, 0U);
    EXPECT_EQ(plot->XFrozen(), 1);
    values->SetDlgItemText(CGPlotCursorPP::IdX, L"2,5");
    KillFocus(*values, CGPlotCursorPP::IdX);
    platform::ui::PumpPending();
    EXPECT_FLOAT_EQ(plot->CursorX(), 2.5F);
    // 2.5 lies halfway between sample 2 (20) and sample 3 (30), so the list interpolates to 25. B
    // reaches to 10 and has a value here as well.
    std::vector<CString> const at25 = {L"25.00", L"25.00", L"25.00"};
    EXPECT_EQ(Column(*values, CGPlotCursorPP::ColumnValue), at25);
    // Not a finite number: the X stays and the edit shows it again.
    for (wchar_t const* bad : {L"nan", L"inf", L"x", L""}) {
        // Covers text that parses to a non-finite number, text that is no number, and an empty
        // edit. Each has to leave 2.5 in the plot and bring "2.5" back into the edit.
        values->SetDlgItemText(CGPlotCursorPP::IdX, bad);
        KillFocus(*values, CGPlotCursorPP::IdX);
        platform::ui::PumpPending();
        EXPECT_FLOAT_EQ(plot->CursorX(), 2.5F) << CStringA(bad).GetString();
        EXPECT_EQ(ControlText(*values, CGPlotCursorPP::IdX), CString(L"2.5")) << CStringA(bad).GetString();
    }
    Move(200, 30);
    platform::ui::PumpPending();
    // Unfrozen, 200 pixels would be X = 500. Only Y follows the mouse: 30 units below the top is
    // 10 - 1 = 9.
    EXPECT_FLOAT_EQ(plot->CursorX(), 2.5F);
    EXPECT_EQ(ControlText(*values, CGPlotCursorPP::IdX), CString(L"2.5"));
    EXPECT_EQ(ControlText(*values, CGPlotCursorPP::IdY), CString(L"9"));
    EXPECT_FALSE(plot->HarmonicsOn());
    values->CheckDlgButton(CGPlotCursorPP::IdHarmonics, BST_CHECKED);
    Press(*values, CGPlotCursorPP::IdHarmonics);
    EXPECT_TRUE(plot->HarmonicsOn());
    values->CheckDlgButton(CGPlotCursorPP::IdFreezeX, BST_UNCHECKED);
    Press(*values, CGPlotCursorPP::IdFreezeX);
    Move(8, 150);
    // Checked without pumping: the plot takes the new X inside OnMouseMove, and only the page's
    // display waits for the posted message.
    EXPECT_FLOAT_EQ(plot->CursorX(), 20.0F);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

TEST_F(ValuesPage, ApplyGivesThePlotTheBoxAndNoTextBoxSwitchesTheReadoutOff) {
    auto* box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"Box", L"Box", 12));
    ASSERT_NE(box, nullptr);
    CGPlotCursorPP* values = Open();
    ASSERT_NE(values, nullptr);
    auto* combo = static_cast<CComboBox*>(values->GetDlgItem(CGPlotCursorPP::IdBox));
    EXPECT_EQ(combo->GetCurSel(), 0);
    CString first;
    combo->GetLBText(0, first);
    EXPECT_EQ(first, CString(L"(no text box)"));
    EXPECT_FALSE(Enabled(*values, CGPlotCursorPP::IdBox));
    values->CheckDlgButton(CGPlotCursorPP::IdShowInBox, BST_CHECKED);
    Press(*values, CGPlotCursorPP::IdShowInBox);
    EXPECT_TRUE(Enabled(*values, CGPlotCursorPP::IdBox));
    // Both -1, box not found, and 0, the entry for no box, fail the check for greater than 0
    // below.
    int boxEntry = -1;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemDataPtr(i) == box)
            boxEntry = i;
    ASSERT_GT(boxEntry, 0);
    // Ticking the check box enables the combo box on the page, but the plot's own switch waits for
    // Apply.
    EXPECT_EQ(plot->CursorReadout(), 0) << "not before Apply";
    combo->SetCurSel(boxEntry);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(plot->CursorBox(), box);
    EXPECT_EQ(plot->CursorReadout(), 1);
    EXPECT_TRUE(plot->CursorPageShown()) << "Apply leaves the page in front";
    // While the page is shown the box takes the whole list.
    Move(8, 150);
    platform::ui::PumpPending();
    // The text has the position first, then one line per curve in the list's order, value before
    // name, with a dash for B. The position line ends in a space, and there is no line break after
    // the last curve.
    EXPECT_EQ(box->Text(), CString(L"Position: 20.00 \r\n200.00 C\r\n\u2014 B\r\n200.00 A"));
    // Behind another page the values page's window stays open: the box keeps taking the list.
    sheet->SetActivePage(0);
    ASSERT_FALSE(values->IsShown());
    Move(6, 150);
    platform::ui::PumpPending();
    EXPECT_EQ(box->Text(), CString(L"Position: 15.00 \r\n150.00 C\r\n\u2014 B\r\n150.00 A"));
    sheet->SetActivePage(values);
    // The page's own check box decides, before Apply.
    values->CheckDlgButton(CGPlotCursorPP::IdShowInBox, BST_UNCHECKED);
    Press(*values, CGPlotCursorPP::IdShowInBox);
    Move(8, 150);
    platform::ui::PumpPending();
    // The mouse went to X = 20, yet the box still holds the text for 15, which proves that nothing
    // was written after the box was unticked.
    EXPECT_EQ(box->Text(), CString(L"Position: 15.00 \r\n150.00 C\r\n\u2014 B\r\n150.00 A"));
    values->CheckDlgButton(CGPlotCursorPP::IdShowInBox, BST_CHECKED);
    Press(*values, CGPlotCursorPP::IdShowInBox);
    // "(no text box)" switches the readout off though the check box is set.
    combo->SetCurSel(0);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(plot->CursorBox(), nullptr);
    EXPECT_EQ(plot->CursorReadout(), 0);
    // Apply sets the plot's readout to 0 but does not untick the page, so page and plot differ
    // here until the reset below.
    EXPECT_EQ(values->IsDlgButtonChecked(CGPlotCursorPP::IdShowInBox), 1U) << "the check box stays as set";
    Move(8, 150);
    platform::ui::PumpPending();
    EXPECT_EQ(box->Text(), CString(L"Position: 15.00 \r\n150.00 C\r\n\u2014 B\r\n150.00 A")) << "no box, no text";
    // Cancel takes the plot's switch back.
    values->CheckDlgButton(CGPlotCursorPP::IdShowInBox, BST_CHECKED);
    Press(*values, CGPlotCursorPP::IdShowInBox);
    // Called directly rather than through the sheet's Cancel, so the page stays open and its
    // controls can be checked after the reset.
    values->OnReset();
    EXPECT_EQ(values->IsDlgButtonChecked(CGPlotCursorPP::IdShowInBox), 0U);
    EXPECT_FALSE(Enabled(*values, CGPlotCursorPP::IdBox));
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

// The move leaves an update in the queue, and the plot is gone before it is delivered. The pump
// then hands the open page a message about a plot that no longer exists, which it must survive.
TEST_F(ValuesPage, APlotDeletedWithItsSheetOpenLeavesThePageQuiet) {
    ASSERT_NE(Open(), nullptr);
    Move(8, 150);
    // Taken out of the page before the delete, so the page doesn't keep a pointer to a destroyed
    // module.
    page->RemoveModule(plot);
    delete plot;
    // Tells TearDown to skip CancelSource on the deleted plot.
    plot = nullptr;
    platform::ui::PumpPending();
    EXPECT_EQ(page->FindModuleByName(L"P"), nullptr);
}

}  // namespace
