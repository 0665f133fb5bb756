/*
 * Checks CIpWindow, kaiser and CIpFft against stored reference values and against signals whose
 * spectra can be worked out by hand. Small helpers build a sine, read a window's table back and
 * compare arrays within an absolute tolerance. The FFT results rest on the scaling of the window
 * table, which averages about the zero-padding factor, so a padded block keeps its line
 * amplitudes. The FFT tests configure an object, call RealFwd or RealInvCCS and then look at the
 * output and the gauge factor. The later ones cover memory alignment, copied settings and several
 * threads.
 */
#include "filters/IpFft.h"

#include "../../numeric/tests/Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Used to turn a relative error into the absolute tolerance ExpectNear takes. An empty or all-zero
// vector gives 0, which would demand exact equality.
double MaxAbs(const std::vector<float>& v) {
    double m = 0;
    for (float x : v)
        m = std::max(m, std::fabs(static_cast<double>(x)));
    return m;
}

void ExpectNear(const std::vector<float>& expected, const float* actual, size_t n, double tol,
                const std::string& what) {
    // Guards the indexing below. A fatal assertion returns only from this helper, so the calling
    // test carries on with its next check.
    ASSERT_GE(expected.size(), n) << what;
    for (size_t i = 0; i < n; ++i)
        ASSERT_NEAR(actual[i], expected[i], tol) << what << " at " << i;
}

std::vector<float> Sine(unsigned n, double amplitude, double bin) {
    std::vector<float> x(n);
    for (unsigned i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2 * kPi * bin * i / n));
    return x;
}

// A window object that shows its table through ApplyWindow of ones.
std::vector<float> Table(CIpWindow& window, unsigned n) {
    std::vector<float> ones(n, 1.0f);
    // The result is copied into a vector of its own before ones is destroyed, so callers never
    // hold a pointer into the window or into the input. Only the first n values are taken, without
    // any padding.
    const float* table = window.ApplyWindow(ones.data(), n);
    return std::vector<float>(table, table + n);
}

}  // namespace

TEST(IpWindow, TablesAndGaugeFactorsMatchNumpyAfterNormalisation) {
    for (const ReferenceCase& c : ReferenceCases("window")) {
        CIpWindow window;
        // The reference data stores the enum's numeric value, so renumbering WindowType would pair
        // tables with the wrong window.
        window.SetWindowType(static_cast<CIpWindow::WindowType>(c.count("type")));
        window.SetResolution(static_cast<int>(c.count("res")));
        const unsigned n = c.count("n");
        const std::vector<float> expected = c.floats("table");
        const std::vector<float> table = Table(window, n);
        ExpectNear(expected, table.data(), n, 2e-5 * MaxAbs(expected), "window " + c.label);
        EXPECT_NEAR(window.GetRmsWinGaugeFac(), c.number("gauge"), 1e-5) << c.label;
        // The zero padding behind the windowed block.
        std::vector<float> ones(n, 1.0f);
        // Table drops the padding, so the window is applied again to reach it. For n = 64 and a
        // resolution of 4, indices 64 to 255 must be zero; with a resolution of 1 the loop has
        // nothing to check.
        const float* padded = window.ApplyWindow(ones.data(), n);
        for (unsigned i = n; i < n * c.count("res"); ++i)
            ASSERT_EQ(padded[i], 0.0f) << c.label;
    }
}

// A Hann window has a mean of 0.5 and a mean square of 0.375, and 0.5 / sqrt(0.375) is 0.8165.
// Table is called only to have the window applied; its result is dropped.
TEST(IpWindow, HannGaugeFactorIsTheEnergyCorrection) {
    CIpWindow window;
    window.SetWindowType(CIpWindow::WindowHann);
    Table(window, 256);
    // About 1/sqrt(1.5); the symmetric table of 256 points is a little below it.
    EXPECT_NEAR(window.RmsWinGaugeFac(), 0.8165, 2e-3);
}

// Neither type nor resolution is set, so this also pins the defaults: rectangular and no padding.
// The comparison is exact, as a weight of 1 must not alter a sample.
TEST(IpWindow, RectangularWindowWithResolutionOneCopiesExactly) {
    CIpWindow window;
    const std::vector<float> x = Sine(64, 3.0, 5.3);
    const float* out = window.ApplyWindow(x.data(), 64);
    EXPECT_TRUE(std::equal(x.begin(), x.end(), out));
    EXPECT_EQ(window.GetRmsWinGaugeFac(), 1.0f);
}

TEST(IpWindow, TypeChangeRebuildsTheTableNormChangeDoesNot) {
    CIpWindow window;
    window.SetWindowType(CIpWindow::WindowHamming);
    const std::vector<float> hamming = Table(window, 32);
    // The norm must leave the weights alone and act elsewhere, so the second table has to equal
    // the first exactly.
    window.SetWindowNorm(CIpWindow::NormRms);
    EXPECT_EQ(Table(window, 32), hamming);
    window.SetWindowType(CIpWindow::WindowBlackman);
    const std::vector<float> blackman = Table(window, 32);
    EXPECT_NE(blackman, hamming);
    // The first Blackman weight is 0.42 - 0.5 + 0.08, which is zero only up to rounding, hence a
    // tolerance instead of equality.
    EXPECT_NEAR(blackman[0], 0.0f, 1e-6f);
}

TEST(IpWindow, CopyTakesTheSettingsAndBuildsItsOwnTable) {
    CIpWindow window;
    window.SetWindowType(CIpWindow::WindowKaiser);
    window.SetWindowNorm(CIpWindow::NormRms);
    window.SetResolution(2);
    const std::vector<float> table = Table(window, 40);
    CIpWindow copy(window);
    EXPECT_EQ(copy.GetWindowType(), CIpWindow::WindowKaiser);
    EXPECT_EQ(copy.GetWindowNorm(), CIpWindow::NormRms);
    EXPECT_EQ(Table(copy, 40), table);
}

// Windows too short to have a shape are still finite: one point is the padding factor, and a
// table without weight in its first half is normalised over its whole length.
TEST(IpWindow, ShortWindowsStayFinite) {
    // Apart from Bartlett, the expected tables average 2, the resolution set below. Hann of 3
    // points is 0, 1, 0 with a mean of 1/3, so the middle weight is scaled to 6. Bartlett of 2
    // points has no weight at all and must stay zero instead of turning into a division by zero.
    struct Case {
        CIpWindow::WindowType type;
        unsigned n;
        std::vector<float> table;
    } cases[] = {
        {CIpWindow::WindowHann, 1, {2.0f}},
        {CIpWindow::WindowKaiser, 1, {2.0f}},
        {CIpWindow::WindowHann, 3, {0.0f, 6.0f, 0.0f}},
        {CIpWindow::WindowBartlett, 2, {0.0f, 0.0f}},
        {CIpWindow::WindowHamming, 2, {2.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        CIpWindow window;
        window.SetWindowType(c.type);
        window.SetResolution(2);
        const std::vector<float> table = Table(window, c.n);
        for (unsigned i = 0; i < c.n; ++i)
            EXPECT_NEAR(table[i], c.table[i], 1e-5f) << c.type << " n=" << c.n << " at " << i;
        EXPECT_TRUE(std::isfinite(window.GetRmsWinGaugeFac())) << c.type << " n=" << c.n;
    }
}

TEST(Kaiser, MatchesNumpyNormalisedToMeanOne) {
    for (const ReferenceCase& c : ReferenceCases("kaiser")) {
        const unsigned n = c.count("n");
        // Kaiser weights are positive, so an entry that kaiser leaves unwritten keeps -1 and fails
        // the comparison.
        std::vector<float> w(n, -1.0f);
        const float ret = kaiser(w.data(), n, static_cast<float>(c.number("att")));
        ExpectNear(c.floats("w"), w.data(), n, 5e-5, "kaiser " + c.label);
        EXPECT_NEAR(ret, c.number("ret"), 5e-5) << c.label;
    }
}

// By Kaiser's usual rule the shape parameter is 0 below 21 dB of attenuation, so 20 gives equal
// weights. A single point has no width n - 1 to divide by and must still come out as 1.
TEST(Kaiser, LowAttenuationIsRectangularAndOnePointIsOne) {
    std::vector<float> w(9, 0.0f);
    EXPECT_FLOAT_EQ(kaiser(w.data(), 9, 20.0f), 1.0f);
    for (float v : w)
        EXPECT_FLOAT_EQ(v, 1.0f);
    float single = 0.0f;
    EXPECT_EQ(kaiser(&single, 1, 160.0f), 1.0f);
    EXPECT_EQ(single, 1.0f);
}

TEST(IpFft, ForwardTransformsMatchNumpyForEveryWindowNormResolutionAndType) {
    for (const ReferenceCase& c : ReferenceCases("fft")) {
        const std::vector<float> x = c.floats("x");
        const unsigned n = static_cast<unsigned>(x.size());
        // Transform length after zero padding; the line count and the buffer size below follow
        // from it, not from n.
        const unsigned N = n * c.count("res");
        for (int type = CIpFft::FftMagnitude; type <= CIpFft::FftCcs; ++type) {
            // Indexed by the enum value, so the names must stay in the order of FftType, which has
            // to start at 0 and run without gaps. A case without one of the fields skips that
            // output type.
            static const char* const fields[] = {"mag", "pow", "db", "ccs"};
            if (!c.has(fields[type]))
                continue;
            CIpFft fft;
            fft.SetWindowType(static_cast<CIpWindow::WindowType>(c.count("type")));
            fft.SetWindowNorm(static_cast<CIpWindow::WindowNorm>(c.count("norm")));
            fft.SetFftResolution(static_cast<CIpFft::FftResolution>(c.count("res")));
            fft.SetFftType(static_cast<CIpFft::FftType>(type));
            fft.SetLogRef(static_cast<float>(c.number("logref")));
            // Sized for the largest output: FftCcs writes N / 2 + 1 complex values, which is N + 2
            // floats, while the other types give N / 2 lines. The fill value makes lines that were
            // not written stand out.
            std::vector<float> out(N + 2, -999.0f);
            ASSERT_TRUE(fft.RealFwd(x.data(), out.data(), n)) << c.label;
            const std::vector<float> expected = c.floats(fields[type]);
            const std::string what = c.label + " " + fields[type];
            if (type == CIpFft::FftPowerDb) {
                // Compared where the power is well above single-precision noise.
                const std::vector<float> power = c.floats("pow");
                const double top = MaxAbs(power);
                for (unsigned k = 0; k < N / 2; ++k) {
                    // A power ratio of 1e-5 is 50 dB below the strongest line. Under that, a tiny
                    // absolute error becomes a large one in dB.
                    if (power[k] > 1e-5 * top) {
                        ASSERT_NEAR(out[k], expected[k], 2e-3) << what << " at " << k;
                    }
                }
            } else {
                // The tolerance scales with the largest expected value; the added 1e-7 keeps it
                // above zero for a spectrum of zeros.
                ExpectNear(expected, out.data(), expected.size(), 3e-6 * MaxAbs(expected) + 1e-7, what);
            }
            EXPECT_NEAR(fft.GetGaugeFactor(), c.number("gauge"), 1e-5) << what;
        }
    }
}

TEST(IpFft, SineOnBinEightReadsItsAmplitudeOrItsRmsValue) {
    const std::vector<float> x = Sine(256, 1.0, 8.0);
    CIpFft fft;
    fft.SetWindowType(CIpWindow::WindowHann);
    std::vector<float> out(128);
    ASSERT_TRUE(fft.RealFwd(x.data(), out.data(), 256));
    EXPECT_NEAR(out[8], 1.0f, 1e-4f);
    // With the peak norm the line reads the amplitude 1, and the gauge factor, 0.7071 * 0.8165 =
    // 0.577, converts it to the window-corrected rms reading. With NormRms the output already
    // holds 0.577, so the factor becomes 1.
    EXPECT_NEAR(fft.GetGaugeFactor(), 0.7071 * 0.8165, 2e-3);

    fft.SetWindowNorm(CIpWindow::NormRms);
    ASSERT_TRUE(fft.RealFwd(x.data(), out.data(), 256));
    EXPECT_NEAR(out[8], 0.7071 * 0.8165, 2e-3);
    EXPECT_EQ(fft.GetGaugeFactor(), 1.0f);
}

TEST(IpFft, ZeroPaddingGivesMoreLinesOfTheSameAmplitude) {
    const std::vector<float> x = Sine(256, 2.0, 8.0);
    CIpFft fft;
    fft.SetWindowType(CIpWindow::WindowHann);
    fft.SetFftResolution(CIpFft::FftRes4);
    std::vector<float> out(512, -1.0f);
    ASSERT_TRUE(fft.RealFwd(x.data(), out.data(), 256));
    EXPECT_NEAR(out[32], 2.0f, 2e-4f);
    EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), 32);
}

TEST(IpFft, DcBlockAndSilentBlock) {
    CIpFft fft;
    std::vector<float> ones(64, 1.0f), out(32);
    ASSERT_TRUE(fft.RealFwd(ones.data(), out.data(), 64));
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    for (unsigned k = 1; k < 32; ++k)
        EXPECT_NEAR(out[k], 0.0f, 1e-6f);

    std::vector<float> zeros(64, 0.0f);
    fft.SetFftType(CIpFft::FftPowerDb);
    fft.SetLogRef(2e-5f);
    ASSERT_TRUE(fft.RealFwd(zeros.data(), out.data(), 64));
    // The logarithm of zero power is cut off at -200 dB before the reference is applied. For 2e-5
    // the offset is about 93.98, so silence reads about -106.02.
    const float offset = static_cast<float>(-20.0 * std::log10(2e-5));
    for (float v : out)
        EXPECT_NEAR(v, -200.0f + offset, 1e-3f);
}

TEST(IpFft, InverseOfTheForwardCcsGivesTheBlockBack) {
    const std::vector<float> x = Sine(128, 1.5, 3.7);
    CIpFft fft;
    fft.SetFftType(CIpFft::FftCcs);
    // 128 real samples give 65 complex values, hence 130 floats. RealInvCCS takes the real length
    // 128, not the size of the spectrum, and needs no scaling by the caller.
    std::vector<float> ccs(130), back(128);
    ASSERT_TRUE(fft.RealFwd(x.data(), ccs.data(), 128));
    ASSERT_TRUE(fft.RealInvCCS(ccs.data(), back.data(), 128));
    for (unsigned i = 0; i < 128; ++i)
        ASSERT_NEAR(back[i], x[i], 2e-6f) << i;
    // Into memory that is not aligned like the planner's, and the input is left as it was.
    const std::vector<float> ccsBefore = ccs;
    std::vector<float> shifted(129);
    ASSERT_TRUE(fft.RealInvCCS(ccs.data(), shifted.data() + 1, 128));
    EXPECT_EQ(ccs, ccsBefore);
    for (unsigned i = 0; i < 128; ++i)
        ASSERT_NEAR(shifted[i + 1], x[i], 2e-6f) << i;
}

TEST(IpFft, RefusesInverseWithZeroPaddingAndTransformsOfFewerThanTwoSamples) {
    CIpFft fft;
    fft.SetFftResolution(CIpFft::FftRes2);
    // The fill value 7 proves that a refused call leaves the output untouched.
    std::vector<float> in(66, 1.0f), out(64, 7.0f);
    EXPECT_FALSE(fft.RealInvCCS(in.data(), out.data(), 64));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 7.0f; }));

    CIpFft plain;
    float one = 1.0f, result[4] = {7, 7, 7, 7};
    EXPECT_FALSE(plain.RealFwd(&one, result, 1));
    EXPECT_FALSE(plain.RealFwd(&one, result, 0));
    EXPECT_FALSE(plain.RealInvCCS(result, result, 1));
    EXPECT_EQ(result[0], 7.0f);
}

TEST(IpFft, CcsOutputIntoUnalignedMemoryEqualsAlignedOutput) {
    const std::vector<float> x = Sine(64, 1.0, 2.5);
    CIpFft fft;
    fft.SetFftType(CIpFft::FftCcs);
    fft.SetWindowType(CIpWindow::WindowBlackman);
    std::vector<float> aligned(66), unaligned(67);
    ASSERT_TRUE(fft.RealFwd(x.data(), aligned.data(), 64));
    ASSERT_TRUE(fft.RealFwd(x.data(), unaligned.data() + 1, 64));
    // Exact equality: the destination's alignment may change how the result gets there, but not
    // its values.
    EXPECT_TRUE(std::equal(aligned.begin(), aligned.end(), unaligned.begin() + 1));
}

// An unwindowed block is transformed where it stands when its memory suits the plan, else
// from a copy; both give the same spectrum.
TEST(IpFft, UnwindowedBlocksGiveTheSameSpectrumFromAnyMemory) {
    // A sine of 7.3 periods leaks over the whole spectrum, so the dB comparison below meets no
    // line that consists of rounding noise alone.
    const std::vector<float> x = Sine(256, 1.0, 7.3);
    std::vector<float> shifted(257);
    std::copy(x.begin(), x.end(), shifted.begin() + 1);
    for (int norm = CIpWindow::NormPeak; norm <= CIpWindow::NormRms; ++norm)
        for (int type = CIpFft::FftMagnitude; type <= CIpFft::FftCcs; ++type) {
            CIpFft fft;
            fft.SetFftType(static_cast<CIpFft::FftType>(type));
            fft.SetWindowNorm(static_cast<CIpWindow::WindowNorm>(norm));
            std::vector<float> a(258), b(258);
            ASSERT_TRUE(fft.RealFwd(x.data(), a.data(), 256));
            ASSERT_TRUE(fft.RealFwd(shifted.data() + 1, b.data(), 256));
            const double tol = type == CIpFft::FftPowerDb ? 1e-3 : 1e-6;
            for (unsigned k = 0; k < (type == CIpFft::FftCcs ? 258u : 128u); ++k)
                ASSERT_NEAR(a[k], b[k], tol) << "type " << type << " norm " << norm << " at " << k;
        }
}

TEST(IpFft, CopiesTakeTheSettingsAndTransformAlike) {
    CIpFft fft;
    fft.SetFftType(CIpFft::FftPowerDb);
    fft.SetWindowType(CIpWindow::WindowHamming);
    fft.SetWindowNorm(CIpWindow::NormRms);
    fft.SetFftResolution(CIpFft::FftRes2);
    fft.SetLogRef(3.0f);
    const std::vector<float> x = Sine(32, 1.0, 4.0);
    std::vector<float> a(32), b(32), c(32);
    ASSERT_TRUE(fft.RealFwd(x.data(), a.data(), 32));
    // The copy is taken from an object that has already transformed, while settings starts from a
    // default-built one. Both must reproduce the first output bit for bit.
    CIpFft copy(fft);
    ASSERT_TRUE(copy.RealFwd(x.data(), b.data(), 32));
    CIpFft settings;
    settings.CopySettings(fft);
    ASSERT_TRUE(settings.RealFwd(x.data(), c.data(), 32));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(settings.GetLogRef(), 3.0f);
}

// Plans are made under one lock and shared: objects on several threads, each making plans for
// lengths of its own and of the others, give what one thread alone gives.
TEST(IpFft, ObjectsOnSeveralThreadsTransformAlike) {
    const unsigned lengths[] = {96, 128, 320, 512, 1000, 2048};
    std::vector<std::vector<float>> expected;
    for (unsigned n : lengths) {
        CIpFft fft;
        fft.SetWindowType(CIpWindow::WindowHann);
        std::vector<float> out(n / 2);
        const std::vector<float> x = Sine(n, 1.0, 5.0);
        EXPECT_TRUE(fft.RealFwd(x.data(), out.data(), n));
        expected.push_back(out);
    }
    // One slot per thread, so no lock is needed: each thread writes only its own element, and the
    // vector is read after all have joined.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t i = 0; i < std::size(lengths); ++i) {
                    // The offset t starts each thread on a different length, so the same plans are
                    // asked for in different orders.
                    const unsigned n = lengths[(i + t) % std::size(lengths)];
                    CIpFft fft;
                    fft.SetWindowType(CIpWindow::WindowHann);
                    // A length of this thread alone, planned while the others transform.
                    std::vector<float> own(2 * (700 + 10 * t + round)), ownOut(own.size() / 2);
                    // Thread 0 uses 1400, 1402 and 1404 samples, thread 1 uses 1420 to 1424, and
                    // so on, so no two threads share such a length. The block is silent and its
                    // result is ignored; only the planning matters.
                    fft.RealFwd(own.data(), ownOut.data(), static_cast<unsigned>(own.size()));
                    std::vector<float> out(n / 2);
                    const std::vector<float> x = Sine(n, 1.0, 5.0);
                    if (!fft.RealFwd(x.data(), out.data(), n) || out != expected[(i + t) % std::size(lengths)])
                        ++mismatches[t];
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
