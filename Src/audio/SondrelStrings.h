#pragma once
// Texts of the audio library's string table, in the user-interface language.

#include "audio/SondrelTextIds.h"
#include "platform/core/CString.h"
#include "audio/SondrelExport.h"

// The text of the library's string table; the caller's resource library is left as it was.
SONDREL_EXPORT CString SondrelLoadString(unsigned id);
// The text with "%1" replaced by the argument.
SONDREL_EXPORT void SondrelFormatString(CString& result, unsigned id, wchar_t const* argument);
