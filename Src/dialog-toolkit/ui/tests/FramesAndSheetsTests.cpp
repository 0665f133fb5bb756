// Stand-alone frames in the main program's frame and the modeless, resizable property sheet.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/FensterManager.h"
#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

// Drives stand-alone frames, the main window's stored position and modeless property sheets
// through window messages, and checks the windows and the stored settings that result. The frame
// tests share a main frame which the fixture makes the application's main window, because
// stand-alone frames are created as children of its multiple-document client. Positions pass from
// one window to the next through the preference sea, so tests that depend on them first delete the
// entries for their title. The sheet tests use pages with one anchored edit, whose size shows how
// far a resize of the sheet reached the page.
class TopView : public CView {
    DECLARE_DYNCREATE(TopView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(TopView, CView)

class BottomView : public CView {
    DECLARE_DYNCREATE(BottomView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(BottomView, CView)

namespace {

// Records what a frame reports to its user. The tests compare counts and not just flags, so a
// second report of the frame's end would show as 2.
class CountingUser : public CStandaloneFrameUser {
public:
    // Counts first and then calls the base class, whose own handling of the frame's end this
    // override would otherwise suppress.
    void BeiFrameAbleben() override {
        ++ends;
        CStandaloneFrameUser::BeiFrameAbleben();
    }
    void MenueKommando(int command) override { commands.push_back(command); }
    void MausLDoppelKlick(unsigned, CPoint point) override { leftClicks.push_back(point); }
    void MausRDoppelKlick(unsigned, CPoint point) override { rightClicks.push_back(point); }
    int ends = 0;
    std::vector<int> commands;
    std::vector<CPoint> leftClicks;
    std::vector<CPoint> rightClicks;
};

// Deletes the four entries kept for one window. The base must be given as the entries are named,
// with underscores for the spaces of the title: "Module_Tree_View" removes
// "Module_Tree_View-Fensterpos" and its three companions. The seas must have been started before.
void ForgetWindow(const wchar_t* base) {
    for (const wchar_t* suffix : {L"-IstOffen", L"-Gestalt", L"-Fensterpos", L"-FensterposMM"})
        CSeaBase::PreferenceSea()->Delete(CString(base) + suffix);
}

// A main frame with a multiple-document client, as the program has.
class MainFrameTest : public ::testing::Test {
protected:
    // The windowed layer and the seas come first, since the frame needs the one and the tests the
    // other. If the creation fails, mainHwnd stays null and TearDown, which gtest still runs,
    // finds no window to destroy.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(main);
        // Kept beside the pointer so that TearDown can ask whether the window still exists without
        // touching the frame object.
        mainHwnd = main->m_hWnd;
    }
    // The touch freeze is static and would outlive a test that stopped at a failed assertion while
    // it was on, so it is lifted here. The main window is unset before it is destroyed, so the
    // application does not go on pointing to it.
    void TearDown() override {
        CStandaloneFrameWnd::SetTouchFreeze(false);
        AfxSetMainWnd(nullptr);
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
    }
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
};

TEST_F(MainFrameTest, UserHearsOfCommandsClicksAndTheFrameEndOnceAndThePlaceIsStoredUnderTheTitle) {
    ForgetWindow(L"Module_Tree_View");
    CountingUser user;
    auto* frame = new CStandaloneFrameWnd;
    // Registered before the creation, so that the user is already known when the frame comes to
    // life or fails to.
    frame->BitteUmNachricht(&user);
    ASSERT_TRUE(frame->Erzeugen(L"Module Tree View", RUNTIME_CLASS(TopView)));
    // The frame object is not to be used once its window has closed, so the close and the check
    // after it work on this handle.
    const HWND frameHwnd = frame->m_hWnd;
    EXPECT_TRUE(user.FrameLebt());
    EXPECT_EQ(::GetParent(frameHwnd), main->m_hWndMDIClient) << "a child of the main frame's client";
    EXPECT_TRUE(frame->GetActiveView() && frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(TopView)));
    EXPECT_EQ(frame->FensterManager().WhoAmI(), CString(L"Module Tree View"));
    EXPECT_FALSE(frame->CanShowOnTaskBarTabs());
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Module Tree View")) << "no document name added";

    frame->EnableCloseButton(false);
    ASSERT_NE(frame->GetSystemMenu(FALSE), nullptr);
    EXPECT_TRUE(frame->GetSystemMenu(FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    frame->EnableCloseButton(true);
    EXPECT_FALSE(frame->GetSystemMenu(FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

    frame->MenueKommando(77);
    // The low word is x and the high word y: MAKELPARAM(12, 34) must reach the user as CPoint(12,
    // 34).
    frame->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(12, 34));
    frame->SendMessage(WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 6));
    EXPECT_EQ(user.commands, std::vector<int>{77});
    ASSERT_EQ(user.leftClicks.size(), 1u);
    EXPECT_EQ(user.leftClicks[0], CPoint(12, 34));
    ASSERT_EQ(user.rightClicks.size(), 1u);

    // As a child window the frame is placed relative to the client area of the main frame, which
    // is why the reopened frame is later compared in those coordinates.
    frame->MoveWindow(30, 40, 400, 300);
    ::SendMessage(frameHwnd, WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(frameHwnd));
    EXPECT_EQ(user.ends, 1);
    EXPECT_FALSE(user.FrameLebt());
    CResourceEntry* position = CSeaBase::PreferenceSea()->FindEntry(L"Module_Tree_View-Fensterpos");
    ASSERT_NE(position, nullptr) << "stored under the title with underscores";
    // The entry holds the top before the left: a frame moved to x 30, y 40 leaves 40 at index 0
    // and 30 at index 1.
    EXPECT_EQ(position->GetInt(0), 40);
    EXPECT_EQ(position->GetInt(1), 30);
    EXPECT_FALSE(CFensterManager::OpenInitially(L"Module Tree View")) << "closed while the program runs";

    // Opened again it comes back at the stored place.
    auto* again = new CStandaloneFrameWnd;
    ASSERT_TRUE(again->Erzeugen(L"Module Tree View", RUNTIME_CLASS(TopView)));
    CRect place;
    again->GetWindowRect(&place);
    ::ScreenToClient(main->m_hWndMDIClient, reinterpret_cast<POINT*>(&place));
    // ScreenToClient converted a single POINT, the top-left corner. The right and bottom edges are
    // still screen values and must not be compared.
    EXPECT_EQ(place.TopLeft(), CPoint(30, 40));
    again->DestroyWindow();
}

TEST_F(MainFrameTest, TheMainWindowComesBackAsItWasQuitMaximisedOrNotAndOnTheScreen) {
    // The expected place of the third case is worked out from the work area, so the test does not
    // depend on one screen size.
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    struct Case {
        const char* what;
        bool maximised;
        // The rectangle the window is quit at, and the normal rectangle expected after reading.
        // They differ only in the third case: with a work area ending at 1000 x 800, a 400 x 300
        // window placed at (900, 750) comes back at (600, 500), moved just far enough to fit and
        // with its size kept.
        CRect placed, back;
    } const cases[] = {
        {"normal", false, CRect(50, 60, 450, 360), CRect(50, 60, 450, 360)},
        {"maximised", true, CRect(70, 80, 470, 380), CRect(70, 80, 470, 380)},
        {"quit where this screen cannot hold it", false,
         CRect(area.right - 100, area.bottom - 50, area.right + 300, area.bottom + 250),
         CRect(area.right - 400, area.bottom - 300, area.right, area.bottom)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a case could read the place stored by the one before it.
        ForgetWindow(L"Test_main_window");
        {
            // This manager ends with the block, so the one made below can learn the place only
            // from the stored entries.
            CFensterManager manager(L"Test main window", CFensterManager::mainFrame);
            main->ShowWindow(SW_SHOWNORMAL);
            // Moved before it is maximised, so that this rectangle becomes the normal place which
            // the window returns to when restored.
            main->MoveWindow(c.placed);
            if (c.maximised)
                main->ShowWindow(SW_SHOWMAXIMIZED);
            platform::ui::PumpPending();
            ASSERT_EQ(main->IsZoomed() != FALSE, c.maximised);
            // The position is taken from the window first and then written. Saving alone would not
            // see the move above.
            manager.CalcMyPosition(main);
            manager.SaveMyPosition();
        }
        main->ShowWindow(SW_SHOWNORMAL);
        // A neutral place that no case expects, so a read that changed nothing would fail the
        // comparison below.
        main->MoveWindow(0, 0, 900, 700);
        platform::ui::PumpPending();
        CFensterManager manager(L"Test main window", CFensterManager::mainFrame);
        manager.ReadMyPosition(main);
        platform::ui::PumpPending();
        EXPECT_EQ(main->IsZoomed() != FALSE, c.maximised);
        // A maximised window would report its maximised rectangle. Restoring it brings out the
        // normal place, which has to survive in both states.
        main->ShowWindow(SW_SHOWNORMAL);
        platform::ui::PumpPending();
        CRect normal;
        main->GetWindowRect(&normal);
        EXPECT_EQ(normal, c.back) << "its normal place";
    }
    ForgetWindow(L"Test_main_window");
}

TEST_F(MainFrameTest, SplitFrameHasItsViewsRowByRowAndAnswersOnlyInsideTheGrid) {
    // Read row by row: in a grid of 2 rows and 1 column the first class fills pane (0, 0) and the
    // second pane (1, 0).
    CRuntimeClass* classes[] = {RUNTIME_CLASS(TopView), RUNTIME_CLASS(BottomView)};
    auto* frame = new CStandaloneFrameWnd;
    ASSERT_TRUE(frame->SplitFrameErzeugen(L"Split", 2, 1, classes));
    CView* top = frame->GetSplitPane(0, 0);
    CView* bottom = frame->GetSplitPane(1, 0);
    ASSERT_TRUE(top && top->IsKindOf(RUNTIME_CLASS(TopView)));
    ASSERT_TRUE(bottom && bottom->IsKindOf(RUNTIME_CLASS(BottomView)));
    CRect topRect;
    CRect bottomRect;
    top->GetWindowRect(&topRect);
    bottom->GetWindowRect(&bottomRect);
    EXPECT_LT(topRect.top, bottomRect.top) << "A on top, B below";
    // One past the last row, one past the last column and a negative row: each yields null, so
    // callers can probe for a pane without knowing the grid.
    EXPECT_EQ(frame->GetSplitPane(2, 0), nullptr);
    EXPECT_EQ(frame->GetSplitPane(0, 1), nullptr);
    EXPECT_EQ(frame->GetSplitPane(-1, 0), nullptr);
    EXPECT_TRUE(platform::ui::RenderToPng(*frame, facettatest::PicturePath("standalone-frame-split.png")));
    frame->DestroyWindow();

    auto* single = new CStandaloneFrameWnd;
    ASSERT_TRUE(single->Erzeugen(L"Single", RUNTIME_CLASS(TopView)));
    EXPECT_EQ(single->GetSplitPane(0, 0), nullptr) << "not split";
    single->DestroyWindow();
}

TEST_F(MainFrameTest, FailedCreationLeavesTheUserWithoutFrame) {
    CountingUser user;
    auto* frame = new CStandaloneFrameWnd;
    frame->BitteUmNachricht(&user);
    // CView itself cannot be made: no view, no frame.
    EXPECT_FALSE(frame->Erzeugen(L"No view", RUNTIME_CLASS(CView)));
    EXPECT_FALSE(user.FrameLebt());

    // A grid without rows, columns or view classes makes no frame.
    CRuntimeClass* classes[] = {RUNTIME_CLASS(TopView)};
    // Each entry breaks one condition only, so a failure points at the check concerned.
    const struct {
        int rows;
        int columns;
        CRuntimeClass* const* classes;
    } grids[] = {{0, 1, classes}, {1, 0, classes}, {-1, 1, classes}, {1, 1, nullptr}};
    for (const auto& grid : grids) {
        // A fresh user for each grid, so that its count starts at 0 and must be exactly 1 after
        // the refusal: a user hears of the end even of a frame that never came to be.
        CountingUser gridUser;
        auto* split = new CStandaloneFrameWnd;
        split->BitteUmNachricht(&gridUser);
        EXPECT_FALSE(split->SplitFrameErzeugen(L"No grid", grid.rows, grid.columns, grid.classes))
            << grid.rows << " x " << grid.columns;
        EXPECT_FALSE(gridUser.FrameLebt());
        EXPECT_EQ(gridUser.ends, 1);
    }

    // Takes away the parent that a frame looks for. The window itself still exists, and TearDown
    // destroys it through its handle.
    AfxSetMainWnd(nullptr);
    CountingUser orphan;
    auto* withoutMain = new CStandaloneFrameWnd;
    withoutMain->BitteUmNachricht(&orphan);
    EXPECT_FALSE(withoutMain->Erzeugen(L"No main frame", RUNTIME_CLASS(TopView)));
    EXPECT_FALSE(orphan.FrameLebt());
    EXPECT_EQ(orphan.ends, 1);
}

TEST_F(MainFrameTest, TouchFreezeKeepsTheRectangleAndRemovesTheBoxes) {
    auto* frame = new CStandaloneFrameWnd;
    ASSERT_TRUE(frame->Erzeugen(L"Frozen", RUNTIME_CLASS(TopView)));
    // Makes sure the box is there beforehand, otherwise its absence during the freeze would prove
    // nothing.
    ASSERT_TRUE(frame->GetStyle() & WS_MAXIMIZEBOX);
    // Switched through the window manager and observed on the frame class, which covers the link
    // between the two as well.
    CFensterManager::ActivateTouchFreeze(true);
    EXPECT_TRUE(CStandaloneFrameWnd::IsInTouchFreeze());
    EXPECT_FALSE(frame->GetStyle() & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    CRect current;
    frame->GetWindowRect(&current);
    // Both messages pass a pointer to the proposed rectangle, which the receiver may change in
    // place. The proposal is shifted by 50, 60 and widened by 30, and a frozen frame must write
    // its current rectangle back over it.
    for (UINT message : {WM_MOVING, WM_SIZING}) {
        CRect proposed = current;
        proposed.OffsetRect(50, 60);
        proposed.right += 30;
        frame->SendMessage(message, 8, reinterpret_cast<LPARAM>(&proposed));
        EXPECT_EQ(proposed, current) << message;
    }
    CFensterManager::ActivateTouchFreeze(false);
    EXPECT_TRUE(frame->GetStyle() & WS_MAXIMIZEBOX);
    CRect proposed = current;
    proposed.OffsetRect(50, 60);
    frame->SendMessage(WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_NE(proposed, current) << "thawed: the proposal stands";
    frame->DestroyWindow();
}

// ---- Property sheets ----

constexpr UINT kPageTemplate = 4711;
constexpr UINT kPageEdit = 1001;
// The edit leaves a margin of 5 on every side of the 160 x 90 page (5 + 150 + 5 and 5 + 80 + 5),
// so anchoring it to all edges makes it grow by exactly what the page grows.
const DialogTemplate kPage{
    WS_CHILD, 0,       0,       0, 160,
    90,       L"Page", nullptr, 0, {{WC_EDIT, kPageEdit, L"", WS_BORDER | WS_VISIBLE, 5, 5, 150, 80}}};
// Registered during static initialisation, so the template can be found by its number before a
// test makes a page.
const platform::ui::DialogTemplateRegistration g_page(kPageTemplate, kPage);

// A page whose edit follows all four edges and which can put off the end of its first activation.
class AnchoredPage : public CPropertyPage3d {
public:
    explicit AnchoredPage(const CString& title) : CPropertyPage3d(CDialog3d::NO_DLL, kPageTemplate, title) {}
    // The base class goes first, as the edit has to exist before it is given anchors.
    // D3dLayoutComplete closes the list of anchored children and so comes last.
    BOOL OnInitDialog() override {
        const BOOL result = CPropertyPage3d::OnInitDialog();
        D3dLayoutChild(kPageEdit, CEdges::TOP_LEFT_BOTTOM_RIGHT());
        D3dLayoutComplete();
        return result;
    }
    // The pending state is cleared by the base class, which is called only from activation number
    // clearAfter on. With clearAfter 2, the first activation counts 1 and stays pending, the
    // second counts 2 and clears it, and later ones no longer arrive here.
    int OnFirstSetActive() override {
        ++firstActivations;
        if (firstActivations >= clearAfter)
            return CPropertyPage3d::OnFirstSetActive();
        return TRUE;
    }
    CRect EditRect() const {
        CRect rect;
        ClientCoordinates(kPageEdit, rect);
        return rect;
    }
    int firstActivations = 0;
    int clearAfter = 1;
};

class PropertySheetTest : public ::testing::Test {
protected:
    // Sheets store their position under their title too, so a place left by an earlier test is
    // removed before each one.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        for (const wchar_t* name : {L"Settings", L"Empty_sheet"})
            ForgetWindow(name);
    }
};

TEST_F(PropertySheetTest, TheListOfASheetWithTheListLookGrowsInHeightOnly) {
    AnchoredPage first(L"First");
    AnchoredPage second(L"Second");
    CPropertySheet3d sheet(L"Settings");
    sheet.SetResizable(true);
    sheet.SetLook(CMFCPropertySheet::PropSheetLook_List, 120);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_EQ(sheet.DisplayDialog(nullptr), 1);
    CListBox* list = sheet.GetNavigationList();
    ASSERT_NE(list, nullptr);
    // Measured in the sheet's client coordinates, so that only a change inside the sheet counts,
    // not its place on the screen.
    const auto listRect = [&] {
        CRect rect;
        list->GetWindowRect(&rect);
        sheet.ScreenToClient(&rect);
        return rect;
    };
    const CRect listBefore = listRect();
    const CRect editBefore = first.EditRect();
    CRect before;
    sheet.GetWindowRect(&before);
    sheet.MoveWindow(before.left, before.top, before.Width() + 80, before.Height() + 50);
    platform::ui::PumpPending();
    const CRect listAfter = listRect();
    EXPECT_EQ(listAfter.TopLeft(), listBefore.TopLeft());
    EXPECT_EQ(listAfter.Width(), listBefore.Width());
    // The height takes the full 50 added to the sheet while the 80 of extra width all goes to the
    // page.
    EXPECT_EQ(listAfter.Height(), listBefore.Height() + 50);
    EXPECT_EQ(first.EditRect().Width(), editBefore.Width() + 80) << "the page takes the width";
    // The sheet and its pages are local objects, so the window is closed while they still exist.
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ResizedSheetGivesEveryPageTheEnlargedAreaAndOkAndCancelClose) {
    AnchoredPage first(L"First");
    AnchoredPage second(L"Second");
    // Lets the second page stay pending after its first activation, to show that the sheet calls
    // it again until the base class has cleared the state.
    second.clearAfter = 2;
    CPropertySheet3d sheet(L"Settings");
    sheet.SetResizable(true);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_EQ(sheet.DisplayDialog(nullptr), 1);
    EXPECT_TRUE(sheet.IsVisible());
    EXPECT_TRUE(sheet.GetStyle() & WS_THICKFRAME);
    ASSERT_NE(sheet.GetDlgItem(ID_APPLY_NOW), nullptr) << "OK, Cancel and Apply";
    EXPECT_EQ(first.firstActivations, 1);
    EXPECT_FALSE(first.FirstActivationPending());
    CRect before;
    sheet.GetWindowRect(&before);
    // Both pages come from one template, so this also serves as the starting size for the second
    // page, which is first shown after the resize.
    const CRect firstBefore = first.EditRect();

    sheet.MoveWindow(before.left, before.top, before.Width() + 80, before.Height() + 50);
    platform::ui::PumpPending();
    EXPECT_EQ(first.EditRect().Width(), firstBefore.Width() + 80);
    EXPECT_EQ(first.EditRect().Height(), firstBefore.Height() + 50);

    // Switching tabs by the tab control, as a click does.
    CTabCtrl* tab = sheet.GetTabControl();
    ASSERT_NE(tab, nullptr);
    tab->SetCurSel(1);
    // SetCurSel does not notify the parent, so the message that a click would cause is sent by
    // hand. Without it the tab would change but not the page.
    NMHDR change{tab->m_hWnd, static_cast<UINT_PTR>(tab->GetDlgCtrlID()), TCN_SELCHANGE};
    sheet.SendMessage(WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    platform::ui::PumpPending();
    ASSERT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(second.EditRect().Width(), firstBefore.Width() + 80) << "the new page fills the larger area";
    EXPECT_EQ(second.EditRect().Height(), firstBefore.Height() + 50);
    EXPECT_EQ(second.firstActivations, 1);
    EXPECT_TRUE(second.FirstActivationPending()) << "the override did not clear it yet";
    // Leaving the page and coming back is what makes another activation. The first round reaches
    // count 2 and clears the state, the second must leave the count alone.
    sheet.SetActivePage(0);
    sheet.SetActivePage(1);
    EXPECT_EQ(second.firstActivations, 2);
    EXPECT_FALSE(second.FirstActivationPending());
    sheet.SetActivePage(0);
    sheet.SetActivePage(1);
    EXPECT_EQ(second.firstActivations, 2) << "once cleared, never again";

    EXPECT_TRUE(platform::ui::RenderToPng(sheet, facettatest::PicturePath("property-sheet.png")));

    // Displaying again only brings it to the top.
    const HWND hwnd = sheet.m_hWnd;
    EXPECT_EQ(sheet.DisplayDialog(nullptr), 1);
    EXPECT_EQ(sheet.m_hWnd, hwnd);

    // Moved while still enlarged, so that the next display can tell the two apart: the corner (40,
    // 50) must return, but the width must be the original one without the 80.
    sheet.MoveWindow(40, 50, before.Width() + 80, before.Height() + 50);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(hwnd)) << "OK closes the modeless sheet";
    EXPECT_FALSE(sheet.IsVisible());

    // Displayed again: the position comes back, the size does not.
    ASSERT_EQ(sheet.DisplayDialog(nullptr), 1);
    CRect again;
    sheet.GetWindowRect(&again);
    EXPECT_EQ(again.TopLeft(), CPoint(40, 50));
    EXPECT_EQ(again.Width(), before.Width());
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(sheet.IsVisible()) << "Cancel closes it too";
}

TEST_F(PropertySheetTest, EveryDisplayLaysOutItsPagesAsTheFirstDid) {
    AnchoredPage page(L"First");
    CPropertySheet3d sheet(L"Settings");
    sheet.SetResizable(true);
    sheet.AddPage(&page);
    CRect firstPage, firstEdit;
    for (int display = 1; display <= 3; ++display) {
        SCOPED_TRACE(display);
        ASSERT_EQ(sheet.DisplayDialog(nullptr), 1);
        platform::ui::PumpPending();
        CRect shown;
        sheet.GetWindowRect(&shown);
        CRect pageRect;
        page.GetWindowRect(&pageRect);
        // The first display sets the measure for the others. Comparing with the previous display
        // instead would let a small drift pass each time.
        if (display == 1) {
            firstPage = pageRect;
            firstEdit = page.EditRect();
        }
        EXPECT_EQ(pageRect.Size(), firstPage.Size()) << "the page as large as at the first display";
        EXPECT_EQ(page.EditRect(), firstEdit);
        // Made larger, the page and its anchored edit grow with it.
        sheet.MoveWindow(shown.left, shown.top, shown.Width() + 60, shown.Height() + 40);
        platform::ui::PumpPending();
        EXPECT_EQ(page.EditRect().Width(), firstEdit.Width() + 60);
        EXPECT_EQ(page.EditRect().Height(), firstEdit.Height() + 40);
        // Closed while still 60 wider and 40 higher, so any enlargement left behind in the sheet
        // or the page would show at the next display.
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::ui::PumpPending();
        ASSERT_FALSE(sheet.IsVisible());
    }
}

TEST_F(PropertySheetTest, SheetWithoutPagesIsNotDisplayedAndRefusesToInitialise) {
    CPropertySheet3d sheet(L"Empty sheet");
    EXPECT_EQ(sheet.DisplayDialog(nullptr), 0);
    EXPECT_FALSE(sheet.IsVisible());
    EXPECT_EQ(sheet.m_hWnd, nullptr);

    CString shown;
    // The hook keeps the text and answers at once, so no message box waits for a user during the
    // test.
    auto previous = platform::SetMessageBoxHook([&](const CString& text, const CString&, UINT) {
        shown = text;
        return IDOK;
    });
    // Called directly, because DisplayDialog turns an empty sheet away before any window exists.
    EXPECT_THROW(sheet.OnInitDialog(), std::runtime_error);
    // Put back before the test ends: the hook refers to the local variable shown, which must not
    // be written to afterwards.
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(shown, CString(L"Property Sheet \u201cEmpty sheet\u201d has no pages and cannot be displayed!"));
}

}  // namespace
