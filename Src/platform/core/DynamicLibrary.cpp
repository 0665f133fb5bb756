/*
 * Puts the Windows module calls on top of the dynamic linker. A requested name is expanded into
 * candidate names and places, the first one dlopen accepts is taken, and its handle is turned into
 * the mapped base address that callers hold as the module. A table under a mutex counts loads per
 * base, so that FreeLibrary closes a library at the last matching call. Lookups by module go back
 * from the base address to a file name through dladdr, so they also serve libraries the table does
 * not hold. Failed loads keep their message per thread, beside the last error code.
 */
#include "platform/core/DynamicLibrary.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Libraries opened by LoadLibrary: module base -> dlopen handle and open count.
struct LoadedLibrary {
    // The single dlopen reference the entry owns; a repeated load replaces it with the newer
    // handle.
    void* handle;
    // LoadLibraryW calls not yet matched by FreeLibrary; the entry is erased when this reaches
    // zero.
    int count;
};

std::mutex g_loadedMutex;
std::map<HMODULE, LoadedLibrary> g_loaded;
thread_local std::string t_lastLoadError;

HMODULE BaseOfAddress(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// l_ld points at the library's dynamic section, which lies inside its mapping, so dladdr yields
// the same base as for any other address in the library. l_addr would not do: it is a load offset,
// zero for a program linked at a fixed address.
HMODULE BaseOfHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return nullptr;
    return BaseOfAddress(map->l_ld);
}

// Found once and cached. Closing the handle is harmless to the cached value, as the program itself
// stays mapped.
HMODULE ProgramModule() {
    static const HMODULE program = [] {
        void* self = dlopen(nullptr, RTLD_NOW);
        HMODULE base = self != nullptr ? BaseOfHandle(self) : nullptr;
        if (self != nullptr)
            dlclose(self);
        return base;
    }();
    return program;
}

std::string ProgramPath() {
    std::string path(4096, '\0');
    // readlink writes no terminator and returns the length, so the string is cut to that length
    // afterwards.
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0)
        return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

// Keeps the final slash so that a name can be appended: "/opt/app/main" gives "/opt/app/", and
// "main" gives an empty string.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    size_t n = std::strlen(suffix);
    return text.size() >= n && strncasecmp(text.c_str() + text.size() - n, suffix, n) == 0;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file names a library name can stand for, in the order they are tried. Windows names
// ("Alpha.dll", "Alpha") become the shared-library names of this platform.
std::vector<std::string> CandidateNames(const std::string& name) {
    // "plugins/Alpha.DLL" gives "plugins/libAlpha.so", "plugins/Alpha.so" and then the name
    // itself. "libz.so.1" has a dot but no ".dll" ending, so it is tried only as it stands.
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string stem;
    if (EndsWithNoCase(file, ".dll"))
        stem = file.substr(0, file.size() - 4);
    else if (file.find('.') == std::string::npos)
        stem = file;

    std::vector<std::string> names;
    if (!stem.empty()) {
        names.push_back(folder + "lib" + stem + ".so");
        names.push_back(folder + stem + ".so");
    }
    names.push_back(name);
    return names;
}

// Where each candidate is looked for: a bare name in the program's folder first (as Windows
// does), then by the dynamic linker's own search.
std::vector<std::string> SearchList(const std::string& name) {
    // For "Alpha" and the program folder "/opt/app/" the list starts "/opt/app/libAlpha.so",
    // "libAlpha.so", "/opt/app/Alpha.so": each spelling is tried in both places before the next
    // spelling.
    std::vector<std::string> list;
    bool bare = name.find('/') == std::string::npos;
    std::string programFolder = bare ? FolderOf(ProgramPath()) : std::string();
    for (const std::string& candidate : CandidateNames(name)) {
        if (!programFolder.empty())
            list.push_back(programFolder + candidate);
        list.push_back(candidate);
    }
    return list;
}

// Lets LoadLibraryW tell a file that is there but does not load from one that is missing. Bare
// names are passed over, since only the linker knows where it would search for them.
bool AnyCandidateExists(const std::string& name) {
    for (const std::string& candidate : SearchList(name)) {
        if (candidate.find('/') != std::string::npos && IsFile(candidate))
            return true;
    }
    return false;
}

// Keeps the first message because it comes from the preferred candidate: a library in the
// program's folder that lacks a dependency would otherwise be hidden by a later "cannot open" for
// another spelling.
void* OpenFirstCandidate(const std::string& name, std::string& firstError) {
    for (const std::string& candidate : SearchList(name)) {
        // A path that is not there would only add a "no such file" message; skip it.
        if (candidate.find('/') != std::string::npos && !IsFile(candidate))
            continue;
        // RTLD_NOW makes unresolved functions fail here rather than at their first call.
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW))
            return handle;
        const char* error = dlerror();
        if (firstError.empty() && error != nullptr)
            firstError = error;
    }
    return nullptr;
}

// The dlopen handle of a module that is loaded (by LoadLibrary or otherwise); the caller closes it.
void* HandleOfModule(HMODULE module) {
    if (module == ProgramModule())
        return dlopen(nullptr, RTLD_NOW);
    Dl_info info{};
    // The base must equal the handle, so an address somewhere inside a library is not accepted as
    // a module.
    if (dladdr(module, &info) == 0 || info.dli_fbase != module || info.dli_fname == nullptr)
        return nullptr;
    // RTLD_NOLOAD only adds a reference to a library already in memory; a lookup never maps one.
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

// Callback of dl_iterate_phdr: data holds the wanted file name and receives the base. Returning 1
// ends the walk, 0 goes on to the next library.
int ModuleBaseFromPhdr(dl_phdr_info* info, size_t, void* data) {
    auto* wanted = static_cast<std::pair<std::string, HMODULE>*>(data);
    // The program is listed with an empty name; GetModuleHandleW compares its name separately.
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
        return 0;
    std::string path = info->dlpi_name;
    std::string file = path.substr(path.rfind('/') + 1);
    if (file != wanted->first)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            // Load offset plus segment address lies in the mapping, and BaseOfAddress turns it
            // into the same value LoadLibraryW returns.
            wanted->second = BaseOfAddress(reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
            return 1;
        }
    }
    return 0;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
    if (lpLibFileName == nullptr || *lpLibFileName == L'\0') {
        t_lastLoadError = "no library name given";
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string name = platform::NativePath(lpLibFileName);
    std::string error;
    void* handle = OpenFirstCandidate(name, error);
    if (handle == nullptr) {
        bool exists = AnyCandidateExists(name);
        // The linker gives no message when every candidate was a path to a missing file, because
        // none reached dlopen.
        t_lastLoadError = !error.empty() ? error : name + ": cannot open shared object file";
        SetLastError(exists ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    HMODULE module = BaseOfHandle(handle);
    if (module == nullptr) {
        dlclose(handle);
        t_lastLoadError = name + ": the loaded library has no mapping";
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(g_loadedMutex);
        // A first load creates the entry with count 0, so there is no older handle to close. After
        // two loads the count is 2 with one dlopen reference held.
        LoadedLibrary& entry = g_loaded[module];
        if (entry.count > 0)
            dlclose(entry.handle);  // dlopen counts too; keep one dlopen reference per entry
        entry.handle = handle;
        ++entry.count;
    }
    t_lastLoadError.clear();
    SetLastError(ERROR_SUCCESS);
    return module;
}

BOOL FreeLibrary(HMODULE hLibModule) {
    void* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_loadedMutex);
        auto it = g_loaded.find(hLibModule);
        // Modules obtained in other ways, such as from GetModuleHandleW, have no entry and cannot
        // be freed here.
        if (it == g_loaded.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Until the last matching call handle stays null, and the function succeeds without
        // closing anything.
        if (--it->second.count == 0) {
            handle = it->second.handle;
            g_loaded.erase(it);
        }
    }
    // Unloading runs the library's static destructors, which may call back into this layer.
    if (handle != nullptr && dlclose(handle) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    if (hModule == nullptr || lpProcName == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* handle = HandleOfModule(hModule);
    if (handle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // A value below 0x10000 is an export ordinal, not a name; shared libraries have none.
    if (reinterpret_cast<uintptr_t>(lpProcName) >> 16 == 0) {
        dlclose(handle);
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(handle, lpProcName);
    // Drops the reference HandleOfModule took; the symbol's address is valid only while something
    // else keeps the module loaded.
    dlclose(handle);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
    if (lpModuleName == nullptr)
        return ProgramModule();
    std::string name = platform::NativePath(lpModuleName);
    // The folder part is ignored: "x/Alpha.dll" matches a loaded "libAlpha.so" from any folder.
    for (const std::string& candidate : CandidateNames(name.substr(name.rfind('/') + 1))) {
        std::pair<std::string, HMODULE> wanted(candidate, nullptr);
        dl_iterate_phdr(ModuleBaseFromPhdr, &wanted);
        if (wanted.second != nullptr)
            return wanted.second;
    }
    if (platform::ModuleName(ProgramModule()) == platform::FromNativePath(name.substr(name.rfind('/') + 1)))
        return ProgramModule();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    std::string path;
    if (hModule == nullptr || hModule == ProgramModule())
        path = ProgramPath();
    else {
        Dl_info info{};
        if (dladdr(hModule, &info) == 0 || info.dli_fbase != hModule || info.dli_fname == nullptr) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        // The linker may know the library by a relative path or a link, so the full path is
        // resolved; if that fails, the linker's name is used.
        char resolved[PATH_MAX];
        path = realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    }
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wstring wide = platform::Utf8ToWide(path);
    // The terminator needs a place too: a path of 10 characters with nSize 10 is cut to 9.
    if (wide.size() >= nSize) {
        // As Windows does: the cut path fills the buffer, still terminated.
        std::copy_n(wide.begin(), nSize - 1, lpFilename);
        lpFilename[nSize - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::copy(wide.begin(), wide.end(), lpFilename);
    lpFilename[wide.size()] = L'\0';
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}

HINSTANCE AfxLoadLibrary(LPCTSTR lpszModuleName) { return LoadLibraryW(lpszModuleName); }

BOOL AfxFreeLibrary(HINSTANCE hInstLib) { return FreeLibrary(hInstLib); }

namespace platform {

CString LastLoadError() { return CString(Utf8ToWide(t_lastLoadError)); }

HMODULE ModuleFromAddress(const void* address) { return BaseOfAddress(address); }

CString ModuleName(HMODULE module) {
    wchar_t path[4096];
    DWORD n = GetModuleFileNameW(module, path, 4096);
    // A cut path could end inside the file name, so it yields an empty name, as a failure does.
    if (n == 0 || n >= 4096)
        return CString();
    CString full(path);
    return full.Mid(full.ReverseFind(L'/') + 1);
}

}  // namespace platform
