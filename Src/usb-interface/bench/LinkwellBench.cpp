// Throughput of a queued input endpoint: 60 packets of 4096 bytes carry a simulated box's
// stream to a receiver on a thread head's worker, through the transfer thread, as the box's
// sample stream travels. Each round streams 256 MiB; the receiver counts every byte, and a
// round whose count differs from what the box sent ends the benchmark with an error. The
// counter "bytes_per_second" is the figure to hold against 400 MB/s.

#include "usb-interface/UsbIo.h"
#include "usb-interface/simulator/SimulatedBus.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ThreadHead.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr uint64_t kRoundBytes = 256ull * 1024 * 1024;
constexpr uint32_t kPackets = 60;
constexpr uint32_t kBlock = 4096;

// Every packet waits at the box and every byte sent was counted; false after 10 s.
bool Quiet(boxsim::SimulatedBox& box, std::atomic<uint64_t>& sent, std::atomic<uint64_t>& received) {
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (box.PendingIn(0x86) != kPackets || received.load() != sent.load()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

void StreamToThreadHead(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    boxsim::ScopedSimulatedBus bus;
    std::shared_ptr<boxsim::SimulatedBox> box = bus->Plug(u"BENCH");
    std::atomic<uint64_t> budget{0};
    std::atomic<uint64_t> sent{0};
    box->SetInSource(0x86, [&](uint8_t* buffer, uint32_t length) -> uint32_t {
        uint64_t const before = sent.load();
        if (before >= budget.load())
            return boxsim::SimulatedBox::kNoData;
        std::memset(buffer, static_cast<int>(before & 0xFF), 8);
        sent.fetch_add(length);
        return length;
    });
    CResourceSea sea;
    sea.Create();
    sea.AddListLine(L"Root.Modules", L"CThreadHead Head Head");
    CModuleTreeManager manager;
    manager.Create(&sea, L"Root.Modules");
    auto* head = dynamic_cast<CThreadHead*>(manager.FindModule(L"Head"));
    while (head != nullptr && head->WorkerThreadId() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<uint64_t> received{0};
    {
        CUsbIo io(nullptr);
        if (head == nullptr || !io.open(0x04B4, 0x2205, L"BENCH", 1) ||
            !io.add_endpoint(6, 2, 1, kPackets, kBlock, head,
                             [&](unsigned char const*, uint32_t length) { received.fetch_add(length); })) {
            state.SkipWithError("the endpoint could not be made");
            return;
        }
        io.start();
        for (auto _ : state) {
            // The stream is idle: every packet waits for data.
            if (!Quiet(*box, sent, received)) {
                state.SkipWithError("the stream did not come to rest");
                break;
            }
            uint64_t const target = budget.load() + kRoundBytes;
            budget.store(target);
            // The waiting transfers get a packet each; the transfer thread's new ones the source's.
            for (uint32_t i = 0; i < kPackets; ++i) {
                sent.fetch_add(kBlock);
                box->QueueIn(0x86, boxsim::InReply::Data(std::vector<uint8_t>(kBlock)));
            }
            while (received.load() < target)
                std::this_thread::yield();
        }
        if (!Quiet(*box, sent, received))
            state.SkipWithError("the receiver did not count every byte the box sent");
        io.stop();
    }
    state.SetBytesProcessed(static_cast<int64_t>(received.load()));
    manager.DeleteModules();
}
BENCHMARK(StreamToThreadHead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
