/*
 * Checks the Windows-style synchronisation calls and the classes built on them: waits on one or
 * several handles, handle lifetime, events, mutexes, semaphores, interlocked operations and the
 * lock classes. Tests that need blocked threads start them, wait until the kernel object lists
 * them as waiters, and only then signal. Short sleeps afterwards give a wrong extra wake-up time
 * to show. Zero timeouts serve as probes of an object's state, but a successful probe also takes
 * an auto-reset event, a semaphore unit or a mutex, so the order of the checks matters.
 */
#include "platform/core/Errors.h"
#include "platform/core/Sync.h"
#include "platform/testing/Waiting.h"

#include "ScopedHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using Handle = ScopedHandle;

// The caller owns the returned handle and must close it or put it into a Handle.
HANDLE NewEvent(bool manualReset, bool signalled) { return CreateEventW(nullptr, manualReset, signalled, nullptr); }

using platform::testing::Eventually;

// Threads blocked on the object behind `handle` right now.
size_t WaitersOn(HANDLE handle) {
    // The shared pointer keeps the object alive while it is examined, even if another thread
    // closes the handle meanwhile.
    std::shared_ptr<platform::KernelObject> object = platform::LookupHandle(handle);
    // Waiters come and go on other threads, so the list may only be read under the wait lock. A
    // handle that leads to no object counts as having no waiters.
    auto lock = platform::LockWaits();
    return object ? object->Waiters().size() : 0;
}

// Threads that each wait once on one object, counting how many the wait released.
class WaitingThreads {
public:
    // The threads start in the constructor body, when all members are initialised, because they
    // use handle_ and released_ at once.
    WaitingThreads(HANDLE handle, size_t count, DWORD timeout) : handle_(handle), count_(count) {
        for (size_t i = 0; i < count; ++i)
            threads_.emplace_back([this, timeout] {
                // Timeouts, failures and abandoned mutexes are not counted; only a plain
                // successful wait is.
                if (WaitForSingleObject(handle_, timeout) == WAIT_OBJECT_0)
                    ++released_;
            });
    }
    // Destroying a joinable std::thread ends the program. Joining here also covers a test that
    // leaves early through an ASSERT; the threads' own timeout then limits the delay.
    ~WaitingThreads() { Join(); }

    // Polls until the object lists exactly count_ waiters. Having started the threads is not
    // enough, since they may not have reached the wait yet.
    bool AllBlocked() const {
        return Eventually([&] { return WaitersOn(handle_) == count_; });
    }
    // May be read while threads still run; the number is final only after Join.
    int Released() const { return released_.load(); }
    // The joinable check lets the destructor call this again after a test has already joined.
    void Join() {
        for (auto& thread : threads_)
            if (thread.joinable())
                thread.join();
    }

private:
    HANDLE handle_;
    size_t count_;
    // Atomic, because the waiting threads raise it while the test thread reads it.
    std::atomic<int> released_{0};
    std::vector<std::thread> threads_;
};

TEST(WaitForMultipleObjects, ReturnsLowestSignalledOrAllOrTimeout) {
    struct Case {
        const char* what;
        std::vector<int> signalled;
        BOOL waitAll;
        DWORD expected;
    };
    // With several objects signalled, a wait for any reports the lowest index: objects 1 and 2
    // give WAIT_OBJECT_0 + 1. A wait for all has no single index to report and returns
    // WAIT_OBJECT_0.
    const Case cases[] = {
        {"none, any", {}, FALSE, WAIT_TIMEOUT},
        {"second and third, any", {1, 2}, FALSE, WAIT_OBJECT_0 + 1},
        {"last, any", {2}, FALSE, WAIT_OBJECT_0 + 2},
        {"two of three, all", {0, 2}, TRUE, WAIT_TIMEOUT},
        {"all three, all", {0, 1, 2}, TRUE, WAIT_OBJECT_0},
    };
    for (const Case& c : cases) {
        // Manual-reset events keep their state through a wait, so both timeouts below meet the
        // same situation.
        Handle e0(NewEvent(true, false)), e1(NewEvent(true, false)), e2(NewEvent(true, false));
        const HANDLE handles[] = {e0, e1, e2};
        for (int i : c.signalled)
            SetEvent(handles[i]);
        // Zero only looks at the objects, while 30 lets the unsatisfied cases really block. Both
        // must agree.
        for (DWORD timeout : {0u, 30u})
            EXPECT_EQ(WaitForMultipleObjects(3, handles, c.waitAll, timeout), c.expected) << c.what << ", " << timeout;
    }
}

TEST(WaitForMultipleObjects, TimeoutWaitsAtLeastTheGivenTime) {
    Handle event(NewEvent(false, false));
    const HANDLE handles[] = {event};
    // Taken before the call, so the measured span covers the whole wait. The steady clock is not
    // affected by changes to the system time.
    const auto start = Clock::now();
    EXPECT_EQ(WaitForMultipleObjects(1, handles, FALSE, 60), WAIT_TIMEOUT);
    EXPECT_GE(Clock::now() - start, 60ms);
}

TEST(WaitForMultipleObjects, WaitAllReturnsOnlyWhenTheLastObjectIsSignalled) {
    Handle a(NewEvent(false, false)), b(NewEvent(false, false));
    const HANDLE handles[] = {a, b};
    // The start value is none of the expected results, so finding it later shows that the wait has
    // not returned.
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] { result = WaitForMultipleObjects(2, handles, TRUE, INFINITE); });
    SetEvent(a);
    // Gives a wait that wrongly ends after the first event time to store its result.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(result.load(), 0xDEADu);
    SetEvent(b);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
    // Both auto-reset events were taken by the wait.
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
}

// A wait for all must find every object ready before it takes any of them.
TEST(WaitForMultipleObjects, UnfinishedWaitAllTakesNothing) {
    Handle a(NewEvent(false, true)), b(NewEvent(false, false));
    Handle semaphore(CreateSemaphoreW(nullptr, 1, 1, nullptr));
    // The object that is not ready comes last, so a wait that took objects one after the other
    // would already have used up the first two.
    const HANDLE handles[] = {a, semaphore, b};
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 40), WAIT_TIMEOUT);
    // Both zero waits succeed only if the timed-out wait left the event set and the semaphore unit
    // in place.
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
}

TEST(WaitForMultipleObjects, WaitAnyTakesOnlyTheObjectItReturns) {
    Handle a(NewEvent(false, true)), b(NewEvent(false, true));
    const HANDLE handles[] = {a, b};
    // Both are ready; the lower index is returned and reset, and the other event stays set for the
    // last check.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
}

// Sixty-four is the largest number of handles one wait accepts. Signalling the one at index 63
// shows that the last slot is really examined.
TEST(WaitForMultipleObjects, AcceptsSixtyFourHandlesAndRejectsMore) {
    std::vector<HANDLE> handles;
    for (int i = 0; i < 65; ++i)
        handles.push_back(NewEvent(true, false));
    SetEvent(handles[63]);
    EXPECT_EQ(WaitForMultipleObjects(64, handles.data(), FALSE, 0), WAIT_OBJECT_0 + 63);
    // Cleared first, so the code read afterwards must come from the failing call.
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(65, handles.data(), FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    for (HANDLE h : handles)
        CloseHandle(h);
}

TEST(WaitForMultipleObjects, RejectsBadArguments) {
    Handle event(NewEvent(true, true));
    Handle closed(NewEvent(true, true));
    // Keeps the number of a handle that is about to be closed. No handle is created after the
    // close, so the value cannot be given out again before the cases use it.
    HANDLE stale = closed.value;
    CloseHandle(closed.value);
    // The wrapper must forget the value, as the handle has already been closed by hand.
    closed.value = nullptr;
    struct Case {
        const char* what;
        std::vector<HANDLE> handles;
        BOOL waitAll;
        DWORD error;
    };
    // In several cases the first handle is valid and signalled, and the call still fails: the
    // whole list is checked before any signal counts.
    const Case cases[] = {
        {"no handles", {}, FALSE, ERROR_INVALID_PARAMETER},
        {"null handle", {event, nullptr}, FALSE, ERROR_INVALID_HANDLE},
        {"closed handle", {event, stale}, FALSE, ERROR_INVALID_HANDLE},
        {"pseudo handle -1", {INVALID_HANDLE_VALUE}, FALSE, ERROR_INVALID_HANDLE},
        {"never issued", {reinterpret_cast<HANDLE>(0x7777)}, FALSE, ERROR_INVALID_HANDLE},
        {"same object twice, all", {event, event}, TRUE, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(c.handles.size()), c.handles.data(), c.waitAll, 0),
                  WAIT_FAILED)
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // Naming one object twice is refused only in a wait for all; a wait for any accepts it and
    // reports the first place.
    const HANDLE twice[] = {event, event};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
}

TEST(Handles, InvalidOrWrongTypeHandlesFailWithInvalidHandle) {
    Handle event(NewEvent(true, false));
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    HANDLE stale = NewEvent(true, false);
    ASSERT_TRUE(CloseHandle(stale));
    struct Case {
        const char* what;
        // Lambdas without captures convert to this pointer type, which gives calls with different
        // parameters one common shape.
        BOOL (*call)(HANDLE);
        HANDLE handle;
    };
    // Closed, null and wrong-type handles all have to fail with the same error. The valid mutex
    // and event show that the object's type is checked, not just whether the handle exists.
    const Case cases[] = {
        {"SetEvent on closed", [](HANDLE h) { return SetEvent(h); }, stale},
        {"ResetEvent on null", [](HANDLE h) { return ResetEvent(h); }, nullptr},
        {"SetEvent on a mutex", [](HANDLE h) { return SetEvent(h); }, mutex},
        {"ReleaseMutex on an event", [](HANDLE h) { return ReleaseMutex(h); }, event},
        {"ReleaseSemaphore on an event", [](HANDLE h) { return ReleaseSemaphore(h, 1, nullptr); }, event},
        {"CloseHandle twice", [](HANDLE h) { return CloseHandle(h); }, stale},
        {"CloseHandle on null", [](HANDLE h) { return CloseHandle(h); }, nullptr},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(c.call(c.handle)) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.what;
    }
    EXPECT_EQ(WaitForSingleObject(stale, 0), WAIT_FAILED);
}

// Two handles lead to one named event. Closing the one a thread is waiting through must neither
// end the wait nor destroy the event, which the second handle then signals.
TEST(Handles, ClosingAHandleDoesNotEndAnObjectInUse) {
    Handle first(CreateEventW(nullptr, TRUE, FALSE, L"SyncTests.CloseWhileWaiting"));
    Handle second(CreateEventW(nullptr, TRUE, FALSE, L"SyncTests.CloseWhileWaiting"));
    // Must directly follow the second create, because a later call could replace the error code.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    std::atomic<DWORD> result{0xDEAD};
    std::atomic<bool> started{false};
    // The handle value is copied into the lambda, since the test thread clears first.value while
    // the waiter runs.
    std::thread waiter([&, h = first.value] {
        started = true;
        result = WaitForSingleObject(h, 5000);
    });
    // The close must come while the waiter waits: wait until its thread runs (a slow start under a
    // sanitizer can take longer than any fixed pause), then give it time to enter the wait.
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(50ms);
    CloseHandle(first.value);
    first.value = nullptr;
    SetEvent(second);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_OBJECT_0);
}

// A duplicate is a different handle value for the same object: setting the event through one is
// seen through the other, and closing the source leaves the duplicate usable.
TEST(Handles, DuplicateReachesTheSameObjectAndOutlivesTheSource) {
    HANDLE source = NewEvent(true, false);
    HANDLE copy = nullptr;
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), source, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
    Handle duplicate(copy);
    EXPECT_NE(copy, source);
    ASSERT_TRUE(SetEvent(duplicate));
    EXPECT_EQ(WaitForSingleObject(source, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(source));
    ASSERT_TRUE(ResetEvent(duplicate));
    EXPECT_EQ(WaitForSingleObject(duplicate, 0), WAIT_TIMEOUT);

    HANDLE moved = nullptr;
    // DUPLICATE_CLOSE_SOURCE turns the copy into a move: the source handle is closed by the call
    // itself.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), duplicate, GetCurrentProcess(), &moved, 0, FALSE,
                                DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
    // The wrapper gives up its handle, which is already closed; the new one goes to kept.
    duplicate.value = nullptr;
    Handle kept(moved);
    EXPECT_FALSE(CloseHandle(copy));  // closed by DUPLICATE_CLOSE_SOURCE
    ASSERT_TRUE(SetEvent(kept));
    EXPECT_EQ(WaitForSingleObject(kept, 0), WAIT_OBJECT_0);
}

TEST(Handles, DuplicateRefusesBadHandlesProcessesAndTargets) {
    Handle event(NewEvent(true, false));
    HANDLE stale = NewEvent(true, false);
    ASSERT_TRUE(CloseHandle(stale));
    const HANDLE self = GetCurrentProcess();
    const HANDLE otherProcess = reinterpret_cast<HANDLE>(0x1234);
    struct Case {
        const char* what;
        HANDLE sourceProcess, source, targetProcess;
        bool withTarget;
        DWORD error;
    };
    const Case cases[] = {
        {"null source", self, nullptr, self, true, ERROR_INVALID_HANDLE},
        {"closed source", self, stale, self, true, ERROR_INVALID_HANDLE},
        {"source in another process", otherProcess, event, self, true, ERROR_INVALID_HANDLE},
        {"target in another process", self, event, otherProcess, true, ERROR_INVALID_HANDLE},
        {"no place for the result", self, event, self, false, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // A recognisable start value, so the last check of the loop can tell whether a refused
        // call wrote to the target.
        HANDLE out = reinterpret_cast<HANDLE>(0x77);
        SetLastError(0);
        EXPECT_FALSE(DuplicateHandle(c.sourceProcess, c.source, c.targetProcess, c.withTarget ? &out : nullptr, 0,
                                     FALSE, DUPLICATE_SAME_ACCESS))
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
        EXPECT_EQ(out, reinterpret_cast<HANDLE>(0x77)) << c.what;
    }
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // still open and usable
}

TEST(Event, AutoResetIsTakenByExactlyOneWaiter) {
    Handle event(NewEvent(false, false));
    // The long timeout keeps waiters from giving up during the test; only a signal should end
    // their waits.
    WaitingThreads waiters(event, 4, 10000);
    ASSERT_TRUE(waiters.AllBlocked());
    SetEvent(event);
    ASSERT_TRUE(Eventually([&] { return waiters.Released() >= 1; }));
    // A second waiter released by the same signal would show up within this pause.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(waiters.Released(), 1);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    // One signal per waiter; the next only once it was taken, or two would fold into one.
    for (int i = 0; i < 3; ++i) {
        SetEvent(event);
        // One waiter is already out, so the first round waits for a total of 2 and the last for 4.
        ASSERT_TRUE(Eventually([&] { return waiters.Released() >= 2 + i; }));
    }
    waiters.Join();
    EXPECT_EQ(waiters.Released(), 4);
}

// One signal lets all four waiters go, and the event stays set until it is reset explicitly.
TEST(Event, ManualResetReleasesAllWaitersAndStaysSignalled) {
    Handle event(NewEvent(true, false));
    WaitingThreads waiters(event, 4, 10000);
    ASSERT_TRUE(waiters.AllBlocked());
    SetEvent(event);
    waiters.Join();
    EXPECT_EQ(waiters.Released(), 4);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(Event, PulseReleasesCurrentWaitersAndLeavesTheEventReset) {
    for (bool manual : {true, false}) {
        Handle event(NewEvent(manual, false));
        WaitingThreads waiters(event, 3, 10000);
        // A pulse reaches only threads already waiting.
        ASSERT_TRUE(waiters.AllBlocked());
        EXPECT_TRUE(PulseEvent(event));
        // A manual-reset event lets all three waiters go, an auto-reset event just one.
        const int expected = manual ? 3 : 1;
        ASSERT_TRUE(Eventually([&] { return waiters.Released() >= expected; }));
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(waiters.Released(), expected) << (manual ? "manual" : "auto");
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        // In the auto-reset round two threads are still blocked. They are let go one at a time, or
        // the join at the end of the round would last until their timeout. The pause keeps two
        // sets from merging into one.
        for (int i = expected; i < 3; ++i)
            SetEvent(event), std::this_thread::sleep_for(5ms);
    }
}

// A pulse is not stored: with nobody waiting it has no effect, unlike SetEvent, which would
// satisfy the later wait.
TEST(Event, PulseWithoutWaitersLeavesNothingBehind) {
    Handle event(NewEvent(false, false));
    EXPECT_TRUE(PulseEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(Event, NamedEventsShareOneObjectAndOpenFindsThem) {
    // Created with the Local prefix and opened without it below: both names must lead to the same
    // event.
    Handle created(CreateEventW(nullptr, TRUE, FALSE, L"Local\\SyncTests.Named"));
    // A create that makes a new object sets the error code to success, which is how callers tell
    // it from one that found an existing object.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    Handle opened(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"SyncTests.Named"));
    ASSERT_NE(opened.value, nullptr);
    SetEvent(opened);
    EXPECT_EQ(WaitForSingleObject(created, 0), WAIT_OBJECT_0);

    SetLastError(0);
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"SyncTests.NoSuchEvent"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // All object types share one set of names, so a semaphore cannot take the name of an event.
    // The error read before this call was a different one, so the next check cannot pass on an old
    // value.
    EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 1, L"SyncTests.Named"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Mutex, IsRecursiveForItsOwnerAndExclusiveForOthers) {
    // Created already owned, which counts as one acquisition. The two waits below raise the count
    // to three.
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    // Ownership belongs to a thread, so a new thread has to try. It releases what it gets, or the
    // mutex would be abandoned when the thread ends.
    auto otherThreadGets = [&] {
        DWORD result = 0;
        std::thread other([&] {
            result = WaitForSingleObject(mutex, 0);
            if (result == WAIT_OBJECT_0)
                ReleaseMutex(mutex);
        });
        other.join();
        return result;
    };
    // Two releases bring the count from three to one, so other threads are still shut out. Only
    // the third release, after the loop, frees the mutex.
    for (int release = 0; release < 2; ++release) {
        EXPECT_EQ(otherThreadGets(), WAIT_TIMEOUT);
        EXPECT_TRUE(ReleaseMutex(mutex));
    }
    EXPECT_EQ(otherThreadGets(), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(otherThreadGets(), WAIT_OBJECT_0);
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
}

TEST(Mutex, OnlyTheOwnerMayRelease) {
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    BOOL released = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        released = ReleaseMutex(mutex);
        // Each thread has its own last error, so it must be read in the thread that made the
        // failing call.
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(released);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(Mutex, OwnerThreadEndingAbandonsIt) {
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    Handle event(NewEvent(true, false));
    // Acquires the mutex twice and ends without releasing it.
    std::thread owner([&] {
        ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    });
    owner.join();
    const HANDLE handles[] = {event, mutex};
    // The event at index 0 is not set and the mutex is at index 1, so the result carries that
    // index on top of WAIT_ABANDONED_0.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 1000), WAIT_ABANDONED_0 + 1);
    // Abandonment is reported once; the new owner holds it once.
    EXPECT_TRUE(ReleaseMutex(mutex));
    // The two acquisitions of the ended thread are not inherited, so a second release fails. The
    // following wait returns the ordinary result again.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(Mutex, WaiterBlockedOnAnOwnerThatEndsIsReleasedAsAbandoned) {
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    Handle go(NewEvent(true, false));
    std::thread owner([&] {
        WaitForSingleObject(mutex, INFINITE);
        WaitForSingleObject(go, INFINITE);
    });
    // Waits until the owner thread really holds the mutex. A zero wait that succeeds came too
    // early: it is undone by a release and tried again until it times out.
    ASSERT_TRUE(Eventually([&] {
        DWORD r = WaitForSingleObject(mutex, 0);
        if (r == WAIT_OBJECT_0)
            ReleaseMutex(mutex);
        return r == WAIT_TIMEOUT;
    }));
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] {
        result = WaitForSingleObject(mutex, 5000);
        // An abandoned wait still passes on ownership, so this thread has to release the mutex.
        ReleaseMutex(mutex);
    });
    // Gives the waiter time to block before the owner is told to end.
    std::this_thread::sleep_for(20ms);
    SetEvent(go);
    owner.join();
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_ABANDONED);
}

TEST(Semaphore, CountsDownAndRejectsReleasesBeyondItsMaximum) {
    // Starts with two units out of at most three.
    Handle semaphore(CreateSemaphoreW(nullptr, 2, 3, nullptr));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    LONG previous = -1;
    // The count goes from 0 to 3, and the reported value is the one before the release.
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 3, &previous));
    EXPECT_EQ(previous, 0);
    SetLastError(0);
    // One more unit would exceed the maximum, so nothing is added and previous is not written; it
    // would otherwise read 3.
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Exactly three units are left, so the two refused releases changed nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
}

TEST(Semaphore, InvalidCountsAreRejected) {
    struct Case {
        LONG initial;
        LONG maximum;
    };
    // A negative start, a start above the maximum, a maximum of zero and a negative maximum.
    for (Case c : {Case{-1, 1}, Case{2, 1}, Case{0, 0}, Case{0, -5}}) {
        SetLastError(0);
        EXPECT_EQ(CreateSemaphoreW(nullptr, c.initial, c.maximum, nullptr), nullptr) << c.initial << "/" << c.maximum;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(Semaphore, WakesAsManyWaitersAsUnitsReleased) {
    Handle semaphore(CreateSemaphoreW(nullptr, 0, 10, nullptr));
    // Two of the five threads get no unit and end by timeout. The short limit keeps the join below
    // to about a second.
    WaitingThreads waiters(semaphore, 5, 1000);
    ASSERT_TRUE(waiters.AllBlocked());
    ReleaseSemaphore(semaphore, 3, nullptr);
    waiters.Join();
    EXPECT_EQ(waiters.Released(), 3);
}

TEST(SignalObjectAndWait, SignalsOneObjectAndWaitsForAnother) {
    // Auto-reset events stay set until a wait takes them, so it does not matter whether the
    // partner is already waiting when ping is signalled.
    Handle ping(NewEvent(false, false)), pong(NewEvent(false, false));
    std::thread partner([&] {
        if (WaitForSingleObject(ping, 5000) == WAIT_OBJECT_0)
            SetEvent(pong);
    });
    EXPECT_EQ(SignalObjectAndWait(ping, pong, 5000, FALSE), WAIT_OBJECT_0);
    partner.join();

    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    // Signalling a mutex means releasing it. This thread does not own it, so the call fails before
    // any wait begins.
    EXPECT_EQ(SignalObjectAndWait(mutex, pong, 0, FALSE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
}

// Increment and Decrement return the new value, while the exchange, add, compare, And and Or calls
// return the old one. Mixing them up is off by one operation, so both the result and the stored
// value are checked.
TEST(Interlocked, OperationsReturnTheWindowsValues) {
    volatile LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(value, 12);
    // The comparand 7 does not match 12, so nothing is stored. Callers recognise success by the
    // returned value being equal to the comparand.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
    // 1 or 6 gives 7, and 7 and 5 gives 5; both calls return what was there before.
    EXPECT_EQ(InterlockedOr(&value, 6), 1);
    EXPECT_EQ(InterlockedAnd(&value, 5), 7);
    EXPECT_EQ(value, 5);

    // A 64-bit target with plain int operands.
    long flag = 1;
    EXPECT_EQ(InterlockedCompareExchange(&flag, 0, 1), 1);
    EXPECT_EQ(InterlockedExchange(&flag, 1), 0);
    // 1 + 0x7FFFFFFF is 0x80000000, which is still positive in a 64-bit long. Arithmetic in 32
    // bits would turn it negative.
    EXPECT_EQ(InterlockedExchangeAdd(&flag, 0x7FFFFFFF), 1);
    EXPECT_EQ(flag, 0x80000000L);

    volatile LONGLONG wide = 0x100000000LL;
    EXPECT_EQ(InterlockedIncrement64(&wide), 0x100000001LL);
    // Goes from 0x100000001 down to 0xFFFFFFFF, which borrows from the upper half, so an operation
    // on only 32 bits would be noticed.
    EXPECT_EQ(InterlockedExchangeAdd64(&wide, -2), 0x100000001LL);
    EXPECT_EQ(InterlockedCompareExchange64(&wide, 3, 0xFFFFFFFFLL), 0xFFFFFFFFLL);
    EXPECT_EQ(wide, 3);

    int a = 1, b = 2;
    PVOID volatile pointer = &a;
    // The comparand is &b while the pointer holds &a, so nothing changes; the next call has the
    // right comparand and stores &b.
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &b), &a);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &a), &a);
    EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &b);
    EXPECT_EQ(pointer, nullptr);
}

TEST(Interlocked, CountsExactlyUnderContention) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 50000;
    volatile LONG counter = 0;
    volatile LONGLONG total = 0;
    volatile LONG spin = 0;
    // A plain variable on purpose: it is correct only if the spin lock built from the interlocked
    // calls excludes the other threads and passes their writes on.
    long guarded = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                InterlockedIncrement(&counter);
                InterlockedExchangeAdd64(&total, 3);
                // The thread that changes 0 to 1 gets 0 back and enters. The others get 1 and try
                // again until the exchange below stores 0.
                while (InterlockedCompareExchange(&spin, 1, 0) != 0) {
                }
                ++guarded;
                InterlockedExchange(&spin, 0);
            }
        });
    for (auto& thread : threads)
        thread.join();
    // 8 threads with 50000 rounds each make 400000, and total grows by 3 a round to 1200000. A
    // lost update would leave a smaller number.
    EXPECT_EQ(counter, kThreads * kRounds);
    EXPECT_EQ(total, 3LL * kThreads * kRounds);
    EXPECT_EQ(guarded, static_cast<long>(kThreads) * kRounds);
}

// The same thread may lock again and must unlock as often. Another thread can neither unlock the
// section nor enter it before that.
TEST(CCriticalSection, IsRecursiveAndRefusesForeignUnlock) {
    CCriticalSection section;
    EXPECT_TRUE(section.Lock());
    EXPECT_TRUE(section.Lock());
    BOOL otherLocked = TRUE;
    BOOL otherUnlocked = TRUE;
    std::thread other([&] {
        otherUnlocked = section.Unlock();
        otherLocked = section.Lock(20);
    });
    other.join();
    EXPECT_FALSE(otherUnlocked);
    EXPECT_FALSE(otherLocked);
    EXPECT_TRUE(section.Unlock());
    EXPECT_TRUE(section.Unlock());
    // Both locks have been given back, so a third unlock has nothing to release and fails.
    EXPECT_FALSE(section.Unlock());
    // A new thread gets in now, which shows that the section is really free and not just unlocked
    // for its former owner.
    std::thread after([&] {
        otherLocked = section.Lock(20);
        section.Unlock();
    });
    after.join();
    EXPECT_TRUE(otherLocked);
}

TEST(CCriticalSection, ExcludesOtherThreads) {
    CCriticalSection section;
    long shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // Locks on construction and unlocks at the end of each round, so the plain counter
                // is only changed inside the section. Four threads with 20000 rounds make 80000.
                CSingleLock lock(&section, TRUE);
                ++shared;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared, 80000);
}

// A lock taken with a timeout excludes and orders as an untimed one does, so the plain counter
// needs nothing else (under ThreadSanitizer a timed lock it does not see shows as a race).
TEST(CCriticalSection, TimedLockExcludesAndOrdersLikeAnUntimedOne) {
    CCriticalSection section;
    long shared = 0;
    std::atomic<int> timedOut{0};
    std::vector<std::thread> threads;
    // Even-numbered threads lock with a timeout and odd ones without, so both kinds compete for
    // the same section.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, timed = t % 2 == 0] {
            for (int i = 0; i < 5000; ++i) {
                // The timeout is far longer than the test needs. If a lock fails all the same, the
                // round is counted and skipped, so shared is never touched without the lock.
                if (timed ? !section.Lock(60000) : !section.Lock()) {
                    ++timedOut;
                    continue;
                }
                ++shared;
                EXPECT_TRUE(section.Unlock());
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(timedOut.load(), 0);
    EXPECT_EQ(shared, 20000);
}

TEST(CEvent, ConstructorArgumentsSetInitialStateAndReset) {
    // The first argument sets the initial state, the second asks for manual reset. This event
    // starts set, and the first successful Lock resets it.
    CEvent autoSet(TRUE, FALSE);
    EXPECT_TRUE(autoSet.Lock(0));
    EXPECT_FALSE(autoSet.Lock(0));
    CEvent manual(FALSE, TRUE);
    EXPECT_FALSE(manual.Lock(0));
    manual.SetEvent();
    EXPECT_TRUE(manual.Lock(0));
    // A manual-reset event is not used up by a Lock, so the second one succeeds as well.
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));
    EXPECT_EQ(WaitForSingleObject(static_cast<HANDLE>(manual), 0), WAIT_TIMEOUT);
}

// Two threads hand a counter back and forth; each side resets its event, looks at the counter
// and only then waits, as a ring's reader does. Setting and resetting take no lock while nobody
// waits, so a set that races a waiter's registration must still wake it: a lost wake-up leaves
// both sides waiting, which shows as a timeout.
TEST(CEvent, ResetLookWaitHandOffNeverLosesAWakeUp) {
    constexpr int kRounds = 20000;
    CEvent toB(FALSE, TRUE), toA(FALSE, TRUE);
    // The test thread stores the odd values and the other thread the even ones, so each value has
    // a single writer.
    std::atomic<int> counter{0};
    std::atomic<bool> lost{false};
    // Waits until `counter` reaches `value`.
    auto await = [&](CEvent& event, int value) {
        for (;;) {
            // The reset must come before the look. In the other order, a set arriving between the
            // two would be wiped out and the following wait would miss it.
            event.ResetEvent();
            // The relaxed order adds no synchronisation of its own, so a thread woken by the event
            // must get the new value through the event.
            if (counter.load(std::memory_order_relaxed) >= value)
                return true;
            // The partner sets within microseconds; only a lost wake-up waits this long.
            if (WaitForSingleObject(static_cast<HANDLE>(event), 5000) == WAIT_TIMEOUT)
                return false;
        }
    };
    std::thread b([&] {
        // One exchange as an example: the test thread stores 1 and sets toB; this thread sees 1,
        // stores 2 and sets toA; the test thread has been waiting for 2 and goes on with 3.
        for (int i = 1; i <= kRounds && !lost; i += 2) {
            if (!await(toB, i)) {
                lost = true;
                toA.SetEvent();
                return;
            }
            counter.store(i + 1, std::memory_order_relaxed);
            toA.SetEvent();
        }
    });
    for (int i = 0; i < kRounds && !lost; i += 2) {
        counter.store(i + 1, std::memory_order_relaxed);
        toB.SetEvent();
        if (!await(toA, i + 2))
            lost = true;
    }
    toB.SetEvent();
    b.join();
    EXPECT_FALSE(lost.load());
    // The last round starts at 19998, stores 19999 and waits for 20000, so the counter ends
    // exactly at kRounds, which has to be even.
    EXPECT_EQ(counter.load(), kRounds);
}

// Through the handle functions too, and with a waiter already blocked when the set comes.
TEST(Event, SetWakesAWaiterThatRegisteredBeforeIt) {
    Handle event(NewEvent(true, false));
    WaitingThreads waiting(event, 2, 5000);
    ASSERT_TRUE(waiting.AllBlocked());
    ASSERT_TRUE(SetEvent(event));
    ASSERT_TRUE(SetEvent(event)) << "setting a set event succeeds and changes nothing";
    waiting.Join();
    EXPECT_EQ(waiting.Released(), 2);
    // Released threads must also have left the waiter list, or later signals would deal with
    // waiters that are gone.
    EXPECT_EQ(WaitersOn(event), 0u);
    ASSERT_TRUE(ResetEvent(event));
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST(CSingleLock, UnlocksWhenItGoesOutOfScope) {
    CMutex mutex;
    {
        // Without the second argument the constructor only remembers the mutex; Lock has to be
        // called separately.
        CSingleLock lock(&mutex);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock(0));
        EXPECT_TRUE(lock.IsLocked());
        DWORD other = 0;
        // The probe needs another thread, because the mutex would let its own owner in again.
        std::thread([&] { other = WaitForSingleObject(mutex, 0); }).join();
        EXPECT_EQ(other, WAIT_TIMEOUT);
    }
    DWORD other = 0;
    std::thread([&] {
        // Succeeds only if the end of the scope released the mutex. The thread then gives it back
        // before it ends.
        other = WaitForSingleObject(mutex, 0);
        ReleaseMutex(mutex);
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
}

TEST(CSingleLock, AbandonedMutexCountsAsLocked) {
    CMutex mutex;
    // The thread ends while it holds the mutex, which abandons it.
    std::thread([&] { mutex.Lock(); }).join();
    CSingleLock lock(&mutex);
    // The wait reports an abandoned mutex, but ownership has been passed on, so Lock counts it as
    // a success and Unlock must work.
    EXPECT_TRUE(lock.Lock(1000));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
}

TEST(CSemaphore, UnlockReturnsUnitsAndReportsThePreviousCount) {
    // One unit is available and two are allowed. The first Lock takes it, so a direct Lock on the
    // semaphore fails until the unit is returned.
    CSemaphore semaphore(1, 2);
    CSingleLock first(&semaphore);
    EXPECT_TRUE(first.Lock(0));
    EXPECT_FALSE(semaphore.Lock(0));
    LONG previous = -1;
    EXPECT_TRUE(first.Unlock(1, &previous));
    // The count before the release was 0, which shows that the single unit had been in use.
    EXPECT_EQ(previous, 0);
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_TRUE(semaphore.Unlock());
}

TEST(CMultiLock, WaitAnyMarksTheReturnedObjectAndWaitAllMarksAll) {
    CEvent first(FALSE, TRUE), second(FALSE, TRUE);
    CSyncObject* objects[] = {&first, &second};
    CMultiLock lock(objects, 2);
    EXPECT_EQ(lock.Lock(0, FALSE), WAIT_TIMEOUT);
    second.SetEvent();
    // Only the second event is set, so the result carries index 1 and just that object is marked
    // as locked.
    EXPECT_EQ(lock.Lock(0, FALSE), WAIT_OBJECT_0 + 1);
    EXPECT_FALSE(lock.IsLocked(0));
    EXPECT_TRUE(lock.IsLocked(1));
    // An index past the two objects counts as not locked.
    EXPECT_FALSE(lock.IsLocked(2));
    // The second event is still set, as it needs a manual reset, but the first is not, so a wait
    // for all times out.
    EXPECT_EQ(lock.Lock(20, TRUE), WAIT_TIMEOUT);
    first.SetEvent();
    EXPECT_EQ(lock.Lock(20, TRUE), WAIT_OBJECT_0);
    EXPECT_TRUE(lock.IsLocked(0));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked(0));
}

TEST(CMultiLock, ReleasesMutexesItHoldsWhenDestroyed) {
    CMutex a, b;
    {
        CSyncObject* objects[] = {&a, &b};
        // The third argument makes the constructor lock at once, and both mutexes have to be held
        // afterwards.
        CMultiLock lock(objects, 2, TRUE);
        EXPECT_TRUE(lock.IsLocked(0) && lock.IsLocked(1));
    }
    DWORD other = 0;
    std::thread([&] {
        const HANDLE handles[] = {a, b};
        // A zero wait for both succeeds only if the destructor released each of them. It runs in
        // another thread, since this one could enter mutexes it still held.
        other = WaitForMultipleObjects(2, handles, TRUE, 0);
        ReleaseMutex(a);
        ReleaseMutex(b);
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
}

}  // namespace
