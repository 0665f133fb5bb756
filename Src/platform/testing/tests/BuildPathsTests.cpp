// The tree's and the build's folders, found from the running program.

#include "platform/testing/BuildPaths.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::testing::BinPath;
using platform::testing::BuildPath;
using platform::testing::ReadBytes;
using platform::testing::TempFolder;
using platform::testing::TreePath;
using platform::testing::WriteBytes;
using platform::testing::detail::BuildFolders;
using platform::testing::detail::FindBuildFolders;

// On Linux /proc/self/exe links to the running program's file. Resolving it gives the expected
// folders by a way that does not go through the functions under test.
fs::path Program() { return fs::canonical("/proc/self/exe"); }

TEST(BuildPaths, NameTheTreeAndTheBuildOfTheRunningProgram) {
    // The rows with an expected path compare two independent ways to the same place, for example
    // the bin folder with the folder of the running program. The others ask just that a nested
    // path leads to something that exists.
    const struct Case {
        const char* name;
        std::string path;
        fs::path expected;  // empty: only that the path exists
    } cases[] = {
        {"tree's top", TreePath(), fs::path(TreePath("CMakeLists.txt")).parent_path()},
        {"nested file of the tree", TreePath("Src/platform/testing/tests/BuildPathsTests.cpp"), {}},
        {"bin folder", BinPath(), Program().parent_path()},
        {"the program itself", BinPath("PlatformBuildPathsTests"), Program()},
        {"build folder", BuildPath(), Program().parent_path().parent_path()},
        {"nested file of the build", BuildPath("Src/platform/testing/CMakeFiles"), {}},
    };
    for (const Case& c : cases) {
        // These two checks stop the test early because the later ones build on them: back() needs
        // a text that is not empty, and fs::equivalent needs a path that exists.
        ASSERT_TRUE(fs::path(c.path).is_absolute()) << c.name << ": " << c.path;
        ASSERT_TRUE(fs::exists(c.path)) << c.name << ": " << c.path;
        // A call without an argument must not leave a separator at the end, or paths joined to it
        // and texts compared with it would differ.
        EXPECT_NE(c.path.back(), '/') << c.name << ": " << c.path;
        if (!c.expected.empty()) {
            // Compares the files that the paths lead to, not their spelling, so a path through a
            // symbolic link still counts as equal.
            EXPECT_TRUE(fs::equivalent(c.path, c.expected)) << c.name << ": " << c.path << " vs " << c.expected;
        }
    }
    EXPECT_NE(ReadBytes(TreePath("CMakeLists.txt")).find("project(Sonvara"), std::string::npos);
    // The text looked for is part of a test's name in this very source file; renaming that test
    // means changing it here too.
    EXPECT_NE(ReadBytes(TreePath("Src/platform/testing/tests/BuildPathsTests.cpp")).find("NameTheTreeAndTheBuild"),
              std::string::npos);
    // The line ends on both sides make this a match of the whole line: the tree's path must be
    // spelled exactly as CMake stored it, with nothing after it.
    EXPECT_NE(ReadBytes(BuildPath("CMakeCache.txt")).find("\nCMAKE_HOME_DIRECTORY:INTERNAL=" + TreePath() + "\n"),
              std::string::npos);
}

TEST(BuildPaths, FoundOnceAndAlikeFromManyThreads) {
    const std::string expected = TreePath("Src");
    // The vector has its full size before the threads start, so the references they hold stay
    // valid. Each thread writes its own slot and is joined before the slots are read, so no lock
    // is needed.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (std::string& slot : seen)
        threads.emplace_back([&slot] { slot = TreePath("Src"); });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& path : seen)
        EXPECT_EQ(path, expected);
}

// A build laid out in a temporary folder: <folder>/build/bin/<program>, <folder>/tree.
class BuildLayout : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_folder / "build/bin");
        // A folder beside bin, so that a program can be placed in an existing folder of the build
        // that merely has the wrong name.
        fs::create_directories(m_folder / "build/tools");
        fs::create_directories(m_folder / "tree");
    }
    fs::path Path(const std::string& relative) const { return m_folder / relative; }
    // A failed ASSERT here returns from this helper alone; the test that called it runs on, with
    // the failure recorded.
    void Cache(const std::string& text) const { ASSERT_TRUE(WriteBytes(Path("build/CMakeCache.txt"), text)); }

    TempFolder m_folder{"build-paths"};
};

TEST_F(BuildLayout, CacheLineNamesTheTree) {
    const std::string tree = Path("tree").string();
    // The first entry has the right name but the type STRING and must be passed over; the INTERNAL
    // entry further down is the one that counts.
    Cache("# This is the CMakeCache file.\nCMAKE_HOME_DIRECTORY:STRING=/elsewhere\nCMAKE_BUILD_TYPE:STRING=Debug\n"
          "CMAKE_HOME_DIRECTORY:INTERNAL=" +
          tree + "\nCMAKE_LAST:INTERNAL=1\n");
    BuildFolders folders;
    std::string error;
    // No file is created at build/bin/Program: the search works from the program's path and the
    // cache file.
    ASSERT_TRUE(FindBuildFolders(Path("build/bin/Program"), folders, error)) << error;
    EXPECT_EQ(folders.tree, tree);
    EXPECT_EQ(folders.build, Path("build").string());
    EXPECT_EQ(error, "");
}

TEST_F(BuildLayout, RefusedLayoutsNameWhatWasLookedFor) {
    const struct Case {
        const char* name;
        const char* program;
        const char* cache;  // nullptr: no CMakeCache.txt
        std::string reason;
    } cases[] = {
        {"not in a bin folder", "build/tools/Program", "CMAKE_HOME_DIRECTORY:INTERNAL=<tree>\n",
         "the program's folder is not named bin"},
        {"no cache", "build/bin/Program", nullptr, "CMakeCache.txt cannot be read"},
        {"no tree line", "build/bin/Program", "CMAKE_HOME_DIRECTORY:STRING=<tree>\nOTHER:INTERNAL=x\n",
         "has no such line"},
        {"line indented", "build/bin/Program", " CMAKE_HOME_DIRECTORY:INTERNAL=<tree>\n", "has no such line"},
        {"empty tree", "build/bin/Program", "CMAKE_HOME_DIRECTORY:INTERNAL=\n", "its line names ''"},
        {"relative tree", "build/bin/Program", "CMAKE_HOME_DIRECTORY:INTERNAL=tree\n", "its line names 'tree'"},
        {"tree gone", "build/bin/Program", "CMAKE_HOME_DIRECTORY:INTERNAL=<gone>\n", "its line names '<gone>'"},
        {"tree a file", "build/bin/Program", "CMAKE_HOME_DIRECTORY:INTERNAL=<file>\n", "its line names '<file>'"},
    };
    ASSERT_TRUE(WriteBytes(Path("plain"), "x"));
    const auto filled = [this](std::string text) {
        for (const auto& [mark, relative] : {std::pair{"<tree>", "tree"}, {"<gone>", "gone"}, {"<file>", "plain"}}) {
            // The search starts again from the front after each replacement and ends because the
            // paths put in do not hold the marks themselves.
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, std::string(mark).size(), Path(relative).string());
        }
        return text;
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Removes what the previous case wrote, or the case without a cache would find that one.
        // The error_code form does not throw.
        fs::remove(Path("build/CMakeCache.txt"), ignored);
        if (c.cache != nullptr)
            Cache(filled(c.cache));
        BuildFolders folders;
        std::string error;
        EXPECT_FALSE(FindBuildFolders(Path(c.program), folders, error)) << c.name;
        EXPECT_NE(error.find("cannot find the tree and the build of " + Path(c.program).string() + ": "),
                  std::string::npos)
            << c.name << ": " << error;
        // The message names the cache file and the line that were looked for whatever the reason
        // of the refusal. This <tree> is literal text of the message, so it does not go through
        // filled().
        EXPECT_NE(
            error.find(Path("build/CMakeCache.txt").string() + " holding a line CMAKE_HOME_DIRECTORY:INTERNAL=<tree>"),
            std::string::npos)
            << c.name << ": " << error;
        EXPECT_NE(error.find(filled(c.reason)), std::string::npos) << c.name << ": " << error;
        // A refusal leaves both folders empty, even where one of them, such as the build, could
        // have been told from the program's path.
        EXPECT_EQ(folders.tree, "") << c.name;
        EXPECT_EQ(folders.build, "") << c.name;
    }
}

TEST_F(BuildLayout, ProgramOutsideABuildStopsWithTheMessage) {
    const std::string program = Path("build/bin/Program").string();
    // The fixture has written no cache file, so the lookup fails. EXPECT_DEATH runs the call in a
    // child process and matches its error output against the pattern, in which .* skips the
    // temporary folder's name.
    EXPECT_DEATH(platform::testing::detail::BuildFoldersOrAbort(program),
                 "platform::testing::BuildPaths: cannot find the tree and the build of .*build/bin/Program: "
                 ".*CMakeCache.txt cannot be read");
}

}  // namespace
