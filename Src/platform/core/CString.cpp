#include "platform/core/CString.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <locale.h>

namespace {

template <typename TChar>
using Str = std::basic_string<TChar>;
template <typename TChar>
using View = std::basic_string_view<TChar>;

template <typename TChar>
size_t Length(const TChar* text)
{
    return text ? std::char_traits<TChar>::length(text) : 0;
}

template <typename TChar>
View<TChar> ViewOf(const TChar* text)
{
    return text ? View<TChar>(text) : View<TChar>();
}

// Length of a text of at most max units, never reading beyond them.
template <typename TChar>
size_t BoundedLength(const TChar* text, size_t max)
{
    size_t n = 0;
    while (n < max && text[n])
        ++n;
    return n;
}

// Converts between the two character types (narrow text is UTF-8).
template <typename To, typename From>
Str<To> Convert(View<From> text)
{
    if constexpr (std::is_same_v<To, From>)
        return Str<To>(text);
    else if constexpr (std::is_same_v<To, wchar_t>)
        return platform::Utf8ToWide(text);
    else
        return platform::WideToUtf8(text);
}

// Case mapping by Unicode rules whatever the program's locale is.
locale_t UnicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

wchar_t ToUpper(wchar_t c)
{
    const locale_t locale = UnicodeLocale();
    return static_cast<wchar_t>(locale ? towupper_l(static_cast<wint_t>(c), locale) : towupper(static_cast<wint_t>(c)));
}

wchar_t ToLower(wchar_t c)
{
    const locale_t locale = UnicodeLocale();
    return static_cast<wchar_t>(locale ? towlower_l(static_cast<wint_t>(c), locale) : towlower(static_cast<wint_t>(c)));
}

template <typename F>
void MapCase(std::wstring& text, F map)
{
    for (wchar_t& c : text)
        c = map(c);
}

template <typename F>
void MapCase(std::string& text, F map)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
    {
        for (char& c : text)
            c = static_cast<char>(map(static_cast<wchar_t>(c)));
        return;
    }
    std::wstring wide = platform::Utf8ToWide(text);
    MapCase(wide, map);
    text = platform::WideToUtf8(wide);
}

std::wstring Lowered(std::wstring_view text)
{
    std::wstring out(text);
    MapCase(out, ToLower);
    return out;
}

std::wstring Lowered(std::string_view text) { return Lowered(platform::Utf8ToWide(text)); }

int Sign(int v) { return (v > 0) - (v < 0); }

int CollateTexts(const wchar_t* a, const wchar_t* b) { return Sign(std::wcscoll(a, b)); }
int CollateTexts(const char* a, const char* b) { return Sign(std::strcoll(a, b)); }

// ---- Formatting with the Windows meaning of format strings ----

struct Spec
{
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;
    int precision = -1;
    enum class Size { None, Char, Short, Long, LongLong, Ptr, LongDouble, Wide } size = Size::None;
    wchar_t conversion = 0;
};

// Widths beyond this are taken as a broken format rather than a request for megabytes of blanks.
constexpr int kMaxWidth = 100000;

template <typename TChar>
class Formatter
{
public:
    Formatter(Str<TChar>& out, va_list args) : m_out(out) { va_copy(m_args, args); }
    ~Formatter() { va_end(m_args); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    void Run(const TChar* format)
    {
        if (!format)
            return;
        const TChar* p = format;
        while (*p)
        {
            if (*p != '%')
            {
                m_out += *p++;
                continue;
            }
            const TChar* start = p++;
            if (*p == '%')
            {
                m_out += *p++;
                continue;
            }
            Spec spec;
            if (!Parse(p, spec) || !Convert(spec))
            {
                // Unknown or broken: the text of the conversion stays as written.
                m_out.append(start, p);
            }
        }
    }

private:
    // Reads flags, width, precision, size and conversion; p ends after what it read.
    bool Parse(const TChar*& p, Spec& spec)
    {
        for (;; ++p)
        {
            if (*p == '-') spec.left = true;
            else if (*p == '+') spec.plus = true;
            else if (*p == ' ') spec.space = true;
            else if (*p == '#') spec.alt = true;
            else if (*p == '0') spec.zero = true;
            else break;
        }
        if (*p == '*')
        {
            ++p;
            spec.width = va_arg(m_args, int);
            if (spec.width < 0)
            {
                spec.left = true;
                spec.width = spec.width == INT32_MIN ? kMaxWidth + 1 : -spec.width;
            }
        }
        else if (!ReadNumber(p, spec.width))
            return false;
        if (*p == '.')
        {
            ++p;
            if (*p == '*')
            {
                ++p;
                spec.precision = va_arg(m_args, int);
                if (spec.precision < 0)
                    spec.precision = -1;
            }
            else
            {
                spec.precision = 0;
                if (!ReadNumber(p, spec.precision))
                    return false;
            }
        }
        if (spec.width > kMaxWidth || spec.precision > kMaxWidth)
            return false;
        if (!ReadSize(p, spec))
            return false;
        if (!*p)
            return false;
        spec.conversion = static_cast<wchar_t>(*p++);
        return true;
    }

    static bool ReadNumber(const TChar*& p, int& value)
    {
        if (*p < '0' || *p > '9')
            return true;
        long long n = 0;
        while (*p >= '0' && *p <= '9')
        {
            n = n * 10 + (*p++ - '0');
            if (n > kMaxWidth)
                return false;
        }
        value = static_cast<int>(n);
        return true;
    }

    static bool ReadSize(const TChar*& p, Spec& spec)
    {
        using Size = Spec::Size;
        switch (*p)
        {
        case 'h':
            ++p;
            spec.size = Size::Short;
            if (*p == 'h')
            {
                ++p;
                spec.size = Size::Char;
            }
            return true;
        case 'l':
            ++p;
            spec.size = Size::Long;
            if (*p == 'l')
            {
                ++p;
                spec.size = Size::LongLong;
            }
            return true;
        case 'w':
            ++p;
            spec.size = Size::Wide;
            return true;
        case 'L':
            ++p;
            spec.size = Size::LongDouble;
            return true;
        case 'j':
        case 'q':
            ++p;
            spec.size = Size::LongLong;
            return true;
        case 'z':
        case 't':
            ++p;
            spec.size = Size::Ptr;
            return true;
        case 'I':
            ++p;
            if (p[0] == '6' && p[1] == '4')
            {
                p += 2;
                spec.size = Size::LongLong;
            }
            else if (p[0] == '3' && p[1] == '2')
            {
                p += 2;
                spec.size = Size::None;
            }
            else
                spec.size = Size::Ptr;
            return true;
        default:
            return true;
        }
    }

    bool Convert(const Spec& spec)
    {
        switch (spec.conversion)
        {
        case 'd':
        case 'i':
            return Signed(spec);
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            return Unsigned(spec);
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return Floating(spec);
        case 'p':
            return Pointer(spec);
        case 's':
        case 'S':
            return String(spec);
        case 'c':
        case 'C':
            return Character(spec);
        default:
            return false;
        }
    }

    // Whether a %s/%c conversion takes narrow text: h forces narrow, l and w wide; otherwise the
    // lower-case letter means the format's own type and the capital the other one.
    static bool TakesNarrow(const Spec& spec)
    {
        if (spec.size == Spec::Size::Short)
            return true;
        if (spec.size == Spec::Size::Long || spec.size == Spec::Size::Wide)
            return false;
        const bool own = spec.conversion == 's' || spec.conversion == 'c';
        return own == std::is_same_v<TChar, char>;
    }

    bool String(const Spec& spec)
    {
        const size_t max = spec.precision < 0 ? SIZE_MAX : static_cast<size_t>(spec.precision);
        Str<TChar> text;
        if (TakesNarrow(spec))
            text = Take<char>(va_arg(m_args, const char*), max);
        else
            text = Take<wchar_t>(va_arg(m_args, const wchar_t*), max);
        Pad(text, spec, spec.zero);
        return true;
    }

    // Up to max units of a string argument (Windows prints a null pointer as "(null)"); a multi-byte
    // sequence cut by the precision is dropped whole.
    template <typename From>
    static Str<TChar> Take(const From* arg, size_t max)
    {
        static constexpr From kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
        if (!arg)
            arg = kNull;
        size_t n = BoundedLength(arg, max);
        if constexpr (std::is_same_v<From, char>)
        {
            if (n == max)
                n = CompleteUtf8Prefix(arg, n);
        }
        return ::Convert<TChar, From>(View<From>(arg, n));
    }

    // The longest prefix of n bytes that does not end inside a multi-byte sequence.
    static size_t CompleteUtf8Prefix(const char* text, size_t n)
    {
        size_t lead = n;
        while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80 && n - lead < 3)
            --lead;
        if (lead == 0)
            return n;
        const unsigned char b = static_cast<unsigned char>(text[lead - 1]);
        const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return n - (lead - 1) < need ? lead - 1 : n;
    }

    bool Character(const Spec& spec)
    {
        Str<TChar> text;
        if (TakesNarrow(spec))
        {
            const char c = static_cast<char>(va_arg(m_args, int));
            text = ::Convert<TChar, char>(View<char>(&c, 1));
        }
        else
        {
            const wchar_t c = static_cast<wchar_t>(va_arg(m_args, wint_t));
            text = ::Convert<TChar, wchar_t>(View<wchar_t>(&c, 1));
        }
        Pad(text, spec, false);
        return true;
    }

    void Pad(Str<TChar>& text, const Spec& spec, bool zeros)
    {
        const size_t width = spec.width < 0 ? 0 : static_cast<size_t>(spec.width);
        if (text.size() >= width)
        {
            m_out += text;
            return;
        }
        const Str<TChar> fill(width - text.size(), zeros && !spec.left ? TChar('0') : TChar(' '));
        m_out += spec.left ? text + fill : fill + text;
    }

    bool Signed(const Spec& spec)
    {
        long long value = 0;
        switch (spec.size)
        {
        case Spec::Size::Char: value = static_cast<signed char>(va_arg(m_args, int)); break;
        case Spec::Size::Short: value = static_cast<short>(va_arg(m_args, int)); break;
        case Spec::Size::LongLong: value = va_arg(m_args, long long); break;
        case Spec::Size::Ptr: value = va_arg(m_args, ptrdiff_t); break;
        // long is 32 bits in the formats this code was written for.
        default: value = va_arg(m_args, int); break;
        }
        return Printf(spec, "ll", value);
    }

    bool Unsigned(const Spec& spec)
    {
        unsigned long long value = 0;
        switch (spec.size)
        {
        case Spec::Size::Char: value = static_cast<unsigned char>(va_arg(m_args, unsigned)); break;
        case Spec::Size::Short: value = static_cast<unsigned short>(va_arg(m_args, unsigned)); break;
        case Spec::Size::LongLong: value = va_arg(m_args, unsigned long long); break;
        case Spec::Size::Ptr: value = va_arg(m_args, size_t); break;
        default: value = va_arg(m_args, unsigned); break;
        }
        return Printf(spec, "ll", value);
    }

    bool Floating(const Spec& spec)
    {
        if (spec.size == Spec::Size::LongDouble)
            return Printf(spec, "L", va_arg(m_args, long double));
        return Printf(spec, "", va_arg(m_args, double));
    }

    // Windows shows a pointer as upper-case hexadecimal digits of the pointer's full width.
    bool Pointer(const Spec& spec)
    {
        const auto value = reinterpret_cast<uintptr_t>(va_arg(m_args, void*));
        char digits[2 * sizeof(void*) + 1];
        std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                      static_cast<unsigned long long>(value));
        Str<TChar> text(digits, digits + std::strlen(digits));
        Pad(text, spec, false);
        return true;
    }

    // Numbers go through the C library with a narrow format built from the parsed spec.
    template <typename T>
    bool Printf(const Spec& spec, const char* size, T value)
    {
        std::string format = "%";
        if (spec.left) format += '-';
        if (spec.plus) format += '+';
        if (spec.space) format += ' ';
        if (spec.alt) format += '#';
        if (spec.zero) format += '0';
        if (spec.width >= 0) format += std::to_string(spec.width);
        if (spec.precision >= 0) format += '.' + std::to_string(spec.precision);
        format += size;
        format += static_cast<char>(spec.conversion);

        std::array<char, 128> small{};
        int n = std::snprintf(small.data(), small.size(), format.c_str(), value);
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) < small.size())
        {
            m_out.append(small.data(), small.data() + n);
            return true;
        }
        std::string large(static_cast<size_t>(n) + 1, '\0');
        n = std::snprintf(large.data(), large.size(), format.c_str(), value);
        if (n < 0)
            return false;
        m_out.append(large.data(), large.data() + n);
        return true;
    }

    Str<TChar>& m_out;
    va_list m_args;
};

} // namespace

// ---- Construction and assignment ----

template <typename TChar>
CStringT<TChar>::CStringT(PCXSTR text) : m_str(ViewOf(text))
{
}

template <typename TChar>
CStringT<TChar>::CStringT(PCYSTR text) : m_str(Convert<TChar, YCHAR>(ViewOf(text)))
{
}

template <typename TChar>
CStringT<TChar>::CStringT(PCXSTR text, int length)
{
    if (text && length > 0)
        m_str.assign(text, static_cast<size_t>(length));
}

template <typename TChar>
CStringT<TChar>::CStringT(PCYSTR text, int length)
{
    if (text && length > 0)
        m_str = Convert<TChar, YCHAR>(View<YCHAR>(text, static_cast<size_t>(length)));
}

template <typename TChar>
CStringT<TChar>::CStringT(const CStringT<YCHAR>& other) : m_str(Convert<TChar, YCHAR>(other.GetView()))
{
}

template <typename TChar>
CStringT<TChar>::CStringT(TChar ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(static_cast<size_t>(repeat), ch);
}

template <typename TChar>
CStringT<TChar>::CStringT(const StringType& text) : m_str(text)
{
}

template <typename TChar>
CStringT<TChar>::CStringT(std::basic_string_view<TChar> text) : m_str(text)
{
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(PCXSTR text)
{
    SetString(text);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(PCYSTR text)
{
    m_str = Convert<TChar, YCHAR>(ViewOf(text));
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(const CStringT<YCHAR>& other)
{
    m_str = Convert<TChar, YCHAR>(other.GetView());
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(TChar ch)
{
    m_str.assign(1, ch);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator+=(const CStringT& text)
{
    m_str += text.m_str;
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator+=(PCXSTR text)
{
    Append(text);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator+=(TChar ch)
{
    m_str += ch;
    return *this;
}

// ---- Access and buffers ----

template <typename TChar>
TChar CStringT<TChar>::GetAt(int index) const
{
    ASSERT(index >= 0 && index <= GetLength());
    if (index < 0 || index >= GetLength())
        return TChar(0);
    return m_str[static_cast<size_t>(index)];
}

template <typename TChar>
void CStringT<TChar>::SetAt(int index, TChar ch)
{
    ASSERT(index >= 0 && index < GetLength());
    if (index >= 0 && index < GetLength())
        m_str[static_cast<size_t>(index)] = ch;
}

template <typename TChar>
typename CStringT<TChar>::PXSTR CStringT<TChar>::GetBuffer()
{
    return m_str.data();
}

template <typename TChar>
typename CStringT<TChar>::PXSTR CStringT<TChar>::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

template <typename TChar>
typename CStringT<TChar>::PXSTR CStringT<TChar>::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return m_str.data();
}

template <typename TChar>
void CStringT<TChar>::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(BoundedLength(m_str.c_str(), m_str.size()));
    if (newLength < GetLength())
        m_str.resize(static_cast<size_t>(newLength));
}

template <typename TChar>
void CStringT<TChar>::Preallocate(int length)
{
    if (length > 0)
        m_str.reserve(static_cast<size_t>(length));
}

template <typename TChar>
void CStringT<TChar>::Truncate(int length)
{
    if (length >= 0 && length < GetLength())
        m_str.resize(static_cast<size_t>(length));
}

template <typename TChar>
void CStringT<TChar>::SetString(PCXSTR text)
{
    if (!text)
        m_str.clear();
    else
        m_str = StringType(text); // text may point into m_str
}

template <typename TChar>
void CStringT<TChar>::SetString(PCXSTR text, int length)
{
    if (!text || length <= 0)
        m_str.clear();
    else
        m_str = StringType(text, BoundedLength(text, static_cast<size_t>(length)));
}

template <typename TChar>
void CStringT<TChar>::Append(PCXSTR text)
{
    if (text)
        m_str += StringType(text);
}

template <typename TChar>
void CStringT<TChar>::Append(PCXSTR text, int length)
{
    if (text && length > 0)
        m_str += StringType(text, BoundedLength(text, static_cast<size_t>(length)));
}

template <typename TChar>
void CStringT<TChar>::Append(const CStringT& text)
{
    m_str += text.m_str;
}

template <typename TChar>
void CStringT<TChar>::AppendChar(TChar ch)
{
    m_str += ch;
}

// ---- Comparison ----

template <typename TChar>
int CStringT<TChar>::Compare(PCXSTR text) const
{
    return Sign(View<TChar>(m_str).compare(ViewOf(text)));
}

template <typename TChar>
int CStringT<TChar>::CompareNoCase(PCXSTR text) const
{
    return Sign(Lowered(View<TChar>(m_str)).compare(Lowered(ViewOf(text))));
}

template <typename TChar>
int CStringT<TChar>::Collate(PCXSTR text) const
{
    static constexpr TChar kEmpty[1] = {0};
    return CollateTexts(m_str.c_str(), text ? text : kEmpty);
}

template <typename TChar>
int CStringT<TChar>::CollateNoCase(PCXSTR text) const
{
    CStringT a(*this), b(text);
    return a.MakeLower().Collate(b.MakeLower());
}

// ---- Extraction ----

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Mid(int first) const
{
    return Mid(first, GetLength());
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CStringT(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Left(int count) const
{
    return Mid(0, count);
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::SpanIncluding(PCXSTR charSet) const
{
    const size_t end = m_str.find_first_not_of(ViewOf(charSet));
    return CStringT(m_str.substr(0, end));
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::SpanExcluding(PCXSTR charSet) const
{
    const size_t end = m_str.find_first_of(ViewOf(charSet));
    return CStringT(m_str.substr(0, end));
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Tokenize(PCXSTR delimiters, int& start) const
{
    if (start < 0 || start >= GetLength())
    {
        start = -1;
        return CStringT();
    }
    const View<TChar> delims = ViewOf(delimiters);
    const size_t begin = m_str.find_first_not_of(delims, static_cast<size_t>(start));
    if (begin == StringType::npos)
    {
        start = -1;
        return CStringT();
    }
    size_t end = m_str.find_first_of(delims, begin);
    if (end == StringType::npos)
        end = m_str.size();
    // The next search starts after the delimiter that ended this token.
    start = static_cast<int>(std::min(end + 1, m_str.size() + 1));
    return CStringT(m_str.substr(begin, end - begin));
}

// ---- Searching ----

template <typename TChar>
int CStringT<TChar>::Find(TChar ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t pos = m_str.find(ch, static_cast<size_t>(start));
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

template <typename TChar>
int CStringT<TChar>::Find(PCXSTR sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t pos = m_str.find(sub, static_cast<size_t>(start));
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

template <typename TChar>
int CStringT<TChar>::ReverseFind(TChar ch) const
{
    const size_t pos = m_str.rfind(ch);
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

template <typename TChar>
int CStringT<TChar>::FindOneOf(PCXSTR charSet) const
{
    const View<TChar> set = ViewOf(charSet);
    if (set.empty())
        return -1;
    const size_t pos = m_str.find_first_of(set);
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

// ---- Changing in place ----

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::MakeUpper()
{
    MapCase(m_str, ToUpper);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::MakeLower()
{
    MapCase(m_str, ToLower);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

template <typename TChar>
int CStringT<TChar>::Replace(TChar oldCh, TChar newCh)
{
    int count = 0;
    for (TChar& c : m_str)
        if (c == oldCh)
        {
            c = newCh;
            ++count;
        }
    return count;
}

template <typename TChar>
int CStringT<TChar>::Replace(PCXSTR oldText, PCXSTR newText)
{
    const View<TChar> from = ViewOf(oldText);
    if (from.empty())
        return 0;
    // Copies first: either text may point into this string.
    const StringType pattern(from);
    const StringType replacement(ViewOf(newText));
    StringType result;
    int count = 0;
    size_t pos = 0;
    for (size_t hit; (hit = m_str.find(pattern, pos)) != StringType::npos; pos = hit + pattern.size())
    {
        result.append(m_str, pos, hit - pos);
        result += replacement;
        ++count;
    }
    if (count > 0)
    {
        result.append(m_str, pos, StringType::npos);
        m_str.swap(result);
    }
    return count;
}

template <typename TChar>
int CStringT<TChar>::Remove(TChar ch)
{
    const size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

template <typename TChar>
int CStringT<TChar>::Insert(int index, TChar ch)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

template <typename TChar>
int CStringT<TChar>::Insert(int index, PCXSTR text)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), StringType(ViewOf(text)));
    return GetLength();
}

template <typename TChar>
int CStringT<TChar>::Delete(int index, int count)
{
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

namespace {

template <typename TChar>
bool IsBlank(TChar c)
{
    if constexpr (std::is_same_v<TChar, wchar_t>)
        return std::iswspace(static_cast<wint_t>(c)) != 0;
    else
        return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename TChar, typename Pred>
void TrimLeftWhere(Str<TChar>& s, Pred pred)
{
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), pred));
}

template <typename TChar, typename Pred>
void TrimRightWhere(Str<TChar>& s, Pred pred)
{
    s.erase(std::find_if_not(s.rbegin(), s.rend(), pred).base(), s.end());
}

template <typename TChar>
auto InSet(const TChar* set)
{
    return [view = ViewOf(set)](TChar c) { return view.find(c) != View<TChar>::npos; };
}

} // namespace

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::Trim()
{
    return TrimRight().TrimLeft();
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::Trim(TChar ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::Trim(PCXSTR charSet)
{
    return TrimRight(charSet).TrimLeft(charSet);
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimLeft()
{
    TrimLeftWhere(m_str, IsBlank<TChar>);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimLeft(TChar ch)
{
    TrimLeftWhere(m_str, [ch](TChar c) { return c == ch; });
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimLeft(PCXSTR charSet)
{
    const StringType set(ViewOf(charSet)); // may point into this string
    TrimLeftWhere(m_str, InSet(set.c_str()));
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimRight()
{
    TrimRightWhere(m_str, IsBlank<TChar>);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimRight(TChar ch)
{
    TrimRightWhere(m_str, [ch](TChar c) { return c == ch; });
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimRight(PCXSTR charSet)
{
    const StringType set(ViewOf(charSet));
    TrimRightWhere(m_str, InSet(set.c_str()));
    return *this;
}

// ---- Formatting ----

template <typename TChar>
void CStringT<TChar>::FormatV(PCXSTR format, va_list args)
{
    StringType result; // format or arguments may point into this string
    Formatter<TChar>(result, args).Run(format);
    m_str.swap(result);
}

template <typename TChar>
void CStringT<TChar>::AppendFormatV(PCXSTR format, va_list args)
{
    StringType result;
    Formatter<TChar>(result, args).Run(format);
    m_str += result;
}

template <typename TChar>
void CStringT<TChar>::FormatArgs(PCXSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

template <typename TChar>
void CStringT<TChar>::AppendFormatArgs(PCXSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

template <typename TChar>
BOOL CStringT<TChar>::LoadString(UINT id)
{
    CStringW text;
    if (!platform::LoadStringResource(id, text))
        return FALSE;
    *this = text;
    return TRUE;
}

template class CStringT<wchar_t>;
template class CStringT<char>;

namespace platform {

std::string ToUtf8(const CStringW& text)
{
    return WideToUtf8(text.GetView());
}

CStringW FromUtf8(std::string_view text)
{
    return CStringW(Utf8ToWide(text));
}

} // namespace platform
