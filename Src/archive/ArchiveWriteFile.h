#pragma once
// A file opened for writing an archive through a large buffer. Chunk writers patch each header
// after its chunk: a move back into the buffered bytes rewrites them there, so a whole test is
// written with few system calls. Everything buffered reaches the file at Flush, Close or the end.

#include "platform/core/File.h"

#include <cstdint>
#include <vector>
#include "archive/CairnelExport.h"

class CAIRNEL_EXPORT CArchiveWriteFile : public CFile {
public:
    static constexpr size_t kBufferSize = 4 * 1024 * 1024;

    CArchiveWriteFile() = default;
    ~CArchiveWriteFile() override;

    // Opens for writing at the file's end (a new file: at 0); throws a CFileException* on failure.
    void OpenForArchive(LPCTSTR path, UINT flags);
    void Write(const void* buffer, UINT count) override;
    UINT Read(void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_base + m_cursor; }
    ULONGLONG GetLength() const override;
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    void FlushBuffer();

    std::vector<uint8_t> m_buffer;
    // Bytes of the buffer in use; the buffer keeps its full size.
    size_t m_size = 0;
    uint64_t m_base = 0;
    size_t m_cursor = 0;
};
