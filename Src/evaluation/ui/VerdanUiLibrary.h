#pragma once
// The library's extension-module record, through which its windows select the library's own
// resources.

#include "platform/core/ExtensionModule.h"
#include "evaluation/VerdanUiExport.h"

// Initialised when the library is loaded.
extern VERDANUI_EXPORT AFX_EXTENSION_MODULE VerdanUiDLL;
