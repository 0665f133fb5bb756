// A library the platform tests load at run time: exported functions and a string table.

#include "platform/core/DynamicLibrary.h"
#include "platform/core/LibraryStrings.h"

#include <algorithm>
#include <cwchar>

extern "C" __attribute__((visibility("default"))) int SonvaraTestAdd(int a, int b) { return a + b; }

extern "C" __attribute__((visibility("default"))) HMODULE SonvaraTestOwnModule() {
    return platform::ModuleFromAddress(reinterpret_cast<const void*>(&SonvaraTestOwnModule));
}

extern "C" __attribute__((visibility("default"))) HMODULE SonvaraTestThisLibrary() { return platform::ThisLibrary(); }

// This library's text of the id, as its own code loads it; the length copied.
extern "C" __attribute__((visibility("default"))) int SonvaraTestText(UINT id, wchar_t* buffer, int size) {
    const CString text = platform::LoadLibraryString(id);
    const int length = std::min(text.GetLength(), size - 1);
    std::wmemcpy(buffer, text.GetString(), length);
    buffer[length] = L'\0';
    return length;
}
