/*
 * Converts the alternative a Value holds into an integer, a double or text. A numeric conversion
 * that fails returns false and leaves `out` untouched; ToInt32 relies on ToInt64 and then narrows
 * the range.
 */
#include "platform/db/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace platform::db {

namespace {

// wcstoll would skip leading blanks, hence the test before it. Comparing `end` with the full
// length refuses "12x", "12 " and a lone "-", and errno, cleared first, reveals overflow as in
// "9223372036854775808".
bool WholeInteger(const std::wstring& text, int64_t& out) {
    if (text.empty() || std::iswspace(text.front()))
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    const long long value = std::wcstoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size())
        return false;
    out = value;
    return true;
}

}  // namespace

bool Value::ToInt64(int64_t& out) const {
    if (const auto* i = std::get_if<int64_t>(&m_value)) {
        out = *i;
        return true;
    }
    if (const auto* d = std::get_if<double>(&m_value)) {
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(*d) || *d != std::trunc(*d) || *d < -9.2233720368547758e18 || *d >= 9.2233720368547758e18)
            return false;
        // Casting a NaN or an out-of-range double is undefined, so the checks must come first. 3.0
        // gives 3, 3.5 is refused.
        out = static_cast<int64_t>(*d);
        return true;
    }
    if (const auto* t = std::get_if<std::wstring>(&m_value))
        return WholeInteger(*t, out);
    return false;
}

bool Value::ToInt32(int32_t& out) const {
    int64_t wide = 0;
    if (!ToInt64(wide) || wide < INT32_MIN || wide > INT32_MAX)
        return false;
    out = static_cast<int32_t>(wide);
    return true;
}

bool Value::ToDouble(double& out) const {
    if (const auto* i = std::get_if<int64_t>(&m_value)) {
        // Beyond 2^53 the result may be rounded: 9007199254740993 becomes 9007199254740992.
        out = static_cast<double>(*i);
        return true;
    }
    if (const auto* d = std::get_if<double>(&m_value)) {
        // A stored NaN or infinity passes through here; only the text branch insists on a finite
        // result.
        out = *d;
        return true;
    }
    if (const auto* t = std::get_if<std::wstring>(&m_value)) {
        if (t->empty() || std::iswspace(t->front()))
            return false;
        // Decimal digits only: wcstod would also take "nan", "inf" and hexadecimal forms.
        for (wchar_t c : *t)
            if (!std::wcschr(L"0123456789+-.eE", c))
                return false;
        // The character filter does not check the form: "1.2.3" passes it, but parsing stops at
        // the second point and the end test refuses it.
        wchar_t* end = nullptr;
        errno = 0;
        const double value = std::wcstod(t->c_str(), &end);
        if (errno != 0 || end != t->c_str() + t->size() || !std::isfinite(value))
            return false;
        out = value;
        return true;
    }
    return false;
}

std::wstring Value::ToText() const {
    if (const auto* i = std::get_if<int64_t>(&m_value))
        return std::to_wstring(*i);
    if (const auto* d = std::get_if<double>(&m_value)) {
        wchar_t buffer[64];
        // Seventeen significant digits let a finite double be read back exactly, so 0.1 appears as
        // 0.10000000000000001.
        std::swprintf(buffer, 64, L"%.17g", *d);
        return buffer;
    }
    if (const auto* t = std::get_if<std::wstring>(&m_value))
        return *t;
    return {};
}

}  // namespace platform::db
