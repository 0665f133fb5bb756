#pragma once
// CMFCEditBrowseCtrl: an edit control with a browse button at its right end. In folder mode the
// button opens the folder browser (SHBrowseForFolder) at the folder in the field and puts the
// chosen folder into it. Subclass an edit of a template (DDX_Control), then enable the button.

#include "platform/core/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCEditBrowseCtrl : public CEdit {
    DECLARE_DYNAMIC(CMFCEditBrowseCtrl)
public:
    enum BrowseMode {
        BrowseMode_None,
        BrowseMode_Default,
        BrowseMode_File,
        BrowseMode_Folder
    };

    // Default mode: the button calls OnBrowse only.
    void EnableBrowseButton(BOOL bEnable = TRUE, LPCTSTR szButtonText = L"...");
    void EnableFolderBrowseButton(LPCTSTR szTitle = nullptr, UINT ulFlags = 0x0001 /* BIF_RETURNONLYFSDIRS */);
    // File mode: the button opens the file-open dialog at the field's file with the filter
    // ("text|*.ext||") and default extension.
    void EnableFileBrowseButton(LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFilter = nullptr,
                                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    BrowseMode GetMode() const { return m_mode; }
    // The button's image in place of the folder symbol (null for the symbol again); the control
    // destroys an icon it was given with bAutoDestroy.
    void SetBrowseButtonImage(HICON hIcon, BOOL bAutoDestroy = TRUE);
    HICON GetBrowseButtonImage() const { return m_buttonIcon; }
    ~CMFCEditBrowseCtrl() override;

    // The button was pressed. Folder and file mode: asks for a folder or file; a chosen one
    // replaces the text and the parent gets EN_CHANGE, then OnAfterUpdate is called.
    virtual void OnBrowse();
    virtual void OnAfterUpdate() {}

private:
    void ShowButton(bool show, const CString& text);

    void ReleaseButtonIcon();

    BrowseMode m_mode = BrowseMode_None;
    CString m_buttonText{L"..."};
    HICON m_buttonIcon = nullptr;
    bool m_ownsButtonIcon = false;
    CString m_title;
    CString m_defaultExtension;
    CString m_filter;
    UINT m_flags = 0;
};
