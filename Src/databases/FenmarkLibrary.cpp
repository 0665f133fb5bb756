#include "databases/FenmarkLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE FenmarkDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so that the library's texts are found by number.
const platform::ExtensionLibrary g_libraryEntry(FenmarkDLL, L"Fenmark.dll Initializing.\n",
                                                L"Fenmark.dll Terminating.\n");

}  // namespace

CString FenmarkLoadString(UINT id) { return platform::LoadLibraryOwnString(id); }
