#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "dialog-toolkit/ui/FacettaLibrary.h"
#include "dialog-toolkit/ui/FacettaResources.h"

#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"

CStandaloneFrameUser::~CStandaloneFrameUser() = default;

IMPLEMENT_DYNCREATE(CStandaloneFrameWnd, CMDIChildWnd)

bool CStandaloneFrameWnd::g_touchFreeze = false;

BEGIN_MESSAGE_MAP(CStandaloneFrameWnd, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDBLCLK()
AFX_MSG_ENTRY(WM_MOVING, 0, 0, 0, AfxInvoke_Sizing, void(UINT, LPRECT), OnMoving)
ON_WM_SIZING()
END_MESSAGE_MAP()

CStandaloneFrameWnd::CStandaloneFrameWnd() : m_fensterManager(L"in Vorbereitung", CFensterManager::standaloneFrame) {
    m_icon = ::LoadIcon(FacettaInstance(), MAKEINTRESOURCE(IDI_FACETTA_DIALOG));
}

CStandaloneFrameWnd::~CStandaloneFrameWnd() = default;

BOOL CStandaloneFrameWnd::Erzeugen(const CString& title, CRuntimeClass* viewClass, DWORD style) {
    if (!HasMainFrame())
        return Fail();
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    // A window that fails while it is made is destroyed, which deletes the frame.
    if (!Create(nullptr, title, style, rectDefault, nullptr, &context))
        return FALSE;
    if (!GetDlgItem(AFX_IDW_PANE_FIRST))
        return Fail();
    Finish();
    return TRUE;
}

BOOL CStandaloneFrameWnd::SplitFrameErzeugen(const CString& title, int rows, int columns,
                                             CRuntimeClass* const* viewClasses) {
    if (rows <= 0 || columns <= 0 || !viewClasses || !HasMainFrame())
        return Fail();
    m_viewClasses.assign(viewClasses, viewClasses + rows * columns);
    m_rows = rows;
    m_columns = columns;
    m_split = true;
    CCreateContext context;
    if (!Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rectDefault, nullptr, &context))
        return FALSE;
    Finish();
    return TRUE;
}

bool CStandaloneFrameWnd::HasMainFrame() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return main && main->m_hWndMDIClient;
}

BOOL CStandaloneFrameWnd::Fail() {
    if (m_hWnd) {
        DestroyWindow();
        return FALSE;
    }
    if (m_userRegistered && m_user) {
        m_userRegistered = false;
        m_user->BeiFrameAbleben();
    }
    delete this;
    return FALSE;
}

void CStandaloneFrameWnd::Finish() {
    InitialUpdateFrame(nullptr, TRUE);
    SetIcon(m_icon, FALSE);
    if (m_user)
        m_user->m_frameAlive = true;
}

CView* CStandaloneFrameWnd::GetSplitPane(int row, int column) const {
    if (!m_split || row < 0 || column < 0 || row >= m_rows || column >= m_columns || !m_splitter.m_hWnd)
        return nullptr;
    return dynamic_cast<CView*>(m_splitter.GetPane(row, column));
}

void CStandaloneFrameWnd::BitteUmNachricht(CStandaloneFrameUser* user) {
    m_user = user;
    m_userRegistered = user != nullptr;
    if (user)
        user->m_frameAlive = true;
}

void CStandaloneFrameWnd::MenueKommando(int command) {
    if (m_userRegistered && m_user)
        m_user->MenueKommando(command);
}

void CStandaloneFrameWnd::FensterWeg() {
    if (m_hWnd && GetMDIFrame())
        GetMDIFrame()->OnUpdateFrameTitle(TRUE);
}

void CStandaloneFrameWnd::FensterpositionSpeichern() {
    m_fensterManager.CalcMyPosition(this);
    m_fensterManager.SaveMyPosition();
}

void CStandaloneFrameWnd::FensterpositionLaden() { m_fensterManager.ReadMyPosition(this); }

void CStandaloneFrameWnd::EnableCloseButton(bool enable) {
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : (MF_GRAYED | MF_DISABLED)));
}

BOOL CStandaloneFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return CMDIChildWnd::PreCreateWindow(cs);
}

void CStandaloneFrameWnd::ActivateFrame(int nCmdShow) {
    // The stored shape decides; a manager that read nothing keeps the request.
    const UINT stored = m_fensterManager.WhatsMyStyle();
    CMDIChildWnd::ActivateFrame(stored != 0 ? static_cast<int>(stored) : nCmdShow);
}

BOOL CStandaloneFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (!m_split)
        return CMDIChildWnd::OnCreateClient(lpcs, pContext);
    if (!m_splitter.CreateStatic(this, m_rows, m_columns, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (!m_splitter.CreateView(row, column, m_viewClasses[row * m_columns + column], m_paneSize, pContext)) {
                m_splitter.DestroyWindow();
                return FALSE;
            }
    return TRUE;
}

int CStandaloneFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    CString title;
    GetWindowText(title);
    m_fensterManager.WhoAmI(title);
    m_fensterManager.ReadMyPosition(this);
    return 0;
}

void CStandaloneFrameWnd::OnDestroy() {
    if (m_userRegistered && m_user) {
        m_userRegistered = false;
        m_user->BeiFrameAbleben();
    }
    FensterpositionSpeichern();
    CMDIChildWnd::OnDestroy();
}

void CStandaloneFrameWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_userRegistered && m_user)
        m_user->MausLDoppelKlick(flags, point);
    CMDIChildWnd::OnLButtonDblClk(flags, point);
}

void CStandaloneFrameWnd::OnRButtonDblClk(UINT flags, CPoint point) {
    if (m_userRegistered && m_user)
        m_user->MausRDoppelKlick(flags, point);
    CMDIChildWnd::OnRButtonDblClk(flags, point);
}

void CStandaloneFrameWnd::OnMoving(UINT, LPRECT rect) {
    Default();
    if (g_touchFreeze && rect)
        GetWindowRect(rect);
}

void CStandaloneFrameWnd::OnSizing(UINT side, LPRECT rect) {
    CMDIChildWnd::OnSizing(side, rect);
    if (g_touchFreeze && rect)
        GetWindowRect(rect);
}
