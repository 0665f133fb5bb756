// The pane window on Qt's offscreen platform: transforms, the hit test, cursor lines placed and
// dragged, curve points dragged and edited, the context menus and the point commands. Mouse
// messages reach the pane as the host forwards them: in screen coordinates.

#include "ScopeHost.h"
#include "plot/ui/PunktKoordinatenDialog.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopeImages.h"
#include "plot/ui/ScopePane.h"
#include "plot/ui/TouchPaneDlg.h"

#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class PaneTestScope : public CnScope {
public:
    using CnScope::CursorbewegungMelden;
};

// A pane of the scope's pane 0 whose point dialog is answered by the test.
class TestPane : public CnScopeWnd9 {
public:
    TestPane() : CnScopeWnd9(0) { Direct3DVerwenden(false); }
    using CnScopeWndBase::CursorLine;
    using CnScopeWndBase::CursorPoint;
    using CnScopeWndBase::CursorPointShift;

    std::function<INT_PTR(CnPunktKoordinatenDialog&)> answer;
    int dialogs = 0;

protected:
    INT_PTR RunPointDialog(CnPunktKoordinatenDialog& dialog) override {
        ++dialogs;
        return answer ? answer(dialog) : IDCANCEL;
    }
};

constexpr UINT kEdited = CnScopeWndBase::kCurveEditedMessage;

// A scope in a recording view with one test pane of 200 x 100 plot pixels over x 0 ... 100 and
// y 0 ... 10 (2 pixels per x unit, 10 per y unit).
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
        ASSERT_TRUE(pane.Erzeugen(&scope, scope.PanesWindow()));
        pane.PaneZeigen(true);
        Ranges(0, 100, 0, 10);
        pane.PaneRechteckSetzen(CRect(5, 5, 207, 107));
        host.Messages();
    }

    void Ranges(double x0, double x1, double y0, double y1) {
        scope.XSkalaMin = x0;
        scope.XSkalaMax = x1;
        scope.PaneYSkalaMin[0] = y0;
        scope.PaneYSkalaMax[0] = y1;
        pane.SkalierungAktualisieren();
    }

    // The message as the host forwards it: the client point in screen coordinates.
    void Forward(UINT message, UINT flags, int x, int y) {
        CPoint p(x, y);
        pane.ClientToScreen(&p);
        ::SendMessage(pane.m_hWnd, message, flags, MAKELPARAM(p.x, p.y));
    }

    int Vector(std::vector<float> const& values, float x0, float step) {
        auto* v = new CVisDataVector;
        v->CopyCurve(values.data(), static_cast<unsigned>(values.size()), x0, step);
        items.emplace_back(v);
        return scope.NeueKurveAnmelden(v, false, 2, 0, 0);
    }

    int Polygon(std::vector<std::pair<float, float>> const& points) {
        auto* p = new CVisDataPolygon;
        p->StartPolygon(static_cast<unsigned>(points.size()));
        for (auto const& [x, y] : points)
            p->AddPoint(x, y);
        p->PolygonCompleted(1);
        items.emplace_back(p);
        return scope.NeueKurveAnmelden(p, false, 3, 0, 0);
    }

    CVisDataPolygon& PolygonOf(int number) { return *static_cast<CVisDataPolygon*>(scope.FindeKurve(number)->Daten); }
    CVisDataVector& VectorOf(int number) { return *static_cast<CVisDataVector*>(scope.FindeKurve(number)->Daten); }

    std::vector<ScopeMessage> Edited() {
        std::vector<ScopeMessage> edited;
        for (ScopeMessage const& m : host.Messages())
            if (std::get<0>(m) == kEdited)
                edited.push_back(m);
        return edited;
    }

    ScopeHost host;
    std::vector<std::unique_ptr<CVisDataItem>> items;
    PaneTestScope scope;
    TestPane pane;
};

}  // namespace

TEST_F(PaneTest, TransformsFollowTheRangesAndTheRectangle) {
    EXPECT_EQ(200, pane.PlotWidth());
    EXPECT_EQ(100, pane.PlotHeight());
    EXPECT_DOUBLE_EQ(2.0, pane.XFactor());
    EXPECT_DOUBLE_EQ(10.0, pane.YFactor());
    EXPECT_DOUBLE_EQ(0.5, pane.XOffset());
    EXPECT_DOUBLE_EQ(0.5, pane.YOffset());
    struct Case {
        float X, Y;
        int Px, Py;
    } const cases[] = {{0, 0, 0, 100}, {25, 5, 50, 50}, {100, 10, 200, 0}, {24.8f, 2.44f, 50, 76}};
    for (Case const& c : cases) {
        EXPECT_EQ(c.Px, pane.PixelX(c.X)) << c.X;
        EXPECT_EQ(c.Py, pane.PixelY(c.Y)) << c.Y;
    }
    float x = 0, y = 0;
    pane.PixelZuWert(50, 20, x, y);
    EXPECT_FLOAT_EQ(25.f, x);
    EXPECT_FLOAT_EQ(8.f, y);
    pane.WertDifferenz(10, 10, x, y);
    EXPECT_FLOAT_EQ(5.f, x);
    EXPECT_FLOAT_EQ(1.f, y);

    // Scrolling keeps the factors and moves the offsets.
    scope.XSkalaMin = 50;
    scope.XSkalaMax = 200;
    pane.VerschiebungAktualisieren();
    EXPECT_DOUBLE_EQ(2.0, pane.XFactor());
    EXPECT_DOUBLE_EQ(-99.5, pane.XOffset());
    EXPECT_EQ(0, pane.PixelX(50));

    // A rectangle of 1 x 100 moves the window but keeps the plot size and scales.
    Ranges(0, 100, 0, 10);
    pane.PaneRechteckSetzen(CRect(5, 5, 6, 105));
    CRect window;
    pane.GetWindowRect(&window);
    EXPECT_EQ(1, window.Width());
    EXPECT_EQ(200, pane.PlotWidth());
    EXPECT_EQ(100, pane.PlotHeight());
    EXPECT_DOUBLE_EQ(2.0, pane.XFactor());
}

TEST_F(PaneTest, AnEmptyRangeGivesScaleOne) {
    struct Case {
        double X0, X1, Y0, Y1, XFac, YFac;
    } const cases[] = {
        {5, 5, 0, 10, 1.0, 10.0},
        {0, 100, 3, 3, 2.0, 1.0},
        {7, 7, -2, -2, 1.0, 1.0},
    };
    for (Case const& c : cases) {
        Ranges(c.X0, c.X1, c.Y0, c.Y1);
        EXPECT_DOUBLE_EQ(c.XFac, pane.XFactor()) << c.X0;
        EXPECT_DOUBLE_EQ(c.YFac, pane.YFactor()) << c.Y0;
        auto const [dx, dy] = pane.PixelAufloesung();
        EXPECT_FLOAT_EQ(static_cast<float>(1 / c.XFac), dx);
        EXPECT_FLOAT_EQ(static_cast<float>(1 / c.YFac), dy);
        EXPECT_EQ(0, pane.PixelX(static_cast<float>(c.X0)));
    }
    // The geometry step: an empty x range in a new rectangle.
    Ranges(4, 4, 0, 10);
    pane.PaneRechteckSetzen(CRect(5, 5, 107, 57));
    EXPECT_DOUBLE_EQ(1.0, pane.XFactor());
    EXPECT_DOUBLE_EQ(5.0, pane.YFactor());
}

TEST_F(PaneTest, HitTestPrefersTheFirstOfEqualCurvesAndChecksPlausibility) {
    const int a = Vector(std::vector<float>(100, 5.f), 0, 1);
    const int b = Vector(std::vector<float>(100, 5.f), 0, 1);
    CnScopeCurveList::Position pos = nullptr;
    const CnScopeCurve* first = scope.DieKurvenListe().FirstVisibleCurve(0, pos);
    ASSERT_NE(nullptr, first);
    double distance = 0;
    EXPECT_EQ(first, pane.KurveSuchen(40, 5.2f, distance, nullptr, false)) << "a tie: the earlier curve";
    const int later = first->Id == a ? b : a;
    // The later curve strictly nearer wins.
    VectorOf(later).SetAt(40, 5.1f);
    VectorOf(later).SetAt(41, 5.1f);
    EXPECT_EQ(later, pane.KurveSuchen(40.2f, 5.15f, distance, nullptr, false)->Id);

    // Too far for the plausibility rule (5 % of the diagonal of 100 x 10) unless unchecked.
    EXPECT_EQ(nullptr, pane.KurveSuchen(40, 11, distance, nullptr, false));
    EXPECT_NE(nullptr, pane.KurveSuchen(40, 11, distance, nullptr, true));
    // Background curves are not found.
    VectorOf(a).SetDisplayMode(CVisDataItem::dmBackground);
    VectorOf(b).SetDisplayMode(CVisDataItem::dmBackground);
    EXPECT_EQ(nullptr, pane.KurveSuchen(40, 5, distance, nullptr, true));
    EXPECT_DOUBLE_EQ(1.0, distance);

    // A polygon point: the value within a tenth of the y range.
    const int p = Polygon({{10, 2}, {50, 5}, {90, 2}});
    unsigned index = 99;
    const CnScopeCurve* hit = pane.KurveSuchen(50, 5.5f, distance, &index, false);
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ(p, hit->Id);
    EXPECT_EQ(1u, index);
    EXPECT_EQ(nullptr, pane.KurveSuchen(50, 6.5f, distance, &index, false));
}

TEST_F(PaneTest, CtrlRightClickRemovesANearCursorAndPlacesTheOther) {
    scope.CursorbewegungMelden(true);
    scope.SetCursorPos(0, 50, true);  // pixel 100
    float x = 0;
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 102, 40);
    EXPECT_FALSE(scope.GetCursorPos(0, x)) << "2 pixels away: removed";
    EXPECT_EQ(ScopeMessage(CnScope::kCursorMessage, 0, 0), host.Messages().back());

    scope.SetCursorPos(0, 50, true);
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 103, 40);
    EXPECT_TRUE(scope.GetCursorPos(0, x));
    EXPECT_FLOAT_EQ(50.f, x);
    ASSERT_TRUE(scope.GetCursorPos(1, x)) << "3 pixels away: cursor 2 placed";
    EXPECT_FLOAT_EQ(51.5f, x);
    EXPECT_EQ(ScopeMessage(CnScope::kCursorMessage, 1, 1), host.Messages().back());

    // Near cursor 2 only: cursor 2 goes.
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 104, 40);
    EXPECT_FALSE(scope.GetCursorPos(1, x));
    // Without cursor 1, cursor 1 is placed.
    scope.SetCursorPos(0, 0, false);
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 20, 40);
    ASSERT_TRUE(scope.GetCursorPos(0, x));
    EXPECT_FLOAT_EQ(10.f, x);
    // Shift too: both removed.
    scope.SetCursorPos(1, 70, true);
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL | MK_SHIFT, 150, 40);
    EXPECT_FALSE(scope.GetCursorPos(0, x));
    EXPECT_FALSE(scope.GetCursorPos(1, x));
    // Outside the pane nothing happens.
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 250, 40);
    EXPECT_FALSE(scope.GetCursorPos(0, x));
}

// The drag cursors are the library's own cursor resources, one set shared by every pane.
TEST_F(PaneTest, DragCursorsComeFromTheLibrary) {
    const struct {
        HCURSOR pane;
        UINT id;
    } cursors[] = {{pane.CursorPoint, 176}, {pane.CursorPointShift, 177}, {pane.CursorLine, 207}};
    for (const auto& c : cursors) {
        ASSERT_NE(nullptr, c.pane) << c.id;
        EXPECT_EQ(TraceonCursor(c.id), c.pane) << c.id;
    }
    EXPECT_NE(pane.CursorPoint, pane.CursorPointShift);
    EXPECT_NE(pane.CursorPoint, pane.CursorLine);
    EXPECT_NE(pane.CursorPointShift, pane.CursorLine);
    EXPECT_EQ(nullptr, TraceonCursor(9999));
}

TEST_F(PaneTest, CursorLineDragsCommitOrReturnWhenTheMouseLeaves) {
    scope.CursorbewegungMelden(true);
    scope.SetCursorPos(0, 50, true);
    Forward(WM_LBUTTONDOWN, MK_LBUTTON, 101, 40);
    EXPECT_EQ(0, pane.DraggedCursorLine());
    EXPECT_EQ(pane.CursorLine, ::GetCursor());
    Forward(WM_MOUSEMOVE, MK_LBUTTON, 140, 40);
    float x = 0;
    scope.GetCursorPos(0, x);
    EXPECT_FLOAT_EQ(70.f, x) << "the line follows the mouse";
    host.Messages();
    Forward(WM_LBUTTONUP, 0, 140, 40);
    EXPECT_EQ(-1, pane.DraggedCursorLine());
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(CnScope::kCursorMessage, 0, 1)}, host.Messages());

    // Out of the pane: the line goes back to where the drag began.
    Forward(WM_LBUTTONDOWN, MK_LBUTTON, 139, 40);
    Forward(WM_MOUSEMOVE, MK_LBUTTON, 180, 40);
    scope.GetCursorPos(0, x);
    EXPECT_FLOAT_EQ(90.f, x);
    Forward(WM_MOUSEMOVE, MK_LBUTTON, 260, 40);
    EXPECT_EQ(-1, pane.DraggedCursorLine());
    EXPECT_FALSE(pane.IsMouseInside());
    scope.GetCursorPos(0, x);
    EXPECT_FLOAT_EQ(69.5f, x);
    Forward(WM_LBUTTONUP, 0, 260, 40);
    EXPECT_TRUE(host.Messages().empty()) << "nothing committed";

    // A press away from the lines drags nothing.
    Forward(WM_LBUTTONDOWN, MK_LBUTTON, 20, 40);
    EXPECT_EQ(-1, pane.DraggedCursorLine());
}

TEST_F(PaneTest, EditDragsSnapToTheGridAndShiftMovesTheWholeCurve) {
    scope.SetEditMode(true);
    scope.SetEditGitter(1, 0.5f);
    const int p = Polygon({{10, 2.3f}, {50, 5}, {90, 2}});
    // Point (50, 5) is pixel (100, 50).
    Forward(WM_LBUTTONDOWN, MK_LBUTTON, 100, 50);
    ASSERT_TRUE(pane.IsDraggingPoint());
    EXPECT_EQ(p, pane.EditCurveNumber());
    EXPECT_EQ(1, pane.EditPointIndex());
    EXPECT_EQ(pane.CursorPoint, ::GetCursor());
    Forward(WM_MOUSEMOVE, MK_LBUTTON, 121, 37);  // 60.5, 6.3 -> 61, 6.5
    CVisDataPolygon& polygon = PolygonOf(p);
    EXPECT_FLOAT_EQ(61.f, polygon.Point(1));
    EXPECT_FLOAT_EQ(6.5f, polygon.Value(1));
    Forward(WM_LBUTTONUP, MK_SHIFT, 121, 37);
    EXPECT_FALSE(pane.IsDraggingPoint());
    EXPECT_EQ(-1, pane.EditCurveNumber());
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, p, 1)}, Edited());
    EXPECT_FLOAT_EQ(2.5f, polygon.Value(0)) << "Shift at the release snaps every value";

    // Ctrl at the release: not committed, not snapped.
    polygon.SetValue(0, 2.3f);
    Forward(WM_LBUTTONDOWN, MK_LBUTTON, 122, 35);
    ASSERT_TRUE(pane.IsDraggingPoint());
    Forward(WM_MOUSEMOVE, MK_LBUTTON, 124, 35);
    Forward(WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, 124, 35);
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, p, 0)}, Edited());
    EXPECT_FLOAT_EQ(2.3f, polygon.Value(0));
    EXPECT_FLOAT_EQ(62.f, polygon.Point(1));

    // Shift held while dragging: the whole curve moves by the snapped y steps.
    Forward(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 124, 35);
    EXPECT_EQ(pane.CursorPointShift, ::GetCursor());
    Forward(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 124, 25);  // 6.5 -> 7.5
    EXPECT_FLOAT_EQ(3.3f, polygon.Value(0));
    EXPECT_FLOAT_EQ(7.5f, polygon.Value(1));
    EXPECT_FLOAT_EQ(3.f, polygon.Value(2));
    EXPECT_FLOAT_EQ(62.f, polygon.Point(1)) << "x stays";
    // Leaving the pane ends the drag uncommitted.
    Forward(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 300, 25);
    EXPECT_FALSE(pane.IsDraggingPoint());
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, p, 0)}, Edited());

    // A vector is drawn free hand: a line from the press to the mouse.
    const int v = Vector(std::vector<float>(100, 1.f), 0, 1);
    Forward(WM_LBUTTONDOWN, MK_LBUTTON, 20, 90);  // (10, 1) on the vector
    ASSERT_TRUE(pane.IsDraggingPoint());
    EXPECT_EQ(v, pane.EditCurveNumber());
    Forward(WM_MOUSEMOVE, MK_LBUTTON, 40, 50);  // (20, 5)
    CVisDataVector& vector = VectorOf(v);
    EXPECT_FLOAT_EQ(1.f, vector[9]);
    EXPECT_FLOAT_EQ(1.f, vector[21]);
    for (unsigned i = 11; i <= 20; ++i)
        EXPECT_GT(vector[i], vector[i - 1]) << "a rising line from sample 10 to 20: " << i;
    EXPECT_GT(vector[20], 4.f);
    // The curve disappears during a drag: the drag ends uncommitted.
    scope.KurveAbmelden(v);
    Edited();
    Forward(WM_MOUSEMOVE, MK_LBUTTON, 44, 50);
    EXPECT_FALSE(pane.IsDraggingPoint());
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, v, 0)}, Edited());
}

TEST_F(PaneTest, ContextMenusFollowTheStateAtTheContextPoint) {
    scope.SetCursorPos(0, 50, true);
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL | MK_SHIFT, 101, 40);  // sets the context point only
    scope.SetCursorPos(0, 50, true);
    CMenu menu;
    CMenu* popup = nullptr;
    ASSERT_TRUE(pane.KontextMenueErstellen(menu, popup));
    ASSERT_NE(nullptr, popup);
    CString text;
    popup->GetMenuString(CnScopeWndBase::CommandCursor1, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"Remove Cursor 1"), text);
    EXPECT_TRUE(popup->GetMenuState(CnScopeWndBase::CommandCursor1, MF_BYCOMMAND) & MF_CHECKED);
    popup->GetMenuString(CnScopeWndBase::CommandCursor2, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"Place cursor 2 here\tCtrl+R.Click"), text);
    EXPECT_FALSE(popup->GetMenuState(CnScopeWndBase::CommandSpectrogram, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));

    // Static curves grey the spectrogram; a map curve greys and checks it.
    scope.HatStatischeKurven(true);
    CMenu second;
    ASSERT_TRUE(pane.KontextMenueErstellen(second, popup));
    EXPECT_EQ(UINT(MF_GRAYED),
              popup->GetMenuState(CnScopeWndBase::CommandSpectrogram, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
    pane.AttachMap(true);
    CMenu third;
    ASSERT_TRUE(pane.KontextMenueErstellen(third, popup));
    EXPECT_EQ(UINT(MF_GRAYED | MF_CHECKED),
              popup->GetMenuState(CnScopeWndBase::CommandSpectrogram, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
    pane.AttachMap(false);

    // Edit menu: none without a curve; for a vector "Set point to here" and no delete.
    scope.SetEditMode(true);
    CMenu edit;
    EXPECT_FALSE(pane.EditMenueErstellen(edit, popup));
    Vector(std::vector<float>(100, 4.f), 0, 1);
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 80, 60);  // (40, 4)
    CMenu vectorMenu;
    ASSERT_TRUE(pane.EditMenueErstellen(vectorMenu, popup));
    popup->GetMenuString(CnScopeWndBase::CommandPointHere, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"Set point to here"), text);
    EXPECT_TRUE(popup->GetMenuState(CnScopeWndBase::CommandDeletePoint, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(popup->GetMenuState(CnScopeWndBase::CommandEditPoint, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(PaneTest, PointCommandsDeleteInsertAndMovePoints) {
    scope.SetEditMode(true);
    scope.SetEditGitter(1, 0.5f);
    auto context = [&](int px, int py) { Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, px, py); };
    auto command = [&](UINT id) { ::SendMessage(pane.m_hWnd, WM_COMMAND, id, 0); };

    // Vectors: the first sample takes sample 1, the last the one before, others the mean.
    const int v = Vector({1, 2, 7}, 0, 10);  // x 0, 10, 20 of a range 0 ... 30
    CVisDataVector& vector = VectorOf(v);
    context(0, 90);
    command(CnScopeWndBase::CommandDeletePoint);
    EXPECT_EQ(std::vector<float>({2, 2, 7}), std::vector<float>(vector.FData(), vector.FData() + 3));
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, v, 1)}, Edited());
    vector.SetAt(1, 3);
    context(20, 70);
    command(CnScopeWndBase::CommandDeletePoint);
    EXPECT_FLOAT_EQ(4.5f, vector[1]);
    scope.KurveAbmelden(v);

    const int two = Vector({1, 2}, 0, 10);
    context(0, 90);
    command(CnScopeWndBase::CommandDeletePoint);
    EXPECT_FLOAT_EQ(1.f, VectorOf(two)[0]) << "two samples stay";
    EXPECT_FLOAT_EQ(2.f, VectorOf(two)[1]);
    scope.KurveAbmelden(two);
    Edited();

    // Polygons: delete, insert (snapped), move through the point dialog.
    const int p = Polygon({{10, 2}, {50, 5}, {90, 2}});
    CVisDataPolygon& polygon = PolygonOf(p);
    context(100, 50);
    command(CnScopeWndBase::CommandDeletePoint);
    ASSERT_EQ(2u, polygon.NPoints());
    EXPECT_FLOAT_EQ(90.f, polygon.Point(1));
    context(101, 77);  // (50.5, 2.3) -> (51, 2.5)
    command(CnScopeWndBase::CommandPointHere);
    ASSERT_EQ(3u, polygon.NPoints());
    EXPECT_FLOAT_EQ(51.f, polygon.Point(1));
    EXPECT_FLOAT_EQ(2.5f, polygon.Value(1));
    EXPECT_EQ((std::vector<ScopeMessage>{ScopeMessage(kEdited, p, 1), ScopeMessage(kEdited, p, 1)}), Edited());

    pane.answer = [](CnPunktKoordinatenDialog& dialog) {
        EXPECT_FLOAT_EQ(51.f, dialog.m_x);
        EXPECT_FLOAT_EQ(2.5f, dialog.m_y);
        EXPECT_FALSE(dialog.m_checkRange) << "polygons are not limited";
        dialog.m_x = 95;
        dialog.m_y = 4;
        return INT_PTR(IDOK);
    };
    context(102, 75);
    command(CnScopeWndBase::CommandEditPoint);
    EXPECT_EQ(1, pane.dialogs);
    ASSERT_EQ(3u, polygon.NPoints());
    EXPECT_FLOAT_EQ(90.f, polygon.Point(1)) << "sorted again";
    EXPECT_FLOAT_EQ(95.f, polygon.Point(2));
    EXPECT_FLOAT_EQ(4.f, polygon.Value(2));

    // A double click in edit mode opens the dialog for the point; Cancel changes nothing.
    pane.answer = nullptr;
    Forward(WM_LBUTTONDBLCLK, MK_LBUTTON, 190, 60);
    EXPECT_EQ(2, pane.dialogs);
    EXPECT_FLOAT_EQ(95.f, polygon.Point(2));
    Edited();

    // Place a new point: the snapped context point is offered.
    pane.answer = [](CnPunktKoordinatenDialog& dialog) {
        EXPECT_FLOAT_EQ(31.f, dialog.m_x);
        EXPECT_FLOAT_EQ(3.f, dialog.m_y);
        dialog.m_y = 3.5f;
        return INT_PTR(IDOK);
    };
    context(61, 71);  // (30.5, 2.9): near the line from 10 to 51
    command(CnScopeWndBase::CommandPlacePoint);
    ASSERT_EQ(4u, polygon.NPoints());
    EXPECT_FLOAT_EQ(31.f, polygon.Point(1));
    EXPECT_FLOAT_EQ(3.5f, polygon.Value(1));
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, p, 1)}, Edited());

    // Away from every curve nothing happens.
    context(10, 5);
    command(CnScopeWndBase::CommandDeletePoint);
    command(CnScopeWndBase::CommandPlacePoint);
    EXPECT_EQ(4u, polygon.NPoints());
    EXPECT_TRUE(Edited().empty());
}

TEST_F(PaneTest, EditingAVectorSampleLimitsTheDialogToTheVector) {
    scope.SetEditMode(true);
    const int v = Vector({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 10);
    pane.answer = [](CnPunktKoordinatenDialog& dialog) {
        EXPECT_TRUE(dialog.m_checkRange);
        EXPECT_FLOAT_EQ(0.f, dialog.m_xMin);
        EXPECT_FLOAT_EQ(100.f, dialog.m_xMax);
        EXPECT_FLOAT_EQ(10.f, dialog.m_xStep);
        EXPECT_FLOAT_EQ(40.f, dialog.m_x);
        EXPECT_FLOAT_EQ(5.f, dialog.m_y);
        dialog.m_y = 9.5f;
        return INT_PTR(IDOK);
    };
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 80, 50);
    ::SendMessage(pane.m_hWnd, WM_COMMAND, CnScopeWndBase::CommandEditPoint, 0);
    EXPECT_FLOAT_EQ(9.5f, VectorOf(v)[4]);
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, v, 1)}, Edited());
}

namespace {

// Clicks "Save current scaling" of the touch panel once it is the active window. The panel
// becomes active only after its loop has run a while: on a slow machine the first tick comes
// before that, and the click waits for a later one.
void CALLBACK ClickRememberScale(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    HWND button = ::GetDlgItem(::GetActiveWindow(), CnTouchPaneDlg::IdRememberScale);
    if (!button)
        return;
    ::KillTimer(hwnd, id);
    ::SendMessage(button, BM_CLICK, 0, 0);
}

}  // namespace

TEST_F(PaneTest, WhichCurveAsksTheScopeAndTouchIsAnswered) {
    scope.WelcheKurveFrageMelden(true);
    const int v = Vector(std::vector<float>(100, 4.f), 0, 1);
    Forward(WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 80, 60);
    host.Messages();
    ::SendMessage(pane.m_hWnd, WM_COMMAND, CnScopeWndBase::CommandWhichCurve, 0);
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(CnScope::kWhichCurveMessage, v, 40)}, host.Messages());
    EXPECT_EQ(0, ::SendMessage(pane.m_hWnd, WM_TOUCH, 1, 0));
    // The touch panel opens modally; a timer saves the scaling, which closes it.
    scope.SkalierungGemerkt = false;
    ::SetTimer(pane.m_hWnd, 77, 20, ClickRememberScale);
    EXPECT_EQ(1, ::SendMessage(pane.m_hWnd, CnScopeWndBase::kTouchPanelMessage, 0, 0));
    EXPECT_TRUE(scope.SkalierungGemerkt);  // and the panel closed: the message returned
}

TEST_F(PaneTest, AHiddenPaneIgnoresTheMouse) {
    scope.SetCursorPos(0, 50, true);
    pane.PaneZeigen(false);
    Forward(WM_LBUTTONDOWN, MK_LBUTTON, 101, 40);
    EXPECT_EQ(-1, pane.DraggedCursorLine());
    Forward(WM_MOUSEMOVE, 0, 20, 40);
    EXPECT_FALSE(pane.IsMouseInside());
    pane.PaneZeigen(true);
    Forward(WM_MOUSEMOVE, 0, 20, 40);
    EXPECT_TRUE(pane.IsMouseInside());
    EXPECT_FLOAT_EQ(10.f, pane.MouseX());
    EXPECT_FLOAT_EQ(6.f, pane.MouseY());
}

namespace {

// A host as the scope's views are: mouse input on the host goes to every pane of the panes
// window, in screen coordinates.
class ForwardingView : public PlainView {
public:
    CWnd* panes = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (panes && (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
            CPoint p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            ClientToScreen(&p);
            for (CWnd* child = panes->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
                child->SendMessage(message, wParam, MAKELPARAM(p.x, p.y));
        }
        return PlainView::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST(PaneInput, ACursorLineDraggedOnTheHostMovesAndCommits) {
    platform::ui::StartForTests();
    CWnd frame;
    frame.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr);
    auto* view = new ForwardingView;  // deletes itself with its window
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &frame, 1);
    {
        PaneTestScope scope;
        ASSERT_TRUE(scope.Create(view, CRect(0, 0, 500, 300)));
        view->panes = scope.PanesWindow();
        scope.XSkalaMin = 0;
        scope.XSkalaMax = 100;
        scope.PaneWindow(0)->SkalierungAktualisieren();
        CnScopeWnd9* pane = scope.PaneWindow(0);
        const int width = pane->PlotWidth();
        ASSERT_GT(width, 100);
        scope.SetCursorPos(1, 50, true);
        CPoint from(pane->PixelX(50), 20), to(pane->PixelX(75), 20);
        pane->ClientToScreen(&from);
        pane->ClientToScreen(&to);
        view->ScreenToClient(&from);
        view->ScreenToClient(&to);
        platform::ui::SendDrag(view->m_hWnd, POINT{from.x, from.y}, POINT{to.x, to.y}, 4);
        float x = 0;
        ASSERT_TRUE(scope.GetCursorPos(1, x));
        EXPECT_NEAR(75.f, x, 100.f / width);
        EXPECT_EQ(-1, pane->DraggedCursorLine());
    }
    frame.DestroyWindow();
}

TEST_F(PaneTest, EscapeAbandonsAnEditDragOfTheScopesPanes) {
    scope.SetEditMode(true);
    const int p = Polygon({{10, 2}, {50, 5}, {90, 2}});
    CnScopeWnd9* own = scope.PaneWindow(0);
    own->SkalierungAktualisieren();
    CPoint point(own->PixelX(50), own->PixelY(5));
    own->ClientToScreen(&point);
    own->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    ASSERT_TRUE(own->IsDraggingPoint());
    Edited();
    EXPECT_TRUE(scope.Tastatursteuerung(27));
    EXPECT_FALSE(own->IsDraggingPoint());
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, p, 0)}, Edited());
    // Without a drag the pane in use still ends its editing, for no curve.
    EXPECT_TRUE(scope.Tastatursteuerung(27));
    EXPECT_EQ(std::vector<ScopeMessage>{ScopeMessage(kEdited, static_cast<uintptr_t>(-1), 0)}, Edited());
}
