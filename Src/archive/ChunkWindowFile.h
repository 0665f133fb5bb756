#pragma once
// A view of an open file that ends at a given position: reads stop there, so a reader handed
// the view cannot read past the chunk it is reading, whatever counts the data holds.

#include "platform/core/File.h"

#include <cstdint>
#include <vector>
#include "archive/CairnelExport.h"

class CAIRNEL_EXPORT CChunkWindowFile : public CFile {
public:
    CChunkWindowFile(CFile& file, uint64_t end) : m_file(file), m_end(end) {}

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override { m_file.Write(buffer, count); }
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override { return m_file.GetPosition(); }
    void Flush() override { m_file.Flush(); }
    void Close() override {}
    void Abort() override {}

    // A 32-bit record count, then that many records of `size` bytes; false, with no records,
    // when the count or the records do not fit before the end.
    bool ReadRecords(uint32_t size, uint32_t& count, std::vector<uint8_t>& records);

private:
    CFile& m_file;
    uint64_t m_end;
};
