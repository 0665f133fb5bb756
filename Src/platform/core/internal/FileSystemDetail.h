#pragma once
// Helpers shared by the file classes and the file-system functions; not for use outside the
// platform core.

#include "platform/core/Time.h"
#include "platform/core/WinTypes.h"

#include <sys/stat.h>

#include <ctime>
#include <string>

namespace platform {

// The folder holding a path ("." for a bare name).
std::string ParentFolder(const std::string& path);
bool IsFolder(const std::string& path);
// The Windows code for an errno value from an operation on path: ENOENT becomes
// ERROR_PATH_NOT_FOUND when the folder on the way is missing, else ERROR_FILE_NOT_FOUND.
DWORD ErrorForPath(int err, const std::string& path);
DWORD SetLastErrorForPath(int err, const std::string& path);
// Read-only means no write permission for the owner.
bool IsReadOnlyFile(const struct stat& st);
FILETIME FileTimeFromTimespec(const timespec& ts);
DWORD AttributesFromStat(const std::string& path, const struct stat& st);

}  // namespace platform
