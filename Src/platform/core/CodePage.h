#pragma once
// Code-page conversion: the Win32 MultiByteToWideChar/WideCharToMultiByte pair for the code pages
// the system uses (the "ANSI" page, which is UTF-8 here, UTF-8 itself and Windows-1252), and
// helpers between wide strings and UTF-8, UTF-16 and Windows-1252 bytes. wchar_t holds a whole
// code point here; UTF-16 forms use surrogate pairs. Invalid input becomes U+FFFD.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/PlatformCoreExport.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Windows signatures and sizing: a destination size of 0 asks for the size needed; a source
// length of -1 means a NUL-terminated source whose terminator is converted (and counted) too.
// Failures return 0 and set the last error (ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER,
// ERROR_NO_UNICODE_TRANSLATION, ERROR_INVALID_FLAGS).
PLATFORMCORE_EXPORT int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength,
                                            LPWSTR wide, int wideLength);
PLATFORMCORE_EXPORT int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                                            int multiByteLength, LPCSTR defaultChar, BOOL* usedDefaultChar);

// The "ANSI" code page of this platform: UTF-8.
PLATFORMCORE_EXPORT UINT GetACP();
PLATFORMCORE_EXPORT BOOL IsValidCodePage(UINT codePage);

namespace platform {

constexpr wchar_t kReplacementChar = 0xFFFD;

PLATFORMCORE_EXPORT std::wstring Utf8ToWide(std::string_view text);
// Code points that are not characters (surrogates, beyond U+10FFFF) become U+FFFD.
PLATFORMCORE_EXPORT std::string WideToUtf8(std::wstring_view text);
// Decodes one UTF-8 sequence at text[pos] (pos < text.size()); false for an invalid one (overlong,
// a surrogate, beyond U+10FFFF, cut short), with pos after the longest prefix that could have
// started a valid sequence (one U+FFFD per such prefix).
PLATFORMCORE_EXPORT bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& out);
// The bytes of the sequence a lead byte starts: 2 to 4, 1 for ASCII and stray bytes.
PLATFORMCORE_EXPORT size_t Utf8SequenceLength(unsigned char lead);
// The length of the longest prefix of the `size` bytes of UTF-8 text that does not end inside
// a character (only bytes before `size` are read).
PLATFORMCORE_EXPORT size_t Utf8PrefixLength(const char* text, size_t size);
// UTF-8 text cut to at most `limit` bytes without splitting a character.
PLATFORMCORE_EXPORT std::string CutUtf8(std::string text, size_t limit);

PLATFORMCORE_EXPORT std::u16string WideToUtf16(std::wstring_view text);
PLATFORMCORE_EXPORT std::wstring Utf16ToWide(std::u16string_view text);

// UTF-16 little-endian bytes, without byte-order mark; an odd last byte becomes U+FFFD.
PLATFORMCORE_EXPORT std::vector<uint8_t> WideToUtf16LE(std::wstring_view text);
PLATFORMCORE_EXPORT std::wstring Utf16LEToWide(const uint8_t* bytes, size_t byteCount);

// Windows-1252; characters it cannot show become '?' and set *usedDefault.
PLATFORMCORE_EXPORT std::wstring Cp1252ToWide(std::string_view bytes);
PLATFORMCORE_EXPORT std::string WideToCp1252(std::wstring_view text, bool* usedDefault = nullptr);

}  // namespace platform
