#pragma once
// Texts of the library's own string table, in the user-interface language; unknown ids give an
// empty text.

#include "archive-presentation/PellionTextIds.h"
#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <string>

PELLION_EXPORT CString PellionLoadString(unsigned id);
// The text with "%1" replaced by `ersatz`.
PELLION_EXPORT CString PellionFormatString(unsigned id, wchar_t const* ersatz);
PELLION_EXPORT void PellionFormatStringInto(CString& out, unsigned id, wchar_t const* ersatz);
// The text with "%1" and "%2" replaced.
PELLION_EXPORT CString PellionFormatString2(unsigned id, wchar_t const* ersatz1, wchar_t const* ersatz2);
PELLION_EXPORT void PellionFormatString2Into(CString& out, unsigned id, wchar_t const* ersatz1, wchar_t const* ersatz2);
// A text for an HTML export's cell: markup characters as entities, characters windows-1252 lacks
// (and control characters, when `steuerzeichen`) as numeric references.
PELLION_EXPORT std::wstring PellionHtmlText(CString const& text, bool steuerzeichen);
