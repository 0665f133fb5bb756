/*
 * Paints a push button with its image and caption, and keeps the check state itself once the
 * button is in check style. Create and PreSubclassWindow both switch the window to BS_OWNERDRAW,
 * which is what brings painting to DrawItem. The setters store a handle with an ownership flag and
 * repaint if the window exists; replacing a handle or destroying the object frees what is owned.
 * In check style WindowProc answers the check messages from m_checked, and OnClicked flips it when
 * automatic checking is on.
 */
#include "platform/ui/MFCButton.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/internal/Peer.h"

#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CMFCButton, CButton)

BEGIN_MESSAGE_MAP(CMFCButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

// Room between the image, the caption and the edge.

CSize BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    // A null or unreadable bitmap counts as 0 by 0, which makes DrawItem skip the image and give
    // the caption the whole face.
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(info), &info) == 0)
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

}  // namespace

CMFCButton::~CMFCButton() {
    Forget(m_image, m_ownsImage);
    Forget(m_checkedImage, m_ownsCheckedImage);
    ReleaseIcon(m_icon, m_ownsIcon);
    ReleaseIcon(m_checkedIcon, m_ownsCheckedIcon);
}

// The slot is cleared even when the icon is not owned, so a borrowed handle is dropped without
// being destroyed.
void CMFCButton::ReleaseIcon(HICON& icon, bool& owned) {
    if (icon != nullptr && owned)
        ::DestroyIcon(icon);
    icon = nullptr;
    owned = false;
}

void CMFCButton::SetImage(HICON hIcon, BOOL bAutoDestroy) {
    // Setting the icon already held must not destroy it; then only the ownership flag changes.
    if (hIcon != m_icon)
        ReleaseIcon(m_icon, m_ownsIcon);
    m_icon = hIcon;
    m_ownsIcon = bAutoDestroy != FALSE;
    if (m_hWnd)
        Invalidate();
}

void CMFCButton::SetCheckedImage(HICON hIcon, BOOL bAutoDestroy) {
    if (hIcon != m_checkedIcon)
        ReleaseIcon(m_checkedIcon, m_ownsCheckedIcon);
    m_checkedIcon = hIcon;
    m_ownsCheckedIcon = bAutoDestroy != FALSE;
    if (m_hWnd)
        Invalidate();
}

void CMFCButton::SetTooltip(LPCTSTR lpszToolTipText) {
    m_tooltip = lpszToolTipText ? lpszToolTipText : L"";
    ShowTooltip();
}

void CMFCButton::ShowTooltip() {
    const HWND hwnd = GetSafeHwnd();
    // Before the window exists the text is only stored; Create calls this again once there is a
    // widget to carry it.
    if (!hwnd)
        return;
    const QString text = QString::fromWCharArray(m_tooltip.GetString(), m_tooltip.GetLength());
    platform::ui::RunOnGuiThread([hwnd, text] {
        if (platform::ui::WndPeer* peer = platform::ui::PeerOf(hwnd))
            peer->Widget()->setToolTip(text);
    });
}

void CMFCButton::Forget(HBITMAP& bitmap, bool& owned) {
    if (bitmap != nullptr && owned)
        ::DeleteObject(bitmap);
    bitmap = nullptr;
    owned = false;
}

BOOL CMFCButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Only the type bits are replaced, other style bits pass through. A check box type given here
    // is lost, so such a button needs EnableCheckStyle.
    if (!CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID))
        return FALSE;
    if (!m_tooltip.IsEmpty())
        ShowTooltip();
    return TRUE;
}

void CMFCButton::Keep(HBITMAP& slot, bool& owned, HBITMAP bitmap, BOOL autoDestroy) {
    Forget(slot, owned);
    slot = bitmap;
    owned = autoDestroy != FALSE;
    if (m_hWnd)
        Invalidate();
}

void CMFCButton::SetImage(HBITMAP hbmp, BOOL bAutoDestroy, HBITMAP, BOOL, HBITMAP) {
    Keep(m_image, m_ownsImage, hbmp, bAutoDestroy);
}

void CMFCButton::SetCheckedImage(HBITMAP hbmp, BOOL bAutoDestroy, HBITMAP, BOOL, HBITMAP) {
    Keep(m_checkedImage, m_ownsCheckedImage, hbmp, bAutoDestroy);
}

void CMFCButton::SetCheck(int nCheck) {
    // Any value other than BST_CHECKED, BST_INDETERMINATE included, counts as unchecked.
    m_checked = nCheck == BST_CHECKED;
    if (m_hWnd)
        Invalidate();
}

void CMFCButton::PreSubclassWindow() {
    const UINT style = GetButtonStyle();
    const UINT kind = style & BS_TYPEMASK;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        // The check box's own state, asked before this object answers for it.
        m_checked = DefWindowProc(BM_GETCHECK, 0, 0) == BST_CHECKED;
        // A BS_AUTOCHECKBOX toggled itself on a click, so it keeps doing so; a plain BS_CHECKBOX
        // left that to its parent. The state has to be read before the style change below, which
        // ends the window's life as a check box.
        EnableCheckStyle(kind == BS_AUTOCHECKBOX);
    }
    if (kind != BS_OWNERDRAW)
        SetButtonStyle((style & ~BS_TYPEMASK) | BS_OWNERDRAW);
}

LRESULT CMFCButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Outside check style both messages go on to CButton.
    if (m_checkStyle && message == BM_GETCHECK)
        return GetCheck();
    if (m_checkStyle && message == BM_SETCHECK) {
        SetCheck(static_cast<int>(wParam));
        return 0;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

BOOL CMFCButton::OnClicked(UINT) {
    // The toggle comes before the parent's handler, which therefore reads the new state from
    // GetCheck.
    if (m_checkStyle && m_autoCheck)
        SetCheck(m_checked ? BST_UNCHECKED : BST_CHECKED);
    // The parent still gets BN_CLICKED.
    return FALSE;
}

void CMFCButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rect(item->rcItem);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0 || (m_checkStyle && m_checked);
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    dc->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
    dc->DrawEdge(rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    rect.DeflateRect(kGap, kGap);

    CString caption;
    GetWindowText(caption);
    // A bitmap wins over an icon: the icons are looked at only when no bitmap was picked. A
    // checked button without a checked bitmap falls back to the normal one.
    HBITMAP image = m_checkStyle && m_checked && m_checkedImage != nullptr ? m_checkedImage : m_image;
    CSize imageSize = BitmapSize(image);
    HICON icon = nullptr;
    if (image == nullptr)
        icon = m_checkStyle && m_checked && m_checkedIcon != nullptr ? m_checkedIcon : m_icon;
    if (icon != nullptr) {
        // The icon is square and at most 32 pixels. On a 100 by 24 button the deflated face is 94
        // by 18, so the side is 18; a button smaller than its margins gives 0 and no icon.
        const int side = std::max(0, std::min({rect.Width(), rect.Height(), 32}));
        imageSize = CSize(side, side);
    }
    CRect textRect = rect;
    if (imageSize.cx > 0) {
        CPoint at;
        if (caption.IsEmpty()) {
            at = CPoint(rect.left + (rect.Width() - imageSize.cx) / 2, rect.top + (rect.Height() - imageSize.cy) / 2);
        } else if (m_bTopImage) {
            at = CPoint(rect.left + (rect.Width() - imageSize.cx) / 2, rect.top);
            textRect.top = rect.top + imageSize.cy + kGap;
        } else if (m_bRightImage) {
            at = CPoint(rect.right - imageSize.cx, rect.top + (rect.Height() - imageSize.cy) / 2);
            textRect.right = at.x - kGap;
        } else {
            at = CPoint(rect.left, rect.top + (rect.Height() - imageSize.cy) / 2);
            textRect.left = rect.left + imageSize.cx + kGap;
        }
        if (icon != nullptr) {
            ::DrawIconEx(dc->GetSafeHdc(), at.x, at.y, icon, imageSize.cx, imageSize.cy, 0, nullptr, DI_NORMAL);
        } else {
            // Unlike an icon, a bitmap is copied at its own size and is not scaled to the button.
            CDC memory;
            memory.CreateCompatibleDC(dc);
            // The previous bitmap is selected back before the memory DC goes, so that the image is
            // not left selected in it.
            HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), image);
            dc->BitBlt(at.x, at.y, imageSize.cx, imageSize.cy, &memory, 0, 0, SRCCOPY);
            ::SelectObject(memory.GetSafeHdc(), previous);
        }
    }
    if (caption.IsEmpty())
        return;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    CFont* font = GetFont();
    CFont* previousFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    // Multi-line captions are centred as a block.
    CRect measure = textRect;
    // DT_CALCRECT draws nothing; it only sets measure to the wrapped size of the caption.
    dc->DrawText(caption, measure, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    CRect centred = textRect;
    // DT_VCENTER works for single lines only, so the top is worked out here: a 26 pixel block in a
    // 40 pixel area starts 7 down. A caption taller than the area starts at its top.
    centred.top = textRect.top + std::max(0, (textRect.Height() - measure.Height()) / 2);
    dc->DrawText(caption, centred, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    if (previousFont != nullptr)
        dc->SelectObject(previousFont);
}
