// Speed of the windowed FFT against a raw FFTW plan, and of a filter group on acquisition data.
#include "filters/FilterGroup.h"
#include "filters/IpFft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<float> Noise(unsigned n) {
    std::vector<float> x(n);
    unsigned state = 12345;
    for (float& v : x) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    return x;
}

// RealFwd in CCS form with the rectangular window against a raw plan of the same transform on
// the same data with the same planner flags, timed alternately in one run; the counter "ratio"
// is RealFwd's time over the raw plan's.
void BM_RealFwdCcsVsRawPlan(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<float> input = Noise(n);
    CIpFft fft;
    fft.SetFftType(CIpFft::FftCcs);
    float* out = fftwf_alloc_real(n + 2);
    float* rawIn = fftwf_alloc_real(n);
    float* rawOut = fftwf_alloc_real(n + 2);
    fftwf_plan raw =
        fftwf_plan_dft_r2c_1d(static_cast<int>(n), rawIn, reinterpret_cast<fftwf_complex*>(rawOut), FFTW_MEASURE);
    // Both transform the same buffer (planning with FFTW_MEASURE overwrites it first).
    std::copy(input.begin(), input.end(), rawIn);
    fft.RealFwd(rawIn, out, n);

    // The two take turns transform by transform, so that both meet the same machine load; the
    // ratio is the median over the iterations, so that a time slice lost to another process in
    // one of them does not decide it.
    constexpr int kRepeats = 16;
    double ours = 0, plain = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        double oursHere = 0, plainHere = 0;
        for (int r = 0; r < kRepeats; ++r) {
            const auto t0 = Clock::now();
            fft.RealFwd(rawIn, out, n);
            const auto t1 = Clock::now();
            fftwf_execute(raw);
            const auto t2 = Clock::now();
            oursHere += std::chrono::duration<double>(t1 - t0).count();
            plainHere += std::chrono::duration<double>(t2 - t1).count();
        }
        benchmark::DoNotOptimize(out[1]);
        benchmark::DoNotOptimize(rawOut[1]);
        ours += oursHere;
        plain += plainHere;
        ratios.push_back(oursHere / plainHere);
    }
    const double transforms = static_cast<double>(state.iterations()) * kRepeats;
    state.counters["RealFwd_us"] = 1e6 * ours / transforms;
    state.counters["raw_us"] = 1e6 * plain / transforms;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    fftwf_destroy_plan(raw);
    fftwf_free(out);
    fftwf_free(rawIn);
    fftwf_free(rawOut);
}
BENCHMARK(BM_RealFwdCcsVsRawPlan)->RangeMultiplier(2)->Range(1024, 65536);

// Other window types and outputs, for comparison.
void BM_RealFwdHannMagnitude(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<float> input = Noise(n);
    std::vector<float> out(n / 2);
    CIpFft fft;
    fft.SetWindowType(CIpWindow::WindowHann);
    for (auto _ : state) {
        fft.RealFwd(input.data(), out.data(), n);
        benchmark::DoNotOptimize(out[1]);
    }
}
BENCHMARK(BM_RealFwdHannMagnitude)->Arg(1024)->Arg(8192)->Arg(65536);

// A group of ten sections (five two-section peak filters) filtering 8 channels of 48 kHz data in
// blocks of 100 ms, each channel with its own delay line on the one state. The counter
// "x_realtime" is seconds of signal filtered per second.
void BM_GroupTenSectionsEightChannels(benchmark::State& state) {
    constexpr unsigned kChannels = 8;
    constexpr unsigned kBlock = 4800;
    constexpr float kFs = 48000.0f;
    Filter::filters_t filters;
    Filter::CFilterGroup group;
    for (int i = 0; i < 5; ++i) {
        auto* f = new Filter::CParametricFilter;
        f->name(CString(L"peak") + CString(std::to_wstring(i).c_str()));
        f->type(Filter::type_peak);
        f->resize(2);
        f->frequencies() = {100.0f * (i + 1), 2000.0f * (i + 1)};
        f->widths() = {0.3f, 0.8f};
        f->gains() = {6.0f, -4.0f};
        f->calculate();
        f->delta(1.0f / kFs);
        filters.insert({i, f});
        group.insert({i, true});
    }
    group.fill(filters, false);
    IIRState_32f* iir = nullptr;
    std::vector<float*> delays(kChannels, nullptr);
    group.init(&iir, &delays[0]);
    for (unsigned c = 1; c < kChannels; ++c)
        delays[c] = Filter::AllocDelayLine(group.biquad().size());
    std::vector<std::vector<float>> channels(kChannels, Noise(kBlock));

    for (auto _ : state) {
        for (unsigned c = 0; c < kChannels; ++c)
            group.process(channels[c].data(), kBlock, iir, delays[c]);
        benchmark::DoNotOptimize(channels[0][0]);
    }
    state.counters["sections"] = group.biquad().size();
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(kBlock) / kFs, benchmark::Counter::kIsIterationInvariantRate);
    for (float* d : delays)
        Filter::FreeDelayLine(d);
}
BENCHMARK(BM_GroupTenSectionsEightChannels);

}  // namespace
