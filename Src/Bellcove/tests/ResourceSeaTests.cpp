/*
 * Runs CResourceSea, its list cursor CResourceList and the table interface against files in a
 * temporary folder and rows in memory. The usual path is to write a file, Create a sea from it,
 * check values and recorded reports, change something, save with UpdateIfPossible or SaveAs, and
 * compare the bytes or lines on disk, often through a second sea as well. The fixture's recorder
 * gathers reports for the whole of a test, so counts taken late in a test include the reports of
 * its earlier steps. Tests that change process-wide state, give up rights or get killed do so in a
 * forked child, and the parent judges by exit code and by the file left behind.
 */
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaReading.h"

#include "SeaTestSupport.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cwchar>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using seatest::ReadBytes;
using seatest::SeaLines;
using seatest::SeaText;
using seatest::WriteBytes;

// The framework builds a new fixture object for each test, so no test sees the files or reports of
// another, and the same file name can serve in several tests.
class ResourceSeaTest : public ::testing::Test {
protected:
    seatest::TempFolder folder;
    // Must live as long as the test's seas: loops that check reports in several rounds have to
    // count from a snapshot, expect a growing total or use a recorder of their own.
    seatest::ReportRecorder reports;

    // Replaces whatever a file of that name held, so loops can call it with the same name in every
    // round and start from known content.
    CString Write(const char* name, const std::vector<std::string>& lines) {
        const CString path = folder.File(name);
        WriteBytes(path, SeaText(lines));
        return path;
    }

    // A missing entry gives the text <missing>, not a null access, so a failed comparison shows
    // the difference between an entry that is not there and one with an empty value.
    static CString Value(CResourceSea& sea, const wchar_t* name, unsigned int index = 0) {
        CResourceEntry* entry = sea.FindEntry(name);
        return entry != nullptr ? entry->GetString(index) : CString(L"<missing>");
    }
};

// Lines of every kind, with the spacing users leave in files.
const std::vector<std::string> kMixed = {
    "; configuration of bench 3",
    "",
    "   ",
    "Speed:\t100  \"slow mode\"   ",
    "  Gain :3",
    "Path: C:\\data\\x",
    "Quote: \"say \xC2\xA7hi\xC2\xA7\"",
    "Modules: {   trailing text",
    "\tA  B",
    ";\tcomment in list",
    "        C",
    "}\t\t;-- end",
    "Umlaut: \xC3\xA4\xC3\xB6\xC3\xBC",
    "Empty:",
    ";last",
};

// Compares bytes, not lines, so a change to tabs, trailing blanks, line ends or the coding of the
// umlauts in an untouched line would show.
TEST_F(ResourceSeaTest, UnchangedFileWritesBackIdentically) {
    const CString path = Write("mixed.sea", kMixed);
    const std::string before = ReadBytes(path);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // Speed, Gain, Path, Quote, Modules, Umlaut and Empty. Comments and blank lines are not
    // entries, and the lines inside Modules belong to that one entry.
    EXPECT_EQ(sea.NrEntries(), 7);
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(ResourceSeaTest, ChangedEntryRewritesOnlyItsOwnLine) {
    const CString path = Write("mixed.sea", kMixed);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // The blank before the colon is part of the name: the file line "  Gain :3" loses its leading
    // blanks but is found as "Gain " and not as "Gain".
    sea.FindEntry(L"Gain ")->SetInt(4, 0);
    ASSERT_TRUE(sea.UpdateIfPossible());
    std::vector<std::string> expected = kMixed;
    // A changed line is built anew as name, colon, tab and then the value with a blank behind it,
    // so the two blanks that led the line are gone. The lines around it keep their text as read.
    expected[4] = "Gain :\t4 ";
    EXPECT_EQ(SeaLines(ReadBytes(path)), expected);
}

TEST_F(ResourceSeaTest, ValuesOfEveryLineKindAreRead) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(Write("mixed.sea", kMixed)));
    // The quotes hold the two words together as one value, so "slow mode" is at place 1, behind
    // 100 at place 0.
    EXPECT_EQ(Value(sea, L"Speed", 1), L"slow mode");
    EXPECT_EQ(Value(sea, L"Path"), L"C:\\data\\x");
    // Within a quoted value the section sign, bytes C2 A7 in the file, stands for a double quote,
    // which would otherwise end the value.
    EXPECT_EQ(Value(sea, L"Quote"), L"say \"hi\"");
    EXPECT_EQ(Value(sea, L"Umlaut"), L"\u00E4\u00F6\u00FC");
    EXPECT_TRUE(sea.IsListEntry(L"Modules"));
    CResourceList modules(&sea, L"Modules");
    // The two lines "A  B" and "C". The comment between them is no element, nor is the text behind
    // the opening brace.
    EXPECT_EQ(modules.NrElements(), 2u);
    EXPECT_FALSE(sea.HasEntry(L"Nothing"));
    // A name with a colon and nothing after it is still an entry, one without values.
    EXPECT_TRUE(sea.HasEntry(L"Empty"));
    EXPECT_TRUE(sea.SelfTest());
}

TEST_F(ResourceSeaTest, DuplicateIsReportedWithLineNumberAndWrittenBackAsComment) {
    const CString path = Write("dup.sea", {"A: 1", "B: x", "A: 2 \"t w\""});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    EXPECT_EQ(Value(sea, L"A"), L"1");
    const auto duplicates = reports.Containing(L"Duplicate identifier in line 3 (second will be ignored):");
    ASSERT_EQ(duplicates.size(), 1u);
    // The report quotes both lines, the one that stays and the one ignored, so a user can choose
    // between them without opening the file.
    EXPECT_NE(duplicates[0].text.find(L"A: 1\nA: 2 \"t w\""), std::wstring::npos);
    EXPECT_EQ(duplicates[0].category, PrWin::CatDebugging);
    EXPECT_EQ(duplicates[0].style, PrWin::StyleWarning);
    ASSERT_TRUE(sea.UpdateIfPossible());
    // The commented form is built from the values, not from the text read: the quotes around "t w"
    // are gone and a tab and a closing blank have come in.
    EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"A: 1", "B: x", "; A:\t2 t w "}));
}

// A long duplicate line is still written back: commented out while that fits a file line, as
// read otherwise. Its commented form once exceeded the length of values set by the program and
// the whole file was not saved.
TEST_F(ResourceSeaTest, LongDuplicateIsWrittenBack) {
    // The first duplicate has 4096 characters and grows to 4099 as a comment, well within a line.
    // The second has 8189; as a comment it would need 5 + 8186 + 1 = 8192, one more than the 8191
    // a line can take, so it keeps its text. In the third, a quote followed by a pilcrow does not
    // end the value but stands for a line break in it.
    const struct {
        std::string duplicate;
        std::string written;
    } cases[] = {
        {"A: 2w\" " + std::string(4089, 'x'), "; A:\t2w\" " + std::string(4089, 'x') + " "},
        {"A: " + std::string(8186, 'x'), "A: " + std::string(8186, 'x')},
        // A value with a line break in it holds it as the pilcrow in the comment of the values.
        {"A: \"two\"\xc2\xb6lines\" x", "; A:\ttwo\xc2\xb6lines x "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duplicate.size());
        const CString path = Write("longdup.sea", {"A: 1", c.duplicate, "B: 2"});
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        ASSERT_FALSE(sea.IsIncomplete());
        ASSERT_TRUE(sea.UpdateIfPossible());
        EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"A: 1", c.written, "B: 2"}));
        // Reading the result once more shows that no line written was too long. In the second case
        // the duplicate is still active text, yet A stays 1, because the first of two equal names
        // wins.
        CResourceSea again;
        ASSERT_TRUE(again.Create(path));
        EXPECT_FALSE(again.IsIncomplete());
        EXPECT_EQ(Value(again, L"A"), L"1");
        EXPECT_EQ(Value(again, L"B"), L"2");
    }
}

TEST_F(ResourceSeaTest, SyntaxErrorsAreReportedPerLineAndTheRestLoads) {
    const std::vector<std::string> lines = {"A: 1", "C:\\no\\name", "B: 2", "\"open: x", "D: \"unterminated", "E: 5"};
    const CString path = Write("err.sea", lines);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    EXPECT_EQ(Value(sea, L"A"), L"1");
    EXPECT_EQ(Value(sea, L"B"), L"2");
    EXPECT_EQ(Value(sea, L"E"), L"5");
    // A line with a fault gives no entry at all, not one cut off at the fault.
    EXPECT_EQ(sea.FindEntry(L"D"), nullptr);
    EXPECT_EQ(reports.Containing(L"Syntax error in line 2: No identifier (':' missing)\nC:\\no\\name").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Syntax error in line 5: String value not terminated").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Syntax error in line").size(), 2u);
    // The faulty lines are written back as they were.
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(SeaLines(ReadBytes(path)), lines);
}

TEST_F(ResourceSeaTest, AFileFullOfFaultsReportsItsFirstTwentyAndACount) {
    std::vector<std::string> lines = {"A: 1"};
    for (int i = 0; i < 4000; ++i)
        lines.push_back("no name " + std::to_string(i));
    lines.push_back("B: 2");
    const CString path = Write("flood.sea", lines);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    EXPECT_EQ(Value(sea, L"A"), L"1");
    EXPECT_EQ(Value(sea, L"B"), L"2");
    EXPECT_EQ(reports.Containing(L"Syntax error in line").size(), 20u);
    EXPECT_EQ(reports.Containing(L"Syntax error in line 21: ").size(), 1u) << "the first twenty, in order";
    EXPECT_EQ(reports.Containing(L"Syntax error in line 22: ").size(), 0u);
    const auto count = reports.Containing(L"3980 further problems in this file not reported");
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0].text.find(path.GetString()), 0u) << "names the file";
    // Twenty single reports and the one with the count.
    EXPECT_EQ(reports.Reports().size(), 21u);
    // Each read counts for itself.
    CResourceSea again;
    ASSERT_TRUE(again.Create(Write("two.sea", {"x", "y", "C: 3"})));
    // The two faults of the new file add to the 21 already recorded. The limit of twenty starts
    // afresh with this read, and since it is not reached there is no closing count.
    EXPECT_EQ(reports.Reports().size(), 23u);
}

TEST_F(ResourceSeaTest, AWholeNumberSettingThatIsNoneIsReportedOnceWithItsLine) {
    const CString path =
        Write("numbers.sea", {"; timer", "T-intervall: abc, x", "Good: -12 , 4", "Half: 3x", "Pair: 1, 1"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // Starts at 7 so that the 0 checked below must come from the lookup and cannot be a variable
    // left alone.
    int first = 7;
    int second = 7;
    int good = 0;
    long half = 0;
    // The result tells whether the entry was there, not whether its text was a number: "abc" still
    // gives existed.
    EXPECT_EQ(sea.LookupInt(lookup::read, L"T-intervall", first, 0), lookup::existed);
    EXPECT_EQ(sea.LookupInt(lookup::read, L"T-intervall", second, 1), lookup::existed);
    // Asks for place 0 a second time, now in the other reading mode. The value was reported by the
    // first call, so this one must stay silent.
    EXPECT_EQ(sea.LookupInt(lookup::readonly, L"T-intervall", first, 0), lookup::existed);
    EXPECT_EQ(sea.LookupInt(lookup::read, L"Good", good), lookup::existed);
    int pair = 0;
    // A comma right behind a number, as in "1, 1", belongs to the accepted way of writing and
    // brings no report.
    EXPECT_EQ(sea.LookupInt(lookup::read, L"Pair", pair, 0), lookup::existed);
    EXPECT_EQ(sea.LookupInt(lookup::read, L"Pair", pair, 1), lookup::existed);
    EXPECT_EQ(sea.LookupInt(lookup::readonly, L"Half", half), lookup::existed);
    // By now half holds the 3 read by the call above, so this stores 3 in place of "3x" and adds
    // no report.
    EXPECT_EQ(sea.LookupInt(lookup::write, L"Half", half), lookup::existed);
    // What the reader takes stays as it was: the number at the start of the text, else 0.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(good, -12);
    EXPECT_EQ(half, 3);
    const std::wstring file(path.GetString());
    // Reports count values from 1, while the lookups count places from 0. The comma behind abc is
    // left out of the quoted text.
    const auto named = reports.Containing(L"line 2: T-intervall: value 1 \"abc\" is not a whole number; 0 is used.");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].text.find(file + L", line 2: "), 0u) << platform::ToUtf8(CString(named[0].text.c_str()));
    EXPECT_EQ(reports.Containing(L"line 2: T-intervall: value 2 \"x\" is not a whole number; 0 is used.").size(), 1u);
    EXPECT_EQ(reports.Containing(L"line 4: Half: value 1 \"3x\" is not a whole number; 3 is used.").size(), 1u);
    EXPECT_EQ(reports.Reports().size(), 3u) << "each once";
}

// Abandoning holds for the whole process: tried in a child of its own.
TEST_F(ResourceSeaTest, AbandonedReadingStopsAtTheNextLineAndIsNeverWrittenBack) {
    const CString path = Write("stopped.sea", {"A: 1", "B: 2"});
    const std::string before = ReadBytes(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sea_reading::Abandon();
        CResourceSea sea;
        // Create still returns true for a read that was stopped, so its result alone does not tell
        // a caller that the sea is whole.
        const bool read = sea.Create(path);
        const bool stopped =
            sea.FindEntry(L"A") == nullptr && !reports.Containing(L"Reading stopped at line 1").empty();
        // Gives the sea a change worth saving, so that an unchanged file shows the save was
        // refused and not merely unneeded.
        sea.SetLine(L"C", L"3");
        sea.UpdateIfPossible();
        // Leaves without running destructors or exit handlers, so the child does not take down the
        // fixture whose folder the parent still uses. The code is 0 only if all three conditions
        // hold.
        _exit(read && stopped && sea_reading::Abandoned() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(path), before) << "a sea read incompletely is not written";
    // The child set the flag in its own copy of the memory, so the tests that follow in this
    // process can still read files.
    EXPECT_FALSE(sea_reading::Abandoned());
}

TEST_F(ResourceSeaTest, FilesWithoutAMarkAreReadAsUtf8WhereTheyAreUtf8) {
    // The coding is judged for the file as a whole. In "1252 that starts like UTF-8" the bytes C3
    // BC alone would be one letter, but the FC after them cannot occur in UTF-8, so all three are
    // read as code page 1252. The overlong, surrogate and cut forms fail the UTF-8 test too. Some
    // literals are split because a hex escape takes in all hex digits that follow: "\xBC" directly
    // before "f" would be read as one number.
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* value;
    } cases[] = {
        {"UTF-8 without mark",
         "PlatformName: \"Pr\xC3\xBC"
         "fstand S\xC3\xBC"
         "d\"\r\n",
         L"Pr\u00FCfstand S\u00FCd"},
        {"UTF-8 with mark", "\xEF\xBB\xBFPlatformName: \xE2\x82\xAC\r\n", L"\u20AC"},
        {"code page 1252",
         "PlatformName: Pr\xFC"
         "fstand\r\n",
         L"Pr\u00FCfstand"},
        {"1252 that starts like UTF-8", "PlatformName: \xC3\xBC\xFC\r\n", L"\u00C3\u00BC\u00FC"},
        {"overlong form", "PlatformName: \xC0\xAF\r\n", L"\u00C0\u00AF"},
        {"surrogate", "PlatformName: \xED\xA0\x80\r\n", L"\u00ED\u00A0\u20AC"},
        {"cut at the end", "PlatformName: ab\xE2\x82", L"ab\u00E2\u201A"},
        {"plain ASCII", "PlatformName: Bench\r\n", L"Bench"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = folder.File("coded.sea");
        WriteBytes(path, c.bytes);
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        EXPECT_EQ(Value(sea, L"PlatformName"), CString(c.value));
    }
    // Falling back to code page 1252 is an ordinary way of reading and gives no warning.
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(ResourceSeaTest, FaultyListLineIsReportedWithItsOwnLineNumberAndKept) {
    const std::vector<std::string> lines = {"A: 1", "L: {", "\ta", "\t\"bad", "\tb", "} \t;-- L", "Z: 9"};
    const CString path = Write("list.sea", lines);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // One bad list line brings two reports: this one names the line itself, the next one names the
    // list by the line of its head.
    EXPECT_EQ(reports.Containing(L"Syntax error in line 4: String value not terminated").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Syntax error in resource list starting at line 2: L").size(), 1u);
    CResourceList list(&sea, L"L");
    // The lines a and b. The faulty line between them is not an element, but it keeps its place
    // and text for the save.
    EXPECT_EQ(list.NrElements(), 2u);
    EXPECT_EQ(Value(sea, L"Z"), L"9");
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(SeaLines(ReadBytes(path)), lines);
}

TEST_F(ResourceSeaTest, DuplicateListIsKeptAsCommentedLines) {
    const CString path = Write("duplist.sea", {"L: {", "\ta", "} \t;-- L", "L: {", "\tb", "} \t;-- L", "X: 1"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // The second list is set aside whole: its b does not join the a of the first. Only a head with
    // "{+" continues a list.
    EXPECT_EQ(CResourceList(&sea, L"L").NrElements(), 1u);
    EXPECT_EQ(reports.Containing(L"Duplicate identifier in line 4").size(), 1u);
    EXPECT_EQ(Value(sea, L"X"), L"1");
    ASSERT_TRUE(sea.UpdateIfPossible());
    // A list set aside gets "; " before each of its lines as read, end line included, while a
    // single duplicate entry is rebuilt from its values. Had the end line stayed active, it would
    // be a lone brace in the file.
    EXPECT_EQ(SeaLines(ReadBytes(path)),
              (std::vector<std::string>{"L: {", "\ta", "} \t;-- L", "; L: {", "; \tb", "; } \t;-- L", "X: 1"}));
}

TEST_F(ResourceSeaTest, ContinuedListJoinsTheFirstList) {
    // The plus behind the brace marks the second L as a continuation, so it is joined and not
    // treated as a duplicate, even with M standing in between.
    const CString path = Write("cont.sea", {"L: {", "\ta", "\tb", "} \t;-- L", "M: 1", "L: {+", "\tc", "} \t;-- L"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    CResourceList list(&sea, L"L");
    EXPECT_EQ(list.NrElements(), 3u);
    ASSERT_TRUE(list.GotoTail());
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), L"c");
    ASSERT_TRUE(sea.UpdateIfPossible());
    // The save writes one list at the place of the first. The continuation head is gone from
    // behind M, so reading the file again needs no joining.
    EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"L: {", "\ta", "\tb", "\tc", "} \t;-- L", "M: 1"}));
}

TEST_F(ResourceSeaTest, OnlyAByteOrderMarkIsAnEmptySea) {
    const CString path = folder.File("bom.sea");
    // The mark only tells the coding and is dropped before lines are counted, so it does not
    // become a first line of its own.
    WriteBytes(path, "\xEF\xBB\xBF");
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    EXPECT_EQ(sea.NrLines(), 0);
    EXPECT_TRUE(sea.IsEmpty());
}

TEST_F(ResourceSeaTest, MissingFileIsCreatedEmpty) {
    const CString path = folder.File("new.sea");
    CResourceSea sea;
    // A missing file is no error here: Create makes it and ties the sea to it, so a later update
    // knows where to write.
    ASSERT_TRUE(sea.Create(path));
    EXPECT_TRUE(sea.IsFilebased());
    sea.LookupSetInt(L"N", 3);
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(SeaLines(ReadBytes(path)), std::vector<std::string>{"N:\t3 "});

    CResourceSea nowhere;
    // The file can be created only where its folder exists. With the folder missing, Create fails
    // and reports it.
    EXPECT_FALSE(nowhere.Create(folder.File("no/such/folder.sea")));
    EXPECT_EQ(reports.Containing(L"Could not create sea file: \n").size(), 1u);
}

TEST_F(ResourceSeaTest, FileThatCannotBeOpenedDoesNotBecomeTheSeasFile) {
    const CString path = Write("locked.sea", {"A: 1"});
    const std::string before = ReadBytes(path);
    // Lets the child of another user add and replace files in the folder. Without this a save
    // would fail on the folder's rights, and the test would prove nothing about the sea.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(platform::NativePath(path), std::filesystem::perms::none);
    // Run as a user who may write the folder but not read the file (root reads everything).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root passes over permission bits, so a child started as root takes on another user
        // first. The group has to change before the user, because after setuid the process no
        // longer has the right to change it. Exit codes 10 to 14 tell the parent which step
        // failed.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        CResourceSea sea;
        sea.SetLine(L"B", L"2");
        if (sea.OpenFileBase(path))
            _exit(11);
        // After a failed open the sea must have neither the tie to a file nor its name, since
        // either could lead the save below to that file.
        if (sea.IsFilebased() || !sea.Filename().IsEmpty())
            _exit(12);
        // A save of this sea must not replace the file it could not read.
        sea.UpdateFile();
        // Nor may a merge of it change the sea or make it the sea's file.
        CResourceSea merging;
        merging.SetLine(L"B", L"2");
        // SetLine marked the sea as changed. Clearing the mark lets the check below tell whether
        // the failed merge set it.
        merging.ResetModified();
        if (merging.MergeFile(path, false))
            _exit(13);
        if (merging.IsFilebased() || !merging.Filename().IsEmpty() || merging.Modified())
            _exit(14);
        merging.UpdateFile();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent may not be root, so it needs its rights back before it can read the file for the
    // comparison.
    std::filesystem::permissions(platform::NativePath(path), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(ResourceSeaTest, SectionHeaderEndsANormalSeaAndSectionSeasReadTheirOwn) {
    const CString path =
        Write("sections.sea", {"A: 1", "::::: Base", "B: 2", "::::: Prefs", "P: 3", "::::: Other", "O: 4"});
    CResourceSea normal;
    ASSERT_TRUE(normal.Create(path));
    // Without a section set, reading ends at the first line that starts with the row of colons, so
    // A is the sole entry.
    EXPECT_EQ(normal.NrEntries(), 1);

    CResourceSea prefs;
    prefs.SetSeaName(L"Prefs");
    // Name and section switch come before Create, because it reads the file at once and uses them
    // to find the lines that belong to this sea.
    prefs.SetFileSection(true);
    ASSERT_TRUE(prefs.Create(path));
    EXPECT_EQ(prefs.NrEntries(), 1);
    EXPECT_EQ(Value(prefs, L"P"), L"3");

    CResourceSea missing;
    missing.SetSeaName(L"None");
    missing.SetFileSection(true);
    // A section that is not in the file is no failure: the sea is simply empty.
    ASSERT_TRUE(missing.Create(path));
    EXPECT_EQ(missing.NrLines(), 0);
}

TEST_F(ResourceSeaTest, SavingASectionReplacesItsEarlierCopy) {
    const CString path = Write("sections.sea", {"A: 1", "::::: Prefs", "P: 3", "::::: Other", "O: 4"});
    CResourceSea prefs;
    prefs.SetSeaName(L"Prefs");
    prefs.SetFileSection(true);
    ASSERT_TRUE(prefs.Create(path));
    prefs.FindEntry(L"P")->SetInt(5, 0);
    ASSERT_TRUE(prefs.UpdateIfPossible());
    // The second save must find the section written by the first and put itself in its place.
    // Appending instead would leave two Prefs sections in the file.
    ASSERT_TRUE(prefs.UpdateIfPossible());
    // The section stays where it was, and the lines before and after it, which this sea never
    // loaded, are carried over.
    EXPECT_EQ(SeaLines(ReadBytes(path)),
              (std::vector<std::string>{"A: 1", "::::: Prefs", "P:\t5 ", "::::: Other", "O: 4"}));

    CResourceSea again;
    again.SetSeaName(L"Prefs");
    again.SetFileSection(true);
    ASSERT_TRUE(again.Create(path));
    EXPECT_EQ(Value(again, L"P"), L"5");

    CResourceSea fresh;
    fresh.SetSeaName(L"New");
    fresh.SetFileSection(true);
    // For a name the file does not have yet, the section goes to the end. With no entries it
    // consists of its header alone.
    fresh.SaveAs(path);
    EXPECT_EQ(SeaLines(ReadBytes(path)).back(), "::::: New");
}

TEST_F(ResourceSeaTest, ReloadKeepsEntriesChangedInMemory) {
    const CString path = Write("reload.sea", {"A: 1", "B: 1"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // Marks A as changed in memory, which is what the first reload looks at.
    sea.FindEntry(L"A")->SetInt(9, 0);
    WriteBytes(path, SeaText({"A: 2", "B: 2", "C: 2"}));
    // With false, A keeps the unsaved 9, while the unchanged B takes the file's 2 and the new C
    // comes in.
    ASSERT_TRUE(sea.ReloadFileBase(false));
    EXPECT_EQ(Value(sea, L"A"), L"9");
    EXPECT_EQ(Value(sea, L"B"), L"2");
    EXPECT_EQ(Value(sea, L"C"), L"2");
    // With true the file wins over the unsaved change as well, and the 9 is lost.
    ASSERT_TRUE(sea.ReloadFileBase(true));
    EXPECT_EQ(Value(sea, L"A"), L"2");
}

// A value too long for a line (set by any setter) is not the line's last word: the line can be
// set again, and the file gets the line set last.
TEST_F(ResourceSeaTest, ALineSetTooLongCanBeSetAgain) {
    // One character more than an entry's line may hold, before the name is even counted.
    const std::wstring tooLong(CResourceEntry::kMaxLineLength + 1, L'x');
    // Ties a way of setting a value to the place where it puts it. The lambdas capture nothing,
    // which is what allows them to be kept as plain function pointers.
    struct Case {
        const char* how;
        void (*set)(CResourceSea&, const wchar_t*);
        unsigned int index;
    };
    const Case cases[] = {
        {"SetLine", [](CResourceSea& sea, const wchar_t* text) { sea.SetLine(L"A", text); }, 0},
        {"LookupSetString", [](CResourceSea& sea, const wchar_t* text) { sea.LookupSetString(L"A", text); }, 0},
        {"SetText", [](CResourceSea& sea, const wchar_t* text) { sea.FindEntry(L"A")->SetText(text, 1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const CString path = Write("long.sea", {"A: 1 2", "B: 1"});
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        c.set(sea, tooLong.c_str());
        // The limit does not cut the value in memory: it is held whole, and setting the line again
        // has to get rid of it.
        ASSERT_EQ(std::wstring(sea.LookupGetString(L"A", c.index, L"").GetString()), tooLong);
        // A snapshot, because earlier rounds and the overlong value itself may have brought
        // reports. What counts is that the next call adds none.
        const size_t reported = reports.Reports().size();
        sea.SetLine(L"A", L"3 \"four\"");
        EXPECT_EQ(reports.Reports().size(), reported) << "setting the line again was refused";
        EXPECT_EQ(Value(sea, L"A", 0), L"3");
        EXPECT_EQ(Value(sea, L"A", 1), L"four");
        CString line;
        ASSERT_EQ(sea.GetLine(L"A", line), 1);
        // GetLine gives the values joined by blanks, without the name and without the closing
        // blank the file line has.
        EXPECT_EQ(line, L"3 four");
        ASSERT_TRUE(sea.UpdateIfPossible());
        EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"A:\t3 four ", "B: 1"}));
    }
}

TEST_F(ResourceSeaTest, MergeAddsMissingNamesOrOverwrites) {
    const CString base = Write("base.sea", {"A: 1", "B: 1"});
    const CString other = Write("other.sea", {"; dropped comment", "B: 2", "C: 2"});
    CResourceSea keep;
    ASSERT_TRUE(keep.Create(base));
    // With false the merge adds C and leaves B at 1.
    ASSERT_TRUE(keep.MergeFile(other, false));
    EXPECT_EQ(Value(keep, L"B"), L"1");
    EXPECT_EQ(Value(keep, L"C"), L"2");
    // A is not in the other file, yet after the merge it counts as modified.
    EXPECT_TRUE(keep.FindEntry(L"A")->Modified());
    // A, B and C: the comment of the merged file does not come along.
    EXPECT_EQ(keep.NrLines(), 3);

    CResourceSea overwrite;
    ASSERT_TRUE(overwrite.Create(base));
    ASSERT_TRUE(overwrite.MergeFile(other, true));
    EXPECT_EQ(Value(overwrite, L"B"), L"2");
    // Unlike Create, a merge does not make a missing file but fails with a report.
    EXPECT_FALSE(overwrite.MergeFile(folder.File("absent.sea"), true));
    EXPECT_EQ(reports.Containing(L"for reading (merge) sea file").size(), 1u);
}

TEST_F(ResourceSeaTest, SedimentFilterSavesOnlyAccessedEntriesOnce) {
    const CString path = Write("sed.sea", {"; note", "A: 1", "B: 2", "C:\\faulty"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // Reading a value marks its entry as accessed. B is left unread on purpose, so that the filter
    // has an entry to drop.
    sea.FindEntry(L"A")->GetInt(0);
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(SeaLines(ReadBytes(path)).size(), 4u) << "faulty lines are written back";
    // The filter holds for the next save alone and takes nothing out of memory, which is why the
    // save after it writes four lines again. Comments pass the filter.
    sea.MitSedimentfilter(true);
    ASSERT_TRUE(sea.UpdateIfPossible());
    // Faulty lines count as accessed, yet the filter leaves them out too.
    EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"; note", "A: 1"}));
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(SeaLines(ReadBytes(path)).size(), 4u);
}

// Worker threads read settings while others do: reads mark the entries for the sediment filter
// and race with nothing (the program runs under ThreadSanitizer).
TEST_F(ResourceSeaTest, ReadsFromManyThreadsAtOnceMarkTheEntriesAndRaceWithNothing) {
    const CString path = Write("threads.sea", {"A: 1", "B: 2 1", "C: 3", "D: 4"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    std::vector<std::thread> readers;
    // One sum for each thread: the threads write to different elements, so the test adds no race
    // of its own.
    std::vector<long> sums(4, 0);
    for (size_t t = 0; t < sums.size(); ++t)
        readers.emplace_back([&sea, &sums, t] {
            for (int round = 0; round < 500; ++round)
                sums[t] += sea.LookupGetInt(L"A", 0, 0) + (sea.LookupGetBool(L"B", 1, false) ? 10 : 0) +
                           sea.LookupGetInt(L"C", 0, 0);
        });
    for (auto& reader : readers)
        reader.join();
    // A round adds 1 from A, 10 because place 1 of B is a true value, and 3 from C, so 14; 500
    // rounds make 7000.
    for (long sum : sums)
        EXPECT_EQ(sum, 500 * 14);
    // Shows through the file that the marks set by the threads arrived: A, B and C were read, D
    // was not and is dropped.
    sea.MitSedimentfilter(true);
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"A: 1", "B: 2 1", "C: 3"}));
}

TEST_F(ResourceSeaTest, ContentTransferCopiesEntriesBetweenSeas) {
    CResourceSea target;
    target.SetLine(L"A", L"1");
    target.SetLine(L"B", L"1");
    {
        // Lives in a block of its own, so it is destroyed before the copies in target are read.
        CResourceSea source(17);
        source.SetLine(L"A", L"2");
        source.SetLine(L"B", L"$$<<<<<$$");
        source.SetLine(L"C", L"2");
        source.AddListLine(L"L", L"x y");
        // Takes over values only for names the target already has: A becomes 2, and C is not
        // created. B keeps its 1, since the source's special text there is not copied.
        target.SynchContent(&source);
        EXPECT_EQ(Value(target, L"A"), L"2");
        EXPECT_EQ(Value(target, L"B"), L"1");
        EXPECT_EQ(target.FindEntry(L"C"), nullptr);
        // Adds what the target lacks, here C and the list L.
        target.MergeContent(&source);
    }
    // The source is gone: the copies own their buffers.
    EXPECT_EQ(Value(target, L"C"), L"2");
    CResourceList list(&target, L"L");
    ASSERT_TRUE(list.GotoHead());
    EXPECT_EQ(list.GetCurrentLine()->GetString(1), L"y");
}

TEST_F(ResourceSeaTest, EntriesAreCreatedFoundAndDeleted) {
    CResourceSea sea;
    // Asking for a name that exists gives the same entry back, so CreateEntry cannot make a
    // duplicate.
    EXPECT_EQ(sea.CreateEntry(L"A", 0), sea.CreateEntry(L"A", 0));
    // Names are told apart by upper and lower case.
    EXPECT_EQ(sea.FindEntry(L"a"), nullptr);
    EXPECT_TRUE(sea.AddListLine(L"L", L"1"));
    // A was created as a plain entry, and a list line is not forced onto it.
    EXPECT_FALSE(sea.AddListLine(L"A", L"1"));
    sea.AppendCommentLine(L"note");
    // A, L with its line, and the comment. A list counts as one line here however many it holds.
    EXPECT_EQ(sea.NrLines(), 3);
    EXPECT_EQ(sea.NrEntries(), 2);
    // Marks the entry and with it the sea as changed, though no value differs. For an unknown name
    // it returns false and creates nothing.
    EXPECT_TRUE(sea.Touch(L"A"));
    EXPECT_TRUE(sea.Modified());
    sea.ResetModified();
    EXPECT_FALSE(sea.Modified());
    EXPECT_FALSE(sea.Touch(L"none"));
    EXPECT_EQ(sea.Delete(L"A"), 1);
    EXPECT_EQ(sea.Delete(L"A"), 0);
    EXPECT_EQ(sea.NrLines(), 2);

    sea.SetLine(L"S", L"1 \"open");
    // There is no file line to name here, so the report gives the call, the entry's name and the
    // text.
    EXPECT_EQ(reports.Containing(L"Syntax error in SetLine(S): 1 \"open").size(), 1u);
    CString line;
    EXPECT_EQ(sea.GetLine(L"L", line), 1);
    // For a list, GetLine returns the whole block from brace to closing brace, with line feeds in
    // it and the name repeated behind the end.
    EXPECT_STREQ(line, L"{\n1\n} \t;-- L");
    EXPECT_EQ(sea.GetLine(L"none", line), 0);
}

TEST_F(ResourceSeaTest, PrintingListsEveryLineAndChangesNoneOfThem) {
    const CString path = Write("mixed.sea", kMixed);
    const std::string before = ReadBytes(path);
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    sea.PrintEntries();
    // Every line as read (a list head with its lines and end), category 16, style 3.
    const auto printed = reports.Reports();
    // One report per file line, with the lines of the list and its end reported singly, so
    // printed[i] belongs to kMixed[i].
    ASSERT_EQ(printed.size(), kMixed.size());
    EXPECT_EQ(printed[0].text, L"; configuration of bench 3\n");
    EXPECT_EQ(printed[0].category, PrWin::CatDebugging);
    EXPECT_EQ(printed[0].style, PrWin::StyleWarning);
    EXPECT_EQ(printed[7].text, L"Modules: {   trailing text\n");
    EXPECT_EQ(printed[9].text, L";\tcomment in list\n");
    EXPECT_EQ(printed[14].text, L";last\n");
    // Printing neither rebuilds the unchanged lines nor marks them read.
    EXPECT_TRUE(sea.Orphans());
    ASSERT_TRUE(sea.UpdateIfPossible());
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(ResourceSeaTest, ReadOnlyFileIsNotWrittenAndTheFailureIsReported) {
    const CString path = Write("ro.sea", {"A: 1"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    sea.FindEntry(L"A")->SetInt(2, 0);
    ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(sea.UpdateFile());
    // The new value 2 exists in memory only. The failed save left the file at 1.
    EXPECT_EQ(SeaLines(ReadBytes(path)), std::vector<std::string>{"A: 1"});
    const auto failures = reports.Containing(L"Unable to write back sea file");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].style, PrWin::StyleAlarm);
    // No temporary file is left behind; the lock file stays for the next save.
    EXPECT_EQ(platform::testing::FilesIn(folder.Path().string()), (std::vector<std::string>{"ro.sea", "ro.sea.lock"}));
}

TEST_F(ResourceSeaTest, SeaThatCouldNotBeReadWholeIsNotWrittenBack) {
    // 9000 characters are more than the 8191 a line can take, so the file cannot be loaded as it
    // stands.
    std::vector<std::string> lines = {"A: 1", std::string(9000, 'x'), "B: 2"};
    const CString path = Write("long.sea", lines);
    const std::string before = ReadBytes(path);
    CResourceSea sea;
    // Create succeeds even so. Callers that need the whole content must ask IsIncomplete as well.
    ASSERT_TRUE(sea.Create(path));
    EXPECT_EQ(reports.Containing(L"Input file error in line 2: Max. line length 8192 exceeded.").size(), 1u);
    EXPECT_TRUE(sea.IsIncomplete());
    // Writing what was loaded would put cut text in place of the user's line, so the save is
    // refused and returns false.
    EXPECT_FALSE(sea.UpdateIfPossible());
    EXPECT_EQ(ReadBytes(path), before);
}

// The codings a test file can be written in. Code page 1252 has no byte-order mark, so the reader
// has to tell it from the bytes.
enum class Coding {
    Utf8,
    Utf16,
    Cp1252
};

// The lines with CR LF after each, in the coding, with its byte-order mark.
std::string Encoded(const std::vector<std::wstring>& lines, Coding coding) {
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    switch (coding) {
    case Coding::Utf8: return "\xEF\xBB\xBF" + platform::WideToUtf8(text);
    case Coding::Utf16: {
        // The mark FF FE stands for low byte first, so the units have to be stored in that order
        // too.
        const std::vector<uint8_t> units = platform::WideToUtf16LE(text);
        return "\xFF\xFE" + std::string(units.begin(), units.end());
    }
    case Coding::Cp1252: return platform::WideToCp1252(text);
    }
    // The enumerators have returned above; this covers a value outside the enum, for which the
    // function must still return something.
    return {};
}

// A line of the longest length the line buffer takes (8191 characters) reads whole whatever
// the coding, and the sea writes it back (in UTF-8, up to four bytes a character) so that it
// reads whole again. A UTF-16 line of CJK characters once wrote back a UTF-8 line that read as
// cut.
TEST_F(ResourceSeaTest, LongestLinesReadWholeAndWriteBackWholeInEveryCoding) {
    const struct {
        Coding coding;
        wchar_t character;
    } cases[] = {
        {Coding::Utf8, L'x'},     {Coding::Utf8, 0x00E4}, {Coding::Utf8, 0x7878},
        {Coding::Utf8, 0x1F600},  {Coding::Utf16, L'x'},  {Coding::Utf16, 0x7878},
        {Coding::Utf16, 0x1F600}, {Coding::Cp1252, L'x'}, {Coding::Cp1252, 0x00E4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "coding " << static_cast<int>(c.coding) << ", U+" << std::hex
                                        << static_cast<int>(c.character));
        // With "A: " in front the line has 3 + 8188 = 8191 characters, the most that fits. A
        // character of four UTF-8 bytes makes it 3 + 4 * 8188 = 32755 bytes, so a limit counted in
        // bytes would cut it far too early.
        const std::wstring value(8188, c.character);
        // One tab and 8190 characters, again 8191.
        const std::wstring listValue(8190, c.character);
        const CString path = folder.File("long.sea");
        WriteBytes(path, Encoded({L"A: " + value, L"L: {", L"\t" + listValue, L"}", L"B: 2"}, c.coding));
        // Serves the sea read from the coded file and the one read from its copy. An ASSERT in
        // here leaves just the lambda, and the test goes on after it.
        const auto check = [&](CResourceSea& sea) {
            EXPECT_FALSE(sea.IsIncomplete());
            EXPECT_EQ(Value(sea, L"A"), value.c_str());
            EXPECT_EQ(Value(sea, L"B"), L"2");
            CResourceEntry* list = sea.FindEntry(L"L");
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->NListLines(), 1u);
            POSITION pos = list->GetFirstListPosition();
            EXPECT_EQ(list->NextListenZeile(pos)->GetString(0), listValue.c_str());
        };
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        check(sea);
        const CString copy = folder.File("copy.sea");
        sea.SaveAs(copy);
        const std::string written = ReadBytes(copy);
        CResourceSea again;
        ASSERT_TRUE(again.Create(copy));
        check(again);
        ASSERT_TRUE(again.UpdateIfPossible());
        // Saving the sea that was read from the copy gives the same bytes, so repeated loading and
        // saving does not alter the file.
        EXPECT_EQ(ReadBytes(copy), written);
        EXPECT_TRUE(reports.Reports().empty());
    }
}

// A longer line is cut after 8191 characters, never inside one, and the rest is read as the
// next line; the lines after it read as usual.
TEST_F(ResourceSeaTest, OverlongLineIsCutBetweenCharacters) {
    // The three cases pass different limits. 9000 characters of three bytes make 27003 bytes with
    // the name, too long in characters alone; 9000 of four bytes make 36003 and 40000 of one byte
    // 40003, which also go beyond 32767 bytes.
    const struct {
        wchar_t character;
        int count;  // characters of the value; more than 32767 bytes stop the file's byte reader
    } cases[] = {{0x7878, 9000}, {0x1F600, 9000}, {L'x', 40000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.character) << std::dec << " x "
                                        << c.count);
        const CString path = folder.File("overlong.sea");
        WriteBytes(path,
                   Encoded({L"A: " + std::wstring(static_cast<size_t>(c.count), c.character), L"B: 2"}, Coding::Utf8));
        // A recorder for this round, so that the count of 1 below is not raised by the rounds
        // before.
        seatest::ReportRecorder recorder;
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        EXPECT_TRUE(sea.IsIncomplete());
        EXPECT_EQ(recorder.Containing(L"Input file error in line 1: Max. line length 8192 exceeded.").size(), 1u);
        // Of the 8191 characters kept, "A: " takes 3, which leaves 8188 of the value.
        EXPECT_EQ(Value(sea, L"A"), std::wstring(8188, c.character).c_str());
        EXPECT_EQ(Value(sea, L"B"), L"2");
    }
}

TEST_F(ResourceSeaTest, SavesInCodePage1252WhenAsked) {
    const CString path = folder.File("ansi.sea");
    CResourceSea sea;
    // Has to be set before SaveAs, which writes the file in the coding chosen here.
    sea.SaveAsUnicode(false);
    sea.SetLine(L"U", L"\u00E4");
    sea.SaveAs(path);
    // The umlaut is the single byte E4 and there is no mark in front, so nothing in the file names
    // its coding.
    EXPECT_EQ(ReadBytes(path), "U:\t\xE4 \r\n");
    CResourceSea back;
    ASSERT_TRUE(back.Create(path));
    // E4 would open a longer UTF-8 form, but a blank follows, so the reader takes the file as code
    // page 1252 and gets the letter back.
    EXPECT_EQ(Value(back, L"U"), L"\u00E4");
}

// Writes one of two large contents again and again until killed.
[[noreturn]] void WriteForever(const CString& path) {
    CResourceSea sea;
    for (int round = 0;; ++round) {
        // Starts each round from nothing, so that the entries are created in the same order and
        // the file matches one of the two expected contents byte for byte.
        sea.PurgeDataBase();
        for (int i = 0; i < 3000; ++i) {
            CString name;
            name.Format(L"Key%d", i);
            // Even rounds store i and odd rounds -i, the same two contents the test records
            // beforehand.
            sea.LookupSetInt(name, round % 2 == 0 ? i : -i);
        }
        sea.SaveAs(path);
    }
}

TEST_F(ResourceSeaTest, InterruptedWriteLeavesTheOldFileOrTheNewOne) {
    const CString path = folder.File("killed.sea");
    std::string contents[2];
    // Records the two contents that may be found later. The second one stays on disk, so a child
    // killed before its first save finishes still leaves a file that passes.
    for (int round = 0; round < 2; ++round) {
        CResourceSea sea;
        for (int i = 0; i < 3000; ++i) {
            CString name;
            name.Format(L"Key%d", i);
            sea.LookupSetInt(name, round == 0 ? i : -i);
        }
        sea.SaveAs(path);
        contents[round] = ReadBytes(path);
    }
    for (int attempt = 0; attempt < 12; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            WriteForever(path);
        // The delay grows from 20 to 97 milliseconds over the twelve attempts, so that the kill
        // meets the writer at different points of a save.
        usleep(static_cast<useconds_t>(20000 + attempt * 7000));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up. The file has
        // to be whole at every moment.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that nothing writes while the file is read.
        waitpid(child, &status, 0);
        const std::string now = ReadBytes(path);
        EXPECT_TRUE(now == contents[0] || now == contents[1])
            << "torn file after attempt " << attempt << ", " << now.size() << " bytes";
    }
}

// A table that keeps its rows in memory.
class MemoryTable : public CResSeaTableInterface {
public:
    struct Row {
        std::wstring name;
        std::wstring values;
        unsigned int counter;
    };
    std::vector<Row> rows;
    // Index of the row to load next, one past the row now held in the current-line fields.
    size_t next = 0;

    // A save replaces the former rows. Without the clear, a second save would append to them.
    bool StartTableSave() override {
        rows.clear();
        return true;
    }
    // The counter is 0 for a plain entry or comment and runs from 1 within a list, which is how
    // rows of one list are told from entries.
    void SaveNextLine(const wchar_t* name, const wchar_t* values, unsigned int counter) override {
        rows.push_back({name, values, counter});
    }
    void FinishTableSave() override {}
    // Loads the first row itself, so ReadNextLine goes on with the second. False means there is no
    // row at all.
    bool StartTableRead() override {
        next = 0;
        return Load();
    }
    bool ReadNextLine() override { return Load(); }
    void FinishTableRead() override {}
    bool Prepare(const wchar_t* name, const wchar_t* values) { return PrepareLineValues(name, values); }

private:
    // Fills the base class's current name, values and counter from the next row. At the end it
    // returns false and leaves the last row in those fields.
    bool Load() {
        if (next >= rows.size())
            return false;
        const Row& row = rows[next++];
        std::wcscpy(m_name, row.name.c_str());
        std::wcscpy(m_values, row.values.c_str());
        SetCurrentListCounter(row.counter);
        return true;
    }
};

// Every comment formed from values holds a line feed as the pilcrow and a carriage return as the
// not sign, so that it stays one line: an entry, a list line and an entry's name the program
// comments out, a comment the program adds, and comments taken from table rows (a faulty row
// too). The saved files read back line for line.
TEST_F(ResourceSeaTest, CommentsFormedFromValuesHoldNoLineBreak) {
    // The not sign replaces a carriage return and the pilcrow a line feed, so "\r\n" becomes two
    // signs. A pilcrow that was in the value stays as it is, so the comment does not tell which of
    // the two it was.
    const struct {
        const wchar_t* value;
        std::string written;
    } cases[] = {
        {L"two\nlines", "two\xc2\xb6lines"}, {L"cr\rhere", "cr\xc2\xachere"},
        {L"\r\n", "\xc2\xac\xc2\xb6"},       {L"\n", "\xc2\xb6"},
        {L"end\n", "end\xc2\xb6"},           {L"pilcrow \u00B6 stays", "pilcrow \xc2\xb6 stays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const CString path = Write("comments.sea", {"A: 1", "L: {", "\tv", "} \t;-- L", "B: 2"});
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        CResourceEntry* entry = sea.FindEntry(L"A");
        entry->SetText(c.value, 0);
        entry->SetText(L"x", 1);
        // From here on the entry is a comment whose text was formed from its name and values at
        // this point, so the values must be set first.
        entry->SetToComment(nullptr);
        CResourceEntry* list = sea.FindEntry(L"L");
        CResourceEntry* line = list->GetListenZeile(list->GetFirstListPosition());
        line->SetText(c.value, 0);
        line->SetToComment(nullptr);
        // Here the break is in the name, which goes into the comment as well and needs the same
        // replacement.
        CResourceEntry* named = sea.CreateEntry((std::wstring(L"N") + c.value).c_str(), 0);
        named->SetText(L"1", 0);
        named->SetToComment(nullptr);
        sea.AppendCommentLine(c.value);
        ASSERT_TRUE(sea.SaveAs(path));
        // Three layouts: an entry keeps its name and colon, a list line has a tab right behind the
        // semicolon, and an added comment has a blank there.
        const std::vector<std::string> written = {"; A:\t" + c.written + " x ",
                                                  "L: {",
                                                  ";\t" + c.written + " ",
                                                  "} \t;-- L",
                                                  "B: 2",
                                                  "; N" + c.written + ":\t1 ",
                                                  "; " + c.written + " "};
        EXPECT_EQ(SeaLines(ReadBytes(path)), written);
        CResourceSea again;
        ASSERT_TRUE(again.Create(path));
        // The former A, the list L, B, the former N entry and the added comment. A break left in a
        // value would have split a line and raised the count.
        EXPECT_EQ(again.NrLines(), 5) << "the list with its lines is one";
        EXPECT_FALSE(again.HasEntry(L"A"));
        EXPECT_EQ(CResourceList(&again, L"L").NrElements(), 0u);
        EXPECT_EQ(Value(again, L"B"), L"2");

        MemoryTable table;
        // A row named ";" is a comment. The row F has a quote that is not closed, so it is kept as
        // faulty text and not as an entry.
        table.rows = {{L";", c.value, 0}, {L"F", std::wstring(L"\"open ") + c.value, 0}};
        CResourceSea fromTable;
        fromTable.SaveAsUnicode(true);
        ASSERT_TRUE(fromTable.ReadFromTable(&table, false));
        const CString tablePath = folder.File("table.sea");
        ASSERT_TRUE(fromTable.SaveAs(tablePath));
        EXPECT_EQ(SeaLines(ReadBytes(tablePath)),
                  (std::vector<std::string>{"; " + c.written + " ", "F: \"open " + c.written}));
    }
}

TEST_F(ResourceSeaTest, TableTransferKeepsEntriesListsAndComments) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(Write("table.sea", {"; note", "A: 1 \"b c\"", "L: {", "\tx 1", "\ty", "} \t;-- L"})));
    MemoryTable table;
    ASSERT_TRUE(sea.SaveToTable(&table));
    // The comment, A, the two list lines and a closing row with the brace. The head of the list
    // has no row of its own.
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(table.rows[0].name, L";");
    EXPECT_EQ(table.rows[0].values, L"note");
    // The quotes go into the table with the value. Without them "b c" would come back as two
    // values.
    EXPECT_EQ(table.rows[1].values, L"1 \"b c\"");
    EXPECT_EQ(table.rows[3].counter, 2u);
    EXPECT_EQ(table.rows[4].values, L"}");

    CResourceSea copy;
    ASSERT_TRUE(copy.ReadFromTable(&table, false));
    EXPECT_EQ(Value(copy, L"A", 1), L"b c");
    CResourceList list(&copy, L"L");
    EXPECT_EQ(list.NrElements(), 2u);
    EXPECT_EQ(copy.NrLines(), 3);

    table.rows.push_back({L"A", L"2", 0});
    // With false the first row of a name counts and the added one is reported as a duplicate. With
    // true, further down, the later row wins.
    ASSERT_TRUE(copy.ReadFromTable(&table, false));
    EXPECT_EQ(Value(copy, L"A"), L"1");
    EXPECT_EQ(reports.Containing(L"Duplicate identifier in line 'A'").size(), 1u);
    ASSERT_TRUE(copy.ReadFromTable(&table, true));
    EXPECT_EQ(Value(copy, L"A"), L"2");
}

// A list line that is a comment (a module taken out of a list, a note) stays a comment through a
// table, wherever it stands in the list and whatever it holds, and the lines after it stay in
// the list: nothing commented out comes back active.
TEST_F(ResourceSeaTest, ListCommentsStayCommentsThroughATable) {
    // Each comment as the file holds it; from its ";" on it is written back as read.
    const std::string comments[] = {";\tScope 2", "; } closes nothing", ";", "   ;\"open"};
    // Blanks before the semicolon need not survive the table, so both sides are compared from
    // there on. The min covers a line without a semicolon: find then gives npos, which substr
    // would reject with an exception, while the line's size gives an empty string.
    const auto fromSemicolon = [](const std::string& line) {
        return line.substr(std::min(line.find(';'), line.size()));
    };
    for (const std::string& comment : comments) {
        SCOPED_TRACE(comment);
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(Write("list.sea", {"L: {", "\tScope 1", comment, "\tScope 3", "} \t;-- L"})));
        MemoryTable table;
        ASSERT_TRUE(sea.SaveToTable(&table));
        CResourceSea copy;
        copy.SaveAsUnicode(true);
        ASSERT_TRUE(copy.ReadFromTable(&table, false));
        CResourceList list(&copy, L"L");
        // Scope 1 and Scope 3. Three would mean the comment came back as an active line, fewer
        // that it ended the list early.
        ASSERT_EQ(list.NrElements(), 2u);
        ASSERT_TRUE(list.GotoHead());
        EXPECT_EQ(list.GetCurrentLine()->GetString(1), CString(L"1"));
        ASSERT_TRUE(list.GotoNext());
        EXPECT_EQ(list.GetCurrentLine()->GetString(1), CString(L"3"));
        ASSERT_TRUE(copy.SaveAs(folder.File("copy.sea")));
        const std::vector<std::string> lines = SeaLines(ReadBytes(folder.File("copy.sea")));
        ASSERT_EQ(lines.size(), 5u);
        // Index 2 is the comment's old place, behind the head and the first line, so its position
        // is checked along with its text.
        EXPECT_EQ(fromSemicolon(lines[2]), fromSemicolon(comment));
        EXPECT_TRUE(reports.Reports().empty());
    }
}

// The characters a value may hold: every one below 0x80 but the terminator, the stand-ins and
// escape marks, and some beyond (next line, no-break space, line and paragraph separators,
// ideographic space, byte-order mark, one beyond the 16-bit plane: a surrogate pair in UTF-16).
std::vector<wchar_t> ValueCharacters() {
    std::vector<wchar_t> characters;
    // Starts at 1 because 0 ends a string. This gives 127 characters, and the ten below bring them
    // to 137.
    for (wchar_t c = 1; c < 0x80; ++c)
        characters.push_back(c);
    for (wchar_t c : {0x85, 0xA0, 0xA7, 0xAC, 0xB6, 0x2028, 0x2029, 0x3000, 0xFEFF, 0x1F600})
        characters.push_back(c);
    return characters;
}

// Values holding the character alone, twice, inside, at either end and beside a blank.
std::vector<std::wstring> ValuesWith(wchar_t c) {
    const std::wstring one(1, c);
    // The last value puts the character between a double quote and a section sign, both of which
    // have a meaning of their own in the file, so wrong handling of neighbours shows.
    return {one, one + one, L"a" + one + L"b", one + L"x", L"x" + one, L"a b" + one, L"\"" + one + L"\u00A7"};
}

// Gives names made of digits and capital letters alone. The character itself, a colon or a line
// feed for instance, could not be part of an entry's name without changing how the line is read.
std::wstring Hex(wchar_t c) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%X", static_cast<unsigned int>(c));
    return text;
}

// Every value set into entries and list lines (first and later place) and written with the
// stream form reads back as itself from the file, in both of its codings, and from a table.
TEST_F(ResourceSeaTest, EveryCharacterReadsBackAsItselfFromFilesAndTables) {
    using ResourceSea::operator<<;
    using ResourceSea::operator>>;
    for (const bool unicode : {true, false}) {
        SCOPED_TRACE(unicode ? "UTF-8" : "code page 1252");
        std::vector<wchar_t> characters = ValueCharacters();
        // Leaves out what the code page cannot hold. U+0085 goes as well, since byte 85 is a
        // different character there; the four kept have the same number in both.
        if (!unicode)
            std::erase_if(characters,
                          [](wchar_t c) { return c > 0x7F && c != 0xA0 && c != 0xA7 && c != 0xAC && c != 0xB6; });
        const CString path = folder.File(unicode ? "utf8.sea" : "ansi.sea");
        {
            CResourceSea sea;
            sea.SaveAsUnicode(unicode);
            for (const wchar_t c : characters) {
                const std::vector<std::wstring> values = ValuesWith(c);
                CResourceEntry* entry = sea.CreateEntry((L"E" + Hex(c)).c_str(), 0);
                CResourceList list(&sea, (L"L" + Hex(c)).c_str());
                // One line takes all seven values at places 0 to 6, while the streamed list gets a
                // line for each value.
                CResourceEntry* line = list.AddLineTail();
                CResourceList streamed(&sea, (L"S" + Hex(c)).c_str());
                for (size_t i = 0; i < values.size(); ++i) {
                    entry->SetText(values[i].c_str(), static_cast<unsigned int>(i));
                    line->SetText(values[i].c_str(), static_cast<unsigned int>(i));
                    std::wostringstream out;
                    // The number behind the value shows on reading whether the value ended at the
                    // right place or took in what follows.
                    out << CString(values[i].c_str()) << L' ' << i;
                    streamed.AddLineTail()->SetSeaLine(out.str().c_str());
                }
            }
            ASSERT_TRUE(sea.SaveAs(path));
        }
        CResourceSea file;
        ASSERT_TRUE(file.Create(path));
        EXPECT_TRUE(reports.Reports().empty());
        // Filled from the sea read back, not from the one written, so the values checked in
        // fromTable have gone through both the file and the table.
        MemoryTable table;
        ASSERT_TRUE(file.SaveToTable(&table));
        CResourceSea fromTable;
        ASSERT_TRUE(fromTable.ReadFromTable(&table, false));
        for (CResourceSea* sea : {&file, &fromTable}) {
            for (const wchar_t c : characters) {
                SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned int>(c));
                const std::vector<std::wstring> values = ValuesWith(c);
                CResourceEntry* entry = sea->FindEntry((L"E" + Hex(c)).c_str());
                ASSERT_NE(entry, nullptr);
                CResourceList list(sea, (L"L" + Hex(c)).c_str());
                ASSERT_EQ(list.NrElements(), 1u);
                list.GotoHead();
                CResourceEntry* line = list.GetCurrentLine();
                CResourceList streamed(sea, (L"S" + Hex(c)).c_str());
                ASSERT_EQ(streamed.NrElements(), values.size());
                ASSERT_EQ(entry->NValues(), values.size());
                ASSERT_EQ(line->NValues(), values.size());
                streamed.GotoHead();
                for (size_t i = 0; i < values.size(); ++i, streamed.GotoNext()) {
                    const unsigned int at = static_cast<unsigned int>(i);
                    EXPECT_EQ(std::wstring(entry->GetString(at).GetString()), values[i]) << i;
                    EXPECT_EQ(std::wstring(line->GetString(at).GetString()), values[i]) << i;
                    CString text;
                    streamed.GetCurrentLine()->GetLineValuePart(text);
                    std::wistringstream in{std::wstring(text.GetString())};
                    CString back;
                    // 99 is outside the indices 0 to 6, so a read that stops at the value cannot
                    // pass for a good one.
                    size_t number = 99;
                    in >> back >> number;
                    EXPECT_EQ(std::wstring(back.GetString()), values[i]) << i;
                    EXPECT_EQ(number, i) << "the value ends where the stream form says";
                }
            }
        }
    }
}

TEST_F(ResourceSeaTest, FaultyTableRowsAreReportedWithTheirOwnRowAndKept) {
    MemoryTable table;
    // The third field is the row's place in its list, and the "}" row ends L. M has no such row,
    // so its list is still open when the table ends.
    table.rows = {{L"A", L"1 \"open", 0}, {L"L", L"x", 1}, {L"L", L"\"bad", 2}, {L"L", L"y", 3},
                  {L"L", L"}", 4},        {L"B", L"2", 0}, {L"M", L"m", 1},     {L"M", L"\"z", 2}};
    CResourceSea sea;
    sea.SetSeaName(L"Params");
    ASSERT_TRUE(sea.ReadFromTable(&table, false));
    EXPECT_EQ(
        reports.Containing(L"Params Sea\nSyntax error in table line A: 1 \"open\nString value not terminated").size(),
        1u);
    EXPECT_EQ(
        reports.Containing(L"Params Sea\nSyntax error in table line L [2]: \"bad\nString value not terminated").size(),
        1u);
    EXPECT_EQ(
        reports.Containing(L"Params Sea\nSyntax error in table line M [2]: \"z\nString value not terminated").size(),
        1u);
    // M gives two reports on the same row: its open quote, and the missing end, which is noticed
    // at the last row. With A and L that makes four.
    EXPECT_EQ(reports.Containing(L"Params Sea\nSyntax error in table line M [2]: \"z\nList not terminated").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Syntax error in table line").size(), 4u);

    // The rows after a faulty one are read; the faulty ones keep their text.
    CResourceList list(&sea, L"L");
    EXPECT_EQ(list.NrElements(), 2u);
    EXPECT_EQ(Value(sea, L"B"), L"2");
    EXPECT_EQ(sea.FindEntry(L"A"), nullptr);
    MemoryTable saved;
    ASSERT_TRUE(sea.SaveToTable(&saved));
    ASSERT_GE(saved.rows.size(), 1u);
    // The faulty entry goes back to the table as a comment row holding its name and text, so it is
    // not lost and does not turn into an active value.
    EXPECT_EQ(saved.rows[0].name, L";");
    EXPECT_EQ(saved.rows[0].values, L"A: 1 \"open");
    // The bad list line keeps its place between x and y and its text as read.
    EXPECT_EQ(saved.rows[2].values, L"\"bad");
}

TEST(CResSeaTableInterface, PreparedValuesDoubleSingleQuotes) {
    // The overrides do nothing, since the test needs just an object of the abstract class and a
    // public way to PrepareLineValues.
    class Probe : public CResSeaTableInterface {
    public:
        bool StartTableSave() override { return true; }
        void SaveNextLine(const wchar_t*, const wchar_t*, unsigned int) override {}
        void FinishTableSave() override {}
        bool StartTableRead() override { return false; }
        bool ReadNextLine() override { return false; }
        void FinishTableRead() override {}
        bool Prepare(const wchar_t* n, const wchar_t* v) { return PrepareLineValues(n, v); }
    } probe;
    // Blanks in front are dropped and single quotes doubled, the form a quoted SQL text needs. The
    // name and the values are treated alike.
    EXPECT_TRUE(probe.Prepare(L"  O'Neil", L"  it's 'x'"));
    EXPECT_STREQ(probe.CurrentLineName(), L"O''Neil");
    EXPECT_STREQ(probe.CurrentLineVals(), L"it''s ''x''");
    // Empty values are accepted and become one blank, while a name of blanks alone is refused
    // below.
    EXPECT_TRUE(probe.Prepare(L"N", L""));
    EXPECT_STREQ(probe.CurrentLineVals(), L" ");
    EXPECT_FALSE(probe.Prepare(L"  ", L"v"));
    // The worst case for doubling: 3000 quotes need 6000 characters, in the name and in the
    // values.
    const std::wstring quotes(3000, L'\'');
    EXPECT_TRUE(probe.Prepare(quotes.c_str(), quotes.c_str()));
    EXPECT_EQ(std::wcslen(probe.CurrentLineName()), 6000u);
    // A copy must carry the prepared line with it and not come out empty.
    Probe copy(probe);
    EXPECT_STREQ(copy.CurrentLineName(), probe.CurrentLineName());
}

// ---- Lookups ----

TEST_F(ResourceSeaTest, IntLookupCreatesReadsWritesAndDeletes) {
    CResourceSea sea;
    int v = 5;
    // The readonly mode leaves no trace when the entry is missing. The read mode two lines down
    // creates it with the variable's value as default.
    EXPECT_EQ(sea.LookupInt(lookup::readonly, L"X", v), lookup::none);
    EXPECT_EQ(sea.FindEntry(L"X"), nullptr);
    EXPECT_EQ(sea.LookupInt(lookup::read, L"X", v), lookup::created);
    EXPECT_EQ(Value(sea, L"X"), L"5");
    EXPECT_EQ(sea.LookupInt(lookup::read, L"X", v), lookup::existed);
    EXPECT_EQ(v, 5);

    v = 8;
    // The entry has one value, so place 2 would leave a gap at place 1. Nothing is appended and
    // the variable keeps its 8.
    EXPECT_EQ(sea.LookupInt(lookup::read, L"X", v, 2), lookup::existed);
    EXPECT_EQ(v, 8);
    EXPECT_EQ(sea.FindEntry(L"X")->NValues(), 1u);
    // Writing across a gap throws, where reading just returned. Place 1 is the next free one and
    // is accepted.
    EXPECT_THROW(sea.LookupInt(lookup::write, L"X", v, 3), CResourceSeaException);
    EXPECT_EQ(sea.LookupInt(lookup::write, L"X", v, 1), lookup::existed);
    // Place 2 is now the next free one, and even readonly appends the default there. So this mode
    // creates no entries, but it can lengthen one.
    EXPECT_EQ(sea.LookupInt(lookup::readonly, L"X", v, 2), lookup::existed);
    EXPECT_EQ(sea.FindEntry(L"X")->NValues(), 3u) << "read only appends the default at the end";

    int fromFile = 0;
    EXPECT_EQ(sea.LookupInt(lookup::readonly, L"X", fromFile), lookup::existed);
    EXPECT_EQ(fromFile, 5);
    EXPECT_EQ(sea.LookupInt(lookup::remove, L"X", v), lookup::existed);
    EXPECT_EQ(sea.LookupInt(lookup::remove, L"X", v), lookup::none);
}

// One variable of every type a moded lookup serves.
struct AllTypes {
    unsigned int u = 0;
    long l = 0;
    uint64_t h = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    CString s;
    unsigned long c = 0;

    // One mode drives all the lookups, so writing and reading go through the same names and cannot
    // drift apart. The test fills the struct by position, so a new member must not change the
    // order of the others.
    void Lookup(CResourceSea& sea, int mode) {
        sea.LookupInt(mode, L"U", u);
        sea.LookupInt(mode, L"L", l);
        sea.LookupHex(mode, L"H", h);
        sea.LookupFloat(mode, L"F", f);
        sea.LookupDouble(mode, L"D", d);
        sea.LookupBool(mode, L"B", b);
        sea.LookupString(mode, L"S", s);
        sea.LookupRgbColor(mode, L"C", c);
    }
};

TEST_F(ResourceSeaTest, TypedLookupsRoundTripEveryType) {
    CResourceSea sea;
    // The values differ from the defaults, so a lookup that does nothing shows. The hex number
    // needs more than 32 bits, and both fractions are exact in binary, so they can be compared for
    // equality after the way through text.
    AllTypes written{7, -9, 0xABCDEF0123ull, 0.25f, -3.5, true, CString(L"two words"), RGB(1, 2, 3)};
    written.Lookup(sea, lookup::write);
    AllTypes read;
    read.Lookup(sea, lookup::read);
    EXPECT_EQ(read.u, written.u);
    EXPECT_EQ(read.l, written.l);
    EXPECT_EQ(read.h, written.h);
    EXPECT_EQ(read.f, written.f);
    EXPECT_EQ(read.d, written.d);
    EXPECT_EQ(read.b, written.b);
    EXPECT_EQ(read.s, written.s);
    EXPECT_EQ(read.c, written.c);
    // Stored in small letters without a prefix.
    EXPECT_EQ(Value(sea, L"H"), L"abcdef0123");
    EXPECT_EQ(Value(sea, L"S"), L"two words");
}

TEST_F(ResourceSeaTest, VectorAndSetLookupsStoreOrRead) {
    CResourceSea sea;
    int values[3] = {4, 5, 6};
    EXPECT_EQ(sea.LookupIntVector(lookup::read, L"V", values, 3), lookup::created);
    EXPECT_EQ(sea.FindEntry(L"V")->NValues(), 3u);
    // One place more than the entry has. The 99 must stay, because a missing value leaves its
    // variable alone.
    int read[4] = {0, 0, 0, 99};
    EXPECT_EQ(sea.LookupIntVector(lookup::read, L"V", read, 4), lookup::existed);
    EXPECT_EQ(read[2], 6);
    EXPECT_EQ(read[3], 99);

    std::set<int> set{3, 1};
    EXPECT_EQ(sea.LookupIntSet(lookup::read, L"S", set), lookup::created);
    // Reading replaces the content of the set: 42 is gone afterwards and not joined with 1 and 3.
    std::set<int> other{42};
    sea.LookupIntSet(lookup::read, L"S", other);
    EXPECT_EQ(other, (std::set<int>{1, 3}));
    EXPECT_EQ(sea.LookupIntSet(lookup::remove, L"S", other), lookup::existed);
}

TEST_F(ResourceSeaTest, ReadsWithDefaultCreateNothing) {
    CResourceSea sea;
    sea.SetLine(L"E", L"one");
    // The string form returns the default for the next free place and stores nothing, so the entry
    // still has one value.
    EXPECT_EQ(sea.LookupGetString(L"E", 1, L"dflt"), L"dflt");
    EXPECT_EQ(sea.FindEntry(L"E")->NValues(), 1u);
    EXPECT_EQ(sea.LookupGetString(L"E", 0, L"dflt"), L"one");
    // The integer form differs: asked for the next free place of an existing entry, it appends the
    // default, and the count goes to 2.
    EXPECT_EQ(sea.LookupGetInt(L"E", 1, 12), 12);
    EXPECT_EQ(sea.FindEntry(L"E")->NValues(), 2u);
    EXPECT_EQ(sea.LookupGetDouble(L"Missing", 0, 2.5), 2.5);
    EXPECT_EQ(sea.FindEntry(L"Missing"), nullptr);
    EXPECT_TRUE(sea.LookupGetBool(L"Missing", 0, true));
    EXPECT_EQ(sea.LookupSetString(L"New", L"v"), lookup::created);
    EXPECT_EQ(sea.LookupSetDouble(L"New", 1.0, 1), lookup::existed);
    // Doubles are written with six decimals, so smaller parts do not survive.
    EXPECT_EQ(Value(sea, L"New", 1), L"1.000000");
}

TEST_F(ResourceSeaTest, FilenamesAreStoredRelativeToTheBase) {
    CResourceSea sea;
    CString path(L"C:\\Proj\\cfg\\a.sea");
    // The base is cut off for storing, "C:\Proj\cfg\a.sea" becoming "cfg\a.sea", while the
    // caller's variable keeps the full path.
    EXPECT_EQ(sea.LookupFilename(lookup::read, L"F", path, L"C:\\Proj"), lookup::created);
    EXPECT_EQ(Value(sea, L"F"), L"cfg\\a.sea");
    EXPECT_EQ(path, L"C:\\Proj\\cfg\\a.sea");
    CString other;
    sea.LookupFilename(lookup::readonly, L"F", other, L"C:\\Proj");
    EXPECT_EQ(other, L"C:\\Proj\\cfg\\a.sea");
    // Another base gives a path in another place, which is the use of storing it relative. A base
    // may end in a backslash or not; the result has one separator either way.
    EXPECT_EQ(sea.LookupGetFilename(L"F", L"D:\\Else\\", 0, L""), L"D:\\Else\\cfg\\a.sea");
    sea.LookupSetFilename(L"G", L"C:\\Proj\\x\\b.txt", L"C:\\Proj\\");
    EXPECT_EQ(Value(sea, L"G"), L"x\\b.txt");
}

TEST_F(ResourceSeaTest, FormatLookupsReadWriteAndDelete) {
    CResourceSea sea;
    int a = 1;
    int b = 2;
    CString name(L"first name");
    EXPECT_EQ(sea.Lookup(lookup::readonly, L"K", L"%d %d", &a, &b), lookup::none);
    // The arguments are addresses, and %s goes with a CString. The name with a blank in it is
    // stored as one value at place 2.
    EXPECT_EQ(sea.Lookup(lookup::read, L"K", L"%d %d %s", &a, &b, &name), lookup::created);
    EXPECT_EQ(Value(sea, L"K", 2), L"first name");

    sea.SetLine(L"One", L"7");
    int x = 0;
    int y = 33;
    // The format asks for two values and the entry has one: x is read, y keeps its 33, and the
    // result is still existed.
    EXPECT_EQ(sea.Lookup(lookup::readonly, L"One", L"%d %d", &x, &y), lookup::existed);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 33);

    x = 70;
    EXPECT_EQ(sea.Lookup(lookup::write, L"One", L"%d", &x), lookup::existed);
    EXPECT_EQ(Value(sea, L"One"), L"70");
    EXPECT_EQ(sea.Get(L"One", L"%d", &y), 1);
    EXPECT_EQ(y, 70);
    EXPECT_EQ(sea.Get(L"None", L"%d", &y), 0);

    // Set takes the values themselves, where Lookup takes addresses. The text with a blank fills
    // place 0 alone, which puts 1.25 at place 3.
    sea.Set(L"Mixed", L"%s %d %lf %f", CString(L"t x"), 3, 0.5, 1.25f);
    EXPECT_EQ(Value(sea, L"Mixed"), L"t x");
    EXPECT_EQ(Value(sea, L"Mixed", 3), L"1.250000");
    EXPECT_EQ(sea.Lookup(lookup::remove, L"Mixed", L"%d", &x), 1);
    EXPECT_EQ(sea.Lookup(lookup::remove, L"Mixed", L"%d", &x), 0);
}

// ---- List cursor ----

TEST_F(ResourceSeaTest, ListCursorWalksLinesSkippingComments) {
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(Write("l.sea", {"L: {", "\ta", ";\tnote", "\tb", "} \t;-- L", "C: {", ";\tonly", "}"})));
    CResourceList list(&sea, L"L");
    EXPECT_EQ(list.Status(), 1);
    EXPECT_EQ(list.NrElements(), 2u);
    ASSERT_TRUE(list.GotoHead());
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), L"a");
    ASSERT_TRUE(list.GotoNext());
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), L"b");
    // Stepping past the last line makes the cursor invalid, and it stays so on further steps until
    // a move such as GotoTail places it again.
    EXPECT_FALSE(list.GotoNext());
    EXPECT_FALSE(list.IsValid());
    EXPECT_FALSE(list.GotoNext());
    ASSERT_TRUE(list.GotoTail());
    ASSERT_TRUE(list.GotoPrev());
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), L"a");

    // Two elements have the indices 0 and 1, so 2 is already outside and leaves the cursor
    // invalid.
    EXPECT_FALSE(list.GotoLine(2u));
    EXPECT_FALSE(list.IsValid());
    EXPECT_FALSE(list.GotoLine(3u));
    // Indices skip comments as well: b is the third line in the list but has index 1.
    EXPECT_EQ(list.GetLineByIndex(1)->GetString(0), L"b");

    CResourceList comments(&sea, L"C");
    // A list of comments alone is not empty, yet it has no elements and no head. Code that wants
    // active lines has to ask NrElements or GotoHead.
    EXPECT_FALSE(comments.IsEmpty());
    EXPECT_EQ(comments.NrElements(), 0u);
    EXPECT_FALSE(comments.GotoHead());
}

TEST_F(ResourceSeaTest, ListCursorFindsAddsAndRemovesLines) {
    CResourceSea sea;
    CResourceList list(&sea, L"New");
    EXPECT_TRUE(list.IsEmpty());
    list.AddLineTail()->SetText(L"7", 0);
    list.AddLineTail()->SetText(L"07", 0);
    list.AddLineHead()->SetText(L"first", 0);
    // The lines now stand as first, 7, 07. A text key is compared as text, so "07" finds its own
    // line and not the 7 before it.
    EXPECT_EQ(list.GetLineByKey(7)->GetString(0), L"7");
    EXPECT_EQ(list.GetLineByKey(L"07")->GetString(0), L"07");
    EXPECT_EQ(list.GetLineByKey(L"8"), nullptr);
    list.GotoLine(L"7");
    // The new line goes in front of the current one, giving first, before7, 7, 07.
    list.InsertLine()->SetText(L"before7", 0);
    EXPECT_EQ(list.GetLineByIndex(1)->GetString(0), L"before7");

    ASSERT_TRUE(list.GotoHead());
    // After a removal the cursor steps back to the line before. The head has none, so the cursor
    // becomes invalid; removing 07 further down leaves it on 7.
    list.RemoveCurrent();
    EXPECT_FALSE(list.IsValid());
    ASSERT_TRUE(list.GotoHead());
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), L"before7");
    list.GotoLine(L"07");
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), L"7");
    EXPECT_EQ(list.NrElements(), 2u);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());

    const CString path = folder.File("empty-list.sea");
    CResourceSea saved;
    // Building a cursor on a sea that may be changed creates the list at once, so the file gets an
    // empty list though no line was added.
    CResourceList created(&saved, L"Name");
    saved.SaveAs(path);
    EXPECT_EQ(SeaLines(ReadBytes(path)), (std::vector<std::string>{"Name: {", "} \t;-- Name"}));
}

TEST_F(ResourceSeaTest, ReadOnlyListCursorChangesNothing) {
    CResourceSea sea;
    // The const reference selects the cursor that may not change the sea. Its missing list is not
    // created, Status is -1, and the calls that add lines return null.
    const CResourceSea& constSea = sea;
    CResourceList missing(&constSea, L"Missing");
    EXPECT_EQ(missing.Status(), -1);
    EXPECT_FALSE(missing.GotoHead());
    EXPECT_EQ(missing.NrElements(), 0u);
    EXPECT_EQ(missing.AddLineTail(), nullptr);
    EXPECT_EQ(sea.FindEntry(L"Missing"), nullptr);

    sea.AddListLine(L"L", L"a");
    CResourceList readOnly(&constSea, L"L");
    EXPECT_EQ(readOnly.AddLineHead(), nullptr);
    EXPECT_EQ(readOnly.InsertLine(), nullptr);
    ASSERT_TRUE(readOnly.GotoHead());
    // On such a cursor the removing calls do nothing and give no error, so the line is still
    // there.
    readOnly.RemoveCurrent();
    readOnly.RemoveAll();
    EXPECT_EQ(readOnly.NrElements(), 1u);
}

// A damaged file holds a value where a list is written back: the value makes way, with a warning,
// and the list is written; a list of that name stays as it is.
TEST_F(ResourceSeaTest, AListWrittenOverAValueReplacesIt) {
    const CString path = Write("damaged.sea", {"Recent: one", "Kept: {", "\tx", "}"});
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    // False means that nothing was replaced, whether the name is a list already or not there at
    // all. Neither case brings a warning.
    EXPECT_FALSE(sea.ReplaceNonList(L"Kept"));
    EXPECT_FALSE(sea.ReplaceNonList(L"Absent"));
    EXPECT_TRUE(reports.Reports().empty());
    ASSERT_TRUE(sea.ReplaceNonList(L"Recent"));
    const auto warnings = reports.Containing(L"key 'Recent': not a list, replaced");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find(path.GetString()), std::wstring::npos);
    EXPECT_EQ(warnings[0].style, PrWin::StyleWarning);
    CResourceList list(&sea, L"Recent");
    ASSERT_NE(list.AddLineTail(), nullptr);
    list.GotoTail();
    list.GetCurrentLine()->SetText(L"two", 0);
    EXPECT_EQ(CResourceList(&sea, L"Kept").NrElements(), 1u);
    ASSERT_TRUE(sea.UpdateIfPossible());
    CResourceSea again;
    ASSERT_TRUE(again.Create(path));
    ASSERT_TRUE(again.IsListEntry(L"Recent"));
    // The cast gives a cursor that cannot create the list, so a list lost in the save could not
    // come back by the mere check.
    CResourceList reread(static_cast<const CResourceSea*>(&again), L"Recent");
    ASSERT_TRUE(reread.GotoHead());
    EXPECT_EQ(reread.GetCurrentLine()->GetString(0), CString(L"two"));
}

// A cursor that writes a list where the file holds a value of that name: reading leaves the value,
// each way of adding a line replaces it by the list, with one warning.
TEST_F(ResourceSeaTest, ACursorAddingALineOverAValueReplacesIt) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        const CString path = Write(way == 0   ? "tail.sea"
                                   : way == 1 ? "head.sea"
                                              : "insert.sea",
                                   {"Root.Modules: Scope 1"});
        CResourceSea sea;
        ASSERT_TRUE(sea.Create(path));
        CResourceList list(&sea, L"Root.Modules");
        // Building the cursor and asking for the head are reads, and they leave the value in
        // place. The replacement waits for the first line that is added.
        EXPECT_FALSE(list.GotoHead());
        EXPECT_FALSE(sea.IsListEntry(L"Root.Modules"));
        EXPECT_EQ(sea.FindEntry(L"Root.Modules")->GetString(0), CString(L"Scope"));
        CResourceEntry* line = way == 0 ? list.AddLineTail() : way == 1 ? list.AddLineHead() : list.InsertLine();
        ASSERT_NE(line, nullptr);
        line->SetText(L"Scope", 0);
        // The recorder runs through all three rounds, so the warnings add up to 1, 2 and 3.
        const size_t warnings = static_cast<size_t>(way) + 1;
        EXPECT_EQ(reports.Containing(L"key 'Root.Modules': not a list, replaced").size(), warnings);
        // The entry is a list by now, so a second line simply joins the first and brings no
        // further warning.
        ASSERT_NE(list.AddLineTail(), nullptr);
        EXPECT_EQ(list.NrElements(), 2u);
        EXPECT_TRUE(sea.IsListEntry(L"Root.Modules"));
        EXPECT_EQ(reports.Containing(L"not a list").size(), warnings);
    }
}

}  // namespace
