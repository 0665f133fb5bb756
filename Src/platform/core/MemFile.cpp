/*
 * Reads and writes at m_position in either the attached buffer or the owned vector. m_length is
 * the end of the file's data and m_capacity the room behind it; Reserve raises the capacity before
 * Write or SetLength goes further.
 */
#include "platform/core/MemFile.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(BYTE* buffer, UINT size) { Attach(buffer, size); }

CMemFile::~CMemFile() = default;

void CMemFile::Attach(BYTE* buffer, UINT size) {
    Close();
    m_attached = buffer;
    m_capacity = buffer ? size : 0;
    // The whole attached buffer counts as existing data, so it can be read at once.
    m_length = m_capacity;
}

BYTE* CMemFile::Detach() {
    BYTE* buffer = m_attached;
    Close();
    return buffer;
}

void CMemFile::Close() {
    m_attached = nullptr;
    m_owned.clear();
    m_owned.shrink_to_fit();
    m_capacity = m_length = m_position = 0;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (m_position >= m_length)
        return 0;
    const UINT count = UINT(std::min<ULONGLONG>(nCount, m_length - m_position));
    std::memcpy(lpBuf, Data() + m_position, count);
    m_position += count;
    return count;
}

void CMemFile::Reserve(ULONGLONG length) {
    if (length <= m_capacity)
        return;
    if (m_attached)
        CFileException::ThrowOsError(ERROR_DISK_FULL, m_strFileName);
    // Doubling keeps small writes from reallocating each time: with capacity 100, a need for 101
    // gives 200.
    m_owned.resize(size_t(std::max<ULONGLONG>(length, m_capacity * 2)));
    m_capacity = m_owned.size();
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    // A seek past the end leaves a gap. It is zeroed because bytes from before a shortening may
    // still lie there.
    Reserve(m_position + nCount);
    if (m_position > m_length)
        std::memset(Data() + m_length, 0, size_t(m_position - m_length));
    std::memcpy(Data() + m_position, lpBuf, nCount);
    m_position += nCount;
    m_length = std::max(m_length, m_position);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    // An nFrom other than current or end counts from the start.
    LONGLONG base = 0;
    if (nFrom == current)
        base = LONGLONG(m_position);
    else if (nFrom == end)
        base = LONGLONG(m_length);
    if (base + lOff < 0)
        CFileException::ThrowOsError(ERROR_NEGATIVE_SEEK, m_strFileName);
    m_position = ULONGLONG(base + lOff);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
    Reserve(dwNewLen);
    if (dwNewLen > m_length)
        std::memset(Data() + m_length, 0, size_t(dwNewLen - m_length));
    m_length = dwNewLen;
}
