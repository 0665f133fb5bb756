#include "Fundrel/SharedMemory.h"

#include "Fundrel/Formatting.h"
#include "platform/core/Errors.h"
#include "platform/core/Handles.h"
#include "platform/core/SharedMemory.h"

#include <atomic>

namespace {

constexpr uint64_t kCounterSize = sizeof(uint32_t);

CString MutexName(const CString& name) { return CString(L"Global\\") + name + L".Mutex.Lock"; }

CString MemoryName(const CString& name) { return CString(L"Local\\") + name + L".Mutex.Mem"; }

[[maybe_unused]] CString LastErrorText() { return FormatWinError(GetLastError()); }

// The counter lives in memory other processes change: every access is atomic.
std::atomic_ref<uint32_t> Counter(uint32_t* counter) { return std::atomic_ref<uint32_t>(*counter); }

}  // namespace

// ---- CSharedMemory ------------------------------------------------------------------------------

CSharedMemory::CSharedMemory(uint64_t size, const wchar_t* name) { Create(size, name); }

CSharedMemory::~CSharedMemory() { Release(); }

bool CSharedMemory::Create(uint64_t size, const wchar_t* name) {
    if (size == 0)
        return false;
    SetLastError(ERROR_SUCCESS);
    m_hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, static_cast<DWORD>(size >> 32),
                                    static_cast<DWORD>(size & 0xFFFFFFFFu), name);
    if (!m_hMapping) {
        TRACE(L"CSharedMemory::Create(): Couldn't create shared memory object, reason '%s'\n",
              LastErrorText().GetString());
        return false;
    }
    m_bGenerator = GetLastError() != ERROR_ALREADY_EXISTS;
    m_pView = MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, static_cast<SIZE_T>(size));
    if (!m_pView) {
        TRACE(L"CSharedMemory::Create() Error: Couldn't create map view\n");
        return false;
    }
    return true;
}

void CSharedMemory::Release() {
    m_bGenerator = false;
    if (m_pView) {
        UnmapViewOfFile(m_pView);
        m_pView = nullptr;
    }
    if (m_hMapping) {
        CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
}

// ---- CInterProcessObjectBase -----------------------------------------------------------------

CInterProcessObjectBase::CInterProcessObjectBase(const wchar_t* name, uint64_t size)
    : m_name(name), m_mutex(FALSE, MutexName(m_name)), m_memory(size, MemoryName(m_name)) {}

CInterProcessObjectBase::~CInterProcessObjectBase() = default;

bool CInterProcessObjectBase::Lock(unsigned long timeout) { return m_mutex.Lock(static_cast<DWORD>(timeout)) != FALSE; }

bool CInterProcessObjectBase::Release() { return m_mutex.Unlock() != FALSE; }

// ---- CInterProcessMutex -----------------------------------------------------------------------

CInterProcessMutex::CInterProcessMutex() = default;

CInterProcessMutex::CInterProcessMutex(const CString& name, uint64_t size)
    : m_name(name), m_memory(size + kCounterSize, MemoryName(name)) {
    m_pOwnerCounter = static_cast<uint32_t*>(m_memory.GetData());
}

CInterProcessMutex::~CInterProcessMutex() {
    Release();
    m_memory.Release();
    m_pOwnerCounter = nullptr;
}

bool CInterProcessMutex::Create(const CString& name, uint64_t size) {
    if (name == m_name)
        return true;
    Release();
    m_memory.Release();
    m_pOwnerCounter = nullptr;
    m_acquisition = 0;
    m_name = name;
    bool created = m_memory.Create(size + kCounterSize, MemoryName(m_name));
    m_pOwnerCounter = static_cast<uint32_t*>(m_memory.GetData());
    return created;
}

bool CInterProcessMutex::Lock() {
    if (m_hMutex) {
        ASSERT(Owner());
        return true;
    }
    HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(m_name));
    if (!mutex) {
        TRACE(L"CInterProcessMutex::Lock(): Couldn't create mutex object, reason '%s'\n", LastErrorText().GetString());
        return false;
    }
    bool acquired = false;
    switch (WaitForSingleObject(mutex, 0)) {
    case WAIT_OBJECT_0: acquired = true; break;
    case WAIT_ABANDONED:
        TRACE(L"CInterProcessMutex::Lock(): Access granted to abandoned mutex object.\n");
        acquired = true;
        break;
    case WAIT_TIMEOUT: break;
    default: TRACE(L"CInterProcessMutex::Lock(): Failed waiting for mutex object.\n"); break;
    }
    if (!acquired) {
        CloseHandle(mutex);
        return false;
    }
    m_hMutex = mutex;
    // Only the holder of the mutex moves the counter on, so the increment cannot collide.
    if (m_pOwnerCounter)
        m_acquisition = Counter(m_pOwnerCounter).fetch_add(1) + 1;
    return true;
}

bool CInterProcessMutex::Release() {
    if (!m_hMutex)
        return true;
    bool released = ReleaseMutex(m_hMutex) != FALSE;
    if (!released)
        TRACE(L"CInterProcessMutex::Release(): Error releasing mutex object, reason '%s'\n",
              LastErrorText().GetString());
    CloseHandle(m_hMutex);
    m_hMutex = nullptr;
    return released;
}

bool CInterProcessMutex::Owner() const {
    // An object that never acquired the mutex is no owner, whatever the counter says.
    return m_pOwnerCounter && m_acquisition != 0 && Counter(m_pOwnerCounter).load() == m_acquisition;
}

void* CInterProcessMutex::GetData() { return m_pOwnerCounter ? m_pOwnerCounter + 1 : nullptr; }

const void* CInterProcessMutex::GetData() const { return m_pOwnerCounter ? m_pOwnerCounter + 1 : nullptr; }
