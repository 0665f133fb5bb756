#include "presentation/ui/Revoraraduzo.h"

#include "presentation/engine/RevoraraduzoStrings.h"
#include "presentation/ui/MainFrm.h"
#include "presentation/ui/PresentationDoc.h"
#include "presentation/ui/ProjektDialoge.h"
#include "presentation/ui/SeiteRendern.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Menu.h"

#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(CPresentationApp, CWinApp)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CPresentationApp::CPresentationApp() : CWinApp(L"Revoraraduzo") {}

void CPresentationApp::VorlagenAnmelden() {
    for (unsigned id : {revoraraduzo_text::VorlageBasis, revoraraduzo_text::VorlageArchiv}) {
        auto* vorlage = new CMultiDocTemplate(id, RUNTIME_CLASS(CPresentationDoc), RUNTIME_CLASS(CChildFrame),
                                              RUNTIME_CLASS(CPresentationView));
        vorlage->m_strDocStrings = RevoraraduzoString(id);
        // Both show the document menu 129 (the archive template by its id).
        if (id != kDokumentMenu)
            vorlage->m_hMenuShared = ::LoadMenu(nullptr, MAKEINTRESOURCE(kDokumentMenu));
        AddDocTemplate(vorlage);
    }
}

CPresentationApp::~CPresentationApp() = default;

BOOL CPresentationApp::InitInstance() {
    CWinApp::InitInstance();
    if (ReadRevoraraduzoArguments(m_arguments, nullptr).help) {
        m_start = CRevoraraduzoEngine::Start::Help;
        ::AfxMessageBox(RevoraraduzoHelpText(), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    VorlagenAnmelden();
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
        if (m_engine.Rendert())
            RenderEnde(m_engine.RenderProbleme());
        frame->DestroyWindow();
        m_frame = nullptr;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    frame->TitelZeigen();
    // The stored place is given before the window is first shown, so that it is shown there,
    // maximised when it was quit so.
    frame->PositionLesen();
    frame->ShowWindow(frame->IsZoomed() ? SW_SHOWMAXIMIZED : m_nCmdShow);
    frame->UpdateWindow();
    if (m_engine.Rendert()) {
        // After what the start left in the queue (the loaded data reaching the pages).
        frame->SetRendern([this] { Rendern(); });
        frame->PostMessage(CMainFrame::kRendern);
    }
    return TRUE;
}

void CPresentationApp::Rendern() {
    CString problem = m_engine.RenderProbleme();
    RevoraraduzoArguments const& arguments = m_engine.Arguments();
    if (problem.IsEmpty()) {
        RevoraraduzoPresentation* presentation = m_engine.Presentation();
        void* page = presentation != nullptr ? presentation->LayoutSeiteNachName(arguments.renderLayout) : nullptr;
        if (page == nullptr)
            problem = RevoraraduzoFormat(revoraraduzo_text::RenderLayoutFehlt, arguments.renderLayout);
        else {
            // The page shows what the project assigns to its modules, from the loaded archives.
            presentation->ZugeordneteDatenZeigen();
            RevoraraduzoSeiteRendern(*static_cast<CLayoutViewContainer*>(page), arguments.renderPng,
                                     arguments.renderPdf, problem);
        }
    }
    RenderEnde(problem);
    if (m_frame != nullptr)
        m_frame->PostMessage(WM_CLOSE);
}

void CPresentationApp::RenderEnde(CString const& problem) {
    m_renderErgebnis = problem.IsEmpty() ? 0 : 1;
    if (problem.IsEmpty())
        return;
    std::string const text = platform::ToUtf8(problem) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

int CPresentationApp::ExitInstance() {
    m_engine.ShutDown();
    return CWinApp::ExitInstance();
}

CDocument* CPresentationApp::OpenDocumentFile(LPCTSTR path) {
    m_engine.DateiOeffnen(path != nullptr ? CString(path) : CString());
    return nullptr;
}
