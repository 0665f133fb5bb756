/*
 * Ties the extension module's start and end to a static object and reads the library's own string
 * resources. `LibraryStart` runs when the library loads and records the instance handle; the
 * string functions reach their resources through `RavelinInstance`.
 */
#include "result-views/RavelinLibrary.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

AFX_EXTENSION_MODULE RavelinDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

HINSTANCE g_instance = nullptr;

class LibraryStart {
public:
    LibraryStart() {
        TRACE(L"Ravelin.DLL initialisieren ...\n");
        if (!AfxInitExtensionModule(RavelinDLL, platform::ModuleFromAddress(&RavelinDLL)))
            return;
        m_link = new CDynLinkLibrary(RavelinDLL);
        g_instance = RavelinDLL.hModule;
    }
    ~LibraryStart() {
        TRACE(L"Ravelin.DLL beendet.\n");
        delete m_link;
        AfxTermExtensionModule(RavelinDLL);
    }
    LibraryStart(const LibraryStart&) = delete;
    LibraryStart& operator=(const LibraryStart&) = delete;

private:
    CDynLinkLibrary* m_link = nullptr;
};

const LibraryStart g_start;

}  // namespace

// The fallback serves callers that run before `g_start` is built and the case where module
// initialisation failed: the address of a variable in this library identifies its module.
HINSTANCE RavelinInstance() { return g_instance ? g_instance : platform::ModuleFromAddress(&RavelinDLL); }

CString RavelinLoadString(UINT id) {
    CSwitchResourceDefault own(RavelinInstance());
    CString text;
    if (!platform::LoadStringResource(RavelinInstance(), id, text))
        text.Empty();
    return text;
}

// Puts the argument in place of the first "%1", or of the first "%s" if there is no "%1"; later
// placeholders stay. With "Datei %1 fehlt" the match is at 6, so Left(6) and Mid(8) surround the
// argument.
CString RavelinFormatString(UINT id, const wchar_t* argument) {
    CString text = RavelinLoadString(id);
    const int numbered = text.Find(L"%1");
    if (numbered >= 0)
        return text.Left(numbered) + argument + text.Mid(numbered + 2);
    const int field = text.Find(L"%s");
    if (field >= 0)
        return text.Left(field) + argument + text.Mid(field + 2);
    return text;
}
