// The sync interface against a Python model of the microframe arithmetic and of the capsule
// time, its clients' wish on the simulated box's CAN-sync register, and the capsule readers
// switched on one thread while another polls.

#include "VyrSystemSupport.h"

#include "acquisition-box/VyrSyncInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace fenwicktest {
namespace {

std::vector<std::string> Lines(char const* kind) {
    std::ifstream file(TestData() + "/sync.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (line.rfind(kind, 0) == 0)
            lines.push_back(line.substr(std::string(kind).size() + 1));
    return lines;
}

TEST(VyrSyncInterface, MicroframesSinceTheStampAgainstThePythonModel) {
    auto const cases = Lines("adjust");
    ASSERT_GE(cases.size(), 6u);
    for (std::string const& line : cases) {
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        long r = 0;
        unsigned w = 0;
        int64_t expected = 0;
        fields >> r >> w >> expected;
        EXPECT_EQ(CVyrSyncInterface::MicroframesSince(r, w), expected);
    }
}

TEST(VyrSyncInterface, CapsuleTimeOverCounterWrapsAgainstThePythonModel) {
    auto const sequences = Lines("unwrap");
    ASSERT_FALSE(sequences.empty());
    for (std::string const& line : sequences) {
        SCOPED_TRACE(line);
        CVyrSyncInterface::Capsule capsule(0);
        std::istringstream fields(line);
        for (std::string pair; fields >> pair;) {
            size_t const colon = pair.find(':');
            unsigned long const raw = std::stoul(pair.substr(0, colon));
            int64_t const time = std::stoll(pair.substr(colon + 1));
            capsule.Set(raw);
            EXPECT_EQ(capsule.GetTime(), time) << raw;
        }
    }
    EXPECT_EQ(CVyrSyncInterface::usb_time_capsule().Bits(), 32);
    EXPECT_EQ(CVyrSyncInterface::frame_time_capsule().Shift(), 3);
}

TEST(VyrSyncInterface, WithoutAMasterTheStatesAreUnknownAndTheFrameTimeUsesMinusOne) {
    CVyrSystem::Instance().Clear();
    CVyrSyncInterface client;
    EXPECT_EQ(client.sync_enabled(), -1);
    EXPECT_EQ(client.syncing(), -1);
    EXPECT_FALSE(client.enable_sync(true)) << "the box system is not configured";
    CVyrSyncInterface::Capsule& frame = CVyrSyncInterface::frame_time_capsule();
    CVyrSyncInterface::SetFrameSyncWord(0x0008);
    frame.Poll();
    EXPECT_EQ(frame.Adjustment(), 0x3FF0);
    EXPECT_EQ(frame.Raw(), 0xFFFFFFFFul);
    EXPECT_EQ(CVyrSyncInterface::FrameTimeFromSyncWord(0x3FF8), -1);
    client.enable_sync(false);
}

TEST(VyrSyncInterface, OneOfTwoClientsOffKeepsTheBoxesSynchronised) {
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    fixture.Activate();
    CVyrSyncInterface first;
    CVyrSyncInterface second;
    // Read back from the box: the read follows the writes on the command endpoint.
    auto canSync = [&](int value) { return first.sync_enabled() == value; };
    EXPECT_NE(first.ClientSlot(), second.ClientSlot());
    EXPECT_TRUE(first.enable_sync(true));
    EXPECT_TRUE(second.enable_sync(true));
    ASSERT_TRUE(fixture.system.ApplyChanges());
    EXPECT_TRUE(canSync(1));
    EXPECT_TRUE(fixture.Box0().SyncRequested());
    EXPECT_EQ(first.sync_enabled(), 1);
    first.enable_sync(false);
    ASSERT_TRUE(fixture.system.ApplyChanges());
    EXPECT_TRUE(canSync(1)) << "the second client still asks";
    second.enable_sync(false);
    ASSERT_TRUE(fixture.system.ApplyChanges());
    EXPECT_TRUE(canSync(0));
    EXPECT_EQ(first.sync_enabled(), 0);
    EXPECT_FALSE(fixture.Box0().SyncRequested());
}

TEST(VyrSyncInterface, TheFrameSourceSwitchesWhileAnotherThreadPolls) {
    CVyrSystem::Instance().Clear();
    CVyrSyncInterface::Capsule& frame = CVyrSyncInterface::frame_time_capsule();
    std::atomic<bool> stop{false};
    std::atomic<int> polls{0};
    std::thread poller([&] {
        while (!stop.load()) {
            frame.Poll();
            CVyrSyncInterface::usb_time_capsule().Poll();
            ++polls;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        if (i % 2 == 0)
            CVyrSyncInterface::SetFrameSyncWord(static_cast<unsigned>(i));
        else
            CVyrSyncInterface::LinkFrameToUsbTime();
        if (i % 100 == 0)
            CVyrSyncInterface::ResetFrameTimeCapsule();
    }
    while (polls.load() < 100)
        std::this_thread::yield();
    stop.store(true);
    poller.join();
    CVyrSyncInterface::SetFrameSyncWord(0x0008);
    frame.Poll();
    EXPECT_EQ(frame.Adjustment(), 0x3FF0);
}

}  // namespace
}  // namespace fenwicktest
