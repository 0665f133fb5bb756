#pragma once
// Reading one line of a sea file, shared by the entry and the sea readers.

class CUnicodeFile;

// One line into buffer (CResourceEntry::kFileLineBuffer characters); `overflow` tells whether
// it was cut at the buffer size. False at the end of the file.
bool ReadSeaFileLine(CUnicodeFile& file, wchar_t* buffer, bool& overflow);
