#pragma once
// The window library's extension-module record, through which its dialogs find their templates
// and icons.

#include "platform/core/ExtensionModule.h"

#include "audio/SondrelUiExport.h"

// Initialised when the library is loaded.
extern SONDRELUI_EXPORT AFX_EXTENSION_MODULE SondrelUiDLL;
