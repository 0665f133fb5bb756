#include "Dunmere/DunmereStrings.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE DunmereDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// The library's entry: start-up and shutdown lines (debug builds), and the chain of extension
// libraries, through which the library's dialog templates are found.
const platform::ExtensionLibrary g_libraryEntry(DunmereDLL, L"Dunmere.dll Initializing.\n",
                                                L"Dunmere.dll Terminating.\n");

}  // namespace

CString DunmereLoadString(UINT id) { return platform::LoadLibraryOwnString(id); }
