#pragma once
// Picking a folder through the shell's folder browser; the last chosen folder is where the next
// browser of the process opens.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "dialog-toolkit/FacettaExport.h"

class FACETTA_EXPORT CFolderDialog {
public:
    explicit CFolderDialog(HWND owner = nullptr);
    virtual ~CFolderDialog();
    CFolderDialog(const CFolderDialog& other);
    CFolderDialog& operator=(const CFolderDialog& other);

    void SetTitleMessage(const wchar_t* title) { m_title = title ? title : L""; }
    void SetBrowseInfoFlags(unsigned flags) { m_flags = flags; }
    void AddBrowseInfoFlags(unsigned flags) { m_flags |= flags; }
    unsigned BrowseInfoFlags() const { return m_flags; }
    // Ignored when null; at most 260 characters are kept.
    static void SetInitialDir(const wchar_t* path);

    // The chosen folder, or empty when the browser was cancelled.
    CString GetFolder();
    INT_PTR DoModal();
    CString GetPathName() const { return m_path; }

    static wchar_t m_initialDir[260];

private:
    static int BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

    HWND m_owner;
    CString m_title;
    unsigned m_flags = 5;
    wchar_t m_path[260] = {};
};
