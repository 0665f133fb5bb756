// The resampling channel: a run-up against the numpy reference that resamples by angle, the
// ratio and mode of pulse intervals, zero pulses, overlap, the set-point delay line, fixed-ratio
// jobs, the mode reports and bad input.

#include "VarnockTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

namespace varnocktest {
namespace {

// Three blocks of a constant signal: the block fed sits in the middle with history around it.
struct PaddedBlock {
    // In the initialisers `length` is the parameter, so samples, which is declared and built
    // first, does not depend on the member set after it.
    explicit PaddedBlock(float value = 0.0f, unsigned length = kBlock) : samples(3 * length, value), length(length) {}
    // One full length of readable samples lies on either side of the returned pointer. It stays
    // valid as long as samples is not resized.
    float* Block() { return samples.data() + length; }
    std::vector<float> samples;
    unsigned length;
};

using ResampChannelTest = ResampTest;

// The third constructor argument picks the member of the sensor group: 1 finds signal 12, 0 finds
// signal 20, which the input lacks, and 3 finds nothing. The input description is set before the
// job, and the channel is judged active or not after both.
TEST_F(ResampChannelTest, FindsItsSensorAndKeysTheOutput) {
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f);
    CDescription const description = InputDescription(kBlock, kRate);
    channel.SetInputDescription(&description, true);
    channel.SetJob(&job, true, 3);
    ASSERT_TRUE(channel.IsActive());
    EXPECT_EQ(channel.AppSignal(), 12) << "member 1 of sensor group 1";
    // 4096 samples per block / 4 revolutions per block = 1024.
    EXPECT_EQ(channel.SamplesPerRev(), 1024u);
    EXPECT_EQ(channel.Name(), CString(L"Orders|Clock"));
    EXPECT_EQ(channel.Output().clavis().Instrument(), 2600);
    EXPECT_EQ(channel.Output().clavis().Channel(), 9);
    EXPECT_EQ(channel.Output().clavis().Location(), 5);
    EXPECT_EQ(channel.Output().clavis().Mode(), 3);
    // Member 3 does not exist; a channel whose signal is not in the input stays inactive too.
    CResampChannel beyond(1, wire, 3, filter);
    beyond.SetInputDescription(&description, true);
    beyond.SetJob(&job, true, 3);
    EXPECT_FALSE(beyond.IsActive());
    CResampChannel absent(1, wire, 0, filter);
    absent.SetInputDescription(&description, true);
    absent.SetJob(&job, true, 3);
    EXPECT_FALSE(absent.IsActive()) << "signal 20 is not among the input channels";
    // A channel that was active goes inactive on an invalid job alone, without a new input
    // description.
    SResampJobParams invalid = job;
    invalid.Valid = false;
    channel.SetJob(&invalid, true, 3);
    EXPECT_FALSE(channel.IsActive());
}

// A run-up from 1200 to 1800 rpm with an order-8 tone: every block's spectrum peaks at bin 8 * 4
// with the amplitude that the numpy reference (interpolation over cumulative revolutions) gives.
TEST_F(ResampChannelTest, RunUpPeaksAtTheOrderBinLikeTheAngleReference) {
    // The signal, the speed lists and the reference results come from three files that belong
    // together. The reference file holds samples per revolution, bin and amplitude once, then a
    // pair of peak bin and amplitude for each block.
    std::vector<float> const signal = ReadFloats(platform::testing::TreePath(VARNOCK_TESTDATA "/runup.f32"));
    auto const lists = ReadLists(platform::testing::TreePath(VARNOCK_TESTDATA "/runup_lists.txt"));
    std::ifstream ref(platform::testing::TreePath(VARNOCK_TESTDATA "/runup_ref.txt"));
    unsigned samplesPerRev = 0, bin = 0;
    double amplitude = 0.0;
    ref >> samplesPerRev >> bin >> amplitude;
    std::vector<double> refAmplitudes;
    // The loop ends at the first peak that can't be read, so the number of blocks comes from the
    // file itself.
    for (unsigned peak = 0; ref >> peak;) {
        double a = 0.0;
        ref >> a;
        EXPECT_EQ(peak, bin);
        refAmplitudes.push_back(a);
    }
    ASSERT_FALSE(lists.empty());
    ASSERT_FALSE(refAmplitudes.empty());
    // Block b is fed from offset (b + 1) * kBlock. The two extra blocks are the history before the
    // first one and the samples after the last.
    ASSERT_GE(signal.size(), (lists.size() + 2) * kBlock);

    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f);
    Configure(channel, job);
    ASSERT_EQ(channel.SamplesPerRev(), samplesPerRev);
    // The statistics checked after the loop are gathered over the run that starts here.
    channel.ReportMode(true);
    CDzPulsListArray array(1);
    for (size_t b = 0; b < lists.size(); ++b) {
        CDzPulsListe& list = array.Liste(0);
        // One list object serves all the blocks, so it is reset and given its signal id again
        // before the next block's entries go in.
        list.Reset();
        list.SetSignalId(20);
        for (auto const& [samples, value, filler] : lists[b]) {
            list.AddEntry(samples, value).SetFiller(filler);
        }
        list.CompletePulsList(0);
        list.CalcAverPulsF(kRate);
        Feed(channel, signal.data() + kBlock * (b + 1), &array);
    }
    EXPECT_EQ(channel.Statistics().MaxKind, ResampNormal);
    // At 1200 rpm a revolution takes 51200 * 60 / 1200 = 2560 input samples, and 2560 / 1024 =
    // 2.5. At 1800 rpm it takes 1706.7, which gives 1.667.
    EXPECT_NEAR(channel.Statistics().MaxRatio, 2.5f, 0.02f);
    EXPECT_NEAR(channel.Statistics().MinRatio, 1.667f, 0.02f);
    // The channel may complete one block fewer than the reference does.
    ASSERT_GE(sent.size(), refAmplitudes.size() - 1);
    double sum = 0.0;
    for (double a : refAmplitudes)
        sum += a;
    // Blocks are compared with the mean of the reference amplitudes, not pairwise, so the two need
    // not cut the run-up at the same places.
    double const refMean = sum / static_cast<double>(refAmplitudes.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        std::vector<float> const& block = sent[i].samples;
        ASSERT_EQ(block.size(), kBlock);
        unsigned peak = 0;
        double best = 0.0;
        // Bin 0, the constant part, is skipped. The range up to 127 holds the expected bin 32 with
        // ample room for a wrong peak to show.
        for (unsigned k = 1; k < 128; ++k) {
            double const a = HannAmplitude(block, k);
            if (a > best) {
                best = a;
                peak = k;
            }
        }
        EXPECT_EQ(peak, bin) << "block " << i;
        EXPECT_NEAR(best, refMean, 0.01) << "block " << i;
        // The x axis counts revolutions, not seconds: one output sample is 1/1024 of a revolution.
        EXPECT_FLOAT_EQ(sent[i].xDelta, 1.0f / 1024.0f);
        // Sent blocks are counted from 1 without gaps.
        EXPECT_EQ(sent[i].counter, i + 1);
        EXPECT_EQ(sent[i].sensor, 12);
        // The set point carries the speed of the list at the block centre, in rpm.
        EXPECT_EQ(sent[i].speedId, 20);
        // The limits lie 10 rpm outside the run-up's 1200 to 1800 rpm.
        EXPECT_GT(sent[i].speed, 1190.0f);
        EXPECT_LT(sent[i].speed, 1810.0f);
    }
}

// Revolution times of the list's intervals against ratio and mode: fs 51200, N 4096, b 4.
TEST_F(ResampChannelTest, IntervalRatioAndModeRows) {
    // The ratio is value / 1024, and the output is the block length divided by it: 2048 / 1024 = 2
    // gives 4096 / 2 = 2048 samples. A ratio of exactly 1 already counts as upsampling. At 120000
    // / 1024 = 117.19 and 300 / 1024 = 0.293 the interval yields no output at all.
    struct Row {
        float value;  // one revolution in samples
        float ratio;
        int mode;
        unsigned produced;
    } const rows[] = {
        {2048.0f, 2.0f, ResampNormal, 2048},      // 1500 rpm
        {1024.0f, 1.0f, ResampUpsampling, 4096},  // 3000 rpm: interpolated
        {120000.0f, 117.19f, ResampStop, 0},      // 25.6 rpm, below 30 rpm
        {300.0f, 0.293f, ResampOverflow, 0},      // beyond r_min = 4096 / 12287
    };
    for (Row const& row : rows) {
        CResampChannel channel(1, wire, 1, filter);
        SResampJobParams job = SyncJob(4.0f);
        Configure(channel, job);
        channel.ReportMode(true);
        CDzPulsListArray array(1);
        FillList(array.Liste(0), {{kBlock, row.value}}, kBlock);
        PaddedBlock block(1.0f);
        float const* channels[1] = {block.Block()};
        // PrepareOutput comes before ProcessInput. The result is then read straight from the work
        // buffer, so it shows what this one block produced.
        channel.PrepareOutput();
        channel.ProcessInput(channels, &array);
        EXPECT_NEAR(channel.Statistics().MaxRatio, row.ratio, 0.01f) << row.value;
        EXPECT_EQ(channel.Statistics().MaxKind, row.mode) << row.value;
        // Two samples of tolerance allow for where the first and last output positions fall within
        // the block.
        EXPECT_NEAR(static_cast<double>(channel.Available()), row.produced, 2.0) << row.value;
        if (row.produced > 0) {
            EXPECT_NEAR(channel.WorkBuffer()[row.produced / 2], 1.0f, 1e-3f) << "a constant stays constant";
        }
    }
    // A channel without description and job answers 1. The tolerance of 0 makes this an exact
    // comparison.
    EXPECT_NEAR(CResampChannel(1, wire, 1, filter).MinRatio(), 1.0f, 0.0f);
}

TEST_F(ResampChannelTest, ModeNames) {
    EXPECT_STREQ(ResampModeName(0), L"(stop)");
    EXPECT_STREQ(ResampModeName(1), L"Downsamp-Average");
    EXPECT_STREQ(ResampModeName(2), L"Normal");
    EXPECT_STREQ(ResampModeName(3), L"Upsampling");
    EXPECT_STREQ(ResampModeName(4), L"(overflow)");
    // 5 and -1 lie just outside the modes 0 to 4, one on either side.
    EXPECT_STREQ(ResampModeName(5), L"?");
    EXPECT_STREQ(ResampModeName(-1), L"?");
}

TEST_F(ResampChannelTest, RevolutionsPerBlockSetSamplesPerRevolution) {
    CDescription const description = InputDescription(kBlock, kRate);
    // 4096 / 3 gives 1365, so three revolutions fill 4095 of the 4096 samples. Zero and negative
    // values share the fallback of 1021. At 0.5 a block would hold just half a revolution, and the
    // channel stays inactive.
    struct Row {
        float b;
        bool active;
        unsigned s;
    } const rows[] = {
        {4.0f, true, 1024}, {3.0f, true, 1365}, {0.0f, true, 1021}, {-2.0f, true, 1021}, {0.5f, false, 0}};
    for (Row const& row : rows) {
        CResampChannel channel(1, wire, 1, filter);
        SResampJobParams job = SyncJob(row.b);
        channel.SetInputDescription(&description, true);
        channel.SetJob(&job, true, 3);
        EXPECT_EQ(channel.IsActive(), row.active) << row.b;
        // An inactive channel's samples per revolution are not compared, so the 0 in the last row
        // states no rule.
        if (row.active) {
            EXPECT_EQ(channel.SamplesPerRev(), row.s) << row.b;
        }
    }
}

// With the zero-pulse test on, the output sample at each zero pulse reads 100.
TEST_F(ResampChannelTest, ZeroPulseTestMarksEveryZeroPulse) {
    // One key holds two values: the switch at index 0 and the test angle in degrees at index 1.
    // They are set in the application's settings, not in the channel, and must be there before the
    // job is configured.
    CSeaBase::ApplicationSea()->LookupSetBool(L"Resamp-NullpulsTest", true, 0);
    CSeaBase::ApplicationSea()->LookupSetFloat(L"Resamp-NullpulsTest", 0.0f, 1);
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f);
    job.Definition.Flags = 1 | 4;
    Configure(channel, job);
    ASSERT_TRUE(channel.ZeroSync());
    ASSERT_TRUE(channel.ZeroTest());
    EXPECT_EQ(channel.TestOffset(), 0u);
    // 1024 / 128 = 8 output samples.
    EXPECT_EQ(channel.ZeroTolerance(), 8u) << "S / 128";
    CDzPulsListArray array(2);
    FillList(array.Liste(0), {{kBlock, 2048.0f}}, kBlock);
    // The speed list names signal 7, and the second list is given that id below. This links the
    // zero pulses to the speed list they belong to.
    array.Liste(0).SetAssociatedList(7);
    // Zero pulses at samples 1000 and 3048: each closes its entry.
    FillList(array.Liste(1), {{1001, 2048.0f}, {2048, 2048.0f}}, kBlock);
    array.Liste(1).SetSignalId(7);
    PaddedBlock block(0.25f);
    float const* channels[1] = {block.Block()};
    channel.PrepareOutput();
    channel.ProcessInput(channels, &array);
    // At ratio 2 the input positions 1000 and 3048 become 500 and 1524, which are 1024 samples or
    // one revolution apart.
    ASSERT_EQ(channel.ZeroPositions(), (std::vector<unsigned>{500, 1524}));
    for (unsigned position : channel.ZeroPositions())
        EXPECT_EQ(channel.WorkBuffer()[position], 100.0f);
    // Output sample 1000 lies between the two marks, so the signal's own 0.25 must still be there.
    EXPECT_NEAR(channel.WorkBuffer()[1000], 0.25f, 1e-3f);
    // The test angle moves the mark: 90 degrees of 1024 samples per revolution is 768 samples on.
    CSeaBase::ApplicationSea()->LookupSetFloat(L"Resamp-NullpulsTest", 90.0f, 1);
    // A changed angle takes effect when the job is set again. 90 degrees are 256 of 1024 samples,
    // and 1024 - 256 = 768.
    channel.SetJob(&job, true, 3);
    EXPECT_EQ(channel.TestOffset(), 768u);
}

// The first block waits for the first zero pulse: every block sent starts at a zero pulse.
TEST_F(ResampChannelTest, ZeroPulseAlignmentStartsBlocksAtTheZeroPulse) {
    // The marks of 100 serve as a probe here: they show where in a sent block the revolutions
    // begin.
    CSeaBase::ApplicationSea()->LookupSetBool(L"Resamp-NullpulsTest", true, 0);
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f);
    job.Definition.Flags = 1 | 4;
    Configure(channel, job);
    CDzPulsListArray array(2);
    FillList(array.Liste(0), {{kBlock, 2048.0f}}, kBlock);
    array.Liste(0).SetAssociatedList(7);
    PaddedBlock block(0.25f);
    // The pulses stay one revolution apart across the joint of two input blocks, since 3048 + 2048
    // = 4096 + 1000.
    for (int b = 0; b < 12; ++b) {
        // A zero pulse every revolution (2048 input samples), the first at 1000 in every block.
        FillList(array.Liste(1), {{1001, 2048.0f}, {2048, 2048.0f}}, kBlock);
        array.Liste(1).SetSignalId(7);
        Feed(channel, block.Block(), &array);
    }
    ASSERT_GE(sent.size(), 3u);
    // Marks at 0, 1024, 2048 and 3072 show that the block starts at a pulse and that no later
    // revolution has slipped against it.
    for (SentBlock const& s : sent)
        for (unsigned rev = 0; rev < 4; ++rev)
            EXPECT_EQ(s.samples[rev * 1024], 100.0f) << "revolution " << rev;
}

// A = N / 4 with latency correction: the delay is 2 blocks, blocks overlap by three quarters.
TEST_F(ResampChannelTest, OverlapAndSetPointDelayLine) {
    CSeaBase::ApplicationSea()->LookupSetBool(L"Resampling-F\u00fcGr\u00f6LaufzeitKorrektur", true, 0);
    CResampChannel delayed(1, wire, 1, filter);
    // The second argument chooses the advance: 1 gives a quarter block of 1024 samples here, 0 a
    // whole block in the tests below.
    SResampJobParams job = SyncJob(4.0f, 1);
    CDescription const description = InputDescription(kBlock, kRate);
    delayed.SetInputDescription(&description, true);
    delayed.SetJob(&job, true, 3);
    // Two advances of 1024 samples make 2048, half a block.
    EXPECT_EQ(delayed.Delay(), 2u);
    EXPECT_FLOAT_EQ(delayed.Advance(), 1024.0f);
    CDzPulsListArray array(1);
    FillList(array.Liste(0), {{kBlock, 2048.0f}}, kBlock);
    // The values are a slow sine. A constant signal would pass the overlap check below at any
    // offset, so the samples have to vary.
    std::vector<float> ramp(3 * kBlock);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = std::sin(0.01f * static_cast<float>(i));
    for (int b = 0; b < 4; ++b)
        Feed(delayed, ramp.data() + kBlock, &array);
    // The blocks are copied before sent is cleared, as the second channel delivers into the same
    // vector.
    std::vector<SentBlock> const late = sent;
    sent.clear();
    CSeaBase::ApplicationSea()->LookupSetBool(L"Resampling-F\u00fcGr\u00f6LaufzeitKorrektur", false, 0);
    CResampChannel direct(1, wire, 1, filter);
    direct.SetInputDescription(&description, true);
    direct.SetJob(&job, true, 3);
    EXPECT_EQ(direct.Delay(), 0u);
    for (int b = 0; b < 4; ++b)
        Feed(direct, ramp.data() + kBlock, &array);
    ASSERT_EQ(late.size(), sent.size());
    // Four input blocks give 8192 output samples. Blocks complete at 4096, 5120, 6144, 7168 and
    // 8192, which makes five.
    ASSERT_GE(sent.size(), 5u);
    for (size_t i = 0; i + 1 < sent.size(); ++i) {
        // The first 3072 samples of a block must equal samples 1024 to 4095 of the one before, bit
        // for bit: they are kept and not computed anew.
        EXPECT_TRUE(std::equal(sent[i + 1].samples.begin(), sent[i + 1].samples.begin() + 3 * 1024,
                               sent[i].samples.begin() + 1024))
            << "block " << i;
        EXPECT_GT(sent[i + 1].time, sent[i].time);
        EXPECT_FLOAT_EQ(sent[i].advance, 1024.0f);
    }
    // Until the delay line is filled, the first set point is repeated. With a delay of 2, the late
    // blocks 0, 1 and 2 all carry the time of direct block 0, and late block 3 that of direct
    // block 1.
    EXPECT_EQ(late[0].time, sent[0].time);
    EXPECT_EQ(late[1].time, sent[0].time);
    for (size_t i = 2; i < late.size(); ++i)
        EXPECT_EQ(late[i].time, sent[i - 2].time) << "block " << i;
}

// Trigger ids of a block as sent.
// A trigger record at sample `position` of its input block.
CTriggerInfo ResampTriggerAt(int trigger, STriggerInfoPOD::state state, int position) {
    CTriggerInfo info(trigger, state, 0);
    // The position counts from the start of the input block the trigger is fed with, not from the
    // start of an output block.
    info.Position(position);
    return info;
}

// Keeps the order in which the records were sent, so comparing the ids checks the order as well.
std::vector<int> ResampTriggerIds(SentBlock const& block) {
    std::vector<int> ids;
    for (CTriggerInfo const& trigger : block.triggers)
        ids.push_back(trigger.TriggerId());
    return ids;
}

TEST(ResampTriggerPool, LendsGrowsByDoublingAndTakesBackOnlyLentRecords) {
    TriggerRecordPool pool(2);
    CTriggerInfo* a = pool.Acquire();
    CTriggerInfo* b = pool.Acquire();
    EXPECT_EQ(pool.Capacity(), 2u);
    // Growing must leave the records already lent where they are, since a and b are still held as
    // pointers and a is given back after the growth.
    CTriggerInfo* c = pool.Acquire();
    EXPECT_EQ(pool.Capacity(), 4u);
    EXPECT_EQ(pool.Lent(), 3u);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_TRUE(pool.Release(a));
    EXPECT_EQ(pool.Lent(), 2u);
    // A second release of the same record is refused and must not lower the count again. Otherwise
    // one record could be lent to two holders.
    EXPECT_FALSE(pool.Release(a));
    CTriggerInfo stranger;
    EXPECT_FALSE(pool.Release(&stranger));
    EXPECT_FALSE(pool.Release(nullptr));
    EXPECT_EQ(pool.Lent(), 2u) << "records not lent out are ignored";
    CTriggerInfo* again = pool.Acquire();
    EXPECT_EQ(again, a) << "the record given back is lent next";
    // Here the newest loan goes back while b and c are still out, whereas a was the oldest when it
    // was first released.
    EXPECT_TRUE(pool.Release(again)) << "the record lent last";
    EXPECT_EQ(pool.Acquire(), again);
    // Takes back the loans and keeps the memory: the capacity stays at 4.
    pool.ReleaseAll();
    EXPECT_EQ(pool.Lent(), 0u);
    EXPECT_EQ(pool.Capacity(), 4u);
    EXPECT_FALSE(pool.Release(a)) << "nothing lent";
    EXPECT_EQ(pool.Lent(), 0u);
}

TEST(ResampTriggerPool, TheSixtyFirstRecordOfAChannelDoublesThePool) {
    // The pool starts with the channel's own constant, 60. The loop lends exactly that many
    // without growth, and the next request takes it to 120.
    TriggerRecordPool pool(CResampChannel::kTriggerRecords);
    for (unsigned i = 0; i < 60; ++i)
        pool.Acquire();
    EXPECT_EQ(pool.Capacity(), 60u);
    pool.Acquire();
    EXPECT_EQ(pool.Capacity(), 120u);
    EXPECT_EQ(pool.Lent(), 61u);
}

// A trigger goes with the first block whose centre (in input samples) is at or after it. With
// 2048 output samples per input block and A = N / 4, blocks complete at the centres 2048 of the
// second input block, then 1024 and 3072 of every later one.
TEST_F(ResampChannelTest, TriggersFollowTheBlockCentreOverlapAndLatency) {
    CDzPulsListArray array(1);
    FillList(array.Liste(0), {{kBlock, 2048.0f}}, kBlock);
    PaddedBlock block(0.5f);
    // Trigger 2 sits exactly on the centre 2048 and trigger 3 one sample behind it, which tests
    // both sides of the limit.
    std::vector<std::vector<CTriggerInfo>> const incoming = {
        {ResampTriggerAt(1, STriggerInfoPOD::start, 500)},
        {ResampTriggerAt(2, STriggerInfoPOD::enter, 2048), ResampTriggerAt(3, STriggerInfoPOD::leave, 2049)},
        {ResampTriggerAt(4, STriggerInfoPOD::enter, 1000), ResampTriggerAt(5, STriggerInfoPOD::leave, 3000),
         ResampTriggerAt(6, STriggerInfoPOD::inval, 3500)},
        {ResampTriggerAt(7, STriggerInfoPOD::stop, 0)},
        {},
    };
    SResampJobParams job = SyncJob(4.0f, 1);
    // Each run builds a new channel after the switch is set, because the delay is fixed when the
    // channel is configured.
    auto run = [&](bool latency) {
        sent.clear();
        CSeaBase::ApplicationSea()->LookupSetBool(L"Resampling-F\u00fcGr\u00f6LaufzeitKorrektur", latency, 0);
        CResampChannel channel(1, wire, 1, filter);
        Configure(channel, job);
        EXPECT_EQ(channel.Delay(), latency ? 2u : 0u);
        for (auto const& triggers : incoming)
            Feed(channel, block.Block(), &array, &triggers);
        // This holds with latency too: the two blocks whose set points are still held back at the
        // end have no triggers.
        EXPECT_EQ(channel.TriggerPool().Lent(), 0u) << "every record came back once sent";
        channel.SetJob(&job, true, 3);
        EXPECT_EQ(channel.TriggerPool().Lent(), 0u);
        // Returned as a copy, since the next run clears sent.
        return sent;
    };
    std::vector<SentBlock> const direct = run(false);
    std::vector<SentBlock> const late = run(true);
    // Triggers 1 and 2 are at or before the first centre. 3 just misses it and joins 4, at 1000,
    // for the next centre at 1024. 5, at 3000, fits the centre at 3072. 6, at 3500, does not, so
    // it waits for the next input block and goes out with 7.
    std::vector<std::vector<int>> const expected = {{1, 2}, {3, 4}, {5}, {6, 7}, {}, {}, {}};
    ASSERT_EQ(direct.size(), expected.size());
    for (size_t i = 0; i < direct.size(); ++i)
        EXPECT_EQ(ResampTriggerIds(direct[i]), expected[i]) << "block " << i;
    // The records are copies of the incoming ones.
    ASSERT_EQ(direct[1].triggers.size(), 2u);
    EXPECT_EQ(direct[1].triggers[0].State(), STriggerInfoPOD::leave);
    // The position is passed on unchanged. 2049 still refers to the input block the trigger came
    // with, although the record goes out with a later one.
    EXPECT_EQ(direct[1].triggers[0].Position(), 2049);
    EXPECT_EQ(direct[3].triggers[0].State(), STriggerInfoPOD::inval);
    // Delayed by two blocks, the records travel with their set point; the first block's go out
    // once, with the first block.
    ASSERT_EQ(late.size(), direct.size());
    EXPECT_EQ(ResampTriggerIds(late[0]), expected[0]);
    EXPECT_TRUE(late[1].triggers.empty());
    EXPECT_TRUE(late[2].triggers.empty());
    // With the shift of two, late block 3 carries triggers 3 and 4, block 4 trigger 5, and block 5
    // triggers 6 and 7.
    for (size_t i = 3; i < late.size(); ++i) {
        EXPECT_EQ(ResampTriggerIds(late[i]), expected[i - 2]) << "block " << i;
        EXPECT_EQ(late[i].time, direct[i - 2].time) << "block " << i;
    }
}

// More records than a block has samples: the oldest go back; the pool grows as needed.
TEST_F(ResampChannelTest, TriggerListKeepsTheNewestBlockLengthRecords) {
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f);
    Configure(channel, job);
    CDzPulsListArray array(1);
    // 1024 input samples per revolution give ratio 1, so one input block makes exactly one output
    // block and Feed returns 1.
    FillList(array.Liste(0), {{kBlock, 1024.0f}}, kBlock);
    std::vector<CTriggerInfo> burst;
    // The <= makes 4097 records with ids 0 to 4096, one more than the list keeps. Id 0 is dropped,
    // and 1 to 4096 go out.
    for (int i = 0; i <= static_cast<int>(kBlock); ++i)
        burst.emplace_back(i, STriggerInfoPOD::enter, 0);
    PaddedBlock block(0.5f);
    ASSERT_EQ(Feed(channel, block.Block(), &array, &burst), 1u);
    ASSERT_EQ(sent[0].triggers.size(), kBlock);
    EXPECT_EQ(sent[0].triggers.front().TriggerId(), 1);
    EXPECT_EQ(sent[0].triggers.back().TriggerId(), static_cast<int>(kBlock));
    // Doubling from 60 passes 3840, which is too few, and reaches 7680.
    EXPECT_GE(channel.TriggerPool().Capacity(), kBlock);
    EXPECT_EQ(channel.TriggerPool().Lent(), 0u);
    // A new input description restarts the output: nothing is left lent or coupled.
    std::vector<CTriggerInfo> const one = {ResampTriggerAt(9, STriggerInfoPOD::start, 4000)};
    sent.clear();
    ASSERT_EQ(Feed(channel, block.Block(), &array, &one), 1u);
    EXPECT_TRUE(sent[0].triggers.empty()) << "beyond the centre: the next block's";
    EXPECT_EQ(channel.PendingTriggers(), 1u);
    // Configuring again must drop the pending trigger and also give its record back to the pool.
    // Otherwise it would stay lent, or turn up in the first block of the new output.
    Configure(channel, job);
    EXPECT_EQ(channel.PendingTriggers(), 0u);
    EXPECT_EQ(channel.TriggerPool().Lent(), 0u);
    sent.clear();
    ASSERT_EQ(Feed(channel, block.Block(), &array), 1u);
    EXPECT_TRUE(sent[0].triggers.empty());
}

// An advance of N or more starts every block empty and skips no input.
TEST_F(ResampChannelTest, AdvanceOfAWholeBlockSkipsNothing) {
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f, 0);
    Configure(channel, job);
    CDzPulsListArray array(1);
    FillList(array.Liste(0), {{kBlock, 1024.0f}}, kBlock);
    // Each sample holds its own index, so the first sample of a sent block tells which input
    // sample it was taken from. Five blocks cover the three fed plus one on either side.
    std::vector<float> ramp(5 * kBlock);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    for (unsigned b = 1; b <= 3; ++b)
        EXPECT_EQ(Feed(channel, ramp.data() + b * kBlock, &array), 1u);
    ASSERT_EQ(sent.size(), 3u);
    // The blocks start at 4096, 8192 and 12288. A skipped or repeated stretch of input would show
    // as an offset here.
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_NEAR(sent[i].samples[0], static_cast<float>((i + 1) * kBlock), 1.0f) << "block " << i;
}

// With one list in the array its speed is in the set point; with two lists, both are.
TEST_F(ResampChannelTest, SetPointHoldsEveryListOfTheArray) {
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f, 0);
    Configure(channel, job);
    CDzPulsListArray one(1);
    FillList(one.Liste(0), {{kBlock, 1024.0f}}, kBlock);
    PaddedBlock block(0.5f);
    ASSERT_EQ(Feed(channel, block.Block(), &one), 1u);
    EXPECT_EQ(sent[0].speedId, 20);
    // 51200 * 60 / 1024 = 3000 rpm.
    EXPECT_NEAR(sent[0].speed, 3000.0f, 0.5f);
    // 6144 samples at 51200 Hz are 0.12 s.
    EXPECT_NEAR(sent[0].time, (2048.0f + 4096.0f) / kRate, 1e-4f) << "centre plus the samples counted";
}

TEST_F(ResampChannelTest, FixedRatioJob) {
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(0.0f);
    job.Definition.Flags = 0;
    // A positive value is an output rate in kHz: 51200 / 25600 = 2. A negative one is taken as a
    // reduction factor, as the end of this test shows.
    job.Definition.FixFs = 25.6f;
    Configure(channel, job);
    ASSERT_TRUE(channel.IsActive());
    EXPECT_FLOAT_EQ(channel.Ratio(), 2.0f);
    std::vector<float> tone(3 * kBlock);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::sin(2.0f * 3.14159265f * 1000.0f * static_cast<float>(i) / kRate);
    channel.ReportMode(true);
    // The same block is fed four times. It holds 4096 * 1000 / 51200 = 80 whole periods, so the
    // tone runs on without a jump at the joints. A fixed ratio needs no speed lists, hence the
    // null array.
    for (int b = 0; b < 4; ++b)
        Feed(channel, tone.data() + kBlock, nullptr);
    EXPECT_EQ(channel.Statistics().MaxKind, ResampNormal);
    ASSERT_GE(sent.size(), 1u);
    // Without speed the x axis is time: one output sample is 1/25600 s.
    EXPECT_FLOAT_EQ(sent[0].xDelta, 1.0f / 25600.0f);
    // 1 kHz at 25.6 kHz over 4096 samples: bin 160.
    EXPECT_GT(HannAmplitude(sent[0].samples, 160), 0.45);
    // Ten bins away is far outside the main lobe of the Hann window, so what is left there would
    // be distortion from the resampling.
    EXPECT_LT(HannAmplitude(sent[0].samples, 150), 0.01);
    // A reduction factor: -4 gives ratio 4, -0.5 ratio 1.
    job.Definition.FixFs = -4.0f;
    channel.SetJob(&job, true, 3);
    EXPECT_FLOAT_EQ(channel.Ratio(), 4.0f);
    // A factor below 1 would mean upsampling, and the ratio is held at 1.
    job.Definition.FixFs = -0.5f;
    channel.SetJob(&job, true, 3);
    EXPECT_FLOAT_EQ(channel.Ratio(), 1.0f);
}

TEST_F(ResampChannelTest, ModeReports) {
    seatest::ReportRecorder recorder;
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(4.0f);
    Configure(channel, job);
    channel.ReportMode(true);
    // Nothing was fed between start and end, which leads to the messages about missing output.
    channel.ReportMode(false);
    auto const texts = recorder.Reports();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].text.find(L"no output generated during mode"), std::wstring::npos);
    EXPECT_NE(texts[1].text.find(L"too slow during mode"), std::wstring::npos);
    // Beyond the maximum speed: only that message, though other intervals were too slow.
    channel.ReportMode(true);
    CDzPulsListArray array(1);
    // Half the block is at ratio 117.19, too slow, and half at 0.293, too fast. The too fast half
    // decides the message.
    FillList(array.Liste(0), {{2048, 120000.0f}, {2048, 300.0f}}, kBlock);
    PaddedBlock block;
    Feed(channel, block.Block(), &array);
    channel.ReportMode(false);
    // The recorder keeps earlier reports, so the second pair of calls adds the entries 2 and 3.
    auto const more = recorder.Reports();
    ASSERT_EQ(more.size(), 4u);
    EXPECT_NE(more[3].text.find(L"beyond max. upsampling speed in mode"), std::wstring::npos);
}

// A speed list that ends before the block does: the samples it covers are resampled, silently.
TEST_F(ResampChannelTest, AShortSpeedListResamplesWhatItCovers) {
    PaddedBlock block;
    for (unsigned i = 0; i < kBlock; ++i)
        block.Block()[i] = std::sin(0.01f * static_cast<float>(i));
    float const* channels[1] = {block.Block()};
    // Each call uses a channel of its own, so the second run starts with no samples left over from
    // the first.
    auto resample = [&](std::vector<std::pair<unsigned, float>> const& entries, unsigned covers) {
        CResampChannel channel(1, wire, 1, filter);
        SResampJobParams job = SyncJob(4.0f);
        Configure(channel, job);
        CDzPulsListArray array(1);
        FillList(array.Liste(0), entries, covers);
        channel.PrepareOutput();
        channel.ProcessInput(channels, &array);
        // The output is copied because the work buffer belongs to the channel, which ends with
        // this call.
        return std::vector<float>(channel.WorkBuffer(), channel.WorkBuffer() + channel.Available());
    };
    seatest::ReportRecorder recorder;
    std::vector<float> const whole = resample({{2048, 2048.0f}, {2048, 2048.0f}}, kBlock);
    // 2048 covered input samples are one revolution, which gives 1024 output samples instead of
    // 2048.
    std::vector<float> const half = resample({{2048, 2048.0f}}, kBlock / 2);
    ASSERT_EQ(whole.size(), 2048u);
    ASSERT_EQ(half.size(), 1024u);
    // The comparison is exact: ending the list early must not change the samples before its end,
    // not even through the filter at the edge.
    EXPECT_EQ(half, std::vector<float>(whole.begin(), whole.begin() + 1024)) << "the first revolution alike";
    EXPECT_TRUE(recorder.Reports().empty());
}

// Bad input leaves the block out with one message and no crash.
TEST_F(ResampChannelTest, BadInputGivesNoOutputAndOneMessage) {
    // A list longer than the block is refused as a whole, unlike the shorter one in the test
    // above, which is used as far as it goes.
    struct Case {
        char const* what;
        unsigned length;
        float rate;
        float sample;
        unsigned listCovers;
        wchar_t const* message;
    } const cases[] = {
        {"empty block", 0, kRate, 1.0f, 0, L"input block is empty"},
        {"sample rate 0", kBlock, 0.0f, 1.0f, kBlock, L"no sample rate"},
        {"NaN samples", kBlock, kRate, std::nanf(""), kBlock, L"not numbers"},
        {"list too long", kBlock, kRate, 1.0f, 2 * kBlock, L"speed list covers 8192 of 4096"},
    };
    for (Case const& c : cases) {
        // A new recorder for each case starts the count of messages at zero.
        seatest::ReportRecorder recorder;
        sent.clear();
        CResampChannel channel(1, wire, 1, filter);
        SResampJobParams job = SyncJob(4.0f);
        Configure(channel, job, c.length, c.rate);
        CDzPulsListArray array(1);
        FillList(array.Liste(0), {{c.listCovers, 1024.0f}}, c.listCovers);
        // The buffer has its full length in all the cases. The empty block is empty by its
        // description alone.
        PaddedBlock block(c.sample);
        // Three blocks with the same fault must still lead to a single warning.
        for (int b = 0; b < 3; ++b) {
            Feed(channel, block.Block(), &array);
            EXPECT_EQ(channel.Available(), 0u) << c.what;
        }
        EXPECT_TRUE(sent.empty()) << c.what;
        auto const warnings = recorder.Reports();
        size_t told = 0;
        for (auto const& report : warnings)
            told += report.style == PrWin::StyleWarning ? 1u : 0u;
        EXPECT_EQ(told, c.message != nullptr ? 1u : 0u) << c.what;
        // EXPECT_EQ lets the test run on after a failure, so the check for an empty vector keeps
        // warnings[0] from being read when nothing was reported.
        if (c.message != nullptr && !warnings.empty()) {
            EXPECT_NE(warnings[0].text.find(c.message), std::wstring::npos) << c.what;
        }
    }
    // Less than one revolution per block: inactive, one message however often it is configured.
    seatest::ReportRecorder recorder;
    CResampChannel channel(1, wire, 1, filter);
    SResampJobParams job = SyncJob(0.5f);
    CDescription const description = InputDescription(kBlock, kRate);
    channel.SetInputDescription(&description, true);
    channel.SetJob(&job, true, 3);
    // The same job set a second time must not repeat the warning.
    channel.SetJob(&job, true, 3);
    EXPECT_FALSE(channel.IsActive());
    size_t told = 0;
    for (auto const& report : recorder.Reports())
        told += report.style == PrWin::StyleWarning ? 1u : 0u;
    EXPECT_EQ(told, 1u);
    // No speed list: nothing, silently.
    sent.clear();
    CResampChannel listless(1, wire, 1, filter);
    SResampJobParams sync = SyncJob(4.0f);
    listless.SetInputDescription(&description, true);
    listless.SetJob(&sync, true, 3);
    PaddedBlock block;
    // A job that follows the speed gets no list at all and leaves the block out, whereas the
    // fixed-ratio job above runs with the same null array.
    Feed(listless, block.Block(), nullptr);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace varnocktest
