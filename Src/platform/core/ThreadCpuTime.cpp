#include "platform/core/ThreadCpuTime.h"

#include <ctime>

namespace platform {

namespace {

// The kernel's CPU clock of one thread, as pthread_getcpuclockid forms it from the thread's
// kernel id: the inverted id shifted by three, with the per-thread flag (4) and the scheduler
// clock (2). Thread ids here are kernel ids, so no pthread handle is needed.
clockid_t ThreadClock(DWORD threadId) { return static_cast<clockid_t>((~static_cast<clockid_t>(threadId) << 3) | 6); }

}  // namespace

bool GetThreadCpuTime(DWORD threadId, ULONGLONG* time100ns) {
    if (threadId == 0 || time100ns == nullptr)
        return false;
    timespec used{};
    if (::clock_gettime(ThreadClock(threadId), &used) != 0)
        return false;
    *time100ns = static_cast<ULONGLONG>(used.tv_sec) * 10000000ull + static_cast<ULONGLONG>(used.tv_nsec) / 100u;
    return true;
}

}  // namespace platform
