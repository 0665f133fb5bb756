// The windows dialog of a multiple-document frame: its menu item, the list of child windows
// and what its buttons do to them.

#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/WindowsManagerDialog.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

namespace windows_dialog_tests {

constexpr UINT kWindowsCommand = 31131;
constexpr UINT kWindowsText = 31132;
// One line of the string table holds the id, a tab and the text. The registration below passes the
// size less one, so the terminating null is not part of the table.
constexpr char kTexts[] = "31132\t&Windows...\n";
const platform::StringTableRegistration g_texts(L"WindowsDialogTests", kTexts, sizeof(kTexts) - 1);

// Records the path of each save instead of writing a file, so a test can count the saves as well
// as compare the paths. Returning TRUE reports every save as successful.
class SavedDoc : public CDocument {
public:
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override {
        saved.push_back(lpszPathName);
        return TRUE;
    }
    std::vector<std::wstring> saved;
};

// Answers with a plain document pointer, so two children can share one document without any view.
// The empty PostNcDestroy matters for ownership: a frame window normally deletes itself there, but
// these objects belong to the unique_ptrs in the fixture and would be deleted twice.
class Child : public CMDIChildWnd {
public:
    CDocument* GetActiveDocument() override { return document; }
    void PostNcDestroy() override {}
    CDocument* document = nullptr;
};

// Starts at -1, which is neither TRUE nor FALSE, so a command update that never calls Enable fails
// either comparison.
struct EnableProbe : CCmdUI {
    void Enable(BOOL on) override { enabled = on; }
    BOOL enabled = -1;
};

class WindowsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        // TearDown works from this saved handle alone, so it need not touch the frame object to
        // learn whether its window still exists.
        frameHwnd = frame->m_hWnd;
        CMenu menu;
        CMenu file;
        CMenu window;
        ASSERT_TRUE(menu.CreateMenu() && file.CreatePopupMenu() && window.CreatePopupMenu());
        file.AppendMenu(MF_STRING, ID_FILE_NEW, L"&New");
        // These two entries are the base of the later count: 2 + a separator + the dialog's item =
        // 4.
        window.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, L"&Cascade");
        window.AppendMenu(MF_STRING, ID_WINDOW_TILE_HORZ, L"&Tile");
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"&File");
        // Read before Detach, which clears m_hMenu. Detaching hands the popup over to the menu
        // bar; otherwise the local CMenu would destroy it at the end of SetUp.
        windowMenu = window.m_hMenu;
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window.Detach()), L"&Window");
        ASSERT_TRUE(frame->SetMenu(&menu));
        // The frame's window uses this menu from now on, so the local object must let go of it
        // before its destructor runs.
        menu.Detach();
        // The child created last is the active one, and the dialog lists the active window first.
        // Rows therefore run against the creation order: row r shows children[2 - r], so row 0 is
        // "Three" and row 2 is "One".
        for (const wchar_t* title : {L"One", L"Two", L"Three"}) {
            auto& child = children.emplace_back(std::make_unique<Child>());
            ASSERT_TRUE(child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                      CRect(0, 0, 200, 150), frame));
        }
        // The first and third child share a document, which lets the save test choose two windows
        // and expect one save.
        children[0]->document = &firstDoc;
        children[2]->document = &firstDoc;
        children[1]->document = &secondDoc;
        // The documents are members of the fixture, so the framework must not delete them when
        // their last window goes.
        firstDoc.m_bAutoDelete = FALSE;
        secondDoc.m_bAutoDelete = FALSE;
        firstDoc.SetPathName((folder / "first.dat").wstring().c_str(), FALSE);
    }
    void TearDown() override {
        // The children go first: they tell their frame when they are deleted.
        children.clear();
        // The check also covers a SetUp that stopped before the frame had a window, when the
        // handle is still null.
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
    }

    // Returns the rows from top to bottom, or an empty vector if the dialog has no list control.
    std::vector<std::wstring> ListTexts(CMFCWindowsManagerDialog& dialog) {
        std::vector<std::wstring> texts;
        auto* list = static_cast<CListBox*>(dialog.GetDlgItem(CMFCWindowsManagerDialog::kWindowList));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            texts.emplace_back(static_cast<LPCWSTR>(text));
        }
        return texts;
    }
    // Replaces the whole selection: SetSel with -1 clears every row first, so an empty list of
    // rows means nothing chosen. A list box sends no LBN_SELCHANGE for changes made by code, so
    // the notice is sent by hand to let the dialog update its buttons.
    void Select(CMFCWindowsManagerDialog& dialog, std::initializer_list<int> rows) {
        auto* list = static_cast<CListBox*>(dialog.GetDlgItem(CMFCWindowsManagerDialog::kWindowList));
        list->SetSel(-1, FALSE);
        for (int row : rows)
            list->SetSel(row, TRUE);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CMFCWindowsManagerDialog::kWindowList, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list->m_hWnd));
    }
    bool Enabled(CMFCWindowsManagerDialog& dialog, UINT id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }
    // Sends the click notice straight to the dialog and returns after it has been handled, so
    // results can be checked on the next line. It does not look at whether the button is enabled;
    // tests ask Enabled for that.
    void Click(CMFCWindowsManagerDialog& dialog, UINT id) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd));
    }

    platform::testing::TempFolder folder;
    CMDIFrameWnd* frame = nullptr;
    HWND frameHwnd = nullptr;
    HMENU windowMenu = nullptr;
    // Members are destroyed in reverse order, so the documents declared below would go before
    // these children, which point at them. Clearing the vector in TearDown avoids that.
    std::vector<std::unique_ptr<Child>> children;
    SavedDoc firstDoc;
    SavedDoc secondDoc;
};

TEST_F(WindowsDialog, TheWindowMenuEndsWithTheCommandThatOpensTheDialog) {
    // The File popup stands first in the menu bar, so a lookup that merely took the first popup
    // would fail here.
    EXPECT_EQ(frame->GetWindowMenuPopup(), windowMenu);
    ASSERT_TRUE(frame->EnableWindowsDialog(kWindowsCommand, kWindowsText, TRUE));
    ASSERT_EQ(::GetMenuItemCount(windowMenu), 4);
    EXPECT_EQ(::GetMenuItemID(windowMenu, 2), 0u) << "a separator before the item";
    EXPECT_EQ(::GetMenuItemID(windowMenu, 3), kWindowsCommand);
    wchar_t text[64] = {};
    ::GetMenuStringW(windowMenu, kWindowsCommand, text, 63, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"&Windows...");
    ASSERT_TRUE(frame->EnableWindowsDialog(kWindowsCommand, kWindowsText, TRUE));
    EXPECT_EQ(::GetMenuItemCount(windowMenu), 4) << "enabled twice, listed once";

    // The command opens the modal dialog over the frame's children.
    std::vector<std::wstring> seen;
    // The timer has to be set before the command is sent, because SendMessage does not return
    // until the modal dialog ends. The lambda runs inside that modal loop, while the locals it
    // captures by reference are still alive.
    QTimer::singleShot(100, [&] {
        auto* dialog = dynamic_cast<CMFCWindowsManagerDialog*>(CWnd::FromHandle(::GetActiveWindow()));
        ASSERT_NE(dialog, nullptr);
        seen = ListTexts(*dialog);
        const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "windows-dialog.png";
        EXPECT_TRUE(platform::ui::RenderToPng(*dialog, png.wstring().c_str()));
        dialog->EndDialog(IDOK);
    });
    frame->SendMessage(WM_COMMAND, kWindowsCommand);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Three", L"Two", L"One"})) << "the active window first";

    // Shown always: the command stays enabled without children; otherwise it needs one.
    children.clear();
    // Deleting a child must also take it off the frame's list, since the enabled state checked
    // next depends on there being no children.
    EXPECT_TRUE(frame->Children().empty());
    EnableProbe probe;
    probe.m_nID = kWindowsCommand;
    EXPECT_TRUE(frame->OnCmdMsg(kWindowsCommand, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.enabled, TRUE);
    // Calling again for the same command changes only the flag's effect here. The probe still
    // holds TRUE from the previous query, so the FALSE below must come from a new Enable call.
    frame->EnableWindowsDialog(kWindowsCommand, kWindowsText, FALSE);
    EXPECT_TRUE(frame->OnCmdMsg(kWindowsCommand, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.enabled, FALSE);
}

// The caption and the controls speak the display language.
TEST_F(WindowsDialog, ItsTextsFollowTheDisplayLanguage) {
    struct Case {
        LANGID language;
        const wchar_t* caption;
        // Expected in the order in which the dialog's child windows follow each other, so a
        // reordered template fails as well as a wrong translation.
        std::vector<std::wstring> texts;
    } const cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
         L"Windows",
         {L"Select &window:", L"&Activate", L"&OK", L"&Save", L"&Close Window(s)", L"&Minimize", L"&Help"}},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         L"Fenster",
         {L"&Fenster ausw\u00e4hlen:", L"&Aktivieren", L"&OK", L"&Speichern", L"Fenster s&chlie\u00dfen",
          L"&Minimieren", L"&Hilfe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the dialog and its template are made, so that both are built in the language
        // of the case.
        platform::SetResourceLanguage(c.language);
        CMFCWindowsManagerDialog dialog(frame, TRUE);
        ASSERT_TRUE(dialog.CreateIndirect(CMFCWindowsManagerDialog::Template(TRUE), frame));
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(std::wstring(caption), c.caption);
        std::vector<std::wstring> texts;
        for (CWnd* child = dialog.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            CString text;
            child->GetWindowText(text);
            // The list box is left out by its id because only labels and buttons are compared;
            // controls without text are skipped too.
            if (!text.IsEmpty() && child->GetDlgCtrlID() != static_cast<int>(CMFCWindowsManagerDialog::kWindowList))
                texts.emplace_back(static_cast<LPCWSTR>(text));
        }
        EXPECT_EQ(texts, c.texts);
        dialog.DestroyWindow();
    }
    // Keeps the German setting of the last case from reaching tests that run later in the same
    // process.
    platform::SetResourceLanguage(0);
}

TEST_F(WindowsDialog, ButtonsActOnTheChosenWindows) {
    CMFCWindowsManagerDialog dialog(frame);
    ASSERT_TRUE(dialog.CreateIndirect(CMFCWindowsManagerDialog::Template(FALSE), frame));
    EXPECT_EQ(ListTexts(dialog), (std::vector<std::wstring>{L"Three", L"Two", L"One"}));
    // Windows() runs parallel to the list rows, so its front is the window shown in row 0.
    EXPECT_EQ(dialog.Windows().front(), children[2].get());
    EXPECT_EQ(dialog.GetDlgItem(IDHELP), nullptr);
    EXPECT_TRUE(Enabled(dialog, CMFCWindowsManagerDialog::kActivate)) << "the active window is chosen at first";

    // Two chosen: no activation, but saving, minimising and closing.
    Select(dialog, {0, 2});
    EXPECT_FALSE(Enabled(dialog, CMFCWindowsManagerDialog::kActivate));
    EXPECT_TRUE(Enabled(dialog, CMFCWindowsManagerDialog::kSave));
    Click(dialog, CMFCWindowsManagerDialog::kSave);
    EXPECT_EQ(firstDoc.saved, std::vector<std::wstring>{(folder / "first.dat").wstring()})
        << "one save per document, however many of its windows are chosen";
    EXPECT_TRUE(secondDoc.saved.empty());
    // Rows 0 and 2 are still chosen, so "Three" and "One" are minimized while "Two" must stay as
    // it is.
    Click(dialog, CMFCWindowsManagerDialog::kMinimize);
    EXPECT_TRUE(children[2]->IsIconic());
    EXPECT_TRUE(children[0]->IsIconic());
    EXPECT_FALSE(children[1]->IsIconic());

    // Nothing chosen: every button but OK is off.
    Select(dialog, {});
    for (UINT id : {CMFCWindowsManagerDialog::kActivate, CMFCWindowsManagerDialog::kSave,
                    CMFCWindowsManagerDialog::kCloseWindows, CMFCWindowsManagerDialog::kMinimize})
        EXPECT_FALSE(Enabled(dialog, id)) << id;

    // Activating the first window brings it back and makes it the active one.
    Select(dialog, {2});
    // Row 2 is "One", minimized above, so this covers both restoring and activating.
    Click(dialog, CMFCWindowsManagerDialog::kActivate);
    EXPECT_EQ(frame->MDIGetActive(), children[0].get());
    EXPECT_FALSE(children[0]->IsIconic());
}

TEST_F(WindowsDialog, ClosingChosenWindowsListsTheRest) {
    CMFCWindowsManagerDialog dialog(frame, TRUE);
    ASSERT_TRUE(dialog.CreateIndirect(CMFCWindowsManagerDialog::Template(TRUE), frame));
    EXPECT_NE(dialog.GetDlgItem(IDHELP), nullptr);
    // The handles are saved first because a child's m_hWnd no longer names its window once that is
    // destroyed. The C++ objects themselves live on in the children vector.
    const HWND two = children[1]->m_hWnd;
    const HWND three = children[2]->m_hWnd;
    Select(dialog, {0, 1});
    Click(dialog, CMFCWindowsManagerDialog::kCloseWindows);
    EXPECT_FALSE(::IsWindow(two));
    EXPECT_FALSE(::IsWindow(three));
    EXPECT_TRUE(::IsWindow(children[0]->m_hWnd));
    EXPECT_EQ(ListTexts(dialog), std::vector<std::wstring>{L"One"});
    EXPECT_EQ(frame->Children().size(), 1u);
    dialog.DestroyWindow();
}

TEST_F(WindowsDialog, CascadeAndTileArrangeTheShownChildren) {
    CRect client;
    ::GetClientRect(frame->m_hWndMDIClient, &client);
    // Gives a child's rectangle in the coordinates of its parent, the MDI client window, so it can
    // be compared directly with the client rectangle, whose origin is 0,0.
    auto placeOf = [](CWnd* wnd) {
        CRect r;
        wnd->GetWindowRect(&r);
        wnd->GetParent()->ScreenToClient(&r);
        return r;
    };
    // Arranging starts from one normal, one maximized and one hidden child, so restoring and
    // skipping are both tested by a single command.
    children[1]->ShowWindow(SW_SHOWMAXIMIZED);
    children[2]->ShowWindow(SW_HIDE);

    // Tile vertically: the two shown children side by side, covering the client area.
    EXPECT_TRUE(frame->OnCmdMsg(ID_WINDOW_TILE_VERT, CN_COMMAND, nullptr, nullptr));
    const CRect left = placeOf(children[0].get());
    const CRect right = placeOf(children[1].get());
    EXPECT_FALSE(children[1]->IsZoomed()) << "a maximized child is restored first";
    EXPECT_EQ(left.top, 0);
    EXPECT_EQ(right.top, 0);
    EXPECT_EQ(left.Height(), client.Height());
    EXPECT_EQ(right.Height(), client.Height());
    // The outer edges are taken from both children together, so the test does not fix which of
    // them is on the left.
    EXPECT_EQ(std::min(left.left, right.left), 0);
    EXPECT_EQ(std::max(left.right, right.right), client.Width());
    EXPECT_EQ(left.Width() + right.Width(), client.Width());

    // Tile horizontally: one above the other, full width.
    EXPECT_TRUE(frame->OnCmdMsg(ID_WINDOW_TILE_HORZ, CN_COMMAND, nullptr, nullptr));
    const CRect upper = placeOf(children[0].get());
    const CRect lower = placeOf(children[1].get());
    EXPECT_EQ(upper.Width(), client.Width());
    EXPECT_EQ(lower.Width(), client.Width());
    EXPECT_EQ(upper.Height() + lower.Height(), client.Height());
    EXPECT_NE(upper.top, lower.top);

    // The hidden child is left where it was.
    EXPECT_EQ(placeOf(children[2].get()), CRect(0, 0, 200, 150));

    // Three shown children tiled side by side: a 2 x 2 grid with the last column one window.
    children[2]->ShowWindow(SW_SHOW);
    frame->MDITile(MDITILE_VERTICAL);
    std::vector<CRect> grid;
    for (auto& child : children)
        grid.push_back(placeOf(child.get()));
    // Sums the areas, so a gap or an overlap alone changes the total. In a 600 x 300 client area,
    // a full column of 300 x 300 and two tiles of 300 x 150 give 90000 + 45000 + 45000 = 180000.
    int area = 0;
    for (const CRect& r : grid)
        area += r.Width() * r.Height();
    EXPECT_EQ(area, client.Width() * client.Height()) << "the tiles cover the client area without overlap";

    // Cascade: each a step below and right of the one before, all of one size, the active one on top.
    EXPECT_TRUE(frame->OnCmdMsg(ID_WINDOW_CASCADE, CN_COMMAND, nullptr, nullptr));
    const std::vector<CMDIChildWnd*>& order = frame->Children();
    const CRect first = placeOf(order[0]);
    EXPECT_EQ(first.TopLeft(), CPoint(0, 0));
    // The step is measured, not assumed, since it may depend on the window metrics. It must be
    // above zero, or children all placed at 0,0 would pass the loop. With a step of 26 the corners
    // are at 0, 26 and 52.
    const int step = placeOf(order[1]).left;
    EXPECT_GT(step, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const CRect r = placeOf(order[i]);
        EXPECT_EQ(r.left, static_cast<int>(step * i));
        EXPECT_EQ(r.top, static_cast<int>(step * i));
        EXPECT_EQ(r.Size(), first.Size());
    }

    // The commands are enabled only while a child is shown.
    EnableProbe probe;
    probe.m_nID = ID_WINDOW_CASCADE;
    EXPECT_TRUE(frame->OnCmdMsg(ID_WINDOW_CASCADE, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.enabled, TRUE);
    // The children are hidden but still exist, so this shows that the commands depend on
    // visibility and not on the number of children.
    for (auto& child : children)
        child->ShowWindow(SW_HIDE);
    probe.m_nID = ID_WINDOW_TILE_HORZ;
    EXPECT_TRUE(frame->OnCmdMsg(ID_WINDOW_TILE_HORZ, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.enabled, FALSE);
}

}  // namespace windows_dialog_tests
