// Making, cloning and dropping delegates against new and delete of a like object on the heap.
#include "legacy/Delegates.h"

#include <benchmark/benchmark.h>

namespace {

struct Client {
    int calls = 0;
    void Touch() { ++calls; }
};

struct HeapTarget {
    virtual ~HeapTarget() = default;
    Client* client;
    void (Client::*member)();
};

void DelegateMakeCloneDrop(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        CVoidDelegate made = VoidDelegate::MakeClient(&client, &Client::Touch);
        CVoidDelegate cloned = made.Clone();
        benchmark::DoNotOptimize(cloned);
    }
}
BENCHMARK(DelegateMakeCloneDrop);

void HeapNewDelete(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        // Two targets and their two counts, as the delegates above take.
        auto* a = new HeapTarget{};
        auto* b = new HeapTarget{};
        auto* ca = new long(1);
        auto* cb = new long(1);
        a->client = b->client = &client;
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        delete cb;
        delete ca;
        delete b;
        delete a;
    }
}
BENCHMARK(HeapNewDelete);

}  // namespace
