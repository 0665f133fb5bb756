// The window library's start-up and end.

#include "display-modules/ui/PanoretUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE PanoretUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the windows find their resources.
const platform::ExtensionLibrary g_panoretUiLifetime(PanoretUiDLL, L"PanoretUi.DLL Initializing\n",
                                                     L"PanoretUi.DLL Terminating\n");

}  // namespace
