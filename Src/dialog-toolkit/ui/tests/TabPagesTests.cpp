// The pages of a tab control: laid into the tabs' display area, the selected one shown.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/TabPages.h"

#include "platform/ui/ListBox.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The selection cases send this id as the notification's sender, and the id one above it plays
// another control.
constexpr int kTabsId = 7;

// Gives the tests a 400 by 300 popup owner with a tab control and its pages as sibling children.
// Three tabs stand against two list boxes, so pages[2] has no window and serves as the page that
// is not made yet.
class TabPages : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"tabs", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        // Created with an empty rectangle, so the size measured after LayOut can come only from
        // LayOut.
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM, CRect(0, 0, 0, 0), &owner, kTabsId));
        for (int i = 0; i < 3; ++i) {
            tabs.InsertItem(i, i == 0 ? L"one" : i == 1 ? L"two" : L"three");
            // The last page is not made yet.
            if (i < 2) {
                // Both pages start visible and 10 by 10: hiding one and moving it to the display
                // area are then changes a test can see.
                ASSERT_TRUE(pages[static_cast<size_t>(i)].Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY,
                                                                 CRect(0, 0, 10, 10), &owner, 100 + i));
            }
        }
    }
    // Destroying the owner takes its child windows with it, so the tabs and pages need no calls of
    // their own.
    void TearDown() override { owner.DestroyWindow(); }
    // A page without a window counts as not visible; the handle is checked first so that
    // IsWindowVisible is not called on it.
    std::array<bool, 3> Visible() {
        std::array<bool, 3> visible{};
        for (size_t i = 0; i < 3; ++i)
            visible[i] = pages[i].GetSafeHwnd() != nullptr && pages[i].IsWindowVisible();
        return visible;
    }

    CWnd owner;
    CTabCtrl tabs;
    std::array<CListBox, 3> pages;
};

TEST_F(TabPages, EveryMadePageFillsTheTabsDisplayArea) {
    tab_pages::LayOut(owner, tabs, tab_pages::PagesOf(pages));
    CRect client;
    owner.GetClientRect(&client);
    CRect tabsRect;
    tabs.GetWindowRect(&tabsRect);
    EXPECT_EQ(tabsRect.Width(), client.Width());
    EXPECT_EQ(tabsRect.Height(), client.Height());
    CRect display = client;
    tabs.AdjustRect(FALSE, &display);
    // Without this the page check could pass on an AdjustRect that changes nothing: the tab strip
    // has to take some of the height.
    ASSERT_LT(display.Height(), client.Height());
    for (size_t i = 0; i < 2; ++i) {
        CRect page;
        pages[i].GetWindowRect(&page);
        // GetWindowRect answers in screen coordinates, while the display area was worked out in
        // the owner's client coordinates.
        owner.ScreenToClient(&page);
        EXPECT_EQ(page, display) << i;
    }
    EXPECT_EQ(pages[2].GetSafeHwnd(), nullptr);
}

TEST_F(TabPages, OnlyTheSelectedTabsPageShowsAfterASelectionChange) {
    struct Case {
        int selected;
        UINT code;
        UINT_PTR from;
        bool handled;
        std::array<bool, 3> visible;
    };
    // The cases share the pages and run in order. The third leaves nothing shown, so in the last
    // two, where tab 1 is selected but the notification is not accepted, a page that appeared
    // would give the mistake away.
    const Case cases[] = {
        {1, TCN_SELCHANGE, kTabsId, true, {false, true, false}},
        {0, TCN_SELCHANGE, kTabsId, true, {true, false, false}},
        // The third tab's page is not made: the others hide, nothing else happens.
        {2, TCN_SELCHANGE, kTabsId, true, {false, false, false}},
        // Another control's change, or another notification, is not the tabs'.
        {1, TCN_SELCHANGE, kTabsId + 1, false, {false, false, false}},
        {1, TCN_SELCHANGING, kTabsId, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // In Win32 SetCurSel sends no TCN_SELCHANGE, so the notification header is filled in by
        // hand below.
        tabs.SetCurSel(c.selected);
        NMHDR header{};
        header.hwndFrom = tabs.GetSafeHwnd();
        header.idFrom = c.from;
        header.code = c.code;
        EXPECT_EQ(tab_pages::ShowOnSelectionChange(tabs, tab_pages::PagesOf(pages), reinterpret_cast<LPARAM>(&header)),
                  c.handled);
        EXPECT_EQ(Visible(), c.visible);
    }
    // A null LPARAM is answered with false instead of being read as a header.
    EXPECT_FALSE(tab_pages::ShowOnSelectionChange(tabs, tab_pages::PagesOf(pages), 0));
}

// A detached tab's page stays as its floating window has it: neither laid out nor hidden.
TEST_F(TabPages, ADetachedTabsPageIsLeftAlone) {
    ASSERT_TRUE(tabs.EnableTabDetach(1, &pages[1]));
    ASSERT_TRUE(tabs.DetachTab(1));
    CRect floating;
    pages[1].GetWindowRect(&floating);
    tab_pages::LayOut(owner, tabs, tab_pages::PagesOf(pages));
    tabs.SetCurSel(0);
    tab_pages::ShowSelected(tabs, tab_pages::PagesOf(pages));
    // Page 0 shows because its tab is selected, page 1 because it floats, although its tab is not
    // selected.
    EXPECT_EQ(Visible(), (std::array<bool, 3>{true, true, false}));
    CRect after;
    pages[1].GetWindowRect(&after);
    EXPECT_EQ(after, floating);
    // Once attached, the page follows the selection again; the expected result shows that tab 1 is
    // then the selected one.
    ASSERT_TRUE(tabs.AttachTab(1));
    tab_pages::ShowSelected(tabs, tab_pages::PagesOf(pages));
    EXPECT_EQ(Visible(), (std::array<bool, 3>{false, true, false}));
}

}  // namespace
