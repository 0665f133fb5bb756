#pragma once
// Text helpers of the lake and the parameter tables: white space, number parsing, and the
// lake file's byte form (UTF-8 with byte-order mark, or one character per byte without it).

#include <cstdint>
#include <string>
#include <vector>
#include "Dunmere/DunmereExport.h"

namespace lake_text {

// Blank, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// Leading white space, an optional sign, decimal digits up to the first other character;
// false when there is no digit or the number lies outside the signed 32-bit range.
DUNMERE_EXPORT bool ParseInt32(const std::wstring& text, int32_t& number);

// Decodes a lake file's bytes into lines (without line ends). False when the bytes start with
// EF but not with the whole byte-order mark, or when a UTF-8 sequence is invalid (overlong
// forms, encoded surrogates and code points beyond U+10FFFF included).
// Each line goes to the sink as soon as it is complete.
using LineSink = void (*)(void* context, const std::wstring& line);
DUNMERE_EXPORT bool DecodeLines(const std::string& bytes, LineSink sink, void* context);
// Reads the file and decodes it; false when it cannot be opened or read, or does not decode.
DUNMERE_EXPORT bool ReadLines(const wchar_t* path, LineSink sink, void* context);

// UTF-8 with byte-order mark; empty text gives no bytes. False when a character cannot be
// encoded (a surrogate code point or one beyond U+10FFFF).
DUNMERE_EXPORT bool EncodeUtf8(const std::wstring& text, std::string& bytes);
// Writes the encoded text to a temporary file beside `path` and renames it over `path`.
DUNMERE_EXPORT bool WriteUtf8File(const wchar_t* path, const std::wstring& text);

}  // namespace lake_text
