// The decoder's report requests: error codes and text lines from a cache of the result shop's
// error entries, digests in a layout the PLC chooses, and the report window's texts.

#include "command-centre/decoders/VyrDecoder.h"

#include "evaluation/ReportTexts.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <charconv>
#include <cwchar>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

namespace {

// The test step whose errors the decoders' caches hold; one for the process.
int& VyrReportCachedMode() {
    static int mode = -1;
    return mode;
}

wchar_t const* RepStr(CString const& text) { return static_cast<wchar_t const*>(text); }

// The words of an argument text, separated by blanks or tabs.
std::vector<CString> ReportWords(CString const& text) {
    std::vector<CString> words;
    int i = 0;
    int const length = text.GetLength();
    while (i < length) {
        while (i < length && (text[i] == L' ' || text[i] == L'\t'))
            ++i;
        int const start = i;
        while (i < length && text[i] != L' ' && text[i] != L'\t')
            ++i;
        if (i > start)
            words.push_back(text.Mid(start, i - start));
    }
    return words;
}

// The number of a word read with "%d"; 0 when it holds none.
int ReportNumber(std::vector<CString> const& words, size_t index) {
    int n = 0;
    if (index < words.size() && std::swscanf(RepStr(words[index]), L"%d", &n) != 1)
        n = 0;
    return n;
}

// The lines of a text, each without its line end ("\n", with a "\r" before it or not).
std::vector<CString> ReportLines(CString const& text) {
    std::vector<CString> lines;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L'\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        if (!line.IsEmpty() && line[line.GetLength() - 1] == L'\r')
            line = line.Left(line.GetLength() - 1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The text with its lines joined again by line ends; `closeLast` also ends the last line.
CString JoinReportLines(std::vector<CString> const& lines, bool closeLast) {
    CString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (closeLast || i + 1 < lines.size())
            text += L"\r\n";
    }
    return text;
}

bool EndsWithLineEnd(CString const& text) { return !text.IsEmpty() && text[text.GetLength() - 1] == L'\n'; }

// Runs of blanks become one blank; blanks at the end of each line go.
CString CollapseReportBlanks(CString const& text) {
    std::vector<CString> lines = ReportLines(text);
    for (CString& line : lines) {
        CString collapsed;
        for (int i = 0; i < line.GetLength(); ++i)
            if (line[i] != L' ' || collapsed.IsEmpty() || collapsed[collapsed.GetLength() - 1] != L' ')
                collapsed += line[i];
        collapsed.TrimRight(L' ');
        line = collapsed;
    }
    return JoinReportLines(lines, EndsWithLineEnd(text));
}

// A code format the settings hold is used only when it prints exactly one int ("%d" with flags
// and a width of at most two digits); anything else would read arguments that are not there.
bool UsableCodeFormat(CString const& format) {
    int conversions = 0;
    for (int i = 0; i < format.GetLength(); ++i) {
        if (format[i] != L'%')
            continue;
        if (i + 1 < format.GetLength() && format[i + 1] == L'%') {
            ++i;
            continue;
        }
        ++i;
        while (i < format.GetLength() && std::wcschr(L"-+ 0#", format[i]) != nullptr)
            ++i;
        int digits = 0;
        while (i < format.GetLength() && std::iswdigit(format[i]) != 0 && digits < 3) {
            ++i;
            ++digits;
        }
        if (digits > 2 || i >= format.GetLength() || format[i] != L'd')
            return false;
        ++conversions;
    }
    return conversions == 1 && format.GetLength() < 64;
}

// Every further line of the defect part: its leading number in the code format, a blank and
// the rest of the line after the blank that ended the number. The heading line stays.
CString FormatReportCodes(CString const& text, CString const& format) {
    std::vector<CString> lines = ReportLines(text);
    for (size_t i = 1; i < lines.size(); ++i) {
        CString const& line = lines[i];
        int start = 0;
        while (start < line.GetLength() && (line[start] == L' ' || line[start] == L'\t'))
            ++start;
        int end = start;
        while (end < line.GetLength() && line[end] != L' ' && line[end] != L'\t')
            ++end;
        int code = 0;
        if (std::swscanf(RepStr(line.Mid(start, end - start)), L"%d", &code) != 1)
            continue;
        CString formatted;
        formatted.Format(RepStr(format), code);
        lines[i] = formatted + L" " + (end < line.GetLength() ? line.Mid(end + 1) : CString());
    }
    return JoinReportLines(lines, EndsWithLineEnd(text));
}

// Every line cut to `length` characters and ended, the last one too.
CString CutReportLines(CString const& text, int length) {
    std::vector<CString> lines = ReportLines(text);
    for (CString& line : lines)
        line = line.Left(std::max(length, 0));
    return JoinReportLines(lines, true);
}

// Every line end becomes "\r\n".
CString NormaliseReportLineEnds(CString text) {
    text.Replace(L"\r\n", L"\n");
    text.Replace(L"\n", L"\r\n");
    return text;
}

}  // namespace

std::pair<size_t, unsigned long> CVyrDecoder::ShopStamp() const {
    return m_shop != nullptr ? std::make_pair(m_shop->ErrorList().size(), m_shop->GetLastErrorTime())
                             : std::make_pair(size_t{0}, 0ul);
}

void CVyrDecoder::RefreshErrorCache(int mode) {
    int& cachedMode = VyrReportCachedMode();
    if (mode != cachedMode) {
        cachedMode = mode;
        m_cacheValid = false;
        m_errorIterator = 0;
    }
    // A shop whose list changed since the cache was filled (emptied, say) is read again: no
    // entry that is gone is reported.
    std::pair<size_t, unsigned long> const stamp = ShopStamp();
    if (m_cacheValid && stamp == m_cacheStamp)
        return;
    m_errorCodes.clear();
    m_errorEntries.clear();
    m_entriesFilled = false;
    m_cacheMode = mode;
    if (m_shop != nullptr)
        m_shop->FehlercodesHolen(m_errorCodes, mode);
    m_cacheStamp = stamp;
    m_cacheValid = true;
}

std::vector<CResultShop::error_entry_t> const& CVyrDecoder::CachedErrors() const {
    if (m_entriesFilled || m_shop == nullptr)
        return m_errorEntries;
    // Entries and codes describe one list: a text or digest line always describes the list the
    // codes came from.
    std::pair<size_t, unsigned long> const stamp = ShopStamp();
    if (stamp != m_cacheStamp) {
        m_errorCodes.clear();
        m_shop->FehlercodesHolen(m_errorCodes, m_cacheMode);
        m_cacheStamp = stamp;
    }
    m_shop->GetErrors(m_errorEntries, CResultShop::sort_by_priority, m_cacheMode);
    m_entriesFilled = true;
    return m_errorEntries;
}

CString CVyrDecoder::ModeText(int mode) const {
    wchar_t const* name = mode >= 0 ? m_instance.ModeName(mode) : nullptr;
    return name != nullptr ? CString(name) : CString();
}

int CVyrDecoder::OnReportEntry(CString const& arguments, int) { return OnReport(arguments); }

int CVyrDecoder::OnReport(CString const& arguments) {
    std::vector<CString> const words = ReportWords(arguments);
    if (words.empty())
        return -1;
    auto const keyword = m_reportKeywords.find(std::wstring(RepStr(words[0])));
    if (keyword == m_reportKeywords.end())
        return -1;
    int const n = ReportNumber(words, 1);
    switch (keyword->second) {
    case 0:
        // Read afresh; the walk of "Error" goes on.
        m_cacheValid = false;
        RefreshErrorCache(-1);
        ReplyNumber(static_cast<int>(m_errorCodes.size()));
        break;
    case 1: ReplyReportText(true); break;
    case 2:
        ReplyText(L"<D>");
        ReplyReportText(true);
        ReplyText(L"<\\D>");
        break;
    case 4: ReplyReportText(false); break;
    case 5:
        RefreshErrorCache(-1);
        ReplyText(ErrorTextLine(n));
        break;
    case 6: ReplyCodeList(-1, m_quarn != 0); break;
    case 7:
        // The digit count comes from the PLC: beyond the limit the request is refused.
        if (n < 0 || n > kCodeDigitsLimit)
            return -1;
        ReplyCodesLine(n);
        break;
    case 8:
        RefreshErrorCache(-1);
        ReplyNumber(n >= 1 && static_cast<size_t>(n) <= m_errorCodes.size() ? m_errorCodes[static_cast<size_t>(n - 1)]
                                                                            : 0);
        break;
    case 9: ReplyCodesLine(3); break;
    case 10: {
        int const mode = words.size() > 1 ? m_instance.ModeId(RepStr(words[1])) : -1;
        RefreshErrorCache(mode);
        if (mode != m_errorMode) {
            m_errorMode = mode;
            m_errorIterator = 0;
        }
        if (m_errorIterator >= 0 && static_cast<size_t>(m_errorIterator) < m_errorCodes.size()) {
            ReplyNumber(m_errorCodes[static_cast<size_t>(m_errorIterator)]);
            ++m_errorIterator;
        } else {
            ReplyNumber(0);
            m_errorIterator = 0;
        }
        break;
    }
    case 11: ReplyReportLine(n); break;
    default: return -1;
    }
    return 1;
}

// Each code and a line end, then "0" and a line end, in one reply.
void CVyrDecoder::ReplyCodeList(int mode, bool wrap) {
    m_cacheValid = false;
    RefreshErrorCache(mode);
    // Decimal digits as to_wstring gives them, without its formatted print per code; the reply is
    // built once, its wrap included.
    std::wstring list;
    list.reserve(13 * m_errorCodes.size() + 12);
    if (wrap)
        list += L"<D>";
    char digits[16];
    wchar_t line[18];
    for (int code : m_errorCodes) {
        auto const length = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, code).ptr - digits);
        std::copy(digits, digits + length, line);
        line[length] = L'\r';
        line[length + 1] = L'\n';
        list.append(line, length + 2);
    }
    list += L"0\r\n";
    if (wrap)
        list += L"<\\D>";
    ReplyText(CString(list.c_str(), static_cast<int>(list.size())));
}

// The first ten codes with `digits` digits each, missing ones as 0, in one reply.
void CVyrDecoder::ReplyCodesLine(int digits) {
    RefreshErrorCache(-1);
    CString format;
    format.Format(L"%%0%dd", digits);
    CString line;
    for (size_t i = 0; i < 10; ++i) {
        CString code;
        code.Format(RepStr(format), i < m_errorCodes.size() ? m_errorCodes[i] : 0);
        line += code.Left(kCodeDigitsLimit);
    }
    line = line.Left(kArgumentLimit);
    ReplyText(m_quarn != 0 ? L"<D>" + line + L"<\\D>" : line);
}

// Mode name, error text, instrument parameter, location and channel, sensor signal of the
// first cached entry with the n-th code; "-" when there is none.
CString CVyrDecoder::ErrorTextLine(int n) const {
    // The entries first: reading them reads the codes again when the list changed.
    std::vector<CResultShop::error_entry_t> const& entries = CachedErrors();
    if (n < 1 || static_cast<size_t>(n) > m_errorCodes.size())
        return L"-";
    // The list holds the codes reported outward: the entry is found by its record's outward code
    // (the stored code itself when the record is missing).
    int const code = m_errorCodes[static_cast<size_t>(n - 1)];
    auto const entry = std::find_if(entries.begin(), entries.end(),
                                    [code](CResultShop::error_entry_t const& e) { return e.code.ExternCode == code; });
    if (entry == entries.end())
        return L"-";
    CString instrument;
    CString location;
    m_instance.FormatInstrParamText(instrument, entry->clavis);
    m_instance.FormatLocaChanText(location, entry->clavis);
    wchar_t const* signal = m_instance.ApplicationSignalName(entry->clavis.part[5]);
    CString const text(entry->code.ErrorText, static_cast<int>(wcsnlen(entry->code.ErrorText, kNameSize)));
    CString const line = ModeText(entry->clavis.part[0]) + L" " + text + L" " + instrument + L" " + location + L" " +
                         (signal != nullptr ? CString(signal) : CString());
    return line.Left(119);
}

bool CVyrDecoder::BuildReportText(CString& result, CString& defects, bool& hasDefects) const {
    result.Empty();
    defects.Empty();
    hasDefects = false;
    unsigned int first = 0;
    unsigned int second = 0;
    if (!report_texts::Published(first, second) || !report_texts::Get(first, result) ||
        !report_texts::Get(second, defects)) {
        result.Empty();
        defects.Empty();
        return false;
    }
    hasDefects = defects.GetLength() > 10;
    if (m_reportMode != 0) {
        result = CollapseReportBlanks(result);
        defects = CollapseReportBlanks(defects);
    }
    if (m_reportCodeFormatOn != 0)
        defects =
            FormatReportCodes(defects, UsableCodeFormat(m_reportCodeFormat) ? m_reportCodeFormat : CString(L"%d"));
    if (m_reportCut[0] != 0) {
        result = CutReportLines(result, m_reportCut[1]);
        defects = CutReportLines(defects, m_reportCut[1]);
    }
    result = NormaliseReportLineEnds(result);
    defects = NormaliseReportLineEnds(defects);
    return true;
}

void CVyrDecoder::BuildReportTextOrWarn(CString& result, CString& defects, bool& hasDefects) const {
    if (!BuildReportText(result, defects, hasDefects))
        PrWin::Output(PrWin::CatCommunication, L"Report: no report window publishes its texts.\n");
}

void CVyrDecoder::ReplyReportText(bool withResult) {
    CString result;
    CString defects;
    bool hasDefects = false;
    BuildReportTextOrWarn(result, defects, hasDefects);
    if (withResult)
        ReplyText(result);
    if (hasDefects) {
        ReplyText(defects);
        if (m_reportFinalNewLine[0] != 0)
            ReplyText(L"\r\n");
        if (m_reportFinalNewLine[1] != 0)
            ReplyText(CString(L'-', 80));
    }
    ReplyText(CString());
}

void CVyrDecoder::ReplyReportLine(int n) {
    CString result;
    CString defects;
    bool hasDefects = false;
    BuildReportTextOrWarn(result, defects, hasDefects);
    CString text = result;
    if (hasDefects) {
        text += defects;
        if (m_reportFinalNewLine[0] != 0)
            text += L"\r\n";
        if (m_reportFinalNewLine[1] != 0)
            text += CString(L'-', 80);
    }
    text += L"\r\n";
    if (n > 0)
        m_reportLines = n;
    if (m_reportLines == 0)
        m_reportLines = 1;
    std::vector<CString> const lines = ReportLines(text);
    if (static_cast<size_t>(m_reportLines) > lines.size())
        return;
    ReplyText(lines[static_cast<size_t>(m_reportLines - 1)].Left(90) + L"\r\n");
    ++m_reportLines;
}

int CVyrDecoder::OnReportCodesMode(CString const& arguments, int) {
    int mode = -1;
    if (!arguments.IsEmpty()) {
        mode = m_instance.ModeId(RepStr(arguments));
        if (mode < 0)
            PrWin::Output(PrWin::CatCommunication, L"Warning: 'ReportMode: %s' - not a valid mode name!\n",
                          RepStr(arguments));
    }
    ReplyCodeList(mode, false);
    return 1;
}

// One digest line of the entry at `index`: the items of the format's letters, at most 50,
// between them the separator; at most 511 characters.
CString CVyrDecoder::DigestLine(CString const& format, size_t index) const {
    CResultShop::error_entry_t const& entry = CachedErrors()[index];
    CString line;
    int items = 0;
    for (int i = 0; i < format.GetLength() && items < 50; ++i) {
        CString item;
        switch (format[i]) {
        case L'C': item.Format(L"%d", static_cast<int>(entry.error.Code)); break;
        case L'M': item = ModeText(entry.clavis.part[0]); break;
        case L'N': item.Format(L"%d", static_cast<int>(index + 1)); break;
        case L'P': item.Format(L"%5.3f", static_cast<double>(entry.error.Position)); break;
        case L'S': {
            CString instrument;
            CString location;
            m_instance.FormatInstrParamText(instrument, entry.clavis);
            m_instance.FormatLocaChanText(location, entry.clavis);
            item = instrument + L" " + location;
            break;
        }
        case L'T':
            item = CString(entry.code.ErrorText, static_cast<int>(wcsnlen(entry.code.ErrorText, kNameSize)));
            if (item.IsEmpty())
                item = L"<no error message>";
            break;
        case L'V':
            item.Format(L"%5.3f/%5.3f", static_cast<double>(entry.error.Value), static_cast<double>(entry.error.Limit));
            break;
        default: continue;
        }
        if (items > 0)
            line += m_digestSeparator;
        line += item;
        ++items;
    }
    return line.Left(511);
}

int CVyrDecoder::OnReportDigest(CString const& arguments, int) {
    m_cacheValid = false;
    RefreshErrorCache(-1);
    std::vector<CString> const words = ReportWords(arguments);
    int const n = ReportNumber(words, 1);
    size_t const entries = CachedErrors().size();
    if (entries == 0 || n < 0 || static_cast<size_t>(n) > entries) {
        ReplyText(L"<end>");
        return 0;
    }
    CString const format = words.empty() ? CString() : words[0];
    m_digestSeparator = !format.IsEmpty() && std::iswalnum(format[0]) == 0 ? format[0] : L' ';
    if (format.FindOneOf(L"CMNPSTV") < 0) {
        CString reply;
        reply.Format(L"ReportDigest: syntax error in format string '%s'", RepStr(format));
        ReplyText(reply);
        return 0;
    }
    if (n > 0) {
        ReplyText(DigestLine(format, static_cast<size_t>(n - 1)));
        return 0;
    }
    for (size_t i = 0; i < entries; ++i)
        ReplyText(DigestLine(format, i));
    ReplyText(L"<end>");
    return 0;
}
