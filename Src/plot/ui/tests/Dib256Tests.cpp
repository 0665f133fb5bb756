// 256-colour bitmap: sizes and strides, colour table, row operations and the BMP file as read
// by Python's struct.

#include "plot/tests/PythonRunner.h"
#include "plot/ui/Dib256.h"

#include "platform/ui/Dc.h"
#include "platform/testing/WriteFaults.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// A row is padded up to a multiple of four bytes and the image takes stride times height: width 13
// gives a stride of 16, and three rows give 48.
TEST(Dib256, ResizeSetsStrideAndRefusesZeroSizes) {
    struct Case {
        unsigned Width, Height, Stride, Image;
    } const cases[] = {{5, 2, 8, 16}, {8, 2, 8, 16}, {1, 1, 4, 4}, {3, 2, 4, 8}, {13, 3, 16, 48}};
    for (const Case& c : cases) {
        CDib256 dib;
        ASSERT_TRUE(dib.Resize(c.Width, c.Height));
        EXPECT_EQ(c.Stride, dib.Stride()) << c.Width;
        EXPECT_EQ(c.Image, dib.ImageSize()) << c.Width;
    }
    // A refused size must leave the old picture usable: width, height and pixels are still those
    // of the 4 x 3 picture filled with 7. The relevant rectangle, however, is expected to be empty
    // afterwards.
    CDib256 dib;
    ASSERT_TRUE(dib.Resize(4, 3));
    dib.ColorFill(7);
    dib.SetRelevantRect(0, 0, 2, 2);
    EXPECT_FALSE(dib.Resize(0, 10));
    EXPECT_FALSE(dib.Resize(10, 0));
    // Pictures whose file size would not fit the 32-bit size field are refused too.
    EXPECT_FALSE(dib.Resize(0xFFFFFFFFu, 1));
    // In 32-bit arithmetic 70000 * 70000 = 4900000000 would wrap to 605032704, and a stride of 4
    // times 0x80000000 rows would wrap to 0, so a check on the wrapped product would let both
    // through.
    EXPECT_FALSE(dib.Resize(70000, 70000));
    EXPECT_FALSE(dib.Resize(1, 0x80000000u));
    EXPECT_EQ(4u, dib.Width());
    EXPECT_EQ(3u, dib.Height());
    EXPECT_EQ(7, dib.PixelRow(2)[3]);
    EXPECT_TRUE(dib.RelevantRect().Empty());
    EXPECT_TRUE(dib.Resize(4, 3));  // same size keeps the pixels
    EXPECT_EQ(7, dib.PixelRow(0)[0]);
}

TEST(Dib256, ColourTableCountsAndConversion) {
    CDib256 dib;
    EXPECT_EQ(33u, dib.NumColors());
    EXPECT_EQ(0x00F8F8F8u, dib.ColorEntry(31));
    std::vector<unsigned long> table(300, 0x00112233ul);
    // At most 256 of the 300 entries are taken, as many as an 8-bit pixel can address. The input
    // is a COLORREF with red in the low byte, so 0x00112233 comes back as 0x00332211 with blue
    // there.
    dib.SetColorTable(table.data(), 300);
    EXPECT_EQ(256u, dib.NumColors());
    EXPECT_EQ(0x00332211u, dib.ColorEntry(255));  // blue, green, red
    // An empty table changes nothing.
    dib.SetColorTable(table.data(), 0);
    EXPECT_EQ(256u, dib.NumColors());
}

TEST(Dib256, RowOperations) {
    CDib256 dib;
    ASSERT_TRUE(dib.Resize(4, 4));
    for (unsigned r = 0; r < 4; ++r)
        dib.PixelRow(r)[0] = static_cast<unsigned char>(10 + r);
    // Row r takes the old row r - 1 and row 0 keeps its own, so 10, 11, 12, 13 becomes 10, 10, 11,
    // 12. Copying upwards from row 0 would spread that row over the whole picture.
    dib.ShiftImage(1);
    EXPECT_EQ((std::vector<int>{10, 10, 11, 12}),
              (std::vector<int>{dib.PixelRow(0)[0], dib.PixelRow(1)[0], dib.PixelRow(2)[0], dib.PixelRow(3)[0]}));
    dib.ShiftImage(4);  // nothing moves
    EXPECT_EQ(12, dib.PixelRow(3)[0]);
    dib.PixelRow(0)[1] = 99;
    // The count includes row 0 itself, so 3 reaches row 2 and leaves row 3 alone.
    dib.DuplicateFirstRow(3);
    EXPECT_EQ(99, dib.PixelRow(2)[1]);
    EXPECT_NE(99, dib.PixelRow(3)[1]);
    dib.CreateTestImage(3, 1);
    // v = 1 + round(distance): row 0 gives 1, 2, 3, then 4 > 3 ends the row.
    EXPECT_EQ(1, dib.PixelRow(0)[0]);
    EXPECT_EQ(3, dib.PixelRow(0)[2]);
    EXPECT_EQ(0, dib.PixelRow(0)[3]);
}

// Version 2 is a 300 x 300 picture, over 64 KB.
TEST(Dib256, PicturesAreWrittenSafely) {
    const auto write = [](const std::string& path, int version) {
        CDib256 dib;
        const int side = version == 2 ? 300 : 4 + version;
        if (!dib.Resize(side, side))
            return false;
        dib.ColorFill(static_cast<unsigned char>(version));
        return dib.WriteToFile(std::filesystem::path(path).wstring().c_str());
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "picture.bmp"), "");
}

TEST(Dib256, WrittenFileOpensInPython) {
    platform::testing::TempFolder dir;
    const std::filesystem::path path = dir / "picture.bmp";
    CDib256 dib;
    EXPECT_FALSE(dib.WriteToFile(path.wstring().c_str()));  // no picture yet
    ASSERT_TRUE(dib.Resize(3, 2));
    const unsigned long colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    dib.SetColorTable(colours, 3);
    dib.PixelRow(0)[0] = 0;
    dib.PixelRow(0)[1] = 1;
    dib.PixelRow(0)[2] = 2;
    ASSERT_TRUE(dib.WriteToFile(path.wstring().c_str()));
    // The pixels start after 14 + 40 + 256 * 4 = 1078 bytes, since the file holds the full table
    // although 3 colours are counted as used; two rows of stride 4 make it 1086. As a COLORREF
    // 0x0000FF is red, hence the leading 255 for colour 0.
    const std::string expected = "BM 1086 1078 1086\n"
                                 "40 3 2 1 8 0 8 0 3\n"
                                 "4\n"
                                 "0 255 0 0 0\n"
                                 "1 0 255 0 0\n"
                                 "2 0 0 255 0\n"
                                 "40 0 0 0 0\n"  // never set: zero
                                 "255 0 0 0 0\n"
                                 "0 1 2\n";
    EXPECT_EQ(expected, RunPython("check_dib.py", path.string()));
    EXPECT_FALSE(dib.WriteToFile((dir / "missing" / "x.bmp").wstring().c_str()));

    // A picture to look at: rings of the default grey table.
    CDib256 rings;
    ASSERT_TRUE(rings.Resize(200, 120));
    rings.CreateTestImage(180, 0);
    EXPECT_TRUE(rings.WriteToFile((dir / "rings.bmp").wstring().c_str()));
}

namespace {

// A white memory DC of 30 x 30 pixels.
struct Canvas {
    Canvas() {
        platform::ui::StartForTests();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 30, 30);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 30, 30, RGB(255, 255, 255));
    }
    // GDI cannot delete a bitmap that is selected into a DC, and bitmap is destroyed before dc
    // because members go in reverse order, so the old one must be put back first.
    ~Canvas() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// Pixel (x, r) of a picture with r counted from the bottom has index 1 + x + 10 r; colour i of
// the table is RGB(i, 0, 0).
CDib256 Numbered(unsigned width, unsigned height) {
    // Indexes are unique while the width is at most 10, and they must fit a byte: the 8 x 10
    // picture ends at 1 + 7 + 90 = 98. The red read back from a device then names the source
    // pixel.
    CDib256 dib;
    dib.Resize(width, height);
    std::vector<unsigned long> table(256);
    for (unsigned i = 0; i < 256; ++i)
        table[i] = RGB(i, 0, 0);
    dib.SetColorTable(table.data(), 256);
    for (unsigned r = 0; r < height; ++r)
        for (unsigned x = 0; x < width; ++x)
            dib.PixelRow(r)[x] = static_cast<unsigned char>(1 + x + 10 * r);
    return dib;
}

COLORREF Red(int index) { return RGB(index, 0, 0); }

}  // namespace

TEST(Dib256, CopyToDeviceTakesTheRelevantRectangleOnly) {
    Canvas canvas;
    CDib256 empty;
    EXPECT_FALSE(empty.CopyToDevice(&canvas.dc));

    CDib256 dib = Numbered(8, 10);
    ASSERT_TRUE(dib.CopyToDevice(&canvas.dc));
    EXPECT_EQ(Red(1), canvas.dc.GetPixel(0, 9));  // bottom row at the bottom
    EXPECT_EQ(Red(1 + 7 + 90), canvas.dc.GetPixel(7, 0));

    canvas.dc.FillSolidRect(0, 0, 30, 30, RGB(255, 255, 255));
    // The right and top edges are exclusive. The part keeps its place in the whole picture, so row
    // 2 lands at y = 10 - 1 - 2 = 7 and column 2 at x = 2.
    dib.SetRelevantRect(2, 0, 5, 3);  // columns 2 ... 4 of the three bottom rows
    ASSERT_TRUE(dib.CopyToDevice(&canvas.dc));
    EXPECT_EQ(Red(1 + 2 + 20), canvas.dc.GetPixel(2, 7));
    EXPECT_EQ(Red(1 + 4), canvas.dc.GetPixel(4, 9));
    for (const CPoint p : {CPoint(1, 8), CPoint(5, 8), CPoint(3, 6), CPoint(0, 0)})
        EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
}

TEST(Dib256, PaintToDeviceStretchesOrPlacesTheRelevantPart) {
    Canvas canvas;
    CDib256 dib = Numbered(2, 2);
    // Each source pixel covers 2 x 2 device pixels: the top left block is row 1, column 0 with
    // index 11, the bottom right one row 0, column 1 with index 2. The right edge, x = 14, is
    // exclusive.
    ASSERT_TRUE(dib.PaintToDevice(&canvas.dc, CRect(10, 10, 14, 14)));
    EXPECT_EQ(Red(1 + 10), canvas.dc.GetPixel(10, 10));
    EXPECT_EQ(Red(1 + 10), canvas.dc.GetPixel(11, 11));
    EXPECT_EQ(Red(2), canvas.dc.GetPixel(13, 13));
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(14, 13));

    canvas.dc.FillSolidRect(0, 0, 30, 30, RGB(255, 255, 255));
    CDib256 tall = Numbered(4, 6);
    // The part sits on the bottom edge of the target, row 0 at y = 19 and row 1 at y = 18, with
    // its columns still at x = 1 and 2.
    tall.SetRelevantRect(1, 0, 3, 2);  // columns 1, 2 of the two bottom rows, unscaled
    ASSERT_TRUE(tall.PaintToDevice(&canvas.dc, CRect(0, 0, 20, 20)));
    EXPECT_EQ(Red(1 + 1 + 10), canvas.dc.GetPixel(1, 18));
    EXPECT_EQ(Red(1 + 2), canvas.dc.GetPixel(2, 19));
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(3, 19));
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(1, 17));
}
