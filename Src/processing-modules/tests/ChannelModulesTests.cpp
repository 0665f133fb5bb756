// The channel modules in module trees on the main thread: one harness sends trains in and
// collects the trains that come out, with a table of cases per module; settings lines, the
// dialogs' apply rules and bad input.

#include "TessilTestSupport.h"

#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/BlockZerteilerModul.h"
#include "processing-modules/ChannelAverage.h"
#include "processing-modules/ChannelDifference.h"
#include "processing-modules/Geyser.h"
#include "processing-modules/Logarithm.h"
#include "processing-modules/RectifyMuxChannels.h"
#include "processing-modules/MuxDentist.h"
#include "processing-modules/MuxMittelungsModul.h"
#include "processing-modules/PeakCog.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace channelmodules_test {

using namespace tessiltest;

std::vector<float> Noise(size_t count, unsigned seed, float offset = 0.0f) {
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(offset, 1.0f);
    std::vector<float> samples(count);
    for (float& sample : samples)
        sample = noise(random);
    return samples;
}

CSignalieee32 SignalOf(std::vector<float> const& samples, int sensor) {
    CSignalieee32 signal =
        MakeSignal(samples, static_cast<unsigned>(samples.size()), 1.0f / 48000.0f, CMeasuringUnit::muSecond);
    signal.clavis().Sensor(sensor);
    return signal;
}

std::wstring SeaLine(wchar_t const* key) {
    CString line;
    CSeaBase::ApplicationSea()->GetLine(key, line);
    return line.GetString();
}

// Records the message boxes shown while it lives and answers them with OK.
using MessageBoxes = MessageBoxRecorder;

class ChannelModules : public ::testing::Test {
protected:
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    template <class T>
    T& Module(wchar_t const* name) {
        return *dynamic_cast<T*>(tree.Find(name));
    }

    // Sends each signal in a train with a resampling wagon; returns what the sink received.
    std::vector<ReceivedTrain> Run(std::vector<CSignalieee32>& signals, wchar_t const* sink = L"Sink") {
        tree.Sink(sink).Clear();
        for (CSignalieee32& signal : signals) {
            CResampInfo resampling;
            tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        }
        return tree.Sink(sink).Trains();
    }

    seatest::ReportRecorder reports;
    Tree tree;
};

// ---- channel difference ----

TEST_F(ChannelModules, ChannelDifferencePairsSourcesAndSendsTheirDifference) {
    // Inputs by sensor (7 source 1, 8 source 2, 11 neither); expected outputs in order: the
    // sensor of the signal that leaves (0 none, the other wagons only; 9 the difference) and, for
    // the difference, which inputs it subtracts.
    struct Out {
        int sensor;
        int minuend = -1, subtrahend = -1;
    };
    struct Case {
        char const* name;
        bool relay;
        std::vector<int> inputs;
        std::vector<Out> outputs;
    } const cases[] = {
        {"a pair", false, {7, 8}, {{0}, {9, 0, 1}}},
        {"second source 1 overwrites the first", false, {7, 7, 8}, {{0}, {0}, {9, 1, 2}}},
        {"source 2 first", false, {8, 7}, {{0}, {9, 1, 0}}},
        {"a used pair is not fresh", false, {7, 8, 8}, {{0}, {9, 0, 1}, {0}}},
        {"fresh again after a new source 1", false, {7, 8, 8, 7}, {{0}, {9, 0, 1}, {0}, {9, 3, 2}}},
        {"relay sends every train and then the difference", true, {7, 8}, {{7}, {8}, {9, 0, 1}}},
        {"a key of neither source keeps its other wagons", false, {11}, {{0}}},
        {"relayed key of neither source", true, {11, 7}, {{11}, {7}}},
    };
    for (Case const& c : cases) {
        CSeaBase::ApplicationSea()->SetLine(L"Diff-Settings", c.relay ? L"1 1" : L"1 0");
        CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
        CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis2", L"-1 -1 -1 -1 -1 8");
        CSeaBase::ApplicationSea()->SetLine(L"Diff-OutputClavis", L"-1 42 -1 -1 -1 9");
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CChannelDifference", L"Diff"));
        std::vector<std::vector<float>> samples;
        std::vector<CSignalieee32> signals;
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            samples.push_back(Noise(64, static_cast<unsigned>(i + 1)));
            signals.push_back(SignalOf(samples.back(), c.inputs[i]));
        }
        for (CSignalieee32& signal : signals) {
            CResampInfo resampling;
            caseTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        }
        auto const got = caseTree.Sink().Trains();
        ASSERT_EQ(got.size(), c.outputs.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            Out const& want = c.outputs[i];
            EXPECT_EQ(got[i].ids.back(), MarshalingYard::ID<CResampInfo>::id()) << c.name << " other wagons travel on";
            if (want.sensor == 0) {
                EXPECT_FALSE(got[i].signal.has_value()) << c.name << " train " << i;
                continue;
            }
            ASSERT_TRUE(got[i].signal.has_value()) << c.name << " train " << i;
            CClavis const key(got[i].signal->clavis());
            EXPECT_EQ(key.Sensor(), want.sensor) << c.name << " train " << i;
            if (want.sensor != 9)
                continue;
            EXPECT_EQ(key.Instrument(), 42) << c.name;
            EXPECT_EQ(key.Channel(), 4) << c.name;
            for (size_t k = 0; k < 64; ++k)
                ASSERT_FLOAT_EQ(got[i].signal->begin()[k], samples[want.minuend][k] - samples[want.subtrahend][k])
                    << c.name << " sample " << k;
        }
    }
}

TEST_F(ChannelModules, ChannelDifferenceLogsConfigurationErrorsOncePerKey) {
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis2", L"-1 -1 4 -1 -1 -1");
    tree.Build(ChannelTree(L"CChannelDifference", L"Diff"));
    std::vector<CSignalieee32> signals = {SignalOf(Noise(8, 1), 7), SignalOf(Noise(8, 2), 7),
                                          SignalOf(Noise(8, 3), 11)};
    signals[2].clavis().Channel(5);
    Module<CChannelDifference>(L"Diff").OnPopupDialog();
    Run(signals);
    auto const lines = Module<CChannelDifference>(L"Diff").Dialog().LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::wstring(lines[1].Left(6).GetString()), L"[001] ");
    EXPECT_NE(lines[1].Find(L"passt auf beide Eingangsfilter"), -1) << "matches both, once";
    EXPECT_NE(lines[0].Find(L"passt auf keinen der Eingangsfilter"), -1);
    EXPECT_EQ(reports.Containing(L"passt auf beide").size(), 1u) << "only the double match reaches the output window";
    EXPECT_TRUE(reports.Containing(L"passt auf keinen").empty());
}

TEST_F(ChannelModules, ChannelDifferenceLogOfAClosedDialogKeepsOnlyItsLastLine) {
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis2", L"-1 -1 4 -1 -1 -1");
    tree.Build(ChannelTree(L"CChannelDifference", L"Diff"));
    std::vector<CSignalieee32> signals = {SignalOf(Noise(8, 1), 7), SignalOf(Noise(8, 3), 11)};
    signals[1].clavis().Channel(5);
    Run(signals);
    CChannelDiffDialog& dialog = Module<CChannelDifference>(L"Diff").Dialog();
    EXPECT_TRUE(dialog.LogLines().empty()) << "no window, no list";
    Module<CChannelDifference>(L"Diff").OnPopupDialog();
    auto lines = dialog.LogLines();
    ASSERT_EQ(lines.size(), 1u) << "the opened window shows the last line";
    EXPECT_EQ(std::wstring(lines[0].Left(6).GetString()), L"[002] ");
    EXPECT_NE(lines[0].Find(L"passt auf keinen der Eingangsfilter"), -1);
    dialog.OnCancel();
    Module<CChannelDifference>(L"Diff").OnPopupDialog();
    ASSERT_EQ(dialog.LogLines().size(), 1u) << "opened again";
}

TEST_F(ChannelModules, ChannelDifferenceSettingsAndDialogApply) {
    CSeaBase::ApplicationSea()->SetLine(L"Diff-Settings", L"0 1");
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
    tree.Build(ChannelTree(L"CChannelDifference", L"Diff"));
    CChannelDifference& module = Module<CChannelDifference>(L"Diff");
    CChannelDiffDialog& dialog = module.Dialog();
    EXPECT_EQ(dialog.DialogTitle(), CString(L"Diff Parameter"));
    EXPECT_FALSE(dialog.active);
    EXPECT_TRUE(dialog.relay);
    EXPECT_EQ(dialog.source1.Sensor(), 7);

    // Inactive: every train passes unchanged.
    std::vector<CSignalieee32> signals = {SignalOf(Noise(8, 1), 7)};
    auto got = Run(signals);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(CClavis(got[0].signal->clavis()).Sensor(), 7);

    MessageBoxes boxes;
    dialog.active = true;
    dialog.source2 = dialog.source1;
    EXPECT_FALSE(dialog.OnApply()) << "equal source keys";
    dialog.source2 = CClavis();
    module.OnPopupDialog();
    dialog.OnOK();
    EXPECT_TRUE(dialog.IsShown()) << "a refused OK keeps the dialog open";
    ASSERT_EQ(boxes.Texts().size(), 2u) << "an empty key is refused as well";
    EXPECT_EQ(boxes.Texts()[0], L"Parametrierungsfehler: Quell-Clavisse sind nicht disjunkt.");
    EXPECT_EQ(boxes.Types()[0], static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(SeaLine(L"Diff-InputClavis2"), L"-1 -1 -1 -1 -1 -1") << "nothing written";
    dialog.source2.Sensor(8);

    // Control → setting → sea line.
    struct Edit {
        char const* control;
        std::function<void(CChannelDiffDialog&)> edit;
        wchar_t const* key;
        wchar_t const* line;
    } const edits[] = {
        {"check box 2045", [](CChannelDiffDialog& d) { d.active = true; }, L"Diff-Settings", L"1 1"},
        {"check box 2102", [](CChannelDiffDialog& d) { d.relay = false; }, L"Diff-Settings", L"1 0"},
        {"key control 2146", [](CChannelDiffDialog& d) { d.source1.Channel(3); }, L"Diff-InputClavis1",
         L"-1 -1 3 -1 -1 7"},
        {"key control 2147", [](CChannelDiffDialog& d) { d.source2.Location(2); }, L"Diff-InputClavis2",
         L"-1 -1 -1 2 -1 8"},
        {"key control 2145", [](CChannelDiffDialog& d) { d.result.Parameter(12); }, L"Diff-OutputClavis",
         L"-1 -1 -1 -1 12 -1"},
    };
    for (Edit const& e : edits) {
        e.edit(dialog);
        ASSERT_TRUE(dialog.OnApply()) << e.control;
        EXPECT_EQ(SeaLine(e.key), e.line) << e.control;
    }
    ChannelDifferenceSettings const settings = module.Settings();
    EXPECT_EQ(settings.source1, CClavis(-1, -1, 3, -1, -1, 7));
    EXPECT_EQ(settings.result.Parameter(), 12);

    // Cancel sets the dialog's keys back to the module's.
    dialog.source1.Sensor(99);
    dialog.OnCancel();
    EXPECT_EQ(dialog.source1.Sensor(), 7);
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ChannelModules, ModuleNamesLongerThanTheKeyBufferAreRefused) {
    std::wstring const name(65, L'D');
    CSeaBase::ApplicationSea()->SetLine((name + L"-Settings").c_str(), L"0 1");
    tree.Build(ChannelTree(L"CChannelDifference", name));
    EXPECT_EQ(reports.Containing(L"longer than 64 characters").size(), 1u);
    EXPECT_TRUE(Module<CChannelDifference>(name.c_str()).Settings().active) << "the line was not read";
}

// ---- averaging ----

std::vector<float> Concatenated(std::vector<std::vector<float>> const& blocks, size_t first = 0) {
    std::vector<float> all;
    for (size_t i = first; i < blocks.size(); ++i)
        all.insert(all.end(), blocks[i].begin(), blocks[i].end());
    return all;
}

void ExpectSamples(CSignalieee32 const& signal, float const* expected, size_t count, std::string const& label) {
    ASSERT_EQ(signal.samples(), count) << label;
    for (size_t k = 0; k < count; ++k) {
        if (!std::isfinite(expected[k])) {
            // Not a number stays one; an infinite value keeps its sign.
            ASSERT_EQ(std::isnan(signal.begin()[k]), std::isnan(expected[k])) << label << " sample " << k;
            if (!std::isnan(expected[k])) {
                ASSERT_EQ(signal.begin()[k], expected[k]) << label << " sample " << k;
            }
            continue;
        }
        ASSERT_NEAR(signal.begin()[k], expected[k], 2e-5f * (1.0f + std::fabs(expected[k])))
            << label << " sample " << k;
    }
}

TEST_F(ChannelModules, AveragingFollowsNumpyWithItsSuppressAndIgnoreCounts) {
    // Per received block: on "Output" 'A' the average, '-' the train without its block; on
    // "DiffOutput" 'D' the difference, '-' the train without its block, '.' nothing.
    struct Case {
        char const* name;
        wchar_t const* line;
        int ignore;
        char const* output;
        char const* diff;
    } const cases[] = {
        {"defaults", L"10 1 0 0 10", 0, "-AAAAAAAAAAA", "----------DD"},
        {"ignore 2", L"10 1 2 0 10", 2, "---AAAAAAAAA", "..--------DD"},
        {"time constant 0", L"0 0 0 0 0", 0, "AAAAAAAAAAAA", "DDDDDDDDDDDD"},
        {"suppress 3, diff after 2", L"5 3 0 0 2", 0, "---AAAAAAAAA", "---DDDDDDDDD"},
        {"time constant 3", L"3 1 0 0 1", 0, "-AAAAAAAAAAA", "-DDDDDDDDDDD"},
    };
    constexpr size_t n = 48, count = 12;
    std::vector<std::vector<float>> blocks;
    for (size_t i = 0; i < count; ++i)
        blocks.push_back(Noise(n, static_cast<unsigned>(100 + i), 2.0f));
    for (Case const& c : cases) {
        CSeaBase::ApplicationSea()->SetLine(L"Avg-Mittelung", c.line);
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg", {L"DiffOutput"}));
        int tau = 0;
        swscanf(c.line, L"%d", &tau);
        std::vector<float> const expected =
            RunReference("channel_reference.py", Concatenated(blocks, static_cast<size_t>(c.ignore)),
                         {"average", std::to_string(tau), std::to_string(n)});
        ASSERT_EQ(expected.size(), 2 * n * (count - static_cast<size_t>(c.ignore))) << c.name;
        for (size_t i = 0; i < count; ++i) {
            CSignalieee32 signal = SignalOf(blocks[i], 7);
            CResampInfo resampling;
            caseTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        }
        auto const out = caseTree.Sink().Trains();
        auto const diff = caseTree.Sink(L"Sink1").Trains();
        ASSERT_EQ(out.size(), count) << c.name << ": every train leaves on Output once";
        size_t d = 0;
        for (size_t i = 0; i < count; ++i) {
            std::string const label = std::string(c.name) + " block " + std::to_string(i);
            size_t const used = i - static_cast<size_t>(c.ignore);
            EXPECT_EQ(out[i].signal.has_value(), c.output[i] == 'A') << label;
            if (c.output[i] == 'A')
                ExpectSamples(*out[i].signal, &expected[2 * n * used], n, label + " average");
            if (c.diff[i] == '.')
                continue;
            ASSERT_LT(d, diff.size()) << label;
            EXPECT_EQ(diff[d].signal.has_value(), c.diff[i] == 'D') << label;
            if (c.diff[i] == 'D')
                ExpectSamples(*diff[d].signal, &expected[2 * n * used + n], n, label + " difference");
            ++d;
        }
        EXPECT_EQ(d, diff.size()) << c.name;
    }
}

TEST_F(ChannelModules, AveragingFirstFactorAndRestarts) {
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg"));
    std::vector<CSignalieee32> signals = {SignalOf(std::vector<float>(4, 1.0f), 7),
                                          SignalOf(std::vector<float>(4, 3.0f), 7)};
    auto got = Run(signals);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[1].signal.has_value());
    float const f = 0.4750208f;  // the weight of the first block at the second, time constant 10
    EXPECT_NEAR(got[1].signal->begin()[0], f * 1.0f + (1.0f - f) * 3.0f, 1e-5f);

    // A new result id starts that source again from 1: its first block is held back.
    std::vector<CSignalieee32> next = {SignalOf(std::vector<float>(4, 5.0f), 7)};
    next[0].set_id(2000);
    got = Run(next);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].signal.has_value());
    EXPECT_EQ(Module<CMuxMittelungsModul>(L"Avg").Dialog().SourceLines().size(), 1u);
    EXPECT_EQ(std::wstring(Module<CMuxMittelungsModul>(L"Avg").Dialog().SourceLines()[0].Left(4).GetString()), L"0001");

    // Trains without a block pass unchanged.
    CResampInfo resampling;
    tree.Sink().Clear();
    tree.Source().Send(MakeTrain({nullptr, &resampling, nullptr}));
    EXPECT_EQ(tree.Sink().Count(), 1u);
}

TEST_F(ChannelModules, AveragingOfSyncChannelsOnly) {
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
    CQtParamInstance params(nullptr);
    ASSERT_TRUE(params.ReadTablesFromCandidateLake());
    CSeaBase::ApplicationSea()->SetLine(L"Avg-Mittelung", L"10 0 0 1 10");
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg", {L"DiffOutput"}));
    // Channel 1 is a sync channel, channel 2 is not; both of instrument 2600.
    std::vector<CSignalieee32> signals;
    for (int channel : {1, 2, 1, 2}) {
        signals.push_back(SignalOf(std::vector<float>(4, static_cast<float>(channel)), 7));
        signals.back().clavis().Channel(channel);
        signals.back().clavis().Instrument(2600);
    }
    signals[2].begin()[0] = 3.0f;
    signals[3].begin()[0] = 4.0f;
    CMuxMittelungsModul& module = Module<CMuxMittelungsModul>(L"Avg");
    // A measurement start restarts the sources and expects every source to be of instrument 2600.
    States states;
    CThreadSynch::Key insert = states.Command(L"InsertCandidate");
    tree.Source().Send(MakeTrain({nullptr, nullptr, &insert}));
    CThreadSynch::Key start = states.Command(L"StartAcousticMeasurement");
    tree.Source().Send(MakeTrain({nullptr, nullptr, &start}));
    EXPECT_EQ(tree.Sink(L"Sink1").Count(), 2u) << "trains without a block pass on both outputs";
    tree.Sink(L"Sink1").Clear();
    auto const got = Run(signals);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(module.AllInstrument2600());
    EXPECT_FLOAT_EQ(got[3].signal->begin()[0], 4.0f) << "channel 2 passes unaveraged";
    EXPECT_LT(got[2].signal->begin()[0], 3.0f) << "channel 1 is averaged";
    auto const diff = tree.Sink(L"Sink1").Trains();
    ASSERT_EQ(diff.size(), 4u);
    EXPECT_FLOAT_EQ(diff[3].signal->begin()[0], 4.0f) << "and passes unchanged on DiffOutput";
    CQtParamInstance::ShowIdsInDialogs(false);
    auto const lines = module.Dialog().SourceLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].Right(3), CString(L"  \u00b6")) << "the sync channel is averaged";
    EXPECT_EQ(lines[1].Right(3), CString(L"  \u00b6"));
    CQtParamInstance::ShowIdsInDialogs(true);
    auto const withIds = module.Dialog().SourceLines();
    CQtParamInstance::ShowIdsInDialogs(false);
    ASSERT_EQ(withIds.size(), 2u);
    EXPECT_NE(withIds[0].Right(3), CString(L"  \u00b6"));
    EXPECT_EQ(withIds[1].Right(3), CString(L"  \u00b6")) << withIds[1].GetString();
    params.PurgeTables();
    CParameterLake::Lake().clear();
}

TEST_F(ChannelModules, AveragingDialogAppliesAndPersistsItsSettings) {
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg", {L"DiffOutput"}));
    CMuxMittelungsModul& module = Module<CMuxMittelungsModul>(L"Avg");
    CMuxMittelungsDialog& dialog = module.Dialog();
    EXPECT_EQ(SeaLine(L"Avg-Mittelung"), L"10 1 0 0 10") << "created with the defaults";
    module.OnPopupDialog();
    EXPECT_TRUE(dialog.DiffFieldsShown());
    EXPECT_FALSE(dialog.SyncBoxShown());
    struct Edit {
        char const* control;
        std::function<void(MittelungsSettings&)> edit;
        wchar_t const* line;
    } const edits[] = {
        {"edit 2023", [](MittelungsSettings& v) { v.time_constant = 20; }, L"20 1 0 0 10"},
        {"edit 2024", [](MittelungsSettings& v) { v.suppress = 2; }, L"20 2 0 0 10"},
        {"edit 2025", [](MittelungsSettings& v) { v.ignore = 3; }, L"20 2 3 0 10"},
        {"check box 2102", [](MittelungsSettings& v) { v.sync_only = true; }, L"20 2 3 1 10"},
        {"edit 2090", [](MittelungsSettings& v) { v.diff_suppress = 4; }, L"20 2 3 1 4"},
    };
    for (Edit const& e : edits) {
        e.edit(dialog.values);
        dialog.OnApply();
        module.LookupParams(2);
        EXPECT_EQ(SeaLine(L"Avg-Mittelung"), e.line) << e.control;
    }
    EXPECT_EQ(module.Settings().diff_suppress, 4);
    dialog.values.time_constant = 99;
    dialog.OnCancel();
    module.LookupParams(2);
    EXPECT_EQ(SeaLine(L"Avg-Mittelung"), L"20 2 3 1 4") << "cancel applies nothing";
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ChannelModules, AveragingDialogOpenedAgainWhileOpenKeepsItsValues) {
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg"));
    CMuxMittelungsModul& module = Module<CMuxMittelungsModul>(L"Avg");
    module.OnPopupDialog();
    module.Dialog().values.time_constant = 25;
    module.Dialog().OnApply();
    module.OnPopupDialog();
    EXPECT_EQ(module.Dialog().values.time_constant, 25) << "before the module took them over";
    EXPECT_EQ(module.Settings().time_constant, 10);
}

// ---- block splitter ----

TEST_F(ChannelModules, BlockSplitterSegmentsEqualNumpyAcrossBlockBoundaries) {
    struct Case {
        int n, length, advance;
    } const cases[] = {{1024, 128, 32}, {256, 64, 64}, {512, 256, 128}, {480, 64, 48}, {2048, 2048, 1024}};
    for (Case const& c : cases) {
        std::string const label =
            "N " + std::to_string(c.n) + " L " + std::to_string(c.length) + " A " + std::to_string(c.advance);
        CString line;
        line.Format(L"%d %d 0 1 0 1.0 0 0", c.length, c.advance);
        CSeaBase::ApplicationSea()->SetLine(L"Split-Parameter", line);
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
        std::vector<std::vector<float>> blocks;
        for (unsigned i = 0; i < 3; ++i)
            blocks.push_back(Noise(static_cast<size_t>(c.n), 300 + i));
        for (auto const& samples : blocks) {
            CSignalieee32 signal = SignalOf(samples, 7);
            CResampInfo resampling;
            caseTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        }
        std::vector<float> const expected =
            RunReference("channel_reference.py", Concatenated(blocks),
                         {"split", std::to_string(c.n), std::to_string(c.length), std::to_string(c.advance)});
        size_t const rows = static_cast<size_t>(c.n / c.advance);
        size_t const per = rows * static_cast<size_t>(c.length);
        ASSERT_EQ(expected.size(), 3 * per) << label;
        auto const got = caseTree.Sink().Trains();
        ASSERT_EQ(got.size(), 3u) << label;
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(got[i].signal.has_value()) << label;
            CDescription const& d = got[i].signal->description();
            EXPECT_EQ(d.XDims(), 2u) << label;
            EXPECT_EQ(d.X(0).count(), c.length) << label;
            EXPECT_EQ(d.X(1).count(), static_cast<int>(rows)) << label;
            EXPECT_FLOAT_EQ(d.X(1).delta(), static_cast<float>(c.advance) / 48000.0f) << label;
            ExpectSamples(*got[i].signal, &expected[i * per], per, label + " block " + std::to_string(i));
        }
    }
    // N = 1024, L = 128, A = 32, by hand: row 0 is the previous block's last 96 samples and the
    // first 32 of this one; row 31 is samples 896 to 1023.
    CSeaBase::ApplicationSea()->SetLine(L"Split-Parameter", L"128 32 0 1 0 1.0 0 0");
    tree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
    std::vector<float> first(1024), second(1024);
    for (size_t i = 0; i < 1024; ++i) {
        first[i] = static_cast<float>(i);
        second[i] = 10000.0f + static_cast<float>(i);
    }
    std::vector<CSignalieee32> signals = {SignalOf(first, 7), SignalOf(second, 7)};
    auto const got = Run(signals);
    ASSERT_EQ(got.size(), 2u);
    float const* rows = got[1].signal->begin();
    for (size_t k = 0; k < 96; ++k)
        ASSERT_EQ(rows[k], static_cast<float>(928 + k));
    for (size_t k = 0; k < 32; ++k)
        ASSERT_EQ(rows[96 + k], 10000.0f + static_cast<float>(k));
    for (size_t k = 0; k < 128; ++k)
        ASSERT_EQ(rows[31 * 128 + k], 10000.0f + static_cast<float>(896 + k));
}

TEST_F(ChannelModules, BlockSplitterLearnsTheBlocksAndIgnoresTheFirstAfterAStart) {
    tree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
    CBlockZerteilerModul& module = Module<CBlockZerteilerModul>(L"Split");
    EXPECT_EQ(SeaLine(L"Split-Parameter"), L"128 32 0 1 0 1.000000 0 1");
    CSignalieee32 signal = SignalOf(Noise(1024, 5), 7);
    signal.description().X(0).delta(0.5f);
    CResampInfo resampling;
    resampling.ResampType(SResampInfoPOD::angular);
    resampling.RevPerBlock(4.0f);
    resampling.Ratio(2.0f);
    tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
    tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
    auto got = tree.Sink().Trains();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].signal.has_value()) << "ignore count 1: the first block stays behind";
    EXPECT_EQ(got[0].ids, (std::vector<uint32_t>{static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id())}));
    ASSERT_TRUE(got[1].signal.has_value());
    EXPECT_FLOAT_EQ(got[1].signal->description().X(0).delta(), 0.5f) << "not scaled";
    BlockZerteilerSettings learned = module.Settings();
    EXPECT_EQ(learned.block_length, 1024);
    EXPECT_EQ(learned.revolutions, 4);
    EXPECT_TRUE(learned.speed_sync);
    EXPECT_FLOAT_EQ(learned.spacing, 0.5f / 360.0f);
    EXPECT_FLOAT_EQ(module.XFactor(), 0.5f);

    // The absolute x axis scales by the resampling ratio; a shorter block lowers N.
    CBlockZerteilerDialog& dialog = module.Dialog();
    module.OnPopupDialog();
    dialog.values.absolute_x = true;
    ASSERT_TRUE(dialog.OnApply());
    CSignalieee32 shorter = SignalOf(Noise(512, 6), 7);
    shorter.description().X(0).delta(0.5f);
    tree.Sink().Clear();
    tree.Source().Send(MakeTrain({&shorter, &resampling, nullptr}));
    tree.Source().Send(MakeTrain({&shorter, &resampling, nullptr}));
    got = tree.Sink().Trains();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[1].signal.has_value());
    EXPECT_FLOAT_EQ(got[1].signal->description().X(0).delta(), 0.25f);
    EXPECT_FLOAT_EQ(got[1].signal->description().X(1).delta(), 0.25f * 32.0f);
    EXPECT_EQ(got[1].signal->description().X(1).count(), 16);
    EXPECT_EQ(module.Settings().block_length, 512);

    // Blocks shorter than the advance pass unchanged; so do trains without a block.
    CSignalieee32 tiny = SignalOf(Noise(16, 7), 8);
    tree.Sink().Clear();
    tree.Source().Send(MakeTrain({&tiny, nullptr, nullptr}));
    tree.Source().Send(MakeTrain({nullptr, &resampling, nullptr}));
    got = tree.Sink().Trains();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0].signal.has_value());
    EXPECT_EQ(got[0].signal->samples(), 16u);
    EXPECT_EQ(got[1].ids, (std::vector<uint32_t>{static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id())}));
}

TEST_F(ChannelModules, BlockSplitterRefusesSettingsLinesTheDialogCouldNotHaveWritten) {
    struct Case {
        wchar_t const* line;
        bool taken;
        int length, advance;  // the module's afterwards
    } const cases[] = {
        // 1 024-sample blocks would need 268 MB of segments.
        {L"65536 1 0 1 0 1.0 0 0", false, 128, 32},
        {L"4096 32 0 1 0 1.0 0 0", false, 128, 32},
        {L"128 4 0 1 0 1.0 0 0", false, 128, 32},
        {L"256 2048 0 1 0 1.0 0 0", false, 128, 32},
        {L"64 128 1024 1 0 1.0 0 0", false, 128, 32},
        {L"-64 -8 0 1 0 1.0 0 0", false, 128, 32},
        {L"2048 8 0 1 0 1.0 0 0", true, 2048, 8},
        {L"64 48 480 1 0 1.0 1 3", true, 64, 48},
        // The block length is the last one received: the next blocks decide what fits.
        {L"256 64 128 1 0 1.0 0 2", true, 256, 64},
    };
    for (Case const& c : cases) {
        std::string const label(c.line, c.line + std::wcslen(c.line));
        CSeaBase::ApplicationSea()->SetLine(L"Split-Parameter", c.line);
        seatest::ReportRecorder caseReports;
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
        BlockZerteilerSettings const got = dynamic_cast<CBlockZerteilerModul*>(caseTree.Find(L"Split"))->Settings();
        EXPECT_EQ(got.length, c.length) << label;
        EXPECT_EQ(got.advance, c.advance) << label;
        auto const refusals = caseReports.Containing(L"refused");
        if (c.taken) {
            EXPECT_TRUE(refusals.empty()) << label;
            continue;
        }
        BlockZerteilerSettings const defaults;
        EXPECT_EQ(got.block_length, defaults.block_length) << label << ": nothing of the line is taken";
        EXPECT_EQ(got.ignore, defaults.ignore) << label;
        ASSERT_EQ(refusals.size(), 1u) << label << ": one message";
        std::wstring const& text = refusals[0].text;
        EXPECT_NE(text.find(L"Split"), std::wstring::npos) << label;
        EXPECT_NE(text.find(L"Split-Parameter"), std::wstring::npos) << label;
        EXPECT_NE(text.find(c.line), std::wstring::npos) << label;
        // The blocks are cut as the module's own settings say.
        std::vector<CSignalieee32> signals = {SignalOf(Noise(1024, 8), 7), SignalOf(Noise(1024, 9), 7)};
        caseTree.Sink().Clear();
        for (CSignalieee32& signal : signals) {
            CResampInfo resampling;
            caseTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        }
        auto const trains = caseTree.Sink().Trains();
        ASSERT_EQ(trains.size(), 2u) << label;
        ASSERT_TRUE(trains[1].signal.has_value()) << label;
        EXPECT_EQ(trains[1].signal->description().X(0).count(), 128) << label;
        EXPECT_EQ(trains[1].signal->description().X(1).count(), 32) << label;
    }
}

TEST_F(ChannelModules, BlockSplitterDialogRefusesWhatTheBlocksCannotCarry) {
    tree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
    CBlockZerteilerModul& module = Module<CBlockZerteilerModul>(L"Split");
    CBlockZerteilerDialog& dialog = module.Dialog();
    EXPECT_EQ(dialog.DialogTitle(), CString(L"Split Parameter"));
    MessageBoxes boxes;
    module.OnPopupDialog();
    EXPECT_FALSE(dialog.OnApply()) << "nothing received yet";
    struct Case {
        int n, length, advance;
        wchar_t const* message;
    } const cases[] = {
        {512, 1024, 32, L"Segement length may not be larger than block length."},
        {1000, 128, 48, L"Advance must be an integral part of block lenght."},
        {1024, 64, 128, L"Advance may not be larger than segment length."},
        {4096, 2048, 8,
         L"Diese Kombination aus Abschnittl\u00e4nge und Vorschub verlangt  4.194 MB Pufferspeicher und kann nicht "
         L"verarbeitet werden."},
        {4096, 1024, 8,
         L"Diese Kombination aus Abschnittl\u00e4nge und Vorschub verlangt  2.097 MB Pufferspeicher und "
         L"kann nicht verarbeitet werden."},
    };
    for (Case const& c : cases) {
        dialog.values.block_length = c.n;
        dialog.values.length = c.length;
        dialog.values.advance = c.advance;
        EXPECT_FALSE(dialog.OnApply()) << c.n << " " << c.length << " " << c.advance;
        ASSERT_FALSE(boxes.Texts().empty());
        EXPECT_EQ(boxes.Texts().back(), c.message);
    }
    ASSERT_EQ(boxes.Texts().size(), 6u);
    EXPECT_EQ(boxes.Texts()[0], cases[0].message);
    EXPECT_EQ(boxes.Types()[0], static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(boxes.Types()[4], static_cast<UINT>(MB_OK));
    // 1024 x 1024 / 4 x 4 bytes is just below the limit.
    dialog.values.block_length = 1024;
    dialog.values.length = 1024;
    dialog.values.advance = 1024;
    EXPECT_TRUE(dialog.OnApply());

    // Control → setting → sea line.
    struct Edit {
        char const* control;
        std::function<void(BlockZerteilerSettings&)> edit;
        wchar_t const* line;
    } const edits[] = {
        {"combo box 2108", [](BlockZerteilerSettings& v) { v.length = 256; }, L"256 32 0 1 0 1.000000 0 1"},
        {"combo box 2109", [](BlockZerteilerSettings& v) { v.advance = 64; }, L"256 64 0 1 0 1.000000 0 1"},
        {"check box 2102", [](BlockZerteilerSettings& v) { v.absolute_x = true; }, L"256 64 0 1 0 1.000000 1 1"},
        {"edit 2090", [](BlockZerteilerSettings& v) { v.ignore = 3; }, L"256 64 0 1 0 1.000000 1 3"},
    };
    module.OnPopupDialog();
    dialog.values.block_length = 1024;  // as if a block had been received
    for (Edit const& e : edits) {
        e.edit(dialog.values);
        ASSERT_TRUE(dialog.OnApply()) << e.control;
        module.LookupParams(2);
        EXPECT_EQ(SeaLine(L"Split-Parameter"), e.line) << e.control << ": the learned values stay the module's";
    }
    EXPECT_EQ(dialog.LengthSelection(), 2);
    EXPECT_EQ(dialog.AdvanceSelection(), 4);
    dialog.values.advance = 100;
    EXPECT_EQ(dialog.AdvanceSelection(), -1);

    // The texts for fixed-rate and speed-synchronous blocks.
    dialog.values = BlockZerteilerSettings{};
    dialog.values.block_length = 1024;
    dialog.values.spacing = 1.0f / 8000.0f;
    EXPECT_EQ(dialog.BlockLengthText(), CString(L"1024 (128 ms)"));
    EXPECT_EQ(dialog.SegmentsText(), CString(L"32"));
    EXPECT_EQ(dialog.ResolutionText(), CString(L"62.50 Hz"));
    EXPECT_EQ(dialog.ComboEntry(128), CString(L"128 ( 16ms)"));
    dialog.values.speed_sync = true;
    dialog.values.revolutions = 8;
    dialog.values.spacing = 1.0f / 256.0f;
    EXPECT_EQ(dialog.BlockLengthText(), CString(L"1024"));
    EXPECT_EQ(dialog.SegmentsText(), CString(L"32 (4/") + CMeasuringUnit::UnitString(10) + L")");
    EXPECT_EQ(dialog.ComboEntry(64), CString(L" 64 ( 90\u00b0)"));
    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsShown());
}

// ---- key override ----

TEST_F(ChannelModules, KeyOverrideRewritesTheSetParts) {
    struct Case {
        char const* name;
        wchar_t const* line;
        CClavis in, out;
    } const cases[] = {
        {"nothing set", L"-1 -1 -1 -1 -1 -1", CClavis(3, 100, 1, 2, 7, 40), CClavis(3, 100, 1, 2, 7, 40)},
        {"mode and parameter", L"5 -1 -1 -1 12 -1", CClavis(3, 100, 1, 2, 7, 40), CClavis(5, 100, 1, 2, 12, 40)},
        {"every part", L"1 2 3 4 5 6", CClavis(3, 100, 1, 2, 7, 40), CClavis(1, 2, 3, 4, 5, 6)},
        {"onto unset parts", L"-1 2600 -1 -1 -1 9", CClavis(), CClavis(-1, 2600, -1, -1, -1, 9)},
    };
    for (Case const& c : cases) {
        CSeaBase::ApplicationSea()->SetLine(L"Geyser", c.line);
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CGeyser", L"Geyser"));
        std::vector<float> const samples = Noise(16, 9);
        CSignalieee32 signal = SignalOf(samples, 7);
        signal.clavis() = c.in.Base();
        CResampInfo resampling;
        caseTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        caseTree.Source().Send(MakeTrain({nullptr, &resampling, nullptr}));
        auto const got = caseTree.Sink().Trains();
        ASSERT_EQ(got.size(), 2u) << c.name;
        ASSERT_TRUE(got[0].signal.has_value()) << c.name;
        EXPECT_EQ(CClavis(got[0].signal->clavis()), c.out) << c.name;
        ExpectSamples(*got[0].signal, samples.data(), samples.size(), c.name);
        EXPECT_EQ(got[0].ids.size(), 2u) << c.name;
        EXPECT_EQ(got[1].ids, (std::vector<uint32_t>{static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id())}))
            << c.name << ": a train without a float signal passes unchanged";
    }
}

TEST_F(ChannelModules, KeyOverrideTakesTheConfirmedKeyAndWritesIt) {
    tree.Build(ChannelTree(L"CGeyser", L"Geyser"));
    CGeyser& module = Module<CGeyser>(L"Geyser");
    EXPECT_EQ(SeaLine(L"Geyser"), L"-1 -1 -1 -1 -1 -1");
    module.SetOverrideKey(CClavis(-1, -1, 8, -1, -1, -1));
    std::vector<CSignalieee32> signals = {SignalOf(Noise(4, 1), 7)};
    auto const got = Run(signals);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(CClavis(got[0].signal->clavis()).Channel(), 8);
    module.LookupParams(2);
    EXPECT_EQ(SeaLine(L"Geyser"), L"-1 -1 8 -1 -1 -1");
}

// ---- multiplexed streams ----

std::vector<float> MuxChannel(CTypedSignal<uint32_t> const& signal, unsigned channel) {
    unsigned const stride = signal.description().YDims();
    std::vector<float> values(static_cast<size_t>(signal.description().X(0).count()));
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(&values[i], signal.begin() + i * stride + channel, sizeof(float));
    return values;
}

// The parameter tables of the Dunmere fixture: application signals 7, 12 and 20.
class ParameterTables {
public:
    ParameterTables() : m_params(nullptr) {
        CParameterLake::Lake().clear();
        EXPECT_TRUE(
            CParameterLake::Lake().read(CString((TestData() + "/../../Dunmere/testdata/complete.lake").c_str())));
        EXPECT_TRUE(m_params.ReadTablesFromCandidateLake());
    }
    ~ParameterTables() {
        m_params.PurgeTables();
        CParameterLake::Lake().clear();
    }
    CQtParamInstance& Params() { return m_params; }

private:
    CQtParamInstance m_params;
};

std::vector<ReceivedTrain> RunMux(Tree& tree, std::vector<CTypedSignal<uint32_t>>& signals) {
    tree.Sink().Clear();
    for (auto& signal : signals) {
        CTrain train;
        train.couple(signal);
        CResampInfo resampling;
        train.couple(resampling);
        tree.Source().Send(train);
    }
    return tree.Sink().Trains();
}

// ---- rectifier ----

TEST_F(ChannelModules, RectifierFollowsScipyPerChannelAndPassesOthersUnchanged) {
    ParameterTables tables;
    struct Case {
        char const* name;
        wchar_t const* line;
        int peak, dc;
    } const cases[] = {
        {"absolute value", L"12 1 0 0 0 0", 0, 0},
        {"absolute value without DC", L"12 1 1 0 0 0", 0, 1},
        {"peak hold", L"12 1 0 1 0 0", 1, 0},
        {"peak hold without DC", L"12 1 1 1 0 0", 1, 1},
    };
    float const delta = 0.01f;
    double const decay = std::exp(-static_cast<double>(delta) / 0.02);
    constexpr size_t n = 64, trains = 3;
    std::vector<std::vector<float>> samples[trains];
    for (size_t t = 0; t < trains; ++t)
        for (unsigned c = 0; c < 3; ++c)
            samples[t].push_back(Noise(n, static_cast<unsigned>(40 + 3 * t + c), c == 1 ? 0.5f : 0.0f));
    std::vector<float> channel;
    for (size_t t = 0; t < trains; ++t)
        channel.insert(channel.end(), samples[t][1].begin(), samples[t][1].end());
    for (Case const& c : cases) {
        CSeaBase::ApplicationSea()->Delete(L"Rect");
        CSeaBase::ApplicationSea()->AddListLine(L"Rect", c.line);
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CRectifyMuxChannels", L"Rect"));
        std::vector<CTypedSignal<uint32_t>> signals;
        for (size_t t = 0; t < trains; ++t)
            signals.push_back(MuxOf(samples[t], {7, 12, 20}, delta));
        auto const got = RunMux(caseTree, signals);
        std::vector<float> const expected = RunReference(
            "channel_reference.py", channel,
            {"rectify", std::to_string(c.peak), std::to_string(c.dc), std::to_string(decay), std::to_string(delta)});
        ASSERT_EQ(expected.size(), n * trains) << c.name;
        ASSERT_EQ(got.size(), trains) << c.name;
        for (size_t t = 0; t < trains; ++t) {
            ASSERT_TRUE(got[t].raw.has_value()) << c.name;
            for (unsigned other : {0u, 2u})
                EXPECT_EQ(MuxChannel(*got[t].raw, other), samples[t][other]) << c.name << ": unchanged";
            std::vector<float> const out = MuxChannel(*got[t].raw, 1);
            for (size_t i = 0; i < n; ++i)
                ASSERT_NEAR(out[i], expected[t * n + i], 2e-5f) << c.name << " train " << t << " sample " << i;
        }
    }
}

TEST_F(ChannelModules, RectifierPeakHoldDecaysAcrossTrainsAndClipEntriesStayUnwritten) {
    ParameterTables tables;
    CSeaBase::ApplicationSea()->AddListLine(L"Rect", L"7 1 0 1 0 0");
    CSeaBase::ApplicationSea()->AddListLine(L"Rect", L"12 0 0 0 0.5 0");
    CSeaBase::ApplicationSea()->AddListLine(L"Rect", L"99 1 0 0 0 0");
    CSeaBase::ApplicationSea()->AddListLine(L"Rect", L"abc 1 1 1 1 1");
    tree.Build(ChannelTree(L"CRectifyMuxChannels", L"Rect"));
    CRectifyMuxChannels& module = Module<CRectifyMuxChannels>(L"Rect");
    EXPECT_EQ(module.Table().size(), 2u) << "unknown signals and letters are skipped";
    float const d = std::exp(-0.001f / 0.02f);
    std::vector<CTypedSignal<uint32_t>> signals = {MuxOf({{1.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f}}, {7, 12}, 0.001f),
                                                   MuxOf({{0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f}}, {7, 12}, 0.001f)};
    auto const got = RunMux(tree, signals);
    ASSERT_EQ(got.size(), 2u);
    std::vector<float> const first = MuxChannel(*got[0].raw, 0);
    EXPECT_FLOAT_EQ(first[0], 1.0f);
    EXPECT_FLOAT_EQ(first[1], d);
    EXPECT_FLOAT_EQ(first[2], d * d);
    EXPECT_NEAR(MuxChannel(*got[1].raw, 0)[0], d * d * d, 1e-6f) << "the held value carries over";
    EXPECT_EQ(MuxChannel(*got[0].raw, 1), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "a clip entry is not written";
}

TEST_F(ChannelModules, RectifierWithoutSettingsPassesTrainsUnchanged) {
    ParameterTables tables;
    tree.Build(ChannelTree(L"CRectifyMuxChannels", L"Rect"));
    std::vector<CTypedSignal<uint32_t>> signals = {MuxOf({{-1.0f, 2.0f}, {-3.0f, 4.0f}}, {7, 12}, 0.001f)};
    auto const got = RunMux(tree, signals);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(Module<CRectifyMuxChannels>(L"Rect").PassThrough());
    EXPECT_EQ(MuxChannel(*got[0].raw, 0), (std::vector<float>{-1.0f, 2.0f}));
    EXPECT_EQ(got[0].raw->id(), 500u) << "the input itself";
    EXPECT_EQ(Module<CRectifyMuxChannels>(L"Rect").Table().size(), 2u) << "neutral entries for the channels";
}

TEST_F(ChannelModules, RectifierDialogEditsAppliesAndPersists) {
    ParameterTables tables;
    tree.Build(ChannelTree(L"CRectifyMuxChannels", L"Rect"));
    CRectifyMuxChannels& module = Module<CRectifyMuxChannels>(L"Rect");
    std::vector<CTypedSignal<uint32_t>> signals = {MuxOf({{-1.0f, 2.0f}, {-3.0f, 4.0f}}, {7, 12}, 0.001f)};
    RunMux(tree, signals);
    CRectifyMuxChannelsDialog& dialog = module.Dialog();
    EXPECT_EQ(dialog.DialogTitle(), CString(L"Rect"));
    module.OnPopupDialog();
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(dialog.Rows()[0].name, CString(L"Time"));
    EXPECT_EQ(dialog.Rows()[0].removeDc, 2) << "third state while not rectified";
    dialog.OnCheck(0, 1);
    EXPECT_FALSE(dialog.Table().at(7).removeDc) << "DC only while rectified";
    struct Edit {
        char const* control;
        unsigned row, column;
        wchar_t const* first;
    } const edits[] = {
        {"row 0 column 0", 0, 0, L"\t7 1 0 0 0.000000 0.000000"},
        {"row 0 column 1", 0, 1, L"\t7 1 1 0 0.000000 0.000000"},
        {"row 0 column 2", 0, 2, L"\t7 1 1 1 0.000000 0.000000"},
    };
    for (Edit const& e : edits) {
        dialog.OnCheck(e.row, e.column);
        dialog.OnApply();
        CResourceList list(CSeaBase::ApplicationSea(), L"Rect");
        ASSERT_TRUE(list.GotoHead()) << e.control;
        CString line;
        list.GetCurrentLine()->GetLine(line);
        EXPECT_EQ(std::wstring(line.GetString()), e.first) << e.control;
    }
    auto const got = RunMux(tree, signals);
    EXPECT_FALSE(module.PassThrough());
    EXPECT_EQ(dialog.Rows()[0].peakHold, 1);
    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ChannelModules, RectifierDialogShowsOnlyAnalogChannels) {
    ParameterTables tables;
    tree.Build(ChannelTree(L"CRectifyMuxChannels", L"Rect"));
    CRectifyMuxChannels& module = Module<CRectifyMuxChannels>(L"Rect");
    std::vector<CTypedSignal<uint32_t>> signals = {MuxOf({{-1.0f, 2.0f}, {-3.0f, 4.0f}}, {7, 12}, 0.001f)};
    signals[0].description().Y(1).kind(3);  // coded speed words
    RunMux(tree, signals);
    EXPECT_EQ(module.Table().size(), 2u) << "both channels have an entry";
    module.OnPopupDialog();
    CRectifyMuxChannelsDialog& dialog = module.Dialog();
    ASSERT_EQ(dialog.Rows().size(), 1u) << "the coded speed channel has no row";
    EXPECT_EQ(dialog.Rows()[0].id, 7);
    dialog.OnCancel();
}

// ---- channel addition ----

TEST_F(ChannelModules, ChannelAdditionBuildsChannelsAsNumpyDoes) {
    ParameterTables tables;
    struct Case {
        char const* name;
        int construction;
        float balance;
    } const cases[] = {
        {"copy", 1, 0.0f},
        {"add", 2, 0.0f},
        {"subtract", 3, 0.0f},
        {"add, balance 1", 2, 1.0f},
        {"subtract, balance 1", 3, 1.0f},
        {"add, balance -1", 2, -1.0f},
        {"subtract, balance -1", 3, -1.0f},
        {"add, balance 0.3", 2, 0.3f},
    };
    constexpr size_t n = 40;
    std::vector<std::vector<float>> channels = {Noise(n, 61), Noise(n, 62)};
    std::vector<float> both = Concatenated(channels);
    for (Case const& c : cases) {
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CAddMuxChannels", L"Add"));
        CAddMuxChannels& module = *dynamic_cast<CAddMuxChannels*>(caseTree.Find(L"Add"));
        SConstruction entry;
        entry.source2 = 12;
        entry.destination = 20;
        entry.construction = c.construction;
        entry.balance = c.balance;
        module.SetChannelTable({{7, entry}});
        CTrain train;
        CTypedSignal<uint32_t> signal = MuxOf(channels, {7, 12}, 0.001f);
        train.couple(signal);
        caseTree.Source().Send(train);
        auto const got = caseTree.Sink().Trains();
        ASSERT_EQ(got.size(), 1u) << c.name;
        ASSERT_TRUE(got[0].raw.has_value()) << c.name;
        CDescription const& d = got[0].raw->description();
        ASSERT_EQ(d.YDims(), 3u) << c.name;
        EXPECT_EQ(d.Y(2).AppSigId(), 20) << c.name;
        EXPECT_EQ(MuxChannel(*got[0].raw, 0), channels[0]) << c.name << ": input channels pass";
        EXPECT_EQ(MuxChannel(*got[0].raw, 1), channels[1]) << c.name;
        std::vector<float> const expected = RunReference(
            "channel_reference.py", both, {"mix", std::to_string(c.construction), std::to_string(c.balance)});
        std::vector<float> const made = MuxChannel(*got[0].raw, 2);
        ASSERT_EQ(expected.size(), n) << c.name;
        for (size_t i = 0; i < n; ++i)
            ASSERT_NEAR(made[i], expected[i], 1e-5f) << c.name << " sample " << i;
    }
}

TEST_F(ChannelModules, ChannelAdditionEdgeCases) {
    ParameterTables tables;
    tree.Build(ChannelTree(L"CAddMuxChannels", L"Add"));
    CAddMuxChannels& module = Module<CAddMuxChannels>(L"Add");
    std::vector<std::vector<float>> channels = {{1.0f, 2.0f}, {10.0f, 20.0f}};
    auto send = [&](unsigned id) {
        CTypedSignal<uint32_t> signal = MuxOf(channels, {7, 12}, 0.001f, id);
        CTrain train;
        train.couple(signal);
        tree.Sink().Clear();
        tree.Source().Send(train);
        auto got = tree.Sink().Trains();
        EXPECT_EQ(got.size(), 1u);
        return got.empty() ? ReceivedTrain{} : got[0];
    };
    // An empty table: input-channel entries, the train passes unchanged.
    ReceivedTrain got = send(1);
    EXPECT_TRUE(module.PassThrough());
    EXPECT_EQ(got.raw->description().YDims(), 2u);
    EXPECT_EQ(got.raw->id(), 1u);
    AddMuxChannelTable table = module.ChannelTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.begin()->second.isInputChannel);

    // A weighted entry whose second source is not in the input is a copy; create reserves.
    SConstruction weighted;
    weighted.source2 = 21;
    weighted.destination = 20;
    weighted.construction = SConstruction::add;
    weighted.balance = 0.5f;
    SConstruction reserved;
    reserved.destination = 21;
    reserved.construction = SConstruction::create;
    table.emplace(7, weighted);
    table.emplace(12, reserved);
    module.SetChannelTable(table);
    got = send(2);
    ASSERT_EQ(got.raw->description().YDims(), 4u);
    EXPECT_EQ(MuxChannel(*got.raw, 2), channels[0]);
    EXPECT_EQ(got.raw->description().Y(3).AppSigId(), 21);
    EXPECT_EQ(MuxChannel(*got.raw, 3), (std::vector<float>{0.0f, 0.0f}));

    // The balance control: trains use the new balance at once; properties are mixed.
    weighted.source2 = 12;
    table = module.ChannelTable();
    for (auto& [first, entry] : table)
        if (entry.destination == 20)
            entry.source2 = 12;
    module.SetChannelTable(table);
    EXPECT_TRUE(module.SetBalance(20, -0.5f));
    got = send(3);
    EXPECT_FLOAT_EQ(MuxChannel(*got.raw, 2)[0], 0.5f * 1.0f + 1.5f * 10.0f);
    auto const& properties = tables.Params().AppSignalProperty();
    auto const speed = properties.find(QIdx1(20));
    ASSERT_NE(speed, properties.end());
    auto const time = properties.find(QIdx1(7));
    auto const clock = properties.find(QIdx1(12));
    EXPECT_FLOAT_EQ(speed->second.CalibrationFactor,
                    0.25f * time->second.CalibrationFactor + 0.75f * clock->second.CalibrationFactor);
    EXPECT_FALSE(module.SetBalance(99, 0.0f));
}

TEST_F(ChannelModules, ChannelAdditionHoldsAtMost32Channels) {
    ParameterTables tables;
    tree.Build(ChannelTree(L"CAddMuxChannels", L"Add"));
    CAddMuxChannels& module = Module<CAddMuxChannels>(L"Add");
    std::vector<std::vector<float>> channels;
    std::vector<int> ids;
    for (int i = 0; i < 30; ++i) {
        channels.push_back({static_cast<float>(i)});
        ids.push_back(1000 + i);
    }
    AddMuxChannelTable table;
    for (int destination : {7, 12, 20}) {
        SConstruction entry;
        entry.destination = destination;
        table.emplace(1000 + destination, entry);
    }
    module.SetChannelTable(table);
    // Sources 1007, 1012 and 1020, in key order: the last one does not fit.
    CTypedSignal<uint32_t> signal = MuxOf(channels, ids, 0.001f);
    CTrain train;
    train.couple(signal);
    tree.Source().Send(train);
    auto const got = tree.Sink().Trains();
    ASSERT_EQ(got.size(), 1u);
    CDescription const& d = got[0].raw->description();
    ASSERT_EQ(d.YDims(), 32u);
    EXPECT_EQ(d.Y(30).AppSigId(), 7);
    EXPECT_EQ(d.Y(31).AppSigId(), 12);
    EXPECT_FLOAT_EQ(MuxChannel(*got[0].raw, 31)[0], 12.0f);
    EXPECT_EQ(reports.Containing(L"Maximum number of channels exceeded. Can't add 'Speed'").size(), 1u);
}

TEST_F(ChannelModules, ChannelAdditionTableLinesAndDialogApply) {
    ParameterTables tables;
    CSeaBase::ApplicationSea()->AddListLine(L"Add", L"7 20 12 0 2 0.25");
    CSeaBase::ApplicationSea()->AddListLine(L"Add", L"7 99 -1 0 1 0");
    CSeaBase::ApplicationSea()->AddListLine(L"Add", L"abc 20");
    CSeaBase::ApplicationSea()->AddListLine(L"Add", L"12 21");
    CSeaBase::ApplicationSea()->SetLine(L"Add-Params", L"0");
    tree.Build(ChannelTree(L"CAddMuxChannels", L"Add"));
    CAddMuxChannels& module = Module<CAddMuxChannels>(L"Add");
    EXPECT_EQ(module.FilterVirtuality(), 0);
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    AddMuxChannelTable table = module.ChannelTable();
    ASSERT_EQ(table.size(), 1u) << "unknown signals and letters are dropped";
    EXPECT_EQ(table.begin()->second.construction, 2);
    EXPECT_FLOAT_EQ(table.begin()->second.balance, 0.25f);

    std::vector<CTypedSignal<uint32_t>> signals = {MuxOf({{1.0f}, {2.0f}}, {7, 12}, 0.001f)};
    RunMux(tree, signals);
    CAddMuxChannelsDialog& dialog = module.Dialog();
    module.OnPopupDialog();
    ASSERT_EQ(dialog.Table().size(), 3u);
    EXPECT_FALSE(dialog.filter_virtuality);
    // A second entry with destination 20 is refused, then one without its second source.
    ASSERT_TRUE(dialog.OnAdd(dialog.Table().begin()));
    auto added = std::find_if(dialog.Table().begin(), dialog.Table().end(),
                              [](auto const& e) { return e.second.destination == -1; });
    ASSERT_NE(added, dialog.Table().end());
    added->second.destination = 20;
    EXPECT_FALSE(dialog.OnApply());
    EXPECT_EQ(reports.Containing(L"Destination signal 'Speed' is multiply defined").size(), 1u);
    added->second.destination = 21;
    added->second.construction = SConstruction::subtract;
    EXPECT_FALSE(dialog.OnApply());
    EXPECT_EQ(reports.Containing(L"Sources of destination signal").size(), 1u);
    added->second.source2 = 12;
    added->second.balance = -0.5f;
    dialog.filter_virtuality = true;
    EXPECT_TRUE(dialog.OnApply());
    EXPECT_EQ(module.FilterVirtuality(), 1);
    std::vector<std::wstring> const lines = SeaListLines(L"Add");
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"7 20 12 0 2 0.25", L"7 7 -1 1 1 0", L"7 21 12 0 3 -0.5",
                                                L"12 12 -1 1 1 0"}));
    module.LookupParams(2);
    EXPECT_EQ(SeaLine(L"Add-Params"), L"1");
    // Input-channel entries are not deleted; the 33rd row is refused.
    dialog.OnDelete(std::find_if(dialog.Table().begin(), dialog.Table().end(),
                                 [](auto const& e) { return e.second.isInputChannel; }));
    EXPECT_EQ(dialog.Table().size(), 4u);
    dialog.OnDelete(std::find_if(dialog.Table().begin(), dialog.Table().end(),
                                 [](auto const& e) { return e.second.destination == 21; }));
    EXPECT_EQ(dialog.Table().size(), 3u);
    // Entries on a signal that is no channel of the stream have no row and do not count.
    for (int i = 0; i < 3; ++i)
        dialog.Table().emplace(99, SConstruction{});
    while (dialog.Table().size() < CAddMuxChannelsDialog::kMaxRows + 3)
        ASSERT_TRUE(dialog.OnAdd(dialog.Table().begin()));
    EXPECT_FALSE(dialog.OnAdd(dialog.Table().begin()));
    EXPECT_EQ(reports.Containing(L"Not more then 32 channels per mux stream possible").size(), 1u);
    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsShown());
}

// ---- logarithm ----

TEST_F(ChannelModules, LogarithmLevelsEqualNumpy) {
    ParameterTables tables;
    tables.Params().AppSignalProperty().find(QIdx1(7))->second.DbReference = 2e-5f;
    tables.Params().AppSignalProperty().find(QIdx1(12))->second.DbReference = 1e-6f;
    std::vector<float> samples = Noise(64, 77, 0.0f);
    for (float& sample : samples)
        sample = std::fabs(sample);
    // Normal values and one that is not a number, which the minimum of the block does not show.
    std::vector<float> normal = samples;
    for (float& sample : normal)
        sample += 0.01f;
    normal[21] = std::numeric_limits<float>::quiet_NaN();
    samples[3] = 0.0f;
    samples[9] = -2.0f;
    // Below the smallest normal float: its level. Not a number passes as one, so that no limit
    // takes it for a level.
    samples[5] = 1e-40f;
    samples[11] = -std::numeric_limits<float>::infinity();
    samples[13] = std::numeric_limits<float>::quiet_NaN();
    samples[17] = std::numeric_limits<float>::infinity();
    samples[19] = 1e30f;
    struct Case {
        char const* name;
        int sensor;
        short power;
        float reference;
        std::vector<float> const& samples;
    } const cases[] = {
        {"sound pressure in Pa", 7, 1, 2e-5f, samples},
        {"a power quantity", 12, 2, 1e-6f, samples},
        {"a field quantity of reference 1e-6", 12, 1, 1e-6f, samples},
        {"normal values and a NaN", 7, 1, 2e-5f, normal},
    };
    for (Case const& c : cases) {
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CLogarithmModule", L"Log"));
        CSignalieee32 signal = SignalOf(c.samples, c.sensor);
        signal.description().Y(0).AppSigId(c.sensor);
        signal.description().Y(0).unit().set(CMeasuringUnit::muPascal, 0, c.power, 1.0f, 0);
        CResampInfo resampling;
        caseTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        auto const got = caseTree.Sink().Trains();
        ASSERT_EQ(got.size(), 1u) << c.name;
        ASSERT_TRUE(got[0].signal.has_value()) << c.name;
        std::vector<float> const expected = RunReference("channel_reference.py", c.samples,
                                                         {"log", std::to_string(c.power), std::to_string(c.reference)});
        ExpectSamples(*got[0].signal, expected.data(), expected.size(), c.name);
        CMeasuringUnit const& unit = got[0].signal->description().Y(0).unit();
        EXPECT_TRUE(unit.is_log()) << c.name;
        EXPECT_FLOAT_EQ(unit.logref(), c.reference) << c.name;
        EXPECT_EQ(got[0].ids.size(), 2u) << c.name;
    }
    EXPECT_NEAR(20.0 * std::log10(std::ldexp(1.0, -126)), -758.6, 0.1) << "the floor";
}

TEST_F(ChannelModules, LogarithmPassesWhatItCannotConvertUnchanged) {
    ParameterTables tables;
    tables.Params().AppSignalProperty().find(QIdx1(12))->second.DbReference = 0.0f;
    tree.Build(ChannelTree(L"CLogarithmModule", L"Log"));
    struct Case {
        char const* name;
        std::function<void(CSignalieee32&)> make;
    } const cases[] = {
        {"already in dB", [](CSignalieee32& s) { s.description().Y(0).unit().set_log(true); }},
        {"no property record", [](CSignalieee32& s) { s.description().Y(0).AppSigId(999); }},
        {"reference 0", [](CSignalieee32& s) { s.description().Y(0).AppSigId(12); }},
        {"unit power 0",
         [](CSignalieee32& s) { s.description().Y(0).unit().set(CMeasuringUnit::muPascal, 0, 0, 1, 0); }},
        {"parametric", [](CSignalieee32& s) { s.description().Y(0).parametric(true); }},
    };
    States states;
    int sensor = 30;
    for (Case const& c : cases) {
        CSignalieee32 signal = SignalOf({2.0f, 3.0f}, sensor++);
        signal.description().Y(0).AppSigId(7);
        c.make(signal);
        CThreadSynch::Key key = states.Command(L"InsertCandidate");
        tree.Sink().Clear();
        tree.Source().Send(MakeTrain({&signal, nullptr, &key}));
        auto const got = tree.Sink().Trains();
        ASSERT_EQ(got.size(), 1u) << c.name << ": the train and its key travel on";
        EXPECT_TRUE(got[0].hasKey) << c.name;
        ASSERT_TRUE(got[0].signal.has_value()) << c.name;
        EXPECT_FLOAT_EQ(got[0].signal->begin()[1], 3.0f) << c.name;
    }
    EXPECT_EQ(reports.Containing(L"has the power 0").size(), 1u);
    // Without a float signal the train passes as well.
    CResampInfo resampling;
    tree.Sink().Clear();
    tree.Source().Send(MakeTrain({nullptr, &resampling, nullptr}));
    EXPECT_EQ(tree.Sink().Count(), 1u);
}

TEST_F(ChannelModules, LogarithmDialogChoosesQuantitiesAndTheTablePersists) {
    ParameterTables tables;
    CSeaBase::ApplicationSea()->AddListLine(L"Log-Params", L"-1 -1 4 5 -1 40 0");
    CSeaBase::ApplicationSea()->AddListLine(L"Log-Params", L"letters 1");
    tree.Build(ChannelTree(L"CLogarithmModule", L"Log"));
    CLogarithmModule& module = Module<CLogarithmModule>(L"Log");
    ASSERT_EQ(module.Table().size(), 1u) << "the line with letters is skipped";
    EXPECT_FALSE(module.Table().begin()->second.active);

    std::vector<CSignalieee32> signals = {SignalOf({100.0f, 10.0f}, 7)};
    auto got = Run(signals);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].signal->begin()[0], 40.0f) << "a new quantity is active, reference 1";
    CLogarithmDlg& dialog = module.Dialog();
    module.OnPopupDialog();
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(dialog.Rows()[0].check, 1) << "the quantity that was received";
    EXPECT_EQ(dialog.Rows()[0].reference, CString(L"1"));
    EXPECT_EQ(dialog.Rows()[1].check, 0) << "the quantity read from the line";
    dialog.Rows()[0].check = 2;  // the third state makes an entry inactive
    dialog.Rows()[1].check = 1;
    dialog.OnApply();
    EXPECT_TRUE(module.Dirty());
    got = Run(signals);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].signal->begin()[0], 100.0f) << "inactive: unchanged";
    module.OnSpecialFileSave();
    EXPECT_FALSE(module.Dirty());
    std::vector<std::wstring> const lines = SeaListLines(L"Log-Params");
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"-1 -1 4 5 -1 7 0", L"-1 -1 4 5 -1 40 1"}));
    dialog.OnCancel();
    EXPECT_FALSE(dialog.IsShown());
}

// ---- channel average ----

TEST_F(ChannelModules, ChannelAverageCombinesSensorsPerCycle) {
    // Inputs by sensor; outputs: the inputs whose sensors' values are combined, by index.
    struct Case {
        char const* name;
        wchar_t const* line;
        std::vector<int> sensors;
        std::vector<std::vector<int>> outputs;
        std::function<float(std::vector<float> const&)> combine;
    } const cases[] = {
        {"quadratic mean of A, B, C",
         L"1 3 1 9 33",
         {1, 2, 3, 1, 2, 3},
         {{0, 1, 2}, {3, 4, 5}},
         [](std::vector<float> const& v) {
             double sum = 0;
             for (float x : v)
                 sum += double(x) * x;
             return float(std::sqrt(sum / double(v.size())));
         }},
        {"maximum",
         L"0 0 0 -1 33",
         {1, 2, 1, 2},
         {{0, 1}, {2, 3}},
         [](std::vector<float> const& v) { return *std::max_element(v.begin(), v.end()); }},
        {"minimum",
         L"0 1 0 -1 33",
         {1, 2, 1, 2},
         {{0, 1}, {2, 3}},
         [](std::vector<float> const& v) { return *std::min_element(v.begin(), v.end()); }},
        {"sum",
         L"0 2 0 -1 33",
         {1, 2, 3, 1},
         {{0, 1, 2}},
         [](std::vector<float> const& v) { return v[0] + v[1] + v[2]; }},
        {"a single sensor emits twice at its second signal",
         L"0 3 0 -1 33",
         {1, 1},
         {{0}, {1}},
         [](std::vector<float> const& v) { return v[0]; }},
    };
    auto const infoId = static_cast<uint32_t>(MarshalingYard::ID<CResampInfo>::id());
    for (Case const& c : cases) {
        CSeaBase::ApplicationSea()->SetLine(L"Mix-Params", c.line);
        Tree caseTree;
        caseTree.Build(ChannelTree(L"CChannelAverage", L"Mix"));
        std::vector<std::vector<float>> values;
        for (size_t i = 0; i < c.sensors.size(); ++i) {
            values.push_back(Noise(8, static_cast<unsigned>(500 + i)));
            CSignalieee32 signal = SignalOf(values.back(), c.sensors[i]);
            CResampInfo resampling;
            caseTree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        }
        // A train whose signal completes no cycle is not sent on, not even without its signal.
        std::vector<ReceivedTrain> const got = caseTree.Sink().Trains();
        ASSERT_EQ(got.size(), c.outputs.size()) << c.name;
        for (size_t o = 0; o < got.size(); ++o) {
            ASSERT_TRUE(got[o].signal.has_value()) << c.name << " output " << o;
            EXPECT_NE(std::find(got[o].ids.begin(), got[o].ids.end(), infoId), got[o].ids.end())
                << c.name << ": the result travels in the train of the input that completed the cycle";
            CClavis const key(got[o].signal->clavis());
            EXPECT_EQ(key.Sensor(), 33) << c.name;
            EXPECT_EQ(key.Channel(), c.line[6] == L'9' ? 9 : 4) << c.name;
            EXPECT_EQ(got[o].signal->description().Y(0).AppSigId(), 33) << c.name;
            for (size_t k = 0; k < 8; ++k) {
                std::vector<float> inputs;
                for (int index : c.outputs[o])
                    inputs.push_back(values[static_cast<size_t>(index)][k]);
                ASSERT_NEAR(got[o].signal->begin()[k], c.combine(inputs), 1e-5f) << c.name << " output " << o;
            }
        }
    }
}

TEST_F(ChannelModules, ChannelAveragePassesAndAppliesItsDialog) {
    tree.Build(ChannelTree(L"CChannelAverage", L"Mix"));
    CChannelAverage& module = Module<CChannelAverage>(L"Mix");
    EXPECT_EQ(SeaLine(L"Mix-Params"), L"0 -1 0 -1 -1");
    std::vector<CSignalieee32> signals = {SignalOf({1.0f}, 1), SignalOf({2.0f}, 2)};
    EXPECT_EQ(Run(signals).size(), 2u) << "processing 0 passes every train";
    CChannelAverDlg& dialog = module.Dialog();
    module.OnPopupDialog();
    EXPECT_FALSE(dialog.OptionsEnabled());
    struct Edit {
        char const* control;
        std::function<void(ChannelAverageSettings&)> edit;
        wchar_t const* line;
    } const edits[] = {
        {"radio 2089", [](ChannelAverageSettings& v) { v.processing = 4; }, L"0 3 0 -1 -1"},
        {"check box 2083", [](ChannelAverageSettings& v) { v.square = 1; }, L"1 3 0 -1 -1"},
        {"check box 2084", [](ChannelAverageSettings& v) { v.root = 1; }, L"1 3 1 -1 -1"},
        {"box 2100", [](ChannelAverageSettings& v) { v.output_channel = 2; }, L"1 3 1 2 -1"},
        {"box 2101", [](ChannelAverageSettings& v) { v.output_signal = 20; }, L"1 3 1 2 20"},
    };
    for (Edit const& e : edits) {
        e.edit(dialog.values);
        dialog.OnApply();
        EXPECT_EQ(SeaLine(L"Mix-Params"), e.line) << e.control;
    }
    EXPECT_TRUE(dialog.OptionsEnabled());
    // Two channels in one signal pass unchanged whatever the processing.
    CSignalieee32 two = SignalOf({1.0f, 2.0f}, 1);
    two.description().YDims(2);
    tree.Sink().Clear();
    tree.Source().Send(MakeTrain({&two, nullptr, nullptr}));
    ASSERT_EQ(tree.Sink().Count(), 1u);
    EXPECT_TRUE(tree.Sink().Trains()[0].signal.has_value());
    dialog.OnOK();
    EXPECT_FALSE(dialog.IsShown());
}

// ---- per tooth ----

TEST_F(ChannelModules, PerToothBlocksEqualNumpy) {
    struct Case {
        char const* name;
        unsigned n, teeth;
        int method;
        unsigned length;
    } const cases[] = {
        {"neighbour, length 1, s = 10", 230, 23, 1, 1}, {"neighbour, length 3", 230, 23, 1, 3},
        {"average, n = 100, 7 teeth", 100, 7, 2, 1},    {"average, 23 teeth", 230, 23, 2, 1},
        {"average with length 0 passes", 100, 7, 2, 0}, {"no method passes", 100, 7, 0, 1},
        {"neighbour, s not whole", 200, 7, 1, 2},
    };
    for (Case const& c : cases) {
        std::vector<float> const x = Noise(c.n, 900 + c.n + c.teeth);
        std::vector<float> y(c.n, -1.0f);
        std::vector<float> tooth;
        float const s = static_cast<float>(c.n) / static_cast<float>(c.teeth);
        Dentist::ProcessBlock(x.data(), y.data(), c.n, s, c.teeth, c.method, c.length, tooth);
        std::vector<float> const expected =
            RunReference("channel_reference.py", x,
                         {"tooth", std::to_string(c.method), std::to_string(c.length), std::to_string(c.teeth)});
        ASSERT_EQ(expected.size(), c.n) << c.name;
        for (size_t k = 0; k < c.n; ++k)
            ASSERT_NEAR(y[k], expected[k], 2e-5f) << c.name << " sample " << k;
    }
    // Method 1 with length 1 and s = 10 on an impulse: (1 + h) x - h (x[k + 10] + x[k - 10]), h = 0.5,
    // the neighbours wrapping around the block's ends.
    std::vector<float> impulse(100, 0.0f);
    impulse[95] = 1.0f;
    std::vector<float> response(100, -1.0f);
    std::vector<float> tooth;
    Dentist::ProcessBlock(impulse.data(), response.data(), 100, 10.0f, 10, Dentist::neighbour, 1, tooth);
    for (size_t k = 0; k < 100; ++k) {
        float const expected = k == 95 ? 1.5f : (k == 85 || k == 5) ? -0.5f : 0.0f;
        EXPECT_FLOAT_EQ(response[k], expected) << "impulse response at " << k;
    }
    // The tooth boundaries of n = 100 and 7 teeth.
    std::vector<unsigned> bounds;
    for (unsigned t = 0; t <= 7; ++t)
        bounds.push_back(std::min(Dentist::Round(static_cast<float>(t) * (100.0f / 7.0f)), 100u));
    EXPECT_EQ(bounds, (std::vector<unsigned>{0, 14, 29, 43, 57, 71, 86, 100}));
}

TEST_F(ChannelModules, PerToothModuleTreatsTheChosenGear) {
    ParameterTables tables;
    // Mode 1, channel 1, rotor 1: gears 2 (23 teeth) and 6; quantity sensor 7 treats gear 2.
    CSeaBase::ApplicationSea()->AddListLine(L"Dentist-Params", L"44 1 1 7 2 1 2 1");
    CSeaBase::ApplicationSea()->AddListLine(L"Dentist-Params", L"44 1 1 7 1 5 2 1");
    CSeaBase::ApplicationSea()->AddListLine(L"Dentist-Params", L"44 3 3 3 1 1 6 0");
    tree.Build(ChannelTree(L"CMuxDentist", L"Dentist"));
    CMuxDentist& module = Module<CMuxDentist>(L"Dentist");
    ASSERT_EQ(module.Entries().size(), 2u) << "the first of two equal keys wins";
    auto signalFor = [](int sensor, std::vector<float> const& samples) {
        CSignalieee32 signal = SignalOf(samples, sensor);
        signal.clavis().Mode(1);
        signal.clavis().Channel(1);
        signal.clavis().Location(1);
        return signal;
    };
    std::vector<float> const x = Noise(230, 31);
    CResampInfo resampling;
    resampling.ResampType(SResampInfoPOD::angular);
    resampling.RevPerBlock(1.0f);
    CSignalieee32 treated = signalFor(7, x);
    CSignalieee32 untreated = signalFor(8, x);
    tree.Source().Send(MakeTrain({&treated, &resampling, nullptr}));
    tree.Source().Send(MakeTrain({&untreated, &resampling, nullptr}));
    tree.Source().Send(MakeTrain({&treated, nullptr, nullptr}));
    auto const got = tree.Sink().Trains();
    ASSERT_EQ(got.size(), 3u);
    std::vector<float> const expected = RunReference("channel_reference.py", x, {"tooth", "2", "1", "23"});
    ExpectSamples(*got[0].signal, expected.data(), expected.size(), "gear 2, average");
    ExpectSamples(*got[1].signal, x.data(), x.size(), "gear -1 passes unchanged");
    ExpectSamples(*got[2].signal, expected.data(), expected.size(), "the revolutions per block are kept");
    auto const entries = module.Entries();
    CMaskedClavis const key(CClavis(1, -1, 1, 1, -1, 8), CMaskedClavis::Mask(44));
    ASSERT_EQ(entries.count(key), 1u);
    EXPECT_EQ(entries.at(key).gear_orders.count(2), 1u) << "the gear choices of an untreated quantity";
    EXPECT_FLOAT_EQ(entries.at(key).gear_orders.at(2), 23.0f);

    // The dialog: neighbour with a length the gear cannot carry fails set-up and passes.
    CMuxDentistDialog& dialog = module.Dialog();
    module.OnPopupDialog();
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(dialog.Rows()[0].key, key) << "rows in reverse table order";
    EXPECT_EQ(dialog.Rows()[0].gearText, CString(L"---"));
    CQtParamInstance names(nullptr);
    struct Edit {
        char const* control;
        CString gear;
        int method;
        wchar_t const* length;
        bool processed;
    } const edits[] = {
        {"gear box and method box", names.LocationName(2), 1, L"1", true},
        {"length edit beyond the teeth", names.LocationName(2), 1, L"23", false},
        {"length edit with letters keeps 23", names.LocationName(2), 1, L"abc", false},
        {"gear box back to ---", L"---", 2, L"1", false},
    };
    for (Edit const& e : edits) {
        dialog.Rows()[0].gearText = e.gear;
        dialog.Rows()[0].method = e.method;
        dialog.Rows()[0].length = e.length;
        dialog.OnApply();
        tree.Sink().Clear();
        tree.Source().Send(MakeTrain({&untreated, &resampling, nullptr}));
        auto const out = tree.Sink().Trains();
        ASSERT_EQ(out.size(), 1u) << e.control;
        bool const same = std::equal(x.begin(), x.end(), out[0].signal->begin());
        EXPECT_EQ(!same, e.processed) << e.control;
    }
    EXPECT_EQ(module.Entries().at(key).length, 1u);
    dialog.OnOK();
    module.LookupParams(2);
    std::vector<std::wstring> const lines = SeaListLines(L"Dentist-Params");
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"\t44 1 1 7 2 1 2 1", L"\t44 1 1 8 2 1 -1 0", L"\t44 3 3 3 1 1 6 0"}))
        << "a quantity without a signal in this run keeps its line";
}

TEST_F(ChannelModules, LongModuleNamesReadAndWriteTheirSettings) {
    std::wstring const name(150, L'L');
    ParameterTables tables;
    struct Case {
        wchar_t const* cls;
        wchar_t const* suffix;
        wchar_t const* line;
        bool list;
        std::function<bool(CProcModuleBase&)> read;  // when set, checked instead of writing the line back
    } const cases[] = {
        {L"CMuxMittelungsModul", L"-Mittelung", L"20 2 3 1 4", false, nullptr},
        {L"CBlockZerteilerModul", L"-Parameter", L"64 16 0 1 0 1.000000 0 1", false, nullptr},
        {L"CChannelAverage", L"-Params", L"1 0 1 3 4", false, nullptr},
        {L"CGeyser", L"", L"-1 -1 8 -1 -1 -1", false, nullptr},
        {L"CPeakCog", L"_AbrollMarkPars", L"0 1 -20 30", false, nullptr},
        {L"CMuxDentist", L"-Params", L"44 1 1 7 2 1 2 1", true,
         [](CProcModuleBase& m) { return dynamic_cast<CMuxDentist&>(m).Entries().size() == 1; }},
        {L"CLogarithmModule", L"-Params", L"-1 -1 4 5 -1 40 0", true,
         [](CProcModuleBase& m) { return dynamic_cast<CLogarithmModule&>(m).Table().size() == 1; }},
    };
    for (Case const& c : cases) {
        std::wstring const key = name + c.suffix;
        if (c.list)
            CSeaBase::ApplicationSea()->AddListLine(key.c_str(), c.line);
        else
            CSeaBase::ApplicationSea()->SetLine(key.c_str(), c.line);
        Tree caseTree;
        caseTree.Build(ChannelTree(c.cls, name));
        CProcModuleBase& module = *dynamic_cast<CProcModuleBase*>(caseTree.Find(name.c_str()));
        if (c.read) {
            EXPECT_TRUE(c.read(module)) << c.cls << ": the list was read";
        } else {
            CSeaBase::ApplicationSea()->Delete(key.c_str());
            module.OnSpecialFileSave();
            EXPECT_EQ(SeaLine(key.c_str()), c.line) << c.cls << ": read at creation and written back";
        }
        caseTree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    EXPECT_TRUE(reports.Containing(L"longer than").empty());
}

}  // namespace channelmodules_test
