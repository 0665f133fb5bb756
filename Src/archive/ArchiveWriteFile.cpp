/*
 * Collects written bytes in one memory block and sends them to the file in a single write. m_base
 * is the file offset of the block's first byte, m_cursor the place in it where the next byte goes,
 * and m_size the end of the bytes held, so m_cursor stays at or below m_size. Write and Seek work
 * inside the block where they can; Read, Close and moves outside it go through FlushBuffer first,
 * which empties the block.
 */
#include "archive/ArchiveWriteFile.h"

#include <algorithm>
#include <cstring>

CArchiveWriteFile::~CArchiveWriteFile() {
    if (m_hFile != hFileNull) {
        // A destructor must not let an exception out, so an error of this last write is dropped;
        // call Close to learn of it.
        try {
            FlushBuffer();
        } catch (CFileException* error) {
            error->Delete();
        }
    }
}

void CArchiveWriteFile::OpenForArchive(LPCTSTR path, UINT flags) {
    CFileException error;
    if (!CFile::Open(path, flags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, path);
    if (!m_buffer)
        m_buffer.reset(new uint8_t[kBufferSize]);
    m_size = 0;
    m_base = CFile::SeekToEnd();
    m_cursor = 0;
}

void CArchiveWriteFile::FlushBuffer() {
    if (m_size == 0)
        return;
    CFile::Seek(LONGLONG(m_base), CFile::begin);
    CFile::Write(m_buffer.get(), UINT(m_size));
    // The position moves on by the cursor, not by the size: with base 1000, size 500 and cursor
    // 104 after a header patch, 500 bytes go to offset 1000 and work resumes at 1104.
    m_base += m_cursor;
    CFile::Seek(LONGLONG(m_base), CFile::begin);
    m_size = 0;
    m_cursor = 0;
}

void CArchiveWriteFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    if (m_cursor + count > kBufferSize) {
        FlushBuffer();
        // Data larger than the whole buffer bypasses it; the flush before leaves the file at
        // m_base, so the order of bytes is kept.
        if (count > kBufferSize) {
            CFile::Write(buffer, count);
            m_base += count;
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_cursor, buffer, count);
    m_cursor += count;
    m_size = std::max(m_size, m_cursor);
}

UINT CArchiveWriteFile::GetBufferPtr(UINT command, UINT count, void** start, void** end) {
    if (command == bufferCheck)
        return m_buffer ? UINT(bufferDirect) : 0;
    if (command == bufferCommit) {
        // More than the room given cannot have been written there.
        if (!m_buffer || count > kBufferSize - m_cursor)
            AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
        m_cursor += count;
        m_size = std::max(m_size, m_cursor);
        return 0;
    }
    UINT room = 0;
    if (command == bufferWrite && m_buffer && count <= kBufferSize) {
        if (kBufferSize - m_cursor < count)
            FlushBuffer();
        room = UINT(kBufferSize - m_cursor);
    }
    if (start)
        *start = room ? m_buffer.get() + m_cursor : nullptr;
    if (end)
        *end = room ? m_buffer.get() + kBufferSize : nullptr;
    return room;
}

UINT CArchiveWriteFile::Read(void* buffer, UINT count) {
    FlushBuffer();
    const UINT got = CFile::Read(buffer, count);
    m_base = CFile::GetPosition();
    return got;
}

ULONGLONG CArchiveWriteFile::Seek(LONGLONG offset, UINT from) {
    int64_t target = offset;
    if (from == CFile::current)
        target += int64_t(GetPosition());
    else if (from == CFile::end)
        target += int64_t(GetLength());
    // Within the buffered bytes (or at their end) the move stays in the buffer.
    if (target >= int64_t(m_base) && uint64_t(target) <= m_base + m_size) {
        m_cursor = size_t(uint64_t(target) - m_base);
        return uint64_t(target);
    }
    FlushBuffer();
    m_base = CFile::Seek(target, CFile::begin);
    return m_base;
}

ULONGLONG CArchiveWriteFile::GetLength() const { return std::max<uint64_t>(CFile::GetLength(), m_base + m_size); }

void CArchiveWriteFile::Flush() {
    FlushBuffer();
    CFile::Flush();
}

void CArchiveWriteFile::Close() {
    FlushBuffer();
    CFile::Close();
}

void CArchiveWriteFile::Abort() {
    // Emptied first, so that a later flush finds nothing to write.
    m_size = 0;
    m_cursor = 0;
    CFile::Abort();
}
