// The stream helpers other modules build on: the multitrack wire's gating with a scripted tick
// count, set points from pulse lists and intervals, and trigger positions from trigger wagons.

#include "TessilTestSupport.h"

#include "processing-modules/BuildSetPoints.h"
#include "processing-modules/MultitrackWire.h"
#include "processing-modules/TriggerCounters.h"

#include "Sibrant/FueGroeHop.h"
#include "Sibrant/TriggerInfo.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Runcible/CentralMessageService.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>

namespace {

using namespace tessiltest;
using namespace std::chrono_literals;

// ---- Multitrack wire --------------------------------------------------------------------------

class MultitrackWire : public ::testing::Test {
protected:
    // Source and Display meet on the wire named Tracks. The gate under test belongs to Display, so
    // the sink records exactly what the gate lets through.
    void SetUp() override {
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CTessilSink Display Display"},
            {L"Source.Modules", L"CtOutputWire Out Tracks 21"},
            {L"Display.Modules", L"CtMultitrackWire Gate Tracks 17"},
        });
        wire = dynamic_cast<CtMultitrackWire*>(tree.Find(L"Gate"));
        ASSERT_NE(wire, nullptr);
        wire->SetTickSource([this] { return tick; });
    }
    void TearDown() override { tree.Destroy(); }

    // Sends the train at the given tick and returns the trains the display got for it.
    std::vector<ReceivedTrain> SendAt(DWORD at, CTrain const& train) {
        // The tick has to be in place before the send, because the gate reads it through the
        // lambda set above. Clearing first leaves this train's outcome alone in the result. A
        // train that is held back never meets the condition, so that call waits out the 200 ms.
        tick = at;
        tree.Sink(L"Display").Clear();
        tree.Source().Send(train);
        platform::testing::PumpUntil([&] { return tree.Sink(L"Display").Count() > 0; }, 200ms);
        return tree.Sink(L"Display").Trains();
    }

    CCentralMessageService service;
    seatest::ReportRecorder reports;
    Tree tree;
    CtMultitrackWire* wire = nullptr;
    DWORD tick = 1000;
};

// MakeSignal gives every signal the same location and sensor. Only mode and channel are replaced
// here, so nothing else tells two of these signals apart.
CSignalieee32 TrackSignal(int mode, int channel) {
    CSignalieee32 signal = MakeSignal(std::vector<float>(16, 1.0f), 16, 0.001f, CMeasuringUnit::muSecond);
    signal.clavis().Mode(mode);
    signal.clavis().Channel(channel);
    return signal;
}

uint32_t const kSignalId = MarshalingYard::ID<CSignalieee32>::id();
uint32_t const kResampId = MarshalingYard::ID<CResampInfo>::id();
uint32_t const kKeyId = MarshalingYard::ID<CThreadSynch::Key>::id();
uint32_t const kTriggerId = MarshalingYard::ID<CTriggerInfo>::id();

// The rows share one gate, so their order matters. On channel 4 the pass at 1000 blocks 1020 and
// 1030, the pass at 1060 blocks 1100, and 1110 passes because exactly 50 ms is enough. A refused
// train does not restart the time: 1110 is only 10 ms after the one refused at 1100.
TEST_F(MultitrackWire, PassesOneSignalPerQuantityAndGatingTime) {
    EXPECT_EQ(wire->GtingTime(), 50u);
    CSignalieee32 step3 = TrackSignal(3, 4);
    CSignalieee32 step4 = TrackSignal(4, 4);
    CSignalieee32 other = TrackSignal(3, 9);
    struct Case {
        DWORD tick;
        CSignalieee32* signal;
        bool passes;
        char const* what;
    } const cases[] = {
        {1000, &step3, true, "first signal of a quantity"},
        {1020, &step3, false, "20 ms later"},
        {1030, &step4, false, "another test step is the same quantity"},
        {1030, &other, true, "another channel is another quantity"},
        {1060, &step3, true, "60 ms after the first"},
        {1100, &step4, false, "40 ms after the last pass"},
        {1110, &step4, true, "50 ms after the last pass"},
    };
    for (Case const& c : cases) {
        auto const received = SendAt(c.tick, MakeTrain({c.signal, nullptr, nullptr}));
        EXPECT_EQ(received.size(), c.passes ? 1u : 0u) << c.what;
    }
    // The last pass was at 1110, so 1116 is 6 ms later: enough for a gating time of 5, too little
    // for the former 50.
    wire->SetGatingTime(5);
    EXPECT_EQ(SendAt(1116, MakeTrain({&step3, nullptr, nullptr})).size(), 1u);
}

TEST_F(MultitrackWire, PassedTrainCarriesTheSignalAndItsResamplingOnly) {
    CSignalieee32 signal = TrackSignal(3, 4);
    CResampInfo resampling;
    resampling.Ratio(2.5f);
    CTriggerInfo trigger;
    CTrain train = MakeTrain({&signal, &resampling, nullptr});
    train.couple(trigger);
    auto const received = SendAt(1000, train);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].ids, (std::vector<uint32_t>{kSignalId, kResampId}));
    ASSERT_TRUE(received[0].signal.has_value());
    EXPECT_EQ(received[0].signal->samples(), 16u);

    // Tick 2000 lies a full second after the last pass, so the gating time cannot be what holds
    // this train back.
    EXPECT_TRUE(SendAt(2000, MakeTrain({nullptr, &resampling, nullptr})).empty()) << "no signal, no key";
}

TEST_F(MultitrackWire, TrainWithKeyPassesWholeAndLeavesTheGateAlone) {
    CSignalieee32 signal = TrackSignal(3, 4);
    CThreadSynch::Key key(-1, -1);
    CTrain keyed = MakeTrain({&signal, nullptr, &key});
    CTriggerInfo trigger;
    keyed.couple(trigger);
    EXPECT_EQ(SendAt(1000, MakeTrain({&signal, nullptr, nullptr})).size(), 1u);
    // Both ticks fall within 50 ms of the pass at 1000, where a train without a key would be held
    // back. The key brings them through with all their wagons, the trigger included.
    for (DWORD at : {1001u, 1002u}) {
        auto const received = SendAt(at, keyed);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].ids, (std::vector<uint32_t>{kSignalId, kKeyId, kTriggerId}));
    }
    // 1050 is 50 ms after the first train but only 48 after the last keyed one, so it passes only
    // if keyed trains leave the stored time untouched.
    EXPECT_EQ(SendAt(1050, MakeTrain({&signal, nullptr, nullptr})).size(), 1u)
        << "the keyed trains did not count as passes";
    unsigned long scheduled = 0, processed = 0;
    wire->GetStatistics(scheduled, processed);
    EXPECT_EQ(scheduled, 2u) << "only the thinned signal trains are counted";
}

// A tick lower than an earlier one counts as a wrap, and the last pass of both quantities is then
// taken as 0. Plain unsigned differences would give other results: 30 - 0xFFFFFF00 is 286 and 40 -
// 0xFFFFFFF0 is 56, both past the 50 ms, yet both trains are held back.
TEST_F(MultitrackWire, TickWrapStartsEveryQuantityAgainFromZero) {
    CSignalieee32 signal = TrackSignal(3, 4);
    CSignalieee32 other = TrackSignal(3, 9);
    EXPECT_EQ(SendAt(0xFFFFFF00u, MakeTrain({&other, nullptr, nullptr})).size(), 1u);
    EXPECT_EQ(SendAt(0xFFFFFFF0u, MakeTrain({&signal, nullptr, nullptr})).size(), 1u);
    EXPECT_TRUE(SendAt(30, MakeTrain({&other, nullptr, nullptr})).empty()) << "30 ms after the reset to 0";
    EXPECT_TRUE(SendAt(40, MakeTrain({&signal, nullptr, nullptr})).empty());
    EXPECT_EQ(SendAt(50, MakeTrain({&signal, nullptr, nullptr})).size(), 1u);
    EXPECT_EQ(SendAt(60, MakeTrain({&other, nullptr, nullptr})).size(), 1u);
}

TEST_F(MultitrackWire, TrainTooLargeForTheRingIsDroppedWithoutMessage) {
    CSignalieee32 huge = MakeSignal(std::vector<float>(300000, 1.0f), 300000, 0.001f, CMeasuringUnit::muSecond);
    EXPECT_TRUE(SendAt(1000, MakeTrain({&huge, nullptr, nullptr})).empty());
    EXPECT_TRUE(reports.Reports().empty());
    // A different channel at the same tick, so the check does not depend on whether the dropped
    // signal counted as a pass for channel 4.
    CSignalieee32 small = TrackSignal(3, 9);
    EXPECT_EQ(SendAt(1000, MakeTrain({&small, nullptr, nullptr})).size(), 1u);
}

// ---- Set points -------------------------------------------------------------------------------

// The parameter data of the complete fixture, whose time signal is 7.
class TimeSignalTables {
public:
    // The lake is shared, so it is cleared before the fixture is read, and the tables can only be
    // built once the lake is filled. The checks are EXPECT because the fatal ASSERT macros cannot
    // be used in a constructor.
    TimeSignalTables() {
        CParameterLake::Lake().clear();
        EXPECT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        EXPECT_TRUE(m_instance.ReadTablesFromCandidateLake());
        EXPECT_EQ(m_instance.TimeSignalId(), 7);
    }
    // Empties tables and lake again, so a test that runs later starts without the fixture's time
    // signal.
    ~TimeSignalTables() {
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

private:
    CQtParamInstance m_instance{nullptr};
};

// A speed list of pulses with the given sample distances and revolution times, at 10 kHz.
CDzPulsListe PulseList(int id, std::vector<unsigned> const& lengths, float value) {
    CDzPulsListe list;
    list.SetSignalId(id);
    for (unsigned length : lengths)
        list.AddEntry(length, value);
    list.CalcAverPulsF(10000.0f);
    return list;
}

TEST(BuildSetPoints, IntervalStepsWithTimeSignal) {
    TimeSignalTables tables;
    // The interval is in milliseconds: 100 ms at 0.0001 s a sample are 1000 samples, so a block of
    // 4096 gets steps at 0 to 4000, and 5000 falls outside.
    CBuildSetPoints points(100);
    points.SetSignalProps(4096, 0.0001f);
    points.Init();
    std::vector<int> offsets;
    std::vector<float> times;
    // Process moves on to the next set point and returns its offset, or -1 when the block is done.
    // Point shows the values of the current set point, so they are copied inside the loop.
    for (int offset = points.Process(); offset != -1; offset = points.Process()) {
        offsets.push_back(offset);
        times.push_back(points.Point()[0]);
    }
    EXPECT_EQ(offsets, (std::vector<int>{0, 1000, 2000, 3000, 4000}));
    EXPECT_EQ(points.Point().idx2id(0), 7);
    EXPECT_NEAR(times[2], 0.2f, 1e-6f);
    EXPECT_EQ(points.Process(), 0) << "the next block starts again at 0";

    // Advancing moves the time base by one block, 4096 * 0.0001 = 0.4096 s. Time gives the end of
    // the current block, so it reads 0.8192 s here while the first set point lies at 0.4096 s.
    points++;
    points.Init();
    EXPECT_EQ(points.Process(), 0);
    EXPECT_NEAR(points.Point()[0], 4096 * 0.0001f, 1e-6f) << "time runs on into the next block";
    EXPECT_NEAR(points.Time(), 2 * 4096 * 0.0001f, 1e-5f);
}

TEST(BuildSetPoints, WithoutTimeModeAndListsOneSetPointPerBlock) {
    CBuildSetPoints points;  // no interval: no time mode
    points.SetSignalProps(4096, 0.0001f);
    points.Init();
    EXPECT_EQ(points.Process(), 0);
    EXPECT_EQ(points.Process(), -1);
    // Slot 0 belongs to the time and list n fills slot n + 1, so slots 1 to 15 cover the lists.
    for (unsigned slot = 1; slot < 16; ++slot)
        EXPECT_FALSE(points.Point().is_def(slot)) << slot;
}

TEST(BuildSetPoints, PulsesOfSeveralListsMergeAndSharedPulsesComeOnce) {
    // Entry lengths add up to pulse offsets: 100, 250 and 500 in the first list, 250 and 550 in
    // the second. The set point at 0 is there without any pulse.
    CDzPulsListe first = PulseList(11, {100, 150, 250}, 400.0f);
    CDzPulsListe second = PulseList(12, {250, 300}, 500.0f);
    CBuildSetPoints points;
    points.SetSignalProps(1000, 0.0001f);
    // Lists go in after SetSignalProps, which would drop them again, and before Init.
    ASSERT_TRUE(points.SetList(0, &first));
    ASSERT_TRUE(points.SetList(3, &second));
    points.Init();
    std::vector<int> offsets;
    std::vector<float> speeds;
    for (int offset = points.Process(); offset != -1; offset = points.Process()) {
        offsets.push_back(offset);
        speeds.push_back(points.Point()[1]);
    }
    EXPECT_EQ(offsets, (std::vector<int>{0, 100, 250, 500, 550}));
    EXPECT_EQ(points.Point().idx2id(1), 11);
    EXPECT_EQ(points.Point().idx2id(4), 12);
    // 400 samples a revolution at 10 kHz: 1500 per minute.
    EXPECT_NEAR(speeds[0], 60.0f * first.PulsSpeed(0u), 1e-3f);
    // With an argument, Point reads the values at any sample, not only at a set point: 120 lies
    // between the set points 100 and 250, where the time is 120 * 0.0001 = 0.012 s.
    EXPECT_NEAR(points.Point(120)[1], 60.0f * 10000.0f / 400.0f, 1e-2f);
    EXPECT_NEAR(points.Point(120)[0], 0.012f, 1e-6f);
}

TEST(BuildSetPoints, UnchangedLayoutKeepsThePositionButDropsTheLists) {
    CDzPulsListe list = PulseList(11, {100}, 400.0f);
    CBuildSetPoints points;
    points.SetSignalProps(1000, 0.001f);
    points++;
    ASSERT_TRUE(points.SetList(0, &list));
    points.SetSignalProps(1000, 0.001f);
    EXPECT_EQ(points.List(0), nullptr);
    // After one advance the current block is the second and ends at 2 * 1000 * 0.001 = 2 s;
    // setting the same layout again has not changed that. The new length of 500 starts over with
    // the first block, which ends at 0.5 s.
    EXPECT_NEAR(points.Time(), 2.0f, 1e-6f);
    points.SetSignalProps(500, 0.001f);
    EXPECT_NEAR(points.Time(), 0.5f, 1e-6f);
    points.Reset();
    EXPECT_EQ(points.Time(), 0.0f);
}

TEST(BuildSetPoints, RefusesListIndicesFrom15AndEntriesOfLengthZero) {
    CDzPulsListe list = PulseList(11, {100}, 400.0f);
    CDzPulsListe broken = PulseList(12, {100, 0, 50}, 400.0f);
    CBuildSetPoints points;
    points.SetSignalProps(1000, 0.001f);
    EXPECT_TRUE(points.SetList(14, &list));
    EXPECT_FALSE(points.SetList(15, &list));
    EXPECT_EQ(points.List(15), nullptr);
    // One entry of length zero is enough to refuse the whole list, and its place stays empty.
    EXPECT_FALSE(points.SetList(2, &broken));
    EXPECT_EQ(points.List(2), nullptr);
}

// One list of a random block walk: its slot, its entries and whether it is a speed list (whose
// set-point value is 60 times the rate over the entry's revolution time) or a value list.
struct WalkList {
    unsigned slot = 0;
    bool speed = false;
    std::vector<unsigned> lengths;
    // For a speed list these are revolution times in samples, read back from the list once its
    // averages are calculated.
    std::vector<float> values;
    CDzPulsListe list;
};

// The set points of a block by the rule itself: one at 0, one where an entry of any list ends
// inside the block and, with an interval, one that far after the set point before; each list
// reads the entry under the offset (its last one once it has run out).
struct WalkPoint {
    int offset;
    std::vector<float> values;
};
// With entries of 100 and 150 samples and an interval of 70 the offsets run 0, 70, 100, 170, 240,
// 250, 320: the end of an entry cuts a step short, and the next step counts from there. Each list
// needs at least one entry, because the last index is lengths.size() - 1.
std::vector<WalkPoint> ExpectedWalk(std::vector<WalkList> const& lists, unsigned frames,
                                    std::optional<unsigned> interval, float rate) {
    std::vector<WalkPoint> points;
    int offset = 0;
    while (true) {
        WalkPoint point{offset, {}};
        int next = static_cast<int>(frames);
        for (WalkList const& w : lists) {
            // Skips the entries that end at or before the offset, so an offset on a boundary reads
            // the entry that begins there. With entries of 100 and 150, offset 100 gives k = 1 and
            // end = 100.
            unsigned end = 0;
            size_t k = 0;
            while (k < w.lengths.size() && end + w.lengths[k] <= static_cast<unsigned>(offset))
                end += w.lengths[k++];
            size_t const read = std::min(k, w.lengths.size() - 1);
            // The test compares these values for equality, so the order of division and
            // multiplication matters; another grouping could round differently.
            point.values.push_back(w.speed ? 60.0f * (rate / w.values[read]) : w.values[read]);
            if (k < w.lengths.size())
                next = std::min(next, static_cast<int>(end + w.lengths[k]));
        }
        points.push_back(point);
        if (interval)
            next = std::min(next, offset + static_cast<int>(*interval));
        if (next >= static_cast<int>(frames))
            return points;
        offset = next;
    }
}

std::vector<WalkList> RandomWalkLists(std::mt19937& random, unsigned frames) {
    std::vector<unsigned> slots(CBuildSetPoints::kLists);
    for (unsigned i = 0; i < slots.size(); ++i)
        slots[i] = i;
    // Taking the first few of the shuffled indices gives each list an index of its own.
    std::shuffle(slots.begin(), slots.end(), random);
    unsigned const count = std::uniform_int_distribution<unsigned>(1, CBuildSetPoints::kLists)(random);
    std::vector<WalkList> lists(count);
    for (unsigned n = 0; n < count; ++n) {
        WalkList& w = lists[n];
        w.slot = slots[n];
        w.speed = random() % 2 == 0;
        // Short entries that often meet those of other lists, and lists that end inside the
        // block, at its end or beyond it.
        unsigned const step = std::uniform_int_distribution<unsigned>(1, 40)(random);
        // Since reach is at least 1, the loop runs at least once and no list is empty. The last
        // entry may overshoot reach by up to 4 * step - 1 samples.
        unsigned const reach = std::uniform_int_distribution<unsigned>(1, frames + 100)(random);
        for (unsigned covered = 0; covered < reach;) {
            unsigned const length = std::uniform_int_distribution<unsigned>(1, 4)(random) * step;
            w.lengths.push_back(length);
            w.values.push_back(std::uniform_real_distribution<float>(50.0f, 900.0f)(random));
            covered += length;
        }
        if (w.speed) {
            w.list.SetSignalId(static_cast<int>(30 + n));
            for (size_t k = 0; k < w.lengths.size(); ++k)
                w.list.AddEntry(w.lengths[k], w.values[k]);
            w.list.CalcAverPulsF(10000.0f);
            // A single entry below the standstill speed would have been replaced; none is.
            w.values.assign(w.lengths.size(), 0.0f);
            for (size_t k = 0; k < w.lengths.size(); ++k)
                w.values[k] = w.list.entry(static_cast<unsigned>(k)).Value();
        } else {
            // The values of such a list are expected unchanged in the set points, without the 60 *
            // rate / value of a speed list.
            CFueGroeHopListe hops;
            hops.SetSignalId(static_cast<int>(30 + n));
            for (size_t k = 0; k < w.lengths.size(); ++k)
                hops.AddEntry(w.lengths[k], w.values[k]);
            w.list.CopyFueGroeHopList(hops);
        }
    }
    return lists;
}

// Random lists in random slots, block after block, with and without interval steps; every set
// point (offset, time and each list's value) as the rule gives it, also in the blocks without a
// new start (Init), whose set point still holds the values of the block before.
TEST(BuildSetPoints, RandomListsGiveEveryPulseAndStepWithTheValuesUnderIt) {
    std::mt19937 random(83);
    for (bool const timed : {false, true}) {
        std::optional<TimeSignalTables> tables;
        if (timed)
            tables.emplace();
        constexpr unsigned frames = 600;
        constexpr float delta = 0.0001f;
        // 7 ms at 0.0001 s a sample are the 70 samples given to ExpectedWalk as the interval.
        CBuildSetPoints points(timed ? 7 : 0);
        points.SetSignalProps(frames, delta);
        std::optional<unsigned> const interval = timed ? std::optional<unsigned>(70) : std::nullopt;
        for (int block = 0; block < 60; ++block) {
            SCOPED_TRACE(::testing::Message() << (timed ? "timed" : "untimed") << " block " << block);
            std::vector<WalkList> lists = RandomWalkLists(random, frames);
            // The unchanged layout keeps the time position but drops the lists of the block
            // before, which were destroyed at the end of the last loop pass.
            points.SetSignalProps(frames, delta);
            // Even the first block is preceded by an advance, so block 0 begins at 600 * 0.0001 =
            // 0.06 s, and the expected time below uses block + 1.
            points++;
            for (WalkList& w : lists)
                ASSERT_TRUE(points.SetList(w.slot, &w.list));
            bool const started = block % 2 == 0;
            if (started)
                points.Init();
            std::vector<WalkPoint> const expected = ExpectedWalk(lists, frames, interval, 10000.0f);
            size_t n = 0;
            for (int offset = points.Process(); offset != -1; offset = points.Process(), ++n) {
                // Stops the test before expected is read past its end; a set point too few shows
                // in the count after the loop.
                ASSERT_LT(n, expected.size()) << "a set point too many at " << offset;
                ASSERT_EQ(offset, expected[n].offset) << "set point " << n;
                if (timed) {
                    EXPECT_NEAR(points.Point()[0], (static_cast<float>((block + 1) * frames) + offset) * delta, 1e-6f);
                }
                for (size_t l = 0; l < lists.size(); ++l) {
                    if (started) {
                        ASSERT_EQ(points.Point().idx2id(static_cast<int>(lists[l].slot + 1)), lists[l].list.SignalId());
                    }
                    ASSERT_EQ(points.Point()[lists[l].slot + 1], expected[n].values[l])
                        << "list " << l << " at " << offset;
                }
            }
            EXPECT_EQ(n, expected.size());
        }
    }
}

// ---- Trigger counters -------------------------------------------------------------------------

// A train of trigger wagons (trigger, state) in order; the infos live in the returned storage.
struct TriggerTrain {
    // Filled completely before the first info is coupled, so no later growth can move an info that
    // is already in the train.
    std::vector<CTriggerInfo> infos;
    CTrain train;
    explicit TriggerTrain(std::vector<std::pair<int, int>> const& events) {
        infos.reserve(events.size());
        for (auto [trigger, state] : events) {
            infos.emplace_back();
            infos.back().TriggerId(trigger);
            infos.back().State(state);
            infos.back().Position(static_cast<int>(infos.size()) - 1);
        }
        for (CTriggerInfo& info : infos)
            train.couple(info);
    }
};

constexpr int S = STriggerInfoPOD::start;
constexpr int L = STriggerInfoPOD::leave;
constexpr int E = STriggerInfoPOD::enter;
constexpr int P = STriggerInfoPOD::stop;

std::vector<int> Positions(CTriggerCounters const& counters, int trigger) {
    for (auto const& [number, counter] : counters)
        if (number == trigger)
            return std::vector<int>(counter.begin(), counter.end());
    return {};
}

TEST(TriggerCounters, PositionsOfLeavesAndStopPerTrigger) {
    // Positions are indices among the wagons that pass the mask, counted across triggers. In the
    // third row the only leave of trigger 2 is the fifth wagon, hence 4 for first and middle
    // alike; trigger 1 leaves at 1, 3 and 5, so its middle is 3. With an even number the earlier
    // of the two in the middle counts: leaves at 1 to 4 give 2.
    struct Case {
        std::vector<std::pair<int, int>> events;
        int trigger;
        std::vector<int> positions;  // first leave, middle leave, leave at stop, stop
        char const* what;
    } const cases[] = {
        {{{1, S}, {1, L}, {1, L}, {1, L}, {1, P}}, 1, {1, 2, 1, 4}, "start, three leaves, stop"},
        {{{1, S}, {1, L}, {1, L}, {1, L}, {1, L}}, 1, {1, 2, -1, -1}, "four leaves: the second"},
        {{{1, S}, {1, L}, {2, S}, {1, L}, {2, L}, {1, L}}, 2, {4, 4, -1, -1}, "triggers counted apart"},
        {{{1, S}, {1, L}, {2, S}, {1, L}, {2, L}, {1, L}}, 1, {1, 3, -1, -1}, "the other trigger"},
        {{{3, S}, {3, E}, {3, P}}, 3, {-1, -1, -1, 1}, "enter is masked out: stop at index 1"},
    };
    for (Case const& c : cases) {
        TriggerTrain source(c.events);
        CTriggerCounters counters;
        ASSERT_TRUE(counters.fill(source.train, CTriggerCounters::std_mask)) << c.what;
        counters.calculate_positions(2);
        EXPECT_EQ(Positions(counters, c.trigger), c.positions) << c.what;
    }
}

TEST(TriggerCounters, SendAttachesTheWagonsOncePerCalculation) {
    TriggerTrain source({{1, S}, {1, L}, {1, L}, {1, L}, {1, P}});
    CTriggerCounters counters;
    counters.fill(source.train, CTriggerCounters::std_mask);
    counters.calculate_positions(2);
    ASSERT_TRUE(counters.any(1));
    EXPECT_FALSE(counters.any(2));
    ASSERT_NE(counters.info(1, CTriggerCounters::middle_leave), nullptr);
    EXPECT_EQ(counters.info(1, CTriggerCounters::middle_leave)->Position(), 2);
    EXPECT_EQ(counters.info(2, CTriggerCounters::stop), nullptr);

    CTrain out;
    // The second call adds nothing, as the wagons of trigger 1 are already sent, and trigger 7 has
    // none. The first leave goes out twice, once more as the leave at stop, which makes four
    // wagons.
    counters.send(out, 1);
    counters.send(out, 1);
    counters.send(out, 7);
    ASSERT_EQ(out.count(), 4);
    std::vector<int> sentPositions;
    for (CTrain::SWagon const* wagon = out.begin(); wagon != out.end(); ++wagon) {
        CTriggerInfo scratch;
        sentPositions.push_back(CWagonBuffer<CTriggerInfo>::Get(wagon, scratch)->Position());
    }
    EXPECT_EQ(sentPositions, (std::vector<int>{1, 2, 1, 4}));

    // Without a new fill this calculation changes nothing and the sent flags stay set.
    counters.calculate_positions(2);
    counters.send(out, 1);
    EXPECT_EQ(out.count(), 4) << "still calculated: nothing new";
    counters.fill(source.train, CTriggerCounters::std_mask);
    counters.calculate_positions(2);
    counters.send(out, 1);
    EXPECT_EQ(out.count(), 8) << "a new calculation clears the sent flags";
}

TEST(TriggerCounters, SerialisedWagonsAreReadFromTheirBytes) {
    TriggerTrain source({{5, S}, {5, L}, {5, P}});
    std::vector<unsigned char> bytes(source.train.len());
    source.train.write(bytes.data());
    CTrain received;
    received.read(bytes.data());
    CTriggerCounters counters;
    // A fill replaces what the one before collected: the stop mask keeps one wagon of three, and
    // the standard mask then gives 3, not 4.
    counters.fill(received, CTriggerCounters::stop_mask);
    EXPECT_EQ(counters.size(), 1u);
    counters.fill(received, CTriggerCounters::std_mask);
    EXPECT_EQ(counters.size(), 3u);
    counters.calculate_positions(1);
    EXPECT_EQ(Positions(counters, 5), (std::vector<int>{1, 1, 1, 2}));
    CTriggerCounters copy(counters);
    ASSERT_NE(copy.info(5, CTriggerCounters::stop), nullptr);
    EXPECT_EQ(copy.info(5, CTriggerCounters::stop)->State(), STriggerInfoPOD::stop);
}

TEST(TriggerCounters, OpenStateLastsPerTriggerAndModeAcrossTrains) {
    CTriggerCounters counters;
    TriggerTrain started({{1, S}});
    counters.fill(started.train, CTriggerCounters::std_mask);
    counters.calculate_positions(2);
    TriggerTrain left({{1, L}, {1, L}});
    counters.fill(left.train, CTriggerCounters::std_mask);
    // The start in the first train was calculated for test step 2. For step 3 the leaves have no
    // start, so the first leave stays -1, while the middle leave needs none and is the first of
    // the two, index 0.
    counters.calculate_positions(3);
    EXPECT_EQ(Positions(counters, 1), (std::vector<int>{-1, 0, -1, -1})) << "test step 3 saw no start";
    counters.fill(left.train, CTriggerCounters::std_mask);
    counters.calculate_positions(2);
    EXPECT_EQ(Positions(counters, 1), (std::vector<int>{0, 0, -1, -1}));
}

TEST(TriggerCounters, TrainWithoutTriggersAndStatesOutOfRange) {
    seatest::ReportRecorder reports;
    CTriggerCounters counters;
    CTrain empty;
    EXPECT_FALSE(counters.fill(empty, CTriggerCounters::std_mask));
    EXPECT_EQ(counters.size(), 0u);
    EXPECT_TRUE(counters.empty());
    // The states 6 and -3 are each reported once and skipped; the start and the leave around them
    // still count, which leaves 2.
    TriggerTrain bad({{1, S}, {1, 6}, {1, -3}, {1, L}});
    EXPECT_TRUE(counters.fill(bad.train, CTriggerCounters::std_mask));
    EXPECT_EQ(counters.size(), 2u);
    EXPECT_EQ(reports.Containing(L"invalid state 6").size(), 1u);
    EXPECT_EQ(reports.Containing(L"invalid state -3").size(), 1u);
}

}  // namespace
