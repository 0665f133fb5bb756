// The application's menu commands: settings saved, toggled and reverted, the project folder,
// the back-up repository, back-up and restore of the project, the display language and the
// About box.

#include "main-application/ui/AboutDlg.h"
#include "main-application/ui/InstrumentViews.h"
#include "main-application/ui/MainFrm.h"
#include "main-application/ui/ProjectBackup.h"
#include "main-application/ui/RevertToDefaultsDialog.h"
#include "main-application/ui/ShellOpen.h"
#include "main-application/ui/Sonvara.h"
#include "main-application/ui/SonvaraStrings.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/SprachauswahlDlg.h"
#include "file-services/FileNames.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/RegistryKey.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <set>

namespace {

enum Command : UINT {
    IdShowDataBaseKeys = 32770,
    IdSedimentFilter = 32806,
    IdProjectFolder = 32824,
    IdProjectBackup = 32843,
    IdProjectRestore = 32844,
    IdDebugVerbose = 32846,
    IdProjectRepository = 32848,
    IdAutoSave = 32850,
    IdDisplayLanguage = 32864,
    IdWriteBackLocals = 32870,
    IdLockWindows = 32874,
    IdMultipleInstances = 32890,
    IdMainMonitor = 32892,
    IdRevert = 32896,
    IdSwitchProject = 57601,
    IdSave = 57603,
    IdPrintSetup = 57606,
    IdAbout = 57664,
    IdHelpTopics = 57667,
    IdContextHelp = 57669,
    IdHelp = 57670,
    IdDefaultHelp = 57671
};

const std::set<UINT> kAppCommands{IdShowDataBaseKeys,
                                  IdSedimentFilter,
                                  IdProjectFolder,
                                  IdProjectBackup,
                                  IdProjectRestore,
                                  IdDebugVerbose,
                                  IdProjectRepository,
                                  IdAutoSave,
                                  IdDisplayLanguage,
                                  IdWriteBackLocals,
                                  IdLockWindows,
                                  IdMultipleInstances,
                                  IdMainMonitor,
                                  IdRevert,
                                  IdSwitchProject,
                                  IdSave,
                                  IdPrintSetup,
                                  IdAbout,
                                  IdHelpTopics,
                                  IdContextHelp,
                                  IdHelp,
                                  IdDefaultHelp};

int StartInFolder(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED)
        ::SendMessageW(hwnd, BFFM_SETSELECTION, TRUE, data);
    return 0;
}

}  // namespace

BOOL CSonvaraApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (!kAppCommands.count(nID))
        return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // The menu asks whether a command has a handler (an item whose update only checks it stays
    // enabled): the application handles every command of its list.
    if (pHandlerInfo) {
        if (nCode != CN_COMMAND)
            return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = nullptr;
        return TRUE;
    }
    if (nCode == CN_UPDATE_COMMAND_UI) {
        UpdateCommand(nID, static_cast<CCmdUI*>(pExtra));
        return TRUE;
    }
    if (HIWORD(nCode) != 0 || LOWORD(nCode) > 1)
        return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return RunCommand(nID) ? TRUE : FALSE;
}

void CSonvaraApp::UpdateCommand(UINT id, CCmdUI* ui) {
    switch (id) {
    case IdSave:
    case IdWriteBackLocals:
    case IdProjectBackup:
    case IdProjectRestore: ui->Enable(ProjectRuns() && CurrentUserLevel() > 0); break;
    case IdShowDataBaseKeys: ui->SetCheck(ProjectRuns() && CQtParamInstance::ShowIdsInDialogs() ? 1 : 0); break;
    case IdSedimentFilter: ui->SetCheck(m_sedimentFilter ? 1 : 0); break;
    case IdProjectFolder: ui->Enable(ProjectRuns()); break;
    case IdProjectRepository: ui->Enable(ProjectRuns() && CurrentUserLevel() >= 2); break;
    case IdDebugVerbose: ui->SetCheck(m_globalDebugVerbose ? 1 : 0); break;
    case IdAutoSave: ui->SetCheck(m_autoSaveAtExit ? 1 : 0); break;
    case IdDisplayLanguage: ui->Enable(TRUE); break;
    case IdLockWindows: ui->SetCheck(m_lockWindowPositions ? 1 : 0); break;
    case IdMultipleInstances: ui->SetCheck(m_multipleInstancesAllowed != 0 ? 1 : 0); break;
    case IdMainMonitor: ui->SetCheck(CFensterManager::NurEinMonitor() ? 1 : 0); break;
    default: ui->Enable(TRUE); break;
    }
}

bool CSonvaraApp::RunCommand(UINT id) {
    switch (id) {
    case IdSave: OnFileSave(); break;
    case IdSwitchProject: OnFileSwitchProject(); break;
    case IdShowDataBaseKeys: OnShowDataBaseKeys(); break;
    case IdSedimentFilter: OnSedimentFilter(); break;
    case IdProjectFolder: OnProjectFolder(); break;
    case IdProjectRepository: OnProjectRepository(); break;
    case IdDebugVerbose: OnDebugVerbose(); break;
    case IdAutoSave: OnAutoSaveAtExit(); break;
    case IdDisplayLanguage: OnDisplayLanguage(); break;
    case IdWriteBackLocals: OnWriteBackLocals(); break;
    case IdLockWindows: OnLockWindowPositions(); break;
    case IdMultipleInstances: OnAllowMultipleInstances(); break;
    case IdMainMonitor: OnUseOnlyMainMonitor(); break;
    case IdRevert: OnRevertToDefaults(); break;
    case IdProjectBackup: OnProjectBackup(); break;
    case IdProjectRestore: OnProjectRestore(); break;
    case IdPrintSetup: OnFilePrintSetup(); break;
    case IdAbout: OnAppAbout(); break;
    default: OnHelp(); break;
    }
    return true;
}

// Every module writes its parameters into the seas; window positions and favourites follow.
void CSonvaraApp::CollectSettings() {
    m_dispatcher->ProcessCommand(mcSetSpecialMode, 4, nullptr, mcFileSave);
    if (m_windowManager)
        m_windowManager->SaveAllPositions();
    if (m_mainFrame)
        m_mainFrame->SaveFavourites();
}

void CSonvaraApp::OnFileSave() {
    if (!ProjectRuns() || !m_dispatcher || CurrentUserLevel() == 0)
        return;
    CollectSettings();
    CSeaBase::UpdateStatusSea(2);
    m_seaBase->SynchronizeLocals(false);
    CSeaBase::CheckBaseSeaWriteProtection();
    const int protection = CSeaBase::GlobalWriteProtectionStatus();
    if (protection >= 3)
        return;
    if (protection == 2) {
        if (AfxMessageBox(SonvaraLoadString(214), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        CSeaBase::SetGlobalWriteProtectionStatus(0);
        PrWin::Output(PrWin::CatInternal, L"OnFileSave overriding global write protection.\n");
    }
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* preference = CSeaBase::PreferenceSea();
    bool saved = true;
    if (application) {
        application->MitSedimentfilter(m_sedimentFilter);
        saved = SaveSeaTellingTheUser(application);
    }
    if (preference)
        saved = SaveSeaTellingTheUser(preference) && saved;
    if (saved)
        PrWin::Output(PrWin::CatInternal, L"%s and %s saved.\n",
                      application ? application->Filename().GetString() : L"",
                      preference ? preference->Filename().GetString() : L"");
    CSeaBase::SetGlobalWriteProtectionStatus(protection);
}

void CSonvaraApp::OnFileSwitchProject() {
    const CString path = ChooseBaseFile();
    if (!path.IsEmpty())
        SwitchProject(path);
}

void CSonvaraApp::OnShowDataBaseKeys() {
    if (ProjectRuns())
        CQtParamInstance::ShowIdsInDialogs(!CQtParamInstance::ShowIdsInDialogs());
}

void CSonvaraApp::OnSedimentFilter() { m_sedimentFilter = !m_sedimentFilter; }

CString CSonvaraApp::ProjectFolderOf(const CString& defaultPath) {
    CString folder = defaultPath.Left(259);
    const CString tail = L"Application\\";
    const CString slashTail = L"Application/";
    if (folder.GetLength() > 12 &&
        (folder.Right(tail.GetLength()) == tail || folder.Right(tail.GetLength()) == slashTail))
        folder = folder.Left(folder.GetLength() - tail.GetLength());
    return folder;
}

void CSonvaraApp::OnProjectFolder() {
    if (ProjectRuns())
        shell_open::Open(ProjectFolderOf(CSeaBase::DefaultPath()));
}

// Opens (or creates) the project's repository key; the folder it names, created with the
// default "../Projects" beside the seas when missing. False when the registry is out of reach.
bool CSonvaraApp::OpenRepository(const CString& projectName, CRegistryKey& key, CString& folder) {
    CString fallback = L"../Projects";
    FileIO::makePathAbsolute(fallback, CSeaBase::DefaultPath());
    folder = fallback;
    if (!key.Create(CString(kRepositoryKey) + projectName)) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning,
                      L"CSonvaraApp::OnProjectRepository(): Unable to access registry");
        return false;
    }
    if (!key.GetStringValue(folder, L"Repository")) {
        folder = fallback;
        key.SetStringValue(folder, L"Repository");
    }
    return true;
}

CString CSonvaraApp::GetProjectRepository(const CString& projectName) {
    CRegistryKey key;
    CString folder;
    OpenRepository(projectName, key, folder);
    return folder;
}

void CSonvaraApp::OnProjectRepository() {
    CRegistryKey key;
    CString folder;
    if (!ProjectRuns() || !OpenRepository(m_title, key, folder))
        return;
    CString prompt;
    prompt = SonvaraLoadString(119);
    wchar_t chosen[MAX_PATH] = {};
    BROWSEINFOW browse{};
    browse.hwndOwner = m_mainFrame ? m_mainFrame->m_hWnd : nullptr;
    browse.pszDisplayName = chosen;
    browse.lpszTitle = prompt.GetString();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = &StartInFolder;
    browse.lParam = reinterpret_cast<LPARAM>(folder.GetString());
    PIDLIST_ABSOLUTE result = SHBrowseForFolderW(&browse);
    if (!result)
        return;
    if (SHGetPathFromIDListW(result, chosen))
        key.SetStringValue(chosen, L"Repository");
    CoTaskMemFree(result);
    key.Close();
}

void CSonvaraApp::OnDebugVerbose() {
    if (!ProjectRuns())
        return;
    m_globalDebugVerbose = !m_globalDebugVerbose;
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(L"GlobalDebugVerbose", m_globalDebugVerbose);
}

void CSonvaraApp::OnAutoSaveAtExit() {
    m_autoSaveAtExit = !m_autoSaveAtExit;
    WriteProfileInt(kSettingsSection, L"AutoSaveAtExit", m_autoSaveAtExit ? 1 : 0);
    CSeaBase::SetGlobalWriteProtectionStatus(m_autoSaveAtExit ? 0 : 1);
}

void CSonvaraApp::OnDisplayLanguage() {
    CSprachauswahlDlg dialog(m_language, nullptr);
    dialog.DoModal();
    if (!dialog.SpracheGeaendert())
        return;
    m_language = dialog.SprachId();
    if (CResourceSea* application = CSeaBase::ApplicationSea(); application && ProjectRuns())
        application->LookupSetHex(L"UserInterfaceLanguageId", m_language);
    if (m_mainFrame)
        m_mainFrame->OnLanguageChanged();
    if (m_dispatcher)
        m_dispatcher->ProcessCommand(mcDisplayLanguageChanged, m_language, nullptr, nullptr);
}

void CSonvaraApp::OnWriteBackLocals() {
    if (AfxMessageBox(SonvaraLoadString(219), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!ProjectRuns() || !m_dispatcher || CurrentUserLevel() == 0)
        return;
    CollectSettings();
    m_seaBase->SynchronizeLocals(true);
    CSeaBase::UpdateStatusSea(2);
}

void CSonvaraApp::OnLockWindowPositions() {
    if (!ProjectRuns())
        return;
    m_lockWindowPositions = !m_lockWindowPositions;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupSetBool(L"DenyDragInstruments", m_lockWindowPositions);
    CFensterManager::ActivateTouchFreeze(m_lockWindowPositions);
    instrument_views::SetDraggable(!m_lockWindowPositions);
}

void CSonvaraApp::OnUseOnlyMainMonitor() {
    CFensterManager::SetNurEinMonitor(!CFensterManager::NurEinMonitor());
    WriteProfileInt(kSettingsSection, L"UseOnlyMainMontior", CFensterManager::NurEinMonitor() ? 1 : 0);
}

void CSonvaraApp::OnAllowMultipleInstances() {
    m_multipleInstancesAllowed = m_multipleInstancesAllowed == 0 ? 1 : 0;
    CRegistryKey key;
    if (key.Create(kProductKey))
        key.SetIntValue(m_multipleInstancesAllowed, L"MultipleInstancesAllowed");
    else
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"Unable to write 'MultipleInstancesAllowed'\n");
}

void CSonvaraApp::OnRevertToDefaults() {
    CRevertToDefaultsDialog dialog(m_mainFrame);
    if (dialog.DoModal() != IDOK || !m_dispatcher)
        return;
    PrWin::Output(PrWin::CatInternal,
                  L" \n\u2022\u2022\u2022 Revert to default settings \u2014 these settings were changed:\n");
    m_dispatcher->ProcessCommand(mcSetSpecialMode, 6, nullptr, mcRevertToDefaults);
    PrWin::Output(PrWin::CatInternal, L"\u2022\u2022\u2022 Revert to default settings \u2014 end of list\n");
}

// What back-up and restore do with this application: its repository, dispatcher, seas and
// preference files; the stop, the restart of the same base file as after a switch, and the
// close of the program.
void CSonvaraApp::RunBackupCommand(bool (*command)(ProjectBackupHost& host)) {
    if (!ProjectRuns() || CurrentUserLevel() < 1)
        return;
    ProjectBackupHost host;
    host.repository = [this] { return GetProjectRepository(m_title); };
    host.chooseBackup = m_backupChooser;
    host.dispatcher = [this] { return m_dispatcher; };
    // The back-up fails on a sea that could not be written, not on seas that the user level or
    // the write protection keep as last saved.
    host.saveSeas = [this] { return !SeasMayBeSaved() || SaveSeas(); };
    host.backupPreferenceFiles = [this](const CString& folder) {
        return !m_mainFrame || m_mainFrame->BackupPreferenceFiles(folder);
    };
    host.restorePreferenceFiles = [this](const CString& folder) {
        return !m_mainFrame || m_mainFrame->RestorePreferenceFiles(folder);
    };
    host.stopProject = [this] { StopSystem(false); };
    host.startProject = [this] { return ClaimProjectSlot() && InitSeas() && StartSystem(); };
    host.closeProgram = [this] {
        // Forgotten: the shutdown that follows writes nothing.
        if (m_seaBase) {
            m_seaBase->Cleanup();
            m_seaBase.reset();
            ReleaseProjectSlot();
        }
        if (m_mainFrame && m_mainFrame->m_hWnd)
            m_mainFrame->PostMessage(WM_CLOSE);
    };
    command(host);
}

void CSonvaraApp::OnProjectBackup() { RunBackupCommand(&ProjectBackup); }

void CSonvaraApp::OnProjectRestore() { RunBackupCommand(&ProjectRestore); }

void CSonvaraApp::OnAppAbout() {
    CAboutDlg dialog(m_fileVersion);
    dialog.DoModal();
}

// The help is a local file beside the program; without it the box says where help is.
void CSonvaraApp::OnHelp() {
    const CString file = CAboutDlg::HelpFile();
    std::error_code error;
    if (std::filesystem::is_regular_file(platform::ToUtf8(file), error) && shell_open::Open(file))
        return;
    CString text = SonvaraLoadString(sonvara_text::NoHelpFile);
    text.Replace(L"%1", file);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
