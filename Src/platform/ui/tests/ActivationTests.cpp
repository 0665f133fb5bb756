// Which window is active once an active window, or one just asked to be, is hidden or destroyed.

#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

enum class Gone {
    Hidden,
    Destroyed
};

struct Case {
    const char* name;
    Gone gone;
    // Whether the window system has activated the second window before it goes.
    bool activatedFirst;
};

class Activation : public ::testing::TestWithParam<Case> {};

TEST_P(Activation, TheWindowActiveBeforeIsActiveAgain) {
    platform::ui::StartForTests();
    const Case& c = GetParam();
    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
    main.SetForegroundWindow();
    platform::ui::RunMessageLoop(30);
    ASSERT_EQ(::GetActiveWindow(), main.m_hWnd);
    // A box shown over it for a moment (a progress box during a long step).
    CWnd box;
    ASSERT_TRUE(box.CreateEx(0, nullptr, L"box", WS_POPUP | WS_CAPTION, 40, 40, 120, 60, main.m_hWnd, nullptr));
    box.ShowWindow(SW_SHOW);
    if (c.activatedFirst) {
        platform::ui::RunMessageLoop(30);
        ASSERT_EQ(::GetActiveWindow(), box.m_hWnd);
    }
    if (c.gone == Gone::Hidden)
        box.ShowWindow(SW_HIDE);
    else
        box.DestroyWindow();
    platform::ui::RunMessageLoop(30);
    EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
    if (::IsWindow(box.m_hWnd))
        box.DestroyWindow();
    main.DestroyWindow();
    platform::ui::PumpPending();
}

INSTANTIATE_TEST_SUITE_P(Windows, Activation,
                         ::testing::Values(Case{"HiddenBeforeItWasActivated", Gone::Hidden, false},
                                           Case{"HiddenWhileActive", Gone::Hidden, true},
                                           Case{"DestroyedBeforeItWasActivated", Gone::Destroyed, false},
                                           Case{"DestroyedWhileActive", Gone::Destroyed, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
