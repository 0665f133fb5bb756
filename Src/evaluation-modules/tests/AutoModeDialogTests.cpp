// What the automatic mode activator's dialogs hold and decide: the status texts after the
// module's display packets, the settings dialog's seconds and blocks, its cell edits (a minimum
// above the maximum swapped), its rows, its Apply and the controls locked while a test object is
// inserted.

#include "ShiftTestSupport.h"

#include "evaluation-modules/AutoModeDialogs.h"

namespace {

using namespace shifttest;

// Feeds torque and temperature to one activator module built in the test tree and reads back what
// its two dialogs hold. Settings travel from the module into the settings dialog, are changed
// there as cell edits or as a record of edits, and reach the module again only through Apply.
// While a test object is inserted the settings dialog is locked and refuses those changes, so a
// test that edits either builds without inserting or unlocks the dialog by hand.
class AutoDialogTest : public ShiftTree {
protected:
    void BuildActivator(bool insert = true) {
        Build(L"CAutoModeActivator", {{L"M-DwellBlocks", L"1 0"}, {L"M-PhysGangErmitteln", L"0 -1 -1 -1 -1 0.05 2"}},
              insert);
    }
    // Call only after BuildActivator: the cast is dereferenced unchecked, so Module() must already
    // be the activator.
    CAutoModeActivator& Activator() { return *dynamic_cast<CAutoModeActivator*>(Module()); }
    void Feed(float torque, float temperature) { SendControlValues(torque, temperature); }
};

TEST_F(AutoDialogTest, SecondsAndBlocksAtFiftyMillisecondsABlock) {
    BuildActivator();
    Feed(10.0f, 30.0f);
    CAutoModeActivatorDlg status(Activator());
    CAutoModeSettingsDlg& settings = status.OpenSettings();
    EXPECT_FLOAT_EQ(Activator().BlockDuration(), 0.05f);
    EXPECT_EQ(settings.DwellText(), CString(L"0.05")) << "one dwell block";
    // 0.12 / 0.05 is 2.4, plus 0.9 is 3.3, cut to 3: a remainder of more than a tenth of a block
    // counts as a whole block.
    EXPECT_EQ(settings.BlocksOf(0.12f), 3) << "trunc(0.12 / 0.05 + 0.9)";
    EXPECT_EQ(settings.BlocksOf(NAN), -1);
    // BuildActivator inserted a test object, and Apply returns false while the dialog is locked.
    settings.SetLocked(false);
    CAutoModeSettingsDlg::Edits edits = settings.CurrentEdits();
    edits.dwellSeconds = 0.12f;
    edits.lookAheadSeconds = 1000.0f;  // beyond the reservoir: the edit takes it, the module cuts it
    edits.hysteresisPercent = 150.0f;
    ASSERT_TRUE(settings.Apply(edits));
    CAutoModeActivator::Settings const applied = Activator().CurrentSettings();
    EXPECT_EQ(applied.dwellBlocks, 3);
    // 1000 s at 0.05 s a block are 20000 blocks, so the settings still hold the request in full.
    EXPECT_EQ(applied.lookAhead, 20000);
    EXPECT_FLOAT_EQ(applied.hysteresis, 0.99f) << "the percent is limited to 99";
}

TEST_F(AutoDialogTest, CellEditsSwapAMinimumAboveTheMaximum) {
    BuildActivator(false);
    CAutoModeSettingsDlg settings(Activator());
    settings.Load();
    ASSERT_FALSE(settings.Locked());
    unsigned const rows = [&] {
        unsigned n = 0;
        for (unsigned i = 0; i < 16; ++i)
            n += settings.Dimensions().is_def(i) ? 1 : 0;
        return n;
    }();
    ASSERT_EQ(rows, 2u) << "the lake's two dimensions";
    // The range ended at 100, so a start of 150 lies above it: 100 becomes the minimum and 150 the
    // maximum.
    EXPECT_TRUE(settings.EditCell(0, CAutoModeSettingsDlg::col_start, 150.0f));
    EXPECT_FLOAT_EQ(settings.Settings().ranges[0].minimum, 100.0f);
    EXPECT_FLOAT_EQ(settings.Settings().ranges[0].maximum, 150.0f) << "swapped";
    EXPECT_FALSE(settings.EditCell(0, CAutoModeSettingsDlg::col_row, 1.0f));
    EXPECT_FALSE(settings.EditCell(0, CAutoModeSettingsDlg::col_end, NAN));
    // True here means the edit was taken as handled, not that a value changed: the width stays 10.
    EXPECT_TRUE(settings.EditCell(1, CAutoModeSettingsDlg::col_step, -2.0f)) << "a width not above 0 is left";
    EXPECT_FLOAT_EQ(settings.Settings().ranges[1].width, 10.0f);
    EXPECT_TRUE(settings.EditCell(1, CAutoModeSettingsDlg::col_step, 4.0f));
    // The inverse is stored beside the width and has to follow each accepted edit, here 1 / 4.
    EXPECT_FLOAT_EQ(settings.Settings().ranges[1].inverseWidth, 0.25f);
    // Rows: add at the first free slot, move, remove down to one.
    EXPECT_TRUE(settings.AddDimension(40));
    // Slots 0 and 1 hold the lake's dimensions, so the new id lands in slot 2.
    EXPECT_EQ(settings.Dimensions().idx2id(2), 40);
    EXPECT_FLOAT_EQ(settings.Settings().ranges[2].maximum, 10.0f);
    // Moving up exchanges the row with the one before it: 40 goes to slot 1 and 46 to slot 2.
    EXPECT_TRUE(settings.MoveRow(2, true));
    EXPECT_EQ(settings.Dimensions().idx2id(1), 40);
    EXPECT_EQ(settings.Dimensions().idx2id(2), 46);
    EXPECT_FALSE(settings.MoveRow(0, true));
    EXPECT_FALSE(settings.AddDimension(-1));
    EXPECT_TRUE(settings.RemoveDimension(0));
    EXPECT_TRUE(settings.RemoveDimension(0));
    EXPECT_FALSE(settings.RemoveDimension(0)) << "the last row stays";
}

TEST_F(AutoDialogTest, AnInsertedTestObjectLocksTheControls) {
    BuildActivator();
    Feed(10.0f, 30.0f);
    Pump();
    CAutoModeSettingsDlg settings(Activator());
    settings.Load();
    ASSERT_TRUE(settings.Locked());
    using C = CAutoModeSettingsDlg;
    for (C::control c : {C::ctl_rows, C::ctl_list, C::ctl_ratio, C::ctl_sources, C::ctl_dwell, C::ctl_lookAhead,
                         C::ctl_hysteresis, C::ctl_apply})
        EXPECT_FALSE(settings.Enabled(c)) << c;
    EXPECT_TRUE(settings.Enabled(C::ctl_milestoneNow)) << "a milestone now needs the test object";
    EXPECT_FALSE(settings.EditCell(0, C::col_start, 1.0f));
    EXPECT_FALSE(settings.AddDimension(40));
    C::Edits edits = settings.CurrentEdits();
    edits.dwellSeconds = 1.0f;
    EXPECT_FALSE(settings.Apply(edits));
    // One second would be 20 blocks; the 1 shows that the refused Apply left the module alone.
    EXPECT_EQ(Activator().CurrentSettings().dwellBlocks, 1);
    settings.SetLocked(false);
    EXPECT_FALSE(settings.Enabled(C::ctl_sources)) << "only with the gear from the ratio";
    EXPECT_TRUE(settings.Enabled(C::ctl_apply));
    EXPECT_FALSE(settings.Enabled(C::ctl_milestoneNow));
    // Once unlocked, the minutes follow the milestone switch.
    EXPECT_EQ(settings.Enabled(C::ctl_minutes), settings.Milestones().enabled);
}

TEST_F(AutoDialogTest, TheStatusShowsTheLastDisplay) {
    BuildActivator();
    CAutoModeActivatorDlg status(Activator());
    EXPECT_EQ(status.RatioText(), CString(L"---"));
    EXPECT_EQ(status.DwellText(), CString(L"---"));
    EXPECT_TRUE(status.StepText().IsEmpty());
    // The display has to be shown before the values are fed, since the packets checked below are
    // those of a shown display.
    status.Show();
    for (int i = 0; i < 12; ++i)
        Feed(30.0f, 45.0f);
    Pump();
    ASSERT_GT(Activator().LastDisplay().packets, 0) << "a shown display gets values";
    std::vector<CAutoModeActivatorDlg::Row> const rows = status.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].signal, CString(L"Torque"));
    EXPECT_EQ(rows[0].cell, CString(L"[1]")) << "30 in cells of 25 from 0";
    EXPECT_EQ(rows[1].signal, CString(L"Temperature"));
    EXPECT_EQ(status.DwellText().Right(2), CString(L" s"));
    status.Close();
    EXPECT_FALSE(status.Shown());
}

}  // namespace
