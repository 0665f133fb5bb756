/*
 * Passes text requests on to the platform helpers, bound to this library's own string table.
 */
#include "speed-and-resampling/VarnockStrings.h"

#include "platform/core/LibraryStrings.h"

CString VarnockLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

CString VarnockFormatString(unsigned id, wchar_t const* text1) {
    return platform::FormatLibraryString(platform::ThisLibrary(), id, {text1});
}
