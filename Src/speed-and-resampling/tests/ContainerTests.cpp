// The control-value container in a module tree with three control values and a pulse speed
// source: the lists appended before anything downstream, the trigger and start/stop modules made
// when the configuration has none, first light and the statistics records, the stored lines of
// "-Sources" and "-Recording" against golden files, export into a channel, malformed settings
// and the real-time factor.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/DrehzahlQuelleBasis.h"
#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/triggers/StartStopMeasmt.h"
#include "speed-and-resampling/triggers/TriggerModule.h"

#include "Sibrant/FueGroeHop.h"
#include "Sibrant/Signalieee32.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace varnocktest {
namespace {

constexpr unsigned kContainerBlock = 4096;

std::vector<std::wstring> Golden(char const* file) {
    std::wifstream in(platform::testing::TreePath(VARNOCK_TESTDATA) + "/" + file);
    std::vector<std::wstring> lines;
    for (std::wstring line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The three channels of the pulse fixture (signals 20, 21, 22), one block.
CSignalieee32 PulseChannels(unsigned block, unsigned id = 300) {
    std::string const bytes = platform::testing::ReadBytes(platform::testing::TreePath(VARNOCK_TESTDATA "/pulses.f32"));
    CDescription description;
    description.XDims(1);
    description.YDims(3);
    description.X(0).size(static_cast<int>(kContainerBlock));
    description.X(0).delta(1.0f / kRate);
    for (unsigned c = 0; c < 3; ++c) {
        description.Y(c).AppSigId(20 + static_cast<int>(c));
        description.Y(c).kind(2);
    }
    CSignalieee32 signal(description);
    signal.reshape_array();
    std::memcpy(signal.begin(), bytes.data() + static_cast<size_t>(block) * kContainerBlock * 3 * 4,
                kContainerBlock * 3 * 4);
    signal.set_id(id);
    return signal;
}

class ContainerTest : public ResampTest {
protected:
    ~ContainerTest() override {
        tree.Destroy();
        for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
            CFueGroeSignalRegistry::Instance().Unregister(entry.first);
    }
    void Build(std::vector<std::pair<std::wstring, std::wstring>> extra = {}) {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->LookupSetInt(L"Level-ApplicationSignal", 21, 0);
        sea->LookupSetInt(L"Ext-ApplicationSignal", 40, 0);
        sea->LookupSetInt(L"Wheel-ApplicationSignal", 20, 0);
        auto lines = tessiltest::ChannelTree(L"CFueGroeContainer", L"Values");
        lines.push_back({L"Values.Modules", L"CFueGroeEinfach Level Level"});
        lines.push_back({L"Values.Modules", L"CFueGroeZeit Time Time"});
        lines.push_back({L"Values.Modules", L"CFueGroeExtern Ext Ext"});
        lines.push_back({L"Values.Modules", L"CDrehzahlQuelleStandard Wheel Wheel"});
        lines.insert(lines.end(), extra.begin(), extra.end());
        tree.Build(lines);
        container = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
        ASSERT_NE(container, nullptr);
    }
    void Send(CSignalieee32& signal) {
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
    }

    tessiltest::Tree tree;
    CFueGroeContainer* container = nullptr;
};

TEST_F(ContainerTest, ChildrenAppendTheirListsBeforeTheTrainLeaves) {
    Build();
    ASSERT_EQ(container->Children().size(), 4u);
    ASSERT_NE(container->Trigger(), nullptr);
    EXPECT_EQ(container->Trigger()->Name(), L"Trigger");
    ASSERT_NE(container->StartStop(), nullptr);
    EXPECT_EQ(container->StartStop()->Name(), L"StartStopMeasmt");
    EXPECT_EQ(container->StartStop()->UserIfName(), L"Start/Stop Measurement");
    CSignalieee32 signal = PulseChannels(0);
    Send(signal);
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    auto const hop = static_cast<uint32_t>(MarshalingYard::ID<CFueGroeHopListe>::id());
    auto const pulses = static_cast<uint32_t>(MarshalingYard::ID<CDzPulsListe>::id());
    EXPECT_EQ(trains[0].ids, (std::vector<uint32_t>{static_cast<uint32_t>(MarshalingYard::ID<CSignalieee32>::id()), hop,
                                                    hop, hop, pulses}));
    // Not exported: the signal that leaves is the one that came in.
    ASSERT_TRUE(trains[0].signal.has_value());
    EXPECT_EQ(trains[0].signal->id(), 300u);
    // First light: four value records, then mean, RMS and peak of the channels of 20 and 21.
    auto const& records = container->Table().Records();
    ASSERT_EQ(records.size(), 10u);
    int const signals[] = {21, 100, 40, 20, 20, 20, 20, 21, 21, 21};
    int const kinds[] = {0, 0, 0, 0, 1, 2, 3, 1, 2, 3};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].signal, signals[i]) << i;
        EXPECT_EQ(records[i].kind, kinds[i]) << i;
    }
    EXPECT_EQ(records[5].name, L"Speed RMS");
    EXPECT_EQ(container->Table().Lists().size(), 4u);
    EXPECT_EQ(container->Trains(), 1u);
    // A train without a signal passes unchanged.
    CTrain empty;
    tree.Source().Send(empty);
    EXPECT_EQ(tree.Sink().Trains().size(), 2u);
    EXPECT_TRUE(tree.Sink().Trains()[1].ids.empty());
}

TEST_F(ContainerTest, StatisticsFollowTheShowFlagAndValuesTheLists) {
    Build();
    CSignalieee32 first = PulseChannels(0);
    Send(first);
    container->Table().Records()[7].show = true;  // 21 mean
    container->Table().Records()[9].show = true;  // 21 peak
    CSignalieee32 second = PulseChannels(1);
    Send(second);
    auto const& records = container->Table().Records();
    double sum = 0.0;
    float peak = 0.0f;
    for (unsigned k = 0; k < kContainerBlock; ++k) {
        float const x = second.begin()[3 * k + 1];
        sum += x;
        peak = std::max(peak, std::fabs(x));
    }
    EXPECT_NEAR(records[7].value, sum / kContainerBlock, 1e-5);
    EXPECT_FLOAT_EQ(records[9].value, peak);
    EXPECT_EQ(records[8].value, 0.0f) << "not shown";
    EXPECT_EQ(records[4].value, 0.0f);
    // The time value: 8192 samples after the start.
    EXPECT_NEAR(records[1].value, container->Table().Lists().at(100).list.AverSpeed(), 1e-6);
    EXPECT_GT(records[1].value, 4096.0f / kRate);
}

TEST_F(ContainerTest, ExportWritesAValueIntoItsTargetChannel) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // The level of signal 21 goes into the channel of signal 20; the time value exports nothing.
    sea->AddListLine(L"Values-Sources", L"21 0.5 1 0 0 -1 20");
    sea->AddListLine(L"Values-Sources", L"100 0 0 0 0 -1 -1");
    Build();
    CSignalieee32 signal = PulseChannels(0);
    Send(signal);
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    ASSERT_TRUE(trains[0].signal.has_value());
    CSignalieee32 const& out = *trains[0].signal;
    EXPECT_NE(out.id(), 300u) << "the container's own output signal";
    EXPECT_EQ(out.description().Y(0).AppSigId(), 21);
    float const level = container->Table().Records()[0].value;
    for (unsigned k = 0; k < kContainerBlock; k += 500)
        EXPECT_FLOAT_EQ(out.begin()[3 * k], container->Table().Lists().at(21).list.entry(k / 1024).Value()) << k;
    EXPECT_NEAR(level, container->Table().Lists().at(21).list.AverSpeed(), 1e-6);
    // The other channels are the input's.
    EXPECT_EQ(out.begin()[1], signal.begin()[1]);
}

TEST_F(ContainerTest, SourcesAndRecordingLinesMatchTheGoldenFiles) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Values-Sources", L"12 0.5 1 0 0 -1 -1");
    Build();
    auto const& restored = container->Table().Records();
    ASSERT_GE(restored.size(), 4u);
    // Brought in line with the children: their records come first, and the restored record of
    // signal 12, now a stale value record behind them, is dropped.
    EXPECT_EQ(restored[0].signal, 21);
    CSignalieee32 signal = PulseChannels(0);
    Send(signal);
    container->Table().Records()[1].record = true;
    container->Table().Records()[4].scale = 0.25f;
    container->Table().Records()[5].exportTarget = 22;
    SRecordSettings recording = container->Recording();
    recording.active = true;
    recording.folder = L"/data/values";
    recording.baseName = L"Run up";
    recording.counter = 7;
    recording.nameParts = std::bitset<9>(0x25);
    recording.baseType = L"GBX";
    container->SetRecording(recording);
    container->OnSpecialFileSave();
    EXPECT_EQ(tessiltest::SeaListLines(L"Values-Sources"), Golden("sources.golden"));
    CString line;
    sea->GetLine(L"Values-Recording", line);
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(line.GetString())}, Golden("recording.golden"));
    SRecordSettings back;
    ASSERT_TRUE(back.FromLine(line));
    EXPECT_TRUE(back.active);
    EXPECT_EQ(back.folder.Find(L"/data/values"), 0);
    EXPECT_EQ(back.baseName, L"Run up");
    EXPECT_EQ(back.counter, 7u);
    EXPECT_EQ(back.nameParts.to_ulong(), 0x25u);
    EXPECT_EQ(back.baseType, L"GBX");
    // The default folder is written as an empty field.
    back.folder = container->DefaultFolder();
    EXPECT_EQ(back.Line(container->DefaultFolder()).Find(L" \"\" "), 4);
}

TEST_F(ContainerTest, MalformedSettingsGiveOneMessageAndKeepTheRest) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Values-Sources", L"21 0.5 1 0 0 -1 -1");
    sea->AddListLine(L"Values-Sources", L"100 x 1");
    sea->AddListLine(L"Values-Sources", L"40 1");
    sea->SetLine(L"Values-Recording", L"1 10 folder base 999 0 0000x0000 0 300 5 GBX");
    Build();
    EXPECT_EQ(reports.Containing(L"without seven values").size(), 1u);
    EXPECT_EQ(reports.Containing(L"recording settings are not readable").size(), 1u);
    SRecordSettings const recording = container->Recording();
    EXPECT_FALSE(recording.active);
    EXPECT_EQ(recording.baseName, L"ControlValues");
    EXPECT_EQ(recording.folder, container->DefaultFolder());
    EXPECT_EQ(container->Table().Records().at(0).signal, 21);
    EXPECT_EQ(container->Table().Records().at(0).scale, 0.5f);
    CValueContainer record;
    EXPECT_FALSE(record.FromLine(L"12 0.5 1 0 0 -1"));
    ASSERT_TRUE(record.FromLine(L"12 0.5 1 0 0 -1 -1"));
    EXPECT_EQ(record.signal, 12);
    EXPECT_EQ(record.scale, 0.5f);
    EXPECT_TRUE(record.show);
    EXPECT_FALSE(record.record);
    EXPECT_EQ(record.kind, 0);
    EXPECT_EQ(record.exportTarget, -1);
}

TEST_F(ContainerTest, StatisticsRecordsOfSignalsSevenAndNineInOrder) {
    QVAppSignalProperty nine;
    nine.CalibrationFactor = 2.0f;
    nine.VyrFactor = 0.5f;
    params.AppSignalProperty().insert({QIdx1(9), nine});
    CFueGroeTable table;
    CDescription description;
    description.XDims(1);
    description.YDims(3);
    description.X(0).size(16);
    description.X(0).delta(0.001f);
    int const ids[] = {7, 55, 9};
    for (unsigned c = 0; c < 3; ++c) {
        description.Y(c).AppSigId(ids[c]);
        description.Y(c).kind(2);
    }
    CSignalieee32 input(description);
    input.reshape_array();
    CSignalieee32 output;
    CFueGroeTable::FirstLight const light = table.Light({}, {}, input, output);
    EXPECT_FALSE(light.listConflict || light.statisticsConflict);
    auto const& records = table.Records();
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(records[i].signal, i < 3 ? 7 : 9) << i;
        EXPECT_EQ(records[i].kind, static_cast<int>(i % 3) + 1) << i;
    }
    EXPECT_EQ(records[5].scale, 1.0f);
    EXPECT_NE(output.id(), input.id());
}

// A record exported into another signal's channel relabels that channel: the record's signal,
// coding 2 (coded speed data), the property's unit; the channel's data kind stays. A target that
// the stream does not carry is reported.
TEST_F(ContainerTest, ExportedRecordRelabelsItsTargetChannel) {
    CFueGroeTable table;
    CDescription description;
    description.XDims(1);
    description.YDims(2);
    description.X(0).size(16);
    description.X(0).delta(0.001f);
    int const ids[] = {7, 55};
    for (unsigned c = 0; c < 2; ++c) {
        description.Y(c).AppSigId(ids[c]);
        description.Y(c).kind(2);
    }
    CSignalieee32 input(description);
    input.reshape_array();
    CSignalieee32 output;
    table.Light({}, {}, input, output);
    ASSERT_FALSE(table.Records().empty());
    ASSERT_EQ(table.Records()[0].signal, 7);
    table.Records()[0].exportTarget = 55;
    table.Light({}, {}, input, output);
    CYChannelDescription const& y = output.description().Y(1);
    EXPECT_EQ(y.AppSigId(), 7);
    EXPECT_EQ(y.flags(), 2);
    EXPECT_EQ(y.kind(), 2);
    EXPECT_EQ(output.description().Y(0).flags(), 0);
    auto const seven = params.AppSignalProperty().find(QIdx1(7));
    ASSERT_NE(seven, params.AppSignalProperty().end());
    EXPECT_EQ(y.unit(), seven->second.Unit());
    EXPECT_EQ(seven->second.CalibrationFactor, 1.0f);

    table.Records()[0].exportTarget = 77;
    table.Light({}, {}, input, output);
    EXPECT_EQ(reports.Containing(L"Stream doesn't contains signal").size(), 1u);
    EXPECT_EQ(output.description().Y(1).AppSigId(), 55);
}

TEST_F(ContainerTest, ConflictingSourcesAreReportedOnceAndTheLaterRecordWins) {
    Build();
    CFueGroeBasis* level = container->Children().at(0);
    CFueGroeBasis* time = container->Children().at(1);
    // The same generator twice in the children's list: one signal for two records.
    std::vector<CFueGroeBasis*> const twice = {level, time, level};
    CFueGroeTable table;
    table.BringInLine(twice, {});
    CSignalieee32 input = PulseChannels(0);
    CSignalieee32 output;
    size_t const before = reports.Containing(L"Conflicting sources. Check command variable").size();
    CFueGroeTable::FirstLight const light = table.Light(twice, {}, input, output);
    EXPECT_TRUE(light.listConflict);
    EXPECT_EQ(reports.Containing(L"Conflicting sources. Check command variable").size(), before + 1);
    EXPECT_EQ(table.Lists().at(21).record, 2u);
}

// An insertion that reaches the children through the container restarts the time value.
TEST_F(ContainerTest, TimeValueRestartsAtAnInsertionPassingTheContainer) {
    Build();
    tessiltest::States states;
    CThreadSynch::Key key = states.Command(L"InsertCandidate");
    states.Enter(key);
    CSignalieee32 first = PulseChannels(0);
    Send(first);
    CSignalieee32 second = PulseChannels(1);
    Send(second);
    auto const& records = container->Table().Records();
    ASSERT_EQ(records[1].signal, 100);
    EXPECT_GT(records[1].value, 4096.0f / kRate) << "the second block counts on";
    CTrain insertion;
    insertion.couple(key);
    tree.Source().Send(insertion);
    states.Release(key);
    CSignalieee32 third = PulseChannels(2);
    Send(third);
    ASSERT_EQ(records[1].signal, 100);
    // Steps of 0.01 s from the restart: their mean lies within the block's first 4096 samples.
    EXPECT_GT(records[1].value, 0.0f);
    EXPECT_LT(records[1].value, 4096.0f / kRate);
}

// Delivers one train carrying the key of the command, as a publisher does.
CThreadSynch::Key Deliver(tessiltest::Tree& tree, tessiltest::States& states, wchar_t const* text, long arg = 0) {
    CThreadSynch::Key key = states.Command(text, arg);
    states.Enter(key);
    CTrain train;
    train.couple(key);
    tree.Source().Send(train);
    states.Release(key);
    return key;
}

TEST_F(ContainerTest, HeldStartRequestLeavesThroughTheContainerWhenReleased) {
    Build();
    tessiltest::States states;
    auto deliver = [&](wchar_t const* text, long arg = 0) { Deliver(tree, states, text, arg); };
    deliver(L"InsertCandidate");
    deliver(L"BeginMode", 3);
    size_t const before = tree.Sink().Trains().size();
    EXPECT_EQ(before, 2u);
    // The start request is held: nothing leaves.
    deliver(L"StartAcousticMeasurement");
    EXPECT_EQ(tree.Sink().Trains().size(), before);
    EXPECT_TRUE(container->StartStop()->Holds(2));
    // A manual start releases it: its key leaves on the container's output.
    deliver(L"ManualStartMeasurement");
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), before + 1);
    EXPECT_TRUE(trains.back().hasKey);
    EXPECT_FALSE(container->StartStop()->Holds(2));
}

// Level 1 traces the states the container sends, level 2 the received ones as well: for every
// train with a key, also the one the start/stop module holds back.
TEST_F(ContainerTest, TraceLevelsPrintTheReceivedAndSentStates) {
    struct Case {
        int menuItem;
        bool received;
    } const cases[] = {{3, false}, {4, true}};
    for (Case const& c : cases) {
        Build();
        container->ProcessContextMenu(c.menuItem);
        ASSERT_EQ(container->TraceLevel(), c.menuItem - 2);
        size_t const before = reports.Reports().size();
        tessiltest::States states;
        Deliver(tree, states, L"InsertCandidate");
        Deliver(tree, states, L"BeginMode", 3);
        Deliver(tree, states, L"StartAcousticMeasurement");
        EXPECT_TRUE(container->StartStop()->Holds(2)) << "the start is held";
        std::vector<std::wstring> lines;
        auto const all = reports.Reports();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].text.find(L"CFueGroeContainer verbose, ") == 0) {
                EXPECT_EQ(all[i].category, PrWin::CatDebugging);
                EXPECT_EQ(all[i].style, PrWin::StyleLine);
                lines.push_back(all[i].text);
            }
        std::vector<std::wstring> expected;
        if (c.received)
            expected.push_back(L"CFueGroeContainer verbose, reveive: Candidate state is 'inserted'\n");
        expected.push_back(L"CFueGroeContainer verbose, send: Candidate state is 'inserted'\n");
        if (c.received)
            expected.push_back(L"CFueGroeContainer verbose, reveive: Mode state is 'Mode-3'\n");
        expected.push_back(L"CFueGroeContainer verbose, send: Mode state is 'Mode-3'\n");
        if (c.received)
            expected.push_back(L"CFueGroeContainer verbose, reveive: Measure state is 'on'\n");
        EXPECT_EQ(lines, expected) << "menu item " << c.menuItem;
        tree.Destroy();
    }
}

// What the recorder hears of the test run: each machine that changed, then a commit.
TEST_F(ContainerTest, StateChangesOfATrainReachTheRecorder) {
    struct Recorder : varnock::ControlValueRecorder {
        std::vector<std::tuple<int, int, bool>> events;
        void Event(int kind, int code, bool flag) override { events.emplace_back(kind, code, flag); }
        bool Process(CSignalBase const&) override { return true; }
        void StartRecording() override {}
        void StopRecording() override {}
        bool IsRecording() const override { return false; }
    } recorder;
    Build();
    container->SetRecorder(&recorder);
    CSignalieee32 block = PulseChannels(0);
    Send(block);
    ASSERT_FALSE(container->FirstLightPending());
    tessiltest::States states;
    Deliver(tree, states, L"InsertCandidate");
    EXPECT_EQ(recorder.events, (std::vector<std::tuple<int, int, bool>>{{1, 1, true}, {0, 1, true}}));
    EXPECT_TRUE(container->FirstLightPending());
    recorder.events.clear();
    Deliver(tree, states, L"BeginMode", 3);
    EXPECT_EQ(recorder.events, (std::vector<std::tuple<int, int, bool>>{{2, 3, true}, {0, 1, true}}));
    container->SetRecorder(nullptr);
}

// The acquisition stream carries its samples as raw 32-bit cells: the speed source, which reads
// float signals only, finds its pulses there as in a float stream, and the raw block goes on.
TEST_F(ContainerTest, SpeedSourceReadsTheRawStreamsCellsAsFloats) {
    Build();
    // The wheel exports its speed into the channel of signal 22.
    auto* wheel = dynamic_cast<CDrehzahlQuelleBasis*>(container->Children().at(3));
    ASSERT_NE(wheel, nullptr);
    SDrehzahlExportSettings exported;
    exported.enabled = true;
    exported.signal = 22;
    exported.scaling = 1.0f;
    wheel->ExportSettings().Set(exported);
    wheel->ExportSettings().MarkNew();
    auto const raw = static_cast<uint32_t>(MarshalingYard::ID<CTypedSignal<uint32_t>>::id());
    auto const pulses = static_cast<uint32_t>(MarshalingYard::ID<CDzPulsListe>::id());
    for (unsigned block = 0; block < 3; ++block) {
        CSignalieee32 const floats = PulseChannels(block);
        CTypedSignal<uint32_t> cells(floats.description());
        cells.reshape_array();
        std::memcpy(cells.begin(), floats.begin(), floats.samples() * sizeof(float));
        cells.set_id(300);
        CTrain train;
        train.couple(cells);
        tree.Source().Send(train);
    }
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 3u);
    for (auto const& received : trains) {
        ASSERT_FALSE(received.ids.empty());
        EXPECT_EQ(received.ids.front(), raw) << "the raw block leaves as it came";
        EXPECT_EQ(std::count(received.ids.begin(), received.ids.end(), pulses), 1);
    }
    // What the speed source exported went on in the raw block: its speed in rpm, the channel
    // marked as coded speed.
    ASSERT_TRUE(trains[2].raw.has_value());
    CTypedSignal<uint32_t> const& out = *trains[2].raw;
    EXPECT_EQ(out.description().Y(2).flags(), 2);
    float last = 0.0f;
    std::memcpy(&last, out.begin() + 3 * (kContainerBlock - 1) + 2, sizeof last);
    EXPECT_NEAR(last, 1260.0f, 30.0f);
    // Block 2 of the run-up: 21 revolutions per second (1260 rpm) on the 60-pulse wheel of signal 20.
    CDzPulsListe const& list = container->Table().Lists().at(20).list;
    EXPECT_GT(list.entries().size(), 50u);
    EXPECT_NEAR(container->Table().Records()[3].value, 1260.0f, 12.0f);
}

TEST(RealTimeFactor, TenTrainsOfATenthOfASecond) {
    auto const fast = varnock::ComputeRealTimeFactor(10, 0.1f, 400);
    ASSERT_TRUE(fast.has_value());
    EXPECT_FLOAT_EQ(fast->factor, 2.5f);
    EXPECT_TRUE(fast->warning.IsEmpty());
    auto const slow = varnock::ComputeRealTimeFactor(10, 0.1f, 600);
    ASSERT_TRUE(slow.has_value());
    EXPECT_NEAR(slow->factor, 1.6667f, 1e-3f);
    EXPECT_EQ(slow->warning, L"CFueGroeContainer::ping(): Real-time factor low: 1.7\n");
    EXPECT_FALSE(varnock::ComputeRealTimeFactor(10, 0.1f, 0).has_value());
}

}  // namespace
}  // namespace varnocktest
