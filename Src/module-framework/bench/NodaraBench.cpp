// Trains from a source on the main thread through an output wire into a thread head's buffer
// wire, relayed to a sink on the worker, against Runcible's bare ring for the same train size and
// a ring of the buffer wire's size.

#include "Runcible/bench/BareRing.h"

#include "module-framework/BufferWire.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RailwayStation.h"

#include "Bellcove/ResourceSea.h"

#include <benchmark/benchmark.h>

#include <atomic>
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

void BM_TrainThroughThreadHead(benchmark::State& state) {
    CResourceSea sea;
    sea.AddListLine(L"Root.Modules", L"CBenchSource Source");
    sea.AddListLine(L"Root.Modules", L"CThreadHead Head");
    sea.AddListLine(L"Source.Modules", L"CtOutputWire Out Data");
    sea.AddListLine(L"Head.Modules", L"CtBufferWire In Data");
    sea.AddListLine(L"Head.Modules", L"CtOutputWire Relay Relay");
    sea.AddListLine(L"Head.Modules", L"CBenchSink Sink");
    sea.AddListLine(L"Sink.Modules", L"CtInputWire In Relay");
    CModuleTreeManager manager;
    manager.Create(&sea, L"Root.Modules");
    CtOutputWire* output = static_cast<CBenchSource*>(manager.FindModule(L"Source"))->Output();

    OneWagonTrain const train(static_cast<size_t>(state.range(0)));
    g_received = 0;
    int64_t sent = 0;
    for (auto _ : state) {
        output->SendData(train.train);
        ++sent;
    }
    while (g_received.load(std::memory_order_acquire) < sent)
        std::this_thread::yield();
    state.SetBytesProcessed(sent * state.range(0));
    manager.DeleteModules();
}
BENCHMARK(BM_TrainThroughThreadHead)->RangeMultiplier(4)->Range(kMinTrain, kMaxTrain)->UseRealTime();

}  // namespace
