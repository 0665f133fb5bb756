// Definition lists: replacement order, chains and IsDefined.

#include "configuration-builder/ParseException.h"
#include "configuration-builder/ReplaceList.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(0, CReplaceItem(L"", L"x").Replace(text));
    EXPECT_EQ(CString(L"abc"), text);
}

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
        EXPECT_EQ(c.expected.GetLength(), text.GetLength()) << c.title;
    }
}

TEST(ReplaceList, ReplaceRewritesEveryOccurrenceOfALongText) {
    CString text(L'A', 300000);
    EXPECT_EQ(300000, CReplaceItem(L"A", L"xy").Replace(text));
    EXPECT_EQ(600000, text.GetLength());
    EXPECT_EQ(0, CReplaceItem(L"A", L"").Replace(text));
    EXPECT_EQ(299999, CReplaceItem(L"yx", L"").Replace(text));
    EXPECT_EQ(CString(L"xy"), text);
}

// Definitions that hold each other's names twice double the text with every definition: a
// replaced text longer than the limit is refused, and the text stays as it was.
TEST(ReplaceList, ATextBeyondTheLengthLimitIsRefusedAndKept) {
    const CReplaceItem item(L"A", CString(L'x', 1000));
    CString fits(L'A', 1000);
    EXPECT_EQ(1000, item.Replace(fits));
    EXPECT_EQ(CReplaceItem::kMaxTextLength, fits.GetLength());
    for (const CString& over : {CString(L'A', 1000) + L"y", CString(L'A', 1001)}) {
        CString text = over;
        EXPECT_THROW(item.Replace(text), CParseException);
        EXPECT_EQ(over, text);
    }
}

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
    include.Add(L"G", L"now local");
    EXPECT_TRUE(include.IsDefined(L"G"));
}

}  // namespace
