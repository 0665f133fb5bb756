// The kurtosis module in a module tree on the main thread: the running kurtosis of fixed-channel
// blocks against a direct numpy computation, windows that do not fit, pass-through cases, the
// dialog's hand-over and the settings.

#include "TessilTestSupport.h"

#include "processing-modules/MuxKurtosis.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace tessiltest;

// The module computes a kurtosis only for a channel that the parameter tables know as fixed, so
// the tables are loaded before any tree is built.
class KurtosisModule : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(m_params.ReadTablesFromCandidateLake());
        // Checked here so that changed test data shows up at once, and not later as blocks passing
        // through for no visible reason.
        ASSERT_TRUE(m_params.ChannelIsFix(2));
    }
    // Lake, tables and application sea outlast a single test, so all of them are emptied once the
    // tree is gone.
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        m_params.PurgeTables();
        CParameterLake::Lake().clear();
    }
    // A module "Kurt" whose channel record (channel 2, location 5, signal 7) is the given line.
    void Build(wchar_t const* params) {
        // The line has to be stored before the tree is built. Its column 4 is the window in
        // periods and column 5 the order, where -32 means that a block holds 32 periods.
        CSeaBase::ApplicationSea()->AddListLine(L"Kurt-Params", params);
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CMuxKurtosis Kurt Kurt"},
            {L"Root.Modules", L"CTessilSink Sink Sink"},
            {L"Source.Modules", L"CtOutputWire Out Raw 21"},
            {L"Kurt.Modules", L"CtInputWire Input Raw 17"},
            {L"Kurt.Modules", L"CtOutputWire Output Kurtosis 21"},
            {L"Sink.Modules", L"CtInputWire In Kurtosis 17"},
        });
        module = dynamic_cast<CMuxKurtosis*>(tree.Find(L"Kurt"));
        ASSERT_NE(module, nullptr);
    }
    // Sends one block of channel 2 and returns what came out.
    std::vector<float> Send(std::vector<float> const& samples, unsigned id = 1000) {
        CSignalieee32 signal =
            MakeSignal(samples, static_cast<unsigned>(samples.size()), 1.0f / 128.0f, CMeasuringUnit::muSecond);
        // Must equal the channel in the record's second column, or the signal would not meet the
        // settings stored by Build.
        signal.clavis().Channel(2);
        signal.set_id(id);
        tree.Sink().Clear();
        tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
        auto const trains = tree.Sink().Trains();
        EXPECT_EQ(trains.size(), 1u);
        // An empty vector stands for a missing train or signal; the size comparison in the callers
        // then fails.
        if (trains.empty() || !trains[0].signal)
            return {};
        return std::vector<float>(trains[0].signal->begin(), trains[0].signal->begin() + trains[0].signal->samples());
    }

    CQtParamInstance m_params{nullptr};
    seatest::ReportRecorder reports;
    Tree tree;
    // Set anew by each Build and usable only until the tree is destroyed.
    CMuxKurtosis* module = nullptr;
};

// Noise of unit variance, with 25 added at each impulse index, so that an impulse towers over its
// surroundings. The indexes must be below n, as they are not checked.
std::vector<float> KurtosisNoise(size_t n, unsigned seed, std::vector<size_t> const& impulses = {}) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> x(n);
    for (float& v : x)
        v = noise(random);
    for (size_t at : impulses)
        x[at] += 25.0f;
    return x;
}

// An absolute and a relative part are added, since values range from about zero to far above 50:
// at 50 the limit is 0.002 + 0.1 = 0.102.
void ExpectKurtosisNear(std::vector<float> const& got, std::vector<float> const& expected, char const* what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], expected[i], 2e-3f + 2e-3f * std::fabs(expected[i])) << what << " at " << i;
}

TEST_F(KurtosisModule, FixedSegmentationAgainstDirectComputation) {
    // 32 periods of 128 samples, two periods a window: b = 129, W = 258.
    Build(L"44 2 5 7 2 -32 1");
    struct Case {
        char const* what;
        std::vector<float> x;
    } const cases[] = {
        {"gaussian noise", KurtosisNoise(4096, 1)},
        {"noise with impulses", KurtosisNoise(4096, 2, {100, 2000, 4090})},
    };
    for (Case const& c : cases) {
        std::vector<float> const got = Send(c.x);
        std::vector<float> const expected = RunReference("kurtosis_reference.py", c.x, {"129"});
        ExpectKurtosisNear(got, expected, c.what);
    }
    std::vector<float> const noise = Send(KurtosisNoise(4096, 1));
    float mean = 0.0f;
    for (float v : noise)
        mean += v / 4096.0f;
    EXPECT_LT(mean, 0.3f) << "gaussian noise has no excess kurtosis";
    std::vector<float> const impulses = Send(KurtosisNoise(4096, 2, {100, 2000, 4090}));
    // A block of plain noise averages below 0.3, while a single impulse in the window lifts the
    // value beyond 50.
    EXPECT_GT(impulses[2000], 50.0f);
    EXPECT_GT(impulses[4095], 50.0f) << "the window wraps round the block end";

    // Kept in a local variable because the reference below points into it.
    auto const records = module->Records();
    ASSERT_EQ(records.size(), 1u);
    KurtosisChannel const& record = records.begin()->second;
    EXPECT_TRUE(record.fixed_channel);
    EXPECT_EQ(record.periods_per_block, 32u);
    EXPECT_EQ(record.samples_per_period, 128.0f);
}

// A constant block has no variance, and kurtosis divides by the squared variance. The quotient 0 /
// 0 must come out as exactly 0, not as NaN.
TEST_F(KurtosisModule, ConstantBlockGivesZero) {
    Build(L"44 2 5 7 2 -32 1");
    std::vector<float> const got = Send(std::vector<float>(4096, 3.0f));
    ASSERT_EQ(got.size(), 4096u);
    for (float v : got)
        ASSERT_EQ(v, 0.0f);
}

TEST_F(KurtosisModule, BlocksPassUnchangedWhereNoKurtosisIsComputed) {
    // In the first case 256 / 128 = 2 samples make a period and 127 periods 254 samples; b = 128
    // then gives W = 256, the whole block. Only this case has a message to look for, the other
    // three carry a null pointer.
    struct Case {
        wchar_t const* params;
        size_t n;
        wchar_t const* report;
        char const* what;
    } const cases[] = {
        {L"44 2 5 7 127 -128 1", 256, L"window of 256 samples does not fit in a block of 256", "window of n samples"},
        {L"44 2 5 7 32 -32 1", 4096, nullptr, "window as long as the block in periods"},
        {L"44 2 5 7 0 -32 1", 4096, nullptr, "window of 0 periods"},
        {L"44 2 5 7 2 -1 1", 4096, nullptr, "order not configured"},
    };
    for (Case const& c : cases) {
        Build(c.params);
        std::vector<float> const x = KurtosisNoise(c.n, 3);
        EXPECT_EQ(Send(x), x) << c.what;
        if (c.report != nullptr) {
            EXPECT_EQ(reports.Containing(c.report).size(), 1u) << c.what;
        }
        EXPECT_FALSE(module->Records().begin()->second.active) << c.what;
        // Build adds a line to the list instead of replacing it, so the record of this round must
        // be gone before the next one.
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(KurtosisModule, DialogHandsTheWindowOverAndSettingsAreWrittenAfterData) {
    Build(L"44 2 5 7 2 -32 1");
    module->Lookup(lookup::mode(2));
    CResourceList before(CSeaBase::ApplicationSea(), L"Kurt-Params");
    // The one line is the one that Build stored.
    EXPECT_EQ(before.NrElements(), 1u) << "nothing is written before data arrived";

    std::vector<float> const x = KurtosisNoise(4096, 4, {1000});
    // The dialog gets its row from the record of a channel that has delivered data, so a block has
    // to be sent before Show.
    Send(x);
    module->Dialog().Show();
    ASSERT_EQ(module->Dialog().rows.size(), 1u);
    auto& row = module->Dialog().rows[0];
    // The options are keyed by order: "---" and the five fractions 1/8, 1/16, 1/32, 1/64 and
    // 1/128.
    EXPECT_EQ(row.options.size(), 6u) << "---, 1/8 ... 1/128";
    EXPECT_EQ(row.options.at(-32), CString(L"1/32"));
    row.order = -16;
    row.window_periods = 1;
    // The module takes the new values over with the next block. The window stays at 256 samples,
    // now 1 * 256 instead of 2 * 128, so the reference argument is unchanged and the new settings
    // show in the columns written below.
    module->Dialog().OnOK();
    // 16 periods of 256 samples, one a window: b = 129 again.
    ExpectKurtosisNear(Send(x, 1000), RunReference("kurtosis_reference.py", x, {"129"}), "after the dialog");

    // The same call that wrote nothing before now stores the line, as the channel has had data.
    module->Lookup(lookup::mode(2));
    CResourceList written(CSeaBase::ApplicationSea(), L"Kurt-Params");
    ASSERT_TRUE(written.GotoHead());
    CResourceEntry* entry = written.GetCurrentLine();
    EXPECT_EQ(entry->GetIntFb(0, 0), 44);
    EXPECT_EQ(entry->GetIntFb(4, 0), 1);
    EXPECT_EQ(entry->GetIntFb(5, 0), -16);
    EXPECT_TRUE(entry->GetBoolFb(6, false));
}

TEST_F(KurtosisModule, SignalsOfTwoChannelsPassUnchanged) {
    Build(L"44 2 5 7 2 -32 1");
    CSignalieee32 signal = MakeSignal(KurtosisNoise(4096, 5), 2048, 1.0f / 128.0f, CMeasuringUnit::muSecond);
    CDescription description = signal.description();
    // The new signal is built from a description with two channels. Its key is set by hand to
    // channel 2, location 5 and sensor 7, so that it meets the stored record and is turned down
    // for its channel count alone.
    description.YDims(2);
    CSignalieee32 twoChannels(description);
    twoChannels.reshape_array();
    twoChannels.clavis().Channel(2);
    twoChannels.clavis().Location(5);
    twoChannels.clavis().Sensor(7);
    tree.Source().Send(MakeTrain({&twoChannels, nullptr, nullptr}));
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    // The record exists for the key but stays inactive, just as for windows that do not fit.
    EXPECT_FALSE(module->Records().begin()->second.active);
}

}  // namespace
