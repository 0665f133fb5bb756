#pragma once
// The window library's extension-module record, through which its windows find their resources.

#include "platform/core/ExtensionModule.h"

#include "display-modules/PanoretUiExport.h"

// Initialised when the library is loaded.
extern PANORETUI_EXPORT AFX_EXTENSION_MODULE PanoretUiDLL;
