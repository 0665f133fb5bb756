// The free module tree with its free-standing frame and tree view on the offscreen platform:
// built from a sea list, started, shown, patched through its commands, clicked, its context
// menu and pictures, and closed and deleted.

#include "FacettaTestSupport.h"

#include "legacy/FreeModuleTree.h"
#include "legacy/ui/AntrelUiLibrary.h"
#include "legacy/ui/AntrelUiResources.h"
#include "legacy/ui/FreeStandaloneFrame.h"
#include "legacy/ui/ModuleTreeView.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Unattended.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace antreluitest {

// A module that counts what the view asks of it.
class TreeTestModule : public CModule {
    // Gives the class its run-time information. DYNCREATE objects are made without arguments, so
    // the class has to keep a default constructor.
    DECLARE_DYNCREATE(TreeTestModule)
public:
    void OnPopupDialog() override { ++dialogs; }
    void DisplayHelp() override { ++helps; }
    void OnUserIfCommand(int n) override { userIfCommands.push_back(n); }
    // Appends ownEntries entries with ids from 10001 up and returns their number. With 2 the ids
    // are 10001 and 10002; with 0 the pop-up stays as it came, and the menu test expects neither a
    // separator nor a second information entry.
    int BuildContextMenu(CMenu* menu) override {
        for (int i = 0; i < ownEntries; ++i)
            menu->AppendMenu(MF_STRING, 10001 + i, L"Own entry");
        return ownEntries;
    }
    void ProcessContextMenu(int code) override { codes.push_back(code); }
    // Returns a reference, so the text has to live in a member: a string made here would be gone
    // before the caller read it.
    CString const& InfoText() const override { return m_info; }

    int dialogs = 0;
    int helps = 0;
    int ownEntries = 0;
    std::vector<int> userIfCommands;
    std::vector<int> codes;

private:
    CString m_info = L"A test module";
};
IMPLEMENT_DYNCREATE(TreeTestModule, CModule)

}  // namespace antreluitest

namespace {

using antreluitest::TreeTestModule;
// Registers the class under the name that starts the list lines in SetUp, such as "TreeTestModule
// Sensor ...". It is a namespace-scope object, so this happens before a test runs, and it stands
// after IMPLEMENT_DYNCREATE, whose run-time class it uses.
const CModuleRegister g_testModule(RUNTIME_CLASS(TreeTestModule), L"TreeTestModule");

// Notes every special mode processed on a dispatcher.
class ModeRecorder : public CCommandDispatcherClient {
public:
    // Notes a mode as its number, a space and the text: mode 1 with "$Create" becomes "1 $Create".
    // A null text counts as empty, so a wide string is not built from a null pointer.
    long OnMode(unsigned long mode, void const*, wchar_t const* text, void const*) {
        modes.push_back(std::to_wstring(mode) + L" " + (text ? text : L""));
        return 0;
    }
    std::vector<std::wstring> modes;
};

// Each test gets its own tree, recorder and box list, while the sea is the application's and
// outlives the test. SetUp therefore only writes the lists, the test calls Create itself, and
// TearDown empties them again.
class FreeTree : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(main.Open(700, 500));
        // Message boxes are answered with IDOK and kept as "caption|text", for example "Modul
        // Info:|A test module". The hook captures this fixture, so TearDown has to put the
        // previous one back before the fixture is gone.
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const& caption, UINT) {
            boxes.push_back(std::wstring(caption.GetString()) + L"|" + text.GetString());
            return IDOK;
        });
        sea = CSeaBase::ApplicationSea();
        // Station - Sensor, Filter - Detail;  Logger
        sea->AddListLine(L"Bench.Modules", L"TreeTestModule Station \"Test bench\" 3");
        // The fields are class, module name, user-interface name and picture number. The
        // sub-modules of a module stand in the list called after it: Filter is a line of
        // Station.Modules, and its Detail a line of Filter.Modules. The order of the lines is the
        // order in which the tests expect the items.
        sea->AddListLine(L"Station.Modules", L"TreeTestModule Sensor Sensor 84");
        sea->AddListLine(L"Station.Modules", L"TreeTestModule Filter Filter 5");
        sea->AddListLine(L"Filter.Modules", L"TreeTestModule Detail Detail 7");
        sea->AddListLine(L"Station.Modules", L"TreeTestModule Logger Logger 88");
        // The recorder joins before a test calls Create, because the first modes are sent during
        // that call.
        tree.CommandDispatcher()->AddClient(mcSetSpecialMode, &recorder, AsCommandHandler(&ModeRecorder::OnMode),
                                            L"recorder", nullptr);
    }
    // The recorder leaves first, so a shutdown started here is no longer noted. The modules go
    // while the main window is still open, and the pending messages are handled before the lists,
    // the hook and the window are taken away.
    void TearDown() override {
        tree.CommandDispatcher()->RemoveClient(&recorder);
        // Some tests never call Create or have already deleted the modules; the top module is null
        // then and there is nothing to shut down.
        if (tree.TopModule())
            tree.DeleteModules();
        platform::ui::PumpPending();
        // Lines left in the sea would still be there when the next SetUp adds its own:
        // Station.Modules would hold six lines instead of three, and the counts of 5 would no
        // longer hold.
        for (wchar_t const* list : {L"Bench.Modules", L"Station.Modules", L"Filter.Modules"})
            CResourceList(sea, list).RemoveAll();
        platform::SetMessageBoxHook(m_previousBox);
        main.Close();
    }
    // Looked up afresh on each call, because closing and reopening the window makes a new frame.
    // The answer is null without a window or when the active view is of another class; Items and
    // DoubleClick use it unchecked, so the view has to be open for them.
    CFreeModuleTreeView* View() {
        antrel::FreeTreeWindow* window = tree.Window();
        auto* frame = window ? dynamic_cast<CFrameWnd*>(window->Frame()) : nullptr;
        return frame ? dynamic_cast<CFreeModuleTreeView*>(frame->GetActiveView()) : nullptr;
    }
    TreeTestModule* Module(wchar_t const* name) { return dynamic_cast<TreeTestModule*>(tree.FindModule(name)); }
    // Lists the item texts from top to bottom, a parent before its children, with one space for
    // each level. Detail lies two levels below the top and gives "  Detail".
    std::vector<std::wstring> Items() {
        std::vector<std::wstring> items;
        CTreeCtrl& control = View()->GetTreeCtrl();
        Walk(control, control.GetRootItem(), 0, items);
        return items;
    }
    // The loop goes through the siblings and the recursion through the children. A null item ends
    // both, so a leaf adds nothing more and an empty tree gives an empty list.
    void Walk(CTreeCtrl& control, HTREEITEM item, int depth, std::vector<std::wstring>& items) {
        for (; item; item = control.GetNextSiblingItem(item)) {
            items.push_back(std::wstring(static_cast<size_t>(depth), L' ') + control.GetItemText(item).GetString());
            Walk(control, control.GetChildItem(item), depth + 1, items);
        }
    }
    void DoubleClick(HTREEITEM item, bool shift) {
        CTreeCtrl& control = View()->GetTreeCtrl();
        CRect text;
        // TRUE asks for the rectangle of the text alone, so its centre lies on the label. When the
        // rectangle cannot be had, the assertion leaves this helper but not the calling test.
        ASSERT_TRUE(control.GetItemRect(item, &text, TRUE));
        if (shift)
            platform::ui::SendClickWithKeys(control.m_hWnd, text.CenterPoint().x, text.CenterPoint().y, {VK_SHIFT});
        platform::ui::SendClickWithKeys(control.m_hWnd, text.CenterPoint().x, text.CenterPoint().y, {});
        // The double-click message goes straight to the view, with the Shift state in its flags
        // and the point in client coordinates.
        View()->SendMessage(WM_LBUTTONDBLCLK, shift ? MK_SHIFT : 0,
                            MAKELPARAM(text.CenterPoint().x, text.CenterPoint().y));
        platform::ui::PumpPending();
    }

    facettatest::MainFrame main;
    CResourceSea* sea = nullptr;
    CFreeModuleTree tree;
    // Declared after the tree and so destroyed before it: TearDown has to take it off the
    // dispatcher, or the tree would keep a client that no longer exists.
    ModeRecorder recorder;
    std::vector<std::wstring> boxes;

private:
    platform::MessageBoxHook m_previousBox;
};

// An unknown list and an empty list name end alike: Create counts 0 modules, yet the tree has a
// placeholder as its top module.
TEST_F(FreeTree, AMissingListGivesTheEmptyTreeAndNoSpecialMode) {
    for (wchar_t const* list : {L"Nowhere.Modules", L""}) {
        CFreeModuleTree empty;
        ModeRecorder modes;
        empty.CommandDispatcher()->AddClient(mcSetSpecialMode, &modes, AsCommandHandler(&ModeRecorder::OnMode),
                                             L"modes", nullptr);
        EXPECT_EQ(empty.Create(sea, list), 0);
        ASSERT_NE(empty.TopModule(), nullptr);
        EXPECT_EQ(empty.TopModule()->Name(), L"Empty");
        EXPECT_EQ(empty.TopModule()->UserIfName(), L"Empty Tree");
        EXPECT_EQ(empty.TopModule()->BitmapId(), 0);
        EXPECT_TRUE(modes.modes.empty());
        // The recorder of this round is destroyed before the tree, so it is removed from the
        // dispatcher first.
        empty.CommandDispatcher()->RemoveClient(&modes);
        // The test deletes the placeholder itself while the tree still gives its address;
        // Init(nullptr) follows before the tree goes at the end of the round.
        delete empty.TopModule();
        empty.Init(nullptr);
    }
}

TEST_F(FreeTree, CreateBuildsStartsAndCountsTheTreeAndDeleteModulesShutsItDown) {
    // Five modules: Station, its sub-modules Sensor, Filter and Logger, and Detail below Filter.
    EXPECT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    EXPECT_EQ(recorder.modes, (std::vector<std::wstring>{L"1 $Create", L"2 $PostCreate", L"5 $Idle"}));
    ASSERT_NE(Module(L"Detail"), nullptr);
    EXPECT_EQ(Module(L"Detail")->ContainerModule(), Module(L"Filter"));
    EXPECT_EQ(tree.TopModule(), Module(L"Station"));
    EXPECT_EQ(tree.WindowTitle(), L"Bench.Modules") << "the list name becomes the title";
    EXPECT_EQ(tree.FindModule(L"Nobody"), nullptr);

    EXPECT_EQ(tree.WriteBack(sea, L"Copy.Modules"), 5);
    CResourceList copy(sea, L"Copy.Modules");
    ASSERT_TRUE(copy.GotoHead());
    // Fields count from 0: field 0 is the class, field 1 the module name.
    EXPECT_EQ(copy.GetCurrentLine()->GetString(1), L"Station");
    // TearDown does not empty Copy.Modules, so the test does it here.
    CResourceList(sea, L"Copy.Modules").RemoveAll();

    tree.DeleteModules();
    // The recorder is still a client at this point, so the shutdown arrives as the last entry.
    EXPECT_EQ(recorder.modes.back(), L"3 $Shutdown");
    EXPECT_EQ(tree.TopModule(), nullptr);
}

TEST_F(FreeTree, TheWindowShowsTheTreeTitledAndOpenViewTwiceKeepsOneFrame) {
    tree.WindowTitle(L"My own tree");
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    EXPECT_EQ(tree.WindowTitle(), L"My own tree") << "a title set before is kept";
    EXPECT_EQ(tree.ViewIsOpen(), 0);
    tree.OpenView(0);
    EXPECT_EQ(tree.ViewIsOpen(), 0) << "closing nothing does nothing";
    tree.OpenView(1);
    platform::ui::PumpPending();
    ASSERT_EQ(tree.ViewIsOpen(), 1);
    CWnd* frame = tree.Window()->Frame();
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, L"My own tree");
    EXPECT_EQ(frame->GetOwner(), AfxGetMainWnd());
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Test bench", L" Sensor", L" Filter", L"  Detail", L" Logger"}));
    // The class name is a plain char pointer; the std::string on the other side makes this a
    // comparison of text, not of addresses.
    EXPECT_EQ(View()->GetRuntimeClass()->m_lpszClassName, std::string("CFreeModuleTreeView"));

    // The handle is kept as a value: it can still be given to IsWindow after the close, when the
    // frame object may no longer be used.
    const HWND first = frame->m_hWnd;
    // The name changes while the window is open. The second OpenView(1) keeps the frame but has to
    // show the new name.
    Module(L"Logger")->SetUserIfName(L"Logbook");
    tree.OpenView(1);
    EXPECT_EQ(tree.Window()->Frame()->m_hWnd, first) << "one frame";
    EXPECT_EQ(Items().back(), L" Logbook") << "rebuilt";
    EXPECT_GT(facettatest::RenderPicture(*tree.Window()->Frame(), "antrel-free-tree.png"), 0U);

    tree.OpenView(0);
    platform::ui::PumpPending();
    EXPECT_EQ(tree.ViewIsOpen(), 0);
    EXPECT_FALSE(::IsWindow(first));
    tree.OpenView(1);
    EXPECT_EQ(tree.ViewIsOpen(), 1) << "a new frame after the close";
}

TEST_F(FreeTree, AnEmptyTitleShowsAsOhneTitel) {
    CFreeStandaloneFrame* frame = new CFreeStandaloneFrame;
    // An empty title is replaced when the frame is made, so the caption and Title() both give the
    // substitute.
    ASSERT_EQ(frame->Erzeugen(L"", RUNTIME_CLASS(CFreeModuleTreeView)), 1);
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, L"Ohne Titel");
    EXPECT_EQ(frame->Title(), L"Ohne Titel");
    frame->DestroyWindow();
    platform::ui::PumpPending();
}

// The place has to survive a close and a reopen under the same title, and must not be found under
// another one.
TEST_F(FreeTree, ThePositionIsStoredUnderTheTitleAndRestored) {
    tree.WindowTitle(L"Placed tree");
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    tree.OpenView(1);
    platform::ui::PumpPending();
    tree.Window()->Frame()->MoveWindow(60, 70, 320, 240);
    platform::ui::PumpPending();
    WINDOWPLACEMENT placed{};
    // GetWindowPlacement needs the length of the structure set beforehand.
    placed.length = sizeof placed;
    ASSERT_TRUE(tree.Window()->Frame()->GetWindowPlacement(&placed));
    tree.OpenView(0);
    platform::ui::PumpPending();
    EXPECT_NE(sea, nullptr);
    tree.OpenView(1);
    platform::ui::PumpPending();
    WINDOWPLACEMENT restored{};
    restored.length = sizeof restored;
    ASSERT_TRUE(tree.Window()->Frame()->GetWindowPlacement(&restored));
    // Compares the whole rectangle, so the size has to come back as well as the corner.
    EXPECT_EQ(CRect(restored.rcNormalPosition), CRect(placed.rcNormalPosition));
    EXPECT_EQ(CRect(placed.rcNormalPosition).TopLeft(), CPoint(60, 70));

    // Under another title the stored place is not found.
    tree.OpenView(0);
    // The title changes while the window is closed, so the next open looks for a place under the
    // new title.
    tree.WindowTitle(L"Another tree");
    tree.OpenView(1);
    platform::ui::PumpPending();
    WINDOWPLACEMENT other{};
    other.length = sizeof other;
    ASSERT_TRUE(tree.Window()->Frame()->GetWindowPlacement(&other));
    EXPECT_NE(CRect(other.rcNormalPosition).TopLeft(), CPoint(60, 70));
}

TEST_F(FreeTree, AddModuleToTreeViewAnswers0WithoutAContainerAnd1WithOne) {
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    TreeTestModule* station = Module(L"Station");
    EXPECT_EQ(tree.DoCommand(L"AddModuleToTreeView", 1, station, L""), 0) << "no window: nothing";
    tree.OpenView(1);
    auto* added = new TreeTestModule;
    added->SetUserIfName(L"Added");
    // The new module gets its container and joins the sub-module list of Filter before the
    // command, since the view has to find the parent item through the container. It is the last
    // sub-module there, so its item comes after Detail.
    added->Create(L"Added", Module(L"Filter"));
    Module(L"Filter")->AddModule(added);
    EXPECT_EQ(tree.DoCommand(L"AddModuleToTreeView", 1, added, L""), 1);
    EXPECT_EQ(Items(),
              (std::vector<std::wstring>{L"Test bench", L" Sensor", L" Filter", L"  Detail", L"  Added", L" Logger"}));
    EXPECT_NE(added->TreeItem(), nullptr);
    EXPECT_EQ(View()->ModuleOf(added->TreeItem()), added);

    // Takes away the item but not the module, which stays in the sub-module list of Filter.
    EXPECT_EQ(tree.DoCommand(L"RemoveModuleFromTreeView", 0, added, L""), 1);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Test bench", L" Sensor", L" Filter", L"  Detail", L" Logger"}));
    EXPECT_EQ(tree.DoCommand(L"AddModuleToTreeView", 1, station, L""), 0) << "the top has no container";
    // Six items: the five from the lists and Added, which returns because a rebuild follows the
    // sub-module lists.
    EXPECT_EQ(Items().size(), 6U) << "the whole tree rebuilt, the added module (still a sub-module) with it";
    EXPECT_EQ(tree.DoCommand(L"RepaintTree", 0, nullptr, L""), 0);
}

TEST_F(FreeTree, DoubleClickOpensTheDialogAndWithShiftTheInformationBox) {
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    tree.OpenView(1);
    platform::ui::PumpPending();
    TreeTestModule* sensor = Module(L"Sensor");
    DoubleClick(sensor->TreeItem(), false);
    EXPECT_EQ(sensor->dialogs, 1);
    EXPECT_TRUE(boxes.empty());
    DoubleClick(sensor->TreeItem(), true);
    // Still 1: with Shift the information box takes the place of the dialog.
    EXPECT_EQ(sensor->dialogs, 1);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Modul Info:|A test module"});
    // A point beyond the items hits no module, so the number of boxes stays at 1.
    View()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(600, 400));
    EXPECT_EQ(boxes.size(), 1U) << "empty space: nothing";

    View()->GetTreeCtrl().SelectItem(sensor->TreeItem());
    // Help is asked of the selected module. Both messages come with lParam 0, so OnHelpInfo gets a
    // null HELPINFO and has to work from the selection alone. Each message adds one call, which
    // gives 2.
    View()->SendMessage(WM_HELP, 0, 0);
    View()->SendMessage(WM_COMMANDHELP, 0, 0);
    EXPECT_EQ(sensor->helps, 2);
}

TEST_F(FreeTree, TheContextMenuWithAndWithoutTheModulesOwnEntries) {
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    TreeTestModule* filter = Module(L"Filter");
    // The German menu; both languages below.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    // Without own entries the menu has just 10000. With two it has 10000, 10001, 10002, a
    // separator, which reports id 0, and 10100.
    for (int own : {0, 2}) {
        filter->ownEntries = own;
        CMenu menu;
        // The function is static and needs no open view. The pop-up belongs to the menu, so it is
        // not used after DestroyMenu; a new menu in each round starts without the entries of the
        // round before.
        CMenu* popup = CFreeModuleTreeView::BuildModuleMenu(menu, *filter);
        ASSERT_NE(popup, nullptr);
        std::vector<UINT> ids;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            ids.push_back(popup->GetMenuItemID(i));
        if (own == 0)
            EXPECT_EQ(ids, std::vector<UINT>{10000});
        else
            EXPECT_EQ(ids, (std::vector<UINT>{10000, 10001, 10002, 0, 10100}));
        CString text;
        popup->GetMenuString(0, text, MF_BYPOSITION);
        EXPECT_EQ(text, L"Modul-Info");
        menu.DestroyMenu();
    }
    // The language is set outside the fixture and TearDown does not touch it, so it is put back
    // here for what follows.
    platform::SetResourceLanguage(0);

    tree.OpenView(1);
    platform::ui::PumpPending();
    CTreeCtrl& control = View()->GetTreeCtrl();
    // Another item is selected first, so that the check below proves that the right click moved
    // the selection.
    control.SelectItem(Module(L"Sensor")->TreeItem());
    CRect text;
    ASSERT_TRUE(control.GetItemRect(filter->TreeItem(), &text, TRUE));
    // Nobody chooses: the menu ends at once, dismissed.
    platform::ui::SetUnattended(true);
    platform::ui::SendRightClick(control.m_hWnd, text.CenterPoint().x, text.CenterPoint().y);
    platform::ui::PumpPending();
    platform::ui::SetUnattended(false);
    EXPECT_EQ(control.GetSelectedItem(), filter->TreeItem()) << "the right-clicked item is selected";
    EXPECT_TRUE(boxes.empty());

    // The commands go to the selected module, now Filter. Own entries lose 10000 on the way:
    // 10001, 10050 and 10098 arrive as 1, 50 and 98. 10099 becomes the command -1, 10000 and 10100
    // show one box each, and 9999 and 10101 lie outside the range and do nothing.
    for (UINT id : {10001U, 10050U, 10098U, 10099U, 10000U, 10100U, 10101U, 9999U})
        View()->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(filter->codes, (std::vector<int>{1, 50, 98}));
    EXPECT_EQ(filter->userIfCommands, std::vector<int>{-1});
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"Modul Info:|A test module", L"Modul Info:|A test module"}))
        << "10000 and 10100 show the box";
}

// The first information entry speaks the display language; the appended one and the box's
// caption exist in German only.
TEST_F(FreeTree, TheMenuAndTheInformationBoxInGermanAndEnglish) {
    struct Case {
        LANGID language;
        std::vector<std::wstring> entries;
        wchar_t const* box;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), {L"Modul-Info", L"Modul-Info"}, L"Modul Info:|A test module"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), {L"Module Info", L"Modul-Info"}, L"Modul Info:|A test module"},
    };
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    tree.OpenView(1);
    platform::ui::PumpPending();
    TreeTestModule* filter = Module(L"Filter");
    // Own entries are needed here: without them the menu has no entry 10100 to read.
    filter->ownEntries = 2;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        platform::SetResourceLanguage(c.language);
        CMenu menu;
        CMenu* popup = CFreeModuleTreeView::BuildModuleMenu(menu, *filter);
        ASSERT_NE(popup, nullptr);
        std::vector<std::wstring> entries;
        for (UINT id : {10000U, 10100U}) {
            CString text;
            // Read by command id, so the module's own entries between the two do not matter.
            popup->GetMenuString(id, text, MF_BYCOMMAND);
            entries.emplace_back(text.GetString());
        }
        EXPECT_EQ(entries, c.entries);
        menu.DestroyMenu();
        // Emptied in each round, so that the check below sees just the box of the current
        // language.
        boxes.clear();
        DoubleClick(filter->TreeItem(), true);
        EXPECT_EQ(boxes, std::vector<std::wstring>{c.box});
    }
    platform::SetResourceLanguage(0);
}

TEST_F(FreeTree, PictureIdsAbove80ComeFromTheSecondStrip) {
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    tree.OpenView(1);
    CImageList* images = View()->Images();
    ASSERT_NE(images, nullptr);
    // Pictures 0 to 80 are 81 and come from the first strip; 81 to 89 are 9 more from the second.
    // 80 and 81 below test the two sides of the border, 89 the last picture.
    EXPECT_EQ(images->GetImageCount(), 90);
    CClientDC screen(View());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap canvas;
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 25, 25));
    CBitmap* old = dc.SelectObject(&canvas);
    for (int picture : {0, 40, 80, 81, 85, 89}) {
        images->Draw(&dc, picture, CPoint(0, 0), ILD_NORMAL);
        // Left of the centre: clear of the number's marks.
        EXPECT_EQ(dc.GetPixel(8, 12), antrel_resources::PictureBodyColour(picture)) << picture;
    }
    // A bitmap cannot be deleted while it is selected into a device context, and the canvas is
    // destroyed before the context, so the old bitmap goes back in first.
    dc.SelectObject(old);
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(View()->GetTreeCtrl().GetItemImage(Module(L"Logger")->TreeItem(), image, selected));
    // The picture number of Logger's list line is the image index itself, for the normal and the
    // selected state alike.
    EXPECT_EQ(image, 88);
    EXPECT_EQ(selected, 88);
}

// Makes the protected handler public, so that a test can call it directly.
class TextView : public CFreeModuleTreeView {
public:
    using CFreeModuleTreeView::OnGetDispInfo;
};

TEST_F(FreeTree, AUserInterfaceNameLongerThanTheTextBufferIsCutAndTerminated) {
    TreeTestModule module;
    module.SetUserIfName(L"A rather long name for a module");
    wchar_t buffer[12];
    // The buffer is longer than the size told to the view, and its filling shows whether something
    // was written past that size.
    std::wmemset(buffer, L'#', 12);
    NMTVDISPINFO info{};
    info.item.mask = TVIF_TEXT;
    info.item.pszText = buffer;
    // Room for 8 characters with the terminator: 7 of the name remain, "A rathe", the null goes to
    // index 7, and index 8 keeps its mark.
    info.item.cchTextMax = 8;
    // The item data is the module's address, from which the handler gets the name; no tree item
    // has to exist.
    info.item.lParam = reinterpret_cast<LPARAM>(&module);
    // Starts at a value other than 0, so the check proves that the handler sets the result.
    LRESULT result = 5;
    TextView view;
    // The view has no window here, so the handler has to manage with the structure alone.
    view.OnGetDispInfo(&info.hdr, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::wstring(buffer), L"A rathe");
    EXPECT_EQ(buffer[8], L'#') << "nothing written past the buffer";
}

TEST_F(FreeTree, DeleteModulesAndTheDestructorCloseAnOpenWindowFirst) {
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    tree.OpenView(1);
    // Taken before the deletion, because the tree has no window to ask afterwards.
    const HWND frame = tree.Window()->Frame()->m_hWnd;
    tree.DeleteModules();
    EXPECT_EQ(tree.ViewIsOpen(), 0);
    EXPECT_FALSE(::IsWindow(frame));
    // A tree that goes with its window open closes it; its modules stay.
    HWND otherFrame = nullptr;
    CModule* kept = nullptr;
    {
        CFreeModuleTree other;
        ASSERT_EQ(other.Create(sea, L"Bench.Modules"), 5);
        other.OpenView(1);
        otherFrame = other.Window()->Frame()->m_hWnd;
        EXPECT_TRUE(::IsWindow(otherFrame));
        // The address is kept because the modules outlive their tree; the test has to delete the
        // top module itself.
        kept = other.TopModule();
    }
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(otherFrame));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Name(), L"Station");
    delete kept;
}

// A window library that cannot make windows: the tree gives the open up.
class NoWindows : public antrel::FreeTreeWindows {
public:
    antrel::FreeTreeWindow* OpenFreeTreeWindow(CFreeModuleTree&, CString const&) override {
        ++asked;
        return nullptr;
    }
    int asked = 0;
};

TEST_F(FreeTree, AWindowThatCannotBeMadeLeavesTheTreeWithoutOne) {
    ASSERT_EQ(tree.Create(sea, L"Bench.Modules"), 5);
    antrel::FreeTreeWindows* previous = antrel::GetFreeTreeWindows();
    NoWindows none;
    // The registration reaches beyond this test and points to a local object, so the previous one
    // has to be restored before the end. The checks in between are EXPECTs, which do not leave the
    // test early.
    antrel::RegisterFreeTreeWindows(&none);
    tree.OpenView(1);
    EXPECT_EQ(tree.ViewIsOpen(), 0);
    EXPECT_EQ(tree.DoCommand(L"RepaintTree", 0, nullptr, L""), 0);
    tree.OpenView(1);
    // The first failure leaves no window behind, so the second OpenView(1) asks again and the
    // count is 2.
    EXPECT_EQ(none.asked, 2) << "each open tries again";
    antrel::RegisterFreeTreeWindows(previous);
}

}  // namespace
