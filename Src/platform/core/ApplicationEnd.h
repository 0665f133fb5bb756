#pragma once
// Work that has to be done while the window system still stands, before the program's static
// objects go: window libraries drop the windows they keep (see HookRegistration). The window
// system runs it when the application ends and, for a program that exits without ending its
// application (a test program), from an exit handler.

#include "platform/core/PlatformCoreExport.h"

#include <functional>

namespace platform {

using ApplicationEndToken = unsigned long long;

// Registers work for the application's end; the token forgets it again.
PLATFORMCORE_EXPORT ApplicationEndToken AtApplicationEnd(std::function<void()> work);
PLATFORMCORE_EXPORT void ForgetApplicationEnd(ApplicationEndToken token);
// Runs and forgets the registered work, the newest first; work registered meanwhile waits for
// the next call.
PLATFORMCORE_EXPORT void RunApplicationEnd();

}  // namespace platform
