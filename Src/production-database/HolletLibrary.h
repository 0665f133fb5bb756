#pragma once
// The library's extension-module record and the texts of its string table.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "production-database/HolletExport.h"

// Initialised when the library is loaded.
extern HOLLET_EXPORT AFX_EXTENSION_MODULE HolletDLL;

// The text in the current user-interface language; empty when the id is not in the table.
HOLLET_EXPORT CString HolletLoadString(UINT id);
