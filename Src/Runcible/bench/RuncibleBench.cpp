// Trains through rings between two threads against memcpy of the same sizes, and a message
// server's packet round trip main -> worker -> main against a bare condition-variable ping-pong.

#include "BareRing.h"

#include "Runcible/ThreadMessageServer.h"
#include "Runcible/ThreadPaternoster.h"
#include "Runcible/Train.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kMinTrain = 1 << 10;
constexpr int64_t kMaxTrain = 1 << 20;

// Room for 16 trains and at least 1 MiB (a buffer wire's size), so the writer runs well ahead of
// a reader that is still being woken.
unsigned int RingSize(benchmark::State const& state) {
    return static_cast<unsigned int>(std::max<int64_t>(16 * state.range(0), 1 << 20));
}

// The reference: the same bytes per iteration as a train through a ring, copied into successive
// places of a destination as large as the ring, so neither side copies into a cache-hot block
// the other does not have.
void BM_Memcpy(benchmark::State& state) {
    size_t const size = static_cast<size_t>(state.range(0));
    size_t const slots = RingSize(state) / size;
    std::vector<unsigned char> source(size, 0x5A), target(slots * size);
    size_t slot = 0;
    for (auto _ : state) {
        std::memcpy(target.data() + slot * size, source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        slot = slot + 1 == slots ? 0 : slot + 1;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_Memcpy)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain);

// Train sizes from 1 KiB to 1 MiB, each with a reader that sleeps as soon as the ring is empty
// (poll 0) and with one that looks again for 50 µs first.
void TrainSizesAndPolls(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bytes", "poll_ns"});
    for (int64_t size = kMinTrain; size <= kMaxTrain; size *= 4)
        for (int64_t poll : {0, 50000})
            b->Args({size, poll});
}

// The bare ring with the slots of a ring of RingSize bytes.
void BM_BareRing(benchmark::State& state) {
    runcible_bench::BareRing(state, RingSize(state) / static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_BareRing)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain)->UseRealTime();

// One raw wagon whose serialised train is exactly `size` bytes.
struct OneWagonTrain {
    explicit OneWagonTrain(size_t size) : payload(size - 2 * CTrain::headlen, 0x3C) {
        CTrain::SWagon wagon{1, static_cast<uint32_t>(payload.size() + CTrain::headlen), nullptr, payload.data()};
        train.append(&wagon);
    }
    std::vector<unsigned char> payload;
    CTrain train;
};

// The reader thread takes trains out of the ring in place. When the ring is empty it looks again
// for up to `pollNs` (a receiving thread that expects a stream), then sleeps on the ring's read
// event, as a receiving thread head does.
template <class Ring, class Commit>
std::thread StartReader(Ring& ring, std::atomic<int64_t>& received, std::atomic<int64_t>& waits,
                        std::atomic<bool>& stop, Commit commit, int64_t pollNs) {
    return std::thread([&ring, &received, &waits, &stop, commit, pollNs] {
        CTrain train;
        for (;;) {
            void* address = train.read(ring);
            if (!address && pollNs > 0) {
                auto const until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(pollNs);
                do {
                    for (int i = 0; i < 64 && ring.readable(CTrain::headlen) == 0; ++i)
                        __builtin_ia32_pause();
                    address = train.read(ring);
                } while (!address && !stop.load(std::memory_order_relaxed) && std::chrono::steady_clock::now() < until);
            }
            if (!address) {
                if (stop.load())
                    return;
                waits.fetch_add(1, std::memory_order_relaxed);
                WaitForSingleObject(ring.ready_to_read(), 1);
                continue;
            }
            benchmark::DoNotOptimize(train.begin()->data[0]);
            commit(address);
            received.fetch_add(1);
        }
    });
}

// Sends one train after another through the ring while the reader takes them; `send` reserves,
// writes and commits one train.
template <class Ring, class Send, class Commit>
void SendTrains(benchmark::State& state, Ring& ring, Send send, Commit commitRead) {
    size_t const size = static_cast<size_t>(state.range(0));
    OneWagonTrain source(size);
    std::atomic<int64_t> received{0};
    // How often the reader found the ring empty and went to sleep: each costs a wake-up.
    std::atomic<int64_t> waits{0};
    std::atomic<bool> stop{false};
    std::thread reader = StartReader(ring, received, waits, stop, commitRead, state.range(1));
    int64_t sent = 0;
    for (auto _ : state) {
        send(source.train);
        ++sent;
    }
    while (received.load() < sent)
        std::this_thread::yield();
    stop = true;
    reader.join();
    state.SetBytesProcessed(sent * static_cast<int64_t>(size));
    state.counters["waits_per_train"] = sent ? static_cast<double>(waits.load()) / static_cast<double>(sent) : 0.0;
}

// Tries `reserve` until it gives a block: briefly spinning first, since a reader that is awake
// frees room within microseconds, then giving the processor away.
template <class Reserve>
void* ReserveRetrying(Reserve reserve) {
    for (int attempt = 0;; ++attempt) {
        if (void* block = reserve())
            return block;
        if (attempt < 4096)
            __builtin_ia32_pause();
        else
            std::this_thread::yield();
    }
}

// A streaming writer, as a buffer wire's: it never waits for the reader, and when the ring is
// full it gives the processor away and tries again.
void BM_TrainThroughFixedRing(benchmark::State& state) {
    CThreadPaternoster ring(RingSize(state));
    SendTrains(
        state, ring,
        [&ring](CTrain const& train) {
            void* block = ReserveRetrying([&] { return ring.write(train.len()); });
            train.write(block);
            ring.commit_write();
        },
        [&ring](void*) { ring.commit_read(); });
}
BENCHMARK(BM_TrainThroughFixedRing)->Apply(TrainSizesAndPolls)->UseRealTime();

// A blocking writer resumes only when the reader has emptied the ring, so it stalls once per
// ring's worth of trains.
void BM_TrainThroughBlockingFixedRing(benchmark::State& state) {
    CThreadPaternoster ring(RingSize(state), true);
    SendTrains(
        state, ring,
        [&ring](CTrain const& train) {
            train.write(ring.write(train.len()));
            ring.commit_write();
        },
        [&ring](void*) { ring.commit_read(); });
}
BENCHMARK(BM_TrainThroughBlockingFixedRing)->Apply(TrainSizesAndPolls)->UseRealTime();

void BM_TrainThroughGrowableRing(benchmark::State& state) {
    CGrowableThreadPaternoster ring(64 * 1024, RingSize(state));
    SendTrains(
        state, ring,
        [&ring](CTrain const& train) {
            void* block = ReserveRetrying([&] { return ring.write(train.len(), false); });
            train.write(block);
            ring.commit_write(block);
        },
        [&ring](void* address) { ring.commit_read(address); });
}
BENCHMARK(BM_TrainThroughGrowableRing)->Apply(TrainSizesAndPolls)->UseRealTime();

// The reference: one round trip between two threads through a mutex and condition variables.
void BM_ConditionVariablePingPong(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable toWorker, toMain;
    int64_t ping = 0, pong = 0;
    bool stop = false;
    std::thread worker([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            toWorker.wait(lock, [&] { return stop || ping > pong; });
            if (stop)
                return;
            pong = ping;
            toMain.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        ++ping;
        toWorker.notify_one();
        toMain.wait(lock, [&] { return pong == ping; });
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    toWorker.notify_one();
    worker.join();
}
BENCHMARK(BM_ConditionVariablePingPong)->UseRealTime();

// A thread head's server with its worker loop.
class BenchServer : public CThreadMessageServer {
public:
    BenchServer() {
        m_worker = std::thread([this] {
            HANDLE const handles[] = {m_exit, MessagesEvent()};
            while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
                ProcessMessagesWorkerThread();
        });
    }
    ~BenchServer() {
        m_exit.SetEvent();
        m_worker.join();
    }

private:
    CEvent m_exit{FALSE, TRUE};
    std::thread m_worker;
};

// A packet goes to the worker, whose delegate answers with a packet to the main thread; the main
// thread runs its message loop until the answer has run.
void BM_MessageServerRoundTrip(benchmark::State& state) {
    BenchServer server;
    bool answered = false;
    CThreadMessageServer::Delegate const onMain = [&answered](CSimpleDataPacket const&) { answered = true; };
    CThreadMessageServer::Delegate const onWorker = [&server, &onMain](CSimpleDataPacket const& packet) {
        server.ScheduleMThreadMessage(packet, onMain, 0);
    };
    CSimpleDataPacket const packet(1, 2);
    for (auto _ : state) {
        answered = false;
        server.ScheduleWThreadMessage(packet, onWorker, 0);
        MSG msg;
        while (!answered && GetMessageW(&msg, nullptr, 0, 0))
            DispatchMessageW(&msg);
    }
}
BENCHMARK(BM_MessageServerRoundTrip)->UseRealTime();

}  // namespace
