/*
 * Keeps one process-wide pointer to the current window hook and reads installation settings from
 * the registry. The hook is neither owned nor deleted here and is null until one is set, so
 * callers test it before use.
 */
#include "databases/FenmarkWindows.h"

#include "platform/core/Errors.h"
#include "platform/core/Registry.h"

#include <vector>

namespace {

FenmarkWindows* g_windows = nullptr;

}  // namespace

FenmarkWindows::~FenmarkWindows() = default;

void FenmarkWindows::ShowWaitCursor(bool) {}

void SetFenmarkWindows(FenmarkWindows* windows) { g_windows = windows; }

FenmarkWindows* CurrentFenmarkWindows() { return g_windows; }

CString FenmarkInstallationSetting(const wchar_t* name, const wchar_t* fallback) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Brenlo\\Fenmark", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    CString value = fallback;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size <= 64 * 1024) {
        // The extra zeroed element ends the text even when the stored value has no terminator.
        std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) == ERROR_SUCCESS)
            value = text.data();
    }
    RegCloseKey(key);
    return value;
}
