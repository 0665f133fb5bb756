#pragma once
// The library's extension-module record, through which its windows select the library's own
// resources.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "Dunmere/DunmereExport.h"

// Initialised when the library is loaded.
extern DUNMERE_EXPORT AFX_EXTENSION_MODULE DunmereDLL;

// The library's module, the one its string table is registered under; unlike the record's
// handle it stays right in a program that holds a copy of the record.
DUNMERE_EXPORT HINSTANCE DunmereInstance();

// A text of the library's string table in the user-interface language, whatever resources the
// host has selected; empty when the table has none under the id.
DUNMERE_EXPORT CString DunmereLoadString(UINT id);
