/*
 * Asks kill with signal 0, which delivers nothing, whether a process id exists.
 */
#include "platform/core/ProcessState.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/types.h>

namespace platform {

bool ProcessIsGone(long pid) {
    // Zero and negative ids would address process groups; EPERM means the process exists.
    return pid > 0 && pid <= INT_MAX && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace platform
