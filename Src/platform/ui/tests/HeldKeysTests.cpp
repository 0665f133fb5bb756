// Clicks with modifier keys held, as the button messages report them.

#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the key flags of every button press.
class ClickRecorder : public CWnd {
public:
    // The wParam of each press in order of arrival: MK_LBUTTON plus a bit for each modifier held.
    std::vector<WPARAM> flags;
    std::vector<WPARAM> doubleClicks;
    // Only notes the message and still passes it on, so the window behaves as an ordinary one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONDOWN)
            flags.push_back(wParam);
        if (message == WM_LBUTTONDBLCLK)
            doubleClicks.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST(HeldKeys, ClicksCarryTheKeysHeld) {
    platform::ui::StartForTests();
    ClickRecorder window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 120, nullptr,
                                nullptr));
    // The first and last clicks differ from the one before in the keys held, so a key left down or
    // dropped between clicks changes the recorded flags.
    platform::ui::SendClickWithKeys(window.m_hWnd, 20, 20, {});
    platform::ui::SendClickWithKeys(window.m_hWnd, 20, 20, {VK_CONTROL});
    platform::ui::SendClickWithKeys(window.m_hWnd, 20, 20, {VK_SHIFT, VK_CONTROL});
    platform::ui::SendClickWithKeys(window.m_hWnd, 20, 20, {VK_SHIFT});
    // Lets messages still waiting reach the window before it is destroyed. The recorded flags
    // belong to the C++ object and outlive the window.
    platform::ui::PumpPending();
    window.DestroyWindow();

    // The flags are combined bits, so the order in which the keys are listed does not matter.
    const WPARAM expected[] = {MK_LBUTTON, MK_LBUTTON | MK_CONTROL, MK_LBUTTON | MK_SHIFT | MK_CONTROL,
                               MK_LBUTTON | MK_SHIFT};
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(window.flags.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(window.flags[i], expected[i]) << i;
}

TEST(HeldKeys, DoubleClicksCarryTheKeysHeld) {
    platform::ui::StartForTests();
    ClickRecorder window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 120, nullptr,
                                nullptr));
    platform::ui::SendDoubleClickWithKeys(window.m_hWnd, 20, 20, {VK_SHIFT});
    // Without keys after one with Shift: shows that Shift was released again.
    platform::ui::SendDoubleClickWithKeys(window.m_hWnd, 20, 20, {});
    platform::ui::PumpPending();
    window.DestroyWindow();

    // Each double click is a press, then the double-click message, both with the keys.
    ASSERT_EQ(window.flags.size(), 2u);
    // Counted separately, so a second press delivered as a plain one would fail here.
    ASSERT_EQ(window.doubleClicks.size(), 2u);
    EXPECT_EQ(window.flags[0], static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(window.doubleClicks[0], static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(window.doubleClicks[1], static_cast<WPARAM>(MK_LBUTTON));
}
