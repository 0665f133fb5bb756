// Window regions: the window shows only its region and owns it; null shows all again.

#include "platform/ui/WindowRegion.h"

#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

// Cuts a window to two strips, x 0 to 40 and 80 to 120, reads the region back and clears it. Both
// strips are joined into left, which belongs to the window once SetWindowRgn succeeds, so only
// right is deleted here. GetWindowRgn fills an existing region, which is why copy is created empty
// first.
TEST(WindowRegion, RegionIsTakenReadBackAndCleared) {
    platform::ui::StartForTests();
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"region", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 80), nullptr, 0));
    HRGN left = ::CreateRectRgn(0, 0, 40, 80);
    HRGN right = ::CreateRectRgn(80, 0, 120, 80);
    ASSERT_NE(::CombineRgn(left, left, right, RGN_OR), ERROR);
    ::DeleteObject(right);
    ASSERT_NE(SetWindowRgn(wnd.m_hWnd, left, TRUE), 0);

    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(wnd.m_hWnd, copy), COMPLEXREGION);
    EXPECT_TRUE(copy.PtInRegion(10, 10));
    EXPECT_FALSE(copy.PtInRegion(60, 10)) << "the gap between the two parts";
    EXPECT_TRUE(copy.PtInRegion(100, 70));

    EXPECT_NE(SetWindowRgn(wnd.m_hWnd, nullptr, FALSE), 0);
    EXPECT_EQ(GetWindowRgn(wnd.m_hWnd, copy), ERROR) << "no region any more";
    EXPECT_EQ(SetWindowRgn(nullptr, nullptr, FALSE), 0) << "no window";
    wnd.DestroyWindow();
}
