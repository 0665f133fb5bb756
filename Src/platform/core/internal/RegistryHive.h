#pragma once
// The registry's hives in memory, their text format, and the store of open hives and key
// handles that the Reg* functions work on. Internal to the platform core.

#include "platform/core/CString.h"
#include "platform/core/Errors.h"
#include "platform/core/FileLock.h"
#include "platform/core/Registry.h"

#include <sys/types.h>

#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::registry {

inline std::wstring Fold(const std::wstring& name) {
    CString folded(name);
    folded.MakeUpper();
    return folded.GetStdString();
}

struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::wstring name;
    std::map<std::wstring, std::unique_ptr<Key>> subkeys;  // by folded name
    std::vector<Value> values;                             // in the order they were made

    Value* FindValue(const std::wstring& valueName) {
        std::wstring folded = Fold(valueName);
        for (Value& value : values) {
            if (Fold(value.name) == folded)
                return &value;
        }
        return nullptr;
    }
    Key* FindSubkey(const std::wstring& keyName) {
        auto it = subkeys.find(Fold(keyName));
        return it == subkeys.end() ? nullptr : it->second.get();
    }
};

// ---- The text format (RegistryText.cpp) ----

std::string EncodeHive(const Key& root);
// False when the text is no complete hive; root then holds what was read.
bool DecodeHive(const std::string& content, Key& root);
// False when the file cannot be read; missing tells whether it does not exist.
bool ReadWholeFile(const std::string& path, std::string& content, bool& missing);
// The key at parts below root, made where missing.
Key& MakeKey(Key& root, const std::vector<std::wstring>& parts);

// ---- Hives, handles and the store (RegistryStore.cpp) ----

struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileIdentity& other) const {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

struct Hive {
    std::string file;
    Key root;
    FileIdentity loaded;
    bool corrupt = false;  // the file could not be read: reads see nothing, writes are refused
    bool everLoaded = false;
};

struct OpenKey {
    std::string file;
    std::vector<std::wstring> path;
};

struct Store {
    std::mutex mutex;
    std::map<std::string, Hive> hives;
    std::map<uintptr_t, OpenKey> handles;
    uintptr_t nextHandle = 0x1000;
};

Store& TheStore();
bool IsPredefined(HKEY key);
// The hive of a file, read again when the file changed since it was read.
Hive& HiveFor(Store& store, const std::string& file);
Key* Resolve(Key& root, const std::vector<std::wstring>& path);
std::vector<std::wstring> SplitSubKey(LPCWSTR subKey);
bool Locate(Store& store, HKEY key, OpenKey& where);
LSTATUS SaveHive(Hive& hive);
HKEY NewHandle(Store& store, const std::string& file, std::vector<std::wstring> path);

// Holds the lock file of a hive for as long as it lives.
class HiveLock {
public:
    explicit HiveLock(const std::string& file);
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool Held() const { return m_lock && m_lock->Held(); }

private:
    std::optional<platform::FileLock> m_lock;
};

// Runs an action on the key of a handle, on the file's newest contents. Writers also hold the
// hive's lock file, so that changes of other processes are serialised with ours.
template <class Action>
LSTATUS WithKey(HKEY hKey, bool forWriting, Action action) {
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.mutex);
    OpenKey where;
    if (!Locate(store, hKey, where))
        return ERROR_INVALID_HANDLE;
    std::optional<HiveLock> lock;
    if (forWriting && !lock.emplace(where.file).Held())
        return ERROR_ACCESS_DENIED;
    Hive& hive = HiveFor(store, where.file);
    if (forWriting && hive.corrupt)
        return ERROR_REGISTRY_CORRUPT;
    Key* key = Resolve(hive.root, where.path);
    return key != nullptr ? action(hive, *key) : static_cast<LSTATUS>(ERROR_KEY_DELETED);
}

// A change reports whether it changed something; only then is the hive saved.
template <class Change>
LSTATUS Modify(HKEY hKey, Change change) {
    return WithKey(hKey, true, [&](Hive& hive, Key& key) {
        bool changed = false;
        LSTATUS result = change(key, changed);
        if (result != ERROR_SUCCESS || !changed)
            return result;
        LSTATUS saved = SaveHive(hive);
        if (saved != ERROR_SUCCESS)
            hive.everLoaded = false;  // memory is ahead of the file: read the file again next time
        return saved;
    });
}

template <class Query>
LSTATUS Inspect(HKEY hKey, Query query) {
    return WithKey(hKey, false, [&](Hive&, Key& key) { return query(key); });
}

}  // namespace platform::registry
