/*
 * Copies a real plug-in library into a temporary folder, lists names in the configuration sea, and
 * checks what LoadDll and UnloadDll then return, report and register. Whether the plug-in is in
 * place is read from the runtime class CBellcoveTestModule, which can be found by name after
 * loading and is gone after unloading. Folder and list must be entered before LoadDll runs, since
 * it takes both from that sea.
 */
#include "Bellcove/LoadDll.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/SeaBase.h"
#include "SeaTestSupport.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

#ifdef _DEBUG
// The installed file and the argument given to LoadDll must agree on this: in a debug build Gears
// is looked for as libGearsD.so, otherwise as libGears.so.
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

TEST(PlugInNames, NamesAreCompletedAsTheSystemNamesLibraries) {
    struct Case {
        const wchar_t* name;
        bool debug;
        const wchar_t* completed;
    } cases[] = {
        {L"Alpha", true, L"AlphaD.dll"},         {L"Alpha", false, L"Alpha.dll"},
        {L"Alpha.dll", true, L"AlphaD.dll"},     {L"Alpha.dll", false, L"Alpha.dll"},
        {L"Alpha.DLL", true, L"Alpha.DLLD.dll"},
    };
    // The ending is matched by case: Alpha.dll loses it before D.dll is added, while Alpha.DLL
    // counts as a bare name and becomes Alpha.DLLD.dll.
    for (const Case& c : cases)
        EXPECT_EQ(plugins::CompletedName(c.name, c.debug), c.completed) << c.name;
    EXPECT_EQ(plugins::PlatformFileName(L"/opt/plugins/", L"AlphaD.dll"), L"/opt/plugins/libAlphaD.so");
    EXPECT_EQ(plugins::PlatformFileName(L"", L"A.dll"), L"libA.so");
}

class LoadDllTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so that a plug-in still loaded does not spoil the next
    // test's check that its class is unknown.
    void TearDown() override { UnloadDll(); }

    CResourceSea* Configuration() { return CSeaBase::ConfigurationSea(); }

    // The test plug-in copied into the test's folder under the configured name.
    void InstallPlugIn(const char* name) {
        const std::string file = std::string("lib") + name + (kDebugBuild ? "D" : "") + ".so";
        std::filesystem::copy_file(platform::testing::BinPath(BELLCOVE_TEST_PLUGIN), folder.Path() / file);
    }

    seatest::TempFolder folder;
    seatest::ReportRecorder reports;
    seatest::ScopedSeas seas;
};

TEST_F(LoadDllTest, ListedPlugInIsLoadedAndItsRegistrationRuns) {
    InstallPlugIn("Gears");
    Configuration()->LookupSetString(L"LoadDllPath", folder.File(""));
    // No file is installed for this name, yet LoadDll has to return true: it must be passed over,
    // unlike Missing in the next test.
    Configuration()->AddListLine(L"LoadDll", L"Vessant");
    Configuration()->AddListLine(L"LoadDll", L"Gears");
    EXPECT_EQ(CRuntimeClass::FromName("CBellcoveTestModule"), nullptr);

    EXPECT_TRUE(LoadDll(kDebugBuild));
    EXPECT_EQ(reports.Containing(L"test plug-in registered CBellcoveTestModule").size(), 1u);
    CRuntimeClass* registered = CRuntimeClass::FromName("CBellcoveTestModule");
    ASSERT_NE(registered, nullptr);
    CObject* module = registered->CreateObject();
    ASSERT_NE(module, nullptr);
    // The object's code lies in the plug-in, so it has to be gone before UnloadDll.
    delete module;

    EXPECT_TRUE(UnloadDll());
    EXPECT_EQ(CRuntimeClass::FromName("CBellcoveTestModule"), nullptr) << "the plug-in was unloaded";
}

TEST_F(LoadDllTest, MissingAndBrokenPlugInsAreReportedAndTheOthersStillLoad) {
    InstallPlugIn("Good");
    const std::string broken = std::string("libBroken") + (kDebugBuild ? "D" : "") + ".so";
    seatest::WriteBytes(folder.File(broken.c_str()), "not a shared object");
    CString path = folder.File("");
    // Without its closing slash the folder makes the loader add a separator of its own, which the
    // expected path below contains.
    path.TrimRight(L"/");
    Configuration()->LookupSetString(L"LoadDllPath", path);
    Configuration()->AddListLine(L"LoadDll", L"Missing");
    Configuration()->AddListLine(L"LoadDll", L"Broken.dll");
    // Listed last, so that its class is found only if the two failures before it did not end the
    // loading.
    Configuration()->AddListLine(L"LoadDll", L"Good");

    EXPECT_FALSE(LoadDll(kDebugBuild));
    EXPECT_NE(CRuntimeClass::FromName("CBellcoveTestModule"), nullptr);
    const auto failures = reports.Containing(L"Unable to load library '");
    ASSERT_EQ(failures.size(), 2u);
    // The separator the loader adds to the folder is a backslash; the file system takes both.
    const std::wstring missingFile = (path + L"\\" + (kDebugBuild ? L"libMissingD.so" : L"libMissing.so")).GetString();
    EXPECT_NE(failures[0].text.find(L"'" + missingFile + L"'. Reason:  "), std::wstring::npos) << failures[0].text;
    EXPECT_NE(failures[1].text.find(CString(broken.c_str()).GetString()), std::wstring::npos) << failures[1].text;
    for (const auto& failure : failures) {
        EXPECT_EQ(failure.category, PrWin::CatDebugging);
        EXPECT_EQ(failure.style, PrWin::StyleAlarm);
        // "Reason:  " has nine characters; the text must go on beyond them.
        EXPECT_GT(failure.text.size(), failure.text.find(L"Reason:  ") + 9) << "the loader's reason follows";
    }
}

// A relative folder lies in the project folder, wherever the program was started.
TEST_F(LoadDllTest, ARelativeFolderLiesInTheProjectFolder) {
    std::filesystem::create_directories(folder.Path() / "plugins");
    const std::string file = std::string("libGears") + (kDebugBuild ? "D" : "") + ".so";
    std::filesystem::copy_file(platform::testing::BinPath(BELLCOVE_TEST_PLUGIN), folder.Path() / "plugins" / file);
    seatest::ScopedProjectFolder project(folder.File(""));
    Configuration()->LookupSetString(L"LoadDllPath", L"plugins");
    Configuration()->AddListLine(L"LoadDll", L"Gears");
    EXPECT_TRUE(LoadDll(kDebugBuild));
    EXPECT_NE(CRuntimeClass::FromName("CBellcoveTestModule"), nullptr);
    EXPECT_TRUE(UnloadDll());
    EXPECT_TRUE(reports.Containing(L"Unable to load library '").empty());
}

TEST_F(LoadDllTest, WithoutAListNothingIsLoaded) {
    EXPECT_FALSE(LoadDll(false));
    const auto reported = reports.Containing(L"No 'LoadDLL' list in Configuration Sea!\n");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].style, PrWin::StyleWarning);

    // Constructing the list object is enough to make the list exist, and an empty list counts as
    // success.
    CResourceList empty(Configuration(), L"LoadDll");
    EXPECT_TRUE(LoadDll(false));
    EXPECT_TRUE(UnloadDll());

    seas.Seas().Cleanup();
    EXPECT_FALSE(LoadDll(false));
}

}  // namespace
