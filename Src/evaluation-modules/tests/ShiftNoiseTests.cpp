// The shift-noise measurement in a tree: the filtered maxima against scipy's lfilter, the
// blocks that count, the twelve lowest sources, the keys from the gear code and the messages
// sea, and blocks it cannot use.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftNoise.h"

#include <cmath>
#include <random>

namespace {

using namespace shifttest;

// One sample at 48 kHz. A block of 256 samples per channel lasts about 5.3 ms, roughly half of the
// default time constant of 10 ms.
float const kNoiseDelta = 1.0f / 48000.0f;
unsigned const kNoiseN = 256;

// Makes kNoiseN samples for each of k interleaved channels. The same seed gives the same samples
// within a run, so a test may call it again instead of keeping a copy. Standard libraries may
// differ in their normal distribution, which is why expected values are computed from these
// samples and not written down as numbers.
std::vector<float> Burst(unsigned k, unsigned seed, float amplitude = 1.0f) {
    std::mt19937 random(seed);
    std::normal_distribution<float> value(0.0f, amplitude);
    std::vector<float> x(kNoiseN * k);
    for (float& v : x)
        v = value(random);
    return x;
}

// Runs the measurement on multi-channel blocks and reads its results from the sink. The tests
// collect the samples that should count in a plain vector beside the blocks they send, then let
// the reference script filter that vector with the module's own coefficient.
class NoiseTest : public ShiftTree {
protected:
    // The mode goes into the messages sea, from where the results take it: 100 here shows up again
    // as their Mode. The time constant is in milliseconds.
    void BuildNoise(wchar_t const* sources = L"41 42 45", wchar_t const* constant = L"10") {
        CSeaBase::MessagesSea()->LookupSetInt(L"CurrentShiftingModeId", 100, 0);
        Build(L"CSchaltgeraeuschMessung",
              {{L"M-Quellen", sources}, {L"M-ClavisChannel", L"1"}, {L"M-Zeitkonstante", constant}});
    }
    // Within this fixture the name hides the sample maker Noise(count, seed, amplitude) that the
    // detector tests call, so signals here come from Burst.
    CSchaltgeraeuschMessung& Noise() { return *dynamic_cast<CSchaltgeraeuschMessung*>(Module()); }
    std::vector<CMeasuringResultScalar> Results() {
        std::vector<CMeasuringResultScalar> out;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            out.insert(out.end(), train.scalars.begin(), train.scalars.end());
        return out;
    }
};

// Deliberately unsorted, and 50 is no configured source. Results come in ascending source order,
// so sources 41, 42 and 45 are read from channels 1, 3 and 0, which are the numbers passed to the
// reference script.
std::vector<int> const kNoiseIds = {45, 41, 50, 42};

TEST_F(NoiseTest, MaximaFollowLfilterFromTheSgwBlockToTheBlockBeforeEgw) {
    BuildNoise();
    std::vector<float> counted;
    CTypedSignal<uint32_t> first = Block(Burst(4, 1), kNoiseIds, kNoiseDelta, 800);
    Shift(true, 2, 3, &first);
    counted = Burst(4, 1);
    for (unsigned b = 2; b <= 3; ++b) {
        std::vector<float> const x = Burst(4, b, b == 3 ? 4.0f : 1.0f);
        counted.insert(counted.end(), x.begin(), x.end());
        CTypedSignal<uint32_t> block = Block(x, kNoiseIds, kNoiseDelta, 800);
        Send(block);
    }
    // A hundred times louder than the first block and missing from "counted": if the block
    // arriving with the end of the shift were filtered, all three maxima would be far off.
    CTypedSignal<uint32_t> loud = Block(Burst(4, 9, 100.0f), kNoiseIds, kNoiseDelta, 800);
    Shift(false, 2, 3, &loud);
    Pump();
    std::vector<CMeasuringResultScalar> const results = Results();
    ASSERT_EQ(results.size(), 3u) << "one result per source found, in slot order";
    float const a = Noise().Coefficient();
    std::vector<float> const expected =
        RunReference("shift_reference.py", counted, {"noise", "4", Arg(a), "1", "3", "0"});
    ASSERT_EQ(expected.size(), 3u);
    std::vector<int> const sensors = {41, 42, 45};
    for (size_t i = 0; i < 3; ++i) {
        CClavis const key(results[i].clavis());
        EXPECT_EQ(key.Sensor(), sensors[i]);
        EXPECT_NEAR(results[i].value(), expected[i], 1e-4f * expected[i]) << "the EGW block does not count";
        EXPECT_EQ(key.Mode(), 100);
        EXPECT_EQ(key.Instrument(), 5002);
        EXPECT_EQ(key.Channel(), 1);
        EXPECT_EQ(key.Location(), 27) << "gear 3 in: the location of code 7";
    }
}

// Saving the configuration in the middle of a shift neither sets the filters up again nor clears
// what the shift has gathered: the loud block before the save still sets the maxima.
TEST_F(NoiseTest, ASettingsSaveDuringAShiftKeepsWhatTheShiftGathered) {
    BuildNoise();
    std::vector<float> const loud = Burst(4, 5, 8.0f);
    CTypedSignal<uint32_t> first = Block(loud, kNoiseIds, kNoiseDelta, 800);
    Shift(true, 2, 3, &first);
    // Writing goes through the same Lookup method that also serves for reading settings, so this
    // call must not act like a fresh start while a shift is running.
    Noise().Lookup(lookup::write);
    std::vector<float> const quiet = Burst(4, 6);
    CTypedSignal<uint32_t> second = Block(quiet, kNoiseIds, kNoiseDelta, 800);
    Send(second);
    Shift(false, 2, 3);
    Pump();
    std::vector<float> counted = loud;
    counted.insert(counted.end(), quiet.begin(), quiet.end());
    std::vector<float> const expected =
        RunReference("shift_reference.py", counted, {"noise", "4", Arg(Noise().Coefficient()), "1", "3", "0"});
    std::vector<CMeasuringResultScalar> const results = Results();
    ASSERT_EQ(results.size(), 3u);
    ASSERT_EQ(expected.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(results[i].value(), expected[i], 1e-4f * expected[i]) << i;
}

// The coefficient is exp(-delta / T). For 10 ms at 48 kHz, T is 480 samples. A constant of 0 acts
// like a tenth of a sample and gives exp(-10), so no division by zero occurs.
TEST_F(NoiseTest, CoefficientFromTheTimeConstant) {
    struct Case {
        wchar_t const* constant;
        float delta;
        double expected;  // 0: from the reference only
    } const cases[] = {
        {L"0", kNoiseDelta, std::exp(-10.0)},
        {L"10", kNoiseDelta, std::exp(-1.0 / 480.0)},
        {L"3", 1.0f / 8000.0f, 0.0},
        {L"250", 0.001f, 0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(CString(c.constant)));
        BuildNoise(L"41", c.constant);
        CTypedSignal<uint32_t> block = Block(Burst(4, 1), kNoiseIds, c.delta);
        // Sent without a shift: a block alone is enough to set up the coefficient.
        Send(block);
        std::vector<float> const expected = RunReference(
            "shift_reference.py", {}, {"coefficient", platform::ToUtf8(CString(c.constant)), Arg(c.delta)});
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_NEAR(Noise().Coefficient(), expected[0], 1e-6);
        if (c.expected != 0.0) {
            EXPECT_NEAR(Noise().Coefficient(), c.expected, 1e-6);
        }
        // The tree goes first, then the stored settings, so that the next case is built from its
        // own constant and not from values left by this one.
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(NoiseTest, OnlyTheTwelveLowestSourcesTakePart) {
    std::vector<int> ids;
    CString sources;
    // Thirteen sources in descending order, in the signal as well as in the setting. The limit
    // must therefore pick by id and not by position: 53, named first, is the one dropped, and the
    // results run from 41 to 52.
    for (int id = 53; id >= 41; --id) {
        ids.push_back(id);
        CString part;
        part.Format(L"%d ", id);
        sources += part;
    }
    BuildNoise(sources);
    unsigned const k = static_cast<unsigned>(ids.size());
    CTypedSignal<uint32_t> block = Block(Burst(k, 4), ids, kNoiseDelta);
    Shift(true, 1, 2, &block);
    Send(block);
    Shift(false, 1, 2);
    Pump();
    std::vector<CMeasuringResultScalar> const results = Results();
    ASSERT_EQ(results.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(CClavis(results[i].clavis()).Sensor(), 41 + static_cast<int>(i));
}

// The low seven bits of the code are the gear and the bits above them an offset to 5000. 0x183 is
// 3 * 128 + 3: gear 3 and parameter 5003. 0x983 is 19 * 128 + 3: gear 3 and parameter 5019.
TEST_F(NoiseTest, TheGearCodeChoosesParameterAndLocation) {
    struct Case {
        int to;
        int parameter;
        int location;
    } const cases[] = {
        {0x183, 5101, 27},  // parameter 5003 of the shift force: the noise parameter of its base name
        {0x203, 5004, 27},  // 5004 is a noise parameter itself
        {0x283, 5004, 27},  // ".Gear3.Force": before its first dot stands no base name
        {0x002, 5004, 25},  // no parameter bits: the lowest noise parameter
        {0x983, 5004, 27},  // 5019 is no parameter: the lowest
        {0x005, 5004, -1},  // no shifting location of gear 5
    };
    BuildNoise(L"41");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.to);
        // The module is built once for all cases, so without this the results of earlier shifts
        // would be counted again.
        tree.Sink().Clear();
        CTypedSignal<uint32_t> block = Block(Burst(4, 2), kNoiseIds, kNoiseDelta);
        Shift(true, 1, c.to, &block);
        Shift(false, 1, c.to);
        Pump();
        std::vector<CMeasuringResultScalar> const results = Results();
        ASSERT_EQ(results.size(), 1u);
        CClavis const key(results[0].clavis());
        EXPECT_EQ(key.Parameter(), c.parameter);
        EXPECT_EQ(key.Location(), c.location);
    }
}

TEST_F(NoiseTest, NoBlockNoResultAndAMissingModeIsZero) {
    BuildNoise(L"41");
    // Purged after the module was built with mode 100 in the sea. The result below still has mode
    // 0, so the mode is read for the shift and not kept from the setup.
    CSeaBase::MessagesSea()->PurgeDataBase();
    Noise().SetVerbose(true);
    Shift(true, 1, 2);
    Shift(false, 1, 2);
    Pump();
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(Told(L"Schaltgeräusch-Messung ohne Ergebnis beendet (1 -> 2)"), 1u);
    CTypedSignal<uint32_t> block = Block(Burst(4, 2), kNoiseIds, kNoiseDelta);
    Shift(true, 1, 2, &block);
    Shift(false, 1, 2);
    Pump();
    ASSERT_EQ(Results().size(), 1u);
    EXPECT_EQ(CClavis(Results()[0].clavis()).Mode(), 0);
    // An EGW without a running measurement is ignored.
    tree.Sink().Clear();
    Shift(false, 1, 2, &block);
    Pump();
    EXPECT_TRUE(Results().empty());
}

TEST_F(NoiseTest, SamplesThatAreNotFiniteAreLeftOutWithOneMessage) {
    BuildNoise(L"41");
    std::vector<float> x = Burst(4, 3);
    std::vector<float> finite;
    // Spoils samples 3, 20, 37 and so on of channel 1, which is source 41, alternating between
    // infinity and NaN. The reference input simply closes the gaps: a sample left out does not
    // advance the filter, and no 0 is put in its place.
    for (unsigned i = 0; i < kNoiseN; ++i) {
        if (i % 17 == 3)
            x[i * 4 + 1] = i % 2 == 0 ? NAN : INFINITY;
        else
            finite.push_back(x[i * 4 + 1]);
    }
    CTypedSignal<uint32_t> block = Block(x, kNoiseIds, kNoiseDelta);
    Shift(true, 1, 2, &block);
    Send(block);
    Shift(false, 1, 2);
    Pump();
    auto const results = Results();
    ASSERT_EQ(results.size(), 1u);
    std::vector<float> twice = finite;
    // The block is sent twice, so the reference runs over the finite samples twice in one stretch,
    // with the filter state carried across the border.
    twice.insert(twice.end(), finite.begin(), finite.end());
    std::vector<float> const expected =
        RunReference("shift_reference.py", twice, {"noise", "1", Arg(Noise().Coefficient()), "0"});
    EXPECT_TRUE(std::isfinite(results[0].value()));
    EXPECT_NEAR(results[0].value(), expected[0], 1e-4f * expected[0]);
    EXPECT_EQ(Told(L"not finite"), 1u);
}

TEST_F(NoiseTest, ABlockThatDoesNotFillItsChannelsIsSkippedAndSourcesMissingFromTheSignal) {
    BuildNoise(L"41 77");
    CTypedSignal<uint32_t> bad = Block(Burst(4, 3), kNoiseIds, kNoiseDelta);
    // The description now claims 100000 samples while the data still holds 4 * 256 = 1024. The
    // block has to be skipped as a whole, since reading by the description would run past the
    // data.
    bad.description().X(0).size(100000);
    Shift(true, 1, 2, &bad);
    EXPECT_EQ(Told(L"do not fill its channels"), 1u);
    Shift(false, 1, 2);
    Pump();
    EXPECT_TRUE(Results().empty()) << "no block counted";
    // The refused block leaves nothing behind that would stop the next shift from being measured.
    CTypedSignal<uint32_t> good = Block(Burst(4, 3), kNoiseIds, kNoiseDelta, 801);
    Shift(true, 1, 2, &good);
    Shift(false, 1, 2);
    Pump();
    ASSERT_EQ(Results().size(), 1u) << "source 77 keeps its slot but sends nothing";
    EXPECT_EQ(CClavis(Results()[0].clavis()).Sensor(), 41);
}

}  // namespace
