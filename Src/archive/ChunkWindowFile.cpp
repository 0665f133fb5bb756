/*
 * Passes calls on to the wrapped file and shares its position, so a move through either is seen by
 * both; reads, the length and moves from the end are cut to the window.
 */
#include "archive/ChunkWindowFile.h"

#include "platform/core/ByteOrder.h"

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

bool CChunkWindowFile::ReadRecords(uint32_t size, uint32_t& count, std::vector<uint8_t>& records) {
    records.clear();
    uint8_t word[4];
    if (Read(word, 4) != 4)
        return false;
    count = platform::le::GetU32(word);
    const uint64_t position = GetPosition();
    // Past the end the subtraction would wrap, hence the 0. Dividing in the check below avoids an
    // overflow of count times size: with 25 bytes left and records of 8, a count of 3 passes and 4
    // fails.
    const uint64_t left = GetLength() > position ? GetLength() - position : 0;
    // The count is trusted only as far as the records fit.
    if (count > left / size)
        return false;
    records.resize(size_t(count) * size);
    if (!records.empty() && Read(records.data(), UINT(records.size())) != records.size()) {
        records.clear();
        return false;
    }
    return true;
}
