// The store of the registry: one hive file per root key, read again when another process
// changed it, written whole and atomically; the key handles open in this process.

#include "platform/core/internal/RegistryHive.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform::registry {

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return identity;
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    return identity;
}

Store& TheStore() {
    static Store* store = new Store;  // never destroyed: keys may be closed from exit handlers
    return *store;
}

bool IsPredefined(HKEY key) {
    return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT;
}

void Refresh(Hive& hive) {
    FileIdentity now = IdentityOf(hive.file);
    if (hive.everLoaded && now == hive.loaded)
        return;
    std::string content;
    bool missing = false;
    Key root;
    if (ReadWholeFile(hive.file, content, missing) && !content.empty() && DecodeHive(content, root)) {
        hive.root = std::move(root);
        hive.corrupt = false;
    } else {
        hive.root = Key();
        hive.corrupt = !missing;
    }
    hive.loaded = now;
    hive.everLoaded = true;
}

Hive& HiveFor(Store& store, const std::string& file) {
    Hive& hive = store.hives[file];
    hive.file = file;
    Refresh(hive);
    return hive;
}

Key* Resolve(Key& root, const std::vector<std::wstring>& path) {
    Key* key = &root;
    for (const std::wstring& part : path) {
        key = key->FindSubkey(part);
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

std::vector<std::wstring> SplitSubKey(LPCWSTR subKey) {
    std::vector<std::wstring> parts;
    if (subKey == nullptr)
        return parts;
    std::wstring text(subKey);
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t slash = text.find(L'\\', pos);
        std::wstring part = text.substr(pos, slash == std::wstring::npos ? std::wstring::npos : slash - pos);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::wstring::npos)
            break;
        pos = slash + 1;
    }
    return parts;
}

// The hive file and key path of a handle; false for a handle that is not open.
bool Locate(Store& store, HKEY key, OpenKey& where) {
    if (IsPredefined(key)) {
        where.file = platform::RegistryHiveFile(key);
        where.path.clear();
        return !where.file.empty();
    }
    auto it = store.handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == store.handles.end())
        return false;
    where = it->second;
    return true;
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty())
        return false;
    size_t pos = 0;
    while ((pos = folder.find('/', pos + 1)) != std::string::npos)
        mkdir(folder.substr(0, pos).c_str(), 0700);
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Replaces the hive file in one step: a reader or a crash sees the old or the new file whole.
LSTATUS SaveHive(Hive& hive) {
    // A hive is the user's own: a new one is readable by nobody else.
    if (!platform::WriteFileAtomically(platform::FromNativePath(hive.file), EncodeHive(hive.root), 0600))
        return static_cast<LSTATUS>(GetLastError());
    hive.loaded = IdentityOf(hive.file);
    return ERROR_SUCCESS;
}

HiveLock::HiveLock(const std::string& file) {
    std::string folder = file.substr(0, file.rfind('/'));
    if (MakeFolders(folder))
        m_lock.emplace(file);
}

HKEY NewHandle(Store& store, const std::string& file, std::vector<std::wstring> path) {
    uintptr_t id = store.nextHandle;
    store.nextHandle += 4;
    store.handles[id] = OpenKey{file, std::move(path)};
    return reinterpret_cast<HKEY>(id);
}

}  // namespace platform::registry

namespace platform {

using registry::DecodeHive;
using registry::Key;
using registry::ReadWholeFile;

std::string RegistryDirectory() {
    if (const char* dir = std::getenv("SONVARA_REGISTRY_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
        return std::string(config) + "/sonvara";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.config/sonvara";
}

std::string RegistryHiveFile(HKEY root) {
    if (root == HKEY_CURRENT_USER)
        return RegistryDirectory() + "/current-user.reg";
    if (root == HKEY_LOCAL_MACHINE)
        return RegistryDirectory() + "/local-machine.reg";
    if (root == HKEY_CLASSES_ROOT)
        return RegistryDirectory() + "/classes-root.reg";
    return {};
}

bool RegistryFileIsValid(const std::string& path) {
    std::string content;
    bool missing = false;
    Key root;
    return ReadWholeFile(path, content, missing) && !content.empty() && DecodeHive(content, root);
}

}  // namespace platform
