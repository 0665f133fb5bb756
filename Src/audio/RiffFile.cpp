/*
 * Reads, walks and writes chunks through one CFile, turning its exceptions into return values.
 * Small writes collect in m_buffer, so m_pos is the file's own position plus the buffered bytes; a
 * seek or read flushes first to bring the two together. A chunk is started by BeginChunk with size
 * 0, filled by Write and completed by EndChunk, which measures up to the end of the file, so
 * nested chunks must be ended innermost first.
 */
#include "audio/RiffFile.h"

#include "platform/core/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace AudioFile {

namespace {

constexpr size_t kRiffWriteBuffer = 256 * 1024;
// The first character sits in the low byte, so 'RIFF' is 0x46464952, as GetU32 reads it from the
// file.
constexpr uint32_t kRiffId = MakeFourCC('R', 'I', 'F', 'F');
constexpr uint32_t kListId = MakeFourCC('L', 'I', 'S', 'T');

}  // namespace

CRiffFile::~CRiffFile() { Close(); }

bool CRiffFile::OpenRead(wchar_t const* path, bool exclusive) {
    Close();
    auto file = std::make_unique<CFile>();
    UINT const share = exclusive ? CFile::shareExclusive : CFile::shareDenyNone;
    if (!file->Open(path, CFile::modeRead | CFile::typeBinary | share))
        return false;
    try {
        m_length = file->GetLength();
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    m_file = std::move(file);
    m_pos = 0;
    m_writable = false;
    return true;
}

bool CRiffFile::Create(wchar_t const* path) {
    Close();
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary | CFile::shareExclusive))
        return false;
    m_file = std::move(file);
    m_pos = 0;
    m_length = 0;
    m_writable = true;
    m_buffer.clear();
    m_buffer.reserve(kRiffWriteBuffer);
    return true;
}

bool CRiffFile::Close() {
    if (!m_file)
        return true;
    bool ok = FlushBuffer();
    // Abort closes without throwing, so the result tells whether the last buffered bytes were
    // written.
    m_file->Abort();
    m_file.reset();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return ok;
}

// Lists are stepped over, not entered; to search inside one, pass its bodyPos and bodyEnd. Each
// step is at least 8 bytes, so the walk ends even over chunks of size 0.
bool CRiffFile::FindChunk(uint32_t id, uint64_t from, uint64_t end, RiffChunk& chunk, uint32_t listType) {
    if (!m_file || !FlushBuffer())
        return false;
    uint64_t pos = from;
    uint8_t header[12];
    while (pos + 8 <= end && pos + 8 <= m_length) {
        if (!ReadAt(pos, header, 8))
            return false;
        RiffChunk found;
        found.id = platform::le::GetU32(header);
        found.size = platform::le::GetU32(header + 4);
        found.headerPos = pos;
        found.bodyPos = pos + 8;
        found.bodyEnd = pos + 8 + found.size;
        bool const isList = found.id == kRiffId || found.id == kListId;
        // An unfinished recording keeps the type of its list with a size of 0.
        if (isList && ReadAt(pos + 8, header + 8, 4)) {
            found.listType = platform::le::GetU32(header + 8);
            found.bodyPos = pos + 12;
        }
        if (found.id == id && (listType == 0 || found.listType == listType)) {
            chunk = found;
            return true;
        }
        pos = found.NextPos();
    }
    return false;
}

// A body at 44 stored as 1000 bytes in a file of 544 yields 500, or fewer with a smaller limit. An
// unfinished list, with bodyEnd before bodyPos, yields an empty vector.
std::vector<uint8_t> CRiffFile::ReadBody(RiffChunk const& chunk, uint32_t limit) {
    std::vector<uint8_t> body;
    if (!m_file || chunk.bodyPos >= m_length || chunk.bodyEnd <= chunk.bodyPos)
        return body;
    uint64_t const available = std::min(chunk.bodyEnd, m_length) - chunk.bodyPos;
    body.resize(size_t(std::min<uint64_t>(available, limit)));
    if (!ReadAt(chunk.bodyPos, body.data(), body.size()))
        body.clear();
    return body;
}

bool CRiffFile::ReadAt(uint64_t pos, void* out, size_t n) {
    if (!Seek(pos))
        return false;
    return Read(out, n) == long(n);
}

bool CRiffFile::Seek(uint64_t pos) {
    if (!m_file || !FlushBuffer())
        return false;
    try {
        m_file->Seek(LONGLONG(pos), CFile::begin);
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    m_pos = pos;
    return true;
}

long CRiffFile::Read(void* out, size_t n) {
    if (!m_file || !FlushBuffer())
        return -1;
    auto* bytes = static_cast<uint8_t*>(out);
    size_t done = 0;
    try {
        while (done < n) {
            // CFile counts in UINT, so large requests go in steps of 1 GiB; 0 bytes read means the
            // end of the file.
            UINT const step = UINT(std::min<size_t>(n - done, 1u << 30));
            UINT const got = m_file->Read(bytes + done, step);
            if (got == 0)
                break;
            done += got;
        }
    } catch (CFileException* e) {
        e->Delete();
        return -1;
    }
    m_pos += done;
    return long(done);
}

bool CRiffFile::Write(void const* data, size_t n) {
    if (!m_file || !m_writable)
        return false;
    // Flushing first keeps the bytes in order: with 200 KiB waiting, another 100 KiB flushes and
    // is then buffered, while 300 KiB flushes and goes straight to the file. The buffer thus stays
    // within its reserved size.
    if (m_buffer.size() + n > kRiffWriteBuffer) {
        if (!FlushBuffer())
            return false;
        if (n >= kRiffWriteBuffer)
            return WriteThrough(data, n);
    }
    auto const* bytes = static_cast<uint8_t const*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + n);
    m_pos += n;
    m_length = std::max(m_length, m_pos);
    return true;
}

// Expects an empty buffer, since it writes at the file's own position. Patching inside the file
// leaves m_length alone, as it grows only past the old end.
bool CRiffFile::WriteThrough(void const* data, size_t n) {
    auto const* bytes = static_cast<uint8_t const*>(data);
    try {
        for (size_t done = 0; done < n;) {
            UINT const step = UINT(std::min<size_t>(n - done, 1u << 30));
            m_file->Write(bytes + done, step);
            done += step;
        }
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    m_pos += n;
    m_length = std::max(m_length, m_pos);
    return true;
}

bool CRiffFile::FlushBuffer() {
    if (m_buffer.empty())
        return true;
    try {
        m_file->Write(m_buffer.data(), UINT(m_buffer.size()));
    } catch (CFileException* e) {
        e->Delete();
        m_buffer.clear();
        return false;
    }
    m_buffer.clear();
    return true;
}

RiffChunk CRiffFile::BeginChunk(uint32_t id, uint32_t listType) {
    RiffChunk chunk;
    chunk.id = id;
    chunk.listType = listType;
    chunk.headerPos = m_length;
    uint8_t header[12];
    platform::le::PutU32(header, id);
    // A placeholder until EndChunk. The list type written after it counts as body: a list with 20
    // bytes after the type gets size 24.
    platform::le::PutU32(header + 4, 0);
    platform::le::PutU32(header + 8, listType);
    size_t const headerSize = listType != 0 ? 12 : 8;
    if (m_pos != m_length)
        Seek(m_length);
    Write(header, headerSize);
    chunk.bodyPos = chunk.headerPos + headerSize;
    return chunk;
}

bool CRiffFile::EndChunk(RiffChunk& chunk) {
    if (!m_file)
        return false;
    bool ok = true;
    if (m_pos != m_length)
        ok = Seek(m_length);
    // Taken before the pad byte, which the stored size leaves out: 5 body bytes give size 5 and
    // take 6 bytes in the file.
    uint64_t const bodySize = m_length - (chunk.headerPos + 8);
    chunk.size = uint32_t(bodySize);
    chunk.bodyEnd = chunk.headerPos + 8 + bodySize;
    if ((bodySize & 1u) != 0) {
        uint8_t const pad = 0;
        ok = Write(&pad, 1) && ok;
    }
    uint8_t size[4];
    platform::le::PutU32(size, chunk.size);
    // A size field still in the buffer is patched there: a file of many small chunks costs no
    // write and no seek per chunk.
    uint64_t const buffered = m_pos - m_buffer.size();
    // With m_pos 5000 and 1000 bytes waiting the buffer starts at file position 4000, so the size
    // field of a chunk at 4100 is patched at offset 104.
    if (ok && m_pos == m_length && chunk.headerPos + 4 >= buffered && chunk.headerPos + 8 <= m_pos) {
        std::memcpy(m_buffer.data() + (chunk.headerPos + 4 - buffered), size, 4);
        return true;
    }
    uint64_t const end = m_length;
    ok = Seek(chunk.headerPos + 4) && ok;
    ok = ok && WriteThrough(size, 4);
    // Seek stands first so that it runs even after a failed patch, and the next write lands at the
    // end.
    ok = Seek(end) && ok;
    return ok;
}

bool CRiffFile::WriteChunk(uint32_t id, std::vector<uint8_t> const& body) {
    RiffChunk chunk = BeginChunk(id);
    bool const written = Write(body.data(), body.size());
    return EndChunk(chunk) && written;
}

}  // namespace AudioFile
