// The hose and the curve-track deviation against the numpy references of
// testdata/make_instrument_reference.py (instruments.txt), over testdata/instruments.lake.
#include "evaluation/QEvSpectrogramInstruments.h"

#include "InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace instrumenttest;

namespace {

const QClavis kSpectrogram(3, 3500, 1, 5, 180, 1);

// The source spectrogram has parameter 180; a hose result is stored under the number of the hose
// parameter that produced it.
QClavis HoseKey(int parameter) { return QClavis(3, CSchlauchTool::kInstrument, 1, 5, parameter, 1); }

CMeasuringUnit SpectrogramDecibel() {
    return CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 2e-5f, CMeasuringUnit::flagLog);
}

class SpectrogramTest : public InstrumentFixture {
protected:
    // Fills cells 0 to 9 with one reference spectrum each, 0.5 Hz between lines. The unit is a
    // parameter because the hose averages levels and linear values differently. The pass decides
    // which call of process sees the data as new.
    void InsertSpectrogram(unsigned pass, CMeasuringUnit const& y) {
        for (int cell = 0; cell < 10; ++cell) {
            const std::vector<float> values = RefFloats(m_reference.at("spectrogram_" + std::to_string(cell)));
            QEvSigCurve curve;
            curve.ImportData(values.data(), unsigned(values.size()), 0.5f, Hz(), y);
            m_values->TrackCurveStore().InsertValue(kSpectrogram, cell, curve, pass);
        }
    }
};

}  // namespace

// Methods 1 to 6 over cells 2..5 (the common x range of both polygons), in dB.
TEST_F(SpectrogramTest, HoseMethodsMatchTheReference) {
    CSchlauchTool hose(&m_instance, m_values.get());
    hose.OnInsertCandidate();
    InsertSpectrogram(1, SpectrogramDecibel());
    OutputCapture output;
    EXPECT_TRUE(hose.process(1));
    // Parameters 905 and 906 share a reference: with levels the last method gives the maximum too.
    const struct {
        int parameter;
        char const* reference;
    } cases[] = {{901, "minimum"}, {902, "mean"},    {903, "logmean"},
                 {904, "logsum"},  {905, "maximum"}, {906, "maximum"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.parameter);
        unsigned pass = 0;
        CMeasuringUnit unit;
        const auto track = ScalarTrack(*m_values, HoseKey(c.parameter), &pass, &unit);
        const std::vector<float> expected = RefFloats(m_reference.at(std::string("hose_") + c.reference));
        ASSERT_EQ(track.size(), expected.size());
        // Index 0 of the reference is cell 2, where the common x range starts, hence i + 2. The
        // tolerance is relative, as sums and means round differently from numpy.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(track.at(int64_t(i + 2)), expected[i], 1e-4f * std::fabs(expected[i])) << i;
        // Input of pass 1 yields results marked for pass 2, so an instrument that builds on them
        // finds them in the next round.
        EXPECT_EQ(pass, 2u);
        EXPECT_TRUE(unit == SpectrogramDecibel());
    }
    // These two parameters are refused with one message each, and the refusal does not keep the
    // other six from being calculated.
    EXPECT_TRUE(ScalarTrack(*m_values, HoseKey(907)).empty());
    EXPECT_TRUE(ScalarTrack(*m_values, HoseKey(908)).empty());
    const auto reports = output.reports();
    ASSERT_EQ(reports.size(), 2u);
    const std::wstring source = m_instance.FormatClavisText(kSpectrogram, std::bitset<6>().set()).GetString();
    EXPECT_EQ(reports[0].text, L"Hose: invalid IpCalcParams for source " + source + L"\n");
    EXPECT_EQ(reports[1].text, L"Hose: Trigger Id mismatch (Speed up [1]) for source " + source + L"\n");
    EXPECT_EQ(reports[1].style, PrWin::StyleWarning);
    // The spectrogram was stored for pass 1, so pass 2 finds no new source.
    EXPECT_FALSE(hose.process(2));
}

// In a linear unit method 6 is the root mean square and method 4 the mean.
TEST_F(SpectrogramTest, HoseInALinearUnit) {
    CSchlauchTool hose(&m_instance, m_values.get());
    hose.OnInsertCandidate();
    InsertSpectrogram(1, Pa());
    OutputCapture output;
    EXPECT_TRUE(hose.process(1));
    // The same parameters as above with other references: 903 gives the logarithmic mean for
    // levels but the plain mean here, and 904 the logarithmic sum for levels but the root mean
    // square here.
    for (auto const& [parameter, reference] : {std::pair{904, "rms"}, {903, "mean"}}) {
        const auto track = ScalarTrack(*m_values, HoseKey(parameter));
        const std::vector<float> expected = RefFloats(m_reference.at(std::string("hose_") + reference));
        ASSERT_EQ(track.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(track.at(int64_t(i + 2)), expected[i], 1e-4f * std::fabs(expected[i])) << parameter;
    }
}

TEST_F(SpectrogramTest, HoseOutsideTheSpectrogram) {
    CSchlauchTool hose(&m_instance, m_values.get());
    hose.OnInsertCandidate();
    // Spectra only at cells 7..9, beyond the hose's x range.
    for (int cell = 7; cell < 10; ++cell)
        m_values->TrackCurveStore().InsertValue(kSpectrogram, cell, MakeCurve({1, 2, 3}), 1);
    OutputCapture output;
    EXPECT_FALSE(hose.process(1));
    const std::wstring source = m_instance.FormatClavisText(kSpectrogram, std::bitset<6>().set()).GetString();
    const auto reports = output.reports();
    // Several hoses share this source and report for themselves, so the count has a lower bound
    // and the first text alone is compared.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports[0].text,
              L"Hose für " + source + L": keine Spektrogramm-Daten innerhalb des x-Bereichs des Schlauchs.\n");
    EXPECT_EQ(reports[0].style, PrWin::StyleLine);
    // Spectra whose lines all lie below the band.
    m_values->DismissValues();
    // The cells now fit the x range, but three lines at 0.5 Hz reach no further than 1 Hz, so the
    // failure lies in the other direction and has its own text.
    for (int cell = 2; cell < 6; ++cell)
        m_values->TrackCurveStore().InsertValue(kSpectrogram, cell, MakeCurve({1, 2, 3}, 0.5f), 1);
    // A second capture, so that index 0 is the first report of this run and not of the one before.
    OutputCapture outside;
    EXPECT_FALSE(hose.process(1));
    EXPECT_EQ(outside.reports()[0].text,
              L"Hose für " + source + L": Schlauch liegt in 'Hz'-Richtung komplett außerhalb des Spektrogramms.\n");
}

TEST_F(SpectrogramTest, CurveTrackDeviationAtTheLargestDifference) {
    CCurveTrackDeviation deviation(&m_instance, m_values.get(), m_learn.get());
    deviation.OnInsertCandidate();
    InsertSpectrogram(1, SpectrogramDecibel());
    EXPECT_FALSE(deviation.process(1));  // nothing learned
    // Learned curves are filed under the key that the value store gave the spectrogram, so the
    // spectrogram has to be inserted before this lookup.
    const QIdx1 track = m_values->TrackCurveStore().KeyOfQuinter(kSpectrogram);
    auto& learned = m_learn->LearnedCurveTrack().Map()[track];
    // Learned cells run from 1 to 10 and measured ones from 0 to 9, so cells 1 to 9 exist on both
    // sides.
    for (int cell = 1; cell <= 10; ++cell) {
        const std::vector<float> values = RefFloats(m_reference.at("learned_" + std::to_string(cell)));
        QEvLearnCurve curve;
        curve.Average().ImportData(values.data(), unsigned(values.size()), 0.5f, Hz(), SpectrogramDecibel());
        learned.emplace(cell, curve);
    }
    EXPECT_TRUE(deviation.process(1));
    const QClavis key(3, CCurveTrackDeviation::kInstrument, 1, 5, 951, 1);
    auto const& curves = m_values->SigCurveLimitMap();
    ASSERT_NE(curves.find(key), curves.end());
    QEvSigLimitCurve const& stored = curves.find(key)->second;
    const auto reference = m_reference.at("deviation");
    const std::vector<float> expected = RefFloats(reference, 1);
    ASSERT_EQ(stored.size(), expected.size());
    // Bits are compared without a tolerance: the stored curve must match the reference exactly.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Bits(stored.CurveData()[i]), Bits(expected[i])) << i;
    EXPECT_EQ(stored.delta(0), 0.5f);
    // Stored in pass 1 and listed for pass 2, like the hose results.
    EXPECT_EQ(m_values->FinalCurveStore().ToValidateMap().at(key).tag, 2u);
    EXPECT_FALSE(deviation.process(2));

    // A spectrogram equal to its learned one gives nothing.
    m_values->DismissValues();
    for (int cell = 1; cell <= 10; ++cell) {
        // The learned average itself is inserted as the measured curve, so the difference is 0
        // throughout. A largest difference of 0 stores no curve, and process returns false.
        QEvSigCurve same = learned.at(cell).Average();
        m_values->TrackCurveStore().InsertValue(kSpectrogram, cell, same, 1);
    }
    EXPECT_FALSE(deviation.process(1));
}
