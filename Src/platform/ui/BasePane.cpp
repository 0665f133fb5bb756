// CBasePane and CControlBar: what toolbars, status bars and docking panes share.

#include "platform/ui/Frame.h"
#include "platform/ui/internal/FramePeers.h"

IMPLEMENT_DYNAMIC(CBasePane, CWnd)

BEGIN_MESSAGE_MAP(CBasePane, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

CBasePane::~CBasePane() {
    if (m_pDockSite)
        m_pDockSite->RemovePane(this);
}

CSize CBasePane::CalcFixedLayout(BOOL, BOOL) {
    CRect rect;
    GetWindowRect(&rect);
    return CSize(rect.Width(), rect.Height());
}

void CBasePane::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CBasePane::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

DWORD CBasePane::GetCurrentAlignment() const {
    const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
        if (align & side)
            return side;
    return CBRS_ALIGN_TOP;
}

BOOL CBasePane::IsVisible() const { return IsWindowVisible(); }

// The pane's own visible style: the frame lays its panes out before it is shown itself.
bool CBasePane::TakesDockPlace() const { return m_hWnd && (GetStyle() & WS_VISIBLE) != 0; }

void CBasePane::MoveToDockPlace(const CRect& place) { MoveWindow(&place); }

void CBasePane::JoinDockSite() {
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent());
    if (!frame)
        frame = GetParentFrame();
    if (frame)
        frame->AddPane(this);
}

BOOL CBasePane::CreateBar(CWnd* pParentWnd, LPCWSTR className, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    if (!pParentWnd)
        return FALSE;
    m_dwStyle = dwStyle & CBRS_ALL;
    // The bar styles stay with the pane; the window gets the window bits and the control's own.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL & 0xFFFF0000) | WS_CHILD | (dwCtrlStyle & 0xFFFF);
    if (!CWnd::CreateEx(0, className, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    JoinDockSite();
    return TRUE;
}

LRESULT CBasePane::OnIdleUpdate(WPARAM wParam, LPARAM) {
    if (m_pDockSite)
        OnUpdateCmdUI(m_pDockSite, static_cast<BOOL>(wParam));
    return 0;
}

IMPLEMENT_DYNAMIC(CControlBar, CBasePane)

int CControlBar::GetCount() const {
    if (auto* bar = dynamic_cast<const CToolBar*>(this))
        return bar->GetButtonCount();
    if (auto* bar = dynamic_cast<const CStatusBar*>(this))
        return bar->GetPaneCount();
    return 0;
}
