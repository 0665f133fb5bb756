// Source files in their encodings and line ends (written by Python's codecs, testdata/
// make_sources.py, which also gives the result bytes), search folders and the include limit.

#include "SetwrightTestSupport.h"

#include "configuration-builder/ParseException.h"
#include "configuration-builder/Preprocessor.h"
#include "configuration-builder/SourceFile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/File.h"
#include "platform/testing/Processes.h"

using namespace setwrighttest;

namespace {

// For each printed name the folder holds a source and the result bytes expected for it, both made
// by the script. The same folder serves as the general search folder, so sources can include each
// other.
TEST(SourceFiles, PythonWrittenSourcesGiveTheExpectedResultBytes) {
    TempFolder folder;
    const std::string dir = folder.Path().string();
    const std::vector<std::string> names = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData("make_sources.py")) + " " +
        platform::testing::ShellQuoted(dir));
    // A script that fails or prints nothing must not let the test pass with an empty loop.
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const RunOutcome outcome =
            RunPreprocessor(folder / (name + ".result"), folder / (name + ".src"), dir, "", "local $SHOW_INCLUDES = 0");
        EXPECT_FALSE(outcome.failed) << outcome.error;
        const std::string expected = ReadBytes(folder / (name + ".expected"));
        // An empty expectation would agree with a run that wrote nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, outcome.result);
    }
}

// The size is given because the bytes may hold NUL, where a plain string would end.
struct EncodingCase {
    const char* bytes;
    size_t size;
    CSourceFile::CodePage codePage;
};

TEST(SourceFiles, EncodingIsTakenFromTheMarkOrTheBytes) {
    // The mark FF FE does not decide alone: followed by 41 00, the letter A, the source is UTF-16,
    // but followed by 00 01 it counts as cp1252. Without a mark, bytes above ASCII that form valid
    // UTF-8 make it UTF-8, and other bytes, like pure ASCII, give cp1252. Some literals are split
    // because a hex escape would take a following A or e as another digit.
    const EncodingCase cases[] = {
        {"", 0, CSourceFile::cp1252},
        {"\xff", 1, CSourceFile::cp1252},
        {"\xff\xfe", 2, CSourceFile::cpUtf16LE},
        {"\xff\xfe\x00\x01", 4, CSourceFile::cp1252},
        {"\xff\xfe"
         "A\x00",
         4, CSourceFile::cpUtf16LE},
        {"\xef\xbb", 2, CSourceFile::cp1252},
        {"\xef\xbb\xbf", 3, CSourceFile::cpUtf8},
        {"plain ASCII", 11, CSourceFile::cp1252},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         7, CSourceFile::cpUtf8},
        {"Gr\xfc\xdf"
         "e",
         5, CSourceFile::cp1252},
        {"\xc3\x28", 2, CSourceFile::cp1252},  // broken UTF-8
    };
    for (const EncodingCase& c : cases) {
        CSourceFile source(std::vector<uint8_t>(c.bytes, c.bytes + c.size));
        EXPECT_EQ(c.codePage, source.GetCodePage()) << std::string(c.bytes, c.size);
    }
}

TEST(SourceFiles, AnIncludeNameIsFoundInTheFoldersInOrder) {
    TempFolder folder;
    WriteBytes(folder / "general/a.sea", "g");
    WriteBytes(folder / "general/b.sea", "g");
    WriteBytes(folder / "extra/a.sea", "x");
    CPreprocessor preprocessor;
    // The second argument is a list with ";" between the folders. Its first folder does not exist
    // and has to be passed over.
    preprocessor.SetSearchFolders(Wide(folder / "general"),
                                  Wide((folder / "missing;").string() + (folder / "extra").string()));
    // The file a.sea is in both folders, and the one from the additional folders wins over the
    // general one. A name found nowhere, like c.sea below, comes back as it was given.
    EXPECT_EQ(Wide(folder / "extra/a.sea"), preprocessor.ResolvePath(L"a.sea"));
    EXPECT_EQ(Wide(folder / "general/b.sea"), preprocessor.ResolvePath(L"b.sea"));
    EXPECT_EQ(CString(L"c.sea"), preprocessor.ResolvePath(L"c.sea"));
    // A drive letter is taken as written, found or not.
    EXPECT_EQ(CString(L"C:\\Brenlo\\a.sea"), preprocessor.ResolvePath(L"C:\\Brenlo\\a.sea"));
    // Backslashes in names and folders.
    preprocessor.SetSearchFolders(Wide(folder.Path().string() + "\\general\\"), L"");
    // The backslashes are turned into the system's separators, and the one at the end of the
    // folder is not doubled.
    EXPECT_EQ(Wide(folder / "general/b.sea"), preprocessor.ResolvePath(L"b.sea"));
}

TEST(SourceFiles, AFileIncludingItselfStopsAtTheDepthLimitNamingTheChain) {
    TempFolder folder;
    // The base file includes self.sea once; from there on each reading of self.sea writes one line
    // and then includes itself again.
    WriteBytes(folder / "base.sea", "<# include self.sea () #>\n");
    WriteBytes(folder / "self.sea", "line\n<# include self.sea () #>\n");
    const RunOutcome outcome = RunPreprocessor(folder / "result.sea", folder / "base.sea", folder.Path().string(), "",
                                               "local $SHOW_INCLUDES = 0");
    ASSERT_TRUE(outcome.failed);
    const std::string self = folder / "self.sea";
    // Position 0 means that the message begins with the place of the failing include, followed by
    // the reason and the file that was not opened.
    EXPECT_EQ(0u, outcome.error.find(self +
                                     "\r\nline 2: Include files nested deeper than 32 levels (does a "
                                     "file include itself?):\r\n" +
                                     self + "\n"));
    size_t calls = 0;
    for (size_t at = outcome.error.find("Called from here."); at != std::string::npos;
         at = outcome.error.find("Called from here.", at + 1))
        ++calls;
    // The base file and 31 readings of self.sea fill the 32 levels. The error stands in the
    // innermost reading, so the 30 readings around it and the base file give 31 callers.
    EXPECT_EQ(size_t(CPreprocessor::kMaxIncludeDepth - 1), calls);
    EXPECT_NE(std::string::npos, outcome.error.find(folder / "base.sea line 1: Called from here.\n"));
    // The lines written before the error stay in the result.
    std::string lines;
    // Each of the 31 readings wrote its line before it came to its include.
    for (int i = 0; i < CPreprocessor::kMaxIncludeDepth - 1; ++i)
        lines += "line\r\n";
    EXPECT_EQ("\xEF\xBB\xBF" + lines, outcome.result);
}

// However a file reaches itself (twice in one file, or through another file), the run ends at
// the first include beyond the limit: the result holds the lines of the files read up to there,
// and no include after the failing one is read.
TEST(SourceFiles, IncludeCyclesEndAtTheFirstIncludeBeyondTheLimit) {
    // In both rows the second include of self.sea is never reached: the first one leads down to
    // the limit, and the error ends the whole run. That is why "tail" is missing from the expected
    // lines.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string tooDeep;  // the file that self.sea's line 2 includes one level too deep
        std::string lines;    // the result lines in the order written
    } cases[] = {
        {"itself twice",
         {{"self.sea", "s\n<# include self.sea () #>\n<# include self.sea () #>\ntail\n"}},
         "self.sea",
         std::string(31, 's')},
        {"through another file",
         {{"self.sea", "s\n<# include other.sea () #>\n<# include other.sea () #>\n"},
          {"other.sea", "o\n<# include self.sea () #>\n"}},
         "other.sea",
         [] {
             // The files take turns, starting with self.sea at i = 0. The last reading, i = 30, is
             // again self.sea, so its include of other.sea is the one beyond the limit.
             std::string lines;
             for (int i = 0; i < 31; ++i)
                 lines += i % 2 == 0 ? 's' : 'o';
             return lines;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteBytes(folder / "base.sea", "<# include self.sea () #>\n");
        for (const auto& [name, text] : c.files)
            WriteBytes(folder / name, text);
        const RunOutcome outcome = RunPreprocessor(folder / "result.sea", folder / "base.sea", folder.Path().string(),
                                                   "", "local $SHOW_INCLUDES = 0");
        ASSERT_TRUE(outcome.failed);
        EXPECT_EQ(0u, outcome.error.find((folder / "self.sea").string() +
                                         "\r\nline 2: Include files nested deeper than 32 levels (does a file "
                                         "include itself?):\r\n" +
                                         (folder / c.tooDeep).string() + "\n"));
        size_t calls = 0;
        for (size_t at = outcome.error.find("Called from here."); at != std::string::npos;
             at = outcome.error.find("Called from here.", at + 1))
            ++calls;
        EXPECT_EQ(size_t(CPreprocessor::kMaxIncludeDepth - 1), calls);
        std::vector<std::string> expected;
        // Each character stands for one result line, so "so" would become the lines s and o.
        for (char line : c.lines)
            expected.emplace_back(1, line);
        EXPECT_EQ(ResultBytes(expected), outcome.result);
    }
}

TEST(SourceFiles, AnUnwritableResultRaisesTheOpenMessage) {
    TempFolder folder;
    CReplaceList root;
    CPreprocessor preprocessor;
    // None of these folders exists, and OpenOutput is expected to report that rather than create
    // them.
    const std::string path = folder / "no/such/folder/result.sea";
    try {
        preprocessor.OpenOutput(Wide(path), &root);
        FAIL() << "no error";
    } catch (const CParseException& error) {
        const std::string message = Utf8(error.GetMessage());
        EXPECT_EQ(0u, message.find("Cannot open output file: \r\n" + path + "\r\n")) << message;
        // Behind the path there has to be exactly one more line, without a line end: this check
        // finds no further line feed, and the next one makes sure that the line is not empty.
        EXPECT_EQ(std::string::npos, message.find('\n', message.rfind("\r\n") + 2));
        EXPECT_GT(message.size(), message.rfind("\r\n") + 2);
    }
}

TEST(SourceFiles, ASourceThatExistsButCannotBeReadThrowsTheFileError) {
    TempFolder folder;
    // A folder with the name of a source is found by the search but cannot be read as a file,
    // which sets it apart from a missing include.
    std::filesystem::create_directories(folder / "dir.sea");
    WriteBytes(folder / "base.sea", "<# include dir.sea () #>\n");
    CReplaceList root;
    CPreprocessor preprocessor;
    preprocessor.OpenOutput(Wide(folder / "result.sea"), &root);
    preprocessor.SetSearchFolders(Wide(folder.Path().string()), L"");
    CReplaceList base(&root);
    // The flag makes the test fail if no exception comes, as the checks in the handler would then
    // be skipped.
    bool thrown = false;
    try {
        preprocessor.ProcessFile(Wide(folder / "base.sea"), base);
    } catch (CFileException* error) {
        thrown = true;
        // The error names the included file and not the base file whose line asked for it.
        EXPECT_EQ(Wide(folder / "dir.sea"), error->m_strFileName);
        error->Delete();
    }
    EXPECT_TRUE(thrown);
}

}  // namespace
