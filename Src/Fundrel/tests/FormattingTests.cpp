/*
 * Checks number formatting, code-page conversion, hex output, system error texts, skipping of
 * quoted text, in-place translation and the vetting of printf formats. Most tests push a table of
 * inputs through one function and print the failing input, so a new case is one more row. They
 * share no state and may run in any order.
 */
#include "Fundrel/Formatting.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

struct FormatCase {
    double value;
    unsigned int digits;
    unsigned int limit;
    const wchar_t* expected;
};

TEST(Formatting, FormatChoosesNotationAndDecimalsFromTheExponent) {
    // The decimals follow from the exponent: 0.001234 with 3 digits has exponent -3 and gets 3 - 1
    // + 3 = 5 of them, never fewer than none. 9.999 gets the two decimals of exponent 0 and then
    // rounds up to 10.00. Exponent 5 stays fixed under limit 6, exponent 6 does not; on the small
    // side -4 is already scientific.
    const FormatCase cases[] = {
        {1234.5678, 3, 6, L"1235"},   {123456.7, 3, 6, L"123457"},    {1234567.0, 3, 6, L"1.23e+06"},
        {0.001234, 3, 6, L"0.00123"}, {0.0001234, 3, 6, L"1.23e-04"}, {0.0, 3, 6, L"0.0"},
        {9.999, 3, 6, L"10.00"},      {-56.78, 2, 6, L"-57"},         {12.5, 3, 2, L"12.5"},
        {-0.5, 3, 6, L"-0.500"},      {3.14159, 0, 6, L"3"},          {-1234567.0, 4, 6, L"-1.235e+06"},
        {1e-300, 3, 6, L"1.00e-300"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Formatting::format(c.value, c.digits, c.limit), CString(c.expected))
            << c.value << " with " << c.digits << "/" << c.limit;
}

TEST(Formatting, FormatOfValuesThatAreNotFiniteUsesFixedNotationWithoutDecimals) {
    EXPECT_EQ(Formatting::format(std::numeric_limits<double>::infinity(), 3, 6), CString(L"inf"));
    EXPECT_EQ(Formatting::format(-std::numeric_limits<double>::infinity(), 3, 6), CString(L"-inf"));
    // C libraries may add a sign or further text to a NaN, so only the part they share is looked
    // for.
    CString nan = Formatting::format(std::numeric_limits<double>::quiet_NaN(), 3, 6);
    EXPECT_NE(nan.Find(L"nan"), -1);
}

TEST(Formatting, Ansi2UnicodeConvertsFromTheGivenCodePage) {
    // Byte 0x80 is the euro sign in code page 1252 but a control character in Latin-1, so this
    // tells the two apart.
    EXPECT_EQ(Formatting::ansi2unicode("caf\xe9 \x80", 1252), CString(L"caf\u00e9 \u20ac"));
    EXPECT_EQ(Formatting::ansi2unicode("caf\xc3\xa9", CP_UTF8), CString(L"caf\u00e9"));
    EXPECT_EQ(Formatting::ansi2unicode("", 1252), CString());
    EXPECT_EQ(Formatting::ansi2unicode(nullptr, 1252), CString());
}

TEST(Formatting, Ansi2UnicodeKeepsAtMost4095Characters) {
    std::string exact(4095, 'x');
    EXPECT_EQ(Formatting::ansi2unicode(exact.c_str(), 1252).GetLength(), 4095);
    std::string longer(10000, 'y');
    CString cut = Formatting::ansi2unicode(longer.c_str(), 1252);
    EXPECT_EQ(cut, CString(std::wstring(4095, L'y')));
}

TEST(Formatting, HexbyteWritesTwoDigitsWithBaseAndRestoresTheFlags) {
    std::wostringstream stream;
    // The 12 on either side shows that decimal output is back afterwards, and 0x1234 that two
    // digits are a minimum and not a cut.
    stream << 12 << L' ' << Formatting::hexbyte(0x0a) << L' ' << Formatting::hexbyte(255) << L' '
           << Formatting::hexbyte(0x1234) << L' ' << 12;
    EXPECT_EQ(stream.str(), L"12 0x0a 0xff 0x1234 12");
    // The fill character is not put back with the flags: it stays '0' for later padded output on
    // this stream.
    EXPECT_EQ(stream.fill(), L'0');
    EXPECT_TRUE((stream.flags() & std::ios_base::basefield) == std::ios_base::dec);
    EXPECT_FALSE(stream.flags() & std::ios_base::showbase);
}

TEST(Formatting, HexbyteReplacesLeftAdjustmentAndUpperCaseStaysAsSet) {
    std::wostringstream stream;
    // With left adjustment the padding zero would land behind the digit and 0x0b would read 0XB0.
    stream << std::left << std::uppercase << Formatting::hexbyte(0x0b);
    EXPECT_EQ(stream.str(), L"0X0B");
    EXPECT_TRUE((stream.flags() & std::ios_base::adjustfield) == std::ios_base::left);
}

TEST(Formatting, FormatWinErrorGivesTheSystemTextOnOneLine) {
    CString text = FormatWinError(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(text.Find(L'\n'), -1);
    EXPECT_EQ(text.Find(L'\r'), -1);
    EXPECT_NE(FormatWinError(ERROR_ACCESS_DENIED), text);
}

TEST(Formatting, FormatWinErrorOfAnUnknownCodeIsEmpty) { EXPECT_TRUE(FormatWinError(0x7ffffff0UL).IsEmpty()); }

struct SkipCase {
    const wchar_t* text;
    size_t expected;  // offset of the returned position
};

TEST(Formatting, SkipNonWhiteSpaceStopsAtTheFirstBlankOutsideQuotes) {
    // Quotes count as part of the text: in a"b c"d e the blank at 3 is quoted, so the stop is at
    // 7. An unclosed quote runs to the end, and a leading blank stops at once.
    const SkipCase cases[] = {
        {L"", 0},    {L"ab cd", 2}, {L"\"a b\" c", 5},   {L"\"a b c", 6},
        {L"abc", 3}, {L" abc", 0},  {L"a\"b c\"d e", 7}, {L"ab\tcd", 2},
    };
    for (const SkipCase& c : cases) {
        std::wstring text = c.text;
        wchar_t* start = text.data();
        EXPECT_EQ(static_cast<size_t>(skip_non_white_space(start) - start), c.expected) << c.text;
    }
}

struct TranslateCase {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* expected;
    unsigned int count;
};

TEST(Formatting, StrtrTranslatesInPlaceAndCounts) {
    // A character without a partner in the target list stays and is not counted (b in abba). If a
    // source character is listed twice the last pair wins, so banana gets y. Each character is
    // translated once, and replacing a by a still counts.
    const TranslateCase cases[] = {
        {L"a/b\\c", L"/\\", L"__", L"a_b_c", 2},
        {L"abba", L"ab", L"x", L"xbbx", 2},
        {L"banana", L"aa", L"xy", L"bynyny", 3},
        {L"abc", L"", L"xyz", L"abc", 0},
        {L"", L"a", L"b", L"", 0},
        {L"abc", L"ab", L"ba", L"bac", 2},
        {L"aaa", L"a", L"a", L"aaa", 3},
    };
    for (const TranslateCase& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(strtr(text.data(), c.from, c.to), c.count) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(Formatting, OneFloatConversionIsTakenAndEveryOtherFormatRefused) {
    struct Case {
        const wchar_t* format;
        bool taken;
    };
    // A star would take a further argument from the call, and %s or %d one of another type than
    // the single double. %%%f is a literal percent sign and then a conversion, while %%f is only
    // text.
    const Case cases[] = {
        {L"%f", true},    {L"%5.2f", true},  {L"%g", true},    {L"%.3e %%", true}, {L"%-+ #012.4G", true},
        {L"%A kg", true}, {L"x = %E", true}, {L"%s", false},   {L"%d", false},     {L"%f %f", false},
        {L"%n", false},   {L"%*f", false},   {L"%.*f", false}, {L"%lf", false},    {L"%Lf", false},
        {L"%%", false},   {L"text", false},  {L"", false},     {L"%", false},      {L"%5.", false},
        {L"%f%", false},  {L"%%%f", true},   {L"%c", false},   {L"%p", false},     {L"%%f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formatting::holds_one_float_conversion(c.format), c.taken) << c.format;
    EXPECT_FALSE(Formatting::holds_one_float_conversion(nullptr));
}

}  // namespace
