#include "graphic-modules/ui/PrintMultipage.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/ui/Dc.h"
#include "platform/ui/ViewPrinting.h"

IMPLEMENT_DYNCREATE(CPrintMultipageView, CView)

CLayoutViewContainer* CPrintMultipageView::OpenedPage(UINT n) {
    if (pages == nullptr || n < 1 || n > pages->size())
        return nullptr;
    CLayoutViewContainer* page = (*pages)[n - 1];
    page->ShowView();
    return dynamic_cast<CLayoutView*>(page->View()) != nullptr ? page : nullptr;
}

void CPrintMultipageView::OnPrepareDC(CDC* dc, void* infoPointer) {
    auto* info = static_cast<CPrintInfo*>(infoPointer);
    if (info == nullptr) {
        CView::OnPrepareDC(dc, infoPointer);
        return;
    }
    if (CLayoutViewContainer* page = OpenedPage(info->m_nCurPage))
        static_cast<CLayoutView*>(page->View())->OnPrepareDC(dc, info);
}

void CPrintMultipageView::OnDraw(CDC* dc) {
    if (pages == nullptr || pages->empty())
        return;
    CRect line(10, 20, 200, 40);
    dc->DrawText(OrbelleLoadString(orbelle_text::PagesToPrint), &line, DT_LEFT);
    line.OffsetRect(0, 30);
    for (CLayoutViewContainer* page : *pages) {
        dc->DrawText(page->LayoutName(), &line, DT_LEFT);
        line.OffsetRect(0, 20);
    }
}

BOOL CPrintMultipageView::OnPreparePrinting(CPrintInfo* info) {
    if (pages == nullptr || pages->empty())
        return FALSE;
    BOOL const direct = info->m_bDirect;
    if (withoutDialog)
        info->m_bDirect = TRUE;
    short const orientation = pages->front()->IsLandscape() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    platform::ui::SetDefaultPrinterOrientation(orientation);
    info->m_nOrientation = orientation;
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<UINT>(pages->size()));
    BOOL const result = DoPreparePrinting(info);
    info->m_bDirect = direct;
    return result;
}

void CPrintMultipageView::OnPrint(CDC* dc, CPrintInfo* info) {
    CLayoutViewContainer* page = OpenedPage(info->m_nCurPage);
    if (page == nullptr)
        return;
    // Every layout page gives one printer page: its first.
    UINT const current = info->m_nCurPage;
    info->m_nCurPage = 1;
    static_cast<CLayoutView*>(page->View())->OnPrint(dc, info);
    info->m_nCurPage = current;
}

CPrintMultipageAssistent::~CPrintMultipageAssistent() { ViewSchliessen(); }

void CPrintMultipageAssistent::BeiFrameAbleben() {
    CStandaloneFrameUser::BeiFrameAbleben();
    m_frame = nullptr;
    m_view = nullptr;
}

bool CPrintMultipageAssistent::ViewOeffnen() {
    if (m_frame != nullptr)
        return true;
    auto* frame = new CStandaloneFrameWnd;
    frame->BitteUmNachricht(this);
    {
        CSwitchResourceDefault resources(OrbelleUiDLL.hModule);
        // A frame that fails deletes itself and reports its end.
        if (!frame->Erzeugen(m_title, RUNTIME_CLASS(CPrintMultipageView), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW))
            return false;
    }
    m_frame = frame;
    m_view = dynamic_cast<CPrintMultipageView*>(frame->GetActiveView());
    if (m_view == nullptr) {
        ViewSchliessen();
        return false;
    }
    m_view->pages = &m_pages;
    m_view->Invalidate(TRUE);
    return true;
}

void CPrintMultipageAssistent::ViewSchliessen() {
    if (m_frame != nullptr)
        m_frame->DestroyWindow();
    m_frame = nullptr;
    m_view = nullptr;
}

int CPrintMultipageAssistent::Print(bool withoutDialog) {
    if (m_pages.empty() || !ViewOeffnen())
        return 0;
    m_view->withoutDialog = withoutDialog;
    m_view->OnFilePrint();
    ViewSchliessen();
    return 1;
}

int CPrintMultipageAssistent::AllesDrucken(bool withoutDialog) {
    m_pages = m_layouts;
    return Print(withoutDialog) != 0 ? static_cast<int>(m_layouts.size()) : 0;
}

int CPrintMultipageAssistent::AlleOffenenDrucken(bool withoutDialog) {
    m_pages.clear();
    for (CLayoutViewContainer* page : m_layouts)
        if (page->View() != nullptr)
            m_pages.push_back(page);
    return Print(withoutDialog) != 0 ? static_cast<int>(m_pages.size()) : 0;
}
