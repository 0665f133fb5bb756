// The window library's start-up and end.

#include "archive/ui/CairnelUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE CairnelUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's dialogs find their templates.
const platform::ExtensionLibrary g_cairnelUiLifetime(CairnelUiDLL, L"CairnelUi.DLL Initializing\n",
                                                     L"CairnelUi.DLL Terminating\n");

}  // namespace
