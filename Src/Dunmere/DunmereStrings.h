#pragma once
// The library's entry record and the texts of its string table, whatever module the host has
// made current.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "Dunmere/DunmereExport.h"

// The library's extension-module record, initialised when the library is loaded.
extern DUNMERE_EXPORT AFX_EXTENSION_MODULE DunmereDLL;

// The text in the current user-interface language; empty when the id is not in the table. The
// host's resource handle is never switched, so any thread may call it.
DUNMERE_EXPORT CString DunmereLoadString(UINT id);
