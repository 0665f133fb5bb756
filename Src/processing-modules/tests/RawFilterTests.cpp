// The filter hub with the raw filter and control-value filter modules: channels against
// scipy.signal.sosfilt with carried state, blocks at the pulses, order filters following the
// speed, control values, settings and the definition file, notices and save rules.

#include "RawFilterTestSupport.h"
#include "TessilTestSupport.h"

#include "processing-modules/CVFilterModule.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/RawFilterEditor.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ProjectBackupInfo.h"

#include "Dunmere/Lake.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Thread.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using namespace tessiltest;

// Each test starts from the same state and hands it back, because the parameter lake, the
// application sea and the filter hub are shared by the whole process. The tree is built by each
// test itself, so a test can change the sea's lines before the modules read them.
class RawFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        // The lake is filled before the tables are read from it. The ASSERTs end SetUp at the
        // first failure, so no test body runs on half-filled tables.
        ASSERT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        // The tests work on a copy in the temporary folder because some of them save the
        // definition file, and the shared test data must stay as it is.
        std::filesystem::copy_file(TestData() + "/rawfilters.xml", folder.Path() / "rawfilters.xml");
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->LookupSetString(Filter::filtergroupdef_name, folder.File("rawfilters.xml"), 0);
        // The fields of a line are the signal's name, the active flag, the filter group and the
        // signal id. "Time 1 Acoustic 7" gives signal 7 (kRawTime) the active group "Acoustic".
        // The settings test reads the same four fields back by index 0 to 3.
        sea->AddListLine(L"IIRFilter", L"Time 1 Acoustic 7");
        sea->AddListLine(L"IIRFilter", L"Clock 1 Acoustic 12");
        sea->AddListLine(L"IIRFilter", L"Speed 1 Acoustic 20");
        CFilterHub::Instance().Signals().clear();
    }
    void TearDown() override {
        // The tree goes first, while the sea and the parameter tables still exist, since modules
        // write settings as they end. The purge after it then removes those settings too, so they
        // don't reach the next test.
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        params.PurgeTables();
        CParameterLake::Lake().clear();
        // Takes back a protection status left behind by a test that stopped early, which would
        // otherwise carry over to later tests.
        CSeaBase::SetGlobalWriteProtectionStatus(0);
    }

    // Needs a built tree with a CRawFilter named "Filter". The cast's result is dereferenced
    // unchecked, so calling this before Build or after Destroy is not allowed.
    CRawFilter& Module() { return *dynamic_cast<CRawFilter*>(tree.Find(L"Filter")); }

    // Sends one train and returns what reached the sink for it alone, as the sink is emptied
    // first. The sink is read right after Send, so this suits trees that deliver within the call.
    // The threaded tree needs PumpUntil instead.
    std::vector<ReceivedTrain> Pass(CTypedSignal<uint32_t>& signal, std::vector<CDzPulsListe*> pulses = {}) {
        tree.Sink().Clear();
        CTrain train;
        train.couple(signal);
        for (CDzPulsListe* list : pulses)
            train.couple(*list);
        tree.Source().Send(train);
        return tree.Sink().Trains();
    }

    // The time signal through the group with the order filter of the speed; returns a pulse list
    // of that speed.
    CDzPulsListe OrderFilterTree() {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        // The three lines from SetUp are replaced before Build, so the time signal has just one
        // entry, the order group, and no "Acoustic" line competes with it.
        CResourceList(sea, L"IIRFilter").RemoveAll();
        sea->AddListLine(L"IIRFilter", L"Time 1 Orders 7");
        tree.Build(RawFilterTree());
        CDzPulsListe pulses;
        pulses.SetSignalId(kRawSpeed);
        pulses.AddEntry(400, 1800.0f);
        return pulses;
    }

    seatest::ReportRecorder reports;
    platform::testing::TempFolder folder;
    CQtParamInstance params{nullptr};
    Tree tree;
};

// Filters the channels in `trains` trains and returns each channel's output, joined.
std::vector<std::vector<float>> FilterInTrains(Tree& tree, std::vector<std::vector<float>> const& channels,
                                               std::vector<int> const& ids, unsigned trains) {
    // The channels must be equally long, and samples left over by the division are not sent. With
    // 4000 samples and 2 trains, n is 2000 and train 1 carries samples 2000 to 3999.
    size_t const n = channels[0].size() / trains;
    std::vector<std::vector<float>> joined(channels.size());
    for (unsigned t = 0; t < trains; ++t) {
        std::vector<std::vector<float>> part;
        for (auto const& channel : channels)
            part.emplace_back(channel.begin() + t * n, channel.begin() + (t + 1) * n);
        CTypedSignal<uint32_t> signal = RawSignal(part, ids);
        CTrain train;
        train.couple(signal);
        tree.Sink().Clear();
        tree.Source().Send(train);
        auto const received = tree.Sink().Trains();
        EXPECT_EQ(received.size(), 1u);
        // Returns what has been joined so far instead of reading a train that isn't there. The
        // result is then shorter than the input, which the callers' size or equality checks
        // report.
        if (received.empty() || !received[0].raw)
            return joined;
        for (unsigned c = 0; c < channels.size(); ++c) {
            std::vector<float> const values = Channel(*received[0].raw, c);
            joined[c].insert(joined[c].end(), values.begin(), values.end());
        }
    }
    return joined;
}

TEST_F(RawFilterTest, ChannelsEqualSosfiltWithCarriedStateAndTwoTrainsEqualOneOfTwiceTheLength) {
    tree.Build(RawFilterTree());
    constexpr unsigned n = 4000;
    std::vector<std::vector<float>> const channels = {Noise(n, 1), Noise(n, 2), Noise(n, 3)};
    // The order matters for the checks below: channels 0 and 2 have lines in the sea and are
    // filtered, while channel 1 (kRawOther) has none and must come out bit for bit.
    std::vector<int> const ids = {kRawTime, kRawOther, kRawClock};
    std::vector<std::vector<float>> const two = FilterInTrains(tree, channels, ids, 2);
    std::vector<std::string> arguments = {"2"};
    std::vector<std::string> const sections = GroupSections(L"Acoustic");
    // Six coefficients per section is the row layout of scipy's second-order sections, so four
    // sections give 24 strings. The check comes first, since a group of another size would make
    // the comparison with the reference meaningless.
    ASSERT_EQ(sections.size(), 4u * 6u) << "the group is the four sections of the lowpass";
    arguments.insert(arguments.end(), sections.begin(), sections.end());
    for (unsigned c : {0u, 2u}) {
        ASSERT_EQ(two[c].size(), n);
        std::vector<float> const expected = RunReference("sosfilt_reference.py", channels[c], arguments);
        ASSERT_EQ(expected.size(), n);
        // The tolerance is part absolute, part relative: 2e-4 around an expected 0, and 8e-4
        // around an expected 3. This leaves room for float rounding near zero as well as at large
        // values.
        for (unsigned i = 0; i < n; ++i)
            ASSERT_NEAR(two[c][i], expected[i], 2e-4f * (1.0f + std::fabs(expected[i]))) << "channel " << c << " " << i;
    }
    EXPECT_EQ(two[1], channels[1]) << "a channel without an entry passes unchanged";

    // The same data again as one train of twice the length, from a fresh history.
    tree.Destroy();
    // Both trees share the one hub, so ending the first tree is not relied on to drop the channel
    // histories. A history left here would run into the first samples of the second tree.
    CFilterHub::Instance().Signals().clear();
    Tree again;
    again.Build(RawFilterTree());
    std::vector<std::vector<float>> const one = FilterInTrains(again, channels, ids, 1);
    // The bound is twenty times tighter than against scipy, because both sides come from the same
    // filter and differ only in where the data was cut. A history lost between two trains would
    // show from sample 2000 on.
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned i = 0; i < n; ++i)
            ASSERT_NEAR(one[c][i], two[c][i], 1e-5f * (1.0f + std::fabs(two[c][i]))) << "channel " << c << " " << i;
    again.Destroy();
}

TEST_F(RawFilterTest, InactiveEntriesGroupsWithoutFiltersAndTrainsWithoutSignalPass) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CResourceList(sea, L"IIRFilter").RemoveAll();
    // The two lines fail for different reasons: the first names a real group but its active flag
    // is 0, the second is active but names a group that isn't defined. Both outputs are compared
    // exactly, without a tolerance.
    sea->AddListLine(L"IIRFilter", L"Time 0 Acoustic 7");
    sea->AddListLine(L"IIRFilter", L"Clock 1 Nowhere 12");
    tree.Build(RawFilterTree());
    std::vector<std::vector<float>> const channels = {Noise(300, 4), Noise(300, 5)};
    std::vector<std::vector<float>> const got = FilterInTrains(tree, channels, {kRawTime, kRawClock}, 1);
    EXPECT_EQ(got[0], channels[0]) << "inactive";
    EXPECT_EQ(got[1], channels[1]) << "no such group";

    tree.Sink().Clear();
    CSignalieee32 floats = MakeSignal({1.0f}, 1, 1.0f, CMeasuringUnit::muSecond);
    tree.Source().Send(MakeTrain({&floats, nullptr, nullptr}));
    ASSERT_EQ(tree.Sink().Count(), 1u);
    EXPECT_TRUE(tree.Sink().Trains()[0].signal.has_value()) << "a train without raw samples passes unchanged";
}

TEST_F(RawFilterTest, PulsesCutTheTrainIntoBlocks) {
    CPulseStepper stepper;
    stepper.SetLength(1000);
    CDzPulsListe a, b;
    a.SetSignalId(kRawSpeed);
    // An entry's first value counts from the entry before it. 100 and then 150 put the pulses at
    // samples 100 and 250, which is why the expected boundaries hold 250 and not 150.
    a.AddEntry(100, 1200.0f);
    a.AddEntry(150, 1500.0f);
    b.SetSignalId(30);
    // This pulse falls on sample 250, where list a already has one. Pulses at the same sample must
    // give a single boundary, not an empty block between two equal ones, so the third case expects
    // the same boundaries as the second.
    b.AddEntry(250, 600.0f);
    struct Case {
        std::vector<CDzPulsListe const*> lists;
        std::vector<int> boundaries;
    } const cases[] = {
        {{}, {0, 1000}},
        {{&a}, {0, 100, 250, 1000}},
        {{&a, &b}, {0, 100, 250, 1000}},
    };
    for (Case const& c : cases) {
        for (CDzPulsListe const* list : c.lists)
            stepper.AddList(list);
        stepper.Start();
        std::vector<int> boundaries;
        // The bound of ten makes a stepper that never reaches 1000 fail the comparison instead of
        // hanging the test.
        for (int guard = 0; guard < 10; ++guard) {
            int const next = stepper.Next();
            boundaries.push_back(next);
            if (next == 1000)
                break;
        }
        EXPECT_EQ(boundaries, c.boundaries) << c.lists.size() << " lists";
        EXPECT_EQ(stepper.Next(), 0) << "the stepper starts again";
    }
    // Speeds of the interval each block lies in.
    stepper.AddList(&a);
    stepper.Start();
    EXPECT_EQ(stepper.Next(), 0);
    // The slot is looked up once by signal id and used again after the next step, so a source must
    // keep its slot while its speed changes from block to block.
    int const slot = stepper.Speeds().id2idx(kRawSpeed);
    ASSERT_GE(slot, 0);
    EXPECT_FLOAT_EQ(stepper.Speeds()[static_cast<unsigned>(slot)], a.PulsSpeed(0));
    EXPECT_EQ(stepper.Next(), 100);
    EXPECT_FLOAT_EQ(stepper.Speeds()[static_cast<unsigned>(slot)], a.PulsSpeed(1));
    // Without two different speeds, the checks above would also pass for a stepper that never
    // updates its speeds.
    EXPECT_NE(a.PulsSpeed(0), a.PulsSpeed(1));
    // Seventeen lists: sixteen slots.
    std::vector<CDzPulsListe> many(17);
    // List a still holds a slot from the steps above. It is dropped first so that the count below
    // starts with all sixteen slots free.
    stepper.Forget();
    int added = 0;
    for (CDzPulsListe const& list : many)
        added += stepper.AddList(&list) ? 1 : 0;
    EXPECT_EQ(added, 16);
}

TEST_F(RawFilterTest, OrderFiltersFollowTheSpeedOfTheirSource) {
    CDzPulsListe pulses = OrderFilterTree();
    std::vector<std::vector<float>> const channels = {Noise(1000, 6)};
    CTypedSignal<uint32_t> signal = RawSignal(channels, {kRawTime});
    Pass(signal, {&pulses});
    EXPECT_EQ(Module().OrderSources(), std::set<int>{kRawSpeed});
    // The new source joins the synch sets at the next rebuild: the insert of a test object.
    States states;
    // The command has to follow a first pass, since it is that pass which makes the speed known as
    // an order source. It travels in one train with the signal and the pulses, and the synch set
    // is checked after that train.
    CThreadSynch::Key insert = states.Command(L"InsertCandidate");
    tree.Sink().Clear();
    CTrain train;
    train.couple(signal);
    train.couple(pulses);
    train.couple(insert);
    tree.Source().Send(train);
    ASSERT_EQ(CFilterHub::Instance().Signals()[kRawTime].synch.size(), 1u);
    auto& filters = CFilterHub::Instance().Collection().Filters();
    auto const mesh = filters.find(L"Mesh");
    ASSERT_NE(mesh, filters.end());
    ASSERT_FALSE(mesh->second->orders().empty());
    float const speed = Module().SourceSpeed(kRawSpeed);
    EXPECT_GT(speed, 0.0f);
    EXPECT_FLOAT_EQ(speed, pulses.PulsSpeed(0));
    Pass(signal, {&pulses});
    // The order filter's frequency is the source's speed times the order: a speed of 30 with order
    // 2 would give 60. It is checked after one more pass, with the source now in the synch set.
    EXPECT_FLOAT_EQ(mesh->second->frequencies()[0], speed * mesh->second->orders()[0]);
    // A train without the pulse list: the source's speed counts as 0 from then on.
    Pass(signal);
    EXPECT_EQ(Module().SourceSpeed(kRawSpeed), 0.0f);
}

TEST_F(RawFilterTest, ASignalWithoutSamplesLeavesNoPulseListsBehind) {
    CDzPulsListe pulses = OrderFilterTree();
    CTypedSignal<uint32_t> signal = RawSignal({Noise(1000, 7)}, {kRawTime});
    Pass(signal, {&pulses});
    ASSERT_EQ(Module().OrderSources(), std::set<int>{kRawSpeed});
    // A channel with no samples gives the filter nothing to process, yet the train must still
    // arrive at the sink, as the counts of one below check.
    CTypedSignal<uint32_t> empty = RawSignal({{}}, {kRawTime}, 501);
    // The list of a train without samples is not the next train's: that train has none, so its
    // source's speed is 0.
    EXPECT_EQ(Pass(empty, {&pulses}).size(), 1u);
    EXPECT_EQ(Pass(signal).size(), 1u);
    EXPECT_EQ(Module().SourceSpeed(kRawSpeed), 0.0f);
    // Nor is the list looked at once its train is gone.
    auto gone = std::make_unique<CDzPulsListe>(pulses);
    EXPECT_EQ(Pass(empty, {gone.get()}).size(), 1u);
    // The list is a heap copy so that it can be destroyed between two trains. A pointer kept from
    // the empty train would now point to freed memory when the next train is processed.
    gone.reset();
    EXPECT_EQ(Pass(signal).size(), 1u);
    EXPECT_EQ(Module().SourceSpeed(kRawSpeed), 0.0f);
}

TEST_F(RawFilterTest, ControlValuesGoToTheControlValueModuleWhenOneIsThere) {
    tree.Build(RawFilterTree(true));
    auto* values = dynamic_cast<CCVFilterModule*>(tree.Find(L"Values"));
    ASSERT_NE(values, nullptr);
    std::vector<std::vector<float>> const channels = {Noise(500, 7), Noise(500, 8)};
    std::vector<int> const ids = {kRawSpeed, kRawTime};
    std::vector<std::vector<float>> const raw = FilterInTrains(tree, channels, ids, 1);
    // The speed signal has an active "Acoustic" line like the time signal. It comes out unchanged
    // only because a control-value module is attached, not for want of an entry.
    EXPECT_EQ(raw[0], channels[0]) << "the raw filter leaves control values to the other module";
    EXPECT_NE(raw[1], channels[1]);

    CTypedSignal<uint32_t> signal = RawSignal(channels, ids, 900);
    CTrain train;
    train.couple(signal);
    // The module is driven directly here, first with the train and then with the signal from it,
    // so that its own output can be compared without the raw filter's.
    values->ProcessTrain(train, false);
    CTypedSignal<uint32_t> const& filtered = values->ProcessSignal(signal);
    std::vector<std::string> arguments = {"1"};
    std::vector<std::string> const sections = GroupSections(L"Acoustic");
    arguments.insert(arguments.end(), sections.begin(), sections.end());
    std::vector<float> const expected = RunReference("sosfilt_reference.py", channels[0], arguments);
    std::vector<float> const got = Channel(filtered, 0);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_NEAR(got[i], expected[i], 2e-4f * (1.0f + std::fabs(expected[i]))) << i;
    EXPECT_EQ(Channel(filtered, 1), channels[1]) << "no control value: left to the raw filter";
}

TEST_F(RawFilterTest, SecondModulesAreRefusedAndTheLastOneReleasesTheFilters) {
    tree.Build(RawFilterTree());
    CFilterHub& hub = CFilterHub::Instance();
    CRawFilter second;
    EXPECT_EQ(hub.RawFilter(), &Module()) << "the first stays attached";
    EXPECT_FALSE(hub.AttachRawFilter(&second));
    { CRawFilter third; }
    // A refused module's destructor must not detach whichever module holds the place. The
    // temporary third module checks this for the raw filter, and "another" does the same for the
    // control-value filter.
    EXPECT_EQ(hub.RawFilter(), &Module()) << "destroying a refused one leaves the first attached";
    {
        CCVFilterModule values;
        EXPECT_TRUE(hub.HasCVFilter());
        {
            CCVFilterModule another;
            EXPECT_FALSE(hub.AttachCVFilter(&another));
        }
        EXPECT_EQ(hub.CVFilter(), &values) << "destroying the refused one leaves the first attached";
        // Ending the tree takes the attached raw filter away while "values" lives on, so the
        // filters stay. They go when "values" leaves its scope, although "second" still exists: a
        // refused module doesn't count as a user.
        tree.Destroy();
        EXPECT_FALSE(hub.Collection().Filters().empty()) << "the control-value module keeps the filters";
    }
    EXPECT_TRUE(hub.Collection().Filters().empty());
    EXPECT_TRUE(hub.Collection().FilterGroups().empty());
}

TEST_F(RawFilterTest, SettingsAndTheDefinitionFileRoundTrip) {
    tree.Build(RawFilterTree());
    std::vector<std::vector<float>> const channels = {Noise(100, 9)};
    FilterInTrains(tree, channels, {kRawTime}, 1);
    CFilterHub& hub = CFilterHub::Instance();
    EXPECT_FLOAT_EQ(hub.SampleSpacing(), 1.0f / 48000.0f);
    hub.Collection().Kick();
    ASSERT_TRUE(hub.Save());
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CString spacing;
    EXPECT_FLOAT_EQ(sea->LookupGetFloat(L"IIRFilter-Params", 0, 0.0f), 1.0f / 48000.0f) << "stored to the digit";
    CResourceList list(sea, L"IIRFilter");
    ASSERT_EQ(list.NrElements(), 3u);
    CResourceEntry* first = list.GetLineByIndex(0);
    EXPECT_EQ(std::wstring(first->GetString(0).GetString()), L"Time");
    EXPECT_TRUE(first->GetBoolFb(1, false));
    EXPECT_EQ(std::wstring(first->GetString(2).GetString()), L"Acoustic");
    EXPECT_EQ(first->GetIntFb(3, -1), kRawTime);

    // The written file reads back into the same filters and groups.
    size_t const filters = hub.Collection().Filters().size();
    // A second collection is filled from the file alone, so the counts compare what was written
    // with what the hub holds in memory.
    Filter::CFilterCollection copy;
    copy.FilterGroupDefinitionFileName() = folder.File("rawfilters.xml");
    ASSERT_TRUE(copy.ReadFilterGroupDefinitionFile(false));
    EXPECT_EQ(copy.Filters().size(), filters);
    EXPECT_EQ(copy.FilterGroups().size(), hub.Collection().FilterGroups().size());

    // A line whose signal the parameter database does not know goes; one without a group stays.
    sea->AddListLine(L"IIRFilter", L"Unknown 1 Acoustic");
    sea->AddListLine(L"IIRFilter", L"Unknown 1");
    hub.ReadSignalList();
    // Three lines from SetUp plus the two added make five. The one with an unknown signal and a
    // group is removed, which leaves four.
    EXPECT_EQ(CResourceList(sea, L"IIRFilter").NrElements(), 4u);
}

TEST_F(RawFilterTest, SavingFollowsTheWriteProtectionOfFileSaveAndShutdown) {
    tree.Build(RawFilterTree());
    CResourceSea* sea = CSeaBase::ApplicationSea();
    struct Case {
        int protection;
        unsigned long code;
        bool saved;
    } const cases[] = {{0, 4, true}, {1, 4, true}, {2, 4, false}, {0, 3, true}, {1, 3, false}, {0, 5, false}};
    for (Case const& c : cases) {
        // The entry is deleted before each case, so finding it afterwards proves that this very
        // command saved. Otherwise the first successful case would make all later ones look saved.
        sea->Delete(L"IIRFilter-Params");
        CSeaBase::SetGlobalWriteProtectionStatus(c.protection);
        tree.Manager().DoCommand(mcSetSpecialMode, c.code, nullptr, nullptr);
        CSeaBase::SetGlobalWriteProtectionStatus(0);
        EXPECT_EQ(sea->HasEntry(L"IIRFilter-Params"), c.saved) << "protection " << c.protection << " code " << c.code;
    }
}

TEST_F(RawFilterTest, NoticesRunOnTheMainThreadWhileTheWorkerWaits) {
    tree.Build(RawFilterThreadTree());
    CFilterHub& hub = CFilterHub::Instance();
    int reloads = 0;
    hub.Editor()->SignalNotifier().Connect([&](SFilterEvent const& e) { reloads += e.flags == 2 && e.key == -1; });
    std::vector<std::vector<float>> const channels = {Noise(256, 11), Noise(256, 12)};
    std::vector<int> const ids = {kRawTime, kRawClock};
    for (int round = 0; round < 20; ++round) {
        // True in rounds 2, 7, 12 and 17, so four changes are submitted while trains are under
        // way. The check at the end asks for at least one re-read, which leaves room for notices
        // that are handled together.
        if (round % 5 == 2) {
            Filter::groups_t groups = hub.CopyOfGroups();
            CFilterChangeFlags flags;
            flags.words[1] = 0x2;
            hub.SubmitEditorChanges(nullptr, &groups, nullptr, flags);
        }
        CTypedSignal<uint32_t> signal = RawSignal(channels, ids, 700);
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
    }
    CTessilSink& sink = tree.Sink();
    // Notices are handled on this thread while the worker waits for them, so the test has to pump
    // messages instead of blocking. First all twenty trains must arrive, then the last pending
    // notice must be done, before anything is counted.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return sink.Count() == 20u; }));
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !hub.HasPending(); }));
    for (ReceivedTrain const& train : sink.Trains()) {
        ASSERT_TRUE(train.raw.has_value());
        EXPECT_NE(train.thread, ::GetCurrentThreadId());
    }
    EXPECT_GE(reloads, 1) << "the layout notice re-read the signals on the main thread";
}

using platform::testing::ReadBytes;

// Creates the parent folders first, so a caller can name a file in a folder that doesn't exist
// yet, as the project test does with its "filters" folder.
void WriteText(std::filesystem::path const& file, std::string const& text) {
    std::filesystem::create_directories(file.parent_path());
    platform::testing::WriteBytes(file, text);
}

TEST_F(RawFilterTest, SwitchingTheDefinitionFile) {
    tree.Build(RawFilterTree());
    CFilterHub& hub = CFilterHub::Instance();
    // Taken as a copy, because the accessor gives access to the collection's own name, which the
    // switches below replace.
    CString const current = hub.Collection().FilterGroupDefinitionFileName();
    EXPECT_FALSE(hub.SetGroupFileName(current)) << "the current file changes nothing";

    // A file that does not exist keeps the definitions in memory and receives them at the save.
    size_t const filters = hub.Collection().Filters().size();
    CString const next = folder.File("next.xml");
    EXPECT_TRUE(hub.SetGroupFileName(next));
    EXPECT_EQ(hub.Collection().Filters().size(), filters);
    EXPECT_EQ(
        std::wstring(CSeaBase::ApplicationSea()->LookupGetString(Filter::filtergroupdef_name, 0, L"").GetString()),
        std::wstring(next.GetString()));
    hub.Collection().Kick();
    EXPECT_TRUE(hub.Save());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::wstring(next.GetString()))));

    // A current file that cannot be written keeps the switch from happening, with a message.
    hub.Collection().FilterGroupDefinitionFileName() = folder.File("missing/folder/groups.xml");
    hub.Collection().Kick();
    EXPECT_FALSE(hub.SetGroupFileName(folder.File("third.xml")));
    EXPECT_EQ(reports.Containing(L"could not be written; the file is not switched").size(), 1u);
}

TEST_F(RawFilterTest, WithBothModulesOnlyTheControlValueModulesNoticesCount) {
    tree.Build(RawFilterTree(true));
    CFilterHub& hub = CFilterHub::Instance();
    auto* values = dynamic_cast<CCVFilterModule*>(tree.Find(L"Values"));
    ASSERT_NE(values, nullptr);
    int reloads = 0;
    hub.Editor()->SignalNotifier().Connect([&](SFilterEvent const& e) { reloads += e.flags == 2 && e.key == -1; });
    // The counter is a running total over three notices, with the module passed as the sender: it
    // stays 0 for the raw filter, goes to 1 for the control-value module and to 2 for a notice
    // without a sender.
    hub.OnNotice(CFilterHub::reason_read_signals, &static_cast<CFilterModuleBase&>(Module()));
    EXPECT_EQ(reloads, 0) << "the raw filter's notice is ignored";
    hub.OnNotice(CFilterHub::reason_read_signals, values);
    EXPECT_EQ(reloads, 1);
    hub.OnNotice(CFilterHub::reason_read_signals, nullptr);
    EXPECT_EQ(reloads, 2) << "notices without a module always count";
}

// A definition file with one file filter whose prototype file is `prototype`.
std::string DefinitionsWithPrototype(std::string const& prototype) {
    // The path is put into the XML as it is, so it must not contain characters such as & or <. The
    // single filter "Half" sits in group "Acoustic", the name the lines from SetUp refer to.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Filter><Items><Filter><Name>Half</Name>"
           "<Active>1</Active><Family>File</Family><Type>Lowpass</Type><Sections>1</Sections><OrderSource>-"
           "</OrderSource><Limit>1e-05</Limit><File>" +
           prototype +
           "</File></Filter></Items><Groups><GroupDef><Name>Acoustic</Name><Filters><Filter><Name>Half</Name>"
           "<Active>1</Active></Filter></Filters></GroupDef></Groups><Version>1</Version></Filter>\n";
}

// Back-up and restore of a project in a temporary folder: its application sea makes it the
// default path; the definition file and a prototype file lie in a folder of their own below it.
TEST_F(RawFilterTest, ProjectBackupAndRestoreStayInsideTheProject) {
    namespace fs = std::filesystem;
    platform::testing::TempFolder top;
    fs::path const project = top.Path() / "Project";
    fs::create_directories(project);
    // The project's seas for the test; the modules write their settings as they go, so the tree
    // ends before the program's seas come back.
    seatest::ScopedSeas seas;
    // Declared after the seas, so it is destroyed before them, as locals end in reverse order. A
    // destructor is used instead of a call at the end because a failed ASSERT leaves the test
    // early.
    struct TreeEnd {
        Tree& tree;
        ~TreeEnd() { tree.Destroy(); }
    } const treeEnd{tree};
    seas.Seas().Cleanup();
    ASSERT_TRUE(seas.Seas().InitAppDirect((project / "Application.sea").wstring().c_str()));
    ASSERT_EQ(fs::path(std::wstring(CSeaBase::DefaultPath().GetString())).lexically_normal(),
              (project / "").lexically_normal());
    std::string const own = "filters";
    fs::path const files = project / own;
    std::string const prototype = ReadBytes(TestData() + "/../../filters/testdata/halfgain.adt");
    ASSERT_FALSE(prototype.empty());
    // The prototype's path is relative to the project folder, not to the definition file's own
    // folder: "filters/half.adt" names the file written next to groups.xml.
    WriteText(files / "groups.xml", DefinitionsWithPrototype(own + "/half.adt"));
    WriteText(files / "half.adt", prototype);
    CSeaBase::ApplicationSea()->LookupSetString(Filter::filtergroupdef_name,
                                                CString((files / "groups.xml").wstring().c_str()), 0);
    tree.Build(RawFilterTree());
    ASSERT_EQ(CFilterHub::Instance().Collection().Filters().size(), 1u);

    platform::testing::TempFolder backups;
    ProjectBackupInfo info;
    info.depth = 1;
    info.srcTopDir = CString(top.Path().wstring().c_str());
    info.dstTopDir = CString(backups.Path().wstring().c_str());
    // The backup of "Project" goes to a folder of the same name below the backup folder, and the
    // files keep their relative place in it, here "filters".
    fs::path const copy = backups.Path() / project.filename();
    info.dstBaseDir = CString(copy.wstring().c_str());
    // With mcProject, code 4 makes the backup and code 9 further down restores it. The answer is 0
    // on success and 1 on failure.
    EXPECT_EQ(tree.Manager().DoCommand(mcProject, 4, &info, info.dstBaseDir), 0);
    EXPECT_EQ(ReadBytes(copy / own / "half.adt"), prototype);
    EXPECT_FALSE(ReadBytes(copy / own / "groups.xml").empty());

    // The project changes; the restore brings the copies back.
    WriteText(files / "half.adt", "changed");
    EXPECT_EQ(tree.Manager().DoCommand(mcProject, 9, &info, info.dstBaseDir), 0);
    EXPECT_EQ(ReadBytes(files / "half.adt"), prototype);

    // A restored definition file whose prototype lies outside the project writes nothing there.
    fs::path const outside = top.Path() / "outside.adt";
    // The definition file is changed in the backup, not in the project, since the restore reads it
    // from there. Taken from the project folder, "../outside.adt" leads to the folder above, which
    // is the path checked below.
    WriteText(copy / own / "groups.xml", DefinitionsWithPrototype("../outside.adt"));
    EXPECT_EQ(tree.Manager().DoCommand(mcProject, 9, &info, info.dstBaseDir), 1) << "answered as a failure";
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(reports.Containing(L"lies outside the project and is not restored").size(), 1u);

    // A definition file outside the project is not backed up.
    platform::testing::TempFolder elsewhere;
    WriteText(elsewhere.Path() / "groups.xml", DefinitionsWithPrototype("half.adt"));
    CFilterHub::Instance().Collection().FilterGroupDefinitionFileName() =
        CString((elsewhere.Path() / "groups.xml").wstring().c_str());
    fs::remove_all(copy);
    // Leaving out a definition file from another folder is not an error, so the answer is still 0.
    // The old backup was removed before, so what is found now comes from this run.
    EXPECT_EQ(tree.Manager().DoCommand(mcProject, 4, &info, info.dstBaseDir), 0);
    EXPECT_FALSE(fs::exists(copy / "groups.xml"));
}

}  // namespace
