// Trains from a source on the main thread through an output wire into a thread head's buffer
// wire, relayed to a sink on the worker, against Runcible's bare ring for the same train size and
// a ring of the buffer wire's size: each alone, and the wire against the bare ring that waits as
// the wire and its worker do, in turns in one run with their ratio.

#include "Runcible/bench/BareRing.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RailwayStation.h"

#include "Bellcove/ResourceSea.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kMinTrain = 1 << 10;
constexpr int64_t kMaxTrain = 1 << 16;

std::atomic<int64_t> g_received{0};
// Trains whose first payload byte was not the one sent.
std::atomic<int64_t> g_wrong{0};
// The first byte of the bench trains' payload, behind the wagon's header.
constexpr unsigned char kFirstByte = 0x3C;

}  // namespace

// Counts what arrives and looks at the first payload byte of each train, as the bare ring's
// reader does.
class CBenchSink : public CRailwayStation {
    DECLARE_DYNCREATE(CBenchSink)
public:
    CBenchSink()
        : CRailwayStation(false, [](CTrain const& train) {
              if (train.begin()->data[0] != kFirstByte)
                  g_wrong.fetch_add(1, std::memory_order_relaxed);
              g_received.fetch_add(1, std::memory_order_release);
          }) {}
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
    explicit OneWagonTrain(size_t size) : payload(size - CTrain::headlen, kFirstByte) {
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
    g_wrong = 0;
    int64_t const received = g_received.load();
    int64_t const sent = tree.Run(train.train, [&] { return state.KeepRunning(); });
    // Run returns once the sink has counted every train sent.
    if (g_received.load() - received != sent || g_wrong.load() != 0)
        state.SkipWithError(("the sink took " + std::to_string(g_received.load() - received) + " of " +
                             std::to_string(sent) + " trains, " + std::to_string(g_wrong.load()) +
                             " of them with another first byte")
                                .c_str());
    state.SetBytesProcessed(sent * state.range(0));
}
BENCHMARK(BM_TrainThroughThreadHead)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain)->UseRealTime();

// The wire against the draining ring in one run: rounds of each in turn (the ring first in every
// other round), the same count of trains of the same size; "of_bare_ring" is the ring's time over
// the wire's (1: as fast as the ring), the median of the rounds' own ratios. The ring's rounds
// must agree (their upper quartile within kMostSpread of their lower one): a machine too busy for
// a steady reference gives no figure. A wire cannot do the ring's work in much less time than the
// ring: a ratio beyond kMostAhead says the two did not do the same work, and is refused too.
void BM_WireAgainstBareRing(benchmark::State& state) {
    size_t const size = static_cast<size_t>(state.range(0));
    platform::testing::Refusals const refusals("BM_WireAgainstBareRing/" + std::to_string(size));
    if (refusals.Earlier(state))
        return;
    constexpr int64_t kTrainsPerRound = 20000;
    constexpr double kMostSpread = 1.5;
    constexpr double kMostAhead = 1.2;
    BenchTree tree;
    OneWagonTrain const train(size);
    runcible_bench::DrainingRing ring(size, CtBufferWire::kRingSize / size);
    platform::testing::PairedRounds rounds;
    bool carried = true;
    int round = 0;
    for (auto _ : state) {
        int64_t left = 0;
        auto count = [&] { return left-- > 0; };
        uint64_t ringSent = 0;
        int64_t wireSent = 0;
        auto runRing = [&] {
            left = kTrainsPerRound;
            return platform::testing::TimedSeconds([&] { ringSent = ring.Send(count); });
        };
        auto runWire = [&] {
            left = kTrainsPerRound;
            return platform::testing::TimedSeconds([&] { wireSent = tree.Run(train.train, count); });
        };
        double bare = 0.0, wire = 0.0;
        if (round++ % 2 == 0) {
            bare = runRing();
            wire = runWire();
        } else {
            wire = runWire();
            bare = runRing();
        }
        carried = carried && ringSent == uint64_t(kTrainsPerRound) && wireSent == kTrainsPerRound;
        rounds.Add(wire, bare);
    }
    if (!carried) {
        refusals.Refuse(state, "a round did not carry all its trains");
        return;
    }
    if (ring.Wrong() != 0 || g_wrong.load() != 0) {
        refusals.Refuse(state, "trains arrived with another first byte than sent: " + std::to_string(ring.Wrong()) +
                                   " through the ring, " + std::to_string(g_wrong.load()) + " through the wire");
        return;
    }
    double const spread = rounds.ReferenceSpread();
    double const ofBareRing = 1.0 / rounds.Ratio();
    state.counters["bare_ns"] = rounds.MedianReference() / kTrainsPerRound * 1e9;
    state.counters["wire_ns"] = rounds.MedianSubject() / kTrainsPerRound * 1e9;
    state.counters["bare_spread"] = spread;
    state.counters["of_bare_ring"] = ofBareRing;
    if (refusals.RefuseUnsteady(state, "the ring's rounds", spread, kMostSpread))
        return;
    if (ofBareRing > kMostAhead)
        refusals.Refuse(state, "the wire ran " + std::to_string(ofBareRing) +
                                   " times as fast as the ring doing its work: beyond " + std::to_string(kMostAhead));
}
BENCHMARK(BM_WireAgainstBareRing)
    ->RangeMultiplier(4)
    ->Range(kMinTrain, kMaxTrain)
    ->Iterations(40)
    ->UseRealTime()
    ->Apply(platform::testing::OneFigure);

}  // namespace
