// The registration of a window hook's implementation for the lifetime of a static object.

#include "platform/core/HookRegistration.h"

#include <gtest/gtest.h>

namespace {

struct TestHook {
    virtual ~TestHook() = default;
    virtual int Value() = 0;
};

struct SevenHook : TestHook {
    int Value() override { return 7; }
};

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

    SevenHook later;
    {
        platform::HookRegistration<SevenHook, TestHookFunctions> registration;
        RegisterTestHook(&later);
    }
    EXPECT_EQ(GetTestHook(), &later) << "a hook registered since stays";
    RegisterTestHook(nullptr);
}

}  // namespace
