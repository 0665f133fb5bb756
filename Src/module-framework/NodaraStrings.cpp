/*
 * Fetches the framework's texts by id through the platform's library strings, plain or with one to
 * four arguments filled in.
 */
#include "module-framework/NodaraStrings.h"

#include "platform/core/LibraryStrings.h"

CString NodaraLoadString(unsigned int id) { return platform::LoadLibraryString(id); }

// Null arguments are inserted as nothing.
CString NodaraFormatString(unsigned int id, wchar_t const* a1) { return platform::FormatLibraryString(id, {a1}); }

// The position in the braces decides the number: a1 replaces %1 and a2 replaces %2, wherever the
// text places them.
CString NodaraFormatString2(unsigned int id, wchar_t const* a1, wchar_t const* a2) {
    return platform::FormatLibraryString(id, {a1, a2});
}

CString NodaraFormatString3(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3) {
    return platform::FormatLibraryString(id, {a1, a2, a3});
}

CString NodaraFormatString4(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3,
                            wchar_t const* a4) {
    return platform::FormatLibraryString(id, {a1, a2, a3, a4});
}
