// The automatic mode activator's settings dialog on the offscreen platform, opened from its
// status dialog in a tree over the shift lake with blocks of 0.05 s: the controls showing the
// module's settings, Apply, OK and Cancel, cell edits and the row buttons, the up-down steps,
// refused input, the gear set at once, and the lock while a test object is in place.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ui/AutoModeWindows.h"
#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/OstrelUiLibrary.h"
#include "evaluation-modules/ui/ShiftNoiseWindows.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using namespace shifttest;
using W = CAutoModeSettingsDlgWindow;
using S = CAutoModeSettingsDlg;

// Runs each test with a fresh module tree and collects message box texts instead of showing them.
// A test calls Open first, since the other helpers need the module it builds, and then drives the
// window by clicks, texts and notifications while comparing the module's settings with the
// dialog's copy.
class SettingsWindow : public ShiftTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ShiftTree::SetUp();
        // The hook records the text and answers with the default button, so no test waits for a
        // user. It captures this fixture and must therefore be removed before the fixture is
        // destroyed.
        previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back(text);
            return platform::DefaultMessageBoxAnswer(type);
        });
    }
    // The hook goes first, so a box raised while the tree is taken down no longer reaches this
    // fixture. The last pump delivers what the teardown queued, which keeps it out of the next
    // test.
    void TearDown() override {
        platform::SetMessageBoxHook(previous);
        ShiftTree::TearDown();
        platform::ui::PumpPending();
    }
    // The activator after two blocks of 0.05 s, the test object ended, the settings open.
    W& Open() {
        Build(L"CAutoModeActivator", {{L"M-DwellBlocks", L"1 0"}, {L"M-PhysGangErmitteln", L"0 -1 -1 -1 -1 0.05 2"}});
        SendControlValues(60.0f, 42.0f);
        SendControlValues(60.0f, 42.0f);
        // Ending the test leaves no test object in place, otherwise the settings would open
        // locked. The lock follows at the next check, hence the direct call to CheckMilestone
        // below.
        Command(L"EndOfTest");
        Pump();
        platform::ui::PumpPending();
        Activator().CheckMilestone();
        Activator().OnPopupDialog();
        auto* status = dynamic_cast<CAutoModeActivatorDlgWindow*>(ostrelui::WindowOf(&Activator().StatusDialog()));
        EXPECT_NE(status, nullptr);
        if (status != nullptr) {
            EXPECT_TRUE(facettatest::ClickControl(*status, CAutoModeActivatorDlgWindow::IdSettings));
        }
        W* window = Window();
        // An exception is used because ASSERT macros return without a value and cannot stand in a
        // function that returns a reference.
        if (window == nullptr)
            throw std::runtime_error("no settings window");
        return *window;
    }
    CAutoModeActivator& Activator() { return *dynamic_cast<CAutoModeActivator*>(Module()); }
    S& State() { return Activator().StatusDialog().SettingsDialog(); }
    // The window is looked up anew on each call and may be null. A reference from Open must not be
    // used once OK or Cancel has closed that window.
    W* Window() { return dynamic_cast<W*>(ostrelui::WindowOf(&State())); }
    // A failed ASSERT leaves only this helper, and the test goes on. SelectString matches the
    // start of an entry and sends no change notification, so the dialog learns of the choice when
    // it next reads its controls.
    void Select(W& window, int combo, wchar_t const* text) {
        ASSERT_GE(window.Combo(combo).SelectString(-1, text), 0) << text;
    }
    // Sends the notification that the up-down control would send for a click on an arrow; a delta
    // of -1 is one step up. SendMessage returns after the handling, so the field can be checked at
    // once.
    void SpinBy(W& window, int spin, int delta) {
        NMUPDOWN step{};
        step.hdr.hwndFrom = window.GetDlgItem(spin)->GetSafeHwnd();
        step.hdr.idFrom = static_cast<UINT_PTR>(spin);
        step.hdr.code = UDN_DELTAPOS;
        step.iDelta = delta;
        window.SendMessage(WM_NOTIFY, static_cast<WPARAM>(spin), reinterpret_cast<LPARAM>(&step));
    }
    // Puts a test object in place or ends the test, and then runs the check, because the dialog
    // changes its lock only there.
    void Lock(bool inserted) {
        if (inserted) {
            tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
            Command(L"InsertCandidate");
        } else {
            Command(L"EndOfTest");
        }
        Pump();
        platform::ui::PumpPending();
        Activator().CheckMilestone();
    }

    std::vector<CString> boxes;
    platform::MessageBoxHook previous;
};

TEST_F(SettingsWindow, TheControlsShowTheSettingsAndApplyHandsThemToTheModule) {
    W& window = Open();
    ASSERT_FALSE(State().Locked());
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"AutoMode-Settings"));
    // Times are kept as blocks and shown in seconds: 1 block is 0.05 and 4 blocks are 0.2. The
    // tolerance is kept as a fraction and shown in percent, 0.05 as 5.
    EXPECT_EQ(facettatest::ControlText(window, W::IdDwell), CString(L"0.05")) << "one block of 0.05 s";
    EXPECT_EQ(facettatest::ControlText(window, W::IdLookAhead), CString(L"0.2")) << "four blocks";
    EXPECT_EQ(facettatest::ControlText(window, W::IdTolerance), CString(L"5"));
    EXPECT_EQ(facettatest::ControlText(window, W::IdMinutes), CString(L"3"));
    EXPECT_FALSE(facettatest::ControlEnabled(window, W::IdSpeedA)) << "gear from ratio is off";
    EXPECT_FALSE(facettatest::ControlEnabled(window, W::IdMinutes)) << "milestones are off";
    EXPECT_FALSE(facettatest::ControlEnabled(window, W::IdNow)) << "no test object in place";
    EXPECT_EQ(facettatest::SelectedComboText(window, W::IdDefaultGear), CString(L"Gear 2"))
        << "the first step of physical step 2";
    CXListCtrl& list = window.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(facettatest::ListRowTexts(window, W::IdList, 0, 5),
              (std::vector<std::wstring>{L"1", L"Torque", L"0", L"100", L"25"}));
    EXPECT_EQ(facettatest::ListRowTexts(window, W::IdList, 1, 5),
              (std::vector<std::wstring>{L"2", L"Temperature", L"20", L"80", L"10"}));
    EXPECT_EQ(list.GetCheckbox(0, S::col_split), 0);
    EXPECT_EQ(list.GetCheckbox(1, S::col_split), 1);
    EXPECT_GE(list.GetColumnWidth(S::col_signal), list.GetStringWidth(L"Temperature")) << "names not cut";
    EXPECT_GT(facettatest::RenderPicture(window, "ostrel-auto-mode-settings.png"), 0u);

    // A minimum typed above the maximum changes places with it.
    ASSERT_TRUE(facettatest::EditListCell(list, 0, S::col_start, L"150", VK_RETURN));
    // Columns 2 and 3 are start and end. The row held 0 and 100; typing 150 as the start gives 100
    // and 150, not a refusal.
    EXPECT_EQ(facettatest::ListRowTexts(window, W::IdList, 0, 4)[2], L"100");
    EXPECT_EQ(facettatest::ListRowTexts(window, W::IdList, 0, 4)[3], L"150");
    window.SetDlgItemText(W::IdDwell, L"0.12");
    window.SetDlgItemText(W::IdHysteresis, L"150");
    window.SetDlgItemText(W::IdTolerance, L"2.5");
    window.CheckDlgButton(W::IdGearFromRatio, BST_CHECKED);
    // CheckDlgButton sets the tick without telling the dialog, so the click notification is sent
    // by hand; the dependent fields are enabled in answer to it.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(W::IdGearFromRatio, BN_CLICKED), 0);
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdSpeedA));
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdRotorB));
    Select(window, W::IdSpeedA, L"Speed");
    Select(window, W::IdDefaultGear, L"Gear 3");
    window.CheckDlgButton(W::IdMilestones, BST_CHECKED);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(W::IdMilestones, BN_CLICKED), 0);
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdMinutes));
    window.SetDlgItemText(W::IdMinutes, L"1.5");
    // Up to this point the edits are in the window and its state only. The module still holds the
    // single block it was built with.
    EXPECT_EQ(Activator().CurrentSettings().dwellBlocks, 1) << "nothing before Apply";

    ASSERT_TRUE(facettatest::ClickControl(window, CProcModuleDialogWindow::IdApply));
    EXPECT_TRUE(boxes.empty());
    CAutoModeActivator::Settings const applied = Activator().CurrentSettings();
    // 0.12 / 0.05 is 2.4, and 2.4 + 0.9 is cut to 3, where plain rounding would give 2. A started
    // block thus counts as a whole one unless it is less than about a tenth.
    EXPECT_EQ(applied.dwellBlocks, 3) << "trunc(0.12 / 0.05 + 0.9)";
    // Too large a percentage is limited and raises no message box, unlike the inputs in the
    // refusal test.
    EXPECT_FLOAT_EQ(applied.hysteresis, 0.99f) << "the percent is limited to 99";
    EXPECT_FLOAT_EQ(applied.ratioTolerance, 0.025f);
    EXPECT_TRUE(applied.gearFromRatio);
    EXPECT_EQ(applied.speedA, 40);
    EXPECT_EQ(applied.defaultGear, 3);
    EXPECT_FLOAT_EQ(applied.ranges[0].minimum, 100.0f);
    EXPECT_FLOAT_EQ(applied.ranges[0].maximum, 150.0f);
    CAutoModeActivator::Milestones const milestones = Activator().CurrentMilestones();
    EXPECT_TRUE(milestones.enabled);
    EXPECT_FLOAT_EQ(milestones.minutes, 1.5f);
    EXPECT_EQ(facettatest::ControlText(window, W::IdDwell), CString(L"0.15")) << "the blocks taken";

    // 0.5 / 0.05 is 10, and 10.9 is cut to 10, so a whole number of blocks gains none. A quotient
    // slightly below 10 from float rounding would give the same.
    window.SetDlgItemText(W::IdDwell, L"0.5");
    ASSERT_TRUE(facettatest::ClickControl(window, IDOK));
    // Closing may leave no window object or one without a window handle; either counts as closed.
    EXPECT_EQ(Window() != nullptr && Window()->IsWindow(), false);
    EXPECT_FALSE(State().displayed);
    EXPECT_EQ(Activator().CurrentSettings().dwellBlocks, 10) << "OK applies";
}

// The list's heads, a row's empty signal choice "(not assigned)" and the German labels read the
// same in either language.
TEST_F(SettingsWindow, TheListTextsAndLabelsReadTheSameInEitherLanguage) {
    // The language is set before Open, so the first window is already created in German.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    W* window = &Open();
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        platform::SetResourceLanguage(language);
        // The first pass uses the window from Open. The second needs a new one, created under the
        // other language, which is why each pass ends with Cancel and clears the pointer.
        if (window == nullptr) {
            auto* status = dynamic_cast<CAutoModeActivatorDlgWindow*>(ostrelui::WindowOf(&Activator().StatusDialog()));
            ASSERT_NE(status, nullptr);
            ASSERT_TRUE(facettatest::ClickControl(*status, CAutoModeActivatorDlgWindow::IdSettings));
            window = Window();
            ASSERT_NE(window, nullptr);
        }
        EXPECT_EQ(facettatest::ListColumnTitles(*window, W::IdList),
                  (std::vector<std::wstring>{L"Dim.", L"Signal", L"Start", L"End", L"Step", L"Z/S"}));
        EXPECT_EQ(facettatest::ControlText(*window, 1016), CString(L"Beteiligte Führungsgrößen:"));
        EXPECT_EQ(facettatest::ControlText(*window, CProcModuleDialogWindow::IdApply), CString(L"Anwenden"));
        CXListCtrl& list = window->List();
        ASSERT_GT(list.GetItemCount(), 0);
        // An index of -1 takes the signal choice away, and the cell must then show its placeholder
        // text.
        ASSERT_TRUE(list.SetComboSelection(0, S::col_signal, -1));
        EXPECT_EQ(list.GetComboText(0, S::col_signal), CString(L"(not assigned)"));
        ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
        platform::ui::PumpPending();
        window = nullptr;
    }
    // The resource language applies to the whole process, so it is put back for the tests that
    // follow.
    platform::SetResourceLanguage(0);
}

TEST_F(SettingsWindow, CancelChangesNothingAndReopeningShowsTheModule) {
    W& window = Open();
    // One edit goes into a number field and one into a list cell, since the two reach the dialog's
    // state by different ways and both must be dropped. Applied, 1 s would be 20 blocks.
    window.SetDlgItemText(W::IdDwell, L"1");
    ASSERT_TRUE(facettatest::EditListCell(window.List(), 1, S::col_step, L"5", VK_RETURN));
    ASSERT_TRUE(facettatest::ClickControl(window, IDCANCEL));
    EXPECT_FALSE(State().displayed);
    EXPECT_EQ(Activator().CurrentSettings().dwellBlocks, 1);
    EXPECT_FLOAT_EQ(Activator().CurrentSettings().ranges[1].width, 10.0f);
    // Reopening must load the module's values again and not show what the cancelled edits left
    // behind. From here on the window is looked up afresh, because the earlier reference belongs
    // to the closed one.
    Activator().StatusDialog().OpenSettings();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(facettatest::ControlText(*Window(), W::IdDwell), CString(L"0.05"));
    EXPECT_EQ(facettatest::ListRowTexts(*Window(), W::IdList, 1, 5)[4], L"10");
}

TEST_F(SettingsWindow, RefusedInputGivesOneMessageAndChangesNothing) {
    W& window = Open();
    struct Bad {
        int id;
        wchar_t const* text;
    };
    // The cases cover a word, negative numbers, a value whose block count fits no integer, nan and
    // inf, which parse as floats but are not finite, a zero where the minutes must be positive,
    // and a number with text after it.
    for (Bad const bad : {Bad{W::IdDwell, L"soon"}, Bad{W::IdDwell, L"-0.1"}, Bad{W::IdLookAhead, L"1e30"},
                          Bad{W::IdHysteresis, L"nan"}, Bad{W::IdTolerance, L"-3"}, Bad{W::IdTolerance, L"inf"},
                          Bad{W::IdMinutes, L"0"}, Bad{W::IdMinutes, L"2 min"}}) {
        SCOPED_TRACE(testing::Message() << bad.id << " " << CStringA(bad.text).GetString());
        boxes.clear();
        // Opening again while the window is shown reloads its fields, so the bad text of the
        // previous pass is gone and each pass has exactly one bad field. The window itself stays
        // the same.
        Activator().StatusDialog().OpenSettings();
        window.SetDlgItemText(W::IdTolerance, L"7");  // a good change that must not pass either
        window.SetDlgItemText(bad.id, bad.text);
        ASSERT_TRUE(facettatest::ClickControl(window, CProcModuleDialogWindow::IdApply));
        EXPECT_EQ(boxes.size(), 1u);
        ASSERT_TRUE(facettatest::ClickControl(window, IDOK));
        // The list was cleared only at the start of the pass, so 2 means one message from Apply
        // and one from OK.
        EXPECT_EQ(boxes.size(), 2u) << "OK refuses the same";
        EXPECT_TRUE(window.IsWindow()) << "the window stays for a correction";
        CAutoModeActivator::Settings const kept = Activator().CurrentSettings();
        EXPECT_EQ(kept.dwellBlocks, 1);
        EXPECT_EQ(kept.lookAhead, 4);
        // The tolerance is still 0.05 and not 0.07: one bad field holds back the good change made
        // beside it.
        EXPECT_FLOAT_EQ(kept.ratioTolerance, 0.05f);
        EXPECT_FLOAT_EQ(kept.hysteresis, 0.0f);
        EXPECT_FLOAT_EQ(Activator().CurrentMilestones().minutes, 3.0f);
    }
    // The message in each language, with the field's label.
    for (auto const& [language, told] :
         {std::pair{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Minuten: not a valid value; nothing was changed."},
          std::pair{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
                    L"Minuten: kein gültiger Wert; es wurde nichts geändert."}}) {
        // The language is switched only around the click, as the message text is loaded at that
        // moment, and is put back before the checks, so a failing check cannot leave it changed.
        platform::SetResourceLanguage(language);
        boxes.clear();
        window.SetDlgItemText(W::IdMinutes, L"0");
        ASSERT_TRUE(facettatest::ClickControl(window, CProcModuleDialogWindow::IdApply));
        platform::SetResourceLanguage(0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(std::wstring(boxes[0].GetString()), std::wstring(told));
    }
    window.SetDlgItemText(W::IdMinutes, L"3");
    // A cell that is not a number: one message, the cell shows its value again.
    boxes.clear();
    // A cell is checked as soon as its edit ends, without Apply. The dialog's own copy must keep
    // 100 as well, not just the text on show.
    ASSERT_TRUE(facettatest::EditListCell(window.List(), 0, S::col_end, L"lots", VK_RETURN));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(facettatest::ListRowTexts(window, W::IdList, 0, 4)[3], L"100");
    EXPECT_FLOAT_EQ(State().Settings().ranges[0].maximum, 100.0f);
}

TEST_F(SettingsWindow, TheUpDownStepsOneBlockWithinTheirLimits) {
    W& window = Open();
    // One block becomes two, 0.1 s. The three steps down that follow go to 1, to 0, and then stay
    // at 0.
    SpinBy(window, W::IdDwellSpin, -1);
    EXPECT_EQ(facettatest::ControlText(window, W::IdDwell), CString(L"0.1")) << "up: two blocks";
    SpinBy(window, W::IdDwellSpin, 1);
    SpinBy(window, W::IdDwellSpin, 1);
    SpinBy(window, W::IdDwellSpin, 1);
    EXPECT_EQ(facettatest::ControlText(window, W::IdDwell), CString(L"0")) << "no fewer than 0 blocks";
    // The look-ahead starts at 4 blocks: 3 blocks show 0.15, 2 blocks show 0.1, and the third step
    // down changes nothing.
    SpinBy(window, W::IdLookAheadSpin, 1);
    EXPECT_EQ(facettatest::ControlText(window, W::IdLookAhead), CString(L"0.15"));
    SpinBy(window, W::IdLookAheadSpin, 1);
    SpinBy(window, W::IdLookAheadSpin, 1);
    EXPECT_EQ(facettatest::ControlText(window, W::IdLookAhead), CString(L"0.1")) << "no fewer than 2 blocks";
    // 1e6 s would be 20 million blocks. The step reads the typed text first and then limits the
    // result to the capacity, so even an absurd entry ends at the upper limit.
    window.SetDlgItemText(W::IdLookAhead, L"1e6");
    SpinBy(window, W::IdLookAheadSpin, -1);
    CString capacity;
    // The expected text is cut to hundredths. The added 1e-6 keeps a product such as 34.9999999
    // from being cut to 34 when 35 is meant.
    capacity.Format(L"%g", std::trunc(Activator().ShownCapacity() * 0.05 * 100.0 + 1e-6) / 100.0);
    // With a capacity of 2 the upper limit would equal the lower one, and the next check could not
    // tell them apart.
    EXPECT_GT(Activator().ShownCapacity(), 2u);
    EXPECT_EQ(facettatest::ControlText(window, W::IdLookAhead), capacity) << "no more than the reservoir holds";
}

TEST_F(SettingsWindow, TheRowButtonsAddMoveAndRemoveDimensions) {
    W& window = Open();
    CXListCtrl& list = window.List();
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdAdd));
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(facettatest::ListRowTexts(window, W::IdList, 2, 5),
              (std::vector<std::wstring>{L"3", L"Shift position", L"0", L"10", L"1"}))
        << "the first application signal, 0 to 10 by 1";
    // The new row is last, at index 2. One step up puts it between torque and temperature, and
    // removing row 0 then leaves the shift position and the temperature.
    ASSERT_TRUE(list.SetCurSel(2));
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdUp));
    EXPECT_EQ(facettatest::ListRowTexts(window, W::IdList, 1, 2)[1], L"Shift position");
    EXPECT_EQ(list.GetSelectedItem(), 1) << "the selection moves with the row";
    ASSERT_TRUE(list.SetCurSel(0));
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRemove));
    ASSERT_EQ(list.GetItemCount(), 2);
    ASSERT_TRUE(facettatest::ClickControl(window, CProcModuleDialogWindow::IdApply));
    CSetPoint const dimensions = Activator().Dimensions();
    // Positions in this set are not row numbers: two rows remain, yet position 0 is undefined and
    // positions 1 and 2 are filled.
    EXPECT_FALSE(dimensions.is_def(0)) << "torque removed";
    EXPECT_EQ(dimensions.idx2id(1), 31);
    EXPECT_EQ(dimensions.idx2id(2), 46);
    // Two rows are left, so the first removal succeeds and the second must be refused. Apply is
    // not pressed again, so the module keeps both dimensions.
    ASSERT_TRUE(list.SetCurSel(0));
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRemove));
    ASSERT_TRUE(list.SetCurSel(0));
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdRemove));
    EXPECT_EQ(list.GetItemCount(), 1) << "the last row stays";
}

TEST_F(SettingsWindow, SetGearNowMakesTheStepsGearTheDefaultAndCommandedGear) {
    W& window = Open();
    Select(window, W::IdDefaultGear, L"Gear 1");
    // This entry is a control: applied, 1 s would become 20 blocks, so a dwell still at 1 shows
    // that the button passes on the gear alone.
    window.SetDlgItemText(W::IdDwell, L"1");
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdSetGear));
    CAutoModeActivator::Settings const settings = Activator().CurrentSettings();
    EXPECT_EQ(settings.defaultGear, 1);
    EXPECT_EQ(settings.commandedGear, 1);
    EXPECT_EQ(settings.dwellBlocks, 1) << "only the gear goes at once";
}

TEST_F(SettingsWindow, ATestObjectInPlaceLocksTheSettingsAtTheNextCheck) {
    W& window = Open();
    EXPECT_TRUE(facettatest::ControlEnabled(window, CProcModuleDialogWindow::IdApply));
    Lock(true);
    ASSERT_TRUE(State().Locked());
    // Both the controls that edit and Apply have to be disabled, the up-down controls included,
    // since they change values without the keyboard.
    for (int id : std::vector<int>{W::IdList, W::IdUp, W::IdDown, W::IdAdd, W::IdRemove, W::IdGearFromRatio, W::IdDwell,
                                   W::IdDwellSpin, W::IdLookAhead, W::IdLookAheadSpin, W::IdHysteresis,
                                   CProcModuleDialogWindow::IdApply, W::IdSpeedA})
        EXPECT_FALSE(facettatest::ControlEnabled(window, id)) << id;
    EXPECT_TRUE(facettatest::ControlEnabled(window, IDOK));
    EXPECT_TRUE(facettatest::ControlEnabled(window, W::IdNow)) << "a milestone needs the test object";
    // The count is taken just before the click, so the test sees exactly one new call whatever was
    // recorded earlier.
    size_t const before = flows.calls.size();
    ASSERT_TRUE(facettatest::ClickControl(window, W::IdNow));
    ASSERT_EQ(flows.calls.size(), before + 1);
    EXPECT_EQ(flows.calls.back().code, 17ul);
    // The text is set from code, which works on a disabled field too. If OK applied it, the dwell
    // would be 20 blocks; it must close without a message and leave 1.
    window.SetDlgItemText(W::IdDwell, L"1");
    ASSERT_TRUE(facettatest::ClickControl(window, IDOK)) << "OK closes without applying";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Activator().CurrentSettings().dwellBlocks, 1);

    Activator().StatusDialog().OpenSettings();
    ASSERT_NE(Window(), nullptr);
    // The window was opened while locked and must be released in place, without reopening. The
    // milestone button goes the opposite way, as it needs the test object that has just gone.
    Lock(false);
    EXPECT_TRUE(facettatest::ControlEnabled(*Window(), CProcModuleDialogWindow::IdApply));
    EXPECT_TRUE(facettatest::ControlEnabled(*Window(), W::IdDwell));
    EXPECT_FALSE(facettatest::ControlEnabled(*Window(), W::IdNow));
}

}  // namespace
