// The shift-force recorder in a tree: block means against numpy over trains whose blocks span
// two trains, the key of the recording, the end at EGW and at the time limit, and the settings
// it refuses.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftForceRecorder.h"

#include <cmath>
#include <random>

namespace {

using namespace shifttest;

// Channels in the stream: an unused one first, then the force before the position.
std::vector<int> const kRecorderIds = {99, 32, 31, 34, 33};
// Sets the block length: a time resolution of 0.01 s over 0.0004 s is 25 samples for each recorded
// point.
float const kRecorderPeriod = 0.0004f;

// Random values that differ in every channel, so that a block cut one sample off or a channel
// taken for another shows in the means.
std::vector<float> Samples(unsigned n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-20.0f, 20.0f);
    std::vector<float> x(n * kRecorderIds.size());
    for (float& v : x)
        v = value(random);
    return x;
}

class RecorderTest : public ShiftTree {
protected:
    // The recording line gives the time resolution and the time limit in seconds; the default 0.01
    // and 10 make a capacity of 1000 points. Source 40, the speed, is not among kRecorderIds: its
    // absence is tolerated and recorded as 0, whereas a missing force refuses the recording.
    void BuildRecorder(wchar_t const* recording = L"0.01 10", wchar_t const* sources = L"31 32 40 33 34") {
        Build(L"CSchaltkraftErfasser",
              {{L"M-Quellen", sources}, {L"M-Erfassung", recording}, {L"M-Spezifikation", L"100 5000"}});
    }
    CSchaltkraftErfasser& Recorder() { return *dynamic_cast<CSchaltkraftErfasser*>(Module()); }
    // Sends n samples of every stream channel; keeps them in all.
    void SendSamples(unsigned n, unsigned seed, std::vector<float>& all) {
        std::vector<float> const x = Samples(n, seed);
        all.insert(all.end(), x.begin(), x.end());
        CTypedSignal<uint32_t> block = Block(x, kRecorderIds, kRecorderPeriod);
        Send(block);
    }
    // The sink also receives the forwarded shift trains, which carry a key but no recording; only
    // trains with a signal count here. The result is a snapshot, so it has to be fetched again
    // after each further step.
    std::vector<ReceivedTrain> Recordings() {
        std::vector<ReceivedTrain> out;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            if (train.signal)
                out.push_back(train);
        return out;
    }
};

TEST_F(RecorderTest, BlockMeansFollowNumpyAcrossTrainsAndTheKeyCarriesBothGears) {
    BuildRecorder();
    Shift(true, 3, 4);
    std::vector<float> all;
    // 37 samples a train: most blocks of 25 begin in one train and end in the next.
    for (unsigned t = 0; t < 9; ++t) {
        std::vector<float> const x = Samples(37, t + 1);
        all.insert(all.end(), x.begin(), x.end());
        CTypedSignal<uint32_t> block = Block(x, kRecorderIds, kRecorderPeriod);
        Send(block);
    }
    EXPECT_TRUE(Recordings().empty()) << "nothing before EGW";
    // This is the EGW that ends the recording and sends it. The 8 samples left after 13 full
    // blocks (333 - 325) make no point.
    Shift(false, 3, 4);
    auto const recordings = Recordings();
    ASSERT_EQ(recordings.size(), 1u);
    CSignalieee32 const& out = *recordings[0].signal;
    // After the mode come 5 stream channels, 25 samples a block and 1000 points of capacity. 2, 1,
    // 4 and 3 are the places of ids 31, 32, 33 and 34 in kRecorderIds, so the list has to change
    // along with that order.
    std::vector<float> const expected =
        RunReference("shift_reference.py", all, {"recorder", "5", "25", "1000", "2", "1", "4", "3"});
    unsigned const points = static_cast<unsigned>(expected.size() / 4);
    ASSERT_EQ(points, 13u) << "333 samples make 13 blocks of 25";
    ASSERT_EQ(out.description().X(0).size(), static_cast<int>(points));
    EXPECT_FLOAT_EQ(out.description().X(0).delta(), 0.01f);
    ASSERT_EQ(out.description().YDims(), 5u);
    for (unsigned p = 0; p < points; ++p) {
        // The recording has 5 values a point, the reference 4, as it leaves out the speed; hence
        // the two different strides.
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_NEAR(out.begin()[p * 5 + c], expected[p * 4 + c], 1e-4f) << "point " << p << " channel " << c;
        EXPECT_EQ(out.begin()[p * 5 + 4], 0.0f) << "no speed list: speed 0";
    }
    std::vector<int> const channelIds = {31, 32, 33, 34, 40};
    for (unsigned c = 0; c < 5; ++c)
        EXPECT_EQ(out.description().Y(c).AppSigId(), channelIds[c]);
    CClavis const key(out.clavis());
    EXPECT_EQ(key.Channel(), 3) << "gear left";
    EXPECT_EQ(key.Location(), 4) << "gear entered";
    EXPECT_EQ(key.Mode(), 100);
    EXPECT_EQ(key.Instrument(), 5000);
    EXPECT_EQ(key.Sensor(), 31);
    // The progress is read only after pumping.
    Pump();
    EXPECT_EQ(Recorder().LastProgress().points, 13);
    EXPECT_EQ(Recorder().LastProgress().state, 1);
    size_t keys = 0;
    for (ReceivedTrain const& train : tree.Sink().Trains())
        keys += train.hasKey ? 1 : 0;
    EXPECT_GE(keys, 2u) << "the shift trains are forwarded";
}

// Saving the configuration during a recording does not start it again: the points before the
// save stay in the recording.
TEST_F(RecorderTest, ASettingsSaveDuringARecordingKeepsItsPoints) {
    BuildRecorder();
    Shift(true, 3, 4);
    std::vector<float> all;
    SendSamples(50, 20, all);
    SendSamples(50, 21, all);
    // Falls on a block boundary, 100 samples or 4 points into the recording. A restart here would
    // leave only the 4 points that follow.
    Recorder().Lookup(lookup::write);
    SendSamples(50, 22, all);
    SendSamples(50, 23, all);
    Shift(false, 3, 4);
    std::vector<float> const expected =
        RunReference("shift_reference.py", all, {"recorder", "5", "25", "1000", "2", "1", "4", "3"});
    ASSERT_EQ(expected.size(), 8u * 4u);
    std::vector<ReceivedTrain> const kept = Recordings();
    ASSERT_EQ(kept.size(), 1u);
    CSignalieee32 const& recorded = *kept[0].signal;
    ASSERT_EQ(recorded.description().X(0).size(), 8) << "200 samples, 8 points, 4 of them before the save";
    for (unsigned p = 0; p < 8; ++p)
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_NEAR(recorded.begin()[p * 5 + c], expected[p * 4 + c], 1e-4f) << p << " " << c;
}

TEST_F(RecorderTest, TwentyFiveSamplesAPointAndAThousandPointsFromTheDefaults) {
    BuildRecorder();
    Shift(true, 1, 2);
    std::vector<float> const x = Samples(60, 5);
    CTypedSignal<uint32_t> block = Block(x, kRecorderIds, kRecorderPeriod);
    Send(block);
    Shift(false, 1, 2);
    auto const recordings = Recordings();
    ASSERT_EQ(recordings.size(), 1u);
    EXPECT_EQ(recordings[0].signal->description().X(0).size(), 2) << "60 samples make two blocks of 25";
    // 1000 points of 5 channels. The output is sized for the time limit, not for the 2 points that
    // were recorded.
    EXPECT_EQ(Recorder().OutputSignal().samples(), 5000u) << "capacity 1000 points";
}

TEST_F(RecorderTest, TheTimeLimitEndsTheRecordingAtTheNextTrainWithTwoMessages) {
    // 0.1 s at 0.01 s a point is a capacity of 10 points, or 250 samples.
    BuildRecorder(L"0.01 0.1");
    Shift(true, 1, 2);
    // 50 samples more than fit, all in one train: the surplus must neither be written nor end the
    // recording by itself.
    std::vector<float> const x = Samples(300, 7);
    CTypedSignal<uint32_t> block = Block(x, kRecorderIds, kRecorderPeriod);
    Send(block);
    EXPECT_TRUE(Recordings().empty()) << "the full capacity ends the recording only at the next train";
    EXPECT_EQ(Told(L"max. measurement time"), 0u);
    // The same block again, only to bring on the end. The recording still has 10 points, so none
    // of these samples enters it.
    Send(block);
    auto const recordings = Recordings();
    ASSERT_EQ(recordings.size(), 1u);
    EXPECT_EQ(recordings[0].signal->description().X(0).size(), 10);
    auto const told = reports.Containing(L"max. measurement time  0.1s exceeded!");
    // Fatal, because both entries are indexed next. The same text is reported once in each of two
    // categories.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].category, PrWin::CatCommunication);
    EXPECT_EQ(told[1].category, PrWin::CatInternal);
    std::vector<float> const expected =
        RunReference("shift_reference.py", x, {"recorder", "5", "25", "10", "2", "1", "4", "3"});
    ASSERT_EQ(expected.size(), 40u);
    for (unsigned p = 0; p < 10; ++p)
        EXPECT_NEAR(recordings[0].signal->begin()[p * 5], expected[p * 4], 1e-4f);
    Shift(false, 1, 2);
    EXPECT_EQ(Recordings().size(), 1u) << "EGW after the end sends nothing more";
}

TEST_F(RecorderTest, RefusedSettingsAndSourcesGiveOneMessageAndNoRecording) {
    struct Case {
        wchar_t const* recording;
        wchar_t const* sources;
        wchar_t const* told;  // null: no message
    } const cases[] = {
        {L"0 10", L"31 32 40 33 34", L"time resolution 0 s does not fit"},
        {L"0.0001 10", L"31 32 40 33 34", L"time resolution 0.0001 s does not fit"},
        {L"nan 10", L"31 32 40 33 34", L"does not fit the input period"},
        {L"0.01 1e9", L"31 32 40 33 34", L"gives no usable capacity"},
        {L"0.01 0", L"31 32 40 33 34", L"gives no usable capacity"},
        {L"0.01 10", L"31 77 40 33 34", nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.recording)) + " / " + platform::ToUtf8(CString(c.sources)));
        BuildRecorder(c.recording, c.sources);
        size_t const before = Messages().size();
        size_t const toldBefore = c.told != nullptr ? Told(c.told) : 0;
        Shift(true, 1, 2);
        CTypedSignal<uint32_t> block = Block(Samples(100, 3), kRecorderIds, kRecorderPeriod);
        Send(block);
        // A second block shows that the refusal is told once for the recording and not again for
        // each block.
        Send(block);
        Shift(false, 1, 2);
        EXPECT_TRUE(Recordings().empty());
        EXPECT_EQ(Messages().size() - before, c.told != nullptr ? 1u : 0u);
        if (c.told != nullptr) {
            EXPECT_EQ(Told(c.told) - toldBefore, 1u);
        }
        Pump();
        // The final state is reached even though nothing was recorded.
        EXPECT_EQ(Recorder().LastProgress().state, 1);
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(RecorderTest, ABlockWhoseSamplesDoNotFillItsChannelsIsSkipped) {
    BuildRecorder();
    Shift(true, 1, 2);
    CTypedSignal<uint32_t> block = Block(Samples(50, 2), kRecorderIds, kRecorderPeriod);
    // The description now claims 400 samples while the array still holds 50; a recorder that
    // trusted it would read past the end.
    block.description().X(0).size(400);
    Send(block);
    EXPECT_EQ(Told(L"do not fill its channels"), 1u);
    CTypedSignal<uint32_t> good = Block(Samples(50, 2), kRecorderIds, kRecorderPeriod, 701);
    Send(good);
    Shift(false, 1, 2);
    auto const recordings = Recordings();
    ASSERT_EQ(recordings.size(), 1u);
    // 50 samples of the good block make exactly these 2 points, so the skipped block added nothing
    // and did not end the recording.
    EXPECT_EQ(recordings[0].signal->description().X(0).size(), 2);
}

}  // namespace
