// Buttons hear the mouse moving over them without a button held, as every window does.

#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace button_hover_tests {

// Records the lParam of each WM_MOUSEMOVE before handing the message on, so the button's own
// handling still runs on every message.
class MoveRecordingButton : public CButton {
public:
    std::vector<LPARAM> moves;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEMOVE)
            moves.push_back(lParam);
        return CButton::WindowProc(message, wParam, lParam);
    }
};

TEST(ButtonHover, MovesWithoutAButtonHeldReachEveryKindOfButton) {
    platform::ui::StartForTests();
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    // A fresh button for each kind, so moves starts empty and the printed style tells which kind
    // failed.
    for (DWORD kind : {DWORD(BS_PUSHBUTTON), DWORD(BS_OWNERDRAW), DWORD(BS_AUTOCHECKBOX)}) {
        MoveRecordingButton button;
        ASSERT_TRUE(button.Create(L"b", WS_CHILD | WS_VISIBLE | kind, CRect(10, 10, 110, 60), &parent, 5));
        platform::ui::SendMouseMove(button.GetSafeHwnd(), 20, 15);
        platform::ui::PumpPending();
        ASSERT_FALSE(button.moves.empty()) << kind;
        // The button stands at (10, 10) in its parent, yet x = 20 and y = 15 arrive unshifted: the
        // position is in the button's own client coordinates, x in the low word and y in the high
        // word.
        EXPECT_EQ(button.moves.back(), MAKELPARAM(20, 15)) << kind;
        button.DestroyWindow();
    }
    parent.DestroyWindow();
}

}  // namespace button_hover_tests
