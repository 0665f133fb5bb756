// The context-menu manager: registered menus by name and id, shown for an owner whose update
// handlers set the items' states and which gets the chosen command.

#include "platform/ui/Menu.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <vector>

namespace context_menu_manager_tests {

constexpr UINT kMenu = 9301;
constexpr UINT kOther = 9302;
constexpr UINT kMissing = 9309;
constexpr UINT kCut = 57635, kCopy = 57634, kPaste = 57637;

const platform::ui::MenuTemplateRegistration g_menu(kMenu, {{MF_POPUP,
                                                             0,
                                                             L"Edit",
                                                             {{MF_STRING, kCut, L"Cu&t", {}},
                                                              {MF_STRING, kCopy, L"&Copy", {}},
                                                              {MF_SEPARATOR, 0, nullptr, {}},
                                                              {MF_STRING | MF_GRAYED, kPaste, L"&Paste", {}}}}});
const platform::ui::MenuTemplateRegistration g_other(kOther, {{MF_POPUP, 0, L"Other", {{MF_STRING, 1, L"One", {}}}}});

// Disables Cut and enables Paste through its update handlers; records the commands it gets.
class Owner : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra && (nID == kCut || nID == kPaste)) {
            static_cast<CCmdUI*>(pExtra)->Enable(nID == kPaste);
            return TRUE;
        }
        if (nCode == CN_COMMAND && !pHandlerInfo) {
            commands.push_back(nID);
            return TRUE;
        }
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class ContextMenus : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }
    Owner owner;
    CContextMenuManager manager;
};

TEST_F(ContextMenus, MenusAreRegisteredOnceUnderANameWhenTheyExist) {
    EXPECT_TRUE(manager.AddMenu(L"Bearbeiten", kMenu));
    EXPECT_FALSE(manager.AddMenu(L"Bearbeiten", kOther)) << "name taken";
    EXPECT_FALSE(manager.AddMenu(L"Again", kMenu)) << "menu registered";
    EXPECT_FALSE(manager.AddMenu(L"Missing", kMissing)) << "no such menu";
    EXPECT_FALSE(manager.AddMenu(L"", kOther));
    EXPECT_TRUE(manager.AddMenu(L"Explorer", kOther));
    EXPECT_EQ(manager.GetMenuNames(), (std::vector<CString>{L"Bearbeiten", L"Explorer"}));
    UINT id = 0;
    HMENU menu = manager.GetMenuByName(L"Explorer", &id);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(id, kOther);
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(menu, 0), 0), 1u);
    ::DestroyMenu(menu);
    EXPECT_EQ(manager.GetMenuByName(L"Nothing"), nullptr);
}

// The states come from the owner's handlers (Cut off, Paste on), others keep the template's.
TEST_F(ContextMenus, TheOwnersHandlersSetTheStatesAndTheChosenCommandReachesIt) {
    ASSERT_TRUE(manager.AddMenu(L"Bearbeiten", kMenu));
    struct Case {
        UINT choose;
        bool offered;
    } cases[] = {{kCut, false}, {kCopy, true}, {kPaste, true}};
    for (const Case& c : cases) {
        owner.commands.clear();
        bool offered = !c.offered;
        platform::ui::WhenPopupMenuOpens([&] {
            offered = platform::ui::ChooseFromOpenPopupMenu(c.choose);
            if (!offered) {
                EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(kCopy));
            }
        });
        EXPECT_TRUE(manager.ShowPopupMenu(kMenu, 20, 20, &owner));
        platform::ui::PumpPending();
        EXPECT_EQ(offered, c.offered) << c.choose;
        EXPECT_EQ(owner.commands, (std::vector<UINT>{c.offered ? c.choose : kCopy})) << c.choose;
    }
}

// (A menu that opened would wait here for a choice that never comes.)
TEST_F(ContextMenus, AnUnregisteredMenuOrAMissingOwnerShowsNothing) {
    EXPECT_FALSE(manager.ShowPopupMenu(kMenu, 20, 20, &owner));
    ASSERT_TRUE(manager.AddMenu(L"Bearbeiten", kMenu));
    EXPECT_FALSE(manager.ShowPopupMenu(kMenu, 20, 20, nullptr));
    EXPECT_FALSE(manager.ShowPopupMenu(kOther, 20, 20, &owner)) << "not registered";
    platform::ui::PumpPending();
    EXPECT_TRUE(owner.commands.empty());
}

// A popup that does not force the focus leaves it with the window that had it.
TEST_F(ContextMenus, APopupThatDoesNotForceTheFocusLeavesItWhereItWas) {
    CWnd edit;
    ASSERT_TRUE(edit.Create(L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &owner, 5));
    manager.SetForceMenuFocus(FALSE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kCopy, L"&Copy");
    edit.SetFocus();
    // The owner's activation, which the window system reports later, gives the edit the focus.
    platform::ui::PumpPending();
    const HWND before = ::GetFocus();
    ASSERT_EQ(before, edit.GetSafeHwnd());
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(kCopy)); });
    EXPECT_TRUE(manager.ShowPopupMenu(menu.m_hMenu, 20, 20, &owner));
    // The window system may report the popup's closing after the call returns; the focus then
    // settles on the window that had it, never elsewhere.
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return ::GetFocus() == before; }))
        << "focus on " << ::GetFocus() << ", not " << before;
    platform::ui::PumpPending();
    EXPECT_EQ(owner.commands, (std::vector<UINT>{kCopy}));
}

}  // namespace context_menu_manager_tests
