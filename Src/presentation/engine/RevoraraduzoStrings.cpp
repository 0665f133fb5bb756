/*
 * Looks texts up in this library's own string table; a null text is filled in as empty.
 */
#include "presentation/engine/RevoraraduzoStrings.h"

#include "platform/core/LibraryStrings.h"

CString RevoraraduzoString(unsigned id) { return platform::LoadLibraryOwnString(id); }

CString RevoraraduzoFormat(unsigned id, wchar_t const* text) {
    return platform::FormatLibraryString(platform::ThisLibrary(), id, {text != nullptr ? text : L""});
}
