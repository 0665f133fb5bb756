// The coloured bars: the fill of the four kinds by value and range, marker stripes inside the
// range only, the commands and their status, the settings with bad entries, and a verdict that
// saving leaves alone.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GColoredBar.h"

#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using orbelletest::PageTest;

// Creates bars of a given class, sends them commands, and reads back what they painted from the
// recording in windows.
class ColoredBar : public PageTest {
protected:
    // Without a page the bar gets a fresh, empty one, so bars made that way share no settings. The
    // name is the start of the bar's keys in the sea, as in B_CGColoredBar_Range.
    CGColoredBar* Bar(wchar_t const* className, CLayoutViewContainer* on = nullptr, wchar_t const* name = L"B") {
        auto* bar = dynamic_cast<CGColoredBar*>(
            (on != nullptr ? on : PageFromLines({}))->CreateSubModule(className, name, name, 12));
        // ASSERT_NE cannot be used in a function that returns a value, so the null check below
        // protects SetSize and the caller has to test the result.
        EXPECT_NE(bar, nullptr);
        if (bar != nullptr)
            // 99 logical units each way: 100 after the widening of the usable rectangle.
            bar->SetSize(0.995F, 0.995F);
        return bar;
    }
    // The fills of one drawing in the bar colour, and in the rest colour.
    std::vector<RECT> Fills(CGColoredBar* bar, COLORREF colour) {
        // Forgets earlier drawings, so that just the fills of this OnDraw are counted.
        windows.ClearDrawing();
        bar->OnDraw(windows.Dc());
        std::vector<RECT> found;
        // Fills without area are dropped, so a bar at the minimum yields an empty list and not a
        // flat rectangle.
        for (auto const& fill : windows.fills)
            if (fill.colour == colour && fill.rect.right > fill.rect.left && fill.rect.bottom > fill.rect.top)
                found.push_back(fill.rect);
        return found;
    }
    // Sends one command with its arguments and returns the direct answer. Success or failure comes
    // back through status, because a command can return 0 and still have failed.
    static long Command(CGraphMod* bar, wchar_t const* name, double v1 = 0, double v2 = 0, int integer = 0,
                        int count = 0, double* values = nullptr, int* status = nullptr) {
        CGraphModCommand command(name, 0);
        // Neither 0 nor 1, so a command that leaves the status alone can be told from one that
        // sets it.
        command.status = -1;
        command.SetValues(v1, v2, 0);
        command.intArgument = integer;
        command.secondIntArgument = count;
        command.pointerArgument = values;
        long const result = bar->ProcessGMCommand(&command);
        if (status != nullptr)
            *status = command.status;
        return result;
    }
};

struct FillCase {
    wchar_t const* className;
    double value;
    RECT bar;  // the one fill in the bar colour; empty when none
};

TEST_F(ColoredBar, EachKindFillsItsShareOfTheRange) {
    // Range 0..100 in 100 logical units; blocks are P(0.1) = 10 wide, centred on the value.
    const FillCase cases[] = {
        {L"CGColoredBar", 25, {0, 75, 100, 100}},  {L"CGColoredBar", 150, {0, 0, 100, 100}},
        {L"CGColoredBar", -5, {0, 100, 100, 100}}, {L"CGColoredHBar", 25, {0, 0, 25, 100}},
        {L"CGColoredHBar", 150, {0, 0, 100, 100}}, {L"CGColoredHBar", -5, {0, 0, 0, 100}},
        {L"CGColoredLRBar", 25, {20, 0, 30, 100}}, {L"CGColoredLRBar", 150, {95, 0, 105, 100}},
        {L"CGColoredLRBar", -5, {-5, 0, 5, 100}},  {L"CGColoredUDBar", 25, {0, 70, 100, 80}},
        {L"CGColoredUDBar", 150, {0, -5, 100, 5}}, {L"CGColoredUDBar", -5, {0, 95, 100, 105}},
    };
    for (const FillCase& c : cases) {
        CGColoredBar* bar = Bar(c.className);
        ASSERT_NE(bar, nullptr);
        // The rest needs a colour of its own, so that Fills can tell it from the bar.
        bar->SetColor(RGB(1, 2, 3));
        Command(bar, L"SetBarValue", c.value);
        // The limit applies to the stored value, not just to the drawing.
        EXPECT_EQ(bar->BarValue(), std::clamp(c.value, 0.0, 100.0));
        std::vector<RECT> const filled = Fills(bar, RGB(0, 255, 0));
        // At the minimum the plain and the H bar have no area, and Fills reports none.
        bool const empty = c.bar.right <= c.bar.left || c.bar.bottom <= c.bar.top;
        ASSERT_EQ(filled.size(), empty ? 0U : 1U) << CStringA(c.className).GetString() << " " << c.value;
        if (!empty) {
            EXPECT_EQ(filled[0].left, c.bar.left) << CStringA(c.className).GetString() << " " << c.value;
            EXPECT_EQ(filled[0].top, c.bar.top) << CStringA(c.className).GetString() << " " << c.value;
            EXPECT_EQ(filled[0].right, c.bar.right) << CStringA(c.className).GetString() << " " << c.value;
            EXPECT_EQ(filled[0].bottom, c.bar.bottom) << CStringA(c.className).GetString() << " " << c.value;
        }
        // The rest takes the rectangle's fill colour: bar and rest cover the rectangle.
        int area = 0;
        for (RECT const& r : Fills(bar, RGB(1, 2, 3)))
            area += (r.right - r.left) * (r.bottom - r.top);
        // The part of a block outside the element must not count: at 150 the LR block adds 5 * 100
        // = 500 and the rest 9500. A gap or an overlap between bar and rest would change the sum
        // of 10000.
        for (RECT const& r : filled)
            area += (std::min<LONG>(r.right, 100) - std::max<LONG>(r.left, 0)) *
                    (std::min<LONG>(r.bottom, 100) - std::max<LONG>(r.top, 0));
        EXPECT_EQ(area, 100 * 100) << CStringA(c.className).GetString() << " " << c.value;
        // Only the two block kinds can reach beyond the element, and only they set a clip.
        bool const clipped = !windows.clips.empty();
        EXPECT_EQ(clipped,
                  std::wstring(c.className) == L"CGColoredLRBar" || std::wstring(c.className) == L"CGColoredUDBar");
    }
}

TEST_F(ColoredBar, MarkersInsideTheRangeAreDrawnAndKeptOutOfTheFill) {
    struct Case {
        wchar_t const* className;
        RECT stripe;
    };
    // P(0.05) = 5 thick, P(0.025) = 2 before the value's place.
    const Case cases[] = {{L"CGColoredBar", {0, 48, 100, 53}},
                          {L"CGColoredHBar", {48, 0, 53, 100}},
                          {L"CGColoredLRBar", {48, 0, 53, 100}},
                          {L"CGColoredUDBar", {0, 48, 100, 53}}};
    for (const Case& c : cases) {
        CGColoredBar* bar = Bar(c.className);
        // The stripes are drawn in the frame colour, so it has to differ from the other two
        // colours.
        bar->SetFrameColor(RGB(9, 9, 9));
        // Markers on the ends of the range and a NaN are accepted by the command, with status 0,
        // but not drawn; of these four only 50 leaves a stripe.
        double markers[] = {0.0, 100.0, 50.0, std::nan("")};
        int status = -1;
        Command(bar, L"SetMarkers", 0, 0, 0, 4, markers, &status);
        EXPECT_EQ(status, 0);
        std::vector<RECT> const stripes = Fills(bar, RGB(9, 9, 9));
        ASSERT_EQ(stripes.size(), 1U) << CStringA(c.className).GetString();
        EXPECT_EQ(stripes[0].left, c.stripe.left);
        EXPECT_EQ(stripes[0].top, c.stripe.top);
        EXPECT_EQ(stripes[0].right, c.stripe.right);
        EXPECT_EQ(stripes[0].bottom, c.stripe.bottom);
        // The stripe is excluded from the painted area exactly once, so the fill of the bar does
        // not cover it; the markers that are not drawn exclude nothing.
        ASSERT_EQ(windows.excluded.size(), 1U);
        EXPECT_EQ(windows.excluded[0].top, c.stripe.top);
        EXPECT_EQ(windows.excluded[0].left, c.stripe.left);
    }
}

// The steps build on each other: each refused command is followed by a check that the state left
// by the one before is still there.
TEST_F(ColoredBar, CommandsReportFailureThroughTheirStatus) {
    CGColoredBar* bar = Bar(L"CGColoredBar");
    int status = -1;
    std::vector<double> twenty(20);
    for (int i = 0; i < 20; ++i)
        twenty[static_cast<std::size_t>(i)] = i + 1;
    // Of twenty markers the first sixteen are taken and the status reports the loss. The markers
    // are 1 to 20, so the one at index 15 is 16.
    EXPECT_EQ(Command(bar, L"SetMarkers", 0, 0, 0, 20, twenty.data(), &status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(bar->MarkerCount(), 16);
    EXPECT_EQ(bar->MarkerValue(15), 16.0);
    // A count without values is refused and keeps the markers, whereas the negative count below
    // clears them and needs no values.
    Command(bar, L"SetMarkers", 0, 0, 0, 3, nullptr, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(bar->MarkerCount(), 16);
    Command(bar, L"SetMarkers", 0, 0, 0, -2, nullptr, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bar->MarkerCount(), 0);

    // The argument is an index into the preset colours, not a colour. Index 5 and -1 are refused
    // and the bar stays green; index 1 is red.
    Command(bar, L"SetBarColor", 0, 0, 5, 0, nullptr, &status);
    EXPECT_EQ(status, 1);
    Command(bar, L"SetBarColor", 0, 0, -1, 0, nullptr, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(bar->BarColor(), RGB(0, 255, 0));
    Command(bar, L"SetBarColor", 0, 0, 1, 0, nullptr, &status);
    EXPECT_EQ(status, 0);
    Command(bar, L"SetBarValue", 50);
    EXPECT_EQ(Fills(bar, RGB(255, 0, 0)).size(), 1U);

    double const nan = std::nan("");
    double const inf = std::numeric_limits<double>::infinity();
    struct RangeCase {
        double min, max;
        int status;
    };
    // -1e308..1e308 has finite ends, but its span of 2e308 overflows a double. The one valid range
    // comes last, because its ends are checked after the loop.
    const RangeCase ranges[] = {{5, 5, 1},      {6, 5, 1},          {nan, 5, 1}, {0, nan, 1},
                                {-inf, inf, 1}, {-1e308, 1e308, 1}, {10, 20, 0}};
    for (const RangeCase& r : ranges) {
        Command(bar, L"SetRange", r.min, r.max, 0, 0, nullptr, &status);
        EXPECT_EQ(status, r.status) << r.min << " " << r.max;
    }
    EXPECT_EQ(bar->Minimum(), 10.0);
    EXPECT_EQ(bar->Maximum(), 20.0);
    // The value is not limited again; the drawing keeps the bar inside the element.
    EXPECT_EQ(bar->BarValue(), 50.0);
    // The value 50 is far above the new maximum of 20; the bar is drawn full, from the top at 0.
    std::vector<RECT> const full = Fills(bar, RGB(255, 0, 0));
    ASSERT_EQ(full.size(), 1U);
    EXPECT_EQ(full[0].top, 0);
    // A NaN cannot be limited and is ignored, while minus infinity is limited to the minimum, 10.
    Command(bar, L"SetBarValue", nan);
    EXPECT_EQ(bar->BarValue(), 50.0);
    Command(bar, L"SetBarValue", -inf);
    EXPECT_EQ(bar->BarValue(), 10.0);
    EXPECT_EQ(Command(bar, L"NoSuchCommand"), 0);
}

// Range and markers make the round trip through the sea, but colour and value do not: they are
// live state, left alone by Save and reset by LoadSettings.
TEST_F(ColoredBar, SavingKeepsTheVerdictShownAndReadingStartsAtTheMinimumInOk) {
    CLayoutViewContainer* page = PageFromLines({});
    CGColoredBar* bar = Bar(L"CGColoredBar", page);
    bar->SetRange(-10, 10);
    bar->SetBarColor(1);
    bar->SetBarValue(5);
    double markers[] = {-5, 2.5};
    bar->SetMarkers(2, markers);
    bar->Save();
    EXPECT_EQ(bar->BarColor(), RGB(255, 0, 0));
    EXPECT_EQ(bar->BarValue(), 5.0);
    CResourceSea* sea = page->TheSea();
    EXPECT_EQ(CResourceList(sea, L"B_CGColoredBar_Marker_Values").NrElements(), 2U);
    EXPECT_EQ(sea->LookupGetDouble(L"B_CGColoredBar_Range", 0, 0), -10.0);

    // Other values are set in between, so that the checks below can only pass on what LoadSettings
    // read.
    bar->SetMarkers(0, nullptr);
    bar->SetRange(0, 1);
    bar->LoadSettings(sea);
    EXPECT_EQ(bar->Minimum(), -10.0);
    EXPECT_EQ(bar->Maximum(), 10.0);
    EXPECT_EQ(bar->MarkerCount(), 2);
    EXPECT_EQ(bar->MarkerValue(1), 2.5);
    // The reset goes to green and to the minimum just read, -10, not to the minimum of 0 set
    // before.
    EXPECT_EQ(bar->BarColor(), RGB(0, 255, 0));
    EXPECT_EQ(bar->BarValue(), -10.0);

    bar->RemoveParams();
    for (wchar_t const* key : {L"B_CGColoredBar_Range", L"B_CGColoredBar_Marker", L"B_CGColoredBar_Marker_Values",
                               L"B_CGColoredBar_RGB_0", L"B_CGColoredBar_RGB_4"})
        EXPECT_FALSE(sea->HasEntry(key)) << CStringA(key).GetString();
}

TEST_F(ColoredBar, BadSettingsAreReportedByTheirKeyAndNotTaken) {
    // Has to exist before the page and its bars are made, because the settings are read and
    // reported while they are created.
    seatest::ReportRecorder reports;
    std::vector<std::string> lines = {"A_CGColoredBar_Range: 5 5",     "A_CGColoredBar_Marker: -1",
                                      "A_CGColoredBar_RGB_1: 300 1 2", "B_CGColoredBar_Range: nan 3",
                                      "B_CGColoredBar_Marker: nan",    "B_CGColoredBar_Marker_Values: {"};
    // The marker at index 3 is NaN and is dropped before the limit of sixteen applies: 0, 1, 2 and
    // 4 to 16 remain, which is why index 3 then holds 4.
    for (int i = 0; i < 20; ++i)
        lines.push_back("\t" + std::string(i == 3 ? "nan" : std::to_string(i)));
    lines.push_back("}");
    lines.push_back("L_CGColoredBar_Bar: -0.5");
    CLayoutViewContainer* page = PageFromLines(lines);
    CGColoredBar* a = Bar(L"CGColoredBar", page, L"A");
    EXPECT_EQ(a->Minimum(), 0.0);
    EXPECT_EQ(a->Maximum(), 100.0);
    EXPECT_FLOAT_EQ(a->MarkerWidth(), 0.05F);
    // A colour part above 255 keeps its low eight bits, so 300 becomes 44.
    EXPECT_EQ(a->PresetColor(1), RGB(300 & 0xFF, 1, 2));
    CGColoredBar* b = Bar(L"CGColoredBar", page, L"B");
    // One bad number drops the whole pair: the 3 after the NaN is not taken as maximum.
    EXPECT_EQ(b->Maximum(), 100.0);
    EXPECT_FLOAT_EQ(b->MarkerWidth(), 0.05F);
    EXPECT_EQ(b->MarkerCount(), 16);
    EXPECT_EQ(b->MarkerValue(3), 4.0);
    auto* l = dynamic_cast<CGColoredLRBar*>(Bar(L"CGColoredLRBar", page, L"L"));
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->BarWidth(), 0.1F);
    // The quotes around a key matter: without them a report on B_CGColoredBar_Marker_Values would
    // also satisfy the search for B_CGColoredBar_Marker.
    for (wchar_t const* key : {L"'A_CGColoredBar_Range'", L"'A_CGColoredBar_Marker'", L"'B_CGColoredBar_Range'",
                               L"'B_CGColoredBar_Marker'", L"'B_CGColoredBar_Marker_Values'", L"'L_CGColoredBar_Bar'"})
        EXPECT_FALSE(reports.Containing(key).empty()) << CStringA(key).GetString();
}

}  // namespace
