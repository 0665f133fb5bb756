#pragma once
// The main window the archive's windows need in the tests: pop-up scopes open their frames in it
// and modal dialogs are owned by it.

#include "platform/ui/Frame.h"

#include <gtest/gtest.h>

namespace cairnel_test {

class MainWindowForTests {
public:
    void Open() {
        m_main = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700)));
        AfxSetMainWnd(m_main);
    }
    void Close() {
        AfxSetMainWnd(nullptr);
        if (m_main != nullptr)
            m_main->DestroyWindow();
        m_main = nullptr;
    }

private:
    CMDIFrameWnd* m_main = nullptr;
};

}  // namespace cairnel_test
