#pragma once
// Thread pipes: bounded first-in-first-out queues between threads whose elements are preallocated,
// so pushing and popping never allocate. Any number of threads push; one thread consumes.
// CThreadPipeScdp queues callback packets, CThreadPipeVDel queues functions.

#include "Runcible/SimpleDataPacket.h"

#include "platform/core/Sync.h"

#include <atomic>
#include <functional>
#include <vector>
#include "Runcible/RuncibleExport.h"

// Locks, wake-up events, the data-pending flag and usage statistics.
class RUNCIBLE_EXPORT CThreadPipe_StatBase {
public:
    explicit CThreadPipe_StatBase(unsigned int balloonSize);
    CThreadPipe_StatBase(CThreadPipe_StatBase const&) = delete;
    CThreadPipe_StatBase& operator=(CThreadPipe_StatBase const&) = delete;
    virtual ~CThreadPipe_StatBase();

    virtual bool QueueEmpty() const = 0;
    virtual bool QueueFull() const = 0;
    virtual unsigned int QueueLength() const = 0;

protected:
    virtual void DropFromQueue() = 0;

public:
    virtual void Reset() = 0;

    unsigned int BalloonSize() const { return m_balloonSize; }
    // A hint read without lock: true after a push, false once the queue has been emptied.
    bool CheckDataPending() const { return m_dataPending.load(); }
    // Ends waits for room for good; pushers waiting give up.
    void SetShutdown();
    void ResetStatistics();
    // fill = average used ÷ pool size; averageUsed = pool size − smoothed free elements.
    void GetStatistics(unsigned int& pushes, unsigned int& pops, double& fill, double& averageUsed, bool& overflow);

protected:
    // Takes the push lock and the queue lock and makes room: a waiting push waits for it (false,
    // both locks released, when the pipe is shut down meanwhile), otherwise the oldest element
    // is dropped.
    bool PreparePush(bool wait);
    // Books the push and releases both locks.
    void CompletePush(unsigned int freeElements);
    void AddToInStatistics(unsigned int freeElements);
    void AddToOutStatistics();

    uint32_t m_balloonSize;
    mutable CCriticalSection m_queueLock;
    CCriticalSection m_pushLock;
    std::atomic<bool> m_dataPending;
    CEvent m_roomEvent;
    CEvent m_shutdownEvent;
    uint32_t m_pushCount;
    uint32_t m_popCount;
    double m_avgFree;
    double m_smoothing;
    bool m_overflow;
};

// The pool and the queue over it, for one element type.
template <class T>
class RUNCIBLE_EXPORT CThreadPipeT : public CThreadPipe_StatBase {
public:
    explicit CThreadPipeT(unsigned int poolSize);
    ~CThreadPipeT() override;

    // Discards everything and makes a pool of n + 1 elements, unless n is the current size;
    // resets the statistics. Only while no other thread uses the pipe.
    void SetPoolSize(unsigned int n);
    // Copies the element into the queue; returns how many were queued before it, or −1 when the
    // pipe was shut down while the push waited for room.
    int Push(T const* element, bool wait);
    // The next element, which stays valid and unchanged until the next NextOne, Reset or
    // SetPoolSize; null when the queue is empty.
    T* NextOne();
    void Reset() override;

    bool QueueEmpty() const override;
    bool QueueFull() const override;
    unsigned int QueueLength() const override;

protected:
    void DropFromQueue() override;

private:
    static constexpr unsigned int kNone = ~0u;

    void Build(unsigned int n);
    unsigned int Length() const;
    void Free(unsigned int element) { m_free.push_back(element); }

    std::vector<T> m_pool;
    std::vector<unsigned int> m_free;
    std::vector<unsigned int> m_queue;
    unsigned int m_head = 0;
    unsigned int m_tail = 0;
    bool m_empty = true;
    unsigned int m_current = kNone;
};

class RUNCIBLE_EXPORT CThreadPipeScdp : public CThreadPipeT<CSimpleCallbackDataPacket> {
public:
    explicit CThreadPipeScdp(unsigned int poolSize = 10) : CThreadPipeT(poolSize) {}
};

class RUNCIBLE_EXPORT CThreadPipeVDel : public CThreadPipeT<std::function<void()>> {
public:
    explicit CThreadPipeVDel(unsigned int poolSize = 1) : CThreadPipeT(poolSize) {}
};

extern template class CThreadPipeT<CSimpleCallbackDataPacket>;
extern template class CThreadPipeT<std::function<void()>>;
