// Frame figures against numpy and scipy: offset, deviation, narrow-band amplitude, peak and noise
// frequencies, noise amplitude and distortion; the frequency grid; the stability test; the
// start-corrected average against normalised exponential weights.

#include "calibration/CalibrationSpec.h"
#include "calibration/SignalCharacteristics.h"

#include "MensorTestSupport.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Frames lie back to back in the sample buffer, N floats each, so frame i starts at i * N.
constexpr unsigned N = CSpectrumAnalyser::N;

// One line of frames.txt. The fields are read by position, so their order must match what the
// script writes. Peaks are kept as bin numbers, and the test turns them into Hz with the frame's
// own rate.
struct ReferenceFrame {
    std::string name;
    unsigned rate = 0;
    int dc = 0;
    float calibratorFrequency = 0;
    int lowFrequency = -1;
    double mean = 0, deviation = 0, narrowBand = 0;
    unsigned signalBin = 0;
    double noise = 0;
    unsigned noiseBin = 0;
    double distortion = 0;
};

// A file that can't be opened gives an empty vector, which SetUp rejects. A blank line would still
// add an entry with no name, and the size check in SetUp would then no longer match the samples.
// Names must be free of blanks, because fields are split at white space.
std::vector<ReferenceFrame> ReadReferences(std::string const& path) {
    std::vector<ReferenceFrame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ReferenceFrame f;
        fields >> f.name >> f.rate >> f.dc >> f.calibratorFrequency >> f.lowFrequency >> f.mean >> f.deviation >>
            f.narrowBand >> f.signalBin >> f.noise >> f.noiseBin >> f.distortion;
        frames.push_back(f);
    }
    return frames;
}

class FrameFigures : public ::testing::Test {
protected:
    // The script writes both files into the temporary folder, so it has to run before they are
    // read. A fatal assertion here keeps the test body from running, and the body relies on that
    // when it takes pointers at i * N without a check of its own.
    void SetUp() override {
        mensor_test::RunReference("analysis_reference.py", {m_folder.Path().string()});
        m_references = ReadReferences((m_folder / "frames.txt").string());
        m_samples = mensor_test::ReadFloats((m_folder / "frames.f32").string());
        ASSERT_FALSE(m_references.empty());
        ASSERT_EQ(m_samples.size(), m_references.size() * N);
    }

    platform::testing::TempFolder m_folder;
    std::vector<ReferenceFrame> m_references;
    std::vector<float> m_samples;
};

// One info record passes through both steps: the time domain fills offset and amplitude, the
// spectrum adds the peak, noise and distortion figures.
TEST_F(FrameFigures, MatchNumpyAndScipy) {
    CSpectrumAnalyser analyser;
    std::vector<float> power(CSpectrumAnalyser::Half);
    for (size_t i = 0; i < m_references.size(); ++i) {
        ReferenceFrame const& r = m_references[i];
        SCOPED_TRACE(r.name);
        SCalibrationSpec source;
        source.IsDCSource = r.dc != 0;
        source.CalibratorFrequency = r.calibratorFrequency;
        source.LowFrequency = r.lowFrequency;
        SSignalCharacteristics info;
        float const* frame = m_samples.data() + i * N;
        analyser.MeasureTimeDomain(frame, &source, info);
        analyser.ComputePowerSpectrum(power.data(), frame);
        analyser.AnalyseSpectrum(power.data(), r.rate, &source, info);

        // A pure DC frame has almost no deviation and a pure AC frame almost no mean. Taking the
        // larger one keeps a relative tolerance from shrinking to nothing: mean 0 and deviation 1
        // allow the offset an error of 1.1e-6.
        double const scale = std::max(std::fabs(r.mean), r.deviation);
        EXPECT_NEAR(info.offset, r.mean, 1e-6 * scale + 1e-7);
        // For a DC source the amplitude is the mean, sign included; for other sources it is the
        // deviation.
        EXPECT_NEAR(info.amplitude, source.IsDCSource ? r.mean : r.deviation, 1e-5 * scale);
        EXPECT_NEAR(info.narrowBandAmplitude, r.narrowBand, 2e-5 * r.narrowBand);
        // The halving is done on integers before the conversion to float, so a rate of 5001 counts
        // as 2500 Hz over 512 bins. Halving as float would move the expected grid for odd rates.
        EXPECT_FLOAT_EQ(info.signalFrequency, static_cast<float>(r.rate / 2) / 512.0f * r.signalBin);
        // The absolute term is needed because the reference distortion can be 0, where a relative
        // tolerance alone would demand equality.
        EXPECT_NEAR(info.distortion, r.distortion, 1e-3 * r.distortion + 1e-3);
        // Components near the float floor of the spectrum have no stable position.
        if (r.noise > 1e-5 * scale) {
            EXPECT_NEAR(info.noiseAmplitude, r.noise, 1e-3 * r.noise);
            EXPECT_FLOAT_EQ(info.noiseFrequency, static_cast<float>(r.rate / 2) / 512.0f * r.noiseBin);
        } else {
            // Here the amplitude is only bounded, and the noise frequency is not compared.
            EXPECT_LT(info.noiseAmplitude, 1e-4 * scale);
        }
    }
}

// The window's gain is √N / √Σw² of scipy's Kaiser window for 160 dB, normalised to mean 1.
TEST(SpectrumAnalyser, WindowGainAndSineAtBinCentre) {
    std::string const out = mensor_test::RunReference("window_gain.py", {});
    CSpectrumAnalyser analyser;
    EXPECT_NEAR(analyser.WindowGain(), std::stod(out), 1e-5);
    // A sine of amplitude A at a bin centre has the power A² in its bin.
    std::vector<float> frame(N), power(CSpectrumAnalyser::Half);
    // Exactly 64 periods fit into the frame, so the peak sits on bin 64 and not between two bins;
    // 0.7² gives the expected 0.49.
    for (unsigned i = 0; i < N; ++i)
        frame[i] = 0.7f * static_cast<float>(std::cos(2 * M_PI * 64 * i / N));
    analyser.ComputePowerSpectrum(power.data(), frame.data());
    EXPECT_NEAR(power[64], 0.49f, 1e-4f);
}

// Bins are found by rounding down: at 5000 samples/s a bin is 2500 / 512 = 4.88 Hz wide, so 100 Hz
// is at 20.48 and falls into bin 20, and 2499 Hz at 511.8 into 511. Half the rate itself has no
// bin. The largest unsigned value checks that scaling f doesn't wrap round into a valid bin, and
// rate 1 that a halved rate of 0 gives -1 and not a division by zero.
TEST(SpectrumAnalyser, FrequencyGrid) {
    struct Case {
        unsigned rate;
        unsigned f;
        int bin;
    } const cases[] = {
        {5000, 0, 0},     {5000, 100, 20},     {5000, 2499, 511}, {5000, 2500, -1}, {5000, 4294967295u, -1},
        {5001, 2500, -1}, {51200, 25599, 511}, {1, 0, -1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CSpectrumAnalyser::FrequencyBin(c.rate, c.f), c.bin) << c.rate << " " << c.f;
    // The way back gives the start of the bin, not the frequency put in: bin 20 is 97.65625 Hz. A
    // bin past the last one gives -1.
    EXPECT_FLOAT_EQ(CSpectrumAnalyser::BinFrequency(5000, 20), 2500.0f / 512.0f * 20.0f);
    EXPECT_FLOAT_EQ(CSpectrumAnalyser::BinFrequency(5000, 511), 2500.0f / 512.0f * 511.0f);
    EXPECT_EQ(CSpectrumAnalyser::BinFrequency(5000, 512), -1.0f);
}

// A row of 100 Hz of RMS 1 at 5000 samples/s.
TEST(SpectrumAnalyser, HundredHertzRow) {
    CSpectrumAnalyser analyser;
    std::vector<float> frame(N), power(CSpectrumAnalyser::Half);
    for (unsigned i = 0; i < N; ++i)
        frame[i] = static_cast<float>(std::sqrt(2.0) * std::sin(2 * M_PI * 100 * i / 5000.0));
    SSignalCharacteristics info;
    // A null source is allowed; the amplitude is then the deviation, as for an AC source.
    analyser.MeasureTimeDomain(frame.data(), nullptr, info);
    analyser.ComputePowerSpectrum(power.data(), frame.data());
    analyser.AnalyseSpectrum(power.data(), 5000, nullptr, info);
    float const bin = 2500.0f / 512.0f;
    // 100 Hz lies between bin 20 (97.66 Hz) and bin 21 (102.54 Hz), almost halfway, so either may
    // hold the peak.
    EXPECT_TRUE(info.signalFrequency == 20 * bin || info.signalFrequency == 21 * bin) << info.signalFrequency;
    EXPECT_NEAR(info.narrowBandAmplitude, 1.0f, 1e-3f);
    EXPECT_NEAR(info.amplitude, 1.0f, 1e-3f);
    EXPECT_LT(info.signalBand.first, info.signalFrequency);
    EXPECT_GT(info.signalBand.second, info.signalFrequency);
}

// Constant frames: rms² - mean² in single precision falls below 0 for many levels; the deviation
// is 0, never NaN, so a DC average stays finite.
TEST(SpectrumAnalyser, ConstantFramesHaveNoSpread) {
    CSpectrumAnalyser analyser;
    SCalibrationSpec dc;
    dc.IsDCSource = true;
    std::vector<float> frame(N);
    // Whether the rounding goes below 0 depends on the level, so the sweep takes many of them,
    // from 0.001 to about 9.89.
    for (int step = 0; step < 2301; ++step) {
        float const level = 0.001f + 0.0043f * static_cast<float>(step);
        std::fill(frame.begin(), frame.end(), level);
        SSignalCharacteristics info;
        analyser.MeasureTimeDomain(frame.data(), &dc, info);
        // Only NaN differs from itself, so this fails for NaN alone. It is fatal because the
        // comparisons after it would say little.
        ASSERT_EQ(info.noiseAmplitude, info.noiseAmplitude) << level;
        EXPECT_GE(info.noiseAmplitude, 0.0f);
        EXPECT_LT(info.noiseAmplitude, 1e-6f * level);
        EXPECT_FLOAT_EQ(info.amplitude, level);
    }
}

TEST(SpectrumAnalyser, CalibratorFrequencyWithoutBinClearsTheFigures) {
    CSpectrumAnalyser analyser;
    std::vector<float> frame(N), power(CSpectrumAnalyser::Half);
    for (unsigned i = 0; i < N; ++i)
        frame[i] = static_cast<float>(std::sin(2 * M_PI * 100 * i / 5000.0));
    analyser.ComputePowerSpectrum(power.data(), frame.data());
    // 2500 Hz is the first frequency without a bin at this rate. The others can't be converted to
    // unsigned with a defined result, so they have to be caught while still float.
    for (float frequency :
         {2500.0f, 1e12f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCalibrationSpec source;
        source.CalibratorFrequency = frequency;
        SSignalCharacteristics info;
        // Values other than the defaults show that the figures are really cleared and not just
        // left untouched.
        info.narrowBandAmplitude = 9;
        info.noiseAmplitude = 9;
        info.distortion = 9;
        analyser.AnalyseSpectrum(power.data(), 5000, &source, info);
        EXPECT_EQ(info.narrowBandAmplitude, 0.0f) << frequency;
        EXPECT_EQ(info.noiseAmplitude, 0.0f);
        EXPECT_EQ(info.distortion, 0.0f);
        EXPECT_EQ(info.signalFrequency, 0.0f);
        EXPECT_EQ(info.signalBand, std::make_pair(0.0f, 0.0f));
    }
}

// SumHarmonics changes the array: bins it has dealt with are set to 0, the peak itself stays. For
// a peak at bin 11 it adds the largest value around each multiple: 0.25 at 22 and 0.0625 at 44
// make 0.3125. The 0.125 at 23 is cleared with its neighbour but not added. For the peak at bin 10
// nothing is added or cleared.
TEST(SpectrumAnalyser, HarmonicsOfAPeakAtBinTenOrBelowAreNotSearched) {
    std::vector<float> values(512, 0.0f);
    values[10] = 1;
    values[20] = 0.5f;
    EXPECT_EQ(CSpectrumAnalyser::SumHarmonics(values.data(), 512, 10, 5), 0.0f);
    EXPECT_EQ(values[20], 0.5f);
    values[11] = 1;
    values[22] = 0.25f;
    values[23] = 0.125f;
    values[44] = 0.0625f;
    EXPECT_FLOAT_EQ(CSpectrumAnalyser::SumHarmonics(values.data(), 512, 11, 5), 0.3125f);
    EXPECT_EQ(values[22], 0.0f);
    EXPECT_EQ(values[23], 0.0f);
    EXPECT_EQ(values[44], 0.0f);
    EXPECT_EQ(values[11], 1.0f);
}

// IsStable takes the reference by reference and moves it to the new value only when it returns
// false. A slow drift is thus measured against a fixed point until it leaves the band. The
// tolerance is relative: -2 against -2.1 differs by 0.1, more than 0.05, yet is stable. A NaN
// value is unstable and becomes the reference; an infinite reference is replaced by the next
// finite value.
TEST(StabilityTest, ReferenceFollowsOnlyOutsideTheBand) {
    struct Case {
        float value, reference, tolerance;
        bool stable;
        float referenceAfter;
    } const cases[] = {
        {0, 0, 0.05f, true, 0},
        {1, 0, 0.5f, false, 1},
        {1, 1.04f, 0.05f, true, 1.04f},
        {1, 1.06f, 0.05f, false, 1},
        {-2, -2.1f, 0.05f, true, -2.1f},
        {std::numeric_limits<float>::quiet_NaN(), 1, 0.05f, false, std::numeric_limits<float>::quiet_NaN()},
        {1, std::numeric_limits<float>::infinity(), 0.05f, false, 1},
    };
    for (Case const& c : cases) {
        float reference = c.reference;
        EXPECT_EQ(IsStable(c.value, reference, c.tolerance), c.stable) << c.value << " " << c.reference;
        // NaN never compares equal, not even to itself, so this case needs its own check.
        if (std::isnan(c.referenceAfter))
            EXPECT_TRUE(std::isnan(reference));
        else
            EXPECT_EQ(reference, c.referenceAfter);
    }
}

// The start-corrected average is the mean with weights exp(-(n-k)/a), normalised (numpy).
TEST(Averaging, StartCorrectedAgainstNormalisedWeights) {
    std::string const out = mensor_test::RunReference("average_reference.py", {});
    std::istringstream lines(out);
    unsigned averaging = 0;
    unsigned count = 0;
    // The script prints the averaging constant and the count, then one pair of value and expected
    // average per frame.
    lines >> averaging >> count;
    std::vector<float> values(count), expected(count);
    for (unsigned i = 0; i < count; ++i)
        lines >> values[i] >> expected[i];
    // Without this, empty output would leave the count at 0 and the loop would pass without
    // comparing anything.
    ASSERT_GT(count, 0u);
    SAverSignalCharacteristics average;
    for (unsigned i = 0; i < count; ++i) {
        SSignalCharacteristics frame;
        frame.amplitude = values[i];
        frame.distortion = 2 * values[i];
        // Factor and scale are not averaged: whatever the frames carry, the average keeps its 1,
        // as checked after the loop.
        frame.factor = 7;
        frame.scale = 3;
        average.Accumulate(averaging, frame);
        EXPECT_NEAR(average.amplitude, expected[i], 1e-4f * std::fabs(expected[i]) + 1e-5f) << i;
        EXPECT_NEAR(average.distortion, 2 * expected[i], 2e-4f * std::fabs(expected[i]) + 1e-5f);
    }
    EXPECT_EQ(average.frameCount, count);
    EXPECT_EQ(average.factor, 1.0f);
    EXPECT_EQ(average.scale, 1.0f);
}

// The first frame replaces whatever the average held, so the 100 leaves no trace. An averaging
// constant of 0 must replace as well and not divide by zero.
TEST(Averaging, FirstFrameAndZeroAveragingReplace) {
    SAverSignalCharacteristics average;
    average.amplitude = 100;
    SSignalCharacteristics frame;
    frame.amplitude = 2;
    average.Accumulate(10, frame);
    EXPECT_EQ(average.amplitude, 2.0f);
    frame.amplitude = 5;
    average.Accumulate(0, frame);
    EXPECT_EQ(average.amplitude, 5.0f);
    // Reset also clears the reference of the stability test, while the factor goes back to 1, its
    // neutral value, and not to 0.
    average.amplitudeReference = 1;
    average.Reset();
    EXPECT_EQ(average.frameCount, 0u);
    EXPECT_EQ(average.amplitudeReference, 0.0f);
    EXPECT_EQ(average.amplitude, 0.0f);
    EXPECT_EQ(average.factor, 1.0f);
}

}  // namespace
