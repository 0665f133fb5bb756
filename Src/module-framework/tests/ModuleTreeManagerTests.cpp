// The tree manager's services around the tree: change notices to an attached window, stored
// module lists, attaching a tree made elsewhere and context-menu commands.

#include "NodaraTestSupport.h"

#include "platform/testing/Waiting.h"

#include "module-framework/CommandNames.h"
#include "module-framework/Module.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::testing::PumpUntil;

// Collects the change notices posted to it.
class NoticeWindow : public CWnd {
public:
    struct Notice {
        WPARAM what;
        CModule* module;
    };
    std::vector<Notice> notices;

protected:
    LRESULT OnNotice(WPARAM wParam, LPARAM lParam) {
        notices.push_back({wParam, reinterpret_cast<CModule*>(lParam)});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NoticeWindow, CWnd)
ON_MESSAGE(CModuleTreeManager::kChangeNotice, OnNotice)
END_MESSAGE_MAP()

// Remembers the context-menu commands it is given.
class MenuModule : public CModule {
public:
    std::vector<int> commands;
    void ProcessContextMenu(int command) override { commands.push_back(command); }
};

class TreeManager : public ::testing::Test {
protected:
    void SetUp() override {
        sea.AddListLine(L"Root.Modules", L"CRecModule Gear1");
        sea.AddListLine(L"Root.Modules", L"CRecModule Gear2");
        sea.AddListLine(L"Gear2.Modules", L"CtOutputWire Out Data");
        manager.Create(&sea, L"Root.Modules");
    }
    void TearDown() override {
        manager.DeleteModules();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    seatest::ReportRecorder reports;
    CResourceSea sea;
    CModuleTreeManager manager;
};

TEST_F(TreeManager, TreeCommandsPostNoticesOnlyToALiveAttachedWindow) {
    CModule* gear = manager.FindModule(L"Gear1");
    EXPECT_EQ(manager.DoCommand(L"RepaintTree", 0, gear, nullptr), 0);

    NoticeWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"notices", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr));
    manager.AttachWindow(&window);
    manager.DoCommand(L"RepaintTree", 0, nullptr, nullptr);
    manager.DoCommand(L"AddModuleToTreeView", 1, gear, nullptr);
    manager.DoCommand(L"RemoveModuleFromTreeView", 0, gear, nullptr);
    EXPECT_TRUE(window.notices.empty()) << "posted, not sent";
    ASSERT_TRUE(PumpUntil([&] { return window.notices.size() == 3; }));
    EXPECT_EQ(window.notices[0].what, 0u);
    EXPECT_EQ(window.notices[0].module, nullptr);
    EXPECT_EQ(window.notices[1].what, 1u);
    EXPECT_EQ(window.notices[1].module, gear);
    EXPECT_EQ(window.notices[2].what, 2u);

    window.DestroyWindow();
    manager.RepaintTree(gear);
    manager.AttachWindow(nullptr);
}

TEST_F(TreeManager, StoredModuleListsKeepOnlyModulesThatStillFit) {
    CModuleList favourites(true);
    favourites.AddModule(manager.FindModule(L"Gear2"));
    favourites.AddModule(manager.FindModule(L"Out"));
    CModule stranger;
    favourites.AddModule(&stranger);
    manager.WriteModuleList(favourites, L"ModuleFavourites");
    CResourceList lines(CSeaBase::ApplicationSea(), L"ModuleFavourites");
    EXPECT_EQ(lines.NrElements(), 2u) << "a module outside the tree is not stored";

    CResourceSea* application = CSeaBase::ApplicationSea();
    application->AddListLine(L"ModuleFavourites", L"Gear1 COtherClass");
    application->AddListLine(L"ModuleFavourites", L"Gone CRecModule");
    application->AddListLine(L"ModuleFavourites", L"Gear: CRecModule");
    CModuleList read(true);
    const size_t before = reports.Reports().size();
    manager.ReadModuleList(read, L"ModuleFavourites");
    EXPECT_EQ(reports.Reports().size(), before) << "lines that no longer fit are left out without a word";
    ASSERT_EQ(read.GetCount(), 3);
    POSITION position = read.GetHeadPosition();
    EXPECT_EQ(read.GetNextModule(position), manager.FindModule(L"Gear2"));
    EXPECT_EQ(read.GetNextModule(position), manager.FindModule(L"Out"));
    EXPECT_EQ(read.GetNextModule(position), manager.FindModule(L"Gear1")) << "the colon matches any character";
}

TEST_F(TreeManager, ValuesUnderTheNamesOfItsListsMakeWayWithAWarningEach) {
    CResourceSea written;
    written.SetLine(L"Root.Modules", L"1");
    written.SetLine(L"Gear2.Modules", L"Out");
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->SetLine(L"ModuleFavourites", L"Gear1");
    const size_t before = reports.Reports().size();

    EXPECT_EQ(manager.WriteBack(&written, L"Root.Modules"), 4);
    CModuleList favourites(true);
    favourites.AddModule(manager.FindModule(L"Gear1"));
    manager.WriteModuleList(favourites, L"ModuleFavourites");

    EXPECT_EQ(CResourceList(&written, L"Root.Modules").NrElements(), 2u);
    CResourceList outputs(&written, L"Gear2.Modules");
    ASSERT_TRUE(outputs.GotoHead());
    EXPECT_EQ(outputs.GetCurrentLine()->GetString(1), L"Out");
    CResourceList stored(application, L"ModuleFavourites");
    ASSERT_TRUE(stored.GotoHead());
    EXPECT_EQ(stored.GetCurrentLine()->GetString(0), L"Gear1");
    std::vector<std::wstring> const warnings = nodaratest::TextsOfStyle(reports, PrWin::StyleWarning);
    EXPECT_EQ(reports.Reports().size() - before, 3u);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](std::wstring const& text) { return text.find(L"not a list, replaced") != text.npos; }),
              3);
}

TEST(TreeManagerAttach, AttachedTreeGetsTheDispatcherWithoutBroadcasts) {
    seatest::ReportRecorder reports;
    auto* root = new CModule;
    root->Create(L"Top", nullptr);
    auto* menu = new MenuModule;
    menu->Create(L"Menu", root);
    root->AddModule(menu);
    CModuleTreeManager manager;
    manager.Attach(root);
    EXPECT_EQ(menu->CommandDispatcher(), manager.CommandDispatcher());
    EXPECT_EQ(root->TopModule(), root);
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"RepaintTree"), 0);
    EXPECT_EQ(manager.Create(nullptr, nullptr), 2);
    EXPECT_EQ(manager.CommandDispatcher()->NrClients(L"RepaintTree"), 1);

    manager.CallModulePopupCommand(menu, 7);
    EXPECT_EQ(menu->commands, std::vector<int>{7});
    manager.DeleteModules();

    CModuleTreeManager empty;
    EXPECT_EQ(empty.Create(nullptr, nullptr), 0);
    EXPECT_EQ(empty.FindModule(L"Top"), nullptr);
}

}  // namespace
