#include "plc-port/PlexoStrings.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"

CString PlexoLoadString(unsigned int id) {
    static HINSTANCE const module = platform::ModuleFromAddress(reinterpret_cast<void const*>(&PlexoLoadString));
    CLibMgr strings(module);
    return strings.HasString(id) ? strings.LoadStringW(id) : CString();
}
