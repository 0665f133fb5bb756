// The ratio checker between two speed sources: the ratio and differential tests with their
// results, cancelling, the slip abort, skipped blocks, progress reports, trains without sources
// and the dialog's texts.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/speed-checks/UebersetzungsPruefer.h"

#include <cmath>
#include <limits>
#include <utility>

namespace varnocktest {
namespace {

// Drives the ratio checker as a module in a small tree, with commands and speed blocks sent as
// trains from the source and results read back at the sink. A test first builds the tree, then
// sends the state commands in order (insert, mode, start), then speed blocks, then a finish or
// cancel. Scalars at the sink are the results, while the progress reports arrive separately
// through a callback into the fixture. Mode 3 matters, because the rotor ratios chosen here give a
// target of 2.5 / 1.0 = 2.5 in that step.
class RatioCheckerTest : public ResampTest {
protected:
    // The module's progress callback writes into this fixture, and members die in reverse order,
    // progress before tree. Destroying the tree first means no callback can reach a dead vector.
    ~RatioCheckerTest() override { tree.Destroy(); }
    CUebersetzungsPruefer* Build(int instrument, int source1 = 20, int source2 = 12) {
        tree.Build(tessiltest::ChannelTree(L"CUebersetzungsPruefer", L"Ratio"));
        auto* module = dynamic_cast<CUebersetzungsPruefer*>(tree.Find(L"Ratio"));
        EXPECT_NE(module, nullptr);
        RatioCheckSettings s;
        s.source1 = source1;
        s.source2 = source2;
        s.rotor1 = 2;  // ratio 1.0 in test step 3
        s.rotor2 = 4;  // ratio 2.5
        s.key[0] = instrument;
        s.key[1] = 1;
        s.key[2] = 5;
        module->ApplySettings(s);
        module->SetProgressSink([this, module] { progress.push_back(module->LastProgress()); });
        return module;
    }
    // The key is entered before the train is sent and released only after Send returns, so it
    // stays held for the whole pass through the tree.
    void Command(wchar_t const* text, long arg = 0) {
        CThreadSynch::Key key = states.Command(text, arg);
        states.Enter(key);
        CTrain train;
        train.couple(key);
        tree.Source().Send(train);
        states.Release(key);
    }
    // One block of 0.08 s with constant speeds (rpm, the unit of the lists' mean speed).
    void Speeds(float s1, float s2) {
        CDzPulsListe a, b;
        for (auto [list, id, speed] : {std::tuple{&a, 20, s1}, std::tuple{&b, 12, s2}}) {
            list->SetSignalId(id);
            // An entry's value is the samples per revolution: 4096 samples in 0.08 s are 51200 Hz,
            // so 1000 rpm gives 60 * 51200 / 1000 = 3072.
            float const revolution = 60.0f * kRate / speed;
            list->AddEntry(2048, revolution);
            list->AddEntry(2048, revolution);
            list->CompletePulsList(0);
            list->CalcAverPulsF(kRate);
            // Some tests pass NaN or infinity on purpose; a tolerance derived from such a speed
            // could not check anything.
            if (std::isfinite(speed)) {
                EXPECT_NEAR(list->AverSpeed(), speed, speed * 1e-4f);
            }
        }
        CTrain train;
        train.couple(a);
        train.couple(b);
        tree.Source().Send(train);
    }
    // Trains that carry just a key add nothing here, so an empty vector means that no result was
    // sent.
    std::vector<float> Results() {
        std::vector<float> values;
        for (auto const& t : tree.Sink().Trains())
            for (auto const& s : t.scalars)
                values.push_back(s.value());
        return values;
    }

    tessiltest::States states;
    tessiltest::Tree tree;
    std::vector<CUebersetzungsPruefer::Progress> progress;
};

TEST_F(RatioCheckerTest, RatioTestGivesTheDeviationInPercent) {
    CUebersetzungsPruefer* module = Build(CUebersetzungsPruefer::kRatioTest);
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Command(L"StartRatioTest");
    EXPECT_TRUE(module->Running());
    // 2525 / 1000 = 2.525 against the target 2.5 is a deviation of 1 %.
    for (int i = 0; i < 10; ++i)
        Speeds(1000.0f, 2525.0f);
    Command(L"RatioTestFinished");
    EXPECT_FALSE(module->Running());
    std::vector<float> const results = Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0], 1.0f, 1e-3f);
    auto const sink = tree.Sink().Trains();
    for (auto const& t : sink)
        for (auto const& s : t.scalars) {
            EXPECT_EQ(s.clavis().Instrument(), 1050);
            EXPECT_EQ(s.clavis().Mode(), 3);
            EXPECT_EQ(s.clavis().Channel(), 1);
            // The set point carries the measured ratio, not the target of 2.5.
            EXPECT_NEAR(s.set_point()[0], 2.525f, 1e-4f);
            EXPECT_EQ(s.set_point().idx2id(0), 20);
        }
    ASSERT_FALSE(progress.empty());
    CUebersetzungsPruefer::Progress const last = progress.back();
    EXPECT_EQ(last.flag, 1);
    RatioCheckSettings const s = module->Settings();
    EXPECT_EQ(CUebersetzungsPruefer::TargetText(s, last), CString(L" 2.500"));
    EXPECT_EQ(CUebersetzungsPruefer::MeasuredText(s, last), CString(L" 2.525"));
    EXPECT_EQ(CUebersetzungsPruefer::DeviationText(s, last), CString(L"1.0 %"));
    // Ten blocks of 0.08 s: progress after 0.56 s, then the end at 0.8 s.
    EXPECT_EQ(progress.front().flag, 0);
    EXPECT_FLOAT_EQ(progress.front().seconds, 0.0f);
    // One report at the start, one at the seventh block (7 * 0.08 = 0.56) and one at the end.
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_NEAR(progress[1].seconds, 0.56f, 1e-4f);
    EXPECT_NEAR(last.seconds, 0.8f, 1e-4f);
}

TEST_F(RatioCheckerTest, DifferentialTestKeepsTheSmallestDifference) {
    CUebersetzungsPruefer* module = Build(CUebersetzungsPruefer::kDifferentialTest);
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Command(L"StartRatioTest");
    EXPECT_FALSE(module->Running()) << "a ratio start does not start a differential test";
    Command(L"StartDifferentialTest");
    // The differences are 30, 12 and 20. The smallest lies in the middle, so keeping just the
    // first or the last block would fail.
    Speeds(500.0f, 530.0f);
    Speeds(500.0f, 512.0f);
    Speeds(500.0f, 520.0f);
    Command(L"RatioTestFinished");
    std::vector<float> const results = Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0], 12.0f, 1e-2f);
    RatioCheckSettings const s = module->Settings();
    EXPECT_EQ(CUebersetzungsPruefer::TargetText(s, progress.back()), CString(L"> 0"));
    EXPECT_EQ(CUebersetzungsPruefer::MeasuredText(s, progress.back()), CString(L"12.000"));
}

TEST_F(RatioCheckerTest, CancelledAndSlippingChecksSendNoResult) {
    Build(CUebersetzungsPruefer::kRatioTest);
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Command(L"StartRatioTest");
    Speeds(1000.0f, 2500.0f);
    Command(L"RatioTestCancelled");
    EXPECT_TRUE(Results().empty());
    // A jump of more than 100 between blocks: the clutch slipped; the check ends unmeasured.
    Command(L"StartRatioTest");
    Speeds(1000.0f, 2500.0f);
    // Source 2 jumps by 150 while source 1 stays constant, so one slipping source is enough to
    // abort.
    Speeds(1000.0f, 2650.0f);
    Command(L"RatioTestFinished");
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(reports.Containing(L"Ratio-Test wegen Kupplungsrutscher abgebrochen.\n").size(), 1u);
    EXPECT_EQ(reports.Containing(L"DZ1: 1000.0 --> 1000.0   /   DZ2: 2500.0 --> 2650.0\n").size(), 1u);
    EXPECT_TRUE(progress.back().aborted);
    // Slow blocks and blocks whose speed is no number are skipped; the first block never counts
    // as a jump.
    Command(L"StartRatioTest");
    float const inf = std::numeric_limits<float>::infinity();
    for (auto [s1, s2] : {std::pair{0.1f, 2500.0f}, std::pair{std::nanf(""), 2500.0f}, std::pair{1000.0f, inf}})
        Speeds(s1, s2);
    // The first usable block: 2000 / 1000 = 2.0 is 20 % below 2.5, and the result is positive, so
    // the deviation is a magnitude.
    Speeds(1000.0f, 2000.0f);
    Speeds(1000.0f, std::nanf(""));
    Command(L"RatioTestFinished");
    std::vector<float> const results = Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(results[0], 20.0f, 1e-3f);
}

TEST_F(RatioCheckerTest, WithoutSourcesStateChangesStillPass) {
    Build(CUebersetzungsPruefer::kRatioTest, -1, 12);
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Command(L"StartRatioTest");
    Speeds(1000.0f, 2500.0f);
    Command(L"RatioTestFinished");
    auto const trains = tree.Sink().Trains();
    size_t keys = 0;
    for (auto const& t : trains)
        keys += t.hasKey ? 1u : 0u;
    // One key for each of the four commands; the speed train has none.
    EXPECT_EQ(keys, 4u) << "every key travels on";
    EXPECT_TRUE(Results().empty());
}

}  // namespace
}  // namespace varnocktest
