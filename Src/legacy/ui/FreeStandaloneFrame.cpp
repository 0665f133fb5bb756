/*
 * Keeps a top-level frame around one view from creation to the end of its window. A caller may
 * register a user first; Erzeugen then makes the window, shows it and places it again from the
 * stored position. The title has to be set before Create, because OnCreate runs inside that call
 * and gives it to the window manager. Double-clicks and menu commands are passed on to the
 * registered user, who hears of the window's end before the position is saved.
 */
#include "legacy/ui/FreeStandaloneFrame.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/core/Resources.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/Menu.h"

IMPLEMENT_DYNCREATE(CFreeStandaloneFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CFreeStandaloneFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDBLCLK()
END_MESSAGE_MAP()

CFreeStandaloneFrame::CFreeStandaloneFrame()
    : m_fensterManager(std::make_unique<CFensterManager>(L"in Vorbereitung", CFensterManager::standaloneFrame)) {}

CFreeStandaloneFrame::~CFreeStandaloneFrame() = default;

int CFreeStandaloneFrame::Erzeugen(CString title, CRuntimeClass* viewClass) {
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    m_title = title.IsEmpty() ? CString(kUntitled) : title;
    if (!Create(nullptr, m_title, WS_OVERLAPPEDWINDOW, rectDefault, AfxGetMainWnd(), nullptr, 0, &context))
        return 0;
    InitialUpdateFrame(nullptr, TRUE);
    // Placed once more now that it shows: while it was made its frame's edges were not known, so
    // the stored outer size would have become its inner size.
    m_fensterManager->ReadMyPosition(this);
    if (m_notify && m_user)
        m_user->m_frameAlive = true;
    return 1;
}

int CFreeStandaloneFrame::Erzeugen(CString title, CRuntimeClass* viewClass, AFX_EXTENSION_MODULE extension,
                                   unsigned int menuId) {
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    m_title = title.IsEmpty() ? CString(kUntitled) : title;
    const HINSTANCE previous = AfxGetResourceHandle();
    // Create looks the menu up through the current resource handle, so the extension library's
    // handle is set for this call alone and put back before the result is checked.
    AfxSetResourceHandle(extension.hModule);
    const BOOL made = Create(nullptr, m_title, WS_OVERLAPPEDWINDOW, rectDefault, AfxGetMainWnd(),
                             MAKEINTRESOURCEW(menuId & 0xFFFF), 0, &context);
    AfxSetResourceHandle(previous);
    if (!made)
        return 0;
    InitialUpdateFrame(nullptr, TRUE);
    m_fensterManager->ReadMyPosition(this);
    return 1;
}

void CFreeStandaloneFrame::BitteUmNachricht(CStandaloneFrameUser* user) {
    m_notify = TRUE;
    m_user = user;
    if (user)
        user->m_frameAlive = true;
}

void CFreeStandaloneFrame::MenueKommando(int command) {
    if (m_user)
        m_user->MenueKommando(command);
}

BOOL CFreeStandaloneFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // Without this style the framework does not add a document's name to the caption, so the title
    // set here stays as it is.
    cs.style &= ~FWS_ADDTOTITLE;
    return CFrameWnd::PreCreateWindow(cs);
}

void CFreeStandaloneFrame::ActivateFrame(int nCmdShow) {
    // An untitled frame takes over the text its window already has; a frame with any other title
    // writes that title back.
    if (m_title == kUntitled)
        GetWindowText(m_title);
    SetWindowText(m_title);
    CFrameWnd::ActivateFrame(nCmdShow);
}

int CFreeStandaloneFrame::OnCreate(LPCREATESTRUCT create) {
    if (CFrameWnd::OnCreate(create) == -1)
        return -1;
    // The manager needs the title before it reads, since positions are kept under it.
    m_fensterManager->WhoAmI(m_title);
    m_fensterManager->ReadMyPosition(this);
    return 0;
}

void CFreeStandaloneFrame::OnDestroy() {
    if (m_notify) {
        m_notify = FALSE;
        // The user may be gone once it has heard.
        CStandaloneFrameUser* user = m_user;
        // Cleared before the call, because a user such as the free tree window deletes itself in
        // BeiFrameAbleben.
        m_user = nullptr;
        if (user)
            user->BeiFrameAbleben();
    }
    // The save takes no window, so the position must be worked out from the frame first, while its
    // handle is still valid.
    m_fensterManager->CalcMyPosition(this);
    m_fensterManager->SaveMyPosition();
    CFrameWnd::OnDestroy();
}

void CFreeStandaloneFrame::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_user)
        m_user->MausLDoppelKlick(flags, point);
    CFrameWnd::OnLButtonDblClk(flags, point);
}

void CFreeStandaloneFrame::OnRButtonDblClk(UINT flags, CPoint point) {
    if (m_user)
        m_user->MausRDoppelKlick(flags, point);
    CFrameWnd::OnRButtonDblClk(flags, point);
}
