/*
 * Drives message queues, timers, message maps and window handles with small probe windows, on the
 * test's own thread and on helper threads. A window belongs to the thread that created it: sent
 * messages run there, posted ones wait until that thread pumps. The probe's handlers leave
 * counters and flags that the tests compare with return values and last errors. The tests share
 * the main thread and its queue, so leftover messages, a scripted clock or a registered window
 * system would carry over and are cleared.
 */
#include "platform/core/Errors.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Sync.h"
#include "platform/core/Thread.h"
#include "platform/core/Wnd.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Private numbers above WM_APP, apart from the system's own messages.
constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kForward = WM_APP + 2;
constexpr UINT kBack = WM_APP + 3;
constexpr UINT kCount = WM_APP + 4;

// A message-only window whose handlers record what reached them.
class CProbeWnd : public CWnd {
public:
    std::function<LRESULT(WPARAM)> onForward;
    std::function<LRESULT(WPARAM)> onBack;
    // Atomic because the handler runs on the window's owner thread while the test may read it from
    // another.
    std::atomic<DWORD> askThread{0};
    std::atomic<int> counted{0};
    std::vector<UINT_PTR> timers;
    bool destroyed = false;
    bool createdSeen = false;
    // Returned by OnCreate; -1 makes the creation fail.
    int createResult = 0;

    BOOL CreateMessageOnly() { return CreateEx(0, L"Probe", L"probe", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr); }

protected:
    LRESULT OnAsk(WPARAM wParam, LPARAM) {
        askThread = GetCurrentThreadId();
        // Doubling gives an answer that differs from the 0 of a send that reached no handler.
        return static_cast<LRESULT>(wParam) * 2;
    }
    // Tests plug in what the handler does; with nothing set the answer is 0.
    LRESULT OnForward(WPARAM wParam, LPARAM) { return onForward ? onForward(wParam) : 0; }
    LRESULT OnBack(WPARAM wParam, LPARAM) { return onBack ? onBack(wParam) : 0; }
    LRESULT OnCount(WPARAM, LPARAM) { return ++counted; }
    void OnTimer(UINT_PTR id) { timers.push_back(id); }
    void OnDestroy() { destroyed = true; }
    int OnCreate(LPCREATESTRUCT cs) {
        // Notes whether the creation data arrived with the parent that was asked for, not merely
        // that the handler ran.
        createdSeen = cs != nullptr && cs->hwndParent == HWND_MESSAGE;
        return createResult;
    }
    DECLARE_MESSAGE_MAP()
};

// Ties each message number to its handler; a number without an entry goes on to the base class
// map.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_MESSAGE(kAsk, OnAsk)
ON_MESSAGE(kForward, OnForward)
ON_MESSAGE(kBack, OnBack)
ON_MESSAGE(kCount, OnCount)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CREATE()
END_MESSAGE_MAP()

// A thread that owns a probe window and pumps its queue until told to quit.
class OwnerThread {
public:
    OwnerThread() {
        // Started in the constructor's body, when all members exist: the thread uses members
        // declared after thread_. The window is created inside it, which makes the new thread its
        // owner.
        thread_ = std::thread([this] {
            wnd_.CreateMessageOnly();
            {
                std::lock_guard guard(lock_);
                id_ = GetCurrentThreadId();
                ready_ = true;
            }
            changed_.notify_all();
            MSG msg;
            // GetMessage gives 0 for WM_QUIT and -1 for an error; testing for more than 0 ends the
            // loop on both.
            while (GetMessage(&msg, nullptr, 0, 0) > 0)
                DispatchMessage(&msg);
            // Destroyed here because only the owner thread may do it.
            wnd_.DestroyWindow();
        });
        std::unique_lock guard(lock_);
        // The flag is checked under the lock, so a notification sent before this wait begins is
        // not lost. After it the handle and the id can be read.
        changed_.wait(guard, [&] { return ready_; });
    }
    ~OwnerThread() {
        // Ends the loop, then waits for the thread, which still uses the members about to be
        // destroyed.
        PostThreadMessage(id_, WM_QUIT, 0, 0);
        thread_.join();
    }
    CProbeWnd& Wnd() { return wnd_; }
    HWND Hwnd() { return wnd_.m_hWnd; }
    DWORD Id() const { return id_; }

private:
    CProbeWnd wnd_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool ready_ = false;
    DWORD id_ = 0;
};

using platform::testing::DispatchQueued;
using platform::testing::Eventually;

TEST(Messages, SendFromWorkerRunsOnOwnerThreadAndReturnsItsResult) {
    OwnerThread owner;
    LRESULT result = 0;
    // The join makes the plain result variable readable here; 21 comes back doubled.
    std::thread([&] { result = SendMessage(owner.Hwnd(), kAsk, 21, 0); }).join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(owner.Wnd().askThread.load(), owner.Id());
    EXPECT_NE(owner.Id(), GetCurrentThreadId());
}

TEST(Messages, SendOnOwnerThreadCallsTheWindowDirectly) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    EXPECT_EQ(wnd.SendMessage(kAsk, 5), 10);
    EXPECT_EQ(wnd.askThread.load(), GetCurrentThreadId());
}

TEST(Messages, SendNotifyRunsAtOnceOnTheOwnerAndDoesNotWaitFromOtherThreads) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    EXPECT_TRUE(SendNotifyMessageW(wnd.m_hWnd, kCount, 0, 0));
    EXPECT_EQ(wnd.counted.load(), 1) << "handled before the call returned";

    // The owner does not pump while the other thread notifies: a waiting send would never return.
    BOOL notified = FALSE;
    // The main thread is stuck in this join and pumps nothing. If the call waited for the handler,
    // the join would not end.
    std::thread([&] { notified = SendNotifyMessageW(wnd.m_hWnd, kCount, 0, 0); }).join();
    EXPECT_TRUE(notified);
    // The second notification is only queued; it counts once the owner dispatches.
    EXPECT_EQ(wnd.counted.load(), 1);
    DispatchQueued();
    EXPECT_EQ(wnd.counted.load(), 2);

    SetLastError(0);
    EXPECT_FALSE(SendNotifyMessageW(nullptr, kCount, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(Messages, NestedSendsBetweenTwoThreadsDoNotDeadlock) {
    OwnerThread a;
    OwnerThread b;
    // a's handler sends to b, whose handler sends back to a while a waits for b.
    a.Wnd().onForward = [&](WPARAM w) { return SendMessage(b.Hwnd(), kForward, w + 1, 0) + 100; };
    b.Wnd().onForward = [&](WPARAM w) { return SendMessage(a.Hwnd(), kBack, w + 1, 0) + 10; };
    a.Wnd().onBack = [](WPARAM w) { return static_cast<LRESULT>(w); };
    // 1 goes to a, 2 to b, 3 back to a, which returns 3. b adds 10 to make 13, a adds 100 to make
    // 113.
    EXPECT_EQ(SendMessage(a.Hwnd(), kForward, 1, 0), 113);
}

TEST(Messages, ThreadsSendingToEachOtherAtOnceBothGetAnswers) {
    CProbeWnd wndA;
    CProbeWnd wndB;
    std::atomic<int> created{0};
    std::atomic<HWND> hwndA{nullptr};
    std::atomic<HWND> hwndB{nullptr};
    std::atomic<int> answered{0};
    LRESULT resultA = 0;
    LRESULT resultB = 0;
    auto run = [&](CProbeWnd& mine, std::atomic<HWND>& myHwnd, std::atomic<HWND>& other, LRESULT& result) {
        mine.CreateMessageOnly();
        myHwnd = mine.m_hWnd;
        ++created;
        // Both handles must exist before either thread sends, or one would send to a null handle.
        while (created < 2)
            std::this_thread::yield();
        // Neither thread pumps: each is inside SendMessage when the other's call arrives.
        result = SendMessage(other, kAsk, 7, 0);
        ++answered;
        // An answer may come before this thread took the other's call from its queue: the window
        // stays, and the queue is served, until both calls are answered.
        MSG msg;
        while (answered < 2) {
            // Looking at the queue lets waiting sent messages run, even though no posted message
            // is removed.
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
            std::this_thread::yield();
        }
        mine.DestroyWindow();
    };
    std::thread first(run, std::ref(wndA), std::ref(hwndA), std::ref(hwndB), std::ref(resultA));
    std::thread second(run, std::ref(wndB), std::ref(hwndB), std::ref(hwndA), std::ref(resultB));
    first.join();
    second.join();
    EXPECT_EQ(resultA, 14);
    EXPECT_EQ(resultB, 14);
}

TEST(Messages, PostedMessageToDestroyedWindowIsDropped) {
    // On the heap, so the object can be freed while a message posted to its handle was still
    // outstanding.
    auto* wnd = new CProbeWnd;
    ASSERT_TRUE(wnd->CreateMessageOnly());
    const HWND hwnd = wnd->m_hWnd;
    EXPECT_TRUE(PostMessage(hwnd, kCount, 0, 0));
    EXPECT_TRUE(wnd->DestroyWindow());
    EXPECT_TRUE(wnd->destroyed);
    EXPECT_EQ(wnd->m_hWnd, nullptr);
    delete wnd;

    SetLastError(0);
    // A dead handle is refused when posting, with an error, while sending to it simply answers 0.
    EXPECT_FALSE(PostMessage(hwnd, kCount, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessage(hwnd, kCount, 0, 0), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
    // The message posted before the window went must not reach the freed object.
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // A message built by hand for the dead handle is dropped by DispatchMessage too.
    msg = MSG{hwnd, kCount, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessage(&msg), 0);
}

// On an owner thread: returns once a sent message waits in its queue, without handling it.
void WaitUntilASendArrives() {
    // The high word tells what waits in the queue now, the low word only what came since the last
    // look. Asking does not run the sent message.
    EXPECT_TRUE(Eventually([] { return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0; }));
}

TEST(Messages, SendToWindowDestroyedBeforeItsOwnerHandlesTheCallAnswersZero) {
    CProbeWnd wnd;
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<bool> done{false};
    std::thread owner([&] {
        wnd.CreateMessageOnly();
        hwnd = wnd.m_hWnd;
        // Destroying the window earlier would make the send fail on a dead handle instead of
        // testing a call already waiting.
        WaitUntilASendArrives();
        wnd.DestroyWindow();
        // Keeps the thread alive and pumping, so the answer comes from the window's end and not
        // from the thread's.
        while (!done)
            DispatchQueued();
    });
    EXPECT_TRUE(Eventually([&] { return hwnd.load() != nullptr; }));
    EXPECT_EQ(SendMessage(hwnd, kAsk, 9, 0), 0);
    done = true;
    owner.join();
    // Still 0: the handler did not run.
    EXPECT_EQ(wnd.askThread.load(), 0u);
}

TEST(Messages, SendToThreadThatEndsAnswersZero) {
    CProbeWnd wnd;
    std::atomic<HWND> hwnd{nullptr};
    std::thread owner([&] {
        wnd.CreateMessageOnly();
        hwnd = wnd.m_hWnd;
        // Returns with the window undestroyed and the call unanswered; the end of the thread has
        // to release the sender and the window.
        WaitUntilASendArrives();
    });
    EXPECT_TRUE(Eventually([&] { return hwnd.load() != nullptr; }));
    EXPECT_EQ(SendMessage(hwnd, kAsk, 9, 0), 0);
    owner.join();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST(Messages, SendMessageTimeoutGivesUpOnAThreadThatDoesNotPump) {
    CProbeWnd wnd;
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<bool> release{false};
    std::thread owner([&] {
        wnd.CreateMessageOnly();
        hwnd = wnd.m_hWnd;
        // Sleeps without looking at the queue, so the call stays unhandled for longer than the 30
        // ms limit.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Gives the abandoned call a chance to run before the window goes, which the last check
        // rules out.
        DispatchQueued();
        wnd.DestroyWindow();
    });
    EXPECT_TRUE(Eventually([&] { return hwnd.load() != nullptr; }));
    DWORD_PTR result = 99;
    SetLastError(0);
    EXPECT_EQ(SendMessageTimeout(hwnd, kAsk, 4, 0, SMTO_NORMAL, 30, &result), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    release = true;
    owner.join();
    // The abandoned call is not run later either.
    EXPECT_EQ(wnd.askThread.load(), 0u);
}

TEST(Messages, TimerFiresThroughTheMessageLoopUntilKilled) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    // For a window timer the id passed in is also the return value.
    EXPECT_EQ(wnd.SetTimer(7, 15, nullptr), 7u);
    MSG msg;
    while (wnd.timers.size() < 3 && GetMessage(&msg, nullptr, 0, 0) > 0)
        DispatchMessage(&msg);
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{7, 7, 7}));
    EXPECT_TRUE(wnd.KillTimer(7));
    // The second call finds no timer and says so.
    EXPECT_FALSE(wnd.KillTimer(7));
    // Longer than two periods of 15 ms, so a timer still running would have fallen due.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

// The time that the scripted clock reports; tests set it forward by hand.
std::atomic<ULONGLONG> g_scriptedTimerMs{1000};
ULONGLONG ScriptedTimerClock() { return g_scriptedTimerMs.load(); }

TEST(Messages, TimersFallDueByTheScriptedClock) {
    g_scriptedTimerMs = 1000;
    // Replaces the clock for all timers, so it is set back at the end of the test.
    platform::SetTimerClock(&ScriptedTimerClock);
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    // Due at 1000 + 500 = 1500 on the scripted clock; the real sleep that follows changes nothing.
    wnd.SetTimer(3, 500, nullptr);
    MSG msg;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "no scripted time passed";
    EXPECT_EQ(platform::NextTimerDue(), 500u);
    // One millisecond short of the due time.
    g_scriptedTimerMs = 1499;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    g_scriptedTimerMs = 1500;
    EXPECT_EQ(platform::NextTimerDue(), 0u);
    ASSERT_TRUE(platform::PumpPendingMessages());
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{3}));
    // Restarting moves the due time on from the scripted now.
    wnd.SetTimer(3, 200, nullptr);
    // Restarted at 1500 with 200 ms, the timer is due at 1700, so 1650 is still too early.
    g_scriptedTimerMs = 1650;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    g_scriptedTimerMs = 1700;
    ASSERT_TRUE(platform::PumpPendingMessages());
    EXPECT_EQ(wnd.timers, (std::vector<UINT_PTR>{3, 3}));
    wnd.KillTimer(3);
    platform::SetTimerClock(nullptr);
}

TEST(Messages, TimersOfADestroyedWindowStop) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    const HWND hwnd = wnd.m_hWnd;
    wnd.SetTimer(1, 10, nullptr);
    wnd.DestroyWindow();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // A dead handle gets no new timer; 0 means failure.
    EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
}

std::atomic<int> g_timerProcCalls{0};
// Counts only calls with no window and the timer message, the form in which a thread timer must
// call it.
void CALLBACK CountingTimerProc(HWND hwnd, UINT message, UINT_PTR, DWORD) {
    if (hwnd == nullptr && message == WM_TIMER)
        ++g_timerProcCalls;
}

TEST(Messages, ThreadTimerWithTimerProcIsCalledByDispatch) {
    g_timerProcCalls = 0;
    // Without a window the id passed in is not used; the call picks one, and it is needed to
    // recognise and stop the timer.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
    ASSERT_NE(id, 0u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, id);
    DispatchMessage(&msg);
    EXPECT_EQ(g_timerProcCalls.load(), 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST(Messages, DispatchCallsOnlyTimerProcsThatSetTimerRegistered) {
    g_timerProcCalls = 0;
    MSG msg;
    // Empties the queue first, so the two messages taken below are the two posted here.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The address is a real function, but no timer was set with it. Dispatch must not call an
    // address merely because a message carries it.
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_TIMER, 1, reinterpret_cast<LPARAM>(&CountingTimerProc)));
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_TIMER, 2, 0x1234));  // no code there
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
        EXPECT_EQ(DispatchMessage(&msg), 0);
    }
    EXPECT_EQ(g_timerProcCalls.load(), 0);

    // With a period of 100 seconds the timer does not fire during the test, so the one call
    // counted comes from the posted message, now that the function is registered.
    const UINT_PTR id = SetTimer(nullptr, 0, 100000, CountingTimerProc);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_TIMER, id, reinterpret_cast<LPARAM>(&CountingTimerProc)));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_EQ(g_timerProcCalls.load(), 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST(Messages, PostThreadMessageReachesGetMessageAndQuitEndsTheLoop) {
    std::atomic<DWORD> workerId{0};
    std::vector<MSG> received;
    int exitCode = 0;
    std::thread worker([&] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
        // Published only after the queue exists, since posting to a thread without one can fail.
        workerId = GetCurrentThreadId();
        while (GetMessage(&msg, nullptr, 0, 0))
            received.push_back(msg);
        // The message that ends the loop carries the exit code in wParam.
        exitCode = static_cast<int>(msg.wParam);
    });
    EXPECT_TRUE(Eventually([&] { return workerId.load() != 0; }));
    EXPECT_TRUE(PostThreadMessage(workerId, WM_APP + 9, 11, 22));
    EXPECT_TRUE(PostThreadMessage(workerId, WM_USER, 1, 2));
    EXPECT_TRUE(PostThreadMessage(workerId, WM_QUIT, 3, 0));
    worker.join();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].hwnd, nullptr);
    EXPECT_EQ(received[0].message, WM_APP + 9);
    EXPECT_EQ(received[0].wParam, 11u);
    EXPECT_EQ(received[0].lParam, 22);
    EXPECT_EQ(received[1].message, WM_USER);
    EXPECT_EQ(exitCode, 3);

    SetLastError(0);
    // The thread has been joined, so its id no longer names a queue.
    EXPECT_FALSE(PostThreadMessage(workerId, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST(Messages, PeekMessageHonoursRangeWindowFilterAndRemoveFlag) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    PostMessage(wnd.m_hWnd, WM_APP + 1, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_APP + 2, 0, 0);
    PostMessage(wnd.m_hWnd, WM_USER, 0, 0);
    MSG msg;
    // Finds the last of the three by its number and leaves it in the queue.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    // A window value of -1 selects only messages posted to the thread without a window, so the
    // older window message is passed over.
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 2);
    ASSERT_TRUE(PeekMessage(&msg, wnd.m_hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 1);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // Still there, because the first look did not remove it.
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Messages, QuitComesAfterMessagesPostedBeforeIt) {
    // Asked for first but delivered last: the quit waits until the posted messages have been
    // taken.
    PostQuitMessage(5);
    PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_APP);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST(Messages, ANestedPumpLeavesTheCloseOfItsWindowAndTheQuitToTheOuterLoop) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    MSG msg;
    // Two counted messages with the close between them show where the nested pump stops.
    wnd.PostMessage(kCount);
    wnd.PostMessage(WM_CLOSE);
    wnd.PostMessage(kCount);
    // Stops at the close of the named window without taking it, so one count is done and the close
    // is next in the queue.
    EXPECT_FALSE(platform::PumpPendingMessagesBeforeClose(wnd.m_hWnd));
    EXPECT_EQ(wnd.counted, 1);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(msg.hwnd, wnd.m_hWnd);
    // A close of another window is dispatched like any message.
    EXPECT_TRUE(platform::PumpPendingMessagesBeforeClose(nullptr));
    EXPECT_EQ(wnd.counted, 2);
    PostQuitMessage(3);
    // A pending quit also ends the pump and stays pending, for the outer GetMessage to find.
    EXPECT_FALSE(platform::PumpPendingMessagesBeforeClose(wnd.m_hWnd));
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
    // The close was taken out by hand and not dispatched, so the window still stands.
    EXPECT_FALSE(wnd.destroyed);
}

TEST(Messages, RegisterWindowMessageGivesOneIdPerNameIgnoringCase) {
    const UINT first = RegisterWindowMessage(L"Sonvara.TestMessage");
    // Registered messages get numbers from C000 to FFFF, which keeps them apart from the fixed and
    // private ones.
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage(L"SONVARA.testmessage"), first);
    const UINT other = RegisterWindowMessage(L"Sonvara.OtherMessage");
    EXPECT_NE(other, first);
    EXPECT_GE(other, 0xC000u);
    // Without a name there is no message; 0 reports the failure.
    EXPECT_EQ(RegisterWindowMessage(L""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

// ---- Message maps ----

const UINT g_registeredPing = RegisterWindowMessage(L"Sonvara.Ping");

class CBaseMapWnd : public CWnd {
public:
    int baseCalls = 0;
    // Set from the last notification a window object gets, when its handle must already be
    // cleared.
    bool ncDestroyedWithoutHandle = false;
    // The derived class handles the same message with 10, so the answer tells whose entry was
    // used.
    LRESULT OnShared(WPARAM, LPARAM) { return 1; }
    LRESULT OnBaseOnly(WPARAM, LPARAM) {
        ++baseCalls;
        return 2;
    }
    void PostNcDestroy() override { ncDestroyedWithoutHandle = m_hWnd == nullptr; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseMapWnd, CWnd)
ON_MESSAGE(WM_APP + 20, OnShared)
ON_MESSAGE(WM_APP + 21, OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedMapWnd : public CBaseMapWnd {
public:
    bool closed = false;
    LRESULT OnShared(WPARAM, LPARAM) { return 10; }
    LRESULT OnPing(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) + l; }
    void OnClose() {
        closed = true;
        // The default of the base class destroys the window; without this call the close would
        // only be noted.
        CWnd::OnClose();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDerivedMapWnd, CBaseMapWnd)
ON_MESSAGE(WM_APP + 20, OnShared)
ON_REGISTERED_MESSAGE(g_registeredPing, OnPing)
ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST(MessageMaps, DerivedEntriesComeFirstThenTheBaseChainThenDefault) {
    CDerivedMapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"maps", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr));
    EXPECT_EQ(wnd.SendMessage(WM_APP + 20), 10);
    EXPECT_EQ(wnd.SendMessage(WM_APP + 21), 2);
    EXPECT_EQ(wnd.baseCalls, 1);
    EXPECT_EQ(wnd.SendMessage(g_registeredPing, 3, 4), 7);
    // No map has an entry for this number, so the default answer applies.
    EXPECT_EQ(wnd.SendMessage(WM_APP + 22), 0);
    // WM_CLOSE reaches the handler, whose default destroys the window.
    wnd.SendMessage(WM_CLOSE);
    EXPECT_TRUE(wnd.closed);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_TRUE(wnd.ncDestroyedWithoutHandle);
}

TEST(MessageMaps, CreateFailsWhenOnCreateReturnsMinusOne) {
    CProbeWnd wnd;
    wnd.createResult = -1;
    EXPECT_FALSE(wnd.CreateMessageOnly());
    EXPECT_TRUE(wnd.createdSeen);
    // A creation cancelled by OnCreate still takes the window down in the normal way, with its
    // destroy message.
    EXPECT_TRUE(wnd.destroyed);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST(MessageMaps, DefaultWindowTextFollowsSetWindowText) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, L"probe");
    wnd.SetWindowText(L"Prüfstand");
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, L"Prüfstand");
    wchar_t small[4];
    // Room for four characters holds three letters and the closing null, which the returned length
    // leaves out.
    EXPECT_EQ(wnd.GetWindowText(small, 4), 3);
    EXPECT_STREQ(small, L"Prü");
}

// ---- Windows ----

TEST(WindowHandles, VisibleWindowWithoutWindowSystemFailsButHiddenOneWorks) {
    // A window system left registered by another test would let the visible window be created.
    ASSERT_EQ(platform::GetWindowSystem(), nullptr);
    CProbeWnd visible;
    EXPECT_FALSE(
        visible.CreateEx(0, nullptr, L"shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(visible.m_hWnd, nullptr);
    CProbeWnd hidden;
    // Not visible, so it needs no window system; yet it is a normal window and handles messages.
    ASSERT_TRUE(hidden.CreateEx(0, nullptr, L"hidden", WS_POPUP, 0, 0, 12, 12, nullptr, nullptr));
    EXPECT_FALSE(hidden.IsMessageOnly());
    EXPECT_EQ(hidden.SendMessage(kAsk, 1), 2);
}

TEST(WindowHandles, OnlyTheOwnerThreadDestroysAWindow) {
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    // Starts as TRUE, so the FALSE below must come from the call. The last error belongs to each
    // thread and is read where the call was made.
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread([&] {
        destroyed = DestroyWindow(wnd.m_hWnd);
        error = GetLastError();
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(wnd.IsWindow());
}

TEST(WindowHandles, ChildWindowsGoWithTheirParent) {
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CProbeWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", 0, RECT{0, 0, 5, 5}, &parent, 1234));
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetDlgCtrlID(), 1234);
    // The style passed was 0; creating the window as a child adds the flag.
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    // Destroys the child first or along with it: its handler runs and its object loses the handle.
    parent.DestroyWindow();
    EXPECT_TRUE(child.destroyed);
    EXPECT_EQ(child.m_hWnd, nullptr);
}

TEST(WindowHandles, DetachedHandleStaysValidAndCanBeAttachedAgain) {
    CProbeWnd first;
    ASSERT_TRUE(first.CreateMessageOnly());
    const HWND hwnd = first.Detach();
    EXPECT_EQ(first.m_hWnd, nullptr);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
    // The handle lives on without an object, so the message finds no map and gets 0 where the
    // probe would give 6.
    EXPECT_EQ(SendMessage(hwnd, kAsk, 3, 0), 0);

    CProbeWnd second;
    ASSERT_TRUE(second.Attach(hwnd));
    // A handle belongs to one object at a time, so the second claim is refused.
    EXPECT_FALSE(first.Attach(hwnd));
    EXPECT_EQ(CWnd::FromHandle(hwnd), &second);
    EXPECT_EQ(SendMessage(hwnd, kAsk, 3, 0), 6);
}

TEST(WindowHandles, DeletingTheObjectInvalidatesTheHandle) {
    auto* wnd = new CProbeWnd;
    ASSERT_TRUE(wnd->CreateMessageOnly());
    const HWND hwnd = wnd->m_hWnd;
    // Deleting without DestroyWindow also ends the window, so no handle is left pointing at a
    // freed object.
    delete wnd;
    EXPECT_FALSE(IsWindow(hwnd));
}

// A window system that serves the thread that registers it, waiting on a condition variable
// where a real one would run its event loop.
class FakeWindowSystem : public platform::WindowSystem {
public:
    // Counts itself in and out, so a test can see whether peers are destroyed with their windows.
    struct Peer : platform::WindowPeer {
        explicit Peer(FakeWindowSystem& system) : system(system) { ++system.peers; }
        ~Peer() override { --system.peers; }
        FakeWindowSystem& system;
    };

    platform::WindowPeer* CreatePeer(CWnd&, const CREATESTRUCTW& cs) override {
        lastTitle = cs.lpszName ? cs.lpszName : L"";
        return new Peer(*this);
    }
    void DestroyPeer(CWnd&, platform::WindowPeer* peer) override { delete peer; }
    bool ServesThread(DWORD threadId) const override { return threadId == served; }
    void Wake(DWORD) override {
        std::lock_guard guard(lock);
        // Set under the lock, so a wake that comes before the wait begins is kept and the wait
        // returns at once.
        woken = true;
        ++wakes;
        changed.notify_all();
    }
    void WaitForInput(DWORD timeoutMs) override {
        std::unique_lock guard(lock);
        ++waits;
        auto wokenUp = [&] { return woken; };
        if (timeoutMs == INFINITE)
            changed.wait(guard, wokenUp);
        else
            changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), wokenUp);
        // Uses up the wake; left set, it would end each later wait immediately.
        woken = false;
    }

    // The thread that constructs the object is the one served, so it must be built where the loop
    // runs.
    DWORD served = GetCurrentThreadId();
    std::atomic<int> peers{0};
    std::wstring lastTitle;
    std::mutex lock;
    std::condition_variable changed;
    bool woken = false;
    int wakes = 0;
    int waits = 0;
};

TEST(WindowHandles, RegisteredWindowSystemMakesPeersAndRunsTheServedThreadsWaits) {
    FakeWindowSystem system;
    platform::RegisterWindowSystem(&system);
    {
        CProbeWnd visible;
        ASSERT_TRUE(
            visible.CreateEx(0, nullptr, L"shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr));
        EXPECT_NE(visible.GetPeer(), nullptr);
        EXPECT_EQ(system.peers.load(), 1);
        EXPECT_EQ(system.lastTitle, L"shown");
        CProbeWnd messageOnly;
        ASSERT_TRUE(messageOnly.CreateMessageOnly());
        // Message-only windows have nothing to show and get no peer even with a window system.
        EXPECT_EQ(messageOnly.GetPeer(), nullptr);

        std::thread poster([&] {
            // Leaves time for GetMessage below to find the queue empty and wait in the fake
            // system, so the post has to wake it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            visible.PostMessage(kCount);
        });
        MSG msg;
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        DispatchMessage(&msg);
        poster.join();
        EXPECT_EQ(visible.counted.load(), 1);
        EXPECT_GE(system.wakes, 1);
        EXPECT_GE(system.waits, 1);
        visible.DestroyWindow();
        EXPECT_EQ(system.peers.load(), 0);
    }
    // The system is a local object and must be unregistered before it goes.
    platform::RegisterWindowSystem(nullptr);
}

// ---- Waiting for objects and messages ----

TEST(Messages, MsgWaitForMultipleObjectsWakesForObjectsInputAndTimeOut) {
    DispatchQueued();
    // Reset by hand and not set at first, so the early waits can end only by input or by time.
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);

    // The id is taken here, on the thread that will wait, and not inside the poster.
    std::thread poster([id = GetCurrentThreadId()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostThreadMessage(id, WM_APP, 0, 0);
    });
    // With one object, an answer of one past the first index means that input arrived.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    poster.join();
    // Already seen input wakes only with MWMO_INPUTAVAILABLE.
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The look before marked the message as seen, so it no longer counts as new although it is
    // still in the queue.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10, QS_ALLINPUT), WAIT_TIMEOUT);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0 + 1);
    DispatchQueued();

    SetEvent(event);
    // The queue was emptied just before, so the object alone ends this wait, with index 0.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
    CloseHandle(event);
}

}  // namespace
