/*
 * Looks a text up in the module that contains CairnelLoadString itself, found by its address once
 * and kept.
 */
#include "archive/CairnelStrings.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/DynamicLibrary.h"

CString CairnelLoadString(unsigned int id) {
    static HINSTANCE const module = platform::ModuleFromAddress(reinterpret_cast<void const*>(&CairnelLoadString));
    CLibMgr strings(module);
    return strings.HasString(id) ? strings.LoadStringW(id) : CString();
}
