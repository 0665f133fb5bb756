// A queued timer is scheduled, re-timed and asked whether it runs from its owner's thread while
// its delegate re-times it on a pool thread, from the very first call (which can come before
// the creating call has returned). Under ThreadSanitizer an unguarded timer handle is reported.

#include "Fundrel/QueuedTimer.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(QueuedTimerRace, DelegateRetimesWhileTheOwnerSchedulesAndReleases) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> calls{0};
        CQueuedTimer timer;
        timer.SetDelegate(
            [&] {
                // Re-times the timer that is calling; never makes a second one.
                if (calls.fetch_add(1) < 3)
                    timer.Schedule(1, 1);
            },
            0);
        std::atomic<bool> stop{false};
        std::thread watcher([&] {
            while (!stop)
                (void)timer.Running();
        });
        timer.Schedule(1, 1);
        EXPECT_TRUE(platform::testing::Eventually([&] { return calls.load() >= 5; }));
        timer.Schedule(1, 2);
        EXPECT_TRUE(timer.Release());
        stop = true;
        watcher.join();
        EXPECT_FALSE(timer.Running());
        // One timer only, and it is gone: no call comes after the release.
        int const after = calls.load();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(calls.load(), after);
    }
}

TEST(QueuedTimerRace, DelegateSchedulingDuringReleaseMakesNoNewTimer) {
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
    CQueuedTimer timer;
    timer.SetDelegate(
        [&] {
            ++calls;
            inside = true;
            std::this_thread::sleep_for(30ms);
            timer.Schedule(1, 1);  // while the owner's Release waits for this call
        },
        0);
    timer.Schedule(1, 0);
    ASSERT_TRUE(platform::testing::Eventually([&] { return inside.load(); }));
    EXPECT_TRUE(timer.Release());
    EXPECT_FALSE(timer.Running());
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace
