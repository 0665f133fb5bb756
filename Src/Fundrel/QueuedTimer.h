#pragma once
// CQueuedTimer calls a function after a due time and then periodically, on a thread of the
// platform's timer pool, and sets its signal event after each call. All timers of the process
// share one timer queue, deleted at process exit once no call runs any more.

#include "platform/core/Sync.h"

#include <atomic>
#include <functional>
#include <mutex>
#include "Fundrel/FundrelExport.h"

class FUNDREL_EXPORT CQueuedTimer {
public:
    // Times in milliseconds; with due and period 0 nothing is scheduled.
    explicit CQueuedTimer(std::function<void()> delegate = {}, unsigned long due = 0, unsigned long period = 0,
                          unsigned long flags = 0);
    CQueuedTimer(const CQueuedTimer&) = delete;
    CQueuedTimer& operator=(const CQueuedTimer&) = delete;
    ~CQueuedTimer();

    // First call after `due`, then every `period` (0: once); re-times a scheduled timer.
    // Both 0: Release(). May be called from the delegate with non-zero times.
    void Schedule(unsigned long due, unsigned long period);
    // Deletes the timer and waits until a running call has returned; never from the delegate.
    // Returns whether the deletion succeeded; the timer is forgotten in any case.
    bool Release();
    // A timer exists (also after a one-time timer expired, until Release).
    bool Running() const { return m_hTimer != nullptr; }
    // Used while not scheduled; the flags apply when the timer is next created.
    void SetDelegate(const std::function<void()>& delegate, unsigned long flags);
    // Manual-reset event set after every call; the waiter resets it.
    CEvent& Signal() { return m_signal; }

private:
    static void Expired(void* parameter, unsigned char timerFired);

    std::atomic<HANDLE> m_hTimer{nullptr};
    std::mutex m_lock;         // orders creating, re-timing and deleting the timer
    bool m_releasing = false;  // a Release waits for a running call; Schedule does nothing
    unsigned long m_flags;
    CEvent m_signal;
    std::function<void()> m_delegate;
};
