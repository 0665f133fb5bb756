#include "calibration/MensorStrings.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"

CString MensorLoadString(unsigned int id) {
    static HINSTANCE const module = platform::ModuleFromAddress(reinterpret_cast<void const*>(&MensorLoadString));
    CLibMgr strings(module);
    return strings.HasString(id) ? strings.LoadStringW(id) : CString();
}
