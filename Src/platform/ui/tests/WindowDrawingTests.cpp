// Drawing on windows (paint DC, client DC, double buffering into the backing image), image
// lists, icons and cursors.

#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Draws through paint, client and memory DCs, image lists and icons, then reads single pixels back
// to check what landed where. The window tests share a fixture whose window paints a blue square.
// After invalidating, they run the message loop for a bounded time, because the paint is handled
// there, and then read the window's backing image or a grab of its widget. The image list and icon
// tests need no window and read a memory DC instead. StartForTests comes before any window or
// drawing object is used.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Paints the same square each time and records the update area, so a test can tell whether a paint
// came and for which part.
class Painted : public CWnd {
public:
    void OnPaint() {
        CPaintDC dc(this);
        paintedArea = dc.m_ps.rcPaint;
        // Asks for the whole square whatever the update area is; the partial update test relies on
        // the paint DC clipping it.
        dc.FillSolidRect(0, 0, 40, 40, kBlue);
        ++paints;
    }
    int paints = 0;
    CRect paintedArea;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Painted, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF Backing(HWND hwnd, int x, int y) {
    const QImage* image = platform::ui::BackingImage(hwnd);
    // CLR_INVALID equals none of the colours compared here, so a missing image or an outside point
    // fails the check instead of being read.
    if (!image || !image->valid(x, y))
        return CLR_INVALID;
    // QRgb holds red in the high colour byte and COLORREF in the low one, so the channels are
    // repacked: blue 0xFF0000FF becomes 0x00FF0000. Alpha is dropped.
    const QRgb p = image->pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class WindowDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            wnd.CreateEx(0, nullptr, L"drawing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr, nullptr));
        // Lets the window's first paints pass, so that each test starts from a settled window.
        platform::ui::RunMessageLoop(50);
    }
    void TearDown() override { wnd.DestroyWindow(); }
    Painted wnd;
};

TEST_F(WindowDrawing, PaintDcDrawsIntoTheBackingImageWithinTheUpdateArea) {
    wnd.Invalidate(FALSE);
    const int before = wnd.paints;
    platform::ui::RunMessageLoop(100);
    EXPECT_GT(wnd.paints, before);
    EXPECT_EQ(Backing(wnd, 5, 5), kBlue);
    // A partial update paints only its area.
    CClientDC client(&wnd);
    // White over the whole square, so that any blue seen afterwards comes from the partial paint.
    client.FillSolidRect(0, 0, 40, 40, kWhite);
    const CRect part(0, 0, 10, 10);
    wnd.InvalidateRect(&part, FALSE);
    platform::ui::RunMessageLoop(100);
    EXPECT_EQ(wnd.paintedArea, part);
    // (5, 5) lies in the 10 by 10 update area and turns blue; (20, 20) lies in the square but
    // outside that area and keeps the white.
    EXPECT_EQ(Backing(wnd, 5, 5), kBlue);
    EXPECT_EQ(Backing(wnd, 20, 20), kWhite);
}

// A child that draws only a small square and erases its background as told.
class Sparse : public CWnd {
public:
    void OnPaint() {
        CPaintDC dc(this);
        // In the child's own coordinates: for a child placed at (20, 20) the red covers 50 to 59
        // in the parent both ways.
        dc.FillSolidRect(30, 30, 10, 10, kRed);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Sparse, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(WindowDrawing, ATransparentChildShowsItsParentWhereItDoesNotDraw) {
    CClientDC dc(&wnd);
    dc.FillSolidRect(0, 0, 200, 150, kWhite);
    dc.FillSolidRect(0, 0, 40, 40, kBlue);
    // Both children lie over the blue square's corner and the white around it.
    Sparse clear, opaque;
    ASSERT_TRUE(
        clear.CreateEx(WS_EX_TRANSPARENT, nullptr, L"clear", WS_CHILD | WS_VISIBLE, CRect(20, 20, 70, 70), &wnd, 1));
    ASSERT_TRUE(opaque.CreateEx(0, nullptr, L"opaque", WS_CHILD | WS_VISIBLE, CRect(100, 20, 150, 70), &wnd, 2));
    clear.Invalidate(TRUE);
    opaque.Invalidate(TRUE);
    platform::ui::RunMessageLoop(100);
    const QImage* backing = platform::ui::BackingImage(clear);
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(qAlpha(backing->pixel(2, 2)), 0) << "its backing starts clear and erasing keeps it so";
    EXPECT_EQ(qAlpha(backing->pixel(35, 35)), 255);
    QImage picture;
    // The grab puts parent and children together, which one window's backing image does not.
    // Widgets may only be used on the GUI thread, and the reads below need the picture filled when
    // this call returns.
    platform::ui::RunOnGuiThread([&] { picture = platform::ui::WidgetOf(wnd)->grab().toImage(); });
    auto at = [&](int x, int y) {
        const QRgb p = picture.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    // Parent (22, 22) is the child's (2, 2), where it draws nothing; the blue square reaches to
    // 39, so (45, 45) shows white.
    EXPECT_EQ(at(22, 22), kBlue) << "the parent's blue through the child";
    EXPECT_EQ(at(45, 45), kWhite);
    EXPECT_EQ(at(55, 55), kRed) << "what the child draws lies over it";
    // An ordinary child covers the parent with its background; where the parent had blue
    // the opaque child's own background shows.
    dc.FillSolidRect(100, 20, 20, 20, kBlue);
    opaque.Invalidate(TRUE);
    platform::ui::RunMessageLoop(100);
    platform::ui::RunOnGuiThread([&] { picture = platform::ui::WidgetOf(wnd)->grab().toImage(); });
    // (105, 25) is inside the parent's new blue and outside the child's red, so only the child's
    // background can hide the blue.
    EXPECT_NE(at(105, 25), kBlue);
    EXPECT_EQ(at(135, 55), kRed);
    // The children are locals that end before TearDown destroys their parent, so their windows are
    // destroyed here.
    clear.DestroyWindow();
    opaque.DestroyWindow();
}

TEST_F(WindowDrawing, MemDcDrawingLandsInTheWindowWhenItEnds) {
    CClientDC dc(&wnd);
    dc.FillSolidRect(0, 0, 200, 150, kWhite);
    {
        // The buffer is copied to the window by the destructor, so the inner block decides when
        // the drawing appears.
        CMemDC memDC(dc, &wnd);
        ASSERT_TRUE(memDC.IsMemDC());
        CDC& buffer = memDC.GetDC();
        EXPECT_NE(buffer.GetSafeHdc(), dc.GetSafeHdc());
        buffer.FillSolidRect(10, 10, 20, 20, kRed);
        EXPECT_EQ(Backing(wnd, 15, 15), kWhite);  // nothing shows before the copy
    }
    EXPECT_EQ(Backing(wnd, 15, 15), kRed);
    // (5, 5) was not drawn in the buffer, so the copy must leave such pixels as white as they
    // were.
    EXPECT_EQ(Backing(wnd, 5, 5), kWhite);
    // An area of the DC: drawing in its logical coordinates lands there, the rest stays.
    {
        CMemDC memDC(dc, CRect(50, 50, 80, 80));
        // Were the coordinates counted from the area's corner, the square would miss (55, 55).
        memDC.GetDC().FillSolidRect(50, 50, 10, 10, kBlue);
    }
    EXPECT_EQ(Backing(wnd, 55, 55), kBlue);
    EXPECT_EQ(Backing(wnd, 15, 15), kRed);
}

// The owner of an owner-drawn button, counting its draws.
class DrawingOwner : public CWnd {
public:
    // The button's parent gets the draw request, with a DC and a rectangle for the button. The
    // stock brush is not deleted.
    void OnDrawItem(int, LPDRAWITEMSTRUCT item) {
        ::FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ++draws;
    }
    int draws = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DrawingOwner, CWnd)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// A control repaints only when something it shows changed: drawing itself inside its paint
// event asked for the same paint again, without end.
TEST(WindowRepaint, AnOwnerDrawnControlIsDrawnThenRestsUntilItChanges) {
    platform::ui::StartForTests();
    DrawingOwner owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr, nullptr));
    CButton button;
    ASSERT_TRUE(button.Create(L"x", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(5, 5, 60, 30), &owner, 100));
    platform::ui::RunMessageLoop(100);
    const int settled = owner.draws;
    EXPECT_GE(settled, 1);
    // A control that asks for its own paint again would raise the count during this longer wait.
    platform::ui::RunMessageLoop(300);
    EXPECT_EQ(owner.draws, settled) << "drawn again with nothing changed";
    button.Invalidate();
    platform::ui::RunMessageLoop(100);
    EXPECT_GT(owner.draws, settled);
    const int changed = owner.draws;
    platform::ui::RunMessageLoop(200);
    EXPECT_EQ(owner.draws, changed);
    button.DestroyWindow();
    owner.DestroyWindow();
}

TEST(ImageLists, MaskedImagesDrawTransparentlyOrOverTheBackground) {
    platform::ui::StartForTests();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap strip;
    strip.CreateCompatibleBitmap(&dc, 32, 16);
    CBitmap* old = dc.SelectObject(&strip);
    // Two images: the first red with a magenta (mask colour) corner, the second blue.
    dc.FillSolidRect(0, 0, 16, 16, kRed);
    dc.FillSolidRect(0, 0, 4, 4, RGB(255, 0, 255));
    dc.FillSolidRect(16, 0, 16, 16, kBlue);
    // A bitmap must not be selected into a DC while an image list reads it.
    dc.SelectObject(old);

    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4));
    // The 32 pixel strip is split at the list's width of 16 into two images; Add returns the index
    // of the first.
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);

    CBitmap target;
    target.CreateCompatibleBitmap(&dc, 40, 20);
    dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 40, 20, kWhite);
    ASSERT_TRUE(list.Draw(&dc, 0, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);  // masked: the target shows through
    EXPECT_EQ(dc.GetPixel(8, 8), kRed);
    // Drawn at x 20, so target pixel (25, 5) is the image's (5, 5).
    list.Draw(&dc, 1, CPoint(20, 0), ILD_NORMAL);
    EXPECT_EQ(dc.GetPixel(25, 5), kBlue);

    // Returns the previous colour, CLR_NONE for a new list. With a colour set, ILD_NORMAL fills
    // the masked pixels with it, while ILD_TRANSPARENT still leaves them out.
    EXPECT_EQ(list.SetBkColor(RGB(0, 255, 0)), CLR_NONE);
    list.Draw(&dc, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 255, 0));
    // Clears the green, which would otherwise still be there after the transparent draw.
    dc.FillSolidRect(0, 0, 40, 20, kWhite);
    list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    list.Draw(&dc, 0, CPoint(0, 0), ILD_SELECTED);
    EXPECT_NE(dc.GetPixel(8, 8), kRed);  // blended with the highlight

    // With two images, index 2 is the first one past the end.
    EXPECT_FALSE(list.Draw(&dc, 2, CPoint(0, 0), ILD_NORMAL));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 1);
    // Locals are destroyed in reverse order, target before dc, so target is deselected first.
    dc.SelectObject(old);
}

TEST(ImageLists, IconsJoinAtTheListSize) {
    platform::ui::StartForTests();
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1));
    HICON icon = LoadIcon(nullptr, IDI_WARNING);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_WARNING), icon);  // system icons are shared
    EXPECT_EQ(list.Add(icon), 0);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    HICON extracted = list.ExtractIcon(0);
    ICONINFO info{};
    // GetIconInfo hands out new bitmaps that the caller deletes, apart from the icon itself.
    ASSERT_TRUE(GetIconInfo(extracted, &info));
    BITMAP bm{};
    GetObject(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(extracted));
    // The handle is already gone, so destroying it again reports failure.
    EXPECT_FALSE(DestroyIcon(extracted));
}

TEST(Icons, IconFromBitmapsDrawsWithItsMask) {
    platform::ui::StartForTests();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap colour, mask;
    colour.CreateCompatibleBitmap(&dc, 8, 8);
    mask.CreateCompatibleBitmap(&dc, 8, 8);
    CBitmap* old = dc.SelectObject(&colour);
    dc.FillSolidRect(0, 0, 8, 8, kRed);
    dc.SelectObject(&mask);
    // In an icon's mask black pixels are drawn and white ones let the target through.
    dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
    dc.FillSolidRect(0, 0, 8, 4, kWhite);  // upper half transparent
    dc.SelectObject(old);
    // CreateIconIndirect copies both bitmaps, so mask and colour keep their own. The hotspot zeros
    // do not matter for an icon.
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);

    CBitmap target;
    target.CreateCompatibleBitmap(&dc, 8, 8);
    dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 8, 8, kBlue);
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(dc.GetPixel(2, 1), kBlue);
    EXPECT_EQ(dc.GetPixel(2, 6), kRed);
    dc.SelectObject(old);
    DestroyIcon(icon);
}

TEST(Cursors, StandardCursorsAreSharedAndSetCursorReturnsThePrevious) {
    platform::ui::StartForTests();
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(wait, arrow);
    EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
    // The result is not checked, since the cursor before this depends on what ran earlier.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
    EXPECT_EQ(SetCursor(arrow), wait);
    EXPECT_TRUE(DestroyCursor(wait));  // shared cursors stay valid
    EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait);
}

}  // namespace
