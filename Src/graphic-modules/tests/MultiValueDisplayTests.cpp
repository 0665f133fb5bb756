// The multi-value display: slots of value sources, automatic, fixed and interval scaling, the
// value texts, the bars of columns and rows, bad values and settings, and the HTML export read
// back by Python's html.parser.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GMultiValueDisplay.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using orbelletest::PageTest;

// The tests find a bar by its fill colour and compare whole device units, so each bar needs a
// colour that no other drawn part shares.
class MultiValue : public PageTest {
protected:
    // Value i goes to slot i + 1 under the name "V" and i, in table colour i. Display({10, 20,
    // 40}) thus puts 40 into slot 3, named V2, drawn in RGB(30, 0, 0). The table has three
    // colours, so a fourth value would have no entry of its own. Without a page given, a new empty
    // one is made.
    CGMultiValueDisplay* Display(std::vector<float> const& values, CLayoutViewContainer* on = nullptr) {
        auto* display = dynamic_cast<CGMultiValueDisplay*>(
            (on != nullptr ? on : PageFromLines({}))->CreateSubModule(L"CGMultiValueDisplay", L"M", L"M", 12));
        EXPECT_NE(display, nullptr);
        // 200 x 100 logical units.
        display->SetSize(2.005F, 1.005F);
        display->SetColorTable({RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0)});
        // Bars in the upper 80 units.
        CGMultiValueDisplay::Style style = display->GetStyle();
        // GetStyle is changed and handed back whole through SetStyle, so the settings not named
        // here keep their values.
        style.barArea = 80;
        display->SetStyle(style);
        for (std::size_t i = 0; i < values.size(); ++i) {
            int const slot = display->RegisterSource(CString(L"V") + CString(std::to_wstring(i).c_str()));
            display->SetValue(slot, values[i]);
            display->SetColour(slot, static_cast<int>(i));
        }
        return display;
    }
    // Clearing first matters because FillOf and HasLine search everything recorded, and a bar of
    // an earlier drawing would be found too.
    void Draw(CGMultiValueDisplay* display) {
        windows.ClearDrawing();
        display->OnDraw(windows.Dc());
    }
    // The fill in the colour, or an empty rectangle.
    RECT FillOf(COLORREF colour) const {
        // The first match wins. A missing colour gives a rectangle of height 0, which fails the
        // size checks rather than stopping the test.
        for (auto const& fill : windows.fills)
            if (fill.colour == colour)
                return fill.rect;
        return RECT{0, 0, 0, 0};
    }
    // The end points must match in the order drawn; the same line drawn from right to left is not
    // found.
    bool HasLine(LONG x1, LONG y1, LONG x2, LONG y2) const {
        for (auto const& line : windows.lines)
            if (line.segment.first.x == x1 && line.segment.first.y == y1 && line.segment.second.x == x2 &&
                line.segment.second.y == y2)
                return true;
        return false;
    }
};

// The largest value, 40, takes 95 % of the 80 units, which is 76, and 10 takes a quarter of that,
// 19. Draw has to come first, since the factor and the interval limits are worked out while
// preparing to draw.
TEST_F(MultiValue, AutomaticScalingFitsTheTallestBarIntoNinetyFivePercent) {
    CGMultiValueDisplay* display = Display({10, 20, 40});
    Draw(display);
    EXPECT_FLOAT_EQ(display->GetStyle().factor, 0.95F / 40);
    EXPECT_FLOAT_EQ(display->GetStyle().intervalMin, 10.0F);
    EXPECT_FLOAT_EQ(display->GetStyle().intervalMax, 40.0F);
    EXPECT_EQ(display->ZeroOffset(), 0.0F);
    // Bar area 80 of 100 units; the columns are 200 / 3 wide, the bars 70 % of that.
    RECT const tallest = FillOf(RGB(30, 0, 0));
    EXPECT_EQ(tallest.bottom, 80);
    EXPECT_EQ(tallest.bottom - tallest.top, 76);
    EXPECT_EQ(tallest.right - tallest.left, 46);
    EXPECT_EQ(FillOf(RGB(10, 0, 0)).bottom - FillOf(RGB(10, 0, 0)).top, 19);
    EXPECT_TRUE(HasLine(0, 80, 200, 80)) << "separator";
}

TEST_F(MultiValue, ValuesOnBothSidesOfZeroAndAllNegativeMoveTheBaseLine) {
    CGMultiValueDisplay* mixed = Display({-5, 5});
    Draw(mixed);
    // The range from -5 to 5 spans 10, and half of it lies below zero, so the base line sits at 80
    // - 0.5 * 80 = 40. Each bar is 5 / 10 * 0.95 * 80 = 38 units before rounding.
    EXPECT_FLOAT_EQ(mixed->ZeroOffset(), 0.5F);
    EXPECT_TRUE(HasLine(0, 40, 200, 40)) << "zero line";
    // Rounding adds 0.5 and truncates: -38 becomes -37.
    RECT const down = FillOf(RGB(10, 0, 0));
    EXPECT_EQ(down.top, 40);
    EXPECT_EQ(down.bottom, 40 + 37);
    RECT const up = FillOf(RGB(20, 0, 0));
    EXPECT_EQ(up.top, 40 - 38);
    EXPECT_EQ(up.bottom, 40);
    // The page goes here and its display with it, so mixed must not be used any more.
    pages.clear();
    CGMultiValueDisplay* negative = Display({-10, -20});
    Draw(negative);
    // With no value above zero the base line moves to the top edge. The bar of -20 is -76 before
    // rounding; adding 0.5 and truncating gives -75, hence a bottom of 75.
    EXPECT_FLOAT_EQ(negative->ZeroOffset(), 1.0F);
    RECT const hanging = FillOf(RGB(20, 0, 0));
    EXPECT_EQ(hanging.top, 0);
    EXPECT_EQ(hanging.bottom, 75);
}

TEST_F(MultiValue, ReservedBarsNarrowTheColumns) {
    CGMultiValueDisplay* display = Display({1, 2, 3});
    CGMultiValueDisplay::Style style = display->GetStyle();
    // Three values are shown, but the width is shared out among ten columns. The third starts at
    // 40, and its 14-unit bar has a margin of 3 on each side, giving 43 to 57.
    style.reservedBars = 10;
    display->SetStyle(style);
    Draw(display);
    // Column 2 of ten 20-unit columns: the bar of 14 units centred in it.
    RECT const third = FillOf(RGB(30, 0, 0));
    EXPECT_EQ(third.left, 43);
    EXPECT_EQ(third.right, 57);
    std::vector<LONG> labelLefts;
    // The names V0 to V2 have two characters, and that length picks the labels out from the other
    // texts. They start at the column's edge, not at the bar's.
    for (auto const& text : windows.texts)
        if (text.text.GetLength() == 2)
            labelLefts.push_back(text.rect.left);
    EXPECT_EQ(labelLefts, (std::vector<LONG>{0, 20, 40}));
}

TEST_F(MultiValue, ValueTextsFollowDecimalsPercentAndTheSecondValue) {
    CGMultiValueDisplay* display = Display({12.34F});
    CGMultiValueDisplay::Style style = display->GetStyle();
    style.decimals = 1;
    // This appends the sign and does not multiply by 100: 12.34 becomes 12.3%, not 1234.0%.
    style.percent = 1;
    display->SetStyle(style);
    display->ZeichnenVorbereiten();
    EXPECT_EQ(display->ValueText(display->SlotAt(1)), CString(L"12.3%"));
    // The second value follows the same decimals and percent settings as the first.
    display->Set2ndValue(1, 5, 3);
    EXPECT_EQ(display->ValueText(display->SlotAt(1)), CString(L"12.3% / 5.0%"));
}

// A band around the end of a bar of its own colour is cut out of the bar in the colour behind the
// element: the device context's background for a transparent element, else the element's colour.
TEST_F(MultiValue, BandOfTheBarsColourIsCutOutInTheColourBehind) {
    struct Case {
        int transparent;
        COLORREF expected;
    };
    COLORREF const behind = RGB(1, 2, 3);
    COLORREF const element = RGB(4, 5, 6);
    for (Case const c : {Case{1, behind}, Case{0, element}}) {
        CGMultiValueDisplay* display = Display({40});
        // 10 is a quarter of 40, so the band reaches 76 / 4 = 19 units to each side of the bar's
        // end. Above the end at 4 there is no bar to cut, so the cut runs from 4 to 23.
        display->Set2ndValue(1, 10, 1);
        display->SetTransparent(c.transparent);
        display->SetColor(element);
        windows.background = behind;
        Draw(display);
        // Bar 140 wide from x 30, 76 high above the base line 80; the band a third of it from
        // x 30 + 47, 19 high on each side of the bar's end at 4.
        bool cut = false;
        // All fills are searched, not just the first in that colour, because the element's
        // background can be filled in the same colour.
        for (auto const& fill : windows.fills)
            cut = cut || (fill.colour == c.expected && fill.rect.left == 77 && fill.rect.top == 4 &&
                          fill.rect.right == 123 && fill.rect.bottom == 23);
        EXPECT_TRUE(cut) << c.transparent;
        EXPECT_EQ(FillOf(RGB(10, 0, 0)).left, 30) << "the bar";
    }
}

// Texts and lines are drawn in the device context's text colour and with its pen's colour, in
// columns and in both row layouts.
TEST_F(MultiValue, TextsAndLinesTakeTheDeviceContextsColours) {
    for (int const orientation : {0, 1, 2}) {
        // Values on both sides of zero and the grid make the drawing produce more lines than the
        // separator alone.
        CGMultiValueDisplay* display = Display({-5, 5});
        CGMultiValueDisplay::Style style = display->GetStyle();
        style.orientation = orientation;
        style.grid = 1;
        display->SetStyle(style);
        windows.textColour = RGB(7, 8, 9);
        windows.penColour = RGB(11, 12, 13);
        Draw(display);
        // The loops below would pass on empty lists without checking a thing, so these two stop
        // the test first.
        ASSERT_FALSE(windows.texts.empty()) << orientation;
        ASSERT_FALSE(windows.lines.empty()) << orientation;
        for (auto const& text : windows.texts)
            EXPECT_EQ(text.colour, RGB(7, 8, 9)) << orientation << " " << CStringA(text.text).GetString();
        for (auto const& line : windows.lines)
            EXPECT_EQ(line.colour, RGB(11, 12, 13)) << orientation;
    }
}

TEST_F(MultiValue, SlotsAreRegisteredFreedAndCleared) {
    CGMultiValueDisplay* display = Display({1, 2, 3});
    // An index past the slots must not be taken as a request to clear them; slot 3 stays in use.
    display->ResetContent(51);
    EXPECT_TRUE(display->SlotAt(3).inUse);
    display->ResetContent(2);
    EXPECT_FALSE(display->SlotAt(2).inUse);
    EXPECT_TRUE(display->SlotAt(1).inUse);
    EXPECT_EQ(display->SlotAt(2).name, CString(L"V1")) << "the name stays until the slot is taken again";
    // The lowest free slot is taken, so the gap at 2 is filled before 4. Slots count from 1, which
    // leaves 0 to report that none is free.
    EXPECT_EQ(display->RegisterSource(L"again"), 2);
    for (int i = 4; i <= CGMultiValueDisplay::kSlots; ++i)
        EXPECT_EQ(display->RegisterSource(L"more"), i);
    EXPECT_EQ(display->RegisterSource(L"too many"), 0);
    // The command empties the slots at once. The background and the separator are still drawn
    // afterwards, but there is nothing left to export.
    CGraphModCommand wipe(L"TafelWischen", 0);
    EXPECT_EQ(display->ProcessGMCommand(&wipe), 0);
    Draw(display);
    EXPECT_EQ(display->CountShown(), 0);
    for (auto const& fill : windows.fills)
        EXPECT_EQ(fill.colour, display->Color()) << "only the background";
    ASSERT_EQ(windows.lines.size(), 1U);
    EXPECT_TRUE(HasLine(0, 80, 200, 80));
    EXPECT_FALSE(display->ExportDatenAlsHtmlVerfuegbar());
}

TEST_F(MultiValue, ValuesThatAreNoNumbersAndNegativeColourIndicesAreRefused) {
    seatest::ReportRecorder reports;
    CGMultiValueDisplay* display = Display({7});
    // A refused number leaves the slot as it was, value 7 and kind 0. The three calls with NaN or
    // infinity give one report each.
    display->SetValue(1, std::nanf(""));
    display->SetValue(1, std::numeric_limits<float>::infinity());
    display->Set2ndValue(1, std::nanf(""), 2);
    EXPECT_EQ(display->SlotAt(1).value, 7.0F);
    EXPECT_EQ(display->SlotAt(1).kind, 0);
    display->SetColour(1, -1);
    display->SetColour2(1, -3);
    EXPECT_EQ(display->SlotAt(1).colour, RGB(10, 0, 0));
    // An index beyond the table is handled differently from a negative one: the slot turns black
    // and no report is added, so the count below stays at 2.
    display->SetColour(1, 99);
    EXPECT_EQ(display->SlotAt(1).colour, RGB(0, 0, 0));
    EXPECT_EQ(reports.Containing(L"not a finite number").size(), 3U);
    EXPECT_EQ(reports.Containing(L"colour index").size(), 2U);
    // Slots count from 1, and these two indices lie outside them. No expectation follows; the
    // calls merely have to return.
    display->SetValue(0, 1);
    display->SetValue(51, 1);
}

TEST_F(MultiValue, RowsGrowToTheRightOrToTheLeft) {
    struct Case {
        int orientation;
        RECT bar;
    };
    // Bars take 80 of the 200 units: from 40 to the right, or from 160 to the left; the bar
    // of 40 is 95 % of 160 long.
    const Case cases[] = {{1, {40, 0, 192, 0}}, {2, {8, 0, 160, 0}}};
    for (const Case& c : cases) {
        CGMultiValueDisplay* display = Display({40, 20});
        CGMultiValueDisplay::Style style = display->GetStyle();
        style.orientation = c.orientation;
        display->SetStyle(style);
        Draw(display);
        RECT const bar = FillOf(RGB(10, 0, 0));
        EXPECT_EQ(bar.left, c.bar.left) << c.orientation;
        EXPECT_EQ(bar.right, c.bar.right) << c.orientation;
        // Two rows share 100 units, and the bar takes 70 % of its 50.
        EXPECT_EQ(bar.bottom - bar.top, 35) << c.orientation;
        pages.clear();
    }
}

TEST_F(MultiValue, BadSettingsAreLimitedAndReportedByTheirKey) {
    seatest::ReportRecorder reports;
    CLayoutViewContainer* page =
        PageFromLines({"M_CGMultiValue_Aufteilung: 150 -5 70", "M_CGMultiValue_Elemente: 1 1 1 1 0 1000000 1",
                       "M_CGMultiValue_Stil: 0 2 nan 0 100", "M_CGMultiValue_Zahlenformat: 0 99"});
    CGMultiValueDisplay* display = Display({1}, page);
    // Loaded after Display has set its own bar area of 80, so what is read below comes from the
    // file: 150 is limited to 100, -5 to 0, 1000000 to 1000 and 99 decimals to 20.
    display->LoadSettings(page->TheSea());
    EXPECT_EQ(display->GetStyle().barArea, 100);
    EXPECT_EQ(display->GetStyle().labelShare, 0);
    EXPECT_EQ(display->GetStyle().reservedBars, 1000);
    EXPECT_EQ(display->GetStyle().scaling, 0);
    EXPECT_EQ(display->GetStyle().decimals, 20);
    for (wchar_t const* key : {L"'M_CGMultiValue_Aufteilung'", L"'M_CGMultiValue_Elemente'", L"'M_CGMultiValue_Stil'",
                               L"'M_CGMultiValue_Zahlenformat'"})
        EXPECT_FALSE(reports.Containing(key).empty()) << CStringA(key).GetString();
    // An interval not below its maximum falls back to automatic scaling.
    CGMultiValueDisplay::Style style = display->GetStyle();
    // From 5 to 5 there is no range to scale by. The fallback happens in ZeichnenVorbereiten, so
    // the style has to be read after that call.
    style.scaling = 2;
    style.intervalMin = 5;
    style.intervalMax = 5;
    display->SetStyle(style);
    display->ZeichnenVorbereiten();
    EXPECT_EQ(display->GetStyle().scaling, 0);
    // Save comes first so that there are entries to remove. The font sizes were not among the
    // page's lines, so this covers an entry beyond those read from the file.
    display->Save();
    display->RemoveParams();
    EXPECT_FALSE(page->TheSea()->HasEntry(L"M_CGMultiValue_Stil"));
    EXPECT_FALSE(page->TheSea()->HasEntry(L"M_CGMultiValue_Font_Sizes"));
}

TEST_F(MultiValue, TheHtmlExportEscapesLabelsAndPythonReadsItBack) {
    CGMultiValueDisplay* display = Display({1.5F, -2});
    display->SetName(1, L"a<b & c");
    display->Set2ndValue(2, 4, 4);
    // The export is asked for after a drawing, with both slots filled; slot 1 has one value and
    // slot 2 has two.
    Draw(display);
    ASSERT_TRUE(display->ExportDatenAlsHtmlVerfuegbar());
    CString const path = PathIn("Values.htm");
    // The hook answers in place of the save dialog: true with a path goes on, false counts as
    // cancelled. It holds path by reference and is replaced below while path still exists.
    platform::SetSaveFileHook([&](platform::SaveFileRequest const&, CString& chosen) {
        chosen = path;
        return true;
    });
    ASSERT_TRUE(display->ExportDatenAlsHtmlAusfuehren());
    // SONVARA_TESTDATA must be set to the directory that holds the script.
    std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/check_html_tables.py";
    std::vector<std::string> const lines =
        platform::testing::CommandOutputLines("python3 " + platform::testing::ShellQuoted(script) + " " +
                                              platform::testing::ShellQuoted(CStringA(path).GetString()));
    // Each value arrives as an exact number and its shown text, joined by "=". The first row ends
    // in a space because its second value is empty. The label comes back as "a<b & c", which it
    // would not if the export wrote it unescaped.
    EXPECT_EQ(lines, (std::vector<std::string>{"charset utf-8", "row a<b & c 1.500000=1.5 ",
                                               "row V1 -2.000000=-2 4.000000=4"}));
    platform::SetSaveFileHook([](platform::SaveFileRequest const&, CString&) { return false; });
    EXPECT_FALSE(display->ExportDatenAlsHtmlAusfuehren());
}

}  // namespace
