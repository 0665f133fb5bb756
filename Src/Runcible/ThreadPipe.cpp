/*
 * Elements live in a fixed pool, and the queue is a ring of slot numbers into it. Push calls
 * PreparePush, which returns true with the push and queue locks held, copies the element into a
 * free slot and ends in CompletePush, which releases both. NextOne lends the consumer a pointer
 * into the pool and takes back the slot lent before. The push lock is always taken before the
 * queue lock.
 */
#include "Runcible/ThreadPipe.h"

// ---- CThreadPipe_StatBase ----

CThreadPipe_StatBase::CThreadPipe_StatBase(unsigned int balloonSize)
    : m_balloonSize(balloonSize), m_dataPending(false), m_roomEvent(FALSE, TRUE), m_shutdownEvent(FALSE, TRUE),
      m_pushCount(0), m_popCount(0), m_avgFree(balloonSize), m_smoothing(0.9), m_overflow(false) {}

CThreadPipe_StatBase::~CThreadPipe_StatBase() {
    m_shutdownEvent.SetEvent();
    m_dataPending.store(false);
}

void CThreadPipe_StatBase::SetShutdown() {
    m_shutdownEvent.SetEvent();
    m_dataPending.store(false);
}

void CThreadPipe_StatBase::ResetStatistics() {
    CSingleLock lock(&m_queueLock, TRUE);
    m_pushCount = 0;
    m_popCount = 0;
    m_avgFree = m_balloonSize;
    m_overflow = false;
}

void CThreadPipe_StatBase::GetStatistics(unsigned int& pushes, unsigned int& pops, double& fill, double& averageUsed,
                                         bool& overflow) {
    CSingleLock lock(&m_queueLock, TRUE);
    pushes = m_pushCount;
    pops = m_popCount;
    averageUsed = m_balloonSize - m_avgFree;
    fill = m_balloonSize ? averageUsed / m_balloonSize : 0.0;
    overflow = m_overflow;
}

bool CThreadPipe_StatBase::PreparePush(bool wait) {
    m_pushLock.Lock();
    m_queueLock.Lock();
    if (!QueueFull())
        return true;
    // Set for a waiting push too, so the flag means the queue was found full, not that an element
    // was lost.
    m_overflow = true;
    if (!wait) {
        DropFromQueue();
        return true;
    }
    // The push lock stays held, so at most one pusher waits for room.
    m_queueLock.Unlock();
    // The shutdown event comes first because the wait reports the lowest signalled index: with
    // both set, the push gives up.
    HANDLE const handles[] = {m_shutdownEvent, m_roomEvent};
    DWORD const waited = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (waited != WAIT_OBJECT_0 + 1) {
        m_pushLock.Unlock();
        return false;
    }
    m_queueLock.Lock();
    return true;
}

void CThreadPipe_StatBase::CompletePush(unsigned int freeElements) {
    AddToInStatistics(freeElements);
    // The event is manual-reset, so it must be cleared when this push takes the last place, or the
    // next waiting push would go ahead without room.
    if (QueueFull())
        m_roomEvent.ResetEvent();
    m_dataPending.store(true);
    m_queueLock.Unlock();
    m_pushLock.Unlock();
}

void CThreadPipe_StatBase::AddToInStatistics(unsigned int freeElements) {
    ++m_pushCount;
    // With 10 places and smoothing 0.9, a first push leaves 9 free: 0.9 * 10 + 0.1 * 9 = 9.9, an
    // average use of 0.1.
    m_avgFree = m_smoothing * m_avgFree + (1.0 - m_smoothing) * freeElements;
}

void CThreadPipe_StatBase::AddToOutStatistics() { ++m_popCount; }

// ---- CThreadPipeT ----

template <class T>
CThreadPipeT<T>::CThreadPipeT(unsigned int poolSize) : CThreadPipe_StatBase(poolSize) {
    ASSERT(poolSize >= 1);
    Build(poolSize);
}

template <class T>
CThreadPipeT<T>::~CThreadPipeT() = default;

template <class T>
void CThreadPipeT<T>::Build(unsigned int n) {
    m_pool.clear();
    // The extra slot is for the element NextOne has lent out, which is no longer queued but not
    // yet free.
    m_pool.resize(n + 1);
    m_free.clear();
    m_free.reserve(n + 1);
    for (unsigned int i = n + 1; i-- > 0;)
        m_free.push_back(i);
    m_queue.assign(n, kNone);
    m_head = m_tail = 0;
    m_empty = true;
    m_current = kNone;
}

template <class T>
void CThreadPipeT<T>::SetPoolSize(unsigned int n) {
    ASSERT(n >= 1);
    {
        CSingleLock lock(&m_queueLock, TRUE);
        m_balloonSize = n;
        if (m_queue.size() != n) {
            Build(n);
            m_dataPending.store(false);
        }
    }
    ResetStatistics();
}

template <class T>
unsigned int CThreadPipeT<T>::Length() const {
    if (m_empty)
        return 0;
    unsigned int const size = static_cast<unsigned int>(m_queue.size());
    // Equal indices mean full here, as empty has returned already. Size 5, head 3, tail 1 gives 5
    // - 3 + 1 = 3.
    return m_tail > m_head ? m_tail - m_head : size - m_head + m_tail;
}

template <class T>
int CThreadPipeT<T>::Push(T const* element, bool wait) {
    if (!PreparePush(wait))
        return -1;
    // Never empty here: at most n - 1 slots are queued and one is lent, out of n + 1.
    unsigned int const slot = m_free.back();
    m_free.pop_back();
    m_pool[slot] = *element;
    // Counted after any drop, so a push that displaces the oldest of 10 returns 9.
    int const before = static_cast<int>(Length());
    m_queue[m_tail] = slot;
    m_tail = (m_tail + 1) % static_cast<unsigned int>(m_queue.size());
    m_empty = false;
    CompletePush(static_cast<unsigned int>(m_queue.size()) - Length());
    return before;
}

template <class T>
T* CThreadPipeT<T>::NextOne() {
    CSingleLock lock(&m_queueLock, TRUE);
    if (m_empty)
        return nullptr;
    if (m_current != kNone)
        Free(m_current);
    m_current = m_queue[m_head];
    m_head = (m_head + 1) % static_cast<unsigned int>(m_queue.size());
    m_empty = m_head == m_tail;
    m_roomEvent.SetEvent();
    if (m_empty)
        m_dataPending.store(false);
    AddToOutStatistics();
    return &m_pool[m_current];
}

template <class T>
void CThreadPipeT<T>::DropFromQueue() {
    // The caller holds the queue lock and looks after the room event and pending flag itself.
    if (m_empty)
        return;
    Free(m_queue[m_head]);
    m_head = (m_head + 1) % static_cast<unsigned int>(m_queue.size());
    m_empty = m_head == m_tail;
}

template <class T>
void CThreadPipeT<T>::Reset() {
    CSingleLock lock(&m_queueLock, TRUE);
    while (!m_empty)
        DropFromQueue();
    m_dataPending.store(false);
    m_roomEvent.SetEvent();
}

template <class T>
bool CThreadPipeT<T>::QueueEmpty() const {
    CSingleLock lock(&m_queueLock, TRUE);
    return m_empty;
}

template <class T>
bool CThreadPipeT<T>::QueueFull() const {
    CSingleLock lock(&m_queueLock, TRUE);
    return !m_empty && m_head == m_tail;
}

template <class T>
unsigned int CThreadPipeT<T>::QueueLength() const {
    CSingleLock lock(&m_queueLock, TRUE);
    return Length();
}

// The member bodies are visible only here, so another element type needs its own instantiation.
template class CThreadPipeT<CSimpleCallbackDataPacket>;
template class CThreadPipeT<std::function<void()>>;
