#include "command-centre/centre/PluvetStrings.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"

CString PluvetLoadString(unsigned int id) {
    static HINSTANCE const module = platform::ModuleFromAddress(reinterpret_cast<void const*>(&PluvetLoadString));
    CLibMgr strings(module);
    return strings.HasString(id) ? strings.LoadStringW(id) : CString();
}

void PluvetFormatString(CString& out, unsigned int id, wchar_t const* argument) {
    out = PluvetLoadString(id);
    out.Replace(L"%1", argument != nullptr ? argument : L"");
}
