/*
 * Pins down how CString and CStringA behave by comparing results with literal text: formatting
 * with Windows conversion letters, conversion between wide text and UTF-8, searching, cutting,
 * editing, buffer access, comparison, hashing and loading from a string table. The format cases go
 * through one helper and one table, while the other tests call the methods directly on short
 * strings whose positions can be counted by hand. Positions and lengths count wchar_t units in
 * CString and bytes in CStringA. The expected values need a wchar_t that holds a whole code point,
 * and 64-bit pointers. Only the resource test changes state outside its own strings, and it puts
 * that back at the end.
 */
#include "platform/core/CString.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cwchar>
#include <functional>
#include <unordered_set>

namespace {

// The call is kept as a closure because the cases pass arguments of different types and numbers,
// which a plain table column could not hold. The name is printed when a case fails.
struct FormatCase {
    const char* name;
    const wchar_t* expected;
    std::function<CString()> format;
};

// Turns a Format call into an expression that yields the text. The arguments are taken by value,
// so literals and arrays arrive as pointers, as they would in a direct call.
template <typename... Args>
CString Fmt(const wchar_t* format, Args... args) {
    CString s;
    s.Format(format, args...);
    return s;
}

TEST(CStringFormat, FollowsWindowsFormatMeaning) {
    const char narrowBuffer[3] = {'x', 'y', 'z'};  // not terminated: precision must bound the read
    // The less obvious rows: a sign counts toward the width, so %05d of -42 gives -0042. A
    // precision on %hs counts bytes but never splits a character: two bytes of "a\xc3\xa4" would
    // cut the second letter in half, so only "a" remains. %hd keeps the low 16 bits, so 65535
    // becomes -1. %Iu gets 8589934592, which is 2 to the power of 33 and would be lost in a 32-bit
    // read. Specifications that are unknown, incomplete or absurdly wide are copied to the output
    // as they stand.
    const FormatCase cases[] = {
        {"wide %s", L"abc", [] { return Fmt(L"%s", L"abc"); }},
        {"narrow %S", L"abc", [] { return Fmt(L"%S", "abc"); }},
        {"narrow %hs is UTF-8", L"\u00e4\u00f6", [] { return Fmt(L"%hs", "\xc3\xa4\xc3\xb6"); }},
        {"wide %ls", L"w", [] { return Fmt(L"%ls", L"w"); }},
        {"wide %ws", L"w", [] { return Fmt(L"%ws", L"w"); }},
        {"CString argument", L"[str]", [] { return Fmt(L"[%s]", CString(L"str")); }},
        {"CStringA argument with %S", L"[a\u00df]", [] { return Fmt(L"[%S]", CStringA("a\xc3\x9f")); }},
        {"wide %c", L"x", [] { return Fmt(L"%c", L'x'); }},
        {"narrow %C", L"y", [] { return Fmt(L"%C", 'y'); }},
        {"narrow %hc", L"z", [] { return Fmt(L"%hc", 'z'); }},
        {"wide %lc", L"\u20ac", [] { return Fmt(L"%lc", L'\u20ac'); }},
        {"char outside the basic plane", L"\U0001D11E", [] { return Fmt(L"%c", L'\U0001D11E'); }},
        {"string width", L"  abc", [] { return Fmt(L"%5s", L"abc"); }},
        {"string left", L"abc  |", [] { return Fmt(L"%-5s|", L"abc"); }},
        {"string zero padding", L"00abc", [] { return Fmt(L"%05s", L"abc"); }},
        {"string precision", L"ab", [] { return Fmt(L"%.2s", L"abc"); }},
        {"string width and precision", L"   ab", [] { return Fmt(L"%5.2s", L"abc"); }},
        {"star width", L"    ab", [] { return Fmt(L"%*s", 6, L"ab"); }},
        {"negative star width is left", L"ab  |", [] { return Fmt(L"%*s|", -4, L"ab"); }},
        {"star precision", L"a", [] { return Fmt(L"%.*s", 1, L"abc"); }},
        {"precision keeps UTF-8 whole", L"a", [] { return Fmt(L"%.2hs", "a\xc3\xa4"); }},
        {"precision bounds unterminated text", L"xyz", [&] { return Fmt(L"%.3hs", narrowBuffer); }},
        {"null string", L"(null)", [] { return Fmt(L"%s", static_cast<const wchar_t*>(nullptr)); }},
        {"char width", L"  c", [] { return Fmt(L"%3c", L'c'); }},
        {"%d", L"-5", [] { return Fmt(L"%d", -5); }},
        {"%i", L"42", [] { return Fmt(L"%i", 42); }},
        {"int width", L"   42", [] { return Fmt(L"%5d", 42); }},
        {"int left", L"42   |", [] { return Fmt(L"%-5d|", 42); }},
        {"int zeros", L"-0042", [] { return Fmt(L"%05d", -42); }},
        {"int plus", L"+7", [] { return Fmt(L"%+d", 7); }},
        {"int blank", L" 7", [] { return Fmt(L"% d", 7); }},
        {"int precision", L"007", [] { return Fmt(L"%.3d", 7); }},
        {"%u", L"4294967295", [] { return Fmt(L"%u", 4294967295u); }},
        {"%x", L"ff", [] { return Fmt(L"%x", 255); }},
        {"%X", L"00FF", [] { return Fmt(L"%04X", 255); }},
        {"%#x", L"0xff", [] { return Fmt(L"%#x", 255); }},
        {"%o", L"10", [] { return Fmt(L"%o", 8); }},
        {"%hd wraps to short", L"-1", [] { return Fmt(L"%hd", 65535); }},
        {"%hu", L"65535", [] { return Fmt(L"%hu", -1); }},
        {"%ld is 32 bits", L"-7", [] { return Fmt(L"%ld", static_cast<LONG>(-7)); }},
        {"%lu with DWORD", L"4000000000", [] { return Fmt(L"%lu", static_cast<DWORD>(4000000000u)); }},
        {"%lld", L"-9223372036854775808", [] { return Fmt(L"%lld", LLONG_MIN); }},
        {"%I64d", L"-9223372036854775807", [] { return Fmt(L"%I64d", -9223372036854775807LL); }},
        {"%I64u", L"18446744073709551615", [] { return Fmt(L"%I64u", ULLONG_MAX); }},
        {"%I64X", L"123456789ABCDEF0", [] { return Fmt(L"%I64X", 0x123456789ABCDEF0ULL); }},
        {"%I32d", L"-3", [] { return Fmt(L"%I32d", -3); }},
        {"%Iu is pointer sized", L"8589934592", [] { return Fmt(L"%Iu", size_t{8589934592ULL}); }},
        {"%zu", L"12", [] { return Fmt(L"%zu", size_t{12}); }},
        {"%f", L"3.141590", [] { return Fmt(L"%f", 3.14159); }},
        {"%.2f", L"2.50", [] { return Fmt(L"%.2f", 2.4999); }},
        {"%10.3f", L"    -1.500", [] { return Fmt(L"%10.3f", -1.5); }},
        {"float argument", L"0.5", [] { return Fmt(L"%g", 0.5f); }},
        {"%e", L"1.234568e+04", [] { return Fmt(L"%e", 12345.678); }},
        {"%E", L"1.5E-03", [] { return Fmt(L"%.1E", 0.0015); }},
        {"%g", L"0.0001", [] { return Fmt(L"%g", 0.0001); }},
        {"%G", L"1E-10", [] { return Fmt(L"%G", 1e-10); }},
        {"%p", L"00000000DEADBEEF", [] { return Fmt(L"%p", reinterpret_cast<void*>(0xDEADBEEF)); }},
        {"%%", L"100%", [] { return Fmt(L"%d%%", 100); }},
        {"%% between", L"a%b", [] { return Fmt(L"a%%b"); }},
        {"unknown conversion stays", L"%y 3", [] { return Fmt(L"%y %d", 3); }},
        {"lone percent at end", L"50%", [] { return Fmt(L"50%"); }},
        {"incomplete spec at end", L"x%-5", [] { return Fmt(L"x%-5"); }},
        {"absurd width stays literal", L"%999999999d", [] { return Fmt(L"%999999999d", 1); }},
        {"several arguments", L"a=1 b=two c=3.5", [] { return Fmt(L"a=%d b=%s c=%.1f", 1, L"two", 3.5); }},
    };
    // A failed EXPECT lets the loop go on, so one run shows all the broken cases. The temporary
    // string lives until the end of the statement, which keeps the compared pointer valid.
    for (const FormatCase& c : cases)
        EXPECT_STREQ(c.expected, c.format().GetString()) << c.name;
}

// In a narrow format %s and %c mean narrow arguments and %S and %C wide ones, the reverse of the
// wide format. %ls and %hs name the width themselves and mean the same in both.
TEST(CStringFormat, NarrowStringsTakeTheOtherMeaning) {
    CStringA a;
    a.Format("%s|%S|%ls|%hs|%c|%C", "n", L"\u00e4", L"w", "h", 'c', L'\u20ac');
    // Wide arguments come out as UTF-8: U+00E4 takes two bytes and U+20AC takes three.
    EXPECT_STREQ("n|\xc3\xa4|w|h|c|\xe2\x82\xac", a.GetString());
    a.Format("%-4s|%.1S|%3d", "ab", L"xyz", 5);
    EXPECT_STREQ("ab  |x|  5", a.GetString());
}

TEST(CStringFormat, AppendFormatKeepsTheText) {
    CString s(L"n=");
    s.AppendFormat(L"%d", 3);
    s.AppendFormat(L", %s", L"x");
    EXPECT_STREQ(L"n=3, x", s.GetString());
}

// The argument points into the buffer that Format is about to replace, so the result has to be
// complete before the old text is given up or overwritten.
TEST(CStringFormat, ArgumentMayBeTheStringItself) {
    CString s(L"abc");
    s.Format(L"<%s>", s.GetString());
    EXPECT_STREQ(L"<abc>", s.GetString());
    // Here the string is its own format. It holds no percent sign, so it must come back unchanged.
    s.Format(s.GetString());
    EXPECT_STREQ(L"<abc>", s.GetString());
}

TEST(CString, ConvertsBetweenWideAndUtf8) {
    // Four characters that need 2, 2, 3 and 4 bytes in UTF-8, so each longer encoded length is
    // covered.
    const CString wide(L"\u00e4\u00f6\u20ac\U0001D11E");
    const CStringA narrow(wide);
    EXPECT_STREQ("\xc3\xa4\xc3\xb6\xe2\x82\xac\xf0\x9d\x84\x9e", narrow.GetString());
    EXPECT_EQ(wide, CString(narrow));
    // The last character lies outside the basic plane and still counts as one. With 16-bit units
    // it would take two, and the length would be 5.
    EXPECT_EQ(4, wide.GetLength());
    EXPECT_EQ(CString(L"ab"), CString("ab"));
    // The count is in source bytes: the first two form one character and the x is left out.
    EXPECT_EQ(CString(L"\u00e4"), CString("\xc3\xa4x", 2));
    EXPECT_EQ(platform::ToUtf8(wide), narrow.GetStdString());
    EXPECT_EQ(wide, platform::FromUtf8(narrow.GetStdString()));
}

// A null pointer and a repeat count of zero both give an empty string. The casts choose between
// the wide and the narrow constructor.
TEST(CString, ConstructsFromNullAsEmpty) {
    EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString(L'x', 0).IsEmpty());
    EXPECT_STREQ(L"xxx", CString(L'x', 3).GetString());
    EXPECT_STREQ(L"ab", CString(L"abc", 2).GetString());
}

// Positions start at zero, and -1 means not found. A start outside the text, negative ones
// included, finds nothing; it is not moved to the nearest valid position as Mid does.
TEST(CString, FindHandlesStartPositions) {
    const CString s(L"abcabc");
    EXPECT_EQ(2, s.Find(L'c'));
    EXPECT_EQ(5, s.Find(L'c', 3));
    EXPECT_EQ(-1, s.Find(L'c', 6));
    EXPECT_EQ(-1, s.Find(L'a', -1));
    EXPECT_EQ(-1, s.Find(L'a', 100));
    EXPECT_EQ(-1, s.Find(L'x'));
    EXPECT_EQ(1, s.Find(L"bc"));
    // The search from 2 skips the match at 1 and finds the one at 4. From 5 only a single "c" is
    // left, too short for a match.
    EXPECT_EQ(4, s.Find(L"bc", 2));
    EXPECT_EQ(-1, s.Find(L"bc", 5));
    EXPECT_EQ(-1, s.Find(L"abcabcd"));
    EXPECT_EQ(-1, s.Find(static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(5, s.ReverseFind(L'c'));
    EXPECT_EQ(-1, s.ReverseFind(L'x'));
    // The earliest position in the text wins, not the order of the set: b stands at 1 and c at 2,
    // though c is listed first.
    EXPECT_EQ(1, s.FindOneOf(L"xcb"));
    EXPECT_EQ(-1, s.FindOneOf(L""));
    EXPECT_EQ(-1, CString().Find(L'a'));
}

// Ranges that reach outside the text are cut to fit, and negative counts give an empty string.
TEST(CString, ExtractionClampsRanges) {
    const CString s(L"abcdef");
    EXPECT_STREQ(L"cd", s.Mid(2, 2).GetString());
    EXPECT_STREQ(L"cdef", s.Mid(2).GetString());
    // A negative start moves to 0 while the count stays 3, so the result is "abc" and not just
    // "a".
    EXPECT_STREQ(L"abc", s.Mid(-2, 3).GetString());
    EXPECT_STREQ(L"ef", s.Mid(4, 100).GetString());
    EXPECT_STREQ(L"", s.Mid(10).GetString());
    EXPECT_STREQ(L"", s.Mid(2, -1).GetString());
    EXPECT_STREQ(L"ab", s.Left(2).GetString());
    EXPECT_STREQ(L"", s.Left(-1).GetString());
    EXPECT_STREQ(L"abcdef", s.Left(99).GetString());
    EXPECT_STREQ(L"ef", s.Right(2).GetString());
    EXPECT_STREQ(L"abcdef", s.Right(99).GetString());
    EXPECT_STREQ(L"", s.Right(-3).GetString());
    // The set is a list of characters, not a text to match, so its order does not matter. The span
    // ends at the first character outside the set.
    EXPECT_STREQ(L"abc", CString(L"abc123").SpanIncluding(L"cba").GetString());
    EXPECT_STREQ(L"", CString(L"abc").SpanIncluding(L"x").GetString());
    EXPECT_STREQ(L"ab", CString(L"ab;cd").SpanExcluding(L";,").GetString());
    EXPECT_STREQ(L"abc", CString(L"abc").SpanExcluding(L";").GetString());
}

// Tokenize carries its state in pos: each call starts there and moves it on. Runs of delimiters
// yield no empty tokens, and pos becomes -1 only when a call finds no further token.
TEST(CString, TokenizeSkipsDelimiterRunsAndEnds) {
    const CString s(L" ,a,,bc , d ");
    int pos = 0;
    std::vector<CString> tokens;
    // The end is recognised by pos and not by the returned text, so the loop must test pos after
    // each call and before it uses the token.
    for (CString t = s.Tokenize(L", ", pos); pos != -1; t = s.Tokenize(L", ", pos))
        tokens.push_back(t);
    ASSERT_EQ(3u, tokens.size());
    EXPECT_STREQ(L"a", tokens[0].GetString());
    EXPECT_STREQ(L"bc", tokens[1].GetString());
    EXPECT_STREQ(L"d", tokens[2].GetString());

    pos = 0;
    EXPECT_STREQ(L"ab", CString(L"ab,c").Tokenize(L",", pos).GetString());
    // The comma stands at 2, and the next search starts just behind it.
    EXPECT_EQ(3, pos);
    pos = 0;
    EXPECT_STREQ(L"last", CString(L"last").Tokenize(L",", pos).GetString());
    // The last token must not set pos to -1 already, or a loop like the one above would drop it.
    // The next call finds nothing and sets it.
    EXPECT_NE(-1, pos);
    EXPECT_TRUE(CString(L"last").Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(-1, pos);
    pos = 0;
    EXPECT_TRUE(CString().Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(-1, pos);
    pos = 0;
    EXPECT_TRUE(CString(L",,,").Tokenize(L",", pos).IsEmpty());
    EXPECT_EQ(-1, pos);
}

TEST(CString, ReplaceGrowsShrinksAndCounts) {
    CString s(L"aaa");
    EXPECT_EQ(3, s.Replace(L"a", L"bb"));
    EXPECT_STREQ(L"bbbbbb", s.GetString());
    s = L"aaaaa";
    // Matches are taken from left to right without overlap: aa, aa and a remaining a give "aaa".
    // Looking at the replaced text again would shrink it further.
    EXPECT_EQ(2, s.Replace(L"aa", L"a"));
    EXPECT_STREQ(L"aaa", s.GetString());
    s = L"ab";
    // The replacement contains the searched text, so a search that resumed inside it would never
    // end.
    EXPECT_EQ(1, s.Replace(L"a", L"aa"));
    EXPECT_STREQ(L"aab", s.GetString());
    s = L"x--y--";
    EXPECT_EQ(2, s.Replace(L"--", L""));
    EXPECT_STREQ(L"xy", s.GetString());
    // An empty search text matches nothing; the call reports 0 and leaves the string alone.
    EXPECT_EQ(0, s.Replace(L"", L"z"));
    EXPECT_EQ(0, s.Replace(L"q", L"z"));
    EXPECT_STREQ(L"xy", s.GetString());
    EXPECT_EQ(1, s.Replace(L'x', L'\u00e4'));
    EXPECT_STREQ(L"\u00e4y", s.GetString());
    s = L"a.b.c";
    EXPECT_EQ(2, s.Remove(L'.'));
    EXPECT_STREQ(L"abc", s.GetString());
}

TEST(CString, BufferAccessTakesTheWrittenLength) {
    CString s;
    wchar_t* p = s.GetBuffer(10);
    std::wcscpy(p, L"hello");
    // The string cannot see writes made through the pointer. Without an argument ReleaseBuffer
    // finds the new length by looking for the terminator.
    s.ReleaseBuffer();
    EXPECT_EQ(5, s.GetLength());
    EXPECT_STREQ(L"hello", s.GetString());

    p = s.GetBuffer();
    p[0] = L'j';
    // An explicit length cuts the text there: "jello" becomes "je".
    s.ReleaseBuffer(2);
    EXPECT_STREQ(L"je", s.GetString());

    p = s.GetBufferSetLength(4);
    // wmemcpy writes no terminator, so the release that follows states the length.
    std::wmemcpy(p, L"wxyz", 4);
    s.ReleaseBuffer(4);
    EXPECT_STREQ(L"wxyz", s.GetString());

    p = s.GetBuffer(3);  // smaller than the text: keeps it
    EXPECT_EQ(4, static_cast<int>(std::wcslen(p)));
    // A terminator written in the middle shortens the text to one character once the length is
    // measured again.
    p[1] = L'\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(L"w", s.GetString());

    CStringA a;
    std::strcpy(a.GetBuffer(20), "narrow");
    a.ReleaseBuffer();
    EXPECT_EQ(6, a.GetLength());
}

// Insert and Delete return the new length. An insert position beyond the end appends, and a
// negative one inserts at the front.
TEST(CString, InsertDeleteAndTruncateClamp) {
    CString s(L"ac");
    EXPECT_EQ(3, s.Insert(1, L'b'));
    EXPECT_EQ(5, s.Insert(100, L"de"));
    EXPECT_EQ(6, s.Insert(-4, L'_'));
    EXPECT_STREQ(L"_abcde", s.GetString());
    EXPECT_EQ(4, s.Delete(0, 2));
    EXPECT_STREQ(L"bcde", s.GetString());
    // The count is cut to what is left, so only "b" stays. The next call starts past the end and
    // removes nothing.
    EXPECT_EQ(1, s.Delete(1, 100));
    EXPECT_EQ(1, s.Delete(5));
    EXPECT_STREQ(L"b", s.GetString());
    s = L"abcdef";
    s.Truncate(3);
    EXPECT_STREQ(L"abc", s.GetString());
    s.Truncate(10);
    EXPECT_STREQ(L"abc", s.GetString());
    s.SetAt(1, L'X');
    EXPECT_EQ(L'X', s.GetAt(1));
    EXPECT_EQ(L'X', s[1]);
}

TEST(CString, TrimsBlanksCharactersAndSets) {
    EXPECT_STREQ(L"x y", CString(L" \t x y \r\n").Trim().GetString());
    EXPECT_STREQ(L"x  ", CString(L"  x  ").TrimLeft().GetString());
    EXPECT_STREQ(L"  x", CString(L"  x  ").TrimRight().GetString());
    // Trimming stops at the first other character, so the x characters behind the a stay.
    EXPECT_STREQ(L"axx", CString(L"xxaxx").TrimLeft(L'x').GetString());
    EXPECT_STREQ(L"a", CString(L"axyyx").TrimRight(L"xy").GetString());
    EXPECT_STREQ(L"b", CString(L"-+b+-").Trim(L"+-").GetString());
    EXPECT_STREQ(L"", CString(L"xxx").Trim(L'x').GetString());
    CString s(L"abcba");
    // Left makes its own string, "a", before Trim changes s.
    s.Trim(s.Left(1));
    EXPECT_STREQ(L"bcb", s.GetString());
}

TEST(CString, CaseMappingCoversNonAscii) {
    EXPECT_STREQ(L"\u00c4\u00d6\u00dcAB", CString(L"\u00e4\u00f6\u00fcab").MakeUpper().GetString());
    EXPECT_STREQ(L"\u00e4b", CString(L"\u00c4B").MakeLower().GetString());
    // The literals are split because B and b are hex digits: written in one piece, they would be
    // read as part of the escape before them.
    EXPECT_STREQ("\xc3\x84"
                 "B",
                 CStringA("\xc3\xa4"
                          "b")
                     .MakeUpper()
                     .GetString());
    EXPECT_STREQ(L"cba", CString(L"abc").MakeReverse().GetString());
    EXPECT_EQ(0, CString(L"\u00c4bc").CompareNoCase(L"\u00e4BC"));
    // A negative result means "less". Ignoring case, c sorts before D; by plain character values
    // the lower-case a would sort after A.
    EXPECT_GT(0, CString(L"abc").CompareNoCase(L"ABD"));
    EXPECT_EQ(0, CStringA("\xc3\xa4X").CompareNoCase("\xc3\x84x"));
}

TEST(CString, ComparesAndConcatenates) {
    const CString a(L"abc");
    EXPECT_EQ(0, a.Compare(L"abc"));
    EXPECT_GT(0, a.Compare(L"abd"));
    EXPECT_LT(0, a.Compare(L"ab"));
    // Null compares like an empty string, which any text is greater than.
    EXPECT_LT(0, a.Compare(nullptr));
    EXPECT_TRUE(a == L"abc");
    EXPECT_TRUE(L"abc" == a);
    EXPECT_TRUE(a != L"ab");
    EXPECT_TRUE(a < L"b");
    EXPECT_TRUE(L"b" > a);
    EXPECT_TRUE(a <= CString(L"abc"));
    EXPECT_TRUE(a >= L"abc");
    EXPECT_TRUE(CString(L"x") == L'x');
    EXPECT_FALSE(CString(L"xx") == L'x');
    EXPECT_TRUE(CStringA("\xc3\xa4") > CStringA("z"));  // bytes compare unsigned

    // The chain starts with a single character on the left, which needs an operator of its own;
    // the rest mixes strings, literals and characters.
    const CString sum = L'<' + a + L"-" + CString(L"d") + L'>';
    EXPECT_STREQ(L"<abc-d>", sum.GetString());
    CString s;
    s += L"x";
    s += L'y';
    s += a;
    s.AppendChar(L'!');
    s.Append(L"12345", 2);
    EXPECT_STREQ(L"xyabc!12", s.GetString());
    s.SetString(L"abcdef", 3);
    EXPECT_STREQ(L"abc", s.GetString());
    // The source lies inside the string's own buffer, one character in, so the text must survive
    // being copied onto itself.
    s.SetString(s.GetString() + 1);
    EXPECT_STREQ(L"bc", s.GetString());
}

TEST(CString, HashesByContent) {
    std::unordered_set<CString> set;
    set.insert(CString(L"one"));
    // Builds "one" from two pieces, so that it equals the first entry only by content. A hash of
    // the buffer address would leave three entries.
    set.insert(CString(L"o") + L"ne");
    set.insert(CString(L"two"));
    EXPECT_EQ(2u, set.size());
    EXPECT_EQ(1u, set.count(CString(L"two")));
    EXPECT_EQ(std::wstring(L"two"), CString(L"two").GetStdString());
}

TEST(CString, LoadStringReadsTheCurrentResourceLibrary) {
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5717);
    // One entry per line: the id, a tab and the text. The doubled backslash puts the escape itself
    // into the table, so decoding it is left to the string table code.
    const char table[] = "9001\tSaved \\u00e4 %d\n";
    // The size leaves out the literal's terminator. A failure here ends the test before the shared
    // resource handle is changed, so there is nothing to put back.
    ASSERT_EQ(0, platform::RegisterStringTable(module, L"StringTestTable", table, sizeof table - 1));
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);

    CString s(L"old");
    EXPECT_TRUE(s.LoadString(9001));
    EXPECT_STREQ(L"Saved \u00e4 %d", s.GetString());
    CStringA a;
    EXPECT_TRUE(a.LoadString(9001));
    EXPECT_STREQ("Saved \xc3\xa4 %d", a.GetString());
    // A failed load must leave the earlier text in place.
    s = L"old";
    EXPECT_FALSE(s.LoadString(9002));
    EXPECT_STREQ(L"old", s.GetString());
    // The unsigned first argument is a string id: the format text is loaded from the table and
    // then filled with 12.
    s.Format(9001u, 12);
    EXPECT_STREQ(L"Saved \u00e4 12", s.GetString());

    // The old handle comes back first, so the current handle never names a module whose table is
    // gone.
    AfxSetResourceHandle(previous);
    platform::UnregisterStringTable(module);
}

}  // namespace
