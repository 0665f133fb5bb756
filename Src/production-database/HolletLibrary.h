#pragma once
// The library's extension-module record and the texts of its string table.

#include "platform/core/CString.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "production-database/HolletExport.h"

#include <initializer_list>

// Initialised when the library is loaded.
extern HOLLET_EXPORT AFX_EXTENSION_MODULE HolletDLL;

// The text in the current user-interface language; empty when the id is not in the table.
HOLLET_EXPORT CString HolletLoadString(UINT id);
// The text with %1, %2 ... replaced by the arguments in order.
HOLLET_EXPORT CString HolletFormatString(UINT id, std::initializer_list<const wchar_t*> arguments);
