#include "Dunmere/DunmereStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

namespace {

// Start-up and shutdown lines of the library, as its entry point writes them (debug builds).
struct LibraryTrace
{
    LibraryTrace() { TRACE(L"Dunmere.dll Initializing.\n"); }
    ~LibraryTrace() { TRACE(L"Dunmere.dll Terminating.\n"); }
} g_libraryTrace;

} // namespace

CString DunmereLoadString(UINT id)
{
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&DunmereLoadString));
    CString text;
    if (!platform::LoadStringResource(module, id, text))
        text.Empty();
    return text;
}
