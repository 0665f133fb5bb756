// The touch panel of a pane on Qt's offscreen platform: check values taken from the scope and
// the pane, each button's effect, the owner's ban on the absolute x axis and the buttons that
// close the panel.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/TouchPaneDlg.h"

#include "platform/ui/MFCButton.h"

#include <gtest/gtest.h>

namespace {

// The using declaration makes the setter public, so that a test can switch the global y axis
// directly.
class TouchTestScope : public CnScope {
public:
    using CnScope::GlobaleYAchseSetzen;
};

// A panel opened modelessly for the pane, so that the test can click.
struct Panel {
    // A failed creation is only noted in created; a test has to assert it before it touches a
    // button.
    explicit Panel(CnScopeWndBase* pane) : dialog(pane) {
        created = dialog.Create(CnTouchPaneDlg::IDD, pane);
        if (created)
            dialog.ShowWindow(SW_SHOW);
    }
    // The window has to go before the dialog member is destroyed; the handle is tested because the
    // window may not exist, for instance after a failed creation.
    ~Panel() {
        if (dialog.GetSafeHwnd())
            dialog.DestroyWindow();
    }
    // The cast is unchecked, so the id must belong to a CMFCButton of the created dialog.
    CMFCButton& Button(UINT id) { return *static_cast<CMFCButton*>(dialog.GetDlgItem(static_cast<int>(id))); }
    void Click(UINT id) { Button(id).Click(); }

    CnTouchPaneDlg dialog;
    BOOL created = FALSE;
};

// The timer callback takes no user data, so the dialog and the button to click reach it through
// these two globals. Both must be set before the timer starts.
CnTouchPaneDlg* g_modal = nullptr;
UINT g_modalClick = 0;

// Runs inside the modal loop, where the test itself is blocked in Run. The timer is killed first,
// which makes it a single shot: the click can end the dialog, and no further tick should follow.
void CALLBACK ClickModal(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(hwnd, id);
    if (g_modal && g_modal->GetSafeHwnd())
        static_cast<CButton*>(g_modal->GetDlgItem(static_cast<int>(g_modalClick)))->Click();
}

}  // namespace

TEST(TouchPane, ChecksFollowTheScopeAndThePane) {
    ScopeHost host;
    TouchTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CTestItem a(0, 100, 0, 12), b(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&a, false, 2, 0, 0);
    // The second curve goes to pane 1, which gives the panel a pane whose state can differ from
    // that of pane 0.
    scope.NeueKurveAnmelden(&b, false, 3, 1, 0);
    // These settings come before the panel is created, because the first checks below expect it to
    // open with them.
    scope.TreppenDarstellung(true);
    scope.PaneZuSpektrogramm(0, true);
    scope.DoppeltippAutoscale = false;
    scope.GlobaleYAchseSetzen(false);

    Panel panel(scope.PaneWindow(1));
    ASSERT_TRUE(panel.created);
    EXPECT_EQ(1, panel.dialog.Treppen());
    EXPECT_EQ(0, panel.dialog.Spectrogram());  // pane 1's, not pane 0's
    EXPECT_EQ(0, panel.dialog.DoppeltippAutoscale());
    EXPECT_EQ(0, panel.dialog.GlobaleYAchse());
    EXPECT_EQ(BST_CHECKED, panel.Button(CnTouchPaneDlg::IdSteps).GetCheck());
    EXPECT_EQ(BST_UNCHECKED, panel.Button(CnTouchPaneDlg::IdSpectrogram).GetCheck());
    EXPECT_NE(nullptr, panel.Button(CnTouchPaneDlg::IdSteps).GetImage());
    EXPECT_NE(nullptr, panel.Button(CnTouchPaneDlg::IdSteps).GetCheckedImage());

    panel.Click(CnTouchPaneDlg::IdSteps);  // off at once
    EXPECT_EQ(0, scope.Treppen);
    panel.Click(CnTouchPaneDlg::IdSpectrogram);
    EXPECT_TRUE(scope.PaneWindow(1)->IsSpectrogramRunning());
    EXPECT_TRUE(scope.RunningSpectrogram[1]);
    EXPECT_EQ(1, panel.dialog.Spectrogram());
    EXPECT_EQ(BST_CHECKED, panel.Button(CnTouchPaneDlg::IdSpectrogram).GetCheck());
    panel.Click(CnTouchPaneDlg::IdGlobalY);
    EXPECT_TRUE(scope.GlobaleYAchse);
    panel.Click(CnTouchPaneDlg::IdDoubleTap);
    EXPECT_TRUE(scope.DoppeltippAutoscale);
    panel.Click(CnTouchPaneDlg::IdFreeze);
    EXPECT_TRUE(scope.Eingefroren);
    panel.Click(CnTouchPaneDlg::IdAbsX);
    EXPECT_TRUE(scope.AbsoluteXAchse);

    // Narrows x to 20 to 60, so that the autoscale click has to bring back the full 0 to 100 of
    // both items.
    scope.SkalierungSetzen(1, 20, 60);
    panel.Click(CnTouchPaneDlg::IdAutoscale);  // all axes; the panel stays
    EXPECT_EQ(0.0, scope.XSkalaMin);
    EXPECT_EQ(100.0, scope.XSkalaMax);
    EXPECT_TRUE(panel.dialog.IsWindowVisible());
}

TEST(TouchPane, OwnerBanKeepsTheAbsoluteXAxis) {
    ScopeHost host;
    TouchTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    // The ban is set before the panel opens, since the button is expected to be disabled from the
    // start.
    scope.BesitzerAbsXAchseMoeglich(false);
    Panel panel(scope.PaneWindow(0));
    ASSERT_TRUE(panel.created);
    EXPECT_FALSE(panel.Button(CnTouchPaneDlg::IdAbsX).IsWindowEnabled());
    // Even a click that reaches the panel leaves the axis as it is.
    panel.dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CnTouchPaneDlg::IdAbsX, BN_CLICKED),
                             reinterpret_cast<LPARAM>(panel.Button(CnTouchPaneDlg::IdAbsX).GetSafeHwnd()));
    EXPECT_FALSE(scope.AbsoluteXAchse);
    EXPECT_EQ(BST_UNCHECKED, panel.Button(CnTouchPaneDlg::IdAbsX).GetCheck());
}

TEST(TouchPane, SavingAndRestoringTheScalingCloseThePanel) {
    ScopeHost host;
    TouchTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    scope.SkalierungSetzen(1, 20, 60);
    struct Case {
        UINT Button;
        // Before is the lower x limit set ahead of the click, After the one expected once the
        // panel has closed. Remembering at 20 leaves 20; restoring from 0 returns to the 20 stored
        // by the first case, so the order of the cases matters.
        double Before, After;
    } const cases[] = {{CnTouchPaneDlg::IdRememberScale, 20, 20}, {CnTouchPaneDlg::IdRestore, 0, 20}};
    for (const Case& c : cases) {
        scope.SkalierungSetzen(1, c.Before, c.Before + 40);
        CnTouchPaneDlg dialog(scope.PaneWindow(0));
        g_modal = &dialog;
        g_modalClick = c.Button;
        // Run does not return until the dialog closes, so the click must be scheduled beforehand.
        host.frame.SetTimer(77, 20, ClickModal);
        const HINSTANCE resources = AfxGetResourceHandle();
        EXPECT_EQ(IDOK, dialog.Run()) << c.Button;
        EXPECT_EQ(resources, AfxGetResourceHandle());  // restored
        EXPECT_EQ(c.After, scope.XSkalaMin) << c.Button;
        EXPECT_TRUE(scope.SkalierungGemerkt);
    }
    // Each dialog lived only for one pass of the loop, so the pointer is cleared to keep the
    // callback from reaching a destroyed object.
    g_modal = nullptr;
}
