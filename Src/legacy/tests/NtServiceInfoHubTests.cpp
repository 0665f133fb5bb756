/*
 * Checks the service status and the changed-parameters mark, which are static and shared by the
 * whole process, and then the lock that _SafeType objects share with their copies. Because the
 * hub's state outlives a test, the fixture puts it back after each one. The lock tests use a plain
 * int as counter, so its value shows whether copies really work under one lock.
 */
#include "legacy/NtServiceInfoHub.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Restores the hub's state the test changed.
class ServiceHub : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, so the next test starts with no service
    // and no mark.
    ~ServiceHub() override {
        CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::NoService);
        CNtServiceInfoHub::ResetParamsChanged();
    }
};

TEST_F(ServiceHub, WithoutAHostTheProcessIsNoServiceInNormalOperation) {
    EXPECT_FALSE(CNtServiceInfoHub::IsService());
    EXPECT_FALSE(CNtServiceInfoHub::ServiceIsRunning());
    EXPECT_TRUE(CNtServiceInfoHub::NormalOperation());
    EXPECT_EQ(CNtServiceInfoHub::ServiceStatus(), 0);
    EXPECT_FALSE(CNtServiceInfoHub::ParamsChanged());
}

TEST_F(ServiceHub, StatusesTellServiceRunningAndNormalOperationApart) {
    struct Case {
        int status;
        bool service, running, normal;
    };
    // Normal operation holds for 0, no service at all, and for 2, a running service. With 1, 3 and
    // 5 the process is a service but not running, so both running and normal are false.
    const Case cases[] = {{0, false, false, true},
                          {1, true, false, false},
                          {2, true, true, true},
                          {3, true, false, false},
                          {5, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        CNtServiceInfoHub::SetServiceStatus(static_cast<CNtServiceInfoHub::ServiceStatus_t>(c.status));
        EXPECT_EQ(CNtServiceInfoHub::ServiceStatus(), c.status);
        EXPECT_EQ(CNtServiceInfoHub::IsService(), c.service);
        EXPECT_EQ(CNtServiceInfoHub::ServiceIsRunning(), c.running);
        EXPECT_EQ(CNtServiceInfoHub::NormalOperation(), c.normal);
    }
}

TEST_F(ServiceHub, TheMarkIsAFlagNotACount) {
    CNtServiceInfoHub::SetParamsChanged();
    CNtServiceInfoHub::SetParamsChanged();
    EXPECT_TRUE(CNtServiceInfoHub::ParamsChanged());
    CNtServiceInfoHub::ResetParamsChanged();
    // One reset undoes two sets; a count would still stand at 1.
    EXPECT_FALSE(CNtServiceInfoHub::ParamsChanged());
}

TEST_F(ServiceHub, AWorkerReadsWhatTheHostSets) {
    std::atomic<bool> stop{false};
    std::atomic<int> stoppedSeen{0};
    std::thread worker([&] {
        while (!stop) {
            // Both conditions are needed: while the status is running, operation is normal and
            // nothing is counted, even with the mark set.
            if (!CNtServiceInfoHub::NormalOperation() && CNtServiceInfoHub::ParamsChanged())
                ++stoppedSeen;
            std::this_thread::yield();
        }
    });
    CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::ServiceRunning);
    // Set before the status changes to stopping, so the mark is already there when the worker sees
    // the new status.
    CNtServiceInfoHub::SetParamsChanged();
    CNtServiceInfoHub::SetServiceStatus(CNtServiceInfoHub::ServiceStopping);
    // Waits without a time limit until the worker has seen both values; only then may it be
    // stopped.
    while (stoppedSeen == 0)
        std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_GT(stoppedSeen, 0);
}

// A counter guarded by its own lock; copies share the lock and the counter.
class Guarded : public _SafeType {
public:
    explicit Guarded(int* value) : m_value(value) {}
    // Enters the lock twice and must leave it twice, or a second thread would wait forever. The
    // result is read before the unlocking, so it is the sum this call produced.
    int Add(int n) {
        Lock();
        Lock();  // the owner may enter again
        *m_value += n;
        const int value = *m_value;
        Unlock();
        Unlock();
        return value;
    }

private:
    int* m_value;
};

TEST(SafeType, CopiesShareTheLockWhichOutlivesTheOriginal) {
    int value = 0, otherValue = 0;
    auto* original = new Guarded(&value);
    Guarded copy(*original);
    // From here on the lock is kept alive by the copy alone.
    delete original;
    EXPECT_EQ(copy.Add(2), 2);
    Guarded other(&otherValue);
    other = copy;
    // The assignment took over the counter pointer as well: 2 from before plus 1 makes 3, and
    // otherValue is not touched.
    EXPECT_EQ(other.Add(1), 3);
}

TEST(SafeType, AssignedToItselfItKeepsAWorkingLock) {
    int value = 0;
    Guarded single(&value);
    Guarded& same = single;
    // Source and target are one object, so letting go of the old lock before taking the new one
    // would leave nothing to lock.
    single = same;
    EXPECT_EQ(single.Add(3), 3);
}

TEST(SafeType, SharedLockSerialisesTwoThreads) {
    int value = 0;
    Guarded first(&value);
    Guarded second(first);
    std::thread a([&] {
        for (int i = 0; i < 1000; ++i)
            first.Add(1);
    });
    std::thread b([&] {
        for (int i = 0; i < 1000; ++i)
            second.Add(1);
    });
    a.join();
    b.join();
    // Unguarded increments of a plain int could get lost and end below 1000 + 1000. Adding 0 reads
    // the counter under the lock.
    EXPECT_EQ(first.Add(0), 2000);
}

}  // namespace
