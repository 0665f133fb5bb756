#pragma once
// SearchPathW: finds a file in a list of folders separated by ';', in their order. Names and
// folders accept '\' and '/'; a name with a drive letter or a leading separator is looked up as
// it stands. Folders named relatively count from the current folder.

#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

// Returns the length of the full path found (without the terminator), the size needed (with it)
// when the buffer is too small, or 0 with ERROR_FILE_NOT_FOUND. lpExtension is appended to a
// name that has none. lpFilePart (when given) points to the name in the buffer. Whatever exists
// under the name counts, folders too, as on Windows.
PLATFORMCORE_EXPORT DWORD SearchPathW(LPCWSTR lpPath, LPCWSTR lpFileName, LPCWSTR lpExtension, DWORD nBufferLength,
                                      LPWSTR lpBuffer, LPWSTR* lpFilePart);
inline constexpr auto& SearchPath = SearchPathW;
