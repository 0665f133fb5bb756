// Accelerator tables: handles over a registry of entry lists, and the translation of key
// messages.

#include "platform/ui/Accel.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_set>

// The object behind a handle: HACCEL is a plain pointer to it. The functions below look a handle
// up in Tables() before they follow it, so one that is unknown or already destroyed is refused
// without being read.
struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {

struct RegisteredTable {
    UINT id;
    HINSTANCE module;
    std::vector<ACCEL> entries;
};

// Guards both containers below and the reading of a table's entries. It is not recursive, so
// nothing that takes it again may be called while it is held.
std::mutex g_lock;
std::unordered_set<HACCEL>& Tables() {
    // Created on first use and not freed, so that static objects elsewhere can register and
    // unregister tables during start and exit, whatever their order.
    static auto* tables = new std::unordered_set<HACCEL>;
    return *tables;
}
std::list<RegisteredTable>& Registered() {
    static auto* registered = new std::list<RegisteredTable>;
    return *registered;
}

HACCEL NewTable(std::vector<ACCEL> entries) {
    auto* table = new HACCEL__{std::move(entries)};
    std::lock_guard guard(g_lock);
    Tables().insert(table);
    return table;
}

// The high bit tells whether the key is down; the low bit is the toggle state and must not count.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

HACCEL CreateAcceleratorTableW(LPACCEL lpaccl, int cAccel) {
    if (!lpaccl || cAccel < 1)
        return nullptr;
    return NewTable(std::vector<ACCEL>(lpaccl, lpaccl + cAccel));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
    {
        std::lock_guard guard(g_lock);
        // Whoever erases the handle owns the table. A second call finds nothing and returns FALSE,
        // so the delete below runs once per table.
        if (!Tables().erase(hAccel))
            return FALSE;
    }
    delete hAccel;
    return TRUE;
}

int CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
    std::lock_guard guard(g_lock);
    if (!Tables().count(hAccelSrc))
        return 0;
    const int count = static_cast<int>(hAccelSrc->entries.size());
    // Without a destination the caller learns the number of entries, to size its buffer.
    if (!lpAccelDst)
        return count;
    // For a table of 3 entries a request for 10 copies 3, and a negative one copies none.
    const int copied = std::clamp(cAccelEntries, 0, count);
    std::copy_n(hAccelSrc->entries.begin(), copied, lpAccelDst);
    return copied;
}

HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
    if (!IS_INTRESOURCE(lpTableName))
        return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpTableName));
    std::vector<ACCEL> entries;
    bool found = false;
    {
        std::lock_guard guard(g_lock);
        for (const RegisteredTable& table : Registered()) {
            if (table.id != id)
                continue;
            // The first table with the id is kept as a fallback, and one of the asked module
            // replaces it and ends the search.
            if (!found || table.module == hInstance) {
                entries = table.entries;
                found = true;
            }
            if (table.module == hInstance)
                break;
        }
    }
    // The entries were copied under the lock, and NewTable takes that lock itself, so it is called
    // after the block. The caller gets a table of its own, to be destroyed like a created one.
    return found ? NewTable(std::move(entries)) : nullptr;
}

int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    if (!lpMsg || !::IsWindow(hWnd))
        return 0;
    const UINT message = lpMsg->message;
    const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool character = message == WM_CHAR || message == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    WORD command = 0;
    bool matched = false;
    {
        // Held while the entries are read, so that another thread cannot destroy the table
        // meanwhile.
        std::lock_guard guard(g_lock);
        if (!Tables().count(hAccTable))
            return 0;
        const bool shift = KeyDown(VK_SHIFT);
        const bool control = KeyDown(VK_CONTROL);
        // Alt is in the message itself (bit 29 of a key message, WM_SYS... for characters).
        const bool alt = (lpMsg->lParam & (LPARAM{1} << 29)) != 0 || message == WM_SYSCHAR || message == WM_SYSKEYDOWN;
        for (const ACCEL& entry : hAccTable->entries) {
            if (entry.key != lpMsg->wParam)
                continue;
            if (entry.fVirt & FVIRTKEY) {
                // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
                if (!keyDown || ((entry.fVirt & FSHIFT) != 0) != shift || ((entry.fVirt & FCONTROL) != 0) != control ||
                    ((entry.fVirt & FALT) != 0) != alt)
                    continue;
            } else if (!character || ((entry.fVirt & FALT) != 0) != alt) {
                // For a character entry Shift and Ctrl are not compared, since they already shape
                // the character: 'a' and 'A' are different keys here.
                continue;
            }
            command = entry.cmd;
            matched = true;
            break;
        }
    }
    // The lock is free again from here on, so the command's handler may itself create, load or
    // destroy tables.
    if (!matched)
        return 0;
    ::SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    // Tells the caller that the message is used up, whatever the handler answered.
    return 1;
}

namespace platform::ui {

AcceleratorTableRegistration::AcceleratorTableRegistration(UINT id, const std::vector<ACCEL>& entries)
    : m_module(platform::ModuleFromAddress(&entries)), m_id(id) {
    std::lock_guard guard(g_lock);
    // Newest first: where no table of the asked module exists, LoadAcceleratorsW falls back on the
    // latest registration of the id.
    Registered().push_front(RegisteredTable{id, m_module, entries});
}

AcceleratorTableRegistration::~AcceleratorTableRegistration() {
    std::lock_guard guard(g_lock);
    Registered().remove_if([this](const RegisteredTable& r) { return r.id == m_id && r.module == m_module; });
}

}  // namespace platform::ui
