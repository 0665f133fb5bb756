#include "Dunmere/FieldText.h"

#include "Dunmere/LakeText.h"
#include "Dunmere/QtKeys.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/Formatting.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <ostream>

namespace field_text {

namespace {

const wchar_t kConversionError[] = L"Error converting parameter sea to parameter tables: '%s' for substring '%s'\n";

// Reports the run-time library's text for the conversion `name`; a null name reports nothing.
bool Failed(const LineCursor& cursor, const char* name, bool outOfRange) {
    if (name == nullptr)
        return false;
    std::string what =
        outOfRange ? std::string(name) + " argument out of range" : "invalid " + std::string(name) + " argument";
    const CString text = Formatting::ansi2unicode(what.c_str(), 1252);
    PrWin::Output(PrWin::CatParameterDataBase, kConversionError, text, cursor.rest);
    return false;
}

// The integer conversions of the run-time library: leading white space, a sign, decimal digits;
// `limit` bounds the magnitude (negative numbers may reach limit + 1 when `signedRange`).
template <typename T>
bool ReadInteger(LineCursor& cursor, T& value, const char* name, bool signedRange, uint64_t limit) {
    if (*cursor.rest == 0 && !cursor.required)
        return true;
    const wchar_t* p = cursor.rest;
    while (lake_text::IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    const wchar_t* digits = p;
    uint64_t magnitude = 0;
    bool overflow = false;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        if (magnitude > (UINT64_MAX - 9) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + uint64_t(*p - L'0');
    }
    if (p == digits)
        return Failed(cursor, name, false);
    const uint64_t bound = signedRange && negative ? limit + 1 : limit;
    if (overflow || magnitude > bound)
        return Failed(cursor, name, true);
    // Unsigned conversions take a minus sign as the two's complement, as strtoul does.
    value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    cursor.rest = p;
    return true;
}

void AppendNumber(std::wstring& out, const wchar_t* format, long long value) {
    wchar_t buffer[32];
    std::swprintf(buffer, 32, format, value);
    out += buffer;
}

}  // namespace

bool AtEnd(const LineCursor& cursor) {
    const wchar_t* p = cursor.rest;
    while (lake_text::IsSpace(*p))
        ++p;
    return *p == 0;
}

bool Read(LineCursor& cursor, int32_t& value) { return ReadInteger(cursor, value, "stoi", true, INT32_MAX); }

bool Read(LineCursor& cursor, AsLong value) { return ReadInteger(cursor, value.value, "stol", true, INT32_MAX); }

bool Read(LineCursor& cursor, uint32_t& value) { return ReadInteger(cursor, value, "stoul", false, UINT32_MAX); }

bool Read(LineCursor& cursor, int64_t& value) { return ReadInteger(cursor, value, "stoll", true, INT64_MAX); }

// Plain decimal numbers (sign, digits, point, exponent) through from_chars; anything else
// (hexadecimal, infinity, not-a-number, no digits) through the run-time library's parser.
bool ReadPlainFloat(LineCursor& cursor, float& value) {
    const wchar_t* p = cursor.rest;
    while (lake_text::IsSpace(*p))
        ++p;
    char buffer[64];
    size_t n = 0;
    if (*p == L'+')
        ++p;
    for (; n < sizeof buffer &&
           ((*p >= L'0' && *p <= L'9') || *p == L'.' || *p == L'-' || *p == L'e' || *p == L'E' || *p == L'+');
         ++p)
        buffer[n++] = static_cast<char>(*p);
    if (n == 0 || n == sizeof buffer || (*p >= L'a' && *p <= L'z') || (*p >= L'A' && *p <= L'Z') ||
        buffer[n - 1] == 'x')
        return false;
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(buffer, buffer + n, parsed, std::chars_format::general);
    if (error != std::errc() || end == buffer || (buffer[0] == '0' && n > 1 && (buffer[1] == 'x' || buffer[1] == 'X')))
        return false;
    const size_t used = static_cast<size_t>(end - buffer);
    // The characters from_chars took, counted back in the wide text.
    cursor.rest = p - (n - used);
    value = parsed;
    return true;
}

bool Read(LineCursor& cursor, float& value) {
    if (*cursor.rest == 0 && !cursor.required)
        return true;
    if (ReadPlainFloat(cursor, value))
        return true;
    wchar_t* end = nullptr;
    errno = 0;
    const float parsed = std::wcstof(cursor.rest, &end);
    if (end == cursor.rest)
        return Failed(cursor, "stof", false);
    if (errno == ERANGE)
        return Failed(cursor, "stof", true);
    value = parsed;
    cursor.rest = end;
    return true;
}

bool ReadText(LineCursor& cursor, wchar_t* text, unsigned capacity) {
    const size_t remaining = std::wcslen(cursor.rest);
    if (remaining > 198 || remaining >= capacity)
        return false;
    const wchar_t* p = cursor.rest;
    while (lake_text::IsSpace(*p))
        ++p;
    const wchar_t* first = p;
    const wchar_t* last;
    if (*p == L'"') {
        first = ++p;
        while (*p != 0 && *p != L'"')
            ++p;
        last = p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p != 0 && !lake_text::IsSpace(*p))
            ++p;
        last = p;
    }
    const size_t length = static_cast<size_t>(last - first);
    std::wmemcpy(text, first, length);
    text[length] = 0;
    cursor.rest = p;
    return true;
}

bool ReadQuantityPart(LineCursor& cursor, int32_t& part) { return ReadInteger(cursor, part, nullptr, true, INT32_MAX); }

bool Read(LineCursor& cursor, QClavis& key) {
    for (int32_t& part : key.part)
        if (!ReadQuantityPart(cursor, part))
            return false;
    return true;
}

void Write(std::wstring& out, int32_t value) { AppendNumber(out, L"%lld", value); }

void Write(std::wstring& out, AsLong value) { AppendNumber(out, L"%lld", value.value); }

void Write(std::wstring& out, uint32_t value) { AppendNumber(out, L"%lld", static_cast<long long>(value)); }

void Write(std::wstring& out, int64_t value) { AppendNumber(out, L"%lld", value); }

void Write(std::wstring& out, float value) {
    wchar_t buffer[48];
    std::swprintf(buffer, 48, L"%g", static_cast<double>(value));
    out += buffer;
}

void Write(std::wstring& out, const QClavis& key) {
    for (size_t i = 0; i < 6; ++i) {
        if (i > 0)
            out += L' ';
        Write(out, key.part[i]);
    }
}

void WriteQuoted(std::wstring& out, const wchar_t* text) {
    bool quote = *text == 0;
    for (const wchar_t* p = text; *p != 0 && !quote; ++p)
        quote = lake_text::IsSpace(*p);
    if (quote)
        out.append(L"\"").append(text).append(L"\"");
    else
        out += text;
}

}  // namespace field_text

std::wostream& operator<<(std::wostream& out, const QClavis& key) {
    for (size_t i = 0; i < 6; ++i) {
        if (i > 0)
            out << L' ';
        out << key.part[i];
    }
    return out;
}
