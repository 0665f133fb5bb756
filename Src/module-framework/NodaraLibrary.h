#pragma once
// The framework library's extension-module record: it links the library into the chain of
// extension libraries. The library has no dialogs; those of the framework, and their templates,
// are NodaraUi's (NodaraUiDll.h).

#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "module-framework/NodaraExport.h"

// Initialised when the library is loaded.
extern NODARA_EXPORT AFX_EXTENSION_MODULE NodaraDLL;

// The library's module, the one its string table is registered under; unlike the record's
// handle it stays right in a program that holds a copy of the record.
NODARA_EXPORT HINSTANCE NodaraInstance();
