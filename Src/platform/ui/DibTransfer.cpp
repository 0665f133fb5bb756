/*
 * Decodes packed or run-length coded picture rows into a QImage that StretchBlt draws, and encodes
 * bitmap pixels back into such rows. ReadLayout checks a caller's header and turns it into a
 * DibLayout, which the decoding steps then rely on. ExpandCodes turns codes into ordinary padded
 * rows, so DecodeRows has one kind of input; in the other direction GetDIBits runs EncodeRows and,
 * for codes, CodeRuns. A DIB section holds its picture twice, as the caller's memory and as a
 * QImage; its `drawn` flag says the image is ahead, and SectionToImage and ImageToSection bring
 * the two together.
 */
#include "platform/ui/DibTransfer.h"

#include "platform/ui/Dc.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/core/Errors.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

using platform::ui::GdiBitmap;

namespace {

// The header in checked form. `colours` points into the BITMAPINFO it was read from, so a layout
// must not outlive that block.
struct DibLayout {
    int width = 0;
    int height = 0;  // rows of the whole picture
    bool bottomUp = true;
    int bitCount = 0;
    // Bytes from one row to the next. Five pixels of 24 bits are 120 bits, which fill four 32-bit
    // words: 16 bytes.
    size_t stride = 0;
    const RGBQUAD* colours = nullptr;
    unsigned colourCount = 0;
    DWORD compression = BI_RGB;
    DWORD codedBytes = 0;  // of run-length codes
};

// Coded pictures are expanded whole, and drawn through an image of 4 bytes a pixel.
constexpr size_t kMaxExpandedPixels = size_t{1} << 26;

// On false the layout may be partly filled and must not be used.
bool ReadLayout(const BITMAPINFO* info, UINT colourUse, DibLayout& layout) {
    if (!info || colourUse != DIB_RGB_COLORS)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A header longer than BITMAPINFOHEADER passes; its extra fields are not read, but biSize
    // still tells where the colour table begins.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return false;
    const bool coded =
        (h.biCompression == BI_RLE8 && h.biBitCount == 8) || (h.biCompression == BI_RLE4 && h.biBitCount == 4);
    // Codes are taken for bottom-up pictures only, and they need biSizeImage: it is the one bound
    // ExpandCodes has on the bytes it may read.
    if (h.biCompression != BI_RGB && (!coded || h.biHeight < 0 || h.biSizeImage == 0))
        return false;
    layout.compression = h.biCompression;
    layout.codedBytes = h.biSizeImage;
    const WORD bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    layout.width = h.biWidth;
    layout.height = std::abs(h.biHeight);
    layout.bottomUp = h.biHeight > 0;
    layout.bitCount = h.biBitCount;
    // Rows are padded to whole 32-bit words.
    layout.stride = ((static_cast<size_t>(layout.width) * h.biBitCount + 31) / 32) * 4;
    if (bits <= 8) {
        // A count of 0 stands for the full table, and a larger count is cut to what the pixels can
        // address: 4-bit pixels with biClrUsed 20 get 16 entries.
        const DWORD all = DWORD{1} << bits;
        layout.colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
        layout.colourCount = h.biClrUsed ? std::min<DWORD>(h.biClrUsed, all) : all;
    }
    return true;
}

// An index past a shortened table gives black instead of a read behind the table, as for pixel
// value 9 when biClrUsed is 5.
QRgb TableColour(const DibLayout& layout, unsigned index) {
    if (index >= layout.colourCount)
        return qRgb(0, 0, 0);
    const RGBQUAD& c = layout.colours[index];
    return qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// Pixels of 1 and 4 bits fill each byte from its high bits; 16-bit pixels are 5-5-5, blue in
// the low bits.
QRgb PixelAt(const DibLayout& layout, const BYTE* row, int x) {
    switch (layout.bitCount) {
    // For x = 10 this takes byte 1 and shifts it by 7 - 2 = 5, which brings the third bit from the
    // top down to bit 0.
    case 1: return TableColour(layout, (row[x / 8] >> (7 - x % 8)) & 1u);
    case 4: return TableColour(layout, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu);
    case 8: return TableColour(layout, row[x]);
    case 16: {
        // The two bytes are put together low byte first, whatever the byte order of the machine.
        const unsigned word = row[2 * x] | unsigned(row[2 * x + 1]) << 8;
        // Scales 0 ... 31 to 0 ... 255, rounding down: 31 gives 255 and 16 gives 131. The top bit
        // of the word is not used.
        const auto five = [word](int shift) { return static_cast<int>(((word >> shift) & 31u) * 255u / 31u); };
        return qRgb(five(10), five(5), five(0));
    }
    case 24: {
        const BYTE* p = row + 3 * x;
        return qRgb(p[2], p[1], p[0]);
    }
    // 32 bits: the fourth byte is ignored, and qRgb makes the pixel opaque.
    default: {
        const BYTE* p = row + 4 * x;
        return qRgb(p[2], p[1], p[0]);
    }
    }
}

// Expands run-length codes into padded rows of 8 or 4 bits (index 0 where no code reaches);
// false when the expanded picture would be too large.
bool ExpandCodes(const DibLayout& layout, const BYTE* codes, std::vector<BYTE>& rows) {
    // Checked before the rows are allocated, as a few bytes of codes can claim a picture of almost
    // any size.
    if (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) > kMaxExpandedPixels)
        return false;
    rows.assign(layout.stride * static_cast<size_t>(layout.height), 0);
    const bool eight = layout.bitCount == 8;
    const size_t size = layout.codedBytes;
    int x = 0;
    int y = 0;
    // Writes one pixel and steps right. At the right edge x stays put, so an overlong run is
    // dropped and does not spill into the next row. y is not checked here: the loop tests it
    // before each code, and no code changes y before it writes pixels.
    const auto put = [&](unsigned index) {
        if (x >= layout.width)
            return;
        BYTE* row = rows.data() + static_cast<size_t>(y) * layout.stride;
        if (eight)
            row[x] = static_cast<BYTE>(index);
        else if (x % 2 == 0)
            row[x / 2] = static_cast<BYTE>((row[x / 2] & 0x0F) | index << 4);
        else
            row[x / 2] = static_cast<BYTE>((row[x / 2] & 0xF0) | index);
        ++x;
    };
    // The two pixels of a 4-bit pair take turns, the high half first: 0x3A gives 3, A, 3, A and so
    // on.
    const auto nibble = [](BYTE pair, unsigned k) { return k % 2 == 0 ? pair >> 4 : pair & 0x0Fu; };
    size_t i = 0;
    // A code takes at least two bytes, so a single byte left at the end is not read.
    while (i + 1 < size && y < layout.height) {
        const BYTE count = codes[i];
        const BYTE value = codes[i + 1];
        i += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k)
                put(eight ? value : nibble(value, k));
        } else if (value == 0) {  // end of the row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of the picture
            break;
        } else if (value == 2) {  // move right and up
            // The move has two operand bytes of its own; codes that end before them end the
            // picture, and what was expanded so far is kept.
            if (i + 1 >= size)
                break;
            // x is held at the width, where `put` drops pixels. y may pass the last row, which
            // ends the loop.
            x = std::min(layout.width, x + codes[i]);
            y += codes[i + 1];
            i += 2;
        } else {  // `value` pixels as they are, padded to a whole word
            // Bytes the pixels take without padding: five 4-bit pixels need (5 + 1) / 2 = 3.
            const size_t used = eight ? value : (value + 1u) / 2;
            if (used > size - i)
                break;
            for (unsigned k = 0; k < value; ++k)
                put(eight ? codes[i + k] : nibble(codes[i + k / 2], k));
            // Rounds up to an even count, 3 to 4. The minimum keeps i within the codes when the
            // padding byte of the last run is absent; otherwise size - i could wrap around.
            i += std::min(size - i, (used + 1) & ~size_t{1});
        }
    }
    return true;
}

// The picture's rows bottom ... top - 1 (counted from the bottom, clipped to the scan lines the
// bits hold) as a top-down image of the full width; rows outside stay black.
QImage DecodeRows(const DibLayout& layout, const BYTE* bits, UINT startScan, UINT scanLines, int bottom, int top,
                  int& copiedLines) {
    // At least one row, so that an empty range still gives a valid image.
    QImage image(layout.width, std::max(1, top - bottom), QImage::Format_RGB32);
    image.fill(Qt::black);
    copiedLines = 0;
    for (int r = bottom; r < top; ++r) {
        // The test for negative r comes first, because the casts to UINT would turn such a row
        // into a huge number.
        if (r < 0 || r >= layout.height || static_cast<UINT>(r) < startScan ||
            static_cast<UINT>(r) >= startScan + scanLines)
            continue;
        // Scan line r counts from the bottom; in a top-down picture it is stored from the end.
        const UINT stored = layout.bottomUp ? r - startScan : static_cast<UINT>(layout.height - 1 - r) - startScan;
        const BYTE* row = bits + stored * layout.stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(top - 1 - r));
        for (int x = 0; x < layout.width; ++x)
            line[x] = PixelAt(layout, row, x);
        // Black filler rows are not counted, so 0 tells the callers that the block missed the
        // picture.
        ++copiedLines;
    }
    return image;
}

// Puts the image into a memory DC and lets StretchBlt do the mapping, clipping and raster
// operation of the target DC.
bool BlitImage(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, QImage image, int xSrc, int srcWidth,
               int srcHeight, DWORD rop) {
    // The registered bitmap owns the image until DeleteObject below, so each way out after
    // Register has to delete the handle.
    auto bitmap = std::make_shared<GdiBitmap>();
    bitmap->image = std::move(image);
    const auto hBitmap = static_cast<HBITMAP>(platform::ui::Register(bitmap));
    const HDC memory = CreateCompatibleDC(nullptr);
    if (!memory) {
        DeleteObject(hBitmap);
        return false;
    }
    const HGDIOBJ previous = SelectObject(memory, hBitmap);
    // The source y is 0 because DecodeRows has already cut the rows to the wanted band. Columns
    // are not cut, so xSrc still applies.
    const BOOL done = StretchBlt(hdc, xDest, yDest, destWidth, destHeight, memory, xSrc, 0, srcWidth, srcHeight, rop);
    // The DC gets its former bitmap back before anything is deleted, as GDI wants a bitmap out of
    // its DC when DeleteObject is called.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(hBitmap);
    return done != FALSE;
}

}  // namespace

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colourUse) {
    DibLayout layout;
    if (!bits || !ReadLayout(info, colourUse, layout) || w == 0 || h == 0)
        return 0;
    std::vector<BYTE> expanded;
    if (layout.compression != BI_RGB) {
        // Codes describe the whole picture.
        if (!ExpandCodes(layout, static_cast<const BYTE*>(bits), expanded))
            return 0;
        // `bits` now points into `expanded`, which has to live until the rows are decoded. The
        // expansion holds all lines, so the caller's scan range no longer applies.
        bits = expanded.data();
        startScan = 0;
        scanLines = static_cast<UINT>(layout.height);
    }
    // Only the rows that the bits hold and the picture has are drawn; the others stay as they are.
    const long long requestedTop = static_cast<long long>(ySrc) + h;
    const long long bottom = std::max<long long>({ySrc, startScan, 0});
    const long long top =
        std::min<long long>({requestedTop, static_cast<long long>(startScan) + scanLines, layout.height});
    if (top <= bottom)
        return 0;
    int copied = 0;
    QImage rows = DecodeRows(layout, static_cast<const BYTE*>(bits), startScan, scanLines, static_cast<int>(bottom),
                             static_cast<int>(top), copied);
    const int band = static_cast<int>(top - bottom);
    // The destination's top row belongs to the highest requested line, so lines cut off at the top
    // move the band down: by 12 - 7 = 5 rows in that example.
    const int bandY = yDest + static_cast<int>(requestedTop - top);
    if (copied == 0 || !BlitImage(hdc, xDest, bandY, static_cast<int>(w), band, std::move(rows), xSrc,
                                  static_cast<int>(w), band, SRCCOPY))
        return 0;
    return copied;
}

// Decodes the whole source block and leaves the scaling to StretchBlt. Unlike SetDIBitsToDevice,
// it does not shrink the block to the picture: source rows outside it are drawn black, which keeps
// the scale right.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT colourUse, DWORD rop) {
    DibLayout layout;
    if (!bits || !ReadLayout(info, colourUse, layout) || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    std::vector<BYTE> expanded;
    if (layout.compression != BI_RGB) {
        if (!ExpandCodes(layout, static_cast<const BYTE*>(bits), expanded))
            return 0;
        bits = expanded.data();
    }
    int copied = 0;
    QImage rows = DecodeRows(layout, static_cast<const BYTE*>(bits), 0, static_cast<UINT>(layout.height), ySrc,
                             ySrc + srcHeight, copied);
    if (copied == 0 ||
        !BlitImage(hdc, xDest, yDest, destWidth, destHeight, std::move(rows), xSrc, srcWidth, srcHeight, rop))
        return 0;
    // Counts source lines, not the rows covered at the destination.
    return copied;
}

namespace {

// Run-length codes of padded rows of 8 or 4 bits: runs of two or more equal pixels, three or
// more others as they are (padded to a word), one or two others as runs of one; a row end after
// each row and the picture's end last.
std::vector<BYTE> CodeRuns(const std::vector<BYTE>& rows, int width, int height, size_t stride, bool eight) {
    std::vector<BYTE> codes;
    std::vector<unsigned> pixels(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const BYTE* row = rows.data() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x)
            pixels[x] = eight ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0Fu);
        // A run's byte holds its pixel in both halves for 4 bits: index 5 times 17 is 0x55.
        const auto pair = [eight](unsigned index) { return static_cast<BYTE>(eight ? index : index * 17); };
        int x = 0;
        while (x < width) {
            int run = 1;
            // The count has to fit one byte, so 300 equal pixels become runs of 255 and 45.
            while (x + run < width && pixels[x + run] == pixels[x] && run < 255)
                ++run;
            if (run >= 2) {
                codes.push_back(static_cast<BYTE>(run));
                codes.push_back(pair(pixels[x]));
                x += run;
                continue;
            }
            int end = x + 1;
            // Collects pixels until two equal ones follow, which then start a run. In 8 bits the
            // row 1 2 3 4 4 4 becomes 00 03 01 02 03 00 (three as they are, one padding byte) and
            // 03 04.
            while (end < width && end - x < 255 && !(end + 1 < width && pixels[end] == pixels[end + 1]))
                ++end;
            const int count = end - x;
            // One or two pixels cannot be written as they are: after a 0 byte, the values 1 and 2
            // mean the picture's end and a move.
            if (count < 3) {
                for (int k = x; k < end; ++k) {
                    codes.push_back(1);
                    codes.push_back(pair(pixels[k]));
                }
            } else {
                codes.push_back(0);
                codes.push_back(static_cast<BYTE>(count));
                // The padding depends on the pixel bytes alone, so they are counted from here.
                const size_t first = codes.size();
                for (int k = x; k < end; ++k) {
                    if (eight)
                        codes.push_back(static_cast<BYTE>(pixels[k]));
                    else if ((k - x) % 2 == 0)
                        codes.push_back(static_cast<BYTE>(pixels[k] << 4));
                    else
                        codes.back() = static_cast<BYTE>(codes.back() | pixels[k]);
                }
                if ((codes.size() - first) % 2 != 0)
                    codes.push_back(0);
            }
            x = end;
        }
        codes.push_back(0);
        codes.push_back(0);
    }
    codes.push_back(0);
    codes.push_back(1);
    return codes;
}

// The entry of the table nearest to the colour (sum of squared differences; the first of equals).
unsigned NearestEntry(const RGBQUAD* table, unsigned count, QRgb colour) {
    unsigned best = 0;
    // -1 means no entry has been measured yet; a real distance is at least 0.
    long bestDistance = -1;
    for (unsigned i = 0; i < count; ++i) {
        const long r = long(table[i].rgbRed) - qRed(colour);
        const long g = long(table[i].rgbGreen) - qGreen(colour);
        const long b = long(table[i].rgbBlue) - qBlue(colour);
        const long distance = r * r + g * g + b * b;
        // The strict comparison keeps the first of equally near entries.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

// The image's rows in a DIB format of `depth` bits (the nearest of the table's entries for 8
// bits and fewer), rows padded to `stride`, the bottom row first when `bottomUp`.
std::vector<BYTE> EncodeRows(const QImage& image, WORD depth, const RGBQUAD* table, unsigned entries, size_t stride,
                             bool bottomUp) {
    const int width = image.width();
    const int height = image.height();
    // The zero fill matters: 1-bit and 4-bit pixels are only OR-ed in, and the padding bytes are
    // not written again.
    std::vector<BYTE> rows(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(bottomUp ? height - 1 - y : y));
        BYTE* row = rows.data() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x];
            switch (depth) {
            case 1:
                row[x / 8] = static_cast<BYTE>(row[x / 8] | NearestEntry(table, entries, colour) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] =
                    static_cast<BYTE>(row[x / 2] | NearestEntry(table, entries, colour) << (x % 2 == 0 ? 4 : 0));
                break;
            case 8: row[x] = static_cast<BYTE>(NearestEntry(table, entries, colour)); break;
            case 16: {
                // Rounds to the nearest of 32 steps, so a 5-bit value that PixelAt widened comes
                // back unchanged: 16 became 131, and (131 * 31 + 127) / 255 is 16.
                const unsigned word = (qRed(colour) * 31u + 127) / 255 << 10 | (qGreen(colour) * 31u + 127) / 255 << 5 |
                                      (qBlue(colour) * 31u + 127) / 255;
                row[2 * x] = static_cast<BYTE>(word & 0xFF);
                row[2 * x + 1] = static_cast<BYTE>(word >> 8);
                break;
            }
            default: {
                BYTE* p = row + static_cast<size_t>(depth / 8) * x;
                p[0] = static_cast<BYTE>(qBlue(colour));
                p[1] = static_cast<BYTE>(qGreen(colour));
                p[2] = static_cast<BYTE>(qRed(colour));
                if (depth == 32)
                    p[3] = 0;
            }
            }
        }
    }
    return rows;
}

}  // namespace

// The size comes from `header`, the format of the bits from `info`. Without CBM_INIT neither
// `bits` nor `info` is looked at.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT colourUse) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    const int height = std::abs(header->biHeight);
    const HBITMAP bitmap = CreateCompatibleBitmap(hdc, header->biWidth, height);
    if (!bitmap || (init & CBM_INIT) == 0)
        return bitmap;
    const HDC memory = CreateCompatibleDC(hdc);
    const HGDIOBJ previous = memory ? SelectObject(memory, bitmap) : nullptr;
    const int drawn =
        memory ? SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(header->biWidth), static_cast<DWORD>(height), 0, 0,
                                   0, static_cast<UINT>(height), bits, info, colourUse)
               : 0;
    // The bitmap leaves the memory DC before it is deleted or handed out, so the caller can select
    // it into a DC of its own.
    if (memory) {
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    // Nothing drawn counts as failure, and the bitmap is deleted here because the caller gets no
    // handle to delete.
    if (drawn == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT colourUse) {
    std::shared_ptr<GdiBitmap> source = platform::ui::LookupAs<GdiBitmap>(bitmap, OBJ_BITMAP);
    auto dc = platform::ui::LookupDc(hdc);
    if (!source || !dc || !info || colourUse != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // For a DIB section, brings the image up to date with the caller's memory before its pixels
    // are read.
    platform::ui::SectionToImage(*source);
    const QImage& image = source->image;
    // The query form: it fills the header fields and returns without touching bits or colour
    // table.
    if (h.biBitCount == 0) {
        h.biWidth = image.width();
        h.biHeight = image.height();
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(image.width()) * 4u * static_cast<DWORD>(image.height());
        return image.height();
    }
    const WORD depth = h.biBitCount;
    const bool coded = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    if ((depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) ||
        (h.biCompression != BI_RGB &&
         !((h.biCompression == BI_RLE8 && depth == 8) || (h.biCompression == BI_RLE4 && depth == 4))))
        return 0;
    const int width = image.width();
    const int height = image.height();
    // The caller's width and height are overwritten, so the buffer has to fit the bitmap and not
    // the size the header came with. The height becomes positive, as the rows are encoded
    // bottom-up.
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    const size_t stride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
    if (stride * static_cast<size_t>(height) > kMaxExpandedPixels * 4)
        return 0;
    // The colour table: the selected palette's colours, or the table the caller gave.
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + h.biSize);
    unsigned entries = 0;
    if (depth <= 8) {
        const unsigned all = 1u << depth;
        const auto& palette = dc->state.palette;
        if (palette && !palette->stock && !palette->entries.empty()) {
            // The palette's colours are written behind the caller's header, so that block needs
            // room for up to 2^depth entries.
            entries = std::min<unsigned>(all, static_cast<unsigned>(palette->entries.size()));
            for (unsigned i = 0; i < entries; ++i)
                table[i] =
                    RGBQUAD{palette->entries[i].peBlue, palette->entries[i].peGreen, palette->entries[i].peRed, 0};
        } else {
            // Reads the caller's biClrUsed, which is replaced by the count really used just below.
            entries = h.biClrUsed != 0 ? std::min<unsigned>(h.biClrUsed, all) : all;
        }
        h.biClrUsed = entries;
    }
    const std::vector<BYTE> rows = EncodeRows(image, depth, table, entries, stride, true);
    if (coded) {
        const std::vector<BYTE> codes = CodeRuns(rows, width, height, stride, depth == 8);
        if (bits != nullptr) {
            // biSizeImage is the buffer's capacity on entry and the codes' length on return. A
            // first call without bits therefore gives the size to allocate. `start` and `lines`
            // play no part for codes.
            if (h.biSizeImage < codes.size())
                return 0;
            std::copy(codes.begin(), codes.end(), static_cast<BYTE*>(bits));
        }
        h.biSizeImage = static_cast<DWORD>(codes.size());
        return height;
    }
    if (start >= static_cast<UINT>(height))
        return 0;
    const UINT copied = std::min<UINT>(lines, static_cast<UINT>(height) - start);
    if (bits != nullptr) {
        // An image size of 0 turns this check off; the buffer must then hold stride * copied
        // bytes.
        if (h.biSizeImage != 0 && h.biSizeImage < stride * copied)
            return 0;
        std::copy_n(rows.data() + stride * start, stride * copied, static_cast<BYTE*>(bits));
    }
    // The size of the whole picture, even when fewer lines were copied.
    h.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    return static_cast<int>(copied);
}

int CDC::SetDIBitsToDevice(int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT scanLines,
                           const void* bits, const BITMAPINFO* info, UINT colourUse) {
    // The leading :: picks the free function; without it the name would find this member again.
    return ::SetDIBitsToDevice(m_hDC, xDest, yDest, w, h, xSrc, ySrc, startScan, scanLines, bits, info, colourUse);
}

int CDC::StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFO* info, UINT colourUse, DWORD rop) {
    return ::StretchDIBits(m_hDC, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, info,
                           colourUse, rop);
}

namespace {

// The sections alive, for GdiFlush.
std::mutex sectionsLock;
// Weak references, so that the list does not keep a section's memory alive after its last owner
// has let go.
std::vector<std::weak_ptr<GdiBitmap>> sections;

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT colourUse, void** bits, HANDLE section, DWORD) {
    // Cleared before any check, so each failing path leaves the caller a null pointer.
    if (bits != nullptr)
        *bits = nullptr;
    DibLayout layout;
    if (bits == nullptr || section != nullptr || !ReadLayout(info, colourUse, layout) || layout.compression != BI_RGB ||
        static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) > kMaxExpandedPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto memory = std::make_unique<platform::ui::DibSection>();
    // The section keeps its own header and table, because the caller's `info` may be gone when the
    // layout is read again.
    const size_t tableBytes = sizeof(RGBQUAD) * layout.colourCount;
    memory->info.resize(sizeof(BITMAPINFOHEADER) + tableBytes);
    std::memcpy(memory->info.data(), &info->bmiHeader, sizeof(BITMAPINFOHEADER));
    if (tableBytes != 0)
        std::memcpy(memory->info.data() + sizeof(BITMAPINFOHEADER), layout.colours, tableBytes);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(memory->info.data());
    // The copy holds 40 header bytes with the table right behind. A longer header's biSize would
    // make ReadLayout look for the colours in the wrong place.
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biClrUsed = layout.colourCount;
    memory->size = layout.stride * static_cast<size_t>(layout.height);
    header->biSizeImage = static_cast<DWORD>(memory->size);
    // make_unique clears the array, which gives the promised zero pixels.
    memory->bits = std::make_unique<unsigned char[]>(memory->size);
    auto bitmap = std::make_shared<GdiBitmap>();
    bitmap->image = QImage(layout.width, layout.height, QImage::Format_RGB32);
    if (bitmap->image.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bitmap->bitsPixel = static_cast<WORD>(layout.bitCount);
    *bits = memory->bits.get();
    // Moving the owner leaves the block where it is, so the pointer already in *bits stays good.
    bitmap->section = std::move(memory);
    // Zero pixels show entry 0 of the table, which need not be black, so the image is filled from
    // the memory at once.
    platform::ui::SectionToImage(*bitmap);
    {
        std::lock_guard<std::mutex> hold(sectionsLock);
        std::erase_if(sections, [](const std::weak_ptr<GdiBitmap>& s) { return s.expired(); });
        sections.push_back(bitmap);
    }
    return static_cast<HBITMAP>(platform::ui::Register(bitmap));
}

BOOL GdiFlush() {
    std::vector<std::shared_ptr<GdiBitmap>> alive;
    {
        // The lock covers only the collecting. The strong references then keep each bitmap alive
        // while it is written out without the lock.
        std::lock_guard<std::mutex> hold(sectionsLock);
        for (const auto& s : sections)
            if (auto bitmap = s.lock())
                alive.push_back(std::move(bitmap));
    }
    for (const auto& bitmap : alive)
        platform::ui::ImageToSection(*bitmap);
    return TRUE;
}

namespace platform::ui {

void SectionToImage(GdiBitmap& bitmap) {
    if (!bitmap.section)
        return;
    // Drawing not yet written goes to the memory first; otherwise the copy below would replace it
    // with the older pixels.
    ImageToSection(bitmap);
    DibLayout layout;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bitmap.section->info.data());
    if (!ReadLayout(info, DIB_RGB_COLORS, layout))
        return;
    int copied = 0;
    const QImage rows =
        DecodeRows(layout, bitmap.section->bits.get(), 0, static_cast<UINT>(layout.height), 0, layout.height, copied);
    // In place: a DC may be drawing on the image.
    const size_t line = static_cast<size_t>(layout.width) * 4;
    for (int y = 0; y < layout.height; ++y)
        std::memcpy(bitmap.image.scanLine(y), rows.constScanLine(y), line);
}

// Does nothing unless a DC has drawn since the last call. Otherwise it writes the whole picture,
// in 8 bits or fewer as nearest table entries, over all that the memory holds.
void ImageToSection(GdiBitmap& bitmap) {
    DibSection* section = bitmap.section.get();
    if (section == nullptr || !section->drawn)
        return;
    section->drawn = false;
    DibLayout layout;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(section->info.data());
    if (!ReadLayout(info, DIB_RGB_COLORS, layout))
        return;
    const std::vector<BYTE> rows = EncodeRows(bitmap.image, static_cast<WORD>(layout.bitCount), layout.colours,
                                              layout.colourCount, layout.stride, layout.bottomUp);
    std::memcpy(section->bits.get(), rows.data(), std::min(rows.size(), section->size));
}

}  // namespace platform::ui
