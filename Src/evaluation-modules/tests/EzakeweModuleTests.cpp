// The single-value module in a tree with a scripted source over the fixture lake: final and track
// values against the numpy model of the accumulation, decibels, the trains on its two outputs,
// bad blocks and its settings.

#include "OstrelTestSupport.h"

#include "Bellcove/ResourceList.h"

#include <cmath>
#include <random>

namespace {

using namespace ostreltest;

// Seeded noise blocks are sent through the module, and the values it sends out are compared with a
// Python script that accumulates the same samples. Final values leave through Sink1 when the
// measurement stops, values of trigger windows through Sink2 when a trigger leaves. Measure drives
// a whole measurement and returns its samples, which Model hands to the script; the results are
// matched by parameter number, 300 to 303 for final values and 304 and 305 for windows. The other
// tests send blocks, triggers and keys one by one to check the makeup of the trains, bad input and
// the settings.
uint32_t const kScalar = static_cast<uint32_t>(MarshalingYard::ID<CMeasuringResultScalar>::id());
uint32_t const kKey = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
// The script gets this number to cut the joined samples into blocks again, so it has to equal the
// length that Noise produces.
unsigned const kBlock = 256;

// Engine and distribution are created at each call, so the same amplitude and seed give the same
// block. The trigger test relies on that when it calls Noise a second time for its expected
// values.
std::vector<float> Noise(float amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> x(kBlock);
    for (float& v : x)
        v = amplitude * noise(random);
    return x;
}

class EzakeweModuleTest : public EzakeweTree {
protected:
    // Sends blocks of the given amplitudes inside one measurement; returns all their samples.
    std::vector<float> Measure(std::vector<float> const& amplitudes) {
        Command(L"StartAcousticMeasurement");
        std::vector<float> all;
        unsigned seed = 1;
        for (float a : amplitudes) {
            // A new seed per block keeps the blocks from being scaled copies of one another, whose
            // crest factor and kurtosis would all be equal.
            std::vector<float> const x = Noise(a, seed++);
            all.insert(all.end(), x.begin(), x.end());
            CSignalieee32 signal = Block(x);
            Send(signal);
        }
        // Cleared right before the stop, so that Sink1 afterwards holds just what the stop sets
        // off.
        tree.Sink(L"Sink1").Clear();
        Command(L"StopAcousticMeasurement");
        return all;
    }
    // The calls below show the codes. Kind 0 to 3 is RMS, peak, crest factor and kurtosis.
    // Aggregation 1 takes the block value, 3 the maximum, 4 the arithmetic and 5 the exponential
    // mean over n. Selection 1 keeps the last value, 2 the minimum, 3 the maximum.
    float Model(std::vector<float> const& all, int kind, int aggregation, int selection, unsigned n,
                char const* reference = nullptr) {
        std::vector<std::string> arguments = {std::to_string(kBlock),    "accumulate",
                                              std::to_string(kind),      std::to_string(aggregation),
                                              std::to_string(selection), std::to_string(n)};
        if (reference != nullptr)
            arguments.push_back(reference);
        std::vector<float> const out = RunReference("ezakewe_reference.py", all, arguments);
        // NAN lets a script without output fail the comparison, since no difference to NaN lies
        // within a tolerance.
        return out.empty() ? NAN : out[0];
    }
};

void ExpectNear(float got, float expected, char const* what) {
    // Relative for large values and absolute near zero: 0.0001 around 0, but 0.0101 around 100.
    EXPECT_NEAR(got, expected, 1e-4f * (1.0f + std::fabs(expected))) << what;
}

TEST_F(EzakeweModuleTest, FinalValuesFollowTheModelAndLeaveBeforeTheStateTrain) {
    Build();
    EXPECT_EQ(CEzakewePool::Object().Size(), 7u) << "unsupported and unknown parameters make no instance";
    // Peak maximum of an exponential mean of 10: the first ten blocks the mean itself, then only
    // rising; the 13th block lifts it.
    std::vector<float> const amplitudes = {5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f, 0.5f, 9, 0.2f};
    std::vector<float> const all = Measure(amplitudes);
    auto const trains = tree.Sink(L"Sink1").Trains();
    // The order matters: a receiver that acts on the state change must already have the final
    // values of the measurement that it ends.
    ASSERT_EQ(trains.size(), 2u);
    EXPECT_EQ(trains[0].ids, std::vector<uint32_t>(4, kScalar)) << "the final values first";
    EXPECT_EQ(trains[1].ids, std::vector<uint32_t>{kKey}) << "then the train of the state change";
    std::map<int, float> const values = Values(trains);
    ASSERT_EQ(values.size(), 4u);
    ExpectNear(values.at(300), Model(all, 0, 1, 1, 0), "RMS, last value");
    ExpectNear(values.at(301), Model(all, 1, 5, 3, 10), "peak, maximum over a mean of 10");
    ExpectNear(values.at(302), Model(all, 2, 1, 2, 0), "crest factor, minimum");
    ExpectNear(values.at(303), Model(all, 3, 4, 1, 10000), "kurtosis, arithmetic mean");
    for (CMeasuringResultScalar const& value : trains[0].scalars) {
        CClavis const key(value.clavis());
        EXPECT_EQ(key.Mode(), 3);
        EXPECT_EQ(key.Sensor(), 21);
    }
    // Only rising from the 11th value: the model and the values without the rule differ.
    EXPECT_GT(Model(all, 1, 5, 3, 10), Model(all, 1, 5, 1, 10) + 0.1f);
}

TEST_F(EzakeweModuleTest, DecibelValuesAgainstTheSensorsReferenceAndTheFloor) {
    Build({L"1003 0 0 0 1"});
    std::vector<float> const all = Measure({1, 2, 3});
    // The last block has an RMS near 3, so about 20 * log10(3 / 1e-6) = 129.5 dB are expected.
    ExpectNear(Values(tree.Sink(L"Sink1").Trains()).at(300), Model(all, 0, 1, 1, 0, "1e-6"), "RMS in dB re 1e-6");
    // The sensor's reference is changed between two trees, so that the second Build starts from
    // the new value.
    tree.Destroy();

    params.AppSignalProperty().find(QIdx1(21))->second.DbReference = 0.0f;
    Build({L"1003 0 0 0 1"});
    Measure({1, 2});
    // The floor does not depend on the samples, so the comparison is exact and needs no model.
    EXPECT_EQ(Values(tree.Sink(L"Sink1").Trains()).at(300), -144.0f) << "reference 0 gives the floor";
}

TEST_F(EzakeweModuleTest, TrackValuesOfTriggerWindows) {
    Build();
    Command(L"StartAcousticMeasurement");
    // Whatever the start command sent is removed, so that the one train expected below is the one
    // of the "leave".
    tree.Sink(L"Sink2").Clear();
    CSignalieee32 first = Block(Noise(9, 1));
    Send(first, {CTriggerInfo(1, CTriggerInfo::state::start, 0)});
    // "enter" restarts the window after the block of its train: the trigger's first dimension
    // asks for it.
    CSignalieee32 second = Block(Noise(2, 2));
    Send(second, {CTriggerInfo(1, CTriggerInfo::state::enter, 0)});
    CSignalieee32 third = Block(Noise(1, 3));
    // The cell given with the "leave" has to come back in the results, which the loop at the end
    // checks.
    Send(third, {CTriggerInfo(1, CTriggerInfo::state::leave, 0x00030002)});
    auto const trains = tree.Sink(L"Sink2").Trains();
    ASSERT_EQ(trains.size(), 1u);
    std::map<int, float> const values = Values(trains);
    // Rebuilds the block of the "enter" train and joins the last one to it. This is the window as
    // it would be if that block counted, with amplitude 2 against 1, so its peak is clearly
    // higher.
    std::vector<float> window = Noise(2, 2);
    std::vector<float> const last = Noise(1, 3);
    window.insert(window.end(), last.begin(), last.end());
    ExpectNear(values.at(304), Model(last, 0, 1, 1, 0), "RMS of the window, last value");
    ExpectNear(values.at(305), Model(last, 1, 3, 1, 0), "peak of the window, maximum since enter");
    EXPECT_LT(values.at(305), Model(window, 1, 3, 1, 0) - 0.5f) << "the block before enter is not in the window";
    for (CMeasuringResultScalar const& value : trains[0].scalars) {
        EXPECT_EQ(value.trigger(), 1);
        EXPECT_EQ(value.cell(), 0x00030002);
    }
}

TEST_F(EzakeweModuleTest, OnlyTheSecondTriggersValuesLeaveAndTheKeyTravelsAlone) {
    Build();
    Command(L"StartAcousticMeasurement");
    CSignalieee32 block = Block(Noise(1, 1));
    // Opens the window of trigger 1, so that its first "leave" below has blocks to report.
    Send(block, {CTriggerInfo(1, CTriggerInfo::state::start, 0)});
    tree.Sink(L"Sink2").Clear();
    // Trigger 9 is not the quantities'; the second "leave" of trigger 1 finds an empty window.
    CSignalieee32 next = Block(Noise(1, 2));
    Send(next, {CTriggerInfo(9, CTriggerInfo::state::leave, 0), CTriggerInfo(1, CTriggerInfo::state::leave, 0),
                CTriggerInfo(1, CTriggerInfo::state::leave, 0)});
    auto trains = tree.Sink(L"Sink2").Trains();
    ASSERT_EQ(trains.size(), 1u);
    // Two values, one for each window quantity. The foreign trigger and the repeated "leave" add
    // neither values nor trains of their own.
    EXPECT_EQ(trains[0].ids, std::vector<uint32_t>(2, kScalar)) << "only that trigger's values";

    // A key with a signal and no trigger, and a key whose first trigger yields nothing.
    tree.Sink(L"Sink2").Clear();
    // The key is sent twice below, once without a trigger and once with one that has no values.
    // Both times it must go out alone, since the state change would otherwise not reach the
    // modules behind this output.
    CThreadSynch::Key key = states->Command(L"StartAcousticMeasurement");
    CSignalieee32 third = Block(Noise(1, 3));
    Send(third, {}, &key);
    CSignalieee32 fourth = Block(Noise(1, 4));
    Send(fourth, {CTriggerInfo(9, CTriggerInfo::state::leave, 0)}, &key);
    trains = tree.Sink(L"Sink2").Trains();
    ASSERT_EQ(trains.size(), 2u);
    for (ReceivedTrain const& train : trains)
        EXPECT_EQ(train.ids, std::vector<uint32_t>{kKey});
}

TEST_F(EzakeweModuleTest, TrainsWithoutSignalOrOfTwoChannels) {
    Build();
    tree.Sink(L"Sink1").Clear();
    tree.Sink(L"Sink2").Clear();
    // Neither a signal nor a key: there is nothing to pass on, so even an empty train must not
    // appear.
    tree.Source().Send(CTrain());
    EXPECT_EQ(tree.Sink(L"Sink1").Count() + tree.Sink(L"Sink2").Count(), 0u) << "no signal, no key: nothing";

    CSignalieee32 one = Block(Noise(1, 1));
    CDescription description = one.description();
    // The description is changed first and the array reshaped afterwards, so that the storage fits
    // two channels.
    description.YDims(2);
    CSignalieee32 two(description);
    two.reshape_array();
    // With the identity of a known quantity, the number of channels is the one thing that can keep
    // the signal from being evaluated.
    two.clavis() = one.clavis();
    CThreadSynch::Key key = states->Command(L"StartAcousticMeasurement");
    Send(two, {}, &key);
    auto const triggered = tree.Sink(L"Sink2").Trains();
    ASSERT_EQ(triggered.size(), 1u);
    EXPECT_TRUE(triggered[0].signal.has_value()) << "forwarded unchanged";
    auto const finals = tree.Sink(L"Sink1").Trains();
    ASSERT_EQ(finals.size(), 1u) << "no completed value: only the incoming train";
    EXPECT_TRUE(finals[0].hasKey);
}

TEST_F(EzakeweModuleTest, UnconnectedFinalOutputCollectsNothing) {
    // The second argument leaves the final output unconnected. Stop and renewed start would
    // otherwise each put trains into Sink1.
    Build({}, false);
    Measure({1, 2});
    Command(L"StartAcousticMeasurement");
    EXPECT_EQ(tree.Sink(L"Sink1").Count(), 0u);
}

TEST_F(EzakeweModuleTest, BadBlocksAreNotTakenAndReportedOnce) {
    Build();
    Command(L"StartAcousticMeasurement");
    std::vector<float> nan = Noise(1, 1);
    nan[10] = NAN;
    std::vector<float> inf = Noise(1, 2);
    inf[3] = INFINITY;
    // NaN, infinity and an empty block go to the same quantities, and together they may produce a
    // single report.
    for (std::vector<float> const& x : {nan, inf, std::vector<float>{}}) {
        CSignalieee32 signal = Block(x);
        Send(signal);
    }
    EXPECT_EQ(reports.Containing(L"not finite numbers is not taken\n").size(), 1u);
    std::vector<float> good = Noise(3, 3);
    // At amplitude 3 the noise stays well below 20, so this sample is the block's peak.
    good[5] = 20.0f;
    CSignalieee32 signal = Block(good);
    Send(signal);
    // The same identity with another shape.
    std::vector<float> const shorter(good.begin(), good.begin() + 100);
    CSignalieee32 other = Block(shorter);
    Send(other);
    tree.Sink(L"Sink1").Clear();
    Command(L"StopAcousticMeasurement");
    std::map<int, float> const values = Values(tree.Sink(L"Sink1").Trains());
    ASSERT_EQ(values.count(301), 1u);
    EXPECT_TRUE(std::isfinite(values.at(301)));
    // Parameter 301 is a mean over 10. If the mean had begun at 0 or with one of the bad blocks,
    // the result would differ from exactly 20.
    EXPECT_FLOAT_EQ(values.at(301), 20.0f) << "the first taken value starts the mean";
}

TEST_F(EzakeweModuleTest, SettingsLinesOfGarbageAreReportedAndTheRestKept) {
    // In order: a valid item, the same key with another index, text, too few numbers, and a key
    // without an index. Two items survive.
    for (wchar_t const* line : {L"1003 1 5 21 0", L"1003 1 5 21 7", L"x y", L"1004 1", L"1002 1 5 21"})
        CSeaBase::ApplicationSea()->AddListLine(L"Ez-ViewItems", line);
    Build({L"1003 0 0 0 1", L"4711 0 0 0 1", L"garbage"}, true, false);
    auto const items = Module().Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at(QIdx4(1003, 1, 5, 21)).index, 0) << "the first line of a key wins";
    EXPECT_EQ(items.at(QIdx4(1002, 1, 5, 21)).index, -1) << "four values: index -1";
    // Each reading of the settings reports each bad line once.
    size_t const reads = reports
                             .Containing(L"Error converting parameter sea to parameter tables: 'no number' for "
                                         L"substring 'x y'")
                             .size();
    EXPECT_GE(reads, 1u);
    // Both bad lines must be reported equally often. The number of readings is not fixed, so it is
    // taken from the 'x y' report, and the total has to be twice that.
    EXPECT_EQ(reports.Containing(L"Error converting parameter sea to parameter tables: ").size(), 2 * reads);

    Module().Lookup(lookup::write);
    // Still the three lines given to Build, garbage included. Writing this early would replace the
    // stored settings before the module has taken them over.
    EXPECT_EQ(SeaListLines(L"Ez").size(), 3u) << "nothing written before the first train while inserted";
    // The candidate is inserted by hand here, once through the manager and once as a state
    // command, after which the module reports itself initialised.
    tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
    Command(L"InsertCandidate");
    EXPECT_TRUE(Module().Initialised());
    EXPECT_EQ(Module().LogFlags().at(1003), true);
    Module().Lookup(lookup::write);
    std::vector<std::wstring> const lines = SeaListLines(L"Ez");
    // The table is written from the known calculators and not from the lines read, which adds the
    // ones that were missing and leaves out the unknown id.
    ASSERT_EQ(lines.size(), 8u) << "one line per calculator id; 4711 is gone";
    EXPECT_EQ(lines[1], L"\t1003 0 0 0 1");
    EXPECT_EQ(lines[0], L"\t1002 0 0 0 0");
    // Written in key order, not in the order read, and the index left out in the input now stands
    // there as -1.
    EXPECT_EQ(SeaListLines(L"Ez-ViewItems"), (std::vector<std::wstring>{L"\t1002 1 5 21 -1", L"\t1003 1 5 21 0"}));
}

}  // namespace
