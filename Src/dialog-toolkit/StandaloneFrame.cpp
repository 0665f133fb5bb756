/*
 * Creates a frame around one view, tells its registered user when the window goes, and has its
 * position saved at that moment.
 */
#include "dialog-toolkit/StandaloneFrame.h"

#include "dialog-toolkit/Dialog3d.h"

#include "platform/ui/View.h"

IMPLEMENT_DYNAMIC(CStandaloneFrameWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CStandaloneFrameWnd, CMDIChildWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStandaloneFrameWnd::CStandaloneFrameWnd() = default;
CStandaloneFrameWnd::~CStandaloneFrameWnd() = default;

// The pointer is not owned: it must stay valid until OnDestroy or be replaced, and null detaches
// the user.
void CStandaloneFrameWnd::BitteUmNachricht(CStandaloneFrameUser* user) {
    m_user = user;
    if (m_user)
        m_user->m_alive = true;
}

bool CStandaloneFrameWnd::Erzeugen(const CString& title, CRuntimeClass* viewClass, DWORD style) {
    m_fensterManager.WhoAmI(title);
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    if (!Create(nullptr, title, style, rectDefault, nullptr, &context))
        return false;
    if (!GetActiveView()) {
        // A pane that is not a CView casts to null, so the check below returns false.
        if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST))
            SetActiveView(dynamic_cast<CView*>(view));
    }
    if (!GetActiveView())
        return false;
    InitialUpdateFrame(nullptr, TRUE);
    if (m_user)
        m_user->m_alive = true;
    return true;
}

bool CStandaloneFrameWnd::IsInTouchFreeze() { return CDialog3d::IsInTouchFreeze(); }

void CStandaloneFrameWnd::OnDestroy() {
    if (m_user && m_user->m_alive) {
        // Cleared before the call, so the frame counts as gone even when an override skips the
        // base.
        m_user->m_alive = false;
        m_user->BeiFrameAbleben();
    }
    m_fensterManager.CalcMyPosition(this);
    m_fensterManager.SaveMyPosition();
    CMDIChildWnd::OnDestroy();
}
