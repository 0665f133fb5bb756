#pragma once
// The window library's extension-module record, through which its dialogs find their templates.

#include "platform/core/ExtensionModule.h"
#include "speed-and-resampling/VarnockUiExport.h"

// Initialised when the library is loaded.
extern VARNOCKUI_EXPORT AFX_EXTENSION_MODULE VarnockUiDLL;
