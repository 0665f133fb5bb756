#include "presentation/ui/MainFrm.h"

#include "presentation/engine/RevoraraduzoEngine.h"

#include "module-framework/CommandDispatcher.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/DropFiles.h"

#include <atomic>

namespace {

std::atomic<HWND> g_mainWindow{nullptr};

void ForgetMainWindow(HWND window) {
    HWND expected = window;
    g_mainWindow.compare_exchange_strong(expected, nullptr);
}

}  // namespace

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
ON_MESSAGE(CMainFrame::kOutputQueued, OnOutputQueued)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(CRevoraraduzoEngine& engine)
    : m_engine(engine), m_output(nullptr),
      m_windowManager(std::make_unique<CFensterManager>(L"Mainframe", CFensterManager::mainFrame)) {}

CMainFrame::~CMainFrame() {
    ForgetMainWindow(m_hWnd);
    if (m_queue)
        m_queue->Uninstall();
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // Reports of any thread wait in the queue; this window's thread shows them.
    m_queue = std::make_unique<CRevoraraduzoOutput>(this, kOutputQueued);
    m_queue->Install();
    g_mainWindow = m_hWnd;
    return 0;
}

HWND CMainFrame::MainWindowHandle() { return g_mainWindow; }

void CMainFrame::PositionLesen() {
    m_windowManager = std::make_unique<CFensterManager>(L"Mainframe", CFensterManager::mainFrame);
    CFensterManager::SetNurEinMonitor(
        CRevoraraduzoEngine::ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 1) == 1);
    m_windowManager->PreferedPosition(100, 100, 700, 500);
    if (m_hWnd != nullptr)
        m_windowManager->ReadMyPosition(this);
}

void CMainFrame::PositionSpeichern() {
    if (!m_windowManager || m_hWnd == nullptr)
        return;
    m_windowManager->SetNowExit(true);
    m_windowManager->CalcMyPosition(this);
    m_windowManager->SaveMyPosition();
}

void CMainFrame::AllePositionenSpeichern() {
    if (m_windowManager)
        m_windowManager->SaveAllPositions();
}

BOOL CMainFrame::DestroyWindow() {
    ForgetMainWindow(m_hWnd);
    PositionSpeichern();
    return CMDIFrameWnd::DestroyWindow();
}

void CMainFrame::TitelZeigen() {
    if (m_hWnd != nullptr)
        SetWindowText(m_engine.FensterTitel());
}

int CMainFrame::AusgabenAbholen() {
    if (!m_queue)
        return 0;
    return m_queue->Drain([this](PrWin::Category category, PrWin::Style style, CString const& text) {
        RevoraraduzoOutputAction const action = RevoraraduzoOutputActionOf(style);
        if (action.show)
            m_output.AufDenSchirm();
        if (action.close)
            m_output.FensterSchliessen();
        if (!action.add)
            return;
        m_output.TextAufnehmen(text, category, static_cast<PrWin::Style>(style & 0x3F));
        if (action.boxIcon != 0)
            ::AfxMessageBox(text, MB_OK | action.boxIcon);
    });
}

LRESULT CMainFrame::OnOutputQueued(WPARAM, LPARAM) {
    AusgabenAbholen();
    return 0;
}

void CMainFrame::OnClose() {
    RevoraraduzoPresentation* presentation = m_engine.Presentation();
    if (presentation != nullptr && presentation->RapportLaeuftAbbruchFragen() == 6)
        return;
    if (presentation != nullptr && presentation->Dispatcher() != nullptr)
        presentation->Dispatcher()->ProcessCommand(L"COM_MessageEx", 0, L"$Shutdown", L"");
    AusgabenAbholen();
    m_output.FensterSchliessen();
    if (m_queue)
        m_queue->Uninstall();
    CMDIFrameWnd::OnClose();
}

LRESULT CMainFrame::OnDropFilesMessage(WPARAM wParam, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> paths;
    UINT const count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT const length = DragQueryFile(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFile(drop, i, path.data(), length + 1);
        path.resize(length);
        // A cut path would name another file: a longer one is refused.
        if (length <= kLongestDroppedPath)
            paths.emplace_back(path.c_str());
        else
            ::AfxMessageBox(CString(path.c_str()) + L":\npath longer than 260 characters.", MB_OK | MB_ICONERROR);
    }
    DragFinish(drop);
    m_engine.DateienAbgelegt(paths);
    return 0;
}
