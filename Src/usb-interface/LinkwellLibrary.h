#pragma once
// The library's extension-module record, through which its dialog selects the library's own
// resources.

#include "platform/core/ExtensionModule.h"
#include "usb-interface/LinkwellExport.h"

// Initialised when the library is loaded.
extern LINKWELL_EXPORT AFX_EXTENSION_MODULE LinkwellDLL;
