// The colour picker's name table.

#include "platform/ui/ColorBar.h"

#include <gtest/gtest.h>

// Checks that the static table of colour names keeps one name per colour, the one set last, and
// that a failed lookup leaves the caller's string alone; the table outlives the test, so it is
// cleared before and after.
TEST(ColorBarNames, NamesAreKeptPerColourAndReplaced) {
    CMFCColorBar::ClearColorNames();
    CString name = L"unchanged";
    EXPECT_FALSE(CMFCColorBar::GetColorName(RGB(1, 2, 3), name));
    EXPECT_EQ(name, CString(L"unchanged"));
    CMFCColorBar::SetColorName(RGB(1, 2, 3), L"first");
    CMFCColorBar::SetColorName(RGB(3, 2, 1), L"other");
    CMFCColorBar::SetColorName(RGB(1, 2, 3), L"second");
    ASSERT_TRUE(CMFCColorBar::GetColorName(RGB(1, 2, 3), name));
    EXPECT_EQ(name, CString(L"second"));
    ASSERT_TRUE(CMFCColorBar::GetColorName(RGB(3, 2, 1), name));
    EXPECT_EQ(name, CString(L"other"));
    CMFCColorBar::ClearColorNames();
    EXPECT_FALSE(CMFCColorBar::GetColorName(RGB(3, 2, 1), name));
}
