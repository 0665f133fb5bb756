// The controls library's start-up and end.

#include "Dunmere/ui/DunmereControlsLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE DunmereControlsDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's dialog template is found.
const platform::ExtensionLibrary g_dunmereControlsLifetime(DunmereControlsDLL, L"DunmereControls.dll Initializing.\n",
                                                           L"DunmereControls.dll Terminating.\n");

}  // namespace
