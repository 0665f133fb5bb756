// Throughput of the line decoder: "Status" and "Ping" lines with a stub centre, one core. The
// counter "lines/s" is the figure to hold against 20 000.

#include "../tests/DecoderRig.h"

#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

namespace {

void DecoderLines(benchmark::State& state, wchar_t const* line) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    {
        pluvettest::DecoderRig rig;
        rig.centre.results[6] = 2;
        std::wstring const text(line);
        int64_t lines = 0;
        for (auto _ : state) {
            rig.sink->replies.clear();
            rig.centre.calls.clear();
            rig.decoder->ProcessSerialCommand(static_cast<unsigned long>(text.size()), nullptr, text.c_str(), nullptr);
            if (rig.sink->replies.size() != 1) {
                state.SkipWithError("no reply");
                break;
            }
            ++lines;
        }
        state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    }
    seas.Cleanup();
}

void BM_StatusLines(benchmark::State& state) { DecoderLines(state, L"Status"); }
void BM_PingLines(benchmark::State& state) { DecoderLines(state, L"Ping:abc"); }

BENCHMARK(BM_StatusLines);
BENCHMARK(BM_PingLines);

}  // namespace

BENCHMARK_MAIN();
