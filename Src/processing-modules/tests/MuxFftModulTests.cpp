// The FFT module in a module tree on the main thread: spectra against numpy, axes, the block
// layout of two-dimensional signals, settings, the dialog hand-over and bad input.

#include "TessilTestSupport.h"

#include "processing-modules/MuxFftModul.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace tessiltest;

// Each pair is a settings key and one line under it. The shared wire names make the chain: Raw
// joins Source's Out to the module's Input, Spectra joins the module's Output to Sink's In. The
// given name also heads the module's own keys, so a test that stores "Fft-FftParams" must build
// the tree with the name "Fft".
std::vector<std::pair<std::wstring, std::wstring>> FftTree(std::wstring const& name = L"Fft") {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"}, {L"Root.Modules", L"CMuxFftModul " + name + L" " + name},
        {L"Root.Modules", L"CTessilSink Sink Sink"},       {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {name + L".Modules", L"CtInputWire Input Raw 17"}, {name + L".Modules", L"CtOutputWire Output Spectra 21"},
        {L"Sink.Modules", L"CtInputWire In Spectra 17"},
    };
}

// Two tones plus weak noise, so that every spectral line holds something to compare. A fixed seed
// gives the same samples on each call, and the same vector goes to the module and to the numpy
// script.
std::vector<float> TestSamples(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] =
            std::sin(0.37f * static_cast<float>(i)) + 0.5f * std::cos(1.9f * static_cast<float>(i)) + noise(random);
    return samples;
}

// Settings lines are put into the application sea before Build when the module is to start with
// them; later changes go through the dialog.
class FftModule : public ::testing::Test {
protected:
    // The application sea is shared by the tests, so lines stored by one of them have to be purged
    // before the next builds its tree. The tree goes first, while its settings still exist.
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    // The cast is dereferenced at once, so the name must belong to a CMuxFftModul in a tree that
    // is already built.
    CMuxFftModul& Module(wchar_t const* name = L"Fft") { return *dynamic_cast<CMuxFftModul*>(tree.Find(name)); }

    // Sends the signal in a train with a resampling wagon and returns what the sink got.
    ReceivedTrain Pass(CSignalieee32& signal) {
        CResampInfo resampling;
        // Trains of an earlier call are dropped, so that the count below covers this one signal
        // only.
        tree.Sink().Clear();
        tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        auto trains = tree.Sink().Trains();
        // ASSERT cannot be used in a function that returns a value. The check therefore only
        // records the failure, and an empty train without a signal goes back to the caller.
        EXPECT_EQ(trains.size(), 1u);
        return trains.empty() ? ReceivedTrain{} : trains.front();
    }

    // Declared before the tree and so destroyed after it, which lets it outlive everything the
    // tree may still report.
    seatest::ReportRecorder reports;
    Tree tree;
};

TEST_F(FftModule, SpectraEqualNumpyForEveryWindowCalibrationResolutionAndPower) {
    // The resolution is the factor itself (1, 2, 4 or 8), as the script expects it, not the index
    // of the dialog's list.
    struct Case {
        int window, norm, resolution;
        bool power;
    } const cases[] = {
        {0, 0, 1, false}, {2, 0, 1, false}, {2, 1, 2, false}, {1, 0, 4, false}, {3, 1, 8, false},
        {5, 0, 2, true},  {2, 1, 1, true},  {4, 0, 1, false}, {0, 1, 4, true},
    };
    tree.Build(FftTree());
    constexpr unsigned n = 256;
    std::vector<float> const samples = TestSamples(n, 11);
    for (Case const& c : cases) {
        CMuxFftDialog& dialog = Module().Dialog();
        dialog.window_index = c.window;
        dialog.norm_index = c.norm;
        // The dialog holds the position in its list: factors 1, 2, 4 and 8 become 0, 1, 2 and 3.
        dialog.resolution_index = c.resolution == 1 ? 0 : c.resolution == 2 ? 1 : c.resolution == 4 ? 2 : 3;
        dialog.power_check = c.power;
        // Applying only leaves the values pending in the dialog; the module takes them over when
        // the train sent by Pass arrives. One module thus runs through all cases without being
        // built again.
        dialog.OnApply();
        CSignalieee32 signal = MakeSignal(samples, n, 1.0f / 48000.0f, CMeasuringUnit::muSecond);
        ReceivedTrain const got = Pass(signal);
        std::string const label = "window " + std::to_string(c.window) + " norm " + std::to_string(c.norm) +
                                  " resolution " + std::to_string(c.resolution) + " power " + std::to_string(c.power);
        ASSERT_TRUE(got.signal.has_value()) << label;
        std::vector<float> const expected =
            RunReference("fft_reference.py", samples,
                         {std::to_string(c.window), std::to_string(c.norm), std::to_string(c.resolution),
                          std::to_string(c.power ? 1 : 0), std::to_string(n), "0", "1"});
        // Half of the lengthened transform is kept: 256 samples at resolution 4 give 256 * 4 / 2 =
        // 512 lines. The script appends one more value, the gauge factor, hence lines + 1 below.
        unsigned const lines = n * static_cast<unsigned>(c.resolution) / 2;
        ASSERT_EQ(expected.size(), lines + 1u) << label;
        CSignalieee32 const& spectrum = *got.signal;
        ASSERT_EQ(spectrum.description().X(0).count(), static_cast<int>(lines)) << label;
        // The tolerance is taken from the largest expected line. Lines close to zero carry
        // rounding errors from the whole transform, and a limit relative to their own size would
        // reject them.
        float peak = 0.0f;
        for (unsigned k = 0; k < lines; ++k)
            peak = std::max(peak, std::fabs(expected[k]));
        for (unsigned k = 0; k < lines; ++k)
            ASSERT_NEAR(spectrum.begin()[k], expected[k], 2e-5f * peak + 1e-7f) << label << " line " << k;
        EXPECT_NEAR(spectrum.description().Y(0).gauge_factor(), expected[lines], 1e-5f) << label;
        // Squaring the amplitudes squares the unit as well, so its exponent goes from 1 to 2.
        EXPECT_EQ(spectrum.description().Y(0).unit().power(), c.power ? 2 : 1) << label;
        // No "Fft-Clavis" line is stored here, so instrument 2500 is the module's default; channel
        // and test step come from the input signal.
        CClavis const key(spectrum.clavis());
        EXPECT_EQ(key.Instrument(), 2500) << label;
        EXPECT_EQ(key.Channel(), 4) << label;
        EXPECT_EQ(key.Mode(), 3) << "the output keeps the input's test step";
    }
}

TEST_F(FftModule, AxesOfTimeAndAngleSignals) {
    // The columns are window, norm, resolution factor, power and transpose: here no window, norm
    // 0, factor 2, no power spectrum, blocks transposed.
    CSeaBase::ApplicationSea()->SetLine(L"Fft-FftParams", L"0 0 2 0 1");
    tree.Build(FftTree());
    CSignalieee32 time = MakeSignal(TestSamples(1000, 1), 1000, 1.0e-4f, CMeasuringUnit::muSecond);
    ReceivedTrain got = Pass(time);
    ASSERT_TRUE(got.signal.has_value());
    CXChannelDescription const& frequency = got.signal->description().X(0);
    EXPECT_EQ(frequency.count(), 1000);
    EXPECT_NEAR(frequency.delta(), 5.0f, 1e-4f);
    EXPECT_EQ(frequency.unit().unit(), CMeasuringUnit::muHertz);

    Module().Dialog().resolution_index = 0;
    Module().Dialog().OnApply();
    CSignalieee32 angle = MakeSignal(TestSamples(1440, 2), 1440, 0.5f, CMeasuringUnit::muDegree);
    // Another channel makes this a quantity of its own beside the time signal that the module has
    // already seen.
    angle.clavis().Channel(9);
    got = Pass(angle);
    ASSERT_TRUE(got.signal.has_value());
    CXChannelDescription const& orders = got.signal->description().X(0);
    // 1440 samples of 0.5 degrees cover 720 degrees, two revolutions, so the lines lie 1/2 order
    // apart. At factor 1, half the sample count remains: 720 lines.
    EXPECT_EQ(orders.count(), 720);
    EXPECT_NEAR(orders.delta(), 0.5f, 1e-5f);
    EXPECT_EQ(orders.unit().unit(), CMeasuringUnit::muOrder);
}

TEST_F(FftModule, BlocksOfATwoDimensionalSignalAreTransposedOrLaidOutInTurn) {
    constexpr unsigned n = 256, blocks = 8;
    std::vector<float> const samples = TestSamples(n * blocks, 5);
    for (bool transpose : {true, false}) {
        CSeaBase::ApplicationSea()->SetLine(L"Fft-FftParams", transpose ? L"2 0 1 0 1" : L"2 0 1 0 0");
        // Each layout gets a fresh tree, because the settings line has to be in place before
        // Build. The fixture's own tree stays unbuilt in this test, and TearDown calls Destroy on
        // it all the same.
        Tree blockTree;
        blockTree.Build(FftTree());
        CSignalieee32 signal = MakeSignal(samples, n, 1.0f / 48000.0f, CMeasuringUnit::muSecond, blocks);
        CResampInfo resampling;
        blockTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        auto const trains = blockTree.Sink().Trains();
        ASSERT_EQ(trains.size(), 1u);
        ASSERT_TRUE(trains[0].signal.has_value());
        CSignalieee32 const& spectra = *trains[0].signal;
        std::vector<float> const expected = RunReference(
            "fft_reference.py", samples, {"2", "0", "1", "0", std::to_string(n), "8", transpose ? "1" : "0"});
        // 8 blocks of 128 lines make 1024 values, followed by the gauge factor. The script already
        // returns them in the layout asked for by its last argument.
        ASSERT_EQ(expected.size(), n / 2 * blocks + 1);
        ASSERT_EQ(spectra.samples(), n / 2 * blocks);
        if (transpose) {
            EXPECT_EQ(spectra.description().X(0).count(), static_cast<int>(blocks)) << "the block axis first";
            EXPECT_EQ(spectra.description().X(1).count(), static_cast<int>(n / 2));
            EXPECT_EQ(spectra.description().X(1).unit().unit(), CMeasuringUnit::muHertz);
        } else {
            // Without transposing, the lines come first: the 128 values of block 0, then those of
            // block 1, and so on.
            EXPECT_EQ(spectra.description().X(0).count(), static_cast<int>(n / 2));
        }
        for (size_t i = 0; i < spectra.samples(); ++i)
            ASSERT_NEAR(spectra.begin()[i], expected[i], 1e-5f) << "transpose " << transpose << " value " << i;
        blockTree.Destroy();
        // Line k of block i at k * b + i.
        if (transpose) {
            EXPECT_NEAR(spectra.begin()[3 * blocks + 5], expected[3 * blocks + 5], 1e-6f);
        }
        // Clears the settings of this round before the next one stores its own.
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(FftModule, SettingsAreReadAndWrittenInTheirColumns) {
    // The resolution is stored as the factor 4, while the dialog shows index 2 for it; reading and
    // writing have to convert between the two.
    CSeaBase::ApplicationSea()->SetLine(L"Fft-FftParams", L"1 1 4 1 0");
    CSeaBase::ApplicationSea()->SetLine(L"Fft-Clavis", L"2600 17");
    tree.Build(FftTree());
    CMuxFftModul& module = Module();
    EXPECT_EQ(module.FftTemplate().GetWindowType(), CIpWindow::WindowHamming);
    EXPECT_EQ(module.FftTemplate().GetWindowNorm(), CIpWindow::NormRms);
    EXPECT_EQ(module.FftTemplate().GetFftResolution(), CIpFft::FftRes4);
    EXPECT_EQ(module.FftTemplate().GetFftType(), CIpFft::FftPower);
    EXPECT_TRUE(module.PowerSpectrum());
    EXPECT_FALSE(module.TransposeBlocks());
    EXPECT_EQ(module.ResultKey().Instrument(), 2600);
    EXPECT_EQ(module.ResultKey().InstrParam(), 17);
    EXPECT_EQ(module.Dialog().resolution_index, 2) << "the dialog took the module's values";
    EXPECT_EQ(module.Dialog().window_index, 1);

    // Pending dialog values are taken over before writing.
    module.Dialog().window_index = 2;
    module.Dialog().key.InstrParam(18);
    module.Dialog().OnApply();
    // No train is sent after OnApply, so this call itself has to fetch the pending values before
    // it writes the lines.
    module.LookupParams(2);
    CString line;
    CSeaBase::ApplicationSea()->GetLine(L"Fft-FftParams", line);
    // Only the window column changes, from 1 to 2; the other four must survive the round trip
    // through the dialog.
    EXPECT_EQ(std::wstring(line.GetString()), L"2 1 4 1 0");
    CSeaBase::ApplicationSea()->GetLine(L"Fft-Clavis", line);
    EXPECT_EQ(std::wstring(line.GetString()), L"2600 18");
}

TEST_F(FftModule, ApplyMarksOnlyRealChangesAndAChangedResolutionSetsEveryOutputUpAgain) {
    tree.Build(FftTree());
    CMuxFftModul& module = Module();
    module.Dialog().OnApply();
    CSignalieee32 signal = MakeSignal(TestSamples(512, 3), 512, 1.0f / 48000.0f, CMeasuringUnit::muSecond);
    EXPECT_EQ(Pass(signal).signal->description().X(0).count(), 256) << "unchanged values leave nothing pending";
    // Index 3 stands for factor 8, so 512 samples now give 512 * 8 / 2 = 2048 lines instead of
    // 256. An output still set up for the old size could not hold them.
    module.Dialog().resolution_index = 3;
    module.Dialog().OnApply();
    EXPECT_EQ(Pass(signal).signal->description().X(0).count(), 2048);
    // The same quantity in another test step keeps its FFT and output.
    signal.clavis().Mode(8);
    EXPECT_EQ(Pass(signal).signal->description().X(0).count(), 2048);
    // The key is listed with its test step masked to -1, so signals that differ only in the step
    // share one entry.
    ASSERT_EQ(module.ReceivedKeys().size(), 1u);
    EXPECT_EQ(module.ReceivedKeys()[0].Mode(), -1);
}

TEST_F(FftModule, ShowingTheOpenDialogAgainKeepsItsAppliedValues) {
    tree.Build(FftTree());
    CMuxFftModul& module = Module();
    CMuxFftDialog& dialog = module.Dialog();
    // The first showing fills the dialog from the module. A second one must not do so while
    // applied values are waiting, or they would be lost.
    module.OnPopupDialog();
    ASSERT_TRUE(dialog.IsShown());
    dialog.resolution_index = 2;
    dialog.power_check = true;
    dialog.OnApply();
    // Applied, not yet taken over by the module: shown again, the dialog still holds its values.
    module.OnPopupDialog();
    EXPECT_EQ(dialog.resolution_index, 2);
    EXPECT_TRUE(dialog.power_check);
    // The module still has factor 1, since no train has arrived since OnApply. The next one brings
    // the change: 256 * 4 / 2 = 512 lines.
    EXPECT_EQ(module.FftTemplate().GetFftResolution(), CIpFft::FftRes1);
    CSignalieee32 signal = MakeSignal(TestSamples(256, 5), 256, 0.001f, CMeasuringUnit::muSecond);
    EXPECT_EQ(Pass(signal).signal->description().X(0).count(), 512);
    EXPECT_TRUE(module.PowerSpectrum());
}

TEST_F(FftModule, BadInputLeavesWithEveryOtherWagon) {
    tree.Build(FftTree());
    States states;
    // A real key from a state command serves as the third wagon, to show that wagons of no concern
    // to the FFT get through.
    CThreadSynch::Key key = states.Command(L"InsertCandidate");
    auto const keyId = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
    auto const signalId = static_cast<uint32_t>(MarshalingYard::ID<CSignalieee32>::id());

    CSignalieee32 twoChannels = MakeSignal(TestSamples(64, 4), 32, 0.001f, CMeasuringUnit::muSecond);
    // Changing the dimensions alters only the description; reshape_array then brings the sample
    // storage into line with it.
    twoChannels.description().YDims(2);
    twoChannels.reshape_array();
    CSignalieee32 parametric = MakeSignal(TestSamples(64, 4), 64, 0.001f, CMeasuringUnit::muSecond);
    parametric.description().Y(0).parametric(true);
    CSignalieee32 empty = MakeSignal({}, 0, 0.001f, CMeasuringUnit::muSecond);
    CSignalieee32 noChannels = MakeSignal(TestSamples(64, 4), 64, 0.001f, CMeasuringUnit::muSecond);
    noChannels.description().YDims(0);
    noChannels.reshape_array();
    CResampInfo resampling;

    struct Case {
        char const* what;
        CSignalieee32* signal;
        // The ids are compared as a list, so the order of the wagons counts too. Signals with two
        // channels or a parametric axis stay in the train as they are, whereas empty ones and
        // those without channels are taken out.
        std::vector<uint32_t> expected;
    } const cases[] = {
        {"no signal", nullptr, {static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id()), keyId}},
        {"two channels", &twoChannels, {signalId, static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id()), keyId}},
        {"parametric", &parametric, {signalId, static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id()), keyId}},
        {"empty", &empty, {static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id()), keyId}},
        {"no channels", &noChannels, {static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id()), keyId}},
    };
    for (Case const& c : cases) {
        tree.Sink().Clear();
        tree.Source().Send(MakeTrain({c.signal, &resampling, &key}));
        auto const trains = tree.Sink().Trains();
        ASSERT_EQ(trains.size(), 1u) << c.what;
        EXPECT_EQ(trains[0].ids, c.expected) << c.what;
        if (c.signal != nullptr && c.signal != &empty && c.signal != &noChannels) {
            ASSERT_TRUE(trains[0].signal.has_value()) << c.what;
            EXPECT_EQ(trains[0].signal->samples(), c.signal->samples()) << c.what << ": passed unchanged";
        }
    }
    // A train of nothing but an empty signal leaves nothing to send.
    tree.Sink().Clear();
    tree.Source().Send(MakeTrain({&empty, nullptr, nullptr}));
    // With its only wagon taken out, the train must not be sent on as an empty one.
    EXPECT_EQ(tree.Sink().Count(), 0u);
}

TEST_F(FftModule, ReceivedKeysAreListedWithTheirNames) {
    // The lake is shared by the whole process, so it is emptied before the tables are read and
    // again at the end.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
    CQtParamInstance params(nullptr);
    ASSERT_TRUE(params.ReadTablesFromCandidateLake());
    tree.Build(FftTree());
    CSignalieee32 signal = MakeSignal(TestSamples(64, 4), 64, 0.001f, CMeasuringUnit::muSecond);
    // Location, channel and sensor are the parts that the listed line names, in this order; their
    // numbers must exist in the tables just read.
    signal.clavis().Location(1);
    signal.clavis().Channel(2);
    signal.clavis().Sensor(20);
    Pass(signal);
    // This switch is global, so its state is kept here and put back after both spellings have been
    // checked.
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    CQtParamInstance::ShowIdsInDialogs(false);
    auto lines = Module().Dialog().ReceivedKeyLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::wstring(lines[0].GetString()), L"Rotor A / Input shaft / Speed");
    CQtParamInstance::ShowIdsInDialogs(true);
    lines = Module().Dialog().ReceivedKeyLines();
    EXPECT_EQ(std::wstring(lines[0].GetString()), L"Rotor A [1] / Input shaft [2] / Speed [20]");
    CQtParamInstance::ShowIdsInDialogs(ids);
    params.PurgeTables();
    CParameterLake::Lake().clear();
}

TEST_F(FftModule, NameLongerThanTheKeyBufferIsRefusedWithAMessage) {
    // One character more than the 69 that the message allows.
    std::wstring const name(70, L'F');
    CSeaBase::ApplicationSea()->SetLine((name + L"-FftParams").c_str(), L"2 0 2 0 1");
    tree.Build(FftTree(name));
    CMuxFftModul& module = *dynamic_cast<CMuxFftModul*>(tree.Find(name.c_str()));
    EXPECT_EQ(module.FftTemplate().GetWindowType(), CIpWindow::WindowNone) << "the settings are not read";
    EXPECT_EQ(reports.Containing(L"is longer than 69 characters").size(), 1u) << "reported once";
    CSignalieee32 signal = MakeSignal(TestSamples(64, 4), 64, 0.001f, CMeasuringUnit::muSecond);
    // At the default factor 1, 64 samples give 32 lines; the stored factor 2 would have given 64.
    EXPECT_EQ(Pass(signal).signal->description().X(0).count(), 32) << "the module works on with its defaults";
}

}  // namespace
