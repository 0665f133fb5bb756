/*
 * Registers Traceon as an extension library and serves its module handle and its own string table.
 */
#include "plot/ui/TraceonLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE TraceonDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_start(TraceonDLL, L"Traceon.DLL initialisieren ...\n", L"Traceon.DLL beendet.\n");

}  // namespace

// The platform supplies the handle while TraceonDLL holds none.
HINSTANCE TraceonInstance() { return TraceonDLL.hModule ? TraceonDLL.hModule : platform::ThisLibrary(); }

CString TraceonLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

// A null arg counts as empty text.
void TraceonFormatString(CString& out, unsigned id, wchar_t const* arg) {
    out = platform::FormatLibraryString(id, {arg ? arg : L""});
}
