// Trains from a source on the main thread through an output wire into a thread head's buffer
// wire, relayed to a sink on the worker, against Runcible's bare ring for the same train size and
// a ring of the buffer wire's size: each alone, and the wire with the ring whose sides wait as
// the wire's reader does, in one run with their ratio.

#include "Runcible/bench/BareRing.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RailwayStation.h"

#include "Bellcove/ResourceSea.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kMinTrain = 1 << 10;
constexpr int64_t kMaxTrain = 1 << 16;

std::atomic<int64_t> g_received{0};

}  // namespace

// Counts what arrives and looks at the first payload byte of each train, as the bare ring's
// reader does.
class CBenchSink : public CRailwayStation {
    DECLARE_DYNCREATE(CBenchSink)
public:
    CBenchSink()
        : CRailwayStation(false, [this](CTrain const& train) {
              m_sum += train.begin()->data[0];
              g_received.fetch_add(1, std::memory_order_release);
          }) {}

private:
    unsigned m_sum = 0;
};
IMPLEMENT_DYNCREATE(CBenchSink, CRailwayStation)

class CBenchSource : public CRailwayStation {
    DECLARE_DYNCREATE(CBenchSource)
public:
    CBenchSource() : CRailwayStation(true) {}
    CtOutputWire* Output() { return OutWire(0); }
};
IMPLEMENT_DYNCREATE(CBenchSource, CRailwayStation)

namespace {

CModuleRegister g_sink(RUNTIME_CLASS(CBenchSink), L"CBenchSink");
CModuleRegister g_source(RUNTIME_CLASS(CBenchSource), L"CBenchSource");

// One raw wagon whose serialised train is exactly `size` bytes.
struct OneWagonTrain {
    explicit OneWagonTrain(size_t size) : payload(size - CTrain::headlen, 0x3C) {
        uint32_t const id = 0x48434E42;
        uint32_t const length = static_cast<uint32_t>(payload.size());
        std::memcpy(payload.data(), &id, 4);
        std::memcpy(payload.data() + 4, &length, 4);
        train.append(static_cast<void*>(payload.data()));
    }
    std::vector<unsigned char> payload;
    CTrain train;
};

void BM_BareRing(benchmark::State& state) {
    runcible_bench::BareRing(state, CtBufferWire::kRingSize / static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_BareRing)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain)->UseRealTime();

void BM_WaitingRing(benchmark::State& state) {
    runcible_bench::WaitingRing(state, CtBufferWire::kRingSize / static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_WaitingRing)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain)->UseRealTime();

// The bench tree: a source on the main thread, its output wired into a thread head's buffer wire,
// relayed on the worker to a counting sink.
class BenchTree {
public:
    BenchTree() {
        m_sea.AddListLine(L"Root.Modules", L"CBenchSource Source");
        m_sea.AddListLine(L"Root.Modules", L"CThreadHead Head");
        m_sea.AddListLine(L"Source.Modules", L"CtOutputWire Out Data");
        m_sea.AddListLine(L"Head.Modules", L"CtBufferWire In Data");
        m_sea.AddListLine(L"Head.Modules", L"CtOutputWire Relay Relay");
        m_sea.AddListLine(L"Head.Modules", L"CBenchSink Sink");
        m_sea.AddListLine(L"Sink.Modules", L"CtInputWire In Relay");
        m_manager.Create(&m_sea, L"Root.Modules");
        m_output = static_cast<CBenchSource*>(m_manager.FindModule(L"Source"))->Output();
        g_received = 0;
    }
    ~BenchTree() { m_manager.DeleteModules(); }

    // Sends while `more()` says so and returns once the sink has every train.
    template <class More>
    int64_t Run(CTrain const& train, More&& more) {
        int64_t const start = g_received.load();
        int64_t sent = 0;
        while (more()) {
            m_output->SendData(train);
            ++sent;
        }
        while (g_received.load(std::memory_order_acquire) < start + sent)
            std::this_thread::yield();
        return sent;
    }

private:
    CResourceSea m_sea;
    CModuleTreeManager m_manager;
    CtOutputWire* m_output = nullptr;
};

void BM_TrainThroughThreadHead(benchmark::State& state) {
    BenchTree tree;
    OneWagonTrain const train(static_cast<size_t>(state.range(0)));
    int64_t const sent = tree.Run(train.train, [&] { return state.KeepRunning(); });
    state.SetBytesProcessed(sent * state.range(0));
}
BENCHMARK(BM_TrainThroughThreadHead)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain)->UseRealTime();

// The wire against the waiting ring in one run: rounds of each in turn, the same count of trains
// of the same size; "of_bare_ring" is the ring's time over the wire's (1: as fast as the ring),
// the best round of each counted. The ring's rounds must agree (their upper quartile within
// kMostSpread of their lower one): a machine too busy for a steady reference gives no figure.
void BM_WireAgainstBareRing(benchmark::State& state) {
    size_t const size = static_cast<size_t>(state.range(0));
    constexpr int64_t kTrainsPerRound = 20000;
    constexpr double kMostSpread = 1.5;
    BenchTree tree;
    OneWagonTrain const train(size);
    std::vector<double> bares;
    double bestWire = 1e300;
    for (auto _ : state) {
        auto timed = [](auto&& run) {
            auto const t0 = std::chrono::steady_clock::now();
            run();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        int64_t left = 0;
        auto count = [&] { return left-- > 0; };
        left = kTrainsPerRound;
        uint64_t ringSent = 0;
        double const bare =
            timed([&] { ringSent = runcible_bench::RunWaitingRing(size, CtBufferWire::kRingSize / size, count); });
        left = kTrainsPerRound;
        int64_t wireSent = 0;
        double const wire = timed([&] { wireSent = tree.Run(train.train, count); });
        if (ringSent != uint64_t(kTrainsPerRound) || wireSent != kTrainsPerRound) {
            state.SkipWithError("a round did not carry all its trains");
            return;
        }
        bares.push_back(bare);
        bestWire = std::min(bestWire, wire);
    }
    std::sort(bares.begin(), bares.end());
    double const bestBare = bares.front();
    double const spread = bares[bares.size() * 3 / 4] / bares[bares.size() / 4];
    state.counters["bare_ns"] = bestBare / kTrainsPerRound * 1e9;
    state.counters["wire_ns"] = bestWire / kTrainsPerRound * 1e9;
    state.counters["bare_spread"] = spread;
    if (spread > kMostSpread) {
        state.SkipWithError("the ring's rounds differ too much for a figure (upper over lower quartile beyond 1.5)");
        return;
    }
    state.counters["of_bare_ring"] = bestBare / bestWire;
}
BENCHMARK(BM_WireAgainstBareRing)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain)->Iterations(40)->UseRealTime();

}  // namespace
