#include "platform/core/Handles.h"

#include "platform/core/Errors.h"
#include "platform/core/Thread.h"

#include <algorithm>
#include <unordered_map>

#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

class HandleTable {
public:
    HANDLE Add(std::shared_ptr<KernelObject> object) {
        std::lock_guard lock(mutex_);
        // Multiples of 4 as on Windows; never reused, so a stale handle cannot reach a new object.
        next_ += 4;
        objects_.emplace(next_, std::move(object));
        return reinterpret_cast<HANDLE>(next_);
    }

    std::shared_ptr<KernelObject> Find(HANDLE handle) {
        std::lock_guard lock(mutex_);
        auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
        return found == objects_.end() ? nullptr : found->second;
    }

    std::shared_ptr<KernelObject> Remove(HANDLE handle) {
        std::lock_guard lock(mutex_);
        auto found = objects_.find(reinterpret_cast<uintptr_t>(handle));
        if (found == objects_.end())
            return nullptr;
        std::shared_ptr<KernelObject> object = std::move(found->second);
        objects_.erase(found);
        return object;
    }

private:
    std::mutex mutex_;
    uintptr_t next_ = 0x100;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects_;
};

HandleTable& Table() {
    // Never destroyed: handles may be closed from static destructors of other libraries.
    static HandleTable* table = new HandleTable;
    return *table;
}

}  // namespace

bool KernelObject::Acquire(DWORD) { return false; }

AcquireResult KernelObject::TryAcquire(DWORD threadId) {
    if (!IsSignalled(threadId))
        return AcquireResult::NotReady;
    return Acquire(threadId) ? AcquireResult::Abandoned : AcquireResult::Acquired;
}

void KernelObject::UndoAcquire(DWORD) {}

void KernelObject::WakeWaiters() {
    for (Waiter* waiter : waiters_) {
        waiter->changed = true;
        waiter->wake.notify_one();
    }
}

void KernelObject::AddWaiter(Waiter* waiter) {
    waiters_.push_back(waiter);
    waiterCount_.fetch_add(1);
}

void KernelObject::RemoveWaiter(Waiter* waiter) {
    auto found = std::find(waiters_.begin(), waiters_.end(), waiter);
    if (found != waiters_.end()) {
        waiters_.erase(found);
        waiterCount_.fetch_sub(1);
    }
}

namespace {

std::mutex& WaitMutex() {
    static std::mutex* waits = [] {
        // A child forked while another thread held the lock would otherwise start with it held.
        pthread_atfork([] { WaitMutex().lock(); }, [] { WaitMutex().unlock(); }, [] { WaitMutex().unlock(); });
        return new std::mutex;
    }();
    return *waits;
}

}  // namespace

std::unique_lock<std::mutex> LockWaits() { return std::unique_lock<std::mutex>(WaitMutex()); }

// The per-thread cache of GetCurrentThreadId, which a forked child renews.
DWORD CurrentThreadKey() { return GetCurrentThreadId(); }

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
    if (!object) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Table().Add(std::move(object));
}

void FailInvalidHandle() { SetLastError(ERROR_INVALID_HANDLE); }

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> object = handle ? Table().Find(handle) : nullptr;
    if (!object)
        FailInvalidHandle();
    return object;
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<platform::KernelObject> object = handle ? platform::Table().Remove(handle) : nullptr;
    if (!object) {
        platform::FailInvalidHandle();
        return FALSE;
    }
    // The object may end here, outside the table's lock.
    object.reset();
    return TRUE;
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD, BOOL, DWORD dwOptions) {
    if (hSourceProcessHandle != GetCurrentProcess() || hTargetProcessHandle != GetCurrentProcess()) {
        platform::FailInvalidHandle();
        return FALSE;
    }
    std::shared_ptr<platform::KernelObject> object = platform::LookupHandle(hSourceHandle);
    if (!object)
        return FALSE;
    if (dwOptions & DUPLICATE_CLOSE_SOURCE)
        CloseHandle(hSourceHandle);
    if (lpTargetHandle == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpTargetHandle = platform::RegisterHandle(std::move(object));
    return TRUE;
}
