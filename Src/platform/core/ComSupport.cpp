/*
 * Implements BSTR allocation, the conversions between VARIANT kinds, and the _com_error, _bstr_t
 * and _variant_t classes on top of them. A conversion reads the source into a neutral form
 * (Integer, double, bool or text), checks the range and then stores it in the target kind. The
 * C-style functions report an HRESULT, which the classes turn into a thrown _com_error. Strings
 * are owned: each VT_BSTR value has its own allocation, while copies of a _bstr_t may share one.
 */
#include "platform/core/ComSupport.h"

#include "platform/core/CString.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <new>
#include <string_view>

// ---- BSTR ---------------------------------------------------------------------------------------

namespace {

// The character count sits in front of the characters; the header keeps them aligned.
struct alignas(alignof(std::max_align_t)) BstrHeader {
    // Counted in characters, without the terminator, so a text may contain NULs.
    UINT length;
};

// Works just for pointers made by SysAllocStringLen; an ordinary wide string has no header in
// front of it.
BstrHeader* HeaderOf(BSTR text) { return reinterpret_cast<BstrHeader*>(text) - 1; }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // Room for the header, the characters and a terminator. The length is widened before 1 is
    // added, otherwise the largest UINT would wrap to 0.
    void* block = std::malloc(sizeof(BstrHeader) + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR));
    if (!block)
        return nullptr;
    auto* header = static_cast<BstrHeader*>(block);
    header->length = length;
    BSTR chars = reinterpret_cast<BSTR>(header + 1);
    // With null text the characters stay uninitialised, for the caller to fill; the length and
    // terminator are set either way.
    if (text)
        std::wmemcpy(chars, text, length);
    chars[length] = L'\0';
    return chars;
}

void SysFreeString(BSTR text) {
    // The block starts at the header, so that address, not the text pointer, goes to free.
    if (text)
        std::free(HeaderOf(text));
}

UINT SysStringLen(BSTR text) { return text ? HeaderOf(text)->length : 0; }

// ---- Coercion -----------------------------------------------------------------------------------

namespace {

// The kinds VariantCopy and VariantChangeType accept as a source. Apart from VT_BSTR, a bitwise
// copy is enough for them; a new kind that owns something would also need handling in VariantClear
// and VariantCopy.
bool IsCarriedKind(VARTYPE vt) {
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_ERROR:
    case VT_BOOL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_BYREF | VT_I4: return true;
    default: return false;
    }
}

bool IsSignedInteger(VARTYPE vt) { return vt == VT_I1 || vt == VT_I2 || vt == VT_I4 || vt == VT_I8 || vt == VT_INT; }

bool IsUnsignedInteger(VARTYPE vt) {
    return vt == VT_UI1 || vt == VT_UI2 || vt == VT_UI4 || vt == VT_UI8 || vt == VT_UINT;
}

// The default branch reads the 64-bit member, so callers must first check the kind with
// IsSignedInteger.
long long SignedOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_I1: return v.cVal;
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_INT: return v.intVal;
    default: return v.llVal;
    }
}

unsigned long long UnsignedOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_UI1: return v.bVal;
    case VT_UI2: return v.uiVal;
    case VT_UI4: return v.ulVal;
    case VT_UINT: return v.uintVal;
    default: return v.ullVal;
    }
}

// An integer of any width as sign and magnitude, so that both 64-bit ranges fit.
struct Integer {
    bool negative = false;
    unsigned long long magnitude = 0;
};

Integer FromSigned(long long value) {
    Integer r;
    r.negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest long long, whose magnitude
    // 9223372036854775808 has no positive signed counterpart.
    r.magnitude = r.negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return r;
}

// Text of a number: digits, an optional point with digits, an optional exponent.
struct NumberText {
    std::string text;  // ASCII, sign included, white space removed
    // False as soon as there is a point or an exponent, so "5." and "1e3" go through double.
    bool integral = false;
};

// Accepts "5.", ".5" and "-1e3" but not ".", "1e" or an empty text. `out` is written on success
// alone.
bool ScanNumber(const wchar_t* text, UINT length, NumberText& out) {
    std::wstring_view view(text ? text : L"", text ? length : 0);
    while (!view.empty() && std::iswspace(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && std::iswspace(view.back()))
        view.remove_suffix(1);
    size_t i = 0;
    auto digits = [&]() {
        size_t start = i;
        // A plain range test instead of a locale's idea of a digit keeps the accepted characters
        // in ASCII, which the narrowing copy at the end relies on.
        while (i < view.size() && view[i] >= L'0' && view[i] <= L'9')
            ++i;
        return i - start;
    };
    if (i < view.size() && (view[i] == L'+' || view[i] == L'-'))
        ++i;
    size_t mantissaDigits = digits();
    bool fraction = false;
    if (i < view.size() && view[i] == L'.') {
        fraction = true;
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    bool exponent = false;
    if (i < view.size() && (view[i] == L'e' || view[i] == L'E')) {
        exponent = true;
        ++i;
        if (i < view.size() && (view[i] == L'+' || view[i] == L'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != view.size())
        return false;
    out.text.assign(view.begin(), view.end());  // only ASCII characters passed the scan
    out.integral = !fraction && !exponent;
    return true;
}

// The decimal exponent of the first significant digit of a scanned number (0 for zero).
long long DecimalExponent(std::string_view digits) {
    size_t e = digits.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view text = digits.substr(e + 1);
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        // An exponent too long for long long is clamped to the int limits, which leaves room to
        // add the digit counts below without overflow.
        if (std::from_chars(text.data(), text.data() + text.size(), exponent).ec != std::errc())
            exponent = text.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        digits = digits.substr(0, e);
    }
    size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    size_t firstWhole = whole.find_first_not_of("+-0");
    // "123e400" has three whole digits, so the result is 400 + 3 - 1 = 402.
    if (firstWhole != std::string_view::npos)
        return exponent + static_cast<long long>(whole.size() - firstWhole) - 1;
    if (point == std::string_view::npos)
        return 0;
    std::string_view fraction = digits.substr(point + 1);
    size_t firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos)
        return 0;
    // "0.0012e5" has two zeros after the point, so the result is 5 - 2 - 1 = 2, matching its value
    // of 120.
    return exponent - static_cast<long long>(firstFraction) - 1;
}

HRESULT ParseReal(const NumberText& number, double& out) {
    std::string_view digits = number.text;
    // std::from_chars does not accept a leading '+', which ScanNumber lets through.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // The same error covers both directions and leaves `out` unset, so the decimal exponent
    // decides: "1e400" overflows and "1e-400" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold becomes zero; only too large a magnitude overflows.
        if (DecimalExponent(digits) > 0)
            return DISP_E_OVERFLOW;
        out = 0.0;
        return S_OK;
    }
    return ec == std::errc() && end == digits.data() + digits.size() ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT IntegerFromReal(double value, Integer& out) {
    if (!std::isfinite(value))
        return DISP_E_OVERFLOW;
    // So 2.5 gives 2 and 3.5 gives 4. -0.4 rounds to negative zero, which does not compare below 0
    // and is therefore not marked negative.
    double rounded = std::nearbyint(value);  // the default rounding mode rounds half to even
    double magnitude = std::fabs(rounded);
    // The limit is 2^64, which a double holds exactly. The largest unsigned 64-bit value is not
    // representable as a double, hence >= against the next number up.
    if (magnitude >= 18446744073709551616.0)
        return DISP_E_OVERFLOW;
    out.negative = rounded < 0;
    out.magnitude = static_cast<unsigned long long>(magnitude);
    return S_OK;
}

HRESULT IntegerFromText(const wchar_t* text, UINT length, Integer& out) {
    NumberText number;
    if (!ScanNumber(text, length, number))
        return DISP_E_TYPEMISMATCH;
    // Just text with a point or exponent goes through double; plain digits are summed as integers,
    // because a double would lose the low digits of large 64-bit values.
    if (!number.integral) {
        double value = 0;
        HRESULT hr = ParseReal(number, value);
        return FAILED(hr) ? hr : IntegerFromReal(value, out);
    }
    size_t i = 0;
    out.negative = number.text[0] == '-';
    if (number.text[0] == '-' || number.text[0] == '+')
        i = 1;
    out.magnitude = 0;
    for (; i < number.text.size(); ++i) {
        unsigned digit = static_cast<unsigned>(number.text[i] - '0');
        // Tests before multiplying, as unsigned arithmetic would wrap silently. With
        // 1844674407370955161 so far, a digit 5 still fits and a digit 6 does not.
        if (out.magnitude > (std::numeric_limits<unsigned long long>::max() - digit) / 10)
            return DISP_E_OVERFLOW;
        out.magnitude = out.magnitude * 10 + digit;
    }
    return S_OK;
}

HRESULT ReadInteger(const VARIANT& src, Integer& out) {
    if (IsSignedInteger(src.vt)) {
        out = FromSigned(SignedOf(src));
        return S_OK;
    }
    if (IsUnsignedInteger(src.vt)) {
        out = Integer{false, UnsignedOf(src)};
        return S_OK;
    }
    switch (src.vt) {
    case VT_EMPTY: out = Integer{}; return S_OK;
    // True is -1, as in VARIANT_TRUE, so it reaches a signed target as -1 and not 1.
    case VT_BOOL: out = FromSigned(src.boolVal ? -1 : 0); return S_OK;
    case VT_R4: return IntegerFromReal(src.fltVal, out);
    case VT_R8: return IntegerFromReal(src.dblVal, out);
    case VT_BSTR: return IntegerFromText(src.bstrVal, SysStringLen(src.bstrVal), out);
    // VT_NULL and VT_ERROR end here: neither counts as a number, unlike VT_EMPTY, which reads as
    // 0.
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT ReadReal(const VARIANT& src, double& out) {
    if (IsSignedInteger(src.vt)) {
        // Integers beyond 2^53 may be rounded to the nearest double here; ReadInteger avoids this
        // by staying in integers.
        out = static_cast<double>(SignedOf(src));
        return S_OK;
    }
    if (IsUnsignedInteger(src.vt)) {
        out = static_cast<double>(UnsignedOf(src));
        return S_OK;
    }
    switch (src.vt) {
    case VT_EMPTY: out = 0.0; return S_OK;
    case VT_BOOL: out = src.boolVal ? -1.0 : 0.0; return S_OK;
    case VT_R4: out = src.fltVal; return S_OK;
    case VT_R8: out = src.dblVal; return S_OK;
    case VT_BSTR: {
        NumberText number;
        if (!ScanNumber(src.bstrVal, SysStringLen(src.bstrVal), number))
            return DISP_E_TYPEMISMATCH;
        return ParseReal(number, out);
    }
    default: return DISP_E_TYPEMISMATCH;
    }
}

bool EqualsNoCase(std::wstring_view text, std::wstring_view word) {
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::towlower(text[i]) != std::towlower(word[i]))
            return false;
    return true;
}

HRESULT ReadBool(const VARIANT& src, bool& out) {
    if (src.vt == VT_BOOL) {
        out = src.boolVal != VARIANT_FALSE;
        return S_OK;
    }
    if (src.vt == VT_BSTR) {
        // A null BSTR reads as empty text, which matches neither word and then fails the number
        // scan as a type mismatch.
        std::wstring_view text(src.bstrVal ? src.bstrVal : L"", SysStringLen(src.bstrVal));
        while (!text.empty() && std::iswspace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && std::iswspace(text.back()))
            text.remove_suffix(1);
        if (EqualsNoCase(text, L"true")) {
            out = true;
            return S_OK;
        }
        if (EqualsNoCase(text, L"false")) {
            out = false;
            return S_OK;
        }
    }
    // Anything that is not a boolean or one of the two words is judged as a number: "0.0" is
    // false, "2" is true, and "yes" is a type mismatch.
    double value = 0;
    HRESULT hr = ReadReal(src, value);
    if (FAILED(hr))
        return hr;
    out = value != 0.0;
    return S_OK;
}

std::wstring RealText(double value, int digits) {
    wchar_t buffer[64];
    // %G drops trailing zeros and turns to an exponent for large or very small values: with 15
    // digits, 0.5 stays "0.5" and 1e20 becomes "1E+20".
    std::swprintf(buffer, 64, L"%.*G", digits, value);
    return buffer;
}

HRESULT ReadText(const VARIANT& src, std::wstring& out) {
    if (IsSignedInteger(src.vt)) {
        out = std::to_wstring(SignedOf(src));
        return S_OK;
    }
    if (IsUnsignedInteger(src.vt)) {
        out = std::to_wstring(UnsignedOf(src));
        return S_OK;
    }
    switch (src.vt) {
    case VT_EMPTY: out.clear(); return S_OK;
    // Text of a boolean is its number, not a word; ReadBool reads both "-1" and "0" back
    // correctly.
    case VT_BOOL: out = src.boolVal ? L"-1" : L"0"; return S_OK;
    // The digits a value of that precision holds.
    case VT_R4: out = RealText(src.fltVal, 7); return S_OK;
    case VT_R8: out = RealText(src.dblVal, 15); return S_OK;
    case VT_BSTR: out.assign(src.bstrVal ? src.bstrVal : L"", SysStringLen(src.bstrVal)); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

struct IntegerRange {
    VARTYPE vt;
    // 0 for the unsigned kinds, which makes any negative value overflow there.
    unsigned long long negativeLimit;  // largest magnitude of a negative value
    unsigned long long positiveLimit;
};

// Needs a row for every kind that IsSignedInteger or IsUnsignedInteger accepts, since Coerce sends
// them all to StoreInteger.
constexpr IntegerRange kIntegerRanges[] = {
    {VT_I1, 128ULL, 127ULL},
    {VT_UI1, 0, 0xFFULL},
    {VT_I2, 32768ULL, 32767ULL},
    {VT_UI2, 0, 0xFFFFULL},
    {VT_I4, 2147483648ULL, 2147483647ULL},
    {VT_INT, 2147483648ULL, 2147483647ULL},
    {VT_UI4, 0, 0xFFFFFFFFULL},
    {VT_UINT, 0, 0xFFFFFFFFULL},
    {VT_I8, 9223372036854775808ULL, 9223372036854775807ULL},
    {VT_UI8, 0, 0xFFFFFFFFFFFFFFFFULL},
};

HRESULT StoreInteger(const Integer& value, VARTYPE vt, VARIANT& out) {
    for (const IntegerRange& range : kIntegerRanges) {
        if (range.vt != vt)
            continue;
        bool zero = value.magnitude == 0;
        // The limit depends on the sign: for VT_I1 a magnitude of 128 passes when negative and
        // overflows when positive.
        if (!zero && value.magnitude > (value.negative ? range.negativeLimit : range.positiveLimit))
            return DISP_E_OVERFLOW;
        // Builds the two's complement pattern, which the casts below cut to the target width: -128
        // becomes 0xFFFFFFFFFFFFFF80 and its low byte is the VT_I1 value.
        unsigned long long bits = value.negative ? 0ULL - value.magnitude : value.magnitude;
        out.vt = vt;
        // Clears the full 64 bits first, so a narrow value leaves no old bytes beside it.
        out.ullVal = 0;
        switch (vt) {
        case VT_I1: out.cVal = static_cast<CHAR>(static_cast<long long>(bits)); break;
        case VT_UI1: out.bVal = static_cast<BYTE>(bits); break;
        case VT_I2: out.iVal = static_cast<SHORT>(static_cast<long long>(bits)); break;
        case VT_UI2: out.uiVal = static_cast<USHORT>(bits); break;
        case VT_I4: out.lVal = static_cast<LONG>(static_cast<long long>(bits)); break;
        case VT_INT: out.intVal = static_cast<INT>(static_cast<long long>(bits)); break;
        case VT_UI4: out.ulVal = static_cast<ULONG>(bits); break;
        case VT_UINT: out.uintVal = static_cast<UINT>(bits); break;
        case VT_I8: out.llVal = static_cast<LONGLONG>(bits); break;
        default: out.ullVal = bits; break;
        }
        return S_OK;
    }
    return DISP_E_BADVARTYPE;
}

// `out` must not own a string, because it is overwritten without being cleared. VariantChangeType
// passes a fresh variant.
HRESULT Coerce(const VARIANT& src, VARTYPE vt, VARIANT& out) {
    if (src.vt == (VT_BYREF | VT_I4)) {
        // A reference is read through once into a plain VT_I4 and converted from there, so the
        // result holds the value and no longer refers to the source's variable.
        if (src.plVal == nullptr)
            return E_POINTER;
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_I4;
        value.lVal = *src.plVal;
        return Coerce(value, vt, out);
    }
    if (IsSignedInteger(vt) || IsUnsignedInteger(vt)) {
        Integer value;
        HRESULT hr = ReadInteger(src, value);
        return FAILED(hr) ? hr : StoreInteger(value, vt, out);
    }
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        // Empty and null convert into each other and nothing else converts to them.
        if (src.vt != VT_EMPTY && src.vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        out.vt = vt;
        return S_OK;
    case VT_ERROR:
        if (src.vt != VT_ERROR)
            return DISP_E_TYPEMISMATCH;
        out.vt = VT_ERROR;
        out.scode = src.scode;
        return S_OK;
    case VT_BOOL: {
        bool value = false;
        HRESULT hr = ReadBool(src, value);
        if (FAILED(hr))
            return hr;
        out.vt = VT_BOOL;
        out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    case VT_R4:
    case VT_R8: {
        double value = 0;
        HRESULT hr = ReadReal(src, value);
        if (FAILED(hr))
            return hr;
        out.vt = vt;
        if (vt == VT_R8) {
            out.dblVal = value;
            return S_OK;
        }
        // A finite value such as 1e39 overflows, while infinities and NaN pass through to the
        // float.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(value);
        return S_OK;
    }
    case VT_BSTR: {
        std::wstring text;
        HRESULT hr = ReadText(src, text);
        if (FAILED(hr))
            return hr;
        // The explicit length carries over NULs inside the text, which SysAllocString would stop
        // at.
        BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!copy)
            return E_OUTOFMEMORY;
        out.vt = VT_BSTR;
        out.bstrVal = copy;
        return S_OK;
    }
    default: return DISP_E_BADVARTYPE;
    }
}

}  // namespace

// Frees nothing, so it is for new variants or ones whose content has been handed on; use
// VariantClear on a variant that still owns a string.
void VariantInit(VARIANT* v) {
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->ullVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v)
        return E_INVALIDARG;
    // A string is the one thing released. The target of a VT_BYREF pointer belongs to someone
    // else, and the final VariantInit makes a second call harmless.
    if (v->vt == VT_BSTR)
        SysFreeString(v->bstrVal);
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (!IsCarriedKind(src->vt))
        return DISP_E_BADVARTYPE;
    // The duplicate is complete before `dest` is changed, so running out of memory leaves the old
    // value in place. A null BSTR stays null.
    VARIANT copy = *src;
    if (src->vt == VT_BSTR && src->bstrVal) {
        copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    }
    if (dest != src)
        VariantClear(dest);
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT /*flags*/, VARTYPE vt) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (!IsCarriedKind(src->vt))
        return DISP_E_BADVARTYPE;
    // Converting into a local lets `dest` and `src` be the same variant, and leaves `dest`
    // unchanged on failure.
    VARIANT result;
    VariantInit(&result);
    // An equal kind is copied instead of converted, which keeps a VT_R8 exact and leaves a
    // reference a reference.
    HRESULT hr = src->vt == vt ? VariantCopy(&result, src) : Coerce(*src, vt, result);
    if (FAILED(hr))
        return hr;
    // VARIANT has no destructor of its own here, so the plain assignment that follows hands the
    // string over to `dest`.
    VariantClear(dest);
    *dest = result;
    return S_OK;
}

// ---- _com_error ---------------------------------------------------------------------------------

const wchar_t* _com_error::ErrorMessage() const {
    // The text is built on the first call and kept in m_message, which is what keeps the returned
    // pointer valid after the local buffer is gone.
    if (!m_message.empty())
        return m_message.c_str();
    struct Text {
        HRESULT hr;
        const wchar_t* text;
    };
    static const Text texts[] = {
        {E_NOTIMPL, L"Not implemented"},
        {E_NOINTERFACE, L"No such interface supported"},
        {E_POINTER, L"Invalid pointer"},
        {E_ABORT, L"Operation aborted"},
        {E_FAIL, L"Unspecified error"},
        {E_UNEXPECTED, L"Catastrophic failure"},
        {E_OUTOFMEMORY, L"Not enough memory resources are available to complete this operation."},
        {E_INVALIDARG, L"The parameter is incorrect."},
        {DISP_E_TYPEMISMATCH, L"Type mismatch."},
        {DISP_E_BADVARTYPE, L"Bad variable type."},
        {DISP_E_OVERFLOW, L"Out of present range."},
    };
    for (const Text& t : texts)
        if (t.hr == m_hr)
            return (m_message = t.text).c_str();
    wchar_t buffer[40];
    std::swprintf(buffer, 40, L"Unknown error 0x%08X", static_cast<unsigned>(m_hr));
    return (m_message = buffer).c_str();
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

// ---- _bstr_t ------------------------------------------------------------------------------------

namespace {

// The result is never null, because _com_issue_error throws; the caller owns it.
BSTR AllocOrThrow(const wchar_t* text, size_t length) {
    BSTR copy = SysAllocStringLen(text, static_cast<UINT>(length));
    if (!copy)
        _com_issue_error(E_OUTOFMEMORY);
    return copy;
}

}  // namespace

// A null pointer leaves m_data empty, which is distinct from an allocated text of length 0.
_bstr_t::_bstr_t(const wchar_t* text) {
    if (text)
        m_data = std::make_shared<Data>(AllocOrThrow(text, std::wcslen(text)));
}

_bstr_t::_bstr_t(const char* text) {
    if (text) {
        // Narrow text is read as UTF-8, not in a locale's encoding.
        CStringW wide = platform::FromUtf8(text);
        m_data = std::make_shared<Data>(AllocOrThrow(wide.GetString(), static_cast<size_t>(wide.GetLength())));
    }
}

_bstr_t::_bstr_t(const _variant_t& value) {
    if (value.vt == VT_BSTR) {
        if (value.bstrVal)
            m_data = std::make_shared<Data>(AllocOrThrow(value.bstrVal, SysStringLen(value.bstrVal)));
        return;
    }
    // Other kinds are converted in a temporary, and a kind without a text form, such as VT_NULL,
    // throws.
    _variant_t text;
    text.ChangeType(VT_BSTR, &value);
    // Detach empties the temporary, so its destructor does not free the string that Data now
    // holds.
    m_data = std::make_shared<Data>(text.Detach().bstrVal);
}

_bstr_t::_bstr_t(BSTR text, bool fCopy) {
    if (!text)
        return;
    // With fCopy false the object takes over `text`, which the caller must not free. In both cases
    // it must be a real BSTR; the copy reads its length from the header.
    m_data = std::make_shared<Data>(fCopy ? AllocOrThrow(text, SysStringLen(text)) : text);
}

// The new text is copied before the old one is let go, so the argument may point into this
// object's own text.
_bstr_t& _bstr_t::operator=(const wchar_t* text) { return *this = _bstr_t(text); }

_bstr_t& _bstr_t::operator=(const char* text) { return *this = _bstr_t(text); }

_bstr_t& _bstr_t::operator=(const _variant_t& value) { return *this = _bstr_t(value); }

_bstr_t& _bstr_t::operator+=(const _bstr_t& text) { return *this = *this + text; }

_bstr_t _bstr_t::operator+(const _bstr_t& text) const {
    // Two objects without text give another without text, not an allocated empty one.
    if (!m_data && !text.m_data)
        return _bstr_t();
    std::wstring joined(GetBSTR() ? GetBSTR() : L"", length());
    joined.append(text.GetBSTR() ? text.GetBSTR() : L"", text.length());
    // Passing false hands over the new allocation and avoids a second copy.
    return _bstr_t(AllocOrThrow(joined.data(), joined.size()), false);
}

_bstr_t operator+(const wchar_t* left, const _bstr_t& right) { return _bstr_t(left) + right; }

// With fCopy true the caller must free the result; with false it gets the shared text itself,
// which it must neither free nor keep beyond the last _bstr_t holding it.
BSTR _bstr_t::copy(bool fCopy) const {
    if (!fCopy || !m_data)
        return const_cast<BSTR>(GetBSTR());
    return AllocOrThrow(m_data->text, length());
}

// Takes ownership of `text`; other objects sharing the former text keep it.
void _bstr_t::Attach(BSTR text) { m_data = text ? std::make_shared<Data>(text) : nullptr; }

BSTR _bstr_t::Detach() {
    if (!m_data)
        return nullptr;
    // Copies may still share the text, so the caller gets its own.
    BSTR text = copy(true);
    m_data.reset();
    return text;
}

void _bstr_t::Assign(BSTR text) { *this = _bstr_t(text, true); }

unsigned int _bstr_t::length() const noexcept { return m_data ? SysStringLen(m_data->text) : 0; }

int _bstr_t::Compare(const wchar_t* other) const noexcept {
    // Compares by character value, with no locale. The left side runs its full length, NULs
    // included, the right side up to its first NUL, and missing text equals empty text.
    std::wstring_view left(GetBSTR() ? GetBSTR() : L"", length());
    std::wstring_view right(other ? other : L"");
    return left.compare(right);
}

// ---- _variant_t ---------------------------------------------------------------------------------

namespace {

void CheckResult(HRESULT hr) {
    if (FAILED(hr))
        _com_issue_error(hr);
}

// An empty variant of the kind; the caller sets the value.
VARIANT& Kind(VARIANT& v, VARTYPE vt) {
    VariantInit(&v);
    v.vt = vt;
    return v;
}

}  // namespace

_variant_t::_variant_t() noexcept { VariantInit(this); }

_variant_t::_variant_t(const VARIANT& other) {
    // VariantCopy clears its destination, so the kind must be valid first, or random memory could
    // be freed as a string.
    VariantInit(this);
    CheckResult(VariantCopy(this, &other));
}

_variant_t::_variant_t(const _variant_t& other) : _variant_t(static_cast<const VARIANT&>(other)) {}

_variant_t::_variant_t(_variant_t&& other) noexcept {
    static_cast<VARIANT&>(*this) = other;
    // Both variants hold the same string pointer at this point; emptying the source without
    // freeing leaves a single owner.
    VariantInit(&other);
}

_variant_t::_variant_t(short value, VARTYPE vt) {
    VariantInit(this);
    if (vt == VT_BOOL) {
        this->vt = VT_BOOL;
        // Any nonzero value becomes VARIANT_TRUE, so comparing boolVal by value works.
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    }
    if (vt != VT_I2)
        _com_issue_error(E_INVALIDARG);
    this->vt = VT_I2;
    iVal = value;
}

_variant_t::_variant_t(long value, VARTYPE vt) {
    VariantInit(this);
    if (vt == VT_ERROR) {
        this->vt = VT_ERROR;
        scode = static_cast<SCODE>(value);
        return;
    }
    if (vt != VT_I4)
        _com_issue_error(E_INVALIDARG);
    // Matters where long is wider than LONG: there 5000000000 is kept as VT_I8 and not cut to 32
    // bits.
    if (value < std::numeric_limits<LONG>::min() || value > std::numeric_limits<LONG>::max()) {
        this->vt = VT_I8;
        llVal = value;
        return;
    }
    this->vt = VT_I4;
    lVal = static_cast<LONG>(value);
}

_variant_t::_variant_t(float value) { Kind(*this, VT_R4).fltVal = value; }

_variant_t::_variant_t(double value) { Kind(*this, VT_R8).dblVal = value; }

_variant_t::_variant_t(const _bstr_t& value) {
    VariantInit(this);
    vt = VT_BSTR;
    // A missing text becomes an allocated empty string, so the constructors from a null character
    // pointer also give VT_BSTR and not VT_EMPTY.
    bstrVal = AllocOrThrow(value.GetBSTR() ? value.GetBSTR() : L"", value.length());
}

_variant_t::_variant_t(const wchar_t* value) : _variant_t(_bstr_t(value)) {}

_variant_t::_variant_t(const char* value) : _variant_t(_bstr_t(value)) {}

_variant_t::_variant_t(bool value) { Kind(*this, VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }

_variant_t::_variant_t(char value) { Kind(*this, VT_I1).cVal = value; }

_variant_t::_variant_t(unsigned char value) { Kind(*this, VT_UI1).bVal = value; }

_variant_t::_variant_t(unsigned short value) { Kind(*this, VT_UI2).uiVal = value; }

_variant_t::_variant_t(unsigned long value) {
    VariantInit(this);
    // The unsigned counterpart of the long constructor: a value beyond 32 bits moves to VT_UI8.
    if (value > std::numeric_limits<ULONG>::max()) {
        vt = VT_UI8;
        ullVal = value;
        return;
    }
    vt = VT_UI4;
    ulVal = static_cast<ULONG>(value);
}

_variant_t::_variant_t(int value) { Kind(*this, VT_I4).lVal = value; }

_variant_t::_variant_t(unsigned int value) { Kind(*this, VT_UI4).ulVal = value; }

_variant_t::_variant_t(long long value) { Kind(*this, VT_I8).llVal = value; }

_variant_t::_variant_t(unsigned long long value) { Kind(*this, VT_UI8).ullVal = value; }

_variant_t::~_variant_t() { VariantClear(this); }

// The cast selects the VARIANT overload; without it this operator would call itself.
_variant_t& _variant_t::operator=(const _variant_t& other) { return *this = static_cast<const VARIANT&>(other); }

_variant_t& _variant_t::operator=(_variant_t&& other) noexcept {
    // Without this test a move onto itself would free the string and lose the value.
    if (this != &other) {
        VariantClear(this);
        static_cast<VARIANT&>(*this) = other;
        VariantInit(&other);
    }
    return *this;
}

_variant_t& _variant_t::operator=(const VARIANT& other) {
    if (this != &other)
        CheckResult(VariantCopy(this, &other));
    return *this;
}

// Converts into a temporary and leaves this variant as it is; a failed conversion throws.
_variant_t _variant_t::Coerced(VARTYPE target) const {
    _variant_t result;
    CheckResult(VariantChangeType(&result, this, 0, target));
    return result;
}

// These conversions are range-checked and not truncating: a value of 70000 throws an overflow when
// read as short.
_variant_t::operator short() const { return Coerced(VT_I2).iVal; }
_variant_t::operator unsigned short() const { return Coerced(VT_UI2).uiVal; }
_variant_t::operator int() const { return Coerced(VT_INT).intVal; }
_variant_t::operator unsigned int() const { return Coerced(VT_UINT).uintVal; }
_variant_t::operator long() const { return Coerced(VT_I4).lVal; }
_variant_t::operator unsigned long() const { return Coerced(VT_UI4).ulVal; }
_variant_t::operator long long() const { return Coerced(VT_I8).llVal; }
_variant_t::operator unsigned long long() const { return Coerced(VT_UI8).ullVal; }
_variant_t::operator char() const { return Coerced(VT_I1).cVal; }
_variant_t::operator unsigned char() const { return Coerced(VT_UI1).bVal; }
_variant_t::operator float() const { return Coerced(VT_R4).fltVal; }
_variant_t::operator double() const { return Coerced(VT_R8).dblVal; }
_variant_t::operator bool() const { return Coerced(VT_BOOL).boolVal != VARIANT_FALSE; }
_variant_t::operator _bstr_t() const { return _bstr_t(*this); }

void _variant_t::ChangeType(VARTYPE target, const _variant_t* src) {
    // Without a source the variant converts in place. If that fails, it throws and the old value
    // remains.
    CheckResult(VariantChangeType(this, src ? src : this, 0, target));
}

void _variant_t::Clear() { VariantClear(this); }

void _variant_t::Attach(VARIANT& source) {
    // Drops the old value, then takes over the content of `source`, which ends up empty and may be
    // cleared without effect on this one.
    VariantClear(this);
    static_cast<VARIANT&>(*this) = source;
    VariantInit(&source);
}

// The returned VARIANT owns any string in it, so the caller must call VariantClear on it or attach
// it elsewhere.
VARIANT _variant_t::Detach() {
    VARIANT result = *this;
    VariantInit(this);
    return result;
}

VARIANT* _variant_t::GetAddress() {
    // Callers write a new value through the pointer, which would lose a string still held here.
    VariantClear(this);
    return this;
}

bool _variant_t::operator==(const _variant_t& other) const {
    // No conversion takes place: a VT_I4 of 5 and a VT_I8 of 5 are unequal, so variants built from
    // int and long long differ.
    if (vt != other.vt)
        return false;
    if (IsSignedInteger(vt))
        return SignedOf(*this) == SignedOf(other);
    if (IsUnsignedInteger(vt))
        return UnsignedOf(*this) == UnsignedOf(other);
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: return dblVal == other.dblVal;
    case VT_BOOL: return boolVal == other.boolVal;
    case VT_ERROR: return scode == other.scode;
    // Compares the addresses, not the numbers they point to.
    case VT_BYREF | VT_I4: return plVal == other.plVal;
    case VT_BSTR:
        // Compares whole lengths, so text after a NUL counts, and a null string equals an empty
        // one.
        return std::wstring_view(bstrVal ? bstrVal : L"", SysStringLen(bstrVal)) ==
               std::wstring_view(other.bstrVal ? other.bstrVal : L"", SysStringLen(other.bstrVal));
    default: return false;
    }
}
