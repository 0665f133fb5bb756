#pragma once
// The window library's extension-module record, through which its dialogs find their templates
// and texts.

#include "production-database/ui/HolletUiExport.h"

#include "platform/core/ExtensionModule.h"

// Initialised when the library is loaded.
extern HOLLETUI_EXPORT AFX_EXTENSION_MODULE HolletUiDLL;
