// GDI+ drawing into bitmaps, pixel access and the image encoders; written PNG files are read
// back by an independent decoder (tests/png_pixels.py).

#include "platform/ui/Dc.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

// Starts GDI+ before each test and shuts it down afterwards. The bitmaps, brushes and graphics are
// locals of the test bodies, so they are destroyed before TearDown runs, as GDI+ demands.
class GdiPlus : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        GdiplusStartupInput input;
        // A fatal failure here keeps the test body from running without GDI+.
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    }
    void TearDown() override { GdiplusShutdown(token); }

    // Returns the colour as 0xAARRGGBB. A failed read is reported as a test failure but does not
    // stop the test; the value returned is then that of a default Color.
    static ARGB At(const Bitmap& bitmap, int x, int y) {
        Color c;
        EXPECT_EQ(bitmap.GetPixel(x, y, &c), Ok);
        return c.GetValue();
    }
    // Alpha is the top byte: 0xFFFF0000 >> 24 is 255. ARGB is unsigned, so no sign bits are
    // shifted in.
    static int Alpha(const Bitmap& bitmap, int x, int y) { return static_cast<int>(At(bitmap, x, y) >> 24); }

    ULONG_PTR token = 0;
};

// Looks an encoder up by MIME type the way callers do: size, list, compare.
bool EncoderClsid(const wchar_t* mime, CLSID* clsid) {
    UINT count = 0, size = 0;
    // Both numbers are needed: size is in bytes and exceeds count * sizeof(ImageCodecInfo),
    // because the strings the entries point to lie in the same block.
    if (GetImageEncodersSize(&count, &size) != Ok || size == 0)
        return false;
    // Has to outlive the loop below, since the MimeType pointers lead into it.
    std::vector<BYTE> block(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(block.data());
    if (GetImageEncoders(count, size, codecs) != Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
        if (std::wcscmp(codecs[i].MimeType, mime) == 0) {
            *clsid = codecs[i].Clsid;
            // The class id was copied by value, so it stays valid after the block is freed.
            return true;
        }
    // On this path *clsid keeps whatever the caller put in.
    return false;
}

// Runs the pixel reading script and returns what it printed. The arguments are appended as one
// text, separated by spaces.
std::string RunPython(const std::string& arguments) {
    return platform::testing::CommandOutput(std::string("/usr/bin/python3 ") +
                                            platform::testing::TreePath(PNG_PIXELS_SCRIPT) + " " + arguments);
}

// The right and bottom edges are exclusive: x = 10 with width 10 fills columns 10 to 19, y = 10
// with height 5 fills rows 10 to 14. The pixels checked are two opposite corners and the first
// ones beyond the edges.
TEST_F(GdiPlus, FillRectangleCoversExactlyItsPixelsWithoutSmoothing) {
    Bitmap bitmap(40, 40, PixelFormat32bppARGB);
    EXPECT_EQ(Alpha(bitmap, 5, 5), 0);  // new bitmaps are transparent
    Graphics g(&bitmap);
    SolidBrush red(Color(255, 255, 0, 0));
    ASSERT_EQ(g.FillRectangle(&red, 10, 10, 10, 5), Ok);
    EXPECT_EQ(At(bitmap, 10, 10), 0xFFFF0000u);
    EXPECT_EQ(At(bitmap, 19, 14), 0xFFFF0000u);
    EXPECT_EQ(Alpha(bitmap, 20, 12), 0);
    EXPECT_EQ(Alpha(bitmap, 15, 15), 0);
    EXPECT_EQ(Alpha(bitmap, 9, 12), 0);
}

TEST_F(GdiPlus, AntiAliasedEllipseHasPartialEdgesAndAliasedOneDoesNot) {
    // Draws the same circle in the given mode on a fresh bitmap, so nothing carries over between
    // the modes. Returns how many pixels are neither empty nor opaque, and hands the centre colour
    // back through the pointer.
    const auto partialEdges = [](SmoothingMode mode, ARGB* centre) {
        Bitmap bitmap(60, 60, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        g.SetSmoothingMode(mode);
        SolidBrush blue(Color(255, 0, 0, 255));
        g.FillEllipse(&blue, 5.0f, 5.0f, 50.0f, 50.0f);
        Color c;
        bitmap.GetPixel(30, 30, &c);
        *centre = c.GetValue();
        int partial = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                bitmap.GetPixel(x, y, &c);
                // The comparison counts as 0 or 1.
                partial += c.GetA() > 0 && c.GetA() < 255;
            }
        // The circle's box starts at 5, so (2, 2) has to stay empty in either mode.
        bitmap.GetPixel(2, 2, &c);
        EXPECT_EQ(c.GetA(), 0);
        return partial;
    };
    ARGB centre = 0;
    // A circle 50 across has a circumference of about 157 pixels, so more than 40 partial ones is
    // a loose lower bound that does not depend on the exact rasteriser.
    EXPECT_GT(partialEdges(SmoothingModeAntiAlias, &centre), 40);
    EXPECT_EQ(centre, 0xFF0000FFu);
    EXPECT_EQ(partialEdges(SmoothingModeNone, &centre), 0);
    EXPECT_EQ(centre, 0xFF0000FFu);
}

TEST_F(GdiPlus, IntegerCoordinatesArePixelCentres) {
    Bitmap bitmap(20, 20, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // With y = 10 at the centre of row 10, a pen of width 1 reaches half a pixel up and down,
    // which is exactly that row.
    Pen pen(Color(255, 0, 0, 0), 1.0f);
    g.DrawLine(&pen, 2, 10, 18, 10);
    // A one-pixel line through pixel centres covers its row fully and no other.
    EXPECT_EQ(Alpha(bitmap, 10, 10), 255);
    EXPECT_EQ(Alpha(bitmap, 10, 9), 0);
    EXPECT_EQ(Alpha(bitmap, 10, 11), 0);
    // From here y = 5 is the upper edge of row 5. The pen covers 4.5 to 5.5, half of row 4 and
    // half of row 5, so alpha is near 128 in both; the bounds below leave room around that.
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.DrawLine(&pen, 2, 5, 18, 5);
    // With half-pixel offset the same line straddles two rows.
    EXPECT_GT(Alpha(bitmap, 10, 4), 64);
    EXPECT_GT(Alpha(bitmap, 10, 5), 64);
    EXPECT_LT(Alpha(bitmap, 10, 5), 255);
}

TEST_F(GdiPlus, PolygonsPathsAndCurvesLandWhereTheirGeometrySays) {
    Bitmap bitmap(100, 100, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    SolidBrush black(Color(255, 0, 0, 0));
    // The slanted side is the line x + y = 50 + 10 = 60. (15, 15) sums to 30 and is inside, (40,
    // 40) sums to 80 and is outside.
    const PointF triangle[] = {PointF(10, 10), PointF(50, 10), PointF(10, 50)};
    ASSERT_EQ(g.FillPolygon(&black, triangle, 3), Ok);
    EXPECT_EQ(Alpha(bitmap, 15, 15), 255);
    EXPECT_EQ(Alpha(bitmap, 40, 40), 0);

    // A ring: two ellipses in one path, the inner one a hole under alternate filling.
    GraphicsPath ring;
    // Both ellipses are centred on (70, 70), with radii 20 and 10. The point (70, 55) is 15 away
    // from the centre and so lies in the ring itself.
    ring.AddEllipse(50.0f, 50.0f, 40.0f, 40.0f);
    ring.AddEllipse(60.0f, 60.0f, 20.0f, 20.0f);
    ASSERT_EQ(g.FillPath(&black, &ring), Ok);
    EXPECT_EQ(Alpha(bitmap, 70, 70), 0);
    EXPECT_EQ(Alpha(bitmap, 70, 55), 255);
    // Both ellipses run in the same direction, so the centre has a winding number of 2. Not being
    // zero, it is filled, and the hole closes.
    ring.SetFillMode(FillModeWinding);
    g.FillPath(&black, &ring);
    EXPECT_EQ(Alpha(bitmap, 70, 70), 255);

    // A cardinal spline passes through its points.
    Bitmap curve(100, 100, PixelFormat32bppARGB);
    Graphics gc(&curve);
    gc.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen pen(Color(255, 255, 0, 0), 3.0f);
    const PointF points[] = {PointF(10, 80), PointF(40, 20), PointF(70, 70), PointF(90, 30)};
    // Four points give three curve segments, and the curve starts and ends at the outer points.
    ASSERT_EQ(gc.DrawCurve(&pen, points, 4), Ok);
    // Inner points are covered fully; the ends, with flat caps, by half.
    EXPECT_GT(Alpha(curve, 40, 20), 200);
    EXPECT_GT(Alpha(curve, 70, 70), 200);
    EXPECT_GT(Alpha(curve, 10, 80), 100);
    EXPECT_GT(Alpha(curve, 90, 30), 100);
    EXPECT_EQ(Alpha(curve, 10, 10), 0);
    // A missing pen has to come back as a status, without drawing.
    EXPECT_EQ(gc.DrawCurve(nullptr, points, 4), InvalidParameter);
}

TEST_F(GdiPlus, LinearGradientRunsBetweenItsColoursAndPresetAlphas) {
    Bitmap bitmap(101, 10, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    // The bitmap is 101 wide so that column 50 is the exact middle. The far end is read at column
    // 99, because at x = 100 the gradient is over and its default tiling starts again with red.
    LinearGradientBrush brush(PointF(0, 0), PointF(100, 0), Color(255, 255, 0, 0), Color(255, 0, 0, 255));
    g.FillRectangle(&brush, 0, 0, 101, 10);
    Color c;
    bitmap.GetPixel(0, 5, &c);
    EXPECT_GT(c.GetR(), 240);
    bitmap.GetPixel(99, 5, &c);
    EXPECT_GT(c.GetB(), 240);
    bitmap.GetPixel(50, 5, &c);
    // Halfway between 255 and 0; the margin allows for rounding and for where in the pixel the
    // colour is sampled.
    EXPECT_NEAR(c.GetR(), 128, 10);
    EXPECT_NEAR(c.GetB(), 128, 10);

    // Preset colours with falling alpha, as a fading marker bar uses them.
    Bitmap marker(101, 10, PixelFormat32bppARGB);
    Graphics gm(&marker);
    LinearGradientBrush fade(PointF(0, 0), PointF(100, 0), Color(255, 0, 128, 0), Color(0, 0, 128, 0));
    const Color colours[] = {Color(255, 0, 128, 0), Color(240, 0, 128, 0), Color(0, 0, 128, 0)};
    const REAL positions[] = {0.0f, 0.3f, 1.0f};
    // The presets take the place of the two colours given to the constructor. Colours and
    // positions pair up by index.
    ASSERT_EQ(fade.SetInterpolationColors(colours, positions, 3), Ok);
    gm.FillRectangle(&fade, 0, 0, 101, 10);
    EXPECT_GT(Alpha(marker, 1, 5), 245);
    EXPECT_NEAR(Alpha(marker, 30, 5), 240, 6);
    // 0.65 is halfway between the positions 0.3 and 1.0, so alpha is halfway from 240 to 0, which
    // is 120.
    EXPECT_NEAR(Alpha(marker, 65, 5), 120, 12);
    EXPECT_LT(Alpha(marker, 99, 5), 8);
    // Positions have to begin at 0 and end at 1; this list begins at 0.1 and is refused.
    const REAL bad[] = {0.1f, 0.3f, 1.0f};
    EXPECT_EQ(fade.SetInterpolationColors(colours, bad, 3), InvalidParameter);
}

TEST_F(GdiPlus, PathGradientShowsItsCentreColourAtTheCentrePoint) {
    Bitmap bitmap(60, 60, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    GraphicsPath circle;
    circle.AddEllipse(0.0f, 0.0f, 60.0f, 60.0f);
    PathGradientBrush brush(&circle);
    brush.SetCenterColor(Color(255, 150, 255, 150));
    // Moves the brightest point away from the circle's middle at (30, 30), so a brush that ignored
    // the setting would fail at (20, 20).
    brush.SetCenterPoint(PointF(20, 20));
    Color surround(255, 51, 153, 51);
    // Passed by pointer because the call also writes to it. A single colour applies to the whole
    // boundary.
    INT count = 1;
    ASSERT_EQ(brush.SetSurroundColors(&surround, &count), Ok);
    g.FillPath(&brush, &circle);
    Color c;
    bitmap.GetPixel(20, 20, &c);
    EXPECT_NEAR(c.GetR(), 150, 12);
    EXPECT_NEAR(c.GetG(), 255, 12);
    bitmap.GetPixel(55, 30, &c);
    // On the ray from (20, 20) through (55, 30) this point is about seven eighths of the way to
    // the edge, so red is about 150 - 0.88 * (150 - 51) = 63.
    EXPECT_LT(c.GetR(), 90);
}

TEST_F(GdiPlus, StringsDrawInsideTheirLayoutAndMeasureWider) {
    Bitmap bitmap(200, 60, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    // A size in pixels keeps the text independent of the bitmap's resolution.
    Font font(L"DejaVu Sans", 12.0f, FontStyleRegular, UnitPixel);
    SolidBrush black(Color(255, 0, 0, 0));
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const RectF layout(50, 10, 100, 40);
    // The length -1 means the string ends at its null character.
    ASSERT_EQ(g.DrawString(L"Mitte", -1, &font, layout, &format, &black), Ok);
    int inside = 0, outside = 0, left = 0, right = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            // Any alpha above zero counts as ink, so even the faint edge of a letter outside the
            // layout would be noticed.
            const bool ink = Alpha(bitmap, x, y) > 0;
            const bool in = layout.Contains(static_cast<REAL>(x), static_cast<REAL>(y));
            inside += ink && in;
            outside += ink && !in;
            // The layout runs from 50 to 150, so x = 100 is its middle and centred text has about
            // as much ink on either side.
            left += ink && x < 100;
            right += ink && x >= 100;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // The letters are not symmetrical, so the halves may differ by a quarter of the ink: with 200
    // inked pixels, by up to 50.
    EXPECT_NEAR(left, right, (left + right) / 4);

    RectF one, two;
    g.MeasureString(L"Mitte", -1, &font, PointF(0, 0), &one);
    g.MeasureString(L"Mitte Mitte", -1, &font, PointF(0, 0), &two);
    // Not tested as exactly double, since there is a space between the words and GDI+ may add a
    // margin to a measured string.
    EXPECT_GT(two.Width, one.Width * 1.5f);
    EXPECT_GT(one.Height, 10.0f);
}

// Text taller than its layout: cut at the layout's edges, unless the format says NoClip.
TEST_F(GdiPlus, StringsOverflowTheirLayoutOnlyWithNoClip) {
    for (const bool noClip : {false, true}) {
        Bitmap bitmap(200, 80, PixelFormat32bppARGB);
        Graphics g(&bitmap);
        Font font(L"DejaVu Sans", 12.0f, FontStyleRegular, UnitPixel);
        SolidBrush black(Color(255, 0, 0, 0));
        StringFormat format(noClip ? StringFormatFlagsNoClip : 0);
        // Aligning to the bottom makes the surplus line overflow upwards, where the rows above 50
        // can be checked for it.
        format.SetLineAlignment(StringAlignmentFar);
        // Two wrapped lines in a box one line high, aligned to its bottom: the first line stands above.
        const RectF layout(20, 50, 60, 14);
        ASSERT_EQ(g.DrawString(L"Learned mean", -1, &font, layout, &format, &black), Ok);
        int above = 0, inside = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool ink = Alpha(bitmap, x, y) > 0;
                above += ink && y < 50;
                inside += ink && layout.Contains(static_cast<REAL>(x), static_cast<REAL>(y));
            }
        // Needed in both modes: without it, a DrawString that drew nothing would pass as correctly
        // clipped.
        EXPECT_GT(inside, 10) << noClip;
        if (noClip)
            EXPECT_GT(above, 10);
        else
            EXPECT_EQ(above, 0);
    }
}

TEST_F(GdiPlus, LockBitsReadsAndWritesInPlatformByteOrder) {
    Bitmap bitmap(4, 3, PixelFormat32bppARGB);
    // Four different values, so that a swapped channel or a wrong row shows up.
    bitmap.SetPixel(1, 2, Color(200, 10, 20, 30));
    BitmapData data{};
    const Rect all(0, 0, 4, 3);
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    // A bitmap can be locked only once at a time. The refused call is given the same data, which
    // must stay intact because the lines below still read through it.
    EXPECT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
    // Row 2, column 1, at 4 bytes a pixel. With a stride of 16 that is byte 2 * 16 + 4 = 36.
    const BYTE* px = static_cast<const BYTE*>(data.Scan0) + 2 * data.Stride + 1 * 4;
    EXPECT_EQ(px[0], 30);  // blue, green, red, alpha
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], 10);
    EXPECT_EQ(px[3], 200);
    BYTE* first = static_cast<BYTE*>(data.Scan0);
    // Opaque blue, written straight into the locked memory; GetPixel has to see it after the
    // unlock.
    first[0] = 255, first[1] = 0, first[2] = 0, first[3] = 255;
    ASSERT_EQ(bitmap.UnlockBits(&data), Ok);
    EXPECT_EQ(At(bitmap, 0, 0), 0xFF0000FFu);

    BitmapData rgb{};
    // The bitmap itself stays 32 bits; a lock in another format hands out converted pixels.
    ASSERT_EQ(bitmap.LockBits(&all, ImageLockModeRead, PixelFormat24bppRGB, &rgb), Ok);
    EXPECT_EQ(rgb.Stride % 4, 0);
    // Four pixels of 3 bytes take 12 bytes, already a multiple of 4; a wider row would still be
    // valid.
    EXPECT_GE(rgb.Stride, 12);
    EXPECT_EQ(static_cast<const BYTE*>(rgb.Scan0)[0], 255);  // blue first
    bitmap.UnlockBits(&rgb);
    // The lock is already released, so a second unlock has nothing to end.
    EXPECT_EQ(bitmap.UnlockBits(&rgb), WrongState);
}

TEST_F(GdiPlus, EncodersAreFoundByMimeType) {
    CLSID png{}, jpeg{}, bmp{}, none{};
    EXPECT_TRUE(EncoderClsid(L"image/png", &png));
    EXPECT_TRUE(EncoderClsid(L"image/jpeg", &jpeg));
    EXPECT_TRUE(EncoderClsid(L"image/bmp", &bmp));
    EXPECT_FALSE(EncoderClsid(L"image/x-unknown", &none));
    EXPECT_NE(png, jpeg);
    // The well-known class id of the PNG encoder.
    EXPECT_EQ(png.Data1, 0x557CF406u);
    UINT count = 0, size = 0;
    GetImageEncodersSize(&count, &size);
    // The buffer really is one byte short, so the call has to refuse it rather than write past its
    // end.
    std::vector<BYTE> small(size - 1);
    EXPECT_NE(GetImageEncoders(count, size - 1, reinterpret_cast<ImageCodecInfo*>(small.data())), Ok);
}

TEST_F(GdiPlus, PngWrittenThroughTheEncoderReadsBackIdentically) {
    Bitmap bitmap(16, 8, PixelFormat32bppARGB);
    Graphics g(&bitmap);
    g.Clear(Color(255, 255, 255, 255));
    SolidBrush red(Color(255, 255, 0, 0));
    SolidBrush half(Color(128, 0, 0, 255));
    g.FillRectangle(&red, 0, 0, 8, 8);
    // Stores the brush's colour as it is. Blending it over the white would give opaque pixels, and
    // the file would have no partial alpha to compare.
    g.SetCompositingMode(CompositingModeSourceCopy);
    g.FillRectangle(&half, 12, 0, 4, 8);
    // Small, distinct values reveal swapped or altered channels that pure red and blue would not.
    bitmap.SetPixel(9, 3, Color(255, 1, 2, 3));

    CLSID png{};
    ASSERT_TRUE(EncoderClsid(L"image/png", &png));
    const std::string path = ::testing::TempDir() + "encoded.png";
    // Save takes a wide file name, while the script below needs the narrow one.
    const CString wide(CStringA(path.c_str()));
    ASSERT_EQ(bitmap.Save(wide, &png), Ok);

    std::ostringstream args;
    args << path;
    // Two corners of the red block, the white pixel next to it, the single pixel, and two points
    // in the half transparent strip.
    const int points[][2] = {{0, 0}, {7, 7}, {8, 0}, {9, 3}, {12, 4}, {15, 7}};
    for (const auto& p : points)
        args << ' ' << p[0] << ' ' << p[1];
    std::istringstream out(RunPython(args.str()));
    int width = 0, height = 0;
    // The script prints the size first, then four numbers for each point in the order asked, so
    // this has to be read before the loop.
    out >> width >> height;
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    for (const auto& p : points) {
        // If the output ends early, the reads leave -1 in place, which no channel can equal.
        int r = -1, gr = -1, b = -1, a = -1;
        out >> r >> gr >> b >> a;
        Color expected;
        bitmap.GetPixel(p[0], p[1], &expected);
        EXPECT_EQ(r, expected.GetR()) << p[0] << "," << p[1];
        EXPECT_EQ(gr, expected.GetG()) << p[0] << "," << p[1];
        EXPECT_EQ(b, expected.GetB()) << p[0] << "," << p[1];
        EXPECT_EQ(a, expected.GetA()) << p[0] << "," << p[1];
    }
    // Without points the output starts with the size alone; "16 8" is four characters.
    EXPECT_EQ(RunPython(path).substr(0, 4), "16 8");
}

TEST_F(GdiPlus, BmpAndJpegSaveAndLoadBack) {
    // A format without alpha, so that the reloaded pixel compares as fully opaque.
    Bitmap bitmap(20, 20, PixelFormat32bppRGB);
    Graphics g(&bitmap);
    g.Clear(Color(255, 0, 200, 0));
    CLSID bmp{}, jpeg{};
    ASSERT_TRUE(EncoderClsid(L"image/bmp", &bmp));
    ASSERT_TRUE(EncoderClsid(L"image/jpeg", &jpeg));
    const CString bmpPath(CStringA((::testing::TempDir() + "saved.bmp").c_str()));
    const CString jpegPath(CStringA((::testing::TempDir() + "saved.jpg").c_str()));
    ASSERT_EQ(bitmap.Save(bmpPath, &bmp), Ok);
    // The parameter holds this variable's address, so it has to live until Save has returned.
    ULONG quality = 90;
    EncoderParameters params{};
    params.Count = 1;
    params.Parameter[0] = EncoderParameter{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality};
    ASSERT_EQ(bitmap.Save(jpegPath, &jpeg, &params), Ok);

    Bitmap fromBmp(bmpPath);
    ASSERT_EQ(fromBmp.GetLastStatus(), Ok);
    // BMP loses nothing, so the match is exact: 200 is 0xC8.
    EXPECT_EQ(At(fromBmp, 10, 10), 0xFF00C800u);
    GUID format{};
    fromBmp.GetRawFormat(&format);
    EXPECT_EQ(format, ImageFormatBMP);
    Bitmap fromJpeg(jpegPath);
    ASSERT_EQ(fromJpeg.GetLastStatus(), Ok);
    Color c;
    fromJpeg.GetPixel(10, 10, &c);
    // JPEG is lossy, so the colour only has to come close.
    EXPECT_NEAR(c.GetG(), 200, 8);
    EXPECT_LT(c.GetR(), 10);

    // A constructor returns no status, so a failed load is seen through GetLastStatus.
    Bitmap missing(L"/nonexistent/file.png");
    EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
    const CLSID bogus{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_NE(bitmap.Save(bmpPath, &bogus), Ok);
}

TEST_F(GdiPlus, GraphicsOnADcDrawsIntoItsBitmapWithinItsClip) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 50, 50);
    CBitmap* old = dc.SelectObject(&bitmap);
    // Filled before the clip is set; otherwise the right half would never turn white.
    dc.FillSolidRect(0, 0, 50, 50, RGB(255, 255, 255));
    dc.IntersectClipRect(0, 0, 25, 50);
    {
        // The fill asks for the full width of 50, but the clip taken over from the DC ends after
        // column 24.
        Graphics g(dc.GetSafeHdc());
        ASSERT_EQ(g.GetLastStatus(), Ok);
        SolidBrush red(Color(255, 255, 0, 0));
        g.FillRectangle(&red, 0, 0, 50, 50);
    }
    // GetPixel gives no colour for a point outside the clip, and x = 40 is outside, so the clip
    // goes before the reads.
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(40, 10), RGB(255, 255, 255));

    // And a GDI bitmap becomes a GDI+ bitmap with the same pixels.
    dc.SelectObject(old);
    // The bitmap was taken out of the DC first, since GDI+ must not be given one that is still
    // selected. The pixel comes over as opaque.
    Bitmap copy(static_cast<HBITMAP>(bitmap), nullptr);
    EXPECT_EQ(At(copy, 10, 10), 0xFFFF0000u);
    EXPECT_EQ(copy.GetWidth(), 50u);
}

// Millimetres at the DC's 96 dots per inch: 10 mm are 37.8 pixels. A world transform acts in
// millimetres; a point font keeps its size on the device; pixel units stay device pixels.
TEST_F(GdiPlus, MillimetrePagesScaleByTheResolution) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 200, 200);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 200, 200, RGB(255, 255, 255));
    RectF pointText, pointTextInPixels;
    Font font(L"DejaVu Sans", 12.0f, FontStyleRegular, UnitPoint);
    {
        Graphics g(dc.GetSafeHdc());
        EXPECT_EQ(g.GetDpiX(), 96.0f);
        // Measured while the unit is still the pixel, as the reference for the measurement in
        // millimetres further down.
        ASSERT_EQ(g.MeasureString(L"Wide text", -1, &font, PointF(0, 0), &pointTextInPixels), Ok);
        ASSERT_EQ(g.SetPageUnit(UnitMillimeter), Ok);
        EXPECT_EQ(g.GetPageUnit(), UnitMillimeter);
        SolidBrush red(Color(255, 255, 0, 0));
        ASSERT_EQ(g.FillRectangle(&red, 10.0f, 10.0f, 10.0f, 5.0f), Ok);
        g.TranslateTransform(20.0f, 15.0f);
        // Appending makes the scale act after the translation: (10 + 20) * 0.8 = 24. The default
        // order would scale first and give 10 * 0.8 + 20 = 28.
        g.ScaleTransform(0.8f, 0.8f, MatrixOrderAppend);
        SolidBrush blue(Color(255, 0, 0, 255));
        ASSERT_EQ(g.FillRectangle(&blue, 10.0f, 10.0f, 10.0f, 10.0f), Ok);
        ASSERT_EQ(g.MeasureString(L"Wide text", -1, &font, PointF(0, 0), &pointText), Ok);
        // 7 is no unit, yet within what the enumeration holds.
        EXPECT_EQ(g.SetPageUnit(static_cast<Unit>(7)), InvalidParameter);
    }
    // Red from 37.8 to 75.6 across, 37.8 to 56.7 down.
    EXPECT_EQ(dc.GetPixel(39, 39), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(74, 55), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(77, 45), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(45, 58), RGB(255, 255, 255));
    // Blue: (10 + 20) x 0.8 = 24 mm to (20 + 20) x 0.8 = 32 mm across, 20 to 28 mm down.
    EXPECT_EQ(dc.GetPixel(92, 77), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(119, 104), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(123, 90), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(89, 90), RGB(255, 255, 255));
    // Document units at a page scale of 300 / dpi are device pixels again; half of it halves.
    dc.FillSolidRect(0, 0, 200, 200, RGB(255, 255, 255));
    {
        // A new Graphics starts with the default unit and no transform, so nothing of the
        // millimetre page remains.
        Graphics g(dc.GetSafeHdc());
        ASSERT_EQ(g.SetPageUnit(UnitDocument), Ok);
        // A document unit is 1/300 inch: 10 * 3.125 / 300 * 96 = 10 pixels.
        ASSERT_EQ(g.SetPageScale(300.0f / 96.0f), Ok);
        SolidBrush green(Color(255, 0, 255, 0));
        ASSERT_EQ(g.FillRectangle(&green, 10.0f, 10.0f, 10.0f, 10.0f), Ok);
        // Replaces the scale before it instead of multiplying it. 100 lands at 50 and 120 at 60.
        ASSERT_EQ(g.SetPageScale(150.0f / 96.0f), Ok);
        ASSERT_EQ(g.FillRectangle(&green, 100.0f, 100.0f, 20.0f, 20.0f), Ok);
        // A scale of zero would collapse the page to a point and is refused.
        EXPECT_EQ(g.SetPageScale(0.0f), InvalidParameter);
    }
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(19, 19), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(21, 15), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(51, 51), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(58, 58), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(61, 55), RGB(255, 255, 255));
    // The point font measured in millimetres: its pixel width x 25.4 / 96 (the world scale
    // makes the text smaller with everything else).
    EXPECT_NEAR(pointText.Width, pointTextInPixels.Width * 25.4f / 96.0f, pointText.Width * 0.15f);
    dc.SelectObject(old);
}

TEST_F(GdiPlus, StatusCodesReportMisuse) {
    Bitmap bitmap(10, 10);
    Graphics g(&bitmap);
    EXPECT_EQ(g.DrawLine(nullptr, 0, 0, 5, 5), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
    // Reading the status resets it, so the second call finds Ok although nothing was drawn in
    // between.
    EXPECT_EQ(g.GetLastStatus(), Ok);
    Color c;
    // Columns run from 0 to 9, so x = 10 is the first one outside.
    EXPECT_EQ(bitmap.GetPixel(10, 0, &c), InvalidParameter);
    Bitmap bad(0, 5);
    EXPECT_EQ(bad.GetLastStatus(), InvalidParameter);
    // Hides the fixture's token on purpose of scope: the refused start cannot overwrite the value
    // TearDown needs.
    ULONG_PTR token = 0;
    GdiplusStartupInput old(nullptr);
    old.GdiplusVersion = 3;
    EXPECT_EQ(GdiplusStartup(&token, &old, nullptr), UnsupportedGdiplusVersion);
}

}  // namespace
