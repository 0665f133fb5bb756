#include "Dunmere/DunmereStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

AFX_EXTENSION_MODULE DunmereDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// The library's entry: start-up and shutdown lines (debug builds), and the chain of extension
// libraries, through which the library's dialog templates are found.
class LibraryEntry {
public:
    LibraryEntry() {
        TRACE(L"Dunmere.dll Initializing.\n");
        if (AfxInitExtensionModule(DunmereDLL, platform::ModuleFromAddress(&DunmereDLL)))
            m_link = new CDynLinkLibrary(DunmereDLL);
    }
    ~LibraryEntry() {
        TRACE(L"Dunmere.dll Terminating.\n");
        delete m_link;
        AfxTermExtensionModule(DunmereDLL);
    }
    LibraryEntry(const LibraryEntry&) = delete;
    LibraryEntry& operator=(const LibraryEntry&) = delete;

private:
    CDynLinkLibrary* m_link = nullptr;
} const g_libraryEntry;

}  // namespace

CString DunmereLoadString(UINT id) {
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&DunmereLoadString));
    CString text;
    if (!platform::LoadStringResource(module, id, text))
        text.Empty();
    return text;
}
