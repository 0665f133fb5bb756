#pragma once
// What a window system's event loop asks of the calling thread's message queue before it paints.

#include "platform/core/PlatformCoreExport.h"

namespace platform {

// Handles the calls sent to the calling thread and dispatches its posted messages, oldest first,
// until none is left (a message that posts another sees it handled too); leaves WM_QUIT and the
// timers to the thread's loop. A window system calls it before it paints, since painting comes
// only when the queue holds nothing else. True when anything ran.
PLATFORMCORE_EXPORT bool DispatchQueuedMessages();
// Whether the calling thread's queue holds a posted message or a call sent to it (not counting
// WM_QUIT and timers, which come after painting).
PLATFORMCORE_EXPORT bool HasQueuedMessages();

}  // namespace platform
