/*
 * Keeps a button's icon and tooltip text in the object and passes each on to the window if there
 * is one; the icon is destroyed only while the button owns it.
 */
#include "platform/ui/MfcButton.h"

#include "platform/ui/Icons.h"
#include "platform/ui/internal/Peer.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CMFCButton, CButton)

CMFCButton::~CMFCButton() { ReleaseIcon(); }

void CMFCButton::ReleaseIcon() {
    if (m_icon && m_ownsIcon)
        ::DestroyIcon(m_icon);
    m_icon = nullptr;
    m_ownsIcon = false;
}

void CMFCButton::SetImage(HICON hIcon, BOOL bAutoDestroy) {
    // Setting the same handle again must not destroy it; only the ownership flag changes then.
    if (hIcon != m_icon)
        ReleaseIcon();
    m_icon = hIcon;
    m_ownsIcon = bAutoDestroy != FALSE;
    if (GetSafeHwnd())
        SetIcon(hIcon);
}

void CMFCButton::SetTooltip(LPCTSTR lpszToolTipText) {
    m_tooltip = lpszToolTipText ? lpszToolTipText : L"";
    const HWND hwnd = GetSafeHwnd();
    if (!hwnd)
        return;
    const QString text = QString::fromWCharArray(m_tooltip.GetString(), m_tooltip.GetLength());
    platform::ui::RunOnGuiThread([hwnd, text] {
        if (platform::ui::WndPeer* peer = platform::ui::PeerOf(hwnd))
            peer->Widget()->setToolTip(text);
    });
}
