// The menu bar pane over the frame's menu.

#include "platform/ui/MFCMenuBar.h"

#include "platform/ui/FrameWnd.h"

BOOL CMFCMenuBar::s_showAll = FALSE;

IMPLEMENT_DYNAMIC(CMFCMenuBar, CControlBar)

CMFCMenuBar::CMFCMenuBar() = default;

CMFCMenuBar::~CMFCMenuBar() = default;

BOOL CMFCMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (!CreateBar(pParentWnd, nullptr, 0, dwStyle & ~WS_VISIBLE, nID))
        return FALSE;
    m_shown = (dwStyle & WS_VISIBLE) != 0;
    if (CFrameWnd* frame = GetDockSiteFrameWnd())
        CreateFromMenu(frame->m_hMenuDefault ? frame->m_hMenuDefault : ::GetMenu(frame->m_hWnd), TRUE);
    return TRUE;
}

void CMFCMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL) {
    m_menu = hMenu;
    if (bDefaultMenu)
        m_defaultMenu = hMenu;
    Apply();
}

void CMFCMenuBar::ResetAll() {
    m_menu = m_defaultMenu;
    Apply();
}

void CMFCMenuBar::ShowPane(BOOL bShow, BOOL, BOOL) {
    m_shown = bShow;
    Apply();
}

void CMFCMenuBar::Apply() {
    CFrameWnd* frame = GetDockSiteFrameWnd();
    if (!frame || !frame->m_hWnd)
        return;
    ::SetMenu(frame->m_hWnd, m_shown ? m_menu : nullptr);
}
