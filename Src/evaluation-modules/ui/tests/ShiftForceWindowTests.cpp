// Shift windows on the offscreen platform. The recorder's dialog: sources and recording values,
// the progress while a shift is recorded. The evaluator's settings dialog: the scheme rows and
// their edits reaching the scheme, the lane switch and its location combo, the thresholds, the
// user level that keeps it shut. The shift-noise module's verbose menu entry.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/ShiftForceWindows.h"
#include "evaluation-modules/ui/OstrelUiLibrary.h"

#include "evaluation-modules/ShiftForceParameters.h"
#include "evaluation-modules/ShiftForceRecorder.h"
#include "evaluation-modules/ShiftNoise.h"

#include "FacettaTestSupport.h"
#include "RefusedInput.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace shifttest;

// Builds one evaluator named M with its lane switched on. The tests open the settings dialog
// through the module's own menu action and then fetch the window from the dialog object, so that
// the path from the module to the window is tested too. Two of the stored numbers come back in the
// fields: the 0.4 of M-WegNull as the idle position, and the 0.2 of M-Gassenwahl as half of the
// lane width.
class ShiftSettingsWindow : public ShiftTree {
protected:
    // The offscreen platform has to run before the tree is built, because building a module may
    // already open a window.
    void SetUp() override {
        platform::ui::StartForTests();
        ShiftTree::SetUp();
        Build(L"CSchaltkraftAuswerter", {{L"M-WegNull", L"0.4 0 0 1 0"},
                                         {L"M-AppSigIds", L"31 32 33"},
                                         {L"M-Clavis", L"-1 5000 1 -1 5001 -1 7"},
                                         {L"M-Gassenwahl", L"1 30 0.5 0.2 -1"}});
    }
    // The pump comes after the tree is gone, so messages left by its closing windows are handled
    // here and do not reach the next test.
    void TearDown() override {
        ShiftTree::TearDown();
        platform::ui::PumpPending();
    }
    // The cast result is dereferenced at once, so this may be called only after Build has made a
    // module of this type.
    CSchaltkraftAuswerter& Evaluator() { return *dynamic_cast<CSchaltkraftAuswerter*>(Module()); }
    // Gives nullptr as long as the dialog has no window, which UserLevelZeroOpensNothing relies
    // on. Fetch it again after each opening instead of keeping an old pointer.
    CSchaltkraftAuswerterSettingsDlgWindow* Window() {
        return dynamic_cast<CSchaltkraftAuswerterSettingsDlgWindow*>(ostrelui::WindowOf(&Evaluator().SettingsDialog()));
    }
    CString Text(CWnd& window, int id) {
        CString text;
        window.GetDlgItemText(id, text);
        return text;
    }
    // Sends only the notification a button gives its parent. The check state of a box does not
    // change by it, so a test that wants a box switched sets the check first and clicks
    // afterwards.
    void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

// Follows values in both directions: first from the stored settings into the rows and fields, then
// from edited rows and fields through Apply and OK back into the module.
TEST_F(ShiftSettingsWindow, SchemeRowsAndFieldsReachTheModule) {
    Evaluator().ProcessContextMenu(1);
    CSchaltkraftAuswerterSettingsDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Evaluator().SettingsDialog().displayed);
    CXListCtrl& scheme = window->Scheme();
    ASSERT_EQ(scheme.GetItemCount(), 4) << "gears 1 to 3 of the lake and the lane";
    EXPECT_EQ(scheme.GetItemText(0, 0), CString(L"Gear 1"));
    EXPECT_EQ(scheme.GetItemData(0), 1);
    EXPECT_EQ(scheme.GetItemText(3, 0), CString(L"Lane"));
    // The item data holds the gear of a row, and -1 marks the lane row. Edits are matched to gears
    // this way and not by the row text.
    EXPECT_EQ(scheme.GetItemData(3), -1);
    EXPECT_EQ(scheme.GetItemText(3, 1), CString(L"---"));
    EXPECT_EQ(Text(*window, CSchaltkraftAuswerterSettingsDlgWindow::IdLaneWidth), CString(L"0.4")) << "twice 0.2";
    EXPECT_EQ(Text(*window, CSchaltkraftAuswerterSettingsDlgWindow::IdIdlePosition), CString(L"0.4"));
    EXPECT_TRUE(window->GetDlgItem(CSchaltkraftAuswerterSettingsDlgWindow::IdLocation)->IsWindowEnabled());
    EXPECT_TRUE(platform::ui::RenderToPng(*window, facettatest::PicturePath("ostrel-shift-force-settings.png")));

    // Gear 1 is remembered before the edits, because its row gets an unusable pane text below and
    // must come out of Apply unchanged.
    int const before = ostrel::SchemePane(Evaluator().Scheme(), 1);
    bool const leftBefore = ostrel::SchemeLeft(Evaluator().Scheme(), 1);
    // In the side column, combo entry 0 means left and entry 1 means right.
    EXPECT_EQ(scheme.GetComboCurSel(0, 1), leftBefore ? 0 : 1);
    // Row 1 is gear 2. The pane column counts from 1 while the scheme counts from 0, so the 3
    // typed here must arrive as pane 2.
    scheme.SetItemText(1, 2, L"3");
    ASSERT_TRUE(scheme.SetComboSelection(1, 1, 0));
    // A pane text without a number is not refused like the number fields below the list: the row
    // is skipped and gear 1 keeps its pane.
    scheme.SetItemText(0, 2, L"left of it");
    // The field shows the full width and the module keeps half of it, so 0.5 typed here becomes a
    // laneHalfWidth of 0.25.
    window->SetDlgItemText(CSchaltkraftAuswerterSettingsDlgWindow::IdLaneWidth, L"0.5");
    window->SetDlgItemText(CSchaltkraftAuswerterSettingsDlgWindow::IdMinimumForce, L"12.5");
    window->SetDlgItemText(CSchaltkraftAuswerterSettingsDlgWindow::IdMinimumChange, L"0.75");
    window->CheckDlgButton(CSchaltkraftAuswerterSettingsDlgWindow::IdInversion, BST_CHECKED);
    // Apply leaves the window open, so the lane switch can be tested on the same window further
    // down.
    window->OnApply();
    ostrel::ShiftingScheme const applied = Evaluator().Scheme();
    EXPECT_EQ(ostrel::SchemePane(applied, 2), 2) << "the pane column's 3 is pane 2";
    EXPECT_TRUE(ostrel::SchemeLeft(applied, 2));
    EXPECT_EQ(ostrel::SchemeLeft(applied, 1), leftBefore);
    EXPECT_EQ(ostrel::SchemePane(applied, 1), before) << "no number: the pane stays";
    CSchaltkraftAuswerter::Settings const settings = Evaluator().CurrentSettings();
    EXPECT_FLOAT_EQ(settings.laneHalfWidth, 0.25f);
    EXPECT_FLOAT_EQ(settings.minimumForce, 12.5f);
    EXPECT_FLOAT_EQ(settings.minimumPositionChange, 0.75f);
    EXPECT_TRUE(settings.inversionAllowed);
    EXPECT_TRUE(settings.absoluteCurves);
    // The dialog hands over a complete key, not just edited parts. 5000, 1 and 5001 are the
    // second, third and fifth numbers of M-Clavis, and they must survive the trip through the key
    // control.
    EXPECT_EQ(settings.key.Instrument(), 5000) << "the result key comes back whole";
    EXPECT_EQ(settings.key.Channel(), 1);
    EXPECT_EQ(settings.key.Parameter(), 5001);

    // The check is cleared by hand because Click only notifies the window. The handler then reads
    // the box and disables the location combo at once, before anything is applied.
    window->CheckDlgButton(CSchaltkraftAuswerterSettingsDlgWindow::IdLaneActive, BST_UNCHECKED);
    Click(*window, CSchaltkraftAuswerterSettingsDlgWindow::IdLaneActive);
    EXPECT_FALSE(window->GetDlgItem(CSchaltkraftAuswerterSettingsDlgWindow::IdLocation)->IsWindowEnabled());
    // OK does two things: it hands the cleared lane switch to the module and closes the dialog.
    Click(*window, IDOK);
    EXPECT_FALSE(Evaluator().CurrentSettings().laneActive);
    EXPECT_FALSE(Evaluator().SettingsDialog().displayed);
}

// An edit that is cancelled must be lost twice over: the module keeps its 0, and the field shows
// that 0 again on the next opening instead of the 99 typed before.
TEST_F(ShiftSettingsWindow, CancelKeepsTheModuleAndReopeningShowsItsValues) {
    Evaluator().ProcessContextMenu(1);
    CSchaltkraftAuswerterSettingsDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    window->SetDlgItemText(CSchaltkraftAuswerterSettingsDlgWindow::IdMinimumForce, L"99");
    Click(*window, IDCANCEL);
    EXPECT_FALSE(Evaluator().SettingsDialog().displayed);
    EXPECT_FLOAT_EQ(Evaluator().CurrentSettings().minimumForce, 0.0f);
    Evaluator().ProcessContextMenu(1);
    // The window is fetched anew, since nothing promises that the reopened dialog still uses the
    // earlier one.
    window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(*window, CSchaltkraftAuswerterSettingsDlgWindow::IdMinimumForce), CString(L"0"));
}

// A number field whose text is no number (a decimal comma, a unit after it, a width below 0, a
// value beyond a float) is told once at Apply and once at OK; nothing reaches the module, not even
// the fields that were right, and OK keeps the window open.
TEST_F(ShiftSettingsWindow, AFieldThatIsNoNumberIsToldAndNothingIsApplied) {
    using W = CSchaltkraftAuswerterSettingsDlgWindow;
    // One refused text for one field per round. Besides the texts named above, "nan" and an empty
    // field count as no number. 1e99 is well formed but lies far above the largest float, about
    // 3.4e38.
    struct Case {
        int id;
        wchar_t const* text;
    } const cases[] = {
        {W::IdIdlePosition, L"2,5"}, {W::IdLaneWidth, L"-1"},         {W::IdLaneCentre, L"1e99"},
        {W::IdMinimumForce, L"nan"}, {W::IdMinimumChange, L"0.5 cm"}, {W::IdMinimumChange, L""},
    };
    Evaluator().ProcessContextMenu(1);
    W* window = Window();
    ASSERT_NE(window, nullptr);
    // Taken once before the loop: as no round may change the module, every round is compared with
    // the same settings.
    CSchaltkraftAuswerter::Settings const before = Evaluator().CurrentSettings();
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.text)));
        // The text of the field is kept so that it can be put back at the end of the round.
        CString const shown = Text(*window, c.id);
        // Two valid edits go in first, to prove that one bad field holds back the good ones as
        // well. The bad text must be set after them, because in the minimum force round it
        // replaces this 12.5.
        window->SetDlgItemText(W::IdMinimumForce, L"12.5");
        window->CheckDlgButton(W::IdInversion, BST_CHECKED);
        window->SetDlgItemText(c.id, c.text);
        std::vector<std::wstring> const told = ostreluitest::ToldAtApplyAndOk(*window);
        // An assertion and not an expectation, since the two texts are indexed next. Two entries
        // mean one message box for each click; a second box for the same field would make the
        // count 3.
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0], told[1]) << "OK refuses the same";
        EXPECT_TRUE(Evaluator().SettingsDialog().displayed) << "the window stays for the correction";
        CSchaltkraftAuswerter::Settings const after = Evaluator().CurrentSettings();
        EXPECT_FLOAT_EQ(after.minimumForce, before.minimumForce);
        EXPECT_FLOAT_EQ(after.idlePosition, before.idlePosition);
        EXPECT_FLOAT_EQ(after.laneHalfWidth, before.laneHalfWidth);
        EXPECT_EQ(after.inversionAllowed, before.inversionAllowed);
        // Without this the bad text would stay, and later rounds would be refused because of an
        // earlier field instead of their own.
        window->SetDlgItemText(c.id, shown);
    }
}

// The key's trigger rows read in English in either language: one "Trigger" row without a lane
// trigger, else "Trigger x" and "Trigger y".
TEST_F(ShiftSettingsWindow, TheKeysTriggerRowsReadInEnglishInEitherLanguage) {
    // The expected rows are derived from the module, so the test holds for either setting of the
    // lane trigger.
    std::vector<CString> const expected = Evaluator().LaneTrigger() == -1
                                              ? std::vector<CString>{L"Trigger"}
                                              : std::vector<CString>{L"Trigger x", L"Trigger y"};
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        // Set before the dialog opens, because the window takes its texts while it is being
        // created.
        platform::SetResourceLanguage(language);
        Evaluator().ProcessContextMenu(1);
        CSchaltkraftAuswerterSettingsDlgWindow* window = Window();
        ASSERT_NE(window, nullptr);
        CQuinterCtrl& key = window->KeyControl();
        std::vector<CString> rows;
        // Rows that belong to no entry of the key give -1. Of these, the ones with a name in the
        // first column are the trigger rows; the nameless ones are passed over.
        for (int row = 0; row < key.GetItemCount(); ++row)
            if (key.get_qEntry_from_row(row) == -1 && !key.GetItemText(row, 0).IsEmpty())
                rows.push_back(key.GetItemText(row, 0));
        EXPECT_EQ(rows, expected);
        // Closing the dialog makes the next round open it again under the other language.
        Click(*window, IDCANCEL);
    }
    // The language holds for the whole process, so it is set back for the tests that follow.
    platform::SetResourceLanguage(0);
}

// The level is checked when the action runs, not when the module is built: it is lowered after
// SetUp and still keeps the dialog shut. No window is even created.
TEST_F(ShiftSettingsWindow, UserLevelZeroOpensNothing) {
    CSeaBase::ApplicationSea()->SetLine(L"CurrentUserLevel", L"0");
    Evaluator().ProcessContextMenu(1);
    EXPECT_FALSE(Evaluator().SettingsDialog().displayed);
    EXPECT_EQ(Window(), nullptr);
}

// The module puts its entry in front of what the menu already holds and returns the number of
// entries added. With 100 taken by the existing item, the new one gets 101.
TEST_F(ShiftSettingsWindow, ContextMenuEntry) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, L"Module");
    EXPECT_EQ(Evaluator().BuildContextMenu(&menu), 1);
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(L"Settings..."));
    EXPECT_EQ(menu.GetMenuItemID(0), 101u);
}

// Builds a recorder with a resolution of 0.01 s and a maximum time of 10 s. The two numbers of
// M-Spezifikation come back as output mode 100 and output instrument 5000.
class RecorderWindow : public ShiftTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ShiftTree::SetUp();
        Build(L"CSchaltkraftErfasser",
              {{L"M-Quellen", L"31 32 40 33 34"}, {L"M-Erfassung", L"0.01 10"}, {L"M-Spezifikation", L"100 5000"}});
    }
    void TearDown() override {
        ShiftTree::TearDown();
        platform::ui::PumpPending();
    }
    CSchaltkraftErfasser& Recorder() { return *dynamic_cast<CSchaltkraftErfasser*>(Module()); }
    CSchaltkraftErfasserDlgWindow* Window() {
        return dynamic_cast<CSchaltkraftErfasserDlgWindow*>(ostrelui::WindowOf(&Recorder().Dialog()));
    }
    // Uses the window without a check, so the dialog must be open.
    CString Text(int id) {
        CString text;
        Window()->GetDlgItemText(id, text);
        return text;
    }
};

TEST_F(RecorderWindow, ValuesShowInMillisecondsAndApplyWaitsForTheNextSetUp) {
    Recorder().OnPopupDialog();
    CSchaltkraftErfasserDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, CString(L"M"));
    // The resolution is kept in seconds but shown in milliseconds, so 0.01 reads as 10. The
    // maximum time is shown in seconds as it is; the two equal texts have different units.
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdResolution), CString(L"10"));
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdMaximumTime), CString(L"10"));
    EXPECT_EQ(window->SourceCombo(CSchaltkraftErfasser::force_gear).Retrieve(), 32);
    EXPECT_EQ(window->InstrumentCombo().Retrieve(), 5000);
    window->SetDlgItemText(CSchaltkraftErfasserDlgWindow::IdResolution, L"20");
    window->SetDlgItemText(CSchaltkraftErfasserDlgWindow::IdMaximumTime, L"12");
    window->OnApply();
    // The applied values can be read back at once, though they first take effect with the next
    // recording. The 20 typed for the resolution is divided by 1000 and gives 0.02.
    CSchaltkraftErfasser::Values const values = Recorder().DialogValues();
    EXPECT_FLOAT_EQ(values.resolution, 0.02f);
    EXPECT_FLOAT_EQ(values.maximumTime, 12.0f);
    // The stored text has 40 in third place, and the array holds it at the end. Code that reads
    // either one must not assume the order of the other.
    EXPECT_EQ(values.sources, (std::array<int, 5>{31, 32, 33, 34, 40})) << "the speed last";
    EXPECT_EQ(values.outputInstrument, 5000);
    EXPECT_EQ(values.outputMode, 100);

    // The next recording takes 20 ms blocks: 0.1 s of samples at 0.4 ms gives 5 points.
    Shift(true, 1, 2);
    std::vector<float> const x(250 * 5, 1.0f);
    // The channels come in another order than the sources, 40 is missing and 99 is no source of
    // the module. The recorder therefore has to find its signals by ID and not by position.
    CTypedSignal<uint32_t> block = Block(x, {99, 32, 31, 34, 33}, 0.0004f);
    Send(block);
    Pump();
    // The earlier resolution of 10 ms would give 10 points for the same 0.1 s, so the 5 proves
    // that the applied value is in use.
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdPoints), CString(L"5"));
    EXPECT_EQ(window->IsDlgButtonChecked(CSchaltkraftErfasserDlgWindow::IdMeasuring), BST_CHECKED);
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdValueForceGear), CString(L"1.000"));
    EXPECT_TRUE(platform::ui::RenderToPng(*window, facettatest::PicturePath("ostrel-shift-force-recorder.png")));
    Shift(false, 1, 2);
    Pump();
    EXPECT_EQ(window->IsDlgButtonChecked(CSchaltkraftErfasserDlgWindow::IdMeasuring), BST_UNCHECKED);
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdFrom), CString(L"Gear 1"));
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdTo), CString(L"Gear 2"));
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(Recorder().Dialog().displayed);
}

// A resolution or a time that is no number is told; neither field reaches the module, and OK keeps
// the window open.
TEST_F(RecorderWindow, AResolutionOrTimeThatIsNoNumberIsToldAndNothingIsApplied) {
    using R = CSchaltkraftErfasserDlgWindow;
    // The dialog stays open through all rounds, since each OK is refused.
    Recorder().OnPopupDialog();
    R* window = Window();
    ASSERT_NE(window, nullptr);
    for (auto const& [id, text] : {std::pair<int, wchar_t const*>{R::IdResolution, L"20 ms"},
                                   {R::IdMaximumTime, L"not a time"},
                                   {R::IdMaximumTime, L"2,5"}}) {
        SCOPED_TRACE(platform::ToUtf8(CString(text)));
        // Both fields get valid values in every round before one is spoiled, so nothing has to be
        // restored afterwards. If the valid one slipped through, the module would show 0.02 or 12
        // instead of its built values.
        window->SetDlgItemText(R::IdResolution, L"20");
        window->SetDlgItemText(R::IdMaximumTime, L"12");
        window->SetDlgItemText(id, text);
        std::vector<std::wstring> const told = ostreluitest::ToldAtApplyAndOk(*window);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0], told[1]);
        EXPECT_TRUE(Recorder().Dialog().displayed);
        CSchaltkraftErfasser::Values const values = Recorder().DialogValues();
        EXPECT_FLOAT_EQ(values.resolution, 0.01f);
        EXPECT_FLOAT_EQ(values.maximumTime, 10.0f);
    }
}

// Gear -1 as the start of a shift must read as neutral, while the target is still named as a gear.
TEST_F(RecorderWindow, ANegativeGearShowsAsNeutral) {
    Recorder().OnPopupDialog();
    ASSERT_NE(Window(), nullptr);
    Shift(true, -1, 3);
    Pump();
    Shift(false, -1, 3);
    Pump();
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdFrom), CString(L"-N-"));
    EXPECT_EQ(Text(CSchaltkraftErfasserDlgWindow::IdTo), CString(L"Gear 3"));
}

class NoiseMenu : public ShiftLakeTest {};

TEST_F(NoiseMenu, DebugVerboseEntryTogglesTheMessages) {
    // This fixture starts no platform of its own, and the menus below need one.
    platform::ui::StartForTests();
    Tree tree;
    tree.Build({{L"Root.Modules", L"CSchaltgeraeuschMessung N N"}});
    auto* noise = dynamic_cast<CSchaltgeraeuschMessung*>(tree.Find(L"N"));
    ASSERT_NE(noise, nullptr);
    // The first round finds the entry unchecked and switches the messages on; the second sees the
    // check mark and switches them off again.
    for (bool const verbose : {false, true}) {
        // A new menu for each round, because BuildContextMenu adds its entry to whatever the menu
        // already holds.
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 100, L"Module");
        EXPECT_EQ(noise->BuildContextMenu(&menu), 1);
        ASSERT_EQ(menu.GetMenuItemCount(), 2);
        CString text;
        menu.GetMenuString(0, text, MF_BYPOSITION);
        EXPECT_EQ(text, CString(L"Debug-Verbose"));
        EXPECT_EQ(menu.GetMenuItemID(0), 101u);
        EXPECT_EQ((menu.GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED) != 0, verbose);
        noise->ProcessContextMenu(1);
        EXPECT_EQ(noise->Verbose(), !verbose);
    }
    tree.Destroy();
}

}  // namespace
