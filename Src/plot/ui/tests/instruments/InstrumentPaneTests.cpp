// The instrument pane: its defaults, values and trailing markers, the settings dialog's apply
// rules and the settings in a sea (checked by an independent reader).

#include "InstrumentTestSupport.h"

#include "plot/tests/PythonRunner.h"

#include "plot/ui/InstrumentDialog.h"
#include "plot/ui/TrendIndicator.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <limits>
#include <string>

namespace {

using instrumenttest::UiTest;
using Pane = CAnalogAnzeigePane;

// Checks a pane that has no window and has received no value. Marks and limits already have values
// here, but their display bits are off.
TEST(InstrumentPane, NewPaneHasTheDocumentedDefaults) {
    Pane pane;
    EXPECT_EQ(pane.AnzeigeTyp(), Pane::digital);
    EXPECT_TRUE(pane.Zeige(Pane::Name));
    EXPECT_FALSE(pane.Zeige(Pane::Einheit));
    EXPECT_FALSE(pane.Zeige(Pane::ValueNumber));
    // 0x78 joins the bits of both marks and both limits: 0x08 and 0x10 for the upper pair, 0x20
    // and 0x40 for the lower one.
    EXPECT_FALSE(pane.Zeige(Pane::AnzeigeElemente_e(0x78)));
    EXPECT_EQ(pane.RangeMinimum(), 0.0f);
    EXPECT_EQ(pane.RangeMaximum(), 100.0f);
    EXPECT_EQ(pane.UpperMarkValue(), 70.0f);
    EXPECT_EQ(pane.LowerMarkValue(), 30.0f);
    EXPECT_EQ(pane.UpperLimitValue(), 90.0f);
    EXPECT_EQ(pane.LowerLimitValue(), 10.0f);
    EXPECT_EQ(pane.ColourScheme(), 0);
    EXPECT_EQ(pane.Digits(), 4u);
    EXPECT_EQ(pane.Decimals(), 2u);
    EXPECT_EQ(pane.PrefixIndex(), 2);
    EXPECT_FALSE(pane.WertOK());
    EXPECT_TRUE(pane.Direct3DVerwenden());
    EXPECT_FALSE(pane.IsDraggablePane());
    // The pane holds one indicator per display type; the current one is a pointer into that set
    // and no separate object.
    EXPECT_EQ(pane.CurrentIndicator(), pane.Anzeiger(Pane::digital));
    EXPECT_TRUE(pane.IsInstantDisplay());
    // Every indicator got the whole state.
    for (int type = 0; type < Pane::kDisplayTypeCount; ++type) {
        // 1 is the name bit alone. Indicators keep marks and limits as fractions of the range:
        // with 0 to 100 the upper mark 70 becomes 0.7 and the lower limit 10 becomes 0.1.
        EXPECT_EQ(pane.Anzeiger(type)->DisplayFlags, 1u);
        EXPECT_FLOAT_EQ(pane.Anzeiger(type)->UpperMark(), 0.7f);
        EXPECT_FLOAT_EQ(pane.Anzeiger(type)->LowerLimit(), 0.1f);
    }
    EXPECT_EQ(pane.Zeige(Pane::AnzeigeElemente_e(0x18)), false);
    pane.GrenzeSetzen(90, true, false);
    // A mask of several bits answers true as soon as one of them is set: only the limit was
    // switched on, the mark was not.
    EXPECT_TRUE(pane.Zeige(Pane::AnzeigeElemente_e(0x18)));
}

// NeueWerte takes the value, then the minimum and the maximum of the trail. The trail is a mode
// that the next call of NeuerWert or KeinWert ends.
TEST(InstrumentPane, TrailingMarkersLastUntilASingleValueOrNoValue) {
    Pane pane(Pane::trend);
    CWertAnzeigerBasis& trend = *pane.CurrentIndicator();
    EXPECT_FALSE(pane.IsInstantDisplay());
    pane.NeueWerte(50, 40, 60);
    EXPECT_TRUE(pane.IsThreeValueMode());
    EXPECT_TRUE(trend.IsTrailShown());
    // The trail is handed on as a fraction of the range as well: 40 of 0 to 100 is 0.4.
    EXPECT_FLOAT_EQ(trend.TrailMinimum(), 0.4f);
    pane.NeuerWert(55);
    EXPECT_FALSE(pane.IsThreeValueMode());
    EXPECT_FALSE(trend.IsTrailShown());
    EXPECT_TRUE(pane.WertOK());
    // Enters the three-value mode again, so that KeinWert has a trail to remove.
    pane.NeueWerte(50, 40, 60);
    pane.KeinWert();
    EXPECT_FALSE(pane.IsThreeValueMode());
    EXPECT_FALSE(trend.IsTrailShown());
    EXPECT_FALSE(pane.WertOK());
    // Without a value Wert() gives 0, which is also a possible reading; WertOK() tells the two
    // apart.
    EXPECT_EQ(pane.Wert(), 0.0f);
}

// NaN and both infinities must act like KeinWert, whichever of the two entry points they come
// through.
TEST(InstrumentPane, AValueThatIsNoNumberShowsAsNone) {
    float const inf = std::numeric_limits<float>::infinity();
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
        for (bool three : {false, true}) {
            Pane pane(Pane::trend);
            pane.GrenzeSetzen(90, true, false);
            // A good value goes first. A new pane has no value either, so without this step the
            // checks below would pass even if the bad value were ignored.
            pane.NeueWerte(50, 40, 60);
            ASSERT_TRUE(pane.WertOK());
            // In the three-value call just the value is bad. The trail of 40 to 60 is valid, yet
            // it has to go too.
            if (three)
                pane.NeueWerte(bad, 40, 60);
            else
                pane.NeuerWert(bad);
            EXPECT_FALSE(pane.WertOK()) << bad << " " << three;
            EXPECT_EQ(pane.Wert(), 0.0f) << bad << " " << three;
            EXPECT_FALSE(pane.IsThreeValueMode()) << bad << " " << three;
            EXPECT_FALSE(pane.CurrentIndicator()->IsTrailShown()) << bad << " " << three;
            // The bad value must leave nothing behind: the next good one shows normally.
            pane.NeuerWert(55);
            EXPECT_TRUE(pane.WertOK());
            EXPECT_EQ(pane.Wert(), 55.0f);
        }
    }
}

TEST(InstrumentPane, RpmBecomeHzByTheFactorOfTheDisplay) {
    Pane pane;
    pane.SetHzFromRpm(true);
    pane.EinheitSetzen(CMeasuringUnit(CMeasuringUnit::muRpm, 0, 1, 1.0f, 0));
    // The pane remembers that its source unit is rpm and at the same time reports hertz as the
    // unit it displays.
    EXPECT_TRUE(pane.IsUnitRpm());
    EXPECT_TRUE(pane.MeasuringUnit() == CMeasuringUnit::muHertz);
    // numpy: float32(3000) * float32(0.0166667) = 50.0000992 (not 50).
    pane.NeuerWert(3000);
    // Dividing 3000 by 60 would give exactly 50, so this check pins the rounded factor. Floats
    // near 50 lie about 0.000004 apart, which leaves a single float within the tolerance of the
    // next line.
    EXPECT_NE(pane.Wert(), 50.0f);
    EXPECT_NEAR(pane.Wert(), 50.0000992f, 1e-6f);
    // The three-value call has to convert the value by the same factor.
    pane.NeueWerte(3000, 10, 20);
    EXPECT_NEAR(pane.Wert(), 50.0000992f, 1e-6f);
}

TEST(InstrumentPane, ANewRangeRenormalisesMarksAndLimits) {
    Pane pane(Pane::bar);
    // Marks and limits keep their values in units, and their fractions are worked out again: the
    // upper limit is 90 / 200 = 0.45, the lower mark 30 / 200 = 0.15. The indicators not shown at
    // the moment must follow too, or a later change of type would draw old positions.
    pane.WertebereichSetzen(0, 200, false);
    for (int type = 0; type < Pane::kDisplayTypeCount; ++type) {
        EXPECT_FLOAT_EQ(pane.Anzeiger(type)->UpperLimit(), 0.45f);
        EXPECT_FLOAT_EQ(pane.Anzeiger(type)->LowerMark(), 0.15f);
    }
    // A range of no width must not lead to a division by zero. The scale falls back to 1, so the
    // upper mark becomes (70 - 5) * 1 = 65.
    pane.WertebereichSetzen(5, 5, false);
    EXPECT_EQ(pane.RangeScale(), 1.0f);
    EXPECT_EQ(pane.Anzeiger(Pane::bar)->RangeScaling, 1.0f);
    EXPECT_FLOAT_EQ(pane.Anzeiger(Pane::bar)->UpperMark(), 65.0f);
}

// Settings the dialog hands over, in the dialog's fields.
void FillDialog(CAnalogAnzeigerDialog& d, int type) {
    // Writes the fields directly, with no dialog window open; Apply then takes them from there.
    // The lower mark and lower limit are not filled in, which lets the tests see whether Apply
    // leaves them alone.
    d.m_displayType = type;
    d.m_colourScheme = 4;
    d.m_digits = 5;
    d.m_decimals = 1;
    d.m_prefix = 3;
    d.m_rangeMin = -50;
    d.m_rangeMax = 50;
    d.m_limit = 40;
    d.m_limitActive = 1;
    d.m_mark = 25;
    d.m_markActive = 1;
    d.m_showName = 1;
    d.m_showUnit = 0;
    d.m_showValue = 1;
}

TEST(InstrumentPane, ATypeChangeInTheDialogKeepsRangeMarksFormatAndScheme) {
    Pane pane(Pane::bar);
    // Set at the pane and not through the dialog, so it must outlive both calls of Apply.
    pane.GrenzeUntenSetzen(-45, true, false);
    CAnalogAnzeigerDialog& dialog = pane.SettingsDialog();
    // Loads the pane's state first, so that fields FillDialog does not touch hold the pane's own
    // values and no left-overs.
    dialog.FillFromPane();
    FillDialog(dialog, Pane::bar);
    dialog.Apply();
    // Only the type differs in the second Apply. The hand indicator was not the current one during
    // the first, and still must show everything set then.
    dialog.m_displayType = Pane::hand;
    dialog.Apply();
    EXPECT_EQ(pane.AnzeigeTyp(), Pane::hand);
    CWertAnzeigerBasis& pointer = *pane.CurrentIndicator();
    EXPECT_EQ(&pointer, pane.Anzeiger(Pane::hand));
    EXPECT_EQ(pointer.Schema(), 4);
    // The range is now -50 to 50, so the limit 40 lies at (40 + 50) / 100 = 0.9, the mark 25 at
    // 0.75 and the lower limit -45 at 0.05.
    EXPECT_FLOAT_EQ(pointer.UpperLimit(), 0.9f);
    EXPECT_FLOAT_EQ(pointer.UpperMark(), 0.75f);
    EXPECT_FLOAT_EQ(pointer.LowerLimit(), 0.05f);
    // Name, value, upper mark and upper limit come from the dialog; 0x40 is the lower limit set at
    // the pane.
    EXPECT_EQ(pointer.DisplayFlags, unsigned(0x01 | 0x04 | 0x08 | 0x10 | 0x40));
    EXPECT_EQ(pointer.PrefixText(), CString(L"m"));
    // With the prefix "m" the value 0.5 is shown as 500.0, five characters that two leading blanks
    // fill up to the field of 7.
    pointer.WertSetzen(0.5f, true);
    EXPECT_EQ(pointer.ValueText(), CString(L"  500.0"));  // 5 digits, 1 decimal: a field of 7
}

TEST(InstrumentPane, WithTheExternalDialogOkChangesNoRangeMarkOrBox) {
    Pane pane(Pane::column, true, false, false);
    // Has to come before FillFromPane, which copies the mode into the dialog's m_external.
    pane.ExternerEinstellDialog(true);
    pane.MarkeUntenSetzen(20, true, false);
    CAnalogAnzeigerDialog& dialog = pane.SettingsDialog();
    dialog.FillFromPane();
    EXPECT_TRUE(dialog.m_external);
    // Asks for a range of -50 to 50, limit 40, mark 25 and a visible value. In the external mode
    // none of these may reach the pane, while the name and the colour scheme do.
    FillDialog(dialog, Pane::column);
    dialog.m_name = L"Torque";
    dialog.Apply();
    EXPECT_EQ(pane.RangeMinimum(), 0.0f);
    EXPECT_EQ(pane.RangeMaximum(), 100.0f);
    EXPECT_EQ(pane.UpperLimitValue(), 90.0f);
    EXPECT_EQ(pane.UpperMarkValue(), 70.0f);
    // Name and lower mark, just as before Apply; the ticked value, mark and limit boxes added no
    // bits.
    EXPECT_EQ(pane.DisplayFlags(), 0x01 | 0x20);
    EXPECT_EQ(pane.Names(), CString(L"Torque"));
    EXPECT_EQ(pane.ColourScheme(), 4);
}

TEST(InstrumentPane, OkWithNameCheckedKeepsTheLowerBits) {
    Pane pane;
    pane.MarkeUntenSetzen(20, true, false);
    pane.GrenzeUntenSetzen(5, true, false);
    CAnalogAnzeigerDialog& dialog = pane.SettingsDialog();
    dialog.FillFromPane();
    // Nothing was edited, so Apply must give back the same flags. The bits of the lower mark and
    // lower limit have to be carried over when the flags are put together from the boxes.
    dialog.Apply();
    EXPECT_EQ(pane.DisplayFlags(), 0x01 | 0x20 | 0x40);
}

// Returns the same sea on each call, emptied anew: a second call within a test would drop what the
// first part had stored.
CResourceSea& EmptySea() {
    // Built at the first call, thus inside a running test and after the global environment has set
    // up the seas.
    static CResourceSea sea;
    sea.PurgeDataBase();
    return sea;
}

TEST(InstrumentPane, SettingsGoToTheSeaAndComeBack) {
    CResourceSea& sea = EmptySea();
    Pane pane(Pane::bar, true, false, true);
    pane.NamenSetzen(L"Oil pressure");
    pane.SetHzFromRpm(true);
    pane.FarbschemaSetzen(5);
    pane.WertebereichSetzen(-20, 180, false);
    pane.MarkeSetzen(120, true, false);
    pane.GrenzeSetzen(150, true, false);
    // Switched off but given a value. Both numbers must be stored all the same, so that they are
    // there when the user switches them on again.
    pane.MarkeUntenSetzen(5, false, false);
    pane.GrenzeUntenSetzen(-10, false, false);
    CAnalogAnzeigerDialog& dialog = pane.SettingsDialog();
    dialog.FillFromPane();
    // Number format, prefix and behaviour go in through the dialog's fields in this test.
    dialog.m_digits = 6;
    dialog.m_decimals = 3;
    dialog.m_prefix = 1;
    dialog.m_behaviour = 2;
    dialog.Apply();
    pane.EinstellungenSpeichern(&sea, L"Dial");

    platform::testing::TempFolder folder;
    // The file is for the Python reader alone; the second pane below loads from the sea in memory.
    auto const file = folder / "sonvara-instrument-pane.sea";
    sea.SaveAs(file.wstring().c_str());
    EXPECT_EQ(RunPython("check_instrument_settings.py", file.string()), "ok\n");

    // Starts with the defaults, digital and 0 to 100, so the values found below must come from the
    // sea.
    Pane loaded;
    loaded.EinstellungenLaden(&sea, L"Dial");
    EXPECT_EQ(loaded.AnzeigeTyp(), Pane::bar);
    EXPECT_EQ(loaded.ColourScheme(), 5);
    EXPECT_EQ(loaded.Digits(), 6u);
    EXPECT_EQ(loaded.Decimals(), 3u);
    EXPECT_EQ(loaded.PrefixIndex(), 1);
    EXPECT_EQ(loaded.Names(), CString(L"Oil pressure"));
    EXPECT_TRUE(loaded.IsHzFromRpm());
    EXPECT_EQ(loaded.AnzeigeVerhalten(), 2);
    // 29 = 1 + 4 + 8 + 16: name, value, upper mark and upper limit. The lower pair stays off
    // although its values were loaded.
    EXPECT_EQ(loaded.DisplayFlags(), 29);
    EXPECT_EQ(loaded.RangeMinimum(), -20.0f);
    EXPECT_EQ(loaded.RangeMaximum(), 180.0f);
    EXPECT_EQ(loaded.UpperMarkValue(), 120.0f);
    EXPECT_EQ(loaded.UpperLimitValue(), 150.0f);
    EXPECT_EQ(loaded.LowerMarkValue(), 5.0f);
    EXPECT_EQ(loaded.LowerLimitValue(), -10.0f);
    EXPECT_EQ(loaded.CurrentIndicator(), loaded.Anzeiger(Pane::bar));
    EXPECT_EQ(loaded.CurrentIndicator()->Name(), CString(L"Oil pressure"));
    // (150 + 20) / 200 = 0.85, so loading also hands the range on to the indicator.
    EXPECT_FLOAT_EQ(loaded.CurrentIndicator()->UpperLimit(), 0.85f);
    EXPECT_EQ(loaded.CurrentIndicator()->Schema(), 5);
}

TEST(InstrumentPane, BadTypeAndSchemeInASeaAreNotUsedAsIndices) {
    CResourceSea& sea = EmptySea();
    // The pane keeps scheme as it was read, while drawnScheme is what the indicator may really
    // use.
    struct Fall {
        wchar_t const* items;
        int type;
        int scheme;
        int drawnScheme;
    };
    // An unusable type leaves the pane at trend. A scheme out of range is kept as a number but
    // drawn as 0, such as 7 or -5. Text that is no number changes nothing, so "x y" leaves trend
    // and scheme 3.
    Fall const cases[] = {{L"6 2", Pane::trend, 2, 2},
                          {L"-1 7", Pane::trend, 7, 0},
                          {L"1000000 -5", Pane::trend, -5, 0},
                          {L"x y", Pane::trend, 3, 3}};
    for (Fall const& c : cases) {
        Pane pane(Pane::trend);
        pane.FarbschemaSetzen(3);
        CResourceEntry* entry = sea.CreateEntry(L"Bad-Aussehen", 0);
        ASSERT_NE(entry, nullptr);
        CString const text(c.items);
        // Writes the two parts of the entry by hand, past the pane's own saving: "-1 7" becomes
        // "-1" as part 0, the type, and "7" as part 1, the scheme.
        entry->WertNeuSetzen(text.Left(text.Find(L' ')), 0);
        entry->WertNeuSetzen(text.Mid(text.Find(L' ') + 1), 1);
        pane.EinstellungenLaden(&sea, L"Bad");
        EXPECT_EQ(pane.AnzeigeTyp(), c.type) << c.items;
        EXPECT_EQ(pane.ColourScheme(), c.scheme) << c.items;
        EXPECT_EQ(pane.CurrentIndicator(), pane.Anzeiger(c.type));
        EXPECT_EQ(pane.CurrentIndicator()->Schema(), c.drawnScheme) << c.items;
        pane.EinstellungenSpeichern(&sea, L"Bad");
        // Saving writes the number that was read and not the 0 that was drawn. The default 99
        // would show up if the part were absent.
        EXPECT_EQ(sea.LookupGetInt(L"Bad-Aussehen", 1, 99), c.scheme) << c.items;
        sea.Delete(L"Bad-Aussehen");
    }
}

TEST(InstrumentPane, TheDrawingChoiceDefaultsByKindOfPane) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    ASSERT_NE(application, nullptr);
    // Both keys live in the application sea shared by the tests; an entry left there would hide
    // the defaults.
    application->Delete(L"Instruments-UseDirectDraw");
    application->Delete(L"Instruments(draggable)-UseDirectDraw");
    CResourceSea& sea = EmptySea();
    Pane plain;
    // Turned off first, so that true afterwards is the work of loading and not the pane's initial
    // state.
    plain.UseDirectDraw(false);
    plain.EinstellungenLaden(&sea, L"None");
    EXPECT_TRUE(plain.Direct3DVerwenden());
    Pane draggable;
    // Must be set before loading, because the kind of pane decides which key and which default are
    // used.
    draggable.SetDraggable(true);
    draggable.EinstellungenLaden(&sea, L"None");
    EXPECT_FALSE(draggable.Direct3DVerwenden());
    // A stored choice goes before the default of false for draggable panes.
    application->LookupSetBool(L"Instruments(draggable)-UseDirectDraw", true, 0);
    draggable.EinstellungenLaden(&sea, L"None");
    EXPECT_TRUE(draggable.Direct3DVerwenden());
    application->Delete(L"Instruments(draggable)-UseDirectDraw");
}

TEST(InstrumentPane, TheTrendAdvancesPerValueNotPerPaint) {
    instrumenttest::Canvas canvas(200, 150);
    Pane pane(Pane::trend);
    auto& trend = static_cast<CWertAnzeigerVerlauf&>(*pane.CurrentIndicator());
    pane.NeuerWert(10);
    pane.NeuerWert(20);
    // Painting may happen at any time, for instance when a window is uncovered; five paints must
    // leave the two stored values as they are.
    for (int paint = 0; paint < 5; ++paint)
        instrumenttest::Draw(pane, canvas);
    EXPECT_EQ(trend.ValidValueCount(), 2u);
    // A gap empties the trend, so the next value starts again at a count of 1.
    pane.KeinWert();
    EXPECT_EQ(trend.ValidValueCount(), 0u);
    pane.NeuerWert(30);
    EXPECT_EQ(trend.ValidValueCount(), 1u);
}

}  // namespace
