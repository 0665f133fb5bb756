// The main frame's menu bar: a bar that docks at the frame's sides and floats, its shortened
// menus (basic commands first, the rest on the expand entry or after a pause), and what the next
// start keeps of both.

#include "MainTestSupport.h"

#include "main-application/ui/MainFrm.h"

#include "platform/core/Resources.h"
#include "platform/testing/Environment.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace {

// Stands for a submenu in the entry lists of these tests. It equals what GetMenuItemID returns for
// an item that opens a submenu, so it cannot be mistaken for a command id.
constexpr UINT kPopup = static_cast<UINT>(-1);
constexpr UINT kStatusBarCommand = 59393;

// The entries a menu of the frame's menu resource holds, as the bar shows them unshortened.
std::vector<UINT> AllEntries(HMENU popup) {
    // The result keeps the menu's order: kPopup for a submenu, 0 for a separator, and the command
    // id for anything else. The bar's own lists are compared with it element by element, so a
    // changed order fails as well as a missing entry.
    std::vector<UINT> entries;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
        // Submenus must be sorted out before the separator test. For a submenu GetMenuState puts
        // the number of its items in the high byte, so one with eight items gives 0x0800, which is
        // the very bit of MF_SEPARATOR.
        if (::GetSubMenu(popup, i)) {
            entries.push_back(kPopup);
        } else if (::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            entries.push_back(0);
        } else {
            entries.push_back(::GetMenuItemID(popup, i));
        }
    }
    return entries;
}

// Runs the real main frame against a settings folder of its own. The command counts are static in
// CMFCMenuBar and would outlive a frame, so they are reset before and after each test. A test that
// reads stored values calls Quit itself, because TearDown runs only after the test's local CWinApp
// has gone.
class MainMenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        CMFCMenuBar::ResetUsageData();
    }
    void TearDown() override {
        // The handle is kept beside the pointer so that this check need not touch the frame
        // object, which goes together with its window. After a Quit in the test m_frame is null
        // and nothing is done twice.
        if (m_frame && ::IsWindow(m_frameHwnd))
            Quit();
        CMFCMenuBar::ResetUsageData();
    }
    // The frame's window goes, and the frame object with it; what it keeps is written then.
    void Quit() {
        // There is no delete here: destroying the window takes the heap object with it, so the
        // pointer is only dropped afterwards and must not be used again.
        m_frame->DestroyWindow();
        m_frame = nullptr;
        AfxSetMainWnd(nullptr);
        platform::ui::PumpPending();
    }
    CMainFrame& Start() {
        // Made on the heap for the same reason, and a test may call Start again once Quit has run.
        // The checks in here are EXPECT, since ASSERT cannot be used in a function that returns a
        // value.
        m_frame = new CMainFrame;
        EXPECT_TRUE(m_frame->LoadFrame(CMainFrame::kFrameResource, 0x00CF8000));
        m_frameHwnd = m_frame->m_hWnd;
        AfxSetMainWnd(m_frame);
        // A fixed place and size keep the docking positions and the drag distances the same from
        // run to run.
        m_frame->MoveWindow(20, 30, 800, 600);
        m_frame->ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
        return *m_frame;
    }
    // Gives the child's rectangle in client coordinates of the frame, so a bar docked at the very
    // top has top 0 and one at the left side has left 0, wherever the frame stands on the screen.
    CRect InFrame(CWnd& child) const { return CRect(platform::ui::RectInClient(m_frame->m_hWnd, child.m_hWnd)); }

    // Must be declared before m_settings, which takes its path. Members are destroyed in reverse
    // order, so the folder also outlives the environment setting that names it. Both last for the
    // whole test, so a second Start reads what the first frame wrote.
    platform::testing::TempFolder m_settingsFolder{"main-menu-bar"};
    platform::testing::ScopedEnv m_settings{"SONVARA_REGISTRY_DIR", m_settingsFolder.Path().c_str()};
    CMainFrame* m_frame = nullptr;
    HWND m_frameHwnd = nullptr;
};

TEST_F(MainMenuBar, IsABarOfItsOwnAboveTheToolbarShowingTheFramesMenu) {
    CWinApp app{L"MainMenuBarTests"};
    CMainFrame& frame = Start();
    CMFCMenuBar& bar = frame.MenuBar();
    ASSERT_TRUE(bar.m_hWnd);
    EXPECT_TRUE(bar.IsDockingBar());
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(CMainFrame::kMenuBarId));
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetEnabledAlignment(), static_cast<DWORD>(CBRS_ALIGN_ANY));
    EXPECT_EQ(bar.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));
    EXPECT_TRUE(bar.GetPaneStyle() & CBRS_GRIPPER);
    EXPECT_EQ(bar.GetHMenu(), ::GetMenu(frame.m_hWnd)) << "the bar shows the frame's menu";
    const CRect barPlace = InFrame(bar);
    const CRect toolPlace = InFrame(frame.ToolBar());
    EXPECT_EQ(barPlace.top, 0);
    EXPECT_GT(barPlace.Height(), 0);
    EXPECT_LE(barPlace.bottom, toolPlace.top) << "the menu bar lies above the toolbar";
    // The frame draws no menu row of its own.
    QWidget* widget = platform::ui::WidgetOf(frame.m_hWnd);
    ASSERT_NE(widget, nullptr);
    // Looks at direct children only, so a menu bar widget nested deeper, inside one of the docked
    // bars, would not count as the frame's own row.
    for (const QMenuBar* row : widget->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(row->isVisible());
    // Each menu of the frame opens from the bar.
    const HMENU menu = ::GetMenu(frame.m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        EXPECT_TRUE(bar.OpenMenu(i)) << "menu " << i;
        bar.CloseOpenMenu();
    }
}

TEST_F(MainMenuBar, MenusOpenShortenedToTheBasicCommandsAndExpandOnTheirEntry) {
    CWinApp app{L"MainMenuBarTests"};
    CMainFrame& frame = Start();
    CMFCMenuBar& bar = frame.MenuBar();
    // The comparison below is of whole vectors, so the order of the basic commands is checked
    // along with their number.
    const std::vector<UINT> basic{32824, 57603, 32810, 32850, 57665, 57635, 57637, 57664, 32794, 57602, 32833, 32834,
                                  32821, 32773, 32842, 32806, 59392, 32874, 32864, 32819, 146,   147,   148,   145};
    EXPECT_EQ(CMFCMenuBar::GetBasicCommands(), basic);
    // One menu of the frame with the entries expected before expanding. The lists use the same
    // marks as AllEntries: 0 for a separator and kPopup for a submenu.
    struct Case {
        int menu;
        std::vector<UINT> shortened;
        int submenu;  // a shown submenu's place among the shown entries (-1: none)
        std::vector<UINT> submenuShortened;
    };
    const Case cases[] = {
        // File: the separators between left-out items fall together.
        {0, {57603, 0, 32824, 32810, 0, 32850, 57665}, -1, {}},
        {1, {32794, kPopup, 57602, 0, 32773, 32842}, 1, {32833, 32834, 32821}},
        // Edit: Copy and the selection commands are no basic commands; the find submenu stays.
        {2, {57635, 57637, 0, kPopup}, 3, {32806}},
        // View: the tool windows (the frame's panes) stay, the looks' submenu and the status bar go.
        {3, {kPopup, 32819, 32874, 32864}, 0, {59392}},
        // Window: the windows dialog is always shown.
        {4, {CMainFrame::kWindowsDialogCommand}, -1, {}},
        {5, {57664}, -1, {}},
    };
    const HMENU menu = ::GetMenu(frame.m_hWnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(bar.OpenMenu(c.menu));
        EXPECT_EQ(bar.OpenMenuItems(), c.shortened);
        // The submenu's place counts the shown entries, separators included. In the Edit row the
        // short menu is 57635, 57637, separator, submenu, so the submenu has place 3, although its
        // place in the full menu differs.
        if (c.submenu >= 0) {
            EXPECT_EQ(bar.OpenSubmenuItems(c.submenu), c.submenuShortened);
        }
        EXPECT_TRUE(bar.OpenMenuCanExpand());
        ASSERT_TRUE(bar.ExpandOpenMenu());
        // The expected full list is read from the frame's menu at this moment and not written out
        // here, so a new menu entry needs a change in this test only if it is a basic command.
        EXPECT_EQ(bar.OpenMenuItems(), AllEntries(::GetSubMenu(menu, c.menu))) << "expanded, every item shows";
        EXPECT_FALSE(bar.OpenMenuCanExpand());
        bar.CloseOpenMenu();
        // Opened again, the menu is shortened again.
        ASSERT_TRUE(bar.OpenMenu(c.menu));
        EXPECT_EQ(bar.OpenMenuItems(), c.shortened);
        bar.CloseOpenMenu();
    }
    // Expanded, the submenus opened from the menu show all their items too.
    ASSERT_TRUE(bar.OpenMenu(2));
    ASSERT_TRUE(bar.ExpandOpenMenu());
    // The find submenu is the last entry of the full Edit menu, so its place is the size less one.
    // Its short form above held 32806 alone; opened from the expanded menu it must show 32846 too.
    const std::vector<UINT> edit = AllEntries(::GetSubMenu(menu, 2));
    EXPECT_EQ(bar.OpenSubmenuItems(static_cast<int>(edit.size()) - 1), (std::vector<UINT>{32806, 32846}));
    bar.CloseOpenMenu();
}

TEST_F(MainMenuBar, AMenuLeftOpenExpandsAfterAPause) {
    CWinApp app{L"MainMenuBarTests"};
    CMainFrame& frame = Start();
    CMFCMenuBar& bar = frame.MenuBar();
    const std::vector<UINT> all = AllEntries(::GetSubMenu(::GetMenu(frame.m_hWnd), 0));
    ASSERT_TRUE(bar.OpenMenu(0));
    // The two waits straddle the delay: after the first, half of it has passed and the menu must
    // still be short; after the second, the whole delay and half a second more, which leaves room
    // for a slow machine.
    platform::ui::RunMessageLoop(CMFCMenuBar::kExpandDelayMs / 2);
    EXPECT_LT(bar.OpenMenuItems().size(), all.size()) << "not yet";
    platform::ui::RunMessageLoop(CMFCMenuBar::kExpandDelayMs / 2 + 500);
    EXPECT_EQ(bar.OpenMenuItems(), all);
    bar.CloseOpenMenu();
}

TEST_F(MainMenuBar, ACommandChosenOftenJoinsTheShortMenuAndTheNextStartKeepsIt) {
    CWinApp app{L"MainMenuBarTests"};
    // Set in the tests that look at stored values; the others leave it alone. It must be set
    // before Quit, where the frame writes its state.
    app.m_bSaveState = TRUE;
    const std::vector<UINT> viewShort{kPopup, 32819, 32874, 32864};
    // The used command takes its own place from the full menu, second after the submenu, and is
    // not put at the end of the short list.
    const std::vector<UINT> viewUsed{kPopup, kStatusBarCommand, 32819, 32874, 32864};
    {
        CMainFrame& frame = Start();
        CMFCMenuBar& bar = frame.MenuBar();
        ASSERT_TRUE(bar.OpenMenu(3));
        EXPECT_EQ(bar.OpenMenuItems(), viewShort);
        // The status bar command is not in the short menu, so the menu has to be expanded before
        // it can be chosen.
        ASSERT_TRUE(bar.ExpandOpenMenu());
        ASSERT_TRUE(bar.ChooseFromOpenMenu(kStatusBarCommand));
        platform::ui::PumpPending();
        EXPECT_FALSE(frame.StatusBar().IsWindowVisible()) << "the command ran";
        // A single choice is enough: with a count of 1 the command already shows in the short menu
        // opened next.
        EXPECT_EQ(CMFCMenuBar::GetCommandUsage(kStatusBarCommand), 1);
        ASSERT_TRUE(bar.OpenMenu(3));
        EXPECT_EQ(bar.OpenMenuItems(), viewUsed) << "a command used often is shown";
        bar.CloseOpenMenu();
        Quit();
    }
    // The value holds pairs of command id and count, here one use of 59393.
    EXPECT_EQ(app.GetProfileString(L"Workspace\\Frame-128", L"CommandsUsage", L""), CString(L"59393:1"));
    // Clears the static counts left by the first frame. Without this the check after the second
    // start would pass even if nothing had been read from the settings.
    CMFCMenuBar::ResetUsageData();
    {
        CMainFrame& frame = Start();
        CMFCMenuBar& bar = frame.MenuBar();
        EXPECT_EQ(CMFCMenuBar::GetCommandUsage(kStatusBarCommand), 1) << "read back at the start";
        ASSERT_TRUE(bar.OpenMenu(3));
        EXPECT_EQ(bar.OpenMenuItems(), viewUsed);
        bar.CloseOpenMenu();
        // Forgotten, the menu is short again; a counts value that cannot be read keeps nothing.
        CMFCMenuBar::ResetUsageData();
        ASSERT_TRUE(bar.OpenMenu(3));
        EXPECT_EQ(bar.OpenMenuItems(), viewShort);
        bar.CloseOpenMenu();
        Quit();
    }
    // The four texts lack a count, have a count that is no number, name command 0, and have a
    // negative count. A use is added before each read, so the 0 afterwards shows that a failed
    // read also drops the counts held until then.
    for (const wchar_t* bad : {L"59393", L"59393:x", L"0:4", L"59393:-1"}) {
        CMFCMenuBar::AddCommandUsage(kStatusBarCommand);
        EXPECT_FALSE(CMFCMenuBar::ReadUsageText(bad)) << CString(bad).GetString();
        EXPECT_EQ(CMFCMenuBar::GetCommandUsage(kStatusBarCommand), 0);
    }
    EXPECT_TRUE(CMFCMenuBar::ReadUsageText(L"59393:3 57600:1"));
    EXPECT_EQ(CMFCMenuBar::GetCommandUsage(57600), 1);
    // The text is written in ascending order of the command ids, whatever order they were read in:
    // 59393 came first above and stands last here.
    EXPECT_EQ(CMFCMenuBar::UsageText(), CString(L"57600:1 59393:3"));
}

TEST_F(MainMenuBar, TheCustomiseDialogsOptionsForgetTheCommandsUsed) {
    CWinApp app{L"MainMenuBarTests"};
    CMainFrame& frame = Start();
    CMFCMenuBar& bar = frame.MenuBar();
    // Counts a use directly without running the command, so the status bar itself stays as it is
    // in this test.
    CMFCMenuBar::AddCommandUsage(kStatusBarCommand);
    ASSERT_TRUE(bar.OpenMenu(3));
    EXPECT_EQ(bar.OpenMenuItems(), (std::vector<UINT>{kPopup, kStatusBarCommand, 32819, 32874, 32864}));
    bar.CloseOpenMenu();
    frame.SendMessage(WM_COMMAND, CMainFrame::kCustomizeCommand, 0);
    platform::ui::PumpPending();
    // The customise dialog does not block the SendMessage above, so the test finds it afterwards
    // through its frame and can go on working with both windows.
    CMFCToolBarsCustomizeDialog* dialog = CMFCToolBarsCustomizeDialog::OpenFor(&frame);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->HasOptionsPage());
    EXPECT_EQ(dialog->GetPageCount(), 3);
    dialog->SetActivePage(&dialog->OptionsPage());
    platform::ui::PumpPending();
    CWnd* reset = dialog->OptionsPage().GetDlgItem(CMFCToolBarsOptionsPropertyPage::kResetUsage);
    ASSERT_NE(reset, nullptr);
    CString text;
    reset->GetWindowText(text);
    EXPECT_EQ(text, CString(L"&Reset my usage data"));
    CRect place;
    reset->GetClientRect(&place);
    // The click is given in client coordinates of the button, hence the middle of its client
    // rectangle and not of its place on the page.
    platform::ui::SendClick(reset->m_hWnd, place.Width() / 2, place.Height() / 2);
    platform::ui::PumpPending();
    EXPECT_EQ(CMFCMenuBar::GetCommandUsage(kStatusBarCommand), 0);
    ASSERT_TRUE(bar.OpenMenu(3));
    EXPECT_EQ(bar.OpenMenuItems(), (std::vector<UINT>{kPopup, 32819, 32874, 32864})) << "short again";
    bar.CloseOpenMenu();
    dialog->DestroyWindow();
    platform::ui::PumpPending();
}

TEST_F(MainMenuBar, FloatsAndDocksByItsGripperAndTheNextStartKeepsWhereItIs) {
    CWinApp app{L"MainMenuBarTests"};
    app.m_bSaveState = TRUE;
    // Lives outside the blocks because the place taken from the first frame is compared with the
    // second one after the restart.
    CRect floated;
    {
        CMainFrame& frame = Start();
        CMFCMenuBar& bar = frame.MenuBar();
        // Remembered before floating, since docking again by the second double click must give
        // exactly this rectangle.
        const CRect docked = InFrame(bar);
        // A double click on the gripper floats the bar: its place in the frame goes to the toolbar.
        platform::ui::SendClick(bar.m_hWnd, 3, docked.Height() / 2, true);
        platform::ui::PumpPending();
        ASSERT_TRUE(bar.IsFloating());
        ASSERT_NE(bar.GetParentMiniFrame(), nullptr);
        EXPECT_TRUE(bar.GetParentMiniFrame()->IsWindowVisible());
        CRect inside;
        bar.GetParentMiniFrame()->GetClientRect(&inside);
        EXPECT_EQ(inside.Size(), bar.CalcFixedLayout(FALSE, TRUE)) << "the floating window fits the entries";
        CRect barRect;
        bar.GetClientRect(&barRect);
        EXPECT_EQ(barRect.Size(), inside.Size());
        EXPECT_EQ(InFrame(frame.ToolBar()).top, 0);
        // Again, it docks where it was.
        platform::ui::SendClick(bar.m_hWnd, 3, 5, true);
        platform::ui::PumpPending();
        EXPECT_FALSE(bar.IsFloating());
        EXPECT_EQ(InFrame(bar), docked);
        // Dropped near the frame's left side it docks there, across.
        CRect client;
        frame.GetClientRect(&client);
        // The drag below is worked out in screen coordinates, so the client rectangle is moved
        // there first.
        frame.ClientToScreen(&client);
        CRect grip;
        bar.GetWindowRect(&grip);
        // The second point is a distance, not a target. It carries the grabbed point (3, 5) to 10
        // pixels inside the frame's left edge at half height. For a bar that begins at the
        // client's corner in a client area 500 high, that is 10 - 3 = 7 to the right and 250 - 5 =
        // 245 down.
        platform::ui::SendDragBy(
            bar.m_hWnd, POINT{3, 5},
            POINT{client.left + 10 - (grip.left + 3), client.top + client.Height() / 2 - (grip.top + 5)}, 4);
        platform::ui::PumpPending();
        EXPECT_EQ(bar.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
        const CRect left = InFrame(bar);
        EXPECT_EQ(left.left, 0);
        EXPECT_GT(left.Height(), left.Width()) << "docked at a side the bar stands upright";
        // Floated by the program at a place, it stays there over the next start.
        floated = CRect(200, 150, 200 + bar.CalcFixedLayout(FALSE, TRUE).cx, 150 + bar.CalcFixedLayout(FALSE, TRUE).cy);
        ASSERT_TRUE(bar.FloatPane(floated));
        // Replaces the requested rectangle by the outer one of the floating window, because the
        // next start is measured by the same call.
        bar.GetParentMiniFrame()->GetWindowRect(&floated);
        Quit();
    }
    CString stored = app.GetProfileString(L"Workspace\\Frame-128", L"Bar-59398", L"");
    // The value begins with the docking side, 4096 being CBRS_ALIGN_LEFT, followed by 1 for a
    // floating bar. A floating bar thus still knows the side it was last docked at, which the next
    // start checks with GetLastDockSide.
    EXPECT_EQ(stored.Left(7), CString(L"4096 1 ")) << stored.GetString();
    {
        CMainFrame& frame = Start();
        CMFCMenuBar& bar = frame.MenuBar();
        ASSERT_TRUE(bar.IsFloating());
        CRect now;
        bar.GetParentMiniFrame()->GetWindowRect(&now);
        EXPECT_EQ(now.TopLeft(), floated.TopLeft());
        EXPECT_EQ(bar.GetLastDockSide(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
        EXPECT_TRUE(bar.DockToFrameWindow(CBRS_ALIGN_BOTTOM));
        Quit();
    }
    stored = app.GetProfileString(L"Workspace\\Frame-128", L"Bar-59398", L"");
    // 32768 is CBRS_ALIGN_BOTTOM, and the 0 says that the bar is docked.
    EXPECT_EQ(stored.Left(8), CString(L"32768 0 ")) << stored.GetString();
    {
        CMainFrame& frame = Start();
        CMFCMenuBar& bar = frame.MenuBar();
        EXPECT_FALSE(bar.IsFloating());
        EXPECT_EQ(bar.GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_BOTTOM));
        CRect client;
        frame.GetClientRect(&client);
        EXPECT_EQ(InFrame(bar).bottom, client.bottom - InFrame(frame.StatusBar()).Height())
            << "docked at the bottom, inside the status bar";
        Quit();
    }
    // A stored value that cannot be read leaves the bar at the top.
    app.WriteProfileString(L"Workspace\\Frame-128", L"Bar-59398", L"16384 x");
    // The value written above starts with a readable side, 16384 for the right, and fails only at
    // the second part. The bar must then ignore all of it and not dock at the right. TearDown
    // closes this last frame.
    CMainFrame& frame = Start();
    EXPECT_FALSE(frame.MenuBar().IsFloating());
    EXPECT_EQ(frame.MenuBar().GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_TOP));
}

TEST_F(MainMenuBar, TheBarsTextsReadInGermanAndEnglish) {
    struct Texts {
        LANGID language;
        const wchar_t* title;
        const wchar_t* expand;
        const wchar_t* page;
        const wchar_t* reset;
        const wchar_t* hint;
    };
    const Texts cases[] = {
        {0x0407, L"Menüleiste", L"Alle Befehle anzeigen", L"Optionen", L"&Nutzungsdaten zurücksetzen",
         L"Menüs zeigen zuerst die Grundbefehle und die Befehle, die Sie oft verwenden; die übrigen nach einer kurzen "
         L"Pause oder über den letzten Eintrag des Menüs."},
        {0x0409, L"Menu Bar", L"Show all commands", L"Options", L"&Reset my usage data",
         L"Menus show the basic commands and the commands you use often first; the others after a short pause or on "
         L"the menu's last entry."},
    };
    // The resource language is global to the process, so it is put back after the loop for the
    // tests that follow.
    const LANGID previous = platform::GetResourceLanguage();
    for (const Texts& texts : cases) {
        SCOPED_TRACE(texts.language);
        platform::SetResourceLanguage(texts.language);
        // Each pass has its own application and frame, both made after the language is set,
        // because the title is checked right after the start with no call that would refresh it.
        CWinApp app{L"MainMenuBarTests"};
        CMainFrame& frame = Start();
        CMFCMenuBar& bar = frame.MenuBar();
        CString text;
        bar.GetWindowText(text);
        EXPECT_EQ(text, CString(texts.title));
        ASSERT_TRUE(bar.FloatPane(CRect()));
        bar.GetParentMiniFrame()->GetWindowText(text);
        EXPECT_EQ(text, CString(texts.title));
        // The expand entry of the open menu.
        ASSERT_TRUE(bar.OpenMenu(0));
        QStringList entries;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible())
                for (const QToolButton* button : menu->findChildren<QToolButton*>())
                    entries << button->text();
        // The search covers the visible menus among the top-level widgets, and the list must hold
        // exactly one text. A second tool button in an open menu would fail here as well.
        EXPECT_EQ(entries, QStringList{QString::fromWCharArray(texts.expand)});
        bar.CloseOpenMenu();
        frame.SendMessage(WM_COMMAND, CMainFrame::kCustomizeCommand, 0);
        platform::ui::PumpPending();
        CMFCToolBarsCustomizeDialog* dialog = CMFCToolBarsCustomizeDialog::OpenFor(&frame);
        ASSERT_NE(dialog, nullptr);
        dialog->SetActivePage(&dialog->OptionsPage());
        platform::ui::PumpPending();
        dialog->OptionsPage().GetWindowText(text);
        EXPECT_EQ(text, CString(texts.page));
        dialog->OptionsPage().GetDlgItemText(CMFCToolBarsOptionsPropertyPage::kResetUsage, text);
        EXPECT_EQ(text, CString(texts.reset));
        dialog->OptionsPage().GetDlgItemText(CMFCToolBarsOptionsPropertyPage::kExplanation, text);
        EXPECT_EQ(text, CString(texts.hint));
        dialog->DestroyWindow();
        // Closes the frame while this pass's CWinApp still exists, and leaves m_frame free for the
        // next Start.
        Quit();
    }
    platform::SetResourceLanguage(previous);
}

}  // namespace
