// The resampling container and its multi-group modules: the definition's derived quantities and
// the table read of a job, the history layout, a synthetic run-up through two groups of two jobs
// against the numpy angle reference, resampling information and trigger points on the blocks,
// the measure-stop key after its block's output, duplicates and bad input.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/resampling/ResampContainer.h"

#include "Sibrant/ResampInfo.h"

#include "Dunmere/Lake.h"
#include "platform/core/CodePage.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

namespace varnocktest {
namespace {

// What one group sent: blocks with their key and information, and the keys in order.
struct Received {
    // The defaults of -1 stand until a signal wagon with its key is met. Samples, information and
    // triggers are gathered from one train, so a block carries just what arrived together with its
    // samples.
    struct Block {
        int channel = -1;
        int location = -1;
        int sensor = -1;
        std::vector<float> samples;
        CResampInfo info;
        std::vector<int> triggers;
    };
    std::vector<Block> blocks;
    // "block" or "key" per train, in arrival order.
    std::vector<std::string> order;
};

// Hands a train straight to the container's handler on the calling thread, so a test can check the
// container's state as soon as Feed returns, with no input wire in between.
class TestContainer : public CResampContainer {
public:
    void Feed(CTrain const& train) { OnTrainDataProtected(train); }
};

class ResampContainerTest : public ::testing::Test {
protected:
    // The sea and the lake are reached through static accessors and outlive a single fixture, so
    // both are emptied before use; settings or tables of an earlier test would otherwise show up
    // here. The lake has to be filled before the tables are read from it.
    ResampContainerTest() {
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(
            CString(platform::testing::TreePath(VARNOCK_TESTDATA "/resampling.lake").c_str())));
        EXPECT_TRUE(params.ReadTablesFromCandidateLake());
        CSeaBase::ApplicationSea()->PurgeDataBase();
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
    }
    // Modules go first, while the sea, the tables and the recorders still exist. The members
    // received and inputs are declared after root and are therefore destroyed before it, yet the
    // handlers point into received, so leaving the cleanup to root's own destructor would be too
    // late.
    ~ResampContainerTest() override {
        root.SubModules().DeleteAllModules();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        params.PurgeTables();
        CParameterLake::Lake().clear();
    }

    // Builds a module and hangs it under its parent. The returned pointer is for access and must
    // not be deleted by the caller: the destructor above takes the tree down through root. The
    // display name is set before Create runs.
    template <class T>
    static T* Add(CModule& parent, wchar_t const* name, wchar_t const* display) {
        auto* module = new T;
        module->SetUserIfName(display);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }

    // A container with one group per entry of `sets` (resampling sets), each sending on
    // "MuxOutput" to a receiver.
    TestContainer* Make(std::vector<std::set<int>> sets, int downscale = 1) {
        // Stored before the container is created, so the value is in the sea when the container
        // looks for it. A downscale of 17 gives the short filter of 261 that the history tests
        // calculate with.
        CSeaBase::ApplicationSea()->LookupSetInt(L"Resampling-Downscale", downscale, 0);
        container = Add<TestContainer>(root, L"Resamp", L"Resampling");
        // Sized once for all groups before the loop, because each handler keeps a pointer to its
        // element; growing the vector later would leave those pointers dangling. For the same
        // reason, and because receivers and inputs are appended to, Make is meant to be called
        // once per test.
        received.assign(sets.size(), {});
        for (size_t g = 0; g < sets.size(); ++g) {
            // Group index 0 gives GroupA, 1 gives GroupB. The settings key, the module and both
            // wire names are derived from this name.
            CString const name = CString(L"Group") + static_cast<wchar_t>(L'A' + g);
            CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, CString(name + L"-ProcUnitIds").GetString(),
                                                     sets[g]);
            auto* group = Add<CResampMultiGroup>(*container, name.GetString(), name.GetString());
            Add<CtOutputWire>(*group, L"MuxOutput", CString(name + L" out").GetString());
            CModule* receiver = Add<CModule>(root, CString(name + L"Receiver").GetString(), L"");
            // The input wire's display name equals that of the group's output wire, for example
            // "GroupA out"; it is the name the two ends have in common.
            auto* input = Add<CtInputWire>(*receiver, L"In", CString(name + L" out").GetString());
            receivers.push_back(input);
            Received* into = &received[g];
            // Sorts the wagons of a train by kind: the key by its id, the others by their dynamic
            // type. Nothing is recorded until the whole train has been walked, so the order of the
            // wagons inside it does not matter.
            inputs.push_back([into](CTrain const& train) {
                bool key = false;
                Received::Block block;
                for (CTrain::SWagon const& wagon : train) {
                    if (wagon.id == MarshalingYard::ID<CThreadSynch::Key>::id())
                        key = true;
                    else if (auto const* signal = dynamic_cast<CSignalieee32 const*>(wagon.object)) {
                        // The samples are copied out, so a test can examine them after the train
                        // has gone.
                        block.samples.assign(signal->begin(), signal->begin() + signal->samples());
                        block.channel = signal->clavis().Channel();
                        block.location = signal->clavis().Location();
                        block.sensor = signal->clavis().Sensor();
                    } else if (auto const* info = dynamic_cast<CResampInfo const*>(wagon.object))
                        block.info = *info;
                    else if (auto const* trigger = dynamic_cast<CTriggerInfo const*>(wagon.object))
                        block.triggers.push_back(trigger->TriggerId());
                }
                // For a train with both a key and samples, "key" is noted before "block". An order
                // list that ends in "key" therefore proves that the last key came in a train
                // without samples.
                if (key)
                    into->order.push_back("key");
                // Information or trigger points that arrive without samples are dropped here and
                // do not make a block.
                if (!block.samples.empty()) {
                    into->order.push_back("block");
                    into->blocks.push_back(std::move(block));
                }
            });
        }
        // Runs when all groups, wires and receivers exist. The receivers are connected after it,
        // which is why their handlers were collected in inputs instead of being connected in the
        // loop above.
        container->PostCreate();
        for (size_t g = 0; g < receivers.size(); ++g)
            EXPECT_TRUE(receivers[g]->Connect(inputs[g]));
        return container;
    }

    // Test-run commands as the command centre publishes them, each in a train of its own.
    void Command(wchar_t const* text, long arg = 0, CSignalieee32* samples = nullptr) {
        CThreadSynch::Key key = states.Command(text, arg);
        states.Enter(key);
        CTrain train;
        train.couple(key);
        if (samples != nullptr)
            train.couple(*samples);
        container->Feed(train);
        states.Release(key);
    }

    // An interleaved block of the signals' samples (one vector per channel).
    static CSignalieee32 Block(std::vector<int> const& signals, std::vector<std::vector<float>> const& channels,
                               unsigned length, unsigned id) {
        CDescription description;
        description.XDims(1);
        description.YDims(static_cast<unsigned>(signals.size()));
        description.X(0).size(static_cast<int>(length));
        description.X(0).delta(1.0f / kRate);
        for (size_t c = 0; c < signals.size(); ++c) {
            description.Y(static_cast<unsigned>(c)).AppSigId(signals[c]);
            description.Y(static_cast<unsigned>(c)).kind(2);
        }
        CSignalieee32 signal(description);
        signal.reshape_array();
        signal.set_id(id);
        float* out = signal.begin();
        for (unsigned i = 0; i < length; ++i)
            for (size_t c = 0; c < signals.size(); ++c)
                out[i * signals.size() + c] = channels.empty() ? 0.0f : channels[c][i];
        return signal;
    }

    // Being the first member, the recorder is constructed before the others and destroyed after
    // them, so it exists while the fixture's constructor and destructor bodies run.
    seatest::ReportRecorder reports;
    tessiltest::States states;
    CQtParamInstance params{nullptr};
    CCommandDispatcher dispatcher;
    CModule root;
    TestContainer* container = nullptr;
    std::vector<CtInputWire*> receivers;
    // Handlers by group index, parallel to receivers, kept until the wires are connected.
    std::vector<CtInputWire::Handler> inputs;
    // Output by group index. The handlers hold pointers to the elements, so the size must not
    // change once they have been made.
    std::vector<Received> received;
};

// ---- definitions and job records ----

TEST(ResampDefinition, DerivedQuantities) {
    struct Row {
        uint32_t flags;
        uint32_t length;
        float revs;
        int advance;
        float samplesPerRev;
        float fraction;
        unsigned advanceSamples;
    };
    // Rows with flag 1 take the advance from Advance: 1024 samples over 4 revolutions are 256 per
    // revolution, so one revolution is a quarter of the block, and 0 means the whole block. With
    // flag 0, RevsPerBlock sets the advance: 0.5 is a fraction and gives 500 of 1000 samples, 300
    // is a number of samples and gives 0.3, and 0 again means the whole block.
    Row const rows[] = {
        {1, 1024, 4.0f, 1, 256.0f, 0.25f, 256},         {1, 1024, 4.0f, 0, 256.0f, 1.0f, 1024},
        {1, 1000, 3.0f, 1, 333.333f, 1.0f / 3.0f, 333}, {0, 1000, 0.5f, 0, 2000.0f, 0.5f, 500},
        {0, 1000, 300.0f, 0, 3.333f, 0.3f, 300},        {0, 1000, 0.0f, 0, INFINITY, 1.0f, 1000},
    };
    for (Row const& row : rows) {
        QVResampling d;
        d.Flags = row.flags;
        d.BlockLength = row.length;
        d.RevsPerBlock = row.revs;
        d.Advance = row.advance;
        SCOPED_TRACE(::testing::Message() << row.flags << " " << row.length << " " << row.revs << " " << row.advance);
        EXPECT_EQ(resampdef::IsSpeedSynchronous(d), row.flags == 1);
        EXPECT_EQ(resampdef::IsFixedFrequency(d), row.flags == 0);
        // The difference of two infinities is not a number, so a comparison within a tolerance
        // cannot pass for them and infinity is checked separately.
        if (std::isinf(row.samplesPerRev))
            EXPECT_TRUE(std::isinf(resampdef::SamplesPerRevolution(d)));
        else
            EXPECT_NEAR(resampdef::SamplesPerRevolution(d), row.samplesPerRev, 0.001f);
        EXPECT_NEAR(resampdef::AdvanceFraction(d), row.fraction, 1e-6f);
        EXPECT_EQ(resampdef::AdvanceSamples(d), row.advanceSamples);
    }
    QVResampling fixed;
    // The flags are separate bits: 6 sets two of them, and both properties must hold at the same
    // time.
    fixed.Flags = 6;
    EXPECT_TRUE(resampdef::IsAngular(fixed));
    EXPECT_TRUE(resampdef::IsZeroDegreeSync(fixed));
    struct Rate {
        float fixFs;
        float hz;
    };
    // A positive FixFs is a rate in kHz, so 50 becomes 50000 Hz. A negative one divides the base
    // rate: -4 gives 51200 / 4 = 12800 Hz, and -1 gives the base rate itself. Zero stays zero.
    for (Rate const& r : {Rate{50.0f, 50000.0f}, Rate{-1.0f, 51200.0f}, Rate{-4.0f, 12800.0f}, Rate{0.0f, 0.0f}}) {
        fixed.FixFs = r.fixFs;
        EXPECT_FLOAT_EQ(resampdef::FixedRateHz(fixed, 51200.0f), r.hz) << r.fixFs;
    }
    // The loop above left FixFs at 0, its last row, which is the value tested here.
    EXPECT_FLOAT_EQ(resampdef::FixedFsHz(fixed), 0.0f);
    QVResampling a, b;
    EXPECT_TRUE(resampdef::Equal(a, b));
    // Minus zero and zero have different bit patterns but are equal as numbers, so a byte-wise
    // comparison of the records would fail this check.
    b.FixFs = -0.0f;
    a.FixFs = 0.0f;
    EXPECT_TRUE(resampdef::Equal(a, b)) << "floats compare as numbers";
    b.ParamSetId = 3;
    EXPECT_FALSE(resampdef::Equal(a, b));
}

TEST(ResampDefinition, ValidateNeedsEveryPartOfItsKind) {
    // A valid job to start from: the fields not set here keep defaults that pass. The cases below
    // copy it and spoil one field at a time, so a refusal can be traced to that field.
    SResampJobParams p;
    p.Definition.SensorGroupId = 1;
    p.SensorCount = 2;
    p.SpeedSourceId = 20;
    EXPECT_TRUE(p.Validate());
    SResampJobParams noSource = p;
    noSource.SpeedSourceId = -1;
    EXPECT_FALSE(noSource.Validate());
    SResampJobParams noRatio = p;
    noRatio.RotorRatio = 0.0f;
    EXPECT_FALSE(noRatio.Validate());
    // Starts from the copy without a speed source. Clearing the flags turns it into a
    // fixed-frequency job, which depends on FixFs instead, as the next step shows by setting that
    // to 0.
    SResampJobParams fixed = noSource;
    fixed.Definition.Flags = 0;
    EXPECT_TRUE(fixed.Validate()) << "a fixed frequency needs no speed source";
    fixed.Definition.FixFs = 0.0f;
    EXPECT_FALSE(fixed.Validate());
    SResampJobParams empty = p;
    empty.SensorCount = 0;
    EXPECT_FALSE(empty.Validate());
    SResampJobParams noLength = p;
    noLength.Definition.BlockLength = 0;
    EXPECT_FALSE(noLength.Validate());
    // Mode, sensor count and ratio do not make records differ; the speed source does.
    SResampJobParams other = p;
    other.Mode = 7;
    other.SensorCount = 9;
    other.RotorRatio = 3.0f;
    EXPECT_FALSE(other.DiffersFrom(p));
    other.SpeedSourceId = 12;
    EXPECT_TRUE(other.DiffersFrom(p));
}

TEST_F(ResampContainerTest, ReadFromTablesReadsJobsAndTellsWhatIsMissing) {
    // One record is reused for all reads on purpose: each read has to replace what the previous
    // job left behind, and a failed one shows what it leaves untouched.
    SResampJobParams p;
    EXPECT_TRUE(p.ReadFromTables(1, 3));
    EXPECT_EQ(p.SensorCount, 2);
    EXPECT_EQ(p.SpeedSourceId, 20);
    EXPECT_FLOAT_EQ(p.RotorRatio, 1.0f);
    EXPECT_EQ(p.GetMode(), 3);
    EXPECT_TRUE(p.ReadFromTables(3, 3));
    EXPECT_EQ(p.SpeedSourceId, 12);
    EXPECT_FLOAT_EQ(p.RotorRatio, 2.5f);
    EXPECT_TRUE(p.ReadFromTables(9, 3)) << "a quarter of the base rate";
    // The 12 of job 3 must not survive in a job that runs without a speed source.
    EXPECT_EQ(p.SpeedSourceId, -1);
    EXPECT_FLOAT_EQ(resampdef::FixedRateHz(p.Definition, 51200.0f), 12800.0f);
    EXPECT_FALSE(p.ReadFromTables(1, 2)) << "no record for test step 2";
    // The mode is taken over even though the read fails, so after a failure the new mode stands
    // beside the old definition. The block length checked next still comes from job 9.
    EXPECT_EQ(p.GetMode(), 2);
    EXPECT_EQ(p.Definition.BlockLength, 1024u) << "the fields keep their previous contents";

    struct Case {
        int job;
        wchar_t const* line;
        PrWin::Style style;
    };
    Case const cases[] = {
        {7, L"No sensor group specified for Resamp Group No group in mode Run up!\n", PrWin::StyleLine},
        {8, L"Resamp group No rotor: zero rotor frequency for  in Run up\n", PrWin::StyleWarning},
        {10, L"Fixed resamp frequency 0 for Resamp Group Fixed 0 in mode Run up!\n", PrWin::StyleLine},
    };
    // A refused job must end up invalid and be reported exactly once under the parameter category.
    // The style differs by cause: a missing rotor frequency is a warning, the other two are plain
    // lines.
    for (Case const& c : cases) {
        EXPECT_FALSE(p.ReadFromTables(c.job, 3)) << c.job;
        EXPECT_FALSE(p.IsValid());
        auto const found = reports.Containing(c.line);
        ASSERT_EQ(found.size(), 1u) << c.job;
        EXPECT_EQ(found[0].category, PrWin::CatParameterDataBase);
        EXPECT_EQ(found[0].style, c.style);
    }
}

// ---- container ----

TEST(ResampContainerLayout, LookAheadCoversHalfTheFilter) {
    // Half the filter plus one sample has to fit into whole blocks, rounded up. For 256 that is
    // 129 samples: two blocks of 100, one of 129, and two of 128 because one sample is left over.
    // For 4440 it is 2221, which needs three blocks of 1024. A block length of 0 gives 1 instead
    // of a division by zero.
    EXPECT_EQ(CResampContainer::LookAhead(256, 100), 2u);
    EXPECT_EQ(CResampContainer::LookAhead(256, 129), 1u);
    EXPECT_EQ(CResampContainer::LookAhead(256, 128), 2u) << "128 < 129";
    EXPECT_EQ(CResampContainer::LookAhead(4440, 4096), 1u);
    EXPECT_EQ(CResampContainer::LookAhead(4440, 1024), 3u);
    EXPECT_EQ(CResampContainer::LookAhead(4440, 0), 1u);
}

// Filter length 261 (downscale 17) and B = 100: n = 2, K = 5; the groups get data with the
// fifth block.
TEST_F(ResampContainerTest, HistoryLagFirstOutputWithTheFifthBlock) {
    // Half of 261 plus one is 131 samples, so n = 2 blocks of 100 are needed on either side of the
    // current one, which makes K = 2 * 2 + 1 = 5.
    Make({{1}}, 17);
    ASSERT_EQ(container->Filter().FilterLen(), 261u);
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    CSignalieee32 block = Block({30, 31}, {}, 100, 77);
    CResampChannel const& channel = *container->Groups()[0]->Jobs()[0]->Channels()[0];
    for (unsigned b = 1; b <= 6; ++b) {
        CTrain train;
        train.couple(block);
        container->Feed(train);
        EXPECT_EQ(container->Filled(), std::min(b, 5u));
        // Nothing reaches the channel while the history fills. Block 5 completes it and delivers
        // the first 100 samples; block 6 brings the total to 200.
        EXPECT_EQ(channel.InputSamples(), b >= 5 ? (b - 4) * 100u : 0u) << "block " << b;
    }
    EXPECT_EQ(container->Depth(), 5u);
    // The same id does not restart; a new id with the same layout restarts the history.
    block.set_id(78);
    CTrain train;
    train.couple(block);
    container->Feed(train);
    // The block with the new id is itself the first of the new history, so the count is 1 and not
    // 0.
    EXPECT_EQ(container->Filled(), 1u);
}

// A block whose length or channel count changes under the same id lays the history out anew
// and starts over: longer blocks must not run past the history, fewer channels must not be read
// past the signal.
TEST_F(ResampContainerTest, AChangedShapeUnderTheSameIdLaysTheHistoryOutAgain) {
    Make({{1}}, 17);
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    // This reference is used through all four steps, so laying out the history anew has to keep
    // the channel object and merely restart its input count.
    CResampChannel const& channel = *container->Groups()[0]->Jobs()[0]->Channels()[0];
    // The filter needs 131 samples on each side. Blocks of 100 give n = 2 and K = 5, blocks of 300
    // give n = 1 and K = 3, blocks of 64 give n = 3 and K = 7. Feeding K + 1 blocks delivers two
    // of them, so the input is twice the length: 200, 600 and 128. In the third step signal 30 is
    // absent, and its channel takes nothing.
    struct Step {
        std::vector<int> signals;
        unsigned length;
        unsigned depth;  // K for the filter length of 261
        unsigned input;  // samples the first channel (sensor 30) took: the two blocks since the history filled
    } const steps[] = {{{30, 31}, 100, 5, 200}, {{30, 31}, 300, 3, 600}, {{31}, 300, 3, 0}, {{30, 31, 32}, 64, 7, 128}};
    for (Step const& step : steps) {
        SCOPED_TRACE(step.length);
        CSignalieee32 block = Block(step.signals, {}, step.length, 77);
        // The first block of a step must already count as 1, although the id is still 77 and the
        // previous step left a full history.
        for (unsigned b = 1; b <= step.depth + 1; ++b) {
            CTrain train;
            train.couple(block);
            container->Feed(train);
            EXPECT_EQ(container->Filled(), std::min(b, step.depth)) << "block " << b;
        }
        EXPECT_EQ(container->Depth(), step.depth);
        EXPECT_EQ(container->InputDescription().YDims(), step.signals.size());
        EXPECT_EQ(container->InputDescription().X(0).count(), static_cast<int>(step.length));
        EXPECT_EQ(channel.InputSamples(), step.input);
    }
}

// The run-up as float blocks and as the acquisition's raw blocks ("Sx32"), whose cells hold the
// analog samples as floats: both give the same order blocks.
class ResampContainerRunUpTest : public ResampContainerTest, public ::testing::WithParamInterface<bool> {};

// The parameter false runs the float blocks, true the raw ones.
INSTANTIATE_TEST_SUITE_P(FloatAndRawBlocks, ResampContainerRunUpTest, ::testing::Bool());

TEST_P(ResampContainerRunUpTest, RunUpThroughTwoGroupsPeaksAtTheOrderBins) {
    bool const rawBlocks = GetParam();
    std::vector<float> const signal = ReadFloats(platform::testing::TreePath(VARNOCK_TESTDATA "/runup.f32"));
    auto const lists = ReadLists(platform::testing::TreePath(VARNOCK_TESTDATA "/runup_lists.txt"));
    std::istringstream ref(ReadBytes(platform::testing::TreePath(VARNOCK_TESTDATA "/runup_ref.txt")));
    unsigned samplesPerRev = 0, bin = 0;
    double amplitude = 0.0;
    ref >> samplesPerRev >> bin >> amplitude;
    double sum = 0.0;
    unsigned count = 0;
    // After the three header numbers the file holds pairs of peak and amplitude. The loop ends
    // when no further peak can be read, and the mean of the amplitudes becomes the reference.
    for (unsigned peak = 0; ref >> peak; ++count) {
        double a = 0.0;
        ref >> a;
        sum += a;
    }
    // Guards the division by count in case the reference file is missing or holds no pairs.
    ASSERT_GT(count, 0u);
    double const refAmplitude = sum / count;
    // The lead-in uses one block more than there are speed lists, so the signal must hold that
    // many for the index t * kBlock + i to stay in range.
    ASSERT_GE(signal.size(), (lists.size() + 1) * kBlock);

    Make({{1}, {2}});
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Command(L"StartAcousticMeasurement");
    std::vector<int> const signals = {30, 31, 32};
    std::vector<int> sentTriggers;
    // Train 0 is the lead-in; train b + 1 carries block b and its speed lists.
    for (size_t t = 0; t <= lists.size(); ++t) {
        // Sensor 31 gets twice the signal of sensors 30 and 32, which is the gain of 2 in the
        // expected rows. A mix-up of channels would therefore show in the amplitude.
        std::vector<std::vector<float>> channels(3, std::vector<float>(kBlock));
        for (unsigned i = 0; i < kBlock; ++i) {
            float const x = signal[t * kBlock + i];
            channels[0][i] = x;
            channels[1][i] = 2.0f * x;
            channels[2][i] = x;
        }
        CSignalieee32 block = Block(signals, channels, kBlock, 500);
        CTypedSignal<uint32_t> raw(block.description());
        raw.reshape_array();
        raw.set_id(block.id());
        // The bits are copied, not the values converted: each 32-bit cell must still read as the
        // same float. Description and id are those of the float block, so both variants describe
        // the same stream.
        std::memcpy(raw.begin(), block.begin(), sizeof(float) * block.samples());
        CTrain train;
        if (rawBlocks)
            train.couple(raw);
        else
            train.couple(block);
        CDzPulsListe speed, clock;
        std::vector<CTriggerInfo> triggers;
        if (t > 0) {
            for (CDzPulsListe* list : {&speed, &clock}) {
                list->Reset();
                // Both lists get the same entries and differ in their id: 20 and 12 are the two
                // speed sources that the jobs of this run refer to.
                list->SetSignalId(list == &speed ? 20 : 12);
                for (auto const& [samples, value, filler] : lists[t - 1])
                    list->AddEntry(samples, value).SetFiller(filler);
                // The list is completed and its averages calculated after all entries are in and
                // before it is coupled to the train.
                list->CompletePulsList(0);
                list->CalcAverPulsF(kRate);
                train.couple(*list);
            }
            // For t = 5 the ids are 17 at position 3000, then 15 and 16 at position 1000, and they
            // must come out as 15, 16, 17. An id divisible by 3 marks the start of such a triple,
            // which the check at the end relies on.
            if (t % 5 == 0) {
                // Two points at one position keep their order; the later one arrives first.
                triggers = {CTriggerInfo(static_cast<int>(3 * t + 2), STriggerInfoPOD::enter, 0),
                            CTriggerInfo(static_cast<int>(3 * t), STriggerInfoPOD::start, 0),
                            CTriggerInfo(static_cast<int>(3 * t + 1), STriggerInfoPOD::leave, 0)};
                triggers[0].Position(3000);
                triggers[1].Position(1000);
                triggers[2].Position(1000);
                for (CTriggerInfo& info : triggers)
                    train.couple(info);
                sentTriggers.push_back(static_cast<int>(3 * t));
            }
        }
        container->Feed(train);
    }
    EXPECT_TRUE(container->SpeedSignals().empty()) << "taken from a stream's first train, the lead-in";

    struct Expect {
        size_t group;
        int channel;
        int location;
        int sensor;
        unsigned length;
        unsigned bin;
        float gain;
        float ratio;
        float revs;
        int speed;
    };
    // The run-up holds one dominant order, the eighth of the rotor that drives the speed source.
    // Its bin is 8 * revs / ratio: 4 revolutions give 32, 2 give 16, 8 give 64, and 5 revolutions
    // at a ratio of 2.5 give 16 again.
    Expect const expected[] = {
        {0, 7, 2, 30, 4096, 32, 1.0f, 1.0f, 4.0f, 20}, {0, 7, 2, 31, 4096, 32, 2.0f, 1.0f, 4.0f, 20},
        {0, 2, 2, 31, 2048, 16, 2.0f, 1.0f, 2.0f, 20}, {0, 2, 2, 32, 2048, 16, 1.0f, 1.0f, 2.0f, 20},
        {1, 1, 4, 30, 2560, 16, 1.0f, 2.5f, 5.0f, 12}, {1, 1, 4, 31, 2560, 16, 2.0f, 2.5f, 5.0f, 12},
        {1, 1, 2, 31, 4096, 64, 2.0f, 1.0f, 8.0f, 20}, {1, 1, 2, 32, 4096, 64, 1.0f, 1.0f, 8.0f, 20},
    };
    for (Expect const& e : expected) {
        SCOPED_TRACE(::testing::Message()
                     << "channel " << e.channel << " location " << e.location << " sensor " << e.sensor);
        std::vector<Received::Block const*> blocks;
        for (Received::Block const& b : received[e.group].blocks)
            if (b.channel == e.channel && b.location == e.location && b.sensor == e.sensor)
                blocks.push_back(&b);
        // Requires enough blocks per channel; with an empty list the loop below would check
        // nothing and still pass.
        ASSERT_GE(blocks.size(), 10u);
        std::vector<int> triggers;
        for (Received::Block const* b : blocks) {
            ASSERT_EQ(b->samples.size(), e.length);
            unsigned peak = 0;
            double best = 0.0;
            // Bin 0 is skipped because it holds the mean value. The range runs to just below twice
            // the expected bin, so a peak that drifts to either side is found: for bin 32 it
            // covers 1 to 63.
            for (unsigned k = 1; k < 2 * e.bin; ++k) {
                double const a = HannAmplitude(b->samples, k);
                if (a > best) {
                    best = a;
                    peak = k;
                }
            }
            EXPECT_EQ(peak, e.bin);
            // The tolerance grows with the gain, so the doubled sensor is held to the same
            // relative accuracy as the others.
            EXPECT_NEAR(best, refAmplitude * e.gain, 0.02 * e.gain);
            EXPECT_EQ(b->info.ResampType(), SResampInfoPOD::synchronous);
            EXPECT_FLOAT_EQ(b->info.Ratio(), e.ratio);
            EXPECT_FLOAT_EQ(b->info.RevPerBlock(), e.revs);
            EXPECT_EQ(b->info.RefSpeedId(), e.speed);
            // No reference rotor has been set in this test, and -1 says so.
            EXPECT_EQ(b->info.RefRotLocId(), -1);
            triggers.insert(triggers.end(), b->triggers.begin(), b->triggers.end());
        }
        // Every trigger point reaches every channel once, in position order.
        std::vector<int> starts;
        for (size_t i = 0; i < triggers.size(); ++i)
            if (triggers[i] % 3 == 0) {
                starts.push_back(triggers[i]);
                // Each start must be followed by its two companions; this check keeps the two
                // accesses below inside the vector.
                ASSERT_LT(i + 2, triggers.size());
                EXPECT_EQ(triggers[i + 1], triggers[i] + 1) << "equal positions keep their order";
                EXPECT_EQ(triggers[i + 2], triggers[i] + 2);
            }
        // The last triple may not have been put out yet when the run ends, so its start is left
        // out: of 15, 30 and 45 sent, 15 and 30 are required. The minimum keeps the range inside
        // starts, and if too few arrived the vectors differ and the check fails.
        EXPECT_EQ(std::vector<int>(starts.begin(), starts.begin() + std::min(starts.size(), sentTriggers.size() - 1)),
                  std::vector<int>(sentTriggers.begin(), sentTriggers.end() - 1));
    }
}

// A key that ends the measurement leaves after the output of its own block, in a train of its
// own; without samples it waits for the next block. Other keys go before the block's output.
TEST_F(ResampContainerTest, MeasureStopKeyLeavesAfterItsBlocksOutput) {
    Make({{2}});
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Command(L"StartAcousticMeasurement");
    std::vector<float> tone(kBlock);
    for (unsigned i = 0; i < kBlock; ++i)
        tone[i] = std::sin(static_cast<float>(i) * 0.01f);
    CSignalieee32 block = Block({31, 32}, {tone, tone}, kBlock, 900);
    CDzPulsListe speed;
    // Feeds one block with a speed list for signal 20 that is rebuilt each time and has a single
    // entry spanning the block. With a command, the key rides in the same train as the samples,
    // which is the case where the order of key and output matters.
    auto feed = [&](bool withKey, wchar_t const* command) {
        speed.Reset();
        speed.SetSignalId(20);
        speed.AddEntry(kBlock, 1024.0f);
        speed.CompletePulsList(0);
        speed.CalcAverPulsF(kRate);
        CTrain train;
        train.couple(block);
        train.couple(speed);
        if (!withKey) {
            container->Feed(train);
            return;
        }
        CThreadSynch::Key key = states.Command(command);
        states.Enter(key);
        train.couple(key);
        container->Feed(train);
        states.Release(key);
    };
    // Enough blocks to fill the history and start the output; the check on r.blocks confirms it
    // before the order is examined.
    for (int b = 0; b < 6; ++b)
        feed(false, nullptr);
    Received& r = received[0];
    size_t const before = r.order.size();
    ASSERT_GT(r.blocks.size(), 0u);
    feed(true, L"StopAcousticMeasurement");
    EXPECT_FALSE(container->KeyPending());
    // At least one block and the key must have been added, so the first and the last new entry are
    // two different trains.
    ASSERT_GT(r.order.size(), before + 1);
    EXPECT_EQ(r.order.back(), "key");
    EXPECT_EQ(r.order[before], "block") << "the output of the key's block comes first";
    // The next start goes out before its block's output.
    size_t const second = r.order.size();
    feed(true, L"StartAcousticMeasurement");
    ASSERT_GT(r.order.size(), second);
    EXPECT_EQ(r.order[second], "key");
    // A stop without samples waits for the next samples.
    size_t const third = r.order.size();
    Command(L"StopAcousticMeasurement");
    EXPECT_TRUE(container->KeyPending());
    EXPECT_EQ(r.order.size(), third);
    // The next block carries no key, yet it releases the waiting stop, which again comes after any
    // output of that block.
    feed(false, nullptr);
    EXPECT_FALSE(container->KeyPending());
    EXPECT_EQ(r.order.back(), "key");
}

// A measurement that no block reached (no stream, as with a missing box) has no block to wait
// for: its stop leaves at once, and a later measurement with samples holds its stop again.
TEST_F(ResampContainerTest, MeasureStopWithoutAnyBlockSinceTheStartLeavesAtOnce) {
    Make({{2}});
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Received& r = received[0];
    Command(L"StartAcousticMeasurement");
    // Taken after the start has gone through, so the one entry added from here on can be nothing
    // but the stop.
    size_t const before = r.order.size();
    Command(L"StopAcousticMeasurement");
    EXPECT_FALSE(container->KeyPending());
    ASSERT_EQ(r.order.size(), before + 1);
    EXPECT_EQ(r.order.back(), "key");
    CSignalieee32 block = Block({31, 32}, {}, kBlock, 900);
    // Here the block shares its train with the start key, and that is enough to count as a block
    // since the start: the stop that follows has to wait.
    Command(L"StartAcousticMeasurement", 0, &block);
    Command(L"StopAcousticMeasurement");
    EXPECT_TRUE(container->KeyPending()) << "a block came after the start";
}

// A stream that stopped (a stalled box) sends no block holding the stop's moment: a stop that
// comes later than the stopped-stream time after the last block leaves at once; one that comes
// sooner still waits for its block.
TEST_F(ResampContainerTest, MeasureStopAfterTheStreamStoppedLeavesAtOnce) {
    Make({{2}});
    // The limit of 50 ms lies well below the 120 ms slept further down, so the stream counts as
    // stopped even with coarse timers.
    container->SetStoppedStreamTime(std::chrono::milliseconds(50));
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    Received& r = received[0];
    CSignalieee32 block = Block({31, 32}, {}, kBlock, 900);
    Command(L"StartAcousticMeasurement", 0, &block);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    size_t const before = r.order.size();
    Command(L"StopAcousticMeasurement");
    EXPECT_FALSE(container->KeyPending()) << "no block for longer than the stopped-stream time";
    ASSERT_EQ(r.order.size(), before + 1);
    EXPECT_EQ(r.order.back(), "key");
    // An hour cannot pass between the next two commands however slow the machine is, so the second
    // half does not depend on timing.
    container->SetStoppedStreamTime(std::chrono::hours(1));
    Command(L"StartAcousticMeasurement", 0, &block);
    Command(L"StopAcousticMeasurement");
    EXPECT_TRUE(container->KeyPending()) << "a block came just before the stop";
}

TEST_F(ResampContainerTest, DuplicatesTwoModulesAndNoActiveJobsAreTold) {
    // Set 1 is in both groups, which gives the report about jobs active in two modules. Set 3 adds
    // jobs 5 and 6 to the first group, which gives the duplicates inside one group.
    Make({{1, 3}, {1}});
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    // Jobs 5 and 6 repeat the keys of jobs 1 and 2 in group A; group B's jobs differ. Job 2's key
    // (channel 2, group 2) is below job 1's (channel 7, group 1): it is the one named.
    auto dup = reports.Containing(L"duplicate rotor/channel combinations");
    // One report for the whole group: the first duplicate is named and the others are covered by
    // "(and more)".
    ASSERT_EQ(dup.size(), 1u);
    EXPECT_EQ(dup[0].text, L"GroupA: duplicate rotor/channel combinations! Check resampling parameters\n for "
                           L"phys. mode Gear 1, Gear 1 / Input shaft / Pair ... (and more)\n");
    EXPECT_EQ(dup[0].style, PrWin::StyleWarning);
    EXPECT_EQ(dup[0].category, PrWin::CatParameterDataBase);
    CSignalieee32 block = Block({30, 31, 32}, {}, 1024, 5);
    CTrain train;
    train.couple(block);
    // Two lists with the same id in one train, plus a value list with id 7. The repeated id must
    // stay a single entry in the set of speed signals and be told once.
    CDzPulsListe speed, again20;
    speed.SetSignalId(20);
    again20.SetSignalId(20);
    CFueGroeHopListe value;
    value.SetSignalId(7);
    train.couple(speed);
    train.couple(again20);
    train.couple(value);
    container->Feed(train);
    EXPECT_EQ(container->SpeedSignals(), (std::set<int>{20}));
    EXPECT_EQ(container->ControlValues(), (std::set<int>{7}));
    auto const twice = reports.Containing(L"Speed signal \u2018Speed\u2019 [20] appearing twice in data stream!");
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].category, PrWin::CatDebugging);
    auto const two = reports.Containing(L"activated in two resampling modules. (Check resampling job associations.)");
    ASSERT_EQ(two.size(), 2u) << "jobs 1 and 2";
    EXPECT_EQ(two[0].text.find(L"Resampling job \u2018Orders\u2019"), 0u);
    EXPECT_EQ(two[0].style, PrWin::StyleWarning);
    EXPECT_EQ(two[1].style, PrWin::StyleLine) << "a repeat is a plain line";
    // Test step 2 has no jobs.
    Command(L"BeginMode", 2);
    EXPECT_EQ(reports.Containing(L"No active resampling jobs for Resampling in mode \u2018Coast down\u2019!").size(),
              1u);
}

// The texts of the resampling windows and of the job parameters they show, under their ids.
TEST(ResampWindowTexts, StandUnderTheirIdsInTheStringTable) {
    // Pairs each number with its exact text, so an entry that moves or changes its wording in the
    // string table is caught here.
    struct Row {
        unsigned id;
        wchar_t const* text;
    };
    Row const rows[] = {
        {2, L"rotational synchronous"},
        {3, L"fixed frequency"},
        {8, L"inactive"},
        {20, L"rotat."},
        {25, L"Rel. rotor frequency:"},
        {26, L"Sampling rate [kHz]:"},
        {27, L"--> min speed [UpM]:"},
        {28, L"--> max speed [UpM]:"},
        {29, L"(min. fs [kHz]):"},
        {30, L"(max. fs [kHz]):"},
        {31, L"Rev. / block:"},
        {47, L"Signal"},
        {49, L"Speed source"},
        {50, L"Reference rotor"},
        {51, L"Parameter set"},
        {52, L"Resampling type"},
        {53, L"Block length"},
        {54, L"Output advance"},
        {55, L"Sensor(s)"},
        {57, L"A/D-mux channel"},
        {58, L"Sensor group"},
        {59, L"Control value"},
        {65, L"Resampling details..."},
        {78, L"(self)"},
        {80, L"angular synchronous"},
        {84, L"base f_s"},
        {87, L"Resolution"},
        {88, L"Orders"},
    };
    for (Row const& row : rows)
        EXPECT_EQ(std::wstring(VarnockLoadString(row.id).GetString()), row.text) << row.id;
    // The named constant has to lead to the same text as id 49 in the rows above.
    EXPECT_EQ(std::wstring(VarnockLoadString(varnock_text::SpeedSource).GetString()), L"Speed source");
}

// A group with two wires of its own and no "MuxOutput": the details report names each channel's
// own wire.
TEST_F(ResampContainerTest, TheDetailsReportNamesEachChannelsOwnWire) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Resampling-Downscale", 1, 0);
    container = Add<TestContainer>(root, L"Resamp", L"Resampling");
    std::set<int> jobs{1};
    // Make stores the set under "-ProcUnitIds"; this test uses "-GroupIds". The channel lines
    // expected below depend on the group finding its jobs under this key as well.
    CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, L"GroupA-GroupIds", jobs);
    auto* group = Add<CResampMultiGroup>(*container, L"GroupA", L"GroupA");
    // The order of creation matters: the first channel is expected on Left, the second on Right.
    Add<CtOutputWire>(*group, L"Left", L"left out");
    Add<CtOutputWire>(*group, L"Right", L"right out");
    container->PostCreate();
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    // The menu command writes the details as reports, which the recorder then searches for the
    // heading and the channel lines.
    group->ProcessContextMenu(1);
    EXPECT_EQ(std::wstring(VarnockLoadString(varnock_text::ResamplingDetails).GetString()), L"Resampling details...");
    EXPECT_EQ(reports.Containing(L"\nGroupA Resampling details...\n").size(), 1u);
    std::vector<std::wstring> channels;
    for (auto const& report : reports.Containing(L"\tChannel "))
        channels.push_back(report.text);
    ASSERT_GE(channels.size(), 2u);
    EXPECT_NE(channels[0].find(L" --> Left\n"), std::wstring::npos) << platform::WideToUtf8(channels[0]);
    EXPECT_NE(channels[1].find(L" --> Right\n"), std::wstring::npos) << platform::WideToUtf8(channels[1]);
}

TEST_F(ResampContainerTest, BadJobsAndBadInputLeaveTheRestRunning) {
    Make({{1, 4}});
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    CResampMultiGroup& group = *container->Groups()[0];
    // Set 1 brings jobs 1 and 2, set 4 brings jobs 7 to 10. Refused jobs stay in the list with
    // Valid false, so all six are counted here and the loop picks out the usable ones.
    ASSERT_EQ(group.Jobs().size(), 6u);
    std::vector<int> valid;
    for (auto const& job : group.Jobs())
        if (job->Params().Valid)
            valid.push_back(job->Id());
    EXPECT_EQ(valid, (std::vector<int>{1, 2, 9})) << "no group, no rotor and a fixed frequency of 0 stay invalid";
    // Two X dimensions or a short sample array are ignored; the next good block is taken.
    CSignalieee32 bad = Block({30, 31}, {}, 256, 1);
    // The second X dimension is set on a finished block, so the samples are in order and the
    // description alone makes it unusable.
    bad.description().XDims(2);
    CTrain badTrain;
    badTrain.couple(bad);
    container->Feed(badTrain);
    EXPECT_EQ(container->Filled(), 0u);
    CSignalieee32 good = Block({30, 31}, {}, 4096, 2);
    CTrain goodTrain;
    goodTrain.couple(good);
    for (int i = 0; i < 4; ++i)
        container->Feed(goodTrain);
    // With blocks of 4096 one block of look-ahead is enough, so the history holds 1 + 1 + 1 = 3.
    // The third and the fourth block each deliver 4096 samples, hence the 8192 below.
    EXPECT_EQ(container->Filled(), 3u);
    EXPECT_EQ(group.Jobs()[0]->Channels()[0]->InputSamples(), 2u * 4096u);
}

TEST_F(ResampContainerTest, RevertToDefaultsTellsTheOldValues) {
    Make({{1}});
    container->OnSpecialRevertToDefaults();
    // Reports of changed values begin with this text, so finding none means that reverting
    // unchanged options stays silent.
    EXPECT_TRUE(reports.Containing(L"Resampling: '").empty()) << "all at their defaults";
    ResampContainerOptions o = container->Options();
    o.upsampling = 1;
    o.warnPercent = 35;
    o.restartAtStart = 0;
    o.minSpeedRpm = 0.0f;
    container->SetOptions(o);
    // The speed of 0 rpm is raised to a floor of 0.01 when converted; the stored option keeps its
    // 0, and the report below tells that 0 as the old value.
    EXPECT_FLOAT_EQ(container->Options().ToOptions().MinSpeed, 0.01f);
    container->OnSpecialRevertToDefaults();
    EXPECT_EQ(reports.Containing(L"Resampling: 'Restart at start measure' false --> true").size(), 1u);
    EXPECT_EQ(
        reports.Containing(L"Resampling: 'allow upsampling' true --> false, 'warn at upsampling' 35 --> 20%").size(),
        1u);
    // The two settings share one line, so the unchanged one is told too, as "false --> false",
    // because its neighbour changed.
    EXPECT_EQ(reports
                  .Containing(L"Resampling: 'Extreme downsampling allowed' false --> false, 'Minimum resamp speed' 0 "
                              L"--> 30 rpm")
                  .size(),
              1u);
    ResampContainerOptions const d = container->Options();
    EXPECT_EQ(d.upsampling, 0);
    EXPECT_EQ(d.warnPercent, 20u);
    EXPECT_FLOAT_EQ(d.minSpeedRpm, 30.0f);
    SResampOptions const options = d.ToOptions();
    // Rpm become revolutions per second, 30 / 60 = 0.5, and the warning at 20% becomes a ratio of
    // 1.2.
    EXPECT_FLOAT_EQ(options.MinSpeed, 0.5f);
    EXPECT_FLOAT_EQ(options.WarnRatio, 1.2f);
    EXPECT_FALSE(options.AllowUpsampling);
}

TEST_F(ResampContainerTest, ReferenceRotorTableGoesToTheSeaAndBack) {
    Make({{1}});
    container->ReadRotorTable();
    // A speed source without a reference rotor is entered with -1.
    EXPECT_EQ(container->ReferenceRotors(), (std::map<int, int>{{20, -1}})) << "speed sources of the tables";
    container->SetReferenceRotor(20, 3);
    container->SetReferenceRotor(12, -1);
    // Reading again must bring back both entries just set, including 12, which the first reading
    // did not list.
    container->ReadRotorTable();
    EXPECT_EQ(container->ReferenceRotors(), (std::map<int, int>{{12, -1}, {20, 3}}));
    // With a reference rotor the blocks carry its ratio.
    Command(L"InsertCandidate");
    Command(L"BeginMode", 3);
    // Taken after the mode has begun, with the rotor set beforehand, so the channel's information
    // already names rotor 3 and its ratio of 2.5.
    CResampInfo const& info = container->Groups()[0]->Jobs()[0]->Channels()[0]->Info();
    EXPECT_EQ(info.RefRotLocId(), 3);
    EXPECT_FLOAT_EQ(info.RefRotRatio(), 2.5f);
}

}  // namespace
}  // namespace varnocktest
