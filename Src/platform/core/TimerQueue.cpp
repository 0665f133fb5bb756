/*
 * Runs callbacks at set times, once or repeatedly, behind Win32-style timer queue handles. Each
 * queue has a thread that sleeps until the next due time, marks the call as started, and makes it
 * itself or hands it to a worker pool shared by the queues. The API functions look a handle up
 * under the registry's lock, release that, and then take the queue's lock to change timers; the
 * two locks are not held together. Deletion first stops future calls, then deals with one still in
 * progress: it waits for it, or returns ERROR_IO_PENDING and leaves an event to be set at its end.
 */
#include "platform/core/TimerQueue.h"

#include "platform/core/Errors.h"
#include "platform/core/Sync.h"
#include "platform/core/Thread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct QueueImpl;

// One timer, shared by its registry entry, the queue's map and a call in progress, so it outlives
// deletion while its callback runs. Timer and queue hold shared pointers to each other; removing
// the timer from the queue's map breaks that cycle.
struct TimerImpl {
    WAITORTIMERCALLBACK callback;
    PVOID parameter;
    ULONG flags;
    std::shared_ptr<QueueImpl> queue;
    // Guarded by the queue's lock.
    Clock::time_point due;
    DWORD period;
    bool armed;
    bool deleted = false;
    // True from Begin until the callback has returned, including the time the call waits for a
    // pool worker. Plan passes over such a timer, so calls of one timer never overlap.
    bool running = false;
    HANDLE completionEvent = nullptr;  // set when a call running at deletion has ended
};

// Worker threads for callbacks; grows when every worker is busy, workers stay for later calls.
class Pool {
public:
    void Submit(std::function<void()> job) {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
        // Workers already notified but not yet awake still count as idle, and their jobs are still
        // queued, so the two numbers compare fairly. With 2 idle workers, the first two jobs wake
        // them; a third arriving before they wake makes 3 > 2 and starts a thread.
        if (jobs_.size() > idle_)
            std::thread([this] { Work(); }).detach();
        else
            work_.notify_one();
    }

private:
    void Work() {
        platform::SetThreadName(L"TimerPool");
        std::unique_lock guard(lock_);
        for (;;) {
            ++idle_;
            work_.wait(guard, [&] { return !jobs_.empty(); });
            --idle_;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // Jobs run without the pool lock: they take a queue's lock, and Plan calls Submit with
            // a queue's lock held, so keeping it here could deadlock.
            guard.unlock();
            job();
            guard.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable work_;
    std::deque<std::function<void()>> jobs_;
    size_t idle_ = 0;
};

Pool& Workers() {
    // Never destroyed: its threads outlive static destruction.
    static Pool* pool = new Pool;
    return *pool;
}

// The timer whose callback this thread is in, so that deletion can tell when waiting would mean
// waiting for itself. Used only for comparing addresses.
thread_local TimerImpl* t_runningTimer = nullptr;

struct QueueImpl : std::enable_shared_from_this<QueueImpl> {
    std::mutex lock;
    std::condition_variable changed;  // the timer thread re-plans
    std::condition_variable ended;    // a call has ended
    std::map<uintptr_t, std::shared_ptr<TimerImpl>> timers;
    // Calls begun and not yet ended, over all timers of the queue, those still queued in the pool
    // included.
    int runningCalls = 0;
    bool stopping = false;
    HANDLE deletionEvent = nullptr;  // set when the calls running at deletion have ended
    std::thread thread;

    // Needs the queue to be owned by a shared_ptr already, so it cannot be called from a
    // constructor. The thread's copy of that pointer keeps the queue alive until Plan returns.
    void Start() {
        thread = std::thread([self = shared_from_this()] { self->Plan(); });
    }

    // The timer thread: waits for the next due timer and starts its call.
    void Plan() {
        platform::SetThreadName(L"TimerQueue");
        std::unique_lock guard(lock);
        while (!stopping) {
            Clock::time_point next = Clock::time_point::max();
            std::shared_ptr<TimerImpl> due;
            const Clock::time_point now = Clock::now();
            // Starts at most one call per pass, in handle order rather than by due time; the loop
            // then scans again with a fresh clock reading until nothing is due.
            for (auto& [id, timer] : timers) {
                if (!timer->armed)
                    continue;
                // A running call's next time is already planned: the thread wakes for it then;
                // only a call that ends after that time asks for a new plan.
                if (timer->running) {
                    if (timer->due > now)
                        next = std::min(next, timer->due);
                    continue;
                }
                if (timer->due <= now) {
                    due = timer;
                    break;
                }
                next = std::min(next, timer->due);
            }
            if (due) {
                // Must come before the lock is released or the job submitted, so that a deletion
                // from here on sees the call as running.
                Begin(*due, now);
                if (due->flags & WT_EXECUTEINTIMERTHREAD) {
                    guard.unlock();
                    Call(due);
                    guard.lock();
                } else {
                    Workers().Submit([self = shared_from_this(), due] { self->Call(due); });
                }
                continue;
            }
            // No predicate is needed: after any wakeup, even a spurious one, the loop checks
            // stopping and scans the timers again.
            if (next == Clock::time_point::max())
                changed.wait(guard);
            else
                changed.wait_until(guard, next);
        }
    }

    // Marks a call as started and plans the next one. With the lock held.
    void Begin(TimerImpl& timer, Clock::time_point now) {
        timer.running = true;
        ++runningCalls;
        if (timer.period == 0) {
            timer.armed = false;
            return;
        }
        // Keep the cadence; after an overrun longer than a period, restart it from now.
        timer.due += std::chrono::milliseconds(timer.period);
        // With a period of 100 ms and a due time of 1000, a start at 1030 plans 1100, so delays do
        // not add up; a start at 1250 finds 1100 already past and plans 1350, skipping the missed
        // calls.
        if (timer.due <= now)
            timer.due = now + std::chrono::milliseconds(timer.period);
    }

    // Called without the queue lock, so the callback may itself change or delete timers.
    void Call(const std::shared_ptr<TimerImpl>& timer) {
        t_runningTimer = timer.get();
        timer->callback(timer->parameter, TRUE);
        t_runningTimer = nullptr;
        HANDLE timerEvent = nullptr;
        HANDLE queueEvent = nullptr;
        bool replan = false;
        {
            std::lock_guard guard(lock);
            timer->running = false;
            replan = timer->armed && timer->due <= Clock::now();
            --runningCalls;
            // The events are taken out under the lock, so each is set once, and are signalled
            // after it is released.
            if (timer->deleted)
                std::swap(timerEvent, timer->completionEvent);
            if (runningCalls == 0)
                std::swap(queueEvent, deletionEvent);
        }
        ended.notify_all();
        if (replan)
            changed.notify_all();
        if (timerEvent)
            SetEvent(timerEvent);
        if (queueEvent)
            SetEvent(queueEvent);
    }
};

struct TimerHandle {
    std::shared_ptr<QueueImpl> queue;
    std::shared_ptr<TimerImpl> timer;
};

// Handles of queues and timers. Values are never reused, so a stale handle fails cleanly.
struct Registry {
    std::mutex lock;
    uintptr_t next = 0x40000000;
    std::map<uintptr_t, std::shared_ptr<QueueImpl>> queues;
    std::map<uintptr_t, TimerHandle> timers;
    std::shared_ptr<QueueImpl> defaultQueue;

    // Call with the registry lock held. Queues and timers draw from the same counter, so a handle
    // of one kind never matches the other; the first is 0x40000004, the next 0x40000008.
    HANDLE NewHandle() {
        next += 4;
        return reinterpret_cast<HANDLE>(next);
    }
};

Registry& Handles() {
    // Never destroyed: the default queue's thread runs until the process ends.
    static Registry* registry = new Registry;
    return *registry;
}

uintptr_t Key(HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

std::shared_ptr<QueueImpl> QueueOf(HANDLE queue) {
    Registry& registry = Handles();
    std::lock_guard guard(registry.lock);
    if (!queue) {
        // Created on first use, under the lock so that there is only one. It is not entered in the
        // queues map and has no handle of its own.
        if (!registry.defaultQueue) {
            registry.defaultQueue = std::make_shared<QueueImpl>();
            registry.defaultQueue->Start();
        }
        return registry.defaultQueue;
    }
    auto found = registry.queues.find(Key(queue));
    if (found == registry.queues.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second;
}

// The timer of a handle, checked to belong to the given queue (null: the default queue).
bool FindTimer(HANDLE queue, HANDLE timer, TimerHandle* out) {
    // QueueOf locks and releases the registry itself, so it has to run before the lock below; the
    // mutex is not recursive.
    std::shared_ptr<QueueImpl> owner = QueueOf(queue);
    if (!owner)
        return false;
    Registry& registry = Handles();
    std::lock_guard guard(registry.lock);
    auto found = registry.timers.find(Key(timer));
    if (found == registry.timers.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (found->second.queue != owner) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *out = found->second;
    return true;
}

// Stops a timer's future calls; with the queue lock held.
void Retire(QueueImpl& queue, TimerImpl& timer, uintptr_t key) {
    timer.deleted = true;
    timer.armed = false;
    queue.timers.erase(key);
}

// Needs the queue lock once the timer is in a queue. Replaces the whole schedule, so it also
// revives a one-shot timer that has already fired.
void Arm(TimerImpl& timer, DWORD due, DWORD period) {
    timer.period = (timer.flags & WT_EXECUTEONLYONCE) ? 0 : period;
    timer.due = Clock::now() + std::chrono::milliseconds(due);
    timer.armed = true;
}

}  // namespace

HANDLE CreateTimerQueue() {
    auto queue = std::make_shared<QueueImpl>();
    queue->Start();
    Registry& registry = Handles();
    std::lock_guard guard(registry.lock);
    HANDLE handle = registry.NewHandle();
    registry.queues.emplace(Key(handle), std::move(queue));
    return handle;
}

BOOL CreateTimerQueueTimer(PHANDLE phNewTimer, HANDLE TimerQueue, WAITORTIMERCALLBACK Callback, PVOID Parameter,
                           DWORD DueTime, DWORD Period, ULONG Flags) {
    if (!phNewTimer || !Callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<QueueImpl> queue = QueueOf(TimerQueue);
    if (!queue)
        return FALSE;
    auto timer = std::make_shared<TimerImpl>(TimerImpl{Callback, Parameter, Flags, queue, {}, 0, false});
    Arm(*timer, DueTime, Period);
    HANDLE handle = nullptr;
    {
        Registry& registry = Handles();
        std::lock_guard guard(registry.lock);
        handle = registry.NewHandle();
        registry.timers.emplace(Key(handle), TimerHandle{queue, timer});
    }
    {
        std::lock_guard guard(queue->lock);
        queue->timers.emplace(Key(handle), timer);
    }
    queue->changed.notify_all();
    *phNewTimer = handle;
    return TRUE;
}

BOOL ChangeTimerQueueTimer(HANDLE TimerQueue, HANDLE Timer, ULONG DueTime, ULONG Period) {
    TimerHandle found;
    if (!FindTimer(TimerQueue, Timer, &found))
        return FALSE;
    {
        std::lock_guard guard(found.queue->lock);
        // Another thread may have deleted the timer between the lookup and this lock.
        if (found.timer->deleted) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        Arm(*found.timer, DueTime, Period);
    }
    found.queue->changed.notify_all();
    return TRUE;
}

BOOL DeleteTimerQueueTimer(HANDLE TimerQueue, HANDLE Timer, HANDLE CompletionEvent) {
    TimerHandle found;
    if (!FindTimer(TimerQueue, Timer, &found))
        return FALSE;
    {
        Registry& registry = Handles();
        std::lock_guard guard(registry.lock);
        registry.timers.erase(Key(Timer));
    }
    QueueImpl& queue = *found.queue;
    TimerImpl& timer = *found.timer;
    std::unique_lock guard(queue.lock);
    Retire(queue, timer, Key(Timer));
    if (CompletionEvent == INVALID_HANDLE_VALUE) {
        // The timer is already retired at this point; only the wait is refused, since the callback
        // would be waiting for its own end.
        if (timer.running && t_runningTimer == &timer) {
            SetLastError(ERROR_POSSIBLE_DEADLOCK);
            return FALSE;
        }
        queue.ended.wait(guard, [&] { return !timer.running; });
        return TRUE;
    }
    if (!timer.running) {
        guard.unlock();
        if (CompletionEvent)
            SetEvent(CompletionEvent);
        return TRUE;
    }
    // Call sets this event when the callback returns. Null is accepted too: the result is the
    // same, with nothing signalled.
    timer.completionEvent = CompletionEvent;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

BOOL DeleteTimerQueueEx(HANDLE TimerQueue, HANDLE CompletionEvent) {
    std::shared_ptr<QueueImpl> queue;
    {
        Registry& registry = Handles();
        std::lock_guard guard(registry.lock);
        // A null handle is refused, so the default queue cannot be deleted.
        auto found = TimerQueue ? registry.queues.find(Key(TimerQueue)) : registry.queues.end();
        if (found == registry.queues.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        queue = std::move(found->second);
        registry.queues.erase(found);
        std::erase_if(registry.timers, [&](const auto& entry) { return entry.second.queue == queue; });
    }
    bool ownCall = false;
    {
        std::lock_guard guard(queue->lock);
        queue->stopping = true;
        for (auto& [key, timer] : queue->timers) {
            timer->deleted = true;
            timer->armed = false;
            // Has to be found out before the map is cleared, as it looks for this thread's running
            // timer among the queue's own.
            ownCall = ownCall || t_runningTimer == timer.get();
        }
        queue->timers.clear();
    }
    queue->changed.notify_all();
    // A callback run on the timer thread can delete its own queue, and a thread cannot join
    // itself. Plan then ends once the callback returns and it sees stopping.
    if (queue->thread.get_id() == std::this_thread::get_id())
        queue->thread.detach();
    else
        queue->thread.join();

    std::unique_lock guard(queue->lock);
    if (CompletionEvent == INVALID_HANDLE_VALUE) {
        if (ownCall) {
            SetLastError(ERROR_POSSIBLE_DEADLOCK);
            return FALSE;
        }
        queue->ended.wait(guard, [&] { return queue->runningCalls == 0; });
        return TRUE;
    }
    if (queue->runningCalls == 0) {
        guard.unlock();
        if (CompletionEvent)
            SetEvent(CompletionEvent);
        return TRUE;
    }
    queue->deletionEvent = CompletionEvent;
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

BOOL DeleteTimerQueue(HANDLE TimerQueue) { return DeleteTimerQueueEx(TimerQueue, nullptr); }
