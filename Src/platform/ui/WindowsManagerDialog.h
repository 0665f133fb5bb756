#pragma once
// The windows dialog of a multiple-document frame: lists its open child windows and activates,
// saves, closes or minimises the chosen ones.

#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

class CMDIFrameWnd;
class CMDIChildWnd;

class PLATFORMUI_EXPORT CMFCWindowsManagerDialog : public CDialog {
public:
    // Control identifiers of the dialog.
    enum : UINT {
        kWindowList = 1001,
        kActivate = 1002,
        kSave = 1003,
        kCloseWindows = 1004,
        kMinimize = 1005,
    };

    // A modal dialog (DoModal) over the child windows of pMDIFrame; help asks for a help button.
    explicit CMFCWindowsManagerDialog(CMDIFrameWnd* pMDIFrame, BOOL bHelpButton = FALSE);
    // The dialog's layout, also for a modeless dialog (CreateIndirect).
    static const DialogTemplate& Template(BOOL bHelpButton);
    // The listed child windows, in list order (the active window first).
    const std::vector<CMDIChildWnd*>& Windows() const { return m_windows; }

protected:
    BOOL OnInitDialog() override;
    void OnActivateWindow();
    void OnSaveWindows();
    void OnCloseWindows();
    void OnMinimizeWindows();
    void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void UpdateButtons();
    std::vector<CMDIChildWnd*> Selected() const;

    CMDIFrameWnd* m_pMDIFrame;
    std::vector<CMDIChildWnd*> m_windows;
    CListBox m_list;
};
