// The instruments over single values and scalar tracks against the numpy references of
// testdata/make_instrument_reference.py (instruments.txt), over testdata/instruments.lake.
#include "evaluation/QEvInstrumentShop.h"
#include "evaluation/QEvSvCalc.h"
#include "evaluation/QEvTrackCalc.h"
#include "evaluation/QEvTrackIntervals.h"
#include "evaluation/QEvTrackPolygon.h"
#include "evaluation/QEvTrackRange.h"
#include "evaluation/QEvTrackRegression.h"
#include "evaluation/QEvTrackTracks.h"

#include "InstrumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace instrumenttest;

namespace {

constexpr int kSvTrackMode = 3;

QClavis SvTrackKey(int instrument, int parameter) { return QClavis(kSvTrackMode, instrument, 1, 5, parameter, 1); }

// Message texts up to their key.
std::vector<std::wstring> SvTrackMessages(OutputCapture& output) {
    // Collects the texts and checks on the way that every report is a warning about the parameter
    // database, so the callers compare nothing but text.
    std::vector<std::wstring> texts;
    for (auto const& report : output.reports()) {
        EXPECT_EQ(report.category, PrWin::CatParameterDataBase);
        EXPECT_EQ(report.style, PrWin::StyleWarning);
        // The key behind this marker depends on the lake's texts and is cut off. A message without
        // the marker stays whole, including its line feed.
        const auto cut = report.text.find(L" Clavis ");
        texts.push_back(cut == std::wstring::npos ? report.text : report.text.substr(0, cut));
    }
    return texts;
}

class SvTrackTest : public InstrumentFixture {
protected:
    // Values at cells first, first + 1, ... of the track's dimension, stored for the pass.
    void InsertTrack(int parameter, std::vector<float> const& values, int firstCell, unsigned pass, int dimension = 0,
                     CMeasuringUnit const& unit = Pa()) {
        // A position holds 16 bits for each trigger dimension: cell 3 is 3 on the first and 3 <<
        // 16 = 196608 on the second. Context 0x12 and expiry 2 are the marks that tests look for
        // again in the results.
        for (size_t i = 0; i < values.size(); ++i)
            m_values->TrackScalarStore().InsertValue(SvTrackKey(2001, parameter),
                                                     int64_t(firstCell + int(i)) << (16 * dimension), values[i], unit,
                                                     0x12, SignalBase::measuring_expire_t(2), pass);
    }
};

}  // namespace

// Operations 1 to 7 over the reference rows: value, unit, pass, context and expiry.
TEST_F(SvTrackTest, SingleValueOperationsMatchTheReference) {
    CSvCalc calc(&m_instance, m_values.get());
    calc.OnInsertCandidate();
    CMeasuringUnit squared(Pa());
    squared.power(2);
    // Indexed by operation minus 1. The product squares the unit, operations 4 and 5 are
    // percentages whatever the operands are in, and the quotient has no unit.
    const CMeasuringUnit units[7] = {Pa(),
                                     Pa(),
                                     squared,
                                     CMeasuringUnit(CMeasuringUnit::muPercent),
                                     CMeasuringUnit(CMeasuringUnit::muPercent),
                                     Pa(),
                                     CMeasuringUnit()};
    int rows = 0;
    for (auto const& [name, patterns] : m_reference) {
        if (name.rfind("svcalc_", 0) != 0)
            continue;
        ++rows;
        SCOPED_TRACE(name);
        // Results of the row before would otherwise still be there and could pass for results of
        // this one.
        m_values->DismissValues();
        // The first operand carries a position, a limit state and limits. None of them may reach
        // the result, which is checked below for 0 in those fields.
        QEvStoreSValue a(RefFloat(patterns[0]), 7.0f, QVInstrumentParam::evalUpper, 1.0f, 2.0f);
        a.context(0x10);
        a.expire(SignalBase::measuring_expire_t(2));
        QEvStoreSValue b(RefFloat(patterns[1]), 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f);
        // The two contexts share no bit, so 0x10 and 0x04 must combine to 0x14. The expiries
        // differ as well, 2 against 4, and the result takes the smaller, since it is no longer
        // valid than its shorter-lived operand.
        b.context(0x04);
        b.expire(SignalBase::measuring_expire_t(4));
        m_values->InsertSValue(SvTrackKey(1001, 150), a, Pa(), 1);
        m_values->InsertSValue(SvTrackKey(1001, 151), b, Pa(), 1);
        OutputCapture output;
        EXPECT_TRUE(calc.process(1));
        for (int op = 1; op <= 7; ++op) {
            SCOPED_TRACE(op);
            const QClavis key = SvTrackKey(10201, 300 + op);
            QEvStoreSValue const* value = Single(key);
            // A row holds the two operands first and then the results of operations 1 to 7, so
            // operation 1 is at index 2.
            const float expected = RefFloat(patterns[size_t(op + 1)]);
            if (!std::isfinite(expected)) {
                EXPECT_EQ(value, nullptr);
                continue;
            }
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(Bits(value->Value), Bits(expected));
            EXPECT_EQ(value->Position, 0.0f);
            EXPECT_EQ(value->LimitState, 0);
            EXPECT_EQ(value->Limit, 0.0f);
            EXPECT_EQ(value->context(), 0x14u);
            EXPECT_EQ(value->expire(), SignalBase::measuring_expire_t(2));
            EXPECT_EQ(Pass(key), 2u);
            // The store keeps one unit per (mode, instrument, channel, sensor): the operation's
            // unit, and the last one written under the shared entry.
            ASSERT_TRUE(calc.FetchParameters(300 + op));
            // The key is the same for all seven operations, so the answer depends on the
            // parameters fetched just before; without the fetch it would be the unit of another
            // operation.
            EXPECT_TRUE(calc.ResultUnit(SvTrackKey(1001, 150)) == units[op - 1]);
        }
        // Operation 7 is the last to store under the shared entry, so its empty unit is the one
        // that remains.
        EXPECT_TRUE(m_values->GetMeasuringUnit(SvTrackKey(10201, 307)) == CMeasuringUnit());
        // Operations 0 and 8 are reported and store nothing; the incomplete key is silent.
        EXPECT_EQ(Single(SvTrackKey(10201, 308)), nullptr);
        EXPECT_EQ(Single(SvTrackKey(10201, 309)), nullptr);
        EXPECT_EQ(Single(SvTrackKey(10201, 310)), nullptr);
        EXPECT_EQ(SvTrackMessages(output),
                  std::vector<std::wstring>(2, L"CSvCalc::process(): Calculation not supported for"));
    }
    // Guards against a loop that matched no row and so checked nothing.
    EXPECT_EQ(rows, 6);
}

TEST_F(SvTrackTest, SingleValueCalculationRunsWhenAnOperandArrivedInThePass) {
    CSvCalc calc(&m_instance, m_values.get());
    calc.OnInsertCandidate();
    // The second operand is an older value: calculated.
    m_values->InsertSValue(SvTrackKey(1001, 150), QEvStoreSValue(2.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 1);
    // Pass 0 puts the value into the store without listing it as new, which is how an older value
    // is set up here.
    m_values->InsertSValue(SvTrackKey(1001, 151), QEvStoreSValue(5.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 0);
    OutputCapture output;
    EXPECT_TRUE(calc.process(1));
    ASSERT_NE(Single(SvTrackKey(10201, 306)), nullptr);
    EXPECT_EQ(Single(SvTrackKey(10201, 306))->Value, 3.0f);
    // The order of the operands counts: operation 2 gives 2 - 5 = -3, while operation 6 gives the
    // distance 3.
    EXPECT_EQ(Single(SvTrackKey(10201, 302))->Value, -3.0f);
    // Both arrived in earlier passes: nothing in pass 2 (the results of pass 1 stay).
    m_values->DismissValues();
    m_values->InsertSValue(SvTrackKey(1001, 150), QEvStoreSValue(2.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 1);
    m_values->InsertSValue(SvTrackKey(1001, 151), QEvStoreSValue(5.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 1);
    EXPECT_FALSE(calc.process(2));
    EXPECT_EQ(Single(SvTrackKey(10201, 301)), nullptr);
    // Neither listed for validation: nothing.
    m_values->DismissValues();
    m_values->InsertSValue(SvTrackKey(1001, 150), QEvStoreSValue(2.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 0);
    m_values->InsertSValue(SvTrackKey(1001, 151), QEvStoreSValue(5.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 0);
    // Even when asked for pass 0 the instrument finds nothing, because values stored with pass 0
    // are not listed at all.
    EXPECT_FALSE(calc.process(0));
    // A missing operand: nothing.
    m_values->DismissValues();
    m_values->InsertSValue(SvTrackKey(1001, 150), QEvStoreSValue(2.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 1);
    // The one operand did arrive in this pass, but no default takes the place of the other.
    EXPECT_FALSE(calc.process(1));
}

// A zero divisor stores the quotient the floating-point rules give and reports nothing.
TEST_F(SvTrackTest, ZeroDivisorsStoreTheirQuotients) {
    CSvCalc calc(&m_instance, m_values.get());
    calc.OnInsertCandidate();
    m_values->InsertSValue(SvTrackKey(1001, 150), QEvStoreSValue(0.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 1);
    m_values->InsertSValue(SvTrackKey(1001, 151), QEvStoreSValue(0.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 1);
    OutputCapture output;
    EXPECT_TRUE(calc.process(1));
    // With both operands 0 these three divide 0 by 0. The NaN is stored as a result and not
    // dropped, so whatever judges the value later gets to see it.
    for (int op : {4, 5, 7}) {
        ASSERT_NE(Single(SvTrackKey(10201, 300 + op)), nullptr) << op;
        EXPECT_TRUE(std::isnan(Single(SvTrackKey(10201, 300 + op))->Value)) << op;
    }
    for (int op : {1, 2, 3, 6})
        EXPECT_EQ(Single(SvTrackKey(10201, 300 + op))->Value, 0.0f) << op;
    // A non-zero dividend over zero gives infinities.
    m_values->DismissValues();
    m_values->InsertSValue(SvTrackKey(1001, 150), QEvStoreSValue(2.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 2);
    m_values->InsertSValue(SvTrackKey(1001, 151), QEvStoreSValue(0.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 2);
    // The new values belong to pass 2, so process has to be called with 2 to find them.
    EXPECT_TRUE(calc.process(2));
    EXPECT_EQ(Single(SvTrackKey(10201, 307))->Value, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Single(SvTrackKey(10201, 305))->Value, std::numeric_limits<float>::infinity());
    // Operation 4 stays finite with a second operand of 0, although it gave NaN when both were 0;
    // its divisor is therefore not the second operand alone.
    EXPECT_EQ(Single(SvTrackKey(10201, 304))->Value, 100.0f);
    // Only the two unsupported operations are reported, in each pass.
    EXPECT_EQ(SvTrackMessages(output),
              std::vector<std::wstring>(4, L"CSvCalc::process(): Calculation not supported for"));
}

// The statistics over the interval 2000..6000 of track A, and the same track on the trigger's
// second dimension.
TEST_F(SvTrackTest, TrackIntervalsMatchTheReference) {
    CTrackIntervals intervals(&m_instance, m_values.get());
    intervals.OnInsertCandidate();
    const std::vector<float> track = RefFloats(m_reference.at("track_a"));
    InsertTrack(152, track, 0, 1);
    // The same values on the second dimension feed another parameter, and its maximum must agree
    // in value and position with that of the first dimension.
    InsertTrack(154, track, 0, 1, 1);
    OutputCapture output;
    EXPECT_TRUE(intervals.process(1));
    const struct {
        int parameter;
        char const* name;
        bool exact;
    } cases[] = {{401, "minimum", true}, {402, "maximum", true}, {403, "mean", false}, {404, "energetic", false},
                 {405, "median", true},  {406, "q95", true},     {407, "q90", true},   {408, "q05", true},
                 {409, "q10", true},     {414, "maximum", true}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.parameter);
        const QClavis key = SvTrackKey(10000, c.parameter);
        QEvStoreSValue const* value = Single(key);
        ASSERT_NE(value, nullptr);
        const auto& expected = m_reference.at(std::string("interval_") + c.name);
        // Extremes and quantiles are compared by their bits. The two means add up many terms,
        // whose rounding may differ from numpy, so they get a relative tolerance.
        if (c.exact)
            EXPECT_EQ(Bits(value->Value), expected[0]);
        else
            EXPECT_NEAR(value->Value, RefFloat(expected[0]), 2e-5f * std::fabs(RefFloat(expected[0])));
        // The position is compared exactly, also where the value is not.
        EXPECT_EQ(Bits(value->Position), expected[1]);
        EXPECT_EQ(Pass(key), 2u);
        // Context and expiry are those InsertTrack gave the points, so they pass through the
        // statistics unchanged.
        EXPECT_EQ(value->context(), 0x12u);
        EXPECT_EQ(value->expire(), SignalBase::measuring_expire_t(2));
        EXPECT_TRUE(m_values->GetMeasuringUnit(key) == Pa());
    }
    // Sum, log sum, an unknown mode, special kind 7 and a missing x end store nothing.
    for (int parameter : {410, 411, 412, 413, 415})
        EXPECT_EQ(Single(SvTrackKey(10000, parameter)), nullptr) << parameter;
    // Five refused parameters give five texts, in the order of the parameters; a refusal does not
    // stop the ones after it.
    EXPECT_EQ(SvTrackMessages(output),
              (std::vector<std::wstring>{
                  L"CTrackIntervals::EvaluateSvOfInterval(): Calculation mode 'Sum' not available for",
                  L"CTrackIntervals::EvaluateSvOfInterval(): Calculation mode 'LogSum' not available for",
                  L"CTrackIntervals::EvaluateSvOfInterval(): Unknown calculation mode for",
                  L"CTrackIntervals::ExtractSingleValuesFromTrackIntervals(): Unknown special calculation for",
                  L"CTrackIntervals::ExtractSingleValuesFromTrackIntervals(): Missing calc parameters for"}));
    // The track arrived in pass 1: pass 2 leaves it alone.
    EXPECT_FALSE(intervals.process(2));
}

// Special kinds 4 and 5 over a track of the tracks-from-track instrument whose source has an
// order band (2..4); a frequency band gives the centre 0, so the mean level lies at infinity.
TEST_F(SvTrackTest, TrackIntervalLevelsPlacedByTheBandCentre) {
    CTrackIntervals intervals(&m_instance, m_values.get());
    intervals.OnInsertCandidate();
    const std::vector<float> track = RefFloats(m_reference.at("track_a"));
    // The points are stored directly under the instrument that derives tracks from tracks. The
    // band centre is not part of a point: it has to be found by going back from the derived track
    // to the source's band.
    for (int parameter : {770, 751})
        for (size_t i = 0; i < track.size(); ++i)
            m_values->TrackScalarStore().InsertValue(SvTrackKey(CTrackTracks::kInstrument, parameter), int64_t(i),
                                                     track[i], Pa(), 0x12, SignalBase::measuring_expire_t(2), 1);
    // Orders 2 to 4 have their centre at (2 + 4) / 2 = 3. A frequency band answers 0, which the
    // caller then divides by.
    EXPECT_EQ(intervals.SpecIntervalCentre(SvTrackKey(CTrackTracks::kInstrument, 770), 164), 3.0f);
    EXPECT_EQ(intervals.SpecIntervalCentre(SvTrackKey(CTrackTracks::kInstrument, 751), 160), 0.0f);
    OutputCapture output;
    EXPECT_TRUE(intervals.process(1));
    for (auto const& [parameter, name] : {std::pair{417, "special4"}, {418, "special5"}}) {
        SCOPED_TRACE(name);
        QEvStoreSValue const* value = Single(SvTrackKey(CTrackIntervals::kInstrument, parameter));
        ASSERT_NE(value, nullptr);
        const auto expected = m_reference.at(std::string("interval_") + name);
        EXPECT_NEAR(value->Value, RefFloat(expected[0]), 1e-5f * RefFloat(expected[0]));
        EXPECT_EQ(Bits(value->Position), expected[1]);
    }
    QEvStoreSValue const* frequencyBand = Single(SvTrackKey(CTrackIntervals::kInstrument, 419));
    ASSERT_NE(frequencyBand, nullptr);
    const float meanLevel = RefFloat(m_reference.at("interval_special4")[0]);
    // The value is the same mean level as for the order band; the centre affects the position
    // alone.
    EXPECT_NEAR(frequencyBand->Value, meanLevel, 1e-5f * meanLevel);
    EXPECT_EQ(frequencyBand->Position, std::numeric_limits<float>::infinity());
    // A centre of 0 counts as a centre, so the message about a missing one must not appear even
    // though the position is infinite.
    const auto texts = Texts(output);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"CTrackIntervals::EvaluateSvOfInterval(): No band centre for"),
              0);
}

TEST_F(SvTrackTest, TrackIntervalBoundsAreInclusive) {
    CTrackIntervals intervals(&m_instance, m_values.get());
    intervals.OnInsertCandidate();
    // Points only on the cells of x start and x end (2 and 6), and outside.
    m_values->TrackScalarStore().InsertValue(SvTrackKey(2001, 152), 1, 1.0f, Pa(), 22,
                                             SignalBase::measuring_expire_t(1), 1);
    m_values->TrackScalarStore().InsertValue(SvTrackKey(2001, 152), 2, 5.0f, Pa(), 22,
                                             SignalBase::measuring_expire_t(1), 1);
    m_values->TrackScalarStore().InsertValue(SvTrackKey(2001, 152), 6, 9.0f, Pa(), 22,
                                             SignalBase::measuring_expire_t(1), 1);
    m_values->TrackScalarStore().InsertValue(SvTrackKey(2001, 152), 7, 99.0f, Pa(), 22,
                                             SignalBase::measuring_expire_t(1), 1);
    OutputCapture output;
    // Other parameters of the lake run over the same track, so the return value is not looked at.
    intervals.process(1);
    EXPECT_EQ(Single(SvTrackKey(10000, 401))->Value, 5.0f);
    // Cell 2 is reported at 3000 and cell 6 at 7000: with the first cell at 1000, the axis value
    // is (cell + 1) * 1000.
    EXPECT_EQ(Single(SvTrackKey(10000, 401))->Position, 3000.0f);
    EXPECT_EQ(Single(SvTrackKey(10000, 402))->Value, 9.0f);
    EXPECT_EQ(Single(SvTrackKey(10000, 402))->Position, 7000.0f);
    // The mean of 5 and 9 is 7. Had the neighbours 1 and 99 been taken in, it would be 28.5, so
    // this catches a bound that is one cell too wide.
    EXPECT_EQ(Single(SvTrackKey(10000, 403))->Value, 7.0f);
}

TEST_F(SvTrackTest, TrackRangeStatistics) {
    TrackPointMap<QEvStoreTrackPoint> points;
    // The current size serves as the next key, which gives the cells 0 to 5 in the order of the
    // list.
    for (float v : {3.0f, 1.0f, 4.0f, 1.0f, 5.0f, 5.0f})
        points[int64_t(points.size())].Value = v;
    // The value 1 is at cells 1 and 3 and the value 5 at cells 4 and 5; the earlier cell wins in
    // both searches.
    EXPECT_EQ(TrackRangeMinimum(points.begin(), points.end())->first, 1);
    EXPECT_EQ(TrackRangeMaximum(points.begin(), points.end())->first, 4);
    EXPECT_EQ(TrackRangeMean(points.begin(), points.end()), 19.0f / 6.0f);
    // Equal levels give that level; 6 dB more energy in one of two values gives about 3.97 dB more.
    TrackPointMap<QEvStoreTrackPoint> levels;
    levels[0].Value = 100.0f;
    levels[1].Value = 100.0f;
    EXPECT_NEAR(TrackRangeEnergeticMean(levels.begin(), levels.end()), 100.0f, 1e-4f);
    levels[1].Value = 106.0f;
    // Levels are averaged as factors: 6 dB over 100 is 10 to the power of 0.3, about 1.995, the
    // mean with 1 is about 1.498, and that gives roughly 103.51.
    EXPECT_NEAR(TrackRangeEnergeticMean(levels.begin(), levels.end()),
                20.0 * std::log10((1.0 + std::pow(10.0, 0.3)) / 2.0) + 100.0, 1e-4);
    std::vector<float> scratch;
    // Sorted, the values are 1, 1, 3, 4, 5, 5. The median lies halfway between the third and
    // fourth, 3.5, so quantiles interpolate.
    EXPECT_EQ(TrackRangeQuantile(points.begin(), points.end(), 0.5f, scratch), 3.5f);
    // The values are copied into the caller's buffer for sorting, since the points have to stay in
    // the order of their cells.
    EXPECT_EQ(scratch.size(), 6u);
}

TEST_F(SvTrackTest, RegressionMatchesPolyfit) {
    CTrackRegression regression(&m_instance, m_values.get());
    regression.OnInsertCandidate();
    InsertTrack(152, RefFloats(m_reference.at("track_a")), 0, 1);
    OutputCapture output;
    EXPECT_TRUE(regression.process(1));
    const float intercept = RefFloat(m_reference.at("regression_intercept")[0]);
    const float slope = RefFloat(m_reference.at("regression_slope")[0]);
    ASSERT_NE(Single(SvTrackKey(16000, 501)), nullptr);
    ASSERT_NE(Single(SvTrackKey(16000, 502)), nullptr);
    // Intercept and slope come out of large sums over x, so they are compared with a relative
    // tolerance and not by bits.
    EXPECT_NEAR(Single(SvTrackKey(16000, 501))->Value, intercept, 1e-4f * std::fabs(intercept));
    EXPECT_NEAR(Single(SvTrackKey(16000, 502))->Value, slope, 1e-4f * std::fabs(slope));
    // A line has no place on the track, so the position is 0.
    EXPECT_EQ(Single(SvTrackKey(16000, 502))->Position, 0.0f);
    EXPECT_EQ(Pass(SvTrackKey(16000, 502)), 2u);
    EXPECT_TRUE(m_values->GetMeasuringUnit(SvTrackKey(16000, 501)) == Pa());
    // An unknown result kind stores nothing.
    EXPECT_EQ(Single(SvTrackKey(16000, 503)), nullptr);
    EXPECT_EQ(SvTrackMessages(output),
              (std::vector<std::wstring>{L"CTrackRegression::Regression -- unknown calculation requested\n",
                                         L"CTrackRegression::process(): No IpTrackRegression for",
                                         L"CTrackRegression::process(): No Source-Instrument Parameters for"}));
    EXPECT_FALSE(regression.process(2));

    // Points (1000, 10), (2000, 20), (3000, 30).
    m_values->DismissValues();
    InsertTrack(152, {10.0f, 20.0f, 30.0f}, 0, 1);
    EXPECT_TRUE(regression.process(1));
    const auto line = m_reference.at("regression_line");
    // Ten units more for every 1000 on the axis gives a slope of 0.01 and an intercept of 0. The
    // tolerances are absolute here, because a relative one would shrink to nothing at 0.
    EXPECT_NEAR(Single(SvTrackKey(16000, 502))->Value, RefFloat(line[0]), 1e-7f);
    EXPECT_NEAR(Single(SvTrackKey(16000, 501))->Value, RefFloat(line[1]), 1e-4f);

    // One point: no line; slope and intercept are stored as the division gives them.
    m_values->DismissValues();
    InsertTrack(152, {10.0f}, 3, 1);
    OutputCapture single;
    // A single point gives a denominator of 0. The call still counts as successful, and both
    // figures are stored and listed for the next pass, so a consumer has to expect values that are
    // not finite.
    EXPECT_TRUE(regression.process(1));
    ASSERT_NE(Single(SvTrackKey(16000, 501)), nullptr);
    ASSERT_NE(Single(SvTrackKey(16000, 502)), nullptr);
    EXPECT_FALSE(std::isfinite(Single(SvTrackKey(16000, 501))->Value));
    EXPECT_FALSE(std::isfinite(Single(SvTrackKey(16000, 502))->Value));
    EXPECT_EQ(Pass(SvTrackKey(16000, 502)), 2u);
    const auto texts = SvTrackMessages(single);
    // The texts are counted and not compared as a list, because this run also repeats the messages
    // about missing parameters.
    EXPECT_EQ(
        std::count(texts.begin(), texts.end(), L"CTrackRegression::Regression -- unknown calculation requested\n"), 1);
}

// Operations 1 to 6 point by point over tracks of equal length, on the first track's cells; a
// zero divisor stores what float division gives. Tracks of different lengths, the quotient and
// other triggers give nothing.
TEST_F(SvTrackTest, TrackCalculationMatchesTheReference) {
    const std::vector<float> trackA = RefFloats(m_reference.at("track_a"));
    const std::vector<float> trackB = RefFloats(m_reference.at("track_b"));
    CMeasuringUnit squared(Pa());
    squared.power(2);
    // The common cells 1..9, and the same values with the first operand one cell earlier.
    for (int firstCell : {1, 0}) {
        SCOPED_TRACE(firstCell);
        m_values->DismissValues();
        CTrackCalc calc(&m_instance, m_values.get());
        calc.OnInsertCandidate();
        // The first value is left out so that nine points face the nine of the second track;
        // tracks of unequal length are refused.
        InsertTrack(152, std::vector<float>(trackA.begin() + 1, trackA.end()), firstCell, 1);
        // The second operand is an older track, inserted with pass 0. One operand that is new in
        // the pass is enough to start the calculation.
        InsertTrack(153, trackB, 1, 0);
        InsertTrack(155, {1.0f}, 1, 1);
        OutputCapture output;
        EXPECT_TRUE(calc.process(1));
        CQEvTrackScalarStore const& tracks = m_values->TrackScalarStore();
        for (int op = 1; op <= 6; ++op) {
            SCOPED_TRACE(op);
            const QIdx1 track = tracks.KeyOfQuinter(SvTrackKey(11201, 600 + op));
            // A negative first part is the answer for a key the store does not know, as the checks
            // for 607 and 608 below rely on.
            ASSERT_GE(track.part[0], 0);
            const auto listed = tracks.ToValidateMap().find(track);
            ASSERT_NE(listed, tracks.ToValidateMap().end());
            EXPECT_EQ(listed->second.tag, 2u);
            // The list of new tracks points at the entry in the store, so points and unit are read
            // through it without a second lookup.
            auto const& item = listed->second.entry->second;
            const auto expected = RefFloats(m_reference.at("trackcalc_" + std::to_string(op)));
            ASSERT_EQ(item.Points().size(), expected.size());
            // Points are paired by their order and not by their cell. In the second round the
            // first operand lies on cells 0 to 8 and the other on 1 to 9, yet the values stay the
            // same and the results lie on 0 to 8.
            int64_t position = firstCell;
            for (size_t i = 0; i < expected.size(); ++i, ++position) {
                const auto point = item.Points().find(position);
                ASSERT_NE(point, item.Points().end()) << position;
                EXPECT_EQ(Bits(point->second.Value), Bits(expected[i])) << position;
                EXPECT_EQ(point->second.context(), 0x12u);
            }
            // The same rule for units as with single values: squared for the product, percent for
            // operations 4 and 5, and the operands' unit otherwise.
            const CMeasuringUnit unit = op == 3                ? squared
                                        : (op == 4 || op == 5) ? CMeasuringUnit(CMeasuringUnit::muPercent)
                                                               : Pa();
            EXPECT_TRUE(item.Unit() == unit);
        }
        EXPECT_LT(tracks.KeyOfQuinter(SvTrackKey(11201, 607)).part[0], 0);
        EXPECT_LT(tracks.KeyOfQuinter(SvTrackKey(11201, 608)).part[0], 0);
        EXPECT_TRUE(SvTrackMessages(output).empty());
        // Neither operand changed in pass 2.
        EXPECT_FALSE(calc.process(2));
    }
    // Ten points against nine: no result track.
    m_values->DismissValues();
    CTrackCalc calc(&m_instance, m_values.get());
    calc.OnInsertCandidate();
    InsertTrack(152, trackA, 0, 1);
    InsertTrack(153, trackB, 1, 0);
    // The longer track is not cut to the nine points of the other; the calculation is left out as
    // a whole.
    EXPECT_FALSE(calc.process(1));
    CQEvTrackScalarStore const& tracks = m_values->TrackScalarStore();
    for (int op = 1; op <= 6; ++op)
        EXPECT_EQ(tracks.ValueMap().count(tracks.KeyOfQuinter(SvTrackKey(11201, 600 + op))), 0u) << op;
}

// Track intervals of a track, then a calculation of two such values: one pass per link.
TEST_F(SvTrackTest, ShopChainTakesOnePassPerLink) {
    CQEvInstrumentShop shop(*m_values, *m_learn);
    // The shop has parameter tables of its own, apart from those of the fixture, and they have to
    // be filled before its instruments prepare for the candidate.
    ASSERT_TRUE(shop.Params().ReadTablesFromCandidateLake());
    shop.OnInsertCandidate();
    // With no values stored the first pass finds nothing to do and the loop ends, so 1 is the
    // smallest count.
    EXPECT_EQ(shop.Calculate(), 1);
    InsertTrack(152, RefFloats(m_reference.at("track_a")), 0, 1);
    OutputCapture output;
    // Pass 1 turns the track into interval values, pass 2 turns those into their difference, and
    // pass 3 finds nothing new and ends the loop.
    EXPECT_EQ(shop.Calculate(), 3);
    EXPECT_EQ(Pass(SvTrackKey(10000, 401)), 2u);
    ASSERT_NE(Single(SvTrackKey(10201, 311)), nullptr);
    EXPECT_EQ(Pass(SvTrackKey(10201, 311)), 3u);
    // Minimum less maximum, taken from the stored values themselves, so the comparison can be
    // exact.
    EXPECT_EQ(Single(SvTrackKey(10201, 311))->Value,
              Single(SvTrackKey(10000, 401))->Value - Single(SvTrackKey(10000, 402))->Value);
}

// The 14 interpretations against polygon 8, with the gap between cells 3 and 8 filled in; the
// same track on the trigger's second dimension gives the same value.
TEST_F(SvTrackTest, TrackPolygonMatchesTheReference) {
    CTrackPolygon polygon(&m_instance, m_values.get());
    polygon.OnInsertCandidate();
    const auto track = m_reference.at("polygon_track");
    // The row alternates between a cell number and the bits of the value at that cell, hence the
    // step of two and the bound i + 1.
    for (size_t i = 0; i + 1 < track.size(); i += 2)
        for (auto [parameter, dimension] : {std::pair{152, 0}, {154, 1}})
            m_values->TrackScalarStore().InsertValue(SvTrackKey(2001, parameter), int64_t(track[i]) << (16 * dimension),
                                                     RefFloat(track[i + 1]), Pa(), 0x12,
                                                     SignalBase::measuring_expire_t(2), 1);
    OutputCapture output;
    EXPECT_TRUE(polygon.process(1));
    for (int k = 1; k <= 14; ++k) {
        SCOPED_TRACE(k);
        const QClavis key = SvTrackKey(CTrackPolygon::kInstrument, 450 + k);
        QEvStoreSValue const* value = Single(key);
        ASSERT_NE(value, nullptr);
        const auto expected = m_reference.at("polygon_" + std::to_string(k));
        // The absolute part of the tolerance is for figures that are 0 or close to it, where the
        // relative part alone would allow nothing.
        EXPECT_NEAR(value->Value, RefFloat(expected[0]), 1e-5f * std::fabs(RefFloat(expected[0])) + 1e-6f);
        EXPECT_EQ(Bits(value->Position), expected[1]);
        EXPECT_EQ(Pass(key), 2u);
        EXPECT_EQ(value->context(), 0x12u);
    }
    // The track-polygon table's entry takes the place of the calculation parameters.
    ASSERT_NE(Single(SvTrackKey(CTrackPolygon::kInstrument, 469)), nullptr);
    // Two ways to state the same parameters must lead to the same figure, so the stored values are
    // compared directly and need no reference.
    EXPECT_EQ(Single(SvTrackKey(CTrackPolygon::kInstrument, 469))->Value,
              Single(SvTrackKey(CTrackPolygon::kInstrument, 463))->Value);
    ASSERT_NE(Single(SvTrackKey(CTrackPolygon::kInstrument, 465)), nullptr);
    EXPECT_EQ(Single(SvTrackKey(CTrackPolygon::kInstrument, 465))->Value,
              Single(SvTrackKey(CTrackPolygon::kInstrument, 453))->Value);
    // An unknown interpretation, a polygon of one point and a missing polygon store nothing.
    for (int parameter : {466, 467, 468, 998})
        EXPECT_EQ(Single(SvTrackKey(CTrackPolygon::kInstrument, parameter)), nullptr) << parameter;
    // Four refused parameters give four different texts, so every reason can be told from the
    // message alone.
    EXPECT_EQ(Texts(output),
              (std::vector<std::wstring>{L"QSvTrackEval::EvalTrackPolygon() -- unknown calculation requested\n",
                                         L"QSvTrackEval::EvaluateSvOfInterval(): No polygon defined for",
                                         L"CTrackPolygon::process(): No IpSvTrackPolygon for",
                                         L"CTrackPolygon::process(): No Instrument Parameters for"}));
    EXPECT_FALSE(polygon.process(2));
}

TEST_F(SvTrackTest, PolygonGapsCountEveryCell) {
    QSvTrackEval::PolygonDeviation deviation(12);
    // A segment is its first cell, the height there and the rise per cell: flat at 10 from cell 0,
    // then rising by 1 from cell 4.
    const std::vector<QSvTrackEval::Segment> segments = {{0, 10.0f, 0.0f}, {4, 10.0f, 1.0f}};
    // Two points five cells apart add four; the last two lie on the second segment.
    EXPECT_EQ(deviation.AddGap(segments, {1, 10.0f}, {6, 15.0f}), 4);
    // The deviations 1, 2, 3 and 3 are added as squares: 1 + 4 + 9 + 9 = 23.
    EXPECT_EQ(deviation.all, 1.0f + 4.0f + (3.0f - 0.0f) * (3.0f - 0.0f) + (4.0f - 1.0f) * (4.0f - 1.0f));
    // Points out of order add nothing.
    EXPECT_EQ(deviation.AddGap(segments, {6, 1.0f}, {2, 1.0f}), 0);
}

// A point that is not finite leaves no figure of its interval that could pass, on either side of
// the polygon: it is the largest deviation and the extreme at its own cell (the first such point
// gives the cell), and every sum and area is not finite. The other points are left as they are.
TEST_F(SvTrackTest, PolygonDeviationOfPointsThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float broken : {nan, inf, -inf})
        for (int kind : {1, 2, 8, 9}) {
            SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(broken));
            QSvTrackEval::PolygonDeviation deviation(kind);
            deviation.Add(1.0f, 5.0f, 1);
            // The order of the points matters: a finite one comes first, so the broken one has to
            // displace an existing result, and finite ones follow that must not displace it.
            deviation.Add(broken, 5.0f, 2);
            // The opposite sign puts one infinity above the polygon and one below, so that both
            // one-sided sums are hit.
            deviation.Add(-broken, 5.0f, 3);
            deviation.Add(9.0f, 5.0f, 4);
            deviation.Add(-3.0f, 5.0f, 5);
            EXPECT_FALSE(std::isfinite(deviation.largest)) << deviation.largest;
            // Cell 3 is just as bad as cell 2, but the first such point keeps the place.
            EXPECT_EQ(deviation.largestCell, 2);
            // The extreme is looked at for these two kinds alone; the largest deviation and the
            // sums are checked for all four.
            if (kind == 8 || kind == 9) {
                EXPECT_EQ(Bits(deviation.extreme), Bits(broken));
                EXPECT_EQ(deviation.extremeCell, 2);
            }
            for (float sum : {deviation.all, deviation.below, deviation.above, deviation.clipped})
                EXPECT_FALSE(std::isfinite(sum)) << sum;
        }
    QSvTrackEval::PolygonDeviation deviation(2);
    deviation.Add(7.0f, 5.0f, 1);
    // Here the point is fine and the polygon's height is NaN. The deviation is what counts, so the
    // result is the same as for a broken point.
    deviation.Add(6.0f, nan, 2);
    EXPECT_TRUE(std::isnan(deviation.largest));
    EXPECT_EQ(deviation.largestCell, 2);
    QSvTrackEval::PolygonDeviation finite(1);
    finite.Add(1.0f, 5.0f, 1);
    finite.Add(9.0f, 5.0f, 2);
    EXPECT_EQ(finite.largest, 4.0f);
    // Both points deviate by 4, on opposite sides. A tie stays with the first one, so the cell is
    // 1.
    EXPECT_EQ(finite.largestCell, 1);
    // Two deviations of 4 would give 8 if added by size and 0 if added with their signs; this sum
    // takes in one side only.
    EXPECT_EQ(finite.clipped, 4.0f);
}

// Integration, temperature to pressure, reference polygon and interval: points, unit, pass.
TEST_F(SvTrackTest, TracksFromATrackMatchTheReference) {
    CTrackTracks tracks(&m_instance, m_values.get());
    tracks.OnInsertCandidate();
    const std::vector<float> a = RefFloats(m_reference.at("track_a"));
    InsertTrack(152, a, 0, 1);
    // The same numbers are stored as acceleration, since integration refuses a track in another
    // unit; the Pascal track of parameter 152 serves the polygon and the interval.
    InsertTrack(160, a, 0, 1, 0, CMeasuringUnit(CMeasuringUnit::muAcceleration));
    // A logarithmic acceleration with its own reference of 1e-6. Integration has to keep the flag
    // and the reference and change the quantity alone.
    const CMeasuringUnit levels(CMeasuringUnit::muAcceleration, 0, 1, 1e-6f, CMeasuringUnit::flagLog);
    InsertTrack(163, a, 0, 1, 0, levels);
    for (size_t i = 0; i < a.size(); ++i)
        m_values->TrackScalarStore().InsertValue(QClavis(3, 2001, 1, 5, 161, 4), int64_t(i), a[i],
                                                 CMeasuringUnit(CMeasuringUnit::muCelsius), 0x12,
                                                 SignalBase::measuring_expire_t(2), 1);
    OutputCapture output;
    EXPECT_TRUE(tracks.process(1));
    const struct {
        QClavis key;
        char const* reference;
        int firstCell;
        CMeasuringUnit unit;
        float tolerance;
    } cases[] = {
        {SvTrackKey(11000, 751), "single", 0, CMeasuringUnit(CMeasuringUnit::muMetrePerSecond), 2e-6f},
        {SvTrackKey(11000, 752), "double", 0, CMeasuringUnit(CMeasuringUnit::muMetre), 2e-6f},
        {SvTrackKey(11000, 762), "double_db", 0,
         CMeasuringUnit(CMeasuringUnit::muMetre, 0, 1, 1e-6f, CMeasuringUnit::flagLog), 2e-6f},
        {QClavis(3, 11000, 1, 5, 753, 30), "pressure", 0, CMeasuringUnit(CMeasuringUnit::muPascal), 2e-5f},
        {SvTrackKey(11000, 755), "polygon", 2, Pa(), 0.0f},
        {SvTrackKey(11000, 756), "interval", 0, Pa(), 2e-6f},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.reference);
        unsigned pass = 0;
        CMeasuringUnit unit;
        const auto points = ScalarTrack(*m_values, c.key, &pass, &unit);
        const std::vector<float> expected = RefFloats(m_reference.at(std::string("tracks_") + c.reference));
        ASSERT_EQ(points.size(), expected.size());
        size_t i = 0;
        for (auto const& [position, value] : points) {
            // The reference interval yields two points at cells 1 and 5 and not a run of
            // neighbouring cells, so the first cell of its row is not used.
            const int64_t cell = std::string(c.reference) == "interval" ? (i == 0 ? 1 : 5) : c.firstCell + int64_t(i);
            EXPECT_EQ(position, cell);
            // The small absolute part allows for rounding at values near 0; for the polygon, whose
            // tolerance is 0, it is all there is.
            EXPECT_NEAR(value, expected[i], c.tolerance * std::fabs(expected[i]) + 1e-7f) << i;
            ++i;
        }
        EXPECT_EQ(pass, 2u);
        EXPECT_TRUE(unit == c.unit) << CStringA(unit.prefixunit()).GetString();
    }
    // Six parameters store nothing, and each has its own text in the list below.
    for (int parameter : {754, 757, 758, 759, 760, 761})
        EXPECT_TRUE(ScalarTrack(*m_values, SvTrackKey(11000, parameter)).empty()) << parameter;
    EXPECT_EQ(Texts(output),
              (std::vector<std::wstring>{L"CTrackTracks::TrackTable(): Can not deduce source track for",
                                         L"CTrackTracks::TrackTable(): Mode 'Reference' not supported for",
                                         L"QSvTrackEval::TracksFromTrack(): Invalid transformation '9' for",
                                         L"CTrackTracks::process(): No transformation defined for",
                                         L"CTrackTracks::Integration(): Can only process tracks in 'm/s²' for",
                                         L"CTrackTracks::ReferenceInterval(): x start above x end for"}));
    // Nothing arrived in pass 2; the table messages repeat.
    OutputCapture again;
    EXPECT_FALSE(tracks.process(2));
    EXPECT_EQ(Texts(again).size(), 3u);
}

// A reference interval whose cells hold no point of the source track stores no mean.
TEST_F(SvTrackTest, ReferenceIntervalWithoutPointsStoresNothing) {
    CTrackTracks tracks(&m_instance, m_values.get());
    tracks.OnInsertCandidate();
    // The track covers cells 7 to 9, past the reference interval. Without a point the mean would
    // be 0 divided by 0, so the instrument reports the case and stores no track.
    InsertTrack(152, {1.0f, 2.0f, 3.0f}, 7, 1);
    OutputCapture output;
    tracks.process(1);
    EXPECT_TRUE(ScalarTrack(*m_values, SvTrackKey(11000, 756)).empty());
    const std::vector<std::wstring> texts = Texts(output);
    // The text is searched for in the list, since other parameters of the lake report in the same
    // run.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        L"CTrackTracks::ReferenceInterval(): No points in the reference interval for"),
              texts.end());
}

// Without a point after the interval's end the second mean point takes the source track's own
// context and expiry.
TEST_F(SvTrackTest, ReferenceIntervalEndingAtTheTrackEnd) {
    CTrackTracks tracks(&m_instance, m_values.get());
    tracks.OnInsertCandidate();
    auto& store = m_values->TrackScalarStore();
    // The first point differs from the later ones in context and expiry, which makes it visible
    // where the marks of the two mean points come from.
    store.InsertValue(SvTrackKey(2001, 152), 2, 1.0f, Pa(), 0x02, SignalBase::measuring_expire_t(1), 1);
    for (int cell = 3; cell <= 6; ++cell)
        store.InsertValue(SvTrackKey(2001, 152), cell, 3.0f, Pa(), 0x12, SignalBase::measuring_expire_t(2), 1);
    OutputCapture output;
    tracks.process(1);
    const auto track = store.ValueMap().find(QIdx1(store.KeyOfQuinter(SvTrackKey(11000, 756))));
    ASSERT_NE(track, store.ValueMap().end());
    auto const& points = track->second.Points();
    ASSERT_EQ(points.size(), 2u);
    // One value of 1 and four of 3 give 13 / 5 = 2.6, so both end cells, 2 and 6, belong to the
    // interval.
    EXPECT_EQ(points.begin()->second.Value, 2.6f);
    for (auto const& [position, point] : points) {
        // Both points carry 0x02 and expiry 1, not the 0x12 and 2 of the points near the
        // interval's end.
        EXPECT_EQ(point.context(), 0x02u) << position;
        EXPECT_EQ(point.expire(), SignalBase::measuring_expire_t(1)) << position;
    }
}

// An "rpm" axis divides 60 by 2 pi centre instead of 1; an axis in another unit is refused.
TEST_F(SvTrackTest, IntegrationOverTheSpeedAxisUnit) {
    CTrackTracks tracks(&m_instance, m_values.get());
    tracks.OnInsertCandidate();
    // The entry is changed in the fixture's own tables after OnInsertCandidate, and once more
    // between the two runs. Both changes take effect, so the axis unit is read during processing
    // and must not be cached earlier.
    auto& property = m_instance.AppSignalProperty().find(QIdx1(20))->second;
    property.UnitIndex = CMeasuringUnit::muRpm;
    InsertTrack(160, {1.0f}, 0, 1, 0, CMeasuringUnit(CMeasuringUnit::muAcceleration));
    OutputCapture output;
    EXPECT_TRUE(tracks.process(1));
    // The source band has the orders 2 to 4 with centre 3, and the value is 1, so the result is 60
    // / (6 pi), about 3.183. If no track was stored, at throws and the test fails.
    EXPECT_NEAR(ScalarTrack(*m_values, SvTrackKey(11000, 751)).at(0), 60.0 / (2.0 * 3.14159265358979 * 3.0), 1e-5);
    property.UnitIndex = CMeasuringUnit::muSecond;
    m_values->DismissValues();
    InsertTrack(160, {1.0f}, 0, 1, 0, CMeasuringUnit(CMeasuringUnit::muAcceleration));
    // The axis is now in seconds. No factor can be derived from that, so nothing is stored and the
    // refusal is reported.
    EXPECT_FALSE(tracks.process(1));
    const auto texts = Texts(output);
    EXPECT_EQ(
        std::count(texts.begin(), texts.end(), L"CTrackTracks::Integration(): Speed track x-dim should be Hz or Rpm"),
        2);
}
