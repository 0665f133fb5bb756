// The typed view of an entry's values: numbers, Booleans, hex, colours, integer vectors and
// sets, reads with default and the format-string interface. Numbers are written and read in
// the "C" locale whatever the process locale is.

#include "Bellcove/ResourceEntry.h"

#include "Bellcove/SeaCodePage.h"
#include "platform/core/CLocale.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <string>

namespace {

using platform::CLocale;

// Base 10 reading stops at the first character that is no digit, so "12abc" gives 12 and "abc"
// gives 0. Text beyond the 64-bit range comes back as the nearest limit.
long long ParseInteger(const wchar_t* text) {
    if (text == nullptr)
        return 0;
    return wcstoll_l(text, nullptr, 10, CLocale());
}

// Out-of-range numbers stick to the limit instead of wrapping: "3000000000" is read as 2147483647
// where int has 32 bits, not as a negative number.
int ClampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// The comparisons matter where long has 32 bits. Where it is as wide as long long neither can be
// true and the value passes unchanged.
long ClampToLong(long long value) {
    return value > LONG_MAX ? LONG_MAX : value < LONG_MIN ? LONG_MIN : static_cast<long>(value);
}

double ParseDouble(const wchar_t* text) { return text != nullptr ? wcstod_l(text, nullptr, CLocale()) : 0.0; }

// An optional "0x" is accepted in base 16, so "ff" and "0xff" both give 255.
uint64_t ParseHex(const wchar_t* text) { return text != nullptr ? wcstoull_l(text, nullptr, 16, CLocale()) : 0; }

// std::to_chars writes no terminator. The length therefore comes from result.ptr, which points one
// past the last character written.
CString DigitsText(const char* digits, std::to_chars_result result) {
    return CString(CStringA(digits, static_cast<int>(result.ptr - digits)));
}

// "%f" in the "C" locale: fixed notation with six decimals.
CString FormatFixed(double value) {
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that makes 317 characters, so the conversion cannot run out of room.
    char digits[400];
    return DigitsText(digits, std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 6));
}

// Hex digits come out in lower case without a prefix: 255 in base 16 is "ff", which ParseHex reads
// back. A 64-bit number needs at most 20 characters in the bases used here, 10 and 16.
CString FormatUnsigned(unsigned long long value, int base) {
    char digits[32];
    return DigitsText(digits, std::to_chars(digits, digits + sizeof(digits), value, base));
}

CString FormatSigned(long long value) {
    char digits[32];
    return DigitsText(digits, std::to_chars(digits, digits + sizeof(digits), value));
}

// Copies at most size - 1 characters and a terminator (size > 0); the number copied.
template <typename Char>
size_t CopyTruncated(Char* buffer, unsigned int size, const Char* text, size_t length) {
    // With a size of 0, size - 1 would wrap to the largest unsigned number and the copy would
    // overrun, hence the callers reject 0 first. Size 4 and "hello" give "hel" and the result 3.
    const size_t copied = std::min<size_t>(length, size - 1);
    std::char_traits<Char>::copy(buffer, text, copied);
    buffer[copied] = Char();
    return copied;
}

}  // namespace

// ---- Plain reads ----

CString CResourceEntry::GetString(unsigned int index) {
    const wchar_t* text = EintragText(index);
    return text != nullptr ? CString(text) : CString();
}

// False has two meanings: no text or no usable buffer, where nothing is written, or a text that
// did not fit, where the buffer holds its terminated beginning.
bool CResourceEntry::GetString(wchar_t* buffer, unsigned int size, unsigned int index) {
    const wchar_t* text = EintragText(index);
    if (text == nullptr || buffer == nullptr || size == 0)
        return false;
    const size_t length = std::wcslen(text);
    return CopyTruncated(buffer, size, text, length) == length;
}

bool CResourceEntry::GetString(char* buffer, unsigned int size, unsigned int index) {
    const wchar_t* text = EintragText(index);
    if (text == nullptr || buffer == nullptr || size == 0)
        return false;
    // The room needed is measured after the conversion, because the narrow text can have a
    // different length from the wide one.
    const std::string narrow = sea_code_page::FromWide(text);
    CopyTruncated(buffer, size, narrow.data(), narrow.size());
    return size >= narrow.size() + 1;
}

int CResourceEntry::GetInt(unsigned int index) { return ClampToInt(ParseInteger(EintragText(index))); }

long CResourceEntry::GetLong(unsigned int index) { return ClampToLong(ParseInteger(EintragText(index))); }

float CResourceEntry::GetFloat(unsigned int index) { return static_cast<float>(ParseDouble(EintragText(index))); }

double CResourceEntry::GetDouble(unsigned int index) { return ParseDouble(EintragText(index)); }

// The test is on the number, not on words: "2" and "-1" are true, while "true" parses as 0 and is
// false.
bool CResourceEntry::GetBool(unsigned int index) { return GetInt(index) != 0; }

uint64_t CResourceEntry::GetHex(unsigned int index) { return ParseHex(EintragText(index)); }

// The cast keeps the low bits when unsigned long is narrower than 64 bits. GetHex returns the full
// width, and unlike GetLong there is no clamping here.
unsigned long CResourceEntry::GetAddress(unsigned int index) {
    return static_cast<unsigned long>(ParseHex(EintragText(index)));
}

// A colour occupies three consecutive decimal values, red first, and is packed with red in the
// lowest byte. "64 128 255" gives 0xFF8040. The mask keeps each part within its byte: 300 becomes
// 44 and cannot spill into the next colour.
unsigned long CResourceEntry::GetRgbColor(unsigned int index) {
    const unsigned int red = static_cast<unsigned int>(GetInt(index)) & 0xFF;
    const unsigned int green = static_cast<unsigned int>(GetInt(index + 1)) & 0xFF;
    const unsigned int blue = static_cast<unsigned int>(GetInt(index + 2)) & 0xFF;
    return red | (green << 8) | (blue << 16);
}

// Elements of out from the returned count onward are left as they were, so the caller has to use
// the result rather than n.
unsigned int CResourceEntry::GetIntVector(int* out, unsigned int n) {
    const unsigned int count = std::min(n, NValues());
    for (unsigned int i = 0; i < count; ++i)
        out[i] = GetInt(i);
    return count;
}

// Duplicates merge, so the result can be less than NValues(): the values 3 5 3 give a set of two.
unsigned int CResourceEntry::GetIntSet(std::set<int>& out) {
    out.clear();
    for (unsigned int i = 0; i < NValues(); ++i)
        out.insert(GetInt(i));
    return static_cast<unsigned int>(out.size());
}

CString CResourceEntry::Get(unsigned int index) {
    CString value = GetString(index);
    // TrimLeft removes the whole run of leading quotes, not just one, and leaves quotes at the end
    // in place.
    value.TrimLeft(L'"');
    return value;
}

// ---- Reads with default ----

template <typename Setter, typename T>
T CResourceEntry::ReadWithDefault(unsigned int index, T fallback, T (CResourceEntry::*getter)(unsigned int),
                                  Setter setter) {
    if (index < NValues())
        return (this->*getter)(index);
    // A missing value is stored just when it comes directly after the existing ones. With two
    // values, index 2 writes the default as the third, while index 3 returns it without writing,
    // since that would leave a gap.
    if (index == NValues())
        (this->*setter)(fallback, index);
    // The caller gets the default itself, not what was stored. A double default of 0.1234567 is
    // returned in full now, but is written as "0.123457" and read back so the next time.
    return fallback;
}

CString CResourceEntry::GetStringFb(unsigned int index, const wchar_t* fallback) {
    if (index < NValues())
        return GetString(index);
    // A null default means there is nothing to store, so the entry stays unchanged and the caller
    // gets an empty string.
    if (fallback == nullptr)
        return CString();
    if (index == NValues())
        SetText(fallback, index);
    return CString(fallback);
}

bool CResourceEntry::GetStringFb(wchar_t* buffer, unsigned int size, unsigned int index, const wchar_t* fallback) {
    if (index < NValues())
        return GetString(buffer, size, index);
    // This test comes before SetText, so a call with an unusable buffer does not add the default
    // to the entry either.
    if (fallback == nullptr || buffer == nullptr || size == 0)
        return false;
    if (index == NValues())
        SetText(fallback, index);
    CopyTruncated(buffer, size, fallback, std::wcslen(fallback));
    return true;
}

bool CResourceEntry::GetStringFb(char* buffer, unsigned int size, unsigned int index, const char* fallback) {
    if (index < NValues())
        return GetString(buffer, size, index);
    if (fallback == nullptr || buffer == nullptr || size == 0)
        return false;
    // The entry holds wide text, so the default is converted for storing, while the caller's
    // buffer receives the original bytes below.
    if (index == NValues())
        SetText(sea_code_page::ToWide(fallback).GetString(), index);
    CopyTruncated(buffer, size, fallback, std::strlen(fallback));
    return true;
}

int CResourceEntry::GetIntFb(unsigned int index, int fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetInt, &CResourceEntry::SetInt);
}

long CResourceEntry::GetLongFb(unsigned int index, long fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetLong, &CResourceEntry::SetLong);
}

float CResourceEntry::GetFloatFb(unsigned int index, float fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetFloat, &CResourceEntry::SetFloat);
}

double CResourceEntry::GetDoubleFb(unsigned int index, double fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetDouble, &CResourceEntry::SetDouble);
}

uint64_t CResourceEntry::GetHexFb(unsigned int index, uint64_t fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetHex, &CResourceEntry::SetHex);
}

bool CResourceEntry::GetBoolFb(unsigned int index, bool fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetBool, &CResourceEntry::SetBool);
}

unsigned long CResourceEntry::GetRgbColorFb(unsigned int index, unsigned long fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetRgbColor, &CResourceEntry::SetRgbColor);
}

unsigned long CResourceEntry::GetAddressFb(unsigned int index, unsigned long fallback) {
    return ReadWithDefault(index, fallback, &CResourceEntry::GetAddress, &CResourceEntry::SetAddress);
}

// ---- Writes ----

void CResourceEntry::SetText(const wchar_t* text, unsigned int index) { WertNeuSetzen(text, index); }

// The code page applies to this conversion alone; from here on the value is handled as wide text
// like the others.
void CResourceEntry::SetText(const char* text, unsigned int index, unsigned int codePage) {
    WertNeuSetzen(sea_code_page::ToWide(text, codePage).GetString(), index);
}

void CResourceEntry::SetInt(int value, unsigned int index) { WertNeuSetzen(FormatSigned(value), index); }

void CResourceEntry::SetLong(long value, unsigned int index) { WertNeuSetzen(FormatSigned(value), index); }

// Six decimals are kept, so a very small number such as 0.0000001 is stored as "0.000000" and
// reads back as 0.
void CResourceEntry::SetFloat(float value, unsigned int index) { WertNeuSetzen(FormatFixed(value), index); }

void CResourceEntry::SetDouble(double value, unsigned int index) { WertNeuSetzen(FormatFixed(value), index); }

void CResourceEntry::SetHex(uint64_t value, unsigned int index) { WertNeuSetzen(FormatUnsigned(value, 16), index); }

void CResourceEntry::SetAddress(unsigned long value, unsigned int index) {
    WertNeuSetzen(FormatUnsigned(value, 16), index);
}

void CResourceEntry::SetBool(bool value, unsigned int index) { WertNeuSetzen(value ? L"1" : L"0", index); }

// Splits the colour in the order GetRgbColor reads it: 0xFF8040 becomes "64", "128" and "255" at
// index, index + 1 and index + 2. Bits above the lowest 24 are dropped.
void CResourceEntry::SetRgbColor(unsigned long color, unsigned int index) {
    WertNeuSetzen(FormatUnsigned(color & 0xFF, 10), index);
    WertNeuSetzen(FormatUnsigned((color >> 8) & 0xFF, 10), index + 1);
    WertNeuSetzen(FormatUnsigned((color >> 16) & 0xFF, 10), index + 2);
}

void CResourceEntry::SetIntVector(const int* values, unsigned int n) {
    for (unsigned int i = 0; i < n; ++i)
        SetInt(values[i], i);
    WerteSchrumpfen(n);
}

// The set is walked in ascending order, so the values are written sorted. Afterwards index equals
// the number written, which is the count handed to WerteSchrumpfen.
void CResourceEntry::SetIntSet(const std::set<int>& values) {
    unsigned int index = 0;
    for (int value : values)
        SetInt(value, index++);
    WerteSchrumpfen(index);
}

// ---- Format strings ----

int CResourceEntry::FormatInterpretieren(const wchar_t* element) const {
    if (element == nullptr || *element != L'%')
        CResourceSeaException::Raise(CResourceSeaException::FormatType,
                                     L"Resource entry %s:\nInvalid Lookup() format string element (>>'%s')", m_name,
                                     element != nullptr ? element : L"");
    const wchar_t* p = element + 1;
    // The "l" changes the type of "d" and "f" alone; before "s", "c" or "x" it is accepted without
    // effect.
    const bool isLong = *p == L'l';
    if (isLong)
        ++p;
    // These numbers are the type codes that ResourceLookupArg::type is compared with and that the
    // switches below use. Changing one means changing all of these places.
    switch (*p) {
    case L's': return 0;
    case L'c': return 1;
    case L'd': return isLong ? 3 : 2;
    case L'f': return isLong ? 5 : 4;
    case L'x': return 6;
    default:
        CResourceSeaException::Raise(CResourceSeaException::FormatType,
                                     L"Resource entry %s:\nUnknown Lookup() format type (>>'%s')", m_name, element);
    }
}

// The type of the next element and its start; -1 at the end of the format. Moves the walk
// past the element and the white space after it.
int CResourceEntry::NextFormatElement(const wchar_t*& walk, const wchar_t*& element) const {
    // For "%d %s" the first call returns 2 with element at "%d" and walk at "%s"; the second
    // returns 0 and the third -1. White space separates elements: "%d%s" counts as one element of
    // type 2, because everything up to the next space is skipped.
    walk = NextNonSpace(walk);
    if (*walk == L'\0')
        return -1;
    element = walk;
    const int type = FormatInterpretieren(element);
    while (*walk != L'\0' && !std::iswspace(static_cast<wint_t>(*walk)))
        ++walk;
    walk = NextNonSpace(walk);
    return type;
}

namespace {

[[noreturn]] void RaiseMismatch(const CString& name, const wchar_t* element) {
    CResourceSeaException::Raise(CResourceSeaException::FormatType,
                                 L"Resource entry %s:\nLookup() variable does not match the format element (>>'%s')",
                                 name, element);
}

}  // namespace

// Value first + i goes to args[i]: with first 2, "%d %s" puts value 2 into args[0] and value 3
// into args[1].
void CResourceEntry::GetVarArgP(unsigned int first, const wchar_t* format, const ResourceLookupArg* args,
                                size_t count) {
    const wchar_t* walk = format != nullptr ? format : L"";
    const wchar_t* element = walk;
    unsigned int index = first;
    for (size_t arg = 0;; ++arg, ++index) {
        // Running out of values is no error: the remaining variables keep their contents, which
        // lets callers preset defaults. Elements past that point are not checked against their
        // arguments.
        if (*NextNonSpace(walk) == L'\0' || index >= NValues())
            return;
        const int type = NextFormatElement(walk, element);
        // The pointer is untyped and gets cast by the type code, so this comparison must come
        // before the write.
        if (arg >= count || args[arg].type != type)
            RaiseMismatch(m_name, element);
        void* target = args[arg].pointer;
        try {
            switch (type) {
            case 0: *static_cast<CString*>(target) = GetString(index); break;
            case 1: *static_cast<wchar_t*>(target) = static_cast<wchar_t>(GetInt(index)); break;
            case 2: *static_cast<int*>(target) = GetInt(index); break;
            case 3: *static_cast<long*>(target) = GetLong(index); break;
            case 4: *static_cast<float*>(target) = GetFloat(index); break;
            case 5: *static_cast<double*>(target) = GetDouble(index); break;
            default: *static_cast<uint32_t*>(target) = static_cast<uint32_t>(GetAddress(index)); break;
            }
        } catch (const CResourceSeaException& error) {
            // A ValueRange error ends the read like a missing value, and variables filled before
            // it keep their new contents. Other errors go on to the caller.
            if (error.Code() == CResourceSeaException::ValueRange)
                return;
            throw;
        }
    }
}

// One index counts both arguments and values, starting at 0. Checking and writing alternate, so a
// mismatch at the third element leaves the first two values already set.
void CResourceEntry::SetVarArgP(const wchar_t* format, const ResourceLookupArg* args, size_t count) {
    const wchar_t* walk = format != nullptr ? format : L"";
    const wchar_t* element = walk;
    for (unsigned int index = 0;; ++index) {
        const int type = NextFormatElement(walk, element);
        if (type < 0)
            return;
        if (index >= count || args[index].type != type)
            RaiseMismatch(m_name, element);
        const void* source = args[index].pointer;
        switch (type) {
        case 0: SetText(*static_cast<const CString*>(source), index); break;
        // A character is stored as its number, L'A' as "65", matching the GetInt read in
        // GetVarArgP.
        case 1: SetInt(static_cast<int>(*static_cast<const wchar_t*>(source)), index); break;
        case 2: SetInt(*static_cast<const int*>(source), index); break;
        case 3: SetLong(*static_cast<const long*>(source), index); break;
        case 4: SetFloat(*static_cast<const float*>(source), index); break;
        case 5: SetDouble(*static_cast<const double*>(source), index); break;
        default: SetAddress(*static_cast<const uint32_t*>(source), index); break;
        }
    }
}

void CResourceEntry::SetVarArg(const wchar_t* format, const ResourceSetArg* args, size_t count) {
    const wchar_t* walk = format != nullptr ? format : L"";
    const wchar_t* element = walk;
    for (unsigned int index = 0;; ++index) {
        const int type = NextFormatElement(walk, element);
        if (type < 0)
            return;
        if (index >= count)
            RaiseMismatch(m_name, element);
        const ResourceSetArg& arg = args[index];
        const bool text = arg.kind == ResourceSetArg::Text;
        // Text goes with "%s" and with nothing else, and a floating argument needs "%f" or "%lf".
        // An integer is accepted for those too: 3 with "%f" is stored as "3.000000".
        if ((type == 0) != text || (type != 4 && type != 5 && arg.kind == ResourceSetArg::Floating))
            RaiseMismatch(m_name, element);
        const double number = arg.kind == ResourceSetArg::Floating ? arg.floating : static_cast<double>(arg.integer);
        switch (type) {
        case 0: SetText(arg.text, index); break;
        case 1:
        case 2: SetInt(static_cast<int>(arg.integer), index); break;
        case 3: SetLong(static_cast<long>(arg.integer), index); break;
        case 4: SetFloat(static_cast<float>(number), index); break;
        case 5: SetDouble(number, index); break;
        default: SetAddress(static_cast<uint32_t>(arg.integer), index); break;
        }
    }
}
