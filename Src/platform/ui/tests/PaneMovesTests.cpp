// Docking panes that float, are dragged by their caption to another side (smart and standard
// docking) and auto-hide at a side of their frame.

#include "platform/testing/PictureFolder.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/internal/AutoHide.h"
#include "platform/ui/internal/PaneSplitters.h"
#include "platform/ui/internal/Peer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

using platform::ui::PaneDrag;

constexpr DWORD kLeft = WS_CHILD | WS_VISIBLE | CBRS_LEFT;
constexpr DWORD kBottom = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM;

// Packs a screen point the way WM_NC mouse messages carry it. The casts keep the low 16 bits, so a
// negative coordinate survives: -5 becomes 0xFFFB and is read back as -5 when taken as a signed
// word.
LPARAM At(CPoint point) { return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }

// The child's window rectangle in the frame's client coordinates, the system in which the layout
// expectations are written.
CRect InFrame(CWnd& frame, CWnd& child) {
    CRect rect;
    child.GetWindowRect(&rect);
    frame.ScreenToClient(&rect);
    return rect;
}

// The client area in screen coordinates, for comparison with mouse points, markers and drag
// previews.
CRect ScreenClientOf(CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(&client);
    wnd.ClientToScreen(&client);
    return client;
}

// A pane whose one child fills it.
class FillPane : public CDockablePane {
public:
    // Make creates the pane before its child, so a layout call can come while there is no child
    // window yet.
    void AdjustLayout() override {
        if (!child.m_hWnd)
            return;
        CRect client;
        GetClientRect(&client);
        child.MoveWindow(&client);
    }
    CWnd child;
};

// Gives each test a frame with a view in it and docking enabled. The panes are locals of the
// tests, added through Make.
class PaneMoves : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // A CFrameWnd deletes itself once its window is destroyed, so it has to live on the heap
        // and must not be deleted by the test.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        // AFX_IDW_PANE_FIRST marks the window that the frame's layout gives the space left over by
        // the panes. The 10 by 10 rectangle is therefore only a starting value.
        ASSERT_TRUE(
            view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frameHwnd = frame->m_hWnd;
    }
    void TearDown() override {
        // The docking mode is static and shared by all frames, so a test that changed it must not
        // pass it on.
        CDockingManager::SetDockingMode(DT_IMMEDIATE);
        // Goes by the handle, not by the frame pointer, which dangles once the window is gone.
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
        platform::ui::PumpPending();
    }
    // The side comes from the CBRS bits in style, the extent there from size: the width at the
    // left or right, the height at the bottom. The child is made before docking, so the layout
    // finds it. A failed assertion ends only this helper, not the calling test.
    void Make(FillPane& pane, const wchar_t* caption, UINT id, DWORD style, CSize size,
              DWORD paneStyle = AFX_DEFAULT_DOCKING_PANE_STYLE) {
        ASSERT_TRUE(
            pane.Create(caption, frame, CRect(CPoint(0, 0), size), TRUE, id, style, AFX_CBRS_REGULAR_TABS, paneStyle));
        ASSERT_TRUE(pane.child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &pane, 2));
        frame->DockPane(&pane);
    }
    // A point on the caption of a docked or floating pane (screen).
    static CPoint CaptionOf(CDockablePane& pane) {
        // The offset (30, 5) comes back in the expected positions: a pane dropped at a point
        // floats with its corner 30 to the left and 5 above it.
        CRect rect;
        pane.GetWindowRect(&rect);
        return rect.TopLeft() + CPoint(30, 5);
    }
    // Plays a whole caption drag with screen points: press, a move to the midpoint, a move to the
    // end, release. From (100, 40) to (300, 240) the stop between is (200, 140). The short message
    // loop afterwards lets the layout settle.
    static void Drag(CDockablePane& pane, CPoint from, CPoint to) {
        pane.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, At(from));
        pane.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        pane.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(to));
        pane.SendMessage(WM_NCLBUTTONUP, HTCAPTION, At(to));
        platform::ui::RunMessageLoop(30);
    }
    // Finds the pin as the first QToolButton under the pane's widget, or null when there is no
    // widget or no button. Callers that click it cast it back.
    static QWidget* PinOf(CDockablePane& pane) {
        QWidget* widget = platform::ui::WidgetOf(pane.m_hWnd);
        return widget ? widget->findChild<QToolButton*>() : nullptr;
    }

    CFrameWnd* frame = nullptr;
    HWND frameHwnd = nullptr;
    CWnd view;
};

TEST_F(PaneMoves, ADoubleClickOnTheCaptionFloatsThePaneAndDocksItAgain) {
    FillPane pane;
    FillPane fixed;
    Make(pane, L"Modules", 1401, kLeft, CSize(150, 200));
    // Its style has no AFX_CBRS_FLOAT, which is what the end of this test relies on.
    Make(fixed, L"Fixed", 1402, kBottom, CSize(200, 80), AFX_CBRS_CLOSE | AFX_CBRS_RESIZE);
    platform::ui::RunMessageLoop(30);
    EXPECT_EQ(InFrame(*frame, view).left, 150);
    CRect docked;
    pane.GetWindowRect(&docked);

    // A real double click on the caption comes to the pane as one at the caption.
    QWidget* widget = platform::ui::WidgetOf(pane.m_hWnd);
    ASSERT_NE(widget, nullptr);
    auto* caption = widget->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    const QPoint local(30, 5);
    // The event goes to the caption's label, in its own coordinates and in global ones, so the way
    // from the Qt widget to the pane's message is covered too. The later double clicks send the
    // message directly.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(local), QPointF(caption->mapToGlobal(local)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(caption, &twice);
    platform::ui::RunMessageLoop(30);
    ASSERT_TRUE(pane.IsFloating());
    CWnd* mini = pane.GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_TRUE(pane.IsPaneOpen());
    EXPECT_EQ(pane.GetParent(), mini);
    CRect floating;
    mini->GetWindowRect(&floating);
    // The pane has never floated, so it takes its docked position moved by (20, 20).
    EXPECT_EQ(floating.TopLeft(), docked.TopLeft() + CPoint(20, 20));
    CRect inside;
    pane.GetWindowRect(&inside);
    EXPECT_EQ(inside.Size(), CSize(150, 200)) << "the pane keeps its own size";
    // A window with a title bar and a close box, above its frame only.
    EXPECT_EQ(mini->GetStyle() & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    const Qt::WindowFlags flags = platform::ui::WidgetOf(mini->m_hWnd)->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Qt's window types share bits, so the type is masked out and compared as a whole instead of
    // being tested as a flag.
    EXPECT_NE(flags & Qt::WindowType_Mask, Qt::Tool) << "a tool window stays above the frame's message boxes";
    EXPECT_EQ(platform::ui::WidgetOf(mini->m_hWnd)->parentWidget(), platform::ui::WidgetOf(frameHwnd));
    EXPECT_EQ(InFrame(*frame, view).left, 0) << "the view takes the pane's place";
    CRect client;
    pane.GetClientRect(&client);
    CRect child;
    pane.child.GetWindowRect(&child);
    pane.ScreenToClient(&child);
    EXPECT_EQ(child, client) << "the child still fills the pane";

    // Closing its window hides the pane; showing it brings the window back.
    mini->SendMessage(WM_CLOSE);
    // WM_CLOSE only hides the floating window. It is not destroyed, which is why mini can still be
    // used below.
    EXPECT_FALSE(pane.IsPaneOpen());
    EXPECT_FALSE(mini->IsWindowVisible());
    pane.ShowPane(TRUE, FALSE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());

    pane.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, At(CaptionOf(pane)));
    platform::ui::RunMessageLoop(30);
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(pane.GetParentMiniFrame(), nullptr);
    EXPECT_EQ(pane.GetParent(), frame);
    EXPECT_EQ(pane.GetCurrentAlignment(), CBRS_ALIGN_LEFT) << "back at its last side";
    EXPECT_EQ(InFrame(*frame, pane).left, 0);
    EXPECT_EQ(InFrame(*frame, view).left, 150);
    // A third double click floats it where it floated last.
    pane.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, At(CaptionOf(pane)));
    ASSERT_TRUE(pane.IsFloating());
    pane.GetParentMiniFrame()->GetWindowRect(&floating);
    EXPECT_EQ(floating.TopLeft(), docked.TopLeft() + CPoint(20, 20));
    ASSERT_TRUE(pane.DockToFrameWindow(CBRS_ALIGN_LEFT));

    // A pane without the float style stays where it is.
    EXPECT_FALSE(fixed.FloatPane(CRect(100, 100, 300, 200)));
    fixed.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, At(CaptionOf(fixed)));
    EXPECT_FALSE(fixed.IsFloating());
    EXPECT_EQ(fixed.GetCurrentAlignment(), CBRS_ALIGN_BOTTOM);
}

// Sends the drag message by message, so that the running PaneDrag can be looked at between the
// steps. All points are screen coordinates.
TEST_F(PaneMoves, SmartDockingDocksAPaneDroppedOnAMarkerAndFloatsItElsewhere) {
    CDockingManager::SetDockingMode(DT_SMART);
    FillPane pane;
    Make(pane, L"Modules", 1401, kLeft, CSize(150, 200));
    platform::ui::RunMessageLoop(30);
    const CRect client = ScreenClientOf(*frame);
    const CPoint middle = client.CenterPoint();
    const CPoint press = CaptionOf(pane);

    pane.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, At(press));
    // The drag object exists from the press on, but counts as started only after the mouse has
    // moved far enough. Until then there are no markers.
    ASSERT_NE(PaneDrag::Current(), nullptr);
    pane.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(press + CPoint(1, 1)));
    EXPECT_FALSE(PaneDrag::Current()->Started()) << "within the drag distance";
    EXPECT_TRUE(PaneDrag::Current()->MarkerSides().empty());
    pane.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(middle));
    ASSERT_TRUE(PaneDrag::Current()->Started());
    EXPECT_EQ(PaneDrag::Current()->MarkerSides().size(), 4u) << "a marker at every side";
    // The pane hangs from the point where it was taken, (30, 5) from its corner. With the middle
    // at (300, 200) the preview runs from (270, 195) to (420, 395).
    EXPECT_EQ(PaneDrag::Current()->PreviewRect(), CRect(CPoint(middle.x - 30, middle.y - 5), CSize(150, 200)))
        << "over no marker: where it would float";
    // Marker places follow from the frame and the side. The right one ends 8 pixels inside the
    // client area and is centred vertically.
    const CRect right = PaneDrag::MarkerRect(*frame, CBRS_ALIGN_RIGHT);
    EXPECT_EQ(right.right, client.right - 8);
    EXPECT_EQ(right.CenterPoint().y, middle.y);
    pane.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(right.CenterPoint()));
    // At a side the preview keeps the pane's width of 150 but takes the full client height.
    EXPECT_EQ(PaneDrag::Current()->PreviewRect(), CRect(client.right - 150, client.top, client.right, client.bottom))
        << "over the right marker: the place at that side";
    pane.SendMessage(WM_NCLBUTTONUP, HTCAPTION, At(right.CenterPoint()));
    platform::ui::RunMessageLoop(30);
    EXPECT_EQ(PaneDrag::Current(), nullptr);
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(pane.GetCurrentAlignment(), CBRS_ALIGN_RIGHT);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(InFrame(*frame, pane).right, frameClient.right);
    // The left side is free again, so the view starts at 0 and ends 150 before the right edge.
    EXPECT_EQ(InFrame(*frame, view), CRect(0, 0, frameClient.right - 150, frameClient.bottom));

    // Dropped in the middle it floats there, held where the caption was taken.
    const CPoint drop = middle + CPoint(10, 10);
    // The caption point is taken afresh, because the pane now sits at the right side.
    Drag(pane, CaptionOf(pane), drop);
    ASSERT_TRUE(pane.IsFloating());
    CRect floating;
    pane.GetParentMiniFrame()->GetWindowRect(&floating);
    EXPECT_EQ(floating.TopLeft(), CPoint(drop.x - 30, drop.y - 5));
    EXPECT_EQ(InFrame(*frame, view).left, 0);
    EXPECT_EQ(InFrame(*frame, view).right, frameClient.right);

    // From floating onto the left marker: docked at the left.
    Drag(pane, CaptionOf(pane), PaneDrag::MarkerRect(*frame, CBRS_ALIGN_LEFT).CenterPoint());
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(pane.GetCurrentAlignment(), CBRS_ALIGN_LEFT);
    EXPECT_EQ(InFrame(*frame, view).left, 150);

    // A pane that docks only at the left gets no other markers and floats when dropped on one.
    pane.EnableDocking(CBRS_ALIGN_LEFT);
    pane.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, At(CaptionOf(pane)));
    pane.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(middle));
    ASSERT_NE(PaneDrag::Current(), nullptr);
    // EnableDocking on the pane narrows the sides the frame allows, so three of the four markers
    // are missing.
    EXPECT_EQ(PaneDrag::Current()->MarkerSides(), std::vector<DWORD>{CBRS_ALIGN_LEFT});
    // The frame has not moved, so the rectangle kept from earlier is still the place where the
    // right marker would be. Releasing there must not dock the pane.
    pane.SendMessage(WM_NCLBUTTONUP, HTCAPTION, At(right.CenterPoint()));
    EXPECT_TRUE(pane.IsFloating());
}

TEST_F(PaneMoves, DraggingAPanesInnerEdgeResizesItAndTheViewFollows) {
    FillPane left;
    FillPane bottom;
    Make(left, L"Modules", 1401, kLeft, CSize(150, 200));
    Make(bottom, L"Output", 1402, kBottom, CSize(200, 80));
    platform::ui::RunMessageLoop(30);
    CRect client;
    frame->GetClientRect(&client);
    ASSERT_EQ(InFrame(*frame, left).Width(), 150);

    // Looks up the window lying at the pane's inner edge. It must be the splitter bar, since a
    // drag sent to the pane or its child would test something else.
    const HWND leftBar = platform::ui::WindowAtPaneEdge(left.m_hWnd, CBRS_ALIGN_LEFT);
    ASSERT_NE(leftBar, nullptr);
    ASSERT_NE(leftBar, left.m_hWnd) << "the edge is the bar's, not the pane's";
    ASSERT_NE(leftBar, left.child.m_hWnd);
    // The first point is where the bar is taken, the second how far it is pulled: 150 + 60 gives
    // the 210 expected below.
    platform::ui::SendDragBy(leftBar, POINT{2, 40}, POINT{60, 0});
    EXPECT_EQ(InFrame(*frame, left).Width(), 210);
    // The remembered dock size has to follow the drag, not just the window's current rectangle.
    EXPECT_EQ(left.GetDockSize().cx, 210);
    EXPECT_EQ(InFrame(*frame, view).left, 210) << "the view gives way";
    CRect inside;
    left.child.GetWindowRect(&inside);
    CRect paneClient = ScreenClientOf(left);
    EXPECT_EQ(inside, paneClient) << "the pane lays its child out again";

    const HWND bottomBar = platform::ui::WindowAtPaneEdge(bottom.m_hWnd, CBRS_ALIGN_BOTTOM);
    ASSERT_NE(bottomBar, nullptr);
    ASSERT_NE(bottomBar, leftBar);
    // The bar of a bottom pane lies at its top, so pulling it up by 40 makes the pane higher, from
    // 80 to 120.
    platform::ui::SendDragBy(bottomBar, POINT{20, 1}, POINT{0, -40});
    EXPECT_EQ(InFrame(*frame, bottom).Height(), 120) << "a bottom pane grows upwards";
    EXPECT_EQ(InFrame(*frame, view).bottom, client.bottom - 120);

    // Dragged past the frame's sides, a pane keeps a smallest size and leaves the view room.
    platform::ui::SendDragBy(leftBar, POINT{2, 40}, POINT{-2000, 0});
    // A pull of -2000 would give a negative width, so the smallest pane size takes over.
    EXPECT_EQ(InFrame(*frame, left).Width(), platform::ui::kSmallestDockedPane);
    platform::ui::SendDragBy(leftBar, POINT{2, 40}, POINT{4000, 0});
    // At the other end the view keeps the same smallest size, and the bar's thickness is taken off
    // besides.
    EXPECT_EQ(InFrame(*frame, left).Width(),
              client.Width() - platform::ui::kSmallestDockedPane - platform::ui::kPaneSplitterThickness);

    // A floating pane has no bar; docked again it has one.
    left.FloatPane(CRect(300, 300, 450, 500));
    platform::ui::PumpPending();
    EXPECT_NE(::WindowFromPoint(CPoint(client.left + 5, client.top + 100)), leftBar);
    left.DockToFrameWindow(CBRS_ALIGN_LEFT);
    platform::ui::PumpPending();
    // The same handle as before floating, so the bar is kept for the pane and not made anew.
    EXPECT_EQ(platform::ui::WindowAtPaneEdge(left.m_hWnd, CBRS_ALIGN_LEFT), leftBar);
}

TEST_F(PaneMoves, TheLayoutIsSavedAndComesBackInAnotherFrame) {
    // Destroyed in reverse order: first the application object, then the environment setting, then
    // the folder it points to.
    platform::testing::TempFolder settingsFolder{"pane-layout"};
    platform::testing::ScopedEnv settings("SONVARA_REGISTRY_DIR", settingsFolder.Path().c_str());
    CWinApp app{L"PaneLayoutTests"};
    constexpr const wchar_t* kSection = L"Workspace\\Test";
    // Declared outside the block, as it is compared with the restored window after the first panes
    // are gone.
    CRect floated;
    {
        // The block ends these two panes before others with the same ids are created for the
        // second frame.
        FillPane left;
        FillPane bottom;
        Make(left, L"Modules", 1401, kLeft, CSize(150, 200));
        Make(bottom, L"Output", 1402, kBottom, CSize(200, 80));
        frame->MoveWindow(40, 30, 700, 500);
        platform::ui::PumpPending();
        // Widens the left pane from 150 to 240, a size that Make never gives, so finding 240 later
        // proves that it was restored.
        platform::ui::SendDragBy(platform::ui::WindowAtPaneEdge(left.m_hWnd, CBRS_ALIGN_LEFT), POINT{2, 40},
                                 POINT{90, 0});
        ASSERT_TRUE(bottom.FloatPane(CRect(320, 260, 520, 400)));
        bottom.GetParentMiniFrame()->GetWindowRect(&floated);
        // Saved while the frame and its panes still have windows to take positions from.
        ASSERT_TRUE(frame->SaveLayout(kSection));
        ::DestroyWindow(frameHwnd);
        platform::ui::PumpPending();
    }
    // Builds a second frame and view by hand. The first ones' windows are destroyed, so the view
    // object can be created again, and frame and frameHwnd now stand for the new window, which
    // TearDown will end.
    SetUp();
    FillPane left;
    FillPane bottom;
    // The ids must match those of the first pair, because a pane's entry is named after its id, as
    // in Pane-1401. Both start at their default places, and RestoreLayout then moves them.
    Make(left, L"Modules", 1401, kLeft, CSize(150, 200));
    Make(bottom, L"Output", 1402, kBottom, CSize(200, 80));
    ASSERT_TRUE(frame->RestoreLayout(kSection));
    platform::ui::PumpPending();
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(40, 30));
    EXPECT_EQ(window.Size(), CSize(700, 500));
    EXPECT_EQ(InFrame(*frame, left).Width(), 240);
    ASSERT_TRUE(bottom.IsFloating());
    CRect again;
    bottom.GetParentMiniFrame()->GetWindowRect(&again);
    EXPECT_EQ(again, floated);

    // What cannot be read leaves its pane as it is and the others are still restored.
    struct BadCase {
        const wchar_t* value;
    };
    // The broken values include plain words, a negative number among good ones and an extra word
    // after the last number. Such an entry is refused as a whole, not read up to its first error.
    for (const BadCase& bad : {BadCase{L"garbage"}, BadCase{L"8 90 200 0 0 0 0 0 1"}, BadCase{L"1 -5 200 0 0 0 0 0 1"},
                               BadCase{L"1 90 200 0 0 0 0 0 1 more"}, BadCase{L""}}) {
        // Set anew in every round, so that a size taken over from one bad value cannot colour the
        // next check.
        left.SetDockSize(CSize(150, 200));
        ASSERT_TRUE(app.WriteProfileString(kSection, L"Pane-1401", bad.value));
        frame->RestoreLayout(kSection);
        EXPECT_EQ(left.GetDockSize(), CSize(150, 200)) << platform::ToUtf8(bad.value);
        // The other pane's entry is intact, so one bad entry must not stop the restoring.
        EXPECT_TRUE(bottom.IsFloating()) << platform::ToUtf8(bad.value);
    }
    // A frame placed off every screen stays where it is.
    ASSERT_TRUE(app.WriteProfileString(kSection, L"Placement", L"-9000 -9000 -8000 -8500 0 0 0 0 0"));
    frame->RestoreLayout(kSection);
    frame->GetWindowRect(&window);
    // Still the position restored earlier, as the rectangle from -9000 to -8000 lies on no screen.
    EXPECT_EQ(window.TopLeft(), CPoint(40, 30));
    bottom.DockToFrameWindow(CBRS_ALIGN_BOTTOM);
}

TEST_F(PaneMoves, StandardDockingDocksAPaneDroppedNearASide) {
    CDockingManager::SetDockingMode(DT_STANDARD);
    FillPane pane;
    Make(pane, L"Output", 1402, kLeft, CSize(150, 120));
    platform::ui::RunMessageLoop(30);
    const CRect client = ScreenClientOf(*frame);
    pane.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, At(CaptionOf(pane)));
    // Five pixels above the bottom edge and halfway across. In this mode nearness to a side
    // decides, with no marker to hit.
    pane.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, At(CPoint(client.CenterPoint().x, client.bottom - 5)));
    ASSERT_NE(PaneDrag::Current(), nullptr);
    EXPECT_TRUE(PaneDrag::Current()->MarkerSides().empty()) << "no markers";
    pane.SendMessage(WM_NCLBUTTONUP, HTCAPTION, At(CPoint(client.CenterPoint().x, client.bottom - 5)));
    platform::ui::RunMessageLoop(30);
    EXPECT_EQ(pane.GetCurrentAlignment(), CBRS_ALIGN_BOTTOM);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    // The size given to Make was 150 by 120. At the left the 150 counted, at the bottom it is the
    // 120, and the width is the frame's.
    EXPECT_EQ(InFrame(*frame, pane), CRect(0, frameClient.bottom - 120, frameClient.right, frameClient.bottom));
    // Released before the drag distance: nothing moves.
    Drag(pane, CaptionOf(pane), CaptionOf(pane) + CPoint(1, 0));
    // One pixel is within the drag distance, so press and release amount to a plain click on the
    // caption.
    EXPECT_EQ(pane.GetCurrentAlignment(), CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(pane.IsFloating());
}

// The three panes cover the three answers to auto-hiding: tree may, output sits at a side the
// frame does not enable, and fixed has no auto-hide style.
TEST_F(PaneMoves, AutoHiddenPanesSlideOutFromTheirStrip) {
    FillPane tree;
    FillPane output;
    FillPane fixed;
    Make(tree, L"Tree", 1501, kLeft, CSize(150, 200));
    Make(output, L"Output", 1502, kBottom, CSize(200, 80));
    Make(fixed, L"Fixed", 1503, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, CSize(100, 100),
         AFX_CBRS_CLOSE | AFX_CBRS_RESIZE | AFX_CBRS_FLOAT);
    platform::ui::RunMessageLoop(30);
    tree.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT);
    EXPECT_FALSE(tree.IsAutoHideMode()) << "the frame allows no auto-hide yet";
    ASSERT_NE(PinOf(tree), nullptr);
    // isVisibleTo asks whether the pin would show if its window did, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(PinOf(tree)->isVisibleTo(PinOf(tree)->window()));

    // Allows the left and right sides only, and the pins of panes that can now auto-hide appear.
    frame->EnableAutoHidePanes(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    platform::ui::RunMessageLoop(30);
    EXPECT_TRUE(tree.CanAutoHide());
    EXPECT_FALSE(output.CanAutoHide()) << "not at the bottom";
    EXPECT_FALSE(fixed.CanAutoHide()) << "not without the auto-hide style";
    EXPECT_TRUE(PinOf(tree)->isVisibleTo(PinOf(tree)->window()));
    EXPECT_FALSE(PinOf(output)->isVisibleTo(PinOf(output)->window()));
    // The right side is enabled, so here it is the pane's own style that refuses.
    fixed.SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT);
    EXPECT_FALSE(fixed.IsAutoHideMode());

    // The pin: the tree gives its place to a button on the left strip.
    static_cast<QToolButton*>(PinOf(tree))->click();
    platform::ui::RunMessageLoop(30);
    ASSERT_TRUE(tree.IsAutoHideMode());
    // Auto-hidden is not closed: the pane is out of sight, yet it still counts as open.
    EXPECT_FALSE(tree.IsVisible());
    EXPECT_TRUE(tree.IsPaneOpen());
    // The frame hands out a more general type, and ButtonRect needs the strip class itself.
    auto* strip = dynamic_cast<platform::ui::AutoHideStrip*>(frame->GetAutoHideStrip(CBRS_ALIGN_LEFT));
    ASSERT_NE(strip, nullptr);
    // A strip exists only while it has a button, even at a side where auto-hiding is allowed.
    EXPECT_EQ(frame->GetAutoHideStrip(CBRS_ALIGN_RIGHT), nullptr);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(InFrame(*frame, *strip), CRect(0, 0, platform::ui::kAutoHideStripThickness, frameClient.bottom));
    const int edge = platform::ui::kAutoHideStripThickness;
    EXPECT_EQ(InFrame(*frame, view).left, edge);
    // The strip takes its room before the docked panes do, so the bottom pane starts beside it as
    // well.
    EXPECT_EQ(InFrame(*frame, output).left, edge);
    // In the strip's own coordinates, so its centre can be passed straight to SendClick.
    const CRect button = strip->ButtonRect(tree);
    ASSERT_FALSE(button.IsRectEmpty());
    EXPECT_GT(button.Height(), button.Width()) << "a standing button at a left strip";

    // A click on the button slides the tree out over the view, another one in again.
    platform::ui::SendClick(strip->m_hWnd, button.CenterPoint().x, button.CenterPoint().y);
    platform::ui::RunMessageLoop(30);
    EXPECT_TRUE(tree.IsSlidOut());
    EXPECT_TRUE(tree.IsVisible());
    // The tree keeps its docked width of 150, starts next to the strip and covers the full client
    // height, the bottom pane's part included.
    EXPECT_EQ(InFrame(*frame, tree), CRect(edge, 0, edge + 150, frameClient.bottom));
    EXPECT_EQ(InFrame(*frame, view).left, edge) << "over the view, which keeps its place";
    // Written to the picture folder for looking at. The test asks only that the rendering
    // succeeds.
    const std::filesystem::path png = platform::testing::PictureFolder("platform-ui") / "pane-auto-hide.png";
    EXPECT_TRUE(platform::ui::RenderToPng(*frame, png.wstring().c_str()));
    platform::ui::SendClick(strip->m_hWnd, button.CenterPoint().x, button.CenterPoint().y);
    platform::ui::RunMessageLoop(30);
    EXPECT_FALSE(tree.IsSlidOut());
    EXPECT_FALSE(tree.IsVisible());

    // Hidden (as from the pane menu) it has no button; shown again, the button is back.
    tree.ShowPane(FALSE, FALSE, FALSE);
    EXPECT_FALSE(tree.IsPaneOpen());
    // With its last button gone the strip goes too, and the view gets the strip's width back. The
    // strip pointer from above is not used after this.
    EXPECT_EQ(frame->GetAutoHideStrip(CBRS_ALIGN_LEFT), nullptr);
    EXPECT_EQ(InFrame(*frame, view).left, 0);
    tree.ShowPane(TRUE, FALSE, FALSE);
    EXPECT_TRUE(tree.IsPaneOpen());
    EXPECT_NE(frame->GetAutoHideStrip(CBRS_ALIGN_LEFT), nullptr);

    // The slid-out pane's pin docks it at its side again.
    tree.Slide(TRUE);
    // Slid out by call this time, since the way through the strip's button is covered above.
    ASSERT_TRUE(tree.IsSlidOut());
    static_cast<QToolButton*>(PinOf(tree))->click();
    platform::ui::RunMessageLoop(30);
    // The same pin works in both directions, hiding a docked pane and docking a hidden one.
    EXPECT_FALSE(tree.IsAutoHideMode());
    EXPECT_TRUE(tree.IsVisible());
    EXPECT_EQ(frame->GetAutoHideStrip(CBRS_ALIGN_LEFT), nullptr);
    EXPECT_EQ(InFrame(*frame, tree).left, 0);
    EXPECT_EQ(InFrame(*frame, view).left, 150);

    // An auto-hidden pane that goes takes its button with it.
    tree.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT);
    ASSERT_NE(frame->GetAutoHideStrip(CBRS_ALIGN_LEFT), nullptr);
    tree.DestroyWindow();
    // Lays the frame out at once, so the checks below see the strip removed without waiting for
    // messages.
    frame->RecalcLayout();
    EXPECT_EQ(frame->GetAutoHideStrip(CBRS_ALIGN_LEFT), nullptr);
    EXPECT_EQ(InFrame(*frame, view).left, 0);
}

}  // namespace
