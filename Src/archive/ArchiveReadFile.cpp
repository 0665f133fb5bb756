/*
 * Serves reads, writes and moves of one file from a position kept in the object, so the system's
 * file position is set only just before bytes go out. A read is answered from the whole file held
 * in memory, else from the cache, else by a direct read. Writing drops both copies first, and a
 * read that must go to the file first sends out gathered writes, so it sees them. The length
 * UINT64_MAX means not asked yet.
 */
#include "archive/ArchiveReadFile.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// Bytes still gathered go out even without a Close. A failed write ends here, because an exception
// leaving a destructor would end the process; Flush and Close let it through.
CArchiveReadFile::~CArchiveReadFile() {
    if (m_hFile != hFileNull && !m_pending.empty()) {
        try {
            WritePending();
        } catch (CFileException* error) {
            error->Delete();
        }
    }
}

// The calls name CFile because this class's own Seek would only change m_position and its Write
// would gather the bytes again. m_position stays as it is.
void CArchiveReadFile::WritePending() {
    if (m_pending.empty())
        return;
    CFile::Seek(LONGLONG(m_pendingStart), CFile::begin);
    CFile::Write(m_pending.data(), UINT(m_pending.size()));
    // An unknown length stays unknown: the file itself then includes these bytes when it is asked.
    if (m_length != UINT64_MAX)
        m_length = std::max<uint64_t>(m_length, m_pendingStart + m_pending.size());
    m_pending.clear();
}

void CArchiveReadFile::BufferWrites(bool on) {
    if (!on)
        WritePending();
    m_bufferWrites = on;
}

// pread may deliver less than asked, so the loop goes on until the count is reached; a shorter
// result means the file ended.
UINT CArchiveReadFile::ReadAt(uint64_t position, uint8_t* buffer, UINT count) {
    UINT done = 0;
    while (done < count) {
        const ssize_t got = pread(Descriptor(), buffer + done, count - done, off_t(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowLastErrno();
        if (got == 0)
            break;
        done += UINT(got);
    }
    return done;
}

UINT CArchiveReadFile::ReadPast(uint64_t position, void* buffer, UINT count) {
    WritePending();
    return ReadAt(position, static_cast<uint8_t*>(buffer), count);
}

void CArchiveReadFile::ForgetWhole() {
    // The buffer's memory stays for the next file.
    m_wholeSize = 0;
}

void CArchiveReadFile::Forget() {
    m_cacheSize = 0;
    m_cacheStart = 0;
    m_fillSize = kCacheSize;
}

BOOL CArchiveReadFile::Open(LPCTSTR path, UINT flags, CFileException* error) {
    Forget();
    // The gathered bytes belong to the file open until now and must go out before its handle is
    // replaced.
    if (m_hFile != hFileNull)
        WritePending();
    m_pending.clear();
    m_bufferWrites = false;
    m_position = 0;
    m_length = UINT64_MAX;
    ForgetWhole();
    if (!CFile::Open(path, flags, error))
        return FALSE;
    if (m_wholeWanted && (flags & 3) == CFile::modeRead) {
        const uint64_t length = CFile::GetLength();
        // An empty file is not held, since m_wholeSize 0 stands for nothing held.
        if (length > 0 && length <= kMostHeld) {
            if (m_wholeRoom < length) {
                m_whole.reset(new uint8_t[size_t(length)]);
                m_wholeRoom = size_t(length);
            }
            // A file cut short meanwhile holds what was read.
            m_wholeSize = ReadAt(0, m_whole.get(), UINT(length));
            m_length = m_wholeSize;
        }
    }
    return TRUE;
}

// Gathered bytes count without being written: a file of 100 bytes with 50 gathered from position
// 80 has the length 130.
ULONGLONG CArchiveReadFile::GetLength() const {
    if (m_length == UINT64_MAX)
        m_length = CFile::GetLength();
    return m_pending.empty() ? m_length : std::max<uint64_t>(m_length, m_pendingStart + m_pending.size());
}

UINT CArchiveReadFile::Read(void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        return CFile::Read(buffer, count);
    if (m_wholeSize != 0) {
        const size_t held = m_wholeSize;
        const size_t got = m_position < held ? size_t(std::min<uint64_t>(count, held - m_position)) : 0;
        if (got > 0)
            std::memcpy(buffer, m_whole.get() + m_position, got);
        m_position += got;
        return UINT(got);
    }
    WritePending();
    auto* out = static_cast<uint8_t*>(buffer);
    // The request must lie wholly in the cache. A partial hit refills from m_position, so a read
    // does not come back short at the cache's edge.
    const bool cached = m_position >= m_cacheStart && m_position + count <= m_cacheStart + m_cacheSize;
    if (!cached) {
        // Nothing is asked of the file at or behind its end, and the cache stays: peeks at the end
        // of the last chunk no longer cost a call and a refill of the cache they emptied.
        const uint64_t length = GetLength();
        if (m_position >= length)
            return 0;
        const uint64_t left = length - m_position;
        if (count >= kCacheSize) {
            const UINT got = ReadAt(m_position, out, UINT(std::min<uint64_t>(count, left)));
            m_position += got;
            return got;
        }
        // Walking over chunks whose data is skipped lands a little ahead of the cache, jumping
        // over large curves lands far behind it: only the walk reads further each time.
        const uint64_t cacheEnd = m_cacheStart + m_cacheSize;
        // After a fill of 64 KB at 0, a miss at 100 KB lies within 64 + 64 KB and fills 128 KB; a
        // miss at 1 MB would start again with 64 KB.
        const bool walking = m_cacheSize > 0 && m_position >= m_cacheStart && m_position <= cacheEnd + m_fillSize;
        m_fillSize = walking ? std::min(2 * m_fillSize, kMaxCacheSize) : kCacheSize;
        if (m_cache.size() < m_fillSize)
            m_cache.resize(m_fillSize);
        m_cacheStart = m_position;
        m_cacheSize = ReadAt(m_position, m_cache.data(), UINT(std::min<uint64_t>(m_fillSize, left)));
    }
    const size_t offset = size_t(m_position - m_cacheStart);
    const UINT got = UINT(std::min<size_t>(count, m_cacheSize > offset ? m_cacheSize - offset : 0));
    std::memcpy(out, m_cache.data() + offset, got);
    m_position += got;
    return got;
}

void CArchiveReadFile::Write(const void* buffer, UINT count) {
    Forget();
    ForgetWhole();
    if (m_bufferWrites && m_hFile != hFileNull && count < kDirectWrite) {
        // Within or just behind the gathered bytes the write joins them.
        const uint64_t end = m_pendingStart + m_pending.size();
        // With 200 bytes gathered from 1000, a write at 1004 patches them and one at 1200 extends
        // them. One at 1300 would leave a gap, so the old bytes go out and a new run starts.
        const bool joins = !m_pending.empty() && m_position >= m_pendingStart && m_position <= end &&
                           m_position + count - m_pendingStart <= kWriteBufferSize;
        if (!joins) {
            WritePending();
            m_pendingStart = m_position;
            m_pending.reserve(kWriteBufferSize);
        }
        const size_t at = size_t(m_position - m_pendingStart);
        if (at + count > m_pending.size())
            m_pending.resize(at + count);
        std::memcpy(m_pending.data() + at, buffer, count);
        m_position += count;
        return;
    }
    // Earlier gathered bytes go out first, so that this write wins where the two overlap.
    WritePending();
    CFile::Seek(LONGLONG(m_position), CFile::begin);
    CFile::Write(buffer, count);
    m_position += count;
    if (m_length != UINT64_MAX)
        m_length = std::max<uint64_t>(m_length, m_position);
}

// Only m_position changes here. It may lie behind the end, where Read returns 0; a refused move
// leaves it unchanged.
ULONGLONG CArchiveReadFile::Seek(LONGLONG offset, UINT from) {
    if (m_hFile == hFileNull)
        return CFile::Seek(offset, from);
    LONGLONG base = 0;
    if (from == CFile::current)
        base = LONGLONG(m_position);
    else if (from == CFile::end)
        base = LONGLONG(GetLength());
    else if (from != CFile::begin)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    if (base + offset < 0)
        AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
    m_position = uint64_t(base + offset);
    return m_position;
}

void CArchiveReadFile::SetLength(ULONGLONG length) {
    Forget();
    ForgetWhole();
    // Written after the cut, the gathered bytes could make the file longer again.
    WritePending();
    CFile::SetLength(length);
    m_length = length;
}

void CArchiveReadFile::Flush() {
    WritePending();
    CFile::Flush();
}

void CArchiveReadFile::Close() {
    Forget();
    ForgetWhole();
    m_bufferWrites = false;
    if (m_hFile != hFileNull)
        WritePending();
    m_length = UINT64_MAX;
    CFile::Close();
}

void CArchiveReadFile::Abort() {
    Forget();
    ForgetWhole();
    m_bufferWrites = false;
    // Emptied before the file is given up, so the destructor finds nothing left to write.
    m_pending.clear();
    m_length = UINT64_MAX;
    CFile::Abort();
}
