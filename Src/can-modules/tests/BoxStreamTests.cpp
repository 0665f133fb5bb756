// CAN frames through the simulated box's stream: frames on a loopback bus, the CAN source module
// in the slow-source container on the blocks of the box system's demultiplexer, the control-value
// container's slow sink with the CAN sink at the end of the line. The lists the sink made of each
// block equal the Python model's over the lanes that reached it, decoded by canmatrix.

#include "KorvidTestSupport.h"
#include "SinkModel.h"
#include "VyrSystemSupport.h"

#include "can-modules/engine/CanSink.h"

#include "speed-and-resampling/control-values/FueGroeContainer.h"

#include "acquisition-box/VyrSyncInterface.h"

#include "module-framework/ModuleMaker.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>

namespace korvidtest {
namespace {

// The box system module, the slow-source container with the CAN source module, the control-value
// container with the slow sink and the CAN sink, and a probe at the end, wired in that order.
class BoxStreamRig {
public:
    BoxStreamRig() : box(fenwicktest::SystemFixture::Described()) {
        // The CAN clocks stand at 1 s before the module's channels go on bus.
        for (int channel = 0; channel < 4; ++channel) {
            env.MapChannel(channel, (L"loopback:" + std::to_wstring(channel)).c_str());
            platform::can::SetLoopbackClock(channel, 1000000);
        }
        CSeaBase::Table table = CSeaBase::TakeTable();
        table.defaultLocalsPath = CString(platform::Utf8ToWide(folder.Path().string() + "/").c_str());
        CSeaBase::PutTable(std::move(table));
        CResourceSea& settings = *CSeaBase::ApplicationSea();
        settings.SetLine(L"VyrMissingError", L"11 3 12 13");
        settings.AddListLine(L"UsbEndpoints", L"6 2 In 8 8192 Stream Out");
        for (wchar_t const* line : {L"Zero 1 0 0 -1", L"Engine 1 1 0 -1"})
            settings.AddListLine(L"CAN-Sources", line);
        settings.AddListLine(L"CanSink-Busses", L"1 CCanDbcDecoder");
        // No time-out: the blocks come faster or slower than the host's clock.
        settings.LookupSetInt(CCanSink::kParams, 0, 0);
        // A block's time is the USB time of its arrival and the age of its stamp, one block each
        // (2048 samples at 48 kHz, 341 ticks), while the CAN clock is tied to the USB time: as at
        // the bench, the bus delay moves the CAN clock by that (and 16 ticks), so that a frame
        // received while a block is recorded lands in that block.
        settings.SetLine(L"CanSource-Params", L"-699");
        ConfigureModelDecoder();
        // The application signals of the ties: speeds (2) and control values (8).
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(
            CString(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake").c_str())));
        EXPECT_TRUE(params.ReadTablesFromCandidateLake());
        for (auto const& tie : kModelTies) {
            QVAppSignalProperty property;
            property.SensorType = tie.second < 200 ? 2 : 8;
            params.AppSignalProperty().insert({QIdx1(tie.second), property});
        }
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        static_cast<CResultShop_SequencerInterface&>(shop).OnInsertCandidate();
        fenwick::SetBoxSystemLink(&system);
        system.Clear();
        CVyrSyncInterface::usb_time_capsule().Init(0);
        CVyrSyncInterface::frame_time_capsule().Init(0);
        box.Box().EnableStream(true);
        fenwicktest::SystemFixture::TreeLines lines = fenwicktest::ModuleFixture::StreamingLines();
        lines.insert(lines.end(), {{L"Root.Modules", L"CSlowSourceContainer Slow Slow"},
                                   {L"Slow.Modules", L"CtInputWire Input Blocks 17"},
                                   {L"Slow.Modules", L"CtOutputWire Output Mux 21"},
                                   {L"Slow.Modules", L"CCanSourceModule Can Can"},
                                   {L"Root.Modules", L"CFueGroeContainer Values Values"},
                                   {L"Values.Modules", L"CtInputWire Input Mux 17"},
                                   {L"Values.Modules", L"CtOutputWire Output Result 21"},
                                   {L"Values.Modules", L"CSlowSink SlowSink SlowSink"},
                                   {L"SlowSink.Modules", L"CCanSink CanSink CanSink"},
                                   {L"Root.Modules", L"CtInputWire Probe Result 17"}});
        box.BuildTree(lines);
        module = dynamic_cast<CVyrSystemModule*>(box.Find(L"System"));
        demux = dynamic_cast<CVyrDataToMux*>(box.Find(L"Demux"));
        can = dynamic_cast<CCanSourceModule*>(box.Find(L"Can"));
        sink = dynamic_cast<CCanSink*>(box.Find(L"CanSink"));
        probe = dynamic_cast<CtInputWire*>(box.Find(L"Probe"));
    }
    ~BoxStreamRig() {
        if (can != nullptr)
            can->stop();
        box.DestroyTree();
        system.Clear();
        fenwick::SetBoxSystemLink(&box.system);
        CEvStoreServer<CResultShop>::Object().Release(-1);
        params.PurgeTables();
        CParameterLake::Lake().clear();
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
    }
    BoxStreamRig(BoxStreamRig const&) = delete;
    BoxStreamRig& operator=(BoxStreamRig const&) = delete;

    void Send(long (CVyrSystemModule::*handler)(unsigned long, void const*, wchar_t const*, void const*)) {
        (module->*handler)(0, nullptr, nullptr, nullptr);
    }

    // The classes of the plug-in, which the test program does not load.
    CModuleRegister const sourceClass{RUNTIME_CLASS(CCanSourceModule), L"CCanSourceModule"};
    CModuleRegister const sinkClass{RUNTIME_CLASS(CCanSink), L"CCanSink"};
    platform::can::testing::CanTestEnvironment env;
    CCentralMessageService service;
    seatest::TempFolder folder;
    fenwicktest::BoxFixture box;
    CResultShop shop;
    CQtParamInstance params{nullptr};
    CVyrSystem& system = CVyrSystem::Instance();
    CVyrSystemModule* module = nullptr;
    CVyrDataToMux* demux = nullptr;
    CCanSourceModule* can = nullptr;
    CCanSink* sink = nullptr;
    CtInputWire* probe = nullptr;
};

TEST(CanOnTheBoxStream, FramesOfALoopbackBusReachTheSinkThroughTheBoxSystem) {
    BoxStreamRig rig;
    ASSERT_NE(rig.module, nullptr);
    ASSERT_NE(rig.demux, nullptr);
    ASSERT_NE(rig.can, nullptr);
    ASSERT_NE(rig.sink, nullptr);
    ASSERT_NE(rig.probe, nullptr);
    CCanSource* engine = nullptr;
    for (auto const& entry : rig.can->sources())
        if (entry.second->name() == L"Engine")
            engine = entry.second;
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->channel(), kModelBus);
    int const id = static_cast<int>(engine->id());
    ASSERT_NE(rig.sink->signals(id), nullptr) << "the sink took the module's source";

    // Both box channels at 48 kHz; the USB frame counter stands at 1000 and the CAN clocks at 1 s,
    // both moved along by the probe as the blocks come.
    CVyrBox& box0 = *rig.system.FindBox(0);
    dynamic_cast<CVyrClock*>(box0.Child(0))->Setting().SetByName(L"ClockFrequency", L"48");
    for (unsigned i = 0; i < 2; ++i)
        dynamic_cast<CVyrAdcChannel*>(box0.Child(1)->Child(i))->SetByName(L"Active", L"true");
    ASSERT_TRUE(rig.system.ApplyChanges());
    ASSERT_TRUE(box0.SyncRequested()) << "the module's wish reaches the box";
    rig.box.Device().SetFrameNumber(1000);
    ASSERT_TRUE(rig.can->start());

    // Per block: its lanes and the sink's lists; then the clocks move on by the block's time, with
    // frames on the way (none after the first block, whose time is its arrival alone, and none in
    // the last blocks, which take what is pending).
    constexpr int kBlocks = 24;
    constexpr int kQuiet = 4;
    std::vector<std::vector<unsigned char>> blocks;
    // Each block's sync word, which stamps its first sample.
    std::vector<uint32_t> stamps;
    std::vector<std::string> ours;
    unsigned length = 0;
    float delta = 0.0f;
    unsigned width = 0;
    unsigned sent = 0;
    double elapsed = 0.0;
    std::mt19937 random(5);
    std::atomic<bool> failed{false};
    std::atomic<bool> done{false};
    ASSERT_TRUE(rig.probe->Connect([&](CTrain const& train) {
        if (done.load() || failed.load())
            return;
        CTypedSignal<uint32_t> const* signal = nullptr;
        for (CTrain::SWagon const& wagon : train)
            if ((signal = dynamic_cast<CTypedSignal<uint32_t> const*>(wagon.object)) != nullptr)
                break;
        if (signal == nullptr)
            return;
        CDescription const& d = signal->description();
        unsigned const total = d.YDims();
        if (blocks.empty()) {
            length = static_cast<unsigned>(d.X(0).count());
            delta = d.X(0).delta();
            width = rig.can->lane_width();
        }
        auto const pos = static_cast<unsigned>(rig.can->pos());
        if (width == 0 || pos + width > total || static_cast<unsigned>(d.X(0).count()) != length) {
            failed.store(true);
            return;
        }
        // The demultiplexer's block is this one still: the trains go down the line on its thread.
        CTypedSignal<uint32_t> const& stamped = rig.demux->BlockSignal();
        if (stamped.description().YDims() == 0 || stamped.description().Y(0).kind() != 7) {
            failed.store(true);
            return;
        }
        stamps.push_back(stamped.begin()[0] & 0x3FFFu);
        std::vector<unsigned char> lanes;
        auto const* bytes = reinterpret_cast<unsigned char const*>(signal->begin());
        for (unsigned s = 0; s < length; ++s)
            for (unsigned k = 0; k < 4 * width; ++k)
                lanes.push_back(bytes[(static_cast<size_t>(s) * total + pos) * 4 + k]);
        blocks.push_back(std::move(lanes));
        // The sink decoded the block on this thread, just before.
        for (std::string const& line : ListLines(*rig.sink, id, static_cast<int>(blocks.size() - 1)))
            ours.push_back(line);
        if (blocks.size() == static_cast<size_t>(kBlocks)) {
            done.store(true);
            return;
        }
        // Each block comes once it is whole: when block k comes the clocks stand at its end. The
        // first block came at its start (the clocks stood when the stream began), so the clocks
        // take a block more once.
        double const micros = 1e6 * static_cast<double>(length) * static_cast<double>(delta);
        if (blocks.size() == 1)
            for (int bus : {0, 1})
                platform::can::AdvanceLoopbackClock(bus, static_cast<uint64_t>(std::lround(micros)));
        // Then the next block's time in four steps, a frame after some of them.
        for (int step = 0; step < 4; ++step) {
            for (int bus : {0, 1})
                platform::can::AdvanceLoopbackClock(bus, static_cast<uint64_t>(std::lround(micros / 4)));
            if (blocks.size() == 1 || blocks.size() + kQuiet >= static_cast<size_t>(kBlocks) || random() % 2 == 0)
                continue;
            if (!platform::can::InjectLoopbackFrames(kModelBus, {RandomModelFrame(random)})) {
                failed.store(true);
                return;
            }
            ++sent;
        }
        elapsed += micros / 1000.0;
        rig.box.Device().SetFrameNumber(static_cast<int>(std::ceil(1000.0 + elapsed + micros / 1000.0)) & 0x7FF);
        if (!platform::testing::Eventually([&] { return engine->received_count() == sent; }))
            failed.store(true);
    }));
    // The clocks above follow the blocks from the stream's first sample on, so the demultiplexer
    // takes the stream from its start: one made active after the box was armed drops the blocks
    // before, and the box's stamps run ahead of clocks that did not see them.
    rig.demux->SetActive(true);
    rig.Send(&CVyrSystemModule::OnInsertCandidate);
    // No message loop runs meanwhile, so the module's regular requests for synchronisation wait:
    // the clocks are tied once, at the stream's start.
    ASSERT_TRUE(platform::testing::Eventually([&] { return done.load() || failed.load(); }, std::chrono::seconds(60)));
    rig.demux->SetActive(false);
    rig.Send(&CVyrSystemModule::OnRemoveCandidate);
    ASSERT_FALSE(failed.load()) << "every block carried the module's lanes, every frame was received";

    ASSERT_EQ(length, 2048u) << "the block the bus delay was set for";
    // The box counts 8 microframes a millisecond from the USB frame at its start (1000).
    for (size_t k = 0; k < stamps.size(); ++k)
        ASSERT_EQ(stamps[k], (8000u + static_cast<uint32_t>(k) * length * 8u / 48u) & 0x3FFFu)
            << "block " << k << " begins at sample " << k * length << " of the stream";
    EXPECT_GT(sent, 20u);
    EXPECT_EQ(rig.can->frame_count(), sent) << "every frame reached the blocks";
    platform::testing::TempFolder folder;
    ExpectModelLines(ours, ModelLines(blocks, length, width, delta, folder.Path().string()), 6 * kBlocks / 2);
}

}  // namespace
}  // namespace korvidtest
