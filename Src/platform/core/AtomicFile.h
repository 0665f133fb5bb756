#pragma once
// Stored files written safely. The new content goes to a temporary file beside the target,
// named after the target, the writing process and a counter; it is forced to disk, given the
// target's mode and renamed over the target, and the folder is forced to disk after it. A
// reader, a crash, a full disc or a second writer sees the old file or the new one, never a mix.
// A read-only target (no write permission for its owner) is refused, as is a folder. The
// temporary file is removed on every failure; those of writers that died are removed when the
// target is next written. Every writer of a stored file goes through here; only logs, which
// append, write in place.

#include "platform/core/File.h"
#include "platform/core/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include "platform/core/PlatformCoreExport.h"

namespace platform {

// One safe write of one target. Not copyable; the destructor discards an uncommitted write.
class PLATFORMCORE_EXPORT AtomicFileWriter {
public:
    // A new target gets `newFileMode` less the process's umask; a replaced one keeps its mode.
    explicit AtomicFileWriter(LPCWSTR target, unsigned newFileMode = 0666);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Checks the target and opens the temporary file. false with GetLastError set:
    // ERROR_ACCESS_DENIED for a read-only target or a folder, ERROR_PATH_NOT_FOUND for a missing
    // folder, the code of the failing call otherwise.
    bool Begin();
    // The temporary file's descriptor, open for writing; -1 before Begin and after the end.
    int Descriptor() const;
    // Appends the bytes; false with GetLastError set (ERROR_DISK_FULL on a full disc).
    bool Write(const void* data, size_t size);
    // Puts the written content in the target's place. false with GetLastError set; the target
    // is then as it was and the temporary file gone.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

    // The target as the file system names it (a link resolved) and the temporary file's path.
    const std::string& TargetPath() const;
    const std::string& TemporaryPath() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Writes the bytes as the whole new content of the target; false with GetLastError set.
PLATFORMCORE_EXPORT bool WriteFileAtomically(LPCWSTR target, const void* data, size_t size,
                                             unsigned newFileMode = 0666);
PLATFORMCORE_EXPORT bool WriteFileAtomically(LPCWSTR target, const std::string& bytes, unsigned newFileMode = 0666);

// Puts a folder built beside its target (in the same file system) in the target's place in one
// step; the target's old content is then found under the built folder's name, for the caller to
// remove. Where the file system cannot exchange two names, the old target is renamed aside
// first. False with errno set; both folders are then as they were.
PLATFORMCORE_EXPORT bool PutFolderInPlace(const std::string& built, const std::string& target);

// Points in a safe write where tests stop the writer (kill it, or fail the step with an errno).
enum class AtomicWriteStep {
    Write,
    Sync,
    Rename,
    Renamed
};
// Returns 0 to go on or an errno value that the step then fails with. Process-wide; nullptr
// (the default) for none.
using AtomicWriteHook = int (*)(AtomicWriteStep step);
PLATFORMCORE_EXPORT void SetAtomicWriteHook(AtomicWriteHook hook);

}  // namespace platform

// A CFile whose creating opens write safely: an open with modeCreate (without modeNoTruncate)
// writes to a temporary file beside the target, Close puts it in the target's place (throwing
// a CFileException* when that fails), and Abort or destruction without Close drop it, so an
// exception in the middle of a write never reaches the target. Other opens are plain CFile opens.
class PLATFORMCORE_EXPORT CAtomicFile : public CFile {
    DECLARE_DYNAMIC(CAtomicFile)

public:
    CAtomicFile();
    ~CAtomicFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Close() override;
    void Abort() override;

    // True between a creating open and its Close or Abort.
    bool IsWritingSafely() const { return m_writer != nullptr; }

private:
    std::unique_ptr<platform::AtomicFileWriter> m_writer;
};
