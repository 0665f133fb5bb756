#pragma once
// A file opened for writing an archive through a large buffer. Chunk writers patch each header
// after its chunk: a move back into the buffered bytes rewrites them there, so a whole test is
// written with few system calls. Everything buffered reaches the file at Flush, Close or the end.

#include "platform/core/File.h"

#include <cstdint>
#include <memory>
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
    // bufferWrite gives the buffer's room at the position (flushed first when it holds less than
    // nCount bytes; none for more than the buffer holds); bufferCommit takes the bytes written and
    // throws a CFileException* for more than the room.
    UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr, void** ppBufMax = nullptr) override;

private:
    void FlushBuffer();

    // Taken at the first opening and kept; not zeroed, as only written bytes go out.
    std::unique_ptr<uint8_t[]> m_buffer;
    // Bytes of the buffer in use.
    size_t m_size = 0;
    uint64_t m_base = 0;
    size_t m_cursor = 0;
};
