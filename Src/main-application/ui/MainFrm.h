#pragma once
// CMainFrame: the main window of Sonvara. A multiple-document frame with a menu bar, one
// toolbar, a status bar of twelve panes and four docking panes (module tree, favourites, output
// window, measurement control). It is the one output handler of the system, caches the user
// level, turns the status messages other libraries post into panes and a test-run state, and
// carries the operator's test-run commands to the module tree. Main thread only, except
// OutputHandler (any thread).

#include "main-application/ui/InsertCandidateDialog.h"
#include "main-application/ui/LoadDlg.h"
#include "main-application/ui/ManualControlWnd.h"
#include "main-application/ui/OutputWnd.h"
#include "main-application/ui/PreferencesManageDlg.h"
#include "main-application/ui/SelectTestStepDlg.h"
#include "main-application/UserCommandMap.h"
#include "main-application/ui/UserLevelDialog.h"

#include "module-framework/ui/ModuleFavoritesPane.h"
#include "module-framework/ui/ModuleTreeWindow.h"

#include "Bellcove/PrWin.h"

#include "platform/ui/Frame.h"
#include "platform/ui/MFCMenuBar.h"
#include "platform/ui/MFCStatusBar.h"

#include <array>
#include <functional>
#include <memory>
#include "main-application/SonvaraMainExport.h"

class CModuleTreeManager;
class CSeaBase;
class CCmdUI;

class SONVARAMAIN_EXPORT CMainFrame : public CMDIFrameWnd, public IUserLevelHost {
    DECLARE_DYNAMIC(CMainFrame)
public:
    // Resource and window identifiers.
    static constexpr UINT kFrameResource = 128;
    static constexpr UINT kMenuBarId = 59398;
    static constexpr UINT kToolBarId = 59392;
    static constexpr UINT kStatusBarId = 59393;
    static constexpr UINT kTreePaneId = 134;
    static constexpr UINT kFavouritesPaneId = 133;
    // The windows dialog's command and its menu text.
    static constexpr UINT kWindowsDialogCommand = 131;
    // The toolbar customisation command and its text (string 125).
    static constexpr UINT kCustomizeCommand = 126;
    static constexpr UINT kCustomizeText = 125;
    // The ids of user-defined toolbars (at most 10).
    static constexpr UINT kFirstUserToolBar = 59432;
    static constexpr UINT kLastUserToolBar = 59441;
    static constexpr int kMostUserToolBars = 10;
    static constexpr UINT kWindowsDialogText = 132;
    // The toolbar whose images the menu items show, and its high-colour bitmap.
    static constexpr UINT kMenuImagesResource = 179;
    static constexpr UINT kMenuImagesHighColour = 180;
    static constexpr int kStatusPanes = 12;
    // The looks: commands 210 to 218 and 32869 (the default, Visual Studio 2008).
    static constexpr UINT kFirstSkin = 210;
    static constexpr UINT kLastSkin = 218;
    static constexpr UINT kDefaultSkin = 32869;

    // Status messages posted by other libraries.
    enum StatusMessage : UINT {
        SmText = 32770,
        SmProgress = 32771,
        SmType = 32772,
        SmSerial = 32773,
        SmTestStep = 32774,
        SmMeasurement = 32775,
        SmSpecial = 32776,
        SmManual = 32777,
        SmBox = 32778,
        SmRecording = 32779,
        SmLevel = 32780,
        SmNewTestRun = 32869,
        SmFinishTestRun = 32870,
        SmStepAction = 32871,
        SmSerialRequest = 32873
    };

    CMainFrame();
    ~CMainFrame() override;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL DestroyWindow() override;
    // Opens the windows dialog through the modal runner.
    void ShowWindowsDialog() override;

    void SetSeaBase(CSeaBase* seaBase);
    void AttachModuleTree(CSeaBase* seaBase, CModuleTreeManager* treeManager);
    void UpdateUserLevel() override;
    CSeaBase* SeaBase() override { return m_seaBase; }
    void OnLanguageChanged();
    void SaveFavourites();
    void OutputHandler(PrWin::Category category, PrWin::Style style, const wchar_t* text);
    bool BackupPreferenceFiles(const wchar_t* folder);
    bool RestorePreferenceFiles(const wchar_t* folder);
    void SelectSkin(UINT id);
    UINT ApplicationLook() const { return m_appLook; }

    // State for the commands and tests.
    int TestState() const { return m_testState; }
    void SetTestState(int state);
    bool ManualMode() const { return m_manualMode; }
    int UserLevel() const { return m_userLevel; }
    CModuleTreeManager* TreeManager() const { return m_treeManager; }
    CUserCommandMap& UserCommands() { return m_userCommands; }
    CMFCStatusBar& StatusBar() { return m_statusBar; }
    COutputWnd& OutputWindow() { return m_outputWnd; }
    CManualControlWnd& ManualControl() { return m_manualControl; }
    CModuleTreePane& TreePane() { return m_treePane; }
    CModuleFavoritesPane& FavouritesPane() { return m_favouritesPane; }
    CMFCToolBar& ToolBar() { return m_toolBar; }
    CMFCMenuBar& MenuBar() { return m_menuBar; }
    CInsertCandidateDialog& InsertCandidate() { return *m_insertCandidate; }
    CSelectTestStepDlg& SelectTestStep() { return *m_selectTestStep; }
    // The bitmap of a status icon id (311, 314, 331 ...), null before it was loaded.
    HBITMAP StatusBitmap(UINT id) const;

    // Whether a command is enabled now and, for mapped commands, the label the menu shows.
    struct CommandState {
        bool enabled = false;
        int check = -1;  // -1: no check mark; 0, 1, 2 (indeterminate)
        CString text;
    };
    CommandState QueryCommand(UINT id);

    // Runs modal dialogs (the insert-candidate and test-step dialogs); tests answer them.
    using ModalRunner = std::function<INT_PTR(CDialog& dialog)>;
    void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
    // Told when the main window is about to close (the application stops its project then).
    void SetClosingHandler(std::function<void()> handler) { m_closing = std::move(handler); }
    // Switches to the project of a dropped base file (the application's project switch).
    void SetProjectSwitcher(std::function<bool(const CString& baseFile)> switcher) {
        m_switchProject = std::move(switcher);
    }
    // The main window's handle, for other threads (null while none stands).
    static HWND MainWindowHandle();
    // Whether reports are also written to the error output (a program without a display).
    static void EchoReportsToStdErr(bool on);

    // A toolbar made in the customisation dialog gets the customize button.
    LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    // Opens the toolbar customisation dialog (modeless; it deletes itself).
    void OnViewCustomize();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A status text posted from any thread is taken here, once, and handed on as the handler's
    // lParam.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDropFilesMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusType(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusSerial(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusTestStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusMeasurement(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusSpecial(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusManual(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusRecording(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusLevel(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusNewTestRun(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusFinishTestRun(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusStepAction(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusSerialRequest(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool CreateStatusBar();
    bool CreatePanes();
    void SetPaneIcons();
    HBITMAP LoadStatusBitmap(UINT id);
    void SetPaneIconOf(int pane, UINT bitmap, COLORREF transparent);
    void ApplySkin();

    // Commands (MainFrmCommands.cpp).
    bool RunCommand(UINT id);
    bool Gate(UINT id) const;
    long Flow(unsigned long code, long data = 0, const wchar_t* text = nullptr);
    long Dispatch(const wchar_t* command, unsigned long number, const void* data, const wchar_t* text);
    INT_PTR RunModal(CDialog& dialog);
    bool ReadCurrentTestStep();
    void StartTestRun(bool administrator);
    void SetSerialNumber(bool administrator);
    void SelectTestStepCommand();
    void StepCommand(bool forward);
    void RepeatMeasurement();
    void MeasureNextTestStep();
    void FinishTestRun();
    void CancelTestRun();
    void HandleDrop(const std::vector<CString>& paths);

    CModuleTreeManager* m_treeManager = nullptr;
    CSeaBase* m_seaBase = nullptr;
    CUserCommandMap m_userCommands;
    CMFCMenuBar m_menuBar;
    CMFCToolBar m_toolBar;
    CMFCStatusBar m_statusBar;
    CModuleTreePane m_treePane;
    CModuleFavoritesPane m_favouritesPane;
    COutputWnd m_outputWnd;
    CManualControlWnd m_manualControl;
    std::array<HBITMAP, kStatusPanes> m_statusBitmaps{};
    int m_testState = 0;
    bool m_manualMode = false;
    std::unique_ptr<CInsertCandidateDialog> m_insertCandidate;
    int m_userLevel = 2;
    std::unique_ptr<CUserLevelDialog> m_userLevelDialog;
    CPreferencesManageDlg m_preferences;
    std::unique_ptr<CSelectTestStepDlg> m_selectTestStep;
    CLoadDlg m_loadDlg;
    ModalRunner m_runModal;
    std::function<bool(const CString&)> m_switchProject;
    std::function<void()> m_closing;
    // The look (a skin command id) and whether toolbars use high-colour images.
    UINT m_appLook = kDefaultSkin;
    bool m_hiColorIcons = true;
    // The tool tip texts of the box-state pane live as long as the frame.
    CString m_boxTip;
};

// The program's main frame, or null while none exists.
SONVARAMAIN_EXPORT CMainFrame* MainFrame();
