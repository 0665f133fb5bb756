// Pulse detection on a 48 kHz tacho channel, block by block as the speed sources feed it.
#include "Sibrant/DzPulsDetektor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr unsigned int kRate = 48000;
constexpr unsigned int kBlock = 4800;

// One second of a noisy 60-tooth wheel at 3000 rpm (3 kHz pulses).
std::vector<float> Tacho() {
    std::vector<float> samples(kRate);
    uint32_t noise = 12345;
    for (size_t i = 0; i < samples.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        double const phase = 3000.0 * static_cast<double>(i) / kRate;
        double const square = phase - std::floor(phase) < 0.5 ? 1.0 : 0.0;
        samples[i] = static_cast<float>(square + 0.05 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5));
    }
    return samples;
}

void BM_PulseDetection48k(benchmark::State& state) {
    std::vector<float> const samples = Tacho();
    CDzPulsDetektor detector;
    detector.PulsMinLenSetzen(4);
    detector.StoerpulsFilterAktivieren(true, 0.2f, 5, 2);
    CDzPulsListe list;
    size_t pulses = 0;
    for (auto _ : state) {
        for (unsigned int at = 0; at < kRate; at += kBlock) {
            detector.PulseSuchen(samples.data() + at, kBlock, 1, list);
            list.CalcAverPulsF(static_cast<float>(kRate));
            pulses += list.size();
        }
        benchmark::DoNotOptimize(pulses);
    }
    // One iteration is one second of signal: items per second is the real-time factor times 48000.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRate);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PulseDetection48k)->Unit(benchmark::kMillisecond);

}  // namespace
