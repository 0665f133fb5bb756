// Spectrogram-area evaluation: single values and section curves in the six calculation modes on
// linear and dB spectrograms, with exclusion and clipping, against numpy.

#include "TessilTestSupport.h"

#include "processing-modules/SpektrogrammAuswertung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

using namespace tessiltest;

// With 40 points at step 0.5 the first axis ends at 20, and with 30 points at step 10 the second
// ends at 300. The rectangles in the tests are placed against these two limits, so changing a size
// or step changes which of them are cut or skipped. The first axis runs fastest in memory: the
// value at (i, j) has index j * 40 + i.
constexpr unsigned kAreaN1 = 40;
constexpr unsigned kAreaN2 = 30;
constexpr float kAreaD1 = 0.5f;
constexpr float kAreaD2 = 10.0f;

// The seed depends only on the flag, so each call with the same flag builds the same values.
// Linear levels start at 0.1 and are therefore above zero, while dB levels lie between 20 and 80.
CSignalieee32 AreaSpectrogram(bool decibel) {
    std::vector<float> values(kAreaN1 * kAreaN2);
    std::mt19937 random(decibel ? 2 : 1);
    std::uniform_real_distribution<float> level(decibel ? 20.0f : 0.1f, decibel ? 80.0f : 2.0f);
    for (float& v : values)
        v = level(random);
    CSignalieee32 signal = MakeSignal(values, kAreaN1, kAreaD1, CMeasuringUnit::muOrder, kAreaN2);
    // MakeSignal receives the step of the first axis only; the step of the second is set here.
    signal.description().X(1).delta(kAreaD2);
    if (decibel)
        signal.description().Y(0).unit() =
            CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 2e-5f, CMeasuringUnit::flagLog);
    return signal;
}

// Callers take this copy before EvaluateJob runs, so the reference script gets the values as they
// were generated.
std::vector<float> AreaValues(CSignalieee32 const& signal) {
    return std::vector<float>(signal.begin(), signal.begin() + signal.samples());
}

// The script receives a rectangle as one argument: {4, 50, 12, 160, true} becomes "4,50,12,160,1".
std::string AreaRectText(SFlaechenRechteck const& r) {
    std::ostringstream text;
    text << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1 << "," << (r.exclusion ? 1 : 0);
    return text.str();
}

struct AreaCase {
    int mode;
    bool decibel;
    bool log;
    bool section;
};

// Runs one job through EvaluateJob and through the Python script on the same values, then compares
// validity, value and, for sections, the curve. A failed ASSERT leaves only this function, so the
// loops in the tests go on with their next case.
void CheckAgainstNumpy(AreaCase const& c, std::vector<SFlaechenRechteck> const& rectangles) {
    std::string const what = "mode " + std::to_string(c.mode) + (c.decibel ? " dB" : " linear") +
                             (c.log ? " log" : "") + (c.section ? " section" : "");
    CSignalieee32 spectrogram = AreaSpectrogram(c.decibel);
    std::vector<float> const input = AreaValues(spectrogram);
    CFlaechenDefinition job;
    // The instrument in the key makes the job a section job; calc_mode is independent of that.
    job.key = CClavis(3, c.section ? CFlaechenDefinition::kSectionInstrument : 1700, 1, 1, 40, 7);
    job.calc_mode = c.mode;
    job.log = c.log;
    job.rectangles = rectangles;
    CSignalieee32 section;
    // The curve is prepared and passed for single-value jobs too, but it is compared only when
    // c.section is set.
    flaechen::PrepareSection(section, spectrogram);
    std::vector<float> scratch;
    float value = -1.0f;
    float const reference = 2e-5f;
    bool const ok = flaechen::EvaluateJob(job, spectrogram, reference, value, &section, scratch);

    // The script's arguments are positional: the nine fixed ones come first, in this order, and
    // the rectangles follow.
    std::vector<std::string> arguments = {std::to_string(kAreaN1),
                                          std::to_string(kAreaN2),
                                          "0.5",
                                          "10",
                                          std::to_string(c.mode),
                                          c.decibel ? "1" : "0",
                                          c.log ? "1" : "0",
                                          "2e-5",
                                          c.section ? "1" : "0"};
    for (SFlaechenRechteck const& r : rectangles)
        arguments.push_back(AreaRectText(r));
    // The reply holds a validity flag, the value and, for a section, one point per first-axis
    // position, so 42 numbers here.
    std::vector<float> const expected = RunReference("area_evaluation_reference.py", input, arguments);
    ASSERT_GE(expected.size(), 2u) << what;
    ASSERT_EQ(ok, expected[0] != 0.0f) << what;
    if (!ok)
        return;
    // The tolerance is absolute near zero and relative for large values: 1e-4 for an expected 0,
    // 0.01 for an expected 99.
    EXPECT_NEAR(value, expected[1], 1e-4f * (1.0f + std::fabs(expected[1]))) << what;
    if (!c.section)
        return;
    ASSERT_EQ(expected.size(), 2u + kAreaN1) << what;
    for (unsigned i = 0; i < kAreaN1; ++i)
        EXPECT_NEAR(section.begin()[i], expected[2 + i], 1e-4f * (1.0f + std::fabs(expected[2 + i])))
            << what << " point " << i;
}

TEST(SpectrogramAreas, SingleValuesInEveryModeAgainstNumpy) {
    std::vector<SFlaechenRechteck> const rectangles = {
        {2.0f, 20.0f, 6.0f, 80.0f, false},
        {10.0f, 150.0f, 25.0f, 400.0f, false},  // beyond both axis ends: cut
        {4.0f, 50.0f, 12.0f, 160.0f, true},     // excluded: zeroed, still counted
        {30.0f, 0.0f, 40.0f, 10.0f, false},     // outside: skipped
    };
    // Modes 0 and 7 lie outside the range 1 to 6 of the section test, so their outcome is held
    // against the script as well.
    for (int mode = 0; mode <= 7; ++mode)
        for (bool decibel : {false, true})
            for (bool log : {false, true})
                if (!(decibel && log))  // the log flag converts linear spectrograms only
                    CheckAgainstNumpy({mode, decibel, log, false}, rectangles);
}

// Both bands span the whole first axis. The exclusion reaches from 60 to 210 and so cuts into both
// bands, but only for first-axis positions 5 to 8.
TEST(SpectrogramAreas, SectionCurvesInEveryModeAgainstNumpy) {
    std::vector<SFlaechenRechteck> const rectangles = {
        {0.0f, 50.0f, 20.0f, 100.0f, false},
        {0.0f, 200.0f, 20.0f, 250.0f, false},
        {5.0f, 60.0f, 8.0f, 210.0f, true},
    };
    for (int mode = 1; mode <= 6; ++mode)
        for (bool decibel : {false, true})
            for (bool log : {false, true})
                if (!(decibel && log))
                    CheckAgainstNumpy({mode, decibel, log, true}, rectangles);
}

TEST(SpectrogramAreas, JobsWithoutContributionGiveNoValue) {
    CSignalieee32 spectrogram = AreaSpectrogram(false);
    std::vector<float> scratch;
    float value = 0.0f;
    CFlaechenDefinition job;
    job.key = CClavis(3, 1700, 1, 1, 40, 7);
    job.calc_mode = 2;
    EXPECT_FALSE(flaechen::EvaluateJob(job, spectrogram, 0.0f, value, nullptr, scratch)) << "no rectangles";
    // The first rectangle starts at 30, past the first axis end of 20; the second starts at 400,
    // past the second axis end of 300.
    job.rectangles = {{30.0f, 0.0f, 40.0f, 10.0f, false}, {0.0f, 400.0f, 5.0f, 500.0f, false}};
    EXPECT_FALSE(flaechen::EvaluateJob(job, spectrogram, 0.0f, value, nullptr, scratch)) << "all outside";

    // The same job becomes a section job by its instrument alone. Its second band lies inside the
    // axis, yet the first one already makes the evaluation fail.
    job.key.Instrument(CFlaechenDefinition::kSectionInstrument);
    job.rectangles = {{0.0f, 400.0f, 20.0f, 500.0f, false}, {0.0f, 10.0f, 20.0f, 50.0f, false}};
    CSignalieee32 section;
    flaechen::PrepareSection(section, spectrogram);
    EXPECT_FALSE(flaechen::EvaluateJob(job, spectrogram, 0.0f, value, &section, scratch))
        << "a band outside the second axis ends the section job";
    // The curve keeps the shape PrepareSection gave it even though the job failed.
    EXPECT_EQ(section.samples(), kAreaN1);
    EXPECT_EQ(section.description().XDims(), 1u);
}

TEST(SpectrogramAreas, LogJobOnALinearSpectrogramWithoutReferenceStaysLinear) {
    CSignalieee32 spectrogram = AreaSpectrogram(false);
    std::vector<float> scratch;
    CFlaechenDefinition job;
    job.key = CClavis(3, 1700, 1, 1, 40, 7);
    job.calc_mode = 5;
    job.log = true;
    job.rectangles = {{0.0f, 0.0f, 1.0f, 10.0f, false}};
    float linear = 0.0f;
    ASSERT_TRUE(flaechen::EvaluateJob(job, spectrogram, 0.0f, linear, nullptr, scratch));
    // The rectangle's ends are inclusive: 0 to 1 covers first-axis points 0, 1 and 2, and 0 to 10
    // covers rows 0 and 1. Mode 5 must return the plain sum of these six values, because a
    // reference of 0 leaves the log flag without effect.
    float const sum = spectrogram.begin()[0] + spectrogram.begin()[1] + spectrogram.begin()[2] +
                      spectrogram.begin()[kAreaN1] + spectrogram.begin()[kAreaN1 + 1] +
                      spectrogram.begin()[kAreaN1 + 2];
    EXPECT_NEAR(linear, sum, 1e-5f);
    // The exclusion covers the very same area, so only zeros are summed. With a valid reference
    // the log conversion now applies and has no result for 0.
    job.rectangles = {{0.0f, 0.0f, 1.0f, 10.0f, true}, {0.0f, 0.0f, 1.0f, 10.0f, false}};
    float zero = 1.0f;
    EXPECT_FALSE(flaechen::EvaluateJob(job, spectrogram, 2e-5f, zero, nullptr, scratch)) << "a sum of 0 has no level";
}

}  // namespace
