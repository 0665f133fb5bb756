/*
 * Checks what a menu button leaves in m_nMenuResult when no item gets chosen: a dismissed popup,
 * no menu, or a handle already destroyed. The tests plant an old result first, click, and expect
 * 0. The host also notes the result during the notification itself, which shows the order of the
 * two.
 */
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Unattended.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kMenuButtonId = 3101;

class MenuClickHost : public CWnd {
public:
    int clicks = 0;
    // Starts at -1, so a click that never came cannot be mistaken for a result of 0.
    int resultAtClick = -1;
    // Read without a null check in OnCommand, so SetUp fills it before the button exists.
    CMFCMenuButton* button = nullptr;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kMenuButtonId && HIWORD(wParam) == BN_CLICKED) {
            ++clicks;
            resultAtClick = button->m_nMenuResult;
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

class MenuButton : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        host.button = &button;
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240, nullptr, nullptr));
        ASSERT_TRUE(button.Create(L"Recent...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 160, 50), &host,
                                  kMenuButtonId));
        // The fixture owns the menu and destroys it in TearDown. Tests lend the bare handle to the
        // button themselves.
        menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, 32773, L"Recent Item 1");
        ::AppendMenuW(menu, MF_STRING, 32774, L"Recent Item 2");
    }
    void TearDown() override {
        // The switch outlives the fixture, so it is turned off here for the tests that follow.
        platform::ui::SetUnattended(false);
        ::DestroyMenu(menu);
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    MenuClickHost host;
    CMFCMenuButton button;
    HMENU menu = nullptr;
};

}  // namespace

TEST_F(MenuButton, ADismissedMenuLeavesNoChoiceAndTheParentStillHearsTheClick) {
    // Nobody at the screen: the popup ends at once as dismissed.
    platform::ui::SetUnattended(true);
    button.m_hMenu = menu;
    // A stale choice. The parent must see 0 in its handler, so the result has to be cleared before
    // the notification is sent.
    button.m_nMenuResult = 32774;
    button.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(host.resultAtClick, 0);
}

TEST_F(MenuButton, WithoutAMenuAClickChoosesNothing) {
    button.m_hMenu = nullptr;
    button.m_nMenuResult = 32773;
    button.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(button.m_nMenuResult, 0);
    // A menu handle that was destroyed is no menu either.
    HMENU gone = ::CreatePopupMenu();
    ::DestroyMenu(gone);
    button.m_hMenu = gone;
    button.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(host.clicks, 2);
    EXPECT_EQ(button.m_nMenuResult, 0);
}
