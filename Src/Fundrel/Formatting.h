#pragma once
// Small text helpers the libraries share: numbers with a fixed count of significant digits,
// system error texts, narrow-to-wide conversion, a hexadecimal byte for wide streams, and two
// in-place scans of wide texts.

#include "platform/core/CString.h"

#include <cstdint>
#include <iosfwd>
#include "Fundrel/FundrelExport.h"

namespace Formatting {

// `value` with `digits` significant digits, in fixed notation unless the exponent reaches
// `limit` or the decimals would exceed it (then scientific). Callers pass 2 to 4 and 6.
FUNDREL_EXPORT CString format(double value, unsigned int digits, unsigned int limit);

// Whether a printf-style format reads exactly one double: one floating-point conversion (e, E,
// f, F, g, G, a, A with optional flags, width and precision), any text around it and "%%" as
// text; no other conversion, no length modifier, no "*".
FUNDREL_EXPORT bool holds_one_float_conversion(const wchar_t* format);

// `text` converted from the Windows code page `codePage`; at most 4095 characters.
FUNDREL_EXPORT CString ansi2unicode(const char* text, unsigned int codePage);

// Selects the hexadecimal stream output below.
struct FUNDREL_EXPORT hexbyte {
    hexbyte(uint32_t v = 0) : value(v) {}
    uint32_t value;
};

// Writes the value as 0x.. with at least two digits (field width 4, fill '0'); the stream's
// flags are restored, its fill stays '0'.
FUNDREL_EXPORT std::basic_ostream<wchar_t, std::char_traits<wchar_t>>&
operator<<(std::basic_ostream<wchar_t, std::char_traits<wchar_t>>& stream, const hexbyte& byte);

}  // namespace Formatting

// The system's message text for a Windows error code; empty when it has none.
FUNDREL_EXPORT CString FormatWinError(unsigned long code);

// The first white-space character at or after `position` that is outside double quotes, or the
// terminating zero: a quoted word with blanks in it counts as one word.
FUNDREL_EXPORT wchar_t* skip_non_white_space(wchar_t* position);

// Replaces, in place, each character of `text` found among the first k characters of `from` by
// the character at the same position of `to` (k the shorter length; the last occurrence in
// `from` decides). Returns the number of characters replaced.
FUNDREL_EXPORT unsigned int strtr(wchar_t* text, const wchar_t* from, const wchar_t* to);
