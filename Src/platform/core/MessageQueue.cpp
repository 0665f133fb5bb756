/*
 * Gives each thread its own message queue and builds posting, sending between threads, timers and
 * input waits on top of it. A queue is made on first use by its thread, listed in a registry under
 * the thread id so that others can find it, and released when the thread ends. Arrivals are
 * recorded under the queue lock and then announced by Notify without it; the owner takes them out
 * through Retrieve, which first runs calls sent by other threads and then looks at posted
 * messages, the quit flag and due timers. Window procedures and timer procedures run with no queue
 * lock held, because they may post, send or set timers themselves.
 */
#include "platform/core/MessageQueue.h"

#include "platform/core/Errors.h"
#include "platform/core/Handles.h"
#include "platform/core/QueuedMessages.h"
#include "platform/core/internal/Messaging.h"
#include "platform/core/Sync.h"
#include "platform/core/Thread.h"
#include "platform/core/WindowSystem.h"
#include "platform/core/Wnd.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cwctype>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

struct ThreadQueue;

// A message sent from another thread, waiting for the owner thread to handle it. The fields
// after the message are guarded by the sender's queue lock.
struct SentCall {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Its lock guards the three fields below and its condition variable announces the answer.
    // Holding the queue here keeps both usable even if the sending thread ends before the call is
    // handled.
    std::shared_ptr<ThreadQueue> sender;
    LRESULT result = 0;
    bool done = false;
    bool abandoned = false;  // the sender stopped waiting: do not run it any more
};

// A timer is only an entry with a due time. WM_TIMER is not stored in posted; TakeMessage makes it
// up when the entry has fallen due.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    // On the clock of TimerNow, which need not be the steady clock. NextDue converts it before a
    // wait uses it.
    Clock::time_point due;
};

// Becomes signalled when input arrives; lets MsgWaitForMultipleObjects wait on the queue
// together with kernel objects.
class QueueSignal : public platform::KernelObject {
public:
    bool IsSignalled(DWORD) const override { return on; }
    bool on = false;  // guarded by platform::LockWaits()
};

// Shared by its owner thread and by threads that post or send to it; a shared_ptr obtained from
// the registry keeps it usable after the owner has let go.
struct ThreadQueue {
    explicit ThreadQueue(DWORD id) : threadId(id) {}

    const DWORD threadId;
    // Guards the mutable fields below. It is not recursive, and no path here holds the locks of
    // two queues at once, so two threads sending to each other cannot block on them.
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentCall>> sent;
    std::vector<Timer> timers;
    // WM_QUIT is a flag and not an entry in posted, so posted messages that pass the filter are
    // delivered before it.
    bool quit = false;
    int quitCode = 0;
    // Cleared under lock together with emptying sent. SendAcross tests it under the same lock, so
    // no call is added that nobody would answer.
    bool alive = true;
    uint64_t arrivals = 0;  // counts every arrival, so a waiter sees what came after its check
    DWORD newBits = 0;      // QS_ bits of what arrived since the last retrieval
    // Incremented before use: the first thread timer gets 0x7FF1.
    UINT_PTR nextThreadTimerId = 0x7FF0;
    std::shared_ptr<QueueSignal> signal;  // made on first MsgWaitForMultipleObjects
    HANDLE signalHandle = nullptr;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

Registry& Queues() {
    // Never destroyed: threads may end after static destruction has begun.
    static Registry* registry = new Registry;
    return *registry;
}

// A depth and not a flag, because a window procedure that handles a sent call may itself send, and
// handle further calls while it waits for the reply.
thread_local int t_inSend = 0;

// The calling thread's queue; its destructor (at thread end) releases the queue.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() { platform::messaging::ReleaseQueue(); }
};
thread_local QueueHolder t_holder;

// Only the owner thread creates its queue, so t_holder needs no lock; just the entry in the
// registry does.
std::shared_ptr<ThreadQueue> CurrentQueue() {
    if (!t_holder.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        {
            std::lock_guard guard(Queues().lock);
            Queues().queues[queue->threadId] = queue;
        }
        t_holder.queue = std::move(queue);
    }
    return t_holder.queue;
}

// Null for a thread that has not made a queue yet or has already released it.
std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId) {
    std::lock_guard guard(Queues().lock);
    auto found = Queues().queues.find(threadId);
    return found == Queues().queues.end() ? nullptr : found->second;
}

// Wakes whoever waits for the queue: a blocked GetMessage, a sender waiting for its reply, the
// window system's loop, a MsgWaitForMultipleObjects. Call without the queue lock.
void Notify(ThreadQueue& queue) {
    // The arrival must be recorded before this call, since woken waiters check the queue's state
    // again and go back to sleep if nothing changed.
    queue.arrived.notify_all();
    if (platform::WindowSystem* system = platform::GetWindowSystem(); system && system->ServesThread(queue.threadId))
        system->Wake(queue.threadId);
    // The pointer is copied under the queue lock and used under LockWaits, so the two locks are
    // not nested here. It stays null until the owner first needs it in
    // MsgWaitForMultipleObjectsEx.
    std::shared_ptr<QueueSignal> signal;
    {
        std::lock_guard guard(queue.lock);
        signal = queue.signal;
    }
    if (signal) {
        auto waits = platform::LockWaits();
        signal->on = true;
        signal->WakeWaiters();
    }
}

// Call with the queue lock held.
void NoteArrival(ThreadQueue& queue, DWORD bits) {
    ++queue.arrivals;
    queue.newBits |= bits;
}

// Both limits zero means no filter. Otherwise the range is inclusive: low 0x200 and high 0x20E
// pass 0x200 and 0x20E but not 0x20F.
bool InRange(UINT message, UINT low, UINT high) {
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

// A null filter accepts everything, and -1 accepts only messages without a window, such as those
// from PostThreadMessageW. Any other value must equal the message's handle exactly.
bool MatchesWindow(HWND hwnd, HWND filter) {
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
        return hwnd == nullptr;
    return hwnd == filter;
}

POINT NoPoint() { return POINT{0, 0}; }

void Post(ThreadQueue& queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        // The message and its arrival count change under one lock, so a waiter cannot see the one
        // without the other.
        std::lock_guard guard(queue.lock);
        queue.posted.push_back(MSG{hwnd, message, wParam, lParam, platform::messaging::TickCount(), NoPoint()});
        NoteArrival(queue, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    }
    Notify(queue);
}

// Answers a sent call and wakes its sender.
void Complete(SentCall& call, LRESULT result) {
    {
        // The result is stored before done is visible to the sender, as both are written and read
        // under the sender's lock.
        std::lock_guard guard(call.sender->lock);
        call.result = result;
        call.done = true;
    }
    call.sender->arrived.notify_all();
}

// Handles the sends waiting in the calling thread's queue; true when any ran.
bool HandleSentCalls(ThreadQueue& queue) {
    bool any = false;
    for (;;) {
        std::shared_ptr<SentCall> call;
        {
            std::lock_guard guard(queue.lock);
            if (queue.sent.empty())
                return any;
            // Taken out before it runs: the window procedure may send in turn and so enter this
            // function again, which must not find the same call.
            call = std::move(queue.sent.front());
            queue.sent.pop_front();
        }
        {
            // The sender may have timed out while the call was queued. Once this check has passed
            // the call runs to its end; a later timeout merely leaves the result unread.
            std::lock_guard guard(call->sender->lock);
            if (call->abandoned)
                continue;
        }
        ++t_inSend;
        LRESULT result =
            platform::messaging::CallWindowProcedure(call->hwnd, call->message, call->wParam, call->lParam);
        --t_inSend;
        Complete(*call, result);
        any = true;
    }
}

std::atomic<platform::TimerClock> g_timerClock{nullptr};

// Now on the clock that timers are set and fall due by.
Clock::time_point TimerNow() {
    // A custom clock returns milliseconds, which are used as a time point of the same type. Such a
    // value can be compared with timer due times but not with Clock::now().
    const platform::TimerClock clock = g_timerClock.load();
    return clock ? Clock::time_point(std::chrono::milliseconds(clock())) : Clock::now();
}

// When the next timer falls due, on the steady clock that waits use.
Clock::time_point NextDue(const ThreadQueue& queue) {
    Clock::time_point next = Clock::time_point::max();
    for (const Timer& timer : queue.timers)
        next = std::min(next, timer.due);
    // max() stands for no timer and is returned unchanged; shifting it to another clock would lose
    // that meaning and could overflow.
    if (next == Clock::time_point::max() || g_timerClock.load() == nullptr)
        return next;
    // Only the remaining time is carried over. With the timer clock at 5000 ms and a timer due at
    // 5200, the result is 200 ms from now on the steady clock.
    return Clock::now() + (next - TimerNow());
}

// Takes the next message that passes the filters (posted, then quit, then a due timer). Call
// with the queue lock held.
bool TakeMessage(ThreadQueue& queue, MSG* msg, HWND filter, UINT low, UINT high, bool remove) {
    // Whatever is in the queue now counts as seen, even if the filter rejects it or it is not
    // removed. WaitMessage then waits for something newer.
    queue.newBits = 0;
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!InRange(it->message, low, high) || !MatchesWindow(it->hwnd, filter))
            continue;
        *msg = *it;
        if (remove)
            queue.posted.erase(it);
        return true;
    }
    // The quit flag ignores the filters, so WM_QUIT can come ahead of posted messages that the
    // filter held back.
    if (queue.quit) {
        *msg =
            MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, platform::messaging::TickCount(), NoPoint()};
        if (remove)
            queue.quit = false;
        return true;
    }
    const Clock::time_point now = TimerNow();
    for (Timer& timer : queue.timers) {
        if (timer.due > now || !InRange(WM_TIMER, low, high) || !MatchesWindow(timer.hwnd, filter))
            continue;
        *msg =
            MSG{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), platform::messaging::TickCount(),
                NoPoint()};
        if (remove) {
            // One WM_TIMER per due time; a late retrieval does not pile up missed ones.
            timer.due += std::chrono::milliseconds(timer.elapse);
            // With a period of 100, a timer due at 1000 and taken at 1030 is next due at 1100,
            // keeping its rhythm. Taken at 1250, the 1100 is already past, so it moves to 1350.
            if (timer.due <= now)
                timer.due = now + std::chrono::milliseconds(timer.elapse);
        }
        return true;
    }
    return false;
}

// Blocks the calling thread until something arrives after `seen`, or its next timer is due,
// or `deadline` passes.
void WaitForArrival(ThreadQueue& queue, uint64_t seen, Clock::time_point deadline) {
    std::unique_lock guard(queue.lock);
    // Catches what arrived between the caller's check and this lock; without the comparison with
    // seen that wake-up would be lost and the thread could sleep with a message waiting.
    if (queue.arrivals != seen || !queue.sent.empty())
        return;
    const Clock::time_point until = std::min(deadline, NextDue(queue));
    platform::WindowSystem* system = platform::GetWindowSystem();
    if (system && system->ServesThread(queue.threadId)) {
        // Released before blocking, since other threads need the lock to post. On this path the
        // wait is ended by Notify's Wake call and not by the condition variable.
        guard.unlock();
        DWORD timeout = INFINITE;
        if (until != Clock::time_point::max()) {
            // Rounded up, so that a wait does not end just before the due time and come straight
            // back. The upper limit of INFINITE - 1 keeps a very long finite wait from being read
            // as endless.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            timeout = static_cast<DWORD>(std::clamp<int64_t>(left, 0, INFINITE - 1));
        }
        system->WaitForInput(timeout);
        return;
    }
    auto changed = [&] { return queue.arrivals != seen || !queue.sent.empty(); };
    if (until == Clock::time_point::max())
        queue.arrived.wait(guard, changed);
    else
        queue.arrived.wait_until(guard, until, changed);
}

// seen is read under the same lock as the search, so it describes exactly the state in which
// nothing was found. Sent calls run before the lock is taken, on a peek as well as on a removal.
bool Retrieve(ThreadQueue& queue, MSG* msg, HWND filter, UINT low, UINT high, bool remove, uint64_t* seen) {
    HandleSentCalls(queue);
    std::lock_guard guard(queue.lock);
    *seen = queue.arrivals;
    return TakeMessage(queue, msg, filter, low, high, remove);
}

bool ValidFilter(HWND filter) {
    if (filter == nullptr || filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) || IsWindow(filter))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Queues a call for another thread's window and waits for the answer, handling sends to the
// calling thread meanwhile so that two threads sending to each other do not deadlock.
bool SendAcross(ThreadQueue& target, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Clock::time_point deadline,
                LRESULT* result) {
    // The sender needs a queue of its own, because the answer is announced on its condition
    // variable and calls sent to it meanwhile arrive there.
    std::shared_ptr<ThreadQueue> self = CurrentQueue();
    // Shared between both threads: after a timeout the sender leaves, while the target may still
    // hold the call in its queue or be running it.
    auto call = std::make_shared<SentCall>(SentCall{hwnd, message, wParam, lParam, self});
    {
        std::lock_guard guard(target.lock);
        // The owner ended after the queue was looked up. This counts as answered with 0, not as a
        // timeout.
        if (!target.alive) {
            *result = 0;
            return true;
        }
        target.sent.push_back(call);
        NoteArrival(target, QS_SENDMESSAGE);
    }
    Notify(target);
    for (;;) {
        HandleSentCalls(*self);
        std::unique_lock guard(self->lock);
        if (call->done) {
            *result = call->result;
            return true;
        }
        // A call may have come in after HandleSentCalls and before the lock. It is handled first,
        // as its sender may be the very thread this one waits for.
        if (!self->sent.empty())
            continue;
        // Tested after done, so an answer that arrived right at the deadline still counts.
        if (deadline != Clock::time_point::max() && Clock::now() >= deadline) {
            // Set under the sender's lock, where HandleSentCalls reads it, so a call that has not
            // been started yet is skipped.
            call->abandoned = true;
            return false;
        }
        auto answered = [&] { return call->done || !self->sent.empty(); };
        if (deadline == Clock::time_point::max())
            self->arrived.wait(guard, answered);
        else
            self->arrived.wait_until(guard, deadline, answered);
    }
}

// False means only that the deadline passed. An unknown window, or an owner without a queue, gives
// true with a result of 0, and the unknown window also sets the last error.
bool SendTo(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, Clock::time_point deadline, LRESULT* result) {
    DWORD owner = 0;
    *result = 0;
    if (!platform::messaging::WindowOwner(hWnd, &owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return true;
    }
    // A window of the calling thread is called directly, without the queue. The deadline has no
    // effect on this path, and InSendMessage does not count it.
    if (owner == GetCurrentThreadId()) {
        *result = platform::messaging::CallWindowProcedure(hWnd, message, wParam, lParam);
        return true;
    }
    std::shared_ptr<ThreadQueue> target = FindQueue(owner);
    if (!target)
        return true;
    return SendAcross(*target, hWnd, message, wParam, lParam, deadline, result);
}

// A null window means a timer of the calling thread itself. The result can also be null for a
// window whose owner has no queue.
std::shared_ptr<ThreadQueue> TimerQueueOf(HWND hWnd) {
    if (hWnd == nullptr)
        return CurrentQueue();
    DWORD owner = 0;
    if (!platform::messaging::WindowOwner(hWnd, &owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return owner == GetCurrentThreadId() ? CurrentQueue() : FindQueue(owner);
}

struct RegisteredMessages {
    std::mutex lock;
    std::map<std::wstring, UINT> ids;
    // Ids run from 0xC000 to 0xFFFF, which leaves room for 16384 names.
    UINT next = 0xC000;
};

}  // namespace

namespace platform::messaging {

// Makes the queue ahead of any use, so that other threads can already post to this one:
// PostThreadMessageW fails for a thread without a queue.
void EnsureQueue() { CurrentQueue(); }

void ReleaseQueue() {
    // Moving the pointer out leaves the holder empty, so a second call, such as the one from the
    // holder's destructor after an explicit release, does nothing.
    std::shared_ptr<ThreadQueue> queue = std::move(t_holder.queue);
    if (!queue)
        return;
    {
        // Removed from the registry first, so that new lookups fail while the rest is taken down.
        std::lock_guard guard(Queues().lock);
        Queues().queues.erase(queue->threadId);
    }
    ForgetThreadWindows(queue->threadId);
    std::deque<std::shared_ptr<SentCall>> pending;
    HANDLE signalHandle = nullptr;
    {
        std::lock_guard guard(queue->lock);
        queue->alive = false;
        // In one step with clearing alive: a call is either in pending and answered below, or
        // refused by SendAcross. In both cases its sender gets 0 and does not wait forever.
        pending.swap(queue->sent);
        signalHandle = queue->signalHandle;
        queue->signalHandle = nullptr;
    }
    for (auto& call : pending)
        Complete(*call, 0);
    if (signalHandle)
        CloseHandle(signalHandle);
}

// Removes the window's posted messages and timers. Calls in sent stay, because erasing one would
// leave its sender without an answer.
void DropWindowMessages(HWND hwnd, DWORD ownerThread) {
    std::shared_ptr<ThreadQueue> queue = FindQueue(ownerThread);
    if (!queue)
        return;
    std::lock_guard guard(queue->lock);
    std::erase_if(queue->posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    std::erase_if(queue->timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

DWORD TickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast to DWORD makes the count wrap around after about 49.7 days, so compare two values
    // by unsigned subtraction.
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                              static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace platform::messaging

namespace {

// The queue of a thread; the calling thread's is made when missing.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
    return threadId == GetCurrentThreadId() ? CurrentQueue() : FindQueue(threadId);
}

// The caller names the error for a missing queue, since a bad window and a bad thread id are
// reported differently.
BOOL PostOrFail(const std::shared_ptr<ThreadQueue>& queue, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam,
                DWORD error) {
    if (!queue) {
        SetLastError(error);
        return FALSE;
    }
    Post(*queue, hWnd, Msg, wParam, lParam);
    return TRUE;
}

}  // namespace

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Stays the calling thread when hWnd is null, so the message becomes a thread message in the
    // caller's own queue.
    DWORD owner = GetCurrentThreadId();
    if (hWnd != nullptr && !platform::messaging::WindowOwner(hWnd, &owner))
        return PostOrFail(nullptr, hWnd, Msg, wParam, lParam, ERROR_INVALID_WINDOW_HANDLE);
    return PostOrFail(QueueOfThread(owner), hWnd, Msg, wParam, lParam, ERROR_INVALID_WINDOW_HANDLE);
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    SendTo(hWnd, Msg, wParam, lParam, Clock::time_point::max(), &result);
    return result;
}

BOOL SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    DWORD owner = 0;
    if (hWnd == nullptr || !platform::messaging::WindowOwner(hWnd, &owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The caller's own window is called at once. For another thread the message joins that
    // thread's posted messages, behind those posted earlier, and the caller does not wait.
    if (owner == GetCurrentThreadId()) {
        SendMessageW(hWnd, Msg, wParam, lParam);
        return TRUE;
    }
    return PostOrFail(QueueOfThread(owner), hWnd, Msg, wParam, lParam, ERROR_INVALID_WINDOW_HANDLE);
}

LRESULT SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT, UINT uTimeout,
                            PDWORD_PTR lpdwResult) {
    // Checked here because SendTo reports an unknown window as answered, which would become a
    // return value of 1.
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT result = 0;
    const bool answered =
        SendTo(hWnd, Msg, wParam, lParam, Clock::now() + std::chrono::milliseconds(uTimeout), &result);
    // Written on a timeout too; SendTo has then left the result at 0.
    if (lpdwResult)
        *lpdwResult = static_cast<DWORD_PTR>(result);
    if (!answered) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    return 1;
}

BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return PostOrFail(QueueOfThread(idThread), nullptr, Msg, wParam, lParam, ERROR_INVALID_THREAD_ID);
}

// Returns -1 for a null lpMsg or an invalid window filter. That is not FALSE, so a loop that tests
// only for nonzero would go on after an error.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!ValidFilter(hWnd))
        return -1;
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    for (;;) {
        uint64_t seen = 0;
        if (Retrieve(*queue, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, &seen))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        // Returning from the wait does not promise a message: the arrival may be a sent call or
        // fail the filter, so the loop searches again.
        WaitForArrival(*queue, seen, Clock::time_point::max());
    }
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg || !ValidFilter(hWnd))
        return FALSE;
    uint64_t seen = 0;
    return Retrieve(*CurrentQueue(), lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, &seen)
               ? TRUE
               : FALSE;
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        // Only a procedure that SetTimer registered for that window is called: a posted
        // WM_TIMER may carry any value, and calling it would jump to an arbitrary address.
        const auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        std::shared_ptr<ThreadQueue> queue = TimerQueueOf(lpMsg->hwnd);
        if (!queue)
            return 0;
        {
            // The timer may have been killed after its message was retrieved; then the procedure
            // is not called. The lock ends with this block, before the call, so the procedure may
            // use SetTimer and KillTimer.
            std::lock_guard guard(queue->lock);
            if (std::none_of(queue->timers.begin(), queue->timers.end(),
                             [&](const Timer& timer) { return timer.hwnd == lpMsg->hwnd && timer.proc == proc; }))
                return 0;
        }
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, platform::messaging::TickCount());
        return 0;
    }
    // A thread message has no window procedure; the thread's own loop must handle it before
    // dispatching.
    if (lpMsg->hwnd == nullptr)
        return 0;
    return platform::messaging::CallWindowProcedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

void PostQuitMessage(int nExitCode) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    {
        std::lock_guard guard(queue->lock);
        // Calling this again before WM_QUIT is retrieved still gives a single WM_QUIT, with the
        // latest exit code.
        queue->quit = true;
        queue->quitCode = nExitCode;
        NoteArrival(*queue, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    }
    Notify(*queue);
}

BOOL WaitMessage() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    uint64_t seen = 0;
    {
        std::lock_guard guard(queue->lock);
        // Something arrived since the last retrieval and has not been looked at, so there is no
        // need to block. Messages that an earlier peek left in the queue do not count.
        if (queue->newBits != 0)
            return TRUE;
        seen = queue->arrivals;
    }
    WaitForArrival(*queue, seen, Clock::time_point::max());
    return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard guard(queue->lock);
    DWORD present = 0;
    if (!queue->posted.empty() || queue->quit)
        present |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!queue->sent.empty())
        present |= QS_SENDMESSAGE;
    // A timer falling due is not recorded as an arrival, so QS_TIMER shows up only among the
    // present bits.
    if (NextDue(*queue) <= Clock::now())
        present |= QS_TIMER;
    const DWORD fresh = queue->newBits & flags;
    // Only the bits asked for are marked as seen. After one new post, a query for QS_POSTMESSAGE
    // has the bit in both halves; a second query has it only in the low half, as the message is
    // still queued.
    queue->newBits &= ~flags;
    return (fresh << 16) | (present & flags);
}

BOOL InSendMessage() { return t_inSend > 0 ? TRUE : FALSE; }

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    std::shared_ptr<ThreadQueue> queue = TimerQueueOf(hWnd);
    if (!queue)
        return 0;
    const UINT elapse = std::clamp(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const Clock::time_point due = TimerNow() + std::chrono::milliseconds(elapse);
    UINT_PTR id = nIDEvent;
    {
        std::lock_guard guard(queue->lock);
        auto found = std::find_if(queue->timers.begin(), queue->timers.end(),
                                  [&](const Timer& timer) { return timer.hwnd == hWnd && timer.id == nIDEvent; });
        // The same window and id restart the existing timer with the new period and procedure, so
        // there is one entry per pair.
        if (found != queue->timers.end()) {
            *found = Timer{hWnd, id, elapse, lpTimerFunc, due};
        } else {
            // The id passed in is used only to find an existing thread timer. For a new one the
            // caller must keep the returned id, as KillTimer needs it.
            if (hWnd == nullptr) {
                // A thread timer gets an id of its own, unused by the thread's other timers.
                do
                    id = ++queue->nextThreadTimerId;
                while (std::any_of(queue->timers.begin(), queue->timers.end(),
                                   [&](const Timer& timer) { return timer.hwnd == nullptr && timer.id == id; }));
            }
            queue->timers.push_back(Timer{hWnd, id, elapse, lpTimerFunc, due});
        }
        // No bits, since nothing is ready yet, but the count must change: the owner may be asleep
        // with a later due time, or none, and has to work out its wait again.
        NoteArrival(*queue, 0);
    }
    Notify(*queue);
    return id;
}

// No wake-up is needed. A GetMessageW sleeping until the removed timer's due time finds nothing
// then and waits again.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    std::shared_ptr<ThreadQueue> queue = TimerQueueOf(hWnd);
    if (!queue)
        return FALSE;
    std::lock_guard guard(queue->lock);
    const size_t removed =
        std::erase_if(queue->timers, [&](const Timer& timer) { return timer.hwnd == hWnd && timer.id == uIDEvent; });
    return removed > 0 ? TRUE : FALSE;
}

UINT RegisterWindowMessageW(LPCWSTR lpString) {
    if (!lpString || !*lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring key(lpString);
    // Names are compared without regard to case: "MyEvent" and "MYEVENT" get the same id.
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    static RegisteredMessages* registered = new RegisteredMessages;
    std::lock_guard guard(registered->lock);
    auto found = registered->ids.find(key);
    if (found != registered->ids.end())
        return found->second;
    if (registered->next > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // Ids follow the order of registration within this process, so they are not fixed values to
    // store or to compare between runs.
    const UINT id = registered->next++;
    registered->ids.emplace(std::move(key), id);
    return id;
}

namespace {

// Without anyPresent only arrivals since the last retrieval count, apart from timers, which count
// whenever one is due. The bits are not cleared here, so asking again gives the same answer until
// a retrieval or GetQueueStatus clears them.
bool HasInput(ThreadQueue& queue, DWORD wakeMask, bool anyPresent) {
    std::lock_guard guard(queue.lock);
    DWORD bits = queue.newBits;
    if (anyPresent) {
        if (!queue.posted.empty() || queue.quit)
            bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
        if (!queue.sent.empty())
            bits |= QS_SENDMESSAGE;
    }
    if (NextDue(queue) <= Clock::now())
        bits |= QS_TIMER;
    return (bits & wakeMask) != 0;
}

// The signal and its handle are made together and kept for later waits; ReleaseQueue closes the
// handle.
HANDLE SignalHandleOf(ThreadQueue& queue) {
    std::lock_guard guard(queue.lock);
    if (!queue.signalHandle) {
        queue.signal = std::make_shared<QueueSignal>();
        queue.signalHandle = platform::RegisterHandle(queue.signal);
    }
    return queue.signalHandle;
}

DWORD MillisecondsUntil(Clock::time_point until) {
    if (until == Clock::time_point::max())
        return INFINITE;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<int64_t>(left, 0, INFINITE - 1));
}

// On the thread whose event loop the window system runs, a wait must keep its windows alive:
// it lets the window system handle its events and looks at the objects between slices (an
// object that becomes signalled does not wake the window system; queue input does).
constexpr DWORD kWindowSlice = 10;

DWORD WaitServingWindows(platform::WindowSystem& system, ThreadQueue& queue, DWORD nCount, const HANDLE* pHandles,
                         Clock::time_point deadline, DWORD dwWakeMask, DWORD dwFlags) {
    const bool waitAll = (dwFlags & MWMO_WAITALL) && nCount > 0;
    const bool anyPresent = (dwFlags & MWMO_INPUTAVAILABLE) != 0;
    bool objectsTaken = false;
    DWORD objects = WAIT_TIMEOUT;
    for (;;) {
        if (nCount > 0 && !objectsTaken) {
            // A timeout of 0 only polls the objects. The blocking is left to WaitForInput below,
            // where the window system can handle its events.
            objects = WaitForMultipleObjects(nCount, pHandles, waitAll ? TRUE : FALSE, 0);
            if (objects == WAIT_FAILED)
                return WAIT_FAILED;
            if (objects != WAIT_TIMEOUT) {
                if (!waitAll)
                    return objects;
                objectsTaken = true;  // all of them now belong to this wait: the input is next
            }
        }
        if (HasInput(queue, dwWakeMask, anyPresent))
            return waitAll ? objects : WAIT_OBJECT_0 + nCount;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return WAIT_TIMEOUT;
        Clock::time_point until = deadline;
        {
            std::lock_guard guard(queue.lock);
            until = std::min(until, NextDue(queue));
        }
        DWORD slice = MillisecondsUntil(until);
        // With 35 ms left and objects still to watch, the wait is cut to 10 ms before they are
        // polled again. Without objects it lasts the full 35 ms, as input ends it by itself.
        if (nCount > 0 && !objectsTaken)
            slice = std::min(slice, kWindowSlice);
        system.WaitForInput(slice);
    }
}

}  // namespace

DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags) {
    // One place below the limit is kept free for the queue's own signal, which is added to the
    // caller's handles.
    if (nCount >= MAXIMUM_WAIT_OBJECTS || (nCount > 0 && !pHandles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    const Clock::time_point deadline = dwMilliseconds == INFINITE
                                           ? Clock::time_point::max()
                                           : Clock::now() + std::chrono::milliseconds(dwMilliseconds);
    if (platform::WindowSystem* system = platform::GetWindowSystem(); system && system->ServesThread(queue->threadId))
        return WaitServingWindows(*system, *queue, nCount, pHandles, deadline, dwWakeMask, dwFlags);
    if ((dwFlags & MWMO_WAITALL) && nCount > 0) {
        // All objects first, then the input.
        const DWORD all = WaitForMultipleObjects(nCount, pHandles, TRUE, dwMilliseconds);
        if (all == WAIT_TIMEOUT || all == WAIT_FAILED)
            return all;
        // The input gets only the time that is left: if the objects took 2000 of 5000 ms, 3000
        // remain. With no objects passed, the inner call does not enter this branch again.
        const DWORD input = MsgWaitForMultipleObjectsEx(0, nullptr, MillisecondsUntil(deadline), dwWakeMask, dwFlags);
        return input == WAIT_OBJECT_0 ? all : input;
    }
    std::vector<HANDLE> handles(pHandles, pHandles + nCount);
    handles.push_back(SignalHandleOf(*queue));
    const bool anyPresent = (dwFlags & MWMO_INPUTAVAILABLE) != 0;
    for (;;) {
        {
            auto waits = platform::LockWaits();
            // Cleared before the queue is checked, not after. An arrival following the check then
            // sets the signal again and ends the wait; clearing later could wipe out that wake-up.
            queue->signal->on = false;
        }
        if (HasInput(*queue, dwWakeMask, anyPresent))
            return WAIT_OBJECT_0 + nCount;
        Clock::time_point until = deadline;
        {
            std::lock_guard guard(queue->lock);
            until = std::min(until, NextDue(*queue));
        }
        const DWORD result = WaitForMultipleObjects(nCount + 1, handles.data(), FALSE, MillisecondsUntil(until));
        // The signal comes last, so with two caller handles its index is 2. It says only that
        // something arrived, and the next round checks whether that matches dwWakeMask.
        if (result == WAIT_OBJECT_0 + nCount)
            continue;
        if (result == WAIT_TIMEOUT) {
            // The wait may have ended for a due timer and not for the deadline, so the time is
            // checked again. Input that is present at the deadline still wins over WAIT_TIMEOUT.
            if (Clock::now() >= deadline && !HasInput(*queue, dwWakeMask, anyPresent))
                return WAIT_TIMEOUT;
            continue;
        }
        return result;
    }
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask) {
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask, fWaitAll ? MWMO_WAITALL : 0);
}

namespace platform {

// The clock is called with a queue lock held, so it must not call back into the functions here.
// Install it before timers are set, as due times already stored are not converted.
void SetTimerClock(TimerClock clock) { g_timerClock.store(clock); }

// Milliseconds until the calling thread's next timer: 0 when one is already due, INFINITE when
// there is none.
DWORD NextTimerDue() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard guard(queue->lock);
    return MillisecondsUntil(NextDue(*queue));
}

bool HasPendingMessages() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard guard(queue->lock);
    return !queue->posted.empty() || !queue->sent.empty() || queue->quit || NextDue(*queue) <= Clock::now();
}

// Runs sent calls and posted messages only; timers and the quit flag stay for other callers.
// Messages posted by the handlers are dispatched in the same run.
bool DispatchQueuedMessages() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    bool any = false;
    for (;;) {
        // The call stands on the left of ||, as otherwise sent calls would be skipped once any is
        // true.
        any = HandleSentCalls(*queue) || any;
        MSG msg{};
        {
            std::lock_guard guard(queue->lock);
            // A WM_QUIT posted as an ordinary message stays at the front and ends the run, leaving
            // it to the thread's main loop.
            if (queue->posted.empty() || queue->posted.front().message == WM_QUIT)
                return any;
            msg = queue->posted.front();
            // Removed before it is dispatched, because the handler may run a message loop of its
            // own and would meet the message again.
            queue->posted.pop_front();
            queue->newBits = 0;
        }
        DispatchMessageW(&msg);
        any = true;
    }
}

// Leaves out timers and the quit flag, unlike HasPendingMessages.
bool HasQueuedMessages() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard guard(queue->lock);
    return !queue->sent.empty() || !queue->posted.empty();
}

// Returns false once WM_QUIT has been taken out. It is gone from the queue then, so the caller
// must act on it; exitCode is written only in this case.
bool PumpPendingMessages(int* exitCode) {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (exitCode)
                *exitCode = static_cast<int>(msg.wParam);
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

bool PumpPendingMessagesBeforeClose(HWND window) {
    MSG msg{};
    // Looks without removing, so that a WM_QUIT, or the WM_CLOSE of the given window, stays queued
    // for the caller's outer loop. With a null window only WM_QUIT stops the run.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT || (msg.message == WM_CLOSE && window != nullptr && msg.hwnd == window))
            return false;
        // Each peek first runs sent calls, and one of them may have dropped the message just seen,
        // so this peek can come back empty.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace platform
