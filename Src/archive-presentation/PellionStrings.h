#pragma once
// Texts of the library's own string table, in the user-interface language; unknown ids give an
// empty text.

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

namespace pellion_text {
constexpr unsigned KeineDaten = 7;
constexpr unsigned Darstellungsoptionen = 86;
constexpr unsigned WenigerAlsFuenfKurven = 132;
constexpr unsigned EinDatenEintrag = 243;
constexpr unsigned DatenEintraege = 244;
constexpr unsigned ExcelExport = 275;
constexpr unsigned DatenInUnterelementen = 276;
constexpr unsigned AlleDatenLaden = 291;
constexpr unsigned DatenAnzeigen = 40000;
// The column sub-boxes of a single-value box.
constexpr unsigned SpalteZusatz = 84;
constexpr unsigned SpalteWert = 95;
constexpr unsigned SpalteGrenze = 96;
constexpr unsigned SpaltePosition = 97;
constexpr unsigned SpalteEinheit = 115;
constexpr unsigned SpalteLernMw = 298;
}  // namespace pellion_text
