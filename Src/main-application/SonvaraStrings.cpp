#include "main-application/SonvaraStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

HINSTANCE SonvaraModule() {
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&SonvaraLoadString));
    return module;
}

CString SonvaraLoadString(unsigned int id) {
    CStringW text;
    platform::LoadStringResource(SonvaraModule(), id, text);
    return text;
}
