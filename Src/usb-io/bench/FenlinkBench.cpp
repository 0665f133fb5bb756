// The one worker of the I/O object carries four simulated boxes of 16 channels at 96 kHz (32-bit
// words: 6.144 MB/s each) to the client's on_data on a thread head. Each round streams one
// second of all four boxes; on_data counts every byte, and a round whose count differs from what
// the boxes sent ends the benchmark with an error. "realtime_factor" is the figure to hold
// against 10. The reference copies the same bytes on one thread without the USB layer, from and
// to buffers of a whole round each (larger than the caches together, as a second of four boxes
// is), so it pays for memory as the stream does; it takes turns with the stream's rounds and
// "of_reference" is its time over the stream's.

#include "usb-io/UsbIo.h"
#include "usb-interface/simulator/SimulatedBus.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ThreadHead.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kBoxes = 4;
constexpr uint64_t kBoxBytesPerSecond = 16ull * 96000 * 4;
constexpr uint32_t kTransfer = 4096;

struct Counter final : CUsbIoClient {
    void on_device_removed(CString const&) override {}
    void on_device_arrived(CString const&) override {}
    void on_data(unsigned char const*, unsigned length, CString const&, unsigned endpoint) override {
        if (endpoint == 6)
            received.fetch_add(length);
    }
    std::atomic<uint64_t> received{0};
};

// One round of all boxes copied in transfer-sized pieces from `source` to `target` (both a round
// long); its time in seconds.
double CopyRound(std::vector<uint8_t> const& source, std::vector<uint8_t>& target) {
    auto const start = std::chrono::steady_clock::now();
    for (size_t done = 0; done + kTransfer <= source.size(); done += kTransfer) {
        std::memcpy(target.data() + done, source.data() + done, kTransfer);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bytes of one round of all boxes, with a check that the copy happened.
struct RoundBuffers {
    RoundBuffers() : source(kBoxes * (kBoxBytesPerSecond / kTransfer * kTransfer)), target(source.size(), 0) {
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>(i * 131 + 7);
    }
    bool Copied() const { return target == source; }
    std::vector<uint8_t> source;
    std::vector<uint8_t> target;
};

struct Stream {
    std::atomic<uint64_t> budget{0};
    std::atomic<uint64_t> sent{0};
};

void FourBoxesThroughOneWorker(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    boxsim::ScopedSimulatedBus bus;
    std::array<Stream, kBoxes> streams;
    std::vector<std::shared_ptr<boxsim::SimulatedBox>> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        std::u16string const serial = u"BENCH" + std::u16string(1, static_cast<char16_t>(u'A' + i));
        boxes.push_back(bus->Plug(serial));
        Stream& stream = streams[i];
        boxes.back()->SetInSource(0x86, [&stream](uint8_t* buffer, uint32_t length) -> uint32_t {
            uint64_t const before = stream.sent.load();
            if (before + length > stream.budget.load())
                return boxsim::SimulatedBox::kNoData;
            std::memset(buffer, static_cast<int>(before & 0xFF), 16);
            stream.sent.fetch_add(length);
            return length;
        });
    }
    CResourceSea sea;
    sea.Create();
    sea.AddListLine(L"Root.Modules", L"CThreadHead Head Head");
    CModuleTreeManager manager;
    manager.Create(&sea, L"Root.Modules");
    auto* head = dynamic_cast<CThreadHead*>(manager.FindModule(L"Head"));
    while (head != nullptr && head->WorkerThreadId() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Counter client;
    uint64_t const round = kBoxBytesPerSecond / kTransfer * kTransfer;
    double streamed = 0;
    double seconds = 0;
    RoundBuffers buffers;
    double referenceSeconds = 0;
    {
        CUsbIo io;
        io.set_client(&client, head);
        bool opened = head != nullptr;
        for (CString const& serial : io.device_serials())
            opened = io.open_device(serial) && opened;
        if (!opened || io.device_serials().size() != kBoxes) {
            state.SkipWithError("the boxes could not be opened");
            manager.DeleteModules();
            return;
        }
        for (auto _ : state) {
            uint64_t target = 0;
            auto const start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBoxes; ++i) {
                streams[i].budget.fetch_add(round);
                target += streams[i].budget.load();
                boxes[i]->PollSource(0x86);
            }
            while (client.received.load() < target)
                std::this_thread::yield();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            streamed += 1.0;
            uint64_t sent = 0;
            for (Stream const& stream : streams)
                sent += stream.sent.load();
            if (client.received.load() != sent || sent != target) {
                state.SkipWithError("on_data did not count every byte the boxes sent");
                break;
            }
            referenceSeconds += CopyRound(buffers.source, buffers.target);
        }
        for (CString const& serial : io.device_serials())
            io.close_device(serial);
    }
    state.SetBytesProcessed(static_cast<int64_t>(client.received.load()));
    state.counters["realtime_factor"] = seconds > 0 ? streamed / seconds : 0;
    if (!buffers.Copied())
        state.SkipWithError("the reference copy did not copy the round");
    else
        state.counters["of_reference"] = seconds > 0 ? referenceSeconds / seconds : 0;
    manager.DeleteModules();
}
BENCHMARK(FourBoxesThroughOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes copied in 4096-byte pieces on one thread, through buffers of a round each: the
// floor of the work per byte.
void ReferenceCopy(benchmark::State& state) {
    RoundBuffers buffers;
    uint64_t copied = 0;
    for (auto _ : state) {
        CopyRound(buffers.source, buffers.target);
        copied += buffers.source.size();
    }
    if (!buffers.Copied())
        state.SkipWithError("the copy did not copy the round");
    state.SetBytesProcessed(static_cast<int64_t>(copied));
}
BENCHMARK(ReferenceCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
