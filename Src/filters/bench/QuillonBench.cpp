// Speed of the windowed FFT against a raw FFTW plan, and of a filter group on acquisition data
// against scipy's sosfilt.
#include "filters/FilterGroup.h"
#include "filters/IpFft.h"

#include "platform/testing/TempFolder.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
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

// A reference whose rounds' quartiles lie further apart than this gives no figure. A refusal
// comes after the timed loop has run its full count: Google Benchmark's statistics over
// repetitions stop the program on a repetition of another count.
constexpr double kMostSpread = 1.5;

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

// RealFwd's own plan of a length, made again from the wisdom its planning left (FFTW_WISDOM_ONLY):
// executed raw, it shows what RealFwd costs beside its plan. Null when the wisdom is gone (a plain
// plan of another length made since forgets it). One a length for the process.
fftwf_plan SamePlanFor(unsigned n) {
    static std::map<unsigned, fftwf_plan> plans;
    auto found = plans.find(n);
    if (found != plans.end())
        return found->second;
    float* in = fftwf_alloc_real(n + 2);
    float* out = fftwf_alloc_real(n + 2);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in, reinterpret_cast<fftwf_complex*>(out),
                                            FFTW_MEASURE | FFTW_WISDOM_ONLY);
    fftwf_free(in);
    fftwf_free(out);
    return plans.emplace(n, plan).first->second;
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
// plan's; "of_own_plan" the same against RealFwd's own plan executed raw (which FFTW_MEASURE
// may have chosen otherwise than the plain program's on a loaded machine), over 2000 pairs (a fixed count: Google Benchmark's trial runs towards a count of its own
// would each be judged, and one refused would refuse the run). The run is refused when the
// spectra differ or the times scatter.
void BM_RealFwdCcsVsPlainPlan(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_RealFwdCcsVsPlainPlan/" + std::to_string(state.range(0)));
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
    const fftwf_plan same = SamePlanFor(n);
    float* sameOut = fftwf_alloc_real(n + 2);

    std::vector<double> ours, reference, ratios, ofSame;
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
    const auto timeSame = [&] {
        const auto t0 = Clock::now();
        for (unsigned r = 0; r < repeats; ++r)
            fftwf_execute_dft_r2c(same, in, reinterpret_cast<fftwf_complex*>(sameOut));
        benchmark::DoNotOptimize(sameOut[1]);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    bool oursFirst = true;
    for (auto _ : state) {
        double a, b, c = 0;
        if (oursFirst) {
            a = timeOurs();
            b = timePlain();
            c = same ? timeSame() : 0.0;
        } else {
            c = same ? timeSame() : 0.0;
            b = timePlain();
            a = timeOurs();
        }
        oursFirst = !oursFirst;
        ours.push_back(a);
        reference.push_back(b);
        ratios.push_back(a / b);
        if (same)
            ofSame.push_back(a / c);
    }
    const double error = SpectrumError(out, plain.out, n);
    fftwf_free(in);
    fftwf_free(out);
    fftwf_free(sameOut);
    if (error > 1e-5) {
        refusals.Refuse(state, "RealFwd's spectrum differs from the plain plan's");
        return;
    }
    const double spread = QuartileSpread(reference);
    state.counters["ref_spread"] = spread;
    state.counters["ratio_spread"] = QuartileSpread(ratios);
    if (spread > kMostSpread) {
        refusals.Refuse(state, "the plain plan's times scatter (quartiles " + std::to_string(spread) + " apart)");
        return;
    }
    if (refusals.EarlierAfterRounds(state))
        return;
    state.counters["RealFwd_us"] = 1e6 * Median(ours) / repeats;
    state.counters["plain_us"] = 1e6 * Median(reference) / repeats;
    state.counters["ratio"] = Median(ratios);
    // RealFwd over its own plan executed raw: the cost of the call beside the transform.
    state.counters["of_own_plan"] = same ? Median(ofSame) : 0.0;
}
BENCHMARK(BM_RealFwdCcsVsPlainPlan)
    ->RangeMultiplier(2)
    ->Range(256, 65536)
    ->Iterations(2000)
    ->Apply(platform::testing::OneFigure);

// Largest difference of a magnitude spectrum from RealFwd's Hann window (the symmetric window,
// normalised to a mean of 1 over its first half) against the same window computed in double and
// transformed by the plain plan, over the largest line.
double HannMagnitudeError(const std::vector<float>& input, const std::vector<float>& ours) {
    const unsigned n = static_cast<unsigned>(input.size());
    const PlainPlan& plain = PlainPlanFor(n);
    std::vector<double> w(n);
    double half = 0;
    for (unsigned k = 0; k < n; ++k) {
        w[k] = 0.5 - 0.5 * std::cos(2 * M_PI * k / (n - 1));
        half += k < n / 2 ? w[k] : 0.0;
    }
    for (unsigned k = 0; k < n; ++k)
        plain.in[k] = static_cast<float>(w[k] * (n / 2) / half * input[k] / n);
    fftwf_execute(plain.plan);
    double largest = 0, error = 0;
    for (unsigned k = 0; k < n / 2; ++k) {
        const double reference = (k ? 2.0 : 1.0) * std::hypot(plain.out[2 * k], plain.out[2 * k + 1]);
        largest = std::max(largest, reference);
        error = std::max(error, std::abs(ours[k] - reference));
    }
    return largest > 0 ? error / largest : 1.0;
}

// Other window types and outputs, for comparison; the last spectrum is checked against the plain
// plan's.
void BM_RealFwdHannMagnitude(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_RealFwdHannMagnitude/" + std::to_string(state.range(0)));
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<float> input = Noise(n);
    std::vector<float> out(n / 2);
    CIpFft fft;
    fft.SetWindowType(CIpWindow::WindowHann);
    // The first transform makes the plans.
    fft.RealFwd(input.data(), out.data(), n);
    std::fill(out.begin(), out.end(), 0.0f);
    for (auto _ : state) {
        fft.RealFwd(input.data(), out.data(), n);
        benchmark::DoNotOptimize(out[1]);
    }
    const double error = HannMagnitudeError(input, out);
    state.counters["error"] = error;
    if (error > 1e-5)
        refusals.Refuse(state, "RealFwd's Hann magnitudes differ from the plain plan's");
    else
        refusals.EarlierAfterRounds(state);
}
BENCHMARK(BM_RealFwdHannMagnitude)->Arg(1024)->Arg(8192)->Arg(65536)->Apply(platform::testing::OneFigure);

// scipy's sosfilt on the group's sections (rows b0 b1 b2 a0 a1 a2 in sos.txt), a round whenever
// asked: the first filters the whole of x.f32 (channels rows) in double into y.f32, every later
// one a block of each channel in float, its state carried; each answers with its seconds.
const char* const kSosfiltScript = R"(import sys, time
import numpy as np
from scipy import signal
folder, channels, block = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
sos = np.loadtxt(folder + "/sos.txt", ndmin=2)
x = np.fromfile(folder + "/x.f32", dtype=np.float32).reshape(channels, -1)
xb = np.ascontiguousarray(x[:, :block])
zi = np.zeros((sos.shape[0], channels, 2), dtype=np.float32)
sosf = sos.astype(np.float32)
whole = True
for line in sys.stdin:
    t = time.perf_counter()
    if whole:
        signal.sosfilt(sos, x.astype(np.float64), axis=1).astype(np.float32).tofile(folder + "/y.f32")
        whole = False
    else:
        yb, zi = signal.sosfilt(sosf, xb, axis=1, zi=zi)
    print(repr(time.perf_counter() - t), flush=True)
)";

// sosfilt in a python3 process of its own on `x` (channels rows of equal length) through
// `cascade`, in blocks of `block`: Filtered() is the whole signal filtered, Round() one block.
class Sosfilt {
public:
    Sosfilt(const CBiquad& cascade, const std::vector<float>& x, unsigned channels, unsigned block) {
        {
            std::ofstream sos(m_folder.Path() / "sos.txt");
            sos.precision(9);
            for (unsigned i = 0; i < cascade.size(); ++i) {
                const Filter::zCoefs& z = cascade.ZCoefs(i);
                const double f = i == 0 ? cascade.factor() : 1.0;
                sos << f * z.b0 << ' ' << f * z.b1 << ' ' << f * z.b2 << ' ' << z.a0 << ' ' << z.a1 << ' ' << z.a2
                    << '\n';
            }
            std::ofstream(m_folder.Path() / "x.f32", std::ios::binary)
                .write(reinterpret_cast<const char*>(x.data()), static_cast<std::streamsize>(x.size() * sizeof(float)));
            std::ofstream(m_folder.Path() / "sosfilt.py") << kSosfiltScript;
        }
        m_process = std::make_unique<platform::testing::RoundsProcess>(
            (m_folder.Path() / "sosfilt.py").string(),
            std::vector<std::string>{m_folder.Path().string(), std::to_string(channels), std::to_string(block)});
        double seconds = 0;
        if (!m_process->Round(seconds, m_failure)) {
            m_failure = "python3 with scipy did not filter: " + m_failure;
            return;
        }
        m_y.resize(x.size());
        std::ifstream y(m_folder.Path() / "y.f32", std::ios::binary);
        y.read(reinterpret_cast<char*>(m_y.data()), static_cast<std::streamsize>(m_y.size() * sizeof(float)));
        if (!y)
            m_failure = "sosfilt's output is incomplete";
    }
    const std::string& Failure() const { return m_failure; }
    const std::vector<float>& Filtered() const { return m_y; }
    // One block's seconds; 0 with Failure() set when it failed.
    double Round() {
        double seconds = 0;
        if (m_failure.empty() && !m_process->Round(seconds, m_failure))
            seconds = 0;
        return seconds;
    }

private:
    platform::testing::TempFolder m_folder{"quillon-bench"};
    std::unique_ptr<platform::testing::RoundsProcess> m_process;
    std::string m_failure;
    std::vector<float> m_y;
};

// A group of ten sections (five two-section peak filters) filtering 8 channels of 48 kHz data in
// blocks of 100 ms, each channel with its own delay line on the one state, against scipy's
// sosfilt on the same sections and blocks (in float, the state carried), a block of each in turn
// (sosfilt first in every other round). The counter "x_realtime" is seconds of signal filtered
// per second, "of_sosfilt" the median over the rounds of the group's time for a block of the eight
// channels over sosfilt's. Before the timing, ten blocks of each channel go through fresh delay
// lines and must match sosfilt's filtering of the whole signal in double (within 1e-4 of the
// largest value). 500 rounds, a fixed count.
void BM_GroupTenSectionsEightChannels(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_GroupTenSectionsEightChannels");
    if (refusals.Earlier(state))
        return;
    constexpr unsigned kChannels = 8;
    constexpr unsigned kBlock = 4800;
    constexpr unsigned kCheckedBlocks = 10;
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
    const auto freeDelays = [&delays] {
        for (float*& d : delays) {
            Filter::FreeDelayLine(d);
            d = nullptr;
        }
    };

    // The check: channel c is noise of its own, kCheckedBlocks blocks long, filtered block by block.
    const unsigned length = kCheckedBlocks * kBlock;
    std::vector<float> whole(static_cast<size_t>(kChannels) * length);
    const std::vector<float> noise = Noise(static_cast<unsigned>(whole.size()));
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i] = noise[i] * static_cast<float>(1 + i / length);
    Sosfilt scipy(group.biquad(), whole, kChannels, kBlock);
    if (!scipy.Failure().empty()) {
        freeDelays();
        refusals.RefuseBeforeRounds(state, scipy.Failure());
        return;
    }
    std::vector<float> filtered = whole;
    for (unsigned c = 0; c < kChannels; ++c) {
        float* fresh = Filter::AllocDelayLine(group.biquad().size());
        for (unsigned b = 0; b < kCheckedBlocks; ++b)
            group.process(filtered.data() + static_cast<size_t>(c) * length + b * kBlock, kBlock, iir, fresh);
        Filter::FreeDelayLine(fresh);
    }
    double top = 0, error = 0;
    for (size_t i = 0; i < filtered.size(); ++i) {
        top = std::max(top, std::fabs(static_cast<double>(scipy.Filtered()[i])));
        error = std::max(error, std::fabs(static_cast<double>(filtered[i]) - scipy.Filtered()[i]));
    }
    state.counters["error"] = top > 0 ? error / top : 1.0;
    if (!(top > 0) || error > 1e-4 * top) {
        freeDelays();
        refusals.RefuseBeforeRounds(state, "the group's output differs from sosfilt's");
        return;
    }

    std::vector<std::vector<float>> channels(kChannels);
    for (unsigned c = 0; c < kChannels; ++c)
        channels[c].assign(whole.begin() + static_cast<std::ptrdiff_t>(c) * length,
                           whole.begin() + static_cast<std::ptrdiff_t>(c) * length + kBlock);
    platform::testing::PairedRounds rounds;
    unsigned round = 0;
    for (auto _ : state) {
        const auto ours = [&] {
            return platform::testing::TimedSeconds([&] {
                for (unsigned c = 0; c < kChannels; ++c)
                    group.process(channels[c].data(), kBlock, iir, delays[c]);
                benchmark::DoNotOptimize(channels[0][0]);
            });
        };
        state.PauseTiming();
        const double before = round % 2 == 1 ? scipy.Round() : 0.0;
        state.ResumeTiming();
        const double groupSeconds = ours();
        state.PauseTiming();
        const double sosfilt = round++ % 2 == 1 ? before : scipy.Round();
        rounds.Add(groupSeconds, sosfilt);
        state.ResumeTiming();
    }
    freeDelays();
    state.counters["sections"] = group.biquad().size();
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(kBlock) / kFs, benchmark::Counter::kIsIterationInvariantRate);
    if (!scipy.Failure().empty()) {
        refusals.Refuse(state, scipy.Failure());
        return;
    }
    state.counters["sosfilt_spread"] = rounds.ReferenceSpread();
    state.counters["group_us"] = 1e6 * rounds.MedianSubject();
    state.counters["sosfilt_us"] = 1e6 * rounds.MedianReference();
    if (refusals.RefuseUnsteady(state, "sosfilt's rounds", rounds.ReferenceSpread(), kMostSpread))
        return;
    if (refusals.EarlierAfterRounds(state))
        return;
    state.counters["of_sosfilt"] = rounds.Ratio();
}
BENCHMARK(BM_GroupTenSectionsEightChannels)->Iterations(500)->Apply(platform::testing::OneFigure);

}  // namespace
