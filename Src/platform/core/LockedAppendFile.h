#pragma once
// A text file opened for appending in UTF-8, readable by others while it is open but denying
// other writers: the writer holds an exclusive advisory lock (flock) for as long as the file is
// open, so a second writer, in this process or another, is refused as a failed open. Every
// write and flush reports its failure. Used on one thread at a time.

#include "platform/core/CString.h"

#include <cstdio>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

class PLATFORMCORE_EXPORT CLockedAppendFile {
public:
    CLockedAppendFile() = default;
    ~CLockedAppendFile();
    CLockedAppendFile(const CLockedAppendFile&) = delete;
    CLockedAppendFile& operator=(const CLockedAppendFile&) = delete;

    // Creates the file when missing and positions at its end; false (with GetLastError) when
    // it cannot be opened or another writer holds it. An open file is closed first.
    bool Open(const wchar_t* path);
    bool IsOpen() const { return m_file != nullptr; }
    // Appends the text as UTF-8, line feeds as they are; false on a write error.
    bool Write(const wchar_t* text);
    // Hands the buffered text to the system and commits it to the disk; false on an error.
    bool Flush();
    // Flushes and releases the file and its lock; false when the last flush failed.
    bool Close();

private:
    std::FILE* m_file = nullptr;
};

}  // namespace platform
