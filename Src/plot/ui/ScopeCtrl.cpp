/*
 * Runs a scope inside a button window in two steps: the button exists first, then Create makes the
 * scope object and its windows in it. Before that, and again after WM_DESTROY, the scope pointer
 * is null, so handlers that use it test it first. Sizes reach the scope from WM_SIZE and from the
 * owner-draw request, wheel and keys go to its own functions, and mouse messages are sent down to
 * the child windows.
 */
#include "plot/ui/ScopeCtrl.h"

#include "plot/ui/ScopeHostInput.h"

#include "platform/ui/Window.h"

BEGIN_MESSAGE_MAP(CnScopeCtrl, CButton)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_MOUSEWHEEL()
ON_WM_KEYUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CnScopeCtrl::CnScopeCtrl() = default;

CnScopeCtrl::~CnScopeCtrl() {
    // While this object is whole: the scope's windows go first, then the scope.
    if (GetSafeHwnd())
        DestroyWindow();
}

void CnScopeCtrl::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    // With the owner-draw style Windows asks for the painting through WM_DRAWITEM, which ends in
    // DrawItem, and draws no button face over the scope.
    ModifyStyle(0, BS_OWNERDRAW);
}

void CnScopeCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (Scope && lpDrawItemStruct)
        Scope->OnSize(CRect(lpDrawItemStruct->rcItem));
}

bool CnScopeCtrl::initialize() {
    if (Scope)
        return false;
    Scope = std::make_unique<CnScope>();
    Scope->ReduzierteFormLayout(ReduziertesLayout);
    Scope->HatStatischeKurven(true);
    // A button is no view: the scope keeps no parent view and posts nothing.
    return true;
}

void CnScopeCtrl::Create(CRect const& rect) {
    if (initialize())
        Scope->Create(this, rect);
}

void CnScopeCtrl::VorbereitenFuerSpektren() {
    if (Scope)
        traceon::PrepareForSpectra(*Scope);
}

void CnScopeCtrl::VorbereitenFuerTracks() {
    if (Scope)
        traceon::PrepareForTracks(*Scope);
}

void CnScopeCtrl::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    if (!Scope)
        return;
    CRect client;
    GetClientRect(&client);
    Scope->OnSize(client);
}

void CnScopeCtrl::OnDestroy() {
    CButton::OnDestroy();
    if (!Scope)
        return;
    // The scope's windows are destroyed while the button's handle is still valid; the reset then
    // lets later messages find no scope.
    Scope->DestroyWindows();
    Scope.reset();
}

BOOL CnScopeCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (Scope)
        Scope->MausradSteuerung(flags, traceon::TowardsUser(delta), point);
    // Reported as handled even without a scope, so the wheel does not travel on to the parent.
    return TRUE;
}

void CnScopeCtrl::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if (!Scope || !Scope->Tastatursteuerung(key))
        CButton::OnKeyUp(key, repeat, flags);
}

void CnScopeCtrl::OnMouseMove(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // A deep send, as the panes are not direct children of the button; the converted copy leaves
    // the client point intact for the base class.
    SendMessageToDescendants(WM_MOUSEMOVE, flags, traceon::PointParameter(screen), TRUE, FALSE);
    CButton::OnMouseMove(flags, point);
}

void CnScopeCtrl::OnRButtonDown(UINT flags, CPoint point) {
    SendMessageToDescendants(WM_RBUTTONDOWN, flags, traceon::PointParameter(point), TRUE, FALSE);
    CButton::OnRButtonDown(flags, point);
}

void CnScopeCtrl::OnLButtonUp(UINT flags, CPoint point) {
    if (Scope)
        traceon::SendToPanes(Scope.get(), *this, WM_LBUTTONUP, flags, point);
    CButton::OnLButtonUp(flags, point);
    // Takes the keyboard focus after a click, since OnKeyUp is reached only while the button has
    // it.
    SetFocus();
}
