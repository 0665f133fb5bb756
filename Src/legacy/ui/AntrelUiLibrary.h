#pragma once
// The window library's extension-module record, through which its windows find their menu and
// pictures.

#include "legacy/ui/AntrelUiExport.h"

#include "platform/core/ExtensionModule.h"

// Initialised when the library is loaded.
extern ANTRELUI_EXPORT AFX_EXTENSION_MODULE AntrelUiDLL;
