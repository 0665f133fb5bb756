#include "Fundrel/QueuedTimer.h"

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
class Calls
{
public:
    std::function<void()> Delegate()
    {
        return [this] {
            std::lock_guard lock(m_mutex);
            m_times.push_back(Clock::now());
        };
    }
    size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_times.size();
    }
    std::vector<Clock::time_point> Times()
    {
        std::lock_guard lock(m_mutex);
        return m_times;
    }

private:
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_times;
};

long long Milliseconds(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

TEST(QueuedTimer, WithoutTimesNothingIsScheduled)
{
    Calls calls;
    CQueuedTimer timer(calls.Delegate());
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(timer.Release());
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls.Count(), 0u);
}

TEST(QueuedTimer, FirstCallAfterTheDueTimeThenEveryPeriod)
{
    Calls calls;
    Clock::time_point start = Clock::now();
    CQueuedTimer timer(calls.Delegate(), 100, 25);
    EXPECT_TRUE(timer.Running());
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(timer.Release());
    std::vector<Clock::time_point> times = calls.Times();
    ASSERT_GE(times.size(), 3u);
    EXPECT_GE(Milliseconds(times.front() - start), 95);
    EXPECT_LT(Milliseconds(times.front() - start), 200);
    // About every 25 ms over the ~200 ms that followed.
    EXPECT_LE(times.size(), 10u);
    long long average = Milliseconds(times.back() - times.front()) / static_cast<long long>(times.size() - 1);
    EXPECT_GE(average, 20);
    EXPECT_LE(average, 60);
}

TEST(QueuedTimer, AOneTimeTimerCallsOnceAndRunsUntilReleased)
{
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 50, 0);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(calls.Count(), 1u);
    EXPECT_TRUE(timer.Running());
    EXPECT_TRUE(timer.Release());
    EXPECT_FALSE(timer.Running());
}

TEST(QueuedTimer, StoppingWaitsForARunningCall)
{
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    CQueuedTimer timer([&] {
        inside = true;
        std::this_thread::sleep_for(100ms);
        finished = true;
    }, 10, 10);
    while (!inside)
        std::this_thread::sleep_for(1ms);
    timer.Schedule(0, 0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(timer.Running());
}

TEST(QueuedTimer, NoCallAfterRelease)
{
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 5, 5);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(timer.Release());
    size_t count = calls.Count();
    EXPECT_GT(count, 0u);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(calls.Count(), count);
}

TEST(QueuedTimer, TheSignalWakesAWaiterAndStaysSet)
{
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 20, 20);
    DWORD result = WaitForSingleObject(timer.Signal(), 200);
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_GE(calls.Count(), 1u) << "the signal follows the call";
    timer.Release();
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 0), WAIT_OBJECT_0) << "manual reset";
    timer.Signal().ResetEvent();
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 0), WAIT_TIMEOUT);
}

TEST(QueuedTimer, ScheduleRetimesAScheduledTimer)
{
    Calls calls;
    CQueuedTimer timer(calls.Delegate(), 10000, 10000);
    timer.Schedule(20, 0);
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 1000), WAIT_OBJECT_0);
    EXPECT_EQ(calls.Count(), 1u);
}

TEST(QueuedTimer, SetDelegateReplacesTheFunctionForTheNextSchedule)
{
    Calls first;
    Calls second;
    CQueuedTimer timer(first.Delegate());
    timer.SetDelegate(second.Delegate(), 0);
    timer.Schedule(10, 0);
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 1000), WAIT_OBJECT_0);
    timer.Release();
    EXPECT_EQ(first.Count(), 0u);
    EXPECT_EQ(second.Count(), 1u);
}

TEST(QueuedTimer, ADelegateMayRescheduleItsOwnTimer)
{
    std::atomic<int> calls{0};
    CQueuedTimer* self = nullptr;
    CQueuedTimer timer([&] {
        if (++calls == 1)
            self->Schedule(10, 0);
    });
    self = &timer;
    timer.Schedule(10, 0);
    std::this_thread::sleep_for(150ms);
    timer.Release();
    EXPECT_EQ(calls.load(), 2);
}

TEST(QueuedTimer, ATimerWithoutDelegateOnlySignals)
{
    CQueuedTimer timer;
    timer.Schedule(10, 0);
    EXPECT_EQ(WaitForSingleObject(timer.Signal(), 1000), WAIT_OBJECT_0);
}

} // namespace
