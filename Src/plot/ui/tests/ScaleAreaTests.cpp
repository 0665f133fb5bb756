// The scale areas of a scope on Qt's offscreen platform: label texts against an independent
// reimplementation (testdata/reference_labels.py), factors and units, the time axis, label
// counts of crowded y axes, the scroll bar, scroll messages, zoom buttons and read-outs.

#include "PictureFolder.h"
#include "plot/tests/PythonRunner.h"
#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/ScaleArea.h"
#include "plot/ui/Scope.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Fundrel/DateTimeFormat.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <codecvt>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Makes GlobaleYAchseSetzen callable from the tests, which switch between one y scale for all
// panes and a separate scale for each.
class AreaTestScope : public CnScope {
public:
    using CnScope::GlobaleYAchseSetzen;
};

// Reads the text from the window itself, so a test sees what a label holds and not what the scope
// meant to put there.
CString Text(CWnd& wnd) {
    CString text;
    wnd.GetWindowText(text);
    return text;
}

// Decodes the script's output and splits it into one row per case. A final line break adds no
// empty row, so the count can be compared with the number of cases.
std::vector<std::wstring> Rows(const std::string& utf8) {
    std::wstring_convert<std::codecvt_utf8<wchar_t>> convert;
    std::wistringstream in(convert.from_bytes(utf8));
    std::vector<std::wstring> lines;
    for (std::wstring line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Negative exponents go through the reciprocal: -3 gives 1.0 / 1000. Small positive powers of ten
// are exact doubles, so the division rounds once and yields the double nearest to 0.001.
double Power(int exponent) { return exponent >= 0 ? std::pow(10.0, exponent) : 1.0 / std::pow(10.0, -exponent); }

// The structure starts zeroed and cbSize is filled in before the call, as the scroll API expects.
SCROLLINFO Info(CnScaleArea& area) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    area.Scrollbar().GetScrollInfo(&info, SIF_ALL);
    return info;
}

// Imitates the notification of the area's own bar. The position travels in the high word, which
// holds 16 bits; the track of 0 to 1000 fits easily.
void Scroll(CnScaleArea& area, UINT message, UINT code, int pos = 0) {
    ::SendMessage(area.GetSafeHwnd(), message, MAKEWPARAM(code, pos),
                  reinterpret_cast<LPARAM>(area.Scrollbar().GetSafeHwnd()));
}

}  // namespace

// All cases go to the reference script in a single run, then the scope is set to each case in turn
// and its labels are compared as one string.
TEST(ScaleArea, XLabelsEqualTheReference) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    struct Case {
        double Start;
        int Exponent;
        double Mantissa;
        int Divisions;
        bool Degree;
    } const cases[] = {
        {0, -3, 1.5, 10, false}, {0, 3, 1.5, 10, false},   {-0.04, -2, 2, 8, false},    {0, 12, 1.5, 6, false},
        {12340, 0, 5, 5, false}, {-30000, 2, 5, 6, false}, {29.9999, 0, 1, 4, false},   {-180, 1, 3, 12, true},
        {0, -3, 1.5, 10, true},  {1e6, 5, 2, 10, false},   {-7.5e-7, -7, 5, 20, false}, {0.25, -1, 1.5, 4, false},
    };
    // Cases are separated by semicolons, with none before the first; the fields of a case are
    // separated by blanks.
    std::string argument;
    for (const Case& c : cases) {
        char line[160];
        // Seventeen significant digits bring a double back unchanged, so the script computes from
        // exactly the same start and mantissa, 29.9999 included.
        std::snprintf(line, sizeof line, "%s%.17g %d %.17g %d %d", argument.empty() ? "" : ";", c.Start, c.Exponent,
                      c.Mantissa, c.Divisions, c.Degree ? 1 : 0);
        argument += line;
    }
    const std::vector<std::wstring> expected = Rows(RunPython("reference_labels.py", argument));
    // Has to stop the test on a mismatch, since expected is indexed by case below.
    ASSERT_EQ(std::size(cases), expected.size());
    CnScaleArea& x = *scope.ScaleArea(0);
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        // The scope's fields are set directly, past its own scaling logic. Power and mantissa must
        // be in place before XStep() is used for the end: with 0.001 and 1.5 the step is 0.0015,
        // and ten divisions end at 0.015.
        scope.XTeilung = c.Divisions;
        scope.XEinheit = CMeasuringUnit(c.Degree ? CMeasuringUnit::muDegree : CMeasuringUnit::muVolt);
        scope.XPotenz = Power(c.Exponent);
        scope.XExponent = c.Exponent;
        scope.XMantisse = c.Mantissa;
        scope.XSkalaMin = c.Start;
        scope.XSkalaMax = c.Start + c.Divisions * scope.XStep();
        x.OnSize(scope.XSkalaRect);  // the label count follows the division
        x.SkalaBeschriften();
        // Labels stand at the inner ticks only, so ten divisions give nine. The start has its own
        // label and the end has none.
        ASSERT_EQ(std::min(c.Divisions - 1, 19), x.VisibleLabels());
        // Start label first, then the ticks in order, joined by bars in the form of the script's
        // rows. Differences in blanks count as well.
        std::wstring got = Text(x.StartLabel()).GetString();
        for (int i = 0; i < x.VisibleLabels(); ++i)
            got += L"|" + std::wstring(Text(*x.Beschriftung(i)).GetString());
        EXPECT_EQ(expected[n], got) << n;
    }
}

// Covers the x title, the y title with the global axis on and off, and the separate exponent field
// of logarithmic units.
TEST(ScaleArea, TitlesCarryThePrefixOfTheFactor) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    // Exponent -2 has no prefix of its own here and leaves a plain V, while -3, 3 and -6 turn into
    // m, k and µ.
    struct Case {
        int Exponent;
        double Mantissa;
        const wchar_t* Title;
    } const cases[] = {{-3, 1.5, L"mV"}, {3, 1.5, L"kV"}, {-2, 2, L"V"}, {-6, 1, L"µV"}};
    CnScaleArea& x = *scope.ScaleArea(0);
    for (const Case& c : cases) {
        scope.XEinheit = CMeasuringUnit(CMeasuringUnit::muVolt);
        scope.XExponent = c.Exponent;
        scope.XMantisse = c.Mantissa;
        scope.XPotenz = Power(c.Exponent);
        x.SkalaBeschriften();
        EXPECT_EQ(CString(c.Title), Text(x.TitleField())) << c.Exponent;
    }
    // The y title holds the global unit and is shown only with the global y axis.
    CnScaleArea& y = *scope.ScaleArea(1);
    scope.YEinheit = CMeasuringUnit(CMeasuringUnit::muPascal);
    // A step of 20000 Pa: exponent 4 is not a multiple of three, and the title takes the kilo
    // below it.
    scope.YExponent = 4, scope.YMantisse = 2, scope.YPotenz = 1e4;
    y.SkalaBeschriften();
    EXPECT_EQ(CString(L"kPa"), Text(y.TitleField()));
    EXPECT_TRUE(y.TitleField().IsWindowVisible());
    scope.GlobaleYAchseSetzen(false);
    y.SkalaBeschriften();
    EXPECT_FALSE(y.TitleField().IsWindowVisible());

    // A logarithmic unit with a factor: the title reads "10" with the exponent beside it, a pane
    // label gets the unit with its prefix moved.
    CMeasuringUnit decibel(CMeasuringUnit::muPascal);
    decibel.set_log(true);
    // The last argument counts in thousands: 1 gives the exponent 3 that the field beside the
    // title shows.
    y.YEinheitSetzen(&y.TitleField(), decibel, 1);
    EXPECT_EQ(CString(L"10    ") + decibel.prefixunit(false), Text(y.TitleField()));
    EXPECT_EQ(CString(L"3"), Text(y.ExponentField()));
    // The style bit belongs to the field alone, whereas IsWindowVisible would also ask about its
    // parents.
    EXPECT_NE(0u, y.ExponentField().GetStyle() & WS_VISIBLE);  // its own flag: the title is hidden
    // Builds the expected text on a copy, so that decibel stays unshifted for the pane label
    // below.
    CMeasuringUnit moved(decibel);
    moved.exponent(3);
    EXPECT_EQ(moved.prefixunit(true), y.UnitText());
    y.YEinheitSetzen(y.PaneUnit(2), decibel, 1);
    EXPECT_EQ(moved.prefixunit(true), Text(*y.PaneUnit(2)));
    // Back to a linear unit without a factor: the title shows the bare unit and the exponent field
    // has to disappear again.
    y.YEinheitSetzen(&y.TitleField(), CMeasuringUnit(CMeasuringUnit::muPascal), 0);
    EXPECT_EQ(CString(L"Pa"), Text(y.TitleField()));
    EXPECT_EQ(0u, y.ExponentField().GetStyle() & WS_VISIBLE);
}

// Expected texts are made with the same formatter, so the test checks which values, decimals and
// maximum the area hands over, not the format itself.
TEST(ScaleArea, TimeAxisLabelsComeFromTheTimeFormatter) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    // Giving the x axis the unit second is what turns it into a time axis; no other switch is set.
    scope.SkalaEinheitSetzen(1, CMeasuringUnit(CMeasuringUnit::muSecond));
    ASSERT_TRUE(scope.XZeitachse);
    scope.XExponent = 3, scope.XMantisse = 1.2, scope.XPotenz = 1000;  // 1200 s steps, no kilo
    scope.XSkalaMin = 3600;
    scope.XDatenMax = 20000;
    CnScaleArea& x = *scope.ScaleArea(0);
    x.SkalaBeschriften();
    EXPECT_EQ(1.0, x.Factor());
    // Read after labelling and passed to the formatter, so the test does not fix a number of
    // decimals.
    const int decimals = x.Decimals();
    EXPECT_EQ(CString(DateTimeFormat::SecondsToDHMS(3600, decimals, 20000)), Text(x.StartLabel()));
    // Label n stands at tick n + 1: label 2 is the third tick, 3600 + 3 * 1200 = 7200 s.
    EXPECT_EQ(CString(DateTimeFormat::SecondsToDHMS(3600 + 3 * 1200, decimals, 20000)), Text(*x.Beschriftung(2)));
    EXPECT_EQ(CString(L"s"), Text(x.TitleField()));
}

// Labels beyond the visible count are hidden from the start: none sits over the start label
// or the top labels at the area's origin.
TEST(ScaleArea, LabelsBeyondTheVisibleCountAreHiddenFromTheStart) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    for (int axis : {0, 1}) {
        CnScaleArea& area = *scope.ScaleArea(axis);
        // Without spare labels the loop below would never reach a hidden one and would prove
        // nothing.
        ASSERT_GT(area.CreatedLabels(), area.VisibleLabels()) << axis;
        for (int n = 0; n < area.CreatedLabels(); ++n)
            EXPECT_EQ(n < area.VisibleLabels(), area.Beschriftung(n)->IsWindowVisible() != FALSE) << axis << " " << n;
    }
}

// Labels lie in one list with a block of nine for each pane. The test follows the list from four
// panes to eight, past the number created at first.
TEST(ScaleArea, YLabelsPerPaneAndTheirCount) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 900)));
    // The scope is given raw pointers. Holding each item through a unique_ptr keeps its address
    // unchanged when the vector grows.
    std::vector<std::unique_ptr<CTestItem>> items;
    // Adds just the curves still missing, number k into pane k, so it can be called again with a
    // larger count.
    auto panes = [&](unsigned count) {
        while (items.size() < count) {
            items.push_back(std::make_unique<CTestItem>(0, 100, 0, 12));
            scope.NeueKurveAnmelden(items.back().get(), false, 2, static_cast<unsigned>(items.size() - 1), 0);
        }
    };
    CnScaleArea& y = *scope.ScaleArea(1);
    EXPECT_EQ(60, y.CreatedLabels());
    panes(4);
    scope.GitterTeilungAendern(10, 10, 0);
    // Four panes with ten divisions have nine inner ticks each, 36 in all. The other 24 of the 60
    // labels exist but stay hidden.
    EXPECT_EQ(36, y.VisibleLabels());
    EXPECT_EQ(60, y.CreatedLabels());
    for (int n = 0; n < 60; ++n)
        EXPECT_EQ(n < 36, y.Beschriftung(n)->IsWindowVisible() != FALSE) << n;

    // Own y scales: pane 0 (top) holds the last block, its tick k is label k - 1 of the block.
    scope.GlobaleYAchseSetzen(false);
    // Pane 0 steps by 10 from 100, so its block 27 to 35 runs from 110 to 190.
    scope.PaneYSkalaMin[0] = 100, scope.PaneYPotenz[0] = 10, scope.PaneYMantisse[0] = 1, scope.PaneYExponent[0] = 1;
    // Pane 3 is the lowest and owns block 0 to 8. Its step is 0.1 * 5, which gives 0.5 at the
    // first tick and 4.5 at the ninth.
    scope.PaneYSkalaMin[3] = 0, scope.PaneYPotenz[3] = 0.1, scope.PaneYMantisse[3] = 5, scope.PaneYExponent[3] = -1;
    y.SkalaBeschriften();
    EXPECT_EQ(CString(L"110"), Text(*y.Beschriftung(27)));
    EXPECT_EQ(CString(L"190"), Text(*y.Beschriftung(35)));
    EXPECT_EQ(CString(L" 0.5"), Text(*y.Beschriftung(0)));
    EXPECT_EQ(CString(L" 4.5"), Text(*y.Beschriftung(8)));
    // With separate scales there is no common start value, so the start label is blank.
    EXPECT_EQ(CString(L""), Text(y.StartLabel()));
    // A horizontal running spectrogram blanks its pane's labels.
    scope.SpektrogrammRichtung = 1;
    // Label 30 lies in the block of pane 0 and goes blank, while label 0 in pane 3 keeps its text.
    scope.PaneZuSpektrogramm(0, true);
    y.SkalaBeschriften();
    EXPECT_EQ(CString(L""), Text(*y.Beschriftung(30)));
    EXPECT_EQ(CString(L" 0.5"), Text(*y.Beschriftung(0)));
    scope.GlobaleYAchseSetzen(true);

    panes(8);
    // Eight panes need 8 * 9 = 72 labels, more than the 60 at hand, so the area creates the rest.
    EXPECT_EQ(72, y.VisibleLabels());
    EXPECT_EQ(72, y.CreatedLabels());
}

// Checks that labels are thinned out evenly when they cannot all fit, and that the same three
// ticks survive in every pane.
TEST(ScaleArea, CrowdedYAxisKeepsThreeLabelsPerPane) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    std::vector<std::unique_ptr<CTestItem>> items;
    for (unsigned p = 0; p < 6; ++p) {
        items.push_back(std::make_unique<CTestItem>(0, 100, 0, 12));
        scope.NeueKurveAnmelden(items.back().get(), false, 2, p, 0);
    }
    scope.GlobaleYAchseSetzen(false);
    scope.GitterTeilungAendern(10, 10, 0);  // 6 x 10 labels of a scroll-bar height: far too many
    CnScaleArea& y = *scope.ScaleArea(1);
    // VisibleLabels() counts the ticks of the division, 6 * 9, and not the windows on display;
    // thinning hides windows without lowering this number.
    ASSERT_EQ(54, y.VisibleLabels());
    for (int p = 0; p < 6; ++p) {
        int shown = 0;
        for (int k = 0; k < 9; ++k)
            shown += y.Beschriftung(p * 9 + k)->IsWindowVisible() ? 1 : 0;
        EXPECT_EQ(3, shown) << p;
        // Ticks 1, 5 and 9 of the block (k = 0, 4, 8).
        EXPECT_TRUE(y.Beschriftung(p * 9 + 0)->IsWindowVisible());
        EXPECT_TRUE(y.Beschriftung(p * 9 + 4)->IsWindowVisible());
        EXPECT_TRUE(y.Beschriftung(p * 9 + 8)->IsWindowVisible());
    }
    // The title stays although each pane has its own scale, and the pane units give way. The loop
    // runs to 12, past the six panes in use.
    EXPECT_TRUE(y.TitleField().IsWindowVisible());
    for (int p = 0; p < 12; ++p)
        EXPECT_FALSE(y.PaneUnit(p)->IsWindowVisible()) << p;
    EXPECT_FALSE(y.StartLabel().IsWindowVisible());
}

// The track always runs from 0 to 1000, whatever the data range. The arguments are data start and
// end, then scale start and end.
TEST(ScaleArea, ScrollBarFollowsDataAndScale) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CnScaleArea& x = *scope.ScaleArea(0);
    CnScaleArea& y = *scope.ScaleArea(1);
    // A span of 50 out of 100 makes the page 500, and a start at 20 makes the position 200.
    x.ScrollbarSetzen(0, 100, 20, 70);
    SCROLLINFO info = Info(x);
    EXPECT_EQ(0, info.nMin);
    EXPECT_EQ(1000, info.nMax);
    EXPECT_EQ(500u, info.nPage);
    EXPECT_EQ(200, info.nPos);
    // The y position is measured downwards from the data maximum: (12 - 9) / 12 * 1000 = 250, with
    // a page of 6 / 12 * 1000 = 500.
    y.ScrollbarSetzen(0, 12, 3, 9);  // the top of the bar is the data maximum
    info = Info(y);
    EXPECT_EQ(500u, info.nPage);
    EXPECT_EQ(250, info.nPos);
    x.ScrollbarSetzen(-50, 150, -100, 300);  // clamped to the track
    info = Info(x);
    EXPECT_EQ(1000u, info.nPage);
    EXPECT_EQ(0, info.nPos);
    // 1e-21 is far below the precision of a double near 5, so the sum is 5 again and the data
    // range has no width to divide by.
    x.ScrollbarSetzen(5, 5 + 1e-21, 0, 1);  // too narrow: unchanged
    info = Info(x);
    EXPECT_EQ(1000u, info.nPage);
    EXPECT_EQ(0, info.nPos);
}

// Converting a NaN or a double beyond int's range to int is undefined in C++, so the ends have to
// be limited while they are still doubles.
TEST(ScaleArea, ScrollBarClampsAScaleFarOutsideItsData) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    const double nan = std::nan("");
    // Scales wholly outside the data shrink to an empty page at one end: position 1000 for x above
    // the data, but 0 for y, whose track starts at the maximum. A NaN start counts as the track's
    // beginning, and a NaN end leaves an empty page.
    struct Case {
        int Axis;
        double ScaleStart, ScaleEnd;
        UINT Page;
        int Pos;
    } const cases[] = {
        {0, -1e12, 1e12, 1000, 0},  // both ends beyond int's range in track units
        {0, 5e12, 6e12, 0, 1000},    {0, -6e12, -5e12, 0, 0}, {1, 5e12, 6e12, 0, 0},
        {1, -1e300, 1e300, 1000, 0}, {0, nan, 0.5, 500, 0},   {0, 0.25, nan, 0, 250},
    };
    for (const Case& c : cases) {
        CnScaleArea& area = *scope.ScaleArea(c.Axis);
        // Puts the bar into a known state first: page 250 with position 500 for x or 250 for y.
        // None of the expected values equals it, so a call that leaves the bar untouched is
        // noticed.
        area.ScrollbarSetzen(0, 1, 0.5, 0.75);
        area.ScrollbarSetzen(0, 1, c.ScaleStart, c.ScaleEnd);
        const SCROLLINFO info = Info(area);
        EXPECT_EQ(c.Page, info.nPage) << c.Axis << " " << c.ScaleStart << " " << c.ScaleEnd;
        EXPECT_EQ(c.Pos, info.nPos) << c.Axis << " " << c.ScaleStart << " " << c.ScaleEnd;
    }
}

// Data runs from 0 to 100 in x and 0 to 12 in y, so one track unit is 0.1 in x and 0.012 in y.
// Each step starts from the scale that the step before left behind.
TEST(ScaleArea, ScrollMessagesMoveTheScales) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CTestItem item(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&item, false, 2, 0, 0);
    scope.AutoscaleAusfuehren(7, -1);
    scope.SkalierungSetzen(1, 20, 60);  // step 5: 20 ... 70
    scope.SkalierungSetzen(2, 3, 9);    // step 1: 3 ... 9
    // Drops the messages of the set-up, so that the list compared below belongs to the drag alone.
    host.Messages();
    CnScaleArea& x = *scope.ScaleArea(0);
    CnScaleArea& y = *scope.ScaleArea(1);

    // Position 300 of 1000 is 30 on data of 0 to 100. The span of 50 is kept, so the end moves
    // along to 80.
    Scroll(x, WM_HSCROLL, SB_THUMBTRACK, 300);  // 30, not rounded
    EXPECT_EQ(30.0, scope.XSkalaMin);
    EXPECT_EQ(80.0, scope.XSkalaMax);
    Scroll(x, WM_HSCROLL, SB_THUMBTRACK, 310);
    EXPECT_EQ(31.0, scope.XSkalaMin);
    // 333 means 33.3, which goes to 35 as the nearest multiple of the step 5.
    Scroll(x, WM_HSCROLL, SB_THUMBPOSITION, 333);  // dropped: rounded to whole steps
    EXPECT_EQ(35.0, scope.XSkalaMin);
    // The first movement reports a start and a move, the second only a move, and the drop reports
    // an end followed by the new position. The second number names the axis.
    const std::vector<ScopeMessage> drag = {{33270, 1, 0}, {33271, 1, 0}, {33271, 1, 0}, {33272, 1, 0}, {33269, 1, 0}};
    EXPECT_EQ(drag, host.Messages());
    Scroll(x, WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(40.0, scope.XSkalaMin);
    Scroll(x, WM_HSCROLL, SB_LINELEFT);
    // One line back to 35, then a whole span of 50 to -15: paging may leave the data range.
    Scroll(x, WM_HSCROLL, SB_PAGELEFT);
    EXPECT_EQ(-15.0, scope.XSkalaMin);
    EXPECT_EQ(35.0, scope.XSkalaMax);
    // Goes to the data minimum, not one page on.
    Scroll(x, WM_HSCROLL, SB_LEFT);
    EXPECT_EQ(0.0, scope.XSkalaMin);
    host.Messages();

    // A drop without tracking before it sends the last two messages of a drag only. The span of 6
    // is kept, so the minimum follows to 6.
    Scroll(y, WM_VSCROLL, SB_THUMBPOSITION, 0);  // the box at the top: the data maximum
    EXPECT_EQ(12.0, scope.YSkalaMax);
    EXPECT_EQ(6.0, scope.YSkalaMin);
    const std::vector<ScopeMessage> top = {{33272, 2, 0}, {33269, 2, 0}};
    EXPECT_EQ(top, host.Messages());
    Scroll(y, WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(11.0, scope.YSkalaMax);
    // Down by one span, from 11 to 5, which puts the lower end at -1, below the data.
    Scroll(y, WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(5.0, scope.YSkalaMax);
    // Half the track is half the data range: 12 - 0.5 * 12 = 6.
    Scroll(y, WM_VSCROLL, SB_THUMBTRACK, 500);  // 12 - 6
    EXPECT_EQ(6.0, scope.YSkalaMax);
    Scroll(y, WM_VSCROLL, SB_TOP);
    EXPECT_EQ(12.0, scope.YSkalaMax);
    // The scroll bar shows the new place.
    EXPECT_EQ(0, Info(y).nPos);
}

// Three areas carry four buttons each. The fourth differs by axis: it moves x and y so that they
// start at 0, and z so that its top meets the data.
TEST(ScaleArea, ZoomButtons) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CTestItem item(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&item, false, 2, 0, 0);
    // The array with its z value of 47 brings up the z axis, and area 2 is needed for the buttons
    // below.
    CTestArray map(0, 100, 0, 12);
    map.SetZ(0, 47);
    scope.NeueKurveAnmelden(&map, false, 3, 1, 0);
    ASSERT_TRUE(scope.ZAchseSichtbar);
    scope.AutoscaleAusfuehren(7, -1);
    // Known starting scales, none of them where the fourth button would put it, so each click has
    // a visible effect.
    scope.SkalierungSetzen(1, 20, 60);
    scope.SkalierungSetzen(2, 3, 9);
    scope.SkalierungSetzen(4, 0, 20);
    host.Messages();
    CnScaleArea& x = *scope.ScaleArea(0);
    CnScaleArea& y = *scope.ScaleArea(1);
    CnScaleArea& z = *scope.ScaleArea(2);
    EXPECT_EQ(CnScaleArea::ZoomNull, static_cast<UINT>(x.Knopf(3).GetDlgCtrlID()));
    EXPECT_EQ(CnScaleArea::ToScaleEnd, static_cast<UINT>(z.Knopf(3).GetDlgCtrlID()));
    for (int n = 0; n < 4; ++n)
        EXPECT_NE(nullptr, z.Knopf(n).GetIcon()) << n;

    x.Knopf(3).Click();  // the x scale starts at 0
    EXPECT_EQ(0.0, scope.XSkalaMin);
    EXPECT_EQ(50.0, scope.XSkalaMax);
    // The span of 6 from 3 to 9 is kept, so the top comes to 6.
    y.Knopf(3).Click();  // the y scale's top is one span: it starts at 0
    EXPECT_EQ(6.0, scope.YSkalaMax);
    EXPECT_EQ(0.0, scope.YSkalaMin);
    z.Knopf(3).Click();  // the top of the z scale to the z data maximum
    EXPECT_EQ(47.0, scope.ZDatenMax);
    // The top is the data maximum rounded to a whole z step, so it need not be 47 itself.
    EXPECT_EQ(traceon::RoundToStep(47.0, scope.ZStep()), scope.ZSkalaMax);
    // One message for each click, in the order of the clicks, each naming its axis.
    const std::vector<ScopeMessage> positions = {{33269, 1, 0}, {33269, 2, 0}, {33269, 4, 0}};
    EXPECT_EQ(positions, host.Messages());

    // Zooming out once after zooming in once has to return exactly this step.
    const double step = scope.XStep();
    x.Knopf(0).Click();  // zoom in: a smaller step
    EXPECT_LT(scope.XStep(), step);
    x.Knopf(1).Click();
    EXPECT_EQ(step, scope.XStep());
    x.Knopf(2).Click();  // autoscale x: the data range again
    EXPECT_EQ(0.0, scope.XSkalaMin);
    EXPECT_EQ(100.0, scope.XSkalaMax);
    EXPECT_EQ(6.0, scope.YSkalaMax);  // y untouched
}

// Labels and read-outs share unit and factor and differ in the decimals: two ticks of 1.5 mV read
// 3.0 on the axis and 3.00 as a value.
TEST(ScaleArea, ReadOutsHaveOneDecimalMore) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    scope.XEinheit = CMeasuringUnit(CMeasuringUnit::muVolt);
    scope.XExponent = -3, scope.XMantisse = 1.5, scope.XPotenz = 1e-3;
    scope.XSkalaMin = 0;
    CnScaleArea& x = *scope.ScaleArea(0);
    x.SkalaBeschriften();
    EXPECT_EQ(CString(L" 3.0"), Text(*x.Beschriftung(1)));
    // The caller supplies the buffer, with the length the area declares for it.
    wchar_t text[CnScaleArea::TextLength];
    EXPECT_EQ(std::wstring(L" 3.00"), x.WertFormatieren(0.003, text, false));
    EXPECT_EQ(std::wstring(L" 3.00 mV"), x.WertFormatieren(0.003, text, true));
    CString out;
    // The way through the scope takes a float and picks the axis by number, 1 for x. The rounding
    // of 0.0045f does not reach the second decimal.
    scope.WertFormatieren(0.0045f, 1, out, true);
    EXPECT_EQ(CString(L" 4.50 mV"), out);
}

// Apart from the calls succeeding and the second file not being empty, nothing is compared; the
// pictures are there to be viewed.
TEST(ScaleArea, PicturesOfAxesAndLegendsForALook) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    // Two curves with ranges far apart, some thousandths against 1500, so that a common y axis and
    // separate ones look clearly different.
    CTestItem a(0, 0.02, -3e-3, 12e-3), b(0, 0.02, 0, 1500);
    a.SetName(L"Acceleration");
    b.SetName(L"Speed");
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    scope.NeueKurveAnmelden(&b, false, 3, 1, 0);
    scope.SkalaEinheitSetzen(1, CMeasuringUnit(CMeasuringUnit::muSecond));
    scope.SkalaEinheitSetzen(2, CMeasuringUnit(CMeasuringUnit::muVolt));
    scope.AutoscaleAusfuehren(7, -1);
    // Pending paint and layout messages have to be worked off first, or the picture could show an
    // older state.
    platform::ui::PumpPending();
    const std::filesystem::path folder = PictureFolder();
    EXPECT_TRUE(platform::ui::RenderToPng(host.frame, (folder / "scope-axes-global-y.png").wstring().c_str()));
    scope.PaneYEinheit[0] = CMeasuringUnit(CMeasuringUnit::muAcceleration);
    scope.PaneYEinheit[1] = CMeasuringUnit(CMeasuringUnit::muRpm);
    scope.GlobaleYAchseSetzen(false);
    scope.AutoscaleAusfuehren(2, -1);
    // The pane units were written straight into the fields, so the y area is asked explicitly to
    // renew its labels.
    scope.ScaleArea(1)->SkalaBeschriften();
    platform::ui::PumpPending();
    EXPECT_TRUE(platform::ui::RenderToPng(host.frame, (folder / "scope-axes-own-y.png").wstring().c_str()));
    EXPECT_TRUE(std::filesystem::file_size(folder / "scope-axes-own-y.png") > 0);
}

// The start label stands at the bottom of the y axis; its text is drawn whole, as the tick label
// of the same length above it (the minus of "-4.5" fell left of the area before).
TEST(ScaleArea, TheStartLabelShowsItsWholeText) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    // A range symmetrical about zero puts a negative value at the bottom of the axis, which the
    // minus check below relies on.
    CTestItem a(0, 0.02, -4.5f, 4.5f);
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    scope.AutoscaleAusfuehren(7, -1);
    platform::ui::PumpPending();
    CnScaleArea& y = *scope.ScaleArea(1);
    ASSERT_TRUE(y.StartLabel().IsWindowVisible());
    const CString start = Text(y.StartLabel());
    ASSERT_EQ(L'-', start[0]) << CStringA(start).GetString();
    // Looks for a tick label that also starts with a minus and has as many characters; its drawn
    // width serves as the measure for the start label.
    CStatic* same = nullptr;
    for (int n = 0; n < y.VisibleLabels() && !same; ++n) {
        const CString label = Text(*y.Beschriftung(n));
        if (label.GetLength() == start.GetLength() && label[0] == L'-')
            same = y.Beschriftung(n);
    }
    ASSERT_NE(same, nullptr);
    // The rectangle is given in the area's client coordinates because the picture is rendered from
    // the area's own window.
    auto rectOf = [&](CWnd& label) {
        CRect r;
        label.GetWindowRect(&r);
        y.ScreenToClient(&r);
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    };
    platform::testing::TempFolder folder;
    const std::string picture = (folder / "y.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(y.m_hWnd, (folder / "y.png").wstring().c_str()));
    // The script reports the first and last inked column within each rectangle. SONVARA_TESTDATA
    // must name the folder that holds it.
    const std::string spans =
        Shell("/usr/bin/python3 '" + std::string(std::getenv("SONVARA_TESTDATA")) + "/export_check.py' ink '" +
              picture + "' " + rectOf(y.StartLabel()) + " " + rectOf(*same));
    int l0 = 0, r0 = 0, l1 = 0, r1 = 0;
    // Fewer than four numbers means the script failed; its output then appears in the message.
    ASSERT_EQ(4, std::sscanf(spans.c_str(), "%d %d %d %d", &l0, &r0, &l1, &r1)) << spans;
    // Column 0 would touch the area's left edge, so at least one empty column must precede the
    // minus.
    EXPECT_GE(l0, 1);
    // Digits may differ slightly in width, hence one pixel of tolerance.
    EXPECT_NEAR(r0 - l0, r1 - l1, 1) << spans;
}

// A unit wider than the x title's box moves the box's left edge: "mm/s²" was cut to "mm/".
TEST(ScaleArea, TheXTitleShowsAWideUnitWhole) {
    ScopeHost host;
    AreaTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    CTestItem a(0, 20, -4.5f, 4.5f);
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    // The exponent -3 turns the unit into mm/s², the wide text this test needs.
    CMeasuringUnit unit(CMeasuringUnit::muAcceleration);
    unit.exponent(-3);
    scope.SkalaEinheitSetzen(1, unit);
    scope.AutoscaleAusfuehren(7, -1);
    platform::ui::PumpPending();
    CnScaleArea& x = *scope.ScaleArea(0);
    CStatic& title = x.TitleField();
    ASSERT_EQ(CString(L"mm/s²"), Text(title));
    CRect box;
    title.GetWindowRect(&box);
    x.ScreenToClient(&box);
    CClientDC dc(&title);
    // A new device context does not have the label's font selected, and the extent would belong to
    // another font. The previous font goes back before the context is released.
    CFont* previous = dc.SelectObject(title.GetFont());
    const int extent = dc.GetTextExtent(Text(title)).cx;
    dc.SelectObject(previous);

    platform::testing::TempFolder folder;
    const std::string picture = (folder / "x.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(x.m_hWnd, (folder / "x.png").wstring().c_str()));
    const std::string span =
        Shell("/usr/bin/python3 '" + std::string(std::getenv("SONVARA_TESTDATA")) + "/export_check.py' ink '" +
              picture + "' " + std::to_string(box.left) + " " + std::to_string(box.top) + " " +
              std::to_string(box.right) + " " + std::to_string(box.bottom));
    int first = 0, last = 0;
    ASSERT_EQ(2, std::sscanf(span.c_str(), "%d %d", &first, &last)) << span;
    // Inked columns are counted inclusively. The text extent contains some empty space beside the
    // glyphs, which the three pixels allow for.
    EXPECT_GE(last - first + 1, extent - 3) << span << " extent " << extent;
    // Ink up to the right edge would suggest that the text was cut there.
    EXPECT_LT(last, box.right);
}

// A scope on the screen that loads its settings labels its axes by the scaling it read.
TEST(ScaleArea, LoadedSettingsRelabelAScopeOnTheScreen) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 400)));
    CTestItem item(0, 10, 0, 0.5);
    scope.NeueKurveAnmelden(&item, false, 2, 0, 0);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    // Orders 0 to 10 in steps of 1, levels 0 to 1.2 in steps of 0.2 (six divisions).
    CResourceEntry* entry = sea.CreateEntry(L"Rig-SkalierungAktuell", 0);
    ASSERT_NE(entry, nullptr);
    // Three numbers for each axis: the start, then two factors whose product is the step, 1 * 1
    // for x and 0.1 * 2 for y.
    const double values[] = {0, 1, 1, 0, 0.1, 2};
    for (unsigned i = 0; i < 6; ++i)
        entry->SetDouble(values[i], i);
    entry->SetInt(0, 6);
    entry->SetInt(-1, 7);
    scope.EinstellungenLaden(&sea, L"Rig");
    // Six steps of 0.2 from 0; compared with a tolerance, as 0.2 has no exact double.
    EXPECT_DOUBLE_EQ(scope.YSkalaMax, 1.2);
    CnScaleArea& y = *scope.ScaleArea(1);
    // Six divisions have five inner ticks, 0.2 to 1.0.
    ASSERT_EQ(y.VisibleLabels(), 5);
    EXPECT_EQ(Text(*y.Beschriftung(0)), CString(L" 0.2"));
    EXPECT_EQ(Text(*y.Beschriftung(4)), CString(L" 1.0"));
    CnScaleArea& x = *scope.ScaleArea(0);
    // Label 3 is the fourth tick, so it reads 4 at step 1.
    EXPECT_EQ(Text(*x.Beschriftung(3)), CString(L"4"));

    // The scaling alone: relabelled only when asked to redraw.
    entry->SetDouble(2, 1);  // x step 2
    // The entry now holds step 2, but without a redraw the label keeps its old text. The next call
    // reads the same entry and the fourth tick becomes 8.
    scope.SkalierungLaden(&sea, L"Rig", false);
    EXPECT_EQ(Text(*x.Beschriftung(3)), CString(L"4"));
    scope.SkalierungLaden(&sea, L"Rig", true);
    EXPECT_EQ(Text(*x.Beschriftung(3)), CString(L"8"));
}

// The units a curve brings, at its registration, with new data or at the end of a batch, show
// in the axis titles at once.
TEST(ScaleArea, UnitsOfRegisteredAndRenewedCurvesReachTheTitles) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CnScaleArea& x = *scope.ScaleArea(0);
    CnScaleArea& y = *scope.ScaleArea(1);
    CTestItem volts(0, 1, 0, 1);
    // Units have to be on the item before it is registered, as the titles are checked right after
    // the call.
    volts.XUnit() = CMeasuringUnit(CMeasuringUnit::muSecond);
    volts.YUnit() = CMeasuringUnit(CMeasuringUnit::muVolt);
    const int id = scope.NeueKurveAnmelden(&volts, false, 2, 0, 0);
    EXPECT_EQ(CString(L"V"), Text(y.TitleField()));
    EXPECT_EQ(CString(L"s"), Text(x.TitleField()));

    CTestItem pascal(0, 1, 0, 1);
    pascal.XUnit() = CMeasuringUnit(CMeasuringUnit::muVolt);
    pascal.YUnit() = CMeasuringUnit(CMeasuringUnit::muPascal);
    // The same id with another item: both titles change to the units of the new data.
    scope.NeueDaten(id, &pascal, true);
    EXPECT_EQ(CString(L"Pa"), Text(y.TitleField()));
    EXPECT_EQ(CString(L"V"), Text(x.TitleField()));

    // Between opening and closing the batch nothing is checked; the title has to be right once the
    // batch is closed.
    scope.KurvenStapelBeginnen();
    CTestItem amperes(0, 1, 0, 1);
    amperes.YUnit() = CMeasuringUnit(CMeasuringUnit::muAmpere);
    scope.NeueKurveAnmelden(&amperes, false, 2, 0, 0);
    scope.KurvenStapelAbschliessen();
    EXPECT_EQ(CString(L"A"), Text(y.TitleField()));
}
