#pragma once
// The framework library's extension-module record: it links the library into the chain of
// extension libraries. The library has no dialogs; those of the framework, and their templates,
// are NodaraUi's (NodaraUiDll.h).

#include "platform/core/ExtensionModule.h"
#include "module-framework/NodaraExport.h"

// Initialised when the library is loaded.
extern NODARA_EXPORT AFX_EXTENSION_MODULE NodaraDLL;
