#pragma once
// Reading one line of a sea file, and the white space rules of sea lines, shared by the
// entry and the sea readers. Internal to Bellcove.

#include "platform/core/CString.h"

#include <cwctype>

class CUnicodeFile;

// One line into buffer (CResourceEntry::kFileLineBuffer characters); `overflow` tells whether
// it was cut at the buffer size. False at the end of the file.
bool ReadSeaFileLine(CUnicodeFile& file, wchar_t* buffer, bool& overflow);

// A file read from its start without a byte-order mark (code page 1252) whose bytes are all
// well-formed UTF-8, at least one character beyond ASCII among them, is read as UTF-8. The
// position stays where it was.
void TakeUtf8WithoutMark(CUnicodeFile& file);

// The number of the first line of a sea file that holds the entry `name`, 0 when none does.
int LineOfEntryInFile(const CString& file, const CString& name);

namespace sealine {

inline bool IsSpace(wchar_t c) { return c != L'\0' && std::iswspace(static_cast<wint_t>(c)); }

// The white space at the end of a text is not part of a copied line.
inline CString TrimmedRight(const wchar_t* text) {
    CString result(text);
    result.TrimRight();
    return result;
}

}  // namespace sealine
