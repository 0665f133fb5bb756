#pragma once
// The window library's extension-module record, through which its dialogs, menus and pictures
// select the library's own templates.

#include "platform/core/ExtensionModule.h"
#include "module-framework/NodaraUiExport.h"

// Initialised when the library is loaded.
extern NODARAUI_EXPORT AFX_EXTENSION_MODULE NodaraUiDLL;
