#include "platform/core/UserFolders.h"

#include "platform/core/FileSystem.h"

#include "platform/core/CodePage.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>
#include <filesystem>
#include <system_error>
#include <string>

namespace platform {

CString UserFolderOf(LPCWSTR path) {
    if (path == nullptr)
        return CString();
    const std::wstring wide(path);
    const bool drive = wide.size() >= 2 && wide[1] == L':' &&
                       ((wide[0] >= L'A' && wide[0] <= L'Z') || (wide[0] >= L'a' && wide[0] <= L'z'));
    if (!drive)
        return CString(path);
    std::string root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        root = data;
    } else {
        const char* home = std::getenv("HOME");
        root = std::string(home != nullptr && *home != '\0' ? home : "/tmp") + "/.local/share";
    }
    root += "/sonvara";
    std::string rest = NativePath(wide.substr(2).c_str());
    while (!rest.empty() && rest.front() == '/')
        rest.erase(rest.begin());
    if (!rest.empty())
        root += "/" + rest;
    if ((wide.back() == L'\\' || wide.back() == L'/') && root.back() != '/')
        root += '/';
    return FromNativePath(root);
}

namespace {

bool UserFoldersIsFolder(std::string const& path) {
    std::error_code error;
    return !path.empty() && path.front() == '/' && std::filesystem::is_directory(path, error);
}

// The folder the XDG variable names, else `below` in the home folder (the home folder itself when
// empty), else empty; only existing absolute folders count.
CString XdgFolder(const char* variable, const char* below) {
    std::string path;
    if (const char* named = std::getenv(variable); named != nullptr && UserFoldersIsFolder(named))
        path = named;
    else if (const char* home = std::getenv("HOME"); home != nullptr && UserFoldersIsFolder(std::string(home) + below))
        path = std::string(home) + below;
    return FromNativePath(path);
}

}  // namespace

CString UserMusicFolder() { return XdgFolder("XDG_MUSIC_DIR", "/Music"); }

CString UserDocumentsFolder() { return XdgFolder("XDG_DOCUMENTS_DIR", ""); }

CString LoginName() {
    std::string name;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        name = found->pw_name;
    else if (const char* user = std::getenv("USER"))
        name = user;
    std::wstring wide = Utf8ToWide(name);
    if (wide.size() > 256)
        wide.resize(256);
    return CString(wide.c_str());
}

}  // namespace platform
