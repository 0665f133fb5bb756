/*
 * Hosts one scope inside an MFC view: the message map brings window messages here, and the
 * handlers hand them on to the scope or its panes, with the base class mostly called as well. The
 * scope object exists from construction on, but its windows are only made in OnCreate, and OnSize
 * lays them out again. Printing goes through the standard print command, which leads the framework
 * to OnPreparePrinting and then OnPrint.
 */
#include "plot/ui/ScopeView.h"

#include "plot/ui/ScopeHostInput.h"

#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNCREATE(CnScopeView, CView)

BEGIN_MESSAGE_MAP(CnScopeView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_KEYUP()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_MESSAGE(CnScopeView::kPrintMessage, OnScopePrint)
END_MESSAGE_MAP()

CnScopeView::CnScopeView() : Scope(std::make_unique<CnScope>()) {}

// The scope's windows are children of the view and go with it.
CnScopeView::~CnScopeView() = default;

void CnScopeView::AssertValid() const { CView::AssertValid(); }

void CnScopeView::Dump(CDumpContext& dc) const { CView::Dump(dc); }

void CnScopeView::OnInitialUpdate() { CView::OnInitialUpdate(); }

void CnScopeView::OnDraw(CDC*) {}

void CnScopeView::VorbereitenFuerSpektren() { traceon::PrepareForSpectra(*Scope); }

void CnScopeView::VorbereitenFuerTracks() { traceon::PrepareForTracks(*Scope); }

void CnScopeView::TitelSetzen(CString const& title) {
    Scope->TitelSetzen(title);
    SetWindowText(title);
}

void CnScopeView::DruckTexteSetzen(CString const& title, CString const& text1, CString const& text2) {
    Scope->TitelSetzen(title);
    Scope->Untertitel1 = text1;
    Scope->Untertitel2 = text2;
}

void CnScopeView::DirektDrucken(bool direct) {
    DirektDruck = direct;
    // Sent, not posted: the command runs to its end inside this call, so OnPreparePrinting still
    // sees DirektDruck set and it can be cleared right afterwards.
    SendMessage(WM_COMMAND, ID_FILE_PRINT);
    DirektDruck = false;
}

BOOL CnScopeView::OnPreparePrinting(CPrintInfo* pInfo) {
    // First and last page are both 1, so the framework asks OnPrint for a single page.
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    // Kept so that pInfo leaves with the caller's value; the forced TRUE is only for
    // DoPreparePrinting.
    const BOOL direct = pInfo->m_bDirect;
    if (DirektDruck)
        pInfo->m_bDirect = TRUE;
    // The scope's orientation goes to this job only, never to the default printer.
    Scope->DruckenVorbereiten();
    pInfo->m_nOrientation = Scope->PrintOrientation;
    const BOOL prepared = DoPreparePrinting(pInfo);
    pInfo->m_bDirect = direct;
    return prepared;
}

void CnScopeView::OnPrint(CDC* pDC, CPrintInfo*) { Scope->Drucken(pDC); }

// The base class comes first, and its -1 is passed on so that Windows gives up creating the view.
int CnScopeView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    Scope->Create(this, client);
    return 0;
}

void CnScopeView::OnSize(UINT type, int cx, int cy) {
    CRect client;
    GetClientRect(&client);
    CView::OnSize(type, cx, cy);
    Scope->OnSize(client);
}

void CnScopeView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (!Scope->Tastatursteuerung(key))
        CView::OnKeyUp(key, repeat, flags);
}

BOOL CnScopeView::OnMouseWheel(UINT flags, short delta, CPoint point) {
    Scope->MausradSteuerung(flags, traceon::TowardsUser(delta), point);
    // TRUE marks the turn as handled, so it does not travel on to the parent window.
    return TRUE;
}

void CnScopeView::SendToPanes(UINT message, UINT flags, CPoint point) {
    traceon::SendToPanes(Scope.get(), *this, message, flags, point);
}

void CnScopeView::OnLButtonDown(UINT flags, CPoint point) {
    SendToPanes(WM_LBUTTONDOWN, flags, point);
    CView::OnLButtonDown(flags, point);
}

void CnScopeView::OnLButtonUp(UINT flags, CPoint point) {
    SendToPanes(WM_LBUTTONUP, flags, point);
    CView::OnLButtonUp(flags, point);
    // Takes the keyboard focus after a click, so that later key releases arrive in OnKeyUp.
    SetFocus();
}

void CnScopeView::OnMouseMove(UINT flags, CPoint point) {
    SendToPanes(WM_MOUSEMOVE, flags, point);
    CView::OnMouseMove(flags, point);
}

void CnScopeView::OnRButtonDown(UINT flags, CPoint point) {
    // TRUE reaches nested windows too, such as panes inside the panes window; FALSE includes
    // windows without a permanent CWnd object.
    SendMessageToDescendants(WM_RBUTTONDOWN, flags, traceon::PointParameter(point), TRUE, FALSE);
    CView::OnRButtonDown(flags, point);
}

LRESULT CnScopeView::OnScopePrint(WPARAM wParam, LPARAM) {
    SendMessage(WM_COMMAND, wParam ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT);
    return 1;
}
