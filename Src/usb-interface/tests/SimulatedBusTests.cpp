// A simulated box's IN endpoint with a source: its transfers complete in the order they were
// submitted, as a host takes them back, also when data becomes due while some wait.

#include "usb-interface/simulator/SimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::usb::TransferStatus;

constexpr uint8_t kStreamIn = 0x86;
constexpr uint32_t kWords = 8;

// A source of counting 32-bit words that has data for `due` transfers.
struct CountingSource {
    uint32_t due = 0;
    uint32_t next = 0;
    uint32_t operator()(uint8_t* buffer, uint32_t wanted) {
        if (due == 0)
            return boxsim::SimulatedBox::kNoData;
        --due;
        for (uint32_t i = 0; i + 4 <= wanted; i += 4, ++next)
            std::memcpy(buffer + i, &next, 4);
        return wanted;
    }
};

struct OrderCase {
    char const* name;
    uint32_t dueBefore;   // transfers' worth of data before the first submit
    uint32_t waiting;     // transfers submitted before data becomes due (they wait)
    uint32_t dueBetween;  // then data for this many transfers, without a poll
    uint32_t submitted;   // then this many more are submitted
};

void PrintTo(OrderCase const& c, std::ostream* out) { *out << c.name; }

class StreamTransferOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(StreamTransferOrder, TransfersAreFilledAndCompletedInTheOrderTheyWereSubmitted) {
    OrderCase const& c = GetParam();
    boxsim::SimulatedBus bus;
    std::shared_ptr<boxsim::SimulatedBox> box = bus.Plug(u"S0001");
    ASSERT_TRUE(box->Open());
    auto source = std::make_shared<CountingSource>();
    source->due = c.dueBefore;
    box->SetInSource(kStreamIn, [source](uint8_t* buffer, uint32_t wanted) { return (*source)(buffer, wanted); });
    uint32_t const total = c.waiting + c.submitted;
    std::vector<std::array<uint8_t, 4 * kWords>> buffers(total);
    std::vector<uint32_t> completed;
    auto submit = [&](uint32_t n) {
        return box->Submit(kStreamIn, buffers[n].data(), 4 * kWords,
                           [&completed, n](TransferStatus status, uint32_t got) {
                               EXPECT_EQ(status, TransferStatus::Completed);
                               EXPECT_EQ(got, 4 * kWords);
                               completed.push_back(n);
                           });
    };
    for (uint32_t n = 0; n < c.waiting; ++n)
        ASSERT_TRUE(submit(n));
    source->due += c.dueBetween;
    for (uint32_t n = c.waiting; n < total; ++n)
        ASSERT_TRUE(submit(n));
    // What was due went to the oldest transfers; the rest wait for the poll.
    uint32_t const early = std::min(total, c.dueBefore + c.dueBetween);
    ASSERT_EQ(completed.size(), early);
    EXPECT_EQ(box->PendingIn(kStreamIn), total - early);
    source->due = total;
    box->PollSource(kStreamIn);
    ASSERT_EQ(completed.size(), total);
    for (uint32_t n = 0; n < total; ++n) {
        EXPECT_EQ(completed[n], n) << "completion " << n;
        for (uint32_t w = 0; w < kWords; ++w) {
            uint32_t word = 0;
            std::memcpy(&word, buffers[n].data() + 4 * w, 4);
            ASSERT_EQ(word, n * kWords + w) << "transfer " << n << ", word " << w;
        }
    }
    box->Close();
}

INSTANTIATE_TEST_SUITE_P(SimulatedBox, StreamTransferOrder,
                         ::testing::Values(OrderCase{"DueAtOnce", 3, 0, 0, 3},
                                           OrderCase{"NewTransferWhileOneWaits", 0, 1, 1, 1},
                                           OrderCase{"NewTransfersWhileSevenWait", 0, 7, 2, 3},
                                           OrderCase{"AllDueBetween", 0, 4, 9, 2},
                                           OrderCase{"NothingDueUntilThePoll", 0, 3, 0, 2}),
                         [](auto const& info) { return std::string(info.param.name); });

// Queued replies of any length, an empty one too, fill a transfer with what fits.
TEST(SimulatedBox, QueuedRepliesFillTransfersWithWhatFits) {
    struct Case {
        uint32_t reply;
        uint32_t transfer;
    };
    boxsim::SimulatedBus bus;
    std::shared_ptr<boxsim::SimulatedBox> box = bus.Plug(u"S0002");
    ASSERT_TRUE(box->Open());
    for (Case const c : {Case{0, 16}, Case{0, 0}, Case{5, 16}, Case{16, 16}, Case{40, 16}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.reply << " bytes into " << c.transfer);
        box->QueueIn(kStreamIn, boxsim::InReply::Counting(c.reply, 1));
        std::vector<uint8_t> buffer(c.transfer + 1, 0xEE);
        TransferStatus status = TransferStatus::Failed;
        uint32_t got = 99;
        ASSERT_TRUE(box->Submit(kStreamIn, buffer.data(), c.transfer, [&](TransferStatus s, uint32_t n) {
            status = s;
            got = n;
        }));
        EXPECT_EQ(status, TransferStatus::Completed);
        uint32_t const fit = std::min(c.reply, c.transfer);
        ASSERT_EQ(got, fit);
        for (uint32_t i = 0; i < fit; ++i)
            EXPECT_EQ(buffer[i], static_cast<uint8_t>(1 + i));
        EXPECT_EQ(buffer[fit], 0xEE);
    }
    box->Close();
}

}  // namespace
