#pragma once
// Opens a folder, a file or an address with the desktop's default handler (xdg-open, started
// with its argument as one array element: nothing of the target is read by a shell). Without a
// display the request is only reported.

#include "platform/core/CString.h"

#include <functional>
#include "main-application/SonvaraMainExport.h"

namespace shell_open {

// True when the handler was started (or, without a display, reported).
SONVARAMAIN_EXPORT bool Open(const CString& target);
// For tests: receives the targets instead of the desktop.
SONVARAMAIN_EXPORT void SetOpener(std::function<bool(const CString& target)> opener);

}  // namespace shell_open
