/*
 * Puts a scope on the screen in two ways: inside a host's window, or in a standalone frame of its
 * own. The container window owns its scope from OnCreate to OnDestroy and turns mouse input into
 * scaling calls or calls to its user. The balloon reaches its scope through the frame's view and
 * owns neither, since the user may close the frame at any time. Its calls therefore test OnScreen
 * first, and without a window they leave the scope alone.
 */
#include "plot/ui/ScopeContainer.h"

#include "platform/core/LibraryStrings.h"

#include "plot/ui/ScopeHostInput.h"
#include "plot/ui/ScopeView.h"
#include "plot/ui/TraceonLibrary.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

// ---- CnScopeContainerWindow ----

IMPLEMENT_DYNAMIC(CnScopeContainerWindow, CWnd)

BEGIN_MESSAGE_MAP(CnScopeContainerWindow, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_MOUSEWHEEL()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CnScopeContainerWindow::CnScopeContainerWindow() = default;

CnScopeContainerWindow::~CnScopeContainerWindow() {
    // While this object is whole, so that the user hears of the end.
    if (GetSafeHwnd())
        DestroyWindow();
}

// Returns nothing, so a caller learns of a failure only from the missing window handle.
void CnScopeContainerWindow::Create(CWnd* parent, CRect rect, unsigned long style, unsigned id) {
    CString className;
    try {
        // CS_DBLCLKS is what makes Windows deliver the double clicks OnLButtonDblClk handles. The
        // null brush leaves the background unerased.
        className = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, nullptr,
                                        static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)), nullptr);
    } catch (CResourceException* e) {
        AfxMessageBox(platform::LoadLibraryOwnString(90), MB_OK | MB_ICONINFORMATION);
        e->Delete();
    }
    // Without a class there is no window (and no scope).
    if (className.IsEmpty())
        return;
    CreateEx(0, className, kWindowName, style, rect, parent, id);
}

int CnScopeContainerWindow::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // OnDestroy drops the scope, so a window created again starts with a new one.
    if (!Scope)
        Scope = std::make_unique<CnScope>();
    CRect client;
    GetClientRect(&client);
    Scope->Create(this, client);
    Scope->LegendeZeigen(false);
    Scope->HatStatischeKurven(true);
    return 0;
}

void CnScopeContainerWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (!Scope)
        return;
    CRect client;
    GetClientRect(&client);
    Scope->OnSize(client);
}

BOOL CnScopeContainerWindow::OnMouseWheel(UINT flags, short delta, CPoint) {
    if (!Scope)
        return TRUE;
    // Axis bits: 1 is x, 2 is y. Shift with the wheel scales x, Ctrl zooms instead of stepping. A
    // step ignores the size of the turn: a delta of 240 moves by 1, just as 120 does.
    const int axes = (flags & MK_SHIFT) ? 1 : 2;
    if (flags & MK_CONTROL)
        Scope->SkalaZoomAusfuehren(axes, traceon::TowardsUser(delta), -1, false);
    else
        Scope->SkalaSchrittAusfuehren(axes, delta > 0 ? 1 : -1, -1);
    return TRUE;
}

void CnScopeContainerWindow::OnRButtonDown(UINT flags, CPoint point) {
    // With Ctrl and a user the click ends here, in screen coordinates; without a user it goes to
    // the panes like a plain click.
    if ((flags & MK_CONTROL) && Benutzer) {
        ClientToScreen(&point);
        Benutzer->OnRButtonDownCtrl(point);
        return;
    }
    // Sent deep, because the panes are children of the pane window and not of this one.
    SendMessageToDescendants(WM_RBUTTONDOWN, flags, traceon::PointParameter(point), TRUE, FALSE);
    CWnd::OnRButtonDown(flags, point);
}

void CnScopeContainerWindow::OnLButtonDblClk(UINT flags, CPoint point) {
    if (Benutzer)
        Benutzer->OnDblClick(flags, point);
    CWnd::OnLButtonDblClk(flags, point);
}

void CnScopeContainerWindow::OnDestroy() {
    // The user is told first, while the scope still exists. After the reset, late size or wheel
    // messages meet the null checks.
    if (Benutzer)
        Benutzer->OnScopeDestruction();
    if (Scope) {
        Scope->DestroyWindows();
        Scope.reset();
    }
    CWnd::OnDestroy();
}

// ---- CnScopeBalloon ----

CnScopeBalloon::CnScopeBalloon(CString const& title, bool show, CStandaloneFrameUser* user)
    : Titel(title), Benutzer(user) {
    if (show)
        display();
}

bool CnScopeBalloon::OnScreen() const {
    // Handles are never reused; the frame object is only compared, never touched.
    return FrameWindow && ::IsWindow(FrameWindow) && CWnd::FromHandlePermanent(FrameWindow) == Rahmen && View;
}

bool CnScopeBalloon::display() {
    Rahmen = new CStandaloneFrameWnd;  // deletes itself with its window
    // Cleared before creation, so OnScreen stays false if the attempt fails.
    FrameWindow = nullptr;
    if (Benutzer)
        Rahmen->BitteUmNachricht(Benutzer);
    // A child frame (child, visible, overlapped window) where Windows places new frames.
    if (!Rahmen->Erzeugen(Titel, RUNTIME_CLASS(CnScopeView), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW)) {
        // The frame is gone with its failed window.
        Rahmen = nullptr;
        View = nullptr;
        AfxMessageBox(platform::LoadLibraryOwnString(91), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    FrameWindow = Rahmen->GetSafeHwnd();
    View = dynamic_cast<CnScopeView*>(Rahmen->GetActiveView());
    // With a view of another class the frame stays open, but the null View keeps OnScreen false.
    if (!View)
        return false;
    View->DasScope()->TitelSetzen(Titel);
    View->DasScope()->HatStatischeKurven(true);
    return true;
}

// A reopened frame has a new scope: it takes the stored title, but curve numbers from the closed
// one no longer apply.
bool CnScopeBalloon::EnsureVisible() {
    if (!OnScreen())
        return display();
    Rahmen->BringWindowToTop();
    return true;
}

void CnScopeBalloon::Close() {
    // SendMessage returns after the close was handled; Rahmen may then dangle, which OnScreen
    // allows for.
    if (OnScreen())
        Rahmen->SendMessage(WM_CLOSE);
}

// The result is the number for Update and Dismiss, or -1 without a window.
int CnScopeBalloon::Show(CVisDataItem const* data, unsigned colourIndex, unsigned pane) {
    if (!OnScreen())
        return -1;
    return View->DasScope()->NeueKurveAnmelden(data, true, colourIndex, pane, -1);
}

void CnScopeBalloon::Update(int number, CVisDataItem const* data) {
    if (OnScreen())
        View->DasScope()->NeueDaten(number, data, true);
}

void CnScopeBalloon::Dismiss(int number) {
    if (!OnScreen())
        return;
    // Any negative number removes all curves, including a -1 kept from a Show that found no
    // window.
    if (number < 0)
        View->DasScope()->AlleKurvenAbmelden();
    else
        View->DasScope()->KurveAbmelden(number);
}

void CnScopeBalloon::TreppenDarstellung(bool on) {
    if (OnScreen())
        View->DasScope()->TreppenDarstellung(on);
}

void CnScopeBalloon::VorbereitenFuerSpektren() {
    if (OnScreen())
        View->VorbereitenFuerSpektren();
}

void CnScopeBalloon::VorbereitenFuerTracks() {
    if (OnScreen())
        View->VorbereitenFuerTracks();
}

void CnScopeBalloon::Autoscale() {
    // 7 is 1 + 2 + 4, the x, y and z axes together; -1 names no single pane.
    if (OnScreen())
        View->DasScope()->AutoscaleAusfuehren(7, -1);
}

void CnScopeBalloon::SetTitle(CString const& title) {
    // Stored even without a window, so the next display uses it.
    Titel = title;
    if (!OnScreen())
        return;
    View->DasScope()->TitelSetzen(title);
    Rahmen->SetWindowText(title);
}

void CnScopeBalloon::SetTexts(CString title, CString text1, CString text2) {
    if (!OnScreen())
        return;
    Titel = title;
    View->DruckTexteSetzen(title, text1, text2);
}

void CnScopeBalloon::SetPrintTexts(CString text1, CString text2) {
    if (OnScreen())
        View->DruckTexteSetzen(Titel, text1, text2);
}

void CnScopeBalloon::Print() {
    if (OnScreen())
        View->DirektDrucken(true);
}

void CnScopeBalloon::SetCurveMoreText(int number, CString text) {
    if (OnScreen())
        View->DasScope()->KurvenZusatzNamenSetzen(number, text);
}

// The pointer lasts only as long as the frame's view; fetch it anew for each use and test for
// null.
CnScope* CnScopeBalloon::DasScope() { return OnScreen() ? View->DasScope() : nullptr; }
