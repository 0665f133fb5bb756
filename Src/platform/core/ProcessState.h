#pragma once
// Whether a process still runs, for owners that mark what they hold with their process id.

#include "platform/core/PlatformCoreExport.h"

namespace platform {

// True when no process of that id runs (its owner ended or crashed); false for ids that cannot
// be a process id and for a process this one may not signal.
PLATFORMCORE_EXPORT bool ProcessIsGone(long pid);

}  // namespace platform
