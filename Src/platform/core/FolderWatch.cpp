#include "platform/core/FolderWatch.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {

FolderWatch::~FolderWatch() { Close(); }

bool FolderWatch::Start(const std::string& folder) {
    Close();
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    constexpr uint32_t kMask = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_ATTRIB;
    if (::inotify_add_watch(m_fd, folder.empty() ? "." : folder.c_str(), kMask | IN_ONLYDIR) < 0) {
        Close();
        return false;
    }
    return true;
}

void FolderWatch::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FolderWatch::Wait(int milliseconds) {
    if (m_fd < 0)
        return false;
    pollfd entry{m_fd, POLLIN, 0};
    int ready = 0;
    do
        ready = ::poll(&entry, 1, milliseconds);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    while (::read(m_fd, buffer, sizeof buffer) > 0)
        changed = true;
    return changed;
}

namespace {

// Starts the program with the one argument, without a shell, and with no signal blocked (the
// caller may block SIGTERM for a watcher thread); a thread collects it so that it leaves no
// zombie behind.
bool Spawn(std::string program, std::string argument) {
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::mutex g_defaultProgramMutex;
DefaultProgramHook g_defaultProgramHook;

}  // namespace

bool OpenInTextEditor(const std::string& file) {
    const char* visual = std::getenv("VISUAL");
    return Spawn(visual != nullptr && *visual != 0 ? visual : "xdg-open", file);
}

DefaultProgramHook SetDefaultProgramHook(DefaultProgramHook hook) {
    std::lock_guard<std::mutex> lock(g_defaultProgramMutex);
    std::swap(hook, g_defaultProgramHook);
    return hook;
}

bool OpenWithDefaultProgram(const std::string& file) {
    DefaultProgramHook hook;
    {
        std::lock_guard<std::mutex> lock(g_defaultProgramMutex);
        hook = g_defaultProgramHook;
    }
    return hook ? hook(file) : Spawn("xdg-open", file);
}

}  // namespace platform
