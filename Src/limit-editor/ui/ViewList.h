#pragma once
// The controls of the limit editor's panes: the list (CViewList) and the tree (CViewTree) over
// the dialog toolkit's extended controls, and the tool bar of a pane (CPaneToolBar), whose
// buttons are updated and commanded by the pane that owns it.

#include "dialog-toolkit/ui/XListCtrl.h"
#include "dialog-toolkit/ui/XTreeCtrl.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/MFCToolBar.h"

#include "limit-editor/ui/KestrimUiExport.h"

// A double click on a row selects and focuses it; the notification stays with the list.
class KESTRIMUI_EXPORT CViewList : public CXListCtrl {
public:
    void OnDoubleClick(NMHDR* header, LRESULT* result);

protected:
    DECLARE_MESSAGE_MAP()
};

// A tool tip that the tree shows is raised to the top of the z-order.
class KESTRIMUI_EXPORT CViewTree : public CXTreeCtrl {
protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The row images of a pane's lists: 16-pixel images of the bitmap, transparent where they have
// the mask colour. False (traced) when the bitmap cannot be loaded; the lists then have none.
KESTRIMUI_EXPORT bool LoadPaneImages(CImageList& images, UINT bitmap, COLORREF mask);

class KESTRIMUI_EXPORT CPaneToolBar : public CMFCToolBar {
public:
    // The buttons' states come from the owner (the pane), not from the frame.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Not offered in the frame's lists of tool bars.
    BOOL AllowShowOnList() const override { return FALSE; }
    // Creates the bar from its template in the pane, which owns it and takes its commands.
    BOOL CreateInPane(CWnd* pane, UINT resourceId);
};
