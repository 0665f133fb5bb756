// The waiting helpers: polling a condition, and running the message loop where the core's queue
// is all there is.

#include "platform/testing/Waiting.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Thread.h"
#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::testing::Eventually;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

constexpr UINT WM_NOTE = WM_APP + 3;

// A message-only window that counts the notes posted to it and the timer ticks it gets.
class Counter : public CWnd {
public:
    bool Make() { return CreateEx(0, nullptr, L"counter", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr) != FALSE; }
    LRESULT OnNote(WPARAM, LPARAM) {
        ++notes;
        return 0;
    }
    void OnTimer(UINT_PTR) { ++ticks; }
    int notes = 0;
    int ticks = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Counter, CWnd)
ON_MESSAGE(WM_NOTE, OnNote)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(Waiting, EventuallySeesWhatAnotherThreadDoesAndGivesUpOnWhatNeverHappens) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        done = true;
    });
    EXPECT_TRUE(Eventually([&] { return done.load(); }));
    worker.join();
    EXPECT_FALSE(Eventually([] { return false; }, 30ms));
}

TEST(Waiting, PumpingDispatchesPostsFromOtherThreadsAndRunsTimers) {
    Counter counter;
    ASSERT_TRUE(counter.Make());
    const HWND hwnd = counter.m_hWnd;
    std::thread worker([hwnd] {
        for (int i = 0; i < 3; ++i)
            PostMessage(hwnd, WM_NOTE, 0, 0);
    });
    EXPECT_TRUE(PumpUntil([&] { return counter.notes == 3; }));
    worker.join();

    ASSERT_NE(counter.SetTimer(1, 5, nullptr), 0u);
    PumpFor(100ms);
    counter.KillTimer(1);
    EXPECT_GE(counter.ticks, 2);
    EXPECT_FALSE(PumpUntil([] { return false; }, 30ms));
    counter.DestroyWindow();
}

}  // namespace
