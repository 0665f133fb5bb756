// The spectrum transform in a module tree on the main thread: order and frequency conversions and
// band sums against numpy, speeds at the limit, two-dimensional spectra, settings and the dialog.

#include "TessilTestSupport.h"

#include "processing-modules/TransformSpectraModule.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace tessiltest;

// Builds a source, the transform and a sink as one module tree for each test, sends synthetic
// spectra through it and checks what arrives. A test changes values in the module's dialog,
// applies them and then sends a train; the source sends on the calling thread, so the sink's
// copies can be read as soon as the send returns. Spectrum stores the speed in the signal's set
// points under the id that Resampling names, and this shared id ties the two parts of a train
// together. Expected lines come from a Python script given the same input, or from arithmetic on
// the settings. Applied settings last from train to train within a test, while the tree is rebuilt
// and the application sea purged between tests.
constexpr int kTransformSpeedId = 42;

// Modules are joined by the label their wires share: "Spectra" links the source to the transform,
// "Converted" links the transform to the sink. The module names matter too, because the fixture
// looks them up as "Source", "Transform" and "Sink".
std::vector<std::pair<std::wstring, std::wstring>> TransformTree() {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CTransformSpectraModule Transform Transform"},
        {L"Root.Modules", L"CTessilSink Sink Sink"},
        {L"Source.Modules", L"CtOutputWire Out Spectra 21"},
        {L"Transform.Modules", L"CtInputWire Input Spectra 17"},
        {L"Transform.Modules", L"CtOutputWire Output Converted 21"},
        {L"Sink.Modules", L"CtInputWire In Converted 17"},
    };
}

// The seed fixes the sequence, so equal seeds give equal lines, and a longer request starts with
// the same values as a shorter one. Levels lie between 0 and 1 and are not negative, so sums over
// lines cannot cancel out.
std::vector<float> Lines(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> level(0.0f, 1.0f);
    std::vector<float> lines(count);
    for (float& line : lines)
        line = level(random);
    return lines;
}

// A spectrum of n lines spaced d (orders or hertz), with the speed in its set points.
CSignalieee32 Spectrum(std::vector<float> const& lines, unsigned n, float d, bool orders, float rpm,
                       unsigned spectra = 0) {
    // The caller supplies n lines for a one-dimensional spectrum and n times spectra lines
    // otherwise; a spectra count of 0 selects the one-dimensional layout.
    CSignalieee32 spectrum;
    if (spectra == 0) {
        spectrum = MakeSignal(lines, n, d, orders ? CMeasuringUnit::muOrder : CMeasuringUnit::muHertz);
    } else {
        // X 0 counts the spectra, X 1 is the spectral axis.
        spectrum = MakeSignal(lines, spectra, 1.0f, CMeasuringUnit::muCount, n);
        // MakeSignal takes one spacing and one unit, which here went to the axis that counts the
        // spectra, so the spectral axis gets its own afterwards.
        spectrum.description().X(1).delta(d);
        spectrum.description().X(1).unit() =
            CMeasuringUnit(orders ? CMeasuringUnit::muOrder : CMeasuringUnit::muHertz, 0, 1, 1.0f, 0);
    }
    // The slot is defined with its id before the value goes in. A conversion finds the speed by
    // this id and not by the slot number, so resampling information naming another id does not
    // reach it.
    spectrum.set_point().def(2, kTransformSpeedId);
    spectrum.set_point()[2] = rpm;
    return spectrum;
}

// Synchronous resampling marks a spectrum over orders, a fixed rate one over hertz. This must
// agree with the orders argument given to Spectrum. Other speed ids serve the cases where the
// speed cannot be found (77) or none is named (-1).
CResampInfo Resampling(bool orders, int speedId = kTransformSpeedId) {
    CResampInfo info;
    info.ResampType(orders ? SResampInfoPOD::synchronous : SResampInfoPOD::fixed_rate);
    info.RefSpeedId(speedId);
    return info;
}

// Each test gets its own instance, so settings, counters and recorded reports from one test do not
// reach the next.
class TransformModule : public ::testing::Test {
protected:
    void SetUp() override { tree.Build(TransformTree()); }
    void TearDown() override {
        // The modules write their settings as they shut down, so the tree goes first; purging
        // before that would leave those lines in the sea for the next test.
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    // Valid while the fixture's tree stands. After tree.Destroy() a test has to find the module in
    // a tree of its own, as the settings test does.
    CTransformSpectraModule& Module() { return *dynamic_cast<CTransformSpectraModule*>(tree.Find(L"Transform")); }

    // Kind 0 converts to orders, 1 to frequencies and 2 to bands; the band kinds are 0 third
    // octaves, 1 octaves, 2 twelfth octaves and 3 Bark. The other dialog values stay as they are
    // and are applied along with these, so a test may set them before calling this.
    void Configure(int kind, int bandKind = 0) {
        TransformSpectraSettings& values = Module().Dialog().values;
        values.active = true;
        values.target_kind = kind;
        values.band_kind = bandKind;
        Module().Dialog().OnApply();
    }

    // What the sink got for one train of the spectrum and its resampling information.
    std::vector<ReceivedTrain> Pass(CSignalieee32& spectrum, CResampInfo* resampling,
                                    CThreadSynch::Key* key = nullptr) {
        // Clearing first makes the result hold just this train, so index 0 is its output even late
        // in a test.
        tree.Sink().Clear();
        // The parts travel in the order signal, resampling information, key, and a null pointer
        // leaves its part out. The id lists the tests compare follow this order.
        tree.Source().Send(MakeTrain({&spectrum, resampling, key}));
        return tree.Sink().Trains();
    }

    // The tolerance has an absolute and a relative share: 1e-4 at an expected 0, and 1.1e-3 at an
    // expected 10. A failed ASSERT leaves this helper but not the calling test, so later cases
    // still run.
    void ExpectLines(CSignalieee32 const& got, std::vector<float> const& expected, std::string const& what) {
        // The sizes are compared first because the loop indexes the received samples by the
        // expected count.
        ASSERT_EQ(got.samples(), expected.size()) << what;
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_NEAR(got.begin()[k], expected[k], 1e-4f * (1.0f + std::fabs(expected[k]))) << what << " line " << k;
    }

    // Declared before the tree, so it is constructed first and destroyed after it.
    seatest::ReportRecorder reports;
    Tree tree;
};

// The cases are chosen by how input spacing and reach compare with the output grid. At 3000 rpm
// one order is 50 Hz, so 0.25 orders are 12.5 Hz and four input lines fall on each 50 Hz line. In
// the other direction 5 Hz are 0.1 orders at 3000 rpm, finer than the 0.25 grid and summed, but
// 0.3 orders at 1000 rpm, coarser than the grid and interpolated.
TEST_F(TransformModule, ConvertedSpectraEqualTheReferenceOnGridsAboveAndBelowTheInput) {
    struct Case {
        char const* what;
        char const* direction;
        bool orders;
        unsigned n;
        float d;
        int kind;
        float rpm;
        unsigned highest;     // the configured highest frequency (Hz)
        unsigned resolution;  // and frequency resolution
        unsigned spectra;     // 0: one-dimensional
        // For frequencies this is highest over resolution, as in 20000 / 5 = 4000 or 16000 / 50 =
        // 320. For orders it follows from settings this test leaves alone: 1024 lines of 0.25
        // reach 256 orders.
        unsigned expectedLines;
        float expectedSpacing;
    } const cases[] = {
        // 256 lines of 0.25 orders at 1 500 rpm reach 1 600 Hz; the grid runs on to 20 000 Hz.
        {"orders onto a grid far above their top", "order-frequency", true, 256, 0.25f, 1, 1500.0f, 20000, 5, 0, 4000,
         5.0f},
        {"the same, three spectra", "order-frequency", true, 256, 0.25f, 1, 1500.0f, 20000, 5, 3, 4000, 5.0f},
        {"orders summed onto a grid above their top", "order-frequency", true, 1024, 0.25f, 1, 3000.0f, 16000, 50, 0,
         320, 50.0f},
        {"the same, three spectra", "order-frequency", true, 1024, 0.25f, 1, 3000.0f, 16000, 50, 3, 320, 50.0f},
        {"orders summed onto a grid below their top", "order-frequency", true, 1024, 0.25f, 1, 5000.0f, 16000, 50, 0,
         320, 50.0f},
        {"the same, two spectra", "order-frequency", true, 1024, 0.25f, 1, 5000.0f, 16000, 50, 2, 320, 50.0f},
        {"frequencies summed onto orders above their top", "frequency-order", false, 2048, 5.0f, 0, 3000.0f, 16000, 50,
         0, 1024, 0.25f},
        {"frequencies interpolated onto orders below their top", "frequency-order", false, 2048, 5.0f, 0, 1000.0f,
         16000, 50, 0, 1024, 0.25f},
        {"the same, three spectra", "frequency-order", false, 2048, 5.0f, 0, 1000.0f, 16000, 50, 3, 1024, 0.25f},
        {"frequencies spanning the highest frequency", "frequency-frequency", false, 3200, 5.0f, 1, 3000.0f, 16000, 50,
         0, 320, 50.0f},
        {"the same, two spectra", "frequency-frequency", false, 3200, 5.0f, 1, 3000.0f, 16000, 50, 2, 320, 50.0f},
    };
    unsigned resultId = 2000;
    for (Case const& c : cases) {
        std::string const what = std::string(c.what) + " (" + c.direction + ")";
        // Both values are set before Configure, which applies them together with the kind.
        TransformSpectraSettings& values = Module().Dialog().values;
        values.highest_frequency = c.highest;
        values.frequency_resolution = c.resolution;
        Configure(c.kind);
        unsigned const spectra = std::max(c.spectra, 1u);
        // The seed depends on the line count and speed but not on the number of spectra, so a "the
        // same" case begins with the very lines of its one-dimensional partner.
        std::vector<float> const lines = Lines(static_cast<size_t>(c.n) * spectra, c.n + static_cast<unsigned>(c.rpm));
        CSignalieee32 spectrum = Spectrum(lines, c.n, c.d, c.orders, c.rpm, c.spectra);
        spectrum.set_id(++resultId);  // a new layout is a new measurement result
        CResampInfo resampling = Resampling(c.orders);
        auto const trains = Pass(spectrum, &resampling);
        ASSERT_EQ(trains.size(), 1u) << what;
        ASSERT_TRUE(trains[0].signal.has_value()) << what;
        CSignalieee32 const& got = *trains[0].signal;
        // With several spectra X 0 counts them and the converted axis is X 1; a single spectrum
        // has its converted axis at X 0.
        CXChannelDescription const& axis = got.description().X(c.spectra > 0 ? 1 : 0);
        EXPECT_EQ(axis.count(), static_cast<int>(c.expectedLines)) << what;
        EXPECT_FLOAT_EQ(axis.delta(), c.expectedSpacing) << what;
        EXPECT_EQ(axis.origin(), 0.0f) << what;
        EXPECT_EQ(axis.unit().unit(), c.kind == 0 ? CMeasuringUnit::muOrder : CMeasuringUnit::muHertz) << what;
        // The conversion must leave the number of spectra alone and change just the spectral axis.
        if (c.spectra > 0) {
            EXPECT_EQ(got.description().X(0).count(), static_cast<int>(c.spectra)) << what;
        }
        // The script gets the raw input lines and the expected grid, so its result does not depend
        // on the module's output. The last argument is the configured highest frequency, which
        // also goes along for conversions to orders.
        std::vector<float> const expected = RunReference(
            "transform_reference.py", lines,
            {"sum", std::to_string(c.n), std::to_string(c.d), std::to_string(c.expectedSpacing), std::to_string(c.rpm),
             c.direction, std::to_string(c.expectedLines), std::to_string(spectra), std::to_string(c.highest)});
        ExpectLines(got, expected, what);
    }
}

// The speed is 0 here, which does no harm because converting hertz to hertz needs none.
TEST_F(TransformModule, FrequencyToFrequencyKeepsEveryToneAtItsFrequency) {
    // 1 000 Hz in a spectrum spanning 10 240 Hz, converted onto 50 Hz lines up to 16 000 Hz.
    Configure(1);
    std::vector<float> lines(2048, 0.0f);
    lines[200] = 1.0f;
    CSignalieee32 spectrum = Spectrum(lines, 2048, 5.0f, false, 0.0f);
    CResampInfo resampling = Resampling(false);
    auto const trains = Pass(spectrum, &resampling);
    ASSERT_EQ(trains.size(), 1u);
    CSignalieee32 const& got = *trains[0].signal;
    // Line 20 spans above 950 Hz up to 1 000 Hz (input lines 191 to 200).
    EXPECT_FLOAT_EQ(got.begin()[20], 1.0f);
    float total = 0.0f;
    for (unsigned k = 0; k < got.samples(); ++k)
        total += got.begin()[k];
    // A total of 1 shows that the tone was counted once: it was neither lost at the edge nor added
    // to a second line.
    EXPECT_FLOAT_EQ(total, 1.0f);
}

// The inputs in hertz carry speed 0 and are still summed into bands; the one in orders needs its
// 1920 rpm to place its lines in hertz.
TEST_F(TransformModule, BandsEqualSumsOverTheBandEdgesOfTheConverter) {
    struct Case {
        char const* what;
        bool orders;
        unsigned n;
        float d;
        float rpm;
        int bandKind;
        // The input spacing in hertz as the reference gets it. For the order case 0.0625 x 1920 x
        // 0.0166667 is about 2.000004 and not 2, because the factor is a rounded 1/60;
        // std::to_string keeps six decimals, so the difference reaches the script.
        float lineHz;
    } const cases[] = {
        {"third octaves", false, 8192, 2.0f, 0.0f, 0, 2.0f},
        {"octaves", false, 8192, 2.0f, 0.0f, 1, 2.0f},
        {"twelfth octaves", false, 8192, 2.0f, 0.0f, 2, 2.0f},
        {"Bark", false, 8192, 2.0f, 0.0f, 3, 2.0f},
        {"third octaves of orders", true, 4096, 0.0625f, 1920.0f, 0, 0.0625f * 1920.0f * 0.0166667f},
    };
    for (Case const& c : cases) {
        Configure(2, c.bandKind);
        std::vector<float> const lines = Lines(c.n, 31 + static_cast<unsigned>(c.bandKind));
        CSignalieee32 spectrum = Spectrum(lines, c.n, c.d, c.orders, c.rpm);
        CResampInfo resampling = Resampling(c.orders);
        auto const trains = Pass(spectrum, &resampling);
        ASSERT_EQ(trains.size(), 1u) << c.what;
        ASSERT_TRUE(trains[0].signal.has_value()) << c.what;
        CSignalieee32 const& got = *trains[0].signal;
        // A band axis has no physical unit: its lines are numbered in steps of 1, whatever widths
        // the bands have.
        EXPECT_EQ(got.description().X(0).unit().unit(), CMeasuringUnit::muCount) << c.what;
        EXPECT_EQ(got.description().X(0).delta(), 1.0f) << c.what;
        std::vector<float> const expected =
            RunReference("transform_reference.py", lines,
                         {"bands", std::to_string(c.n), std::to_string(c.lineHz), std::to_string(c.bandKind), "16000"});
        ExpectLines(got, expected, c.what);
    }
}

// The counts follow from the settings and not from the reach of the input. The orders end at 256 x
// 50 = 12800 Hz but fill a 320-line axis up to 16000 Hz, and 10240 Hz is 204.8 orders but fills
// 1024 lines up to 256 orders.
TEST_F(TransformModule, GeneratedAxesHaveTheirLineCounts) {
    Configure(1);
    CSignalieee32 orders = Spectrum(Lines(1024, 1), 1024, 0.25f, true, 3000.0f);
    CResampInfo orderInfo = Resampling(true);
    EXPECT_EQ(Pass(orders, &orderInfo)[0].signal->description().X(0).count(), 320);
    Configure(0);
    CSignalieee32 frequencies = Spectrum(Lines(2048, 2), 2048, 5.0f, false, 3000.0f);
    CResampInfo frequencyInfo = Resampling(false);
    EXPECT_EQ(Pass(frequencies, &frequencyInfo)[0].signal->description().X(0).count(), 1024);
}

// The limit counts 30 rpm itself as usable. It applies to orders kept as orders too, where no
// conversion is needed, and it withholds the signal while the other parts of the train go on.
TEST_F(TransformModule, SpeedsBelowThirtyRpmWithholdOnlyTheSpectrum) {
    States states;
    CThreadSynch::Key key = states.Command(L"InsertCandidate");
    auto const keyId = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
    auto const infoId = static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id());
    struct Case {
        int kind;
        bool orders;
        float rpm;
        // For orders with kind 0 this means that the spectrum arrives, still over orders.
        bool converted;
    } const cases[] = {
        {1, true, 29.0f, false},
        {1, true, 30.0f, true},
        {2, true, 29.0f, false},
        {2, true, 30.0f, true},
        {0, true, 29.0f, false},
        {0, true, 30.0f, true},
        {0, false, 29.0f, false},
        {0, false, 30.0f, true},
        // A speed that is not a number, or infinite, is no speed to convert with.
        {1, true, std::nanf(""), false},
        {1, true, INFINITY, false},
        {0, false, std::nanf(""), false},
        {0, false, INFINITY, false},
    };
    // NaN and infinity need cases of their own because neither compares as less than 30, so a
    // plain check for low speeds would let both through.
    for (Case const& c : cases) {
        Configure(c.kind);
        CSignalieee32 spectrum = Spectrum(Lines(1024, 3), 1024, c.orders ? 0.25f : 5.0f, c.orders, c.rpm);
        CResampInfo resampling = Resampling(c.orders);
        auto const trains = Pass(spectrum, &resampling, &key);
        std::string const what = "kind " + std::to_string(c.kind) + " rpm " + std::to_string(c.rpm);
        ASSERT_EQ(trains.size(), 1u) << what;
        if (c.converted) {
            ASSERT_TRUE(trains[0].signal.has_value()) << what;
            // Indexed by kind: orders, hertz, and the plain count of a band axis.
            unsigned const target[] = {CMeasuringUnit::muOrder, CMeasuringUnit::muHertz, CMeasuringUnit::muCount};
            EXPECT_EQ(trains[0].signal->description().X(0).unit().unit(), target[c.kind]) << what;
        } else {
            EXPECT_EQ(trains[0].ids, (std::vector<uint32_t>{infoId, keyId})) << what << ": the key still travels";
        }
    }
}

// A speed whose fixed-frequency spectrum would need more lines than the module sums into is
// withheld with one warning for the run of such trains; the scratch buffers stay small.
TEST_F(TransformModule, ASpeedBeyondTheLineLimitWithholdsTheSpectrumWithOneWarning) {
    auto const infoId = static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id());
    Configure(1);
    // 1024 lines of 0.25 orders at 1 Hz out: lines = 256 orders x rpm / 60.
    float const halfTheLimit = 60.0f * static_cast<float>(CTransformSpectraModule::kMaxResultLines / 2) / 256.0f;
    struct Case {
        float rpm;
        bool converted;
        // The count runs over all cases. The first three withheld trains form one run and share a
        // warning, the converted train at 3000 rpm ends that run, and the next withheld one starts
        // a second. At 1e9 rpm about 4.27e9 lines would be needed, and at 1e10 the count no longer
        // fits in 32 bits.
        size_t warnings;  // so far
    } const cases[] = {
        {1e9f, false, 1},   {1e10f, false, 1}, {2e10f, false, 1},
        {3000.0f, true, 1}, {1e10f, false, 2}, {halfTheLimit, true, 2},
    };
    TransformSpectraSettings& values = Module().Dialog().values;
    // At 1 Hz the output axis itself stays well within the limit, so it is the speed that decides
    // whether a spectrum is withheld.
    values.frequency_resolution = 1;
    Module().Dialog().OnApply();
    for (Case const& c : cases) {
        CSignalieee32 spectrum = Spectrum(Lines(1024, 5), 1024, 0.25f, true, c.rpm);
        CResampInfo resampling = Resampling(true);
        auto const trains = Pass(spectrum, &resampling);
        std::string const what = "rpm " + std::to_string(c.rpm);
        ASSERT_EQ(trains.size(), 1u) << what;
        EXPECT_EQ(trains[0].signal.has_value(), c.converted) << what;
        if (!c.converted) {
            EXPECT_EQ(trains[0].ids, (std::vector<uint32_t>{infoId})) << what;
        }
        EXPECT_EQ(reports.Containing(L"would need").size(), c.warnings) << what;
    }
    // Spells out the limit as it appears in the message, so a change of kMaxResultLines has to be
    // followed here.
    EXPECT_EQ(reports.Containing(L"more than 4194304").size(), 2u);
}

// Settings whose generated axis would pass the line limit withhold the spectra with one warning
// naming them (a highest value of 2^32-1 once sized the output at -1 lines); sound settings
// convert again.
TEST_F(TransformModule, SettingsBeyondTheLineLimitWithholdTheSpectraWithOneWarning) {
    auto const infoId = static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id());
    struct Case {
        char const* what;
        bool orders;
        int kind;
        unsigned highest_frequency;
        unsigned frequency_resolution;
        float order_resolution;
    } const cases[] = {
        {"frequencies up to 2^32-1 Hz", true, 1, 4294967295u, 1, 0.25f},
        {"frequencies up to 4 194 305 Hz", false, 1, 4194305u, 1, 0.25f},
        {"orders of 1e-30", false, 0, 16000, 50, 1e-30f},
        {"orders of 1e-5", false, 0, 16000, 50, 1e-5f},
    };
    for (Case const& c : cases) {
        // The recorder keeps the warnings of earlier cases, so each case compares with the count
        // at its own start.
        size_t const before = reports.Containing(L"would give spectra").size();
        TransformSpectraSettings& values = Module().Dialog().values;
        values.active = true;
        values.target_kind = c.kind;
        values.highest_frequency = c.highest_frequency;
        values.frequency_resolution = c.frequency_resolution;
        values.order_resolution = c.order_resolution;
        Module().Dialog().OnApply();
        // The second train, under unchanged settings, must be withheld without adding a warning.
        for (int round = 0; round < 2; ++round) {
            CSignalieee32 spectrum = Spectrum(Lines(1024, 6), 1024, c.orders ? 0.25f : 5.0f, c.orders, 3000.0f);
            CResampInfo resampling = Resampling(c.orders);
            auto const trains = Pass(spectrum, &resampling);
            ASSERT_EQ(trains.size(), 1u) << c.what;
            EXPECT_FALSE(trains[0].signal.has_value()) << c.what;
            EXPECT_EQ(trains[0].ids, (std::vector<uint32_t>{infoId})) << c.what;
        }
        auto const warnings = reports.Containing(L"would give spectra");
        ASSERT_EQ(warnings.size(), before + 1) << c.what;
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // warning begins with the module's name.
        EXPECT_EQ(warnings.back().text.rfind(Module().UserIfName().GetString(), 0), 0u) << c.what;
        EXPECT_NE(warnings.back().text.find(L"more than 4194304: withheld"), std::wstring::npos) << c.what;
    }
    // The order resolution stays at 1e-5 from the last case. Converting to frequencies must work
    // all the same, since that value plays no part in the frequency axis.
    TransformSpectraSettings& values = Module().Dialog().values;
    values.target_kind = 1;
    values.highest_frequency = 16000;
    values.frequency_resolution = 50;
    Module().Dialog().OnApply();
    CSignalieee32 spectrum = Spectrum(Lines(1024, 6), 1024, 0.25f, true, 3000.0f);
    CResampInfo resampling = Resampling(true);
    auto const trains = Pass(spectrum, &resampling);
    ASSERT_EQ(trains.size(), 1u);
    ASSERT_TRUE(trains[0].signal.has_value());
    EXPECT_EQ(trains[0].signal->samples(), 320u);
}

// The input has 512 lines and a conversion to frequencies gives 320, so the sample count alone
// tells a passed spectrum from a converted one.
TEST_F(TransformModule, TrainsPassUnchangedWhereThereIsNothingToConvert) {
    auto const signalId = static_cast<uint32_t>(MarshalingYard::ID<CSignalieee32>::id());
    auto const infoId = static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id());
    CSignalieee32 orders = Spectrum(Lines(512, 4), 512, 0.25f, true, 3000.0f);
    CResampInfo orderInfo = Resampling(true);

    Configure(0);
    auto trains = Pass(orders, &orderInfo);
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(trains[0].signal->samples(), 512u) << "order spectra stay order spectra";

    Configure(1);
    trains = Pass(orders, nullptr);
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(trains[0].signal->samples(), 512u) << "without resampling information";

    // Spectrum defines id 42 and not 77. Unlike a train without resampling information, which
    // passes, a train naming a speed it does not carry loses its spectrum.
    CResampInfo unknownSpeed = Resampling(true, 77);
    trains = Pass(orders, &unknownSpeed);
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(trains[0].ids, std::vector<uint32_t>{infoId}) << "speed not in the set points: withheld while active";

    Module().Dialog().values.active = false;
    Module().Dialog().OnApply();
    trains = Pass(orders, &unknownSpeed);
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(trains[0].ids, (std::vector<uint32_t>{signalId, infoId})) << "inactive: passes";
    EXPECT_EQ(trains[0].signal->samples(), 512u);

    // The configured reference speed stands in for a train that names none.
    Module().Dialog().values.active = true;
    Module().Dialog().values.reference_speed = kTransformSpeedId;
    Module().Dialog().OnApply();
    // An id of -1 names no speed, so the configured reference speed 42 is looked up in the set
    // points and gives 3000 rpm.
    CResampInfo noSpeed = Resampling(true, -1);
    trains = Pass(orders, &noSpeed);
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(trains[0].signal->samples(), 320u);

    // Works on a copy so that the original stays unmarked. The settings and resampling information
    // would convert an ordinary spectrum, so the 512 samples are due to the parametric mark.
    CSignalieee32 parametric = orders;
    parametric.description().Y(0).parametric(true);
    trains = Pass(parametric, &orderInfo);
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(trains[0].signal->samples(), 512u) << "parametric signals pass";
}

TEST_F(TransformModule, ResultKeyCountersAndTheInsertCommand) {
    TransformSpectraSettings& values = Module().Dialog().values;
    // Instrument and channel are replaced in the output's key; the other parts stay at -1 and come
    // through from the input.
    values.result_key.Instrument(3100);
    values.result_key.Channel(12);
    Configure(1);
    CSignalieee32 orders = Spectrum(Lines(1024, 6), 1024, 0.25f, true, 3000.0f);
    CResampInfo resampling = Resampling(true);
    for (int i = 0; i < 3; ++i)
        Pass(orders, &resampling);
    auto trains = Pass(orders, &resampling);
    CClavis const key(trains[0].signal->clavis());
    EXPECT_EQ(key.Instrument(), 3100);
    EXPECT_EQ(key.Channel(), 12);
    EXPECT_EQ(key.Location(), 5) << "parts left at -1 are kept";
    EXPECT_EQ(key.Mode(), 3) << "the output carries the input's test step";
    auto received = Module().ReceivedSnapshot();
    ASSERT_EQ(received.counters.size(), 1u);
    // Three trains in the loop and one after it make four order spectra, counted in the first
    // number; the second stays 0. The order span is 1024 x 0.25 = 256.
    EXPECT_EQ(received.counters.begin()->second, std::make_pair(4, 0));
    EXPECT_FLOAT_EQ(received.speed, 3000.0f);
    EXPECT_FLOAT_EQ(received.order_span, 256.0f);

    // Apply without a change keeps the counting; a change starts it again.
    Module().Dialog().OnApply();
    Pass(orders, &resampling);
    EXPECT_EQ(Module().ReceivedSnapshot().counters.begin()->second.first, 5);
    Module().Dialog().values.frequency_resolution = 25;
    Module().Dialog().OnApply();
    trains = Pass(orders, &resampling);
    EXPECT_EQ(Module().ReceivedSnapshot().counters.begin()->second.first, 1);
    // The changed resolution reaches the output with the next train: 16000 / 25 = 640 lines.
    EXPECT_EQ(trains[0].signal->description().X(0).count(), 640);

    // The insert command zeroes the counts and maxima but keeps the entry of the known key, which
    // is why the dialog still lists one line.
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    received = Module().ReceivedSnapshot();
    EXPECT_EQ(received.counters.begin()->second.first, 0);
    EXPECT_EQ(received.speed, 0.0f);
    EXPECT_EQ(received.order_span, 0.0f);
    auto const lines = Module().Dialog().ReceivedLines();
    ASSERT_EQ(lines.size(), 1u) << "no maxima after the insert, only the key's line";
    EXPECT_NE(std::wstring(lines[0].GetString()).find(L"(Ord): 0"), std::wstring::npos);
}

TEST_F(TransformModule, ReceivedMaximaAreListedForTheDialog) {
    Configure(1);
    CSignalieee32 orders = Spectrum(Lines(1024, 7), 1024, 0.25f, true, 3000.0f);
    CResampInfo orderInfo = Resampling(true);
    Pass(orders, &orderInfo);
    CSignalieee32 frequencies = Spectrum(Lines(2048, 8), 2048, 5.0f, false, 3000.0f);
    // A different sensor gives this spectrum a key of its own and so its own line. Three maxima, a
    // heading and two curves make up the six lines.
    frequencies.clavis().Sensor(8);
    CResampInfo frequencyInfo = Resampling(false);
    Pass(frequencies, &frequencyInfo);
    auto const lines = Module().Dialog().ReceivedLines();
    ASSERT_EQ(lines.size(), 6u);
    // All three maxima use 3000 rpm = 50 Hz: 256 orders x 50 = 12800 Hz, and 10240 Hz / 50 =
    // 204.8, shown rounded as 205 orders.
    EXPECT_EQ(std::wstring(lines[0].GetString()), L"Max. speed received: 3000 rpm = 50.0 Hz");
    EXPECT_EQ(std::wstring(lines[1].GetString()),
              L"Max. order received:  256 \u2206 0.25 \u2013> max. freq. = 12800 Hz");
    EXPECT_EQ(std::wstring(lines[2].GetString()),
              L"Max. frequency received: 10240 Hz \u2206 5.00 \u2013> max. order =  205 Ord");
    EXPECT_EQ(std::wstring(lines[3].GetString()), L"\u2014\u2014 Received curves: \u2014\u2014");
    EXPECT_NE(std::wstring(lines[4].GetString()).find(L"(Ord): 1"), std::wstring::npos);
    EXPECT_NE(std::wstring(lines[5].GetString()).find(L"(FixFs): 1"), std::wstring::npos);
}

TEST_F(TransformModule, SettingsAreReadAndWritten) {
    // The fixture's tree has to go before the lines are set, as its modules write their settings
    // on shutdown and would replace them. TearDown then calls Destroy on the same tree once more.
    tree.Destroy();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->SetLine(L"Transform-Active", L"1");
    // The fields are target kind, highest order, order resolution, highest frequency, frequency
    // resolution, band kind and reference speed. The active flag has its own line.
    sea->SetLine(L"Transform-Settings", L"2 128 0.5 8000 25 1 42");
    Tree configured;
    configured.Build(TransformTree());
    auto& module = *dynamic_cast<CTransformSpectraModule*>(configured.Find(L"Transform"));
    TransformSpectraSettings const& settings = module.Settings();
    EXPECT_TRUE(settings.active);
    EXPECT_EQ(settings.target_kind, 2);
    EXPECT_EQ(settings.highest_order, 128u);
    EXPECT_FLOAT_EQ(settings.order_resolution, 0.5f);
    EXPECT_EQ(settings.highest_frequency, 8000u);
    EXPECT_EQ(settings.frequency_resolution, 25u);
    EXPECT_EQ(settings.band_kind, 1);
    EXPECT_EQ(settings.reference_speed, 42);
    EXPECT_EQ(module.Dialog().values.band_kind, 1) << "the dialog took the module's values";
    module.Dialog().values.highest_frequency = 4000;
    module.Dialog().OnApply();
    // Makes the module write its settings to the sea; without this call the line read next would
    // still be the one set above.
    module.LookupParams(2);
    CString line;
    sea->GetLine(L"Transform-Settings", line);
    // The resolution read as 0.5 comes back with six decimals, so a written line need not match
    // the text it was read from.
    EXPECT_EQ(std::wstring(line.GetString()), L"2 128 0.500000 4000 25 1 42");
    configured.Destroy();
}

// No train passes between applying and opening again, so refilling the dialog from the module at
// that moment could bring back the old value.
TEST_F(TransformModule, OpeningTheOpenDialogAgainKeepsItsValues) {
    Module().OnPopupDialog();
    Module().Dialog().values.highest_frequency = 4000;
    Module().Dialog().OnApply();
    Module().OnPopupDialog();
    EXPECT_EQ(Module().Dialog().values.highest_frequency, 4000u) << "before the module took them over";
    EXPECT_TRUE(Module().Dialog().IsShown());
}

// The position of an item is the band kind it selects, so the order must match the kinds used in
// the band sums: octaves at 1 and Bark at 3.
TEST_F(TransformModule, BandComboItemsFollowTheLanguageOfTheOctaveText) {
    auto const items = CTransformSpectraDialog::BandItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(std::wstring(items[3].GetString()), L"Bark-Skala") << "the table has only the German text";
    EXPECT_EQ(std::wstring(items[1].GetString()), L"1 Oktave");
}

}  // namespace
