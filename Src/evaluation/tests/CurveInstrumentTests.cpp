// The curve instruments against the numpy references of testdata/make_instrument_reference.py
// (instruments.txt), over testdata/instruments.lake; the hat intervals over limits.lake.
#include "evaluation/QEvCurveInstruments.h"
#include "evaluation/QEvSpecRange.h"

#include "InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace instrumenttest;

namespace {

const QClavis kCurveSpectrum(3, 2500, 1, 5, 170, 1);

QClavis CurveOutput(int parameter, int sensor = 1) {
    return QClavis(3, CCurveDeviation::kInstrument, 1, 5, parameter, sensor);
}

CMeasuringUnit CurveDecibel() { return CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 2e-5f, CMeasuringUnit::flagLog); }

QEvSigCurve CurveOf(std::vector<float> const& values, float delta, CMeasuringUnit const& y) {
    QEvSigCurve curve;
    curve.ImportData(values.data(), static_cast<unsigned>(values.size()), delta, Hz(), y);
    return curve;
}

class CurveInstrumentTest : public InstrumentFixture {
protected:
    void InsertSpectrum(QClavis const& key, std::vector<float> const& values, unsigned pass, float delta = 0.5f,
                        CMeasuringUnit const& y = CurveDecibel()) {
        QEvSigCurve curve = CurveOf(values, delta, y);
        curve.context(0x30);
        curve.expire(SignalBase::measuring_expire_t(3));
        m_values->InsertSigCurve(key, curve, pass);
    }
    void Learn(QClavis const& key, unsigned count) {
        QEvLearnCurve learned;
        learned.Average() = CurveOf(RefFloats(m_reference.at("learned_mean")), 0.5f, CurveDecibel());
        learned.SqAverage() = CurveOf(RefFloats(m_reference.at("learned_squares")), 0.5f, CurveDecibel());
        learned.LearnCount = count;
        m_learn->LearnedSigCurveMap().emplace(key, learned);
    }
};

}  // namespace

// Areas, means, the chimney and the extremes: value, position, unit, pass, context and expiry.
TEST_F(CurveInstrumentTest, CurveDeviationMatchesTheReference) {
    CCurveDeviation deviation(&m_instance, m_values.get(), m_learn.get());
    deviation.OnInsertCandidate();
    InsertSpectrum(kCurveSpectrum, RefFloats(m_reference.at("spectrum")), 1);
    Learn(kCurveSpectrum, 3);
    OutputCapture output;
    EXPECT_TRUE(deviation.process(1));
    const struct {
        int parameter;
        char const* name;
    } cases[] = {{701, "above"},   {702, "below"},      {703, "chimney"},    {704, "minimum"},
                 {705, "maximum"}, {706, "mean_above"}, {707, "mean_below"}, {708, "clipped"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        const QClavis key = CurveOutput(c.parameter);
        QEvStoreSValue const* value = Single(key);
        ASSERT_NE(value, nullptr);
        const float expected = RefFloat(m_reference.at(std::string("curve_") + c.name)[0]);
        EXPECT_NEAR(value->Value, expected, 2e-5f * std::fabs(expected) + 1e-6f);
        EXPECT_EQ(Bits(value->Position), m_reference.at(std::string("curve_") + c.name)[1]);
        EXPECT_EQ(value->context(), 0x30u);
        EXPECT_EQ(value->expire(), SignalBase::measuring_expire_t(3));
        EXPECT_EQ(Pass(key), 2u);
        EXPECT_TRUE(m_values->GetMeasuringUnit(key) == CurveDecibel());
    }
    // A polygon wholly below x 0 gives 0.
    ASSERT_NE(Single(CurveOutput(711)), nullptr);
    EXPECT_EQ(Single(CurveOutput(711))->Value, 0.0f);
    // Extremes over a polygon starting below x 0 or of one point, type 6, no polygon, a missing
    // parameter and a chimney learned too few times: nothing.
    for (int parameter : {709, 710, 712, 713, 714, 715})
        EXPECT_EQ(Single(CurveOutput(parameter)), nullptr) << parameter;
    EXPECT_EQ(Texts(output),
              (std::vector<std::wstring>{L"CCurveDeviation::process() -- unknown calculation requested\n",
                                         L"CCurveDeviation::ExtractSpectralDifference(): parameter error for"}));
    // The spectrum arrived in pass 1.
    EXPECT_FALSE(deviation.process(2));
}

TEST_F(CurveInstrumentTest, ChimneyNeedsALogarithmicUnitAndALearnedCurve) {
    CCurveDeviation deviation(&m_instance, m_values.get(), m_learn.get());
    deviation.OnInsertCandidate();
    InsertSpectrum(kCurveSpectrum, RefFloats(m_reference.at("spectrum")), 1);
    OutputCapture output;
    deviation.process(1);
    EXPECT_EQ(Single(CurveOutput(703)), nullptr);
    m_values->DismissValues();
    Learn(kCurveSpectrum, 3);
    InsertSpectrum(kCurveSpectrum, RefFloats(m_reference.at("spectrum")), 1, 0.5f, Pa());
    deviation.process(1);
    EXPECT_EQ(Single(CurveOutput(703)), nullptr);
    EXPECT_NE(Single(CurveOutput(701)), nullptr);
}

TEST_F(CurveInstrumentTest, PolygonWalkEdges) {
    const std::vector<float> data = {1, 2, 3, 4};
    // Fewer than two points from x 0 on, and a vertical step.
    EXPECT_EQ(CCurveDeviation::PolygonArea({{-3, 9}, {-1, 9}}, data.data(), 4, 1.0f, false), 0.0f);
    EXPECT_EQ(CCurveDeviation::PolygonArea({{1, 9}}, data.data(), 4, 1.0f, false), 0.0f);
    EXPECT_EQ(CCurveDeviation::PolygonArea({{0, 0}, {1, 0}, {1, 5}, {3, 5}}, data.data(), 4, 1.0f, true), 1.0f + 2.0f);
    float value = 0.0f;
    float position = 0.0f;
    EXPECT_FALSE(CCurveDeviation::PolygonExtreme({{9, 0}, {12, 0}}, data.data(), 4, 1.0f, true, value, position));
    EXPECT_FALSE(CCurveDeviation::PolygonExtreme({}, data.data(), 4, 1.0f, true, value, position));
    EXPECT_TRUE(CCurveDeviation::PolygonExtreme({{1, 0}, {2, 0}}, data.data(), 4, 1.0f, false, value, position));
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(position, 1.0f);
}

// Lines that are not finite numbers leave a value that is not one either, for the evaluation to
// enter as a violation; a spectrum without line spacing cannot be walked and gets no value.
TEST_F(CurveInstrumentTest, LinesThatAreNotFiniteAndSpectraWithoutSpacing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> data = {1, -inf, 3, 4};
    EXPECT_TRUE(std::isnan(CCurveDeviation::PolygonArea({{0, 5}, {3, 5}}, data.data(), 4, 1.0f, false)));
    float value = 0.0f;
    float position = 0.0f;
    EXPECT_TRUE(CCurveDeviation::PolygonExtreme({{0, 0}, {3, 0}}, data.data(), 4, 1.0f, true, value, position));
    EXPECT_EQ(value, -inf);
    EXPECT_EQ(position, 1.0f);

    CCurveDeviation deviation(&m_instance, m_values.get(), m_learn.get());
    deviation.OnInsertCandidate();
    std::vector<float> spectrum = RefFloats(m_reference.at("spectrum"));
    spectrum[3] = nan;
    InsertSpectrum(kCurveSpectrum, spectrum, 1);
    OutputCapture quiet;
    EXPECT_TRUE(deviation.process(1));
    ASSERT_NE(Single(CurveOutput(701)), nullptr);
    EXPECT_TRUE(std::isnan(Single(CurveOutput(701))->Value));
    ASSERT_NE(Single(CurveOutput(706)), nullptr);
    EXPECT_TRUE(std::isnan(Single(CurveOutput(706))->Value));

    m_values->DismissValues();
    InsertSpectrum(kCurveSpectrum, RefFloats(m_reference.at("spectrum")), 1, 0.0f);
    OutputCapture output;
    EXPECT_FALSE(deviation.process(1));
    for (int parameter : {701, 702, 704, 705, 706, 707})
        EXPECT_EQ(Single(CurveOutput(parameter)), nullptr) << parameter;
    size_t reports = 0;
    for (std::wstring const& text : Texts(output))
        reports += text == L"CCurveDeviation::ExtractSpectralDifference(): spectrum without line spacing for" ? 1 : 0;
    EXPECT_GE(reports, 6u);
}

TEST_F(CurveInstrumentTest, FirstMaximumIsTheFundamental) {
    CCurveFirstMax first(&m_instance, m_values.get());
    first.OnInsertCandidate();
    std::vector<float> lines(400, 0.0f);
    for (int h = 1; h * 40 < 400; ++h)
        lines[size_t(h * 40)] = 10.0f;
    lines[20] = 50.0f;  // below the start line 31
    InsertSpectrum(kCurveSpectrum, lines, 1, 1.0f, Pa());
    InsertSpectrum(QClavis(3, 2500, 1, 5, 170, 2), lines, 1, 1.0f, Pa());
    EXPECT_TRUE(first.process(1));
    const QClavis key(3, CCurveFirstMax::kInstrument, 1, 5, 801, 1);
    ASSERT_NE(Single(key), nullptr);
    EXPECT_EQ(Single(key)->Value, 40.0f);
    EXPECT_EQ(Single(key)->context(), QValueStoreItemBase::kDefaultContext);
    EXPECT_EQ(Pass(key), 2u);
    EXPECT_TRUE(m_values->GetMeasuringUnit(key) == Hz());
    // Another source parameter named, and another sensor with no filter.
    EXPECT_EQ(Single(QClavis(3, CCurveFirstMax::kInstrument, 1, 5, 802, 1)), nullptr);
    ASSERT_NE(Single(QClavis(3, CCurveFirstMax::kInstrument, 1, 5, 803, 2)), nullptr);
}

// The hats of limits.lake: hat 200 (lines 2..4, maximum) over a spectrum of the same sensor.
TEST_F(CurveInstrumentTest, CurveIntervalsOverHats) {
    LoadLake("limits.lake");
    CCurveIntervals spectra(CQEvSpecRange::kHatOfSpectrum, &m_instance, m_values.get());
    CCurveIntervals orders(CQEvSpecRange::kHatOfOrders, &m_instance, m_values.get());
    spectra.OnInsertCandidate();
    orders.OnInsertCandidate();
    const std::vector<float> ramp = {5, 1, 7, 3, 9, 2, 8, 4, 6, 0};
    InsertSpectrum(QClavis(3, 2700, 1, 5, 170, 8), ramp, 1, 1.0f, Pa());
    EXPECT_FALSE(spectra.process(1));
    EXPECT_FALSE(orders.process(1));
    InsertSpectrum(QClavis(3, 2500, 1, 5, 170, 8), ramp, 1, 1.0f, Pa());
    OutputCapture output;
    EXPECT_FALSE(orders.process(1));
    EXPECT_TRUE(spectra.process(1));
    const QClavis key(3, CQEvSpecRange::kHatOfSpectrum, 1, 5, 200, 8);
    ASSERT_NE(Single(key), nullptr);
    EXPECT_EQ(Single(key)->Value, 9.0f);
    EXPECT_EQ(Single(key)->Position, 4.0f);
    EXPECT_EQ(Single(key)->context(), 0x30u);
    EXPECT_EQ(Pass(key), 2u);
    EXPECT_EQ(m_values->SingleValueMap().size(), 1u);
    EXPECT_FALSE(spectra.process(2));
}
