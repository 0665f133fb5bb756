#pragma once
// The process-wide kernel-object handle table and the waitable-object base class that
// WaitForSingleObject / WaitForMultipleObjects work on.
//
// All waitable state lives under one process-wide lock (platform::LockWaits()), which makes a
// wait for several objects at once atomic. A subclass changes its signalled state with that lock
// held and then calls WakeWaiters(). Events are the exception: setting and resetting one needs
// the lock only when a thread waits on it (see HasWaiters()).

#include "platform/core/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// A thread blocked in a wait: woken when any object it waits on changes.
struct PLATFORMCORE_EXPORT Waiter {
    virtual ~Waiter() = default;
    // Completes the wait now on the waiter's behalf if its objects allow it (with LockWaits()
    // held); used by PulseEvent, whose signal lasts only for the threads already waiting.
    virtual bool TryComplete() { return false; }

    std::condition_variable wake;
    bool changed = false;
};

// What a single acquisition attempt found.
enum class AcquireResult {
    NotReady,
    Acquired,
    Abandoned
};

// A waitable kernel object: event, mutex, semaphore, thread, ...
class PLATFORMCORE_EXPORT KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;

    // False for objects that have a handle but cannot be waited on (file mappings).
    virtual bool IsWaitable() const { return true; }

    // True when a wait by thread `threadId` would be satisfied now. Called with LockWaits() held.
    virtual bool IsSignalled(DWORD threadId) const = 0;

    // Takes what a satisfied wait takes (an auto-reset event's signal, a semaphore unit, mutex
    // ownership). Called with LockWaits() held, only right after IsSignalled(threadId) was true.
    // Returns true when the object was abandoned (a mutex whose owner ended while holding it).
    virtual bool Acquire(DWORD threadId);

    // Objects whose state other processes change without waking our waiters. Waits including
    // them poll TryAcquire() instead of IsSignalled()/Acquire().
    virtual bool IsPolled() const { return false; }
    // For polled objects: non-blocking attempt; called with LockWaits() held.
    virtual AcquireResult TryAcquire(DWORD threadId);
    // For polled objects: gives back a successful TryAcquire (a wait-all that could not finish).
    virtual void UndoAcquire(DWORD threadId);

    // Wakes every thread waiting on this object so it re-checks. Call with LockWaits() held,
    // after changing the signalled state. A thread object, for example, sets its "ended" flag
    // under LockWaits(), returns it from IsSignalled() and calls WakeWaiters().
    void WakeWaiters();

    // Used by the wait functions (with LockWaits() held).
    void AddWaiter(Waiter* waiter);
    void RemoveWaiter(Waiter* waiter);
    const std::vector<Waiter*>& Waiters() const { return waiters_; }
    // Without the lock. A wait registers before its last look at the object, and a change made
    // without the lock looks here after it: one of the two sees the other.
    bool HasWaiters() const { return waiterCount_.load() != 0; }

private:
    std::vector<Waiter*> waiters_;
    std::atomic<int> waiterCount_{0};
};

// The lock guarding all waitable state of the process.
PLATFORMCORE_EXPORT std::unique_lock<std::mutex> LockWaits();

// The id of the calling thread as kernel objects record owners (the kernel thread id).
PLATFORMCORE_EXPORT DWORD CurrentThreadKey();

// Puts an object in the handle table and returns its new handle. Handle values are never
// reused, so a closed handle stays invalid.
PLATFORMCORE_EXPORT HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null with ERROR_INVALID_HANDLE for a null, invalid or closed
// handle. The returned pointer keeps the object alive even if the handle is closed meanwhile.
PLATFORMCORE_EXPORT std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

// As LookupHandle, and null with ERROR_INVALID_HANDLE when the object is not a T.
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle);

// Sets ERROR_INVALID_HANDLE as the calling thread's last error.
PLATFORMCORE_EXPORT void FailInvalidHandle();

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
    std::shared_ptr<KernelObject> object = LookupHandle(handle);
    if (!object)
        return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(object);
    if (!typed)
        FailInvalidHandle();
    return typed;
}

}  // namespace platform

// Removes a handle from the table; the object ends when its last handle or user lets go.
PLATFORMCORE_EXPORT BOOL CloseHandle(HANDLE handle);

using LPHANDLE = HANDLE*;

constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x00000001;
constexpr DWORD DUPLICATE_SAME_ACCESS = 0x00000002;

// The pseudo handle meaning "this process"; it needs no closing.
PLATFORMCORE_EXPORT HANDLE GetCurrentProcess();

// A second handle to the same kernel object, valid until closed, whatever happens to the first
// (a thread object that closes its own handle when it ends, for one). Both processes must be
// GetCurrentProcess(); other processes' handles cannot be reached. DUPLICATE_CLOSE_SOURCE closes
// the source handle, also when the duplicate cannot be made. Access rights are not enforced.
PLATFORMCORE_EXPORT BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                                         LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle,
                                         DWORD dwOptions);
