// The library's start-up and end.

#include "evaluation/VerdanLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE VerdanDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries.
const platform::ExtensionLibrary g_verdanLibraryStart(VerdanDLL, L"Verdan.DLL Initializing!\n",
                                                      L"Verdan.DLL Terminating!\n");

}  // namespace

HINSTANCE VerdanInstance() { return platform::ThisLibrary(); }
