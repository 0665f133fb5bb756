/*
 * Builds CString texts from numbers, Windows error codes and code-page bytes, checks printf-style
 * formats and scans wide text. The functions share no state. The conversions return a new CString,
 * while skip_non_white_space returns a pointer into the caller's text and strtr overwrites it.
 */
#include "Fundrel/Formatting.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <ostream>
#include <sstream>
#include <string>

namespace Formatting {

namespace {

// floor(log10(|value|)); 1 for zero, INT_MIN for values that are not finite.
int DecimalExponent(double value) {
    // The logarithm of zero is minus infinity, which cannot be cast to int. With exponent 1 and
    // three digits, format writes zero as "0.0".
    if (value == 0.0)
        return 1;
    if (!std::isfinite(value))
        return INT_MIN;
    return static_cast<int>(std::floor(std::log10(std::fabs(value))));
}

}  // namespace

CString format(double value, unsigned int digits, unsigned int limit) {
    // Zero digits count as one, and the limit is never below the digits.
    const unsigned int n = digits > 1 ? digits : 1;
    const unsigned int w = limit > n ? limit : n;
    const int e = DecimalExponent(value);

    std::wostringstream stream;
    long long decimals = 0;
    // A value that is not finite is written in fixed notation without decimals.
    if (e != INT_MIN && (e >= static_cast<long long>(w) || static_cast<long long>(n) - e > static_cast<long long>(w))) {
        // With 3 digits and limit 5, 0.00123 has exponent -3; 3 + 3 exceeds 5, so it becomes
        // "1.23e-03". 12.34 has exponent 1 and stays fixed with 3 - 1 - 1 = 1 decimal, "12.3".
        stream << std::scientific;
        decimals = static_cast<long long>(n) - 1;
    } else {
        stream << std::fixed;
        if (e != INT_MIN && static_cast<long long>(n) - e - 1 > 0)
            decimals = static_cast<long long>(n) - e - 1;
    }
    stream.precision(static_cast<std::streamsize>(decimals));
    stream << value;
    return CString(stream.str());
}

CString ansi2unicode(const char* text, unsigned int codePage) {
    constexpr int kMaxCharacters = 4095;
    if (!text || !*text)
        return CString();
    // Length -1 makes the count include the terminating zero, so the string is trimmed to its text
    // after the conversion.
    int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (needed <= 0)
        return CString();
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    if (MultiByteToWideChar(codePage, 0, text, -1, wide.data(), needed) <= 0)
        return CString();
    wide.resize(std::wcslen(wide.c_str()));
    // Longer texts are cut, as a fixed buffer of 4096 characters would hold them.
    if (wide.size() > kMaxCharacters)
        wide.resize(kMaxCharacters);
    return CString(wide);
}

std::basic_ostream<wchar_t, std::char_traits<wchar_t>>&
operator<<(std::basic_ostream<wchar_t, std::char_traits<wchar_t>>& stream, const hexbyte& byte) {
    const std::ios_base::fmtflags old = stream.flags();
    // Internal adjustment puts the fill between the prefix and the digits, so 5 comes out as 0x05.
    stream.flags((old & ~(std::ios_base::basefield | std::ios_base::adjustfield | std::ios_base::showbase)) |
                 std::ios_base::hex | std::ios_base::showbase | std::ios_base::internal);
    // The width holds for the next output only, so it must be set each time.
    stream.width(4);
    stream.fill(L'0');
    stream << static_cast<unsigned int>(byte.value);
    stream.flags(old);
    return stream;
}

bool holds_one_float_conversion(const wchar_t* format) {
    if (format == nullptr)
        return false;
    int conversions = 0;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%')
            continue;
        while (*p && std::wcschr(L"-+ #0", *p))
            ++p;
        while (std::iswdigit(*p))
            ++p;
        if (*p == L'.') {
            ++p;
            while (std::iswdigit(*p))
                ++p;
        }
        // The explicit test for the end is needed because wcschr also finds the terminating zero.
        // "%lf" and "%*f" fail here at the "l" and the "*".
        if (!*p || !std::wcschr(L"eEfFgGaA", *p))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace Formatting

CString FormatWinError(unsigned long code) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores a pointer to its own buffer here,
    // which LocalFree must release once the text is taken.
    LPWSTR buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                        FORMAT_MESSAGE_MAX_WIDTH_MASK;
    const DWORD length =
        FormatMessageW(flags, nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    CString text;
    if (length != 0 && buffer)
        text = buffer;
    if (buffer)
        LocalFree(buffer);
    return text;
}

wchar_t* skip_non_white_space(wchar_t* position) {
    // The loop looks for quotes only after stepping forward, so one at the start must be counted
    // here. An unclosed quote runs to the terminating zero.
    bool quoted = *position == L'"';
    while (*position != L'\0') {
        if (!quoted && std::iswspace(static_cast<wint_t>(*position)))
            break;
        ++position;
        if (*position == L'"')
            quoted = !quoted;
    }
    return position;
}

unsigned int strtr(wchar_t* text, const wchar_t* from, const wchar_t* to) {
    const size_t fromLength = std::wcslen(from);
    const size_t toLength = std::wcslen(to);
    const size_t k = fromLength < toLength ? fromLength : toLength;
    if (k == 0 || *text == L'\0')
        return 0;
    unsigned int replaced = 0;
    for (wchar_t* c = text; *c != L'\0'; ++c) {
        for (size_t i = k; i-- > 0;) {
            if (*c == from[i]) {
                *c = to[i];
                // Leaving the inner loop keeps a new character from being replaced again: with
                // "ab" to "ba", a "b" turned into "a" would otherwise become "b" again.
                ++replaced;
                break;
            }
        }
    }
    return replaced;
}
