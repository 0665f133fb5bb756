// The test input for wheel turns, drags and held keys, as the window messages report them, and
// statics that let mouse hits through to their parent; beeps heard by a hook.

#include "platform/ui/Beep.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Input = std::tuple<UINT, WPARAM, int, int>;  // message, wParam, x, y (lParam)

// Notes the four mouse messages in the order they arrive and then hands every message to CWnd, so
// the window still reacts as usual. Key messages pass through unrecorded, which is why the tests'
// entry counts leave out key presses.
class InputRecorder : public CWnd {
public:
    std::vector<Input> input;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // lParam packs two signed 16-bit coordinates, hence the casts to short: without them a
        // point left of or above the origin would read as a large positive number. WM_MOUSEWHEEL
        // reports screen coordinates, the other three client coordinates.
        if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_MOUSEWHEEL)
            input.emplace_back(message, wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TestInput : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // The window stands at 30, 40 and has a caption, so its client and screen coordinates
        // differ and a mix-up of the two shows in the wheel test.
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"Input", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 30, 40, 300, 200,
                                    nullptr, nullptr));
    }
    void TearDown() override { window.DestroyWindow(); }

    InputRecorder window;
};

}  // namespace

TEST_F(TestInput, ADragIsAPressMovesWithTheButtonAndARelease) {
    // Three steps over a distance of 30 and 60 advance 10 and 20 each, so the moves land on 20,40,
    // then 30,60, then 40,80. The start point gets no move of its own, and the release repeats the
    // end point.
    platform::ui::SendDrag(window.m_hWnd, POINT{10, 20}, POINT{40, 80}, 3, {VK_SHIFT});
    platform::ui::PumpPending();
    std::vector<Input> const expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 10, 20},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 20, 40},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 30, 60},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, 40, 80},
        {WM_LBUTTONUP, MK_SHIFT, 40, 80},
    };
    EXPECT_EQ(expected, window.input);

    // The parts one by one, also beyond the window.
    window.input.clear();
    platform::ui::SendButtonDown(window.m_hWnd, 5, 5);
    // x = 350 lies beyond the window's width of 300, and the coordinate must arrive unclamped.
    platform::ui::SendDragMove(window.m_hWnd, 350, 5);
    // A key list counts for its own call only: the press and the move before it report no
    // MK_CONTROL.
    platform::ui::SendButtonUp(window.m_hWnd, 350, 5, {VK_CONTROL});
    std::vector<Input> const parts = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 5, 5},
        {WM_MOUSEMOVE, MK_LBUTTON, 350, 5},
        {WM_LBUTTONUP, MK_CONTROL, 350, 5},
    };
    EXPECT_EQ(parts, window.input);
}

TEST_F(TestInput, WheelTurnsCarryDeltaKeysAndTheScreenPoint) {
    CPoint screen(15, 25);
    window.ClientToScreen(&screen);
    platform::ui::SendWheel(window.m_hWnd, 15, 25, -240, {VK_CONTROL});
    platform::ui::SendWheel(window.m_hWnd, 15, 25, 120);
    ASSERT_EQ(2u, window.input.size());
    // The high word of wParam holds the signed delta, so -240, two notches of 120, travels as
    // 0xFF10; the low word holds the key flags.
    EXPECT_EQ(Input(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-240)), screen.x, screen.y),
              window.input[0]);
    EXPECT_EQ(Input(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), screen.x, screen.y), window.input[1]);
}

TEST_F(TestInput, HeldKeysLastUntilReleased) {
    platform::ui::PressKey(window.m_hWnd, VK_CONTROL);
    // GetKeyState sets the top bit of its SHORT for a held key, which makes the value negative.
    // The low bit is only the toggle state, so the checks look at the sign.
    EXPECT_LT(::GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
    platform::ui::PressKey(window.m_hWnd, VK_SHIFT);
    // No key list is given here, so the modifiers recorded below can come only from the keys
    // pressed before.
    platform::ui::SendDrag(window.m_hWnd, POINT{10, 10}, POINT{12, 10}, 1);
    platform::ui::ReleaseKey(window.m_hWnd, VK_SHIFT);
    EXPECT_LT(::GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
    platform::ui::SendWheel(window.m_hWnd, 10, 10, 120);
    platform::ui::ReleaseKey(window.m_hWnd, VK_CONTROL);
    EXPECT_GE(::GetKeyState(VK_CONTROL), 0);
    platform::ui::SendButtonDown(window.m_hWnd, 10, 10);

    // The drag with one step gives entries 0 to 2 (press, move, release), the wheel turn entry 3
    // and the last press entry 4.
    ASSERT_EQ(5u, window.input.size());
    EXPECT_EQ(WPARAM(MK_LBUTTON | MK_CONTROL | MK_SHIFT), std::get<1>(window.input[0]));
    EXPECT_EQ(WPARAM(MK_CONTROL | MK_SHIFT), std::get<1>(window.input[2]));
    // LOWORD drops the wheel delta of 120 from the high word and leaves the key flags.
    EXPECT_EQ(WPARAM(MK_CONTROL), LOWORD(std::get<1>(window.input[3])));
    EXPECT_EQ(WPARAM(MK_LBUTTON), std::get<1>(window.input[4]));
}

TEST_F(TestInput, StaticsWithoutNotifyLetHitsThroughToTheirParent) {
    CStatic plain, notify;
    ASSERT_TRUE(plain.Create(L"plain", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &window, 1));
    ASSERT_TRUE(notify.Create(L"notify", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 70, 110, 120), &window, 2));
    platform::ui::PumpPending();
    EXPECT_EQ(HTTRANSPARENT, ::SendMessage(plain.m_hWnd, WM_NCHITTEST, 0, 0));
    EXPECT_EQ(HTCLIENT, ::SendMessage(notify.m_hWnd, WM_NCHITTEST, 0, 0));
    EXPECT_EQ(HTCLIENT, ::SendMessage(window.m_hWnd, WM_NCHITTEST, 0, 0));

    // In client coordinates 50,30 falls into the first static (y 10 to 60) and 50,90 into the
    // second (y 70 to 120). WindowFromPoint wants screen points, hence the conversion.
    CPoint overPlain(50, 30), overNotify(50, 90);
    window.ClientToScreen(&overPlain);
    window.ClientToScreen(&overNotify);
    EXPECT_EQ(window.m_hWnd, ::WindowFromPoint(overPlain)) << "the hit goes through to the parent";
    EXPECT_EQ(notify.m_hWnd, ::WindowFromPoint(overNotify));

    // A static made notifying takes its hits again.
    plain.ModifyStyle(0, SS_NOTIFY);
    EXPECT_EQ(HTCLIENT, ::SendMessage(plain.m_hWnd, WM_NCHITTEST, 0, 0));
    EXPECT_EQ(plain.m_hWnd, ::WindowFromPoint(overPlain));
}

TEST(Beep, AHookHearsTheBeepsUntilRemoved) {
    std::vector<UINT> heard;
    // The lambda holds a reference to the local vector, so the hook has to be taken out before the
    // test returns.
    auto const previous = platform::ui::SetBeepHook([&](UINT type) { heard.push_back(type); });
    EXPECT_TRUE(::MessageBeep(MB_ICONQUESTION));
    EXPECT_TRUE(::MessageBeep(MB_OK));
    // Putting the earlier hook back ends the recording; the MB_ICONSTOP beep that follows must not
    // appear in the list.
    platform::ui::SetBeepHook(previous);
    ::MessageBeep(MB_ICONSTOP);
    EXPECT_EQ((std::vector<UINT>{MB_ICONQUESTION, MB_OK}), heard);
}
