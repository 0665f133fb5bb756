/*
 * Builds texts by handing the string id and a list of arguments to platform::FormatLibraryString,
 * after replacing a null argument with an empty text.
 */
#include "file-services/ScrivelStrings.h"

#include "platform/core/LibraryTrace.h"
#include "platform/core/LibraryStrings.h"

namespace {

// The trace lines of the library's load and unload.
const platform::LibraryTrace g_libraryTrace(L"Scrivel.DLL");

}  // namespace

CString ScrivelFormatString(UINT id, const wchar_t* argument) {
    return platform::FormatLibraryString(id, {argument != nullptr ? argument : L""});
}

CString ScrivelFormatString2(UINT id, const wchar_t* first, const wchar_t* second) {
    return platform::FormatLibraryString(id, {first != nullptr ? first : L"", second != nullptr ? second : L""});
}
