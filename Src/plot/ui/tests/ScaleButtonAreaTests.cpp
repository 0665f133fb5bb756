// The button box of a scope on Qt's offscreen platform: the grid of the normal, legend-less and
// reduced layouts, the pressed states, the owner's menu item and the commands.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/ScaleButtonArea.h"
#include "plot/ui/Scope.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"

#include <gtest/gtest.h>

namespace {

using B = CnScaleButtonArea;

// The using-declaration makes LegendeZeigen public, so a test can switch the legend on the scope
// itself as well as through the Legend button.
class ButtonTestScope : public CnScope {
public:
    using CnScope::LegendeZeigen;
};

// GetWindowRect answers in screen coordinates. Converting them with the parent's ScreenToClient
// gives the same client coordinates that Cell computes, so the two rectangles compare directly.
// The child must have a parent, because GetParent is dereferenced unchecked.
CRect InParent(CWnd& child) {
    CRect r;
    child.GetWindowRect(&r);
    child.GetParent()->ScreenToClient(&r);
    return r;
}

// Grid cell (column leftwards, row upwards) of the box of a 500 x 340 scope: the anchor's
// bottom-right corner lies at (y area width - 4, 40 - 4).
CRect Cell(int yAreaWidth, int column, int row) {
    // Buttons are 20 x 17. The column step of 21 leaves one pixel between neighbours, while the
    // row step of 17 lets the rows touch. Cell(110, 1, 1) gives right = 110 - 4 - 21 = 85 and
    // bottom = 36 - 17 = 19, hence (65, 2, 85, 19).
    const int right = yAreaWidth - 4 - column * 21, bottom = 36 - row * 17;
    return CRect(right - 20, bottom - 17, right, bottom);
}

// Asks the tooltip control for the text registered for the button, so no tip has to appear on
// screen first.
CString Tip(B& area, B::Knopf n) {
    CString text;
    area.Tooltip().GetText(text, &area.Button(n));
    return text;
}

}  // namespace

TEST(ScaleButtonArea, LayoutsPlaceTheButtonsInTheirCells) {
    ScopeHost host;
    ButtonTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    B& area = *scope.ButtonArea();
    EXPECT_EQ(400, area.GetDlgCtrlID());
    struct Place {
        B::Knopf K;
        int Column, Row;
    } const normal[] = {{B::Settings, 0, 0},  {B::Options, 1, 0},     {B::SetScale, 2, 0},  {B::SkalaMerken, 3, 0},
                        {B::Autoscale, 3, 1}, {B::FreezeFrame, 2, 1}, {B::CurveData, 1, 1}, {B::Legend, 0, 1}};
    for (const Place& p : normal) {
        EXPECT_TRUE(area.Button(p.K).IsWindowVisible()) << p.K;
        EXPECT_EQ(Cell(110, p.Column, p.Row), InParent(area.Button(p.K))) << p.K;
        // The control id is 501 plus the enum value, so reordering Knopf also changes the ids of
        // the buttons.
        EXPECT_EQ(static_cast<int>(501 + p.K), area.Button(p.K).GetDlgCtrlID());
        EXPECT_NE(nullptr, area.Button(p.K).GetIcon()) << p.K;
    }

    scope.LegendeZeigen(false);
    // The y area is now 55 wide, which has room for two columns. Column 2 would start at 55 - 4 -
    // 42 - 20 = -11, outside the box.
    const Place fourButtons[] = {{B::Settings, 0, 0}, {B::Options, 1, 0}, {B::Autoscale, 1, 1}, {B::Legend, 0, 1}};
    for (const Place& p : fourButtons) {
        EXPECT_TRUE(area.Button(p.K).IsWindowVisible()) << p.K;
        EXPECT_EQ(Cell(55, p.Column, p.Row), InParent(area.Button(p.K))) << p.K;
    }
    for (B::Knopf k : {B::CurveData, B::FreezeFrame, B::SkalaMerken, B::SetScale})
        EXPECT_FALSE(area.Button(k).IsWindowVisible()) << k;
    // The legend was switched off by a direct call, not by a click, so the scope itself must have
    // released this button.
    EXPECT_EQ(BST_UNCHECKED, area.Button(B::Legend).GetCheck());

    // Reduced: one autoscale button in the corner; the pressed states stay as they were.
    scope.Eingefroren = true;
    // Eingefroren was set as a bare field, without Einfrieren. FreezeFrame therefore still reads
    // unchecked below, which shows that this layout change does not refresh the pressed states.
    scope.ReduzierteFormLayout(true);
    scope.OnSize(scope.GesamtRect);
    for (int k = 0; k < B::ButtonCount; ++k)
        EXPECT_EQ(k == B::Autoscale, area.Button(static_cast<B::Knopf>(k)).IsWindowVisible() != FALSE) << k;
    // Works out to (23, 11, 43, 28): the same 20 x 17 button, two pixels from the corner of a 45 x
    // 30 box.
    const CRect corner(45 - 2 - 20, 30 - 2 - 17, 45 - 2, 30 - 2);
    EXPECT_EQ(corner, InParent(area.Button(B::Autoscale)));
    EXPECT_EQ(BST_UNCHECKED, area.Button(B::FreezeFrame).GetCheck());
}

TEST(ScaleButtonArea, PressedStatesFollowTheScope) {
    ScopeHost host;
    ButtonTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CTestItem item(0, 100, 0, 12);
    scope.NeueKurveAnmelden(&item, false, 2, 0, 0);
    B& area = *scope.ButtonArea();
    EXPECT_EQ(BST_CHECKED, area.Button(B::Legend).GetCheck());
    EXPECT_FALSE(area.Button(B::SetScale).IsWindowEnabled());

    // Settings and Options both stand for the one property sheet, so opening it from either
    // presses both, and a second click closes it and releases them.
    area.Button(B::Settings).Click();  // the sheet on its curve page
    EXPECT_TRUE(scope.Options()->IstSichtbar());
    EXPECT_EQ(BST_CHECKED, area.Button(B::Settings).GetCheck());
    EXPECT_EQ(BST_CHECKED, area.Button(B::Options).GetCheck());
    area.Button(B::Settings).Click();
    EXPECT_FALSE(scope.Options()->IstSichtbar());
    EXPECT_EQ(BST_UNCHECKED, area.Button(B::Options).GetCheck());
    // The same sheet opened through Options starts on the scaling page.
    area.Button(B::Options).Click();
    EXPECT_EQ(CnScopePropertySheet::PageScaling, scope.Options()->ActivePage());
    EXPECT_EQ(CString(L"Scope options"), Tip(area, B::Options));

    area.Button(B::FreezeFrame).Click();  // inverted directly
    EXPECT_TRUE(scope.Eingefroren);
    area.Button(B::FreezeFrame).Click();
    EXPECT_FALSE(scope.Eingefroren);
    // Unlike writing the field, Einfrieren also updates the button, so no refresh is needed before
    // reading it.
    scope.Einfrieren(true);
    EXPECT_EQ(BST_CHECKED, area.Button(B::FreezeFrame).GetCheck());

    area.Button(B::CurveData).Click();
    EXPECT_TRUE(scope.Cursor().IsDialogVisible());
    // The state is refreshed explicitly before CurveData is read, so the check does not depend on
    // the dialog updating the button when it opens.
    area.ZustandAktualisieren();
    EXPECT_EQ(BST_CHECKED, area.Button(B::CurveData).GetCheck());

    // Recall stays disabled until a scaling was remembered.
    scope.SkalierungSetzen(1, 20, 60);
    // Remembers 20 to 60 for x. The next call moves x to 0 to 10, so finding 20 again after
    // SetScale can only come from the remembered scaling.
    area.Button(B::SkalaMerken).Click();
    EXPECT_TRUE(area.Button(B::SetScale).IsWindowEnabled());
    scope.SkalierungSetzen(1, 0, 10);
    area.Button(B::SetScale).Click();
    EXPECT_EQ(20.0, scope.XSkalaMin);
    // Autoscale returns to the ranges the test item was built with, 0 to 100 in x and 0 to 12 in
    // y.
    area.Button(B::Autoscale).Click();  // all axes
    EXPECT_EQ(0.0, scope.XSkalaMin);
    EXPECT_EQ(100.0, scope.XSkalaMax);
    EXPECT_EQ(12.0, scope.YSkalaMax);

    // The click goes through the same change as LegendeZeigen(false): the box falls back to the
    // layout that has no CurveData button.
    area.Button(B::Legend).Click();
    EXPECT_FALSE(scope.LegendeSichtbar);
    EXPECT_FALSE(area.Button(B::CurveData).IsWindowVisible());
}

TEST(ScaleButtonArea, OwnerMenuFunctionTakesTheOptionsButton) {
    ScopeHost host;
    ButtonTestScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    B& area = *scope.ButtonArea();
    int called = 0;
    // Once set, the owner's function replaces the button's usual action: a click runs it once and
    // leaves the sheet closed, and the tooltip shows the owner's text.
    scope.BesitzerMenuepunktSetzen([&] { ++called; }, L"Back to the list");
    EXPECT_EQ(CString(L"Back to the list"), Tip(area, B::Options));
    area.Button(B::Options).Click();
    EXPECT_EQ(1, called);
    EXPECT_FALSE(scope.Options()->IstSichtbar());
    EXPECT_EQ(BST_UNCHECKED, area.Button(B::Options).GetCheck());
    scope.OptionenDialogZeigen();  // the sheet open: the options button still released
    EXPECT_EQ(BST_UNCHECKED, area.Button(B::Options).GetCheck());
    EXPECT_EQ(BST_CHECKED, area.Button(B::Settings).GetCheck());
}
