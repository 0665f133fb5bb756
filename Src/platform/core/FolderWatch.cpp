#include "platform/core/FolderWatch.h"

#include "platform/core/CommandLine.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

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

bool Spawn(std::string program, std::string argument) {
    return StartProgram({std::move(program), std::move(argument)}) != 0;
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
