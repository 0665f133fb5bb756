#pragma once
// The window library's extension-module record, through which its dialogs find their templates.

#include "platform/core/ExtensionModule.h"
#include "plc-port/PlexoUiExport.h"

// Initialised when the library is loaded.
extern PLEXOUI_EXPORT AFX_EXTENSION_MODULE PlexoUiDLL;
