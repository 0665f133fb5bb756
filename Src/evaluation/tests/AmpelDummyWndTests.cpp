// The traffic-light timer window under a scripted timer clock: one-shot timers, restarts that
// replace the pending period, other timers left alone, and a window that never shows.
#include "evaluation/AmpelDummyWnd.h"

#include "platform/core/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<ULONGLONG> g_ampelClockMs{0};
ULONGLONG AmpelScriptedClock() { return g_ampelClockMs.load(); }

struct CountingAmpel : CAmpelTimerClient {
    void SignalEnded() override { ++ended; }
    int ended = 0;
};

class AmpelDummyWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ampelClockMs = 10000;
        platform::SetTimerClock(&AmpelScriptedClock);
    }
    void TearDown() override { platform::SetTimerClock(nullptr); }

    // Moves the scripted clock on and handles what is due.
    void Advance(ULONGLONG ms) {
        g_ampelClockMs += ms;
        platform::PumpPendingMessages();
    }

    CountingAmpel m_module;
};

TEST_F(AmpelDummyWndTest, ATimerFiresOnceAfterItsPeriod) {
    CAmpelDummyWnd wnd(&m_module);
    ASSERT_TRUE(wnd.IsWindow());
    wnd.StartTimer(500);
    Advance(499);
    EXPECT_EQ(m_module.ended, 0);
    Advance(1);
    EXPECT_EQ(m_module.ended, 1);
    Advance(5000);
    EXPECT_EQ(m_module.ended, 1) << "one shot";
    wnd.StartTimer(1500);
    Advance(1500);
    EXPECT_EQ(m_module.ended, 2);
}

TEST_F(AmpelDummyWndTest, StartingAgainReplacesThePendingPeriod) {
    CAmpelDummyWnd wnd(&m_module);
    wnd.StartTimer(1500);
    Advance(400);
    wnd.StartTimer(500);
    Advance(499);
    EXPECT_EQ(m_module.ended, 0);
    Advance(1);
    EXPECT_EQ(m_module.ended, 1);
    Advance(2000);
    EXPECT_EQ(m_module.ended, 1) << "the first period does not fire as well";
    EXPECT_EQ(wnd.TimerId(), 1u);
}

TEST_F(AmpelDummyWndTest, OtherTimersOfTheWindowDoNotEndTheSignal) {
    CAmpelDummyWnd wnd(&m_module);
    wnd.SetTimer(9, 100, nullptr);
    Advance(100);
    Advance(100);
    EXPECT_EQ(m_module.ended, 0);
    wnd.KillTimer(9);
}

TEST_F(AmpelDummyWndTest, TheWindowIsADisabledWindowUnderTheMainWindow) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, L"AmpelTestMain", L"Main", 0, 0, 0, 0, 0, nullptr, nullptr));
    AfxSetMainWnd(&main);
    CAmpelDummyWnd wnd(&m_module);
    AfxSetMainWnd(nullptr);
    EXPECT_FALSE(wnd.IsMessageOnly());
    EXPECT_EQ(wnd.GetParentHwnd(), main.GetSafeHwnd());
    EXPECT_EQ(wnd.GetStyle() & (WS_VISIBLE | WS_DISABLED), static_cast<DWORD>(WS_DISABLED));
    EXPECT_EQ(wnd.GetDlgCtrlID(), 0);
    CString name;
    wnd.GetWindowText(name);
    EXPECT_EQ(name, L"AmpelModulDummyWindow");
}

TEST_F(AmpelDummyWndTest, ADestroyedWindowEndsNothing) {
    {
        CAmpelDummyWnd wnd(&m_module);
        wnd.StartTimer(100);
    }
    Advance(200);
    EXPECT_EQ(m_module.ended, 0);
}

}  // namespace
