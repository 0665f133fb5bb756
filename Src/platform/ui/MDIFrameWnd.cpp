// The MDI frame (CMDIFrameWnd) and its child frames (CMDIChildWnd).

#include "platform/ui/Frame.h"
#include "platform/ui/internal/FramePeers.h"
#include "platform/ui/Document.h"
#include "platform/ui/WindowsManagerDialog.h"

#include <algorithm>

using platform::ui::PeerAs;
using platform::ui::ResourceString;
using platform::ui::RunOnGuiThread;

// ---- CMDIFrameWnd ----

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() = default;

// Creates the client window with an empty rectangle, leaving its size to the frame's layout. The
// stored handle doubles as the sign that children can be made: CMDIChildWnd::Create refuses a
// frame without it.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    if (!m_mdiClient.CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return FALSE;
    m_hWndMDIClient = m_mdiClient.m_hWnd;
    return TRUE;
}

// The base class lays out the panes first, because the children must be fitted to the client
// area's new size, not its old one.
void CMDIFrameWnd::RecalcLayout(BOOL bNotify) {
    CFrameWnd::RecalcLayout(bNotify);
    FitChildrenIntoClient();
}

void CMDIFrameWnd::FitChildrenIntoClient() {
    // A child that the client area no longer holds (the frame got smaller, the panes around it
    // larger) is moved into it, and made smaller where it is larger than the client area.
    CRect client;
    // An empty client area, as before the first layout, has no room to fit into; going on would
    // shrink every child to nothing.
    if (!m_hWndMDIClient || !::GetClientRect(m_hWndMDIClient, &client) || client.IsRectEmpty())
        return;
    for (CMDIChildWnd* child : ShownChildren()) {
        // A maximized child is left out, since moving it here would give it a size that is not its
        // maximized one.
        if (child->IsZoomed())
            continue;
        CRect place;
        child->GetWindowRect(&place);
        ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&place.left));
        ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&place.right));
        // The size is cut before the position is clamped, so the upper bounds below cannot be
        // negative. In a client 800 wide, a child 300 wide at x 700 moves to 500; one 1000 wide at
        // x -50 becomes 800 wide at 0.
        const int width = std::min(place.Width(), client.Width());
        const int height = std::min(place.Height(), client.Height());
        const int x = std::clamp(static_cast<int>(place.left), 0, client.Width() - width);
        const int y = std::clamp(static_cast<int>(place.top), 0, client.Height() - height);
        // Children that already fit get no call, so an ordinary layout pass causes no needless
        // moves.
        if (x != place.left || y != place.top || width != place.Width() || height != place.Height())
            child->SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// m_children is kept in order of activation with the active child last. Without children the
// result is null and *pbMaximized is set to FALSE.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    CMDIChildWnd* active = m_children.empty() ? nullptr : m_children.back();
    if (pbMaximized)
        *pbMaximized = active && active->IsZoomed();
    return active;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* active = MDIGetActive();
    return active ? static_cast<CFrameWnd*>(active) : this;
}

// Moves the child to the back of the list, or adds it if it is new: with A, B, C, activating A
// gives B, C, A. The order must be updated first, because the captions are chosen from the last
// element. A child without a shared menu passes null, which brings back the frame's own menu.
void CMDIFrameWnd::ChildActivated(CMDIChildWnd* child) {
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found != m_children.end())
        m_children.erase(found);
    m_children.push_back(child);
    ShowActiveCaptions();
    OnUpdateFrameMenu(child->m_hMenuShared);
}

void CMDIFrameWnd::ShowActiveCaptions() const {
    // The active child's caption in the active colour, every other's in the inactive one.
    for (CMDIChildWnd* child : m_children) {
        const bool active = child == m_children.back();
        platform::ui::OnPeerAs<platform::ui::FramePeer>(child->GetSafeHwnd(), false,
                                                        [active](platform::ui::FramePeer& peer) {
                                                            peer.ShowCaptionActive(active);
                                                            return true;
                                                        });
    }
}

// Reached from both the child's OnDestroy and its destructor, so a second call finds nothing and
// returns. The pointer is only compared, never followed, as the child may be half destroyed.
// Removal keeps the order of the rest, so the child activated before becomes the active one.
void CMDIFrameWnd::ChildGone(CMDIChildWnd* child) {
    const auto gone = std::remove(m_children.begin(), m_children.end(), child);
    if (gone == m_children.end())
        return;
    m_children.erase(gone, m_children.end());
    ShowActiveCaptions();
    // The frame's own window may already be gone while its children are torn down, and then there
    // is no menu to change.
    if (::IsWindow(m_hWnd))
        OnUpdateFrameMenu(m_children.empty() ? nullptr : m_children.back()->m_hMenuShared);
}

// m_childMenu remembers which child menu was put on the frame. That is how the way back tells a
// child's menu from one set by other means.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    HMENU const shown = ::GetMenu(m_hWnd);
    if (hMenuAlt) {
        // Setting the same menu again is skipped when moving between children that share one,
        // which spares redrawing the menu bar.
        if (shown != hMenuAlt)
            ::SetMenu(m_hWnd, hMenuAlt);
        m_childMenu = hMenuAlt;
        return;
    }
    // Back to the frame's own menu from a child's; a menu the frame set itself stays.
    if (m_childMenu && shown == m_childMenu && m_hMenuDefault && ::IsMenu(m_hMenuDefault))
        ::SetMenu(m_hWnd, m_hMenuDefault);
    m_childMenu = nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    if (auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate))
        child->MDIActivate();
}

// The front of the list is the child activated longest ago, and activating it sends it to the
// back. Repeated calls therefore visit all children in turn: A, B, C becomes B, C, A and then C,
// A, B.
void CMDIFrameWnd::MDINext() {
    if (m_children.size() > 1)
        m_children.front()->MDIActivate();
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    if (pWnd)
        pWnd->ShowWindow(SW_SHOWMAXIMIZED);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    if (pWnd)
        pWnd->ShowWindow(SW_RESTORE);
}

// Takes the largest caption bottom among the children, so one step suits them all. With none to
// measure, system metrics stand in. A caption bottom of 30 and a frame border of 4 give a step of
// 38.
int CMDIFrameWnd::CascadeStep() const {
    // A child's caption and border: the next child below it leaves that in view.
    int step = 0;
    for (CMDIChildWnd* child : m_children)
        step = std::max(
            step, platform::ui::OnPeerAs<platform::ui::FramePeer>(
                      child->GetSafeHwnd(), 0, [](platform::ui::FramePeer& peer) { return peer.CaptionBottom(); }));
    // Beyond the caption, the frame's border twice: a strip of the window's own top and left
    // below and beside the next one.
    return (step > 0 ? step : GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME)) +
           2 * GetSystemMetrics(SM_CYFRAME);
}

CRect CMDIFrameWnd::CascadedPlace(size_t index) const {
    // Each child one caption below and right of the one before, all of one size, starting again
    // at the top after as many steps as a third of the client area's height holds.
    CRect client;
    ::GetClientRect(m_hWndMDIClient, &client);
    const int step = CascadeStep();
    // For a client of 800 by 600 and a step of 40, steps is 600 / 120 = 5. Each child is then 600
    // by 400 and the offsets run from 0 to 200; index 5 ends exactly at the client's corner and
    // index 6 starts again at 0. At least one step is used even in a very low client area.
    const int steps = std::max(1, client.Height() / (3 * step));
    const int offset = step * static_cast<int>(index % static_cast<size_t>(steps + 1));
    // The minimum of 200 by 150 keeps a child usable in a small client area, even where it then
    // reaches past the edge.
    return CRect(offset, offset, offset + std::max(200, client.Width() - steps * step),
                 offset + std::max(150, client.Height() - steps * step));
}

// Returns a copy, so callers can move, restore or raise windows while m_children is reordered by
// the activations this may cause. Hidden and minimized children are left out.
std::vector<CMDIChildWnd*> CMDIFrameWnd::ShownChildren() const {
    // Oldest first, so the active child ends on top of a cascade.
    std::vector<CMDIChildWnd*> shown;
    for (CMDIChildWnd* child : m_children)
        if (child->IsWindowVisible() && !child->IsIconic())
            shown.push_back(child);
    return shown;
}

void CMDIFrameWnd::MDICascade() {
    const std::vector<CMDIChildWnd*> shown = ShownChildren();
    for (size_t i = 0; i < shown.size(); ++i) {
        // A maximized child is restored first, so that the move applies to its normal state.
        if (shown[i]->IsZoomed())
            shown[i]->ShowWindow(SW_RESTORE);
        const CRect place = CascadedPlace(i);
        shown[i]->MoveWindow(place);
        shown[i]->BringWindowToTop();
    }
}

void CMDIFrameWnd::MDITile(int nType) {
    const std::vector<CMDIChildWnd*> shown = ShownChildren();
    if (shown.empty())
        return;
    CRect client;
    ::GetClientRect(m_hWndMDIClient, &client);
    // A grid of nearly square shape; vertical tiling puts the windows side by side in columns,
    // horizontal tiling stacks them in rows.
    const int count = static_cast<int>(shown.size());
    int across = 1;
    // Finds the smallest square that holds all windows. Five windows give across = 3 and along =
    // (5 + 2) / 3 = 2, so the lines hold 2, 2 and 1.
    while (across * across < count)
        ++across;
    const int along = (count + across - 1) / across;
    // Only this one bit is tested, so other flags in nType do not change the direction.
    const bool sideBySide = (nType & MDITILE_HORIZONTAL) == 0;
    // `across` lines (columns side by side, rows stacked) of up to `along` windows each; the last
    // line and the last window of a line take what the others leave, so the area stays covered.
    const int lineSpan = sideBySide ? client.Width() : client.Height();
    const int posSpan = sideBySide ? client.Height() : client.Width();
    // The last edge is the full span, so the rounding remainder goes to the last part: a span of
    // 100 in 3 parts is cut at 0, 33, 66 and 100.
    auto cut = [](int span, int parts, int k) { return k == parts ? span : k * (span / parts); };
    for (int i = 0; i < count; ++i) {
        const int line = i / along;
        const int pos = i % along;
        // The last line may hold fewer windows. With five windows it has 5 - 2 * 2 = 1, which
        // takes the whole length of that line.
        const int inLine = std::min(along, count - line * along);
        const int a0 = cut(lineSpan, across, line), a1 = cut(lineSpan, across, line + 1);
        const int b0 = cut(posSpan, inLine, pos), b1 = cut(posSpan, inLine, pos + 1);
        const CRect place = sideBySide ? CRect(a0, b0, a1, b1) : CRect(b0, a0, b1, a1);
        if (shown[i]->IsZoomed())
            shown[i]->ShowWindow(SW_RESTORE);
        shown[i]->MoveWindow(place);
    }
}

// The frame answers its window-arranging commands and the windows dialog command itself, before
// the active child can claim them. Anything else goes to the active child and then to the frame's
// base class.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nID == ID_WINDOW_CASCADE || nID == ID_WINDOW_TILE_HORZ || nID == ID_WINDOW_TILE_VERT) {
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(!ShownChildren().empty());
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            // A caller passing pHandlerInfo is only asking whether a handler exists, so the answer
            // is TRUE and nothing is run.
            if (!pHandlerInfo) {
                if (nID == ID_WINDOW_CASCADE)
                    MDICascade();
                else
                    MDITile(nID == ID_WINDOW_TILE_HORZ ? MDITILE_HORIZONTAL : MDITILE_VERTICAL);
            }
            return TRUE;
        }
    }
    // Zero means that no dialog command was enabled; the first test keeps a message with ID 0 from
    // matching it.
    if (m_windowsDialogCommand && nID == m_windowsDialogCommand) {
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(m_windowsDialogAlways || !m_children.empty());
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            if (!pHandlerInfo)
                ShowWindowsDialog();
            return TRUE;
        }
    }
    if (CMDIChildWnd* active = MDIGetActive(); active && active->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Looks in the menu now on the frame, which may be a child's, and falls back to the default menu
// if there is none. The first popup that holds a matching command wins.
HMENU CMDIFrameWnd::GetWindowMenuPopup() const {
    HMENU menu = ::GetMenu(m_hWnd);
    if (!menu)
        menu = m_hMenuDefault;
    if (!menu)
        return nullptr;
    // The popup with a window-arranging command (new window, arrange, cascade, tile).
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (HMENU popup = ::GetSubMenu(menu, i))
            for (int j = 0; j < ::GetMenuItemCount(popup); ++j) {
                // A nested popup yields an ID of -1, which as an unsigned number is far above the
                // range, and a separator's 0 is below it, so neither matches.
                const UINT id = ::GetMenuItemID(popup, j);
                if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT)
                    return popup;
            }
    return nullptr;
}

BOOL CMDIFrameWnd::EnableWindowsDialog(UINT uiMenuId, UINT uiMenuTextResId, BOOL bShowAlways, BOOL bShowHelpButton) {
    if (!uiMenuId)
        return FALSE;
    // The settings are stored before the menu is searched. OnCmdMsg thus handles the command even
    // when no popup is found and the result is FALSE.
    m_windowsDialogCommand = uiMenuId;
    m_windowsDialogAlways = bShowAlways;
    m_windowsDialogHelp = bShowHelpButton;
    HMENU popup = GetWindowMenuPopup();
    if (!popup)
        return FALSE;
    // A popup that already has the command is left alone, so calling this again adds no second
    // entry.
    for (int j = 0; j < ::GetMenuItemCount(popup); ++j)
        if (::GetMenuItemID(popup, j) == uiMenuId)
            return TRUE;
    const CString text = ResourceString(uiMenuTextResId);
    if (::GetMenuItemCount(popup) > 0)
        ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(popup, MF_STRING, uiMenuId, text);
    if (::GetMenu(m_hWnd))
        ::DrawMenuBar(m_hWnd);
    return TRUE;
}

// The dialog command counts as the frame's own only when it is to be available always, with or
// without children.
bool CMDIFrameWnd::IsFrameMenuItem(UINT nID) const {
    return CFrameWnd::IsFrameMenuItem(nID) ||
           (m_windowsDialogAlways && m_windowsDialogCommand != 0 && nID == m_windowsDialogCommand);
}

void CMDIFrameWnd::ShowWindowsDialog() {
    CMFCWindowsManagerDialog dialog(this, m_windowsDialogHelp);
    dialog.DoModal();
}

// ---- CMDIChildWnd ----

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_DESTROY()
ON_WM_CHILDACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

// Covers a child object that ends without its window having gone through OnDestroy. The frame
// object must still exist at this point, since its list is updated.
CMDIChildWnd::~CMDIChildWnd() {
    if (m_pMDIFrame)
        m_pMDIFrame->ChildGone(this);
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (!pParentWnd)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // This also catches a main window that is no MDI frame, because the cast above then gives
    // null.
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
        return FALSE;
    // Set before the window is made, because messages arriving during CreateEx can already reach
    // OnChildActivate and OnDestroy, which need the frame.
    m_pMDIFrame = pParentWnd;
    // The template's menu has to be known before the child is activated, as ChildActivated hands
    // it to the frame at once.
    if (pContext)
        if (auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate))
            m_hMenuShared = docTemplate->m_hMenuShared;
    CRect place(rect);
    // The default rectangle is replaced by the next cascade position. The number of existing
    // children serves as the index, so the first child gets index 0 and sits at the top left.
    if (rect.left == CW_USEDEFAULT && rect.right == 0)
        place = pParentWnd->CascadedPlace(pParentWnd->m_children.size());
    m_strTitle = lpszWindowName ? lpszWindowName : L"";
    if (!CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, place.left, place.top, place.Width(),
                  place.Height(), pParentWnd->m_hWndMDIClient, nullptr, pContext)) {
        // A window that failed while it was made is destroyed, which may have deleted this
        // object (PostNcDestroy): it is not touched again.
        return FALSE;
    }
    MDIActivate();
    return TRUE;
}

// Only the first line of the resource string becomes the title: "Chart\nSheet" gives "Chart". A
// parent that is not an MDI frame is passed on as null, so Create falls back to the main window.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    CString title = ResourceString(nIDResource);
    const int newline = title.Find(L'\n');
    if (newline >= 0)
        title = title.Left(newline);
    m_nIDHelp = nIDResource;
    return Create(nullptr, title, dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return m_pMDIFrame; }

// The frame's list is updated before the window is raised. If raising it triggers OnChildActivate,
// this child is already the active one there and the call ends without repeating itself.
void CMDIChildWnd::MDIActivate() {
    if (m_pMDIFrame)
        m_pMDIFrame->ChildActivated(this);
    BringWindowToTop();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    // -1 stands for the default: a minimized child is restored, any other is shown as it is.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnChildActivate() {
    // Without this comparison, activating a child could come back here through BringWindowToTop
    // and start over.
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() != this)
        MDIActivate();
}

void CMDIChildWnd::OnDestroy() {
    // The child leaves the frame's list while its window is being destroyed, so the frame turns to
    // the next child's caption and menu without waiting for the object to be deleted.
    if (m_pMDIFrame)
        m_pMDIFrame->ChildGone(this);
    CFrameWnd::OnDestroy();
}
