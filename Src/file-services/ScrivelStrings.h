#pragma once
// Texts of this library's own string table (then of the resource search), whatever module is
// current and from any thread; unknown ids give an empty text.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "file-services/ScrivelExport.h"

// The text with "%1" (and "%2") replaced by the arguments.
SCRIVEL_EXPORT CString ScrivelFormatString(UINT id, const wchar_t* argument);
SCRIVEL_EXPORT CString ScrivelFormatString2(UINT id, const wchar_t* first, const wchar_t* second);
