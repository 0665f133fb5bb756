// Making, cloning and dropping delegates whose targets come from the pool, against the same with
// targets from the heap (new and delete).
#include "legacy/Delegates.h"

#include <benchmark/benchmark.h>

namespace {

struct Client {
    int calls = 0;
    void Touch() { ++calls; }
};

// The same client target, too large for the pool: its objects come from the heap.
class HeapClientTarget : public CVoidDelegate_Base {
public:
    HeapClientTarget(Client* client, void (Client::*member)()) : m_client(client), m_member(member) {}
    void operator()() const override { (m_client->*m_member)(); }
    CVoidDelegate_Base* Clone() const override { return new HeapClientTarget(*this); }

private:
    Client* m_client;
    void (Client::*m_member)();
    char m_padding[DelegateMem::PooledMemObject::kPooledSize]{};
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

void HeapMakeCloneDrop(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        CVoidDelegate made(new HeapClientTarget(&client, &Client::Touch));
        CVoidDelegate cloned = made.Clone();
        benchmark::DoNotOptimize(cloned);
    }
}
BENCHMARK(HeapMakeCloneDrop);

}  // namespace
