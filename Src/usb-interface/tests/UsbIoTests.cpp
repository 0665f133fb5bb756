// The transfer object on simulated boxes: opening by serial, the endpoint set's life, the
// thread's start and stop, the frame number; and the box mutex within one process.

#include "LinkwellTestSupport.h"

#include "usb-interface/UsbIo.h"
#include "usb-interface/VyrBoxMutex.h"

#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

namespace {

using linkwelltest::A;
using linkwelltest::S;
using linkwelltest::U;

// The bases are built before io and destroyed after it, so the simulated bus outlives the transfer
// object that uses it.
class UsbIoTest : public ::testing::Test, public linkwelltest::UsbFixture {
protected:
    // A plain input: endpoint 1, direction 1, queue length 0 and no receiver. It lands in slot 2
    // and serves tests that merely need some endpoint to be there.
    bool AddReplies() { return io.add_endpoint(1, 2, 1, 0, 1024, nullptr, {}); }
    CUsbIo io{nullptr};
};

TEST_F(UsbIoTest, SlotsOfNumbersAndAddresses) {
    // Slot 0 is the control endpoint; endpoint n takes slot 2n - 1 for output and 2n for input, so
    // input 6 is at 12 and input 15 at 30.
    EXPECT_EQ(CUsbIo::Slot(0, 2), 0u);
    EXPECT_EQ(CUsbIo::Slot(1, 0), 1u);
    EXPECT_EQ(CUsbIo::Slot(1, 1), 2u);
    EXPECT_EQ(CUsbIo::Slot(6, 1), 12u);
    EXPECT_EQ(CUsbIo::Slot(15, 1), 30u);
    EXPECT_EQ(CUsbIo::SlotOfAddress(0), 0u);
    EXPECT_EQ(CUsbIo::SlotOfAddress(1), 1u);
    // 0x50 plus the number addresses an input, a bare number an output: 0x56 gives 2 * 6 = 12 and
    // 4 gives 2 * 4 - 1 = 7.
    EXPECT_EQ(CUsbIo::SlotOfAddress(0x51), 2u);
    EXPECT_EQ(CUsbIo::SlotOfAddress(0x56), 12u);
    EXPECT_EQ(CUsbIo::SlotOfAddress(4), 7u);
    EXPECT_EQ(CUsbIo::SlotOfAddress(0x5F), 30u);
    // kSlots stands for no slot; 0x50 gets it too, because endpoint 0 has no input slot of its
    // own.
    EXPECT_EQ(CUsbIo::SlotOfAddress(-1), CUsbIo::kSlots);
    EXPECT_EQ(CUsbIo::SlotOfAddress(0x50), CUsbIo::kSlots);
}

TEST_F(UsbIoTest, OpeningTheOpenBoxAgainKeepsItsEndpoints) {
    std::shared_ptr<boxsim::SimulatedBox> box = Bus().Plug(U(L"S1"));
    ASSERT_TRUE(io.open(0x04B4, 0x2205, S(L"S1"), 1));
    ASSERT_TRUE(AddReplies());
    CUsbEndpoint* endpoint = io.EndpointAt(2);
    EXPECT_TRUE(io.open(0x04B4, 0x2205, S(L"S1"), 1));
    EXPECT_EQ(io.EndpointAt(2), endpoint);
}

TEST_F(UsbIoTest, EmptySerialOpensTheFirstBoxAndOtherIdsAreSkipped) {
    Bus().Plug(U(L"OTHER"), 0x1234, 0x2205);
    Bus().Plug(U(L"S2"));
    Bus().Plug(U(L"S1"));
    ASSERT_TRUE(io.open(0x04B4, 0x2205, L"", 1));
    // S2 was plugged in first: the transfer object goes by the order on the bus and does not sort
    // by serial.
    EXPECT_EQ(io.Device().SerialNumber, S(L"S2"));
    // A box with this serial is on the bus, but its vendor id differs, and both have to fit.
    EXPECT_FALSE(io.open(0x04B4, 0x2205, S(L"OTHER"), 1));
}

TEST_F(UsbIoTest, OpenFindingNothingDropsTheEndpointsAndClosesTheDevice) {
    std::shared_ptr<boxsim::SimulatedBox> box = Bus().Plug(U(L"S1"));
    ASSERT_TRUE(io.open(0x04B4, 0x2205, S(L"S1"), 1));
    ASSERT_TRUE(AddReplies());
    // A failed open is not without effect: the box S1 that was open is given up together with its
    // endpoints, and after that add_endpoint() is refused.
    EXPECT_FALSE(io.open(0x04B4, 0x2205, S(L"NONE"), 1));
    EXPECT_FALSE(io.HasEndpoints());
    EXPECT_FALSE(io.Device().IsOpen());
    EXPECT_FALSE(AddReplies());
    EXPECT_EQ(io.usb_frame(), -1);
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(UsbIoTest, StopBeforeStartDropsTheSetAndClosesTheDevice) {
    Bus().Plug(U(L"S1"));
    ASSERT_TRUE(io.open(0x04B4, 0x2205, S(L"S1"), 1));
    ASSERT_TRUE(AddReplies());
    EXPECT_TRUE(io.stop());
    EXPECT_FALSE(io.HasEndpoints());
    EXPECT_FALSE(io.Device().IsOpen());
}

TEST_F(UsbIoTest, ThreadRunsFromStartToStopAndAbortsWhatIsPending) {
    std::shared_ptr<boxsim::SimulatedBox> box = Bus().Plug(U(L"S1"));
    ASSERT_TRUE(io.open(0x04B4, 0x2205, S(L"S1"), 1));
    ASSERT_TRUE(io.add_endpoint(6, 2, 1, 4, 4096, &Head(), [](unsigned char const*, uint32_t) {}));
    io.start();
    io.start();
    EXPECT_TRUE(io.Running());
    // The 4 is the queue length given to add_endpoint(): the thread posts that many transfers
    // without any read being asked for.
    ASSERT_TRUE(platform::testing::Eventually([&] { return box->PendingIn(0x86) == 4; }));
    EXPECT_TRUE(io.stop());
    EXPECT_FALSE(io.Running());
    // Stopping takes back the waiting transfers, so none is left to complete for an endpoint that
    // is gone.
    EXPECT_EQ(box->PendingIn(0x86), 0u);
    EXPECT_EQ(linkwelltest::ReportTexts(reports, L"normal priority").size(), 0u);
}

TEST_F(UsbIoTest, FrameNumberOfTheOpenBox) {
    std::shared_ptr<boxsim::SimulatedBox> box = Bus().Plug(U(L"S1"));
    EXPECT_EQ(io.usb_frame(), -1);
    ASSERT_TRUE(io.open(0x04B4, 0x2205, S(L"S1"), 1));
    int const frame = io.usb_frame();
    EXPECT_GE(frame, 0);
    // USB frame numbers have 11 bits, so they run from 0 to 2047.
    EXPECT_LT(frame, 2048);
    box->SetFrameNumber(1234);
    EXPECT_EQ(io.usb_frame(), 1234);
    box->SetFrameNumber(-1);
    EXPECT_LT(io.usb_frame(), 2048);
    box->RefuseFrameNumber(true);
    EXPECT_EQ(io.usb_frame(), -1);
}

// Whether another process can take the box mutex of the serial now.
bool FreeForOthers(std::string const& serial) {
    platform::testing::ChildProcess::Streams streams;
    streams.pipeInput = true;
    streams.pipeOutput = true;
    platform::testing::ChildProcess holder({platform::testing::BinPath(LINKWELL_MUTEX_HOLDER), serial}, streams);
    return holder.ReadLine() == "held";
}

TEST(VyrBoxMutex, NamesFollowTheSerialAndANewNameLetsTheOldBoxGo) {
    EXPECT_EQ(CVyrBoxMutex::MutexName(L"AB12"), L"Brenlo.Sonvara.VyrBox.AB12");
    EXPECT_EQ(CVyrBoxMutex::MutexName(L""), L"Brenlo.Sonvara.VyrBox.");
    CVyrBoxMutex mutex;
    ASSERT_TRUE(mutex.SetBoxSerial(S(L"M1")));
    ASSERT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Owner());
    EXPECT_FALSE(FreeForOthers(A(L"M1")));
    // The same serial keeps the hold.
    EXPECT_TRUE(mutex.SetBoxSerial(S(L"M1")));
    EXPECT_TRUE(mutex.Lock());
    EXPECT_FALSE(FreeForOthers(A(L"M1")));
    // Another serial gives the first box back at once.
    EXPECT_TRUE(mutex.SetBoxSerial(S(L"M2")));
    EXPECT_TRUE(FreeForOthers(A(L"M1")));
    // M2 was named but never locked, so Release() also succeeds with nothing held.
    EXPECT_TRUE(mutex.Release());
}

}  // namespace

namespace {

TEST(BoxSimulatorPlugin, LoadedByAProgramItTakesTheBusWithTheConfiguredBoxes) {
    std::string const probe = platform::testing::BinPath(LINKWELL_PLUGIN_PROBE) + " " +
                              platform::testing::ShellQuoted(platform::testing::BinPath(BOX_SIMULATOR));
    EXPECT_EQ(platform::testing::CommandOutputLines(probe + " VYR-A VYR-B"),
              (std::vector<std::string>{"VYR-A", "VYR-B"}));
    // Without boxes configured the process keeps libusb's bus.
    std::vector<std::string> const real = platform::testing::CommandOutputLines(probe);
    // The machine may have real boxes attached, so the test can only demand that a simulated
    // serial is absent.
    EXPECT_TRUE(std::find(real.begin(), real.end(), "VYR-A") == real.end());
}

}  // namespace
