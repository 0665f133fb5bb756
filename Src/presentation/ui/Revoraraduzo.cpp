#include "presentation/ui/Revoraraduzo.h"

#include "presentation/ui/MainFrm.h"
#include "presentation/ui/ProjektDialoge.h"

#include "platform/core/MessageBox.h"

CPresentationApp::CPresentationApp() : CWinApp(L"Revoraraduzo") {}

CPresentationApp::~CPresentationApp() = default;

BOOL CPresentationApp::InitInstance() {
    CWinApp::InitInstance();
    if (ReadRevoraraduzoArguments(m_arguments, nullptr).help) {
        m_start = CRevoraraduzoEngine::Start::Help;
        ::AfxMessageBox(RevoraraduzoHelpText(), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    auto* frame = new CMainFrame(m_engine);
    if (!frame->Erstellen(L"Revoraraduzo")) {
        delete frame;
        return FALSE;
    }
    m_frame = frame;
    m_pMainWnd = frame;
    frame->DragAcceptFiles(TRUE);
    CRevoraraduzoEngine::FrameHooks hooks;
    hooks.titelGeaendert = [this] { m_frame->TitelZeigen(); };
    hooks.hauptfensterSchliessen = [this] { m_frame->PostMessage(WM_CLOSE); };
    hooks.positionenSpeichern = [this] { m_frame->PositionSpeichern(); };
    hooks.allePositionenSpeichern = [this] { m_frame->AllePositionenSpeichern(); };
    hooks.positionenLesen = [this] { m_frame->PositionLesen(); };
    frame->LeistenHooks(hooks);
    m_engine.SetFrameHooks(std::move(hooks));
    RevoraraduzoProjektDialogeAnbinden(m_engine, frame);
    m_start = m_engine.StartUp(m_arguments);
    if (m_start == CRevoraraduzoEngine::Start::Refused || m_start == CRevoraraduzoEngine::Start::Help) {
        frame->DestroyWindow();
        m_frame = nullptr;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    frame->TitelZeigen();
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    frame->PositionLesen();
    return TRUE;
}

int CPresentationApp::ExitInstance() {
    m_engine.ShutDown();
    return CWinApp::ExitInstance();
}

CDocument* CPresentationApp::OpenDocumentFile(LPCTSTR path) {
    m_engine.DateiOeffnen(path != nullptr ? CString(path) : CString());
    return nullptr;
}
