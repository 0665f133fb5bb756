// Scope scaling over registered curves: autoscale, zoom with cursors, step, position, scroll,
// remembered scaling, minimum intervals, NaN and empty data, and the notifications.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Scope.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The scope's messages as (number, wParam).
struct Recorder {
    ScopeHost host;
    // Collected as pairs so that a test can compare the whole sequence, order included, in one
    // step.
    std::vector<std::pair<unsigned, uintptr_t>> messages;
    // Gives the scope a parent window to notify. A scope without one posts nothing.
    void Attach(CnScope& scope) { scope.Create(host.parent, CRect(0, 0, 500, 300)); }
    void Take() {
        // Reading the messages also empties the host's store, so each call adds only what has
        // arrived since the last one.
        for (const ScopeMessage& m : host.Messages())
            messages.push_back({std::get<0>(m), std::get<1>(m)});
    }
};

// Puts a curve straight into the list, past the scope's own registration. Nothing is rescaled and
// the pane count is not adjusted, so a test that uses several panes sets AktivePanes itself. The
// returned curve can be changed further, for example hidden.
CnScopeCurve* Add(CnScope& scope, CVisDataItem& item, unsigned pane = 0) {
    CnScopeCurve* c = scope.DieKurvenListe().NewCurve(0, false);
    c->SetData(&item, false);
    c->Pane = pane;
    return c;
}

}  // namespace

TEST(ScopeScaling, AutoscaleDividesDataRangesAndNotifies) {
    CnScope scope;
    Recorder parent;
    parent.Attach(scope);
    CTestItem a(0, 70, -3.2f, 9.7f), hidden(-500, 500, -500, 500);
    Add(scope, a);
    // The hidden curve is far wider than the visible one, so any contribution from it would show
    // in the limits below.
    Add(scope, hidden)->Sichtbar = false;
    scope.AutoscaleAusfuehren(3, -1);
    EXPECT_EQ(0.0, scope.XSkalaMin);
    // 70 over 10 divisions is 7, rounded up to a step of 8, which gives 0 to 80.
    EXPECT_EQ(80.0, scope.XSkalaMax);
    // The y step is 3: -3.2 goes down to the multiple -6, and 6 divisions of 3 end at 12.
    EXPECT_EQ(-6.0, scope.YSkalaMin);
    EXPECT_EQ(12.0, scope.YSkalaMax);
    EXPECT_EQ(12.0, scope.PaneYSkalaMax[5]);  // distributed to every pane
    // The item is asked for x, y and z together (1 + 2 + 4), although the call scales only x and
    // y.
    EXPECT_EQ(7, a.lastAxes);
    parent.Take();
    // Scaling two axes posts a single message, whose wParam holds the axes as bits: 1 + 2 = 3.
    ASSERT_EQ(1u, parent.messages.size());
    EXPECT_EQ(33269u, parent.messages[0].first);
    EXPECT_EQ(3u, parent.messages[0].second);
}

TEST(ScopeScaling, EmptyAndNanDataGiveSafeRanges) {
    CnScope empty;
    empty.AutoscaleAusfuehren(7, -1);  // no parent: posts nothing, no crash
    EXPECT_EQ(0.0, empty.XDatenMin);
    EXPECT_EQ(1.0, empty.XDatenMax);

    CnScope scope;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The x ends are not numbers and must not reach the scale, so x falls back to 0 to 1. The y
    // ends are valid but equal.
    CTestItem bad(nan, nan, 4, 4);
    Add(scope, bad);
    scope.AutoscaleAusfuehren(3, -1);
    EXPECT_EQ(0.0, scope.XDatenMin);
    EXPECT_EQ(1.0, scope.XDatenMax);
    // Equal y ends move apart by one y step.
    EXPECT_EQ(3.0, scope.YDatenMin);
    EXPECT_EQ(5.0, scope.YDatenMax);
}

TEST(ScopeScaling, PerPaneScalesWithoutGlobalAxis) {
    CnScope scope;
    scope.GlobaleYAchse = false;
    // Add does not count panes, so the second pane has to be made active by hand.
    scope.AktivePanes = 2;
    CTestItem a(0, 10, 0, 100), b(0, 10, 0, 70);
    Add(scope, a, 0);
    Add(scope, b, 1);
    scope.YTeilung = 10;
    scope.AutoscaleAusfuehren(2, -1);
    EXPECT_EQ(100.0, scope.PaneYSkalaMax[0]);
    // With 10 divisions, 70 needs a step of 7, which rounds up to 8 and ends at 80.
    EXPECT_EQ(80.0, scope.PaneYSkalaMax[1]);
    // The last argument limits the step to pane 1: 80 + 8 = 88, while pane 0 stays at 100.
    scope.SkalaSchrittAusfuehren(2, 1, 1);
    EXPECT_EQ(100.0, scope.PaneYSkalaMax[0]);
    EXPECT_EQ(88.0, scope.PaneYSkalaMax[1]);
    // A changed division reaches the pane scales the panes draw with.
    scope.GitterTeilungAendern(10, 5, 0);
    EXPECT_EQ(60.0, scope.YSkalaMax);  // the global y scale stepped too: 10 + 5 x 10
    // The lower end stays at 8 after the step, and 5 divisions of 8 reach 48.
    EXPECT_EQ(48.0, scope.PaneYSkalaMax[1]);
}

TEST(ScopeScaling, ZoomCentresOnTheCursorAndAlsoCentresY) {
    CnScope scope;
    CTestItem a(0, 100, 0, 60);
    Add(scope, a);
    scope.AutoscaleAusfuehren(3, -1);
    EXPECT_EQ(100.0, scope.XSkalaMax);
    scope.CursorSetzen(0, true, 12);
    scope.SkalaZoomAusfuehren(3, 0, -1, false);
    EXPECT_EQ(8.0, scope.XMantisse);
    // The step shrinks from 10 to 8, so x is 80 wide. Centred on the cursor it would start at 12 -
    // 40 = -28, which is then put on the grid of 8 at -32.
    EXPECT_EQ(-32.0, scope.XSkalaMin);
    // y 0 ... 60 (step 10) zoomed in around 30: step 8, 30 - 24 = 6 -> 8.
    EXPECT_EQ(8.0, scope.YSkalaMin);
    EXPECT_EQ(56.0, scope.YSkalaMax);
    // A cursor outside the scale leaves the zoom uncentred.
    scope.CursorSetzen(0, true, 1000);
    scope.SkalaZoomAusfuehren(1, 1, -1, false);
    EXPECT_EQ(10.0, scope.XPotenz);
    // Zooming out brings the step back to 10, and the old start of -32 merely moves to the grid at
    // -30.
    EXPECT_EQ(-30.0, scope.XSkalaMin);
}

TEST(ScopeScaling, StepPositionAndScroll) {
    CnScope scope;
    Recorder parent;
    parent.Attach(scope);
    CTestItem a(0, 100, -3.2f, 9.7f);
    Add(scope, a);
    scope.AutoscaleAusfuehren(3, -1);
    scope.SkalaSchrittAusfuehren(3, 1, -1);
    EXPECT_EQ(10.0, scope.XSkalaMin);
    EXPECT_EQ(110.0, scope.XSkalaMax);
    EXPECT_EQ(-3.0, scope.YSkalaMin);  // -6 ... 12 in steps of 3, one step up
    // Throws away the messages of the autoscale and the step, so that the expected list begins
    // with the scrolling.
    parent.host.Messages();
    scope.SkalaPositionAusfuehrenScroll(1, 12.5);
    scope.SkalaPositionAusfuehrenScroll(1, 13.5);
    // While scrolling the position is taken as it is, without rounding, so the picture can follow
    // smoothly. The final call below rounds it to the step of 10 and ends the scrolling.
    EXPECT_EQ(13.5, scope.XSkalaMin);
    EXPECT_TRUE(scope.ScrollLaeuft);
    scope.SkalaPositionAusfuehren(1, 13.5);
    EXPECT_EQ(10.0, scope.XSkalaMin);
    EXPECT_FALSE(scope.ScrollLaeuft);
    // One message opens the scroll, one follows for each of the two moves, and one reports the
    // finished scale. The 1 is the x axis.
    const std::vector<std::pair<unsigned, uintptr_t>> expected = {{33270, 1}, {33271, 1}, {33271, 1}, {33269, 1}};
    parent.Take();
    EXPECT_EQ(expected, parent.messages);
}

TEST(ScopeScaling, PositionOfYRoundsTheUpperEnd) {
    CnScope scope;
    scope.SkalierungSetzen(2, 0, 12);  // 6 divisions of 12: step 2
    ASSERT_EQ(2.0, scope.YStep());
    // For y the value is the upper end, for x it is the lower one. 7.4 rounds to 8 on a step of 2,
    // and the lower end follows 12 below at -4.
    scope.SkalaPositionAusfuehren(2, 7.4);
    EXPECT_EQ(8.0, scope.YSkalaMax);
    EXPECT_EQ(-4.0, scope.YSkalaMin);
    EXPECT_EQ(-4.0, scope.PaneYSkalaMin[11]);
}

TEST(ScopeScaling, RememberedScalingComesBack) {
    CnScope scope;
    scope.SkalaWiederherstellen();  // nothing remembered: nothing happens
    EXPECT_EQ(1.0, scope.XSkalaMax);
    scope.SkalierungSetzen(1, 0, 70);
    scope.SkalaMerken();
    scope.SkalierungSetzen(1, -5000, 5000);
    scope.SkalaWiederherstellen();
    EXPECT_EQ(0.0, scope.XSkalaMin);
    // The scale comes back in its divided form, 0 to 80, not as the 70 that was asked for.
    EXPECT_EQ(80.0, scope.XSkalaMax);
    EXPECT_TRUE(scope.SkalierungGemerkt);
}

TEST(ScopeScaling, MinimumIntervalsWidenTheDataRange) {
    CnScope scope;
    CTestItem a(0, 1, 5, 9);
    Add(scope, a);
    scope.SetzeYAutoscaleImmerMitNull(true);
    // The setting acts at once, without an autoscale call: the data from 5 to 9 now counts from 0.
    EXPECT_EQ(0.0, scope.YDatenMin);
    EXPECT_EQ(9.0, scope.YDatenMax);
    EXPECT_TRUE(scope.YAutoscaleImmerMitNull());
    scope.SetzeMindestSkalaIntervall(1, true, -10, 0.5);
    scope.SetzeMindestSkalaIntervall(1, true, -2, 20);
    // The second interval does not take back the first: the lower end stays at -10 although -2 was
    // given, and the upper end grows to 20.
    EXPECT_EQ(-10.0, scope.XDatenMin);
    EXPECT_EQ(20.0, scope.XDatenMax);
    // Switching off the minimum interval of y also ends the setting that keeps zero in the range.
    scope.SetzeMindestSkalaIntervall(2, false, 0, 0);
    EXPECT_FALSE(scope.YAutoscaleImmerMitNull());
}

TEST(ScopeScaling, AbsoluteXAxisScalesBothEnds) {
    CnScope scope;
    scope.AbsoluteXAchse = true;
    CTestItem a(10, 20, 0, 1);
    a.SetScaleFactor(3);
    Add(scope, a);
    scope.AutoscaleAusfuehren(1, -1);
    // The factor 3 applies to the start as well as the end: 10 to 20 becomes 30 to 60.
    EXPECT_EQ(30.0, scope.XDatenMin);
    EXPECT_EQ(60.0, scope.XDatenMax);
}

TEST(ScopeScaling, MapCurveSetsTheZRange) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    CTestGrid map(0, 1, 0, 1);
    map.SetZ(-20, 40);
    Add(scope, line);
    Add(scope, map);
    scope.AutoscaleAusfuehren(4, -1);
    // The z range comes from the map alone; the line beside it must not disturb it.
    EXPECT_EQ(-20.0, scope.ZDatenMin);
    EXPECT_EQ(40.0, scope.ZDatenMax);
}

TEST(ScopeScaling, ContinuousYScalingFollowsOnlyRealChanges) {
    CnScope scope;
    CTestItem a(0, 1, 0, 100);
    Add(scope, a);
    scope.SkalaAktualisierenY();
    EXPECT_EQ(120.0, scope.YSkalaMax);  // 6 divisions of 0 ... 100: step 20
    EXPECT_EQ(20.0, scope.YStep());
    CTestItem small(0, 1, 0, 110);  // within one step of the last range: ignored
    // Swaps the data in the curve itself, so the scope learns of it only in the next update. The
    // first curve of a list has the number 1.
    scope.DieKurvenListe().KurveSuchen(1)->SetData(&small, false);
    scope.SkalaAktualisierenY();
    // 110 differs from the last upper end by 10, less than the step of 20, so the old range stands
    // and the scale does not flicker.
    EXPECT_EQ(100.0, scope.YDatenMax);
}

TEST(ScopeScaling, TakingOverAnotherScopesScaling) {
    CnScope source;
    source.SkalierungSetzen(1, 0, 70);
    source.SkalierungSetzen(2, -3.2, 9.7);
    source.GlobaleYAchse = false;
    source.PaneYSkalaMax[3] = 42;
    source.SetzeYAutoscaleImmerMitNull(true);
    CnScope target;
    target.XTeilung = 5;
    target.SkalierungUebernehmen(&source);
    EXPECT_EQ(0.0, target.XSkalaMin);
    // Start and step are taken over, not the upper end: the source has steps of 8, and the target
    // applies them to its own 5 divisions.
    EXPECT_EQ(40.0, target.XSkalaMax);  // own divisions: 5 x 8
    EXPECT_EQ(source.YSkalaMin, target.YSkalaMin);
    EXPECT_FALSE(target.GlobaleYAchse);
    EXPECT_EQ(42.0, target.PaneYSkalaMax[3]);
    EXPECT_TRUE(target.YAutoscaleImmerMitNull());

    // Going back to one global y axis overwrites the separate pane scales, including the 42 taken
    // over above.
    target.SetzeGlobaleYAchse(true);
    EXPECT_EQ(target.YSkalaMax, target.PaneYSkalaMax[3]);
}

TEST(ScopeScaling, UnitOfSecondsMakesTheTimeAxis) {
    CnScope scope;
    scope.SkalaEinheitSetzen(1, CMeasuringUnit(CMeasuringUnit::muSecond));
    EXPECT_TRUE(scope.XZeitachse);
    scope.SkalierungSetzen(1, 0, 13);
    // 13 over 10 divisions is 1.3, and the next step on the time ladder is 2, so the axis ends at
    // 20.
    EXPECT_EQ(20.0, scope.XSkalaMax);  // time ladder: mantissa 2
    scope.SkalaEinheitSetzen(1, CMeasuringUnit(CMeasuringUnit::muHertz));
    EXPECT_FALSE(scope.XZeitachse);
    // 3 names two axes at once, and a unit can be set for a single axis only, so the call leaves y
    // unchanged.
    scope.SkalaEinheitSetzen(3, CMeasuringUnit(CMeasuringUnit::muVolt));
    EXPECT_TRUE(scope.YEinheit == CMeasuringUnit::muNone);
}
