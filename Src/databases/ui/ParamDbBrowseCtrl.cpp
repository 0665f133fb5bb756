/*
 * Opens the parameter database's file dialog from the browse button and, once a file is chosen,
 * tells the parent or, without one, the owner, which then fetches the name from the control.
 */
#include "databases/ui/ParamDbBrowseCtrl.h"

#include "databases/VyrDbConnection.h"
#include "databases/ui/FenmarkUiLibrary.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"

UINT WM_PARAMDB_BROWSE_COMPLETED = ::RegisterWindowMessageW(L"WM_PARAMDB_BROWSE_COMPLETED");

CParamDbBrowseCtrl::CParamDbBrowseCtrl() = default;

CParamDbBrowseCtrl::~CParamDbBrowseCtrl() = default;

void CParamDbBrowseCtrl::PrepareParamDbBrowser(const wchar_t* startFolder) {
    if (startFolder && *startFolder)
        m_startFolder = CString(startFolder).Left(static_cast<int>(kFolderLength));
    EnableBrowseButton(TRUE);
    SetBrowseButtonImage(::LoadIconW(FenmarkUiDLL.hModule, MAKEINTRESOURCEW(kButtonIcon)));
}

void CParamDbBrowseCtrl::OnBrowse() {
    m_fileName.Empty();
    if (CVyrParamDbConnection::QueryParamDbPath(m_fileName, m_startFolder))
        NotifyParent(0, 0);
}

void CParamDbBrowseCtrl::NotifyParent(UINT wParam, long lParam) {
    CWnd* target = GetParent();
    if (!target)
        target = GetOwner();
    // Posting instead of sending lets OnBrowse finish before the receiver handles the message;
    // both parameters are 0, so the name must be read through FileName().
    if (target && target->IsWindow())
        target->PostMessage(WM_PARAMDB_BROWSE_COMPLETED, wParam, static_cast<LPARAM>(lParam));
}
