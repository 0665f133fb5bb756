#include "module-framework/NodaraStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

namespace {

HINSTANCE NodaraModule() {
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&NodaraLoadString));
    return module;
}

// Makes this library's resources current for the lifetime of the object.
class OwnResources {
public:
    OwnResources() : m_saved(AfxGetResourceHandle()) { AfxSetResourceHandle(NodaraModule()); }
    ~OwnResources() { AfxSetResourceHandle(m_saved); }
    OwnResources(const OwnResources&) = delete;
    OwnResources& operator=(const OwnResources&) = delete;

private:
    HINSTANCE m_saved;
};

CString Format(unsigned int id, wchar_t const* const* arguments, int count) {
    OwnResources own;
    CString format;
    format.LoadString(id);
    wchar_t const* safe[4];
    for (int i = 0; i < count; ++i)
        safe[i] = arguments[i] != nullptr ? arguments[i] : L"";
    CString text;
    AfxFormatStrings(text, format, safe, count);
    return text;
}

}  // namespace

CString NodaraLoadString(unsigned int id) {
    OwnResources own;
    CString text;
    text.LoadString(id);
    return text;
}

CString NodaraFormatString(unsigned int id, wchar_t const* a1) {
    wchar_t const* arguments[] = {a1};
    return Format(id, arguments, 1);
}

CString NodaraFormatString2(unsigned int id, wchar_t const* a1, wchar_t const* a2) {
    wchar_t const* arguments[] = {a1, a2};
    return Format(id, arguments, 2);
}

CString NodaraFormatString3(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3) {
    wchar_t const* arguments[] = {a1, a2, a3};
    return Format(id, arguments, 3);
}

CString NodaraFormatString4(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3,
                            wchar_t const* a4) {
    wchar_t const* arguments[] = {a1, a2, a3, a4};
    return Format(id, arguments, 4);
}
