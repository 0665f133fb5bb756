#include "basic-modules/StemwoodStrings.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

namespace {

HINSTANCE StemwoodModule() {
    static HINSTANCE const module = platform::ModuleFromAddress(reinterpret_cast<void const*>(&StemwoodLoadString));
    return module;
}

}  // namespace

CString StemwoodLoadString(unsigned int id) {
    CLibMgr strings(StemwoodModule());
    return strings.HasString(id) ? strings.LoadStringW(id) : CString();
}

void StemwoodFormatString(CString& out, unsigned int id, wchar_t const* text) {
    out = StemwoodLoadString(id);
    out.Replace(L"%1", text != nullptr ? text : L"");
}

void StemwoodFormatString2(CString& out, unsigned int id, wchar_t const* text1, wchar_t const* text2) {
    wchar_t const* const texts[] = {text1 != nullptr ? text1 : L"", text2 != nullptr ? text2 : L""};
    AfxFormatStrings(out, StemwoodLoadString(id), texts, 2);
}
