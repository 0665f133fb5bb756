// Tree items show their image from the tree's normal image list.

#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Counts the pixels of a colour in the first item row of a rendered tree.
int PixelsOfColour(const QImage& image, int rowHeight, QRgb colour) {
    int count = 0;
    for (int y = 0; y < rowHeight && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

}  // namespace

TEST(TreeIcons, ItemsShowTheirImageOnceAListIsSet) {
    platform::ui::StartForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 120), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &parent, 1));

    // Two 20 x 20 images: red and green, magenta as the transparent colour.
    std::vector<DWORD> pixels(40 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[static_cast<size_t>(y * 40 + x)] = (x == 0 || y == 0) ? 0x00FF00FF
                                                      : x < 20           ? 0x00FF0000
                                                                         : 0x0000FF00;
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(40, 20, 1, 32, pixels.data()));
    CImageList images;
    ASSERT_TRUE(images.Create(20, 20, ILC_COLOR32 | ILC_MASK, 2, 1));
    ASSERT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
    ASSERT_EQ(images.GetImageCount(), 2);

    HTREEITEM item = tree.InsertItem(L"green item", 1, 1);
    ASSERT_NE(item, nullptr);
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "tree-icons.png";
    ASSERT_TRUE(platform::ui::RenderToPng(tree, file.wstring().c_str()));
    EXPECT_EQ(PixelsOfColour(QImage(QString::fromStdString(file.string())), 24, 0xFF00FF00), 0) << "no list: no image";

    tree.SetImageList(&images, TVSIL_NORMAL);
    ASSERT_TRUE(platform::ui::RenderToPng(tree, file.wstring().c_str()));
    const QImage shown(QString::fromStdString(file.string()));
    EXPECT_GT(PixelsOfColour(shown, 24, 0xFF00FF00), 200) << "the green image";
    EXPECT_EQ(PixelsOfColour(shown, 24, 0xFFFF00FF), 0) << "magenta is transparent";
    EXPECT_EQ(PixelsOfColour(shown, 24, 0xFFFF0000), 0) << "not the other image";
    parent.DestroyWindow();
}
