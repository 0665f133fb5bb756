/*
 * Exercises the stores that keep tracks of scalar points and of curves, from key numbering to plot
 * data. Points enter through InsertValue and put their track on the to-validate list; validated()
 * moves it on to the to-evaluate list, and CopyToHistoryStore keeps a copy under a sequence
 * number. Averages are formed from that history and become current values again. Limits, axes and
 * units come from a parameter database read before each test, so every test depends on that setup.
 */
#include "evaluation/QEvTrackCurveStore.h"
#include "evaluation/QEvTrackScalarStore.h"

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/SeaBase.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

using namespace verdantest;

namespace {

// Instrument parameter 152 (upper and lower limits) has trigger 1: in test step 3 dimension 0
// runs 1000 to 5000 rpm in steps of 100 (kind 1), dimension 1 3000 down to 1000 Nm in steps of
// 100 (kind 2, the track's dimension). 9100 has only a lower limit; 153 has no trigger.
const QClavis kTrack(3, 2001, 1, 2, 152, 7);
// Differs from kTrack in the fourth part only, so it sorts right after it and belongs to the same
// step.
const QClavis kOther(3, 2001, 1, 3, 152, 7);
const QClavis kNoTrigger(3, 2001, 1, 2, 153, 7);
// The same track in step 4, used to show that calls for step 3 leave other steps alone.
const QClavis kTrackInMode4(4, 2001, 1, 2, 152, 7);
const QClavis kCurveTrack(3, 3500, 1, 2, 152, 7);

// Packs two step indices into one position: dimension 0 in bits 0 to 15, dimension 1 from bit 16
// on. Cell(3, 2) is 3 + 2 * 65536 = 131075, so positions sort by dimension 1 first.
int64_t Cell(unsigned dim0, unsigned dim1) { return int64_t(dim0) | (int64_t(dim1) << 16); }

CMeasuringUnit Unit(CMeasuringUnit::commonUnits u) { return CMeasuringUnit(u); }

// The parameter database of Dunmere's derived-lookup fixture, read for the process.
class TrackStoreTest : public ::testing::Test {
protected:
    // The lake is shared by the whole process, so it is cleared before reading. The tables are
    // then built from its content, which is why this order matters.
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString(Fixture("../../Dunmere/testdata/derived.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    }
    // Leaves no tables or parameters behind for tests that run later in the same process.
    void TearDown() override {
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    // The default context 22 is binary 10110, so bits 1, 2 and 4 are set. The reference to the
    // stored point lets a test add limits to it afterwards.
    QEvStoreTrackPoint& Insert(QClavis const& key, int64_t position, float value, unsigned tag = 1,
                               uint64_t context = 22, int expire = 1) {
        return m_store.InsertValue(key, position, value, Unit(CMeasuringUnit::muPascal), context,
                                   SignalBase::measuring_expire_t(expire), tag);
    }
    // One test object: the track's points, copied into the history and validated.
    void Object(QClavis const& key, std::vector<std::pair<int64_t, float>> const& points) {
        // The earlier object's values go first, so that its points do not mix with the new ones.
        // The copy into the history comes before validated(), and each object takes the next
        // sequence number.
        m_store.DismissValues();
        for (auto [position, value] : points)
            Insert(key, position, value);
        m_store.CopyToHistoryStore(m_sequence++);
        m_store.validated();
    }
    // Lists the sequence numbers the history holds for one track, in the history's own order.
    std::vector<int> Sequences(QClavis const& key) const {
        std::vector<int> out;
        const int32_t track = m_store.KeyOfQuinter(key).part[0];
        for (auto const& [k, item] : m_store.ValueMapSectionHistory())
            if (k.Track == track)
                out.push_back(k.Sequence);
        return out;
    }
    // Needs a current track: at() throws if the key has no values.
    std::vector<std::pair<int64_t, float>> Current(QClavis const& key) const {
        std::vector<std::pair<int64_t, float>> out;
        for (auto const& [position, point] : m_store.ValueMap().at(m_store.KeyOfQuinter(key)).Points())
            out.emplace_back(position, point.Value);
        return out;
    }

    // Declared first, so it is built before the parameter tables and the store and destroyed after
    // them.
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvTrackScalarStore m_store;
    int m_sequence = 0;
};

}  // namespace

TEST_F(TrackStoreTest, TrackNumbersAreDenseAndFoundBothWays) {
    // Numbers are given out from 0 in order of first use, and asking again returns the same
    // number.
    EXPECT_EQ(m_store.GenerateKeyOfQuinter(kTrack), 0u);
    EXPECT_EQ(m_store.GenerateKeyOfQuinter(kOther), 1u);
    EXPECT_EQ(m_store.GenerateKeyOfQuinter(kTrackInMode4), 2u);
    EXPECT_EQ(m_store.GenerateKeyOfQuinter(kOther), 1u);
    EXPECT_EQ(m_store.KeyMap().size(), 3u);
    // A plain lookup creates nothing: an unknown key gives -1, and an unused number gives a
    // default key.
    EXPECT_EQ(m_store.KeyOfQuinter(kNoTrigger).part[0], -1);
    EXPECT_EQ(m_store.QuinterOfKey(QIdx1(7)), QClavis());
    EXPECT_EQ(m_store.QuinterOfKey(QIdx1(1)), kOther);
    // The range for step 3 holds kTrack and kOther but not the same track in step 4.
    auto [first, last] = m_store.QuinterKeyRange(3);
    EXPECT_EQ(std::distance(first, last), 2);
    // A purge also forgets the numbers, so counting starts at 0 again.
    m_store.PurgeStore();
    EXPECT_EQ(m_store.GenerateKeyOfQuinter(kTrackInMode4), 0u);
}

TEST_F(TrackStoreTest, LimitsTriggersAndUnitsFromTheParameterDatabase) {
    // Side 1 is the upper limit and side 2 the lower. Any other side, or a parameter the database
    // does not know, gives false.
    EXPECT_TRUE(m_store.HasValidLimit(152, 1));
    EXPECT_TRUE(m_store.HasValidLimit(152, 2));
    EXPECT_FALSE(m_store.HasValidLimit(9100, 1));
    EXPECT_TRUE(m_store.HasValidLimit(9100, 2));
    EXPECT_FALSE(m_store.HasValidLimit(152, 3));
    EXPECT_FALSE(m_store.HasValidLimit(4711, 1));

    CTriggerStore::CInterval interval;
    // The dimension runs from 3000 down to 1000, yet the interval comes back in rising order.
    // Without a trigger the answer is -1.
    EXPECT_EQ(m_store.GetTrackInterval(kTrack, interval), 1);
    EXPECT_EQ(interval.start(), 1000.0f);
    EXPECT_EQ(interval.stop(), 3000.0f);
    EXPECT_EQ(m_store.GetTrackInterval(kNoTrigger, interval), -1);
    EXPECT_EQ(m_store.GetTrackDimension(kTrack), 2);
    EXPECT_EQ(m_store.GetTrackDimension(kNoTrigger), 0);
    EXPECT_EQ(m_store.GetTrackDimension(QClavis(3, 1001, 1, 2, 150, 7)), 1) << "trigger 2 has rows 1 and 3";

    CMeasuringUnit axis;
    CMeasuringUnit value;
    // False only means that there is no current track to take the value unit from; the axis unit
    // is filled in all the same.
    EXPECT_FALSE(m_store.GetTrackUnits(kTrack, axis, value, 1)) << "no current track";
    EXPECT_EQ(axis.unit(), unsigned(CMeasuringUnit::muRpm));
    Insert(kTrack, Cell(0, 1), 2.0f);
    EXPECT_TRUE(m_store.GetTrackUnits(kTrack, axis, value, 2));
    EXPECT_EQ(axis.unit(), unsigned(CMeasuringUnit::muNewtonMetre));
    EXPECT_EQ(value, Unit(CMeasuringUnit::muPascal));
    EXPECT_EQ(m_store.GetTrackLength(kTrack), 1);
    // A track without current values has length -1, which keeps it apart from a count of points.
    EXPECT_EQ(m_store.GetTrackLength(kOther), -1);
}

TEST_F(TrackStoreTest, InsertKeepsTheFirstUnitAndTheLastPoint) {
    Insert(kTrack, 5, 1.0f, 3);
    // The second insert hits the same position with another unit, context, expiry and tag. Value
    // and expiry of the point are replaced, while unit, context and tag stay as the first insert
    // set them.
    m_store.InsertValue(kTrack, 5, 2.0f, Unit(CMeasuringUnit::muVolt), 6, SignalBase::measuring_expire_t(2), 4);
    auto const& item = m_store.ValueMap().at(QIdx1(0));
    ASSERT_EQ(item.Points().size(), 1u);
    EXPECT_EQ(item.Points().at(5).Value, 2.0f);
    EXPECT_EQ(item.Points().at(5).expire(), 2);
    EXPECT_EQ(item.Unit(), Unit(CMeasuringUnit::muPascal));
    EXPECT_EQ(item.context(), 22u) << "the track keeps the context it was created with";
    EXPECT_EQ(m_store.ToValidateMap().at(QIdx1(0)).tag, 3u);
    // Only Promote changes the tag of a listed track; for one without values it returns false.
    m_store.Promote(kTrack, 9);
    EXPECT_EQ(m_store.ToValidateMap().at(QIdx1(0)).tag, 9u);
    EXPECT_FALSE(m_store.Promote(kOther, 1));
}

TEST_F(TrackStoreTest, HistoryOfTheDepthAndNewestEntries) {
    struct Case {
        unsigned depth;
        std::vector<int> kept;
    } const cases[] = {{3, {2, 3, 4}}, {1, {4}}, {0, {}}};
    for (Case const& c : cases) {
        m_store.PurgeStore();
        m_sequence = 0;
        m_store.HistoryDepth(c.depth);
        // kOther takes number 0, so the track under test gets number 1 and sits at the end of the
        // history, where trimming has no following track to stop at.
        Insert(kOther, 1, 1.0f);
        // Five objects get sequences 0 to 4. A depth of 3 keeps 2, 3 and 4, and a depth of 0 keeps
        // none.
        for (int i = 0; i < 5; ++i)
            Object(kTrack, {{1, float(i)}});
        EXPECT_EQ(Sequences(kTrack), c.kept) << c.depth << " (the track with the largest number)";
    }
    m_store.PurgeStore();
    m_store.HistoryDepth(3);
    // Sequence numbers may have gaps. After 4 and 7, the argument -1 finds the newest entry, 7,
    // whereas 5 finds nothing and gives the end.
    m_sequence = 4;
    Object(kTrack, {{1, 1.0f}});
    m_sequence = 7;
    Object(kTrack, {{1, 2.0f}});
    EXPECT_EQ(m_store.AncientValue(QIdx1(0), -1)->first.Sequence, 7);
    EXPECT_EQ(m_store.AncientValue(QIdx1(0), 5), m_store.ValueMapSectionHistory().end());
    EXPECT_EQ(m_store.NewestEntries().at(QIdx1(0)), 7);
}

TEST_F(TrackStoreTest, ValidationEvaluationAndDeletionByMode) {
    m_store.HistoryDepth(2);
    // The three tracks differ in context, expiry or step, so each call below can pick out just one
    // of them.
    Insert(kTrack, 1, 1.0f, 1, 1u << 2);
    Insert(kOther, 1, 1.0f, 1, 1u << 1, 2);
    Insert(kTrackInMode4, 1, 1.0f);
    m_store.CopyToHistoryStore(0);
    m_store.validated();
    // The track is already on the to-evaluate list, so validating it again leaves three entries,
    // not four.
    Insert(kTrack, 2, 1.0f, 5, 1u << 2);
    m_store.validated();
    EXPECT_EQ(m_store.ToEvaluateMap().size(), 3u);
    EXPECT_TRUE(m_store.ToValidateMap().empty());
    // kOther matches the end of a mode for evaluation but survives the deletion with the same
    // argument below: the two calls do not decide by the same rule.
    EXPECT_TRUE(m_store.evaluation_matches(QIdx1(1), QEval::seModeEnd));
    m_store.evaluated(QEval::seModeEnd);
    EXPECT_EQ(m_store.ToEvaluateMap().count(QIdx1(1)), 0u);

    EXPECT_FALSE(m_store.empty(-1));
    EXPECT_TRUE(m_store.empty(5));
    m_store.DeleteEntriesOfMode(3, QEval::seModeEnd);
    EXPECT_EQ(m_store.ValueMap().count(QIdx1(0)), 0u) << "context bit 2 matches the end of a mode";
    EXPECT_EQ(m_store.ValueMap().count(QIdx1(1)), 1u);
    // seNone removes whatever is left of step 3, regardless of context. Step 4 keeps its values
    // and its place on the to-evaluate list.
    m_store.DeleteEntriesOfMode(3, QEval::seNone);
    EXPECT_TRUE(m_store.empty(3));
    EXPECT_FALSE(m_store.empty(4));
    EXPECT_EQ(m_store.ToEvaluateMap().count(QIdx1(2)), 1u);
    EXPECT_EQ(Sequences(kTrack), std::vector<int>{0}) << "history stays";
}

TEST_F(TrackStoreTest, RemoveTrackTakesItOutOfTheLists) {
    m_store.HistoryDepth(2);
    Insert(kTrack, 1, 1.0f);
    Insert(kOther, 1, 2.0f);
    Insert(kTrackInMode4, 1, 3.0f);
    m_store.CopyToHistoryStore(0);
    m_store.validated();
    // The new point puts the track on the to-validate list while it still stands on the
    // to-evaluate list, so that removal from both can be seen.
    Insert(kTrack, 2, 1.0f, 5);
    const QIdx1 track = m_store.KeyOfQuinter(kTrack);
    ASSERT_EQ(m_store.ToValidateMap().count(track), 1u);
    ASSERT_EQ(m_store.ToEvaluateMap().count(track), 1u);

    // Returns the track after the removed one, so a loop over the map can go on from there;
    // removing the last one gives the end.
    auto const next = m_store.RemoveTrack(m_store.ValueMap().find(track));
    ASSERT_NE(next, m_store.ValueMap().end());
    EXPECT_EQ(next->first, m_store.KeyOfQuinter(kOther));
    EXPECT_EQ(m_store.ValueMap().count(track), 0u);
    EXPECT_EQ(m_store.ToValidateMap().count(track), 0u);
    EXPECT_EQ(m_store.ToEvaluateMap().count(track), 0u);
    EXPECT_EQ(m_store.ToEvaluateMap().size(), 2u);
    // The number must survive because history entries are stored under it.
    EXPECT_EQ(m_store.KeyOfQuinter(kTrack), track) << "the key map keeps the track's number";
    EXPECT_EQ(Sequences(kTrack), std::vector<int>{0}) << "history stays";

    EXPECT_EQ(m_store.RemoveTrack(m_store.ValueMap().find(m_store.KeyOfQuinter(kTrackInMode4))),
              m_store.ValueMap().end());
    // The two remaining tracks can still be evaluated, and kOther has kept its value.
    m_store.evaluated(QEval::seMeasurementEnd);
    EXPECT_TRUE(m_store.ToEvaluateMap().empty());
    EXPECT_EQ(Current(kOther), (std::vector<std::pair<int64_t, float>>{{1, 2.0f}}));
}

TEST_F(TrackStoreTest, AveragesOfTheExampleHistoryMatchNumpy) {
    // The reference holds float bit patterns, so the averages must match to the last bit.
    const auto reference = ReadPatterns("averages.txt");
    struct Case {
        QEvValueStore::history_average_mode_t mode;
        const char* name;
        std::vector<int64_t> positions;
    } const cases[] = {{QEvValueStore::hamMean, "track_mean", {1, 2, 3}},
                       {QEvValueStore::hamDropPartials, "track_drop", {2}},
                       {QEvValueStore::hamMax, "track_max", {1, 2, 3}}};
    for (Case const& c : cases) {
        m_store.PurgeStore();
        // Position 2 occurs in all three objects, 1 and 3 in one each. Dropping partials therefore
        // leaves only position 2. The maximum there is 7.75, which comes from the oldest object.
        m_store.HistoryDepth(10);
        // Oldest first, so that the newest are {1, 2}, {2, 3}, {2}.
        Object(kTrack, {{2, 7.75f}});
        Object(kTrack, {{2, 2.5f}, {3, 4.0f}});
        Object(kTrack, {{1, 0.5f}, {2, 1.25f}});
        // Plants a reference value in the current track; the check at the end expects averaged
        // points to have 0 there.
        m_store.ValueMap().at(QIdx1(0)).Points().at(1).Reference = 3.0f;
        EXPECT_TRUE(m_store.AverageHistory(true, c.mode)) << c.name;
        const auto current = Current(kTrack);
        std::vector<int64_t> positions;
        std::vector<uint32_t> values;
        for (auto [position, value] : current) {
            positions.push_back(position);
            values.push_back(Bits(value));
        }
        EXPECT_EQ(positions, c.positions) << c.name;
        EXPECT_EQ(values, reference.at(c.name)) << c.name;
        // The result counts as a fresh value: the track is on the to-validate list with tag 1.
        EXPECT_EQ(m_store.ToValidateMap().at(QIdx1(0)).tag, 1u);
        for (auto const& [position, point] : m_store.ValueMap().at(QIdx1(0)).Points())
            EXPECT_EQ(point.Reference, 0.0f);
    }
}

TEST_F(TrackStoreTest, MovingAverageWindowsAndFailures) {
    m_store.HistoryDepth(10);
    for (int i = 1; i <= 5; ++i)
        Object(kTrack, {{1, float(i)}});
    // With the values 1 to 5, a depth of 2 gives (4 + 5) / 2 = 4.5 and a depth of 1 the newest
    // value alone. Depth 0 takes the whole history, as 5 does, and gives 3.
    struct Case {
        unsigned depth;
        bool result;
        float value;
    } const cases[] = {{2, true, 4.5f}, {1, true, 5.0f}, {5, true, 3.0f}, {0, true, 3.0f}};
    for (Case const& c : cases) {
        m_store.MAHistoryDepth(c.depth);
        // Overwrites the current value, so that a result can only come from the history.
        m_store.ValueMap().at(QIdx1(0)).Points().at(1).Value = 99.0f;
        EXPECT_EQ(m_store.AverageHistory(true, QEvValueStore::hamMovingAverage), c.result) << c.depth;
        EXPECT_EQ(Current(kTrack).at(0).second, c.value) << c.depth;
    }

    // Only listed tracks, when asked: the other track stays and the answer is false.
    Object(kOther, {{1, 8.0f}});
    // Now kOther exists in the history only, and kTrack is the one track with a current value.
    m_store.DismissValues();
    Insert(kTrack, 1, 7.0f);
    EXPECT_FALSE(m_store.AverageHistory(false, QEvValueStore::hamMean));
    EXPECT_EQ(m_store.ValueMap().count(QIdx1(1)), 0u);
    EXPECT_TRUE(m_store.ToEvaluateMap().empty());

    // Mode 0, depth 0 and an unknown mode change nothing and keep the to-evaluate list.
    m_store.validated();
    // Gives the refused calls below an entry to keep. The average that ran above left this list
    // empty.
    ASSERT_EQ(m_store.ToEvaluateMap().size(), 1u);
    EXPECT_FALSE(m_store.AverageHistory(true, QEvValueStore::hamNone));
    EXPECT_FALSE(m_store.AverageHistory(true, QEvValueStore::history_average_mode_t(7)));
    m_store.HistoryDepth(0);
    EXPECT_FALSE(m_store.AverageHistory(true, QEvValueStore::hamMean));
    EXPECT_EQ(m_store.ToEvaluateMap().size(), 1u);
}

TEST_F(TrackStoreTest, FindMaximumTakesThePointsOfTheSideSought) {
    // Bit 1 of the state marks an upper limit and bit 0 a lower one, so state 3 has both.
    auto limited = [&](int64_t position, float value, int state, float upper, float lower) {
        QEvStoreTrackPoint& p = Insert(kTrack, position, value);
        p.LimitState = state;
        p.UpperLimit = upper;
        p.LowerLimit = lower;
    };
    limited(Cell(0, 0), 3.0f, 0, 0.0f, 0.0f);
    limited(Cell(0, 1), 5.0f, 1, 0.0f, 4.5f);
    limited(Cell(0, 2), 5.0f, 2, 9.0f, 0.0f);
    limited(Cell(0, 3), 4.0f, 3, 6.0f, 3.5f);
    float result = 0.0f;
    float x = 0.0f;
    QEvStoreTrackPoint point;
    ASSERT_TRUE(m_store.FindMaximum(kTrack, 0, result, &x, &point));
    // Mode 0 seeks the largest value. Two points share 5, and the first wins; its index 1 on the
    // track axis lies at 1000 + 100 = 1100.
    EXPECT_EQ(result, 5.0f);
    EXPECT_EQ(x, 1100.0f) << "the first 5";
    ASSERT_TRUE(m_store.FindMaximum(kTrack, 1, result, &x, &point));
    // Mode 1 gives the smallest distance to an upper limit. State 2 leaves 9 - 5 = 4 and state 3
    // leaves 6 - 4 = 2, so 2 is the answer.
    EXPECT_EQ(result, 2.0f) << "state 3 counts for the upper side";
    EXPECT_EQ(point.LimitState, 3);
    ASSERT_TRUE(m_store.FindMaximum(kTrack, 2, result, &x));
    // Mode 2 measures from the lower limit: 5 - 4.5 and 4 - 3.5 are both 0.5, and the first point
    // wins again.
    EXPECT_EQ(result, 0.5f);
    EXPECT_EQ(x, 1100.0f) << "the point with state 1, not the first limited one";
    // An unknown mode and a track without values both give false.
    EXPECT_FALSE(m_store.FindMaximum(kTrack, 3, result));
    EXPECT_FALSE(m_store.FindMaximum(kOther, 0, result));

    m_store.InsertValue(QClavis(3, 2001, 1, 2, 9100, 7), 1, 1.0f, CMeasuringUnit(), 22,
                        SignalBase::measuring_expire_t(1), 0);
    EXPECT_FALSE(m_store.FindMaximum(QClavis(3, 2001, 1, 2, 9100, 7), 1, result)) << "only a lower limit";
}

// A track holding a value that is not a number has that as its maximum (as numpy.max gives
// nan); a point that cannot be set against its limit is the closest to it, so a margin drawn
// from the track never passes. An infinite limit is a limit like any other.
TEST_F(TrackStoreTest, FindMaximumOfPointsThatAreNotNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Point {
        float value, upper, lower;
    };
    // Each row has one odd point. The three margin rows with -inf show that such a point wins over
    // any real margin. In the last row the margins are 1, infinite and 2, so the first point stays
    // the closest.
    struct Row {
        int mode;
        std::vector<Point> points;
        float result;
        float x;
    } const rows[] = {
        {0, {{1.0f, 6.0f, 3.5f}, {nan, 6.0f, 3.5f}, {2.0f, 6.0f, 3.5f}}, nan, 1100.0f},
        {1, {{1.0f, 6.0f, 3.5f}, {nan, 6.0f, 3.5f}, {5.0f, 6.0f, 3.5f}}, -inf, 1100.0f},
        {1, {{5.0f, 6.0f, 3.5f}, {-inf, 6.0f, 3.5f}, {4.0f, 6.0f, 3.5f}}, -inf, 1100.0f},
        {2, {{4.0f, 6.0f, 3.5f}, {5.0f, 6.0f, nan}, {5.0f, 6.0f, 3.5f}}, -inf, 1100.0f},
        {1, {{5.0f, 6.0f, 3.5f}, {5.0f, inf, 3.5f}, {4.0f, 6.0f, 3.5f}}, 1.0f, 1000.0f},
    };
    for (Row const& row : rows) {
        // The rows reuse the same positions, so the values of the row before are dropped first.
        m_store.DismissValues();
        for (size_t i = 0; i < row.points.size(); ++i) {
            QEvStoreTrackPoint& p = Insert(kTrack, Cell(0, static_cast<unsigned>(i)), row.points[i].value);
            p.LimitState = 3;
            p.UpperLimit = row.points[i].upper;
            p.LowerLimit = row.points[i].lower;
        }
        float result = 0.0f;
        float x = 0.0f;
        ASSERT_TRUE(m_store.FindMaximum(kTrack, row.mode, result, &x)) << row.mode;
        // NaN is unequal to itself, so EXPECT_EQ could never succeed for it.
        if (std::isnan(row.result))
            EXPECT_TRUE(std::isnan(result)) << row.mode << " " << result;
        else
            EXPECT_EQ(result, row.result) << row.mode;
        EXPECT_EQ(x, row.x) << row.mode << " " << result;
    }
}

TEST_F(TrackStoreTest, PolygonsAndGridsAlongTheTrigger) {
    // Inserted from the higher position to the lower; the polygon must still rise along x. Cell(3,
    // 2) lies at 1000 + 2 * 100 = 1200.
    Insert(kTrack, Cell(3, 2), 1.5f);
    Insert(kTrack, Cell(1, 0), 2.5f);
    CVisDataPolygon polygon;
    ASSERT_EQ(m_store.GeneratePolygonData(kTrack, 0, polygon), 2);
    EXPECT_EQ(polygon.Point(0), 1000.0f);
    EXPECT_EQ(polygon.Value(0), 2.5f);
    EXPECT_EQ(polygon.Point(1), 1200.0f);
    EXPECT_EQ(polygon.XUnit().unit(), unsigned(CMeasuringUnit::muRpm));
    EXPECT_EQ(polygon.YUnit(), Unit(CMeasuringUnit::muPascal));
    EXPECT_EQ(polygon.ClavisData()[4], 152);
    // Nothing fits this mode, and the polygon that held two points is emptied as well.
    EXPECT_EQ(m_store.GeneratePolygonData(kTrack, 3, polygon), 0);
    EXPECT_EQ(polygon.NPoints(), 0u);
    Insert(kNoTrigger, 1, 1.0f);
    // -1 tells of a track without a trigger, 0 of one that has a trigger but no values.
    EXPECT_EQ(m_store.GeneratePolygonData(kNoTrigger, 0, polygon), -1);
    EXPECT_EQ(m_store.GeneratePolygonData(kOther, 0, polygon), 0);

    CVisDataGrid grid;
    // The lengths come from the trigger, not from the points: (3000 - 1000) / 100 = 20 across and
    // (5000 - 1000) / 100 = 40 down.
    ASSERT_EQ(m_store.GenerateArrayData(kTrack, 0, grid), 2);
    EXPECT_EQ(grid.XLen(), 20u) << "the track dimension (1) across";
    EXPECT_EQ(grid.YLen(), 40u);
    float cell = 0.0f;
    ASSERT_TRUE(grid.GetValueAtIdx(2, 3, cell));
    EXPECT_EQ(cell, 1.5f) << "column from bits 16-31, row from bits 0-15";
    ASSERT_TRUE(grid.GetValueAtIdx(0, 1, cell));
    EXPECT_EQ(cell, 2.5f);
    EXPECT_EQ(grid.XUnit().unit(), unsigned(CMeasuringUnit::muNewtonMetre));
    EXPECT_EQ(grid.YUnit().unit(), unsigned(CMeasuringUnit::muRpm));

    m_store.HistoryDepth(2);
    m_store.CopyToHistoryStore(0);
    // -1 takes the newest history entry, here the only one. Asking for 1 finds nothing and gives
    // 0.
    EXPECT_EQ(m_store.GeneratePolygonHistory(kTrack, -1, polygon), 2);
    EXPECT_EQ(m_store.GeneratePolygonHistory(kTrack, 1, polygon), 0);
}

TEST_F(TrackStoreTest, KeyMapFilesRoundTripAndRefuseReusedNumbers) {
    TempFolder folder;
    m_store.GenerateKeyOfQuinter(kTrack);
    m_store.GenerateKeyOfQuinter(kOther);
    m_store.GenerateKeyOfQuinter(kTrackInMode4);
    const std::string bytes = WrittenBytes(folder, [&](CFile& f) { EXPECT_TRUE(m_store.WriteKeyMap(f)); });

    CQEvTrackScalarStore read;
    // This key is missing from the file. Reading replaces the whole key map, so the key is gone
    // afterwards and gets the next free number, 3.
    read.GenerateKeyOfQuinter(kNoTrigger);
    ASSERT_TRUE(ReadFrom(folder, bytes, [&](CFile& f) { return read.ReadKeyMap(f); }));
    EXPECT_EQ(read.QuinterOfKey(QIdx1(2)), kTrackInMode4);
    EXPECT_EQ(read.KeyOfQuinter(kNoTrigger).part[0], -1);
    EXPECT_EQ(read.GenerateKeyOfQuinter(kNoTrigger), 3u);

    // Numbers with a gap, a duplicate, or out of range: refused, the store as it was.
    for (auto numbers : {std::vector<int>{0, 1, 3}, std::vector<int>{0, 1, 1}, std::vector<int>{-1, 0, 1}}) {
        // The table is written directly, because a store hands out dense numbers and could not
        // produce these.
        CQEvTrackScalarStore::KeyTable table(L"<Keys>");
        table[kTrack] = QIdx1(numbers[0]);
        table[kOther] = QIdx1(numbers[1]);
        table[kTrackInMode4] = QIdx1(numbers[2]);
        const std::string bad = WrittenBytes(folder, [&](CFile& f) { table.WriteToFile(f); });
        CQEvTrackScalarStore store;
        // One key is put in beforehand, so that a refused file which still changed the store would
        // be noticed.
        store.GenerateKeyOfQuinter(kNoTrigger);
        EXPECT_FALSE(ReadFrom(folder, bad, [&](CFile& f) { return store.ReadKeyMap(f); }));
        EXPECT_EQ(store.KeyMap().size(), 1u);
        EXPECT_EQ(store.QuinterOfKey(QIdx1(0)), kNoTrigger);
    }
    // Cuts the file after every possible length. None of the shorter files may be accepted or
    // leave part of its keys behind.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CQEvTrackScalarStore store;
        store.GenerateKeyOfQuinter(kNoTrigger);
        EXPECT_FALSE(ReadFrom(folder, bytes.substr(0, cut), [&](CFile& f) { return store.ReadKeyMap(f); }));
        EXPECT_EQ(store.KeyMap().size(), 1u);
    }

    CQEvTrackScalarStore copy;
    // Takes over the keys with their numbers, so both directions of the lookup agree with the
    // source.
    copy.AssignStructure(m_store);
    EXPECT_EQ(copy.KeyOfQuinter(kOther).part[0], 1);
    EXPECT_EQ(copy.QuinterOfKey(QIdx1(0)), kTrack);
}

TEST_F(TrackStoreTest, CurveTracksBecomeArrays) {
    CQEvTrackCurveStore curves;
    // Three rising values starting at level, so the first value tells which curve a vector came
    // from.
    auto curve = [](float level) {
        QEvSigCurve c;
        const std::vector<float> values = {level, level + 1, level + 2};
        c.ImportData(values.data(), 3, 0.5f, Unit(CMeasuringUnit::muHertz), Unit(CMeasuringUnit::muPascal));
        return c;
    };
    for (unsigned i = 0; i < 3; ++i)
        curves.InsertValue(kCurveTrack, Cell(0, i), curve(float(i)), 1);
    // Replaces the third curve, whose level was 2, so the array must show 10 there and still have
    // three steps.
    curves.InsertValue(kCurveTrack, Cell(0, 2), curve(10.0f), 1);
    // Only the second step has a limit.
    auto& item = curves.ValueMap().at(QIdx1(0));
    item.Points().at(Cell(0, 1)).LimitState(QVInstrumentParam::evalUpper);

    CVisDataArray array;
    CVisDataArray limits;
    // All three curves are returned, although only one of them has a limit. The limit array
    // carries the same key and a name ending in "-lim".
    ASSERT_EQ(curves.GenerateCurveArray(kCurveTrack, array, &limits), 3);
    EXPECT_EQ(array.ALen(), 3u);
    EXPECT_EQ(array.Position(1), 1100.0f);
    EXPECT_EQ(array.Vector(2)[0], 10.0f) << "the second insert at a position replaces the first";
    EXPECT_EQ(std::wstring(limits.Name()).substr(std::wstring(limits.Name()).size() - 4), L"-lim");
    EXPECT_EQ(limits.ClavisData()[1], 3500);

    CVisDataVector vector;
    float x = 0.0f;
    EXPECT_TRUE(curves.GetCurve(kCurveTrack, Cell(0, 1), vector, x));
    EXPECT_EQ(x, 1100.0f);
    // No curve was stored at index 7, so the answer is false.
    EXPECT_FALSE(curves.GetCurve(kCurveTrack, Cell(0, 7), vector, x));

    curves.HistoryDepth(2);
    curves.CopyToHistoryStore(0);
    EXPECT_EQ(curves.GenerateCurveArrayHistory(kCurveTrack, -1, array), 3);

    // Returns the number of curves removed and takes the track off the to-validate list; a second
    // call finds nothing.
    EXPECT_EQ(curves.DeleteSpectrogram(kCurveTrack), 3u);
    EXPECT_EQ(curves.GenerateCurveArray(kCurveTrack, array), 0);
    EXPECT_TRUE(curves.ToValidateMap().empty());
    EXPECT_EQ(curves.DeleteSpectrogram(kCurveTrack), 0u);
    EXPECT_EQ(curves.GenerateCurveArrayHistory(kCurveTrack, -1, array), 0) << "units need a current track";
}

TEST_F(TrackStoreTest, PlotPositionsMatchThePythonPacking) {
    // One line of the reference file: two step indices, the packed position, and the x value as
    // float bits.
    struct Row {
        unsigned i0, i1;
        int64_t position;
        uint32_t x;
    };
    std::vector<Row> rows;
    std::ifstream in(Fixture("track_positions.txt"));
    Row row{};
    // The bits are written in hexadecimal. The stream keeps that setting, so it goes back to
    // decimal before the next line is read.
    while (in >> row.i0 >> row.i1 >> row.position >> std::hex >> row.x >> std::dec)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 7u);
    for (Row const& r : rows) {
        // Checks the helper against the reference first, as other tests in this file build their
        // positions with it.
        EXPECT_EQ(Cell(r.i0, r.i1), r.position);
        // The value encodes both indices: steps 3 and 2 give 302, so a misplaced point can be
        // recognised.
        Insert(kTrack, r.position, float(r.i0 * 100 + r.i1));
    }
    CVisDataPolygon polygon;
    ASSERT_EQ(m_store.GeneratePolygonData(kTrack, 0, polygon), 7);
    // Points in position order, as the polygon sorts its x ascending: compare as sets of pairs.
    std::vector<std::pair<uint32_t, float>> got;
    std::vector<std::pair<uint32_t, float>> expected;
    // Comparing bits demands the same float as the reference, not just one close to it.
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        got.emplace_back(Bits(polygon.Point(i)), polygon.Value(i));
    for (Row const& r : rows)
        expected.emplace_back(r.x, float(r.i0 * 100 + r.i1));
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);

    CVisDataGrid grid;
    EXPECT_EQ(m_store.GenerateArrayData(kTrack, 0, grid), 7);
    for (Row const& r : rows) {
        float value = 0.0f;
        // A position may lie outside the trigger's range, where the grid has no cell to read. The
        // count above includes all seven either way.
        if (r.i1 < grid.XLen() && r.i0 < grid.YLen()) {
            ASSERT_TRUE(grid.GetValueAtIdx(r.i1, r.i0, value)) << r.position;
            EXPECT_EQ(value, float(r.i0 * 100 + r.i1)) << r.position;
        }
    }
}
