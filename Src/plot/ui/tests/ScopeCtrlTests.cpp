// The scope control: a subclassed dialog button turned owner drawn, its scope made once, the
// preparations, the layout from the drawing hook, input passed on, the end with the window.

#include "MouseWitness.h"
#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/ScopeCtrl.h"

#include "platform/ui/Unattended.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dialog with the button that becomes the control.
DialogTemplate const kDialog{WS_POPUP | WS_CAPTION | WS_VISIBLE,
                             0,
                             0,
                             0,
                             300,
                             200,
                             L"Scope dialog",
                             nullptr,
                             8,
                             {{WC_BUTTON, 77, L"", BS_PUSHBUTTON | WS_VISIBLE, 10, 10, 260, 160}}};

// Fixture around one dialog whose button 77 each test may turn into the control. The control
// starts without a window, so a test has to call Subclass, or create a window itself, before the
// scope can be made with Create(CRect).
class ScopeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(dialog.CreateIndirect(kDialog));
        ctrl = std::make_unique<CnScopeCtrl>();
    }
    void TearDown() override {
        // The control goes first, while the dialog window is still there, so its destructor runs
        // with a living parent. The other order would make every test end the scope through the
        // destruction of the window instead.
        ctrl.reset();
        dialog.DestroyWindow();
    }
    // The ASSERT macros return without a value, so a helper that uses them has to stay void.
    void Subclass() { ASSERT_TRUE(ctrl->SubclassDlgItem(77, &dialog)); }

    CDialog dialog;
    std::unique_ptr<CnScopeCtrl> ctrl;
};

TEST_F(ScopeCtrlTest, SubclassingMakesTheButtonOwnerDrawnAndCreateMakesTheScopeOnce) {
    Subclass();
    // The template asks for BS_PUSHBUTTON, so the owner drawn type found here can only have been
    // set while subclassing. BS_TYPEMASK leaves the other style bits out of the comparison.
    EXPECT_EQ(ctrl->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(ctrl->DasScope(), nullptr);
    ctrl->Create(CRect(0, 0, 400, 250));
    CnScope* scope = ctrl->DasScope();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Parent(), ctrl.get());
    EXPECT_EQ(scope->ParentView(), nullptr);  // no view: nothing posted
    EXPECT_TRUE(scope->StatischeKurven());
    EXPECT_TRUE(scope->ReduzierteForm);
    EXPECT_EQ(scope->GesamtRect, CRect(0, 0, 400, 250));
    // The handle is kept besides the scope pointer: an unchanged pointer alone would not show
    // whether the panes window had been made anew.
    HWND const panes = scope->PanesWindow()->GetSafeHwnd();

    // A second call with another rectangle must change nothing: the same scope, the same panes
    // window and still 400 by 250.
    ctrl->Create(CRect(5, 5, 100, 100));
    EXPECT_EQ(ctrl->DasScope(), scope);
    EXPECT_EQ(scope->GesamtRect, CRect(0, 0, 400, 250));
    EXPECT_EQ(scope->PanesWindow()->GetSafeHwnd(), panes);
}

TEST_F(ScopeCtrlTest, TheFullLayoutWhenAskedBeforeCreate) {
    Subclass();
    // The layout choice is read when the scope is made, so it has to come before Create. Without
    // this call the scope takes the reduced form, as the first test shows.
    ctrl->ReduzierteFormLayout(false);
    ctrl->Create(CRect(0, 0, 400, 250));
    EXPECT_FALSE(ctrl->DasScope()->ReduzierteForm);
    EXPECT_EQ(ctrl->DasScope()->XSkalaHoehe, 40);
    // Too late once the scope exists.
    ctrl->ReduzierteFormLayout(true);
    EXPECT_FALSE(ctrl->DasScope()->ReduzierteForm);
}

TEST_F(ScopeCtrlTest, PreparationsForSpectraAndTracks) {
    Subclass();
    // Without a scope both calls return quietly, and they must not create one as a side effect.
    ctrl->VorbereitenFuerSpektren();  // no scope yet: nothing
    ctrl->VorbereitenFuerTracks();
    EXPECT_EQ(ctrl->DasScope(), nullptr);
    ctrl->Create(CRect(0, 0, 400, 250));
    CnScope& scope = *ctrl->DasScope();
    // Tracks come before spectra on purpose: the flags are true first, so the false values after
    // the second call prove a reset and not just untouched defaults.
    ctrl->VorbereitenFuerTracks();
    EXPECT_TRUE(scope.YZoomZentriert);
    EXPECT_TRUE(scope.YAutoscaleImmerMitNull());
    EXPECT_FALSE(scope.AbsXAchseMoeglich);
    EXPECT_EQ(scope.PopupMenueFunktion, 1);
    ctrl->VorbereitenFuerSpektren();
    EXPECT_FALSE(scope.YZoomZentriert);
    EXPECT_FALSE(scope.YAutoscaleImmerMitNull());
}

TEST_F(ScopeCtrlTest, TheDrawingHookAndSizeChangesLayTheScopeOut) {
    Subclass();
    ctrl->Create(CRect(0, 0, 400, 250));
    // A hand-made message in place of a real paint. It goes to the dialog because an owner drawn
    // button notifies its parent, and the control gets it from there. The rectangle of 300 by 200
    // differs from the created 400 by 250, so the new layout must come from this message.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 77;
    item.hwndItem = ctrl->GetSafeHwnd();
    item.rcItem = CRect(0, 0, 300, 200);
    dialog.SendMessage(WM_DRAWITEM, 77, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(ctrl->DasScope()->GesamtRect, CRect(0, 0, 300, 200));
    // Only the size counts for the layout: the position 20, 10 does not appear in the rectangle,
    // which starts at 0, 0.
    ctrl->MoveWindow(20, 10, 350, 220);
    EXPECT_EQ(ctrl->DasScope()->GesamtRect, CRect(0, 0, 350, 220));
}

TEST_F(ScopeCtrlTest, CurveOperationsAndWheelReachTheScope) {
    Subclass();
    ctrl->Create(CRect(0, 0, 400, 250));
    CTestItem a(0, 100, 0, 12), b(0, 100, -5, 5);
    int const first = ctrl->NeueKurveAnmelden(&a, false, 2, 0, 0);
    // The third argument comes back as the colour and the fourth as the pane. The returned number
    // is the key by which the later calls find the curve.
    int const second = ctrl->NeueKurveAnmelden(&b, false, 4, 1, 0);
    EXPECT_EQ(ctrl->KurvenFarbe(second), 4);
    EXPECT_EQ(ctrl->KurvenPane(second), 1);
    ctrl->KurvenFarbeSetzen(second, 6);
    ctrl->KurveAusblenden(first, true);
    EXPECT_EQ(ctrl->KurvenFarbe(second), 6);
    EXPECT_TRUE(ctrl->KurveIstAusgeblendet(first));
    ctrl->KurveAbmelden(second);
    EXPECT_EQ(ctrl->DasScope()->FindeKurve(second), nullptr);
    // The second curve is gone by now, so the first one is shown again to give the autoscale a
    // visible curve.
    ctrl->KurveAusblenden(first, false);
    ctrl->Autoscale(7);
    ASSERT_EQ(ctrl->DasScope()->XSkalaMin, 0);
    // Delta 0 counts as towards the user: Ctrl + Shift zooms x out.
    EXPECT_TRUE(ctrl->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL | MK_SHIFT, 0), 0));
    // The mantissa is 1 after the autoscale, and one step outwards makes it 1.5. Home brings back
    // the 1.
    EXPECT_EQ(ctrl->DasScope()->XMantisse, 1.5);
    ctrl->SendMessage(WM_KEYUP, 36);  // Home: autoscale
    EXPECT_EQ(ctrl->DasScope()->XMantisse, 1);
    ctrl->AlleKurvenAbmelden();
    EXPECT_TRUE(ctrl->DasScope()->DieKurvenListe().IsEmpty());
}

TEST_F(ScopeCtrlTest, MouseInputIsPassedToTheScopeWindows) {
    Subclass();
    ctrl->Create(CRect(0, 0, 400, 250));
    MouseWitness pane;
    ASSERT_TRUE(pane.Make(ctrl->DasScope()->PanesWindow(), 901));
    // A point in the control's client area, turned into screen coordinates for the comparison
    // below.
    CPoint screen(200, 100);
    ctrl->ClientToScreen(&screen);
    // Gives the position of the first message of a kind, or -1 if none came, so that a lost
    // message fails the comparison instead of reading from an empty list.
    auto lParamOf = [&pane](UINT message) { return pane.Seen(message).empty() ? -1 : pane.Seen(message)[0].second; };
    ctrl->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 100));
    ctrl->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
    // The panes answer a right click with their context menu: nobody chooses here.
    platform::ui::SetUnattended(true);
    ctrl->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 100));
    platform::ui::SetUnattended(false);
    // Two conventions must be kept apart: move and button-up arrive in screen coordinates, while
    // the right press keeps the client coordinates it was sent with.
    EXPECT_EQ(lParamOf(WM_MOUSEMOVE), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(lParamOf(WM_LBUTTONUP), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(lParamOf(WM_RBUTTONDOWN), MAKELPARAM(200, 100));
}

TEST_F(ScopeCtrlTest, TheScopeEndsWithTheWindow) {
    Subclass();
    ctrl->Create(CRect(0, 0, 400, 250));
    CWnd* panes = ctrl->DasScope()->PanesWindow();
    // The handle is copied before the window goes, because afterwards there is no scope left to
    // ask for it.
    HWND const panesHwnd = panes->GetSafeHwnd();
    ctrl->DestroyWindow();
    EXPECT_EQ(ctrl->DasScope(), nullptr);
    EXPECT_FALSE(::IsWindow(panesHwnd));
    // A control destroyed with its scope still there.
    ctrl = std::make_unique<CnScopeCtrl>();
    // This overload makes the button window itself, already owner drawn and without subclassing.
    // The one with only a rectangle, in the next line, makes the scope.
    ASSERT_TRUE(ctrl->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 200, 100), &dialog, 78));
    ctrl->Create(CRect(0, 0, 200, 100));
    HWND const second = ctrl->DasScope()->PanesWindow()->GetSafeHwnd();
    // Here the destructor has to end the scope and its windows, as no DestroyWindow came before
    // it.
    ctrl.reset();
    EXPECT_FALSE(::IsWindow(second));
}

}  // namespace

namespace {

TEST_F(ScopeCtrlTest, RealInputReachesTheScopeAndItsWindows) {
    Subclass();
    ctrl->Create(CRect(0, 0, 400, 250));
    CTestItem a(0, 100, 0, 12);
    ctrl->NeueKurveAnmelden(&a, false, 2, 0, 0);
    ctrl->Autoscale(7);
    // One notch of 120 without keys zooms y, which moves the lower bound to 2. Home must then
    // return it to 0.
    ctrl->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ASSERT_EQ(ctrl->DasScope()->YSkalaMin, 2);
    platform::ui::SendKey(ctrl->GetSafeHwnd(), VK_HOME);
    EXPECT_EQ(ctrl->DasScope()->YSkalaMin, 0);

    MouseWitness pane;
    ASSERT_TRUE(pane.Make(ctrl->DasScope()->PanesWindow(), 901));
    CPoint screen(8, 240);
    ctrl->ClientToScreen(&screen);
    platform::ui::SendMouseMove(ctrl->GetSafeHwnd(), 8, 240);
    platform::ui::SendClick(ctrl->GetSafeHwnd(), 8, 240);
    // Messages still waiting are handled before the witness is read.
    platform::ui::PumpPending();
    ASSERT_FALSE(pane.Seen(WM_MOUSEMOVE).empty());
    // The last move is compared because the click may bring moves of its own, whereas the
    // button-up must come exactly once.
    EXPECT_EQ(pane.Seen(WM_MOUSEMOVE).back().second, MAKELPARAM(screen.x, screen.y));
    ASSERT_EQ(pane.Seen(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(pane.Seen(WM_LBUTTONUP)[0].second, MAKELPARAM(screen.x, screen.y));
    // The press itself is not passed on. The control keeps it and holds the focus afterwards,
    // which the keyboard input needs.
    EXPECT_TRUE(pane.Seen(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(CWnd::GetFocus(), ctrl.get());
}

}  // namespace
