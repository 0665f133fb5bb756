#pragma once
// CParamDbBrowseCtrl: an edit with a browse button that picks a parameter database file with the
// parameter database's file dialog, starting in a folder of its own, and posts
// WM_PARAMDB_BROWSE_COMPLETED to its parent (or owner) when a file was chosen. The parent reads
// the file name; the edit's text is left as it is.

#include "platform/core/CString.h"
#include "platform/ui/EditBrowse.h"

#include "databases/ui/FenmarkUiExport.h"

extern FENMARKUI_EXPORT UINT WM_PARAMDB_BROWSE_COMPLETED;

class FENMARKUI_EXPORT CParamDbBrowseCtrl : public CMFCEditBrowseCtrl {
public:
    static constexpr unsigned kFolderLength = 259;
    // The library's icon on the browse button.
    static constexpr UINT kButtonIcon = 1007;

    CParamDbBrowseCtrl();
    ~CParamDbBrowseCtrl() override;

    // A non-empty folder replaces the start folder; the browse button is shown with its icon.
    void PrepareParamDbBrowser(const wchar_t* startFolder);
    void SetDefaultFilename(const wchar_t* text) { m_fileName = text ? text : L""; }
    const CString& FileName() const { return m_fileName; }
    const CString& StartFolder() const { return m_startFolder; }
    void OnBrowse() override;

protected:
    void NotifyParent(UINT wParam, long lParam);

private:
    CString m_fileName;
    CString m_startFolder = L"C:\\Brenlo\\Measurement\\Zentavo\\";
};
