#include "platform/core/Thread.h"
#include "platform/core/ThreadCpuTime.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// utime + stime of a task of this process, from procfs, in 100-ns units.
ULONGLONG ProcfsTime(DWORD tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return (utime + stime) * (10000000ull / static_cast<ULONGLONG>(::sysconf(_SC_CLK_TCK)));
}

}  // namespace

TEST(ThreadCpuTime, BusyThreadAgreesWithProcfs) {
    std::atomic<DWORD> tid{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> spun{false};
    std::thread busy([&] {
        tid = GetCurrentThreadId();
        ULONGLONG mine = 0;
        // Spin until the thread has used 300 ms of processor time.
        while (!stop && (!platform::GetThreadCpuTime(tid, &mine) || mine < 3000000)) {
        }
        spun = true;
        while (!stop)
            std::this_thread::yield();
    });
    EXPECT_TRUE(platform::testing::Eventually([&] { return spun.load(); }, std::chrono::seconds(60)));
    ULONGLONG ours = 0;
    ASSERT_TRUE(platform::GetThreadCpuTime(tid, &ours));
    const ULONGLONG kernel = ProcfsTime(tid);
    ULONGLONG after = 0;
    ASSERT_TRUE(platform::GetThreadCpuTime(tid, &after));
    stop = true;
    busy.join();
    EXPECT_GE(ours, 3000000u);
    // procfs counts in clock ticks (10 ms): the two agree within a few ticks.
    EXPECT_NEAR(static_cast<double>(kernel), static_cast<double>(ours), 400000.0 + (after - ours));
}

TEST(ThreadCpuTime, UnknownThreadIsRefused) {
    ULONGLONG time = 42;
    EXPECT_FALSE(platform::GetThreadCpuTime(0, &time));
    EXPECT_FALSE(platform::GetThreadCpuTime(0x7ffffff0u, &time));
    EXPECT_EQ(time, 42u);
    EXPECT_TRUE(platform::GetThreadCpuTime(GetCurrentThreadId(), &time));
}
