#pragma once
// The window library's extension-module record, through which its pages find their templates
// and texts.

#include "platform/core/ExtensionModule.h"

#include "archive-presentation/PellionUiExport.h"

// Initialised when the library is loaded.
extern PELLIONUI_EXPORT AFX_EXTENSION_MODULE PellionUiDLL;
