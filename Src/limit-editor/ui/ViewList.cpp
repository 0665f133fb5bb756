/*
 * Adapts toolkit controls for use inside a pane: row selection on double click, tool tips kept in
 * front, images cut from a bitmap strip, and a tool bar that answers to its pane instead of the
 * frame.
 */
#include "limit-editor/ui/ViewList.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ToolTip.h"

BEGIN_MESSAGE_MAP(CViewList, CXListCtrl)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

void CViewList::OnDoubleClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // iItem is -1 for a double click beside the rows, and the selection then stays as it was.
    if (activate->iItem >= 0)
        SetItemState(activate->iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CViewTree::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The base handles the notification first, and its answer is returned unchanged; raising the
    // tip is only an addition.
    const BOOL handled = CXTreeCtrl::OnNotify(wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == TTN_SHOW && header->hwndFrom != nullptr)
        ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    return handled;
}

bool LoadPaneImages(CImageList& images, UINT bitmap, COLORREF mask) {
    // Old images go first, so after a failed load the list is empty rather than outdated.
    images.DeleteImageList();
    CBitmap strip;
    if (!strip.LoadBitmap(bitmap)) {
        TRACE(L"Can't load bitmap: %x\n", bitmap);
        return false;
    }
    images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 0);
    // The strip is cut every 16 pixels: a width of 64 gives four images.
    images.Add(&strip, mask);
    return true;
}

void CPaneToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL bDisableIfNoHndler) {
    // The owner takes the place of the frame: its update handlers decide.
    CMFCToolBar::OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(GetOwner()), bDisableIfNoHndler);
}

BOOL CPaneToolBar::CreateInPane(CWnd* pane, UINT resourceId) {
    if (!Create(pane, AFX_DEFAULT_TOOLBAR_STYLE, resourceId) || !LoadToolBar(resourceId, 0, 0, TRUE))
        return FALSE;
    SetPaneStyle((GetPaneStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                 ~(CBRS_GRIPPER | CBRS_SIZE_DYNAMIC | CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM | CBRS_BORDER_LEFT |
                   CBRS_BORDER_RIGHT));
    // Both calls are needed: the first names the pane as receiver, the second stops commands from
    // going to the frame.
    SetOwner(pane);
    SetRouteCommandsViaFrame(FALSE);
    // The pane places the bar; the frame's layout, which the bar joined, must not move it.
    if (CFrameWnd* frame = GetDockSiteFrameWnd())
        frame->RemovePane(this);
    return TRUE;
}
