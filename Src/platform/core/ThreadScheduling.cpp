/*
 * Maps Windows thread priorities to nice values and back through one table, and applies or reads
 * them for the calling thread by its kernel id. Setting goes table first, then kernel, then the
 * recorded priority, so a refused change leaves the record as it was. Reading falls back to that
 * record when the kernel gives no value.
 */
#include "platform/core/ThreadScheduling.h"

#include "platform/core/Thread.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Level {
    int priority;
    int nice;
};

// From the lowest priority (the highest nice value) upwards.
constexpr Level kLevels[] = {{THREAD_PRIORITY_IDLE, 19},          {THREAD_PRIORITY_LOWEST, 10},
                             {THREAD_PRIORITY_BELOW_NORMAL, 5},   {THREAD_PRIORITY_NORMAL, 0},
                             {THREAD_PRIORITY_ABOVE_NORMAL, -5},  {THREAD_PRIORITY_HIGHEST, -10},
                             {THREAD_PRIORITY_TIME_CRITICAL, -20}};

id_t CallingThreadId() { return static_cast<id_t>(syscall(SYS_gettid)); }

}  // namespace

bool platform::NiceOfThreadPriority(int priority, int& nice) {
    for (Level const& level : kLevels)
        if (level.priority == priority) {
            nice = level.nice;
            return true;
        }
    return false;
}

int platform::ThreadPriorityOfNice(int nice) {
    // The strict comparison below keeps the earlier, lower priority on a tie: nice -15 is 5 away
    // from both -10 and -20 and gives THREAD_PRIORITY_HIGHEST.
    Level const* nearest = &kLevels[0];
    for (Level const& level : kLevels)
        if (std::abs(level.nice - nice) < std::abs(nearest->nice - nice))
            nearest = &level;
    return nearest->priority;
}

int platform::CurrentThreadSchedulingPriority() {
    // -1 is also a real nice value, so errno, cleared first, is what tells a failure apart.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, CallingThreadId());
    if (nice == -1 && errno != 0)
        return ::GetThreadPriority(GetCurrentThread());
    return ThreadPriorityOfNice(nice);
}

bool platform::SetCurrentThreadSchedulingPriority(int priority, CString& error) {
    int nice = 0;
    if (!NiceOfThreadPriority(priority, nice)) {
        error.Format(L"%d is no thread priority", priority);
        return false;
    }
    if (setpriority(PRIO_PROCESS, CallingThreadId(), nice) != 0) {
        // Saved before the calls below can change errno.
        const int code = errno;
        error = platform::FromUtf8(std::strerror(code));
        if (code == EACCES || code == EPERM)
            error += L" (raising a thread's priority needs CAP_SYS_NICE)";
        return false;
    }
    ::SetThreadPriority(GetCurrentThread(), priority);
    return true;
}
