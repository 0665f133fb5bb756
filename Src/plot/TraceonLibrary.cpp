/*
 * Registers the library as an MFC extension module for the lifetime of one static object, and
 * reads its string resources through its own module handle, which can be had even before that
 * registration.
 */
#include "plot/TraceonLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

AFX_EXTENSION_MODULE TraceonDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

class LibraryStart {
public:
    LibraryStart() {
        TRACE(L"Traceon.DLL initialisieren ...\n");
        if (!AfxInitExtensionModule(TraceonDLL, platform::ModuleFromAddress(&TraceonDLL)))
            return;
        m_link = new CDynLinkLibrary(TraceonDLL);
    }
    ~LibraryStart() {
        TRACE(L"Traceon.DLL beendet.\n");
        // The link object goes before the module record it was built from; it is null when
        // initialisation failed, and the delete then does nothing.
        delete m_link;
        AfxTermExtensionModule(TraceonDLL);
    }
    LibraryStart(LibraryStart const&) = delete;
    LibraryStart& operator=(LibraryStart const&) = delete;

private:
    CDynLinkLibrary* m_link = nullptr;
};

LibraryStart const g_start;

}  // namespace

HINSTANCE TraceonInstance() {
    return TraceonDLL.hModule ? TraceonDLL.hModule : platform::ModuleFromAddress(&TraceonDLL);
}

CString TraceonLoadString(unsigned id) {
    CSwitchResourceDefault own(TraceonInstance());
    CString text;
    // A failed load gives an empty text, so callers get no error.
    if (!platform::LoadStringResource(TraceonInstance(), id, text))
        text.Empty();
    return text;
}

void TraceonFormatString(CString& out, unsigned id, wchar_t const* arg) {
    CSwitchResourceDefault own(TraceonInstance());
    // A null argument is formatted as an empty one.
    out = own.FormatString(id, arg ? arg : L"");
}
