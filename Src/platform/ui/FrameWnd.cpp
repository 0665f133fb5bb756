// The frame window (CFrameWnd): its view, control bars, layout and command routing.

#include "platform/ui/Frame.h"
#include "platform/ui/internal/AutoHide.h"
#include "platform/ui/internal/MenuStates.h"
#include "platform/ui/internal/PaneSplitters.h"
#include "platform/ui/internal/FramePeers.h"
#include "platform/ui/Document.h"
#include "platform/ui/PlatformUiTextIds.h"
#include "platform/ui/ToolBarsCustomizeDialog.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Thread.h"

#include <algorithm>

namespace platform::ui {
namespace {

const bool g_frameWndRegistered = [] {
    RegisterControlClass(kFrameClass, &MakePeer<FramePeer>, nullptr);
    return true;
}();

}  // namespace
}  // namespace platform::ui

using platform::ui::PeerAs;
using platform::ui::ResourceString;
using platform::ui::RunOnGuiThread;

// ---- CWnd::GetParentFrame ----

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
            return frame;
    return nullptr;
}

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_NCDESTROY()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    for (CBasePane* pane : m_panes)
        pane->m_pDockSite = nullptr;
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault))
        ::DestroyMenu(m_hMenuDefault);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
    HACCEL table = ::LoadAcceleratorsW(AfxGetResourceHandle(), lpszResourceName);
    if (!table)
        return FALSE;
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = table;
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = platform::ui::kFrameClass;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU menu = nullptr;
    if (lpszMenuName) {
        menu = ::LoadMenuW(nullptr, lpszMenuName);
        if (!menu)
            return FALSE;
    }
    m_strTitle = lpszWindowName ? lpszWindowName : L"";
    const bool byDefault = rect.left == CW_USEDEFAULT && rect.right == 0;
    const int x = byDefault ? CW_USEDEFAULT : rect.left;
    const int y = byDefault ? CW_USEDEFAULT : rect.top;
    const int cx = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
    HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, parent, nullptr, pContext)) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    if (menu) {
        m_hMenuDefault = menu;
        ::SetMenu(m_hWnd, menu);
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    CString title = ResourceString(nIDResource);
    const int newline = title.Find(L'\n');
    if (newline >= 0)
        title = title.Left(newline);
    HMENU menu = ::LoadMenuW(nullptr, MAKEINTRESOURCEW(nIDResource));
    // The id and the default menu are known while the frame is created (its bars may use them).
    m_nIDHelp = nIDResource;
    m_hMenuDefault = menu;
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext)) {
        m_hMenuDefault = nullptr;
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    if (menu && ::GetMenu(m_hWnd) == nullptr)
        ::SetMenu(m_hWnd, menu);
    LoadAccelTable(MAKEINTRESOURCEW(nIDResource));
    if (KeepsLayout())
        RestoreLayout(LayoutSection());
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, context))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) ? TRUE : FALSE;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view that failed to be made deletes itself only when its window existed.
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    RecalcLayout();
    return view;
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (old == pViewNew)
        return;
    m_pViewActive = pViewNew;
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* view = GetActiveView();
    if (!view) {
        // The first pane may sit deeper, in a splitter.
        for (HWND pane = m_hWnd; pane && !view;) {
            pane = ::GetDlgItem(pane, AFX_IDW_PANE_FIRST);
            view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(pane));
        }
        if (view)
            SetActiveView(view, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        ActivateFrame();
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    (void)pDoc;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    CString title = m_strTitle;
    if (bAddToTitle && doc && !doc->GetTitle().IsEmpty()) {
        if (title.IsEmpty())
            title = doc->GetTitle();
        else
            title =
                (GetStyle() & FWS_PREFIXTITLE) ? doc->GetTitle() + L" - " + title : title + L" - " + doc->GetTitle();
    }
    SetWindowText(title);
}

void CFrameWnd::AddPane(CBasePane* pPane) {
    if (!pPane || std::find(m_panes.begin(), m_panes.end(), pPane) != m_panes.end())
        return;
    m_panes.push_back(pPane);
    pPane->m_pDockSite = this;
    RecalcLayout();
}

void CFrameWnd::RemovePane(CBasePane* pPane) {
    m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pPane), m_panes.end());
    if (m_splitters && pPane)
        if (auto* docking = dynamic_cast<CDockablePane*>(pPane))
            m_splitters->Forget(*docking);
    if (pPane)
        pPane->m_pDockSite = nullptr;
    if (m_hWnd)
        RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT, LPCRECT) { DockPane(pBar); }

void CFrameWnd::DockPane(CBasePane* pBar, UINT, LPCRECT) {
    if (!pBar)
        return;
    // The pane stays at the side its style names when the frame and the pane allow it;
    // otherwise it goes to the first side both allow.
    const DWORD allowed =
        (pBar->m_dwDockStyle ? pBar->m_dwDockStyle : CBRS_ALIGN_ANY) & (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
    const DWORD current = pBar->GetCurrentAlignment();
    if (!(allowed & current)) {
        for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
            if (allowed & side) {
                pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | side;
                break;
            }
    }
    AddPane(pBar);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
    if (!pBar)
        return;
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd || m_inRecalc)
        return;
    m_inRecalc = true;
    CRect area;
    GetClientRect(&area);
    // Control bars first (outermost), then the strips of auto-hidden panes, then docking panes,
    // each with a bar along its inner edge, then the view in what is left.
    if (!m_splitters)
        m_splitters = std::make_unique<platform::ui::PaneSplitters>(*this);
    m_splitters->BeginLayout();
    // Status bars lie outermost, whichever bar came first.
    std::vector<CBasePane*> panes;
    panes.reserve(m_panes.size());
    for (int statusBars = 1; statusBars >= 0; --statusBars)
        for (CBasePane* pane : m_panes)
            if ((dynamic_cast<CStatusBar*>(pane) != nullptr) == (statusBars == 1))
                panes.push_back(pane);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && m_autoHide)
            area = m_autoHide->Layout(area);
        for (CBasePane* pane : panes) {
            const bool isBar = dynamic_cast<CControlBar*>(pane) != nullptr;
            if (isBar != (pass == 0) || !pane->TakesDockPlace())
                continue;
            const DWORD side = pane->GetCurrentAlignment();
            const bool horizontal = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
            const CSize size = pane->CalcFixedLayout(TRUE, horizontal);
            CRect place = area;
            switch (side) {
            case CBRS_ALIGN_TOP:
                place.bottom = std::min(area.bottom, area.top + size.cy);
                area.top = place.bottom;
                break;
            case CBRS_ALIGN_BOTTOM:
                place.top = std::max(area.top, area.bottom - size.cy);
                area.bottom = place.top;
                break;
            case CBRS_ALIGN_LEFT:
                place.right = std::min(area.right, area.left + size.cx);
                area.left = place.right;
                break;
            default:
                place.left = std::max(area.left, area.right - size.cx);
                area.right = place.left;
                break;
            }
            pane->MoveToDockPlace(place);
            if (auto* docking = dynamic_cast<CDockablePane*>(pane))
                m_splitters->Place(*docking, side, place);
        }
    }
    m_splitters->EndLayout();
    if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST))
        view->MoveWindow(&area);
    m_inRecalc = false;
}

void CFrameWnd::SetDockedPaneSize(CDockablePane* pPane, int across) {
    if (!pPane)
        return;
    CDockablePane* host = pPane->m_tabHost ? pPane->m_tabHost : pPane;
    const DWORD side = host->GetCurrentAlignment();
    const bool horizontal = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
    CRect client;
    GetClientRect(&client);
    const int room = (horizontal ? client.Height() : client.Width()) - kMinDockedSize;
    const int size = std::max(kMinDockedSize, std::min(across, room));
    if (horizontal)
        host->m_sizeDefault.cy = size;
    else
        host->m_sizeDefault.cx = size;
    RecalcLayout();
}

int CFrameWnd::GetDockedPaneSize(const CDockablePane* pPane) const {
    if (!pPane)
        return 0;
    const CDockablePane* host = pPane->m_tabHost ? pPane->m_tabHost : pPane;
    const DWORD side = host->GetCurrentAlignment();
    return side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM ? host->m_sizeDefault.cy : host->m_sizeDefault.cx;
}

void CFrameWnd::OnSize(UINT nType, int, int) {
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
    RememberNormalRect();
}

void CFrameWnd::OnMove(int, int) { RememberNormalRect(); }

bool CFrameWnd::KeepsLayout() const {
    // Windows of their own loaded from a resource; the children of a multiple-document frame
    // share their resource and are placed by it.
    const CWinApp* app = AfxGetApp();
    return app && app->m_bSaveState && m_nIDHelp != 0 && m_hWnd && !(GetStyle() & WS_CHILD);
}

void CFrameWnd::RememberNormalRect() {
    if (!m_hWnd || (GetStyle() & WS_CHILD) || IsZoomed() || IsIconic())
        return;
    GetWindowRect(&m_normalRect);
}

void CFrameWnd::OnSetFocus(CWnd*) {
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Child frames leave the application to the frame that holds them.
    if (!(GetStyle() & WS_CHILD))
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    // The pane menu's items, where nothing else handles their ids.
    if (CBasePane* pane = PaneOfMenuItem(nID)) {
        auto* docking = dynamic_cast<CDockablePane*>(pane);
        const bool shown = docking ? docking->IsPaneOpen() : pane->IsWindowVisible() != FALSE;
        if (nCode == CN_UPDATE_COMMAND_UI) {
            if (auto* state = static_cast<CCmdUI*>(pExtra)) {
                state->Enable(TRUE);
                state->SetCheck(shown ? 1 : 0);
            }
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            if (pHandlerInfo)
                return TRUE;
            if (docking)
                docking->ShowPane(!shown, FALSE, !shown);
            else if (auto* bar = dynamic_cast<CControlBar*>(pane))
                ShowControlBar(bar, !shown, FALSE);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFrameWnd::InitUserToolbars(LPCTSTR, UINT uiUserToolbarFirst, UINT uiUserToolbarLast) {
    constexpr UINT kMostUserToolbars = 10;
    m_userToolBarIds.clear();
    if (uiUserToolbarFirst == 0 || uiUserToolbarLast < uiUserToolbarFirst)
        return FALSE;
    for (UINT id = uiUserToolbarFirst; id <= uiUserToolbarLast && m_userToolBarIds.size() < kMostUserToolbars; ++id)
        m_userToolBarIds.push_back(id);
    return TRUE;
}

CMFCToolBar* CFrameWnd::GetUserToolBarByIndex(int iIndex) const {
    return iIndex >= 0 && iIndex < GetUserToolBarCount() ? m_userToolBars[static_cast<size_t>(iIndex)].get() : nullptr;
}

LRESULT CFrameWnd::OnToolbarCreateNew(WPARAM, LPARAM lParam) {
    const auto* name = reinterpret_cast<const CString*>(lParam);
    if (!m_hWnd || !name)
        return 0;
    CString trimmed = *name;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return 0;
    UINT freeId = 0;
    for (UINT id : m_userToolBarIds) {
        const bool taken = std::any_of(m_userToolBars.begin(), m_userToolBars.end(),
                                       [id](const auto& bar) { return static_cast<UINT>(bar->GetDlgCtrlID()) == id; });
        if (!taken) {
            freeId = id;
            break;
        }
    }
    if (freeId == 0)
        return 0;
    auto bar = std::make_unique<CMFCToolBar>();
    if (!bar->Create(this, AFX_DEFAULT_TOOLBAR_STYLE, freeId))
        return 0;
    bar->SetUserDefined(TRUE);
    bar->SetWindowText(trimmed);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    DockPane(bar.get());
    m_userToolBars.push_back(std::move(bar));
    m_paneMenus.clear();
    RecalcLayout();
    return reinterpret_cast<LRESULT>(m_userToolBars.back().get());
}

LRESULT CFrameWnd::OnToolbarDelete(WPARAM, LPARAM lParam) {
    auto* target = reinterpret_cast<CMFCToolBar*>(lParam);
    const auto found = std::find_if(m_userToolBars.begin(), m_userToolBars.end(),
                                    [target](const auto& bar) { return bar.get() == target; });
    if (!target || found == m_userToolBars.end())
        return FALSE;
    std::unique_ptr<CMFCToolBar> bar = std::move(*found);
    m_userToolBars.erase(found);
    RemovePane(bar.get());
    bar->DestroyWindow();
    bar.reset();
    if (m_hWnd)
        RecalcLayout();
    return TRUE;
}

void CFrameWnd::EnablePaneMenu(BOOL bEnable, UINT uiCustomizeCmd, const CString& strCustomizeLabel,
                               UINT uiViewToolbarsMenuEntryID, BOOL, BOOL bViewMenuShowsToolbarsOnly) {
    m_paneMenu = bEnable != FALSE;
    m_paneMenuCustomize = uiCustomizeCmd;
    m_paneMenuCustomizeText = strCustomizeLabel;
    m_paneMenuEntry = uiViewToolbarsMenuEntryID;
    m_paneMenuToolbarsOnly = bViewMenuShowsToolbarsOnly != FALSE;
    m_paneMenus.clear();
}

CBasePane* CFrameWnd::PaneOfMenuItem(UINT nID) const {
    if (!m_paneMenu || nID == 0)
        return nullptr;
    for (CBasePane* pane : m_panes) {
        if (!pane->m_hWnd || static_cast<UINT>(pane->GetDlgCtrlID()) != nID)
            continue;
        const bool toolbar = dynamic_cast<CToolBar*>(pane) != nullptr;
        if (toolbar || (!m_paneMenuToolbarsOnly && dynamic_cast<CDockablePane*>(pane)))
            return pane;
    }
    return nullptr;
}

bool CFrameWnd::IsFrameMenuItem(UINT nID) const {
    return PaneOfMenuItem(nID) != nullptr || (m_paneMenu && m_paneMenuCustomize != 0 && nID == m_paneMenuCustomize);
}

bool CFrameWnd::FillPaneMenu(CMenu& popup) {
    if (!m_paneMenu)
        return false;
    const HMENU handle = popup.GetSafeHmenu();
    const int count = popup.GetMenuItemCount();
    bool known = false;
    for (int i = 0; i < count && !known; ++i)
        known = m_paneMenuEntry != 0 && popup.GetMenuItemID(i) == m_paneMenuEntry;
    // A popup filled before holds only pane items, separators and the customize command (a
    // handle alone may since stand for another menu).
    if (!known && count > 0 && std::find(m_paneMenus.begin(), m_paneMenus.end(), handle) != m_paneMenus.end()) {
        known = true;
        for (int i = 0; i < count && known; ++i) {
            const UINT id = popup.GetMenuItemID(i);
            known = id == 0 || (m_paneMenuCustomize != 0 && id == m_paneMenuCustomize) || PaneOfMenuItem(id);
        }
    }
    if (!known)
        return false;
    if (std::find(m_paneMenus.begin(), m_paneMenus.end(), handle) == m_paneMenus.end())
        m_paneMenus.push_back(handle);
    while (popup.GetMenuItemCount() > 0)
        popup.DeleteMenu(0, MF_BYPOSITION);
    // Toolbars first, then the docking panes; each by its window text.
    for (int pass = 0; pass < 2; ++pass)
        for (CBasePane* pane : m_panes) {
            if (!pane->m_hWnd || (dynamic_cast<CToolBar*>(pane) != nullptr) != (pass == 0) ||
                PaneOfMenuItem(static_cast<UINT>(pane->GetDlgCtrlID())) != pane)
                continue;
            CString text;
            pane->GetWindowText(text);
            if (!text.IsEmpty())
                popup.AppendMenu(MF_STRING, static_cast<UINT_PTR>(pane->GetDlgCtrlID()), text);
        }
    if (m_paneMenuCustomize != 0) {
        if (popup.GetMenuItemCount() > 0)
            popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, m_paneMenuCustomize, m_paneMenuCustomizeText);
    }
    return true;
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam))
        return 0;  // the system menu
    if (CMenu* popup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam))) {
        FillPaneMenu(*popup);
        platform::ui::UpdateMenuStates(*popup, this, m_bAutoMenuEnable != FALSE);
    }
    return 0;
}

namespace platform::ui {

void UpdateMenuStates(CMenu& popup, CCmdTarget* target, bool autoDisable) {
    CCmdUI state;
    state.m_pMenu = &popup;
    state.m_nIndexMax = static_cast<UINT>(popup.GetMenuItemCount());
    for (UINT i = 0; i < state.m_nIndexMax; ++i) {
        const UINT id = popup.GetMenuItemID(static_cast<int>(i));
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;  // separators and popups
        state.m_nIndex = i;
        state.m_nID = id;
        state.m_pSubMenu = nullptr;
        state.DoUpdate(target, autoDisable && id < 0xF000);
        // An update that put items in (a recent-file list) leaves the index at the last of them.
        i = state.m_nIndex;
    }
}

}  // namespace platform::ui

void CFrameWnd::OnUpdateControlBars() {
    for (CBasePane* pane : std::vector<CBasePane*>(m_panes))
        if (pane->m_hWnd)
            pane->OnUpdateCmdUI(this, TRUE);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    OnUpdateControlBars();
    return 0;
}

CWnd* CFrameWnd::GetMessageBar() { return GetDlgItem(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    if (auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar()))
        bar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    CString text;
    if (nID == 0)
        nID = AFX_IDS_IDLEMESSAGE;
    if (!platform::LoadStringResource(nID, text) && nID == AFX_IDS_IDLEMESSAGE)
        text = platform::LoadLibraryString(platform_ui_text::ReadyMessage);
    const int newline = text.Find(L'\n');
    SetMessageText(newline >= 0 ? text.Left(newline) : text);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    if (lParam)
        SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CWnd* bar = GetDlgItem(static_cast<int>(pCmdUI->m_nID));
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    auto* bar = dynamic_cast<CControlBar*>(GetDlgItem(static_cast<int>(nID)));
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnAppExit() {
    // Exit ends the program from whichever frame it reaches first (an MDI child's too): the main
    // window closes, asking what its close asks.
    CWnd* target = AfxGetMainWnd();
    if (!target || !::IsWindow(target->m_hWnd)) {
        target = this;
        while ((target->GetStyle() & WS_CHILD) && target->GetParentFrame())
            target = target->GetParentFrame();
    }
    target->PostMessage(WM_CLOSE);
}

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    const HWND self = m_hWnd;
    CWinApp* app = AfxGetApp();
    if (AfxGetMainWnd() == this) {
        if (app && app->m_pDocManager) {
            if (!app->m_pDocManager->SaveAllModified())
                return;
            // Closing the documents may destroy this frame (and delete this object).
            app->m_pDocManager->CloseAllDocuments(FALSE);
        }
    } else if (doc && doc->m_bAutoDelete) {
        bool otherFrame = false;
        POSITION pos = doc->GetFirstViewPosition();
        while (pos) {
            CView* view = doc->GetNextView(pos);
            if (view->GetParentFrame() != this)
                otherFrame = true;
        }
        if (!otherFrame) {
            doc->OnCloseDocument();
            return;
        }
    }
    if (::IsWindow(self))
        ::DestroyWindow(self);
}

void CFrameWnd::OnDestroy() {
    if (KeepsLayout())
        SaveLayout(LayoutSection());
    CMFCToolBarsCustomizeDialog::CloseFor(this);
    m_autoHide.reset();
    m_splitters.reset();
    for (CBasePane* pane : m_panes)
        pane->m_pDockSite = nullptr;
    m_panes.clear();
    CWnd::OnDestroy();
}

void CFrameWnd::OnNcDestroy() {
    CWinThread* thread = AfxGetThread();
    const bool mainWindow = (thread && thread->m_pMainWnd == this) || AfxGetMainWnd() == this;
    if (mainWindow) {
        if (thread && thread->m_pMainWnd == this)
            thread->m_pMainWnd = nullptr;
        if (AfxGetMainWnd() == this)
            AfxSetMainWnd(nullptr);
        ::PostQuitMessage(0);
    }
    if (::GetMenu(m_hWnd))
        ::SetMenu(m_hWnd, nullptr);
    CWnd::OnNcDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }

// ---- The application's idle update ----

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount == 0)
        if (CWnd* main = m_pMainWnd; main && main->m_hWnd && main->IsWindowVisible())
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    return CWinThread::OnIdle(lCount);
}
