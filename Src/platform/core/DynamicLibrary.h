#pragma once
// Library loading over dlopen/dladdr. A module handle (HMODULE, HINSTANCE) is the address at
// which the library (or the program) is mapped, so the handle LoadLibrary returns equals the one
// found for any address inside the library.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

using FARPROC = void (*)();

// Names with '\' or '/' are paths. A name ending in ".dll" (any case), or with no extension,
// is tried as "lib<name>.so" and "<name>.so" as well, first in the program's folder, then by the
// dynamic linker's search. Failure: null, ERROR_MOD_NOT_FOUND (no such file) or
// ERROR_BAD_EXE_FORMAT (the file cannot be loaded); the loader's text in platform::LastLoadError.
PLATFORMCORE_EXPORT HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
PLATFORMCORE_EXPORT BOOL FreeLibrary(HMODULE hLibModule);
// Null with ERROR_PROC_NOT_FOUND when the module lacks the symbol; ordinals (values below
// 0x10000) are never found, as shared libraries export none.
PLATFORMCORE_EXPORT FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Null name: the program. Otherwise a loaded library by file name (same name rules as LoadLibrary).
PLATFORMCORE_EXPORT HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
// Null module: the program's file. Returns the length copied (without terminator); when the
// buffer is too small the path is cut, nSize returned and ERROR_INSUFFICIENT_BUFFER set.
PLATFORMCORE_EXPORT DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

// The class library's forms.
PLATFORMCORE_EXPORT HINSTANCE AfxLoadLibrary(LPCTSTR lpszModuleName);
PLATFORMCORE_EXPORT BOOL AfxFreeLibrary(HINSTANCE hInstLib);

inline constexpr auto& LoadLibrary = LoadLibraryW;
inline constexpr auto& GetModuleHandle = GetModuleHandleW;
inline constexpr auto& GetModuleFileName = GetModuleFileNameW;

namespace platform {

// The loader's message for this thread's last failed LoadLibrary; empty after a success.
PLATFORMCORE_EXPORT CString LastLoadError();
// The module that contains an address (code or data); null when none does.
PLATFORMCORE_EXPORT HMODULE ModuleFromAddress(const void* address);
// The module's name without folder (for the program, the program's file name).
PLATFORMCORE_EXPORT CString ModuleName(HMODULE module);

}  // namespace platform
