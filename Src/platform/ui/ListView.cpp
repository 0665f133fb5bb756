#include "platform/ui/ListView.h"

IMPLEMENT_DYNCREATE(CListView, CCtrlView)

CListView::CListView() : CCtrlView(WC_LISTVIEW, AFX_WS_DEFAULT_VIEW) {}

CListView::~CListView() {
    // The handle belongs to the view; the stand-in must not destroy it.
    m_list.m_hWnd = nullptr;
}

CListCtrl& CListView::GetListCtrl() const {
    m_list.m_hWnd = m_hWnd;
    return m_list;
}
