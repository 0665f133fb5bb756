// Windows that destroy themselves while they handle input or a focus change, as in-place
// editors do: the window system must not touch them afterwards (AddressSanitizer sees it).

#include "platform/ui/Edit.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// An edit that ends itself on one message.
class SelfEndingEdit : public CEdit {
public:
    explicit SelfEndingEdit(UINT endOn) : m_endOn(endOn) {}
    bool ended = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == m_endOn && !ended) {
            ended = true;
            DestroyWindow();
            return 0;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }

private:
    UINT m_endOn;
};

struct Case {
    const char* name;
    UINT endOn;
};

class SelfEndingWindows : public ::testing::TestWithParam<Case> {};

TEST_P(SelfEndingWindows, EndingWhileHandlingInputLeavesTheRestWorking) {
    platform::ui::StartForTests();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 240, 120, nullptr,
                              nullptr));
    SelfEndingEdit editor(GetParam().endOn);
    CEdit next;
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 5, 120, 25), &host, 101));
    ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(5, 40, 120, 60), &host, 102));
    const HWND editorHandle = editor.m_hWnd;
    editor.SetFocus();
    platform::ui::PumpPending();
    ASSERT_EQ(::GetFocus(), editorHandle);

    switch (GetParam().endOn) {
    case WM_KILLFOCUS: next.SetFocus(); break;
    case WM_KEYDOWN: platform::ui::SendKey(editorHandle, VK_ESCAPE); break;
    case WM_LBUTTONDOWN: platform::ui::SendClick(editorHandle, 4, 4); break;
    default: FAIL();
    }
    platform::ui::PumpPending();

    EXPECT_TRUE(editor.ended);
    EXPECT_FALSE(::IsWindow(editorHandle));
    // The rest of the window still takes the focus and text.
    next.SetFocus();
    platform::ui::PumpPending();
    EXPECT_EQ(::GetFocus(), next.m_hWnd);
    platform::ui::SendText(next.m_hWnd, L"ok");
    platform::ui::PumpPending();
    CString text;
    next.GetWindowText(text);
    EXPECT_EQ(text, L"ok");
    host.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Messages, SelfEndingWindows,
                         ::testing::Values(Case{"KillFocus", WM_KILLFOCUS}, Case{"KeyDown", WM_KEYDOWN},
                                           Case{"ButtonDown", WM_LBUTTONDOWN}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
