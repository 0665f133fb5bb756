// Slow sampling, with the test plug-ins loaded through the plug-in loader: the byte iterator's positions as a table, the registry of sources, the column
// layout of the slow-source container (against a numpy reshape of a test source's byte ramp),
// the widened description, the pass-through without an active source, and the bound of the bytes
// a plug-in can write.

#include "TessilTestSupport.h"
#include "RampPlugins.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/slow-sampling/SlowSink.h"
#include "speed-and-resampling/slow-sampling/SlowSource.h"

#include "Sibrant/Signal.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "platform/testing/TempFolder.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <utility>

namespace varnocktest {
namespace {

// A raw block of `std` channels at 1 kHz, cell (k, j) = 1000 k + j; with `firstKind` 7 the first
// channel is taken into the raw area.
CTypedSignal<uint32_t> RawBlock(unsigned length, unsigned std, unsigned id, int firstKind = 2) {
    CDescription d;
    d.XDims(1);
    d.YDims(std);
    d.X(0).size(static_cast<int>(length));
    d.X(0).delta(0.001f);
    for (unsigned j = 0; j < std; ++j) {
        d.Y(j).AppSigId(50 + static_cast<int>(j));
        d.Y(j).kind(j == 0 ? firstKind : 2);
    }
    CTypedSignal<uint32_t> s(d);
    s.reshape_array();
    for (unsigned k = 0; k < length; ++k)
        for (unsigned j = 0; j < std; ++j)
            s.begin()[k * std + j] = 1000 * k + j;
    s.set_id(id);
    return s;
}

class SlowSamplingTest : public ResampTest {
protected:
    ~SlowSamplingTest() override { tree.Destroy(); }
    void Build(bool withPlugin = true) {
        ASSERT_TRUE(plugins.Loaded());
        auto lines = tessiltest::ChannelTree(L"CSlowSourceContainer", L"Slow");
        if (withPlugin)
            lines.push_back({L"Slow.Modules", L"CRampSourcePlugin Ramp Ramp"});
        tree.Build(lines);
        container = dynamic_cast<CSlowSourceContainer*>(tree.Find(L"Slow"));
        ASSERT_NE(container, nullptr);
    }
    // The tree of the slow-source container, the control-value container with the slow sink,
    // and the ramp's four control values known to the tables.
    void BuildSinkTree() {
        RampSettings(6000, 2);
        ASSERT_TRUE(plugins.Loaded());
        for (int id : {60, 61, 70, 71}) {
            QVAppSignalProperty value;
            value.SensorType = 8;
            params.AppSignalProperty().insert({QIdx1(id), value});
        }
        tree.Build(SlowTreeLines());
        values = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
        ASSERT_NE(values, nullptr);
        sink = values->SlowSink();
    }
    RampPlugins plugins;
    tessiltest::Tree tree;
    CSlowSourceContainer* container = nullptr;
    CFueGroeContainer* values = nullptr;
    CSlowSink* sink = nullptr;
};

TEST_F(SlowSamplingTest, IteratorPositionsAsATable) {
    Build(false);
    CTypedSignal<uint32_t> block = RawBlock(8, 5, 1);
    container->first_light(block);
    ASSERT_EQ(container->total_channels(), 5u);
    struct Case {
        char const* what;
        int start;  // bytes moved from a fresh iterator with +=
        int steps;  // then ++ so many times
        int move;   // then += move
        int row;
        unsigned offset;
        int pos;
        bool aligned;
    } const cases[] = {
        {"ten increments", 0, 10, 0, 5, 2, 22, false},         {"from offset 3 back by 5", 3, 0, -5, -5, 6, -14, false},
        {"from offset 3 on by 13", 3, 0, 13, 10, 0, 40, true}, {"eight increments", 0, 8, 0, 5, 0, 20, true},
        {"back by one", 0, 0, -1, -5, 7, -13, false},          {"adding 0", 0, 0, 0, 0, 0, 0, true},
        {"exactly one row", 0, 0, 8, 5, 0, 20, true},
    };
    for (Case const& c : cases) {
        async_mux_iterator it(*container, 0, 2);
        it += c.start;
        for (int i = 0; i < c.steps; ++i)
            ++it;
        it += c.move;
        EXPECT_EQ(it.row(), c.row) << c.what;
        EXPECT_EQ(it.offset(), c.offset) << c.what;
        EXPECT_EQ(it.pos(), c.pos) << c.what;
        EXPECT_EQ(it.is_aligned(), c.aligned) << c.what;
        EXPECT_EQ(it.skip(), 20u);
        EXPECT_EQ(it.width(), 8u);
    }
}

TEST(SlowSourceRegistry, IdsByName) {
    auto& registry = SlowSampling::CSourceInfo::SourceInfo();
    registry.clear();
    struct Source : SlowSampling::CAsyncSource {
        using CAsyncSource::CAsyncSource;
        bool collect() override { return true; }
    };
    Source a(nullptr, CString(L"Bus A"));
    Source b(nullptr, CString(L"Bus B"));
    Source c(nullptr, CString(L"Bus C"));
    Source a2(nullptr, CString(L"Bus A"));
    EXPECT_EQ(registry.signin(a), &a);
    EXPECT_EQ(a.id(), 0);
    registry.signin(b);
    EXPECT_EQ(b.id(), 1);
    registry.release(b);
    registry.signin(c);
    EXPECT_EQ(c.id(), 1);
    registry.signin(a2);
    EXPECT_EQ(a2.id(), 0);
    EXPECT_EQ(registry.sources().at(0), &a2);
    registry.release(b);  // not signed in: nothing
    EXPECT_EQ(registry.sources().size(), 2u);
    registry.release(a2);
    registry.release(c);
    EXPECT_TRUE(registry.sources().empty());
    SlowSampling::CSignal value;
    value.name = L"Engine speed";
    value.show = false;
    value.item = 3;
    SlowSampling::CSignal back;
    ASSERT_TRUE(back.FromText(value.ToText()));
    EXPECT_EQ(back.name, L"Engine speed");
    EXPECT_FALSE(back.show);
    EXPECT_TRUE(back.deliver);
    EXPECT_EQ(back.item, 3);
    EXPECT_FALSE(back.FromText(L"\"x\" 1"));
}

TEST_F(SlowSamplingTest, ByteRampLandsInTheColumnsOfANumpyReshape) {
    // 2 channels x 6000 B/s x 1 ms: 12 bytes per row need 3 cells, but the single-precision
    // product lifts the ceiling to 4.
    RampSettings(6000, 2);
    Build();
    CTypedSignal<uint32_t> block = RawBlock(64, 3, 10);
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
    EXPECT_EQ(container->raw_channels(), 4u);
    EXPECT_EQ(container->total_channels(), 7u);
    EXPECT_TRUE(container->has_sources());
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    ASSERT_TRUE(trains[0].raw.has_value());
    CTypedSignal<uint32_t> const& out = *trains[0].raw;
    ASSERT_EQ(out.description().YDims(), 7u);
    EXPECT_EQ(out.description().Y(0).kind(), 8);
    EXPECT_EQ(out.description().Y(0).flags(), 8);
    EXPECT_EQ(out.description().Y(0).AppSigId(), -1);
    EXPECT_EQ(out.description().Y(4).AppSigId(), 50);
    EXPECT_NE(out.id(), block.id());
    std::vector<float> in(block.samples());
    std::memcpy(in.data(), block.begin(), in.size() * 4);
    std::vector<float> const expected =
        tessiltest::RunReference("../../speed-and-resampling/testdata/slow_columns_reference.py", in,
                                 {"64", "7", "0", "4", std::to_string(4 * 4 * 64)});
    ASSERT_EQ(expected.size(), out.samples());
    EXPECT_EQ(std::memcmp(expected.data(), out.begin(), expected.size() * 4), 0);
}

TEST_F(SlowSamplingTest, AFirstChannelOfKindSevenJoinsTheRawArea) {
    RampSettings(4096, 1);
    Build();
    // 1 x 4096 B/s x 1 ms: ceil(4.096 / 4) = 2 columns... with the kind-7 channel standing in the
    // first of them.
    CTypedSignal<uint32_t> block = RawBlock(16, 4, 11, CSlowSourceContainer::kKindRawFirst);
    container->first_light(block);
    EXPECT_EQ(container->std_channels(), 3u);
    EXPECT_EQ(container->raw_channels(), 2u);
    EXPECT_EQ(container->total_channels(), 5u);
    CDescription const& d = container->output().description();
    ASSERT_EQ(d.YDims(), 5u);
    EXPECT_EQ(d.Y(2).AppSigId(), 51);
    EXPECT_EQ(d.Y(4).AppSigId(), 53);
}

// A first channel of kind 7 with no raw columns of the plug-ins (a byte rate of 0, or more
// columns than a signal carries): the raw area is that channel alone, the block keeps its
// columns and its values. The parameter: the byte rate and the warnings expected.
class SlowSamplingKindSevenTest : public SlowSamplingTest,
                                  public ::testing::WithParamInterface<std::pair<unsigned, size_t>> {};

TEST_P(SlowSamplingKindSevenTest, WithoutRawColumnsTheFirstChannelKeepsItsPlace) {
    RampSettings(GetParam().first, 1);
    Build();
    CTypedSignal<uint32_t> block = RawBlock(16, 4, 14, CSlowSourceContainer::kKindRawFirst);
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
    EXPECT_EQ(container->std_channels(), 3u);
    EXPECT_EQ(container->raw_channels(), 1u);
    EXPECT_EQ(container->total_channels(), 4u);
    EXPECT_EQ(reports.Containing(L"more than the stream can carry").size(), GetParam().second);
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    ASSERT_TRUE(trains[0].raw.has_value());
    CTypedSignal<uint32_t> const& out = *trains[0].raw;
    ASSERT_EQ(out.description().YDims(), 4u);
    EXPECT_EQ(out.description().Y(0).AppSigId(), -1);
    for (unsigned j = 1; j < 4; ++j)
        EXPECT_EQ(out.description().Y(j).AppSigId(), 50 + static_cast<int>(j));
    ASSERT_EQ(out.samples(), block.samples());
    EXPECT_EQ(std::memcmp(out.begin(), block.begin(), block.samples() * 4), 0);
}

INSTANTIATE_TEST_SUITE_P(ByteRateZeroAndTheColumnCut, SlowSamplingKindSevenTest,
                         ::testing::Values(std::pair<unsigned, size_t>{0, 0}, std::pair<unsigned, size_t>{200000, 1}));

// The read-only form walks the same bytes and writes nothing.
TEST_F(SlowSamplingTest, AReadOnlyIteratorReadsTheBytesOfTheGroup) {
    RampSettings(6000, 2);
    Build();
    CTypedSignal<uint32_t> block = RawBlock(8, 2, 1);
    container->first_light(block);
    unsigned const width = container->raw_channels();
    ASSERT_GE(width, 1u);
    int const bytes = static_cast<int>(3 * 4 * width);
    async_mux_iterator writer(*container, 0, width);
    for (int b = 0; b < bytes; ++b, ++writer)
        *writer = static_cast<unsigned char>(b + 1);
    CSlowSourceContainer const& frozen = *container;
    async_mux_iterator reader(frozen, 0, width);
    std::vector<int> read;
    for (int i = 0; i < bytes; ++i, ++reader)
        read.push_back(*std::as_const(reader));
    std::vector<int> expected(static_cast<size_t>(bytes));
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(reader.row(), static_cast<int>(3 * container->total_channels()));
    async_mux_iterator other(frozen, 0, width);
    EXPECT_EQ(*other, 1) << "read through the writable form of the operator";
    *other = 99;
    EXPECT_EQ(*async_mux_iterator(frozen, 0, width), 1) << "the write went nowhere";
}

TEST_F(SlowSamplingTest, WritesBeyondTheColumnsGoNowhere) {
    // Twice the bytes of its columns.
    RampSettings(1000, 1, 2 * 4 * 16);
    Build();
    CTypedSignal<uint32_t> block = RawBlock(16, 2, 12);
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
    EXPECT_EQ(container->raw_channels(), 1u);
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    CTypedSignal<uint32_t> const& out = *trains[0].raw;
    // The incoming channels are intact.
    for (unsigned k = 0; k < 16; ++k)
        for (unsigned j = 0; j < 2; ++j)
            EXPECT_EQ(out.begin()[k * 3 + 1 + j], 1000 * k + j);
}

// Plug-ins come only through the configured list: a plug-in library the list does not name is
// not loaded, its classes are unknown and the container has no source.
TEST(SlowSamplingPlugins, OnlyTheListedLibrariesLoad) {
    {
        RampPlugins unlisted(false);
        EXPECT_EQ(CModuleRegister().SearchModule(L"CRampSourcePlugin"), nullptr);
    }
    {
        RampPlugins listed;
        ASSERT_TRUE(listed.Loaded());
        EXPECT_NE(CModuleRegister().SearchModule(L"CRampSourcePlugin"), nullptr);
        EXPECT_NE(CModuleRegister().SearchModule(L"CRampSinkPlugin"), nullptr);
    }
    EXPECT_EQ(CModuleRegister().SearchModule(L"CRampSourcePlugin"), nullptr) << "unloaded with its library";
}

// A second container in one process is refused; when it goes, the first keeps the registry and
// its sources go on.
TEST_F(SlowSamplingTest, ARefusedSecondContainerLeavesTheFirstItsSources) {
    RampSettings(6000, 2);
    Build();
    auto const& registry = SlowSampling::CSourceInfo::SourceInfo();
    size_t const signedIn = registry.sources().size();
    ASSERT_GT(signedIn, 0u);
    {
        CSlowSourceContainer second;
        second.Create(CString(L"Second"), nullptr);
        EXPECT_EQ(registry.src_module(), container);
    }
    EXPECT_EQ(registry.src_module(), container);
    EXPECT_EQ(registry.sources().size(), signedIn);
    CTypedSignal<uint32_t> block = RawBlock(64, 3, 10);
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
    EXPECT_TRUE(container->has_sources());
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    ASSERT_TRUE(trains[0].raw.has_value());
    EXPECT_EQ(trains[0].raw->description().YDims(), 7u);
}

TEST_F(SlowSamplingTest, WithoutAnActiveSourceTrainsPassUnchanged) {
    Build(false);
    CTypedSignal<uint32_t> block = RawBlock(16, 2, 13);
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
    EXPECT_FALSE(container->has_sources());
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    ASSERT_TRUE(trains[0].raw.has_value());
    EXPECT_EQ(trains[0].raw->id(), 13u);
    EXPECT_EQ(trains[0].raw->description().YDims(), 2u);
}

// The parameter: a replay is announced while the container widens the stream itself (its
// sources were started before): the sink takes the container's layout as it stands and
// decodes the same.
class SlowSinkTest : public SlowSamplingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SlowSinkTest, TheSinkCutsTheSourcesOutAndDecodesThem) {
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, GetParam(), 0);
    BuildSinkTree();
    ASSERT_NE(sink, nullptr);
    ASSERT_EQ(sink->clients().size(), 2u);
    EXPECT_EQ(sink->clients()[0].name, L"Ramp0");
    EXPECT_EQ(sink->clients()[1].name, L"Ramp1");
    EXPECT_EQ(sink->delivered_count(), 4u);
    EXPECT_EQ(sink->signal_id(1), 70);
    EXPECT_EQ(sink->signal_id(2), 61);
    EXPECT_EQ(sink->signal_id(4), -1);
    CTypedSignal<uint32_t> block = RawBlock(64, 3, 20);
    CTrain train;
    train.couple(block);
    tree.Source().Send(train);
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), 1u);
    EXPECT_EQ(sink->clients()[0].mask, 0xFu);
    auto const hop = static_cast<uint32_t>(MarshalingYard::ID<CFueGroeHopListe>::id());
    EXPECT_EQ(std::count(trains[0].ids.begin(), trains[0].ids.end(), hop), 4);
    // The sink's values follow the (no) children in the table. Both sources share the plug-in's
    // four columns, so both decode the whole ramp: every byte given follows it.
    auto const& records = values->Table().Records();
    ASSERT_GE(records.size(), 4u);
    int const signals[] = {60, 70, 61, 71};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].signal, signals[i]) << i;
        EXPECT_FLOAT_EQ(records[i].value, 4.0f * 4.0f * 64.0f) << i;
    }
    auto* slow = dynamic_cast<CSlowSourceContainer*>(tree.Find(L"Slow"));
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->total_channels(), 7u) << "the layout of the incoming stream";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAReplayAnnounced, SlowSinkTest, ::testing::Bool());

// A stored signal line that is not a name and three numbers is left out with one message naming
// its key; the lines that read stay, and the next save writes the list as read.
TEST_F(SlowSamplingTest, UnreadableSignalLinesOfASourceAreNamedOnce) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    for (int id = 0; id < 3; ++id) {
        CString key;
        key.Format(L"RampSink_%d-Sources", id);
        sea->AddListLine(key, L"\"Bytes\" 0 1 -1");
        sea->AddListLine(key, L"\"Total\" x 1");
        sea->AddListLine(key, L"\"Spare\" 1");
    }
    BuildSinkTree();
    ASSERT_NE(sink, nullptr);
    ASSERT_EQ(sink->clients().size(), 2u);
    for (SlowSampling::CClient const& client : sink->clients()) {
        CString key;
        key.Format(L"RampSink_%d-Sources", client.id);
        EXPECT_EQ(reports.Containing((key + L": 2 line(s) without a name").GetString()).size(), 1u) << client.id;
        ASSERT_NE(client.signals, nullptr);
        ASSERT_EQ(client.signals->size(), 2u) << "the read line and the plug-in's own";
        EXPECT_EQ((*client.signals)[0].name, L"Bytes");
        EXPECT_FALSE((*client.signals)[0].show);
    }
}

// Blocks that change their length or their channels under the same id: the container lays the
// widened block out again and the sink shapes its clients' streams again; every block decodes
// whole.
TEST_F(SlowSamplingTest, AShapeChangedUnderTheSameIdIsLaidOutAgain) {
    BuildSinkTree();
    ASSERT_NE(sink, nullptr);
    auto* slow = dynamic_cast<CSlowSourceContainer*>(tree.Find(L"Slow"));
    ASSERT_NE(slow, nullptr);
    struct Step {
        unsigned length;
        unsigned channels;
    } const steps[] = {{64, 3}, {256, 3}, {256, 5}, {32, 2}};
    for (Step const& step : steps) {
        SCOPED_TRACE(step.length);
        CTypedSignal<uint32_t> block = RawBlock(step.length, step.channels, 30);
        CTrain train;
        train.couple(block);
        tree.Source().Send(train);
        EXPECT_EQ(slow->length(), step.length);
        EXPECT_EQ(slow->total_channels(), step.channels + 4);
        auto const& records = values->Table().Records();
        ASSERT_GE(records.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(records[i].value, 4.0f * 4.0f * static_cast<float>(step.length)) << i;
    }
    // A widened stream that reaches the sink as it came (as during a replay): its blocks keep
    // their id while their length changes.
    for (unsigned const length : {64u, 256u, 16u}) {
        SCOPED_TRACE(length);
        CTypedSignal<uint32_t> block = RawBlock(length, 7, 31);
        CTrain train;
        ASSERT_TRUE(sink->work(block, train));
        ASSERT_EQ(sink->clients().size(), 2u);
        for (SlowSampling::CClient const& client : sink->clients())
            EXPECT_EQ(client.stream.samples(), 4u * length) << "the source's four columns";
    }
}

// The sink's settings applied, and the sources started and stopped, on the main thread while
// the blocks run on another: the results and the plug-in's lists are rebuilt only between
// blocks, and every block decodes whole (under ThreadSanitizer: without a race).
TEST_F(SlowSamplingTest, SettingsAndStartsOnTheMainThreadWhileBlocksRun) {
    BuildSinkTree();
    ASSERT_NE(sink, nullptr);
    CCommandDispatcher* dispatcher = tree.Manager().CommandDispatcher();
    std::atomic<bool> done{false};
    unsigned constexpr kBlocks = 300;
    std::thread blocks([&] {
        for (unsigned b = 0; b < kBlocks; ++b) {
            // Every other block starts a stream: the layouts are made while the commands come.
            CTypedSignal<uint32_t> block = RawBlock(64, 3, 100 + b / 2);
            CTrain train;
            train.couple(block);
            tree.Source().Send(train);
        }
        done = true;
    });
    while (!done) {
        sink->apply_settings();
        dispatcher->ProcessCommand(mcStartAudioSources, 0, nullptr, L"");
        dispatcher->ProcessCommand(mcStopAudioSources, 0, nullptr, L"");
    }
    blocks.join();
    auto const trains = tree.Sink().Trains();
    ASSERT_EQ(trains.size(), kBlocks);
    auto const hop = static_cast<uint32_t>(MarshalingYard::ID<CFueGroeHopListe>::id());
    for (size_t t = 0; t < trains.size(); ++t)
        EXPECT_EQ(std::count(trains[t].ids.begin(), trains[t].ids.end(), hop), 4) << "block " << t;
    auto const& records = values->Table().Records();
    ASSERT_GE(records.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(records[i].value, 4.0f * 4.0f * 64.0f) << i;
}

}  // namespace
}  // namespace varnocktest
