// A scope in a view on Qt's offscreen platform: pane rectangles, the legend column, the reduced
// layout, the z scale while a map curve is registered, the pane transforms behind the pixel
// conversions, value texts, the focus pane and the options sheet.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Scope.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/ScopeParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Rectangle of a child window in its parent's client coordinates.
CRect InParent(CWnd& child) {
    // GetWindowRect gives screen coordinates; the parent then turns both corners into its own
    // client coordinates. The child must have a parent.
    CRect r;
    child.GetWindowRect(&r);
    child.GetParent()->ScreenToClient(&r);
    return r;
}

// Makes these members of the base class callable from the tests; nothing is overridden, so the
// scope behaves as usual.
class LayoutTestScope : public CnScope {
public:
    using CnScope::FokusPane;
    using CnScope::LegendeZeigen;
    using CnScope::PaneIstSpektrogramm;
    using CnScope::PunktImFenster;
    using CnScope::RenderEngineSetzen;
};

// Registers one vector curve on each of the first `panes` panes.
std::vector<std::unique_ptr<CTestItem>> CurvesOnPanes(CnScope& scope, unsigned panes) {
    // The scope is given bare pointers and the vector owns the items, so the caller has to keep
    // the result while the curves are in use. Growing the vector moves only the unique_ptrs; the
    // items stay at their addresses.
    std::vector<std::unique_ptr<CTestItem>> items;
    for (unsigned p = 0; p < panes; ++p) {
        items.push_back(std::make_unique<CTestItem>(0, 100, 0, 12));
        scope.NeueKurveAnmelden(items.back().get(), false, 2, p, 0);
    }
    return items;
}

}  // namespace

TEST(ScopeLayout, PaneSlotsForSizesAndPaneCounts) {
    // The slot height is (pane window height - 5) / panes in whole pixels, and what the division
    // leaves over goes above the first pane. For 340 and three panes: 295 / 3 = 98, offset 300 - 3
    // x 98 = 6. With one pane: 295 / 1 = 295, offset 5.
    struct Case {
        int Height;  // of the whole scope; the pane window is 40 less
        unsigned Panes;
        int Slot, Offset;
    } const cases[] = {
        {340, 3, 98, 6},   // 300 px, three panes: slots of 98 at 6, 104, 202
        {340, 1, 295, 5},  //
        {240, 12, 16, 8},  // (200 - 5) / 12 = 16, 200 - 192 = 8
        {141, 2, 48, 5},   // 101 px: (101 - 5) / 2 = 48
    };
    for (const Case& c : cases) {
        // A new host and scope for each case, so that no pane count carries over from the one
        // before.
        ScopeHost host;
        LayoutTestScope scope;
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, c.Height)));
        const auto items = CurvesOnPanes(scope, c.Panes);
        EXPECT_EQ(c.Panes, scope.AktivePanes) << c.Height;
        EXPECT_EQ(c.Slot, scope.PaneHoehe) << c.Height;
        EXPECT_EQ(c.Offset, scope.PaneOffset) << c.Height;
        // 390: the full width less the legend column and the y scale, 55 each.
        const int width = 500 - 55 - 55;
        EXPECT_EQ(CRect(0, 0, width, c.Height - 40), InParent(*scope.PanesWindow())) << c.Height;
        for (unsigned n = 0; n < c.Panes; ++n) {
            CnScopeWnd9& pane = *scope.PaneWindow(n);
            // Panes are stacked without gaps between slots, but each window ends 2 pixels before
            // its slot does. In the first case pane 1 runs from 6 + 98 = 104 to 200 and pane 2
            // starts at 202.
            const int top = c.Offset + static_cast<int>(n) * c.Slot;
            EXPECT_EQ(CRect(5, top, width, top + c.Slot - 2), InParent(pane)) << c.Height << " pane " << n;
            EXPECT_TRUE(pane.IsWindowVisible()) << n;
            // The plot area is 2 pixels smaller than the pane window each way: 383 wide, and 94
            // high in the first case.
            EXPECT_EQ(width - 5 - 2, pane.PlotWidth());
            EXPECT_EQ(c.Slot - 2 - 2, pane.PlotHeight());
            // The legend stands in the legend column between the labels and the scroll bar,
            // its bottom on the bottom of its pane.
            CnLegende& legend = *scope.Legend(n);
            EXPECT_TRUE(legend.IsWindowVisible()) << n;
            const int labels = 55 - 4 - scope.ScrollHoehe - 1;
            const int bottom = top + c.Slot - 2;
            EXPECT_EQ(CRect(labels + 1, bottom - legend.Hoehe(), labels + 55 - 1, bottom), InParent(legend)) << n;
        }
        // Panes beyond those in use have windows too, only hidden.
        for (unsigned n = c.Panes; n < CnScope::MaxPanes; ++n)
            EXPECT_FALSE(scope.PaneWindow(n)->IsWindowVisible()) << n;
    }
}

TEST(ScopeLayout, RemovingCurvesHidesTheirPanes) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    auto items = CurvesOnPanes(scope, 4);
    ASSERT_EQ(4u, scope.AktivePanes);
    // Taking all curves off does not shrink the stack, unlike AlleKurvenAbmeldenAusser below.
    scope.AlleKurvenAbmelden();  // keeps the panes
    EXPECT_EQ(4u, scope.AktivePanes);
    // The list of curves to keep holds only -1, which is no curve's id, so none is kept.
    const int none[] = {-1};
    // New curves on the same four panes. The first set stays in items to the end of the test.
    auto more = CurvesOnPanes(scope, 4);
    scope.AlleKurvenAbmeldenAusser(none);
    // One pane remains even with no curve left, and it gets the whole height: (300 - 5) / 1 = 295.
    EXPECT_EQ(1u, scope.AktivePanes);
    EXPECT_TRUE(scope.PaneWindow(0)->IsWindowVisible());
    for (unsigned n = 1; n < 4; ++n) {
        EXPECT_FALSE(scope.PaneWindow(n)->IsWindowVisible()) << n;
        EXPECT_FALSE(scope.Legend(n)->IsWindowVisible()) << n;
    }
    EXPECT_EQ(295, scope.PaneHoehe);
}

TEST(ScopeLayout, LegendColumnAndReducedLayout) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    struct Expect {
        int Right;  // of the panes and the x scale: left of the y strip
        int XTop;   // top of the x scale strip
        bool Legend;
    };
    // The four windows have to tile the scope without gap or overlap: panes top left, x scale
    // below, y scale to the right, buttons in the corner. Two numbers, Right and XTop, therefore
    // fix all four rectangles.
    auto check = [&](Expect e, const char* what) {
        EXPECT_EQ(CRect(0, 0, e.Right, e.XTop), InParent(*scope.PanesWindow())) << what;
        EXPECT_EQ(CRect(0, e.XTop, e.Right, 340), InParent(*scope.ScaleArea(0))) << what;
        EXPECT_EQ(CRect(e.Right, 0, 500, e.XTop), InParent(*scope.ScaleArea(1))) << what;
        EXPECT_EQ(CRect(e.Right, e.XTop, 500, 340), InParent(*scope.ButtonArea())) << what;
        EXPECT_EQ(e.Legend, scope.Legend(0)->IsWindowVisible()) << what;
    };
    check({390, 300, true}, "legend column on");
    // Without its column the legend moves into the panes, and they gain its 55 pixels: 390 + 55 =
    // 445.
    scope.LegendeZeigen(false);
    EXPECT_TRUE(scope.LegendeInPane);
    check({445, 300, false}, "legend column off");
    scope.LegendeInPanes(false);
    check({390, 300, true}, "back on");

    scope.ReduzierteFormLayout(true);
    EXPECT_FALSE(scope.LegendeSichtbar);
    EXPECT_EQ(12, scope.ScrollHoehe);
    // The same rectangle again, so the windows are laid out with the reduced sizes before they are
    // checked: the right strip is then 500 - 455 = 45 wide, the x scale 340 - 310 = 30 high.
    scope.OnSize(CRect(0, 0, 500, 340));
    check({455, 310, false}, "reduced");
    EXPECT_EQ(3, scope.PaneOffset);  // kept free above the stack
    // 310 - 3 = 307. The reduced layout leaves 1 pixel under the pane instead of 2: 3 + 307 - 1 =
    // 309.
    EXPECT_EQ(307, scope.PaneHoehe);
    EXPECT_EQ(CRect(3, 3, 455, 309), InParent(*scope.PaneWindow(0)));
    scope.LegendeZeigen(true);  // refused in the reduced layout
    EXPECT_FALSE(scope.LegendeSichtbar);
    check({455, 310, false}, "reduced, legend asked for");

    // The normal form has to come first; asked for in the reduced layout, the legend would be
    // refused as above.
    scope.ReduzierteFormLayout(false);
    scope.LegendeZeigen(true);
    check({390, 300, true}, "normal again");
}

TEST(ScopeLayout, ZScaleShownWhileAMapCurveIsRegistered) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CTestItem line(0, 100, 0, 12);
    CTestGrid map(0, 100, 0, 12);
    map.SetZ(-40, 10);
    scope.NeueKurveAnmelden(&line, false, 2, 0, 0);
    EXPECT_FALSE(scope.ZAchseSichtbar);
    EXPECT_FALSE(scope.ScaleArea(2)->IsWindowVisible());
    // The map goes to pane 1 beside the line in pane 0, and its id is kept so that it alone can be
    // taken off later.
    const int id = scope.NeueKurveAnmelden(&map, false, 2, 1, 0);
    EXPECT_TRUE(scope.ZAchseSichtbar);
    EXPECT_TRUE(scope.ScaleArea(2)->IsWindowVisible());
    EXPECT_TRUE(scope.PaneIstSpektrogramm(1));
    EXPECT_TRUE(scope.PaneWindow(1)->HasMap());
    // The z scale takes 24 pixels on the left over the full height. Panes and x scale start at 24
    // but keep their right edge at 390, so the panes get narrower and the y scale stays in place.
    EXPECT_EQ(CRect(0, 0, 24, 340), InParent(*scope.ScaleArea(2)));
    EXPECT_EQ(CRect(24, 0, 390, 300), InParent(*scope.PanesWindow()));
    EXPECT_EQ(CRect(24, 300, 390, 340), InParent(*scope.ScaleArea(0)));
    // A pane holding a map curve refuses the running spectrogram.
    scope.PaneZuSpektrogramm(1, true);
    EXPECT_FALSE(scope.PaneWindow(1)->IsSpectrogramRunning());
    scope.PaneZuSpektrogramm(0, true);
    EXPECT_TRUE(scope.PaneWindow(0)->IsSpectrogramRunning());
    // True here because the running spectrogram is on, while for pane 1 it was true because of the
    // map.
    EXPECT_TRUE(scope.PaneIstSpektrogramm(0));

    // The only map curve goes, and with it the z scale; the panes start at 0 again.
    scope.KurveAbmelden(id);
    EXPECT_FALSE(scope.ZAchseSichtbar);
    EXPECT_FALSE(scope.ScaleArea(2)->IsWindowVisible());
    EXPECT_FALSE(scope.PaneWindow(1)->HasMap());
    EXPECT_EQ(0, InParent(*scope.PanesWindow()).left);

    scope.WerdeUnsichtbar();
    EXPECT_FALSE(scope.PanesWindow()->IsWindowVisible());
    EXPECT_FALSE(scope.ScaleArea(1)->IsWindowVisible());
    // Showing the scope again must not bring back every window: without a map curve the z scale
    // stays hidden.
    scope.WerdeSichtbar();
    EXPECT_TRUE(scope.PanesWindow()->IsWindowVisible());
    EXPECT_TRUE(scope.ButtonArea()->IsWindowVisible());
    EXPECT_FALSE(scope.ScaleArea(2)->IsWindowVisible());
}

TEST(ScopeLayout, PaneTransformsFollowTheScales) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    auto items = CurvesOnPanes(scope, 2);
    scope.AutoscaleAusfuehren(3, -1);  // x 0 ... 100, y 0 ... 12
    const CnScopeWnd9& pane = *scope.PaneWindow(0);
    // With two panes the plot is 383 wide and (300 - 5) / 2 - 4 = 143 high.
    const int w = pane.PlotWidth(), h = pane.PlotHeight();
    EXPECT_DOUBLE_EQ(w / 100.0, pane.XFactor());
    EXPECT_DOUBLE_EQ(h / 12.0, pane.YFactor());
    EXPECT_EQ(0, scope.Pos2PixelX(0));
    // 50 x 383 / 100 = 191.5, which lround takes to 192.
    EXPECT_EQ(static_cast<int>(std::lround(50 * w / 100.0)), scope.Pos2PixelX(50));
    // Pixel rows count downwards, so the lower end of the y scale lies at the plot height and
    // larger values at smaller rows: 3 x 143 / 12 = 35.75 rounds to 36, giving row 143 - 36 = 107.
    EXPECT_EQ(h, scope.Pos2PixelY(0, 1));
    EXPECT_EQ(h - static_cast<int>(std::lround(3 * h / 12.0)), scope.Pos2PixelY(3, 1));
    EXPECT_EQ(0, scope.Pos2PixelY(3, 12));  // no such pane
    // Scale units per pixel, the inverse of the factors: about 0.26 in x and 0.084 in y.
    const std::pair<float, float> span = scope.PixelAufloesung();
    EXPECT_FLOAT_EQ(100.f / w, span.first);
    EXPECT_FLOAT_EQ(12.f / h, span.second);

    // A step keeps the factors and moves the offsets; a zoom changes the factors.
    scope.SkalaSchrittAusfuehren(1, 1, -1);
    EXPECT_DOUBLE_EQ(w / 100.0, pane.XFactor());
    // The x scale now runs from 10 to 110, so 10 is at the left edge.
    EXPECT_EQ(0, scope.Pos2PixelX(10));
    // The start moves to a multiple of the new step: 10 / 8 = 1.25 rounds to 1, so 8. Ten
    // divisions of 8 then end at 88.
    scope.SkalaZoomAusfuehren(1, 0, -1, false);  // step 8: 8 ... 88
    EXPECT_DOUBLE_EQ(w / 80.0, pane.XFactor());
    EXPECT_EQ(0, scope.Pos2PixelX(8));
    // The scale areas took the new scales over.
    EXPECT_EQ(8.0, scope.ScaleArea(0)->ScaleStart());
    EXPECT_EQ(88.0, scope.ScaleArea(0)->ScaleEnd());
    EXPECT_EQ(12.0, scope.ScaleArea(1)->ScaleEnd());

    // Per-pane y scales: pane 1 draws with its own.
    scope.SetzeGlobaleYAchse(false);
    scope.SkalaSchrittAusfuehren(2, 1, 1);
    EXPECT_EQ(2.0, scope.PaneYSkalaMin[1]);
    // Different values on the same pixel row: pane 1 now starts at 2, pane 0 still at 0, and both
    // plots are equally high.
    EXPECT_EQ(h, scope.Pos2PixelY(2, 1));
    EXPECT_EQ(h, scope.Pos2PixelY(0, 0));
}

TEST(ScopeLayout, ValueTextsAsTheScalesLabel) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    scope.SkalierungSetzen(1, 0, 1.3);   // x step 0.15: labels with two decimals
    scope.SkalierungSetzen(2, 0, 3);     // y step 0.5: one decimal
    scope.SkalierungSetzen(4, 0, 2000);  // z step 100: none
    scope.XNullpunktSetzen(0.25);
    // For x, 1.5 - 0.25 = 1.25 is written with 2 + 1 decimals in a field of 6, hence the leading
    // space. The z text is longer than its field of 4 and is not cut. Axis values 8 and 0 are none
    // of the three scales and get two decimals.
    struct Case {
        float Value;
        int Axis;
        const wchar_t* Text;
    } const cases[] = {
        // One decimal more than the labels, in a field of decimals + 3; x relative to the zero
        // point.
        {1.5f, 1, L" 1.250"},    {1.25f, 2, L" 1.25"}, {1234.5f, 4, L"1234.5"},
        {3.14159f, 8, L" 3.14"}, {-2.f, 0, L"-2.00"},
    };
    for (const Case& c : cases) {
        CString text;
        scope.WertFormatieren(c.Value, c.Axis, text, false);
        EXPECT_EQ(CString(c.Text), text) << c.Axis;
    }
    const CMeasuringUnit volt(CMeasuringUnit::muVolt);
    scope.SkalaEinheitSetzen(2, volt);
    CString text;
    // With the last argument true, one space and the unit follow the number.
    scope.WertFormatieren(2.f, 2, text, true);
    EXPECT_EQ(CString(L" 2.00 ") + volt.prefixunit(), text);
}

TEST(ScopeLayout, KeysActOnTheFocusPaneWhenPanesHaveTheirOwnYScales) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    auto items = CurvesOnPanes(scope, 3);
    scope.AutoscaleAusfuehren(7, -1);
    EXPECT_EQ(-1, scope.FokusPane());
    // Gives each pane a y scale of its own, so that a key can move one pane and leave the others
    // where they are.
    scope.SetzeGlobaleYAchse(false);
    scope.PaneWindow(1)->SetFocus();
    // Pending events are delivered first, so that the scope has seen the focus change when it is
    // asked.
    platform::ui::PumpPending();
    ASSERT_EQ(1, scope.FokusPane());
    EXPECT_TRUE(scope.Tastatursteuerung(38));  // Up: one step of pane 1 only
    // One step is 2, since 0 to 12 has six divisions.
    EXPECT_EQ(2.0, scope.PaneYSkalaMin[1]);
    EXPECT_EQ(0.0, scope.PaneYSkalaMin[0]);
    EXPECT_EQ(0.0, scope.PaneYSkalaMin[2]);
    scope.PaneWindow(2)->SetFocus();
    platform::ui::PumpPending();
    EXPECT_EQ(2, scope.FokusPane());
    // Focus on a window outside the scope leaves no focus pane.
    host.frame.SetFocus();
    platform::ui::PumpPending();
    EXPECT_EQ(-1, scope.FokusPane());
}

TEST(ScopeLayout, OptionsSheetAndOwnerItem) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CnScopePropertySheet& sheet = *scope.Options();
    scope.OptionenDialogZeigen();
    EXPECT_TRUE(sheet.IstSichtbar());
    EXPECT_EQ(CString(L"Scope options"), sheet.Titel());
    EXPECT_EQ(CnScopePropertySheet::PageScaling, sheet.ActivePage());
    EXPECT_EQ(host.parent, sheet.Owner());
    scope.EinstellDialogZeigen();  // shown: closes
    EXPECT_FALSE(sheet.IstSichtbar());
    // The title is added to the sheet's own, after a space; it is checked once the sheet has been
    // opened again.
    scope.TitelSetzen(L"Rig 3");
    // Opens the same sheet as OptionenDialogZeigen, but on the curves page instead of the scaling
    // page.
    scope.EinstellDialogZeigen();
    EXPECT_TRUE(sheet.IstSichtbar());
    EXPECT_EQ(CString(L"Scope options Rig 3"), sheet.Titel());
    EXPECT_EQ(CnScopePropertySheet::PageCurves, sheet.ActivePage());
    // Kept to compare against, since opening the sheet may have refreshed it already; the change
    // below must add exactly one.
    const unsigned refreshes = sheet.RefreshCount();
    scope.TreppenDarstellung(true);
    EXPECT_EQ(1, scope.Treppen);
    EXPECT_EQ(refreshes + 1, sheet.RefreshCount());

    int called = 0;
    scope.BesitzerMenuepunktSetzen([&] { ++called; }, L"Back to the list");
    EXPECT_EQ(CString(L"Back to the list"), scope.BesitzerMenuetext);
    scope.BesitzerFunktion();
    EXPECT_EQ(1, called);

    // The button area has to follow the scope's state: a remembered scaling enables recalling it,
    // and freezing shows on its button.
    scope.SkalaMerken();
    EXPECT_TRUE(scope.ButtonArea()->IsRememberEnabled());
    scope.Einfrieren(true);
    EXPECT_TRUE(scope.ButtonArea()->IsShowingFrozen());
}

TEST(ScopeLayout, DestroyedWindowsCanBeCreatedAgain) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    EXPECT_FALSE(scope.Create(host.parent, CRect(0, 0, 500, 340)));  // once only
    scope.DestroyWindows();
    // The window objects are still there and only their handles are gone, which is why the calls
    // go through GetSafeHwnd.
    EXPECT_EQ(nullptr, scope.PanesWindow()->GetSafeHwnd());
    EXPECT_EQ(nullptr, scope.PaneWindow(0)->GetSafeHwnd());
    scope.WerdeSichtbar();  // no windows: nothing happens
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 400, 240)));
    // The second creation uses the new size and nothing of the old: 400 - 55 - 55 = 290 and 240 -
    // 40 = 200.
    EXPECT_EQ(CRect(0, 0, 290, 200), InParent(*scope.PanesWindow()));
}

TEST(ScopeLayout, DivisionChangesReachScaleAreasAndPanes) {
    ScopeHost host;
    LayoutTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    auto items = CurvesOnPanes(scope, 2);
    scope.AutoscaleAusfuehren(3, -1);  // x 0 ... 100 step 10, y 0 ... 12 step 2
    // The steps stay and the ends move: 8 divisions of 10 end at 80, 9 of 2 at 18.
    scope.GitterTeilungAendern(8, 9, 0);
    const CnScopeWnd9& pane = *scope.PaneWindow(1);
    EXPECT_EQ(80.0, scope.ScaleArea(0)->ScaleEnd());
    EXPECT_EQ(18.0, scope.ScaleArea(1)->ScaleEnd());
    EXPECT_EQ(18.0, scope.PaneYSkalaMax[1]);
    EXPECT_DOUBLE_EQ(pane.PlotWidth() / 80.0, pane.XFactor());
    EXPECT_DOUBLE_EQ(pane.PlotHeight() / 18.0, pane.YFactor());
    EXPECT_EQ(20, scope.ZTeilung);  // zero keeps the z division

    // The scroll ranges of the scale areas: data and scale.
    scope.SkalaAktualisieren();
    // Data range and scale are separate: the data still reach 100 in x while the scale ends at 80,
    // and 12 in y under a scale up to 18.
    EXPECT_EQ(0.0, scope.ScaleArea(0)->DataMin());
    EXPECT_EQ(100.0, scope.ScaleArea(0)->DataMax());
    EXPECT_EQ(80.0, scope.ScaleArea(0)->ScaleEnd());
    EXPECT_EQ(12.0, scope.ScaleArea(1)->DataMax());

    // Remembered scaling comes back into areas and panes.
    scope.SkalaMerken();
    scope.SkalaZoomAusfuehren(1, 1, -1, false);
    // Makes sure the zoom changed something; otherwise the checks after restoring would prove
    // nothing.
    EXPECT_NE(80.0, scope.ScaleArea(0)->ScaleEnd());
    scope.SkalaWiederherstellen();
    EXPECT_EQ(80.0, scope.ScaleArea(0)->ScaleEnd());
    EXPECT_DOUBLE_EQ(pane.PlotWidth() / 80.0, pane.XFactor());
}

TEST(ScopeLayout, PointsOfTheParentFoundInTheScopesWindows) {
    ScopeHost host;
    LayoutTestScope scope;
    CPoint outside(10, 10);
    EXPECT_FALSE(scope.PunktImFenster(outside, nullptr));  // no windows yet
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    // Right and bottom edges are outside: with the panes at 0 to 390 by 0 to 300, (389, 299) is
    // their last pixel and (390, 10) already lies in the y scale. (10, 300) is in the x scale and
    // so in neither.
    struct Case {
        CPoint Point;
        bool InPanes, InYScale;
    } const cases[] = {
        {{10, 10}, true, false}, {{389, 299}, true, false}, {{390, 10}, false, true}, {{10, 300}, false, false}};
    for (const Case& c : cases) {
        // A copy, because the call converts the point it is given in place; the second call needs
        // parent coordinates again and gets a fresh copy.
        CPoint p = c.Point;
        EXPECT_EQ(c.InPanes, scope.PunktImFenster(p, scope.PanesWindow())) << c.Point.x << "," << c.Point.y;
        CPoint screen = c.Point;
        host.parent->ClientToScreen(&screen);
        EXPECT_EQ(screen, p);  // the caller's point is now in screen coordinates
        p = c.Point;
        EXPECT_EQ(c.InYScale, scope.PunktImFenster(p, scope.ScaleArea(1))) << c.Point.x << "," << c.Point.y;
    }
}
