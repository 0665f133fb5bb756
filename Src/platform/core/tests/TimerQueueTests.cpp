/*
 * Exercises the Win32 timer-queue API against real time: due times, periods, callback threads,
 * re-timing, the kinds of delete and error codes. Tests hand the address of a stack Probe to a
 * timer; the callback records what it saw there, and the test reads it after waiting on the
 * entered event or on the call count. The Probe must outlive the timer's last callback, so tests
 * that start callbacks end with a delete that waits for running calls, by INVALID_HANDLE_VALUE or
 * a completion event. A null queue handle stands for the process-wide default queue.
 */
#include "platform/core/Errors.h"
#include "platform/core/Sync.h"
#include "platform/core/TimerQueue.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <pthread.h>

namespace {

using Clock = std::chrono::steady_clock;

// State shared between a test thread and timer callbacks. The counters are atomic; the plain
// fields rely on order instead: sleepMs, timer and queue are set before the callback that needs
// them runs, and the results are read only after an event or counter shows they were written.
struct Probe {
    std::atomic<int> calls{0};
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    std::atomic<bool> finished{false};
    // Manual-reset and initially unset, so it stays signalled after the first callback sets it,
    // even if the test starts waiting later.
    HANDLE entered = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    int sleepMs = 0;
    std::string threadName;
    Clock::time_point first{};
    HANDLE timer = nullptr;
    HANDLE queue = nullptr;
    BOOL deleteResult = TRUE;
    DWORD deleteError = 0;
    ~Probe() { CloseHandle(entered); }
};

// Counts a call when it ends, not when it starts: a call still sleeping shows up in concurrent and
// entered, but not yet in calls or finished.
void CALLBACK Count(PVOID parameter, BOOLEAN fired) {
    auto* probe = static_cast<Probe*>(parameter);
    if (!fired)
        return;
    const int running = ++probe->concurrent;
    int seen = probe->maxConcurrent;
    // Raises the maximum without a lock. With running 2 and seen 1 it stores 2; if another thread
    // stored 3 in between, the failed exchange reloads seen as 3 and the loop stops.
    while (running > seen && !probe->maxConcurrent.compare_exchange_weak(seen, running)) {
    }
    // Only the first call records its time and thread name. Both are written before calls is
    // incremented, so a test that has seen calls reach 1 can read them without a race.
    if (probe->calls == 0) {
        probe->first = Clock::now();
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        probe->threadName = name;
    }
    SetEvent(probe->entered);
    if (probe->sleepMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(probe->sleepMs));
    // Leaves the overlap count before the call is counted, so a call reported as done no longer
    // adds to concurrent.
    --probe->concurrent;
    ++probe->calls;
    probe->finished = true;
}

bool WaitForCalls(const Probe& probe, int count) {
    return platform::testing::Eventually([&] { return probe.calls >= count; });
}

TEST(TimerQueues, PeriodicTimerCallsAfterDueTimeThenEveryPeriodOnAPoolThread) {
    Probe probe;
    const auto start = Clock::now();
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, nullptr, Count, &probe, 60, 20, WT_EXECUTEDEFAULT));
    ASSERT_TRUE(WaitForCalls(probe, 5));
    const auto elapsed = Clock::now() - start;
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
    EXPECT_GE(probe.first - start, std::chrono::milliseconds(59));
    // The fifth call is due four periods after the first: 60 + 4 * 20 = 140 ms, less 2 ms of
    // tolerance, gives a lower bound of 138 ms. There is no upper bound, so a slow machine does
    // not fail the test.
    EXPECT_GE(elapsed, std::chrono::milliseconds(60 + 4 * 20 - 2));
    EXPECT_EQ(probe.threadName, "TimerPool");
    const int afterDelete = probe.calls;
    // Three periods pass here, enough for a timer that survived its deletion to change the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(probe.calls.load(), afterDelete);
}

// Calls longer than the period: each next call follows the end of the one before, on both
// kinds of thread, and the calls never overlap.
TEST(TimerQueues, CallsLongerThanThePeriodGoOnOneAfterTheOther) {
    for (const ULONG flags : {static_cast<ULONG>(WT_EXECUTEDEFAULT), static_cast<ULONG>(WT_EXECUTEINTIMERTHREAD)}) {
        SCOPED_TRACE(flags);
        Probe probe;
        probe.sleepMs = 30;
        HANDLE timer = nullptr;
        ASSERT_TRUE(CreateTimerQueueTimer(&timer, nullptr, Count, &probe, 0, 10, flags));
        // A non-fatal check, so after a timeout the delete below still runs before probe goes out
        // of scope.
        EXPECT_TRUE(WaitForCalls(probe, 5));
        EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
        EXPECT_EQ(probe.maxConcurrent.load(), 1);
    }
}

TEST(TimerQueues, OneTimeTimerCallsOnceOnTheTimerThreadWhenAsked) {
    Probe probe;
    HANDLE queue = CreateTimerQueue();
    ASSERT_NE(queue, nullptr);
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Count, &probe, 10, 0, WT_EXECUTEINTIMERTHREAD));
    ASSERT_TRUE(WaitForCalls(probe, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(probe.calls.load(), 1);
    EXPECT_EQ(probe.threadName, "TimerQueue");
    // Re-timing an expired one-time timer starts it again.
    EXPECT_TRUE(ChangeTimerQueueTimer(queue, timer, 5, 0));
    // The count is cumulative: one call from the first run plus one from the re-timed run.
    ASSERT_TRUE(WaitForCalls(probe, 2));
    EXPECT_TRUE(DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE));
}

TEST(TimerQueues, DeleteWithWaitReturnsOnlyAfterTheRunningCallEnded) {
    Probe probe;
    probe.sleepMs = 80;
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, nullptr, Count, &probe, 0, 10, 0));
    ASSERT_EQ(WaitForSingleObject(probe.entered, 5000), WAIT_OBJECT_0);
    // The callback signals entered before its 80 ms sleep, so the delete below is issued while
    // that call is still running.
    EXPECT_FALSE(probe.finished);
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
    EXPECT_TRUE(probe.finished);
    const int calls = probe.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(probe.calls.load(), calls);
    // Calls of one timer never overlapped although each outlasted the period.
    EXPECT_EQ(probe.maxConcurrent.load(), 1);
    SetLastError(0);
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(TimerQueues, DeleteWithoutWaitReportsPendingAndSetsTheEventLater) {
    Probe probe;
    probe.sleepMs = 60;
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, nullptr, Count, &probe, 0, 0, 0));
    ASSERT_EQ(WaitForSingleObject(probe.entered, 5000), WAIT_OBJECT_0);
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    SetLastError(0);
    // With an event instead of INVALID_HANDLE_VALUE the delete does not block. FALSE with
    // ERROR_IO_PENDING means a call is still running, and the event is set once it has ended.
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, timer, done));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.finished);
    CloseHandle(done);
}

// Tries a waiting delete of the timer it is running for, which could never finish because the wait
// would include this very call. Later calls return at once, so they cannot overwrite the first
// result.
void CALLBACK DeleteOwnTimer(PVOID parameter, BOOLEAN) {
    auto* probe = static_cast<Probe*>(parameter);
    if (probe->calls++ > 0)
        return;
    probe->deleteResult = DeleteTimerQueueTimer(probe->queue, probe->timer, INVALID_HANDLE_VALUE);
    // The last error belongs to the calling thread, so it is copied here for the test thread,
    // before SetEvent could change it.
    probe->deleteError = GetLastError();
    SetEvent(probe->entered);
}

TEST(TimerQueues, WaitingDeleteFromTheOwnCallbackFailsInsteadOfHanging) {
    Probe probe;
    probe.queue = CreateTimerQueue();
    // The handle must be known before the first call: created far in the future, then re-timed.
    ASSERT_TRUE(CreateTimerQueueTimer(&probe.timer, probe.queue, DeleteOwnTimer, &probe, 100000, 5, 0));
    ASSERT_TRUE(ChangeTimerQueueTimer(probe.queue, probe.timer, 0, 5));
    ASSERT_EQ(WaitForSingleObject(probe.entered, 5000), WAIT_OBJECT_0);
    EXPECT_FALSE(probe.deleteResult);
    EXPECT_EQ(probe.deleteError, static_cast<DWORD>(ERROR_POSSIBLE_DEADLOCK));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // Eight 5 ms periods have passed with no second call: the refused delete reports an error, yet
    // the timer no longer fires.
    EXPECT_EQ(probe.calls.load(), 1);
    EXPECT_TRUE(DeleteTimerQueueEx(probe.queue, INVALID_HANDLE_VALUE));
}

void CALLBACK Retime(PVOID parameter, BOOLEAN) {
    auto* probe = static_cast<Probe*>(parameter);
    // Only the first call re-times the one-time timer, so exactly two calls are expected;
    // re-timing on each call would keep it going.
    if (++probe->calls == 1)
        ChangeTimerQueueTimer(probe->queue, probe->timer, 10, 0);
}

TEST(TimerQueues, CallbackMayRetimeItsOwnTimer) {
    Probe probe;
    probe.queue = CreateTimerQueue();
    ASSERT_TRUE(CreateTimerQueueTimer(&probe.timer, probe.queue, Retime, &probe, 100000, 0, 0));
    ASSERT_TRUE(ChangeTimerQueueTimer(probe.queue, probe.timer, 0, 0));
    ASSERT_TRUE(WaitForCalls(probe, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(probe.calls.load(), 2);
    EXPECT_TRUE(DeleteTimerQueueEx(probe.queue, INVALID_HANDLE_VALUE));
}

TEST(TimerQueues, DeletingAQueueWaitsForItsCallsAndInvalidatesItsHandles) {
    Probe probe;
    probe.sleepMs = 50;
    HANDLE queue = CreateTimerQueue();
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Count, &probe, 0, 5, 0));
    ASSERT_EQ(WaitForSingleObject(probe.entered, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE));
    EXPECT_TRUE(probe.finished);
    SetLastError(0);
    // Deleting the queue took its timer along, so neither handle is valid any more.
    EXPECT_FALSE(ChangeTimerQueueTimer(queue, timer, 1, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DeleteTimerQueueEx(queue, nullptr));
    // The default queue, named by null, cannot be deleted.
    EXPECT_FALSE(DeleteTimerQueue(nullptr));
}

TEST(TimerQueues, BadArgumentsFailWithWindowsErrors) {
    HANDLE timer = nullptr;
    Probe probe;
    SetLastError(0);
    EXPECT_FALSE(CreateTimerQueueTimer(&timer, nullptr, nullptr, &probe, 1, 1, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CreateTimerQueueTimer(nullptr, nullptr, Count, &probe, 1, 1, 0));
    EXPECT_FALSE(CreateTimerQueueTimer(&timer, reinterpret_cast<HANDLE>(0x1234), Count, &probe, 1, 1, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A timer handed with the wrong queue is refused and left running.
    HANDLE queue = CreateTimerQueue();
    // Due in 100 seconds, so the callback does not run while the handles are being checked.
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Count, &probe, 100000, 0, 0));
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Succeeds only because the refused delete above left the timer in its own queue.
    EXPECT_TRUE(DeleteTimerQueueTimer(queue, timer, INVALID_HANDLE_VALUE));
    EXPECT_TRUE(DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE));
}

}  // namespace
