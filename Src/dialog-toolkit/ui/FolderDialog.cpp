#include "dialog-toolkit/ui/FolderDialog.h"

#include "platform/ui/CommonDialogs.h"

#include <algorithm>
#include <cwchar>

wchar_t CFolderDialog::m_initialDir[260] = {};

CFolderDialog::CFolderDialog(HWND owner) : m_owner(owner) {}

CFolderDialog::~CFolderDialog() = default;

CFolderDialog::CFolderDialog(const CFolderDialog& other)
    : m_owner(other.m_owner), m_title(other.m_title), m_flags(other.m_flags) {
    std::copy(std::begin(other.m_path), std::end(other.m_path), m_path);
}

CFolderDialog& CFolderDialog::operator=(const CFolderDialog& other) {
    m_owner = other.m_owner;
    m_title = other.m_title;
    m_flags = other.m_flags;
    std::copy(std::begin(other.m_path), std::end(other.m_path), m_path);
    return *this;
}

void CFolderDialog::SetInitialDir(const wchar_t* path) {
    if (!path)
        return;
    std::wcsncpy(m_initialDir, path, 259);
    m_initialDir[259] = L'\0';
}

int CFolderDialog::BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM) {
    if (message == BFFM_INITIALIZED) {
        ::SendMessageW(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(m_initialDir));
    } else if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            ::SendMessageW(hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

CString CFolderDialog::GetFolder() {
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFO info{};
    info.hwndOwner = m_owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = m_title;
    info.ulFlags = m_flags;
    info.lpfn = &CFolderDialog::BrowseCallback;
    PIDLIST_ABSOLUTE item = SHBrowseForFolder(&info);
    if (!item)
        return CString();
    CString result;
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDList(item, path)) {
        SetInitialDir(path);
        std::wcsncpy(m_path, path, 259);
        m_path[259] = L'\0';
        result = path;
    }
    ILFree(item);
    return result;
}

INT_PTR CFolderDialog::DoModal() { return GetFolder().IsEmpty() ? IDCANCEL : IDOK; }
