// Downsampling through the prototype low-pass, the block reducers, and curve resampling.

#include "Sibrant/DownsamplingFilter.h"
#include "Sibrant/ResampleTool.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <complex>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

namespace {

double const kPi = 3.14159265358979323846;

// Response of the prototype in dB relative to its DC gain, at f cycles per table step.
double ResponseDb(double f) {
    // The sum is the Fourier transform of the table at a single frequency, taken term by term:
    // std::polar gives the unit phasor for step n. Dividing by the plain sum of the coefficients
    // makes f = 0 come out at 0 dB.
    float const* c = CDownsamplingFilter::Prototype();
    std::complex<double> sum = 0.0;
    double dc = 0.0;
    for (unsigned n = 0; n < CDownsamplingFilter::kPrototypeLength; ++n) {
        sum += static_cast<double>(c[n]) * std::polar(1.0, -2.0 * kPi * f * n);
        dc += c[n];
    }
    return 20.0 * std::log10(std::abs(sum) / dc);
}

// Holds the parsed reference text: coefficients by table index, response in dB by frequency, and
// the extremes of the pass and stop bands.
struct PrototypeReference {
    std::map<unsigned, double> coefficients;
    std::map<double, double> response;
    double passMin = 0.0;
    double passMax = 0.0;
    double stopMax = 0.0;
};

PrototypeReference ReadPrototypeReference() {
    PrototypeReference ref;
    std::vector<uint8_t> const bytes = sibranttest::Golden("prototype_reference.txt");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string kind;
    // Every record starts with a word naming its kind. An unknown word is passed over, and the
    // loop ends when no word is left.
    while (in >> kind) {
        if (kind == "coef") {
            // The index has to be read before it picks the map entry; since C++17 the left operand
            // of >> is evaluated before the right one.
            unsigned i = 0;
            in >> i >> ref.coefficients[i];
        } else if (kind == "resp") {
            double f = 0.0;
            in >> f >> ref.response[f];
        } else if (kind == "passband")
            in >> ref.passMin >> ref.passMax;
        else if (kind == "stopband")
            in >> ref.stopMax;
    }
    return ref;
}

}  // namespace

TEST(CDownsamplingFilter, PrototypeAgreesWithScipyAndMeetsItsMask) {
    PrototypeReference const ref = ReadPrototypeReference();
    // With an empty reference the loops below would run zero times and pass.
    ASSERT_FALSE(ref.coefficients.empty());
    float const* c = CDownsamplingFilter::Prototype();
    for (auto const& [i, value] : ref.coefficients)
        EXPECT_NEAR(c[i], value, 1e-7 + 1e-5 * std::fabs(value)) << "coefficient " << i;
    // Deep in the stop band the terms nearly cancel, so small rounding differences in the
    // coefficients grow large in dB. Below -60 dB the tolerance is therefore 3 dB instead of 0.01
    // dB.
    for (auto const& [f, db] : ref.response)
        EXPECT_NEAR(ResponseDb(f), db, db > -60.0 ? 0.01 : 3.0) << f << " cycles per step";

    // The mask: flat to 0.2 dB up to 0.0015, -2.5 dB at 0.002 and -34 dB at 0.0025 (each to the
    // last digit given), below -87 dB from 0.003 on.
    EXPECT_GT(ref.passMin, -0.2);
    EXPECT_LT(ref.passMax, 0.2);
    for (double f = 0.0; f <= 0.0015; f += 0.00005)
        EXPECT_NEAR(ResponseDb(f), 0.0, 0.2) << f;
    EXPECT_NEAR(ResponseDb(0.002), -2.5, 0.05);
    EXPECT_NEAR(ResponseDb(0.0025), -34.0, 0.5);
    EXPECT_LT(ref.stopMax, -87.0);
    // About 2100 frequencies are tried, with an ASSERT so that a wrong table stops at the first
    // one instead of reporting them all.
    for (double f = 0.003; f < 0.5; f += 0.000237)
        ASSERT_LT(ResponseDb(f), -87.0) << f;

    double sum = 0.0;
    for (unsigned i = 0; i < 4440; ++i)
        sum += c[i];
    EXPECT_NEAR(sum, 20.4906, 5e-5);
    // Zeros pad the table, three in front and 19 behind (4421 to 4439). The rest runs from 3 to
    // 4420 and mirrors about its middle: entry 3 pairs with 4420, and 2211 with 2212.
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(c[i], 0.0f);
    for (unsigned i = 4421; i < 4440; ++i)
        EXPECT_EQ(c[i], 0.0f);
    for (unsigned i = 3; i < 4421; ++i)
        ASSERT_EQ(c[i], c[4423 - i]) << i;  // symmetric about 2211.5
    EXPECT_NEAR(c[2211], 0.0863844, 5e-8);
    // The peak is shared by 2211 and 2212, so the values are compared and not the positions.
    EXPECT_EQ(*std::max_element(c, c + CDownsamplingFilter::kPrototypeLength), c[2211]);
    CDownsamplingFilter filter;
    // The norm is the coefficient sum over the table length: 20.4906 / 4440 = 0.004615.
    EXPECT_NEAR(filter.Norm(), 0.00461500, 5e-9);
}

namespace {

// A block of `count` samples of a function, with `history` samples before and after it.
struct Padded {
    // The block lies in the middle of data, so a filter given block() may read up to `history`
    // samples before its start and after its end.
    std::vector<float> data;
    unsigned history;
    float const* block() const { return data.data() + history; }
};

template <class F>
Padded Make(unsigned count, unsigned history, F f) {
    // The function gets positions relative to the block, negative in the samples before it: with a
    // history of 200 the first call is f(-200). Subtracting in double keeps the unsigned types
    // from wrapping around.
    Padded p{std::vector<float>(count + 2 * history), history};
    for (size_t i = 0; i < p.data.size(); ++i)
        p.data[i] = f(static_cast<double>(i) - history);
    return p;
}

}  // namespace

TEST(CDownsamplingFilter, FilteredReductionKeepsDcAndRejectsAliases) {
    CDownsamplingFilter filter;
    EXPECT_EQ(filter.FilterLen(), 4440u);
    // A downscale of 4 shortens the filter to a quarter, 4440 / 4 = 1110, and the largest allowed
    // ratio is then 50.
    filter.SetDownscale(4);
    EXPECT_EQ(filter.DownscaleFactor(), 4u);
    EXPECT_FLOAT_EQ(filter.MaxRatio(), 50.0f);
    EXPECT_EQ(filter.FilterLen(), 1110u);

    // The ones continue outside the block, so even the first and the last output see a constant
    // signal and must reach the full gain.
    Padded const ones = Make(1000, 200, [](double) { return 1.0f; });
    std::vector<float> out(200, -1.0f);
    // Both forms must give the same result; the one with the Cpp suffix takes no output stride.
    for (bool cpp : {false, true}) {
        SCOPED_TRACE(cpp);
        float carry = 0.0f;
        unsigned const k = cpp ? filter.DownsamplingCpp(out.data(), ones.block(), 1000, 10.0f, carry, 2.0f)
                               : filter.Downsampling(out.data(), 1, ones.block(), 1000, 10.0f, carry, 2.0f);
        // 1000 inputs at ratio 10 give 100 outputs with nothing left over, hence the carry of 0.
        // The gain of 2 turns the ones into 2.
        EXPECT_EQ(k, 100u);
        EXPECT_EQ(carry, 0.0f);
        for (unsigned i = 0; i < k; ++i)
            ASSERT_NEAR(out[i], 2.0f, 2e-3) << i;
    }

    // At ratio 10: 0.1 of the output rate passes, 0.7 of it is removed.
    struct Case {
        double cyclesPerInput;
        float lo;
        float hi;
    } const cases[] = {{0.01, 0.98f, 1.01f}, {0.07, 0.0f, 1e-4f}};
    // At ratio 10 a sine of 0.01 cycles per input has 0.1 cycles per output and passes. One of
    // 0.07 would have 0.7, above half the output rate, and would fold back to 0.3 if it were not
    // removed.
    for (Case const& c : cases) {
        Padded const sine =
            Make(4000, 200, [&](double i) { return static_cast<float>(std::sin(2 * kPi * c.cyclesPerInput * i)); });
        std::vector<float> strided(800, 0.0f);
        // A carry that is not zero must survive: 4000 inputs are exactly 400 intervals, so the
        // fraction at the end equals the one at the start.
        float carry = 0.3f;
        unsigned const k = filter.Downsampling(strided.data(), 2, sine.block(), 4000, 10.0f, carry, 1.0f);
        EXPECT_EQ(k, 400u);
        EXPECT_NEAR(carry, 0.3f, 1e-4);
        float peak = 0.0f;
        for (unsigned i = 0; i < k; ++i)
            peak = std::max(peak, std::fabs(strided[2 * i]));
        EXPECT_GE(peak, c.lo) << c.cyclesPerInput;
        EXPECT_LE(peak, c.hi) << c.cyclesPerInput;
    }

    float carry = 0.0f;
    // Zero, negative, above the limit of 50, huge and NaN: each ratio is refused with 0 outputs,
    // and the carry stays as it was.
    for (float bad : {0.0f, -2.0f, 300.0f, 1e30f, std::nanf("")})
        EXPECT_EQ(filter.Downsampling(out.data(), 1, ones.block(), 1000, bad, carry, 1.0f), 0u) << bad;
    EXPECT_EQ(carry, 0.0f);
}

// Each case of filtered_reference.txt (made by make_filtered.py): the reduction in float64 of a
// patterned block, for ratios on either side of the per-phase tables' limit, tap counts that
// divide the prototype and that do not, both forms, carries in and out.
TEST(CDownsamplingFilter, FilteredReductionAgreesWithNumpy) {
    std::vector<uint8_t> const bytes = sibranttest::Golden("filtered_reference.txt");
    std::istringstream file(std::string(bytes.begin(), bytes.end()));
    CDownsamplingFilter const filter;
    // More than half of the 4440 table entries, 2220, so there is input on both sides of the
    // block. The type is signed because the fill loop below starts at a negative n.
    constexpr long kHistory = 2300;
    std::string word;
    unsigned cases = 0;
    while (file >> word) {
        ASSERT_EQ(word, "case");
        float ratio = 0.0f;
        float carry = 0.0f;
        int cpp = 0;
        unsigned count = 0;
        unsigned outputs = 0;
        float carryAfter = 0.0f;
        file >> ratio >> carry >> cpp >> count >> outputs >> carryAfter;
        std::vector<double> expected(outputs);
        for (double& v : expected)
            file >> v;
        // A cut or garbled reference ends the test here, before half-read numbers are compared.
        ASSERT_TRUE(file) << ratio;
        SCOPED_TRACE(testing::Message() << "ratio " << ratio << " form " << cpp);
        ++cases;
        std::vector<float> in(count + 2 * kHistory);
        // The pattern runs through values from -1 to 1. The second + 201 and % 201 are needed
        // because % keeps the sign of a negative operand: n = -1 gives -26, then 175, then 0.75.
        for (long n = -kHistory; n < static_cast<long>(count) + kHistory; ++n)
            in[static_cast<size_t>(n + kHistory)] =
                static_cast<float>(((37 * n + 11) % 201 + 201) % 201 - 100) / 100.0f;
        // Every other output: the gaps keep their values.
        std::vector<float> out(2 * outputs + 2, -7.0f);
        unsigned const k = cpp != 0
                               ? filter.DownsamplingCpp(out.data(), in.data() + kHistory, count, ratio, carry, 1.0f)
                               : filter.Downsampling(out.data(), 2, in.data() + kHistory, count, ratio, carry, 1.0f);
        unsigned const step = cpp != 0 ? 1 : 2;
        ASSERT_EQ(k, outputs);
        EXPECT_FLOAT_EQ(carry, carryAfter);
        for (unsigned i = 0; i < k; ++i)
            ASSERT_NEAR(out[i * step], expected[i], 2e-6) << "output " << i;
        // Only the strided form leaves gaps, so only there can a stray write between two outputs
        // be seen.
        if (step == 2) {
            for (unsigned i = 0; i < k; ++i)
                ASSERT_EQ(out[2 * i + 1], -7.0f) << i;
        }
        // The element just behind the last output must be untouched; the buffer is two elements
        // longer than needed so that it exists.
        EXPECT_EQ(out[k * step], -7.0f);
    }
    // The loop ends quietly when the file does, so the number of cases is checked to notice a
    // shortened reference.
    EXPECT_EQ(cases, 11u);
}

TEST(CDownsamplingFilter, MeanReducerCarriesAcrossBlocks) {
    std::vector<float> in(10);
    for (int i = 0; i < 10; ++i)
        in[i] = static_cast<float>(i);
    std::vector<float> out(8, -1.0f);
    float carry = 0.0f;
    float partial = 0.0f;
    // The intervals end at 2.5, 5, 7.5 and 10, and an input on an end point belongs to the
    // interval it closes. So the means are taken over 0 to 2, 3 to 5, 6 to 7 and 8 to 9.
    ASSERT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMean(out.data(), in.data(), 10, 1, 2.5f, carry, partial, 1.0f, false),
        4u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{1.0f, 4.0f, 6.5f, 8.5f}));
    EXPECT_EQ(carry, 0.0f);

    carry = 0.0f;
    partial = 0.0f;
    // Nine inputs are 3.6 intervals: three outputs, 0.6 carried over, and input 8 waiting in
    // partial. The gain of 2 applies to the outputs but not to the partial value.
    ASSERT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMean(out.data(), 2, in.data(), 9, 1, 2.5f, carry, partial, 2.0f, false),
        3u);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[2], 8.0f);
    EXPECT_EQ(out[4], 13.0f);
    EXPECT_NEAR(carry, 0.6f, 1e-6);
    EXPECT_EQ(partial, 8.0f);
    std::vector<float> const next = {10.0f, 20.0f, 30.0f, 40.0f};
    // The carried 0.6 plus 4 / 2.5 makes 2.2, so two outputs follow. The first joins the waiting 8
    // with 10 and 20, the second is the mean of 30 and 40.
    ASSERT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMean(out.data(), next.data(), 4, 1, 2.5f, carry, partial, 1.0f, false),
        2u);
    EXPECT_FLOAT_EQ(out[0], (8.0f + 10.0f + 20.0f) / 3.0f);
    EXPECT_FLOAT_EQ(out[1], 35.0f);

    // A block too short for an output only collects.
    carry = 0.0f;
    partial = 0.0f;
    EXPECT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMean(out.data(), in.data(), 2, 1, 2.5f, carry, partial, 1.0f, false),
        0u);
    // The partial value is a sum, not a mean: 0 + 1 = 1. The carry counts in intervals, 2 / 2.5 =
    // 0.8.
    EXPECT_EQ(partial, 1.0f);
    EXPECT_NEAR(carry, 0.8f, 1e-6);
    EXPECT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMean(out.data(), in.data(), 0, 1, 2.5f, carry, partial, 1.0f, false),
        0u);
}

TEST(CDownsamplingFilter, MaxSumAndMinMaxReducers) {
    std::vector<float> const in = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
    std::vector<float> out(20, -1.0f);
    float carry = 0.0f;
    float partial = 0.0f;
    // The intervals are those of the mean test: 3 1 4, then 1 5 9, then 2 6, then 5 3.
    ASSERT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMax(out.data(), in.data(), 10, 1, 2.5f, carry, partial, 1.0f, false),
        4u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{4, 9, 6, 5}));

    carry = 0.0f;
    partial = 0.0f;
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingSum(out.data(), in.data(), 10, 1, 2.5f, carry, partial, false,
                                                         1.0f, false),
              4u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{8, 15, 8, 8}));
    carry = 0.0f;
    partial = 0.0f;
    std::vector<float> const levels = {60, 60, 60, 60, 60};
    // With the flag set the inputs are levels in dB and are added as powers: three at 60 dB give
    // 64.77 dB, and the two left for the second interval give 63.01 dB.
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingSum(out.data(), levels.data(), 5, 1, 2.5f, carry, partial, true,
                                                         1.0f, false),
              2u);
    EXPECT_NEAR(out[0], 60.0f + 10.0f * std::log10(3.0f), 1e-4);
    EXPECT_NEAR(out[1], 60.0f + 10.0f * std::log10(2.0f), 1e-4);
    // An interval spanning blocks joins its two parts as powers: the first interval ends on input
    // 5 (its end point included), so it holds 6 inputs at 60 dB; the next one 5.
    std::vector<float> const first = {60, 60, 60}, second = {60, 60, 60, 60, 60, 60, 60};
    carry = 0.0f;
    partial = 0.0f;
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingSum(out.data(), first.data(), 3, 1, 5.0f, carry, partial, true,
                                                         1.0f, false),
              0u);
    // The carry is 0.6 after the first block and reaches 1.2 here: one output, and 0.2 stays. The
    // next block adds 7 / 5 and reaches 1.6, again one output.
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingSum(out.data(), first.data(), 3, 1, 5.0f, carry, partial, true,
                                                         1.0f, false),
              1u);
    EXPECT_NEAR(out[0], 60.0f + 10.0f * std::log10(6.0f), 1e-4);
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingSum(out.data(), second.data(), 7, 1, 5.0f, carry, partial, true,
                                                         1.0f, false),
              1u);
    EXPECT_NEAR(out[0], 60.0f + 10.0f * std::log10(5.0f), 1e-4);

    // Min and max over intervals of 2 * 2.5 inputs, with stride 2 in and out.
    std::vector<float> strided(20, 0.0f);
    // The gaps hold 0, which is below every input, so a wrong input stride would show up as a
    // minimum of 0.
    for (size_t i = 0; i < in.size(); ++i)
        strided[2 * i] = in[i];
    carry = 0.0f;
    float lo = 0.0f;
    float hi = 0.0f;
    // Each interval writes two values, the minimum and then the maximum, so it spans twice the
    // ratio, 5 inputs, and keeps the output rate at 10 / 2.5 = 4.
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingMinMax(out.data(), 2, strided.data(), 10, 2, 2.5f, carry, lo, hi,
                                                            1.0f, false),
              4u);
    EXPECT_EQ(out[0], 1.0f);  // inputs 0 .. 5
    EXPECT_EQ(out[2], 9.0f);
    EXPECT_EQ(out[4], 2.0f);  // inputs 6 .. 9
    EXPECT_EQ(out[6], 6.0f);

    // Ratio 1 copies and scales at the output stride.
    std::fill(out.begin(), out.end(), -1.0f);
    // At ratio 1 no extremes are taken: out[0] is 3 * 2 and out[18], the tenth output, is again 3
    // * 2. The gap at out[1] keeps its -1.
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingMinMax(out.data(), 2, strided.data(), 10, 2, 1.0f, carry, lo, hi,
                                                            2.0f, false),
              10u);
    EXPECT_EQ(out[0], 6.0f);
    EXPECT_EQ(out[18], 6.0f);
    EXPECT_EQ(out[1], -1.0f);

    // Empty blocks and bad ratios leave the partial values alone.
    lo = 3.0f;
    hi = 4.0f;
    partial = 5.0f;
    carry = 0.25f;
    EXPECT_EQ(CDownsamplingFilter::SimpleDownsamplingMinMax(out.data(), strided.data(), 0, 2, 2.5f, carry, lo, hi, 1.0f,
                                                            false),
              0u);
    EXPECT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMax(out.data(), in.data(), 0, 1, 2.5f, carry, partial, 1.0f, false), 0u);
    EXPECT_EQ(CDownsamplingFilter::SimpleDownsamplingSum(out.data(), in.data(), 10, 1, -1.0f, carry, partial, false,
                                                         1.0f, false),
              0u);
    EXPECT_EQ(lo, 3.0f);
    EXPECT_EQ(hi, 4.0f);
    EXPECT_EQ(partial, 5.0f);
    EXPECT_EQ(carry, 0.25f);
}

// An interval that begins in a block too short for an output takes only its own inputs: neither
// the extremes of an interval already written nor the initial zero of a stream.
TEST(CDownsamplingFilter, ExtremesOfShortBlocksStartAfresh) {
    float out[4] = {};
    float carry = 0.0f;
    float partial = 0.0f;
    // The lambda shares carry and partial between its calls, so consecutive calls act as blocks of
    // one stream.
    auto max = [&](std::vector<float> const& in) {
        return CDownsamplingFilter::SimpleDownsamplingMax(out, in.data(), static_cast<unsigned int>(in.size()), 1, 2.0f,
                                                          carry, partial, 1.0f, false);
    };
    // Three inputs at ratio 2 are 1.5 intervals: one output, and a half-filled interval stays
    // open. The single 0 in the next call completes it.
    ASSERT_EQ(max({9, 9, 9}), 1u);
    ASSERT_EQ(max({0}), 1u);
    EXPECT_EQ(out[0], 9.0f) << "the interval begins at the last 9";
    ASSERT_EQ(max({0}), 0u);
    // Together with the 0 before it, this block fills a new interval of zeros only; a 9 here would
    // come from the interval already written.
    ASSERT_EQ(max({0, 0}), 1u);
    EXPECT_EQ(out[0], 0.0f);

    carry = 0.0f;
    partial = 0.0f;
    // With negative inputs, a maximum that started from the initial partial value of 0 would
    // wrongly stay at 0.
    ASSERT_EQ(max({-5}), 0u);
    ASSERT_EQ(max({-5, -5}), 1u);
    EXPECT_EQ(out[0], -5.0f);

    carry = 0.0f;
    float lo = 0.0f;
    float hi = 0.0f;
    std::vector<float> first = {-5}, second = {-7, -5, -6};
    // A pair needs four inputs at this ratio: one comes from the first block and three from the
    // second. The maximum must be -5 and not the 0 that hi started with.
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingMinMax(out, first.data(), 1, 1, 2.0f, carry, lo, hi, 1.0f, false),
              0u);
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingMinMax(out, second.data(), 3, 1, 2.0f, carry, lo, hi, 1.0f, false),
              2u);
    EXPECT_EQ(out[0], -7.0f);
    EXPECT_EQ(out[1], -5.0f);

    // A level sum begun in a short block holds only its inputs: 0 dB is a power of 1, not nothing.
    carry = 0.0f;
    partial = 0.0f;
    std::vector<float> const quiet = {0, 0, 0};
    ASSERT_EQ(
        CDownsamplingFilter::SimpleDownsamplingSum(out, quiet.data(), 3, 1, 5.0f, carry, partial, true, 1.0f, false),
        0u);
    // The partial value of a level sum is itself a level: three powers of 1 are 4.77 dB. The
    // second block makes it six, 7.78 dB.
    EXPECT_NEAR(partial, 10.0f * std::log10(3.0f), 1e-4);
    ASSERT_EQ(
        CDownsamplingFilter::SimpleDownsamplingSum(out, quiet.data(), 3, 1, 5.0f, carry, partial, true, 1.0f, false),
        1u);
    EXPECT_NEAR(out[0], 10.0f * std::log10(6.0f), 1e-4);
}

// A block copied at a ratio up to 1 leaves no interval open: carry and partial values restart;
// an empty block leaves them.
TEST(CDownsamplingFilter, ACopiedBlockRestartsThePartialValues) {
    // The zeros lie in the gaps of input stride 2 and must not appear in the output.
    std::vector<float> const strided = {1, 0, 2, 0, 3, 0, 4, 0};
    std::vector<float> out(8, -1.0f);
    float carry = 0.5f;
    float partial = 5.0f;
    // With no inputs even ratio 1 must not restart anything, so the partial value stays 5.
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingMean(out.data(), 1, strided.data(), 0, 2, 1.0f, carry, partial,
                                                          1.0f, false),
              0u);
    EXPECT_EQ(partial, 5.0f) << "an empty block";
    using Reducer = unsigned (*)(std::vector<float>&, std::vector<float> const&, float&, float&);
    // Lambdas without captures convert to plain function pointers, which gives the three reducers
    // one signature although the sum takes an extra flag.
    Reducer const reducers[] = {
        [](std::vector<float>& o, std::vector<float> const& in, float& c, float& p) {
            return CDownsamplingFilter::SimpleDownsamplingMean(o.data(), 1, in.data(), 4, 2, 1.0f, c, p, 1.0f, false);
        },
        [](std::vector<float>& o, std::vector<float> const& in, float& c, float& p) {
            return CDownsamplingFilter::SimpleDownsamplingMax(o.data(), 1, in.data(), 4, 2, 1.0f, c, p, 1.0f, false);
        },
        [](std::vector<float>& o, std::vector<float> const& in, float& c, float& p) {
            return CDownsamplingFilter::SimpleDownsamplingSum(o.data(), 1, in.data(), 4, 2, 1.0f, c, p, false, 1.0f,
                                                              false);
        },
    };
    for (Reducer reducer : reducers) {
        // Both are set to non-zero again in each round; otherwise the zeros left by one reducer
        // would hide that the next one does not reset them.
        carry = 0.5f;
        partial = 5.0f;
        ASSERT_EQ(reducer(out, strided, carry, partial), 4u);
        EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
        EXPECT_EQ(carry, 0.0f);
        EXPECT_EQ(partial, 0.0f);
    }
    float lo = -5.0f;
    float hi = 5.0f;
    carry = 0.5f;
    std::vector<float> values = strided;
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingMinMax(out.data(), 1, values.data(), 4, 2, 1.0f, carry, lo, hi,
                                                            1.0f, false),
              4u);
    // The minimum and maximum reducer keeps two partial values, and both must restart.
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 0.0f);
}

TEST(CDownsamplingFilter, InterpolationAndCopy) {
    std::vector<float> in = {0, 10, 20, 30};
    std::vector<float> out(16, -1.0f);
    float carry = 0.0f;
    // Ratio 0.5: outputs at input positions 0.5, 1.0, ... 3.0 (hold the last for the end).
    ASSERT_EQ(CDownsamplingFilter::DummDownsampling(out.data(), in.data(), 4, 0.5f, carry, 1.0f, true), 8u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 8), (std::vector<float>{5, 10, 15, 20, 25, 30, 30, 30}));
    carry = 0.0f;
    // With the last flag set, ratio 1 does not copy from input 0: the outputs start at input
    // position 1, so out[0] is 10.
    ASSERT_EQ(CDownsamplingFilter::SimpleDownsamplingMean(out.data(), in.data(), 4, 1, 1.0f, carry, carry, 1.0f, true),
              4u);
    EXPECT_EQ(out[0], 10.0f);
    // The ratio of 3 has no effect here: all four inputs are copied and scaled, 30 * 0.5 = 15.
    ASSERT_EQ(CDownsamplingFilter::KeinDownsampling(out.data(), in.data(), 4, 3.0f, carry, 0.5f), 4u);
    EXPECT_EQ(out[3], 15.0f);

    // A ratio so small that the outputs pass the unsigned range gives none and keeps the carry.
    std::fill(out.begin(), out.end(), -1.0f);
    carry = 0.25f;
    float partial = 0.0f;
    // 4 / 1e-30 outputs would be far more than an unsigned can count. The call has to refuse
    // before it writes, which the untouched buffer below confirms.
    EXPECT_EQ(CDownsamplingFilter::DummDownsampling(out.data(), in.data(), 4, 1e-30f, carry, 1.0f, true), 0u);
    EXPECT_EQ(
        CDownsamplingFilter::SimpleDownsamplingMean(out.data(), in.data(), 4, 1, 1e-30f, carry, partial, 1.0f, true),
        0u);
    EXPECT_EQ(carry, 0.25f);
    EXPECT_EQ(out, std::vector<float>(16, -1.0f));
}

// ---- curve resampling ----

namespace {

// The using declaration makes the base class's Interpol2dy public, so the tests can call it
// directly.
class ResampleProbe : public CResampleTool {
public:
    using CResampleTool::Interpol2dy;
};

}  // namespace

TEST(CResampleTool, StretchingAndShrinkingRules) {
    std::vector<float> const four = {1, 3, 2, 6};
    std::vector<float> out(8, -1.0f);
    // Mode 3 interpolates: each step to the next input passes its midpoint, 2 between 1 and 3, and
    // 2.5 between 3 and 2. The output starts on the first input and holds the last one.
    CResampleTool::Resample1d(four.data(), 4, out.data(), 8, 3);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 2.5f, 2, 4, 6, 6}));
    // Mode 1 puts the larger neighbour where mode 3 puts the midpoint: 3, 3 and 6.
    CResampleTool::Resample1d(four.data(), 4, out.data(), 8, 1);
    EXPECT_EQ(out, (std::vector<float>{1, 3, 3, 3, 2, 6, 6, 6}));

    // Continuation: input 0 starts from the caller's remembered value.
    float remembered = 5.0f;
    // The first output lies halfway between the remembered 5 and input 0: (5 + 1) / 2 = 3.
    // Afterwards the variable holds the last input, 6, ready for the next block.
    CResampleTool::Resample1d(four.data(), 4, out.data(), 8, 3 | CResampleTool::kContinue, remembered);
    EXPECT_EQ(out, (std::vector<float>{3, 1, 2, 3, 2.5f, 2, 4, 6}));
    EXPECT_EQ(remembered, 6.0f);

    std::vector<float> const ten = {5, 4, 3, 9, 8, 7, 1, 2, 6, 0};
    std::vector<float> three(3, -1.0f);
    // Mode 2 keeps the smallest value of a group: 5 4 give 4, 3 9 8 give 3, and 7 1 2 give 1.
    CResampleTool::Resample1d(ten.data(), 10, three.data(), 3, 2);
    // Groups of 2, 3 and 3 inputs: the last two inputs lie in no group.
    EXPECT_EQ(three, (std::vector<float>{4, 3, 1}));
    // When shrinking, mode 3 takes the mean of the group: (5 + 4) / 2 = 4.5.
    CResampleTool::Resample1d(ten.data(), 10, three.data(), 3, 3);
    EXPECT_FLOAT_EQ(three[0], 4.5f);

    std::vector<float> stretched(12, -1.0f);
    CResampleTool::Resample1d(four.data(), 4, stretched.data(), 12, 3);
    // Input 0 gets two outputs, input 1 three: the ramp from 1 to 3 in thirds.
    EXPECT_FLOAT_EQ(stretched[1], 1.0f);
    EXPECT_FLOAT_EQ(stretched[2], 1.0f + 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(stretched[3], 1.0f + 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(stretched[4], 3.0f);
    EXPECT_FLOAT_EQ(stretched[11], 6.0f);

    std::vector<float> untouched(4, -1.0f);
    // No inputs, a null input and a negative output length must all return without writing.
    CResampleTool::Resample1d(four.data(), 0, untouched.data(), 4, 3);
    CResampleTool::Resample1d(nullptr, 4, untouched.data(), 4, 3);
    CResampleTool::Resample1d(four.data(), 4, untouched.data(), -1, 3);
    EXPECT_EQ(untouched, (std::vector<float>(4, -1.0f)));
    // With equal lengths the values are copied unchanged.
    CResampleTool::Resample1d(four.data(), 4, untouched.data(), 4, 3);
    EXPECT_EQ(untouched, four);
}

TEST(CResampleTool, ContinuationIsKeptPerThread) {
    std::vector<float> const a = {100, 100};
    std::vector<float> const b = {1, 1};
    std::vector<float> out(4);
    // Called without a variable for the remembered value, the tool keeps the last input itself,
    // here 100 for this thread.
    CResampleTool::Resample1d(a.data(), 2, out.data(), 4, 3);
    std::vector<float> other(4);
    // The join ends the thread before its results in `other` are read.
    std::thread([&] {
        std::vector<float> const start = {7, 7};
        std::vector<float> scratch(4);
        CResampleTool::Resample1d(start.data(), 2, scratch.data(), 4, 3);
        CResampleTool::Resample1d(b.data(), 2, other.data(), 4, 3 | CResampleTool::kContinue);
    }).join();
    EXPECT_EQ(other[0], 4.0f);  // from the thread's own 7, not the other thread's 100
    // The other thread has remembered 7 and 1 in the meantime, yet this one still continues from
    // its own 100: (100 + 1) / 2 = 50.5.
    CResampleTool::Resample1d(b.data(), 2, out.data(), 4, 3 | CResampleTool::kContinue);
    EXPECT_EQ(out[0], 50.5f);
}

TEST(CResampleTool, ScaleConversions) {
    std::vector<float> const v = {0.5f, -1.0f, 2.0f, 0.94f};
    std::vector<long> ints(4);
    // The range 0 to 1 is mapped to 0 to 10 and clamped at both ends: -1 gives 0 and 2 gives 10.
    // The value 0.94 becomes 9.4 and then 9.
    CResampleTool::IntConversion(v.data(), 4, 0.0f, 1.0f, ints.data(), 10);
    EXPECT_EQ(ints, (std::vector<long>{5, 0, 10, 9}));
    // A range of zero width cannot be scaled: values below it give 0, and the 2 above it gives the
    // full 10.
    CResampleTool::IntConversion(v.data(), 4, 1.0f, 1.0f, ints.data(), 10);
    EXPECT_EQ(ints, (std::vector<long>{0, 0, 10, 0}));
    std::vector<unsigned char> bytes(4);
    CResampleTool::ByteConversion(v.data(), 4, 0.0f, 1.0f, bytes.data(), 200);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{100, 0, 200, 188}));

    // Values that are no number read 0, values beyond the range of long the nearer limit.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> const odd = {nan, 1e30f, -1e30f, std::numeric_limits<float>::infinity()};
    CResampleTool::IntConversion(odd.data(), 4, 0.0f, 1.0f, ints.data(), 10);
    EXPECT_EQ(ints, (std::vector<long>{0, 10, 0, 10}));
    // With NaN as the upper limit no value counts as beyond it, so everything reads 0.
    CResampleTool::IntConversion(v.data(), 4, 0.0f, nan, ints.data(), 10);
    EXPECT_EQ(ints, (std::vector<long>{0, 0, 0, 0}));
    CResampleTool::ByteConversion(odd.data(), 4, 0.0f, 1.0f, bytes.data(), 200);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0, 200, 0, 200}));
    // With NaN as the lower limit the upper one still works: the 2 exceeds 1 and gives 200, the
    // others give 0.
    CResampleTool::ByteConversion(v.data(), 4, nan, 1.0f, bytes.data(), 200);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0, 0, 200, 0}));
}

TEST(CResampleTool, BuffersAndRowInterpolation) {
    ResampleProbe tool;
    EXPECT_EQ(tool.Puffer1d(), nullptr);
    // The buffer takes twice the size asked for, so the later request for 15 fits into 20 and the
    // capacity stays.
    tool.Adjust1dPuffer(10);
    EXPECT_EQ(tool.Capacity1d(), 20u);
    tool.Adjust1dPuffer(15);
    EXPECT_EQ(tool.Capacity1d(), 20u);
    // The same doubling applies in two dimensions: 3 * 5 * 2 = 30.
    tool.Adjust2dPuffer(3, 5);
    EXPECT_EQ(tool.Capacity2d(), 30u);
    for (unsigned c = 0; c < 3; ++c) {
        *tool.PPunkt(c, 0) = 0.0f;
        *tool.PPunkt(c, 4) = 8.0f;
    }
    // Rows 0 and 4 are the fixed ends, and rows 1 to 3 between them are filled in steps of 8 / 4 =
    // 2.
    tool.Interpol2dy(0, 4);
    EXPECT_EQ(*tool.PPunkt(1, 1), 2.0f);
    EXPECT_EQ(*tool.PPunkt(2, 2), 4.0f);
    EXPECT_EQ(tool.PZeile(3)[0], 6.0f);
    ResampleProbe copy(tool);
    // The copy has a buffer of its own with the same contents.
    EXPECT_NE(copy.PZeile(0), tool.PZeile(0));
    EXPECT_EQ(copy.PZeile(3)[2], 6.0f);

    // Rows between the largest floats of both signs stay finite.
    float const big = std::numeric_limits<float>::max();
    // The difference of these two ends is twice the largest float, so a plain float subtraction
    // would give infinity.
    for (unsigned c = 0; c < 3; ++c) {
        *tool.PPunkt(c, 0) = -big;
        *tool.PPunkt(c, 4) = big;
    }
    tool.Interpol2dy(0, 4);
    EXPECT_EQ(tool.PZeile(2)[1], 0.0f);
    EXPECT_FLOAT_EQ(tool.PZeile(1)[0], -big / 2);
    EXPECT_FLOAT_EQ(tool.PZeile(3)[2], big / 2);
}

// Rows of ordinary values are interpolated in float, bit for bit (numpy float32:
// a + (b - a) * i / 3, multiplied before divided); only where that overflows are they taken in
// double (numpy float64).
// An infinite row passes on as the float arithmetic gives it.
TEST(CResampleTool, RowInterpolationIsFloatWhereAFloatHoldsIt) {
    float const big = std::numeric_limits<float>::max();
    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        float first, last;
        float rows[2];
    };
    // Hexadecimal literals give the expected floats exactly, as the comparison allows no
    // tolerance. In the first case row 1 is -3 + 3.5 / 3, about -1.8333; for the largest floats
    // the rows are a third of them.
    Case const cases[] = {
        {-3.0f, 0.5f, {-0x1.d55556p+0f, -0x1.555558p-1f}},
        {0.0f, 7.0f, {0x1.2aaaaap+1f, 0x1.2aaaaap+2f}},
        {-3.0f, 1.7f, {-0x1.6eeef0p+0f, 0x1.1111p-3f}},
        {0.0f, 3.0f, {1.0f, 2.0f}},
        {big, -big, {0x1.555554p+126f, -0x1.555554p+126f}},
        {-big, big, {-0x1.555554p+126f, 0x1.555554p+126f}},
        {1.0f, inf, {inf, inf}},
        {1.0f, -inf, {-inf, -inf}},
    };
    ResampleProbe tool;
    // Each case takes one column. Rows 0 and 3 hold its ends, and a single call fills rows 1 and 2
    // for all columns, so ordinary and overflowing columns are mixed in the same rows.
    tool.Adjust2dPuffer(std::size(cases), 4);
    for (unsigned c = 0; c < std::size(cases); ++c) {
        *tool.PPunkt(c, 0) = cases[c].first;
        *tool.PPunkt(c, 3) = cases[c].last;
    }
    tool.Interpol2dy(0, 3);
    for (unsigned c = 0; c < std::size(cases); ++c)
        for (unsigned r = 0; r < 2; ++r)
            EXPECT_EQ(*tool.PPunkt(c, r + 1), cases[c].rows[r]) << "column " << c << " row " << r + 1;
}
