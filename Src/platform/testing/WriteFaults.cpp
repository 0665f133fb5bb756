/*
 * Forks children that write files while faults strike them, and uses this to judge whether a
 * stored-file writer replaces its target whole or leaves it alone. The child helpers run a
 * callback in a fork and hand back its exit code. SmallDisc and ReadOnlyMount set up a failing
 * place to write for as long as they live. CheckStoredFileWriter makes a temporary root, where
 * WriterCheck records three reference versions of the file and runs its checks against them until
 * one reports a fault as text.
 */
#include "platform/testing/WriteFaults.h"

#include "platform/core/AtomicFile.h"
#include "platform/testing/FileBytes.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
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
    // A signal handled in the test can interrupt the wait, which is then repeated; giving up would
    // leave the child unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Only the parent returns from here. The child ends in _exit, so it neither goes on with the test
// nor runs the exit handlers and stdio flushes it inherited. Code 124 stands for an exception out
// of the body.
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

// All children are forked before the first is waited for, so they overlap. The codes are in index
// order, whichever child ends first, with -1 for a failed fork. Other changes the body makes to
// memory stay in its child.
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
    // The bounds are inclusive: a longest of 20 ms gives 0 to 19999 microseconds. The outer max
    // keeps the upper bound from falling below zero when longest is zero.
    std::uniform_int_distribution<long> delay(0, std::max<long>(0, static_cast<long>(longest.count()) - 1));
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, SIGKILL);
    // Reaping the child ensures that it has stopped writing before the caller looks at the file.
    ExitCodeOf(pid);
}

// Mounting a tmpfs takes privileges a test run may lack. Without them the folder stays an ordinary
// one, and a hook makes atomic writes fail with ENOSPC at their write step instead.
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

// Two steps are needed because the kernel ignores MS_RDONLY on the first bind; the remount then
// makes only this mount read-only, not the file system below it. If the second step fails, the
// bind is undone and m_active stays false.
ReadOnlyMount::ReadOnlyMount(const std::string& path) : m_path(path) {
    if (mount(m_path.c_str(), m_path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return;
    if (mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        umount2(m_path.c_str(), MNT_DETACH);
        return;
    }
    m_active = true;
}

ReadOnlyMount::~ReadOnlyMount() {
    if (m_active)
        umount2(m_path.c_str(), MNT_DETACH);
}

// The unmount comes before remove_all, since a mount point cannot be removed while something is
// mounted on it.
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
    // Directory order is unspecified; sorting lets callers compare the list directly. A folder
    // that cannot be read gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The checks of CheckStoredFileWriter, each in a folder of its own below `root`.
class WriterCheck {
public:
    WriterCheck(const StoredFileWrite& write, const std::string& fileName, const std::string& root)
        : m_write(write), m_name(fileName), m_root(root) {}

    std::string Run() {
        // Writes each version once without a fault and keeps its bytes as the reference the checks
        // compare with.
        for (int version = 0; version < 3; ++version) {
            const std::string path = Target("version" + std::to_string(version));
            if (!m_write(path, version))
                return "version " + std::to_string(version) + " could not be written";
            m_versions[version] = ReadBytes(path);
        }
        // FullDisc offers 64 KB in all, so a smaller version 2 might fit and the check would prove
        // nothing.
        if (m_versions[2].size() <= 64 * 1024)
            return "version 2 is not larger than 64 KB";
        for (const auto check : {&WriterCheck::ReadOnly, &WriterCheck::Protected, &WriterCheck::FullDisc,
                                 &WriterCheck::Killed, &WriterCheck::AtOnce}) {
            std::string fault = (this->*check)();
            if (!fault.empty())
                return fault;
        }
        return {};
    }

private:
    // A folder for each check lets OnlyTheTarget take every other name in it for a leftover.
    std::string Target(const std::string& folder) {
        const std::string path = m_root + "/" + folder;
        std::filesystem::create_directories(path);
        return path + "/" + m_name;
    }
    bool IsAVersion(const std::string& bytes) const {
        return bytes == m_versions[0] || bytes == m_versions[1] || bytes == m_versions[2];
    }
    bool OnlyTheTarget(const std::string& target) const {
        const std::string folder = std::filesystem::path(target).parent_path().string();
        return FilesIn(folder) == std::vector<std::string>{m_name};
    }

    std::string ReadOnly() {
        const std::string target = Target("read-only");
        WriteBytes(target, m_versions[0]);
        // The folder itself stays writable, so a writer that renames a new file over the target is
        // not stopped by the system and has to respect the mode itself.
        chmod(target.c_str(), 0444);
        if (m_write(target, 1))
            return "a read-only target was written";
        if (ReadBytes(target) != m_versions[0] || ModeOf(target) != 0444)
            return "a read-only target was changed";
        return OnlyTheTarget(target) ? "" : "a refused write left a file beside its target";
    }

    std::string Protected() {
        const std::string target = Target("protected");
        WriteBytes(target, m_versions[0]);
        // A writer that replaces the target by a new file has to carry this mode over, or the new
        // file gets a default one.
        chmod(target.c_str(), 0600);
        if (!m_write(target, 1) || ReadBytes(target) != m_versions[1])
            return "a protected target was not written";
        return ModeOf(target) == 0600 ? "" : "the target's mode was not kept";
    }

    std::string FullDisc() {
        // The disc lives until the function returns, so the target is read back and its folder
        // listed while it is still mounted.
        SmallDisc disc(64 * 1024);
        const std::string target = disc.Folder() + "/" + m_name;
        WriteBytes(target, m_versions[0]);
        if (m_write(target, 2))
            return "a write to a full disc reported success";
        if (ReadBytes(target) != m_versions[0])
            return "a full disc changed the old file";
        return OnlyTheTarget(target) ? "" : "a full disc left a temporary file";
    }

    std::string Killed() {
        const std::string target = Target("killed");
        WriteBytes(target, m_versions[0]);
        for (unsigned round = 0; round < 10; ++round) {
            // Alternating versions 2 and 1 means that most kills meet a change of content. The
            // round is the seed, so each round has a delay of its own that is the same in every
            // run.
            KillInMidWrite(
                [&] {
                    m_write(target, 2);
                    m_write(target, 1);
                },
                std::chrono::milliseconds(20), round);
            // Version 0 is accepted as well, because the kill can come before the first write is
            // done.
            if (!IsAVersion(ReadBytes(target)))
                return "a killed writer left a torn file in round " + std::to_string(round);
        }
        // Killed writers may leave temporary files for a while, but after this one successful
        // write the folder must hold the target alone.
        if (!m_write(target, 0))
            return "the write after the killed ones failed";
        return OnlyTheTarget(target) ? "" : "the temporary files of killed writers stayed";
    }

    std::string AtOnce() {
        const std::string target = Target("at-once");
        WriteBytes(target, m_versions[0]);
        // Children 0 and 1 write versions 1 and 2, 15 times each, while child 2 reads 200 times
        // and must see a whole version each time. Exit code 1 means a failed write, 2 a torn read.
        const std::vector<int> codes = RunInChildrenAtOnce(3, [&](int index) {
            for (int i = 0; i < (index < 2 ? 15 : 200); ++i) {
                if (index < 2 && !m_write(target, index + 1))
                    return 1;
                if (index == 2 && !IsAVersion(ReadBytes(target)))
                    return 2;
            }
            return 0;
        });
        if (codes != std::vector<int>{0, 0, 0})
            return codes[2] == 2 ? "a reader saw a torn file" : "a writer failed while another wrote";
        return OnlyTheTarget(target) ? "" : "writers at once left a file beside the target";
    }

    const StoredFileWrite& m_write;
    std::string m_name;
    std::string m_root;
    std::string m_versions[3];
};

}  // namespace

std::string CheckStoredFileWriter(const StoredFileWrite& write, const std::string& fileName) {
    std::string root = (std::filesystem::temp_directory_path() / "stored-file-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr)
        return "no temporary folder";
    // The fault is kept as text, so the folder can be removed whether or not a check failed.
    std::string fault = WriterCheck(write, fileName, root).Run();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return fault;
}

}  // namespace platform::testing
