#pragma once
// COM support types: status codes (HRESULT), length-prefixed strings (BSTR), the tagged value
// VARIANT with OLE Automation coercion (VariantChangeType), and the wrappers _bstr_t,
// _variant_t and _com_error that code written against the XML engine uses. No COM run time:
// these are plain values.

#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include "platform/core/PlatformCoreExport.h"

// ---- Status codes ---------------------------------------------------------------------------

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

using SCODE = LONG;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);

// ---- BSTR: a wide string with its length stored in front, allocated by SysAllocString ----------

using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// Null for a null text. The result is freed with SysFreeString.
PLATFORMCORE_EXPORT BSTR SysAllocString(const OLECHAR* text);
// `length` characters of `text` (or uninitialised characters when text is null), terminated.
PLATFORMCORE_EXPORT BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
PLATFORMCORE_EXPORT void SysFreeString(BSTR text);
// Characters, not counting the terminator; 0 for null.
PLATFORMCORE_EXPORT UINT SysStringLen(BSTR text);

// ---- VARIANT ------------------------------------------------------------------------------------

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    // A flag: the variant holds a pointer to a value of the kind, owned by the sender. Only
    // VT_BYREF | VT_I4 (plVal) is carried.
    VT_BYREF = 0x4000,
};

// The 32-bit members keep their Windows widths (LONG and ULONG are 32 bits here, unlike long).
struct PLATFORMCORE_EXPORT VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        SHORT iVal;
        USHORT uiVal;
        CHAR cVal;
        BYTE bVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        LONG* plVal;
    };
};
using VARIANTARG = VARIANT;

PLATFORMCORE_EXPORT void VariantInit(VARIANT* v);
// Frees what the variant owns (its BSTR) and leaves it VT_EMPTY.
PLATFORMCORE_EXPORT HRESULT VariantClear(VARIANT* v);
// Deep copy: `dest` is cleared first and gets its own BSTR. A VT_BYREF copy shares the pointer.
PLATFORMCORE_EXPORT HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// OLE Automation coercion of `src` to `vt` into `dest` (which may be `src`). Texts convert to
// numbers only when the whole text (white space around it aside) is one decimal number; the
// decimal separator is the point. Fractions brought to integers round half to even. Failures:
// DISP_E_TYPEMISMATCH (no number, null value), DISP_E_OVERFLOW (out of the target's range),
// DISP_E_BADVARTYPE (a kind this layer does not carry), E_POINTER (VT_BYREF | VT_I4 with a null
// pointer); `dest` is then unchanged. A VT_BYREF | VT_I4 source coerces as the value it points to.
// `flags` is accepted for the callers' sake; no flag changes the result.
PLATFORMCORE_EXPORT HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

// ---- _com_error ---------------------------------------------------------------------------------

// The exception the COM support types throw: a failure status.
class PLATFORMCORE_EXPORT _com_error {
public:
    explicit _com_error(HRESULT hr) noexcept : m_hr(hr) {}
    HRESULT Error() const noexcept { return m_hr; }
    // A short text for the status ("Unknown error 0x........" for codes without one).
    const wchar_t* ErrorMessage() const;

private:
    HRESULT m_hr;
    mutable std::wstring m_message;
};

[[noreturn]] PLATFORMCORE_EXPORT void _com_issue_error(HRESULT hr);

// ---- _bstr_t ------------------------------------------------------------------------------------

class _variant_t;

// A reference-counted BSTR: copies share the text. A null text equals the empty text.
class PLATFORMCORE_EXPORT _bstr_t {
public:
    _bstr_t() noexcept = default;
    _bstr_t(const _bstr_t&) noexcept = default;
    _bstr_t(_bstr_t&&) noexcept = default;
    _bstr_t(const wchar_t* text);
    // Narrow text in the ANSI code page (UTF-8 on this platform).
    _bstr_t(const char* text);
    // Text coercion of the value; throws _com_error when it has no text form.
    _bstr_t(const _variant_t& value);
    // Takes over `text` (fCopy false) or copies it.
    _bstr_t(BSTR text, bool fCopy);
    ~_bstr_t() = default;

    _bstr_t& operator=(const _bstr_t&) noexcept = default;
    _bstr_t& operator=(_bstr_t&&) noexcept = default;
    _bstr_t& operator=(const wchar_t* text);
    _bstr_t& operator=(const char* text);
    _bstr_t& operator=(const _variant_t& value);

    _bstr_t& operator+=(const _bstr_t& text);
    _bstr_t operator+(const _bstr_t& text) const;
    friend PLATFORMCORE_EXPORT _bstr_t operator+(const wchar_t* left, const _bstr_t& right);

    // Null for a null text.
    operator const wchar_t*() const noexcept { return m_data ? m_data->text : nullptr; }
    const wchar_t* GetBSTR() const noexcept { return m_data ? m_data->text : nullptr; }
    // A new BSTR the caller frees (fCopy true), or the shared one (fCopy false).
    BSTR copy(bool fCopy = true) const;
    // Takes over a BSTR; Detach hands the text to the caller and leaves this null.
    void Attach(BSTR text);
    BSTR Detach();
    void Assign(BSTR text);

    unsigned int length() const noexcept;
    // True for a null text.
    bool operator!() const noexcept { return GetBSTR() == nullptr; }

    // Exact, character by character; null counts as empty.
    int Compare(const wchar_t* other) const noexcept;
    int Compare(const _bstr_t& other) const noexcept { return Compare(other.GetBSTR()); }
    bool operator==(const _bstr_t& other) const noexcept { return Compare(other) == 0; }
    bool operator!=(const _bstr_t& other) const noexcept { return Compare(other) != 0; }
    bool operator<(const _bstr_t& other) const noexcept { return Compare(other) < 0; }
    bool operator>(const _bstr_t& other) const noexcept { return Compare(other) > 0; }
    bool operator<=(const _bstr_t& other) const noexcept { return Compare(other) <= 0; }
    bool operator>=(const _bstr_t& other) const noexcept { return Compare(other) >= 0; }
    bool operator==(const wchar_t* other) const noexcept { return Compare(other) == 0; }
    bool operator!=(const wchar_t* other) const noexcept { return Compare(other) != 0; }

private:
    struct Data {
        BSTR text;
        explicit Data(BSTR t) : text(t) {}
        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;
        ~Data() { SysFreeString(text); }
    };

    std::shared_ptr<Data> m_data;
};

// ---- _variant_t ---------------------------------------------------------------------------------

// A VARIANT that owns its content. Extractions coerce a copy and throw _com_error on failure.
class PLATFORMCORE_EXPORT _variant_t : public VARIANT {
public:
    _variant_t() noexcept;
    _variant_t(const VARIANT& other);
    _variant_t(const _variant_t& other);
    _variant_t(_variant_t&& other) noexcept;
    // vt may be VT_I2 or VT_BOOL.
    _variant_t(short value, VARTYPE vt = VT_I2);
    // vt may be VT_I4 or VT_ERROR; a value beyond 32 bits (long is 64 bits here) is kept as VT_I8.
    _variant_t(long value, VARTYPE vt = VT_I4);
    _variant_t(float value);
    _variant_t(double value);
    _variant_t(const _bstr_t& value);
    _variant_t(const wchar_t* value);
    _variant_t(const char* value);
    _variant_t(bool value);
    _variant_t(char value);
    _variant_t(unsigned char value);
    _variant_t(unsigned short value);
    _variant_t(unsigned long value);
    _variant_t(int value);
    _variant_t(unsigned int value);
    _variant_t(long long value);
    _variant_t(unsigned long long value);
    ~_variant_t();

    _variant_t& operator=(const _variant_t& other);
    _variant_t& operator=(_variant_t&& other) noexcept;
    _variant_t& operator=(const VARIANT& other);

    operator short() const;
    operator unsigned short() const;
    operator int() const;
    operator unsigned int() const;
    // Coerced to 32 bits, as the VT_I4/VT_UI4 kinds are.
    operator long() const;
    operator unsigned long() const;
    operator long long() const;
    operator unsigned long long() const;
    operator char() const;
    operator unsigned char() const;
    operator float() const;
    operator double() const;
    operator bool() const;
    operator _bstr_t() const;

    // Coerces this value (or `src`) to `vt` in place; throws _com_error on failure.
    void ChangeType(VARTYPE vt, const _variant_t* src = nullptr);
    void Clear();
    void Attach(VARIANT& source);
    VARIANT Detach();
    VARIANT& GetVARIANT() noexcept { return *this; }
    VARIANT* GetAddress();

    // Same kind and same value (texts compared exactly).
    bool operator==(const _variant_t& other) const;
    bool operator!=(const _variant_t& other) const { return !(*this == other); }

private:
    // A copy of this value coerced to `vt`; throws _com_error on failure.
    _variant_t Coerced(VARTYPE vt) const;
};
