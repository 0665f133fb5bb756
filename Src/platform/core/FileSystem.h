#pragma once
// The Win32 file-system functions the system calls, with Windows return conventions: failures
// return FALSE / 0 / INVALID_FILE_ATTRIBUTES and set the Windows error code (GetLastError).
// Paths accept '\' and '/' as separators; the file system sees '/'.

#include "platform/core/CString.h"
#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

#include <string>
#include "platform/core/PlatformCoreExport.h"

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x00000040;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x00000004;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

enum GET_FILEEX_INFO_LEVELS {
    GetFileExInfoStandard,
    GetFileExMaxInfoLevel
};

struct PLATFORMCORE_EXPORT WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

// Attributes: DIRECTORY for folders, READONLY when the owner may not write, HIDDEN for names
// beginning with '.', DEVICE for anything but files and folders, NORMAL when none applies.
PLATFORMCORE_EXPORT DWORD GetFileAttributesW(LPCWSTR lpFileName);
PLATFORMCORE_EXPORT BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                              LPVOID lpFileInformation);
// Only the read-only bit has an effect (it clears or sets the write permissions).
PLATFORMCORE_EXPORT BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);

PLATFORMCORE_EXPORT BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
// Fails with ERROR_ALREADY_EXISTS when the destination exists; files move across file systems.
PLATFORMCORE_EXPORT BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
PLATFORMCORE_EXPORT BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
PLATFORMCORE_EXPORT BOOL DeleteFileW(LPCWSTR lpFileName);
PLATFORMCORE_EXPORT BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
PLATFORMCORE_EXPORT BOOL RemoveDirectoryW(LPCWSTR lpPathName);

// The temporary folder ($TMPDIR or /tmp) with a trailing '/'. Returns the length without the
// terminator, or the size needed (with terminator) when the buffer is too small.
PLATFORMCORE_EXPORT DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
// path + up to 3 prefix characters + 4 hex digits + ".TMP". With uUnique 0 a free number is
// chosen and the empty file created; otherwise the name is only built. Returns the number, 0 on
// failure. lpTempFileName needs room for MAX_PATH characters.
PLATFORMCORE_EXPORT UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique,
                                          LPWSTR lpTempFileName);

PLATFORMCORE_EXPORT BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, ULARGE_INTEGER* lpFreeBytesAvailableToCaller,
                                             ULARGE_INTEGER* lpTotalNumberOfBytes,
                                             ULARGE_INTEGER* lpTotalNumberOfFreeBytes);

// The folder the file system holding lpszFileName is mounted on, with a trailing '/': the
// nearest existing folder on the path counts, so the path itself need not exist. A relative
// path is taken from the current folder. FALSE with ERROR_FILENAME_EXCED_RANGE when the buffer
// is too small.
PLATFORMCORE_EXPORT BOOL GetVolumePathNameW(LPCWSTR lpszFileName, LPWSTR lpszVolumePathName, DWORD cchBufferLength);

PLATFORMCORE_EXPORT DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
PLATFORMCORE_EXPORT BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
// Absolute form of a path with "." and ".." resolved textually, '/' as separator. Length rules
// as GetTempPathW; lpFilePart (when given) points to the last element.
PLATFORMCORE_EXPORT DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer,
                                           LPWSTR* lpFilePart);
// Paths have no short forms here: both copy the path (the file must exist).
PLATFORMCORE_EXPORT DWORD GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer);
PLATFORMCORE_EXPORT DWORD GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer);

inline constexpr auto& GetFileAttributes = GetFileAttributesW;
inline constexpr auto& GetFileAttributesEx = GetFileAttributesExW;
inline constexpr auto& SetFileAttributes = SetFileAttributesW;
inline constexpr auto& CopyFile = CopyFileW;
inline constexpr auto& MoveFile = MoveFileW;
inline constexpr auto& MoveFileEx = MoveFileExW;
inline constexpr auto& DeleteFile = DeleteFileW;
inline constexpr auto& CreateDirectory = CreateDirectoryW;
inline constexpr auto& RemoveDirectory = RemoveDirectoryW;
inline constexpr auto& GetTempPath = GetTempPathW;
inline constexpr auto& GetTempFileName = GetTempFileNameW;
inline constexpr auto& GetDiskFreeSpaceEx = GetDiskFreeSpaceExW;
inline constexpr auto& GetVolumePathName = GetVolumePathNameW;
inline constexpr auto& GetCurrentDirectory = GetCurrentDirectoryW;
inline constexpr auto& SetCurrentDirectory = SetCurrentDirectoryW;
inline constexpr auto& GetFullPathName = GetFullPathNameW;
inline constexpr auto& GetLongPathName = GetLongPathNameW;
inline constexpr auto& GetShortPathName = GetShortPathNameW;

namespace platform {

// The path as the file system takes it: UTF-8 with '/' separators.
PLATFORMCORE_EXPORT std::string NativePath(LPCWSTR path);
// A file-system path (UTF-8) as a wide string.
PLATFORMCORE_EXPORT CString FromNativePath(const std::string& path);

}  // namespace platform
