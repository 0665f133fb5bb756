#include "Bellcove/ResourceEntry.h"

#include "SeaTestSupport.h"
#include "file-services/UnicodeFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ResourceEntryTest : public ::testing::Test {
protected:
    CResValueReservoir reservoir{64};

    std::vector<std::wstring> Values(CResourceEntry& entry) {
        std::vector<std::wstring> values;
        for (unsigned int i = 0; i < entry.NValues(); ++i)
            values.push_back(entry.EintragText(i));
        return values;
    }

    // The code and text of the error the line raises, or code 99 when it parses.
    std::pair<unsigned int, std::wstring> ParseError(const wchar_t* line, unsigned int flags = 0) {
        CResourceEntry entry(&reservoir, flags);
        try {
            entry = line;
        } catch (const CResourceSeaException& e) {
            EXPECT_EQ(entry.Status() & 0x85u, 0x85u) << line;
            return {e.Code(), e.Text().GetString()};
        }
        return {99, L""};
    }

    CString Formed(CResourceEntry& entry) {
        CString line;
        entry.GetLine(line);
        return line;
    }
};

TEST_F(ResourceEntryTest, LinesParseIntoNameValuesAndKind) {
    struct Case {
        const wchar_t* line;
        const wchar_t* name;
        std::vector<std::wstring> values;
        unsigned int kindBits;  // flags 0x04..0x40
    } cases[] = {
        {L"Key: 1 2 3", L"Key", {L"1", L"2", L"3"}, 0},
        {L"Key : 1", L"Key ", {L"1"}, 0},
        {L"  Speed:\t100   slow", L"Speed", {L"100", L"slow"}, 0},
        {L"Key: \"a b\" \"\" c", L"Key", {L"a b", L"", L"c"}, 0},
        {L"Key: \"ab\"cd", L"Key", {L"ab", L"d"}, 0},
        {L"Key: \"say \u00A7hi\u00A7\"", L"Key", {L"say \"hi\""}, 0},
        {L"Key: a\u00A7b", L"Key", {L"a\"b"}, 0},
        {L"Key: \"a\"\u00A7b\" \"\"\u00B6\"\u00AC\" a\"\u00A7b", L"Key", {L"a\u00A7b", L"\n\r", L"a\"\"b"}, 0},
        {L"Key: \"a\"\u00B6\"x \"b\"", L"Key", {L"a\n", L"b"}, 0},
        {L"Key:\va\fb\v", L"Key", {L"a", L"b"}, 0},
        {L"Path: C:\\data x:y", L"Path", {L"C:\\data", L"x:y"}, 0},
        {L"Empty:", L"Empty", {}, 0},
        {L"   ", L"", {}, 0x04},
        {L"", L"", {}, 0x04},
        {L"; Key: 1", L"", {}, 0x04},
        {L"List: {", L"List", {}, 0x08},
        {L"List: {+", L"List", {}, 0x48},
        {L"List:{ + trailing text", L"List", {}, 0x48},
    };
    for (const Case& c : cases) {
        CResourceEntry entry(&reservoir);
        entry = c.line;
        EXPECT_EQ(entry.Name(), c.name) << c.line;
        EXPECT_EQ(Values(entry), c.values) << c.line;
        EXPECT_EQ(entry.Status() & 0x7Cu, c.kindBits) << c.line;
        EXPECT_FALSE(entry.SyntaxError()) << c.line;
        EXPECT_FALSE(entry.Modified()) << c.line;
    }
}

TEST_F(ResourceEntryTest, FaultyLinesRaiseSyntaxErrorsAndAreFlagged) {
    struct Case {
        const wchar_t* line;
        const wchar_t* text;
    } cases[] = {
        {L"C:\\path\\file", L"No identifier (':' missing)"},
        {L"} \t;-- X", L"No identifier (':' missing)"},
        {L"no colon here", L"No identifier (':' missing)"},
        {L": value", L"Empty identifier (name before ':' missing)"},
        {L"}: value", L"Orphan list end ('}' with no matching '{')"},
        {L"Key: \"open", L"String value not terminated ('\"' missing)"},
    };
    for (const Case& c : cases) {
        const auto [code, text] = ParseError(c.line);
        EXPECT_EQ(code, 2u) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

TEST_F(ResourceEntryTest, FaultyLineKeepsItsTextForWritingBack) {
    CResourceEntry entry(&reservoir);
    EXPECT_THROW(entry = L"C:\\path\\file  ", CResourceSeaException);
    EXPECT_TRUE(entry.IsComment());
    EXPECT_STREQ(entry.RawLine(), L"C:\\path\\file  ");
    EXPECT_FALSE(entry.IsStale());
}

TEST_F(ResourceEntryTest, ChangedEntriesAreFormedInTheFileGrammar) {
    CResourceEntry speed(&reservoir, 0, L"Speed");
    speed.SetText(L"100", 0);
    speed.SetText(L"slow mode", 1);
    speed.SetText(L"", 2);
    speed.SetText(L"say \"hi\"", 3);
    speed.SetText(L"two\nlines\r", 4);
    // Line breaks are escapes inside double quotes: a double quote and the pilcrow or the not sign.
    EXPECT_STREQ(Formed(speed), L"Speed:\t100 \"slow mode\" \"\" \"say \u00A7hi\u00A7\" \"two\"\u00B6lines\"\u00AC\"");
    speed.SeeZeileErneuern();
    EXPECT_STREQ(speed.RawLine(),
                 L"Speed:\t100 \"slow mode\" \"\" \"say \u00A7hi\u00A7\" \"two\"\u00B6lines\"\u00AC\" ");

    // Read back, the formed line gives the same values.
    CResourceEntry again(&reservoir);
    again = speed.RawLine();
    EXPECT_EQ(Values(again), (std::vector<std::wstring>{L"100", L"slow mode", L"", L"say \"hi\"", L"two\nlines\r"}));

    CResourceEntry list(&reservoir, CResourceEntry::kListEntry, L"Modules");
    list.AddListLine(L"A B", CResourceEntry::ListTail);
    list.AddListLine(L"; note", CResourceEntry::ListTail);
    list.GetListenZeile(list.GetFirstListPosition())->SetText(L"C", 2);
    EXPECT_STREQ(Formed(list), L"Modules: {\n\tA B C\n; note\n} \t;-- Modules");
}

// A value that starts like a list head, a list end, a comment or a name's colon reads back as
// itself, in an entry and in a list line.
TEST_F(ResourceEntryTest, ValuesStartingWithTheLineSyntaxReadBackAsThemselves) {
    for (const wchar_t* value : {L"{a", L"}a", L";a", L":a", L"{", L"}", L";", L":", L"a:b", L"a}", L"//a"}) {
        SCOPED_TRACE(testing::Message() << CStringA(CString(value)).GetString());
        CResourceEntry entry(&reservoir, 0, L"K");
        entry.SetText(L"x", 0);
        entry.SetText(value, 0);
        entry.SetText(value, 1);
        entry.SeeZeileErneuern();
        CResourceEntry again(&reservoir);
        again = entry.RawLine();
        EXPECT_FALSE(again.IsListEntry()) << again.RawLine();
        EXPECT_EQ(Values(again), (std::vector<std::wstring>{value, value})) << again.RawLine();

        CResourceEntry list(&reservoir, CResourceEntry::kListEntry, L"L");
        CResourceEntry* line = list.AddListLine(CResourceEntry::ListTail, nullptr);
        line->SetText(value, 0);
        line->SetText(value, 1);
        line->SeeZeileErneuern();
        CResourceEntry reread(&reservoir, CResourceEntry::kListLine);
        ASSERT_NO_THROW(reread = line->RawLine()) << line->RawLine();
        EXPECT_FALSE(reread.IsComment() || reread.IsListEnd()) << line->RawLine();
        EXPECT_EQ(Values(reread), (std::vector<std::wstring>{value, value})) << line->RawLine();
    }
}

// The forms a value is written in, in an entry's line and in the stream form. Every value that
// read back as itself before keeps the form it had (the files written so far hold them); a
// separator other than blank and tab, a line break and the character that stands for a double
// quote are quoted or escaped now. Separators are the same whatever the locale.
TEST_F(ResourceEntryTest, ValuesAreFormedAsBeforeAndOnlyNewFormsWhereTheOldDidNotReadBack) {
    struct Case {
        const wchar_t* value;
        const wchar_t* entry;
        const wchar_t* stream;
    } const cases[] = {
        // Forms as before.
        {L"plain", L"plain", L"plain"},
        {L"", L"\"\"", L"\"\""},
        {L"a b", L"\"a b\"", L"\"a b\""},
        {L"tab\there", L"\"tab\there\"", L"\"tab\there\""},
        {L"say \"hi\"", L"\"say \u00A7hi\u00A7\"", L"\"say \"\u00A7hi\"\u00A7\""},
        {L"a\"b", L"a\u00A7b", L"\"a\"\u00A7b\""},
        {L"a\u00B6b\u00AC", L"a\u00B6b\u00AC", L"a\u00B6b\u00AC"},
        {L"a b\vc", L"\"a b\vc\"", L"\"a b\vc\""},
        {L"x\x01y\x1F\x7F", L"x\x01y\x1F\x7F", L"x\x01y\x1F\x7F"},
        {L"C:\\data\\x", L"C:\\data\\x", L"C:\\data\\x"},
        {L"ab\u3000cd\u2028", L"ab\u3000cd\u2028", L"ab\u3000cd\u2028"},
        {L"\u0085\u00A0\uFEFF", L"\u0085\u00A0\uFEFF", L"\u0085\u00A0\uFEFF"},
        {L"a\u00A7b", L"\"a\"\u00A7b\"", L"a\u00A7b"},
        // New forms.
        {L"a\vb", L"\"a\vb\"", L"\"a\vb\""},
        {L"\f", L"\"\f\"", L"\"\f\""},
        {L"two\nlines\r", L"\"two\"\u00B6lines\"\u00AC\"", L"\"two\"\u00B6lines\"\u00AC\""},
        {L"\u00A7", L"\"\"\u00A7\"", L"\u00A7"},
        {L"\"", L"\u00A7", L"\"\"\u00A7\""},
    };
    using ResourceSea::operator<<;
    using ResourceSea::operator>>;
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, locale) == nullptr)
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << locale << " " << CStringA(CString(c.entry)).GetString());
            CResourceEntry entry(&reservoir, 0, L"K");
            entry.SetText(c.value, 0);
            entry.SetText(c.value, 1);
            EXPECT_EQ(std::wstring(Formed(entry).GetString()), std::wstring(L"K:\t") + c.entry + L" " + c.entry);
            CResourceEntry again(&reservoir);
            again = entry.RawLine();
            EXPECT_EQ(Values(again), (std::vector<std::wstring>{c.value, c.value}));

            std::wostringstream out;
            out << CString(c.value) << L' ' << CString(c.value);
            EXPECT_EQ(out.str(), std::wstring(c.stream) + L" " + c.stream);
            std::wistringstream in(out.str());
            CString first;
            CString second;
            in >> first >> second;
            EXPECT_EQ(std::wstring(first.GetString()), c.value);
            EXPECT_EQ(std::wstring(second.GetString()), c.value);
        }
    }
    std::setlocale(LC_CTYPE, previous.c_str());
}

TEST_F(ResourceEntryTest, UnchangedLineKeepsItsSpacingAndChangedLineIsRebuilt) {
    CResourceEntry entry(&reservoir);
    entry = L"  Gain :   3   \"x  y\"  ; tail";
    CString line;
    entry.GetLine(line);
    EXPECT_STREQ(line, L"  Gain :   3   \"x  y\"  ; tail");
    EXPECT_EQ(entry.Name(), L"Gain ");

    entry.SetText(L"3", 0);  // same text: no change
    EXPECT_FALSE(entry.Modified());
    EXPECT_STREQ(entry.RawLine(), L"  Gain :   3   \"x  y\"  ; tail");

    entry.SetText(L"4", 0);
    EXPECT_TRUE(entry.Modified());
    EXPECT_TRUE(entry.Accessed());
    entry.GetLine(line);
    EXPECT_STREQ(line, L"Gain :\t4 \"x  y\" ; tail");
}

TEST_F(ResourceEntryTest, SettingValuesBeyondTheEndRaisesCodeThree) {
    CResourceEntry entry(&reservoir);
    entry = L"Key: 1 2";
    try {
        entry.SetText(L"x", 3);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_STREQ(e.Text(), L"Key: tried to set value 3 of 2.");
    }
    entry.SetText(L"3", 2);
    EXPECT_EQ(entry.NValues(), 3u);
    entry.WerteSchrumpfen(1);
    EXPECT_EQ(Values(entry), std::vector<std::wstring>{L"1"});
}

TEST_F(ResourceEntryTest, RebuildingAnOverlongLineRaisesCodeThree) {
    CResourceEntry entry(&reservoir, 0, L"Long");
    entry.SetText(std::wstring(5000, L'x').c_str(), 0);
    try {
        entry.SeeZeileErneuern();
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_STREQ(e.Text(), L"Long: maximum resource line lenght (4096) exceeded.");
    }
}

TEST_F(ResourceEntryTest, ListLinesAreAddedByModeAndUnknownModesRaiseCodeFour) {
    CResourceEntry list(&reservoir, CResourceEntry::kListEntry, L"L");
    list.AddListLine(CResourceEntry::ListTail, nullptr)->SetText(L"b", 0);
    list.AddListLine(CResourceEntry::ListHead, nullptr)->SetText(L"a", 0);
    list.AddListLine(CResourceEntry::ListAfter, list.GetLastListPosition())->SetText(L"d", 0);
    list.AddListLine(CResourceEntry::ListBefore, list.GetLastListPosition())->SetText(L"c", 0);
    std::wstring order;
    for (POSITION pos = list.GetFirstListPosition(); pos != nullptr;)
        order += list.NextListenZeile(pos)->EintragText(0);
    EXPECT_EQ(order, L"abcd");
    try {
        list.AddListLine(17, nullptr);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 4u);
        EXPECT_STREQ(e.Text(), L"L: tried to add list line with mode = 17.");
    }
    EXPECT_EQ(list.NListLines(), 4);

    CResourceEntry plain(&reservoir, 0, L"P");
    EXPECT_EQ(plain.AddListLine(CResourceEntry::ListTail, nullptr), nullptr);
    EXPECT_EQ(plain.AddListLine(L"x", CResourceEntry::ListTail), nullptr);
    EXPECT_THROW(plain += list, CResourceSeaException);
}

TEST_F(ResourceEntryTest, ListLinesAreReadFromTheFileUpToTheListEnd) {
    seatest::TempFolder folder;
    const CString path = folder.File("list.sea");
    seatest::WriteBytes(path, seatest::SeaText({"List: {", "\ta", ";\tnote", "} \t;-- List", "After: 1"}));
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenForRead(path, false));
    CString head;
    ASSERT_TRUE(file.ReadNextLine(head));
    CResourceEntry list(&reservoir);
    list = head.GetString();
    ASSERT_TRUE(list.IsListEntry());
    EXPECT_EQ(list.ReadListLines(file, false), 3);
    EXPECT_EQ(list.NListLines(), 2);
    EXPECT_TRUE(list.GetListenZeile(list.GetLastListPosition())->IsComment());
    EXPECT_STREQ(list.ListEnd()->RawLine(), L"} \t;-- List");
    CString next;
    ASSERT_TRUE(file.ReadNextLine(next));
    EXPECT_STREQ(next, L"After: 1");
}

TEST_F(ResourceEntryTest, FaultyListLineIsKeptAndTheRestOfTheListIsRead) {
    seatest::TempFolder folder;
    const CString path = folder.File("list.sea");
    seatest::WriteBytes(path, seatest::SeaText({"\ta", "\t\"broken", "\tc d", "} \t;-- L"}));
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenForRead(path, false));
    CResourceEntry list(&reservoir, CResourceEntry::kListEntry, L"L");
    CResourceEntry::ListReadReport report;
    try {
        list.ReadListLines(file, false, &report);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 2u);
    }
    EXPECT_EQ(report.linesRead, 4);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].line, 2);
    ASSERT_EQ(list.NListLines(), 3);
    POSITION pos = list.GetFirstListPosition();
    list.NextListenZeile(pos);
    CResourceEntry* faulty = list.NextListenZeile(pos);
    EXPECT_TRUE(faulty->SyntaxError());
    EXPECT_STREQ(faulty->RawLine(), L"\t\"broken");
    EXPECT_EQ(list.NextListenZeile(pos)->NValues(), 2u);
}

TEST_F(ResourceEntryTest, ListWithoutEndRaisesNotTerminated) {
    seatest::TempFolder folder;
    const CString path = folder.File("list.sea");
    seatest::WriteBytes(path, seatest::SeaText({"\ta"}));
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenForRead(path, false));
    CResourceEntry list(&reservoir, CResourceEntry::kListEntry, L"L");
    try {
        list.ReadListLines(file, false);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 2u);
        EXPECT_STREQ(e.Text(), L"List not terminated ('}' missing)");
    }
    EXPECT_EQ(list.NListLines(), 1);
    ASSERT_NE(list.ListEnd(), nullptr);

    CResourceEntry plain(&reservoir);
    plain = L"P: 1";
    try {
        plain.ReadListLines(file, false);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 4u);
    }
}

TEST_F(ResourceEntryTest, CopiesCompareEqualAndOwnTheirBuffers) {
    CResourceEntry list(&reservoir);
    list = L"L: {";
    list.AddListLine(L"x y", CResourceEntry::ListTail);
    CResourceEntry copy(list);
    EXPECT_TRUE(copy == list);
    EXPECT_EQ(copy.NListLines(), 1);
    EXPECT_STREQ(copy.ListEnd()->RawLine(), L"} \t;-- L");

    CResourceEntry other(&reservoir);
    other = L"L: 1";
    EXPECT_TRUE(other != list);
    other = list;
    EXPECT_TRUE(other == list);
    list.GetListenZeile(list.GetFirstListPosition())->SetText(L"z", 0);
    EXPECT_STREQ(other.GetListenZeile(other.GetFirstListPosition())->EintragText(0), L"x");

    CResourceEntry a(&reservoir);
    a = L"A: 1 2";
    CResourceEntry b(&reservoir);
    b = L"A:\t1   2  ";
    EXPECT_TRUE(a == b);
    b.SetText(L"3", 1);
    EXPECT_FALSE(a == b);
    auto const& self = a;
    a = self;  // self-assignment
    EXPECT_EQ(a.NValues(), 2u);
}

TEST_F(ResourceEntryTest, ConcatenatedListsHoldBothListsLines) {
    CResourceEntry first(&reservoir, CResourceEntry::kListEntry, L"L");
    first.AddListLine(L"a", CResourceEntry::ListTail);
    CResourceEntry second(&reservoir, CResourceEntry::kListEntry, L"L");
    second.AddListLine(L"b", CResourceEntry::ListTail);
    first += second;
    EXPECT_EQ(first.NListLines(), 2);
    EXPECT_STREQ(first.GetListenZeile(first.GetLastListPosition())->EintragText(0), L"b");
}

TEST_F(ResourceEntryTest, CommentsShowTheirTextOrTheirEntry) {
    CResourceEntry dup(&reservoir);
    dup = L"A: 1 \"two words\"";
    dup.SetToComment(nullptr);
    EXPECT_STREQ(Formed(dup), L"; A:\t1 two words");

    CResourceEntry note(&reservoir);
    note = L"A: 1";
    note.SetToComment(L"just a note");
    EXPECT_STREQ(Formed(note), L"; just a note");
    EXPECT_TRUE(note.Name().IsEmpty());

    CResourceEntry blank(&reservoir);
    blank = L"   \t ";
    EXPECT_STREQ(blank.RawLine(), L"   \t ");
}

TEST_F(ResourceEntryTest, SeaLineOfValuesReplacesTheValues) {
    CResourceEntry entry(&reservoir);
    entry = L"K:   1  2 ";
    entry.SetSeaLine(L"1  2");
    EXPECT_FALSE(entry.Modified());
    EXPECT_STREQ(entry.RawLine(), L"K:   1  2 ");
    entry.SetSeaLine(L"\"a b\" c");
    EXPECT_TRUE(entry.Modified());
    EXPECT_EQ(Values(entry), (std::vector<std::wstring>{L"a b", L"c"}));
    EXPECT_THROW(entry.SetSeaLine(L"\"open"), CResourceSeaException);
    EXPECT_EQ(Values(entry), (std::vector<std::wstring>{L"a b", L"c"}));

    wchar_t buffer[4];
    entry.GetLineValuePartC(buffer, 4);
    EXPECT_STREQ(buffer, L"\"a ");
}

TEST_F(ResourceEntryTest, SelfTestPassesForReadLinesAndCatchesBrokenOnes) {
    const wchar_t* lines[] = {L"A: 1 \"b c\" \"\"", L"; comment", L"", L"   ", L"Key : x"};
    for (const wchar_t* line : lines) {
        CResourceEntry entry(&reservoir);
        entry = line;
        try {
            EXPECT_TRUE(entry.Selbsttest(true)) << line;
            entry.SetText(L"changed", 0);
            EXPECT_TRUE(entry.Selbsttest(true)) << line;
        } catch (const CResourceSeaException& e) {
            ADD_FAILURE() << "line " << testing::PrintToString(std::wstring(line)) << ": "
                          << testing::PrintToString(std::wstring(e.Text()));
        }
    }
    CResourceEntry list(&reservoir, CResourceEntry::kListEntry, L"L");
    list.AddListLine(L"a b", CResourceEntry::ListTail);
    EXPECT_TRUE(list.Selbsttest(true));

    CResourceEntry huge(&reservoir, 0, L"Huge");
    huge.SetText(std::wstring(1200, L'x').c_str(), 0);
    try {
        huge.Selbsttest(false);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 0u);
        EXPECT_STREQ(e.Text(), L"Selbsttest Huge: Zeile länger als 1000 Zeichen.");
    }
}

TEST(ResourceSeaStreams, ValuesReadAndWriteWithQuotes) {
    using ResourceSea::operator>>;
    using ResourceSea::operator<<;
    std::wistringstream in(L"  plain \"two words\" \"\" last");
    CString value;
    std::vector<std::wstring> read;
    for (int i = 0; i < 5; ++i) {
        in >> value;
        read.push_back(value.GetString());
    }
    EXPECT_EQ(read, (std::vector<std::wstring>{L"plain", L"two words", L"", L"last", L""}));

    std::wostringstream out;
    out << CString(L"") << L'|' << CString(L"a b") << L'|' << CString(L"ab");
    EXPECT_EQ(out.str(), L"\"\"|\"a b\"|ab");
}

// ---- Typed values ----

TEST_F(ResourceEntryTest, NumbersAndFlagsReadAndWriteInFixedForms) {
    CResourceEntry entry(&reservoir);
    entry = L"K: true 1 17 -12abc 0x1F 1f 3000000000";
    EXPECT_FALSE(entry.GetBool(0));
    EXPECT_TRUE(entry.GetBool(1));
    EXPECT_TRUE(entry.GetBool(2));
    EXPECT_EQ(entry.GetInt(3), -12);
    EXPECT_EQ(entry.GetHex(4), 31u);
    EXPECT_EQ(entry.GetHex(5), 31u);
    EXPECT_EQ(entry.GetHex(0), 0u);
    EXPECT_EQ(entry.GetInt(6), 2147483647);
    EXPECT_EQ(entry.GetLong(6), 3000000000L);
    EXPECT_EQ(entry.GetInt(9), 0);
    EXPECT_EQ(entry.GetString(9), L"");

    CResourceEntry out(&reservoir, 0, L"O");
    out.SetHex(0xFF, 0);
    out.SetBool(true, 1);
    out.SetInt(-5, 2);
    out.SetDouble(2.25, 3);
    out.SetAddress(0xABCDEFul, 4);
    EXPECT_EQ(Values(out), (std::vector<std::wstring>{L"ff", L"1", L"-5", L"2.250000", L"abcdef"}));
    EXPECT_EQ(out.GetAddress(4), 0xABCDEFul);
}

TEST_F(ResourceEntryTest, FloatsUseThePointWhateverTheLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr && std::setlocale(LC_ALL, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no decimal-comma locale installed";
    CResourceEntry entry(&reservoir, 0, L"F");
    entry.SetFloat(0.5f, 0);
    entry.SetDouble(-1234.125, 1);
    CString text;
    text.Format(L"%.1f", 0.5);  // the locale is really in effect
    const bool commaLocale = text == L"0,5";
    const std::wstring first = entry.EintragText(0);
    const float readBack = entry.GetFloat(0);
    const double readDouble = entry.GetDouble(1);
    CResourceEntry parsed(&reservoir);
    parsed = L"P: 2.75";
    const double fromFile = parsed.GetDouble(0);
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_TRUE(commaLocale);
    EXPECT_EQ(first, L"0.500000");
    EXPECT_EQ(readBack, 0.5f);
    EXPECT_EQ(readDouble, -1234.125);
    EXPECT_EQ(fromFile, 2.75);
}

TEST_F(ResourceEntryTest, ColoursTakeThreeValues) {
    CResourceEntry entry(&reservoir, 0, L"C");
    entry.SetRgbColor(RGB(153, 102, 51), 0);
    EXPECT_EQ(Values(entry), (std::vector<std::wstring>{L"153", L"102", L"51"}));
    EXPECT_EQ(entry.GetRgbColor(0), static_cast<unsigned long>(RGB(153, 102, 51)));

    CResourceEntry fb(&reservoir, 0, L"D");
    EXPECT_EQ(fb.GetRgbColorFb(0, RGB(1, 2, 3)), static_cast<unsigned long>(RGB(1, 2, 3)));
    EXPECT_EQ(fb.NValues(), 3u);
}

TEST_F(ResourceEntryTest, ReadsWithDefaultAppendOnlyAtTheEnd) {
    CResourceEntry entry(&reservoir);
    entry = L"K: 1 2";
    EXPECT_EQ(entry.GetIntFb(0, 7), 1);
    EXPECT_EQ(entry.GetIntFb(5, 7), 7);
    EXPECT_EQ(entry.NValues(), 2u);
    EXPECT_EQ(entry.GetIntFb(2, 7), 7);
    EXPECT_EQ(Values(entry), (std::vector<std::wstring>{L"1", L"2", L"7"}));
    EXPECT_TRUE(entry.Modified());

    CResourceEntry empty(&reservoir, 0, L"E");
    EXPECT_EQ(empty.GetStringFb(0, nullptr), L"");
    EXPECT_EQ(empty.NValues(), 0u);
    EXPECT_EQ(empty.GetStringFb(0, L"dflt"), L"dflt");
    EXPECT_EQ(empty.GetDoubleFb(1, 1.5), 1.5);
    EXPECT_EQ(Values(empty), (std::vector<std::wstring>{L"dflt", L"1.500000"}));

    wchar_t buffer[4];
    EXPECT_FALSE(empty.GetStringFb(buffer, 4, 5, nullptr));
    EXPECT_TRUE(empty.GetStringFb(buffer, 4, 2, L"long text"));
    EXPECT_STREQ(buffer, L"lon");
    EXPECT_EQ(empty.GetString(2), L"long text");
}

TEST_F(ResourceEntryTest, StringReadsTellWhetherTheWholeValueFitted) {
    CResourceEntry entry(&reservoir);
    entry = L"K: abcdef \u00E4\u00F6 \"\"quoted";
    wchar_t wide[8];
    EXPECT_TRUE(entry.GetString(wide, 8, 0));
    EXPECT_STREQ(wide, L"abcdef");
    EXPECT_FALSE(entry.GetString(wide, 4, 0));
    EXPECT_STREQ(wide, L"abc");
    EXPECT_FALSE(entry.GetString(wide, 8, 5));

    char narrow[8];
    EXPECT_TRUE(entry.GetString(narrow, 3, 1));
    EXPECT_EQ(std::string(narrow), "\xE4\xF6");  // code page 1252
    EXPECT_FALSE(entry.GetString(narrow, 2, 1));

    entry.SetText("\xE9t\xE9", 3, 1252);
    EXPECT_EQ(entry.GetString(3), L"\u00E9t\u00E9");
}

TEST_F(ResourceEntryTest, IntegerVectorsAndSetsReplaceTheValues) {
    CResourceEntry entry(&reservoir);
    entry = L"K: 9 9 9 9 9";
    const int three[] = {1, 2, 3};
    entry.SetIntVector(three, 3);
    EXPECT_EQ(Values(entry), (std::vector<std::wstring>{L"1", L"2", L"3"}));
    int out[5] = {0, 0, 0, 0, 42};
    EXPECT_EQ(entry.GetIntVector(out, 5), 3u);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[4], 42);

    entry.SetIntSet({5, 1, 3});
    EXPECT_EQ(Values(entry), (std::vector<std::wstring>{L"1", L"3", L"5"}));
    entry.SetIntSet({7});
    std::set<int> read{99};
    EXPECT_EQ(entry.GetIntSet(read), 1u);
    EXPECT_EQ(read, std::set<int>{7});
}

TEST_F(ResourceEntryTest, FormatStringsReadStopAtTheLastValue) {
    CResourceEntry entry(&reservoir);
    entry = L"K: 4 2.5";
    int i = 0;
    double d = 0;
    CString s(L"untouched");
    const ResourceLookupArg args[] = {resource_args::Pointer(&i), resource_args::Pointer(&d),
                                      resource_args::Pointer(&s)};
    entry.GetVarArgP(0, L"%d %lf %s", args, 3);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, L"untouched");
}

TEST_F(ResourceEntryTest, FormatStringStringsAreReadWholeIntoStringObjects) {
    CResourceEntry entry(&reservoir);
    const std::wstring longValue(3000, L'v');
    entry.SetText(L"x", 0);
    entry.SetText(longValue.c_str(), 1);
    CString a;
    CString b;
    const ResourceLookupArg args[] = {resource_args::Pointer(&a), resource_args::Pointer(&b)};
    entry.GetVarArgP(0, L"%s %ls", args, 2);
    EXPECT_EQ(a, L"x");
    EXPECT_EQ(b.GetLength(), 3000);

    // A pointer that does not match its element is refused, not written through.
    int wrong = 0;
    const ResourceLookupArg mismatched[] = {resource_args::Pointer(&wrong)};
    try {
        entry.GetVarArgP(0, L"%s", mismatched, 1);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 5u);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ResourceEntryTest, FormatStringsWriteEveryType) {
    CResourceEntry entry(&reservoir, 0, L"K");
    CString text(L"a b");
    wchar_t c = L'A';
    int i = -3;
    long l = 5000000000L;
    float f = 0.25f;
    double d = 1.5;
    uint32_t x = 0xBEEF;
    const ResourceLookupArg args[] = {resource_args::Pointer(&text), resource_args::Pointer(&c),
                                      resource_args::Pointer(&i),    resource_args::Pointer(&l),
                                      resource_args::Pointer(&f),    resource_args::Pointer(&d),
                                      resource_args::Pointer(&x)};
    entry.SetVarArgP(L"%s %c %d %ld %f %lf %x", args, 7);
    EXPECT_EQ(Values(entry),
              (std::vector<std::wstring>{L"a b", L"65", L"-3", L"5000000000", L"0.250000", L"1.500000", L"beef"}));
    CString text2;
    wchar_t c2 = 0;
    int i2 = 0;
    long l2 = 0;
    float f2 = 0;
    double d2 = 0;
    uint32_t x2 = 0;
    const ResourceLookupArg back[] = {resource_args::Pointer(&text2), resource_args::Pointer(&c2),
                                      resource_args::Pointer(&i2),    resource_args::Pointer(&l2),
                                      resource_args::Pointer(&f2),    resource_args::Pointer(&d2),
                                      resource_args::Pointer(&x2)};
    entry.GetVarArgP(0, L"%s %c %d %ld %f %lf %x", back, 7);
    EXPECT_EQ(text2, text);
    EXPECT_EQ(c2, c);
    EXPECT_EQ(i2, i);
    EXPECT_EQ(l2, l);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(d2, d);
    EXPECT_EQ(x2, x);

    const ResourceSetArg values[] = {resource_args::Value(L"t"), resource_args::Value(7), resource_args::Value(0.5)};
    entry.SetVarArg(L"%s %d %f", values, 3);
    EXPECT_EQ(entry.GetString(0), L"t");
    EXPECT_EQ(entry.GetString(1), L"7");
    EXPECT_EQ(entry.GetString(2), L"0.500000");
    EXPECT_EQ(entry.NValues(), 7u);
}

TEST_F(ResourceEntryTest, BadFormatElementsRaiseCodeFive) {
    CResourceEntry entry(&reservoir);
    entry = L"Key: 1";
    struct Case {
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {
        {L"d", L"Resource entry Key:\nInvalid Lookup() format string element (>>'d')"},
        {L"%q %d", L"Resource entry Key:\nUnknown Lookup() format type (>>'%q %d')"},
    };
    for (const Case& c : cases) {
        int v = 0;
        const ResourceLookupArg args[] = {resource_args::Pointer(&v), resource_args::Pointer(&v)};
        try {
            entry.SetVarArgP(c.format, args, 2);
            FAIL() << "no exception";
        } catch (const CResourceSeaException& e) {
            EXPECT_EQ(e.Code(), 5u);
            EXPECT_STREQ(e.Text(), c.text);
        }
    }
    EXPECT_EQ(entry.FormatInterpretieren(L"%lx"), 6);
    EXPECT_EQ(entry.FormatInterpretieren(L"%lc"), 1);
    EXPECT_EQ(entry.FormatInterpretieren(L"%ld"), 3);
}

}  // namespace
