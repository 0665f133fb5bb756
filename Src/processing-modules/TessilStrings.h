#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "processing-modules/TessilTextIds.h"
#include "platform/core/CString.h"
#include "processing-modules/TessilExport.h"

TESSIL_EXPORT CString TessilLoadString(unsigned id);
// False, with an empty text, when the table has no text for the id.
TESSIL_EXPORT bool TessilLoadString(CString& text, unsigned id);
// The text with "%1" (and "%2") replaced.
TESSIL_EXPORT CString TessilFormatString(unsigned id, wchar_t const* text1);
TESSIL_EXPORT CString TessilFormatString(unsigned id, wchar_t const* text1, wchar_t const* text2);
