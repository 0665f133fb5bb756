// The static control as a bitmap control: the bitmap given by STM_SETIMAGE is drawn, in its own
// size at the top left (the control takes that size) or centred. Pictures are written for a look.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include "platform/core/FileSystem.h"
#include "platform/testing/PictureFolder.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kStaticRed = 0x00FF0000, kStaticGreen = 0x0000FF00, kStaticBlue = 0x000000FF;

// 40 x 30: the top 15 rows red on the left half and green on the right, the bottom rows blue.
HBITMAP QuarteredBitmap() {
    std::vector<uint32_t> bits(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            bits[static_cast<size_t>(y * 40 + x)] = y >= 15 ? kStaticBlue : x < 20 ? kStaticRed : kStaticGreen;
    return ::CreateBitmap(40, 30, 1, 32, bits.data());
}

QImage Rendered(CWnd& wnd, const char* name) {
    const std::filesystem::path folder = platform::testing::PictureFolder("platform-ui");
    const std::string path = (folder / name).string();
    if (!platform::ui::RenderToPng(wnd, platform::FromNativePath(path)))
        return {};
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

uint32_t Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

class StaticBitmap : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr));
    }
    void TearDown() override {
        host.DestroyWindow();
        ::DeleteObject(bitmap);
    }

    // A black frame turned into a bitmap control, as dialogs do with a frame of their template.
    void Make(DWORD extraStyle) {
        ASSERT_TRUE(picture.Create(L"", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME | extraStyle, CRect(10, 10, 110, 90),
                                   &host, 1072));
        picture.ModifyStyle(0x0F, SS_BITMAP);
        EXPECT_EQ(nullptr, reinterpret_cast<HBITMAP>(
                               picture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap))));
        EXPECT_EQ(bitmap, reinterpret_cast<HBITMAP>(picture.SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0)));
        platform::ui::RunMessageLoop(50);
    }

    CWnd host;
    CStatic picture;
    HBITMAP bitmap = QuarteredBitmap();
};

}  // namespace

TEST_F(StaticBitmap, TheBitmapIsDrawnAndTheControlTakesItsSize) {
    Make(0);
    CRect client;
    picture.GetClientRect(&client);
    EXPECT_EQ(40, client.Width());
    EXPECT_EQ(30, client.Height());
    const QImage image = Rendered(host, "static-bitmap.png");
    ASSERT_FALSE(image.isNull());
    // The control sits at (10, 10) of the host.
    EXPECT_EQ(kStaticRed, Rgb(image, 10 + 2, 10 + 2));
    EXPECT_EQ(kStaticGreen, Rgb(image, 10 + 37, 10 + 2));
    EXPECT_EQ(kStaticBlue, Rgb(image, 10 + 20, 10 + 27));
    EXPECT_NE(kStaticBlue, Rgb(image, 10 + 20, 10 + 32)) << "nothing below the bitmap";
}

TEST_F(StaticBitmap, ACentringControlKeepsItsSizeAndCentresTheBitmap) {
    Make(SS_CENTERIMAGE);
    CRect client;
    picture.GetClientRect(&client);
    EXPECT_EQ(100, client.Width());
    EXPECT_EQ(80, client.Height());
    const QImage image = Rendered(host, "static-bitmap-centred.png");
    ASSERT_FALSE(image.isNull());
    // The bitmap spans x 30 .. 69 and y 25 .. 54 of the control.
    EXPECT_EQ(kStaticRed, Rgb(image, 10 + 31, 10 + 26));
    EXPECT_EQ(kStaticGreen, Rgb(image, 10 + 68, 10 + 26));
    EXPECT_EQ(kStaticBlue, Rgb(image, 10 + 50, 10 + 53));
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{28, 40}, std::pair{50, 60}, std::pair{90, 70}})
        EXPECT_NE(kStaticRed, Rgb(image, 10 + x, 10 + y)) << x << ", " << y;
    EXPECT_EQ(Rgb(image, 10 + 2, 10 + 2), Rgb(image, 10 + 90, 10 + 70)) << "the rest is background";

    // Another bitmap replaces the first; the previous one is returned to its owner.
    const HBITMAP other = ::CreateBitmap(4, 4, 1, 32, nullptr);
    EXPECT_EQ(bitmap, reinterpret_cast<HBITMAP>(
                          picture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(other))));
    platform::ui::RunMessageLoop(50);
    const QImage replaced = Rendered(host, "static-bitmap-replaced.png");
    EXPECT_NE(kStaticRed, Rgb(replaced, 10 + 31, 10 + 26));
    EXPECT_EQ(0u, Rgb(replaced, 10 + 50, 10 + 40)) << "the black 4 x 4 bitmap in the middle";
    picture.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0);
    ::DeleteObject(other);
}
