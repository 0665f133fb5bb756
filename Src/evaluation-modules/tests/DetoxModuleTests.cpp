// The revolution outlier removal: the RMS and crest of small blocks worked out by hand, which
// revolutions a measurement drops and how many per quantity, the state keys of dropped revolutions
// passed on, the end-of-step report as lines or one error entry, the settings and the dialog's
// choices.

#include "ShiftTestSupport.h"

#include "evaluation-modules/DetoxModule.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandNames.h"

#include <cmath>
#include <limits>

namespace {

using namespace shifttest;

// Two free functions, which turn samples into RMS and crest and decide on rejection, are checked
// against tables first. The tree tests then feed whole revolutions to a module between a source
// and a sink and judge it by the trains that arrive, its drop counters, the reports and the error
// list. BuildDetox has to come before Revolution, because it starts the measurement in which
// dropping takes place. Pump follows the last Revolution before sink or counters are read.
float const kNan = std::numeric_limits<float>::quiet_NaN();
float const kInf = std::numeric_limits<float>::infinity();

// The squares sum to 100 over 100 samples, so the RMS is 1. The magnitudes average 10 / 100 = 0.1,
// so the peak is 100 times their mean.
std::vector<float> Spike() {
    std::vector<float> x(100, 0.0f);
    x[37] = 10.0f;
    return x;
}

TEST(DetoxFigures, RmsAndCrestOfSmallBlocks) {
    struct Case {
        char const* what;
        std::vector<float> x;
        float rms;
        float crest;
    };
    // Crest here is the peak over the mean magnitude, not over the RMS. The pair 3 and -4 shows
    // it: 4 / 3.5 = 8/7, while the RMS is sqrt((9 + 16) / 2). Zeros and an empty block must give 0
    // for both figures instead of the result of a division by zero.
    Case const cases[] = {
        {"one spike in 100", Spike(), 1.0f, 100.0f},
        {"constant 2", std::vector<float>(64, 2.0f), 2.0f, 1.0f},
        {"zeros", std::vector<float>(64, 0.0f), 0.0f, 0.0f},
        {"3 and -4", {3.0f, -4.0f}, std::sqrt(12.5f), 8.0f / 7.0f},
        {"alternating", {1.0f, -1.0f, 1.0f, -1.0f}, 1.0f, 1.0f},
        {"no sample", {}, 0.0f, 0.0f},
    };
    for (Case const& c : cases) {
        Detox::SFigures const f = Detox::Figures(c.x.data(), static_cast<unsigned>(c.x.size()));
        EXPECT_NEAR(f.rms, c.rms, 1e-6f) << c.what;
        // The tolerance is wider than for the RMS because a float near 100 has steps of about
        // 7.6e-6, so 1e-6 would demand an exact match for the spike.
        EXPECT_NEAR(f.crest, c.crest, 1e-5f) << c.what;
    }
}

TEST(DetoxFigures, RejectionRules) {
    struct Case {
        char const* what;
        Detox::SFigures f;
        Detox::SSettings s;
        bool rejected;
    };
    // The settings stand in the order minimum RMS, maximum crest, maximum rejects, error code,
    // maximum RMS, and a limit of 0 is switched off. The crest limit applies only above the
    // minimum RMS: a spike with RMS 1.0 against a minimum of 1.0 stays. NaN compares false with
    // everything, so a plain "greater than" would let it pass. The infinite RMS is rejected
    // although its crest of 1 is below the limit of 3.
    Case const cases[] = {
        {"no limits", {5.0f, 50.0f}, {0.0f, 0.0f, 3, -1, 0.0f}, false},
        {"constant 2 over RMS 1.5", {2.0f, 1.0f}, {0.0f, 0.0f, 3, -1, 1.5f}, true},
        {"constant 2 under crest 1.2", {2.0f, 1.0f}, {0.0f, 1.2f, 3, -1, 0.0f}, false},
        {"spike over crest 50", {1.0f, 100.0f}, {0.0f, 50.0f, 3, -1, 0.0f}, true},
        {"spike below minimum RMS", {1.0f, 100.0f}, {1.0f, 50.0f, 3, -1, 0.0f}, false},
        {"NaN against an RMS limit", {kNan, kNan}, {0.0f, 0.0f, 3, -1, 1.5f}, true},
        {"infinity against a crest limit", {kInf, 1.0f}, {0.0f, 3.0f, 3, -1, 0.0f}, true},
        {"NaN without limits", {kNan, kNan}, {0.0f, 0.0f, 3, -1, 0.0f}, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Detox::Rejected(c.f, c.s), c.rejected) << c.what;
}

class DetoxTree : public ShiftTree {
protected:
    void TearDown() override {
        CEvStoreServer<CResultShop>::Object().Release(-1);
        ShiftTree::TearDown();
    }
    // The five numbers of params follow the order of the settings table above. Step 3 is the
    // number that the end-of-step commands and the error entry's key repeat.
    void BuildDetox(wchar_t const* params) {
        Build(L"CDetoxModule", {{L"M-Params", params}});
        Command(L"BeginMode", 3);
        Command(L"StartAcousticMeasurement");
        Pump();
    }
    // Valid after a Build with CDetoxModule. The method shares its name with the namespace, yet
    // Detox::SSettings still compiles inside the fixture, since a name before "::" is looked up
    // among namespaces and types only.
    CDetoxModule& Detox() { return *dynamic_cast<CDetoxModule*>(Module()); }
    // One revolution of sensor `sensor`, with the key of a state change when given.
    void Revolution(std::vector<float> const& x, int sensor = 7, CThreadSynch::Key* key = nullptr) {
        // The step of 1 / size makes the block span exactly one revolution whatever its length,
        // for example 64 samples of 1/64 revolution.
        CSignalieee32 signal =
            MakeSignal(x, static_cast<unsigned>(x.size()), 1.0f / x.size(), CMeasuringUnit::muRevolution);
        signal.clavis().Sensor(sensor);
        CTrain train;
        train.couple(signal);
        if (key != nullptr)
            train.couple(*key);
        tree.Source().Send(train);
    }
    // Trains that carry just a state key reach the sink as well, so the plain number of trains
    // would be too high.
    size_t Signals() {
        size_t n = 0;
        for (ReceivedTrain const& t : tree.Sink().Trains())
            n += t.signal.has_value() ? 1 : 0;
        return n;
    }
    // A sensor without a counter has lost nothing and yields 0. The first match is enough because
    // the tests send one quantity per sensor.
    unsigned Count(int sensor) {
        for (auto const& [key, count] : Detox().Counters())
            if (key.Sensor() == sensor)
                return count;
        return 0;
    }
};

TEST_F(DetoxTree, DropsUpToTheMaximumRejectsPerQuantityWhileMeasuring) {
    // Two rejects at most and an RMS limit of 1.5: the loud blocks with RMS 2 exceed it, the calm
    // one with RMS 1 does not.
    BuildDetox(L"0 0 2 -1 1.5");
    std::vector<float> const loud(64, 2.0f), calm(64, 1.0f);
    Revolution(loud);
    Revolution(calm);
    Revolution(loud);
    Revolution(loud, 8);
    Revolution(loud);
    Pump();
    EXPECT_EQ(Signals(), 2u) << "two of sensor 7 and one of sensor 8 stay behind; the third loud one of 7 passes";
    EXPECT_EQ(Count(7), 2u);
    EXPECT_EQ(Count(8), 1u);
    // The measurement runs in step 3, but the counters are kept under a key without it.
    for (auto const& [key, count] : Detox().Counters())
        EXPECT_EQ(key.Mode(), -1);
    Command(L"StopAcousticMeasurement");
    size_t const before = Signals();
    // Sensor 9 is new, so its rejects are not used up. The block can pass only because no
    // measurement is running.
    Revolution(loud, 9);
    Pump();
    EXPECT_EQ(Signals(), before + 1) << "outside a measurement nothing is dropped";
}

// WithParamInterface is used because DetoxTree already brings the Google Test base class, which
// TestWithParam would add a second time.
class DetoxNothingDropped : public DetoxTree, public ::testing::WithParamInterface<wchar_t const*> {
    // Makes the fixture a concrete class; the class that TEST_P generates overrides it.
    void TestBody() override {}
};

TEST_P(DetoxNothingDropped, DefaultsAndZeroLimitsDropNothing) {
    BuildDetox(GetParam());
    Revolution(std::vector<float>(64, 2.0f));
    Revolution(Spike());
    Revolution(std::vector<float>(64, 0.0f));
    Pump();
    EXPECT_EQ(Signals(), 3u);
}

// The first and third settings have limits that these blocks exceed, RMS 2 over 1.5 and crest 100
// over 4, but allow 0 rejects. The second allows 5 rejects but has no limit.
INSTANTIATE_TEST_SUITE_P(Settings, DetoxNothingDropped,
                         ::testing::Values(L"0 0 0 -1 1.5", L"0 0 5 -1 0", L"0.5 4 0 -1 0"));

TEST_F(DetoxTree, MaximumRejectsOfMinusOneNeverStops) {
    BuildDetox(L"0 50 -1 -1 0");
    for (int i = 0; i < 20; ++i)
        Revolution(Spike());
    Pump();
    EXPECT_EQ(Signals(), 0u);
    EXPECT_EQ(Count(7), 20u);
}

TEST_F(DetoxTree, ADroppedRevolutionPassesItsStateKeyOn) {
    BuildDetox(L"0 0 5 -1 1.5");
    // Trains that arrived during the setup are counted first, so that the comparison below sees
    // the one train of this revolution.
    size_t const keysBefore = tree.Sink().Count();
    CThreadSynch::Key key = states->Command(L"Milestone", 1);
    // The RMS of 2 is over 1.5, so the signal is dropped. Its key must still arrive, or the state
    // change would be lost to the modules behind.
    Revolution(std::vector<float>(64, 2.0f), 7, &key);
    Pump();
    std::vector<ReceivedTrain> const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), keysBefore + 1);
    EXPECT_TRUE(trains.back().hasKey);
    EXPECT_FALSE(trains.back().signal.has_value());
    EXPECT_EQ(Count(7), 1u);
}

TEST_F(DetoxTree, NonFiniteRevolutionsAreDroppedAgainstALimit) {
    BuildDetox(L"0 3 5 -1 1.5");
    std::vector<float> x(64, 0.5f);
    x[3] = kNan;
    Revolution(x);
    // A negative infinity checks that the sign makes no difference. The constant 0.5 sent
    // afterwards has RMS 0.5 and crest 1 and stays under both limits.
    x[3] = -kInf;
    Revolution(x);
    Revolution(std::vector<float>(64, 0.5f));
    Pump();
    EXPECT_EQ(Signals(), 1u);
    EXPECT_EQ(Count(7), 2u);
}

TEST_F(DetoxTree, EndOfStepWritesALinePerQuantity) {
    BuildDetox(L"0 0 9 -1 1.5");
    // One, two and three drops for sensors 7, 8 and 9, so the line that names 3 revolutions can
    // only belong to sensor 9.
    for (int sensor : {7, 8, 8, 9, 9, 9})
        Revolution(std::vector<float>(64, 2.0f), sensor);
    Pump();
    tree.Manager().DoCommand(mcEndNormalMode, 3, nullptr, L"");
    EXPECT_EQ(Told(L"revolutions where discarded due to high crest/rms: "), 3u);
    auto const lines = reports.Containing(L"CDetoxModule::end_of_mode(): 3 revolutions where discarded");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].category, PrWin::CatInternal);
    EXPECT_EQ(lines[0].style, PrWin::StyleLine);
    // The counters start again from zero, so drops of this step do not use up the rejects of the
    // next.
    EXPECT_TRUE(Detox().Counters().empty());
}

TEST_F(DetoxTree, EndOfStepAddsOneErrorEntryForTheQuantityWithMostDrops) {
    CResultShop shop;
    static_cast<CResultShop_SequencerInterface&>(shop).OnInsertCandidate();
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    // An error code of 12 in place of -1 switches from report lines to a single entry in the error
    // list.
    BuildDetox(L"0 0 9 12 1.5");
    // Sensors 9 and 10 tie at three drops, which shows how the entry is chosen among equals.
    for (int sensor : {7, 8, 8, 9, 9, 9, 10, 10, 10})
        Revolution(std::vector<float>(64, 2.0f), sensor);
    Pump();
    EXPECT_EQ(Detox().Counters().size(), 4u);
    tree.Manager().DoCommand(mcEndNormalMode, 3, nullptr, L"");
    EXPECT_EQ(Told(L"revolutions where discarded"), 0u);
    ASSERT_EQ(shop.ErrorList().size(), 1u);
    auto const first = shop.ErrorList().begin();
    EXPECT_EQ(first->first.part[5], 9) << "the first of the equal counts in key order";
    EXPECT_EQ(first->first.part[0], 3);
    EXPECT_EQ(first->second.Code, 12);
    EXPECT_EQ(first->second.Value, 3.0f);
    // The limit is the maximum number of rejects from the settings, the value is the number of
    // drops. That the sensor is also 9 is a coincidence of the numbers chosen.
    EXPECT_EQ(first->second.Limit, 9.0f);
    EXPECT_TRUE(Detox().Counters().empty());
}

TEST_F(DetoxTree, SettingsReadWithDefaultsAndWrittenInOrder) {
    // The line stops after two values, so rejects, error code and maximum RMS come from their
    // defaults. With 0 rejects allowed, such a line drops nothing.
    Build(L"CDetoxModule", {{L"M-Params", L"0.5 4"}});
    Detox::SSettings const s = Detox().Settings();
    EXPECT_EQ(s.minimumRms, 0.5f);
    EXPECT_EQ(s.maximumCrest, 4.0f);
    EXPECT_EQ(s.maximumRejects, 0);
    EXPECT_EQ(s.message, -1);
    EXPECT_EQ(s.maximumRms, 0.0f);
    Detox::SSettings changed = s;
    changed.maximumRejects = 7;
    changed.maximumRms = 2.25f;
    Detox().SetSettings(changed);
    Detox().Lookup(lookup::write);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_EQ(sea->LookupGetFloat(L"M-Params", 0, -1.0f), 0.5f);
    EXPECT_EQ(sea->LookupGetFloat(L"M-Params", 1, -1.0f), 4.0f);
    // The fallback is -9 because -1 is a real value of the error code in the next line and would
    // hide a missing entry.
    EXPECT_EQ(sea->LookupGetInt(L"M-Params", 2, -9), 7);
    EXPECT_EQ(sea->LookupGetInt(L"M-Params", 3, -9), -1);
    EXPECT_EQ(sea->LookupGetFloat(L"M-Params", 4, -1.0f), 2.25f);
}

TEST_F(DetoxTree, DialogChoicesAndApply) {
    Build(L"CDetoxModule", {{L"M-Params", L"0 0 2 12 0"}});
    CDetoxModuleDlg& dialog = Detox().Dialog();
    Detox().OnPopupDialog();
    ASSERT_TRUE(dialog.IsOpen());
    auto const& choices = dialog.Choices();
    ASSERT_GE(choices.size(), 2u);
    EXPECT_EQ(std::wstring(choices[0].first.GetString()), L"-1: \u2014");
    EXPECT_EQ(choices[0].second, -1);
    ASSERT_GE(dialog.Selection(), 1);
    EXPECT_EQ(choices[static_cast<size_t>(dialog.Selection())].second, 12);
    // The list shows the code plus 1000, while the settings store the bare 12.
    EXPECT_EQ(std::wstring(choices[static_cast<size_t>(dialog.Selection())].first.GetString()),
              L"1012: Level too high");
    // The dialog edits its own copy, which reaches the module with Apply.
    dialog.Settings().maximumRms = 3.0f;
    EXPECT_EQ(Detox().Settings().maximumRms, 0.0f) << "nothing written back before apply";
    dialog.Select(-1);
    dialog.Apply();
    EXPECT_EQ(Detox().Settings().message, -1) << "no selection stores -1";
    EXPECT_EQ(Detox().Settings().maximumRms, 3.0f);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"M-Params", 4, -1.0f), 3.0f) << "written at apply";
    // The changed line has to be read by the module before Fill, which then looks for 4711 among
    // the choices and finds none.
    CSeaBase::ApplicationSea()->SetLine(L"M-Params", L"0 0 2 4711 0");
    Detox().Lookup(lookup::read);
    dialog.Fill();
    EXPECT_EQ(dialog.Selection(), -1) << "an error code the database lost selects nothing";
}

}  // namespace
