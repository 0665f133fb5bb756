// The host endpoints on a simulated box, served by a worker thread of the test as the I/O
// object's worker serves them: queued and direct output, direct input, queued input with and
// without reassembly into blocks, and the waits when no packet is free.

#include "usb-io/HostEndpoints.h"

#include "EndpointWorker.h"
#include "FenlinkTestSupport.h"
#include "LinkwellTestSupport.h"

#include "platform/testing/Waiting.h"

#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using boxsim::InReply;
using fenlinktest::Bytes;
using linkwelltest::Blocks;
using platform::testing::Eventually;

using Worker = fenlinktest::EndpointWorker;

// Runs host endpoints against a simulated box and compares what the box received, or what reached
// the caller, with the bytes sent. A test builds its endpoints on the kit device's endpoints,
// hands them to Add, and then calls Serve so that a worker thread moves their transfers. From
// there it steers the box by holding outputs or queueing input replies. Work done by the worker or
// the delivery thread is polled for with Eventually, since it finishes some time after the call
// that caused it. The last test that needs no worker thread services its endpoint itself, and the
// request size test only constructs endpoints.
class Endpoints : public ::testing::Test {
protected:
    Endpoints() {
        // The box is plugged in before the kit device is constructed, because the kit device opens
        // what is on the bus at that moment.
        box = fixture.Bus().Plug(u"EP");
        kit = std::make_unique<CCyUSBDevice>(nullptr, CYUSBDRV_GUID, true);
        // EXPECT is used because googletest's fatal ASSERT macros return from the function and so
        // do not compile in a constructor.
        EXPECT_TRUE(kit->SetAltIntfc(1));
    }
    // The worker goes first: its thread uses raw pointers to the endpoints, and its destructor
    // still calls AbortTransfers on each of them after joining. In a test that never called Serve
    // the worker is null and the reset does nothing.
    ~Endpoints() override {
        // Endpoints go before the kit device whose endpoints they use.
        worker.reset();
        endpoints.clear();
    }
    // Finds the kit endpoint by its address, where bit 7 marks an input: 0x02 and 0x04 are
    // outputs, 0x81 and 0x86 inputs.
    CCyUSBEndPoint* Kit(UCHAR address) {
        for (UCHAR i = 0; i < kit->EndPointCount(); ++i)
            if (kit->EndPoints[i]->Address == address)
                return kit->EndPoints[i];
        // ADD_FAILURE records the failure without returning, which a function with a return value
        // needs; the fatal macros work only in void functions.
        ADD_FAILURE() << "no kit endpoint " << int(address);
        return nullptr;
    }
    // Takes ownership and returns a typed raw pointer, so that a test can still call members of
    // the concrete class. The pointer stays valid until the fixture is destroyed.
    template <class T>
    T* Add(std::unique_ptr<T> endpoint) {
        T* raw = endpoint.get();
        endpoints.push_back(std::move(endpoint));
        return raw;
    }
    // Starts the worker on a snapshot of the endpoint list, so each endpoint has to be added
    // before this call; one added later would not be served.
    void Serve() {
        std::vector<CUsbEndpoint*> raw;
        for (auto const& endpoint : endpoints)
            raw.push_back(endpoint.get());
        worker = std::make_unique<Worker>(raw);
    }

    // Declared first and therefore destroyed last: the bus and the delivery thread head outlive
    // the kit device and the endpoints that use them.
    linkwelltest::UsbFixture fixture;
    std::shared_ptr<boxsim::SimulatedBox> box;
    std::unique_ptr<CCyUSBDevice> kit;
    std::vector<std::unique_ptr<CUsbEndpoint>> endpoints;
    std::unique_ptr<Worker> worker;
};

// Four writes give three transfers: the one of length zero succeeds without reaching the box, and
// the 5000-byte one is cut to 4096 bytes yet still answers 0. A caller with more data has to split
// it itself.
TEST_F(Endpoints, QueuedOutputSendsInOrderAtMost4096BytesAndNothingForLengthZero) {
    auto* out = Add(std::make_unique<CUsbQueuedHostOutputEndpoint>(Kit(0x02), 20));
    EXPECT_EQ(out->QueueLength(), 20u);
    Serve();
    std::vector<uint8_t> const a = Bytes(11, 1), b = Bytes(512, 2), big = Bytes(5000, 3);
    EXPECT_EQ(out->WriteData(a.data(), 11), 0);
    EXPECT_EQ(out->WriteData(b.data(), 0), 0);
    EXPECT_EQ(out->WriteData(b.data(), 512), 0);
    EXPECT_EQ(out->WriteData(big.data(), 5000), 0);
    // WriteData returns once the data is queued, so the box's record has to be awaited before it
    // is compared.
    ASSERT_TRUE(Eventually([&] { return box->Written(0x02).size() == 3; }));
    auto const written = box->Written(0x02);
    EXPECT_EQ(written[0], a);
    EXPECT_EQ(written[1], b);
    EXPECT_EQ(written[2], std::vector<uint8_t>(big.begin(), big.begin() + 4096));
    // Not an input endpoint.
    unsigned char buffer[16];
    EXPECT_EQ(out->ReadData(buffer, sizeof buffer), 0);
}

// With a queue length of 2, two held writes use up the packets, and a third can only go out after
// one of them completes.
TEST_F(Endpoints, QueuedOutputWithoutAFreePacketWaitsAndSendsWhenOneComesBack) {
    box->HoldOut(0x02, true);
    auto* out = Add(std::make_unique<CUsbQueuedHostOutputEndpoint>(Kit(0x02), 2));
    Serve();
    std::vector<uint8_t> const a = Bytes(8, 1), b = Bytes(8, 2), c = Bytes(8, 3);
    EXPECT_EQ(out->WriteData(a.data(), 8), 0);
    EXPECT_EQ(out->WriteData(b.data(), 8), 0);
    ASSERT_TRUE(Eventually([&] { return box->PendingOut(0x02) == 2; }));
    // Starts at -1, which is none of the results WriteData gives here, so a write that never
    // returned can't pass for a success.
    std::atomic<int> third{-1};
    std::thread writer([&] { third.store(out->WriteData(c.data(), 8)); });
    // The third waits for a packet; the box takes the two held ones, one comes back, the third
    // goes out.
    box->HoldOut(0x02, false);
    writer.join();
    EXPECT_EQ(third.load(), 0);
    ASSERT_TRUE(Eventually([&] { return box->Written(0x02).size() == 3; }));
    EXPECT_EQ(box->Written(0x02)[2], c);
}

TEST_F(Endpoints, QueuedOutputAnswersOneWhenNoPacketCameFreeAndSendsNothing) {
    box->HoldOut(0x02, true);
    auto* out = Add(std::make_unique<CUsbQueuedHostOutputEndpoint>(Kit(0x02), 1));
    Serve();
    std::vector<uint8_t> const a = Bytes(8, 1), b = Bytes(8, 2);
    EXPECT_EQ(out->WriteData(a.data(), 8), 0);
    ASSERT_TRUE(Eventually([&] { return box->PendingOut(0x02) == 1; }));
    // The only packet is held at the box, so this call blocks for its full wait before it answers
    // 1. The data of a refused write is not kept: only the first write shows up once the hold
    // ends.
    EXPECT_EQ(out->WriteData(b.data(), 8), 1);
    box->HoldOut(0x02, false);
    ASSERT_TRUE(Eventually([&] { return box->Written(0x02).size() == 1; }));
    EXPECT_EQ(box->Written(0x02)[0], a);
}

TEST_F(Endpoints, DirectOutputWaitsForItsTransfer) {
    auto* out = Add(std::make_unique<CUsbDirectHostOutputEndpoint>(Kit(0x04)));
    EXPECT_EQ(out->QueueLength(), 1u);
    Serve();
    for (uint8_t i = 0; i < 5; ++i) {
        std::vector<uint8_t> const chunk = Bytes(512, i);
        ASSERT_EQ(out->WriteData(chunk.data(), 512), 0);
        // Sent, not only queued: the box has it when the call returns.
        ASSERT_EQ(box->Written(0x04).size(), i + 1u);
        EXPECT_EQ(box->Written(0x04).back(), chunk);
    }
    // A null pointer is accepted with length zero, and no empty transfer is sent, so the count
    // stays at five.
    EXPECT_EQ(out->WriteData(nullptr, 0), 0);
    EXPECT_EQ(box->Written(0x04).size(), 5u);
}

TEST_F(Endpoints, DirectOutputTimesOutAndItsPacketStaysInFlight) {
    box->HoldOut(0x04, true);
    auto* out = Add(std::make_unique<CUsbDirectHostOutputEndpoint>(Kit(0x04)));
    Serve();
    std::vector<uint8_t> const a = Bytes(16, 1), b = Bytes(16, 2);
    // An answer of 1 here means not finished in time, not discarded. The 16 bytes are still in
    // flight and arrive as the first record below, so a caller that repeats the write after a 1
    // can send the data twice.
    EXPECT_EQ(out->WriteData(a.data(), 16), 1);
    EXPECT_EQ(box->PendingOut(0x04), 1u);
    // The one packet is still out: the next write waits for it, and sends once it is back.
    std::atomic<int> second{-1};
    std::thread writer([&] { second.store(out->WriteData(b.data(), 16)); });
    box->HoldOut(0x04, false);
    writer.join();
    EXPECT_EQ(second.load(), 0);
    ASSERT_TRUE(Eventually([&] { return box->Written(0x04).size() == 2; }));
    EXPECT_EQ(box->Written(0x04)[0], a);
    EXPECT_EQ(box->Written(0x04)[1], b);
}

// One endpoint goes through a short answer, an oversized one, silence and a failure in turn, which
// shows that its single packet is usable again after each of them.
TEST_F(Endpoints, DirectInputReadsAtMost4096AndRecoversFromSilence) {
    auto* in = Add(std::make_unique<CUsbDirectHostInputEndpoint>(Kit(0x81)));
    Serve();
    std::vector<uint8_t> const answer = Bytes(11, 9);
    box->QueueIn(0x81, InReply::Data(answer));
    std::vector<uint8_t> buffer(8192, 0);
    ASSERT_EQ(in->ReadData(buffer.data(), 64), 11);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 11), answer);

    std::vector<uint8_t> const big = Bytes(6000, 4);
    box->QueueIn(0x81, InReply::Data(big));
    // The buffer would hold all 6000 bytes, but a packet carries 4096. The other 1904 are not kept
    // for later, as the next read finds nothing.
    ASSERT_EQ(in->ReadData(buffer.data(), 8192), 4096);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 4096),
              std::vector<uint8_t>(big.begin(), big.begin() + 4096));

    // Nothing comes: 0 after the wait, the transfer aborted, the packet idle again.
    EXPECT_EQ(in->ReadData(buffer.data(), 64), 0);
    // No request may stay behind at the box; otherwise the next answer would fill the abandoned
    // request and not the read that follows.
    EXPECT_EQ(box->PendingIn(0x81), 0u);
    box->QueueIn(0x81, InReply::Data(answer));
    EXPECT_EQ(in->ReadData(buffer.data(), 64), 11);
    // A failed transfer reads nothing.
    box->QueueIn(0x81, InReply::Failure());
    EXPECT_EQ(in->ReadData(buffer.data(), 64), 0);
    // Not an output endpoint.
    EXPECT_EQ(in->WriteData(answer.data(), 11), 2);
}

TEST_F(Endpoints, SecondReaderFindsNoIdlePacketAndIsWarned) {
    auto* in = Add(std::make_unique<CUsbDirectHostInputEndpoint>(Kit(0x81)));
    Serve();
    std::atomic<int> first{-1};
    std::thread reader([&] {
        unsigned char buffer[64];
        first.store(in->ReadData(buffer, sizeof buffer));
    });
    // The one packet is out for the first reader: the second gets nothing at once.
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x81) == 1; }));
    unsigned char buffer[64];
    // Has to run while the first reader is still waiting, which is why its answer is queued only
    // after the warning has been checked.
    EXPECT_EQ(in->ReadData(buffer, sizeof buffer), 0);
    auto const warnings =
        fixture.reports.Containing(L"CUsbDirectHostInputEndpoint::ReadData(): No free transfer packet\n");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].category, PrWin::CatInternal);
    EXPECT_EQ(warnings[0].style, PrWin::StyleWarning);
    box->QueueIn(0x81, InReply::Data(Bytes(5, 1)));
    reader.join();
    // The refused second read must not disturb the first one, which still gets its own five bytes.
    EXPECT_EQ(first.load(), 5);
}

// Callers that wait for the worker give up when their endpoints are shut down, long before
// their waits would end; later calls answer at once.
TEST_F(Endpoints, ShutdownWakesEveryCallerThatWaits) {
    box->HoldOut(0x02, true);
    box->HoldOut(0x04, true);
    auto* queued = Add(std::make_unique<CUsbQueuedHostOutputEndpoint>(Kit(0x02), 1));
    auto* direct = Add(std::make_unique<CUsbDirectHostOutputEndpoint>(Kit(0x04)));
    auto* in = Add(std::make_unique<CUsbDirectHostInputEndpoint>(Kit(0x81)));
    Serve();
    std::vector<uint8_t> const data = Bytes(8, 1);
    // Takes the only packet of the queued output, so that the writer in thread a has none left to
    // use.
    ASSERT_EQ(queued->WriteData(data.data(), 8), 0);
    ASSERT_TRUE(Eventually([&] { return box->PendingOut(0x02) == 1; }));
    std::atomic<int> results[3] = {-1, -1, -1};
    std::atomic<int> done{0};
    auto const start = std::chrono::steady_clock::now();
    std::thread a([&] {
        results[0].store(queued->WriteData(data.data(), 8));
        done.fetch_add(1);
    });
    std::thread b([&] {
        results[1].store(direct->WriteData(data.data(), 8));
        done.fetch_add(1);
    });
    std::thread c([&] {
        unsigned char buffer[16];
        results[2].store(in->ReadData(buffer, sizeof buffer));
        done.fetch_add(1);
    });
    // The direct write and the read show up at the box as pending transfers. The queued writer
    // leaves no trace there, as it has no packet to send.
    ASSERT_TRUE(Eventually([&] { return box->PendingOut(0x04) == 1 && box->PendingIn(0x81) == 1; }));
    EXPECT_EQ(done.load(), 0);
    for (CUsbEndpoint* endpoint :
         {static_cast<CUsbEndpoint*>(queued), static_cast<CUsbEndpoint*>(direct), static_cast<CUsbEndpoint*>(in)})
        endpoint->Shutdown();
    a.join();
    b.join();
    c.join();
    // The results below are the same ones that expired waits would give, so only this time limit
    // shows that Shutdown woke the callers.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
    EXPECT_EQ(results[0].load(), 1);
    EXPECT_EQ(results[1].load(), 1);
    EXPECT_EQ(results[2].load(), 0);
    unsigned char buffer[16];
    EXPECT_EQ(queued->WriteData(data.data(), 8), 1);
    EXPECT_EQ(direct->WriteData(data.data(), 8), 1);
    EXPECT_EQ(in->ReadData(buffer, sizeof buffer), 0);
    box->HoldOut(0x02, false);
    box->HoldOut(0x04, false);
}

// Two callers wait for a free packet of a queued output; the worker brings both packets back
// in one pass, which signals the return once: each caller takes one and sends. The test serves
// the endpoint itself, so that both are waiting when the packets come back.
TEST_F(Endpoints, CallersWaitingForPacketsAllTakeThePacketsOnePassBringsBack) {
    auto* out = Add(std::make_unique<CUsbQueuedHostOutputEndpoint>(Kit(0x02), 2));
    std::vector<uint8_t> const data = Bytes(8, 1);
    // Nothing serves the endpoint yet, so these writes only fill the two packets. The hold set
    // afterwards is still in time, because the transfers reach the box in ServiceTransfers.
    ASSERT_EQ(out->WriteData(data.data(), 8), 0);
    ASSERT_EQ(out->WriteData(data.data(), 8), 0);
    box->HoldOut(0x02, true);
    out->ServiceTransfers();
    ASSERT_EQ(box->PendingOut(0x02), 2u);
    std::atomic<int> results[2] = {-1, -1};
    std::thread a([&] { results[0].store(out->WriteData(data.data(), 8)); });
    std::thread b([&] { results[1].store(out->WriteData(data.data(), 8)); });
    // Mostly both wait by now; one that comes later finds a packet free, as it should.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    box->HoldOut(0x02, false);
    // Both transfers must be complete before the single pass below; if one were still out, the
    // pass would bring back one packet and a caller would be left waiting.
    ASSERT_TRUE(Eventually([&] { return box->Written(0x02).size() == 2; }));
    out->ServiceTransfers();
    a.join();
    b.join();
    EXPECT_EQ(results[0].load(), 0);
    EXPECT_EQ(results[1].load(), 0);
}

// The request is the block length rounded down to a multiple of 512 and capped at 4096: 1000 gives
// 512, 4608 gives 4096. A block buffer is needed unless one request makes exactly one block, so
// 1024 goes without while 600 and 8192 need one.
TEST(QueuedInput, RequestSizeAndBlockBufferFollowTheBlockLength) {
    linkwelltest::UsbFixture fixture;
    fixture.Bus().Plug(u"RQ");
    CCyUSBDevice kit(nullptr, CYUSBDRV_GUID, true);
    CCyUSBEndPoint* endpoint = kit.EndPoints[kit.EndPointCount() - 1];
    struct Case {
        unsigned block;
        unsigned request;
        bool buffer;
    };
    for (Case const c :
         {Case{16384, 4096, true}, Case{4096, 4096, false}, Case{1024, 1024, false}, Case{512, 512, false},
          Case{1000, 512, true}, Case{8192, 4096, true}, Case{4608, 4096, true}, Case{600, 512, true}}) {
        // The null callback is never called, because no worker serves this endpoint and so no data
        // arrives.
        CUsbQueuedHostInputEndpoint in(endpoint, 4, c.block, nullptr, &fixture.Head());
        EXPECT_EQ(in.RequestSize(), c.request) << c.block;
        EXPECT_EQ(in.HasBlockBuffer(), c.buffer) << c.block;
    }
}

TEST_F(Endpoints, QueuedInputDeliversWholeBlocksOnTheDeliveryThread) {
    Blocks blocks;
    std::atomic<bool> offThread{false};
    Add(std::make_unique<CUsbQueuedHostInputEndpoint>(
        Kit(0x86), 60, 16384,
        [&](unsigned char const* data, unsigned length) {
            if (GetCurrentThreadId() != fixture.Head().WorkerThreadId())
                offThread.store(true);
            blocks.Add(data, length);
        },
        &fixture.Head()));
    Serve();
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 60; }));
    std::vector<uint8_t> sent;
    // Twelve transfers of 4096 bytes are 49152 bytes, exactly three blocks of 16384, so no partial
    // block is left over.
    for (int i = 0; i < 12; ++i) {
        std::vector<uint8_t> const packet = Bytes(4096, static_cast<uint8_t>(i));
        sent.insert(sent.end(), packet.begin(), packet.end());
        box->QueueIn(0x86, InReply::Data(packet));
    }
    ASSERT_TRUE(Eventually([&] { return blocks.Count() == 3; }));
    for (auto const& block : blocks.All())
        EXPECT_EQ(block.size(), 16384u);
    // Comparing the joined bytes also checks the order, which has to hold although 60 requests are
    // in flight at once.
    EXPECT_EQ(blocks.Joined(), sent);
    EXPECT_FALSE(offThread.load());
    // Every packet was started again.
    EXPECT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 60; }));
}

// The burst is 4096 + 4096 + 100 = 8292 bytes, well under a block of 16384. The 100-byte transfer
// is shorter than the request and so ends the burst, and what was gathered is delivered as one
// short block.
TEST_F(Endpoints, ShortTransferEndsABurstWithThePartialBlockOnce) {
    Blocks blocks;
    Add(std::make_unique<CUsbQueuedHostInputEndpoint>(
        Kit(0x86), 8, 16384, [&](unsigned char const* data, unsigned length) { blocks.Add(data, length); },
        &fixture.Head()));
    Serve();
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 8; }));
    std::vector<uint8_t> burst;
    for (size_t n : {4096u, 4096u, 100u}) {
        std::vector<uint8_t> const packet = Bytes(n, static_cast<uint8_t>(n));
        burst.insert(burst.end(), packet.begin(), packet.end());
        box->QueueIn(0x86, InReply::Data(packet));
    }
    ASSERT_TRUE(Eventually([&] { return blocks.Count() == 1; }));
    EXPECT_EQ(blocks.All()[0], burst);
    // A failed transfer with nothing assembled delivers nothing; the next block starts empty.
    box->QueueIn(0x86, InReply::Failure());
    std::vector<uint8_t> next;
    for (int i = 0; i < 4; ++i) {
        std::vector<uint8_t> const packet = Bytes(4096, static_cast<uint8_t>(40 + i));
        next.insert(next.end(), packet.begin(), packet.end());
        box->QueueIn(0x86, InReply::Data(packet));
    }
    // Four full transfers make exactly one block. A count of two also shows that the failed
    // transfer produced no empty block in between.
    ASSERT_TRUE(Eventually([&] { return blocks.Count() == 2; }));
    EXPECT_EQ(blocks.All()[1], next);
}

// The block takes all 4096 bytes of the first transfer and 6000 - 4096 = 1904 of the second, which
// leaves 3000 - 1904 = 1096. As the second transfer is short and has already completed a block,
// that rest is dropped and not delivered as a partial block.
TEST_F(Endpoints, BytesOfAShortTransferAfterABlockFromItAreDropped) {
    Blocks blocks;
    auto* in = Add(std::make_unique<CUsbQueuedHostInputEndpoint>(
        Kit(0x86), 4, 6000, [&](unsigned char const* data, unsigned length) { blocks.Add(data, length); },
        &fixture.Head()));
    EXPECT_EQ(in->RequestSize(), 4096u);
    Serve();
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 4; }));
    std::vector<uint8_t> const first = Bytes(4096, 1), second = Bytes(3000, 2);
    box->QueueIn(0x86, InReply::Data(first));
    box->QueueIn(0x86, InReply::Data(second));
    ASSERT_TRUE(Eventually([&] { return blocks.Count() == 1; }));
    std::vector<uint8_t> block = first;
    block.insert(block.end(), second.begin(), second.begin() + (6000 - 4096));
    EXPECT_EQ(blocks.All()[0], block);
    // The 1096 bytes after the block are gone: the next block holds only new bytes.
    std::vector<uint8_t> const third = Bytes(4096, 3), fourth = Bytes(4096, 4);
    box->QueueIn(0x86, InReply::Data(third));
    box->QueueIn(0x86, InReply::Data(fourth));
    ASSERT_TRUE(Eventually([&] { return blocks.Count() == 2; }));
    std::vector<uint8_t> expected = third;
    expected.insert(expected.end(), fourth.begin(), fourth.begin() + (6000 - 4096));
    EXPECT_EQ(blocks.All()[1], expected);
}

// With a block length equal to the request size there is no reassembly: each transfer is a block
// of its own, and the 10-byte one arrives by itself.
TEST_F(Endpoints, BlockOfOneTransferIsPassedUnchanged) {
    Blocks blocks;
    Add(std::make_unique<CUsbQueuedHostInputEndpoint>(
        Kit(0x86), 4, 4096, [&](unsigned char const* data, unsigned length) { blocks.Add(data, length); },
        &fixture.Head()));
    Serve();
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 4; }));
    box->QueueIn(0x86, InReply::Data(Bytes(4096, 1)));
    box->QueueIn(0x86, InReply::Data(Bytes(10, 2)));
    ASSERT_TRUE(Eventually([&] { return blocks.Count() == 2; }));
    EXPECT_EQ(blocks.All()[0], Bytes(4096, 1));
    EXPECT_EQ(blocks.All()[1], Bytes(10, 2));
}

TEST_F(Endpoints, DestroyingAQueuedInputWaitsForARunningDelivery) {
    std::atomic<bool> inside{false};
    std::atomic<bool> leave{false};
    std::atomic<int> calls{0};
    auto* in = Add(std::make_unique<CUsbQueuedHostInputEndpoint>(
        Kit(0x86), 4, 4096,
        [&](unsigned char const*, unsigned) {
            calls.fetch_add(1);
            inside.store(true);
            // Keeps the delivery thread inside the callback until the test lets it go, so that
            // StopDelivery meets a delivery in progress.
            while (!leave.load())
                std::this_thread::yield();
            inside.store(false);
        },
        &fixture.Head()));
    Serve();
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 4; }));
    box->QueueIn(0x86, InReply::Data(Bytes(4096, 1)));
    ASSERT_TRUE(Eventually([&] { return inside.load(); }));
    std::atomic<bool> stopped{false};
    // StopDelivery blocks until the running callback returns, so it needs its own thread; called
    // here directly, it would wait for a flag that this thread sets only afterwards.
    std::thread stopper([&] {
        in->StopDelivery();
        stopped.store(true);
    });
    EXPECT_FALSE(stopped.load());
    leave.store(true);
    stopper.join();
    // Once StopDelivery has returned, no callback is running, so the owner may destroy whatever
    // the callback refers to.
    EXPECT_FALSE(inside.load());
    // Later transfers reach nobody.
    box->QueueIn(0x86, InReply::Data(Bytes(4096, 2)));
    ASSERT_TRUE(Eventually([&] { return box->PendingIn(0x86) == 3; }));
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace
