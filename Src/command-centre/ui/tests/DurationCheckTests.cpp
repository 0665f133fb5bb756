// The command centre's test-duration check: the learned reference of a step, the measured times,
// the key in the application sea, and its window on Qt's offscreen platform, pictured to a PNG;
// then the check inside a headless centre, opened from the context menu and fed by a run.

#include "CentreRig.h"

#include "command-centre/centre/TestDurationCheck.h"
#include "command-centre/ui/PruefzeitUeberwachungDlg.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using pluvettest::CentreRig;

// Steps 1 to 3; the duration quantity (instrument 20000, parameter 7) is parameterised for
// steps 1 and 2.
char const kDurationLake[] = "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
                             "<TMode>: {\n\t1 \"Run up\"\n\t2 Coast\n\t3 Idle\n}\n"
                             "<TInstrument>: {\n\t20000 Duration\n}\n"
                             "<TIpParamAndStore>: {\n\t1 20000 -1 -1 7 -1 12 0 0 0 0\n"
                             "\t2 20000 -1 -1 7 -1 12 0 0 0 0\n}\n";

// Lake, value store registration and application sea outlive a single test, so SetUp puts them
// into a known state and TearDown undoes it. A test that leaves an entry behind would change what
// the next one finds.
class PluvetDurationCheck : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // A key left in the sea would make the later check that Abbruch writes nothing fail, so
        // the entry goes before the test as well as after it.
        CSeaBase::ApplicationSea()->Delete(CPruefzeitUeberwachung::kKeyName);
        std::string const path = (m_folder.Path() / "duration.lake").string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the lake reads it. Binary mode keeps the BOM and the bare line feeds as written.
        std::ofstream(path, std::ios::binary) << kDurationLake;
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(path.c_str())));
        ASSERT_TRUE(m_tables.ReadTablesFromCandidateLake());
        // The store is registered by address and stays owned by the fixture.
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
        // Instrument 20000 and parameter 7 match the two parameter rows of the lake text. The step
        // slot stays -1 because the step is supplied per lookup.
        m_check.SetKey(CClavis(-1, 20000, -1, -1, 7, -1));
    }
    void TearDown() override {
        // Members are destroyed only after TearDown, so releasing here drops the registration
        // while m_values still exists.
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        CSeaBase::ApplicationSea()->Delete(CPruefzeitUeberwachung::kKeyName);
        m_tables.PurgeTables();
        CParameterLake::Lake().clear();
    }
    // A stored single value of the step's duration quantity with the learned mean.
    void Learned(int step, float reference) {
        QEvStoreSValue const value(reference, 0.0f, QVInstrumentParam::evalNone, 0.0f, reference);
        m_values.InsertSValue(QClavis(step, 20000, -1, -1, 7, -1), value, CMeasuringUnit(), 1);
    }

    platform::testing::TempFolder m_folder;
    CQtParamInstance m_tables;
    CQEvValueStore m_values;
    CPruefzeitUeberwachung m_check;
};

// A reference needs both a parameter row and a stored value; the four cases cover each combination
// of the two.
TEST_F(PluvetDurationCheck, ReferenceIsTheLearnedMeanOfAParameterisedStoredStep) {
    Learned(1, 10.0f);
    Learned(3, 4.0f);
    struct Case {
        int step;
        bool found;
        float seconds;
    } const cases[] = {
        {1, true, 10.0f},   // parameterised and stored
        {2, false, -7.0f},  // parameterised, nothing stored
        {3, false, -7.0f},  // stored, not parameterised
        {4, false, -7.0f},  // neither
    };
    for (Case const& c : cases) {
        // -7 is a marker no case stores. Finding it again after a failed lookup proves that
        // Reference leaves its output alone when it returns false.
        float seconds = -7.0f;
        EXPECT_EQ(m_check.Reference(c.step, seconds), c.found) << c.step;
        EXPECT_EQ(seconds, c.seconds) << c.step;
    }
    // Step 1 was found in the loop above, so the failure below can only come from the released
    // store.
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    float seconds = -7.0f;
    EXPECT_FALSE(m_check.Reference(1, seconds)) << "no value store";
}

TEST_F(PluvetDurationCheck, DurationsAreReplacedAndClearedToMinusOne) {
    // Step 2 is recorded twice, so 4.5 has to replace 3.5 and not be added to it or kept beside
    // it.
    m_check.Record(2, 3.5f);
    m_check.Record(1, 1.0f);
    m_check.Record(2, 4.5f);
    EXPECT_EQ(m_check.Durations(), (std::map<int, float>{{1, 1.0f}, {2, 4.5f}}));
    m_check.ClearDurations();
    EXPECT_EQ(m_check.Durations(), (std::map<int, float>{{1, -1.0f}, {2, -1.0f}})) << "the steps stay";
}

TEST_F(PluvetDurationCheck, KeyGoesToTheApplicationSeaAndBack) {
    // The slots after the step hold five different numbers, so a mixed-up order in writing or
    // reading would show.
    m_check.SetKey(CClavis(-1, 20000, 2, 5, 7, 3));
    m_check.LookupKey(lookup::write);
    // Index 3 counts from zero: in -1, 20000, 2, 5, 7, 3 it is the 5.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Pr\u00fcfzeit\u00dcberwachungsClavis", 3, 0), 5);
    CPruefzeitUeberwachung other;
    other.LookupKey(lookup::read);
    EXPECT_EQ(other.Key(), CClavis(-1, 20000, 2, 5, 7, 3));
    // StepKey fills in the first slot only; the other five come from the key just read.
    EXPECT_EQ(other.StepKey(4), CClavis(4, 20000, 2, 5, 7, 3));
}

TEST_F(PluvetDurationCheck, WindowShowsMeasuredAndRedReferenceAndKeepsTheKeyOnOk) {
    Learned(1, 10.0f);
    Learned(2, 20.0f);
    // Instrument 1 is deliberately not the duration instrument, so the check after opening can
    // show that the window replaces it with 20000.
    m_check.SetKey(CClavis(-1, 1, -1, -1, 7, -1));
    m_check.Record(1, 12.5f);
    m_check.Record(3, 2.0f);
    CPruefzeitUeberwachungDlg window(m_check);
    window.Open();
    ASSERT_TRUE(window.Opened());
    ASSERT_TRUE(window.IsWindow());
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Pr\u00fcfzeit-\u00dcberwachung"));
    EXPECT_EQ(m_check.Key().Instrument(), CPruefzeitUeberwachung::kDurationInstrument) << "set as it opened";
    // 0x3E is binary 111110: bit 0 is hidden and the other five are visible.
    EXPECT_EQ(window.KeyControl().get_visible_mask(), std::bitset<6>(0x3E));
    // 0x23 is binary 100011, so bits 0, 1 and 5 must be read-only. The mask leaves bits 2 to 4
    // untested.
    EXPECT_EQ(window.KeyControl().get_readonly_mask() & std::bitset<6>(0x23), std::bitset<6>(0x23));

    CXListCtrl& list = window.List();
    // Rows follow the measured times, not the references: step 2 has a reference of 20 but no time
    // yet, so only steps 1 and 3 appear.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"Run up"));
    EXPECT_EQ(list.GetItemText(0, 1), CString(L" 12.5"));
    EXPECT_EQ(list.GetItemText(0, 2), CString(L" 10.0"));
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(list.GetItemColors(0, 2, text, back));
    // 12.5 measured against 10.0 learned turns the reference cell red.
    EXPECT_EQ(back, RGB(255, 0, 0)) << "longer than its reference";
    EXPECT_EQ(text, RGB(0, 0, 0));
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"Idle"));
    EXPECT_EQ(list.GetItemText(1, 2), CString()) << "no reference";
    ASSERT_TRUE(list.GetItemColors(1, 2, text, back));
    EXPECT_NE(back, RGB(255, 0, 0));
    int key[8] = {};
    ASSERT_TRUE(list.GetItemClavis(0, key));
    EXPECT_EQ(key[0], 1);
    EXPECT_EQ(key[1], 20000);

    // A new step gets its row; a step under its reference is not red.
    m_check.Record(2, 19.0f);
    // The row is expected without reopening the window or pumping messages. It lands at index 2,
    // after step 3, so new rows are appended and not sorted by step.
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(2, 1), CString(L" 19.0"));
    EXPECT_EQ(list.GetItemText(2, 2), CString(L" 20.0"));
    ASSERT_TRUE(list.GetItemColors(2, 2, text, back));
    EXPECT_NE(back, RGB(255, 0, 0));
    EXPECT_GT(facettatest::RenderPicture(window, "pluvet-duration-check.png"), 2000u);

    // A new object: the rows stay with -1.
    m_check.ClearDurations();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 1), CString(L" -1.0"));
    ASSERT_TRUE(list.GetItemColors(0, 2, text, back));
    // -1 lies below the reference of 10, so the red from 12.5 has to go.
    EXPECT_NE(back, RGB(255, 0, 0));

    // Opened again: the same window.
    HWND const hwnd = window.GetSafeHwnd();
    window.Open();
    EXPECT_EQ(window.GetSafeHwnd(), hwnd);

    // Abbruch keeps the sea as it was; OK writes the key shown.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(window.Opened());
    // SetUp deleted the entry, so finding none means that neither opening nor cancelling wrote the
    // key.
    EXPECT_EQ(CSeaBase::ApplicationSea()->FindEntry(CPruefzeitUeberwachung::kKeyName), nullptr);
    m_check.Record(1, 1.0f);  // no window: nothing to show
    window.Open();
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(window.Opened());
    CPruefzeitUeberwachung stored;
    stored.LookupKey(lookup::read);
    // The test set instrument 1, so 20000 here shows that OK stores the key as corrected on
    // opening.
    EXPECT_EQ(stored.Key().Instrument(), 20000);
    EXPECT_EQ(stored.Key().Parameter(), 7);
}

TEST(PluvetDurationCheckCentre, MenuOpensTheWindowAndARunFeedsIt) {
    facettatest::StartWindowsAndSeas();
    CentreRig rig(false);
    ASSERT_EQ(rig.Flow(1, L"GBX-200"), 1);
    ASSERT_TRUE(rig.Settle());
    // The step number is looked up by name once the first flow has settled, so the test does not
    // depend on how the rig numbers its steps.
    int const step = rig.centre->ParamInstance().ModeId(L"Run1");
    ASSERT_EQ(rig.Flow(3, L"Run1"), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(rig.Flow(4), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(rig.Flow(5), 1);
    ASSERT_TRUE(rig.Settle());
    auto const& durations = rig.centre->DurationCheck().Durations();
    ASSERT_EQ(durations.count(step), 1u) << "the measured time of the step";
    // The real time varies from run to run. Zero or more is enough to tell a measurement from the
    // -1 of a cleared step.
    EXPECT_GE(durations.at(step), 0.0f);

    rig.centre->ProcessContextMenu(1);
    platform::ui::PumpPending();
    CPruefzeitUeberwachungDlg* window = CentreDurationCheck(*rig.centre);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Opened());
    // The window opens after the run, so this row comes from a time the check already held.
    ASSERT_EQ(window->List().GetItemCount(), 1);

    // A new object clears the times; the row stays.
    ASSERT_EQ(rig.Flow(1, L"GBX-200"), 1);
    ASSERT_TRUE(rig.Settle());
    // at() throws for a missing step, so this also proves that clearing kept the entry.
    EXPECT_EQ(rig.centre->DurationCheck().Durations().at(step), -1.0f);
    EXPECT_EQ(window->List().GetItemText(0, 1), CString(L" -1.0"));
    window->Close();
}

}  // namespace
