#pragma once
// Named objects shared between the processes of the system: CSharedMemory, a named block of
// shared memory; CInterProcessObjectBase/CInterProcessObject, a mutex-protected shared record;
// CInterProcessMutex, a named mutex that never waits and tells its holder whether it is still
// the latest owner. For a name N the mutex is "Global\N.Mutex.Lock" and the memory
// "Local\N.Mutex.Mem"; both live while any process holds them.

#include "platform/core/CString.h"
#include "platform/core/Sync.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include "Fundrel/FundrelExport.h"

class FUNDREL_EXPORT CSharedMemory {
public:
    // Create(size, name); with size 0 nothing is created.
    explicit CSharedMemory(uint64_t size = 0, const wchar_t* name = nullptr);
    CSharedMemory(const CSharedMemory&) = delete;
    CSharedMemory& operator=(const CSharedMemory&) = delete;
    virtual ~CSharedMemory();

    // Creates (or opens, when it exists) the named block and maps it; for an object that holds
    // none. False for size 0 and on failure (traced).
    bool Create(uint64_t size, const wchar_t* name);
    // Unmaps and closes; a second call does nothing.
    void Release();

    void* GetData() { return m_pView; }
    const void* GetData() const { return m_pView; }
    // True in the process whose Create made the block (it did not exist before).
    bool Generator() const { return m_bGenerator; }

private:
    HANDLE m_hMapping = nullptr;
    void* m_pView = nullptr;
    bool m_bGenerator = false;
};

// A named record shared between processes, read and written between Lock and Release.
class FUNDREL_EXPORT CInterProcessObjectBase {
public:
    CInterProcessObjectBase(const wchar_t* name, uint64_t size);
    CInterProcessObjectBase(const CInterProcessObjectBase&) = delete;
    CInterProcessObjectBase& operator=(const CInterProcessObjectBase&) = delete;
    virtual ~CInterProcessObjectBase() = 0;

    // Waits up to `timeout` ms for the mutex; true when acquired.
    bool Lock(unsigned long timeout);
    bool Release();
    // True in the process that created the record; it initialises the record.
    bool Generator() const { return m_memory.Generator(); }

protected:
    CString m_name;
    CMutex m_mutex;
    CSharedMemory m_memory;
};

// The shared record as one T; the deriving class interprets m_memory.GetData().
template <class T>
class CInterProcessObject : public CInterProcessObjectBase {
public:
    explicit CInterProcessObject(const wchar_t* name) : CInterProcessObjectBase(name, sizeof(T)) {}
    ~CInterProcessObject() override = default;
};

class FUNDREL_EXPORT CInterProcessMutex {
public:
    // No name, no memory, holds nothing.
    CInterProcessMutex();
    // Shared memory of 4 + size bytes: the owner counter, then the user's data.
    CInterProcessMutex(const CString& name, uint64_t size);
    CInterProcessMutex(const CInterProcessMutex&) = delete;
    CInterProcessMutex& operator=(const CInterProcessMutex&) = delete;
    virtual ~CInterProcessMutex();

    // With the current name: true, nothing changes. Otherwise releases everything and takes
    // the new name and memory; the result is that of creating the memory.
    bool Create(const CString& name, uint64_t size);
    // Tries to acquire without waiting; true also when this object already holds the mutex.
    // A mutex left by an owner that ended is taken over.
    bool Lock();
    // Gives the mutex up; true when this object held nothing.
    bool Release();
    // True when this object made the latest acquisition of the mutex by anyone: it stays true
    // after Release until another object acquires the mutex.
    bool Owner() const;

    // The user's data behind the owner counter; null without memory.
    void* GetData();
    const void* GetData() const;

private:
    CString m_name;
    HANDLE m_hMutex = nullptr;
    uint32_t m_acquisition = 0;
    uint32_t* m_pOwnerCounter = nullptr;
    CSharedMemory m_memory;
};
