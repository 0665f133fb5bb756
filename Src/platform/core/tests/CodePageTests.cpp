/*
 * Checks the conversions between wide text and UTF-16, UTF-8 and code page 1252, first through the
 * platform functions and then through MultiByteToWideChar and WideCharToMultiByte. Broken input is
 * expected to turn into U+FFFD, or into a default character for 1252, unless a flag asks for
 * failure. The UTF-8 cutting functions are tested against fixed tables and then against each
 * other, because a length counted in wide characters and a cut made in bytes must agree. The
 * expected counts need a wchar_t wider than 16 bits: U+1D11E is one element here, and 0x110000
 * must be storable.
 */
#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/Utf8Fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::kReplacementChar;

TEST(Utf16LE, RoundTripsCharactersInsideAndOutsideTheBasicPlane) {
    const std::wstring text = L"A\u00e4\u20ac\U0001D11E\U0001F600\uFFFDz";
    // Seven characters, of which two need a pair: 5 + 2 * 2 = 9 units, or 18 bytes.
    const std::vector<uint8_t> bytes = platform::WideToUtf16LE(text);
    // Two units each, and two pairs for the characters outside the basic plane.
    ASSERT_EQ(2u * 9u, bytes.size());
    // Three single-unit characters come first, so the pair starts at byte 6 and ends before byte
    // 10.
    const std::vector<uint8_t> clef(bytes.begin() + 6, bytes.begin() + 10);
    EXPECT_EQ((std::vector<uint8_t>{0x34, 0xD8, 0x1E, 0xDD}), clef);  // U+1D11E = D834 DD1E
    EXPECT_EQ(text, platform::Utf16LEToWide(bytes.data(), bytes.size()));

    const std::u16string units = platform::WideToUtf16(text);
    EXPECT_EQ(9u, units.size());
    EXPECT_EQ(text, platform::Utf16ToWide(units));
}

// The bytes are WideToUtf16's units, low byte first, for every kind of character.
TEST(Utf16LE, BytesAreTheUnitsOfWideToUtf16) {
    // Besides ordinary text, the list holds a pair stored as two wchar_t, a reversed pair, a value
    // above U+10FFFF and a noncharacter. WideToUtf16LE has to treat each of them just as
    // WideToUtf16 does.
    const std::wstring cases[] = {
        L"",
        L"plain ASCII <td x:num=\"1.5\">",
        L"\u00e4\u20ac\uFFFD\uFFFE\uFFFF",
        L"\U0001D11E\U0010FFFF\U00010000",
        {L'a', static_cast<wchar_t>(0xD834), static_cast<wchar_t>(0xDD1E), L'b'},
        {static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800)},
        {static_cast<wchar_t>(0x110000), static_cast<wchar_t>(0xFDD0), L'z'},
    };
    for (const std::wstring& text : cases) {
        const std::u16string units = platform::WideToUtf16(text);
        std::vector<uint8_t> expected;
        // The expected bytes are split off by shifting, not by copying memory, so the check does
        // not depend on the byte order of the machine. 0xD834 gives 34 D8.
        for (const char16_t u : units) {
            expected.push_back(static_cast<uint8_t>(u & 0xFF));
            expected.push_back(static_cast<uint8_t>(u >> 8));
        }
        EXPECT_EQ(expected, platform::WideToUtf16LE(text)) << text.size();
    }
}

TEST(Utf16LE, BrokenSurrogatesBecomeReplacementCharacters) {
    struct Case {
        const char* name;
        std::u16string input;
        std::wstring expected;
    };
    // A high surrogate is replaced alone, and the unit after it is looked at afresh. In D834 D834
    // DD1E the first unit becomes U+FFFD while the second still joins with DD1E; swallowing both
    // highs would lose a valid character.
    const Case cases[] = {
        {"lone high at end", {u'a', 0xD834}, {L'a', kReplacementChar}},
        {"lone low", {0xDD1E, u'b'}, {kReplacementChar, L'b'}},
        {"high before a normal unit", {0xD834, u'c'}, {kReplacementChar, L'c'}},
        {"two highs then low", {0xD834, 0xD834, 0xDD1E}, {kReplacementChar, L'\U0001D11E'}},
        {"reversed pair", {0xDD1E, 0xD834}, {kReplacementChar, kReplacementChar}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, platform::Utf16ToWide(c.input)) << c.name;

    // Three bytes make one unit and a leftover byte. The leftover is reported as one replacement
    // character and not dropped silently.
    const uint8_t odd[] = {'x', 0, 'y'};
    EXPECT_EQ((std::wstring{L'x', kReplacementChar}), platform::Utf16LEToWide(odd, sizeof odd));
    // A null pointer gives empty text even with a length of 4, so the length alone must not lead
    // to a read.
    EXPECT_EQ(std::wstring(), platform::Utf16LEToWide(nullptr, 4));

    // A surrogate value stored in a wchar_t is no character.
    const std::u16string fromLone = platform::WideToUtf16(std::wstring{L'a', static_cast<wchar_t>(0xDC00)});
    EXPECT_EQ((std::u16string{u'a', static_cast<char16_t>(kReplacementChar)}), fromLone);
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    struct Case {
        const char* name;
        std::string input;
        std::wstring expected;
    };
    const std::wstring r(1, kReplacementChar);
    // The number of replacements matters as much as their presence. E2 82 is a valid beginning, so
    // it counts as one. C0 can never lead, ED may not be followed by A0, nor F4 by 90, so in those
    // cases each byte is replaced by itself: ED A0 80 gives three.
    const Case cases[] = {
        {"valid mix", "a\xc3\xa4\xe2\x82\xac\xf0\x9d\x84\x9e", L"a\u00e4\u20ac\U0001D11E"},
        {"overlong", "\xc0\x80x", r + r + L"x"},
        {"truncated at end", "a\xe2\x82", L"a" + r},
        {"truncated before ascii", "\xe2\x82z", r + L"z"},
        {"encoded surrogate", "\xed\xa0\x80", r + r + r},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", r + r + r + r},
        {"stray continuation", "\x80", r},
        {"invalid lead", "\xff", r},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, platform::Utf8ToWide(c.input)) << c.name;

    // A value that is no character is encoded as U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ("\xef\xbf\xbd", platform::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))));
    EXPECT_EQ("\xf0\x9d\x84\x9e", platform::WideToUtf8(L"\U0001D11E"));
    // A UTF-16 pair held in two wchar_t joins into one character.
    EXPECT_EQ("\xf0\x9d\x84\x9e",
              platform::WideToUtf8(std::wstring{static_cast<wchar_t>(0xD834), static_cast<wchar_t>(0xDD1E)}));
}

// Every cut of "aé€😀b" (1, 2, 3 and 4 bytes per character): the longest prefix Python's strict
// decoder takes, so no character is split.
TEST(Utf8, CutsNeverSplitACharacter) {
    // The literal is split before the b because a hex escape takes all hex digits that follow, and
    // b is one.
    const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"
                             "b";
    // Indexed by the limit, 0 to 12. Characters end at bytes 1, 3, 6, 10 and 11, so limits 6 to 9
    // all give 6: the four-byte character fits only from 10 on.
    const size_t expected[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11, 11};
    for (size_t limit = 0; limit <= text.size() + 1; ++limit) {
        EXPECT_EQ(platform::CutUtf8(text, limit), text.substr(0, expected[limit])) << limit;
        // Utf8PrefixLength is handed exactly the bytes it may look at, so the limit beyond the
        // text is left out; CutUtf8 knows the full size and takes that limit too.
        if (limit <= text.size()) {
            EXPECT_EQ(platform::Utf8PrefixLength(text.data(), limit), expected[limit]) << limit;
        }
    }
    // Stray continuation bytes are no characters to keep whole: the cut stays where it is.
    EXPECT_EQ(platform::CutUtf8("\x80\x80\x80\x80\x80", 3), "\x80\x80\x80");
    EXPECT_EQ(platform::CutUtf8("", 0), "");
}

// The valid cases are what Python's strict decoder takes of the text's first `limit` bytes.
TEST(Utf8, CutKeepsTheWholeCharactersWithinTheLimit) {
    // CutUtf8 acts only when the text is longer than the limit. Thus "ab" C3 "x" cut at 3 loses
    // the C3, while "ab" C3 at the same limit comes back unchanged, although it ends in the same
    // incomplete character.
    struct Case {
        const char* name;
        std::string text;
        size_t limit;
        std::string expected;
    } const cases[] = {
        {"ascii shorter than the limit", "abc", 5, "abc"},
        {"ascii longer than the limit", "abcdef", 3, "abc"},
        {"a limit of 0", "\xc3\xa9", 0, ""},
        {"two-byte character cut in its middle", "a\xc3\xa9", 2, "a"},
        {"three-byte character cut after one byte", "a\xe2\x82\xac", 2, "a"},
        {"three-byte character cut after two bytes", "a\xe2\x82\xac", 3, "a"},
        {"four-byte character cut after three bytes",
         "\xf0\x9f\x98\x80"
         "b",
         3, ""},
        {"four-byte character whole at the limit",
         "\xf0\x9f\x98\x80"
         "b",
         4, "\xf0\x9f\x98\x80"},
        // Invalid bytes: only a lead byte whose sequence the limit cuts off goes.
        {"stray continuation bytes stay", "a\x80\x80\x80", 2, "a\x80"},
        {"a lead without its continuation at the cut goes", "ab\xc3x", 3, "ab"},
        {"a byte that opens no character before the cut stays",
         "\xff"
         "ab",
         2,
         "\xff"
         "a"},
        {"more continuations than a character has stay", "\xe2\x82\xac\x80\x80", 4, "\xe2\x82\xac\x80"},
        {"text at the limit is not looked at", "ab\xc3", 3, "ab\xc3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::CutUtf8(c.text, c.limit), c.expected) << c.name;
}

TEST(Utf8, FitLengthCountsTheWideCharactersWhoseUtf8FitsTheLimit) {
    const wchar_t pairHigh = static_cast<wchar_t>(0xD83D);
    const wchar_t pairLow = static_cast<wchar_t>(0xDE00);
    // The limit counts UTF-8 bytes and the result counts wchar_t elements. A pair held in two
    // elements costs four bytes and adds 2 to the result, or nothing at all. A lone surrogate
    // costs the three bytes of U+FFFD, so at limit 3 it fits and the a after it does not.
    struct Case {
        const char* name;
        std::wstring text;
        size_t limit;
        size_t expected;
    } const cases[] = {
        {"empty", L"", 0, 0},
        {"shorter than the limit", L"abc", 5, 3},
        {"a limit of 0", L"abc", 0, 0},
        {"two-byte character that does not fit", L"a\u00e9", 2, 1},
        {"two-byte character that fits", L"a\u00e9", 3, 2},
        {"three-byte characters", L"\u20ac\u20ac", 5, 1},
        {"four-byte character that does not fit", L"\U0001F600x", 3, 0},
        {"four-byte character that fits", L"\U0001F600x", 4, 1},
        {"a UTF-16 pair dropped whole", std::wstring{pairHigh, pairLow, L'x'}, 3, 0},
        {"a UTF-16 pair kept whole", std::wstring{pairHigh, pairLow, L'x'}, 4, 2},
        {"a lone surrogate counts as U+FFFD", std::wstring{pairHigh, L'a'}, 3, 1},
        {"beyond U+10FFFF counts as U+FFFD", std::wstring{static_cast<wchar_t>(0x110000), L'a'}, 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::Utf8FitLength(c.text, c.limit), c.expected) << c.name;
}

// The characters that fit are exactly those the cut of the UTF-8 form keeps, at every limit.
TEST(Utf8, FitLengthAgreesWithTheCutOfTheUtf8Form) {
    const std::wstring text = L"a\u00e9\u20ac\U0001F600b";
    const std::string utf8 = platform::WideToUtf8(text);
    // The loop runs one past the 11 bytes to cover a limit larger than the text. At limit 5, for
    // example, two characters fit and the cut keeps their 3 bytes.
    for (size_t limit = 0; limit <= utf8.size() + 1; ++limit) {
        const size_t fit = platform::Utf8FitLength(text, limit);
        EXPECT_EQ(platform::WideToUtf8(text.substr(0, fit)), platform::CutUtf8(utf8, limit)) << limit;
    }
}

TEST(Cp1252, RoundTripsEveryByteIncludingTheHighControls) {
    std::string all;
    // Zero is left out, so the character for byte b sits at index b - 1.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::wstring wide = platform::Cp1252ToWide(all);
    EXPECT_EQ(L'\u20ac', wide[0x80 - 1]);
    EXPECT_EQ(L'\u201a', wide[0x82 - 1]);
    EXPECT_EQ(L'\u2122', wide[0x99 - 1]);
    EXPECT_EQ(L'\u0178', wide[0x9F - 1]);
    // Byte 0x81 has no printable character in this page. It maps to the control of the same
    // number, without which the round trip below would fail.
    EXPECT_EQ(L'\u0081', wide[0x81 - 1]);
    EXPECT_EQ(L'\u00e4', wide[0xE4 - 1]);
    // Starts as true so that the check proves the call clears it.
    bool usedDefault = true;
    EXPECT_EQ(all, platform::WideToCp1252(wide, &usedDefault));
    EXPECT_FALSE(usedDefault);

    char bytes[300] = {};
    BOOL used = TRUE;
    // The length is explicit, so no terminator is converted and the result is 255, not 256.
    const int n =
        WideCharToMultiByte(1252, 0, wide.c_str(), static_cast<int>(wide.size()), bytes, sizeof bytes, nullptr, &used);
    ASSERT_EQ(255, n);
    EXPECT_EQ(all, std::string(bytes, n));
    EXPECT_FALSE(used);

    wchar_t back[300] = {};
    ASSERT_EQ(255, MultiByteToWideChar(1252, 0, all.c_str(), 255, back, 300));
    EXPECT_EQ(wide, std::wstring(back, 255));
}

TEST(Cp1252, UnmappableCharactersBecomeTheDefaultCharacter) {
    bool usedDefault = false;
    EXPECT_EQ("a?b", platform::WideToCp1252(L"a\u0100b", &usedDefault));
    EXPECT_TRUE(usedDefault);

    char bytes[8] = {};
    BOOL used = FALSE;
    // The length of -1 includes the terminator: three characters and a zero make 4 bytes. U+1D11E
    // gives one question mark, not one for each half of a pair.
    EXPECT_EQ(4, WideCharToMultiByte(1252, 0, L"\u20ac\u4e2d\U0001D11E", -1, bytes, sizeof bytes, nullptr, &used));
    EXPECT_STREQ("\x80??", bytes);
    EXPECT_TRUE(used);
    EXPECT_EQ(2, WideCharToMultiByte(1252, 0, L"\u4e2d", -1, bytes, sizeof bytes, "#", &used));
    EXPECT_STREQ("#", bytes);
}

TEST(MultiByteToWideChar, FollowsWindowsSizing) {
    const char* text = "a\xc3\xa4\xf0\x9d\x84\x9e";  // a, a-umlaut, U+1D11E: 7 bytes, 3 characters
    // -1: the terminator is converted and counted.
    EXPECT_EQ(4, MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0));
    EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, text, 7, nullptr, 0));
    // The first three bytes hold two characters. CP_ACP takes MB_PRECOMPOSED although it is UTF-8
    // here; the same flag with CP_UTF8 is refused in the next test.
    EXPECT_EQ(2, MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, 3, nullptr, 0));

    wchar_t buffer[8];
    // The filler makes it visible which elements the call wrote.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    ASSERT_EQ(4, MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, 8));
    EXPECT_STREQ(L"a\u00e4\U0001D11E", buffer);
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    ASSERT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, text, 7, buffer, 8));
    EXPECT_EQ(L'#', buffer[3]);  // no terminator added for an explicit length

    SetLastError(0);
    // Three elements would hold the characters but not the terminator that -1 adds, so the call
    // fails instead of cutting the text.
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, 3));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
}

TEST(MultiByteToWideChar, RejectsBadArgumentsLikeWindows) {
    struct Case {
        const char* name;
        UINT codePage;
        DWORD flags;
        const char* input;
        int inputLength;
        int outputLength;
        DWORD error;
    };
    // In every row the output pointer is null. That makes the last row an error, since a length of
    // 5 promises a buffer; a length of 0 would be a plain size query.
    const Case cases[] = {
        {"null input", CP_UTF8, 0, nullptr, -1, 0, ERROR_INVALID_PARAMETER},
        {"zero length input", CP_UTF8, 0, "a", 0, 0, ERROR_INVALID_PARAMETER},
        {"negative length", CP_UTF8, 0, "a", -2, 0, ERROR_INVALID_PARAMETER},
        {"unknown code page", 437, 0, "a", -1, 0, ERROR_INVALID_PARAMETER},
        {"precomposed with UTF-8", CP_UTF8, MB_PRECOMPOSED, "a", -1, 0, ERROR_INVALID_FLAGS},
        {"invalid chars refused", CP_UTF8, MB_ERR_INVALID_CHARS, "a\xff", 2, 0, ERROR_NO_UNICODE_TRANSLATION},
        {"output length without buffer", CP_UTF8, 0, "a", -1, 5, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Cleared first, so that the code read afterwards must come from this call and not from
        // the row before.
        SetLastError(0);
        EXPECT_EQ(0, MultiByteToWideChar(c.codePage, c.flags, c.input, c.inputLength, nullptr, c.outputLength))
            << c.name;
        EXPECT_EQ(c.error, GetLastError()) << c.name;
    }
    wchar_t out[4] = {};
    // Without MB_ERR_INVALID_CHARS the bad byte is replaced, and the terminator makes the count 2.
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "\xff", -1, out, 4));
    EXPECT_EQ(kReplacementChar, out[0]);
}

TEST(WideCharToMultiByte, FollowsWindowsSizingAndRules) {
    // 1 + 2 + 4 bytes and the terminator make 8, which fills the buffer below exactly.
    EXPECT_EQ(8, WideCharToMultiByte(CP_UTF8, 0, L"a\u00e4\U0001D11E", -1, nullptr, 0, nullptr, nullptr));
    char out[8] = {};
    ASSERT_EQ(8, WideCharToMultiByte(CP_UTF8, 0, L"a\u00e4\U0001D11E", -1, out, 8, nullptr, nullptr));
    EXPECT_STREQ("a\xc3\xa4\xf0\x9d\x84\x9e", out);

    SetLastError(0);
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, out, 3, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());

    BOOL used = FALSE;
    // CP_UTF8 refuses the used-default argument even though the text is plain ASCII; CP_ACP
    // accepts it further down.
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, out, 8, nullptr, &used));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, out, 8, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
    // One byte for a, three for U+FFFD and the terminator.
    ASSERT_EQ(5, WideCharToMultiByte(CP_UTF8, 0, lone, -1, out, 8, nullptr, nullptr));
    EXPECT_STREQ("a\xef\xbf\xbd", out);

    // The "ANSI" page is UTF-8 here and accepts the usual default-character arguments.
    used = TRUE;
    ASSERT_EQ(3, WideCharToMultiByte(CP_ACP, 0, L"\u00e4", -1, out, 8, nullptr, &used));
    EXPECT_STREQ("\xc3\xa4", out);
    EXPECT_FALSE(used);
    EXPECT_EQ(static_cast<UINT>(CP_UTF8), GetACP());
}

}  // namespace
