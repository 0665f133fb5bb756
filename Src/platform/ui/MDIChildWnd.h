#pragma once
// A child frame of the multiple-document interface, in the MDI client of its frame.

#include "platform/ui/FrameWnd.h"
#include "platform/ui/PlatformUiExport.h"

class CMDIFrameWnd;

class PLATFORMUI_EXPORT CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;
    // A child frame in the MDI client of pParentWnd (null: the application's main frame).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }
    void MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }
    void MDIRestore() { ShowWindow(SW_RESTORE); }
    void ActivateFrame(int nCmdShow = -1) override;

    // The frame's menu while this window is active: its template's (null: the frame's own).
    HMENU m_hMenuShared = nullptr;

protected:
    void OnDestroy();
    // Clicked on its caption or border: the active child of its frame.
    void OnChildActivate();
    DECLARE_MESSAGE_MAP()

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};
