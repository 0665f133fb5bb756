// The ribbon bar and the menu bar pane: tables by language, commands from clicks on its windows,
// element states from the frame's update handlers, categories switched by their tabs.

#include "platform/ui/Menu.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MFCMenuBar.h"
#include "platform/ui/MFCRibbonBar.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"

#include "platform/core/UiLanguage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ribbon_tests {

using platform::ui::RibbonCategoryTemplate;
using platform::ui::RibbonElementKind;
using platform::ui::RibbonElementTemplate;
using platform::ui::RibbonPanelTemplate;
using platform::ui::RibbonTemplate;

constexpr UINT kRibbonId = 4307;
constexpr UINT kButton = 41001;
constexpr UINT kCheck = 41002;
constexpr UINT kCombo = 41003;
constexpr UINT kMenuButton = 41004;
constexpr UINT kFirstItem = 41005;
constexpr UINT kSecondItem = 41006;
constexpr UINT kUnhandled = 41007;
constexpr UINT kOtherCategory = 41008;
constexpr UINT kFileOpen = 41009;
constexpr UINT kExit = 41010;
constexpr UINT kRecentFile = 41020;

RibbonTemplate MakeRibbon(const wchar_t* first, const wchar_t* second) {
    RibbonTemplate ribbon;
    ribbon.applicationKeys = L"F";
    ribbon.applicationMenu = {{RibbonElementKind::Button, kFileOpen, L"&Open...", L"", 0, {}, L""}};
    ribbon.applicationButtons = {{RibbonElementKind::Button, kExit, L"E&xit", L"", 0, {}, L""}};
    ribbon.recentLabel = L"Recent Documents";
    ribbon.quickAccess = {kFileOpen};
    RibbonElementTemplate menu{RibbonElementKind::MenuButton, kMenuButton, L"Menu", L"", 0, {}, L""};
    menu.items = {{RibbonElementKind::Button, kFirstItem, L"First", L"", 0, {}, L""},
                  {RibbonElementKind::Separator, 0, L"", L"", 0, {}, L""},
                  {RibbonElementKind::Button, kSecondItem, L"Second", L"", 0, {}, L""}};
    ribbon.categories = {
        RibbonCategoryTemplate{
            first,
            {RibbonPanelTemplate{L"One",
                                 {{RibbonElementKind::Button, kButton, L"Button", L"", 0, {}, L""},
                                  {RibbonElementKind::CheckBox, kCheck, L"Check", L"", 0, {}, L""},
                                  {RibbonElementKind::Button, kUnhandled, L"Nobody", L"", 0, {}, L""}}},
             RibbonPanelTemplate{L"Two", {{RibbonElementKind::ComboBox, kCombo, L"Combo", L"", 90, {}, L""}, menu}}}},
        RibbonCategoryTemplate{
            second,
            {RibbonPanelTemplate{L"Three", {{RibbonElementKind::Button, kOtherCategory, L"Other", L"", 0, {}, L""}}}}}};
    return ribbon;
}

const platform::ui::RibbonTemplateRegistration g_english(kRibbonId, 1033, MakeRibbon(L"Start", L"Tools"));
const platform::ui::RibbonTemplateRegistration g_german(kRibbonId, 1031, MakeRibbon(L"Anfang", L"Werkzeuge"));

class RibbonFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    bool checked = false;
    CMFCRibbonBar ribbon;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        const bool ours = nID == kButton || nID == kCheck || nID == kCombo || nID == kFirstItem || nID == kSecondItem ||
                          nID == kOtherCategory || nID == kFileOpen || nID == kExit ||
                          (nID >= kRecentFile && nID < kRecentFile + 4);
        if (ours && nCode == CN_UPDATE_COMMAND_UI && pExtra) {
            auto* state = static_cast<CCmdUI*>(pExtra);
            state->Enable(TRUE);
            if (nID == kCheck)
                state->SetCheck(checked ? 1 : 0);
            return TRUE;
        }
        if (ours && nCode == CN_COMMAND) {
            if (!pHandlerInfo)
                commands.push_back(nID);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class RibbonBar : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
    void TearDown() override {
        if (frame)
            frame->DestroyWindow();
        ::SetThreadUILanguage(1024);
    }
    void Open(LANGID language) {
        ::SetThreadUILanguage(language);
        frame = new RibbonFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"ribbon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 400)));
        ASSERT_TRUE(frame->ribbon.Create(frame));
        ASSERT_TRUE(frame->ribbon.LoadFromResource(kRibbonId));
        frame->RecalcLayout();
    }
    RibbonFrame* frame = nullptr;
};

TEST(RibbonTemplates, TheLanguageChoosesTheTableThenItsPrimaryLanguageThenTheFirst) {
    EXPECT_EQ(platform::ui::FindRibbonTemplate(kRibbonId, 1031)->categories[0].text, std::wstring(L"Anfang"));
    EXPECT_EQ(platform::ui::FindRibbonTemplate(kRibbonId, 1033)->categories[0].text, std::wstring(L"Start"));
    // German (Switzerland) takes German, French the first registered.
    EXPECT_EQ(platform::ui::FindRibbonTemplate(kRibbonId, 2055)->categories[0].text, std::wstring(L"Anfang"));
    EXPECT_EQ(platform::ui::FindRibbonTemplate(kRibbonId, 1036)->categories[0].text, std::wstring(L"Start"));
    EXPECT_EQ(platform::ui::FindRibbonTemplate(kRibbonId + 1, 1033), nullptr);
    {
        const platform::ui::RibbonTemplateRegistration french(kRibbonId, 1036, MakeRibbon(L"Début", L"Outils"));
        EXPECT_EQ(platform::ui::FindRibbonTemplate(kRibbonId, 1036)->categories[0].text, std::wstring(L"Début"));
    }
    EXPECT_EQ(platform::ui::FindRibbonTemplate(kRibbonId, 1036)->categories[0].text, std::wstring(L"Start"));
}

TEST_F(RibbonBar, LoadsInTheThreadsLanguageWithTheMainCategoryFirst) {
    Open(1031);
    CMFCRibbonBar& ribbon = frame->ribbon;
    ASSERT_EQ(ribbon.GetCategoryCount(), 3);
    EXPECT_EQ(ribbon.GetMainCategory(), ribbon.GetCategory(0));
    EXPECT_EQ(ribbon.GetCategory(1)->GetName(), L"Anfang");
    EXPECT_EQ(ribbon.GetActiveCategoryIndex(), 1);
    EXPECT_FALSE(ribbon.SetActiveCategory(0)) << "the main category has no tab";
    EXPECT_FALSE(ribbon.LoadFromResource(kRibbonId + 1));
    EXPECT_EQ(ribbon.GetCategory(1)->GetName(), L"Anfang") << "a missing table leaves the ribbon as it was";
    // Removing the categories keeps the main one; loading again in another language.
    ribbon.RemoveAllCategories();
    EXPECT_EQ(ribbon.GetCategoryCount(), 1);
    EXPECT_EQ(ribbon.FindByID(kButton, FALSE), nullptr);
    ::SetThreadUILanguage(1033);
    ASSERT_TRUE(ribbon.LoadFromResource(kRibbonId));
    EXPECT_EQ(ribbon.GetCategoryCount(), 3);
    EXPECT_EQ(ribbon.GetCategory(2)->GetName(), L"Tools");
}

TEST_F(RibbonBar, ItsWindowsTellTheFrameTheirCommands) {
    Open(1033);
    CMFCRibbonBar& ribbon = frame->ribbon;
    frame->OnUpdateControlBars();
    auto* button = static_cast<CButton*>(ribbon.GetDlgItem(kButton));
    ASSERT_NE(button, nullptr);
    button->Click();
    platform::ui::PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kButton});
    // A menu button tells the item chosen, not itself.
    frame->commands.clear();
    auto* menu = static_cast<CMFCMenuButton*>(ribbon.GetDlgItem(kMenuButton));
    ASSERT_NE(menu, nullptr);
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(kSecondItem)); });
    menu->Click();
    platform::ui::PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kSecondItem});
    // A combo box's choice updates the element and tells its command.
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(ribbon.FindByID(kCombo));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetDropDownWidth(), 90);
    combo->AddItem(L"a", 10);
    combo->AddItem(L"b", 20);
    combo->AddItem(L"c", 30);
    EXPECT_FALSE(combo->SelectItem(3));
    EXPECT_TRUE(combo->SelectItem(static_cast<DWORD_PTR>(20)));
    EXPECT_EQ(combo->GetCurSel(), 1);
    frame->commands.clear();
    EXPECT_TRUE(ribbon.ChooseComboItem(kCombo, 2));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(static_cast<CComboBox*>(ribbon.GetDlgItem(kCombo))->GetCurSel(), 2);
    EXPECT_FALSE(ribbon.ChooseComboItem(kCombo, 5));
    EXPECT_FALSE(ribbon.ClickElement(kCombo));
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCombo});
}

// Over a control its command's tool tip shows: without a string-table entry (this table's
// program has none) the element's text without "&"; switched off, none.
TEST_F(RibbonBar, ItsControlsShowTheirCommandsToolTips) {
    Open(1033);
    CMFCRibbonBar& ribbon = frame->ribbon;
    EXPECT_EQ(ribbon.GetToolTip(kFileOpen), L"Open...");
    EXPECT_EQ(ribbon.GetToolTipDescription(kFileOpen), L"");
    EXPECT_EQ(ribbon.GetToolTip(kUnhandled), L"Nobody");
    EXPECT_EQ(ribbon.GetToolTip(49999), L"");
    const auto tipOver = [&](UINT id) {
        CWnd* control = ribbon.GetDlgItem(static_cast<int>(id));
        EXPECT_NE(control, nullptr) << id;
        if (!control)
            return CString(L"(no control)");
        CRect place;
        control->GetWindowRect(&place);
        ribbon.ScreenToClient(&place);
        TTTOOLINFOW info{};
        const INT_PTR hit = ribbon.OnToolHitTest(place.CenterPoint(), &info);
        if (hit < 0)
            return CString();
        EXPECT_EQ(hit, static_cast<INT_PTR>(id));
        EXPECT_EQ(info.hwnd, ribbon.m_hWnd);
        EXPECT_EQ(CRect(info.rect), place);
        return CString(info.lpszText);
    };
    EXPECT_EQ(tipOver(kButton), L"Button");
    EXPECT_EQ(tipOver(kCheck), L"Check");
    EXPECT_EQ(tipOver(kFileOpen), L"Open...");
    TTTOOLINFOW info{};
    EXPECT_EQ(ribbon.OnToolHitTest(CPoint(-5, -5), &info), -1);
    // Shown by the program's tool-tip control when the mouse rests over the control.
    CWnd* button = ribbon.GetDlgItem(kButton);
    ASSERT_NE(button, nullptr);
    platform::ui::SendMouseMove(button->m_hWnd, 5, 5);
    platform::ui::RunMessageLoop(700);
    const HWND tip = platform::ui::ToolTipWindowForTests();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(::IsWindowVisible(tip));
    CString shown;
    CWnd::FromHandle(tip)->GetWindowText(shown);
    EXPECT_EQ(shown, L"Button");
    platform::ui::SendMouseMove(frame->m_hWnd, 790, 390);
    ribbon.EnableToolTips(FALSE);
    EXPECT_EQ(tipOver(kButton), L"");
}

TEST_F(RibbonBar, StatesComeFromTheUpdateHandlers) {
    Open(1033);
    CMFCRibbonBar& ribbon = frame->ribbon;
    frame->checked = true;
    frame->OnUpdateControlBars();
    EXPECT_TRUE(ribbon.FindByID(kCheck)->IsChecked());
    EXPECT_EQ(static_cast<CButton*>(ribbon.GetDlgItem(kCheck))->GetCheck(), BST_CHECKED);
    // No handler: disabled, its window too, and a click does nothing.
    EXPECT_TRUE(ribbon.FindByID(kUnhandled)->IsDisabled());
    EXPECT_FALSE(ribbon.GetDlgItem(kUnhandled)->IsWindowEnabled());
    EXPECT_FALSE(ribbon.ClickElement(kUnhandled));
    EXPECT_FALSE(ribbon.ClickElement(kButton + 100));
    EXPECT_TRUE(frame->commands.empty());
    frame->checked = false;
    frame->OnUpdateControlBars();
    EXPECT_FALSE(ribbon.FindByID(kCheck)->IsChecked());
    EXPECT_EQ(static_cast<CButton*>(ribbon.GetDlgItem(kCheck))->GetCheck(), BST_UNCHECKED);
    // A check box's click is its command; the check follows the handler, not the click.
    static_cast<CButton*>(ribbon.GetDlgItem(kCheck))->Click();
    platform::ui::PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kCheck});
    frame->OnUpdateControlBars();
    EXPECT_EQ(static_cast<CButton*>(ribbon.GetDlgItem(kCheck))->GetCheck(), BST_UNCHECKED);
}

// The application button's menu: the file menu, the recent files under their label (none while
// the list is empty), the main panel's buttons; a recent file chosen is its command.
TEST_F(RibbonBar, TheApplicationMenuShowsTheRecentFilesAndTheMainButtons) {
    Open(1033);
    CMFCRibbonBar& ribbon = frame->ribbon;
    CRecentFileList recent(kRecentFile, L"Recent File List", L"File%d", 4);
    ribbon.SetRecentFileList(&recent);
    auto* button = dynamic_cast<CMFCMenuButton*>(ribbon.GetDlgItem(0xFF00));
    ASSERT_NE(button, nullptr);
    // Its items as "text=id", greyed ones marked, separators as "-".
    const auto items = [&] {
        std::vector<std::wstring> texts;
        for (int i = 0; i < GetMenuItemCount(button->m_hMenu); ++i) {
            const UINT state = GetMenuState(button->m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR) {
                texts.emplace_back(L"-");
                continue;
            }
            wchar_t text[128] = {};
            GetMenuString(button->m_hMenu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            texts.push_back(std::wstring(text) + L"=" + std::to_wstring(GetMenuItemID(button->m_hMenu, i)) +
                            ((state & MF_GRAYED) ? L" (greyed)" : L""));
        }
        return texts;
    };
    frame->OnUpdateControlBars();
    EXPECT_EQ(items(), (std::vector<std::wstring>{L"&Open...=41009", L"-", L"E&xit=41010"}));
    recent.Add(L"/nowhere/a.txt");
    recent.Add(L"/nowhere/b.txt");
    frame->OnUpdateControlBars();
    EXPECT_EQ(items(), (std::vector<std::wstring>{L"&Open...=41009", L"-", L"Recent Documents=0 (greyed)",
                                                  L"&1 /nowhere/b.txt=41020", L"&2 /nowhere/a.txt=41021", L"-",
                                                  L"E&xit=41010"}));
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(kRecentFile + 1)); });
    button->Click();
    platform::ui::PumpPending();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kRecentFile + 1});
}

TEST_F(RibbonBar, ATabShowsItsCategorysPanels) {
    Open(1033);
    CMFCRibbonBar& ribbon = frame->ribbon;
    EXPECT_NE(ribbon.GetDlgItem(kButton), nullptr);
    EXPECT_EQ(ribbon.GetDlgItem(kOtherCategory), nullptr);
    // Only the active category is searched unless asked otherwise.
    EXPECT_EQ(ribbon.FindByID(kOtherCategory), nullptr);
    EXPECT_NE(ribbon.FindByID(kOtherCategory, FALSE), nullptr);
    ASSERT_TRUE(ribbon.SetActiveCategory(2));
    EXPECT_EQ(ribbon.GetDlgItem(kButton), nullptr);
    EXPECT_NE(ribbon.GetDlgItem(kOtherCategory), nullptr);
    // The application menu's commands are found wherever the tabs stand; the quick access row
    // shows them.
    EXPECT_NE(ribbon.FindByID(kFileOpen), nullptr);
    EXPECT_NE(ribbon.GetDlgItem(kFileOpen), nullptr);
    EXPECT_TRUE(ribbon.ClickElement(kFileOpen));
    EXPECT_EQ(frame->commands, std::vector<UINT>{kFileOpen});
    EXPECT_GT(ribbon.CalcFixedLayout(TRUE, TRUE).cy, CMFCRibbonBar::kTabRowHeight);
}

TEST_F(RibbonBar, TheMenuBarPaneTakesTheMenuOffTheFrameAndBack) {
    frame = new RibbonFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, kButton, L"Go");
    frame->m_hMenuDefault = menu;
    CMFCMenuBar bar;
    ASSERT_TRUE(bar.Create(frame));
    EXPECT_EQ(bar.GetHMenu(), menu);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), menu);
    EXPECT_TRUE(bar.IsVisible());
    bar.ShowPane(FALSE, FALSE, FALSE);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
    HMENU other = CreateMenu();
    AppendMenu(other, MF_STRING, kCheck, L"Other");
    bar.CreateFromMenu(other);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr) << "hidden, the bar shows no menu";
    bar.ShowPane(TRUE, FALSE, TRUE);
    EXPECT_EQ(::GetMenu(frame->m_hWnd), other);
    bar.ResetAll();
    EXPECT_EQ(::GetMenu(frame->m_hWnd), menu);
    bar.DestroyWindow();
    ::SetMenu(frame->m_hWnd, nullptr);
    DestroyMenu(other);
}

}  // namespace ribbon_tests
