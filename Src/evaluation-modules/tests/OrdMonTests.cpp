// The order monitor's tracks on ordmon.lake: band maximum and band energy of linear, power and
// dB spectra against numpy (ordmon_reference.py), the level rows (band maximum and energy, dB and
// linear), the residual outside the band-maximum hats, the parameter errors and messages, and
// results with the trigger's cell; the module in a tree: results at trigger events, the wagons that
// pass, undefined points, the RMS gauge and resets.

#include "ShiftTestSupport.h"

#include "evaluation-modules/OrdMon.h"
#include "evaluation-modules/OrdMonModule.h"

#include "module-framework/CommandNames.h"

#include "Runcible/SCSClient.h"

#include <cmath>
#include <limits>

namespace {

using shifttest::Arg;
using tessiltest::ReceivedTrain;
using tessiltest::RunReference;

unsigned const kLines = 16;
float const kStep = 0.5f;  // orders per line: O2..O4 are lines 4 to 8

// Kind 1 is a linear spectrum and kind 2 a power spectrum, the kind being passed on as the
// exponent of the unit. Kind 3 is a level in dB over 2e-5, marked by the log flag. The reference
// script gets the same number.
CMeasuringUnit UnitOf(int kind) {
    if (kind == 3)
        return CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 2e-5f, CMeasuringUnit::flagLog);
    return CMeasuringUnit(CMeasuringUnit::muPascal, 0, static_cast<short>(kind), 1.0f, 0);
}

// The id is the same for every spectrum made here, so a track built for one accepts another of the
// same shape; a test that needs a different signal must set the id itself. The sensor goes into
// both the clavis and the application's signal id.
CSignalieee32 Spectrum(std::vector<float> const& lines, int unitKind, float gauge = 1.0f, int sensor = 21) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(lines.size()));
    description.X(0).delta(kStep);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muOrder, 0, 1, 1.0f, 0);
    description.Y(0).unit() = UnitOf(unitKind);
    description.Y(0).gauge_factor(gauge);
    description.Y(0).AppSigId(sensor);
    CSignalieee32 spectrum(description);
    spectrum.reshape_array();
    std::copy(lines.begin(), lines.end(), spectrum.begin());
    spectrum.clavis() = CClavis(3, 2100, 1, 5, 0, sensor).Base();
    spectrum.set_id(4242);
    return spectrum;
}

std::vector<float> Lines(unsigned seed, float scale = 1.0f) {
    std::vector<float> x(kLines);
    for (unsigned i = 0; i < kLines; ++i)
        x[i] = scale * (0.1f + static_cast<float>((i * 7 + seed * 5) % 11)) * (i % 3 == 1 ? -1.0f : 1.0f);
    return x;
}

class OrdMonTest : public ::testing::Test {
protected:
    // The lake is shared by the whole process, so it is emptied before the read. The tables come
    // from the lake and must follow it, and the client is registered before the commands that
    // bring it into a running measurement in mode 3.
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString((ostreltest::OstrelData() + "/ordmon.lake").c_str())));
        bool const read = params.ReadTablesFromCandidateLake();
        // The reports are gathered into one text so that a failed read says which table or value
        // was at fault.
        std::wstring told;
        for (auto const& report : reports.Reports())
            told += report.text;
        ASSERT_TRUE(read) << platform::ToUtf8(CString(told.c_str()));
        client.RegisterAll();
        for (auto [command, arg] :
             {std::pair{L"InsertCandidate", 0}, {L"BeginMode", 3}, {L"StartAcousticMeasurement", 0}})
            client.Process(states.Command(command, arg));
    }
    void TearDown() override {
        params.PurgeTables();
        CParameterLake::Lake().clear();
    }
    // Finds a track by the instrument and parameter parts of its key, or returns null. The monitor
    // keeps ownership, so the pointer must not be used after the monitor is gone.
    COrdMonCore* Track(COrdMon const& monitor, int parameter, int instrument = 2001) {
        for (auto const& track : monitor.Tracks())
            if (track->Key().part[4] == parameter && track->Key().part[1] == instrument)
                return track.get();
        return nullptr;
    }
    size_t Told(wchar_t const* part) { return reports.Containing(part).size(); }

    CQtParamInstance params{nullptr};
    tessiltest::States states;
    CSCSClient client;
    seatest::ReportRecorder reports;
};

// One row for the parameterised test. The calculation named in calc is meant for the script and
// must be the one the lake defines for the parameter; unit is a kind for UnitOf.
struct Level {
    int parameter;
    char const* calc;
    int unit;
    float gauge;
    bool rms;
};

class OrdMonLevels : public OrdMonTest, public ::testing::WithParamInterface<Level> {};

TEST_P(OrdMonLevels, AgainstNumpy) {
    Level const c = GetParam();
    std::vector<float> x = Lines(static_cast<unsigned>(c.parameter));
    // Moves the lines to levels between 19.8 and 60.2 dB, as 40 + 2 * 10.1 = 60.2.
    if (c.unit == 3)
        for (float& v : x)
            v = 40.0f + 2.0f * v;
    // A power spectrum has no negative lines.
    if (c.unit == 2)
        for (float& v : x)
            v = std::fabs(v);
    CSignalieee32 const spectrum = Spectrum(x, c.unit, c.gauge);
    COrdMon monitor(&params, &client);
    monitor.Build(spectrum, c.rms);
    COrdMonCore* track = Track(monitor, c.parameter);
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->Calculate(spectrum), COrdMonCore::kComputed);
    // The factor on the amplitude: without the RMS gauge the result is a peak value, sqrt(2) times
    // the RMS. A gauge of 0.5 without RMS gives 0.7071.
    float const f = c.gauge * (c.rms ? 1.0f : std::sqrt(2.0f));
    std::vector<std::string> args = {c.calc, std::to_string(c.unit), Arg(f)};
    // The script gets the bands the track has found, which lets parameter 407 have its own set.
    // For the other parameters the band is checked on its own below, so a wrong band cannot agree
    // with itself.
    for (COrdMonCore::Band const& band : track->Bands())
        args.push_back(std::to_string(band.startLine) + "-" + std::to_string(band.stopLine));
    std::vector<float> const ref = RunReference("ordmon_reference.py", x, args);
    ASSERT_EQ(ref.size(), 1u);
    // Relative for references above 1 and absolute below, so that a small reference does not ask
    // for more than float precision gives.
    EXPECT_NEAR(track->Result().value(), ref[0], 1e-5f * std::max(1.0f, std::fabs(ref[0])));
    if (c.parameter != 407) {
        ASSERT_EQ(track->Bands().size(), 1u);
        EXPECT_EQ(track->Bands()[0].startLine, 4u);
        EXPECT_EQ(track->Bands()[0].stopLine, 8u);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrdMonLevels,
                         ::testing::Values(Level{400, "max", 1, 1.0f, true}, Level{400, "max", 2, 2.0f, true},
                                           Level{400, "max", 3, 0.5f, false}, Level{401, "energy", 1, 1.5f, true},
                                           Level{401, "energy", 2, 1.0f, false}, Level{401, "energy", 3, 2.0f, true},
                                           Level{402, "max", 1, 1.0f, false}, Level{403, "energy", 3, 1.0f, true},
                                           Level{407, "energy", 1, 1.0f, true}));

TEST_F(OrdMonTest, EveryLevelRowOfBandMaximumAndEnergy) {
    struct Case {
        char const* what;
        int parameter;
        int unit;
        bool rms;
        std::vector<std::pair<unsigned, float>> lines;
        float value;
    };
    // Two lines at 60 dB add up in energy to 60 + 10 * log10(2) = 63.0103. The maximum is taken by
    // magnitude, so -70 dB beats 60 dB and comes out as 70. A linear 1.0 without the RMS gauge
    // becomes sqrt(2). All the lines set lie in the band from 4 to 8.
    Case const cases[] = {
        {"two lines at 60 dB, energy", 401, 3, true, {{4, 60.0f}, {5, 60.0f}}, 63.0103f},
        {"-70 dB against 60 dB, maximum", 400, 3, true, {{4, -70.0f}, {6, 60.0f}}, 70.0f},
        {"linear 1.0 without RMS gauge", 400, 1, false, {{5, 1.0f}}, 1.4142135f},
    };
    for (Case const& c : cases) {
        // The other lines carry no energy, and no magnitude.
        std::vector<float> x(kLines, c.parameter == 401 ? -300.0f : 0.0f);
        for (auto [line, value] : c.lines)
            x[line] = value;
        CSignalieee32 const spectrum = Spectrum(x, c.unit);
        COrdMon monitor(&params, &client);
        monitor.Build(spectrum, c.rms);
        COrdMonCore* track = Track(monitor, c.parameter);
        ASSERT_NE(track, nullptr) << c.what;
        ASSERT_EQ(track->Calculate(spectrum), COrdMonCore::kComputed) << c.what;
        EXPECT_NEAR(track->Result().value(), c.value, 1e-4f) << c.what;
    }
}

TEST_F(OrdMonTest, TheResidualLeavesOutTheBandMaximumHats) {
    std::vector<float> x = Lines(3);
    // Far above every other line, so it would be the result at once if the hat were not cut out.
    x[6] = 50.0f;  // inside the hat O2..O4: not residual
    x[11] = -9.5f;
    CSignalieee32 const spectrum = Spectrum(x, 1);
    COrdMon monitor(&params, &client);
    monitor.Build(spectrum, true);
    COrdMonCore* residual = Track(monitor, 420, 2007);
    ASSERT_NE(residual, nullptr);
    ASSERT_EQ(residual->Bands().size(), 2u) << "the energy hat 431 is not cut out";
    EXPECT_EQ(residual->Bands()[0].startLine, 0u);
    EXPECT_EQ(residual->Bands()[0].stopLine, 3u);
    EXPECT_EQ(residual->Bands()[1].startLine, 9u);
    EXPECT_EQ(residual->Bands()[1].stopLine, kLines - 1);
    ASSERT_EQ(residual->Calculate(spectrum), COrdMonCore::kComputed);
    std::vector<float> const ref = RunReference("ordmon_reference.py", x, {"max", "1", "1", "0-3", "9-15"});
    EXPECT_FLOAT_EQ(residual->Result().value(), ref[0]);
}

TEST_F(OrdMonTest, ParameterErrorsAndMessages) {
    CSignalieee32 const spectrum = Spectrum(Lines(1), 1);
    COrdMon monitor(&params, &client);
    monitor.Build(spectrum, true);
    auto const beyond = reports.Containing(L"parameter error: 'Spectral band out of bounds'");
    ASSERT_EQ(beyond.size(), 1u) << "only the parameter with no band inside the spectrum";
    EXPECT_EQ(beyond[0].style, PrWin::StyleLine);
    EXPECT_EQ(beyond[0].category, PrWin::CatParameterDataBase);
    EXPECT_NE(beyond[0].text.find(L"instrument parameter 'Beyond'"), std::wstring::npos)
        << platform::ToUtf8(CString(beyond[0].text.c_str()));
    // A parameter whose bands all lie outside still has its track, marked as not valid, while 408
    // has none. Its Calculate therefore answers kNotComputed further down instead of meeting a
    // null pointer.
    EXPECT_FALSE(Track(monitor, 404)->Valid());
    COrdMonCore* one = Track(monitor, 405);
    ASSERT_TRUE(one->Valid()) << "the band beyond is dropped silently";
    ASSERT_EQ(one->Bands().size(), 1u);
    EXPECT_EQ(Told(L"COrdMonCore::Init(): Requested calculation not supported on item "), 1u);
    EXPECT_EQ(Told(L"COrdMonCore::Init(): Calculation definition not found for item "), 0u)
        << "408 has no definition: SpectralHatMatches finds none, so no track";
    EXPECT_EQ(Track(monitor, 408), nullptr);
    // Parameter 406 asks for a calculation that is not supported, which has a return value of its
    // own, apart from that of a missing band.
    EXPECT_EQ(Track(monitor, 406)->Calculate(spectrum), COrdMonCore::kNoCalculation);
    EXPECT_EQ(Track(monitor, 404)->Calculate(spectrum), COrdMonCore::kNotComputed);
}

TEST_F(OrdMonTest, ProcessCouplesResultsWithTheTriggersCell) {
    CSignalieee32 const spectrum = Spectrum(Lines(2), 1);
    COrdMon monitor(&params, &client);
    monitor.Build(spectrum, true);
    ASSERT_TRUE(monitor.IsInitialised());
    CTriggerInfo trigger;
    trigger.TriggerId(1);
    trigger.Cell(0x0003000200010007ull);
    CTrain train;
    ASSERT_TRUE(monitor.Process(train, spectrum, trigger));
    size_t results = 0;
    // Every wagon must be readable as a scalar result, so the loop also proves that Process
    // couples nothing else to the train.
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon) {
        CMeasuringResultScalar scratch;
        CMeasuringResultScalar const* result = CWagonBuffer<CMeasuringResultScalar>::Get(wagon, scratch);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->cell(), 0x0003000200010007ll);
        EXPECT_EQ(CClavis(result->clavis()).Sensor(), 21);
        ++results;
    }
    // 400, 401, 402, 403, 405, 407 and the residual compute; 404 and 406 do not.
    EXPECT_EQ(results, 7u);
    // No track listens to trigger 2, so Process returns false and leaves the train empty.
    trigger.TriggerId(2);
    CTrain none;
    EXPECT_FALSE(monitor.Process(none, spectrum, trigger));
    EXPECT_TRUE(none.empty());
    // After the reset even the trigger that worked before gives nothing, because Process does not
    // build the tracks again by itself.
    monitor.ResetCores(true);
    EXPECT_FALSE(monitor.IsInitialised());
    trigger.TriggerId(1);
    EXPECT_FALSE(monitor.Process(none, spectrum, trigger)) << "a reset track waits for the next build";
}

TEST_F(OrdMonTest, SpectraTheTracksWereNotBuiltFor) {
    CSignalieee32 const spectrum = Spectrum(Lines(2), 1);
    COrdMon monitor(&params, &client);
    monitor.Build(spectrum, true);
    COrdMonCore* track = Track(monitor, 400);
    CSignalieee32 other = spectrum;
    other.set_id(99);
    EXPECT_EQ(track->Calculate(other), COrdMonCore::kOtherSignal);
    // Eight lines instead of 16 with the id unchanged: the id alone is not enough, as the bands
    // found for 16 lines could reach beyond a shorter spectrum.
    CSignalieee32 const shorter = Spectrum(std::vector<float>(8, 1.0f), 1);
    EXPECT_EQ(track->Calculate(shorter), COrdMonCore::kOtherSignal) << "another shape under the same id";
    std::vector<float> x = Lines(2);
    x[5] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(track->Calculate(Spectrum(x, 1)), COrdMonCore::kComputed);
    EXPECT_TRUE(std::isnan(track->Result().value())) << "a NaN line never hides behind a finite level";
    // A spectrum without lines must survive Build and Calculate. The loop accepts tracks that
    // refuse it as well as no tracks at all.
    CSignalieee32 const empty = Spectrum({}, 1);
    COrdMon nothing(&params, &client);
    nothing.Build(empty, true);
    for (auto const& t : nothing.Tracks())
        EXPECT_NE(t->Calculate(empty), COrdMonCore::kComputed);
}

class OrdMonTree : public shifttest::ShiftTree {
protected:
    std::string LakeName() const override { return "ordmon.lake"; }
    // With insert false the module is built but gets neither the insertion nor the commands, which
    // is the state before a candidate is known. The gauge text is the whole M-Parameter entry,
    // L"1" for RMS.
    void BuildMonitor(wchar_t const* gauge = L"0", bool insert = true) {
        Build(L"COrdMonModule", {{L"M-Parameter", gauge}}, insert);
        if (!insert)
            return;
        Command(L"BeginMode", 3);
        Command(L"StartAcousticMeasurement");
        Pump();
    }
    COrdMonModule& Monitor() { return *dynamic_cast<COrdMonModule*>(Module()); }
    // The train holds the spectrum, then the trigger if its number is not negative, then the key
    // if there is one. The cast is needed because couple takes a reference that is not const.
    void Send(CSignalieee32 const& spectrum, int trigger = 1, uint64_t cell = 0x0001000200030004ull,
              CThreadSynch::Key* key = nullptr) {
        CTrain train;
        train.couple(const_cast<CSignalieee32&>(spectrum));
        CTriggerInfo info;
        if (trigger >= 0) {
            info.TriggerId(trigger);
            info.State(STriggerInfoPOD::leave);
            info.Cell(cell);
            train.couple(info);
        }
        if (key != nullptr)
            train.couple(*key);
        tree.Source().Send(train);
        Pump();
    }
    // Joins the scalars of all trains since the sink was last cleared, in the order of arrival.
    std::vector<CMeasuringResultScalar> Results() {
        std::vector<CMeasuringResultScalar> out;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            out.insert(out.end(), train.scalars.begin(), train.scalars.end());
        return out;
    }
};

TEST_F(OrdMonTree, ResultsAtTriggerEventsWithoutTheSpectrumAndTriggerWagons) {
    BuildMonitor();
    EXPECT_TRUE(Monitor().Collections().empty()) << "made with the first spectrum of a point, not at the insertion";
    // The commands sent by BuildMonitor may already have left trains in the sink, so the tests
    // count from here.
    size_t const before = tree.Sink().Count();
    Send(Spectrum(Lines(2), 1));
    std::vector<ReceivedTrain> const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), before + 1);
    ReceivedTrain const& out = trains.back();
    EXPECT_FALSE(out.signal.has_value());
    uint32_t const triggerId = static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id());
    EXPECT_EQ(std::count(out.ids.begin(), out.ids.end(), triggerId), 0);
    // The same seven tracks as in the test of Process: 404 and 406 give no result.
    ASSERT_EQ(out.scalars.size(), 7u);
    for (CMeasuringResultScalar const& result : out.scalars)
        EXPECT_EQ(result.cell(), 0x0001000200030004ll);
    EXPECT_EQ(Monitor().Collections().size(), 1u);
}

TEST_F(OrdMonTree, TheRmsGaugeSettingAndApply) {
    BuildMonitor(L"1");
    EXPECT_TRUE(Monitor().RmsGauge());
    std::vector<float> x(kLines, 0.0f);
    x[5] = 1.0f;
    Send(Spectrum(x, 1));
    // Returns the first result of parameter 400. -1 stands for no such result, which a maximum of
    // magnitudes cannot give.
    auto value = [&](std::vector<CMeasuringResultScalar> const& results) {
        for (CMeasuringResultScalar const& r : results)
            if (CClavis(r.clavis()).InstrParam() == 400)
                return r.value();
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(value(Results()), 1.0f);
    Monitor().OnPopupDialog();
    COrdMonDialog& dialog = Monitor().Dialog();
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(std::wstring(dialog.RowText().GetString()), L"Level track");
    EXPECT_TRUE(dialog.Checked());
    dialog.Check(false);
    dialog.Apply();
    // Without this the lambda would find the result from before the change first and return 1.0
    // again.
    tree.Sink().Clear();
    Send(Spectrum(x, 1));
    EXPECT_FLOAT_EQ(value(Results()), 1.4142135f) << "rebuilt without the RMS gauge";
    Monitor().Lookup(lookup::write);
    // The default is true, so false can come only from a stored value and not from a missing
    // entry.
    EXPECT_FALSE(CSeaBase::ApplicationSea()->LookupGetBool(L"M-Parameter", 0, true));
}

TEST_F(OrdMonTree, TrainsWithoutTriggersOrWithSeveralChannels) {
    BuildMonitor();
    size_t const before = tree.Sink().Count();
    Send(Spectrum(Lines(1), 1), -1);
    EXPECT_EQ(tree.Sink().Count(), before) << "no trigger and no key: nothing goes on";
    CThreadSynch::Key key = states->Command(L"Milestone", 1);
    Send(Spectrum(Lines(1), 1), -1, 0, &key);
    std::vector<ReceivedTrain> trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), before + 1);
    EXPECT_TRUE(trains.back().hasKey);
    EXPECT_FALSE(trains.back().signal.has_value());
    CSignalieee32 two = Spectrum(Lines(1), 1);
    CDescription description = two.description();
    description.YDims(2);
    CSignalieee32 wide(description);
    wide.reshape_array();
    // The same clavis as the spectrum before, so the point is known and the second channel is the
    // only difference.
    wide.clavis() = two.clavis();
    Send(wide);
    trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), before + 2);
    EXPECT_TRUE(trains.back().signal.has_value()) << "passed on unchanged";
    EXPECT_TRUE(trains.back().scalars.empty());
}

TEST_F(OrdMonTree, UndefinedPointsAreToldOnceUntilAReset) {
    BuildMonitor(L"0", false);
    Send(Spectrum(Lines(1), 1));
    EXPECT_EQ(Told(L"COrdMonModule::OnTrainData(): received input with undefined '\n"), 1u)
        << "before an insertion: no id part";
    // The manager inserts the candidate into the module tree first; the state commands then travel
    // through the tree as trains.
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Pump();
    CSignalieee32 stray = Spectrum(Lines(1), 1);
    stray.clavis().Channel(99);
    Send(stray);
    // The second send of the same stray spectrum must not add a message.
    Send(stray);
    EXPECT_EQ(Told(L"COrdMonModule::OnTrainData(): received input with undefined channel-id '99'\n"), 1u);
    CSignalieee32 unknownSignal = Spectrum(Lines(1), 1, 1.0f, 77);
    // This has to come before the next send: it carries the state key that lets the module tell
    // about undefined points again.
    Command(L"StartAcousticMeasurement");
    Send(unknownSignal);
    EXPECT_EQ(Told(L"undefined signal-id '77'"), 1u) << "a state key re-enables the message";
}

}  // namespace
