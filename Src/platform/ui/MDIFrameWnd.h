#pragma once
// The frame of the multiple-document interface: its client area (an MDI client window between
// the control bars) holds the child frames.

#include "platform/ui/FrameWnd.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

class CMDIChildWnd;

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
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    HWND m_hWndMDIClient = nullptr;

private:
    friend class CMDIChildWnd;
    void ChildGone(CMDIChildWnd* child);
    void ChildActivated(CMDIChildWnd* child);
    std::vector<CMDIChildWnd*> m_children;  // activation order, active last
    CWnd m_mdiClient;
};
