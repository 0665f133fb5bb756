/*
 * Checks CUnicodeFile in both directions: bytes laid down by the helpers are read through the
 * class, and text written through it is compared byte by byte or read back. Codings are Windows
 * code page numbers: 65001 is UTF-8, 1200 is UTF-16 with the low byte first, and 1252 stands for
 * files without a mark. Python serves as an independent partner that writes and checks the same
 * forms. A written file has to be closed before a test looks at it, because only then does it take
 * its target's place.
 */
#include "file-services/UnicodeFile.h"

#include "TestFolder.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// Puts the low byte first, so U+20AC becomes AC 20. Units are not checked, which lets a test write
// half a surrogate pair on purpose.
Bytes Utf16(const std::u16string& text) {
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

// The first part is taken by value, so the constant marks can be passed without being changed.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// All lines of a file read through the CString form.
std::vector<CString> ReadAllLines(const CString& path, unsigned int* coding = nullptr) {
    CUnicodeFile file;
    std::vector<CString> lines;
    if (!file.OpenForRead(path, false)) {
        // ASSERT macros need a function without a result. This one records the failure and returns
        // no lines.
        ADD_FAILURE() << "cannot open " << platform::ToUtf8(path);
        return lines;
    }
    // Asked after opening, since OpenForRead sets the coding from the mark.
    if (coding != nullptr)
        *coding = file.Coding();
    CString line;
    while (file.ReadNextLine(line))
        lines.push_back(line);
    return lines;
}

// Builds expected lines from literals, so that whole vectors can be compared at once.
std::vector<CString> Lines(std::initializer_list<const wchar_t*> texts) {
    std::vector<CString> lines;
    for (const wchar_t* text : texts)
        lines.push_back(text);
    return lines;
}

const Bytes kUtf8Mark = {0xEF, 0xBB, 0xBF};
const Bytes kUtf16Mark = {0xFF, 0xFE};

}  // namespace

TEST(UnicodeFile, ByteOrderMarkChoosesTheCoding) {
    // FF FE alone means UTF-16, but FF FE 00 00 falls back to 1252 from position 0. FF FE 00 4E
    // differs only in the fourth byte and stays 1200, so both bytes behind the mark must be
    // examined.
    struct Case {
        const char* name;
        Bytes bytes;
        unsigned int coding;
        // Where reading starts: behind an accepted mark, or at 0 when the first bytes are ordinary
        // content.
        ULONGLONG position;
    } cases[] = {
        {"utf-8 mark", {0xEF, 0xBB, 0xBF, 'a'}, 65001, 3},
        {"utf-16 mark", {0xFF, 0xFE, 0x41, 0x00}, 1200, 2},
        {"utf-16 mark alone", {0xFF, 0xFE}, 1200, 2},
        {"utf-32 mark", {0xFF, 0xFE, 0x00, 0x00}, 1252, 0},
        // A first character whose low byte is zero (U+4E00, U+6100) is no utf-32 mark.
        {"utf-16 mark, then U+4E00", {0xFF, 0xFE, 0x00, 0x4E}, 1200, 2},
        {"utf-16 mark, then U+6100 and more", {0xFF, 0xFE, 0x00, 0x61, 0x00, 0xD8}, 1200, 2},
        {"no mark", {'a', 'b'}, 1252, 0},
        {"empty", {}, 1252, 0},
        {"half a utf-8 mark", {0xEF, 0xBB}, 1252, 0},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = folder / L"bom.txt";
        WriteBytes(path, c.bytes);
        // The file starts with 1200, so a result of 1252 must come from the detection and not from
        // the constructor.
        CUnicodeFile file(1200);
        ASSERT_TRUE(file.OpenForRead(path, false));
        EXPECT_EQ(file.Coding(), c.coding);
        EXPECT_EQ(file.GetPosition(), c.position);
        // A second detection gives the same answer from any position.
        file.SeekToEnd();
        EXPECT_EQ(file.ReadBOM(), c.coding);
        EXPECT_EQ(file.GetPosition(), c.position);
    }
}

// Files written in lines (exports, seas) replace their target only when closed. Version 2 is
// 4000 lines, over 64 KB.
TEST(UnicodeFile, WrittenFilesReplaceTheirTargetSafely) {
    const auto write = [](const std::string& path, int version) {
        CUnicodeFile file(CUnicodeFile::CodingUtf16);
        if (!file.CreateForWrite(platform::FromNativePath(path), false))
            return false;
        try {
            // A line is 10 letters with CR LF, 24 bytes in UTF-16, so 4000 lines make 96,000
            // bytes. The letter depends on the version, which keeps old and new content apart.
            for (int i = 0; i < (version == 2 ? 4000 : 2); ++i)
                file.WriteLine(std::wstring(10, static_cast<wchar_t>(L'a' + version)).c_str());
            // Close stands inside the try because the target is replaced here, and a failure of
            // that step has to become false as well.
            file.Close();
            return true;
        } catch (CFileException* error) {
            // MFC exceptions are thrown as pointers and released with Delete.
            error->Delete();
            return false;
        }
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "export.htm"), "");
}

TEST(UnicodeFile, AFileDroppedBeforeItIsClosedLeavesTheOldOne) {
    TestFolder folder;
    const CString path = folder / L"kept.txt";
    {
        CUnicodeFile file;
        ASSERT_TRUE(file.CreateForWrite(path, false));
        file.WriteLine(L"old");
        file.Close();
    }
    {
        CUnicodeFile file;
        ASSERT_TRUE(file.CreateForWrite(path, false));
        // The block ends without Close, so the destructor has to drop this text instead of putting
        // it in place.
        file.WriteLine(L"new, but never closed");
    }
    CUnicodeFile reader;
    ASSERT_TRUE(reader.OpenForRead(path, false));
    CString line;
    ASSERT_TRUE(reader.ReadNextLine(line));
    EXPECT_EQ(line, L"old");
}

TEST(UnicodeFile, EmptyFileEndsAtOnce) {
    TestFolder folder;
    WriteBytes(folder / L"empty.txt", {});
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenForRead(folder / L"empty.txt", false));
    EXPECT_EQ(file.Coding(), 1252u);
    // Filled beforehand to show that the call at the end of the file empties the line as well as
    // returning false.
    CString line = L"untouched";
    EXPECT_FALSE(file.ReadNextLine(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST(UnicodeFile, EveryKindOfLineEndInEveryCoding) {
    // Two different end characters in a row make one line end, two equal ones make two. CR LF CR
    // is a single end too, unless another LF follows: CR LF CR LF is two. An end at the close of
    // the file doesn't open a further empty line.
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<CString> lines;
    } cases[] = {
        {"CR LF", u"a\r\nb", Lines({L"a", L"b"})},
        {"LF CR", u"a\n\rb", Lines({L"a", L"b"})},
        {"CR CR", u"a\r\rb", Lines({L"a", L"", L"b"})},
        {"CR LF CR", u"a\r\n\rb", Lines({L"a", L"b"})},
        {"CR LF CR LF", u"a\r\n\r\nb", Lines({L"a", L"", L"b"})},
        {"LF LF", u"a\n\nb\n", Lines({L"a", L"", L"b"})},
        {"final CR", u"a\r", Lines({L"a"})},
        {"only line ends", u"\r\n\r\n", Lines({L"", L""})},
    };
    TestFolder folder;
    const CString path = folder / L"lines.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, Concat(kUtf16Mark, Utf16(c.text)));
        EXPECT_EQ(ReadAllLines(path), c.lines) << "utf-16";
        // The texts are plain ASCII, so each unit fits into one byte and the same bytes serve for
        // UTF-8 and 1252.
        const std::string narrow(c.text.begin(), c.text.end());
        WriteBytes(path, Concat(kUtf8Mark, Bytes(narrow.begin(), narrow.end())));
        EXPECT_EQ(ReadAllLines(path), c.lines) << "utf-8";
        // No mark is written here, which makes the reader choose 1252.
        WriteText(path, narrow);
        EXPECT_EQ(ReadAllLines(path), c.lines) << "1252";
    }
}

TEST(UnicodeFile, LongLinesAreCutAndTheMarkStays) {
    TestFolder folder;
    const CString path = folder / L"long.txt";
    for (const unsigned int coding : {1200u, 65001u, 1252u}) {
        SCOPED_TRACE(coding);
        {
            CUnicodeFile writer(coding);
            ASSERT_TRUE(writer.CreateForWrite(path, false));
            writer.WriteLine(L"abcdef");
            writer.WriteLine(L"gh");
            writer.Close();
        }
        CUnicodeFile reader;
        ASSERT_TRUE(reader.OpenForRead(path, false));
        // Room for three characters and the terminating zero, so "abcdef" takes two calls.
        wchar_t buffer[4];
        ASSERT_TRUE(reader.ReadNextLine(buffer, 4));
        EXPECT_STREQ(buffer, L"abc");
        EXPECT_TRUE(reader.LineOverflow());
        ASSERT_TRUE(reader.ReadNextLine(buffer, 4));
        // The line end directly behind "def" goes with this piece; otherwise an empty line would
        // come before "gh".
        EXPECT_STREQ(buffer, L"def");
        ASSERT_TRUE(reader.ReadNextLine(buffer, 4));
        EXPECT_STREQ(buffer, L"gh");
        // "gh" fits, yet the mark is still set: it tells that some line was cut since opening, not
        // that the last one was.
        EXPECT_TRUE(reader.LineOverflow());
        EXPECT_FALSE(reader.ReadNextLine(buffer, 4));
    }
}

TEST(UnicodeFile, ShortLinesLeaveTheOverflowMarkClear) {
    TestFolder folder;
    WriteBytes(folder / L"a.txt", Concat(kUtf16Mark, Utf16(u"abc\r\n")));
    CUnicodeFile reader;
    ASSERT_TRUE(reader.OpenForRead(folder / L"a.txt", false));
    wchar_t buffer[4];
    // "abc" fills the buffer exactly and its line end comes next, so nothing was cut.
    ASSERT_TRUE(reader.ReadNextLine(buffer, 4));
    EXPECT_STREQ(buffer, L"abc");
    EXPECT_FALSE(reader.LineOverflow());
}

TEST(UnicodeFile, Utf8AndSurrogatePairsBecomeWholeCharacters) {
    TestFolder folder;
    // C3 A9 is U+00E9, and F0 9F 98 80 is U+1F600. The second line has no line end and is still
    // returned.
    WriteBytes(folder / L"u8.txt", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9, '\r', '\n', 0xF0, 0x9F, 0x98, 0x80});
    EXPECT_EQ(ReadAllLines(folder / L"u8.txt"), Lines({L"\u00E9", L"\U0001F600"}));

    // A pair, a lone high surrogate before a plain unit, and an odd trailing byte.
    Bytes utf16 = Concat(kUtf16Mark, Utf16(u"\U0001F600x\xD800y"));
    // Half a unit at the end of the file, which the reader leaves out. The lone D800 becomes
    // U+FFFD and the y behind it survives.
    utf16.push_back(0x41);
    WriteBytes(folder / L"u16.txt", utf16);
    EXPECT_EQ(ReadAllLines(folder / L"u16.txt"), Lines({L"\U0001F600x\uFFFDy"}));

    // A pair that does not fit is left whole for the next call.
    WriteBytes(folder / L"pair.txt", Concat(kUtf16Mark, Utf16(u"ab\U0001F600")));
    CUnicodeFile reader;
    ASSERT_TRUE(reader.OpenForRead(folder / L"pair.txt", false));
    wchar_t buffer[3];
    ASSERT_TRUE(reader.ReadNextLine(buffer, 3));
    EXPECT_STREQ(buffer, L"ab");
    ASSERT_TRUE(reader.ReadNextLine(buffer, 3));
    EXPECT_STREQ(buffer, L"\U0001F600");
}

TEST(UnicodeFile, WrittenBytesPerCoding) {
    struct Case {
        unsigned int coding;
        // The last character, U+00E9, shows the coding: C3 A9 in UTF-8, E9 00 in UTF-16 and E9 in
        // 1252, which also has no mark.
        Bytes expected;
    } cases[] = {
        {65001, {0xEF, 0xBB, 0xBF, 'x', '\r', '\n', 'x', '\r', '\n', '\r', '\n', 'x', '\n', 0xC3, 0xA9}},
        {1200, Concat(kUtf16Mark, Utf16(u"x\r\nx\r\n\r\nx\n\u00E9"))},
        {1252, {'x', '\r', '\n', 'x', '\r', '\n', '\r', '\n', 'x', '\n', 0xE9}},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coding);
        const CString path = folder / L"w.txt";
        {
            CUnicodeFile file(c.coding);
            ASSERT_TRUE(file.CreateForWrite(path, false));
            // WriteLine turns a closing LF into CR LF and doesn't add a second end, so "x\n" and
            // "x" give the same bytes. An empty text gives just CR LF.
            file.WriteLine(L"x\n");
            file.WriteLine(L"x");
            file.WriteLine(L"");
            // WriteText adds nothing and changes nothing: this LF stays a single LF in the
            // expected bytes.
            file.WriteText(L"x\n");
            file.WriteText(L"\u00E9");
            file.Close();
        }
        EXPECT_EQ(ReadBytes(path), c.expected);
    }
    CUnicodeFile defaultFile;
    EXPECT_EQ(defaultFile.Coding(), 65001u);
}

TEST(UnicodeFile, CreateTruncatesAnExistingFile) {
    TestFolder folder;
    const CString path = folder / L"t.txt";
    WriteText(path, "a much longer old content\r\n");
    CUnicodeFile file(1252);
    ASSERT_TRUE(file.CreateForWrite(path, false));
    file.WriteLine(L"new");
    file.Close();
    // The old text was longer, so remains of it would follow these five bytes if the file were
    // merely overwritten.
    EXPECT_EQ(ReadBytes(path), (Bytes{'n', 'e', 'w', '\r', '\n'}));
}

TEST(UnicodeFile, VeryLongUtf8LineIsStoredWhole) {
    TestFolder folder;
    const CString path = folder / L"long8.txt";
    // Characters of 4, 3 and 1 bytes take turns, so 10,000 characters become 26,668 bytes. A
    // conversion sized by characters would be too small for them.
    std::wstring line;
    for (int i = 0; i < 10000; ++i)
        line += i % 3 == 0 ? L'\U0001F600' : (i % 3 == 1 ? L'\u20AC' : static_cast<wchar_t>(L'a' + i % 26));
    {
        CUnicodeFile file;
        ASSERT_TRUE(file.CreateForWrite(path, false));
        file.WriteLine(line.c_str());
        file.Close();
    }
    const Bytes bytes = ReadBytes(path);
    const std::string expected = "\xEF\xBB\xBF" + platform::WideToUtf8(line) + "\r\n";
    // Compared inside EXPECT_TRUE, so a failure doesn't print both long strings.
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == expected);
}

TEST(UnicodeFile, VeryLongLineReadsBackInPieces) {
    TestFolder folder;
    const CString path = folder / L"long16.txt";
    std::wstring line;
    for (int i = 0; i < 20000; ++i)
        line += static_cast<wchar_t>(L'a' + i % 26);
    for (const unsigned int coding : {1200u, 65001u}) {
        {
            CUnicodeFile file(coding);
            ASSERT_TRUE(file.CreateForWrite(path, false));
            file.WriteLine(line.c_str());
            file.WriteLine(L"next");
            file.Close();
        }
        // The CString form also has a limit per call and returns the rest of a long line as
        // further lines.
        const std::vector<CString> lines = ReadAllLines(path);
        ASSERT_EQ(lines.size(), 4u) << coding;  // 8191 + 8191 + 3618 characters, then "next"
        EXPECT_EQ(lines[0].GetLength(), 8191);
        // Joined again, the pieces must give the whole line, with no character lost or doubled
        // where it was cut.
        CString joined = lines[0] + lines[1] + lines[2];
        EXPECT_TRUE(joined == CString(line.c_str())) << coding;
        EXPECT_EQ(lines[3], CString(L"next"));
    }
}

TEST(UnicodeFile, EightBitVariants) {
    TestFolder folder;
    const CString path = folder / L"narrow.txt";
    {
        CUnicodeFile file(1252);
        ASSERT_TRUE(file.CreateForWrite(path, false));
        // In 1252 the byte E9 is the character itself and is written unchanged, while the LF
        // becomes CR LF as in the wide form.
        file.WriteLine("caf\xE9\n");
        file.WriteLine("");
        file.WriteLine("abcdef");
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path),
              (Bytes{'c', 'a', 'f', 0xE9, '\r', '\n', '\r', '\n', 'a', 'b', 'c', 'd', 'e', 'f', '\r', '\n'}));

    CUnicodeFile reader;
    ASSERT_TRUE(reader.OpenForRead(path, false));
    // Four bytes and the terminating zero: "caf\xE9" just fits without a cut, and "abcdef" comes
    // as "abcd" and "ef".
    char buffer[5];
    ASSERT_TRUE(reader.ReadNextLine(buffer, 5));
    EXPECT_STREQ(buffer, "caf\xE9");
    EXPECT_FALSE(reader.LineOverflow());
    ASSERT_TRUE(reader.ReadNextLine(buffer, 5));
    EXPECT_STREQ(buffer, "");
    ASSERT_TRUE(reader.ReadNextLine(buffer, 5));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_TRUE(reader.LineOverflow());
    ASSERT_TRUE(reader.ReadNextLine(buffer, 5));
    EXPECT_STREQ(buffer, "ef");
    EXPECT_FALSE(reader.ReadNextLine(buffer, 5));
}

TEST(UnicodeFile, EightBitVariantsOnUtf16FilesUseUtf8) {
    TestFolder folder;
    const CString path = folder / L"wide.txt";
    {
        CUnicodeFile file(1200);
        ASSERT_TRUE(file.CreateForWrite(path, false));
        file.WriteLine("gr\xC3\xBC\xC3\x9F");  // "grüß" in UTF-8
        // The literal is split because a hexadecimal escape takes all hex digits that follow, and
        // 'a' and 'b' would become part of \xAC.
        file.WriteLine("\xE2\x82\xAC\xE2\x82\xAC"
                       "ab");
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path), Concat(kUtf16Mark, Utf16(u"gr\u00FC\u00DF\r\n\u20AC\u20ACab\r\n")));

    CUnicodeFile reader;
    ASSERT_TRUE(reader.OpenForRead(path, false));
    char buffer[8];
    // "gr" and two characters of two bytes each are 6 bytes in UTF-8, which fit into 8 with the
    // zero.
    ASSERT_TRUE(reader.ReadNextLine(buffer, 8));
    EXPECT_STREQ(buffer, "gr\xC3\xBC\xC3\x9F");
    // Two euro signs take 6 bytes: the 'a' and 'b' follow in the next piece.
    char small[7];
    // The limit counts UTF-8 bytes, not characters: 3 + 3 bytes and the zero fill the 7.
    ASSERT_TRUE(reader.ReadNextLine(small, 7));
    EXPECT_STREQ(small, "\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_TRUE(reader.LineOverflow());
    ASSERT_TRUE(reader.ReadNextLine(small, 7));
    EXPECT_STREQ(small, "ab");
    EXPECT_FALSE(reader.ReadNextLine(small, 7));
}

TEST(UnicodeFile, UnconvertibleCodingGivesEmptyLinesButKeepsLineEnds) {
    TestFolder folder;
    const CString path = folder / L"cp.txt";
    {
        // Code page 437 is one the class doesn't convert: the text is dropped and only the line
        // end reaches the file.
        CUnicodeFile file(437);
        ASSERT_TRUE(file.CreateForWrite(path, false));
        file.WriteLine(L"text");
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path), (Bytes{'\r', '\n'}));
    WriteText(path, "abc\r\n");
    CUnicodeFile reader;
    ASSERT_TRUE(reader.OpenForRead(path, false));
    // Set after opening, since OpenForRead has just chosen 1252 for a file without a mark.
    reader.SetCoding(437);
    CString line = L"x";
    // The call still succeeds because the line end was found, so line counts stay right even where
    // the text is lost.
    ASSERT_TRUE(reader.ReadNextLine(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST(UnicodeFile, OpenFailureReportsTheFileInAMessageBox) {
    TestFolder folder;
    std::vector<CString> shown;
    // The hook collects the texts instead of showing a box that would wait for a user. The earlier
    // hook is kept and put back at the end, because this one refers to local variables.
    auto previous = platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT type) {
        shown.push_back(text);
        EXPECT_EQ(type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        return IDOK;
    });
    // Fixes the language, since the expected message text is English.
    ResourceLanguage english(LANG_ENGLISH);

    CUnicodeFile file;
    const CString missing = folder / L"missing.sea";
    EXPECT_FALSE(file.OpenForRead(missing, false));
    // With false as second argument the failure is reported by the result alone; the two calls
    // below add one message each.
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(file.OpenForRead(missing, true));
    EXPECT_FALSE(file.CreateForWrite(folder / L"no/such/folder.txt", true));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], CString(L"Error when opening file ") + missing);
    EXPECT_EQ(shown[1], CString(L"Error when opening file ") + (folder / L"no/such/folder.txt"));

    platform::SetMessageBoxHook(previous);
}

TEST(UnicodeFile, ConversionBuffersServeManyThreads) {
    TestFolder folder;
    std::vector<std::thread> threads;
    // The threads share only this counter, so it has to be atomic; files and CUnicodeFile objects
    // belong to one thread each.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t]() {
            const CString path = folder / (L"thread" + std::to_wstring(t) + L".txt").c_str();
            // The umlauts take two bytes each in UTF-8, and the number differs per thread, so text
            // that strayed between threads would be noticed.
            const std::wstring text = L"Zeile \u00E4\u00F6\u00FC " + std::to_wstring(t);
            for (int round = 0; round < 50; ++round) {
                {
                    CUnicodeFile writer;
                    writer.CreateForWrite(path, false);
                    for (int i = 0; i < 20; ++i)
                        writer.WriteLine(text.c_str());
                    writer.Close();
                }
                CUnicodeFile reader;
                reader.OpenForRead(path, false);
                CString line;
                int count = 0;
                while (reader.ReadNextLine(line)) {
                    mismatches += line != CString(text.c_str()) ? 1 : 0;
                    ++count;
                }
                // Comparing lines alone would miss a file with too few of them, so the number is
                // checked as well.
                mismatches += count != 20 ? 1 : 0;
            }
        });
    }
    // The counter is final only after all threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// ---- Exchange with Python ------------------------------------------------------------------

namespace {

// Python checks a file against the expected lines: the mark, the coding, CR LF line ends.
const char kPythonCheck[] = R"(
import sys
path, encoding, mark, expected = sys.argv[1], sys.argv[2], bytes.fromhex(sys.argv[3]), sys.argv[4]
data = open(path, 'rb').read()
if not data.startswith(mark):
    print('mark', data[:4].hex()); sys.exit(1)
text = data[len(mark):].decode(encoding)
want = expected.replace('\n', '\r\n')
if text != want:
    print(repr(text), repr(want)); sys.exit(1)
)";

// Python writes the expected lines in the coding, with a mark and the given line end.
const char kPythonWrite[] = R"(
import sys
path, encoding, mark, expected, end = sys.argv[1], sys.argv[2], bytes.fromhex(sys.argv[3]), sys.argv[4], sys.argv[5]
end = {'crlf': '\r\n', 'lf': '\n', 'cr': '\r'}[end]
body = ''.join(line + end for line in expected.split('\n'))
open(path, 'wb').write(mark + body.encode(encoding))
)";

// One text in one coding, with the name Python uses for it and the mark as hex digits, which can
// be passed as an argument.
struct Exchange {
    unsigned int coding;
    const char* pythonEncoding;
    const char* markHex;
    std::wstring text;  // lines joined by LF
};

std::vector<Exchange> Exchanges() {
    // This text has only characters of code page 1252, with an empty line and a tab among them.
    // The other text adds Japanese, Cyrillic and a character beyond U+FFFF, which 1252 can't hold.
    const std::wstring latin = L"Gr\u00FC\u00DFe aus K\u00F6ln \u20AC 5,00\nzweite Zeile\n\nTab\there \u00BD";
    const std::wstring anyText = latin + L"\n\u65E5\u672C\u8A9E \U0001F600 \u0416";
    return {
        {65001, "utf-8", "efbbbf", anyText},
        {1200, "utf-16-le", "fffe", anyText},
        {1252, "cp1252", "", latin},
    };
}

std::vector<CString> SplitLines(const std::wstring& text) {
    std::vector<CString> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        // For the last line end is npos; substr then takes everything up to the end. Two LF in a
        // row give an empty line, and an empty text gives one empty line.
        lines.emplace_back(text.substr(start, end - start).c_str());
        if (end == std::wstring::npos)
            return lines;
        start = end + 1;
    }
}

}  // namespace

TEST(UnicodeFile, PythonReadsWhatEveryCodingWrites) {
    TestFolder folder;
    for (const Exchange& exchange : Exchanges()) {
        SCOPED_TRACE(exchange.pythonEncoding);
        const CString path = folder / L"to-python.txt";
        {
            CUnicodeFile file(exchange.coding);
            ASSERT_TRUE(file.CreateForWrite(path, false));
            for (const CString& line : SplitLines(exchange.text))
                file.WriteLine(line);
            file.Close();
        }
        std::string output;
        // WriteLine ends the last line too, while text has LF only between lines, so one more LF
        // is added to the expected text. The script turns each LF into CR LF before it compares.
        const int status = RunPython(kPythonCheck,
                                     {platform::ToUtf8(path), exchange.pythonEncoding, exchange.markHex,
                                      platform::WideToUtf8(exchange.text) + "\n"},
                                     output);
        EXPECT_EQ(status, 0) << output;
    }
}

TEST(UnicodeFile, ReadsWhatPythonWrites) {
    TestFolder folder;
    for (const Exchange& exchange : Exchanges()) {
        // The text has an empty line, which appears as LF LF or CR CR in the last two forms and
        // must not be taken for a single end.
        for (const char* end : {"crlf", "lf", "cr"}) {
            SCOPED_TRACE(std::string(exchange.pythonEncoding) + " " + end);
            const CString path = folder / L"from-python.txt";
            std::string output;
            ASSERT_EQ(RunPython(kPythonWrite,
                                {platform::ToUtf8(path), exchange.pythonEncoding, exchange.markHex,
                                 platform::WideToUtf8(exchange.text), end},
                                output),
                      0)
                << output;
            unsigned int coding = 0;
            // Python ends the last line as well, and the reader must not make an extra empty line
            // of that.
            EXPECT_EQ(ReadAllLines(path, &coding), SplitLines(exchange.text));
            EXPECT_EQ(coding, exchange.coding);
        }
    }
}

TEST(UnicodeFile, ReadsTheStoredPythonFixtures) {
    // Files made by testdata/make_unicode_fixtures.py.
    const char* root = std::getenv("SONVARA_TESTDATA");
    // Without the environment variable the folder is looked for in the working directory.
    const CString folder = root != nullptr ? platform::FromUtf8(root) : CString(L"testdata");
    const std::vector<CString> expected = Lines({L"Gr\u00FC\u00DFe \u20AC", L"", L"\u65E5\u672C \U0001F600", L"last"});
    // The 1252 file has its own third line, because the Japanese text of the others doesn't exist
    // in that code page.
    struct Case {
        const wchar_t* name;
        unsigned int coding;
        std::vector<CString> lines;
    } cases[] = {
        {L"utf8-bom.txt", 65001, expected},
        {L"utf16le-bom.txt", 1200, expected},
        {L"cp1252.txt", 1252, Lines({L"Gr\u00FC\u00DFe \u20AC", L"", L"caf\u00E9", L"last"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.name));
        unsigned int coding = 0;
        EXPECT_EQ(ReadAllLines(folder + L"/" + c.name, &coding), c.lines);
        EXPECT_EQ(coding, c.coding);
    }
}

namespace {

// Read requests of this process so far (the kernel's count).
long ReadRequests() {
    // Linux keeps these figures as pairs of name and number; syscr counts read calls. The result
    // is -1 where the file or the entry is missing.
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

// Lines of growing length whose line ends fall on every place of the 64 KiB read blocks: in
// UTF-16 each line is 2 (n + 2) bytes, so CR and LF are split between two blocks again and again.
std::u16string ManyLines(int count) {
    std::u16string text;
    for (int n = 0; n < count; ++n) {
        // A line is empty only when n is a multiple of 300, and so of 3. The line before it ends
        // in CR and its own end is CR LF, so LF CR, which the reader would join, doesn't occur.
        text.append(static_cast<size_t>(n % 300), static_cast<char16_t>(u'a' + n % 26));
        text += n % 3 == 0 ? u"\r\n" : n % 3 == 1 ? u"\n" : u"\r";
    }
    return text;
}

std::vector<CString> LinesOf(const std::u16string& text) {
    std::vector<CString> lines;
    std::u16string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // The expected lines are found without the class under test. Only CR LF is treated as a
        // pair, which is enough for the text of ManyLines.
        if (text[i] != u'\r' && text[i] != u'\n') {
            line += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines.push_back(CString(std::wstring(line.begin(), line.end()).c_str()));
        line.clear();
    }
    // Text behind the last line end would be dropped here; ManyLines closes each line, so nothing
    // is.
    return lines;
}

}  // namespace

// A file of about 1.6 MB is read in blocks, not one request per character.
TEST(UnicodeFile, LinesAreReadInBlocks) {
    TestFolder folder;
    const CString path = folder / L"many.txt";
    const std::u16string text = ManyLines(10000);
    WriteBytes(path, Concat(kUtf16Mark, Utf16(text)));
    const long before = ReadRequests();
    // A count of -1 would make the difference below meaningless, so the test stops here without
    // the kernel's figures.
    ASSERT_GE(before, 0);
    const std::vector<CString> lines = ReadAllLines(path);
    // The text has about 1.5 million units, or 3 MB, which is some 46 blocks of 64 KiB. The limit
    // of 200 leaves room for other reads, while one request per character would be over a million.
    EXPECT_LT(ReadRequests() - before, 200);
    EXPECT_EQ(lines, LinesOf(text));
}

// Lines across block edges in every coding, with line ends split between two blocks.
TEST(UnicodeFile, LinesAcrossBlockEdgesInEveryCoding) {
    TestFolder folder;
    const CString path = folder / L"edges.txt";
    // About 452,500 characters: 14 blocks in UTF-16 and 7 in the two other forms, so each form
    // crosses several edges.
    const std::u16string text = ManyLines(3000);
    const std::vector<CString> expected = LinesOf(text);
    WriteBytes(path, Concat(kUtf16Mark, Utf16(text)));
    EXPECT_EQ(ReadAllLines(path), expected) << "utf-16";
    const std::string narrow(text.begin(), text.end());
    WriteBytes(path, Concat(kUtf8Mark, Bytes(narrow.begin(), narrow.end())));
    EXPECT_EQ(ReadAllLines(path), expected) << "utf-8";
    WriteText(path, narrow);
    EXPECT_EQ(ReadAllLines(path), expected) << "1252";
}

// Position, seeking and raw reads count from what the line reader took, inside a block and
// beyond it.
TEST(UnicodeFile, PositionSeekAndReadFollowTheLineReader) {
    TestFolder folder;
    const CString path = folder / L"mixed.txt";
    std::string text;
    for (int n = 0; n < 20000; ++n)
        text += "line " + std::to_string(n) + "\r\n";
    WriteBytes(path, Concat(kUtf8Mark, Bytes(text.begin(), text.end())));
    CUnicodeFile file;
    ASSERT_TRUE(file.OpenForRead(path, false));
    // The mark has 3 bytes, and position 3 is the first character. Offsets found in text therefore
    // need 3 added.
    EXPECT_EQ(file.GetPosition(), 3u);
    CString line;
    ASSERT_TRUE(file.ReadNextLine(line));
    EXPECT_EQ(line, CString(L"line 0"));
    EXPECT_EQ(file.GetPosition(), 3u + 8u);

    // Back inside the block.
    EXPECT_EQ(file.Seek(3, CFile::begin), 3u);
    ASSERT_TRUE(file.ReadNextLine(line));
    EXPECT_EQ(line, CString(L"line 0"));
    // Raw bytes from where the reader stands.
    char raw[6] = {};
    EXPECT_EQ(file.Read(raw, 6), 6u);
    EXPECT_EQ(std::string(raw, 6), "line 1");
    EXPECT_EQ(file.GetPosition(), 3u + 8u + 6u);
    // The raw read stopped before CR LF, so the rest of that line is empty.
    ASSERT_TRUE(file.ReadNextLine(line));
    EXPECT_EQ(line, CString(L""));

    // Far beyond the block, relative to the reader's place, and from the end.
    const size_t far = text.find("line 15000");
    // A relative move has to start at the reader's place. Counted from the end of the fetched
    // block it would land too far on.
    EXPECT_EQ(file.Seek(static_cast<LONGLONG>(3 + far) - static_cast<LONGLONG>(file.GetPosition()), CFile::current),
              3u + far);
    ASSERT_TRUE(file.ReadNextLine(line));
    EXPECT_EQ(line, CString(L"line 15000"));
    // The last 9 bytes are "e 19999" and CR LF, so the line starts in the middle of a word.
    EXPECT_EQ(file.Seek(-9, CFile::end), 3u + text.size() - 9);
    ASSERT_TRUE(file.ReadNextLine(line));
    EXPECT_EQ(line, CString(L"e 19999"));
    EXPECT_FALSE(file.ReadNextLine(line));

    // A read larger than a block, from the middle of one.
    file.Seek(3 + 8, CFile::begin);
    ASSERT_TRUE(file.ReadNextLine(line));
    std::vector<char> rest(200000);
    const UINT got = file.Read(rest.data(), static_cast<UINT>(rest.size()));
    const size_t from = text.find("line 2\r\n");
    ASSERT_EQ(got, std::min(rest.size(), text.size() - from));
    EXPECT_EQ(std::string(rest.data(), got), text.substr(from, got));
    // The position must count both parts, the bytes from the block and those read beyond it.
    EXPECT_EQ(file.GetPosition(), 3u + from + got);
}
