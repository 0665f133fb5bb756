// The main frame: its commands (gates and the code sequences the module tree gets), the status
// messages other libraries post, dropped files, the output handler, the looks, and pictures.

#include "FlowRecorder.h"
#include "MainTestSupport.h"

#include "main-application/ui/MainFrm.h"
#include "main-application/ui/SonvaraView.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MenuImages.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/ToolBarsCustomizeDialog.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/VisualManager.h"
#include "platform/testing/Processes.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

using flowtest::Call;

// Name of the module that most expected calls go to. It must match the first field the recorder
// keeps for a call, because whole calls are compared.
constexpr const wchar_t* kFlow = L"AblaufSteuerKommando";
constexpr const wchar_t* kWav = L"WavPlayerRemoteControl";

// Builds one expected call to kFlow. Left-out arguments count as data 0 and empty text, so F(4)
// demands {kFlow, 4, 0, L""}: a call with code 4 and any other data or text fails the comparison.
Call F(unsigned long code, intptr_t data = 0, const wchar_t* text = L"") { return {kFlow, code, data, text}; }

// Full path for a picture or other output file. The folder is made on each call, which does
// nothing when it is already there, so callers can write to the path at once.
CString PictureIn(const char* name) {
    const std::filesystem::path folder = platform::testing::PictureFolder("sonvara");
    std::filesystem::create_directories(folder);
    return platform::FromUtf8((folder / name).string());
}

// Message boxes answer with their default button; their texts and types are kept.
class Boxes {
public:
    // The hook captures this object, so it may only be in place while the object lives. The
    // destructor puts back the hook found here, which makes nested or successive Boxes work as
    // long as they end in reverse order.
    Boxes() {
        m_previous = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            texts.push_back(text);
            types.push_back(type);
            // No button has the id 0, so 0 can stand for "press the default button". Setting
            // answer to a button id such as IDYES makes every later box return that instead.
            return answer != 0 ? answer : platform::DefaultMessageBoxAnswer(type);
        });
    }
    ~Boxes() { platform::SetMessageBoxHook(m_previous); }
    std::vector<CString> texts;
    std::vector<UINT> types;
    int answer = 0;

private:
    platform::MessageBoxHook m_previous;
};

// Builds a real frame over a module tree whose one entry is the recording class, so that a test
// can drive the frame by commands, keys or messages and then compare the recorded calls. Dialogs
// never run modally: the modal runner fills them from typeName, serial and chosenStep and returns
// modalAnswer, so these members are what the user would have entered.
class MainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        // The list line has to exist before m_tree.Create, which is given the same key. TearDown
        // deletes the key again, since this sea is reached through a static function and outlives
        // the fixture.
        CSeaBase::ConfigurationSea()->AddListLine(L"Root.Modules", CString(flowtest::kClass) + L" Recorder");
        CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2);
        CSeaBase::MessagesSea()->Delete(L"CurrentMode");
        m_tree.Create(CSeaBase::ConfigurationSea(), L"Root.Modules");
        // Held by a plain pointer and never deleted here: an MFC frame window deletes its own
        // object once its window is destroyed. A test that destroys the frame itself must set
        // m_frame to nullptr.
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame(CMainFrame::kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        AfxSetMainWnd(m_frame);
        m_frame->MoveWindow(0, 0, 1000, 700);
        // The step list behind next, previous and repeat. The expectations treat it as a ring:
        // after step 3 comes 1 (Idle), and before step 1 comes 3 (Coast).
        m_frame->SelectTestStep().SetModeSource([] {
            return CSelectTestStepDlg::ModeTable{{1, L"Idle"}, {2, L"Run-up"}, {3, L"Coast"}};
        });
        // Stands in for running a dialog. The address tells which dialog it is; one that is
        // neither of the two is still counted and answered, only without any fields filled in.
        m_frame->SetModalRunner([this](CDialog& dialog) -> INT_PTR {
            ++modalRuns;
            if (&dialog == &m_frame->InsertCandidate()) {
                m_frame->InsertCandidate().m_typeName = typeName;
                m_frame->InsertCandidate().m_serial = serial;
            }
            if (&dialog == &m_frame->SelectTestStep()) {
                // The name chosen is always "Coast". The expected call for selecting a step
                // carries this name with data 0, not the number set here, whereas next and
                // previous send the number as data.
                m_frame->SelectTestStep().m_stepNumber = chosenStep;
                m_frame->SelectTestStep().m_stepName = L"Coast";
            }
            return modalAnswer;
        });
        // Comes after the mode source and the modal runner are set, so nothing that attaching
        // triggers can meet a frame without them.
        m_frame->AttachModuleTree(&m_seas, &m_tree);
        platform::ui::PumpPending();
        // Calls and answers live outside the fixture. Clearing them after the pump drops whatever
        // starting up recorded, and also an answer an earlier test left behind, such as the 0 set
        // for ReloadArchiveFile.
        flowtest::Calls().clear();
        flowtest::Answers().clear();
    }
    void TearDown() override {
        // Null when a test has already destroyed the frame. The frame lets go of the tree before
        // its window goes, and the modules are deleted only after that, so the frame never holds a
        // tree whose modules are gone.
        if (m_frame) {
            m_frame->AttachModuleTree(nullptr, nullptr);
            m_frame->DestroyWindow();
        }
        AfxSetMainWnd(nullptr);
        m_tree.DeleteModules();
        CSeaBase::ConfigurationSea()->Delete(L"Root.Modules");
        CSeaBase::MessagesSea()->Delete(L"CurrentMode");
    }

    // Puts the frame into a test-run state, manual mode and user level.
    void Arrange(int state, bool manual, int level) {
        // Sends the real status message instead of setting a flag, so manual mode takes the same
        // way into the frame as it does when another module reports it.
        m_frame->SendMessage(CMainFrame::SmManual, manual ? 1 : 0, 0);
        CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", level);
        // The level is kept in the sea; this call makes the frame take over the value written just
        // before. Swapping the two lines would leave the frame with the level of the previous
        // arrangement.
        m_frame->UpdateUserLevel();
        m_frame->SetTestState(state);
        // Last on purpose: calls caused by the arranging itself must not appear in the sequence a
        // test compares.
        flowtest::Calls().clear();
    }
    // Writes the entry as the step commands find it, with the number as text in field 0 and the
    // name in field 1. SetCurrentStep(2, L"Run-up") gives "2" and "Run-up", from which repeat
    // builds F(3, 2, L"Run-up").
    void SetCurrentStep(int number, const wchar_t* name) {
        CString text;
        text.Format(L"%d", number);
        CSeaBase::MessagesSea()->LookupSetString(L"CurrentMode", text, 0);
        CSeaBase::MessagesSea()->LookupSetString(L"CurrentMode", name, 1);
    }
    // Despite its name it sends, so the message is handled before this returns. Callers can check
    // panes and states on the next line without pumping, and the text need only live as long as
    // the call.
    void Post(UINT message, WPARAM wParam, const wchar_t* text) {
        m_frame->SendMessage(message, wParam, reinterpret_cast<LPARAM>(text));
    }

    CSeaBase m_seas;
    CModuleTreeManager m_tree;
    CMainFrame* m_frame = nullptr;
    // Counts dialogs since the fixture was set up. Arrange does not reset it, so tests that check
    // it for each row set it to 0 themselves.
    int modalRuns = 0;
    INT_PTR modalAnswer = IDOK;
    CString typeName;
    CString serial;
    int chosenStep = 3;
};

// One row of the command table. A row with a command id ignores key and held. The enabled field is
// compared only for rows with a command id, because a key row has no id to query; a refused key
// shows itself by an empty expected list alone.
struct CommandCase {
    const char* name;
    UINT command;  // sent as WM_COMMAND, or 0 for a key
    UINT key;      // virtual key, with the held modifier below
    UINT held;     // modifier key held with it, or 0 (a list would end with the table's temporaries)
    int state;
    bool manual;
    int level;
    // Maps commands to a module call of their own before the row runs. A mapped command is exempt
    // from the usual gates: "finish mapped" is enabled while measuring, without manual mode and at
    // level 0.
    bool mapped;
    // What the modal runner returns for any dialog the command opens. Rows whose command opens no
    // dialog leave it at IDOK, where it has no effect.
    INT_PTR dialogAnswer;
    int currentStep;  // 0: no "CurrentMode" entry
    bool enabled;
    // The complete sequence in order. An extra, missing or swapped call fails the row, and an
    // empty list means that nothing may be sent at all.
    std::vector<Call> expected;
};

TEST_F(MainFrame, CommandsSendTheirCodesOrStayDisabled) {
    // The four finish rows start with the same two calls, F(3, -1, L"$Nil") and F(26, 0), and
    // differ by the answer: OK adds the serial number and F(2), Back adds F(26, 1), Cancel adds
    // F(7), and closing from outside adds nothing. Steps taken while measuring, in state 4, first
    // end the measurement: measure next at step 3 gives F(5), then F(3, 1, L"Idle") because the
    // list wraps round, then F(4). Repeat uses F(16) in place of F(5) and goes back to the current
    // step.
    const std::vector<CommandCase> cases = {
        {"finish, OK with serial",
         57604,
         0,
         {},
         3,
         true,
         1,
         false,
         IDOK,
         2,
         true,
         {F(3, -1, L"$Nil"), F(26, 0), F(8, 0, L"SN-1"), F(2)}},
        {"finish by F8, Back",
         0,
         VK_F8,
         {},
         5,
         true,
         2,
         false,
         CInsertCandidateDialog::kBack,
         2,
         true,
         {F(3, -1, L"$Nil"), F(26, 0), F(26, 1)}},
        {"finish, Cancel confirmed",
         57604,
         0,
         {},
         3,
         true,
         1,
         false,
         IDCANCEL,
         2,
         true,
         {F(3, -1, L"$Nil"), F(26, 0), F(7)}},
        {"finish, closed by the program",
         57604,
         0,
         {},
         3,
         true,
         1,
         false,
         CInsertCandidateDialog::kClosedFromOutside,
         2,
         true,
         {F(3, -1, L"$Nil"), F(26, 0)}},
        {"finish while measuring", 57604, 0, {}, 4, true, 2, false, IDOK, 2, false, {}},
        {"finish without manual mode", 57604, 0, {}, 3, false, 2, false, IDOK, 2, false, {}},
        {"finish as operator", 57604, 0, {}, 3, true, 0, false, IDOK, 2, false, {}},
        {"finish mapped", 57604, 0, {}, 4, false, 0, true, IDOK, 2, true, {{mcProject, 77, 0, L"mapped"}}},
        {"new test run", 0, VK_F5, {}, 1, true, 1, false, IDOK, 0, true, {F(1, 2, L"Type-A"), F(8, 0, L"SN-1")}},
        {"new test run in state 2", 57600, 0, {}, 2, true, 1, false, IDOK, 0, false, {}},
        {"new test run, administrator",
         0,
         VK_F5,
         VK_CONTROL,
         1,
         true,
         2,
         false,
         IDOK,
         0,
         true,
         {F(1, 2, L"Type-A"), F(8, 0, L"SN-1")}},
        {"new test run cancelled", 57600, 0, {}, 1, true, 1, false, IDCANCEL, 0, true, {}},
        {"serial number without manual mode", 0, VK_F2, {}, 2, false, 0, false, IDOK, 0, true, {F(8, 0, L"SN-1")}},
        {"serial number when idle", 32794, 0, {}, 1, true, 2, false, IDOK, 0, false, {}},
        {"select test step", 0, VK_F6, {}, 2, true, 1, false, IDOK, 1, true, {F(3, 0, L"Coast")}},
        {"select test step while measuring", 32787, 0, {}, 4, true, 1, false, IDOK, 1, false, {}},
        {"next step at the end of the list while measuring",
         0,
         VK_NEXT,
         {},
         4,
         true,
         1,
         false,
         IDOK,
         3,
         true,
         {F(5), F(3, 1, L"Idle")}},
        {"previous step", 0, VK_PRIOR, {}, 3, true, 1, false, IDOK, 1, true, {F(3, 3, L"Coast")}},
        {"measure next at the last step",
         0,
         VK_F4,
         {},
         4,
         true,
         1,
         false,
         IDOK,
         3,
         true,
         {F(5), F(3, 1, L"Idle"), F(4)}},
        {"measure next, step not in the list", 0, VK_F4, {}, 4, true, 1, false, IDOK, 9, true, {F(5)}},
        {"repeat while measuring", 0, VK_F3, {}, 4, true, 1, false, IDOK, 2, true, {F(16), F(3, 2, L"Run-up"), F(4)}},
        {"measurement start", 0, VK_F7, {}, 3, true, 1, false, IDOK, 2, true, {F(4)}},
        {"measurement stop", 0, VK_SPACE, {}, 4, true, 1, false, IDOK, 2, true, {F(5)}},
        {"measurement start after the step was measured", 32789, 0, {}, 5, true, 1, false, IDOK, 2, false, {}},
        {"cancel measurement", 0, VK_F7, VK_MENU, 4, true, 1, false, IDOK, 2, true, {F(16)}},
        {"cancel test run", 0, VK_F9, {}, 2, true, 1, false, IDOK, 2, true, {F(7)}},
        {"manual control off", 32797, 0, {}, 1, true, 1, false, IDOK, 0, true, {F(11, 0, L"AUTO")}},
        {"manual control on", 32797, 0, {}, 1, false, 1, false, IDOK, 0, true, {F(11, 0, L"MAN")}},
        {"manual control as operator", 32797, 0, {}, 1, false, 0, false, IDOK, 0, false, {}},
        {"load parameter data base",
         0,
         VK_F5,
         VK_SHIFT,
         0,
         false,
         0,
         false,
         IDOK,
         0,
         true,
         {{mcParamDbInterfaceRecache, 0, 0, L""}, F(1, 0, L"$General")}},
        {"rebuild parameter cache",
         32872,
         0,
         {},
         0,
         false,
         0,
         false,
         IDOK,
         0,
         true,
         {{mcParamDbInterfaceRecache, 1, 0, L""}}},
        {"project clean-up", 32842, 0, {}, 0, false, 1, false, IDOK, 0, true, {{mcProject, 3, 0, L""}}},
        {"project clean-up as operator", 32842, 0, {}, 0, false, 0, false, IDOK, 0, false, {}},
        {"command F10 unmapped", 0, VK_F10, {}, 3, true, 2, false, IDOK, 0, false, {}},
        {"command F10 mapped", 0, VK_F10, {}, 3, true, 2, true, IDOK, 0, true, {{mcProject, 77, 0, L"mapped"}}},
        {"wave player", 0, VK_F12, {}, 1, true, 1, false, IDOK, 0, true, {{kWav, 3, 0, L""}}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so that any message box a command brings up is answered with its
        // default button and cannot hold up the loop.
        Boxes boxes;
        const UINT id = c.command ? c.command : 0;
        // The same frame serves all rows, so the mappings of the previous row have to go before
        // the next one is arranged.
        m_frame->UserCommands().Clear();
        // Both ids get the same target. A mapped row therefore expects {mcProject, 77, 0,
        // L"mapped"} whether it comes in as a command or by F10.
        if (c.mapped)
            for (UINT mappedId : {57604u, 32854u})
                m_frame->UserCommands().Add(static_cast<int>(mappedId), mcProject, 77, L"mapped");
        CSeaBase::MessagesSea()->Delete(L"CurrentMode");
        // Step 9 is not in the list of the mode source, so there is no next step to find and
        // measure next sends only F(5). With 0 the entry stays deleted, as if no step had ever
        // been chosen.
        if (c.currentStep == 9)
            SetCurrentStep(9, L"Elsewhere");
        else if (c.currentStep > 0)
            SetCurrentStep(c.currentStep, c.currentStep == 1 ? L"Idle" : c.currentStep == 2 ? L"Run-up" : L"Coast");
        modalAnswer = c.dialogAnswer;
        typeName = L"Type-A";
        serial = L"SN-1";
        // Runs after the mappings, the current step and the dialog answers are in place, and it
        // empties the call list, so the lines below see only what the command itself does.
        Arrange(c.state, c.manual, c.level);
        // The command is sent even when the row expects it to be disabled. The empty call list
        // then shows that the frame refuses to act, not merely that the menu item is grey.
        if (id) {
            EXPECT_EQ(m_frame->QueryCommand(id).enabled, c.enabled);
            m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        } else {
            // Accelerator keys become commands in the message loop. The frame therefore gets the
            // focus first, and the queue is pumped before the calls are compared.
            m_frame->SetFocus();
            platform::ui::SendKey(m_frame->m_hWnd, c.key, {c.held});
            platform::ui::PumpPending();
        }
        EXPECT_EQ(flowtest::Calls(), c.expected);
    }
}

TEST_F(MainFrame, MappedCommandsShowTheirLabelAndDetachingDisablesEverything) {
    // The label, not the text given to Add, becomes the command's caption. State 5, no manual mode
    // and level 0 are conditions under which an unmapped New Test Run would be refused, so being
    // enabled here can only come from the mapping.
    UserCommand& mapped = m_frame->UserCommands().Add(57600, L"Go", 0, L"");
    mapped.label = L"Start here";
    Arrange(5, false, 0);
    const CMainFrame::CommandState state = m_frame->QueryCommand(57600);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.text, CString(L"Start here"));
    m_frame->SendMessage(WM_COMMAND, 57600, 0);
    EXPECT_EQ(modalRuns, 0) << "a mapped command never opens the dialog";

    // Detaching also sets the test state to 0 and throws away the mappings. That is why 57600,
    // enabled a moment ago through its mapping, is among the disabled commands below.
    m_frame->AttachModuleTree(nullptr, nullptr);
    EXPECT_EQ(m_frame->TestState(), 0);
    EXPECT_FALSE(m_frame->UserCommands().Contains(57600));
    for (UINT id : {57600u, 32888u, 32794u, 32877u, 32787u, 32800u, 32801u, 32833u, 32834u, 32789u, 32821u, 57604u,
                    57602u, 32797u, 32854u, 32856u, 32858u})
        EXPECT_FALSE(m_frame->QueryCommand(id).enabled) << id;
    EXPECT_EQ(m_frame->QueryCommand(32797).check, 2) << "manual control is indeterminate without a tree";
}

// Other modules report from their own threads. Joining the worker first ensures that everything
// has been posted, and pumping on this thread then delivers it; before the pump none of the panes
// can be relied on.
TEST_F(MainFrame, StatusMessagesFromAWorkerThreadSetPanesAndStates) {
    CMFCStatusBar& bar = m_frame->StatusBar();
    std::vector<int> states;
    std::thread worker([] {
        StatusBarInfo::PostStatusBarInfo(CMainFrame::SmType, L"Gearbox 7", 0);
        StatusBarInfo::PostStatusBarInfo(CMainFrame::SmSerial, L"S-0042", 0);
        StatusBarInfo::PostStatusBarInfo(CMainFrame::SmTestStep, L"Run-up", 0);
        StatusBarInfo::PostStatusBarInfo(CMainFrame::SmMeasurement, nullptr, 2);
        StatusBarInfo::PostStatusBarInfo(CMainFrame::SmManual, nullptr, 1);
        // With 1 as second argument the progress pane is in use: the total becomes 100 and the
        // first argument is the position, so 0 followed by 40 ends at 40 of 100. The 0, 0 sent by
        // the second thread takes the bar away, which reads back as a total of -1.
        StatusBarInfo::PostStatusBarProgress(0, 1);
        StatusBarInfo::PostStatusBarProgress(40, 1);
    });
    worker.join();
    platform::ui::PumpPending();
    EXPECT_EQ(bar.GetPaneText(3), CString(L"Gearbox 7"));
    EXPECT_EQ(bar.GetTipText(3), CString(L"Gearbox 7"));
    EXPECT_EQ(bar.GetPaneText(4), CString(L"S-0042"));
    EXPECT_EQ(bar.GetPaneText(5), CString(L"Run-up"));
    EXPECT_EQ(bar.GetPaneText(10), CString(L"MAN"));
    EXPECT_TRUE(m_frame->ManualMode());
    // Measurement value 2 gives state 4. Value 1, posted by the second thread, gives 5 only
    // because it arrives in state 4; from another state it would give 3.
    EXPECT_EQ(m_frame->TestState(), 4);
    EXPECT_EQ(bar.GetPaneIcon(6), m_frame->StatusBitmap(314));
    EXPECT_EQ(bar.GetPaneProgressTotal(2), 100);
    EXPECT_EQ(bar.GetPaneProgress(2), 40);
    states.push_back(m_frame->TestState());

    std::thread finish([] {
        StatusBarInfo::PostStatusBarInfo(CMainFrame::SmMeasurement, nullptr, 1);
        StatusBarInfo::PostStatusBarProgress(0, 0);
        StatusBarInfo::PostStatusBarInfo(CMainFrame::SmManual, nullptr, 0);
    });
    finish.join();
    platform::ui::PumpPending();
    EXPECT_EQ(m_frame->TestState(), 5);
    EXPECT_EQ(bar.GetPaneIcon(6), m_frame->StatusBitmap(311));
    EXPECT_EQ(bar.GetPaneProgressTotal(2), -1);
    EXPECT_EQ(bar.GetPaneText(10), CString(L""));
    EXPECT_FALSE(m_frame->QueryCommand(32789).enabled) << "manual mode ended";
}

// One row: the frame is put into stateBefore, gets one message and must end in stateAfter. The
// text is null for messages that carry only a number.
struct StatusCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    const wchar_t* text;
    int stateBefore;
    int stateAfter;
};

TEST_F(MainFrame, StatusMessagesMoveTheTestRunState) {
    // An empty type text means that the type was removed and leads back to state 1, while an empty
    // step text changes nothing. The text "~~~" counts as an inserted type for the state but
    // leaves the pane as it was.
    const StatusCase cases[] = {
        {"type inserted", CMainFrame::SmType, 0, L"Type-B", 1, 2},
        {"type removed", CMainFrame::SmType, 0, L"", 3, 1},
        {"inserted, pane unchanged", CMainFrame::SmType, 0, L"~~~", 1, 2},
        {"step chosen", CMainFrame::SmTestStep, 0, L"Coast", 2, 3},
        {"empty step keeps the state", CMainFrame::SmTestStep, 0, L"", 2, 2},
        {"measuring", CMainFrame::SmMeasurement, 2, nullptr, 3, 4},
        {"measured after measuring", CMainFrame::SmMeasurement, 1, nullptr, 4, 5},
        {"measured in another state", CMainFrame::SmMeasurement, 1, nullptr, 2, 3},
        {"icon removed", CMainFrame::SmMeasurement, 0, nullptr, 4, 1},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The type message moves the state itself, so it has to come before SetTestState. The
        // other way round the row would not start from stateBefore.
        Post(CMainFrame::SmType, 0, L"Before");
        m_frame->SetTestState(c.stateBefore);
        Post(c.message, c.wParam, c.text);
        EXPECT_EQ(m_frame->TestState(), c.stateAfter);
    }
    CMFCStatusBar& bar = m_frame->StatusBar();
    Post(CMainFrame::SmType, 0, L"Type-C");
    // The state has already been covered in the table; here the pane shows the other half of the
    // rule: after "Type-C" and "~~~" it still reads "Type-C".
    Post(CMainFrame::SmType, 0, L"~~~");
    EXPECT_EQ(bar.GetPaneText(3), CString(L"Type-C"));
    // The override is picked up when the next type message arrives, so it is set before that
    // message: "Type-D" becomes "Type-D > Bench 2". It is deleted afterwards because the messages
    // sea is shared with later tests.
    CSeaBase::MessagesSea()->LookupSetString(L"OverridePlatformName", L"Bench 2");
    Post(CMainFrame::SmType, 0, L"Type-D");
    EXPECT_EQ(bar.GetPaneText(3), CString(L"Type-D > Bench 2"));
    CSeaBase::MessagesSea()->Delete(L"OverridePlatformName");
}

TEST_F(MainFrame, StatusIconsAndToolTips) {
    CMFCStatusBar& bar = m_frame->StatusBar();
    // For these messages wParam picks both the icon and the tip of a pane, so the two are checked
    // in pairs.
    Post(CMainFrame::SmBox, 2, nullptr);
    EXPECT_EQ(bar.GetPaneIcon(11), m_frame->StatusBitmap(332));
    EXPECT_EQ(bar.GetTipText(11), CString(L"Vyr box ready"));
    Post(CMainFrame::SmRecording, 3, nullptr);
    EXPECT_EQ(bar.GetPaneIcon(7), m_frame->StatusBitmap(342));
    EXPECT_EQ(bar.GetTipText(7), CString(L"Pause wave recording"));
    EXPECT_EQ(bar.GetPaneIconTransparency(7), RGB(0, 0, 0));
    // A value without a picture, 7 here and 4 for the level below, clears the icon and the tip
    // together instead of leaving the last ones standing.
    Post(CMainFrame::SmRecording, 7, nullptr);
    EXPECT_EQ(bar.GetPaneIcon(7), nullptr);
    EXPECT_EQ(bar.GetTipText(7), CString());
    EXPECT_EQ(bar.GetTipText(11), CString(L"Vyr box ready")) << "the box pane is not touched";
    Post(CMainFrame::SmLevel, 1, nullptr);
    EXPECT_EQ(bar.GetPaneIcon(8), m_frame->StatusBitmap(353));
    EXPECT_EQ(bar.GetTipText(8), CString(L"Signal levels high"));
    // The level pane takes up no width although it carries an icon and a tip.
    EXPECT_EQ(bar.GetPaneWidth(8), 0);
    Post(CMainFrame::SmLevel, 4, nullptr);
    EXPECT_EQ(bar.GetPaneIcon(8), nullptr);
    Post(CMainFrame::SmSpecial, 0, L"SGW");
    EXPECT_EQ(bar.GetPaneText(9), CString(L"SGW"));
    Post(CMainFrame::SmText, 0, L"Ready to go");
    EXPECT_EQ(bar.GetPaneText(1), CString(L"Ready to go"));
}

// The recording and signal-level tips exist in English only: either language shows them.
TEST_F(MainFrame, TheRecordingAndLevelTipsReadInEnglishInEitherLanguage) {
    // The value is the wParam of the message and pane is the index at which its tip has to appear.
    struct Case {
        UINT message;
        WPARAM value;
        int pane;
        wchar_t const* tip;
    } const cases[] = {
        {CMainFrame::SmRecording, 1, 7, L"Ready for wave recording"},
        {CMainFrame::SmRecording, 2, 7, L"Recording wave file"},
        {CMainFrame::SmRecording, 3, 7, L"Pause wave recording"},
        {CMainFrame::SmRecording, 4, 7, L"Recording finished"},
        {CMainFrame::SmRecording, 5, 7, L"Recording deleted"},
        {CMainFrame::SmLevel, 0, 8, L"Signal levels OK"},
        {CMainFrame::SmLevel, 1, 8, L"Signal levels high"},
    };
    CMFCStatusBar& bar = m_frame->StatusBar();
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // The messages are sent again after each switch, so each tip is set anew under the
        // language in force. Checking tips left over from the first round would prove nothing
        // about the second.
        platform::SetResourceLanguage(language);
        for (Case const& c : cases) {
            SCOPED_TRACE(c.tip);
            Post(c.message, c.value, nullptr);
            EXPECT_EQ(bar.GetTipText(c.pane), CString(c.tip)) << language;
        }
    }
    // The language is not part of the frame and would stay in force for the tests that follow. The
    // checks in the loops do not leave the test early, so this line is reached even after a
    // failure.
    platform::SetResourceLanguage(0);
}

TEST_F(MainFrame, StepActionsAndFrameRequests) {
    Boxes boxes;
    Arrange(4, true, 2);
    SetCurrentStep(2, L"Run-up");
    // Sent as a step action, repeat cancels the measurement and selects the step again, F(16) and
    // F(3, 2, L"Run-up"), but does not start measuring. The same request by F3 adds F(4).
    Post(CMainFrame::SmStepAction, 0, L"RepeatTestStep");
    EXPECT_EQ(flowtest::Calls(), (std::vector<Call>{F(16), F(3, 2, L"Run-up")}));
    flowtest::Calls().clear();
    // An unknown action is dropped without a call. Both actions are sent before the comparison, so
    // the single F(7) covers the two rules at once.
    Post(CMainFrame::SmStepAction, 0, L"Unknown");
    Post(CMainFrame::SmStepAction, 0, L"Reset");
    EXPECT_EQ(flowtest::Calls(), (std::vector<Call>{F(7)}));
    flowtest::Calls().clear();
    // Finishing is refused while measuring, so the state has to leave 4 first.
    m_frame->SetTestState(3);
    serial = L"SN-1";
    Post(CMainFrame::SmFinishTestRun, 0, nullptr);
    EXPECT_EQ(flowtest::Calls(), (std::vector<Call>{F(3, -1, L"$Nil"), F(26, 0), F(8, 0, L"SN-1"), F(2)}));
    flowtest::Calls().clear();
    // This request uses the same dialog but sends on only the serial number: one F(8), with no
    // type and no finishing calls.
    serial = L"From archive";
    Post(CMainFrame::SmSerialRequest, 0, nullptr);
    EXPECT_EQ(flowtest::Calls(), (std::vector<Call>{F(8, 0, L"From archive")}));
}

// The command centre asks for New Test Run and Finish Test Run in automatic mode too (its remote
// end of test, the automatic sequence, the barcode scanner): the frame runs them all the same.
TEST_F(MainFrame, FrameRequestsRunTheirCommandsWithoutManualMode) {
    // Rows differ in manual mode and user level, the two gates that the menu commands obey. The
    // expected calls stay the same whichever way these are set.
    struct RequestCase {
        const char* name;
        UINT message;
        int state;
        bool manual;
        int level;
        std::vector<Call> expected;
    };
    const RequestCase cases[] = {
        {"new test run, automatic", CMainFrame::SmNewTestRun, 1, false, 2, {F(1, 2, L"Type-A"), F(8, 0, L"SN-1")}},
        {"new test run, automatic operator",
         CMainFrame::SmNewTestRun,
         1,
         false,
         0,
         {F(1, 2, L"Type-A"), F(8, 0, L"SN-1")}},
        {"new test run, manual", CMainFrame::SmNewTestRun, 1, true, 1, {F(1, 2, L"Type-A"), F(8, 0, L"SN-1")}},
        {"finish, automatic",
         CMainFrame::SmFinishTestRun,
         3,
         false,
         2,
         {F(3, -1, L"$Nil"), F(26, 0), F(8, 0, L"SN-1"), F(2)}},
        {"finish after the step, automatic operator",
         CMainFrame::SmFinishTestRun,
         5,
         false,
         0,
         {F(3, -1, L"$Nil"), F(26, 0), F(8, 0, L"SN-1"), F(2)}},
    };
    typeName = L"Type-A";
    serial = L"SN-1";
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        Arrange(c.state, c.manual, c.level);
        // Set back for each row, since the check below wants exactly one dialog per request and
        // the counter would otherwise run on.
        modalRuns = 0;
        EXPECT_EQ(m_frame->SendMessage(c.message, 0, 0), 0);
        EXPECT_EQ(modalRuns, 1);
        EXPECT_EQ(flowtest::Calls(), c.expected);
    }
}

// A row drops all its paths at once and compares three results: the module calls, the texts of the
// message boxes and the paths handed to the project switcher.
struct DropCase {
    const char* name;
    std::vector<CString> paths;
    int state;
    std::vector<Call> expected;
    std::vector<CString> boxes;
    std::vector<CString> switched;
};

TEST_F(MainFrame, DroppedFilesGoByExtension) {
    std::vector<CString> switched;
    // Replaces the real switch of projects. The path is only noted and success reported, so a row
    // can drop a project file without the frame under test being torn down.
    m_frame->SetProjectSwitcher([&](const CString& path) {
        switched.push_back(path);
        return true;
    });
    // Files are taken in order, and the extension is compared without regard to case. Wave files
    // are framed by 19 and 21, with one 20 for each file between them. An unsupported file or a
    // project ends the drop: in {notes.txt, a.wav} the wave file is never sent. In state 3 a
    // project brings up a question first, and its default answer leaves the switcher uncalled.
    const std::vector<DropCase> cases = {
        {"two wave files",
         {L"/d/a.wav", L"/d/b.WAV"},
         1,
         {{kWav, 19, 0, L""}, {kWav, 20, 0, L"/d/a.wav"}, {kWav, 20, 0, L"/d/b.WAV"}, {kWav, 21, 0, L""}},
         {},
         {}},
        {"a text file ends the drop",
         {L"/d/notes.txt", L"/d/a.wav"},
         1,
         {},
         {L"/d/notes.txt:\nfile type not supported by Sonvara."},
         {}},
        {"a name with .wav inside is no wave file",
         {L"/d/a.wav.txt"},
         1,
         {},
         {L"/d/a.wav.txt:\nfile type not supported by Sonvara."},
         {}},
        {"archive", {L"/d/run.mzq"}, 1, {{L"ReloadArchiveFile", 1, 0, L"/d/run.mzq"}}, {}, {}},
        {"project while idle", {L"/p/other.bse", L"/d/a.wav"}, 1, {}, {}, {L"/p/other.bse"}},
        {"project during a test run is refused by default",
         {L"/p/other.vyrprj"},
         3,
         {},
         {L"A test run is in progress. Reset it and switch to the project\n/p/other.vyrprj?"},
         {}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        switched.clear();
        m_frame->SetTestState(c.state);
        flowtest::Calls().clear();
        platform::ui::DropFilesOn(m_frame->m_hWnd, c.paths);
        EXPECT_EQ(flowtest::Calls(), c.expected);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_EQ(switched, c.switched);
    }
    Boxes boxes;
    // An answer of 0 to the archive call counts as nobody having handled it. The frame then shows
    // the box with the stop icon and drops the rest of the files, so b.wav reaches no player.
    flowtest::Answers()[L"ReloadArchiveFile"] = 0;
    platform::ui::DropFilesOn(m_frame->m_hWnd, {L"/d/run.MZQ", L"/d/b.wav"});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], CString(L"Archive reloading is not supported by this Sonvara project.\nPlease add "
                                      L"'ArchiveReloader' module to system configuration."));
    EXPECT_EQ(boxes.types[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(flowtest::CallsOf(kWav).empty());
}

TEST_F(MainFrame, ReportsReachTheOutputWindowAndBoxesWithoutIt) {
    // The report goes through the library's own output function rather than straight to the frame,
    // so this covers the whole way into the list. The list is read only after the queue has been
    // pumped.
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"Through the frame\n");
    platform::ui::PumpPending();
    platform::ui::PumpPending();
    COutputList& list = m_frame->OutputWindow().List(0);
    // Has to stop the test when the list is empty, because the next lines read the entry at
    // GetCount() - 1.
    ASSERT_GT(list.GetCount(), 0);
    CString line;
    list.GetText(list.GetCount() - 1, line);
    EXPECT_NE(line.Find(L"Through the frame"), -1);

    // Same order as in TearDown: detach first, then destroy. The pointer is cleared because the
    // object is gone with its window, and TearDown then skips the frame.
    m_frame->AttachModuleTree(nullptr, nullptr);
    m_frame->DestroyWindow();
    m_frame = nullptr;
    // Has an object but no window and so no output pane to write to, which makes the handler fall
    // back to message boxes.
    CMainFrame unmade;
    Boxes boxes;
    // A style of 0 brings up no box. Of the five reports sent here only three may show one, and
    // the comparison of the texts below checks exactly that.
    unmade.OutputHandler(PrWin::CatInternal, PrWin::Style(0), L"dropped");
    // The show and hide bits are requests to the host, not levels: a bare hide shows nothing,
    // and a warning asked to be shown is still a warning.
    unmade.OutputHandler(PrWin::CatInternal, PrWin::StyleHide, L"");
    unmade.OutputHandler(PrWin::CatInternal, PrWin::StyleStandard, L"info");
    unmade.OutputHandler(PrWin::CatInternal, PrWin::Style(PrWin::StyleShow | PrWin::StyleWarning), L"shown warning");
    unmade.OutputHandler(PrWin::CatInternal, PrWin::StyleFatal, L"stop");
    ASSERT_EQ(boxes.texts, (std::vector<CString>{L"info", L"shown warning", L"stop"}));
    EXPECT_EQ(boxes.types[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    // A warning gets the information icon just as a plain report does; only the fatal style brings
    // the stop icon.
    EXPECT_EQ(boxes.types[1] & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes.types[2] & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(MainFrame, ALanguageChangeRenamesThePanes) {
    // Setting the language does not by itself touch windows that already exist. OnLanguageChanged
    // loads the captions again, so each switch here is followed by that call.
    platform::SetResourceLanguage(0x0407);
    m_frame->OnLanguageChanged();
    CString caption;
    m_frame->TreePane().GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Systemkonfiguration"));
    m_frame->FavouritesPane().GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Favoriten"));
    m_frame->OutputWindow().GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Ausgabe"));
    // Going back checks the other direction and also leaves the language as the following tests
    // expect it.
    platform::SetResourceLanguage(0);
    m_frame->OnLanguageChanged();
    m_frame->TreePane().GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"System Configuration"));
    EXPECT_NE(m_frame->GetMenu(), nullptr);
}

// Every item of a menu and its popups, with its text.
void CollectMenuTexts(HMENU menu, std::vector<std::pair<UINT, CString>>& items) {
    // A null menu counts as having no items, so a frame without a menu gives an empty list and the
    // caller's check on it fails cleanly.
    const int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 127, MF_BYPOSITION);
        // A popup reports the id (UINT)-1 and a separator 0, so ids are not unique in this list.
        // The popup's own entry comes directly before those of its items.
        items.emplace_back(::GetMenuItemID(menu, i), CString(text));
        if (HMENU popup = ::GetSubMenu(menu, i))
            CollectMenuTexts(popup, items);
    }
}

// Print names its key as the German menu does; every other English item says Ctrl.
TEST_F(MainFrame, TheEnglishMenuNamesItsKeysInEnglishButForPrint) {
    std::vector<std::pair<UINT, CString>> items;
    CollectMenuTexts(m_frame->GetMenu() ? m_frame->GetMenu()->GetSafeHmenu() : nullptr, items);
    ASSERT_FALSE(items.empty());
    bool print = false;
    for (const auto& [id, text] : items) {
        // The one exception is checked against its full text and then left out of the general
        // rule, which it would break.
        if (id == 57607) {
            print = true;
            EXPECT_EQ(text, CString(L"&Print...\tStrg+P"));
            continue;
        }
        // The key stands behind the tab in a menu text. An item without a tab gives an empty key
        // text and passes.
        const int tab = text.Find(L'\t');
        const CString keys = tab >= 0 ? text.Mid(tab + 1) : CString();
        EXPECT_EQ(keys.Find(L"Strg"), -1) << id << ": " << maintest::Narrow(text);
    }
    // Without this the exception could go unchecked: if the item vanished from the menu, the loop
    // would simply never meet it.
    EXPECT_TRUE(print) << "the File menu has Print";
}

// Reads the text of the windows command, but only if it is the last item and has a separator, an
// item with id 0, right before it. Otherwise it returns a sentence that no expected text equals,
// so the failed comparison names the reason.
CString WindowsItemText(CMainFrame& frame) {
    HMENU popup = frame.GetWindowMenuPopup();
    const int count = popup ? ::GetMenuItemCount(popup) : 0;
    if (count < 2 || ::GetMenuItemID(popup, count - 1) != CMainFrame::kWindowsDialogCommand ||
        ::GetMenuItemID(popup, count - 2) != 0)
        return L"(not the last item after a separator)";
    wchar_t text[64] = {};
    ::GetMenuStringW(popup, CMainFrame::kWindowsDialogCommand, text, 63, MF_BYCOMMAND);
    return text;
}

TEST_F(MainFrame, TreeAndFavouritesAreTabsAndTheWindowsDialogListsTheChildWindows) {
    CModuleTreePane& tree = m_frame->TreePane();
    CModuleFavoritesPane& favourites = m_frame->FavouritesPane();
    // The group is in tab order: favourites at index 0 and the tree at index 1. The tab indices
    // used further down rest on this.
    EXPECT_EQ(tree.GetTabGroup(), (std::vector<CDockablePane*>{&favourites, &tree}));
    EXPECT_EQ(tree.GetActiveTab(), 1) << "the tree is the second tab, shown";
    EXPECT_TRUE(tree.IsVisible());
    EXPECT_FALSE(favourites.IsVisible());
    EXPECT_FALSE(m_frame->OutputWindow().IsTabbed());
    EXPECT_FALSE(m_frame->ManualControl().IsTabbed());
    EXPECT_EQ(tree.GetCurrentAlignment(), CBRS_ALIGN_LEFT);
    ASSERT_TRUE(favourites.SetActiveTab(0));
    platform::ui::PumpPending();
    EXPECT_TRUE(favourites.IsVisible());
    EXPECT_FALSE(tree.IsVisible());
    EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, PictureIn("main-frame-favourites-tab.png")));
    // Puts the tree back in front after the picture. The visibility of the two panes swaps with
    // the active tab.
    ASSERT_TRUE(tree.SetActiveTab(1));

    EXPECT_EQ(WindowsItemText(*m_frame), CString(L"&Windows..."));
    for (UINT command :
         {131u, 57650u, 32794u, 32842u, 146u, 148u, 145u, 57633u, 32810u, 141u, 139u, 140u, 32812u, 57632u})
        EXPECT_TRUE(platform::ui::HasMenuImage(command)) << command;
    EXPECT_FALSE(platform::ui::HasMenuImage(57651)) << "tiling has no image";
    // The window menu shows them beside its items.
    platform::ui::WhenPopupMenuOpens([] {
        // Runs while the popup is open, the only time its items can be looked at. It has to end by
        // choosing something, because the menu call below does not return before that.
        EXPECT_TRUE(platform::ui::OpenPopupMenuItemHasImage(CMainFrame::kWindowsDialogCommand));
        EXPECT_TRUE(platform::ui::OpenPopupMenuItemHasImage(57650));
        EXPECT_FALSE(platform::ui::OpenPopupMenuItemHasImage(57651));
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CMainFrame::kWindowsDialogCommand));
    });
    // Tracks the menu until the callback registered above has chosen. With TPM_RETURNCMD the
    // chosen id comes back as the result and is not sent to the frame, so no dialog opens here.
    EXPECT_EQ(CMenu::FromHandle(m_frame->GetWindowMenuPopup())->TrackPopupMenu(TPM_RETURNCMD, 60, 60, m_frame),
              static_cast<BOOL>(CMainFrame::kWindowsDialogCommand));
    platform::SetResourceLanguage(0x0407);
    m_frame->OnLanguageChanged();
    EXPECT_EQ(WindowsItemText(*m_frame), CString(L"&Fenster...")) << "kept when the menu is loaded again";
    auto* strip = dynamic_cast<CTabCtrl*>(tree.GetTabStrip());
    ASSERT_NE(strip, nullptr);
    wchar_t text[64] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 63;
    // Index 1 is the tree, as the tab group above showed.
    ASSERT_TRUE(strip->GetItem(1, &item));
    EXPECT_STREQ(text, L"Systemkonfiguration") << "the tabs follow the captions";
    platform::SetResourceLanguage(0);
    m_frame->OnLanguageChanged();

    // Two child windows: the command opens the dialog over them, the active one first.
    for (const wchar_t* title : {L"Spectrum", L"Order track"}) {
        // Owned by its window: the loop at the end of the test destroys the children, and MFC then
        // deletes the objects.
        auto* child = new CMDIChildWnd;
        ASSERT_TRUE(
            child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), m_frame));
    }
    std::vector<CString> listed;
    // Takes the place of the fixture's runner. It creates the dialog without a modal loop, so that
    // its list can be read and a picture taken, and destroys it again. If another dialog comes or
    // creating it fails, listed stays empty and the comparison below fails.
    m_frame->SetModalRunner([&](CDialog& dialog) -> INT_PTR {
        auto* windows = dynamic_cast<CMFCWindowsManagerDialog*>(&dialog);
        if (!windows || !windows->CreateIndirect(CMFCWindowsManagerDialog::Template(FALSE), m_frame))
            return IDCANCEL;
        for (CMDIChildWnd* child : windows->Windows()) {
            CString title;
            child->GetWindowText(title);
            listed.push_back(title);
        }
        EXPECT_TRUE(platform::ui::RenderToPng(*windows, PictureIn("windows-dialog.png")));
        windows->DestroyWindow();
        return IDOK;
    });
    m_frame->SendMessage(WM_COMMAND, CMainFrame::kWindowsDialogCommand, 0);
    // The window made last is the active one and heads the list, so the order is the reverse of
    // that in which the two were created.
    EXPECT_EQ(listed, (std::vector<CString>{L"Order track", L"Spectrum"}));
    // Destroying the active child makes another one active, so this goes on until none is left.
    while (CMDIChildWnd* child = m_frame->MDIGetActive())
        child->DestroyWindow();
}

// How many pixels of `colour` the icon shows drawn on white, and whether its corner stays white.
std::pair<int, bool> IconInk(HICON icon, COLORREF colour) {
    // Draws the icon at 16 by 16 on white and reads the result back. Only exact matches of the
    // colour count, so blended edge pixels are left out. The corner tells whether the mask works:
    // an icon drawn with an opaque background would colour it.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(16, 16, 1, 32, nullptr);
    // The former bitmap is kept so that it can be selected again before the clean-up; a bitmap
    // still selected into a device context cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    CDC::FromHandle(dc)->FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    ::DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    int count = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            count += ::GetPixel(dc, x, y) == colour ? 1 : 0;
    const bool cornerWhite = ::GetPixel(dc, 0, 0) == RGB(255, 255, 255);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return {count, cornerWhite};
}

TEST_F(MainFrame, EveryPaneShowsItsSmallIcon) {
    // The high-colour icons: favourites 310, tree 164, output 166, manual control 315.
    const struct {
        const char* name;
        CDockablePane* pane;
        COLORREF ink;
    } panes[] = {{"favourites", &m_frame->FavouritesPane(), RGB(0xE0, 0xA0, 0x00)},
                 {"tree", &m_frame->TreePane(), RGB(0x30, 0x60, 0xE0)},
                 {"output", &m_frame->OutputWindow(), RGB(0x20, 0xA0, 0x20)},
                 {"manual control", &m_frame->ManualControl(), RGB(0xE0, 0x20, 0x20)}};
    for (const auto& p : panes) {
        SCOPED_TRACE(p.name);
        const HICON icon = p.pane->GetIcon(FALSE);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(p.pane->GetIcon(TRUE), nullptr) << "only the small icon";
        const auto [count, cornerWhite] = IconInk(icon, p.ink);
        // Out of 256 pixels more than 20 must have exactly the pane's colour, enough to tell the
        // right picture from another one without fixing its shape.
        EXPECT_GT(count, 20) << "drawn in the pane's colour";
        EXPECT_TRUE(cornerWhite) << "transparent around the picture";
    }
    EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, PictureIn("main-frame-pane-icons.png")));
}

// The texts of the "Tool windows" popup of the View menu once it has opened.
std::vector<CString> ToolWindowsItems(CMainFrame& frame) {
    // Finds the popup by position: fourth entry of the menu bar, then its first item. A menu
    // inserted before View shifts this. If there is no popup, a telling text comes back instead of
    // a crash.
    HMENU view = ::GetSubMenu(::GetMenu(frame.m_hWnd), 3);
    HMENU tools = view ? ::GetSubMenu(view, 0) : nullptr;
    if (!tools)
        return {L"(no tool windows popup)"};
    // The menu is never really opened, so the message that opening would send is sent by hand to
    // let the frame bring the items up to date.
    frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools), 0);
    std::vector<CString> items;
    for (int i = 0; i < ::GetMenuItemCount(tools); ++i) {
        wchar_t text[64] = {};
        ::GetMenuStringW(tools, static_cast<UINT>(i), text, 63, MF_BYPOSITION);
        const bool checked = (::GetMenuState(tools, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        // A separator becomes "-" and a ticked item gets a leading "+". A visible output window
        // thus reads "+Output" and a hidden one "Output".
        items.push_back(::GetMenuItemID(tools, i) == 0 ? CString(L"-") : CString(checked ? L"+" : L"") + text);
    }
    return items;
}

TEST_F(MainFrame, ToolWindowsListTheToolbarAndThePanes) {
    // Shown first so that its item is ticked whatever state the pane started in.
    m_frame->ManualControl().ShowPane(TRUE, FALSE, FALSE);
    EXPECT_EQ(ToolWindowsItems(*m_frame),
              (std::vector<CString>{L"+Standard Toolbar", L"+System Configuration", L"+Favorites", L"+Output",
                                    L"+Measurement Control", L"-", L"Customize..."}));
    // Choosing the output window hides it, choosing it again brings it back.
    m_frame->SendMessage(WM_COMMAND, COutputWnd::kPaneId, 0);
    EXPECT_FALSE(m_frame->OutputWindow().IsVisible());
    // Output is the fourth entry of the list above. The popup is read afresh, since the ticks are
    // only renewed when it opens.
    EXPECT_EQ(ToolWindowsItems(*m_frame)[3], CString(L"Output"));
    m_frame->SendMessage(WM_COMMAND, COutputWnd::kPaneId, 0);
    EXPECT_TRUE(m_frame->OutputWindow().IsVisible());
    // The tree hidden leaves the favourites alone in their place.
    m_frame->SendMessage(WM_COMMAND, CMainFrame::kTreePaneId, 0);
    // With the tree gone its tab partner must come forward. Showing the tree again puts it back as
    // the active second tab, not at a new place.
    EXPECT_TRUE(m_frame->FavouritesPane().IsVisible());
    EXPECT_FALSE(m_frame->TreePane().IsVisible());
    m_frame->SendMessage(WM_COMMAND, CMainFrame::kTreePaneId, 0);
    EXPECT_TRUE(m_frame->TreePane().IsVisible());
    EXPECT_EQ(m_frame->TreePane().GetActiveTab(), 1);
}

TEST_F(MainFrame, CustomizeOpensTheCustomisationDialogAndUserToolbarsGetItsButton) {
    // The standard toolbar's customize button is taken away again.
    EXPECT_FALSE(m_frame->ToolBar().HasCustomizeButton());
    EXPECT_EQ(m_frame->GetMaxUserToolbars(), CMainFrame::kMostUserToolBars);
    // No dialog may be open yet; otherwise the check after the command could find an old one.
    EXPECT_EQ(CMFCToolBarsCustomizeDialog::OpenFor(m_frame), nullptr);
    m_frame->SendMessage(WM_COMMAND, CMainFrame::kCustomizeCommand, 0);
    platform::ui::PumpPending();
    CMFCToolBarsCustomizeDialog* dialog = CMFCToolBarsCustomizeDialog::OpenFor(m_frame);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible()) << "modeless, over the frame";
    EXPECT_TRUE(dialog->UserDefinedToolbarsEnabled());
    ASSERT_FALSE(dialog->Categories().empty()) << "the menus are scanned";
    EXPECT_EQ(dialog->Categories().front().name, CString(L"File"));
    EXPECT_EQ(dialog->Categories().back().name, CString(L"All Commands"));
    const auto& all = dialog->Categories().back().commands;
    EXPECT_NE(std::find(all.begin(), all.end(), 57600u), all.end()) << "New test run";
    // A second command while the dialog is open must find the same object again and not make
    // another.
    m_frame->SendMessage(WM_COMMAND, CMainFrame::kCustomizeCommand, 0);
    EXPECT_EQ(CMFCToolBarsCustomizeDialog::OpenFor(m_frame), dialog) << "one dialog at a time";

    // A toolbar made there carries the customize button, which opens the dialog.
    const CString name = L"Mine";
    // Calls the frame's handler directly in place of the dialog's New button. The name goes in as
    // a pointer in LPARAM, and the new toolbar comes back as a pointer in the result.
    auto* mine = reinterpret_cast<CMFCToolBar*>(m_frame->OnToolbarCreateNew(0, reinterpret_cast<LPARAM>(&name)));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(static_cast<UINT>(mine->GetDlgCtrlID()), CMainFrame::kFirstUserToolBar);
    EXPECT_TRUE(mine->HasCustomizeButton());
    EXPECT_EQ(mine->GetCustomizeCommand(), CMainFrame::kCustomizeCommand);
    EXPECT_EQ(mine->GetCustomizeText(), CString(L"Customize..."));
    // Cancel is how the open dialog gets closed. The pump lets the closing finish before OpenFor
    // is asked again.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_EQ(CMFCToolBarsCustomizeDialog::OpenFor(m_frame), nullptr) << "closed and gone";
    ASSERT_TRUE(mine->ClickButton(CMainFrame::kCustomizeCommand));
    platform::ui::PumpPending();
    ASSERT_NE(CMFCToolBarsCustomizeDialog::OpenFor(m_frame), nullptr);
    // Closed explicitly, so that no modeless dialog outlasts the frame it belongs to.
    CMFCToolBarsCustomizeDialog::OpenFor(m_frame)->DestroyWindow();
}

TEST_F(MainFrame, PanesDockSmartlyFloatAndAutoHideOnEverySide) {
    EXPECT_EQ(CDockingManager::GetDockingMode(), DT_SMART);
    EXPECT_EQ(m_frame->GetAutoHideSides(), CBRS_ALIGN_ANY);
    COutputWnd& output = m_frame->OutputWindow();
    ASSERT_TRUE(output.CanAutoHide());
    // Sent to the bottom edge, where its strip has to appear, and then brought back. The pane must
    // be visible again after that, not merely out of the mode.
    output.SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM);
    EXPECT_TRUE(output.IsAutoHideMode());
    EXPECT_NE(m_frame->GetAutoHideStrip(CBRS_ALIGN_BOTTOM), nullptr);
    output.SetAutoHideMode(FALSE, 0);
    EXPECT_FALSE(output.IsAutoHideMode());
    EXPECT_TRUE(output.IsVisible());

    // The tree floats from its caption, leaving the favourites in their place, and docks again.
    CModuleTreePane& tree = m_frame->TreePane();
    CRect rect;
    tree.GetWindowRect(&rect);
    // A point in the caption, 30 to the right of and 5 below the pane's corner, in screen
    // coordinates as this message expects. The casts keep the low 16 bits of each coordinate, so
    // negative positions are packed correctly too.
    const LPARAM caption = MAKELPARAM(static_cast<WORD>(rect.left + 30), static_cast<WORD>(rect.top + 5));
    tree.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, caption);
    EXPECT_TRUE(tree.IsFloating());
    EXPECT_FALSE(tree.IsTabbed());
    EXPECT_TRUE(m_frame->FavouritesPane().IsVisible());
    // The old point serves again although the pane has moved: the message goes straight to the
    // pane, and HTCAPTION already says which part was hit.
    tree.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, caption);
    EXPECT_FALSE(tree.IsFloating());
    EXPECT_EQ(tree.GetCurrentAlignment(), CBRS_ALIGN_LEFT);

    // The looks from Office 2003 on set smart docking again, the older ones leave it.
    CDockingManager::SetDockingMode(DT_STANDARD);
    m_frame->SelectSkin(210);
    EXPECT_EQ(CDockingManager::GetDockingMode(), DT_STANDARD);
    m_frame->SelectSkin(213);
    EXPECT_EQ(CDockingManager::GetDockingMode(), DT_SMART);
    m_frame->SelectSkin(CMainFrame::kDefaultSkin);
}

// A click on the measurement control's Start Test Run runs the menu's New Test Run where the
// menu has it enabled, and nothing where it is greyed.
TEST_F(MainFrame, StartTestRunInTheMeasurementControlFollowsTheMenu) {
    // The field starts covers two things, that the menu item is enabled and that a click opens the
    // dialog, because the test demands that both agree.
    struct StartCase {
        const char* name;
        int state;
        bool manual;
        int level;
        bool starts;
    };
    const StartCase cases[] = {
        {"manual, ready", 1, true, 2, true},   {"manual, maintenance", 1, true, 1, true},
        {"automatic", 1, false, 2, false},     {"operator", 1, true, 0, false},
        {"a run going on", 3, true, 2, false},
    };
    // No serial number is given here, so a started run is expected to send only F(1, 2, type),
    // without the F(8) that follows in tests that set one.
    typeName = L"GBX-PASS";
    for (const StartCase& c : cases) {
        Arrange(c.state, c.manual, c.level);
        modalRuns = 0;
        EXPECT_EQ(m_frame->QueryCommand(57600).enabled, c.starts) << c.name;
        CMFCButton& start = m_frame->ManualControl().Button(0);
        // Makes sure that the first button is the one meant before it is clicked; with another
        // order the rows expecting nothing would pass for the wrong reason.
        ASSERT_EQ(start.GetDlgCtrlID(), 57600) << c.name;
        // The pane is disabled below maintenance level; its button takes no click then.
        if (m_frame->ManualControl().IsWindowEnabled()) {
            CRect button;
            start.GetClientRect(&button);
            platform::ui::SendClick(start.m_hWnd, button.Width() / 2, button.Height() / 2);
        }
        platform::ui::PumpPending();
        // Exactly one dialog for a start and none otherwise. A click that got through to a greyed
        // button would show here even if no call followed.
        EXPECT_EQ(modalRuns, c.starts ? 1 : 0) << c.name;
        if (c.starts)
            EXPECT_EQ(flowtest::Calls(), (std::vector<Call>{F(1, 2, L"GBX-PASS")})) << c.name;
        else
            EXPECT_TRUE(flowtest::Calls().empty()) << c.name;
    }
}

TEST_F(MainFrame, UserLevelGatesTheManualControlPane) {
    // Both arrangements differ in nothing but the level, so the change of the pane can only come
    // from that.
    Arrange(1, true, 0);
    EXPECT_EQ(m_frame->UserLevel(), 0);
    EXPECT_FALSE(m_frame->ManualControl().IsWindowEnabled());
    Arrange(1, true, 1);
    EXPECT_TRUE(m_frame->ManualControl().IsWindowEnabled());
}

TEST_F(MainFrame, LooksCarryTheRadioMarkAndPicturesAreWritten) {
    // The default look has to be in force before anything else is chosen, and its menu command is
    // the one that carries the mark.
    EXPECT_EQ(m_frame->ApplicationLook(), CMainFrame::kDefaultSkin);
    EXPECT_EQ(m_frame->QueryCommand(32869).check, 1);
    EXPECT_EQ(platform::ui::CurrentVisualLook(), platform::ui::VisualLook::VisualStudio2008);
    // Fills the panes with text and icons so that the pictures show a measurement in progress and
    // not an empty bar.
    Post(CMainFrame::SmType, 0, L"Gearbox 7");
    Post(CMainFrame::SmTestStep, 0, L"Run-up");
    Post(CMainFrame::SmMeasurement, 2, nullptr);
    Post(CMainFrame::SmManual, 1, nullptr);
    Post(CMainFrame::SmBox, 3, nullptr);
    Post(CMainFrame::SmRecording, 2, nullptr);
    Post(CMainFrame::SmLevel, 0, nullptr);
    // New texts and icons can change the layout, so it is worked out again and the pending
    // painting done before the pictures are taken.
    m_frame->RecalcLayout();
    platform::ui::PumpPending();
    EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, PictureIn("main-frame.png")));
    EXPECT_TRUE(platform::ui::RenderToPng(m_frame->StatusBar(), PictureIn("status-bar.png")));
    EXPECT_TRUE(platform::ui::RenderToPng(m_frame->OutputWindow(), PictureIn("output-pane.png")));
    EXPECT_TRUE(platform::ui::RenderToPng(m_frame->ManualControl(), PictureIn("manual-control-pane.png")));
    for (UINT skin : {210u, 211u, 212u, 213u, 214u, 215u, 216u, 217u, 218u, 32869u}) {
        m_frame->SendMessage(WM_COMMAND, skin, 0);
        EXPECT_EQ(m_frame->QueryCommand(skin).check, 1) << skin;
        // Takes one other look to compare with: 211 when 210 is chosen, otherwise 210. Its mark
        // must be off, so the marks behave as radio marks do.
        EXPECT_EQ(m_frame->QueryCommand(skin == 210 ? 211 : 210).check, 0) << skin;
        platform::ui::PumpPending();
        char name[32];
        // Gives each look its own file, for example skin-210.png, so that the pictures do not
        // overwrite one another.
        std::snprintf(name, sizeof name, "skin-%u.png", skin);
        EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, PictureIn(name)));
    }
    // Chosen first so that the state to be kept is not the default one. Falling back to the
    // default on the unknown 999 would then be noticed.
    m_frame->SelectSkin(216);
    m_frame->SelectSkin(999);
    EXPECT_EQ(platform::ui::CurrentVisualLook(), platform::ui::VisualLook::Office2007);
    EXPECT_EQ(platform::ui::CurrentOffice2007Style(), platform::ui::Office2007Style::Black)
        << "an unknown look keeps the current Office 2007 colours";
    // Looks are queried through functions outside the frame, so the default is restored for the
    // tests that follow.
    m_frame->SelectSkin(CMainFrame::kDefaultSkin);
}

TEST_F(MainFrame, TheEmptyViewPrintsAndPreviewsOneEmptyPage) {
    auto* frame = new CFrameWnd;
    CCreateContext context;
    // The frame creates its view from the class in this context and gives it the id
    // AFX_IDW_PANE_FIRST, by which it is fetched below.
    context.m_pNewViewClass = RUNTIME_CLASS(CSonvaraView);
    ASSERT_TRUE(
        frame->Create(nullptr, L"view", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0, &context));
    CView* view = static_cast<CView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    for (const UINT command : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT}) {
        SCOPED_TRACE(command);
        const CString pdf = PictureIn("empty-view.pdf");
        // Both commands write to the same file. Removing it first keeps a second command that
        // prints nothing from passing on the result of the first.
        std::filesystem::remove(platform::ToUtf8(pdf));
        // Sends the print job to this file. The redirection is taken back right after the command,
        // so it cannot catch a later job.
        platform::ui::SetDefaultPrinterOutput(pdf);
        view->SendMessage(WM_COMMAND, command, 0);
        platform::ui::SetDefaultPrinterOutput(L"");
        const std::string file = platform::testing::ShellQuoted(platform::ToUtf8(pdf));
        // The error output is joined in, so when the tool is missing or the file unreadable, the
        // failure message shows why there is no "Pages:" line.
        std::string output = platform::testing::CommandOutput("pdfinfo " + file + " 2>&1");
        const size_t pages = output.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << output;
        // Skips the 6 characters of "Pages:". The blanks that follow do not matter, because stoi
        // passes over them, so "Pages:     1" gives 1.
        EXPECT_EQ(std::stoi(output.substr(pages + 6)), 1) << output;
        output = platform::testing::CommandOutput("pdftotext " + file + " - 2>&1");
        // The text tool ends each page with a form feed, so an empty page still gives some output.
        // Anything besides form feeds, line ends and blanks would be text on the page.
        EXPECT_EQ(output.find_first_not_of("\f\n "), std::string::npos) << "the page is empty: " << output;
    }
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    ASSERT_TRUE(::IsWindow(platform::ui::PrintPreviewWindow())) << "Print Preview opens the preview, it does not print";
    EXPECT_EQ(platform::ui::PrintPreviewPageCount(), 1);
    ::DestroyWindow(platform::ui::PrintPreviewWindow());
    frame->DestroyWindow();
}

}  // namespace
