#pragma once
// The window library's extension-module record, through which its dialogs find their templates.

#include "io-backends/ui/IoBackendsUiExport.h"

#include "platform/core/ExtensionModule.h"

// Initialised when the library is loaded.
extern IOBACKENDSUI_EXPORT AFX_EXTENSION_MODULE IoBackendsUiDLL;
