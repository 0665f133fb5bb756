/*
 * Runs CQEvEvalSpec over stored spectra and checks the error entries, the smallest distance to the
 * limit and the cached error vectors. Store() places a curve with its limit and mode in m_values,
 * the evaluator writes entries to m_results and the distance back into the curve, and the tests
 * read both. A run of lines beyond the limit gives one entry at its peak, provided that the peak
 * line belongs to the spectrum's own instrument and not to a hat. The evaluator keeps its error
 * vectors between calls, so the test of that cache works with one evaluator throughout.
 */
#include "evaluation/QEvEvalSpec.h"

#include "LimitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace learntest;

namespace {

// Spectra of limits.lake: instrument 2500 with error code 77 and the hat of instrument
// parameter 200 (orders 2 to 4, error code 55) on sensor 8; sensor 9's limit is switched off.
const QClavis kEvalSpectrum(3, 2500, 1, 5, 170, 8);
const QClavis kEvalSpectrumOff(3, 2500, 1, 5, 170, 9);

std::string EvalSpecList(std::vector<float> const& values) {
    // The default precision of six digits is enough here, as the tables sent to the reference hold
    // small whole numbers.
    std::ostringstream out;
    for (float v : values)
        out << ' ' << v;
    return out.str();
}

class EvalSpecTest : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        LoadLake("limits.lake");
        Sequencer().OnInsertCandidate();
    }
    // A stored curve with its limit and mode, listed for validation.
    QEvSigLimitCurve& Store(QClavis const& key, std::vector<float> const& values, std::vector<float> const& limit,
                            QVInstrumentParam::eval_mode_t mode, float dx = 0.5f) {
        // The curve is inserted first and then looked up, so that limit and mode are set on the
        // stored object. The returned reference lets a test read the distance that the evaluator
        // writes there. The limit must have as many values as the curve, since all of them are
        // copied into its limit data.
        m_values->InsertSigCurve(key, MakeCurve(values, dx), 1);
        QEvSigLimitCurve& curve = m_values->SigCurveLimitMap().find(key)->second;
        std::copy(limit.begin(), limit.end(), curve.LimitData());
        curve.LimitState(mode);
        return curve;
    }
    std::vector<QEvStoreError> Entries() const {
        std::vector<QEvStoreError> out;
        for (auto const& [key, entry] : m_results.ErrorList())
            out.push_back(entry);
        return out;
    }

    CResultShop_SequencerInterface& Sequencer() { return m_results; }

    CResultShop m_results;
    TempFolder m_folder;
};

}  // namespace

TEST_F(EvalSpecTest, OneEntryPerRunAgainstTheReference) {
    // The cases cover a line on the limit inside a run (12, 10, 14), equal neighbouring peaks (12,
    // 12 and 2, 2), a run open at the last line, and a curve that only touches its limit and has
    // no run.
    struct Case {
        char const* name;
        QVInstrumentParam::eval_mode_t mode;
        std::vector<float> values;
        std::vector<float> limit;
    } const cases[] = {
        {"upper_runs",
         QVInstrumentParam::evalUpper,
         {0, 12, 0, 0, 0, 0, 0, 0, 0, 11, 13, 0},
         std::vector<float>(12, 10.0f)},
        {"touching_continues",
         QVInstrumentParam::evalUpper,
         {0, 12, 10, 14, 9, 12, 12, 9, 0, 0, 0, 11},
         std::vector<float>(12, 10.0f)},
        {"lower_runs",
         QVInstrumentParam::evalLower,
         {9, 1, 9, 9, 9, 9, 9, 9, 9, 3, 2, 2},
         std::vector<float>(12, 5.0f)},
        {"at_the_limit", QVInstrumentParam::evalUpper, std::vector<float>(12, 10.0f), std::vector<float>(12, 10.0f)},
    };
    std::string input;
    for (Case const& c : cases) {
        // The reference looks for "a" above "b", so a lower limit changes places with the curve.
        const bool lower = c.mode == QVInstrumentParam::evalLower;
        input += std::string("runs ") + c.name + "\na" + EvalSpecList(lower ? c.limit : c.values) + "\nb" +
                 EvalSpecList(lower ? c.values : c.limit) + "\n";
    }
    const auto reference = limittest::RunLimitReference(m_folder, "runs_reference.py", input);
    for (Case const& c : cases) {
        m_values->DismissValues();
        Sequencer().OnInsertCandidate();
        // Spacing 0.1: the hat (orders 2 to 4) lies beyond the spectrum.
        Store(kEvalSpectrum, c.values, c.limit, c.mode, 0.1f);
        CQEvEvalSpec evaluator(m_instance, *m_values, m_results, *m_learn);
        const int count = evaluator.Evaluate();
        std::string lines;
        for (auto const& [key, entry] : m_results.ErrorList()) {
            // The spacing is 0.1, so position / 0.1 is the line number; rounding is needed because
            // the quotient need not come out whole.
            const auto line = static_cast<unsigned>(std::lround(entry.Position / 0.1f));
            lines += " " + std::to_string(line);
            EXPECT_EQ(key, kEvalSpectrum) << c.name;
            EXPECT_EQ(entry.Code, 77) << c.name;
            EXPECT_EQ(entry.Value, c.values[line]) << c.name;
            EXPECT_EQ(entry.Limit, c.limit[line]) << c.name;
            EXPECT_EQ(entry.Reference, c.values[line]) << c.name;  // nothing learned
        }
        // The collected lines start with a space and the reference text does not, so one is put in
        // front of it unless it is empty, as for a curve without runs.
        EXPECT_EQ(std::string("runs ") + c.name + lines,
                  std::string("runs ") + c.name + (reference.at(std::string("runs ") + c.name).empty() ? "" : " ") +
                      reference.at(std::string("runs ") + c.name))
            << c.name;
        EXPECT_EQ(count, static_cast<int>(m_results.ErrorList().size())) << c.name;
    }
}

TEST_F(EvalSpecTest, MinimumLimitDistance) {
    // Created before the curves are stored: the evaluator reads the stores when Evaluate() runs,
    // so it still finds them.
    CQEvEvalSpec evaluator(m_instance, *m_values, m_results, *m_learn);
    // Exactly at the limit: no entry, distance 0 at the last line.
    QEvSigLimitCurve& curve =
        Store(kEvalSpectrum, std::vector<float>(6, 10.0f), std::vector<float>(6, 10.0f), QVInstrumentParam::evalUpper);
    EXPECT_EQ(evaluator.Evaluate(), 0);
    // All six lines are equally close, and the last one, 5, is kept. The sign of the zero does not
    // matter, since -0 and 0 compare equal.
    EXPECT_EQ(curve.MinLimDist(), QEvSigLimitCurve::min_lim_dist_t(-0.0f, 5u, true));
    // Lower limit: the distance is the curve above its limit.
    QEvSigLimitCurve lower(std::vector<float>{4, 2, 8}.data(), 3, 0.5f, QVInstrumentParam::evalLower);
    std::vector<float> limit = {3, 3, 3};
    std::copy(limit.begin(), limit.end(), lower.LimitData());
    EXPECT_EQ(evaluator.UpdateMinLimDist(lower), 1.0f);
    EXPECT_EQ(lower.MinLimDist(), QEvSigLimitCurve::min_lim_dist_t(-1.0f, 1u, true));
    // A switched-off limit and a curve without mode keep their distance.
    QEvSigLimitCurve& off = Store(kEvalSpectrumOff, {20, 20}, {10, 10}, QVInstrumentParam::evalUpper);
    QEvSigLimitCurve& none = Store(CurveKey(1), {20, 20}, {10, 10}, QVInstrumentParam::evalNone);
    EXPECT_EQ(evaluator.Evaluate(), 0);
    // The third element tells whether a distance was determined. Both curves lie 10 above their
    // limits, so a missing check of switch or mode would show here and in the count.
    EXPECT_FALSE(std::get<2>(off.MinLimDist()));
    EXPECT_FALSE(std::get<2>(none.MinLimDist()));
}

TEST_F(EvalSpecTest, HatsLearnedReferencesAndOtherInstruments) {
    const std::vector<float> values = {0, 0, 0, 0, 15, 12, 0, 0, 0, 0, 0, 14};
    const std::vector<float> limit(12, 10.0f);
    // Learned average: the reference of the entry.
    QEvLearnCurve learned;
    // With a learned average present, the entry's reference comes from it (3.5) and not from the
    // measured value, as it does when nothing is learned.
    learned.LearnCount = 2;
    const std::vector<float> average(12, 3.5f);
    learned.Average().ImportData(average.data(), 12, 0.5f, Hz(), Pa());
    m_learn->LearnedSigCurveMap().emplace(kEvalSpectrum, learned);
    Store(kEvalSpectrum, values, limit, QVInstrumentParam::evalUpper);
    // Another instrument: its distance, no entries.
    QEvSigLimitCurve& other = Store(CurveKey(1), values, limit, QVInstrumentParam::evalUpper);
    CQEvEvalSpec evaluator(m_instance, *m_values, m_results, *m_learn);
    EXPECT_EQ(evaluator.Evaluate(), 1);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);  // the run at lines 4-5 peaks under the hat (lines 4 to 8)
    EXPECT_EQ(entries[0].Position, 5.5f);
    EXPECT_EQ(entries[0].Reference, 3.5f);
    EXPECT_EQ(other.MinLimDist(), QEvSigLimitCurve::min_lim_dist_t(-5.0f, 4u, true));

    // The cached vector: the hat's lines carry the hat's code and instrument.
    CQEvSpecErrorVector const& vector = evaluator.ErrorVectors().at(kEvalSpectrum);
    EXPECT_EQ(vector.length, 12);
    for (unsigned line = 0; line < 12; ++line) {
        const bool hat = line >= 4 && line <= 8;
        EXPECT_EQ(vector.ErrorCode(line), hat ? 55 : 77) << line;
        EXPECT_EQ(vector.Instrument(line), hat ? 1001 : 2500) << line;
    }
    // Reused while the shape stays; a new length or spacing builds it afresh.
    auto const shared = vector.errorCodes;
    evaluator.Evaluate();
    EXPECT_EQ(evaluator.ErrorVectors().at(kEvalSpectrum).errorCodes, shared);
    m_values->DismissValues();
    Store(kEvalSpectrum, {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, limit, QVInstrumentParam::evalUpper, 0.25f);
    evaluator.Evaluate();
    EXPECT_EQ(evaluator.ErrorVectors().at(kEvalSpectrum).delta, 0.25f);
    EXPECT_EQ(evaluator.ErrorVectors().at(kEvalSpectrum).ErrorCode(8), 55);  // orders 2 to 4: lines 8 to 16
    EXPECT_EQ(evaluator.ErrorVectors().at(kEvalSpectrum).ErrorCode(7), 77);
    evaluator.OnInsertCandidate();
    EXPECT_TRUE(evaluator.ErrorVectors().empty());
}

TEST_F(EvalSpecTest, RepetitionClearsErrorsAndCopiesShare) {
    // The mode is evalNone, so clearing the earlier entry must not depend on the curve being
    // judged.
    m_results.AddErrorEntry(kEvalSpectrum, 1, 1, 1, 1, 1);
    Sequencer().MeasurementRepetitionClearsErrors(true);
    Store(kEvalSpectrum, std::vector<float>(4, 0.0f), std::vector<float>(4, 10.0f), QVInstrumentParam::evalNone);
    CQEvEvalSpec(m_instance, *m_values, m_results, *m_learn).Evaluate();
    EXPECT_TRUE(m_results.ErrorList().empty());

    CQEvSpecErrorVector first(3, 1.0f);
    first.Fill(m_instance, kEvalSpectrum);
    CQEvSpecErrorVector copy = first;
    EXPECT_EQ(copy.errorCodes, first.errorCodes);
    // A copy shares its codes until Detach() gives it its own; the contents stay equal, only the
    // handles differ.
    copy.Detach();
    EXPECT_NE(copy.errorCodes, first.errorCodes);
    EXPECT_EQ(copy.ErrorCode(1), 77);
    EXPECT_EQ(copy.Instrument(1), 2500);
    EXPECT_EQ(copy.ErrorCode(2), 55);
    EXPECT_EQ(copy.Instrument(2), 1001);
}

// A line that is not a finite number (or whose limit is not a number) is a violation of its own,
// at its line, with a report; it ends the runs of exceeding lines around it.
TEST_F(EvalSpecTest, LinesThatAreNotFiniteAreViolationsOfTheirOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        char const* name;
        QVInstrumentParam::eval_mode_t mode;
        std::vector<float> values;
        std::vector<float> limit;
        std::vector<unsigned> lines;  // of the entries, in the order made
    } const cases[] = {
        {"NaN at line 0", QVInstrumentParam::evalUpper, {nan, 0, 12, 0}, {10, 10, 10, 10}, {0, 2}},
        {"NaN inside a run",
         QVInstrumentParam::evalUpper,
         {0, 12, nan, nan, 13, 0},
         {10, 10, 10, 10, 10, 10},
         {1, 2, 4}},
        {"minus infinity under an upper limit", QVInstrumentParam::evalUpper, {0, -inf, 0}, {10, 10, 10}, {1}},
        {"plus infinity over a lower limit", QVInstrumentParam::evalLower, {20, inf, 20}, {10, 10, 10}, {1}},
        {"a limit that is not a number", QVInstrumentParam::evalUpper, {0, 5, 0}, {10, nan, 10}, {1}},
    };
    for (Case const& c : cases) {
        m_values->DismissValues();
        Sequencer().OnInsertCandidate();
        QEvSigLimitCurve& curve = Store(kEvalSpectrum, c.values, c.limit, c.mode, 0.1f);
        CQEvEvalSpec evaluator(m_instance, *m_values, m_results, *m_learn);
        OutputCapture output;
        EXPECT_EQ(evaluator.Evaluate(), static_cast<int>(c.lines.size())) << c.name;
        std::vector<std::pair<int, unsigned>> made;
        for (auto const& [key, entry] : m_results.ErrorList()) {
            const auto line = static_cast<unsigned>(std::lround(entry.Position / 0.1f));
            made.emplace_back(entry.Serial, line);
            EXPECT_EQ(Bits(entry.Value), Bits(c.values[line])) << c.name;
            EXPECT_EQ(Bits(entry.Limit), Bits(c.limit[line])) << c.name;
            EXPECT_EQ(entry.Code, 77) << c.name;
        }
        // Sorting by serial number puts the lines in the order in which their entries were made.
        std::sort(made.begin(), made.end());
        std::vector<unsigned> lines;
        size_t reports = 0;
        for (auto const& [serial, line] : made) {
            lines.push_back(line);
            // One warning is expected for each entry whose value and limit cannot be compared;
            // entries of ordinary runs add none.
            reports += QEval::Comparable(c.values[line], c.limit[line]) ? 0 : 1;
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        size_t warnings = 0;
        for (auto const& report : output.reports())
            warnings += report.category == PrWin::CatTestResults && report.style == PrWin::StyleWarning ? 1 : 0;
        EXPECT_EQ(warnings, reports) << c.name;
        // A single line that cannot be compared takes the curve's distance to minus infinity, even
        // if other lines exceed the limit by a finite amount.
        EXPECT_EQ(std::get<0>(curve.MinLimDist()), -inf) << c.name;
    }
}
