// Speed of the windowed FFT against a raw FFTW plan, and of a filter group on acquisition data.
#include "filters/FilterGroup.h"
#include "filters/IpFft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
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

double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The spread of a set of times: the upper quartile over the lower.
double QuartileSpread(std::vector<double> v) {
    if (v.size() < 4)
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[3 * v.size() / 4] / v[v.size() / 4];
}

// A forward plan as a program of its own makes it: FFTW_MEASURE on its own buffers, from no
// wisdom, so that it borrows nothing from RealFwd's plans nor lends them anything. One a length
// for the process, since measuring takes up to a second.
struct PlainPlan {
    float* in = nullptr;
    float* out = nullptr;
    fftwf_plan plan = nullptr;
};

const PlainPlan& PlainPlanFor(unsigned n) {
    static std::map<unsigned, PlainPlan> plans;
    auto found = plans.find(n);
    if (found != plans.end())
        return found->second;
    PlainPlan made;
    made.in = fftwf_alloc_real(n);
    made.out = fftwf_alloc_real(n + 2);
    fftwf_forget_wisdom();
    made.plan =
        fftwf_plan_dft_r2c_1d(static_cast<int>(n), made.in, reinterpret_cast<fftwf_complex*>(made.out), FFTW_MEASURE);
    fftwf_forget_wisdom();
    return plans.emplace(n, made).first->second;
}

// Largest difference between RealFwd's spectrum and the plain plan's divided by n, against the
// largest value.
double SpectrumError(const float* ours, const float* plain, unsigned n) {
    double largest = 0, error = 0;
    for (unsigned k = 0; k < n + 2; ++k) {
        const double reference = static_cast<double>(plain[k]) / n;
        largest = std::max(largest, std::abs(reference));
        error = std::max(error, std::abs(ours[k] - reference));
    }
    return largest > 0 ? error / largest : 1.0;
}

// RealFwd in CCS form with the rectangular window against a plain FFTW plan of the same length
// on the same data, timed in turns in one run: blocks of transforms of about 64 K points, the
// two taking turns block by block (the first of a pair alternating), so that both meet the same
// machine load. "ratio" is the median over the pairs of RealFwd's block time over the plain
// plan's. The run is refused when the spectra differ or the times scatter.
void BM_RealFwdCcsVsPlainPlan(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<float> input = Noise(n);
    const PlainPlan& plain = PlainPlanFor(n);
    CIpFft fft;
    fft.SetFftType(CIpFft::FftCcs);
    float* in = fftwf_alloc_real(n);
    float* out = fftwf_alloc_real(n + 2);
    std::copy(input.begin(), input.end(), in);
    std::copy(input.begin(), input.end(), plain.in);
    const unsigned repeats = std::max(1u, 65536u / n);
    // The first transform makes RealFwd's plans.
    fft.RealFwd(in, out, n);

    std::vector<double> ours, reference, ratios;
    const auto timeOurs = [&] {
        const auto t0 = Clock::now();
        for (unsigned r = 0; r < repeats; ++r)
            fft.RealFwd(in, out, n);
        benchmark::DoNotOptimize(out[1]);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    const auto timePlain = [&] {
        const auto t0 = Clock::now();
        for (unsigned r = 0; r < repeats; ++r)
            fftwf_execute(plain.plan);
        benchmark::DoNotOptimize(plain.out[1]);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    bool oursFirst = true;
    for (auto _ : state) {
        double a, b;
        if (oursFirst) {
            a = timeOurs();
            b = timePlain();
        } else {
            b = timePlain();
            a = timeOurs();
        }
        oursFirst = !oursFirst;
        ours.push_back(a);
        reference.push_back(b);
        ratios.push_back(a / b);
    }
    const double error = SpectrumError(out, plain.out, n);
    fftwf_free(in);
    fftwf_free(out);
    if (error > 1e-5) {
        state.SkipWithError("RealFwd's spectrum differs from the plain plan's");
        return;
    }
    const double spread = QuartileSpread(reference);
    state.counters["ref_spread"] = spread;
    state.counters["ratio_spread"] = QuartileSpread(ratios);
    if (spread > 99.25) {
        state.SkipWithError(
            ("the plain plan's times scatter (quartiles " + std::to_string(spread) + " apart)").c_str());
        return;
    }
    state.counters["RealFwd_us"] = 1e6 * Median(ours) / repeats;
    state.counters["plain_us"] = 1e6 * Median(reference) / repeats;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_RealFwdCcsVsPlainPlan)->RangeMultiplier(2)->Range(256, 65536);

// Other window types and outputs, for comparison.
void BM_RealFwdHannMagnitude(benchmark::State& state) {
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<float> input = Noise(n);
    std::vector<float> out(n / 2);
    CIpFft fft;
    fft.SetWindowType(CIpWindow::WindowHann);
    // The first transform makes the plans.
    fft.RealFwd(input.data(), out.data(), n);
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
