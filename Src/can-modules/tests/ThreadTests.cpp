// The threads of a standard source (label tsan): the CAN worker filtering and counting frames
// while the block thread moves them and resets the counts and the main thread reads the table
// and applies new filters; frames stored while blocks move them are each moved once, and none is
// counted before a block can move it.

#include "KorvidTestSupport.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

namespace korvidtest {
namespace {

TEST(CanSourceThreads, TheIdentifierTableUnderItsThreeThreads) {
    ModuleRig rig({L"Busy 1 1 0 -1"});
    rig.Lay(64, 1.0f / 51200);
    auto* source = dynamic_cast<CCanStandardSource*>(rig.Named(L"Busy"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(rig.module->start());
    constexpr int kFrames = 3000;
    std::atomic<bool> done{false};
    std::atomic<size_t> moved{0};
    std::thread block([&] {
        while (!done.load()) {
            source->collect();
            moved += source->prepared().size();
            source->request_reset();
        }
    });
    std::thread peer([&] {
        for (int i = 0; i < kFrames; ++i) {
            platform::can::Frame frame;
            frame.id = static_cast<uint32_t>(i % 40);
            frame.dlc = 1;
            platform::can::InjectLoopbackFrames(1, {frame});
            if (i % 64 == 0)
                std::this_thread::yield();
        }
    });
    // The main thread: the dialog's reads and a filter that blocks half the identifiers.
    for (int i = 0; i < 200; ++i) {
        (void)source->identifiers();
        if (i == 50) {
            source->set_filters(korvid::NormaliseFilters({{20, 39, false}}));
            source->apply_filters();
        }
    }
    peer.join();
    ASSERT_TRUE(platform::testing::Eventually([&] { return source->identifiers().size() == 40u; }));
    done = true;
    block.join();
    source->collect();
    moved += source->prepared().size();
    EXPECT_GT(moved.load(), 0u);
    EXPECT_LE(moved.load(), static_cast<size_t>(kFrames));
    for (auto const& entry : source->identifiers())
        EXPECT_EQ(entry.second.pass, entry.first < 20) << entry.first;
}

TEST(CanSourceThreads, FramesStoredWhileBlocksMoveThemAreMovedOnce) {
    ModuleRig rig({L"Store 1 1"});
    rig.Lay(64, 1.0f / 51200);
    CCanSource* source = rig.Named(L"Store");
    ASSERT_NE(source, nullptr);
    constexpr int kFrames = 20000;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        for (int i = 0; i < kFrames; ++i)
            source->store(Frame(i, 0, static_cast<uint32_t>(i)));
        finished = true;
    });
    std::set<int> seen;
    size_t count = 0;
    // A frame the count says was received is there for the next block: a block that read the
    // count before it took the frames never has fewer than it counted.
    unsigned shortBlocks = 0;
    std::string firstShort;
    auto const take = [&] {
        unsigned const counted = source->received_count();
        source->collect();
        for (korvid::PendingFrame const& frame : source->prepared()) {
            seen.insert(frame.message.id);
            ++count;
        }
        if (count < counted && shortBlocks++ == 0)
            firstShort = std::to_string(counted) + " counted, " + std::to_string(count) + " taken";
    };
    while (!finished.load())
        take();
    worker.join();
    take();
    EXPECT_EQ(count, static_cast<size_t>(kFrames));
    EXPECT_EQ(seen.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(shortBlocks, 0u) << "first: " << firstShort;
    EXPECT_EQ(source->received_count(), static_cast<unsigned>(kFrames));
}

// The dialog's changes of the sources on the main thread while the block thread runs blocks
// (blocks may run outside start and stop): the map is never read while it changes.
TEST(CanSourceThreads, SourcesChangeWhileBlocksRun) {
    ModuleRig rig({L"Base 1 1 0 -1"});
    rig.Lay(256, CCanSourceModule::kResolution / 4.0f);
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread block([&] {
        while (!done.load()) {
            rig.module->mux();
            ++blocks;
        }
    });
    for (int i = 0; i < 20; ++i) {
        CCanSource* const made = rig.module->create(0, L"Extra" + CString(std::to_wstring(i % 3).c_str()), -1, false,
                                                    -2, -1000, -1001, true);
        ASSERT_NE(made, nullptr);
        ZorCanDriverKvaser::CanMessage frame = Frame(i, 1, 0);
        frame.channel = -1;
        made->store(frame);
        if (i % 2 == 0)
            rig.module->remove_source(made);
    }
    while (blocks.load() < 5)
        std::this_thread::yield();
    done = true;
    block.join();
    EXPECT_LE(rig.module->sources().size(), 4u);
}

}  // namespace
}  // namespace korvidtest
