/*
 * Turns a size step into font sizes and tab stops, builds the fixed parts of an RTF document from
 * them, and formats single lines with the same sizes. A size change recomputes the tabs first and
 * then the header strings, which embed them. Caller texts go through `Escape` before they enter a
 * format, as arguments and not as part of the format string, so braces, backslashes and percent
 * signs in them stay plain text.
 */
#include "result-views/RichTextAssistent.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"

namespace {

// Font sizes are RTF half-points (20 is 10 pt); `unit` is the factor for the tab stops, which RTF
// counts in twips.
struct Stufe {
    int base, headline, small, unit;
};

Stufe StufeVon(int step) {
    switch (step) {
    case 1: return {13, 24, 10, 70};
    case 2: return {16, 27, 13, 85};
    case 4: return {25, 34, 18, 125};
    case 5: return {30, 40, 20, 150};
    default: return {20, 30, 16, 100};
    }
}

// Fills up to a minimum width; a longer text is returned whole, not cut.
CString Padded(const CString& text, int width) {
    CString padded = text;
    while (padded.GetLength() < width)
        padded += L' ';
    return padded;
}

}  // namespace

// The empty entry before the first colour is index 0, the reader's automatic colour, so the listed
// colours count from 1: 3 is the dark grey of the table header, 6 bright green, 12 red.
const wchar_t* CRichTextAssistent::ColourTable() {
    return L"{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red110\\green110\\blue110;"
           L"\\red192\\green192\\blue192;\\red0\\green180\\blue0;\\red0\\green255\\blue0;\\red192\\green192\\blue0;"
           L"\\red255\\green255\\blue0;\\red240\\green128\\blue0;\\red255\\green180\\blue64;\\red210\\green0\\blue0;"
           L"\\red255\\green0\\blue0;\\red200\\green0\\blue128;\\red255\\green0\\blue200;\\red0\\green0\\blue160;"
           L"\\red100\\green100\\blue255;}";
}

CString CRichTextAssistent::Escape(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\\' || c == L'{' || c == L'}') {
            out += L'\\';
            out += c;
        } else if (c < 0x80) {
            out += c;
        } else {
            bool replaced = false;
            const std::string narrow = platform::WideToCp1252(std::wstring_view(&c, 1), &replaced);
            if (!replaced && narrow.size() == 1) {
                out.AppendFormat(L"\\'%02x", static_cast<unsigned char>(narrow[0]));
            } else {
                // RTF keeps \u values as signed 16-bit numbers, followed by one replacement.
                out.AppendFormat(L"\\u%d?", static_cast<int>(static_cast<int16_t>(static_cast<uint16_t>(c))));
            }
        }
    }
    return out;
}

CRichTextAssistent::CRichTextAssistent() {
    m_footer = L"\n\\par}\n";
    SchriftgroesseSetzen(3);
}

// The order matters: `HeaderErzeugen` writes the values of `m_tabs` into the header, so stale tabs
// would end up there if it ran first.
void CRichTextAssistent::SchriftgroesseSetzen(int step) {
    m_step = step;
    const Stufe s = StufeVon(step);
    m_base = s.base;
    m_headline = s.headline;
    m_small = s.small;
    TabsPositionieren();
    HeaderErzeugen();
}

// Step 3 with unit 100 gives 800, 2100, 5000, 7200, 9000 and 12000.
void CRichTextAssistent::TabsPositionieren() {
    const int u = StufeVon(m_step).unit;
    m_tabs = {8 * u, 21 * u, 50 * u, 72 * u, 90 * u, 120 * u};
}

// The first brace opened here stays open; the footer closes it. Only the first five tab stops are
// written, the sixth is available through `TabStops`.
void CRichTextAssistent::HeaderErzeugen() {
    m_header = L"{\\rtf1\\ansi\n";
    m_header += L"{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 Tahoma;}"
                L"{\\f2\\fswiss\\fcharset0\\fprq2 Arial;}{\\f3\\fmodern\\fcharset0\\fprq1 Courier New;}"
                L"{\\f4\\fmodern\\fcharset0\\fprq1 Lucida Console;}{\\f5\\froman\\fcharset2\\fprq2 Symbol;}}\\deff11\n";
    m_header += ColourTable();
    m_header += L"\n";
    m_header.AppendFormat(L"{\\stylesheet{\\s0\\fs%d\\snext0 Normal;}{\\s1\\ql\\sa60\\keepn\\f2\\b\\fs%d "
                          L"\\sbasedon0\\snext0 heading;}}\\tx%d\\tx%d\\tx%d\\tx%d\\tx%d\n",
                          m_base, m_headline, m_tabs[0], m_tabs[1], m_tabs[2], m_tabs[3], m_tabs[4]);
    // The column titles are read from the resources at this moment, so the line keeps them until
    // the next size change.
    m_tableHeader.Format(L"{\\s0\\cf3\\fs%d\\f1 %s\\tab %s\\tab\\tab   %s {\\i %s}\\tab\\tab %s}\\line\n", m_small,
                         Escape(platform::LoadLibraryOwnString(1033)).GetString(),
                         Escape(platform::LoadLibraryOwnString(1037)).GetString(),
                         Escape(platform::LoadLibraryOwnString(1035)).GetString(),
                         Escape(platform::LoadLibraryOwnString(1036)).GetString(),
                         Escape(platform::LoadLibraryOwnString(1034)).GetString());
}

const CString& CRichTextAssistent::FormatHeadline(const wchar_t* text) const {
    static CString result;
    result.Format(L"{\\s1\\sb0\\f1\\b\\fs%d %s}\\par\n", m_headline, Escape(text).GetString());
    return result;
}

const CString& CRichTextAssistent::FormatTabbedHeadline(const CString& a, const CString& b, const CString& c,
                                                        const CString& rest) const {
    static CString result;
    // Padding comes before escaping so that it counts visible characters: "a{b" gets seven spaces,
    // although its escaped form is one character longer.
    result.Format(L"{\\s1\\sb0\\f1\\b\\fs%d %s\\tab %s\\tab %s\\tab %s}\\par\n", m_headline,
                  Escape(Padded(a, 10)).GetString(), Escape(Padded(b, 10)).GetString(),
                  Escape(Padded(c, 10)).GetString(), Escape(rest).GetString());
    return result;
}

const CString& CRichTextAssistent::FormatResultMessage(const CString& text, int colour) const {
    static CString result;
    // `colour` is an index into `ColourTable`, not a COLORREF.
    result.Format(L"{\\f1\\b\\fs%d\\highlight%d\\tab\\tab %s\\tab\\tab\\tab}\\par", m_headline, colour,
                  Escape(text).GetString());
    return result;
}

const CString& CRichTextAssistent::FormatModeHeadline(const CString& text, int colour) const {
    static CString result;
    result.Format(L"{\\f1\\b\\fs%d\\highlight%d\\tab %s\\tab\\tab\\tab\\tab}\\line\n", m_base, colour,
                  Escape(text).GetString());
    return result;
}

const CString& CRichTextAssistent::FormatValues(float value, float limit, float mean, float position) const {
    static CString result;
    // Fixed widths keep the columns aligned: 12.5 is written as " 12.50". No paragraph or line end
    // is added, so the caller supplies it.
    result.Format(L"%6.2f / %6.2f {\\fs%d [%5.1f]} {\\i %5.2f}", static_cast<double>(value), static_cast<double>(limit),
                  m_small, static_cast<double>(mean), static_cast<double>(position));
    return result;
}
