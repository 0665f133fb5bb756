#pragma once
// Faults for the tests of writers of stored files: a writer killed in the middle of its writes,
// several writer processes at once, a full disc. Children are forked from the test process and
// end with _exit, so they never return into the test framework.

#include "platform/testing/PlatformTestingExport.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

// Runs the body in a child process and answers its exit code: the body's result, or 128 plus
// the signal that ended it.
PLATFORMTESTING_EXPORT int RunInChild(const std::function<int()>& body);

// Runs body(0) ... body(count - 1) in as many child processes at once and answers their exit
// codes in that order.
PLATFORMTESTING_EXPORT std::vector<int> RunInChildrenAtOnce(int count, const std::function<int(int index)>& body);

// Starts a child that calls `write` over and over and kills it with SIGKILL after a random time
// below `longest` (drawn from `seed`), so that it dies at any point of a write.
PLATFORMTESTING_EXPORT void KillInMidWrite(const std::function<void()>& write, std::chrono::microseconds longest,
                                           unsigned seed);

// A folder on a full-able disc. Where the process may mount (as root), a tmpfs of `bytes` is
// mounted on a fresh folder, so the disc really fills; elsewhere the folder is plain and every
// safe write of the process fails as on a full disc while the object lives.
class PLATFORMTESTING_EXPORT SmallDisc {
public:
    explicit SmallDisc(size_t bytes = 64 * 1024);
    ~SmallDisc();
    SmallDisc(const SmallDisc&) = delete;
    SmallDisc& operator=(const SmallDisc&) = delete;

    const std::string& Folder() const { return m_folder; }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

// A file or folder that the process cannot write while the object lives, root included: the
// path is bind-mounted onto itself and the mount made read-only. Where the process may not mount,
// Active() is false and the path stays writable.
class PLATFORMTESTING_EXPORT ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::string& path);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool Active() const { return m_active; }

private:
    std::string m_path;
    bool m_active = false;
};

// Writes one kind of stored file at `path` in version 0, 1 or 2, the same bytes every time for
// a version, version 2 larger than 64 KB; true when the writer reports success.
using StoredFileWrite = std::function<bool(const std::string& path, int version)>;

// Tries a writer of stored files on a read-only target (refused, untouched), a protected one
// (0600 kept), a full disc (failure reported, old file whole, no temporary left), killed at random
// in the middle of its writes (old or new version whole) and as two writers with a reader at
// once (never a torn file). Answers what went wrong, or an empty text.
PLATFORMTESTING_EXPORT std::string CheckStoredFileWriter(const StoredFileWrite& write, const std::string& fileName);

// The names of the entries of a folder, sorted.
PLATFORMTESTING_EXPORT std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace platform::testing
