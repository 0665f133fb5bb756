#include "platform/core/LibraryStrings.h"

namespace platform {

bool LoadLibraryString(HINSTANCE library, UINT id, CStringW& out) {
    const wchar_t* text = FindStringResource(library, id);
    if (text == nullptr)
        text = FindStringResource(id);
    if (text == nullptr)
        return false;
    out = text;
    return true;
}

CString LoadLibraryString(HINSTANCE library, UINT id) {
    CString text;
    LoadLibraryString(library, id, text);
    return text;
}

CString LoadLibraryOwnString(HINSTANCE library, UINT id) {
    CString text;
    LoadStringResource(library, id, text);
    return text;
}

CString FormatLibraryString(HINSTANCE library, UINT id, std::initializer_list<const wchar_t*> arguments) {
    CString format;
    if (!LoadLibraryString(library, id, format))
        return format;
    CString text;
    AfxFormatStrings(text, format, arguments.begin(), static_cast<int>(arguments.size()));
    return text;
}

}  // namespace platform
