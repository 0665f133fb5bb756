#include "archive-presentation/PellionStrings.h"

#include "platform/core/LibraryStrings.h"

CString PellionLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

CString PellionFormatString(unsigned id, wchar_t const* ersatz) { return platform::FormatLibraryString(id, {ersatz}); }

void PellionFormatStringInto(CString& out, unsigned id, wchar_t const* ersatz) {
    out = PellionFormatString(id, ersatz);
}
