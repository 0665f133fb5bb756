#include "file-services/ExcelFileHelper.h"

#include "TestFolder.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>

namespace {

// Sets LC_ALL for the helpers made while it lives (they take the user's locale from it).
class UserLocale {
public:
    explicit UserLocale(const char* name) {
        if (const char* old = std::getenv("LC_ALL"))
            m_saved = old;
        setenv("LC_ALL", name, 1);
    }
    ~UserLocale() {
        if (m_saved)
            setenv("LC_ALL", m_saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> m_saved;
};

bool LocaleExists(const char* name) {
    locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr)
        return false;
    freelocale(locale);
    return true;
}

// Writes cells through a helper into a UTF-8 file and returns the file's text after its mark.
template <typename Body>
std::string Written(const TestFolder& folder, Body body) {
    const CString path = folder / L"cells.htm";
    {
        CUnicodeFile file;
        EXPECT_TRUE(file.CreateForWrite(path, false));
        CExcelFileHelper helper(file);
        body(helper);
        file.Close();
    }
    return ReadText(path).substr(3);
}

}  // namespace

TEST(ExcelFileHelper, NumberCellsCarryValueAndDisplay) {
    TestFolder folder;
    UserLocale locale("C");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCellInt(-7); }),
              "<td align=right x:num=\"-7\">-7</td>");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(1234.5f); }),
              "<td align=right x:num=\"1234.500000\">1234.5</td>");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(0.25f, L"bgcolor=#00FF00"); }),
              "<td align=right x:num=\"0.250000\" bgcolor=#00FF00>0.25</td>");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(1.5e7f); }),
              "<td align=right x:num=\"15000000.000000\">1.5e+07</td>");
}

TEST(ExcelFileHelper, DisplayFollowsTheUsersLocale) {
    if (!LocaleExists("de_DE.UTF-8"))
        GTEST_SKIP() << "the German locale is not installed (scripts/install-deps.sh makes it)";
    TestFolder folder;
    UserLocale locale("de_DE.UTF-8");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(1234.5f); }),
              "<td align=right x:num=\"1234.500000\">1234,5</td>");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCellInt(-7); }),
              "<td align=right x:num=\"-7\">-7</td>");
}

TEST(ExcelFileHelper, TextCellsAreEscapedAndAttributesKept) {
    TestFolder folder;
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(L"abc", nullptr); }), "<td>abc</td>");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(L"abc", L"bgcolor=#FF0000"); }),
              "<td bgcolor=#FF0000>abc</td>");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(L"a<b & \"c\"", nullptr); }),
              "<td>a&lt;b &amp; &quot;c&quot;</td>");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(L"\u00C4rger \u20AC", L""); }),
              "<td >\xC3\x84rger \xE2\x82\xAC</td>");
}

TEST(ExcelFileHelper, HexColorCodeIsRedGreenBlue) {
    CUnicodeFile file;
    CExcelFileHelper helper(file);
    EXPECT_STREQ(helper.HexColorCode(0x0080FF), L"#FF8000");
    EXPECT_STREQ(helper.HexColorCode(0), L"#000000");
    EXPECT_STREQ(helper.HexColorCode(0xFFABCDEF), L"#EFCDAB");
}

TEST(ExcelFileHelper, DocumentPiecesAreWrittenExactly) {
    TestFolder folder;
    const CString path = folder / L"doc.htm";
    CUnicodeFile file;
    CExcelFileHelper helper(file);
    ASSERT_TRUE(helper.CreateExcelFile(path, L"Results", L"Sheet1"));
    helper.WriteChapterHeader(L"Part", 2);
    helper.WriteHtmlTag(L"p", L"note");
    helper.WriteTableStart();
    helper.WriteTableEnd();
    helper.CloseExcelFile();

    const std::string expected =
        "\xEF\xBB\xBF"
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
        "xmlns=\"http://www.w3.org/TR/REC-html40\">\r\n"
        "\r\n"
        "<head>\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\n"
        "<meta name=ProgId content=Excel.Sheet>\n<meta name=Generator content=\"Microsoft Excel 9\">\n"
        "<!--[if gte mso 9]><xml>\n <x:ExcelWorkbook>\n  <x:ExcelWorksheets>\n   <x:ExcelWorksheet>\n"
        "    <x:Name>Sheet1</x:Name>\n    <x:WorksheetOptions>\n     <x:DefaultColWidth>10</x:DefaultColWidth>\n"
        "    </x:WorksheetOptions>\n   </x:ExcelWorksheet>\n  </x:ExcelWorksheets>\n </x:ExcelWorkbook>\n"
        "</xml><![endif]-->\r\n"
        "<title>Sheet1</title>\n</head>\r\n"
        "\r\n"
        "<body>\n\n<h1>Results</h1>\r\n"
        "\r\n"
        "\r\n<h2>Part</h2>\r\n\r\n"
        "<p>note</p>\r\n"
        "<table x:str border=0 cellpadding=0 cellspacing=0 width=240 "
        "style='border-collapse:collapse;table-layout:fixed;width:180pt'>\r\n"
        "</table>\r\n\r\n"
        "\r\n</body>\r\n</html>\r\n";
    EXPECT_EQ(ReadText(path), expected);
}

TEST(ExcelFileHelper, SheetNameDefaultsToTheHeadingAndCreationFailureIsShown) {
    TestFolder folder;
    {
        CUnicodeFile file;
        CExcelFileHelper helper(file);
        ASSERT_TRUE(helper.CreateExcelFile(folder / L"a.htm", L"Only heading", nullptr));
        file.Close();
    }
    const std::string text = ReadText(folder / L"a.htm");
    EXPECT_NE(text.find("<x:Name>Only heading</x:Name>"), std::string::npos);
    EXPECT_NE(text.find("<title>Only heading</title>"), std::string::npos);

    int shown = 0;
    auto previous = platform::SetMessageBoxHook([&](const CString&, const CString&, UINT) {
        ++shown;
        return IDOK;
    });
    CUnicodeFile file;
    CExcelFileHelper helper(file);
    EXPECT_FALSE(helper.CreateExcelFile(folder / L"missing/a.htm", L"x", nullptr));
    EXPECT_EQ(shown, 1);
    platform::SetMessageBoxHook(previous);
}

TEST(ExcelFileHelper, PythonParsesTheTableWithItsCellsAndColours) {
    TestFolder folder;
    UserLocale locale("C");
    const CString path = folder / L"table.htm";
    {
        CUnicodeFile file;
        CExcelFileHelper helper(file);
        ASSERT_TRUE(helper.CreateExcelFile(path, L"Noise <dB> & levels", L"Run \"7\""));
        helper.WriteChapterHeader(L"Gear 1 < Gear 2", 2);
        helper.WriteTableStart();
        helper.WriteLine(L"<tr>");
        helper.WriteTableCell(L"Channel", nullptr);
        helper.WriteTableCell(L"Level", nullptr);
        helper.WriteTableCell(L"Count", nullptr);
        helper.WriteLine(L"</tr>");
        helper.WriteLine(L"<tr>");
        CString red;
        red.Format(L"bgcolor=%s", helper.HexColorCode(0x0000FF));
        helper.WriteTableCell(L"Mic <front> & rear", red);
        CString green;
        green.Format(L"bgcolor=%s", helper.HexColorCode(0x00FF00));
        helper.WriteTableCell(61.25f, green);
        helper.WriteTableCellInt(12);
        helper.WriteLine(L"</tr>");
        helper.WriteLine(L"<tr>");
        helper.WriteTableCell(L"\u00D6l \u20AC", nullptr);
        helper.WriteTableCell(-3.5f);
        helper.WriteTableCellInt(-7);
        helper.WriteLine(L"</tr>");
        helper.WriteTableEnd();
        helper.CloseExcelFile();
    }

    // Python's parser lists each heading, then each row of cells as text|bgcolor|x:num.
    const char script[] = R"(
import sys, html.parser
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out, self.cell, self.attrs, self.heading, self.tables = [], None, {}, None, 0
    def handle_starttag(self, tag, attrs):
        if tag == 'table': self.tables += 1
        if tag == 'tr': self.out.append('row')
        if tag == 'td': self.cell, self.attrs = '', dict(attrs)
        if tag in ('h1', 'h2', 'title'): self.heading = ''
    def handle_endtag(self, tag):
        if tag == 'td':
            self.out.append('cell ' + self.cell + '|' + (self.attrs.get('bgcolor') or '') + '|' + (self.attrs.get('x:num') or ''))
            self.cell = None
        if tag in ('h1', 'h2', 'title'):
            self.out.append(tag + ' ' + self.heading); self.heading = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
        if self.heading is not None: self.heading += data
p = P()
p.feed(open(sys.argv[1], encoding='utf-8-sig').read())
p.close()
print('tables', p.tables)
print('\n'.join(p.out))
)";
    std::string output;
    ASSERT_EQ(RunPython(script, {platform::ToUtf8(path)}, output), 0) << output;
    EXPECT_EQ(output, "tables 1\n"
                      "title Run \"7\"\n"
                      "h1 Noise <dB> & levels\n"
                      "h2 Gear 1 < Gear 2\n"
                      "row\n"
                      "cell Channel||\n"
                      "cell Level||\n"
                      "cell Count||\n"
                      "row\n"
                      "cell Mic <front> & rear|#FF0000|\n"
                      "cell 61.25|#00FF00|61.250000\n"
                      "cell 12||12\n"
                      "row\n"
                      "cell \xC3\x96l \xE2\x82\xAC||\n"
                      "cell -3.5||-3.500000\n"
                      "cell -7||-7\n");
}

TEST(ExcelFileHelper, SaveDialogGetsTheProposalAndItsDefaults) {
    ResourceLanguage english(LANG_ENGLISH);
    platform::SaveFileRequest seen;
    bool answer = true;
    auto previous = platform::SetSaveFileHook([&](const platform::SaveFileRequest& request, CString& path) {
        seen = request;
        if (answer)
            path = L"/chosen/file.htm";
        return answer;
    });

    CString path = L"unchanged";
    EXPECT_TRUE(CExcelFileHelper::AskForHtmlFilename(path, L"a:b", nullptr, nullptr));
    EXPECT_EQ(path, CString(L"/chosen/file.htm"));
    EXPECT_EQ(seen.fileName, CString(L"a-b"));
    EXPECT_EQ(seen.filter, CString(L"Excel/Html files|*.htm|Alle files|*.*||"));
    EXPECT_EQ(seen.title, CString(L"Save Excel/Html file as"));
    EXPECT_EQ(seen.initialFolder, CString(L"C:\\tmp"));
    EXPECT_TRUE(seen.defaultExtension.IsEmpty());
    EXPECT_EQ(seen.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN));

    answer = false;
    path = L"unchanged";
    EXPECT_FALSE(CExcelFileHelper::AskForHtmlFilename(path, L"", L"My title", L"/data"));
    EXPECT_EQ(path, CString(L"unchanged"));
    EXPECT_EQ(seen.fileName, CString(L"Export.htm"));
    EXPECT_EQ(seen.title, CString(L"My title"));
    EXPECT_EQ(seen.initialFolder, CString(L"/data"));

    ResourceLanguage german(LANG_GERMAN);
    EXPECT_FALSE(CExcelFileHelper::AskForHtmlFilename(path, nullptr, nullptr, nullptr));
    EXPECT_EQ(seen.filter, CString(L"Excel/Html-Dateien|*.htm|Alle Dateien|*.*||"));
    EXPECT_EQ(seen.title, CString(L"Excel/Html-Datei speichern unter"));

    platform::SetSaveFileHook(previous);
}

TEST(ExcelFileHelper, SaveDialogKeepsTheProgramsLocaleAndValuesStayNeutral) {
    // A dialog may switch the run time's number format: it is C again after it, and the helper
    // writes its values with a point whatever the process's locale is.
    if (!LocaleExists("de_DE.UTF-8"))
        GTEST_SKIP() << "the German locale is not installed (scripts/install-deps.sh makes it)";
    auto previous = platform::SetSaveFileHook([](const platform::SaveFileRequest&, CString&) {
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        return false;
    });
    CString path;
    CExcelFileHelper::AskForHtmlFilename(path, nullptr, nullptr, nullptr);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    TestFolder folder;
    UserLocale locale("C");
    EXPECT_EQ(Written(folder, [](CExcelFileHelper& h) { h.WriteTableCell(0.25f); }),
              "<td align=right x:num=\"0.250000\">0.25</td>");
    platform::SetSaveFileHook(previous);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ExcelFileHelper, SaveDialogSetsTheNumberFormatBackToCChosenOrCancelled) {
    if (!LocaleExists("de_DE.UTF-8"))
        GTEST_SKIP() << "the German locale is not installed (scripts/install-deps.sh makes it)";
    for (bool choose : {true, false}) {
        auto previous = platform::SetSaveFileHook([choose](const platform::SaveFileRequest&, CString& path) {
            path = L"/data/report.htm";
            return choose;
        });
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        CString path(L"unchanged");
        EXPECT_EQ(CExcelFileHelper::AskForHtmlFilename(path, nullptr, nullptr, nullptr), choose);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << choose;
        EXPECT_EQ(path, CString(choose ? L"/data/report.htm" : L"unchanged"));
        platform::SetSaveFileHook(previous);
        std::setlocale(LC_NUMERIC, "C");
    }
}
