#pragma once
// A frame window: menu bar, control bars around the view, command routing view -> document ->
// frame -> application, and the update of the commands' user-interface state.

#include "platform/ui/Accel.h"
#include "platform/ui/BasePane.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/FrameIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PlatformUiExport.h"

#include <memory>
#include <vector>

class CView;
class CDocument;
class CControlBar;
class CDockablePane;
class CMFCToolBar;

namespace platform::ui {
class AutoHideBars;
class PaneSplitters;
}  // namespace platform::ui

// Frame styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

class PLATFORMUI_EXPORT CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Title from the string resource nIDResource (up to its first '\n'), menu from the menu
    // template of that id when there is one.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : L""; }
    CString GetTitle() const { return m_strTitle; }

    // The status bar's first pane (or the idle message for 0 / AFX_IDS_IDLEMESSAGE).
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar();

    // Control bars and docking panes.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockPane(CBasePane* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void AddPane(CBasePane* pPane);
    void RemovePane(CBasePane* pPane);
    const std::vector<CBasePane*>& Panes() const { return m_panes; }
    // A docked pane's size across its side (its width at the left or right), what dragging the
    // bar at its inner edge sets; at least kMinDockedSize, and the frame is laid out again.
    static constexpr int kMinDockedSize = 24;
    void SetDockedPaneSize(CDockablePane* pPane, int across);
    int GetDockedPaneSize(const CDockablePane* pPane) const;
    // Runs the update of the commands' state on every bar (as on idle).
    void OnUpdateControlBars();
    // The pane menu: a popup of the frame's menus holding item uiViewToolbarsMenuEntryID lists,
    // whenever it opens, the frame's toolbars and then its docking panes by their window texts
    // (bViewMenuShowsToolbarsOnly: the toolbars only), each checked while shown; choosing one
    // shows or hides it. Then, for uiCustomizeCmd not 0, a separator and that command with the
    // text strCustomizeLabel.
    void EnablePaneMenu(BOOL bEnable, UINT uiCustomizeCmd, const CString& strCustomizeLabel,
                        UINT uiViewToolbarsMenuEntryID, BOOL bContextMenuShowsToolbarsOnly = FALSE,
                        BOOL bViewMenuShowsToolbarsOnly = FALSE);
    // Docking panes may be auto-hidden at these sides (CBRS_ALIGN_ values).
    BOOL EnableAutoHidePanes(DWORD dwDockStyle);
    // Whether a menu item of that id is one the frame puts in its menus itself (the pane menu's
    // items); shortened menus always show those.
    virtual bool IsFrameMenuItem(UINT nID) const;
    DWORD GetAutoHideSides() const { return m_autoHideSides; }
    // The strip of auto-hidden panes' buttons at a side (null while it has none).
    CWnd* GetAutoHideStrip(DWORD dwAlignment) const;

    // User-defined toolbars take the ids uiUserToolbarFirst to uiUserToolbarLast (at most 10);
    // lpszRegEntry is not used (the bars are not stored). FALSE for an empty range.
    BOOL InitUserToolbars(LPCTSTR lpszRegEntry, UINT uiUserToolbarFirst, UINT uiUserToolbarLast);
    // The number of user-defined toolbars there may be (0 before InitUserToolbars).
    int GetMaxUserToolbars() const { return static_cast<int>(m_userToolBarIds.size()); }
    // The user-defined toolbars in the order made; null past the last.
    CMFCToolBar* GetUserToolBarByIndex(int iIndex) const;
    int GetUserToolBarCount() const { return static_cast<int>(m_userToolBars.size()); }
    // A new user-defined toolbar, lParam the const CString* of its name: empty, docked at the
    // top, on the first free id. The toolbar as the result; 0 when the name is empty or every
    // id is taken.
    virtual LRESULT OnToolbarCreateNew(WPARAM wParam, LPARAM lParam);
    // Deletes the user-defined toolbar lParam (a CMFCToolBar*); FALSE for any other bar.
    virtual LRESULT OnToolbarDelete(WPARAM wParam, LPARAM lParam);

    // The frame's layout in the application's settings, section lpszSection: where the window
    // is (its normal rectangle, maximised or not) and for every docking pane, by its control
    // id, its side, its docked size, where it floats and whether it is open. Restoring takes
    // what was stored and fits; entries that cannot be read leave the pane as it is. A frame
    // loaded from a resource does both by itself under LayoutSection() while the application
    // keeps layouts (CWinApp::m_bSaveState).
    BOOL SaveLayout(LPCTSTR lpszSection);
    BOOL RestoreLayout(LPCTSTR lpszSection);
    CString LayoutSection() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    // The frame's accelerators (the registered table of the id), replacing earlier ones;
    // LoadFrame loads those of its resource id. Translated in PreTranslateMessage.
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    HACCEL m_hAccelTable = nullptr;

    CView* m_pViewActive = nullptr;
    CString m_strTitle;
    UINT m_nIDHelp = 0;
    BOOL m_bAutoMenuEnable = TRUE;
    HMENU m_hMenuDefault = nullptr;
    DWORD m_dwDockStyle = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnClose();
    void OnDestroy();
    void OnNcDestroy();
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    void OnAppExit();
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);
    DECLARE_MESSAGE_MAP()

    std::vector<CBasePane*> m_panes;
    friend class CBasePane;
    friend class CDockablePane;
    friend class CMFCMenuBar;
    std::unique_ptr<platform::ui::AutoHideBars> m_autoHide;
    std::unique_ptr<platform::ui::PaneSplitters> m_splitters;
    DWORD m_autoHideSides = 0;

private:
    // Fills a pane menu popup; false when the popup is none.
    bool FillPaneMenu(CMenu& popup);
    // The pane that a pane menu item of that id stands for (null: none).
    CBasePane* PaneOfMenuItem(UINT nID) const;
    // Where the window was last while neither maximised nor minimised (screen; empty: never).
    void RememberNormalRect();
    // Whether the frame restores and saves its layout by itself (see SaveLayout).
    bool KeepsLayout() const;
    // What the window system adds around the window on each side (nothing before it is shown).
    CRect FrameMargins() const;
    CRect m_normalRect;
    bool m_inRecalc = false;
    bool m_paneMenu = false;
    bool m_paneMenuToolbarsOnly = false;
    UINT m_paneMenuCustomize = 0;
    CString m_paneMenuCustomizeText;
    UINT m_paneMenuEntry = 0;
    std::vector<HMENU> m_paneMenus;  // popups filled before
    std::vector<UINT> m_userToolBarIds;
    std::vector<std::unique_ptr<CMFCToolBar>> m_userToolBars;
};
