// The plug-in loaded by name from a configuration's "LoadDll" list, and its string table.

#include "display-modules/PanoretRegistrations.h"
#include "display-modules/PanoretStrings.h"
#include "display-modules/course/TestVerlaufsModul.h"
#include "display-modules/report/JorvelReportGenerator.h"
#include "display-modules/scope/LimitScopeModule.h"
#include "display-modules/track/TrackScopeModule.h"

#include "SeaTestSupport.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>

#include <algorithm>

namespace {

// The names are copied, so a list taken before the load is a snapshot that later registrations do
// not change; the order is that of Records.
std::vector<std::wstring> RegisteredNames() {
    std::vector<std::wstring> names;
    for (CModuleRegister const* record : CModuleRegister::Records())
        names.emplace_back(record->ClassName());
    return names;
}

// The steps build on each other: a class name is looked up in vain, the plug-in is loaded and
// checked, then unloaded, and the same name is absent again.
TEST(PanoretPlugin, LoadsByNameAndRegistersTheClassesItHas) {
    // The windowed layer stays loaded for the process, as in the program, which links it.
    static void* const windowLayer =
        dlopen(platform::testing::BinPath("libFacetta.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(windowLayer, nullptr) << dlerror();
    ASSERT_EQ(std::size(panoret::kRegistrations), 7u);
    std::vector<std::wstring> const table = {L"CFahrassistentDlg",      L"CFahrassistent", L"CLimitScopeModule",
                                             L"CJorvelReportGenerator", L"CScopeModule",   L"CTestVerlaufsModul",
                                             L"CTrackScopeModule"};
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(std::wstring(panoret::kRegistrations[i].name), table[i]);
    EXPECT_STREQ(panoret::kRegistrations[1].className, panoret::kRegistrations[0].className) << "one class, two names";

    platform::testing::TempFolder folder;
    seatest::ListPluginToLoad(platform::testing::BinPath(PANORET_PLUGIN), L"Panoret", folder);
    CModuleRegister const search;
    EXPECT_EQ(search.SearchModule(L"CScopeModule"), nullptr);
    std::vector<std::wstring> const before = RegisteredNames();
    ASSERT_TRUE(LoadDll(false));
    std::vector<std::wstring> const after = RegisteredNames();
    // The plug-in's names come last, after those of the libraries it brings (the presentation's).
    std::vector<std::wstring> const expected = table;
    // At least, not exactly: the load also registers classes of the libraries the plug-in brings,
    // so only the last seven names are compared with the table.
    ASSERT_GE(after.size(), before.size() + expected.size()) << "only the classes that exist so far";
    EXPECT_EQ(std::vector<std::wstring>(after.end() - std::ptrdiff_t(expected.size()), after.end()), expected)
        << "in the order of the table";
    // Counts only among the records added by the load. Together with the comparison above, seven
    // means that each table name was registered once: a second registration further up would make
    // it eight, which the tail alone would not show.
    EXPECT_EQ(std::count_if(
                  after.begin() + std::ptrdiff_t(before.size()), after.end(),
                  [&](std::wstring const& name) { return std::find(table.begin(), table.end(), name) != table.end(); }),
              std::ptrdiff_t(expected.size()));
    // Compares addresses: the plug-in has to register the very class object this program refers
    // to, not a second copy of the same name.
    EXPECT_EQ(search.SearchModule(L"CJorvelReportGenerator"), RUNTIME_CLASS(CJorvelReportGenerator));
    // Both names of the driving assistant give its dialog class, which the dialog module places.
    CRuntimeClass* const driving = search.SearchModule(L"CFahrassistent");
    ASSERT_NE(driving, nullptr);
    EXPECT_EQ(search.SearchModule(L"CFahrassistentDlg"), driving);
    CRuntimeClass const* const moduleDialog = CRuntimeClass::FromName("CModuleDialog");
    ASSERT_NE(moduleDialog, nullptr);
    EXPECT_TRUE(driving->IsDerivedFrom(moduleDialog));
    EXPECT_EQ(search.SearchModule(L"CScopeModule"), RUNTIME_CLASS(CScopeModule));
    EXPECT_EQ(search.SearchModule(L"CLimitScopeModule"), RUNTIME_CLASS(CLimitScopeModule));
    EXPECT_EQ(search.SearchModule(L"CTestVerlaufsModul"), RUNTIME_CLASS(CTestVerlaufsModul));
    EXPECT_EQ(search.SearchModule(L"CTrackScopeModule"), RUNTIME_CLASS(CTrackScopeModule));
    EXPECT_NE(panoret::GetScopeWindows(), nullptr) << "the plug-in brings its window library";
    {
        // The block ends the manager and its configuration before UnloadDll, since the created
        // module runs code that lives in the plug-in.
        CResourceSea sea;
        ASSERT_TRUE(sea.Create());
        sea.AddListLine(L"Root.Modules", L"CScopeModule Scope Scope 12");
        CModuleTreeManager manager;
        manager.Create(&sea, L"Root.Modules");
        EXPECT_NE(dynamic_cast<CScopeModule*>(manager.FindModule(L"Scope")), nullptr);
        manager.DeleteModules();
    }
    EXPECT_TRUE(UnloadDll());
    EXPECT_EQ(search.SearchModule(L"CScopeModule"), nullptr);
    // The configuration is shared by the whole process, so the list is taken out again for the
    // tests that follow.
    CSeaBase::ConfigurationSea()->Delete(L"LoadDll");
}

TEST(PanoretPlugin, StringTable) {
    EXPECT_EQ(PanoretLoadString(5), CString(L"Data Sources"));
    EXPECT_EQ(PanoretLoadString(61486), CString(L"Data sources..."));
    CString text;
    EXPECT_EQ(PanoretLoadString(4), CString(L"Display"));
    EXPECT_EQ(PanoretLoadString(11), CString(L"Settings..."));
    EXPECT_EQ(PanoretLoadString(603), CString(L"Other errors"));
    EXPECT_EQ(PanoretLoadString(6), CString()) << "an unknown id";
    // The text takes the place held open in the string: id 10 with Test History gives Test History
    // Settings, and id 61490 puts Tracks between the quotes.
    PanoretFormatStringInto(text, 10, L"Test History");
    EXPECT_EQ(text, CString(L"Test History Settings"));
    PanoretFormatStringInto(text, 61490, L"Tracks");
    EXPECT_EQ(text, CString(L"Beware: Input wire \"Tracks\"\ncould not be connected to any output wire!\n"
                            L"Do you wish to keep this wire anyway?"));
}

// The German texts; the process default again afterwards.
TEST(PanoretPlugin, GermanStringTable) {
    // The language is a setting of the process; the destructor puts it back on each way out of the
    // test, so the English checks hold whatever the order of the tests.
    struct Deutsch {
        Deutsch() { platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)); }
        ~Deutsch() { platform::SetResourceLanguage(0); }
    } const deutsch;
    // Ids 4 and 11 are also read in English above, as Display and Settings..., so the language has
    // to be applied at each load and not once at the start.
    EXPECT_EQ(PanoretLoadString(4), CString(L"Anzeige")) << "the course's and report's context menu";
    EXPECT_EQ(PanoretLoadString(11), CString(L"Einstellungen..."));
    EXPECT_EQ(PanoretLoadString(14), CString(L"Fahrstufe"));
    CString text;
    PanoretFormatStringInto(text, 9, L"Gang");
    EXPECT_EQ(text, CString(L"Keine Einträge für \"Gang\""));
}

}  // namespace
