// Command lines split into arguments by the one rule and run without a shell; "%VAR%" expansion;
// the batch copy through temporary names.
#include "platform/core/CodePage.h"
#include "platform/core/CommandLine.h"
#include "platform/core/CopyBatch.h"
#include "platform/core/Errors.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(CommandLine, SplitsAtBlanksAndKeepsQuotedParts) {
    // Only blanks and double quotes have a meaning. Quotes group and vanish, even inside a word:
    // a"b c"d gives "ab cd". An empty pair still makes an empty argument, and an unclosed quote
    // runs to the end of the line. Backslashes and shell signs such as ; | && and $( ) stay
    // ordinary text.
    struct Case {
        char const* line;
        std::vector<std::string> arguments;
    } const cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"net use X: \\\\server\\share", {"net", "use", "X:", "\\\\server\\share"}},
        {"a  b\tc", {"a", "b", "c"}},
        {"mount \"/media/a b\" x", {"mount", "/media/a b", "x"}},
        {"say \"\"", {"say", ""}},
        {"a\"b c\"d", {"ab cd"}},
        {"true ; rm -rf x", {"true", ";", "rm", "-rf", "x"}},
        {"echo $(id) `id` a|b &&", {"echo", "$(id)", "`id`", "a|b", "&&"}},
        {"open \"never closed", {"open", "never closed"}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(CommandLine, RunsTheProgramAndAnswersItsExitCode) {
    platform::testing::TempFolder folder;
    std::string const marker = (folder / "marker").string();
    EXPECT_EQ(platform::RunCommandLine("true"), 0);
    EXPECT_EQ(platform::RunCommandLine("false"), 1);
    // An empty line and a program that cannot be found both answer -1, which keeps them apart from
    // a program that ran and failed, such as "false" with 1.
    EXPECT_EQ(platform::RunCommandLine(""), -1);
    EXPECT_EQ(platform::RunCommandLine("/no/such/program"), -1);
    EXPECT_EQ(platform::RunCommandLine("true; touch " + marker), -1) << "no program named \"true;\"";
    // A shell would have run "true" and then touch; the absent marker shows that the line was
    // never given to one.
    EXPECT_FALSE(fs::exists(marker));
    // The quotes keep the blank inside one argument. Without them touch would create two files,
    // the plain marker and "2".
    EXPECT_EQ(platform::RunCommandLine("touch \"" + marker + " 2\""), 0);
    EXPECT_TRUE(fs::exists(marker + " 2"));
}

TEST(CommandLine, RunsAProgramWithItsArgumentsAsTheyAre) {
    platform::testing::TempFolder folder;
    // This name holds blanks, quotes, a command substitution, a semicolon and a percent sign. The
    // file appears under exactly this name only if none of them is interpreted on the way.
    std::string const odd = (folder / "a \"b\" $(touch x); 100%").string();
    EXPECT_EQ(platform::RunProgram({"touch", odd}), 0);
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists("x"));
    // Python counts "-c", "a b" and the empty text as sys.argv, so 3 means that the blank did not
    // split an argument and the empty one was not dropped.
    EXPECT_EQ(platform::RunProgram({"/usr/bin/python3", "-c", "import sys; sys.exit(len(sys.argv))", "a b", ""}), 3);
    EXPECT_EQ(platform::RunProgram({}), -1);
    EXPECT_EQ(platform::RunProgram({"/no/such/program"}), -1);
}

// A started program runs on its own, with no signal blocked even when the caller blocks one, and
// its end is collected: no zombie stays behind.
TEST(CommandLine, AStartedProgramRunsAndItsEndIsCollected) {
    platform::testing::TempFolder folder;
    std::string const marker = (folder / "mask").string();
    sigset_t blocked, before;
    // A child inherits the signal mask across fork and exec, so SIGTERM blocked in this thread
    // would stay blocked in the program unless StartProgram resets the mask.
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    // SigBlk of the child's status, as Python reads it.
    long const child = platform::StartProgram({"/usr/bin/python3", "-c",
                                               "import sys; open(sys.argv[1], 'w').write([l for l in "
                                               "open('/proc/self/status') if l.startswith('SigBlk')][0])",
                                               marker});
    // Restored before the first ASSERT, which may leave the test early and would then leave
    // SIGTERM blocked for the tests that follow.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_GT(child, 0);
    std::string const proc = "/proc/" + std::to_string(child);
    bool gone = false;
    // Polls for at most 1000 times 10 ms, about ten seconds. A zombie keeps its entry under /proc,
    // so the entry vanishes only once the ended child has been collected, which nobody in this
    // test does.
    for (int i = 0; i < 1000 && !gone; ++i) {
        gone = !fs::exists(proc);
        if (!gone)
            usleep(10000);
    }
    EXPECT_TRUE(gone) << "still there (a zombie?): " << proc;
    // Read only after waiting for the child to end, as the file may be missing or half written
    // before that.
    std::ifstream in(marker);
    std::string line;
    std::getline(in, line);
    // All digits zero means no blocked signal; an inherited SIGTERM (15) would have set bit 14 and
    // shown as ...4000.
    EXPECT_EQ(line, "SigBlk:\t0000000000000000");
    // Failure is 0 here, not the -1 of RunProgram, because success answers a process id, which is
    // above 0.
    EXPECT_EQ(platform::StartProgram({}), 0);
    EXPECT_EQ(platform::StartProgram({"/no/such/program"}), 0);
}

TEST(CommandLine, ExpandsSetVariablesOnly) {
    ::setenv("SONVARA_EXPAND_A", "alpha", 1);
    ::unsetenv("SONVARA_EXPAND_UNSET");
    // A percent sign that does not open the name of a set variable stays as it is, and the next
    // one gets its own chance. In "50% of %SONVARA_EXPAND_A%" the text " of " names nothing, so
    // the first sign is kept and the second opens the name. An unset variable keeps both of its
    // signs.
    struct Case {
        wchar_t const* text;
        wchar_t const* expanded;
    } const cases[] = {
        {L"%SONVARA_EXPAND_A%\\x", L"alpha\\x"},
        {L"100%", L"100%"},
        {L"%SONVARA_EXPAND_UNSET%/y", L"%SONVARA_EXPAND_UNSET%/y"},
        {L"50% of %SONVARA_EXPAND_A%", L"50% of alpha"},
        {L"%%SONVARA_EXPAND_A%", L"%alpha"},
        {L"", L""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(platform::ExpandEnvironment(c.text), CString(c.expanded)) << platform::ToUtf8(c.text);
    wchar_t small[4];
    // "alpha" has 5 characters and the count includes the terminator, so both calls answer 6. A
    // caller detects a buffer that is too small by a result above its size.
    EXPECT_EQ(ExpandEnvironmentStringsW(L"%SONVARA_EXPAND_A%", small, 4), 6u) << "the size needed";
    wchar_t room[16];
    EXPECT_EQ(ExpandEnvironmentStringsW(L"%SONVARA_EXPAND_A%", room, 16), 6u);
    EXPECT_EQ(CString(room), CString(L"alpha"));
    ::unsetenv("SONVARA_EXPAND_A");
}

TEST(CopyBatch, CopiesThroughTemporariesAndRefusesReadOnlyTargets) {
    platform::testing::TempFolder folder;
    std::ofstream(folder / "a") << "new";
    std::ofstream(folder / "b") << "new";
    fs::create_directories(folder / "dst");
    std::ofstream(folder / "dst" / "b") << "kept";
    // Replacing a file by renaming another over it needs write permission on the folder, not on
    // the file. The read-only target is therefore refused only if its own permissions are looked
    // at.
    fs::permissions(folder / "dst" / "b", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // A temporary of a writer that died (no such process) and one of this process.
    std::ofstream(folder / "dst" / "x.2147483600.2147483601.saving") << "stale";
    // The first number in such a name is the process id of the writer. It decides whether a
    // leftover may be removed: this process is alive, so its temporary has to survive.
    std::string const ours = "y." + std::to_string(::getpid()) + ".9.saving";
    std::ofstream(folder / "dst" / ours) << "live";
    platform::CopyBatch batch;
    EXPECT_TRUE(batch.Copy(folder.File("a"), folder.File("dst/a")));
    EXPECT_FALSE(batch.Copy(folder.File("b"), folder.File("dst/b")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The two kinds of missing path give different codes: a missing source is "file not found", a
    // missing target folder "path not found".
    EXPECT_FALSE(batch.Copy(folder.File("missing"), folder.File("dst/m")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(batch.Copy(folder.File("a"), folder.File("nowhere/a")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Sync answers true although three of the four copies were refused, so a caller has to check
    // the result of each Copy itself.
    EXPECT_TRUE(batch.Sync());
    std::ifstream in(folder / "dst" / "a");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(fs::exists(folder / "dst" / "x.2147483600.2147483601.saving"));
    EXPECT_TRUE(fs::exists(folder / "dst" / ours));
    // The copy takes over the modification time of its source instead of the time of copying.
    EXPECT_EQ(fs::last_write_time(folder / "dst" / "a"), fs::last_write_time(folder / "a"));
}

}  // namespace

// The whole word has to match, with case and without trimming: "-H", "-hh" and "-help " are all
// refused. The narrow and the wide overload must agree on each word.
TEST(CommandLine, HelpOptionsAreTheThreeSpellingsOnly) {
    for (const char* word : {"-h", "-help", "--help"}) {
        EXPECT_TRUE(platform::IsHelpOption(std::string_view(word))) << word;
        EXPECT_TRUE(platform::IsHelpOption(platform::Utf8ToWide(word))) << word;
    }
    for (const char* word : {"", "-", "--", "h", "help", "-H", "--HELP", "-hh", "--h", "-help ", "-?"}) {
        EXPECT_FALSE(platform::IsHelpOption(std::string_view(word))) << word;
        EXPECT_FALSE(platform::IsHelpOption(platform::Utf8ToWide(word))) << word;
    }
}

TEST(CommandLine, HelpOrUnknownOptionAnswersBeforeTheProgramRuns) {
    // The code tells the caller what to do: -1 to go on, 0 to end after the usage went to stdout,
    // 2 to end after an error on stderr. Help wins even behind an unknown option, as in "-x
    // --help"; otherwise the first unknown option is named. A lone "-" counts as an ordinary
    // argument, and "--reloaded" does not pass for the known "--reload".
    struct Case {
        std::vector<const char*> arguments;
        int code;
        std::string out;
        std::string err;
    } const cases[] = {
        {{"p"}, -1, "", ""},
        {{"p", "file", "-"}, -1, "", ""},
        {{"p", "--reload", "file"}, -1, "", ""},
        {{"p", "file", "-help"}, 0, "usage\n", ""},
        {{"p", "-x", "--help"}, 0, "usage\n", ""},
        {{"p", "file", "-x", "-y"}, 2, "", "p: unknown option '-x'\nusage\n"},
        {{"p", "--reloaded"}, 2, "", "p: unknown option '--reloaded'\nusage\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The vector has no null pointer behind its last element, unlike the argv of main, so the
        // scan has to stop by the count.
        const int code = platform::HelpOrUnknownOption(static_cast<int>(c.arguments.size()), c.arguments.data(), "p",
                                                       "usage\n", {"--reload"});
        // Both captures end before the checks, so that the message of a failing check is printed
        // and not swallowed.
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.arguments.size();
        EXPECT_EQ(out, c.out) << c.arguments.size();
        EXPECT_EQ(err, c.err) << c.arguments.size();
    }
}
