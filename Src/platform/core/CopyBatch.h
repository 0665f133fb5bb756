#pragma once
// A batch of file copies into folders, for copying many files at once. Each copy is written under
// a temporary name beside its target and renamed over it when complete, so a reader of the folder
// sees the old file or the whole new one, never a part; the copy keeps the source's last-write
// time. The copies reach the disc together at Sync (one sync of the file system, not one per
// file). Temporaries left by writers that died are removed once per folder and batch. Not shared
// between threads.

#include "platform/core/WinTypes.h"

#include <set>
#include <string>

#include "platform/core/PlatformCoreExport.h"

namespace platform {

class PLATFORMCORE_EXPORT CopyBatch {
public:
    // False with GetLastError set: ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND for a missing
    // source or target folder, ERROR_ACCESS_DENIED for a folder as source or a read-only or
    // folder target, ERROR_SHARING_VIOLATION for a copy onto itself, the code of the failing
    // call otherwise; the target is then as it was.
    bool Copy(LPCWSTR source, LPCWSTR target);
    // Forces the batch's copies to disc; false with GetLastError set.
    bool Sync();

private:
    std::set<std::string> m_cleaned;
    std::set<std::string> m_written;
};

}  // namespace platform
