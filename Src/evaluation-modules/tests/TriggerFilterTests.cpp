// The trigger filter in a tree, against a Python model written from its description and checked
// wagon by wagon: scalar results re-keyed to their track instruments with the trigger's cell,
// continuous triggers counting blocks and seconds, results of track instruments passed only with
// their fired trigger's information, the refused continuous triggers and their messages, a
// restart at a new test step, and the synchronisation key travelling alone.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftSupport.h"
#include "evaluation-modules/TriggerFilter.h"

#include "Sibrant/ResampInfo.h"
#include "Sibrant/TriggerInfo.h"

#include <deque>

namespace {

using namespace shifttest;

struct Result {
    int instrument, channel, location, parameter, sensor;
    float value;
};
struct Event {
    int trigger, state;
    uint64_t cell;
};
struct BlockSpec {
    std::vector<Result> results;
    std::vector<Event> events;
    float seconds;  // 0: no resampling information
};

// Feeds the same BlockSpec list to the filter, through SendBlock, and to the Python model, through
// Model, and lets Compare match the two outputs. BuildFilter and a BeginMode command come first;
// the mode of that command has to agree with the one given to SendBlock, which puts it into the
// key of each result.
class FilterTest : public ShiftTree {
protected:
    std::string LakeName() const override { return "track.lake"; }
    void BuildFilter() { Build(L"CTriggerFilter"); }
    CTriggerFilter& Filter() { return *dynamic_cast<CTriggerFilter*>(Module()); }

    // Sends one block; returns what came out, the key wagons left out.
    ReceivedTrain SendBlock(BlockSpec const& spec, int mode = 11, bool synchronous = false, float ratio = 1000.0f) {
        tree.Sink().Clear();
        // A deque does not move its elements when more are appended, so wagons that are already
        // coupled keep their addresses until the train is sent. A vector could reallocate under
        // them.
        std::deque<CMeasuringResultScalar> results;
        std::deque<CTriggerInfo> events;
        CResampInfo resampling;
        CTrain train;
        for (Result const& r : spec.results) {
            CMeasuringResultScalar& result = results.emplace_back();
            ostrel::SetKey(result, CClavis(mode, r.instrument, r.channel, r.location, r.parameter, r.sensor));
            result.value() = r.value;
            // An expiry of 2 on the input tells a passed value from an assigned one: the copy made
            // at trigger 7 for instrument 2001 is expected with 1.
            result.expire() = SignalBase::measuring_expire_t(2);
            train.couple(result);
        }
        for (Event const& e : spec.events) {
            CTriggerInfo& info = events.emplace_back(e.trigger, static_cast<STriggerInfoPOD::state>(e.state), e.cell);
            train.couple(info);
        }
        if (spec.seconds > 0.0f) {
            resampling.ResampType(synchronous ? SResampInfoPOD::synchronous : SResampInfoPOD::fixed_rate);
            resampling.Ratio(ratio);
            // Samples divided by the ratio give the seconds per block: 0.2 s sends 200 samples,
            // and 200 / 1000 is 0.2 s again. A ratio of 0 or below makes that time infinite or
            // negative.
            resampling.AdvanceSamples(spec.seconds * 1000.0f);
            train.couple(resampling);
        }
        tree.Source().Send(train);
        ReceivedTrain out;
        // The output may arrive in several trains; ids and scalars are appended in the same order,
        // so Compare can walk both side by side.
        for (ReceivedTrain const& received : tree.Sink().Trains()) {
            for (uint32_t id : received.ids)
                if (id != MarshalingYard::ID<CThreadSynch::Key>::id())
                    out.ids.push_back(id);
            out.scalars.insert(out.scalars.end(), received.scalars.begin(), received.scalars.end());
        }
        return out;
    }

    // The model's wagons of the blocks, block by block.
    std::vector<std::vector<std::vector<float>>> Model(std::vector<BlockSpec> const& blocks, int mode = 11) {
        // Each block is flattened to a result count, six numbers per result, an event count, three
        // numbers per event and the seconds: one result and one event make 1 + 6 + 1 + 3 + 1 = 12
        // floats. A float holds integers exactly up to 2^24, so cells given to the model have to
        // stay within that, as 0x20002 does.
        std::vector<float> in;
        for (BlockSpec const& b : blocks) {
            in.push_back(static_cast<float>(b.results.size()));
            for (Result const& r : b.results)
                in.insert(in.end(), {float(r.instrument), float(r.channel), float(r.location), float(r.parameter),
                                     float(r.sensor), r.value});
            in.push_back(static_cast<float>(b.events.size()));
            for (Event const& e : b.events)
                in.insert(in.end(), {float(e.trigger), float(e.state), float(e.cell)});
            in.push_back(b.seconds);
        }
        std::vector<float> const out =
            RunReference("track_reference.py", in, {"filter", OstrelData() + "/track.lake", std::to_string(mode)});
        std::vector<std::vector<std::vector<float>>> wagons;
        size_t at = 0;
        while (at < out.size()) {
            // Per block the script returns a row count and then rows of 8 numbers. A count of 0
            // still adds an empty entry, which keeps the index equal to the block number; the
            // bound on at keeps the iterators inside out.
            size_t const n = static_cast<size_t>(out[at++]);
            auto& block = wagons.emplace_back();
            for (size_t i = 0; i < n && at + 8 <= out.size(); ++i, at += 8)
                block.emplace_back(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at) + 8);
        }
        return wagons;
    }

    // w[0] selects the check: 2 is a trigger wagon, compared by id only; 1 is a scalar compared by
    // instrument, parameter and value; otherwise trigger, cell, context and expiry must match as
    // well. scalar advances only on scalar wagons, so it falls behind i after a trigger wagon. A
    // failed ASSERT leaves this method but not the calling test.
    void Compare(ReceivedTrain const& got, std::vector<std::vector<float>> const& expected) {
        ASSERT_EQ(got.ids.size(), expected.size());
        size_t scalar = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            std::vector<float> const& w = expected[i];
            if (w[0] == 2) {
                EXPECT_EQ(got.ids[i], MarshalingYard::ID<CTriggerInfo>::id());
                continue;
            }
            ASSERT_EQ(got.ids[i], MarshalingYard::ID<CMeasuringResultScalar>::id());
            ASSERT_LT(scalar, got.scalars.size());
            CMeasuringResultScalar const& r = got.scalars[scalar++];
            CClavis const key(r.clavis());
            EXPECT_EQ(key.Instrument(), static_cast<int>(w[1]));
            EXPECT_EQ(key.Parameter(), static_cast<int>(w[2]));
            EXPECT_FLOAT_EQ(r.value(), w[7]);
            if (w[0] == 1)
                continue;
            EXPECT_EQ(r.trigger(), static_cast<int>(w[3]));
            EXPECT_EQ(r.cell(), static_cast<int64_t>(w[4]));
            EXPECT_EQ(r.context(), static_cast<uint64_t>(w[5]));
            EXPECT_EQ(r.expire(), static_cast<int>(w[6]));
        }
    }
};

std::vector<Result> const kResults = {
    {1001, 1, 5, 150, 41, 1.5f},  // copied at trigger 7 and counted by trigger 9
    {1002, 1, 5, 151, 41, 2.5f},  // copied at trigger 7 to 2002 with its own context and expiry
    {2001, 1, 5, 152, 41, 9.0f},  // a track result: passes only with trigger 7
    {1001, 1, 5, 150, 42, 3.5f},  // counted in seconds by trigger 10
    {1001, 1, 9, 150, 41, 4.5f},  // no assignment
};

TEST_F(FilterTest, BlocksFollowTheModelWagonByWagon) {
    BuildFilter();
    Command(L"BeginMode", 11);
    std::vector<BlockSpec> blocks;
    blocks.push_back({kResults, {{7, 3, 0x10001}, {7, 3, 0x10002}, {7, 3, 0x10003}}, 0.2f});
    for (int i = 0; i < 5; ++i)
        blocks.push_back({kResults, {}, 0.2f});
    blocks.push_back({kResults, {{7, 2, 0x7}}, 0.2f});  // "enter" only: no trigger event
    blocks.push_back({kResults, {{7, 1, 0}, {7, 3, 0x20001}, {7, 3, 0x20002}}, 0.0f});
    auto const expected = Model(blocks);
    // expected is indexed by block below, so a short answer from the script has to stop the test
    // here.
    ASSERT_EQ(expected.size(), blocks.size());
    for (size_t b = 0; b < blocks.size(); ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        Compare(SendBlock(blocks[b]), expected[b]);
    }
    // The counts the description gives: cells 0, 1, 2 ... by block; 0, 0, 0, 1, 1, 2 in seconds.
    std::vector<int64_t> blocksCells;
    std::vector<int64_t> secondsCells;
    // Only the first six blocks enter the counts. For trigger 10 the step is 0.5 s: the times
    // before the blocks are 0, 0.2, 0.4, 0.6, 0.8 and 1.0 s, which gives 0, 0, 0, 1, 1, 2. This
    // holds the model itself against fixed numbers.
    for (size_t b = 0; b < 6; ++b)
        for (auto const& w : expected[b]) {
            if (w[0] == 0 && w[3] == 9)
                blocksCells.push_back(static_cast<int64_t>(w[4]));
            if (w[0] == 0 && w[3] == 10)
                secondsCells.push_back(static_cast<int64_t>(w[4]));
        }
    EXPECT_EQ(blocksCells, (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(secondsCells, (std::vector<int64_t>{0, 0, 0, 1, 1, 2}));
}

TEST_F(FilterTest, ATriggerFoundUnderItsFirstDimensionCopiesWithItsCell) {
    BuildFilter();
    Command(L"BeginMode", 11);
    // The cell needs more than 32 bits, so a shortened one would show. With 0 s no resampling
    // wagon is sent, and trigger 9, which copies this same result in other tests, adds no second
    // scalar.
    ReceivedTrain const got = SendBlock({{{1001, 1, 5, 150, 41, 1.5f}}, {{7, 3, 0x123456789}}, 0.0f});
    ASSERT_EQ(got.scalars.size(), 1u) << "the trigger's parameters are kept for dimension 1";
    CClavis const key(got.scalars[0].clavis());
    EXPECT_EQ(key.Instrument(), 2001);
    EXPECT_EQ(key.Parameter(), 152);
    EXPECT_EQ(key.Sensor(), 41);
    EXPECT_EQ(got.scalars[0].trigger(), 7);
    EXPECT_EQ(got.scalars[0].cell(), 0x123456789);
    EXPECT_EQ(got.scalars[0].context(), 22u);
    EXPECT_EQ(got.scalars[0].expire(), 1);
}

TEST_F(FilterTest, RefusedContinuousTriggersAreReportedOncePerRebuild) {
    BuildFilter();
    Command(L"BeginMode", 11);
    // The key of the command alone brings the messages out; no result has been sent yet.
    EXPECT_EQ(Told(L"CTriggerFilter::OnTrainData(): Trigger 'Late' of 'continuous' type must start at '0', and "
                   L"ascend"),
              1u);
    EXPECT_EQ(Told(L"CTriggerFilter::OnTrainData(): Trigger 'Zero' of 'continuous' type must start at '0', and "
                   L"ascend"),
              1u)
        << "a step of 0 s is refused";
    EXPECT_EQ(Told(L"CTriggerFilter::OnTrainData(): Unit of command signal triggering trigger 'Wrong' of "
                   L"'continuous' type is 'm' but has to be 'N' or 's'"),
              1u);
    EXPECT_EQ(Filter().States().size(), 2u);
    // Triggers 9 and 10 are the two with a state; the three refused ones bring the assignments to
    // 5.
    EXPECT_EQ(Filter().ContinuousAssignments().size(), 5u) << "the refused ones keep their assignments";
    ReceivedTrain const got = SendBlock({{{1001, 1, 5, 150, 41, 1.5f}}, {}, 0.2f});
    ASSERT_EQ(got.scalars.size(), 1u) << "only trigger 9 has a state";
    EXPECT_EQ(got.scalars[0].trigger(), 9);
}

TEST_F(FilterTest, SecondsOnASynchronousChannelAreReportedAndStandStill) {
    BuildFilter();
    Command(L"BeginMode", 11);
    // At a fixed rate, 0.5 s per block would move the cell on by one each time; here it stays 0,
    // and four blocks yield a single message.
    for (int b = 0; b < 4; ++b) {
        ReceivedTrain const got = SendBlock({{{1001, 1, 5, 150, 42, 3.5f}}, {}, 0.5f}, 11, true);
        ASSERT_EQ(got.scalars.size(), 1u);
        EXPECT_EQ(got.scalars[0].cell(), 0);
    }
    EXPECT_EQ(Told(L"CTriggerFilter::process_continuous_results(): Unit of command signal triggering trigger "
                   L"'Seconds' of 'continuous' type is 's' but has to be 'N' for syncronuous resampling channel "
                   L"'Box'"),
              1u);
}

// A resampling that gives no usable time per block (ratio 0: infinite, a negative advance) stops
// a seconds trigger with one message; its copies keep cell 0.
TEST_F(FilterTest, AResamplingWithoutAUsableTimePerBlockStopsASecondsTrigger) {
    struct Case {
        float seconds;
        float ratio;
        wchar_t const* told;
    } const cases[] = {
        {0.5f, 0.0f, L"gives inf s per block: trigger 10 no longer counts"},
        {0.5f, -1000.0f, L"gives -0.5 s per block: trigger 10 no longer counts"},
    };
    // 500 samples over a ratio of 0 or -1000 give inf or -0.5 s. The two texts differ, so the
    // message of the first case is not counted in the second.
    for (Case const& c : cases) {
        BuildFilter();
        Command(L"BeginMode", 11);
        for (int b = 0; b < 3; ++b) {
            ReceivedTrain const got = SendBlock({{{1001, 1, 5, 150, 42, 3.5f}}, {}, c.seconds}, 11, false, c.ratio);
            ASSERT_EQ(got.scalars.size(), 1u);
            EXPECT_EQ(got.scalars[0].cell(), 0) << c.told;
        }
        EXPECT_EQ(Told(c.told), 1u);
        tree.Destroy();
    }
}

TEST_F(FilterTest, TheSecondsCounterKeepsAllItsBits) {
    BuildFilter();
    Command(L"BeginMode", 11);
    std::vector<BlockSpec> const blocks(3, BlockSpec{{{1001, 1, 5, 150, 42, 3.5f}}, {}, 20000.0f});
    auto const expected = Model(blocks);
    // 20000 s in steps of 0.5 s are 40000 cells per block, so these three compare 0, 40000 and
    // 80000 before a fourth block is checked against a constant.
    for (size_t b = 0; b < blocks.size(); ++b)
        Compare(SendBlock(blocks[b]), expected[b]);
    ReceivedTrain const got = SendBlock(blocks[0]);
    ASSERT_EQ(got.scalars.size(), 1u);
    EXPECT_EQ(got.scalars[0].cell(), 120000) << "three steps of 40 000: beyond a 16-bit counter";
}

TEST_F(FilterTest, ANewTestStepRestartsTheCountersAndTheKeyTravelsAlone) {
    BuildFilter();
    Command(L"BeginMode", 11);
    // Three blocks take the cells 0 to 2, so without a restart the next one would be 3 and not 0.
    for (int b = 0; b < 3; ++b)
        SendBlock({{{1001, 1, 5, 150, 41, 1.5f}}, {}, 0.2f});
    Command(L"BeginMode", 12);
    ReceivedTrain got = SendBlock({{{1001, 1, 5, 150, 41, 1.5f}}, {}, 0.2f}, 12);
    ASSERT_EQ(got.scalars.size(), 1u);
    EXPECT_EQ(got.scalars[0].cell(), 0);
    got = SendBlock({{{1001, 1, 5, 150, 41, 1.5f}}, {}, 0.2f}, 12);
    ASSERT_EQ(got.scalars.size(), 1u);
    EXPECT_EQ(got.scalars[0].cell(), 1);
    Command(L"BeginMode", 100);
    tree.Sink().Clear();
    SendBlock({{{1001, 1, 5, 150, 41, 1.5f}}, {{7, 3, 1}}, 0.2f}, 100);
    EXPECT_EQ(tree.Sink().Count(), 0u) << "no assignment in step 100";
    Command(L"StartAcousticMeasurement");
    // The sink was empty before the command, so the one train seen here is the command's own, and
    // its single id is the key.
    std::vector<ReceivedTrain> const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_TRUE(trains[0].hasKey);
    EXPECT_EQ(trains[0].ids.size(), 1u);
}

}  // namespace
