#include "filters/IpFft.h"

#include "platform/core/Cpu.h"

#include <fftw3.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Buffers the transforms read and write are aligned like the planner's own, so that every
// plan runs on them with its SIMD code.
constexpr unsigned kFftAlignment = 64;
// Side-lobe attenuation of the Kaiser window type, in dB.
constexpr float kKaiserAttenuation = 160.0f;

// The symmetric cosine-sum and triangular windows of length n >= 2.
double WindowValue(CIpWindow::WindowType type, unsigned k, unsigned n) {
    const double x = static_cast<double>(k) / (n - 1);
    switch (type) {
    case CIpWindow::WindowHamming: return 0.54 - 0.46 * std::cos(2 * kPi * x);
    case CIpWindow::WindowHann: return 0.5 - 0.5 * std::cos(2 * kPi * x);
    case CIpWindow::WindowBlackman: return 0.42 - 0.5 * std::cos(2 * kPi * x) + 0.08 * std::cos(4 * kPi * x);
    case CIpWindow::WindowBartlett: return x <= 0.5 ? 2 * x : 2 - 2 * x;
    default: return 1.0;
    }
}

double Sum(const float* v, unsigned n) {
    double s = 0;
    for (unsigned i = 0; i < n; ++i)
        s += v[i];
    return s;
}

double SumOfSquares(const float* v, unsigned n) {
    double s = 0;
    for (unsigned i = 0; i < n; ++i)
        s += static_cast<double>(v[i]) * v[i];
    return s;
}

// I0 by its power series, in single precision, at most 25 terms.
float BesselI0(float x) {
    float sum = 1.0f;
    float term = 1.0f;
    const float half = x / 2.0f;
    for (int k = 1; k <= 25; ++k) {
        term = term * half / static_cast<float>(k);
        const float squared = term * term;
        sum += squared;
        if (sum * 1e-8f > squared)
            break;
    }
    return sum;
}

float KaiserBeta(float attenuation) {
    const double a = attenuation;
    if (a >= 50.0)
        return 0.1102f * (attenuation - 8.7f);
    if (a >= 20.96)
        return 0.58417f * std::pow(attenuation - 20.96f, 0.4f) + 0.07886f * (attenuation - 20.96f);
    return 0.0f;
}

}  // namespace

float kaiser(float* w, unsigned n, float attenuation) {
    // (n - 1)^2 divides below: one point is the rectangular window.
    if (n < 2) {
        if (n == 1)
            w[0] = 1.0f;
        return 1.0f;
    }
    const float beta = KaiserBeta(attenuation);
    const unsigned m = (n + 1) / 2;
    const unsigned odd = n % 2;
    const float denominator = static_cast<float>(n - 1) * static_cast<float>(n - 1);
    const float i0Beta = BesselI0(beta);
    float* v = w + (m - odd);
    for (unsigned i = 0; i < m; ++i) {
        const float e = static_cast<float>(odd ? 2 * i : 2 * i + 1);
        v[i] = BesselI0(beta * std::sqrt(1.0f - e * e / denominator)) / i0Beta;
    }
    float total = v[0];
    float squares = v[0] * v[0];
    for (unsigned i = 1; i < m; ++i) {
        total += 2.0f * v[i];
        squares += 2.0f * v[i] * v[i];
    }
    if (!odd) {
        total += v[0];
        squares += v[0] * v[0];
    }
    const float normal = static_cast<float>(n) / total;
    for (unsigned i = 0; i < m; ++i)
        v[i] *= normal;
    squares *= normal * normal;
    for (unsigned i = 0; i < m; ++i)
        w[i] = w[n - 1 - i];
    return std::sqrt(static_cast<float>(n) / squares);
}

// ---- CIpWindow ----------------------------------------------------------------------------------

CIpWindow::CIpWindow() : m_table(0, nullptr, kFftAlignment), m_output(0, nullptr, kFftAlignment) {}

CIpWindow::CIpWindow(const CIpWindow& other)
    : m_table(0, nullptr, kFftAlignment), m_output(0, nullptr, kFftAlignment), m_type(other.m_type),
      m_norm(other.m_norm), m_resolution(other.m_resolution), m_rmsGauge(other.m_rmsGauge) {}

CIpWindow& CIpWindow::operator=(const CIpWindow& other) {
    if (this != &other) {
        FreeBuffers();
        m_type = other.m_type;
        m_norm = other.m_norm;
        m_resolution = other.m_resolution;
        m_rmsGauge = other.m_rmsGauge;
    }
    return *this;
}

CIpWindow::~CIpWindow() = default;

void CIpWindow::FreeBuffers() {
    m_table.free();
    m_output.free();
    m_n = 0;
}

void CIpWindow::SetWindowType(WindowType type) {
    if (type == m_type)
        return;
    FreeBuffers();
    m_type = type;
}

void CIpWindow::SetWindowNorm(WindowNorm norm) { m_norm = norm; }

void CIpWindow::SetResolution(int resolution) {
    if (resolution == m_resolution)
        return;
    FreeBuffers();
    m_resolution = resolution;
}

bool CIpWindow::CheckOrAdjustForWindowLen(unsigned n) {
    if (n == m_n)
        return n == 0 || m_table.data() != nullptr;
    FreeBuffers();
    if (n == 0)
        return true;
    const unsigned resolution = static_cast<unsigned>(std::max(m_resolution, 1));
    if (!m_table.alloc(n) || !m_output.alloc(n * resolution)) {
        FreeBuffers();
        return false;
    }
    m_n = n;
    std::fill(m_output.data() + n, m_output.data() + n * resolution, 0.0f);
    MakeWindow();
    return true;
}

void CIpWindow::MakeWindow() {
    float* table = m_table.data();
    const unsigned n = m_n;
    const float resolution = static_cast<float>(m_resolution);
    m_rmsGauge = 1.0f;
    // Fewer than two points have no shape: the table is the zero-padding factor alone.
    if (n < 2) {
        std::fill(table, table + n, resolution);
        return;
    }
    if (m_type == WindowKaiser)
        kaiser(table, n, kKaiserAttenuation);
    else
        for (unsigned k = 0; k < n; ++k)
            table[k] = static_cast<float>(WindowValue(m_type, k, n));

    // Normalised over the first half; windows of two or three points may have nothing there
    // (Hann, Blackman, Bartlett) and are normalised over their whole length instead.
    unsigned h = n / 2;
    double sum = Sum(table, h);
    if (sum == 0.0) {
        h = n;
        sum = Sum(table, h);
    }
    // A table that is zero everywhere cannot be normalised; it stays zero.
    if (sum == 0.0)
        return;
    const float g = static_cast<float>(resolution * h / sum);
    for (unsigned k = 0; k < n; ++k)
        table[k] *= g;
    const double l2 = std::sqrt(SumOfSquares(table, h));
    m_rmsGauge = static_cast<float>(std::sqrt(static_cast<double>(h)) * resolution / l2);
}

float* CIpWindow::ApplyWindow(const float* in, unsigned n) { return ApplyScaledWindow(in, n, 1.0f); }

float* CIpWindow::ApplyScaledWindow(const float* in, unsigned n, float factor) {
    if (!CheckOrAdjustForWindowLen(n) || n == 0)
        return m_output.data();
    float* out = m_output.data();
    const float* table = m_table.data();
    if (m_type != WindowNone || m_resolution != 1) {
        for (unsigned i = 0; i < n; ++i)
            out[i] = table[i] * in[i] * factor;
    } else if (factor == 1.0f) {
        std::copy(in, in + n, out);
    } else {
        for (unsigned i = 0; i < n; ++i)
            out[i] = in[i] * factor;
    }
    return out;
}

// ---- Plans --------------------------------------------------------------------------------------

// The forward and inverse plans of one transform length. The planner is not thread-safe, so
// every plan is made under one lock; executing plans is, so they are shared by every object.
struct CIpFft::Plans {
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

namespace {

// Planner flags: powers of two are measured (the benchmarks compare against raw plans with the
// same flags); other lengths, whose measuring can take seconds, are planned by estimate.
unsigned PlannerFlags(unsigned N) { return (N & (N - 1)) == 0 ? FFTW_MEASURE : FFTW_ESTIMATE; }

struct FftwBuffer {
    float* p;
    explicit FftwBuffer(size_t n) : p(fftwf_alloc_real(n)) {}
    FftwBuffer(const FftwBuffer&) = delete;
    FftwBuffer& operator=(const FftwBuffer&) = delete;
    ~FftwBuffer() { fftwf_free(p); }
};

}  // namespace

namespace {

template <class PlansT>
const PlansT* PlansFor(unsigned N) {
    static std::mutex lock;
    static std::map<unsigned, std::unique_ptr<PlansT>> plans;
    std::lock_guard<std::mutex> guard(lock);
    auto found = plans.find(N);
    if (found != plans.end())
        return found->second.get();
    // Measuring overwrites the arrays: plan on scratch buffers.
    FftwBuffer real(N + 2);
    FftwBuffer complex(N + 2);
    if (!real.p || !complex.p)
        return nullptr;
    auto made = std::make_unique<PlansT>();
    const int n = static_cast<int>(N);
    made->forward = fftwf_plan_dft_r2c_1d(n, real.p, reinterpret_cast<fftwf_complex*>(complex.p), PlannerFlags(N));
    made->inverse = fftwf_plan_dft_c2r_1d(n, reinterpret_cast<fftwf_complex*>(complex.p), real.p, PlannerFlags(N));
    if (!made->forward || !made->inverse)
        return nullptr;
    return plans.emplace(N, std::move(made)).first->second.get();
}

// Plans run on memory aligned like the planner's buffers.
bool FftAligned(const float* p) { return fftwf_alignment_of(const_cast<float*>(p)) == 0; }

// to[k] = from[k] * factor; from and to are the same array or apart.
PLATFORM_KERNEL("avx2", "default") void ScaledCopy(const float* from, float* to, unsigned n, float factor) {
    for (unsigned k = 0; k < n; ++k)
        to[k] = from[k] * factor;
}

}  // namespace

// ---- CIpFft -------------------------------------------------------------------------------------

CIpFft::CIpFft() = default;

CIpFft::CIpFft(const CIpFft& other) { CopySettingsFrom(other); }

CIpFft& CIpFft::operator=(const CIpFft& other) {
    if (this != &other) {
        FreeBuffers();
        CopySettingsFrom(other);
    }
    return *this;
}

CIpFft::~CIpFft() { FreeBuffers(); }

void CIpFft::CopySettingsFrom(const CIpFft& other) {
    m_type = other.m_type;
    m_logRef = other.m_logRef;
    m_logOffset = other.m_logOffset;
    m_gauge = other.m_gauge;
    m_resolution = other.m_resolution;
    m_window = other.m_window;
}

void CIpFft::FreeBuffers() {
    fftwf_free(m_ccs);
    fftwf_free(m_work);
    m_ccs = nullptr;
    m_work = nullptr;
    m_plans = nullptr;
    m_len = 0;
    m_order = 0;
}

void CIpFft::SetFftResolution(FftResolution resolution) {
    m_resolution = resolution;
    m_window.SetResolution(resolution);
}

void CIpFft::SetLogRef(float reference) {
    m_logRef = reference;
    m_logOffset = -20.0f * std::log10(reference);
}

void CIpFft::CopySettings(const CIpFft& other) {
    SetFftType(other.GetFftType());
    SetLogRef(other.GetLogRef());
    SetWindowType(other.GetWindowType());
    SetWindowNorm(other.GetWindowNorm());
    SetFftResolution(other.GetFftResolution());
}

bool CIpFft::CheckOrAdjustForTsLen(unsigned N) {
    if (N == m_len && m_plans)
        return true;
    FreeBuffers();
    if (N < 2)
        return false;
    m_ccs = fftwf_alloc_real(N + 2);
    m_work = fftwf_alloc_real(N);
    m_plans = m_ccs && m_work ? PlansFor<Plans>(N) : nullptr;
    if (!m_plans) {
        FreeBuffers();
        return false;
    }
    m_len = N;
    for (unsigned rest = N; rest > 1; rest /= 2)
        ++m_order;
    return true;
}

bool CIpFft::RealFwd(const float* in, float* out, unsigned n) {
    if (!in || !out)
        return false;
    const unsigned N = n * static_cast<unsigned>(m_resolution);
    if (N < 2 || !m_window.CheckOrAdjustForWindowLen(n) || !CheckOrAdjustForTsLen(N))
        return false;

    m_gauge = 1.0f;
    float scale = 1.0f;
    const float halfRoot = 0.70710678f;
    const bool rms = m_window.GetWindowNorm() == CIpWindow::NormRms;
    if (rms)
        scale = halfRoot;
    else
        m_gauge = halfRoot;
    if (m_window.GetWindowType() != CIpWindow::WindowNone) {
        if (rms)
            scale *= m_window.RmsWinGaugeFac();
        else
            m_gauge *= m_window.RmsWinGaugeFac();
    }
    // The division by N (and the calibration) rides on the windowing pass; a block that needs
    // no window is transformed where it stands and its spectrum scaled instead.
    const float factor = scale / static_cast<float>(N);
    const bool plain = m_window.GetWindowType() == CIpWindow::WindowNone && m_resolution == FftRes1;
    const bool apart = in + n <= out || out + N + 2 <= in;
    const bool inPlace = plain && apart && FftAligned(in);
    const float* x = inPlace ? in : m_window.ApplyScaledWindow(in, n, factor);
    const float outScale = inPlace ? factor : 1.0f;

    const bool direct = m_type == FftCcs && FftAligned(out);
    float* ccs = direct ? out : m_ccs;
    fftwf_execute_dft_r2c(m_plans->forward, const_cast<float*>(x), reinterpret_cast<fftwf_complex*>(ccs));
    // An odd length has no Nyquist value: its place reads 0.
    if (N % 2)
        ccs[N + 1] = 0.0f;

    const unsigned h = N / 2;
    switch (m_type) {
    case FftCcs:
        // The scaling rides on the copy out of the work buffer, or scales a spectrum made in
        // place where it stands: one loop either way.
        if (outScale != 1.0f)
            ScaledCopy(ccs, out, N + 2, outScale);
        else if (!direct)
            std::copy(ccs, ccs + N + 2, out);
        break;
    case FftMagnitude: {
        out[0] = outScale * std::sqrt(ccs[0] * ccs[0] + ccs[1] * ccs[1]);
        const float twice = 2.0f * outScale;
        for (unsigned k = 1; k < h; ++k)
            out[k] = twice * std::sqrt(ccs[2 * k] * ccs[2 * k] + ccs[2 * k + 1] * ccs[2 * k + 1]);
        break;
    }
    case FftPower:
    case FftPowerDb: {
        const float square = outScale * outScale;
        out[0] = square * (ccs[0] * ccs[0] + ccs[1] * ccs[1]);
        const float four = 4.0f * square;
        for (unsigned k = 1; k < h; ++k)
            out[k] = four * (ccs[2 * k] * ccs[2 * k] + ccs[2 * k + 1] * ccs[2 * k + 1]);
        if (m_type == FftPowerDb)
            for (unsigned k = 0; k < h; ++k)
                out[k] = 10.0f * std::log10(out[k] + 1e-20f) + m_logOffset;
        break;
    }
    }
    return true;
}

bool CIpFft::RealInvCCS(const float* in, float* out, unsigned n) {
    if (!in || !out || m_resolution != FftRes1 || !CheckOrAdjustForTsLen(n))
        return false;
    // The inverse plan overwrites its input.
    std::copy(in, in + n + 2, m_ccs);
    const bool direct = FftAligned(out);
    float* samples = direct ? out : m_work;
    fftwf_execute_dft_c2r(m_plans->inverse, reinterpret_cast<fftwf_complex*>(m_ccs), samples);
    if (!direct)
        std::copy(samples, samples + n, out);
    return true;
}
