// The Reg* functions over the registry's store.

#include "platform/core/Registry.h"

#include "platform/core/Errors.h"
#include "platform/core/internal/RegistryHive.h"

#include <algorithm>
#include <cstring>

using namespace platform::registry;

namespace {

// The count is in characters: on entry the buffer's room including the terminator, on success the
// length without it. "Run" needs a count of at least 4 and returns 3. When the room is too small,
// buffer and count stay as they were.
LSTATUS CopyName(const std::wstring& name, LPWSTR buffer, LPDWORD count) {
    if (count == nullptr || buffer == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *count)
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = L'\0';
    *count = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Data into a caller's buffer: size only, the data, or ERROR_MORE_DATA with the size needed.
LSTATUS CopyData(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    // Set before the size checks, so the caller learns the type even when the call ends with
    // ERROR_MORE_DATA.
    if (type != nullptr)
        *type = value.type;
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    DWORD needed = static_cast<DWORD>(value.data.size());
    // A null data pointer passes this test, so a size query succeeds and returns the number of
    // bytes to allocate.
    if (data != nullptr && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    // An empty value may have no storage behind data(), so nothing is copied for it.
    if (data != nullptr && needed > 0)
        std::memcpy(data, value.data.data(), needed);
    if (size != nullptr)
        *size = needed;
    return ERROR_SUCCESS;
}

// A null name becomes the empty name, so both address the same value of a key.
std::wstring ValueName(LPCWSTR name) { return name != nullptr ? std::wstring(name) : std::wstring(); }

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Store& store = TheStore();
    // Held until the handle is made, since finding the parent, loading its hive and adding the
    // handle all work on the shared store.
    std::lock_guard<std::mutex> guard(store.mutex);
    OpenKey where;
    if (!Locate(store, hKey, where))
        return ERROR_INVALID_HANDLE;
    Hive& hive = HiveFor(store, where.file);
    // The parent's path is extended by the subkey's parts; an open handle thus stands for a hive
    // file and a full path from its root, not for a Key object.
    for (std::wstring& part : SplitSubKey(lpSubKey))
        where.path.push_back(std::move(part));
    // Only tests that the key exists; opening never creates one.
    if (Resolve(hive.root, where.path) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(store, where.file, where.path);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    return RegOpenKeyExW(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                        PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::vector<std::wstring> parts = SplitSubKey(lpSubKey);
    bool created = false;
    // Walks down from hKey and makes each missing level. With "A\B\C" where only A exists, B and C
    // are made and the disposition is REG_CREATED_NEW_KEY; if all three exist, changed stays
    // false.
    LSTATUS result = Modify(hKey, [&](Key& key, bool& changed) {
        Key* current = &key;
        for (const std::wstring& part : parts) {
            Key* child = current->FindSubkey(part);
            if (child == nullptr) {
                child = &MakeKey(*current, {part});
                created = true;
            }
            current = child;
        }
        changed = created;
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
    if (result != ERROR_SUCCESS)
        return result;
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    OpenKey where;
    if (!Locate(store, hKey, where))
        return ERROR_INVALID_HANDLE;
    // The parts are moved only now, because the callback above still reads them by reference.
    for (std::wstring& part : parts)
        where.path.push_back(std::move(part));
    *phkResult = NewHandle(store, where.file, where.path);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, phkResult,
                           nullptr);
}

LSTATUS RegCloseKey(HKEY hKey) {
    // Predefined keys aren't entries of the handle table, so closing one succeeds and changes
    // nothing.
    if (IsPredefined(hKey))
        return ERROR_SUCCESS;
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    // Erasing an unknown or already closed handle removes nothing and gives ERROR_INVALID_HANDLE.
    return store.handles.erase(reinterpret_cast<uintptr_t>(hKey)) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY hKey) {
    // Every change is on disk when its call returns.
    return Inspect(hKey, [](Key&) { return static_cast<LSTATUS>(ERROR_SUCCESS); });
}

// Callers can size their buffer with a null lpData first and then call again for the data, as
// CRecentFileList::ReadList does.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    std::wstring name = ValueName(lpValueName);
    return Inspect(hKey, [&](Key& key) {
        const Value* value = key.FindValue(name);
        return value == nullptr ? static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND)
                                : CopyData(*value, lpType, lpData, lpcbData);
    });
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    // Null data with a count of 0 is accepted and stores an empty value.
    if (lpData == nullptr && cbData != 0)
        return ERROR_NOACCESS;
    // Integer types must come with their exact width, 4 or 8 bytes; other types are stored at
    // whatever length is given.
    if ((dwType == REG_DWORD && cbData != 4) || (dwType == REG_QWORD && cbData != 8))
        return ERROR_INVALID_PARAMETER;
    Value incoming;
    incoming.name = ValueName(lpValueName);
    incoming.type = dwType;
    incoming.data.assign(lpData, lpData + cbData);
    return Modify(hKey, [&](Key& key, bool& changed) {
        // An existing value is overwritten in place, keeping its stored name and its index in
        // RegEnumValueW; a new one goes to the end.
        if (Value* existing = key.FindValue(incoming.name)) {
            existing->type = incoming.type;
            existing->data = incoming.data;
        } else
            key.values.push_back(incoming);
        changed = true;
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    std::wstring folded = Fold(ValueName(lpValueName));
    return Modify(hKey, [&](Key& key, bool& changed) {
        size_t before = key.values.size();
        // Both sides are folded, so the spelling given needs to match the stored name only in
        // folded form.
        std::erase_if(key.values, [&](const Value& value) { return Fold(value.name) == folded; });
        // A name that matched nothing leaves changed false and reports ERROR_FILE_NOT_FOUND.
        changed = key.values.size() != before;
        return changed ? static_cast<LSTATUS>(ERROR_SUCCESS) : static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    });
}

namespace {

// Shared by RegDeleteKeyW and RegDeleteTreeW; withTree decides whether a key that still has
// subkeys may go.
LSTATUS DeleteSubkey(HKEY hKey, LPCWSTR lpSubKey, bool withTree) {
    std::vector<std::wstring> parts = SplitSubKey(lpSubKey);
    return Modify(hKey, [&](Key& key, bool& changed) {
        // Without a subkey name the key of the handle itself is meant: the tree form empties it
        // but leaves the key in place, the plain form refuses.
        if (parts.empty()) {
            if (!withTree)
                return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
            changed = !key.subkeys.empty() || !key.values.empty();
            key.subkeys.clear();
            key.values.clear();
            return static_cast<LSTATUS>(ERROR_SUCCESS);
        }
        // The last part is the key to delete, the ones before it lead to its parent: for "A\B\C"
        // the parent is "A\B".
        Key* parent = Resolve(key, std::vector<std::wstring>(parts.begin(), parts.end() - 1));
        Key* target = parent != nullptr ? parent->FindSubkey(parts.back()) : nullptr;
        if (target == nullptr)
            return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
        // Values alone don't prevent a plain delete; only subkeys do.
        if (!withTree && !target->subkeys.empty())
            return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
        // The map is keyed by folded names, so the name has to be folded here as well. The target
        // pointer must not be used after this.
        parent->subkeys.erase(Fold(parts.back()));
        changed = true;
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}

}  // namespace

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) { return DeleteSubkey(hKey, lpSubKey, false); }

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) { return DeleteSubkey(hKey, lpSubKey, true); }

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                      LPDWORD lpcchClass, FILETIME* lpftLastWriteTime) {
    return Inspect(hKey, [&](Key& key) {
        if (dwIndex >= key.subkeys.size())
            return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
        // The index counts along the subkey map, so creating or deleting subkeys between calls can
        // shift it, and a loop that deletes as it goes may skip keys.
        auto it = std::next(key.subkeys.begin(), dwIndex);
        // Returns the name kept in the child, not the folded form that serves as the map's key.
        LSTATUS result = CopyName(it->second->name, lpName, lpcchName);
        if (result != ERROR_SUCCESS)
            return result;
        // No class is kept for a key, so callers get an empty string and a length of 0; the last
        // write time is likewise returned as zero.
        if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
            *lpClass = L'\0';
        if (lpcchClass != nullptr)
            *lpcchClass = 0;
        if (lpftLastWriteTime != nullptr)
            *lpftLastWriteTime = FILETIME{};
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
    return Inspect(hKey, [&](Key& key) {
        if (dwIndex >= key.values.size())
            return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
        const Value& value = key.values[dwIndex];
        // The name is copied before the data, so its count is already overwritten if the data then
        // gives ERROR_MORE_DATA. Callers must reset the count before each call: after "Path" it
        // holds 4, and a repeat with 4 would fail because 5 are needed.
        LSTATUS result = CopyName(value.name, lpValueName, lpcchValueName);
        if (result != ERROR_SUCCESS)
            return result;
        return CopyData(value, lpType, lpData, lpcbData);
    });
}

// Each output is optional and a null pointer skips it, so callers may ask for just the counts or
// lengths they need.
LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         FILETIME* lpftLastWriteTime) {
    return Inspect(hKey, [&](Key& key) {
        // Name lengths are in characters without the terminator. If the longest name is "Path" the
        // answer is 4, and a buffer for RegEnumKeyExW or RegEnumValueW needs 5.
        DWORD maxSubkey = 0;
        for (const auto& [folded, child] : key.subkeys)
            maxSubkey = std::max(maxSubkey, static_cast<DWORD>(child->name.size()));
        DWORD maxName = 0;
        // Data length is in bytes, unlike the name lengths, and needs no extra room. All maxima
        // stay 0 for a key without entries.
        DWORD maxData = 0;
        for (const Value& value : key.values) {
            maxName = std::max(maxName, static_cast<DWORD>(value.name.size()));
            maxData = std::max(maxData, static_cast<DWORD>(value.data.size()));
        }
        if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
            *lpClass = L'\0';
        if (lpcchClass != nullptr)
            *lpcchClass = 0;
        if (lpcSubKeys != nullptr)
            *lpcSubKeys = static_cast<DWORD>(key.subkeys.size());
        if (lpcbMaxSubKeyLen != nullptr)
            *lpcbMaxSubKeyLen = maxSubkey;
        if (lpcbMaxClassLen != nullptr)
            *lpcbMaxClassLen = 0;
        if (lpcValues != nullptr)
            *lpcValues = static_cast<DWORD>(key.values.size());
        if (lpcbMaxValueNameLen != nullptr)
            *lpcbMaxValueNameLen = maxName;
        if (lpcbMaxValueLen != nullptr)
            *lpcbMaxValueLen = maxData;
        if (lpcbSecurityDescriptor != nullptr)
            *lpcbSecurityDescriptor = 0;
        if (lpftLastWriteTime != nullptr)
            *lpftLastWriteTime = FILETIME{};
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    });
}
