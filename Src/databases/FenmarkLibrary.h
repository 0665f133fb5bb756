#pragma once
// The library's extension-module record and the texts of its string table.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "databases/FenmarkExport.h"

// Initialised when the library is loaded.
extern FENMARK_EXPORT AFX_EXTENSION_MODULE FenmarkDLL;

// The text in the current user-interface language; empty when the id is not in the table.
FENMARK_EXPORT CString FenmarkLoadString(UINT id);
