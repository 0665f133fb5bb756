// The process-wide registry of generated application signals: one module per signal, also when
// several threads register at once.

#include "speed-and-resampling/FueGroeSignalRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Stand-ins for modules: the registry only keeps their addresses.
CFueGroeBasis* RegistryTestModule(int n) {
    static char modules[64];
    return reinterpret_cast<CFueGroeBasis*>(&modules[n]);
}

class SignalRegistry : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto const& entry : registry.Snapshot())
            registry.Unregister(entry.first);
    }
    CFueGroeSignalRegistry& registry = CFueGroeSignalRegistry::Instance();
};

TEST_F(SignalRegistry, OneModulePerSignalAndTheFirstKeepsIt) {
    EXPECT_EQ(&registry, &CFueGroeSignalRegistry::Instance());
    EXPECT_TRUE(registry.Register({20, RegistryTestModule(1)}));
    EXPECT_FALSE(registry.Register({20, RegistryTestModule(2)}));
    EXPECT_FALSE(registry.Register({20, RegistryTestModule(1)})) << "the same module twice is refused too";
    EXPECT_EQ(registry.Generator(20), RegistryTestModule(1));
    EXPECT_FALSE(registry.Register({-1, RegistryTestModule(3)}));
    EXPECT_FALSE(registry.Register({21, nullptr}));
    EXPECT_TRUE(registry.Register({7, RegistryTestModule(3)}));
    std::vector<int> ids;
    for (auto const& entry : registry.Snapshot())
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int>{7, 20}));
}

TEST_F(SignalRegistry, UnregisterFreesTheSignalForAnotherModule) {
    EXPECT_FALSE(registry.Unregister(-1));
    EXPECT_FALSE(registry.Unregister(33));
    ASSERT_TRUE(registry.Register({33, RegistryTestModule(1)}));
    EXPECT_TRUE(registry.Unregister(33));
    EXPECT_FALSE(registry.Unregister(33));
    EXPECT_EQ(registry.Generator(33), nullptr);
    EXPECT_TRUE(registry.Register({33, RegistryTestModule(2)}));
    EXPECT_EQ(registry.Generator(33), RegistryTestModule(2));
}

// Eight threads race for the same sixteen signals: every signal ends with exactly one module and
// exactly one Register call per signal succeeded.
TEST_F(SignalRegistry, ThreadsRegisteringAtOnceGetOneWinnerPerSignal) {
    constexpr int kThreads = 8;
    constexpr int kSignals = 16;
    std::atomic<int> wins{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < 50; ++round) {
                for (int id = 100; id < 100 + kSignals; ++id)
                    if (registry.Register({id, RegistryTestModule(t)}))
                        wins.fetch_add(1);
                (void)registry.Snapshot();
            }
        });
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wins.load(), kSignals);
    auto const entries = registry.Snapshot();
    EXPECT_EQ(entries.size(), static_cast<size_t>(kSignals));
}

}  // namespace
