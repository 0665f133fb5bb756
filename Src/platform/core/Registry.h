#pragma once
// The registry functions over a file-backed store: one text file per hive (HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT: the file types, a hive of its own here) in $SONVARA_REGISTRY_DIR, else $XDG_CONFIG_HOME/sonvara, else
// ~/.config/sonvara. Key and value names compare without case. Every change rewrites the hive
// file atomically under a lock file, so threads and processes share one consistent store.
// Results are Windows error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA, ...).
// String data is wchar_t text: byte sizes count sizeof(wchar_t) per character.

#include "platform/core/CString.h"
#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

#include <string>
#include "platform/core/PlatformCoreExport.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0;
constexpr DWORD REG_CREATED_NEW_KEY = 0x1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 0x2;

// Access rights: accepted, not enforced.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

PLATFORMCORE_EXPORT LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                          PHKEY phkResult);
PLATFORMCORE_EXPORT LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult);
PLATFORMCORE_EXPORT LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                                            DWORD dwOptions, REGSAM samDesired,
                                            LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                            LPDWORD lpdwDisposition);
PLATFORMCORE_EXPORT LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult);
PLATFORMCORE_EXPORT LSTATUS RegCloseKey(HKEY hKey);
PLATFORMCORE_EXPORT LSTATUS RegFlushKey(HKEY hKey);

// lpData null: only the type and size are returned. Too small a buffer: ERROR_MORE_DATA and
// *lpcbData set to the size needed.
PLATFORMCORE_EXPORT LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                             LPBYTE lpData, LPDWORD lpcbData);
PLATFORMCORE_EXPORT LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                                           const BYTE* lpData, DWORD cbData);
PLATFORMCORE_EXPORT LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
// Fails with ERROR_ACCESS_DENIED when the key has sub-keys.
PLATFORMCORE_EXPORT LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
// Deletes the key with everything below it (lpSubKey null: everything below hKey).
PLATFORMCORE_EXPORT LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);

// Sub-keys are listed in name order (no case distinction), values in the order they were made.
// *lpcchName is in characters, without the terminator on return.
PLATFORMCORE_EXPORT LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                          LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                          FILETIME* lpftLastWriteTime);
PLATFORMCORE_EXPORT LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
PLATFORMCORE_EXPORT LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                             LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                             LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                             LPDWORD lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime);

inline constexpr auto& RegOpenKeyEx = RegOpenKeyExW;
inline constexpr auto& RegOpenKey = RegOpenKeyW;
inline constexpr auto& RegCreateKeyEx = RegCreateKeyExW;
inline constexpr auto& RegCreateKey = RegCreateKeyW;
inline constexpr auto& RegQueryValueEx = RegQueryValueExW;
inline constexpr auto& RegSetValueEx = RegSetValueExW;
inline constexpr auto& RegDeleteValue = RegDeleteValueW;
inline constexpr auto& RegDeleteKey = RegDeleteKeyW;
inline constexpr auto& RegDeleteTree = RegDeleteTreeW;
inline constexpr auto& RegEnumKeyEx = RegEnumKeyExW;
inline constexpr auto& RegEnumValue = RegEnumValueW;
inline constexpr auto& RegQueryInfoKey = RegQueryInfoKeyW;

namespace platform {

// The folder holding the hive files, as chosen from the environment at the time of the call.
PLATFORMCORE_EXPORT std::string RegistryDirectory();
// The file of a predefined root key (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT);
// empty for others.
PLATFORMCORE_EXPORT std::string RegistryHiveFile(HKEY root);
// True when the file is a complete, well-formed hive file.
PLATFORMCORE_EXPORT bool RegistryFileIsValid(const std::string& path);

}  // namespace platform
