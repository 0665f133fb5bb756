// A program without Tessil: the class of the scope's input wires is not registered, so no
// input connects; the framework's line names the class, the scope adds none.

#include "display-modules/scope/ScopeModule.h"

#include "SeaTestSupport.h"

#include "module-framework/ModuleTreeManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScopeWithoutWireClass, NoInputConnectsAndOnlyTheFrameworkNamesTheClass) {
    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    sea.AddListLine(L"Root.Modules", L"CModule Source Source 12");
    sea.AddListLine(L"Source.Modules", L"CtOutputWire Out Tracks 21");
    CModuleTreeManager manager;
    manager.Create(&sea, L"Root.Modules");
    CModule* root = manager.RootModule();
    ASSERT_NE(root, nullptr);
    auto* scope = new CScopeModule;
    scope->SetUserIfName(L"Scope");
    scope->Create(L"Scope", root);
    root->AddModule(scope);
    EXPECT_FALSE(scope->KabelAnschliessen(L"Tracks", false));
    EXPECT_TRUE(scope->SubModules().IsEmpty());
    EXPECT_EQ(reports.Containing(L"CtMultitrackWire").size(), 1u);
    EXPECT_FALSE(scope->KabelAnschliessen(L"Tracks", false)) << "the same again";
    manager.DeleteModules();
}

}  // namespace
