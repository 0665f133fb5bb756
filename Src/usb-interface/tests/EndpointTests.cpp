// The endpoints behind the transfer object on a simulated box: blocks a queued input hands to its
// receiver on the thread head's worker, compared byte for byte with what the box sent; the
// queued output with its packets and hold; the direct input for replies; the error flag.

#include "LinkwellTestSupport.h"

#include "usb-interface/UsbIo.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using boxsim::InReply;
using linkwelltest::Blocks;
using platform::testing::Eventually;

// Each test plugs a box into the simulated bus, opens it through io, adds the endpoints it needs
// and, where data must flow, starts io after that. The box's side is then scripted with QueueIn,
// HoldOut or FailOut. A test checks both ends: what write, read or the receiver gave, and what the
// box recorded or still holds pending. Data moves while the test runs on, so results are awaited
// with Eventually before they are compared.
constexpr uint8_t kStream = 0x86;
constexpr uint8_t kCommands = 0x01;
constexpr uint8_t kReplies = 0x81;
// Slots count endpoints by direction: input 6 has slot 12 and input 1 slot 2, twice the endpoint
// number, while output 1 has slot 1, one less. The box is scripted by address instead, where bit
// 0x80 marks an input.
constexpr unsigned kStreamSlot = 12;
constexpr unsigned kCommandSlot = 1;
constexpr unsigned kReplySlot = 2;
constexpr int kBulk = 2;

class Endpoints : public ::testing::Test, public linkwelltest::UsbFixture {
protected:
    void SetUp() override {
        // The box must be on the bus before open, which is given its vendor, product and serial.
        box = Bus().Plug(u"VYR0001");
        ASSERT_TRUE(io.open(0x04B4, 0x2205, L"VYR0001", 1));
    }
    // Stops the transfers while the box and the receiver's keeper still exist.
    void TearDown() override { io.stop(); }

    bool AddStream(uint32_t queueLength, uint32_t blockLength) {
        return io.add_endpoint(6, kBulk, 1, queueLength, blockLength, &Head(),
                               [this](unsigned char const* bytes, uint32_t length) { received.Add(bytes, length); });
    }
    // Direction 0 makes an output. queueLength is its number of packets, and so the number of
    // writes that can be under way at once.
    bool AddCommands(uint32_t queueLength) { return io.add_endpoint(1, kBulk, 0, queueLength, 1024, nullptr, {}); }
    // An input with queue length 0 and no receiver is the direct kind that read() serves.
    bool AddReplies() { return io.add_endpoint(1, kBulk, 1, 0, 1024, nullptr, {}); }

    // The receiver's keeper outlives the transfer object, whose worker may still deliver.
    Blocks received;
    std::shared_ptr<boxsim::SimulatedBox> box;
    CUsbIo io{nullptr};
};

struct StreamCase {
    char const* name;
    uint32_t blockLength;
    std::vector<int> packets;  // bytes of each packet the box sends; -1 a failed transfer
    // Length of each receiver call, in order; 0 is the call a failed transfer makes.
    std::vector<uint32_t> calls;
    uint32_t transferLength;
    // True in the rows whose block is longer than one transfer, so that a block is gathered from
    // several.
    bool split;
};

void PrintTo(StreamCase const& c, std::ostream* out) { *out << c.name; }

class StreamBlocks : public Endpoints, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamBlocks, ReceiverGetsTheBoxBytesInBlocks) {
    StreamCase const& c = GetParam();
    ASSERT_TRUE(AddStream(4, c.blockLength));
    CUsbEndpoint* endpoint = io.EndpointAt(kStreamSlot);
    ASSERT_NE(endpoint, nullptr);
    EXPECT_EQ(endpoint->TransferLength(), c.transferLength);
    EXPECT_EQ(endpoint->SplitMode(), c.split);
    io.start();
    std::vector<uint8_t> sent;
    uint8_t next = 1;
    for (int packet : c.packets) {
        if (packet < 0) {
            box->QueueIn(kStream, InReply::Failure());
            continue;
        }
        InReply reply = InReply::Counting(static_cast<uint32_t>(packet), next);
        // The count runs on across packets modulo 256: 4096 bytes from 1 end at 0, so the next
        // packet begins at 1 again.
        next = static_cast<uint8_t>(next + packet);
        sent.insert(sent.end(), reply.bytes.begin(), reply.bytes.end());
        box->QueueIn(kStream, std::move(reply));
    }
    // Waiting for at least the expected calls lets a surplus call end the wait as well; the
    // comparison of sizes then shows it.
    ASSERT_TRUE(Eventually([&] { return received.Count() >= c.calls.size(); }));
    // Nothing more comes of what was sent.
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(kStream) == 4; }));
    std::vector<uint32_t> sizes;
    for (auto const& block : received.All())
        sizes.push_back(static_cast<uint32_t>(block.size()));
    EXPECT_EQ(sizes, c.calls);
    EXPECT_EQ(received.Joined(), sent);
    // A short packet closes its block, so no bytes may stay behind to be mixed into a later one.
    EXPECT_EQ(endpoint->StagingFill(), 0u);
}

// A block is handed over when it is full or when a packet shorter than the transfer length ends
// it. With blocks of 6000 and packets 4096, 4096, 1000, the second packet makes 8192: 6000 go out
// and 2192 stay, then the short packet adds 1000 and closes a block of 3192.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, StreamBlocks,
    ::testing::Values(StreamCase{"Block8192TwoPacketsACall", 8192, {4096, 4096, 4096, 4096}, {8192, 8192}, 4096, true},
                      StreamCase{"Block4096ShortPacket", 4096, {3000}, {3000}, 4096, false},
                      StreamCase{"Block6000FullAndRest", 6000, {4096, 1904}, {6000}, 4096, true},
                      StreamCase{"Block6000EndsEarly", 6000, {4096, 1000}, {5096}, 4096, true},
                      StreamCase{"Block6000TwoFullThenShort", 6000, {4096, 4096, 1000}, {6000, 3192}, 4096, true},
                      // The rest behind a full block in a short packet is a block of its own.
                      StreamCase{"Block6000RestOfShortPacket", 6000, {4096, 3000}, {6000, 1096}, 4096, true},
                      StreamCase{"Block1024", 1024, {1024, 1024}, {1024, 1024}, 1024, false},
                      StreamCase{"Block1100", 1100, {1024, 76}, {1100}, 1024, true},
                      StreamCase{"FailedTransferGivesAnEmptyCall", 4096, {-1, 512}, {0, 512}, 4096, false}),
    [](auto const& info) { return std::string(info.param.name); });

// The refusal leaves the slot empty and makes exactly one report naming the length.
TEST_F(Endpoints, BlockLengthBelow512AndNoMultipleIsRefused) {
    EXPECT_FALSE(AddStream(4, 100));
    EXPECT_EQ(io.EndpointAt(kStreamSlot), nullptr);
    EXPECT_EQ(linkwelltest::ReportTexts(reports, L"receiver block length 100").size(), 1u);
}

TEST_F(Endpoints, WriteOf5000BytesSends4096) {
    ASSERT_TRUE(AddCommands(4));
    io.start();
    std::vector<uint8_t> data = InReply::Counting(5000, 7).bytes;
    // The write still returns 0, although the last 904 of the 5000 bytes are not in what the box
    // records.
    EXPECT_EQ(io.write(data.data(), 5000, kCommandSlot, false), 0);
    ASSERT_TRUE(Eventually([&] { return box->Written(kCommands).size() == 1; }));
    EXPECT_EQ(box->Written(kCommands)[0], std::vector<uint8_t>(data.begin(), data.begin() + 4096));
}

TEST_F(Endpoints, NoPacketComingBackGives4AfterTheWait) {
    ASSERT_TRUE(AddCommands(2));
    box->HoldOut(kCommands, true);
    io.start();
    unsigned char command[11] = {};
    EXPECT_EQ(io.write(command, 11, kCommandSlot, false), 0);
    EXPECT_EQ(io.write(command, 11, kCommandSlot, false), 0);
    // Both packets must be held by the box before the third write, or that write could find a free
    // one and not wait.
    ASSERT_TRUE(Eventually([&] { return box->PendingOut(kCommands) == 2; }));
    auto const begin = std::chrono::steady_clock::now();
    EXPECT_EQ(io.write(command, 11, kCommandSlot, false), 4);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(2900));
    // Lets the two held transfers complete before TearDown stops io.
    box->HoldOut(kCommands, false);
}

TEST_F(Endpoints, QueueLengthZeroOwnsNoPacket) {
    ASSERT_TRUE(AddCommands(0));
    io.start();
    unsigned char command[11] = {};
    EXPECT_EQ(io.write(command, 11, kCommandSlot, false), 4);
    EXPECT_TRUE(box->Written(kCommands).empty());
}

TEST_F(Endpoints, HoldKeepsLaterWritesBackUntilTheReplyWasRead) {
    ASSERT_TRUE(AddCommands(4));
    ASSERT_TRUE(AddReplies());
    io.start();
    unsigned char first[11] = {1};
    unsigned char second[11] = {2};
    EXPECT_EQ(io.write(first, 11, kCommandSlot, true), 0);
    // The second write is accepted at once but stays queued, because the first was sent with hold
    // set.
    EXPECT_EQ(io.write(second, 11, kCommandSlot, false), 0);
    ASSERT_TRUE(Eventually([&] { return box->Written(kCommands).size() == 1; }));
    // Gives a wrongly released second command time to reach the box; without the pause the next
    // check could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(box->Written(kCommands).size(), 1u);
    box->QueueIn(kReplies, InReply::Data({4, 0, 1, 0xF0, 9}));
    unsigned char reply[64] = {};
    // length goes in as the room in the buffer and comes back as the bytes received.
    uint32_t length = sizeof reply;
    io.read(reply, length, kReplySlot);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(reply[3], 0xF0);
    ASSERT_TRUE(Eventually([&] { return box->Written(kCommands).size() == 2; }));
    EXPECT_EQ(box->Written(kCommands)[1][0], 2);
}

TEST_F(Endpoints, SecondReadWhileTheFirstWaitsGivesTheMessageAndNothing) {
    ASSERT_TRUE(AddReplies());
    io.start();
    // Starts at 99 so that the expected 0 can only come from the finished read.
    std::atomic<uint32_t> firstLength{99};
    std::thread first([&] {
        unsigned char reply[64];
        uint32_t length = sizeof reply;
        io.read(reply, length, kReplySlot);
        firstLength = length;
    });
    // The first read must own the only packet before the second one starts.
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(kReplies) == 1; }));
    unsigned char reply[64];
    uint32_t length = sizeof reply;
    io.read(reply, length, kReplySlot);
    EXPECT_EQ(length, 0u);
    // No reply has been queued yet, so the first read ends by itself with length 0.
    first.join();
    EXPECT_EQ(firstLength.load(), 0u);
    EXPECT_EQ(linkwelltest::ReportTexts(reports, L"CUsbDirectHostInputEndpoint::ReadData(): No free transfer packet\n")
                  .size(),
              1u);
    // The packet came back: the next read gets its reply.
    box->QueueIn(kReplies, InReply::Data({3, 0, 1, 0xF0}));
    length = sizeof reply;
    io.read(reply, length, kReplySlot);
    EXPECT_EQ(length, 4u);
}

TEST_F(Endpoints, FailedOutputIsReportedOnce) {
    ASSERT_TRUE(AddCommands(4));
    io.start();
    box->FailOut(kCommands, 1);
    unsigned char command[11] = {};
    EXPECT_EQ(io.write(command, 11, kCommandSlot, false), 0);
    // endpoint_failed clears the flag as it reports it, so the call that ends this wait uses up
    // the one failure.
    ASSERT_TRUE(Eventually([&] { return io.endpoint_failed(kCommandSlot); }));
    EXPECT_FALSE(io.endpoint_failed(kCommandSlot));
}

TEST_F(Endpoints, SlotsWithoutTheRightEndpointAreRefused) {
    ASSERT_TRUE(AddReplies());
    unsigned char data[4] = {};
    // 2 means the slot has no output: slot 2 holds an input, 7 and 31 hold nothing. The 4 seen in
    // other tests means that no packet was free.
    EXPECT_EQ(io.write(data, 4, kReplySlot, false), 2);
    EXPECT_EQ(io.write(data, 4, 7, false), 2);
    EXPECT_EQ(io.write(data, 4, 31, false), 2);
    uint32_t length = 4;
    io.read(data, length, 9);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(io.endpoint_failed(9));
    // A second endpoint for a filled slot does not replace the first.
    CUsbEndpoint* first = io.EndpointAt(kReplySlot);
    EXPECT_FALSE(AddReplies());
    EXPECT_EQ(io.EndpointAt(kReplySlot), first);
    EXPECT_FALSE(io.add_endpoint(1, kBulk, 2, 0, 1024, nullptr, {}));
}

}  // namespace
