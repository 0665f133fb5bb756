/*
 * Converts polygon points to and from tab-separated text and reads single typed numbers. Each
 * function builds the named numeric locale and makes it current for the calling thread while it
 * formats or parses. Read reports bad lines through its result but still fills the polygon,
 * whereas ReadNumber changes its output only on success.
 */
#include "limit-editor/PolygonPointText.h"

#include "Sibrant/VisDataPolygon.h"

#include "platform/core/CLocale.h"

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// The numeric locale of the name; the "C" locale when it names none.
class NumericLocale {
public:
    // A null name is treated like the empty one. If newlocale fails, the handle is null and Get
    // falls back to the "C" locale.
    explicit NumericLocale(const char* name)
        : m_locale(newlocale(LC_NUMERIC_MASK, name ? name : "", static_cast<locale_t>(nullptr))) {}
    ~NumericLocale() {
        if (m_locale)
            freelocale(m_locale);
    }
    // The destructor frees the handle, so a copy would free it twice.
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;
    locale_t Get() const { return m_locale ? m_locale : platform::CLocale(); }

private:
    locale_t m_locale;
};

}  // namespace

namespace polygon_text {

CString Write(const CVisDataPolygon& polygon, const char* localeName) {
    const NumericLocale locale(localeName);
    // Declared after the locale, so it is destroyed first and the thread has left the locale
    // before that is freed.
    const platform::ThreadLocaleScope scope(locale.Get());
    CString text;
    wchar_t line[96];
    for (unsigned i = 0; i < polygon.NPoints(); ++i) {
        if (std::swprintf(line, sizeof line / sizeof line[0], L"%g\t%g\r\n", static_cast<double>(polygon.Point(i)),
                          static_cast<double>(polygon.Value(i))) > 0)
            text += line;
    }
    return text;
}

bool Read(const CString& text, CVisDataPolygon& polygon, const char* localeName) {
    const NumericLocale locale(localeName);
    const platform::ThreadLocaleScope scope(locale.Get());
    polygon.StartPolygon(64);
    bool complete = true;
    const wchar_t* start = text.GetString();
    const wchar_t* const end = start + text.GetLength();
    while (start < end) {
        const wchar_t* stop = std::wmemchr(start, L'\n', static_cast<size_t>(end - start));
        // The last line may lack its line feed.
        if (!stop)
            stop = end;
        if (stop > start) {
            const CString piece(start, static_cast<int>(stop - start));
            float x = 0.0f, y = 0.0f;
            // A value that is no finite number, or none that fits, is never a point of a limit.
            if (std::swscanf(piece.GetString(), L"%f\t%f", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y))
                complete = false;
            // The point is added even when the line was bad: "7" gives (7, 0) and a false result.
            // Callers that need clean data must check the result.
            polygon.AddPoint(x, y);
        }
        start = stop + 1;
    }
    polygon.PolygonCompleted(0);
    return complete;
}

bool ReadNumber(const CString& text, float& value, const char* localeName) {
    const NumericLocale locale(localeName);
    const platform::ThreadLocaleScope scope(locale.Get());
    const wchar_t* start = text.GetString();
    while (std::iswspace(static_cast<wint_t>(*start)))
        ++start;
    if (*start == L'\0')
        return false;
    wchar_t* end = nullptr;
    const double number = std::wcstod(start, &end);
    // wcstod took no characters, as for "abc".
    if (end == start)
        return false;
    while (std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    // Whatever follows the number other than blanks refuses the text. The range is tested on the
    // double, because converting one beyond the range of float is undefined.
    if (*end != L'\0' || !std::isfinite(number) || std::fabs(number) > FLT_MAX)
        return false;
    value = static_cast<float>(number);
    return true;
}

}  // namespace polygon_text
