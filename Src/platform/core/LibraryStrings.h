#pragma once
// "Text N of this library's string table", for every library with a string table
// (sonvara_string_table).

#include "platform/core/CString.h"
#include "platform/core/Resources.h"
#include "platform/core/WinTypes.h"

#include <initializer_list>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// A library's own texts: its table first, then the usual search (the current resource module,
// then the loaded libraries); empty (false) when none has the id. The process-wide resource
// module is only read, never switched, so any thread may load texts at any time.
PLATFORMCORE_EXPORT bool LoadLibraryString(HINSTANCE library, UINT id, CStringW& out);
PLATFORMCORE_EXPORT CString LoadLibraryString(HINSTANCE library, UINT id);
// The library's own table only: empty when it has no text for the id, whatever others have.
PLATFORMCORE_EXPORT CString LoadLibraryOwnString(HINSTANCE library, UINT id);
// That text with "%1" ... "%9" replaced by the arguments (a null argument by nothing); empty
// when no table has the id.
PLATFORMCORE_EXPORT CString FormatLibraryString(HINSTANCE library, UINT id,
                                                std::initializer_list<const wchar_t*> arguments);

// The module of the library (or program) the calling code is part of. Defined in every library
// with a string table by the code sonvara_string_table generates; hidden, so each library
// answers its own module.
[[gnu::visibility("hidden")]] HINSTANCE ThisLibrary();
inline CString LoadLibraryString(UINT id) { return LoadLibraryString(ThisLibrary(), id); }
inline CString LoadLibraryOwnString(UINT id) { return LoadLibraryOwnString(ThisLibrary(), id); }
inline CString FormatLibraryString(UINT id, std::initializer_list<const wchar_t*> arguments) {
    return FormatLibraryString(ThisLibrary(), id, arguments);
}

}  // namespace platform
