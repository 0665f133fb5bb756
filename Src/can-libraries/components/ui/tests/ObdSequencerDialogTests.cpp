// The OBD tester's and the sequencer's settings dialogs on Qt's offscreen platform, reached
// through the components' ChangeSettings and driven through their controls: the PIDs chosen, the
// lists edited with a line that is no step refused, Cancel changing nothing; pictured before and
// while the sequencer's timer runs.

#include "can-libraries/components/tests/ComponentTestSupport.h"
#include "can-libraries/components/ui/CanComponentsUiLibrary.h"
#include "can-libraries/components/ui/ObdSequencerDlgs.h"

#include "FacettaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Brenlo::ZorCanLib;
using componenttest::Channel;
using platform::can::testing::CanTestEnvironment;

// Any state other than BST_CHECKED reads as false.
bool Checked(CWnd& dlg, int id) { return dlg.SendDlgItemMessage(id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Check(CWnd& dlg, int id, bool on) { dlg.SendDlgItemMessage(id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

TEST(ComponentDialogsHooks, TheLibraryLendsItsDialogs) {
    platform::ui::StartForTests();
    // The settings dictionary is shared by the whole application, so it is emptied before the
    // components are built and again at the end; otherwise stored settings of one test would reach
    // the next.
    Brenlo::Project::ApplicationFile::SeaDict().Replace({});
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    OBD::OBDTester tester(L"Tester", shell);
    Sequencer::SequencerController sequencer(L"Seq", shell);
    // Emptied explicitly, because the dialog must later show this list as an empty text.
    ASSERT_TRUE(sequencer.SetSteps(Sequencer::List::Single, {}));
    Sequencer::SequenceStep step;
    // This step must appear in the dialog as "5,123,2,ABCD": the delay in decimal, the identifier
    // and the data bytes in hexadecimal, the length between them.
    step.delayMs = 5;
    step.id = 0x123;
    step.length = 2;
    step.data[0] = 0xAB;
    step.data[1] = 0xCD;
    ASSERT_TRUE(sequencer.SetSteps(Sequencer::List::Regular, {step}));
    // The clock is shared by the components too; UseReal at the end of the test hands it back.
    ComponentClock::UseManual(0);

    // The tester's PIDs.
    EXPECT_EQ(facettatest::DuringModal([&] { tester.ChangeSettings(); }, {[&] {
                                           // ChangeSettings blocks while its dialog is open, so
                                           // this step runs inside the call and has to close the
                                           // dialog itself.
                                           CObdTesterDlg* dlg = cancomponentsui::OpenTesterDialog();
                                           ASSERT_NE(dlg, nullptr);
                                           // One box starts off and one starts on; both are
                                           // flipped below, so that OK has to add a PID and drop
                                           // another.
                                           EXPECT_FALSE(Checked(*dlg, CObdTesterDlg::kFirstPid));
                                           EXPECT_TRUE(Checked(*dlg, CObdTesterDlg::kFirstPid + 3));
                                           EXPECT_GT(facettatest::RenderPicture(*dlg, "obd-tester.png"), 1500u);
                                           Check(*dlg, CObdTesterDlg::kFirstPid, true);
                                           Check(*dlg, CObdTesterDlg::kFirstPid + 3, false);
                                           facettatest::ClickControl(*dlg, IDOK);
                                       }}),
              1u);
    // The comparison covers the order as well as the members: 0x00, newly chosen, stands first.
    EXPECT_EQ(tester.Pids(), (std::vector<uint8_t>{0x00, OBD::kEngineLoad, OBD::kCoolantTemperature, OBD::kVehicleSpeed,
                                                   OBD::kThrottlePosition}));
    EXPECT_EQ(facettatest::DuringModal([&] { tester.ChangeSettings(); }, {[&] {
                                           CObdTesterDlg* dlg = cancomponentsui::OpenTesterDialog();
                                           ASSERT_NE(dlg, nullptr);
                                           // This edit differs from what OK stored above, and the
                                           // five PIDs must outlive it.
                                           Check(*dlg, CObdTesterDlg::kFirstPid + 1, false);
                                           facettatest::ClickControl(*dlg, IDCANCEL);
                                       }}),
              1u);
    EXPECT_EQ(tester.Pids().size(), 5u) << "Cancel changes nothing";

    // The sequencer's lists, while its timer runs.
    sequencer.SetTimer(10);
    // Started before the dialog opens, so that both the refused and the accepted OK happen with
    // the timer enabled.
    sequencer.StartTimer();
    std::vector<std::wstring> messages;
    // Other monitors are removed first. The new one holds a reference to the local vector, so it
    // must be detached before the test returns.
    Brenlo::Project::UiMessage::DetachAll();
    Brenlo::Project::UiMessage::AttachMessageMonitor([&](std::wstring const& text, int) { messages.push_back(text); });
    // Two steps for one modal call: the first OK is refused and leaves the dialog open, the second
    // step corrects the text and closes it. Hence the count of 2.
    EXPECT_EQ(facettatest::DuringModal(
                  [&] { sequencer.ChangeSettings(); },
                  {[&] {
                       CSequenceListsDlg* dlg = cancomponentsui::OpenSequenceDialog();
                       ASSERT_NE(dlg, nullptr);
                       // Each step is shown with a line break behind it, the last one included.
                       EXPECT_EQ(facettatest::ControlText(*dlg, CSequenceListsDlg::IdRegular), L"5,123,2,ABCD\r\n");
                       EXPECT_EQ(facettatest::ControlText(*dlg, CSequenceListsDlg::IdSingle), L"");
                       // Two steps with a blank line between them and spaces around the second;
                       // neither the blank line nor the spaces may count as a fault. The second
                       // step has length 0 and so an empty data field.
                       dlg->SetDlgItemText(CSequenceListsDlg::IdSingle, L"0,100,1,01\r\n\r\n  20,7FF,0,  \r\n");
                       // Length 2 with the single byte AB: this is the line that gets refused.
                       dlg->SetDlgItemText(CSequenceListsDlg::IdRegular, L"5,123,2,AB\r\n");
                       EXPECT_GT(facettatest::RenderPicture(*dlg, "can-sequence-running.png"), 1500u);
                       facettatest::ClickControl(*dlg, IDOK);
                   },
                   [&] {
                       CSequenceListsDlg* dlg = cancomponentsui::OpenSequenceDialog();
                       ASSERT_NE(dlg, nullptr) << "a line that is no step keeps the dialog";
                       // Only the regular list is written again; the single list must still hold
                       // the text typed before the refusal. The last line has no line break and
                       // still has to count as a step.
                       dlg->SetDlgItemText(CSequenceListsDlg::IdRegular, L"5,123,2,ABCD\r\n6,124,0,");
                       facettatest::ClickControl(*dlg, IDOK);
                   }}),
              2u);
    // Fatal, because the next line reads the first element.
    ASSERT_FALSE(messages.empty());
    // The text names the sequencer, the list, the step counted from 1 and the reason.
    EXPECT_EQ(messages[0], L"Seq: the regular list: step 1: the data does not have the length's bytes");
    ASSERT_EQ(sequencer.Steps(Sequencer::List::Single).size(), 2u);
    // The indented line "  20,7FF,0,  " came through as the second step, its delay read as
    // decimal.
    EXPECT_EQ(sequencer.Steps(Sequencer::List::Single)[1].delayMs, 20u);
    EXPECT_EQ(sequencer.Steps(Sequencer::List::Regular).size(), 2u);
    // Accepting new lists must not stop the timer.
    EXPECT_TRUE(sequencer.IsTimerEnabled());
    std::wstring stored;
    ASSERT_TRUE(Brenlo::Project::ApplicationFile::SeaDict().Lookup(L"Seq.Sequencer.Single", stored));
    // The stored form joins the steps with semicolons and holds neither the blank line nor the
    // spaces.
    EXPECT_EQ(stored, L"0,100,1,01;20,7FF,0,");
    Brenlo::Project::UiMessage::DetachAll();
    Brenlo::Project::ApplicationFile::SeaDict().Replace({});
    ComponentClock::UseReal();
}

// A refused list is named in the resource language.
TEST(ComponentDialogsHooks, TheRefusedListIsNamedInTheResourceLanguage) {
    platform::ui::StartForTests();
    Brenlo::Project::ApplicationFile::SeaDict().Replace({});
    CanTestEnvironment environment;
    Channel channel(1);
    Tromvel::CanControl shell(&channel.control);
    Sequencer::SequencerController sequencer(L"Seq", shell);
    // One run of the dialog: the resource language, the control that gets the bad line, and the
    // opening the message must have. Both lists are tried in both languages.
    struct Case {
        LANGID language;
        int list;
        wchar_t const* named;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), CSequenceListsDlg::IdSingle, L"Seq: die einmalige Liste: "},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), CSequenceListsDlg::IdRegular,
         L"Seq: die regelm\u00e4\u00dfige Liste: "},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), CSequenceListsDlg::IdSingle, L"Seq: the single list: "},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), CSequenceListsDlg::IdRegular, L"Seq: the regular list: "},
    };
    std::vector<std::wstring> messages;
    Brenlo::Project::UiMessage::DetachAll();
    Brenlo::Project::UiMessage::AttachMessageMonitor([&](std::wstring const& text, int) { messages.push_back(text); });
    for (Case const& c : cases) {
        // Names the case in any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.named);
        // Emptied for each case, so that the count of one below concerns this run alone.
        messages.clear();
        // Set before the dialog opens and held until it has closed, so the refusal is worded while
        // the language is in force.
        platform::SetResourceLanguage(c.language);
        EXPECT_EQ(facettatest::DuringModal([&] { sequencer.ChangeSettings(); }, {[&] {
                                               CSequenceListsDlg* dlg = cancomponentsui::OpenSequenceDialog();
                                               ASSERT_NE(dlg, nullptr);
                                               // "x" is no step; the other list stays empty, so
                                               // only this one can be refused.
                                               dlg->SetDlgItemText(c.list, L"x");
                                               facettatest::ClickControl(*dlg, IDOK);
                                               // The refused OK leaves the dialog open; Cancel is
                                               // what ends the modal call.
                                               facettatest::ClickControl(*dlg, IDCANCEL);
                                           }}),
                  1u);
        // Reset ahead of the assertions, since a failing ASSERT leaves the test at once and would
        // carry the language into later tests.
        platform::SetResourceLanguage(0);
        ASSERT_EQ(messages.size(), 1u);
        // rfind from position 0 tests the beginning only; the reason that follows the list's name
        // is not compared.
        EXPECT_EQ(messages[0].rfind(c.named, 0), 0u);
    }
    Brenlo::Project::UiMessage::DetachAll();
    Brenlo::Project::ApplicationFile::SeaDict().Replace({});
}
}  // namespace
