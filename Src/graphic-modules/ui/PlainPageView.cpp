#include "graphic-modules/ui/PlainPageView.h"

IMPLEMENT_DYNCREATE(CPlainPageView, CView)

void CPlainPageView::OnPrepareDC(CDC* dc, void* info) {
    CView::OnPrepareDC(dc, info);
    if (m_page == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_page->SetupDC(dc, client);
}

void CPlainPageView::OnDraw(CDC* dc) {
    if (m_page != nullptr)
        m_page->OnDraw(dc);
}
