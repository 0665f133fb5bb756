// The filtered reduction as order resampling drives it: one 51.2 kHz channel in 4096-sample
// blocks, fed pulse interval by pulse interval (24 samples) at ratios 1 to 2, against the same
// reduction one output at a time (strided coefficients, one running sum) in the same run. The
// counter "realtime" is seconds of stream per second of run time.

#include "Sibrant/DownsamplingFilter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kStreamRate = 51200.0f;
constexpr unsigned kStreamBlock = 4096;
constexpr unsigned kInterval = 24;

// The reduction written out plainly: output i sums taps a + j * l of the prototype.
unsigned PlainReduction(float* out, float const* in, unsigned count, float r, float& carry) {
    unsigned const length = CDownsamplingFilter::kPrototypeLength;
    float const* c = CDownsamplingFilter::Prototype();
    float const taps = static_cast<float>(length) * r / CDownsamplingFilter::kPrototypeRatio + 0.5f;
    auto const f = static_cast<unsigned>(taps);
    float const oldCarry = carry;
    float const e = static_cast<float>(count) / r + carry;
    auto const k = static_cast<unsigned>(e);
    carry = e - static_cast<float>(k);
    unsigned const l = length / f;
    unsigned const h = length - f * l;
    static float const norm = CDownsamplingFilter().Norm();
    float const scale = 1.0f / ((static_cast<float>(f) + static_cast<float>(h) / static_cast<float>(l)) * norm);
    for (unsigned i = 0; i < k; ++i) {
        float const x = (1.0f - oldCarry) * r + static_cast<float>(i) * r;
        auto const whole = static_cast<long>(x);
        float const p = x - static_cast<float>(whole);
        long const a = static_cast<long>(2 * l + h / 2) - std::lrint(p * static_cast<float>(l));
        float const* window = in + (whole - static_cast<long>(f / 2));
        float sum = 0.0f;
        for (unsigned j = 0; j + 1 < f; ++j) {
            long const index = a + static_cast<long>(j * l);
            if (index >= static_cast<long>(length))
                break;
            sum += c[index] * window[j];
        }
        out[i] = sum * scale;
    }
    return k;
}

struct Stream {
    std::vector<float> samples = std::vector<float>(3 * kStreamBlock);
    std::vector<float> out = std::vector<float>(2 * kStreamBlock);
    Stream() {
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::sin(0.05f * static_cast<float>(i)) + 0.3f * std::sin(0.31f * static_cast<float>(i));
    }
    // One block at ratio r; returns the outputs.
    template <class Reduce>
    unsigned Block(float r, float& carry, Reduce reduce) {
        unsigned made = 0;
        for (unsigned start = 0; start < kStreamBlock; start += kInterval)
            made += reduce(out.data() + made, samples.data() + kStreamBlock + start,
                           std::min(kInterval, kStreamBlock - start), r, carry);
        return made;
    }
};

template <class Reduce>
void Run(benchmark::State& state, Reduce reduce) {
    Stream stream;
    // The two forms agree before anything is timed.
    CDownsamplingFilter const filter;
    Stream check;
    std::vector<float> expected;
    for (float r : {1.0f, 1.37f, 2.0f}) {
        float carry = 0.0f;
        unsigned const n = check.Block(r, carry, PlainReduction);
        expected.assign(check.out.begin(), check.out.begin() + n);
        carry = 0.0f;
        unsigned const m = check.Block(r, carry, reduce);
        for (unsigned i = 0; i < std::min(n, m); ++i)
            if (n != m || std::fabs(check.out[i] - expected[i]) > 1e-5f) {
                state.SkipWithError("the reductions disagree");
                return;
            }
    }
    float carry = 0.0f;
    float r = 1.0f;
    double outputs = 0.0;
    for (auto _ : state) {
        unsigned const made = stream.Block(r, carry, reduce);
        if (made == 0) {
            state.SkipWithError("no outputs");
            return;
        }
        outputs += made;
        benchmark::DoNotOptimize(stream.out.data());
        r = r >= 2.0f ? 1.0f : r + 0.01f;
    }
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kStreamBlock / kStreamRate, benchmark::Counter::kIsRate);
    state.counters["outputs"] = benchmark::Counter(outputs, benchmark::Counter::kAvgIterations);
}

void BM_FilteredReduction(benchmark::State& state) {
    CDownsamplingFilter const filter;
    Run(state, [&](float* out, float const* in, unsigned count, float r, float& carry) {
        return filter.Downsampling(out, 1, in, count, r, carry, 1.0f);
    });
}
BENCHMARK(BM_FilteredReduction);

void BM_FilteredReductionPlain(benchmark::State& state) { Run(state, PlainReduction); }
BENCHMARK(BM_FilteredReductionPlain);

}  // namespace
