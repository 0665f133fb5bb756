#pragma once
// CStringT: the MFC string class, wide (CString, CStringW) and narrow (CStringA). Narrow text is
// UTF-8 on this platform; conversions between the two types go through UTF-8. Format follows the
// Windows meaning of format strings (in a wide format %s takes a wide string, %S a narrow one).

#include "platform/core/WinTypes.h"

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include "platform/core/PlatformCoreExport.h"

template <typename TChar>
class CStringT;

namespace platform {

template <typename TChar>
using OtherChar = std::conditional_t<std::is_same_v<TChar, wchar_t>, char, wchar_t>;

// Format arguments: strings pass as their character pointers, so a CString handed to Format
// works as it does with MFC instead of passing an object through "...".
template <typename T>
decltype(auto) FormatArg(T&& arg) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, CStringT<wchar_t>> || std::is_same_v<Plain, CStringT<char>>)
        return arg.GetString();
    else if constexpr (std::is_same_v<Plain, std::wstring> || std::is_same_v<Plain, std::string>)
        return arg.c_str();
    else {
        static_assert(std::is_trivially_copyable_v<std::decay_t<T>>,
                      "only numbers, pointers and strings can be formatted");
        return std::forward<T>(arg);
    }
}

}  // namespace platform

template <typename TChar>
class PLATFORMCORE_EXPORT CStringT {
public:
    using XCHAR = TChar;
    using PXSTR = TChar*;
    using PCXSTR = const TChar*;
    using YCHAR = platform::OtherChar<TChar>;
    using PYSTR = YCHAR*;
    using PCYSTR = const YCHAR*;
    using StringType = std::basic_string<TChar>;

    CStringT() = default;
    CStringT(const CStringT&) = default;
    CStringT(CStringT&&) noexcept = default;
    CStringT(PCXSTR text);
    CStringT(PCYSTR text);
    CStringT(PCXSTR text, int length);
    CStringT(PCYSTR text, int length);
    CStringT(const CStringT<YCHAR>& other);
    explicit CStringT(TChar ch, int repeat = 1);
    explicit CStringT(const StringType& text);
    explicit CStringT(std::basic_string_view<TChar> text);
    ~CStringT() = default;

    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;
    CStringT& operator=(PCXSTR text);
    CStringT& operator=(PCYSTR text);
    CStringT& operator=(const CStringT<YCHAR>& other);
    CStringT& operator=(TChar ch);

    CStringT& operator+=(const CStringT& text);
    CStringT& operator+=(PCXSTR text);
    CStringT& operator+=(TChar ch);

    // Length and access.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    TChar GetAt(int index) const;
    void SetAt(int index, TChar ch);
    TChar operator[](int index) const { return GetAt(index); }
    operator PCXSTR() const { return m_str.c_str(); }
    PCXSTR GetString() const { return m_str.c_str(); }

    // Direct buffer access: after writing, ReleaseBuffer(-1) takes the length up to the first NUL.
    PXSTR GetBuffer();
    PXSTR GetBuffer(int minLength);
    PXSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length);
    void Truncate(int length);
    void SetString(PCXSTR text);
    void SetString(PCXSTR text, int length);
    void Append(PCXSTR text);
    void Append(PCXSTR text, int length);
    void Append(const CStringT& text);
    void AppendChar(TChar ch);

    // Comparison: <0, 0, >0.
    int Compare(PCXSTR text) const;
    int CompareNoCase(PCXSTR text) const;
    int Collate(PCXSTR text) const;
    int CollateNoCase(PCXSTR text) const;

    // Extraction.
    CStringT Mid(int first) const;
    CStringT Mid(int first, int count) const;
    CStringT Left(int count) const;
    CStringT Right(int count) const;
    CStringT SpanIncluding(PCXSTR charSet) const;
    CStringT SpanExcluding(PCXSTR charSet) const;
    CStringT Tokenize(PCXSTR delimiters, int& start) const;

    // Searching: an index, or -1.
    int Find(TChar ch, int start = 0) const;
    int Find(PCXSTR sub, int start = 0) const;
    int ReverseFind(TChar ch) const;
    int FindOneOf(PCXSTR charSet) const;

    // Changing in place.
    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();
    int Replace(TChar oldCh, TChar newCh);
    int Replace(PCXSTR oldText, PCXSTR newText);
    int Remove(TChar ch);
    int Insert(int index, TChar ch);
    int Insert(int index, PCXSTR text);
    int Delete(int index, int count = 1);
    CStringT& Trim();
    CStringT& Trim(TChar ch);
    CStringT& Trim(PCXSTR charSet);
    CStringT& TrimLeft();
    CStringT& TrimLeft(TChar ch);
    CStringT& TrimLeft(PCXSTR charSet);
    CStringT& TrimRight();
    CStringT& TrimRight(TChar ch);
    CStringT& TrimRight(PCXSTR charSet);

    // Formatting with Windows format strings.
    template <typename... Args>
    void Format(PCXSTR format, Args&&... args) {
        FormatArgs(format, platform::FormatArg(std::forward<Args>(args))...);
    }
    template <typename... Args>
    void Format(UINT formatId, Args&&... args) {
        CStringT format;
        format.LoadString(formatId);
        FormatArgs(format.GetString(), platform::FormatArg(std::forward<Args>(args))...);
    }
    template <typename... Args>
    void AppendFormat(PCXSTR format, Args&&... args) {
        AppendFormatArgs(format, platform::FormatArg(std::forward<Args>(args))...);
    }
    void FormatV(PCXSTR format, va_list args);
    void AppendFormatV(PCXSTR format, va_list args);

    // Loads a string of the current resource library; false (and unchanged) when it has none.
    BOOL LoadString(UINT id);

    // Standard-library views.
    const StringType& GetStdString() const { return m_str; }
    std::basic_string_view<TChar> GetView() const { return m_str; }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
    friend bool operator==(const CStringT& a, TChar b) { return a.m_str.size() == 1 && a.m_str[0] == b; }
    friend bool operator==(TChar a, const CStringT& b) { return b == a; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, TChar b) { return !(a == b); }
    friend bool operator!=(TChar a, const CStringT& b) { return !(a == b); }

    friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b) < 0; }
    friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
    friend bool operator<(PCXSTR a, const CStringT& b) { return b.Compare(a) > 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b) > 0; }
    friend bool operator>(const CStringT& a, PCXSTR b) { return a.Compare(b) > 0; }
    friend bool operator>(PCXSTR a, const CStringT& b) { return b.Compare(a) < 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b) <= 0; }
    friend bool operator<=(const CStringT& a, PCXSTR b) { return a.Compare(b) <= 0; }
    friend bool operator<=(PCXSTR a, const CStringT& b) { return b.Compare(a) >= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b) >= 0; }
    friend bool operator>=(const CStringT& a, PCXSTR b) { return a.Compare(b) >= 0; }
    friend bool operator>=(PCXSTR a, const CStringT& b) { return b.Compare(a) <= 0; }

    friend CStringT operator+(const CStringT& a, const CStringT& b) {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(const CStringT& a, PCXSTR b) {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(PCXSTR a, const CStringT& b) {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(const CStringT& a, TChar b) {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(TChar a, const CStringT& b) {
        CStringT r(a);
        r += b;
        return r;
    }

private:
    void FormatArgs(PCXSTR format, ...);
    void AppendFormatArgs(PCXSTR format, ...);

    StringType m_str;
};

using CStringW = CStringT<wchar_t>;
using CString = CStringW;
using CStringA = CStringT<char>;

extern template class PLATFORMCORE_EXPORT CStringT<wchar_t>;
extern template class PLATFORMCORE_EXPORT CStringT<char>;

template <typename TChar>
struct std::hash<CStringT<TChar>> {
    size_t operator()(const CStringT<TChar>& s) const noexcept {
        return std::hash<std::basic_string_view<TChar>>()(s.GetView());
    }
};

// TRACE with string objects among its arguments: they pass as character pointers, as in Format.
template <typename... Args>
void AfxTrace(const wchar_t* format, Args&&... args) {
    const auto trace = static_cast<void (*)(const wchar_t*, ...)>(&AfxTrace);
    trace(format, platform::FormatArg(std::forward<Args>(args))...);
}

namespace platform {

// UTF-8 text of a wide string and back.
PLATFORMCORE_EXPORT std::string ToUtf8(const CStringW& text);
PLATFORMCORE_EXPORT CStringW FromUtf8(std::string_view text);

}  // namespace platform
