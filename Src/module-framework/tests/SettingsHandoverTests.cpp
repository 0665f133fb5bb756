/*
 * Checks a handover in which one side sets a group of values and a worker later takes them into
 * its own copy, but only while a change is pending. Set compares with the stored values and
 * returns whether they differ; TakeIfChanged copies them out and clears the pending mark. Force
 * marks even equal values as a change, while Store replaces the values without marking them. The
 * last test runs both sides on two threads and looks for mixed or stale values.
 */
#include "module-framework/SettingsHandover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

struct Settings {
    int length = 0;
    float gain = 1.0f;
    // The defaulted comparison goes member by member with the float's own ==, so 0.0f equals -0.0f
    // and a NaN differs even from itself. The table of changes below depends on this.
    friend bool operator==(Settings const&, Settings const&) = default;
};

TEST(SettingsHandover, AChangeIsTakenOnce) {
    nodara::Handover<Settings> handover;
    EXPECT_TRUE(handover.Set({5, 2.0f}));
    Settings worker;
    ASSERT_TRUE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker, (Settings{5, 2.0f}));
    worker.length = 9;  // the worker's own copy
    EXPECT_FALSE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker.length, 9) << "without a change the worker's copy stays";
}

TEST(SettingsHandover, WhatCountsAsAChange) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        char const* what;
        Settings stored;
        Settings set;
        bool change;
    } const cases[] = {
        {"equal values", {3, 0.5f}, {3, 0.5f}, false},
        {"one member differs", {3, 0.5f}, {4, 0.5f}, true},
        {"the other member differs", {3, 0.5f}, {3, 0.25f}, true},
        {"zero and minus zero compare equal", {3, 0.0f}, {3, -0.0f}, false},
        {"a NaN compares unequal to itself", {3, nan}, {3, nan}, true},
    };
    for (Case const& c : cases) {
        nodara::Handover<Settings> handover(c.stored);
        EXPECT_EQ(handover.Set(c.set), c.change) << c.what;
        // No row sets a length of -1, so a worker still at -1 shows that nothing was copied.
        Settings worker{-1, -1.0f};
        EXPECT_EQ(handover.TakeIfChanged(worker), c.change) << c.what;
        EXPECT_EQ(worker.length, c.change ? c.set.length : -1) << c.what;
    }
}

TEST(SettingsHandover, EqualValuesLeaveAPendingChangePending) {
    nodara::Handover<Settings> handover;
    EXPECT_TRUE(handover.Set({1, 1.0f}));
    EXPECT_FALSE(handover.Set({1, 1.0f}));
    Settings worker;
    EXPECT_TRUE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker.length, 1);
}

TEST(SettingsHandover, TheLastSetValuesAreTaken) {
    nodara::Handover<Settings> handover;
    handover.Set({1, 1.0f});
    // Set compares with the stored {1, 1.0f}, not with what the worker last took, so the default
    // values count as a change here.
    handover.Set({0, 1.0f});  // back to the start before the worker came: still taken
    Settings worker{7, 7.0f};
    EXPECT_TRUE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker, Settings{});
}

TEST(SettingsHandover, AChangeGivenAtConstructionIsTakenFirst) {
    nodara::Handover<Settings> handover(Settings{2, 3.0f}, true);
    Settings worker;
    EXPECT_TRUE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker, (Settings{2, 3.0f}));
    EXPECT_FALSE(handover.TakeIfChanged(worker));
}

TEST(SettingsHandover, ForcedValuesAreTakenOnceEvenWhenEqual) {
    nodara::Handover<Settings> handover(Settings{3, 3.0f});
    handover.Force({3, 3.0f});
    Settings worker{8, 3.0f};
    EXPECT_TRUE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker, (Settings{3, 3.0f}));
    EXPECT_FALSE(handover.TakeIfChanged(worker));
    handover.Force({4, 4.0f});
    EXPECT_TRUE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker, (Settings{4, 4.0f}));
}

TEST(SettingsHandover, StoredValuesAreComparedButNotTaken) {
    nodara::Handover<Settings> handover;
    handover.Store({4, 4.0f});
    EXPECT_EQ(handover.Get(), (Settings{4, 4.0f}));
    Settings worker;
    EXPECT_FALSE(handover.TakeIfChanged(worker));
    EXPECT_FALSE(handover.Set({4, 4.0f})) << "the stored values are the worker's already";
    // The defaults equal the worker's untouched copy, yet this is a change, because the comparison
    // is with the stored {4, 4.0f}.
    EXPECT_TRUE(handover.Set({0, 1.0f}));
}

TEST(SettingsHandover, APendingChangeTakesTheStoredValues) {
    nodara::Handover<Settings> handover;
    handover.Set({1, 1.0f});
    handover.Store({2, 2.0f});
    Settings worker;
    EXPECT_TRUE(handover.TakeIfChanged(worker));
    EXPECT_EQ(worker, (Settings{2, 2.0f}));
}

// The dialog sets a rising length while the worker takes: the worker sees the lengths rise, never
// a torn pair, and ends with the last one. Run under ThreadSanitizer as well.
TEST(SettingsHandover, AWorkerTakesWhileTheDialogSets) {
    constexpr int kLast = 20000;
    nodara::Handover<Settings> handover;
    std::atomic<bool> done{false};
    int takes = 0;
    bool torn = false;
    bool fell = false;
    Settings worker;
    std::thread thread([&] {
        for (;;) {
            // The flag is read before the take. Once it reads true, all calls of Set are over, so
            // the take that follows gets the last values; read after the take, the loop could end
            // with a late change left behind.
            bool const finished = done.load();
            int const before = worker.length;
            if (handover.TakeIfChanged(worker)) {
                ++takes;
                // Each pair set has a gain equal to its length, and floats hold whole numbers up
                // to 20000 exactly, so a difference means members from two different calls. The
                // worker's initial {0, 1.0f} is never tested, as this runs only after a take.
                torn = torn || worker.gain != static_cast<float>(worker.length);
                fell = fell || worker.length < before;
            }
            if (finished)
                return;
        }
    });
    for (int i = 1; i <= kLast; ++i)
        EXPECT_TRUE(handover.Set({i, static_cast<float>(i)}));
    done.store(true);
    thread.join();
    EXPECT_FALSE(torn);
    EXPECT_FALSE(fell);
    EXPECT_GE(takes, 1);
    EXPECT_EQ(worker.length, kLast);
}

}  // namespace
