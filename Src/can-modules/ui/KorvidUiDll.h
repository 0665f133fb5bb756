#pragma once
// The window library's extension-module record, through which its dialogs find their resources.

#include "platform/core/ExtensionModule.h"

#include "can-modules/KorvidUiExport.h"

// Initialised when the library is loaded.
extern KORVIDUI_EXPORT AFX_EXTENSION_MODULE KorvidUiDLL;
