// The maximum module in a module tree on the main thread: maximum hold and exponential average
// over a measurement against numpy, the running output, skip counts, trigger intervals from the
// parameter data, and the report of incomplete keys.

#include "TessilTestSupport.h"

#include "processing-modules/MuxMaximierungsModul.h"

#include "Sibrant/TriggerInfo.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace tessiltest;

constexpr unsigned kMaxLines = 64;

// The module has two outputs, one for finished results and one for the running state, with a sink
// on each. There is no thread head, so a Send has run through to the sinks when it returns, and
// the tests read them without waiting.
class MaximumModule : public ::testing::Test {
protected:
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    // The settings line holds, in order, the skip count, the time constant, the instrument and the
    // parameter of the result; the last field is 1 just in the trigger test. Without averageModes
    // the module takes the maximum, with "-1" or the current mode it averages.
    void Build(wchar_t const* settings, wchar_t const* averageModes = nullptr) {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->SetLine(L"Max-Maximierung", settings);
        if (averageModes != nullptr)
            sea->SetLine(L"Max-MittelwertStattMaximum", averageModes);
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CMuxMaximierungsModul Max Max"},
            {L"Root.Modules", L"CTessilSink Sink Sink"},
            {L"Root.Modules", L"CTessilSink Running Running"},
            {L"Source.Modules", L"CtOutputWire Out Spectra 21"},
            {L"Max.Modules", L"CtInputWire Input Spectra 17"},
            {L"Max.Modules", L"CtOutputWire Output Results 21"},
            {L"Max.Modules", L"CtOutputWire RunningOutput Accumulating 21"},
            {L"Sink.Modules", L"CtInputWire In Results 17"},
            {L"Running.Modules", L"CtInputWire In Accumulating 17"},
        });
        module = dynamic_cast<CMuxMaximierungsModul*>(tree.Find(L"Max"));
        ASSERT_NE(module, nullptr);
    }
    // An empty block makes a train without a signal, as the state commands need when they come
    // alone. Triggers are coupled in the order of the vector, so a start can precede a stop on one
    // train.
    void Send(std::vector<float> const& block, CThreadSynch::Key* key = nullptr,
              std::vector<CTriggerInfo>* triggers = nullptr) {
        CSignalieee32 signal = MakeSignal(block, kMaxLines, 10.0f, CMeasuringUnit::muHertz);
        // The incoming parameter 151 differs from the 40 of the results, so the tests can tell a
        // relabelled key from one that was passed on.
        signal.clavis().Parameter(151);
        CTrain train = MakeTrain({block.empty() ? nullptr : &signal, nullptr, key});
        if (triggers != nullptr)
            for (CTriggerInfo& info : *triggers)
                train.couple(info);
        tree.Source().Send(train);
    }
    void SendState(wchar_t const* command, long arg, std::vector<float> const& block = {}) {
        CThreadSynch::Key key = states.Command(command, arg);
        Send(block, &key);
    }
    // The signals that left on a sink, in order.
    std::vector<CSignalieee32> Signals(wchar_t const* sink) {
        // Trains without a signal are left out, so an index into this list counts signals and not
        // trains; use Count() of the sink for trains.
        std::vector<CSignalieee32> signals;
        for (ReceivedTrain const& train : tree.Sink(sink).Trains())
            if (train.signal)
                signals.push_back(*train.signal);
        return signals;
    }

    States states;
    seatest::ReportRecorder reports;
    Tree tree;
    // Found in the tree by Build. It is good until the tree is destroyed, and the next Build sets
    // it anew.
    CMuxMaximierungsModul* module = nullptr;
};

// The same seed gives the same blocks again, with levels from 0 up to 2.
std::vector<std::vector<float>> SpectrumBlocks(unsigned count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> level(0.0f, 2.0f);
    std::vector<std::vector<float>> blocks(count, std::vector<float>(kMaxLines));
    for (auto& block : blocks)
        for (float& v : block)
            v = level(random);
    return blocks;
}

std::vector<float> Values(CSignalieee32 const& signal) {
    return std::vector<float>(signal.begin(), signal.begin() + signal.samples());
}

// The loop follows the length of got, so expected must hold at least as many values from the given
// pointer on; callers check the sizes beforehand.
void ExpectBlocksNear(std::vector<float> const& got, float const* expected, std::string const& what) {
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], expected[i], 1e-5f * (1.0f + std::fabs(expected[i]))) << what << " at " << i;
}

TEST_F(MaximumModule, MeasurementResultsAgainstNumpy) {
    // Kind, time constant and skip count repeat the settings for the reference script and must
    // match them. The average mode "3" works because the test begins mode 3.
    struct Case {
        wchar_t const* settings;
        wchar_t const* averageModes;
        char const* kind;
        char const* tau;
        int skip;
    } const cases[] = {
        {L"0 1000 2100 40 0", nullptr, "max", "1000", 0}, {L"2 1000 2100 40 0", nullptr, "max", "1000", 2},
        {L"0 1000 2100 40 0", L"-1", "avg", "1000", 0},   {L"2 1000 2100 40 0", L"3", "avg", "1000", 2},
        {L"0 20000 2100 40 0", L"-1", "avg", "20000", 0},
    };
    for (Case const& c : cases) {
        std::string const what = std::string(c.kind) + " tau " + c.tau + " skip " + std::to_string(c.skip);
        Build(c.settings, c.averageModes);
        auto const blocks = SpectrumBlocks(7, 11);
        SendState(L"BeginMode", 3);
        // The block on the start train already counts, while the one on the stop train does not:
        // blocks 0 to 5 are accumulated and block 6 is left out.
        SendState(L"StartAcousticMeasurement", 0, blocks[0]);
        for (unsigned i = 1; i < 6; ++i)
            Send(blocks[i]);
        SendState(L"StopAcousticMeasurement", 0, blocks[6]);

        std::vector<float> flat;
        for (unsigned i = 0; i < 6; ++i)
            flat.insert(flat.end(), blocks[i].begin(), blocks[i].end());
        std::vector<float> const expected = RunReference(
            "maximum_reference.py", flat, {std::to_string(kMaxLines), c.kind, c.tau, std::to_string(c.skip)});
        // The reference gives one row of 64 values per accumulated block. With a skip count of 2
        // that is 4 rows, 256 values, and the final result is the row at offset 3 * 64 = 192.
        unsigned const accumulated = 6 - static_cast<unsigned>(c.skip);
        ASSERT_EQ(expected.size(), accumulated * kMaxLines) << what;

        auto const results = Signals(L"Sink");
        ASSERT_EQ(results.size(), 1u) << what << ": one result, the block of the stop train left out";
        ExpectBlocksNear(Values(results[0]), expected.data() + (accumulated - 1) * kMaxLines, what);
        // Instrument and parameter come from the settings line, the mode from the BeginMode
        // command.
        EXPECT_EQ(results[0].clavis().Instrument(), 2100) << what;
        EXPECT_EQ(results[0].clavis().Parameter(), 40) << what;
        EXPECT_EQ(results[0].clavis().Mode(), 3) << what;

        auto const running = Signals(L"Running");
        // One running signal per accumulated block plus the block of the stop train: 5 for a skip
        // count of 2, 7 for none.
        ASSERT_EQ(running.size(), accumulated + 1) << what << ": skipped blocks leave without signal";
        for (unsigned i = 0; i < accumulated; ++i)
            ExpectBlocksNear(Values(running[i]), expected.data() + i * kMaxLines,
                             what + " running " + std::to_string(i));
        // Compared exactly, without a tolerance, because the block must not have been through any
        // arithmetic.
        EXPECT_EQ(Values(running.back()), blocks[6]) << what << ": after the stop the block passes relabelled";
        // The next case builds its own tree. Build writes the average line just when it is given
        // one, so the old settings are purged here as well.
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

// A block of zeros followed by ones exposes the weights: the running value is 1 minus what is left
// of the zeros. A plain mean would keep 1/2 and then 2/3 of the old value; the time constant 1000
// makes this slightly less, 0.49975 and 0.66633, which gives about 0.50025 and 0.667.
TEST_F(MaximumModule, AverageWeightsOfTheFirstBlocks) {
    Build(L"0 1000 2100 40 0", L"-1");
    SendState(L"BeginMode", 3);
    SendState(L"StartAcousticMeasurement", 0, std::vector<float>(kMaxLines, 0.0f));
    Send(std::vector<float>(kMaxLines, 1.0f));
    Send(std::vector<float>(kMaxLines, 1.0f));
    auto const running = Signals(L"Running");
    ASSERT_EQ(running.size(), 3u);
    EXPECT_NEAR(running[1].begin()[0], 1.0f - 0.49975f, 1e-5f);
    EXPECT_NEAR(running[2].begin()[0], 1.0f - 0.66633f * 0.49975f, 1e-5f);
}

TEST_F(MaximumModule, WithoutMeasurementTheRunningOutputCarriesEveryBlockRelabelled) {
    Build(L"0 1000 2100 40 0");
    auto const blocks = SpectrumBlocks(2, 3);
    // Sets the mode but starts no measurement. Its train has no block, so it adds nothing to the
    // running signals.
    SendState(L"BeginMode", 3);
    Send(blocks[0]);
    Send(blocks[1]);
    auto const running = Signals(L"Running");
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(Values(running[1]), blocks[1]);
    EXPECT_EQ(running[1].clavis().Instrument(), 2100);
    EXPECT_EQ(running[1].clavis().Mode(), 3);
    EXPECT_TRUE(Signals(L"Sink").empty());
    // Count looks at trains, not signals: of the three trains sent, the two with blocks do not
    // show up at the result output.
    EXPECT_EQ(tree.Sink(L"Sink").Count(), 1u) << "the train without signal went on";
}

TEST_F(MaximumModule, DialogOpenedAgainKeepsTheValuesItHandedOver) {
    Build(L"0 1000 2100 40 0");
    module->OnPopupDialog();
    module->Dialog().values.skip_count = 3;
    module->Dialog().OnOK();
    module->OnPopupDialog();
    EXPECT_EQ(module->Dialog().values.skip_count, 3) << "before the module took them over";
    // No train was sent after OnOK, so the module still works with the old value while the dialog
    // already shows the new one.
    EXPECT_EQ(module->Settings().skip_count, 0);
}

TEST_F(MaximumModule, IncompleteKeyIsReportedOnceWithTheResultKey) {
    // The parameter replaces the signal's; the instrument stays missing.
    Build(L"0 1000 -1 40 0");
    // Two blocks with the same incomplete key, so a report per block would show up as two.
    Send(SpectrumBlocks(1, 1)[0]);
    Send(SpectrumBlocks(1, 2)[0]);
    auto const found = reports.Containing(L"Max: clavis specification incomplete -- ");
    ASSERT_EQ(found.size(), 1u);
    // The fifth field is the parameter, 40 from the settings and not the 151 of the signal; the
    // second, the instrument, is -1. The text ends with a line break, which belongs to the
    // comparison.
    EXPECT_EQ(found[0].text, L"Max: clavis specification incomplete -- -1 -1 -1 -1 40 -1\n");
    EXPECT_EQ(found[0].style, PrWin::StyleWarning);
}

}  // namespace

namespace {

// Parameter data in which instrument parameter 40 of instrument 2100 averages (time constant
// 1000) the signals of parameter 151 over the intervals of trigger 2.
class TriggerTables {
public:
    // The lake is one shared object, so it is cleared before reading and again at the end, to keep
    // other tests free of this data. The tables are filled from the lake and therefore need it
    // read first.
    TriggerTables() {
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(CString((TestData() + "/maximum.lake").c_str())));
        EXPECT_TRUE(m_instance.ReadTablesFromCandidateLake());
        // Guards the premise of the test: if the data tied parameter 40 to another trigger, the
        // start and stop below would be meaningless.
        EXPECT_EQ(m_instance.TriggerId(40), 2);
    }
    ~TriggerTables() {
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

private:
    CQtParamInstance m_instance{nullptr};
};

// Makes one entry per state, all with the same trigger id and in the given order.
std::vector<CTriggerInfo> Trigger(int trigger, std::vector<int> const& states) {
    std::vector<CTriggerInfo> infos(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        infos[i].TriggerId(trigger);
        infos[i].State(states[i]);
    }
    return infos;
}

TEST_F(MaximumModule, TriggerIntervalsFromTheParameterData) {
    TriggerTables tables;
    // The parameter is left at -1 here and the last field is 1: the 40 in the result key has to
    // come from the parameter data.
    Build(L"0 1000 2100 -1 1");
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"Type A;1");
    SendState(L"BeginMode", 3);
    auto const blocks = SpectrumBlocks(6, 5);
    // Arrives before the start trigger and must leave no trace in the result.
    Send(blocks[0]);
    auto start = Trigger(2, {STriggerInfoPOD::start});
    Send(blocks[1], nullptr, &start);
    Send(blocks[2]);
    // A stop of trigger 1 does not end the interval of trigger 2, and its block still counts. The
    // interval covers blocks 1 to 3; block 4, which comes with the right stop, stays out.
    auto other = Trigger(1, {STriggerInfoPOD::stop});
    Send(blocks[3], nullptr, &other);
    auto stop = Trigger(2, {STriggerInfoPOD::stop});
    Send(blocks[4], nullptr, &stop);

    std::vector<float> flat;
    for (unsigned i = 1; i < 4; ++i)
        flat.insert(flat.end(), blocks[i].begin(), blocks[i].end());
    std::vector<float> const expected =
        RunReference("maximum_reference.py", flat, {std::to_string(kMaxLines), "avg", "1000", "0"});
    auto const results = Signals(L"Sink");
    ASSERT_EQ(results.size(), 1u);
    // Three blocks give three reference rows; the result is the last, at offset 2 * 64 = 128.
    ExpectBlocksNear(Values(results[0]), expected.data() + 2 * kMaxLines, "trigger interval");
    EXPECT_EQ(CClavis(results[0].clavis()), CClavis(3, 2100, 4, 5, 40, 7));

    // Removes the first result, so that the check below sees just what the next train causes.
    tree.Sink(L"Sink").Clear();
    // Start and stop on one train: the block does not count as part of the interval, since a stop
    // leaves out its own block.
    auto startStop = Trigger(2, {STriggerInfoPOD::start, STriggerInfoPOD::stop});
    Send(blocks[5], nullptr, &startStop);
    EXPECT_TRUE(Signals(L"Sink").empty()) << "a stop without a block since the start sends nothing";
    // The accumulator stays after its interval has ended. Its key has -1 in the first field, where
    // the result above carried the mode 3.
    EXPECT_EQ(module->AccumulatorKeys(), std::vector<CClavis>{CClavis(-1, 2100, 4, 5, 40, 7)});
}

}  // namespace
