// The module tree in its docking pane (user levels, neutral names, double clicks, context menus,
// rebuild notices), the favourites pane and its stored list, the tree in a stand-alone frame,
// and the command viewer.

#include "NodaraWindowTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/testing/Waiting.h"

#include "module-framework/ui/CommandViewer.h"
#include "module-framework/ui/ModuleFavoritesPane.h"
#include "module-framework/ui/ModuleTree.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ui/ModuleTreeResources.h"
#include "module-framework/ui/ModuleTreeWindow.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;

// Swaps opening a dialog or help for counting, so a test can tell whether a click reached the
// module without a window of the module's own appearing.
class CountingModule : public CModule {
public:
    void OnPopupDialog() override { ++dialogs; }
    void DisplayHelp() override { ++helps; }
    // Makes the class name settable from the fixture. The favourites store a name together with a
    // class name and compare both on loading, so the tests need a known value here.
    void SetClass(CString const& name) { SetClassName(name); }
    int dialogs = 0;
    int helps = 0;
};

// Siblings are taken by the loop and children by recursion, which gives display order. A null item
// ends both, so an empty tree adds nothing. The depth becomes leading spaces: an item at depth 2
// such as "Einzelheit" is recorded as "  Einzelheit".
void Walk(CTreeCtrl& tree, HTREEITEM item, int depth, std::vector<std::wstring>& items) {
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        items.push_back(std::wstring(static_cast<size_t>(depth), L' ') + tree.GetItemText(item).GetString());
        Walk(tree, tree.GetChildItem(item), depth + 1, items);
    }
}

// Every item in display order, indented by its depth.
std::vector<std::wstring> Items(CTreeCtrl& tree) {
    std::vector<std::wstring> items;
    // GetRootItem returns the first top-level item, and Walk goes on through its siblings, so a
    // tree with several top-level items is covered in full.
    Walk(tree, tree.GetRootItem(), 0, items);
    return items;
}

// A tree of counting modules under a manager:
//   Station (level 5) - Sensor (1), Filter (3) - Detail (0);  Logger (0)
class TreeFixture : public ::testing::Test {
protected:
    // The module tree is complete before the manager is attached to it, and the main frame comes
    // last. A failed ASSERT_TRUE here makes gtest skip the test body, so the tests can rely on the
    // frame.
    void SetUp() override {
        root = new CModule;
        root->Create(L"Root", nullptr);
        station = Add(L"Station", L"Prüfstand", L"Test bench", root, 5);
        sensor = Add(L"Sensor", L"Aufnehmer", L"Sensor", station, 1);
        filter = Add(L"Filter", L"Filter", L"Filter", station, 3);
        detail = Add(L"Detail", L"Einzelheit", L"Detail", filter, 0);
        logger = Add(L"Logger", L"Protokoll", L"Logger", root, 0);
        manager.Attach(root);
        main = new CFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        // A CFrameWnd deletes itself when its window is destroyed, so `main` may dangle by
        // TearDown. The handle can still be tested with IsWindow.
        mainHwnd = main->m_hWnd;
        // The frame must accept docking before CreatePane calls DockPane on it.
        main->EnableDocking(CBRS_ALIGN_ANY);
    }
    // Panes are locals of the test body and are already gone here. The frame goes next, then
    // pending messages are handled while the modules still exist, and the modules are deleted
    // last.
    void TearDown() override {
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
        manager.DeleteModules();
    }
    // Builds one module below `parent` and returns it for the test to watch. Callers do not delete
    // it; TearDown leaves that to the manager.
    CountingModule* Add(wchar_t const* name, wchar_t const* display, wchar_t const* neutral, CModule* parent,
                        int level) {
        auto* module = new CountingModule;
        module->SetUserIfName(display, neutral);
        module->SetMinUserLevel(level);
        // Taken before AddModule, so the count is that of the earlier siblings: Station, Sensor
        // and Detail get 20, Filter and Logger get 21. Siblings therefore differ in their icon.
        module->SetBitmapId(static_cast<int>(parent->SubModules().GetCount()) + 20);
        module->Create(name, parent);
        module->SetClass(L"CountingModule");
        parent->AddModule(module);
        return module;
    }
    // Creates the pane as a child of the main frame, docks it and handles the pending messages, so
    // that the layout is settled before a test measures or clicks. Each pane in one frame needs
    // its own id.
    void CreatePane(CDockablePane& pane, wchar_t const* caption, UINT id) {
        ASSERT_TRUE(pane.Create(caption, main, CRect(0, 0, 220, 400), TRUE, id,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI));
        pane.EnableDocking(CBRS_ALIGN_ANY);
        main->DockPane(&pane);
        platform::ui::PumpPending();
    }
    // Clicks the centre of the item's text. EnsureVisible comes first because it opens collapsed
    // parents and scrolls, and GetItemRect fails for an item that is not visible. The last pump
    // lets posted reactions finish before the caller reads any counters.
    void DoubleClick(CTreeCtrl& tree, HTREEITEM item) {
        tree.EnsureVisible(item);
        platform::ui::PumpPending();
        CRect text;
        ASSERT_TRUE(tree.GetItemRect(item, &text, TRUE));
        platform::ui::SendClick(tree.m_hWnd, text.CenterPoint().x, text.CenterPoint().y, true);
        platform::ui::PumpPending();
    }

    // The favourites live in the application sea: fresh for each test.
    seatest::ScopedSeas seas;
    // Declared after `seas`, so it is destroyed before them.
    CModuleTreeManager manager;
    CModule* root = nullptr;
    CountingModule* station = nullptr;
    CountingModule* sensor = nullptr;
    CountingModule* filter = nullptr;
    CountingModule* detail = nullptr;
    CountingModule* logger = nullptr;
    CFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
};

using ModuleTreePaneTest = TreeFixture;

// Runs one pane through user levels 2, 3, 0 and 2 again, and then through a detach. A module is
// listed when its level does not exceed the user level; top modules are exempt from this, except
// at level 0, where the placeholder replaces the whole tree.
TEST_F(ModuleTreePaneTest, UserLevelFiltersAllButTheTopModulesAndZeroOrNoTreeShowsNotAvailable) {
    CModuleTreePane pane;
    CreatePane(pane, L"Modules", 1234);
    CModuleTreeCtrl& tree = pane.Tree();
    EXPECT_TRUE(Items(tree).empty()) << "nothing before a tree is attached";

    pane.AttachModuleTree(&manager);
    // Station (5) stays because it is a top module, and Sensor (1) passes. Filter (3) fails and
    // takes Detail with it, although Detail's own level 0 would pass.
    EXPECT_EQ(Items(tree), (std::vector<std::wstring>{L"Prüfstand", L" Aufnehmer", L"Protokoll"}))
        << "level 2: the top module of level 5 is listed, its level-3 branch hidden";
    EXPECT_EQ(tree.ModuleOf(station->TreeItem()), station) << "each module knows its item";
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(tree.GetItemImage(sensor->TreeItem(), image, selected));
    // The bitmap id serves directly as the index into the image list, for the normal and the
    // selected state alike.
    EXPECT_EQ(image, sensor->BitmapId());
    EXPECT_EQ(selected, sensor->BitmapId());
    ASSERT_NE(tree.GetImageList(TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL)->GetImageCount(), nodara_resources::ModuleIconCount);

    pane.RefreshTree(3);
    // At level 3 Filter passes as well, and Detail comes back with it, so all five modules are
    // listed.
    EXPECT_EQ(Items(tree),
              (std::vector<std::wstring>{L"Prüfstand", L" Aufnehmer", L" Filter", L"  Einzelheit", L"Protokoll"}));
    pane.RefreshTree(0);
    // Logger has level 0 and is still missing: level 0 shows no modules at all, just the
    // placeholder text.
    EXPECT_EQ(Items(tree), std::vector<std::wstring>{L"(not available)"});
    EXPECT_EQ(tree.ModuleOf(tree.GetRootItem()), nullptr) << "the item carries no module";
    pane.RefreshTree(2);
    // The pane kept its manager while the placeholder was shown, so raising the level brings the
    // three items back without a new attach.
    EXPECT_EQ(Items(tree).size(), 3u);

    // A detached pane shows the placeholder, whereas a pane that has had no attach yet is empty.
    pane.AttachModuleTree(nullptr);
    EXPECT_EQ(Items(tree), std::vector<std::wstring>{L"(not available)"});
}

// Covers both sides of the user level, which is 2 after attaching: Sensor (1) may be opened,
// Station (5) may not. Station is listed all the same because it is a top module.
TEST_F(ModuleTreePaneTest, DoubleClickOpensAllowedModulesAndTogglesAboveTheLevel) {
    CModuleTreePane pane;
    CreatePane(pane, L"Modules", 1234);
    pane.AttachModuleTree(&manager);
    CModuleTreeCtrl& tree = pane.Tree();
    tree.Expand(station->TreeItem(), TVE_EXPAND);
    DoubleClick(tree, sensor->TreeItem());
    EXPECT_EQ(sensor->dialogs, 1);

    // Station has to be expanded at this point, or the toggle checked below could not show as a
    // collapse.
    ASSERT_TRUE(tree.GetItemState(station->TreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
    DoubleClick(tree, station->TreeItem());
    EXPECT_EQ(station->dialogs, 0) << "above the user level: no dialog";
    EXPECT_FALSE(tree.GetItemState(station->TreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED) << "collapsed instead";
}

// Goes through the toolbar commands and the manager's notices on one pane. The steps build on each
// other: the neutral language switched on early still applies to the names expected at the end.
TEST_F(ModuleTreePaneTest, NeutralLanguageHomeViewAndRebuildNotices) {
    CModuleTreePane pane;
    CreatePane(pane, L"Modules", 1234);
    pane.AttachModuleTree(&manager);
    // Level 3 is needed for Filter and Detail to have items; both are used for the expansion
    // checks.
    pane.RefreshTree(3);
    CModuleTreeCtrl& tree = pane.Tree();
    tree.Expand(station->TreeItem(), TVE_EXPAND);
    tree.Expand(filter->TreeItem(), TVE_EXPAND);
    // Kept to show later that the language change edits the existing items instead of replacing
    // them.
    HTREEITEM const stationItem = station->TreeItem();

    // The toolbar sits above the tree inside the pane.
    CRect bar;
    CRect treeRect;
    pane.Toolbar().GetWindowRect(&bar);
    tree.GetWindowRect(&treeRect);
    EXPECT_TRUE(pane.Toolbar().IsWindowVisible());
    EXPECT_GT(bar.Height(), 0);
    // Both rectangles are in screen coordinates, so they compare directly. The tree starts one
    // pixel below the toolbar's bottom edge.
    EXPECT_EQ(treeRect.top, bar.bottom + 1);
    EXPECT_EQ(pane.Toolbar().GetButtonCount(), 4);
    ASSERT_NE(pane.Toolbar().GetImageList(), nullptr);
    EXPECT_EQ(pane.Toolbar().GetImageList()->GetImageCount(), 4);

    // The toolbar's language button changes every text, without rebuilding.
    pane.Toolbar().OnUpdateCmdUI(nullptr, TRUE);
    ASSERT_TRUE(pane.Toolbar().ClickButton(nodara_commands::SystreeNeutralLang));
    platform::ui::PumpPending();
    EXPECT_TRUE(pane.NeutralLanguage());
    EXPECT_EQ(Items(tree), (std::vector<std::wstring>{L"Test bench", L" Sensor", L" Filter", L"  Detail", L"Logger"}));
    EXPECT_EQ(station->TreeItem(), stationItem) << "same items";
    EXPECT_TRUE(tree.GetItemState(filter->TreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED) << "expansion kept";
    // The tooltips follow the language switch too, not just the tree's texts.
    EXPECT_EQ(pane.Toolbar().ToolTipOf(pane.Toolbar().CommandToIndex(nodara_commands::SystreeRebuild)),
              CString(L"Update module tree"));

    // Home view collapses only the top level; the deeper state comes back on expanding.
    ASSERT_TRUE(pane.Toolbar().ClickButton(nodara_commands::SystreeReset));
    platform::ui::PumpPending();
    EXPECT_FALSE(tree.GetItemState(station->TreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
    // The expanded flag belongs to each item, so Filter keeps its own while it is hidden under the
    // collapsed Station.
    EXPECT_TRUE(tree.GetItemState(filter->TreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED);

    // An addition announced by the manager rebuilds the pane later, the new module selected.
    CountingModule* added = Add(L"Added", L"Neu", L"New", logger, 0);
    manager.AddRemoveModule(added, true, true);
    EXPECT_EQ(added->TreeItem(), nullptr) << "posted, not yet rebuilt";
    platform::ui::PumpPending();
    // Guards the state query below, which needs a real item handle.
    ASSERT_NE(added->TreeItem(), nullptr);
    EXPECT_TRUE(tree.GetItemState(added->TreeItem(), TVIS_SELECTED) & TVIS_SELECTED);
    // Logger is the last top item, so its new child ends the list, one space deep and under its
    // neutral name.
    EXPECT_EQ(Items(tree).back(), L" New");

    // A removal: rebuilt without it, nothing selected.
    logger->SubModules().RemoveModule(added);
    manager.AddRemoveModule(added, false, false);
    delete added;
    platform::ui::PumpPending();
    EXPECT_EQ(Items(tree).back(), L"Logger");
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
        EXPECT_FALSE(tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED);

    EXPECT_TRUE(platform::ui::RenderToPng(*main, facettatest::PicturePath("module-tree-pane.png")));
}

// Compares the two ways a context menu is requested, by key and by mouse, and then adds the same
// module again from the toolbar.
TEST_F(ModuleTreePaneTest, ContextMenuAddsFavouritesAndTheMenuKeyOpensNothing) {
    CModuleTreePane pane;
    CModuleFavoritesPane favourites;
    CreatePane(pane, L"Modules", 1234);
    CreatePane(favourites, L"Favourites", 1235);
    // This link is what lets the tree's add commands reach the favourites pane.
    pane.AttachFavouritesPane(&favourites);
    pane.AttachModuleTree(&manager);
    CModuleTreeCtrl& tree = pane.Tree();

    bool menuOpened = false;
    // Does its work only if a menu is open when it fires. An open menu would hold up the
    // SendMessage below, and the timer still runs inside the menu's own message loop.
    QTimer::singleShot(50, [&] { menuOpened = platform::ui::ChooseFromOpenPopupMenu(0); });
    // Windows reports a context menu request from the keyboard with the position (-1, -1).
    pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(-1, -1));
    // Longer than the timer's 50 ms, so the timer has fired before the flag is read and before the
    // captured local goes away.
    PumpFor(100ms);
    EXPECT_FALSE(menuOpened) << "the menu key opens no menu in the pane";

    CRect text;
    tree.GetItemRect(logger->TreeItem(), &text, TRUE);
    CPoint point = text.CenterPoint();
    // GetItemRect works in client coordinates, while WM_CONTEXTMENU carries screen coordinates.
    tree.ClientToScreen(&point);
    bool chosen = false;
    // Must be set up before the message is sent: while the menu is open, SendMessage does not
    // return, so nothing after it could make the choice.
    platform::ui::WhenPopupMenuOpens(
        [&] { chosen = platform::ui::ChooseFromOpenPopupMenu(CModuleTreeCtrl::kFavouriteCommand); });
    pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(point.x, point.y));
    platform::ui::PumpPending();
    EXPECT_TRUE(chosen);
    // The right click also selected the item under the pointer, and the toolbar command below acts
    // on that selection.
    EXPECT_EQ(tree.GetSelectedItem(), logger->TreeItem());
    ASSERT_TRUE(favourites.IsFavourite(logger));
    EXPECT_EQ(favourites.List().GetItemCount(), 1);

    // The tree's add command on a favourite changes nothing but still rebuilds.
    pane.Toolbar().OnUpdateCmdUI(nullptr, TRUE);
    ASSERT_TRUE(pane.Toolbar().ClickButton(nodara_commands::SystreeAddFavorite));
    platform::ui::PumpPending();
    // Logger was already a favourite, so the count stays at 1.
    EXPECT_EQ(favourites.Favourites().GetCount(), 1);
}

// ---- Favourites ----

std::vector<std::wstring> FavouriteLines() {
    std::vector<std::wstring> lines;
    CResourceList list(CSeaBase::ApplicationSea(), CModuleFavoritesPane::kListKey);
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        lines.push_back(std::wstring(line->GetString(0).GetString()) + L"/" + line->GetString(1).GetString());
    }
    return lines;
}

using FavouritesTest = TreeFixture;

// Follows the favourites from adding through moving and filtering to the stored list. Sensor,
// Logger, Sensor, Detail are added in turn, which leaves Sensor, Logger, Detail as the starting
// order.
TEST_F(FavouritesTest, FavouritesKeepOneEntryEachMoveKeepTheSelectionAndAreWrittenBack) {
    // The pane reads the stored list when a tree is attached, so the list has to be empty before
    // that.
    CResourceList(CSeaBase::ApplicationSea(), CModuleFavoritesPane::kListKey).RemoveAll();
    CModuleFavoritesPane favourites;
    CreatePane(favourites, L"Favourites", 1235);
    favourites.AttachModuleTree(&manager);
    favourites.AddFavourite(sensor, true);
    favourites.AddFavourite(logger, true);
    favourites.AddFavourite(sensor, true);
    favourites.AddFavourite(detail, true);
    EXPECT_EQ(favourites.Favourites().GetCount(), 3) << "a second add keeps one entry";
    CModuleListCtrl& list = favourites.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    // The columns are display name, neutral name and class name.
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"Aufnehmer"));
    EXPECT_EQ(list.GetItemText(0, 1), CString(L"Sensor"));
    EXPECT_EQ(list.GetItemText(0, 2), CString(L"CountingModule"));

    // Reads the rows of the list control itself, so a move that did not reach the display would be
    // noticed.
    auto order = [&] {
        std::vector<CModule*> modules;
        for (int row = 0; row < list.GetItemCount(); ++row)
            modules.push_back(list.ModuleOfRow(row));
        return modules;
    };
    // Sends the same WM_COMMAND a button click would produce, and handles whatever the command
    // posted.
    auto click = [&](UINT command) {
        favourites.SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
        platform::ui::PumpPending();
    };
    list.SetCurSel(sensor);
    click(nodara_commands::MoveUp);
    EXPECT_EQ(order(), (std::vector<CModule*>{sensor, logger, detail})) << "the first stays first";
    list.SetCurSel(detail);
    click(nodara_commands::MoveDown);
    EXPECT_EQ(order(), (std::vector<CModule*>{sensor, logger, detail})) << "the last stays last";
    click(nodara_commands::MoveUp);
    // Detail moved from row 2 to row 1 and pushed Logger down to row 2.
    EXPECT_EQ(order(), (std::vector<CModule*>{sensor, detail, logger}));
    EXPECT_EQ(list.ModuleOfRow(list.GetNextItem(-1, LVNI_SELECTED)), detail) << "the moved module stays selected";
    click(nodara_commands::NeutralLang);
    // Row 1 is Detail, whose first column changes from "Einzelheit" to its neutral name. The
    // selection survives the switch.
    EXPECT_EQ(list.GetItemText(1, 0), CString(L"Detail"));
    EXPECT_EQ(list.ModuleOfRow(list.GetNextItem(-1, LVNI_SELECTED)), detail);

    // Level 0 filters the list and freezes the favourites.
    favourites.RefreshList(0, false);
    EXPECT_EQ(list.GetItemCount(), 2) << "only modules of level 0";
    favourites.RemoveFavourite(logger);
    EXPECT_TRUE(favourites.IsFavourite(logger));
    favourites.RefreshList(2, false);

    EXPECT_TRUE(platform::ui::RenderToPng(*main, facettatest::PicturePath("module-favourites-pane.png")));

    // After this call the stored list must have the moved order, Sensor included although it was
    // hidden for a while. The lines carry the modules' own names, not the display names.
    favourites.LookupFavorites(2);
    EXPECT_EQ(FavouriteLines(), (std::vector<std::wstring>{L"Sensor/CountingModule", L"Detail/CountingModule",
                                                           L"Logger/CountingModule"}));
}

// Starts from a prepared list in which two of the four lines no longer fit the module tree, then
// removes one favourite by menu and detaches.
TEST_F(FavouritesTest, StaleLinesAreSkippedSilentlyAndADetachWritesBack) {
    {
        CResourceList lines(CSeaBase::ApplicationSea(), CModuleFavoritesPane::kListKey);
        lines.RemoveAll();
        // Logger and Detail match a module by name and class. "Gone" names no module, and Sensor
        // exists but with class CountingModule, so two favourites remain.
        for (auto const& [name, className] :
             std::vector<std::pair<wchar_t const*, wchar_t const*>>{{L"Logger", L"CountingModule"},
                                                                    {L"Gone", L"CountingModule"},
                                                                    {L"Sensor", L"OtherClass"},
                                                                    {L"Detail", L"CountingModule"}}) {
            CResourceEntry* line = lines.AddLineTail();
            line->SetText(name, 0);
            line->SetText(className, 1);
        }
    }
    // Has to exist before the attach, since that is when the lines are looked up and a report
    // could be made.
    seatest::ReportRecorder reports;
    CModuleFavoritesPane favourites;
    CreatePane(favourites, L"Favourites", 1235);
    favourites.AttachModuleTree(&manager);
    EXPECT_EQ(favourites.Favourites().GetCount(), 2);
    EXPECT_TRUE(favourites.IsFavourite(logger));
    EXPECT_TRUE(favourites.IsFavourite(detail));
    EXPECT_FALSE(favourites.IsFavourite(sensor)) << "another class now";
    EXPECT_TRUE(reports.Containing(L"'Gone'").empty());
    EXPECT_TRUE(reports.Containing(L"'Sensor'").empty());
    EXPECT_EQ(favourites.List().GetItemCount(), 2) << "no dead rows";

    // Right click on a row: the menu's favourite entry removes it.
    favourites.List().SetCurSel(logger);
    CRect row;
    // Row 0 is Logger, the first stored line that was accepted.
    favourites.List().GetItemRect(0, &row, LVIR_LABEL);
    CPoint point = row.CenterPoint();
    favourites.List().ClientToScreen(&point);
    bool chosen = false;
    // The same command that adds a favourite from the tree removes it here, where the module
    // already is one.
    platform::ui::WhenPopupMenuOpens(
        [&] { chosen = platform::ui::ChooseFromOpenPopupMenu(CModuleTreeCtrl::kFavouriteCommand); });
    favourites.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(favourites.m_hWnd), MAKELPARAM(point.x, point.y));
    platform::ui::PumpPending();
    EXPECT_TRUE(chosen);
    EXPECT_FALSE(favourites.IsFavourite(logger));

    favourites.AttachModuleTree(nullptr);
    // Logger was removed by the menu, and the two lines that did not fit are not written again, so
    // Detail alone is left.
    EXPECT_EQ(FavouriteLines(), std::vector<std::wstring>{L"Detail/CountingModule"}) << "written back on detach";
    EXPECT_EQ(favourites.Favourites().GetCount(), 0);
}

// ---- The tree in a stand-alone frame ----

class FrameTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        // Makes this frame the one MFC returns as the application's main window. TearDown clears
        // the pointer again before the frame is destroyed.
        AfxSetMainWnd(main);
        mainHwnd = main->m_hWnd;
        root = new CModule;
        root->SetUserIfName(L"I/O");
        root->Create(L"IO", nullptr);
        port = Add(L"Port", L"Port", root);
        input = Add(L"Input", L"Input 1", port);
        Add(L"Clock", L"Clock", root);
        tree.Init(root);
    }
    // The view is closed first, because its items refer to the modules that the next call deletes.
    void TearDown() override {
        tree.CloseView();
        tree.DeleteModules();
        AfxSetMainWnd(nullptr);
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
    }
    CountingModule* Add(wchar_t const* name, wchar_t const* display, CModule* parent) {
        auto* module = new CountingModule;
        module->SetUserIfName(display);
        module->Create(name, parent);
        parent->AddModule(module);
        return module;
    }
    // View() is null while the frame is closed, and that case gives an empty list instead of a
    // crash.
    std::vector<std::wstring> ViewItems() {
        CModuleTreeView* view = tree.View();
        return view != nullptr ? Items(view->GetTreeCtrl()) : std::vector<std::wstring>{};
    }

    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
    CModule* root = nullptr;
    CountingModule* port = nullptr;
    CountingModule* input = nullptr;
    CModuleTree tree;
};

// Takes the frame through its whole life: calls while closed, opening, changes while open, clicks,
// closing by the user and opening again.
TEST_F(FrameTreeTest, OpenViewMakesOneTitledFrameThatFollowsAdditionsAndRemovals) {
    EXPECT_EQ(tree.ViewIsOpen(), 0);
    tree.RepaintTree(nullptr);
    tree.AddRemoveModule(input, false, false);
    EXPECT_EQ(tree.ViewIsOpen(), 0) << "nothing while closed";

    tree.OpenView(true);
    ASSERT_EQ(tree.ViewIsOpen(), 1);
    CStandaloneFrameWnd* frame = tree.Frame();
    ASSERT_NE(frame, nullptr);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"System Configuration"));
    EXPECT_EQ(ViewItems(), (std::vector<std::wstring>{L"I/O", L" Port", L"  Input 1", L" Clock"}));
    ASSERT_NE(tree.View()->Icons(), nullptr);

    tree.OpenView(false);
    EXPECT_EQ(tree.Frame(), frame) << "no second frame";

    CountingModule* added = Add(L"Output", L"Output 1", port);
    // Unlike the pane, which posts its rebuild, the frame's view has the new item as soon as the
    // call returns, so no pump is needed.
    tree.AddRemoveModule(added, true, true);
    EXPECT_NE(added->TreeItem(), nullptr);
    EXPECT_EQ(ViewItems(), (std::vector<std::wstring>{L"I/O", L" Port", L"  Input 1", L"  Output 1", L" Clock"}));
    // Input is announced as removed but stays in Port's module list. Its item disappears, and the
    // module itself lives on.
    tree.AddRemoveModule(input, false, false);
    EXPECT_EQ(ViewItems(), (std::vector<std::wstring>{L"I/O", L" Port", L"  Output 1", L" Clock"}));
    tree.AddRemoveModule(root, true, false);
    // The repaint reads the module tree afresh, so Input 1 returns: I/O, Port, Input 1, Output 1
    // and Clock make five.
    EXPECT_EQ(ViewItems().size(), 5u) << "a module without container repaints the whole view";

    // Double click opens the dialog; with Shift the info box comes instead.
    CTreeCtrl& control = tree.View()->GetTreeCtrl();
    // The item handle is asked for again because the repaint may have replaced the earlier one.
    control.EnsureVisible(added->TreeItem());
    platform::ui::PumpPending();
    CRect text;
    ASSERT_TRUE(control.GetItemRect(added->TreeItem(), &text, TRUE));
    platform::ui::SendClick(control.m_hWnd, text.CenterPoint().x, text.CenterPoint().y, true);
    platform::ui::PumpPending();
    EXPECT_EQ(added->dialogs, 1);
    std::vector<CString> boxes;
    // The hook stands in for the modal message box, which would otherwise wait for a user. It
    // captures `boxes` by reference, so the previous hook must be put back before that vector goes
    // out of scope.
    auto previous = platform::SetMessageBoxHook([&](CString const& boxText, CString const& caption, UINT) {
        boxes.push_back(caption + L"|" + boxText);
        return IDOK;
    });
    // Sent directly so that the message itself can carry MK_SHIFT along with the position of the
    // item found above.
    control.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT,
                        MAKELPARAM(text.CenterPoint().x, text.CenterPoint().y));
    platform::SetMessageBoxHook(previous);
    EXPECT_EQ(added->dialogs, 1);
    ASSERT_EQ(boxes.size(), 1u);
    // "Modul Info:" has 11 characters and the separator is the twelfth, so this checks the whole
    // caption and not just its beginning.
    EXPECT_EQ(boxes[0].Left(12), CString(L"Modul Info:|"));

    EXPECT_TRUE(platform::ui::RenderToPng(*tree.Frame(), facettatest::PicturePath("module-tree-frame.png")));

    // The user closes the frame; a new opening makes a new one.
    ::SendMessage(frame->m_hWnd, WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_EQ(tree.ViewIsOpen(), 0);
    tree.OpenView(true);
    EXPECT_EQ(tree.ViewIsOpen(), 1);
}

// ---- Command viewer ----

// The information box's caption exists in German only: every language shows it.
TEST_F(FrameTreeTest, TheInfoBoxCaptionReadsInGermanInEitherLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* caption;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Modul Info:"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Modul Info:"},
    };
    tree.OpenView(true);
    // ShowModuleInfo belongs to the view, so the frame has to be open.
    ASSERT_NE(tree.View(), nullptr);
    std::vector<CString> captions;
    auto previous = platform::SetMessageBoxHook([&](CString const&, CString const& caption, UINT) {
        captions.push_back(caption);
        return IDOK;
    });
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        platform::SetResourceLanguage(c.language);
        // Emptied for each language, so the count of 1 below refers to a single call.
        captions.clear();
        tree.View()->ShowModuleInfo(port);
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_EQ(captions[0], CString(c.caption));
    }
    // The language and the hook both outlast this test unless they are reset, and the hook refers
    // to a local vector.
    platform::SetResourceLanguage(0);
    platform::SetMessageBoxHook(previous);
}

// Stores the arguments of each dispatched command, in order and in three parallel vectors, so a
// test can compare a whole series of calls at once.
class Recorder : public CCommandDispatcherClient {
public:
    long OnCommand(unsigned long number, void const* data, wchar_t const* text, void const*) {
        numbers.push_back(number);
        // A std::wstring must not be built from a null pointer. The marker also keeps a missing
        // text apart from an empty one, a difference the send test depends on.
        texts.push_back(text != nullptr ? std::wstring(text) : std::wstring(L"<null>"));
        datas.push_back(data);
        return 1;
    }
    std::vector<unsigned long> numbers;
    std::vector<std::wstring> texts;
    std::vector<void const*> datas;
};

class CommandViewerTest : public ::testing::Test, public nodarawindowtest::ModuleTree {
protected:
    void SetUp() override {
        // Zeta is registered before Alpha, so a list that begins with Alpha must have been sorted.
        // Both commands lead to the same recorder.
        dispatcher.AddClient(L"Zeta", &recorder, AsCommandHandler(&Recorder::OnCommand), L"zeta", nullptr);
        dispatcher.AddClient(L"Alpha", &recorder, AsCommandHandler(&Recorder::OnCommand), L"alpha", nullptr);
        viewer = Add<CCommandViewerModule>(L"Viewer", L"Dispatcher view");
    }
    // The dispatcher was given a pointer to the recorder, so it is unregistered while the recorder
    // still exists.
    void TearDown() override { dispatcher.RemoveClient(&recorder); }
    // Neither the lookup nor the cast is checked: the dialog must have been opened and the id must
    // belong to a combo box.
    CComboBox& Box(int id) { return *static_cast<CComboBox*>(viewer->Dialog().GetDlgItem(id)); }
    // Writes into the edit part as if typed, without picking a list entry, so values that are not
    // in the list work too.
    void Choose(int id, wchar_t const* text) { Box(id).SetWindowText(text); }

    Recorder recorder;
    CCommandViewerModule* viewer = nullptr;
};

TEST_F(CommandViewerTest, OpensOnceListsCommandsAndSendsByHand) {
    EXPECT_EQ(viewer->BitmapId(), 12);
    EXPECT_EQ(viewer->HelpId(), 149);
    viewer->OnPopupDialog();
    CCommandViewerDialog& dialog = viewer->Dialog();
    ASSERT_TRUE(dialog.IsDialogOpen());
    // Kept to show that a second popup reuses this window.
    HWND const hwnd = dialog.m_hWnd;
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(title, CString(L"Dispatcher view"));
    CComboBox& commands = Box(CCommandViewerDialog::IdCommand);
    // Asks for at least two, so further commands in the dispatcher do no harm as long as Alpha
    // still sorts first.
    ASSERT_GE(commands.GetCount(), 2);
    CString first;
    commands.GetLBText(0, first);
    EXPECT_EQ(first, CString(L"Alpha")) << "sorted";
    CString number;
    Box(CCommandViewerDialog::IdNumber).GetWindowText(number);
    EXPECT_EQ(number, CString(L"0"));

    // The chosen command stays the same for all three sends; just the number and the text are set
    // again.
    commands.SetCurSel(commands.FindStringExact(-1, L"Zeta"));
    Choose(CCommandViewerDialog::IdNumber, L"12");
    Choose(CCommandViewerDialog::IdText, L"NULL");
    dialog.Send();
    Choose(CCommandViewerDialog::IdNumber, L"12");
    Choose(CCommandViewerDialog::IdText, L"");
    dialog.Send();
    Choose(CCommandViewerDialog::IdText, L"hello");
    dialog.Send();
    EXPECT_EQ(recorder.numbers, (std::vector<unsigned long>{12, 12, 12}));
    // The typed word NULL arrives as a null pointer, an empty field as an empty string, and other
    // text unchanged. The third send sets no number, yet 12 is still in the field.
    EXPECT_EQ(recorder.texts, (std::vector<std::wstring>{L"<null>", L"", L"hello"}));
    EXPECT_EQ(recorder.datas, (std::vector<void const*>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(Box(CCommandViewerDialog::IdNumber).GetCount(), 1) << "12 stands once in the list";

    EXPECT_TRUE(platform::ui::RenderToPng(dialog, facettatest::PicturePath("command-viewer.png")));

    viewer->OnPopupDialog();
    EXPECT_EQ(dialog.m_hWnd, hwnd) << "the same window";

    // Cancel keeps the level; OK with "commands and clients" sets 2.
    dialog.CheckRadioButton(CCommandViewerDialog::IdLevelNothing, CCommandViewerDialog::IdLevelClients,
                            CCommandViewerDialog::IdLevelClients);
    // The radio button alone changes nothing in the dispatcher. The level is taken over on OK, so
    // after Cancel it is still 0.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.IsDialogOpen());
    EXPECT_EQ(dispatcher.Verbose(), 0);
    viewer->OnPopupDialog();
    // The choice is made anew after reopening, so the result does not depend on what the cancelled
    // dialog left behind.
    dialog.CheckRadioButton(CCommandViewerDialog::IdLevelNothing, CCommandViewerDialog::IdLevelClients,
                            CCommandViewerDialog::IdLevelClients);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.IsDialogOpen());
    EXPECT_EQ(dispatcher.Verbose(), 2);
    // Puts the level back to the value it had at the start of the test.
    dispatcher.Verbose(0);
}

}  // namespace
