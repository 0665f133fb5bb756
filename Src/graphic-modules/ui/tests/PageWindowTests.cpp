// A layout page's own window in the main frame: opened with the layout view of the page, drawn by
// the page's modules, redrawn through the page's invalidations, and remembered as closed; its
// frame minimised, maximised and with the wait cursor, the view updated, printed (also through
// "PrintLayoutView") and fed mouse movements from elsewhere, and the check mark of its command.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/LayoutView.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "module-framework/CommandDispatcher.h"
#include "SeaTestSupport.h"

#include "platform/ui/Frame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Gives each test the page L1, still closed, on a sea file of its own, with a visible main frame
// to open it in. The page is 10 x 10 units and holds one module, the red frame F from (0, 0) to
// (5, 5); the pixel and pointer tests count on this geometry.
class PageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(main);
        mainHwnd = main->m_hWnd;
        // The file has to be complete before the sea is created on it. Page.Modules names the
        // class and the name of the module, and the entries that start with F_ give its rectangle
        // and its colour.
        seatest::WriteBytes(path, seatest::SeaText({"PageFormat: 10 10 0 0 100", "Page.Modules: {", "\tCGFrame F F 12",
                                                    "}", "F_CGRectangle: 0 0 5 5 0", "F_CGRectangle_RGB: 255 0 0"}));
        ASSERT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
    }
    void TearDown() override {
        // Two tests direct the printer to a file in their own folder; this ends while that folder
        // still exists.
        platform::ui::SetDefaultPrinterOutput(CString());
        // The page goes before the main frame, because its window lives inside that frame, and
        // before the sea, whose address it was given.
        page->PreDestroy();
        page.reset();
        AfxSetMainWnd(nullptr);
        // The frame's window may be gone already, and it must not be destroyed twice.
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
    }

    seatest::ScopedSeas seas;
    // Members are built in this order and destroyed in reverse: `path` is made from `folder`, and
    // `sea` works on a file in it, so the folder comes before both.
    seatest::TempFolder folder;
    CString const path = CString((folder.Path() / "L1.sea").c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
};

TEST_F(PageWindow, OpensWithTheLayoutViewOfThePageAndIsRememberedAsClosed) {
    seatest::ReportRecorder reports;
    page->ShowView();
    ASSERT_TRUE(page->IsOpen());
    auto* view = dynamic_cast<CLayoutView*>(page->View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Container(), page.get());
    EXPECT_EQ(page->PageWindow(), view);
    // The open view is the page's one output window; after closing, the list has to be empty
    // again.
    EXPECT_EQ(page->OutputWindows(), std::vector<CWnd*>{view});
    EXPECT_TRUE(reports.Containing(L"needs the window library").empty());
    view->GetParentFrame()->MoveWindow(0, 0, 300, 300);
    platform::ui::PumpPending();
    // The invalidation reaches the window by way of the page; the red checked below must still be
    // there after the repaint.
    page->GraphSubModules()[0]->Invalidate(1);
    platform::ui::PumpPending();
    std::filesystem::path const folderOfPictures = platform::testing::PictureFolder("orbelle");
    std::filesystem::create_directories(folderOfPictures);
    std::filesystem::path const picture = folderOfPictures / "page-window.png";
    // Makes the window paint itself, so that the pixels read through the client DC afterwards are
    // up to date.
    ASSERT_TRUE(platform::ui::RenderToPng(*view, picture.wstring().c_str()));
    CClientDC dc(view);
    CRect client;
    view->GetClientRect(&client);
    // The frame fills the top-left half of the page in both directions.
    int const side = std::min(client.Width(), client.Height());
    // At zoom 100 the page is about 378 pixels wide, so the frame ends near 189. With a client
    // side of 280 the two points are at 70, inside the frame, and at 210, outside it.
    EXPECT_EQ(dc.GetPixel(side / 4, side / 4), RGB(255, 0, 0));
    EXPECT_NE(dc.GetPixel(side * 3 / 4, side * 3 / 4), RGB(255, 0, 0));

    page->ShowView();  // open already: brought forward
    // The same pointer shows that no second view was made.
    EXPECT_EQ(page->View(), view);
    page->CloseView();
    platform::ui::PumpPending();
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(page->View(), nullptr);
    EXPECT_TRUE(page->OutputWindows().empty());
    // The default of -1 tells a missing entry from the stored 0, so this proves that closing wrote
    // the entry.
    EXPECT_EQ(sea.LookupGetInt(L"BeimStartOffen", 0, -1), 0);
}

TEST_F(PageWindow, TheFrameMinimisesMaximisesAndShowsTheWaitCursorWhileOpen) {
    // Without a window there is nothing to show the cursor on, and the result is 0.
    EXPECT_EQ(page->WaitCursor(1), 0);
    // Has no effect on a closed page, and none later either: the frame opened next must not be
    // minimised.
    page->MinimizeView();
    page->ShowView();
    ASSERT_NE(page->View(), nullptr);
    CFrameWnd* frame = page->View()->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsIconic());
    page->MinimizeView();
    // The frame's state is asked for after the pending messages, as the change may arrive through
    // them.
    platform::ui::PumpPending();
    EXPECT_TRUE(frame->IsIconic());
    page->MaximizeView();
    platform::ui::PumpPending();
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_TRUE(frame->IsZoomed());
    // Open again: a minimised frame is restored.
    page->MinimizeView();
    page->ShowView();
    platform::ui::PumpPending();
    EXPECT_FALSE(frame->IsIconic());

    // Kept to check that switching the wait cursor off brings back the same cursor and not just
    // some default.
    HCURSOR const before = ::GetCursor();
    EXPECT_EQ(page->WaitCursor(1), 1);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
    // Switching off returns 1 as well: the result says that the page is open, not whether the wait
    // cursor is on.
    EXPECT_EQ(page->WaitCursor(0), 1);
    EXPECT_EQ(::GetCursor(), before);
}

TEST_F(PageWindow, TheViewTakesANewZoomWhenUpdatedAndMouseMovementsFromElsewhere) {
    page->ShowView();
    CLayoutView* view = page->View();
    ASSERT_NE(view, nullptr);
    CSize const hundred = view->GetTotalSize();
    ASSERT_GT(hundred.cx, 0);
    page->SetZoom(200);
    page->UpdateView();
    // Twice the zoom doubles both directions exactly, for example 378 to 756 pixels.
    EXPECT_EQ(view->GetTotalSize(), CSize(2 * hundred.cx, 2 * hundred.cy));

    // The frame F covers (0, 0) to (5, 5): a point just inside its corner, in screen coordinates
    // (taken as a point of the view it would lie beside the frame).
    main->MoveWindow(200, 150, 900, 700);
    platform::ui::PumpPending();
    // The point is in hundredths of the page's units: 490 is 4.9, just short of the frame's edge
    // at 5. At zoom 200 this is about 370 pixels from the page's corner.
    CPoint const client = view->PunktUmrechnen(CPoint(490, 490), false);
    CPoint screen = client;
    view->ClientToScreen(&screen);
    // Makes sure that screen and client coordinates are far apart. Were they nearly equal, the
    // test would pass even if the page mixed them up.
    ASSERT_GT(screen.x, client.x + 100);
    ASSERT_GT(screen.y, client.y + 100);
    // Nothing is under the pointer yet, so the module found afterwards comes from the call in
    // between.
    EXPECT_EQ(view->ModuleUnderPointer(), nullptr);
    page->Mausbewegung(0, screen);
    EXPECT_EQ(view->ModuleUnderPointer(), page->GraphSubModules().at(0));
}

TEST_F(PageWindow, TheMenuCommandIsCheckedWhileThePageIsOpen) {
    CCmdUI closed;
    // Starts as checked, so that the 0 afterwards must have been written by the page.
    closed.m_nCheck = 1;
    page->OnUpdateUserIfCommand(0, &closed);
    EXPECT_EQ(closed.m_nCheck, 0);
    page->ShowView();
    CCmdUI open;
    page->OnUpdateUserIfCommand(0, &open);
    EXPECT_EQ(open.m_nCheck, 1);
    CCmdUI other;
    // Command 1 is not the one for the window. The unusual value 2 shows that the check mark is
    // not touched at all, neither set nor cleared.
    other.m_nCheck = 2;
    page->OnUpdateUserIfCommand(1, &other);
    EXPECT_EQ(other.m_nCheck, 2);
}

TEST_F(PageWindow, WithoutTheDialogThePagePrintsOnlyWithAutomaticPrinting) {
    page->ShowView();
    std::filesystem::path const pdf = folder.Path() / "direct.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    // Automatic printing has not been switched on, so a call without the dialog must leave no
    // file.
    page->DirektDrucken(false);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    page->AutoDrucken(1);
    page->DirektDrucken(false);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Without the removal, the file of the print before would satisfy the last check.
    std::filesystem::remove(pdf);
    // Off again, so that the argument true alone accounts for the second file.
    page->AutoDrucken(0);
    page->DirektDrucken(true);
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(PageWindow, PrintLayoutViewOpensAClosedPageForPrintingAndClosesItAgain) {
    CCommandDispatcher dispatcher;
    CModule presentation;
    // Connected before the page L2 is created below this module, which is how a command sent to
    // the dispatcher can reach the page. The fixture's L1 has no parent and is not part of this
    // tree.
    presentation.ConnectCommandDispatcher(&dispatcher);
    presentation.Create(L"Presentation", nullptr);
    auto* named = new CLayoutViewContainer;
    named->TheSea(&sea);
    named->TheProjectSea(&sea);
    named->Create(L"L2", &presentation);
    presentation.AddModule(named);

    std::filesystem::path const pdf = folder.Path() / "command.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    // The result is 0 for the unknown name as well as for the known one; whether the PDF exists is
    // what tells the two cases apart.
    EXPECT_EQ(dispatcher.ProcessCommand(L"PrintLayoutView", 0, nullptr, L"L1"), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(dispatcher.ProcessCommand(L"PrintLayoutView", 0, nullptr, L"L2"), 0);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Lets the window that was opened for printing finish closing before the page's state is
    // checked.
    platform::ui::PumpPending();
    EXPECT_FALSE(named->IsOpen());
    EXPECT_EQ(named->View(), nullptr);
    EXPECT_EQ(sea.LookupGetInt(L"BeimStartOffen", 0, -1), 0);
    // Done while the presentation, the dispatcher and the sea still exist.
    named->PreDestroy();
}

TEST_F(PageWindow, TheWindowAroundThePageShowsThePaperColour) {
    // Set while closed: the view takes it when the page opens.
    page->SetPaperColor(RGB(0, 255, 0));
    page->ShowView();
    CLayoutView* view = page->View();
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->MoveWindow(0, 0, 700, 600);
    platform::ui::PumpPending();
    CRect client;
    view->GetClientRect(&client);
    // The page is 10 cm wide at zoom 100: the right part of the window lies beside it.
    CSize const page100 = view->GetTotalSize();
    // The sampled point lies 10 pixels from the right edge. The window must be clearly wider than
    // the page, or the point would fall on the page and not on the area around it.
    ASSERT_GT(client.Width(), page100.cx + 20);
    CPoint const beside(client.right - 10, client.bottom / 2);
    // A picture of the window paints what is pending.
    std::filesystem::path const picture = folder.Path() / "paper.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*view, picture.wstring().c_str()));
    // Reads the window as it is at the time of the call, so the same DC serves for the second
    // colour too.
    CClientDC dc(view);
    EXPECT_EQ(dc.GetPixel(beside.x, beside.y), RGB(0, 255, 0));

    page->SetPaperColor(RGB(0, 0, 255));
    EXPECT_EQ(page->GetPaperColor(), RGB(0, 0, 255));
    // This time the view is open while the colour changes, so the setter itself must bring the new
    // colour to the window.
    platform::ui::PumpPending();
    ASSERT_TRUE(platform::ui::RenderToPng(*view, picture.wstring().c_str()));
    EXPECT_EQ(dc.GetPixel(beside.x, beside.y), RGB(0, 0, 255));
}

}  // namespace
