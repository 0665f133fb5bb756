#include "processing-modules/TessilStrings.h"

#include "platform/core/LibraryStrings.h"

CString TessilLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

bool TessilLoadString(CString& text, unsigned id) {
    text = platform::LoadLibraryOwnString(id);
    return !text.IsEmpty();
}

CString TessilFormatString(unsigned id, wchar_t const* text1) {
    return platform::FormatLibraryString(platform::ThisLibrary(), id, {text1});
}

CString TessilFormatString(unsigned id, wchar_t const* text1, wchar_t const* text2) {
    return platform::FormatLibraryString(platform::ThisLibrary(), id, {text1, text2});
}
