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
    enum class Wait {
        Yes,
        No
    };
    // Waits for the lock of the file (a path as the file system names it); with Wait::No it
    // takes the lock only when nobody holds it, and is not held otherwise.
    explicit FileLock(const std::string& file, Wait wait = Wait::Yes);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened (a missing or read-only folder), or when
    // another holder has it and the lock was not waited for.
    bool Held() const { return m_fd >= 0; }
    // The lock file, "<file>.lock".
    static std::string LockFileOf(const std::string& file) { return file + ".lock"; }

private:
    int m_fd = -1;
};

}  // namespace platform
