#include "archive/ChunkWindowFile.h"

#include <algorithm>

UINT CChunkWindowFile::Read(void* buffer, UINT count) {
    const uint64_t position = m_file.GetPosition();
    if (position >= m_end)
        return 0;
    return m_file.Read(buffer, UINT(std::min<uint64_t>(count, m_end - position)));
}

ULONGLONG CChunkWindowFile::Seek(LONGLONG offset, UINT from) {
    if (from == CFile::end)
        return m_file.Seek(LONGLONG(GetLength()) + offset, CFile::begin);
    return m_file.Seek(offset, from);
}

ULONGLONG CChunkWindowFile::GetLength() const { return std::min<uint64_t>(m_end, m_file.GetLength()); }
