#include "evaluation/VerdanStrings.h"

#include "platform/core/LibraryStrings.h"

CString VerdanLoadString(UINT id) { return platform::LoadLibraryString(id); }

bool VerdanLoadStringInto(CString& text, UINT id) {
    return platform::LoadLibraryString(platform::ThisLibrary(), id, text);
}

CString VerdanFormatString(UINT id, wchar_t const* argument) { return platform::FormatLibraryString(id, {argument}); }

CString VerdanFormatString2(UINT id, wchar_t const* argument1, wchar_t const* argument2) {
    return platform::FormatLibraryString(id, {argument1, argument2});
}
