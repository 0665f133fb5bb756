/*
 * Draws a button with a small arrow and turns its click into a popup menu choice. WindowProc notes
 * where the mouse went down before the base class sees the message, because the reflected
 * BN_CLICKED carries no position. OnMenuClicked then uses that note, and its return value decides
 * whether the parent hears the click: FALSE passes it on, TRUE ends it here.
 */
#include "platform/ui/MFCMenuButton.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Menu.h"

IMPLEMENT_DYNAMIC(CMFCMenuButton, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCMenuButton, CMFCButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnMenuClicked)
END_MESSAGE_MAP()

namespace {
// Width of the arrow's room at the right edge.
constexpr int kArrowRoom = 10;
}  // namespace

LRESULT CMFCMenuButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        CRect client;
        GetClientRect(&client);
        // With a client width of 80 the face is x 0 to 69 and the arrow 70 to 79.
        m_pressOnFace = static_cast<SHORT>(LOWORD(lParam)) < client.right - kArrowRoom;
    } else if (message == WM_KEYDOWN) {
        m_pressOnFace = false;
    }
    return CMFCButton::WindowProc(message, wParam, lParam);
}

BOOL CMFCMenuButton::OnMenuClicked(UINT) {
    m_nMenuResult = 0;
    bool const onFace = m_pressOnFace;
    // Cleared at once, so a later click without a mouse press does not count as one on the face.
    m_pressOnFace = false;
    if (m_bDefaultClick && onFace)
        return FALSE;
    if (m_hMenu == nullptr)
        return TRUE;
    CRect rect;
    GetWindowRect(&rect);
    const UINT align = TPM_LEFTALIGN | TPM_TOPALIGN;
    const CPoint at = m_bRightArrow ? CPoint(rect.right, rect.top) : CPoint(rect.left, rect.bottom);
    m_nMenuResult = static_cast<int>(
        ::TrackPopupMenu(m_hMenu, align | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_hWnd, nullptr));
    // Only a choice reaches the parent.
    return m_nMenuResult == 0;
}

void CMFCMenuButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CMFCButton::DrawItem(item);
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect rect(item->rcItem);
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    const COLORREF colour = ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // A small filled triangle in the right margin.
    const int cx = rect.right - kArrowRoom / 2 - 2;
    const int cy = rect.top + rect.Height() / 2;
    // Three strips, 5, 3 and 1 pixels long, narrow to the tip.
    for (int i = 0; i < 3; ++i) {
        if (m_bRightArrow)
            dc->FillSolidRect(cx - 1 + i, cy - 2 + i, 1, 5 - 2 * i, colour);
        else
            dc->FillSolidRect(cx - 2 + i, cy - 1 + i, 5 - 2 * i, 1, colour);
    }
}
