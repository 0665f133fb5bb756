#pragma once
// The processor time (kernel plus user) that a thread of this process has used so far, read
// from the thread's CPU clock. Any thread may ask about any other thread of the process.

#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// In 100-nanosecond units; false (time unchanged) when the id names no live thread of this
// process.
PLATFORMCORE_EXPORT bool GetThreadCpuTime(DWORD threadId, ULONGLONG* time100ns);

}  // namespace platform
