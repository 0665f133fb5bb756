// The library's start-up and end.

#include "archive-presentation/PellionLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE PellionDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's resources and classes are found.
const platform::ExtensionLibrary g_libraryLifetime(PellionDLL, L"Pellion.DLL Initializing!\n",
                                                   L"Pellion.DLL Terminating!\n");

}  // namespace
