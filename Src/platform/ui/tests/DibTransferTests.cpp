// Device-independent bitmaps onto device contexts: row order, source blocks from the lower-left
// corner, partial scan lines, stretching and refused formats; DIB sections, whose memory the
// caller writes and drawing reads, and into which a DC draws.

#include "platform/ui/DibTransfer.h"
#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds bitmap headers, colour tables and pixel bits by hand, passes them through the drawing,
// GetDIBits and section calls, and compares the outcome pixel by pixel or byte by byte. The
// fixture gives each test a memory DC holding a 40 x 40 bitmap painted in this white, so a pixel
// that is still white was not drawn. Dib8 supplies 8-bit pictures whose colours tell which source
// pixel arrived, and SectionInfo supplies the headers for DIB sections. Source rows count from the
// bottom and device rows from the top, so expectations turn row r into height - 1 - r.
constexpr COLORREF kDibWhite = RGB(255, 255, 255);

// An 8-bit picture whose pixel (x, r) (r counted from the bottom) has colour index 1 + x + 10 r,
// and colour i is RGB(i, 2 i, 3 i).
struct Dib8 {
    // Rows are padded to four bytes, so width 5 gives a stride of 8. The initialisers of stride
    // and bits run in the order the members are declared, and bits reads stride, so stride must
    // stay declared before it. A negative height means top-down storage; its absolute value is the
    // number of rows.
    Dib8(int width, int height)
        : w(width), h(height), stride((width + 3) & ~3), storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)),
          bits(static_cast<size_t>(stride) * std::abs(height)) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biCompression = BI_RGB;
        std::memcpy(storage.data(), &header, sizeof header);
        // The table follows the header directly, which is the layout BITMAPINFO needs. RGBQUAD
        // holds blue, green, red, so 3 i comes first here and last in RGB().
        auto* colours = reinterpret_cast<RGBQUAD*>(storage.data() + sizeof header);
        for (int i = 0; i < 256; ++i)
            colours[i] = RGBQUAD{static_cast<BYTE>(3 * i), static_cast<BYTE>(2 * i), static_cast<BYTE>(i), 0};
        const int rows = std::abs(height);
        for (int r = 0; r < rows; ++r) {
            // Only the storage order depends on the sign of the height: with height -3, row 0, the
            // bottom one, goes to stored row 2. Index(x, r) is the same either way, so both kinds
            // show the same picture.
            const int stored = height > 0 ? r : rows - 1 - r;
            for (int x = 0; x < width; ++x)
                bits[static_cast<size_t>(stored) * stride + x] = static_cast<unsigned char>(Index(x, r));
        }
    }
    // Values are unique while x stays below 10; the widest picture here has 6 columns. Index 0 is
    // never produced, so padding bytes cannot pass for a pixel, and the largest index in use, 43,
    // keeps 3 i below 256.
    static int Index(int x, int r) { return 1 + x + 10 * r; }
    static COLORREF Colour(int x, int r) { return RGB(Index(x, r), 2 * Index(x, r), 3 * Index(x, r)); }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(storage.data()); }
    // Lets a test spoil one header field after construction. The bits, stride, w and h keep the
    // values they were built with.
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(storage.data()); }

    int w, h, stride;
    std::vector<unsigned char> storage;
    std::vector<unsigned char> bits;
};

class DibTransfer : public ::testing::Test {
protected:
    // The platform is started before any DC is made. A new memory DC has only a 1 x 1 bitmap, so
    // the 40 x 40 one must be selected before there is anything to paint. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 40));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 40, kDibWhite);
    }
    // Members are destroyed in reverse order, bitmap before dc, so the bitmap has to leave the DC
    // here or it would be deleted while still selected.
    void TearDown() override { dc.SelectObject(old); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(DibTransfer, WholeBottomUpPictureLandsWithItsBottomRowLast) {
    Dib8 dib(5, 3);
    // The picture covers x 2 to 6 and y 4 to 6. Row 0 is expected at y = 4 + 2 - 0 = 6 and row 2
    // at y = 4; the three white probes lie one pixel left of, right of and below it.
    EXPECT_EQ(3, dc.SetDIBitsToDevice(2, 4, 5, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Dib8::Colour(x, r), dc.GetPixel(2 + x, 4 + 2 - r)) << x << "," << r;
    EXPECT_EQ(kDibWhite, dc.GetPixel(1, 4));
    EXPECT_EQ(kDibWhite, dc.GetPixel(7, 4));
    EXPECT_EQ(kDibWhite, dc.GetPixel(2, 7));

    // The same picture stored top-down looks the same.
    Dib8 topDown(5, -3);
    // Without repainting, the pixels left by the first picture would satisfy the checks on the
    // second.
    dc.FillSolidRect(0, 0, 40, 40, kDibWhite);
    EXPECT_EQ(3, ::SetDIBitsToDevice(dc.GetSafeHdc(), 2, 4, 5, 3, 0, 0, 0, 3, topDown.bits.data(), topDown.Info(),
                                     DIB_RGB_COLORS));
    EXPECT_EQ(Dib8::Colour(0, 0), dc.GetPixel(2, 6));
    EXPECT_EQ(Dib8::Colour(4, 2), dc.GetPixel(6, 4));
}

TEST_F(DibTransfer, SourceBlockCountsFromTheLowerLeftCorner) {
    // Rows 1 and 2 (from the bottom) of columns 1 ... 3.
    Dib8 dib(6, 4);
    // Source x 1, source y 1, size 3 x 2: the upper row of the block, row 2, lands at y 10 and row
    // 1 at y 11. All four scan lines are supplied, yet the result is 2, the rows of the block that
    // were drawn.
    EXPECT_EQ(2, dc.SetDIBitsToDevice(10, 10, 3, 2, 1, 1, 0, 4, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(Dib8::Colour(1, 2), dc.GetPixel(10, 10));
    EXPECT_EQ(Dib8::Colour(3, 1), dc.GetPixel(12, 11));
    // One pixel right of, below and above the block, to catch a copy that ignores the block's size
    // or position.
    EXPECT_EQ(kDibWhite, dc.GetPixel(13, 10));
    EXPECT_EQ(kDibWhite, dc.GetPixel(10, 12));
    EXPECT_EQ(kDibWhite, dc.GetPixel(10, 9));
}

TEST_F(DibTransfer, OnlyTheScanLinesGivenAreDrawn) {
    // The bits hold scan lines 2 and 3 of a 4-row picture only.
    Dib8 dib(4, 4);
    // The pointer must address the first line supplied, not the start of the picture: two rows of
    // stride 4 are skipped, 8 bytes.
    const unsigned char* lines = dib.bits.data() + 2 * dib.stride;
    EXPECT_EQ(2, dc.SetDIBitsToDevice(0, 0, 4, 4, 0, 0, 2, 2, lines, dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(Dib8::Colour(0, 3), dc.GetPixel(0, 0));
    EXPECT_EQ(Dib8::Colour(2, 2), dc.GetPixel(2, 1));
    EXPECT_EQ(kDibWhite, dc.GetPixel(0, 2));
    EXPECT_EQ(kDibWhite, dc.GetPixel(0, 3));
}

TEST_F(DibTransfer, StretchScalesTheSourceBlock) {
    Dib8 dib(2, 2);
    // From 2 x 2 to 8 x 6, each source pixel becomes a block 4 wide and 3 high. The result is the
    // 2 source rows, not the 6 rows painted.
    EXPECT_EQ(2, dc.StretchDIBits(4, 4, 8, 6, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
    // The points sit on the corners of those blocks: (7, 6) is the last pixel of the upper left
    // block and (8, 4) the first of the next one, so a rounding error of one pixel shows.
    struct Probe {
        int x, y, column, row;
    } const probes[] = {{4, 4, 0, 1}, {7, 6, 0, 1}, {8, 4, 1, 1}, {11, 9, 1, 0}, {4, 9, 0, 0}};
    for (const Probe& p : probes)
        EXPECT_EQ(Dib8::Colour(p.column, p.row), dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(kDibWhite, dc.GetPixel(12, 4));
    EXPECT_EQ(kDibWhite, dc.GetPixel(4, 10));

    // One row taken from a taller picture, unscaled.
    Dib8 tall(3, 5);
    dc.FillSolidRect(0, 0, 40, 40, kDibWhite);
    // Source y 3 counts from the bottom, so the row has indices 31 to 33. Counted from the top it
    // would be row 1, with indices 11 to 13.
    EXPECT_EQ(1, dc.StretchDIBits(0, 0, 3, 1, 0, 3, 3, 1, tall.bits.data(), tall.Info(), DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(Dib8::Colour(2, 3), dc.GetPixel(2, 0));
    EXPECT_EQ(kDibWhite, dc.GetPixel(0, 1));
}

// Pictures of 1, 4 and 16 bits a pixel, packed by hand: 1 and 4 bits from the high bits of each
// byte, 16 bits as 5-5-5 with blue lowest; rows padded to 32 bits, bottom-up.
TEST_F(DibTransfer, OneFourAndSixteenBitPixelsAreUnpacked) {
    struct Case {
        WORD bits;
        int width;
    };
    // None of these widths fills its last 32-bit unit: 35 bits and 36 bits both need 8 bytes, and
    // 80 bits need 12. A reader that forgets the padding goes wrong from the second row on.
    for (const Case c : {Case{1, 35}, Case{4, 9}, Case{16, 5}}) {
        SCOPED_TRACE(c.bits);
        const int height = 3;
        const size_t stride = ((static_cast<size_t>(c.width) * c.bits + 31) / 32) * 4;
        // Sixteen-bit pixels carry their colour themselves and have no table, so the count is 0
        // and the table loop does not run.
        const unsigned colours = c.bits == 16 ? 0 : 1u << c.bits;
        std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = c.width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = c.bits;
        std::memcpy(info.data(), &header, sizeof header);
        for (unsigned i = 0; i < colours; ++i) {
            const RGBQUAD colour{static_cast<BYTE>(7 * i), static_cast<BYTE>(255 - 9 * i), static_cast<BYTE>(40 + i),
                                 0};
            std::memcpy(info.data() + sizeof header + i * sizeof colour, &colour, sizeof colour);
        }
        // Starts as zeros because the 1-bit and 4-bit pixels are added to their bytes with |=.
        std::vector<unsigned char> bits(stride * height);
        std::vector<std::vector<COLORREF>> expected(height, std::vector<COLORREF>(c.width));
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < c.width; ++x) {
                unsigned char* row = bits.data() + static_cast<size_t>(r) * stride;
                if (c.bits == 16) {
                    const unsigned red = (3 * x + r) % 32, green = (5 * r + x) % 32, blue = 31 - x % 32;
                    // Red takes bits 10 to 14, green 5 to 9, blue 0 to 4, and the low byte is
                    // stored first.
                    const unsigned word = red << 10 | green << 5 | blue;
                    row[2 * x] = static_cast<unsigned char>(word & 0xFF);
                    row[2 * x + 1] = static_cast<unsigned char>(word >> 8);
                    // Five-bit values are scaled by 255 / 31 with the fraction dropped: 31 gives
                    // 255 and 16 gives 131. Repeating the high bits instead would give 132 for 16
                    // and fail here.
                    expected[r][x] = RGB(red * 255 / 31, green * 255 / 31, blue * 255 / 31);
                    // Has to skip the rest: colours is 0 for this format, and the remainder below
                    // would divide by it.
                    continue;
                }
                const unsigned index = (x + 3 * r) % colours;
                // The leftmost pixel takes the highest bits. At 1 bit, x = 34 is bit 5 of byte 4;
                // at 4 bits, even x takes the high half of the byte and odd x the low half.
                if (c.bits == 1)
                    row[x / 8] |= static_cast<unsigned char>(index << (7 - x % 8));
                else
                    row[x / 2] |= static_cast<unsigned char>(index << (x % 2 == 0 ? 4 : 0));
                expected[r][x] = RGB(40 + index, 255 - 9 * index, 7 * index);
            }
        dc.FillSolidRect(0, 0, 40, 40, kDibWhite);
        EXPECT_EQ(height, dc.SetDIBitsToDevice(0, 0, c.width, height, 0, 0, 0, height, bits.data(),
                                               reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS));
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(expected[r][x], dc.GetPixel(x, height - 1 - r)) << x << "," << r;
    }
}

// Run-length coded pictures: runs, pixels as they are (padded to words), moves, row and picture
// ends; colour i is RGB(10 i, 100, 200 - i), and pixels no code reaches take colour 0.
TEST_F(DibTransfer, RunLengthCodesAreExpanded) {
    struct Case {
        WORD bits;
        int width, height;
        std::vector<unsigned char> codes;
        std::vector<std::vector<int>> rows;  // indices, bottom row first
    };
    // The first two code streams finish with the end code 0, 1. The third has none and simply runs
    // out, which must still count as a drawn picture.
    const Case cases[] = {
        // 3 x 5, then 7 8 9 as they are (9 beyond the edge), row end; a move 2 right, 1 up;
        // a run of two 6; the end.
        {8, 4, 3, {3, 5, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 2, 1, 2, 6, 0, 1}, {{5, 5, 5, 7}, {0, 0, 0, 0}, {0, 0, 6, 6}}},
        // Five alternating nibbles 1 2; row end; 3 4 5 as they are; a run of 7 7.
        {4, 5, 2, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0x77, 0, 1}, {{1, 2, 1, 2, 1}, {3, 4, 5, 7, 7}}},
        // Runs and moves beyond the picture are dropped.
        {8, 2, 2, {9, 4, 0, 2, 200, 0, 3, 1, 0, 2, 0, 9, 5, 3}, {{4, 4}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = c.width;
        header.biHeight = c.height;
        header.biPlanes = 1;
        header.biBitCount = c.bits;
        header.biCompression = c.bits == 8 ? BI_RLE8 : BI_RLE4;
        // States that the table has 16 entries. With 0 here an 8-bit header means 256, more than
        // info has room for.
        header.biClrUsed = 16;
        std::memcpy(info.data(), &header, sizeof header);
        for (unsigned i = 0; i < 16; ++i) {
            // None of these colours is white, and colour 0 is RGB(0, 100, 200), so a pixel no code
            // reached can be told from one that was not drawn at all.
            const RGBQUAD colour{static_cast<BYTE>(200 - i), 100, static_cast<BYTE>(10 * i), 0};
            std::memcpy(info.data() + sizeof header + i * sizeof colour, &colour, sizeof colour);
        }
        // Every cut of the codes draws without reading past them; the whole codes draw the rows.
        for (size_t cut = 0; cut <= c.codes.size(); ++cut) {
            std::vector<unsigned char> codes(c.codes.begin(), c.codes.begin() + static_cast<long>(cut));
            reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSizeImage = static_cast<DWORD>(cut);
            const auto* bitmap = reinterpret_cast<const BITMAPINFO*>(info.data());
            dc.FillSolidRect(0, 0, 40, 40, kDibWhite);
            // An empty vector may give a null pointer, which would be refused for that reason.
            // Passing the full codes with a size of 0 makes the size alone decide: 0 lines. Any
            // cut of one byte or more reports the full height, even when the codes stop early.
            const int lines =
                dc.SetDIBitsToDevice(0, 0, c.width, c.height, 0, 0, 0, c.height,
                                     codes.empty() ? c.codes.data() : codes.data(), bitmap, DIB_RGB_COLORS);
            EXPECT_EQ(lines, cut == 0 ? 0 : c.height) << cut;
        }
        for (int r = 0; r < c.height; ++r)
            for (int x = 0; x < c.width; ++x) {
                const int index = c.rows[r][x];
                EXPECT_EQ(dc.GetPixel(x, c.height - 1 - r), RGB(10 * index, 100, 200 - index)) << x << "," << r;
            }
    }
    // A coded picture of more than 2^26 pixels, or a top-down one, is refused.
    Dib8 dib(3, 3);
    dib.Header().biCompression = BI_RLE8;
    dib.Header().biSizeImage = 2;
    // 8193 x 8192 is 67,117,056 pixels, 8192 more than 2^26.
    dib.Header().biWidth = 8193;
    dib.Header().biHeight = 8192;
    EXPECT_EQ(0, dc.StretchDIBits(0, 0, 3, 3, 0, 0, 3, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
    // The width returns to 3 so that only the negative height is left as a reason for refusal.
    dib.Header().biWidth = 3;
    dib.Header().biHeight = -3;
    EXPECT_EQ(0, dc.StretchDIBits(0, 0, 3, 3, 0, 0, 3, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
}

// A device bitmap from bits and bits from it again: the same indices with the same colour
// table, run-length codes that draw the same picture, 24 bits as they were.
TEST_F(DibTransfer, DeviceBitmapsGiveTheirBitsBackInTheAskedFormat) {
    Dib8 dib(6, 3);
    const HBITMAP bitmap =
        CreateDIBitmap(dc.m_hDC, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    // A copy, because GetDIBits uses the header both as the request (bit count and compression)
    // and as the place for its answer (biSizeImage).
    std::vector<unsigned char> info = dib.storage;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSizeImage = 0;
    // Without bits: the header's size; then the bits.
    EXPECT_EQ(GetDIBits(dc.m_hDC, bitmap, 0, 3, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS),
              3);
    EXPECT_EQ(header->biSizeImage, 24u);
    // The filler 0xEE is 238, far above the largest index here, 26, so a byte that was not written
    // fails the comparison.
    std::vector<unsigned char> bits(24, 0xEE);
    EXPECT_EQ(
        GetDIBits(dc.m_hDC, bitmap, 0, 3, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 3);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(bits[static_cast<size_t>(r) * 8 + x], Dib8::Index(x, r)) << x << "," << r;
    // Run-length codes: the picture drawn from them is the picture.
    header->biCompression = BI_RLE8;
    // Cleared so that the call without bits has to fill in the length of the codes, which then
    // sizes the buffer for the second call.
    header->biSizeImage = 0;
    ASSERT_EQ(GetDIBits(dc.m_hDC, bitmap, 0, 3, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS),
              3);
    std::vector<unsigned char> codes(header->biSizeImage);
    ASSERT_EQ(
        GetDIBits(dc.m_hDC, bitmap, 0, 3, codes.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS), 3);
    dc.FillSolidRect(0, 0, 40, 40, kDibWhite);
    ASSERT_EQ(dc.SetDIBitsToDevice(0, 0, 6, 3, 0, 0, 0, 3, codes.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                                   DIB_RGB_COLORS),
              3);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dc.GetPixel(x, 2 - r), Dib8::Colour(x, r)) << x << "," << r;
    // 24 bits: the colours themselves, bottom row first.
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = 0;
    std::vector<unsigned char> colours(24 * 3, 0);
    ASSERT_EQ(
        GetDIBits(dc.m_hDC, bitmap, 1, 2, colours.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(header->biSizeImage, 60u) << "rows of 18 bytes padded to 20";
    EXPECT_EQ(RGB(colours[2], colours[1], colours[0]), Dib8::Colour(0, 1)) << "scan line 1 first";
    // Bit count 0 asks for the size.
    header->biBitCount = 0;
    EXPECT_EQ(GetDIBits(dc.m_hDC, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS),
              3);
    EXPECT_EQ(header->biWidth, 6);
    EXPECT_EQ(header->biBitCount, 32);
    EXPECT_TRUE(DeleteObject(bitmap));
}

// The codes themselves: runs, three or more others as they are, one or two as runs of one.
TEST_F(DibTransfer, RunLengthCodesOfRowsAreRunsAndPixelsAsTheyAre) {
    struct Case {
        WORD bits;
        std::vector<int> row;
        std::vector<unsigned char> codes;
    };
    // Pixels taken as they are need a count of at least 3, because 0 followed by 0, 1 or 2 means
    // row end, picture end or move; this is why 1 2 becomes 1, 1, 1, 2. Their bytes are filled to
    // an even number: 7 8 9 gets a trailing 0, while 0x23, 0x40 is already even.
    const Case cases[] = {
        {8, {5, 5, 5, 7, 8, 9}, {3, 5, 0, 3, 7, 8, 9, 0, 0, 0, 0, 1}},
        {8, {1, 2, 4, 4}, {1, 1, 1, 2, 2, 4, 0, 0, 0, 1}},
        {4, {1, 1, 2, 3, 4}, {2, 0x11, 0, 3, 0x23, 0x40, 0, 0, 0, 1}},
        {4, {6, 7, 8, 9}, {0, 4, 0x67, 0x89, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.row.size());
        std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD));
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = 1;
        header.biPlanes = 1;
        header.biBitCount = c.bits;
        header.biClrUsed = 16;
        std::memcpy(info.data(), &header, sizeof header);
        for (unsigned i = 0; i < 16; ++i) {
            // All 16 colours differ, so a colour in the bitmap leads back to one index only.
            const RGBQUAD colour{static_cast<BYTE>(15 * i), static_cast<BYTE>(255 - 15 * i), 9, 0};
            std::memcpy(info.data() + sizeof header + i * sizeof colour, &colour, sizeof colour);
        }
        // Eight bytes cover the widest case, six 8-bit pixels padded to 8.
        std::vector<unsigned char> bits(8, 0);  // one row, padded to whole words
        for (int x = 0; x < width; ++x) {
            if (c.bits == 8)
                bits[x] = static_cast<unsigned char>(c.row[x]);
            else
                bits[x / 2] |= static_cast<unsigned char>(c.row[x] << (x % 2 == 0 ? 4 : 0));
        }
        const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
        const HBITMAP bitmap = CreateDIBitmap(dc.m_hDC, &header, CBM_INIT, bits.data(), bitmapInfo, DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr);
        auto* asked = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        // Changed only after CreateDIBitmap has read info, which until then must describe plain,
        // uncoded bits.
        asked->biCompression = c.bits == 8 ? BI_RLE8 : BI_RLE4;
        // Goes in as the room available, 64 bytes, and comes back as the length of the codes. The
        // resize below cuts off the 0xEE filler so the vectors can be compared whole.
        asked->biSizeImage = 64;
        std::vector<unsigned char> codes(64, 0xEE);
        EXPECT_EQ(
            GetDIBits(dc.m_hDC, bitmap, 0, 1, codes.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS),
            1);
        codes.resize(asked->biSizeImage);
        EXPECT_EQ(codes, c.codes) << c.bits << " bits, " << width << " pixels";
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST_F(DibTransfer, TheHalftonePaletteIsTheColourCubeAndGreys) {
    EXPECT_EQ(CreateHalftonePalette(nullptr), nullptr);
    HPALETTE const palette = CreateHalftonePalette(dc.m_hDC);
    ASSERT_NE(palette, nullptr);
    std::vector<PALETTEENTRY> entries(300);
    // Asks for 300 entries and gets 256, which fixes the size of the palette.
    ASSERT_EQ(GetPaletteEntries(palette, 0, 300, entries.data()), 256u);
    const auto colour = [&](int i) { return RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue); };
    EXPECT_EQ(colour(0), RGB(0, 0, 0));
    EXPECT_EQ(colour(5 * 36), RGB(255, 0, 0));
    // The cube has six levels per channel, 51 apart, at index 36 red + 6 green + blue. Levels 2,
    // 3, 4 give entry 94 with 102, 153, 204; entry 215, level 5 in each, is white.
    EXPECT_EQ(colour(2 * 36 + 3 * 6 + 4), RGB(102, 153, 204));
    EXPECT_EQ(colour(215), RGB(255, 255, 255));
    for (int i = 216; i < 256; ++i) {
        EXPECT_EQ(entries[i].peRed, entries[i].peGreen);
        EXPECT_EQ(entries[i].peRed, entries[i].peBlue);
        // Each grey must be brighter than the one before. Entry 216 is compared with 0 instead,
        // because the entry before it is the white end of the cube.
        EXPECT_GT(entries[i].peRed, i == 216 ? 0 : entries[i - 1].peRed) << i;
        EXPECT_LT(entries[i].peRed, 255);
    }
    // RGB(250, 5, 0) is not in the palette; the nearest entry is pure red, 5 x 36 = 180.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(250, 5, 0)), 180u);
    EXPECT_TRUE(DeleteObject(palette));
}

// Each call departs from a drawable request in one respect, so its 0 has one cause. The calls
// share one DC, and the two white corners at the end show that none of them painted there.
TEST_F(DibTransfer, RefusedInputDrawsNothing) {
    Dib8 dib(3, 3);
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, nullptr, dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), nullptr, DIB_RGB_COLORS));
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_PAL_COLORS));
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 0, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    // Source row 5 lies above the picture's 3 rows, so nothing of the block is left to draw.
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 5, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(0, dc.StretchDIBits(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
    dib.Header().biBitCount = 2;
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    dib.Header().biBitCount = 8;
    // The value of BI_RLE8. biSizeImage is still 0 from the constructor, so this is a coded
    // picture with no codes.
    dib.Header().biCompression = 1;
    EXPECT_EQ(0, dc.StretchDIBits(0, 0, 3, 3, 0, 0, 3, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(kDibWhite, dc.GetPixel(0, 0));
    EXPECT_EQ(kDibWhite, dc.GetPixel(2, 2));
}

// A 3 x 2 section of each bit count; for 8 bits and fewer colour i is RGB(i, 2 i, 3 i).
struct SectionCase {
    int bits;
    // Chooses the sign of the height, and with it whether the top row is the second or the first
    // one in memory.
    bool bottomUp;
    // Pixel (1, top row) as stored, and the colour it shows.
    std::vector<unsigned char> stored;
    int storedAt;  // byte offset of the pixel within its row
    COLORREF shows;
};

// Header and colour table in one block with no pixels; a negative height asks for top-down rows.
// The table is there for each bit count, though only 8 bits and fewer use it. The caller must keep
// the vector alive while it uses a pointer into it.
std::vector<unsigned char> SectionInfo(int bits, int width, int height) {
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    std::memcpy(storage.data(), &header, sizeof header);
    auto* colours = reinterpret_cast<RGBQUAD*>(storage.data() + sizeof header);
    for (int i = 0; i < 256; ++i)
        colours[i] = RGBQUAD{static_cast<BYTE>(3 * i), static_cast<BYTE>(2 * i), static_cast<BYTE>(i), 0};
    return storage;
}

TEST_F(DibTransfer, ASectionShowsWhatItsMemoryHoldsAtEachDraw) {
    // All bytes describe pixel 1 of a row of 3: 0x40 is the second bit from the left, 0x05 the low
    // half of the byte, and 0x7C00 the five red bits, stored low byte first. From 8 bits up the
    // pixel begins bits / 8 bytes into the row.
    const SectionCase cases[] = {
        {1, true, {0x40}, 0, RGB(1, 2, 3)},
        {4, true, {0x05}, 0, RGB(5, 10, 15)},
        {8, true, {9}, 1, RGB(9, 18, 27)},
        {8, false, {9}, 1, RGB(9, 18, 27)},
        {16, true, {0x00, 0x7C}, 2, RGB(255, 0, 0)},
        {24, true, {0x30, 0x20, 0x10}, 3, RGB(0x10, 0x20, 0x30)},
        {32, false, {0x33, 0x22, 0x11, 0}, 4, RGB(0x11, 0x22, 0x33)},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.bottomUp ? " bottom-up" : " top-down"));
        const std::vector<unsigned char> info = SectionInfo(c.bits, 3, c.bottomUp ? 2 : -2);
        void* memory = reinterpret_cast<void*>(1);
        const HBITMAP section = CreateDIBSection(dc.GetSafeHdc(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                                                 DIB_RGB_COLORS, &memory, nullptr, 0);
        ASSERT_NE(section, nullptr);
        ASSERT_NE(memory, nullptr);
        auto* bits = static_cast<unsigned char*>(memory);
        // Rows of 3 pixels take 4 bytes up to 8 bits, 8 bytes at 16 bits, and 12 at both 24 and
        // 32.
        const size_t stride = ((3 * static_cast<size_t>(c.bits) + 31) / 32) * 4;
        EXPECT_EQ(std::vector<unsigned char>(bits, bits + 2 * stride), std::vector<unsigned char>(2 * stride, 0))
            << "cleared";
        CDC source;
        ASSERT_TRUE(source.CreateCompatibleDC(&dc));
        // The previous bitmap is kept so that it can be selected again at the end; a bitmap still
        // selected in a DC cannot be deleted.
        HGDIOBJ const previous = ::SelectObject(source.GetSafeHdc(), section);
        ASSERT_NE(previous, nullptr);
        // Written after the selection: the next draw sees it.
        unsigned char* top = bits + (c.bottomUp ? stride : 0);
        std::memcpy(top + c.storedAt, c.stored.data(), c.stored.size());
        ASSERT_TRUE(dc.BitBlt(10, 10, 3, 2, &source, 0, 0, SRCCOPY));
        EXPECT_EQ(dc.GetPixel(11, 10), c.shows);
        EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0)) << "colour 0 or black";
        EXPECT_EQ(dc.GetPixel(11, 11), RGB(0, 0, 0)) << "the other row";
        // Besides testing the second draw, this leaves zeros behind, so the bytes found after
        // GdiFlush can only come from SetPixel.
        std::memset(top + c.storedAt, 0, c.stored.size());
        ASSERT_TRUE(dc.BitBlt(10, 10, 3, 2, &source, 0, 0, SRCCOPY));
        EXPECT_EQ(dc.GetPixel(11, 10), RGB(0, 0, 0)) << "cleared again, drawn again";

        // A DC's drawing reaches the memory in the section's format with GdiFlush.
        source.SetPixel(1, 0, c.shows);
        EXPECT_TRUE(GdiFlush());
        EXPECT_EQ(std::vector<unsigned char>(top + c.storedAt, top + c.storedAt + c.stored.size()), c.stored);
        // And the bitmap gives it back through GetDIBits as 32-bit rows, bottom-up.
        std::vector<unsigned char> asked = SectionInfo(32, 3, 2);
        std::vector<unsigned char> rows(3 * 4 * 2);
        auto* askedInfo = reinterpret_cast<BITMAPINFO*>(asked.data());
        EXPECT_EQ(2, GetDIBits(dc.GetSafeHdc(), section, 0, 2, rows.data(), askedInfo, DIB_RGB_COLORS));
        // The rows come bottom-up, 12 bytes each, so the top row starts at byte 12 and pixel 1 at
        // 16: blue 16, green 17, red 18.
        EXPECT_EQ(RGB(rows[12 + 4 + 2], rows[12 + 4 + 1], rows[12 + 4]), c.shows);
        ::SelectObject(source.GetSafeHdc(), previous);
        EXPECT_TRUE(DeleteObject(section));
    }
}

TEST_F(DibTransfer, DrawingIntoASectionReachesItsMemoryWhenItLeavesItsDc) {
    const std::vector<unsigned char> info = SectionInfo(8, 4, 2);
    void* memory = nullptr;
    const HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                             &memory, nullptr, 0);
    ASSERT_NE(section, nullptr);
    auto* bits = static_cast<unsigned char*>(memory);
    {
        // The inner block ends the life of this DC before the memory is read. There is no GdiFlush
        // here: the section leaving its DC is what brings the pixels into memory.
        CDC target;
        ASSERT_TRUE(target.CreateCompatibleDC(&dc));
        ::SelectObject(target.GetSafeHdc(), section);
        // Colours nearest to entries 20 and 40; the bottom row is stored first.
        target.FillSolidRect(0, 0, 4, 1, RGB(20, 40, 60));
        // Not an exact table colour. Entry 40 is (40, 80, 120), off by 1 in each channel, while
        // entry 41 is (41, 82, 123), off by 0, 3 and 2, so 40 is stored. Only two pixels are
        // filled; the other two stay 0.
        target.FillSolidRect(0, 1, 2, 1, RGB(41, 79, 121));
    }
    EXPECT_EQ(std::vector<unsigned char>(bits, bits + 8), (std::vector<unsigned char>{40, 40, 0, 0, 20, 20, 20, 20}));
    EXPECT_TRUE(DeleteObject(section));
}

TEST_F(DibTransfer, SectionsOfBadFormatsOrSizesAreRefused) {
    struct Case {
        const char* what;
        int bits, width, height;
        DWORD compression;
        UINT use;
        bool withSection;
    } const cases[] = {
        {"2 bits", 2, 4, 4, BI_RGB, DIB_RGB_COLORS, false},
        {"width 0", 8, 0, 4, BI_RGB, DIB_RGB_COLORS, false},
        {"height 0", 8, 4, 0, BI_RGB, DIB_RGB_COLORS, false},
        {"negative width", 8, -4, 4, BI_RGB, DIB_RGB_COLORS, false},
        {"run-length coded", 8, 4, 4, BI_RLE8, DIB_RGB_COLORS, false},
        {"palette indices", 8, 4, 4, BI_RGB, DIB_PAL_COLORS, false},
        {"a mapping", 8, 4, 4, BI_RGB, DIB_RGB_COLORS, true},
        {"over 2^26 pixels", 8, 8193, 8193, BI_RGB, DIB_RGB_COLORS, false},
        {"2^62 bytes", 32, 0x7FFFFFFF, 0x7FFFFFFF, BI_RGB, DIB_RGB_COLORS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> info = SectionInfo(c.bits, c.width, c.height);
        reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biCompression = c.compression;
        // Starts as a non-null value, so finding null afterwards proves that the refused call
        // cleared it.
        void* memory = reinterpret_cast<void*>(1);
        // Its address serves as a non-null section handle for the case that passes one.
        int mapping = 0;
        EXPECT_EQ(nullptr, CreateDIBSection(dc.GetSafeHdc(), reinterpret_cast<const BITMAPINFO*>(info.data()), c.use,
                                            &memory, c.withSection ? &mapping : nullptr, 0));
        EXPECT_EQ(memory, nullptr);
    }
    // This header is acceptable, which leaves the missing place for the memory pointer as the only
    // reason for the refusal.
    const std::vector<unsigned char> info = SectionInfo(8, 4, 4);
    EXPECT_EQ(nullptr, CreateDIBSection(dc.GetSafeHdc(), reinterpret_cast<const BITMAPINFO*>(info.data()),
                                        DIB_RGB_COLORS, nullptr, nullptr, 0));
    EXPECT_EQ(nullptr, CreateDIBSection(dc.GetSafeHdc(), nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0));
}

}  // namespace
