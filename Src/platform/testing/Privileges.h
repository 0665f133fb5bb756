#pragma once
// Gives up, in the calling process, the right to raise a thread's scheduling priority: the
// CAP_SYS_NICE capability (effective and permitted) and any RLIMIT_NICE headroom. For child
// processes of tests (RunInChild): the change cannot be undone.

#include "platform/testing/PlatformTestingExport.h"

namespace platform::testing {

// False when the capability could not be dropped or the limit not set.
PLATFORMTESTING_EXPORT bool GiveUpRaisingPriorities();

}  // namespace platform::testing
