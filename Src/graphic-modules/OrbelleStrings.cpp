/*
 * Forwards text lookups and placeholder replacement to the platform's library-string functions,
 * keeping no state.
 */
#include "graphic-modules/OrbelleStrings.h"

#include "platform/core/LibraryStrings.h"

CString OrbelleLoadString(unsigned int id) { return platform::LoadLibraryOwnString(id); }

CString OrbelleOrLibraryString(unsigned int id) { return platform::LoadLibraryString(id); }

CString OrbelleFormatString(unsigned int id, wchar_t const* a1) {
    return platform::FormatLibraryString(platform::ThisLibrary(), id, {a1});
}

CString OrbelleFormatString2(unsigned int id, wchar_t const* a1, wchar_t const* a2) {
    return platform::FormatLibraryString(platform::ThisLibrary(), id, {a1, a2});
}

// The text is complete before out is assigned, so a1 may point into the old contents of out.
void OrbelleFormatStringInto(CString& out, unsigned int id, wchar_t const* a1) { out = OrbelleFormatString(id, a1); }
