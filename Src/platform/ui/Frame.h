#pragma once
// Frame windows and what they hold: CFrameWnd (menu bar, control bars around the view, command
// routing view -> document -> frame -> application, update of the commands' user-interface
// state), the multiple-document frames, control bars (CToolBar, CStatusBar, CMFCToolBar) and
// docking panes (CDockablePane). Toolbar templates declared in C++ tables stand in for toolbar
// resources.

#include "platform/core/List.h"
#include "platform/ui/Accel.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"

#include <memory>
#include <vector>
#include "platform/ui/PlatformUiExport.h"

class CView;
class CDocument;
class CDocTemplate;
class CFrameWnd;
class CBasePane;

// Window ids of the framework.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
constexpr UINT ID_SEPARATOR = 0;

// Standard commands.
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;

// Framework messages.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_INITIALUPDATE = 0x0364;
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_HELPHITTEST = 0x0366;

// Frame styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

// Control-bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_ALL = 0x0040FFFF;

// Toolbar control styles and button styles (low word: kind, high word: state).
constexpr DWORD TBSTYLE_BUTTON = 0x0000;
constexpr DWORD TBSTYLE_SEP = 0x0001;
constexpr DWORD TBSTYLE_CHECK = 0x0002;
constexpr DWORD TBSTYLE_GROUP = 0x0004;
constexpr DWORD TBSTYLE_DROPDOWN = 0x0008;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr UINT TBBS_CHECKED = static_cast<UINT>(TBSTATE_CHECKED) << 16;
constexpr UINT TBBS_PRESSED = static_cast<UINT>(TBSTATE_PRESSED) << 16;
constexpr UINT TBBS_DISABLED = static_cast<UINT>(TBSTATE_ENABLED) << 16;
constexpr UINT TBBS_INDETERMINATE = static_cast<UINT>(TBSTATE_INDETERMINATE) << 16;
constexpr UINT TBBS_HIDDEN = static_cast<UINT>(TBSTATE_HIDDEN) << 16;
constexpr DWORD AFX_DEFAULT_TOOLBAR_STYLE = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;

// Status-bar pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

// Docking-pane styles.
constexpr DWORD AFX_CBRS_FLOAT = 0x1;
constexpr DWORD AFX_CBRS_AUTOHIDE = 0x2;
constexpr DWORD AFX_CBRS_RESIZE = 0x4;
constexpr DWORD AFX_CBRS_CLOSE = 0x8;
constexpr DWORD AFX_CBRS_AUTO_ROLLUP = 0x10;
constexpr DWORD AFX_CBRS_REGULAR_TABS = 0x20;
constexpr DWORD AFX_CBRS_OUTLOOK_TABS = 0x40;
constexpr DWORD AFX_DEFAULT_DOCKING_PANE_STYLE = AFX_CBRS_FLOAT | AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_AUTOHIDE;

// What a frame is given to make its view (and what a document template fills in).
struct PLATFORMUI_EXPORT CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// ---- Toolbar templates (in place of toolbar resources) ----

struct PLATFORMUI_EXPORT ToolBarTemplate {
    WORD buttonWidth;  // image size in pixels
    WORD buttonHeight;
    std::vector<UINT> ids;  // ID_SEPARATOR for separators
};

namespace platform::ui {
class PLATFORMUI_EXPORT ToolBarTemplateRegistration {
public:
    ToolBarTemplateRegistration(UINT id, const ToolBarTemplate& toolBar);
    ~ToolBarTemplateRegistration();
    ToolBarTemplateRegistration(const ToolBarTemplateRegistration&) = delete;
    ToolBarTemplateRegistration& operator=(const ToolBarTemplateRegistration&) = delete;

private:
    HINSTANCE m_module;
    UINT m_id;
};
PLATFORMUI_EXPORT const ToolBarTemplate* FindToolBarTemplate(UINT id);
}  // namespace platform::ui

// ---- Panes and control bars ----

// Anything a frame lays out around its view: docked at one side, sized by CalcFixedLayout.
class PLATFORMUI_EXPORT CBasePane : public CWnd {
    DECLARE_DYNAMIC(CBasePane)
public:
    CBasePane() = default;
    ~CBasePane() override;

    // The size the pane asks for: along its side the full length when bStretch.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the state of the pane's commands against the target.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    DWORD GetPaneStyle() const { return m_dwStyle; }
    virtual void SetPaneStyle(DWORD dwNewStyle) { m_dwStyle = dwNewStyle; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { SetPaneStyle(dwStyle); }
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetEnabledAlignment() const { return m_dwDockStyle; }
    // The side the frame docks the pane at (CBRS_ALIGN_ value).
    DWORD GetCurrentAlignment() const;
    virtual BOOL IsVisible() const;
    CFrameWnd* GetDockSiteFrameWnd() const { return m_pDockSite; }
    BOOL IsAutoHideMode() const { return FALSE; }

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;

protected:
    // Joins the frame that lays the pane out (the parent frame), once created.
    void JoinDockSite();
    // Creates a bar's window of a control class and joins the frame.
    BOOL CreateBar(CWnd* pParentWnd, LPCWSTR className, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);
    LRESULT OnIdleUpdate(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class PLATFORMUI_EXPORT CControlBar : public CBasePane {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    int GetCount() const;
};

class PLATFORMUI_EXPORT CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // Buttons from ids (ID_SEPARATOR: a separator); images are taken in order, one per button.
    // Null ids make count empty buttons to fill with SetButtonInfo.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // A toolbar template: its buttons and the bitmap of the same id as images.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // A strip of images, each sizeImage wide.
    BOOL SetBitmap(HBITMAP hbmImageWell);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The images of the buttons (not owned; must live as long as the bar shows them).
    void SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImageList; }

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Where the buttons' commands go: the owner (or the parent frame).
    CWnd* CommandTarget() const;
    // Clicks the button of a command (as the user would); false when it is missing or disabled.
    BOOL ClickButton(UINT nID);

    struct Button {
        UINT id = 0;
        UINT style = 0;  // TBBS_ kind and state bits
        int image = -1;
        CString text;
    };

protected:
    void SyncButtons();
    // The tooltip of a button: its command's string after the '\n'.
    virtual CString ButtonToolTip(int nIndex) const;
    std::vector<Button> m_buttons;
    CImageList* m_pImageList = nullptr;
    CImageList m_ownImages;
    CSize m_sizeImage{16, 15};
    CSize m_sizeButton{23, 22};
    // Hot images (CMFCToolBar), drawn when the pointer is over a button.
    CImageList* m_pHotImages = nullptr;
};

class PLATFORMUI_EXPORT CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; the text of an id is its string resource. The first ID_SEPARATOR pane
    // stretches.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        CString text;
    };

protected:
    void SyncPanes();
    std::vector<Pane> m_panes;
};

// ---- The feature pack's toolbar ----

class PLATFORMUI_EXPORT CMFCToolBarButton : public CObject {
    DECLARE_DYNAMIC(CMFCToolBarButton)
public:
    CMFCToolBarButton() = default;
    CMFCToolBarButton(UINT uiID, int iImage, LPCTSTR lpszText = nullptr) : m_nID(uiID), m_iImage(iImage) {
        if (lpszText)
            m_strText = lpszText;
    }
    UINT m_nID = 0;
    int m_iImage = -1;
    CString m_strText;
    UINT m_nStyle = 0;
};

class PLATFORMUI_EXPORT CMFCToolBar : public CToolBar {
    DECLARE_DYNAMIC(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = AFX_DEFAULT_TOOLBAR_STYLE, UINT nID = AFX_IDW_TOOLBAR);
    // The template's buttons; images from the bitmap uiColdResID (else the template's id),
    // hot images from uiHotResID. A locked bar cannot be customised.
    BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bLocked = FALSE,
                     UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0);
    // Commands go to the owner instead of through the frame when FALSE.
    void SetRouteCommandsViaFrame(BOOL bValue) { m_bRouteCommandsViaFrame = bValue; }
    BOOL GetRouteCommandsViaFrame() const { return m_bRouteCommandsViaFrame; }
    BOOL IsLocked() const { return m_bLocked; }
    virtual BOOL AllowShowOnList() const { return TRUE; }
    // The tooltip of a button; FALSE keeps the default (the command's string).
    virtual BOOL OnUserToolTip(CMFCToolBarButton* pButton, CString& strTTText) const;
    // The tooltip the bar shows for a button (through OnUserToolTip).
    CString ToolTipOf(int nIndex) const;
    CMFCToolBarButton* GetButton(int nIndex);

protected:
    CString ButtonToolTip(int nIndex) const override;
    BOOL m_bRouteCommandsViaFrame = TRUE;
    BOOL m_bLocked = FALSE;
    CImageList m_hotImages;
    std::vector<std::unique_ptr<CMFCToolBarButton>> m_buttonObjects;
};

// ---- Docking panes ----

class PLATFORMUI_EXPORT CDockablePane : public CBasePane {
    DECLARE_DYNAMIC(CDockablePane)
public:
    CDockablePane();
    ~CDockablePane() override;

    // A pane with a caption, docked at the side its style names (CBRS_LEFT ...), of the given
    // size across that side.
    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
                        DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE, CCreateContext* pContext = nullptr);
    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle, DWORD dwTabbedStyle = AFX_CBRS_REGULAR_TABS,
                        DWORD dwControlBarStyle = AFX_DEFAULT_DOCKING_PANE_STYLE);
    virtual void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);
    BOOL IsVisible() const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Lays out the pane's children; derived panes override it.
    virtual void AdjustLayout() {}
    // Caption height in pixels (the strip above the client area).
    int GetCaptionHeight() const;
    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CSize m_sizeDefault{200, 200};
    DWORD m_dwControlBarStyle = 0;
};

// ---- Frames ----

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
    // Runs the update of the commands' state on every bar (as on idle).
    void OnUpdateControlBars();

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

private:
    bool m_inRecalc = false;
};

class CMDIChildWnd;

// The frame of the multiple-document interface: its client area (an MDI client window between
// the control bars) holds the child frames.
class PLATFORMUI_EXPORT CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    CFrameWnd* GetActiveFrame() override;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIDestroy(CWnd* pWndDestroy) {
        if (pWndDestroy)
            pWndDestroy->DestroyWindow();
    }
    void MDINext();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    HWND m_hWndMDIClient = nullptr;

private:
    friend class CMDIChildWnd;
    void ChildGone(CMDIChildWnd* child);
    void ChildActivated(CMDIChildWnd* child);
    std::vector<CMDIChildWnd*> m_children;  // activation order, active last
    CWnd m_mdiClient;
};

class PLATFORMUI_EXPORT CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;
    // A child frame in the MDI client of pParentWnd (null: the application's main frame).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }
    void MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }
    void MDIRestore() { ShowWindow(SW_RESTORE); }
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};
