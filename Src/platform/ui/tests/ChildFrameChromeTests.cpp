// Child frames of a multiple-document frame: the caption and border around their client area,
// moving them by the caption, sizing them by the border, closing them by the caption's button.

#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace child_frame_chrome_tests {

// Left, top, right, bottom: what a failed comparison prints.
std::vector<LONG> Sides(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// WS_THICKFRAME without WS_CAPTION gives a child with a sizing border and no caption, whereas
// WS_OVERLAPPEDWINDOW, used for the other children, includes both.
constexpr DWORD kInstrumentStyle = WS_CHILD | WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME;

// A left-button drag on widget from the local point at, by offset, as the pointer does it.
void DragWidget(QWidget* widget, QPoint at, QPoint offset) {
    // Taken once, before the press: the widget may move or change size during the drag, so the
    // path is kept in screen coordinates and mapped back to local ones for each event.
    const QPoint global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // Three moves, the last at the full offset: for (40, 30) they lie at (13, 10), (27, 20) and
    // (40, 30) from the start. A zero offset makes the whole call a click in place.
    for (int step = 1; step <= 3; ++step) {
        const QPoint moved = global + offset * step / 3;
        // For a move, Qt expects no button as the cause and the held button in the state; the
        // release below is the reverse, with the left button as cause and none held any more.
        QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(moved), moved, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    const QPoint end = global + offset;
    QMouseEvent release(QEvent::MouseButtonRelease, widget->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    platform::ui::PumpPending();
}

// Gives each test its own 800 by 600 frame window. Children are placed and measured in the
// coordinates of the frame's MDI client window (m_hWndMDIClient), not those of the frame or the
// screen.
class ChildFrameChrome : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        // TearDown goes by this copy of the handle, so it doesn't touch the frame object if the
        // window is already gone. It stays null when Create fails, and the clean-up then destroys
        // nothing.
        frameHwnd = frame->m_hWnd;
        frame->RecalcLayout();
        CRect area;
        ::GetClientRect(frame->m_hWndMDIClient, &area);
        // Room for the drags below, which take a child's right side as far as x = 400. A fatal
        // failure here keeps the test body from running.
        ASSERT_GT(area.Width(), 500);
    }
    void TearDown() override {
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
        platform::ui::PumpPending();
    }
    // The place is the outer rectangle, border and caption included. Returns null when Create
    // fails, so callers check the result before using it.
    CMDIChildWnd* MakeChild(const wchar_t* title, DWORD style, const CRect& place) {
        auto* child = new CMDIChildWnd;
        if (!child->Create(nullptr, title, style, place, frame))
            return nullptr;
        return child;
    }
    CRect InClient(const CWnd& child) const {
        return CRect(platform::ui::RectInClient(frame->m_hWndMDIClient, child.m_hWnd));
    }
    // Finds the label by its Qt object name, which must stay equal to the name the child frame
    // gives it. Null when there is no such label; a label that is merely hidden is still found.
    static QLabel* Caption(const CWnd& child) {
        return platform::ui::WidgetOf(child.m_hWnd)->findChild<QLabel*>(QStringLiteral("sonvaraCaption"));
    }
    static QToolButton* CloseButton(const CWnd& child) {
        return platform::ui::WidgetOf(child.m_hWnd)->findChild<QToolButton*>(QStringLiteral("sonvaraCaptionClose"));
    }
    CMDIFrameWnd* frame = nullptr;
    HWND frameHwnd = nullptr;
};

TEST_F(ChildFrameChrome, CaptionAndBorderSurroundTheClientArea) {
    CMDIChildWnd* scope = MakeChild(L"Scope", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 20, 310, 220));
    ASSERT_NE(scope, nullptr);
    CMDIChildWnd* instrument = MakeChild(L"Instrument", kInstrumentStyle, CRect(50, 60, 250, 160));
    ASSERT_NE(instrument, nullptr);
    platform::ui::PumpPending();

    QLabel* caption = Caption(*scope);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("Scope"));
    const int captionHeight = caption->height();
    EXPECT_GE(captionHeight, 16);
    EXPECT_EQ(Sides(InClient(*scope)), Sides(CRect(10, 20, 310, 220))) << "the place given is the outer one";
    CRect client;
    scope->GetClientRect(&client);
    // The border takes 4 pixels on each side, so 300 outer pixels leave 292; the height loses the
    // caption as well.
    EXPECT_EQ(client.Width(), 300 - 2 * 4);
    EXPECT_EQ(client.Height(), 200 - 2 * 4 - captionHeight);
    CPoint origin(0, 0);
    scope->ClientToScreen(&origin);
    CRect outer;
    scope->GetWindowRect(&outer);
    // Compared in screen coordinates: the client area begins one border width in from the left,
    // and one border width plus the caption down from the top.
    EXPECT_EQ(origin, CPoint(outer.left + 4, outer.top + 4 + captionHeight));
    QToolButton* close = CloseButton(*scope);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible()) << "a system menu: a close button";
    // geometry() is relative to a widget's parent, so this comparison relies on label and button
    // having the same parent.
    EXPECT_TRUE(caption->geometry().contains(close->geometry())) << "at the caption";

    // A sizing border without a caption: the instrument's frame.
    QLabel* none = Caption(*instrument);
    // Either way of having no caption passes: no label was made, or it exists but is hidden.
    EXPECT_TRUE(none == nullptr || !none->isVisible());
    instrument->GetClientRect(&client);
    // Only the border comes off here, leaving 192 by 92.
    EXPECT_EQ(client.Size(), CSize(200 - 8, 100 - 8));

    scope->SetWindowText(L"Scope 2");
    platform::ui::PumpPending();
    // The label found before the change is read again, so the new title has to reach that same
    // label.
    EXPECT_EQ(caption->text(), QStringLiteral("Scope 2"));
}

TEST_F(ChildFrameChrome, TheCaptionMovesAndTheBorderSizesTheWindow) {
    // The order of creation matters: scope is made last, so it is the active child until the press
    // on below's caption near the end.
    CMDIChildWnd* below = MakeChild(L"Below", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210));
    CMDIChildWnd* scope = MakeChild(L"Scope", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 20, 310, 220));
    ASSERT_TRUE(below && scope);
    platform::ui::PumpPending();
    QWidget* widget = platform::ui::WidgetOf(scope->m_hWnd);

    DragWidget(Caption(*scope), QPoint(30, 5), QPoint(40, 30));
    // The offset (40, 30) takes the corner from (10, 20) to (50, 50); width 300 and height 200
    // remain.
    EXPECT_EQ(Sides(InClient(*scope)), Sides(CRect(50, 50, 350, 250))) << "moved by the caption, same size";

    // The bottom right corner, the left side, the top side.
    struct Case {
        // The cases build on each other: each drag starts from the rectangle the one before left,
        // so neither their order nor their numbers can be changed singly. The point is local to
        // the child's widget. A side follows only its own axis: the left side dragged by (-20, 7)
        // goes from 50 to 30, and the 7 has no effect.
        const char* what;
        QPoint at;
        QPoint offset;
        CRect after;
    } const cases[] = {
        {"bottom right corner", QPoint(299, 199), QPoint(50, 20), CRect(50, 50, 400, 270)},
        {"left side", QPoint(1, 100), QPoint(-20, 7), CRect(30, 50, 400, 270)},
        {"top side", QPoint(150, 1), QPoint(3, 10), CRect(30, 60, 400, 270)},
        {"client area: nothing", QPoint(150, 120), QPoint(30, 30), CRect(30, 60, 400, 270)},
        {"smaller than the caption: kept at its smallest", QPoint(369, 209), QPoint(-1000, -1000),
         CRect(30, 60, 30 + 80 + 8, 60 + Caption(*scope)->height() + 8)},
    };
    // At the last case the window is 370 by 210, so (369, 209) is its bottom right pixel.
    // Shrinking stops at 80 pixels plus the borders, 88 wide, and at the caption's height plus 8,
    // while the top left corner stays at (30, 60).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragWidget(widget, c.at, c.offset);
        EXPECT_EQ(Sides(InClient(*scope)), Sides(c.after));
        CRect client;
        scope->GetClientRect(&client);
        EXPECT_EQ(client.Width(), c.after.Width() - 8) << "the view follows (WM_SIZE)";
    }

    // Dragged far away, the caption stays in the client area of the frame.
    DragWidget(Caption(*scope), QPoint(10, 5), QPoint(-5000, -5000));
    // Upwards the window stops at the top edge, which keeps the caption in view; to the left it
    // may go partly outside, as long as some of it remains.
    const CRect away = InClient(*scope);
    EXPECT_EQ(away.top, 0);
    EXPECT_GT(away.right, 0);

    // A press on the caption of the window below brings it up and makes it the active child.
    EXPECT_EQ(frame->MDIGetActive(), scope);
    DragWidget(Caption(*below), QPoint(30, 5), QPoint(0, 0));
    EXPECT_EQ(frame->MDIGetActive(), below);
    // Qt keeps sibling widgets in stacking order, and raising one moves it to the end of the
    // parent's list, so the last entry is the topmost.
    const QObjectList siblings = platform::ui::WidgetOf(below->m_hWnd)->parentWidget()->children();
    EXPECT_EQ(siblings.indexOf(platform::ui::WidgetOf(below->m_hWnd)), siblings.size() - 1) << "on top";
}

TEST_F(ChildFrameChrome, TheCloseButtonClosesTheWindowAndTheInstrumentSizesByItsBorder) {
    CMDIChildWnd* scope = MakeChild(L"Scope", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 20, 310, 220));
    CMDIChildWnd* instrument = MakeChild(L"Instrument", kInstrumentStyle, CRect(50, 60, 250, 160));
    ASSERT_TRUE(scope && instrument);
    platform::ui::PumpPending();
    // Copied before the click, because closing may end the child object as well; from here on only
    // the handle is used.
    const HWND scopeHwnd = scope->m_hWnd;
    QToolButton* close = CloseButton(*scope);
    ASSERT_NE(close, nullptr);
    close->click();
    // Runs the loop for a while instead of expecting the window to be gone as soon as click()
    // returns.
    platform::ui::RunMessageLoop(50);
    EXPECT_FALSE(::IsWindow(scopeHwnd));
    EXPECT_EQ(frame->MDIGetActive(), instrument);

    // x = 199 is the last column of the 200 pixel wide window and y = 50 is away from the corners,
    // so only the right side moves, from 250 to 310.
    DragWidget(platform::ui::WidgetOf(instrument->m_hWnd), QPoint(199, 50), QPoint(60, 0));
    EXPECT_EQ(Sides(InClient(*instrument)), Sides(CRect(50, 60, 310, 160)));
}

QColor CaptionColour(const QLabel* caption) { return caption->palette().color(QPalette::Window); }
// A COLORREF holds red in its lowest byte, unlike Qt's packed RGB value, so the channels are taken
// out one by one; passing the number straight to QColor would swap red and blue.
QColor SystemColour(int index) {
    const COLORREF colour = GetSysColor(index);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

TEST_F(ChildFrameChrome, OnlyTheActiveChildsCaptionIsInTheActiveColour) {
    const QColor active = SystemColour(COLOR_ACTIVECAPTION);
    const QColor inactive = SystemColour(COLOR_INACTIVECAPTION);
    // With equal colours the comparisons below could not tell an active caption from an inactive
    // one.
    ASSERT_NE(active, inactive);
    CMDIChildWnd* first = MakeChild(L"First", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 20, 310, 220));
    ASSERT_NE(first, nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(CaptionColour(Caption(*first)), active) << "the only child is the active one";
    CMDIChildWnd* second = MakeChild(L"Second", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(60, 70, 360, 270));
    ASSERT_NE(second, nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(frame->MDIGetActive(), second);
    EXPECT_EQ(CaptionColour(Caption(*second)), active);
    EXPECT_EQ(CaptionColour(Caption(*first)), inactive);
    EXPECT_EQ(Caption(*first)->palette().color(QPalette::WindowText), SystemColour(COLOR_INACTIVECAPTIONTEXT));

    // A press on the first's caption makes it the active child.
    DragWidget(Caption(*first), QPoint(20, 5), QPoint(0, 0));
    EXPECT_EQ(frame->MDIGetActive(), first);
    EXPECT_EQ(CaptionColour(Caption(*first)), active);
    EXPECT_EQ(CaptionColour(Caption(*second)), inactive);

    // The active child gone, the one left is active again.
    first->DestroyWindow();
    platform::ui::PumpPending();
    EXPECT_EQ(CaptionColour(Caption(*second)), active);
}

TEST_F(ChildFrameChrome, CascadeLeavesEveryCaptionInView) {
    std::vector<CMDIChildWnd*> made;
    for (const wchar_t* title : {L"One", L"Two", L"Three"}) {
        // All three start at the same place, and the instrument below has another size, so the
        // steps and the common size checked later can only come from MDICascade.
        made.push_back(MakeChild(title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        ASSERT_NE(made.back(), nullptr);
    }
    // An instrument without a caption takes its step like the others.
    made.push_back(MakeChild(L"Instrument", kInstrumentStyle, CRect(0, 0, 200, 100)));
    ASSERT_NE(made.back(), nullptr);
    platform::ui::PumpPending();
    frame->MDICascade();
    platform::ui::PumpPending();
    CRect area;
    ::GetClientRect(frame->m_hWndMDIClient, &area);
    const std::vector<CMDIChildWnd*>& order = frame->Children();
    ASSERT_EQ(order.size(), 4u);
    // Lower edge of a caption measured from its window's top: the 4 pixel border plus the label's
    // height. It is taken from a captioned child, since the instrument has none to measure, and is
    // used for every step.
    const int captionBottom = 4 + Caption(*made[0])->height();
    for (size_t i = 0; i < order.size(); ++i) {
        const CRect place = InClient(*order[i]);
        EXPECT_TRUE(place.left >= area.left && place.top >= area.top && place.right <= area.right &&
                    place.bottom <= area.bottom)
            << "inside the client area: " << ::testing::PrintToString(Sides(place));
        if (i == 0)
            continue;
        // Each window is compared with the one before it in the frame's list, so the test relies
        // on the cascade following that order. With a caption 16 high, captionBottom is 20 and
        // each step must be at least 24 in both directions.
        const CRect before = InClient(*order[i - 1]);
        EXPECT_EQ(place.Size(), before.Size()) << "all of one size";
        // The caption above and a strip of that window's own below and beside it stay in view.
        EXPECT_GE(place.top, before.top + captionBottom + 4) << i;
        EXPECT_GE(place.left, before.left + captionBottom + 4) << i;
    }
    // The last one reaches the client area's right and lower end no further than the others leave.
    const CRect last = InClient(*order.back());
    EXPECT_LE(last.right, area.right);
    EXPECT_LE(last.bottom, area.bottom);
    // Guards against a cascade that meets the other checks merely by making the windows tiny.
    EXPECT_GE(last.Width(), area.Width() / 2) << "the windows keep most of the room";
}

TEST_F(ChildFrameChrome, ChildrenStayInsideTheClientAreaWhenItGetsSmaller) {
    // This child is 460 by 340, the limits asserted below once the frame has shrunk: it must be
    // larger than the new area both ways, or it would be a case of moving in and not of cutting
    // down.
    CMDIChildWnd* scope = MakeChild(L"Scope", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(300, 200, 760, 540));
    ASSERT_NE(scope, nullptr);
    CMDIChildWnd* small = MakeChild(L"Small", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(20, 30, 220, 130));
    ASSERT_NE(small, nullptr);
    platform::ui::PumpPending();
    frame->MoveWindow(0, 0, 400, 300);
    // Lays the frame out before the client area is measured, so that the area and the children's
    // places belong to the new size.
    frame->RecalcLayout();
    platform::ui::PumpPending();
    CRect area;
    ::GetClientRect(frame->m_hWndMDIClient, &area);
    ASSERT_LT(area.Width(), 460);
    ASSERT_LT(area.Height(), 340);
    // Larger than the client area: as large as it, at its corner.
    EXPECT_EQ(Sides(InClient(*scope)), Sides(CRect(0, 0, area.Width(), area.Height())));
    // One that fits stays where it is.
    EXPECT_EQ(Sides(InClient(*small)), Sides(CRect(20, 30, 220, 130)));
    // One that fits, partly outside: moved in, its size kept.
    small->MoveWindow(area.Width() - 100, area.Height() - 50, 200, 100);
    frame->RecalcLayout();
    platform::ui::PumpPending();
    EXPECT_EQ(Sides(InClient(*small)),
              Sides(CRect(area.Width() - 200, area.Height() - 100, area.Width(), area.Height())));
    // A maximised child is the client area's already.
    scope->ShowWindow(SW_SHOWMAXIMIZED);
    platform::ui::PumpPending();
    // Still counts as maximised after the pending messages have run, so fitting children into the
    // area must not undo that state.
    EXPECT_TRUE(scope->IsZoomed());
}

}  // namespace child_frame_chrome_tests
