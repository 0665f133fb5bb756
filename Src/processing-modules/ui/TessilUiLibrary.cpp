// The window library's start-up and end.

#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE TessilUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's templates are found.
const platform::ExtensionLibrary g_tessilUiLifetime(TessilUiDLL, L"TessilUi.DLL Initializing\n",
                                                    L"TessilUi.DLL Terminating\n");

}  // namespace
