#pragma once
// Events, mutexes, semaphores, the wait functions, interlocked operations and the class
// library's synchronisation classes. Named mutexes are shared between processes (see
// SharedMemory.h for the naming); named events and semaphores are named within the process.

#include "platform/core/Handles.h"
#include "platform/core/WinTypes.h"

#include <atomic>
#include <mutex>
#include <type_traits>
#include <vector>
#include "platform/core/PlatformCoreExport.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_ABANDONED_0 = 0x00000080;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Access rights of the Open* functions; accepted, not enforced.
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;
constexpr DWORD MUTEX_MODIFY_STATE = 0x0001;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;
constexpr DWORD SEMAPHORE_MODIFY_STATE = 0x0002;
constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x001F0003;

// Creating a named object that already exists returns a handle to it and sets
// ERROR_ALREADY_EXISTS; a new one sets the last error to 0.
PLATFORMCORE_EXPORT HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                                        LPCWSTR name);
PLATFORMCORE_EXPORT HANDLE OpenEventW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
PLATFORMCORE_EXPORT BOOL SetEvent(HANDLE event);
PLATFORMCORE_EXPORT BOOL ResetEvent(HANDLE event);
PLATFORMCORE_EXPORT BOOL PulseEvent(HANDLE event);

PLATFORMCORE_EXPORT HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
PLATFORMCORE_EXPORT HANDLE OpenMutexW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
PLATFORMCORE_EXPORT BOOL ReleaseMutex(HANDLE mutex);

PLATFORMCORE_EXPORT HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount,
                                            LPCWSTR name);
PLATFORMCORE_EXPORT HANDLE OpenSemaphoreW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);
PLATFORMCORE_EXPORT BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

#define CreateEvent CreateEventW
#define OpenEvent OpenEventW
#define CreateMutex CreateMutexW
#define OpenMutex OpenMutexW
#define CreateSemaphore CreateSemaphoreW
#define OpenSemaphore OpenSemaphoreW

PLATFORMCORE_EXPORT DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
PLATFORMCORE_EXPORT DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
// Signals `toSignal` (event, mutex or semaphore) and starts waiting on `toWaitOn` in one step.
PLATFORMCORE_EXPORT DWORD SignalObjectAndWait(HANDLE toSignal, HANDLE toWaitOn, DWORD milliseconds, BOOL alertable);

namespace platform {

// A mutex as ReleaseMutex sees it: in-process or shared between processes.
class PLATFORMCORE_EXPORT MutexObject : public KernelObject {
public:
    // Gives up one level of ownership; false when `threadId` does not own it. Called with
    // LockWaits() held.
    virtual bool Release(DWORD threadId) = 0;
};

}  // namespace platform

// Interlocked operations on 32- and 64-bit integers (LONG, LONGLONG, long, unsigned forms); the
// target's type decides the width, so plain literals work as operands. Increment/Decrement/Add
// return the new value; the others return the value before.
namespace platform {
template <class T>
concept InterlockedInteger = std::is_integral_v<T> &&(sizeof(T) == 4 || sizeof(T) == 8);
}

template <platform::InterlockedInteger T>
inline T InterlockedIncrement(T volatile* target) {
    return __atomic_add_fetch(target, T(1), __ATOMIC_SEQ_CST);
}
template <platform::InterlockedInteger T>
inline T InterlockedDecrement(T volatile* target) {
    return __atomic_sub_fetch(target, T(1), __ATOMIC_SEQ_CST);
}
template <platform::InterlockedInteger T>
inline T InterlockedExchange(T volatile* target, std::type_identity_t<T> value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
template <platform::InterlockedInteger T>
inline T InterlockedExchangeAdd(T volatile* target, std::type_identity_t<T> value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
template <platform::InterlockedInteger T>
inline T InterlockedAdd(T volatile* target, std::type_identity_t<T> value) {
    return __atomic_add_fetch(target, value, __ATOMIC_SEQ_CST);
}
template <platform::InterlockedInteger T>
inline T InterlockedCompareExchange(T volatile* target, std::type_identity_t<T> exchange,
                                    std::type_identity_t<T> comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
template <platform::InterlockedInteger T>
inline T InterlockedAnd(T volatile* target, std::type_identity_t<T> value) {
    return __atomic_fetch_and(target, value, __ATOMIC_SEQ_CST);
}
template <platform::InterlockedInteger T>
inline T InterlockedOr(T volatile* target, std::type_identity_t<T> value) {
    return __atomic_fetch_or(target, value, __ATOMIC_SEQ_CST);
}
template <platform::InterlockedInteger T>
inline T InterlockedXor(T volatile* target, std::type_identity_t<T> value) {
    return __atomic_fetch_xor(target, value, __ATOMIC_SEQ_CST);
}

inline LONGLONG InterlockedIncrement64(LONGLONG volatile* target) { return InterlockedIncrement(target); }
inline LONGLONG InterlockedDecrement64(LONGLONG volatile* target) { return InterlockedDecrement(target); }
inline LONGLONG InterlockedExchange64(LONGLONG volatile* target, LONGLONG value) {
    return InterlockedExchange(target, value);
}
inline LONGLONG InterlockedExchangeAdd64(LONGLONG volatile* target, LONGLONG value) {
    return InterlockedExchangeAdd(target, value);
}
inline LONGLONG InterlockedAdd64(LONGLONG volatile* target, LONGLONG value) { return InterlockedAdd(target, value); }
inline LONGLONG InterlockedCompareExchange64(LONGLONG volatile* target, LONGLONG exchange, LONGLONG comparand) {
    return InterlockedCompareExchange(target, exchange, comparand);
}
inline LONGLONG InterlockedAnd64(LONGLONG volatile* target, LONGLONG value) { return InterlockedAnd(target, value); }
inline LONGLONG InterlockedOr64(LONGLONG volatile* target, LONGLONG value) { return InterlockedOr(target, value); }
inline LONGLONG InterlockedXor64(LONGLONG volatile* target, LONGLONG value) { return InterlockedXor(target, value); }

inline PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* target, PVOID exchange, PVOID comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

// ---- Class library synchronisation objects ----

// Base of the lockable objects; m_hObject is the kernel object (null for a critical section).
class PLATFORMCORE_EXPORT CSyncObject {
public:
    explicit CSyncObject(LPCTSTR name);
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;
    virtual ~CSyncObject();

    operator HANDLE() const { return m_hObject; }

    // True when acquired, including a mutex taken over from an owner that ended (see Sync.cpp).
    virtual BOOL Lock(DWORD timeout = INFINITE);
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG count, LPLONG previousCount = nullptr);

    HANDLE m_hObject = nullptr;
};

// An in-process lock, recursive like a Windows critical section.
class PLATFORMCORE_EXPORT CCriticalSection : public CSyncObject {
public:
    CCriticalSection();
    ~CCriticalSection() override;

    BOOL Lock();
    BOOL Lock(DWORD timeout) override;
    BOOL Unlock() override;
    using CSyncObject::Unlock;

private:
    // Owner and depth are kept here so that an Unlock by a thread that does not hold the lock
    // fails instead of corrupting it.
    std::timed_mutex m_sect;
    std::atomic<uintptr_t> m_owner{0};
    LONG m_depth = 0;
};

namespace platform {
class EventObject;
}

class PLATFORMCORE_EXPORT CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCTSTR name = nullptr,
                    LPSECURITY_ATTRIBUTES attributes = nullptr);

    BOOL SetEvent();
    BOOL PulseEvent();
    BOOL ResetEvent();
    BOOL Unlock() override;
    using CSyncObject::Unlock;

private:
    std::shared_ptr<platform::EventObject> m_event;
};

class PLATFORMCORE_EXPORT CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL initiallyOwn = FALSE, LPCTSTR name = nullptr, LPSECURITY_ATTRIBUTES attributes = nullptr);

    BOOL Unlock() override;
    using CSyncObject::Unlock;
};

class PLATFORMCORE_EXPORT CSemaphore : public CSyncObject {
public:
    explicit CSemaphore(LONG initialCount = 1, LONG maxCount = 1, LPCTSTR name = nullptr,
                        LPSECURITY_ATTRIBUTES attributes = nullptr);

    BOOL Unlock() override;
    BOOL Unlock(LONG count, LPLONG previousCount = nullptr) override;
};

// Holds one sync object locked for a scope; unlocks in the destructor.
class PLATFORMCORE_EXPORT CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    ~CSingleLock();

    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();
    BOOL Unlock(LONG count, LPLONG previousCount = nullptr);
    BOOL IsLocked() const { return m_bAcquired; }

protected:
    CSyncObject* m_pObject;
    HANDLE m_hObject;
    BOOL m_bAcquired = FALSE;
};

// Waits on several sync objects (any or all); unlocks what it holds in the destructor.
class PLATFORMCORE_EXPORT CMultiLock {
public:
    CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock = FALSE);
    CMultiLock(const CMultiLock&) = delete;
    CMultiLock& operator=(const CMultiLock&) = delete;
    ~CMultiLock();

    // Returns the wait result (WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i, WAIT_TIMEOUT, WAIT_FAILED).
    DWORD Lock(DWORD timeout = INFINITE, BOOL waitForAll = TRUE);
    BOOL Unlock();
    BOOL Unlock(LONG count, LPLONG previousCount = nullptr);
    BOOL IsLocked(DWORD item) const;

protected:
    std::vector<CSyncObject*> m_ppObjectArray;
    std::vector<HANDLE> m_pHandleArray;
    std::vector<BOOL> m_bLockedArray;
};
