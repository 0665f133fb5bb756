// Folder change notification on a temporary folder, and the editor start through $VISUAL.

#include "platform/core/FolderWatch.h"
#include "platform/testing/Environment.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using platform::testing::TempFolder;

TEST(FolderWatch, SeesWritesInTheFolderOnly) {
    TempFolder folder;
    fs::create_directories(folder.Path() / "sub");
    platform::FolderWatch watch;
    ASSERT_TRUE(watch.Start(folder.Path().string()));
    // Nothing has happened since Start, so the wait runs out and gives false.
    EXPECT_FALSE(watch.Wait(50));
    // A file written one level down must not wake the watch, which covers the named folder alone.
    std::ofstream(folder.Path() / "sub" / "deeper.txt") << "x";
    EXPECT_FALSE(watch.Wait(100));
    // The stream is a temporary that closes at the end of the statement, so the write is complete
    // before the wait begins.
    std::ofstream(folder.Path() / "play.txt") << "Insert: A\n";
    EXPECT_TRUE(watch.Wait(2000));
    // All pending changes were taken.
    EXPECT_FALSE(watch.Wait(50));
    // A change while nobody waits is kept until the next wait.
    std::ofstream(folder.Path() / "play.txt", std::ios::app) << "Remove\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A zero timeout only asks whether a change is already pending.
    EXPECT_TRUE(watch.Wait(0));
}

TEST(FolderWatch, RefusesAMissingFolderOrAFile) {
    TempFolder folder;
    std::ofstream(folder.Path() / "file.txt") << "x";
    platform::FolderWatch watch;
    EXPECT_FALSE(watch.Start((folder.Path() / "missing").string()));
    EXPECT_FALSE(watch.Start((folder.Path() / "file.txt").string()));
    // A refused Start leaves the object not watching, and Wait on it returns false.
    EXPECT_FALSE(watch.Watching());
    EXPECT_FALSE(watch.Wait(10));
}

TEST(FolderWatch, OpensTheEditorNamedByVisual) {
    TempFolder folder;
    fs::path const script = folder.Path() / "editor.sh";
    fs::path const seen = folder.Path() / "seen";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > " << seen.string() << "\n";
    fs::permissions(script, fs::perms::owner_all);
    char const* old = std::getenv("VISUAL");
    // Copied, because changing the variable may invalidate the pointer that getenv returned.
    std::string const saved = old != nullptr ? old : "";
    ::setenv("VISUAL", script.c_str(), 1);
    // The semicolon, spaces and $( ) would be split or expanded if the name went through a shell,
    // and the text read back would then differ.
    std::string const target = (folder.Path() / "a file; with $(spaces).txt").string();
    EXPECT_TRUE(platform::OpenInTextEditor(target));
    // The editor runs as a separate process, so its output is polled for at most 200 times 10 ms,
    // about two seconds.
    for (int i = 0; i < 200 && !fs::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates "seen" before printf fills it, so the file may exist while still empty.
    // The short pause gives the text time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(seen);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, target);
    ::setenv("VISUAL", (folder.Path() / "no-such-editor").c_str(), 1);
    EXPECT_FALSE(platform::OpenInTextEditor(target));
    if (old != nullptr)
        ::setenv("VISUAL", saved.c_str(), 1);
    else
        ::unsetenv("VISUAL");
}

TEST(FolderWatch, OpensAFileWithTheDesktopsProgramOrAsksTheHook) {
    TempFolder folder;
    fs::path const script = folder.Path() / "xdg-open";
    fs::path const seen = folder.Path() / "seen";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > " << seen.string() << "\n";
    fs::permissions(script, fs::perms::owner_all);
    std::string const target = (folder.Path() / "a list; $(x) & b.htm").string();
    {
        // Only the temporary folder is on the path, so the script is the one xdg-open to be found.
        // It still runs, as it names its shell by full path and uses the built-in printf.
        platform::testing::ScopedEnv path("PATH", folder.Path().c_str());
        EXPECT_TRUE(platform::OpenWithDefaultProgram(target));
        for (int i = 0; i < 200 && !fs::exists(seen); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(seen);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, target) << "one argument, no shell";
    }
    std::vector<std::string> asked;
    // While a hook is set it answers in place of the desktop's program, and its false becomes the
    // result of the call.
    platform::SetDefaultProgramHook([&asked](const std::string& file) {
        asked.push_back(file);
        return false;
    });
    {
        platform::testing::ScopedEnv path("PATH", folder.Path().c_str());
        // Removed so that a program started despite the hook would show itself by creating the
        // file anew.
        fs::remove(seen);
        EXPECT_FALSE(platform::OpenWithDefaultProgram(target));
    }
    // The hook refers to the local vector "asked", so it must be taken out before the test ends.
    platform::SetDefaultProgramHook(nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{target});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(seen)) << "nothing started while the hook answers";
    // This folder does not exist, so no program can be found and the call reports false.
    platform::testing::ScopedEnv path("PATH", (folder.Path() / "empty").c_str());
    EXPECT_FALSE(platform::OpenWithDefaultProgram(target));
}

// A program that blocks SIGTERM for its own watcher starts the desktop's program with nothing
// blocked, so that it can be stopped.
TEST(FolderWatch, TheStartedProgramBlocksNoSignal) {
    TempFolder folder;
    fs::path const script = folder.Path() / "xdg-open";
    fs::path const seen = folder.Path() / "seen";
    // Python, not sh: dash unblocks every signal when it starts.
    std::ofstream(script) << "#!/usr/bin/python3\nimport os, sys\n"
                          << "line = [l for l in open('/proc/self/status') if l.startswith('SigBlk')][0]\n"
                          << "open(sys.argv[1] + '.part', 'w').write(line)\n"
                          << "os.rename(sys.argv[1] + '.part', '" << seen.string() << "')\n";
    fs::permissions(script, fs::perms::owner_all);
    sigset_t blocked, old;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGUSR1);
    sigaddset(&blocked, SIGHUP);
    // A signal mask is inherited through fork and exec, so the started program would keep these
    // signals blocked unless the launch clears them.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &old), 0);
    bool started = false;
    {
        platform::testing::ScopedEnv path("PATH", folder.Path().c_str());
        started = platform::OpenWithDefaultProgram((folder.Path() / "a.htm").string());
    }
    // Restored before the check below, which may leave the test and would otherwise keep the
    // signals blocked for later tests.
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(started);
    // The script renames a finished file to "seen", so once it exists it is complete and needs no
    // further pause.
    for (int i = 0; i < 300 && !fs::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The mask is printed in hex, one bit for each signal. SIGTERM, number 15, would show as 4000
    // at the end.
    EXPECT_EQ(text, "SigBlk:\t0000000000000000\n");
}

}  // namespace
