// Recording DCs (enhanced metafiles): SVG and PNG output, files, the clipboard, and the metric
// mapping of printer DCs.

#include "platform/ui/Clipboard.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace recording_dc_tests {

using platform::testing::CommandOutput;

// Draws one small scene into an enhanced metafile and follows it through the places it can go:
// PNG, SVG, a named file and the clipboard. Sizes are given in pixels, turned into the 0.01 mm
// frame that recording expects, and must come back as the same pixels. Whoever holds the returned
// picture deletes it, unless the clipboard has taken it over. A deleted picture is recognised by
// its size of 0 by 0. The last test leaves recording aside and checks the metric mapping of a
// printer DC.
CString Wide(const std::filesystem::path& path) { return CString(path.wstring().c_str()); }

// Pixels 0.01 mm at 96 dpi, as callers give the frame.
LONG Hundredths(int pixels) { return static_cast<LONG>(pixels * 2540 / 96); }

// A red block at (10, 10)-(30, 20) and a blue line along row 50 from x 0 to 99.
HENHMETAFILE Record(const RECT* bounds, LPCWSTR file) {
    // The description is two strings, each ended by a null character, and is read back joined as
    // "Scope / Pane". The result is null if recording cannot start or cannot be finished;
    // otherwise the caller owns the picture.
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, file, bounds, L"Scope\0Pane\0"))
        return nullptr;
    dc.FillSolidRect(10, 10, 20, 10, RGB(255, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(0, 50);
    dc.LineTo(100, 50);
    // The old pen goes back before the local pen is destroyed, so the DC is not left with a
    // deleted object selected.
    dc.SelectObject(old);
    return dc.CloseEnhanced();
}

class RecordingDc : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
};

TEST_F(RecordingDc, PictureRendersToPngAtItsFrameAndParsesAsSvg) {
    // 192 pixels become 192 * 2540 / 96 = 5080 hundredths of a millimetre, and 96 become 2540.
    // Both divide evenly, so this frame loses nothing to rounding.
    const RECT bounds{0, 0, Hundredths(192), Hundredths(96)};
    HENHMETAFILE picture = Record(&bounds, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(platform::ui::EnhMetaFileSize(picture), CSize(192, 96));
    EXPECT_EQ(platform::ui::EnhMetaFileDescription(picture), CString(L"Scope / Pane"));

    platform::testing::TempFolder folder;
    ASSERT_TRUE(platform::ui::SaveEnhMetaFileAsPng(picture, Wide(folder / "p.png")));
    // A frame beyond the largest raster gives no PNG, to a file or on the clipboard, rather than
    // a raster of 100 GB.
    const RECT huge{0, 0, Hundredths(160000), Hundredths(160000)};
    // Recording itself succeeds at any frame size here; the limit applies when a raster is wanted.
    // 160000 by 160000 pixels at four bytes each would be about 100 GB.
    HENHMETAFILE tooLarge = Record(&huge, nullptr);
    ASSERT_NE(tooLarge, nullptr);
    EXPECT_TRUE(platform::ui::EnhMetaFilePng(tooLarge).empty());
    EXPECT_FALSE(platform::ui::SaveEnhMetaFileAsPng(tooLarge, Wide(folder / "h.png")));
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // On success the clipboard owns the picture, so the test does not delete it. Emptying the
    // clipboard further down ends it.
    ASSERT_EQ(SetClipboardData(CF_ENHMETAFILE, tooLarge), tooLarge);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")).isEmpty());
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
    // The script receives the file and five x y pairs. It prints the width and height first, then
    // four colour values for each point.
    std::istringstream pixels(CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(PNG_PIXELS_SCRIPT) + " " +
                                            (folder / "p.png").string() + " 15 15 40 15 50 50 50 52 150 80"));
    int w = 0, h = 0;
    pixels >> w >> h;
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, 96);
    // In the order of the points: inside the red block, to its right, on the blue line, two rows
    // below it, and beyond its right end at x 100.
    const int expected[][3] = {{255, 0, 0}, {255, 255, 255}, {0, 0, 255}, {255, 255, 255}, {255, 255, 255}};
    for (const auto& rgb : expected) {
        int r = 0, g = 0, b = 0, a = 0;
        // Alpha is not compared but has to be read, or the following colours would be taken from
        // the wrong position in the stream.
        pixels >> r >> g >> b >> a;
        EXPECT_EQ(r, rgb[0]);
        EXPECT_EQ(g, rgb[1]);
        EXPECT_EQ(b, rgb[2]);
    }

    ASSERT_TRUE(platform::ui::SaveEnhMetaFileAsSvg(picture, Wide(folder / "p.svg")));
    // Parsing fails on malformed XML. The script then strips the namespace from the root's tag and
    // prints it, the viewBox, and whether at least one shape was drawn.
    const std::string check = "import xml.etree.ElementTree as E; r = E.parse('" + (folder / "p.svg").string() +
                              "').getroot(); print(r.tag.split('}')[-1], r.get('viewBox'), "
                              "len([e for e in r.iter() if e.tag.endswith('path') or e.tag.endswith('rect') "
                              "or e.tag.endswith('polyline')]) > 0)";
    EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"" + check + "\""), "svg 0 0 192 96 True\n");
    EXPECT_TRUE(DeleteEnhMetaFile(picture));
    // A second delete must report failure, and the handle can still be asked for its size without
    // harm.
    EXPECT_FALSE(DeleteEnhMetaFile(picture));
    EXPECT_EQ(platform::ui::EnhMetaFileSize(picture), CSize(0, 0));
}

TEST_F(RecordingDc, PicturesTakePathsInTheWindowsForm) {
    const RECT bounds{0, 0, Hundredths(20), Hundredths(10)};
    HENHMETAFILE picture = Record(&bounds, nullptr);
    ASSERT_NE(picture, nullptr);
    platform::testing::TempFolder folder;
    std::filesystem::create_directories(folder / "sub");
    // The last separator is a backslash, joined to a native folder path. The checks that follow
    // use the native form, so the file must land inside "sub" and not beside it under a name
    // containing a backslash.
    ASSERT_TRUE(platform::ui::SaveEnhMetaFileAsPng(picture, Wide(folder / "sub") + L"\\p.png"));
    ASSERT_TRUE(platform::ui::SaveEnhMetaFileAsSvg(picture, Wide(folder / "sub") + L"\\p.svg"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "sub" / "p.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "sub" / "p.svg"));
    EXPECT_TRUE(DeleteEnhMetaFile(picture));
}

TEST_F(RecordingDc, WithoutBoundsTheFrameIsTheDrawnExtent) {
    HENHMETAFILE picture = Record(nullptr, nullptr);
    ASSERT_NE(picture, nullptr);
    // The line ending at x 100 in row 50 sets the extent, as the red block lies within it. Two
    // pixels of slack allow for the pen's width and for whether the edge is counted.
    const CSize size = platform::ui::EnhMetaFileSize(picture);
    EXPECT_GE(size.cx, 100);
    EXPECT_LE(size.cx, 102);
    EXPECT_GE(size.cy, 50);
    EXPECT_LE(size.cy, 52);
    DeleteEnhMetaFile(picture);
}

TEST_F(RecordingDc, AFileNamedAtCreationIsWrittenAtCloseOrNotAtAll) {
    platform::testing::TempFolder folder;
    const auto good = folder / "picture.svg";
    // Record closes the DC before returning, so the file can be read straight away while the
    // picture is still alive.
    HENHMETAFILE picture = Record(nullptr, good.wstring().c_str());
    ASSERT_NE(picture, nullptr);
    std::ifstream in(good);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<svg"), std::string::npos);
    DeleteEnhMetaFile(picture);

    // A folder that does not exist: no picture, no file, nothing left behind.
    const auto bad = folder / "missing" / "picture.svg";
    EXPECT_EQ(Record(nullptr, bad.wstring().c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(bad));
    // The single entry is picture.svg from the first half; the failed attempt has created neither
    // the folder nor a temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(RecordingDc, TheClipboardOwnsAPictureAndOffersSvgAndPng) {
    const RECT bounds{0, 0, Hundredths(64), Hundredths(48)};
    HENHMETAFILE picture = Record(&bounds, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_EQ(SetClipboardData(CF_ENHMETAFILE, picture), picture);
    ASSERT_TRUE(CloseClipboard());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    const QImage png = QImage::fromData(mime->data(QStringLiteral("image/png")), "PNG");
    // 64 pixels become 1693 hundredths of a millimetre after truncation, which is 63.99 pixels.
    // The size has to be rounded, not truncated, to return to 64.
    EXPECT_EQ(png.size(), QSize(64, 48));
    EXPECT_EQ(png.pixel(15, 15) & 0xFFFFFF, 0xFF0000u);

    // Emptying the clipboard ends the picture: the clipboard was its one owner.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // The clipboard stays open from here until the PNG block has been placed, so emptying and
    // refilling happen in one session.
    EXPECT_EQ(platform::ui::EnhMetaFileSize(picture), CSize(0, 0));

    // A block under the name "PNG" reaches other programs as a PNG image.
    const std::vector<unsigned char> bytes = [] {
        const RECT small{0, 0, Hundredths(32), Hundredths(32)};
        HENHMETAFILE p = Record(&small, nullptr);
        auto b = platform::ui::EnhMetaFilePng(p);
        // The encoded bytes are a copy of their own, so they outlive the picture they were made
        // from.
        DeleteEnhMetaFile(p);
        return b;
    }();
    ASSERT_FALSE(bytes.empty());
    // SetClipboardData requires movable memory. Once it succeeds the system owns the block, so the
    // test does not free it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    ASSERT_NE(SetClipboardData(RegisterClipboardFormatW(L"PNG"), block), nullptr);
    ASSERT_TRUE(CloseClipboard());
    const QImage named = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")));
    EXPECT_EQ(named.size(), QSize(32, 32));
}

TEST_F(RecordingDc, MetricModeExtentsAreThePrinterPageSoTheyFlipToTopDown) {
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", nullptr, nullptr));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    const int widthPixels = dc.GetDeviceCaps(HORZRES);
    // In this mode one unit is 0.1 mm and y grows upwards, which is why the viewport height below
    // is negative.
    dc.SetMapMode(MM_LOMETRIC);
    CSize window, viewport;
    ::GetWindowExtEx(dc, &window);
    ::GetViewportExtEx(dc, &viewport);
    // The page in 0.1 mm (A4 less the printer's margins) and in pixels, y upwards.
    EXPECT_NEAR(window.cx, widthPixels * 254.0 / dpi, 0.5);
    // A4 is 210 mm wide, or 2100 units. The printable width must be smaller, but not by more than
    // 30 mm.
    EXPECT_LT(window.cx, 2100);
    EXPECT_GT(window.cx, 1800);
    EXPECT_EQ(viewport.cx, widthPixels);
    EXPECT_LT(viewport.cy, 0);

    // The print layout's step: same extents, y flipped, 0.1 mm per unit from the top left.
    dc.SetMapMode(MM_ANISOTROPIC);
    // Extents can be set in the anisotropic mode, while the metric modes ignore such calls. The
    // mode therefore has to change first.
    dc.SetWindowExt(window);
    // Negating the negative height makes y grow downwards and leaves the scale as it was.
    dc.SetViewportExt(viewport.cx, -viewport.cy);
    CPoint p(1000, 500);
    dc.LPtoDP(&p);
    // 1000 units are 100 mm. At 600 dpi, for example, that would be 1000 * 600 / 254, or about
    // 2362 pixels; one pixel of rounding is allowed.
    EXPECT_NEAR(p.x, 1000 * dpi / 254.0, 1.0);
    EXPECT_NEAR(p.y, 500 * dpi / 254.0, 1.0);
}

}  // namespace recording_dc_tests
