#pragma once
// CReadWriteLock: any number of readers at once, or one writer. A writer waits for the readers
// inside and, once it has announced itself, lets no new reader in; writers pass one at a time.
// Not re-entrant, no upgrade; waits have no time limit.

#include "platform/core/Sync.h"

class CReadWriteLock {
public:
    CReadWriteLock();
    CReadWriteLock(CReadWriteLock const&) = delete;
    CReadWriteLock& operator=(CReadWriteLock const&) = delete;

    void ReadLock();
    void ReadUnlock();
    void WriteLock();
    void WriteUnlock();

private:
    friend struct ReadWriteLockProbe;

    // Clear while a writer holds or waits for the lock.
    CEvent m_noWriter{TRUE, TRUE};
    // Clear while a reader is counted.
    CEvent m_noReaders{TRUE, TRUE};
    int m_readers = 0;
    CCriticalSection m_writerSection;
    CCriticalSection m_countSection;
};

// Holds the lock for reading, or for writing, for the guard's lifetime.
class CReadLockGuard {
public:
    explicit CReadLockGuard(CReadWriteLock& lock) : m_lock(lock) { m_lock.ReadLock(); }
    ~CReadLockGuard() { m_lock.ReadUnlock(); }
    CReadLockGuard(CReadLockGuard const&) = delete;
    CReadLockGuard& operator=(CReadLockGuard const&) = delete;

private:
    CReadWriteLock& m_lock;
};

class CWriteLockGuard {
public:
    explicit CWriteLockGuard(CReadWriteLock& lock) : m_lock(lock) { m_lock.WriteLock(); }
    ~CWriteLockGuard() { m_lock.WriteUnlock(); }
    CWriteLockGuard(CWriteLockGuard const&) = delete;
    CWriteLockGuard& operator=(CWriteLockGuard const&) = delete;

private:
    CReadWriteLock& m_lock;
};
