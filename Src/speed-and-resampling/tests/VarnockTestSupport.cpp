/*
 * Joins a sender and a receiver module by a wire, drives a resampling channel block by block and
 * turns each train that reaches the receiver into a plain record in `sent`. The fixture loads the
 * lake first, since the tables are read from it; Configure then gives the channel its input and
 * job, and Feed counts the records a block adds. Lake and seas are reached through static
 * accessors, so both ends of a test empty them. The free functions edit lake texts, decode files
 * and measure a bin's amplitude.
 */
#include "VarnockTestSupport.h"

#include "Sibrant/ResampInfo.h"

#include "Dunmere/Lake.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace varnocktest {

namespace {

// The first wagon with T's id and an object decides: if its cast fails the result is null and
// later wagons are not tried.
template <class T>
T* VarnockWagonObject(CTrain const& train) {
    for (CTrain::SWagon const& wagon : train)
        if (wagon.id == MarshalingYard::ID<T>::id() && wagon.object != nullptr)
            return dynamic_cast<T*>(wagon.object);
    return nullptr;
}

template <class T>
T* VarnockAddModule(CModule& parent, wchar_t const* name, wchar_t const* display) {
    auto* module = new T;
    module->SetUserIfName(display);
    module->Create(name, &parent);
    parent.AddModule(module);
    return module;
}

}  // namespace

ResampTest::ResampTest() {
    CParameterLake::Lake().clear();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a constructor.
    EXPECT_TRUE(
        CParameterLake::Lake().read(CString(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake").c_str())));
    EXPECT_TRUE(params.ReadTablesFromCandidateLake());
    CSeaBase::ApplicationSea()->PurgeDataBase();
    // The test run's blackboard (a replay announced, the serial, ...) starts empty.
    CSeaBase::MessagesSea()->PurgeDataBase();
    // No window reopens from an earlier test's preferences (a gauge left open, its position).
    CSeaBase::PreferenceSea()->PurgeDataBase();
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    CModule* sender = VarnockAddModule<CModule>(root, L"Sender", L"");
    wire = VarnockAddModule<CtOutputWire>(*sender, L"Out", L"Resampled");
    CModule* receiver = VarnockAddModule<CModule>(root, L"Receiver", L"");
    auto* input = VarnockAddModule<CtInputWire>(*receiver, L"In", L"Resampled");
    // A train without a float signal still adds a record, with the defaults of SentBlock, so Feed
    // counts it too.
    EXPECT_TRUE(input->Connect([this](CTrain const& train) {
        SentBlock block;
        if (auto const* signal = VarnockWagonObject<CSignalieee32>(train)) {
            block.samples.assign(signal->begin(), signal->begin() + signal->samples());
            block.time = signal->set_point()[0];
            block.speedId = signal->set_point().idx2id(1);
            block.speed = signal->set_point()[1];
            block.counter = signal->block_counter();
            block.xDelta = signal->description().X(0).delta();
            block.sensor = signal->clavis().Sensor();
        }
        // A train may carry several triggers, so they are gathered in train order;
        // VarnockWagonObject would stop at the first.
        for (CTrain::SWagon const& wagon : train)
            if (wagon.id == MarshalingYard::ID<CTriggerInfo>::id())
                if (auto const* trigger = dynamic_cast<CTriggerInfo const*>(wagon.object))
                    block.triggers.push_back(*trigger);
        if (auto const* info = VarnockWagonObject<CResampInfo>(train))
            block.advance = info->AdvanceSamples();
        sent.push_back(std::move(block));
    }));
}

// The members go after this body in reverse order of declaration, so `root` is destroyed before
// the `dispatcher` it is connected to.
ResampTest::~ResampTest() {
    CSeaBase::ApplicationSea()->PurgeDataBase();
    CSeaBase::MessagesSea()->PurgeDataBase();
    CSeaBase::PreferenceSea()->PurgeDataBase();
    params.PurgeTables();
    CParameterLake::Lake().clear();
}

SResampJobParams ResampTest::SyncJob(float revolutionsPerBlock, int advance) {
    SResampJobParams job;
    job.Valid = true;
    job.Mode = 3;
    job.Definition.RotorId = 5;
    job.Definition.ChannelId = 9;
    job.Definition.SensorGroupId = 1;
    job.Definition.BlockLength = 4096;
    job.Definition.Flags = 1;
    job.Definition.RevsPerBlock = revolutionsPerBlock;
    job.Definition.Advance = advance;
    // The same id that FillList puts on its lists; change both together.
    job.SpeedSourceId = 20;
    job.RotorRatio = 1.0f;
    return job;
}

CDescription ResampTest::InputDescription(unsigned length, float rate) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(length));
    // The sample interval: 51200 gives about 19.5 microseconds. A rate of zero or below gives 0,
    // not an infinite or negative interval.
    description.X(0).delta(rate > 0.0f ? 1.0f / rate : 0.0f);
    description.Y(0).AppSigId(12);
    description.Y(0).kind(2);
    return description;
}

void ResampTest::Configure(CResampChannel& channel, SResampJobParams const& job, unsigned length, float rate) {
    CDescription const description = InputDescription(length, rate);
    channel.SetInputDescription(&description, true);
    channel.SetJob(&job, true, 3);
}

void ResampTest::FillList(CDzPulsListe& list, std::vector<std::pair<unsigned, float>> const& entries, unsigned length,
                          float rate) {
    list.Reset();
    list.SetSignalId(20);
    unsigned covered = 0;
    for (auto const& [samples, value] : entries) {
        list.AddEntry(samples, value);
        covered += samples;
    }
    // The filler covers what the entries leave: entries of 1000 and 1500 samples in a block of
    // 4096 need 1596. Entries longer than the block give 0, where the unsigned difference would
    // wrap to a huge length.
    list.CompletePulsList(length > covered ? length - covered : 0u);
    list.CalcAverPulsF(rate);
}

// EmitBlock is called again until it returns true, as one input block may yield several output
// blocks or none. The limit of 100 calls keeps a channel that never finishes from hanging the
// test. The result is the growth of `sent`, so it counts what arrived at the receiver.
size_t ResampTest::Feed(CResampChannel& channel, float const* block, CDzPulsListArray* lists,
                        std::vector<CTriggerInfo> const* triggers) {
    size_t const before = sent.size();
    float const* channels[1] = {block};
    channel.PrepareOutput(triggers);
    channel.ProcessInput(channels, lists);
    for (int guard = 0; guard < 100 && !channel.EmitBlock(nullptr, lists, triggers); ++guard) {
    }
    return sent.size() - before;
}

CSignalieee32 FrameBlock(unsigned id, unsigned frames, float rate) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(frames));
    description.X(0).delta(1.0f / rate);
    CSignalieee32 signal(description);
    signal.reshape_array();
    signal.set_id(id);
    return signal;
}

// Both markers stay and the text between them is replaced, so a non-empty body should end with a
// newline to keep the closing marker on its own line. The assertions come before the replacement
// because a missing marker would put npos into the arithmetic.
void ReplaceSection(std::string& lake, std::string const& name, std::string const& body) {
    std::string const open = "<" + name + ">: {\n";
    std::string const close = "}\t; <" + name + ">";
    size_t const from = lake.find(open);
    size_t const to = lake.find(close);
    ASSERT_NE(from, std::string::npos) << name;
    ASSERT_NE(to, std::string::npos) << name;
    lake.replace(from + open.size(), to - from - open.size(), body);
}

std::string TriggerLake(std::vector<int> const& triggers, std::string const& rows) {
    std::string lake = ReadBytes(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake"));
    // ReplaceSection looks for an opening marker that ends in a bare newline, which a carriage
    // return before it would hide.
    lake.erase(std::remove(lake.begin(), lake.end(), '\r'), lake.end());
    std::ostringstream names;
    // Id 7 gives a tab, then "7 T7 0".
    for (int id : triggers)
        names << "\t" << id << " T" << id << " 0\n";
    ReplaceSection(lake, "TTrigger", names.str());
    ReplaceSection(lake, "TTriggerParam", rows);
    return lake;
}

void ReadLakeText(std::string const& lake, std::string const& path) {
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before the lake reads it.
    std::ofstream(path, std::ios::binary) << lake;
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(path.c_str())));
    CQtParamInstance params(nullptr);
    ASSERT_TRUE(params.ReadTablesFromCandidateLake());
}

std::vector<float> ReadFloats(std::string const& path) {
    std::string const bytes = ReadBytes(path);
    std::vector<float> values(bytes.size() / 4);
    for (size_t i = 0; i < values.size(); ++i) {
        // Bytes 00 00 80 3F become 0x3F800000, which is 1.0. The uint8_t casts stop bytes above
        // 127 from extending their sign, and the top byte is widened first because shifting it by
        // 24 could overflow an int.
        uint32_t const bits = static_cast<uint8_t>(bytes[4 * i]) | static_cast<uint8_t>(bytes[4 * i + 1]) << 8 |
                              static_cast<uint8_t>(bytes[4 * i + 2]) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(bytes[4 * i + 3])) << 24;
        std::memcpy(&values[i], &bits, 4);
    }
    return values;
}

// Each "-" ends a block and opens the next, so the file must end with "-": the block still open at
// the end is dropped. An empty file gives no blocks.
std::vector<std::vector<std::tuple<unsigned, float, bool>>> ReadLists(std::string const& path) {
    std::istringstream in(ReadBytes(path));
    std::vector<std::vector<std::tuple<unsigned, float, bool>>> blocks(1);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "-") {
            blocks.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        unsigned samples = 0;
        float value = 0.0f;
        int filler = 0;
        fields >> samples >> value >> filler;
        blocks.back().emplace_back(samples, value, filler != 0);
    }
    blocks.pop_back();
    return blocks;
}

// Dividing by the window sum undoes the window's gain and the factor 2 adds the mirrored bin, so a
// cosine of amplitude 3 at bin k gives about 3. At k = 0 that factor doubles a constant. Fewer
// than three samples leave a window sum of zero and the result is NaN.
double HannAmplitude(std::vector<float> const& x, unsigned k) {
    constexpr double pi = 3.14159265358979323846;
    size_t const n = x.size();
    double re = 0.0, im = 0.0, sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double const w = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / static_cast<double>(n - 1));
        double const phase = 2.0 * pi * static_cast<double>(k) * static_cast<double>(i) / static_cast<double>(n);
        re += w * x[i] * std::cos(phase);
        im -= w * x[i] * std::sin(phase);
        sum += w;
    }
    return 2.0 * std::hypot(re, im) / sum;
}

}  // namespace varnocktest
