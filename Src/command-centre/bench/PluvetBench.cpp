// Throughput of the line decoder: "Status" and "Ping" lines with a stub centre, one core. The
// counter "lines/s" is the figure to hold against 20 000. "Report:Codes" over a result shop of
// 1 000 error entries: "lines/s" against 1 000.

#include "../tests/DecoderRig.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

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

// 1 000 entries of 1 000 codes, on 1 000 instruments of one test step.
void BM_ReportCodesLines(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    {
        CResultShop shop;
        for (int i = 0; i < 1000; ++i)
            shop.AddErrorEntry(QClavis(1, 1000 + i, -1, -1, -1, -1), 10 + i, 1.0f, 2.0f, 0.0f, 0.0f);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        {
            pluvettest::DecoderRig rig;
            std::wstring const text(L"Report:Codes");
            int64_t lines = 0;
            for (auto _ : state) {
                rig.sink->replies.clear();
                rig.decoder->ProcessSerialCommand(static_cast<unsigned long>(text.size()), nullptr, text.c_str(),
                                                  nullptr);
                if (rig.sink->replies.size() != 1 || rig.sink->replies[0].size() < 4900) {
                    state.SkipWithError("no list of 1 000 codes");
                    break;
                }
                ++lines;
            }
            state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
        }
        CEvStoreServer<CResultShop>::Object().Release(0);
    }
    seas.Cleanup();
}

BENCHMARK(BM_StatusLines);
BENCHMARK(BM_PingLines);
BENCHMARK(BM_ReportCodesLines);

}  // namespace

BENCHMARK_MAIN();
