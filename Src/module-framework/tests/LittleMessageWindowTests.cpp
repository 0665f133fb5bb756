// The hidden message window: a prepared command issued on the main thread by posted messages
// (also from worker threads) and by timer ticks.

#include "NodaraTestSupport.h"

#include "platform/testing/Waiting.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/LittleMessageWindow.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

class Listener : public CCommandDispatcherClient {
public:
    long On(unsigned long number, void const* data, wchar_t const* text, void const*) {
        calls.push_back({number, data, text != nullptr ? std::wstring(text) : L"(null)", GetCurrentThreadId()});
        return 1;
    }
    struct Call {
        unsigned long number;
        void const* data;
        std::wstring text;
        DWORD thread;
    };
    std::vector<Call> calls;
};

class LittleMessageWindow : public ::testing::Test {
protected:
    LittleMessageWindow() { dispatcher.AddClient(L"Poll", &listener, AsCommandHandler(&Listener::On), L"", nullptr); }

    CCommandDispatcher dispatcher;
    Listener listener;
    CLittleMessageWindow window;
};

TEST_F(LittleMessageWindow, NothingHappensBeforeTheWindowAndTheCallbackExist) {
    EXPECT_EQ(window.StartTimer(10), 0);
    EXPECT_EQ(window.TimerRunning(), 0);
    window.Create(&dispatcher);
    window.CallClient();
    window.PostPrivateMeassge(3);
    PumpUntil([] { return true; });
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(LittleMessageWindow, PostedNumberReplacesTheStoredOneOnTheWindowsThread) {
    window.Create(&dispatcher);
    int data = 0;
    window.SetCallback(L"Poll", 1, &data, L"tick");
    std::thread([&] { window.PostPrivateMeassge(7); }).join();
    ASSERT_TRUE(PumpUntil([&] { return listener.calls.size() == 1; }));
    EXPECT_EQ(listener.calls[0].number, 7u);
    EXPECT_EQ(listener.calls[0].data, &data);
    EXPECT_EQ(listener.calls[0].text, L"tick");
    EXPECT_EQ(listener.calls[0].thread, GetCurrentThreadId());
    window.CallClient();
    EXPECT_EQ(listener.calls.back().number, 7u) << "the posted number stays";

    window.SendNotifyPrivateMeassge(9);
    EXPECT_EQ(listener.calls.size(), 3u) << "handled at once on the window's own thread";
    EXPECT_EQ(listener.calls.back().number, 9u);
}

TEST_F(LittleMessageWindow, LongTextIsCutAndNullTextStaysNull) {
    window.Create(&dispatcher);
    std::wstring const text(1200, L'x');
    window.SetCallback(L"Poll", 0, nullptr, text.c_str());
    window.CallClient();
    window.SetCallback(L"Poll", 0, nullptr, nullptr);
    window.CallClient();
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[0].text, std::wstring(999, L'x'));
    EXPECT_EQ(listener.calls[1].text, L"(null)");
}

TEST_F(LittleMessageWindow, TimerTicksIssueTheCommandUntilStopped) {
    window.Create(&dispatcher);
    window.SetCallback(L"Poll", 4, nullptr, nullptr);
    EXPECT_EQ(window.StartTimer(1000), 1);
    EXPECT_EQ(window.StartTimer(5), 1) << "the second start replaces the first timer";
    EXPECT_NE(window.TimerRunning(), 0);
    ASSERT_TRUE(PumpUntil([&] { return listener.calls.size() >= 3; }));
    window.StopTimer();
    EXPECT_EQ(window.TimerRunning(), 0);
    size_t const seen = listener.calls.size();
    PumpFor(30ms);
    EXPECT_EQ(listener.calls.size(), seen);
}

ULONGLONG FrozenClock() { return 5000; }

// Periods in seconds beyond the timer's milliseconds run at its longest period, not at what an
// overflowed product would give (4294968 s times 1000 wraps to 704 ms).
TEST(LittleTimerWindow, PeriodsInSecondsBeyondTheLongestTimerRunAtTheLongest) {
    platform::SetTimerClock(&FrozenClock);
    CLittleTimerWindow window;
    window.Create(nullptr);
    struct Case {
        int seconds;
        DWORD due;
    };
    for (Case const& c : {Case{5, 5000}, Case{2147483, 2147483000}, Case{2147484, INT_MAX}, Case{4294968, INT_MAX},
                          Case{INT_MAX, INT_MAX}, Case{-1, INT_MAX}}) {
        EXPECT_EQ(window.StartTimerSeconds(c.seconds), 1) << c.seconds;
        EXPECT_EQ(platform::NextTimerDue(), c.due) << c.seconds;
    }
    window.StopTimer();
    window.DestroyWindow();
    platform::SetTimerClock(nullptr);
}

}  // namespace
