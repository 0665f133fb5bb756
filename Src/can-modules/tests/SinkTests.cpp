// The CAN sink: records found in the lanes, values into speed-pulse and control-value lists,
// time-outs, repeated values, hostile records, settings and the published description files.

#include "KorvidTestSupport.h"

#include "can-modules/engine/CanSink.h"
#include "can-modules/engine/CanSource.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"

#include <cfloat>
#include <cstring>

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
    void Lists(int source) {
        Record& r = m_records[source];
        r.speeds[kSpeed] = std::make_unique<CDzPulsListe>();
        r.values[kValue] = std::make_unique<CFueGroeHopListe>();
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
    CTypedSignal<uint32_t> signal;
};

class Sink : public ::testing::Test {
protected:
    void SetUp() override {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        Brenlo::ZorCanLib::DecoderSettings::DbcXmlController controller(L"CCanDbcDecoder_1", {});
        ASSERT_TRUE(controller.SetDbcXmlContent(kDbc));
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
