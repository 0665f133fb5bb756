#pragma once
// The library's start-up and its texts: Traceon joins the chain of extension libraries when it
// is loaded, so that its run-time classes and resources are found; every text it loads by number
// comes from its own string table, whatever resource module the caller has selected.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "plot/TraceonExport.h"

extern TRACEON_EXPORT AFX_EXTENSION_MODULE TraceonDLL;

// The library's own module handle.
TRACEON_EXPORT HINSTANCE TraceonInstance();

// Text number `id` of the library's string table (empty when there is none).
TRACEON_EXPORT CString TraceonLoadString(unsigned id);

// `out` receives text number `id` with its placeholder "%1" replaced by `arg`.
TRACEON_EXPORT void TraceonFormatString(CString& out, unsigned id, wchar_t const* arg);
