#pragma once
// Texts of the framework's own string table (then of the resource search, as for any library),
// whatever module is current and from any thread; unknown ids give an empty text.

#include "module-framework/NodaraTextIds.h"
#include "platform/core/CString.h"
#include "module-framework/NodaraExport.h"

NODARA_EXPORT CString NodaraLoadString(unsigned int id);
// The text with "%1" ... "%4" replaced by the arguments.
NODARA_EXPORT CString NodaraFormatString(unsigned int id, wchar_t const* a1);
NODARA_EXPORT CString NodaraFormatString2(unsigned int id, wchar_t const* a1, wchar_t const* a2);
NODARA_EXPORT CString NodaraFormatString3(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3);
NODARA_EXPORT CString NodaraFormatString4(unsigned int id, wchar_t const* a1, wchar_t const* a2, wchar_t const* a3,
                                          wchar_t const* a4);

// Ids of the framework's texts.
