// The application object's stop: the running project is taken down in a fixed order, its seas
// are written where user level and write protection allow it, and another project may start.

#include "main-application/ui/MainFrm.h"
#include "main-application/ui/Sonvara.h"
#include "main-application/ui/SonvaraStrings.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/FensterManager.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtParamServer.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/SeaBase.h"
#include "file-services/FileErrors.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

// The modules are deleted while the frame still lists and logs their reports: the tree pane
// lets go of the tree first, the reports of the module shutdown are handled, and only then
// the frame drops the tree and closes its log files.
void CSonvaraApp::StopSystem(bool finalExit) {
    if (!finalExit) {
        if (m_treeManager)
            m_treeManager->DoCommand(mcAblaufsteuerKommando, 7, nullptr, nullptr);
        if (m_windowManager) {
            m_windowManager->SetNowExit(true);
            m_windowManager->CloseAllViews();
        }
        CDialog3d::PumpWindowsMessages(0);
    }
    CCentralMessageService::StopService();
    if (m_seaBase)
        CQtParamInstance().WriteTablesToLocalSeas();
    if (m_treeManager) {
        const bool frameStands = m_mainFrame && m_mainFrame->m_hWnd;
        if (frameStands)
            m_mainFrame->TreePane().AttachModuleTree(nullptr);
        m_treeManager->DeleteModules();
        CDialog3d::PumpWindowsMessages(0);
        if (frameStands) {
            m_mainFrame->SetSeaBase(nullptr);
            m_mainFrame->AttachModuleTree(nullptr, nullptr);
        }
        m_treeManager.reset();
        m_dispatcher = nullptr;
    }
    m_windowManager.reset();
    if (m_seaBase) {
        SetCurrentDirectoryW(CSeaBase::DefaultPath());
        SaveSeas();
        m_seaBase->Cleanup();
        m_seaBase.reset();
        ReleaseProjectSlot();
    }
    CQtParamServer::Object().Clear();
    m_messageService.reset();
}

bool CSonvaraApp::SeasMayBeSaved() const {
    if (!m_seaBase)
        return false;
    CSeaBase::CheckBaseSeaWriteProtection();
    return CurrentUserLevel() >= 1 && CSeaBase::GlobalWriteProtectionStatus() == 0;
}

bool CSonvaraApp::SaveSeas() {
    if (!SeasMayBeSaved())
        return false;
    bool saved = m_seaBase->SynchronizeLocals(false);
    saved = CSeaBase::UpdateStatusSea(2) && saved;
    if (CResourceSea* application = CSeaBase::ApplicationSea()) {
        application->MitSedimentfilter(m_sedimentFilter);
        saved = SaveSeaTellingTheUser(application) && saved;
    }
    if (CResourceSea* preference = CSeaBase::PreferenceSea(); preference && preference->Modified())
        saved = SaveSeaTellingTheUser(preference) && saved;
    return saved;
}

bool CSonvaraApp::SaveSeaTellingTheUser(CResourceSea* sea) {
    if (sea->UpdateFile())
        return true;
    FileIO::ShowWriteError(sea->Filename());
    return false;
}

bool CSonvaraApp::SwitchProject(const CString& baseFile) {
    // Taken whole before the stop, which makes the old project's folder current.
    const CString fullBaseFile = FullBaseFile(baseFile);
    if (!CSeaBase::CheckBaseSea(fullBaseFile))
        return false;
    StopSystem(false);
    m_baseFile = fullBaseFile;
    if (!ClaimProjectSlot())
        return false;
    if (InitSeas() && StartSystem())
        return true;
    AfxMessageBox(SonvaraLoadString(206), MB_OK | MB_ICONSTOP);
    if (m_mainFrame && m_mainFrame->m_hWnd)
        m_mainFrame->PostMessage(WM_CLOSE);
    ReleaseProjectSlot();
    return false;
}

void CSonvaraApp::OnClosingMainFrame(CMainFrame*) {
    if (m_windowManager)
        m_windowManager->SetNowExit(true);
    if (m_treeManager)
        m_treeManager->DoCommand(mcAblaufsteuerKommando, 7, nullptr, nullptr);
    StopSystem(true);
    // The window goes after this; the frame object with it.
    m_mainFrame = nullptr;
}

int CSonvaraApp::ExitInstance() {
    StopSystem(true);
    if (m_titleReplacedName) {
        m_strAppName = m_initialAppName;
        m_pszAppName = m_strAppName.GetString();
        m_titleReplacedName = false;
    }
    return CWinApp::ExitInstance();
}
