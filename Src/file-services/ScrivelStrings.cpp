#include "file-services/ScrivelStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/LibraryTrace.h"
#include "platform/core/Resources.h"

namespace {

// The trace lines of the library's load and unload.
const platform::LibraryTrace g_libraryTrace(L"Scrivel.DLL");

HINSTANCE ScrivelModule() {
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&ScrivelLoadString));
    return module;
}

// Makes this library's resources current for the lifetime of the object.
class OwnResources {
public:
    OwnResources() : m_saved(AfxGetResourceHandle()) { AfxSetResourceHandle(ScrivelModule()); }
    ~OwnResources() { AfxSetResourceHandle(m_saved); }
    OwnResources(const OwnResources&) = delete;
    OwnResources& operator=(const OwnResources&) = delete;

private:
    HINSTANCE m_saved;
};

}  // namespace

CString ScrivelLoadString(UINT id) {
    OwnResources own;
    CString text;
    text.LoadString(id);
    return text;
}

CString ScrivelFormatString(UINT id, const wchar_t* argument) {
    OwnResources own;
    CString text;
    AfxFormatString1(text, id, argument != nullptr ? argument : L"");
    return text;
}

CString ScrivelFormatString2(UINT id, const wchar_t* first, const wchar_t* second) {
    OwnResources own;
    CString text;
    AfxFormatString2(text, id, first != nullptr ? first : L"", second != nullptr ? second : L"");
    return text;
}
