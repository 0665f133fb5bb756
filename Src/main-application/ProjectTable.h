#pragma once
// The table of running projects that all copies of the main program share: 16 slots of 260
// UTF-16LE code units (8320 bytes, no header) in named shared memory, guarded by a named mutex.
// A slot names the normalised base file of one running project; its first code unit is 0 when
// it is free. The memory lives while any copy holds it: after the last copy has ended (a crash
// included) the next start finds a fresh, zeroed table.
//
// EnterProject and LeaveProject are the decisions of start-up, project switch and shutdown. The
// lock is never held while a message box stands, so a copy started meanwhile is not refused.

#include "Fundrel/SharedMemory.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include "main-application/SonvaraMainEngineExport.h"

// A view of the table in the mapped memory; every access reads or writes the code units one by
// one in little-endian order. The caller holds the lock.
class SONVARAMAINENGINE_EXPORT CSonvaraExchange {
public:
    static constexpr int kSlots = 16;
    static constexpr int kSlotUnits = 260;
    static constexpr size_t kSlotBytes = kSlotUnits * 2;
    static constexpr size_t kBytes = kSlots * kSlotBytes;

    explicit CSonvaraExchange(void* memory) : m_data(static_cast<uint8_t*>(memory)) {}

    // Every slot zeroed.
    void Zero();
    // The first slot that holds the normalised path, or -1 (also when the path cannot be made
    // absolute).
    int Find(const CString& baseFile) const;
    // Writes the normalised path into the slot; false for a slot outside 0..15 or a path that
    // cannot be made absolute or does not fit.
    bool SetSlot(int slot, const CString& baseFile);
    // Zeroes all 520 bytes of the slot; other indexes do nothing.
    void ClearSlot(int slot);
    // The lowest free slot, or -1.
    int FreeSlot() const;
    bool IsEmpty() const;
    // The text of a slot (up to its terminating zero); empty for a free slot or a bad index.
    CString Slot(int slot) const;

    // The path made absolute (the system's full-path rule with a 260-unit buffer), upper-cased
    // and with every '/' turned into '\'; false when it cannot be made absolute.
    static bool NormalizedPath(const CString& path, CString& normalized);

private:
    uint16_t Unit(int slot, int index) const;
    void SetUnit(int slot, int index, uint16_t unit);

    uint8_t* m_data;
};

// The named mutex and shared memory of the table. The copy that creates the memory zeroes it.
class SONVARAMAINENGINE_EXPORT SonvaraIPO : public CInterProcessObjectBase {
public:
    static constexpr const wchar_t* kDefaultName = L"Brenlo.Sonvara.Project";

    explicit SonvaraIPO(const wchar_t* name = kDefaultName);
    ~SonvaraIPO() override;

    // False when the shared memory could not be mapped.
    bool Valid() const { return m_memory.GetData() != nullptr; }
    CSonvaraExchange Table() { return CSonvaraExchange(m_memory.GetData()); }
};

// Holds the table's lock for one operation.
class SONVARAMAINENGINE_EXPORT ProjectTableLock {
public:
    static constexpr unsigned long kTimeout = 1000;

    ProjectTableLock(SonvaraIPO& table, unsigned long timeout);
    ~ProjectTableLock();
    ProjectTableLock(const ProjectTableLock&) = delete;
    ProjectTableLock& operator=(const ProjectTableLock&) = delete;

    bool Locked() const { return m_locked; }
    // Releases early; afterwards Locked() is true only when the release failed.
    void Release();

private:
    SonvaraIPO& m_table;
    bool m_locked = false;
};

// Start-up and project switch: true when the project may start; it then holds the lowest free
// slot (none when its path is longer than a slot). Refusals show their message (122 single instance, 114 already running, answered No, 131
// table full, 127 lock not obtained) after the lock is released.
SONVARAMAINENGINE_EXPORT bool EnterProject(SonvaraIPO& table, const CString& baseFile, DWORD multipleInstancesAllowed);
// Shutdown, project switch and failed start: clears the first slot that holds the base file
// (message 127 when the lock is not obtained; the slot then stays).
SONVARAMAINENGINE_EXPORT void LeaveProject(SonvaraIPO& table, const CString& baseFile);
