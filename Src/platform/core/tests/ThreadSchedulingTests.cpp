// Thread priorities as nice values of the calling thread, read back from the kernel.

#include "platform/core/Thread.h"
#include "platform/core/ThreadScheduling.h"

#include "platform/testing/Privileges.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// -1 is a legal nice value as well as getpriority's error return, so errno is cleared first. Linux
// keeps nice per thread, and the kernel thread id selects the caller's own value.
int KernelNice() {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

TEST(ThreadScheduling, PrioritiesMapToNiceValuesAndBack) {
    struct Case {
        int priority;
        int nice;
    };
    const Case cases[] = {{15, -20}, {2, -10}, {1, -5}, {0, 0}, {-1, 5}, {-2, 10}, {-15, 19}};
    for (Case const& c : cases) {
        int nice = 99;
        ASSERT_TRUE(platform::NiceOfThreadPriority(c.priority, nice)) << c.priority;
        EXPECT_EQ(nice, c.nice);
        EXPECT_EQ(platform::ThreadPriorityOfNice(c.nice), c.priority);
    }
    // The start value 99 must survive a refusal, so the output is written only when the priority
    // is known.
    for (int unknown : {3, -3, 14, 16, 0x7FFFFFFF}) {
        int nice = 99;
        EXPECT_FALSE(platform::NiceOfThreadPriority(unknown, nice)) << unknown;
        EXPECT_EQ(nice, 99);
    }
    // -3 lies 2 from -5 and 3 from 0, so it reads as priority 1. -15 lies 5 from both -10 and -20,
    // and the result is 2 rather than 15.
    EXPECT_EQ(platform::ThreadPriorityOfNice(-3), 1) << "nearest";
    EXPECT_EQ(platform::ThreadPriorityOfNice(-8), 2);
    EXPECT_EQ(platform::ThreadPriorityOfNice(15), -15);
    EXPECT_EQ(platform::ThreadPriorityOfNice(-15), 2) << "a tie goes to the lower priority";
    EXPECT_EQ(platform::ThreadPriorityOfNice(-16), 15);
}

// Each case on a thread of its own, so the test thread keeps its priority.
TEST(ThreadScheduling, AnAppliedPriorityIsTheThreadsNiceValueAndReadsBack) {
    for (int priority : {-2, -1, 0, 1, 2, 15, -15}) {
        std::thread([priority] {
            CString error;
            const bool applied = platform::SetCurrentThreadSchedulingPriority(priority, error);
            // The return leaves just this thread's lambda, so the loop goes on with the next
            // priority.
            if (!applied && geteuid() != 0 && priority > 0)
                return;  // an unprivileged user may not raise
            ASSERT_TRUE(applied) << priority << ": " << platform::ToUtf8(error);
            int nice = 0;
            platform::NiceOfThreadPriority(priority, nice);
            EXPECT_EQ(KernelNice(), nice);
            EXPECT_EQ(platform::CurrentThreadSchedulingPriority(), priority);
            EXPECT_EQ(::GetThreadPriority(GetCurrentThread()), priority);
        }).join();
    }
}

TEST(ThreadScheduling, AnUnknownPriorityIsRefusedAndChangesNothing) {
    // A thread of its own keeps a wrongly applied priority away from the tests that follow.
    std::thread([] {
        const int before = KernelNice();
        CString error;
        EXPECT_FALSE(platform::SetCurrentThreadSchedulingPriority(7, error));
        EXPECT_EQ(error, L"7 is no thread priority");
        EXPECT_EQ(KernelNice(), before);
    }).join();
}

TEST(ThreadScheduling, RaisingWithoutTheRightIsRefusedWithTheReasonAndLoweringStillWorks) {
    // The right is given up in a child process so that the rest of the suite keeps it. The child's
    // exit code tells which step failed: 10 to 13, or 0 when the steps passed.
    const int code = platform::testing::RunInChild([] {
        // The suite may run niced: compare with where the thread started, lower to the bottom.
        const int start = KernelNice();
        if (!platform::testing::GiveUpRaisingPriorities())
            return 10;
        CString error;
        if (platform::SetCurrentThreadSchedulingPriority(THREAD_PRIORITY_HIGHEST, error))
            return 11;
        if (error.Find(L"CAP_SYS_NICE") < 0 || KernelNice() != start)
            return 12;
        // THREAD_PRIORITY_IDLE is -15, which maps to nice 19. Lowering needs no right, so it must
        // work after the refused raise.
        if (!platform::SetCurrentThreadSchedulingPriority(THREAD_PRIORITY_IDLE, error) || KernelNice() != 19)
            return 13;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
