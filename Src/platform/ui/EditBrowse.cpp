/*
 * Adds a browse button to a single-line edit as a trailing QAction on its QLineEdit. The Enable
 * methods store the mode and the dialog settings, then ShowButton rebuilds the action. A click
 * finds the control again by its window handle and calls OnBrowse, which picks the dialog by the
 * stored mode and writes the result back. The window must exist before a button is enabled,
 * because ShowButton does nothing without a QLineEdit.
 */
#include "platform/ui/EditBrowse.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Icons.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/internal/Peer.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

IMPLEMENT_DYNAMIC(CMFCEditBrowseCtrl, CEdit)

namespace {

// Object name that marks the control's own action, so that ShowButton removes this one and leaves
// other actions of the line edit alone.
constexpr const char* kBrowseAction = "platformBrowseButton";

// Callback of the folder dialog. The start folder can be selected only once the dialog exists,
// hence the wait for BFFM_INITIALIZED; TRUE says that data is a path string and not an item list.
int SelectStartFolder(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data)
        ::SendMessageW(hwnd, BFFM_SETSELECTION, TRUE, data);
    return 0;
}

}  // namespace

CMFCEditBrowseCtrl::~CMFCEditBrowseCtrl() { ReleaseButtonIcon(); }

void CMFCEditBrowseCtrl::ReleaseButtonIcon() {
    if (m_ownsButtonIcon && m_buttonIcon != nullptr)
        ::DestroyIcon(m_buttonIcon);
    m_buttonIcon = nullptr;
    m_ownsButtonIcon = false;
}

void CMFCEditBrowseCtrl::SetBrowseButtonImage(HICON hIcon, BOOL bAutoDestroy) {
    // When the same handle is set again it must not be destroyed, since it stays in use; only its
    // ownership is updated below.
    if (hIcon != m_buttonIcon)
        ReleaseButtonIcon();
    m_buttonIcon = hIcon;
    m_ownsButtonIcon = hIcon != nullptr && bAutoDestroy != FALSE;
    // The action's icon is fixed when the action is built, so a visible button is rebuilt. In
    // BrowseMode_None the icon just waits for a later enable.
    if (m_mode != BrowseMode_None)
        ShowButton(true, m_buttonText);
}

void CMFCEditBrowseCtrl::EnableBrowseButton(BOOL bEnable, LPCTSTR szButtonText) {
    m_mode = bEnable ? BrowseMode_Default : BrowseMode_None;
    ShowButton(bEnable != FALSE, szButtonText ? szButtonText : L"...");
}

void CMFCEditBrowseCtrl::EnableFolderBrowseButton(LPCTSTR szTitle, UINT ulFlags) {
    m_mode = BrowseMode_Folder;
    m_title = szTitle ? szTitle : L"";
    m_flags = ulFlags;
    ShowButton(true, L"...");
}

void CMFCEditBrowseCtrl::EnableFileBrowseButton(LPCTSTR lpszDefExt, LPCTSTR lpszFilter, DWORD dwFlags) {
    m_mode = BrowseMode_File;
    m_defaultExtension = lpszDefExt ? lpszDefExt : L"";
    m_filter = lpszFilter ? lpszFilter : L"";
    m_flags = dwFlags;
    ShowButton(true, L"...");
}

void CMFCEditBrowseCtrl::ShowButton(bool show, const CString& text) {
    auto* line = qobject_cast<QLineEdit*>(platform::ui::WidgetOf(m_hWnd));
    if (!line)
        return;
    // actions() returns a list by value, so deleting actions inside the loop does not disturb it.
    // Removal comes before the test of show, which keeps repeated enabling from adding a second
    // button.
    for (QAction* action : line->actions())
        if (action->objectName() == QLatin1String(kBrowseAction))
            delete action;
    if (!show)
        return;
    m_buttonText = text;
    const QIcon icon = m_buttonIcon != nullptr ? platform::ui::IconOfHandle(m_buttonIcon)
                                               : line->style()->standardIcon(QStyle::SP_DirOpenIcon);
    auto* action = new QAction(icon, platform::ui::ToQString(text.GetString()), line);
    action->setObjectName(QLatin1String(kBrowseAction));
    const HWND hwnd = m_hWnd;
    // The control may be gone when the action fires late: look it up by its handle.
    QObject::connect(action, &QAction::triggered, line, [hwnd] {
        if (auto* control = dynamic_cast<CMFCEditBrowseCtrl*>(CWnd::FromHandlePermanent(hwnd)))
            control->OnBrowse();
    });
    line->addAction(action, QLineEdit::TrailingPosition);
}

void CMFCEditBrowseCtrl::OnBrowse() {
    CString start;
    GetWindowText(start);
    if (m_mode == BrowseMode_File) {
        CFileDialog dialog(TRUE, m_defaultExtension.IsEmpty() ? nullptr : m_defaultExtension.GetString(),
                           start.IsEmpty() ? nullptr : start.GetString(), m_flags,
                           m_filter.IsEmpty() ? nullptr : m_filter.GetString(), GetParent());
        if (dialog.DoModal() != IDOK)
            return;
        SetWindowText(dialog.GetPathName());
        // Set after the text, because setting an edit's text resets its modify flag.
        SetModify(TRUE);
        OnAfterUpdate();
        return;
    }
    // In default mode the work ends here; a derived class gives the button its action by
    // overriding OnBrowse.
    if (m_mode != BrowseMode_Folder)
        return;
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = ::GetParent(m_hWnd);
    info.pszDisplayName = display;
    info.lpszTitle = m_title.IsEmpty() ? nullptr : m_title.GetString();
    info.ulFlags = m_flags;
    info.lpfn = SelectStartFolder;
    // Points into start, which has to stay alive and unchanged until the modal dialog returns.
    info.lParam = reinterpret_cast<LPARAM>(start.GetString());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen)
        return;
    wchar_t path[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDListW(chosen, path);
    // The caller owns the item list. It is freed before ok is tested so that both outcomes release
    // it; a choice without a file system path leaves the text as it was.
    CoTaskMemFree(chosen);
    if (!ok)
        return;
    SetWindowText(path);
    SetModify(TRUE);
    OnAfterUpdate();
}
