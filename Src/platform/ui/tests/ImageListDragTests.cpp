// The drag picture of image lists: begin, enter, move, hide and show, leave and end, with the
// points and the hot spot a caller reads back; and the window under a screen point.

#include "platform/ui/Dc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Supplies a list with one image, index 0, of 40 by 30 pixels. The drag itself is driven through
// static calls, so its state is shared between lists and tests.
class ImageListDrag : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(list.Create(40, 30, ILC_COLOR32 | ILC_MASK, 1, 0));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 40, 30);
        // The cast selects the overload that takes a mask bitmap; a bare null would also fit the
        // one taking a mask colour. Add returns the new image's index, 0 for the first.
        ASSERT_EQ(list.Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
    }
    // Runs even when an assertion left the test early, so no drag carries over into the next test.
    void TearDown() override { CImageList::EndDrag(); }

    CImageList list;
    CBitmap bitmap;
};

TEST_F(ImageListDrag, ThePictureFollowsThePointsUntilTheDragEnds) {
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    // With no drag begun there is nothing to move.
    EXPECT_FALSE(CImageList::DragMove(CPoint(1, 1)));
    ASSERT_TRUE(list.BeginDrag(0, CPoint(7, 5)));
    EXPECT_TRUE(CImageList::DragEnter(nullptr, CPoint(100, 80)));
    POINT at{}, hotspot{};
    // The point read back is the one passed in, not shifted by the hot spot.
    EXPECT_EQ(ImageList_GetDragImage(&at, &hotspot), list.GetSafeHandle());
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 80);
    EXPECT_EQ(hotspot.x, 7);
    EXPECT_EQ(hotspot.y, 5);
    EXPECT_TRUE(CImageList::DragMove(CPoint(250, 140)));
    // Either point may be left out by passing null.
    ImageList_GetDragImage(&at, nullptr);
    EXPECT_EQ(at.x, 250);
    EXPECT_EQ(at.y, 140);
    EXPECT_TRUE(CImageList::DragLeave(nullptr));
    CImageList::EndDrag();
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(CImageList::DragLeave(nullptr));
}

// The drag picture's window when it is shown, else null.
QWidget* ShownDragPicture() {
    // Recognises the picture by its traits: a visible top-level label that lets the mouse through.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QLabel*>(top) != nullptr && top->testAttribute(Qt::WA_TransparentForMouseEvents) &&
            top->isVisible())
            return top;
    return nullptr;
}

TEST_F(ImageListDrag, ThePictureHidesAndShowsAgainWhereTheDragHasGoneMeanwhile) {
    EXPECT_FALSE(CImageList::DragShowNolock(FALSE));
    ASSERT_TRUE(list.BeginDrag(0, CPoint(7, 5)));
    ASSERT_TRUE(CImageList::DragEnter(nullptr, CPoint(100, 80)));
    ASSERT_NE(ShownDragPicture(), nullptr);
    EXPECT_TRUE(CImageList::DragShowNolock(FALSE));
    EXPECT_EQ(ShownDragPicture(), nullptr);
    // Moving a hidden picture succeeds and records the point, but must not bring it back.
    EXPECT_TRUE(CImageList::DragMove(CPoint(250, 140)));
    EXPECT_EQ(ShownDragPicture(), nullptr);
    EXPECT_TRUE(CImageList::DragShowNolock(TRUE));
    QWidget* picture = ShownDragPicture();
    ASSERT_NE(picture, nullptr);
    // The hot spot stays under the pointer, so the window's corner is at 250 - 7 = 243 and 140 - 5
    // = 135.
    EXPECT_EQ(picture->pos(), QPoint(243, 135));
    EXPECT_TRUE(CImageList::DragLeave(nullptr));
    EXPECT_EQ(ShownDragPicture(), nullptr);
    CImageList::EndDrag();
    EXPECT_FALSE(CImageList::DragShowNolock(TRUE));
    EXPECT_EQ(ShownDragPicture(), nullptr);
}

TEST_F(ImageListDrag, AnImageThatDoesNotExistStartsNoDrag) {
    // The list holds index 0 only.
    EXPECT_FALSE(list.BeginDrag(3, CPoint(0, 0)));
    EXPECT_FALSE(ImageList_BeginDrag(nullptr, 0, 0, 0));
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(CImageList::DragEnter(nullptr, CPoint(1, 1)));
}

TEST_F(ImageListDrag, TheDragPictureIsNotTheWindowUnderThePoint) {
    // Allocated with new because a frame window deletes itself once it is destroyed.
    auto* window = new CFrameWnd;
    ASSERT_TRUE(window->Create(nullptr, L"Under", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 220, 120)));
    platform::ui::PumpPending();
    // The frame may have a child at this point, so either one is accepted and kept for comparison.
    HWND const under = ::WindowFromPoint(POINT{60, 60});
    ASSERT_TRUE(under == window->GetSafeHwnd() || window->IsChild(CWnd::FromHandle(under)));
    ASSERT_TRUE(list.BeginDrag(0, CPoint(0, 0)));
    // With the hot spot at its corner, the picture covers 50 to 89 across and 50 to 79 down, so it
    // lies over (60, 60).
    ASSERT_TRUE(CImageList::DragEnter(nullptr, CPoint(50, 50)));
    // Gives the picture the chance to appear before the window under the point is asked for again.
    platform::ui::PumpPending();
    EXPECT_EQ(::WindowFromPoint(POINT{60, 60}), under);
    CImageList::EndDrag();
    window->DestroyWindow();
}

}  // namespace
