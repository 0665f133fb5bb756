#pragma once
// An 8-bit bottom-up device-independent bitmap with its own 256-entry colour table, held as one
// block (info header, colour table, pixel rows) and writable as a BMP file. Row 0 is the bottom
// row; pixel values index the colour table.

#include <cstddef>
#include <cstdint>
#include <vector>
#include "plot/TraceonExport.h"

class CDC;
class CRect;

class TRACEON_EXPORT CDib256 {
public:
    static constexpr unsigned InfoHeaderSize = 40;
    static constexpr unsigned ColorTableSize = 1024;
    static constexpr unsigned FileHeaderSize = 14;
    static constexpr unsigned PixelOffset = FileHeaderSize + InfoHeaderSize + ColorTableSize;  // 1078

    CDib256();

    // A zero dimension fails and keeps the picture; the same size keeps the pixels.
    bool Resize(unsigned width, unsigned height);
    // COLORREF values (0x00BBGGRR); at most 256 are taken.
    void SetColorTable(const unsigned long* colours, unsigned count);
    void SetRelevantRect(int left, int top, int right, int bottom);
    void ResetRelevantRect() { m_relevant = {}; }
    bool WriteToFile(const wchar_t* path) const;
    // 1:1 at the device origin (only the relevant rectangle when one is set); true when lines
    // were copied.
    bool CopyToDevice(CDC* dc) const;
    // Stretched into rect; a relevant rectangle is copied unscaled, its bottom on rect's bottom.
    bool PaintToDevice(CDC* dc, const CRect& rect) const;
    void ColorFill(unsigned char value);
    // Concentric rings around the bottom-left corner.
    void CreateTestImage(unsigned maxRadius, unsigned start);
    void ShiftImage(unsigned rows);
    void DuplicateFirstRow(unsigned rows);

    unsigned Width() const { return m_width; }
    unsigned Height() const { return m_height; }
    unsigned Stride() const { return m_stride; }
    unsigned ImageSize() const { return m_stride * m_height; }
    unsigned NumColors() const { return m_importantColours ? m_importantColours : 256; }
    unsigned char* PixelRow(unsigned r) { return Pixels() + std::size_t(r) * m_stride; }
    // Colour table entry as blue, green, red, 0.
    uint32_t ColorEntry(unsigned n) const { return m_colours[n]; }

    struct Rect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool Empty() const { return Right <= Left || Bottom <= Top; }
    };
    Rect RelevantRect() const { return m_relevant; }

private:
    unsigned char* Pixels() { return m_buffer.data() + InfoHeaderSize + ColorTableSize; }
    void MirrorHeader();

    unsigned m_width = 0, m_height = 0, m_stride = 0;
    unsigned m_importantColours = 33;
    uint32_t m_colours[256] = {};   // unset entries stay zero, also in files
    std::vector<uint8_t> m_buffer;  // info header, colour table, pixels; never shrinks
    Rect m_relevant;
};
