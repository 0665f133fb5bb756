#pragma once
// The library's extension-module record, through which its windows select the library's own
// resources.

#include "platform/core/ExtensionModule.h"
#include "plc-port/PlexoExport.h"

// Initialised when the library is loaded.
extern PLEXO_EXPORT AFX_EXTENSION_MODULE PlexoDLL;
