#pragma once
// File-system operations on paths and wildcard patterns: existence tests, folder creation,
// copying, moving, swapping and deleting by pattern, housekeeping of a folder by file count or
// total size, file properties, free disk space and write permission. Failures are results
// (false, 0, time 0); nothing throws.

#include "platform/core/Collections.h"
#include "platform/core/File.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <list>
#include "file-services/ScrivelExport.h"

namespace FileIO {

// True when the system finds an entry for the name (wildcards allowed, folders count); a
// trailing separator finds nothing.
SCRIVEL_EXPORT bool FileExists(const wchar_t* name);
// FileExists of the path with one trailing separator removed.
SCRIVEL_EXPORT bool FolderExists(const wchar_t* path);

// Size in bytes, last write and creation time, read-only attribute; 0, time 0 or false when
// the file's status cannot be read.
SCRIVEL_EXPORT uint64_t GetFileSize(const wchar_t* file);
SCRIVEL_EXPORT CTime GetFileTime(const wchar_t* file);
SCRIVEL_EXPORT CTime GetFileCTime(const wchar_t* file);
SCRIVEL_EXPORT bool GetFileReadOnly(const wchar_t* file);
// Sum of the sizes of the matching regular files, each in whole KiB, in whole MiB.
SCRIVEL_EXPORT uint32_t GetFolderFileSize(const wchar_t* pattern);

// True when a probe file can be created, opened exclusively and deleted in the folder.
SCRIVEL_EXPORT bool CheckWritePermission(const wchar_t* folder);
// True when the volume of the path's folder has at least neededMiB free for the caller;
// freeMiB (when given) receives the free space (0 when the system cannot tell).
SCRIVEL_EXPORT bool CheckDiskSpace(const wchar_t* path, unsigned int neededMiB, unsigned int* freeMiB);

// Creates the one folder when the name does not exist (non-zero on success); for an existing
// name non-zero when it is a folder, 0 when it is a file.
SCRIVEL_EXPORT int ensureDirectory(const wchar_t* folder);
// CreateFolderRelative without a base.
SCRIVEL_EXPORT bool CreateFolder(const CString& folder);
// Creates the folder and every missing parent, below the existing base folder when one is
// given; the part below the base (or the root) is made safe with sanitizeFilePath.
SCRIVEL_EXPORT bool CreateFolderRelative(const wchar_t* base, const wchar_t* folder);

// Every match is copied to destination + name, overwriting; the destination is used as given.
// A match that cannot be handled ends the operation with false (for copying and deleting, a
// folder among the matches does); no match is true.
SCRIVEL_EXPORT bool CopyFiles(const CString& pattern, const CString& destination);
// Every match is moved to the destination folder (separator added when missing), replacing.
SCRIVEL_EXPORT bool MoveFiles(const CString& pattern, const CString& destination);
SCRIVEL_EXPORT bool DeleteFiles(const CString& pattern);
// Exchanges the file (or the matches of a pattern) with the file of the same name in the
// folder, through a temporary folder. When a step fails, the moves made so far are undone.
SCRIVEL_EXPORT bool SwapFiles(const CString& file, const CString& folder);

// Fills the list with the full paths of the regular files matching the pattern in the folder
// and all its subfolders (depth first) whose size is at least minSize; returns their number.
SCRIVEL_EXPORT unsigned int CollectAllFiles(CStringList& files, const CString& folder, const CString& pattern,
                                            uint64_t minSize);
SCRIVEL_EXPORT unsigned int CollectAllFiles(std::list<CString>& files, const CString& folder, const CString& pattern,
                                            uint64_t minSize);

// Deletes the oldest matches so that fewer than maxCount remain (room for one more); a file
// named keepName is neither counted nor deleted. Failed deletions are counted in failures; the
// first fills error. Returns the number deleted.
SCRIVEL_EXPORT unsigned int DeleteOldFilesCount(const CString& pattern, unsigned int maxCount, const wchar_t* keepName,
                                                unsigned int* failures, CFileException* error);
// Deletes the oldest matches (never keepName, which still counts) until the total of the
// matches is at most maxMiB MiB.
SCRIVEL_EXPORT unsigned int DeleteOldFilesSize(const CString& pattern, int64_t maxMiB, const wchar_t* keepName,
                                               unsigned int* failures, CFileException* error);
// DeleteOldFilesSize with the files counted to the byte and the limit in bytes.
SCRIVEL_EXPORT unsigned int DeleteOldFilesBytes(const CString& pattern, int64_t maxBytes, const wchar_t* keepName,
                                                unsigned int* failures, CFileException* error);
// Deletes every match (but keepName) of at most maxBytes bytes.
SCRIVEL_EXPORT unsigned int DeleteSmallFiles(const CString& pattern, uint64_t maxBytes, const wchar_t* keepName,
                                             unsigned int* failures, CFileException* error);

}  // namespace FileIO
