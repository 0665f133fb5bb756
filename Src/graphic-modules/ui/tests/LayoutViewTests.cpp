// The layout view of a page in its frame: the mappings of fit, zoom and print scaling, the grid
// rounding, editing with the mouse (Ctrl drag, Shift mark, move/resize from the menu), the menu
// on empty page area, the changes of order, printing to PDF and picture export, checked with
// outside tools (pdfinfo, pdftoppm, xmllint, Python).

#include "graphic-modules/GBmp.h"
#include "graphic-modules/GFrame.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/PictureExport.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"

#include <QApplication>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the inline Python script prints for the argument.
std::string Python(char const* script, std::string const& argument) {
    // A script that ends with an error fails the calling test and shows its output, but the test
    // goes on with whatever text there is. Callers therefore check the text again when they parse
    // it.
    std::string output;
    EXPECT_EQ(platform::testing::RunPythonScript(script, {argument}, output), 0) << output;
    return output;
}

// Fixture for the view of a layout page. SetUp makes the main frame and collects message boxes,
// and Open loads a page with one red frame F and gives its view a known client size, so that pixel
// positions can be calculated. TearDown also resets the printer defaults, which are not part of
// the fixture and would otherwise carry over into the next test.
class LayoutView : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        // Made known as the application's main window before a page is opened. TearDown takes it
        // back before the window is destroyed.
        AfxSetMainWnd(main);
        mainHwnd = main->m_hWnd;
        // Boxes are answered with IDOK and collected. Several tests check that the list is still
        // empty, which means that no error was reported.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(previousBox);
        // A preview left open, for example by a test that stopped at a failed ASSERT, is closed
        // before the page whose view it shows.
        if (HWND preview = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(preview);
        // With an empty output the PDF writer is no longer the default printer, and the
        // orientation goes back to portrait. One of the tests relies on starting without a
        // printer.
        platform::ui::SetDefaultPrinterOutput(CString());
        platform::ui::SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
        if (page) {
            page->PreDestroy();
            page.reset();
        }
        AfxSetMainWnd(nullptr);
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
    }

    // A page of 10 x 10 cm with a frame F at (1, 1) of 3 x 2, the view keys and the client area
    // of its view.
    CLayoutView* Open(std::vector<std::string> keys, int clientWidth = 500, int clientHeight = 400) {
        // The frame's position, height and width come in this order: 1 1, then height 2, then
        // width 3. The keys of the test follow after these lines and usually begin with the
        // PageFormat.
        std::vector<std::string> lines{"Page.Modules: {", "\tCGFrame F F 12", "}", "F_CGRectangle: 1 1 2 3 0",
                                       "F_CGRectangle_RGB: 255 0 0"};
        lines.insert(lines.end(), keys.begin(), keys.end());
        seatest::WriteBytes(path, seatest::SeaText(lines));
        EXPECT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        page->ShowView();
        auto* view = dynamic_cast<CLayoutView*>(page->View());
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        // The frame's size for the wanted client area of its view.
        CWnd* frame = view->GetParentFrame();
        // The size of the window is found in two steps. It is first given the wanted client size
        // and the client area is measured, then the missing part is added. If 500 leaves a client
        // width of 492, the second call uses 2 * 500 - 492 = 508.
        frame->MoveWindow(0, 0, clientWidth, clientHeight);
        // The new size has to be worked through before the client area is read, otherwise the old
        // one would be measured.
        platform::ui::PumpPending();
        CRect client;
        view->GetClientRect(&client);
        frame->MoveWindow(0, 0, 2 * clientWidth - client.Width(), 2 * clientHeight - client.Height());
        platform::ui::PumpPending();
        return view;
    }

    // Converts a point of the page, in hundredths of its unit, to pixels of the view. Device(view,
    // 100, 100) is the top left corner of the frame F at (1, 1).
    static CPoint Device(CLayoutView& view, int x, int y) { return view.PunktUmrechnen(CPoint(x, y), false); }

    // Gives the first module of the page, which is F as long as a test does not change the order.
    // It is null when the first module is not a frame.
    CGFrame* Frame() { return dynamic_cast<CGFrame*>(page->GraphSubModules().at(0)); }

    // A text box of 8 x 2 at (x, y) with 30 lines, three pages or more of them.
    CGTextBox* ThirtyLineBox(float x, float y) {
        // A box 2 high is far too small for 30 lines, so printing has to spread them over several
        // pages. Null is returned when the module could not be created.
        auto* box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
        if (box == nullptr)
            return nullptr;
        box->SetPos(x, y);
        box->SetSize(8, 2);
        CString text;
        // The separator is the two characters backslash and n, not a line break. The last line
        // goes without it, so no empty line follows.
        for (int i = 1; i <= 30; ++i)
            text += CString(std::to_wstring(i).c_str()) + (i < 30 ? L" Zeile\\n" : L" Zeile");
        box->SetTextStr(text);
        return box;
    }

    // Declared so that the page is destroyed before the sea, and the sea before the folder with
    // its file. path reads folder and has to follow it.
    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CString const path = CString((folder.Path() / "L1.sea").c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
    platform::MessageBoxHook previousBox;
    std::vector<CString> boxes;
};

TEST_F(LayoutView, ZoomZeroFitsThePageWithTheExtraMarginKeepingItsAspect) {
    CLayoutView* view = Open({"PageFormat: 10 20 0 0 100", "Zoom: 0", "Druckrand: 10 6"});
    ASSERT_NE(view, nullptr);
    CRect client;
    view->GetClientRect(&client);
    // The numbers below hold only for this client size, so the test stops here when the window
    // could not be given it.
    ASSERT_EQ(client.Size(), CSize(500, 400));
    EXPECT_TRUE(view->IsScaleToFit());
    // The page is twice as high as wide: the height fills the client less twice the margin.
    CPoint const topLeft = Device(*view, 0, 0);
    CPoint const bottomRight = Device(*view, 1000, 2000);
    // The page begins at the margin itself. The room left over beside it is not used to centre it.
    EXPECT_EQ(topLeft, CPoint(10, 6));
    // The height decides: 400 - 12 = 388 pixels. The width follows as half of that, 194, although
    // 480 would be available.
    EXPECT_NEAR(bottomRight.y - topLeft.y, 400 - 2 * 6, 1);
    EXPECT_NEAR(bottomRight.x - topLeft.x, (400 - 2 * 6) / 2, 1);
}

TEST_F(LayoutView, ZoomTwoHundredDoublesThePageAndItsScrollRange) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100", "Zoom: 100", "Druckrand: 4 4"});
    ASSERT_NE(view, nullptr);
    // Subtracting the converted origin removes the margin, so only the scale is compared.
    CPoint const at100 = Device(*view, 1000, 1000) - Device(*view, 0, 0);
    int mode = 0;
    CSize total100, pageStep, lineStep;
    view->GetDeviceScrollSizes(mode, total100, pageStep, lineStep);
    // 10 cm at 96 pixels per inch.
    EXPECT_NEAR(at100.x, 378, 1);
    EXPECT_NEAR(at100.y, 378, 1);
    // The scroll range is the page alone. The margin of 4 pixels is not part of it.
    EXPECT_EQ(total100, CSize(378, 378));
    EXPECT_EQ(Device(*view, 0, 0), CPoint(4, 4));

    // The temporary that holds the 200 lives until the end of this statement, long enough for the
    // call. The page then has to load its settings again and the view to be updated, as writing to
    // the sea alone changes neither.
    sea.Lookup(lookup::write, L"Zoom", L"%d", std::make_unique<int>(200).get());
    page->LoadSettings(&sea);
    view->UpdateView();
    CPoint const at200 = Device(*view, 1000, 1000) - Device(*view, 0, 0);
    CSize total200;
    view->GetDeviceScrollSizes(mode, total200, pageStep, lineStep);
    EXPECT_NEAR(at200.x, 2 * at100.x, 1);
    EXPECT_NEAR(at200.y, 2 * at100.y, 1);
    EXPECT_EQ(total200, CSize(756, 756));
    // A fifth of the total: 756 / 5 = 151.2, cut to 151.
    EXPECT_EQ(pageStep, CSize(151, 151));
}

// The logical value is in hundredths and is brought to the nearest multiple of the grid. With 0.5,
// 74 is 1.48 steps and gives 0.5, while 76 is 1.52 steps and gives 1.0. Negative values mirror
// this.
TEST_F(LayoutView, PointToLayoutUnitsRoundsHalfAwayFromZeroOnTheGrid) {
    struct Case {
        char const* grid;
        int logical;
        float expected;
    };
    // A grid of 0 (possible in a layout file) is taken as 0.01.
    Case const cases[] = {{"0.5", 74, 0.5F}, {"0.5", 76, 1.0F}, {"0.5", -74, -0.5F}, {"0.5", -76, -1.0F},
                          {"0.5", 0, 0.0F},  {"0.1", 16, 0.2F}, {"0", 74, 0.74F},    {"0", -3, -0.03F}};
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100"});
    ASSERT_NE(view, nullptr);
    for (Case const& c : cases) {
        // The grid width is stored as text, as it stands in a layout file, and takes effect when
        // the page loads its settings.
        sea.LookupSetString(L"Gitterweite", CString(c.grid).GetString());
        page->LoadSettings(&sea);
        EXPECT_NEAR(view->Point2cm(c.logical), c.expected, 1e-5) << c.grid << " " << c.logical;
        // A grid of 0 used as a divisor would give infinity or no number at all.
        EXPECT_TRUE(std::isfinite(view->Point2cm(c.logical)));
    }
}

TEST_F(LayoutView, PrintScalingHalvesThePageAndShiftsItByThirtyPercentOfTheFreedSpace) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100"});
    ASSERT_NE(view, nullptr);
    // With an output file set, the PDF writer acts as the default printer, so the printer context
    // created below exists on a machine without a printer too.
    platform::ui::SetDefaultPrinterOutput(CString((folder.Path() / "p.pdf").c_str()));
    // Stores the scaling, lets the view prepare a printer context as for a print job, and returns
    // where the page's corners (0, 0) and (1000, 1000) fall in printer dots. The printable size of
    // the paper comes back as well.
    auto mapped = [&](int scaling, CPoint& origin, CPoint& corner, CSize& paper) {
        sea.Lookup(lookup::write, L"PageFormat", L"%f %f %d %d %d", std::make_unique<float>(10.0F).get(),
                   std::make_unique<float>(10.0F).get(), std::make_unique<int>(0).get(), std::make_unique<int>(0).get(),
                   std::make_unique<int>(scaling).get());
        page->LoadSettings(&sea);
        CDC dc;
        ASSERT_TRUE(dc.Attach(platform::ui::CreateDefaultPrinterDC(0)));
        paper = CSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        // Passing a print info makes the view use the mapping for printing instead of the one for
        // the screen.
        CPrintInfo info;
        view->OnPrepareDC(&dc, &info);
        origin = CPoint(0, 0);
        corner = CPoint(1000, 1000);
        dc.LPtoDP(&origin);
        dc.LPtoDP(&corner);
        ::DeleteDC(dc.Detach());
    };
    CPoint origin100, corner100, origin50, corner50, originBad, cornerBad;
    CSize paper;
    mapped(100, origin100, corner100, paper);
    EXPECT_EQ(origin100, CPoint(0, 0));
    // 10 cm at the PDF writer's 600 dots per inch.
    EXPECT_NEAR(corner100.x, 2362, 2);
    EXPECT_NEAR(corner100.y, 2362, 2);
    mapped(50, origin50, corner50, paper);
    // The extent is measured from the shifted origin, so the shift does not disturb the comparison
    // of the sizes.
    EXPECT_NEAR(corner50.x - origin50.x, corner100.x / 2, 2);
    EXPECT_NEAR(corner50.y - origin50.y, corner100.y / 2, 2);
    // Right and down by 30 % of the half of the paper that is freed.
    EXPECT_NEAR(origin50.x, paper.cx * 0.5 * 0.3, 2);
    EXPECT_NEAR(origin50.y, paper.cy * 0.5 * 0.3, 2);
    EXPECT_FLOAT_EQ(view->PrintScale(), 0.5F);
    // A scaling of 0 from a layout file would print nothing: the smallest of the spin is taken.
    mapped(0, originBad, cornerBad, paper);
    // 0 is raised to 5 %, so the page keeps a size above nothing.
    EXPECT_FLOAT_EQ(view->PrintScale(), 0.05F);
    EXPECT_GT(cornerBad.x - originBad.x, 0);
    EXPECT_GT(cornerBad.y - originBad.y, 0);
}

TEST_F(LayoutView, CtrlDragInEditModeMovesTheModuleSnappedToTheGrid) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100", "Gitterweite: 0.5", "EditMode: 1"});
    ASSERT_NE(view, nullptr);
    HWND const hwnd = view->m_hWnd;
    // (2, 2) lies inside the frame, which reaches from (1, 1) to (4, 3).
    CPoint const inside = Device(*view, 200, 200);
    // Ctrl held in edit mode shows the open hand; its release the cursor from before.
    HCURSOR const before = ::GetCursor();
    view->OnKeyDown(VK_CONTROL, 1, 0);
    EXPECT_EQ(::GetCursor(), orbelle_images::Cursor(orbelle_images::OpenHandCursor));
    view->OnKeyUp(VK_CONTROL, 1, 0);
    EXPECT_EQ(::GetCursor(), before);
    // 49 pixels are 1.3 cm: snapped to 1.5. The closed hand drags.
    platform::ui::SendButtonDown(hwnd, inside.x, inside.y, {VK_CONTROL});
    // An intermediate move, so that the cursor can be checked while the button is still down. It
    // leaves no trace in the result, which depends on the last position.
    platform::ui::SendDragMove(hwnd, inside.x + 20, inside.y + 10, {VK_CONTROL});
    EXPECT_EQ(::GetCursor(), orbelle_images::Cursor(orbelle_images::GrabbingHandCursor));
    platform::ui::SendDragMove(hwnd, inside.x + 49, inside.y + 19, {VK_CONTROL});
    platform::ui::SendButtonUp(hwnd, inside.x + 49, inside.y + 19, {VK_CONTROL});
    platform::ui::PumpPending();
    EXPECT_EQ(::GetCursor(), before);
    CGFrame* frame = Frame();
    // 49 / 96 * 2.54 = 1.30 cm to the right, so the frame goes from 1.0 to 2.5. The 19 pixels down
    // are 0.50 cm and give 1.5. The size is untouched.
    EXPECT_FLOAT_EQ(frame->XPos(), 2.5F);
    EXPECT_FLOAT_EQ(frame->YPos(), 1.5F);
    EXPECT_FLOAT_EQ(frame->Width(), 3.0F);
    EXPECT_FLOAT_EQ(frame->Height(), 2.0F);
    EXPECT_EQ(view->MarkedModule(), nullptr);

    // Outside edit mode the same drag moves nothing.
    page->SetEditMode(0);
    // The frame now covers 2.5 to 5.5 across and 1.5 to 3.5 down, so this point is inside it
    // again. Only the edit mode can be the reason that nothing moves.
    CPoint const again = Device(*view, 300, 200);
    platform::ui::SendButtonDown(hwnd, again.x, again.y, {VK_CONTROL});
    platform::ui::SendDragMove(hwnd, again.x + 49, again.y, {VK_CONTROL});
    platform::ui::SendButtonUp(hwnd, again.x + 49, again.y, {VK_CONTROL});
    platform::ui::PumpPending();
    EXPECT_FLOAT_EQ(frame->XPos(), 2.5F);
}

// The mark lasts from the button press to its release. While it lasts, the tracker covers the
// module's rectangle exactly and is drawn hatched.
TEST_F(LayoutView, ShiftMarksWhileTheButtonIsDownAndTheReleaseTakesTheMarkOff) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100", "EditMode: 1"});
    ASSERT_NE(view, nullptr);
    CPoint const inside = Device(*view, 200, 200);
    platform::ui::SendButtonDown(view->m_hWnd, inside.x, inside.y, {VK_SHIFT});
    platform::ui::PumpPending();
    EXPECT_EQ(view->MarkedModule(), Frame());
    // The corners of F, (1, 1) and (4, 3), in pixels.
    CRect const expected(Device(*view, 100, 100), Device(*view, 400, 300));
    EXPECT_EQ(view->TrackerRect(), expected);
    EXPECT_EQ(view->TrackerStyleOf(), CLayoutView::Hatched);
    platform::ui::SendButtonUp(view->m_hWnd, inside.x, inside.y, {VK_SHIFT});
    platform::ui::PumpPending();
    EXPECT_EQ(view->MarkedModule(), nullptr);
    // A click on empty page area marks nothing.
    CPoint const empty = Device(*view, 800, 800);
    platform::ui::SendClickWithKeys(view->m_hWnd, empty.x, empty.y, {VK_SHIFT});
    EXPECT_EQ(view->MarkedModule(), nullptr);
}

TEST_F(LayoutView, TheThreeHandsAreCursorsOfTheLibraryWithTheirHotSpots) {
    struct Case {
        unsigned int id;
        DWORD x, y;
    };
    for (Case const c :
         {Case{orbelle_images::GrabbingHandCursor, 15, 14}, Case{orbelle_images::GrippingHandCursor, 7, 7},
          Case{orbelle_images::OpenHandCursor, 15, 14}}) {
        HCURSOR const cursor = orbelle_images::Cursor(c.id);
        ASSERT_NE(cursor, nullptr) << c.id;
        // Asking twice must give the same handle. Other tests compare the current cursor with the
        // result of this function, which works only on that condition.
        EXPECT_EQ(orbelle_images::Cursor(c.id), cursor);
        // The cursor can also be loaded straight from the library's resources by the same number.
        EXPECT_NE(::LoadCursor(OrbelleUiDLL.hModule, MAKEINTRESOURCE(c.id)), nullptr) << c.id;
        ICONINFO info{};
        // GetIconInfo hands out two new bitmaps that belong to the caller, which is why both are
        // deleted at the end of the loop.
        ASSERT_TRUE(::GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, c.x) << c.id;
        EXPECT_EQ(info.yHotspot, c.y) << c.id;
        BITMAP mask{};
        ASSERT_NE(::GetObject(info.hbmMask, sizeof(mask), &mask), 0);
        // A mask as high as the cursor goes with a separate colour bitmap. For a black and white
        // cursor the mask would hold two images and be twice as high.
        EXPECT_EQ(mask.bmWidth, 32);
        EXPECT_EQ(mask.bmHeight, 32);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
}

TEST_F(LayoutView, MoveResizeFromTheMenuResizesByTheHandleSnappedToTheGrid) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100", "Gitterweite: 0.5", "EditMode: 1"});
    ASSERT_NE(view, nullptr);
    HWND const hwnd = view->m_hWnd;
    CPoint const inside = Device(*view, 200, 200);
    bool chosen = false;
    // The reaction is set up before the click, since it has to act while the menu is open.
    platform::ui::WhenPopupMenuOpens(
        [&] { chosen = platform::ui::ChooseFromOpenPopupMenu(CLayoutView::IdMoveResize); });
    platform::ui::SendRightClick(hwnd, inside.x, inside.y);
    platform::ui::PumpPending();
    ASSERT_TRUE(chosen);
    // Here the mark stays after the menu has closed, with handles outside the rectangle, so that
    // the next drag can take hold of one.
    ASSERT_EQ(view->MarkedModule(), Frame());
    EXPECT_EQ(view->TrackerStyleOf(), CLayoutView::ResizeOutside);
    // The bottom-right handle lies just outside the corner; 38 pixels are 1.0 cm.
    CPoint const corner = view->TrackerRect().BottomRight();
    platform::ui::SendButtonDown(hwnd, corner.x + 3, corner.y + 3);
    platform::ui::SendDragMove(hwnd, corner.x + 20, corner.y + 10);
    // Dragging a handle shows another hand than moving the module.
    EXPECT_EQ(::GetCursor(), orbelle_images::Cursor(orbelle_images::GrippingHandCursor));
    platform::ui::SendDragMove(hwnd, corner.x + 41, corner.y + 3);
    platform::ui::SendButtonUp(hwnd, corner.x + 41, corner.y + 3);
    platform::ui::PumpPending();
    CGFrame* frame = Frame();
    EXPECT_FLOAT_EQ(frame->XPos(), 1.0F);
    EXPECT_FLOAT_EQ(frame->YPos(), 1.0F);
    EXPECT_FLOAT_EQ(frame->Width(), 4.0F);
    EXPECT_FLOAT_EQ(frame->Height(), 2.0F);
    // The move is undone from the menu.
    platform::ui::WhenPopupMenuOpens([&] { chosen = platform::ui::ChooseFromOpenPopupMenu(CLayoutView::IdUndoMove); });
    platform::ui::SendRightClick(hwnd, inside.x, inside.y);
    platform::ui::PumpPending();
    EXPECT_TRUE(chosen);
    // Undoing brings the width back to 3.
    EXPECT_FLOAT_EQ(frame->Width(), 3.0F);
    std::filesystem::path const pictures = platform::testing::PictureFolder("orbelle");
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(platform::ui::RenderToPng(*view, (pictures / "layout-view.png").wstring().c_str()));
}

// There is no module under the pointer, so the entries that need one are grayed. IdSpecial is the
// exception, and it is the last case because choosing it switches the edit mode off, which would
// change the menu for the others.
TEST_F(LayoutView, TheMenuOnEmptyPageAreaOffersEditModeAndOnlyANewModule) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100", "EditMode: 1"});
    ASSERT_NE(view, nullptr);
    HWND const hwnd = view->m_hWnd;
    CPoint const empty = Device(*view, 800, 800);
    struct Case {
        UINT id;
        bool enabled;
    };
    Case const cases[] = {{CLayoutView::IdMoveResize, false}, {CLayoutView::IdCopyModule, false},
                          {CLayoutView::IdOrder, false},      {CLayoutView::IdDeleteModule, false},
                          {CLayoutView::IdUndoMove, false},   {CLayoutView::IdExportHtml, false},
                          {CLayoutView::IdAutoPrint, false},  {CLayoutView::IdSpecial, true}};
    for (Case const& c : cases) {
        // Each entry gets a menu of its own, because a choice closes the menu.
        bool chosen = false;
        platform::ui::WhenPopupMenuOpens([&] {
            chosen = platform::ui::ChooseFromOpenPopupMenu(c.id);
            // A grayed entry cannot be chosen: the menu is closed as by a click beside it.
            if (!chosen)
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
        });
        platform::ui::SendRightClick(hwnd, empty.x, empty.y);
        platform::ui::PumpPending();
        EXPECT_EQ(chosen, c.enabled) << c.id;
    }
    // "Special" on empty area is the edit mode, toggled.
    EXPECT_EQ(page->EditMode(), 0);
}

TEST_F(LayoutView, AModulesSpecialEntryShowsItsText) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100"});
    ASSERT_NE(view, nullptr);
    // Handled as a rectangle, because position, size, drawing and hit test are all that is needed
    // from the plot.
    auto* plot = dynamic_cast<CGRectangle*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    ASSERT_NE(plot, nullptr);
    plot->SetPos(5.0F, 5.0F);
    plot->SetSize(3.0F, 3.0F);
    // A grid knows its area once it is drawn.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 1000, 1000));
    CBitmap* old = dc.SelectObject(&bitmap);
    // The drawing goes to a bitmap that is not looked at. It serves only to let the plot work out
    // its area, without which the hit test below would not find it.
    plot->OnDraw(&dc);
    // The bitmap is taken out of the context before both are destroyed at the end of the test.
    dc.SelectObject(old);
    // The middle of the plot, which covers 5 to 8 in both directions. The right click goes to the
    // same point, 650 in hundredths.
    ASSERT_TRUE(plot->IsInside(6.5F, 6.5F));
    QStringList texts;
    // Collects the texts and closes the menu without choosing anything, so the test does not wait
    // for a user. If the entry is missing, the failure message lists what the menu offered.
    platform::ui::WhenPopupMenuOpens([&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                texts << action->text();
            menu->close();
        }
    });
    CPoint const inside = Device(*view, 650, 650);
    platform::ui::SendRightClick(view->m_hWnd, inside.x, inside.y);
    platform::ui::PumpPending();
    EXPECT_TRUE(texts.contains(QStringLiteral("Autoscale"))) << texts.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(LayoutView, TheFiveOrderOperationsAndTheRefusedChoices) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100"});
    ASSERT_NE(view, nullptr);
    CGraphMod* a = page->CreateSubModule(L"CGFrame", L"A", L"A", 12);
    CGraphMod* b = page->CreateSubModule(L"CGFrame", L"B", L"B", 12);
    // Taken once before the order changes. Frame() returns the first module of the page, which F
    // is not after the first operation.
    CGraphMod* f = Frame();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Joins the names of the direct children in the order in which they are drawn, so the last
    // letter is the module in front.
    auto names = [](CGraphMod* parent) {
        CString text;
        for (CGraphMod* sub : parent->GraphSubModules())
            text += sub->Name();
        return text;
    };
    ASSERT_EQ(names(page.get()), CString(L"FAB"));
    // Operation 4 moves the module to the end of the list, in front of the others, and 5 to the
    // start, behind them. Neither needs a second module.
    CLayoutView::ApplyOrder(4, f, nullptr);
    EXPECT_EQ(names(page.get()), CString(L"ABF"));
    CLayoutView::ApplyOrder(5, f, nullptr);
    EXPECT_EQ(names(page.get()), CString(L"FAB"));
    CLayoutView::ApplyOrder(2, f, a);  // in front of A: drawn after it
    EXPECT_EQ(names(page.get()), CString(L"AFB"));
    CLayoutView::ApplyOrder(3, b, a);  // behind A: drawn before it
    EXPECT_EQ(names(page.get()), CString(L"BAF"));
    // F leaves the page's list and becomes a child of A, so its container changes as well.
    // Repeating the operation must not add it a second time.
    CLayoutView::ApplyOrder(1, f, a);  // below A
    EXPECT_EQ(names(page.get()), CString(L"BA"));
    EXPECT_EQ(names(a), CString(L"F"));
    EXPECT_EQ(f->ContainerModule(), a);
    CLayoutView::ApplyOrder(1, f, a);  // already below A: nothing changes
    EXPECT_EQ(names(a), CString(L"F"));

    struct Refusal {
        int operation;
        CGraphMod* a;
        CGraphMod* b;
        bool refused;
    };
    // At this point the page holds B and A, and A holds F. Refused are a module placed relative to
    // itself, A placed below or next to its own child F, which would make a loop, and B placed
    // before or behind the page itself. B below the page is allowed. Operations 4 and 5 pass with
    // the same module twice, as they do not use the second.
    Refusal const refusals[] = {{1, a, a, true},          {2, a, a, true},           {3, a, a, true},
                                {1, a, f, true},          {2, a, f, true},           {2, b, page.get(), true},
                                {3, b, page.get(), true}, {1, b, page.get(), false}, {4, a, a, false},
                                {5, a, a, false},         {1, f, b, false},          {2, b, a, false}};
    for (Refusal const& r : refusals)
        EXPECT_EQ(CLayoutView::OrderRefused(r.operation, r.a, r.b, page.get()), r.refused)
            << r.operation << " " << r.a->Name().GetString() << " " << r.b->Name().GetString();
}

// The number of pages of a PDF file, by pdfinfo.
int PdfPages(fs::path const& pdf) {
    // Looks for the line that starts the page count and converts the number after it. stoi skips
    // the blanks in between. Without that line the result is -1, which no test expects.
    std::string const out = platform::testing::CommandOutput("pdfinfo '" + pdf.string() + "'");
    auto const at = out.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 6));
}

TEST_F(LayoutView, ThePrinterDefaultsTakeThePagesOrientationOnlyWhenThereIsAPrinter) {
    CLayoutView* view = Open({"PageFormat: 20 10 0 0 100"});
    ASSERT_NE(view, nullptr);
    // Set to a known value, so that the checks below show whether the view changed it.
    platform::ui::SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
    platform::ui::SetDefaultPrinterOutput(CString());
    // The first half needs a machine without a printer. Clearing the output only takes away the
    // PDF writer, so a real default printer makes this part impossible.
    if (platform::ui::DefaultPrinterQuality() > 0)
        GTEST_SKIP() << "this machine has a default printer";
    CPrintInfo info;
    info.m_bPreview = TRUE;
    // Preparing succeeds without a printer too. The orientation is left alone and the scale stays
    // at 1.
    EXPECT_TRUE(view->OnPreparePrinting(&info));
    EXPECT_EQ(platform::ui::DefaultPrinterOrientation(), DMORIENT_PORTRAIT);
    EXPECT_FLOAT_EQ(view->GdiPlusPageScale(), 1.0F);
    // The PDF writer is a default printer: the wide page makes the defaults landscape.
    platform::ui::SetDefaultPrinterOutput(CString((folder.Path() / "wide.pdf").c_str()));
    short const quality = platform::ui::DefaultPrinterQuality();
    // The quality is the divisor in the last check and has to be above 0.
    ASSERT_GT(quality, 0);
    CPrintInfo second;
    second.m_bPreview = TRUE;
    EXPECT_TRUE(view->OnPreparePrinting(&second));
    EXPECT_EQ(platform::ui::DefaultPrinterOrientation(), DMORIENT_LANDSCAPE);
    // With a quality of 600 dots per inch, for example, the scale would be 300 / 600 = 0.5.
    EXPECT_FLOAT_EQ(view->GdiPlusPageScale(), 300.0F / static_cast<float>(quality));
}

TEST_F(LayoutView, AMultiPagePageWithAThreePageTextBoxPrintsThreePages) {
    // The fourth number of the PageFormat switches printing on several pages on. It is 1 here and
    // set to 0 in the second half.
    CLayoutView* view = Open({"PageFormat: 10 10 0 1 100"});
    ASSERT_NE(view, nullptr);
    ASSERT_NE(ThirtyLineBox(1, 4), nullptr);
    // The box counts the lines it shows when it is drawn.
    orbelleuitest::RenderPage(*page, 378, 378, folder.Path(), "three.png");
    // Taken from the page after the drawing and compared with the PDF, so the test does not depend
    // on how many lines fit on a page, only on there being three pages or more.
    unsigned int const pages = page->PrintCountPagesAll();
    ASSERT_GE(pages, 3U);
    fs::path const pdf = folder.Path() / "three.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    view->DirektDrucken(1);
    EXPECT_EQ(PdfPages(pdf), static_cast<int>(pages));

    // Without multi-page printing the page prints once.
    sea.Lookup(lookup::write, L"PageFormat", L"%f %f %d %d %d", std::make_unique<float>(10.0F).get(),
               std::make_unique<float>(10.0F).get(), std::make_unique<int>(0).get(), std::make_unique<int>(0).get(),
               std::make_unique<int>(100).get());
    page->LoadSettings(&sea);
    // A second file, so that the count cannot come from the first job.
    fs::path const single = folder.Path() / "one.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(single.c_str()));
    view->DirektDrucken(1);
    EXPECT_EQ(PdfPages(single), 1);
}

// The bounding box of the red pixels of a PNG page, as fractions of the page.
char const kRedBox[] = R"(
import os, sys
sys.path.insert(0, os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'platform', 'ui', 'tests'))
import png_pixels
width, height, channels, rows = png_pixels.read_png(sys.argv[1])
xs, ys = [], []
for y in range(height):
    row = rows[y]
    for x in range(width):
        r, g, b = row[x * channels:x * channels + 3]
        if r > 200 and g < 80 and b < 80:
            xs.append(x); ys.append(y)
print('%.4f %.4f %.4f %.4f' % (min(xs) / width, min(ys) / height, (max(xs) + 1) / width, (max(ys) + 1) / height)
      if xs else 'none')
)";

TEST_F(LayoutView, APrintedPageShowsTheElementsWhereThePageHasThem) {
    CLayoutView* view = Open({"PageFormat: 21 29.7 0 0 100"});
    ASSERT_NE(view, nullptr);
    // Chosen as round fractions of the page: 2.1 of 21 is 10 %, 10.5 is 50 %, 2.97 of 29.7 is 10 %
    // and 5.94 is 20 %.
    Frame()->SetPos(2.1F, 2.97F);
    Frame()->SetSize(10.5F, 5.94F);
    // Filled with pure red, because the script looks for pixels with high red and low green and
    // blue.
    Frame()->SetTransparent(0);
    Frame()->SetColor(RGB(255, 0, 0));
    fs::path const pdf = folder.Path() / "a4.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    view->DirektDrucken(1);
    ASSERT_EQ(PdfPages(pdf), 1);
    std::string const stem = (folder.Path() / "a4").string();
    // Turns the PDF page into one PNG at 40 dots per inch. pdftoppm adds the ending to the stem
    // itself.
    platform::testing::CommandOutput("pdftoppm -r 40 -png -singlefile '" + pdf.string() + "' '" + stem + "'");
    // The page begins at the printable area's corner: the frame covers 10 % to 60 % of the
    // page's width and 10 % to 30 % of its height from there; a pixel of 40 dots per inch is
    // the tolerance.
    CDC printer;
    ASSERT_TRUE(printer.Attach(platform::ui::CreateDefaultPrinterDC(0)));
    double const paperWidth = printer.GetDeviceCaps(PHYSICALWIDTH);
    double const paperHeight = printer.GetDeviceCaps(PHYSICALHEIGHT);
    // The distance from the paper's edge to the printable area, as a fraction of the paper. The
    // picture shows the whole paper, so it has to be added to positions on the page.
    double const left = printer.GetDeviceCaps(PHYSICALOFFSETX) / paperWidth;
    double const top = printer.GetDeviceCaps(PHYSICALOFFSETY) / paperHeight;
    double const dpi = printer.GetDeviceCaps(LOGPIXELSX);
    ::DeleteDC(printer.Detach());
    // The page's size in printer dots as a fraction of the paper. At 600 dots per inch, for
    // example, 21 cm are about 4961 dots.
    double const pageWidth = 21 / 2.54 * dpi / paperWidth;
    double const pageHeight = 29.7 / 2.54 * dpi / paperHeight;
    std::string const box = Python(kRedBox, stem + ".png");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Without red pixels the script prints a word instead of four numbers. sscanf then reads
    // nothing and the test stops with that text.
    ASSERT_EQ(std::sscanf(box.c_str(), "%f %f %f %f", &x0, &y0, &x1, &y1), 4) << box;
    EXPECT_NEAR(x0, left + 0.10 * pageWidth, 0.01);
    EXPECT_NEAR(x1, left + 0.60 * pageWidth, 0.01);
    EXPECT_NEAR(y0, top + 0.10 * pageHeight, 0.01);
    EXPECT_NEAR(y1, top + 0.30 * pageHeight, 0.01);
    fs::copy_file(stem + ".png", platform::testing::PictureFolder("orbelle") / "printed-page.png",
                  fs::copy_options::overwrite_existing);
}

// The bounding boxes of the red and of the blue pixels of each PNG page, as fractions of the page.
char const kRedAndBlueBoxes[] = R"(
import os, sys
sys.path.insert(0, os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'platform', 'ui', 'tests'))
import png_pixels
for name in sys.argv[1].split(','):
    width, height, channels, rows = png_pixels.read_png(name)
    boxes = {'red': [], 'blue': []}
    for y in range(height):
        row = rows[y]
        for x in range(width):
            r, g, b = row[x * channels:x * channels + 3]
            if r > 200 and g < 80 and b < 80:
                boxes['red'].append((x, y))
            elif b > 200 and r < 80 and g < 80:
                boxes['blue'].append((x, y))
    for colour in ('red', 'blue'):
        points = boxes[colour]
        if not points:
            print('none')
            continue
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        print('%.4f %.4f %.4f %.4f' % (min(xs) / width, min(ys) / height, (max(xs) + 1) / width,
                                       (max(ys) + 1) / height))
)";

// The boxes of the script, four numbers a line.
std::vector<std::vector<double>> Boxes(std::string const& output) {
    // Keeps one entry per line. A line without numbers becomes an empty vector instead of being
    // dropped, so the position in the result still tells page and colour: two lines a page, red
    // before blue.
    std::vector<std::vector<double>> boxes;
    for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(output.substr(at, end - at).c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1) == 4)
            boxes.push_back({x0, y0, x1, y1});
        else
            boxes.push_back({});
    }
    return boxes;
}

// The preview of a page of several printer pages shows each on the printer's paper with the
// elements where the printed page has them: the red frame (drawn with GDI) and the blue picture
// (drawn with GDI+). A page rendered after another job of the view (here a print while the preview
// is open) is drawn for the preview as well.
TEST_F(LayoutView, ThePreviewShowsThePagesWhereThePrinterPutsTheElements) {
    CLayoutView* view = Open({"PageFormat: 21 29.7 0 1 100"});
    ASSERT_NE(view, nullptr);
    Frame()->SetPos(2.1F, 2.97F);
    Frame()->SetSize(10.5F, 5.94F);
    Frame()->SetTransparent(0);
    Frame()->SetColor(RGB(255, 0, 0));
    // 400 by 200 pixels has the same shape as the 4.2 by 2.1 given to the module below, so fitting
    // the picture does not change its size.
    QImage blue(400, 200, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    std::string const pictureFile = (folder.Path() / "blue.png").string();
    ASSERT_TRUE(blue.save(QString::fromStdString(pictureFile)));
    auto* picture = dynamic_cast<CGBmp*>(page->CreateSubModule(L"CGBmp", L"P", L"P", 12));
    ASSERT_NE(picture, nullptr);
    picture->SetFileName(CString(pictureFile.c_str()));
    // 12.6 of 21 is 60 % and 14.85 of 29.7 is 50 %, well away from the red frame.
    picture->SetPos(12.6F, 14.85F);
    picture->SetSize(4.2F, 2.1F);
    // Only there to make the job longer than one page. The frame and the picture appear on the
    // later pages as well.
    ASSERT_NE(ThirtyLineBox(2, 20), nullptr);
    // The first drawings count the box's lines and fit the picture's width.
    for (int i = 0; i < 2; ++i)
        orbelleuitest::RenderPage(*page, 400, 566, folder.Path(), "page.png");
    ASSERT_GE(page->PrintCountPagesAll(), 3U);

    fs::path const pdf = folder.Path() / "job.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    CWnd* preview = CWnd::FromHandle(platform::ui::PrintPreviewWindow());
    ASSERT_NE(preview, nullptr);
    // The view counts as previewing from here until another job runs in it.
    EXPECT_TRUE(view->Previewing());
    EXPECT_EQ(platform::ui::PrintPreviewPageCount(), static_cast<int>(page->PrintCountPagesAll()));
    EXPECT_FALSE(fs::exists(pdf)) << "the preview prints nothing";
    // Printing while the preview is open takes the view's preview state away. The pages shown
    // afterwards must still be drawn for the preview, which the rest of the test compares.
    view->DirektDrucken(1);
    EXPECT_FALSE(view->Previewing());
    ASSERT_TRUE(fs::exists(pdf));
    // The next pages are rendered now, after the print.
    preview->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    CRect client;
    preview->GetClientRect(&client);
    std::string const shown = (folder.Path() / "preview.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*preview, CString(shown.c_str())));
    fs::copy_file(shown, platform::testing::PictureFolder("orbelle") / "print-preview.png",
                  fs::copy_options::overwrite_existing);
    QImage const window(QString::fromStdString(shown));
    ASSERT_FALSE(window.isNull());
    // Two portrait pages side by side below the preview's button bar, 10 pixels apart and from
    // the edges: the job's second and third pages.
    CDC printer;
    ASSERT_TRUE(printer.Attach(platform::ui::CreateDefaultPrinterDC(DMORIENT_PORTRAIT)));
    double const paperAspect =
        static_cast<double>(printer.GetDeviceCaps(PHYSICALWIDTH)) / printer.GetDeviceCaps(PHYSICALHEIGHT);
    ::DeleteDC(printer.Detach());
    int const bar = platform::ui::PrintPreviewBarHeight();
    // The 20 are the 10 pixels above and below a page. The width follows from the shape of the
    // printer's paper.
    int const height = client.Height() - bar - 20;
    int const width = static_cast<int>(height * paperAspect);
    std::string pages;
    for (int i = 0; i < 2; ++i) {
        std::string const name = (folder.Path() / ("shown" + std::to_string(i) + ".png")).string();
        // The first page begins at x = 10, the second at 10 + width + 10. They are cut out of the
        // picture of the window without its bar, so that fractions of the page can be compared.
        ASSERT_TRUE(window.copy(10 + i * (width + 10), bar + 10, width, height).save(QString::fromStdString(name)));
        pages += (i ? "," : "") + name;
    }
    std::string const stem = (folder.Path() / "printed").string();
    // Only page 2 of the print is converted. It serves as the reference for both pages shown,
    // since frame and picture stand at the same place on them.
    platform::testing::CommandOutput("pdftoppm -r 40 -f 2 -l 2 -png -singlefile '" + pdf.string() + "' '" + stem + "'");
    pages += "," + stem + ".png";
    std::vector<std::vector<double>> const boxes = Boxes(Python(kRedAndBlueBoxes, pages));
    // Three pictures with two colours: 0 and 1 are the first page shown, 2 and 3 the second, 4 and
    // 5 the printed page.
    ASSERT_EQ(boxes.size(), 6U);
    for (size_t colour = 0; colour < 2; ++colour) {
        SCOPED_TRACE(colour == 0 ? "red" : "blue");
        std::vector<double> const& printed = boxes[4 + colour];
        ASSERT_EQ(printed.size(), 4U);
        for (size_t shownPage = 0; shownPage < 2; ++shownPage) {
            SCOPED_TRACE(shownPage);
            std::vector<double> const& onScreen = boxes[2 * shownPage + colour];
            ASSERT_EQ(onScreen.size(), 4U);
            // A pixel of the printed page at 40 dots per inch, and one of the preview's page.
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(onScreen[k], printed[k], 0.012) << k;
        }
    }
    // The picture stands where the page has it: from 60 % of the page's width and 50 % of its
    // height, beyond the printable area's corner.
    EXPECT_GT(boxes[1][0], 0.6);
    EXPECT_GT(boxes[1][1], 0.5);
    ::DestroyWindow(preview->m_hWnd);
}

// Checks an exported SVG picture: its description, and the margin square beside the elements.
char const kSvgWalk[] = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
ns = '{http://www.w3.org/2000/svg}'
desc = root.find(ns + 'desc')
print('desc=' + (desc.text if desc is not None and desc.text else ''))
# The margin square: a filled path of colour 0xFEFEFE, its first corner.
for g in root.iter(ns + 'g'):
    if (g.get('fill') or '').lower() == '#fefefe':
        for p in g.iter(ns + 'path'):
            x, y = p.get('d').split()[0][1:].split(',')
            print('square %s %s' % (x, y))
)";

TEST_F(LayoutView, AnElementExportsAsAnSvgPictureWithItsDescriptionAndMarginSquare) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100"});
    ASSERT_NE(view, nullptr);
    fs::path const svg = folder.Path() / "f.svg";
    // Format 0 writes SVG and 1 writes PNG, as the two export tests show. With a file name given,
    // no dialog is asked.
    Frame()->ExportAlsGrafikDatei(0, true, svg.wstring().c_str());
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(fs::exists(svg));
    // The error output is joined to the normal one, so the comparison fails on any message of the
    // checker and not only on its return code.
    EXPECT_EQ(platform::testing::CommandOutput("xmllint --noout '" + svg.string() + "' 2>&1; echo rc=$?"), "rc=0\n");
    std::string const walk = Python(kSvgWalk, svg.string());
    // The module's name and the page's name, separated by a slash.
    EXPECT_NE(walk.find("desc=F / L1"), std::string::npos) << walk;
    // 3 logical units beyond right + 10, bottom + 5 of the frame (400, 300), at 96 pixels per
    // inch.
    float x = 0, y = 0;
    auto const at = walk.find("square ");
    ASSERT_NE(at, std::string::npos) << walk;
    ASSERT_EQ(std::sscanf(walk.c_str() + at, "square %f %f", &x, &y), 2) << walk;
    // 254 page units are an inch, so 410 units are 410 * 96 / 254 = 155 pixels across and 305
    // units are 115 pixels down.
    EXPECT_NEAR(x, 410 * 96.0 / 254, 1.0);
    EXPECT_NEAR(y, 305 * 96.0 / 254, 1.0);
    fs::copy_file(svg, platform::testing::PictureFolder("orbelle") / "element-export.svg",
                  fs::copy_options::overwrite_existing);
}

// The picture's description fits 200 characters: the title (at most 199), a zero, the module
// name (at most 99, and only what still fits), two zeros.
TEST(PictureDescription, TitleAndNameFitTwoHundredCharacters) {
    // Lengths of the inputs, the length of the result with its zeros, and how many characters of
    // the name remain. A title of 150 leaves 200 - 150 - 1 - 2 = 47 for the name. A name of 150
    // after a short title is cut to 99.
    struct Row {
        int title, name;
        size_t size, nameKept;
    };
    Row const rows[] = {
        {10, 20, 10 + 1 + 20 + 2, 20},
        {10, 150, 10 + 1 + 99 + 2, 99},
        {150, 99, 200, 47},
        {197, 20, 200, 0},
        {198, 20, 201, 0},
        {250, 20, 202, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(::testing::Message() << "title " << row.title << ", name " << row.name);
        // Title and name consist of one letter each, so counting the n in the result gives the
        // part of the name that was kept.
        std::wstring const title(size_t(row.title), L't');
        std::wstring const name(size_t(row.name), L'n');
        std::wstring const text = orbelle::PictureDescription(CString(title.c_str()), CString(name.c_str()));
        // The result is a string that contains zeros, and its size counts them. Reading it as a
        // terminated string would end after the title.
        EXPECT_EQ(text.size(), row.size);
        EXPECT_EQ(size_t(std::count(text.begin(), text.end(), L'n')), row.nameKept);
        EXPECT_EQ(text.substr(text.size() - 2), std::wstring(2, L'\0'));
    }
}

TEST_F(LayoutView, APngExportIsSizedByTheBoundingBox) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100"});
    ASSERT_NE(view, nullptr);
    fs::path const png = folder.Path() / "f.png";
    // Same call as for the SVG picture, with the format changed to 1.
    Frame()->ExportAlsGrafikDatei(1, true, png.wstring().c_str());
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(fs::exists(png));
    // Reads width and height from the header of the file, two big-endian numbers from byte 16,
    // after checking the signature.
    std::string const size = Python(R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
print('%d %d' % struct.unpack('>II', data[16:24]))
)",
                                    png.string());
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &width, &height), 2) << size;
    // The frame of 3 x 2 cm and the margin square 10 + 3 and 5 + 3 units beyond it.
    EXPECT_NEAR(width, 313 * 96.0 / 254, 2);
    EXPECT_NEAR(height, 208 * 96.0 / 254, 2);
}

TEST_F(LayoutView, WithoutAPageWindowTheExportWarnsAndWritesNoFile) {
    // Does not use Open, because that shows the page. Here the page is created from its sea but
    // ShowView is left out, so there is no view to export from.
    seatest::WriteBytes(path, seatest::SeaText({"PageFormat: 10 10 0 0 100", "Page.Modules: {", "\tCGFrame F F 12", "}",
                                                "F_CGRectangle: 1 1 2 3 0"}));
    ASSERT_TRUE(sea.Create(path));
    page = std::make_unique<CLayoutViewContainer>();
    page->TheSea(&sea);
    page->TheProjectSea(&sea);
    page->Create(L"L1", nullptr);
    fs::path const svg = folder.Path() / "none.svg";
    // Both formats have to fail in the same way: one message and no file.
    for (int format : {0, 1}) {
        boxes.clear();
        Frame()->ExportAlsGrafikDatei(format, true, svg.wstring().c_str());
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0], CString(L"An error occured while creating Windows Metafile."));
        EXPECT_FALSE(fs::exists(svg));
    }
}

TEST_F(LayoutView, ShiftRightClickCopiesThePictureOfTheModuleWithoutAMenu) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100", "GraphicsExportFormat: 1"});
    ASSERT_NE(view, nullptr);
    // The clipboard is emptied first, so that a PNG found in it afterwards was put there by the
    // click.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    // Registering the same name again gives the same number, so this is the format under which the
    // exporting code offers its picture.
    UINT const pngFormat = ::RegisterClipboardFormatW(L"PNG");
    CPoint const inside = Device(*view, 200, 200);
    platform::ui::SendRightClickWithKeys(view->m_hWnd, inside.x, inside.y, {VK_SHIFT});
    platform::ui::PumpPending();
    EXPECT_TRUE(::IsClipboardFormatAvailable(pngFormat));
    // Unlike the mark made with Shift and the left button, this one is still there after the
    // click.
    EXPECT_EQ(view->MarkedModule(), Frame());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace

namespace {

TEST_F(LayoutView, WithoutANameTheSaveDialogAsksAndItsFolderIsRemembered) {
    CLayoutView* view = Open({"PageFormat: 10 10 0 0 100", "WmfExportDirectory: \"/nowhere/pics\""});
    ASSERT_NE(view, nullptr);
    fs::path const pictures = folder.Path() / "pics";
    fs::create_directories(pictures);
    std::vector<platform::SaveFileRequest> requests;
    // What the hook answers for the dialog. The lambda reads it by reference, so emptying it later
    // turns the next dialog into a cancelled one.
    CString answer = CString((pictures / "frame.svg").c_str());
    platform::SaveFileHook const previous =
        platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& chosen) {
            // The request is recorded before the answer is looked at, so a cancelled dialog can be
            // checked too.
            requests.push_back(request);
            if (answer.IsEmpty())
                return false;
            chosen = answer;
            return true;
        });
    // A null name makes the export ask. The dialog is offered the module's name with the ending of
    // the format and the stored folder, although that folder differs from the one chosen in the
    // end.
    Frame()->ExportAlsGrafikDatei(0, true, nullptr);
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].fileName, CString(L"F.svg"));
    EXPECT_EQ(requests[0].title, CString(L"Save graphics as..."));
    EXPECT_EQ(requests[0].initialFolder, CString(L"/nowhere/pics"));
    EXPECT_TRUE(fs::exists(pictures / "frame.svg"));
    // The folder of the chosen file replaces the stored one.
    EXPECT_EQ(sea.LookupGetString(L"WmfExportDirectory", 0, L""), CString(pictures.c_str()));

    // The layout page as PNG: its user-interface name proposed (a layout page is no plain
    // output window); a cancelled dialog ends silently.
    answer.Empty();
    // An empty name asks as well, just like null.
    page->ExportAlsGrafikDatei(1, true, L"");
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].fileName, CString(L"L1.png"));
    EXPECT_TRUE(boxes.empty());
    // Cancelling leaves the remembered folder as it was after the first export.
    EXPECT_EQ(sea.LookupGetString(L"WmfExportDirectory", 0, L""), CString(pictures.c_str()));
    // The hook refers to local variables of this test and has to be replaced before they go.
    platform::SetSaveFileHook(previous);
}

}  // namespace
