#pragma once
// Reading one line of a sea file, and the white space rules of sea lines, shared by the
// entry and the sea readers. Internal to Bellcove.

#include "platform/core/CString.h"

#include <cwctype>

class CUnicodeFile;

// One line into buffer (CResourceEntry::kFileLineBuffer characters); `overflow` tells whether
// it was cut at the buffer size. False at the end of the file.
bool ReadSeaFileLine(CUnicodeFile& file, wchar_t* buffer, bool& overflow);

namespace sealine {

inline bool IsSpace(wchar_t c) { return c != L'\0' && std::iswspace(static_cast<wint_t>(c)); }

// The white space at the end of a text is not part of a copied line.
inline CString TrimmedRight(const wchar_t* text) {
    CString result(text);
    result.TrimRight();
    return result;
}

}  // namespace sealine
