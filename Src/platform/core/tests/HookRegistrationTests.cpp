// The registration of a window hook's implementation for the lifetime of a static object.

#include "platform/core/HookRegistration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TestHook {
    virtual ~TestHook() = default;
    virtual int Value() = 0;
};

struct SevenHook : TestHook {
    int Value() override { return 7; }
};

// The pointer lives in a function-local static, so it exists by the first call even when a static
// registration object asks for it before main.
TestHook*& RegisteredTestHook() {
    static TestHook* hook = nullptr;
    return hook;
}
void RegisterTestHook(TestHook* hook) { RegisteredTestHook() = hook; }
TestHook* GetTestHook() { return RegisteredTestHook(); }

using TestHookFunctions = platform::HookFunctions<TestHook, RegisterTestHook, GetTestHook>;

TEST(HookRegistration, RegistersForItsLifetimeAndLeavesALaterOneAlone) {
    ASSERT_EQ(GetTestHook(), nullptr);
    {
        platform::HookRegistration<SevenHook, TestHookFunctions> registration;
        ASSERT_EQ(GetTestHook(), &registration.Hook());
        EXPECT_EQ(GetTestHook()->Value(), 7);
    }
    EXPECT_EQ(GetTestHook(), nullptr);

    // Declared outside the block below, so it still exists when the registration ends and the hook
    // is looked up again.
    SevenHook later;
    {
        platform::HookRegistration<SevenHook, TestHookFunctions> registration;
        // Replaces the registered hook while the registration lives; its end must then see a
        // foreign pointer and leave it.
        RegisterTestHook(&later);
    }
    EXPECT_EQ(GetTestHook(), &later) << "a hook registered since stays";
    // Removes the pointer to the local object, which would dangle and break the next test's
    // expectations.
    RegisterTestHook(nullptr);
}

}  // namespace

namespace {

struct CountedHook : TestHook {
    CountedHook() { ++made; }
    ~CountedHook() override { ++gone; }
    int Value() override { return 3; }
    static inline int made = 0;
    static inline int gone = 0;
};

// At the application's end the implementation (and what it keeps) goes while the window system
// stands, the hook is removed, and the registration's own end later destroys only the fresh one.
TEST(HookRegistration, TheApplicationsEndDestroysTheImplementationAndRemovesTheHook) {
    // The counters are static and outlive a test run, so they start from zero here for repeated
    // runs.
    CountedHook::made = CountedHook::gone = 0;
    {
        platform::HookRegistration<CountedHook, TestHookFunctions> registration;
        ASSERT_EQ(GetTestHook(), &registration.Hook());
        EXPECT_FALSE(registration.Ended());
        platform::RunApplicationEnd();
        EXPECT_TRUE(registration.Ended());
        EXPECT_EQ(GetTestHook(), nullptr);
        EXPECT_EQ(CountedHook::gone, 1);
        // One was made with the registration and one as its replacement at the end of the
        // application.
        EXPECT_EQ(CountedHook::made, 2);
        EXPECT_EQ(registration.Hook().Value(), 3) << "a fresh implementation, not called through";
        platform::RunApplicationEnd();
        EXPECT_EQ(CountedHook::gone, 1) << "ended once";
    }
    // The replacement goes with the registration, so both objects made are now gone.
    EXPECT_EQ(CountedHook::gone, 2);
    EXPECT_EQ(GetTestHook(), nullptr);
}

TEST(ApplicationEnd, WorkRunsOnceNewestFirstAndForgottenWorkNever) {
    std::vector<int> order;
    platform::AtApplicationEnd([&] { order.push_back(1); });
    // The token names this one piece of work, so it can be withdrawn without touching the others.
    platform::ApplicationEndToken const forgotten = platform::AtApplicationEnd([&] { order.push_back(2); });
    platform::AtApplicationEnd([&] {
        order.push_back(3);
        // Registered while the end runs: waits for the next one.
        platform::AtApplicationEnd([&] { order.push_back(4); });
    });
    platform::ForgetApplicationEnd(forgotten);
    platform::RunApplicationEnd();
    // Newest first gives 3 before 1; 2 was withdrawn, and 4 was added too late for this run.
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    platform::RunApplicationEnd();
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4}));
    platform::RunApplicationEnd();
    // Work is dropped once it has run, so a third end adds nothing to the three entries.
    EXPECT_EQ(order.size(), 3u);
}

}  // namespace
