/*
 * Finds the binary module that contains this code by the address of one of its own functions,
 * once, and reads each text from that module's string table.
 */
#include "display-modules/PanoretStrings.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"

CString PanoretLoadString(unsigned int id) {
    static HINSTANCE const module = platform::ModuleFromAddress(reinterpret_cast<void const*>(&PanoretLoadString));
    CLibMgr strings(module);
    return strings.HasString(id) ? strings.LoadStringW(id) : CString();
}

void PanoretFormatStringInto(CString& out, unsigned int id, wchar_t const* argument) {
    out = PanoretLoadString(id);
    // A null argument removes the placeholder.
    out.Replace(L"%1", argument != nullptr ? argument : L"");
}
