#pragma once
// The library's extension-module record, through which its windows select the library's own
// resources.

#include "platform/core/ExtensionModule.h"
#include "archive/CairnelExport.h"

// Initialised when the library is loaded.
extern CAIRNEL_EXPORT AFX_EXTENSION_MODULE CairnelDLL;
