#pragma once
// Views that are a common control (CCtrlView), such as the tree view (CTreeView): the window is
// the control, drawn by the control itself, and keeps the view's command routing
// (view -> document -> frame). The control's notifications reach the view through reflection
// (ON_NOTIFY_REFLECT).

#include "platform/ui/TreeCtrl.h"
#include "platform/ui/View.h"
#include "platform/ui/PlatformUiExport.h"

// The default style of views.
constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

class PLATFORMUI_EXPORT CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)
public:
    // The control's window class and the styles added to the view's own.
    CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The control draws itself.
    void OnDraw(CDC*) override {}

    CString m_strClass;
    DWORD m_dwDefaultStyle;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class PLATFORMUI_EXPORT CTreeView : public CCtrlView {
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView();
    ~CTreeView() override;

    // The tree control that is this view's window.
    CTreeCtrl& GetTreeCtrl() const;

private:
    // Operates on the view's own window; never bound to the handle, so the view stays the
    // window's object.
    mutable CTreeCtrl m_tree;
};
