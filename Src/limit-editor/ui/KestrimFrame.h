#pragma once
// CMainFrame: the limit editor's ribbon frame. It carries the menu bar, the ribbon, the status
// bar with the parameter and result database panes, and the docking panes (navigation,
// measurements, clavis selection, limit table, archive content, output). It handles the
// window-level commands (panes, view options, look, languages, dropped files) and routes the
// rest to the application and the document; every report of the program goes to the output
// pane (from any thread, through its queue).

#include "limit-editor/KestrimApp.h"
#include "limit-editor/KestrimReplay.h"
#include "limit-editor/ui/ClavisPane.h"
#include "limit-editor/ui/LimTablePane.h"
#include "limit-editor/ui/MeasurementsPane.h"
#include "limit-editor/ui/NaviPane.h"
#include "limit-editor/ui/PolygonPropertiesDlg.h"
#include "limit-editor/ui/OutputWnd.h"
#include "limit-editor/ui/PgScopeView.h"
#include "limit-editor/ui/PgTableView.h"
#include "limit-editor/ui/PolygonWizardDlg.h"

#include "Bellcove/ResourceSea.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MFCMenuBar.h"
#include "platform/ui/MFCRibbonBar.h"
#include "platform/ui/MFCStatusBar.h"
#include "platform/ui/Splitter.h"

#include <functional>
#include <memory>
#include "limit-editor/ui/KestrimUiExport.h"

class CInstrumentsManager;
class CProjectSettingsPropSheet;
class CSignalsAndChannelsManager;
class KinematikerDialog;

class KESTRIMUI_EXPORT CMainFrame : public CFrameWnd {
public:
    // Control ids of the panes.
    static constexpr UINT kNavigationPaneId = 133;
    static constexpr UINT kMeasurementsPaneId = 134;
    static constexpr UINT kOutputPaneId = 149;
    static constexpr UINT kClavisPaneId = 158;
    static constexpr UINT kLimitTablePaneId = 159;
    static constexpr UINT kArchiveContentPaneId = 160;
    static constexpr int kDefaultLook = 219;
    static constexpr UINT kLayoutShownMessage = WM_APP + 620;
    // A kept place smaller than this is not taken.
    static constexpr int kMinimumWidth = 300;
    static constexpr int kMinimumHeight = 200;
    // The least height the tables' panes below the views keep for the views' sake.
    static constexpr int kSmallestTablePane = 120;

    explicit CMainFrame(CKestrimApp& app);
    ~CMainFrame() override;

    BOOL CreateFrame();
    // Menus 119 and 174 in the application's context menus (once; the frame's creation does it).
    static void RegisterContextMenus();
    COutputWnd& OutputWindow() { return m_output; }
    // The instruments dialog, made by the first command that shows it.
    CInstrumentsManager* InstrumentsDialog() const { return m_instruments.get(); }
    CProjectSettingsPropSheet* ProjectSettingsSheet() const { return m_settings.get(); }
    KinematikerDialog* KinematicsDialog() const { return m_kinematics.get(); }
    CSignalsAndChannelsManager* SignalsDialog() const { return m_signals.get(); }
    CClavisPane& ClavisPane() { return m_clavis; }
    CLimTablePane& LimitTable() { return m_limitTable; }
    CPolygonWizardDlg& PolygonWizard() { return m_wizard; }
    CPolygonPropertiesDialog& PolygonProperties() { return m_properties; }
    CArchivContentPane& ArchiveContentPane() { return m_archiveContent; }
    CNaviPane& NavigationPane() { return m_navigation; }
    CMeasurementsPane& MeasurementsPane() { return m_measurements; }
    CMFCRibbonBar& RibbonBar() { return m_ribbon; }
    CMFCMenuBar& MenuBar() { return m_menuBar; }
    CMFCStatusBar& StatusBar() { return m_status; }
    // The client area's two views; null when the client area could not be made.
    CSplitterWnd& Splitter() { return m_splitter; }
    CPgTableView* TableView() const;
    CPgScopeView* PlotView() const;

    // The three view flags from the application sea (missing ones keep their values), applied
    // as their commands do, and the database language of the open database selected.
    void LoadFrameSettings(CResourceSea* sea, CKestrimDoc& document);
    void SaveFrameSettings(CResourceSea* sea);
    void SetParamDbStatusText(const CString& text);
    void SetResultDbStatusText(const CString& text);
    bool ShowAllClavisColumns() const { return m_showAllClavisColumns; }
    bool AutoSyncReference() const { return m_autoSyncReference; }
    bool AutoSyncLimitTable() const { return m_autoSyncLimitTable; }
    int ApplicationLook() const { return m_look; }

    // A replay's cell edit in the table view, drag in the plot view or double click in the
    // navigation tree, as the user does them; false, maybe with the reason, when it cannot be done.
    bool ReplayViewAction(const CKestrimReplay::Action& action, CString& reason);

    // The document's calls to the panes.
    void OnPaneCall(const wchar_t* call, int argument);
    // The progress window of a database load: opened with the caption (0), moved on, closed (-1).
    void OnLoadProgress(int percent, const CString& caption);
    const CFortschrittAnzeiger2* LoadProgress() const { return m_loadProgress.get(); }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Menu items and keys (no control window) are commands, and only while enabled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Set while the frame closes; a refused close clears it again.
    bool Closing() const { return m_closing; }

    // Who took a command: "frame", "application", "document", "view" or "preview".
    using CommandObserver = std::function<void(UINT, const char*)>;
    void SetCommandObserver(CommandObserver observer) { m_observer = std::move(observer); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A splitter of one row: the polygon table view left, the plot view right.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnClose();
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    LRESULT OnDropFilesMessage(WPARAM wParam, LPARAM lParam);
    // The bars and panes are laid out again once the frame is on the screen: before, none of
    // them counts as visible.
    void OnShowWindow(BOOL bShow, UINT nStatus);
    LRESULT OnLayoutShown(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    bool CreateDockingWindows();
    // The frame's place (maximised or not) and its docking panes' sizes and open states, kept
    // at Quit and taken by the next frame.
    void StoreWindowLayout();
    void RestoreWindowLayout();
    // Without a kept layout: the tables' panes below the views give up height until the views
    // have three fifths of what the views and the panes below them share.
    void LeaveTheViewsRoom();
    // The navigation tree's item at a path of item texts ("/" between them; after "*/" the path
    // begins at any depth) double-clicked; the path must name exactly one item.
    bool ReplayTreeDoubleClick(const CString& path, CString& reason);
    void FillLanguageCombos();
    void InstallOutputHandler();
    void OnOutputMessage(PrWin::Category category, PrWin::Style style, const wchar_t* text);
    void ApplyLook(int id, bool store);
    void ChangeUiLanguage();
    void ChangeDbLanguage();
    void ReloadTexts();
    CBasePane* PaneOf(UINT command);
    void TogglePane(UINT command);
    // Whether the print preview of one of the two views is open.
    bool PreviewShown() const;
    // The print commands while the preview is shown, and the preview's own commands.
    bool PreviewCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
    bool FrameCommand(UINT id);
    // The application's and the document's commands whose windows the frame shows: the About
    // box, the print set-up, the archive clavis names and the signals and channels dialog.
    static bool IsWindowCommand(UINT id);
    void WindowCommand(UINT id);
    bool UpdateFrameCommand(UINT id, CCmdUI* state);
    void Observe(UINT id, const char* handler) {
        if (m_observer)
            m_observer(id, handler);
    }
    // Fills the clavis pane (attach), marks the document's keys (mark) and shows the checked keys
    // in the limit table.
    void ShowLimitTable(bool attach, bool mark);
    void ApplyViewOptions();

    CKestrimApp& m_app;
    CMFCMenuBar m_menuBar;
    CMFCRibbonBar m_ribbon;
    CMFCStatusBar m_status;
    CSplitterWnd m_splitter;
    bool m_showMaximized = false;
    bool m_panesKept = false;
    CRect m_keptPlace;
    CNaviPane m_navigation;
    CMeasurementsPane m_measurements;
    CClavisPane m_clavis;
    CLimTablePane m_limitTable;
    CPolygonWizardDlg m_wizard{m_app.Document()};
    CPolygonPropertiesDialog m_properties{m_app.Document()};
    std::unique_ptr<CFortschrittAnzeiger2> m_loadProgress;
    CArchivContentPane m_archiveContent;
    COutputWnd m_output;
    bool m_showAllClavisColumns = false;
    bool m_autoSyncReference = true;
    bool m_autoSyncLimitTable = true;
    bool m_closing = false;
    bool m_handlerInstalled = false;
    int m_look = kDefaultLook;
    CommandObserver m_observer;
    std::unique_ptr<CInstrumentsManager> m_instruments;
    std::unique_ptr<CProjectSettingsPropSheet> m_settings;
    std::unique_ptr<KinematikerDialog> m_kinematics;
    std::unique_ptr<CSignalsAndChannelsManager> m_signals;
};
