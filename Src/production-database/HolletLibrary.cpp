#include "production-database/HolletLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE HolletDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so that the library's texts are found by number.
const platform::ExtensionLibrary g_libraryEntry(HolletDLL, L"Hollet.dll Initializing.\n", L"Hollet.dll Terminating.\n");

}  // namespace

CString HolletLoadString(UINT id) { return platform::LoadLibraryOwnString(id); }
