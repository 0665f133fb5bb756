#include "archive-presentation/PellionStrings.h"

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
    out = PellionFormatString(id, ersatz);
}

CString PellionFormatString2(unsigned id, wchar_t const* ersatz1, wchar_t const* ersatz2) {
    return Formatted(id, {ersatz1, ersatz2});
}

void PellionFormatString2Into(CString& out, unsigned id, wchar_t const* ersatz1, wchar_t const* ersatz2) {
    out = PellionFormatString2(id, ersatz1, ersatz2);
}
