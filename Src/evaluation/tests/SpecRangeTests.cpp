/*
 * Checks how the intervals of a hat, a set of order or frequency bands, are turned into spectral
 * lines and then used in three ways: to reduce a spectrum to one value with its position, to write
 * error codes onto lines, and to write limits onto lines. The fixture loads limits.lake, which
 * defines a hat for each parameter number, and the tests pair such a hat key with a small
 * synthetic spectrum. With a spacing of 1, line number, frequency and order coincide, so expected
 * positions can be read as indices. The three uses differ in how they treat mixed and frequency
 * intervals, and the tables of cases pin those differences down together with the exact messages.
 */
#include "evaluation/QEvSpecRange.h"

#include "LearnTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace learntest;

namespace {

// Hats of limits.lake (instrument parameter: intervals, with the line spacing 1 in orders).
constexpr int kHatTwoToFour = 200;          // O2..O4
constexpr int kHatFrequencyAndOrder = 201;  // F2..F4, O6..O8
// The interval starts in one domain and ends in the other, so it has no width in either; the three
// uses below answer it differently.
constexpr int kHatMixed = 202;              // F1..O3
constexpr int kHatBeyond = 203;             // O100..O120
constexpr int kHatToBeyond = 204;           // O6..O100
constexpr int kHatTwoPeaks = 205;           // O1..O2, O5..O6
constexpr int kHatHarmonic = 206;           // H1..H2 without a base order
// A bad interval between two good ones shows whether a walk stops at the bad one, skips it or
// gives up everything.
constexpr int kHatGoodMixedGood = 207;      // O2..O3, F1..O3, O6..O7
constexpr int kHatOverlap = 208;            // O1..O2 twice

const QClavis kSpecRangeSpectrum(3, 2500, 1, 5, 170, 1);
// Differs from the spectrum's key in instrument and parameter alone; the parameter picks the hat
// from the lake.
QClavis HatKey(int parameter) { return QClavis(3, CQEvSpecRange::kHatOfSpectrum, 1, 5, parameter, 1); }

QEvSigLimitCurve Spectrum(std::vector<float> const& values, CMeasuringUnit const& y = Pa(), float delta = 1.0f) {
    QEvSigCurve curve;
    curve.ImportData(values.data(), static_cast<unsigned>(values.size()), delta, Hz(), y);
    return QEvSigLimitCurve(curve);
}

// The logarithmic flag matters to the energy sums: levels are added as powers of ten, linear
// values as squares.
CMeasuringUnit Decibel() { return CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 2e-5f, CMeasuringUnit::flagLog); }

class SpecRangeTest : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        LoadLake("limits.lake");
    }
    // Starts inside the quotation that the caller has opened and closes it, so it can end any
    // message that names the hat in the same words.
    std::wstring HatText(int parameter) const {
        return std::wstring(m_instance.FormatClavisText(HatKey(parameter), std::bitset<6>().set()).GetString()) +
               L"' and signal location '" + m_instance.LocationName(5) + L"'.\n";
    }
    std::wstring BandWidth(std::wstring const& operation, int parameter) const {
        return L"Parameter error in CQEvSpecRange::" + operation + L":\nunable to calculate band width for hat '" +
               HatText(parameter);
    }
};

const std::vector<float> kRamp = {5, 1, 7, 3, 9, 2, 8, 4, 6, 0};

}  // namespace

// When no line is found, the outputs are the start values of the search: FLT_MAX or -FLT_MAX for
// the extremes, 0 for the sum. The position is then -1 for an extreme and 0 for a sum.
TEST_F(SpecRangeTest, SingleValuesOverHats) {
    struct Case {
        char const* name;
        int hat;
        int interpretation;
        bool found;
        float value;
        float position;
    } const cases[] = {
        {"minimum of lines 2..4", kHatTwoToFour, 1, true, 3, 3},
        {"minimum, interpretation 5", kHatTwoToFour, 5, true, 3, 3},
        {"maximum of lines 2..4", kHatTwoToFour, 2, true, 9, 4},
        {"maximum over a frequency and an order interval", kHatFrequencyAndOrder, 6, true, 9, 4},
        {"minimum over a frequency and an order interval", kHatFrequencyAndOrder, 1, true, 3, 3},
        {"an interval past the last line ends there", kHatToBeyond, 1, true, 0, 9},
        {"only interval above the spectrum", kHatBeyond, 1, false, FLT_MAX, -1},
        {"maximum, nothing found", kHatBeyond, 2, false, -FLT_MAX, -1},
        {"energy sum, nothing found", kHatBeyond, 4, false, 0, 0},
        {"equal peaks keep the first interval's line", kHatTwoPeaks, 2, true, 2, 2},
        {"equal minima keep the first interval's line", kHatTwoPeaks, 1, true, 1, 1},
    };
    const std::vector<float> peaks = {0, 1, 2, 0, 0, 1, 2, 0};
    for (Case const& c : cases) {
        OutputCapture output;
        CQEvSpecRange range(m_instance);
        // A value that no case expects, so an output left unwritten shows up, also in the cases
        // that return false.
        float value = 12345.0f;
        float position = 12345.0f;
        const QEvSigLimitCurve curve = Spectrum(c.hat == kHatTwoPeaks ? peaks : kRamp);
        EXPECT_EQ(
            range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(c.hat), c.interpretation, curve, value, position),
            c.found)
            << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
        EXPECT_EQ(output.text(), L"") << c.name;
    }
}

TEST_F(SpecRangeTest, EnergySums) {
    CQEvSpecRange range(m_instance);
    float value = 0.0f;
    float position = 1.0f;
    // Lines 1 and 2 at 60 dB: 60 + 10 lg 2.
    ASSERT_TRUE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatTwoPeaks), 4,
                                            Spectrum({40, 60, 60, 20, 20, 20, 20, 20}, Decibel(), 0.5f), value,
                                            position));
    // A sum belongs to no single line, so the position is set to 0; it held 1 before the call.
    EXPECT_EQ(position, 0.0f);
    // Spacing 0.5: the orders 1..2 are lines 2..4, 5..6 lines 10..12 (beyond 8 lines).
    EXPECT_NEAR(value, 10.0f * std::log10(std::pow(10.0f, 6.0f) + 2 * std::pow(10.0f, 2.0f)), 1e-3);
    ASSERT_TRUE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatTwoPeaks), 8,
                                            Spectrum({40, 60, 60, 0, 0, 0, 0}, Decibel()), value, position));
    EXPECT_NEAR(value, 63.0103f, 2e-4);
    ASSERT_TRUE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatTwoPeaks), 4,
                                            Spectrum({9, 3, 4, 9, 9, 0, 0, 0}), value, position));
    EXPECT_EQ(value, 5.0f);
    // Overlapping intervals count their common lines twice.
    ASSERT_TRUE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatOverlap), 4, Spectrum({9, 3, 4, 9}), value,
                                            position));
    EXPECT_EQ(value, std::sqrt(50.0f));
    ASSERT_TRUE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatOverlap), 4,
                                            Spectrum({50, 60, 60, 50}, Decibel()), value, position));
    // Two lines of 60 dB taken twice are four equal powers: 60 + 10 lg 4 = 66.0206.
    EXPECT_NEAR(value, 66.0206f, 2e-4);
}

TEST_F(SpecRangeTest, FailuresAndUnknownInterpretations) {
    OutputCapture output;
    CQEvSpecRange range(m_instance);
    float value = 7.0f;
    float position = 8.0f;
    EXPECT_FALSE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatTwoToFour), 3, Spectrum(kRamp, Pa(), 0.25f),
                                             value, position));
    EXPECT_EQ(value, 0.0f);
    // No line was chosen, so the line number is still -1, and times the spacing of 0.25 it gives
    // -0.25. Unlike a failed band width, an unknown interpretation does write both outputs.
    EXPECT_EQ(position, -0.25f);
    EXPECT_FALSE(
        range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatTwoToFour), 7, Spectrum(kRamp), value, position));
    const auto reports = output.reports();
    // Interpretations 3 and 7 are reported once each, though the hat itself is valid.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text,
              L"Interval interpretation 3 not yet implemented in CQEvSpecRange::SingleValueOfSpectrum\n");
    EXPECT_EQ(reports[0].category, PrWin::CatParameterDataBase);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);

    // A mixed interval and a harmonic without base order leave the outputs alone.
    for (int hat : {kHatMixed, kHatHarmonic, kHatGoodMixedGood}) {
        output.reset();
        value = 7.0f;
        position = 8.0f;
        EXPECT_FALSE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(hat), 2, Spectrum(kRamp), value, position))
            << hat;
        // The last hat of the list starts with a usable interval O2..O3, yet nothing is written.
        // Results go out after the whole walk, so a caller that gets false here keeps its old
        // values.
        EXPECT_EQ(value, 7.0f) << hat;
        EXPECT_EQ(position, 8.0f) << hat;
        EXPECT_EQ(output.text(), BandWidth(L"SingleValueOfSpectrum", hat)) << hat;
    }
}

// This use takes order intervals alone. A frequency or mixed interval is reported as not pure and
// skipped while the walk goes on, so O6..O7 of the last mixed hat is still marked. A harmonic
// without base order fails at the band width instead.
TEST_F(SpecRangeTest, ErrorCodesOverHatLines) {
    struct Case {
        char const* name;
        int hat;
        std::vector<int> codes;
        std::wstring messages;
    } const cases[] = {
        {"order interval", kHatTwoToFour, {0, 0, 9, 9, 9, 0, 0, 0, 0, 0}, L""},
        {"a frequency interval is not taken", kHatFrequencyAndOrder, {0, 0, 0, 0, 0, 0, 9, 9, 9, 0}, L"not pure"},
        {"mixed interval skipped, the others kept", kHatGoodMixedGood, {0, 0, 9, 9, 0, 0, 9, 9, 0, 0}, L"not pure"},
        {"beyond the spectrum", kHatBeyond, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, L""},
        {"to the last line", kHatToBeyond, {0, 0, 0, 0, 0, 0, 9, 9, 9, 9}, L""},
        {"no base order", kHatHarmonic, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, L"band width"},
    };
    for (Case const& c : cases) {
        OutputCapture output;
        CQEvSpecRange range(m_instance);
        std::vector<int> codes(10, 0);
        std::vector<int> instruments(10, 0);
        // Ten lines at a spacing of 1, with 9 as the code to write. The two arrays run in
        // parallel: a line that gets the code also gets the hat's instrument number, and the other
        // lines keep 0 in both.
        range.ApplyECOnSpectralErcVector(kSpecRangeSpectrum, HatKey(c.hat), codes.data(), instruments.data(), 10, 1.0f,
                                         9);
        EXPECT_EQ(codes, c.codes) << c.name;
        for (size_t i = 0; i < codes.size(); ++i)
            EXPECT_EQ(instruments[i], codes[i] != 0 ? CQEvSpecRange::kHatOfSpectrum : 0) << c.name << " line " << i;
        std::wstring expected;
        if (c.messages == L"not pure")
            expected = L"Parameter error in CQEvSpecRange::ApplyECOnSpectralErcVector:\nnot a pure order/frequency "
                       L"definition for hat '" +
                       HatText(c.hat);
        else if (c.messages == L"band width")
            expected = BandWidth(L"ApplyECOnSpectralErcVector", c.hat);
        // Comparing the whole text also proves that a bad interval is reported once, and that a
        // hat beyond the last line is not reported.
        EXPECT_EQ(output.text(), expected) << c.name;
    }
}

// Unlike the error codes, limits accept frequency intervals, and a mixed interval ends the walk:
// O2..O3 has its limit already and keeps it, while O6..O7 is never reached.
TEST_F(SpecRangeTest, HatLimitsOverHatLines) {
    struct Case {
        char const* name;
        int hat;
        std::vector<float> limit;
        bool bandWidth;
    } const cases[] = {
        {"order interval", kHatTwoToFour, {0, 0, 5, 5, 5, 0, 0, 0, 0, 0}, false},
        {"frequency and order intervals", kHatFrequencyAndOrder, {0, 0, 5, 5, 5, 0, 5, 5, 5, 0}, false},
        {"a mixed interval ends the walk", kHatGoodMixedGood, {0, 0, 5, 5, 0, 0, 0, 0, 0, 0}, true},
        {"beyond the spectrum", kHatBeyond, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"to the last line", kHatToBeyond, {0, 0, 0, 0, 0, 0, 5, 5, 5, 5}, false},
    };
    for (Case const& c : cases) {
        OutputCapture output;
        CQEvSpecRange range(m_instance);
        QEvSigLimitCurve curve = Spectrum(kRamp);
        // The limits are cleared first, so a line that keeps 0 is one the hat did not touch.
        std::fill(curve.LimitData(), curve.LimitData() + curve.size(), 0.0f);
        range.ApplyHatOnSpectralLimit(kSpecRangeSpectrum, HatKey(c.hat), curve, 5.0f);
        EXPECT_EQ(std::vector<float>(curve.LimitData(), curve.LimitData() + curve.size()), c.limit) << c.name;
        // The limit shares an object with the measured values, which must come through unchanged.
        EXPECT_EQ(std::vector<float>(curve.CurveData(), curve.CurveData() + curve.size()), kRamp) << c.name;
        EXPECT_EQ(output.text(), c.bandWidth ? BandWidth(L"ApplyHatOnSpectralLimit", c.hat) : L"") << c.name;
    }
}

TEST(SpecRange, DomainOfAnEntry) {
    QVSpecIntervalEntry::Definition order;
    order.domain() = QVSpecIntervalEntry::domainOrder;
    QVSpecIntervalEntry::Definition frequency;
    frequency.domain() = QVSpecIntervalEntry::domainFrequency;
    // The result combines both ends: 1 for frequency, 2 for order, and 3 when one end is of each
    // kind, which is how a mixed interval is recognised.
    EXPECT_EQ(CQEvSpecRange::Domain(QVSpecIntervalEntry(order, order)), 2);
    EXPECT_EQ(CQEvSpecRange::Domain(QVSpecIntervalEntry(frequency, frequency)), 1);
    EXPECT_EQ(CQEvSpecRange::Domain(QVSpecIntervalEntry(order, frequency)), 3);
}

// A line under a hat that is not a finite number leaves the hat no extreme that could pass: the
// spectrum's own evaluation passes over the lines of a hat, so the hat's value is all that is
// judged of them. The first such line gives the value and the position.
TEST_F(SpecRangeTest, HatExtremesOfLinesThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float broken : {nan, inf, -inf})
        for (int interpretation : {1, 2, 5, 6}) {
            SCOPED_TRACE(std::to_string(interpretation) + " " + std::to_string(broken));
            std::vector<float> values = kRamp;
            values[3] = broken;
            values[4] = -broken;
            CQEvSpecRange range(m_instance);
            float value = 0.0f;
            float position = 0.0f;
            EXPECT_TRUE(range.SingleValueOfSpectrum(kSpecRangeSpectrum, HatKey(kHatTwoToFour), interpretation,
                                                    Spectrum(values), value, position));
            // The bits are compared because NaN is not equal to itself, and because they also tell
            // the sign of a NaN.
            EXPECT_EQ(Bits(value), Bits(broken));
            EXPECT_EQ(position, 3.0f);
        }
}
