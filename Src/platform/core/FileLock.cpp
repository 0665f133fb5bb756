/*
 * Holds an exclusive flock through one descriptor from constructor to destructor; a failed open or
 * flock leaves the descriptor at -1.
 */
#include "platform/core/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FileLock::FileLock(const std::string& file, Wait wait) {
    m_fd = open(LockFileOf(file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return;
    // A signal may interrupt the wait, so EINTR tries again.
    while (flock(m_fd, wait == Wait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FileLock::~FileLock() {
    if (m_fd >= 0)
        close(m_fd);  // releases the lock
}

}  // namespace platform
