// Tracking limits from WM_GETMINMAXINFO, and the user's moves and resizes of a top-level window
// (WM_MOVING, WM_SIZING), on Qt's offscreen platform.

#include "platform/ui/TrackingLimits.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class LimitedWindow : public CWnd {
public:
    POINT minimum{0, 0};
    POINT maximum{0, 0};
    void OnGetMinMaxInfo(MINMAXINFO* info) {
        info->ptMinTrackSize = minimum;
        if (maximum.x > 0)
            info->ptMaxTrackSize = maximum;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LimitedWindow, CWnd)
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

TEST(TrackingLimits, SizesStayWithinTheLimitsTheWindowGives) {
    platform::ui::StartForTests();
    LimitedWindow window;
    window.minimum = POINT{200, 150};
    window.maximum = POINT{400, 150};
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Limited", WS_OVERLAPPED | WS_THICKFRAME | WS_VISIBLE, 10, 10, 300, 150,
                                nullptr, nullptr));
    ASSERT_TRUE(platform::ui::ApplyTrackingLimits(window.m_hWnd));

    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{100, 100, 200, 150}, {350, 150, 350, 150}, {800, 600, 400, 150}};
    for (const Case& c : cases) {
        window.SetWindowPos(nullptr, 10, 10, c.width, c.height, SWP_NOZORDER);
        platform::ui::PumpPending();
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect.Width(), c.expectedWidth) << c.width;
        EXPECT_EQ(rect.Height(), c.expectedHeight) << c.height;
    }
    window.DestroyWindow();
}

TEST(TrackingLimits, WindowWithoutVisibleSideIsRefused) {
    platform::ui::StartForTests();
    EXPECT_FALSE(platform::ui::ApplyTrackingLimits(nullptr));
    CWnd hidden;
    ASSERT_TRUE(hidden.CreateEx(0, nullptr, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr));
    EXPECT_FALSE(platform::ui::ApplyTrackingLimits(hidden.m_hWnd));
    hidden.DestroyWindow();
}

// Records the user's moves and resizes; a frozen window keeps its rectangle.
class TrackedWindow : public CWnd {
public:
    struct Seen {
        UINT message;
        UINT side;
        CRect proposed;
        CRect current;
    };
    std::vector<Seen> seen;
    bool frozen = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOVING || message == WM_SIZING) {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            CRect current;
            GetWindowRect(&current);
            seen.push_back({message, static_cast<UINT>(wParam), CRect(*rect), current});
            if (frozen)
                *rect = current;
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(UserPlacement, MovesAndResizesOfTheUserAskTheWindowFirst) {
    platform::ui::StartForTests();
    TrackedWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Tracked", WS_OVERLAPPED | WS_THICKFRAME | WS_VISIBLE, 10, 20, 300, 200,
                                nullptr, nullptr));
    platform::ui::PumpPending();
    QWidget* widget = platform::ui::WidgetOf(window.m_hWnd);
    ASSERT_NE(widget, nullptr);
    window.SetWindowPos(nullptr, 40, 50, 320, 210, SWP_NOZORDER);
    platform::ui::PumpPending();
    EXPECT_TRUE(window.seen.empty()) << "the program's own placement asks nobody";

    struct Case {
        bool frozen;
        QRect userFrame;
        UINT message;
        UINT side;
        CRect expected;
    };
    const Case cases[] = {
        {false, QRect(100, 70, 320, 210), WM_MOVING, 0, CRect(100, 70, 420, 280)},
        {false, QRect(100, 70, 400, 250), WM_SIZING, WMSZ_BOTTOMRIGHT, CRect(100, 70, 500, 320)},
        {true, QRect(150, 90, 400, 250), WM_MOVING, 0, CRect(100, 70, 500, 320)},
        {true, QRect(80, 70, 420, 250), WM_SIZING, WMSZ_LEFT, CRect(100, 70, 500, 320)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.left);
        CRect before;
        window.GetWindowRect(&before);
        window.seen.clear();
        window.frozen = c.frozen;
        // The window system moves the outer frame; Qt's geometry is the inner one.
        const QRect frame = widget->frameGeometry();
        const QRect inner = widget->geometry();
        widget->setGeometry(c.userFrame.adjusted(inner.left() - frame.left(), inner.top() - frame.top(),
                                                 inner.right() - frame.right(), inner.bottom() - frame.bottom()));
        platform::ui::PumpPending();
        ASSERT_FALSE(window.seen.empty());
        EXPECT_EQ(window.seen.front().message, c.message);
        EXPECT_EQ(window.seen.front().side, c.side);
        EXPECT_EQ(window.seen.front().proposed,
                  CRect(c.userFrame.left(), c.userFrame.top(), c.userFrame.right() + 1, c.userFrame.bottom() + 1));
        EXPECT_EQ(window.seen.front().current, before) << "during the message the window is where it was";
        CRect after;
        window.GetWindowRect(&after);
        EXPECT_EQ(after, c.expected);
    }
    window.DestroyWindow();
}

}  // namespace
