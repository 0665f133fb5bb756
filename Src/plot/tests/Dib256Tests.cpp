// 256-colour bitmap: sizes and strides, colour table, row operations and the BMP file as read
// by Python's struct.

#include "PythonRunner.h"
#include "plot/Dib256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

TEST(Dib256, ResizeSetsStrideAndRefusesZeroSizes)
{
    // One byte per pixel, each row padded to a multiple of 4 bytes: width 5 gives a stride of 8
    // and, with 2 rows, 16 bytes; width 13 gives 16 and, with 3 rows, 48.
    struct Case
    {
        unsigned Width, Height, Stride, Image;
    } const cases[] = {{5, 2, 8, 16}, {8, 2, 8, 16}, {1, 1, 4, 4}, {3, 2, 4, 8}, {13, 3, 16, 48}};
    for (const Case& c : cases) {
        CDib256 dib;
        ASSERT_TRUE(dib.Resize(c.Width, c.Height));
        EXPECT_EQ(c.Stride, dib.Stride()) << c.Width;
        EXPECT_EQ(c.Image, dib.ImageSize()) << c.Width;
    }
    CDib256 dib;
    ASSERT_TRUE(dib.Resize(4, 3));
    dib.ColorFill(7);
    // The refused sizes below must leave dimensions and pixels as they were, yet the relevant
    // rectangle set here is expected to be empty afterwards.
    dib.SetRelevantRect(0, 0, 2, 2);
    EXPECT_FALSE(dib.Resize(0, 10));
    EXPECT_FALSE(dib.Resize(10, 0));
    EXPECT_EQ(4u, dib.Width());
    EXPECT_EQ(3u, dib.Height());
    EXPECT_EQ(7, dib.PixelRow(2)[3]);
    EXPECT_TRUE(dib.RelevantRect().Empty());
    EXPECT_TRUE(dib.Resize(4, 3)); // same size keeps the pixels
    EXPECT_EQ(7, dib.PixelRow(0)[0]);
}

TEST(Dib256, ColourTableCountsAndConversion)
{
    CDib256 dib;
    EXPECT_EQ(33u, dib.NumColors());
    EXPECT_EQ(0x00F8F8F8u, dib.ColorEntry(31));
    // More entries than 8-bit pixels can address are cut to 256. The COLORREF 0x00112233 has red
    // 0x33 in its lowest byte; the stored entry has blue there, hence 0x00332211.
    std::vector<unsigned long> table(300, 0x00112233ul);
    dib.SetColorTable(table.data(), 300);
    EXPECT_EQ(256u, dib.NumColors());
    EXPECT_EQ(0x00332211u, dib.ColorEntry(255)); // blue, green, red
    // A count of zero leaves the table in place.
    dib.SetColorTable(table.data(), 0);
    EXPECT_EQ(256u, dib.NumColors());
}

TEST(Dib256, RowOperations)
{
    CDib256 dib;
    ASSERT_TRUE(dib.Resize(4, 4));
    for (unsigned r = 0; r < 4; ++r)
        dib.PixelRow(r)[0] = static_cast<unsigned char>(10 + r);
    // Each row takes the content of the one before it and row 0 keeps its own: 10, 11, 12, 13
    // become 10, 10, 11, 12, and the 13 drops out.
    dib.ShiftImage(1);
    EXPECT_EQ((std::vector<int>{10, 10, 11, 12}),
              (std::vector<int>{dib.PixelRow(0)[0], dib.PixelRow(1)[0], dib.PixelRow(2)[0], dib.PixelRow(3)[0]}));
    dib.ShiftImage(4); // nothing moves
    EXPECT_EQ(12, dib.PixelRow(3)[0]);
    dib.PixelRow(0)[1] = 99;
    // The count includes row 0 itself, so 3 fills rows 1 and 2 and leaves row 3 alone.
    dib.DuplicateFirstRow(3);
    EXPECT_EQ(99, dib.PixelRow(2)[1]);
    EXPECT_NE(99, dib.PixelRow(3)[1]);
    dib.CreateTestImage(3, 1);
    // v = 1 + round(distance): row 0 gives 1, 2, 3, then 4 > 3 ends the row.
    EXPECT_EQ(1, dib.PixelRow(0)[0]);
    EXPECT_EQ(3, dib.PixelRow(0)[2]);
    EXPECT_EQ(0, dib.PixelRow(0)[3]);
}

TEST(Dib256, WrittenFileOpensInPython)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "traceon-dib";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "picture.bmp";
    CDib256 dib;
    EXPECT_FALSE(dib.WriteToFile(path.wstring().c_str())); // no picture yet
    ASSERT_TRUE(dib.Resize(3, 2));
    const unsigned long colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    dib.SetColorTable(colours, 3);
    dib.PixelRow(0)[0] = 0;
    dib.PixelRow(0)[1] = 1;
    dib.PixelRow(0)[2] = 2;
    ASSERT_TRUE(dib.WriteToFile(path.wstring().c_str()));
    // The pixels start at 14 + 40 + 256 * 4 = 1078, because all 256 table entries are written
    // although only 3 are in use. Two rows of stride 4 add 8 bytes, which makes 1086. Index 40 is
    // checked because it also lies beyond the 33 default colours.
    const std::string expected = "BM 1086 1078 1086\n"
                                 "40 3 2 1 8 0 8 0 3\n"
                                 "4\n"
                                 "0 255 0 0 0\n"
                                 "1 0 255 0 0\n"
                                 "2 0 0 255 0\n"
                                 "40 0 0 0 0\n" // never set: zero
                                 "255 0 0 0 0\n"
                                 "0 1 2\n";
    EXPECT_EQ(expected, RunPython("check_dib.py", path.string()));
    // Writing does not create a missing folder; it reports failure.
    EXPECT_FALSE(dib.WriteToFile((dir / "missing" / "x.bmp").wstring().c_str()));

    // A picture to look at: rings of the default grey table.
    CDib256 rings;
    ASSERT_TRUE(rings.Resize(200, 120));
    rings.CreateTestImage(180, 0);
    EXPECT_TRUE(rings.WriteToFile((dir / "rings.bmp").wstring().c_str()));
}
