#include "evaluation/VerdanStrings.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

namespace {

// The library's extension record; its start-up joins the chain of extension libraries.
AFX_EXTENSION_MODULE g_verdanModule = {FALSE, nullptr, nullptr, nullptr, nullptr};
const platform::ExtensionLibrary g_verdanLibraryStart(g_verdanModule, L"Verdan.DLL Initializing!\n",
                                                      L"Verdan.DLL Terminating!\n");

}  // namespace

CString VerdanLoadString(UINT id) { return platform::LoadLibraryString(id); }

bool VerdanLoadStringInto(CString& out, UINT id) {
    return platform::LoadLibraryString(platform::ThisLibrary(), id, out);
}

CString VerdanFormatString(UINT id, wchar_t const* argument) {
    return platform::FormatLibraryString(id, {argument});
}

CString VerdanFormatString2(UINT id, wchar_t const* argument1, wchar_t const* argument2) {
    return platform::FormatLibraryString(id, {argument1, argument2});
}
