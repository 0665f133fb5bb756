#pragma once
// The scheduling priority of the calling thread as the kernel keeps it: a Windows thread
// priority becomes the thread's nice value (setpriority on its thread id) and is recorded for
// GetThreadPriority as well. Raising a thread above nice 0 needs CAP_SYS_NICE (or a
// RLIMIT_NICE that allows it); without it the call fails and nothing changes.

#include "platform/core/CString.h"
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// The nice value of a priority: 15 -> -20, 2 -> -10, 1 -> -5, 0 -> 0, -1 -> 5, -2 -> 10,
// -15 -> 19; false for any other priority.
PLATFORMCORE_EXPORT bool NiceOfThreadPriority(int priority, int& nice);
// The priority whose nice value lies nearest to `nice` (the lower priority on a tie).
PLATFORMCORE_EXPORT int ThreadPriorityOfNice(int nice);

// The calling thread's priority read from its nice value.
PLATFORMCORE_EXPORT int CurrentThreadSchedulingPriority();
// Applies a priority to the calling thread; false with the system's reason in `error` when the
// priority is unknown or the kernel refuses it.
PLATFORMCORE_EXPORT bool SetCurrentThreadSchedulingPriority(int priority, CString& error);

}  // namespace platform
