// The plug-in loads by name and makes its module classes creatable by class name.

#include "evaluation-modules/AqdefModule.h"
#include "evaluation-modules/CompositeActionTestModule.h"
#include "evaluation-modules/DetoxModule.h"
#include "evaluation-modules/EzakeweModule.h"
#include "evaluation-modules/Modulation.h"
#include "evaluation-modules/OrdMonModule.h"
#include "platform/testing/BuildPaths.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OstrelPlugin, LoadsByNameAndRegistersItsModules) {
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    ASSERT_NE(configuration, nullptr);
    // The list is emptied first, so Ostrel is the one name LoadDll finds in it; a name left over
    // from elsewhere would be loaded as well.
    configuration->Delete(L"LoadDll");
    configuration->AddListLine(L"LoadDll", L"Ostrel");
    configuration->LookupSetString(L"LoadDllPath", CString(platform::testing::BinPath().c_str()));
    EXPECT_TRUE(LoadDll(false));
    CModuleRegister const search;
    // RUNTIME_CLASS yields the address of the class's static CRuntimeClass, so these comparisons
    // show more than a matching name: the registered class must be the very one this test is
    // linked with. A second copy of the class in another binary would have another address and
    // fail here.
    EXPECT_EQ(search.SearchModule(L"CEzakeweModule"), RUNTIME_CLASS(CEzakeweModule));
    EXPECT_EQ(search.SearchModule(L"CAqdefModule"), RUNTIME_CLASS(CAqdefModule));
    EXPECT_EQ(search.SearchModule(L"CDetoxModule"), RUNTIME_CLASS(CDetoxModule));
    EXPECT_EQ(search.SearchModule(L"COrdMonModule"), RUNTIME_CLASS(COrdMonModule));
    EXPECT_EQ(search.SearchModule(L"CModulation"), RUNTIME_CLASS(CModulation));
    EXPECT_EQ(search.SearchModule(L"CCompositeActionTestModule"), RUNTIME_CLASS(CCompositeActionTestModule));
    std::unique_ptr<CObject> made(search.SearchModule(L"CEzakeweModule")->CreateObject());
    // The cast checks the dynamic type of the created object, which the CObject pointer from
    // CreateObject does not show.
    EXPECT_NE(dynamic_cast<CEzakeweModule*>(made.get()), nullptr);
    UnloadDll();
    configuration->Delete(L"LoadDll");
}

}  // namespace
