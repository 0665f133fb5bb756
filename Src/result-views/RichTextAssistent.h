#pragma once
// Builds pieces of RTF (version 1, ANSI) for result listings: a header with font table, colour
// table, style sheet and tab stops, a footer, a column header line, headlines, result messages
// and value groups, sized by one of five steps. A caller joins header, pieces and footer into one
// document. Texts are written escaped ("\", "{", "}" and characters outside ASCII), so any text
// reads back as it was given. Each formatting operation returns one string shared by all
// builders, valid until its next call; main thread only.

#include "platform/core/CString.h"

#include <array>
#include "result-views/RavelinEngineExport.h"

class RAVELINENGINE_EXPORT CRichTextAssistent {
public:
    CRichTextAssistent();
    CRichTextAssistent(const CRichTextAssistent&) = default;
    CRichTextAssistent& operator=(const CRichTextAssistent&) = default;
    ~CRichTextAssistent() = default;

    // Steps 1 to 5; any other value takes the sizes of step 3 but is kept.
    void SchriftgroesseSetzen(int step);
    int Schriftgroesse() const { return m_step; }
    int BaseFontsize() const { return m_base; }
    const CString& RtfHeader() const { return m_header; }
    const CString& RtfFooter() const { return m_footer; }
    const CString& TableHeader() const { return m_tableHeader; }
    const std::array<int, 6>& TabStops() const { return m_tabs; }

    const CString& FormatHeadline(const wchar_t* text) const;
    const CString& FormatTabbedHeadline(const CString& a, const CString& b, const CString& c,
                                        const CString& rest) const;
    const CString& FormatResultMessage(const CString& text, int colour) const;
    const CString& FormatModeHeadline(const CString& text, int colour) const;
    const CString& FormatValues(float value, float limit, float mean, float position) const;

    // The text as RTF: "\", "{" and "}" escaped, characters outside ASCII as \'hh (Windows-1252)
    // or \uN?.
    static CString Escape(const CString& text);
    // The colour table line shared with the rich-text view.
    static const wchar_t* ColourTable();

protected:
    void HeaderErzeugen();
    void TabsPositionieren();

private:
    int m_step = 3;
    int m_base = 20;
    int m_headline = 30;
    int m_small = 16;
    std::array<int, 6> m_tabs{};
    CString m_header;
    CString m_footer;
    CString m_tableHeader;
};
