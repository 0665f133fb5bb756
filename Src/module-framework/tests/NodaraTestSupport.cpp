#include "NodaraTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace nodaratest {

namespace {

#ifdef _DEBUG
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : "testdata";
}

// The seas live in memory for the whole program; the recording plug-in is loaded from the
// "LoadDll" list of a fixture, from a folder of its own, as a program loads its plug-ins.
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        // The expected texts are the English ones, whatever the machine's language.
        platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        ASSERT_TRUE(m_seas.InitMemoryOnly());
        m_folder = std::make_unique<seatest::TempFolder>();
        std::string const file = std::string("libNodaraTestModules") + (kDebugBuild ? "D" : "") + ".so";
        std::filesystem::copy_file(platform::testing::BinPath(NODARA_TEST_MODULES), m_folder->Path() / file);
        CResourceSea* configuration = CSeaBase::ConfigurationSea();
        ASSERT_TRUE(configuration->MergeFile(Fixture("LoadPlugins.sea"), true));
        configuration->LookupSetString(L"LoadDllPath", m_folder->File(""));
        ASSERT_TRUE(LoadDll(kDebugBuild));
    }

    void TearDown() override {
        UnloadDll();
        m_folder.reset();
        m_seas.Cleanup();
    }

private:
    CSeaBase m_seas;
    std::unique_ptr<seatest::TempFolder> m_folder;
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

CString Fixture(char const* name) {
    return platform::FromNativePath((std::filesystem::path(TestData()) / name).string());
}

std::vector<std::wstring> RecordedCalls(seatest::ReportRecorder& recorder) {
    std::vector<std::wstring> calls;
    for (auto const& report : recorder.Reports())
        if (report.text.rfind(L"Rec: ", 0) == 0)
            calls.push_back(report.text.substr(5));
    return calls;
}

std::vector<std::wstring> TextsOfStyle(seatest::ReportRecorder& recorder, PrWin::Style style) {
    std::vector<std::wstring> texts;
    for (auto const& report : recorder.Reports())
        if (report.style == style)
            texts.push_back(report.text);
    return texts;
}

}  // namespace nodaratest
