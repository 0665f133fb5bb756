// The library's start-up and end.

#include "Dunmere/DunmereLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE DunmereDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, through which the library's dialog templates are
// found.
const platform::ExtensionLibrary g_libraryEntry(DunmereDLL, L"Dunmere.dll Initializing.\n",
                                                L"Dunmere.dll Terminating.\n");

}  // namespace

HINSTANCE DunmereInstance() { return platform::ThisLibrary(); }

CString DunmereLoadString(UINT id) { return platform::LoadLibraryOwnString(DunmereInstance(), id); }
