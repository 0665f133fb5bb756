// The device-independent bitmap: files it writes against a Python struct reader; BMP files of
// every bit count, and run-length coded ones, written by Python read and drawn pixel for pixel;
// adopted blocks, palettes, DIB sections written by their owner and read into from files, and
// files that are cut or lie about their sizes refused without reading past them.

#include "spectrogram-3d/ui/Dib.h"

#include "FacettaTestSupport.h"

#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder comes from the environment, else from "testdata" relative to the working directory,
// so a run without the variable depends on where it is started.
std::string Tool() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return std::string(folder != nullptr ? folder : "testdata") + "/bmp_tool.py";
}

// Runs the Python script once and returns its output, a string per line. Each argument is quoted
// for the shell, so a path with spaces stays one argument. No exit status is handed on: callers
// compare the number of lines before indexing into them, and calls made just for the file drop the
// result.
std::vector<std::string> ToolLines(std::vector<std::string> const& arguments) {
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(Tool());
    for (std::string const& argument : arguments)
        command += " " + platform::testing::ShellQuoted(argument);
    return platform::testing::CommandOutputLines(command);
}

using platform::testing::ReadBytes;
using platform::testing::WriteBytes;

// Overwrites four bytes in place, lowest byte first, as BMP fields are stored: 60 at offset 10
// becomes 3C 00 00 00. The string is not grown, so at + 3 must lie inside it.
void PutDword(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Pictures of every bit count: 33 bits a row for 1 bit, odd widths for the others.
struct Picture {
    int bits, width, height;
};
// Rows are padded to four bytes, and the widths make that count: 33 pixels of 1 bit take 8 bytes,
// 9 of 4 bits take 8, 13 of 8 bits take 16, 5 of 24 bits take 16. The rows of 16 and 32 bits, 12
// and 28 bytes, need no padding.
constexpr Picture kEveryBitCount[] = {{1, 33, 4}, {4, 9, 5}, {8, 13, 3}, {16, 6, 4}, {24, 5, 3}, {32, 7, 2}};

// Gives each test a memory surface of 80 x 60 pixels to draw on, a temporary folder for its files
// and a record of the message boxes shown. Expected pictures are compared with the surface as
// text, in the form the Python tool prints.
class Dib : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The hook answers OK at once, so no test waits for a user, and keeps the text but not the
        // caption. It captures this, so it must be taken out again before the fixture is
        // destroyed.
        previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(std::wstring(text.GetString()));
            return IDOK;
        });
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(surface.CreateCompatibleBitmap(&dc, 80, 60));
        old = dc.SelectObject(&surface);
        // This colour marks pixels that no drawing has touched; tests paint it again before a
        // drawing whose result must not be mistaken for an earlier one.
        dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
    }
    // The surface is deselected first because GDI does not delete a bitmap that is still selected
    // into a device context, and the surface member is destroyed before the context.
    void TearDown() override {
        dc.SelectObject(old);
        platform::SetMessageBoxHook(previous);
    }

    // The file is closed on return, so whatever a test looks at afterwards has to be held by the
    // bitmap itself. A failed open is reported, but the read is still tried.
    bool Read(CDib& dib, fs::path const& path) {
        CFile file;
        EXPECT_TRUE(file.Open(CString(path.wstring().c_str()), CFile::modeRead | CFile::typeBinary));
        return dib.ReadFromFile(file);
    }
    // An existing file of that name is emptied first. The result is that of WriteToFile alone; a
    // failed open is reported separately.
    bool Write(CDib& dib, fs::path const& path) {
        CFile file;
        EXPECT_TRUE(
            file.Open(CString(path.wstring().c_str()), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        return dib.WriteToFile(file);
    }
    // The surface's pixels of the w x h block at the origin as RRGGBB words, a line a row.
    std::vector<std::string> Drawn(int width, int height) {
        // A pixel takes seven characters, six digits and a space, so the word of pixel x starts at
        // 7 * x in its line. The tests below cut single pixels out by that rule.
        std::vector<std::string> lines;
        for (int y = 0; y < height; ++y) {
            std::string line;
            for (int x = 0; x < width; ++x) {
                // A COLORREF has red in its lowest byte, so the parts are taken out one by one;
                // printed as a single number they would come out as BBGGRR.
                COLORREF const c = dc.GetPixel(x, y);
                char word[8];
                std::snprintf(word, sizeof word, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
                line += (x == 0 ? "" : " ") + std::string(word);
            }
            lines.push_back(line);
        }
        return lines;
    }

    platform::testing::TempFolder folder{"dib"};
    // Texts in the order shown. Tests that provoke several refusals clear the list between them.
    std::vector<std::wstring> boxes;
    platform::MessageBoxHook previous;
    CDC dc;
    CBitmap surface;
    // The bitmap the context had before the surface, put back in TearDown.
    CBitmap* old = nullptr;
};

TEST_F(Dib, AWrittenFileIsWhatAnIndependentReaderFinds) {
    CDib dib(7, 3, 8);
    ASSERT_EQ(dib.ColourEntries(), 256);
    EXPECT_EQ(dib.ImageSize(), 24u) << "rows of 7 bytes padded to 8";
    EXPECT_EQ(dib.Image(), nullptr) << "the owner lends the pixels";
    // RGBQUAD runs blue, green, red: entry 1 is blue 1, green 254, red 0, which the tool prints as
    // 00FE01.
    for (int i = 0; i < 256; ++i)
        dib.ColourTable()[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    std::vector<unsigned char> pixels(24, 0);
    // Rows are 8 bytes apart although 7 are used; the eighth stays 0. Row 0 is the bottom row of
    // the picture, as in the file.
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 7; ++x)
            pixels[static_cast<size_t>(r) * 8 + x] = static_cast<unsigned char>(10 * r + x);
    dib.SetImage(pixels.data());
    fs::path const path = folder / "written.bmp";
    ASSERT_TRUE(Write(dib, path));

    std::vector<std::string> const lines = ToolLines({"read", path.string()});
    ASSERT_EQ(lines.size(), 6u);
    // File header, info header, 256 table entries of 4 bytes, then pixels: 1102 bytes. The pixels
    // start at 14 + 40 + 1024 = 1078, the last number of the line below.
    size_t const length = 14 + 40 + 1024 + 24;
    EXPECT_EQ(lines[0], "file BM 0 " + std::to_string(length) + " 0 0 1078")
        << "the size field holds 0, the file the whole picture";
    EXPECT_EQ(lines[1], "info 40 7 3 1 8 0 0 0 0 256 256");
    // The 26 characters are the word "table" with its space and the first three entries, enough to
    // show the order of the colour bytes.
    EXPECT_EQ(lines[2].substr(0, 26), "table 00FF00 00FE01 01FD02");
    // The tool lists rows as they are stored, bottom row first. Row 2 holds 20 to 26, which is 14
    // to 1a in hexadecimal, and its padding byte.
    EXPECT_EQ(lines[3], "row 0001020304050600");
    EXPECT_EQ(lines[5], "row 1415161718191a00");

    // Read again: the same header, table and pixels, owned now.
    CDib again;
    ASSERT_TRUE(Read(again, path));
    // All 40 bytes are compared, so a field that reading fills in or corrects would show up here.
    EXPECT_EQ(std::memcmp(again.Header(), dib.Header(), sizeof(BITMAPINFOHEADER)), 0);
    EXPECT_EQ(std::memcmp(again.ColourTable(), dib.ColourTable(), 1024), 0);
    ASSERT_EQ(again.ImageSize(), 24u);
    EXPECT_EQ(std::memcmp(again.Image(), pixels.data(), 24), 0);
    EXPECT_NE(again.Palette(), nullptr);

    // Mapped, the file is taken by its length: the 0 in the size field does not matter.
    CDib mapped;
    ASSERT_TRUE(mapped.AttachFileMapping(CString(path.wstring().c_str()), false));
    ASSERT_EQ(mapped.ImageSize(), 24u);
    EXPECT_EQ(std::memcmp(mapped.Image(), pixels.data(), 24), 0);
    EXPECT_EQ(std::memcmp(mapped.ColourTable(), dib.ColourTable(), 1024), 0);
    // Ends the mapping explicitly, before the check that nothing along the way showed a message.
    mapped.Release();
    EXPECT_TRUE(boxes.empty());
}

// Serialised inside a document: what comes before and after the bitmap stays in its place.
TEST_F(Dib, SerialisedBetweenOtherBytesOfADocument) {
    // Two rows of 5 bytes padded to 8 give the 16 bytes of pixels below, padding included.
    CDib dib(5, 2, 8);
    for (int i = 0; i < 256; ++i)
        dib.ColourTable()[i] = RGBQUAD{static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0};
    std::vector<unsigned char> pixels(16);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(3 * i);
    dib.SetImage(pixels.data());
    fs::path const path = folder / "document.bin";
    {
        // The block closes the file, so the bytes are on disk before they are read back.
        CFile file;
        ASSERT_TRUE(
            file.Open(CString(path.wstring().c_str()), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        file.Write("HEAD", 4);
        dib.Serialize(file, TRUE);
        file.Write("TAIL", 4);
    }
    std::string const bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 4u + 14 + 40 + 1024 + 16 + 4);
    // The bitmap follows the four leading bytes directly. Its pixels therefore lie at 4 + 1078 =
    // 1082, and a reader that counted from the start of the file would be four bytes off.
    EXPECT_EQ(bytes.substr(0, 6), "HEADBM");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "TAIL");

    CDib again;
    CFile file;
    ASSERT_TRUE(file.Open(CString(path.wstring().c_str()), CFile::modeRead | CFile::typeBinary));
    char head[4];
    ASSERT_EQ(file.Read(head, 4), 4u);
    // Reading has to start at the current position, behind HEAD, and stop right after the last
    // pixel byte; the tail read next fails if it takes one byte too many or too few.
    again.Serialize(file, FALSE);
    ASSERT_EQ(again.ImageSize(), 16u);
    EXPECT_EQ(std::memcmp(again.Image(), pixels.data(), 16), 0);
    EXPECT_EQ(std::memcmp(again.ColourTable(), dib.ColourTable(), 1024), 0);
    // One byte more than is read, and zeroed, so the string comparison finds an end.
    char tail[5] = {};
    ASSERT_EQ(file.Read(tail, 4), 4u);
    EXPECT_STREQ(tail, "TAIL");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Dib, FilesOfEveryBitCountAreReadAndDrawnPixelForPixel) {
    for (Picture const c : kEveryBitCount) {
        SCOPED_TRACE(c.bits);
        fs::path const path = folder / ("p" + std::to_string(c.bits) + ".bmp");
        // The tool writes the file and prints the picture it put there, top row first, in the same
        // form as Drawn.
        std::vector<std::string> const expected = ToolLines(
            {"write", path.string(), std::to_string(c.bits), std::to_string(c.width), std::to_string(c.height)});
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.height));
        CDib dib;
        ASSERT_TRUE(Read(dib, path));
        EXPECT_EQ(dib.Size(), CSize(c.width, c.height));
        // Up to 8 bits there is an entry for each index, 2, 16 or 256 of them; above that the
        // pixels hold their colours themselves.
        EXPECT_EQ(dib.ColourEntries(), c.bits <= 8 ? 1 << c.bits : 0);
        EXPECT_EQ(dib.Palette() != nullptr, c.bits <= 8) << "a palette from the colour table only";
        // Wipes the previous picture, which could otherwise hide a drawing that left pixels out.
        dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
        ASSERT_TRUE(dib.DrawUnscaled(&dc, CRect(0, 0, 1, 1))) << "the natural size whatever the rectangle";
        EXPECT_EQ(Drawn(c.width, c.height), expected);
        // The first pixel right of the picture keeps the background, so the padding of a row is
        // not drawn. In the 1-bit picture that is 31 bits after the 33 used.
        EXPECT_EQ(dc.GetPixel(c.width, 0), RGB(1, 2, 3));
    }
    // Run-length coded files keep their codes; drawn, they are the pixels Python coded.
    for (Picture const c : {Picture{8, 13, 4}, Picture{4, 9, 5}}) {
        SCOPED_TRACE("coded " + std::to_string(c.bits));
        fs::path const path = folder / ("c" + std::to_string(c.bits) + ".bmp");
        std::vector<std::string> const expected = ToolLines(
            {"write-rle", path.string(), std::to_string(c.bits), std::to_string(c.width), std::to_string(c.height)});
        ASSERT_EQ(expected.size(), static_cast<size_t>(c.height));
        CDib dib;
        ASSERT_TRUE(Read(dib, path));
        // What remains of the file after 54 bytes of headers and the table is codes. The size
        // comes from the file, since coded rows have no fixed length that width and height could
        // give.
        EXPECT_EQ(dib.ImageSize(), ReadBytes(path).size() - 54 - 4 * (1u << c.bits));
        dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
        ASSERT_TRUE(dib.DrawUnscaled(&dc, CRect(0, 0, 1, 1)));
        EXPECT_EQ(Drawn(c.width, c.height), expected);
    }
    EXPECT_EQ(CDib::RowsSize(33, 1, 1), 8u) << "33 bits take two words";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Dib, DrawingScalesIntoTheRectangleAndAnswersFalseWithoutBits) {
    fs::path const path = folder / "s.bmp";
    std::vector<std::string> const expected = ToolLines({"write", path.string(), "24", "2", "2"});
    CDib dib;
    ASSERT_TRUE(Read(dib, path));
    // A picture of 2 x 2 goes into a rectangle of 4 x 4 at (10, 10), so it covers the target
    // pixels 10 to 13 both ways.
    ASSERT_TRUE(dib.DrawScaled(&dc, CRect(10, 10, 14, 14)));
    std::vector<std::string> const drawn = Drawn(14, 14);
    // Each source pixel covers 2 x 2 target pixels.
    EXPECT_EQ(drawn[10].substr(10 * 7, 6), expected[0].substr(0, 6));
    EXPECT_EQ(drawn[11].substr(11 * 7, 6), expected[0].substr(0, 6));
    // Target pixel (13, 13) is the bottom right source pixel, the second word of the second line,
    // which starts at character 7.
    EXPECT_EQ(drawn[13].substr(13 * 7, 6), expected[1].substr(7, 6));
    // Unscaled through a mapping mode: the rectangle's corner in device units.
    dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
    // With the origin at (5, 6) the point (20, 30) is device pixel (25, 36), which is looked up
    // below. The size (0, 0) shows that only the corner counts.
    dc.SetViewportOrg(5, 6);
    ASSERT_TRUE(dib.DrawUnscaled(&dc, CPoint(20, 30), CSize(0, 0)));
    // GetPixel takes logical coordinates too, so the origin is reset before the surface is read.
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(Drawn(27, 38)[36].substr(25 * 7, 6), expected[0].substr(0, 6));
    // Drawing must leave the context's mapping mode as it found it.
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);

    CDib empty;
    EXPECT_FALSE(empty.DrawScaled(&dc, CRect(0, 0, 4, 4)));
    EXPECT_FALSE(empty.DrawUnscaled(&dc, CRect(0, 0, 4, 4)));
    CDib lent(4, 4, 8);
    EXPECT_FALSE(lent.DrawUnscaled(&dc, CRect(0, 0, 4, 4))) << "no pixels lent yet";
}

TEST_F(Dib, RunLengthRecodingThereAndBackGivesTheOriginal) {
    for (int bits : {8, 4}) {
        SCOPED_TRACE(bits);
        fs::path const path = folder / ("r" + std::to_string(bits) + ".bmp");
        // A width of 24 fills whole words at both depths, 24 bytes at 8 bits and 12 at 4, so the
        // comparison at the end involves no padding.
        std::vector<std::string> const expected = ToolLines({"write", path.string(), std::to_string(bits), "24", "3"});
        CDib dib;
        ASSERT_TRUE(Read(dib, path));
        // A copy, because recoding replaces the bitmap's pixels.
        std::vector<unsigned char> const original(dib.Image(), dib.Image() + dib.ImageSize());
        ASSERT_TRUE(dib.RecodeRle(&dc, true));
        // The values are BI_RGB 0, BI_RLE8 1 and BI_RLE4 2, so the kind of code has to follow the
        // bit count.
        EXPECT_EQ(dib.Header()->biCompression, bits == 8 ? 1u : 2u);
        EXPECT_EQ(dib.Header()->biSizeImage, dib.ImageSize());
        dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
        ASSERT_TRUE(dib.DrawUnscaled(&dc, CRect(0, 0, 1, 1)));
        EXPECT_EQ(Drawn(24, 3), expected) << "the codes draw the picture";
        // Written and read by Python: the codes' header.
        fs::path const coded = folder / "coded.bmp";
        ASSERT_TRUE(Write(dib, coded));
        std::vector<std::string> const lines = ToolLines({"read", coded.string()});
        ASSERT_GE(lines.size(), 2u);
        std::string const info = "info 40 24 3 1 " + std::to_string(bits) + (bits == 8 ? " 1 " : " 2 ");
        // rfind with position 0 tests for a prefix. The image size that follows depends on how
        // well the rows were coded, so it is left out.
        EXPECT_EQ(lines[1].rfind(info, 0), 0u) << lines[1];
        ASSERT_TRUE(dib.RecodeRle(&dc, false));
        EXPECT_EQ(dib.Header()->biCompression, 0u);
        ASSERT_EQ(dib.ImageSize(), original.size());
        EXPECT_TRUE(std::equal(original.begin(), original.end(), dib.Image())) << "there and back";
        HBITMAP const device = dib.CreateDeviceBitmap(&dc);
        EXPECT_NE(device, nullptr);
        // The device bitmap belongs to the caller, who has to delete it.
        DeleteObject(device);
    }
    // Bitmaps of other depths, or without bits, are not recoded.
    fs::path const colours = folder / "t.bmp";
    ToolLines({"write", colours.string(), "24", "4", "2"});
    CDib dib;
    ASSERT_TRUE(Read(dib, colours));
    // Run-length codes exist for 4 and 8 bits only; the refusal must leave the header uncoded.
    EXPECT_FALSE(dib.RecodeRle(&dc, true));
    EXPECT_EQ(dib.Header()->biCompression, 0u);
    // A header alone, with no pixels lent, has nothing to recode or to make a device bitmap from.
    CDib lent(4, 4, 8);
    EXPECT_FALSE(lent.RecodeRle(&dc, true));
    EXPECT_EQ(lent.CreateDeviceBitmap(&dc), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Dib, SizesPalettesAndTheHalftonePalette) {
    CDib empty;
    EXPECT_EQ(empty.Size(), CSize(0, 0));
    EXPECT_EQ(empty.AspectRatio(), 0.0f);
    EXPECT_FALSE(empty.BuildPalette());
    EXPECT_EQ(empty.SelectAndRealizePalette(&dc, true), 0u);

    // A height of 0 must give the ratio 0 instead of a division by zero. With 40 x 16 it is 40 /
    // 16 = 2.5, and the image size is 40 * 16 = 640 although no pixels are there.
    CDib wide(40, 0, 8);
    EXPECT_EQ(wide.AspectRatio(), 0.0f);
    wide.SetSize(40, 16);
    EXPECT_EQ(wide.AspectRatio(), 2.5f);
    EXPECT_EQ(wide.ImageSize(), 640u);
    EXPECT_TRUE(wide.BuildPalette());
    // A true-colour surface realises nothing, but the palette is selected.
    EXPECT_EQ(wide.SelectAndRealizePalette(&dc, false), 0u);
    // SelectPalette returns the palette selected until now, which is how the test sees that it was
    // the bitmap's. The same call takes that palette out of the context before the bitmap goes.
    EXPECT_EQ(SelectPalette(dc.m_hDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE), wide.Palette());
    EXPECT_FALSE(wide.UseHalftonePalette(&dc)) << "it has a colour table";

    // Without a colour table there is nothing to build a palette from, so the halftone palette is
    // the one such a bitmap can get.
    for (int bits : {16, 24, 32}) {
        CDib colours(3, 3, bits);
        EXPECT_EQ(colours.ColourEntries(), 0) << bits;
        EXPECT_FALSE(colours.BuildPalette()) << bits;
        EXPECT_TRUE(colours.UseHalftonePalette(&dc)) << bits;
        EXPECT_NE(colours.Palette(), nullptr) << bits;
    }
}

TEST_F(Dib, AnAdoptedBlockHasItsImageBehindTheColourTable) {
    // A packed 1-bit bitmap 3 x 2 with two colours.
    auto* block = new unsigned char[40 + 8 + 8]();
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 1;
    std::memcpy(block, &header, sizeof header);
    // Blue 255, green 128, red 0, which Drawn prints as 0080FF.
    RGBQUAD const table[2] = {{0, 0, 0, 0}, {255, 128, 0, 0}};
    std::memcpy(block + 40, table, sizeof table);
    // The highest bit is the leftmost pixel: A0 is 1010 0000, of which the first three bits are
    // used.
    block[48] = 0xA0;  // bottom row: 1 0 1
    block[52] = 0x40;  // top row: 0 1 0
    CDib dib;
    // With true the bitmap takes the block over, so it comes from new[] and the test does not
    // delete it.
    ASSERT_TRUE(dib.AttachBlock(reinterpret_cast<BITMAPINFOHEADER*>(block), true));
    // The image is found by counting: 40 bytes of header and 2 * 4 of table. The header's colour
    // count is 0, which stands for the full table of its bit count.
    EXPECT_EQ(dib.Image(), block + 48);
    EXPECT_EQ(dib.ImageSize(), 8u);
    ASSERT_TRUE(dib.DrawUnscaled(&dc, CRect(0, 0, 3, 2)));
    EXPECT_EQ(Drawn(3, 2), (std::vector<std::string>{"000000 0080FF 000000", "0080FF 000000 0080FF"}));

    // An older 12-byte header is refused; the bitmap stays empty and the block the caller's.
    std::vector<unsigned char> old(64, 0);
    old[0] = 12;
    // The refusal also gives up the block attached before, as the size of 0 x 0 below shows.
    // AttachFileMapping behaves differently and keeps the earlier bitmap when it fails.
    EXPECT_FALSE(dib.AttachBlock(reinterpret_cast<BITMAPINFOHEADER*>(old.data()), false));
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"AttachMemory error"});
    EXPECT_EQ(dib.Size(), CSize(0, 0));
    EXPECT_EQ(dib.Image(), nullptr);
}

TEST_F(Dib, ABitmapLivesOnItsMappedFile) {
    // Saved through a mapping: the file has its true size, and later pixels go to the file.
    CDib dib(5, 2, 8);
    dib.ColourTable()[3] = RGBQUAD{30, 20, 10, 0};
    // The padding bytes are 3 as well, so the file shows whether they are copied along.
    std::vector<unsigned char> pixels(16, 3);
    dib.SetImage(pixels.data());
    fs::path const saved = folder / "saved.bmp";
    ASSERT_TRUE(dib.SaveAsMappedFile(CString(saved.wstring().c_str())));
    EXPECT_TRUE(dib.MappedOnFile());
    EXPECT_NE(dib.Image(), pixels.data()) << "the pixels are the file's now";
    EXPECT_EQ(dib.ColourEntries(), 256);
    EXPECT_EQ(dib.ColourTable()[3].rgbRed, 10);
    // Byte 9 is column 1 of the second stored row, since rows are 8 bytes apart; it shows up as
    // the 07 in the last line read back.
    dib.Image()[9] = 7;
    // The view is let go before Python opens the file, so the change just made is in it and
    // nothing holds it.
    dib.Release();
    std::vector<std::string> lines = ToolLines({"read", saved.string()});
    ASSERT_EQ(lines.size(), 5u);
    // Here the size field is filled in: 1078 + 16 = 1094, the same as the length. WriteToFile
    // leaves it at 0.
    EXPECT_EQ(lines[0], "file BM 1094 1094 0 0 1078");
    EXPECT_EQ(lines[1], "info 40 5 2 1 8 0 0 0 0 256 256");
    EXPECT_EQ(lines[3], "row 0303030303030303") << "the padding as lent";
    EXPECT_EQ(lines[4], "row 0307030303030303");

    // A Python file mapped: drawn as it is, changed through its pixels.
    fs::path const path = folder / "m.bmp";
    std::vector<std::string> const expected = ToolLines({"write", path.string(), "24", "3", "2"});
    CDib mapped;
    ASSERT_TRUE(mapped.AttachFileMapping(CString(path.wstring().c_str()), false));
    ASSERT_TRUE(mapped.DrawUnscaled(&dc, CRect(0, 0, 3, 2)));
    EXPECT_EQ(Drawn(3, 2), expected);
    // Nobody else writes the file meanwhile.
    CFile other;
    EXPECT_FALSE(other.Open(CString(path.wstring().c_str()), CFile::modeReadWrite | CFile::shareDenyNone));
    mapped.Image()[0] = 0x11;  // blue of the bottom row's first pixel
    mapped.Release();
    // A 24-bit file has no table, so its pixels start at 14 + 40 = 54.
    EXPECT_EQ(static_cast<unsigned char>(ReadBytes(path)[54]), 0x11);
    // Even when mapped as shared, the file stays closed to writers; it opens for them once Release
    // has let it go.
    ASSERT_TRUE(mapped.AttachFileMapping(CString(path.wstring().c_str()), true));
    EXPECT_FALSE(other.Open(CString(path.wstring().c_str()), CFile::modeReadWrite | CFile::shareDenyNone)) << "shared";
    mapped.Release();
    EXPECT_TRUE(other.Open(CString(path.wstring().c_str()), CFile::modeReadWrite | CFile::shareDenyNone));
    other.Close();

    // Pixels behind a gap are where the file's offset says.
    std::string gap = ReadBytes(path);
    // Six bytes between header and pixels move the pixels to 60. Offset 10 holds where they start
    // and offset 2 the file's size, so both fields are brought into line.
    gap.insert(54, "GAPGAP");
    PutDword(gap, 10, 60);
    PutDword(gap, 2, static_cast<uint32_t>(gap.size()));
    fs::path const gapped = folder / "gap.bmp";
    WriteBytes(gapped, gap);
    ASSERT_TRUE(mapped.AttachFileMapping(CString(gapped.wstring().c_str()), false));
    dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
    ASSERT_TRUE(mapped.DrawUnscaled(&dc, CRect(0, 0, 3, 2)));
    std::vector<std::string> withGap = expected;
    withGap[1].replace(4, 2, "11");  // the blue written above
    EXPECT_EQ(Drawn(3, 2), withGap);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Dib, AFileThatIsNoBitmapIsNotMappedAndLeavesTheBitmap) {
    fs::path const good = folder / "good.bmp";
    ToolLines({"write", good.string(), "24", "3", "2"});
    std::string const bytes = ReadBytes(good);
    std::string notBitmap = bytes;
    notBitmap[1] = 'N';
    std::string lying = bytes;
    // Offset 22 is the height, 8 bytes into the info header that starts at 14.
    PutDword(lying, 22, 50);  // a height the file has no rows for
    struct Case {
        char const* what;
        std::string content;
        char const* message;
    };
    // One missing byte is enough to be refused. An empty file has its own message, since Windows
    // cannot map a file of length 0.
    Case const cases[] = {{"no BM", notBitmap, "Invalid bitmap file"},
                          {"cut pixels", bytes.substr(0, bytes.size() - 1), "Invalid bitmap file"},
                          {"cut header", bytes.substr(0, 30), "Invalid bitmap file"},
                          {"height beyond the file", lying, "Invalid bitmap file"},
                          {"empty", "", "Empty bitmap file"}};
    // Stands for the bitmap a user already has; its size is checked after each refusal.
    CDib dib(4, 4, 8);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path const path = folder / "bad.bmp";
        WriteBytes(path, c.content);
        boxes.clear();
        EXPECT_FALSE(dib.AttachFileMapping(CString(path.wstring().c_str()), false));
        // The message names the file first. The text is widened character by character, which is
        // right because it is plain ASCII.
        std::wstring const wanted =
            path.wstring() + L":\n" + std::wstring(c.message, c.message + std::strlen(c.message));
        EXPECT_EQ(boxes, std::vector<std::wstring>{wanted});
        EXPECT_EQ(dib.Size(), CSize(4, 4)) << "the bitmap stays as it was";
        EXPECT_FALSE(dib.MappedOnFile());
        CFile again;
        // Opening for writing would fail if the refused attempt still held the file or a view of
        // it.
        EXPECT_TRUE(again.Open(CString(path.wstring().c_str()), CFile::modeReadWrite)) << "the file is closed again";
    }
    boxes.clear();
    EXPECT_FALSE(dib.AttachFileMapping(CString((folder / "missing.bmp").wstring().c_str()), false));
    EXPECT_EQ(boxes.size(), 1u);
    // The folder "no" does not exist, so the file cannot be created, and the bitmap must not
    // switch over to it.
    EXPECT_FALSE(dib.SaveAsMappedFile(CString((folder / "no" / "such.bmp").wstring().c_str())));
    EXPECT_EQ(dib.Size(), CSize(4, 4));
    EXPECT_FALSE(dib.MappedOnFile());
}

TEST_F(Dib, PixelsWrittenThroughTheSectionAreWhatTheDrawingShows) {
    CDib dib(5, 3, 8);
    for (int i = 0; i < dib.ColourEntries(); ++i)
        dib.ColourTable()[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    // The section provides the pixel memory, so Image() is set from here on without SetImage.
    HBITMAP const section = dib.CreateSectionBitmap(&dc);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(dib.SectionBitmap(), section);
    ASSERT_NE(dib.Image(), nullptr);
    EXPECT_EQ(dib.ImageSize(), 8u * 3) << "rows of 5 bytes padded to 8";
    EXPECT_EQ(dib.CreateSectionBitmap(&dc), nullptr) << "the bitmap has its image now";
    // Index 10 x + r at column x of row r (counted from the bottom).
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 5; ++x)
            dib.Image()[8 * r + x] = static_cast<unsigned char>(10 * x + r);
    std::vector<std::string> expected;
    for (int y = 0; y < 3; ++y) {
        std::string line;
        for (int x = 0; x < 5; ++x) {
            // y counts from the top and stored rows from the bottom, so line y is row 2 - y. At x
            // = 4, y = 0 the index is 42, whose colour prints as 07D52A.
            int const index = 10 * x + (2 - y);
            char word[8];
            std::snprintf(word, sizeof word, "07%02X%02X", 255 - index, index);
            line += (x == 0 ? "" : " ") + std::string(word);
        }
        expected.push_back(line);
    }
    ASSERT_TRUE(dib.DrawUnscaled(&dc, CRect(0, 0, 5, 3)));
    EXPECT_EQ(Drawn(5, 3), expected);
    // The section itself, drawn from a memory DC, shows the same memory.
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    HGDIOBJ const previous = SelectObject(memory.m_hDC, section);
    dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
    ASSERT_TRUE(dc.BitBlt(0, 0, 5, 3, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(Drawn(5, 3), expected);
    // Byte 20 is column 4 of the uppermost row. Index 0 is blue 0, green 255, red 7, the colour
    // expected below.
    dib.Image()[8 * 2 + 4] = 0;  // top right
    ASSERT_TRUE(dc.BitBlt(0, 0, 5, 3, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(7, 255, 0)) << "the next drawing sees the write";
    // The section must be out of the memory context before Release, as a selected bitmap cannot be
    // deleted.
    SelectObject(memory.m_hDC, previous);
    // A bitmap on a section is not recoded: its memory is the section's.
    EXPECT_FALSE(dib.RecodeRle(&dc, true));
    EXPECT_EQ(dib.Header()->biCompression, 0u);
    // Released, the section goes with the bitmap.
    dib.Release();
    EXPECT_EQ(dib.SectionBitmap(), nullptr);
    // Deleting fails because Release has already deleted the handle.
    EXPECT_FALSE(DeleteObject(section));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Dib, SectionsOfEveryBitCountHoldTheirRows) {
    struct Case {
        int bits, width, height;
        DWORD bytes;
    };
    // The last number is the padded row length times the height: 33 pixels of 1 bit take 8 bytes,
    // times 4 rows is 32.
    for (Case const c : {Case{1, 33, 4, 32}, Case{4, 9, 5, 40}, Case{8, 13, 3, 48}, Case{16, 6, 4, 48},
                         Case{24, 5, 3, 48}, Case{32, 7, 2, 56}}) {
        SCOPED_TRACE(c.bits);
        CDib dib(c.width, c.height, c.bits);
        ASSERT_NE(dib.CreateSectionBitmap(&dc), nullptr);
        EXPECT_EQ(dib.ImageSize(), c.bytes);
        EXPECT_EQ(dib.Size(), CSize(c.width, c.height));
        // Writes to the first and last byte of the image, so memory shorter than ImageSize says
        // would show.
        std::memset(dib.Image(), 0, dib.ImageSize());
    }
    // No header, a lent image, or a header the platform does not take: no section.
    CDib empty;
    EXPECT_EQ(empty.CreateSectionBitmap(&dc), nullptr);
    CDib lent(4, 4, 8);
    std::vector<unsigned char> pixels(16);
    lent.SetImage(pixels.data());
    EXPECT_EQ(lent.CreateSectionBitmap(&dc), nullptr);
    // No width at all, then 9000 * 9000 * 4 = 324,000,000 bytes, then sides whose product does not
    // fit 32 bits. A refusal must not leave an image pointer behind.
    for (CSize const size : {CSize(0, 4), CSize(9000, 9000), CSize(0x7FFFFFFF, 0x7FFFFFFF)}) {
        CDib huge(size.cx, size.cy, 32);
        EXPECT_EQ(huge.CreateSectionBitmap(&dc), nullptr) << size.cx;
        EXPECT_EQ(huge.Image(), nullptr);
    }
    CDib odd(4, 4, 2);
    EXPECT_EQ(odd.CreateSectionBitmap(&dc), nullptr);
}

TEST_F(Dib, AFileIsReadStraightIntoASection) {
    for (Picture const c : kEveryBitCount) {
        SCOPED_TRACE(c.bits);
        fs::path const path = folder / ("p" + std::to_string(c.bits) + ".bmp");
        std::vector<std::string> const expected = ToolLines(
            {"write", path.string(), std::to_string(c.bits), std::to_string(c.width), std::to_string(c.height)});
        CDib dib;
        CFile file;
        ASSERT_TRUE(file.Open(CString(path.wstring().c_str()), CFile::modeRead | CFile::typeBinary));
        // Puts a known palette in place, so that finding the bitmap's own one later can only come
        // from ReadIntoSection.
        SelectPalette(dc.m_hDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        ASSERT_TRUE(dib.ReadIntoSection(file, &dc));
        EXPECT_EQ(file.GetPosition(), file.GetLength()) << "the bits read";
        ASSERT_NE(dib.SectionBitmap(), nullptr);
        EXPECT_EQ(dib.Size(), CSize(c.width, c.height));
        EXPECT_EQ(dib.ColourEntries(), c.bits <= 8 ? 1 << c.bits : 0);
        // The palette is selected into the context, in the foreground.
        HPALETTE const selected =
            SelectPalette(dc.m_hDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        // Above 8 bits the stock palette selected before is still there and is not the bitmap's.
        EXPECT_EQ(selected == dib.Palette(), c.bits <= 8);
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
        // The picture is taken from the section handle, not through DrawUnscaled, so this checks
        // the memory that the file was read into.
        HGDIOBJ const previous = SelectObject(memory.m_hDC, dib.SectionBitmap());
        dc.FillSolidRect(0, 0, 80, 60, RGB(1, 2, 3));
        ASSERT_TRUE(dc.BitBlt(0, 0, c.width, c.height, &memory, 0, 0, SRCCOPY));
        SelectObject(memory.m_hDC, previous);
        EXPECT_EQ(Drawn(c.width, c.height), expected);
        // Written back as a file: the same bytes.
        fs::path const copy = folder / "copy.bmp";
        ASSERT_TRUE(Write(dib, copy));
        // The headers are left out of the comparison because WriteToFile puts 0 in the size field;
        // table and pixels must match byte for byte.
        EXPECT_EQ(ReadBytes(copy).substr(54), ReadBytes(path).substr(54));
    }
    EXPECT_TRUE(boxes.empty());
    // Run-length codes are not read into a section.
    fs::path const coded = folder / "c.bmp";
    ToolLines({"write-rle", coded.string(), "8", "13", "4"});
    CDib dib;
    CFile file;
    ASSERT_TRUE(file.Open(CString(coded.wstring().c_str()), CFile::modeRead | CFile::typeBinary));
    EXPECT_FALSE(dib.ReadIntoSection(file, &dc));
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"ReadSection error"});
    EXPECT_EQ(dib.SectionBitmap(), nullptr);
    EXPECT_EQ(dib.Image(), nullptr);
}

TEST_F(Dib, BadFilesAreRefusedWithoutReadingPastThem) {
    fs::path const good = folder / "good.bmp";
    ToolLines({"write", good.string(), "8", "5", "3"});
    std::string const bytes = ReadBytes(good);
    ASSERT_EQ(bytes.size(), 14u + 40 + 1024 + 24);
    struct Case {
        char const* what;
        size_t at;
        uint32_t value;
    };
    std::vector<std::pair<std::string, std::string>> files;
    // Every length from 0 to one byte short of the whole, so a cut falls at each place in the
    // headers, the table and the pixels.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        files.emplace_back("cut at " + std::to_string(cut), bytes.substr(0, cut));
    // Offsets in the file: 10 is where the pixels start, 14 the header's size, 18 the width, 22
    // the height, 34 the image size, 46 the number of colours. The good file is 5 x 3 with 24
    // bytes of pixels, so an image size of 8 is too small and 4000 runs past the end.
    for (Case const c :
         {Case{"type word", 0, 0x4D43}, Case{"12-byte header", 14, 12}, Case{"124-byte header", 14, 124},
          Case{"bits below 54", 10, 40}, Case{"bits past the end", 10, 5000}, Case{"overflowing size", 18, 0x10000},
          Case{"9000 x 9000 in a small file", 18, 9000}, Case{"negative height", 22, 0xFFFFFFFDu},
          Case{"zero width", 18, 0}, Case{"300 colours", 46, 300}, Case{"image size below the rows", 34, 8},
          Case{"image size past the end", 34, 4000}}) {
        std::string changed = bytes;
        // The type is spoilt by its first letter alone; the value given in that case is not used.
        if (c.at == 0) {
            changed[0] = 'C';
        } else {
            PutDword(changed, c.at, c.value);
            // Width and height must both change: 0x10000 * 0x10000 is 2 to the power 32, which
            // wraps to 0 in 32 bits and would then seem to fit the file.
            if (std::string(c.what) == "overflowing size")
                PutDword(changed, 22, 0x10000);
            if (std::string(c.what) == "9000 x 9000 in a small file")
                PutDword(changed, 22, 9000);
        }
        files.emplace_back(c.what, changed);
    }
    for (auto const& [what, content] : files) {
        SCOPED_TRACE(what);
        fs::path const path = folder / "bad.bmp";
        WriteBytes(path, content);
        // A fresh bitmap for each file, so the empty state checked afterwards is what the refused
        // read left.
        CDib dib;
        boxes.clear();
        EXPECT_FALSE(Read(dib, path));
        // Exactly one box for each refusal, however far the reader got.
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"Read error"});
        EXPECT_EQ(dib.Size(), CSize(0, 0));
        EXPECT_EQ(dib.Image(), nullptr);
        EXPECT_EQ(dib.Palette(), nullptr);
        // The section reader refuses them as well, with its own message.
        boxes.clear();
        CFile file;
        ASSERT_TRUE(file.Open(CString(path.wstring().c_str()), CFile::modeRead | CFile::typeBinary));
        EXPECT_FALSE(dib.ReadIntoSection(file, &dc));
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"ReadSection error"});
        EXPECT_EQ(dib.Size(), CSize(0, 0));
        EXPECT_EQ(dib.Image(), nullptr);
        EXPECT_EQ(dib.SectionBitmap(), nullptr);
    }
    // The whole file still reads.
    CDib dib;
    // Shows that the refusals came from the changes and not from the file they started with.
    EXPECT_TRUE(Read(dib, good));
}

TEST_F(Dib, AWriteThatFailsSaysSo) {
    fs::path const path = folder / "r.bmp";
    ToolLines({"write", path.string(), "4", "3", "3"});
    CDib dib;
    ASSERT_TRUE(Read(dib, path));
    CFile readOnly;
    ASSERT_TRUE(readOnly.Open(CString(path.wstring().c_str()), CFile::modeRead | CFile::typeBinary));
    // The bitmap is complete, so the failure comes from the file being open for reading only.
    EXPECT_FALSE(dib.WriteToFile(readOnly));
    CDib empty;
    // A bitmap without a header is refused with the same message, which makes two boxes in all.
    EXPECT_FALSE(empty.WriteToFile(readOnly));
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"write error", L"write error"}));
}

}  // namespace
