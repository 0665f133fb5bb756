// Thread ids: one per thread, the kernel's, and new in a forked child.

#include "platform/core/Handles.h"
#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(ThreadId, EachThreadHasTheKernelsIdAlsoAfterAFork) {
    const DWORD mine = GetCurrentThreadId();
    EXPECT_EQ(mine, static_cast<DWORD>(syscall(SYS_gettid)));
    EXPECT_EQ(GetCurrentThreadId(), mine);
    // The key that waits and mutex owners are kept by is the same id.
    EXPECT_EQ(platform::CurrentThreadKey(), mine);
    DWORD other = 0;
    DWORD otherKernel = 0;
    std::thread worker([&] {
        other = GetCurrentThreadId();
        otherKernel = static_cast<DWORD>(syscall(SYS_gettid));
    });
    worker.join();
    EXPECT_NE(other, mine);
    EXPECT_EQ(other, otherKernel);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(GetCurrentThreadId() == static_cast<DWORD>(syscall(SYS_gettid)) && GetCurrentThreadId() != mine &&
                      platform::CurrentThreadKey() == GetCurrentThreadId()
                  ? 0
                  : 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
