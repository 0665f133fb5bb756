/*
 * Fetches texts from the library's own string table, fills in their placeholders, and escapes text
 * for HTML. The one- and two-argument variants all end in Formatted, which stops early when the
 * table has no text for the number.
 */
#include "archive-presentation/PellionStrings.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"

namespace {

// Only the library's own table: a number it lacks gives an empty text, whatever the host has.
CString Formatted(unsigned id, std::initializer_list<wchar_t const*> arguments) {
    CString const format = platform::LoadLibraryOwnString(id);
    if (format.IsEmpty())
        return format;
    CString text;
    AfxFormatStrings(text, format, arguments.begin(), static_cast<int>(arguments.size()));
    return text;
}

}  // namespace

CString PellionLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

CString PellionFormatString(unsigned id, wchar_t const* ersatz) { return Formatted(id, {ersatz}); }

void PellionFormatStringInto(CString& out, unsigned id, wchar_t const* ersatz) {
    // The new text is complete before `out` is assigned, so `ersatz` may point into `out`.
    out = PellionFormatString(id, ersatz);
}

CString PellionFormatString2(unsigned id, wchar_t const* ersatz1, wchar_t const* ersatz2) {
    return Formatted(id, {ersatz1, ersatz2});
}

void PellionFormatString2Into(CString& out, unsigned id, wchar_t const* ersatz1, wchar_t const* ersatz2) {
    out = PellionFormatString2(id, ersatz1, ersatz2);
}

std::wstring PellionHtmlText(CString const& text, bool steuerzeichen) {
    std::wstring out;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t const c = text[i];
        switch (c) {
        case L'&': out += L"&amp;"; continue;
        // `continue` goes to the next character, past the code page test below.
        case L'<': out += L"&lt;"; continue;
        case L'>': out += L"&gt;"; continue;
        case L'"': out += L"&quot;"; continue;
        default: break;
        }
        bool fehlt = false;
        // Only the flag matters here; the converted byte is discarded.
        platform::WideToCp1252(std::wstring_view(&c, 1), &fehlt);
        // A Greek capital delta (U+0394) becomes "&#916;"; a tab becomes "&#9;" only with
        // `steuerzeichen`, otherwise it is copied.
        if (fehlt || (steuerzeichen && c < 0x20))
            out += L"&#" + std::to_wstring(static_cast<unsigned long>(c)) + L";";
        else
            out += c;
    }
    return out;
}
