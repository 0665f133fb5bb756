#pragma once
// The library's extension-module record, through which its windows select the library's own
// resources.

#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "Dunmere/DunmereExport.h"

// Initialised when the library is loaded.
extern DUNMERE_EXPORT AFX_EXTENSION_MODULE DunmereDLL;

// The library's module, the one its string table is registered under; unlike the record's
// handle it stays right in a program that holds a copy of the record.
DUNMERE_EXPORT HINSTANCE DunmereInstance();
