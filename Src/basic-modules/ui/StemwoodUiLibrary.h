#pragma once
// The window library's extension-module record, through which its dialogs find their templates.

#include "platform/core/ExtensionModule.h"

#include "basic-modules/StemwoodUiExport.h"

// Initialised when the library is loaded.
extern STEMWOODUI_EXPORT AFX_EXTENSION_MODULE StemwoodUiDLL;
