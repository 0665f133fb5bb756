/*
 * Wraps a deque so that each call holds the lock for its own duration. A sequence such as empty,
 * front and pop is therefore several separate steps, and a second consumer has to be kept out
 * between them by the caller.
 */
#include "can-libraries/Corvane/ThreadSafeMessageQueue.h"

#include "Fundrel/CriticalSection.h"

namespace ZorCanDriverKvaser {

CThreadSafeMessageQueue::CThreadSafeMessageQueue() = default;
CThreadSafeMessageQueue::~CThreadSafeMessageQueue() = default;

bool CThreadSafeMessageQueue::empty() const {
    CEnterCriticalSection lock(m_lock);
    return m_messages.empty();
}

size_t CThreadSafeMessageQueue::size() const {
    CEnterCriticalSection lock(m_lock);
    return m_messages.size();
}

void CThreadSafeMessageQueue::push(CanMessage const& message) {
    CEnterCriticalSection lock(m_lock);
    m_messages.push_back(message);
}

void CThreadSafeMessageQueue::pop() {
    CEnterCriticalSection lock(m_lock);
    // pop_front on an empty deque is undefined; test and removal share one lock.
    if (!m_messages.empty())
        m_messages.pop_front();
}

CanMessage& CThreadSafeMessageQueue::front() {
    CEnterCriticalSection lock(m_lock);
    return m_messages.front();
}

CanMessage const& CThreadSafeMessageQueue::front() const {
    CEnterCriticalSection lock(m_lock);
    return m_messages.front();
}

}  // namespace ZorCanDriverKvaser
