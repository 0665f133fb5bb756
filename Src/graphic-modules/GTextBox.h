#pragma once
// CGTextBox, a frame that shows a text with hard line breaks in a font, colour and alignment:
// it scrolls line by line when the text does not fit, prints it over several pages, copies it
// to the clipboard and exports it as an HTML file. Commands set, add and clear the text. Texts
// are stored with each CR LF written as a backslash and the letter n.

#include "graphic-modules/GFrame.h"

#include "platform/core/GdiTypes.h"

#include <vector>

class ORBELLE_EXPORT CGTextBox : public CGFrame {
    DECLARE_DYNCREATE(CGTextBox)
public:
    // Escaped texts from this length on are stored as "-" (the shorter limit when a data source
    // may clear the text).
    static constexpr int kTextLimit = 4096;
    static constexpr int kClearableTextLimit = 240;

    CGTextBox();
    ~CGTextBox() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGTextBox"; }
    unsigned int SupportedDataSource() const override { return 1; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void SetDialogData() override;
    unsigned int PrintCountPages() override;
    void PrintGotoPage(unsigned int page) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    int OnMouseWheel(UINT flags, short delta, CPoint point) override;
    bool OnArrowKey(UINT key, UINT flags) override;
    void OnSpecial(CPoint point) override;
    bool ExportDatenAlsHtmlAusfuehren() override;
    bool ExportDatenAlsHtmlVerfuegbar() override { return !m_text.IsEmpty(); }

    virtual void LookupParams(int mode);
    // Every backslash followed by n becomes a line break.
    virtual void SetTextStr(CString text);
    virtual void SetTextColor(unsigned long colour);
    virtual void SetTextFont(LOGFONTW font);
    virtual void SetAlignment(unsigned int alignment);

    // Appended as it stands; no redraw.
    void AddTextStr(CString text);
    CString GetTextStr() const { return m_displayText; }
    void SetTextColorIndex(int index);
    void UpdatePropertyDialog();

    CString const& Text() const { return m_text; }
    LOGFONTW const& Font() const { return m_font; }
    COLORREF TextColor() const { return m_textColour; }
    unsigned int Alignment() const { return m_alignment; }
    int Clearable() const { return m_clearable; }
    void SetClearable(int on) { m_clearable = on; }
    unsigned int FirstShownLine() const { return m_firstLine; }
    unsigned int LineCount() const { return m_lineCount; }
    unsigned int DisplayLineCount() const { return m_displayLines; }
    COLORREF const* ColorTable() const { return m_colourTable; }
    int ColorCount() const { return m_colourCount; }

    // Direction 0 one line up, 1 one line down, 2 to the start, 3 to the last lines; whether it
    // scrolled.
    bool TextRollen(int direction);
    // The line height of the selected font; the display line count follows from it.
    int CalcDisplayLines(CDC* dc);

    // For storing (toStore) every CR LF becomes a backslash and n; for reading the reverse.
    static CString TranslateLineFeeds(CString const& text, bool toStore);
    // The HTML lines of the export: each line of the text escaped and ended with "<br/>"; the last
    // line (empty after a final line break) gets the closing "<br/>".
    static std::vector<CString> HtmlLines(CString const& text);

protected:
    void LookupGenericParams(int mode);
    void LookupTextContent(int mode);
    void CalcNumLines();
    // The text in the box's font and colour into its usable rectangle, from the element's origin;
    // `countLines` recounts the lines shown (not while printing).
    void DrawBoxText(CDC* dc, CString const& text, UINT format, bool countLines);
    void ZeigeTextAbZeile(unsigned int from, unsigned int count);

private:
    CString m_displayText;
    CString m_text = L"Text...";
    unsigned int m_alignment = 0;
    LOGFONTW m_font{};
    COLORREF m_textColour = 0;
    unsigned int m_firstLine = 0;
    int m_clearable = 0;
    COLORREF m_colourTable[64] = {};
    int m_colourFlags[64] = {};
    int m_colourCount = 0;
    unsigned int m_lineCount = 1;
    unsigned int m_displayLines = 1;
};
