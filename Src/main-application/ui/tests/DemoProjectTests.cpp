// The demo project of the tree: its files parse as the start-up reads them, and its plug-in,
// loaded through the plug-in loader, builds into the module tree with the timer module, logs
// the commands it receives and posts its test run of status messages to the main window.

#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

CString Wide(const fs::path& path) { return platform::FromNativePath(path.string()); }

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The main window: records the status messages that reach it, with their texts.
class StatusFrame : public maintest::TestFrame {
public:
    // "MESSAGE WPARAM" (progress: "32771 POSITION ON"), and the text read on arrival.
    std::vector<std::string> posts;
    std::vector<std::string> texts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if ((message >= 32770 && message <= 32780) || (message >= 32869 && message <= 32873)) {
            std::string post = std::to_string(message) + " " + std::to_string(wParam);
            std::string text;
            if (message == 32771)
                post += " " + std::to_string(lParam);
            else if (lParam != 0)
                text = platform::WideToUtf8(reinterpret_cast<const wchar_t*>(lParam));
            posts.push_back(post);
            texts.push_back(text);
            return 0;
        }
        return maintest::TestFrame::WindowProc(message, wParam, lParam);
    }
};

// A copy of the demo project in a temporary folder, its seas open.
class DemoProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        setenv("SONVARA_REGISTRY_DIR", (folder.Path() / "registry").string().c_str(), 1);
        CSeaBase().Cleanup();
        fs::copy(platform::testing::TreePath(DEMO_PROJECT), project, fs::copy_options::recursive);
        base = Wide(project / "Demo.vyrprj");
    }
    void TearDown() override {
        seas.Cleanup();
        CSeaBase().InitMemoryOnly();
        maintest::FollowSeas();
        unsetenv("SONVARA_REGISTRY_DIR");
    }

    seatest::TempFolder folder;
    fs::path project = folder.Path() / "Demo";
    CString base;
    CSeaBase seas;
};

TEST_F(DemoProjectTest, FilesParseAsStartUpReadsThem) {
    ASSERT_TRUE(CSeaBase::CheckBaseSea(Wide(fs::path(platform::testing::TreePath(DEMO_PROJECT)) / "Demo.vyrprj")));
    ASSERT_TRUE(seas.Init(base));
    EXPECT_EQ(CSeaBase::ProjectName(), L"Demo");
    CResourceSea* application = CSeaBase::ApplicationSea();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->LookupGetString(L"PlatformName", 0, L""), L"Demo bench");
    EXPECT_EQ(application->LookupGetInt(L"CurrentUserLevel", 0, -1), 1);
    ASSERT_NE(CSeaBase::PreferenceSea(), nullptr);
    EXPECT_TRUE(CSeaBase::PreferenceSea()->HasEntry(L"Mainframe-Fensterpos"));

    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    ASSERT_TRUE(configuration->IsListEntry(L"LoadDll"));
    std::vector<std::string> modules;
    CResourceList list(configuration, L"Root.Modules");
    for (list.GotoHead(); list.IsValid(); list.GotoNext())
        modules.push_back(platform::WideToUtf8(list.GetCurrentLine()->GetString(0).GetString()) + " " +
                          platform::WideToUtf8(list.GetCurrentLine()->GetString(1).GetString()));
    EXPECT_EQ(modules, (std::vector<std::string>{"CTimerModule DemoTimer", "CDemoRecorder Recorder"}));
    EXPECT_TRUE(configuration->IsListEntry(L"DemoTimer.Modules"));
    EXPECT_TRUE(configuration->IsListEntry(L"Recorder.Modules"));
}

TEST_F(DemoProjectTest, PluginRecordsCommandsTimerAndStatusRun) {
    ASSERT_TRUE(seas.Init(base));
    CSeaBase::ApplicationSea()->LookupSetInt(L"Recorder-StatusInterval", 20, 0);
    CSeaBase::ConfigurationSea()->LookupSetString(L"LoadDllPath", Wide(platform::testing::BinPath()));
#ifdef _DEBUG
    ASSERT_TRUE(LoadDll(true));
#else
    ASSERT_TRUE(LoadDll(false));
#endif
    // A frame deletes itself when its window is destroyed.
    auto* frame = new StatusFrame;
    ASSERT_TRUE(frame->Make(400, 300));
    const fs::path log = project / "Recorder.log";
    {
        CModuleTreeManager tree;
        tree.Create(CSeaBase::ConfigurationSea(), L"Root.Modules");
        tree.DoCommand(mcAblaufsteuerKommando, 3, nullptr, L"$Nil");
        tree.DoCommand(mcAblaufsteuerKommando, 26, nullptr, nullptr);
        tree.DoCommand(mcProject, 4, nullptr, L"/backup/Demo/");
        // The timer ticks every second; the test run ends with its last status post.
        EXPECT_TRUE(platform::testing::PumpUntil(
            [&] {
                const auto lines = Lines(log);
                return Contains(lines, "Timer 1") && Contains(lines, "Status 32770 0 Demo test run finished");
            },
            std::chrono::seconds(30)));
        platform::testing::PumpUntil([&] { return frame->posts.size() >= 15; }, std::chrono::seconds(10));
        tree.DeleteModules();
    }
    UnloadDll();
    const std::vector<std::string> posts = frame->posts;
    const std::vector<std::string> texts = frame->texts;
    // Not as the main window: that would end the message loop of the tests that follow.
    AfxSetMainWnd(nullptr);
    frame->DestroyWindow();

    const std::vector<std::string> lines = Lines(log);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Create Recorder");
    EXPECT_EQ(lines[1], "SetSpecialMode 1 $Create");
    EXPECT_EQ(lines[2], "SetSpecialMode 2 $PostCreate");
    EXPECT_EQ(lines[3], "SetSpecialMode 5 $Idle");
    EXPECT_EQ(lines[4], "AblaufSteuerKommando 3 $Nil");
    EXPECT_EQ(lines[5], "AblaufSteuerKommando 26 (none)");
    EXPECT_EQ(lines[6], "Project 4 /backup/Demo/");
    EXPECT_TRUE(Contains(lines, "SetSpecialMode 3 $Shutdown"));
    EXPECT_EQ(lines.back(), "Deleted Recorder");

    // The status run in order, as posted and as received by the main window.
    const std::vector<std::string> expected{"32770 0",   "32778 2",   "32772 0",    "32773 0",     "32774 0",
                                            "32775 2",   "32771 0 1", "32771 50 1", "32771 100 1", "32775 1",
                                            "32771 0 0", "32779 4",   "32780 0",    "32772 0",     "32770 0"};
    std::vector<std::string> logged;
    for (const std::string& line : lines) {
        if (line.rfind("Status ", 0) == 0 || line.rfind("Progress ", 0) == 0)
            logged.push_back(line);
    }
    ASSERT_EQ(logged.size(), expected.size());
    EXPECT_EQ(logged[2], "Status 32772 0 DemoGearbox");
    EXPECT_EQ(logged[6], "Progress 0 1");
    EXPECT_EQ(logged.back(), "Status 32770 0 Demo test run finished");
    EXPECT_EQ(posts, expected);
    // Each text lies in its message's buffer until the next post of that message, so the last
    // post of a message is read as sent.
    ASSERT_EQ(texts.size(), expected.size());
    EXPECT_EQ(texts[3], "SN-0001");
    EXPECT_EQ(texts[4], "Step 1");
    EXPECT_EQ(texts[13], "");
    EXPECT_EQ(texts.back(), "Demo test run finished");
}

}  // namespace
