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
    // The row limit is cut to the image's height, so a picture shorter than the row is read to its
    // end. An image that failed to load has height 0 and counts 0 pixels. The match is exact and
    // includes alpha, so colours are passed as 0xFFRRGGBB.
    for (int y = 0; y < rowHeight && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

}  // namespace

// Renders the same item twice, before and after the tree gets its list, so the difference between
// the two pictures comes from SetImageList alone. The item keeps its image number from the start,
// although there is no list yet to look it up in.
TEST(TreeIcons, ItemsShowTheirImageOnceAListIsSet) {
    platform::ui::StartForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 120), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &parent, 1));

    // Two 20 x 20 images: red and green, magenta as the transparent colour.
    std::vector<DWORD> pixels(40 * 20);
    // The strip is stored row by row: x = 20, y = 1 lands at 1 * 40 + 20 = 60 and is green. Row 0
    // is magenta across both images and column 0 in the left one, which leaves 19 x 19 = 361 red
    // and 20 x 19 = 380 green pixels.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[static_cast<size_t>(y * 40 + x)] = (x == 0 || y == 0) ? 0x00FF00FF
                                                      : x < 20           ? 0x00FF0000
                                                                         : 0x0000FF00;
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(40, 20, 1, 32, pixels.data()));
    CImageList images;
    ASSERT_TRUE(images.Create(20, 20, ILC_COLOR32 | ILC_MASK, 2, 1));
    // Add returns the index of the first new image, and the strip's width decides how many there
    // are: 40 / 20 = 2.
    ASSERT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
    ASSERT_EQ(images.GetImageCount(), 2);

    // Image 1 is given for both the normal and the selected state, so the green image is expected
    // whether or not the item is selected.
    HTREEITEM item = tree.InsertItem(L"green item", 1, 1);
    ASSERT_NE(item, nullptr);
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "tree-icons.png";
    ASSERT_TRUE(platform::ui::RenderToPng(tree, file.wstring().c_str()));
    EXPECT_EQ(PixelsOfColour(QImage(QString::fromStdString(file.string())), 24, 0xFF00FF00), 0) << "no list: no image";

    tree.SetImageList(&images, TVSIL_NORMAL);
    ASSERT_TRUE(platform::ui::RenderToPng(tree, file.wstring().c_str()));
    const QImage shown(QString::fromStdString(file.string()));
    // The green image has 380 coloured pixels, so a limit of 200 tells a drawn image from a few
    // stray pixels without fixing its exact place in the row.
    EXPECT_GT(PixelsOfColour(shown, 24, 0xFF00FF00), 200) << "the green image";
    EXPECT_EQ(PixelsOfColour(shown, 24, 0xFFFF00FF), 0) << "magenta is transparent";
    EXPECT_EQ(PixelsOfColour(shown, 24, 0xFFFF0000), 0) << "not the other image";
    parent.DestroyWindow();
}

// An item's overlay bits draw the list's image of that overlay over its own image.
TEST(TreeIcons, AnOverlayDrawsItsImageOverTheItemsImage) {
    platform::ui::StartForTests();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 120), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &parent, 1));
    // Image 0 red; image 1 a blue 6 x 6 corner, transparent elsewhere (magenta).
    std::vector<DWORD> pixels(40 * 20);
    // The blue corner covers x 34 to 39 and y 14 to 19, which is 6 x 6 = 36 pixels. Image 0 is red
    // throughout, 20 x 20 = 400 pixels.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[static_cast<size_t>(y * 40 + x)] = x < 20                 ? 0x00FF0000
                                                      : (x >= 34 && y >= 14) ? 0x000000FF
                                                                             : 0x00FF00FF;
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(40, 20, 1, 32, pixels.data()));
    CImageList images;
    ASSERT_TRUE(images.Create(20, 20, ILC_COLOR32 | ILC_MASK, 2, 1));
    ASSERT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
    // The second argument is the overlay number, valid from 1 to 15, as 0 in an item's state means
    // no overlay. The first is the image, where 0 and 1 exist here.
    EXPECT_FALSE(images.SetOverlayImage(1, 0)) << "overlays count from 1";
    EXPECT_FALSE(images.SetOverlayImage(1, 16));
    EXPECT_FALSE(images.SetOverlayImage(2, 1)) << "no such image";
    ASSERT_TRUE(images.SetOverlayImage(1, 1));
    tree.SetImageList(&images, TVSIL_NORMAL);
    HTREEITEM item = tree.InsertItem(L"red item", 0, 0);
    ASSERT_NE(item, nullptr);
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "tree-overlay.png";
    // Draws the tree afresh on each call and overwrites the same file. EXPECT is used because a
    // failing ASSERT returns without a value, which a lambda returning a QImage does not allow.
    const auto shown = [&] {
        EXPECT_TRUE(platform::ui::RenderToPng(tree, file.wstring().c_str()));
        return QImage(QString::fromStdString(file.string()));
    };
    // Overlay 2 is a valid number that was given no image, so it must draw nothing. The closing 0
    // shows that an overlay can be taken off again.
    struct Case {
        UINT overlay;
        bool blue;
    } cases[] = {{0, false}, {1, true}, {2, false}, {0, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(tree.SetItemState(item, INDEXTOOVERLAYMASK(c.overlay), TVIS_OVERLAYMASK));
        EXPECT_EQ(tree.GetItemState(item, TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(c.overlay));
        const QImage image = shown();
        // Exactly 36 means the corner is drawn unscaled and unblended.
        EXPECT_EQ(PixelsOfColour(image, 24, 0xFF0000FF), c.blue ? 36 : 0) << "overlay " << c.overlay;
        // The overlay hides 36 of the 400 red pixels and leaves 364, so more than 300 shows that
        // its transparent part lets the item's image through.
        EXPECT_GT(PixelsOfColour(image, 24, 0xFFFF0000), 300) << "the item's image stays";
    }
    // No overlay image any more: nothing drawn over it.
    ASSERT_TRUE(images.SetOverlayImage(-1, 1));
    // The overlay bits are set again on purpose: the item still asks for overlay 1, but the list
    // no longer has an image for it.
    ASSERT_TRUE(tree.SetItemState(item, INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK));
    EXPECT_EQ(PixelsOfColour(shown(), 24, 0xFF0000FF), 0);
    parent.DestroyWindow();
}
