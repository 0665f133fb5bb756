#pragma once
// The framework library's extension-module record, through which its dialogs select the
// library's own templates.

#include "platform/core/ExtensionModule.h"
#include "module-framework/NodaraExport.h"

// Initialised when the library is loaded.
extern NODARA_EXPORT AFX_EXTENSION_MODULE NodaraDLL;
