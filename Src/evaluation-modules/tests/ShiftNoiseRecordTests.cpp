// The shift-noise detector of parameter records and the shifting-noise module of whole steps in
// trees: maxima against scipy's lfilter, the time of the maximum, the meter's pace, the reports
// once per second of signal time and at the end of the step, the control output, the dialog's
// reset, and blocks and settings they refuse.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftNoiseDetector.h"
#include "evaluation-modules/ShiftingNoise.h"

#include "module-framework/CommandNames.h"

#include "Runcible/SystemControlState.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace shifttest;

// Builds one detector module in a tree and reads what it does from three places: the scalars that
// reach the sink, the module's dialog and its entry table. Shift marks the start or end of a gear
// change and can carry a block, Send adds further blocks, and Pump comes before the sink or the
// dialog is read.
class DetectorTest : public ShiftTree {
protected:
    std::string LakeName() const override { return "track.lake"; }
    // The constant is in seconds, while the dialog shows it in milliseconds: 0.01 here is 10
    // there. In the specification the two -1 places are mode and location, which the finished
    // shift fills in: a shift to gear 3 gives results with mode 3 and location 22.
    void BuildDetector(wchar_t const* constant = L"0.01", wchar_t const* source = L"41") {
        Build(L"CSchaltgerauschErfasser2",
              {{L"M-Quelle", source}, {L"M-Zeitkonstante", constant}, {L"M-Spezifikation", L"-1 5002 1 -1 5004 41"}});
    }
    // Valid only after BuildDetector, because the cast result is dereferenced without a check.
    CSchaltgerauschErfasser2& Detector() { return *dynamic_cast<CSchaltgerauschErfasser2*>(Module()); }
    // Joins the scalars of all received trains in order of arrival, so train borders are lost. A
    // test that looks at a second shift on its own has to clear the sink first.
    std::vector<CMeasuringResultScalar> Results() {
        std::vector<CMeasuringResultScalar> out;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            out.insert(out.end(), train.scalars.begin(), train.scalars.end());
        return out;
    }
};

// The position in this list is the channel in the interleaved samples: with three ids, sample i of
// sensor 42 stands at x[3 * i + 1]. Sensor 50 takes part in the signal but gets no result in these
// tests.
std::vector<int> const kIds = {41, 42, 50};

TEST_F(DetectorTest, MaximaAndTheirTimesFollowLfilter) {
    BuildDetector();
    unsigned const n = 100;
    float const delta = 0.001f;  // blocks of 0.1 s
    std::vector<float> all;
    std::vector<CTypedSignal<uint32_t>> blocks;
    for (unsigned b = 0; b < 4; ++b) {
        // The third block is five times as loud, which puts the maximum of each measured channel
        // there and makes its time predictable.
        std::vector<float> const x = Noise(n * 3, 10 + b, b == 2 ? 5.0f : 1.0f);
        all.insert(all.end(), x.begin(), x.end());
        blocks.push_back(Block(x, kIds, delta, 810));
    }
    // The bits above the gear choose parameters: the gear alone is the results' mode.
    Shift(true, 1, 0x183, &blocks[0]);
    for (unsigned b = 1; b < 4; ++b)
        Send(blocks[b]);
    // The block sent with the end of the shift is not part of the reference input in "all", which
    // holds just the four blocks before it.
    Shift(false, 1, 0x183, &blocks[0]);
    Pump();
    // The script gets the coefficient the module really uses, so this comparison tests the filter
    // alone; the coefficient has its own check below. It returns six values: three channel maxima,
    // then for each channel the number of the block holding the maximum, counted from 0.
    std::vector<float> const expected = RunReference(
        "track_reference.py", all, {"detector", "3", std::to_string(n), Arg(Detector().Coefficient()), "4"});
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_NEAR(Detector().Coefficient(), std::exp(-1.0 / 10.0), 1e-6) << "T / delta = 10 samples";
    std::vector<CMeasuringResultScalar> const results = Results();
    ASSERT_EQ(results.size(), 3u) << "the measured entries of gear 3 at location 22, in key order";
    struct Want {
        int sensor, parameter;
        size_t channel;
    } const wants[] = {{41, 5004, 0}, {41, 5101, 0}, {42, 5004, 1}};
    // Two results may share a channel: sensor 41 has entries for parameters 5004 and 5101, and
    // both must show the maximum of channel 0.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CClavis const key(results[i].clavis());
        EXPECT_EQ(key.Mode(), 3);
        EXPECT_EQ(key.Location(), 22) << "the first shifting location with an even id";
        EXPECT_EQ(key.Instrument(), 5002);
        EXPECT_EQ(key.Channel(), 1);
        EXPECT_EQ(key.Sensor(), wants[i].sensor);
        EXPECT_EQ(key.Parameter(), wants[i].parameter);
        float const want = expected[wants[i].channel];
        EXPECT_NEAR(results[i].value(), want, 1e-4f * want);
        EXPECT_EQ(results[i].set_point().idx2id(0), 60) << "the time signal";
        // The time is the start of the block that holds the maximum, not the instant of the
        // sample: block number 2 times 0.1 s gives 0.2 s.
        EXPECT_NEAR(results[i].set_point()[0], 0.1f * expected[3 + wants[i].channel], 1e-6f);
        EXPECT_NEAR(results[i].set_point()[0], 0.2f, 1e-6f) << "the maximum in the third block";
    }
    // The dialog follows the configured source, sensor 41, which is channel 0 of the reference.
    EXPECT_NEAR(Detector().Dialog().result, expected[0], 1e-4f * expected[0]);
    EXPECT_EQ(Detector().Dialog().timeText, CString(L" 0.20 s"));
}

TEST_F(DetectorTest, AnotherGearLeavesTheEntriesOfTheFirst) {
    BuildDetector();
    CTypedSignal<uint32_t> block = Block(Noise(300, 3, 1.0f), kIds, 0.001f, 811);
    Shift(true, 1, 3, &block);
    Shift(false, 1, 3);
    Pump();
    // A copy, not a reference, so the second shift cannot change the values compared against.
    auto const before = Detector().CurrentEntries();
    // Fifty times the first amplitude: if the shift to gear 2 touched an entry of gear 3, its
    // maximum would visibly jump.
    CTypedSignal<uint32_t> loud = Block(Noise(300, 4, 50.0f), kIds, 0.001f, 811);
    Shift(true, 3, 2, &loud);
    Shift(false, 3, 2);
    Pump();
    auto const after = Detector().CurrentEntries();
    // The first key part is the gear shifted to. With at(), an entry that vanished during the
    // second shift also fails the test, by an exception.
    for (auto const& [key, entry] : before)
        if (key.part[0] == 3) {
            EXPECT_EQ(after.at(key).maximum, entry.maximum);
            EXPECT_EQ(after.at(key).measured, entry.measured);
        }
    // Without this check the loop above would also pass if the second shift had measured nothing.
    EXPECT_TRUE(after.at(QIdx4(2, 22, 41, 5004)).measured);
}

// Blocks of 20 ms do not divide 50 ms evenly, so the meter is fed with the first block whose
// signal time reaches the limit. After block 1, blocks 2 and 3 add only 40 ms and block 4 makes 60
// ms, hence the texts 20 ms, 80 ms and 140 ms.
TEST_F(DetectorTest, TheMeterIsFedEveryFiftyMillisecondsOfSignal) {
    BuildDetector();
    unsigned const n = 20;  // 0.02 s per block
    std::vector<CString> texts;
    float elapsed = 0.0f;
    std::vector<CString> expected;
    for (unsigned b = 1; b <= 7; ++b) {
        CTypedSignal<uint32_t> block = Block(Noise(n * 3, b, 1.0f), kIds, 0.001f, 812);
        if (b == 1)
            Shift(true, 1, 3, &block);
        else
            Send(block);
        Pump();
        texts.push_back(Detector().Dialog().timeText);
        elapsed += static_cast<float>(n) * 0.001f;
        // Block 1 must take this branch, since the other one repeats expected.back() and needs an
        // element to be there. In between, the dialog has to keep its old text.
        if (b % 3 == 1)
            expected.emplace_back().Format(L"%d ms", static_cast<int>(1000.0f * elapsed));
        else
            expected.push_back(expected.back());
    }
    EXPECT_EQ(texts, expected) << "packets after blocks 1, 4 and 7";
    EXPECT_TRUE(Detector().Dialog().hasValue);
}

TEST_F(DetectorTest, BadBlocksAndSettingsAreRefusedWithOneMessage) {
    // Both settings are bad on purpose: a negative constant falls back to 0.1 s, and source 99 has
    // neither a channel in the blocks nor a result entry.
    BuildDetector(L"-3", L"99");
    EXPECT_EQ(Told(L"time constant -3 s refused"), 1u);
    EXPECT_FLOAT_EQ(Detector().TimeConstant(), 0.1f);
    std::vector<float> x = Noise(300, 5, 1.0f);
    // With three channels, indices 3 and 6 are samples 1 and 2 of sensor 41, so the bad values hit
    // a channel that yields results.
    x[3] = NAN;
    x[6] = INFINITY;
    CTypedSignal<uint32_t> block = Block(x, kIds, 0.001f, 813);
    Shift(true, 1, 3, &block);
    Send(block);
    // 200 samples per channel against 100 in the first block. It is sent twice to show that the
    // message about it comes once per shift.
    CTypedSignal<uint32_t> longer = Block(Noise(600, 6, 1.0f), kIds, 0.001f, 813);
    Send(longer);
    Send(longer);
    CTypedSignal<uint32_t> empty = Block({}, {41}, 0.001f, 813);
    Send(empty);
    Shift(false, 1, 3);
    Pump();
    EXPECT_EQ(Told(L"samples that are not finite left out"), 1u);
    EXPECT_EQ(Told(L"a block unlike the first of the shift"), 1u);
    EXPECT_EQ(Told(L"no result entry for gear 3, location 22, sensor 99 and parameter 5004"), 1u);
    std::vector<CMeasuringResultScalar> const results = Results();
    // The bad blocks cost no results: the three entries of gear 3 still arrive, with finite values
    // from the samples that could be used.
    EXPECT_EQ(results.size(), 3u);
    for (CMeasuringResultScalar const& result : results)
        EXPECT_TRUE(std::isfinite(result.value()));
    // A shift that starts with an empty block measures nothing.
    tree.Sink().Clear();
    // The first block of a shift sets up the filtering. When it is empty, the usable block sent
    // after it does not rescue the measurement.
    Shift(true, 1, 3, &empty);
    Send(block);
    Shift(false, 1, 3);
    Pump();
    EXPECT_EQ(Told(L"cannot be filtered"), 1u);
    EXPECT_TRUE(Results().empty());
}

// ---- the shifting-noise module ----

class EnvelopeTest : public ShiftTree {
protected:
    std::string LakeName() const override { return "track.lake"; }
    // The two numbers are the cut-offs, the low-pass first. The extra output "Control" is read in
    // the tests as Sink1, and the mode begun here, 11, is the one Signal writes into its keys.
    void BuildNoise(wchar_t const* cutOffs = L"200 20") {
        Build(L"CShiftingNoise", {{L"M-Parameter", cutOffs}}, true, {L"Control"});
        Command(L"BeginMode", 11);
    }
    CShiftingNoise& Module_() { return *dynamic_cast<CShiftingNoise*>(Module()); }
    // Makes a one-channel block with its start time at index 0 of the set point, under signal id
    // 60. The module's seconds are counted in this time, so a test has to advance it from block to
    // block by the block's length.
    CSignalieee32 Signal(std::vector<float> const& x, float time, int sensor = 41, unsigned id = 1500) {
        CSignalieee32 signal = MakeSignal(x, static_cast<unsigned>(x.size()), kDelta, CMeasuringUnit::muSecond);
        signal.clavis().Mode(11);
        signal.clavis().Instrument(1);
        signal.clavis().Channel(1);
        signal.clavis().Location(5);
        signal.clavis().Sensor(sensor);
        signal.set_point().def(0, 60);
        signal.set_point()[0] = time;
        signal.set_id(id);
        return signal;
    }
    void SendSignal(CSignalieee32& signal) {
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
    }
    // Keeps one inner list per train, unlike the flat list of the detector tests, so that size()
    // counts reports. Trains without scalars are left out because they would inflate that count.
    std::vector<std::vector<CMeasuringResultScalar>> Reports() {
        std::vector<std::vector<CMeasuringResultScalar>> out;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            if (!train.scalars.empty())
                out.push_back(train.scalars);
        return out;
    }

    static constexpr float kDelta = 0.001f;
};

TEST_F(EnvelopeTest, MaximaFollowLfilterAndAreReportedOncePerSecond) {
    BuildNoise();
    unsigned const n = 250;  // 0.25 s per block
    std::vector<float> all;
    std::vector<float> mean;
    std::vector<size_t> reportsAfter;
    // The amplitude grows from 1 to 13, so later blocks tend to bring new maxima and a report has
    // something new to tell.
    for (unsigned b = 0; b < 13; ++b) {
        std::vector<float> const x = Noise(n, 20 + b, 1.0f + static_cast<float>(b));
        all.insert(all.end(), x.begin(), x.end());
        CSignalieee32 signal = Signal(x, 0.25f * static_cast<float>(b));
        // The reference needs the mean magnitude of the very first block as the value its filters
        // start from; later blocks continue from the filter state.
        if (b == 0)
            mean.push_back(std::fabs(signal.MeanMagnitude()));
        SendSignal(signal);
        // Read without a Pump: the test relies on a report being in the sink as soon as the send
        // returns. The fifth block starts at 1.0 s, which makes the first full second.
        reportsAfter.push_back(Reports().size());
    }
    EXPECT_EQ(reportsAfter, (std::vector<size_t>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}))
        << "after the 5th block, then every 4th";
    // Each cut-off becomes a decay per sample: 200 gives exp(-0.2), about 0.819, and 20 gives
    // exp(-0.02), about 0.980.
    float const e1 = std::exp(-kDelta * 200.0f);
    float const e2 = std::exp(-kDelta * 20.0f);
    std::vector<float> const expected =
        RunReference("track_reference.py", all, {"envelope", Arg(e1), Arg(e2), Arg(mean[0]), std::to_string(n)});
    ASSERT_EQ(expected.size(), 13u);
    auto const reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    for (size_t r = 0; r < reports.size(); ++r) {
        ASSERT_EQ(reports[r].size(), 1u);
        // Report r is made after block 4 + 4 * r, counted from 0: blocks 4, 8 and 12. Its value is
        // the maximum since the start of the step, not of the last second, so the search always
        // begins at the first block.
        size_t const last = 4 + 4 * r;
        float const want = *std::max_element(expected.begin(), expected.begin() + static_cast<long>(last) + 1);
        EXPECT_NEAR(reports[r][0].value(), want, 2e-4f * std::fabs(want));
        CClavis const key(reports[r][0].clavis());
        EXPECT_EQ(key.Instrument(), 3000);
        EXPECT_EQ(key.Parameter(), 9300);
        EXPECT_EQ(reports[r][0].expire(), 2);
        EXPECT_EQ(reports[r][0].context(), 4u);
    }
    // The control output carries each block's differences.
    std::vector<ReceivedTrain> const control = tree.Sink(L"Sink1").Trains();
    ASSERT_EQ(control.size(), 13u);
    ASSERT_TRUE(control.back().signal.has_value());
    CSignalieee32 const& filtered = *control.back().signal;
    EXPECT_EQ(CClavis(filtered.clavis()).Instrument(), 3000);
    float const top = *std::max_element(filtered.begin(), filtered.begin() + n);
    // The reference holds one maximum per block, so its last value belongs to the last filtered
    // block alone.
    EXPECT_NEAR(top, expected.back(), 2e-4f * std::fabs(expected.back()));
    // The end of the evaluated step reports what got a signal, new maximum or not.
    tree.Sink().Clear();
    Command(L"EndMode");
    auto const final = Reports();
    ASSERT_EQ(final.size(), 1u);
    ASSERT_EQ(final[0].size(), 1u) << "sensor 42 got no signal";
    EXPECT_EQ(CClavis(final[0][0].clavis()).Sensor(), 41);
    EXPECT_EQ(Told(L"instrument parameter 9999 of instrument 3000 not defined"), 1u);
}

// By the formula used above, a cut-off of 0 gives the decay exp(0) = 1 for both filters. The
// output must then be exactly 0, without tolerance, whatever the signal does, and the sensor is
// still reported at the end because it got a signal.
TEST_F(EnvelopeTest, BothCutOffsZeroGiveZero) {
    BuildNoise(L"0 0");
    CSignalieee32 signal = Signal(Noise(100, 7, 3.0f), 0.0f);
    SendSignal(signal);
    tree.Sink().Clear();
    Command(L"EndMode");
    auto const reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0].value(), 0.0f);
    std::vector<ReceivedTrain> const control = tree.Sink(L"Sink1").Trains();
    ASSERT_FALSE(control.empty());
    CSignalieee32 const& filtered = *control.back().signal;
    for (unsigned i = 0; i < filtered.samples(); ++i)
        EXPECT_EQ(filtered.begin()[i], 0.0f);
}

// The plain difference of two identical low-passes would be 0 throughout, so equal cut-offs need a
// result of their own, whose sign tells whether the envelope rises or falls.
TEST_F(EnvelopeTest, EqualCutOffsRiseAndFall) {
    BuildNoise(L"50 50");
    std::vector<float> x(400, 0.0f);
    std::fill(x.begin() + 200, x.end(), 1.0f);
    CSignalieee32 signal = Signal(x, 0.0f);
    SendSignal(signal);
    std::vector<float> rest(400, 0.0f);
    // All zeros, so a negative output can come only from the filter state the first block left
    // behind. At cut-off 50 the 400 samples last 20 time constants, so the value may be tiny and
    // just its sign is checked.
    CSignalieee32 quiet = Signal(rest, 0.4f);
    SendSignal(quiet);
    std::vector<ReceivedTrain> const control = tree.Sink(L"Sink1").Trains();
    ASSERT_EQ(control.size(), 2u);
    EXPECT_GT(control[0].signal->begin()[399], 0.0f) << "rising";
    EXPECT_LT(control[1].signal->begin()[399], 0.0f) << "falling";
}

TEST_F(EnvelopeTest, TheDialogsOkStartsTheEntriesOver) {
    BuildNoise();
    EXPECT_EQ(Module_().CutOffs(), std::make_pair(200u, 20u));
    CSignalieee32 loud = Signal(Noise(250, 8, 100.0f), 0.0f);
    SendSignal(loud);
    Module_().Dialog().Show();
    EXPECT_TRUE(Module_().Dialog().Open());
    EXPECT_EQ(Module_().Dialog().Lowpass(), 200u);
    // Ok takes effect at once, in the middle of the step, and not at the next BeginMode.
    Module_().Dialog().Ok(100, 10);
    EXPECT_FALSE(Module_().Dialog().Open());
    EXPECT_EQ(Module_().CutOffs(), std::make_pair(100u, 10u));
    CSignalieee32 soft = Signal(Noise(250, 9, 0.01f), 0.25f);
    SendSignal(soft);
    tree.Sink().Clear();
    Command(L"EndMode");
    auto const reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // A maximum kept from the block of amplitude 100 would lie far above this bound, while noise
    // of amplitude 0.01 stays well below it.
    EXPECT_LT(reports[0][0].value(), 0.05f) << "the loud block is forgotten";
}

TEST_F(EnvelopeTest, BadBlocksAreReportedAndNeverWrittenPast) {
    BuildNoise();
    std::vector<float> x = Noise(100, 10, 1.0f);
    x[5] = NAN;
    x[9] = -INFINITY;
    CSignalieee32 signal = Signal(x, 0.0f);
    SendSignal(signal);
    CSignalieee32 longer = Signal(Noise(300, 11, 1.0f), 0.1f);
    SendSignal(longer);
    CSignalieee32 shorter = Signal(Noise(50, 12, 1.0f), 0.4f);
    SendSignal(shorter);
    CSignalieee32 empty = Signal({}, 0.5f);
    SendSignal(empty);
    EXPECT_EQ(Told(L"samples that are not finite left out of the envelopes"), 1u);
    // Two changes of length, 100 to 300 and 300 to 50 samples, give two messages; the empty block
    // adds none.
    EXPECT_EQ(Told(L"the filtered signal follows it"), 2u);
    std::vector<ReceivedTrain> const control = tree.Sink(L"Sink1").Trains();
    ASSERT_EQ(control.size(), 3u) << "the empty block is not filtered";
    EXPECT_EQ(control[1].signal->samples(), 300u);
    EXPECT_EQ(control[2].signal->samples(), 50u);
    tree.Sink().Clear();
    Command(L"EndMode");
    auto const reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(std::isfinite(reports[0][0].value()));
}

}  // namespace

namespace {

TEST_F(DetectorTest, TheDialogsSettingsReachTheNextShift) {
    BuildDetector();
    CSchaltgerauschErfasser2Dlg& dialog = Detector().Dialog();
    EXPECT_FLOAT_EQ(dialog.milliseconds, 10.0f);
    EXPECT_EQ(dialog.key.Sensor(), 41);
    CClavis key = dialog.key;
    key.Sensor(42);
    // Ok closes the dialog and leaves the settings waiting; the next shift start takes them over.
    // The 20 ms are 20 samples of 1 ms, hence the coefficient exp(-1 / 20).
    dialog.Ok(42, 20.0f, key);
    EXPECT_FALSE(dialog.open);
    CTypedSignal<uint32_t> block = Block(Noise(300, 1, 1.0f), kIds, 0.001f, 814);
    Shift(true, 1, 3, &block);
    EXPECT_NEAR(Detector().Coefficient(), std::exp(-1.0 / 20.0), 1e-6);
    EXPECT_FLOAT_EQ(Detector().TimeConstant(), 0.02f);
    EXPECT_EQ(Detector().ResultKey().Sensor(), 42);
    // Applied while a shift is running. The refusal is looked for after the next start, and the
    // last good constant, 0.02 s, has to survive it.
    dialog.Apply(42, NAN, key);
    Shift(false, 1, 3);
    Shift(true, 1, 3, &block);
    EXPECT_EQ(Told(L"time constant nan ms refused"), 1u);
    EXPECT_FLOAT_EQ(Detector().TimeConstant(), 0.02f);
    Shift(false, 1, 3);
    Shift(true, 1, 3, &block);
    // The third start must not try the refused value again, or the message would come a second
    // time.
    EXPECT_EQ(Told(L"ms refused"), 1u) << "once";
}

TEST_F(DetectorTest, AppliedSettingsOutliveAReopeningAndAnInsertBeforeTheNextShift) {
    BuildDetector();
    CSchaltgerauschErfasser2Dlg& dialog = Detector().Dialog();
    CClavis key = dialog.key;
    key.Sensor(42);
    dialog.Ok(42, 30.0f, key);
    // Opening the dialog normally loads the module's values into it. Here that would overwrite the
    // 30 ms that no shift has taken yet, and so would the insert command after it.
    Detector().OnPopupDialog();
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    EXPECT_FLOAT_EQ(dialog.CurrentSettings().milliseconds, 30.0f);
    EXPECT_EQ(dialog.CurrentSettings().source, 42);
    CTypedSignal<uint32_t> block = Block(Noise(300, 1, 1.0f), kIds, 0.001f, 815);
    Shift(true, 1, 3, &block);
    EXPECT_FLOAT_EQ(Detector().TimeConstant(), 0.03f);
    EXPECT_EQ(Detector().ResultKey().Sensor(), 42);
    Shift(false, 1, 3);
    // Taken: the module's values reach the dialog again.
    Detector().OnPopupDialog();
    EXPECT_FLOAT_EQ(dialog.CurrentSettings().milliseconds, 30.0f);
    // The key now comes from the module, whose mode was set by the shift to gear 3.
    EXPECT_EQ(dialog.CurrentSettings().key.Mode(), 3);
}

}  // namespace
