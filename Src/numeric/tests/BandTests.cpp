#include "numeric/ScaleSampler.h"
#include "numeric/TerzKonverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace numeric;

TEST(ScaleSampler, LinearSamplerSteps) {
    CLinScaleSampler s(0, 10, 100, 200);
    EXPECT_EQ(s++, 100);
    EXPECT_EQ(s++, 110);
    EXPECT_EQ(s.y(5), 150);
    EXPECT_EQ(s.x(150), 5);
    EXPECT_EQ(s.x_i(), 1);
    EXPECT_EQ(s.step(), 10);
    s.restart();
    EXPECT_EQ(s++, 100);
    CLinScaleSampler shifted(2, 12, 100, 200);
    EXPECT_EQ(shifted.x(150), 7);
}

TEST(ScaleSampler, CopiesStartAgain) {
    CLinScaleSampler s(0, 10, 100, 200);
    s++;
    s++;
    CLinScaleSampler copy(s);
    EXPECT_EQ(copy++, 100);
    CLinScaleSampler other(0, 1, 0, 1);
    other = s;
    EXPECT_EQ(other++, 100);
    EXPECT_EQ(other++, 110);

    CLogScaleSampler log(0, 3, 10, 10000);
    log++;
    CLogScaleSampler logCopy(log);
    EXPECT_NEAR(logCopy++, 10, 1e-4);
    CLogScaleSampler logOther(0, 1, 2, 4);
    logOther = log;
    EXPECT_NEAR(logOther++, 10, 1e-4);
    EXPECT_NEAR(logOther++, 100, 1e-3);
}

TEST(ScaleSampler, LogarithmicSamplerSteps) {
    CLogScaleSampler s(0, 3, 10, 10000);
    EXPECT_NEAR(s.x_i(), 10, 1e-4);
    for (float expected : {10.0f, 100.0f, 1000.0f, 10000.0f})
        EXPECT_NEAR(s++, expected, expected * 1e-5f);
    EXPECT_NEAR(s.x(1000), 2, 1e-5);
    EXPECT_NEAR(s.x_i(), 100000, 1);
    s.restart();
    EXPECT_NEAR(s++, 10, 1e-4);
    CScaleSampler& base = s;
    base.reset();
    EXPECT_NEAR(base++, 10, 1e-4);
}

TEST(TerzKonverter, BandNumbersAndIndices) {
    EXPECT_EQ(CTerzKonverter::Freq2Terz(27.5f, 0), 0);
    EXPECT_EQ(CTerzKonverter::InTerz(27.5f, 0), 1u);
    EXPECT_EQ(CTerzKonverter::InTerz(55, 1), 2u);
    EXPECT_EQ(CTerzKonverter::Freq2Terz(15, 0), 0);
    EXPECT_EQ(CTerzKonverter::InTerz(15, 0), 1u);
    EXPECT_EQ(CTerzKonverter::InTerz(24, 0), 1u);  // between 20 Hz and the scale's base
    EXPECT_EQ(CTerzKonverter::InTerz(1000, 3), 8u);
    EXPECT_EQ(CTerzKonverter::InTerz(110, 2), 25u);
    EXPECT_EQ(CTerzKonverter::Freq2Terz(880, 7), CTerzKonverter::Freq2Terz(880, 0));
}

TEST(TerzKonverter, TableSizes) {
    EXPECT_EQ(CTerzKonverter::MaxBand(0), 37u);
    EXPECT_EQ(CTerzKonverter::MaxBand(1), 13u);
    EXPECT_EQ(CTerzKonverter::MaxBand(2), 145u);
    EXPECT_EQ(CTerzKonverter::MaxBand(3), 28u);
    EXPECT_EQ(CTerzKonverter::MaxBand(7), 145u);
}

TEST(TerzKonverter, BandEdgesAndCentres) {
    EXPECT_EQ(CTerzKonverter::BandStart(0, 0), 0);
    EXPECT_EQ(CTerzKonverter::BandEnd(0, 0), 27.5f);
    EXPECT_EQ(CTerzKonverter::BandCenter(0, 0), 0);
    EXPECT_EQ(CTerzKonverter::BandStart(1, 0), 27.5f);
    EXPECT_EQ(CTerzKonverter::BandEnd(1, 0), 34.648f);
    EXPECT_EQ(CTerzKonverter::BandCenter(1, 0), 30.868f);
    EXPECT_EQ(CTerzKonverter::BandEnd(9, 0), 220.0f);
    EXPECT_EQ(CTerzKonverter::BandEnd(8, 0), 174.604f);  // kept as stored
    EXPECT_EQ(CTerzKonverter::BandEnd(36, 0), 112640.0f);
    EXPECT_EQ(CTerzKonverter::BandEnd(50, 0), 112640.0f);
    EXPECT_EQ(CTerzKonverter::BandStart(50, 0), 112640.0f);
    EXPECT_EQ(CTerzKonverter::BandCenter(4, 1), 311.127f);
    EXPECT_EQ(CTerzKonverter::BandStart(13, 1), 112640.0f);
    EXPECT_FLOAT_EQ(CTerzKonverter::BandCenter(1, 2), (27.5f + 29.135f) / 2);
    EXPECT_EQ(CTerzKonverter::BandCenter(200, 2), 112640.0f);
    EXPECT_EQ(CTerzKonverter::BandStart(3, 9), 112640.0f);
    EXPECT_EQ(CTerzKonverter::BandEnd(3, 9), 225280.0f);
    EXPECT_FLOAT_EQ(CTerzKonverter::BandCenter(3, 9), 159297.02f);
    EXPECT_EQ(CTerzKonverter::BandCenter(0, 9), 0);
}

TEST(TerzKonverter, EveryThirdOctaveCentreFollowsItsRuleButTheStoredOne) {
    for (unsigned b = 1; b <= 36; ++b) {
        if (b == 21)
            continue;
        double rule = 27.5 * std::pow(2.0, (2.0 * b - 1) / 6);
        EXPECT_NEAR(CTerzKonverter::BandCenter(b, 0), rule, 5e-4 * rule) << b;
        EXPECT_GT(CTerzKonverter::BandCenter(b, 0), CTerzKonverter::BandStart(b, 0)) << b;
        EXPECT_LT(CTerzKonverter::BandCenter(b, 0), CTerzKonverter::BandEnd(b, 0)) << b;
    }
    EXPECT_EQ(CTerzKonverter::BandCenter(21, 0), 3322.438f);
}

// Zwicker's table of the critical bands (Zwicker, "Subdivision of the audible frequency range into
// critical bands", J. Acoust. Soc. Am. 33 (1961) 248): the upper edges of bands 1 to 24 and the
// centres of bands 2 to 24 (band 1 starts at 20 Hz here, not at 0).
TEST(TerzKonverter, BarkBandsAreZwickersCriticalBands) {
    float const upper[] = {100,  200,  300,  400,  510,  630,  770,  920,  1080, 1270, 1480,  1720,
                           2000, 2320, 2700, 3150, 3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500};
    float const centre[] = {0,    150,  250,  350,  450,  570,  700,  840,  1000, 1170, 1370,  1600,
                            1850, 2150, 2500, 2900, 3400, 4000, 4800, 5800, 7000, 8500, 10500, 13500};
    EXPECT_EQ(CTerzKonverter::BandStart(1, 3), 20);
    for (unsigned b = 1; b <= 24; ++b) {
        EXPECT_EQ(CTerzKonverter::BandEnd(b, 3), upper[b - 1]) << b;
        if (b > 1) {
            EXPECT_EQ(CTerzKonverter::BandStart(b, 3), upper[b - 2]) << b;
            EXPECT_EQ(CTerzKonverter::BandCenter(b, 3), centre[b - 1]) << b;
        }
    }
    // Above 15.5 kHz the bands run on to the top of the other scales; none is empty.
    EXPECT_EQ(CTerzKonverter::MaxBand(3), 28u);
    EXPECT_EQ(CTerzKonverter::BandEnd(27, 3), 112640);
    EXPECT_EQ(CTerzKonverter::BandCenter(27, 3), 56000);
    for (unsigned b = 1; b < CTerzKonverter::MaxBand(3); ++b) {
        EXPECT_LT(CTerzKonverter::BandStart(b, 3), CTerzKonverter::BandCenter(b, 3)) << b;
        EXPECT_LT(CTerzKonverter::BandCenter(b, 3), CTerzKonverter::BandEnd(b, 3)) << b;
    }

    // Lines every 10 Hz up to 990 Hz, each worth 1: every band holds its own lines, none is filled
    // from its neighbours.
    std::vector<float> lines(100, 1.0f);
    std::vector<float> bands(40, -1.0f);
    EXPECT_EQ(CTerzKonverter::TerzConversion(bands.data(), lines.data(), 100, 10, false, 3), 10u);
    EXPECT_EQ(bands[0], 2);   // 0 and 10 Hz
    EXPECT_EQ(bands[5], 11);  // 400 to 510 Hz
    EXPECT_EQ(bands[6], 12);  // 510 to 630 Hz
    EXPECT_EQ(bands[7], 14);  // 630 to 770 Hz
    EXPECT_EQ(bands[8], 15);  // 770 to 920 Hz
    EXPECT_EQ(bands[9], 8);   // 920 Hz to the last line
}

TEST(TerzKonverter, LinesOfTheDocumentedSpectrum) {
    const float lines[] = {1, 2, 4, 8, 16, 32, 64, 128};
    std::vector<float> bands(40, -1.0f);
    EXPECT_EQ(CTerzKonverter::TerzConversion(bands.data(), lines, 8, 10, false, 0), 6u);
    EXPECT_EQ(std::vector<float>(bands.begin(), bands.begin() + 7), (std::vector<float>{7, 8, 16, 32, 64, 128, -1}));
    EXPECT_EQ(CTerzKonverter::TerzConversion(bands.data(), lines, 0, 10, false, 0), 0u);
    EXPECT_EQ(CTerzKonverter::TerzConversion(bands.data(), lines, 8, 0, false, 0), 0u);
}

TEST(TerzKonverter, EmptyBandsBetweenLinesAreInterpolated) {
    const float lines[] = {2, 8, 30};
    std::vector<float> bands(40, -1.0f);
    // 0 Hz in band 0, 100 Hz in band 6 (87.3 to 110 Hz), 200 Hz in band 9.
    EXPECT_EQ(CTerzKonverter::TerzConversion(bands.data(), lines, 3, 100, false, 0), 10u);
    std::vector<float> expected = {2, 3, 4, 5, 6, 7, 8, 8 + 22.0f / 3, 8 + 44.0f / 3, 30};
    for (unsigned b = 0; b < 10; ++b)
        EXPECT_FLOAT_EQ(bands[b], expected[b]) << b;
}

TEST(TerzKonverter, LevelSumsAreEnergetic) {
    const float lines[] = {60, 60, 60, 70};
    std::vector<float> bands(10, -1.0f);
    EXPECT_EQ(CTerzKonverter::TerzConversion(bands.data(), lines, 4, 10, true, 0), 2u);
    EXPECT_NEAR(bands[0], 60 + 10 * std::log10(3.0), 1e-4);
    EXPECT_NEAR(bands[1], 70, 1e-4);
    // Far below the first line, a band's energy counts as nothing.
    const float quiet[] = {200, 10};
    EXPECT_EQ(CTerzKonverter::TerzConversion(bands.data(), quiet, 2, 30, true, 0), 2u);
    EXPECT_EQ(bands[1], 0);
}
