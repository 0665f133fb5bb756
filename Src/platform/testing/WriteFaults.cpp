#include "platform/testing/WriteFaults.h"

#include "platform/core/AtomicFile.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <thread>

namespace platform::testing {

namespace {

int ExitCodeOf(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

pid_t Fork(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    int code = 125;
    try {
        code = body();
    } catch (...) {
        code = 124;
    }
    _exit(code);
}

int FailAsFullDisc(AtomicWriteStep step) { return step == AtomicWriteStep::Write ? ENOSPC : 0; }

}  // namespace

int RunInChild(const std::function<int()>& body) {
    const pid_t pid = Fork(body);
    return pid < 0 ? -1 : ExitCodeOf(pid);
}

std::vector<int> RunInChildrenAtOnce(int count, const std::function<int(int index)>& body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i)
        children.push_back(Fork([&body, i] { return body(i); }));
    std::vector<int> codes;
    for (const pid_t pid : children)
        codes.push_back(pid < 0 ? -1 : ExitCodeOf(pid));
    return codes;
}

void KillInMidWrite(const std::function<void()>& write, std::chrono::microseconds longest, unsigned seed) {
    const pid_t pid = Fork([&write]() -> int {
        for (;;)
            write();
    });
    if (pid < 0)
        return;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, std::max<long>(0, static_cast<long>(longest.count()) - 1));
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, SIGKILL);
    ExitCodeOf(pid);
}

SmallDisc::SmallDisc(size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "small-disc-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::terminate();
    m_folder = pattern;
    const std::string options = "size=" + std::to_string(bytes);
    m_mounted = mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!m_mounted)
        SetAtomicWriteHook(&FailAsFullDisc);
}

SmallDisc::~SmallDisc() {
    if (m_mounted)
        umount2(m_folder.c_str(), MNT_DETACH);
    else
        SetAtomicWriteHook(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform::testing
