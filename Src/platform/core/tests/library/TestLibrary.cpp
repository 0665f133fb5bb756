// A library the platform tests load at run time: two exported functions and a string table.

#include "platform/core/DynamicLibrary.h"

extern "C" __attribute__((visibility("default"))) int SonvaraTestAdd(int a, int b) { return a + b; }

extern "C" __attribute__((visibility("default"))) HMODULE SonvaraTestOwnModule() {
    return platform::ModuleFromAddress(reinterpret_cast<const void*>(&SonvaraTestOwnModule));
}
