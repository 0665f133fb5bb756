#pragma once
// RIFF chunks over a CFile: finding chunks inside a bounded range, reading bodies that never
// reach past their chunk or the file, and writing chunks whose sizes are patched when they end
// (with the pad byte after an odd body). Writes go through a buffer of their own.

#include "platform/core/File.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "audio/SondrelExport.h"

namespace AudioFile {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;       // as stored
    uint32_t listType = 0;   // "RIFF" and "LIST" only
    uint64_t headerPos = 0;  // position of the id
    uint64_t bodyPos = 0;    // position after the header (after the type of a list)
    uint64_t bodyEnd = 0;    // end of the body as stored, not bounded by the file
    uint64_t NextPos() const { return headerPos + 8 + size + (size & 1u); }
};

class SONDREL_EXPORT CRiffFile {
public:
    CRiffFile() = default;
    CRiffFile(CRiffFile const&) = delete;
    CRiffFile& operator=(CRiffFile const&) = delete;
    ~CRiffFile();

    // Opens for reading; `exclusive` refuses a file another writer has open.
    bool OpenRead(wchar_t const* path, bool exclusive);
    // Creates or truncates the file for reading and writing, exclusively.
    bool Create(wchar_t const* path);
    // Writes what is buffered; false when that failed.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    uint64_t Length() const { return m_length; }

    // The first chunk with the id (and, for lists, the list type) whose header starts in
    // [from, end); chunks are walked by their stored sizes.
    bool FindChunk(uint32_t id, uint64_t from, uint64_t end, RiffChunk& chunk, uint32_t listType = 0);
    // Up to `limit` bytes of the body, no more than the file holds.
    std::vector<uint8_t> ReadBody(RiffChunk const& chunk, uint32_t limit);
    // Exactly `n` bytes at `pos`; false when the file holds fewer.
    bool ReadAt(uint64_t pos, void* out, size_t n);

    // Sequential access at the current position.
    bool Seek(uint64_t pos);
    uint64_t Position() const { return m_pos; }
    // Bytes read (fewer at the end of the file); -1 on a read error.
    long Read(void* out, size_t n);
    bool Write(void const* data, size_t n);

    // Starts a chunk at the current end; its size is patched by EndChunk. Lists take a type.
    RiffChunk BeginChunk(uint32_t id, uint32_t listType = 0);
    // Patches the size of the chunk, adds the pad byte after an odd body.
    bool EndChunk(RiffChunk& chunk);
    // A whole chunk with its body, pad byte included.
    bool WriteChunk(uint32_t id, std::vector<uint8_t> const& body);

private:
    bool FlushBuffer();
    bool WriteThrough(void const* data, size_t n);

    std::unique_ptr<CFile> m_file;
    std::vector<uint8_t> m_buffer;  // bytes waiting to be written at the file position
    uint64_t m_pos = 0;
    uint64_t m_length = 0;
    bool m_writable = false;
};

}  // namespace AudioFile
