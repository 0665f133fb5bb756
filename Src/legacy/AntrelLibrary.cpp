// Start-up and end of the library itself.

#include "platform/core/LibraryTrace.h"

namespace {

const platform::LibraryTrace g_libraryTrace(L"Antrel.DLL");

}  // namespace
