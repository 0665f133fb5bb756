// Views that are a common control: CCtrlView and CTreeView.

#include "platform/ui/CtrlView.h"

// ---- CCtrlView ----

IMPLEMENT_DYNAMIC(CCtrlView, CView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle)
    : m_strClass(lpszClass ? lpszClass : L""), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CView::PreCreateWindow(cs))
        return FALSE;
    cs.lpszClass = m_strClass;
    cs.style |= static_cast<LONG>(m_dwDefaultStyle);
    return TRUE;
}

// The control paints; the view's OnDraw takes no part.
void CCtrlView::OnPaint() { Default(); }

// ---- CTreeView ----

IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEW, AFX_WS_DEFAULT_VIEW) {}

CTreeView::~CTreeView() {
    // The handle belongs to the view; the stand-in must not destroy it.
    m_tree.m_hWnd = nullptr;
}

CTreeCtrl& CTreeView::GetTreeCtrl() const {
    m_tree.m_hWnd = m_hWnd;
    return m_tree;
}
