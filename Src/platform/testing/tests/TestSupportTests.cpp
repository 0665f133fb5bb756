// The temporary folders and child processes of tests.

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

TEST(TempFolder, IsFreshPerObjectNamedAfterTheTestAndRemovedWithReadOnlyContents) {
    fs::path kept;
    {
        TempFolder folder("probe");
        TempFolder other("probe");
        kept = folder.Path();
        EXPECT_NE(folder.Path(), other.Path());
        ASSERT_TRUE(fs::is_directory(kept));
        EXPECT_TRUE(fs::is_empty(kept));
        EXPECT_NE(kept.filename().string().find("probe-TempFolder-IsFresh"), std::string::npos) << kept;
        EXPECT_EQ(folder.File("a.txt"), folder.WidePath() + L"/a.txt");
        fs::create_directories(kept / "sub");
        std::ofstream(kept / "sub" / "locked.txt") << "x";
        fs::permissions(kept / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(ChildProcess, RunCommandGivesOutputAndExitCode) {
    struct Case {
        const char* command;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {"printf 'a\\nb'", 0, "a\nb"},
        {"echo out; exit 3", 3, "out\n"},
        {"echo hidden >&2", 0, ""},
        {"kill -9 $$", -1, ""},
    };
    for (const Case& c : cases) {
        std::string output = "stale";
        EXPECT_EQ(platform::testing::RunCommand(c.command, output), c.exitCode) << c.command;
        EXPECT_EQ(output, c.output) << c.command;
    }
    EXPECT_EQ(platform::testing::CommandOutput("echo it's"), "");  // unbalanced quote: the shell fails
    EXPECT_EQ(platform::testing::CommandOutput("echo " + platform::testing::ShellQuoted("it's $HOME")), "it's $HOME\n");
}

TEST(ChildProcess, PythonScriptsTakeQuotedArguments) {
    std::string output;
    ASSERT_EQ(platform::testing::RunPythonScript("import sys; print('|'.join(sys.argv[1:]))", {"a b", "c'd"}, output),
              0);
    EXPECT_EQ(output, "a b|c'd\n");
}

}  // namespace
