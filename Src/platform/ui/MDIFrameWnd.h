#pragma once
// The frame of the multiple-document interface: its client area (an MDI client window between
// the control bars) holds the child frames.

#include "platform/ui/FrameWnd.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

class CMDIChildWnd;

// How MDITile lays the children out: side by side, or one above another.
constexpr int MDITILE_VERTICAL = 0x0000;
constexpr int MDITILE_HORIZONTAL = 0x0001;

class PLATFORMUI_EXPORT CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    CFrameWnd* GetActiveFrame() override;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIDestroy(CWnd* pWndDestroy) {
        if (pWndDestroy)
            pWndDestroy->DestroyWindow();
    }
    void MDINext();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    // Arrange the shown children: cascaded from the top left, or tiled over the client area.
    // The window menu's cascade and tile commands call them.
    void MDICascade();
    void MDITile(int nType = MDITILE_VERTICAL);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The child frames in activation order, the active one last.
    const std::vector<CMDIChildWnd*>& Children() const { return m_children; }

    // The windows dialog: command uiMenuId opens it, and the window menu (the popup that holds
    // the window-arranging commands) ends with an item of that command and the text of string
    // uiMenuTextResId. Without bShowAlways the command is disabled while no child is open.
    BOOL EnableWindowsDialog(UINT uiMenuId, UINT uiMenuTextResId, BOOL bShowAlways = FALSE,
                             BOOL bShowHelpButton = FALSE);
    // Opens the windows dialog (modal).
    virtual void ShowWindowsDialog();
    // The windows dialog's item counts among the frame's own when it is always shown.
    bool IsFrameMenuItem(UINT nID) const override;
    // The popup of the frame's menu that arranges the child windows (null when there is none).
    HMENU GetWindowMenuPopup() const;
    // Shows hMenuAlt as the frame's menu; null gives back the frame's own (m_hMenuDefault) where
    // a child's menu is shown. Called with the active child's menu whenever it changes.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);

    HWND m_hWndMDIClient = nullptr;

private:
    friend class CMDIChildWnd;
    void ChildGone(CMDIChildWnd* child);
    void ChildActivated(CMDIChildWnd* child);
    CRect CascadedPlace(size_t index) const;
    int CascadeStep() const;
    void FitChildrenIntoClient();
    void ShowActiveCaptions() const;
    std::vector<CMDIChildWnd*> ShownChildren() const;
    std::vector<CMDIChildWnd*> m_children;  // activation order, active last
    HMENU m_childMenu = nullptr;            // a child's menu shown in place of the frame's
    CWnd m_mdiClient;
    UINT m_windowsDialogCommand = 0;
    BOOL m_windowsDialogAlways = FALSE;
    BOOL m_windowsDialogHelp = FALSE;
};
