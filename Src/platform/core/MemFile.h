#pragma once
// A file held in memory. Attached to a caller's buffer it reads and writes that buffer in place
// and never grows it; without one it owns a buffer that grows as it is written.

#include "platform/core/File.h"

#include <vector>

class PLATFORMCORE_EXPORT CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)

public:
    CMemFile() = default;
    // Works on the caller's `size` bytes at `buffer`; the caller keeps owning them.
    CMemFile(BYTE* buffer, UINT size);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT size);
    // Gives the caller's buffer back (null for an owned one) and empties the file.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    // Beyond the end of an attached buffer a CFileException (diskFull) is thrown.
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_length; }
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override { return m_position; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    BYTE* Data() { return m_attached ? m_attached : m_owned.data(); }
    void Reserve(ULONGLONG length);

    BYTE* m_attached = nullptr;
    ULONGLONG m_capacity = 0;
    std::vector<BYTE> m_owned;
    ULONGLONG m_length = 0;
    ULONGLONG m_position = 0;
};
