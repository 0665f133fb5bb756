// The shift-noise module's dialog and the automatic mode activator's status dialog on the
// offscreen platform, in trees over the shift lake. The noise dialog: the sensors of flag 0x10,
// the sources and channel handed to the module by Apply and kept by Cancel, the up-down steps of
// the time constant, the rows of the results with their values after a shift. The status dialog:
// the fields and rows from the module's display, the milestone progress, OK closing it.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ui/AutoModeWindows.h"
#include "evaluation-modules/ui/CompositeWindows.h"
#include "evaluation-modules/ui/EzakeweWindows.h"
#include "evaluation-modules/ui/NoiseDetectorWindows.h"
#include "evaluation-modules/ui/OstrelUiLibrary.h"
#include "evaluation-modules/ui/ShiftForceWindows.h"
#include "evaluation-modules/ui/ShiftNoiseWindows.h"

#include "FacettaTestSupport.h"
#include "RefusedInput.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"

#include "Fundrel/LibMgr.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace shifttest;

// Starts the platform but builds no module, so a test can still write to the preference sea before
// its module reads it. The fixtures for both dialogs rest on this.
class WindowTree : public ShiftTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ShiftTree::SetUp();
    }
    // The tree goes first and the pump second, so messages from windows closed with the tree are
    // handled within the same test.
    void TearDown() override {
        ShiftTree::TearDown();
        platform::ui::PumpPending();
    }
};

// Builds the noise module with three sources, channel 1 and a time constant of 10, and plays it
// the up-down control and a whole shift.
class NoiseWindow : public WindowTree {
protected:
    // The shifting mode is written to the sea before the module is built, so it is there from the
    // module's first step on.
    void BuildNoise() {
        CSeaBase::MessagesSea()->LookupSetInt(L"CurrentShiftingModeId", 100, 0);
        Build(L"CSchaltgeraeuschMessung",
              {{L"M-Quellen", L"41 42 45"}, {L"M-ClavisChannel", L"1"}, {L"M-Zeitkonstante", L"10"}});
    }
    CSchaltgeraeuschMessung& Noise() { return *dynamic_cast<CSchaltgeraeuschMessung*>(Module()); }
    CSchaltgeraeuschMessungDlgWindow* Window() {
        return dynamic_cast<CSchaltgeraeuschMessungDlgWindow*>(ostrelui::WindowOf(&Noise().Dialog()));
    }
    // Plays the message an up-down control sends to its parent before it changes. A negative delta
    // raises the time. The structure may live on the stack because SendMessage returns only after
    // the window has handled it.
    void SpinBy(CWnd& window, int delta) {
        NMUPDOWN step{};
        step.hdr.hwndFrom = window.GetDlgItem(CSchaltgeraeuschMessungDlgWindow::IdSpin)->GetSafeHwnd();
        step.hdr.idFrom = CSchaltgeraeuschMessungDlgWindow::IdSpin;
        step.hdr.code = UDN_DELTAPOS;
        step.iDelta = delta;
        window.SendMessage(WM_NOTIFY, CSchaltgeraeuschMessungDlgWindow::IdSpin, reinterpret_cast<LPARAM>(&step));
    }
    // Plays a shift from gear 2 to 3 with a block of noise at its start and another at its end,
    // each 256 samples of three channels, about 5.3 ms at 48 kHz. The fixed seed gives the same
    // samples in every run. The tree is pumped before the platform, so results reach the window
    // before its pending messages are handled.
    void Shift23() {
        std::mt19937 random(5);
        std::normal_distribution<float> value(0.0f, 1.0f);
        std::vector<float> x(256 * 3);
        for (float& v : x)
            v = value(random);
        CTypedSignal<uint32_t> first = Block(x, {41, 42, 45}, 1.0f / 48000.0f, 800);
        Shift(true, 2, 3, &first);
        CTypedSignal<uint32_t> last = Block(x, {41, 42, 45}, 1.0f / 48000.0f, 800);
        Shift(false, 2, 3, &last);
        Pump();
        platform::ui::PumpPending();
    }
};

TEST_F(NoiseWindow, TheControlsShowTheSettingsAndApplyHandsThemToTheModule) {
    BuildNoise();
    Noise().OnPopupDialog();
    CSchaltgeraeuschMessungDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Noise().Dialog().open);
    EXPECT_EQ(facettatest::ControlText(*window, CSchaltgeraeuschMessungDlgWindow::IdText),
              CString(CSchaltgeraeuschMessungDlg::kDescription));
    EXPECT_EQ(facettatest::ControlText(*window, CSchaltgeraeuschMessungDlgWindow::IdTime), CString(L"10"));
    CIdNameMultiselectCtrl& sources = window->SourcesControl();
    EXPECT_EQ(sources.TheMap(), (std::map<int, CString>{{41, L"Mic 1"}, {42, L"Mic 2"}}))
        << "the signals whose flags have 0x10";
    // The selection holds 45 although the list above offers only 41 and 42. The control must keep
    // such an ID, or an Apply without any edit would drop a source.
    EXPECT_EQ(sources.TheSelection(), (std::set<int>{41, 42, 45}));
    CClavis const shown = window->KeyControl().retrieve();
    EXPECT_EQ(shown.Channel(), 1);
    EXPECT_EQ(shown.Instrument(), 5002);
    // 0x3B is 111011 in binary: of the six lower bits only bit 2 is clear, and that is the
    // channel's.
    EXPECT_EQ(window->KeyControl().get_readonly_mask().to_ulong(), 0x3Bul) << "only the channel is edited";
    EXPECT_FALSE(window->KeyControl().get_visible_mask().test(Clavis::qSensor));
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-shift-noise-dialog.png"), 0u);

    // Mic 2 off, a new time constant: Apply hands both over.
    CListCtrl& list = sources.List();
    // The row is looked up by its text, so the test does not depend on the order of the list. -1
    // stands for not found and is caught before the row is used.
    int mic2 = -1;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == CString(L"Mic 2"))
            mic2 = row;
    ASSERT_GE(mic2, 0);
    list.SetCheck(mic2, FALSE);
    window->SetDlgItemText(CSchaltgeraeuschMessungDlgWindow::IdTime, L"25");
    ASSERT_TRUE(facettatest::ClickControl(*window, CProcModuleDialogWindow::IdApply));
    CSchaltgeraeuschMessung::Settings const applied = Noise().CurrentSettings();
    EXPECT_EQ(applied.sources.count(42), 0u);
    // Only the unchecked source goes; its neighbour must still be there.
    EXPECT_EQ(applied.sources.count(41), 1u);
    EXPECT_EQ(applied.timeConstant, 25u);
    EXPECT_EQ(applied.channel, 1);

    // Cancel keeps the module as it is.
    window->SetDlgItemText(CSchaltgeraeuschMessungDlgWindow::IdTime, L"70");
    // Cancel closes the dialog without handing over the 70. The module must then still have the 25
    // of the last Apply, and not fall back to the 10 it was built with.
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(Noise().Dialog().open);
    EXPECT_EQ(Noise().CurrentSettings().timeConstant, 25u);
}

// A time constant that is no whole number of milliseconds is told at Apply and at OK; neither it
// nor the sources reach the module, and OK keeps the window open.
TEST_F(NoiseWindow, ATimeConstantThatIsNoCountIsToldAndNothingIsApplied) {
    BuildNoise();
    Noise().OnPopupDialog();
    CSchaltgeraeuschMessungDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    // One source is switched off before the loop and stays off. If a refused Apply passed on the
    // valid controls, 41 or 42 would be missing from the module's sources.
    window->SourcesControl().List().SetCheck(0, FALSE);
    // Signs, units, decimals and an empty field are all refused. 2.5 is a number but no whole
    // count of milliseconds.
    for (wchar_t const* text : {L"abc", L"-5", L"12 ms", L"2.5", L""}) {
        SCOPED_TRACE(platform::ToUtf8(CString(text)));
        window->SetDlgItemText(CSchaltgeraeuschMessungDlgWindow::IdTime, text);
        std::vector<std::wstring> const told = ostreluitest::ToldAtApplyAndOk(*window);
        // Must stop the test when it fails, since both entries are read next. One box comes from
        // Apply and one from OK.
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0], told[1]);
        EXPECT_TRUE(Noise().Dialog().open);
        CSchaltgeraeuschMessung::Settings const settings = Noise().CurrentSettings();
        EXPECT_EQ(settings.timeConstant, 10u);
        EXPECT_EQ(settings.sources, (std::set<int>{41, 42, 45}));
    }
}

TEST_F(NoiseWindow, TheUpDownStepsByTensAboveTenAndByOnesBelow) {
    BuildNoise();
    Noise().OnPopupDialog();
    CSchaltgeraeuschMessungDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    // Only the sign of the delta counts: -3 takes 5 to 6, not to 8. Going up, steps of ten begin
    // at 10 itself; going down, they begin above it, so 11 falls to 1 but 10 falls to 9. The value
    // stops at 0.
    struct Case {
        wchar_t const* before;
        int delta;
        wchar_t const* after;
    } const cases[] = {
        {L"10", -1, L"20"}, {L"9", -1, L"10"}, {L"5", -3, L"6"}, {L"20", 1, L"10"},
        {L"11", 1, L"1"},   {L"10", 1, L"9"},  {L"0", 1, L"0"},  {L"1", 2, L"0"},
    };
    for (Case const& c : cases) {
        window->SetDlgItemText(CSchaltgeraeuschMessungDlgWindow::IdTime, c.before);
        // Each step starts from the text in the field, not from the module's value. That is why
        // the table can set any start value without an Apply.
        SpinBy(*window, c.delta);
        EXPECT_EQ(facettatest::ControlText(*window, CSchaltgeraeuschMessungDlgWindow::IdTime), CString(c.after))
            << platform::ToUtf8(CString(c.before)) << " by " << c.delta;
    }
    EXPECT_EQ(Noise().CurrentSettings().timeConstant, 10u) << "taken only by Apply";
}

// The result rows do not exist until a shift delivers them. After that they stay, and an insert
// clears only their values.
TEST_F(NoiseWindow, AShiftAddsTheRowsOfItsResultsWithTheirValues) {
    BuildNoise();
    Noise().OnPopupDialog();
    CSchaltgeraeuschMessungDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Results().GetItemCount(), 0);
    Shift23();
    CXListCtrl& results = window->Results();
    // One row for each of the sources 41, 42 and 45. The third gets its row and the name Torque
    // although the source list does not offer it.
    ASSERT_EQ(results.GetItemCount(), 3);
    // The row is named after the gear shifted into: the shift from 2 to 3 gives "Gear 3 in".
    EXPECT_EQ(results.GetItemText(0, 0), CString(L"Gear 3 in / Shift noise Noise / Mic 1"));
    EXPECT_EQ(results.GetItemText(2, 0), CString(L"Gear 3 in / Shift noise Noise / Torque"));
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(std::wcstof(results.GetItemText(row, 1).GetString(), nullptr), 0.1f) << row;
    // The key control follows the results, so its location is now that of the shift and no longer
    // what the dialog opened with.
    EXPECT_EQ(window->KeyControl().retrieve().Location(), 27) << "the key of the last shift";
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-shift-noise-results.png"), 0u);

    // An insert renews the rows without values.
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    platform::ui::PumpPending();
    ASSERT_EQ(results.GetItemCount(), 3);
    // A dash takes the place of the value, so an old result cannot be mistaken for one of the new
    // test object.
    EXPECT_EQ(results.GetItemText(1, 1), CString(L"\u2014"));
}

// Runs the stored state through both ends: an entry stored as open brings the dialog up, and
// closing it by OK leads to an entry stored as closed.
TEST_F(NoiseWindow, TheOpenStateIsKeptInThePreferenceSea) {
    CSeaBase::PreferenceSea()->LookupSetBool(L"M-DialogOffen", true, 0);
    BuildNoise();
    // The test makes this call itself. It is the step after building in which the module opens a
    // dialog stored as open.
    Noise().OnSpecialCreate();
    EXPECT_TRUE(Noise().Dialog().open);
    ASSERT_NE(Window(), nullptr);
    EXPECT_NE(Window()->GetSafeHwnd(), nullptr);
    ASSERT_TRUE(facettatest::ClickControl(*Window(), IDOK));
    EXPECT_FALSE(Noise().Dialog().open);
    // The state is written when the module goes down, so the sea is read only afterwards.
    tree.Destroy();
    // The fallback passed is true, the opposite of what is expected, so a missing entry would fail
    // the test as well.
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"M-DialogOffen", 0, true)) << "closed at the end";
}

// The result list's heads exist in German only: either language shows them.
TEST_F(NoiseWindow, TheResultListHeadsReadInGermanInEitherLanguage) {
    BuildNoise();
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        Noise().OnPopupDialog();
        // Set back right after the opening and before the first assertion, so a failing check
        // cannot leave the language changed for later tests. The heads are already in the list by
        // then.
        platform::SetResourceLanguage(0);
        CSchaltgeraeuschMessungDlgWindow* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(facettatest::ListColumnTitles(*window, CSchaltgeraeuschMessungDlgWindow::IdResults),
                  (std::vector<std::wstring>{L"Spezifikation", L"Wert"}))
            << language;
        // The dialog is closed so that the next round creates its list again under the other
        // language.
        ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    }
}

// The counterpart to the test above: nobody closes the dialog, and taking the tree down must not
// count as closing it by hand. Otherwise the dialog would not come back at the next start.
TEST_F(NoiseWindow, ADialogOpenAtTheEndIsStoredAsOpen) {
    BuildNoise();
    Noise().OnPopupDialog();
    tree.Destroy();
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"M-DialogOffen", 0, false));
}

// Builds the automatic mode activator and feeds it blocks of control values; its status dialog
// only shows what the module puts on display.
class StatusWindow : public WindowTree {
protected:
    // With insert false the module starts without a test object. The milestone test needs this,
    // because it sets the clock and the interval before it inserts one itself.
    void BuildActivator(bool insert = true) {
        Build(L"CAutoModeActivator", {{L"M-DwellBlocks", L"1 0"}, {L"M-PhysGangErmitteln", L"0 -1 -1 -1 -1 0.05 2"}},
              insert);
    }
    CAutoModeActivator& Activator() { return *dynamic_cast<CAutoModeActivator*>(Module()); }
    // Gives nullptr until the status dialog has been opened for the first time.
    CAutoModeActivatorDlgWindow* Window() {
        return dynamic_cast<CAutoModeActivatorDlgWindow*>(ostrelui::WindowOf(&Activator().StatusDialog()));
    }
    // Blocks of 0.05 s with the two control values.
    void Feed(float torque, float temperature, unsigned blocks) {
        // Time passes for the module by the number of blocks and not by the clock: 11 blocks are
        // 0.55 s of data.
        for (unsigned i = 0; i < blocks; ++i)
            SendControlValues(torque, temperature);
        Pump();
        platform::ui::PumpPending();
    }
};

TEST_F(StatusWindow, TheFieldsAndRowsFollowTheModulesDisplay) {
    BuildActivator();
    // Building the module alone opens nothing when no open state is stored.
    EXPECT_EQ(Window(), nullptr);
    Activator().OnPopupDialog();
    CAutoModeActivatorDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Activator().StatusDialog().Shown());
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, CString(L"M"));
    // Dashes stand for values the module does not have yet; a 0 here would read as a measured
    // value.
    EXPECT_EQ(facettatest::ControlText(*window, CAutoModeActivatorDlgWindow::IdRatio), CString(L"---"));
    EXPECT_EQ(facettatest::ControlText(*window, CAutoModeActivatorDlgWindow::IdDwell), CString(L"---"));
    EXPECT_FALSE(window->GetDlgItem(IDCANCEL)->IsWindowVisible()) << "Abbruch is hidden";

    // Eleven blocks of 0.05 s: a display after 0.5 s of data.
    Feed(60.0f, 42.0f, 11);
    CString const dwell = facettatest::ControlText(*window, CAutoModeActivatorDlgWindow::IdDwell);
    // Only the presence of a number and its unit are checked, so the test does not depend on the
    // exact dwell time.
    EXPECT_NE(dwell, CString(L"---"));
    EXPECT_EQ(dwell.Right(2), CString(L" s"));
    EXPECT_EQ(facettatest::ControlText(*window, CAutoModeActivatorDlgWindow::IdRatio), CString(L"---"))
        << "no ratio without gear from ratio";
    ASSERT_EQ(window->List().GetItemCount(), 2);
    // A row holds the signal's name, its value with one decimal, and the cell in brackets: the
    // torque of 60 fed above lies in cell 2.
    EXPECT_EQ(facettatest::ListRowTexts(*window, CAutoModeActivatorDlgWindow::IdList, 0),
              (std::vector<std::wstring>{L"Torque", L"60.0", L"[2]"}));
    EXPECT_EQ(facettatest::ListRowTexts(*window, CAutoModeActivatorDlgWindow::IdList, 1)[0], L"Temperature");
    // The column must be wide enough for the longer of the two names, measured in the list's own
    // font.
    EXPECT_GE(window->List().GetColumnWidth(0), window->List().GetStringWidth(L"Temperature")) << "names not cut";
    EXPECT_GT(facettatest::RenderPicture(*window, "ostrel-auto-mode-status.png"), 0u);

    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_FALSE(Activator().StatusDialog().Shown());
}

// The list's heads exist in German only (the signal's head is a name): either language shows them.
TEST_F(StatusWindow, TheListHeadsReadInGermanInEitherLanguage) {
    BuildActivator();
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // The language is needed only while the dialog opens, since the heads are set then. It is
        // back to its default before anything can fail.
        platform::SetResourceLanguage(language);
        Activator().OnPopupDialog();
        platform::SetResourceLanguage(0);
        CAutoModeActivatorDlgWindow* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(facettatest::ListColumnTitles(*window, CAutoModeActivatorDlgWindow::IdList),
                  (std::vector<std::wstring>{L"AppSignal", L"Wert", L"Zelle"}))
            << language;
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    }
}

TEST_F(StatusWindow, TheDialogOpensAfterTheStartWhenStoredAsOpenAndIsStoredAtTheEnd) {
    // The entry has to be in the sea before the module is built, because it is read on the way up.
    // Unlike in the noise test, no further call is needed to open the dialog.
    CSeaBase::PreferenceSea()->LookupSetBool(L"M-DialogOffen", true, 0);
    BuildActivator();
    EXPECT_TRUE(Activator().StatusDialog().Shown());
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(facettatest::ClickControl(*Window(), IDOK));
    // Taking the tree down writes the state, here the one left by OK.
    tree.Destroy();
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"M-DialogOffen", 0, true));
}

// Shows when the progress bar appears and how its position comes about, on a clock moved by hand,
// so the test does not have to wait half a minute.
TEST_F(StatusWindow, TheProgressShowsThePartOfTheMilestoneIntervalRun) {
    BuildActivator(false);
    uint32_t now = 1000;
    // The module asks this function for its time in milliseconds. It reads the local variable by
    // reference, so raising that variable moves the module's clock.
    Activator().SetTickSource([&now] { return now; });
    // The milestones are switched on with an interval of 1 minute, before the insert that starts
    // the interval.
    Activator().ApplyMilestones({true, 1.0f, false});
    Activator().OnPopupDialog();
    CAutoModeActivatorDlgWindow* window = Window();
    ASSERT_NE(window, nullptr);
    // The dialog is already open at this point. The bar is hidden because there is no test object,
    // and the same window must show it later without being reopened.
    EXPECT_FALSE(window->GetDlgItem(CAutoModeActivatorDlgWindow::IdProgress)->IsWindowVisible())
        << "no test object yet";
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    Command(L"InsertCandidate");
    Pump();
    platform::ui::PumpPending();
    // 30000 of the 60000 ms of the interval have run, which gives the position 50 expected below.
    now += 30000;
    // Called directly, so the check happens at exactly this moment of the test clock.
    Activator().CheckMilestone();
    EXPECT_TRUE(window->GetDlgItem(CAutoModeActivatorDlgWindow::IdProgress)->IsWindowVisible());
    EXPECT_EQ(window->Progress().GetPos(), 50) << "30 s of a minute";
    // With a test object in place the settings must not be edited, so the insert locks them as
    // well.
    EXPECT_TRUE(Activator().StatusDialog().SettingsDialog().Locked()) << "a test object is in place";
}

// The captions the two shift-noise dialogs carry when no module name replaces them, in German
// and in English; their labels are English in both.
TEST(ShiftNoiseTemplates, CaptionsFollowTheLanguage) {
    // Both the caption and the text of the last button are listed, because the captions differ
    // between the languages and the buttons do not.
    struct Case {
        UINT templateId;
        LANGID language;
        wchar_t const* caption;
        wchar_t const* lastButton;
    };
    LANGID const german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    LANGID const english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    Case const cases[] = {
        {CSchaltgeraeuschMessungDlgWindow::kTemplateId, german, L"Schaltger\u00e4usch-Messung", L"OK"},
        {CSchaltgeraeuschMessungDlgWindow::kTemplateId, english, L"Shifting Noise Measurement", L"OK"},
        {CSchaltgerauschErfasser2DlgWindow::kTemplateId, german, L"Schaltger\u00e4usch", L"Apply"},
        {CSchaltgerauschErfasser2DlgWindow::kTemplateId, english, L"Shifting Noise", L"Apply"}};
    // Dialog templates are looked up in the library's own resources as long as this object lives,
    // so it must stand before the first lookup.
    CSwitchResourceDefault resources(OstrelUiDLL.hModule);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.caption);
        // Set before the lookup, because the language decides which version of the template is
        // found.
        platform::SetResourceLanguage(c.language);
        DialogTemplate const* found = platform::ui::FindDialogTemplate(c.templateId);
        ASSERT_NE(found, nullptr);
        // The texts are read from the template itself. A window would not do, as an opened dialog
        // shows the module's name in place of this caption.
        EXPECT_EQ(platform::ui::DialogTemplateText(*found, found->caption), CString(c.caption));
        // The last item of the template is the button meant, so an item added behind it would make
        // this check fail.
        EXPECT_EQ(platform::ui::DialogTemplateText(*found, found->items.back().text), CString(c.lastButton));
    }
    platform::SetResourceLanguage(0);
}

// The other templates' captions exist in English only: either language shows them.
TEST(OstrelTemplates, CaptionsReadInEnglishInEitherLanguage) {
    // There is one caption for each template and no language column, since the same text is
    // expected under both. A new dialog with an English caption only gets its line here.
    struct Case {
        UINT templateId;
        wchar_t const* caption;
    } const cases[] = {{CAutoModeSettingsDlgWindow::kTemplateId, L"AutoMode-Settings"},
                       {CAutoModeActivatorDlgWindow::kTemplateId, L"Auto-Mode-Activator"},
                       {CCompositeActionTestModuleDlgWindow::kTemplateId, L"Composite Action Test"},
                       {CCompositeActionTestScopeDlgWindow::kTemplateId, L"Cat Scope Settings"},
                       {CEzakeweDialogWindow::kTemplateId, L"Scalar measuring values"},
                       {CEzakeweSourcesDialogWindow::kTemplateId, L"View items"},
                       {CAqdefModuleDlgWindow::kTemplateId, L"AQDEF"},
                       {CSchaltkraftAuswerterSettingsDlgWindow::kTemplateId, L"Shift Force Evaluation Settings"},
                       {CSchaltkraftErfasserDlgWindow::kTemplateId, L"Shift force measurement"}};
    CSwitchResourceDefault resources(OstrelUiDLL.hModule);
    // Each of the nine templates is looked up once per language, which makes 18 lookups. A
    // template that exists in one language only must still be found under the other.
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        for (Case const& c : cases) {
            SCOPED_TRACE(c.caption);
            DialogTemplate const* found = platform::ui::FindDialogTemplate(c.templateId);
            ASSERT_NE(found, nullptr);
            // The trace names the caption, and the message adds the language, so a failure can be
            // told apart between the two passes.
            EXPECT_EQ(platform::ui::DialogTemplateText(*found, found->caption), CString(c.caption)) << language;
        }
    }
    platform::SetResourceLanguage(0);
}

}  // namespace
