#pragma once
// The list view (CListView): a view whose window is a list control, drawn by the control and
// keeping the view's command routing; the control's notifications reach the view reflected.

#include "platform/ui/CtrlView.h"
#include "platform/ui/ListCtrl.h"

class CListView : public CCtrlView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    ~CListView() override;

    // The list control that is this view's window.
    CListCtrl& GetListCtrl() const;

private:
    // Operates on the view's own window; never bound to the handle.
    mutable CListCtrl m_list;
};
