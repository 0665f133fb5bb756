// The status messages that other libraries post to the main window: panes of the status bar,
// manual mode, the test-run state and a few test-run dialogs.

#include "main-application/ui/MainFrm.h"
#include "main-application/ui/SonvaraStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/SeaBase.h"
#include "Bellcove/StatusBarText.h"

namespace {

// Turns messages posted to the main window into text, icons and tips on the status bar, and
// derives the test-run state from them. WindowProc first exchanges a handed-over text for a
// readable pointer, then the message map leads to a handler that reads a small code from wParam or
// a string from lParam. The type, test-step and measurement handlers also move m_testState through
// SetTestState, and the step actions read that state. The pane numbers are positions on the status
// bar, so they have to agree with the order in which its panes are set up.
enum Pane : int {
    PaneText = 1,
    PaneProgress = 2,
    PaneType = 3,
    PaneSerial = 4,
    PaneTestStep = 5,
    PaneMeasurement = 6,
    PaneRecording = 7,
    PaneLevel = 8,
    PaneSpecial = 9,
    PaneManual = 10,
    PaneBox = 11
};

// These two must equal the background colours of the registered status bitmaps, since pixels of
// this colour are left out when the icon is drawn.
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The text a message points to (copied at once: a sender's buffer may be reused).
CString TextOf(LPARAM lParam) { return lParam ? CString(reinterpret_cast<const wchar_t*>(lParam)) : CString(); }

}  // namespace

// The state is stored even while the output window does not exist. States 1 and 2 trigger the
// log-file check each time they are set, also when the state was already the same.
void CMainFrame::SetTestState(int state) {
    m_testState = state;
    if ((state == 1 || state == 2) && m_outputWnd.m_hWnd)
        m_outputWnd.GetLogfileDialog().CheckNewFile();
}

// The pointer passed on belongs to the local text and is valid until the base call returns. That
// is enough for handlers called within it, but one that keeps the text must copy it, as TextOf
// does.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CString text;
    if (message >= WM_USER && lParam != 0 && StatusBarInfo::TakeText(lParam, text))
        return CMDIFrameWnd::WindowProc(message, wParam, reinterpret_cast<LPARAM>(text.GetString()));
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// Bitmap 0 means no picture and passes a null handle.
void CMainFrame::SetPaneIconOf(int pane, UINT bitmap, COLORREF transparent) {
    m_statusBar.SetPaneIcon(pane, bitmap ? LoadStatusBitmap(bitmap) : nullptr, transparent);
}

LRESULT CMainFrame::OnStatusText(WPARAM, LPARAM lParam) {
    m_statusBar.SetPaneText(PaneText, TextOf(lParam));
    return 0;
}

// lParam 0 ends the progress bar. Otherwise wParam 0 starts one with a total of 100 and other
// values set its position, so a sender posts 0 first, then for example 40, and finally lParam 0.
LRESULT CMainFrame::OnStatusProgress(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0)
        m_statusBar.EnablePaneProgressBar(PaneProgress, -1);
    else if (wParam == 0)
        m_statusBar.EnablePaneProgressBar(PaneProgress, 100);
    else
        m_statusBar.SetPaneProgress(PaneProgress, static_cast<long>(wParam));
    m_statusBar.InvalidatePaneContent(PaneProgress);
    return 0;
}

LRESULT CMainFrame::OnStatusType(WPARAM, LPARAM lParam) {
    const CString text = TextOf(lParam);
    // The text "~~~" leaves pane and tip as they are but still counts as a type, so the state
    // below becomes 2.
    if (text != L"~~~") {
        CString platformName;
        // Without a message table the platform name stays empty and the type is shown alone; with
        // one, "A" and "B" become "A > B".
        if (CResourceSea* messages = CSeaBase::MessagesSea())
            messages->LookupString(lookup::readonly, L"OverridePlatformName", platformName);
        CString shown = text;
        if (!platformName.IsEmpty())
            shown.Format(L"%s > %s", text.GetString(), platformName.GetString());
        if (shown.GetLength() > 999)
            shown = shown.Left(999);
        m_statusBar.SetPaneText(PaneType, shown);
        m_statusBar.SetTipText(PaneType, shown);
    }
    SetTestState(text.IsEmpty() ? 1 : 2);
    return 0;
}

LRESULT CMainFrame::OnStatusSerial(WPARAM, LPARAM lParam) {
    const CString text = TextOf(lParam);
    m_statusBar.SetPaneText(PaneSerial, text);
    m_statusBar.SetTipText(PaneSerial, text);
    return 0;
}

// An empty text clears the pane but leaves the state alone.
LRESULT CMainFrame::OnStatusTestStep(WPARAM, LPARAM lParam) {
    const CString text = TextOf(lParam);
    m_statusBar.SetPaneText(PaneTestStep, text);
    if (!text.IsEmpty())
        SetTestState(3);
    return 0;
}

LRESULT CMainFrame::OnStatusMeasurement(WPARAM wParam, LPARAM) {
    if (wParam == 1) {
        SetPaneIconOf(PaneMeasurement, 311, kGrey);
        // State 5 records that a measurement went on after state 4: codes 2 and then 1 give 4 and
        // then 5, while code 1 from another state gives 3.
        SetTestState(m_testState == 4 ? 5 : 3);
    } else if (wParam == 2) {
        SetPaneIconOf(PaneMeasurement, 314, kGrey);
        SetTestState(4);
    } else {
        SetPaneIconOf(PaneMeasurement, 0, kGrey);
        SetTestState(1);
    }
    return 0;
}

LRESULT CMainFrame::OnStatusSpecial(WPARAM, LPARAM lParam) {
    m_statusBar.SetPaneText(PaneSpecial, TextOf(lParam));
    return 0;
}

LRESULT CMainFrame::OnStatusManual(WPARAM wParam, LPARAM) {
    m_manualMode = wParam != 0;
    m_statusBar.SetPaneText(PaneManual, m_manualMode ? L"MAN" : L"");
    return 0;
}

LRESULT CMainFrame::OnStatusBox(WPARAM wParam, LPARAM) {
    static const UINT kBitmaps[] = {331, 332, 333};
    // The codes start at 1, hence the wParam - 1 below; code 2 shows bitmap 332 with string 116.
    // Other codes clear icon and tip.
    const bool known = wParam >= 1 && wParam <= 3;
    SetPaneIconOf(PaneBox, known ? kBitmaps[wParam - 1] : 0, kBlack);
    m_boxTip.Empty();
    if (known)
        m_boxTip = SonvaraLoadString(static_cast<UINT>(114 + wParam));
    m_statusBar.SetTipText(PaneBox, m_boxTip);
    return 0;
}

LRESULT CMainFrame::OnStatusRecording(WPARAM wParam, LPARAM) {
    struct Recording {
        UINT bitmap;
        UINT tip;
    };
    // Ordered by the posted code, not by bitmap number: code 3 is the paused state with bitmap
    // 342.
    static const Recording kStates[] = {{343, sonvara_text::RecordingReady},
                                        {344, sonvara_text::RecordingRunning},
                                        {342, sonvara_text::RecordingPaused},
                                        {345, sonvara_text::RecordingFinished},
                                        {341, sonvara_text::RecordingDeleted}};
    const bool known = wParam >= 1 && wParam <= 5;
    SetPaneIconOf(PaneRecording, known ? kStates[wParam - 1].bitmap : 0, kBlack);
    m_statusBar.SetTipText(PaneRecording, known ? SonvaraLoadString(kStates[wParam - 1].tip) : CString());
    return 0;
}

LRESULT CMainFrame::OnStatusLevel(WPARAM wParam, LPARAM) {
    // Here 0 is a real state, unlike in the handlers above, so a value other than 0 and 1 is
    // needed to clear the icon.
    const bool known = wParam == 0 || wParam == 1;
    SetPaneIconOf(PaneLevel, known ? (wParam == 0 ? 352 : 353) : 0, kBlack);
    m_statusBar.SetTipText(PaneLevel,
                           known ? SonvaraLoadString(wParam == 0 ? sonvara_text::LevelsOk : sonvara_text::LevelsHigh)
                                 : CString());
    m_statusBar.SetPaneWidth(PaneLevel, 0);
    return 0;
}

// Requests of the command centre run the command itself: the menu's gate needs manual mode.
LRESULT CMainFrame::OnStatusNewTestRun(WPARAM, LPARAM) {
    RunCommand(57600);
    return 0;
}

LRESULT CMainFrame::OnStatusFinishTestRun(WPARAM, LPARAM) {
    RunCommand(57604);
    return 0;
}

// Actions are compared exactly, including case, and an unknown one is ignored.
LRESULT CMainFrame::OnStatusStepAction(WPARAM, LPARAM lParam) {
    const CString action = TextOf(lParam);
    if (action == L"CloseManCtrlDialog") {
        m_insertCandidate->CloseDialog();
    } else if (action == L"RepeatTestStep") {
        if (m_testState == 4)
            Flow(16);
        // The current step is read again before its number and name go into Flow.
        ReadCurrentTestStep();
        Flow(3, m_selectTestStep->m_stepNumber, m_selectTestStep->m_stepName);
    } else if (action == L"PreviousTestStep") {
        StepCommand(false);
    } else if (action == L"NextTestStep") {
        StepCommand(true);
    } else if (action == L"Reset") {
        Flow(7);
        m_insertCandidate->CloseDialog();
    }
    return 0;
}

LRESULT CMainFrame::OnStatusSerialRequest(WPARAM, LPARAM) {
    if (!m_treeManager)
        return 0;
    // Mode and headline are set before each run because the dialog object is reused. Cancelling or
    // an empty serial number leaves the flow untouched.
    m_insertCandidate->SetMode(true, false);
    m_insertCandidate->m_headline = SonvaraLoadString(212);
    if (RunModal(*m_insertCandidate) == IDOK && !m_insertCandidate->m_serial.IsEmpty())
        Flow(8, 0, m_insertCandidate->m_serial);
    return 0;
}
