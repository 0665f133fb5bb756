/*
 * Keeps an 8-bit picture in one buffer that starts with the info header and colour table, so GDI
 * and the BMP writer can use it as it stands. Size and colours are held in members, and
 * MirrorHeader copies them to the front of the buffer after a change. Until the first successful
 * Resize the buffer is empty; drawing and writing then return false, and the pixel operations do
 * nothing.
 */
#include "plot/ui/Dib256.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Geometry.h"
#include "platform/ui/Dc.h"
#include "platform/ui/DibTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

CDib256::CDib256() {
    // Entries 0 to 31 form a grey ramp in steps of 8, from black to 0xF8F8F8 (8 * 31 = 248). With
    // the black entry 32 that makes the 33 colours m_importantColours starts with.
    for (uint32_t i = 0; i < 32; ++i) {
        const uint32_t grey = 8 * i;
        m_colours[i] = grey | (grey << 8) | (grey << 16);
    }
    m_colours[32] = 0;
}

void CDib256::MirrorHeader() {
    if (m_buffer.empty())
        return;
    platform::le::LeWriter w(m_buffer.data(), InfoHeaderSize + ColorTableSize);
    w.U32(InfoHeaderSize);
    w.I32(static_cast<int32_t>(m_width));
    w.I32(static_cast<int32_t>(m_height));  // positive: bottom-up
    w.U16(1);
    w.U16(8);
    w.U32(0);  // BI_RGB
    w.U32(ImageSize());
    w.I32(0);
    w.I32(0);
    // A used-colours field of 0 means the full 256 entries for 8 bits per pixel, so the whole
    // table is written below whatever the colour count.
    w.U32(0);
    w.U32(m_importantColours);
    for (uint32_t entry : m_colours)
        w.U32(entry);
}

bool CDib256::Resize(unsigned width, unsigned height) {
    // Happens even when the new size is then refused.
    ResetRelevantRect();
    if (width == 0 || height == 0)
        return false;
    // The file's size field is 32 bits wide: a larger picture is refused like an empty one.
    const uint64_t stride = (uint64_t(width) + 3) & ~uint64_t(3);
    // Calculated in 64 bits so the product cannot wrap before the comparison. The header stores
    // both dimensions as signed 32-bit numbers, hence the other two limits.
    if (stride * height > uint64_t(UINT32_MAX) - PixelOffset || width > uint32_t(INT32_MAX) ||
        height > uint32_t(INT32_MAX))
        return false;
    if (width == m_width && height == m_height && !m_buffer.empty())
        return true;
    m_width = width;
    m_height = height;
    // Rows are padded to multiples of 4 bytes: width 5 gives stride 8, width 8 stays 8.
    m_stride = (width + 3) & ~3u;
    const size_t needed = InfoHeaderSize + ColorTableSize + size_t(ImageSize());
    // The buffer may stay larger than the picture, so sizes must come from ImageSize(), not from
    // m_buffer.size(). A reused buffer still holds old pixels, which the memset below clears.
    if (m_buffer.size() < needed)
        m_buffer.assign(needed, 0);
    MirrorHeader();
    std::memset(Pixels(), 0, ImageSize());
    return true;
}

void CDib256::SetColorTable(const unsigned long* colours, unsigned count) {
    count = std::min(count, 256u);
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t c = static_cast<uint32_t>(colours[i]);
        // COLORREF 0x00BBGGRR to RGBQUAD blue, green, red, 0 read as a little-endian word.
        m_colours[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    // Entries from count on keep their earlier colours. A count of 0 makes NumColors() report 256.
    m_importantColours = count;
    MirrorHeader();
}

void CDib256::SetRelevantRect(int left, int top, int right, int bottom) { m_relevant = {left, top, right, bottom}; }

bool CDib256::WriteToFile(const wchar_t* path) const {
    if (m_buffer.empty() || !path)
        return false;
    uint8_t header[FileHeaderSize];
    platform::le::LeWriter w(header, sizeof header);
    w.U16(0x4D42);  // "BM"
    w.U32(PixelOffset + ImageSize());
    w.U16(0);
    w.U16(0);
    w.U32(PixelOffset);
    platform::AtomicFileWriter writer(path);
    // Commit is reached only when both writes succeeded.
    return writer.Begin() && writer.Write(header, sizeof header) &&
           writer.Write(m_buffer.data(), InfoHeaderSize + ColorTableSize + ImageSize()) && writer.Commit();
}

void CDib256::ColorFill(unsigned char value) {
    if (m_buffer.empty())
        return;
    for (unsigned r = 0; r < m_height; ++r)
        std::memset(PixelRow(r), value, m_width);
}

void CDib256::CreateTestImage(unsigned maxRadius, unsigned start) {
    if (m_buffer.empty())
        return;
    const unsigned columns = std::min(m_width, maxRadius);
    for (unsigned r = 0; r < m_height; ++r) {
        unsigned char* row = PixelRow(r);
        for (unsigned c = 0; c < columns; ++c) {
            // The rounded distance from the corner: row 3, column 4 and start 0 give 5. It does
            // not fall as c grows, so the first value beyond maxRadius ends the row. With 33
            // colours, 40 wraps to entry 7.
            const unsigned v = start + static_cast<unsigned>(std::lround(std::sqrt(double(r) * r + double(c) * c)));
            if (v > maxRadius)
                break;
            row[c] = static_cast<unsigned char>(v % NumColors());
        }
    }
}

void CDib256::ShiftImage(unsigned rows) {
    if (m_buffer.empty() || rows >= m_height)
        return;
    // Moves the picture up, since row 0 is at the bottom. The ranges overlap, hence memmove; the
    // lowest rows keep their old pixels.
    std::memmove(PixelRow(rows), PixelRow(0), size_t(m_height - rows) * m_stride);
}

void CDib256::DuplicateFirstRow(unsigned rows) {
    if (m_buffer.empty())
        return;
    // rows counts row 0 itself, so 4 overwrites rows 1 to 3.
    for (unsigned r = 1; r < std::min(rows, m_height); ++r)
        std::memcpy(PixelRow(r), PixelRow(0), m_stride);
}

bool CDib256::CopyToDevice(CDC* dc) const {
    if (!dc || m_buffer.empty())
        return false;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(m_buffer.data());
    const unsigned char* pixels = m_buffer.data() + InfoHeaderSize + ColorTableSize;
    if (m_relevant.Empty())
        return dc->SetDIBitsToDevice(0, 0, m_width, m_height, 0, 0, 0, m_height, pixels, info, DIB_RGB_COLORS) > 0;
    const Rect& r = m_relevant;
    // The relevant rectangle is counted from the bottom row, device coordinates from the top. In a
    // picture 100 high, Bottom 30 therefore lands at device y 70.
    return dc->SetDIBitsToDevice(r.Left, static_cast<int>(m_height) - r.Bottom, r.Right - r.Left, r.Bottom - r.Top,
                                 r.Left, r.Top, 0, m_height, pixels, info, DIB_RGB_COLORS) > 0;
}

bool CDib256::PaintToDevice(CDC* dc, const CRect& rect) const {
    if (!dc || m_buffer.empty())
        return false;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(m_buffer.data());
    const unsigned char* pixels = m_buffer.data() + InfoHeaderSize + ColorTableSize;
    const int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    if (m_relevant.Empty())
        return dc->StretchDIBits(rect.left, rect.top, rect.Width(), rect.Height(), 0, 0, width, height, pixels, info,
                                 DIB_RGB_COLORS, SRCCOPY) > 0;
    const Rect& r = m_relevant;
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    return dc->StretchDIBits(rect.left + r.Left, rect.bottom - r.Bottom, w, h, r.Left, r.Top, w, h, pixels, info,
                             DIB_RGB_COLORS, SRCCOPY) > 0;
}
