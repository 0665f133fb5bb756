// The modulation module in a tree on ordmon.lake: block values against scipy's Butterworth
// sections with their state carried across blocks, the maxima per trigger interval for every
// result of a measuring point, the final results, the filtered envelope, signals it does not
// evaluate and its settings.

#include "ShiftTestSupport.h"

#include "evaluation-modules/Modulation.h"

#include <cmath>
#include <limits>

namespace {

using shifttest::Arg;
using tessiltest::MakeSignal;
using tessiltest::ReceivedTrain;
using tessiltest::RunReference;

// One block lasts 4096 / 51200 = 0.08 s, which holds 4.8 cycles of the 60 Hz modulation and 400
// cycles of the 5 kHz carrier.
unsigned const kN = 4096;
float const kDelta = 1.0f / 51200.0f;

// Time runs on from block * kN, so blocks 0, 1, 2 join without a phase jump, which the tests of
// carried filter state rely on. The depth may differ from block to block; a depth of 0 leaves the
// bare carrier.
std::vector<float> Modulated(unsigned block, float depth = 0.5f) {
    std::vector<float> x(kN);
    for (unsigned i = 0; i < kN; ++i) {
        double const t = (block * kN + i) * static_cast<double>(kDelta);
        x[i] = static_cast<float>((1.0 + depth * std::sin(2 * 3.14159265358979 * 60.0 * t)) *
                                  std::sin(2 * 3.14159265358979 * 5000.0 * t));
    }
    return x;
}

class ModulationTree : public shifttest::ShiftTree {
protected:
    std::string LakeName() const override { return "ordmon.lake"; }
    // The text in params holds the cut-off, "Remove DC" and the filter operation, in that order:
    // L"150 0 1" is 150, off, on. Mode 3 is the mode that Block writes into the clavis of its
    // signals. The final results are read at Sink1 and the filtered signals at Sink2.
    void BuildModulation(wchar_t const* params) {
        Build(L"CModulation", {{L"M-Params", params}}, true, {L"FinalOutput", L"SignalOutput"});
        Command(L"BeginMode", 3);
        Command(L"StartAcousticMeasurement");
        Pump();
    }
    CModulation& Modulation() { return *dynamic_cast<CModulation*>(Module()); }
    // Sends one block for channel 1, location 5. A negative trigger couples no trigger wagon, so
    // no interval ends; with the default each block ends one. Blocks with the same id are the
    // continuation of one signal, a new id makes a new signal.
    void Block(std::vector<float> const& x, int trigger = 1, int sensor = 21, unsigned id = 777,
               CMeasuringUnit::commonUnits xUnit = CMeasuringUnit::muSecond) {
        CSignalieee32 signal = MakeSignal(x, static_cast<unsigned>(x.size()), kDelta, xUnit);
        signal.clavis() = CClavis(3, 0, 1, 5, 0, sensor).Base();
        signal.set_id(id);
        CTrain train;
        train.couple(signal);
        CTriggerInfo info;
        if (trigger >= 0) {
            info.TriggerId(trigger);
            info.State(STriggerInfoPOD::leave);
            train.couple(info);
        }
        tree.Source().Send(train);
        Pump();
    }
    // Trains without a signal are left out, so the size of the result counts filtered blocks and
    // an index picks one of them.
    std::vector<ReceivedTrain> Filtered() {
        std::vector<ReceivedTrain> out;
        for (ReceivedTrain const& train : tree.Sink(L"Sink2").Trains())
            if (train.signal.has_value())
                out.push_back(train);
        return out;
    }
    // The values per parameter of every result the sink received, in order.
    std::map<int, std::vector<float>> Values(wchar_t const* sink = L"Sink") {
        // The key is the instrument parameter times 100 plus the sensor: parameter 502 at sensor
        // 21 gives 50221. Keys stay distinct as long as sensors are below 100.
        std::map<int, std::vector<float>> out;
        for (ReceivedTrain const& train : tree.Sink(sink).Trains())
            for (CMeasuringResultScalar const& r : train.scalars)
                out[CClavis(r.clavis()).InstrParam() * 100 + CClavis(r.clavis()).Sensor()].push_back(r.value());
        return out;
    }
};

// A block of 4096 samples lasts 0.08 s, and 2 cycles / 0.08 s = 25 Hz.
TEST(ModulationCutOff, TwoCyclesPerBlock) { EXPECT_FLOAT_EQ(CModulation::HighPassCutOff(4096, 1.0f / 51200), 25.0f); }

// The same settings twice: params goes to the module, cutoff and remove go to the reference
// script. The two must agree, or module and script filter differently.
struct Filtering {
    wchar_t const* params;
    char const* cutoff;
    char const* remove;
};

class ModulationAgainstScipy : public ModulationTree, public ::testing::WithParamInterface<Filtering> {
    // TEST_P overrides this again in the class it generates; the empty body only makes the fixture
    // itself a concrete class.
    void TestBody() override {}
};

// The sections come from the analogue prototypes through the bilinear transform with the cut-off
// pre-warped, as scipy designs them; the high-pass at 25 Hz puts its poles within 0.3 % of 1,
// where float coefficients and state shift the value by up to 5e-4 of itself; a low-pass at 200 Hz alone by up to 6e-5.
TEST_P(ModulationAgainstScipy, BlockValuesWithTheStateCarriedAcrossBlocks) {
    Filtering const c = GetParam();
    BuildModulation(c.params);
    std::vector<float> all;
    for (unsigned b = 0; b < 4; ++b) {
        // The depth grows from 0.2 to 0.8, so every block has its own expected value and a value
        // given for the wrong block shows up. The reference gets the four blocks in one piece and
        // cuts them by kN.
        std::vector<float> const x = Modulated(b, 0.2f + 0.2f * b);
        all.insert(all.end(), x.begin(), x.end());
        Block(x);
    }
    std::vector<float> const ref =
        RunReference("modulation_reference.py", all, {std::to_string(kN), Arg(kDelta), c.cutoff, c.remove});
    ASSERT_EQ(ref.size(), 4u);
    // Not const, because operator[] adds an empty vector for a key that never arrived; the size
    // assertions then fail with a message instead of an access beyond the end.
    auto values = Values();
    ASSERT_EQ(values[50021].size(), 4u) << "one result per trigger interval";
    ASSERT_EQ(values[50221].size(), 4u) << "every result of the point goes out, not only the first";
    for (unsigned b = 0; b < 4; ++b) {
        // The tolerance is relative to the reference: 1e-3 where the high-pass is on, which covers
        // its 5e-4, and 1e-4 otherwise, which covers the 6e-5 of the low-pass.
        EXPECT_NEAR(values[50021][b], ref[b], (c.remove[0] == '1' ? 1e-3f : 1e-4f) * ref[b]) << b;
        EXPECT_EQ(values[50221][b], values[50021][b]) << b;
    }
}

// Both filters, the low-pass alone, the high-pass alone, and neither, where a cut-off of 0 means
// no low-pass.
INSTANTIATE_TEST_SUITE_P(Settings, ModulationAgainstScipy,
                         ::testing::Values(Filtering{L"1000 1 0", "1000", "1"}, Filtering{L"200 0 0", "200", "0"},
                                           Filtering{L"0 1 0", "0", "1"}, Filtering{L"0 0 0", "0", "0"}));

TEST_F(ModulationTree, FinalResultsAtTheEndOfTheMeasurementAndTheFilteredEnvelope) {
    BuildModulation(L"0 0 0");
    // The loud block goes out between two quiet ones, so a final result that kept the first or the
    // last block would be wrong: the RMS is about 0.76 for loud and 0.71 for quiet.
    std::vector<float> const loud = Modulated(0), quiet = Modulated(1, 0.0f);
    Block(quiet, -1);
    Block(loud, -1);
    Block(quiet, -1);
    Command(L"StopAcousticMeasurement");
    Pump();
    auto finals = Values(L"Sink1");
    ASSERT_EQ(finals[50121].size(), 1u);
    ASSERT_EQ(finals[50122].size(), 1u);
    double squares = 0.0;
    // Squaring makes the rectification drop out, so the sum over x is also the sum over |x|.
    for (float v : loud)
        squares += static_cast<double>(v) * v;
    EXPECT_NEAR(finals[50121][0], std::sqrt(squares / kN), 1e-5) << "the largest block: the plain RMS of |x|";
    EXPECT_EQ(finals[50122][0], 0.0f) << "a result without a signal goes out with 0";
    EXPECT_TRUE(Values().empty()) << "no trigger: nothing per interval";
    std::vector<ReceivedTrain> const signals = Filtered();
    ASSERT_EQ(signals.size(), 3u);
    EXPECT_FLOAT_EQ(signals[1].signal->begin()[5], std::fabs(loud[5]));
}

TEST_F(ModulationTree, SignalsOfSeveralChannelsLeaveTheResults) {
    BuildModulation(L"0 0 0");
    CDescription description;
    description.XDims(1);
    description.YDims(2);
    description.X(0).size(16);
    description.X(0).delta(kDelta);
    CSignalieee32 wide(description);
    wide.reshape_array();
    wide.clavis() = CClavis(3, 0, 1, 5, 0, 21).Base();
    // The signal goes out twice, so that the count of one message proves that the second is not
    // told again.
    for (int i = 0; i < 2; ++i) {
        CTrain train;
        train.couple(wide);
        tree.Source().Send(train);
    }
    Pump();
    EXPECT_EQ(Told(L"Y channels is not evaluated"), 1u) << "told once";
    // The point of channel 1, location 5 and sensor 21 keeps its three results although its first
    // signals were refused; the block sent next is evaluated as usual.
    EXPECT_EQ(Modulation().Results().count({1, 5, 21}), 3u);
    Block(Modulated(0));
    EXPECT_EQ(Values()[50021].size(), 1u);
}

TEST_F(ModulationTree, ANonFiniteBlockGivesANonFiniteMaximum) {
    BuildModulation(L"0 0 0");
    std::vector<float> x = Modulated(0);
    // A single infinite sample is enough: its square makes the sum over the block non-finite, and
    // the maximum must not drop that value in a comparison. Infinity and NaN are both accepted.
    x[100] = std::numeric_limits<float>::infinity();
    Block(x);
    auto values = Values();
    ASSERT_EQ(values[50021].size(), 1u);
    EXPECT_FALSE(std::isfinite(values[50021][0]));
}

TEST_F(ModulationTree, UnconfiguredSignalsOnlyWithFilterOperation) {
    BuildModulation(L"0 0 0");
    // Sensor 7 has no results in the lake. With the third switch at 0 its block must not reach the
    // signal output, even though a trigger comes with it.
    Block(Modulated(0), 1, 7);
    EXPECT_TRUE(Filtered().empty());
}

TEST_F(ModulationTree, SettingsReadAndWritten) {
    BuildModulation(L"150 0 1");
    SModulationSettings s = Modulation().Settings();
    EXPECT_EQ(s.cutOff, 150.0f);
    EXPECT_FALSE(s.removeDc);
    EXPECT_TRUE(s.filterOperation);
    Block(Modulated(0), 1, 7);
    EXPECT_EQ(Filtered().size(), 1u) << "filter operation: an unconfigured signal is filtered";
    s.cutOff = -3.0f;
    s.removeDc = true;
    Modulation().Apply(s);
    EXPECT_EQ(Modulation().Settings().cutOff, 0.0f) << "no negative cut-off";
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // No Lookup has been called yet, so Apply itself has written the entry, with the cut-off
    // already raised from -3 to 0.
    EXPECT_EQ(sea->LookupGetFloat(L"M-Params", 0, -1.0f), 0.0f);
    EXPECT_TRUE(sea->LookupGetBool(L"M-Params", 1, false));
    EXPECT_TRUE(sea->LookupGetBool(L"M-Params", 2, false));
    // The cut-off as a wide string stream writes a float by default, the switches as 0 or 1.
    for (auto const& [cutOff, text] : {std::pair{150.0f, L"150"}, {80.5f, L"80.5"}, {0.0f, L"0"}, {12.25f, L"12.25"}}) {
        // These cut-offs are exact in binary, so the value read back from the text can be compared
        // for equality.
        s.cutOff = cutOff;
        s.removeDc = false;
        Modulation().Apply(s);
        Modulation().Lookup(lookup::write);
        auto const stored = [&](unsigned index) {
            return std::wstring(sea->LookupGetString(L"M-Params", index, CString()).GetString());
        };
        EXPECT_EQ(stored(0), text);
        EXPECT_EQ(stored(1), L"0");
        EXPECT_EQ(stored(2), L"1");
        EXPECT_EQ(sea->LookupGetFloat(L"M-Params", 0, -1.0f), cutOff);
    }
}

// The settings are read without changing the entry.
TEST_F(ModulationTree, ValuesMissingFromTheEntryReadAsZeroOrFalse) {
    BuildModulation(L"150");
    SModulationSettings const s = Modulation().Settings();
    EXPECT_EQ(s.cutOff, 150.0f);
    EXPECT_FALSE(s.removeDc) << "not the default";
    EXPECT_FALSE(s.filterOperation);
    // The raw text is compared as well: reading two missing values must not have filled the entry
    // up to three.
    CString line;
    CSeaBase::ApplicationSea()->FindEntry(L"M-Params")->GetLineValuePart(line);
    EXPECT_EQ(std::wstring(line.GetString()), L"150");
}

// Blocks 0 and 1 carry the state; applying the same cut-off with "Remove DC" off filters block 2
// afresh by the low-pass alone, a new cut-off block 3 by its own low-pass.
TEST_F(ModulationTree, EveryApplyRebuildsTheFiltersWithTheSettingsGiven) {
    BuildModulation(L"200 1 0");
    std::vector<float> kept;
    for (unsigned b = 0; b < 2; ++b) {
        std::vector<float> const x = Modulated(b, 0.2f + 0.2f * b);
        kept.insert(kept.end(), x.begin(), x.end());
        Block(x);
    }
    SModulationSettings s = Modulation().Settings();
    s.removeDc = false;
    Modulation().Apply(s);
    std::vector<float> const same = Modulated(2, 0.6f);
    Block(same);
    s.cutOff = 1000.0f;
    Modulation().Apply(s);
    std::vector<float> const last = Modulated(3, 0.8f);
    Block(last);
    std::vector<float> const carried =
        RunReference("modulation_reference.py", kept, {std::to_string(kN), Arg(kDelta), "200", "1"});
    std::vector<float> const applied =
        RunReference("modulation_reference.py", same, {std::to_string(kN), Arg(kDelta), "200", "0"});
    std::vector<float> const rebuilt =
        RunReference("modulation_reference.py", last, {std::to_string(kN), Arg(kDelta), "1000", "0"});
    ASSERT_EQ(carried.size(), 2u);
    ASSERT_EQ(applied.size(), 1u);
    ASSERT_EQ(rebuilt.size(), 1u);
    auto values = Values();
    ASSERT_EQ(values[50021].size(), 4u);
    // Block 1 is the one that shows the carried state, since block 0 starts from a fresh state in
    // any case. The later blocks are compared with references that saw nothing but that one block.
    EXPECT_NEAR(values[50021][1], carried[1], 1e-3f * carried[1]) << "no apply: the state is carried";
    EXPECT_NEAR(values[50021][2], applied[0], 1e-4f * applied[0])
        << "the same cut-off applied with \"Remove DC\" off: new filters from a fresh state, the low-pass alone";
    EXPECT_NEAR(values[50021][3], rebuilt[0], 1e-4f * rebuilt[0]) << "a new cut-off: new filters from a fresh state";
}

TEST_F(ModulationTree, TheCutOffsUnitIsTheInverseOfTheFirstResultsXUnit) {
    BuildModulation(L"0 1 0");
    CModulationDialog& dialog = Modulation().Dialog();
    EXPECT_EQ(dialog.UnitText(), CString()) << "no signal yet";
    Block(Modulated(0));
    EXPECT_EQ(dialog.UnitText(), CString(L"Hz"));
    Block(Modulated(1), 1, 7, 778, CMeasuringUnit::muRevolution);
    EXPECT_EQ(dialog.UnitText(), CString(L"Hz")) << "a signal without results is not evaluated";
    Block(Modulated(1), 1, 21, 779, CMeasuringUnit::muRevolution);
    EXPECT_EQ(dialog.UnitText(), CString(L"ord")) << "orders: a new signal of the first result";
    // The id 779 is unchanged, so the new x unit alone neither rebuilds the filters nor changes
    // the text.
    Block(Modulated(2), 1, 21, 779, CMeasuringUnit::muSecond);
    EXPECT_EQ(dialog.UnitText(), CString(L"ord")) << "the same signal: the filters stay";
}

TEST_F(ModulationTree, OnlyTheFirstPointOfTheMapSetsTheUnit) {
    // With the filter operation on, signals without results get a point in the map too. The points
    // are ordered by their key, so with equal channel and location sensor 7 comes before the
    // configured 21, and 99 after it.
    BuildModulation(L"0 1 1");
    CModulationDialog& dialog = Modulation().Dialog();
    Block(Modulated(0), 1, 99, 780, CMeasuringUnit::muRevolution);
    EXPECT_EQ(dialog.UnitText(), CString()) << "a point behind the configured ones";
    Block(Modulated(0), 1, 7, 781, CMeasuringUnit::muRevolution);
    EXPECT_EQ(dialog.UnitText(), CString(L"ord")) << "a point ahead of them becomes the first";
    // The configured point now has a signal in seconds, but sensor 7 is still first in the map, so
    // the unit stays that of sensor 7.
    Block(Modulated(0), 1, 21, 782, CMeasuringUnit::muSecond);
    EXPECT_EQ(dialog.UnitText(), CString(L"ord"));
}

}  // namespace
