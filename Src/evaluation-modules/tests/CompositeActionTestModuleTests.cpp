// The composite action test module in a tree on composite.lake: the analysis window of a
// measurement and what passes on, the results and the stored curve at the measurement end
// against numpy (composite_reference.py), the matching through the order source's rotor, its
// settings and zero adjustment, the scope window's state through a recording window hook, and
// signals it does not evaluate.

#include "ShiftTestSupport.h"

#include "evaluation-modules/CompositeActionTestModule.h"

#include "module-framework/CommandNames.h"

#include "Sibrant/TriggerInfo.h"

#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace {

using shifttest::Arg;
using tessiltest::ReceivedTrain;
using tessiltest::RunReference;

// A power of two, as the module asks of a revolution. It also makes kStep exactly representable as
// a float, so the samples of one revolution span exactly 1.0 on the X axis.
unsigned const kN = 1024;
float const kStep = 1.0f / kN;
// Tooth count of the test gear. The ripple in Revolution, the argument given to
// composite_reference.py and the shortest usable revolution (2 * 23 = 46 samples) all rest on it,
// so it has to agree with the gear the lake describes.
float const kZ = 23.0f;
double const kCatPi = 3.14159265358979323846;

// One revolution: radius r, an eccentric sinusoid, a 23-tooth ripple and a kink per revolution.
std::vector<float> Revolution(unsigned k, unsigned n = kN) {
    // Both sinusoids run through whole periods and so add nothing to the mean, which leaves 26.2 +
    // 0.01 * k plus the kink's share of 0.004 / n. The diameter is twice that: about 52.40 for k =
    // 0, 52.42 for k = 1, 52.44 for k = 2. These 0.02 steps are far above the test tolerances, so
    // a revolution wrongly counted or left out shows up in a mean.
    std::vector<float> x(n);
    for (unsigned i = 0; i < n; ++i) {
        double const angle = 2.0 * kCatPi * i / n;
        // The kink wanders with k: with 1024 samples it sits at 13 for k = 0, at 110 for k = 1 and
        // at 207 for k = 2. The modulo keeps it inside the shorter revolutions of the bad-input
        // cases too.
        x[i] = static_cast<float>(26.2 + 0.01 * k + (0.02 + 0.005 * k) * std::sin(angle + 0.4 * k) +
                                  0.003 * std::sin(kZ * angle + k) + (i == (97 * k + 13) % n ? 0.004 : 0.0));
    }
    return x;
}

// What the recording scope was asked.
struct ScopeLog {
    bool open = false;
    // Handles count upwards and are not reused, even across scopes, so walking `curves` gives the
    // order of registration.
    int next = 0;
    std::map<int, std::tuple<std::wstring, unsigned, unsigned>> curves;  // name, colour, pane
    std::map<int, bool> hidden;
    int newData = 0;
    // The module's closing callback. Close() passes false, as for a window closed by hand; a test
    // passes true itself to play the program ending with the window open.
    std::function<void(bool)> closing;
    std::function<void()> owner;
    std::vector<std::wstring> calls;
};

// Stands in for the real scope window: it draws nothing, writes what it is asked into the log and
// keeps the callbacks, so that a test can fire them as the user would.
class CompositeScope : public ostrel::CompositeScopeHost {
public:
    explicit CompositeScope(ScopeLog& log) : m_log(log) {}
    bool Open(CString const& title, std::function<void(bool)> closing) override {
        m_log.calls.push_back(L"Open " + std::wstring(title.GetString()));
        m_log.open = true;
        m_log.closing = std::move(closing);
        return true;
    }
    bool IsOpen() const override { return m_log.open; }
    // The open flag drops before the callback runs, so a module asking IsOpen() from inside it
    // already sees a closed window. Open() must have stored a callback first, since an empty
    // std::function would throw here.
    void Close() override {
        m_log.open = false;
        m_log.closing(false);
    }
    void BringToFront() override { m_log.calls.push_back(L"Front"); }
    void LoadSettings(CString const& key) override { m_log.calls.push_back(L"Load " + std::wstring(key)); }
    void SaveSettings(CString const& key) override { m_log.calls.push_back(L"Save " + std::wstring(key)); }
    void LoadPosition() override { m_log.calls.push_back(L"LoadPosition"); }
    void SavePosition() override { m_log.calls.push_back(L"SavePosition"); }
    void SetPrintTexts(CString const&, CString const&, CString const&) override {}
    void SetOwnerMenu(CString const&, std::function<void()> chosen) override { m_log.owner = std::move(chosen); }
    void PrepareTracks(uint32_t) override {}
    int RegisterCurve(CVisDataItem& item, unsigned colour, unsigned pane) override {
        m_log.curves[m_log.next] = {item.Name(), colour, pane};
        return m_log.next++;
    }
    void HideCurve(int curve, bool hide) override { m_log.hidden[curve] = hide; }
    void RedrawCurves() override {}
    void NewData(int, CVisDataItem&, bool) override { ++m_log.newData; }
    void UnregisterCurve(int curve) override { m_log.curves.erase(curve); }
    void UnregisterAll() override { m_log.curves.clear(); }
    // The user moved every curve to pane 2 in colour 7.
    unsigned CurvePane(int) const override { return 2; }
    // Pane 2 and colour 7 differ from every pane and colour the scope test stores beforehand.
    // Finding them in the settings afterwards proves that the module asked the scope and did not
    // write back its old values.
    unsigned CurveColour(int) const override { return 7; }

private:
    ScopeLog& m_log;
};

// The window hook handed to the module in place of the real user interface. Apart from the
// composite entries, the scope and the dialog counter, its methods are empty answers that the
// interface demands.
class CompositeWindows : public ostrel::OstrelWindows {
public:
    int AddEzakeweEntries(CMenu*, bool) override { return 0; }
    std::unique_ptr<ostrel::EzakeweViewHost> MakeEzakeweView() override { return nullptr; }
    void ShowEzakeweDialog(CEzakeweDialog&) override {}
    void ShowEzakeweSourcesDialog(CEzakeweSourcesDialog&) override {}
    void ShowAqdefDialog(CAqdefModuleDlg&) override {}
    void RefreshAqdefDialog(CAqdefModuleDlg&, bool) override {}
    int AddCompositeEntries(CMenu*, bool) override { return 1; }
    // Each call makes a fresh scope, but all of them write to the same log, so a test that closes
    // and reopens the window sees one continuous record.
    std::unique_ptr<ostrel::CompositeScopeHost> MakeCompositeScope() override {
        return std::make_unique<CompositeScope>(log);
    }
    void ShowCompositeDialog(CCompositeActionTestModuleDlg&) override { ++dialogShown; }
    void ShowCompositeScopeDialog(CCompositeActionTestScopeDlg&) override {}
    int AddShiftForceEntries(CMenu*) override { return 0; }
    int AddShiftNoiseEntries(CMenu*, bool) override { return 0; }
    void ShowShiftForceSettings(CSchaltkraftAuswerterSettingsDlg&) override {}
    void ShowShiftNoiseDialog(CSchaltgeraeuschMessungDlg&) override {}
    void RefreshShiftNoiseDialog(CSchaltgeraeuschMessungDlg&) override {}
    void ShowAutoModeDialog(CAutoModeActivatorDlg&) override {}
    void RefreshAutoModeDialog(CAutoModeActivatorDlg&) override {}
    void ShowAutoModeSettings(CAutoModeSettingsDlg&) override {}
    void RefreshAutoModeSettingsLock(CAutoModeSettingsDlg&) override {}
    void ShowShiftForceRecorderDialog(CSchaltkraftErfasserDlg&) override {}
    void RefreshShiftForceRecorderProgress(CSchaltkraftErfasserDlg&) override {}
    void ShowShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg&) override {}
    void RefreshShiftNoiseDetectorDialog(CSchaltgerauschErfasser2Dlg&, ostrel::DetectorUpdate) override {}
    void LoadShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg&, CString const&) override {}
    void SaveShiftNoiseDetectorMeter(CSchaltgerauschErfasser2Dlg&, CString const&) override {}
    void ShowShiftingNoiseDialog(CShiftingNoiseDlg&) override {}
    void ShowDetoxDialog(CDetoxModuleDlg&) override {}
    void ShowModulationDialog(CModulationDialog&) override {}
    void RefreshModulationUnit(CModulationDialog&) override {}
    void ShowOrdMonDialog(COrdMonDialog&) override {}
    void ShowTriggerFilterDialog(CTriggerFilterDlg&) override {}
    bool OpenInitially(CString const&) override { return false; }
    void ForgetDialog(void const*) override {}

    ScopeLog log;
    int dialogShown = 0;
};

// Fixture for all tests here. The usual order is BuildModule, Start, some Send calls, Stop, and
// then a look at the sinks: the default sink gets the trains that pass through, "Sink1" gets the
// module's results and the stored curve.
class CompositeTree : public shifttest::ShiftTree {
protected:
    std::string LakeName() const override { return "composite.lake"; }
    // The previous hook comes back after the base class has torn down, so whatever closes during
    // that still finds the test's hook. The pointer is the one BuildModule noted; a test that
    // skipped BuildModule would register null here.
    void TearDown() override {
        shifttest::ShiftTree::TearDown();
        ostrel::RegisterOstrelWindows(m_previous);
    }
    // Settings that must be there when the module starts go in through `settings`, or through List
    // before this call. `step` is the test step that begins: with composite.lake, step 3 has
    // wanted results and step 5 has none.
    void BuildModule(std::vector<std::pair<std::wstring, std::wstring>> const& settings = {}, int step = 3,
                     bool windows = false) {
        // Noted even when `windows` is false, because TearDown registers it again in either case.
        // The test's own hook goes in before Build, so it is already in place when the module is
        // made.
        m_previous = ostrel::GetOstrelWindows();
        if (windows)
            ostrel::RegisterOstrelWindows(&m_windows);
        Build(L"CCompositeActionTestModule", settings, true, {L"ResultOutput"});
        Command(L"BeginMode", step);
        Pump();
    }
    static void List(CResourceSea* sea, wchar_t const* key, std::vector<std::wstring> const& lines) {
        for (std::wstring const& line : lines)
            sea->AddListLine(key, line.c_str());
    }
    // Valid between BuildModule and tree.Destroy(). The cast result is dereferenced unchecked, so
    // the tree has to hold a module of this type.
    CCompositeActionTestModule& Cat() { return *dynamic_cast<CCompositeActionTestModule*>(Module()); }
    // Pumping after the command lets it take effect before the test sends or checks anything; Stop
    // and Send do the same.
    void Start() {
        Command(L"StartAcousticMeasurement");
        Pump();
    }
    void Stop() {
        Command(L"StopAcousticMeasurement");
        Pump();
    }
    // One revolution of sensor `sensor` at channel 1, location 1; with a trigger wagon beside it.
    void Send(std::vector<float> const& x, int sensor = 30, bool trigger = false, int step = 3, float setPoint = 0) {
        CSignalieee32 signal =
            tessiltest::MakeSignal(x, static_cast<unsigned>(x.size()), kStep, CMeasuringUnit::muCount);
        // The helper's unit is replaced by metre with exponent -3. The results are expected to
        // carry this unit on, which the first test checks as "mm".
        signal.description().Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muMetre, -3, 1, 1.0f, 0);
        // The key's fields are mode, instrument, channel, location, instrument parameter and
        // sensor. The lookups in the tests use the same key with mode -1, because signals of
        // different steps share one side car.
        signal.clavis() = CClavis(step, 0, 1, 1, 0, sensor).Base();
        signal.set_point().def(0, 20);
        signal.set_point()[0] = setPoint;
        CTrain train;
        train.couple(signal);
        CTriggerInfo info;
        if (trigger) {
            info.TriggerId(1);
            train.couple(info);
        }
        tree.Source().Send(train);
        Pump();
    }
    // The scalar results of the result sink, by instrument parameter and sensor.
    std::map<std::pair<int, int>, CMeasuringResultScalar> Results() {
        // Reads everything "Sink1" has received since it was last cleared. A second measurement
        // with the same items would therefore trip the duplicate check below; call this before the
        // next measurement, or clear the sink in between. Mode, location and instrument are not
        // part of the map key, so a test that cares about them checks the result's own key.
        std::map<std::pair<int, int>, CMeasuringResultScalar> out;
        for (ReceivedTrain const& train : tree.Sink(L"Sink1").Trains())
            for (CMeasuringResultScalar const& r : train.scalars) {
                CClavis const key(r.clavis());
                EXPECT_TRUE(out.emplace(std::make_pair(key.InstrParam(), key.Sensor()), r).second)
                    << "one result per item";
            }
        return out;
    }
    std::vector<CSignalieee32> StoredCurves() {
        std::vector<CSignalieee32> out;
        for (ReceivedTrain const& train : tree.Sink(L"Sink1").Trains())
            if (train.signal.has_value())
                out.push_back(*train.signal);
        return out;
    }
    // The reference of each revolution (reversed, shifted by half the offset): diameter, Fr, Fi,
    // fi, position, then the run-out curve.
    static std::vector<float> Reference(std::vector<float> x, float offset = 0.0f) {
        // Mirrors what the module does with a reversed sensor. The offset belongs to the diameter
        // and the samples are radii, hence the half: an offset of 0.5 moves each sample by 0.25.
        for (float& v : x)
            v = -v + offset * 0.5f;
        return RunReference("composite_reference.py", x, {"revolution", Arg(kZ), Arg(kStep)});
    }

    CompositeWindows m_windows;
    ostrel::OstrelWindows* m_previous = nullptr;
};

TEST_F(CompositeTree, ThreeRevolutionsAreAnalysedAndTheirMeansSentAtTheEnd) {
    // The three numbers are the count of revolutions (0 for all), the sensor reversal and whether
    // signals stop passing once that count is reached.
    BuildModule({{L"M-Params", L"3 1 1"}});
    Start();
    std::vector<std::vector<float>> refs;
    for (unsigned k = 0; k < 5; ++k) {
        // Five revolutions are sent but three are wanted. The reversed diameters run from about
        // -52.40 to -52.48; the first three average -52.42, while all five would give -52.44, well
        // outside the tolerance.
        Send(Revolution(k), 30, true, 3, 1500.0f);
        if (k < 3)
            refs.push_back(Reference(Revolution(k)));
    }
    EXPECT_TRUE(Results().empty()) << "nothing before the end of the measurement";
    Stop();

    // The signals of the first three trains pass, the later ones lose only their signals.
    auto const trains = tree.Sink().Trains();
    unsigned signals = 0, triggers = 0;
    for (ReceivedTrain const& train : trains) {
        signals += train.signal.has_value() ? 1 : 0;
        triggers += std::count(train.ids.begin(), train.ids.end(),
                               static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id()));
    }
    EXPECT_EQ(signals, 3u);
    EXPECT_EQ(triggers, 5u);

    auto const results = Results();
    ASSERT_EQ(results.size(), 5u) << "the five wanted quantities, not the other rotor's diameter";
    // Same order as the script's output: diameter, Fr, Fi and fi are 601 to 604, and the position,
    // fifth in the output, is 600.
    int const params[5] = {601, 602, 603, 604, 600};
    for (int q = 0; q < 5; ++q) {
        double mean = 0.0;
        // The position is left out of the averaging, since the module reports it for the last
        // analysed revolution and not as a mean.
        for (auto const& ref : refs)
            mean += q < 4 ? ref[q] : 0.0;
        mean /= 3.0;
        auto const it = results.find({params[q], 30});
        ASSERT_NE(it, results.end()) << params[q];
        if (q < 4) {
            // The relative part matters for the diameter alone: at 52.4 the bound grows to about
            // 1.2e-4, while the small deviations are held to nearly 2e-5.
            EXPECT_NEAR(it->second.value(), mean, 2e-5 + 2e-6 * std::fabs(mean)) << params[q];
        } else {
            EXPECT_NEAR(it->second.value(), refs[2][4], 1.0 / kZ) << "the position of the last revolution";
        }
        // The signal came from location 1, yet the result carries location 2. The module matches
        // them through the rotor of the order source and keeps the result item's own location.
        EXPECT_EQ(CClavis(it->second.clavis()),
                  CClavis(3, CClavis(it->second.clavis()).Instrument(), 1, 2, params[q], 30))
            << "the item's own key";
        EXPECT_EQ(it->second.unit().prefixunit(false), CString(L"mm"));
        EXPECT_EQ(it->second.set_point()[0], 1500.0f);
    }
    EXPECT_LT(results.at({601, 30}).value(), 0.0f) << "reversed: minus twice the radius";

    // The stored run-out curve of the last analysed revolution: key 2100 / 611 at the signal.
    auto const curves = StoredCurves();
    ASSERT_EQ(curves.size(), 1u);
    CSignalieee32 const& curve = curves[0];
    EXPECT_EQ(CClavis(curve.clavis()), CClavis(3, 2100, 1, 1, 611, 30));
    ASSERT_EQ(curve.elements(), kN);
    EXPECT_EQ(curve.description().Y(0).kind(), 2);
    EXPECT_EQ(curve.description().Y(0).AppSigId(), 30);
    EXPECT_FLOAT_EQ(curve.description().X(0).delta(), kStep);
    EXPECT_EQ(curve.description().X(0).first_value(), 0.0f);
    // A stride of 37 checks 28 points spread over the curve. The samples begin at index 5 of the
    // reference, behind the five scalar values.
    for (unsigned i = 0; i < kN; i += 37)
        EXPECT_NEAR(curve.begin()[i], refs[2][5 + i], 2e-5) << i;
}

// A measurement in which the signal sends no revolution stores no curve: the one of the side car
// is the previous measurement's.
TEST_F(CompositeTree, AMeasurementWithoutAnalysedRevolutionsStoresNoCurve) {
    BuildModule({{L"M-Params", L"3 1 1"}});
    Start();
    Send(Revolution(0));
    Stop();
    ASSERT_EQ(StoredCurves().size(), 1u);
    // The sinks collect across measurements, so without clearing, the first measurement's curve
    // would still be found below.
    tree.Sink(L"Sink1").Clear();
    Start();
    Stop();
    // A count of zero and not an empty optional: the side car outlives the measurement and the new
    // start merely resets its count.
    EXPECT_EQ(Cat().Analysed(CClavis(-1, 0, 1, 1, 0, 30)), std::optional<uint32_t>(0u));
    EXPECT_TRUE(StoredCurves().empty());
}

TEST_F(CompositeTree, AllRevolutionsWithRevolutionsZeroAndEveryTrainPassesWithoutStopStreaming) {
    BuildModule({{L"M-Params", L"0 0 0"}});
    Start();
    double sum = 0.0;
    for (unsigned k = 0; k < 4; ++k) {
        Send(Revolution(k));
        std::vector<float> x = Revolution(k);
        // Twice the mean radius, without a minus sign as the reversal is off. Over k = 0 to 3 this
        // averages to about 52.43.
        sum += 2.0 * std::accumulate(x.begin(), x.end(), 0.0) / kN;  // not reversed
    }
    Stop();
    ASSERT_EQ(Cat().Analysed(CClavis(-1, 0, 1, 1, 0, 30)), std::optional<uint32_t>(4u));
    EXPECT_NEAR(Results().at({601, 30}).value(), sum / 4, 1e-4);
    unsigned signals = 0;
    for (ReceivedTrain const& train : tree.Sink().Trains())
        signals += train.signal.has_value() ? 1 : 0;
    EXPECT_EQ(signals, 4u);

    // The next measurement starts its means anew; a signal of another mode part shares the side car.
    Start();
    // Sent in step 6 where the others were in step 3. One side car key and a count of 1, not 5,
    // show that the mode is ignored in the lookup and that the new start reset the count.
    Send(Revolution(7), 30, false, 6);
    Stop();
    EXPECT_EQ(Cat().SideCarKeys().size(), 1u);
    EXPECT_EQ(Cat().Analysed(CClavis(-1, 0, 1, 1, 0, 30)), std::optional<uint32_t>(1u));
}

TEST_F(CompositeTree, ResultsAtAnotherLocationOfTheRotorAreToldAndNotSent) {
    BuildModule();
    Start();
    // Of the items for sensor 31 just the diameter survives; those whose location does not fit are
    // switched off with a message instead of being sent with a doubtful value.
    Send(Revolution(1), 31);
    Stop();
    EXPECT_EQ(Told(L"CheckForEqualLocations(): Result locations not equal, disabling calculation\n"), 1u);
    auto const results = Results();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(results.count({601, 31}), 1u);
}

TEST_F(CompositeTree, AStepWithoutWantedResultsAnalysesNothingAndPassesEverything) {
    BuildModule({}, 5);
    // No result items in this step, so the revolution limit never comes into play and cannot hold
    // back a signal. The side car still exists, with zero revolutions analysed.
    EXPECT_EQ(Cat().ResultItemCount(), 0u);
    Start();
    for (unsigned k = 0; k < 3; ++k)
        Send(Revolution(k));
    Stop();
    EXPECT_TRUE(tree.Sink(L"Sink1").Trains().empty());
    EXPECT_EQ(Cat().Analysed(CClavis(-1, 0, 1, 1, 0, 30)), std::optional<uint32_t>(0u));
    unsigned signals = 0;
    for (ReceivedTrain const& train : tree.Sink().Trains())
        signals += train.signal.has_value() ? 1 : 0;
    EXPECT_EQ(signals, 3u) << "a side car without results is not analysed, its trains pass";
}

struct BadRevolution {
    char const* name;
    std::vector<float> samples;
    // A piece of the expected message, unique enough to be counted by Told.
    wchar_t const* told;  // null: nothing told
};

class CompositeBadInput : public CompositeTree, public ::testing::WithParamInterface<BadRevolution> {
    void TestBody() override {}
};

// The bad revolution goes first, so a NaN or infinity that got into the running sums would spoil
// the good one after it. A finite one that was counted would shift the mean too: k = 0 together
// with k = 2 gives about -52.42 instead of -52.44.
TEST_P(CompositeBadInput, IsToldOnceAndCountsNothing) {
    BadRevolution const& c = GetParam();
    BuildModule({{L"M-Params", L"0 1 1"}});
    Start();
    Send(c.samples);
    Send(Revolution(2));
    Stop();
    if (c.told != nullptr) {
        EXPECT_EQ(Told(c.told), 1u) << c.name;
    }
    auto const results = Results();
    ASSERT_EQ(results.count({601, 30}), 1u) << c.name;
    std::vector<float> x = Revolution(2);
    EXPECT_NEAR(results.at({601, 30}).value(), -2.0 * std::accumulate(x.begin(), x.end(), 0.0) / kN, 1e-4)
        << c.name << ": only the good revolution counts";
}

std::vector<float> WithNan() {
    std::vector<float> x = Revolution(0);
    x[5] = std::numeric_limits<float>::quiet_NaN();
    return x;
}

std::vector<float> WithInf() {
    std::vector<float> x = Revolution(0);
    x[500] = std::numeric_limits<float>::infinity();
    return x;
}

// The 32-sample case is a power of two on purpose, so that it gets past that check and fails on
// length: 32 is less than 2 * 23 = 46. The empty signal must not count as a power of two either.
INSTANTIATE_TEST_SUITE_P(
    Revolutions, CompositeBadInput,
    ::testing::Values(BadRevolution{"not a power of two", Revolution(0, 1000), L"is not a power of two"},
                      BadRevolution{"shorter than 2z", Revolution(0, 32), L"shorter than twice its"},
                      BadRevolution{"NaN", WithNan(), L"not a finite number"},
                      BadRevolution{"inf", WithInf(), L"not a finite number"},
                      BadRevolution{"empty", {}, L"is not a power of two"}),
    [](auto const& info) {
        // Test names may hold letters, digits and underscores, so "not a power of two" becomes
        // "not_a_power_of_two". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The constant 26.0 is exact in a float, so the deviations can be compared with 0 exactly. The
// diameter of -52 also shows that the sensor is reversed when no "M-Params" line is given.
TEST_F(CompositeTree, AFlatRevolutionCountsNoToothToToothDeviation) {
    BuildModule();
    Start();
    Send(std::vector<float>(kN, 26.0f));
    Stop();
    auto const results = Results();
    EXPECT_EQ(results.at({604, 30}).value(), 0.0f);
    EXPECT_EQ(results.at({603, 30}).value(), 0.0f);
    EXPECT_FLOAT_EQ(results.at({601, 30}).value(), -52.0f);
}

TEST_F(CompositeTree, SignalsOfTwoChannelsPassUntouched) {
    BuildModule();
    Start();
    CDescription description;
    description.XDims(1);
    // Two Y channels are what makes this signal unfit. Its key is otherwise that of an ordinary
    // sensor 30 signal, so the empty side car list comes from the layout and not from a key that
    // matches nothing.
    description.YDims(2);
    description.X(0).size(static_cast<int>(kN));
    description.X(0).delta(kStep);
    CSignalieee32 signal(description);
    signal.reshape_array();
    signal.clavis() = CClavis(3, 0, 1, 1, 0, 30).Base();
    CTrain train;
    train.couple(signal);
    tree.Source().Send(train);
    Pump();
    Stop();
    EXPECT_TRUE(Cat().SideCarKeys().empty());
    unsigned signals = 0;
    for (ReceivedTrain const& t : tree.Sink().Trains())
        signals += t.signal.has_value() ? 1 : 0;
    EXPECT_EQ(signals, 1u);
    EXPECT_TRUE(tree.Sink(L"Sink1").Trains().empty());
}

TEST_F(CompositeTree, SettingsAreReadToldWhenBadAndWrittenAtTheEnd) {
    // Each line is a six-number type key, the zero offset and the wanted diameter. Of these five
    // lines two survive: the second repeats the first one's key, the third has a "nan" offset and
    // the fourth ends after five numbers. Two of the three dropped lines are expected to bring a
    // message. They must be stored before BuildModule, which reads them.
    List(CSeaBase::ApplicationSea(), L"M-TypeParams",
         {L"2 -1 0 1 0 30 0.5 52.4", L"2 -1 0 1 0 30 9 9", L"1 -1 0 1 0 30 nan 1", L"1 -1 0 1 0",
          L"1 -1 0 1 0 31 -0.25 26"});
    BuildModule({{L"M-Params", L"many 0 0"}});
    EXPECT_EQ(Cat().Revolutions(), 0u);
    EXPECT_FALSE(Cat().SensorReverse());
    EXPECT_EQ(Told(L"is no count of revolutions"), 1u);
    EXPECT_EQ(Told(L"it is left out"), 2u);
    auto const infos = Cat().TypeInformation();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos.at(CClavis(2, -1, 0, 1, 0, 30)).zeroOffset, 0.5f) << "a key twice keeps its first line";
    Cat().SetSettings(4, true, false);
    // The settings are written when the module goes, so the tree has to be destroyed before they
    // are read back. Cat() must not be used from here on.
    tree.Destroy();
    CString line;
    CSeaBase::ApplicationSea()->GetLine(L"M-Params", line);
    EXPECT_EQ(std::wstring(line.GetString()), L"4 1 0");
    CResourceList list(CSeaBase::ApplicationSea(), L"M-TypeParams");
    std::vector<std::wstring> lines;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CString text;
        list.GetCurrentLine()->GetLineValuePart(text);
        lines.emplace_back(text.GetString());
    }
    // The lines come back sorted by key, type 1 ahead of type 2, and not in the order they were
    // entered.
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"1 -1 0 1 0 31 -0.25 26", L"2 -1 0 1 0 30 0.5 52.4"}));
}

TEST_F(CompositeTree, InsertingSelectsTheTypeAndDropsTypesTheTablesDoNotKnow) {
    List(CSeaBase::ApplicationSea(), L"M-TypeParams", {L"2 -1 0 1 0 30 0.5 52.4", L"77 -1 0 1 0 30 1 1"});
    BuildModule();
    // The type's table is known, so its entry stays and becomes the current one; type 77 is not
    // known and loses its line. Inserting type 1 afterwards finds no entry, which leaves no
    // current type until a signal makes one.
    tree.Manager().DoCommand(mcInsertCandidate, 2, nullptr, L"");
    auto const infos = Cat().TypeInformation();
    EXPECT_EQ(infos.size(), 1u);
    EXPECT_EQ(Cat().CurrentType(), std::optional<CClavis>(CClavis(2, -1, 0, 1, 0, 30)));
    tree.Manager().DoCommand(mcInsertCandidate, 1, nullptr, L"");
    EXPECT_FALSE(Cat().CurrentType().has_value());
}

TEST_F(CompositeTree, TheZeroAdjustmentMakesTheDiameterTheCorrection) {
    BuildModule({{L"M-Params", L"0 0 1"}});
    Start();
    Send(Revolution(3));
    Stop();
    auto const type = Cat().CurrentType();
    ASSERT_TRUE(type.has_value()) << "the first signal made the type's entry";
    CCompositeActionTestModuleDlg& dialog = Cat().ModuleDialog();
    dialog.Open();
    ASSERT_EQ(dialog.rows.size(), 1u);
    EXPECT_EQ(dialog.rows[0].texts[5], CString(L"Click to adjust"));
    // A diameter of 52.4449: its three digits would be 0.045 off the mean.
    float const measured = Cat().Means(CClavis(-1, 0, 1, 1, 0, 30)).value()[1];
    // Column 6 holds the wanted diameter and accepts a trailing unit. The "wide" that follows is
    // refused and leaves 52.3 standing, as the adjustment below proves.
    dialog.OnEditEnded(0, 6, L"52.3 mm");
    dialog.OnEditEnded(0, 6, L"wide");
    EXPECT_EQ(Told(L"'wide' is no diameter"), 1u);
    // The offset becomes wanted minus measured. Without reversal k = 3 has twice the mean radius
    // at about 52.46, so 52.3 gives an offset near -0.16, and the row shows the corrected value at
    // once. A second click must not apply the difference again.
    dialog.OnLinkClicked(0, 5);
    EXPECT_EQ(dialog.rows[0].texts[1].Left(4), CString(L"52.3"));
    dialog.OnLinkClicked(0, 5);  // a second click before the next refresh changes nothing
    CClavis typeKey(-1, 0, 1, 1, 0, 30);
    typeKey.Mode(type->Mode());
    EXPECT_NEAR(Cat().TypeInformation().at(typeKey).zeroOffset, 52.3f - measured, 1e-5);
    // The same revolution again, now with the offset at work: its mean has to land on the wanted
    // diameter itself.
    Start();
    Send(Revolution(3));
    Stop();
    EXPECT_NEAR(Cat().Means(CClavis(-1, 0, 1, 1, 0, 30)).value()[1], 52.3f, 2e-5);
}

TEST_F(CompositeTree, TheScopeShowsTheItemsOfTheStoredCurveSettings) {
    BuildModule({}, 3, true);
    // After the signal key come six groups of shown, pane and colour, one for each scope item. The
    // third group starts with 0, which hides the filtered curve and leaves colours 3, 4, 6, 7 and
    // 8. The second line breaks off after one group and is dropped with a message. The list is
    // read when the scope opens, so adding it after BuildModule is early enough.
    List(CSeaBase::PreferenceSea(), L"M-ScopeCurveSettings",
         {L"-1 0 1 1 0 30 1 0 3 1 0 4 0 0 5 1 1 6 1 1 7 1 1 8", L"-1 0 1 1 0 30 2 0 3"});
    Cat().ProcessContextMenu(1);
    ASSERT_TRUE(Cat().ScopeOpen());
    EXPECT_EQ(Told(L"it is left out"), 1u);
    ScopeLog& log = m_windows.log;
    EXPECT_EQ(log.calls[0], L"Open M Scopes");
    Start();
    Send(Revolution(1));
    Pump();
    // Five shown items registered, in their stored colours and panes; the filtered curve not shown.
    ASSERT_EQ(log.curves.size(), 5u);
    std::vector<unsigned> colours;
    for (auto const& [curve, item] : log.curves)
        colours.push_back(std::get<1>(item));
    EXPECT_EQ(colours, (std::vector<unsigned>{3, 4, 6, 7, 8}));
    EXPECT_NE(std::get<0>(log.curves.begin()->second).find(L"Source"), std::wstring::npos);
    // The settings dialog hides the source everywhere.
    CCompositeActionTestScopeDlg& settings = Cat().ScopeDialog();
    // The scope's owner menu opens the settings dialog, which loads the stored switches; hence
    // show[2] is already false. Clearing show[0] and confirming takes one more curve off the open
    // scope, from five to four.
    log.owner();
    EXPECT_FALSE(settings.show[2]);
    settings.show[0] = false;
    settings.OnOK();
    EXPECT_EQ(log.curves.size(), 4u);
    Stop();
    // Closed by hand: "-FrameOpen" false, the panes and colours the scope holds are stored.
    Cat().ProcessContextMenu(1);
    EXPECT_FALSE(Cat().ScopeOpen());
    // The default is the opposite of the expected value, here and in the check for true further
    // down, so a key that was not written fails the test.
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"M-FrameOpen", 0, true));
    CString line;
    CResourceList list(CSeaBase::PreferenceSea(), L"M-ScopeCurveSettings");
    ASSERT_EQ(list.NrElements(), 1u);
    list.GotoHead();
    list.GetCurrentLine()->GetLineValuePart(line);
    // Shown items take pane 2 and colour 7 from the scope. The two hidden ones have no curve there
    // and keep their stored values, "0 0 3" and "0 0 5".
    EXPECT_EQ(std::wstring(line.GetString()), L"-1 0 1 1 0 30 0 0 3 1 2 7 0 0 5 1 2 7 1 2 7 1 2 7");
    // Ending with the window open stores true; the next start opens it again.
    Cat().ProcessContextMenu(1);
    // Plays the end of the program: the window goes away without Close(), and the module hears
    // through the callback that it was open until then.
    log.open = false;
    log.closing(true);
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"M-FrameOpen", 0, false));
    Cat().RestoreWindows();
    EXPECT_TRUE(Cat().ScopeOpen());
    // Restored while open: the scope lets go of the items before the stored ones replace them.
    Start();
    Send(Revolution(2));
    Pump();
    EXPECT_FALSE(log.curves.empty());
    // The curves registered with the scope refer to data items of the side cars, so they have to
    // be unregistered before the settings are read again. The next signal registers them anew.
    Cat().RestoreWindows();
    EXPECT_TRUE(log.curves.empty());
    EXPECT_EQ(Cat().Analysed(CClavis(-1, 0, 1, 1, 0, 30)), std::optional<uint32_t>(0u)) << "the evaluation starts anew";
    Send(Revolution(3));
    Pump();
    EXPECT_FALSE(log.curves.empty());
    Stop();
}

}  // namespace

namespace {

TEST_F(CompositeTree, WithoutSignalsTheScopeSettingsShowEverythingAndApplyChangesNothing) {
    BuildModule({}, 3, true);
    CCompositeActionTestScopeDlg& settings = Cat().ScopeDialog();
    settings.Open();
    EXPECT_EQ(settings.show, (std::array<bool, 6>{true, true, true, true, true, true}));
    // With no side car there is nothing to apply the switch to, and confirming must neither create
    // one nor open the scope.
    settings.show[1] = false;
    settings.OnOK();
    EXPECT_TRUE(Cat().SideCarKeys().empty());
    EXPECT_FALSE(Cat().ScopeOpen());
    // The result table lists no signal without wanted results.
    Start();
    // No result item wants sensor 32. Its signal still gets a side car, but the dialog makes rows
    // for signals with wanted results, so the table stays empty.
    Send(Revolution(0), 32);
    Stop();
    Cat().ModuleDialog().Open();
    EXPECT_EQ(Cat().SideCarKeys().size(), 1u);
    EXPECT_TRUE(Cat().ModuleDialog().rows.empty());
}

}  // namespace
