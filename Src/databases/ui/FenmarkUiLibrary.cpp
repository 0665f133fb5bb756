// The window library's start-up and end.

#include "databases/ui/FenmarkUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE FenmarkUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's windows find their resources.
const platform::ExtensionLibrary g_library(FenmarkUiDLL, L"FenmarkUi.dll Initializing.\n",
                                           L"FenmarkUi.dll Terminating.\n");

}  // namespace
