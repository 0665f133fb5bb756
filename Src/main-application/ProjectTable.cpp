/*
 * Keeps the shared list of running projects and decides whether another may start.
 * CSonvaraExchange reads and writes the slots, SonvaraIPO supplies the memory and ProjectTableLock
 * guards it. EnterProject runs TryEnter, which checks and fills a slot under one lock, and shows
 * messages only after that lock is gone. LeaveProject finds the slot again by the same normalised
 * path.
 */
#include "main-application/ProjectTable.h"

#include "main-application/SonvaraEngineStrings.h"

#include "file-services/FileNames.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <cstring>

// ---- CSonvaraExchange ---------------------------------------------------------------------------

uint16_t CSonvaraExchange::Unit(int slot, int index) const {
    // Slot 2, unit 3 lies at byte 2 * 520 + 3 * 2 = 1046.
    return platform::le::GetU16(m_data + slot * kSlotBytes + index * 2);
}

void CSonvaraExchange::SetUnit(int slot, int index, uint16_t unit) {
    platform::le::PutU16(m_data + slot * kSlotBytes + index * 2, unit);
}

void CSonvaraExchange::Zero() { std::memset(m_data, 0, kBytes); }

bool CSonvaraExchange::NormalizedPath(const CString& path, CString& normalized) {
    if (path.IsEmpty())
        return false;
    wchar_t buffer[kSlotUnits] = {};
    const DWORD length = GetFullPathNameW(path, kSlotUnits, buffer, nullptr);
    // When the buffer is too small, GetFullPathNameW returns the size it needs, so a length of 260
    // or more means the path did not fit.
    if (length == 0 || length >= static_cast<DWORD>(kSlotUnits))
        return false;
    normalized = buffer;
    FileIO::normalizeFileName(normalized);
    return true;
}

CString CSonvaraExchange::Slot(int slot) const {
    CString text;
    if (slot < 0 || slot >= kSlots)
        return text;
    // The bound ends the loop even if a slot has no terminating zero.
    for (int i = 0; i < kSlotUnits; ++i) {
        const uint16_t unit = Unit(slot, i);
        if (unit == 0)
            break;
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

int CSonvaraExchange::Find(const CString& baseFile) const {
    CString path;
    if (!NormalizedPath(baseFile, path))
        return -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Slots hold normalised paths, so a plain comparison with the normalised argument is
        // enough to ignore differences in case and slashes.
        if (Unit(slot, 0) != 0 && Slot(slot) == path)
            return slot;
    }
    return -1;
}

bool CSonvaraExchange::SetSlot(int slot, const CString& baseFile) {
    if (slot < 0 || slot >= kSlots)
        return false;
    CString path;
    // At most 259 units fit, because the last one must stay 0 to end the text.
    if (!NormalizedPath(baseFile, path) || path.GetLength() >= kSlotUnits)
        return false;
    // Units after the path are zeroed, so nothing of a longer earlier entry remains.
    for (int i = 0; i < kSlotUnits; ++i)
        SetUnit(slot, i, i < path.GetLength() ? static_cast<uint16_t>(path[i]) : 0);
    return true;
}

void CSonvaraExchange::ClearSlot(int slot) {
    if (slot >= 0 && slot < kSlots)
        std::memset(m_data + slot * kSlotBytes, 0, kSlotBytes);
}

int CSonvaraExchange::FreeSlot() const {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (Unit(slot, 0) == 0)
            return slot;
    }
    return -1;
}

bool CSonvaraExchange::IsEmpty() const {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (Unit(slot, 0) != 0)
            return false;
    }
    return true;
}

// ---- SonvaraIPO -----------------------------------------------------------------------------------

SonvaraIPO::SonvaraIPO(const wchar_t* name) : CInterProcessObjectBase(name, CSonvaraExchange::kBytes) {
    // Only the copy that created the memory clears it; otherwise each new start would wipe the
    // entries of running copies.
    if (Generator() && Valid())
        Table().Zero();
}

SonvaraIPO::~SonvaraIPO() = default;

// ---- ProjectTableLock ---------------------------------------------------------------------------

ProjectTableLock::ProjectTableLock(SonvaraIPO& table, unsigned long timeout) : m_table(table) {
    // Memory that could not be mapped counts as not locked, so callers that check Locked() never
    // use a table over a null pointer.
    m_locked = m_table.Valid() && m_table.Lock(timeout);
}

ProjectTableLock::~ProjectTableLock() { Release(); }

// After a successful release the flag is false and the destructor does nothing more; after a
// failed one the destructor tries again.
void ProjectTableLock::Release() {
    if (m_locked)
        m_locked = !m_table.Release();
}

// ---- Decisions ------------------------------------------------------------------------------------

namespace {

enum class Entry {
    Entered,
    NotLocked,
    SingleInstance,
    AlreadyRunning,
    TableFull
};

// One pass under the lock. A project that already runs is entered only when confirmed.
Entry TryEnter(SonvaraIPO& table, const CString& baseFile, DWORD multipleInstancesAllowed, bool confirmed) {
    ProjectTableLock lock(table, ProjectTableLock::kTimeout);
    if (!lock.Locked())
        return Entry::NotLocked;
    CSonvaraExchange exchange = table.Table();
    // With 0, any used slot refuses the start, whichever project it names. This comes before the
    // check for the same project, so no question is asked.
    if (multipleInstancesAllowed == 0 && !exchange.IsEmpty())
        return Entry::SingleInstance;
    if (!confirmed && exchange.Find(baseFile) >= 0)
        return Entry::AlreadyRunning;
    const int slot = exchange.FreeSlot();
    if (slot < 0)
        return Entry::TableFull;
    // A path the table cannot hold (longer than a slot) starts without a slot.
    exchange.SetSlot(slot, baseFile);
    return Entry::Entered;
}

void Refuse(unsigned int textId) { AfxMessageBox(SonvaraEngineLoadString(textId), MB_OK | MB_ICONSTOP); }

}  // namespace

// Runs at most two passes, since a confirmed pass cannot return AlreadyRunning. The second can
// still be refused, for example when the table has filled up during the question.
bool EnterProject(SonvaraIPO& table, const CString& baseFile, DWORD multipleInstancesAllowed) {
    bool confirmed = false;
    for (;;) {
        switch (TryEnter(table, baseFile, multipleInstancesAllowed, confirmed)) {
        case Entry::Entered: return true;
        case Entry::NotLocked: Refuse(sonvara_engine_text::MutexNotLocked); return false;
        case Entry::SingleInstance: Refuse(sonvara_engine_text::SingleInstance); return false;
        case Entry::TableFull: Refuse(sonvara_engine_text::TooManyProjects); return false;
        case Entry::AlreadyRunning:
            // Asked without the lock; the table is examined afresh after a Yes.
            if (AfxMessageBox(SonvaraEngineLoadString(sonvara_engine_text::ProjectRunning),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
                return false;
            confirmed = true;
            break;
        }
    }
}

void LeaveProject(SonvaraIPO& table, const CString& baseFile) {
    bool locked = false;
    {
        // The inner block ends the lock before Refuse can show its message.
        ProjectTableLock lock(table, ProjectTableLock::kTimeout);
        locked = lock.Locked();
        if (locked) {
            CSonvaraExchange exchange = table.Table();
            // If the path is not found, Find gives -1 and ClearSlot ignores it. A project entered
            // twice has two equal slots, and each call frees one.
            exchange.ClearSlot(exchange.Find(baseFile));
        }
    }
    if (!locked)
        Refuse(sonvara_engine_text::MutexNotLocked);
}
