// The library's start-up and end.

#include "Sibrant/SibrantLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE SibrantDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries.
const platform::ExtensionLibrary g_libraryStart(SibrantDLL, L"Sibrant.DLL Initializing...\n",
                                                L"Sibrant.DLL Terminating.\n");

}  // namespace

HINSTANCE SibrantInstance() { return platform::ThisLibrary(); }
