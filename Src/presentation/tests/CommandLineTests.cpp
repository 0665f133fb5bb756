// The viewer's command line as a table of cases, and its help text byte for byte against the
// text built by Python from the lines as given.
#include "presentation/engine/RevoraraduzoCommandLine.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Keeps the order of the words, which matters to the reader: later files replace earlier ones, and
// some options take the words that follow them.
std::vector<CString> Words(std::initializer_list<wchar_t const*> words) {
    std::vector<CString> out;
    for (wchar_t const* word : words)
        out.emplace_back(word);
    return out;
}

TEST(RevoraraduzoCommandLine, TableOfCases) {
    // Both folders are listed with their closing separator. The reader must add one to
    // "/data/projects" before it asks, and must add none to the folder that already ends in a
    // backslash, or the lookup fails and the location stays empty.
    std::set<std::wstring> const folders = {L"/data/projects/", L"/data/other\\"};
    auto exists = [&](CString const& folder) { return folders.count(folder.GetString()) == 1; };
    // The fields are filled by position, so a new one needs a value at the same place in every row
    // below.
    struct Case {
        char const* name;
        std::vector<CString> words;
        wchar_t const* archive;
        wchar_t const* base;
        wchar_t const* location;
        bool blank, writeProtected, dontRemember, attach, help;
        // Only words that begin with a dash can count as unknown: of "-rendern", "--verbose" and
        // "plain-word" the first two do, which makes 2.
        size_t unknown;
    } const cases[] = {
        {"nothing", Words({}), L"", L"", L"", false, false, false, false, false, 0},
        {"archive and base", Words({L"a.mzq", L"p/Revoraraduzo.bse"}), L"a.mzq", L"p/Revoraraduzo.bse", L"", false,
         false, false, false, false, 0},
        {"the last of each counts", Words({L"a.mzq", L"x.bse", L"b.mzq", L"y.bse"}), L"b.mzq", L"y.bse", L"", false,
         false, false, false, false, 0},
        {"both in one argument is an archive", Words({L"p.bse", L"odd.bse.mzq"}), L"odd.bse.mzq", L"p.bse", L"", false,
         false, false, false, false, 0},
        {"file types compare with case", Words({L"A.MZQ", L"B.Bse", L"c.mzq"}), L"c.mzq", L"", L"", false, false, false,
         false, false, 0},
        {"options without case", Words({L"-BLANKSTART", L"-writeprotected", L"-DontRememberProject", L"-AttachDebug"}),
         L"", L"", L"", true, true, true, true, false, 0},
        {"location taken with a separator", Words({L"-defaultProjectLocation", L"/data/projects"}), L"", L"",
         L"/data/projects/", false, false, false, false, false, 0},
        {"location with its own backslash", Words({L"-defaultProjectLocation", L"/data/other\\"}), L"", L"",
         L"/data/other\\", false, false, false, false, false, 0},
        {"location that does not exist", Words({L"-defaultProjectLocation", L"/nowhere"}), L"", L"", L"", false, false,
         false, false, false, 0},
        {"location last changes nothing", Words({L"x.bse", L"-defaultProjectLocation"}), L"", L"x.bse", L"", false,
         false, false, false, false, 0},
        {"location eats the next word", Words({L"-defaultProjectLocation", L"a.mzq"}), L"", L"", L"", false, false,
         false, false, false, 0},
        {"attachdebug lets the rest be read", Words({L"-attachdebug", L"a.mzq", L"-blankStart"}), L"a.mzq", L"", L"",
         true, false, false, true, false, 0},
        {"help", Words({L"-help"}), L"", L"", L"", false, false, false, false, true, 0},
        {"short help", Words({L"-h"}), L"", L"", L"", false, false, false, false, true, 0},
        {"question mark", Words({L"-?"}), L"", L"", L"", false, false, false, false, true, 0},
        {"double-dash help", Words({L"--HELP"}), L"", L"", L"", false, false, false, false, true, 0},
        {"unknown options", Words({L"-rendern", L"--verbose", L"plain-word"}), L"", L"", L"", false, false, false,
         false, false, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The location option takes the next word whatever it is. In "location eats the next word"
        // a.mzq is tried as a folder, does not exist, and is then no archive either, so both
        // fields stay empty.
        RevoraraduzoArguments const a = ReadRevoraraduzoArguments(c.words, exists);
        EXPECT_EQ(a.archive, c.archive);
        EXPECT_EQ(a.baseFile, c.base);
        EXPECT_EQ(a.defaultProjectLocation, c.location);
        EXPECT_EQ(a.blankStart, c.blank);
        EXPECT_EQ(a.writeProtected, c.writeProtected);
        EXPECT_EQ(a.dontRememberProject, c.dontRemember);
        EXPECT_EQ(a.attachDebug, c.attach);
        EXPECT_EQ(a.help, c.help);
        // Only the number of unknown options is compared, not their spelling.
        EXPECT_EQ(a.unknownOptions.size(), c.unknown);
    }
}

TEST(RevoraraduzoCommandLine, RenderTakesTheThreeWordsAfterItAndKeepsEveryArchive) {
    struct Case {
        char const* name;
        std::vector<CString> words;
        // The two flags exclude each other in these rows: a render with fewer than three words
        // behind it sets incomplete and leaves render off.
        bool render, incomplete;
        wchar_t const *layout, *png, *pdf;
        std::vector<CString> archives;
        wchar_t const* base;
    } const cases[] = {
        {"archives before and after",
         Words({L"a.mzq", L"-render", L"Order spectrum", L"v.png", L"v.pdf", L"b.mzq", L"p.bse"}), true, false,
         L"Order spectrum", L"v.png", L"v.pdf", Words({L"a.mzq", L"b.mzq"}), L"p.bse"},
        {"its words are never files", Words({L"-RENDER", L"x.mzq", L"y.bse", L"-help"}), true, false, L"x.mzq",
         L"y.bse", L"-help", Words({}), L""},
        {"two words are not enough", Words({L"a.mzq", L"-render", L"L", L"v.png"}), false, true, L"", L"", L"",
         Words({L"a.mzq"}), L""},
        {"nothing after it", Words({L"-render"}), false, true, L"", L"", L"", Words({}), L""},
        {"the last of two", Words({L"-render", L"A", L"1.png", L"1.pdf", L"-render", L"B", L"2.png", L"2.pdf"}), true,
         false, L"B", L"2.png", L"2.pdf", Words({}), L""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // No row names a project location, so no folder has to be looked up and the predicate can
        // be null.
        RevoraraduzoArguments const a = ReadRevoraraduzoArguments(c.words, nullptr);
        EXPECT_EQ(a.render, c.render);
        EXPECT_EQ(a.renderIncomplete, c.incomplete);
        // An incomplete render leaves all three fields empty. With "-render L v.png" neither word
        // is kept, while the a.mzq before it still counts as an archive. Of two complete renders
        // the later one replaces all three words.
        EXPECT_EQ(a.renderLayout, c.layout);
        EXPECT_EQ(a.renderPng, c.png);
        EXPECT_EQ(a.renderPdf, c.pdf);
        EXPECT_EQ(a.archives, c.archives);
        // The single archive is the last one of the list, and empty when the list is, so the two
        // fields can't disagree.
        EXPECT_EQ(a.archive, c.archives.empty() ? CString() : c.archives.back());
        EXPECT_EQ(a.baseFile, c.base);
        // In the second row "-help" stands in the place of the PDF name, so it must be taken as a
        // name and not switch on the help.
        EXPECT_FALSE(a.help);
        EXPECT_TRUE(a.unknownOptions.empty());
    }
}

TEST(RevoraraduzoCommandLine, ArchivePathsUpTo259Characters) {
    // Builds a path of exactly the given length: for 259 a slash and 254 letters make 255, and the
    // four characters of ".mzq" complete it.
    auto path = [](int length) {
        CString p = L"/";
        while (p.GetLength() < length - 4)
            p += L'a';
        return p + L".mzq";
    };
    // 259 is the last length taken and 260 the first refused. 1000 shows that far longer paths end
    // the same way.
    for (int length : {259, 260, 1000}) {
        SCOPED_TRACE(length);
        RevoraraduzoArguments const a = ReadRevoraraduzoArguments({path(length)}, nullptr);
        // Checks the helper itself, since a path of another length would test the wrong side of
        // the limit.
        ASSERT_EQ(path(length).GetLength(), length);
        // The branch follows the constant, so the test holds the reader to the limit it publishes.
        if (length <= kRevoraraduzoLongestArchive) {
            EXPECT_EQ(a.archive, path(length));
            EXPECT_TRUE(a.tooLong.empty());
        } else {
            EXPECT_TRUE(a.archive.IsEmpty());
            ASSERT_EQ(a.tooLong.size(), 1u);
            // The refused path is kept whole, not cut, so that a message can name it.
            EXPECT_EQ(a.tooLong[0], path(length));
        }
    }
    // A shorter archive before a too long one stays the archive.
    RevoraraduzoArguments const both = ReadRevoraraduzoArguments({path(20), path(300)}, nullptr);
    EXPECT_EQ(both.archive, path(20));
}

TEST(RevoraraduzoCommandLine, SplitKeepsQuotedBlanks) {
    // The quotes are dropped from the word they enclose, and the two blanks before x.bse must not
    // give an empty word, hence exactly three words.
    std::vector<CString> const words = SplitRevoraraduzoCommandLine(L"-blankStart \"/a b/c.mzq\"  x.bse");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], L"/a b/c.mzq");
}

// Every option the help names (the words before each line's dash, "/" between spellings) is one
// the reader takes; and each of the reader's help spellings is in the help.
TEST(RevoraraduzoCommandLine, EveryOptionOfTheHelpIsAccepted) {
    std::vector<CString> named;
    CString const help = RevoraraduzoHelpText();
    int start = 0;
    while (start < help.GetLength()) {
        int end = help.Find(L"\r\n", start);
        // The last line has no line break after it, so it runs to the end of the text.
        if (end < 0)
            end = help.GetLength();
        CString const line = help.Mid(start, end - start);
        // Steps over the two characters of the line break. After the last line this lies beyond
        // the length, which ends the loop.
        start = end + 2;
        // The help separates with an em dash, a different character from the hyphen that options
        // begin with, so no option is cut apart here. The heading has no such dash and is skipped.
        int const dash = line.Find(L'\u2014');
        if (dash < 0)
            continue;
        CString const head = line.Left(dash);
        int position = 0;
        // Tokenize moves position on and gives an empty string at the end. "-h / -help / -? /
        // --help" gives four options, while "[file" and "name].mzq" are left out for want of a
        // leading hyphen.
        for (CString word = head.Tokenize(L" /", position); !word.IsEmpty(); word = head.Tokenize(L" /", position))
            if (word[0] == L'-')
                named.push_back(word);
    }
    // Without this a help text that could not be taken apart would give an empty list, and the
    // loop below would pass without checking anything.
    ASSERT_GE(named.size(), 8u);
    for (CString const& option : named) {
        SCOPED_TRACE(platform::ToUtf8(option));
        // An option is tried alone unless it needs words after it. "-render" without its three
        // words would be reported as incomplete, so it gets them.
        std::vector<CString> words{option};
        if (option == L"-render")
            words = Words({option, L"L", L"p.png", L"p.pdf"});
        if (option == L"-defaultProjectLocation")
            words = Words({option, L"/data"});
        // The predicate is null although one of the options brings a folder, so the reader must
        // cope with having nothing to ask.
        RevoraraduzoArguments const a = ReadRevoraraduzoArguments(words, nullptr);
        EXPECT_TRUE(a.unknownOptions.empty());
        EXPECT_FALSE(a.renderIncomplete);
    }
    // The other direction: a spelling dropped from the help would go unnoticed by the loop above,
    // which tries only what the help names.
    for (wchar_t const* spelling : {L"-h", L"-help", L"-?", L"--help", L"-dontRememberProject"})
        EXPECT_NE(std::find(named.begin(), named.end(), CString(spelling)), named.end()) << platform::ToUtf8(spelling);
}

TEST(RevoraraduzoCommandLine, HelpTextByteForByte) {
    // The doubled backslashes reach Python as single ones, so Python itself makes the em dash and
    // the line breaks. Writing bytes to the buffer keeps its text layer from changing line ends or
    // encoding.
    std::string const script =
        "import sys\n"
        "lines = ['Revoraraduzo command line arguments:',\n"
        " '[file name].mzq \\u2014 load this archive into last used project',\n"
        " '[file name].bse \\u2014 load project with this base file',\n"
        " '-writeProtected \\u2014 do not save any changes automatically',\n"
        " '-dontRememberProject \\u2014 do not remember the current project for the next start',\n"
        " '-blankStart \\u2014 start without using last used project',\n"
        " '-defaultProjectLocation [directory] \\u2014 use [directory] as starting location for project search',\n"
        " '-render [layout] [png] [pdf] \\u2014 load the archives, write the layout page as a picture and as a printed "
        "page, then end',\n"
        " '-h / -help / -? / --help \\u2014 show this info.']\n"
        "sys.stdout.buffer.write('\\r\\n'.join(lines).encode('utf-8'))\n";
    std::string expected;
    // The script holds quotes, brackets and line breaks, so it must be quoted for the shell. If
    // the command fails the test ends here instead of comparing with an empty text.
    ASSERT_EQ(platform::testing::RunCommand(
                  std::string(SONVARA_PYTHON) + " -c " + platform::testing::ShellQuoted(script), expected),
              0);
    // Python's join puts breaks only between lines, so the help must not end with one.
    EXPECT_EQ(platform::ToUtf8(RevoraraduzoHelpText()), expected);
}

}  // namespace
