#pragma once
// The controls library's extension-module record, through which its key dialog selects the
// library's own template.

#include "platform/core/ExtensionModule.h"
#include "Dunmere/DunmereControlsExport.h"

// Initialised when the library is loaded.
extern DUNMERECONTROLS_EXPORT AFX_EXTENSION_MODULE DunmereControlsDLL;
