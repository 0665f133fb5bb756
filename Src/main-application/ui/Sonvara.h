#pragma once
// CSonvaraApp: the application object of Sonvara, one per process. It starts a project (base
// file, seas, plug-ins, central message service, title, window manager, parameter server,
// module tree in the main frame), owns these objects while the project runs, stops or switches
// the project, and handles the program-wide menu commands. Main thread only.

#include "main-application/ProjectTable.h"

#include "platform/core/CString.h"
#include "platform/ui/WinApp.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>
#include "main-application/SonvaraMainExport.h"

class CSeaBase;
class CResourceSea;
class CModuleTreeManager;
class CCentralMessageService;
class CCommandDispatcher;
class CFensterManager;
class CMainFrame;
class CCmdUI;
class CRegistryKey;
struct ProjectBackupHost;

class SONVARAMAIN_EXPORT CSonvaraApp : public CWinApp {
public:
    // Profile and registry places of the settings.
    static constexpr const wchar_t* kRegistryRoot = L"Brenlo Sonvara Application";
    static constexpr const wchar_t* kSettingsSection = L"ApplicationSettings";
    static constexpr const wchar_t* kProductKey = L"Software\\Brenlo\\Sonvara";
    static constexpr const wchar_t* kRepositoryKey = L"Software\\Brenlo\\Quarn\\Projects\\";

    // The project table is opened (or created) under the given name.
    explicit CSonvaraApp(const wchar_t* projectTableName = SonvaraIPO::kDefaultName);
    ~CSonvaraApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    BOOL IsIdleMessage(MSG* message) override;

    // The arguments after the program's name (the program gives them unsplit; otherwise the
    // command line is split).
    void SetArguments(std::vector<CString> arguments) {
        m_arguments = std::move(arguments);
        m_argumentsGiven = true;
    }

    // Start-up.
    bool ReadCommandLine();
    CString ChooseBaseFile();
    bool SelectBaseFile();
    // A base file as a full path: a relative one is taken from the current folder now, so that
    // the project's folder does not follow later changes of the current folder.
    static CString FullBaseFile(const CString& file);
    bool InitSeas();
    // Before the frame's state loads: the edit context menu (119, named by string 306) and the
    // scope's edit menu (174, named by string 305) join the application's context menus.
    void PreLoadState();
    bool ProjectFoldersWritable();
    bool StartSystem();
    void UpdateTitle();
    int CurrentUserLevel() const;
    static CString VersionText(const CString& fileVersion);
    // The compiler's date of the build ("Dec 7 2026").
    static CString BuildDate();
    static CString StartLine(const CString& defaultPath, const CString& versionText, const CString& boxSerial);

    // Shutdown and project switch.
    void StopSystem(bool finalExit);
    // True when the seas were written; false when the user level or the write protection keeps
    // them as saved, or when a sea could not be written (the user was told which).
    bool SaveSeas();
    // Whether the user level and the write protection let SaveSeas write.
    bool SeasMayBeSaved() const;
    bool SwitchProject(const CString& baseFile);
    // The main window is closing: the project stops while the frame still takes reports.
    void OnClosingMainFrame(CMainFrame* frame);

    // The project's slot in the project table. Without a table wired in, every project may run.
    using ClaimSlot = std::function<bool(CSonvaraApp& app)>;
    using ReleaseSlot = std::function<void(CSonvaraApp& app)>;
    void SetProjectSlotHandlers(ClaimSlot claim, ReleaseSlot release) {
        m_claimSlot = std::move(claim);
        m_releaseSlot = std::move(release);
    }
    // The program's handlers: the project table of this object.
    void UseProjectTable();
    // The project base file takes a slot of the table (false: refused, the message was shown) /
    // gives its slot back.
    bool EnterProject();
    void LeaveProject();
    SonvaraIPO& ProjectTable() { return m_projectTable; }

    // Commands of the application (SonvaraCommands.cpp).
    void OnFileSave();
    void OnFileSwitchProject();
    void OnShowDataBaseKeys();
    void OnSedimentFilter();
    void OnProjectFolder();
    void OnProjectRepository();
    void OnDebugVerbose();
    void OnAutoSaveAtExit();
    void OnDisplayLanguage();
    void OnWriteBackLocals();
    void OnLockWindowPositions();
    void OnUseOnlyMainMonitor();
    void OnAllowMultipleInstances();
    void OnRevertToDefaults();
    void OnProjectBackup();
    void OnProjectRestore();
    // For tests: answers the back-up dialog (false: cancelled); none shows the dialog.
    using BackupChooser = std::function<bool(const CString& repository, CString& name)>;
    void SetBackupChooser(BackupChooser chooser) { m_backupChooser = std::move(chooser); }
    void OnAppAbout();
    void OnHelp();
    CString GetProjectRepository(const CString& projectName);
    // The folder "Project folder..." opens for a default path of the seas.
    static CString ProjectFolderOf(const CString& defaultPath);

    // State.
    // Whether InitInstance succeeded.
    bool Started() const { return m_started.load(); }
    bool ProjectRuns() const { return m_seaBase != nullptr; }
    const CString& BaseFile() const { return m_baseFile; }
    void SetBaseFile(const CString& baseFile) { m_baseFile = baseFile; }
    const CString& Title() const { return m_title; }
    const CString& FileVersion() const { return m_fileVersion; }
    CSeaBase* SeaBase() const { return m_seaBase.get(); }
    CModuleTreeManager* TreeManager() const { return m_treeManager.get(); }
    CCommandDispatcher* Dispatcher() const { return m_dispatcher; }
    CMainFrame* Frame() const { return m_mainFrame; }
    bool AutoSaveAtExit() const { return m_autoSaveAtExit; }
    bool SedimentFilter() const { return m_sedimentFilter; }
    bool LockWindowPositions() const { return m_lockWindowPositions; }
    bool DebugVerbose() const { return m_globalDebugVerbose; }
    unsigned long MultipleInstancesAllowed() const { return m_multipleInstancesAllowed; }
    unsigned short UserInterfaceLanguage() const { return m_language; }
    // For tests: a frame made elsewhere.
    void SetFrame(CMainFrame* frame) { m_mainFrame = frame; }

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    // Writes the sea to its file; a failed write is named to the user in a message box.
    static bool SaveSeaTellingTheUser(CResourceSea* sea);
    bool ClaimProjectSlot();
    void ReleaseProjectSlot();
    void UpdateCommand(UINT id, CCmdUI* ui);
    bool RunCommand(UINT id);
    void WriteStartLine();
    void CollectSettings();
    bool OpenRepository(const CString& projectName, CRegistryKey& key, CString& folder);
    // Back-up or restore with this application as the host; only while a project runs and the
    // user level is at least maintenance.
    void RunBackupCommand(bool (*command)(ProjectBackupHost& host));

    CString m_baseFile;
    std::unique_ptr<CSeaBase> m_seaBase;
    std::unique_ptr<CModuleTreeManager> m_treeManager;
    std::unique_ptr<CCentralMessageService> m_messageService;
    CCommandDispatcher* m_dispatcher = nullptr;
    std::unique_ptr<CFensterManager> m_windowManager;
    SonvaraIPO m_projectTable;
    CMainFrame* m_mainFrame = nullptr;
    CString m_title;
    unsigned short m_language = 0x0400;
    CString m_fileVersion;
    bool m_autoSaveAtExit = false;
    bool m_sedimentFilter = false;
    bool m_lockWindowPositions = false;
    bool m_globalDebugVerbose = false;
    unsigned long m_multipleInstancesAllowed = 1;
    CString m_initialAppName;
    bool m_titleReplacedName = false;
    std::vector<CString> m_arguments;
    bool m_argumentsGiven = false;
    std::atomic<bool> m_started{false};
    ClaimSlot m_claimSlot;
    ReleaseSlot m_releaseSlot;
    BackupChooser m_backupChooser;
};

// The program's application object, or null while none exists.
SONVARAMAIN_EXPORT CSonvaraApp* SonvaraApp();
