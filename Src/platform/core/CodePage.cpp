/*
 * Converts text between wide strings, UTF-8, UTF-16 and Windows-1252. Two readers carry the work:
 * DecodeUtf8 takes one UTF-8 sequence and NextWide one wide character, and both move the position
 * on even for bad input, so the loops built on them end. The Win32-style pair checks page,
 * arguments and flags in that order, converts the whole text into a string of its own, and leaves
 * the buffer rules to Deliver. The string helpers in `platform` put a replacement in place of what
 * they cannot convert instead of failing.
 */
#include "platform/core/CodePage.h"

#include "platform/core/Errors.h"
#include "platform/core/Utf8Fit.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsCharacter(char32_t c) { return c <= kMaxCodePoint && !IsSurrogate(c); }

// Decodes a whole text; invalid sequences become U+FFFD, or end the decoding (false) when strict.
bool DecodeUtf8Text(std::string_view text, bool strict, std::wstring& out) {
    // Each pass consumes at least one byte and adds one wchar_t, so the byte count is an upper
    // bound. On a strict failure `out` keeps what was decoded before the bad sequence, and the
    // caller has to drop it.
    out.reserve(out.size() + text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        if (platform::DecodeUtf8(text, pos, c))
            out += static_cast<wchar_t>(c);
        else if (strict)
            return false;
        else
            out += platform::kReplacementChar;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Six bits go into each trailing byte and the rest into the lead: U+20AC gives 0xE0|0x2,
        // 0x80|0x02, 0x80|0x2C, that is E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one code point of a wide string. A UTF-16 surrogate pair held in two wchar_t (text that
// came through 16-bit units) joins into one character; anything else that is no character is
// reported invalid.
bool NextWide(std::wstring_view text, size_t& pos, char32_t& out) {
    // Needs pos < text.size(). The unsigned cast turns a negative wchar_t into a huge value, which
    // IsCharacter then rejects.
    const char32_t c = static_cast<char32_t>(text[pos++]);
    if (IsHighSurrogate(c) && pos < text.size() && IsLowSurrogate(static_cast<char32_t>(text[pos]))) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and pos moves past
        // both halves.
        out = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[pos++]) - 0xDC00);
        return true;
    }
    // On failure `out` holds the raw bad value, so callers must put their own replacement in its
    // place.
    out = c;
    return IsCharacter(c);
}

// The UTF-16 units of `text`, an invalid character as U+FFFD, each given to `sink.Put`; before
// a surrogate pair, `sink.MakeRoom(units)` with the most units the pair and the rest can take.
template <class Sink>
void EncodeUtf16(std::wstring_view text, Sink& sink) {
    for (size_t pos = 0; pos < text.size();) {
        // Below the surrogates every unit is a character of its own.
        if (const auto unit = static_cast<char32_t>(text[pos]); unit < 0xD800) {
            sink.Put(unit);
            ++pos;
            continue;
        }
        char32_t c = 0;
        if (!NextWide(text, pos, c))
            c = platform::kReplacementChar;
        if (c >= 0x10000) {
            // NextWide has already moved pos past this character, so the bound is two units for it
            // plus two for each wide character left. A sink that sizes itself for one unit per
            // character therefore has to grow here before the two Puts.
            sink.MakeRoom(2 + 2 * (text.size() - pos));
            c -= 0x10000;
            // For U+1F600 the offset is 0xF600: the upper ten bits 0x3D give D83D and the lower
            // ten 0x200 give DE00.
            sink.Put(0xD800 + (c >> 10));
            sink.Put(0xDC00 + (c & 0x3FF));
        } else
            sink.Put(c);
    }
}

// Windows-1252 0x80-0x9F; the five bytes the code page leaves undefined map to the C1 controls
// of the same value, as Windows does, so every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t Cp1252Char(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return static_cast<wchar_t>(kCp1252High[b - 0x80]);
    return static_cast<wchar_t>(b);
}

// The 1252 byte of a character, or -1 when the code page has none.
int Cp1252Byte(char32_t c) {
    // These ranges have equal byte and character values. U+0080 to U+009F are left out and go
    // through the table, so U+0081 returns 0x81 while U+0080, which has no entry, returns -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

enum class Page {
    Utf8,
    Cp1252,
    Unsupported
};

Page PageOf(UINT codePage) {
    // The three system pages convert as UTF-8, but the callers still look at the original number,
    // because explicit CP_UTF8 accepts fewer flags and no default character.
    switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case CP_UTF8: return Page::Utf8;
    case 1252: return Page::Cp1252;
    default: return Page::Unsupported;
    }
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Copies a converted text to a caller's buffer with the Windows sizing rules.
template <typename Char>
int Deliver(const std::basic_string<Char>& converted, Char* dest, int destLength) {
    // Every check comes before the copy, so a failure leaves `dest` untouched. No terminator is
    // added here: one is present just when the source length included it.
    const size_t needed = converted.size();
    if (needed > static_cast<size_t>(INT32_MAX))
        return Fail(ERROR_INVALID_PARAMETER);
    if (destLength == 0)
        return static_cast<int>(needed);
    if (needed > static_cast<size_t>(destLength))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(dest, converted.data(), needed * sizeof(Char));
    return static_cast<int>(needed);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                        int wideLength) {
    const Page page = PageOf(codePage);
    if (page == Page::Unsupported)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!multiByte || multiByteLength == 0 || multiByteLength < -1 || wideLength < 0 || (wideLength > 0 && !wide))
        return Fail(ERROR_INVALID_PARAMETER);
    // Both flags pass for the pages other than CP_UTF8, but MB_PRECOMPOSED changes nothing in the
    // conversion, and Windows-1252 has no invalid byte for MB_ERR_INVALID_CHARS to report.
    const DWORD allowed = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : MB_ERR_INVALID_CHARS | MB_PRECOMPOSED;
    if (flags & ~allowed)
        return Fail(ERROR_INVALID_FLAGS);

    // With -1, "abc" has length 4, so the result carries its terminator and a sizing call returns
    // 4.
    const size_t length = multiByteLength == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteLength);
    const std::string_view input(multiByte, length);
    std::wstring converted;
    if (page == Page::Cp1252)
        converted = platform::Cp1252ToWide(input);
    else if (!DecodeUtf8Text(input, (flags & MB_ERR_INVALID_CHARS) != 0, converted))
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    return Deliver(converted, wide, wideLength);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte, int multiByteLength,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
    const Page page = PageOf(codePage);
    if (page == Page::Unsupported)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!wide || wideLength == 0 || wideLength < -1 || multiByteLength < 0 || (multiByteLength > 0 && !multiByte))
        return Fail(ERROR_INVALID_PARAMETER);
    // UTF-8 itself has no default character.
    if (codePage == CP_UTF8 && (defaultChar || usedDefaultChar))
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD allowed = WC_NO_BEST_FIT_CHARS;
    if (page == Page::Utf8)
        allowed = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_ERR_INVALID_CHARS | WC_NO_BEST_FIT_CHARS;
    if (flags & ~allowed)
        return Fail(ERROR_INVALID_FLAGS);

    const size_t length = wideLength == -1 ? std::wcslen(wide) + 1 : static_cast<size_t>(wideLength);
    const std::wstring_view input(wide, length);
    // A single byte stands in for a character; further bytes of defaultChar are ignored, and a
    // null or empty one means '?'.
    const char fallback = defaultChar && *defaultChar ? *defaultChar : '?';
    bool used = false;
    std::string converted;
    converted.reserve(length);
    for (size_t pos = 0; pos < input.size();) {
        char32_t c = 0;
        const bool valid = NextWide(input, pos, c);
        if (page == Page::Cp1252) {
            const int b = valid ? Cp1252Byte(c) : -1;
            // A joined surrogate pair counts as one character here, so it yields one fallback byte
            // and not two.
            used |= b < 0;
            converted += b < 0 ? fallback : static_cast<char>(b);
        } else if (valid)
            AppendUtf8(converted, c);
        else if (flags & WC_ERR_INVALID_CHARS)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        else if (codePage != CP_UTF8 && defaultChar) {
            used = true;
            converted += fallback;
        } else
            AppendUtf8(converted, platform::kReplacementChar);
    }
    const int result = Deliver(converted, multiByte, multiByteLength);
    // The flag is written for sizing calls too, since they return a positive count; a failed call
    // leaves the caller's variable as it was.
    if (result > 0 && usedDefaultChar)
        *usedDefaultChar = used ? TRUE : FALSE;
    return result;
}

UINT GetACP() { return CP_UTF8; }

// The aliases CP_ACP, CP_OEMCP and CP_THREAD_ACP give FALSE here although the two conversion
// functions accept them.
BOOL IsValidCodePage(UINT codePage) { return codePage == CP_UTF8 || codePage == 1252 ? TRUE : FALSE; }

namespace platform {

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring out;
    DecodeUtf8Text(text, false, out);
    return out;
}

bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& out) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    }
    int trail = 0;
    // These bounds hold for the first trailing byte. They are narrowed for E0 and F0 to refuse
    // overlong forms, for ED to refuse surrogates and for F4 to stay within the code point range.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        trail = 1;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing beyond U+10FFFF
    }
    // The lead is consumed even when it is invalid, which keeps callers' loops moving.
    ++pos;
    if (trail == 0)
        return false;
    // The mask keeps the payload of the lead: five bits for one trailing byte, four for two, three
    // for three. E2 82 AC runs through 0x2, 0x82 and 0x20AC.
    char32_t value = lead & (0x3F >> trail);
    for (int i = 0; i < trail; ++i) {
        if (pos >= text.size())
            return false;
        const unsigned char b = byte(pos);
        // pos stays on the offending byte so that it is read again as a lead: E2 82 41 fails once
        // and then decodes 'A'.
        if (b < low || b > high)
            return false;
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (b & 0x3F);
        ++pos;
    }
    out = value;
    return true;
}

size_t Utf8SequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

size_t Utf8PrefixLength(const char* text, size_t size) {
    size_t lead = size;
    // Steps back over at most three continuation bytes, the most a sequence can have, to find the
    // lead just before `lead`. More of them in a row means malformed text, which is then left
    // uncut.
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80 && size - lead < 3)
        --lead;
    if (lead == 0)
        return size;
    const size_t need = Utf8SequenceLength(static_cast<unsigned char>(text[lead - 1]));
    // For 'a' E2 82 the lead is at index 1 and needs three bytes, but two are there, so the result
    // is 1.
    return size - (lead - 1) < need ? lead - 1 : size;
}

std::string CutUtf8(std::string text, size_t limit) {
    if (text.size() > limit)
        text.resize(Utf8PrefixLength(text.data(), limit));
    return text;
}

// Returns a count of wide characters, not bytes. An invalid character is counted as the three
// bytes of U+FFFD, which matches what WideToUtf8 writes, and a surrogate pair is either kept whole
// or left out.
size_t Utf8FitLength(std::wstring_view text, size_t limit) {
    size_t bytes = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        char32_t c = 0;
        if (!NextWide(text, pos, c))
            c = kReplacementChar;
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes > limit)
            return start;
    }
    return text.size();
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        AppendUtf8(out, NextWide(text, pos, c) ? c : kReplacementChar);
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view text) {
    struct Units {
        std::u16string out;
        void MakeRoom(size_t) {}
        void Put(char32_t unit) { out += static_cast<char16_t>(unit); }
    } units;
    units.out.reserve(text.size());
    EncodeUtf16(text, units);
    // A member of a local is not moved on return by itself, so without std::move the string would
    // be copied.
    return std::move(units.out);
}

std::wstring Utf16ToWide(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const char32_t c = text[pos];
        // Looking one unit ahead needs the bounds check, since a text may end in a lone high
        // surrogate, which then becomes U+FFFD like any other unpaired one.
        if (IsHighSurrogate(c) && pos + 1 < text.size() && IsLowSurrogate(text[pos + 1])) {
            out += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[pos + 1] - 0xDC00));
            ++pos;
        } else
            out += IsSurrogate(c) ? kReplacementChar : static_cast<wchar_t>(c);
    }
    return out;
}

// The units of WideToUtf16, written straight into the bytes (large exports pass through here).
std::vector<uint8_t> WideToUtf16LE(std::wstring_view text) {
    // Two bytes per unit; a character outside the basic plane makes room for the rest.
    struct Bytes {
        std::vector<uint8_t> bytes;
        size_t n = 0;
        void MakeRoom(size_t units) {
            // The starting size covers one unit per wide character, and the first pair reserves
            // the worst case for all that follows, so the vector grows at most once.
            if (n + 2 * units > bytes.size())
                bytes.resize(n + 2 * units);
        }
        void Put(char32_t unit) {
            bytes[n++] = static_cast<uint8_t>(unit & 0xFF);
            bytes[n++] = static_cast<uint8_t>((unit >> 8) & 0xFF);
        }
    } out;
    out.bytes.resize(text.size() * 2);
    EncodeUtf16(text, out);
    // Cuts off the reserve that was not written; `n` is the true byte count.
    out.bytes.resize(out.n);
    return std::move(out.bytes);
}

std::wstring Utf16LEToWide(const uint8_t* bytes, size_t byteCount) {
    if (!bytes)
        return {};
    std::u16string units(byteCount / 2, u'\0');
    // Joining the bytes by shifts works for any host byte order and for unaligned input: 3D D8
    // becomes 0xD83D.
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    std::wstring out = Utf16ToWide(units);
    if (byteCount % 2)
        out += kReplacementChar;
    return out;
}

std::wstring Cp1252ToWide(std::string_view bytes) {
    std::wstring out(bytes.size(), L'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = Cp1252Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::string WideToCp1252(std::wstring_view text, bool* usedDefault) {
    std::string out;
    out.reserve(text.size());
    bool used = false;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        const int b = NextWide(text, pos, c) ? Cp1252Byte(c) : -1;
        used |= b < 0;
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    // Written on every call with a non-null pointer, so a caller need not preset it to false.
    if (usedDefault)
        *usedDefault = used;
    return out;
}

}  // namespace platform
