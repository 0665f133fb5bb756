#include "platform/core/Sync.h"

#include "platform/core/Errors.h"
#include "platform/core/SharedMemory.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/SanitizerBuild.h"

#if defined(PLATFORM_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

// An event's state is an atomic flag, so that setting and resetting it takes the wait lock only
// when a thread waits on it: a ring signalling every block costs no lock. Both are full barriers,
// as the Windows calls are: a flag stored before SetEvent is seen by a thread that ResetEvent'ed
// and looks at the flag afterwards.
class EventObject final : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    bool IsSignalled(DWORD) const override { return signalled_.load(); }
    bool Acquire(DWORD) override {
        if (!manualReset_)
            signalled_.store(false);
        return false;
    }

    void Set() {
        // Setting a set event changes nothing and wakes nobody.
        if (AlreadyIs(true) || signalled_.exchange(true))
            return;
        if (!HasWaiters())
            return;
        auto lock = LockWaits();
        WakeWaiters();
    }
    // With LockWaits() held.
    void SetLocked() {
        signalled_.store(true);
        WakeWaiters();
    }
    void Reset() {
        if (!AlreadyIs(false))
            signalled_.exchange(false);
    }

    // Releases the threads waiting right now (one for an auto-reset event), then resets.
    // With LockWaits() held.
    void Pulse() {
        signalled_ = true;
        std::vector<Waiter*> waiting = Waiters();
        for (Waiter* waiter : waiting) {
            if (!signalled_)
                break;
            waiter->TryComplete();
        }
        signalled_ = false;
    }

private:
    // A full barrier, then a look without writing: an event already in the state costs no
    // cache line taken from the thread that looks at it next.
    bool AlreadyIs(bool state) const {
#if defined(PLATFORM_THREAD_SANITIZER)
        // The thread sanitizer does not model fences; the exchange that follows orders alone.
        (void)state;
        return false;
#else
        std::atomic_thread_fence(std::memory_order_seq_cst);
        return signalled_.load(std::memory_order_relaxed) == state;
#endif
    }

    bool manualReset_;
    std::atomic<bool> signalled_;
};

namespace {

class LocalMutex;

// Mutexes owned per thread, so that a thread's end abandons what it still holds.
std::unordered_map<DWORD, std::vector<std::weak_ptr<LocalMutex>>>& OwnedMutexes() {
    static auto* owned = new std::unordered_map<DWORD, std::vector<std::weak_ptr<LocalMutex>>>;
    return *owned;
}

class LocalMutex final : public MutexObject, public std::enable_shared_from_this<LocalMutex> {
public:
    bool IsSignalled(DWORD threadId) const override { return owner_ == 0 || owner_ == threadId; }

    bool Acquire(DWORD threadId) override {
        if (owner_ == threadId) {
            ++depth_;
            return false;
        }
        owner_ = threadId;
        depth_ = 1;
        OwnedMutexes()[threadId].push_back(weak_from_this());
        bool wasAbandoned = abandoned_;
        abandoned_ = false;
        return wasAbandoned;
    }

    bool Release(DWORD threadId) override {
        if (owner_ != threadId || depth_ == 0)
            return false;
        if (--depth_ == 0)
            Free(false);
        return true;
    }

    void Abandon(DWORD threadId) {
        if (owner_ == threadId)
            Free(true);
    }

private:
    void Free(bool abandoned) {
        Forget(owner_);
        owner_ = 0;
        depth_ = 0;
        abandoned_ = abandoned;
        WakeWaiters();
    }

    void Forget(DWORD threadId) {
        auto found = OwnedMutexes().find(threadId);
        if (found == OwnedMutexes().end())
            return;
        auto& list = found->second;
        std::erase_if(list, [this](const std::weak_ptr<LocalMutex>& entry) {
            std::shared_ptr<LocalMutex> mutex = entry.lock();
            return !mutex || mutex.get() == this;
        });
        if (list.empty())
            OwnedMutexes().erase(found);
    }

    DWORD owner_ = 0;
    ULONG depth_ = 0;
    bool abandoned_ = false;
};

struct ThreadExitGuard {
    ~ThreadExitGuard() {
        DWORD self = CurrentThreadKey();
        auto lock = LockWaits();
        auto found = OwnedMutexes().find(self);
        if (found == OwnedMutexes().end())
            return;
        std::vector<std::weak_ptr<LocalMutex>> owned = std::move(found->second);
        OwnedMutexes().erase(found);
        for (const auto& entry : owned)
            if (std::shared_ptr<LocalMutex> mutex = entry.lock())
                mutex->Abandon(self);
    }
};

// Every thread that can come to own a mutex passes here first.
void WatchThreadExit() {
    thread_local ThreadExitGuard guard;
    (void)guard;
}

class LocalSemaphore final : public KernelObject {
public:
    LocalSemaphore(LONG count, LONG maximum) : count_(count), maximum_(maximum) {}

    bool IsSignalled(DWORD) const override { return count_ > 0; }
    bool Acquire(DWORD) override {
        --count_;
        return false;
    }

    bool Release(LONG count, LPLONG previous) {
        if (count <= 0 || count > maximum_ - count_) {
            SetLastError(count <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
            return false;
        }
        if (previous)
            *previous = count_;
        count_ += count;
        WakeWaiters();
        return true;
    }

private:
    LONG count_;
    LONG maximum_;
};

// Named events and semaphores, by name within this process.
class NamedObjects {
public:
    template <class T, class Make>
    HANDLE Create(LPCWSTR name, Make make) {
        if (!name || !*name)
            return Register(make(), ERROR_SUCCESS);
        std::lock_guard lock(mutex_);
        std::erase_if(objects_, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<KernelObject>& slot = objects_[MachineObjectName(name, "local")];
        if (std::shared_ptr<KernelObject> existing = slot.lock()) {
            if (!std::dynamic_pointer_cast<T>(existing)) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            return Register(existing, ERROR_ALREADY_EXISTS);
        }
        std::shared_ptr<KernelObject> created = make();
        slot = created;
        return Register(created, ERROR_SUCCESS);
    }

    template <class T>
    HANDLE Open(LPCWSTR name) {
        if (!name || !*name) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::lock_guard lock(mutex_);
        auto found = objects_.find(MachineObjectName(name, "local"));
        std::shared_ptr<KernelObject> existing = found == objects_.end() ? nullptr : found->second.lock();
        if (!existing) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (!std::dynamic_pointer_cast<T>(existing)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        return Register(existing, ERROR_SUCCESS);
    }

private:
    static HANDLE Register(std::shared_ptr<KernelObject> object, DWORD error) {
        HANDLE handle = RegisterHandle(std::move(object));
        if (handle)
            SetLastError(error);
        return handle;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, std::weak_ptr<KernelObject>> objects_;
};

NamedObjects& Names() {
    static auto* names = new NamedObjects;
    return *names;
}

// Objects whose changes do not wake waiters are checked at this interval.
constexpr std::chrono::milliseconds kPollInterval{5};

class WaitRequest final : public Waiter {
public:
    WaitRequest(std::vector<std::shared_ptr<KernelObject>> objects, bool all)
        : objects_(std::move(objects)), all_(all), thread_(CurrentThreadKey()) {
        polled_ = std::any_of(objects_.begin(), objects_.end(), [](const auto& o) { return o->IsPolled(); });
    }

    // Takes the objects if the wait is satisfied now. With LockWaits() held.
    std::optional<DWORD> Attempt() { return all_ ? AttemptAll() : AttemptAny(); }

    bool TryComplete() override {
        // Polled objects can only be taken by the waiting thread itself.
        if (done_ || polled_)
            return false;
        std::optional<DWORD> result = Attempt();
        if (!result)
            return false;
        Finish(*result);
        return true;
    }

    DWORD Run(std::unique_lock<std::mutex>& lock, DWORD milliseconds) {
        if (std::optional<DWORD> result = Attempt())
            return *result;
        if (milliseconds == 0)
            return WAIT_TIMEOUT;
        for (const auto& object : objects_)
            object->AddWaiter(this);
        // An event set without the lock between the first attempt and the registration woke
        // nobody; it is seen now.
        std::optional<DWORD> registered = Attempt();
        DWORD result = registered ? *registered : Block(lock, milliseconds);
        for (const auto& object : objects_)
            object->RemoveWaiter(this);
        return result;
    }

private:
    using Clock = std::chrono::steady_clock;

    DWORD Block(std::unique_lock<std::mutex>& lock, DWORD milliseconds) {
        const bool forever = milliseconds == INFINITE;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done_) {
            if (polled_)
                wake.wait_until(lock, forever ? Clock::now() + kPollInterval
                                              : std::min(deadline, Clock::now() + kPollInterval));
            else if (forever)
                wake.wait(lock);
            else
                wake.wait_until(lock, deadline);
            if (done_)
                break;
            if (std::optional<DWORD> result = Attempt())
                Finish(*result);
            else if (!forever && Clock::now() >= deadline)
                return WAIT_TIMEOUT;
        }
        return result_;
    }

    void Finish(DWORD result) {
        done_ = true;
        result_ = result;
        wake.notify_one();
    }

    std::optional<DWORD> AttemptAny() {
        for (size_t i = 0; i < objects_.size(); ++i) {
            AcquireResult taken = objects_[i]->TryAcquire(thread_);
            if (taken == AcquireResult::Acquired)
                return WAIT_OBJECT_0 + static_cast<DWORD>(i);
            if (taken == AcquireResult::Abandoned)
                return WAIT_ABANDONED_0 + static_cast<DWORD>(i);
        }
        return std::nullopt;
    }

    // All or nothing: in-process objects are checked first (they cannot change while the lock is
    // held), then the polled ones are tried and given back if one of them is not free.
    std::optional<DWORD> AttemptAll() {
        for (const auto& object : objects_)
            if (!object->IsPolled() && !object->IsSignalled(thread_))
                return std::nullopt;
        std::vector<bool> abandoned(objects_.size(), false);
        std::vector<size_t> taken;
        for (size_t i = 0; i < objects_.size(); ++i) {
            if (!objects_[i]->IsPolled())
                continue;
            AcquireResult result = objects_[i]->TryAcquire(thread_);
            if (result == AcquireResult::NotReady) {
                for (auto back = taken.rbegin(); back != taken.rend(); ++back)
                    objects_[*back]->UndoAcquire(thread_);
                return std::nullopt;
            }
            taken.push_back(i);
            abandoned[i] = result == AcquireResult::Abandoned;
        }
        for (size_t i = 0; i < objects_.size(); ++i)
            if (!objects_[i]->IsPolled())
                abandoned[i] = objects_[i]->Acquire(thread_);
        auto first = std::find(abandoned.begin(), abandoned.end(), true);
        if (first != abandoned.end())
            return WAIT_ABANDONED_0 + static_cast<DWORD>(first - abandoned.begin());
        return WAIT_OBJECT_0;
    }

    std::vector<std::shared_ptr<KernelObject>> objects_;
    bool all_;
    DWORD thread_;
    bool polled_ = false;
    bool done_ = false;
    DWORD result_ = WAIT_FAILED;
};

std::shared_ptr<KernelObject> LookupWaitable(HANDLE handle) {
    std::shared_ptr<KernelObject> object = LookupHandle(handle);
    if (object && !object->IsWaitable()) {
        FailInvalidHandle();
        return nullptr;
    }
    return object;
}

std::optional<std::vector<std::shared_ptr<KernelObject>>> LookupAll(DWORD count, const HANDLE* handles, bool all) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<KernelObject> object = LookupWaitable(handles[i]);
        if (!object)
            return std::nullopt;
        // Waiting for all of a list that names one object twice would need it twice at once.
        if (all && std::find(objects.begin(), objects.end(), object) != objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return std::nullopt;
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

// Signals an event, mutex or semaphore for SignalObjectAndWait. With LockWaits() held.
bool SignalLocked(const std::shared_ptr<KernelObject>& object) {
    if (auto event = std::dynamic_pointer_cast<EventObject>(object)) {
        event->SetLocked();
        return true;
    }
    if (auto mutex = std::dynamic_pointer_cast<MutexObject>(object)) {
        if (mutex->Release(CurrentThreadKey()))
            return true;
        SetLastError(ERROR_NOT_OWNER);
        return false;
    }
    if (auto semaphore = std::dynamic_pointer_cast<LocalSemaphore>(object))
        return semaphore->Release(1, nullptr);
    FailInvalidHandle();
    return false;
}

template <class Change>
BOOL ChangeEvent(HANDLE handle, Change change) {
    std::shared_ptr<EventObject> event = LookupHandleAs<EventObject>(handle);
    if (!event)
        return FALSE;
    change(*event);
    return TRUE;
}

}  // namespace

}  // namespace platform

using platform::EventObject;
using platform::LocalMutex;
using platform::LocalSemaphore;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    return platform::Names().Create<EventObject>(
        name, [&] { return std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE); });
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) { return platform::Names().Open<EventObject>(name); }

BOOL SetEvent(HANDLE event) {
    return platform::ChangeEvent(event, [](EventObject& e) { e.Set(); });
}

BOOL ResetEvent(HANDLE event) {
    return platform::ChangeEvent(event, [](EventObject& e) { e.Reset(); });
}

BOOL PulseEvent(HANDLE event) {
    return platform::ChangeEvent(event, [](EventObject& e) {
        auto lock = platform::LockWaits();
        e.Pulse();
    });
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    platform::WatchThreadExit();
    if (name && *name) {
        bool existed = false;
        std::shared_ptr<platform::MutexObject> shared =
            platform::OpenMachineMutex(name, true, initialOwner != FALSE, existed);
        if (!shared)
            return nullptr;
        HANDLE handle = platform::RegisterHandle(shared);
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        return handle;
    }
    auto mutex = std::make_shared<LocalMutex>();
    if (initialOwner) {
        auto lock = platform::LockWaits();
        mutex->Acquire(platform::CurrentThreadKey());
    }
    HANDLE handle = platform::RegisterHandle(mutex);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    std::shared_ptr<platform::MutexObject> shared = platform::OpenMachineMutex(name, false, false, existed);
    if (!shared)
        return nullptr;
    HANDLE handle = platform::RegisterHandle(shared);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) {
    std::shared_ptr<platform::MutexObject> object = platform::LookupHandleAs<platform::MutexObject>(mutex);
    if (!object)
        return FALSE;
    auto lock = platform::LockWaits();
    if (!object->Release(platform::CurrentThreadKey())) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return platform::Names().Create<LocalSemaphore>(
        name, [&] { return std::make_shared<LocalSemaphore>(initialCount, maximumCount); });
}

HANDLE OpenSemaphoreW(DWORD, BOOL, LPCWSTR name) { return platform::Names().Open<LocalSemaphore>(name); }

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount) {
    std::shared_ptr<LocalSemaphore> object = platform::LookupHandleAs<LocalSemaphore>(semaphore);
    if (!object)
        return FALSE;
    auto lock = platform::LockWaits();
    return object->Release(releaseCount, previousCount) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    auto objects = platform::LookupAll(count, handles, waitAll != FALSE);
    if (!objects)
        return WAIT_FAILED;
    platform::WatchThreadExit();
    platform::WaitRequest request(std::move(*objects), waitAll != FALSE);
    auto lock = platform::LockWaits();
    return request.Run(lock, milliseconds);
}

DWORD SignalObjectAndWait(HANDLE toSignal, HANDLE toWaitOn, DWORD milliseconds, BOOL) {
    std::shared_ptr<platform::KernelObject> signalled = platform::LookupHandle(toSignal);
    std::shared_ptr<platform::KernelObject> waited = signalled ? platform::LookupWaitable(toWaitOn) : nullptr;
    if (!waited)
        return WAIT_FAILED;
    platform::WatchThreadExit();
    platform::WaitRequest request({waited}, false);
    auto lock = platform::LockWaits();
    if (!platform::SignalLocked(signalled))
        return WAIT_FAILED;
    return request.Run(lock, milliseconds);
}

// ---- Class library objects ----

CSyncObject::CSyncObject(LPCTSTR) {}

CSyncObject::~CSyncObject() {
    if (m_hObject)
        CloseHandle(m_hObject);
}

// An abandoned mutex counts as acquired: the caller owns it and must release it, so reporting
// failure would leave it held for good.
BOOL CSyncObject::Lock(DWORD timeout) {
    DWORD result = WaitForSingleObject(m_hObject, timeout);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED ? TRUE : FALSE;
}

BOOL CSyncObject::Unlock(LONG, LPLONG) { return TRUE; }

namespace {

// The timed lock of the C++ library waits on the monotonic clock through a call that the thread
// sanitizer does not intercept (pthread_mutex_clocklock); it is told of the lock, so that it
// knows the owner when the unlock comes and orders what the lock guards.
bool TimedLock(std::timed_mutex& mutex, DWORD milliseconds) {
#if defined(PLATFORM_THREAD_SANITIZER)
    __tsan_mutex_pre_lock(&mutex, __tsan_mutex_try_lock);
    const bool taken = mutex.try_lock_for(std::chrono::milliseconds(milliseconds));
    __tsan_mutex_post_lock(&mutex, __tsan_mutex_try_lock | (taken ? 0 : __tsan_mutex_try_lock_failed), 0);
    return taken;
#else
    return mutex.try_lock_for(std::chrono::milliseconds(milliseconds));
#endif
}

// Identifies the calling thread without a system call (the address of a per-thread variable).
uintptr_t ThreadTag() {
    thread_local char tag;
    return reinterpret_cast<uintptr_t>(&tag);
}

}  // namespace

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) {}

CCriticalSection::~CCriticalSection() = default;

BOOL CCriticalSection::Lock() { return Lock(INFINITE); }

BOOL CCriticalSection::Lock(DWORD timeout) {
    const uintptr_t self = ThreadTag();
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_depth;
        return TRUE;
    }
    if (timeout == INFINITE)
        m_sect.lock();
    else if (!TimedLock(m_sect, timeout))
        return FALSE;
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
    return TRUE;
}

BOOL CCriticalSection::Unlock() {
    if (m_owner.load(std::memory_order_relaxed) != ThreadTag() || m_depth == 0)
        return FALSE;
    if (--m_depth == 0) {
        m_owner.store(0, std::memory_order_relaxed);
        m_sect.unlock();
    }
    return TRUE;
}

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCTSTR name, LPSECURITY_ATTRIBUTES attributes)
    : CSyncObject(name) {
    m_hObject = CreateEventW(attributes, manualReset, initiallyOwn, name);
    if (m_hObject)
        m_event = platform::LookupHandleAs<EventObject>(m_hObject);
}

// The object is held from the start, so setting and resetting skip the handle table.
BOOL CEvent::SetEvent() {
    if (!m_event)
        return ::SetEvent(m_hObject);
    m_event->Set();
    return TRUE;
}

BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }

BOOL CEvent::ResetEvent() {
    if (!m_event)
        return ::ResetEvent(m_hObject);
    m_event->Reset();
    return TRUE;
}
BOOL CEvent::Unlock() { return TRUE; }

CMutex::CMutex(BOOL initiallyOwn, LPCTSTR name, LPSECURITY_ATTRIBUTES attributes) : CSyncObject(name) {
    m_hObject = CreateMutexW(attributes, initiallyOwn, name);
}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CSemaphore::CSemaphore(LONG initialCount, LONG maxCount, LPCTSTR name, LPSECURITY_ATTRIBUTES attributes)
    : CSyncObject(name) {
    m_hObject = CreateSemaphoreW(attributes, initialCount, maxCount, name);
}

BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }

BOOL CSemaphore::Unlock(LONG count, LPLONG previousCount) {
    return ::ReleaseSemaphore(m_hObject, count, previousCount);
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock)
    : m_pObject(object), m_hObject(object ? object->m_hObject : nullptr) {
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeout) {
    if (!m_pObject)
        return FALSE;
    m_bAcquired = m_pObject->Lock(timeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG count, LPLONG previousCount) {
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(count, previousCount);
    return !m_bAcquired;
}

CMultiLock::CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock)
    : m_ppObjectArray(objects, objects + (objects ? count : 0)), m_bLockedArray(m_ppObjectArray.size(), FALSE) {
    for (CSyncObject* object : m_ppObjectArray)
        m_pHandleArray.push_back(object ? object->m_hObject : nullptr);
    if (initialLock)
        Lock();
}

CMultiLock::~CMultiLock() { Unlock(); }

DWORD CMultiLock::Lock(DWORD timeout, BOOL waitForAll) {
    const auto count = static_cast<DWORD>(m_pHandleArray.size());
    DWORD result = WaitForMultipleObjects(count, m_pHandleArray.data(), waitForAll, timeout);
    DWORD index = count;
    if (result < WAIT_OBJECT_0 + count)
        index = result - WAIT_OBJECT_0;
    else if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count)
        index = result - WAIT_ABANDONED_0;
    if (index == count)
        return result;
    if (waitForAll)
        std::fill(m_bLockedArray.begin(), m_bLockedArray.end(), TRUE);
    else
        m_bLockedArray[index] = TRUE;
    return result;
}

BOOL CMultiLock::Unlock() {
    BOOL all = TRUE;
    for (size_t i = 0; i < m_ppObjectArray.size(); ++i) {
        if (m_bLockedArray[i])
            m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
        all = all && !m_bLockedArray[i];
    }
    return all;
}

BOOL CMultiLock::Unlock(LONG count, LPLONG previousCount) {
    BOOL all = TRUE;
    for (size_t i = 0; i < m_ppObjectArray.size(); ++i) {
        if (m_bLockedArray[i])
            m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock(count, previousCount);
        all = all && !m_bLockedArray[i];
    }
    return all;
}

BOOL CMultiLock::IsLocked(DWORD item) const { return item < m_bLockedArray.size() && m_bLockedArray[item]; }
