#include "evaluation/VerdanStrings.h"

#include "platform/core/LibraryStrings.h"

CString VerdanFormatString(UINT id, wchar_t const* argument) { return platform::FormatLibraryString(id, {argument}); }

CString VerdanFormatString2(UINT id, wchar_t const* argument1, wchar_t const* argument2) {
    return platform::FormatLibraryString(id, {argument1, argument2});
}
