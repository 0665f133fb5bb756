#pragma once
// The window library's extension-module record, through which its dialog finds its template.

#include "platform/core/ExtensionModule.h"

#include "parallel-plc/PluvarUiExport.h"

// Initialised when the library is loaded.
extern PLUVARUI_EXPORT AFX_EXTENSION_MODULE PluvarUiDLL;
