// The automatic mode activator: cells against a Python model of the grid, and in a tree over the
// shift lake a timeline of two ramped dimensions whose flow-control commands and the blocks at
// which the test steps begin follow the model; milestones on a fake tick; the holds on keys in
// the reservoir; and what it refuses.

#include "ShiftTestSupport.h"

#include "evaluation-modules/AutoModeActivator.h"

#include "Sibrant/FueGroeHop.h"

#include "module-framework/CommandNames.h"

#include "platform/testing/Waiting.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace shifttest;
using Range = CAutoModeActivator::Range;

// Normalise has already run when the range is returned, so a field the caller sets afterwards,
// such as geometric or centre, plays no part in it.
Range Linear(float minimum, float maximum, float width) {
    Range range;
    range.minimum = minimum;
    range.maximum = maximum;
    range.width = width;
    range.Normalise();
    return range;
}

// Each row is answered three times: by hand in the table, by the script and by Cell. A mistake
// shared by two of them still shows up against the third.
TEST(AutoModeCells, CellsFollowThePythonModel) {
    struct Row {
        bool geometric;
        float minimum, maximum, width, centre, hysteresis;
        // The cell held before this value, -1 for none. It matters together with the hysteresis:
        // with cells of 1 from 2, cell 1 ends at 4, so from stored cell 1 the value 4.1 stays in 1
        // (less than 0.2 past the edge) and 4.25 moves to 2. From stored cell 2, 3.9 stays and
        // 3.75 moves back to 1.
        int stored;
        float x;
        // Outside the range the result tells the side: -1 below the minimum, -2 above the maximum.
        // The maximum itself still belongs to the last cell, so 5.0 gives 2. Geometric cells count
        // from 32 at the centre, 2.5 giving 33 and -2.5 giving 31, and grow wider outwards, so
        // that 20 is only four cells away.
        int cell;  // the cell worked out by hand; the model must agree
    } const rows[] = {
        {false, 2, 5, 1, 0, 0, -1, 2.0f, 0},      {false, 2, 5, 1, 0, 0, -1, 4.999f, 2},
        {false, 2, 5, 1, 0, 0, -1, 5.0f, 2},      {false, 2, 5, 1, 0, 0, -1, 5.1f, -2},
        {false, 2, 5, 1, 0, 0, -1, 1.9f, -1},     {false, 2, 5, 1, 0, 0.2f, 1, 4.1f, 1},
        {false, 2, 5, 1, 0, 0.2f, 1, 4.25f, 2},   {false, 2, 5, 1, 0, 0.2f, 2, 3.9f, 2},
        {false, 2, 5, 1, 0, 0.2f, 2, 3.75f, 1},   {true, -100, 100, 1, 0, 0, -1, 0.5f, 32},
        {true, -100, 100, 1, 0, 0, -1, 2.5f, 33}, {true, -100, 100, 1, 0, 0, -1, -2.5f, 31},
        {true, -100, 100, 1, 0, 0, -1, 4.0f, 34}, {true, -100, 100, 1, 0, 0, -1, 20.0f, 36},
        {false, 0, 9.5f, 2, 0, 0, -1, 9.9f, 4},  // the maximum grows to a whole number of cells
        {false, 0, 10, 0, 0, 0, -1, 3.5f, 3},    // width 0 becomes 1
    };
    std::vector<float> input;
    // The script gets a flat list of eight floats per row, so the order here is the contract with
    // it; a new field has to be added on both sides.
    for (Row const& r : rows)
        input.insert(input.end(), {r.geometric ? 1.0f : 0.0f, r.minimum, r.maximum, r.width, r.centre, r.hysteresis,
                                   static_cast<float>(r.stored), r.x});
    std::vector<float> const model = RunReference("shift_reference.py", input, {"cells"});
    // Fatal, because the loop below indexes the model by row and a short answer would be read past
    // its end.
    ASSERT_EQ(model.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        Row const& r = rows[i];
        // The script was sent the bounds as written in the row, while Cell sees them after
        // Normalise. For 0 to 9.5 in cells of 2, both must therefore arrive at five cells, which
        // puts 9.9 into cell 4 (8 to 10).
        Range range = Linear(r.minimum, r.maximum, r.width);
        range.geometric = r.geometric;
        range.centre = r.centre;
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(model[i]), r.cell);
        EXPECT_EQ(CAutoModeActivator::Cell(range, r.x, r.stored, r.hysteresis), r.cell);
    }
    // Every ordered comparison with NaN is false, so neither bound would catch it; the result is
    // the same -1 as for a value below the minimum.
    EXPECT_EQ(CAutoModeActivator::Cell(Linear(0, 10, 1), NAN, -1, 0), -1) << "not a number: no cell";
}

class ActivatorTest : public ShiftTree {
protected:
    // A test that changes the auto-mode records must do so before this call. The probe lets the
    // recorder note how many blocks had reached the sink when a command came, which the timeline
    // later compares as flow.at.
    void BuildActivator(wchar_t const* dwell = L"3 0", wchar_t const* milestones = L"0 3 1") {
        flows.probe = [this] { return Passed(); };
        Build(L"CAutoModeActivator", {{L"M-DwellBlocks", dwell},
                                      {L"M-PhysGangErmitteln", L"0 -1 -1 -1 -1 0.05 2"},
                                      {L"MilestoneGenerator-Einstellungen", milestones}});
    }
    CAutoModeActivator& Activator() { return *dynamic_cast<CAutoModeActivator*>(Module()); }
    // State changes reach the sink as trains too; counting only those with raw data keeps them out
    // of the number of blocks.
    int Passed() {
        int n = 0;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            n += train.raw ? 1 : 0;
        return n;
    }
    // A block with the two control values of the lake's dimensions (45 and 46).
    void SendBlock(float torque, float temperature, unsigned samples = 64, unsigned id = 600) {
        // Both control lists below get a single entry and are closed at the block's own sample
        // count, so one value stands for the whole block and a timeline can be planned in blocks.
        CTypedSignal<uint32_t> block = Block(std::vector<float>(samples, 0.5f), {41}, 1.0f / 48000.0f, id);
        CFueGroeHopListe first;
        first.SetSignalId(45);
        first.AddEntry(samples, torque);
        first.ListeAbschliessen(samples);
        CFueGroeHopListe second;
        second.SetSignalId(46);
        second.AddEntry(samples, temperature);
        second.ListeAbschliessen(samples);
        CTrain train;
        train.couple(block);
        train.couple(first);
        train.couple(second);
        tree.Source().Send(train);
    }
};

TEST_F(ActivatorTest, ATimelineOfTwoRampsFollowsTheModel) {
    BuildActivator();
    ASSERT_EQ(Activator().Dimensions().size(), 2u) << "the dimensions of the auto-mode table";
    // The first value climbs through the cells of 25, the second falls through those of 10 (so
    // its cells are reached from above), steps back for two blocks (no step starts), leaves the
    // range for four (the step ends, none follows) and at last settles shortly before the end of
    // the test object: a test step shorter than the dwell.
    std::vector<float> values;
    for (int b = 0; b < 60; ++b) {
        // The ramp reaches 93.2 at block 49, in cell 3 of 25, and then drops to 60, which is cell
        // 2.
        float const torque = b < 50 ? 5.0f + 1.8f * static_cast<float>(b) : 60.0f;
        float temperature = 76.0f - 0.9f * static_cast<float>(b);
        // The ramp would give 49.0 and 48.1 here; 58 lies back above the edge at 50. Two blocks
        // are fewer than the dwell of three, so the excursion must not start a step.
        if (b >= 30 && b < 32)
            temperature = 58.0f;
        // Four blocks outside the range outlast the dwell of three, so this gap does end the
        // running step, unlike the two blocks above.
        if (b >= 40 && b < 44)
            temperature = 90.0f;
        if (b >= 52)
            temperature = 25.0f;
        values.push_back(torque);
        values.push_back(temperature);
    }
    for (size_t b = 0; b < values.size() / 2; ++b)
        SendBlock(values[2 * b], values[2 * b + 1]);
    // The end of the test object also drives out the blocks still held back; without it fewer than
    // 60 would reach the sink. The pump then delivers the outstanding commands before they are
    // compared.
    Command(L"EndOfTest");
    Pump();
    // The answer holds three numbers per expected command: its code, its data and the number of
    // blocks passed on before it. Command i is therefore found at 3 * i.
    std::vector<float> const model = RunReference("shift_reference.py", values, {"timeline", "4", "3", "12"});
    ASSERT_EQ(model.size() % 3, 0u);
    // More than 30 numbers in threes means at least eleven commands, so a model that returns next
    // to nothing cannot let the comparison succeed trivially.
    ASSERT_GT(model.size(), 30u) << "the fixture must start and end several test steps";
    ASSERT_EQ(flows.calls.size(), model.size() / 3);
    bool shortStep = false;
    for (size_t i = 0; i < flows.calls.size(); ++i) {
        Flow const& flow = flows.calls[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(flow.code, static_cast<unsigned long>(model[3 * i]));
        EXPECT_EQ(flow.data, static_cast<int>(model[3 * i + 1]));
        EXPECT_EQ(flow.at, static_cast<int>(model[3 * i + 2])) << "blocks passed on before the command";
        // Code 3 begins a step when it carries an id and ends one when it carries -1; only a
        // beginning has a mode name to compare.
        if (flow.code == 3 && flow.data != -1) {
            CString const name = params.VirtModeName(flow.data);
            EXPECT_EQ(flow.text, std::wstring(name.GetString()));
            EXPECT_FALSE(flow.text.empty());
        }
        // A step that lasted long enough reports code 5 directly before its end, so an end with
        // any other predecessor marks a short step.
        if (flow.code == 3 && flow.data == -1 && i > 0 && flows.calls[i - 1].code != 5)
            shortStep = true;
    }
    EXPECT_TRUE(shortStep) << "a step shorter than the dwell ends without code 5";
    EXPECT_EQ(Passed(), 60) << "every block passed on at the end";
    EXPECT_EQ(Activator().ActiveStep(), -1);
}

TEST_F(ActivatorTest, TheCombinedIndexOfASplitDimensionReachedFromAbove) {
    BuildActivator(L"1 0");
    // 60 → torque cell 2; temperature 38 reached from 45: cell 1 from above.
    SendBlock(60.0f, 45.0f);
    // The single block at 45 lies in the cell from 40 to 50; 38 then enters the cell from 30 to 40
    // through its upper edge. That first block is what gives the direction.
    for (int b = 0; b < 6; ++b)
        SendBlock(60.0f, 38.0f);
    ASSERT_FALSE(flows.calls.empty());
    bool found = false;
    // The block at 45 may begin a step of its own, so the wanted id is looked for among all
    // commands and not at a fixed place.
    for (Flow const& flow : flows.calls)
        found |= flow.code == 3 && flow.data == CQtParamInstance::VirtModeGenerateId(12, 259);
    EXPECT_TRUE(found) << "(2 + 1) + 64 * (2 * 1 + 1 + 1) = 259";
}

TEST_F(ActivatorTest, GearFromRatioWithoutItsSourcesSwitchesItselfOff) {
    BuildActivator();
    // A copy of the built settings is changed and applied, so the module differs from the default
    // build in just these two fields.
    CAutoModeActivator::Settings settings = Activator().CurrentSettings();
    settings.gearFromRatio = true;
    settings.speedA = 40;
    Activator().ApplySettings(settings);
    SendBlock(10.0f, 50.0f);
    EXPECT_FALSE(Activator().CurrentSettings().gearFromRatio) << "speed source B and the rotors are not set";
    EXPECT_TRUE(Activator().RatioTable().empty()) << "no rotors, no ratios";
}

TEST_F(ActivatorTest, WithoutDimensionsEveryTrainPassesStraightThrough) {
    // Cleared before the build, because the module takes its dimensions from these records when it
    // is set up.
    params.AutoModeParams().clear();
    BuildActivator();
    EXPECT_EQ(Activator().Dimensions().size(), 0u);
    SendBlock(10, 50);
    // One block arrives without any follower or end of test; with dimensions present it would
    // still be waiting in the reservoir.
    EXPECT_EQ(Passed(), 1);
    EXPECT_TRUE(flows.calls.empty());
}

TEST_F(ActivatorTest, MilestonesOnAFakeTick) {
    uint32_t now = 1000;
    BuildActivator(L"3 0", L"1 0.001 0");
    // The lambda holds a reference to now, so each addition below moves the module's clock. It is
    // installed before InsertCandidate so that the first interval starts at 1000.
    Activator().SetTickSource([&now] { return now; });
    Command(L"InsertCandidate");
    Pump();
    // 0.001 min are 60 ms, so the tick counts milliseconds. At 1059 nothing may be due, at 1060
    // the milestone comes: the full interval is enough.
    EXPECT_EQ(Activator().MilestoneInterval(), 60u) << "0.001 min";
    now += 59;
    Activator().CheckMilestone();
    EXPECT_TRUE(flows.calls.empty());
    now += 1;
    Activator().CheckMilestone();
    ASSERT_EQ(flows.calls.size(), 1u);
    EXPECT_EQ(flows.calls[0].code, 17u);
    now += 30;
    // The milestone on demand comes at 1090 and moves the next one to 1150. Had the timer kept
    // running from 1060, it would have been due at 1120 and the check at 1149 would have fired.
    Activator().MilestoneNow();
    ASSERT_EQ(flows.calls.size(), 2u);
    now += 59;
    Activator().CheckMilestone();
    EXPECT_EQ(flows.calls.size(), 2u) << "the milestone on demand restarted the timer";
    Command(L"EndOfTest");
    Pump();
    // Far beyond the interval, so that only the missing test object can keep the timer silent.
    now += 1000;
    Activator().CheckMilestone();
    Activator().MilestoneNow();
    EXPECT_EQ(flows.calls.size(), 2u) << "none without a test object";
}

TEST_F(ActivatorTest, AKeyHeldInTheReservoirCompletesOnlyAfterItsTrainHasLeft) {
    BuildActivator();
    // The count returned by Enter includes the probe's own entry, hence the minus one; leaving at
    // once keeps the probe from changing what it measures.
    auto holds = [](CThreadSynch::Key const& key) {
        int const count = CThreadSynch::ThreadSynch().Enter(key);
        CThreadSynch::ThreadSynch().Leave(key);
        return count - 1;
    };
    CSgwEgwMachine::SgwEgwMachine();
    CThreadSynch::Key key = states->Command(L"SGW", CSgwEgwMachine::CodeForSGW(1, 2));
    // The publisher's own hold keeps the object open while the probes count.
    states->Enter(key);
    CTypedSignal<uint32_t> block = Block(std::vector<float>(64, 0.5f), {41}, 1.0f / 48000.0f, 600);
    CFueGroeHopListe first;
    first.SetSignalId(45);
    first.AddEntry(64, 10.0f);
    first.ListeAbschliessen(64);
    CTrain train;
    train.couple(block);
    train.couple(first);
    train.couple(key);
    // Taken with the key already coupled to the local train, which lives to the end of the test.
    // Whatever that coupling adds is in all readings, and the difference shows the module's hold
    // alone.
    int const before = holds(key);
    tree.Source().Send(train);
    EXPECT_EQ(Passed(), 0) << "held back";
    EXPECT_EQ(holds(key), before + 1) << "the module holds the key while its train waits";
    // Three followers are just enough to push the first train out, while they themselves stay
    // behind.
    for (int b = 0; b < 3; ++b)
        SendBlock(10.0f, 50.0f);
    EXPECT_EQ(Passed(), 1);
    EXPECT_EQ(holds(key), before) << "released when its train left";
    // Given up only after the last count, since the counts rely on the object staying open.
    states->Release(key);
}

TEST_F(ActivatorTest, ModeAndMeasureChangesPassAheadOfTheHeldBlocks) {
    BuildActivator();
    SendBlock(10.0f, 50.0f);
    SendBlock(10.0f, 50.0f);
    size_t const trains = tree.Sink().Trains().size();
    // The sink grows by one train while the number of passed blocks stays at zero, which shows
    // that the state change overtook both waiting blocks.
    Command(L"StartAcousticMeasurement");
    EXPECT_EQ(tree.Sink().Trains().size(), trains + 1);
    EXPECT_EQ(Passed(), 0);
}

TEST_F(ActivatorTest, ARecordLimitAndTrainsTheReservoirCannotHold) {
    // These are 17 new records, so the limit of 16 is exceeded whatever the lake itself holds. The
    // excess must be reported once, not per record.
    for (int id = 100; id < 117; ++id)
        params.AutoModeParams()[QIdx1(id)] = QVAutoModeParams();
    BuildActivator();
    EXPECT_EQ(Activator().Dimensions().size(), 16u);
    EXPECT_EQ(Told(L"more than 16 auto-mode records"), 1u);
    tree.Destroy();

    // The rest of the test works with the lake's own records again, hence the second build after
    // the tree was destroyed.
    params.ReadTablesFromCandidateLake();
    BuildActivator();
    // Trains of about 1 MB: the capacity of two trains bounds the look-ahead, though its setting
    // did not change since the first signal.
    SendBlock(10.0f, 50.0f, 64, 600);
    EXPECT_EQ(Activator().LookAheadInUse(), 4u);
    // 250000 floats of 4 bytes make about 1 MB. Only two such trains fit, so the look-ahead falls
    // from 4 to 2, and one train stays held for the next step.
    SendBlock(10.0f, 50.0f, 250000, 601);
    EXPECT_EQ(Told(L"Stausee im AutoModeActivator zu klein!"), 1u);
    EXPECT_EQ(Activator().LookAheadInUse(), 2u);
    // A train larger than the whole reservoir goes on at once, after the held ones.
    int const passed = Passed();
    // 700000 floats are about 2.8 MB, more than the two trains of 1 MB that bound the reservoir.
    // The held train has to leave first, which is why the count rises by two.
    SendBlock(10.0f, 50.0f, 700000, 602);
    EXPECT_EQ(Told(L"does not fit the reservoir"), 1u);
    EXPECT_EQ(Passed(), passed + 2) << "the held one, then the large one";
}

}  // namespace

namespace {

using namespace shifttest;

// The activator on the worker of a thread head: a switch goes to the main thread by packet, and
// the stand-in for the centre publishes the new test step and waits, as the centre does, until
// that state change has passed the worker.
class ActivatorThreadTest : public ShiftLakeTest {
protected:
    // Left to the destructors, the members would go in reverse order of declaration, the tree last
    // and only after the base's TearDown. Here the tree goes first, while the states and the
    // recorder its modules deal with still exist.
    void TearDown() override {
        tree.Destroy();
        states.reset();
        ShiftLakeTest::TearDown();
    }
    // Blocks are left out even if they carry a key, so the count rises only when a pure state
    // change arrives.
    int KeyTrainsSeen() {
        int n = 0;
        for (ReceivedTrain const& train : tree.Sink().Trains())
            n += train.hasKey && !train.raw ? 1 : 0;
        return n;
    }
    Tree tree;
    std::unique_ptr<States> states;
    FlowRecorder flows;
};

TEST_F(ActivatorThreadTest, ASwitchDoesNotHoldUpTheStateChangeItsCommandsPublish) {
    CSeaBase::ApplicationSea()->SetLine(L"M-DwellBlocks", L"1 0");
    CSeaBase::ApplicationSea()->SetLine(L"M-PhysGangErmitteln", L"0 -1 -1 -1 -1 0.05 2");
    // The source stands outside the head and writes from the main thread; the buffer wire hands
    // its trains to the worker, on which the relay, the activator and the sink run.
    tree.Build({{L"Root.Modules", L"CTessilSource Source Source"},
                {L"Root.Modules", L"CThreadHead Head Head"},
                {L"Source.Modules", L"CtOutputWire Out Raw 21"},
                {L"Head.Modules", L"CtBufferWire In Raw 17"},
                {L"Head.Modules", L"CtOutputWire Relay W0 21"},
                {L"Head.Modules", L"CAutoModeActivator M M"},
                {L"M.Modules", L"CtInputWire Input W0 17"},
                {L"M.Modules", L"CtOutputWire Output W1 21"},
                {L"Head.Modules", L"CTessilSink Sink Sink"},
                {L"Sink.Modules", L"CtInputWire In W1 17"}});
    states = std::make_unique<States>();
    std::vector<bool> passed;
    flows.probe = [&] {
        if (flows.calls.empty() || flows.calls.back().code != 3 || flows.calls.back().data == -1)
            return 0;
        // The centre's step change: published, then waited for until it has passed the module.
        int const before = KeyTrainsSeen();
        // The count above was read before this train is sent; read afterwards, a quick worker
        // could already have delivered it and the wait would run to its limit.
        CThreadSynch::Key key = states->Command(L"BeginMode", 12);
        CTrain train;
        train.couple(key);
        tree.Source().Send(train);
        auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        // This waits on the main thread without pumping messages. If the worker waited for the
        // switch to be finished, the two would block each other; the limit of four seconds turns
        // that into a failed check instead of a hang.
        while (KeyTrainsSeen() == before && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        passed.push_back(KeyTrainsSeen() > before);
        return 0;
    };
    // Registered before the first train is sent, so that no command is missed.
    tree.Manager().CommandDispatcher()->AddClient(mcAblaufsteuerKommando, &flows,
                                                  AsCommandHandler(&FlowRecorder::OnCommand), L"flows", nullptr);
    CThreadSynch::Key insert = states->Command(L"InsertCandidate");
    CTrain insertTrain;
    insertTrain.couple(insert);
    tree.Source().Send(insertTrain);
    // Sends the same train as SendBlock in ActivatorTest, which this fixture does not inherit.
    auto block = [&](float torque, float temperature, unsigned id) {
        CTypedSignal<uint32_t> signal = Block(std::vector<float>(64, 0.5f), {41}, 1.0f / 48000.0f, id);
        CFueGroeHopListe first;
        first.SetSignalId(45);
        first.AddEntry(64, torque);
        first.ListeAbschliessen(64);
        CFueGroeHopListe second;
        second.SetSignalId(46);
        second.AddEntry(64, temperature);
        second.ListeAbschliessen(64);
        CTrain train;
        train.couple(signal);
        train.couple(first);
        train.couple(second);
        tree.Source().Send(train);
    };
    // Only the torque changes, from cell 0 to cell 2 after six blocks, so exactly two steps begin
    // and the probe runs its wait twice.
    for (unsigned b = 0; b < 12; ++b)
        block(b < 6 ? 10.0f : 60.0f, 50.0f, 600);
    // The commands are handled while the main thread pumps, so the probe's waits happen inside
    // this one. Twenty seconds leave room for both to use their four seconds in full.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return passed.size() >= 2; }, std::chrono::seconds(20))) << [&] {
        std::string text;
        for (Flow const& flow : flows.calls)
            text += std::to_string(flow.code) + ":" + std::to_string(flow.data) + " ";
        return text;
    }() << tree.Sink().Trains().size() << " trains";
    // With these, 16 blocks are sent. They push the earlier ones out of the reservoir; waiting for
    // 13 allows for three that stay held, since no end of test follows.
    for (unsigned b = 0; b < 4; ++b)
        block(60.0f, 50.0f, 600);
    ASSERT_TRUE(platform::testing::PumpUntil(
        [&] {
            int n = 0;
            for (ReceivedTrain const& train : tree.Sink().Trains())
                n += train.raw ? 1 : 0;
            return n >= 13;
        },
        std::chrono::seconds(20)));
    for (bool reached : passed)
        EXPECT_TRUE(reached) << "the step change passed the worker while the switch was under way";
    std::vector<unsigned long> codes;
    for (Flow const& flow : flows.calls)
        codes.push_back(flow.code);
    // The first step begins with 3 and 4 and closes with 5 and the 3 that carries -1; the second
    // begins with 3 and 4 and stays open because the test object is not ended.
    EXPECT_EQ(codes, (std::vector<unsigned long>{3, 4, 5, 3, 3, 4}));
}

}  // namespace
