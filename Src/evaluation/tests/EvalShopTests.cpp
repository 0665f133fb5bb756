/*
 * Runs CQEvEvalShop over single values, scalar tracks and curve tracks and checks the error
 * entries, the returned count and the warnings. The tests store values with their limits in
 * m_values, call Evaluate() and read the outcome from m_results. On tracks, neighbouring points
 * beyond a limit form a run that gives one entry at its peak, while values that cannot be compared
 * get entries of their own and a report. The peaks for the plain scalar track come from a
 * reference script; the other expectations are written out here. Between data sets
 * OnInsertCandidate() has to reset m_results, or entries of the previous set would be counted
 * again.
 */
#include "evaluation/QEvEvalShop.h"

#include "LimitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

using namespace learntest;

namespace {

const float kEvalShopNaN = std::numeric_limits<float>::quiet_NaN();
const float kEvalShopInf = std::numeric_limits<float>::infinity();

// The reports of values that cannot be set against their limits.
size_t EvalShopWarnings(OutputCapture& output) {
    // Category and style must both match, so other output caught by the same capture does not
    // change the count.
    size_t n = 0;
    for (auto const& report : output.reports())
        n += report.category == PrWin::CatTestResults && report.style == PrWin::StyleWarning ? 1 : 0;
    return n;
}

// Parameters 220, 221 and 222 serve tracks whose positions follow EvalShopPosition(); 224 serves
// the track whose trigger parameters are not found.
QClavis EvalShopRampKey(int parameter, int sensor = 1) { return QClavis(3, 2001, 1, 2, parameter, sensor); }
const QClavis kEvalShopCurveTrack(3, 3500, 1, 5, 180, 2);  // upper limit, error code 12

// Positions of trigger 3 of limits.lake: 1000 + 100 * (cell + 1).
float EvalShopPosition(int64_t cell) { return 1000.0f + 100.0f * static_cast<float>(cell + 1); }

// Each value is preceded by a space, so the list can directly follow the "a" or "b" tag of the
// reference input: {5, 12} gives " 5 12".
std::string EvalShopList(std::vector<float> const& values) {
    std::ostringstream out;
    // Nine significant digits bring a float back unchanged from text, so the reference computes
    // with the same numbers as the evaluator.
    out.precision(9);
    for (float v : values)
        out << ' ' << v;
    return out.str();
}

class EvalShopTest : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        // The limit entries, error codes and trigger positions expected below belong to this lake,
        // so a change to it can shift them.
        LoadLake("limits.lake");
        Sequencer().OnInsertCandidate();
    }
    CResultShop_SequencerInterface& Sequencer() { return m_results; }
    // Builds a new evaluator for each call, so nothing held inside one carries over; what lasts
    // between calls lies in m_values, m_results and m_learn.
    int Evaluate() { return CQEvEvalShop(m_instance, *m_values, m_results, *m_learn).Evaluate(); }
    // Copies the list, so the entries can be indexed and outlive a later reset of m_results.
    std::vector<std::pair<QClavis, QEvStoreError>> Entries() const {
        return {m_results.ErrorList().begin(), m_results.ErrorList().end()};
    }
    // The position 7.5 and the reference 4.25 are fixed marks that SingleValues looks for in the
    // resulting entry.
    void StoreValue(QClavis const& key, float value, QVInstrumentParam::eval_mode_t direction, float limit) {
        m_values->InsertSValue(key, QEvStoreSValue(value, 7.5f, direction, limit, 4.25f), Pa(), 1);
    }

    CResultShop m_results;
    TempFolder m_folder;
};

}  // namespace

TEST_F(EvalShopTest, SingleValues) {
    // A value equal to its limit is no violation, whereas the next float beyond it is, only about
    // 0.00000095 away from 10. Infinity violates even on the permitted side, and a limit that is
    // not a number makes an ordinary 5 a violation.
    struct Case {
        char const* name;
        float value;
        QVInstrumentParam::eval_mode_t direction;
        float limit;
        bool violation;
    } const cases[] = {
        {"equal to an upper limit", 10.0f, QVInstrumentParam::evalUpper, 10.0f, false},
        {"just above an upper limit", std::nextafter(10.0f, 11.0f), QVInstrumentParam::evalUpper, 10.0f, true},
        {"below an upper limit", 9.0f, QVInstrumentParam::evalUpper, 10.0f, false},
        {"equal to a lower limit", 10.0f, QVInstrumentParam::evalLower, 10.0f, false},
        {"just below a lower limit", std::nextafter(10.0f, 9.0f), QVInstrumentParam::evalLower, 10.0f, true},
        {"far beyond without direction", 1e9f, QVInstrumentParam::evalNone, 10.0f, false},
        {"not a number, upper", kEvalShopNaN, QVInstrumentParam::evalUpper, 10.0f, true},
        {"not a number, lower", kEvalShopNaN, QVInstrumentParam::evalLower, 10.0f, true},
        {"minus infinity under an upper limit", -kEvalShopInf, QVInstrumentParam::evalUpper, 10.0f, true},
        {"plus infinity over a lower limit", kEvalShopInf, QVInstrumentParam::evalLower, 10.0f, true},
        {"a limit that is not a number", 5.0f, QVInstrumentParam::evalUpper, kEvalShopNaN, true},
    };
    for (Case const& c : cases) {
        // Both stores are reset: the values, so that only this case is evaluated, and the results,
        // so that the entry count starts at zero.
        m_values->DismissValues();
        Sequencer().OnInsertCandidate();
        StoreValue(SingleKey(1), c.value, c.direction, c.limit);
        OutputCapture output;
        EXPECT_EQ(Evaluate(), c.violation ? 1 : 0) << c.name;
        // An ordinary violation makes an entry without a warning; only a value and limit that
        // cannot be compared add the report. The far value 1e9 without direction is comparable, so
        // it stays silent too.
        EXPECT_EQ(EvalShopWarnings(output), QEval::Comparable(c.value, c.limit) ? 0u : 1u) << c.name;
        const auto entries = Entries();
        ASSERT_EQ(entries.size(), c.violation ? 1u : 0u) << c.name;
        if (!c.violation)
            continue;
        EXPECT_EQ(entries[0].first, SingleKey(1));
        EXPECT_EQ(entries[0].second.Code, 12) << c.name;
        // Compared bit by bit, because a NaN is unequal to itself and EXPECT_EQ on the floats
        // would fail even for the right value.
        EXPECT_EQ(Bits(entries[0].second.Value), Bits(c.value)) << c.name;
        EXPECT_EQ(Bits(entries[0].second.Limit), Bits(c.limit)) << c.name;
        EXPECT_EQ(entries[0].second.Reference, 4.25f) << c.name;
        EXPECT_EQ(entries[0].second.Position, 7.5f) << c.name;
    }
    // Switched off or without limit entry: not evaluated; a virtual mode takes its base mode's code.
    m_values->DismissValues();
    Sequencer().OnInsertCandidate();
    StoreValue(SingleKey(2), 1e9f, QVInstrumentParam::evalUpper, 10.0f);  // EvalOn 0
    StoreValue(SingleKey(5), 1e9f, QVInstrumentParam::evalUpper, 10.0f);  // no limit entry
    EXPECT_EQ(Evaluate(), 0);
    // Repetition clears the quantity's earlier entries.
    Sequencer().MeasurementRepetitionClearsErrors(true);
    // The entry with code 99 is planted before the evaluation. The new value 5 lies below 10 and
    // adds nothing, so an empty list afterwards shows that the old entry was removed.
    m_results.AddErrorEntry(SingleKey(1), 99, 0, 0, 0, 0);
    StoreValue(SingleKey(1), 5.0f, QVInstrumentParam::evalUpper, 10.0f);
    EXPECT_EQ(Evaluate(), 0);
    EXPECT_TRUE(m_results.ErrorList().empty());
}

TEST_F(EvalShopTest, ScalarTrackRunsAgainstTheReference) {
    // The series covers the awkward spots: cell 3 lies exactly on the upper limit between two
    // exceeding points, cells 7 and 8 tie at 11, cell 9 lies exactly on the lower limit, and the
    // 16 at the last cell leaves a run open at the end.
    const std::vector<float> values = {5, 12, 14, 10, 13, 3, 5, 11, 11, 4, 2, 1, 5, 16};
    const std::vector<float> upper(values.size(), 10.0f);
    const std::vector<float> lower(values.size(), 4.0f);
    // The upper case passes the values as "a" and the limits as "b". The lower case swaps them, so
    // a value below its limit again shows as "a" above "b"; for a value of 1 against 4 the excess
    // is 3.
    const std::string input = "runs upper\na" + EvalShopList(values) + "\nb" + EvalShopList(upper) + "\nruns lower\na" +
                              EvalShopList(lower) + "\nb" + EvalShopList(values) + "\n";
    const auto reference = limittest::RunLimitReference(m_folder, "runs_reference.py", input);
    // Reads whitespace-separated cell numbers; an empty text gives an empty list, meaning no run.
    auto peaks = [](std::string const& text) {
        std::vector<int64_t> out;
        std::istringstream in(text);
        int64_t line;
        while (in >> line)
            out.push_back(line);
        return out;
    };
    struct Case {
        char const* name;
        QClavis key;
        int mode;
    } const cases[] = {
        {"upper", EvalShopRampKey(220), 2},
        {"lower", EvalShopRampKey(221), 1},
        {"both", EvalShopRampKey(222), 3},
    };
    for (Case const& c : cases) {
        m_values->DismissValues();
        Sequencer().OnInsertCandidate();
        for (size_t i = 0; i < values.size(); ++i) {
            // InsertValue() returns a reference to the stored point, through which mode, limits
            // and reference are set before the evaluation.
            QEvStoreTrackPoint& point = m_values->TrackScalarStore().InsertValue(c.key, int64_t(i), values[i], Pa(), 22,
                                                                                 SignalBase::measuring_expire_t(1), 1);
            // The mode is a bit mask: 1 turns on the lower limit, 2 the upper one, 3 both.
            point.LimitState = c.mode;
            point.UpperLimit = upper[i];
            point.LowerLimit = lower[i];
            point.Reference = 0.5f;
        }
        // Expected: cell -> (code, limit) from the reference's peaks.
        std::map<int64_t, std::pair<int, float>> expected;
        if (c.mode & 2)
            for (int64_t cell : peaks(reference.at("runs upper")))
                expected[cell] = {c.mode == 3 ? 13 : 12, 10.0f};
        if (c.mode & 1)
            for (int64_t cell : peaks(reference.at("runs lower")))
                expected[cell] = {12, 4.0f};
        // The returned count is checked as well, because the map of actual entries would fold two
        // entries for one cell into one.
        EXPECT_EQ(Evaluate(), static_cast<int>(expected.size())) << c.name;
        std::map<int64_t, std::pair<int, float>> actual;
        for (auto const& [key, entry] : m_results.ErrorList()) {
            EXPECT_EQ(key, c.key);
            // Inverts EvalShopPosition(): position 1200 gives 2, less 1 is cell 1. Rounding
            // absorbs float error in the position.
            const auto cell = static_cast<int64_t>(std::lround((entry.Position - 1000.0f) / 100.0f)) - 1;
            actual[cell] = {entry.Code, entry.Limit};
            EXPECT_EQ(entry.Value, values[size_t(cell)]) << c.name << " cell " << cell;
            EXPECT_EQ(entry.Reference, 0.5f);
        }
        EXPECT_EQ(actual, expected) << c.name;
    }
}

TEST_F(EvalShopTest, ScalarTrackNaNAndMissingTrigger) {
    // A point that is not a number violates its limit.
    for (int64_t cell = 0; cell < 3; ++cell) {
        QEvStoreTrackPoint& point =
            m_values->TrackScalarStore().InsertValue(EvalShopRampKey(220), cell, cell == 1 ? kEvalShopNaN : 5.0f, Pa(),
                                                     22, SignalBase::measuring_expire_t(1), 1);
        point.LimitState = 2;
        point.UpperLimit = 10.0f;
    }
    EXPECT_EQ(Evaluate(), 1);
    ASSERT_EQ(m_results.ErrorList().size(), 1u);
    EXPECT_EQ(m_results.ErrorList().begin()->second.Position, EvalShopPosition(1));
    EXPECT_EQ(m_results.ErrorList().begin()->second.Limit, 10.0f);

    // A trigger with two tracked dimensions: the message, positions from a cleared interval.
    m_values->DismissValues();
    Sequencer().OnInsertCandidate();
    const QClavis key = EvalShopRampKey(224);
    QEvStoreTrackPoint& point =
        m_values->TrackScalarStore().InsertValue(key, 3, 50.0f, Pa(), 22, SignalBase::measuring_expire_t(1), 1);
    point.LimitState = 2;
    point.UpperLimit = 10.0f;
    // The whole captured text is compared below, so an additional message would fail the test as
    // well.
    OutputCapture output;
    EXPECT_EQ(Evaluate(), 1);
    EXPECT_EQ(output.text(), L"CQEvEvalShop::EvaluateScalarTrackLimits(): No parameters found for trigger 'Torque' "
                             L"and quantity with clavis '" +
                                 std::wstring(m_instance.FormatClavisText(key, std::bitset<6>().set()).GetString()) +
                                 L"'\n");
    ASSERT_EQ(m_results.ErrorList().size(), 1u);
    // The missing trigger parameters do not stop the evaluation. The position falls back to cell +
    // 1, here 3 + 1 = 4, instead of the 1400 that the known trigger would give.
    EXPECT_EQ(m_results.ErrorList().begin()->second.Position, 4.0f);
}

TEST_F(EvalShopTest, CurveTrackRuns) {
    // Four lines against 10; line 1 exceeds over two points, then line 3 at the last point.
    const std::vector<std::vector<float>> points = {
        {0, 12, 0, 0},
        {0, 15, 11, 0},
        {0, 0, 0, 0},
        {0, 0, 0, 13},
    };
    for (size_t i = 0; i < points.size(); ++i) {
        QEvSigLimitCurve& curve =
            m_values->TrackCurveStore().InsertValue(kEvalShopCurveTrack, int64_t(i), MakeCurve(points[i]), 1);
        std::fill(curve.LimitData(), curve.LimitData() + 4, 10.0f);
        curve.LimitState(QVInstrumentParam::evalUpper);
    }
    EXPECT_EQ(Evaluate(), 2);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second.Value, 15.0f);
    EXPECT_EQ(entries[0].second.Limit, 10.0f);
    EXPECT_EQ(entries[0].second.Position, EvalShopPosition(1));
    EXPECT_EQ(entries[0].second.Code, 12);
    EXPECT_EQ(entries[1].second.Value, 13.0f);
    EXPECT_EQ(entries[1].second.Position, EvalShopPosition(3));

    // A first point without mode: nothing is evaluated.
    Sequencer().OnInsertCandidate();
    // The value map is searched with the key that KeyOfQuinter() derives from the clavis, not with
    // the clavis itself.
    auto& stored = m_values->TrackCurveStore()
                       .ValueMap()
                       .find(m_values->TrackCurveStore().KeyOfQuinter(kEvalShopCurveTrack))
                       ->second;
    // The later points keep evalUpper and the same data gave two entries above, so the zero shows
    // that the first point's mode decides for the whole track.
    stored.Points().begin()->second.LimitState(QVInstrumentParam::evalNone);
    EXPECT_EQ(Evaluate(), 0);
}

TEST_F(EvalShopTest, CurveTrackLowerRunOpenAtTheEnd) {
    const std::vector<std::vector<float>> points = {
        {5, 5, 5},
        {5, 2, 5},
        {1, 3, 5},
    };
    for (size_t i = 0; i < points.size(); ++i) {
        QEvSigLimitCurve& curve =
            m_values->TrackCurveStore().InsertValue(kEvalShopCurveTrack, int64_t(i), MakeCurve(points[i]), 1);
        std::fill(curve.LimitData(), curve.LimitData() + 3, 4.0f);
        curve.LimitState(QVInstrumentParam::evalLower);
    }
    EXPECT_EQ(Evaluate(), 1);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    // The run of lines 0 and 1 peaks at line 0 of the last point (3 below the limit).
    EXPECT_EQ(entries[0].second.Value, 1.0f);
    EXPECT_EQ(entries[0].second.Position, EvalShopPosition(2));
}

TEST_F(EvalShopTest, CurveTrackRunKeepsTheOlderPeak) {
    // The run of lines 2-3 peaks at line 3 of the first point; it moves to lines 1-2 at the
    // second point with smaller excesses and ends at the third.
    const std::vector<std::vector<float>> points = {
        {0, 0, 12, 15},
        {0, 11, 11, 0},
        {0, 0, 0, 0},
    };
    for (size_t i = 0; i < points.size(); ++i) {
        QEvSigLimitCurve& curve =
            m_values->TrackCurveStore().InsertValue(kEvalShopCurveTrack, int64_t(i), MakeCurve(points[i]), 1);
        std::fill(curve.LimitData(), curve.LimitData() + 4, 10.0f);
        curve.LimitState(QVInstrumentParam::evalUpper);
    }
    EXPECT_EQ(Evaluate(), 1);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].second.Value, 15.0f);
    EXPECT_EQ(entries[0].second.Position, EvalShopPosition(0));
}

// Points that are not finite numbers are violations of their own, one entry per run of them at
// its first point, with a report; they end the runs of points beyond their limits.
TEST_F(EvalShopTest, ScalarTrackPointsThatAreNotFinite) {
    // With both limits on, the sign of an infinity picks the side: minus infinity is entered
    // against 4 with code 12, plus infinity against 10 with code 13. With a single limit, infinity
    // on its permitted side is entered against that limit.
    struct Case {
        char const* name;
        int mode;
        std::vector<float> values;
        // (cell, code, limit) of the entries, in the order made.
        std::vector<std::tuple<int64_t, int, float>> entries;
        // Counted per run, not per point: the two NaNs at cells 2 and 3 give one report.
        size_t reports;
    } const cases[] = {
        {"NaN inside an upper run",
         2,
         {5, 12, kEvalShopNaN, kEvalShopNaN, 14, 5},
         {{1, 12, 10}, {2, 12, 10}, {4, 12, 10}},
         1},
        {"plus infinity over a lower limit", 1, {5, kEvalShopInf, 5}, {{1, 12, 4}}, 1},
        {"minus infinity under an upper limit", 2, {5, -kEvalShopInf, 5}, {{1, 12, 10}}, 1},
        {"both limits: minus infinity is a lower violation", 3, {5, -kEvalShopInf, 5}, {{1, 12, 4}}, 1},
        {"both limits: plus infinity is an upper violation", 3, {5, kEvalShopInf, 5}, {{1, 13, 10}}, 1},
        {"no limit side: not evaluated", 0, {5, kEvalShopNaN, 5}, {}, 0},
    };
    for (Case const& c : cases) {
        m_values->DismissValues();
        Sequencer().OnInsertCandidate();
        for (size_t i = 0; i < c.values.size(); ++i) {
            QEvStoreTrackPoint& point = m_values->TrackScalarStore().InsertValue(
                EvalShopRampKey(222), int64_t(i), c.values[i], Pa(), 22, SignalBase::measuring_expire_t(1), 1);
            point.LimitState = c.mode;
            // Both limits are stored in each case, so the mode alone decides which of them count.
            point.UpperLimit = 10.0f;
            point.LowerLimit = 4.0f;
        }
        OutputCapture output;
        EXPECT_EQ(Evaluate(), static_cast<int>(c.entries.size())) << c.name;
        // Keyed by serial number to restore the order in which the entries were made, which the
        // expected lists follow.
        std::map<int, std::tuple<int64_t, int, float>> made;
        for (auto const& [key, entry] : m_results.ErrorList()) {
            const auto cell = static_cast<int64_t>(std::lround((entry.Position - 1000.0f) / 100.0f)) - 1;
            made[entry.Serial] = {cell, entry.Code, entry.Limit};
            EXPECT_EQ(Bits(entry.Value), Bits(c.values[size_t(cell)])) << c.name;
        }
        std::vector<std::tuple<int64_t, int, float>> entries;
        for (auto const& [serial, entry] : made)
            entries.push_back(entry);
        EXPECT_EQ(entries, c.entries) << c.name;
        EXPECT_EQ(EvalShopWarnings(output), c.reports) << c.name;
    }
}

TEST_F(EvalShopTest, CurveTrackLinesThatAreNotFinite) {
    // Lines 1 and 2 of the first point are not numbers: one entry; the run of line 3 over the
    // first two points is entered when it ends; an infinite line at the last point is one more.
    const std::vector<std::vector<float>> points = {
        {0, kEvalShopNaN, kEvalShopNaN, 12},
        {0, 0, 0, 14},
        {0, 0, -kEvalShopInf, 0},
    };
    for (size_t i = 0; i < points.size(); ++i) {
        QEvSigLimitCurve& curve =
            m_values->TrackCurveStore().InsertValue(kEvalShopCurveTrack, int64_t(i), MakeCurve(points[i]), 1);
        std::fill(curve.LimitData(), curve.LimitData() + 4, 10.0f);
        curve.LimitState(QVInstrumentParam::evalUpper);
    }
    OutputCapture output;
    EXPECT_EQ(Evaluate(), 3);
    std::map<int, QEvStoreError> made;
    for (auto const& [key, entry] : m_results.ErrorList())
        made[entry.Serial] = entry;
    ASSERT_EQ(made.size(), 3u);
    auto entry = made.begin();
    EXPECT_TRUE(std::isnan(entry->second.Value));
    EXPECT_EQ(entry->second.Position, EvalShopPosition(0));
    ++entry;
    EXPECT_EQ(entry->second.Value, -kEvalShopInf);
    EXPECT_EQ(entry->second.Position, EvalShopPosition(2));
    ++entry;
    EXPECT_EQ(entry->second.Value, 14.0f);
    EXPECT_EQ(entry->second.Position, EvalShopPosition(1));
    // One report for the two neighbouring NaN lines and one for the infinite line; the finite run
    // adds none.
    EXPECT_EQ(EvalShopWarnings(output), 2u);
}
