#pragma once
// A first-in first-out queue of CAN frames between threads, without a size limit. Each
// operation holds the queue's lock for itself only; the oldest frame stays in place (and its
// reference valid while others push) until pop.

#include "can-libraries/Corvane/CanMessage.h"
#include "platform/core/Sync.h"

#include <deque>
#include "can-libraries/Corvane/CorvaneExport.h"

namespace ZorCanDriverKvaser {

class CORVANE_EXPORT CThreadSafeMessageQueue {
public:
    CThreadSafeMessageQueue();
    ~CThreadSafeMessageQueue();
    CThreadSafeMessageQueue(CThreadSafeMessageQueue const&) = delete;
    CThreadSafeMessageQueue& operator=(CThreadSafeMessageQueue const&) = delete;

    bool empty() const;
    size_t size() const;
    void push(CanMessage const& message);
    // Removes the oldest frame; nothing when empty.
    void pop();
    // The oldest frame; the queue must not be empty.
    CanMessage& front();
    CanMessage const& front() const;

private:
    mutable CCriticalSection m_lock;
    std::deque<CanMessage> m_messages;
};

}  // namespace ZorCanDriverKvaser
