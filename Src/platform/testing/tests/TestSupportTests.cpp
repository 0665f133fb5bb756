// The temporary folders and child processes of tests.

#include "platform/testing/Environment.h"
#include "platform/testing/LoopbackPort.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

TEST(TempFolder, IsFreshPerObjectNamedAfterTheTestAndRemovedWithReadOnlyContents) {
    // Declared outside the block so that the path can still be checked after the folder's object
    // has gone.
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
        EXPECT_EQ(folder / "a.txt", kept / "a.txt");
        fs::create_directories(kept / "sub");
        std::ofstream(kept / "sub" / "locked.txt") << "x";
        // Without the write permission an ordinary user cannot delete locked.txt from sub, so the
        // removal has to deal with the permissions first. Root is not held up by them.
        fs::permissions(kept / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(PictureFolder, IsMadeBelowTheNamedFolderOrInOneTemporaryFolderOfTheProcess) {
    TempFolder named;
    {
        platform::testing::ScopedEnv env("SONVARA_PICTURES", named.Path().c_str());
        EXPECT_EQ(platform::testing::PictureFolder("look"), named.Path() / "look");
        EXPECT_TRUE(fs::is_directory(named.Path() / "look"));
    }
    platform::testing::ScopedEnv env("SONVARA_PICTURES", nullptr);
    const fs::path first = platform::testing::PictureFolder("one");
    const fs::path second = platform::testing::PictureFolder("two");
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(fs::is_directory(second));
    // Both names lie in one folder of the process, which itself lies directly in the system's
    // temporary folder.
    EXPECT_EQ(first.parent_path(), second.parent_path());
    EXPECT_EQ(first.parent_path().parent_path(), fs::temp_directory_path());
    // Made again when something removed it.
    fs::remove_all(first);
    EXPECT_TRUE(fs::is_directory(platform::testing::PictureFolder("one")));
}

TEST(ChildProcess, FakeClockPrefixStartsOrStopsTheClockOfTheCommand) {
    if (const std::string refusal = platform::testing::FakeClockRefusal(); !refusal.empty())
        GTEST_SKIP() << refusal;
    // With a leading @ the clock starts at that time and runs on; without it, as further down, the
    // clock stands still.
    const std::string startAt = platform::testing::FakeClockPrefix("@2019-01-07 12:00:00");
    EXPECT_EQ(platform::testing::CommandOutput("TZ=UTC " + startAt + "date +%F"), "2019-01-07\n");
    // A stopped clock reads the same second across a sleep; the clock of the test runs on.
    const std::string stopped = platform::testing::FakeClockPrefix("2001-02-03 04:05:06");
    // A sleep of 1.1 seconds must cross the border of a second, so a running clock would print a
    // different time after it.
    EXPECT_EQ(platform::testing::CommandOutput("TZ=UTC " + stopped + "sh -c 'date +%T; sleep 1.1; date +%T'"),
              "04:05:06\n04:05:06\n");
    EXPECT_NE(platform::testing::CommandOutput("date +%Y"), "2019\n");
}

TEST(ChildProcess, RunCommandGivesOutputAndExitCode) {
    struct Case {
        const char* command;
        int exitCode;
        const char* output;
    };
    // What goes to the error stream is not part of the output. In the last case $$ is the shell
    // itself, so a command ended by a signal gives -1 and not an exit code.
    const Case cases[] = {
        {"printf 'a\\nb'", 0, "a\nb"},
        {"echo out; exit 3", 3, "out\n"},
        {"echo hidden >&2", 0, ""},
        {"kill -9 $$", -1, ""},
    };
    for (const Case& c : cases) {
        // The old text must be replaced, also where the command prints nothing.
        std::string output = "stale";
        EXPECT_EQ(platform::testing::RunCommand(c.command, output), c.exitCode) << c.command;
        EXPECT_EQ(output, c.output) << c.command;
    }
    EXPECT_EQ(platform::testing::CommandOutput("echo it's"), "");  // unbalanced quote: the shell fails
    // The quoting must carry the apostrophe through the shell and keep $HOME from being expanded.
    EXPECT_EQ(platform::testing::CommandOutput("echo " + platform::testing::ShellQuoted("it's $HOME")), "it's $HOME\n");
}

TEST(ChildProcess, PythonScriptsTakeQuotedArguments) {
    std::string output;
    ASSERT_EQ(platform::testing::RunPythonScript("import sys; print('|'.join(sys.argv[1:]))", {"a b", "c'd"}, output),
              0);
    EXPECT_EQ(output, "a b|c'd\n");
}

TEST(ChildProcess, CommandOutputLinesLoseTheirLineEnds) {
    // The carriage return goes with the line feed, the empty second line is kept, and the last
    // line counts although no line end follows it.
    EXPECT_EQ(platform::testing::CommandOutputLines("printf 'a\\r\\n\\nb c\\nlast'"),
              (std::vector<std::string>{"a", "", "b c", "last"}));
    EXPECT_TRUE(platform::testing::CommandOutputLines("true").empty());
}

TEST(ChildProcess, TalksThroughPipesAndGivesTheExitCode) {
    using platform::testing::ChildProcess;
    ChildProcess::Streams pipes;
    pipes.pipeInput = true;
    pipes.pipeOutput = true;
    ChildProcess child({"sh", "-c", "echo ready; while read line; do echo \"got $line\"; done; exit 7"}, pipes);
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.ReadLine(), "ready");
    EXPECT_TRUE(child.WriteLine("a b"));
    EXPECT_EQ(child.ReadLine(), "got a b");
    // Closing the pipe ends the shell's read loop, so it gets to exit 7. Without this the shell
    // would go on waiting for a line and Wait() for the shell.
    child.CloseInput();
    EXPECT_FALSE(child.WriteLine("late"));
    EXPECT_EQ(child.ReadLine(), "") << "the end of the output";
    EXPECT_EQ(child.Wait(), 7);
    // An exit code can be collected once; after that there is no child left to wait for.
    EXPECT_EQ(child.Wait(), -1) << "waited for already";
}

TEST(ChildProcess, WritesItsStreamsToFilesAndEndsOnASignal) {
    using platform::testing::ChildProcess;
    TempFolder folder;
    // Opens the file anew at each call, so polling sees what has been added since; a file that
    // does not exist yet gives an empty text.
    const auto firstLine = [&](const char* name) {
        std::string text;
        std::getline(std::ifstream(folder / name), text);
        return text;
    };
    ChildProcess::Streams files;
    files.outputFile = (folder / "out.txt").string();
    files.errorFile = (folder / "err.txt").string();
    // exec puts sleep in the place of the shell under the same process id, so the signal reaches
    // sleep itself and leaves no process behind.
    ChildProcess child({"sh", "-c", "echo out; echo err >&2; exec sleep 60"}, files);
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.ReadLine(std::chrono::milliseconds(10)), "") << "no pipe";
    // The shell writes "out" before "err", so once err.txt has its line, out.txt can be read
    // without waiting.
    EXPECT_TRUE(platform::testing::Eventually([&] { return firstLine("err.txt") == "err"; }));
    EXPECT_EQ(firstLine("out.txt"), "out");
    child.Signal(SIGTERM);
    // A child ended by a signal gives 128 plus its number, here 128 + 15 = 143, while RunCommand
    // gives -1 in that case.
    EXPECT_EQ(child.Wait(), 128 + SIGTERM);

    ChildProcess missing({"/no/such/program"});
    // Two outcomes are accepted for a program that does not exist: the start itself fails, giving
    // -1, or the child starts, cannot run the program and ends with 127, the shell's code for a
    // command not found.
    EXPECT_EQ(missing.Wait(), missing.Started() ? 127 : -1);
}

TEST(ChildProcess, OneStillRunningIsKilledWithTheObject) {
    pid_t id = -1;
    {
        platform::testing::ChildProcess child({"sleep", "60"});
        ASSERT_TRUE(child.Started());
        id = child.Id();
    }
    // Signal 0 sends nothing and just asks whether the process exists. A killed child that nobody
    // has waited for still exists as a zombie, so the failure shows that it was reaped too.
    EXPECT_NE(::kill(id, 0), 0) << "reaped";
}

}  // namespace

TEST(LoopbackPort, AFreePortCanBeBoundAndTwoAskedAfterEachOtherDiffer) {
    // UDP and TCP have separate port numbers, so each type is asked for and bound with its own
    // kind of socket.
    for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
        const uint16_t port = platform::testing::FreeLoopbackPort(type);
        ASSERT_NE(port, 0) << type;
        const int socket = ::socket(AF_INET, type, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << type;
        // While it is held, the next free port is another one.
        EXPECT_NE(platform::testing::FreeLoopbackPort(type), port) << type;
        ::close(socket);
    }
}

TEST(ReadOnlyMount, AFileOrFolderRefusesWritesWhileItLivesRootIncluded) {
    // Declared before the mounts' block, so the folder is removed after both mounts have been
    // taken off.
    platform::testing::TempFolder temp;
    const std::string folder = (temp / "folder").string();
    const std::string file = (temp / "file.txt").string();
    std::filesystem::create_directories(folder);
    std::ofstream(file) << "kept";
    {
        platform::testing::ReadOnlyMount lockedFolder(folder);
        platform::testing::ReadOnlyMount lockedFile(file);
        // GTEST_SKIP returns from the test; the destructors then undo a mount that did succeed.
        if (!lockedFolder.Active() || !lockedFile.Active())
            GTEST_SKIP() << "this process may not mount";
        EXPECT_FALSE(std::ofstream(folder + "/new.txt").is_open());
        EXPECT_FALSE(std::ofstream(file, std::ios::app).is_open());
        std::ofstream beside(temp / "beside.txt");
        EXPECT_TRUE(beside.is_open()) << "the rest of the folder stays writable";
    }
    // The same two writes that were refused now succeed, which shows that the mounts ended with
    // their objects.
    EXPECT_TRUE(std::ofstream(folder + "/new.txt").is_open());
    EXPECT_TRUE(std::ofstream(file, std::ios::app).is_open());
}
