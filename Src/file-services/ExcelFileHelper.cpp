/*
 * Streams an HTML document for a spreadsheet into the caller's CUnicodeFile, piece by piece in the
 * order of the calls. CreateExcelFile opens the file and writes the head, the table and cell
 * methods append to it, and CloseExcelFile ends the document; the caller has to keep this order. A
 * number passes through FormatNumber, which leaves its two texts in the shared buffers m_value and
 * m_display for the cell method to insert at once. AskForHtmlFilename is static and touches none
 * of this state.
 */
#include "file-services/ExcelFileHelper.h"

#include "platform/core/LibraryStrings.h"

#include "file-services/FileNames.h"
#include "file-services/ScrivelStrings.h"

#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"

#include <cwchar>
#include <locale.h>

namespace {

const wchar_t kHtmlStart[] = L"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                             L"xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                             L"xmlns=\"http://www.w3.org/TR/REC-html40\">";
const wchar_t kHead[] =
    L"<head>\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\n"
    L"<meta name=ProgId content=Excel.Sheet>\n<meta name=Generator content=\"Microsoft Excel 9\">\n"
    L"<!--[if gte mso 9]><xml>\n <x:ExcelWorkbook>\n  <x:ExcelWorksheets>\n   <x:ExcelWorksheet>\n"
    L"    <x:Name>%s</x:Name>\n    <x:WorksheetOptions>\n     <x:DefaultColWidth>10</x:DefaultColWidth>\n"
    L"    </x:WorksheetOptions>\n   </x:ExcelWorksheet>\n  </x:ExcelWorksheets>\n </x:ExcelWorkbook>\n"
    L"</xml><![endif]-->";
const wchar_t kTitle[] = L"<title>%s</title>\n</head>";
const wchar_t kBodyStart[] = L"<body>\n\n<h1>%s</h1>";
const wchar_t kTableStart[] = L"<table x:str border=0 cellpadding=0 cellspacing=0 width=240 "
                              L"style='border-collapse:collapse;table-layout:fixed;width:180pt'>";

// The text as HTML text: markup characters become entities, so a '<' or '&' in a cell or a
// heading cannot break the document.
CString EscapeHtml(const wchar_t* text) {
    CString escaped;
    for (const wchar_t* p = text != nullptr ? text : L""; *p != L'\0'; ++p) {
        switch (*p) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        default: escaped += *p; break;
        }
    }
    return escaped;
}

}  // namespace

// The two locales that numbers are formatted in. Only user is created here and has to be freed;
// neutral comes from the platform and is left alone.
struct CExcelFileHelper::Locales {
    locale_t neutral = platform::CLocale();
    // The user's default locale, from the environment; "C" when it names none that exists.
    locale_t user = newlocale(LC_ALL_MASK, "", nullptr);

    Locales() = default;
    ~Locales() {
        if (user != nullptr)
            freelocale(user);
    }
    // A copy would free the same user locale a second time.
    Locales(const Locales&) = delete;
    Locales& operator=(const Locales&) = delete;

    locale_t User() const { return user != nullptr ? user : neutral; }
};

namespace {

// swprintf in the given locale.
template <typename... Args>
void FormatIn(locale_t locale, wchar_t* buffer, size_t size, const wchar_t* format, Args... args) {
    // swprintf takes its decimal sign from the thread's locale, so the scope must be in place
    // before the call.
    const platform::ThreadLocaleScope scope(locale);
    // A negative result means that the text did not fit or could not be converted. The buffer is
    // then emptied, so that no partial number reaches a cell.
    if (std::swprintf(buffer, size, format, args...) < 0)
        buffer[0] = L'\0';
}

}  // namespace

// Only a reference to the file is kept, so the file must outlive the helper.
CExcelFileHelper::CExcelFileHelper(CUnicodeFile& file) : m_file(file), m_locales(std::make_unique<Locales>()) {
    m_value[0] = m_display[0] = m_colour[0] = L'\0';
}

CExcelFileHelper::~CExcelFileHelper() = default;

bool CExcelFileHelper::AskForHtmlFilename(CString& path, const wchar_t* name, const wchar_t* title,
                                          const wchar_t* folder) {
    CString proposed = name != nullptr && name[0] != L'\0' ? name : L"Export.htm";
    // Applies to the caller's name and the default alike; "a/b.htm" is proposed as "a-b.htm".
    FileIO::sanitizeFileName(proposed);

    platform::SaveFileRequest request;
    request.fileName = proposed;
    request.filter = platform::LoadLibraryString(30);
    request.title = title != nullptr && title[0] != L'\0' ? CString(title) : platform::LoadLibraryString(31);
    request.initialFolder = folder != nullptr && folder[0] != L'\0' ? folder : L"C:\\tmp";
    request.flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN;

    CString chosen;
    const bool confirmed = platform::AskSaveFileName(request, chosen);
    // Numbers are written with a point after the dialog, whatever the caller had set before it.
    platform::NumbersTheCWay();
    // A cancelled dialog leaves the caller's path as it was.
    if (confirmed)
        path = chosen;
    return confirmed;
}

// On false no head has been written, and the caller must not go on to write cells.
bool CExcelFileHelper::CreateExcelFile(const CString& path, const wchar_t* heading, const wchar_t* sheetName) {
    if (!m_file.CreateForWrite(path, true))
        return false;
    WriteStandardHeader(heading, sheetName);
    return true;
}

void CExcelFileHelper::CloseExcelFile() {
    WriteStandardFooter();
    m_file.Close();
}

void CExcelFileHelper::WriteStandardHeader(const wchar_t* heading, const wchar_t* sheetName) {
    const CString headingText = EscapeHtml(heading);
    // Only null falls back to the heading; an empty sheet name stays empty. The heading text is
    // already escaped here and must not be escaped again.
    const CString sheetText = sheetName != nullptr ? EscapeHtml(sheetName) : headingText;
    m_file.WriteLine(kHtmlStart);
    m_file.WriteCrLf();
    CString piece;
    // kHead opens the head element and kTitle closes it, so the two must be written in this order
    // with nothing of the body between them.
    piece.Format(kHead, sheetText.GetString());
    m_file.WriteLine(piece);
    piece.Format(kTitle, sheetText.GetString());
    m_file.WriteLine(piece);
    m_file.WriteCrLf();
    piece.Format(kBodyStart, headingText.GetString());
    m_file.WriteLine(piece);
    m_file.WriteCrLf();
}

// The caller picks a level from HTML's 1 to 6, as the number goes into both tags as given.
void CExcelFileHelper::WriteChapterHeader(const wchar_t* text, int level) {
    CString piece;
    piece.Format(L"<h%d>%s</h%d>", level, EscapeHtml(text).GetString(), level);
    m_file.WriteCrLf();
    m_file.WriteLine(piece);
    m_file.WriteCrLf();
}

void CExcelFileHelper::WriteStandardFooter() { m_file.WriteLine(L"\r\n</body>\r\n</html>"); }

// The text is written as it stands and may hold markup; plain text has to go through HtmlText
// first. The tag is repeated in the closing tag, so it must be a bare name without attributes.
void CExcelFileHelper::WriteHtmlTag(const wchar_t* tag, const wchar_t* text) {
    CString piece;
    piece.Format(L"<%s>%s</%s>", tag, text != nullptr ? text : L"", tag);
    m_file.WriteLine(piece);
}

// A text escaped here must not go to the text form of WriteTableCell as well, which would escape
// the ampersands of its entities again.
CString CExcelFileHelper::HtmlText(const wchar_t* text) { return EscapeHtml(text); }

void CExcelFileHelper::WriteTableStart() { m_file.WriteLine(kTableStart); }

void CExcelFileHelper::WriteTableEnd() {
    m_file.WriteLine(L"</table>");
    m_file.WriteCrLf();
}

void CExcelFileHelper::FormatNumber(int number) {
    FormatIn(m_locales->neutral, m_value, 100, L"%d", number);
    FormatIn(m_locales->User(), m_display, 100, L"%d", number);
}

// Both formats must take exactly one double. With %f and %g, 1234567 gives the value
// 1234567.000000 and the display text 1.23457e+06, the latter with the decimal sign of the user's
// locale.
void CExcelFileHelper::FormatNumber(const wchar_t* valueFormat, const wchar_t* displayFormat, double number) {
    FormatIn(m_locales->neutral, m_value, 100, valueFormat, number);
    FormatIn(m_locales->User(), m_display, 100, displayFormat, number);
}

void CExcelFileHelper::WriteTableCellInt(int value) {
    FormatNumber(value);
    CString piece;
    // The spreadsheet takes the number from x:num, which is why that one must not depend on the
    // user's locale.
    piece.Format(L"<td align=right x:num=\"%s\">%s</td>", m_value, m_display);
    m_file.WriteText(piece);
}

void CExcelFileHelper::WriteTableCell(float value) {
    FormatNumber(L"%f", L"%g", value);
    CString piece;
    piece.Format(L"<td align=right x:num=\"%s\">%s</td>", m_value, m_display);
    m_file.WriteText(piece);
}

// The attributes go into the tag unescaped, after x:num; null adds none.
void CExcelFileHelper::WriteTableCell(float value, const wchar_t* attributes) {
    FormatNumber(L"%f", L"%g", value);
    CString piece;
    piece.Format(L"<td align=right x:num=\"%s\" %s>%s</td>", m_value, attributes != nullptr ? attributes : L"",
                 m_display);
    m_file.WriteText(piece);
}

void CExcelFileHelper::WriteTableCell(const wchar_t* text, const wchar_t* attributes) {
    CString piece;
    if (attributes != nullptr)
        piece.Format(L"<td %s>%s</td>", attributes, EscapeHtml(text).GetString());
    else
        piece.Format(L"<td>%s</td>", EscapeHtml(text).GetString());
    m_file.WriteText(piece);
}

// The lowest byte comes first: 0x00FF8040 gives "#4080FF", and bits above the third byte are
// ignored. The buffer is separate from those of the numbers, so a colour stays valid while cells
// are written.
const wchar_t* CExcelFileHelper::HexColorCode(unsigned long colour) {
    std::swprintf(m_colour, 100, L"#%02X%02X%02X", static_cast<unsigned int>(colour & 0xFF),
                  static_cast<unsigned int>((colour >> 8) & 0xFF), static_cast<unsigned int>((colour >> 16) & 0xFF));
    return m_colour;
}
