// Definition lists: replacement order, chains and IsDefined.

#include "configuration-builder/ParseException.h"
#include "configuration-builder/ReplaceList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct ExpandCase {
    const char* title;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> root;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> own;
    const wchar_t* text;
    const wchar_t* expected;
};

// Several rows differ only in the order of their entries. With A=B before B=C the text A becomes B
// and then C; with B=C first, that entry finds nothing in A, and the later A=B leaves B. In the
// same way A=1 before AB=2 turns AB into 1B, where the second entry no longer finds its name.
const ExpandCase kExpandCases[] = {
    {"no defined name leaves the text", {{L"$EMPTY", L""}}, {{L"X", L"1"}}, L"plain text", L"plain text"},
    {"search goes on behind each occurrence", {}, {{L"A", L"B"}}, L"BAB", L"BBB"},
    {"$EMPTY vanishes", {{L"$EMPTY", L""}}, {}, L"x$EMPTYy", L"xy"},
    {"earlier entry takes A of AB", {}, {{L"A", L"1"}, {L"AB", L"2"}}, L"AB", L"1B"},
    {"first of two equal names wins", {}, {{L"N", L"first"}, {L"N", L"second"}}, L"N", L"first"},
    {"value is never searched by its own entry", {}, {{L"A", L"AA"}}, L"A-A", L"AA-AA"},
    {"later entry replaces inside an earlier value", {}, {{L"A", L"B"}, {L"B", L"C"}}, L"A", L"C"},
    {"earlier entry does not see a later value", {}, {{L"B", L"C"}, {L"A", L"B"}}, L"A", L"B"},
    {"own list before the root list", {{L"A", L"root"}}, {{L"A", L"own"}}, L"A", L"own"},
    {"root sees what the own list left", {{L"own", L"ROOT"}}, {{L"A", L"own"}}, L"A", L"ROOT"},
    {"replacement inside longer words", {}, {{L"ab", L"X"}}, L"cabbage", L"cXbage"},
    {"case matters", {}, {{L"abc", L"X"}}, L"ABC abc", L"ABC X"},
};

TEST(ReplaceList, ExpandAppliesEntriesInOrderThenTheParent) {
    for (const ExpandCase& c : kExpandCases) {
        CReplaceList root;
        for (auto& [name, value] : c.root)
            root.Add(name, value);
        // The own list is given the root's address, and Expand on it goes on into the root's
        // entries, so the root has to be declared first and outlive it.
        CReplaceList own(&root);
        for (auto& [name, value] : c.own)
            own.Add(name, value);
        CString text = c.text;
        own.Expand(text);
        EXPECT_EQ(CString(c.expected), text) << c.title;
    }
}

TEST(ReplaceList, ReplaceCountsOccurrencesAndAnEmptyNameMatchesNothing) {
    CString text = L"BAB A";
    EXPECT_EQ(2, CReplaceItem(L"A", L"B").Replace(text));
    EXPECT_EQ(CString(L"BBB B"), text);
    text = L"abc";
    // An empty name stands at every position of a text, so a search for it would never move on. It
    // has to count as no match, with the text untouched.
    EXPECT_EQ(0, CReplaceItem(L"", L"x").Replace(text));
    EXPECT_EQ(CString(L"abc"), text);
}

// Text and expected text are CStrings rather than pointers, so that a row can give a length and
// hold NUL characters in the middle.
struct ReplaceCase {
    const char* title;
    const wchar_t* name;
    const wchar_t* value;
    CString text;
    CString expected;
    int count;
};

// The text is rewritten in its own buffer: growing from its end, shrinking from its start.
TEST(ReplaceList, ReplaceGrowsAndShrinksTheTextInPlace) {
    // Occurrences are taken from the left and do not overlap. In AAAAA the name AA stands at 0 and
    // 2 and the last A is left over: with the value AAA that makes 3 + 3 + 1 = 7 characters, with
    // the value B it makes BBA.
    const ReplaceCase cases[] = {
        {"grows at the start, inside and at the end", L"A", L"xyz", L"AbAcA", L"xyzbxyzcxyz", 3},
        {"grows with the name in its value", L"ab", L"aab", L"abab", L"aabaab", 2},
        {"grows behind each occurrence of an overlapping name", L"AA", L"AAA", L"AAAAA", L"AAAAAAA", 2},
        {"shrinks", L"abc", L"X", L"abcabc-abc", L"XX-X", 3},
        {"shrinks to nothing", L"$EMPTY", L"", L"x$EMPTYy$EMPTY", L"xy", 2},
        {"shrinks behind each occurrence of an overlapping name", L"AA", L"B", L"AAAAA", L"BBA", 2},
        {"keeps its length", L"ab", L"cd", L"abab", L"cdcd", 2},
        {"keeps NUL characters when growing", L"A", L"xy", CString(L"A\0A", 3), CString(L"xy\0xy", 5), 2},
        {"keeps NUL characters when shrinking", L"AB", L"z", CString(L"AB\0AB", 5), CString(L"z\0z", 3), 2},
    };
    for (const ReplaceCase& c : cases) {
        CString text = c.text;
        EXPECT_EQ(c.count, CReplaceItem(c.name, c.value).Replace(text)) << c.title;
        EXPECT_EQ(c.expected, text) << c.title;
        // The length is checked on its own, which pins the rows with NUL characters at 5 and 3
        // characters.
        EXPECT_EQ(c.expected.GetLength(), text.GetLength()) << c.title;
    }
}

TEST(ReplaceList, ReplaceRewritesEveryOccurrenceOfALongText) {
    CString text(L'A', 300000);
    // Each A becomes two characters, so the text doubles to 600000 and reads xyxy...xy.
    EXPECT_EQ(300000, CReplaceItem(L"A", L"xy").Replace(text));
    EXPECT_EQ(600000, text.GetLength());
    EXPECT_EQ(0, CReplaceItem(L"A", L"").Replace(text));
    // The pair yx stands once between each two neighbouring xy, 299999 times in all. Removing them
    // leaves the first x and the last y.
    EXPECT_EQ(299999, CReplaceItem(L"yx", L"").Replace(text));
    EXPECT_EQ(CString(L"xy"), text);
}

// Definitions that hold each other's names twice double the text with every definition: a
// replaced text longer than the limit is refused, and the text stays as it was.
TEST(ReplaceList, ATextBeyondTheLengthLimitIsRefusedAndKept) {
    const CReplaceItem item(L"A", CString(L'x', 1000));
    // 1000 occurrences of 1000 characters each give a text of exactly the limit, which is still
    // accepted.
    CString fits(L'A', 1000);
    EXPECT_EQ(1000, item.Replace(fits));
    EXPECT_EQ(CReplaceItem::kMaxTextLength, fits.GetLength());
    // One character too many in two ways: an untouched y behind the replaced part (1000001
    // characters), and one more occurrence (1001000 characters).
    for (const CString& over : {CString(L'A', 1000) + L"y", CString(L'A', 1001)}) {
        CString text = over;
        EXPECT_THROW(item.Replace(text), CParseException);
        EXPECT_EQ(over, text);
    }
}

// The plain way: the library's search, on behind each occurrence.
CString ReplacedByReference(const CString& text, const CString& name, const CString& value, int& count) {
    // The lengths are passed on so that NUL characters in text and name take part in the search.
    const std::wstring source(text.GetString(), static_cast<size_t>(text.GetLength()));
    const std::wstring wanted(name.GetString(), static_cast<size_t>(name.GetLength()));
    std::wstring result;
    size_t read = 0;
    count = 0;
    // The variable read stands behind the last occurrence; what lies between it and the next one
    // is copied as it is. The name must not be empty, or read would stay where it is and the loop
    // would not end.
    for (size_t at = source.find(wanted); at != std::wstring::npos; at = source.find(wanted, read)) {
        result.append(source, read, at - read);
        result.append(value.GetString(), static_cast<size_t>(value.GetLength()));
        read = at + wanted.size();
        ++count;
    }
    result.append(source, read, std::wstring::npos);
    return CString(result.c_str(), static_cast<int>(result.size()));
}

CString Repeated(const wchar_t* piece, int times) {
    CString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Long names are searched another way than short ones: names that repeat their own beginning,
// occurrences that overlap, touch the ends or stop one character short, all as the plain search
// finds them, growing, shrinking and keeping the length.
TEST(ReplaceList, LongNamesAreFoundAsThePlainSearchFindsThem) {
    struct LongCase {
        const char* title;
        CString name;
        CString text;
    };
    // Each name has a prefix that returns later in it, so a mismatch far into the name may still
    // leave a shorter beginning matched.
    const CString aaab = Repeated(L"a", 40) + L"b";
    const CString abab = Repeated(L"ab", 20);
    const CString aabaab = Repeated(L"aab", 12) + L"a";
    // Two rows traced: 123 pairs of ab and one a are 247 characters, which hold the 40 character
    // name 6 times and leave 7. The 175 NUL characters hold the name of 50 three times with 25
    // left, and the run behind the x adds a fourth.
    const LongCase cases[] = {
        {"a run with one other character, in a longer run", aaab, Repeated(L"a", 200) + L"b" + Repeated(L"a", 90)},
        {"the same at both ends", aaab, aaab + Repeated(L"a", 77) + aaab},
        {"one character short at the end", aaab, Repeated(L"a", 300) + aaab.Left(40)},
        {"a repeated pair, overlapping occurrences", abab, Repeated(L"ab", 123) + L"a"},
        {"a repeated triple among near misses", aabaab,
         Repeated(L"aab", 30) + L"a" + Repeated(L"aab", 11) + L"b" + aabaab + L"aab" + aabaab},
        {"the name alone", aabaab, aabaab},
        {"a text shorter than the name", aabaab, aabaab.Left(20)},
        {"NUL characters in name and text", CString(L'\0', 50), CString(L'\0', 175) + L"x" + CString(L'\0', 50)},
    };
    for (const LongCase& c : cases) {
        // A row with a name of 32 characters or fewer would not belong in this test. The shortest
        // one here has 12 * 3 + 1 = 37.
        ASSERT_GT(c.name.GetLength(), 32) << c.title;
        // The empty value and "v" shrink the text, the name with "++" grows it and holds the name
        // again, which must not be replaced a second time, and the run of w keeps the length.
        for (const CString& value : {CString(), CString(L"v"), c.name + L"++", CString(L'w', c.name.GetLength())}) {
            int expectedCount = 0;
            const CString expected = ReplacedByReference(c.text, c.name, value, expectedCount);
            CString text = c.text;
            EXPECT_EQ(expectedCount, CReplaceItem(c.name, value).Replace(text)) << c.title;
            EXPECT_EQ(expected, text) << c.title;
        }
    }
}

// A name grown by expansion repeats its own beginning; over a text of that character the plain
// search compared the whole name at every place (seconds for names of a few ten thousand).
TEST(ReplaceList, ALongNameOverARunOfItsOwnCharacterIsReplacedWhereItStands) {
    const CString name = CString(L'N', 65536) + L"!";
    CString text = CString(L'N', 200000) + L"!" + CString(L'N', 70000) + L"!";
    EXPECT_EQ(2, CReplaceItem(name, L"x").Replace(text));
    // The name needs 65536 N directly before the "!", so it begins 134464 characters into the
    // first run and 4464 into the second. The N before it stay.
    EXPECT_EQ(CString(L'N', 200000 - 65536) + L"x" + CString(L'N', 70000 - 65536) + L"x", text);
}

// Expand goes on into the parent list, but IsDefined does not: G and $EMPTY are in the root and
// still count as undefined in the include's list. Names are compared with their case.
TEST(ReplaceList, IsDefinedLooksAtTheListItselfOnly) {
    CReplaceList root;
    root.Add(L"$EMPTY", L"");
    root.Add(L"G", L"global");
    CReplaceList include(&root);
    include.Add(L"P", L"param");
    EXPECT_FALSE(include.IsDefined(L"G"));
    EXPECT_FALSE(include.IsDefined(L"$EMPTY"));
    EXPECT_TRUE(include.IsDefined(L"P"));
    EXPECT_FALSE(include.IsDefined(L"p"));
    // A second definition of a root name in the include's own list is enough to make it defined
    // there.
    include.Add(L"G", L"now local");
    EXPECT_TRUE(include.IsDefined(L"G"));
}

}  // namespace
