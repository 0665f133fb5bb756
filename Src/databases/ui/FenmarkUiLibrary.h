#pragma once
// The library's extension-module record, through which its windows select the library's own
// resources.

#include "platform/core/ExtensionModule.h"
#include "databases/ui/FenmarkUiExport.h"

// Initialised when the library is loaded.
extern FENMARKUI_EXPORT AFX_EXTENSION_MODULE FenmarkUiDLL;
