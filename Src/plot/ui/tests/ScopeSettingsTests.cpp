// Scope options and scaling written to a sea file, checked by Python and read back; damaged
// entries are repaired.

#include "plot/tests/PythonRunner.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopeWnd9.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// These tests write scope settings as named entries under the prefix "Rig" in a sea and load them
// into a scope. One test goes the whole way through a file on disk, where a Python script judges
// the file before a second scope reads it. The others load from a sea without entries, or build
// entries by hand, field number by field number, to reach values a scope would not normally write.
// Loading runs in a fixed order and may stop early, so several checks look at fields that must
// have stayed untouched.
class ScopeSettings : public ::testing::Test {
protected:
    CString Path(const char* name) const { return CString((m_dir / name).wstring().c_str()); }
    std::string Narrow(const char* name) const { return (m_dir / name).string(); }

    platform::testing::TempFolder m_dir{"traceon-settings"};
};

}  // namespace

TEST_F(ScopeSettings, WrittenFileHoldsTheEntryTextsAndReadsBack) {
    CnScope scope;
    // 12, 8 and 30 differ from the reset values 10, 6 and 20 expected further down, so a division
    // that is lost on the way cannot pass unnoticed. They are set before the scaling because the
    // step is worked out from them.
    scope.XTeilung = 12;
    scope.YTeilung = 8;
    scope.ZTeilung = 30;
    scope.NulllinieZeichnen = false;
    scope.Hintergrundfarbe = 0x123456;
    scope.Treppen = 1;
    scope.AbsoluteXAchse = true;
    scope.PixelProKurve = 3;
    scope.YDauerAutoscale = true;
    scope.AutoscaleIntervall = 250;
    scope.YMindestBereich = 0.25;
    scope.SetzeYAutoscaleImmerMitNull(true);
    scope.GlobaleYAchse = false;
    // The first argument picks the axis: 1 is x, 2 is y, 4 is z. The range is only a request, as
    // the step is rounded up: 70 over 30 z divisions needs 2.33, becomes 3, and the axis ends at
    // 90.
    scope.SkalierungSetzen(1, -3.2, 9.7);
    scope.SkalierungSetzen(2, 0, 0.07);
    scope.SkalierungSetzen(4, 0, 70);
    // Must follow the scaling calls, since it remembers the scaling as it stands at this moment.
    scope.SkalaMerken();
    // Panes 0 and 2 are on and pane 1 stays off, so flags shifted by one pane would show.
    scope.SetRunningSpectrogram(0, true);
    scope.SetRunningSpectrogram(2, true);
    {
        // The block ends the life of the writing sea before Python and the second sea open the
        // file.
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(Path("scope.sea")));
        scope.EinstellungenSpeichern(&sea, L"Rig");
        sea.SaveAs(Path("scope.sea"));
    }
    EXPECT_EQ("ok\n", RunPython("check_settings.py", Narrow("scope.sea")));

    CResourceSea sea;
    // Create on an existing file takes up its entries; the load below depends on that.
    ASSERT_TRUE(sea.Create(Path("scope.sea")));
    CnScope loaded;
    loaded.EinstellungenLaden(&sea, L"Rig");
    EXPECT_EQ(12, loaded.XTeilung);
    EXPECT_EQ(8, loaded.YTeilung);
    EXPECT_EQ(30, loaded.ZTeilung);
    EXPECT_FALSE(loaded.NulllinieZeichnen);
    EXPECT_EQ(0x123456u, loaded.Hintergrundfarbe);
    EXPECT_EQ(1, loaded.Treppen);
    EXPECT_TRUE(loaded.AbsoluteXAchse);
    EXPECT_EQ(3, loaded.PixelProKurve);
    EXPECT_TRUE(loaded.YDauerAutoscale);
    EXPECT_EQ(250u, loaded.AutoscaleIntervall);
    EXPECT_EQ(0.25, loaded.YMindestBereich);
    EXPECT_TRUE(loaded.YAutoscaleImmerMitNull());
    EXPECT_FALSE(loaded.GlobaleYAchse);
    // Compared with the writing scope instead of -3.2 and 9.7, because rounding the step may move
    // the ends.
    EXPECT_EQ(scope.XSkalaMin, loaded.XSkalaMin);
    EXPECT_EQ(scope.XSkalaMax, loaded.XSkalaMax);
    EXPECT_EQ(scope.YPotenz, loaded.YPotenz);
    EXPECT_EQ(scope.YExponent, loaded.YExponent);
    EXPECT_EQ(scope.YSkalaMax, loaded.YSkalaMax);
    EXPECT_EQ(scope.ZSkalaMax, loaded.ZSkalaMax);
    EXPECT_EQ(90.0, loaded.ZSkalaMax);  // 30 divisions of the stored step 3
    // The loaded y end must also reach the ends kept per pane, even for an index this test sets
    // nowhere.
    EXPECT_EQ(scope.YSkalaMax, loaded.PaneYSkalaMax[7]);
    EXPECT_TRUE(loaded.SkalierungGemerkt);
    EXPECT_EQ(scope.GemerktXMin, loaded.GemerktXMin);
    EXPECT_TRUE(loaded.RunningSpectrogram[0]);
    EXPECT_FALSE(loaded.RunningSpectrogram[1]);
    EXPECT_TRUE(loaded.RunningSpectrogram[2]);
    // The panes themselves show the running spectrogram.
    EXPECT_TRUE(loaded.PaneWindow(0)->IsSpectrogramRunning());
    EXPECT_FALSE(loaded.PaneWindow(1)->IsSpectrogramRunning());
    EXPECT_TRUE(loaded.PaneWindow(2)->IsSpectrogramRunning());
}

TEST_F(ScopeSettings, EmptySeaTurnsTheZeroLineOffAndRemembersTheCurrentScaling) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(Path("empty.sea")));
    CnScope scope;
    // 14 is not the fallback of 10, which shows that loading overwrites the division even without
    // an entry. It also divides 70 evenly into steps of 5.
    scope.XTeilung = 14;
    scope.SkalierungSetzen(1, 0, 70);
    scope.EinstellungenLaden(&sea, L"Rig");
    EXPECT_EQ(10, scope.XTeilung);
    EXPECT_EQ(6, scope.YTeilung);
    EXPECT_EQ(0x501E00u, scope.Hintergrundfarbe);
    EXPECT_EQ(0x646464u, scope.Gitterfarbe);
    EXPECT_FALSE(scope.NulllinieZeichnen);  // the fallback, although a new scope draws it
    // Nothing called SkalaMerken here: without a stored one, the load itself remembers the current
    // scaling.
    EXPECT_TRUE(scope.SkalierungGemerkt);
    EXPECT_EQ(5.0, scope.GemerktXMantisse);  // 14 divisions of 0 ... 70: step 5
    EXPECT_EQ(50.0, scope.XSkalaMax);        // the end follows the reset division of 10
}

TEST_F(ScopeSettings, DamagedEntriesAreRepaired) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(Path("bad.sea")));
    // Fields 0 and 1 are the x and y divisions, 2 the zero line and 3 the background colour. Only
    // the 25 is out of range.
    CResourceEntry* pane = sea.CreateEntry(L"Rig-PaneOptionen", 0);
    pane->SetInt(25, 0);
    pane->SetInt(8, 1);
    pane->SetBool(true, 2);
    pane->SetHex(0x111111, 3);
    CResourceEntry* show = sea.CreateEntry(L"Rig-DarstellOptionen", 0);
    show->SetBool(false, 0);
    show->SetInt(1, 1);
    CResourceEntry* now = sea.CreateEntry(L"Rig-SkalierungAktuell", 0);
    now->SetDouble(0, 0);
    now->SetDouble(0, 1);  // zero x power
    now->SetDouble(1, 2);
    now->SetDouble(0, 3);
    now->SetDouble(-5, 4);  // negative y power
    now->SetDouble(2, 5);

    CnScope scope;
    scope.SkalierungSetzen(1, 0, 70);
    scope.EinstellungenLaden(&sea, L"Rig");
    EXPECT_EQ(10, scope.XTeilung);
    // The stored 8 would be valid by itself, but one bad division resets both, and the background
    // colour with them.
    EXPECT_EQ(6, scope.YTeilung);
    EXPECT_EQ(0x501E00u, scope.Hintergrundfarbe);
    EXPECT_TRUE(scope.NulllinieZeichnen);  // read before the divisions are judged
    // Nothing further is read.
    EXPECT_EQ(0, scope.Treppen);
    EXPECT_TRUE(scope.LegendeSichtbar);
    EXPECT_FALSE(scope.LegendeInPane);
    // Still the step from before the load: 70 over 10 divisions needs 7, which is rounded up to 8.
    EXPECT_EQ(8.0, scope.XMantisse);
    EXPECT_FALSE(scope.SkalierungGemerkt);

    // Divisions the options page allows are taken; zero or negative powers get a floor.
    pane->SetInt(4, 0);
    pane->SetInt(4, 1);
    scope.EinstellungenLaden(&sea, L"Rig");
    EXPECT_EQ(4, scope.XTeilung);
    EXPECT_EQ(4, scope.YTeilung);
    EXPECT_EQ(0x111111u, scope.Hintergrundfarbe);
    EXPECT_EQ(1, scope.Treppen);
    EXPECT_FALSE(scope.LegendeSichtbar);
    EXPECT_TRUE(scope.LegendeInPane);
    // Taken as stored, the powers 0 and -5 would give a zero and a negative step and leave no
    // usable axis.
    EXPECT_GT(scope.XStep(), 0.0);
    EXPECT_GT(scope.YStep(), 0.0);
    EXPECT_GT(scope.XSkalaMax, scope.XSkalaMin);
    EXPECT_GT(scope.GemerktYPotenz, 0.0);

    // No divisions at all: as invalid as too many.
    pane->SetInt(0, 0);
    // Treppen is 1 from the previous load. Storing 0 makes the check below prove that loading
    // stopped before this entry.
    show->SetInt(0, 1);
    scope.EinstellungenLaden(&sea, L"Rig");
    EXPECT_EQ(10, scope.XTeilung);
    EXPECT_EQ(6, scope.YTeilung);
    EXPECT_EQ(1, scope.Treppen);
}

// The z division is the appended ninth field of the z scaling: an entry of an older writer keeps
// the scope's own, one outside the options page's range is reset to the default.
TEST_F(ScopeSettings, ZDivisionsOutsideTheOptionsRangeAreReset) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(Path("z.sea")));
    CResourceEntry* z = sea.CreateEntry(L"Rig-z-Achsen-Skalierung", 0);
    // Fields 1 and 2 give a step of 1 x 2 = 2, so 25 divisions end at 50.
    for (int field = 0; field < 6; ++field)
        z->SetDouble(field == 1 || field == 4 ? 1.0 : field == 2 || field == 5 ? 2.0 : 0.0, field);
    z->SetInt(0, 6);
    z->SetInt(0, 7);
    // 5 and 40 are the outermost valid divisions, 4 and 41 their first invalid neighbours.
    const struct {
        int stored;  // 0: no ninth field
        int expected;
    } cases[] = {{0, 25}, {5, 5}, {40, 40}, {4, 20}, {41, 20}, {-3, 20}};
    // The case without a ninth field has to stay first: all turns share one entry, and field 8
    // remains once it is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored != 0)
            z->SetInt(c.stored, 8);
        CnScope scope;
        // 25 is neither the default 20 nor a stored value, so keeping and resetting can be told
        // apart.
        scope.ZTeilung = 25;
        scope.SkalierungLaden(&sea, L"Rig", false);
        EXPECT_EQ(c.expected, scope.ZTeilung);
        EXPECT_EQ(2.0 * c.expected, scope.ZSkalaMax);  // the end follows the division
    }
}

TEST_F(ScopeSettings, ZeroInclusionLoadedOffClearsTheYInterval) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(Path("auto.sea")));
    CResourceEntry* autoY = sea.CreateEntry(L"Rig-AutoYSkala", 0);
    autoY->SetBool(false, 0);
    autoY->SetInt(1000, 1);
    autoY->SetDouble(1, 2);
    // Field 3 is the zero inclusion; loading it as off is what clears the interval.
    autoY->SetBool(false, 3);
    CnScope scope;
    // Axis 2 is y, which has index 1 in MindestIntervallAktiv.
    scope.SetzeMindestSkalaIntervall(2, true, -4, 4);
    scope.EinstellungenLaden(&sea, L"Rig");
    EXPECT_FALSE(scope.MindestIntervallAktiv[1]);
}
