// The RTF builder against the exact pieces, escaping, and whole documents read by unrtf.

#include "RichTextDocument.h"

#include "result-views/RichTextAssistent.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

namespace {

// Passes the length explicitly, so the conversion does not depend on a terminating null.
std::string Narrow(const CString& text) {
    return platform::WideToUtf8(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

// Compares complete strings, so a changed space or control word in the builder fails here. A fresh
// builder stands at step 3, which gives the sizes 20, 30 and 16 and the tab unit 100.
TEST(RichTextAssistent, HeaderAndPiecesAreTheExactStrings) {
    CRichTextAssistent builder;
    EXPECT_EQ(
        CString(
            L"{\\rtf1\\ansi\n"
            L"{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 Tahoma;}"
            L"{\\f2\\fswiss\\fcharset0\\fprq2 Arial;}{\\f3\\fmodern\\fcharset0\\fprq1 Courier New;}"
            L"{\\f4\\fmodern\\fcharset0\\fprq1 Lucida Console;}{\\f5\\froman\\fcharset2\\fprq2 Symbol;}}\\deff11\n"
            L"{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red110\\green110\\blue110;"
            L"\\red192\\green192\\blue192;\\red0\\green180\\blue0;\\red0\\green255\\blue0;\\red192\\green192\\blue0;"
            L"\\red255\\green255\\blue0;\\red240\\green128\\blue0;\\red255\\green180\\blue64;\\red210\\green0\\blue0;"
            L"\\red255\\green0\\blue0;\\red200\\green0\\blue128;\\red255\\green0\\blue200;\\red0\\green0\\blue160;"
            L"\\red100\\green100\\blue255;}\n"
            L"{\\stylesheet{\\s0\\fs20\\snext0 Normal;}{\\s1\\ql\\sa60\\keepn\\f2\\b\\fs30 \\sbasedon0\\snext0 "
            L"heading;}}"
            L"\\tx800\\tx2100\\tx5000\\tx7200\\tx9000\n"),
        builder.RtfHeader());
    EXPECT_EQ(CString(L"\n\\par}\n"), builder.RtfFooter());
    // The column titles come from the library's string resources; the test expects the English
    // ones.
    EXPECT_EQ(CString(L"{\\s0\\cf3\\fs16\\f1 Code\\tab Description\\tab\\tab   Value / Limit [Avg.] {\\i "
                      L"Pos.}\\tab\\tab Specification}\\line\n"),
              builder.TableHeader());
    EXPECT_EQ(CString(L"{\\s1\\sb0\\f1\\b\\fs30 Ergebnis}\\par\n"), builder.FormatHeadline(L"Ergebnis"));
    // Each of the first three texts is filled to ten characters, here one letter and nine spaces;
    // the last one is not padded.
    EXPECT_EQ(CString(L"{\\s1\\sb0\\f1\\b\\fs30 A         \\tab B         \\tab C         \\tab Rest}\\par\n"),
              builder.FormatTabbedHeadline(L"A", L"B", L"C", L"Rest"));
    // Unlike the headline, this piece ends in \par without a line feed.
    EXPECT_EQ(CString(L"{\\f1\\b\\fs30\\highlight6\\tab\\tab i.O.\\tab\\tab\\tab}\\par"),
              builder.FormatResultMessage(L"i.O.", 6));
    EXPECT_EQ(CString(L"{\\f1\\b\\fs20\\highlight12\\tab Hochlauf\\tab\\tab\\tab\\tab}\\line\n"),
              builder.FormatModeHeadline(L"Hochlauf", 12));
    // The widths include the leading blanks: 11.0 in five places is " 11.0", and 0.25 in five
    // places is " 0.25".
    EXPECT_EQ(CString(L" 12.50 /  20.00 {\\fs16 [ 11.0]} {\\i  0.25}"),
              builder.FormatValues(12.5f, 20.0f, 11.0f, 0.25f));
    // One shared result per operation.
    const CString& first = builder.FormatHeadline(L"eins");
    CRichTextAssistent other;
    other.FormatHeadline(L"zwei");
    // `first` is a reference to the shared string, so it shows the text formatted last, even
    // though another builder did it.
    EXPECT_EQ(CString(L"{\\s1\\sb0\\f1\\b\\fs30 zwei}\\par\n"), first);
}

// Checks that one size change reaches everything derived from it: the getters, the headline, the
// table header and the tab stops at the end of the RTF header.
TEST(RichTextAssistent, SizeStepsSetSizesAndTabs) {
    struct Case {
        int step, base, headline, small, unit;
    };
    // Steps 0 and 9 lie outside the range: they take the sizes of step 3, while `Schriftgroesse`
    // still returns 0 and 9.
    for (const Case& c :
         {Case{1, 13, 24, 10, 70}, Case{2, 16, 27, 13, 85}, Case{3, 20, 30, 16, 100}, Case{4, 25, 34, 18, 125},
          Case{5, 30, 40, 20, 150}, Case{0, 20, 30, 16, 100}, Case{9, 20, 30, 16, 100}}) {
        CRichTextAssistent builder;
        builder.SchriftgroesseSetzen(c.step);
        EXPECT_EQ(c.step, builder.Schriftgroesse());
        EXPECT_EQ(c.base, builder.BaseFontsize());
        const std::array<int, 6> tabs{8 * c.unit, 21 * c.unit, 50 * c.unit, 72 * c.unit, 90 * c.unit, 120 * c.unit};
        EXPECT_EQ(tabs, builder.TabStops()) << c.step;
        CString fs;
        fs.Format(L"{\\s1\\sb0\\f1\\b\\fs%d x}\\par\n", c.headline);
        EXPECT_EQ(fs, builder.FormatHeadline(L"x"));
        // Looks for the small size together with the font switch that follows it, so another size
        // in the line cannot match by chance.
        EXPECT_NE(-1, builder.TableHeader().Find(CString(L"\\fs") + std::to_wstring(c.small).c_str() + L"\\f1"));
        CString tx;
        tx.Format(L"\\tx%d\\tx%d\\tx%d\\tx%d\\tx%d\n", tabs[0], tabs[1], tabs[2], tabs[3], tabs[4]);
        // Compares only the tail of the header, as long as the expected tab line; the sixth tab
        // stop is not part of it.
        EXPECT_EQ(builder.RtfHeader().Right(tx.GetLength()), tx);
    }
}

TEST(RichTextAssistent, TextsAreEscaped) {
    struct Case {
        const wchar_t* text;
        const wchar_t* rtf;
    };
    // One case for each way through `Escape`: RTF signs, a Windows-1252 letter, the euro sign at
    // 0x80, a character outside the code page, and one above 0x7FFF. U+FFFD is 65533, which as a
    // signed 16-bit number is 65533 - 65536 = -3. The percent sign must come through unchanged.
    for (const Case& c :
         {Case{L"a\\b{c}d", L"a\\\\b\\{c\\}d"}, Case{L"M\u00fcller", L"M\\'fcller"}, Case{L"\u20ac", L"\\'80"},
          Case{L"\u03a9", L"\\u937?"}, Case{L"\ufffd", L"\\u-3?"}, Case{L"plain 5% text", L"plain 5% text"}})
        EXPECT_EQ(CString(c.rtf), CRichTextAssistent::Escape(c.text)) << CString(c.text).GetString();
    CRichTextAssistent builder;
    // A text made of RTF syntax must not close the group or start a paragraph: each brace and
    // backslash gets its own backslash, while the closing brace of the piece stays bare.
    EXPECT_EQ(CString(L"{\\s1\\sb0\\f1\\b\\fs30 \\}\\\\par\\\\b\\{}\\par\n"), builder.FormatHeadline(L"}\\par\\b{"));
}

// Checks with an independent reader that the pieces form a valid document, which string comparison
// alone cannot show. It needs unrtf and python3 on the path; their absence shows up as missing
// texts, because unrtf's error output is discarded.
TEST(RichTextAssistent, UnrtfReadsWholeDocumentsBack) {
    CRichTextAssistent builder;
    const CString doc = Dokument(builder, L"a\\b{c}d \u00fc\u03a9");
    platform::testing::TempFolder temp;
    const std::string path = (temp / "report.rtf").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << Narrow(doc);  // pure ASCII: every other character is escaped
    }
    // Stops at the first character that was left unescaped and prints its position, before the
    // external tools run.
    for (int i = 0; i < doc.GetLength(); ++i)
        ASSERT_LT(doc[i], 0x80) << i;
    // unrtf's HTML names every character it read; Python turns the names back into text.
    const std::string text = platform::testing::CommandOutput(
        "unrtf --html '" + path +
        "' 2>/dev/null | python3 -c \"import html, re, sys; "
        "print(html.unescape(re.sub('<[^>]*>', '', sys.stdin.read())).replace('\\xa0', ' '))\"");
    // The expected texts are UTF-8 bytes. One literal is split before "fung" because a hexadecimal
    // escape takes every hex digit that follows, and the "f" would otherwise join \xbc.
    for (const char* expected : {"Getriebe 4711", "Hochlauf", "12.50 /", "20.00", "[ 11.0]", "Description",
                                 "Specification", "a\\b{c}d \xc3\xbc\xce\xa9",
                                 "Pr\xc3\xbc"
                                 "fung i.O."})
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
}

}  // namespace
