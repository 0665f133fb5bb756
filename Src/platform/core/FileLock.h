#pragma once
// A lock between processes on one stored file, held for as long as the object lives: an
// exclusive flock on "<file>.lock" beside it. The file itself is replaced by each safe write and
// so cannot carry the lock. Writers that reload, change and save a file take it around all three
// steps, so that no process saves over a change it has not seen. A process that dies releases it.

#include "platform/core/PlatformCoreExport.h"

#include <string>

namespace platform {

class PLATFORMCORE_EXPORT FileLock {
public:
    // Waits for the lock of the file (a path as the file system names it).
    explicit FileLock(const std::string& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened (a missing or read-only folder).
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform
