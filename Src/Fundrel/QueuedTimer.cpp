#include "Fundrel/QueuedTimer.h"

#include "platform/core/TimerQueue.h"

namespace {

// The process's one timer queue, made on first use.
class ProcessQueue {
public:
    ProcessQueue() : m_queue(CreateTimerQueue()) {}
    ProcessQueue(const ProcessQueue&) = delete;
    ProcessQueue& operator=(const ProcessQueue&) = delete;
    // Waits for running calls, so no call outlives the process's static objects.
    ~ProcessQueue() {
        if (m_queue)
            DeleteTimerQueueEx(m_queue, INVALID_HANDLE_VALUE);
    }
    HANDLE Handle() const { return m_queue; }

private:
    HANDLE m_queue;
};

HANDLE Queue() {
    static ProcessQueue queue;
    return queue.Handle();
}

}  // namespace

CQueuedTimer::CQueuedTimer(std::function<void()> delegate, unsigned long due, unsigned long period, unsigned long flags)
    : m_flags(flags), m_signal(FALSE, TRUE), m_delegate(std::move(delegate)) {
    Schedule(due, period);
}

CQueuedTimer::~CQueuedTimer() { Release(); }

void CQueuedTimer::Schedule(unsigned long due, unsigned long period) {
    if (due == 0 && period == 0) {
        Release();
        return;
    }
    // Under the lock, so a call from the delegate (which may run before CreateTimerQueueTimer
    // returns) re-times the new timer instead of making a second one.
    std::lock_guard guard(m_lock);
    if (m_releasing)
        return;
    if (HANDLE timer = m_hTimer.load()) {
        ChangeTimerQueueTimer(Queue(), timer, static_cast<ULONG>(due), static_cast<ULONG>(period));
        return;
    }
    HANDLE timer = nullptr;
    if (CreateTimerQueueTimer(&timer, Queue(), Expired, this, static_cast<DWORD>(due), static_cast<DWORD>(period),
                              static_cast<ULONG>(m_flags)))
        m_hTimer = timer;
}

bool CQueuedTimer::Release() {
    HANDLE timer = nullptr;
    {
        std::lock_guard guard(m_lock);
        timer = m_hTimer.exchange(nullptr);
        if (!timer)
            return true;
        m_releasing = true;
    }
    // Without the lock: the wait for a running call must not block that call's Schedule,
    // which meanwhile does nothing.
    bool deleted = DeleteTimerQueueTimer(Queue(), timer, INVALID_HANDLE_VALUE) != FALSE;
    std::lock_guard guard(m_lock);
    m_releasing = false;
    return deleted;
}

void CQueuedTimer::SetDelegate(const std::function<void()>& delegate, unsigned long flags) {
    if (&delegate != &m_delegate)
        m_delegate = delegate;
    m_flags = flags;
}

void CQueuedTimer::Expired(void* parameter, unsigned char) {
    auto* timer = static_cast<CQueuedTimer*>(parameter);
    // A timer scheduled without a delegate only signals, rather than ending the process.
    if (timer->m_delegate)
        timer->m_delegate();
    timer->m_signal.SetEvent();
}
