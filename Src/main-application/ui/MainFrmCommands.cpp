// The operator's commands of the main frame: their gates, the user command map in front of
// them, the flow-control codes they send through the module tree, and dropped files.

#include "main-application/ui/MainFrm.h"
#include "main-application/ui/SonvaraStrings.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <set>

namespace {

// Commands that a user command map may take over.
const std::set<UINT> kMappable{57600, 57602, 57604, 32787, 32789, 32794, 32800, 32801, 32826,
                               32833, 32834, 32854, 32856, 32858, 32872, 32877, 32888};
// Commands that work without a module tree.
const std::set<UINT> kWithoutTree{32810, 32773, 32819, 32866, 57634};
// Commands that need the sea registry besides the tree.
const std::set<UINT> kNeedSeas{32794, 32877, 32787, 32800, 32801, 32834, 32854, 32856, 32858};
// Every command the frame carries.
const std::set<UINT> kFrameCommands{57600, 32888, 32794, 32877, 32787, 32800, 32801, 32833, 32834,
                                    32789, 32821, 57604, 57602, 32797, 32826, 32872, 32842, 32854,
                                    32856, 32858, 32810, 32773, 32819, 32866, 57634};

constexpr const wchar_t* kWavPlayer = L"WavPlayerRemoteControl";
constexpr const wchar_t* kArchiveReloader = L"ReloadArchiveFile";
constexpr const wchar_t* kExtError = L"ExtErrorRemoteControl";

// The default look has an id outside the range 210 to 218, so it needs its own test.
bool IsSkin(UINT id) { return (id >= CMainFrame::kFirstSkin && id <= CMainFrame::kLastSkin) || id == 32869; }

// The data argument of a flow-control code is a number carried in the pointer.
const void* AsData(long value) { return reinterpret_cast<const void*>(static_cast<intptr_t>(value)); }

// The extension of a path (after its last dot in the last component), lower case.
CString ExtensionOf(const CString& path) {
    // ReverseFind gives -1 when nothing is found, so a bare name such as "a.wav" has slash -1 and
    // dot 1 and yields ".wav". In "C:\data.v2\readme" the dot (7) lies before the last separator
    // (10), so the result is empty.
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    const int dot = path.ReverseFind(L'.');
    if (dot <= slash)
        return CString();
    // The dot stays in the result, which is why HandleDrop compares with L".wav" and not L"wav".
    CString extension = path.Mid(dot);
    extension.MakeLower();
    return extension;
}

}  // namespace

// Every command to the module tree passes through here. Without a tree manager or, for the wave
// player, without a dispatcher the result is 0, the value callers such as HandleDrop and
// StartTestRun take as "not done".
long CMainFrame::Dispatch(const wchar_t* command, unsigned long number, const void* data, const wchar_t* text) {
    if (!m_treeManager)
        return 0;
    // The CString makes this a comparison of the text; comparing the two pointers would only match
    // the same literal. Wave player commands go straight to the dispatcher, all others through
    // DoCommand.
    if (CString(command) == kWavPlayer) {
        CCommandDispatcher* dispatcher = m_treeManager->CommandDispatcher();
        return dispatcher ? dispatcher->ProcessCommand(command, number, data, text) : 0;
    }
    return m_treeManager->DoCommand(command, number, data, text);
}

// The data value travels inside the pointer argument and is not an address, so a receiver must
// convert it back and never dereference it. AsData widens it with its sign, so the -1 of
// FinishTestRun survives on 64-bit builds.
long CMainFrame::Flow(unsigned long code, long data, const wchar_t* text) {
    return Dispatch(mcAblaufsteuerKommando, code, AsData(data), text);
}

// An empty std::function throws when called, so a runner must be set before a command opens a
// dialog.
INT_PTR CMainFrame::RunModal(CDialog& dialog) { return m_runModal(dialog); }

// The messages-sea entry "CurrentMode": element 0 the step number, element 1 its name.
bool CMainFrame::ReadCurrentTestStep() {
    // The step is written into the fields of the test-step dialog, where the step commands pick it
    // up. When the entry does not exist, those fields keep their former values.
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (!messages || !messages->GetEntry(L"CurrentMode"))
        return false;
    CString number;
    messages->LookupString(lookup::readonly, L"CurrentMode", number, 0);
    // Text without leading digits becomes step 0.
    m_selectTestStep->m_stepNumber = static_cast<int>(std::wcstol(number.GetString(), nullptr, 10));
    messages->LookupString(lookup::readonly, L"CurrentMode", m_selectTestStep->m_stepName, 1);
    return true;
}

// Decides from tree, mode, user level and test state alone; QueryCommand deals with user mappings
// and 32856 before it asks here. For example, in test state 4 with manual mode and level 1, 32821
// is enabled while 32787 and 57604 are not.
bool CMainFrame::Gate(UINT id) const {
    const bool tree = m_treeManager != nullptr;
    const bool operate = tree && m_manualMode && m_userLevel >= 1;
    const int state = m_testState;
    switch (id) {
    case 57600:
    case 32888:
    case 32858: return operate && state == 1;
    case 32794:
    case 32877: return tree && state >= 2;
    case 32787: return operate && state >= 2 && state != 4;
    case 32800:
    case 32801:
    case 32834:
    case 57602: return operate && state >= 2;
    case 32833: return operate && state >= 3;
    case 32789: return operate && state >= 3 && state != 5;
    case 32821: return operate && state == 4;
    case 57604: return operate && state >= 3 && state != 4;
    // This command switches between manual and automatic, so it must not depend on manual mode:
    // with the stricter condition nobody could leave automatic mode through it.
    case 32797: return tree && m_userLevel >= 1;
    case 32842: return m_userLevel >= 1;
    // Without a user mapping this command stays disabled; QueryCommand enables a mapped one before
    // it reaches this gate.
    case 32854: return false;
    case 32773:
    case 32819: return m_seaBase != nullptr;
    default: return true;
    }
}

CMainFrame::CommandState CMainFrame::QueryCommand(UINT id) {
    CommandState state;
    if (IsSkin(id)) {
        state.enabled = true;
        state.check = m_appLook == id ? 1 : 0;
        return state;
    }
    const UserCommand* mapped = m_userCommands.Find(static_cast<int>(id));
    // A mapped command needs only the module tree; test state, manual mode and user level are not
    // consulted. 32877 is left out and keeps its own gate even when mapped.
    if (mapped && kMappable.count(id) && id != 32877) {
        state.enabled = m_treeManager != nullptr;
        state.text = mapped->label;
        return state;
    }
    if (id == 32856) {
        // The module tree itself is asked (number 0) whether the command is available, on every
        // menu or toolbar update. The cheap conditions stand first so that nothing is sent before
        // test state 3.
        state.enabled = m_seaBase && m_treeManager && m_testState >= 3 && Dispatch(kExtError, 0, nullptr, nullptr) != 0;
        return state;
    }
    state.enabled = Gate(id);
    // Without a tree the mode is unknown, hence the indeterminate mark.
    if (id == 32797)
        state.check = m_treeManager ? (m_manualMode ? 1 : 0) : 2;
    if (id == 32819)
        state.check = m_preferences.IsOpen() ? 1 : 0;
    // This id is not mappable, so a mapping changes its label but neither its gate nor what it
    // runs.
    if (id == 57634 && mapped)
        state.text = mapped->label;
    return state;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const bool ours = kFrameCommands.count(nID) != 0 || IsSkin(nID);
    // With pHandlerInfo set the framework only asks who would handle the command; nothing may run
    // then, so the base class answers.
    if (!ours || pHandlerInfo)
        return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        const CommandState state = QueryCommand(nID);
        ui->Enable(state.enabled);
        if (IsSkin(nID))
            ui->SetRadio(state.check == 1);
        else if (state.check >= 0)
            ui->SetCheck(state.check);
        if (!state.text.IsEmpty())
            ui->SetText(state.text);
        return TRUE;
    }
    // Commands come as WM_COMMAND from menus, toolbars (code 0) and accelerators (code 1).
    if (HIWORD(nCode) != 0 || LOWORD(nCode) > 1)
        return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // The state is worked out afresh because an accelerator can arrive without a preceding menu
    // update. A disabled command still returns TRUE, so it is swallowed here and not passed on to
    // views or the base class.
    if (QueryCommand(nID).enabled)
        RunCommand(nID);
    return TRUE;
}

bool CMainFrame::RunCommand(UINT id) {
    if (IsSkin(id)) {
        SelectSkin(id);
        return true;
    }
    // When Execute returns true the user's command replaces the built-in one; otherwise the
    // built-in action below runs.
    if (kMappable.count(id) && m_treeManager && m_treeManager->CommandDispatcher() &&
        m_userCommands.Execute(static_cast<int>(id), *m_treeManager->CommandDispatcher()))
        return true;
    // Some commands, such as 32826 and 32872, pass Gate by its default case even without a tree,
    // and are stopped here.
    if (!kWithoutTree.count(id) && !m_treeManager)
        return false;
    if (kNeedSeas.count(id) && !m_seaBase)
        return false;
    switch (id) {
    case 57600: StartTestRun(false); break;
    case 32888: StartTestRun(true); break;
    case 32794: SetSerialNumber(false); break;
    case 32877: SetSerialNumber(true); break;
    case 32787: SelectTestStepCommand(); break;
    case 32800: StepCommand(false); break;
    case 32801: StepCommand(true); break;
    case 32833: RepeatMeasurement(); break;
    case 32834: MeasureNextTestStep(); break;
    // One command toggles: in state 4 it sends code 5, in any other state code 4.
    case 32789: Flow(m_testState == 4 ? 5 : 4); break;
    case 32821: Flow(16); break;
    case 57604: FinishTestRun(); break;
    case 57602: CancelTestRun(); break;
    // The text names the mode to switch to, not the present one. m_manualMode is not changed here.
    case 32797: Flow(11, 0, m_manualMode ? L"AUTO" : L"MAN"); break;
    case 32826:
        Dispatch(mcParamDbInterfaceRecache, 0, nullptr, nullptr);
        Flow(1, 0, L"$General");
        break;
    case 32872: Dispatch(mcParamDbInterfaceRecache, 1, nullptr, nullptr); break;
    case 32842: Dispatch(mcProject, 3, nullptr, nullptr); break;
    case 32856: Dispatch(kExtError, 1, nullptr, nullptr); break;
    case 32858: Dispatch(kWavPlayer, 3, nullptr, nullptr); break;
    case 32810: m_outputWnd.ShowLogfileDialog(); break;
    case 32773: m_userLevelDialog->ShowDialog(); break;
    case 32819: m_preferences.ShowDialog(); break;
    case 32866: m_loadDlg.Show(); break;
    case 57634:
        // Code 1 marks the message as coming from an accelerator. Without an active view nothing
        // happens.
        if (CView* view = GetActiveView())
            view->SendMessage(WM_COMMAND, MAKEWPARAM(57634, 1), 0);
        break;
    default: return false;
    }
    return true;
}

void CMainFrame::StartTestRun(bool administrator) {
    m_insertCandidate->SetMode(false, administrator);
    m_insertCandidate->m_headline = SonvaraLoadString(211);
    m_insertCandidate->ClearAdditionalInfos();
    if (RunModal(*m_insertCandidate) != IDOK || m_insertCandidate->m_typeName.IsEmpty())
        return;
    // The serial number follows only if code 1 with the type name returned non-zero. An empty
    // serial is not sent, and the run starts without one.
    if (Flow(1, 2, m_insertCandidate->m_typeName) != 0 && !m_insertCandidate->m_serial.IsEmpty())
        Flow(8, 0, m_insertCandidate->m_serial);
}

void CMainFrame::SetSerialNumber(bool administrator) {
    m_insertCandidate->SetMode(true, administrator);
    m_insertCandidate->m_headline = SonvaraLoadString(212);
    // Unlike StartTestRun, this sends no type name, only the serial number.
    if (RunModal(*m_insertCandidate) == IDOK && !m_insertCandidate->m_serial.IsEmpty())
        Flow(8, 0, m_insertCandidate->m_serial);
}

void CMainFrame::SelectTestStepCommand() {
    ReadCurrentTestStep();
    // A negative step number sends nothing, even after OK.
    if (RunModal(*m_selectTestStep) == IDOK && m_selectTestStep->m_stepNumber >= 0)
        Flow(3, 0, m_selectTestStep->m_stepName);
}

void CMainFrame::StepCommand(bool forward) {
    // State 4 is ended with code 5 before the step changes, the same code 32789 sends in that
    // state.
    if (m_testState == 4)
        Flow(5);
    ReadCurrentTestStep();
    // The dialog object serves as the step calculator without being shown. It must hold the
    // current step first, and when it finds no neighbouring step nothing is sent.
    if (forward ? m_selectTestStep->StepNext() : m_selectTestStep->StepPrevious())
        Flow(3, m_selectTestStep->m_stepNumber, m_selectTestStep->m_stepName);
}

void CMainFrame::RepeatMeasurement() {
    // Here state 4 is left with code 16, not 5. In state 4 at step 7 the sequence is 16, then 3
    // with data 7 and the step's name, then 4.
    if (m_testState == 4)
        Flow(16);
    ReadCurrentTestStep();
    Flow(3, m_selectTestStep->m_stepNumber, m_selectTestStep->m_stepName);
    Flow(4);
}

void CMainFrame::MeasureNextTestStep() {
    // Code 5 goes out before the next step is looked up, so it is sent even when no step follows.
    if (m_testState == 4)
        Flow(5);
    ReadCurrentTestStep();
    if (!m_selectTestStep->StepNext())
        return;
    Flow(3, m_selectTestStep->m_stepNumber, m_selectTestStep->m_stepName);
    Flow(4);
}

void CMainFrame::FinishTestRun() {
    // The step is set to -1 and code 26 is sent with 0 before the dialog opens; choosing back
    // sends 26 with 1.
    Flow(3, -1, L"$Nil");
    Flow(26, 0);
    m_insertCandidate->SetMode(true, false);
    m_insertCandidate->m_headline = SonvaraLoadString(213);
    switch (RunModal(*m_insertCandidate)) {
    case IDCANCEL: CancelTestRun(); break;
    case CInsertCandidateDialog::kBack: Flow(26, 1); break;
    case IDOK:
        // The serial number, if one was entered, goes out before the closing code 2.
        if (!m_insertCandidate->m_serial.IsEmpty())
            Flow(8, 0, m_insertCandidate->m_serial);
        Flow(2);
        break;
    default: break;
    }
}

void CMainFrame::CancelTestRun() {
    if (AfxMessageBox(SonvaraLoadString(103), MB_YESNO | MB_ICONQUESTION) == IDYES)
        Flow(7);
}

LRESULT CMainFrame::OnDropFilesMessage(WPARAM wParam, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> paths;
    // The index 0xFFFFFFFF makes DragQueryFile return the number of files.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        wchar_t path[261] = {};
        DragQueryFile(drop, i, path, 261);
        paths.emplace_back(path);
    }
    ActivateFrame();
    HandleDrop(paths);
    // This frees the drop handle, so it comes after the last query; HandleDrop works on copies of
    // the paths.
    DragFinish(drop);
    return 0;
}

// Files are told apart by their extension (not by a part of the name anywhere in the path); a
// dropped project asks before it resets a running test run.
void CMainFrame::HandleDrop(const std::vector<CString>& paths) {
    // Wave files are framed by one start and one end code: two files send 19, 20, 20, 21.
    bool waveSent = false;
    for (const CString& path : paths) {
        const CString extension = ExtensionOf(path);
        if (extension == L".wav") {
            if (!m_treeManager)
                continue;
            if (!waveSent)
                Dispatch(kWavPlayer, 19, nullptr, nullptr);
            // Set before the transfer, so a failed one, which leaves the loop, is still closed
            // with code 21 below.
            waveSent = true;
            if (Dispatch(kWavPlayer, 20, nullptr, path) == 0) {
                AfxMessageBox(SonvaraLoadString(sonvara_text::WaveFileNotSent), MB_OK | MB_ICONSTOP);
                break;
            }
        } else if (extension == L".mzq") {
            if (!m_treeManager)
                continue;
            if (Dispatch(kArchiveReloader, 1, nullptr, path) == 0) {
                AfxMessageBox(SonvaraLoadString(sonvara_text::NoArchiveReloader), MB_OK | MB_ICONSTOP);
                break;
            }
        } else if (extension == L".vyrprj" || extension == L".bse") {
            CString question = SonvaraLoadString(sonvara_text::SwitchDuringTestRun);
            question.Replace(L"%1", path);
            // Below test state 2 no question is asked. From 2 on, the default button is No, so a
            // stray Enter does not switch the project.
            const bool confirmed =
                m_testState < 2 || AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
            if (confirmed && m_switchProject)
                m_switchProject(path);
            // Only the first project file counts; whatever follows it in the drop is ignored.
            break;
        } else {
            // An unknown type ends the loop, but files before it in the list have already been
            // handled.
            AfxMessageBox(path + SonvaraLoadString(sonvara_text::FileTypeNotSupported), MB_OK | MB_ICONSTOP);
            break;
        }
    }
    BringWindowToTop();
    if (waveSent)
        Dispatch(kWavPlayer, 21, nullptr, nullptr);
}
