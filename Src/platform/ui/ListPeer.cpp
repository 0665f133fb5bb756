// The list view's peer: creation, registration and its header control.

#include "platform/ui/internal/ListPeer.h"

namespace platform::ui {

WndPeer* MakeListPeer(CWnd& wnd, const CREATESTRUCTW& cs) { return new ListPeer(wnd, cs); }

HWND ListPeer::HeaderWindow() {
    if (m_headerHwnd && ::IsWindow(m_headerHwnd))
        return m_headerHwnd;
    m_headerHwnd = nullptr;
    if (!m_view || !m_wnd)
        return nullptr;
    QHeaderView* header = m_view->header();
    const QRect at = header->geometry();
    CWnd* wnd = MakeAutoDelete<CHeaderCtrl>();
    m_adoptingHeader = true;
    // Visible unless hidden itself: the list may not be on the screen yet (a child made without
    // WS_VISIBLE is hidden).
    const BOOL made = wnd->CreateEx(0, WC_HEADER, nullptr, WS_CHILD | (header->isHidden() ? 0 : WS_VISIBLE), at.x(),
                                    at.y(), at.width(), at.height(), m_hwnd, nullptr);
    m_adoptingHeader = false;
    if (!made) {
        delete wnd;
        return nullptr;
    }
    // A control class of the program may subclass the header (SubclassWindow).
    MarkReplaceable(wnd);
    m_headerHwnd = wnd->m_hWnd;
    if (Font())
        ::SendMessageW(m_headerHwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), 0);
    return m_headerHwnd;
}

namespace {

const bool g_listPeerRegistered = [] {
    RegisterControlClass(WC_LISTVIEW, &MakeListPeer, &MakeAutoDelete<CListCtrl>);
    return true;
}();

}  // namespace

ListPeer* List(HWND hwnd) { return PeerAs<ListPeer>(hwnd); }

}  // namespace platform::ui
