// The pages of the multi-value display offscreen: the display page's scaling edits enabled by
// their choice, an interval whose minimum is not below its maximum refused with its message, the
// number format taken from its dialog, the appearance page's sliders and alignments; and the
// display drawn as columns and as both kinds of rows with every second-value kind, its bars found
// by an independent PNG reader.

#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/ui/MultiValuePages.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/ZahlenFormatDlg.h"

#include "PageRendering.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using facettatest::ControlText;

// Fixture with one multi-value display, M, on a page backed by a temporary sea. The tests reach
// the display either through its property sheet, opened by Sheet(), or directly through the
// display pointer, and message boxes are collected in frame->boxes instead of waiting for a user.
class MultiValuePages : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        // A failed assertion here skips the test body, so the tests use windows and display
        // without checking them again; TearDown still runs.
        ASSERT_NE(windows, nullptr);
        display = dynamic_cast<CGMultiValueDisplay*>(page->CreateSubModule(L"CGMultiValueDisplay", L"M", L"M", 12));
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        // The order matters: PreDestroy comes before the page is deleted, and the frame goes last.
        // Left to the members' own destructors, the frame would go before the page, as it is
        // declared after it.
        page->PreDestroy();
        page.reset();
        frame.reset();
    }
    // Sends the command a button would send, with no control handle, and returns once the handler
    // has run. The button itself gets no click, so a changed check mark seen afterwards comes from
    // the window's handling of the command. It serves the sheet's Apply and a dialog's OK and
    // Cancel as well.
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The id must exist in the window, because the control is used without a null check.
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    CGModPropSheet* Sheet() { return orbelleuitest::OpenSheet(*windows, *display); }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    // Declared before the page, which is built on it, so that it outlives the page.
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
    orbelle::OrbelleUiWindows* windows = nullptr;
    // Comes from the page's CreateSubModule and is not deleted here; do not use it once TearDown
    // has reset the page.
    CGMultiValueDisplay* display = nullptr;
};

TEST_F(MultiValuePages, TheDisplayAndAppearancePagesComeFirst) {
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    // Three at least: the display's own two pages must be followed by further ones.
    ASSERT_GE(sheet->GetPageCount(), 3);
    EXPECT_NE(dynamic_cast<CGMultiValuePP*>(sheet->GetPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<CGMultiValuePP2*>(sheet->GetPage(1)), nullptr);
    // The captions are compared in English without a language being set, so the test relies on
    // English being in force.
    EXPECT_EQ(static_cast<CPropertyPage*>(sheet->GetPage(0))->TabText(), CString(L"Display"));
    EXPECT_EQ(static_cast<CPropertyPage*>(sheet->GetPage(1))->TabText(), CString(L"Appearance"));
}

TEST_F(MultiValuePages, TheScalingChoiceEnablesItsEditsAndABadIntervalIsRefused) {
    using P = CGMultiValuePP;
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    auto* shown = dynamic_cast<P*>(sheet->GetPage(0));
    ASSERT_NE(shown, nullptr);
    // A new display starts with automatic scaling and columns, so the factor and the interval
    // edits both start closed.
    EXPECT_EQ(shown->IsDlgButtonChecked(P::IdAutomatic), 1U);
    EXPECT_EQ(shown->IsDlgButtonChecked(P::IdVertical), 1U);
    EXPECT_FALSE(Enabled(*shown, P::IdFactor));
    EXPECT_FALSE(Enabled(*shown, P::IdIntervalMin));
    CString tip;
    shown->Tips().GetText(tip, shown->GetDlgItem(P::IdFlushRight));
    EXPECT_EQ(tip, CString(L"flush right"));
    Press(*shown, P::IdFixed);
    EXPECT_TRUE(Enabled(*shown, P::IdFactor));
    EXPECT_FALSE(Enabled(*shown, P::IdIntervalMax));
    Press(*shown, P::IdInterval);
    EXPECT_FALSE(Enabled(*shown, P::IdFactor));
    EXPECT_TRUE(Enabled(*shown, P::IdIntervalMin));
    // Choosing the interval must also clear the previous choice; Press does not do that by itself.
    EXPECT_EQ(shown->IsDlgButtonChecked(P::IdFixed), 0U);

    // Equal bounds, reversed bounds and a minimum that is no number must all be refused. std::pair
    // deduces pointers from the literals, so that texts of different lengths still share one type
    // in the list.
    for (auto [from, to] : {std::pair{L"50", L"50"}, std::pair{L"60", L"50"}, std::pair{L"x", L"50"}}) {
        // Emptied in each round, so that the count of one below belongs to this Apply alone.
        frame->boxes.clear();
        shown->SetDlgItemText(P::IdIntervalMin, from);
        shown->SetDlgItemText(P::IdIntervalMax, to);
        Press(*sheet, ID_APPLY_NOW);
        ASSERT_EQ(frame->boxes.size(), 1U);
        EXPECT_EQ(frame->boxes[0], CString(L"Scaling interval invalid;\nplease change."));
        // The interval button is checked by now, yet the display still has 0, automatic: a refused
        // Apply must leave the old scaling in place.
        EXPECT_EQ(display->GetStyle().scaling, 0) << "nothing applied";
    }

    // The sheet stays open with the interval still chosen, so correcting the two edits is enough
    // for the next Apply to go through.
    frame->boxes.clear();
    shown->SetDlgItemText(P::IdIntervalMin, L"-5");
    // The decimal comma is accepted: "50,5" must arrive as 50.5.
    shown->SetDlgItemText(P::IdIntervalMax, L"50,5");
    Press(*shown, P::IdFlushLeft);
    shown->CheckDlgButton(P::IdGrid, BST_CHECKED);
    shown->SetDlgItemText(P::IdReserved, L"10");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_TRUE(frame->boxes.empty());
    CGMultiValueDisplay::Style const& style = display->GetStyle();
    // Scaling 2 is the interval choice, and orientation 1 is the flush left rows pressed above.
    EXPECT_EQ(style.scaling, 2);
    EXPECT_EQ(style.orientation, 1);
    EXPECT_FLOAT_EQ(style.intervalMin, -5.0F);
    EXPECT_FLOAT_EQ(style.intervalMax, 50.5F);
    EXPECT_EQ(style.grid, 1);
    EXPECT_EQ(style.reservedBars, 10);
}

TEST_F(MultiValuePages, TheNumberFormatComesFromItsDialog) {
    using P = CGMultiValuePP;
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    auto* shown = dynamic_cast<P*>(sheet->GetPage(0));
    ASSERT_NE(shown, nullptr);
    // Shows that the dialog really opened; without it the expectations inside the callback could
    // be skipped unnoticed.
    bool asked = false;
    // Registered before the button is pressed, because Press comes back only after the dialog has
    // been closed, which the callback does with OK.
    orbelleuitest::WhenShown(CZahlenFormatDlg::IdDecimals, [&](CWnd& dialog) {
        asked = true;
        EXPECT_EQ(dialog.SendDlgItemMessage(CZahlenFormatDlg::IdFormat, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(ControlText(dialog, CZahlenFormatDlg::IdDecimals), CString(L"2"));
        // CB_SETCURSEL sends no selection change notification, so the dialog has to read the combo
        // box itself when OK is pressed.
        dialog.SendDlgItemMessage(CZahlenFormatDlg::IdFormat, CB_SETCURSEL, 1, 0);
        dialog.SetDlgItemText(CZahlenFormatDlg::IdDecimals, L"1");
        Press(dialog, IDOK);
    });
    Press(*shown, P::IdFormat);
    EXPECT_TRUE(asked);
    // The page holds the new format at once and counts as modified; the display gets it with the
    // Apply that follows.
    EXPECT_EQ(shown->Percent(), 1);
    EXPECT_EQ(shown->Decimals(), 1);
    EXPECT_TRUE(shown->IsPageModified());
    Press(*sheet, ID_APPLY_NOW);
    // Percent adds the sign without multiplying by 100: with one decimal 12.34 becomes "12.3%" and
    // the second value 5 becomes "5.0%", joined by a slash.
    int const slot = display->RegisterSource(L"A");
    display->SetValue(slot, 12.34F);
    display->Set2ndValue(slot, 5.0F, 3);
    display->ZeichnenVorbereiten();
    EXPECT_EQ(display->ValueText(display->SlotAt(slot)), CString(L"12.3% / 5.0%"));
}

// The number format dialog's entries follow the language.
TEST_F(MultiValuePages, TheNumberFormatsFollowTheLanguage) {
    struct Case {
        bool german;
        std::vector<std::wstring> entries;
    } const cases[] = {{true, {L"Zahl", L"Prozent"}}, {false, {L"Number", L"Percent %"}}};
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    auto* shown = dynamic_cast<CGMultiValuePP*>(sheet->GetPage(0));
    ASSERT_NE(shown, nullptr);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.german);
        // Set before the dialog opens, while the sheet stays open through both rounds, so the
        // entries have to be chosen when the dialog is built and not when the sheet is.
        orbelleuitest::TextLanguage const language(c.german);
        std::vector<std::wstring> entries;
        orbelleuitest::WhenShown(CZahlenFormatDlg::IdDecimals, [&](CWnd& dialog) {
            auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(CZahlenFormatDlg::IdFormat));
            // A missing combo box leaves the list empty, which fails the comparison below instead
            // of crashing here.
            for (int item = 0; combo != nullptr && item < combo->GetCount(); ++item) {
                CString text;
                combo->GetLBText(item, text);
                entries.emplace_back(text.GetString());
            }
            // The dialog has to be closed here, or Press below would not return; Cancel takes over
            // nothing.
            Press(dialog, IDCANCEL);
        });
        Press(*shown, CGMultiValuePP::IdFormat);
        EXPECT_EQ(entries, c.entries);
    }
}

// The orientation and alignment buttons show the library's bitmaps instead of their captions:
// the standing bars, and text lines drawn flush left, centred or flush right (more of the lines'
// pixels in the left half of the button, as many in both, more in the right half).
TEST_F(MultiValuePages, ThePictureButtonsShowTheirBitmaps) {
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    // The drawing colours of the bitmaps, counted in the rendered pages below; they must be kept
    // in step with the images.
    COLORREF const lines = RGB(0x20, 0x20, 0x20);
    COLORREF const bars = RGB(0x1E, 0x3C, 0x78);
    struct Case {
        int page;
        int id;
        unsigned int bitmap;
        COLORREF colour;
        char side;  // 'l', 'r', 'c', or ' ' for no side
    };
    using P = CGMultiValuePP;
    using P2 = CGMultiValuePP2;
    std::vector<Case> cases{{0, P::IdVertical, orbelle_images::Vertical, bars, ' '},
                            {0, P::IdFlushLeft, orbelle_images::FlushLeft, lines, 'l'},
                            {0, P::IdFlushRight, orbelle_images::FlushRight, lines, 'r'}};
    // Sides, bitmaps and both id arrays share one index: 0 left, 1 centred, 2 right, 3 adapted to
    // the orientation. Reordering one of them means reordering the others.
    char const sides[4] = {'l', 'c', 'r', ' '};
    unsigned int const alignments[4] = {orbelle_images::FlushLeft, orbelle_images::Centered, orbelle_images::FlushRight,
                                        orbelle_images::AdaptedToOrientation};
    for (int i = 0; i < 4; ++i) {
        cases.push_back({1, P2::IdLabelAlignment[i], alignments[i], lines, sides[i]});
        cases.push_back({1, P2::IdValueAlignment[i], alignments[i], lines, sides[i]});
    }
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        // A page is made active before it is rendered. Both pictures exist before the cases run,
        // since a case picks its picture by page number.
        sheet->SetActivePage(i);
        pictures[i] = (folder.Path() / ("page" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(platform::ui::RenderToPng(*sheet->GetPage(i), CString(pictures[i].c_str())));
        // The copy outlives the temporary folder for viewing; the pixels are counted in the
        // original.
        std::filesystem::copy_file(pictures[i],
                                   platform::testing::PictureFolder("orbelle") /
                                       (i ? "multi-value-appearance-page.png" : "multi-value-display-page.png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        CWnd* page = sheet->GetPage(c.page);
        auto* button = static_cast<CButton*>(page->GetDlgItem(c.id));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetStyle() & BS_BITMAP, 0U);
        // Checked first, because two null bitmaps would pass the comparison below.
        ASSERT_NE(orbelle_images::Bitmap(c.bitmap), nullptr);
        EXPECT_EQ(button->GetBitmap(), orbelle_images::Bitmap(c.bitmap));
        CRect area;
        button->GetWindowRect(&area);
        // The picture starts at the page's own corner, so the button's screen rectangle has to be
        // converted before it can be used as pixel positions.
        page->ScreenToClient(&area);
        CRect left = area;
        // The centre is a whole number, so for an odd width the halves differ by one column: from
        // 10 to 21 they are 5 and 6 wide.
        left.right = area.CenterPoint().x;
        CRect right = area;
        right.left = left.right;
        int const inLeft = orbelleuitest::CountColour(pictures[c.page], left, c.colour);
        int const inRight = orbelleuitest::CountColour(pictures[c.page], right, c.colour);
        // Without a minimum of drawn pixels, a blank button would pass as centred with 0 against
        // 0.
        EXPECT_GT(inLeft + inRight, 40);
        if (c.side == 'l') {
            // Half as many again, in whole numbers: with 21 pixels on the right, the left needs at
            // least 32.
            EXPECT_GT(inLeft, inRight * 3 / 2);
        } else if (c.side == 'r') {
            EXPECT_GT(inRight, inLeft * 3 / 2);
        } else if (c.side == 'c') {
            // The halves may differ by a fifth of their sum: of 100 pixels, 60 against 40 passes
            // and 61 against 39 does not.
            EXPECT_NEAR(inLeft, inRight, (inLeft + inRight) / 5);
        }
    }
}

TEST_F(MultiValuePages, TheAppearancePageTakesItsSlidersAndAlignments) {
    using P = CGMultiValuePP2;
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(1);
    auto* look = dynamic_cast<P*>(sheet->GetPage(1));
    ASSERT_NE(look, nullptr);
    auto* area = static_cast<CSliderCtrl*>(look->GetDlgItem(P::IdBarArea));
    EXPECT_EQ(area->GetPos(), 70);
    EXPECT_EQ(static_cast<CSliderCtrl*>(look->GetDlgItem(P::IdLabelShare))->GetPos(), 50);
    EXPECT_EQ(look->IsDlgButtonChecked(P::IdLabelAlignment[3]), 1U);
    CString tip;
    look->Tips().GetText(tip, look->GetDlgItem(P::IdValueAlignment[1]));
    EXPECT_EQ(tip, CString(L"centered"));
    area->SetPos(40);
    // SetPos moves the slider without notifying its parent, so the scroll message a user's drag
    // would end with is sent by hand.
    look->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(area->m_hWnd));
    EXPECT_TRUE(look->IsPageModified());
    // Different choices for labels and values, 1 and 2, show that the two groups are stored
    // separately.
    Press(*look, static_cast<UINT>(P::IdLabelAlignment[1]));
    Press(*look, static_cast<UINT>(P::IdValueAlignment[2]));
    EXPECT_EQ(look->IsDlgButtonChecked(P::IdLabelAlignment[3]), 0U);
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(display->GetStyle().barArea, 40);
    EXPECT_EQ(display->GetStyle().labelAlignment, 1);
    EXPECT_EQ(display->GetStyle().valueAlignment, 2);
}

// One line "COUNT X0 Y0 X1 Y1" per colour.
std::vector<std::vector<int>> Boxes(std::string const& png, std::string const& colours) {
    // The colours are "r,g,b" separated by semicolons, and the boxes are used in that same order.
    std::istringstream lines(orbelleuitest::RunCheck("colour_box.py", png, colours));
    std::vector<std::vector<int>> boxes;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<int> box;
        for (int v = 0; fields >> v;)
            box.push_back(v);
        // A line with fewer numbers still gives an entry, so positions keep matching the colours;
        // the caller checks for five fields.
        boxes.push_back(box);
    }
    return boxes;
}

TEST_F(MultiValuePages, ColumnsAndBothRowsShowEverySecondValueKind) {
    // At 1000 pixels for 10 cm, 1 cm is 100 pixels, so the element spans 100 to 900 across and 100
    // to 600 down.
    display->SetPos(1, 1);
    display->SetSize(8, 5);
    display->SetColorTable(
        {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 160, 0), RGB(255, 160, 0), RGB(160, 0, 160), RGB(0, 160, 160)});
    struct Value {
        wchar_t const* name;
        float value, second;
        int kind, colour, secondColour;
    };
    // Kinds 0 to 4 occur once each. Table colours 0, 4 and 5 belong to a single entry each: the
    // tallest value, the second value of "second bar" and that of "limit". The boxes searched for
    // therefore do not mix entries; blue, for instance, is shared by "band" and "limit" and is not
    // searched.
    Value const values[] = {
        {L"tallest", 40, 0, 0, 0, 0}, {L"band", 20, 15, 1, 1, 1},  {L"second bar", 10, 30, 2, 2, 4},
        {L"part", 30, 10, 3, 3, 3},   {L"limit", 25, 35, 4, 1, 5},
    };
    for (Value const& v : values) {
        int const slot = display->RegisterSource(v.name);
        display->SetValue(slot, v.value);
        display->SetColour(slot, v.colour);
        display->Set2ndValue(slot, v.second, v.kind);
        display->SetColour2(slot, v.secondColour);
    }
    // Red comes first, so found[orientation][0] is the tallest value's bar.
    std::string const colours = "255,0,0;160,0,160;0,160,160";
    std::vector<std::vector<std::vector<int>>> found;
    for (int orientation : {0, 1, 2}) {
        // Works on a copy of the style, so that the orientation changes and the rest stays.
        CGMultiValueDisplay::Style style = display->GetStyle();
        style.orientation = orientation;
        display->SetStyle(style);
        std::string const name = "multi-value-" + std::to_string(orientation) + ".png";
        std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), name.c_str());
        found.push_back(Boxes(png, colours));
        // These assertions end the test before the fixed indexes below could reach past a short
        // list.
        ASSERT_EQ(found.back().size(), 3U);
        for (auto const& box : found.back())
            ASSERT_EQ(box.size(), 5U) << "every colour is drawn in orientation " << orientation;
    }
    // Both corners belong to the box, hence the added 1: from 100 to 100 is one pixel wide.
    auto const width = [](std::vector<int> const& b) { return b[3] - b[1] + 1; };
    auto const height = [](std::vector<int> const& b) { return b[4] - b[2] + 1; };
    // The tallest value: a column taller than wide, a row wider than tall.
    EXPECT_GT(height(found[0][0]), width(found[0][0]));
    EXPECT_GT(width(found[1][0]), height(found[1][0]));
    EXPECT_GT(width(found[2][0]), height(found[2][0]));
    // Flush left, the texts stand left of bars growing to the right; flush right, the mirror
    // image within the element (1 to 9 cm across).
    EXPECT_GT(found[1][0][1], found[2][0][1]);
    // If the flush left bar ran from 400 to 880, it would leave 300 on the left and 20 on the
    // right, and the mirrored bar would have to run from about 120 to 600. Two pixels are allowed
    // for rounding.
    EXPECT_NEAR(found[1][0][1] - 100, 900 - found[2][0][3], 2);
    EXPECT_NEAR(900 - found[1][0][3], found[2][0][1] - 100, 2);
    // Everything inside the element (1 to 9 cm across, 1 to 6 cm down).
    for (auto const& picture : found)
        for (auto const& box : picture) {
            // Runs over nine boxes, three colours in three orientations, so the second values must
            // stay inside the element too.
            EXPECT_GE(box[1], 100);
            EXPECT_LE(box[3], 900);
            EXPECT_GE(box[2], 100);
            EXPECT_LE(box[4], 600);
        }
}

}  // namespace
