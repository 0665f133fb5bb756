// Where the measuring station may stand: below a worker thread head it reports an alarm and
// works on.

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "evaluation/MainStation.h"

#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

namespace {

TEST(MainStationPlacement, BelowAWorkerThreadHeadTheStationRaisesAnAlarm) {
    seatest::ScopedSeas seas;
    CResourceSea tree;
    ASSERT_TRUE(tree.Create());
    tree.AddListLine(L"Root.Modules", L"CThreadHead Worker");
    tree.AddListLine(L"Root.Modules", L"CThreadHeadMT Main");
    tree.AddListLine(L"Worker.Modules", L"CMainStation Misplaced");
    tree.AddListLine(L"Main.Modules", L"CMainStation Placed");
    for (wchar_t const* station : {L"Misplaced.Modules", L"Placed.Modules"}) {
        tree.AddListLine(station, L"CtInputWire TriggeredInput Nothing");
        tree.AddListLine(station, L"CtInputWire FinalInput Nothing");
    }
    CModuleTreeManager manager;
    {
        verdantest::OutputCapture output;
        manager.Create(&tree, L"Root.Modules");
        std::vector<dunmeretest::Report> alarms;
        for (auto const& report : output.reports())
            if (report.text.find(L"has to be in main thread context") != std::wstring::npos)
                alarms.push_back(report);
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0].text, L"CMainStation Misplaced has to be in main thread context\n");
        EXPECT_EQ(alarms[0].category, PrWin::CatInternal);
        EXPECT_EQ(alarms[0].style, PrWin::StyleAlarm);
    }
    EXPECT_NE(dynamic_cast<CMainStation*>(manager.FindModule(L"Misplaced")), nullptr) << "and it is still there";
    manager.DeleteModules();
}

}  // namespace
