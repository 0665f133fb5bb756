#pragma once
// The view of a layout page's frame until the layout view comes: the page fitted into the
// window with the page mapping, drawn by its modules. No zoom, scrolling, editing or printing.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "platform/ui/View.h"

class ORBELLEUI_EXPORT CPlainPageView : public CView {
    DECLARE_DYNCREATE(CPlainPageView)
public:
    void SetPage(CLayoutViewContainer* page) { m_page = page; }
    CLayoutViewContainer* Page() const { return m_page; }

    // The page mapping of the client area.
    void OnPrepareDC(CDC* dc, void* info = nullptr) override;
    void OnDraw(CDC* dc) override;

private:
    CLayoutViewContainer* m_page = nullptr;
};
