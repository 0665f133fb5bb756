// The toolbar customisation dialog: its pages, the commands of the frame's menus, showing and
// hiding toolbars, user-defined toolbars (new, rename, delete, the limit), reset, commands
// dragged onto a toolbar, and the toolbars' customize button.

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/PictureFolder.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBarsCustomizeDialog.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <string>
#include <vector>

namespace customize_dialog_tests {

// These tests drive the real customisation dialog against a frame with a small menu and one
// standard toolbar, by sending the controls the messages a user would cause. The fixture builds
// the frame, menu and bar, opens the dialog on request and answers message boxes through a hook
// that also records their texts. Results are read back from three places: the dialog's lists and
// buttons, the frame's user toolbars, and the toolbars' own buttons. The order matters throughout:
// notifications are sent by hand after a change, pending messages are pumped before a result is
// read, and modal name dialogs are answered by a timer started beforehand.
constexpr UINT kStandardBar = 31460;
constexpr UINT kCustomize = 31126;
constexpr UINT kFirstUserBar = 59432;
// Both ends belong to the range, so 59432 to 59441 gives ten ids, the number of user toolbars the
// limit test expects.
constexpr UINT kLastUserBar = 59441;
constexpr UINT kCopy = 57634;
// The entry is an id, a tab, the prompt, a line break and a short title. The first test expects
// just the part before the line break as the description of command 31470.
constexpr char kTexts[] = "31470\tWrites the view as plain text\nAs text\n";
// Registered at namespace scope, so the text is there before a test runs. The size leaves out the
// terminating zero of the literal.
const platform::StringTableRegistration g_texts(L"CustomizeDialogTests", kTexts, sizeof(kTexts) - 1);

// A frame that records the customize command instead of acting on it, so a test can count how
// often the toolbar button sent it. Other commands take the normal route of the base class.
class CommandFrame : public CFrameWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        // A handler info pointer means the caller is looking for a handler rather than executing
        // the command, so such a call is passed on and not counted. The same goes for other
        // notification codes, such as the update of a command's state.
        if (nCode == CN_COMMAND && !pHandlerInfo && nID == kCustomize) {
            commands.push_back(nID);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    // The frame is a member of the fixture. The usual frame deletes itself at this point, which
    // would free memory that was never allocated on its own, so the override does nothing.
    void PostNcDestroy() override {}
    std::vector<UINT> commands;
};

// Two 16 x 15 images for the standard bar (New, Copy), magenta clear.
std::string TwoImages() {
    // The header announces 32 columns, 15 rows, 3 colours and one character per pixel. The blank
    // is the magenta that counts as clear.
    std::string xpm = "/* XPM */\nstatic const char* b[] = {\n\"32 15 3 1\",\n\"  c #ff00ff\",\n\"r c #e02020\",\n"
                      "\"u c #2040e0\",\n";
    // A row is 2 + 12 + 4 + 12 + 2 = 32 characters. Cut at column 16, each image has a 12 pixel
    // block with 2 clear columns on either side. The last row, y = 14, closes the array instead of
    // adding a comma.
    for (int y = 0; y < 15; ++y)
        xpm += "\"" + std::string(2, ' ') + std::string(12, 'r') + std::string(4, ' ') + std::string(12, 'u') +
               std::string(2, ' ') + (y < 14 ? "\",\n" : "\"\n};\n");
    return xpm;
}

// Shared setup for the dialog tests. It owns the frame and the standard bar, while the dialogs it
// opens live on the heap and delete themselves when they are closed.
class CustomizeDialog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 610, 410)));
        // The menu covers the cases of the scan: a separator, a nested popup, accelerator texts
        // after a tab, an escaped ampersand and a popup with no entries. Changing an entry or its
        // place changes the lists and row numbers expected by the tests below.
        HMENU menu = platform::ui::BuildMenu(
            {{MF_POPUP,
              0,
              L"&File",
              {{MF_STRING, ID_FILE_NEW, L"&New\tCtrl+N", {}},
               {MF_SEPARATOR, 0, L"", {}},
               {MF_POPUP, 0, L"&Export", {{MF_STRING, 31470, L"As &text", {}}, {MF_STRING, 31471, L"As &PDF", {}}}},
               {MF_STRING, ID_APP_EXIT, L"E&xit", {}}}},
             {MF_POPUP,
              0,
              L"&Edit",
              {{MF_STRING, kCopy, L"&Copy\tCtrl+C", {}}, {MF_STRING, 31472, L"Fish && &chips", {}}}},
             {MF_POPUP, 0, L"&Empty", {}}});
        CMenu* bar = CMenu::FromHandle(menu);
        ASSERT_TRUE(frame.SetMenu(bar));
        ASSERT_TRUE(standard.Create(&frame, AFX_DEFAULT_TOOLBAR_STYLE, kStandardBar));
        // The buttons come from the template and the image registered under this id by the
        // fixture's members. These are constructed before SetUp runs, so the load finds them.
        ASSERT_TRUE(standard.LoadToolBar(kStandardBar));
        standard.SetWindowText(L"Standard");
        frame.EnableDocking(CBRS_ALIGN_ANY);
        standard.EnableDocking(CBRS_ALIGN_ANY);
        frame.DockPane(&standard);
        // Reserves the ids for user toolbars. A frame without this call reports a maximum of 0
        // user toolbars, as the limit test shows.
        ASSERT_TRUE(frame.InitUserToolbars(nullptr, kFirstUserBar, kLastUserBar));
        frame.RecalcLayout();
        platform::ui::RunMessageLoop(30);
        // Message boxes would stop the test, so the hook answers them with the current value of
        // answer and stores their text. It captures the fixture, and therefore the previous hook
        // is kept and put back in TearDown.
        previousHook = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            questions.emplace_back(static_cast<LPCWSTR>(text));
            return answer;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHook(previousHook);
        // Tests may leave their dialog open. It is closed here while its frame still exists, and a
        // test that closed it already gets null from the lookup.
        if (CMFCToolBarsCustomizeDialog* open = CMFCToolBarsCustomizeDialog::OpenFor(&frame))
            open->DestroyWindow();
        // One test destroys the frame itself, after which the handle is null and there is nothing
        // left to destroy.
        if (frame.m_hWnd)
            frame.DestroyWindow();
    }

    // Opens the dialog without a modal loop and returns it, or null if it could not be created.
    // The caller must not delete the pointer, nor use it once the dialog has been closed.
    CMFCToolBarsCustomizeDialog* Open(BOOL scanMenus = TRUE, BOOL userToolbars = TRUE) {
        auto* dialog = new CMFCToolBarsCustomizeDialog(&frame, scanMenus);
        // Set before Create, so that the page is built with or without the buttons for user
        // toolbars.
        if (userToolbars)
            dialog->EnableUserDefinedToolbars();
        if (!dialog->Create())
            return nullptr;
        platform::ui::RunMessageLoop(20);
        return dialog;
    }
    static std::vector<std::wstring> Texts(CListBox& list) {
        std::vector<std::wstring> texts;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            texts.emplace_back(static_cast<LPCWSTR>(text));
        }
        return texts;
    }
    static CListBox& ListOf(CWnd& page, UINT id) { return *static_cast<CListBox*>(page.GetDlgItem(id)); }
    // Selecting a row in code sends no notification, so the page would not react. The
    // LBN_SELCHANGE a user's click would cause is therefore sent to the page, which then refills
    // its commands or its description.
    static void ChooseRow(CWnd& page, UINT id, int row) {
        ListOf(page, id).SetCurSel(row);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
    }
    static CListCtrl& BarList(CMFCToolBarsToolbarsPropertyPage& page) {
        return *static_cast<CListCtrl*>(page.GetDlgItem(CMFCToolBarsToolbarsPropertyPage::kToolbars));
    }
    // Gives name and check mark of each row in list order, so one comparison covers the toolbars
    // present, their order and their visibility.
    static std::vector<std::pair<std::wstring, bool>> BarRows(CMFCToolBarsToolbarsPropertyPage& page) {
        std::vector<std::pair<std::wstring, bool>> rows;
        CListCtrl& list = BarList(page);
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.emplace_back(static_cast<LPCWSTR>(list.GetItemText(i, 0)), list.GetCheck(i) != FALSE);
        return rows;
    }
    // Sets selection and focus together, then lets pending messages run, because the tests read or
    // click the page's buttons right afterwards.
    static void SelectBar(CMFCToolBarsToolbarsPropertyPage& page, int row) {
        BarList(page).SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        platform::ui::PumpPending();
    }
    static bool Enabled(CWnd& page, UINT id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static void Click(CWnd& page, UINT id) {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
    }
    // Clicks a button of the page that opens the name dialog, types name there and presses OK
    // (or Cancel); whether OK was enabled for that name.
    static bool ClickAndName(CMFCToolBarsToolbarsPropertyPage& page, UINT button, const wchar_t* name, bool ok = true) {
        // Both flags are written by the timer's function while Click is still waiting. That
        // function holds references to them, which works because the name dialog keeps this call
        // from returning until it has been answered.
        bool okEnabled = false;
        bool seen = false;
        // The timer has to be started before the click: the click does not return until the name
        // dialog closes, and the timer fires inside that dialog's own message loop.
        QTimer::singleShot(30, [&] {
            CDialog* asked = page.NameDialog();
            if (!asked)
                return;
            seen = true;
            CWnd* edit = asked->GetDlgItem(CMFCToolBarsToolbarsPropertyPage::kNameEdit);
            edit->SetWindowText(name);
            // Makes the dialog judge the new text now, since the state of the OK button is read on
            // the next line.
            asked->SendMessage(WM_COMMAND, MAKEWPARAM(CMFCToolBarsToolbarsPropertyPage::kNameEdit, EN_CHANGE),
                               reinterpret_cast<LPARAM>(edit->m_hWnd));
            okEnabled = asked->GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
            // A refused name is cancelled even if OK was asked for; otherwise the modal dialog
            // would stay open and Click would never return. For the blank name, okEnabled is
            // false, so IDCANCEL is sent.
            asked->SendMessage(WM_COMMAND, MAKEWPARAM(ok && okEnabled ? IDOK : IDCANCEL, BN_CLICKED), 0);
        });
        Click(page, button);
        // Tells a name dialog that never appeared from one that refused the name, as both give
        // false.
        EXPECT_TRUE(seen) << "the name dialog opened";
        return okEnabled;
    }
    // The Toolbars page has index 1, after Commands at 0. Tests call this before they use the
    // page's controls.
    CMFCToolBarsToolbarsPropertyPage& ShowToolbarsPage(CMFCToolBarsCustomizeDialog& dialog) {
        EXPECT_TRUE(dialog.SetActivePage(1));
        platform::ui::PumpPending();
        return dialog.ToolbarsPage();
    }

    // The order of these members matters, as they are initialised from top to bottom. The
    // registration takes a pointer into xpm and so needs the finished string, and the template
    // registration needs standardButtons. In reverse, the bar is destroyed before the frame.
    const std::string xpm = TwoImages();
    const platform::ui::ImageResourceRegistration bitmap{platform::ui::ImageResourceKind::Bitmap, kStandardBar,
                                                         xpm.data(), xpm.size()};
    // Three entries but two images: the separator counts as a button of the bar and uses no image,
    // so Copy takes the second one. This is where the button count of 3 in the tests comes from.
    const ToolBarTemplate standardButtons{16, 15, {ID_FILE_NEW, ID_SEPARATOR, kCopy}};
    const platform::ui::ToolBarTemplateRegistration standardTemplate{kStandardBar, standardButtons};
    CommandFrame frame;
    CMFCToolBar standard;
    platform::MessageBoxHook previousHook;
    std::vector<std::wstring> questions;
    // Confirms questions unless a test sets IDCANCEL first.
    int answer = IDOK;
};

TEST_F(CustomizeDialog, ListsEveryMenuPopupAsACategoryWithItsCommands) {
    CMFCToolBarsCustomizeDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CMFCToolBarsCustomizeDialog::OpenFor(&frame), dialog);
    ASSERT_EQ(dialog->GetPageCount(), 2);
    EXPECT_EQ(dialog->GetPage(0)->TabText(), CString(L"Commands"));
    EXPECT_EQ(dialog->GetPage(1)->TabText(), CString(L"Toolbars"));
    // Changes take effect at once, so there is no OK to press, and the Cancel button serves as
    // Close.
    EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowVisible());
    CString close;
    dialog->GetDlgItem(IDCANCEL)->GetWindowText(close);
    EXPECT_EQ(close, CString(L"Close"));

    CMFCToolBarsCommandsPropertyPage& page = dialog->CommandsPage();
    ASSERT_TRUE(page.m_hWnd);
    using Texts_ = std::vector<std::wstring>;
    EXPECT_EQ(Texts(ListOf(page, CMFCToolBarsCommandsPropertyPage::kCategories)),
              (Texts_{L"File", L"Edit", L"All Commands"}))
        << "an empty popup is no category";
    EXPECT_EQ(Texts(ListOf(page, CMFCToolBarsCommandsPropertyPage::kCommands)),
              (Texts_{L"New", L"As text", L"As PDF", L"Exit"}))
        << "sub-popups' commands belong to their popup; no separators, '&' and accelerators";
    const auto description = [&] {
        CString text;
        page.GetDlgItemText(CMFCToolBarsCommandsPropertyPage::kDescription, text);
        return text;
    };
    // Row 1 of the File category is "As text", the first entry of its nested popup, and the one
    // command with a registered prompt.
    ChooseRow(page, CMFCToolBarsCommandsPropertyPage::kCommands, 1);
    EXPECT_EQ(page.SelectedCommand(), 31470u);
    EXPECT_EQ(description(), CString(L"Writes the view as plain text")) << "the command's prompt";
    ChooseRow(page, CMFCToolBarsCommandsPropertyPage::kCommands, 0);
    EXPECT_EQ(description(), CString(L"Drag a command out of this dialog box onto a toolbar.")) << "no prompt";
    ChooseRow(page, CMFCToolBarsCommandsPropertyPage::kCategories, 1);
    // The doubled ampersand of the menu text stands for one real character, so it is shown as a
    // single one rather than removed.
    EXPECT_EQ(Texts(ListOf(page, CMFCToolBarsCommandsPropertyPage::kCommands)), (Texts_{L"Copy", L"Fish & chips"}));
    ChooseRow(page, CMFCToolBarsCommandsPropertyPage::kCategories, 2);
    // The last category joins the four File and two Edit commands and sorts them by name. That is
    // why "As PDF" comes before "As text" here although the menu has them the other way round.
    EXPECT_EQ(Texts(ListOf(page, CMFCToolBarsCommandsPropertyPage::kCommands)),
              (Texts_{L"As PDF", L"As text", L"Copy", L"Exit", L"Fish & chips", L"New"}));
    // Row 2 is now Copy, while the same row in the File category is "As PDF". The selected command
    // must follow the list as shown.
    ChooseRow(page, CMFCToolBarsCommandsPropertyPage::kCommands, 2);
    EXPECT_EQ(page.SelectedCommand(), kCopy);
    const std::wstring picture = (platform::testing::PictureFolder("platform-ui") / "customize-commands.png").wstring();
    EXPECT_TRUE(platform::ui::RenderToPng(*dialog, picture.c_str()));

    // Close: the dialog goes and deletes itself.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Lets the closing finish before the lookup. The dialog pointer must not be used from here on.
    platform::ui::RunMessageLoop(20);
    EXPECT_EQ(CMFCToolBarsCustomizeDialog::OpenFor(&frame), nullptr);
}

TEST_F(CustomizeDialog, WithoutScanningTheMenusListsNoCommands) {
    CMFCToolBarsCustomizeDialog* dialog = Open(FALSE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Categories().empty());
    EXPECT_EQ(ListOf(dialog->CommandsPage(), CMFCToolBarsCommandsPropertyPage::kCategories).GetCount(), 0);
}

TEST_F(CustomizeDialog, TheCheckBoxesShowAndHideTheToolbars) {
    CMFCToolBarsCustomizeDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CMFCToolBarsToolbarsPropertyPage& page = ShowToolbarsPage(*dialog);
    using Rows = std::vector<std::pair<std::wstring, bool>>;
    EXPECT_EQ(BarRows(page), (Rows{{L"Standard", true}}));
    // Changing the check mark in code is enough here: the list reports the change and the page
    // hides the bar, with no message sent by hand.
    BarList(page).SetCheck(0, FALSE);
    platform::ui::PumpPending();
    EXPECT_FALSE(standard.IsWindowVisible());
    BarList(page).SetCheck(0, TRUE);
    platform::ui::PumpPending();
    EXPECT_TRUE(standard.IsWindowVisible());
    // Hidden elsewhere (the pane menu): the list follows when it is filled again.
    frame.ShowControlBar(&standard, FALSE, FALSE);
    // Filling sets check marks too, and these changes must not be taken for clicks by the user.
    // Otherwise refreshing the list could show or hide toolbars.
    page.FillList();
    EXPECT_EQ(BarRows(page), (Rows{{L"Standard", false}}));
    EXPECT_FALSE(standard.IsWindowVisible()) << "filling the list changes no toolbar";
}

TEST_F(CustomizeDialog, NewMakesADockedUserToolbarThatCanBeRenamedAndDeleted) {
    CMFCToolBarsCustomizeDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CMFCToolBarsToolbarsPropertyPage& page = ShowToolbarsPage(*dialog);
    SelectBar(page, 0);
    EXPECT_TRUE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kNew));
    // The standard bar can be reset, as it has loaded buttons to return to, but it can't be
    // renamed or deleted. For a user toolbar the three buttons are the other way round, which is
    // checked further down.
    EXPECT_FALSE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kRename)) << "not a user-defined toolbar";
    EXPECT_FALSE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kDelete));
    EXPECT_TRUE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kReset));

    EXPECT_FALSE(ClickAndName(page, CMFCToolBarsToolbarsPropertyPage::kNew, L"   ")) << "a blank name is refused";
    EXPECT_EQ(frame.GetUserToolBarCount(), 0);
    // The result says that OK was enabled for the name, not that it was pressed. With false as the
    // last argument Cancel is sent, so the count stays at 0.
    EXPECT_TRUE(ClickAndName(page, CMFCToolBarsToolbarsPropertyPage::kNew, L"Mine", false));
    EXPECT_EQ(frame.GetUserToolBarCount(), 0) << "cancelled";
    // The blanks around the name are dropped: "  Mine " becomes the window text "Mine" below.
    EXPECT_TRUE(ClickAndName(page, CMFCToolBarsToolbarsPropertyPage::kNew, L"  Mine "));
    ASSERT_EQ(frame.GetUserToolBarCount(), 1);
    CMFCToolBar* mine = frame.GetUserToolBarByIndex(0);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->IsUserDefined());
    EXPECT_EQ(static_cast<UINT>(mine->GetDlgCtrlID()), kFirstUserBar);
    CString name;
    mine->GetWindowText(name);
    EXPECT_EQ(name, CString(L"Mine"));
    EXPECT_TRUE(mine->IsWindowVisible());
    EXPECT_EQ(mine->GetDockSiteFrameWnd(), &frame) << "docked in the frame";
    using Rows = std::vector<std::pair<std::wstring, bool>>;
    EXPECT_EQ(BarRows(page), (Rows{{L"Standard", true}, {L"Mine", true}}));
    EXPECT_TRUE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kRename)) << "the new toolbar is selected";
    EXPECT_TRUE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kDelete));
    EXPECT_FALSE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kReset));

    EXPECT_TRUE(ClickAndName(page, CMFCToolBarsToolbarsPropertyPage::kRename, L"Ours"));
    mine->GetWindowText(name);
    EXPECT_EQ(name, CString(L"Ours"));
    EXPECT_EQ(BarRows(page), (Rows{{L"Standard", true}, {L"Ours", true}}));

    // The first deletion is declined and the second confirmed. The question is recorded both
    // times, so its number and text are checked after the first click.
    answer = IDCANCEL;
    Click(page, CMFCToolBarsToolbarsPropertyPage::kDelete);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(L"'Ours'"), std::wstring::npos);
    EXPECT_EQ(frame.GetUserToolBarCount(), 1) << "not confirmed";
    answer = IDOK;
    Click(page, CMFCToolBarsToolbarsPropertyPage::kDelete);
    EXPECT_EQ(frame.GetUserToolBarCount(), 0);
    EXPECT_EQ(BarRows(page), (Rows{{L"Standard", true}}));
    // The remaining pane is the standard bar. A deleted toolbar must leave the frame's panes as
    // well as the list of user toolbars.
    EXPECT_EQ(frame.Panes().size(), 1u) << "the toolbar left the frame";
    EXPECT_FALSE(frame.OnToolbarDelete(0, reinterpret_cast<LPARAM>(&standard))) << "only user-defined ones";
}

TEST_F(CustomizeDialog, AtMostTenUserToolbarsOnTheirOwnIds) {
    CMFCToolBarsCustomizeDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    CMFCToolBarsToolbarsPropertyPage& page = ShowToolbarsPage(*dialog);
    // Nine toolbars, "Bar A" to "Bar I", are made through the frame directly, with a pointer to
    // the name as the last argument. The result is the new toolbar as a number, or 0 if there is
    // none.
    for (int i = 0; i < 9; ++i) {
        const CString name = CString(L"Bar ") + static_cast<wchar_t>(L'A' + i);
        EXPECT_NE(frame.OnToolbarCreateNew(0, reinterpret_cast<LPARAM>(&name)), 0);
    }
    // The page was bypassed, so it is filled again before its buttons are checked. With nine of
    // ten toolbars made, New must still be enabled.
    page.FillList();
    EXPECT_TRUE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kNew));
    EXPECT_TRUE(ClickAndName(page, CMFCToolBarsToolbarsPropertyPage::kNew, L"Tenth"));
    EXPECT_EQ(frame.GetUserToolBarCount(), 10);
    EXPECT_FALSE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kNew)) << "the tenth was the last";
    const CString more = L"Eleventh";
    EXPECT_EQ(frame.OnToolbarCreateNew(0, reinterpret_cast<LPARAM>(&more)), 0);
    std::vector<UINT> ids;
    for (int i = 0; i < frame.GetUserToolBarCount(); ++i)
        ids.push_back(static_cast<UINT>(frame.GetUserToolBarByIndex(i)->GetDlgCtrlID()));
    std::vector<UINT> expected;
    for (UINT id = kFirstUserBar; id <= kLastUserBar; ++id)
        expected.push_back(id);
    // Ids are given out upwards without gaps, in the order of creation.
    EXPECT_EQ(ids, expected);

    // A deleted toolbar frees its id for the next one.
    CMFCToolBar* third = frame.GetUserToolBarByIndex(2);
    // Index 2 holds id 59434. After the deletion that gap is the one free id, so the next toolbar
    // must get it, although nine others exist.
    EXPECT_TRUE(frame.OnToolbarDelete(0, reinterpret_cast<LPARAM>(third)));
    page.FillList();
    EXPECT_TRUE(Enabled(page, CMFCToolBarsToolbarsPropertyPage::kNew));
    auto* again = reinterpret_cast<CMFCToolBar*>(frame.OnToolbarCreateNew(0, reinterpret_cast<LPARAM>(&more)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<UINT>(again->GetDlgCtrlID()), kFirstUserBar + 2);

    // A second frame that never gets a window, used for the range checks alone. It starts with a
    // limit of 0.
    CFrameWnd unprepared;
    EXPECT_EQ(unprepared.GetMaxUserToolbars(), 0);
    // A range whose last id lies below its first is refused.
    EXPECT_FALSE(unprepared.InitUserToolbars(nullptr, 59441, 59432));
    // 100 to 199 would be a hundred ids. The call succeeds, but the limit is cut to ten.
    EXPECT_TRUE(unprepared.InitUserToolbars(nullptr, 100, 199));
    EXPECT_EQ(unprepared.GetMaxUserToolbars(), 10) << "never more than ten";
}

TEST_F(CustomizeDialog, WithoutUserToolbarsTheirButtonsAreGone) {
    CMFCToolBarsCustomizeDialog* dialog = Open(TRUE, FALSE);
    ASSERT_NE(dialog, nullptr);
    CMFCToolBarsToolbarsPropertyPage& page = ShowToolbarsPage(*dialog);
    for (UINT id : {CMFCToolBarsToolbarsPropertyPage::kNew, CMFCToolBarsToolbarsPropertyPage::kRename,
                    CMFCToolBarsToolbarsPropertyPage::kDelete})
        EXPECT_FALSE(page.GetDlgItem(id)->IsWindowVisible()) << id;
    // Reset concerns the standard bars and so stays without user toolbars.
    EXPECT_TRUE(page.GetDlgItem(CMFCToolBarsToolbarsPropertyPage::kReset)->IsWindowVisible());
}

TEST_F(CustomizeDialog, ACommandDraggedOntoAToolbarBecomesItsButtonAndResetRestoresTheBar) {
    const CString name = L"Mine";
    auto* mine = reinterpret_cast<CMFCToolBar*>(frame.OnToolbarCreateNew(0, reinterpret_cast<LPARAM>(&name)));
    ASSERT_NE(mine, nullptr);
    CMFCToolBarsCustomizeDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    platform::ui::RunMessageLoop(30);
    CMFCToolBarsCommandsPropertyPage& page = dialog->CommandsPage();
    CListBox& commands = ListOf(page, CMFCToolBarsCommandsPropertyPage::kCommands);
    ChooseRow(page, CMFCToolBarsCommandsPropertyPage::kCategories, 1);  // Edit: Copy, Fish & chips
    // Drags a row of the command list to a point on the screen. The row's rectangle is already in
    // client coordinates of the list, and the target is converted to them as well, so it may lie
    // outside the list or be negative.
    const auto drag = [&](int row, CPoint screenTarget) {
        CRect item;
        commands.GetItemRect(row, &item);
        CPoint to = screenTarget;
        commands.ScreenToClient(&to);
        platform::ui::SendDrag(commands.m_hWnd, item.CenterPoint(), to, 6);
        platform::ui::PumpPending();
    };
    CRect bar;
    mine->GetWindowRect(&bar);
    ASSERT_FALSE(bar.IsRectEmpty());
    // Copy (with the image the standard bar shows for it) onto the empty user toolbar.
    drag(0, bar.CenterPoint());
    ASSERT_EQ(mine->GetButtonCount(), 1);
    EXPECT_EQ(mine->GetItemID(0), kCopy);
    UINT id = 0;
    UINT style = 0;
    int image = -1;
    // The user toolbar has no images of its own, so an index of 0 or more shows that the drop
    // found one for Copy. A button without an image would leave a negative index.
    mine->GetButtonInfo(0, id, style, image);
    EXPECT_GE(image, 0) << "the image came from the standard bar";
    // "Fish & chips" has no image anywhere: a text button, put before Copy.
    CRect copy;
    mine->GetItemRect(0, &copy);
    mine->ClientToScreen(&copy);
    // One pixel inside the left edge of Copy lies in its first half, so the new button goes before
    // it and Copy moves from index 0 to 1.
    drag(1, CPoint(copy.left + 1, copy.CenterPoint().y));
    ASSERT_EQ(mine->GetButtonCount(), 2);
    EXPECT_EQ(mine->GetItemID(0), 31472u);
    EXPECT_EQ(mine->GetButtonText(0), CString(L"Fish && chips")) << "the '&' is no access key";
    EXPECT_EQ(mine->GetItemID(1), kCopy);
    const std::wstring picture = (platform::testing::PictureFolder("platform-ui") / "customize-dropped.png").wstring();
    EXPECT_TRUE(platform::ui::RenderToPng(frame, picture.c_str()));

    // Dropped on no toolbar: nothing changes.
    CRect frameRect;
    frame.GetWindowRect(&frameRect);
    // For the frame placed at (10, 10) to (610, 410) this is the point (310, 390), near the bottom
    // edge and away from the toolbars.
    drag(0, CPoint(frameRect.CenterPoint().x, frameRect.bottom - 20));
    EXPECT_EQ(mine->GetButtonCount(), 2);
    EXPECT_EQ(standard.GetButtonCount(), 3);

    // Onto the standard bar at its end, then Reset brings back its loaded buttons.
    CRect standardRect;
    standard.GetWindowRect(&standardRect);
    // Three pixels from the right end lies behind the last button, so the command is appended: the
    // three loaded buttons keep their indexes and the new one gets index 3.
    drag(1, CPoint(standardRect.right - 3, standardRect.CenterPoint().y));
    ASSERT_EQ(standard.GetButtonCount(), 4);
    EXPECT_EQ(standard.GetItemID(3), 31472u);
    CMFCToolBarsToolbarsPropertyPage& bars = ShowToolbarsPage(*dialog);
    SelectBar(bars, 0);
    answer = IDCANCEL;
    // Reset asks first, and a declined question must leave the dropped button in place. After the
    // confirmed one, the three buttons of the template are back, with Copy at index 2.
    Click(bars, CMFCToolBarsToolbarsPropertyPage::kReset);
    EXPECT_EQ(standard.GetButtonCount(), 4) << "not confirmed";
    answer = IDOK;
    Click(bars, CMFCToolBarsToolbarsPropertyPage::kReset);
    ASSERT_EQ(standard.GetButtonCount(), 3);
    EXPECT_EQ(standard.GetItemID(2), kCopy);

    // Closing the dialog keeps what was put on the toolbars and asks nothing.
    ASSERT_TRUE(dialog->SetActivePage(0));
    drag(1, CPoint(standardRect.right - 3, standardRect.CenterPoint().y));
    ASSERT_EQ(standard.GetButtonCount(), 4);
    // The earlier resets have already recorded questions, so the count is compared before and
    // after closing instead of with zero.
    const size_t asked = questions.size();
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_EQ(CMFCToolBarsCustomizeDialog::OpenFor(&frame), nullptr);
    EXPECT_EQ(questions.size(), asked);
    EXPECT_EQ(standard.GetButtonCount(), 4);
    EXPECT_EQ(mine->GetButtonCount(), 2);
}

TEST_F(CustomizeDialog, TheCustomizeButtonSendsItsCommandUntilItIsDisabled) {
    // A click on an id the bar does not have fails and sends nothing, which the count of recorded
    // commands at the end relies on.
    EXPECT_FALSE(standard.ClickButton(kCustomize)) << "no customize button yet";
    standard.EnableCustomizeButton(TRUE, kCustomize, L"Customize...");
    EXPECT_TRUE(standard.HasCustomizeButton());
    EXPECT_EQ(standard.GetCustomizeText(), CString(L"Customize..."));
    EXPECT_EQ(standard.GetButtonCount(), 3) << "not one of the bar's buttons";
    ASSERT_TRUE(standard.ClickButton(kCustomize));
    // The record is read after pending messages have run, so the check does not depend on the
    // command arriving within the click.
    platform::ui::PumpPending();
    EXPECT_EQ(frame.commands, std::vector<UINT>{kCustomize});
    standard.EnableCustomizeButton(FALSE, kCustomize, CString());
    EXPECT_FALSE(standard.HasCustomizeButton());
    EXPECT_FALSE(standard.ClickButton(kCustomize));
    EXPECT_EQ(frame.commands.size(), 1u);
}

TEST_F(CustomizeDialog, TheFrameClosesItsDialogWhenItGoes) {
    ASSERT_NE(Open(), nullptr);
    // The handle is copied first, because the dialog object deletes itself along with its window
    // and could not be asked afterwards.
    const HWND dialog = CMFCToolBarsCustomizeDialog::OpenFor(&frame)->m_hWnd;
    frame.DestroyWindow();
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(CMFCToolBarsCustomizeDialog::OpenFor(&frame), nullptr);
}

// The texts of a window's child controls, in their order.
std::vector<std::wstring> ChildTexts(CWnd& window) {
    std::vector<std::wstring> texts;
    for (CWnd* child = window.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        // Controls without text, such as lists, are skipped, so the expected texts name just the
        // labels and buttons.
        if (!text.IsEmpty())
            texts.emplace_back(static_cast<LPCWSTR>(text));
    }
    return texts;
}

std::wstring TextOf(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return static_cast<LPCWSTR>(text);
}

// The texts expected in one language. The lists follow the order of the child controls, so moving
// a control breaks the comparison as much as a changed text does.
struct DialogLanguage {
    LANGID language;
    const wchar_t* caption;
    const wchar_t* commandsTab;
    const wchar_t* toolbarsTab;
    std::vector<std::wstring> commandsTexts;
    std::vector<std::wstring> toolbarsTexts;
    const wchar_t* allCommands;
    const wchar_t* close;
    const wchar_t* newCaption;
    std::vector<std::wstring> nameTexts;
    const wchar_t* deleteQuestion;
    const wchar_t* resetQuestion;
};

// The questions contain the toolbar names used by the test, 'Mine' and 'Standard'. These are data
// and stay the same in both languages, while the name offered for a new toolbar is translated.
const DialogLanguage kDialogLanguages[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
     L"Customize",
     L"Commands",
     L"Toolbars",
     {L"Categ&ories:", L"Comman&ds:", L"Drag a command out of this dialog box onto a toolbar."},
     {L"Tool&bars:", L"&New...", L"Rena&me...", L"&Delete", L"&Reset"},
     L"All Commands",
     L"Close",
     L"New Toolbar",
     {L"&Toolbar name:", L"Custom 1", L"OK", L"Cancel"},
     L"Are you sure you want to delete the 'Mine' toolbar?",
     L"Are you sure you want to reset the changes made to the 'Standard' toolbar?"},
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
     L"Anpassen",
     L"Befehle",
     L"Symbolleisten",
     {L"&Kategorien:", L"Be&fehle:", L"Ziehen Sie einen Befehl aus diesem Dialogfeld auf eine Symbolleiste."},
     {L"&Symbolleisten:", L"&Neu...", L"&Umbenennen...", L"&L\u00f6schen", L"&Zur\u00fccksetzen"},
     L"Alle Befehle",
     L"Schlie\u00dfen",
     L"Neue Symbolleiste",
     {L"&Name der Symbolleiste:", L"Benutzerdefiniert 1", L"OK", L"Abbrechen"},
     L"Soll die Symbolleiste 'Mine' wirklich gel\u00f6scht werden?",
     L"Sollen die \u00c4nderungen an der Symbolleiste 'Standard' wirklich zur\u00fcckgesetzt werden?"},
};

// The dialog, its pages, the name dialog and the questions speak the display language.
TEST_F(CustomizeDialog, EveryTextFollowsTheDisplayLanguage) {
    // The rounds share one frame, so each must leave it as it was found: no user toolbar, no open
    // dialog.
    for (const DialogLanguage& expected : kDialogLanguages) {
        SCOPED_TRACE(expected.language);
        // Set before the dialog is opened, so that its texts are built in this language.
        platform::SetResourceLanguage(expected.language);
        CMFCToolBarsCustomizeDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TextOf(*dialog), expected.caption);
        EXPECT_EQ(std::wstring(dialog->GetPage(0)->TabText()), expected.commandsTab);
        EXPECT_EQ(std::wstring(dialog->GetPage(1)->TabText()), expected.toolbarsTab);
        EXPECT_EQ(ChildTexts(dialog->CommandsPage()), expected.commandsTexts);
        ASSERT_FALSE(dialog->Categories().empty());
        // The category of all commands comes after those of the menus, so its name is read from
        // the back.
        EXPECT_EQ(std::wstring(dialog->Categories().back().name), expected.allCommands);
        ASSERT_NE(dialog->GetDlgItem(IDCANCEL), nullptr);
        EXPECT_EQ(TextOf(*dialog->GetDlgItem(IDCANCEL)), expected.close);

        CMFCToolBarsToolbarsPropertyPage& page = ShowToolbarsPage(*dialog);
        EXPECT_EQ(ChildTexts(page), expected.toolbarsTexts);
        std::wstring nameCaption;
        std::vector<std::wstring> nameTexts;
        // Started before the click for the same reason as in ClickAndName. The texts are copied
        // before the name is typed, as the edit field is among the children and should still hold
        // the offered name.
        QTimer::singleShot(30, [&] {
            CDialog* asked = page.NameDialog();
            if (!asked)
                return;
            nameCaption = TextOf(*asked);
            nameTexts = ChildTexts(*asked);
            CWnd* edit = asked->GetDlgItem(CMFCToolBarsToolbarsPropertyPage::kNameEdit);
            edit->SetWindowText(L"Mine");
            asked->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        Click(page, CMFCToolBarsToolbarsPropertyPage::kNew);
        EXPECT_EQ(nameCaption, expected.newCaption);
        EXPECT_EQ(nameTexts, expected.nameTexts) << "label, offered name, OK, Cancel";
        ASSERT_EQ(frame.GetUserToolBarCount(), 1);

        // The previous round's confirmed deletion was recorded too, so the list is emptied to
        // compare exactly two questions.
        questions.clear();
        answer = IDCANCEL;
        // Row 1 is the new toolbar and row 0 the standard bar. Both questions are declined, which
        // keeps 'Mine' for the real deletion below.
        SelectBar(page, 1);
        Click(page, CMFCToolBarsToolbarsPropertyPage::kDelete);
        SelectBar(page, 0);
        Click(page, CMFCToolBarsToolbarsPropertyPage::kReset);
        EXPECT_EQ(questions, (std::vector<std::wstring>{expected.deleteQuestion, expected.resetQuestion}));
        answer = IDOK;
        SelectBar(page, 1);
        // The toolbar must go before the next round, which expects exactly one user toolbar after
        // creating its own.
        Click(page, CMFCToolBarsToolbarsPropertyPage::kDelete);
        EXPECT_EQ(frame.GetUserToolBarCount(), 0);
        dialog->DestroyWindow();
        platform::ui::PumpPending();
    }
    // The language is not part of the fixture and TearDown does not restore it, so the test puts
    // the default back for those that follow.
    platform::SetResourceLanguage(0);
}

}  // namespace customize_dialog_tests
