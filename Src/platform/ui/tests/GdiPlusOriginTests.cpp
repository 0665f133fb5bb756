// GDI+ drawing on a device context starts from the context's origins.

#include "platform/ui/Dc.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

// Each case moves the origins, fills a 2 by 2 square at logical (5, 5) through GDI+ and reads the
// device pixel where its top left corner must land.
TEST(GdiPlusOnDc, DrawingFollowsTheViewportAndWindowOrigins) {
    platform::ui::StartForTests();
    CDC screen;
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(40, 40, 1, 32, nullptr));
    CBitmap* previous = screen.SelectObject(&bitmap);
    screen.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));

    struct Case {
        POINT viewport;
        POINT window;
        POINT expected;  // where logical (5, 5) lands
    };
    // Device point = logical point - window origin + viewport origin. In the last case that is 5 -
    // 3 + 10 = 12 across and 5 - 4 + 20 = 21 down.
    const Case cases[] = {{{0, 0}, {0, 0}, {5, 5}}, {{10, 20}, {0, 0}, {15, 25}}, {{10, 20}, {3, 4}, {12, 21}}};
    for (const Case& c : cases) {
        // Both origins are zero here, so this covers the whole bitmap and wipes the square of the
        // case before.
        screen.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
        ::SetViewportOrgEx(screen.GetSafeHdc(), c.viewport.x, c.viewport.y, nullptr);
        ::SetWindowOrgEx(screen.GetSafeHdc(), c.window.x, c.window.y, nullptr);
        {
            // Created after the origins are set, and gone before they are reset and the pixels are
            // read.
            Gdiplus::Graphics graphics(screen.GetSafeHdc());
            Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
            graphics.FillRectangle(&red, 5, 5, 2, 2);
        }
        ::SetViewportOrgEx(screen.GetSafeHdc(), 0, 0, nullptr);
        ::SetWindowOrgEx(screen.GetSafeHdc(), 0, 0, nullptr);
        EXPECT_EQ(screen.GetPixel(c.expected.x, c.expected.y), RGB(255, 0, 0)) << c.viewport.x << "," << c.window.x;
        EXPECT_EQ(screen.GetPixel(c.expected.x - 1, c.expected.y - 1), RGB(255, 255, 255));
    }
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected.
    screen.SelectObject(previous);
}

}  // namespace
