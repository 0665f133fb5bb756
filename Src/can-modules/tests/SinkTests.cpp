// The CAN sink: records found in the lanes, values into speed-pulse and control-value lists,
// time-outs, repeated values, hostile records, settings and the published description files.

#include "KorvidTestSupport.h"
#include "SinkModel.h"

#include "can-modules/engine/CanSink.h"
#include "can-modules/engine/CanSource.h"

#include "Dunmere/QtRecords.h"

#include "Sibrant/MeasuringUnit.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include "platform/can/CanLib.h"
#include "platform/can/Loopback.h"

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"

#include "platform/testing/Waiting.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cfloat>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace {

constexpr int kSpeed = 100;
constexpr int kValue = 200;
constexpr int kBus = 1;

// Speed: 16-bit Intel rpm at byte 0; value: signed byte 2 times 0.5.
constexpr wchar_t kDbc[] = L"BO_ 291 Engine: 8 ECU\n"
                           L" SG_ Speed : 0|16@1+ (1,0) [0|65535] \"rpm\" HOST\n"
                           L"BO_ 292 Level: 8 ECU\n"
                           L" SG_ Level : 16|8@1- (0.5,0) [-64|63.5] \"\" HOST\n";

// A sink whose result lists are made by the test.
class TestSink : public CCanSink {
public:
    void Lists(int source, std::vector<int> const& speeds = {kSpeed}, std::vector<int> const& values = {kValue}) {
        Record& r = m_records[source];
        for (int id : speeds)
            r.speeds[id] = std::make_unique<CDzPulsListe>();
        for (int id : values)
            r.values[id] = std::make_unique<CFueGroeHopListe>();
    }
    void Debug(int level) { m_debug = level; }
};

// A block of `frames` frames and `lanes` CAN lanes, filled with zeros.
struct Lanes {
    Lanes(unsigned frames, unsigned lanes, float rate = 48000.0f) {
        CDescription d;
        d.XDims(1);
        d.YDims(lanes);
        d.X(0).size(static_cast<int>(frames));
        d.X(0).delta(1.0f / rate);
        for (unsigned k = 0; k < lanes; ++k)
            d.Y(k).kind(8);
        signal = CTypedSignal<uint32_t>(d);
        signal.reshape_array();
        std::fill(signal.begin(), signal.begin() + signal.samples(), 0u);
    }
    // A record at the word position, as the CAN source module writes it.
    void Record(unsigned word, int bus, uint32_t id, std::vector<uint8_t> const& data, int length = -1) {
        auto* bytes = reinterpret_cast<uint8_t*>(signal.begin()) + static_cast<size_t>(word) * 4;
        uint8_t const head[8] = {0x55,
                                 static_cast<uint8_t>(bus),
                                 static_cast<uint8_t>(length >= 0 ? length : static_cast<int>(data.size())),
                                 0xAA,
                                 static_cast<uint8_t>(id),
                                 static_cast<uint8_t>(id >> 8),
                                 static_cast<uint8_t>(id >> 16),
                                 static_cast<uint8_t>(id >> 24)};
        size_t const room = static_cast<size_t>(signal.samples()) * 4 - static_cast<size_t>(word) * 4;
        std::memcpy(bytes, head, std::min<size_t>(8, room));
        for (size_t k = 0; k < data.size() && 8 + k < room; ++k)
            bytes[8 + k] = data[k];
    }
    void Speed(unsigned word, unsigned rpm) {
        Record(word, kBus, 291, {static_cast<uint8_t>(rpm), static_cast<uint8_t>(rpm >> 8), 0, 0, 0, 0, 0, 0});
    }
    void Level(unsigned word, int8_t raw) { Record(word, kBus, 292, {0, 0, static_cast<uint8_t>(raw), 0, 0, 0, 0, 0}); }
    // The lane bytes of a whole block.
    void Bytes(std::vector<unsigned char> const& bytes) {
        ASSERT_EQ(bytes.size(), static_cast<size_t>(signal.samples()) * 4);
        std::memcpy(signal.begin(), bytes.data(), bytes.size());
    }
    CTypedSignal<uint32_t> signal;
};

class Sink : public ::testing::Test {
protected:
    virtual wchar_t const* Description() const { return kDbc; }
    void SetUp() override {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        Brenlo::ZorCanLib::DecoderSettings::DbcXmlController controller(L"CCanDbcDecoder_1", {});
        ASSERT_TRUE(controller.SetDbcXmlContent(Description()));
        controller.SetTie(L"Speed", {kSpeed, 1, true});
        controller.SetTie(L"Level", {kValue, 2, true});
        source = std::make_unique<CCanSource>(nullptr, 0, L"Bus1", -1, false, 0, 0, 0);
        source->set_channel(kBus);
        source->id(7u);
        sink.SetUserIfName(L"Sink");
        sink.Create(L"Sink", &root);
        ASSERT_TRUE(sink.add_src(source.get()));
        sink.set_decoder(kBus, RUNTIME_CLASS(CCanDbcDecoder));
        sink.Lists(7);
        sink.set_tick_source([this] { return tick; });
    }
    void TearDown() override { Brenlo::Project::ApplicationFile::SeaDict().Replace({}); }

    std::vector<std::pair<unsigned, float>> Speeds() const {
        std::vector<std::pair<unsigned, float>> out;
        for (PulsEntry const& e : sink.speed_list(7, kSpeed)->entries())
            out.emplace_back(e.NrSamples(), e.Value());
        return out;
    }
    std::vector<std::pair<unsigned, float>> Values() const {
        std::vector<std::pair<unsigned, float>> out;
        for (CFueGroeHop const& e : sink.cv_list(7, kValue)->entries())
            out.emplace_back(e.NrSamples(), e.Value());
        return out;
    }

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    CModule root;
    std::unique_ptr<CCanSource> source;
    TestSink sink;
    uint32_t tick = 5000;
};

using Steps = std::vector<std::pair<unsigned, float>>;

TEST_F(Sink, RecordAtWordFortyOfFourLanesIsFrameTen) {
    Lanes block(100, 4);
    block.Level(40, 6);
    sink.process(block.signal, 7);
    // The value reaches frame 10; the list is closed with it at the block's end.
    ASSERT_GE(Values().size(), 2u);
    EXPECT_EQ(Values()[0], (std::pair<unsigned, float>{10, 3.0f}));
    EXPECT_EQ(Values()[1], (std::pair<unsigned, float>{90, 3.0f}));
}

TEST_F(Sink, ValuesAtFiveAndTwelveFillTheBlock) {
    Lanes speeds(100, 1);
    speeds.Speed(5, 1500);
    speeds.Speed(12, 3000);
    sink.process(speeds.signal, 7);
    EXPECT_EQ(Speeds(), (Steps{{5, 1920.0f}, {7, 960.0f}, {88, 960.0f}}));
    Lanes values(100, 1);
    values.Level(5, -2);
    values.Level(12, 8);
    sink.process(values.signal, 7);
    Steps const steps = Values();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], (std::pair<unsigned, float>{5, -1.0f}));
    EXPECT_EQ(steps[1], (std::pair<unsigned, float>{7, 4.0f}));
    EXPECT_EQ(steps[2], (std::pair<unsigned, float>{88, 4.0f}));
    EXPECT_TRUE(Speeds().empty() || Speeds().size() == 1u) << "the speed is only continued in the second block";
}

TEST_F(Sink, SpeedZeroIsTheLargestDuration) {
    Lanes block(50, 1);
    block.Speed(10, 0);
    sink.process(block.signal, 7);
    EXPECT_EQ(Speeds(), (Steps{{10, FLT_MAX}, {40, FLT_MAX}}));
}

TEST_F(Sink, RecordAtFrameZeroIsDecodedAndHeld) {
    Lanes block(40, 1);
    block.Level(0, 10);
    sink.process(block.signal, 7);
    Steps const values = Values();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values[0], (std::pair<unsigned, float>{40, 5.0f}));
}

TEST_F(Sink, TimeOutStopsContinuingAndIsReportedOnce) {
    sink.Debug(1);
    CSeaBase::ApplicationSea()->LookupSetInt(CCanSink::kParams, 2, 0);
    sink.read_params();
    ASSERT_EQ(sink.timeout(), 2);
    Lanes first(30, 1);
    first.Level(3, 4);
    sink.process(first.signal, 7);
    Lanes empty(30, 1);
    tick += 1500;
    sink.process(empty.signal, 7);
    EXPECT_EQ(Values(), (Steps{{30, 2.0f}})) << "within 2 s the last value goes on";
    tick += 1500;  // 3 s since the value
    sink.process(empty.signal, 7);
    EXPECT_TRUE(Values().empty());
    sink.process(empty.signal, 7);
    EXPECT_EQ(reports.Containing(L"timed out on signal").size(), 1u);
    Lanes again(30, 1);
    again.Level(20, 6);
    sink.process(again.signal, 7);
    EXPECT_EQ(Values().front(), (std::pair<unsigned, float>{20, 3.0f})) << "a new frame ends the time-out";
}

TEST_F(Sink, ABlockReadsTheClockOnceForAllItsValues) {
    CSeaBase::ApplicationSea()->LookupSetInt(CCanSink::kParams, 2, 0);
    sink.read_params();
    int reads = 0;
    // Each reading is 1.5 s later than the last one.
    sink.set_tick_source([&] {
        ++reads;
        tick += 1500;
        return tick;
    });
    Lanes block(100, 1);
    for (unsigned word = 4; word < 90; word += 8)
        block.Level(word, static_cast<int8_t>(word));
    sink.process(block.signal, 7);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(Values().back(), (std::pair<unsigned, float>{16, 42.0f})) << "the values are in the list";
    Lanes empty(30, 1);
    sink.process(empty.signal, 7);
    EXPECT_EQ(Values(), (Steps{{30, 42.0f}})) << "1.5 s after its block the last value is held";
}

TEST_F(Sink, WithoutTimeOutTheLastValueGoesOnButNothingNeverReceived) {
    Lanes empty(30, 1);
    sink.process(empty.signal, 7);
    EXPECT_TRUE(Speeds().empty()) << "a speed never received is no pulse duration";
    EXPECT_TRUE(Values().empty());
    Lanes block(30, 1);
    block.Speed(2, 1500);
    sink.process(block.signal, 7);
    tick += 1000000;
    sink.process(empty.signal, 7);
    EXPECT_EQ(Speeds(), (Steps{{30, 1920.0f}}));
}

// Speed and value as IEEE singles at byte 0.
constexpr wchar_t kFloatDbc[] = L"BO_ 291 Engine: 8 ECU\n"
                                L" SG_ Speed : 0|32@1+ (1,0) [0|1E+038] \"rpm\" HOST\n"
                                L"BO_ 292 Level: 8 ECU\n"
                                L" SG_ Level : 0|32@1- (1,0) [-1E+038|1E+038] \"\" HOST\n"
                                L"SIG_VALTYPE_ 291 Speed : 1;\n"
                                L"SIG_VALTYPE_ 292 Level : 1;\n";

class FloatSink : public Sink {
protected:
    wchar_t const* Description() const override { return kFloatDbc; }
};

// The decoder delivers a float signal's NaN and infinities as they are; the sink learns none.
TEST_F(FloatSink, NaNAndInfiniteValuesAreNotLearned) {
    std::vector<uint8_t> const value = {0x00, 0x00, 0x60, 0x40, 0, 0, 0, 0};  // 3.5
    std::vector<uint8_t> const nan = {0x00, 0x00, 0xc0, 0x7f, 0, 0, 0, 0};
    std::vector<uint8_t> const inf = {0x00, 0x00, 0x80, 0x7f, 0, 0, 0, 0};
    Lanes block(100, 1);
    block.Record(5, kBus, 292, value);
    block.Record(12, kBus, 292, nan);
    block.Record(20, kBus, 292, inf);
    block.Record(30, kBus, 291, {0x00, 0x80, 0xbb, 0x44, 0, 0, 0, 0});  // 1500 rpm
    block.Record(40, kBus, 291, nan);
    block.Record(50, kBus, 291, inf);
    sink.process(block.signal, 7);
    EXPECT_EQ(Values(), (Steps{{5, 3.5f}, {95, 3.5f}}));
    EXPECT_EQ(Speeds(), (Steps{{30, 1920.0f}, {70, 1920.0f}}));
}

// Bit 31 of a record's identifier marks an extended frame; bits 29 and 30 belong to no CAN
// identifier. Only the plain 0x123 meets the standard message 291: 3000 rpm under each of the
// others first, then 1500 rpm under it.
TEST_F(Sink, OnlyAPlainIdentifierMeetsAStandardMessage) {
    uint32_t const others[] = {0x80000123, 0x20000123, 0x40000123, 0xA0000123};
    Lanes block(40, 1);
    unsigned word = 0;
    for (uint32_t id : others) {
        block.Record(word, kBus, id, {0xB8, 0x0B, 0, 0, 0, 0, 0, 0});
        word += 4;
    }
    block.Record(20, kBus, 0x123, {0xDC, 0x05, 0, 0, 0, 0, 0, 0});
    sink.process(block.signal, 7);
    EXPECT_EQ(Speeds(), (Steps{{20, 1920.0f}, {20, 1920.0f}}));
}

TEST_F(Sink, SecondValueInOneFrameIsDropped) {
    Lanes twice(20, 8);
    twice.Speed(16, 1500);
    twice.Speed(20, 3000);  // words 16 and 20 of 8 lanes: both frame 2
    sink.process(twice.signal, 7);
    EXPECT_EQ(Speeds(), (Steps{{2, 1920.0f}, {18, 1920.0f}}));
    EXPECT_EQ(reports.Containing(L"received twice for frame 2").size(), 1u);
}

TEST_F(Sink, HostileRecordsReadNothingOutsideTheBlock) {
    Lanes block(12, 1);
    block.Record(0, kBus, 292, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 200);  // length above 8
    block.Record(9, kBus, 292, {0, 0, 6, 0, 0, 0, 0, 0});                      // runs past the end
    sink.process(block.signal, 7);
    EXPECT_TRUE(Values().empty());
    Lanes tiny(1, 1);
    tiny.Record(0, kBus, 292, {});
    sink.process(tiny.signal, 7);
    Lanes none(0, 1);
    sink.process(none.signal, 7);
    EXPECT_TRUE(Speeds().empty());
}

TEST_F(Sink, OtherBussesAndOtherCodingsArePassedOver) {
    Lanes block(30, 1);
    block.Record(4, 2, 292, {0, 0, 8, 0, 0, 0, 0, 0});
    sink.process(block.signal, 7);
    EXPECT_TRUE(Values().empty());
    Lanes plain(30, 1);
    plain.signal.description().Y(0).kind(2);
    plain.Level(4, 8);
    sink.process(plain.signal, 7);
    EXPECT_TRUE(Values().empty());
    sink.process(block.signal, 99);  // no such source
}

TEST_F(Sink, SettingsReadAndWrittenBack) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Other-Busses", L"0 \"DBC Decoder\"");
    sea->AddListLine(L"Other-Busses", L"5 -");
    sea->AddListLine(L"Other-Busses", L"6 CNoSuchDecoder");
    sea->AddListLine(L"Other-Busses", L"-3 CCanDbcDecoder");
    CModule root2;
    CCanSink other;
    other.SetUserIfName(L"Other");
    other.Create(L"Other", &root2);
    other.read_params();
    ASSERT_EQ(other.decoders().size(), 1u);
    ASSERT_NE(other.decoders().at(0), nullptr);
    EXPECT_EQ(other.decoders().at(0)->class_name(), CString(L"CCanDbcDecoder"));
    other.write_params();
    EXPECT_EQ(korvidtest::ModuleRig::SeaLines(L"Other-Busses"), (std::vector<std::wstring>{L"0 CCanDbcDecoder"}));
    EXPECT_EQ(sea->LookupGetInt(CCanSink::kParams, 0, -1), 0);
}

TEST_F(Sink, DescriptionFilesPublishedPerBus) {
    EXPECT_FALSE(sink.publish_decoder_file(kBus, sink.decoders().at(kBus))) << "no file name yet";
    platform::testing::TempFolder folder;
    std::string const path = (folder / "engine.dbc").string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("BO_ 291 Engine: 8 ECU\n SG_ Speed : 0|16@1+ (1,0) [0|65535] \"rpm\" HOST\n", f);
    std::fclose(f);
    auto* decoder = dynamic_cast<CCanDbcDecoder*>(sink.decoders().at(kBus));
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(decoder->dbc()->SetFileName(CString(std::wstring(path.begin(), path.end()).c_str())));
    decoder->dbc()->UpdateFromDbcFile();  // the modification callback publishes
    CResourceList list(CSeaBase::MessagesSea(), CCanSink::kDecoderFiles);
    ASSERT_EQ(list.NrElements(), 1u);
    list.GotoHead();
    EXPECT_EQ(list.GetCurrentLine()->GetIntFb(0, -1), kBus);
    EXPECT_EQ(CString(list.GetCurrentLine()->EintragText(1)), CString(std::wstring(path.begin(), path.end()).c_str()));
    EXPECT_TRUE(sink.publish_decoder_file(kBus, decoder));
    EXPECT_EQ(list.NrElements(), 1u) << "the line of the bus is reused";
}

// A decoder of another class, so that Apply replaces one decoder by another.
class CPlainDecoder : public CCanDecoder {
    DECLARE_DYNCREATE(CPlainDecoder)
public:
    bool decode(CanMessageBlock_s const& record, unsigned frame) override {
        if (m_callback)
            m_callback(kValue, static_cast<float>(record.Data(2)), static_cast<int>(frame));
        return true;
    }
};
IMPLEMENT_DYNCREATE(CPlainDecoder, CCanDecoder)
// Named once so that the class's lookup is not an unused function of this file.
[[maybe_unused]] CRuntimeClass* const g_plainDecoderClass = CPlainDecoder::GetThisClass();

// Blocks processed on a worker under the slow sink's lock, as the slow sink runs them, while the
// main thread replaces the bus's decoder and applies the settings, as the dialog's Apply does
// (run under ThreadSanitizer too).
TEST_F(Sink, ApplyWhileBlocksAreProcessed) {
    CSlowSink slow;
    sink.create(&slow);
    Lanes block(100, 4);
    block.Level(40, 6);
    block.Level(200, 8);
    std::atomic<bool> stop{false};
    std::atomic<int> processed{0};
    std::thread worker([&] {
        while (!stop.load()) {
            auto const guard = slow.Lock();
            sink.process(block.signal, 7);
            ++processed;
        }
    });
    for (int k = 0; k < 40; ++k) {
        sink.set_decoder(kBus, k % 2 == 0 ? RUNTIME_CLASS(CPlainDecoder) : RUNTIME_CLASS(CCanDbcDecoder));
        sink.set_dialog_timeout(k % 3);
        sink.on_settings_changed();
    }
    ASSERT_TRUE(platform::testing::Eventually([&] { return processed.load() > 10; }));
    stop.store(true);
    worker.join();
    ASSERT_NE(sink.decoders().at(kBus), nullptr);
    EXPECT_EQ(sink.decoders().at(kBus)->class_name(), CString(L"CCanDbcDecoder"));
    sink.process(block.signal, 7);
    EXPECT_EQ(Values(), (Steps{{10, 3.0f}, {40, 4.0f}, {50, 4.0f}}));
}

// A sink over the description of the test data with six tied signals, on one CAN source.
class ModelSink {
public:
    ModelSink(CCanSource& source) {
        korvidtest::ConfigureModelDecoder();
        sink.SetUserIfName(L"Sink");
        sink.Create(L"Sink", &root);
        EXPECT_TRUE(sink.add_src(&source));
        sink.set_decoder(korvidtest::kModelBus, RUNTIME_CLASS(CCanDbcDecoder));
        sink.Lists(static_cast<int>(source.id()), {100, 101}, {200, 201, 203, 204});
        id = static_cast<int>(source.id());
    }
    ~ModelSink() { Brenlo::Project::ApplicationFile::SeaDict().Replace({}); }

    // The blocks of lanes through the sink and through the model; the lines of both.
    void Compare(std::vector<std::vector<unsigned char>> const& blocks, unsigned frames, unsigned lanes, float delta,
                 std::string const& folder) {
        std::vector<std::string> ours;
        for (size_t b = 0; b < blocks.size(); ++b) {
            Lanes block(frames, lanes, 1.0f / delta);
            block.signal.description().X(0).delta(delta);
            block.Bytes(blocks[b]);
            sink.process(block.signal, id);
            for (std::string const& line : korvidtest::ListLines(sink, id, static_cast<int>(b)))
                ours.push_back(line);
        }
        korvidtest::ExpectModelLines(ours, korvidtest::ModelLines(blocks, frames, lanes, delta, folder),
                                     6 * blocks.size());
    }

    CModule root;
    TestSink sink;
    int id = 0;
};

// Records of a Python writer (frames sharing a frame, at frame 0, of another bus, cut short):
// the sink's lists equal the model's, decoded by canmatrix.
TEST(SinkAgainstModel, RecordsOfAPythonWriter) {
    seatest::ScopedSeas seas;
    platform::testing::TempFolder folder;
    CCanSource source(nullptr, 0, L"Bus1", -1, false, 0, 0, 0);
    source.set_channel(korvidtest::kModelBus);
    source.id(9u);
    ModelSink model(source);
    constexpr unsigned kFrames = 200;
    constexpr unsigned kLanes = 3;
    std::vector<std::string> const hex = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(korvidtest::TestData() + "/sink_model.py") + " write " +
        platform::testing::ShellQuoted(korvidtest::ModelDbc()) + " 11 6 " + std::to_string(kLanes) + " " +
        std::to_string(kFrames) + " " + std::to_string(korvidtest::kModelBus) + " 2>/dev/null");
    ASSERT_EQ(hex.size(), 6u);
    std::vector<std::vector<unsigned char>> blocks;
    for (std::string const& line : hex) {
        std::vector<unsigned char> bytes;
        for (size_t k = 0; k + 1 < line.size(); k += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoi(line.substr(k, 2), nullptr, 16)));
        blocks.push_back(std::move(bytes));
    }
    model.Compare(blocks, kFrames, kLanes, 1.0f / 48000.0f, folder.Path().string());
}

// Frames on a loopback bus through the CAN source module into its lanes, then the sink: its
// lists equal the model's over the same lanes.
TEST(SinkAgainstModel, LoopbackFramesThroughTheSourceModule) {
    korvidtest::ModuleRig rig({L"Zero 1 0 0 -1", L"Engine 1 1 0 -1"});
    platform::testing::TempFolder folder;
    for (int bus : {0, 1})
        platform::can::SetLoopbackClock(bus, 1000000);
    rig.sync->usbRaw = 5000;
    rig.sync->frameRaw = 5000;
    // 4 samples per tick, 256 samples: 64 ticks (8 ms) per block.
    float const delta = CCanSourceModule::kResolution / 4.0f;
    rig.Lay(256, delta);
    ASSERT_TRUE(rig.module->start());
    ASSERT_TRUE(rig.module->mux());
    CCanSource* const engine = rig.Named(L"Engine");
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->channel(), korvidtest::kModelBus);
    ModelSink model(*engine);
    std::mt19937 random(3);
    std::vector<std::vector<unsigned char>> blocks;
    unsigned sent = 0;
    for (int b = 0; b < 12; ++b) {
        // The CAN clock runs through the block's 64 ticks in eight steps, a frame at some of them
        // (none in the last two blocks, which take what is pending); the box clocks follow once
        // the block is written, as the box delivers a block after its time.
        for (int step = 0; step < 8; ++step) {
            for (int bus : {0, 1})
                platform::can::AdvanceLoopbackClock(bus, 8 * 125);
            if (b >= 10 || random() % 2 == 0)
                continue;
            ASSERT_TRUE(platform::can::InjectLoopbackFrames(1, {korvidtest::RandomModelFrame(random)}));
            ++sent;
        }
        ASSERT_TRUE(platform::testing::Eventually([&] { return engine->received_count() == sent; }));
        ASSERT_TRUE(rig.module->mux());
        std::vector<unsigned char> const lanes = rig.Lanes();
        ASSERT_EQ(lanes.size(), 256u * 4 * rig.module->lane_width());
        blocks.push_back(lanes);
        rig.sync->usbRaw += 8;
        rig.sync->frameRaw += 8;
    }
    ASSERT_EQ(rig.module->frame_count(), sent) << "every frame reached the blocks";
    model.Compare(blocks, 256, rig.module->lane_width(), delta, folder.Path().string());
}

// A message of each kind for 0x123 and 0x7FF, and an extended 0x1ABCDEF: one byte each.
constexpr wchar_t kKindsDbc[] = L"BO_ 291 Std123: 8 ECU\n"
                                L" SG_ S123 : 0|8@1+ (1,0) [0|255] \"\" HOST\n"
                                L"BO_ 2147483939 Ext123: 8 ECU\n"
                                L" SG_ E123 : 0|8@1+ (1,0) [0|255] \"\" HOST\n"
                                L"BO_ 2175520239 Ext1ABCDEF: 8 ECU\n"
                                L" SG_ E1ABCDEF : 0|8@1+ (1,0) [0|255] \"\" HOST\n"
                                L"BO_ 2047 Std7FF: 8 ECU\n"
                                L" SG_ S7FF : 0|8@1+ (1,0) [0|255] \"\" HOST\n"
                                L"BO_ 2147485695 Ext7FF: 8 ECU\n"
                                L" SG_ E7FF : 0|8@1+ (1,0) [0|255] \"\" HOST\n";

// Standard and extended frames of the same numbers on a loopback bus, through the CAN source
// module's records into the sink: the records (read with Python's struct) carry bit 31 for the
// extended frames only, and each frame's value reaches the list of its own message alone.
TEST(SinkOfSourceRecords, StandardAndExtendedFramesReachOnlyTheirOwnMessages) {
    struct Row {
        char const* what;
        uint32_t id;
        bool extended;
        uint8_t value;
        int list;  // the control-value list of the frame's message
    } const rows[] = {
        {"standard 0x123", 0x123, false, 11, 200},
        {"extended 0x123", 0x123, true, 22, 201},
        {"extended 0x1ABCDEF", 0x1ABCDEF, true, 33, 202},
        {"standard 0x7FF", 0x7FF, false, 44, 203},
    };
    constexpr int kNoFrameList = 204;  // the extended 0x7FF, of which no frame comes
    korvidtest::ModuleRig rig({L"Zero 1 0 0 -1", L"Engine 1 1 0 -1"});
    platform::testing::TempFolder folder;
    // Blocks of 256 samples at 4 samples per tick: 64 ticks (8 ms) each.
    CCanSource* const engine = rig.StartAndTieOnKnownClocks(L"Engine").source;
    ASSERT_NE(engine, nullptr) << "started, the first block ties the clocks";
    ASSERT_EQ(engine->channel(), kBus);
    float const delta = CCanSourceModule::kResolution / 4.0f;

    // The decoder settings in a fresh dictionary, emptied again however the test ends.
    struct FreshDictionary {
        FreshDictionary() { Brenlo::Project::ApplicationFile::SeaDict().Replace({}); }
        ~FreshDictionary() { Brenlo::Project::ApplicationFile::SeaDict().Replace({}); }
    } const dictionary;
    {
        Brenlo::ZorCanLib::DecoderSettings::DbcXmlController controller(CCanDbcDecoder::instance_name(kBus).GetString(),
                                                                        {});
        ASSERT_TRUE(controller.SetDbcXmlContent(kKindsDbc));
        int list = 200;
        for (wchar_t const* name : {L"S123", L"E123", L"E1ABCDEF", L"S7FF", L"E7FF"}) {
            controller.SetTie(name, {list, list, true});
            ++list;
        }
    }
    CModule root;
    TestSink sink;
    sink.SetUserIfName(L"Sink");
    sink.Create(L"Sink", &root);
    ASSERT_TRUE(sink.add_src(engine));
    sink.set_decoder(kBus, RUNTIME_CLASS(CCanDbcDecoder));
    int const source = static_cast<int>(engine->id());
    sink.Lists(source, {}, {200, 201, 202, 203, kNoFrameList});

    // The CAN clock runs through each block's 64 ticks in eight steps; the frames come at the
    // first four steps of the first block, and two more blocks take what is still pending.
    std::map<int, std::set<float>> received;
    std::string lanesHex;
    unsigned sent = 0;
    for (int b = 0; b < 3; ++b) {
        for (size_t step = 0; step < 8; ++step) {
            for (int bus : {0, 1})
                platform::can::AdvanceLoopbackClock(bus, 8 * 125);
            if (b > 0 || step >= std::size(rows))
                continue;
            Row const& row = rows[step];
            platform::can::Frame frame;
            frame.id = row.id;
            frame.flags = row.extended ? canMSG_EXT : 0u;
            frame.dlc = 1;
            frame.data[0] = row.value;
            ASSERT_TRUE(platform::can::InjectLoopbackFrames(kBus, {frame})) << row.what;
            ++sent;
        }
        ASSERT_TRUE(platform::testing::Eventually([&] { return engine->received_count() == sent; }));
        ASSERT_TRUE(rig.module->mux());
        std::vector<unsigned char> const lanes = rig.Lanes();
        lanesHex += korvidtest::Hex(lanes);
        Lanes block(256, rig.module->lane_width(), 1.0f / delta);
        block.signal.description().X(0).delta(delta);
        block.Bytes(lanes);
        sink.process(block.signal, source);
        for (int list = 200; list <= kNoFrameList; ++list)
            for (CFueGroeHop const& e : sink.cv_list(source, list)->entries())
                received[list].insert(e.Value());
        rig.sync->usbRaw += 8;
        rig.sync->frameRaw += 8;
    }
    ASSERT_EQ(rig.module->frame_count(), sent) << "every frame reached the blocks";

    std::string const dump = (folder.Path() / "lanes.txt").string();
    std::ofstream(dump) << lanesHex << '\n';
    std::vector<std::string> const records = korvidtest::Python("align_model.py", {"parse", dump, "1"});
    ASSERT_EQ(records.size(), std::size(rows));
    for (size_t k = 0; k < std::size(rows); ++k) {
        Row const& row = rows[k];
        SCOPED_TRACE(row.what);
        std::istringstream fields(records[k]);
        uint32_t id = 0;
        int extended = -1;
        unsigned dlc = 0;
        long tick = 0;
        std::string data;
        ASSERT_TRUE(fields >> id >> extended >> dlc >> tick >> data) << records[k];
        EXPECT_EQ(id, row.id) << "the identifier in the low 29 bits";
        EXPECT_EQ(extended, row.extended ? 1 : 0) << "bit 31";
        EXPECT_EQ(dlc, 1u);
        EXPECT_EQ(data, korvidtest::Hex({row.value}));
        EXPECT_EQ(received[row.list], (std::set<float>{static_cast<float>(row.value)}));
    }
    EXPECT_TRUE(received[kNoFrameList].empty()) << "no frame is of the extended 0x7FF";
}

TEST(CanDecoders, InstanceNamesAndSecondInit) {
    EXPECT_EQ(CCanDbcDecoder::instance_name(0), CString(L"DBC Decoder"));
    EXPECT_EQ(CCanDbcDecoder::instance_name(12), CString(L"CCanDbcDecoder_12"));
    CCanDbcDecoder decoder;
    CanMessageBlock_s record{};
    EXPECT_FALSE(decoder.decode(record, 3)) << "before init";
    ASSERT_TRUE(decoder.init(3));
    Cormant::CDbcDecoder* first = decoder.dbc();
    EXPECT_FALSE(decoder.init(3));
    EXPECT_EQ(decoder.dbc(), first);
    EXPECT_TRUE(decoder.decode(record, 3));
}

}  // namespace

namespace {

// The unit text of a property: rebuilt from the measuring unit for codes 0 and 2 to 29 (a
// prefix of 1 or -1 is none), kept as stored for the others.
TEST(CanDecoders, UnitTextOfApplicationSignalProperties) {
    struct Case {
        int code;
        int prefix;
        wchar_t const* stored;
        std::wstring expected;
    } const cases[] = {
        {30, 0, L"my unit", L"my unit"},
        {1, 0, L"pcs", L"pcs"},
        {-1, 0, L"mbar", L"mbar"},
        {CMeasuringUnit::muNewton, 1, L"stale", CMeasuringUnit::UnitString(CMeasuringUnit::muNewton)},
        {CMeasuringUnit::muNewton, -1, L"", CMeasuringUnit::UnitString(CMeasuringUnit::muNewton)},
        {CMeasuringUnit::muMetre, 3, L"m", std::wstring(L"k") + CMeasuringUnit::UnitString(CMeasuringUnit::muMetre)},
        {CMeasuringUnit::muNone, 0, L"stale", CMeasuringUnit::UnitString(CMeasuringUnit::muNone)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        QVAppSignalProperty property;
        property.UnitIndex = c.code;
        property.UnitExponent = c.prefix;
        std::wcsncpy(property.UnitText, c.stored, std::size(property.UnitText) - 1);
        EXPECT_EQ(std::wstring(korvid::unit_text(property).GetString()), c.expected);
        EXPECT_EQ(std::wstring(property.UnitText), c.expected) << "written into the record";
    }
}

}  // namespace
