#pragma once
// The archive reader's file: reads go through a cache and moves only change a position
// kept here, so that walking the headers of many chunks costs few system calls. Writes and cuts
// drop the cache and go straight to the file, or, while BufferWrites is on, writes gather in a
// buffer of their own until a read, a cut, Flush or Close. The length is asked of the file once per opening
// and then kept up to date by this object's own writes: while it is open the file is locked
// against the system's other writers.

#include "platform/core/File.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "archive/CairnelExport.h"

class CAIRNEL_EXPORT CArchiveReadFile : public CFile {
public:
    // A read after a jump fills kCacheSize bytes; each miss just ahead of the cache continues a
    // walk through the file and fills twice as many as the last, up to kMaxCacheSize.
    static constexpr size_t kCacheSize = 64 * 1024;
    static constexpr size_t kMaxCacheSize = 4 * kCacheSize;
    // With writes buffered, writes of less than this many bytes gather (up to kWriteBufferSize)
    // and go out together; larger ones go out at once.
    static constexpr size_t kDirectWrite = 64 * 1024;
    static constexpr size_t kWriteBufferSize = 4 * 1024 * 1024;

    CArchiveReadFile() = default;
    ~CArchiveReadFile() override;

    BOOL Open(LPCTSTR path, UINT flags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG length) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    // Writes a whole chunk tree at once: small writes, and moves back to patch headers within the
    // bytes gathered, cost no system call each. Switching off (or a read, a cut, Flush, Close)
    // writes what is gathered; Abort drops it.
    void BufferWrites(bool on);

    // Reads at a position past the cache, without moving: for a walk that takes a few bytes here
    // and there and jumps over the rest.
    UINT ReadPast(uint64_t position, void* buffer, UINT count);
    // Takes effect at the next Open: a file opened for reading only and of at most kMostHeld
    // bytes is then read whole in one call, and reads copy from memory (no system call each);
    // a larger one is read through the cache. (Read, not mapped: a file cut short by another
    // program while mapped would end the process.)
    void ReadWhole(bool on) { m_wholeWanted = on; }
    // The whole file while it is held (null otherwise); GetLength() bytes.
    uint8_t const* WholeBytes() const { return m_wholeSize == 0 ? nullptr : m_whole.get(); }

    static constexpr uint64_t kMostHeld = uint64_t(8) << 20;

private:
    void Forget();
    void ForgetWhole();
    // Writes the gathered bytes to the file.
    void WritePending();
    // Reads at a position without moving the file's own.
    UINT ReadAt(uint64_t position, uint8_t* buffer, UINT count);

    std::vector<uint8_t> m_cache;
    uint64_t m_cacheStart = 0;
    size_t m_cacheSize = 0;
    size_t m_fillSize = kCacheSize;
    uint64_t m_position = 0;
    mutable uint64_t m_length = UINT64_MAX;
    bool m_bufferWrites = false;
    std::vector<uint8_t> m_pending;
    uint64_t m_pendingStart = 0;
    bool m_wholeWanted = false;
    // The whole file's bytes (m_wholeSize of them) in a buffer kept for the next file; it is not
    // cleared before the file is read into it.
    std::unique_ptr<uint8_t[]> m_whole;
    size_t m_wholeRoom = 0;
    size_t m_wholeSize = 0;
};
