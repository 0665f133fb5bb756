#include "result-views/ui/RavelinLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE RavelinDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_start(RavelinDLL, L"Ravelin.DLL initialisieren ...\n", L"Ravelin.DLL beendet.\n");

}  // namespace

HINSTANCE RavelinInstance() { return RavelinDLL.hModule ? RavelinDLL.hModule : platform::ThisLibrary(); }

CString RavelinFormatString(UINT id, const wchar_t* argument) {
    CString text = platform::LoadLibraryOwnString(id);
    const int numbered = text.Find(L"%1");
    if (numbered >= 0)
        return text.Left(numbered) + argument + text.Mid(numbered + 2);
    const int field = text.Find(L"%s");
    if (field >= 0)
        return text.Left(field) + argument + text.Mid(field + 2);
    return text;
}
