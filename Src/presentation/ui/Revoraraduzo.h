#pragma once
// CPresentationApp: the viewer's application object. It makes the main frame, lets the engine
// start the project with the program's arguments and shows the window; at the end the engine
// saves what the project allows.

#include "presentation/engine/RevoraraduzoEngine.h"

#include "platform/core/CString.h"
#include "platform/ui/WinApp.h"

#include <vector>

#include "presentation/RevoraraduzoUiExport.h"

class CMainFrame;

class REVORARADUZOUI_EXPORT CPresentationApp : public CWinApp {
public:
    CPresentationApp();
    ~CPresentationApp() override;

    void SetArguments(std::vector<CString> arguments) { m_arguments = std::move(arguments); }
    BOOL InitInstance() override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(LPCTSTR path) override;
    // The menu of the document windows.
    static constexpr unsigned kDokumentMenu = 129;
    // The two document templates, project base files (130) first, then archives (129); their
    // document strings from the program's string table, both with menu 129.
    void VorlagenAnmelden();

    CRevoraraduzoEngine& Engine() { return m_engine; }
    CMainFrame* Frame() const { return m_frame; }
    // How the start ended (Running while the program runs).
    CRevoraraduzoEngine::Start StartResult() const { return m_start; }
    // A rendering run's exit code: 0 when both files were written, else 1.
    int RenderErgebnis() const { return m_renderErgebnis; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The rendering run once the program stands: the page written or the problems on the error
    // output, then the main window closes.
    void Rendern();
    void RenderEnde(CString const& problem);

    CRevoraraduzoEngine m_engine;
    std::vector<CString> m_arguments;
    CMainFrame* m_frame = nullptr;
    CRevoraraduzoEngine::Start m_start = CRevoraraduzoEngine::Start::Refused;
    int m_renderErgebnis = 1;
};
