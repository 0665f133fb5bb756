// The desktop's default handler through posix_spawn.

#include "main-application/ShellOpen.h"

#include "Bellcove/PrWin.h"

#include "platform/ui/Unattended.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace shell_open {
namespace {

std::function<bool(const CString&)> g_opener;

// The handler runs on its own; a waiting thread reaps it, so no zombie is left behind.
bool Spawn(const CString& target) {
    std::string argument = platform::ToUtf8(target);
    char program[] = "xdg-open";
    char* arguments[] = {program, argument.data(), nullptr};
    // The program blocks SIGTERM and SIGINT for its own watcher; the handler gets them back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int error = posix_spawnp(&child, program, nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return false;
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace

void SetOpener(std::function<bool(const CString& target)> opener) { g_opener = std::move(opener); }

bool Open(const CString& target) {
    if (g_opener)
        return g_opener(target);
    if (platform::ui::RunsHeadless()) {
        std::fprintf(stderr, "Open (no display): %s\n", platform::ToUtf8(target).c_str());
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Open (no display): %s\n", target.GetString());
        return true;
    }
    const bool started = Spawn(target);
    if (!started)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"Unable to open '%s'\n", target.GetString());
    return started;
}

}  // namespace shell_open
