#pragma once
// The window library's extension-module record, through which its dialogs find their templates
// and images.

#include "platform/core/ExtensionModule.h"

#include "command-centre/PluvetUiExport.h"

// Initialised when the library is loaded.
extern PLUVETUI_EXPORT AFX_EXTENSION_MODULE PluvetUiDLL;
