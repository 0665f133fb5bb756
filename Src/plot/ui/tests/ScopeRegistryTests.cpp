// Curve registry of the scope: pane choice, map curves, colours, batches, pane compaction and
// insertion, removal with exceptions, markers, frozen and hidden curves, bad input.

#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopeWnd9.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Reads back the pane of each curve in the order of ids, so a whole layout can be compared in one
// check. An id that is no longer registered would read as pane 0, because KurvenPane answers 0 for
// unknown ids.
std::vector<unsigned> Panes(CnScope const& scope, std::vector<int> const& ids) {
    std::vector<unsigned> panes;
    for (int id : ids)
        panes.push_back(static_cast<unsigned>(scope.KurvenPane(id)));
    return panes;
}

}  // namespace

TEST(ScopeRegistry, PaneChoiceForUnspecifiedPanesAndMapCurves) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    CTestArray map(0, 1, 0, 1);
    CTestGrid grid(0, 1, 0, 1);
    scope.NeueKurveAnmelden(&line, false, 2, 0, 0);
    scope.NeueKurveAnmelden(&line, false, 2, 1, 0);
    // Pane 12 lies past the last pane, 11, and so leaves the choice to the scope. Panes 0 and 1
    // are taken, so the curve lands in 2.
    EXPECT_EQ(2, scope.KurvenPane(scope.NeueKurveAnmelden(&line, false, 2, 12, 0)));
    const int first = scope.NeueKurveAnmelden(&map, false, 2, 3, 0);
    // A pane holds one map curve here: pane 3 already has the first, so the grid moves on to 4.
    const int second = scope.NeueKurveAnmelden(&grid, false, 2, 3, 0);
    EXPECT_EQ(3, scope.KurvenPane(first));
    EXPECT_EQ(4, scope.KurvenPane(second));
    EXPECT_EQ(second, scope.PaneMap(4));
    EXPECT_TRUE(scope.ZAchseSichtbar);
    // The highest pane in use is 4, and the count is that plus one.
    EXPECT_EQ(5u, scope.AktivePanes);
    const int late = scope.NeueKurveAnmelden(&map, false, 2, 11, 0);
    const int later = scope.NeueKurveAnmelden(&map, false, 2, 11, 0);
    EXPECT_EQ(11, scope.KurvenPane(late));
    EXPECT_EQ(11, scope.KurvenPane(later));  // pane 11 is taken without a check
    EXPECT_EQ(11, static_cast<int>(scope.AktivePanesZaehlen()));
}

TEST(ScopeRegistry, ColoursAndBadInputAreRefusedWithoutHarm) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    // Colour index 29 is not accepted. A new curve then falls back to index 0, while the setter
    // further down keeps the colour the curve already has.
    const int id = scope.NeueKurveAnmelden(&line, false, 29, 0, 0);
    EXPECT_EQ(0, scope.KurvenFarbe(id));
    EXPECT_EQ(0u, scope.FindeKurve(id)->Farbe);
    scope.KurvenFarbeSetzen(id, 6);
    EXPECT_EQ(6, scope.KurvenFarbe(id));
    // Red sits in the lowest byte, so the value reads backwards: 0x80 is 128 red, 0x9E is 158
    // green, 0xFF is 255 blue.
    EXPECT_EQ(0xFF9E80u, scope.FindeKurve(id)->Farbe);  // (128, 158, 255)
    scope.KurvenFarbeSetzen(id, 29);
    EXPECT_EQ(6, scope.KurvenFarbe(id));
    // The same by the curve itself; no curve changes nothing.
    CnScopeCurve* curve = scope.DieKurvenListe().KurveSuchen(id);
    scope.KurvenFarbeSetzen(curve, 3);
    EXPECT_EQ(3, scope.KurvenFarbe(id));
    EXPECT_EQ(0x00FF00u, curve->Farbe);
    scope.KurvenFarbeSetzen(static_cast<CnScopeCurve*>(nullptr), 4);
    scope.KurvenPaneSetzen(curve, 2);
    EXPECT_EQ(2, scope.KurvenPane(id));
    // Panes 0 and 1 are now empty but still count, since the number follows the highest used pane:
    // 2 + 1 = 3.
    EXPECT_EQ(3u, scope.AktivePanes);
    // The pane beyond the end and the null curve are both ignored. Only the move to pane 0 takes
    // effect, which brings the count back to 1.
    scope.KurvenPaneSetzen(curve, 12);
    scope.KurvenPaneSetzen(static_cast<CnScopeCurve*>(nullptr), 1);
    scope.KurvenPaneSetzen(curve, 0);
    EXPECT_EQ(1u, scope.AktivePanes);
    scope.KurvenFarbeSetzen(curve, 6);
    scope.KurvenPaneSetzen(id, 12);
    // As a 32-bit signed int this number would be negative and slip under an upper bound check, so
    // the pane has to be compared unsigned.
    scope.KurvenPaneSetzen(id, 4000000000u);
    EXPECT_EQ(0, scope.KurvenPane(id));
    // For ids that are not registered the changing calls do nothing and the queries give neutral
    // answers. A pane of 0 is therefore no proof that the curve exists; FindeKurve tells the two
    // apart.
    scope.KurvenFarbeSetzen(77, 3);
    scope.KurveAbmelden(77);
    scope.KurveAbmelden(-5);
    EXPECT_EQ(nullptr, scope.FindeKurve(77));
    EXPECT_EQ(0, scope.KurvenPane(77));
    EXPECT_FALSE(scope.KurveIstAusgeblendet(77));
    EXPECT_FALSE(scope.KurvenMarkeLoeschen(77, 1.f));
    EXPECT_THROW(scope.NeueKurveAnmelden(nullptr, false, 0, 0, 0), int);
    EXPECT_THROW(scope.NeueDaten(id, nullptr, false), int);
    CTestFixedItem fixed(0, 1, 0, 1);
    // EXPECT_THROW checks just the type of the exception. The explicit try block is needed to
    // compare the code, and FAIL ends the test if nothing is thrown.
    try {
        scope.NeueKurveAnmelden(&fixed, true, 0, 0, 0);
        FAIL();
    } catch (int code) {
        EXPECT_EQ(CnScope::FalscherDatentypExceptionCode, code);
    }
    // The refused registrations must not leave a half-made entry behind, so the list still holds
    // the first curve alone.
    EXPECT_EQ(1u, scope.DieKurvenListe().Anzahl());
}

TEST(ScopeRegistry, CompactingAndInsertingPanes) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    std::vector<int> ids;
    for (unsigned pane : {0u, 2u, 5u})
        ids.push_back(scope.NeueKurveAnmelden(&line, false, 0, pane, 0));
    // Closes the gaps and keeps the order: panes 0, 2, 5 become 0, 1, 2.
    scope.KurvenPanesAufruecken();
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), Panes(scope, ids));
    EXPECT_EQ(3u, scope.AktivePanes);

    CnScope other;
    ids.clear();
    for (unsigned pane : {0u, 1u, 9u, 10u})
        ids.push_back(other.NeueKurveAnmelden(&line, false, 0, pane, 0));
    // Curves from pane 1 upwards move one pane on: 1 becomes 2 and 9 becomes 10. The curve already
    // in 10 stays there, so the two share that pane afterwards.
    other.KurvenPaneEinschieben(1);
    EXPECT_EQ((std::vector<unsigned>{0, 2, 10, 10}), Panes(other, ids));
}

TEST(ScopeRegistry, BatchDefersPaneAdjustment) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    scope.KurvenStapelBeginnen();
    scope.NeueKurveAnmelden(&line, false, 0, 4, 0);
    // While the batch is open the count keeps its starting value of 1, although a curve already
    // sits in pane 4.
    EXPECT_EQ(1u, scope.AktivePanes);
    scope.KurvenStapelAbschliessen();
    EXPECT_EQ(5u, scope.AktivePanes);
    EXPECT_FALSE(scope.KurvenStapelOffen);
    // A map curve registered or removed in a batch joins or leaves its pane at once; the pane
    // count waits.
    CTestArray map(0, 1, 0, 1);
    scope.KurvenStapelBeginnen();
    const int m = scope.NeueKurveAnmelden(&map, false, 0, 6, 0);
    EXPECT_TRUE(scope.PaneWindow(6)->HasMap());
    EXPECT_EQ(5u, scope.AktivePanes);
    // Closing this batch raises the count to 7 for the map in pane 6. That is the stale value seen
    // below, while the removal is still waiting in the next batch.
    scope.KurvenStapelAbschliessen();
    scope.KurvenStapelBeginnen();
    scope.KurveAbmelden(m);
    EXPECT_FALSE(scope.PaneWindow(6)->HasMap());
    EXPECT_EQ(7u, scope.AktivePanes);
    scope.KurvenStapelAbschliessen();
    // The line in pane 4 is the highest curve left, so the count falls from 7 to 5.
    EXPECT_EQ(5u, scope.AktivePanes);
}

TEST(ScopeRegistry, RemovingCurvesDetachesMapCurvesAndKeepsFreeMarkers) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    CTestArray map(0, 1, 0, 1);
    const int a = scope.NeueKurveAnmelden(&line, false, 0, 0, 0);
    const int m = scope.NeueKurveAnmelden(&map, false, 0, 1, 0);
    const int c = scope.NeueKurveAnmelden(&line, false, 0, 2, 3);
    // The list of ids to keep has no length argument; -1 marks its end and must be present.
    const int keep[] = {c, -1};
    scope.AlleKurvenAbmeldenAusser(keep);
    EXPECT_EQ(nullptr, scope.FindeKurve(a));
    EXPECT_EQ(-1, scope.PaneMap(1));
    EXPECT_NE(nullptr, scope.FindeKurve(c));

    // Registering another map in pane 1 shows that the removal really freed the pane; otherwise
    // the curve would have been moved to the next one.
    const int map2 = scope.NeueKurveAnmelden(&map, false, 0, 1, 0);
    EXPECT_EQ(map2, scope.PaneMap(1));
    // The id -2 stands for markers that belong to no curve.
    EXPECT_TRUE(scope.KurvenMarkeSetzen(-2, 5.f, L"free", 0));
    EXPECT_TRUE(scope.KurvenMarkeSetzen(c, 1.f, L"on c", 0));
    scope.AlleKurvenAbmelden();
    EXPECT_EQ(-1, scope.PaneMap(1));  // the pane no longer draws the removed map curve
    EXPECT_TRUE(scope.DieKurvenListe().IsEmpty());
    // The call returns true only if it found a marker to delete, so the result proves that the
    // free marker was still there.
    EXPECT_TRUE(scope.KurvenMarkeLoeschen(-2, 5.f));  // free markers survive
    (void)m;

    // A list with nothing but the end mark keeps no curve at all.
    const int none[] = {-1};
    scope.NeueKurveAnmelden(&line, false, 0, 0, 0);
    scope.AlleKurvenAbmeldenAusser(none);
    EXPECT_TRUE(scope.DieKurvenListe().IsEmpty());
    int number = 1;
    // The id is passed by reference and set to -1, so the caller is not left with a dead number.
    // This happens even here, where the list is already empty.
    scope.KurveAbmeldenIp(number);
    EXPECT_EQ(-1, number);
}

TEST(ScopeRegistry, MarkerOperations) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1);
    const int id = scope.NeueKurveAnmelden(&line, false, 2, 0, 0);
    // The ends arrive in reverse order and are stored sorted, 2 as X1 and 4 as X2. Later calls
    // find the marker by X1.
    EXPECT_TRUE(scope.KurvenMarkeSetzen(id, 4.f, 2.f, L"range", 1));
    EXPECT_EQ(2.f, scope.FindeKurve(id)->Marken[0]->X1);
    EXPECT_EQ(4.f, scope.FindeKurve(id)->Marken[0]->X2);
    EXPECT_TRUE(scope.KurvenMarkeFarbeSetzen(id, 2.f, 0x00112233, 0x180));
    // Only the low byte of the opacity is used: 0x180 becomes 0x80 and goes in front of the colour
    // 0x112233.
    EXPECT_EQ(0x80112233u, scope.FindeKurve(id)->Marken[0]->ArgbFarbe);
    EXPECT_TRUE(scope.KurvenMarkeAendernPos(id, 2.f, 7.f, 7.f));
    EXPECT_EQ(1, scope.FindeKurve(id)->Marken[0]->Art);
    // This call addresses the marker by its index instead of its position, and it sorts the ends
    // as well: 9 and 8 become 8 and 9. Index 1 does not exist and is refused.
    EXPECT_TRUE(scope.KurvenMarkeAendernIdx(id, 0, 9.f, 8.f));
    EXPECT_EQ(8.f, scope.FindeKurve(id)->Marken[0]->X1);
    EXPECT_FALSE(scope.KurvenMarkeAendernIdx(id, 1, 0.f, 1.f));
    EXPECT_TRUE(scope.KurvenMarkeBeschriften(id, 8.f, L"a label that is much longer than thirty-one"));
    // Longer labels are cut to 31 characters, not rejected.
    EXPECT_EQ(31u, std::wstring(scope.FindeKurve(id)->Marken[0]->Text).size());
    scope.KurvenMarkeSetzen(-2, 1.f, L"free", 0);
    // With -2 just the free markers go and those of curves stay. With -1, further down, both kinds
    // are deleted.
    scope.KurvenMarkenAlleLoeschen(-2);
    EXPECT_EQ(1u, scope.FindeKurve(id)->Marken.size());
    scope.KurvenMarkeSetzen(-2, 1.f, L"free", 0);
    scope.KurvenMarkenAlleLoeschen(-1);
    EXPECT_TRUE(scope.FindeKurve(id)->Marken.empty());
    EXPECT_FALSE(scope.KurvenMarkeLoeschen(-2, 1.f));
}

TEST(ScopeRegistry, FrozenAndHiddenCurves) {
    CnScope scope;
    CTestItem line(0, 1, 0, 1), other(0, 5, 0, 5);
    const int id = scope.NeueKurveAnmelden(&line, false, 0, 0, 0);
    scope.Eingefroren = true;
    scope.NeueDaten(id, &other, false);
    // New data is dropped while the scope is frozen; the curve keeps pointing at the old item.
    EXPECT_EQ(&line, scope.FindeKurvenDaten(id));
    scope.Eingefroren = false;
    scope.KurveAusblenden(id, true);
    EXPECT_TRUE(scope.KurveIstAusgeblendet(id));
    other.YUnit() = CMeasuringUnit(CMeasuringUnit::muVolt);
    scope.NeueDaten(id, &other, true);
    EXPECT_EQ(&other, scope.FindeKurvenDaten(id));
    EXPECT_TRUE(scope.YEinheit == CMeasuringUnit::muVolt);  // units follow even while hidden
    scope.AutoscaleAusfuehren(3, -1);
    // The new item reaches to 5, but its curve is hidden. With no visible curve left the range
    // falls back to 0 to 1.
    EXPECT_EQ(1.0, scope.XDatenMax);  // hidden: no contribution
}

// A copy would share the scope's curve list and pools with the original.
static_assert(!std::is_copy_constructible_v<CnScope> && !std::is_copy_assignable_v<CnScope>);
static_assert(!std::is_copy_constructible_v<CnScopeCurveList>);

TEST(ScopeRegistry, ContinuousYScalingRenewsOnlyAfterTheInterval) {
    CnScope scope;
    scope.YDauerAutoscale = true;
    CTestItem small(0, 1, 0, 10), big(0, 1, 0, 1000);
    const int id = scope.NeueKurveAnmelden(&small, false, 0, 0, 0);
    scope.SkalaAktualisierenY();  // stamps the time of the last scaling
    const double before = scope.YSkalaMax;
    scope.NeueDaten(id, &big, false);
    EXPECT_EQ(before, scope.YSkalaMax);  // within the interval
    // Moves the stamp into the past, so the interval counts as over without the test having to
    // wait.
    scope.LetzteSkalierung -= 5000;
    scope.NeueDaten(id, &big, false);
    // 1000 over 6 divisions is about 167, which rounds up to a step of 200; 6 x 200 = 1200.
    EXPECT_EQ(1200.0, scope.YSkalaMax);
    // The stamp now lies ahead of the tick counter. This has to count as an elapsed interval, or
    // scaling could stay blocked for a long time.
    scope.LetzteSkalierung = 0xFFFFFFFFu;  // the tick counter wrapped
    CTestItem huge(0, 1, 0, 100000);
    scope.NeueDaten(id, &huge, false);
    EXPECT_EQ(120000.0, scope.YSkalaMax);
}

TEST(ScopeRegistry, NamesAndPaneUnits) {
    CnScope scope;
    CTestItem volts(0, 1, 0, 1), plain(0, 1, 0, 1);
    volts.YUnit() = CMeasuringUnit(CMeasuringUnit::muVolt);
    const int a = scope.NeueKurveAnmelden(&volts, false, 0, 2, 0);
    scope.NeueKurveAnmelden(&plain, false, 0, 2, 0);
    scope.KurvenPaneSetzen(a, 2);
    EXPECT_TRUE(scope.PaneYEinheit[2] == CMeasuringUnit::muVolt);  // an empty unit does not overwrite
    EXPECT_EQ(3u, scope.PaneYEinheit[0].unit());
    scope.KurvenNamenSetzen(a, L"Gear mesh");
    // The name is written through to the data item itself, whereas the additional name below is
    // read from the curve.
    EXPECT_EQ(std::wstring(volts.Name()), L"Gear mesh");
    scope.KurvenZusatzNamenSetzen(a, L"more");
    EXPECT_TRUE(scope.FindeKurve(a)->ZusatzName == L"more");
    // Looks the curve up by the address of its data; a null pointer matches no curve.
    EXPECT_EQ(a, scope.KurvenId(&volts));
    EXPECT_EQ(-1, scope.KurvenId(nullptr));
    EXPECT_EQ(2u, scope.NumKurvenInPane(2));
}
