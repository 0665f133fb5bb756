#include "Fundrel/QueuedTimer.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Records when the delegate ran.
class Calls {
public:
    std::function<void()> Delegate() {
        return [this] {
            std::lock_guard lock(m_mutex);
            m_times.push_back(Clock::now());
        };
    }
    size_t Count() {
        std::lock_guard lock(m_mutex);
        return m_times.size();
    }
    std::vector<Clock::time_point> Times() {
        std::lock_guard lock(m_mutex);
        return m_times;
    }

private:
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_times;
};

long long Milliseconds(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

TEST(QueuedTimer, WithoutTimesNothingIsScheduled) {
    Calls calls;
    CQueuedTimer timer(calls.Delegate());
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(timer.Release());
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls.Count(), 0u);
}

// Times are asserted from below only (a timer never calls early); a loaded machine may call late.
TEST(QueuedTimer, FirstCallAfterTheDueTimeThenEveryPeriod) {
    Calls calls;
    Clock::time_point start = Clock::now();
    CQueuedTimer timer(calls.Delegate(), 100, 25);
    EXPECT_TRUE(timer.Running());
    ASSERT_TRUE(platform::testing::Eventually([&] { return calls.Count() >= 4; }));
    EXPECT_TRUE(timer.Release());
    long long const lasted = Milliseconds(Clock::now() - start);
    std::vector<Clock::time_point> times = calls.Times();
    ASSERT_GE(times.size(), 4u);
    EXPECT_GE(Milliseconds(times.front() - start), 95);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_LE(times[i - 1], times[i]);
    // Never more calls than the period allows in the time it ran.
    EXPECT_LE(static_cast<long long>(times.size()), (lasted - 100) / 25 + 2);
}

TEST(QueuedTimer, AOneTimeTimerCallsOnceAndRunsUntilReleased) {
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 50, 0);
    ASSERT_EQ(WaitForSingleObject(timer.Signal(), 20000), WAIT_OBJECT_0);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls.Count(), 1u);
    EXPECT_TRUE(timer.Running());
    EXPECT_TRUE(timer.Release());
    EXPECT_FALSE(timer.Running());
}

TEST(QueuedTimer, StoppingWaitsForARunningCall) {
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    CQueuedTimer timer(
        [&] {
            inside = true;
            std::this_thread::sleep_for(100ms);
            finished = true;
        },
        10, 10);
    ASSERT_TRUE(platform::testing::Eventually([&] { return inside.load(); }));
    timer.Schedule(0, 0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(timer.Running());
}

TEST(QueuedTimer, NoCallAfterRelease) {
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 5, 5);
    ASSERT_EQ(WaitForSingleObject(timer.Signal(), 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(timer.Release());
    size_t count = calls.Count();
    EXPECT_GT(count, 0u);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(calls.Count(), count);
}

TEST(QueuedTimer, TheSignalWakesAWaiterAndStaysSet) {
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 20, 20);
    DWORD result = WaitForSingleObject(timer.Signal(), 20000);
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_GE(calls.Count(), 1u) << "the signal follows the call";
    timer.Release();
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 0), WAIT_OBJECT_0) << "manual reset";
    timer.Signal().ResetEvent();
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 0), WAIT_TIMEOUT);
}

TEST(QueuedTimer, ScheduleRetimesAScheduledTimer) {
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 10000, 10000);
    timer.Schedule(20, 0);
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 20000), WAIT_OBJECT_0);
    EXPECT_EQ(calls.Count(), 1u);
}

TEST(QueuedTimer, SetDelegateReplacesTheFunctionForTheNextSchedule) {
    Calls first;
    Calls second;
    CQueuedTimer timer(first.Delegate());
    timer.SetDelegate(second.Delegate(), 0);
    timer.Schedule(10, 0);
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 20000), WAIT_OBJECT_0);
    timer.Release();
    EXPECT_EQ(first.Count(), 0u);
    EXPECT_EQ(second.Count(), 1u);
}

TEST(QueuedTimer, ADelegateMayRescheduleItsOwnTimer) {
    std::atomic<int> calls{0};
    CQueuedTimer* self = nullptr;
    CQueuedTimer timer([&] {
        if (++calls == 1)
            self->Schedule(10, 0);
    });
    self = &timer;
    timer.Schedule(10, 0);
    platform::testing::Eventually([&] { return calls.load() >= 2; }, 20s);
    std::this_thread::sleep_for(50ms);
    timer.Release();
    EXPECT_EQ(calls.load(), 2);
}

TEST(QueuedTimer, ATimerWithoutDelegateOnlySignals) {
    CQueuedTimer timer;
    timer.Schedule(10, 0);
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 20000), WAIT_OBJECT_0);
}

}  // namespace
