#include "Fundrel/SharedMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Names are machine-wide: each test gets names of its own process and purpose.
CString UniqueName(const wchar_t* purpose) {
    CString name;
    name.Format(L"FundrelTest.%d.%s", static_cast<int>(getpid()), purpose);
    return name;
}

CString MemoryName(const CString& name) { return CString(L"Local\\") + name + L".Mutex.Mem"; }

// Runs `child` in a forked process and returns its exit code (or -1 when it did not exit).
template <class Body>
int InChildProcess(Body child) {
    pid_t pid = fork();
    if (pid == 0)
        _exit(child());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs `body` on a thread of its own (mutex ownership belongs to threads) and returns its result.
template <class Body>
bool OnOtherThread(Body body) {
    bool result = false;
    std::thread([&] { result = body(); }).join();
    return result;
}

TEST(SharedMemory, SizeZeroCreatesNothing) {
    CSharedMemory memory(0, UniqueName(L"zero"));
    EXPECT_FALSE(memory.Generator());
    EXPECT_EQ(memory.GetData(), nullptr);
    EXPECT_FALSE(memory.Create(0, UniqueName(L"zero")));
}

TEST(SharedMemory, TheFirstCreatorIsTheGeneratorAndBothSeeTheSameBytes) {
    CString name = UniqueName(L"shared");
    CSharedMemory first(64, name);
    CSharedMemory second(64, name);
    ASSERT_NE(first.GetData(), nullptr);
    ASSERT_NE(second.GetData(), nullptr);
    EXPECT_TRUE(first.Generator());
    EXPECT_FALSE(second.Generator());
    std::strcpy(static_cast<char*>(first.GetData()), "hello");
    EXPECT_STREQ(static_cast<const char*>(second.GetData()), "hello");
}

TEST(SharedMemory, ReleaseForgetsTheBlockAndTheLastReleaseEndsIt) {
    CString name = UniqueName(L"release");
    CSharedMemory memory(16, name);
    static_cast<char*>(memory.GetData())[0] = 'x';
    memory.Release();
    memory.Release();
    EXPECT_EQ(memory.GetData(), nullptr);
    EXPECT_FALSE(memory.Generator());
    ASSERT_TRUE(memory.Create(16, name));
    EXPECT_TRUE(memory.Generator());
    EXPECT_EQ(static_cast<char*>(memory.GetData())[0], '\0');
}

TEST(SharedMemory, AForkedChildSeesAndChangesTheBlock) {
    CString name = UniqueName(L"fork");
    CSharedMemory memory(128, name);
    ASSERT_TRUE(memory.Generator());
    std::strcpy(static_cast<char*>(memory.GetData()), "from parent");

    int code = InChildProcess([&] {
        CSharedMemory view(128, name);
        if (!view.GetData() || view.Generator())
            return 2;
        if (std::strcmp(static_cast<const char*>(view.GetData()), "from parent") != 0)
            return 3;
        std::strcpy(static_cast<char*>(view.GetData()) + 64, "from child");
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(static_cast<const char*>(memory.GetData()) + 64, "from child");
}

struct Record {
    uint32_t value;
    char text[28];
};

class SharedRecord : public CInterProcessObject<Record> {
public:
    explicit SharedRecord(const wchar_t* name) : CInterProcessObject<Record>(name) {}
    Record* Data() { return static_cast<Record*>(m_memory.GetData()); }
};

TEST(InterProcessObject, SharesOneRecordUnderItsMutex) {
    CString name = UniqueName(L"record");
    SharedRecord first(name);
    SharedRecord second(name);
    EXPECT_TRUE(first.Generator());
    EXPECT_FALSE(second.Generator());
    ASSERT_NE(first.Data(), nullptr);

    ASSERT_TRUE(first.Lock(100));
    first.Data()->value = 42;
    EXPECT_FALSE(OnOtherThread([&] { return second.Lock(20); }));
    EXPECT_TRUE(first.Release());
    EXPECT_TRUE(OnOtherThread([&] {
        bool locked = second.Lock(100);
        bool seen = second.Data()->value == 42;
        return locked && seen && second.Release();
    }));
}

TEST(InterProcessMutex, ASecondHolderFailsAtOnceAndTakesOverAfterRelease) {
    CString name = UniqueName(L"mutex");
    CInterProcessMutex first(name, 8);
    CInterProcessMutex second(name, 8);
    ASSERT_TRUE(first.Lock());
    EXPECT_TRUE(first.Owner());
    EXPECT_FALSE(OnOtherThread([&] { return second.Lock(); }));
    EXPECT_FALSE(second.Owner());

    EXPECT_TRUE(first.Release());
    EXPECT_TRUE(first.Owner()) << "nobody acquired it since";
    EXPECT_TRUE(OnOtherThread([&] { return second.Lock() && second.Owner() && second.Release(); }));
    EXPECT_FALSE(first.Owner());
    EXPECT_TRUE(second.Owner());
}

TEST(InterProcessMutex, LockTwiceCountsOnceAndOneReleaseFrees) {
    CString name = UniqueName(L"twice");
    CInterProcessMutex mutex(name, 0);
    CInterProcessMutex other(name, 0);
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock());
    EXPECT_EQ(*(static_cast<uint32_t*>(mutex.GetData()) - 1), 1u);
    EXPECT_TRUE(mutex.Release());
    EXPECT_TRUE(mutex.Release()) << "holding nothing";
    EXPECT_TRUE(OnOtherThread([&] { return other.Lock() && other.Release(); }));
    EXPECT_EQ(*(static_cast<uint32_t*>(mutex.GetData()) - 1), 2u);
}

TEST(InterProcessMutex, DataLiesBehindTheOwnerCounter) {
    CString name = UniqueName(L"data");
    CInterProcessMutex mutex(name, 12);
    CSharedMemory raw(16, MemoryName(name));
    ASSERT_NE(mutex.GetData(), nullptr);
    EXPECT_FALSE(raw.Generator());
    ASSERT_TRUE(mutex.Lock());
    EXPECT_EQ(*static_cast<uint32_t*>(raw.GetData()), 1u) << "the counter comes first";
    std::memcpy(mutex.GetData(), "payload", 8);
    EXPECT_STREQ(static_cast<char*>(raw.GetData()) + 4, "payload");
}

TEST(InterProcessMutex, CreateWithTheCurrentNameChangesNothing) {
    CString name = UniqueName(L"create");
    CInterProcessMutex mutex(name, 4);
    void* data = mutex.GetData();
    ASSERT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Create(name, 100));
    EXPECT_EQ(mutex.GetData(), data);
    EXPECT_TRUE(mutex.Owner());

    EXPECT_TRUE(mutex.Create(UniqueName(L"create2"), 4));
    EXPECT_NE(mutex.GetData(), nullptr);
    EXPECT_FALSE(mutex.Owner()) << "a new name starts without acquisition";
    CInterProcessMutex old(name, 4);
    EXPECT_TRUE(OnOtherThread([&] { return old.Lock() && old.Release(); })) << "the old mutex was released";
}

TEST(InterProcessMutex, WithoutMemoryItStillLocksButIsNeverOwner) {
    CInterProcessMutex mutex;
    EXPECT_EQ(mutex.GetData(), nullptr);
    EXPECT_TRUE(mutex.Lock());
    EXPECT_FALSE(mutex.Owner());
    EXPECT_TRUE(mutex.Release());
}

TEST(InterProcessMutex, ANeverLockedObjectIsNoOwner) {
    CInterProcessMutex mutex(UniqueName(L"fresh"), 4);
    EXPECT_FALSE(mutex.Owner());
}

TEST(InterProcessMutex, AMutexLeftByAnEndedProcessIsTakenOver) {
    CString name = UniqueName(L"abandoned");
    CInterProcessMutex mutex(name, 4);
    int code = InChildProcess([&] {
        CInterProcessMutex child(name, 4);
        // Ends while holding the mutex, without releasing it.
        return child.Lock() && child.Owner() ? 0 : 1;
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Owner());
    EXPECT_EQ(*(static_cast<uint32_t*>(mutex.GetData()) - 1), 2u);
    EXPECT_TRUE(mutex.Release());
}

TEST(InterProcessMutex, AChildProcessCannotTakeAHeldMutex) {
    CString name = UniqueName(L"held");
    CInterProcessMutex mutex(name, 4);
    ASSERT_TRUE(mutex.Lock());
    int code = InChildProcess([&] {
        CInterProcessMutex child(name, 4);
        return child.Lock() ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(mutex.Owner());
    EXPECT_TRUE(mutex.Release());
}

}  // namespace
