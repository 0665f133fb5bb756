// Flat scroll bars: the properties a window keeps once initialised, and the list view's style
// that initialises it, on Qt's offscreen platform.

#include "platform/ui/FlatScrollBar.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

class FlatScrollBars : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 10, 10, 300, 200, nullptr, nullptr));
    }
    void TearDown() override {
        if (list.GetSafeHwnd())
            list.DestroyWindow();
        host.DestroyWindow();
    }
    int Prop(HWND hwnd, UINT index) {
        int value = -12345;
        EXPECT_TRUE(FlatSB_GetScrollProp(hwnd, index, &value)) << index;
        return value;
    }
    CWnd host;
    CListCtrl list;
};

TEST_F(FlatScrollBars, AnInitialisedWindowKeepsItsPropertiesUntilUninitialised) {
    const HWND hwnd = host.GetSafeHwnd();
    int value = 0;
    EXPECT_FALSE(FlatSB_GetScrollProp(hwnd, WSB_PROP_VSTYLE, &value)) << "not initialised yet";
    EXPECT_FALSE(FlatSB_SetScrollProp(hwnd, WSB_PROP_VSTYLE, FSB_ENCARTA_MODE, FALSE));
    EXPECT_EQ(UninitializeFlatSB(hwnd), E_FAIL);
    ASSERT_TRUE(InitializeFlatSB(hwnd));
    // Defaults: both bars flat, the system's sizes and scroll-bar colour.
    EXPECT_EQ(Prop(hwnd, WSB_PROP_VSTYLE), FSB_FLAT_MODE);
    EXPECT_EQ(Prop(hwnd, WSB_PROP_HSTYLE), FSB_FLAT_MODE);
    EXPECT_EQ(Prop(hwnd, WSB_PROP_CXVSCROLL), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(Prop(hwnd, WSB_PROP_CYHSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(Prop(hwnd, WSB_PROP_CYVTHUMB), GetSystemMetrics(SM_CYVTHUMB));
    EXPECT_EQ(static_cast<COLORREF>(Prop(hwnd, WSB_PROP_VBKGCOLOR)), GetSysColor(COLOR_SCROLLBAR));
    // The window style answers which bars the window has.
    EXPECT_EQ(Prop(hwnd, WSB_PROP_WINSTYLE), static_cast<int>(WS_VSCROLL));
    // Several properties at once; the window style cannot be set, nor can an unknown bit.
    EXPECT_TRUE(FlatSB_SetScrollProp(hwnd, WSB_PROP_VSTYLE | WSB_PROP_HSTYLE, FSB_ENCARTA_MODE, TRUE));
    EXPECT_EQ(Prop(hwnd, WSB_PROP_VSTYLE), FSB_ENCARTA_MODE);
    EXPECT_EQ(Prop(hwnd, WSB_PROP_HSTYLE), FSB_ENCARTA_MODE);
    EXPECT_TRUE(FlatSB_SetScrollProp(hwnd, WSB_PROP_CXVSCROLL, 9, FALSE));
    EXPECT_EQ(Prop(hwnd, WSB_PROP_CXVSCROLL), 9);
    EXPECT_EQ(Prop(hwnd, WSB_PROP_CXHSCROLL), GetSystemMetrics(SM_CXHSCROLL)) << "only the named one changed";
    EXPECT_FALSE(FlatSB_SetScrollProp(hwnd, WSB_PROP_WINSTYLE, 0, FALSE));
    EXPECT_FALSE(FlatSB_SetScrollProp(hwnd, 0x1000, 0, FALSE));
    EXPECT_EQ(Prop(hwnd, WSB_PROP_WINSTYLE), static_cast<int>(WS_VSCROLL));
    // One property at a time is read.
    EXPECT_FALSE(FlatSB_GetScrollProp(hwnd, WSB_PROP_VSTYLE | WSB_PROP_HSTYLE, &value));
    EXPECT_FALSE(FlatSB_GetScrollProp(hwnd, WSB_PROP_VSTYLE, nullptr));
    // Initialising again starts from the defaults.
    ASSERT_TRUE(InitializeFlatSB(hwnd));
    EXPECT_EQ(Prop(hwnd, WSB_PROP_VSTYLE), FSB_FLAT_MODE);
    EXPECT_EQ(UninitializeFlatSB(hwnd), S_OK);
    EXPECT_FALSE(FlatSB_GetScrollProp(hwnd, WSB_PROP_VSTYLE, &value));
    EXPECT_FALSE(InitializeFlatSB(nullptr));
}

TEST_F(FlatScrollBars, AListWithTheFlatStyleHasFlatBarsAndLosesThemWithTheStyle) {
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(5, 5, 205, 105), &host, 3001));
    int value = 0;
    EXPECT_FALSE(FlatSB_GetScrollProp(list.GetSafeHwnd(), WSB_PROP_VSTYLE, &value));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FLATSB);
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_CHECKBOXES | LVS_EX_FLATSB);
    EXPECT_EQ(Prop(list.GetSafeHwnd(), WSB_PROP_VSTYLE), FSB_FLAT_MODE);
    // Setting the style again keeps properties set since.
    ASSERT_TRUE(FlatSB_SetScrollProp(list.GetSafeHwnd(), WSB_PROP_HSTYLE, FSB_REGULAR_MODE, FALSE));
    list.SetExtendedStyle(LVS_EX_FLATSB);
    EXPECT_EQ(Prop(list.GetSafeHwnd(), WSB_PROP_HSTYLE), FSB_REGULAR_MODE);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_FALSE(FlatSB_GetScrollProp(list.GetSafeHwnd(), WSB_PROP_VSTYLE, &value));
    // A destroyed window's bars are gone.
    list.SetExtendedStyle(LVS_EX_FLATSB);
    const HWND gone = list.GetSafeHwnd();
    list.DestroyWindow();
    EXPECT_FALSE(FlatSB_GetScrollProp(gone, WSB_PROP_VSTYLE, &value));
}

}  // namespace
