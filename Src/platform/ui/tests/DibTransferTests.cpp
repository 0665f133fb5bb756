// Device-independent bitmaps onto device contexts: row order, source blocks from the lower-left
// corner, partial scan lines, stretching and refused formats.

#include "platform/ui/DibTransfer.h"
#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// An 8-bit picture whose pixel (x, r) (r counted from the bottom) has colour index 1 + x + 10 r,
// and colour i is RGB(i, 2 i, 3 i).
struct Dib8 {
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
        auto* colours = reinterpret_cast<RGBQUAD*>(storage.data() + sizeof header);
        for (int i = 0; i < 256; ++i)
            colours[i] = RGBQUAD{static_cast<BYTE>(3 * i), static_cast<BYTE>(2 * i), static_cast<BYTE>(i), 0};
        const int rows = std::abs(height);
        for (int r = 0; r < rows; ++r) {
            const int stored = height > 0 ? r : rows - 1 - r;
            for (int x = 0; x < width; ++x)
                bits[static_cast<size_t>(stored) * stride + x] = static_cast<unsigned char>(Index(x, r));
        }
    }
    static int Index(int x, int r) { return 1 + x + 10 * r; }
    static COLORREF Colour(int x, int r) { return RGB(Index(x, r), 2 * Index(x, r), 3 * Index(x, r)); }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(storage.data()); }
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(storage.data()); }

    int w, h, stride;
    std::vector<unsigned char> storage;
    std::vector<unsigned char> bits;
};

class DibTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 40, 40));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 40, kWhite);
    }
    void TearDown() override { dc.SelectObject(old); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(DibTransfer, WholeBottomUpPictureLandsWithItsBottomRowLast) {
    Dib8 dib(5, 3);
    EXPECT_EQ(3, dc.SetDIBitsToDevice(2, 4, 5, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Dib8::Colour(x, r), dc.GetPixel(2 + x, 4 + 2 - r)) << x << "," << r;
    EXPECT_EQ(kWhite, dc.GetPixel(1, 4));
    EXPECT_EQ(kWhite, dc.GetPixel(7, 4));
    EXPECT_EQ(kWhite, dc.GetPixel(2, 7));

    // The same picture stored top-down looks the same.
    Dib8 topDown(5, -3);
    dc.FillSolidRect(0, 0, 40, 40, kWhite);
    EXPECT_EQ(3, ::SetDIBitsToDevice(dc.GetSafeHdc(), 2, 4, 5, 3, 0, 0, 0, 3, topDown.bits.data(), topDown.Info(),
                                     DIB_RGB_COLORS));
    EXPECT_EQ(Dib8::Colour(0, 0), dc.GetPixel(2, 6));
    EXPECT_EQ(Dib8::Colour(4, 2), dc.GetPixel(6, 4));
}

TEST_F(DibTransfer, SourceBlockCountsFromTheLowerLeftCorner) {
    // Rows 1 and 2 (from the bottom) of columns 1 ... 3.
    Dib8 dib(6, 4);
    EXPECT_EQ(2, dc.SetDIBitsToDevice(10, 10, 3, 2, 1, 1, 0, 4, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(Dib8::Colour(1, 2), dc.GetPixel(10, 10));
    EXPECT_EQ(Dib8::Colour(3, 1), dc.GetPixel(12, 11));
    EXPECT_EQ(kWhite, dc.GetPixel(13, 10));
    EXPECT_EQ(kWhite, dc.GetPixel(10, 12));
    EXPECT_EQ(kWhite, dc.GetPixel(10, 9));
}

TEST_F(DibTransfer, OnlyTheScanLinesGivenAreDrawn) {
    // The bits hold scan lines 2 and 3 of a 4-row picture only.
    Dib8 dib(4, 4);
    const unsigned char* lines = dib.bits.data() + 2 * dib.stride;
    EXPECT_EQ(2, dc.SetDIBitsToDevice(0, 0, 4, 4, 0, 0, 2, 2, lines, dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(Dib8::Colour(0, 3), dc.GetPixel(0, 0));
    EXPECT_EQ(Dib8::Colour(2, 2), dc.GetPixel(2, 1));
    EXPECT_EQ(kWhite, dc.GetPixel(0, 2));
    EXPECT_EQ(kWhite, dc.GetPixel(0, 3));
}

TEST_F(DibTransfer, StretchScalesTheSourceBlock) {
    Dib8 dib(2, 2);
    EXPECT_EQ(2, dc.StretchDIBits(4, 4, 8, 6, 0, 0, 2, 2, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
    struct Probe {
        int x, y, column, row;
    } const probes[] = {{4, 4, 0, 1}, {7, 6, 0, 1}, {8, 4, 1, 1}, {11, 9, 1, 0}, {4, 9, 0, 0}};
    for (const Probe& p : probes)
        EXPECT_EQ(Dib8::Colour(p.column, p.row), dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(kWhite, dc.GetPixel(12, 4));
    EXPECT_EQ(kWhite, dc.GetPixel(4, 10));

    // One row taken from a taller picture, unscaled.
    Dib8 tall(3, 5);
    dc.FillSolidRect(0, 0, 40, 40, kWhite);
    EXPECT_EQ(1, dc.StretchDIBits(0, 0, 3, 1, 0, 3, 3, 1, tall.bits.data(), tall.Info(), DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(Dib8::Colour(2, 3), dc.GetPixel(2, 0));
    EXPECT_EQ(kWhite, dc.GetPixel(0, 1));
}

TEST_F(DibTransfer, RefusedInputDrawsNothing) {
    Dib8 dib(3, 3);
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, nullptr, dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), nullptr, DIB_RGB_COLORS));
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_PAL_COLORS));
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 0, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 5, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(0, dc.StretchDIBits(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
    dib.Header().biBitCount = 16;
    EXPECT_EQ(0, dc.SetDIBitsToDevice(0, 0, 3, 3, 0, 0, 0, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS));
    dib.Header().biBitCount = 8;
    dib.Header().biCompression = 1;
    EXPECT_EQ(0, dc.StretchDIBits(0, 0, 3, 3, 0, 0, 3, 3, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(kWhite, dc.GetPixel(0, 0));
    EXPECT_EQ(kWhite, dc.GetPixel(2, 2));
}

}  // namespace
