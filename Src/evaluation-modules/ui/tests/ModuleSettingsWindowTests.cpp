// The settings windows of the outlier removal, the modulation module, the order monitor and the
// trigger filter on the offscreen platform, in trees over the test lakes: the controls with their
// ids and texts, the module's values shown, Apply and OK handing them over, Cancel keeping them,
// fields that are no number refused with a message.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/ScalarValuesWindows.h"
#include "evaluation-modules/ui/SettingsWindows.h"

#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace shifttest;

// Shared base for the settings windows. It answers message boxes through a hook and keeps their
// texts in boxes, so a test can count refusals or show that there were none.
class SettingsWindowTree : public ShiftTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ShiftTree::SetUp();
        // Installed after the tree is set up, so boxes holds only what comes up from here on.
        // Returning the default answer for the box type lets the test run on without a user.
        m_previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back(text);
            return platform::DefaultMessageBoxAnswer(type);
        });
    }
    // The hook captures this fixture, so the previous one is put back before anything is torn
    // down; a later box must not reach a destroyed object.
    void TearDown() override {
        platform::SetMessageBoxHook(m_previous);
        ShiftTree::TearDown();
        platform::ui::PumpPending();
    }
    // Finds the window that belongs to a dialog state. The cast gives null when the window is of
    // another type, so tests assert the result before using it.
    template <class Window, class State>
    Window* WindowFor(State& state) {
        return dynamic_cast<Window*>(ostrelui::WindowOf(&state));
    }
    static CString Caption(CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        return caption;
    }
    // Reads a column heading through a local buffer of 64 characters. A column that does not exist
    // yields "(none)", so a comparison fails with a readable text.
    static std::wstring Heading(CXListCtrl& list, int column) {
        wchar_t text[64] = {};
        LVCOLUMN info{};
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 64;
        return list.GetColumn(column, &info) ? std::wstring(text) : std::wstring(L"(none)");
    }

    // Texts of the boxes in the order they appeared. Nothing empties it during a test except the
    // test itself, so loops clear it at the start of each case.
    std::vector<CString> boxes;

private:
    platform::MessageBoxHook m_previous;
};

// ---- the outlier removal ----

using DetoxW = CDetoxModuleDlgWindow;

class DetoxWindow : public SettingsWindowTree {
protected:
    // The five numbers are, in order, minimum RMS, maximum crest, maximum rejects, message and
    // maximum RMS. In "0.5 4 2 12 1.5" the maximum RMS is thus the last, at index 4, and not next
    // to the minimum.
    void BuildDetox(wchar_t const* params) { Build(L"CDetoxModule", {{L"M-Params", params}}); }
    CDetoxModule& Detox() { return *dynamic_cast<CDetoxModule*>(Module()); }
    DetoxW* Window() { return WindowFor<DetoxW>(Detox().Dialog()); }
    // Only puts texts into the controls. The module sees them when Apply or OK is clicked.
    void Type(DetoxW& window, std::initializer_list<std::pair<int, wchar_t const*>> fields) {
        for (auto const& [id, text] : fields)
            window.SetDlgItemText(id, text);
    }
};

TEST_F(DetoxWindow, ShowsTheControlsWithTheSettingsAndTheErrorCodes) {
    BuildDetox(L"0.5 4 2 12 1.5");
    Detox().OnPopupDialog();
    DetoxW* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Caption(*window), Detox().UserIfName());
    struct Label {
        int id;
        wchar_t const* text;
    };
    for (Label const& l :
         {Label{DetoxW::IdMinRmsLabel, L"Min. RMS"}, Label{DetoxW::IdMaxCrestLabel, L"Max. Crest"},
          Label{DetoxW::IdMaxRmsLabel, L"Max. RMS"}, Label{DetoxW::IdMaxRejectsLabel, L"Max. no. of rejects"},
          Label{DetoxW::IdMessageLabel, L"Message when reject"}, Label{IDOK, L"OK"}, Label{IDCANCEL, L"Cancel"},
          Label{DetoxW::IdApply, L"Apply"}})
        EXPECT_EQ(facettatest::ControlText(*window, l.id), CString(l.text)) << l.id;
    EXPECT_EQ(facettatest::ControlText(*window, DetoxW::IdMinRms), CString(L"0.5"));
    EXPECT_EQ(facettatest::ControlText(*window, DetoxW::IdMaxCrest), CString(L"4"));
    EXPECT_EQ(facettatest::ControlText(*window, DetoxW::IdMaxRms), CString(L"1.5"));
    EXPECT_EQ(facettatest::ControlText(*window, DetoxW::IdMaxRejects), CString(L"2"));
    // ES_NUMBER restricts typing only; text set by the program gets past it, which the refusal
    // test uses to enter "2.5".
    EXPECT_NE(window->GetDlgItem(DetoxW::IdMaxRejects)->GetStyle() & ES_NUMBER, 0u) << "digits only";

    CComboBoxX& combo = window->MessageControl();
    auto const& choices = Detox().Dialog().Choices();
    ASSERT_EQ(combo.GetCount(), static_cast<int>(choices.size()));
    // One entry more than there are error codes: the first, with item data -1, stands for no
    // message.
    EXPECT_EQ(combo.GetCount(), static_cast<int>(Detox().Params().ErrorCode().size()) + 1);
    CString first;
    combo.GetLBText(0, first);
    EXPECT_EQ(first, CString(L"-1: \u2014"));
    EXPECT_EQ(static_cast<int>(combo.GetItemData(0)), -1);
    EXPECT_EQ(facettatest::SelectedComboText(*window, DetoxW::IdMessage), CString(L"1012: Level too high"));
    // The list shows 1012 while the item data, and the value in M-Params, is 12. Code that reads
    // the choice must take the item data, not the number in the text.
    EXPECT_EQ(static_cast<int>(combo.GetItemData(combo.GetCurSel())), 12);
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-detox-dialog.png"), 0u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DetoxWindow, ApplyAndOkHandTheFieldsToTheModuleCancelKeepsThem) {
    BuildDetox(L"0.5 4 2 12 1.5");
    Detox().OnPopupDialog();
    DetoxW* window = Window();
    ASSERT_NE(window, nullptr);
    Type(*window, {{DetoxW::IdMinRms, L"0.25"},
                   {DetoxW::IdMaxCrest, L"6"},
                   {DetoxW::IdMaxRms, L"2.5"},
                   {DetoxW::IdMaxRejects, L"5"}});
    // Entry 0 carries the item data -1, which is the message value expected after Apply.
    window->MessageControl().SetCurSel(0);
    ASSERT_TRUE(facettatest::ClickControl(*window, DetoxW::IdApply));
    Detox::SSettings s = Detox().Settings();
    // Exact comparison works because 0.25, 6 and 2.5 have exact float representations. Keep to
    // such values when changing the typed texts.
    EXPECT_EQ(s.minimumRms, 0.25f);
    EXPECT_EQ(s.maximumCrest, 6.0f);
    EXPECT_EQ(s.maximumRms, 2.5f);
    EXPECT_EQ(s.maximumRejects, 5);
    EXPECT_EQ(s.message, -1);
    // Index 4 is the maximum RMS. The fallback -1 cannot be mistaken for the typed 2.5, so the
    // value must have been written by Apply without a separate save.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"M-Params", 4, -1.0f), 2.5f) << "written at apply";
    EXPECT_NE(window->GetSafeHwnd(), nullptr) << "Apply keeps the window";

    // Shown again while open: the controls show the dialog's values.
    window->SetDlgItemText(DetoxW::IdMaxRms, L"9");
    // Opening a dialog that is already open fills its controls anew: the "9" that was never
    // applied gives way to 2.5.
    Detox().OnPopupDialog();
    EXPECT_EQ(facettatest::ControlText(*window, DetoxW::IdMaxRms), CString(L"2.5"));

    window->MessageControl().SetCurSel(1);
    // Read before OK is clicked, since the combo box is gone with the window afterwards.
    int const id = static_cast<int>(window->MessageControl().GetItemData(1));
    window->SetDlgItemText(DetoxW::IdMaxCrest, L"7");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    // OK destroys the window handle but not the C++ object. The same pointer stays usable and has
    // a handle again after the next OnPopupDialog(), which the Cancel part below depends on.
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(Detox().Dialog().IsOpen());
    EXPECT_EQ(Detox().Settings().maximumCrest, 7.0f);
    EXPECT_EQ(Detox().Settings().message, id);

    Detox().OnPopupDialog();
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    window->SetDlgItemText(DetoxW::IdMinRms, L"3");
    // Clears the selection altogether. Cancel must leave both this and the typed minimum out of
    // the settings, so the values of the last OK remain.
    window->MessageControl().SetCurSel(-1);
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(Detox().Dialog().IsOpen());
    EXPECT_EQ(Detox().Settings().minimumRms, 0.25f);
    EXPECT_EQ(Detox().Settings().message, id);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DetoxWindow, AFieldThatIsNoNumberIsRefusedAndNothingIsTaken) {
    BuildDetox(L"0.5 4 2 12 1.5");
    Detox().OnPopupDialog();
    DetoxW* window = Window();
    ASSERT_NE(window, nullptr);
    struct Case {
        int id;
        wchar_t const* text;
    };
    // One bad text for each numeric field, among them an empty one and a fraction where a whole
    // number is needed.
    for (Case const& c : {Case{DetoxW::IdMinRms, L"low"}, Case{DetoxW::IdMaxCrest, L"1,5x"},
                          Case{DetoxW::IdMaxRms, L""}, Case{DetoxW::IdMaxRejects, L"2.5"}}) {
        // The window is still open from the case before, with its bad text. Opening it again
        // restores the module's values, so each round has just one bad field.
        Detox().OnPopupDialog();
        // A valid new minimum beside the bad field: if fields were taken one by one, 0.75 would
        // reach the module. In the first case the next line overwrites it, as both address the
        // same control.
        window->SetDlgItemText(DetoxW::IdMinRms, L"0.75");
        window->SetDlgItemText(c.id, c.text);
        boxes.clear();
        ASSERT_TRUE(facettatest::ClickControl(*window, DetoxW::IdApply));
        EXPECT_EQ(boxes.size(), 1u) << c.id;
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
        // boxes is not cleared between the two clicks, so 2 means one message from Apply and one
        // more from OK.
        EXPECT_EQ(boxes.size(), 2u) << "OK refuses the same: " << c.id;
        EXPECT_NE(window->GetSafeHwnd(), nullptr) << "the window stays open: " << c.id;
        Detox::SSettings const s = Detox().Settings();
        // All five settings are compared with the values from M-Params, since a partial takeover
        // could show in any of them.
        EXPECT_EQ(s.minimumRms, 0.5f) << c.id;
        EXPECT_EQ(s.maximumCrest, 4.0f) << c.id;
        EXPECT_EQ(s.maximumRms, 1.5f) << c.id;
        EXPECT_EQ(s.maximumRejects, 2) << c.id;
        EXPECT_EQ(s.message, 12) << c.id;
    }
}

// ---- the modulation module ----

using ModW = CModulationDialogWindow;

// Runs the modulation module on a lake of its own and can send it signals, because the unit shown
// in the dialog comes from the signals and not from the settings.
class ModulationWindow : public SettingsWindowTree {
protected:
    std::string LakeName() const override { return "ordmon.lake"; }
    // The three numbers are the cut-off frequency, remove DC and filter operation: "120 0 1"
    // filters at 120 and leaves the DC part in. Mode 3 is begun here, matching the leading 3 of
    // the key in Block().
    void BuildModulation(wchar_t const* params) {
        Build(L"CModulation", {{L"M-Params", params}}, true, {L"FinalOutput", L"SignalOutput"});
        Command(L"BeginMode", 3);
        Pump();
    }
    CModulation& Modulation() { return *dynamic_cast<CModulation*>(Module()); }
    ModW* Window() { return WindowFor<ModW>(Modulation().Dialog()); }
    // Sends 256 samples that repeat 0 to 6, spaced 1/2048 in the unit x. The tests care about that
    // unit, from which the dialog derives its frequency unit. Pumping the tree and then the
    // windows lets an open dialog show the result before this returns.
    void Block(CMeasuringUnit::commonUnits x, unsigned id) {
        std::vector<float> samples(256);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(i % 7);
        CSignalieee32 signal = MakeSignal(samples, 256, 1.0f / 2048, x);
        signal.clavis() = CClavis(3, 0, 1, 5, 0, 21).Base();
        signal.set_id(id);
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
        Pump();
        platform::ui::PumpPending();
    }
};

TEST_F(ModulationWindow, ShowsTheSettingsAndTheUnitOfTheSignalsFrequencies) {
    BuildModulation(L"120 0 1");
    Modulation().OnPopupDialog();
    ModW* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Caption(*window), Modulation().UserIfName());
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdRemoveDc), CString(L"Remove DC"));
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdFilterOperation), CString(L"Filter operation"));
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdCutOffLabel), CString(L"low pass cut off"));
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdApply), CString(L"Apply"));
    EXPECT_EQ(window->IsDlgButtonChecked(ModW::IdRemoveDc), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(window->IsDlgButtonChecked(ModW::IdFilterOperation), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdCutOff), CString(L"120"));
    EXPECT_NE(window->GetDlgItem(ModW::IdUnit)->GetStyle() & ES_READONLY, 0u);
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdUnit), CString(L"")) << "no signal yet";

    // An x axis in seconds gives frequencies in Hz. The field was empty a moment ago, so the open
    // window must have been updated by the block.
    Block(CMeasuringUnit::muSecond, 101);
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdUnit), CString(L"Hz")) << "told while open";
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-modulation-dialog.png"), 0u);
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(Modulation().Dialog().IsOpen());
    // Sent while the dialog is closed, with an x axis in revolutions. Only the dialog's state can
    // keep the new unit now, and the window must pick it up when it opens again.
    Block(CMeasuringUnit::muRevolution, 102);
    CString const inverseRevolution = Modulation().Dialog().UnitText();
    // The exact text is not fixed here. It only has to differ from Hz, so that the old unit cannot
    // pass for the new one in the check after reopening.
    EXPECT_NE(inverseRevolution, CString(L"Hz"));
    Modulation().OnPopupDialog();
    EXPECT_EQ(facettatest::ControlText(*window, ModW::IdUnit), inverseRevolution) << "stored while closed";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ModulationWindow, ApplyAndOkHandTheControlsToTheModule) {
    BuildModulation(L"120 0 1");
    Modulation().OnPopupDialog();
    ModW* window = Window();
    ASSERT_NE(window, nullptr);
    window->SetDlgItemText(ModW::IdCutOff, L"80.5");
    window->CheckDlgButton(ModW::IdRemoveDc, BST_CHECKED);
    ASSERT_TRUE(facettatest::ClickControl(*window, ModW::IdApply));
    SModulationSettings s = Modulation().Settings();
    EXPECT_EQ(s.cutOff, 80.5f);
    EXPECT_TRUE(s.removeDc);
    // Not touched in the window, so it must come through Apply unchanged from the third value of
    // M-Params.
    EXPECT_TRUE(s.filterOperation);
    EXPECT_NE(window->GetSafeHwnd(), nullptr);
    window->CheckDlgButton(ModW::IdFilterOperation, BST_UNCHECKED);
    // Zero is a valid cut-off and is taken; the refusal test shows that a negative one is not.
    window->SetDlgItemText(ModW::IdCutOff, L"0");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(Modulation().Dialog().IsOpen());
    s = Modulation().Settings();
    EXPECT_EQ(s.cutOff, 0.0f);
    EXPECT_TRUE(s.removeDc);
    EXPECT_FALSE(s.filterOperation);
    // Writes the settings to the lake before the next line reads them there. Index 2 is the filter
    // operation, and the fallback true ensures that only a stored false passes.
    Modulation().Lookup(lookup::write);
    EXPECT_FALSE(CSeaBase::ApplicationSea()->LookupGetBool(L"M-Params", 2, true));

    Modulation().OnPopupDialog();
    // The control shows what the last OK stored, not the state the window was first opened with.
    EXPECT_EQ(window->IsDlgButtonChecked(ModW::IdFilterOperation), static_cast<UINT>(BST_UNCHECKED)) << "anew";
    window->SetDlgItemText(ModW::IdCutOff, L"33");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_EQ(Modulation().Settings().cutOff, 0.0f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ModulationWindow, ACutOffThatIsNoFrequencyIsRefused) {
    BuildModulation(L"120 0 1");
    Modulation().OnPopupDialog();
    ModW* window = Window();
    ASSERT_NE(window, nullptr);
    // A word, a negative number and an empty field. "-5" is a number, so the dialog must check the
    // range as well as the form.
    for (wchar_t const* text : {L"fast", L"-5", L""}) {
        window->SetDlgItemText(ModW::IdCutOff, text);
        // A valid change made together with the bad cut-off. If it were applied on its own,
        // removeDc would turn true and the last check of the round would fail.
        window->CheckDlgButton(ModW::IdRemoveDc, BST_CHECKED);
        boxes.clear();
        ASSERT_TRUE(facettatest::ClickControl(*window, ModW::IdApply));
        EXPECT_EQ(boxes.size(), 1u) << CStringA(text).GetString();
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
        EXPECT_EQ(boxes.size(), 2u) << CStringA(text).GetString();
        EXPECT_NE(window->GetSafeHwnd(), nullptr);
        SModulationSettings const s = Modulation().Settings();
        EXPECT_EQ(s.cutOff, 120.0f);
        EXPECT_FALSE(s.removeDc) << "nothing taken";
    }
}

// ---- the order monitor and the trigger filter ----

class OrdMonWindow : public SettingsWindowTree {
protected:
    std::string LakeName() const override { return "ordmon.lake"; }
    // Valid only in tests that build a COrdMonModule. The trigger filter test shares this fixture
    // but casts Module() to its own type.
    COrdMonModule& Monitor() { return *dynamic_cast<COrdMonModule*>(Module()); }
    COrdMonDialogWindow* Window() { return WindowFor<COrdMonDialogWindow>(Monitor().Dialog()); }
};

TEST_F(OrdMonWindow, OneRowWithTheRmsGaugeThatApplyHandsOver) {
    Build(L"COrdMonModule", {{L"M-Parameter", L"1"}});
    Monitor().OnPopupDialog();
    COrdMonDialogWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(Caption(*window), Monitor().UserIfName());
    CXListCtrl& list = window->List();
    EXPECT_EQ(list.GetDlgCtrlID(), 2098);
    EXPECT_EQ(Heading(list, 0), L"Measure quantity");
    EXPECT_EQ(Heading(list, 1), L"RMS gauge");
    EXPECT_NE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT, 0u);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"Level track"));
    // Row 0, column 1 is the RMS gauge box; it is ticked because M-Parameter is "1".
    EXPECT_EQ(list.GetCheckbox(0, 1), 1);
    EXPECT_EQ(facettatest::ControlText(*window, COrdMonDialogWindow::IdRestart), CString(L"Restart"));
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-ordmon-dialog.png"), 0u);

    list.SetCheckbox(0, 1, 0);
    ASSERT_TRUE(facettatest::ClickControl(*window, COrdMonDialogWindow::IdApply));
    EXPECT_FALSE(Monitor().RmsGauge());
    EXPECT_NE(window->GetSafeHwnd(), nullptr);
    // Unlike the outlier removal's dialog, which refills its fields, this one does not rebuild its
    // list when opened a second time. The count stays 1 and no row is doubled.
    Monitor().OnPopupDialog();
    EXPECT_EQ(list.GetItemCount(), 1) << "an open dialog is left as it is";
    list.SetCheckbox(0, 1, 1);
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    // The tick was set again only after Apply had turned the gauge off, so true here must come
    // from OK.
    EXPECT_TRUE(Monitor().RmsGauge());
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(Monitor().Dialog().IsOpen());

    Monitor().OnPopupDialog();
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    // Unticked and then cancelled: the gauge must stay on as the last OK left it.
    window->List().SetCheckbox(0, 1, 0);
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_TRUE(Monitor().RmsGauge()) << "Cancel takes nothing";
    EXPECT_FALSE(Monitor().Dialog().IsOpen());
}

TEST_F(OrdMonWindow, EveryTextAndHeadingShowsWholeInGermanAndInEnglish) {
    Build(L"COrdMonModule", {{L"M-Parameter", L"1"}});
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // Set before the dialog opens, because the window takes its texts in the language that
        // holds at that moment.
        platform::SetResourceLanguage(language);
        Monitor().OnPopupDialog();
        COrdMonDialogWindow* window = Window();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetSafeHwnd(), nullptr);
        EXPECT_EQ(Heading(window->List(), 0),
                  language == MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT) ? L"Messgr\u00f6\u00dfe" : L"Measure quantity");
        // CutTexts lists the texts that do not fit their controls. Comparing with an empty list
        // instead of checking a count makes a failure print the texts concerned.
        EXPECT_EQ(platform::ui::CutTexts(*window), std::vector<std::wstring>{}) << language;
        // Closing the window makes the next round build it anew in the other language.
        ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
        // The language is a setting of the whole process, so it is put back to 0 before the next
        // round and for the tests that follow.
        platform::SetResourceLanguage(0);
    }
}

TEST_F(OrdMonWindow, RestartReachesTheWorkerAndEnablesTheUndefinedPointMessage) {
    Build(L"COrdMonModule", {{L"M-Parameter", L"0"}});
    // An otherwise ordinary block of 64 ones whose channel is then set to 99, which the order
    // monitor does not know. The same number appears in the expected message.
    CSignalieee32 stray = tessiltest::MakeSignal(std::vector<float>(64, 1.0f), 64, 10.0f, CMeasuringUnit::muHertz);
    stray.clavis().Channel(99);
    auto const send = [&] {
        CTrain train;
        train.couple(stray);
        tree.Source().Send(train);
        Pump();
    };
    wchar_t const* const told = L"received input with undefined channel-id '99'";
    send();
    send();
    // Two trains but one message: the monitor reports the undefined channel once and then keeps
    // quiet. Without the second train the test could not tell this from a report for each train.
    EXPECT_EQ(Told(told), 1u);
    Monitor().OnPopupDialog();
    COrdMonDialogWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(facettatest::ClickControl(*window, COrdMonDialogWindow::IdRestart));
    // Lets the restart request travel to the worker before more trains are sent.
    Pump();
    EXPECT_NE(window->GetSafeHwnd(), nullptr) << "Restart keeps the window";
    // The worker takes its messages after a train: the reset holds from the second train on.
    send();
    send();
    // The count runs over the whole test: one message from before the restart and one after it. A
    // 3 would mean that the message is no longer held back after the first.
    EXPECT_EQ(Told(told), 2u) << "told again after the restart";
}

TEST_F(OrdMonWindow, TheTriggerFiltersListStaysEmpty) {
    Build(L"CTriggerFilter");
    // The filter is built without parameters and cast here, as Monitor() and Window() of the
    // fixture fit only the order monitor.
    auto& filter = *dynamic_cast<CTriggerFilter*>(Module());
    filter.OnPopupDialog();
    auto* window = WindowFor<CTriggerFilterDlgWindow>(filter.Dialog());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSafeHwnd(), nullptr);
    // The caption is the module's Name() here, whereas the other dialogs in these tests show
    // UserIfName().
    EXPECT_EQ(Caption(*window), filter.Name());
    EXPECT_EQ(Heading(window->List(), 0), L"Instrument");
    EXPECT_EQ(window->List().GetItemCount(), 0);
    ASSERT_TRUE(facettatest::ClickControl(*window, CTriggerFilterDlgWindow::IdRestart));
    EXPECT_NE(window->GetSafeHwnd(), nullptr) << "Restart does nothing";
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(filter.Dialog().IsOpen());
}

}  // namespace
