#pragma once
// Texts of this library's string table. A number this library lacks is looked up in the other
// loaded libraries; the process-wide resource module is never switched.

#include "evaluation/VerdanTextIds.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include "evaluation/VerdanExport.h"

// The text of the number; empty when no library has it.
VERDAN_EXPORT CString VerdanLoadString(UINT id);
// The same into text; false (text unchanged) when no library has it.
VERDAN_EXPORT bool VerdanLoadStringInto(CString& text, UINT id);
// The text with every "%1" (and "%2") replaced by the arguments.
VERDAN_EXPORT CString VerdanFormatString(UINT id, wchar_t const* argument);
VERDAN_EXPORT CString VerdanFormatString2(UINT id, wchar_t const* argument1, wchar_t const* argument2);
