// Tracking limits from WM_GETMINMAXINFO, on Qt's offscreen platform.

#include "platform/ui/TrackingLimits.h"
#include "platform/ui/UiTesting.h"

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

}  // namespace
