/*
 * Implements one string class for wide and narrow text over a standard string, m_str. Text of the
 * other character width passes through Convert on its way in, and null text is mostly treated as
 * empty. Lengths and positions are int at the interface; they are checked or clamped before the
 * cast to size_t, since a negative value would turn into a huge one. Where an argument may point
 * into the string being changed, the new text is built apart before m_str is touched. Case mapping
 * goes through wide characters, and formatting and resource loading are handed to the platform
 * helpers.
 */
#include "platform/core/CString.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/core/WindowsFormat.h"
#include "platform/core/internal/StringConvert.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <locale.h>

namespace {

using platform::strings::BoundedLength;
using platform::strings::Convert;
using platform::strings::Str;
using platform::strings::View;

template <typename TChar>
size_t Length(const TChar* text) {
    return text ? std::char_traits<TChar>::length(text) : 0;
}

// A string view must not be built from a null pointer, so null becomes an empty view here. The
// length of other text is measured up to its terminator.
template <typename TChar>
View<TChar> ViewOf(const TChar* text) {
    return text ? View<TChar>(text) : View<TChar>();
}

// Case mapping by Unicode rules whatever the program's locale is.
locale_t UnicodeLocale() {
    // Made once and kept for the life of the process; a null result stays null, and the two
    // mappers below then use the program's own locale.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

wchar_t ToUpper(wchar_t c) {
    const locale_t locale = UnicodeLocale();
    return static_cast<wchar_t>(locale ? towupper_l(static_cast<wint_t>(c), locale) : towupper(static_cast<wint_t>(c)));
}

wchar_t ToLower(wchar_t c) {
    const locale_t locale = UnicodeLocale();
    return static_cast<wchar_t>(locale ? towlower_l(static_cast<wint_t>(c), locale) : towlower(static_cast<wint_t>(c)));
}

template <typename F>
void MapCase(std::wstring& text, F map) {
    for (wchar_t& c : text)
        c = map(c);
}

// Narrow text is handled as UTF-8. Pure ASCII is mapped byte by byte without conversion; anything
// else is widened first, because a character of several bytes can only be mapped as a whole. The
// byte length may change on that path.
template <typename F>
void MapCase(std::string& text, F map) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        for (char& c : text)
            c = static_cast<char>(map(static_cast<wchar_t>(c)));
        return;
    }
    std::wstring wide = platform::Utf8ToWide(text);
    MapCase(wide, map);
    text = platform::WideToUtf8(wide);
}

std::wstring Lowered(std::wstring_view text) {
    std::wstring out(text);
    MapCase(out, ToLower);
    return out;
}

std::wstring Lowered(std::string_view text) { return Lowered(platform::Utf8ToWide(text)); }

// Reduces a comparison result to -1, 0 or 1, as library comparisons promise only the sign.
int Sign(int v) { return (v > 0) - (v < 0); }

// These overloads pick the library call by character type. Both order text by the current
// LC_COLLATE, unlike the case mapping above.
int CollateTexts(const wchar_t* a, const wchar_t* b) { return Sign(std::wcscoll(a, b)); }
int CollateTexts(const char* a, const char* b) { return Sign(std::strcoll(a, b)); }

}  // namespace

// ---- Construction and assignment ----

template <typename TChar>
CStringT<TChar>::CStringT(PCXSTR text) : m_str(ViewOf(text)) {}

template <typename TChar>
CStringT<TChar>::CStringT(PCYSTR text) : m_str(Convert<TChar, YCHAR>(ViewOf(text))) {}

// Copies exactly `length` characters, zeros included, so the caller must have that many readable.
// SetString and Append with a length measure the text with BoundedLength instead.
template <typename TChar>
CStringT<TChar>::CStringT(PCXSTR text, int length) {
    if (text && length > 0)
        m_str.assign(text, static_cast<size_t>(length));
}

template <typename TChar>
CStringT<TChar>::CStringT(PCYSTR text, int length) {
    if (text && length > 0)
        m_str = Convert<TChar, YCHAR>(View<YCHAR>(text, static_cast<size_t>(length)));
}

template <typename TChar>
CStringT<TChar>::CStringT(const CStringT<YCHAR>& other) : m_str(Convert<TChar, YCHAR>(other.GetView())) {}

template <typename TChar>
CStringT<TChar>::CStringT(TChar ch, int repeat) {
    if (repeat > 0)
        m_str.assign(static_cast<size_t>(repeat), ch);
}

template <typename TChar>
CStringT<TChar>::CStringT(const StringType& text) : m_str(text) {}

template <typename TChar>
CStringT<TChar>::CStringT(std::basic_string_view<TChar> text) : m_str(text) {}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(PCXSTR text) {
    SetString(text);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(PCYSTR text) {
    m_str = Convert<TChar, YCHAR>(ViewOf(text));
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(const CStringT<YCHAR>& other) {
    m_str = Convert<TChar, YCHAR>(other.GetView());
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator=(TChar ch) {
    m_str.assign(1, ch);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator+=(const CStringT& text) {
    m_str += text.m_str;
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator+=(PCXSTR text) {
    Append(text);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::operator+=(TChar ch) {
    m_str += ch;
    return *this;
}

// ---- Access and buffers ----

template <typename TChar>
TChar CStringT<TChar>::GetAt(int index) const {
    // The index just past the last character is allowed and reads as the terminator, 0.
    ASSERT(index >= 0 && index <= GetLength());
    if (index < 0 || index >= GetLength())
        return TChar(0);
    return m_str[static_cast<size_t>(index)];
}

template <typename TChar>
void CStringT<TChar>::SetAt(int index, TChar ch) {
    ASSERT(index >= 0 && index < GetLength());
    if (index >= 0 && index < GetLength())
        m_str[static_cast<size_t>(index)] = ch;
}

template <typename TChar>
typename CStringT<TChar>::PXSTR CStringT<TChar>::GetBuffer() {
    return m_str.data();
}

// Growing the buffer also grows GetLength, since the string is really resized and filled with
// zeros. Call ReleaseBuffer after writing to cut it back: after GetBuffer(260) on a shorter string
// and a write of "abc", ReleaseBuffer(-1) leaves a length of 3. The pointer is good only until the
// string is next changed in a way that may reallocate it.
template <typename TChar>
typename CStringT<TChar>::PXSTR CStringT<TChar>::GetBuffer(int minLength) {
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

// The length is set at once, to 0 for a negative value; added characters are zeros until the
// caller fills them.
template <typename TChar>
typename CStringT<TChar>::PXSTR CStringT<TChar>::GetBufferSetLength(int length) {
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return m_str.data();
}

template <typename TChar>
void CStringT<TChar>::ReleaseBuffer(int newLength) {
    // A negative length means that the caller wrote terminated text, so its end is searched for
    // within the current size.
    if (newLength < 0)
        newLength = static_cast<int>(BoundedLength(m_str.c_str(), m_str.size()));
    // Only ever shortens; a length beyond the current one is ignored.
    if (newLength < GetLength())
        m_str.resize(static_cast<size_t>(newLength));
}

template <typename TChar>
void CStringT<TChar>::Preallocate(int length) {
    // Reserves room only: GetLength and the content stay the same.
    if (length > 0)
        m_str.reserve(static_cast<size_t>(length));
}

template <typename TChar>
void CStringT<TChar>::Truncate(int length) {
    if (length >= 0 && length < GetLength())
        m_str.resize(static_cast<size_t>(length));
}

template <typename TChar>
void CStringT<TChar>::SetString(PCXSTR text) {
    if (!text)
        m_str.clear();
    else
        m_str = StringType(text);  // text may point into m_str
}

template <typename TChar>
void CStringT<TChar>::SetString(PCXSTR text, int length) {
    if (!text || length <= 0)
        m_str.clear();
    else
        m_str = StringType(text, BoundedLength(text, static_cast<size_t>(length)));
}

template <typename TChar>
void CStringT<TChar>::Append(PCXSTR text) {
    if (text)
        m_str += StringType(text);
}

// Null text or a length of zero or less appends nothing, whereas SetString clears the string for
// the same input.
template <typename TChar>
void CStringT<TChar>::Append(PCXSTR text, int length) {
    if (text && length > 0)
        m_str += StringType(text, BoundedLength(text, static_cast<size_t>(length)));
}

template <typename TChar>
void CStringT<TChar>::Append(const CStringT& text) {
    m_str += text.m_str;
}

template <typename TChar>
void CStringT<TChar>::AppendChar(TChar ch) {
    m_str += ch;
}

// ---- Comparison ----

template <typename TChar>
int CStringT<TChar>::Compare(PCXSTR text) const {
    // Compares character values without any locale, and null text equals an empty string.
    return Sign(View<TChar>(m_str).compare(ViewOf(text)));
}

template <typename TChar>
int CStringT<TChar>::CompareNoCase(PCXSTR text) const {
    // Both sides are lowered into wide copies, so narrow strings are ordered here by wide
    // characters and not by bytes.
    return Sign(Lowered(View<TChar>(m_str)).compare(Lowered(ViewOf(text))));
}

// Works on terminated text, so characters after an embedded zero take no part, unlike in Compare.
template <typename TChar>
int CStringT<TChar>::Collate(PCXSTR text) const {
    static constexpr TChar kEmpty[1] = {0};
    return CollateTexts(m_str.c_str(), text ? text : kEmpty);
}

template <typename TChar>
int CStringT<TChar>::CollateNoCase(PCXSTR text) const {
    // The lowering is done on copies, which leaves this string unchanged.
    CStringT a(*this), b(text);
    return a.MakeLower().Collate(b.MakeLower());
}

// ---- Extraction ----

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Mid(int first) const {
    return Mid(first, GetLength());
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Mid(int first, int count) const {
    // `first` is clamped before `count`, because the room left depends on it. For "hello", Mid(3,
    // 10) gives first 3 and count 2, hence "lo"; a start past the end gives an empty string.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CStringT(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Left(int count) const {
    return Mid(0, count);
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::Right(int count) const {
    // Clamped before the subtraction, so that a count above the length gives the whole string.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::SpanIncluding(PCXSTR charSet) const {
    // When all characters belong to the set, `end` is npos and substr returns the whole string.
    // With a null or empty set the result is empty.
    const size_t end = m_str.find_first_not_of(ViewOf(charSet));
    return CStringT(m_str.substr(0, end));
}

template <typename TChar>
CStringT<TChar> CStringT<TChar>::SpanExcluding(PCXSTR charSet) const {
    // With a null or empty set nothing is found, so the whole string is returned.
    const size_t end = m_str.find_first_of(ViewOf(charSet));
    return CStringT(m_str.substr(0, end));
}

// Returns the next token and moves `start` past it; callers loop until `start` is -1. Runs of
// delimiters are skipped, so no empty token comes from them. For "a,,b" with ",", start 0 gives
// "a" and start 2, the next call gives "b" and start 5, and the one after that gives an empty
// string and start -1.
template <typename TChar>
CStringT<TChar> CStringT<TChar>::Tokenize(PCXSTR delimiters, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CStringT();
    }
    const View<TChar> delims = ViewOf(delimiters);
    // A null or empty delimiter set matches nothing, so the rest of the string comes back as one
    // token.
    const size_t begin = m_str.find_first_not_of(delims, static_cast<size_t>(start));
    if (begin == StringType::npos) {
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
int CStringT<TChar>::Find(TChar ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t pos = m_str.find(ch, static_cast<size_t>(start));
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

template <typename TChar>
int CStringT<TChar>::Find(PCXSTR sub, int start) const {
    // Unlike the character search, a start equal to the length is allowed: empty text is found
    // there.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t pos = m_str.find(sub, static_cast<size_t>(start));
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

template <typename TChar>
int CStringT<TChar>::ReverseFind(TChar ch) const {
    const size_t pos = m_str.rfind(ch);
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

template <typename TChar>
int CStringT<TChar>::FindOneOf(PCXSTR charSet) const {
    // Null and empty sets both give -1.
    const View<TChar> set = ViewOf(charSet);
    if (set.empty())
        return -1;
    const size_t pos = m_str.find_first_of(set);
    return pos == StringType::npos ? -1 : static_cast<int>(pos);
}

// ---- Changing in place ----

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::MakeUpper() {
    MapCase(m_str, ToUpper);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::MakeLower() {
    MapCase(m_str, ToLower);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

template <typename TChar>
int CStringT<TChar>::Replace(TChar oldCh, TChar newCh) {
    int count = 0;
    for (TChar& c : m_str)
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    return count;
}

// Replaces from left to right and returns the number of replacements. The search goes on after
// each hit, so hits never overlap and inserted text is not searched again: replacing "aa" by "b"
// in "aaa" gives "ba" and 1. A null replacement deletes the hits.
template <typename TChar>
int CStringT<TChar>::Replace(PCXSTR oldText, PCXSTR newText) {
    const View<TChar> from = ViewOf(oldText);
    if (from.empty())
        return 0;
    // Copies first: either text may point into this string.
    const StringType pattern(from);
    const StringType replacement(ViewOf(newText));
    StringType result;
    int count = 0;
    size_t pos = 0;
    for (size_t hit; (hit = m_str.find(pattern, pos)) != StringType::npos; pos = hit + pattern.size()) {
        result.append(m_str, pos, hit - pos);
        result += replacement;
        ++count;
    }
    // Without a hit the string is left alone; otherwise the tail after the last hit has still to
    // be added.
    if (count > 0) {
        result.append(m_str, pos, StringType::npos);
        m_str.swap(result);
    }
    return count;
}

template <typename TChar>
int CStringT<TChar>::Remove(TChar ch) {
    const size_t before = m_str.size();
    // std::remove only moves the kept characters to the front, and erase then cuts off the
    // leftover tail.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

template <typename TChar>
int CStringT<TChar>::Insert(int index, TChar ch) {
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

template <typename TChar>
int CStringT<TChar>::Insert(int index, PCXSTR text) {
    index = std::clamp(index, 0, GetLength());
    // The temporary copy allows `text` to point into this string, and null text inserts nothing.
    // The index was clamped because insert throws for a position past the end.
    m_str.insert(static_cast<size_t>(index), StringType(ViewOf(text)));
    return GetLength();
}

template <typename TChar>
int CStringT<TChar>::Delete(int index, int count) {
    index = std::max(index, 0);
    // erase stops at the end of the string, so only the index needs an upper check.
    if (count > 0 && index < GetLength())
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

namespace {

// Wide text follows the locale through iswspace. Narrow text accepts only the space and the codes
// from tab to carriage return, so no byte of a multibyte UTF-8 character counts as blank.
template <typename TChar>
bool IsBlank(TChar c) {
    if constexpr (std::is_same_v<TChar, wchar_t>)
        return std::iswspace(static_cast<wint_t>(c)) != 0;
    else
        return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename TChar, typename Pred>
void TrimLeftWhere(Str<TChar>& s, Pred pred) {
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), pred));
}

// Searches backwards for the last character to keep; base() turns that position into the one just
// after it, where the erase starts. If nothing is kept, base() is the beginning and the string
// becomes empty.
template <typename TChar, typename Pred>
void TrimRightWhere(Str<TChar>& s, Pred pred) {
    s.erase(std::find_if_not(s.rbegin(), s.rend(), pred).base(), s.end());
}

// The predicate holds a view and not a copy, so the set must outlive it. An empty set matches
// nothing and therefore trims nothing.
template <typename TChar>
auto InSet(const TChar* set) {
    return [view = ViewOf(set)](TChar c) { return view.find(c) != View<TChar>::npos; };
}

}  // namespace

// The right end goes first, so that the left trim has fewer characters to move down.
template <typename TChar>
CStringT<TChar>& CStringT<TChar>::Trim() {
    return TrimRight().TrimLeft();
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::Trim(TChar ch) {
    return TrimRight(ch).TrimLeft(ch);
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::Trim(PCXSTR charSet) {
    return TrimRight(charSet).TrimLeft(charSet);
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimLeft() {
    TrimLeftWhere(m_str, IsBlank<TChar>);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimLeft(TChar ch) {
    TrimLeftWhere(m_str, [ch](TChar c) { return c == ch; });
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimLeft(PCXSTR charSet) {
    const StringType set(ViewOf(charSet));  // may point into this string
    TrimLeftWhere(m_str, InSet(set.c_str()));
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimRight() {
    TrimRightWhere(m_str, IsBlank<TChar>);
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimRight(TChar ch) {
    TrimRightWhere(m_str, [ch](TChar c) { return c == ch; });
    return *this;
}

template <typename TChar>
CStringT<TChar>& CStringT<TChar>::TrimRight(PCXSTR charSet) {
    // Copied for the same reason as in TrimLeft: the erase could change a set that lies inside
    // this string.
    const StringType set(ViewOf(charSet));
    TrimRightWhere(m_str, InSet(set.c_str()));
    return *this;
}

// ---- Formatting ----

template <typename TChar>
void CStringT<TChar>::FormatV(PCXSTR format, va_list args) {
    StringType result = platform::FormatWindowsV(format, args);  // format or arguments may point into this string
    m_str.swap(result);
}

// The formatted text is complete before it is appended, so the arguments may refer to this
// string's present content.
template <typename TChar>
void CStringT<TChar>::AppendFormatV(PCXSTR format, va_list args) {
    m_str += platform::FormatWindowsV(format, args);
}

// Owns the va_list around FormatV. The list must not be read again after that call, only ended.
template <typename TChar>
void CStringT<TChar>::FormatArgs(PCXSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

template <typename TChar>
void CStringT<TChar>::AppendFormatArgs(PCXSTR format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

// Loads into a wide string first, then assigns it, which converts when this string is narrow. If
// the resource cannot be loaded, the present content is kept.
template <typename TChar>
BOOL CStringT<TChar>::LoadString(UINT id) {
    CStringW text;
    if (!platform::LoadStringResource(id, text))
        return FALSE;
    *this = text;
    return TRUE;
}

// The member bodies live in this source file, so these two instantiations are what other code
// links against; a third character type would need its own line here.
template class CStringT<wchar_t>;
template class CStringT<char>;

namespace platform {

// Passes the view with its stored length, so the text is not cut at an embedded zero before
// conversion.
std::string ToUtf8(const CStringW& text) { return WideToUtf8(text.GetView()); }

CStringW FromUtf8(std::string_view text) { return CStringW(Utf8ToWide(text)); }

}  // namespace platform
