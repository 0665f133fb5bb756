/*
 * Tests how a store of learned values takes in measured values and turns them into averages and
 * limits. Most tests feed values through the fixture's helpers, which run a learning pass and
 * return how many items learned, and then read the entries back from the learned maps. Scalar and
 * curve tracks are looked up by the index that the learn machine's KeyOfQuinter gives for a key,
 * while single values and curves use the key itself. The update arithmetic is checked bit for bit
 * against a Python script; the remaining tests cover targets and restarts, procedure lookup,
 * masks, polygons, merging into value stores, clean-up, expansion widths and values that are not
 * finite. Most checks depend on the order of the passes, because each pass builds on what the one
 * before it left.
 */
#include "LearnTestSupport.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Sibrant/VisDataPolygon.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <sstream>

using namespace learntest;

namespace {

// Parses base 16; std::stoul throws on text that does not start with a hex number, so a malformed
// script line ends the test with an exception instead of comparing a wrong value.
uint32_t LearnTestHex(std::string const& text) { return static_cast<uint32_t>(std::stoul(text, nullptr, 16)); }

// Takes the float from its 32-bit pattern, so no decimal rounding comes between the script and the
// comparison: "3f800000" gives exactly 1.0f. The memcpy reinterprets the bits without breaking the
// aliasing rules.
float LearnTestFloat(std::string const& text) {
    const uint32_t bits = LearnTestHex(text);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// One "case" block of learn_reference.py.
struct ReferenceCase {
    // "sv" selects single values and "track" a scalar track; any other kind is replayed as a
    // curve.
    std::string kind;
    int id = 0;
    // The inputs in learning order, one inner vector for each pass. A single value uses element 0
    // only, a track takes one element per position, and a curve takes one per point.
    std::vector<std::vector<float>> objects;
    // count, remaining, active, means, mean squares (one per track position).
    struct Expect {
        uint32_t count = 0;
        int32_t remaining = 0;
        int32_t active = 0;
        std::vector<float> mean;
        std::vector<float> squares;
    };
    // Single values and curves use the first entry only; a track has one entry for each position.
    std::vector<Expect> expects;
};

// Checks one learned item, with n values behind both mean and squares: 1 for a scalar, the number
// of points for a curve. The ASSERT leaves only this helper, so the calling test goes on with its
// next case.
void ExpectItem(QEvLearnItemBase const& item, float const* mean, float const* squares, unsigned n,
                ReferenceCase::Expect const& want, std::string const& what) {
    EXPECT_EQ(item.LearnCount, want.count) << what;
    EXPECT_EQ(item.Remaining, want.remaining) << what;
    EXPECT_EQ(item.Learning, want.active) << what;
    ASSERT_EQ(n, want.mean.size()) << what;
    for (unsigned i = 0; i < n; ++i) {
        // Comparing bit patterns is stricter than comparing floats: it also tells -0.0f from 0.0f,
        // and a last-digit rounding difference fails.
        EXPECT_EQ(Bits(mean[i]), Bits(want.mean[i])) << what << " mean " << i << ": " << mean[i] << " " << want.mean[i];
        EXPECT_EQ(Bits(squares[i]), Bits(want.squares[i]))
            << what << " squares " << i << ": " << squares[i] << " " << want.squares[i];
    }
}

}  // namespace

class LearnStoreTest : public LearnFixture {};

// The forgetting factor and the update rules against numpy over random sequences: single values
// under every procedure (3 values with T 0.9, endless with T 10000, none to learn, 500 with
// T 20, endless with T 37.5), a scalar track, running minimum and maximum, and curves of which
// the last four change shape and restart the learning. Both sides compute in float32 and agree
// bit for bit.
TEST_F(LearnStoreTest, LearningMatchesNumpy) {
    // The script's output is part of the failure message, so a Python error can be read straight
    // from the test log.
    const auto [status, output] = RunPython("learn_reference.py", {});
    ASSERT_EQ(status, 0) << output;
    std::istringstream lines(output);
    std::string line;
    std::vector<ReferenceCase> cases;
    unsigned factors = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "factor") {
            long n = 0;
            long tau = 0;
            std::string hex;
            // The hex field holds the expected factor for value number n under time constant tau.
            fields >> n >> tau >> hex;
            EXPECT_EQ(Bits(CQEvLearnStore::ExpDecayFactor(n, tau)), LearnTestHex(hex)) << n << " " << tau;
            ++factors;
        } else if (word == "case") {
            // Opens a new case to which the "obj" and "expect" lines that follow are added through
            // cases.back(), so a "case" line has to come before them.
            cases.emplace_back();
            fields >> cases.back().kind >> cases.back().id;
        } else if (word == "obj") {
            std::vector<float> values;
            // Reads until the line is used up, so the number of values decides the length of the
            // track or curve; this is how a case can change its curve shape midway.
            for (std::string hex; fields >> hex;)
                values.push_back(LearnTestFloat(hex));
            cases.back().objects.push_back(values);
        } else if (word == "expect") {
            ReferenceCase::Expect want;
            fields >> want.count >> want.remaining >> want.active;
            bool squares = false;
            for (std::string hex; fields >> hex;) {
                // The semicolon separates the means from the mean squares. "expect 3 0 0 40400000
                // ; 41100000" reads as count 3, none remaining, inactive, mean 3.0 and mean square
                // 9.0.
                if (hex == ";")
                    squares = true;
                else
                    (squares ? want.squares : want.mean).push_back(LearnTestFloat(hex));
            }
            cases.back().expects.push_back(want);
        }
    }
    // These totals keep the test from passing on truncated output: with no lines read, the loops
    // would compare nothing.
    EXPECT_EQ(factors, 72u);
    ASSERT_EQ(cases.size(), 10u);

    for (auto const& c : cases) {
        const std::string what = c.kind + " " + std::to_string(c.id);
        if (c.kind == "sv") {
            const QClavis key = SingleKey(c.id);
            // One pass for each object, in the script's order, because the weight of a value
            // depends on how many were learned before it.
            for (auto const& object : c.objects)
                LearnValues({{key, object[0]}});
            auto const& item = m_learn->LearnedSingleValue().at(key);
            ExpectItem(item, &item.Mean, &item.MeanSquares, 1, c.expects.at(0), what);
        } else if (c.kind == "track") {
            // Case 152 runs under instrument 2001, the other track cases under 5000, where the
            // running minimum and maximum are kept.
            const QClavis key(3, c.id == 152 ? 2001 : 5000, 1, 2, c.id, 7);
            for (auto const& object : c.objects)
                LearnTrack(key, object);
            auto const& positions =
                m_learn->LearnedScalarTrack().Map().at(QIdx1(m_learn->ScalarTrackLearnMachine().KeyOfQuinter(key)));
            ASSERT_EQ(positions.size(), c.expects.size()) << what;
            for (size_t p = 0; p < c.expects.size(); ++p) {
                // Learned positions count from 1, the expected list from 0.
                auto const& item = positions.at(int64_t(p + 1));
                ExpectItem(item, &item.Mean, &item.MeanSquares, 1, c.expects[p], what);
            }
        } else {
            const QClavis key = CurveKey(c.id);
            for (auto const& object : c.objects)
                LearnCurve(key, object);
            auto const& item = m_learn->LearnedSigCurveMap().at(key);
            // ExpectItem gets a single length for both arrays, so they have to be equally long
            // before it reads them.
            ASSERT_EQ(item.SqAverage().size(), item.Average().size());
            ExpectItem(item, item.Average().data(), item.SqAverage().data(), item.Average().size(), c.expects.at(0),
                       what);
        }
    }
}

// Exact edge cases of the factor: the first value becomes the mean, T 0.9 replaces every time,
// T 10000 and more gives the arithmetic mean.
TEST_F(LearnStoreTest, FirstValueExactReplacementAndArithmeticMean) {
    // Key 4 sees one value, key 1 two and key 2 three. Key 1 goes from 5 to -2 and keeps only -2,
    // with square 4; key 2 averages 1, 2 and 6 to 3, with mean square 41 / 3.
    LearnValues({{SingleKey(4), 1.7f}, {SingleKey(1), 5.0f}, {SingleKey(2), 1.0f}});
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(4)).Mean, 1.7f);
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(4)).MeanSquares, 1.7f * 1.7f);
    LearnValues({{SingleKey(1), -2.0f}, {SingleKey(2), 2.0f}});
    LearnValues({{SingleKey(2), 6.0f}});
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(1)).Mean, -2.0f);
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(1)).MeanSquares, 4.0f);
    // The replaced values above must match exactly, but a running average rounds at every step, so
    // here a few units in the last place are allowed.
    EXPECT_FLOAT_EQ(m_learn->LearnedSingleValue().at(SingleKey(2)).Mean, 3.0f);
    EXPECT_FLOAT_EQ(m_learn->LearnedSingleValue().at(SingleKey(2)).MeanSquares, (1.0f + 4.0f + 36.0f) / 3.0f);
    // Factor 0 gives the old mean no weight. It applies to the first value whatever the time
    // constant, and to a time constant of 0 whatever the count.
    EXPECT_EQ(CQEvLearnStore::ExpDecayFactor(1, 20), 0.0f);
    EXPECT_EQ(CQEvLearnStore::ExpDecayFactor(7, 0), 0.0f);
}

// Time constants of the database beyond what a whole number holds, or not a number, are time
// constants all the same: a huge one averages plainly, as 10000 does; NaN averages nothing.
TEST_F(LearnStoreTest, HugeTimeConstantsGiveThePlainMean) {
    // The values 1, 2 and 6 are learned for each row: a plain average gives 3, while 6 means that
    // the last value simply replaced the mean.
    struct Row {
        const char* tc;
        float mean;
    } const rows[] = {{"1e30", 3.0f}, {"3e38", 3.0f}, {"nan", 6.0f}};
    for (Row const& row : rows) {
        // Each row starts from the unmodified fixture file and changes only the time constant of
        // procedure 2, so the rows do not build on each other.
        std::string lake = ReadBytes(Fixture("learn.lake"));
        const std::string endless = "\t2 -1 0 10000 Endless";
        const size_t at = lake.find(endless);
        // Without this check a changed fixture line would make replace() throw on npos instead of
        // giving a clear failure.
        ASSERT_NE(at, std::string::npos);
        lake.replace(at, endless.size(), std::string("\t2 -1 0 ") + row.tc + " Endless");
        TempFolder folder;
        WriteBytes(folder / "huge.lake", lake);
        // The lake is shared, so it is emptied before the changed file is read; the instance then
        // takes its tables from it, which has to happen after the read.
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString((folder / "huge.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake()) << row.tc;
        const auto [tc, found] = m_learn->ExpTc(SingleKey(2));
        ASSERT_TRUE(found) << row.tc;
        // NaN compares false with everything, so the size check is left out for that row.
        if (std::string(row.tc) != "nan") {
            ASSERT_GT(tc, 1e19f) << "beyond a 64-bit whole number";
        }
        // Drops what the previous row learned, so that 1, 2 and 6 are again the first three values
        // of the key.
        m_learn->PurgeStore();
        LearnValues({{SingleKey(2), 1.0f}});
        LearnValues({{SingleKey(2), 2.0f}});
        LearnValues({{SingleKey(2), 6.0f}});
        EXPECT_FLOAT_EQ(m_learn->LearnedSingleValue().at(SingleKey(2)).Mean, row.mean) << row.tc;
    }
}

// Learn targets: 3 values then inactive until restarted; endless learning; 0 to learn never
// learns; a key without procedure gets an empty entry; other modes and events learn nothing.
TEST_F(LearnStoreTest, LearnTargetsAndRestart) {
    // Only keys 1 and 2 count: key 3 has 0 to learn and key 9 has no procedure, yet both get an
    // entry, which is read further down.
    EXPECT_EQ(LearnValues({{SingleKey(1), 1.0f}, {SingleKey(2), 1.0f}, {SingleKey(3), 1.0f}, {SingleKey(9), 1.0f}}),
              2u);
    EXPECT_EQ(LearnValues({{SingleKey(1), 2.0f}}), 1u);
    EXPECT_EQ(LearnValues({{SingleKey(1), 3.0f}}), 1u);
    // This reference is read again after later passes and after the restart, so the test relies on
    // entries being changed in place and not recreated.
    auto const& three = m_learn->LearnedSingleValue().at(SingleKey(1));
    EXPECT_EQ(three.Learning, 0);
    EXPECT_EQ(three.Remaining, 0);
    // The fourth value meets an inactive item and is dropped. The mean stays 3.0, the third value,
    // because T 0.9 replaces the mean each time.
    EXPECT_EQ(LearnValues({{SingleKey(1), 4.0f}}), 0u);
    EXPECT_EQ(three.LearnCount, 3u);
    EXPECT_EQ(three.Mean, 3.0f);

    for (int i = 0; i < 5; ++i)
        LearnValues({{SingleKey(2), 1.0f}});
    auto const& endless = m_learn->LearnedSingleValue().at(SingleKey(2));
    // Endless learning keeps Remaining at -1 instead of counting down; the count of 6 is the first
    // pass plus the five of the loop.
    EXPECT_EQ(endless.Remaining, -1);
    EXPECT_NE(endless.Learning, 0);
    EXPECT_EQ(endless.LearnCount, 6u);

    auto const& none = m_learn->LearnedSingleValue().at(SingleKey(3));
    EXPECT_EQ(none.LearnCount, 0u);
    EXPECT_EQ(none.Learning, 0);
    // The entry is active although it has learned nothing, so Learning alone does not show that a
    // mean is valid; LearnCount has to be looked at as well.
    auto const& unassigned = m_learn->LearnedSingleValue().at(SingleKey(9));
    EXPECT_EQ(unassigned.LearnCount, 0u);
    EXPECT_NE(unassigned.Learning, 0);
    EXPECT_EQ(unassigned.Mean, 0.0f);

    // The restart clears count and mean and sets Remaining back to the procedure's number, so an
    // item that had finished learns again.
    m_learn->LearnNewEverything();
    EXPECT_EQ(three.LearnCount, 0u);
    EXPECT_EQ(three.Remaining, 3);
    EXPECT_EQ(three.Mean, 0.0f);
    EXPECT_EQ(LearnValues({{SingleKey(1), 4.0f}}), 1u);
    EXPECT_EQ(three.Mean, 4.0f);

    EXPECT_EQ(LearnValues({{SingleKey(1), 4.0f}}, 1), 0u) << "values of mode 3, pass of mode 1";
    m_values->DismissValues();
    // Stored by hand because the next check needs another event: key and pass are both of mode 3,
    // so only seModeEnd can be the reason that nothing is learned.
    m_values->InsertSValue(SingleKey(1), QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f), Pa(), 1);
    m_values->validated();
    EXPECT_EQ(m_learn->Learn(3, QEval::seModeEnd), 0u) << "due at the end of measurement";
}

// Procedure lookup: own assignment, default procedure for every key, missing default, missing
// assigned procedure.
TEST_F(LearnStoreTest, LearnProcedureOfAKey) {
    // The bool of each expected pair says whether a procedure was found; without one the number is
    // 0. A default that exists wins over the key's own assignment: key 4 gives 500 by itself but 3
    // under default 1. A default that does not exist, 42, leaves the key's own assignment in
    // force.
    struct Row {
        int defaultProcedure;
        QClavis key;
        std::pair<int, bool> number;
        std::pair<unsigned, bool> base;
        std::pair<float, bool> tc;
    } const rows[] = {
        {-1, SingleKey(4), {500, true}, {2u, true}, {20.0f, true}},
        {1, SingleKey(4), {3, true}, {0u, true}, {0.9f, true}},
        {1, SingleKey(9), {3, true}, {0u, true}, {0.9f, true}},
        {42, SingleKey(5), {-1, true}, {1u, true}, {37.5f, true}},
        {-1, SingleKey(6), {0, false}, {0u, false}, {0.0f, false}},
        {-1, SingleKey(9), {0, false}, {0u, false}, {0.0f, false}},
    };
    for (auto const& row : rows) {
        // A separate store for each row, since the default procedure is given at construction; the
        // learned values of m_learn play no part here.
        CQEvLearnStore store(*m_values, row.defaultProcedure);
        EXPECT_EQ(store.NrToLearn(row.key), row.number) << row.defaultProcedure;
        EXPECT_EQ(store.NrOfBaseLearn(row.key), row.base) << row.defaultProcedure;
        EXPECT_EQ(store.ExpTc(row.key), row.tc) << row.defaultProcedure;
        // The end iterator stands both for no default (-1) and for a default number that is not in
        // the table (42).
        EXPECT_EQ(store.get_default_learn_proc() == m_instance.LearnProcedures().end(),
                  row.defaultProcedure == -1 || row.defaultProcedure == 42);
    }
}

// The enabled flag and the mask: a disabled store learns nothing; curve tracks learn only
// after LearnSpectrograms(true); purge, restart and clean-up reach every machine.
TEST_F(LearnStoreTest, EnableAndMask) {
    // Two positions along the track with a curve of two points each, so a full pass counts 2.
    const std::vector<std::vector<float>> spectra = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    m_learn->Enable(false);
    EXPECT_FALSE(m_learn->IsEnabled());
    EXPECT_EQ(LearnValues({{SingleKey(4), 1.0f}}), 0u);
    // A disabled store does not even create an empty entry, unlike a key without procedure in an
    // enabled one.
    EXPECT_TRUE(m_learn->LearnedSingleValue().empty());
    m_learn->Enable(true);
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrack, spectra), 0u);
    EXPECT_TRUE(m_learn->LearnedCurveTrack().Map().empty());
    m_learn->LearnSpectrograms(true);
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrack, spectra), 2u);
    // Switching the mask off stops further learning but keeps what was learned: the item below
    // still has count 1.
    m_learn->LearnSpectrograms(false);
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrack, spectra), 0u);
    auto const& item = m_learn->LearnedCurveTrack().Map().begin()->second.at(1);
    EXPECT_EQ(item.LearnCount, 1u);
    m_learn->LearnNewEverything();
    EXPECT_EQ(item.Remaining, 500);
    EXPECT_EQ(item.LearnCount, 0u);
    // Purging removes the entries themselves, whereas the restart above only reset them, so item
    // must not be read after this line.
    m_learn->PurgeStore();
    EXPECT_TRUE(m_learn->LearnedCurveTrack().Map().empty());
}

// Curves restart when the number of points or the line spacing changes while active; a curve
// track with 0 to learn loses its positions, a scalar track keeps them.
TEST_F(LearnStoreTest, CurveShapesAndCurveTracks) {
    LearnCurve(CurveKey(4), {1.0f, 1.0f, 1.0f});
    LearnCurve(CurveKey(4), {3.0f, 3.0f, 3.0f});
    auto const& item = m_learn->LearnedSigCurveMap().at(CurveKey(4));
    EXPECT_EQ(item.LearnCount, 2u);
    // Same length but another line spacing: the old average belongs to other abscissa values, so
    // learning starts over. The mean is 5.0, not a blend with the earlier 1.0 and 3.0.
    LearnCurve(CurveKey(4), {5.0f, 5.0f, 5.0f}, 0.25f);
    EXPECT_EQ(item.LearnCount, 1u) << "new spacing";
    EXPECT_EQ(item.Average().data()[0], 5.0f);
    LearnCurve(CurveKey(4), {7.0f, 7.0f});
    EXPECT_EQ(item.LearnCount, 1u) << "new length";
    EXPECT_EQ(item.Average().size(), 2u);

    // Three curves use up the target of this key, which makes the item inactive; a change of shape
    // then no longer restarts it.
    for (int i = 0; i < 3; ++i)
        LearnCurve(CurveKey(1), {1.0f, 2.0f});
    auto const& done = m_learn->LearnedSigCurveMap().at(CurveKey(1));
    EXPECT_EQ(done.Learning, 0);
    EXPECT_EQ(LearnCurve(CurveKey(1), {1.0f, 2.0f, 3.0f}), 0u) << "inactive: left as it is";
    EXPECT_EQ(done.Average().size(), 2u);

    m_learn->LearnSpectrograms(true);
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrack, {{1.0f, 2.0f}, {3.0f, 4.0f}}), 2u);
    // Positions learn independently: the first two are at their second curve while the third is
    // created in this pass, and all three count.
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrack, {{3.0f, 4.0f}, {5.0f, 6.0f}, {1.0f, 1.0f}}), 3u);
    auto const& positions = m_learn->LearnedCurveTrack().Map().begin()->second;
    ASSERT_EQ(positions.size(), 3u);
    // The update is f * old mean + (1 - f) * new value. Point 1 at position 2 was 4 and now gets
    // 6, with the factor for a second value under T 20.
    const float f = CQEvLearnStore::ExpDecayFactor(2, 20);
    EXPECT_FLOAT_EQ(positions.at(2).Average().data()[1], f * 4.0f + (1.0f - f) * 6.0f);

    // A track learned once under procedure 4, then given 0 to learn: gone at the next pass.
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrackNone, {{1.0f}}), 0u);
    EXPECT_EQ(m_learn->LearnedCurveTrack().Map().size(), 1u);

    EXPECT_EQ(LearnTrack(kLearnTrack, {1.0f, 2.0f}), 2u);
    EXPECT_EQ(m_learn->LearnedScalarTrack().Map().size(), 1u);
}

// The positions are planted by hand, because a track with 0 to learn never gets any by learning.
// This drives the branch that removes existing positions at the next pass.
TEST_F(LearnStoreTest, CurveTrackWithNothingToLearnLosesItsPositions) {
    m_learn->LearnSpectrograms(true);
    // Learned under procedure 4 as sensor 1, then the same track number read back as sensor 2.
    LearnCurveTrack(kLearnCurveTrack, {{1.0f, 2.0f}});
    ASSERT_EQ(m_learn->LearnedCurveTrack().Map().size(), 1u);
    const QIdx1 track(m_learn->CurveTrackLearnMachine().KeyOfQuinter(kLearnCurveTrack));
    // A copy, not a reference, so it can be stored under the other track's index without tying the
    // two together.
    auto positions = m_learn->LearnedCurveTrack().Map().at(track);
    LearnCurveTrack(kLearnCurveTrackNone, {{1.0f, 2.0f}});
    const QIdx1 none(m_learn->CurveTrackLearnMachine().KeyOfQuinter(kLearnCurveTrackNone));
    EXPECT_EQ(m_learn->LearnedCurveTrack().Map().count(none), 0u);
    m_learn->LearnedCurveTrack().Map()[none] = positions;
    LearnCurveTrack(kLearnCurveTrackNone, {{1.0f, 2.0f}});
    EXPECT_EQ(m_learn->LearnedCurveTrack().Map().count(none), 0u);
    // Only the track with nothing to learn is removed; the one learned first is untouched by that
    // pass.
    EXPECT_EQ(m_learn->LearnedCurveTrack().Map().count(track), 1u);
}

// Minimum and maximum of instrument 5000 keep no mean of squares; learned tracks are drawn along
// the trigger axis; a key without learned track gives false and an empty polygon.
TEST_F(LearnStoreTest, MinimumMaximumAndPolygons) {
    // The order 5, 3, 4 tells the rules apart: the minimum is 3 and the maximum 5, while the
    // average and the latest value are both 4. Position 2 gets the same sequence plus 1.
    for (float v : {5.0f, 3.0f, 4.0f}) {
        LearnTrack(kLearnMinimum, {v, v + 1.0f});
        LearnTrack(kLearnMaximum, {v, v + 1.0f});
    }
    auto const& table = m_learn->LearnedScalarTrack().Map();
    auto const& minimum = table.at(QIdx1(m_learn->ScalarTrackLearnMachine().KeyOfQuinter(kLearnMinimum)));
    auto const& maximum = table.at(QIdx1(m_learn->ScalarTrackLearnMachine().KeyOfQuinter(kLearnMaximum)));
    EXPECT_EQ(minimum.at(1).Mean, 3.0f);
    EXPECT_EQ(minimum.at(2).Mean, 4.0f);
    EXPECT_EQ(maximum.at(1).Mean, 5.0f);
    EXPECT_EQ(minimum.at(1).MeanSquares, 0.0f);
    EXPECT_EQ(maximum.at(2).MeanSquares, 0.0f);
    // The count grows with each value, even when 3 and 4 do not raise the maximum of 5.
    EXPECT_EQ(maximum.at(2).LearnCount, 3u);

    // Track 152 has a trigger interval: positions are cells of dimension 1 (3000 Nm down in 100).
    auto cell = [](unsigned d1) { return int64_t(d1) << 16; };
    m_values->DismissValues();
    // Cell 1 is left out, so the polygon has two points for cells 0 and 2, with the values 2 and
    // 4.
    for (unsigned c : {0u, 2u})
        m_values->TrackScalarStore().InsertValue(kLearnTrack, cell(c), 2.0f + float(c), Pa(), 22,
                                                 SignalBase::measuring_expire_t(1), 1);
    m_values->validated();
    EXPECT_EQ(m_learn->Learn(3, QEval::seMeasurementEnd), 2u);
    CVisDataPolygon polygon;
    ASSERT_TRUE(m_learn->ScalarTrackLearnMachine().GeneratePolygon(kLearnTrack, &polygon, 0));
    CVisDataPolygon stored;
    // Only the points are taken from the value store's polygon. They show that the learned track
    // maps its cells to the same axis positions.
    ASSERT_EQ(m_values->TrackScalarStore().GeneratePolygonData(kLearnTrack, 0, stored), 2);
    ASSERT_EQ(polygon.NPoints(), 2u);
    EXPECT_EQ(polygon.Value(0), 2.0f);
    EXPECT_EQ(polygon.Value(1), 4.0f);
    EXPECT_EQ(polygon.Point(0), stored.Point(0)) << "along the trigger axis of the stored track";
    EXPECT_EQ(polygon.Point(1), stored.Point(1));
    EXPECT_NE(polygon.Point(0), polygon.Point(1));
    // The last argument selects the learned quantity that is drawn: after this single pass, 0 gave
    // the value itself, 2 gives 1.0 and 1 gives 0.0.
    ASSERT_TRUE(m_learn->ScalarTrackLearnMachine().GeneratePolygon(kLearnTrack, &polygon, 2));
    EXPECT_EQ(polygon.Value(0), 1.0f);
    ASSERT_TRUE(m_learn->ScalarTrackLearnMachine().GeneratePolygon(kLearnTrack, &polygon, 1));
    EXPECT_EQ(polygon.Value(0), 0.0f);
    // The polygon still holds two points from the call before, so this also shows that a failed
    // call empties it.
    EXPECT_FALSE(m_learn->ScalarTrackLearnMachine().GeneratePolygon(QClavis(3, 2001, 1, 9, 152, 7), &polygon, 0));
    EXPECT_EQ(polygon.NPoints(), 0u);
}

// Into an empty value store every learned value goes (mean, upper limit = standard deviation);
// into a filled one learned keys overwrite, stored keys below a learned one are removed and
// those after the last learned key stay.
TEST_F(LearnStoreTest, FillValueStore) {
    // Over both passes key 2 learns 1 and 3: mean 2, mean square 5, deviation sqrt(5 - 4) = 1. Key
    // 4 learns 2 twice and has no spread. The curve does the same point by point, giving limits 1
    // and 0.
    LearnValues({{SingleKey(2), 1.0f}, {SingleKey(4), 2.0f}});
    LearnValues({{SingleKey(2), 3.0f}, {SingleKey(4), 2.0f}});
    LearnCurve(CurveKey(2), {1.0f, 2.0f});
    LearnCurve(CurveKey(2), {3.0f, 2.0f});
    LearnTrack(kLearnTrack, {1.0f, 2.0f});
    // The measured values go, the learned ones stay: filling takes its data from the learned maps
    // alone.
    m_values->DismissValues();

    CQEvValueStore empty;
    m_learn->FillValueStore(empty);
    auto const& value = empty.SingleValueMap().at(SingleKey(2));
    EXPECT_EQ(value.Value, 2.0f);
    EXPECT_EQ(value.Limit, 1.0f);
    EXPECT_EQ(value.LimitState, QVInstrumentParam::evalUpper);
    EXPECT_EQ(empty.SingleValueMap().size(), 2u);
    auto const& curve = empty.SigCurveLimitMap().at(CurveKey(2));
    EXPECT_EQ(curve.CurveData()[0], 2.0f);
    EXPECT_EQ(curve.LimitData()[0], 1.0f);
    EXPECT_EQ(curve.LimitData()[1], 0.0f);
    EXPECT_EQ(curve.LimitState(), QVInstrumentParam::evalUpper);
    const QIdx1 track = empty.TrackScalarStore().KeyOfQuinter(kLearnTrack);
    ASSERT_EQ(empty.TrackScalarStore().ValueMap().at(track).Points().size(), 2u);
    EXPECT_EQ(empty.TrackScalarStore().ValueMap().at(track).Points().at(2).Value, 2.0f);
    EXPECT_EQ(empty.TrackScalarStore().ValueMap().at(track).InsertCount(), 2);

    CQEvValueStore filled;
    // Learned keys are 2 and 4. Of the stored 1, 2, 3, 4 and 7, the merge overwrites 2 and 4,
    // removes 1 and 3, and keeps 7 because no learned key follows it.
    for (int sensor : {1, 2, 3, 4, 7})
        filled.InsertSValue(SingleKey(sensor), QEvStoreSValue(-9.0f, 4.0f, QVInstrumentParam::evalLower, -10.0f, 0.5f),
                            Pa(), 1);
    // Only curve 2 is learned, and the stored curves lie on either side of it.
    filled.InsertSigCurve(CurveKey(1), MakeCurve({5.0f, 5.0f}), 1);
    filled.InsertSigCurve(CurveKey(3), MakeCurve({5.0f, 5.0f}), 1);
    m_learn->FillValueStore(filled);
    EXPECT_EQ(filled.SingleValueMap().count(SingleKey(1)), 0u) << "below the first learned key";
    EXPECT_EQ(filled.SingleValueMap().count(SingleKey(3)), 0u) << "between the learned keys";
    // The list of keys to validate has to lose the same keys as the value map, or it would name
    // values that no longer exist.
    EXPECT_EQ(filled.FinalScalarStore().ToValidateMap().count(SingleKey(1)), 0u);
    EXPECT_EQ(filled.FinalScalarStore().ToValidateMap().count(SingleKey(3)), 0u);
    EXPECT_EQ(filled.FinalScalarStore().ToValidateMap().size(), 3u);
    EXPECT_EQ(filled.SingleValueMap().size(), 3u);
    EXPECT_EQ(filled.SingleValueMap().at(SingleKey(7)).Value, -9.0f) << "after the last learned key: kept";
    EXPECT_EQ(filled.SingleValueMap().at(SingleKey(4)).Value, 2.0f);
    auto const& overwritten = filled.SingleValueMap().at(SingleKey(2));
    EXPECT_EQ(overwritten.Value, 2.0f);
    EXPECT_EQ(overwritten.Limit, 1.0f);
    EXPECT_EQ(overwritten.LimitState, QVInstrumentParam::evalUpper);
    // The merge replaces value, limit and limit state only; Position and Reference keep what was
    // stored.
    EXPECT_EQ(overwritten.Position, 4.0f);
    EXPECT_EQ(overwritten.Reference, 0.5f);
    ASSERT_EQ(filled.SigCurveLimitMap().size(), 1u) << "the stored curve below the learned key is removed";
    // Learned curve 2 is not added, because this filled store had no curve with that key: merging
    // overwrites or removes stored curves, and here only curve 3 remains.
    EXPECT_EQ(filled.SigCurveLimitMap().begin()->first, CurveKey(3));
    EXPECT_EQ(filled.SigCurveLimitMap().begin()->second.CurveData()[0], 5.0f);
    ASSERT_EQ(filled.FinalCurveStore().ToValidateMap().size(), 1u);
    EXPECT_EQ(filled.FinalCurveStore().ToValidateMap().begin()->first, CurveKey(3));
}

// Tracks merge as the keys do, and within a track of both the positions merge the same way.
TEST_F(LearnStoreTest, FillValueStoreMergesTracksAndTheirPositions) {
    // Differs from kLearnTrack's neighbours only by having no learn procedure, which leaves a gap
    // in the learned track numbers for the merge to meet.
    const QClavis withoutProcedure(3, 2001, 1, 2, 153, 7);
    const QClavis later(3, 2001, 1, 3, 152, 7);
    auto insert = [](CQEvValueStore& store, QClavis const& key, int64_t position, float value) {
        store.TrackScalarStore().InsertValue(key, position, value, Pa(), 22, SignalBase::measuring_expire_t(1), 1);
    };
    // Learned: the track of kLearnTrack (number 0) at positions 1 and 3, kLearnMaximum (number 2);
    // number 1 has no learn procedure and learns nothing.
    insert(*m_values, kLearnTrack, 1, 4.0f);
    insert(*m_values, kLearnTrack, 3, 6.0f);
    insert(*m_values, withoutProcedure, 1, 1.0f);
    insert(*m_values, kLearnMaximum, 1, 8.0f);
    m_values->validated();
    // Two positions of the first track and one of the maximum; the track without procedure adds
    // nothing.
    ASSERT_EQ(m_learn->Learn(3, QEval::seMeasurementEnd), 3u);
    ASSERT_EQ(m_learn->LearnedScalarTrack().Map().size(), 2u);
    // Confirms the numbering the test relies on: the track that learned nothing still takes number
    // 1, so the maximum is number 2.
    ASSERT_EQ(m_values->TrackScalarStore().KeyOfQuinter(kLearnMaximum).part[0], 2);

    // The tracks go in with the same order as above, with one more at the end; the checks below
    // address them as numbers 0 to 3.
    CQEvValueStore filled;
    for (int64_t position : {1, 2, 3, 4})
        insert(filled, kLearnTrack, position, -9.0f);
    insert(filled, withoutProcedure, 1, -9.0f);
    insert(filled, kLearnMaximum, 1, -9.0f);
    insert(filled, later, 1, -9.0f);
    // A marker value, set to show that the merge leaves the lower limit alone.
    filled.TrackScalarStore().ValueMap().at(QIdx1(0)).Points().at(1).LowerLimit = -3.0f;
    m_learn->FillValueStore(filled);

    auto const& tracks = filled.TrackScalarStore().ValueMap();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks.count(QIdx1(1)), 0u) << "the stored track between the learned ones is removed";
    EXPECT_EQ(filled.TrackScalarStore().ToValidateMap().count(QIdx1(1)), 0u);
    EXPECT_EQ(filled.TrackScalarStore().ToValidateMap().size(), 3u);
    auto const& points = tracks.at(QIdx1(0)).Points();
    ASSERT_EQ(points.size(), 3u) << "position 2 lies below the learned position 3";
    EXPECT_EQ(points.at(1).Value, 4.0f);
    EXPECT_EQ(points.at(1).LimitState, QVInstrumentParam::evalUpper);
    // A single learned value has no spread: the mean square 16 less the squared mean 16 gives 0.
    EXPECT_EQ(points.at(1).UpperLimit, 0.0f);
    EXPECT_EQ(points.at(1).LowerLimit, -3.0f) << "only value, mode and upper limit are overwritten";
    EXPECT_EQ(points.at(3).Value, 6.0f);
    EXPECT_EQ(points.at(4).Value, -9.0f) << "after the last learned position: kept";
    EXPECT_EQ(tracks.at(QIdx1(2)).Points().at(1).Value, 8.0f);
    EXPECT_EQ(tracks.at(QIdx1(3)).Points().at(1).Value, -9.0f) << "after the last learned track: kept";
}

// Clean-up keeps the keys of the stored-quantity table only.
TEST_F(LearnStoreTest, CleanUpRemovesUnconfiguredQuantities) {
    // Both keys learn, so the absence of key 5 afterwards is due to the clean-up and not to a
    // missing entry. The two tracks below are set up the same way.
    LearnValues({{SingleKey(2), 1.0f}, {SingleKey(5), 1.0f}});
    LearnTrack(kLearnTrack, {1.0f});
    LearnTrack(kLearnMinimum, {1.0f});
    m_learn->CleanUp();
    EXPECT_EQ(m_learn->LearnedSingleValue().count(SingleKey(2)), 1u);
    EXPECT_EQ(m_learn->LearnedSingleValue().count(SingleKey(5)), 0u);
    ASSERT_EQ(m_learn->LearnedScalarTrack().Map().size(), 1u);
    EXPECT_EQ(m_learn->ScalarTrackLearnMachine().QuinterOfKey(m_learn->LearnedScalarTrack().Map().begin()->first),
              kLearnTrack);
}

// Chimney widths from the configuration, and their lookup.
TEST_F(LearnStoreTest, ChimneyWidths) {
    const QClavis key74(3, 7, 1, 2, 4, 1);
    // Before any table is read, both sides of the width are 1.0.
    EXPECT_EQ(m_learn->ChimneyWidth(key74), std::make_pair(1.0f, 1.0f));
    CResourceSea* sea = CSeaBase::ApplicationSea();
    TempFolder folder;
    // The written bytes are kept and read back several times below, because reading is also what
    // loads the width settings from the resource sea.
    const std::string empty = WrittenBytes(folder, [&](CFile& f) { m_learn->WriteQuinterBaseTables(f); });
    ReadFrom(folder, empty, [&](CFile& f) { return m_learn->ReadQuinterBaseTables(f); });
    // The fallback -1.0f would show up if reading had not created the entry.
    EXPECT_EQ(sea->LookupGetFloat(L"LimitCurveExpansionWidth-Default", 0, -1.0f), 1.0f) << "created with 1.0";
    {
        CResourceList list(sea, L"LimitCurveExpansionWidths");
        EXPECT_FALSE(list.IsEmpty());
        EXPECT_EQ(list.NrElements(), 0u) << "the comment line only";
    }
    // A line holds the second and fifth part of the key, the left and right width, and optionally
    // the third and fourth part; -1 stands for any fifth part. So "7 4 5 6" wins for fifth part 4,
    // and "7 -1 2 3" serves the others.
    sea->AddListLine(L"LimitCurveExpansionWidths", L"7 -1 2 3");
    sea->AddListLine(L"LimitCurveExpansionWidths", L"7 4 5 6");
    sea->AddListLine(L"LimitCurveExpansionWidths", L"0 4 9 9");
    sea->AddListLine(L"LimitCurveExpansionWidths", L"8");
    // With one width given, the right side takes the left one: 4 and 4.
    sea->AddListLine(L"LimitCurveExpansionWidths", L"9 2 4");
    // The two extra numbers limit this line to third part 1 and fourth part 2. A key with third
    // part 2 falls through to the next line and gets 5 and 6.
    sea->AddListLine(L"LimitCurveExpansionWidths", L"11 4 8 8 1 2");
    sea->AddListLine(L"LimitCurveExpansionWidths", L"11 4 5 6");
    // Added lines take effect only when the tables are read again.
    ReadFrom(folder, empty, [&](CFile& f) { return m_learn->ReadQuinterBaseTables(f); });
    struct Row {
        QClavis key;
        std::pair<float, float> width;
    } const rows[] = {
        {key74, {5.0f, 6.0f}},
        {QClavis(3, 7, 1, 2, 9, 1), {2.0f, 3.0f}},
        {QClavis(3, 8, 1, 2, 0, 1), {1.0f, 1.0f}},
        {QClavis(3, 9, 1, 2, 2, 1), {4.0f, 4.0f}},
        {QClavis(3, 11, 1, 2, 4, 1), {8.0f, 8.0f}},
        {QClavis(3, 11, 2, 2, 4, 1), {5.0f, 6.0f}},
        {QClavis(3, 12, 1, 2, 4, 1), {1.0f, 1.0f}},
        {QClavis(3, 0, 1, 2, 4, 1), {1.0f, 1.0f}},
    };
    for (auto const& row : rows)
        EXPECT_EQ(m_learn->ChimneyWidth(row.key), row.width) << row.key.part[1] << " " << row.key.part[4];

    sea->LookupSetFloat(L"LimitCurveExpansionWidth-Default", 2.5f);
    // A line without widths gives the standard width. Key 8, whose line has none either, moves
    // from 1.0 to 2.5 with the new default, while key 9 keeps its own 4.0.
    sea->AddListLine(L"LimitCurveExpansionWidths", L"12 -1");
    ReadFrom(folder, empty, [&](CFile& f) { return m_learn->ReadQuinterBaseTables(f); });
    EXPECT_EQ(m_learn->StandardChimneyWidth(), std::make_pair(2.5f, 2.5f));
    EXPECT_EQ(m_learn->ChimneyWidth(QClavis(3, 12, 1, 2, 4, 1)), std::make_pair(2.5f, 2.5f));
    EXPECT_EQ(m_learn->ChimneyWidth(QClavis(3, 8, 1, 2, 0, 1)), std::make_pair(2.5f, 2.5f));
    EXPECT_EQ(m_learn->ChimneyWidth(QClavis(3, 9, 1, 2, 2, 1)), std::make_pair(4.0f, 4.0f))
        << "the right width appended to the line stays";
}

// A value that is not a finite number is never learned: it would become the learned mean.
TEST_F(LearnStoreTest, ValuesThatAreNotFiniteAreNotLearned) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(LearnValues({{SingleKey(2), 4.0f}}), 1u);
    EXPECT_EQ(LearnValues({{SingleKey(2), nan}, {SingleKey(2), inf}}), 0u);
    // A rejected value leaves the entry as it was: neither counted nor taken as a reason to
    // restart.
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(2)).LearnCount, 1u);
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(2)).Mean, 4.0f);

    EXPECT_EQ(LearnCurve(CurveKey(4), {1.0f, 1.0f, 1.0f}), 1u);
    // One bad point rejects the whole curve, so the two good points of this pass do not count
    // either.
    EXPECT_EQ(LearnCurve(CurveKey(4), {1.0f, -inf, 1.0f}), 0u);
    QEvLearnCurve const& curve = m_learn->LearnedSigCurveMap().at(CurveKey(4));
    EXPECT_EQ(curve.LearnCount, 1u);
    EXPECT_EQ(curve.Average().data()[1], 1.0f);

    // An infinite point, as order integration at reference value 0 gives one: the others learn.
    EXPECT_EQ(LearnTrack(kLearnTrack, {inf, 2.0f}), 1u);
    auto const& cells = m_learn->LearnedScalarTrack().Map().begin()->second;
    EXPECT_EQ(cells.count(1), 0u);
    EXPECT_EQ(cells.at(2).Mean, 2.0f);
    EXPECT_EQ(LearnTrack(kLearnMaximum, {nan, 3.0f}), 1u) << "no running maximum of NaN either";

    m_learn->LearnSpectrograms(true);
    // In a curve track the rejection goes by position: the first curve is dropped, the second one
    // learns.
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrack, {{1.0f, nan}, {3.0f, 4.0f}}), 1u);

    // A finite value whose square is not: an infinite mean of squares gives an infinite spread,
    // and the learned limit would let every value pass. A running maximum keeps no squares.
    const float huge = 1e20f;
    // 1e20 squared is 1e40, beyond the float maximum of about 3.4e38, although 1e20 itself is
    // finite.
    ASSERT_FALSE(std::isfinite(huge * huge));
    EXPECT_EQ(LearnValues({{SingleKey(2), huge}}), 0u);
    EXPECT_EQ(m_learn->LearnedSingleValue().at(SingleKey(2)).LearnCount, 1u);
    EXPECT_EQ(LearnCurve(CurveKey(4), {1.0f, -huge, 1.0f}), 0u);
    EXPECT_EQ(curve.LearnCount, 1u);
    // Position 1 learns its first value here, since the infinite one never created it; position 2
    // refuses 1e20 and keeps its count of 1.
    EXPECT_EQ(LearnTrack(kLearnTrack, {2.0f, huge}), 1u);
    EXPECT_EQ(cells.at(2).LearnCount, 1u);
    EXPECT_EQ(LearnTrack(kLearnMaximum, {huge, 3.0f}), 2u);
    EXPECT_EQ(LearnCurveTrack(kLearnCurveTrack, {{huge, 1.0f}, {3.0f, 4.0f}}), 1u);
    // Covers the maximum track as well: its mean is now 1e20, but its mean of squares stays 0, so
    // both are finite.
    for (auto const& [track, positions] : m_learn->LearnedScalarTrack().Map())
        for (auto const& [position, item] : positions)
            EXPECT_TRUE(std::isfinite(item.Mean) && std::isfinite(item.MeanSquares)) << position;
}
