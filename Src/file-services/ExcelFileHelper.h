#pragma once
// Writes HTML files that a spreadsheet program opens as a worksheet: a fixed head with the
// worksheet options, title and heading, chapters, tables and cells. Number cells carry the
// value in machine form (decimal point) and a display text in the user's number format.
// Texts of cells and headings are written as HTML text (markup characters escaped); attribute
// texts are the caller's HTML.

#include "file-services/UnicodeFile.h"

#include "platform/core/CString.h"

#include <memory>
#include "file-services/ScrivelExport.h"

class SCRIVEL_EXPORT CExcelFileHelper {
public:
    explicit CExcelFileHelper(CUnicodeFile& file);
    ~CExcelFileHelper();
    CExcelFileHelper(const CExcelFileHelper&) = delete;
    CExcelFileHelper& operator=(const CExcelFileHelper&) = delete;

    // The save dialog, proposing name (or "Export.htm") made safe as a file name, in folder (or
    // "C:\tmp"); true with path set when the user confirms.
    static bool AskForHtmlFilename(CString& path, const wchar_t* name, const wchar_t* title, const wchar_t* folder);

    // Creates the file (errors shown in a message box) and writes the head; a null sheet name
    // means the heading.
    bool CreateExcelFile(const CString& path, const wchar_t* heading, const wchar_t* sheetName);
    // Writes the end of the document and closes the file.
    void CloseExcelFile();

    void WriteStandardHeader(const wchar_t* heading, const wchar_t* sheetName);
    void WriteChapterHeader(const wchar_t* text, int level);
    void WriteStandardFooter();
    void WriteHtmlTag(const wchar_t* tag, const wchar_t* text);
    void WriteTableStart();
    void WriteTableEnd();

    // Cells, written without a line end; callers write the row tags.
    void WriteTableCellInt(int value);
    void WriteTableCell(float value);
    void WriteTableCell(float value, const wchar_t* attributes);
    void WriteTableCell(const wchar_t* text, const wchar_t* attributes);

    // The text as HTML text, markup characters as entities: for texts a caller puts into its own
    // lines.
    static CString HtmlText(const wchar_t* text);

    // "#RRGGBB" for a colour whose lowest byte is red, then green, then blue; valid until the
    // next call.
    const wchar_t* HexColorCode(unsigned long colour);

    void WriteLine(const wchar_t* text) { m_file.WriteLine(text); }
    void WriteText(const wchar_t* text) { m_file.WriteText(text); }

private:
    struct Locales;

    // Formats one number into the value and display buffers.
    void FormatNumber(const wchar_t* valueFormat, const wchar_t* displayFormat, double number);
    void FormatNumber(int number);

    CUnicodeFile& m_file;
    wchar_t m_value[100];
    wchar_t m_display[100];
    wchar_t m_colour[100];
    std::unique_ptr<Locales> m_locales;
};
