#include "Dunmere/Lake.h"

#include "DunmereTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

using namespace dunmeretest;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

CLake ReadLake(const TempFolder& folder, const std::string& bytes) {
    WriteBytes(folder / "in.lake", bytes);
    CLake lake;
    EXPECT_TRUE(lake.read(folder.File("in.lake")));
    return lake;
}

struct LineCase {
    const wchar_t* line;
    const wchar_t* key;
    const wchar_t* value;
    const wchar_t* comment;
};

}  // namespace

TEST(Lake, LinesAreClassifiedByColonSemicolonAndQuotes) {
    const LineCase cases[] = {
        {L"<QType><FBaseName>: Gear; box", L"<QType><FBaseName>", L"Gear; box", L""},
        {L"  <QTestBenches> :  {  ", L"<QTestBenches>", L"{", L""},
        {L"}\t; <QTestBenches>", L"", L"}", L"<QTestBenches>"},
        {L"} trailing text", L"", L"} trailing text", L""},
        {L"\t; a comment ", L"", L"", L"a comment"},
        {L"first; second", L"", L"first; second", L""},
        {L"\"a:b\": value", L"\"a:b\"", L"value", L""},
        {L"\"odd: quote", L"", L"\"odd: quote", L""},
        {L"{", L"", L"{", L""},
        {L" \t ", L"", L"", L""},
        {L"3 \"Run up\"", L"", L"3 \"Run up\"", L""},
    };
    TempFolder folder;
    for (const LineCase& c : cases) {
        CLake lake = ReadLake(folder, kBom + platform::WideToUtf8(c.line) + "\r\n");
        ASSERT_EQ(lake.nodes().size(), 2u) << platform::WideToUtf8(c.line);
        const CLake::CNode& node = *std::next(lake.nodes().begin());
        EXPECT_EQ(node.key(), c.key) << platform::WideToUtf8(c.line);
        EXPECT_EQ(node.value(), c.value) << platform::WideToUtf8(c.line);
        EXPECT_EQ(node.comment(), c.comment) << platform::WideToUtf8(c.line);
    }
}

TEST(Lake, FileReadsAndWritesBackLineForLine) {
    TempFolder folder;
    const std::string file = kBom + "<DbDesign.CacheVersion>: 215\r\n"
                                    "<QTestBenches>: {\r\n"
                                    "\tBench1\r\n"
                                    "\t\"Bench 2\"\r\n"
                                    "\tnested: {\r\n"
                                    "\t\tinner: 5\r\n"
                                    "\t}\t; nested\r\n"
                                    "}\t; <QTestBenches>\r\n"
                                    "\xC3\xA4\xF0\x9F\x98\x80: x\r\n";
    CLake lake = ReadLake(folder, file);
    EXPECT_EQ(static_cast<long>(lake[L"<DbDesign.CacheVersion>"]), 215);
    CLake::Position benches = lake[L"<QTestBenches>"].position();
    ASSERT_TRUE(benches->is_section());
    EXPECT_EQ(benches->unnamed_size(), 2u);
    EXPECT_EQ(benches->find_value(L"\"Bench 2\""), 1);
    CLake::Position nested = benches->find(L"nested");
    EXPECT_EQ(static_cast<std::wstring>((*nested)[L"inner"]), L"5");
    EXPECT_FALSE(lake[L"\u00E4\U0001F600"].missing());

    ASSERT_TRUE(lake.write(folder.File("out.lake")));
    EXPECT_EQ(ReadBytes(folder / "out.lake"), file);
    EXPECT_EQ(lake.filename(), folder.File("out.lake"));
}

TEST(Lake, IrregularFileIsWrittenBackIndentedAndTrimmed) {
    TempFolder folder;
    CLake lake = ReadLake(folder, kBom + "  a :  {\n  b: 1  \n\n;note\n}\nopen: {\nrest\n");
    ASSERT_TRUE(lake.write(folder.File("out.lake")));
    // The last section has no closing line and is written back without one.
    EXPECT_EQ(ReadBytes(folder / "out.lake"),
              kBom + "a: {\r\n\tb: 1\r\n\t\r\n\t\t; note\r\n}\r\nopen: {\r\n\trest\r\n");
    CLake::Position a = lake[L"a"].position();
    EXPECT_EQ(a->unnamed_size(), 2u);  // the blank line and the comment line
    EXPECT_EQ(a->find_value(L""), 0);
}

// A line that starts with ':' has no key; its value may hold what reads as a key or comment.
TEST(Lake, ValuesWithoutKeyReadBackAsWritten) {
    const LineCase cases[] = {
        {L"::", L"", L":", L""},
        {L": a: b", L"", L"a: b", L""},
        {L": ;x", L"", L";x", L""},
        {L": } x ; y", L"", L"} x ; y", L""},
        {L": \"q:\" ;r", L"", L"\"q:\" ;r", L""},
        {L": plain; text", L"", L"plain; text", L""},
    };
    TempFolder folder;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.line));
        CLake lake = ReadLake(folder, kBom + platform::WideToUtf8(c.line) + "\r\n");
        ASSERT_TRUE(lake.write(folder.File("first.lake")));
        const std::string first = ReadBytes(folder / "first.lake");
        CLake again = ReadLake(folder, first);
        ASSERT_EQ(again.nodes().size(), 2u);
        const CLake::CNode& node = *std::next(again.nodes().begin());
        EXPECT_EQ(node.key(), c.key);
        EXPECT_EQ(node.value(), c.value);
        EXPECT_EQ(node.comment(), c.comment);
        ASSERT_TRUE(again.write(folder.File("second.lake")));
        EXPECT_EQ(ReadBytes(folder / "second.lake"), first);
    }
}

TEST(Lake, ReadFailuresLeaveTheLakeAsItWas) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lone EF", "\xEF"},
        {"broken mark", "\xEF\xBB\x41rest"},
        {"invalid continuation", kBom + "a: 1\r\nb: \xC3\x28\r\n"},
        {"stray continuation byte", kBom + "a: \x80\r\n"},
        {"truncated sequence", kBom + "a: \xE2\x82"},
        {"overlong form", kBom + "a: \xC0\xAF\r\n"},
        {"encoded lone surrogate", kBom + "a: \xED\xA0\x80\r\n"},
        {"beyond U+10FFFF", kBom + "a: \xF4\x90\x80\x80\r\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        CLake lake;
        lake[L"kept"] = 1;
        WriteBytes(folder / "bad.lake", c.bytes);
        EXPECT_FALSE(lake.read(folder.File("bad.lake"))) << c.what;
        EXPECT_EQ(static_cast<long>(lake[L"kept"]), 1) << c.what;
        EXPECT_TRUE(lake[L"a"].missing()) << c.what;
    }
    CLake lake;
    lake[L"kept"] = 1;
    EXPECT_FALSE(lake.read(folder.File("missing.lake")));
    EXPECT_EQ(static_cast<long>(lake[L"kept"]), 1);
}

TEST(Lake, EmptyFileAndFileWithoutMark) {
    TempFolder folder;
    CLake empty = ReadLake(folder, "");
    EXPECT_TRUE(empty.empty());
    ASSERT_TRUE(empty.write(folder.File("empty.lake")));
    EXPECT_EQ(ReadBytes(folder / "empty.lake"), "");

    CLake latin = ReadLake(folder, "k: \xE4\nlast");
    EXPECT_EQ(static_cast<std::wstring>(latin[L"k"]), L"\u00E4");
    EXPECT_EQ(latin.root().unnamed_size(), 1u);  // a last line without line feed counts
}

TEST(Lake, WriteFailuresReportFalseAndKeepTheOldFile) {
    TempFolder folder;
    WriteBytes(folder / "old.lake", "old");
    CLake lake;
    lake[L"bad"] = std::wstring(1, static_cast<wchar_t>(0xD800));
    EXPECT_FALSE(lake.write(folder.File("old.lake")));
    EXPECT_EQ(ReadBytes(folder / "old.lake"), "old");

    CLake good;
    good[L"a"] = 1;
    EXPECT_FALSE(good.write(folder.File("no/such/folder.lake")));
    EXPECT_EQ(good.filename(), folder.File("no/such/folder.lake"));
}

// Version 2 is a lake of 3000 values, over 64 KB.
TEST(Lake, WritesAreSafeAgainstKillsFullDiscsAndOtherWriters) {
    const auto write = [](const std::string& path, int version) {
        CLake lake;
        const int count = version == 2 ? 3000 : 3;
        for (int i = 0; i < count; ++i)
            lake[L"Key" + std::to_wstring(i)] = std::wstring(20, static_cast<wchar_t>(L'a' + version));
        return lake.write(platform::FromNativePath(path));
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "values.lake"), "");
}

TEST(Lake, ClosingLinesEndSectionsAndTheTopLevel) {
    TempFolder folder;
    CLake lake = ReadLake(folder, kBom + "s: {\r\n\ta\r\n} anything\r\nb: 1\r\n}\r\nlate: 2\r\n");
    EXPECT_EQ(lake[L"s"].position()->unnamed_size(), 1u);
    EXPECT_EQ(static_cast<long>(lake[L"b"]), 1);
    EXPECT_TRUE(lake[L"late"].missing());  // after a closing line at the top level
    ASSERT_TRUE(lake.write(folder.File("out.lake")));
    EXPECT_EQ(ReadBytes(folder / "out.lake"), kBom + "s: {\r\n\ta\r\n} anything\r\nb: 1\r\n}\r\nlate: 2\r\n");
}

TEST(Lake, DuplicateKeysFindTheFirstValueAndTheLastSection) {
    TempFolder folder;
    CLake lake = ReadLake(folder, kBom + "v: 1\r\nv: 2\r\ns: {\r\n\ta\r\n}\r\ns: {\r\n\tb\r\n\tc\r\n}\r\n");
    EXPECT_EQ(static_cast<long>(lake[L"v"]), 1);
    CLake::Position s = lake[L"s"].position();
    EXPECT_EQ(s->unnamed_size(), 2u);
    EXPECT_EQ(s->find_value(L"b"), 0);
    ASSERT_TRUE(lake.write(folder.File("out.lake")));
    EXPECT_EQ(ReadBytes(folder / "out.lake"), kBom + "v: 1\r\nv: 2\r\ns: {\r\n\ta\r\n}\r\ns: {\r\n\tb\r\n\tc\r\n}\r\n");
}

TEST(Lake, MissingKeysAndNodesThatAreNoSection) {
    TempFolder folder;
    CLake lake = ReadLake(folder, kBom + "v: 1\r\ns: {\r\n\tn: {\r\n\t}\r\n}\r\n");
    EXPECT_TRUE(lake[L"nothing"].missing());
    CLake::Position s = lake[L"s"].position();
    EXPECT_EQ(s->find(L"absent"), lake.nodes().end());
    CLake::Position n = s->find(L"n");
    EXPECT_TRUE((*n)[L"absent"].missing());
    CLake::Position v = lake[L"v"].position();
    EXPECT_EQ(v->find_value(L"1"), -1);
    EXPECT_EQ(lake[L"nothing"].find_value(L"x"), -1);
}

TEST(Lake, ProxyNumberConversion) {
    const struct {
        const wchar_t* value;
        long number;
    } cases[] = {
        {L" -7", -7},
        {L"12abc", 12},
        {L"abc", 0},
        {L"+5", 5},
        {L"2147483647", 2147483647},
        {L"2147483648", 0},
        {L"-2147483648", -2147483648L},
        {L"-", 0},
        {L"", 0},
    };
    CLake lake;
    for (const auto& c : cases) {
        lake[L"n"] = std::wstring(c.value);
        EXPECT_EQ(static_cast<long>(lake[L"n"]), c.number) << platform::WideToUtf8(c.value);
    }
    EXPECT_EQ(static_cast<long>(lake[L"missing"]), 0);
    EXPECT_EQ(static_cast<std::wstring>(lake[L"missing"]), L"");
}

TEST(Lake, AssignmentsInsertBeforeTheClosingLine) {
    TempFolder folder;
    CLake lake = ReadLake(folder, kBom + "s: {\r\n\ta: 1\r\n}\t; s\r\nafter: 2\r\n");
    CLake::Position s = lake[L"s"].position();
    (*s)[L"b"] = std::wstring(L"new");
    lake[L"CandidateDbVersion"] = 42;
    ASSERT_TRUE(lake.write(folder.File("out.lake")));
    EXPECT_EQ(ReadBytes(folder / "out.lake"),
              kBom + "s: {\r\n\ta: 1\r\n\tb: new\r\n}\t; s\r\nafter: 2\r\nCandidateDbVersion: 42\r\n");
}

TEST(Lake, PushBackAndNestedCreationMakeSections) {
    TempFolder folder;
    CLake lake;
    lake[L"list"] = std::wstring(L"old");
    CLake::Position list = lake[L"list"].position();
    EXPECT_EQ(list->push_back(L"row 1"), 0u);
    EXPECT_EQ(list->push_back(L"row 2"), 1u);
    EXPECT_EQ(list->value(), L"{");
    CLake::Position created = lake[L"made"].position();
    (*created)[L"inner"] = 3;
    lake[L"chain"][L"deep"] = 4;
    ASSERT_TRUE(lake.write(folder.File("out.lake")));
    EXPECT_EQ(ReadBytes(folder / "out.lake"),
              kBom + "list: {\r\n\trow 1\r\n\trow 2\r\n}\t; list\r\nmade: {\r\n\tinner: 3\r\n}\t; made\r\n"
                     "chain: {\r\n\tdeep: 4\r\n}\t; chain\r\n");
}

TEST(Lake, ClearSectionRemovesNestedSections) {
    TempFolder folder;
    CLake lake = ReadLake(folder, kBom + "s: {\r\n\tn: {\r\n\t\tx\r\n\t}\r\n\ty\r\n}\r\nz: 1\r\n");
    CLake::Position s = lake[L"s"].position();
    s->clear_section();
    EXPECT_EQ(s->named_size() + s->unnamed_size(), 0u);
    EXPECT_TRUE(s->is_section());
    ASSERT_TRUE(lake.write(folder.File("out.lake")));
    EXPECT_EQ(ReadBytes(folder / "out.lake"), kBom + "s: {\r\n}\r\nz: 1\r\n");
}

TEST(Lake, MergeAssignmentAndCopy) {
    TempFolder folder;
    CLake general = ReadLake(folder, kBom + "v: general\r\ns: {\r\n\ta\r\n}\r\n");
    CLake candidate = ReadLake(folder, kBom + "v: candidate\r\ns: {\r\n\tb\r\n\tc\r\n}\r\n");
    CLake process;
    process = general;
    process.merge(candidate);
    EXPECT_EQ(static_cast<std::wstring>(process[L"v"]), L"general");
    EXPECT_EQ(process[L"s"].position()->unnamed_size(), 2u);
    EXPECT_EQ(candidate.nodes().size(), 6u);
    EXPECT_EQ(process.nodes().size(), 1u + 4u + 5u);

    CLake& same = process;
    process = same;  // assignment to itself
    CLake copy(process);
    EXPECT_TRUE(copy.filename().IsEmpty());
    ASSERT_TRUE(copy.write(folder.File("a.lake")));
    ASSERT_TRUE(process.write(folder.File("b.lake")));
    EXPECT_EQ(ReadBytes(folder / "a.lake"), ReadBytes(folder / "b.lake"));
    // The copy is indexed on its own lines.
    copy[L"s"].position()->push_back(L"d");
    EXPECT_EQ(process[L"s"].position()->unnamed_size(), 2u);
}

TEST(Lake, KeysOrderByUtf16CodeUnits) {
    EXPECT_LT(Utf16Less::Compare(L"\U0001F600", L"\uFFFD"), 0);
    EXPECT_LT(Utf16Less::Compare(L"\uD7FF", L"\U0001F600"), 0);
    EXPECT_LT(Utf16Less::Compare(L"A", L"a"), 0);
    EXPECT_LT(Utf16Less::Compare(L"ab", L"abc"), 0);
    EXPECT_EQ(Utf16Less::Compare(L"same", L"same"), 0);
}

TEST(Lake, ProcessLakeIsOneObject) { EXPECT_EQ(&CParameterLake::Lake(), &CParameterLake::Lake()); }
